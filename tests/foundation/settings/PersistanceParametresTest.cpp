/*
 * Checks how an XML settings document is opened, searched, changed and saved. Most tests write raw
 * bytes with Ecrire, open them through Ouvrir, reach elements with ChercherNoeud or
 * NoeudPourEcriture, then save with Enregistrer and look at the bytes or open the file again. The
 * nodes handed back are used while the object that gave them is still held, and the tests do not
 * free them. The last test repeats loading and saving under a file system that fails at step k,
 * raising k until a run meets no failure.
 */
#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/InformationApplication.h"
#include "foundation/settings/PersistanceParametres.h"
#include "support/SystemeFichiersPasAPas.h"

using namespace orv;

namespace {

class PersistanceParametres : public ::testing::Test {
protected:
    // The extension dictionary is reached through static calls and outlives a test, so the version
    // registered by the first test is taken out before the next one runs.
    void TearDown() override { TSingletonDictionnaireExtensions::ViderExtensions(); }
    QString Chemin(const QString& nom) const { return dossier.path() + "/" + nom; }
    // A failed ASSERT leaves only this helper, and the test itself goes on. The file is flushed
    // and closed when f goes out of scope, so it can be opened right after the call.
    void Ecrire(const QString& nom, const QByteArray& texte) {
        QFile f(Chemin(nom));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texte);
    }
    // A file that cannot be opened and an empty file both give an empty array.
    QByteArray Lire(const QString& nom) {
        QFile f(Chemin(nom));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Takes full paths, so callers pass names through Chemin first. An empty precedent means that
    // there is no earlier copy.
    static Ref<TPersistanceParametresApplicatif> Ouvrir(const QString& fichier,
                                                        const QString& precedent = {}) {
        return Ref<TPersistanceParametresApplicatif>(
            Creer<TPersistanceParametresApplicatif>(fichier, precedent));
    }
    // The marker keeps a missing child apart from a child with empty text, which would both read
    // as an empty string.
    static QString Texte(xmlNodePtr n, const char* tag) {
        QString t;
        return TexteEnfant(n, tag, t) ? t : QString("<absent>");
    }

    QTemporaryDir dossier;
};

}  // namespace

