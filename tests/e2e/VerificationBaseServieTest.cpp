// The verification service as clients reach it over loopback on a served planning: a
// consultant is refused, a modifier's repair lists the repaired course, and the report is
// written at the start of the served base's log file. And the whole registry a client
// receives: every service offered to planning clients, none kept for the server.
#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>
#include <algorithm>

#include "foundation/runtime/Chemins.h"
#include "model/interfaces/ServiceGestionProxies.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresDemiPension.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "persistance/ListeBases.h"
#include "persistance/NetBase.h"
#include "server/ServicesAdministrationServeur.h"
#include "services/registry/ProxiesServicesLocauxOV.h"
#include "support/ContexteAppelEssai.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

class VerificationBaseServieTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
    }
    TXiCours& Cours() const { return *Banc.BaseServie()->ObjetRequis<TXiCours>(); }
    std::unique_ptr<test::TClientEssai> Modificateur() {
        return Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                           QString::fromUtf16(test::MotDePasseModificationEssai));
    }
    // AResult of a verification in AGenre by AClient, its courses in ARepares (numbers
    // of the served base); the refusal's "class: message", empty when none.
    static QString Verifier(test::TClientEssai& AClient, TypeGenreVerification AGenre, bool& AResult,
                            TCardinalDynArray& ARepares) {
        return AClient.ClasseEtMessageRefus<IServiceTests>([&](TProxyServiceInvocable& s) {
            AppelerDistant<&IServiceTests::VerifierBase>(s, AGenre, ARepares, AResult);
        });
    }

    test::TBancServeurDonnees Banc;
};

TEST_F(VerificationBaseServieTest, AConsultantIsRefusedAModifierRepairsAndTheReportIsWritten) {
    auto client = Modificateur();
    ASSERT_TRUE(client);
    bool trouve = true;
    TCardinalDynArray repares;
    // The generated planning holds what the verification mends: mended first.
    for (int i = 0; i < 4 && trouve; ++i)
        ASSERT_EQ(Verifier(*client, TypeGenreVerification::AvecReparation, trouve, repares), QString());
    ASSERT_FALSE(trouve);
    EXPECT_TRUE(repares.isEmpty());

    std::vector<uint32_t> nonPlaces;
    for (const uint32_t n : Cours().ListeNumeros()) {
        const TypeCours& c = *Cours().GetPointeurArticleExistant(n);
        if (c.ParenteCours == TypeParenteCours::CoursSimple && !EtatCoursPlace(c.Etat))
            nonPlaces.push_back(n);
    }
    ASSERT_FALSE(nonPlaces.empty());
    const uint32_t n = nonPlaces.front();
    TypeCours c = *Cours().GetPointeurArticleExistant(n);
    c.Place = 0;
    {
        const test::TAppelEssai serveur(Banc.BaseServie(), AppelantServeur());  // the setup
        Cours().ModifierArticle(n, c);
    }

    ASSERT_NE(Banc.AjouterUtilisateur(u"LECTEUR"_qs, u"lecture"_qs, GA_Consult), 0u);
    auto lecteur = Banc.Client(u"LECTEUR"_qs, u"lecture"_qs);
    ASSERT_TRUE(lecteur);
    EXPECT_EQ(Verifier(*lecteur, TypeGenreVerification::AvecReparation, trouve, repares),
              u"TResultatBaseDroitsInsuffisants: Droits insuffisants"_qs);
    EXPECT_EQ(Cours().GetPointeurArticleExistant(n)->Place, 0);

    EXPECT_EQ(Verifier(*client, TypeGenreVerification::AvecReparation, trouve, repares), QString());
    EXPECT_TRUE(trouve);
    // Numbers come back as the rows' identifiers, the client holding no copy of the tables.
    ASSERT_EQ(repares.size(), 1u);
    EXPECT_EQ(Cours().NumeroParIdent(repares.front()), n);
    EXPECT_EQ(Cours().GetPointeurArticleExistant(n)->Place,
              Banc.BaseServie()->ObjetRequis<TParametresTemps>()->NombrePlacesSemaine());

    auto* netBase = dynamic_cast<TNetBase*>(NetBaseDeNumero(0));
    ASSERT_TRUE(netBase);
    const QString journal = CheminSansExtension(netBase->GetCheminFichier()) + u".LOG"_qs;
    EXPECT_EQ(client->ClasseEtMessageRefus<IServiceTests>([&](TProxyServiceInvocable& s) {
        AppelerDistant<&IServiceTests::EcrireInfosVerificationsBase>(s);
    }),
              QString());
    QFile f(journal);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << journal.toStdString();
    const QByteArray octets = f.readAll();
    ASSERT_GE(octets.size(), 4);
    EXPECT_EQ(qsizetype(qFromLittleEndian<uint32_t>(octets.constData())) + 4, octets.size());
    const QString texte = QString::fromUtf8(octets.mid(4));
    EXPECT_TRUE(texte.startsWith(u"Réparation de la base \""_qs +
                                 NomSansExtension(netBase->GetCheminFichier()) + u"\" (v."_qs))
        << texte.toStdString();
    EXPECT_TRUE(texte.endsWith(u"\tPlaceInvalide\tEtatInvalide\r\n"_qs)) << texte.toStdString();
}

