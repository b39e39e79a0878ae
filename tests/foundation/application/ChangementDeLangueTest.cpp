#include <gtest/gtest.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "foundation/application/ChangementDeLangue.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/runtime/Traces.h"
#include "support/PortFerme.h"
#include "support/ServeurHttpLocal.h"

using namespace orv;
using namespace Qt::StringLiterals;
using orv::test::PortFerme;
using orv::test::ServeurHttpLocal;

namespace {

constexpr uint32_t LCID_EN_GB = 0x0809;

QByteArray ModuleLangue(const QByteArray& chaines) {
    return TModulesDeRessources::Signature + "\r\n#RESSOURCE CHAINES\r\n" + chaines;
}

QByteArray Md5Hexa(const QByteArray& octets) {
    return QCryptographicHash::hash(octets, QCryptographicHash::Md5).toHex().toUpper();
}

QByteArray LireFichier(const QString& nom) {
    QFile f(nom);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Records what it is asked and told into a shared journal.
class TNotifiableTest : public TObjetInterfacable, public INotifiableChangementDeLangue {
    ORV_INTERFACES(TObjetInterfacable, INotifiableChangementDeLangue)
public:
    TNotifiableTest(std::string nom, std::vector<std::string>& journal, bool accepte = true)
        : TObjetInterfacable(true), m_nom(std::move(nom)), m_journal(journal), m_accepte(accepte) {}
    bool AvantChangementDeLangue(TypeHandleModule AModule) override {
        m_journal.push_back(m_nom + " avant");
        m_handle = AModule;
        return m_accepte;
    }
    void ApresChangementDeLangue(TypeHandleModule AModule) override {
        m_journal.push_back(m_nom + (AModule == m_handle ? " apres" : " apres(autre handle)"));
    }

private:
    std::string m_nom;
    std::vector<std::string>& m_journal;
    bool m_accepte;
    TypeHandleModule m_handle = 0;
};

class ChangementDeLangueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dossier.isValid());
        TChangementDeLangue::DefinirDossierModules(m_dossier.path());
    }
    void TearDown() override {
        for (auto& n : m_notifiables) TChangementDeLangue::DesenregistrerNotifiable(n.get());
        for (TypeHandleModule m : m_modulesCode) TModulesDeCode::Desenregistrer(m);
        const TypeHandleModule p = TModulesDeCode::ModulePrincipal();
        TModulesDeCode::DefinirHandleRessources(p, p);
        TChangementDeLangue::DefinirDossierModules({});
        EXPECT_EQ(TModulesDeRessources::NombreCharges(), 0) << "a module handle leaked";
    }

    QString Chemin(const QString& nom) const { return m_dossier.filePath(nom); }
    void Ecrire(const QString& nom, const QByteArray& octets) {
        QFile f(Chemin(nom));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
    void EcrireConfig(const QByteArray& texte) { Ecrire("Config.lng", texte); }

    TNotifiableTest* Notifiable(std::string nom, bool accepte = true) {
        auto* n = Creer<TNotifiableTest>(std::move(nom), m_journal, accepte);
        m_notifiables.emplace_back(n);
        EXPECT_TRUE(TChangementDeLangue::EnregistrerNotifiable(n));
        return n;
    }
    TypeHandleModule ModuleCode() {
        m_modulesCode.push_back(TModulesDeCode::Enregistrer());
        return m_modulesCode.back();
    }

    QTemporaryDir m_dossier;
    std::vector<std::string> m_journal;
    std::vector<Ref<INotifiableChangementDeLangue>> m_notifiables;
    std::vector<TypeHandleModule> m_modulesCode;
};

}  // namespace

