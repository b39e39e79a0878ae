// Compaction of a base file whose commands this version cannot replay (they were written
// by an older one): the conversion plug-in that handles the file's version rewrites it
// with its commands applied. The former file is kept beside it as "<name>_CMD[n].bak",
// and the converted image replaces it by temporary file, flush and rename, never in
// place.
#pragma once

#include <QString>

#include "foundation/runtime/ResourceString.h"
#include "persistance/NetBase.h"
#include "platform/PluginsConversion.h"

namespace orv {

ORV_RESOURCESTRING(CompactageNetBase_RS_InstallationInsuffisante,
                   u"Votre installation ne vous permet pas de lire cette base !");
ORV_RESOURCESTRING(CompactageNetBase_RS_OuvertureImpossible, u"Ouverture impossible");
ORV_RESOURCESTRING(CompactageNetBase_RS_CompactageEnCours, u"Compactage en cours ...");

class TCompactageNetBase : public TObjetInterfacable, public virtual ICompactageNetBase {
    ORV_INTERFACES(TObjetInterfacable, ICompactageNetBase)
public:
    TCompactageNetBase() : TObjetInterfacable(true) {}

    // True once the file was converted. A plug-in that handles the version but fails
    // raises EExceptionAbandonLecture (ErreurInconnue, "Votre installation ne vous permet
    // pas de lire cette base !"); no plug-in for the version raises it with the cause
    // CommandeSurConversion and the text asking to save the base again; both titled
    // "Ouverture impossible". ADrapeau goes to the plug-ins as it is.
    bool Compacter(const QString& AChemin, uint8_t ADrapeau, IProgression* AProgression,
                   const TypeVersion& AVersion) override;

    // The first free "<folder>/<name without extension>_CMD[n].bak": no counter, then 1, 2...
    static QString NomSauvegarde(const QString& AChemin);
    // Converts the file with the plug-in; false, the file untouched, when the file cannot
    // be read, the plug-in fails or the backup cannot be written.
    static bool ConvertirFichier(const platform::PluginConversion& APlugin, const QString& AChemin,
                                 IProgression* AProgression);
};

// Turns a failure to open the base file into the user's message once the last opening
// mode failed.
class TGestionnaireResultatVerrouillageFichierServeur : public TObjetInterfacable,
                                                        public virtual IGestionResultatVerrouillageFichier {
    ORV_INTERFACES(TObjetInterfacable, IGestionResultatVerrouillageFichier)
public:
    TGestionnaireResultatVerrouillageFichierServeur() : TObjetInterfacable(true) {}

    // A failure to lock is status 3; the caller's flag is off.
    void EchecOuverture(TNetBase* ABase, TypeModeOuvertureFichier AMode, IFichierNetBase* AFichier,
                        TypeModeOuvertureFichier ASuivant) override;
    void SuccesOuverture(TNetBase*, TypeModeOuvertureFichier) override {}

    // Raises EExceptionVerrouillageFichier: with the message when the base is being
    // created (option 2 or 10; shown with option 10) or for status 3 without the caller's
    // flag, without an error result otherwise.
    void TraiterResultatVerrouillage(TNetBase* ABase, int32_t AStatut, IFichierNetBase* AFichier,
                                     bool ADrapeau);
    // "la base %s est en lecture seule.", "la base %s est en cours d'utilisation." or, for a
    // missing file, "Vous ne possédez pas les droits permettant d'écrire le fichier %s".
    static QString MessageVerrouillage(const QString& AChemin);

    bool MasquerErreur = false;  // the error is never shown

private:
    [[noreturn]] void SignalerErreur(IFichierNetBase* AFichier, bool AAfficher);
};

ORV_RESOURCESTRING(ResultatVerrouillage_RS_LectureSeule, u"la base %s est en lecture seule.");
ORV_RESOURCESTRING(ResultatVerrouillage_RS_EnCoursUtilisation, u"la base %s est en cours d'utilisation.");
ORV_RESOURCESTRING(ResultatVerrouillage_RS_SansDroits,
                   u"Vous ne possédez pas les droits permettant d'écrire le fichier %s");

}  // namespace orv
