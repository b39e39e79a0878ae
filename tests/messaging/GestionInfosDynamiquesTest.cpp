/*
 * Checks the manager of news messages and menus against a fixed feed placed in a temporary cache
 * folder. A derived manager swaps the window for a recorder, so the tests compare the HTML pages
 * it would show and the menu items it inserts. The current user's audience and login decide what
 * comes out, which is why the tests announce a user before asking for messages or menus meant for
 * one. The cache folder, the installed views, the registry and the desktop opener are shared by
 * the whole process, so whatever a test sets there is put back when it ends. A last test covers
 * the browser window on its own.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextBrowser>

#include "foundation/settings/RegistreParametres.h"
#include "messaging/GestionInfosDynamiques.h"
#include "messaging/forms/FicheSkinneeBrowser.h"
#include "messaging/forms/MenusInfosDynamiques.h"
#include "messaging/forms/VuesMessagerie.h"
#include "platform/Shell.h"
#include "support/BoucleEvenements.h"
#include "support/PairsTls.h"
#include "ui/kit/skin/JeuxCouleurs.h"

using namespace orv;
using namespace Qt::StringLiterals;

namespace {

// Wraps a plain login in the type that NotificationUtilisateurChange takes, so a test can name its
// user by an ordinary string.
TypeLoginCrypte Login(const QString& ALogin) {
    TypeLoginCrypte l;
    l.DepuisChaine(ALogin);
    return l;
}

// Records what the manager shows; the check box says whether the user marks read.
struct FicheTemoin : IHTMLAffichable {
    // The pages go into a list owned by the manager because the manager owns the window through a
    // unique_ptr and may destroy it once shown. ACocher is copied, so it is fixed for the life of
    // this window.
    explicit FicheTemoin(QStringList& APages, bool ACocher) : FPages(APages), FCocher(ACocher) {}
    // Returns at once, so no test waits in a modal loop.
    int AfficherModal() override { return 1; }
    void ChargerContenuHTML(const QString& APage) override { FPages << APage; }
    // A recognisable marker: the priority test looks for it after the feed's own style, inside the
    // same STYLE element.
    QString StyleBarresDefilement() override { return u"/*barres*/"_s; }
    void SetCaseMessagesLusVisible(bool) override {}
    bool CaseMessagesLusCochee() override { return FCocher; }
    QStringList& FPages;
    bool FCocher;
};

// Replaces the creation of the window and nothing else; the choice of messages, the read marks and
// the menus run through the real manager.
class GestionTemoin : public TGestionInfosDynamiques {
public:
    QStringList Pages;
    // Read when a window is created, so a test must set it before it calls Montrer.
    bool Cocher = false;

protected:
    std::unique_ptr<IHTMLAffichable> CreerFiche() override {
        return std::make_unique<FicheTemoin>(Pages, Cocher);
    }
};

// Three messages and two menus, each there for one case. p1 (priority 1) and p2 (priority 2) are
// for everyone, while prof (priority 0) is for teachers. Site has no target; Profs holds a single
// link aimed at teachers, so the submenu has something to show only to them.
const char* const cReponse =
    "<InfosDynamiques><LastBuiltDate>d</LastBuiltDate><channel><style version=\"1\">p {}</style>"
    "<item><guid>p1</guid><description>une "
    "fois</description><priority>1</priority><target>tous</target></item>"
    "<item><guid>p2</guid><description>par "
    "utilisateur</description><priority>2</priority><target>tous</target>"
    "</item><item><guid>prof</guid><description>aux "
    "profs</description><priority>0</priority><target>prof</target>"
    "</item></channel><menus><menu><title>Site</title><link>https://exemple.fr/</link></menu>"
    "<menu><title>Profs</title><menus><menu><title>Guide</title><link>http://exemple.fr/guide</link>"
    "<target>prof</target></menu></menus></menu></menus></InfosDynamiques>";

// The window layer's views, installed as the administration window installs them.
struct VuesFenetre {
    // Ties the installation to a scope. One test asserts that no view is installed, so a set of
    // views left behind by another test would make it fail.
    VuesFenetre() { InstallerVuesMessagerie(); }
    ~VuesFenetre() { RetirerVuesMessagerie(); }
};

