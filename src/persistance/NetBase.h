// The persisted base: binds one base of tables to one base file and drives the life of
// that file (path, opening modes, versions and identity, processing steps, unloading),
// telling the world what happens through its own events and through the application's
// open/close notification. The file object, the list of readable formats and the work
// session come from a personalisation object supplied by the product; this class
// reaches them only through the interfaces declared here.
//
// Main thread only; no lock.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/application/ControleurActiviteUtilisateur.h"
#include "foundation/runtime/Assertions.h"
#include "foundation/runtime/DynArray.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/MulticastEvent.h"
#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/runtime/ResourceString.h"
#include "foundation/runtime/Version.h"
#include "foundation/types/FichierReseau.h"
#include "foundation/types/NetDonnee.h"
#include "foundation/types/Proxies.h"
#include "foundation/types/Resultat.h"
#include "foundation/types/TableauxSerialisables.h"
#include "persistance/FichiersCompagnons.h"
#include "persistance/ListeBases.h"
#include "persistance/SynchronisationJournal.h"
#include "persistance/TachesPlanifiees.h"
#include "persistance/Verification.h"
#include "xi/BaseXi.h"

namespace orv {

ORV_RESOURCESTRING(NetBase_RS_FichierInexistant, u"Le fichier n'existe pas !");
ORV_RESOURCESTRING(NetBase_RS_FichierUtilise, u"Le fichier est utilisé par un autre processus");
ORV_RESOURCESTRING(NetBase_RS_FichierInvalide, u"Fichier invalide");
ORV_RESOURCESTRING(NetBase_RS_LectureUlterieure, u"Lecture de base ultérieure impossible");
ORV_RESOURCESTRING(NetBase_RS_VersionUlterieure,
                   u"Cette base est illisible car enregistrée avec une version ultérieure !");
ORV_RESOURCESTRING(NetBase_RS_CommandeSurConversion,
                   u"La base n'est pas correctement compactée.\r\nVeuillez l'enregistrer à nouveau avec la "
                   u"dernière version de %s pour pouvoir l'ouvrir dans %s.");
ORV_RESOURCESTRING(NetBase_RS_FlushEnErreur, u"Flush en erreur");
ORV_RESOURCESTRING(NetBase_RS_ErreurEcritureFermeture, u"Erreur écriture fichier : fermeture base");
ORV_RESOURCESTRING(NetBase_RS_ErreurEcritureFlush, u"Erreur écriture fichier : Flush");
ORV_RESOURCESTRING(NetBase_RS_ErreurEcritureBase, u"Erreur écriture base");
ORV_RESOURCESTRING(NetBase_RS_OptionInvalide, u"Option de base invalide : %d");
ORV_RESOURCESTRING(NetBase_RS_ErreurLectureBase, u"Erreur lecture base");
ORV_RESOURCESTRING(NetBase_RS_PatchsCorrectifs, u"PATCHS CORRECTIFS");
ORV_RESOURCESTRING(NetBase_RS_ConversionBase, u"Conversion de la base de %s en %s");
ORV_RESOURCESTRING(NetBase_RS_LectureBase, u"Lecture de la base %s");
ORV_RESOURCESTRING(NetBase_RS_CreationBase, u"Création de la base %s");
ORV_RESOURCESTRING(NetBase_RS_EnregistrementEnCours, u"Enregistrement base en cours");
ORV_RESOURCESTRING(NetBase_RS_CopieMemeFichier,
                   u"Appel EnregistrerUneCopieSous avec même fichier que la base source");
ORV_RESOURCESTRING(NetBase_RS_SuppressionMemeNom,
                   u"Impossible de supprimer les fichiers de meme nom avant écriture");
ORV_RESOURCESTRING(NetBase_RS_ErreurLectureDonnees, u"Erreur de lecture donnees");
ORV_RESOURCESTRING(NetBase_RS_DonneeNonDeclaree, u"Donnée %s inconnue : ignorée");
ORV_RESOURCESTRING(NetBase_RS_TailleDonnee, u"Donnée %s : taille lue incohérente");

class TNetBase;
class TNetXi;

// Options of a persisted base (TypeOptionsNetBase): bit n set when option n is on (0 to 23).
inline constexpr int32_t NombreOptionsNetBase = 24;

// The options this class itself sets or reads; the layers above use the others.
enum TypeOptionNetBase : int32_t {
    onb_Lecture = 0,                   // a read is under way
    onb_Creation = 2,                  // a creation is under way: opening creates a missing file
    onb_Conversion = 3,                // the data in memory is of an older version
    onb_EnvoiPartiel = 8,              // the file object sends a selection only
    onb_Copie = 9,                     // a copy object: no personalisation, no proxies handed out
    onb_CreationEnregistrerSous = 10,  // opening creates a missing file (save under another name)
    onb_LectureDeFlux = 11,            // reading a stream
    onb_FluxNonSignale = 12,           // with 11: EstEnLectureDeFlux still answers False
    onb_SansIdentifiant = 13,          // GetIdentifiantBase answers an empty identity
    onb_Ecriture = 14,                 // writing the file: opening creates a missing file
    onb_Chargee = 15,                  // the base is loaded
    onb_EnregistrementSous = 16,       // a save under another name is under way
    onb_SansNotificationSession = 17,  // after a write, the work session is not told
};

// Told on the base's own events manager.
struct TEvenementNetBase : TMethode<void(TNetBase* ANetBase, TypeEvenementNetBase AEvenement)> {
    using TMethode::TMethode;
};
TMulticastEvent<TEvenementNetBase>& GetEvenementNetBase(TMulticastEventsManager& AGestionnaire);
TMulticastEvent<TNotifOpenCloseBaseXi>& GetEvenementNotifOpenCloseBaseXi(
    TMulticastEventsManager& AGestionnaire);

// --- What the base asks of the objects around it ---

// The file object beyond what the companion files and the scheduled tasks need.
struct IFichierNetBaseComplet : virtual IFichierNetBase {
    ORV_INTERFACE_ID("{C0E64A2B-9D31-4F7A-8B52-1E6F3D9A7C84}");
    virtual void SetGestionnaireEvenements(TMulticastEventsManager* AGestionnaire) = 0;
    // The file-name part of the path.
    virtual QString GetNomFichier() = 0;
    virtual void SetNomFichier(const QString& ANom) = 0;
    // Takes a new full path (closing the open file); nil, or the reason it was refused
    // (the path is then unchanged).
    virtual Ref<IErreur> SetNomFichierComplet(const QString& AChemin) = 0;
    // Opens the base file in the mode, creating it when missing with ACreer; nil or the
    // error. A file already open is closed first.
    virtual Ref<IErreur> Ouvrir(TypeModeOuvertureFichier AMode, bool ACreer) = 0;
    virtual void Fermer() = 0;
    // A file is open and answers the system.
    virtual bool FichierOuvertValide() = 0;
    // Checks the open file and reopens it in the mode when it no longer answers. Raises
    // when it cannot.
    virtual void VerifierEtRouvrir(TypeModeOuvertureFichier AMode) = 0;
    virtual bool EcrituresEnAttente() = 0;
    // Raises EExceptionEcritureFichierPhysique when the disk refuses them.
    virtual void Flush() = 0;
    // Writes the whole base (header, parameter section, one data section per table) to
    // AFlux, or to its own file when AFlux is nil. The own file is never rewritten in
    // place: the new one is written beside it, flushed and renamed over it, then opened
    // again; on failure the old file is still there and whole. Nil or the error.
    virtual Ref<IErreur> EcrireBase(TNetBase* ABase, TStream* AFlux) = 0;
    // The same file image into AFormatter as a stream (its size, then the bytes), without
    // the data sections named in AExclus: the base block counts only those written. Nil
    // or the error.
    virtual Ref<IErreur> EcrireBaseDansFormatter(TNetBase* ABase, IBinaryFormatter* AFormatter,
                                                 const QStringList& AExclus) = 0;
    // The datum is written and read with the base from now on; a datum that ends is
    // forgotten.
    virtual void DeclarerNetDonnee(TCustomNetDonnee* ADonnee) = 0;
    // Reads every data section from the network file in use into the declared data,
    // gives the base the identity found in the header and lists the class names of the
    // tables read. Nil or the gathered errors; raises EExceptionFormatFichierInconnu
    // for a file that is no base and EExceptionLectureFichier when the bytes run out.
    virtual Ref<IErreur> LireBase(TNetBase* ABase, TypeListeString& AClassesTables) = 0;
    // The indicator the whole reads and writes advance by one per data section until it is
    // set again; nil: none. Not owned.
    virtual void SetProgression(IProgression* AProgression) = 0;
    // Takes the path and the open file of ASource, which keeps no open file.
    virtual void PrendreFichierOuvert(IFichierNetBaseComplet* ASource) = 0;
    virtual TypeModeOuvertureFichier ModeOuvert() = 0;
    // Appends the entries to the command journal at the end of the open file, in one
    // write. A write refused or short raises EExceptionEcritureFichier; the file then
    // ends where it ended before (as far as the disk lets it be cut back).
    virtual void AjouterJournal(const std::vector<QByteArray>& AEntrees) = 0;
    // Closes the open file and opens it again in the same mode; raises
    // EExceptionEcritureFichier when it cannot.
    virtual void Reconnecter() = 0;
};

// The list of readable formats.
struct IListeNetFormatterClass : virtual IInterface {
    ORV_INTERFACE_ID("{5A7C1E93-2B4D-4F06-9E38-D1C7A5B2F640}");
    // ACode: 0 readable, 1 a known kind of file no format here reads (too new), -1 not
    // a base file, -2 held by another process, -3 missing.
    virtual void TesterFichier(const QString& AChemin, int32_t& ACode, uint32_t& AInfo,
                               uint8_t& AIdentifiantFormat, TypeVersion& AVersion) = 0;
    virtual void TesterFichierOuvert(TFichierReseau* AFichier, int32_t& ACode, uint32_t& AInfo,
                                     uint8_t& AIdentifiantFormat, TypeVersion& AVersion) = 0;
    // The format new files are written in.
    virtual uint8_t GetIdentifiantFormatCourant() = 0;
};

// The work session of a base. Two sides: what changed since the last write (the base
// asks it before a save), and an on/off state that the data layer opens and closes and
// announces to whoever listens.
struct ISessionDeTravail : virtual IInterface {
    ORV_INTERFACE_ID("{E2B84F17-6C3A-4D95-A0E1-7F5C9B3D2A68}");
    virtual bool EstModifiee() = 0;
    // The base was written whole.
    virtual void ApresEcriture() = 0;
    // Nothing when already closed.
    virtual void Fermer() = 0;
    // Nothing when already open or when the session may not open.
    virtual void Ouvrir() = 0;
    virtual bool EstOuverte() = 0;
};

// Told of the results of opening the base file.
struct IGestionResultatVerrouillageFichier : virtual IInterface {
    ORV_INTERFACE_ID("{8F3D6B21-4A9E-4C57-B1D0-2E7A5C9F3B16}");
    // Opening in AMode failed; ASuivant is the next mode tried, GOF_Aucun after the last.
    virtual void EchecOuverture(TNetBase* ABase, TypeModeOuvertureFichier AMode, IFichierNetBase* AFichier,
                                TypeModeOuvertureFichier ASuivant) = 0;
    virtual void SuccesOuverture(TNetBase* ABase, TypeModeOuvertureFichier AMode) = 0;
};

struct IGestionSqueletteNetBase : virtual IInterface {
    ORV_INTERFACE_ID("{1C9E7A35-B4D2-4E8F-96A0-5D3B8C1F7E29}");
    virtual void RafraichirSquelette(TNetBase* ABase) = 0;
};

// Converts in place a file whose commands this version cannot read; true when it did.
struct ICompactageNetBase : virtual IInterface {
    ORV_INTERFACE_ID("{D6A2F8C4-3E71-4B09-8C5D-A1E94F2B7D30}");
    virtual bool Compacter(const QString& AChemin, uint8_t AIdentifiantFormat, IProgression* AProgression,
                           const TypeVersion& AVersion) = 0;
};

// Makes the file objects and the lists of readable formats of the base-file library,
// which sits above this one and registers itself as this extension. AGenreProduit is the
// kind of base (TypeProduitKestrany); nil for a kind it does not know.
struct IFabriqueFichiersNetBase : virtual IInterface {
    ORV_INTERFACE_ID("{3F8A6C12-D94B-4E27-A5C1-7B0E2D9F4A63}");
    virtual Ref<IFichierNetBaseComplet> CreerFichier(uint8_t AGenreProduit) = 0;
    // AVersionMax: the newest version read; a file above it is too new.
    virtual Ref<IListeNetFormatterClass> CreerListeFormats(uint8_t AGenreProduit,
                                                           const TypeVersion& AVersionMax) = 0;
};

// Run after each read; nil or what is wrong.
struct IControleurPostLecture : virtual IInterface {
    ORV_INTERFACE_ID("{4B8E2D71-F5A3-4C96-9E12-7A0D6C3B5F84}");
    virtual Ref<IErreur> Controler(TBaseXi* ABaseXi) = 0;
};

// A corrective patch, run after a read with the file's origin version.
struct IPatcheurNetBase : virtual IInterface {
    ORV_INTERFACE_ID("{9E1F5C38-2A7D-4B60-83E4-C6B0D9A2F571}");
    virtual Ref<IErreur> Patcher(TNetBase* ABase, const TypeVersion& AVersionOrigine, bool AConversion) = 0;
};
using TListePatcheursNetBaseDynArray = TDynArray<Ref<IPatcheurNetBase>>;

// The product's action after a read.
struct ITraitementApresLecture : virtual IInterface {
    ORV_INTERFACE_ID("{2D7B9F46-8C15-4E3A-A0F2-B5E16D8C4A93}");
    virtual Ref<IErreur> Traiter(TBaseXi* ABaseXi) = 0;
};

// Translates a network datum's name of an older version into its current name.
struct ITraducteurNomsNetBase : virtual IInterface {
    ORV_INTERFACE_ID("{7F4A1C92-E6B3-4D58-9A07-3C2E8B5D1F60}");
    virtual QString Traduire(const QString& ANom, const TypeVersion& AVersionOrigine) = 0;
};

// What the base asks of whoever has no transaction or simulation of its own.
struct IBaseDeDonnees : virtual IInterface {
    ORV_INTERFACE_ID("{B3E9D1A6-4F27-4C8B-95E0-1A6C7D3F2B58}");
    virtual bool EstEnSimulation() = 0;
    virtual bool TransactionEnCours() = 0;
    // False, changing nothing, while a step is already open.
    virtual bool CommencerTraitement() = 0;
    virtual void TerminerTraitement() = 0;
};

// The two switches the transactional layer reads.
struct IControleBase : virtual IInterface {
    ORV_INTERFACE_ID("{6E0C4B87-1D9A-4F35-B2C6-8A5F3E7D1C94}");
    // Modifications are tracked as commands.
    virtual bool GetSuiviModifications() = 0;
    virtual void SetSuiviModifications(bool AValeur) = 0;
    // Committed commands are written to the base file.
    virtual bool GetEcritureCommandes() = 0;
    virtual void SetEcritureCommandes(bool AValeur) = 0;
};

// What a save under another name is told by its caller.
struct TInfosFichierEnregistrerSous {
    bool FChoixUtilisateur = false;              // the user chooses the name
    QString FInitialDir;                         // where that choice starts
    QString FNomFichierControle;                 // the target when the user does not choose
    bool FSuppressionFichiersResiduels = false;  // delete the files of that name first
};

// Completes a new base before it is first written.
using TInitialiseurNetBase = std::function<void(TNetBase* ANetBase)>;

// Creates the network form of a record table for a base.
using TInstanciateurNetXi = std::function<TNetXi*(
    TNetBase* ANetBase, const TypeVersion& AVersionBase, const TypeVersion& AVersionOrigine,
    ISessionDeTravail* ASession, const QString& AInfo, TXiClientServeur_* ATable, TBaseXi* ABaseXi)>;

// Tells the connected clients what a processing step changed: collects from the start
// of a step to its end. The client/server layer's notifier derives from it and sends.
class TNetNotifiantReseau {
public:
    // The threshold first, then the batch size, which must not exceed it.
    TNetNotifiantReseau(int32_t ASeuil, int32_t ANbNotifications, uint32_t AAutorisationsSpeciales)
        : FAutorisationsSpeciales(AAutorisationsSpeciales) {
        SetSeuil(ASeuil);
        SetNbNotifications(ANbNotifications);
    }
    virtual ~TNetNotifiantReseau() = default;
    TNetNotifiantReseau(const TNetNotifiantReseau&) = delete;
    TNetNotifiantReseau& operator=(const TNetNotifiantReseau&) = delete;
    virtual void DebuterCollecte() { FEnCollecte = true; }
    virtual void TerminerCollecte() { FEnCollecte = false; }
    // Ignored unless above 0; lowers the batch size to it when the batch size is larger.
    void SetSeuil(int32_t AValeur) {
        if (AValeur <= 0) return;
        FSeuil = AValeur;
        if (AValeur < FNbNotifications) SetNbNotifications(AValeur);
    }
    // Taken only between 1 and the threshold.
    void SetNbNotifications(int32_t AValeur) {
        if (AValeur > 0 && AValeur <= FSeuil) FNbNotifications = AValeur;
    }
    int32_t Seuil() const { return FSeuil; }
    int32_t NbNotifications() const { return FNbNotifications; }
    uint32_t AutorisationsSpeciales() const { return FAutorisationsSpeciales; }
    // Between the start of a processing step and its end.
    bool EnCollecte() const { return FEnCollecte; }

private:
    int32_t FSeuil = 0;
    int32_t FNbNotifications = 0;
    uint32_t FAutorisationsSpeciales;
    bool FEnCollecte = false;
};

// The product's choices for a base: implemented by the base instantiators.
struct IPersonnalisationNetBase : virtual IInterface {
    ORV_INTERFACE_ID("{A5D3E8B1-7C42-4F9A-8E6D-0B2F4C9A1E37}");
    virtual Ref<IFichierNetBaseComplet> CreerFichier(TNetBase* ANetBase) = 0;
    virtual Ref<ISessionDeTravail> CreerSessionDeTravail(TMulticastEventsManager* AGestionnaire,
                                                         TNetBase* ANetBase, IControleBase* AControle) = 0;
    virtual TListePatcheursNetBaseDynArray GetPatcheurs(TNetBase* ANetBase) = 0;
    virtual Ref<ITraitementApresLecture> GetTraitementApresLecture(TNetBase* ANetBase) = 0;
    virtual void InitialiserBase(TNetBase* ANetBase) = 0;
    virtual void PublierBase(TNetBase* ANetBase) = 0;
    virtual void DepublierBase(TNetBase* ANetBase) = 0;
    virtual void AvantDechargement(TNetBase* ANetBase) = 0;
    virtual Ref<IListeNetFormatterClass> GetListeFormats() = 0;
    virtual bool RenouvelerIdentifiantCopie() = 0;
};

// The companion-file and the scheduled-task views of a base both name their access to
// the file object GetFichierNetBase, with different answers; each is implemented once
// here under its own name.
class TNetBaseVueTaches_ : public INetBaseTaches {
public:
    IFichierNetBaseTaches* GetFichierNetBase() final { return FichierNetBaseTaches(); }

protected:
    ~TNetBaseVueTaches_() = default;
    virtual IFichierNetBaseTaches* FichierNetBaseTaches() = 0;
};
class TNetBaseVueAnnexes_ : public INetBaseFichiersAnnexes {
public:
    Ref<IFichierNetBase> GetFichierNetBase() final { return FichierNetBase(); }

protected:
    virtual Ref<IFichierNetBase> FichierNetBase() = 0;
};

// The persisted base. Not self-freeing: the list of open bases owns it. A subclass of
// the file object must also offer IFichierNetBaseTaches for the scheduled tasks.
class TNetBase : public TObjetInterfacable,
                 public INetBaseListe,
                 public TNetBaseVueTaches_,
                 public TNetBaseVueAnnexes_,
                 public ISynchronisationJournal,
                 public virtual IBaseDeDonnees,
                 public virtual IControleBase,
                 public virtual IInfosNetBase {
    ORV_INTERFACES(TObjetInterfacable, IBaseDeDonnees, IControleBase, IInfosNetBase)
public:
    // APersonnalisation is required: it creates the file object and the work session.
    TNetBase(uintptr_t ANumero, TMulticastEventsManager* AGestionnaireEvenementsApplication,
             Ref<IPersonnalisationNetBase> APersonnalisation, TypeOptionsNetBase AOptions, TBaseXi* ABaseXi);
    ~TNetBase() override;

    using TNetBaseVueAnnexes_::GetFichierNetBase;

    // --- virtual operations ---
    bool EstChargee() override { return Option(onb_Chargee); }
    void SetBaseXi(TBaseXi* ABaseXi) override;
    virtual void AvantLectureBase(Ref<IErreur>& AResultat) { AResultat = nullptr; }
    virtual void ApresLectureVersion(IProgression*, Ref<IErreur>& AResultat) { AResultat = nullptr; }
    virtual void ApresEnregistrementSous(const QString& /*AAncienChemin*/, IProgression*) {}
    virtual void InstancierNetTables() { InstancierDonneesParametres(); }
    virtual void InstancierDonneesParametres() {}
    // Takes the format identifier and, when they differ, the source file's name.
    virtual void CopierProprietesDe(TNetBase* ASource);
    virtual void ApresInstanciation(Ref<IErreur>& AResultat) { AResultat = nullptr; }
    // True, with "Lecture de base ultérieure impossible" in AResultat, when the file is
    // of a kind no format reads because it is newer than this program writes.
    virtual bool VerifierVersionLisible(IListeNetFormatterClass* AListeFormats, int32_t ACode,
                                        Ref<IErreur>& AResultat, uint8_t AIdentifiantFormat,
                                        const TypeVersion& AVersion, uint32_t AInfo);
    virtual TModeOuvertureFichierDynArray ModesOuvertureFichier();
    // Tries the modes in order; raises nothing. AGestionResultat nil: the default receiver.
    virtual void OuvrirFichierBase(const TModeOuvertureFichierDynArray& AModes,
                                   IGestionResultatVerrouillageFichier* AGestionResultat = nullptr);
    virtual TStringDynArray FichiersAnnexes() { return {}; }
    virtual bool AvecParametresUtilisateur(bool /*ALecture*/) { return false; }
    virtual bool ParametresParDefautApplicables() { return true; }
    // After every whole read, from the file, a stream or a reread: AVersion the base's
    // version then; the origin version is still the one read.
    virtual void ApresLectureFichierBase(const TypeVersion& /*AVersion*/) {}
    virtual bool DemanderNomEnregistrement(const QString& ARepertoireInitial, QString& ANomFichier,
                                           bool& ASupprimerResiduels);
    // Puts the path at the head of the recently-used bases.
    virtual void MemoriserDansRegistre();
    virtual bool PeutEnregistrer(bool /*AInutilise*/) { return true; }
    virtual bool VerifierApresChargement(const TypeVersion&, bool, IProgression*) { return true; }
    virtual void AvantFermeture() {}
    // Saves the user parameters when asked (errors ignored), then unloads. Raises only
    // what unloading raises.
    virtual void Fermer(bool ASauverParametresUtilisateur, uint8_t AGenreUtilisateur,
                        IProgression* AProgression, uint32_t ANumeroUtilisateur);
    // Deletes the base file, then every file sharing its name. Never raises: false when
    // one could not be deleted.
    virtual bool SupprimerFichiersTemporaires();
    virtual bool TextesAbandonLecture(TypeCauseAbandonLecture ACause, const TypeVersion& AVersion,
                                      QString& ATexte, QString& ATexteDetail);
    virtual void ApresDechargement() {}
    // The application's version; empty when no application information is registered.
    TypeVersion GetVersionEcriture() override;
    virtual void InitialiserApresChargement();
    virtual void Decharger();
    virtual QString CheminFichierUtilisateur(uint8_t AGenreUtilisateur, uint32_t ANumeroUtilisateur) override;
    virtual QString CheminFichierImpressionUtilisateur(uint8_t AGenreUtilisateur,
                                                       uint32_t ANumeroUtilisateur) override;
    void ParametresUtilisateurParDefaut(Ref<IErreur>& AResultat) override { AResultat = nullptr; }
    void LireParametresUtilisateur(IFormatter*, IProgression*, Ref<IErreur>& AResultat) override {
        AResultat = nullptr;
    }
    void EcrireParametresUtilisateur(IFormatter*, Ref<IErreur>& AResultat) override { AResultat = nullptr; }
    void ApresChargementParametresUtilisateur(Ref<IErreur>& AResultat) override { AResultat = nullptr; }
    // Sets the path (expanded to a full one). Without ASansFichier the file object must
    // take it; when it refuses, the answer is False and the path is unchanged. A refusal
    // is only that answer.
    virtual bool ChangerChemin(const QString& AChemin, bool ASansFichier);
    bool EstEnSimulation() override { return FNumero != 0; }
    bool TransactionEnCours() override { return false; }
    bool CommencerTraitement() override;
    // Closes the step and syncs the journal (SynchroniserJournal).
    void TerminerTraitement() override;
    // Writes and syncs the journal bytes still pending, if any. A failed sync is journaled,
    // unloads the base and raises EExceptionArretServeurNecessaire.
    void SynchroniserJournal() override;

    // --- INetBaseTaches: writes the whole base to AFlux, or to its own file ---
    void EcrireBase(TStream* AFlux) override { EcrireBase(AFlux, nullptr); }
    // Failures raise, and only that way: what the file object reports or raises ends in
    // EExceptionEcritureFichier carrying the error titled "Erreur écriture base". The old
    // file is then still there and whole, and the session still modified. Returning
    // means the base was written.
    virtual void EcrireBase(TStream* AFlux, IProgression* AProgression);

    // --- life of the base file ---
    // Reads every data section through AFournisseur, then runs the post-read steps.
    // Failures end in EExceptionAbandonLecture carrying the gathered read error
    // (EExceptionLectureCommandesSurConversion goes through unchanged).
    virtual void LireBase(IFournisseurFluxLecture* AFournisseur, IProgression* AProgression,
                          Ref<IErreur>& AResultat);
    // Failures raise, and only that way. A file its test refuses raises EExceptionNet
    // ("Le fichier n'existe pas !", "Fichier invalide", …) before anything is read or
    // changed. A read that fails afterwards (a path the file object refuses, a file that
    // cannot be opened or parsed, a post-read step) leaves the base unloaded with an
    // empty path and raises EExceptionAbandonLecture carrying the gathered "Erreur
    // lecture base" error, EExceptionControlePostLecture or EExceptionAbandonUtilisateur.
    // Returning means the base is loaded; AResultat then holds only what the read
    // reported without failing (patches, the post-read treatment, the verifier), or nil.
    // After a failure AResultat is nil (as for CreerBase and EnregistrerSous).
    void LireFichierBase(const QString& AChemin, const TModeOuvertureFichierDynArray& AModes,
                         Ref<IErreur>& AResultat,
                         IGestionResultatVerrouillageFichier* AGestionResultat = nullptr,
                         uint32_t ANumeroUtilisateur = 0, uint8_t AGenreUtilisateur = 0,
                         IProgression* AProgression = nullptr);
    // Reads a base sent as a sized run of bytes. Fails as LireBase does, by raising only.
    void LireDepuisFlux(IBinaryFormatter* AFormatter, IProgression* AProgression, Ref<IErreur>& AResultat);
    // Reads the open locked file again; the result is dropped. Fails as LireBase does.
    void Relire(IProgression* AProgression);
    // Completes an empty base in memory, then CreerBase; fails as they do.
    void CreerBaseVide(const QString& AChemin, const TModeOuvertureFichierDynArray& AModes,
                       Ref<IErreur>& AResultat,
                       IGestionResultatVerrouillageFichier* AGestionResultat = nullptr,
                       uint32_t ANumeroUtilisateur = 0, uint8_t AGenreUtilisateur = 0,
                       IProgression* AProgression = nullptr, const TInitialiseurNetBase& AInitialiseur = {});
    // Completes an empty base in memory. Failures raise: any exception empties the base
    // and goes on to the caller; AResultat holds only what the default user parameters
    // reported.
    virtual void TerminerChargement(const TInitialiseurNetBase& AInitialiseur, bool AMarquerChargee,
                                    Ref<IErreur>& AResultat);
    // Writes a new file, then reads it back and writes it again. Failures raise, and
    // only that way: a path the file object refuses or a file that cannot be created
    // raises EExceptionEcritureFichier, a write fails as EcrireBase does, the read-back
    // as LireBase does; each first closes the base without saving user parameters and
    // unloads it. Returning means the base is loaded and written; AResultat then holds
    // only what the read-back reported without failing, or nil.
    virtual void CreerBase(const QString& AChemin, const TModeOuvertureFichierDynArray& AModes,
                           Ref<IErreur>& AResultat, uint32_t ANumeroUtilisateur, uint8_t AGenreUtilisateur,
                           IGestionResultatVerrouillageFichier* AGestionResultat, IProgression* AProgression);
    // When Enregistrer saves the user parameters with the base.
    enum class TParametresEnregistres : uint8_t {
        Jamais,
        SiLaBaseLesGarde,  // when AvecParametresUtilisateur says so
        Toujours,
    };
    // EcrireBase to the base's own file, then the user parameters when asked (their
    // failure is ignored). Fails as EcrireBase does.
    void Enregistrer(uint8_t AGenreUtilisateur, uint32_t ANumeroUtilisateur,
                     IGestionResultatVerrouillageFichier* AGestionResultat = nullptr,
                     TParametresEnregistres AParametres = TParametresEnregistres::SiLaBaseLesGarde,
                     IProgression* AProgression = nullptr);
    // Raises only: EExceptionEcritureFichier for a base without a file object, with
    // AControler for a file that no longer answers, and carrying the file object's error
    // when the write fails.
    void EcrireDansFlux(TStream* AFlux, bool AControler);
    // The file image into AFormatter as a stream (size, then bytes), without the data
    // sections named in AExclus. Raises EExceptionEcritureFichier as EcrireDansFlux does.
    void EcrireDansFormatter(IBinaryFormatter* AFormatter, const QStringList& AExclus = {});
    // Failures raise, and only that way: the user's refusal to choose a name raises
    // EExceptionAbandonUtilisateur; a target that cannot be taken, cleared of the files
    // of its name or opened raises EExceptionEcritureFichier (when the user chose it, the
    // name is asked again instead); the write fails as EcrireBase does, and the base is
    // then back on its old file (a target it created is removed). Returning means
    // the base was written to the target; AResultat then holds only the companion files
    // that could not be copied next to it (under "Erreur écriture base"), or nil.
    void EnregistrerSous(const TModeOuvertureFichierDynArray& AModes, IProgression* AProgression,
                         Ref<IErreur>& AResultat, IGestionResultatVerrouillageFichier* AGestionResultat,
                         const TInfosFichierEnregistrerSous* AInfos, bool AAvecUtilisateurs, bool AExclure,
                         const TStringDynArray& AExtensions, uint32_t ANumeroUtilisateur = 0,
                         uint8_t AGenreUtilisateur = 0);
    // Never raises: what went wrong is answered in AResultat, and a target not written
    // whole is deleted.
    void EnregistrerUneCopieSous(const QString& AChemin, const TStringDynArray& AExtensions,
                                 Ref<IErreur>& AResultat, bool ASupprimerMemeNom, bool AAvecUtilisateurs,
                                 bool AExclure);
    // The same without companion files, users or exclusions; never raises either.
    void EnregistrerUneCopieSous(const QString& AChemin, Ref<IErreur>& AResultat, bool ASupprimerMemeNom);
    // A copy object of the same class over the same base of tables, with the options {9}.
    std::unique_ptr<TNetBase> Cloner();
    void InitialiserDepuis(TNetBase* ASource);

    // --- network data ---
    // Takes ownership; an earlier datum of that name is replaced and freed.
    void AjouterNetDonnee(TCustomNetDonnee* ADonnee);
    // Adds, then registers it with the file object.
    void DeclarerNetDonnee(TCustomNetDonnee* ADonnee);
    TCustomNetDonnee* GetNetDonneeParNom(const QString& ANomDonnee);
    TNetXi* GetNetTableParNom(const QString& ANomTable);
    // Requires: 0 <= AIndice < NombreNetTables().
    TNetXi* GetNetTableParNum(int32_t AIndice) const {
        ORV_REQUIRE(0 <= AIndice && AIndice < NombreNetTables());
        return FNetTables[size_t(AIndice)];
    }
    int32_t NombreNetDonnees() const { return FNetDonnees.Nombre(); }
    int32_t NombreNetTables() const { return int32_t(FNetTables.size()); }
    void ViderNetDonnees();
    void ReinitialiserNetTables();
    // The network form of the record table of AClasseTable, made when the base's
    // version is at least AVersionMinimale; nil otherwise.
    virtual TNetXi* InstancierNetTable(const TInstanciateurNetXi& AInstanciateur, const TClasse* AClasseTable,
                                       const TypeVersion& AVersionMinimale, const QString& AInfo);
    // Push and pop the current article of every network table's record table.
    virtual void SauverCourants();
    virtual void RestaurerCourants();
    // Through NouveauNotifiantReseau.
    void CreerNotifiantReseau(int32_t ASeuil, int32_t ANbNotifications, uint32_t AAutorisationsSpeciales);
    TNetNotifiantReseau* NotifiantReseau() const { return FNotifiantReseau.get(); }
    // The notifier a base of the client/server layer sends its commands through; the
    // collecting stand-in here.
    virtual std::unique_ptr<TNetNotifiantReseau> NouveauNotifiantReseau(int32_t ASeuil,
                                                                        int32_t ANbNotifications,
                                                                        uint32_t AAutorisationsSpeciales);
    // One entry of the command journal read back from the file, in file order; the
    // client/server layer executes it. Ignored here.
    virtual void RejouerEntreeJournal(const QByteArray& AEntree) { (void)AEntree; }

    // --- versions and identity ---
    // What the base's network data read of it.
    TypeVersion GetVersionBase() override { return FVersionBase; }
    TypeVersion GetVersionOrigine() override { return FVersionOrigine; }
    void SetVersion(const TypeVersion& AVersion, bool AAussiOrigine);
    // The version the data was written in, when a format learns it only under way.
    void SetVersionOrigine(const TypeVersion& AVersion) { FVersionOrigine = AVersion; }
    void InstancierSelonVersion();
    QString GetIdentifiantBase() const;
    void SetIdentifiantBase(const QString& AIdentifiant) { FIdentifiant = AIdentifiant; }
    void RenouvelerIdentifiant();
    TypeOptionsNetBase GetOptions() override { return FOptions; }
    bool Option(int32_t AOption) const;
    // Raise ERangeError outside 0..23.
    void ActiverOption(int32_t AOption);
    void DesactiverOption(int32_t AOption);
    bool EstEnLectureDeFlux() override { return Option(onb_LectureDeFlux) && !Option(onb_FluxNonSignale); }
    uintptr_t GetNumero() override { return FNumero; }
    uint8_t GetIdentifiantFormat() const { return FIdentifiantFormat; }
    bool ConversionEnCours() const { return FConvertisseurs != nullptr; }
    TDictionnaireConvertisseurs* Convertisseurs() const { return FConvertisseurs.get(); }

    // --- file ---
    IFichierNetBaseComplet* Fichier() const { return FFichier.get(); }
    QString GetCheminFichier();
    bool FichierOuvert();
    void FermerFichier();
    bool SupprimerFichierBase();
    // False on any exception.
    bool VerifierFichierOuvert();
    // Raises EExceptionNet with the error the test's code stands for.
    void TesterFichier(const QString& AChemin, int32_t& ACode, uint8_t& AIdentifiantFormat,
                       TypeVersion& AVersion);
    // -3 without file object, -1 without open file, else the list of formats' code.
    int32_t TesterFichierOuvert(int32_t& ACode, TypeVersion& AVersion, uint32_t& AInfo);
    TypeModeOuvertureFichier GetModeOuverture() override { return FModeOuverture; }

    // --- life ---
    // Unloads: the file is not written.
    void ViderBase();

    // --- texts ---
    // The refusal text of a cause, unformatted.
    static QString TexteCauseAbandon(TypeCauseAbandonLecture ACause);
    QString GetNomAffichage() override;
    void SetNomAffichage(const QString& ANom) { FNomAffichage = ANom; }
    QString GetChemin() override { return FChemin; }

    // --- wiring set by the product ---
    void SetVerificateur(Possede<TVerificateurBase> AVerificateur);
    TVerificateurBase* Verificateur() const { return FVerificateur.get(); }
    IVerifiable* GetVerifiable() const { return FVerificateur.get(); }
    void SetProxiesLocaux(std::unique_ptr<TListeProxiesServicesInvocables> AProxies);
    void SetProxiesDistants(std::unique_ptr<TListeProxiesServicesInvocables> AProxies);
    TListeProxiesServicesInvocables* ProxiesEnService() const { return FProxiesEnService; }
    TListeProxiesServicesInvocables* ProxiesLocaux() const { return FProxiesLocaux.get(); }
    void ForcerProxiesLocaux();
    void RelacherProxiesLocaux();
    bool EstBaseModifiee() override { return FSession && FSession->EstModifiee(); }
    void SetGestionResultatOuverture(Ref<IGestionResultatVerrouillageFichier> A) {
        FGestionResultatOuverture = A;
    }
    IGestionResultatVerrouillageFichier* GestionResultatOuverture() const {
        return FGestionResultatOuverture.get();
    }
    void SetCompactage(Ref<ICompactageNetBase> A) { FCompactage = std::move(A); }
    void SetGestionSquelette(Ref<IGestionSqueletteNetBase> A) { FGestionSquelette = std::move(A); }
    // Nil when the base keeps no skeleton.
    const Ref<IGestionSqueletteNetBase>& GetGestionSquelette() const { return FGestionSquelette; }
    void SetTraducteurNoms(Ref<ITraducteurNomsNetBase> A) { FTraducteurNoms = std::move(A); }
    void AjouterControleurPostLecture(Ref<IControleurPostLecture> A) { FControleursPostLecture.push_back(A); }
    const std::vector<Ref<IControleurPostLecture>>& ControleursPostLecture() const {
        return FControleursPostLecture;
    }

    // --- IControleBase ---
    bool GetSuiviModifications() override { return FSuiviModifications; }
    void SetSuiviModifications(bool AValeur) override { FSuiviModifications = AValeur; }
    bool GetEcritureCommandes() override { return FEcritureCommandes; }
    // Switching it on refreshes the skeleton.
    void SetEcritureCommandes(bool AValeur) override;

    // --- INetBaseFichiersAnnexes ---
    void DeclencherEvenement(TypeEvenementNetBase AEvenement) override;

    // --- events and neighbours ---
    TMulticastEventsManager& GestionnaireEvenements() { return *FGestionnaireEvenements; }
    TMulticastEventsManager* GestionnaireEvenementsApplication() const {
        return FGestionnaireEvenementsApplication;
    }
    TBaseXi* BaseXi() const { return FBaseXi; }
    IPersonnalisationNetBase* Personnalisation() const { return FPersonnalisation.get(); }
    IListeNetFormatterClass* ListeFormats() const { return FListeFormats.get(); }
    ISessionDeTravail* Session() const { return FSession.get(); }
    TNetBase* Source() const { return FSource; }
    // The user-activity controller registered with the application; nil when none.
    static Ref<IControleurActiviteUtilisateur> GetControleurActiviteUtilisateur() {
        return ExtensionEnregistree<IControleurActiviteUtilisateur>();
    }

protected:
    IFichierNetBaseTaches* FichierNetBaseTaches() override;
    Ref<IFichierNetBase> FichierNetBase() override { return Ref<IFichierNetBase>(FFichier.get()); }
    void RelierProxies();
    // Fires the application's open/close notification with the base of tables.
    void NotifierOuvertureFermeture(TypeOperationOuverture AOperation);

private:
    TMulticastEventsManager* FGestionnaireEvenementsApplication;  // not owned; nil: no notification
    std::unique_ptr<TMulticastEventsManager> FGestionnaireEvenements;
    bool FEnTraitement = false;
    Possede<TVerificateurBase> FVerificateur;
    Ref<ISessionDeTravail> FSession;
    Ref<IFichierNetBaseComplet> FFichier;
    bool FSuiviModifications = false;
    bool FEcritureCommandes = false;
    Ref<IGestionResultatVerrouillageFichier> FGestionResultatOuverture;
    Ref<ICompactageNetBase> FCompactage;
    bool FEnCompactage = false;  // reading the file a compaction just rewrote
    Ref<IGestionSqueletteNetBase> FGestionSquelette;
    TypeOptionsNetBase FOptions;
    QString FIdentifiant;  // "{...}", 38 characters; empty until a file or a creation gives it
    Ref<ITraducteurNomsNetBase> FTraducteurNoms;
    std::unique_ptr<TDictionnaireConvertisseurs> FConvertisseurs;  // while a read converts an older version
    TNetBase* FSource = nullptr;                                   // not owned
    std::vector<Ref<IControleurPostLecture>> FControleursPostLecture;
    TBaseXi* FBaseXi = nullptr;                       // not owned
    Ref<IPersonnalisationNetBase> FPersonnalisation;  // nil for a copy object
    Ref<IListeNetFormatterClass> FListeFormats;
    uintptr_t FNumero;  // in the list of open bases; 0 is the main base
    TypeModeOuvertureFichier FModeOuverture = GOF_Aucun;
    std::unique_ptr<TListeProxiesServicesInvocables> FProxiesLocaux;
    std::unique_ptr<TListeProxiesServicesInvocables> FProxiesDistants;
    TListeProxiesServicesInvocables* FProxiesEnService = nullptr;  // not owned
    uint32_t FForcageProxiesLocaux = 0;  // while positive, the base of tables gets the local proxies
    TypeVersion FVersionBase;            // of the data in memory
    TypeVersion FVersionOrigine;         // of the file as read, before any conversion
    uint8_t FIdentifiantFormat = 0;
    QString FChemin;  // full path of the base file; empty when none
    QString FNomAffichage;
    TAssociationStringObject FNetDonnees{true, false};  // owns them
    std::vector<TNetXi*> FNetTables;                    // in registration order
    std::unique_ptr<TNetNotifiantReseau> FNotifiantReseau;

protected:
    // The copy object of a save under another name or of a copy.
    virtual std::unique_ptr<TNetBase> NouvelleInstance(uintptr_t ANumero,
                                                       TMulticastEventsManager* AGestionnaire,
                                                       Ref<IPersonnalisationNetBase> APersonnalisation,
                                                       TypeOptionsNetBase AOptions, TBaseXi* ABaseXi);

private:
    // ChangerChemin answering the file object's refusal (nil when taken).
    Ref<IErreur> PrendreChemin(const QString& AChemin, bool ASansFichier);
    void AppliquerPatchs(Ref<IErreur>& AResultat);
    void ExecuterTraitementApresLecture(Ref<IErreur>& AResultat);
    // Runs the post-read controls in order; the first error raises EExceptionControlePostLecture.
    void ControlerApresLecture();
    void PreparerProgressionLecture(IProgression* AProgression);
    QString TexteConversion();
    // Gives EExceptionAbandonLecture its gathered error and, unless silent, its texts.
    [[noreturn]] void RelancerAbandon(const EExceptionAbandonLecture& e, const Ref<IErreur>& AErreur);
    void OublierNetDonnee(TCustomNetDonnee* ADonnee);
};

}  // namespace orv
