// The users-base manager: one per process, registered in the extension registry. It
// makes the pair (in-memory base, net base), loads it from its file and saves it when
// a file name is given, and writes it to or reads it from a stream, the form in which
// the users base travels from the controller program to this server.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/runtime/ResourceString.h"
#include "foundation/types/BinaryFormatter.h"
#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "network/users/NetBaseUtilisateurs.h"

namespace orv {

ORV_RESOURCESTRING(GestionBaseUtilisateurs_RS_LectureImpossible,
                   u"Lecture de la base utilisateurs %s impossible");
ORV_RESOURCESTRING(GestionBaseUtilisateurs_RS_RelectureRemplacement,
                   u"Erreur relecture fichier profils suite à remplacement");
ORV_RESOURCESTRING(GestionBaseUtilisateurs_RS_FichierLectureSeule, u"Le fichier %s est en lecture seule.");
ORV_RESOURCESTRING(GestionBaseUtilisateurs_RS_FichierUtilise, u"Le fichier %s est en cours d'utilisation.");
ORV_RESOURCESTRING(GestionBaseUtilisateurs_RS_FichierSansDroits,
                   u"Vous ne possédez pas les droits permettant d'écrire le fichier %s");

// A pair of bases: the in-memory base and its net base over it.
struct TPaireBaseUtilisateurs {
    std::unique_ptr<TBaseXiUtilisateurs> BaseXi;
    std::unique_ptr<TNetBaseUtilisateurs> NetBase;  // ends before BaseXi
    TPaireBaseUtilisateurs() = default;
    TPaireBaseUtilisateurs(TPaireBaseUtilisateurs&&) = default;
    TPaireBaseUtilisateurs& operator=(TPaireBaseUtilisateurs&& A) {
        NetBase = std::move(A.NetBase);
        BaseXi = std::move(A.BaseXi);
        return *this;
    }
    ~TPaireBaseUtilisateurs() { NetBase.reset(); }
};

// Makes a pair: AGenre 0 for the managed pair, 1 for a temporary one.
using TInstanciateurBaseUtilisateurs = std::function<TPaireBaseUtilisateurs(int32_t AGenre)>;

// The pair this system uses: the in-memory base with the mode value 2 (held in memory,
// filled from the controller), a net base over the container file at version
// 3.0.2.0 of AApplication, which also reads the files and streams of AAutres.
TInstanciateurBaseUtilisateurs InstanciateurBaseUtilisateursStandard(const QString& AApplication,
                                                                     TMulticastEventsManager* AEvenements,
                                                                     const QStringList& AAutres = {});

// Judges a failed lock of the users file: raises EExceptionVerrouillageFichier with the
// file's name (without its path) once the last opening mode failed.
class TGestionnaireResultatVerrouillageFichierUTI : public TObjetInterfacable,
                                                    public virtual IGestionResultatVerrouillageFichier {
    ORV_INTERFACES(TObjetInterfacable, IGestionResultatVerrouillageFichier)
public:
    TGestionnaireResultatVerrouillageFichierUTI() : TObjetInterfacable(true) {}
    void EchecOuverture(TNetBase* ABase, TypeModeOuvertureFichier AMode, IFichierNetBase* AFichier,
                        TypeModeOuvertureFichier ASuivant) override;
    void SuccesOuverture(TNetBase*, TypeModeOuvertureFichier) override {}
    // The message for a file that could not be locked.
    static QString MessageVerrouillage(const QString& AChemin);
};

class TGestionBaseUtilisateurs : public TObjetInterfacable, public virtual IGestionNetBaseUtilisateurs {
    ORV_INTERFACES(TObjetInterfacable, IGestionBaseUtilisateurs, IGestionNetBaseUtilisateurs)
public:
    // ANomFichier empty: the base lives in memory only; else joined to AFolder (or taken
    // as it is when absolute).
    TGestionBaseUtilisateurs(TInstanciateurBaseUtilisateurs AInstanciateur, const QString& ANomFichier = {},
                             const QString& ADossier = {});
    ~TGestionBaseUtilisateurs() override;

    // Registers this manager as the process's (and removes it).
    void Enregistrer();
    void Desenregistrer();

    TBaseXiUtilisateurs* GetBaseXi() override { return FPaire.BaseXi.get(); }
    TNetBaseUtilisateurs* GetNetBase() { return FPaire.NetBase.get(); }
    QString GetNomFichier() const { return FNomFichier; }
    void SetNomFichier(const QString& ANomFichier) { FNomFichier = ANomFichier; }

    void Instancier() override;
    void Liberer() override;
    TPaireBaseUtilisateurs InstancierTemporaire();

    // Loads the users file, or creates it empty when missing; false without a file name
    // or on failure (the message is shown). With AEnregistrer, the answer of
    // EnregistrerSiNecessaire.
    bool Charger(bool AEnregistrer);
    // Reads AChemin into the managed net base; false with AMessage on failure.
    bool LireFichier(const QString& AChemin, const TModeOuvertureFichierDynArray& AModes, QString& AMessage);
    // True when nothing was to be written or the write succeeded; a failed write answers
    // false and is logged, and the base stays modified so that the next call tries again.
    bool EnregistrerSiNecessaire();
    // Replaces the users file by AChemin's content, then reloads it; raises with the
    // reason when the given file could not be read or the reload failed.
    bool RemplacerFichier(const QString& AChemin);

    // The stream form, through a formatter with sizes: the base's file image as a stream
    // (its size, then the bytes; without the tables of TablesUtilisateurs when
    // ASansUtilisateurs), then the control block of the server profiles, every value
    // with its size.
    void EcrireFlux(TStream& AFlux, bool ASansUtilisateurs) override;
    // From position 0. With ASansUtilisateurs the image is read straight into the net
    // base; otherwise the base read replaces the tables' contents (RemplacerDepuisFormateur).
    void LireFlux(TStream& AFlux, bool ASansUtilisateurs) override;
    // Reads a base image sent as a stream into a temporary pair and merges it into the
    // managed base, so that references held on its tables stay valid.
    void RemplacerDepuisFormateur(IBinaryFormatter* AFormatter);
    // The tables left out of a stream without users: Vilmoth accounts, groups, users and
    // assignments; only the server profiles travel.
    static QStringList TablesUtilisateurs();

private:
    void ExigerPaire();
    // Reads a base image sent as a stream; raises EExceptionDeserializationNetDonnee with
    // what the read reported when it did not read whole.
    static void LireImage(TNetBaseUtilisateurs& ABase, IBinaryFormatter* AFormatter);

    TInstanciateurBaseUtilisateurs FInstanciateur;
    QString FNomFichier;  // full path; empty when none
    TPaireBaseUtilisateurs FPaire;
    bool FEnregistre = false;
};

}  // namespace orv
