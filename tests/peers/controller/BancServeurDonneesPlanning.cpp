// The data server's bench with a planning served as the program serves it: written as a
// base file, read by the server's own instantiator (forms, services, post-read conversion),
// published on the broadcast interlocutor; users added through the controller; clients
// that reach the planning's services over loopback.
#include <QDir>

#include "basefiles/FluxNetBase.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/InformationApplication.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "network/users/GestionNetBaseUtilisateurs.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "peers/demo/PlanningDemo.h"
#include "persistance/ListeBases.h"
#include "server/ConversionApresLecture.h"
#include "server/ServicesAdministrationServeur.h"
#include "services/frame/SerialisateursArticle.h"
#include "services/registry/InstanciateurBaseServeur.h"
#include "support/BoucleEvenements.h"
#include "support/ModeleFactice.h"

namespace orv::test {

struct TPlanningServiEssai {
    Ref<TInstanciateurBaseServeur> Instanciateur;
    Ref<TPlanningEnServiceFactice> PlanningEnService;
    bool ServeurRecense = false;
    bool TransfertsRecenses = false;

    ~TPlanningServiEssai() {
        if (TransfertsRecenses)
            TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireTransfertFluxServeur::IID);
        LibererNetBase(0);
        ListeNetBasesGlobale().SetInstanciateurBase(nullptr);
        TSingletonDictionnaireExtensions::SupprimerExtension(IConversionApresLectureBase::IID);
        TSingletonDictionnaireExtensions::SupprimerExtension(IPlanningEnService::IID);
        if (ServeurRecense) TSingletonDictionnaireExtensions::SupprimerExtension(IServeur::IID);
    }
    static void Liberer(TPlanningServiEssai* APlanning) { delete APlanning; }
};

namespace {
// As the program once its data server is active: every committed change is journaled and
// sent to the clients that hold the base, whether a service or the server itself made it.
void EcrireCommandes(TNetBase& ABase) {
    if (auto* controle = dynamic_cast<IControleBase*>(&ABase)) controle->SetEcritureCommandes(true);
}
}  // namespace

bool TBancServeurDonnees::ServirPlanning(const TDescriptionPlanning& ADescription) {
    if (!FPret || FPlanning) return false;
    FPlanning = {new TPlanningServiEssai, &TPlanningServiEssai::Liberer};
    TPlanningServiEssai& p = *FPlanning;

    // As the program's start-up: the data server registered, the planning in service, the
    // published base's service on the broadcast interlocutor, the post-read conversion.
    // Beside the window's bench, whose model registered its own data server, that one stays.
    if (!ExtensionEnregistree<IServeur>()) {
        TSingletonDictionnaireExtensions::AjouterExtension(IServeur::IID,
                                                           static_cast<IServeur*>(Serveur.get()));
        p.ServeurRecense = true;
    }
    TBaseXiUtilisateurs* copie = BaseServeur->GetBaseXi();
    p.PlanningEnService = Ref<TPlanningEnServiceFactice>(Creer<TPlanningEnServiceFactice>(
        copie->ProfilsServeur()->NumeroParIdent(Controleur->IdentProfilEssai)));
    p.PlanningEnService->Enregistrer();
    auto liste = std::make_unique<TListeProxiesServicesApplicatifServeur>();
    CreerServiceInvocable<TServiceBasePublieeDonnees>(liste.get());
    Serveur->OublierInterlocuteurs();
    Diffusion = CreerInterlocuteurDiffusionTCP(1, Serveur.get(), std::move(liste));
    Serveur->TenirInterlocuteur(1, Diffusion);
    InstallerConversionApresLecture();
    DeclarerSerialisateursArticle();
    // The stream transfers, as the program registers them: clients fetch their copy of the
    // served base through them.
    if (!ExtensionEnregistree<IGestionnaireTransfertFluxServeur>()) {
        DeclarerCommandesTransfertFlux();
        DeclarerInfosFluxNetBase();
        auto* transferts = Creer<TGestionnaireTransfertFluxServeur>(static_cast<IServeur*>(Serveur.get()));
        transferts->AjouterGestionFlux(
            Ref<IGestionFlux>(Creer<TGestionProductionFluxNetBase>(&GestionSqueletteBaseServie)));
        TSingletonDictionnaireExtensions::AjouterExtension(
            IGestionnaireTransfertFluxServeur::IID,
            static_cast<IGestionnaireTransfertFluxServeur*>(transferts));
        p.TransfertsRecenses = true;
    }

    TDescriptionDemo description;
    description.Planning = ADescription;
    description.NomPlanning = QStringLiteral("Servi");
    const QString chemin = EcrireBaseDemo(description, Dossier.path(), false);

    p.Instanciateur = Ref<TInstanciateurBaseServeur>(Creer<TInstanciateurBaseServeur>(&Evenements));
    p.Instanciateur->DefinirInterlocuteurPublication(Diffusion);
    ListeNetBasesGlobale().SetInstanciateurBase(p.Instanciateur.get());
    auto* base = dynamic_cast<TNetBase*>(ListeNetBasesGlobale().Instancier(0));
    if (!base) return false;
    Ref<IErreur> resultat;
    base->LireFichierBase(chemin, {}, resultat);
    // The writer declared the application's version; the peers speak as usual only
    // without it.
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    if (!base->EstChargee() || BaseServie() == nullptr) return false;
    EcrireCommandes(*base);
    // As the program's: orders that name no base of their own run on the planning served,
    // else on the users base.
    Pipeline->DefinirBaseOrdres([this]() -> TBaseXi* {
        if (TBaseXi* servie = BaseServie()) return servie;
        return GetBaseXiUtilisateurs();
    });
    return true;
}

