// The shared bench of the service tests: a generated planning served as the program serves
// it, reached by clients over loopback as users of each level; and what that server
// refuses its clients.
#include <gtest/gtest.h>

#include "model/interfaces/services/ServicesTables.h"
#include "model/reference/Calendrier.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "network/services/GestionModeExclusif.h"
#include "network/users/OrdresModificationBaseUtilisateurs.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/AutorisationEssai.h"
#include "support/BoucleEvenements.h"
#include "support/EcouteurModeExclusifEssai.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

// A request that counts its runs: none of a refused order's.
class TRequeteTemoinRefus : public TRequeteReseau {
    ORV_CLASSE(TRequeteTemoinRefus, TRequeteReseau)
public:
    using TRequeteReseau::TRequeteReseau;
    static inline int Executions = 0;
    Ref<IResultat> Traiter() override {
        ++Executions;
        return {};
    }
};

class BancServeurDonneesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
    }
    // The calendars' labels and the civilities' names of the served base, sorted.
    QStringList Calendriers() const {
        QStringList r;
        auto* table = Banc.BaseServie()->ObjetRequis<TXiCalendrier>();
        for (uint32_t n : table->Numeros()) r << table->GetPointeurArticleExistant(n)->Libelle;
        r.sort();
        return r;
    }
    QStringList Civilites() const {
        QStringList r;
        auto* table = Banc.BaseServie()->ObjetRequis<TXiCivilite>();
        for (uint32_t n : table->Numeros()) r << table->GetPointeurArticleExistant(n)->Nom;
        r.sort();
        return r;
    }
    // The refusal's message; empty when the call went through.
    template <class I, class F>
    static QString Appeler(test::TClientEssai& AClient, F&& AAppel) {
        return AClient.template MessageRefus<I>(std::forward<F>(AAppel));
    }

    test::TBancServeurDonnees Banc;
};

TEST_F(BancServeurDonneesTest, AModifierCreatesACalendarInTheServedBase) {
    auto client = Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                              QString::fromUtf16(test::MotDePasseModificationEssai));
    ASSERT_TRUE(client);
    QStringList attendus = Calendriers();
    EXPECT_EQ(Appeler<IServiceCalendrier>(*client,
                                          [](TProxyServiceInvocable& s) {
                                              TNumero<TXiCalendrier> cree;
                                              AppelerDistant<&IServiceCalendrier::Creer>(
                                                  s, u"Semestre d'essai"_qs, TNumero<TXiCalendrier>(), false,
                                                  cree);
                                          }),
              QString());
    attendus << u"Semestre d'essai"_qs;
    attendus.sort();
    EXPECT_EQ(Calendriers(), attendus);
}

