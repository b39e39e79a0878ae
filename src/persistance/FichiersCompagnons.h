// The files that travel with a base file: its companions (same folder, same name,
// another extension), its per-user folder, the per-user settings files, and the
// providers through which a read gets the bytes of a base (the locked file itself or
// a stream received from elsewhere).
//
// Every file written here is written beside its target under a temporary name,
// flushed to the disk and renamed over it, so that a failure never leaves a
// half-written file under the real name.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "foundation/runtime/ClasseNonInstanciable.h"
#include "foundation/runtime/ListeString.h"
#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/runtime/Progression.h"
#include "foundation/runtime/ResourceString.h"
#include "foundation/types/Compresseur.h"
#include "foundation/types/FichierReseau.h"
#include "foundation/types/Resultat.h"

namespace orv {

ORV_RESOURCESTRING(FichiersCompagnons_RS_CopieFichierBaseImpossible,
                   u"Impossible de copier le fichier %s en %s");
ORV_RESOURCESTRING(FichiersCompagnons_RS_ErreurCopie, u"Erreur de copie du fichier %s en %s");
ORV_RESOURCESTRING(FichiersCompagnons_RS_ErreurRenommage, u"Erreur de renommage du fichier %s en %s");
ORV_RESOURCESTRING(FichiersCompagnons_RS_FichierNonVerrouille, u"Fichier %s non verrouillé");
ORV_RESOURCESTRING(FichiersCompagnons_RS_ChargementParametres, u"Chargement des paramètres utilisateur");
ORV_RESOURCESTRING(FichiersCompagnons_RS_EnregistrementParametres,
                   u"Enregistrement des paramètres utilisateurs");
ORV_RESOURCESTRING(FichiersCompagnons_RS_DisqueNonPret, u"Impossible d'enregistrer le fichier %s : %s");

// What happens to a persisted base, told on its own events manager.
enum TypeEvenementNetBase : uint8_t {
    evt_NomBaseChange,
    evt_ChargementBaseChange,
    evt_FinLectureDonnees,
    evt_FinLectureBase,
    evt_FinLectureParametresUtilisateurs,
    evt_DestructionBase
};

// The file object of a base, as far as its companion files and its readers need it.
struct IFichierNetBase : virtual IInterface {
    ORV_INTERFACE_ID("{6D4B2A91-58E3-4F0C-A1D7-2C9E8B5F3A60}");
    // The full path of the base file.
    virtual QString GetNomFichierComplet() = 0;
    virtual bool FichierExiste() = 0;
    // Deletes the base file; true when it is gone (also when it never existed).
    virtual bool Supprimer() = 0;
    // The network file the base is read through; nil when the file is not open. The
    // file object does not free a network file it was given by SetFichierReseau.
    virtual TFichierReseau* GetFichierReseau() = 0;
    virtual void SetFichierReseau(TFichierReseau* AFichierReseau) = 0;
    // Nil when a base file may be written at ACible (an existing one is opened once
    // for writing).
    virtual Ref<IErreur> VerifierFichierCible(const QString& ACible) = 0;
    // Copies the base file to ACible: from the disk when AFichierLibre, else from the
    // open file.
    virtual Ref<IErreur> CopierFichierVers(const QString& ACible, bool AFichierLibre) = 0;
    // Adds the base file to the archive from the open file, under its own path; false
    // when the file does not exist or is not open.
    virtual bool AjouterAuZip(TCompresseurZip& AZipper) = 0;
};

// A file object of our own: a path and, once opened, the network file over it.
class TFichierNetBaseSimple : public TObjetInterfacable, public virtual IFichierNetBase {
    ORV_INTERFACES(TObjetInterfacable, IFichierNetBase)
public:
    explicit TFichierNetBaseSimple(QString AChemin) : TObjetInterfacable(true), FChemin(std::move(AChemin)) {}
    ~TFichierNetBaseSimple() override;

    // Opens the base file in the mode (created when missing with ACreer), closing the
    // one that was open. Raises the network file's opening errors.
    void Ouvrir(TypeModeOuvertureFichier AMode, bool ACreer);
    void Fermer();

