// The information feed's items in the administration window's menu, from a cached feed:
// they show in the bar's "Assistance" drop-down, follow the audience after a change of
// user, and a link opens through the desktop, only when it is http or https.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include "foundation/runtime/Extensions.h"
#include "messaging/GestionInfosDynamiques.h"
#include "messaging/forms/VuesMessagerie.h"
#include "peers/BancFenetreServeur.h"
#include "platform/Shell.h"
#include "server/fenetre/FenetreServeurPrincipal.h"

using namespace orv;
using namespace orv::test;
using namespace Qt::StringLiterals;

namespace {

// The labels expected below come from these menus: a web link, a file link, and a submenu whose
// only entry is meant for "prof". The target sits on the inner entry, so the submenu itself has
// something to show only for that audience.
const char16_t cFlux[] =
    u"<InfosDynamiques><channel><item><guid>a</guid><description>Nouvelle version</description>"
    u"<priority>0</priority><target>tous</target></item></channel><menus>"
    u"<menu><title>Site</title><link>https://exemple.fr/</link></menu>"
    u"<menu><title>Fichier local</title><link>file:///etc/passwd</link></menu>"
    u"<menu><title>Professeurs</title><menus><menu><title>Guide</title><link>http://exemple.fr/guide</link>"
    u"<target>prof</target></menu></menus></menu></menus></InfosDynamiques>";

// The title must match exactly, and null is returned when no drop-down has it. The menu belongs to
// the bar, so it has to be looked up again after the bar is rebuilt.
QMenu* Deroulante(QMenuBar* ABarre, const QString& ATitre) {
    for (QAction* a : ABarre->actions())
        if (a->menu() && a->text() == ATitre) return a->menu();
    return nullptr;
}

// Hidden entries are skipped, a separator becomes "-" and a disabled entry gets " (off)".
// Comparing with a plain "Site" therefore also checks that the entry is enabled.
QStringList Libelles(QMenu* AMenu) {
    QStringList l;
    for (QAction* a : AMenu->actions())
        if (a->isVisible())
            l << (a->isSeparator() ? u"-"_s : a->text() + (a->isEnabled() ? u""_s : u" (off)"_s));
    return l;
}

// A cached feed and the manager registered as the program registers it, with the window
// layer's views, for one test.
class MenusInfosDynamiques : public ::testing::Test {
protected:
    // The cache folder is redirected before the feed is written, so the feed goes to the temporary
    // folder. The manager registered earlier, if there was one, is kept so that TearDown can put
    // it back.
    void SetUp() override {
        TInfosDynamiques::DefinirDossierCache(m_dossier.path());
        ASSERT_TRUE(TInfosDynamiques::MettreAJourCache(QString::fromUtf16(cFlux)));
        m_avant = TSingletonDictionnaireExtensions::GetExtension(IID_GestionInfosDynamiques);
        m_gestion = Ref<TGestionInfosDynamiques>(Creer<TGestionInfosDynamiques>());
        m_gestion->SetStatut(1);
        TSingletonDictionnaireExtensions::AjouterExtension(IID_GestionInfosDynamiques, m_gestion);
        InstallerVuesMessagerie();
    }
    // The views go before the manager, the reverse of their installation, and the earlier manager
    // is registered again only if there was one.
    void TearDown() override {
        RetirerVuesMessagerie();
        TSingletonDictionnaireExtensions::SupprimerExtension(IID_GestionInfosDynamiques);
        if (m_avant) TSingletonDictionnaireExtensions::AjouterExtension(IID_GestionInfosDynamiques, m_avant);
        TInfosDynamiques::DefinirDossierCache({});
    }
    QTemporaryDir m_dossier;
    Ref<IInterface> m_avant;
    Ref<TGestionInfosDynamiques> m_gestion;
};

}  // namespace

TEST_F(MenusInfosDynamiques, TheFeedItemsShowInTheMenuBarAndALinkOpensThroughTheDesktop) {
    TBancFenetre t;
    ASSERT_TRUE(t.b.AttendreEtat(TEtatModele::ServeurActif));
    t.Fenetre->MettreAJourMenus();
    QCoreApplication::processEvents();
    QMenu* assistance = Deroulante(t.Fenetre->MenuServeur.Barre(), u"Assistance"_s);
    ASSERT_NE(assistance, nullptr);
    QStringList libelles = Libelles(assistance);
    // Only the start of the menu is compared: other entries may follow the feed's separator.
    ASSERT_GE(libelles.size(), 4);
    EXPECT_EQ(libelles.mid(0, 4),
              (QStringList{u"Voir les informations..."_s, u"Site"_s, u"Fichier local"_s, u"-"_s}))
        << libelles.join(u" | ").toStdString() << ": the teachers' entry has nothing for everyone";

    QStringList ouverts;
    // The replacement opener records the target instead of starting a browser. It refers to a
    // local list, so the former opener is put back as soon as the two entries have been triggered.
    const auto ancien = platform::Shell::SetOpener([&](const QString& ACible) {
        ouverts << ACible;
        return true;
    });
    // Both links are triggered but only one target must be recorded: the file link never reaches
    // the opener.
    for (QAction* a : assistance->actions())
        if (a->text() == u"Site" || a->text() == u"Fichier local") a->trigger();
    platform::Shell::SetOpener(ancien);
    EXPECT_EQ(ouverts, QStringList{u"https://exemple.fr/"_s}) << "only http and https open";

    // The menu opened, looked at.
    assistance->popup(t.Fenetre->mapToGlobal(QPoint(0, 0)));
    QCoreApplication::processEvents();
    const QString dossier = QCoreApplication::applicationDirPath() + u"/captures/"_s;
    QDir().mkpath(dossier);
    EXPECT_TRUE(assistance->grab().toImage().save(dossier + u"MenuInfosDynamiques.png"_s));
    assistance->hide();

    // Another audience: the bar is built anew with the teachers' entry and no message for them.
    TypeLoginCrypte jean;
    jean.DepuisChaine(u"jean"_s);
    // The same feed is kept and only the audience changes: "Professeurs" now comes before the
    // separator, making five leading entries instead of four.
    m_gestion->NotificationUtilisateurChange(Cible(CID_Professeur), jean);
    t.Fenetre->MettreAJourMenus();
    QCoreApplication::processEvents();
    assistance = Deroulante(t.Fenetre->MenuServeur.Barre(), u"Assistance"_s);
    ASSERT_NE(assistance, nullptr);
    libelles = Libelles(assistance);
    ASSERT_GE(libelles.size(), 5);
    EXPECT_EQ(libelles.mid(0, 5), (QStringList{u"Voir les informations..."_s, u"Site"_s, u"Fichier local"_s,
                                               u"Professeurs"_s, u"-"_s}));
}

TEST_F(MenusInfosDynamiques, WithStatusZeroTheMenuHasNoFeedItemAndNoLeadingSeparator) {
    // SetUp has set the status to 1, so it is changed before the window is built and its first
    // menu already has to leave the feed out.
    m_gestion->SetStatut(0);
    TBancFenetre t;
    QMenu* assistance = Deroulante(t.Fenetre->MenuServeur.Barre(), u"Assistance"_s);
    ASSERT_NE(assistance, nullptr);
    const QStringList libelles = Libelles(assistance);
    // The first label is read just below, which needs a list that is not empty.
    ASSERT_FALSE(libelles.isEmpty());
    EXPECT_NE(libelles.front(), u"-");
    EXPECT_FALSE(libelles.contains(u"Voir les informations..."_s));
}
