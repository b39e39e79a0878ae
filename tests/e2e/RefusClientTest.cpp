// What a client may not do changes nothing, in the server program on the demo planning:
// a move to a place outside the grid, and a change asked by the guest who consults, are
// refused with their class, and the base file's journal does not grow. A client that holds
// no copy of a table is refused only a row of that table, on its side.
#include <gtest/gtest.h>

#include "e2e/LancementServeur.h"
#include "foundation/types/Proxies.h"
#include "foundation/types/Resultat.h"
#include "model/interfaces/IServiceCours.h"
#include "model/interfaces/ServiceGestionProxies.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/Cours.h"
#include "model/planning/Matiere.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "network/invocation/InvocationServices.h"
#include "peers/client/ClientEssai.h"
#include "server/ServicesAdministrationServeur.h"
#include "services/frame/SerialisateursArticle.h"
#include "services/registry/ProxiesServicesLocauxOV.h"
#include "support/ClassesInvocationEssai.h"

using namespace orv;
using namespace orv::test;

namespace {

// A client logged in, holding its copy of the published base and that base's course service.
struct TClientCoursRefus {
    TClientCoursRefus(uint16_t APort, const QString& ALogin, const QString& AMotDePasse,
                      uint8_t AStatut = DemandeModif)
        : Client(APort) {
        DeclarerClassesInvocationEssai();
        if (!Client.Connecter()) return;
        const auto login = Client.Loguer(ALogin, AMotDePasse, AStatut);
        if (!login || login->second != LoginOk) return;
        DeclarerSerialisateursArticle();
        Client.ChargerProxiesDistants();
        Cours = Client.Proxy<IServiceCours>();
    }
    // The row of the demo's ident AIdent in table T, as this client's copy numbers it.
    template <class T>
    uint32_t Numero(uint32_t AIdent) const {
        return Client.CopieBase()->ObjetRequis<T>()->NumeroParIdent(AIdent);
    }
    // The class of the result a refused move of ACours to APlace on ASemaines carries;
    // empty when the move was not refused.
    QString RefusDeplacement(uint32_t ACours, int32_t APlace, const TypeDomaine& ASemaines) {
        try {
            uint32_t dest = 0, hors = 0;
            AppelerDistant<&IServiceCours::ModifierPlaceSurDomaine>(*Cours, ACours, dest, hors, APlace, Pose,
                                                                    ASemaines, false, false, false, false,
                                                                    ASemaines, TypeDomaine(), false);
        } catch (EResultat& e) {
            const auto* r = dynamic_cast<const TResultat*>(e.GetResultat().get());
            return r ? r->ClassName() : u"EResultat"_qs;
        }
        return {};
    }

    TClientEssai Client;
    TProxyServiceInvocable* Cours = nullptr;
};

}  // namespace

TEST(RefusClient, ABadPlaceAndAConsultantsChangeAreRefusedAndTheJournalDoesNotGrow) {
    TLancementServeur run(true);
    ASSERT_NO_FATAL_FAILURE(run.Demarrer());
    TClientCoursRefus demo(run.PortDonnees, run.Demo.LoginDemo, run.Demo.MotDePasseDemo);
    ASSERT_NE(demo.Cours, nullptr);
    // The demo's course, to move about.
    TypeDomaine semaines;
    semaines.AjouterIntervalle(1, 10);
    const TIdentsDemo& n = run.Demo.Idents;
    const TCardinalDynArray ressources{demo.Numero<TXiRessource>(n.ProfesseurOccupe),
                                       demo.Numero<TXiRessource>(n.Classe),
                                       demo.Numero<TXiRessource>(n.Salle)};
    const int32_t duree = run.Demo.Planning.Grille.PlacesParJour / run.Demo.Planning.Grille.HeuresParJour;
    uint32_t cours = 0;
    AppelerDistant<&IServiceCours::Creer>(*demo.Cours, demo.Numero<TXiMatiere>(n.Matiere), duree, ressources,
                                          TDynArray<TypeDomaine>(ressources.size(), semaines), false,
                                          semaines, semaines, int32_t(semaines.NombreSemaines()), false,
                                          false, TypeOptionsOrdreCours(), cours);
    ASSERT_NE(cours, 0u);
    // The guest logs in as a guest, and consults.
    TClientCoursRefus invite(run.PortDonnees, u"INV"_qs, QString(), DemandeInvite);
    ASSERT_NE(invite.Cours, nullptr);

    const qint64 taille = QFileInfo(run.Base).size();
    struct Ligne {
        const char* nom;
        TClientCoursRefus* client;
        int32_t place;
        QString refus;  // the result's class
    };
    const Ligne lignes[] = {
        {"a place outside the grid", &demo, 1000000, u"TResultatBaseContexteIncorrect"_qs},
        {"the guest who consults", &invite, 0, u"TResultatBaseDroitsInsuffisants"_qs},
    };
    for (const Ligne& l : lignes) {
        SCOPED_TRACE(l.nom);
        // Each client names the course as its own copy numbers it.
        const uint32_t numero = l.client->Numero<TXiCours>(
            demo.Client.CopieBase()->ObjetRequis<TXiCours>()->IdentParNumero(cours));
        EXPECT_EQ(l.client->RefusDeplacement(numero, l.place, semaines), l.refus);
        EXPECT_EQ(QFileInfo(run.Base).size(), taille);
    }
    ASSERT_EQ(run.Arreter(), 0) << run.Erreurs.toStdString();
}

// A client whose copy of the base holds no resources table (an older program) reads the
// services' descriptions all the same, the resource service's whole row of that table
// among them, and gets its proxies; only a call that would carry such a row is refused,
// on the client, with its reason, and the client goes on.
TEST(RefusClient, AClientWithoutATableGetsItsProxiesAndOnlyARowOfThatTableIsRefused) {
    TLancementServeur run(true);
    ASSERT_NO_FATAL_FAILURE(run.Demarrer());
    DeclarerClassesInvocationEssai();
    DeclarerSerialisateursArticle();
    TClientEssai client(run.PortDonnees);
    ASSERT_TRUE(client.Connecter());
    const auto login = client.Loguer(run.Demo.LoginDemo, run.Demo.MotDePasseDemo);
    ASSERT_TRUE(login && login->second == LoginOk);
    client.OmettreTablesCopie({u"RESSOURCE"_qs});
    ASSERT_NO_THROW(client.ChargerProxiesDistants());
    ASSERT_NE(client.CopieBase(), nullptr);
    EXPECT_NE(client.Proxy<IServiceCours>(), nullptr);
    const uint32_t salle =
        client.CopieBase()->ObjetRequis<TXiRessource>()->NumeroParIdent(run.Demo.Idents.Salle);
    TypeRessource r = *client.CopieBase()->ObjetRequis<TXiRessource>()->GetPointeurArticleExistant(salle);
    EXPECT_EQ(client.MessageRefus<IServiceRessource>([&](TProxyServiceInvocable& s) {
        AppelerDistant<&IServiceRessource::Modifier>(s, salle, r);
    }),
              u"La table n'a pas d'image réseau"_qs);
    EXPECT_FALSE(client.Deconnecte);
    ASSERT_EQ(run.Arreter(), 0) << run.Erreurs.toStdString();
}