    QString GetNomFichierComplet() override { return FChemin; }
    bool FichierExiste() override;
    bool Supprimer() override;
    TFichierReseau* GetFichierReseau() override { return FCourant; }
    void SetFichierReseau(TFichierReseau* AFichierReseau) override { FCourant = AFichierReseau; }
    Ref<IErreur> VerifierFichierCible(const QString& ACible) override;
    Ref<IErreur> CopierFichierVers(const QString& ACible, bool AFichierLibre) override;
    bool AjouterAuZip(TCompresseurZip& AZipper) override;

private:
    QString FChemin;
    Possede<TFichierReseau> FOuvert;     // the file this object opened
    TFichierReseau* FCourant = nullptr;  // what reads go through: FOuvert or a provider's
};

// What the companion-file operations need of a persisted base.
class INetBaseFichiersAnnexes {
public:
    virtual ~INetBaseFichiersAnnexes() = default;
    // The full path of the base file (empty when none).
    virtual QString GetChemin() = 0;
    // Nil when the base has no file object.
    virtual Ref<IFichierNetBase> GetFichierNetBase() = 0;
    virtual TypeModeOuvertureFichier GetModeOuverture() = 0;
    virtual QString CheminFichierUtilisateur(uint8_t AGenreUtilisateur, uint32_t ANumeroUtilisateur) = 0;
    virtual QString CheminFichierImpressionUtilisateur(uint8_t AGenreUtilisateur,
                                                       uint32_t ANumeroUtilisateur) = 0;
    virtual void LireParametresUtilisateur(IFormatter* AFormatter, IProgression* AProgression,
                                           Ref<IErreur>& AResultat) = 0;
    virtual void EcrireParametresUtilisateur(IFormatter* AFormatter, Ref<IErreur>& AResultat) = 0;
    virtual void ParametresUtilisateurParDefaut(Ref<IErreur>& AResultat) = 0;
    virtual void ApresChargementParametresUtilisateur(Ref<IErreur>& AResultat) = 0;
    // Fires the event on the base's own events manager.
    virtual void DeclencherEvenement(TypeEvenementNetBase AEvenement) = 0;
};

// The companion-file operations of a persisted base: class operations on paths, and
// the instance operations applied to a base's own file.
class TFichiersAnnexesNetBase : public TClasseNonInstanciable {
public:
    // The working files that never follow a base.
    static TStringDynArray ExtensionsFichiersAnnexesBase();

    // The files of AChemin's folder named as AChemin once their extension is removed
    // (exactly, letter case included): with AExclure those whose extension is not in
    // AExtensions, else those whose extension is; then, with AAvecUtilisateurs, every
    // file of the per-user folder. The base file of AFichier is never listed.
    static TypeListeString ListerFichiersAnnexes(const QString& AChemin, const TStringDynArray& AExtensions,
                                                 IFichierNetBase* AFichier, bool AAvecUtilisateurs,
                                                 bool AExclure);
    // Copies each listed file to the same path with ASource's stem replaced by
    // ACible's; with AFichier, the base file first. Stops at the first failure, which
    // is the answer; the files copied before it stay.
    static void CopierFichiersAnnexes(const QString& ASource, const QString& ACible, Ref<IErreur>& AResultat,
                                      bool AFichierLibre, const TypeListeString& AFichiers,
                                      IFichierNetBase* AFichier);
    // Moves (or copies, without ADeplacer) the companion files of ASource to ACible.
    static void DeplacerFichiersAnnexes(const QString& ASource, const QString& ACible,
                                        Ref<IErreur>& AResultat, bool AExclure, bool AAvecUtilisateurs,
                                        const TStringDynArray& AExtensions, bool ADeplacer);
    // Adds the files (and the base file of AFichier from its open file) to the archive;
    // true when every one was added. Raises EExceptionNet on any exception.
    static bool ZipperFichiers(const QString& AChemin, TCompresseurZip& AZipper,
                               const TypeListeString& AFichiers, IFichierNetBase* AFichier);
    static bool ZipperFichiersAnnexesDe(const QString& AChemin, TCompresseurZip& AZipper, bool AExclure,
                                        bool AAvecUtilisateurs, const TStringDynArray& AExtensions);

    // Per-user files beside the base file AChemin.
    static QString CheminFichierUtilisateur(const QString& AChemin, uint8_t AGenreUtilisateur,
                                            uint32_t ANumeroUtilisateur);
    static QString CheminFichierImpressionUtilisateur(const QString& AChemin, uint8_t AGenreUtilisateur,
                                                      uint32_t ANumeroUtilisateur);
    static QString CheminExportIcal(const QString& AChemin, bool ACreerDossier);