TEST_F(ChangementDeLangueTest, ModuleOfALocaleIsTheFirstAcceptableMatchingLineInFileOrder) {
    struct Cas {
        const char* nom;
        QByteArray config;
        std::vector<QString> presents;
        uint32_t locale;
        bool verif;
        const char* attendu;  // nullptr: "Fichier Config.lng incorrect"
    };
    const Cas cas[] = {
        {"Defaut avant en-GB",
         "Defaut=a.lng\r\nen-GB=b.lng\r\n",
         {"a.lng", "b.lng"},
         LCID_EN_GB,
         true,
         "a.lng"},
        {"module absent sauté", "Defaut=a.lng\r\nen-GB=b.lng\r\n", {"b.lng"}, LCID_EN_GB, true, "b.lng"},
        {"seule langue", "xx=1\r\nen=e.lng", {"e.lng"}, LCID_EN_GB, true, "e.lng"},
        {"autre locale", "fr-FR=f.lng\r\n", {"f.lng"}, LCID_EN_GB, true, nullptr},
        {"téléchargeable",
         "en-GB=b.lng\r\nCheminMiseAJour=http://127.0.0.1:1/\r\n",
         {},
         LCID_EN_GB,
         true,
         "b.lng"},
        {"MAJ sur la première ligne ignorée",
         "CheminMiseAJour=http://127.0.0.1:1/\r\nen-GB=b.lng",
         {},
         LCID_EN_GB,
         true,
         nullptr},
        {"sans vérification", "Defaut=a.lng\r\nen-GB=b.lng", {}, LCID_EN_GB, false, "a.lng"},
        {"locale 0", "en-GB=b.lng\r\nDefaut=a.lng", {"a.lng", "b.lng"}, 0, true, "a.lng"},
        {"casse des clés", "defaut=a.lng\r\nEN-GB=b.lng", {"a.lng", "b.lng"}, LCID_EN_GB, true, nullptr},
        {"sauts de ligne LF", "Defaut=a.lng\nen-GB=b.lng\n", {"b.lng"}, LCID_EN_GB, true, "b.lng"},
        {"nom hors du dossier", "Defaut=../a.lng\r\nen-GB=/tmp/b.lng", {}, LCID_EN_GB, false, nullptr},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        for (const QString& f : {u"a.lng"_s, u"b.lng"_s, u"e.lng"_s, u"f.lng"_s}) QFile::remove(Chemin(f));
        for (const QString& f : c.presents) Ecrire(f, ModuleLangue(""));
        EcrireConfig(c.config);
        TChangementDeLangue::DefinirDossierModules(m_dossier.path());  // forgets the previous text
        if (c.attendu) {
            EXPECT_EQ(TChangementDeLangue::NomModulePourLaLocale(c.locale, c.verif),
                      Chemin(QString::fromUtf8(c.attendu)));
        } else {
            try {
                TChangementDeLangue::NomModulePourLaLocale(c.locale, c.verif);
                ADD_FAILURE() << "no exception";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), u"Fichier Config.lng incorrect");
            }
        }
    }
}

TEST_F(ChangementDeLangueTest, MissingConfigGivesNoModuleAndIsReadOnlyOnce) {
    EXPECT_EQ(TChangementDeLangue::NomModulePourLaLocale(LCID_EN_GB, true), "");
    EXPECT_FALSE(TChangementDeLangue::ChargerModuleDeRessources(LCID_EN_GB, nullptr));
    EcrireConfig("en-GB=b.lng\r\n");
    EXPECT_EQ(TChangementDeLangue::NomModulePourLaLocale(LCID_EN_GB, false), "")
        << "kept from the first reading";
}

TEST_F(ChangementDeLangueTest, MenuIsAllowedOnlyByALineAfterTheFirst) {
    EcrireConfig("MenuChangementDeLangue=Visible\r\nDefaut=a.lng");
    EXPECT_FALSE(TChangementDeLangue::MenuChangementDeLangueAutorise());
    EcrireConfig("Defaut=a.lng\r\nMenuChangementDeLangue=Visible");
    TChangementDeLangue::DefinirDossierModules(m_dossier.path());
    EXPECT_TRUE(TChangementDeLangue::MenuChangementDeLangueAutorise());
}

TEST_F(ChangementDeLangueTest, RegisteringRemovingAndRemovingAgainAnswersTrueTrueFalse) {
    auto* n = Creer<TNotifiableTest>("n", m_journal);
    Ref<INotifiableChangementDeLangue> garde(n);
    EXPECT_TRUE(TChangementDeLangue::EnregistrerNotifiable(n));
    EXPECT_TRUE(TChangementDeLangue::DesenregistrerNotifiable(n));
    EXPECT_FALSE(TChangementDeLangue::DesenregistrerNotifiable(n));
}