TEST_F(PersistanceParametres, MissingFileGivesAnEmptyRootThatIsSavedWithTheApplicationVersion) {
    TSingletonDictionnaireExtensions::AjouterExtension(
        IInformationApplication::IID, static_cast<IInformationApplication*>(
                                          Creer<TInformationApplication>(TypeVersion({2, 5, 0, 7}), "Test")));
    // Neither folder of this path exists yet. Opening must not mind, and saving has to create
    // both.
    auto p = Ouvrir(Chemin("sous/dossier/reglages.xcfg"));
    xmlNodePtr racine = nullptr;
    p->GetRacine(racine);
    ASSERT_TRUE(racine);
    EXPECT_STREQ(reinterpret_cast<const char*>(racine->name), "ROOT");
    EXPECT_EQ(racine->children, nullptr);

    xmlNodePtr n = nullptr;
    // The element does not exist, so it is created even though the last argument asks to keep
    // former content. The 3 is the version read back below.
    p->NoeudPourEcriture("MODULE", 3, n, false);
    // xmlNewTextChild escapes markup characters itself; xmlNewChild would take the ampersand as
    // the start of an entity reference.
    xmlNewTextChild(n, nullptr, BAD_CAST "Nom", BAD_CAST "a < b & \"c\"");
    ASSERT_TRUE(p->Enregistrer());
    const QByteArray texte = Lire("sous/dossier/reglages.xcfg");
    EXPECT_TRUE(texte.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << texte.toStdString();
    EXPECT_TRUE(texte.contains("<ROOT VERSION=\"2.5.0.7\">")) << texte.toStdString();

    // A second object proves that the values come from the file and not from the first object's
    // tree.
    auto relu = Ouvrir(Chemin("sous/dossier/reglages.xcfg"));
    int version = 0;
    // Starts at the opposite of the expected answer, so the check below shows that the search
    // really sets it.
    bool parDefaut = true;
    ASSERT_TRUE(relu->ChercherNoeud("MODULE", n, version, parDefaut));
    EXPECT_EQ(version, 3);
    EXPECT_FALSE(parDefaut);
    EXPECT_EQ(Texte(n, "Nom"), "a < b & \"c\"");
    // A failed search also resets the node, so the pointer to MODULE is not left behind for a
    // caller that ignores the result.
    EXPECT_FALSE(relu->ChercherNoeud("AUTRE", n, version, parDefaut));
    EXPECT_EQ(n, nullptr);
}

TEST_F(PersistanceParametres, WritingAnElementReplacesOrKeepsItAndSetsItsVersion) {
    Ecrire("r.xcfg", "<ROOT><A VERSION=\"x\"><V>1</V></A><B/></ROOT>");
    auto p = Ouvrir(Chemin("r.xcfg"));
    xmlNodePtr n = nullptr;
    int version = 0;
    bool parDefaut = false;
    ASSERT_TRUE(p->ChercherNoeud("A", n, version, parDefaut));
    EXPECT_EQ(version, 1);  // not a number
    ASSERT_TRUE(p->ChercherNoeud("B", n, version, parDefaut));
    EXPECT_EQ(version, 1);  // absent

    p->NoeudPourEcriture("A", 0, n, false);
    EXPECT_EQ(Texte(n, "V"), "1");  // kept
    p->NoeudPourEcriture("A", 2, n, true);
    EXPECT_EQ(Texte(n, "V"), "<absent>");  // made again, at the end of the root
    ASSERT_TRUE(p->Enregistrer());
    // The file's own layout is kept; the new element ends with the root's closing-tag line.
    EXPECT_TRUE(Lire("r.xcfg").contains("<ROOT><B/><A VERSION=\"2\"/>\n</ROOT>"))
        << Lire("r.xcfg").toStdString();
}

TEST_F(PersistanceParametres, UnusableFileFallsBackToTheEarlierCopy) {
    Ecrire("precedent.mxcfg", "<ROOT><A VERSION=\"4\"><V>ancien</V></A></ROOT>");
    for (const QByteArray& contenu :
         {QByteArray("<ROOT><A>"), QByteArray("<AUTRE><A/></AUTRE>"), QByteArray()}) {
        SCOPED_TRACE(contenu.toStdString());
        // Takes away what the former pass wrote, so that the empty entry stands for a missing
        // file. The other two entries are malformed XML and a sound document whose root has the
        // wrong name.
        QFile::remove(Chemin("r.xcfg"));
        if (!contenu.isEmpty()) Ecrire("r.xcfg", contenu);
        auto p = Ouvrir(Chemin("r.xcfg"), Chemin("precedent.mxcfg"));
        xmlNodePtr n = nullptr;
        int version = 0;
        bool parDefaut = false;
        ASSERT_TRUE(p->ChercherNoeud("A", n, version, parDefaut));
        // The flag tells that the element came from the earlier copy and not from the file itself.
        EXPECT_TRUE(parDefaut);
        EXPECT_EQ(version, 4);
        EXPECT_EQ(Texte(n, "V"), "ancien");
        // Written again, it lives in the file's own document.
        p->NoeudPourEcriture("A", 1, n, true);
        ASSERT_TRUE(p->ChercherNoeud("A", n, version, parDefaut));
        EXPECT_FALSE(parDefaut);
    }
    // A usable file hides the earlier copy.
    Ecrire("r.xcfg", "<ROOT/>");
    // The choice is made for the whole file: A is not looked up in the earlier copy although the
    // usable file lacks it.
    auto p = Ouvrir(Chemin("r.xcfg"), Chemin("precedent.mxcfg"));
    xmlNodePtr n = nullptr;
    int version = 0;
    bool parDefaut = false;
    EXPECT_FALSE(p->ChercherNoeud("A", n, version, parDefaut));
}

TEST_F(PersistanceParametres, ReadingNeverExpandsOutsideEntities) {
    Ecrire("secret.txt", "SECRET");
    Ecrire("r.xcfg", "<?xml version=\"1.0\"?><!DOCTYPE ROOT [<!ENTITY x SYSTEM \"file://" +
                         Chemin("secret.txt").toUtf8() + "\">]><ROOT><A><V>&x;</V></A></ROOT>");
    auto p = Ouvrir(Chemin("r.xcfg"));
    xmlNodePtr n = nullptr;
    int version = 0;
    bool parDefaut = false;
    // Both outcomes are accepted: the file is refused and A is not found, or it is read with the
    // reference left unexpanded.
    if (p->ChercherNoeud("A", n, version, parDefaut)) {
        EXPECT_FALSE(Texte(n, "V").contains("SECRET"));
    }
    ASSERT_TRUE(p->Enregistrer());
    EXPECT_FALSE(Lire("r.xcfg").contains("SECRET"));
}

TEST_F(PersistanceParametres, WriteThatCannotBeDoneAnswersFalse) {
    // /dev/null is a device and not a folder, so nothing can be created below it, whatever the
    // rights of the account. Opening still gives an object, and the save alone reports the
    // failure.
    auto p = Ouvrir("/dev/null/impossible/r.xcfg");
    EXPECT_FALSE(p->Enregistrer());
}

namespace {

// The warnings written while it lives.
class Avertissements {
public:
    Avertissements() : FAvant(qInstallMessageHandler(&Retenir)) { Liste().clear(); }
    ~Avertissements() { qInstallMessageHandler(FAvant); }
    // Static because Qt calls a plain function with no context, so Retenir cannot reach an
    // instance. The constructor empties the list for each new use.
    static QStringList& Liste() {
        static QStringList l;
        return l;
    }

private:
    // Messages of other kinds are dropped while the object lives; they are not passed on to the
    // former handler.
    static void Retenir(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtWarningMsg) Liste().append(message);
    }
    // Qt has one handler per process, so the former one is kept here and put back by the
    // destructor.
    QtMessageHandler FAvant;
};

}  // namespace

