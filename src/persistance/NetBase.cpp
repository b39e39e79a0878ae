/*
 * Ties together the parts behind one base: its file, its working session, the network data of its
 * tables and the proxies its table base uses. SetVersion drives the construction of the tables: it
 * drops those of the former version, builds new ones and switches conversion on or off. The
 * options are bits of one word, and the tables are told when one changes. ViderBase undoes a
 * loaded state in order: announce, unload, empty the tables, announce again. Processing runs
 * between CommencerTraitement and TerminerTraitement, which flushes the pending file writes at the
 * end.
 */
#include "persistance/NetBase.h"

#include <exception>

#include "foundation/application/JournauxEvenements.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/FabriqueGuid.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/InformationApplication.h"
#include "foundation/settings/RegistreParametres.h"
#include "persistance/NetXi.h"

namespace orv {

namespace {}  // namespace

TMulticastEvent<TEvenementNetBase>& GetEvenementNetBase(TMulticastEventsManager& AGestionnaire) {
    return AGestionnaire.Event<TEvenementNetBase>();
}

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
    // FOptions holds option n as bit n. A copy does not keep the personalisation, so the steps
    // guarded by FPersonnalisation, such as unpublishing in Decharger, are skipped for it; the
    // constructor still uses the argument below to build its parts.
    if (!(AOptions & (1u << onb_Copie))) FPersonnalisation = APersonnalisation;
    FListeFormats = APersonnalisation->GetListeFormats();
    FFichier = APersonnalisation->CreerFichier(this);
    if (FFichier) {
        FFichier->SetGestionnaireEvenements(FGestionnaireEvenementsApplication);
        FFichier->SetNomFichierComplet(QString());
    }
    FSession = APersonnalisation->CreerSessionDeTravail(FGestionnaireEvenements.get(), this, this);
    SetBaseXi(ABaseXi);
}

TNetBase::~TNetBase() {
    FSession = nullptr;
    FSource = nullptr;
    FControleursPostLecture.clear();
    FProxiesEnService = nullptr;
    // The table base can outlive this object, so it must lose its proxies before the lists are
    // freed below. A copy did not install any (see RelierProxies) and leaves those in place.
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
        // Handlers called here find no session, network tables or table base any more, but the
        // file has not been closed yet.
        DeclencherEvenement(evt_DestructionBase);
    } catch (const std::bad_alloc&) {
        // Out of memory while tearing down: the program ends, as a rethrow out of a
        // destructor would make it.
        std::terminate();
    } catch (...) {
        // The base is going away: a listener that raises must not keep the file open.
    }
    if (FFichier) FFichier->Fermer();
    FFichier = nullptr;
}

void TNetBase::SetBaseXi(TBaseXi* ABaseXi) {
    // The pointer is borrowed: nothing here deletes the table base. A new one has no proxies from
    // this object until RelierProxies gives it some.
    FBaseXi = ABaseXi;
    RelierProxies();
}

void TNetBase::DeclencherEvenement(TypeEvenementNetBase AEvenement) {
    GetEvenementNetBase(*FGestionnaireEvenements).Diffuser(this, AEvenement);
}

void TNetBase::NotifierOuvertureFermeture(TypeOperationOuverture AOperation) {
    if (FGestionnaireEvenementsApplication)
        GetEvenementNotifOpenCloseBaseXi(*FGestionnaireEvenementsApplication).Diffuser(FBaseXi, AOperation);
}

// --- options ---

bool TNetBase::Option(int32_t AOption) const {
    // The range is tested before the shift, which is undefined for a negative count or one as wide
    // as the type. Option 3 tests mask 8; a number out of range answers false.
    return AOption >= 0 && AOption < NombreOptionsNetBase && (FOptions & (1u << AOption));
}

void TNetBase::ActiverOption(int32_t AOption) {
    if (AOption < 0 || AOption >= NombreOptionsNetBase)
        throw ERangeError(NetBase_RS_OptionInvalide, {AOption});
    if (Option(AOption)) return;
    // The tables are told before the bit is set, so Option still answers false during
    // OptionActivee. An option already active returned above, so they are not told twice.
    for (TNetXi* t : FNetTables) t->OptionActivee(AOption);
    FOptions |= 1u << AOption;
    if (AOption == onb_EnvoiPartiel)
        if (auto* envoi = dynamic_cast<INetEnvoiPartiel*>(FFichier.get())) envoi->DebuterEnvoiPartiel();
}