class GestionInfosDynamiquesTest : public ::testing::Test {
protected:
    // The folder is a static setting, so several managers made in one test share the same cache.
    // That is how a second manager can stand for the next run of the program.
    void SetUp() override {
        TInfosDynamiques::DefinirDossierCache(m_dossier.path());
        m_gestion = Ref<GestionTemoin>(Creer<GestionTemoin>());
    }
    // Runs before m_dossier is destroyed, so the static setting does not go on naming a folder
    // that has been deleted.
    void TearDown() override { TInfosDynamiques::DefinirDossierCache({}); }
    void Remplir() { ASSERT_TRUE(TInfosDynamiques::MettreAJourCache(QString::fromUtf8(cReponse))); }
    // Clears the record first, so the result holds the pages of this call alone. An empty
    // APriorites does not mean no message: it leaves the priorities unfiltered.
    QStringList Montrer(std::vector<int32_t> APriorites, bool AForce = false) {
        m_gestion->Pages.clear();
        m_gestion->AfficherInformations(APriorites, AForce);
        return m_gestion->Pages;
    }
    QTemporaryDir m_dossier;
    Ref<GestionTemoin> m_gestion;
};

}  // namespace

// Status 0 must stop both the download and the menus; status 1 then lets the same manager
// download.
TEST_F(GestionInfosDynamiquesTest, StatusZeroStartsNoDownloadAndBuildsNoMenu) {
    Remplir();
    TMenuItem menu;
    TMenuItem* ancre = menu.Ajouter(u"Aide"_s);
    m_gestion->SetStatut(0);
    m_gestion->LancerRecuperation({});
    EXPECT_FALSE(m_gestion->Etat().Thread);
    m_gestion->ConstruireMenus(ancre, false, false);
    EXPECT_EQ(menu.Nombre(), 1);

    // Status 1: the download runs against the service and its answer lands in the cache.
    test::PairWeb pair;
    ASSERT_TRUE(pair.Pret());
    // Works on a copy of the feed in which p1 reads "nouveau" instead of "une fois", so the
    // downloaded answer can be told from the one Remplir put in the cache.
    pair.Repondre(u"DemanderInfosDynamiques"_s, QByteArray(cReponse).replace("une fois", "nouveau"));
    // The manager takes the service's address from the session settings, so the registry has to be
    // open before the address is written and released once the test is done with it.
    InitialiserRegistre(TypeVersion({9, 2}, u"EssaiInfosDynamiques"_s), 10);
    EcrireValeurSession(u"URL Infos Dynamiques"_s, pair.Url());
    bool fini = false;
    // Set before the download starts, so its end cannot be missed.
    m_gestion->OnRecuperationTerminee = [&] { fini = true; };
    m_gestion->SetStatut(1);
    m_gestion->LancerRecuperation({});
    // Must be checked before the event loop turns, because the end of the download is delivered
    // through the loop.
    EXPECT_FALSE(m_gestion->Etat().InformationsDisponibles()) << "nothing reads the cache during a download";
    ASSERT_TRUE(test::AttendreQue([&] { return fini; }));
    EXPECT_EQ(pair.Demandes().size(), 1);
    EXPECT_TRUE(Montrer({}).join(u"").contains(u"nouveau"));
    // Clears the address while the registry is still open; the address belongs to a pair that dies
    // with this test.
    EcrireValeurSession(u"URL Infos Dynamiques"_s, {});
    LibererRegistre();
}

// Priority 1 is remembered for the run, priority 2 for each user, so a change of user brings back
// the second kind.
TEST_F(GestionInfosDynamiquesTest, PriorityOneShowsOncePerRunAndPriorityTwoOncePerUser) {
    Remplir();
    m_gestion->NotificationUtilisateurChange(Cible(CID_Administrateur), Login(u"jean"_s));
    const QStringList premiere = Montrer({1});
    ASSERT_EQ(premiere.size(), 1);
    // The page puts the feed's style and the window's scroll bar style in one STYLE element, then
    // the description as it stands. Only "une fois" is in the body, since p2 and prof have other
    // priorities.
    EXPECT_TRUE(premiere[0].startsWith(u"<HTML><STYLE>p {} /*barres*/</STYLE><BODY>une fois</BODY>"));
    EXPECT_TRUE(Montrer({1}).isEmpty()) << "once per run";

    EXPECT_EQ(Montrer({2}).size(), 1);
    EXPECT_TRUE(Montrer({2}).isEmpty()) << "jean saw it";
    // Same manager and same run: only the login has changed, so the page that returns shows that
    // the memory is kept by user.
    m_gestion->NotificationUtilisateurChange(Cible(CID_Administrateur), Login(u"paul"_s));
    EXPECT_EQ(Montrer({2}).size(), 1) << "paul did not";

    // Without a user, priority 2 shows nothing.
    Ref<GestionTemoin> anonyme(Creer<GestionTemoin>());
    anonyme->AfficherInformations({2}, false);
    EXPECT_TRUE(anonyme->Pages.isEmpty());
}