TEST_F(ChangementDeLangueTest, ChangeGivesEachCodeModuleItsOwnHandleAndFreesThePreviousOnes) {
    Ecrire("en.lng", ModuleLangue("<chaine cle=\"a\">b</chaine>"));
    const TypeHandleModule principal = TModulesDeCode::ModulePrincipal();
    const TypeHandleModule autre = ModuleCode();
    Notifiable("premier");
    Notifiable("second");

    ASSERT_TRUE(TChangementDeLangue::ChargerModuleDeRessources(Chemin("en.lng"), nullptr));
    EXPECT_EQ(m_journal,
              (std::vector<std::string>{"premier avant", "second avant", "premier apres", "second apres"}));
    const TypeHandleModule h1 = TModulesDeCode::HandleRessources(principal);
    const TypeHandleModule h2 = TModulesDeCode::HandleRessources(autre);
    EXPECT_NE(h1, principal);
    EXPECT_NE(h1, h2);
    EXPECT_EQ(TModulesDeRessources::NombreCharges(), 2);
    QByteArray chaines;
    ASSERT_TRUE(TModulesDeRessources::LireRessource(h2, "chaines", chaines));
    EXPECT_EQ(chaines, "<chaine cle=\"a\">b</chaine>");

    ASSERT_TRUE(TChangementDeLangue::ChargerModuleDeRessources(Chemin("en.lng"), nullptr));
    EXPECT_EQ(TModulesDeRessources::NombreCharges(), 2) << "the two previous handles are freed";
    EXPECT_NE(TModulesDeCode::HandleRessources(principal), h1);
    EXPECT_NE(TModulesDeCode::HandleRessources(autre), h2);
}

TEST_F(ChangementDeLangueTest, RefusalStopsTheAskingAndChangesNothing) {
    Ecrire("en.lng", ModuleLangue(""));
    const TypeHandleModule autre = ModuleCode();
    Notifiable("premier");
    Notifiable("refus", false);
    Notifiable("dernier");

    EXPECT_FALSE(TChangementDeLangue::ChargerModuleDeRessources(Chemin("en.lng"), nullptr));
    EXPECT_EQ(m_journal, (std::vector<std::string>{"premier avant", "refus avant"}));
    EXPECT_EQ(TModulesDeCode::HandleRessources(TModulesDeCode::ModulePrincipal()),
              TModulesDeCode::ModulePrincipal());
    EXPECT_EQ(TModulesDeCode::HandleRessources(autre), autre);
    EXPECT_EQ(TModulesDeRessources::NombreCharges(), 0);
}

TEST_F(ChangementDeLangueTest, FilesThatAreNotModulesAreNeverLoaded) {
    Notifiable("n");
    Ecrire("html.lng", "<html>erreur</html>");
    Ecrire("bom.lng", "\xEF\xBB\xBF" + ModuleLangue("x"));
    EXPECT_FALSE(TChangementDeLangue::ChargerModuleDeRessources(Chemin("absent.lng"), nullptr));
    EXPECT_FALSE(TChangementDeLangue::ChargerModuleDeRessources(Chemin("html.lng"), nullptr));
    EXPECT_TRUE(m_journal.empty());
    EXPECT_TRUE(TChangementDeLangue::ChargerModuleDeRessources(Chemin("bom.lng"), nullptr));
}

