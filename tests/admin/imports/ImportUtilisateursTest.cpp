// The users import against the controller's stand-in: rows found by login, CAS identifier
// or name, created as standard users, their changed fields, the CAS conflicts and the
// report, through the users service only.
#include <gtest/gtest.h>

#include <QBuffer>

#include "admin/users/ImportUtilisateurs.h"
#include "exchange/formats/FormatsTexte.h"
#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "peers/BancModeleServeur.h"

using namespace orv;
using namespace orv::test;

namespace {

// Two bases are in play: the controller's own, read through Maitre and MaitreParLogin, and the
// server's copy, read through Copie. The import works in the server, and its result is judged in
// the controller's base.
class ImportUtilisateurs : public ::testing::Test {
protected:
    void SetUp() override {
        // Two users named DUPONT, one holding a CAS identifier, and MARTIN with his own.
        Dupont1 = Preparer(u"DUPONT1"_qs, u"Dupont"_qs, u"Anne"_qs, u"cas-dupont"_qs);
        Dupont2 = Preparer(u"DUPONT2"_qs, u"Dupont"_qs, u"Paul"_qs, {});
        Martin = Preparer(u"MARTIN"_qs, u"Martin"_qs, u"Luc"_qs, u"cas-martin"_qs);
        b.Demarrer(false, QStringLiteral("Planning d'essai"));
        ASSERT_TRUE(b.AttendreEtat(TEtatModele::ServeurActif));
        // MARTIN is the last user prepared, so waiting for him in the server's copy shows that the
        // prepared users have arrived before an import looks for them.
        ASSERT_TRUE(AttendreQue([&] { return Copie(u"MARTIN"_qs) != 0; }));
    }

    // The user is first added with a login and password, then read back, changed and written
    // again, so the fields set by the addition are kept. The number returned is the one in the
    // controller's base.
    uint32_t Preparer(const QString& ALogin, const QString& ANom, const QString& APrenom,
                      const QString& ACas) {
        TBaseXiUtilisateurs& maitre = b.Controleur->Base();
        const uint32_t n = b.Controleur->AjouterUtilisateur(ALogin, QStringLiteral("pass"));
        TypeUtilisateur u;
        maitre.Utilisateurs()->LireArticle(n, u);
        u.Nom = ANom;
        u.Prenom = APrenom;
        u.IdentifiantCAS = ACas;
        maitre.Utilisateurs()->ModifierArticle(n, u);
        return n;
    }

    // The search takes the login in its encoded form, so the text is converted first. The answer 0
    // means that nobody has it.
    static uint32_t Copie(const QString& ALogin) {
        TypeLoginCrypte l;
        l.DepuisChaine(ALogin);
        return GetBaseXiUtilisateurs()->Utilisateurs()->ChercherParLogin(l);
    }
    // The result of the reading is ignored, so a missing user is not reported here. A number found
    // by login is therefore checked against 0 before it is passed in.
    TypeUtilisateur Maitre(uint32_t AUtilisateur) {
        TypeUtilisateur u;
        b.Controleur->Base().Utilisateurs()->EssayerLireArticle(AUtilisateur, &u);
        return u;
    }
    uint32_t MaitreParLogin(const QString& ALogin) {
        TypeLoginCrypte l;
        l.DepuisChaine(ALogin);
        return b.Controleur->Base().Utilisateurs()->ChercherParLogin(l);
    }

    // Imports semicolon-separated lines with a header, column k + 1 mapped to AChamps[k]
    // (empty: not mapped); answers the report. The server's copy is awaited afterwards, as a
    // person would meet it before importing again.
    QString Importer(const QByteArray& ALignes, const QStringList& AChamps, int* AAcceptees = nullptr) {
        QBuffer flux;
        flux.setData(ALignes);
        flux.open(QIODevice::ReadOnly);
        TOptionsFormatImportExport options;
        TSourceImportTxt source(&flux, u';', 1, &options, nullptr);
        auto import = TImportExport::Creer<TImportUtilisateurs>();
        std::unique_ptr<TCorrespondanceImport> corresp;
        source.InitialiserCorrespondance(corresp);
        // The source names its columns by their position counted from 1, while AChamps is counted
        // from 0: with {cLogin, cNom}, column "1" goes to the login and "2" to the name. An empty
        // path leaves its column out.
        for (int k = 0; k < AChamps.size(); ++k)
            if (!AChamps[k].isEmpty())
                corresp->Associer(QString::number(k + 1), import->GetChampParPath(AChamps[k]));
        const int acceptees = import->LancerImport(source, *corresp, nullptr);
        if (AAcceptees) *AAcceptees = acceptees;
        // The expected count is taken from the controller after the import, and the server's copy
        // is then given time to reach it.
        const int32_t nombre = b.Controleur->Base().Utilisateurs()->NombreArticles();
        EXPECT_TRUE(
            AttendreQue([&] { return GetBaseXiUtilisateurs()->Utilisateurs()->NombreArticles() == nombre; }));
        // Modified users do not change the count, so for them the wait above may end at once. This
        // pause keeps the event loop running so that their changes can arrive too.
        QTest::qWait(50);
        return import->RecupererRapportFinal();
    }

