/*
 * Checks the directory client against a real local LDAP server: binding, searching, stopping a
 * search and reading the schema. The fixture starts one server for the suite, and the tests open
 * their own connections to it. A search is started by Rechercher and read through Suivante, which
 * returns 1 for an entry, 0 at the end and -1 on an error. The syntax test at the end uses a plain
 * test without the fixture, so it runs even when the server cannot start.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/Directory.h"
#include "support/AnnuaireEssai.h"

using namespace orv::platform;
using orv::test::AnnuaireEssai;

namespace {

// One directory server for the whole suite: starting slapd costs a second.
class DirectoryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        QString erreur;
        // The raw pointer taken out by release is owned by the suite from here on and deleted in
        // TearDownTestSuite.
        s_annuaire = AnnuaireEssai::Demarrer(orv::test::LdifEssaiStandard(), erreur).release();
        if (!s_annuaire) s_erreur = new QString(erreur);
    }
    static void TearDownTestSuite() {
        delete s_annuaire;
        s_annuaire = nullptr;
    }
    // s_erreur is set just when the server failed to start. Reading it here is sound because the
    // message is built only if the assertion fails.
    void SetUp() override { ASSERT_NE(s_annuaire, nullptr) << s_erreur->toStdString(); }

    // The first field is the authority file used to check the server. The second, when true, lets
    // a bind go on without a verified session.
    OptionsAnnuaire Verifie() const { return {s_annuaire->FichierAC(), false, 10000}; }
    // Reads the search to its end. The final 0 is checked because a loop left on -1 would
    // otherwise pass as a short count.
    int Compter(Annuaire& AAnnuaire, const QString& AFiltre, int ALimite) {
        QString e;
        EXPECT_TRUE(AAnnuaire.Rechercher(AnnuaireEssai::Racine(), AFiltre, {}, ALimite, e))
            << e.toStdString();
        EntreeAnnuaire entree;
        int n = 0, r;
        while ((r = AAnnuaire.Suivante(entree, e)) == 1) ++n;
        EXPECT_EQ(r, 0) << e.toStdString();
        return n;
    }

    static inline AnnuaireEssai* s_annuaire = nullptr;
    static inline QString* s_erreur = nullptr;
};

}  // namespace

TEST_F(DirectoryTest, SimpleBindOverStartTlsSearchesTheSubtreeWithinTheLimit) {
    Annuaire a(Verifie());
    QString e;
    // The upper-case URL shows that the scheme and host are accepted in either case.
    ASSERT_TRUE(a.Connecter(s_annuaire->Url().toUpper(), AnnuaireEssai::DnLecteur(),
                            AnnuaireEssai::MotDePasseLecteur(), false, e))
        << e.toStdString();
    EXPECT_EQ(Compter(a, QStringLiteral("(objectClass=inetOrgPerson)"), 0), 25);
    EXPECT_EQ(Compter(a, QStringLiteral("(objectClass=inetOrgPerson)"), 10), 10)
        << "the size limit reached ends the search without an error";
    // The server holds p01 to p25, so p0* gives nine; the attribute name in the filter is in lower
    // case on purpose.
    EXPECT_EQ(Compter(a, QStringLiteral("(&(objectclass=*)(uid=p0*))"), 0), 9);

    ASSERT_TRUE(a.Rechercher(AnnuaireEssai::Racine(), QStringLiteral("(uid=p07)"), {}, 0, e));
    EntreeAnnuaire p07;
    ASSERT_EQ(a.Suivante(p07, e), 1);
    EXPECT_EQ(p07.Dn, u"uid=p07,ou=personnes,dc=orvelane,dc=test");
    // Attribute names are looked up without regard to case.
    ASSERT_NE(p07.Valeurs(QStringLiteral("UIDNUMBER")), nullptr);
    // The value exceeds 32 bits, and it must come back as the text the server holds.
    EXPECT_EQ(p07.Valeurs(QStringLiteral("uidNumber"))->value(0), "5000000000");
    EXPECT_EQ(p07.Valeurs(QStringLiteral("userPassword"))->value(0), "secret07");
    // An attribute the entry does not have gives a null pointer, not an empty list, so callers
    // must test it before use.
    EXPECT_EQ(p07.Valeurs(QStringLiteral("jpegPhoto")), nullptr);
}

TEST_F(DirectoryTest, CredentialsNeverGoInClearUnlessAskedAndBadOnesAreRefused) {
    QString e;
    {
        Annuaire a(Verifie());
        EXPECT_FALSE(
            a.Connecter(s_annuaire->Url(), AnnuaireEssai::DnLecteur(), QStringLiteral("faux"), false, e));
        // A refused password must not leave the object marked as connected.
        EXPECT_FALSE(a.Connecte());
    }
    // Another authority: the server's certificate does not verify, so StartTLS fails.
    QTemporaryDir d;
    const QString autreAC = d.filePath(QStringLiteral("autre.pem"));
    // The system's bundle is a well-formed authority file that does not include the test server's
    // own authority, so it is the verification that fails and not the loading.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/etc/ssl/certs/ca-certificates.crt"), autreAC));
    {
        Annuaire a({autreAC, false, 10000});
        EXPECT_FALSE(a.Connecter(s_annuaire->Url(), AnnuaireEssai::DnLecteur(),
                                 AnnuaireEssai::MotDePasseLecteur(), false, e))
            << "a simple bind without a verified TLS session is refused";
        // Called on the object whose bind was just refused: a failed attempt must leave it able to
        // connect again.
        EXPECT_TRUE(a.Connecter(s_annuaire->Url(), {}, {}, true, e))
            << "an anonymous bind carries no secret and goes on in clear: " << e.toStdString();
        EXPECT_EQ(Compter(a, QStringLiteral("(uid=p01)"), 0), 1);
    }
    {
        // Same authority file and same credentials as the refused bind above; the option alone
        // makes the difference.
        Annuaire a({autreAC, true, 10000});
        EXPECT_TRUE(a.Connecter(s_annuaire->Url(), AnnuaireEssai::DnLecteur(),
                                AnnuaireEssai::MotDePasseLecteur(), false, e))
            << e.toStdString();
    }
    Annuaire a(Verifie());
    // The scheme is refused even for an anonymous bind, which would carry no secret.
    EXPECT_FALSE(a.Connecter(QStringLiteral("http://127.0.0.1/"), {}, {}, true, e));
}

TEST_F(DirectoryTest, StoppedSearchAnswersMinusOneAndTheNextSearchRuns) {
    Annuaire a(Verifie());
    QString e;
    ASSERT_TRUE(a.Connecter(s_annuaire->Url(), {}, {}, true, e)) << e.toStdString();
    ASSERT_TRUE(a.Rechercher(AnnuaireEssai::Racine(), QStringLiteral("(objectClass=*)"), {}, 0, e));
    EntreeAnnuaire entree;
    // One entry is read first so that the stop falls in the middle of a search with results still
    // to come.
    ASSERT_EQ(a.Suivante(entree, e), 1);
    a.Arreter();
    EXPECT_EQ(a.Suivante(entree, e), -1);
    EXPECT_FALSE(e.isEmpty());
    // The connection survives the stop. Exactly p20 to p25 must come out: entries left over from
    // the stopped search would raise the count above six.
    EXPECT_EQ(Compter(a, QStringLiteral("(uid=p2*)"), 0), 6);
}

TEST_F(DirectoryTest, SchemaGivesInheritedMustAndMayAndTheKindOfEachAttribute) {
    Annuaire a(Verifie());
    QString e;
    ASSERT_TRUE(a.Connecter(s_annuaire->Url(), {}, {}, true, e)) << e.toStdString();
    std::vector<ClasseAnnuaire> classes;
    ASSERT_TRUE(a.LireSchema(classes, e)) << e.toStdString();
    // Returns a pointer into classes, valid as long as the vector is not changed, or null for an
    // unknown class.
    const auto classe = [&](const char* ANom) -> const ClasseAnnuaire* {
        for (const ClasseAnnuaire& c : classes)
            if (c.Nom == QLatin1String(ANom)) return &c;
        return nullptr;
    };
    const ClasseAnnuaire* inet = classe("inetOrgPerson");
    ASSERT_NE(inet, nullptr);
    EXPECT_TRUE(inet->Obligatoires.contains(u"cn"_qs) && inet->Obligatoires.contains(u"sn"_qs))
        << "person's MUST comes with it";
    EXPECT_TRUE(inet->Facultatifs.contains(u"mail"_qs));
    EXPECT_TRUE(inet->Facultatifs.contains(u"telephoneNumber"_qs)) << "organizationalPerson's MAY";
    // cn is already among the required attributes, so it must not appear among the optional ones
    // as well.
    EXPECT_FALSE(inet->Facultatifs.contains(u"cn"_qs)) << "an attribute is offered once";
    ASSERT_NE(classe("posixAccount"), nullptr);
    EXPECT_TRUE(classe("posixAccount")->Obligatoires.contains(u"uidNumber"_qs));

    EXPECT_EQ(a.TypeAttribut(u"uidNumber"_qs), TypeValeurAnnuaire::Entier);
    EXPECT_EQ(a.TypeAttribut(u"userPassword"_qs), TypeValeurAnnuaire::Octets);
    EXPECT_EQ(a.TypeAttribut(u"CN"_qs), TypeValeurAnnuaire::Chaine) << "its syntax comes from name, its SUP";
    EXPECT_EQ(a.TypeAttribut(u"mail"_qs), TypeValeurAnnuaire::Chaine);
    EXPECT_EQ(a.TypeAttribut(u"modifyTimestamp"_qs), TypeValeurAnnuaire::TempsGeneral);
    // An unknown name gives Autre and is not reported as an error.
    EXPECT_EQ(a.TypeAttribut(u"pas-un-attribut"_qs), TypeValeurAnnuaire::Autre);
}

// The length bound in braces after an identifier is ignored, and an empty or unlisted syntax falls
// back to Autre.
TEST(Directory, SyntaxesGiveTheirKind) {
    const struct {
        const char* Oid;
        TypeValeurAnnuaire Type;
    } cas[] = {
        {"1.3.6.1.4.1.1466.115.121.1.15{32768}", TypeValeurAnnuaire::Chaine},
        {"1.3.6.1.4.1.1466.115.121.1.26", TypeValeurAnnuaire::Chaine},
        {"1.3.6.1.4.1.1466.115.121.1.12", TypeValeurAnnuaire::Chaine},
        {"1.3.6.1.4.1.1466.115.121.1.7", TypeValeurAnnuaire::Booleen},
        {"1.3.6.1.4.1.1466.115.121.1.27", TypeValeurAnnuaire::Entier},
        {"1.3.6.1.4.1.1466.115.121.1.40", TypeValeurAnnuaire::Octets},
        {"1.3.6.1.4.1.1466.115.121.1.28", TypeValeurAnnuaire::Octets},
        {"1.3.6.1.4.1.1466.115.121.1.24", TypeValeurAnnuaire::TempsGeneral},
        {"1.3.6.1.4.1.1466.115.121.1.3", TypeValeurAnnuaire::Autre},
        {"", TypeValeurAnnuaire::Autre},
    };
    for (const auto& c : cas) EXPECT_EQ(Annuaire::TypeDeSyntaxe(QString::fromLatin1(c.Oid)), c.Type) << c.Oid;
}