TEST_F(GestionInfosDynamiquesTest, ReadMessagesAreNotShownAgainSaveByTheMenuCommand) {
    Remplir();
    m_gestion->NotificationUtilisateurChange(Cible(CID_Professeur), Login(u"jean"_s));
    m_gestion->Cocher = true;
    // With the box ticked, showing the message also writes a read mark for this login in the
    // cache, where the next manager finds it.
    ASSERT_EQ(Montrer({2}).size(), 1);  // jean marks p2 read

    Ref<GestionTemoin> suivant(Creer<GestionTemoin>());  // the next run
    // The login is in capitals here and in small letters above, yet it must lead to the same read
    // marks.
    suivant->NotificationUtilisateurChange(Cible(CID_Professeur), Login(u"JEAN"_s));
    suivant->AfficherInformations({2}, false);
    EXPECT_TRUE(suivant->Pages.isEmpty()) << "read marks outlive the run, whatever the letter case";
    // AForce passes over the read marks: p2 comes back although jean has read it. The three
    // messages follow the feed's order with a separator between them, and "aux profs" is there
    // because the user is a teacher.
    suivant->AfficherInformations({}, true);
    ASSERT_EQ(suivant->Pages.size(), 1);
    EXPECT_TRUE(suivant->Pages[0].contains(u"une fois<BR><BR><HR>par utilisateur<BR><BR><HR>aux profs"));
}

TEST_F(GestionInfosDynamiquesTest, MenusAreBuiltOncePerKindAndAgainAfterAUserChange) {
    Remplir();
    VuesFenetre vues;
    m_gestion->SetStatut(1);
    TMenuItem menu;
    menu.Ajouter(u"Avant"_s);
    TMenuItem* ancre = menu.Ajouter(u"Aide"_s);
    // Takes the captions in order and adds " (off)" to disabled items, so one comparison covers
    // presence, position and state.
    auto libelles = [&] {
        QStringList l;
        for (const auto& i : menu.Items) l << i->Caption + (i->Enabled ? u""_s : u" (off)"_s);
        return l;
    };
    // New items go just before the anchor: "Avant" stays first and "Aide" last. No user has been
    // announced yet, so only what is meant for everyone appears.
    m_gestion->ConstruireMenus(ancre, false, false);
    EXPECT_EQ(libelles(), (QStringList{u"Avant"_s, u"Voir les informations..."_s, u"Site"_s, u"Aide"_s}))
        << "the teachers' submenu has nothing for everyone";
    m_gestion->ConstruireMenus(ancre, false, false);
    EXPECT_EQ(menu.Nombre(), 4) << "once per kind";

    // A change of user makes the manager forget that this kind was built. The next call replaces
    // the old items instead of doubling them: five captions, with Profs now among them.
    m_gestion->NotificationUtilisateurChange(Cible(CID_Professeur), Login(u"jean"_s));
    m_gestion->ConstruireMenus(ancre, false, false);
    EXPECT_EQ(libelles(),
              (QStringList{u"Avant"_s, u"Voir les informations..."_s, u"Site"_s, u"Profs"_s, u"Aide"_s}));
    // Profs holds the one Guide link, and the link's Parent must point back to the submenu that
    // owns it.
    EXPECT_EQ(menu.Items[3]->Nombre(), 1);
    EXPECT_EQ(menu.Items[3]->Items[0]->Parent, menu.Items[3].get());

    // Links open through the desktop, and only http and https ones.
    QStringList ouverts;
    // SetOpener returns the opener it replaces. It has to be put back before the test ends,
    // because this one writes to a local list.
    const auto ancien = platform::Shell::SetOpener([&](const QString& ACible) {
        ouverts << ACible;
        return true;
    });
    // Index 2 is Site, after "Avant" and the news item.
    menu.Items[2]->OnClick();
    EXPECT_FALSE(TMenusInfosDynamiques::OuvrirURLMenu(u"file:///etc/passwd"_s));
    EXPECT_FALSE(TMenusInfosDynamiques::OuvrirURLMenu(u"javascript:alert(1)"_s));
    platform::Shell::SetOpener(ancien);
    // One entry only: the two refused addresses never reached the opener.
    EXPECT_EQ(ouverts, QStringList{u"https://exemple.fr/"_s});

    // With the last argument true the manager takes its own items away and leaves the two that the
    // test added.
    m_gestion->ConstruireMenus(ancre, false, true);
    EXPECT_EQ(libelles(), (QStringList{u"Avant"_s, u"Aide"_s}));

    // Nothing for the audience: the news item is there, disabled.
    m_gestion->NotificationUtilisateurChange(Cible(CID_Consultant), Login(u"jean"_s));
    // This cache holds one message for teachers and no menus, while the current user is a
    // consultant.
    ASSERT_TRUE(
        TInfosDynamiques::MettreAJourCache(u"<InfosDynamiques><channel><item><guid>a</guid><description>x</"
                                           u"description><target>prof</target></item>"
                                           u"</channel></InfosDynamiques>"_s));
    m_gestion->ConstruireMenus(ancre, true, false);
    EXPECT_EQ(libelles(), (QStringList{u"Avant"_s, u"Voir les informations... (off)"_s, u"Aide"_s}));
}

