// The persisted planning base of both ends of the client/server product: it decides
// whether a file of another version may be opened, words the causes of an abandoned
// reading, and carries the external-files folder along when the base is saved under
// another name. The server's own base derives from it. Also the move of the per-user
// files that versions before 8 kept beside the base.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "foundation/runtime/ResourceString.h"
#include "netforms/NetBaseOV.h"

namespace orv {

ORV_RESOURCESTRING(NetBaseClientServeurOV_RS_CopieFichiersExternes, u"Copie des fichiers externes");

class TNetBaseClientServeurOV : public TNetBaseOV {
public:
    using TNetBaseOV::TNetBaseOV;

    // The inherited check, then the rule of VerifierVersionLisibleOV on the class that
    // recognised the file (the list must be a TListeNetFormatterClassOV). A refusal is the
    // answer False with its reason in AResultat, which the file test raises as EExceptionNet.
    bool VerifierVersionLisible(IListeNetFormatterClass* AListeFormats, int32_t ACode,
                                Ref<IErreur>& AResultat, uint8_t AIdentifiantFormat,
                                const TypeVersion& AVersion, uint32_t AInfo) override;
    // The inherited step, then, for a file older than 8.0.0, the partitions its resources
    // named become resource-partition relations.
    void ApresLectureVersion(IProgression* AProgression, Ref<IErreur>& AResultat) override;
    // The inherited step, then the parameters completed for the grid being converted.
    void InitialiserApresChargement() override;
    // Any cause but ResterSilencieux: no first text, the cause's message second, True.
    bool TextesAbandonLecture(TypeCauseAbandonLecture ACause, const TypeVersion& AVersion, QString& ATexte,
                              QString& ATexteDetail) override;
    // Copies the former external-files folder (the path without extension) to the new one.
    // The new folder is emptied first only when it is this base's external-files folder
    // already; any other folder of that name is merged into, never deleted.
    void ApresEnregistrementSous(const QString& AAncienChemin, IProgression* AProgression) override;

    // Who asks a person for the name a base is saved under: the initial folder (empty: the
    // asker's default), the name proposed (the base's file name with ".orv"), the name chosen
    // (a full path); false when the person cancelled. The program with a screen sets it; unset,
    // nobody is asked and the save under a new name is abandoned.
    using TDemandeNomEnregistrement = std::function<bool(const QString& ARepertoireInitial,
                                                         const QString& ANomPropose, QString& ANomFichier)>;
    static void DefinirDemandeNomEnregistrement(TDemandeNomEnregistrement ADemande);
    // Through the asker set; false without one. No residual files are removed.
    bool DemanderNomEnregistrement(const QString& ARepertoireInitial, QString& ANomFichier,
                                   bool& ASupprimerResiduels) override;

protected:
    // The connected user is an administrator in modification.
    virtual bool AdministrateurEnModification();
};

// Who owns a login: false when no user has it; else the kind and ident of the user.
using TypeChercheurLogin = std::function<bool(const QString& ALogin, uint8_t& AGenre, uint32_t& AIdent)>;

// Moves the files "<base without extension>.<XX>" and ".SPR" (XX: a two-letter login) to
// the settings file of the user of that login under "UTILISATEURS", never replacing one.
// An old file is deleted only once it was matched and copied. Answers the files moved;
// a file that cannot be moved is left where it is and not counted, nothing is raised.
int32_t DeplacerFichiersUtilisateursAnciens(const QString& ACheminBase, const TypeChercheurLogin& AChercheur);

}  // namespace orv