// Every step of loading and of saving fails once: a save either replaces the file whole or
// leaves the former one as it was, with nothing beside it, and says why in the log; a file
// that could not be read is never replaced by a document without its settings.
TEST_F(PersistanceParametres, EveryFailingStepKeepsTheFormerFileWholeAndIsJournaled) {
    enum class Etape { Enregistrer, Charger };
    struct Cas {
        const char* nom;
        const char* fichier;
        bool existant;
        Etape etape;  // the one run under the failing file system
    };
    const Cas cas[] = {
        {"saving over the former file", "r.xcfg", true, Etape::Enregistrer},
        {"saving in a missing folder", "sous/r.xcfg", false, Etape::Enregistrer},
        {"loading the former file", "r.xcfg", true, Etape::Charger},
    };
    const QByteArray ancien = "<?xml version=\"1.0\"?>\n<ROOT><A><V>ancien</V></A></ROOT>\n";
    for (const Cas& c : cas) {
        bool fini = false;
        // The k-th file operation fails. The loop stops at the first k that is never reached,
        // which means that every step has had its turn.
        for (int k = 1; !fini; ++k) {
            // Ends the loop should the failure be reached on each pass without end.
            ASSERT_LT(k, 1000) << c.nom;
            QTemporaryDir d;
            const QString chemin = d.path() + "/" + c.fichier;
            if (c.existant) {
                QFile f(chemin);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(ancien);
            }
            const QByteArray avant = c.existant ? ancien : QByteArray();
            auto lire = [&] {
                QFile f(chemin);
                return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            };

            // Installed before the opening, so that warnings from a failed load count as well as
            // those from a failed save.
            Avertissements avertissements;
            test::SystemeFichiersPasAPas pas(d.path(), k);
            Ref<TPersistanceParametresApplicatif> p;
            {
                // Built only for the step under test and destroyed at the end of the block, so the
                // other step runs on the ordinary file system.
                std::optional<platform::SystemeFichiersRemplace> remplace;
                if (c.etape == Etape::Charger) remplace.emplace(pas);
                p = Ouvrir(chemin);
            }
            xmlNodePtr n = nullptr;
            p->NoeudPourEcriture("B", 1, n, true);
            xmlNewTextChild(n, nullptr, BAD_CAST "V", BAD_CAST "nouveau");
            bool enregistre = false;
            {
                std::optional<platform::SystemeFichiersRemplace> remplace;
                if (c.etape == Etape::Enregistrer) remplace.emplace(pas);
                enregistre = p->Enregistrer();
            }
            fini = !pas.EchecAtteint();
            const std::string ou =
                std::string(c.nom) + ", step " + std::to_string(k) + " (" + pas.Echec().toStdString() + ")";

            const QByteArray apres = lire();
            if (fini) EXPECT_TRUE(enregistre) << ou;
            // A save may succeed although a step failed, so the result decides which content is
            // expected, not the fact that the failure was met.
            if (enregistre) {
                EXPECT_TRUE(apres.contains("nouveau")) << ou;
                // The former settings were read before the new ones were written with them.
                if (c.existant) EXPECT_TRUE(apres.contains("ancien")) << ou;
            } else {
                EXPECT_EQ(apres, avant) << ou;
                EXPECT_FALSE(avertissements.Liste().isEmpty()) << ou;
            }
            const QString dossier = chemin.left(chemin.lastIndexOf(u'/'));
            // Hidden files are listed too, so a temporary file with a dotted name would be
            // noticed. If the folder was never created, the list is just empty.
            QStringList restes = QDir(dossier).entryList(QDir::Files | QDir::Hidden);
            restes.removeOne("r.xcfg");
            EXPECT_TRUE(restes.isEmpty()) << ou << ": " << restes.join(", ").toStdString();
        }
    }
}