    TBancModeleServeur b;
    // These are numbers in the controller's base. They are filled in SetUp and stay valid through
    // a test because no import here deletes a user.
    uint32_t Dupont1 = 0, Dupont2 = 0, Martin = 0;
};

// The report's lines that name what was done ("- …"), without their dash.
QStringList Faits(const QString& ARapport) {
    QStringList r;
    // The report starts with a line break, so the split gives an empty first piece, which has no
    // dash and is dropped. "\r\n- 25 utilisateurs" gives the single item "25 utilisateurs".
    for (const QString& l : ARapport.split(QStringLiteral("\r\n")))
        if (l.startsWith(QStringLiteral("- "))) r << l.mid(2);
    return r;
}

// The paths must match the import's own field tree, in which "~" separates the levels. Login and
// name share a branch, and the CAS identifier is beside it.
const QString cLogin = QStringLiteral("CASouNOM~IDetNOM~Login");
const QString cNom = QStringLiteral("CASouNOM~IDetNOM~Nom");
const QString cCas = QStringLiteral("CASouNOM~CAS");

// The second row leaves the first name and the e-mail empty, which must not prevent the creation:
// login and name are enough.
TEST_F(ImportUtilisateurs, RowsWithLoginAndNameCreateStandardUsersOnceAndAgainChangeNothing) {
    const QByteArray fichier =
        "login;nom;prenom;mdp;mail\n"
        "durand;Durand;Marie;SECRET;marie@essai.fr\n"
        "petit;Petit;;MOTDEPASSE;\n";
    const QStringList champs{cLogin, cNom, u"Prenom"_qs, u"Pwd"_qs, u"Mail"_qs};
    EXPECT_EQ(Faits(Importer(fichier, champs)), QStringList{u"2 utilisateurs ont été ajoutés"_qs});
    const uint32_t durand = MaitreParLogin(u"DURAND"_qs);
    ASSERT_NE(durand, 0u);
    const TypeUtilisateur u = Maitre(durand);
    EXPECT_EQ(u.GenreUtilisateur, GU_Standard);
    EXPECT_FALSE(u.AdminPotentiel);
    EXPECT_EQ(u.Nom, u"Durand"_qs);
    EXPECT_EQ(u.Prenom, u"Marie"_qs);
    EXPECT_EQ(u.Email, u"marie@essai.fr"_qs);
    EXPECT_EQ(u.MotDePasse.GetValeur(), u"SECRET"_qs);
    TypeUtilisateur fichierControleur;
    EXPECT_NE(b.UtilisateurFichier(u"PETIT"_qs, fichierControleur), 0u) << "saved in the users file";

    // Every mapped field is compared with the stored user before anything is sent. With no
    // difference the report is the single "no data" text and not a count of zero.
    EXPECT_EQ(Importer(fichier, champs), LoadResString(ImportAvecRapport_RS_AucuneDonnee))
        << "the same file again finds every user as it is";

    // One user takes the singular sentence, where the two users above took the plural with their
    // number.
    EXPECT_EQ(Faits(Importer("login;nom\nsimon;Simon\n", {cLogin, cNom})),
              QStringList{u"Un utilisateur a été ajouté"_qs});
}

TEST_F(ImportUtilisateurs, CasHeldByAnotherNameLeadsToAnotherUserAndCountsTheConflict) {
    // DUPONT1 holds "cas-dupont": a row of another name with it is not Dupont.
    const QString rapport = Importer("cas;login;nom\ncas-dupont;bernard;Bernard\n", {cCas, cLogin, cNom});
    // The row is carried out in part: the user is created, and the identifier he could not have is
    // counted as an error on its own line of the report.
    EXPECT_EQ(Faits(rapport), (QStringList{u"Un utilisateur a été ajouté"_qs,
                                           u"Une erreur pendant la création : Id CAS existe déjà"_qs}));
    const uint32_t bernard = MaitreParLogin(u"BERNARD"_qs);
    ASSERT_NE(bernard, 0u);
    EXPECT_TRUE(Maitre(bernard).IdentifiantCAS.isEmpty());
    // The identifier must remain with its first holder. Giving it to both users would break the
    // rule that one identifier finds one person.
    EXPECT_EQ(Maitre(Dupont1).IdentifiantCAS, u"cas-dupont"_qs);

    // The CAS identifier alone finds its holder: his e-mail changes.
    EXPECT_EQ(Faits(Importer("cas;mail\ncas-martin;luc@essai.fr\n", {cCas, u"Mail"_qs})),
              QStringList{u"Un utilisateur a été modifié"_qs});
    EXPECT_EQ(Maitre(Martin).Email, u"luc@essai.fr"_qs);
}

// NewCAS is the value to set, while the CAS field of the other tests serves to find the user. Here
// Martin is found by login and the new identifier is already Dupont's.
TEST_F(ImportUtilisateurs, NewCasHeldBySomeoneElseKeepsTheOldOneAndIsReported) {
    const QString rapport = Importer("login;nom;newcas;tel\nmartin;Martin;cas-dupont;0102030405\n",
                                     {cLogin, cNom, u"NewCAS"_qs, u"Fixe"_qs});
    EXPECT_EQ(Faits(rapport), (QStringList{u"Un utilisateur a été modifié"_qs,
                                           u"Une erreur en modification : Id CAS existe déjà"_qs}));
    EXPECT_EQ(Maitre(Martin).IdentifiantCAS, u"cas-martin"_qs);
    EXPECT_FALSE(Maitre(Martin).NumTelephoneFixe.isEmpty()) << "the row's other fields still change";

    // The same change with an identifier nobody holds goes through and replaces cas-martin, so the
    // refusal above came from the conflict alone.
    EXPECT_EQ(Faits(Importer("login;nom;newcas\nmartin;Martin;cas-neuf\n", {cLogin, cNom, u"NewCAS"_qs})),
              QStringList{u"Un utilisateur a été modifié"_qs});
    EXPECT_EQ(Maitre(Martin).IdentifiantCAS, u"cas-neuf"_qs);
}

TEST_F(ImportUtilisateurs, LoginChoosesTheAccountAndAnAmbiguousNameIsRefused) {
    // A login names its account whatever the name says: DUPONT2's row is not DUPONT1's.
    int acceptees = 0;
    EXPECT_EQ(Faits(Importer("login;nom;mail\ndupont2;Dupont;paul@essai.fr\n", {cLogin, cNom, u"Mail"_qs},
                             &acceptees)),
              QStringList{u"Un utilisateur a été modifié"_qs});
    // The count covers the rows accepted, modified users included, and not just the creations.
    EXPECT_EQ(acceptees, 1);
    EXPECT_EQ(Maitre(Dupont2).Email, u"paul@essai.fr"_qs);
    EXPECT_TRUE(Maitre(Dupont1).Email.isEmpty());

    // A name two users share, without a login to choose: refused, nobody's password changes.
    const TypeMotDePasseCrypte avant = Maitre(Dupont1).MotDePasse;
    // The identifier cas-autre belongs to nobody, so the row falls back on its name, which matches
    // two users. The import takes neither instead of choosing the first one.
    EXPECT_EQ(Importer("cas;nom;mdp\ncas-autre;Dupont;VOLE\n", {cCas, cNom, u"Pwd"_qs}, &acceptees),
              LoadResString(ImportAvecRapport_RS_AucuneDonnee));
    EXPECT_EQ(acceptees, 0);
    // Dupont1's password is compared with a copy taken before the import. For Dupont2 it is enough
    // that his password is not the one in the row.
    EXPECT_TRUE(Maitre(Dupont1).MotDePasse.MemeValeurQue(avant));
    EXPECT_NE(Maitre(Dupont2).MotDePasse.GetValeur(), u"VOLE"_qs);

    // A row naming no user at all.
    EXPECT_EQ(Importer("mail\nx@essai.fr\n", {u"Mail"_qs}, &acceptees),
              LoadResString(ImportAvecRapport_RS_AucuneDonnee));
    EXPECT_EQ(acceptees, 0);
}

// This test needs neither the fixture nor a controller: it reads how the view describes its table
// and fields.
TEST(ImportUtilisateursVue, OffersOneTableOfElevenFieldsWithThePasswordMasked) {
    auto vue = TViewImportExportBase::Creer<TViewImportBaseUtilisateurs>();
    ASSERT_EQ(vue->GetNombreTables(), 1);
    EXPECT_EQ(vue->GetLibelleTableParPosition(0), u"Utilisateurs"_qs);
    // The reference name and the field list read below belong to the current table, so a table
    // must be made active first.
    vue->SetTableActive(0);
    // This reference name also ends up in the keys of a saved format, such as FILTRE_Users, so
    // changing it would affect how existing files are read.
    EXPECT_EQ(vue->GetNomRefTableCourante(), u"Users"_qs);
    ASSERT_NE(vue->ImportUtilisateurs(), nullptr);
    EXPECT_EQ(vue->ViewTable()->GetNombreChamps(), 11);
    EXPECT_EQ(vue->ViewTable()->GetLibelleChampParNom(u"CASouNOM~IDetNOM~Login"_qs, false),
              u"Identifiant de connexion"_qs);
    // The mask has eight stars for a password of six letters, so it does not reveal the length. An
    // empty password stays empty, which lets the screen show that none was given.
    EXPECT_EQ(MasquerMotDePasseImport(u"secret"_qs), u"********"_qs);
    EXPECT_EQ(MasquerMotDePasseImport({}), QString());
}

}  // namespace
