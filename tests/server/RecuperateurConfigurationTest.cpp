/*
 * Checks how a new version of the server takes over the settings of an earlier one. The lookup
 * scans a folder of copies named after their version and returns the newest one below its own
 * version. The settings store falls back on that copy when its own file is absent or unusable, and
 * saving the settings brings its own file back. The first two tests use the lookup alone, the last
 * two place it behind the store.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/InformationApplication.h"
#include "network/tcp/ParametreSecuriteClientServeur.h"
#include "server/ApplicationServeur.h"
#include "server/RecuperateurConfiguration.h"

using namespace orv;

namespace {

class RecuperateurConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Written out by hand instead of asked from the class, so the folder layout itself is
        // under test. The folders must be created, as opening a file for writing does not create
        // them.
        copies = dir.path() + "/Kestrany/Orvelane/SERVEUR";
        QDir().mkpath(copies);
    }
    Ref<TRecuperateurConfiguration> Recuperateur(std::initializer_list<uint8_t> version = {10, 0, 5, 3}) {
        return Ref<TRecuperateurConfiguration>(
            Creer<TRecuperateurConfiguration>(dir.path(), "Orvelane", "SERVEUR", TypeVersion(version)));
    }
    // Opening with WriteOnly empties an existing file, so a second call replaces the content. The
    // file is closed when the helper returns, and can then be read by the code under test.
    void Ecrire(const QString& chemin, const QByteArray& contenu) {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
    }
    // A file that cannot be opened gives an empty string, so the content checks fail without
    // stopping the test.
    QString Lire(const QString& chemin) {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // One value is TRUE in capitals on purpose: finding it in small letters later shows that the
    // settings were read and written again, not copied byte for byte.
    static QByteArray Securite(const char* texte) {
        return QByteArray(
                   "<ROOT VERSION=\"9.2.0.0\"><PARAMETRESSECURITECLIENTSERVEUR "
                   "VERSION=\"1\"><TOUSPARAMETRES>") +
               texte +
               "</TOUSPARAMETRES><MODEPASDEBLACKLISTAGE>TRUE</MODEPASDEBLACKLISTAGE><MODEMACHINE>false</"
               "MODEMACHINE></PARAMETRESSECURITECLIENTSERVEUR></ROOT>";
    }

    QTemporaryDir dir;
    QString copies;
};

}  // namespace

// The minor number is padded with a space, not a zero: 0 gives "10- 0" and 12 gives "9-12".
TEST_F(RecuperateurConfigurationTest, NamesEachVersionsCopyWithItsMinorOnTwoCharacters) {
    EXPECT_EQ(TRecuperateurConfiguration::NomCopie(10, 0), "10- 0.mxcfg");
    EXPECT_EQ(TRecuperateurConfiguration::NomCopie(9, 12), "9-12.mxcfg");
    EXPECT_EQ(Recuperateur()->NomFichierVersion(), copies + "/10- 0.mxcfg");
    // With an empty product the path stops at the first folder, and the SERVEUR part is left out
    // as well.
    auto sansProduit = Ref<TRecuperateurConfiguration>(
        Creer<TRecuperateurConfiguration>(dir.path(), "", "SERVEUR", TypeVersion({10, 0})));
    EXPECT_EQ(sansProduit->RepertoireConfiguration(), dir.path() + "/Kestrany");
}

// Versions compare by major number first, so 9.2 comes before 8.12 although 12 is greater than 2.
// The copies 10- 0 and 11- 0 are ignored because they are not below version 10.0.
TEST_F(RecuperateurConfigurationTest, TakesTheNewestCopyOfALowerVersionOnly) {
    // The misnamed files are chosen to be noticed: if "9 -3", "9-3 " or 9-5.xcfg were accepted,
    // 9.3 or 9.5 would win over 9.2. The folder 9-9 below does the same.
    for (const char* nom : {"9- 2.mxcfg", "9- 1.mxcfg", "8-12.mxcfg", "10- 0.mxcfg", "11- 0.mxcfg",
                            "0- 0.mxcfg", "9-x.mxcfg", "9 -3.mxcfg", "9-3 .mxcfg", "autre.mxcfg", "9-5.xcfg"})
        Ecrire(copies + "/" + nom, "<ROOT/>");
    QDir().mkpath(copies + "/9-9.mxcfg");  // a folder is no copy
    QString chemin;
    ASSERT_TRUE(Recuperateur()->Recuperer(chemin));
    EXPECT_EQ(chemin, copies + "/9- 2.mxcfg");
    // Version 9.2 itself only sees what came before it.
    ASSERT_TRUE(Recuperateur({9, 2, 0, 0})->Recuperer(chemin));
    EXPECT_EQ(chemin, copies + "/9- 1.mxcfg");
    // 8-12 is this version's own copy, not a lower one, and 0- 0 is not accepted although its
    // number is lower.
    EXPECT_FALSE(Recuperateur({8, 12})->Recuperer(chemin));
}

TEST_F(RecuperateurConfigurationTest, FirstStartAfterAnUpgradeMovesTheEarlierSettingsIntoBothFiles) {
    TSingletonDictionnaireExtensions::AjouterExtension(
        IInformationApplication::IID, static_cast<IInformationApplication*>(
                                          Creer<TInformationApplication>(VersionApplicationServeur(), "S")));
    Ecrire(copies + "/9- 2.mxcfg", Securite("NiveauSecurite=2"));
    Ecrire(copies + "/9- 1.mxcfg", Securite("NiveauSecurite=1"));
    const QString xcfg = dir.path() + "/orvelane-serveur.xcfg";
    Ref<IPersistanceParametresApplicatif> persistance(
        Creer<TPersistanceParametresApplicatif>(xcfg, Ref<IRecuperateurConfiguration>(Recuperateur())));
    {
        // The object goes away at the end of the block, before the files are read back. The
        // store's own file does not exist at this point, which is what makes it a first start.
        auto securite =
            Ref<TParametreSecuriteClientServeur>(Creer<TParametreSecuriteClientServeur>(persistance, false));
        EXPECT_TRUE(securite->GetModePasDeBlacklistage());
    }
    const QString texte = Lire(xcfg);
    EXPECT_TRUE(texte.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << texte.toStdString();
    EXPECT_TRUE(texte.contains("<ROOT VERSION=\"10.0.5.3\">"));
    EXPECT_TRUE(texte.contains("<PARAMETRESSECURITECLIENTSERVEUR VERSION=\"1\">"));
    EXPECT_TRUE(texte.contains("<MODEPASDEBLACKLISTAGE>true</MODEPASDEBLACKLISTAGE>"));
    EXPECT_EQ(Lire(copies + "/10- 0.mxcfg"), texte);
    EXPECT_TRUE(Lire(copies + "/9- 2.mxcfg").contains("9.2.0.0"));  // the earlier copy stays as it was
}

TEST_F(RecuperateurConfigurationTest, AnUnusableSettingsFileIsDeletedAndRebuiltFromTheCopy) {
    const QString xcfg = dir.path() + "/orvelane-serveur.xcfg";
    Ecrire(copies + "/9- 2.mxcfg", "<ROOT><A VERSION=\"3\"/></ROOT>");
    // Two ways to be unusable: sound XML with another root element, and XML cut short.
    for (const QByteArray& contenu : {QByteArray("<AUTRE><A/></AUTRE>"), QByteArray("<ROOT><A>")}) {
        SCOPED_TRACE(contenu.toStdString());
        Ecrire(xcfg, contenu);
        Ref<IPersistanceParametresApplicatif> p(
            Creer<TPersistanceParametresApplicatif>(xcfg, Ref<IRecuperateurConfiguration>(Recuperateur())));
        // The file is already gone once the store is built, before any node is asked for.
        EXPECT_FALSE(QFile::exists(xcfg));
        xmlNodePtr n = nullptr;
        int version = 0;
        bool copie = false;
        ASSERT_TRUE(p->ChercherNoeud("A", n, version, copie));
        // Tells that the node came from the earlier copy; the 3 checked next is the VERSION
        // attribute written there.
        EXPECT_TRUE(copie);
        EXPECT_EQ(version, 3);
        ASSERT_TRUE(p->Enregistrer());
        EXPECT_TRUE(Lire(xcfg).contains("<ROOT"));
    }
}
