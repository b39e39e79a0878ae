/*
 * Tests the download of the news feed, the cache file it is merged into and the reading of
 * messages and menus by audience. Reponse builds an answer as the service would send it,
 * MettreAJourCache turns it into the cache, and the helpers of the fixture read the file back by
 * XPath. A download delivers its end through the event loop, so those tests must turn the loop
 * before they look at the result. The cache folder is a static setting, given for each test and
 * withdrawn afterwards.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/FilsDeFond.h"
#include "foundation/settings/DocumentXml.h"
#include "foundation/settings/FormateurXml.h"
#include "messaging/InfosDynamiques.h"
#include "platform/Fichiers.h"
#include "support/BoucleEvenements.h"
#include "support/PairsTls.h"

using namespace orv;
using namespace Qt::StringLiterals;

namespace {

// Gives a login in the hexadecimal form that TUserMessagesLus is keyed by in these tests.
QString CleLogin(const QString& ALogin) {
    TypeLoginCrypte l;
    l.DepuisChaine(ALogin);
    return l.VersHexa();
}

// An answer of the service: a style when given, one item per (guid, target, priority).
struct Article {
    const char* guid;
    const char* cible;
    int priorite;
};
// A null AVersionStyle leaves the style element out altogether, which is how the tests ask for the
// cached style to be kept.
QString Reponse(
    const char* AVersionStyle, std::initializer_list<Article> AArticles,
    const char* AMenus = "<menus><menu><title>Site</title><link>https://exemple.fr/</link></menu></menus>") {
    QString r = u"<InfosDynamiques><LastBuiltDate>2026-12-01</LastBuiltDate><channel>"_s;
    if (AVersionStyle)
        r += u"<style version=\"%1\">body { color: red; }</style>"_s.arg(QString::fromLatin1(AVersionStyle));
    // The guid also serves as the text, so a page shows which messages it holds. The markup is
    // escaped here and reads <p>a</p> once the XML is parsed.
    for (const Article& a : AArticles)
        r += u"<item><guid>%1</guid><description>&lt;p&gt;%1&lt;/p&gt;</description><category>news</category>"
             u"<priority>%3</priority><target>%2</target></item>"_s
                 .arg(QString::fromLatin1(a.guid), QString::fromLatin1(a.cible))
                 .arg(a.priorite);
    return r + u"</channel>"_s + QString::fromLatin1(AMenus) + u"</InfosDynamiques>"_s;
}

class InfosDynamiquesTest : public ::testing::Test {
protected:
    void SetUp() override { TInfosDynamiques::DefinirDossierCache(m_dossier.path()); }
    void TearDown() override { TInfosDynamiques::DefinirDossierCache({}); }
    // Reads the file again each time, so the checks see what was written to disk and not a
    // document kept in memory.
    TDocXml Cache() { return TDocXml(LireDocumentXmlFichier(TInfosDynamiques::GetNomFichierCache())); }
    // Without a cache the answer is a text that no node holds, so a failed comparison says why.
    QString Valeur(const QString& AXPath) {
        TDocXml doc = Cache();
        return doc ? LireValeurNoeud(xmlDocGetRootElement(doc.get()), AXPath) : u"<no cache>"_s;
    }
    // -1 stands for no cache, which keeps it apart from 0, a cache with no such node.
    int Compter(const QString& AXPath) {
        TDocXml doc = Cache();
        return doc ? int(SelectionnerNoeuds(xmlDocGetRootElement(doc.get()), AXPath).size()) : -1;
    }
    // Marks the messages read by that user, as the news window does.
    void MarquerLus(const QString& ALogin, const QStringList& AIdentifiants) {
        // Edits a document read from the file and saves it back whole, so the marks join those of
        // other users already there.
        TDocXml doc = Cache();
        TUserMessagesLus lus;
        lus.SetLogin(CleLogin(ALogin));
        lus.Identifiants() = AIdentifiants;
        AjouterUtilisateurMessagesLus(doc.get(), lus);
        ASSERT_TRUE(TInfosDynamiques::SauverCache(doc.get()));
    }
    QTemporaryDir m_dossier;
};

}  // namespace

// The first request goes out with an empty style version and date because there is no cache yet;
// the second must carry those of the first answer.
TEST_F(InfosDynamiquesTest, DownloadSendsWhatTheCacheHoldsAndTheAnswerBecomesTheCache) {
    test::PairWeb pair;
    ASSERT_TRUE(pair.Pret());
    pair.Repondre(u"DemanderInfosDynamiques"_s, Reponse("3", {{"a", "prof", 1}}).toUtf8());
    TypeDemandeInfosDynamiques demande{u"Orvelane"_s, u"SERVEUR"_s, u"fr"_s,
                                       u"FR"_s,       false,        TypeVersion({9, 1, 2, 3})};

    // Performs one whole download and waits for its end. The callback stores the answer itself,
    // since Lancer only hands it over.
    auto telecharger = [&] {
        bool fini = false;
        TThreadInfosDynamiques::Lancer(demande, pair.Url(), [&](const QString& AReponse) {
            TInfosDynamiques::MettreAJourCache(AReponse);
            fini = true;
        });
        return test::AttendreQue([&] { return fini; });
    };
    ASSERT_TRUE(telecharger());
    ASSERT_EQ(pair.Demandes().size(), 1);
    const QByteArray premiere = pair.Demandes()[0];
    EXPECT_TRUE(
        premiere.contains("<Produit>Orvelane</Produit><Version>9.1.2.3</Version><Composant>SERVEUR"
                          "</Composant><VS>0</VS><ID_Langue>fr</ID_Langue><PaysDistribution>FR"
                          "</PaysDistribution><StyleSheetVersion/><MagicKey>"))
        << premiere.toStdString();
    EXPECT_TRUE(premiere.contains("<LastBuiltDate/></Demande>"));
    EXPECT_EQ(Valeur(u"/cache_infosdyn/InfosDynamiques/channel/item/guid/text()"_s), u"a");
    // The users element is not in the answer: it is added when the cache is made, and holds nobody
    // until a message is marked read.
    EXPECT_EQ(Compter(u"/cache_infosdyn/users"_s), 1);
    EXPECT_EQ(Compter(u"/cache_infosdyn/users/user"_s), 0);

    // The next request names the cached style and date.
    ASSERT_TRUE(telecharger());
    ASSERT_EQ(pair.Demandes().size(), 2);
    EXPECT_TRUE(pair.Demandes()[1].contains("<StyleSheetVersion>3</StyleSheetVersion>"));
    EXPECT_TRUE(pair.Demandes()[1].contains("<LastBuiltDate>2026-12-01</LastBuiltDate>"));
}

// The pool's thread runs the download; with no thread to spare its caller does, and in both
// the end comes later through the loop, as the owner expects.
TEST_F(InfosDynamiquesTest, DownloadEndsThroughTheLoopWhetherThePoolOrItsCallerRunsIt) {
    test::PairWeb pair;
    ASSERT_TRUE(pair.Pret());
    pair.Repondre(u"DemanderInfosDynamiques"_s, Reponse("3", {{"a", "prof", 1}}).toUtf8());
    const TypeDemandeInfosDynamiques demande{u"Orvelane"_s, u"SERVEUR"_s, u"fr"_s,
                                             u"FR"_s,       false,        TypeVersion({9, 1, 2, 3})};
    // A limit of 8 leaves the pool a thread for the download; a limit of 0 leaves none, so the
    // caller runs it inside Lancer.
    for (const size_t fils : {size_t(8), size_t(0)}) {
        // LimiterFils returns the earlier limit, which is put back below because it holds for the
        // whole process.
        const size_t avant = TTacheDeFond::LimiterFils(fils);
        bool fini = false;
        QString reponse;
        auto controle = TThreadInfosDynamiques::Lancer(demande, pair.Url(), [&](const QString& AReponse) {
            reponse = AReponse;
            fini = true;
        });
        // Holds even when the caller has just run the whole download: the end is posted and never
        // called from within Lancer, so the owner can store the control first.
        EXPECT_FALSE(fini) << fils;
        EXPECT_TRUE(test::AttendreQue([&] { return fini; })) << fils;
        TTacheDeFond::LimiterFils(avant);
        EXPECT_TRUE(reponse.contains(u"<guid>a</guid>"_s)) << fils << reponse.toStdString();
        // Fini is set after the end has been posted, so it needs a wait of its own before the next
        // turn starts.
        EXPECT_TRUE(test::AttendreQue([&] { return controle->Fini.load(); })) << fils;
    }
    EXPECT_EQ(pair.Demandes().size(), 2);
}

// The owner let go: the answer is dropped, and the download still ends.
TEST_F(InfosDynamiquesTest, DownloadLetGoNeverCallsItsEnd) {
    test::PairWeb pair;
    ASSERT_TRUE(pair.Pret());
    pair.Repondre(u"DemanderInfosDynamiques"_s, Reponse("3", {{"a", "prof", 1}}).toUtf8());
    const TypeDemandeInfosDynamiques demande{u"Orvelane"_s, u"SERVEUR"_s, u"fr"_s,
                                             u"FR"_s,       false,        TypeVersion({9, 1, 2, 3})};
    bool appele = false;
    auto controle =
        TThreadInfosDynamiques::Lancer(demande, pair.Url(), [&](const QString&) { appele = true; });
    // Lets go straight after the start. The test still holds the control, so it can follow Fini
    // afterwards.
    TThreadInfosDynamiques::TermineEtFree(controle);
    ASSERT_TRUE(test::AttendreQue([&] { return controle->Fini.load(); }));
    // The end was posted before Fini was set: one turn of the loop delivers it.
    QCoreApplication::sendPostedEvents();
    // Checked only after the posted events have been delivered; before that, a callback still
    // waiting in the queue would go unnoticed.
    EXPECT_FALSE(appele);
}

TEST_F(InfosDynamiquesTest, AnswerWithoutStyleKeepsTheCachedOneAndMarksOfUnlistedMessagesGo) {
    // The first answer has style 3 and the messages a and b. The second has no style, drops a and
    // brings c.
    ASSERT_TRUE(TInfosDynamiques::MettreAJourCache(Reponse("3", {{"a", "prof", 0}, {"b", "prof", 0}})));
    MarquerLus(u"jean"_s, {u"a"_s, u"b"_s});
    MarquerLus(u"paul"_s, {u"a"_s});
    // Two marks for jean and one for paul.
    ASSERT_EQ(Compter(u"/cache_infosdyn/users/user/item_guid"_s), 3);

    ASSERT_TRUE(TInfosDynamiques::MettreAJourCache(Reponse(nullptr, {{"b", "prof", 0}, {"c", "prof", 0}})));
    EXPECT_EQ(Valeur(u"/cache_infosdyn/InfosDynamiques/channel/style/@version"_s), u"3");
    // Only a was marked by paul, so his whole entry goes with it, while jean keeps the mark on b.
    EXPECT_EQ(Compter(u"/cache_infosdyn/users/user"_s), 1) << "paul kept no mark";
    EXPECT_EQ(Valeur(u"/cache_infosdyn/users/user/item_guid/text()"_s), u"b");

    // An answer that is not well formed raises an exception; it is not reported through the return
    // value.
    EXPECT_THROW(TInfosDynamiques::MettreAJourCache(u"<pas fini"_s), Exception);
}

TEST_F(InfosDynamiquesTest, CacheThatDoesNotReadOrHasAnotherRootIsDeleted) {
    // One file is well formed with the wrong root, the other has the right root but is never
    // closed.
    for (const QByteArray& contenu : {QByteArray("<autre/>"), QByteArray("<cache_infosdyn>")}) {
        int erreur = 0;
        // Written straight to the file, because MettreAJourCache would not produce such content.
        ASSERT_TRUE(platform::SystemeFichiers::Courant().EcrirePrive(TInfosDynamiques::GetNomFichierCache(),
                                                                     contenu, erreur));
        TInfosDynamiques infos;
        TDocXml cache;
        // With true, an unusable cache gives no document and the file is removed. With false, as
        // below, the caller gets a new document that already has its root.
        infos.GetXMLCache(cache, true);
        EXPECT_FALSE(cache) << contenu.toStdString();
        EXPECT_FALSE(TFile::Exists(TInfosDynamiques::GetNomFichierCache()));
        infos.GetXMLCache(cache, false);
        ASSERT_TRUE(cache);
        EXPECT_TRUE(xmlStrEqual(xmlDocGetRootElement(cache.get())->name, BAD_CAST "cache_infosdyn"));
    }
}

// Letter case does not matter but spaces do: "prof, admin" yields the teacher alone. Unknown words
// add nothing, and a text with no known word returns false.
TEST(InfosDynamiques, AudienceWordsSplitAtCommasOnly) {
    const struct {
        const char16_t* texte;
        TypeEnsCibleInfosDyn cibles;
    } cas[] = {
        {u"prof,admin", Cible(CID_Professeur) | Cible(CID_Administrateur)},
        {u"prof, admin", Cible(CID_Professeur)},  // " admin" is no word
        {u"PROF,Spr,consultant,autre,tous", 0x3F & ~Cible(CID_Administrateur)},
        {u"eleve", 0},
        {u"", 0},
    };
    for (const auto& c : cas) {
        // Starts with every bit set, so a bit left over from before the call would show. The
        // result must replace the value, even when it is 0.
        TypeEnsCibleInfosDyn e = 0xFF;
        EXPECT_EQ(TInfosDynamiques::ConvertStrToEnsCibleInfosDyn(QString::fromUtf16(c.texte), e),
                  c.cibles != 0);
        EXPECT_EQ(e, c.cibles) << QString::fromUtf16(c.texte).toStdString();
    }
}

TEST_F(InfosDynamiquesTest, MessagesWithoutAudienceAreDroppedAndMenuLeavesWithoutOneShowToAll) {
    // Four cases at the top level: a link for all, one for teachers, an entry with neither link
    // nor submenu, and a group whose only link is for administrators.
    const char* menus =
        "<menus><menu><title>Pour tous</title><link>https://a/</link></menu>"
        "<menu><title>Profs</title><link>https://b/</link><target>prof</target></menu>"
        "<menu><title>Sans lien</title></menu>"
        "<menu><title>Groupe</title><menus><menu><title>Admin</title><link>https://c/</link>"
        "<target>admin</target></menu></menus></menu></menus>";
    QString reponse = Reponse(nullptr, {{"a", "prof", 1}, {"b", "eleve", 1}, {"c", "admin", 2}}, menus);
    // Puts in front of c an item that has no target element at all, a case Reponse cannot build
    // since it always writes one.
    reponse.replace(
        u"<item><guid>c</guid>"_s,
        u"<item><guid>x</guid><description>sans cible</description></item><item><guid>c</guid>"_s);
    ASSERT_TRUE(TInfosDynamiques::MettreAJourCache(reponse));

    TInfosDynamiques infos;
    TDocXml cache;
    infos.GetXMLCache(cache, true);
    // The two flags are combined, so one call loads both menus and messages.
    infos.ChargerDepuisXML(cache.get(), TInfosDynamiques::PartieMenus | TInfosDynamiques::PartieMessages);
    ASSERT_EQ(infos.Messages().Elements().size(), 2u) << "b (unknown word) and x (no target) dropped";
    EXPECT_EQ(infos.Messages().CompterMessagesPourCible(Cible(CID_Professeur)), 1);
    EXPECT_EQ(infos.Messages().CompterMessagesPourCible(Cible(CID_Consultant)), 0);
    // Pour tous, Profs and Groupe remain; the group counts as one element whatever it contains.
    EXPECT_EQ(infos.Menus().Elements().size(), 3u) << "the leaf without link is dropped";
    // Everyone sees "Pour tous" and the submenu; a teacher also "Profs", an admin "Admin".
    EXPECT_EQ(infos.Menus().CompterMenusPourCible(Cible(CID_Tous)), 2);
    EXPECT_EQ(infos.Menus().CompterMenusPourCible(Cible(CID_Professeur)), 3);
    EXPECT_EQ(infos.Menus().CompterMenusPourCible(Cible(CID_Administrateur)), 3);

    const TypeEnsCibleInfosDyn tous = Cible(CID_Professeur) | Cible(CID_Administrateur);
    QStringList affiches;
    // An empty set of priorities filters nothing. The messages come in feed order with the
    // separator between them and not after the last, and the guids shown are returned through the
    // last argument.
    EXPECT_EQ(infos.Messages().GetHTML(tous, {}, nullptr, &affiches), u"<p>a</p><BR><BR><HR><p>c</p>");
    EXPECT_EQ(affiches, (QStringList{u"a"_s, u"c"_s}));
    // Of the two messages kept, a has priority 1 and c has priority 2, so c is left alone.
    EXPECT_EQ(infos.Messages().GetHTML(tous, {2}, nullptr, nullptr), u"<p>c</p>");
    TUserMessagesLus lus;
    lus.Identifiants() = {u"A"_s};
    EXPECT_EQ(infos.Messages().GetHTML(tous, {}, &lus, nullptr), u"<p>c</p>") << "read marks ignore case";
}

// The cache document kept after an answer serves the menus and the next answer only while
// the file is the one written: a file changed behind it is read again.
TEST_F(InfosDynamiquesTest, TheCacheKeptInMemoryGivesWayToTheFileWhenItChanges) {
    ASSERT_TRUE(TInfosDynamiques::MettreAJourCache(Reponse("3", {{"a", "prof", 0}})));
    // A plain pointer to the document that TInfosDynamiques keeps: the test does not free it, and
    // does not use it again once the cache has been rewritten.
    xmlDocPtr lu = TInfosDynamiques::CacheLu();
    ASSERT_NE(lu, nullptr);
    EXPECT_EQ(TInfosDynamiques::CacheLu(), lu) << "the document just written is not read again";
    TInfosDynamiques avant;
    avant.ChargerDepuisXML(lu, TInfosDynamiques::PartieMessages);
    ASSERT_EQ(avant.Messages().Elements().size(), 1u);

    // Another writer puts a cache of its own, with another style and two messages.
    QString autre = Reponse("7", {{"b", "prof", 0}, {"c", "admin", 0}});
    // Wraps the answer as the cache file does, with its own root and a users element, because this
    // text is written without passing through MettreAJourCache.
    autre = u"<cache_infosdyn>"_s + autre + u"<users/></cache_infosdyn>"_s;
    int erreur = 0;
    // Goes to the file directly, so the document in memory is not told of the change and CacheLu
    // has to notice it.
    ASSERT_TRUE(platform::SystemeFichiers::Courant().EcrirePrive(TInfosDynamiques::GetNomFichierCache(),
                                                                 autre.toUtf8(), erreur));
    TInfosDynamiques apres;
    apres.ChargerDepuisXML(TInfosDynamiques::CacheLu(), TInfosDynamiques::PartieMessages);
    // Two messages where the document kept in memory had one, so the file was read again.
    EXPECT_EQ(apres.Messages().Elements().size(), 2u);
    // An answer without a style takes the file's, not the one kept before.
    ASSERT_TRUE(TInfosDynamiques::MettreAJourCache(Reponse(nullptr, {{"d", "prof", 0}})));
    // The style is 7, from the other writer's file. A 3 would mean that the merge had used the
    // document kept from the first answer.
    EXPECT_EQ(Valeur(u"/cache_infosdyn/InfosDynamiques/channel/style/@version"_s), u"7");
    EXPECT_EQ(Valeur(u"/cache_infosdyn/InfosDynamiques/channel/item/guid/text()"_s), u"d");
}