void TNetBase::DesactiverOption(int32_t AOption) {
    if (AOption < 0 || AOption >= NombreOptionsNetBase)
        throw ERangeError(NetBase_RS_OptionInvalide, {AOption});
    if (!Option(AOption)) return;
    // The bit goes first, then the partial sending ends, and the tables are told last, so Option
    // already answers false during OptionDesactivee.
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
    // The new version is cut to two numbers: 4.2.5 to 4.3.1 compares with 4.3 and renews the
    // identifier, while 4.2.5 to 4.2.9 compares with 4.2 and keeps it. A first version, with
    // FVersionBase still empty, keeps it too.
    if (!FVersionBase.Numeros.isEmpty() && FVersionBase < TypeVersion(AVersion, 2)) RenouvelerIdentifiant();
    FVersionBase = AVersion;
    if (AAussiOrigine) FVersionOrigine = AVersion;
    // Must come before InstancierSelonVersion, because InstancierNetTable hands the dictionary to
    // the table it creates. Once made, it is kept for later versions.
    if (!FVersionBase.Numeros.isEmpty() && FVersionBase != GetVersionEcriture() && !FConvertisseurs)
        FConvertisseurs = std::make_unique<TDictionnaireConvertisseurs>();
    InstancierSelonVersion();
}

void TNetBase::InstancierSelonVersion() {
    ViderNetDonnees();
    if (FVersionBase.Numeros.isEmpty()) {
        FVersionOrigine = TypeVersion();
        return;
    }
    InstancierNetTables();
    if (TypeVersion(FVersionBase, 3) < TypeVersion(GetVersionEcriture(), 3))
        ActiverOption(onb_Conversion);
    else
        DesactiverOption(onb_Conversion);
}

QString TNetBase::GetIdentifiantBase() const {
    return Option(onb_SansIdentifiant) ? QString() : FIdentifiant;
}

void TNetBase::RenouvelerIdentifiant() {
    FIdentifiant = TKXFactoryGUID::CreateGUID();
}

// --- path and file ---

bool TNetBase::ChangerChemin(const QString& AChemin, bool ASansFichier) {
    // PrendreChemin answers an error or nothing, so an empty reference means success and gives
    // true.
    return !PrendreChemin(AChemin, ASansFichier);
}

Ref<IErreur> TNetBase::PrendreChemin(const QString& AChemin, bool ASansFichier) {
    const QString ancien = FChemin;
    // An empty path skips ExpandName and stays empty: Decharger relies on this to clear FChemin.
    const QString chemin = AChemin.isEmpty() ? QString() : TFile::ExpandName(AChemin);
    Ref<IErreur> refus;
    if (ASansFichier || !FFichier) {
        FChemin = chemin;
    } else {
        const QString ancienNom = FFichier->GetNomFichier();
        refus = FFichier->SetNomFichierComplet(chemin);
        if (refus) {
            // The file object goes back to the path in FChemin and to its former file name.
            // FChemin itself has not been touched, and no event is sent on a refusal.
            FFichier->SetNomFichierComplet(ancien);
            FFichier->SetNomFichier(ancienNom);
        } else {
            FChemin = FFichier->GetNomFichierComplet();
        }
    }
    if (!refus && FChemin != ancien) DeclencherEvenement(evt_NomBaseChange);
    return refus;
}

QString TNetBase::GetCheminFichier() {
    // This can differ from FChemin once a path has been set with ASansFichier, which leaves the
    // file object alone.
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
    if (!FFichier) return true;
    // Closed first, since some systems refuse to delete an open file. With no file object there is
    // nothing to delete, and the answer above is true.
    FermerFichier();
    return FFichier->Supprimer();
}

bool TNetBase::VerifierFichierOuvert() {
    try {
        if (!FFichier) return false;
        // Uses the mode recorded by the last successful OuvrirFichierBase; FermerFichier resets it
        // to GOF_Aucun.
        FFichier->VerifierEtRouvrir(FModeOuverture);
        return true;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // The contract answers false when the base cannot be read.
        return false;
    }
}

TModeOuvertureFichierDynArray TNetBase::ModesOuvertureFichier() {
    return TModeOuvertureFichierDynArray{GOF_LectureEcriture};
}