TBaseXiOV* TBancServeurDonnees::BaseServie() const {
    if (!FPlanning) return nullptr;
    auto* base = dynamic_cast<TNetBase*>(NetBaseDeNumero(0));
    return base ? dynamic_cast<TBaseXiOV*>(base->BaseXi()) : nullptr;
}

bool TBancServeurDonnees::EnregistrerEtRelire() {
    auto* base = dynamic_cast<TNetBase*>(NetBaseDeNumero(0));
    if (!FPlanning || !base) return false;
    const QString chemin = base->GetCheminFichier();
    if (chemin.isEmpty()) return false;
    base->Enregistrer(0, 0);
    LibererNetBase(0);
    auto* relue = dynamic_cast<TNetBase*>(ListeNetBasesGlobale().Instancier(0));
    if (!relue) return false;
    Ref<IErreur> resultat;
    relue->LireFichierBase(chemin, {}, resultat);
    if (!relue->EstChargee()) return false;
    EcrireCommandes(*relue);
    return true;
}

uint32_t TBancServeurDonnees::AjouterUtilisateur(const QString& ALogin, const QString& AMotDePasse,
                                                 TypeGenreAutorisation AAutorisation) {
    const uint32_t groupe =
        AAutorisation == GA_Consult ? Controleur->GroupeConsultation
        : AAutorisation == GA_Admin
            ? Controleur->Base().Groupes()->ChercherParNom(QString::fromUtf16(NomGroupeAdministration))
            : Controleur->GroupeModification;
    uint32_t numero = 0;
    Controleur->AppliquerChangements([&](TChangementsBaseUtilisateursEssai& c) {
        TypeUtilisateur u;
        c.Base.Utilisateurs()->InitialiserArticle(&u);
        u.GenreUtilisateur = GU_Standard;
        u.Nom = ALogin;
        u.LoginUtilisateur.DepuisChaine(ALogin);
        u.MotDePasse.SetValeur(AMotDePasse);
        numero = c.Ajouter(*c.Base.Utilisateurs(), u);
        TypeAffectationUtilisateur a;
        c.Base.Affectations()->InitialiserArticle(&a);
        a.NumeroUtilisateur = numero;
        a.NumeroProfilServeur = Controleur->ProfilEssai;
        a.NumeroGroupeUtilisateurs = groupe;
        c.Ajouter(*c.Base.Affectations(), a);
    });
    const uint32_t ident = Controleur->Base().Utilisateurs()->IdentParNumero(numero);
    TBaseXiUtilisateurs* copie = BaseServeur->GetBaseXi();
    const bool recu = AttendreQue([&] {
        const uint32_t n = copie->Utilisateurs()->NumeroParIdent(ident);
        return n != 0 && !copie->Affectations()->ListeNumeros().empty() &&
               copie->Affectations()->NombreArticles() == Controleur->Base().Affectations()->NombreArticles();
    });
    return recu ? numero : 0;
}

std::unique_ptr<TClientEssai> TBancServeurDonnees::Client(const QString& ALogin, const QString& AMotDePasse) {
    auto client = std::make_unique<TClientEssai>(Serveur->PortEcoute());
    if (!client->Connecter()) return nullptr;
    // As the client program: the status the user's group allows.
    const auto reponse = client->Loguer(ALogin, AMotDePasse, DemandeAutomatique);
    if (!reponse || reponse->second != LoginOk) return nullptr;
    client->ChargerProxiesDistants();
    return client;
}

std::unique_ptr<TClientEssai> TBancServeurDonnees::ClientWeb() {
    auto client = std::make_unique<TClientEssai>(Serveur->PortEcoute(), GP_ServiceWeb);
    if (!client->Connecter()) return nullptr;
    // The guest's pair with an administering user's behind it, and the statut it asks for
    // as the identification's flag.
    const auto reponse = client->Loguer(
        QString::fromUtf16(LoginInvite), QString(), QString::fromUtf16(LoginServeurDonneesEssai),
        QString::fromUtf16(MotDePasseSuperviseurEssai), DemandeInvite, DemandeInvite);
    if (!reponse || reponse->second != LoginOk) return nullptr;
    client->ChargerProxiesDistants();
    return client;
}

}  // namespace orv::test