// A half-day place off the start of lunch, planted in the served base, is put back there by
// a client's repair, through the lunch-break service.
TEST_F(VerificationBaseServieTest, TheRepairPutsTheHalfDayPlaceBackAtTheStartOfLunch) {
    auto* demiPension = Banc.BaseServie()->ObjetRequis<TParametresDemiPension>();
    demiPension->SetActivation(true);
    const int32_t debut = demiPension->Debut();
    demiPension->SetPlaceDemiJournee(debut + 1);
    ASSERT_NE(demiPension->PlaceDemiJournee(), debut);
    auto client = Modificateur();
    ASSERT_TRUE(client);
    bool trouve = false;
    TCardinalDynArray repares;
    ASSERT_EQ(Verifier(*client, TypeGenreVerification::AvecReparation, trouve, repares), QString());
    EXPECT_EQ(demiPension->PlaceDemiJournee(), debut);
    EXPECT_TRUE(demiPension->Activation());
}

QList<TGUID> IdentifiantsVerification(const TypeTableauProxies& ATableau) {
    QList<TGUID> l;
    for (const auto& p : ATableau) l << p->GetIdentifiantService();
    std::sort(l.begin(), l.end());
    return l;
}

// What a planning client asks for: the published base's proxies offered to kind 4.
TEST_F(VerificationBaseServieTest, AClientReceivesEveryPlanningServiceAndNoneKeptForTheServer) {
    auto client = Modificateur();
    ASSERT_TRUE(client);
    TProxyServiceInvocable* publiee = dynamic_cast<TProxyServiceInvocable*>(
        client->ProxiesServeur().GetProxy(IServiceBasePubliee::IID).get());
    ASSERT_TRUE(publiee);
    const TGUID base = AppelerDistant<&IServiceBasePubliee::IdentifiantReseauBasePubliee>(*publiee);
    const Ref<IInvocateurService> invocateur =
        CreerInvocateurReseau(client->Interlocuteur(), base, cMasqueServicesPlanning);
    auto* gestion = Creer<TProxyAutoServiceInvocable>(DescInterface<IServiceGestionProxies>());
    const Ref<IProxyServiceInvocable> garde(static_cast<IProxyServiceInvocable*>(gestion));
    gestion->SetIdentifiantService(IServiceGestionProxies::IID);
    gestion->SetInvocateur(invocateur);
    TypeTableauProxies proxies;
    Ref<IGestionDonneesAnnexes> annexes;
    AppelerDistant<&IServiceGestionProxies::RecupererProxies>(*gestion, cMasqueServicesPlanning, proxies,
                                                              annexes);
    const QList<TGUID> recus = IdentifiantsVerification(proxies);

    const TListeProxiesServicesInvocables& serveur = *Banc.BaseServie()->ProxiesServices();
    EXPECT_EQ(recus, IdentifiantsVerification(serveur.TableauProxies(cMasqueServicesPlanning)));
    for (const TGUID& id : {IServiceTests::IID, IServicePartition::IID, IServiceJourFerie::IID})
        EXPECT_TRUE(recus.contains(id)) << id.ToString().toStdString();
    int serveurSeul = 0;
    for (const auto& p : serveur.TableauProxies(0xFFFFFFFFu)) {
        if (p->GetTypeDeClient() != cMasqueServeurSeul) continue;
        ++serveurSeul;
        EXPECT_FALSE(recus.contains(p->GetIdentifiantService()));
    }
    EXPECT_GT(serveurSeul, 0);
}

}  // namespace
}  // namespace orv