void TNetBase::OuvrirFichierBase(const TModeOuvertureFichierDynArray& AModes,
                                 IGestionResultatVerrouillageFichier* AGestionResultat) {
    if (!AGestionResultat) AGestionResultat = FGestionResultatOuverture.get();
    if (!FFichier) return;
    const bool creerToujours = Option(onb_Creation) || Option(onb_CreationEnregistrerSous);
    // The modes are tried in order until one succeeds. If they all fail nothing is raised here:
    // the caller learns of it through AGestionResultat, and FModeOuverture keeps its former value.
    for (qsizetype i = 0; i < AModes.size(); ++i) {
        const TypeModeOuvertureFichier mode = AModes[i];
        FFichier->Fermer();
        bool succes = false;
        try {
            // Ouvrir answers an error or nothing, hence the negation. An existing file is opened
            // as it is; a missing one is created only under a creation or writing option.
            if (FFichier->FichierExiste())
                succes = !FFichier->Ouvrir(mode, false);
            else if (creerToujours || Option(onb_Ecriture))
                succes = !FFichier->Ouvrir(mode, true);
            else
                succes = true;  // the read that follows reports the missing file
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // Reported below.
            succes = false;
        }
        if (!succes) {
            FFichier->Fermer();
            // Called outside the try, so an exception raised by the handler reaches the caller and
            // ends the attempts. With two modes, the first failure announces the second mode and
            // the second failure announces GOF_Aucun.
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

bool TNetBase::VerifierVersionLisible(IListeNetFormatterClass*, int32_t ACode, Ref<IErreur>& AResultat,
                                      uint8_t, const TypeVersion& AVersion, uint32_t) {
    if (ACode == 1 && TypeVersion(AVersion, 3) > TypeVersion(GetVersionEcriture(), 3)) {
        AResultat = NouvelleErreur(LoadResString(NetBase_RS_LectureUlterieure));
        return true;
    }
    return false;
}

void TNetBase::TesterFichier(const QString& AChemin, int32_t& ACode, uint8_t& AIdentifiantFormat,
                             TypeVersion& AVersion) {
    uint32_t info = 0;
    // Starting at -1 makes a base without a format list report an invalid file.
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
            // Code 1 gets here only when the version check above did not claim it. Codes not
            // listed raise nothing.
            case 1:
                erreur = NouvelleErreur(LoadResString(NetBase_RS_FichierInvalide));
                break;
            default:
                break;
        }
    }
    if (erreur) throw EExceptionNet(Ref<IResultat>(erreur));
}

int32_t TNetBase::TesterFichierOuvert(int32_t& ACode, TypeVersion& AVersion, uint32_t& AInfo) {
    AInfo = 0;
    // Unlike TesterFichier, this reports by code and raises nothing of its own: -3 without a file
    // object, -1 when it has no network file. In both cases AVersion is left as the caller passed
    // it.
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
    // FEnTraitement is a flag, not a count: a nested call gets false and must not call
    // TerminerTraitement, which would end the outer step.
    if (FEnTraitement) return false;
    FEnTraitement = true;
    if (FNotifiantReseau) FNotifiantReseau->DebuterCollecte();
    return true;
}

void TNetBase::TerminerTraitement() {
    // Cleared before the flush: if SynchroniserJournal raises, the next step can still begin.
    FEnTraitement = false;
    if (FNotifiantReseau) FNotifiantReseau->TerminerCollecte();
    SynchroniserJournal();
}

void TNetBase::SynchroniserJournal() {
    if (!FFichier || !FFichier->EcrituresEnAttente()) return;
    try {
        FFichier->Flush();
    } catch (const EExceptionEcritureFichierPhysique& e) {
        Ref<IJournauxEvenements> journaux;
        if (JournauxEvenementsDisponibles(journaux))
            journaux->AjouterEvenement(
                LoadResString(IdBase), LoadResString(PrioriteErreur),
                LoadResString(NetBase_RS_ErreurEcritureFermeture),
                LoadResString(NetBase_RS_FlushEnErreur) + QStringLiteral(" : ") + e.Message(), 1);
        // Emptied before raising, because the tables in memory may hold changes that the file did
        // not receive.
        ViderBase();
        throw EExceptionArretServeurNecessaire(
            Ref<IResultat>(NouvelleErreur(LoadResString(NetBase_RS_ErreurEcritureFlush))));
    }
}

// --- network data ---

void TNetBase::AjouterNetDonnee(TCustomNetDonnee* ADonnee) {
    if (!ADonnee) return;
    auto* ancienne = static_cast<TCustomNetDonnee*>(FNetDonnees.GetValeur(ADonnee->Nom()));
    // Going on with the same object would free it while the map still refers to it.
    if (ancienne == ADonnee) return;
    // The map does not free a value it replaces: the former datum of that name goes here,
    // and with it its place among the tables.
    if (ancienne) {
        // Must precede Liberer: the dynamic_cast needs a live object, and FNetTables would
        // otherwise keep a dangling pointer.
        OublierNetDonnee(ancienne);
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

void TNetBase::DeclarerNetDonnee(TCustomNetDonnee* ADonnee) {
    AjouterNetDonnee(ADonnee);
    if (FFichier && ADonnee) FFichier->DeclarerNetDonnee(ADonnee);
}

TCustomNetDonnee* TNetBase::GetNetDonneeParNom(const QString& ANomDonnee) {
    // The translation follows FVersionOrigine, not FVersionBase; the two can differ when
    // SetVersion is called without AAussiOrigine.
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
    // FNetTables holds bare pointers to data that the map also holds, so it is emptied first.
    FNetTables.clear();
    FNetDonnees.Vider();
}

void TNetBase::ReinitialiserNetTables() {
    for (TNetXi* t : FNetTables) t->Reinitialiser();
}

TNetXi* TNetBase::InstancierNetTable(const TInstanciateurNetXi& AInstanciateur, const TClasse* AClasseTable,
                                     const TypeVersion& AVersionMinimale, const QString& AInfo) {
    TXiClientServeur_* table = FBaseXi ? FBaseXi->GetTableFromType(AClasseTable) : nullptr;
    // The minimum version itself passes: with a minimum of 4.2, a 4.2 base gets its network table
    // and a 4.1 base falls through to nullptr. The table pointer is null when there is no table
    // base; the instantiator is called all the same.
    if (AInstanciateur && !(FVersionBase < AVersionMinimale)) {
        TNetXi* net =
            AInstanciateur(this, FVersionBase, FVersionOrigine, FSession.get(), AInfo, table, FBaseXi);
        if (!net) return nullptr;
        net->SetConvertisseurs(FConvertisseurs.get());
        DeclarerNetDonnee(net);
        return net;
    }
    // A copy object shares its source's tables: their persistence stays the source's.
    if (table && !Option(onb_Copie))
        table->SetPersistance(Ref<IPersistanceXi>(Creer<TPersistanceBidonPourIdentsAuto>(table)));
    return nullptr;
}

void TNetBase::SauverCourants() {
    // RestaurerCourants walks the same list, so the two belong on either side of work that keeps
    // the tables in place. A table for which GetGestionCourant answers nothing is skipped.
    for (TNetXi* t : FNetTables)
        if (TGestionCourant_* g = GetGestionCourant(t->Table())) g->Sauver();
}

void TNetBase::RestaurerCourants() {
    for (TNetXi* t : FNetTables)
        if (TGestionCourant_* g = GetGestionCourant(t->Table())) g->Restaurer();
}

void TNetBase::CreerNotifiantReseau(int32_t ASeuil, int32_t ANbNotifications,
                                    uint32_t AAutorisationsSpeciales) {
    FNotifiantReseau = NouveauNotifiantReseau(ASeuil, ANbNotifications, AAutorisationsSpeciales);
}

std::unique_ptr<TNetNotifiantReseau> TNetBase::NouveauNotifiantReseau(int32_t ASeuil,
                                                                      int32_t ANbNotifications,
                                                                      uint32_t AAutorisationsSpeciales) {
    return std::make_unique<TNetNotifiantReseau>(ASeuil, ANbNotifications, AAutorisationsSpeciales);
}

// --- unloading ---

void TNetBase::ViderBase() {
    // Listeners get the first notice while the tables are still filled and the second once they
    // are empty. Decharger comes before ViderTables, so the base is unpublished and marked
    // unloaded before its content goes.
    if (FBaseXi) NotifierOuvertureFermeture(cNotifAvantFermeture);
    Decharger();
    if (FBaseXi) FBaseXi->ViderTables();
    if (FGestionnaireEvenementsApplication) NotifierOuvertureFermeture(cNotifApresFermeture);
}

void TNetBase::Decharger() {
    if (FPersonnalisation) {
        FPersonnalisation->AvantDechargement(this);
        FPersonnalisation->DepublierBase(this);
    }
    // Cleared before the event, so a listener that asks for onb_Chargee gets the new state.
    DesactiverOption(onb_Chargee);
    DeclencherEvenement(evt_ChargementBaseChange);
    // Passing true leaves the file object alone: only FChemin is emptied, and evt_NomBaseChange
    // goes out if it was not empty already.
    ChangerChemin(QString(), true);
    // The proxies stay in place; what they hold of the unloaded base goes.
    if (FProxiesLocaux) FProxiesLocaux->Vider();
    if (FProxiesDistants) FProxiesDistants->Vider();
}

void TNetBase::Fermer(bool ASauverParametresUtilisateur, uint8_t AGenreUtilisateur,
                      IProgression* AProgression, uint32_t ANumeroUtilisateur) {
    // Must come before ViderBase: the paths of the user files are built from FChemin, which
    // Decharger empties.
    if (ASauverParametresUtilisateur && AvecParametresUtilisateur(false)) {
        try {
            TFichiersAnnexesNetBase::SauverParametresUtilisateur(*this, AGenreUtilisateur, ANumeroUtilisateur,
                                                                 AProgression);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // Settings that cannot be saved must not keep the base from closing.
        }
    }
    ViderBase();
}

void TNetBase::InitialiserApresChargement() {
    if (FBaseXi) {
        // The parameters are set on emptied tables, and the personalisation comes last, so it
        // works on that state. It is skipped while reading from a stream and for a copy, which has
        // none.
        FBaseXi->ViderTables();
        FBaseXi->InitialiserParametres();
    }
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

bool TNetBase::DemanderNomEnregistrement(const QString&, QString& ANomFichier, bool& ASupprimerResiduels) {
    // Both outputs are set even though the answer is false, so the caller does not read stale
    // values.
    ANomFichier.clear();
    ASupprimerResiduels = false;
    return false;
}

void TNetBase::MemoriserDansRegistre() {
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
    // The former verifier leaves the registry before it is replaced. The cast is the same on
    // entry, here and in the destructor, so the registry is given the same interface address each
    // time.
    if (FVerificateur) TSingletonVerifiables::Enlever(static_cast<IVerifiable*>(FVerificateur.get()));
    FVerificateur = std::move(AVerificateur);
    if (FVerificateur) TSingletonVerifiables::Ajouter(static_cast<IVerifiable*>(FVerificateur.get()));
}

void TNetBase::SetProxiesLocaux(std::unique_ptr<TListeProxiesServicesInvocables> AProxies) {
    if (AProxies.get() != FProxiesLocaux.get())
        FProxiesLocaux = std::move(AProxies);
    else
        (void)AProxies.release();  // the same object: still ours once
    // Needed at once: FProxiesEnService and the table base may still hold the address of the list
    // just replaced.
    RelierProxies();
}

void TNetBase::SetProxiesDistants(std::unique_ptr<TListeProxiesServicesInvocables> AProxies) {
    if (AProxies.get() != FProxiesDistants.get())
        FProxiesDistants = std::move(AProxies);
    else
        (void)AProxies.release();
    RelierProxies();
}

void TNetBase::ForcerProxiesLocaux() {
    // Calls nest: after two ForcerProxiesLocaux, one RelacherProxiesLocaux leaves the count at 1
    // and the local proxies in use; the second brings it to 0.
    ++FForcageProxiesLocaux;
    RelierProxies();
}

void TNetBase::RelacherProxiesLocaux() {
    // A release too many is ignored; a negative count would swallow the next forcing.
    if (FForcageProxiesLocaux > 0) --FForcageProxiesLocaux;
    RelierProxies();
}

void TNetBase::RelierProxies() {
    // Remote proxies win over local ones when there are any. Forcing changes only what the table
    // base receives: FProxiesEnService still points to the remote list.
    FProxiesEnService = FProxiesDistants ? FProxiesDistants.get() : FProxiesLocaux.get();
    // A copy shares its source's tables, so it must not swap the proxies they use.
    if (Option(onb_Copie) || !FBaseXi) return;
    TSetupBaseXi::SetProxiesServices(*FBaseXi,
                                     FForcageProxiesLocaux > 0 ? FProxiesLocaux.get() : FProxiesEnService);
}

void TNetBase::SetEcritureCommandes(bool AValeur) {
    // Only the change from false to true refreshes the skeleton, and the flag is already set when
    // RafraichirSquelette is called.
    const bool change = AValeur != FEcritureCommandes;
    FEcritureCommandes = AValeur;
    if (change && AValeur && FGestionSquelette) FGestionSquelette->RafraichirSquelette(this);
}

IFichierNetBaseTaches* TNetBase::FichierNetBaseTaches() {
    // Null both without a file object and when that object does not offer this interface.
    return dynamic_cast<IFichierNetBaseTaches*>(FFichier.get());
}

}  // namespace orv
