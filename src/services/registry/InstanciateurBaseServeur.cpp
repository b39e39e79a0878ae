#include "services/registry/InstanciateurBaseServeur.h"

#include "basefiles/CompactageNetBase.h"
#include "basefiles/FormatNetBase.h"
#include "basefiles/FormatsAnciensOV.h"
#include "basefiles/GestionSqueletteNetBase.h"
#include "basefiles/SqueletteNetFichier.h"
#include "basefiles/VerificateursTables.h"
#include "foundation/application/VueModele.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/InformationApplication.h"
#include "foundation/settings/OptionsCommunProduits.h"
#include "model/planning/ConfigurationFichierExterneOV.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/PublicationSurInternet.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "netforms/FormesNetPlanning.h"
#include "network/ends/Serveur.h"
#include "network/tables/NotifiantReseau.h"
#include "services/documents/ServiceFichierExterne.h"
#include "services/frame/FicheGlobales.h"
#include "services/registry/NetFichierParametresOV.h"
#include "services/registry/ProxiesServicesLocauxOV.h"
#include "services/tables/SynchronisationCopiesUtilisateurs.h"

namespace orv {

namespace {
constexpr int64_t cTailleBlocSqueletteServeur = 32768;

// A report joins the read's result.
void AjouterRapport(Ref<IErreur>& AResultat, const Ref<IErreur>& ARapport) {
    if (!AResultat)
        AResultat = ARapport;
    else
        AResultat->AjouterResultat(ARapport.get());
}

Ref<IServeurDonnees> ServeurDonneesEnregistre() {
    return Supports<IServeurDonnees>(ExtensionEnregistree<IServeur>());
}
}  // namespace

// --- TInstanciateurBaseServeur ---

TInstanciateurBaseServeur::TInstanciateurBaseServeur(TMulticastEventsManager* AEvenementsApplication,
                                                     bool ADeclarerServicesLocaux)
    : TCustomInstanciateurBase(ADeclarerServicesLocaux), FEvenementsApplication(AEvenementsApplication) {
    DeclarerFormesNetPlanning();
    DeclarerOrdresNetBase();
}

void TInstanciateurBaseServeur::InstancierBase(int32_t ANumero, std::unique_ptr<TBaseXi>& ABaseXi,
                                               std::unique_ptr<INetBaseListe>& ANetBase) {
    // No fixed user: the base answers with the caller of the call running on it.
    std::unique_ptr<TBaseXiOV> baseXi = TBaseXi::Creer<TBaseXiOV>(ANumero, nullptr);
    if (auto* fichiers = baseXi->Objet<TXiFichierExterne>())
        fichiers->SetInstanciateurConfiguration(
            Creer<TInstanciateurConfigurationFichierExterneOV>(baseXi.get()));
    auto netBase = std::make_unique<TSupNetBaseServeur>(
        uintptr_t(ANumero), FEvenementsApplication,
        Ref<IPersonnalisationNetBase>(static_cast<IPersonnalisationNetBase*>(this)), 0, baseXi.get());
    netBase->SetSuiviModifications(true);
    // The globals follow the work session of every base made once they exist.
    if (FicheGlobales()) TFicheGlobales::SuivreSessionDeTravail(netBase.get());
    netBase->SetCompactage(Ref<ICompactageNetBase>(Creer<TCompactageNetBase>()));
    netBase->SetGestionResultatOuverture(
        Ref<IGestionResultatVerrouillageFichier>(Creer<TGestionnaireResultatVerrouillageFichierServeur>()));
    netBase->SetGestionSquelette(Ref<IGestionSqueletteNetBase>(Creer<TGestionSqueletteNetBase>(
        netBase.get(),
        Ref<IDecoupeurDonneesBrutes>(Creer<TDecoupeurDonneesBrutesStandard>(cTailleBlocSqueletteServeur)))));
    ABaseXi = std::move(baseXi);
    ANetBase = std::move(netBase);
}

void TInstanciateurBaseServeur::DeclarerServicesLocaux(TNetBase* ABase) {
    auto* baseXiOV = dynamic_cast<TBaseXiOV*>(ABase->BaseXi());
    if (EstCopieSimulation(ABase)) {
        ABase->SetProxiesLocaux(std::make_unique<TProxiesServicesLocauxOV>(baseXiOV, ABase));
        return;
    }
    auto proxies = std::make_unique<TProxiesServicesLocauxServeurOV>(baseXiOV, ABase);
    // The served base's files alone: a simulation copy must not touch the files on disk.
    if (auto* fichiers = baseXiOV ? baseXiOV->Objet<TXiFichierExterne>() : nullptr)
        CreerServiceInvocable<TServiceFichierExterne>(
            proxies.get(), fichiers, static_cast<IControleBase*>(ABase), static_cast<TBaseXi*>(baseXiOV));
    ABase->SetProxiesLocaux(std::move(proxies));
    // The web-publication tree is written through its service, which a base read from its
    // file only gets now: its pass of the read found none, so it runs here, once per load.
    if (baseXiOV && ABase->EstChargee() && !ABase->EstEnLectureDeFlux())
        if (auto* publication = baseXiOV->Objet<TXiPublicationSurInternet>())
            baseXiOV->CreerArticlesInitiaux(publication->ClasseTable(), false);
}

Ref<IListeNetFormatterClass> TInstanciateurBaseServeur::CreerListeFormats() {
    const Ref<IInformationApplication> info = ExtensionEnregistree<IInformationApplication>();
    return Ref<IListeNetFormatterClass>(static_cast<IListeNetFormatterClass*>(
        Creer<TListeNetFormatterClassOV>(info ? info->GetVersion() : TypeVersion())));
}

Ref<IFichierNetBaseComplet> TInstanciateurBaseServeur::CreerFichierNetBase(TNetBase*) {
    return Ref<IFichierNetBaseComplet>(Creer<TNetFichierParametresOV>());
}

Ref<ISessionDeTravail> TInstanciateurBaseServeur::CreerSessionDeTravail(
    TMulticastEventsManager* AGestionnaire, TNetBase*, IControleBase* AControle) {
    return Ref<ISessionDeTravail>(Creer<TSupSessionDeTravailServeur>(AGestionnaire, AControle));
}

// --- TSupNetBaseServeur ---

TSupNetBaseServeur::TSupNetBaseServeur(uintptr_t ANumero,
                                       TMulticastEventsManager* AGestionnaireEvenementsApplication,
                                       Ref<IPersonnalisationNetBase> APersonnalisation,
                                       TypeOptionsNetBase AOptions, TBaseXi* ABaseXi)
    : TNetBaseClientServeurOV(ANumero, AGestionnaireEvenementsApplication, std::move(APersonnalisation),
                              AOptions, ABaseXi) {
    if (!Option(onb_Copie))
        FFournisseur = Ref<TFournisseurFichiersExternes>(
            Creer<TFournisseurFichiersExternes>(ABaseXi, ExtensionEnregistree<IServeur>().get()));
    CreerNotifiantReseau(OptionsCommunProduits.NotifiantReseau.Seuil,
                         OptionsCommunProduits.NotifiantReseau.NbNotifications,
                         cAutorisationsSpecialesNotifiantServeur);
    // The notifications go to the clients through the instantiator's broadcast interlocutor.
    if (auto* notifiant = dynamic_cast<TNetNotifiantReseauClients*>(NotifiantReseau()))
        if (auto* instanciateur = dynamic_cast<TCustomInstanciateurBase*>(Personnalisation()))
            notifiant->DefinirInterlocuteur(instanciateur->GetInterlocuteurPublication());
    if (ServeurConcerne())
        if (const Ref<IServeurDonnees> serveur = ServeurDonneesEnregistre())
            serveur->DefinirSupportBase(static_cast<IBaseDeDonnees*>(this));
}

TSupNetBaseServeur::~TSupNetBaseServeur() {
    // Freed without being unloaded (the list of open bases frees its bases so), the base
    // must not stay published: the interlocutor would serve a base that is gone.
    if (!Option(onb_Copie) && Personnalisation()) Personnalisation()->DepublierBase(this);
    if (ServeurConcerne())
        if (const Ref<IServeurDonnees> serveur = ServeurDonneesEnregistre())
            serveur->DefinirSupportBase(nullptr);
}

bool TSupNetBaseServeur::ServeurConcerne() {
    return GetNumero() == 0 && !Option(onb_Copie);
}

void TSupNetBaseServeur::InitialiserApresChargement() {
    TNetBaseClientServeurOV::InitialiserApresChargement();
    auto* instanciateur = dynamic_cast<TInstanciateurBaseServeur*>(Personnalisation());
    if (instanciateur && instanciateur->DeclareServicesLocaux() && ServeurConcerne())
        instanciateur->DeclarerServicesLocaux(this);
}

TModeOuvertureFichierDynArray TSupNetBaseServeur::ModesOuvertureFichier() {
    return TModeOuvertureFichierDynArray{GOF_LectureEcritureExclusive};
}

void TSupNetBaseServeur::DeclencherEvenement(TypeEvenementNetBase AEvenement) {
    TNetBaseClientServeurOV::DeclencherEvenement(AEvenement);
    // Its tables read, the planning base gets its verifier, inactive until someone asks.
    if (AEvenement == evt_FinLectureDonnees)
        if (auto* base = dynamic_cast<TBaseXiOV*>(BaseXi()))
            SetVerificateur(
                Possede<TVerificateurBase>(TVerificateurBaseOV::CreerPourServeur(base).release()));
    if (AEvenement == evt_FinLectureBase && EstChargee() && Personnalisation())
        Personnalisation()->PublierBase(this);
    if (AEvenement == evt_FinLectureBase && EstChargee() && ServeurConcerne())
        if (const Ref<IReplanificationSauvegardes> r = ExtensionEnregistree<IReplanificationSauvegardes>()) {
            r->SuivreBaseChargee(this);
            r->ReplanifierSauvegarde(true);
            r->ReplanifierArchivage(true);
        }
}

void TSupNetBaseServeur::Decharger() {
    TNetBaseClientServeurOV::Decharger();
    if (ServeurConcerne()) LibererDiagnostics();
}

void TSupNetBaseServeur::ApresLectureVersion(IProgression* AProgression, Ref<IErreur>& AResultat) {
    TNetBaseClientServeurOV::ApresLectureVersion(AProgression, AResultat);
    if (ServeurConcerne()) CalculerFamillesCFA(dynamic_cast<TBaseXiOV*>(BaseXi()));
    // Each user of the users base has its copy before any client works on the planning.
    // Made again at each load, the copies are no change that must be saved before the
    // planning goes in service; the next whole write keeps them.
    auto* base = ServeurConcerne() ? dynamic_cast<TBaseXiOV*>(BaseXi()) : nullptr;
    if (TBaseXiUtilisateurs* utilisateurs = base ? GetBaseXiUtilisateurs() : nullptr) {
        const bool modifiee = EstBaseModifiee();
        try {
            SynchroniserCopiesUtilisateurs(*base, *utilisateurs, GetVersionOrigine());
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // The base loads all the same; the copies made so far stay.
        }
        FCopiesAEcrire = !modifiee && EstBaseModifiee();
        if (!modifiee && Session()) Session()->ApresEcriture();
    }
    if (auto* verificateur = dynamic_cast<TVerificateurBaseOV*>(Verificateur())) {
        Ref<IErreur> rapport;
        verificateur->VerifierChargement(rapport);
        if (rapport) {
            AjouterRapport(AResultat, rapport);
            // Under the correcting verification a defect found is a defect repaired.
            if (OptionsVerificationChargement.CorrigerAuChargement)
                VueModele().Informer(QString(), LoadResString(SupNetBaseServeur_RS_ReparationNecessaire),
                                     false);
        }
    }
    if (!(TypeVersion(GetVersionOrigine(), 3) < TypeVersion{8, 0, 0})) return;
    // Older versions could leave a tab published without any published sub-tab, or the
    // reverse: checked and corrected once.
    if (base) {
        Ref<IErreur> onglets;
        TVerificateurPublicationSurInternet::VerifierPublicationOnglet(base, onglets);
        if (onglets) AjouterRapport(AResultat, onglets);
    }
    DeplacerFichiersUtilisateursAnciens(GetCheminFichier(), [](const QString& ALogin, uint8_t& AGenre,
                                                               uint32_t& AIdent) {
        TXiUtilisateur* utilisateurs = GetXiUtilisateur();
        if (!utilisateurs) return false;
        TypeLoginCrypte login;
        login.DepuisChaine(ALogin);
        const uint32_t n = utilisateurs->ChercherParLogin(login);
        const TypeUtilisateur* u = n ? utilisateurs->GetPointeurArticle(n, TModeArticleAbsent::Nul) : nullptr;
        if (!u) return false;
        AGenre = 0;  // a user of the users base, named by its ident
        AIdent = u->Ident;
        return true;
    });
}

void TSupNetBaseServeur::ApresLectureFichierBase(const TypeVersion& AVersion) {
    TNetBaseClientServeurOV::ApresLectureFichierBase(AVersion);
    if (!ServeurConcerne() || !EstChargee()) return;
    const Ref<IConversionApresLectureBase> conversion = ExtensionEnregistree<IConversionApresLectureBase>();
    if (!conversion) return;
    if (Personnalisation()) Personnalisation()->PublierBase(this);
    conversion->ConvertirApresLecture(*this);
}

void TSupNetBaseServeur::SetEcritureCommandes(bool AValeur) {
    if (AValeur && FCopiesAEcrire && EstChargee()) {
        try {
            EcrireBase(nullptr);
            FCopiesAEcrire = false;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // The file is as it was; the copies are written with the next whole write.
        }
    }
    TNetBaseClientServeurOV::SetEcritureCommandes(AValeur);
}

std::unique_ptr<TNetBase> TSupNetBaseServeur::NouvelleInstance(
    uintptr_t ANumero, TMulticastEventsManager* AGestionnaire,
    Ref<IPersonnalisationNetBase> APersonnalisation, TypeOptionsNetBase AOptions, TBaseXi* ABaseXi) {
    return std::make_unique<TSupNetBaseServeur>(ANumero, AGestionnaire, std::move(APersonnalisation),
                                                AOptions, ABaseXi);
}

// --- sessions ---

bool TSupSessionDeTravailServeur::PeutOuvrir() {
    return FControle && !FControle->GetEcritureCommandes();
}

}  // namespace orv