TEST_F(ChangementDeLangueTest, ModuleResourcesRunToTheNextResourceLine) {
    Ecrire(
        "m.lng",
        TModulesDeRessources::Signature +
            "\ncommentaire\n#RESSOURCE Chaines\nligne 1\r\nligne 2\r\n#RESSOURCE AUTRE\nz\n#RESSOURCE VIDE");
    const TypeHandleModule h = TModulesDeRessources::ChargerCommeDonnees(Chemin("m.lng"));
    ASSERT_NE(h, 0u);
    QByteArray r;
    EXPECT_TRUE(TModulesDeRessources::LireRessource(h, "CHAINES", r));
    EXPECT_EQ(r, "ligne 1\r\nligne 2");
    EXPECT_TRUE(TModulesDeRessources::LireRessource(h, "autre", r));
    EXPECT_EQ(r, "z");
    EXPECT_TRUE(TModulesDeRessources::LireRessource(h, "VIDE", r));
    EXPECT_EQ(r, "");
    EXPECT_FALSE(TModulesDeRessources::LireRessource(h, "DRC", r));
    EXPECT_TRUE(TModulesDeRessources::Liberer(h));
    EXPECT_FALSE(TModulesDeRessources::Liberer(h));
}

// ---- Refresh over HTTP --------------------------------------------------------------

class MiseAJourModuleTest : public ChangementDeLangueTest {
protected:
    void SetUp() override {
        ChangementDeLangueTest::SetUp();
        Notifiable("n");
    }
    // Config.lng pointing at the test server's folder "/m/".
    void Configurer(const QByteArray& prefixeAdresse = {}) {
        QByteArray adresse = m_serveur.Url("/m/");
        if (!prefixeAdresse.isEmpty()) adresse.replace("http://", prefixeAdresse);
        EcrireConfig("en-GB=en.lng\r\nCheminMiseAJour=" + adresse + "\r\n");
        TChangementDeLangue::DefinirDossierModules(m_dossier.path());
    }
    bool Charger() { return TChangementDeLangue::ChargerModuleDeRessources(LCID_EN_GB, &m_traceur); }
    QString Traces() const { return QString::fromUtf8(qobject_cast<QBuffer*>(m_traceur.Stream())->data()); }
    std::vector<QByteArray> Chemins() const {
        std::vector<QByteArray> r;
        for (const auto& q : m_serveur.Requetes()) r.push_back(q.methode + " " + q.chemin);
        return r;
    }

    ServeurHttpLocal m_serveur;
    TCustomTraceur m_traceur;
    const QByteArray m_ancien = ModuleLangue("<chaine cle=\"a\">ancien</chaine>");
    const QByteArray m_nouveau = ModuleLangue("<chaine cle=\"a\">nouveau</chaine>");
};

TEST_F(MiseAJourModuleTest, MissingModuleIsDownloadedThenLoaded) {
    m_serveur.Definir("/m/en.lng", {200, m_nouveau});
    Configurer();
    EXPECT_TRUE(Charger());
    EXPECT_EQ(LireFichier(Chemin("en.lng")), m_nouveau);
    EXPECT_EQ(Chemins(), (std::vector<QByteArray>{"GET /m/en.lng"}));
    EXPECT_TRUE(Traces().contains(u"Mise à jour de en.lng depuis http://127.0.0.1"));
    EXPECT_TRUE(Traces().contains(u"en.lng est à jour"));
    EXPECT_TRUE(Traces().contains(u"Chargement de "_s + Chemin("en.lng")));
}

TEST_F(MiseAJourModuleTest, UpToDateModuleIsOnlyCheckedByItsDigest) {
    Ecrire("en.lng", m_ancien);
    m_serveur.Definir("/m/en.lng.md5", {200, Md5Hexa(m_ancien).toLower() + "\r\n"});
    m_serveur.Definir("/m/en.lng", {200, m_nouveau});
    Configurer();
    EXPECT_TRUE(Charger());
    EXPECT_EQ(Chemins(), (std::vector<QByteArray>{"GET /m/en.lng.md5"}));
    EXPECT_EQ(LireFichier(Chemin("en.lng")), m_ancien);
    EXPECT_TRUE(Traces().contains(u"en.lng MD5 OK, pas de MAJ"));
}

