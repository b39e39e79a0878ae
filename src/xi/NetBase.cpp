/*
 * Manages one network base: its options, version, path, file, set of data and tables, and the
 * service proxies it hands to its TBaseXi. Setting a version that differs in its first three
 * numbers empties the data and rebuilds the tables; a datum declared along the way goes into the
 * name map, into the table list if it is a table, and into the file object. The container class
 * writes those data as sized blocks, reads them back by name and replays the command journal that
 * follows them. The format list reads just the header, to judge whether a file is readable. Data
 * must be declared before a read, since an undeclared block is skipped and reported as an error.
 */
#include "xi/NetBase.h"

#include "foundation/application/JournauxEvenements.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/FabriqueGuid.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/InformationApplication.h"
#include "foundation/settings/RegistreParametres.h"
#include "xi/NetXi.h"

namespace orv {

namespace {}  // namespace

TMulticastEvent<TEvenementNetBase>& GetEvenementNetBase(TMulticastEventsManager& AGestionnaire) {
    return AGestionnaire.Event<TEvenementNetBase>();
}

// Open and close notices travel through the application's manager, whereas TEvenementNetBase
// events travel through the manager each base creates for itself. A listener has to subscribe on
// the matching one.
TMulticastEvent<TNotifOpenCloseBaseXi>& GetEvenementNotifOpenCloseBaseXi(
    TMulticastEventsManager& AGestionnaire) {
    return AGestionnaire.Event<TNotifOpenCloseBaseXi>();
}

// ---------------------------------------------------------------------------
// TNetBase

TNetBase::TNetBase(uintptr_t ANumero, TMulticastEventsManager* AGestionnaireEvenementsApplication,
                   Ref<IPersonnalisationNetBase> APersonnalisation, TypeOptionsNetBase AOptions,
                   TBaseXi* ABaseXi)
    : TObjetInterfacable(false),
      FGestionnaireEvenementsApplication(AGestionnaireEvenementsApplication),
      FGestionnaireEvenements(std::make_unique<TMulticastEventsManager>()),
      FOptions(AOptions),
      FNumero(ANumero) {
    if (!APersonnalisation) throw EArgumentException(QStringLiteral("TNetBase : personnalisation absente"));
    // A copy uses the personnalisation during construction but does not keep it, so the later
    // calls guarded by FPersonnalisation (unloading, InitialiserBase) do nothing for a copy.
    if (!(AOptions & (1u << onb_Copie))) FPersonnalisation = APersonnalisation;
    FListeFormats = APersonnalisation->GetListeFormats();
    FFichier = APersonnalisation->CreerFichier(this);
    if (FFichier) {
        FFichier->SetGestionnaireEvenements(FGestionnaireEvenementsApplication);
        FFichier->SetNomFichierComplet(QString());
    }
    FSession = APersonnalisation->CreerSessionDeTravail(FGestionnaireEvenements.get(), this, this);
    // Comes last because it runs RelierProxies, which reads the options and hands proxies to the
    // base.
    SetBaseXi(ABaseXi);
}

// The order matters: whatever points at an object is detached before that object is destroyed. The
// base loses its proxies before they are freed, the verifier leaves the singleton before its
// reset, and the data go while FFichier still exists, so that the file can hear of their deletion.
TNetBase::~TNetBase() {
    FSession = nullptr;
    FSource = nullptr;
    FControleursPostLecture.clear();
    FProxiesEnService = nullptr;
    // A copy never gave proxies to the base, so it must not take away the ones its source
    // installed.
    if (FBaseXi && !Option(onb_Copie)) TSetupBaseXi::SetProxiesServices(*FBaseXi, nullptr);
    FProxiesLocaux.reset();
    FProxiesDistants.reset();
    FConvertisseurs.reset();
    if (FVerificateur) TSingletonVerifiables::Enlever(static_cast<IVerifiable*>(FVerificateur.get()));
    ViderNetDonnees();
    FVerificateur.reset();
    FNotifiantReseau.reset();
    FBaseXi = nullptr;
    // Handlers may still look at the base: the event goes out before the manager ends.
    try {
        // An exception leaving a destructor would end the program, so whatever a handler throws
        // stops here.
        DeclencherEvenement(evt_DestructionBase);
    } catch (...) {
    }
    if (FFichier) FFichier->Fermer();
    FFichier = nullptr;
}

void TNetBase::SetBaseXi(TBaseXi* ABaseXi) {
    FBaseXi = ABaseXi;
    RelierProxies();
}

// Goes through the base's own manager, so it reaches the listeners of this base and not those of
// the application.
void TNetBase::DeclencherEvenement(TypeEvenementNetBase AEvenement) {
    GetEvenementNetBase(*FGestionnaireEvenements).Diffuser(this, AEvenement);
}

void TNetBase::NotifierOuvertureFermeture(TypeOperationOuverture AOperation) {
    if (FGestionnaireEvenementsApplication)
        GetEvenementNotifOpenCloseBaseXi(*FGestionnaireEvenementsApplication).Diffuser(FBaseXi, AOperation);
}

// --- options ---

bool TNetBase::Option(int32_t AOption) const {
    // Each option is one bit of FOptions: option 3 is tested with the mask 1 << 3 = 8. A number
    // out of range reads as off here, while ActiverOption and DesactiverOption throw for it.
    return AOption >= 0 && AOption < NombreOptionsNetBase && (FOptions & (1u << AOption));
}

void TNetBase::ActiverOption(int32_t AOption) {
    if (AOption < 0 || AOption >= NombreOptionsNetBase)
        throw ERangeError(NetBase_RS_OptionInvalide, {AOption});
    if (Option(AOption)) return;
    // The tables are told before the bit is set, so Option(AOption) still answers false inside
    // OptionActivee.
    for (TNetXi* t : FNetTables) t->OptionActivee(AOption);
    FOptions |= 1u << AOption;
    // Partial sending also concerns the file, but just for file objects that implement
    // INetEnvoiPartiel; the others are passed over.
    if (AOption == onb_EnvoiPartiel)
        if (auto* envoi = dynamic_cast<INetEnvoiPartiel*>(FFichier.get())) envoi->DebuterEnvoiPartiel();
}

void TNetBase::DesactiverOption(int32_t AOption) {
    if (AOption < 0 || AOption >= NombreOptionsNetBase)
        throw ERangeError(NetBase_RS_OptionInvalide, {AOption});
    if (!Option(AOption)) return;
    // The bit is cleared first, then the file and lastly the tables are told, the reverse of
    // ActiverOption. Inside OptionDesactivee the option therefore already reads as off.
    FOptions &= ~(1u << AOption);
    if (AOption == onb_EnvoiPartiel)
        if (auto* envoi = dynamic_cast<INetEnvoiPartiel*>(FFichier.get())) envoi->TerminerEnvoiPartiel();
    for (TNetXi* t : FNetTables) t->OptionDesactivee(AOption);
}

// --- versions and identity ---

TypeVersion TNetBase::GetVersionEcriture() {
    if (Ref<IInformationApplication> info = InformationApplication()) return info->GetVersion();
    return {};
}

void TNetBase::SetVersion(const TypeVersion& AVersion, bool AAussiOrigine) {
    // Equal on three numbers, both empty included: nothing to rebuild.
    if (TypeVersion(AVersion, 3) == TypeVersion(FVersionBase, 3)) {
        FVersionBase = AVersion;
        if (AAussiOrigine) FVersionOrigine = AVersion;
        return;
    }
    // A new identity is drawn when the base moves up in its first two numbers. From 5.1.4 to
    // 5.2.0, 5.1.4 < 5.2 holds and the identifier changes; from 5.1.4 to 5.1.9, 5.1.4 < 5.1 does
    // not hold and it stays. The test needs the old FVersionBase, hence its place before the
    // assignment.
    if (!FVersionBase.Numeros.isEmpty() && FVersionBase < TypeVersion(AVersion, 2)) RenouvelerIdentifiant();
    FVersionBase = AVersion;
    // Must be set before InstancierSelonVersion, because InstancierNetTable passes the origin
    // version to each table factory. The converter dictionary created below has to exist by then
    // for the same reason.
    if (AAussiOrigine) FVersionOrigine = AVersion;
    if (!FVersionBase.Numeros.isEmpty() && FVersionBase != GetVersionEcriture() && !FConvertisseurs)
        FConvertisseurs = std::make_unique<TDictionnaireConvertisseurs>();
    InstancierSelonVersion();
}

// An empty version means a base with no data: everything is emptied, the origin version is reset
// and no table is created.
void TNetBase::InstancierSelonVersion() {
    ViderNetDonnees();
    if (FVersionBase.Numeros.isEmpty()) {
        FVersionOrigine = TypeVersion();
        return;
    }
    InstancierNetTables();
    // Compares three numbers with the version the application writes: a base in 7.2.1 under an
    // application in 7.3.0 turns conversion on, while a difference in the fourth number does not.
    // This comes after the tables are created, so that a change of the option reaches the new
    // ones.
    if (TypeVersion(FVersionBase, 3) < TypeVersion(GetVersionEcriture(), 3))
        ActiverOption(onb_Conversion);
    else
        DesactiverOption(onb_Conversion);
}

// The option hides the identifier without erasing it: once the option is off, the stored value is
// returned again. The container writes what this method returns, so a base saved with the option
// on gets an empty identifier in its file.
QString TNetBase::GetIdentifiantBase() const {
    return Option(onb_SansIdentifiant) ? QString() : FIdentifiant;
}

void TNetBase::RenouvelerIdentifiant() {
    FIdentifiant = TKXFactoryGUID::CreateGUID();
}

// --- path and file ---

bool TNetBase::ChangerChemin(const QString& AChemin, bool ASansFichier) {
    // Returns true when the path was accepted; PrendreChemin gives the reason for a refusal
    // instead, with null meaning success.
    return !PrendreChemin(AChemin, ASansFichier);
}

// Changes the path of the base and, unless ASansFichier is set, that of its file object. A refusal
// leaves FChemin untouched and sends no event.
Ref<IErreur> TNetBase::PrendreChemin(const QString& AChemin, bool ASansFichier) {
    const QString ancien = FChemin;
    // An empty path means "no path" and must stay empty, so it is kept away from ExpandName.
    const QString chemin = AChemin.isEmpty() ? QString() : TFile::ExpandName(AChemin);
    Ref<IErreur> refus;
    if (ASansFichier || !FFichier) {
        FChemin = chemin;
    } else {
        const QString ancienNom = FFichier->GetNomFichier();
        refus = FFichier->SetNomFichierComplet(chemin);
        if (refus) {
            // The file may have changed its state before refusing, so both its full path and its
            // name are put back.
            FFichier->SetNomFichierComplet(ancien);
            FFichier->SetNomFichier(ancienNom);
        } else {
            // Read back from the file object rather than copied from the argument, so that FChemin
            // matches the path the file really holds.
            FChemin = FFichier->GetNomFichierComplet();
        }
    }
    if (!refus && FChemin != ancien) DeclencherEvenement(evt_NomBaseChange);
    return refus;
}

// Asks the file object, which can differ from FChemin: after a change made with ASansFichier, such
// as the one in Decharger, the file keeps its former path.
QString TNetBase::GetCheminFichier() {
    return FFichier ? FFichier->GetNomFichierComplet() : QString();
}

bool TNetBase::FichierOuvert() {
    return FFichier && FFichier->FichierOuvertValide();
}

void TNetBase::FermerFichier() {
    if (FFichier) FFichier->Fermer();
    FModeOuverture = GOF_Aucun;
}

bool TNetBase::SupprimerFichierBase() {
    // With no file object there is nothing to delete, which counts as success.
    if (!FFichier) return true;
    FermerFichier();
    return FFichier->Supprimer();
}

// Reopens the file if needed, in the mode kept by OuvrirFichierBase, and turns every exception
// into false so that callers can use it as a plain test.
bool TNetBase::VerifierFichierOuvert() {
    try {
        if (!FFichier) return false;
        FFichier->VerifierEtRouvrir(FModeOuverture);
        return true;
    } catch (...) {
        return false;
    }
}

TModeOuvertureFichierDynArray TNetBase::ModesOuvertureFichier() {
    return TModeOuvertureFichierDynArray{GOF_LectureEcriture};
}

// Tries the modes in order and stops at the first that succeeds. With {A, B}, a failure of A is
// reported with B as the next mode, and a failure of B with GOF_Aucun. When all fail, the method
// itself throws nothing: the result handler is the one told, and the file is left closed.
void TNetBase::OuvrirFichierBase(const TModeOuvertureFichierDynArray& AModes,
                                 IGestionResultatVerrouillageFichier* AGestionResultat) {
    // Without a handler from the caller, the one set on the base is used; it may be null too,
    // hence the tests before each call.
    if (!AGestionResultat) AGestionResultat = FGestionResultatOuverture.get();
    if (!FFichier) return;
    // Decides whether a missing file may be created; with none of the creation or writing options
    // set, the file is not created. An existing file is opened without the creation flag in every
    // case.
    const bool creerToujours = Option(onb_Creation) || Option(onb_CreationEnregistrerSous);
    for (qsizetype i = 0; i < AModes.size(); ++i) {
        const TypeModeOuvertureFichier mode = AModes[i];
        FFichier->Fermer();
        bool succes = false;
        try {
            // Ouvrir returns an error object, null on success, which is why its result is negated.
            if (FFichier->FichierExiste())
                succes = !FFichier->Ouvrir(mode, false);
            else if (creerToujours || Option(onb_Ecriture))
                succes = !FFichier->Ouvrir(mode, true);
            else
                succes = true;  // the read that follows reports the missing file
        } catch (const std::exception&) {
            succes = false;
        }
        if (!succes) {
            FFichier->Fermer();
            if (AGestionResultat)
                AGestionResultat->EchecOuverture(this, mode, FFichier.get(),
                                                 i + 1 < AModes.size() ? AModes[i + 1] : GOF_Aucun);
            continue;
        }
        FModeOuverture = mode;
        if (AGestionResultat) AGestionResultat->SuccesOuverture(this, mode);
        return;
    }
}

// Returns true when it has settled the matter itself, with the refusal in AResultat. Code 1 alone
// is not enough: the version must also be later than the application's on three numbers, otherwise
// TesterFichier reports the file as invalid.
bool TNetBase::VerifierVersionLisible(IListeNetFormatterClass*, int32_t ACode, Ref<IErreur>& AResultat,
                                      uint8_t, const TypeVersion& AVersion, uint32_t) {
    if (ACode == 1 && TypeVersion(AVersion, 3) > TypeVersion(GetVersionEcriture(), 3)) {
        AResultat = NouvelleErreur(LoadResString(NetBase_RS_LectureUlterieure));
        return true;
    }
    return false;
}

// Returns normally when the file can be read and throws EExceptionNet with a message otherwise.
// Codes: -3 missing, -2 cannot be opened, -1 not recognised, 1 too recent for the format list.
void TNetBase::TesterFichier(const QString& AChemin, int32_t& ACode, uint8_t& AIdentifiantFormat,
                             TypeVersion& AVersion) {
    uint32_t info = 0;
    // Starts from "not recognised", so that a base without a format list refuses the file.
    ACode = -1;
    if (FListeFormats) FListeFormats->TesterFichier(AChemin, ACode, info, AIdentifiantFormat, AVersion);
    Ref<IErreur> erreur;
    if (!VerifierVersionLisible(FListeFormats.get(), ACode, erreur, AIdentifiantFormat, AVersion, info)) {
        switch (ACode) {
            case -3:
                erreur = NouvelleErreur(LoadResString(NetBase_RS_FichierInexistant));
                break;
            case -2:
                erreur = NouvelleErreur(LoadResString(NetBase_RS_FichierUtilise));
                break;
            case -1:
            case 1:
                erreur = NouvelleErreur(LoadResString(NetBase_RS_FichierInvalide));
                break;
            default:
                break;
        }
    }
    if (erreur) throw EExceptionNet(Ref<IResultat>(erreur));
}

// Tests the file already open and, unlike TesterFichier, hands back the code without turning it
// into an exception.
int32_t TNetBase::TesterFichierOuvert(int32_t& ACode, TypeVersion& AVersion, uint32_t& AInfo) {
    AInfo = 0;
    if (!FFichier)
        ACode = -3;
    else if (!FFichier->GetFichierReseau())
        ACode = -1;
    else {
        uint8_t format = 0;
        ACode = -1;
        if (FListeFormats)
            FListeFormats->TesterFichierOuvert(FFichier->GetFichierReseau(), ACode, AInfo, format, AVersion);
    }
    return ACode;
}

// --- processing steps ---

bool TNetBase::CommencerTraitement() {
    if (FEnTraitement) return false;
    FEnTraitement = true;
    if (FNotifiantReseau) FNotifiantReseau->DebuterCollecte();
    return true;
}

void TNetBase::TerminerTraitement() {
    // The flag and the collection are released before the flush, so a failed write does not leave
    // the base marked as busy.
    FEnTraitement = false;
    if (FNotifiantReseau) FNotifiantReseau->TerminerCollecte();
    if (!FFichier || !FFichier->EcrituresEnAttente()) return;
    try {
        FFichier->Flush();
    } catch (const EExceptionEcritureFichierPhysique& e) {
        Ref<IJournauxEvenements> journaux;
        // The event log is optional; without it the failure is still carried by the exception
        // thrown below.
        if (JournauxEvenementsDisponibles(journaux))
            journaux->AjouterEvenement(
                LoadResString(IdBase), LoadResString(PrioriteErreur),
                LoadResString(NetBase_RS_ErreurEcritureFermeture),
                LoadResString(NetBase_RS_FlushEnErreur) + QStringLiteral(" : ") + e.Message(), 1);
        // After a failed flush the memory may hold changes the disk lacks, so the base is unloaded
        // before the exception asks for the server to stop.
        ViderBase();
        throw EExceptionArretServeurNecessaire(
            Ref<IResultat>(NouvelleErreur(LoadResString(NetBase_RS_ErreurEcritureFlush))));
    }
}

// --- network data ---

void TNetBase::AjouterNetDonnee(TCustomNetDonnee* ADonnee) {
    if (!ADonnee) return;
    auto* ancienne = static_cast<TCustomNetDonnee*>(FNetDonnees.GetValeur(ADonnee->Nom()));
    if (ancienne == ADonnee) return;
    // The map does not free a value it replaces: the former datum of that name goes here,
    // and with it its place among the tables.
    if (ancienne) {
        // Has to happen while the former datum is alive, since OublierNetDonnee uses dynamic_cast
        // on it.
        OublierNetDonnee(ancienne);
        // The map receives the new datum before the old one is freed, so a lookup made during the
        // release cannot find a dying object.
        FNetDonnees.SetValeur(ADonnee->Nom(), ADonnee);
        TObjetInterfacable* a = ancienne;
        TObjetInterfacable::Liberer(a);
    } else {
        FNetDonnees.SetValeur(ADonnee->Nom(), ADonnee);
    }
    if (auto* table = dynamic_cast<TNetXi*>(ADonnee)) FNetTables.push_back(table);
}

void TNetBase::OublierNetDonnee(TCustomNetDonnee* ADonnee) {
    if (auto* table = dynamic_cast<TNetXi*>(ADonnee)) std::erase(FNetTables, table);
}

// Also gives the datum to the file object, without which it would be neither written nor
// recognised on reading. AjouterNetDonnee alone keeps it in memory.
void TNetBase::DeclarerNetDonnee(TCustomNetDonnee* ADonnee) {
    AjouterNetDonnee(ADonnee);
    if (FFichier && ADonnee) FFichier->DeclarerNetDonnee(ADonnee);
}

// When a translator is set, the requested name is first translated according to the origin
// version. Returns null if no datum has the resulting name.
TCustomNetDonnee* TNetBase::GetNetDonneeParNom(const QString& ANomDonnee) {
    const QString nom = FTraducteurNoms ? FTraducteurNoms->Traduire(ANomDonnee, FVersionOrigine) : ANomDonnee;
    return static_cast<TCustomNetDonnee*>(FNetDonnees.GetValeur(nom));
}

TNetXi* TNetBase::GetNetTableParNom(const QString& ANomTable) {
    const QString nom = FTraducteurNoms ? FTraducteurNoms->Traduire(ANomTable, FVersionOrigine) : ANomTable;
    for (TNetXi* t : FNetTables)
        if (t->Nom() == nom) return t;
    return nullptr;
}

void TNetBase::ViderNetDonnees() {
    // FNetTables holds plain pointers to data kept in the map, so it is emptied first and never
    // refers to data the map has let go.
    FNetTables.clear();
    FNetDonnees.Vider();
}

void TNetBase::ReinitialiserNetTables() {
    for (TNetXi* t : FNetTables) t->Reinitialiser();
}

// Creates and declares the network table of one class, or returns null. With a minimum version of
// 4.2, a base in 4.1 gets no network table while a base in 4.2 does. In the first case the memory
// table, if there is one, receives a placeholder persistence instead.
TNetXi* TNetBase::InstancierNetTable(const TInstanciateurNetXi& AInstanciateur, const TClasse* AClasseTable,
                                     const TypeVersion& AVersionMinimale, const QString& AInfo) {
    TXiClientServeur_* table = FBaseXi ? FBaseXi->GetTableFromType(AClasseTable) : nullptr;
    if (AInstanciateur && !(FVersionBase < AVersionMinimale)) {
        TNetXi* net =
            AInstanciateur(this, FVersionBase, FVersionOrigine, FSession.get(), AInfo, table, FBaseXi);
        // A factory may decline by returning null; nothing is declared then, and the persistence
        // of the table is left alone.
        if (!net) return nullptr;
        // Null when SetVersion had no need for converters. Set before the table is declared, so
        // that the file never sees it without them.
        net->SetConvertisseurs(FConvertisseurs.get());
        DeclarerNetDonnee(net);
        return net;
    }
    // A copy object shares its source's tables: their persistence stays the source's.
    if (table && !Option(onb_Copie))
        table->SetPersistance(Ref<IPersistanceXi>(Creer<TPersistanceBidonPourIdentsAuto>(table)));
    return nullptr;
}

// To be paired with RestaurerCourants, with no rebuilding of the tables in between, since both
// walk FNetTables. Tables without a current-record manager are passed over.
void TNetBase::SauverCourants() {
    for (TNetXi* t : FNetTables)
        if (TGestionCourant_* g = GetGestionCourant(t->Table())) g->Sauver();
}

void TNetBase::RestaurerCourants() {
    for (TNetXi* t : FNetTables)
        if (TGestionCourant_* g = GetGestionCourant(t->Table())) g->Restaurer();
}

// Destroys the previous notifier. Call it outside CommencerTraitement and TerminerTraitement: a
// notifier replaced in between would receive TerminerCollecte without having received
// DebuterCollecte.
void TNetBase::CreerNotifiantReseau(int32_t ASeuil, int32_t ANbNotifications,
                                    uint32_t AAutorisationsSpeciales) {
    FNotifiantReseau = NouveauNotifiantReseau(ASeuil, ANbNotifications, AAutorisationsSpeciales);
}

std::unique_ptr<TNetNotifiantReseau> TNetBase::NouveauNotifiantReseau(int32_t ASeuil, int32_t ANbNotifications,
                                                                      uint32_t AAutorisationsSpeciales) {
    return std::make_unique<TNetNotifiantReseau>(ASeuil, ANbNotifications, AAutorisationsSpeciales);
}

// --- unloading ---

void TNetBase::ViderBase() {
    if (FBaseXi) NotifierOuvertureFermeture(cNotifAvantFermeture);
    Decharger();
    if (FBaseXi) FBaseXi->ViderTables();
    if (FGestionnaireEvenementsApplication) NotifierOuvertureFermeture(cNotifApresFermeture);
}

// Detaches the base from its content without closing the file. The personnalisation goes first,
// while the path and the loaded option are still in place; the option is cleared before the event,
// so that a listener reading it sees the base as unloaded.
void TNetBase::Decharger() {
    if (FPersonnalisation) {
        FPersonnalisation->AvantDechargement(this);
        FPersonnalisation->DepublierBase(this);
    }
    DesactiverOption(onb_Chargee);
    DeclencherEvenement(evt_ChargementBaseChange);
    // The second argument keeps the file object out of it: the base loses its path, but the file
    // keeps its own and is not closed. If there was a path, evt_NomBaseChange goes out.
    ChangerChemin(QString(), true);
    // The proxies stay in place; what they hold of the unloaded base goes.
    if (FProxiesLocaux) FProxiesLocaux->Vider();
    if (FProxiesDistants) FProxiesDistants->Vider();
}

// User parameters must be saved before ViderBase, because their file paths are built from FChemin,
// which unloading empties. A failure to save is swallowed so that the closing still takes place.
void TNetBase::Fermer(bool ASauverParametresUtilisateur, uint8_t AGenreUtilisateur,
                      IProgression* AProgression, uint32_t ANumeroUtilisateur) {
    if (ASauverParametresUtilisateur && AvecParametresUtilisateur(false)) {
        try {
            TFichiersAnnexesNetBase::SauverParametresUtilisateur(*this, AGenreUtilisateur, ANumeroUtilisateur,
                                                                 AProgression);
        } catch (const std::exception&) {
        }
    }
    ViderBase();
}

void TNetBase::InitialiserApresChargement() {
    if (FBaseXi) {
        FBaseXi->ViderTables();
        FBaseXi->InitialiserParametres();
    }
    // Skipped while the base is being read from a stream, and for copies, which keep no
    // personnalisation.
    if (FPersonnalisation && !EstEnLectureDeFlux()) FPersonnalisation->InitialiserBase(this);
}

bool TNetBase::SupprimerFichiersTemporaires() {
    return TFichiersAnnexesNetBase::SupprimerFichiersTemporaires(*this);
}

QString TNetBase::CheminFichierUtilisateur(uint8_t AGenreUtilisateur, uint32_t ANumeroUtilisateur) {
    return TFichiersAnnexesNetBase::CheminFichierUtilisateur(FChemin, AGenreUtilisateur, ANumeroUtilisateur);
}

QString TNetBase::CheminFichierImpressionUtilisateur(uint8_t AGenreUtilisateur, uint32_t ANumeroUtilisateur) {
    return TFichiersAnnexesNetBase::CheminFichierImpressionUtilisateur(FChemin, AGenreUtilisateur,
                                                                       ANumeroUtilisateur);
}

// --- hooks with a base behaviour ---

void TNetBase::CopierProprietesDe(TNetBase* ASource) {
    if (!ASource) return;
    FIdentifiantFormat = ASource->FIdentifiantFormat;
    if (FFichier && ASource->FFichier && FFichier->GetNomFichier() != ASource->FFichier->GetNomFichier())
        FFichier->SetNomFichier(ASource->FFichier->GetNomFichier());
}

// Base answer: no name is supplied, and both outputs are reset so the caller does not read stale
// values.
bool TNetBase::DemanderNomEnregistrement(const QString&, QString& ANomFichier, bool& ASupprimerResiduels) {
    ANomFichier.clear();
    ASupprimerResiduels = false;
    return false;
}

void TNetBase::MemoriserDansRegistre() {
    // A base without a path has nothing to be found by later, so it is not recorded.
    if (!FChemin.isEmpty()) MemoriserBase(FChemin);
}

bool TNetBase::TextesAbandonLecture(TypeCauseAbandonLecture, const TypeVersion&, QString& ATexte,
                                    QString& ATexteDetail) {
    ATexte.clear();
    ATexteDetail.clear();
    return false;
}

QString TNetBase::TexteCauseAbandon(TypeCauseAbandonLecture ACause) {
    switch (ACause) {
        case TypeCauseAbandonLecture::VersionUlterieure:
            return LoadResString(NetBase_RS_VersionUlterieure);
        case TypeCauseAbandonLecture::CommandeSurConversion:
            return LoadResString(NetBase_RS_CommandeSurConversion);
        default:
            return LoadResString(ExceptionsNet_RS_LectureImpossibleRaisonInconnue);
    }
}

QString TNetBase::GetNomAffichage() {
    return FNomAffichage.isEmpty() ? TPath::NomFichier(FChemin) : FNomAffichage;
}

// --- wiring ---

void TNetBase::SetVerificateur(Possede<TVerificateurBase> AVerificateur) {
    // The singleton holds a plain pointer to the verifier, so the former one is withdrawn before
    // the assignment below destroys it. Passing null just removes it.
    if (FVerificateur) TSingletonVerifiables::Enlever(static_cast<IVerifiable*>(FVerificateur.get()));
    FVerificateur = std::move(AVerificateur);
    if (FVerificateur) TSingletonVerifiables::Ajouter(static_cast<IVerifiable*>(FVerificateur.get()));
}

void TNetBase::SetProxiesLocaux(std::unique_ptr<TListeProxiesServicesInvocables> AProxies) {
    if (AProxies.get() != FProxiesLocaux.get())
        FProxiesLocaux = std::move(AProxies);
    else
        (void)AProxies.release();  // the same object: still ours once
    // Must follow at once: the assignment may have freed the list that FProxiesEnService and the
    // base still point to.
    RelierProxies();
}

void TNetBase::SetProxiesDistants(std::unique_ptr<TListeProxiesServicesInvocables> AProxies) {
    if (AProxies.get() != FProxiesDistants.get())
        FProxiesDistants = std::move(AProxies);
    else
        (void)AProxies.release();
    RelierProxies();
}

// Calls are counted and may be nested: after two calls here and one to RelacherProxiesLocaux the
// count is 1, and the base stays on the local proxies.
void TNetBase::ForcerProxiesLocaux() {
    ++FForcageProxiesLocaux;
    RelierProxies();
}

void TNetBase::RelacherProxiesLocaux() {
    // The floor at zero keeps a surplus release from cancelling a later ForcerProxiesLocaux.
    if (FForcageProxiesLocaux > 0) --FForcageProxiesLocaux;
    RelierProxies();
}

// Remote proxies take precedence over local ones. Forcing changes what the base receives but not
// FProxiesEnService, and with no local list a forced base receives null. It must be called after
// every change to the lists, the counter or the base.
void TNetBase::RelierProxies() {
    FProxiesEnService = FProxiesDistants ? FProxiesDistants.get() : FProxiesLocaux.get();
    if (Option(onb_Copie) || !FBaseXi) return;
    TSetupBaseXi::SetProxiesServices(*FBaseXi,
                                     FForcageProxiesLocaux > 0 ? FProxiesLocaux.get() : FProxiesEnService);
}

void TNetBase::SetEcritureCommandes(bool AValeur) {
    const bool change = AValeur != FEcritureCommandes;
    FEcritureCommandes = AValeur;
    // Refreshed just on the change from false to true, and after the new value is stored, so the
    // skeleton code can already read it from this base.
    if (change && AValeur && FGestionSquelette) FGestionSquelette->RafraichirSquelette(this);
}

// Null when there is no file, or when the file object does not implement this interface.
IFichierNetBaseTaches* TNetBase::FichierNetBaseTaches() {
    return dynamic_cast<IFichierNetBaseTaches*>(FFichier.get());
}

// ---------------------------------------------------------------------------
// The stand-in container: marker, version (count then numbers), identity, data count,
// then for each datum its name, the 64-bit size of its block and the block.

const QString& TFichierNetBaseConteneur::Marqueur() {
    static const QString m = QStringLiteral("ORVNETBASE");
    return m;
}

// FSimple is never left null: it is created here, and SetNomFichierComplet and
// PrendreFichierOuvert replace it with a new object. The other methods rely on this and use it
// without a test.
TFichierNetBaseConteneur::TFichierNetBaseConteneur()
    : TObjetInterfacable(true), FSimple(CreerPossede<TFichierNetBaseSimple>(QString())) {}

TFichierNetBaseConteneur::~TFichierNetBaseConteneur() {
    // Data can outlive the file object, so its subscriptions are withdrawn; otherwise their
    // deletion would call Oublier on a destroyed object.
    for (TCustomNetDonnee* d : FDonnees) d->OnDelete().Remove({this, &TFichierNetBaseConteneur::Oublier});
}

// Keeps a plain pointer without owning the datum; the OnDelete subscription removes it in time.
// The order of declaration is the order of the blocks in the file. A repeated declaration is
// ignored, which also avoids a second subscription.
void TFichierNetBaseConteneur::DeclarerNetDonnee(TCustomNetDonnee* ADonnee) {
    if (!ADonnee || std::find(FDonnees.begin(), FDonnees.end(), ADonnee) != FDonnees.end()) return;
    FDonnees.push_back(ADonnee);
    ADonnee->OnDelete().Add({this, &TFichierNetBaseConteneur::Oublier});
    // A datum declared after partial sending was switched on has to catch up with the mode of the
    // others.
    if (FEnvoiPartiel) ADonnee->SetEnvoiPartiel(true);
}

void TFichierNetBaseConteneur::SetEnvoiPartiel(bool AValeur) {
    FEnvoiPartiel = AValeur;
    for (TCustomNetDonnee* d : FDonnees) d->SetEnvoiPartiel(AValeur);
}

void TFichierNetBaseConteneur::Oublier(TCustomNetDonnee* ADonnee) {
    std::erase(FDonnees, ADonnee);
}

// Writes the header and the data but no journal entry: the data already carry the current state.
// The stream must allow moving back, since each size is known only after its block is written.
void TFichierNetBaseConteneur::Ecrire(IFormatter* AFormatter, TNetBase* ABase) {
    const TypeVersion version = ABase->GetVersionBase();
    AFormatter->WriteString(Marqueur());
    AFormatter->WriteInteger(int32_t(version.Numeros.size()));
    for (char n : version.Numeros) AFormatter->WriteByte(uint8_t(n));
    AFormatter->WriteString(ABase->GetIdentifiantBase());
    AFormatter->WriteInteger(int32_t(FDonnees.size()));
    TStream* flux = AFormatter->GetStream();
    for (TCustomNetDonnee* d : FDonnees) {
        AFormatter->WriteString(d->Nom());
        const int64_t positionTaille = flux->Position();
        // Reserves eight bytes for the size, then fills them in. With the size field at position
        // 100 and a block of 40 bytes, the block ends at 148; 148 - 100 - 8 = 40 is written at
        // 100, and the stream returns to 148 for the next datum.
        int64_t taille = 0;
        flux->Write(&taille, sizeof taille);
        d->Serialiser(AFormatter, TFSComplet::Format());
        const int64_t fin = flux->Position();
        taille = fin - positionTaille - int64_t(sizeof taille);
        flux->SetPosition(positionTaille);
        flux->Write(&taille, sizeof taille);
        flux->SetPosition(fin);
    }
}

// Damage to the structure throws, since nothing after it can be located. An error inside one datum
// or one journal entry is added to the returned error and reading goes on; null means that
// everything was read.
Ref<IErreur> TFichierNetBaseConteneur::LireBase(TNetBase* ABase, TypeListeString& AClassesTables) {
    TFichierReseau* fichier = GetFichierReseau();
    if (!fichier)
        throw EExceptionLectureFichier(
            Ref<IResultat>(NouvelleErreur(LoadResString(NetBase_RS_FichierInexistant))));
    IFormatter* fmt = fichier->Formatter();
    TStream* flux = fmt->GetStream();
    flux->SetPosition(0);
    const auto invalide = [] {
        throw EExceptionFormatFichierInconnu(
            Ref<IResultat>(NouvelleErreur(LoadResString(NetBase_RS_FichierInvalide))));
    };
    QString marqueur, identifiant;
    int32_t n = 0;
    if (fmt->ReadString(marqueur) < 0 || marqueur != Marqueur()) invalide();
    // n serves twice: first as the count of version numbers, then as the count of data.
    if (fmt->ReadInteger(n) < 0 || n < 0 || n > 255) invalide();
    for (int32_t i = 0; i < n; ++i) {
        uint8_t o = 0;
        // The version bytes are read just to move past them; the version of ABase is not set here.
        if (fmt->ReadByte(o) < 0) invalide();
    }
    if (fmt->ReadString(identifiant) < 0 || fmt->ReadInteger(n) < 0 || n < 0) invalide();
    ABase->SetIdentifiantBase(identifiant);

    Ref<IErreur> erreur;
    const QString titre = LoadResString(NetBase_RS_ErreurLectureDonnees);
    for (int32_t i = 0; i < n; ++i) {
        QString nom;
        int64_t taille = 0;
        // The size is checked against what is left in the stream before it is used, so that fin
        // cannot lie beyond the end of the file.
        if (fmt->ReadString(nom) < 0 || flux->Read(&taille, sizeof taille) != int64_t(sizeof taille) ||
            taille < 0 || taille > flux->Reste())
            throw EExceptionLectureFichier(
                Ref<IResultat>(NouvelleErreur(LoadResString(NetBase_RS_FichierInvalide))));
        const int64_t fin = flux->Position() + taille;
        TCustomNetDonnee* donnee = nullptr;
        for (TCustomNetDonnee* d : FDonnees)
            if (d->Nom() == nom) donnee = d;
        if (!donnee) {
            AjouterResultatAErreur(
                NouvelleErreur(Format(LoadResString(NetBase_RS_DonneeNonDeclaree), {nom})).get(), erreur,
                titre);
        } else {
            try {
                donnee->Deserialiser(fmt, TFSComplet::Format());
                // Reached only if Deserialiser did not throw, so AClassesTables lists the tables
                // that were actually read.
                if (auto* table = dynamic_cast<TNetXi*>(donnee))
                    AClassesTables.Append(table->NomClasseTable());
            } catch (const EExceptionLectureCommandesSurConversion&) {
                throw;  // the file must be converted before it can be read
            } catch (const EExceptionNet& e) {
                AjouterResultatAErreur(e.GetResultat().get(), erreur, titre);
            }
            // A datum that consumes more or less than its block is reported. After a failed
            // Deserialiser this can add a second error for the same datum.
            if (flux->Position() != fin)
                AjouterResultatAErreur(
                    NouvelleErreur(Format(LoadResString(NetBase_RS_TailleDonnee), {nom})).get(), erreur,
                    titre);
        }
        // Realigns on the next block whatever the datum consumed, which is what allows reading to
        // go on after an error or an unknown name.
        flux->SetPosition(fin);
    }
    // The command journal follows the data, in commit order.
    while (flux->Reste() > 0) {
        QString section;
        int64_t taille = 0;
        if (fmt->ReadString(section) < 0 || section != SectionJournal() ||
            flux->Read(&taille, sizeof taille) != int64_t(sizeof taille) || taille < 0 || taille > flux->Reste())
            throw EExceptionLectureFichier(
                Ref<IResultat>(NouvelleErreur(LoadResString(NetBase_RS_FichierInvalide))));
        QByteArray entree(qsizetype(taille), Qt::Uninitialized);
        if (flux->Read(entree.data(), taille) != taille)
            throw EExceptionLectureFichier(
                Ref<IResultat>(NouvelleErreur(LoadResString(NetBase_RS_FichierInvalide))));
        try {
            ABase->RejouerEntreeJournal(entree);
        } catch (const EExceptionLectureCommandesSurConversion&) {
            throw;
        } catch (const EExceptionNet& e) {
            // The remaining entries are still replayed after one fails; the caller learns of it
            // through the returned error.
            AjouterResultatAErreur(e.GetResultat().get(), erreur, titre);
        }
    }
    return erreur;
}

const QString& TFichierNetBaseConteneur::SectionJournal() {
    static const QString s = QStringLiteral("CMD");
    return s;
}

// Appends the entries to the open file as a whole: either all of them are written, or it throws
// after trying to restore the former length. An empty list returns before the check that a file is
// open.
void TFichierNetBaseConteneur::AjouterJournal(const std::vector<QByteArray>& AEntrees) {
    if (AEntrees.empty()) return;
    TFichierReseau* fichier = GetFichierReseau();
    if (!fichier || FMode == GOF_Aucun)
        throw EExceptionEcritureFichier(Ref<IResultat>(NouvelleErreur(LoadResString(NetBase_RS_FichierInexistant))));
    // Everything is assembled in memory first so that the file receives a single write. Each entry
    // has the section name, an eight-byte size and its bytes, as LireBase expects.
    TMemoryStream memoire;
    {
        TBinaryFormatter f(TEncoding::UTF8(), true, &memoire, false);
        for (const QByteArray& e : AEntrees) {
            f.WriteString(SectionJournal());
            const int64_t taille = e.size();
            memoire.Write(&taille, sizeof taille);
            memoire.Write(e.constData(), e.size());
        }
    }
    TStream* flux = fichier->Stream();
    const int64_t fin = flux->Seek(0, TSeekOrigin::soEnd);
    int64_t ecrit = -1;
    QString raison;
    try {
        ecrit = fin < 0 ? -1 : flux->Write(memoire.Memory(), memoire.Size());
    } catch (const std::exception& e) {
        raison = MessageDe(e);
    }
    // A short write counts as a failure even without an exception; a general message then stands
    // in for the missing reason.
    if (ecrit == memoire.Size()) return;
    if (raison.isEmpty()) raison = Format(LoadResString(FichierReseau_RS_CreationImpossible), {FChemin});
    // A half-written entry would stop the next read of the journal: cut it off.
    try {
        if (fin >= 0) flux->SetSize(fin);
    } catch (const std::exception&) {
    }
    // Reports the reason of the write failure; an error while cutting the file back was swallowed
    // above so as not to hide it.
    throw EExceptionEcritureFichier(Ref<IResultat>(NouvelleErreur(raison)));
}

void TFichierNetBaseConteneur::Reconnecter() {
    // Read before Fermer, which resets FMode. A file that was not open is opened for reading and
    // writing.
    const TypeModeOuvertureFichier mode = FMode == GOF_Aucun ? GOF_LectureEcriture : FMode;
    Fermer();
    if (Ref<IErreur> e = Ouvrir(mode, false)) throw EExceptionEcritureFichier(Ref<IResultat>(e));
}

// Takes over the path and the open file of another container without closing it in between. The
// source gets a fresh closed object on the same path. The declared data are not transferred, and a
// source of another class is ignored.
void TFichierNetBaseConteneur::PrendreFichierOuvert(IFichierNetBaseComplet* ASource) {
    auto* source = dynamic_cast<TFichierNetBaseConteneur*>(ASource);
    if (!source || source == this) return;
    Fermer();
    FChemin = source->FChemin;
    FNomFichier = source->FNomFichier;
    FSimple = std::move(source->FSimple);
    FMode = source->FMode;
    source->FMode = GOF_Aucun;
    source->FSimple = CreerPossede<TFichierNetBaseSimple>(source->FChemin);
}

bool TFichierNetBaseConteneur::FichierExiste() {
    return !FChemin.isEmpty() && TFile::Exists(FChemin);
}

// Closes the file before deleting it. Without a path there is nothing to delete, and the answer is
// true.
bool TFichierNetBaseConteneur::Supprimer() {
    Fermer();
    return FChemin.isEmpty() || FSimple->Supprimer();
}

void TFichierNetBaseConteneur::SetFichierReseau(TFichierReseau* AFichierReseau) {
    FSimple->SetFichierReseau(AFichierReseau);
}

Ref<IErreur> TFichierNetBaseConteneur::VerifierFichierCible(const QString& ACible) {
    return FSimple->VerifierFichierCible(ACible);
}

Ref<IErreur> TFichierNetBaseConteneur::CopierFichierVers(const QString& ACible, bool AFichierLibre) {
    return FSimple->CopierFichierVers(ACible, AFichierLibre);
}

bool TFichierNetBaseConteneur::AjouterAuZip(TCompresseurZip& AZipper) {
    return FSimple->AjouterAuZip(AZipper);
}

Ref<IErreur> TFichierNetBaseConteneur::SetNomFichierComplet(const QString& AChemin) {
    // The same path leaves an open file open; any other path closes it. This implementation never
    // refuses, so it returns null in both cases.
    if (AChemin == FChemin) return nullptr;
    Fermer();
    FChemin = AChemin;
    FNomFichier = TPath::NomFichier(AChemin);
    FSimple = CreerPossede<TFichierNetBaseSimple>(AChemin);
    return nullptr;
}

// Turns the exceptions of FSimple into a returned error, null meaning success. FMode follows the
// outcome, and AjouterJournal relies on it to know whether the file is open.
Ref<IErreur> TFichierNetBaseConteneur::Ouvrir(TypeModeOuvertureFichier AMode, bool ACreer) {
    if (FChemin.isEmpty()) return NouvelleErreur(LoadResString(NetBase_RS_FichierInexistant));
    try {
        FSimple->Ouvrir(AMode, ACreer);
        FMode = AMode;
        return nullptr;
    } catch (const std::exception& e) {
        FMode = GOF_Aucun;
        return NouvelleErreur(MessageDe(e));
    }
}

void TFichierNetBaseConteneur::Fermer() {
    FSimple->Fermer();
    FMode = GOF_Aucun;
}

bool TFichierNetBaseConteneur::FichierOuvertValide() {
    TFichierReseau* f = GetFichierReseau();
    return f && f->EstFichierAccessible();
}

// Does nothing if the file is still accessible. Reopening never creates it, so a file that has
// vanished ends in an exception.
void TFichierNetBaseConteneur::VerifierEtRouvrir(TypeModeOuvertureFichier AMode) {
    if (FichierOuvertValide()) return;
    if (Ref<IErreur> e = Ouvrir(AMode, false)) throw EExceptionNet(Ref<IResultat>(e));
}

Ref<IErreur> TFichierNetBaseConteneur::EcrireBase(TNetBase* ABase, TStream* AFlux) {
    // With a stream given, the content goes there and the base's own file is not touched.
    if (AFlux) {
        TFichierReseau f(AFlux, ClasseFormatter<TBinaryFormatter>(), false);
        Ecrire(f.Formatter(), ABase);
        return nullptr;
    }
    if (FChemin.isEmpty()) return NouvelleErreur(LoadResString(NetBase_RS_FichierInexistant));
    auto* memoire = new TMemoryStream;
    // Reserves the last written size plus an eighth to limit regrowth: after 8,000,000 bytes,
    // 9,000,000 are reserved. The first write reserves nothing.
    memoire->ReserverCapacite(FTailleEcrite + FTailleEcrite / 8);  // the base rarely shrinks or leaps
    // The last argument hands memoire over to f, so nothing here deletes it; f must live until the
    // bytes have been written out below.
    TFichierReseau f(memoire, ClasseFormatter<TBinaryFormatter>(), true);
    Ecrire(f.Formatter(), ABase);
    FTailleEcrite = memoire->Size();
    // Written beside the file and renamed over it; the open file then follows the new one.
    const TypeModeOuvertureFichier mode = FMode;
    if (!TFichiersAnnexesNetBase::EcrireFichierParTemporaire(
            FChemin, QByteArrayView(memoire->Memory(), memoire->Size())))
        return NouvelleErreur(Format(LoadResString(FichierReseau_RS_CreationImpossible), {FChemin}));
    // Reopened after the replacement so that later journal entries go into the new file. If the
    // base is written but cannot be reopened, that error is returned.
    if (mode != GOF_Aucun) return Ouvrir(mode, false);
    return nullptr;
}

// ---------------------------------------------------------------------------
// TListeFormatsConteneur

void TListeFormatsConteneur::TesterFlux(TStream& AFlux, int32_t& ACode, uint8_t& AIdentifiantFormat,
                                        TypeVersion& AVersion) {
    ACode = -1;
    AVersion = TypeVersion();
    try {
        AFlux.SetPosition(0);
        TFichierReseau f(&AFlux, ClasseFormatter<TBinaryFormatter>(), false);
        IFormatter* fmt = f.Formatter();
        QString marqueur;
        int32_t n = 0;
        if (fmt->ReadString(marqueur) < 0 || marqueur != TFichierNetBaseConteneur::Marqueur()) return;
        if (fmt->ReadInteger(n) < 0 || n < 0 || n > 255) return;
        for (int32_t i = 0; i < n; ++i) {
            uint8_t o = 0;
            if (fmt->ReadByte(o) < 0) return;
            AVersion.Numeros.append(char(o));
        }
        AIdentifiantFormat = IdentifiantFormat;
        ACode = TypeVersion(AVersion, 3) > TypeVersion(FVersionMax, 3) ? 1 : 0;
    } catch (const std::exception&) {
        ACode = -1;
    }
}

void TListeFormatsConteneur::TesterFichier(const QString& AChemin, int32_t& ACode, uint32_t& AInfo,
                                           uint8_t& AIdentifiantFormat, TypeVersion& AVersion) {
    AInfo = 0;
    // Tested first to tell a missing file (-3) from one that exists but cannot be opened (-2).
    if (!TFile::Exists(AChemin)) {
        ACode = -3;
        return;
    }
    std::unique_ptr<TFileStream> flux;
    try {
        flux = std::make_unique<TFileStream>(TPath::VersDisque(AChemin), GOF_LectureSeule);
    } catch (const std::exception&) {
        ACode = -2;
        return;
    }
    TesterFlux(*flux, ACode, AIdentifiantFormat, AVersion);
}

void TListeFormatsConteneur::TesterFichierOuvert(TFichierReseau* AFichier, int32_t& ACode, uint32_t& AInfo,
                                                 uint8_t& AIdentifiantFormat, TypeVersion& AVersion) {
    AInfo = 0;
    if (!AFichier) {
        ACode = -1;
        return;
    }
    TStream* flux = AFichier->Stream();
    const int64_t position = flux->Position();
    TesterFlux(*flux, ACode, AIdentifiantFormat, AVersion);
    // The file is in use, so its position is put back. TesterFlux turns standard exceptions into a
    // code, which lets this line run after a failed test too.
    flux->SetPosition(position);
}

}  // namespace orv
