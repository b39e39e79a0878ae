#include "peers/controller/BancServeurDonnees.h"

#include "foundation/runtime/Extensions.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "network/frames/CodecTrames.h"
#include "network/tcp/RecupererBaseUtilisateurs.h"
#include "support/BoucleEvenements.h"

namespace orv::test {

bool TAutorisationBanc::Autoriser(const TypeOrdreLu& AOrdre) {
    // Without the flag, or for an order that carries no stream information, the program's own
    // decision stands unchanged.
    if (!LiensClairs || !AOrdre.Flux) return TAutorisationOrdresServeurDonnees::Autoriser(AOrdre);
    // The link judged as if its login had ciphered it both ways.
    TypeInfosFluxDonnees chiffre = *AOrdre.Flux;
    // Only the local copy is rewritten, so the link's own formats keep their mode; the copy lives
    // just for the call below.
    for (TypeFormatFluxDonnees& f : chiffre.Format) f.Mode = cModeFluxChiffre;
    return TAutorisationOrdresServeurDonnees::Autoriser({AOrdre.Ordre, AOrdre.IdentConnexion, &chiffre});
}

TBancServeurDonnees::TBancServeurDonnees(bool AAvecPartenaire, bool ALiensClairs) {
    AssurerApplication();
    Controleur = std::make_unique<TControleurEssai>(Dossier.path());
    // Leaving here keeps both ends null, which is why the destructor tests each pointer before
    // using it.
    if (!Controleur->Demarrer()) return;

    BaseServeur = std::make_unique<TGestionBaseUtilisateurs>(
        InstanciateurBaseUtilisateursStandard(NomProduitKestrany(PKX_OV), nullptr));
    BaseServeur->Instancier();
    // One process has one users base: beside the window's bench, this one uses that copy.
    if (!ExtensionEnregistree<IGestionBaseUtilisateurs>()) BaseServeur->Enregistrer();
    // The users base until a planning is served (ServirPlanning), as the program's.
    Pipeline =
        Ref<TPipelineEssai>(Creer<TPipelineEssai>([]() -> TBaseXi* { return GetBaseXiUtilisateurs(); }));
    Autorisation.LiensClairs = ALiensClairs;
    Serveur =
        std::make_unique<TKxServeurDonnees>(nullptr, Autorisation, Ref<IPipelineAppels>(Pipeline.get()));
    Partenaire = std::make_unique<TKxClient>(nullptr, AutorisationPartenaire, &Evenements);
    Serveur->Partenaire = Partenaire.get();
    Partenaire->Partenaire = Serveur.get();
    Partenaire->Role = 1;
    Partenaire->ConfigurerLienControleur();
    Partenaire->DefinirPortTcpServeur(QString::number(Controleur->PortTcp()));
    Partenaire->DefinirEcouteur(&EcouteurPartenaire);
    // In place before any connection, since the reply arrives as a later event that
    // ConnecterPartenaire waits for.
    EcouteurPartenaire.ReponseLogin = [this](TKxClient&, int32_t, uint8_t, uint32_t, uint32_t, uint8_t statut,
                                             uint8_t resultat) {
        ReponseLoginPartenaire = std::make_pair(statut, resultat);
    };
    Serveur->SetIdentProfilServeur(Controleur->IdentProfilEssai);
    Partenaire->SetIdentProfilServeur(Controleur->IdentProfilEssai);

    Diffusion = CreerInterlocuteurDiffusionTCP(1, Serveur.get(), {});
    Serveur->TenirInterlocuteur(1, Diffusion);
    VersControleur = CreerInterlocuteurServeur(cInterlocuteurBaseUtilisateurs,
                                               {Ref<ICommuniquantReseau>(Partenaire.get())}, &Evenements, 0);
    Partenaire->TenirInterlocuteur(cInterlocuteurBaseUtilisateurs, VersControleur);

    // Direct mode: the controller is given, nobody is looked for over UDP.
    Serveur->SetAvecUdp(false);
    Serveur->CommunicationTcp()->AdresseLocale = QStringLiteral("127.0.0.1");
    if (!Serveur->Ouvrir()) return;
    // With AAvecPartenaire false the login is skipped and an open server end is enough; with true,
    // the login's outcome decides.
    FPret = !AAvecPartenaire || ConnecterPartenaire();
}

// Waits in turn for the connection number, the controller's host record and the login reply,
// giving up at the first that fails. Clearing the old reply first keeps a second call from taking
// the previous login's answer for its own.
bool TBancServeurDonnees::ConnecterPartenaire() {
    ReponseLoginPartenaire.reset();
    if (!Partenaire->OuvrirCommunications(cCommunicationTcp)) return false;
    if (!AttendreQue([this] { return Partenaire->IdentConnexion() != 0; })) return false;
    // The controller's host record follows the number; a version refused there closes the link.
    if (!AttendreQue([this] { return !Partenaire->VersionServeur.NomApplication.isEmpty(); })) return false;
    if (!VersionControleurAcceptee(Partenaire->VersionServeur)) {
        // The outcome is false either way; the wait lets the link finish closing before the caller
        // looks at it.
        AttendreQue([this] { return !Partenaire->TcpActif(); });
        return false;
    }
    // As the program does: the guest's pair, the supervisor's as the extended one.
    TypeLoginCrypte login, loginEtendu;
    login.DepuisChaine(QString::fromUtf16(LoginInvite));
    loginEtendu.DepuisChaine(QString::fromUtf16(LoginServeurDonneesEssai));
    TypeMotDePasseCrypte motDePasseEtendu;
    motDePasseEtendu.SetValeur(QString::fromUtf16(MotDePasseSuperviseurEssai));
    Partenaire->DemanderIdentification(0, Partenaire->StatutDemande, login, TypeMotDePasseCrypte(),
                                       loginEtendu, motDePasseEtendu);
    // The pair holds the status, then the result; the reply is read only once the wait has
    // succeeded.
    return AttendreQue([this] { return ReponseLoginPartenaire.has_value(); }) &&
           ReponseLoginPartenaire->second == LoginOk;
}

bool TBancServeurDonnees::RelierServicesBaseUtilisateurs() {
    const Ref<IInterlocuteurComplet> i = Supports<IInterlocuteurComplet>(VersControleur);
    TListeProxiesServicesInvocables* liste = i ? i->GetListeProxiesDefaut() : nullptr;
    if (!liste) return false;
    // The base only borrows the list, so the destructor takes it back before the interlocutor
    // forgets it.
    TSetupBaseXi::SetProxiesServices(*BaseServeur->GetBaseXi(), liste);
    return true;
}

TBancServeurDonnees::~TBancServeurDonnees() {
    // The served base goes while the server it is served by is still there.
    FPlanning.reset();
    if (BaseServeur && BaseServeur->GetBaseXi())
        TSetupBaseXi::SetProxiesServices(*BaseServeur->GetBaseXi(), nullptr);
    // Both ends close before their interlocutors are forgotten, and the references held here are
    // dropped before the ends themselves are destroyed.
    if (Serveur) Serveur->FermerCommunications(0, 0, true);
    if (Partenaire) Partenaire->FermerCommunications(0, 0, true);
    if (Serveur) Serveur->OublierInterlocuteurs();
    if (Partenaire) Partenaire->OublierInterlocuteurs();
    Diffusion = nullptr;
    if (auto* i = dynamic_cast<TInterlocuteurServeur*>(VersControleur.get())) i->OublierListeProxiesDefaut();
    VersControleur = nullptr;
    if (Serveur) Serveur->Partenaire = nullptr;
    Serveur.reset();
    Partenaire.reset();
    Pipeline = nullptr;
    if (BaseServeur) BaseServeur->Desenregistrer();
    BaseServeur.reset();
    Controleur.reset();
}

}  // namespace orv::test