TEST_F(MiseAJourModuleTest, OutdatedModuleIsReplacedByTheServedOne) {
    Ecrire("en.lng", m_ancien);
    m_serveur.Definir("/m/en.lng.md5", {200, Md5Hexa(m_nouveau)});
    m_serveur.Definir("/m/en.lng", {200, m_nouveau});
    Configurer();
    EXPECT_TRUE(Charger());
    EXPECT_EQ(Chemins(), (std::vector<QByteArray>{"GET /m/en.lng.md5", "GET /m/en.lng"}));
    EXPECT_EQ(LireFichier(Chemin("en.lng")), m_nouveau);
    EXPECT_TRUE(Traces().contains(u"en.lng MD5 invalide, mise à jour nécessaire"));
}

TEST_F(MiseAJourModuleTest, FailedOrUncheckedDownloadsLeaveTheOldModuleWhole) {
    struct Cas {
        const char* nom;
        ServeurHttpLocal::Reponse md5;
        ServeurHttpLocal::Reponse module;
    };
    const QByteArray md5Nouveau = Md5Hexa(m_nouveau);
    const Cas cas[] = {
        {"transfert écourté", {200, md5Nouveau}, {200, m_nouveau.left(20), m_nouveau.size()}},
        {"pas un module", {404, ""}, {200, "<html>maintenance</html>"}},
        {"empreinte différente", {200, md5Nouveau}, {200, ModuleLangue("<chaine cle=\"a\">autre</chaine>")}},
        {"statut d'erreur", {200, md5Nouveau}, {500, m_nouveau}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Ecrire("en.lng", m_ancien);
        m_serveur.Definir("/m/en.lng.md5", c.md5);
        m_serveur.Definir("/m/en.lng", c.module);
        Configurer();
        EXPECT_TRUE(Charger()) << "the old module is still loaded";
        EXPECT_EQ(LireFichier(Chemin("en.lng")), m_ancien);
        EXPECT_TRUE(Traces().contains(u"Échec de la mise à jour de en.lng"));
        EXPECT_EQ(QDir(m_dossier.path()).entryList(QDir::Files).size(), 2) << "no temporary file is left";
    }
}

TEST_F(MiseAJourModuleTest, CredentialsAreNeverSentOverPlainHttpNorTraced) {
    m_serveur.ExigerIdentifiants("jean", "s3cret");
    m_serveur.Definir("/m/en.lng", {200, m_nouveau});
    Ecrire("en.lng", m_ancien);
    Configurer("http://jean:s3cret@");
    EXPECT_TRUE(Charger());
    EXPECT_TRUE(m_serveur.Requetes().empty());
    EXPECT_EQ(LireFichier(Chemin("en.lng")), m_ancien);
    EXPECT_FALSE(Traces().contains(u"s3cret"));
    EXPECT_FALSE(Traces().contains(u"jean"));
    EXPECT_TRUE(Traces().contains(u"Échec de la mise à jour de en.lng"));
}

TEST_F(MiseAJourModuleTest, ServerRefusingAnonymousRequestsLeavesTheOldModule) {
    m_serveur.ExigerIdentifiants("jean", "s3cret");
    m_serveur.Definir("/m/en.lng", {200, m_nouveau});
    Ecrire("en.lng", m_ancien);
    Configurer();
    EXPECT_TRUE(Charger());
    EXPECT_EQ(Chemins(), (std::vector<QByteArray>{"GET /m/en.lng.md5", "GET /m/en.lng"}));
    EXPECT_EQ(LireFichier(Chemin("en.lng")), m_ancien);
}

TEST_F(MiseAJourModuleTest, UnreachableServerOrBadAddressStillLoadsThePresentModule) {
    Ecrire("en.lng", m_ancien);
    EcrireConfig("en-GB=en.lng\r\nCheminMiseAJour=ftp://ailleurs/\r\n");
    TChangementDeLangue::DefinirDossierModules(m_dossier.path());
    EXPECT_TRUE(Charger());

    PortFerme ferme;
    EcrireConfig("en-GB=en.lng\r\nCheminMiseAJour=http://127.0.0.1:" + QByteArray::number(ferme.Port()) +
                 "/m/\r\n");
    TChangementDeLangue::DefinirDossierModules(m_dossier.path());
    EXPECT_TRUE(Charger());
    EXPECT_EQ(LireFichier(Chemin("en.lng")), m_ancien);
}
