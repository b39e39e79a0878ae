#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/InformationApplication.h"
#include "foundation/settings/PersistanceParametres.h"

using namespace orv;

namespace {

class PersistanceParametres : public ::testing::Test {
protected:
    void TearDown() override { TSingletonDictionnaireExtensions::ViderExtensions(); }
    QString Chemin(const QString& nom) const { return dossier.path() + "/" + nom; }
    void Ecrire(const QString& nom, const QByteArray& texte) {
        QFile f(Chemin(nom));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texte);
    }
    QByteArray Lire(const QString& nom) {
        QFile f(Chemin(nom));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static Ref<TPersistanceParametresApplicatif> Ouvrir(const QString& fichier,
                                                        const QString& precedent = {}) {
        return Ref<TPersistanceParametresApplicatif>(
            Creer<TPersistanceParametresApplicatif>(fichier, precedent));
    }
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
    auto p = Ouvrir(Chemin("sous/dossier/reglages.xcfg"));
    xmlNodePtr racine = nullptr;
    p->GetRacine(racine);
    ASSERT_TRUE(racine);
    EXPECT_STREQ(reinterpret_cast<const char*>(racine->name), "ROOT");
    EXPECT_EQ(racine->children, nullptr);

    xmlNodePtr n = nullptr;
    p->NoeudPourEcriture("MODULE", 3, n, false);
    xmlNewTextChild(n, nullptr, BAD_CAST "Nom", BAD_CAST "a < b & \"c\"");
    ASSERT_TRUE(p->Enregistrer());
    const QByteArray texte = Lire("sous/dossier/reglages.xcfg");
    EXPECT_TRUE(texte.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << texte.toStdString();
    EXPECT_TRUE(texte.contains("<ROOT VERSION=\"2.5.0.7\">")) << texte.toStdString();

    auto relu = Ouvrir(Chemin("sous/dossier/reglages.xcfg"));
    int version = 0;
    bool parDefaut = true;
    ASSERT_TRUE(relu->ChercherNoeud("MODULE", n, version, parDefaut));
    EXPECT_EQ(version, 3);
    EXPECT_FALSE(parDefaut);
    EXPECT_EQ(Texte(n, "Nom"), "a < b & \"c\"");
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
    EXPECT_TRUE(Lire("r.xcfg").contains("<B/>\n  <A VERSION=\"2\"/>")) << Lire("r.xcfg").toStdString();
}

TEST_F(PersistanceParametres, UnusableFileFallsBackToTheEarlierCopy) {
    Ecrire("precedent.mxcfg", "<ROOT><A VERSION=\"4\"><V>ancien</V></A></ROOT>");
    for (const QByteArray& contenu :
         {QByteArray("<ROOT><A>"), QByteArray("<AUTRE><A/></AUTRE>"), QByteArray()}) {
        SCOPED_TRACE(contenu.toStdString());
        QFile::remove(Chemin("r.xcfg"));
        if (!contenu.isEmpty()) Ecrire("r.xcfg", contenu);
        auto p = Ouvrir(Chemin("r.xcfg"), Chemin("precedent.mxcfg"));
        xmlNodePtr n = nullptr;
        int version = 0;
        bool parDefaut = false;
        ASSERT_TRUE(p->ChercherNoeud("A", n, version, parDefaut));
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
    if (p->ChercherNoeud("A", n, version, parDefaut)) {
        EXPECT_FALSE(Texte(n, "V").contains("SECRET"));
    }
    ASSERT_TRUE(p->Enregistrer());
    EXPECT_FALSE(Lire("r.xcfg").contains("SECRET"));
}

TEST_F(PersistanceParametres, WriteThatCannotBeDoneAnswersFalse) {
    auto p = Ouvrir("/dev/null/impossible/r.xcfg");
    EXPECT_FALSE(p->Enregistrer());
}
