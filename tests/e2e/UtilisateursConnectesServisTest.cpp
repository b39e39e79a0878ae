// The operator's tools reached through the running program. The listing of connected users
// as the server program serves the demo: a web server as the guest and the demo user, listed
// through the server's own information service by the supervisor, read as the window of
// connected users shows them; a message reaches the demo user, then its disconnection with
// cause 2. The base comparison of the developer menu against a data server that serves a
// planning: the server's image and its client's copy's, side by side, with equal tables.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QTemporaryDir>
#include <map>

#include "admin/connected/ListeUtilisateursConnectes.h"
#include "e2e/LancementServeur.h"
#include "foundation/application/ApplicationDB.h"
#include "foundation/runtime/Chemins.h"
#include "model/schema/BaseXiOV.h"
#include "network/invocation/OrdresComparaisonBases.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "peers/demo/PlanningDemo.h"
#include "persistance/ListeBases.h"
#include "persistance/NetBase.h"
#include "platform/Shell.h"
#include "server/ServicesAdministrationServeur.h"
#include "server/fenetre/FichesAdministration.h"
#include "support/BoucleEvenements.h"
#include "support/ClassesInvocationEssai.h"
#include "support/GenerateurPlanning.h"
#include "xi/BaseXi.h"
#include "xi/XiClientServeur.h"

using namespace orv;
using namespace orv::test;