// Without the window layer (service mode) the manager has no window and no menu: nothing
// is shown, and the priority messages stay unseen for the run that can show them.
TEST_F(GestionInfosDynamiquesTest, WithoutTheWindowLayerNothingIsShownNorMarkedSeen) {
    Remplir();
    ASSERT_EQ(VueInfosDynamiques(), nullptr);
    // The plain manager, not GestionTemoin: its window can only come from the installed views, and
    // there are none yet.
    const Ref<TGestionInfosDynamiques> gestion(Creer<TGestionInfosDynamiques>());
    gestion->SetStatut(1);
    gestion->NotificationUtilisateurChange(Cible(CID_Administrateur), Login(u"jean"_s));
    // Forced, with three priorities: even this call must neither show a page nor mark a message as
    // seen.
    gestion->AfficherInformations({1, 2, 3}, true);
    // The set is compared again after the call, to show that no priority was taken out of it as
    // already seen.
    TypeEnsemblePriorites priorites{1, 2, 3};
    EXPECT_TRUE(gestion->Etat().IlYaDesMessagesAAfficher(priorites));
    EXPECT_EQ(priorites, (TypeEnsemblePriorites{1, 2, 3}));
    TMenuItem menu;
    TMenuItem* ancre = menu.Ajouter(u"Aide"_s);
    gestion->ConstruireMenus(ancre, false, false);
    EXPECT_EQ(menu.Nombre(), 1);

    // Once the window layer is there, the same manager builds its items.
    VuesFenetre vues;
    // The attempt made without views must not count as built, or the rule of once per kind would
    // skip this call.
    gestion->ConstruireMenus(ancre, false, false);
    // Aide, the news item and Site make three. Profs is missing because its only link is for
    // teachers and this user is an administrator.
    EXPECT_EQ(menu.Nombre(), 3) << "the news item and the site's";
}

TEST(FicheSkinneeBrowser, ShowsTheFeedHtmlWithTheSkinScrollBarColours) {
    TJeuxCouleurs jeu;
    // The channels are reversed on the way to CSS: 0x00332211 has red 11, green 22 and blue 33,
    // and comes out as #112233.
    jeu.CouleurFoncee = 0x00332211;  // 0x00BBGGRR
    jeu.CouleurLight = 0x00FFEEDD;
    // The next two colours mirror each other, so a swap of channels or of fields would show:
    // CouleurMoyen1 gives #0000AA for 3dlight, CouleurMoyen2 gives #AA0000 for highlight.
    jeu.CouleurMoyen1 = 0x00AA0000;
    jeu.CouleurMoyen2 = 0x000000AA;
    EXPECT_EQ(
        StyleBarresDefilementCouleurs(jeu),
        u"BODY {scrollbar-face-color:#112233; scrollbar-track-color:#DDEEFF; scrollbar-arrow-color:#DDEEFF;"
        u"scrollbar-shadow-color:#112233; scrollbar-highlight-color:#AA0000; "
        u"scrollbar-3dlight-color:#0000AA; "
        u"scrollbar-darkshadow-color:#000000;}");

    TFicheSkinneeBrowser fiche;
    EXPECT_EQ(fiche.GetCaption(), u"Messages");
    // Built as the manager builds its pages: the feed's style, then the scroll bar style, then
    // messages parted by the same separator.
    fiche.ChargerContenuHTML(u"<HTML><STYLE>h1 { color: #2060A0; } "_s + fiche.StyleBarresDefilement() +
                             u"</STYLE><BODY><h1>Nouvelle version</h1><p>La <b>rentrée</b> approche."
                             u"<img src=\"http://exemple.fr/suivi.png\"></p><BR><BR><HR><p>Second message</p>"
                             u"</BODY></HTML>"_s);
    fiche.SetCaseMessagesLusVisible(true);
    fiche.show();
    // Lets the window handle its pending show, layout and paint events before its text and image
    // are read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(fiche.WebBrowser->toPlainText().contains(u"Nouvelle version"));
    const QImage image = fiche.grab().toImage();
    ASSERT_FALSE(image.isNull());
    // The picture is kept beside the test program for a person to look at; the test itself only
    // requires that it can be taken and saved.
    const QString dossier = QCoreApplication::applicationDirPath() + u"/captures/"_s;
    QDir().mkpath(dossier);
    EXPECT_TRUE(image.save(dossier + u"FicheMessages.png"_s));
    fiche.hide();
}