    // Instance operations.
    static void CopierFichiersAnnexesVers(INetBaseFichiersAnnexes& ABase, const QString& ACible,
                                          const TStringDynArray& AExtensions, Ref<IErreur>& AResultat,
                                          bool AAvecUtilisateurs, bool AExclure);
    static bool ZipperFichiersBase(INetBaseFichiersAnnexes& ABase, TCompresseurZip& AZipper,
                                   const TStringDynArray& AExtensions, bool AAvecUtilisateurs, bool AExclure);
    // Deletes the base file, then, when that worked, every file sharing its name.
    static bool SupprimerFichiersTemporaires(INetBaseFichiersAnnexes& ABase);
    // Never fails the caller: a missing file gives the defaults, a broken one is ignored.
    static void LireParametresUtilisateurDuFichier(INetBaseFichiersAnnexes& ABase, uint8_t AGenreUtilisateur,
                                                   uint32_t ANumeroUtilisateur, IProgression* AProgression);
    static void SauverParametresUtilisateur(INetBaseFichiersAnnexes& ABase, uint8_t AGenreUtilisateur,
                                            uint32_t ANumeroUtilisateur, IProgression* AProgression);
    // Raises when the settings cannot be written; the former file then stays as it was.
    static void EcrireParametresUtilisateurDans(INetBaseFichiersAnnexes& ABase, const QString& AChemin,
                                                IProgression* AProgression);

    // Writes the bytes to AChemin through a temporary file beside it, flushed and
    // renamed over it; false, with no change under AChemin, when any step fails.
    static bool EcrireFichierParTemporaire(const QString& AChemin, QByteArrayView AOctets);
    // Copies a disk file the same way.
    static bool CopierFichierParTemporaire(const QString& ASource, const QString& ACible);
};

// Gives a base read the bytes it parses, in place of the file object's network file
// for the duration of the read.
struct IFournisseurFluxLecture : virtual IInterface {
    ORV_INTERFACE_ID("{A2E5C3F8-7B14-4D69-8E0A-5F31C6D9B247}");
    virtual void PreparerLecture(IFichierNetBase* AFichier) = 0;
    virtual void TerminerLecture(IFichierNetBase* AFichier) = 0;
};

class TFournisseurFluxLecture : public TObjetInterfacable, public virtual IFournisseurFluxLecture {
    ORV_INTERFACES(TObjetInterfacable, IFournisseurFluxLecture)
public:
    TFournisseurFluxLecture() : TObjetInterfacable(true) {}
    ~TFournisseurFluxLecture() override;

    // Makes the stream the read parses (CreerFlux), puts a network file over it in the
    // file object and keeps the one it had. On failure the file object keeps its own.
    void PreparerLecture(IFichierNetBase* AFichier) override;
    // Gives the file object its network file back, once every byte still arriving is
    // there; EExceptionLectureFichier when some never came.
    void TerminerLecture(IFichierNetBase* AFichier) override;

protected:
    // The bytes the read parses, from their start.
    virtual std::unique_ptr<TStream> CreerFlux(IFichierNetBase* AFichier) = 0;

private:
    TFichierReseau* FFichierReseau = nullptr;  // the file object's own, kept to be given back
    Possede<TFichierReseau> FTemporaire;       // over the stream CreerFlux made
    Ref<IFichierNetBase> FFichier;             // the file object lent the temporary one
    bool FPrepare = false;
};

// Reads the whole content of the base file held open (and locked) by the file object.
// Its bytes arrive on a thread of their own in runs of AMorceau while the read goes on;
// a read error, or a size that changed under the read, ends the read in
// EExceptionLectureFichier as a short file does.
class TFournisseurFluxLectureFichiersVerrouilles : public TFournisseurFluxLecture {
public:
    static constexpr int64_t cMorceauLecture = int64_t(1) << 20;
    explicit TFournisseurFluxLectureFichiersVerrouilles(int64_t AMorceau = cMorceauLecture)
        : FMorceau(AMorceau) {}

protected:
    std::unique_ptr<TStream> CreerFlux(IFichierNetBase* AFichier) override;

private:
    int64_t FMorceau;
};

// Reads a sized run of bytes (32-bit size, then the bytes) from a formatter.
class TFournisseurFluxLectureFluxAgglomere : public TFournisseurFluxLecture {
public:
    explicit TFournisseurFluxLectureFluxAgglomere(IBinaryFormatter* AFormatter) : FFormatter(AFormatter) {}

protected:
    std::unique_ptr<TStream> CreerFlux(IFichierNetBase* AFichier) override;

private:
    Ref<IBinaryFormatter> FFormatter;
};

}  // namespace orv