namespace {

// The guest logs in as a web server does: with the supervisor's pair behind it.
void LoguerWeb(TClientEssai& AClient, const QString& AMotDePasseSuperviseur) {
    ASSERT_TRUE(AClient.Connecter());
    const auto r = AClient.Loguer(QString::fromUtf16(LoginInvite), QString(), u"SPR"_qs,
                                  AMotDePasseSuperviseur, DemandeInvite, DemandeInvite);
    ASSERT_TRUE(r && r->second == LoginOk);
    ASSERT_NO_THROW(AClient.ChargerProxiesDistants());
}

void LoguerClient(TClientEssai& AClient, const QString& ALogin, const QString& AMotDePasse, uint8_t AStatut,
                  bool ABase) {
    ASSERT_TRUE(AClient.Connecter());
    const auto r = AClient.Loguer(ALogin, AMotDePasse, AStatut);
    ASSERT_TRUE(r && r->second == LoginOk) << qPrintable(ALogin);
    ASSERT_NO_THROW(AClient.ChargerProxiesDistants(ABase));
}

// The row of a connection in the listing; nullptr when none.
const TypeAffUtilisateurConnecte* LigneDe(const TModeleListeUtilisateursConnectes& AModele, int32_t AIdent) {
    for (uint32_t n = 1; n <= AModele.Table.Nombre(); ++n)
        if (int32_t(AModele.Table.Lire(n).IdentConnexion) == AIdent) return &AModele.Table.Lire(n);
    return nullptr;
}

TEST(UtilisateursConnectesServis, TheSupervisorListsTheGuestWebLinkMessagesAndDisconnectsTheDemoUser) {
    DeclarerClassesInvocationEssai();  // the proxies' classes, whichever test ran first
    TLancementServeur run(true);
    ASSERT_NO_FATAL_FAILURE(run.Demarrer());
    TClientEssai web(run.PortDonnees, GP_ServeurHttp), demo(run.PortDonnees), admin(run.PortDonnees);
    ASSERT_NO_FATAL_FAILURE(LoguerWeb(web, run.Demo.MotDePasseSuperviseur));
    ASSERT_NO_FATAL_FAILURE(
        LoguerClient(demo, run.Demo.LoginDemo, run.Demo.MotDePasseDemo, DemandeModif, true));
    ASSERT_NO_FATAL_FAILURE(
        LoguerClient(admin, u"SPR"_qs, run.Demo.MotDePasseSuperviseur, DemandeModif, false));
    TProxyServiceInvocable* infos = admin.Proxy<IServiceInfosServeur>();
    ASSERT_NE(infos, nullptr);

    bool exclusif = true;
    TAffUtilisateurConnecteDynArray lignes;
    AppelerDistant<&IServiceInfosServeur::GetInfosClientsConnectes>(*infos, exclusif, lignes);
    EXPECT_FALSE(exclusif);
    TModeleListeUtilisateursConnectes modele;
    modele.LibelleUtilisateur = [](const QString&) { return QString(); };
    // The server's records of the connections hold their logins; the remote listing does not.
    const std::map<int32_t, QString> logins = {{web.Kx().IdentConnexion(), u"INV"_qs},
                                               {demo.Kx().IdentConnexion(), run.Demo.LoginDemo},
                                               {admin.Kx().IdentConnexion(), u"SPR"_qs}};
    modele.Login = [&](const TypeAffUtilisateurConnecte& l) {
        const auto it = logins.find(int32_t(l.IdentConnexion));
        return it == logins.end() ? QString() : it->second;
    };
    for (const TypeAffUtilisateurConnecte& l : lignes) modele.Table.AjouterUtilisateurConnecte(l);
    const TypeAffUtilisateurConnecte* invite = LigneDe(modele, web.Kx().IdentConnexion());
    const TypeAffUtilisateurConnecte* utilisateur = LigneDe(modele, demo.Kx().IdentConnexion());
    const TypeAffUtilisateurConnecte* superviseur = LigneDe(modele, admin.Kx().IdentConnexion());
    ASSERT_TRUE(invite && utilisateur && superviseur);
    EXPECT_EQ(modele.TexteCellule(ccCode, *invite, Now()), QString());
    EXPECT_EQ(modele.TexteCellule(ccUtilisateur, *invite, Now()), u"Orvelane.net"_qs);
    EXPECT_EQ(modele.TexteCellule(ccEtat, *invite, Now()), u"Connecté"_qs);
    EXPECT_EQ(TModeleListeUtilisateursConnectes::NomImage(*invite), u"IdentificationApplicationNet"_qs);
    EXPECT_EQ(modele.TexteCellule(ccEtat, *utilisateur, Now()), u"Connecté en modification"_qs);
    // The supervisor fetched no base: still choosing one.
    EXPECT_EQ(modele.TexteCellule(ccEtat, *superviseur, Now()), u"Choix d'une base"_qs);
    EXPECT_EQ(modele.ConnexionsActives({1, 2, 3}).size(), 2u);

    const uint32_t ident = utilisateur->IdentConnexion;
    AppelerDistant<&IServiceInfosServeur::EnvoyerMessageClientConnecte>(*infos, ident, u"Fin de séance"_qs);
    ASSERT_TRUE(AttendreQue([&] { return !demo.MessagesRecus.isEmpty(); }));
    EXPECT_EQ(demo.MessagesRecus, QStringList{u"Fin de séance"_qs});
    AppelerDistant<&IServiceInfosServeur::DeconnecterClientConnecte>(
        *infos, ident, uint8_t(cCauseDeconnexionAdministrateur));
    ASSERT_TRUE(AttendreQue([&] { return !demo.CausesDeconnexion.empty(); }));
    EXPECT_EQ(demo.CausesDeconnexion, std::vector<uint8_t>{cCauseDeconnexionAdministrateur});
    EXPECT_TRUE(web.MessagesRecus.isEmpty());
    EXPECT_TRUE(web.CausesDeconnexion.empty());
    ASSERT_EQ(run.Arreter(), 0) << run.Erreurs.toStdString();
}

QStringList FichiersSav(const QString& ADossier) {
    QStringList r;
    for (QDirIterator it(ADossier, {u"*.SAV"_qs}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        r << it.next();
    r.sort();
    return r;
}

// Each table's net name and row count, from an image file read as a base.
QStringList TablesDe(const QString& AFichier) {
    QStringList r;
    TBaseDemoLue lue = LireBaseDemo(AFichier);
    for (int32_t i = 0; i < lue.Base->NombreTables(); ++i) {
        TXiClientServeur_* t = lue.Base->GetTableFromIndex(i);
        r << t->ClassName() + u'=' + QString::number(t->NombreArticles());
    }
    return r;
}

TEST(ComparaisonBasesServie, TheDeveloperMenuLeavesTheServerImageBesideTheClientCopyWithEqualTables) {
    TBancServeurDonnees banc;
    ASSERT_TRUE(banc.Pret());
    ASSERT_TRUE(banc.ServirPlanning(TDescriptionPlanning::Minuscule()));
    auto client = banc.Client(QString::fromUtf16(LoginModificationEssai),
                              QString::fromUtf16(MotDePasseModificationEssai));
    ASSERT_TRUE(client);
    ASSERT_NE(client->CopieBase(), nullptr);
    QTemporaryDir serveur, clients;
    // What the clients receive goes to this process's comparison folder, whatever the order names.
    const QString ancien = DossierComparaisonBases();
    DossierComparaisonBases() = clients.path();
    QStringList ouverts;
    const platform::Shell::Opener lanceur = platform::Shell::SetOpener([&](const QString& c) {
        ouverts << c;
        return true;
    });
    const int32_t courante = NumeroBaseCourante();
    const int32_t bases = ListeNetBasesGlobale().RangLibre();
    const QString dossier = ComparerBases(*banc.Serveur, serveur.path());
    EXPECT_EQ(ouverts, QStringList{dossier});
    EXPECT_EQ(NumeroBaseCourante(), courante);
    EXPECT_EQ(ListeNetBasesGlobale().RangLibre(), bases);
    const QString jour = FormatDateTime(u"yyyy-mm-dd", Now());
    EXPECT_EQ(dossier, TPath::Make(serveur.path(), jour));
    const QStringList images = FichiersSav(serveur.path());
    ASSERT_EQ(images.size(), 2) << images.join(u' ').toStdString();
    // The re-read copy is named after the served base.
    const QString nom = TPath::NomSansDerniereExtension(TPath::NomFichier(CheminDeNetBase(0)));
    EXPECT_EQ(TPath::NomFichier(images[0]), NomFichierComparaison(nom, NomPosteLocal(), u"FICHIER"_qs));
    EXPECT_EQ(TPath::NomFichier(images[1]), NomFichierComparaison(nom, NomPosteLocal(), u"MEMOIRE"_qs));
    ASSERT_TRUE(AttendreQue([&] { return FichiersSav(clients.path()).size() == 1; }));
    const QString copie = FichiersSav(clients.path()).front();
    EXPECT_TRUE(copie.endsWith(u"_MEMOIRE.SAV"_qs));
    EXPECT_EQ(TPath::NomFichier(TPath::Dossier(copie).chopped(1)), jour);
    EXPECT_EQ(TablesDe(copie), TablesDe(images[1]));
    EXPECT_EQ(TablesDe(images[0]), TablesDe(images[1]));
    auto* servie = dynamic_cast<TNetBase*>(ListeNetBasesGlobale().GetNetBase(0));
    ASSERT_NE(servie, nullptr);
    EXPECT_FALSE(servie->Option(onb_SansIdentifiant));
    platform::Shell::SetOpener(lanceur);
    DossierComparaisonBases() = ancien;
}

}  // namespace