// One row per order the data server refuses its client, each over loopback: the refusal
// carrier with what it says, and nothing run or changed here (the witness request never
// ran, the served base kept its civilities and the users copy its users). The row
// without partner goes last: it takes the controller's link down.
TEST_F(BancServeurDonneesTest, EachOrderRefusedIsAnsweredWithItsRefusalAndChangesNothing) {
    TOrdreModificationBaseUtilisateurs::Declarer();
    TSerializable::DeclarerMetaInfoClasse(
        static_cast<const TClasseSerialisable&>(TRequeteTemoinRefus::ClassType()));
    TRequeteTemoinRefus::Executions = 0;
    ASSERT_NE(Banc.AjouterUtilisateur(u"LECTEUR"_qs, u"lecture"_qs, GA_Consult), 0u);
    const Ref<TGestionEtatModeExclusifServeur> mode(Creer<TGestionEtatModeExclusifServeur>());
    Banc.Serveur->BrancherModeExclusif(mode.get());
    Banc.Autorisation.DefinirModeExclusif(mode.get());
    const test::TEcouteurModeExclusifEssai ecouteur(*mode, *Banc.Serveur);
    // The mode's notices reach the clients of this process: refused there, not run.
    test::TAutorisationParFonction notices([](TOrdreReseau&) { return false; });
    const QString modif = QString::fromUtf16(test::LoginModificationEssai);
    const QString motDePasse = QString::fromUtf16(test::MotDePasseModificationEssai);
    const auto modificateur = [&] {
        auto c = Banc.Client(modif, motDePasse);
        if (c) c->Kx().DefinirAutorisation(notices);
        return c;
    };
    const auto temoin = [](test::TClientEssai& c) {
        TRequeteTemoinRefus requete;
        requete.AvecReponse = true;
        c.EnvoyerOrdreBrut(TRequeteTemoinRefus::ClassType().NomClasse(), EcrireRequeteOrdre(requete));
    };
    const QString forcee = u" Réponse forcée sur requete non autorisée"_qs;
    std::unique_ptr<test::TClientEssai> detenteur;

    struct Ligne {
        const char* nom;
        std::function<std::unique_ptr<test::TClientEssai>()> client;  // in the row's state
        std::function<void(test::TClientEssai&)> envoyer;
        QString message;  // what the refusal says (contained)
    };
    const Ligne lignes[] = {
        {"an order before login",
         [&] {
             auto c = std::make_unique<test::TClientEssai>(Banc.Serveur->PortEcoute());
             return c->Connecter() ? std::move(c) : nullptr;
         },
         temoin, forcee},
        {"a client's users-base order", modificateur,
         [](test::TClientEssai& c) {
             TOrdreModificationUtilisateur changement(nullptr, TypeUtilisateur(), 1, 0);
             c.EnvoyerOrdreBrut(changement.ClassName(), EcrireRequeteOrdre(changement));
         },
         u"TOrdreModificationUtilisateur"_qs},
        {"exclusive mode held by another",
         [&]() -> std::unique_ptr<test::TClientEssai> {
             // Both fetch their proxies first: those are requests too.
             auto c = modificateur();
             detenteur = modificateur();
             TypeClientIP d;
             if (!c || !detenteur || !Banc.Serveur->LireClient(detenteur->Kx().IdentConnexion(), d) ||
                 !mode->DemanderModeExclusif(d.IdentConnexion, AE_ChangementManuelMode))
                 return nullptr;
             return c;
         },
         temoin, forcee},
        {"a request on a link the server answers in clear",
         [&]() -> std::unique_ptr<test::TClientEssai> {
             auto c = modificateur();
             if (!c) return nullptr;
             // The server writes in clear to this client from now on, and the client reads so.
             TypeInfosFluxDonnees flux;
             const int32_t n = c->Kx().IdentConnexion();
             if (!Banc.Serveur->CommunicationTcpServeur().GetInfosFluxDonnees(n, flux)) return nullptr;
             flux.Format[0] = TypeFormatFluxDonnees();
             Banc.Serveur->CommunicationTcpServeur().SetInfosFluxDonnees(n, flux);
             TypeInfosFluxDonnees fluxClient;
             if (!c->Kx().CommunicationTcpClient().GetInfosFluxDonnees(0, fluxClient)) return nullptr;
             fluxClient.Format[1] = TypeFormatFluxDonnees();
             c->Kx().CommunicationTcpClient().SetInfosFluxDonnees(0, fluxClient);
             return c;
         },
         temoin, forcee},
        {"a consultant's change", [&] { return Banc.Client(u"LECTEUR"_qs, u"lecture"_qs); },
         [](test::TClientEssai& c) {
             c.MessageRefus<IServiceCivilite>([](TProxyServiceInvocable& s) {
                 uint32_t cree = 0;
                 AppelerDistant<&IServiceCivilite::Creer>(s, u"Dr"_qs, cree);
             });
         },
         u"Droits insuffisants"_qs},
        {"an unknown class relayed without partner",
         [&] {
             auto c = modificateur();
             Banc.Partenaire->FermerCommunications(0, 0, true);
             return c;
         },
         [](test::TClientEssai& c) {
             c.EnvoyerOrdreBrut(u"TOrdreReserveAuControleur"_qs, QByteArray("demande"));
         },
         LoadResString(KxServeurDonnees_RS_RetransmissionImpossible)},
    };
    TXiUtilisateur& utilisateurs = *Banc.BaseServeur->GetBaseXi()->Utilisateurs();
    const size_t nombreUtilisateurs = utilisateurs.ListeNumeros().size();
    const QStringList civilites = Civilites();
    const QString refus = TOrdreDeclencherException::ClassType().NomClasse();
    for (const Ligne& l : lignes) {
        SCOPED_TRACE(l.nom);
        const std::unique_ptr<test::TClientEssai> client = l.client();
        ASSERT_TRUE(client);
        const qsizetype recues = client->ReponsesRecues.size();
        l.envoyer(*client);
        ASSERT_TRUE(test::AttendreQue([&] { return client->ReponsesRecues.size() > recues; }));
        EXPECT_EQ(client->ReponsesRecues.last(), refus);
        EXPECT_TRUE(client->MessageDerniereException().contains(l.message))
            << client->MessageDerniereException().toStdString();
        EXPECT_EQ(TRequeteTemoinRefus::Executions, 0);
        EXPECT_EQ(Civilites(), civilites);
        EXPECT_EQ(utilisateurs.ListeNumeros().size(), nombreUtilisateurs);
        if (detenteur) {
            TypeClientIP d;
            ASSERT_TRUE(Banc.Serveur->LireClient(detenteur->Kx().IdentConnexion(), d));
            mode->LibererModeExclusif(d.IdentConnexion, false, AE_ChangementManuelMode);
            detenteur.reset();
        }
    }
    Banc.Autorisation.DefinirModeExclusif(nullptr);
    Banc.Serveur->BrancherModeExclusif(nullptr);
}

}  // namespace
}  // namespace orv
