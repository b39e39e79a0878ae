/*
 * Exercises the demo generator from end to end: a description is read from JSON, written out as a
 * planning base and a users file, and both files are read back through the program's own classes.
 * The fixture's tests compare what they read with the description, or with a second generation
 * from it held in memory. The remaining tests pass JSON text straight to the reader, to check
 * which member a refusal names and which planning member each preset takes. Generation has to be
 * repeatable, since row numbers from one run are looked up in the file written by another.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "model/parameters/ParametresLibelleHeure.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Matiere.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/Ressource.h"
#include "model/planning/StatutProfesseur.h"
#include "model/reference/Calendrier.h"
#include "model/reference/Site.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "network/users/GestionNetBaseUtilisateurs.h"
#include "peers/demo/PlanningDemo.h"

namespace orv::test {
namespace {

// The path must be a string literal given by the build, as QStringLiteral takes nothing else. Each
// call reads the file again, so a test may change its copy freely.
TDescriptionDemo DescriptionLivreeDemo() {
    return LireDescriptionDemo(QStringLiteral(ORV_DEMO_DESCRIPTION), TypePresetDemo::Demo);
}

// Google Test builds a new fixture for each test, so every test starts with an empty folder, which
// QTemporaryDir removes with its content at the end.
class PlanningDemo : public ::testing::Test {
protected:
    QTemporaryDir Dossier;
};

TEST_F(PlanningDemo, TheBaseReadsBackAtTheProgramVersionWithTheGeneratedContent) {
    const TDescriptionDemo d = DescriptionLivreeDemo();
    const QString chemin = EcrireBaseDemo(d, Dossier.path(), true);
    EXPECT_EQ(chemin, QDir(Dossier.path()).absoluteFilePath(u"Demo.orv"_qs));
    // Only the base: no temporary file or companion left beside it.
    EXPECT_EQ(QDir(Dossier.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"Demo.orv"_qs});

    TBaseDemoLue lue = LireBaseDemo(chemin);
    EXPECT_EQ(lue.NetBase->GetVersionBase().Numeros, VersionPlanningDemo().Numeros);
    EXPECT_FALSE(lue.NetBase->Option(onb_Conversion));
    // Every row went through its table's net form and back (fields the file does not
    // carry, such as a session's flags, are left to the tables' own tests); reading may
    // add the initial rows a table's manager makes, never lose one.
    const TPlanningGenere attendu = GenererPlanningDemo(d, true);
    // Counts the tables that hold generated rows and exist on both sides; the check after the loop
    // relies on it.
    int tablesRemplies = 0;
    for (const TLigneNetBaseOV& ligne : TNetBaseOV::Lignes()) {
        const QString classe = QString::fromUtf16(ligne.ClasseTable);
        TXiClientServeur_* avant = attendu.Base->TableParNom(classe);
        TXiClientServeur_* apres = lue.Base->TableParNom(classe);
        if (!avant || !apres) continue;
        std::vector<uint32_t> a, b;
        avant->ListeNumerosParIdent(a);
        apres->ListeNumerosParIdent(b);
        // With 3 generated rows, 3 or 5 rows read back pass and 2 fail.
        EXPECT_GE(b.size(), a.size()) << classe.toStdString();
        tablesRemplies += a.empty() ? 0 : 1;
    }
    // Keeps the loop from passing for nothing: a table missing on one side is skipped and an empty
    // one satisfies 0 >= 0, so a minimum of filled tables is required.
    EXPECT_GT(tablesRemplies, 30);
    // The internships, the message tables and the curricula with what hangs on them travel
    // whole; without a "Courrier" folder beside the demo no letter template is added.
    for (const char16_t* classe :
         {u"TXiEntreprise", u"TXiMaitreDeStage", u"TXiStage", u"TXiDatesDeStage", u"TXiLettreType",
          u"TXiSMSType", u"TXiMailType", u"TXiLettreEnvoyee", u"TXiSMSEnvoye", u"TXiCursus", u"TXiModule",
          u"TXiRelationCursusModule", u"TXiRelationCoursCursus", u"TXiRessourceCursus",
          u"TXiLibelleMatiereCursus", u"TXiMatiereCursus", u"TXiApportCursus"}) {
        const QString nom = QString::fromUtf16(classe);
        // Checked before the equality, which two empty tables would also satisfy. The names listed
        // must exist in both bases, because the table pointers are used without a null test.
        EXPECT_GT(attendu.Base->TableParNom(nom)->NombreArticles(), 0) << nom.toStdString();
        EXPECT_EQ(lue.Base->TableParNom(nom)->NombreArticles(),
                  attendu.Base->TableParNom(nom)->NombreArticles())
            << nom.toStdString();
    }

    // Borrowed from lue, which must stay alive for the rest of the test.
    TBaseXiOV& b = *lue.Base;
    EXPECT_EQ(b.ObjetRequis<TParametresLibelleHeure>()->GetHoraire(H_Debut, 0), u"08h00"_qs);
    // Dates are counted in days from 30 December 1899; a whole number is midnight.
    EXPECT_EQ(b.ObjetRequis<TParametresTemps>()->PremiereDate(), 45537.0);  // Monday 2 September 2024
    TypeSite site;
    // The row number comes from the generation in memory and is looked up in the base read from
    // the file, so this also checks that the file keeps row numbers.
    b.ObjetRequis<TXiSite>()->LireArticle(attendu.Sites.front(), site);
    EXPECT_EQ(site.Nom, u"Principal"_qs);
    EXPECT_TRUE(site.EstParDefaut);
    TypeCalendrier calendrier;
    b.ObjetRequis<TXiCalendrier>()->LireArticle(attendu.Calendriers.front(), calendrier);
    EXPECT_EQ(calendrier.Libelle, u"Défaut"_qs);
    // The two kinds hold different weeks: 9 is looked for in P4, 18 in P5, and the absence of 3
    // shows that P5 is not simply filled with every week.
    EXPECT_TRUE(calendrier.Calendrier[TypeGenreCalendrier::P4].Contient(9));
    EXPECT_TRUE(calendrier.Calendrier[TypeGenreCalendrier::P5].Contient(18));
    EXPECT_FALSE(calendrier.Calendrier[TypeGenreCalendrier::P5].Contient(3));

    // The teacher the end-to-end run places against is busy on weeks 3 and 4.
    auto* ressources = b.ObjetRequis<TXiRessource>();
    // A row has a number and an ident, which are separate keys. This goes from number to ident;
    // the loop below goes the other way and expects the two to be equal.
    EXPECT_EQ(ressources->IdentParNumero(attendu.ProfesseurOccupe), d.Idents.ProfesseurOccupe);
    // A server reading the file numbers these rows as their idents, which orv-client
    // passes as they are.
    for (uint32_t ident : {d.Idents.ProfesseurOccupe, d.Idents.Classe, d.Idents.Salle})
        EXPECT_EQ(ressources->NumeroParIdent(ident), ident);
    EXPECT_EQ(b.ObjetRequis<TXiMatiere>()->NumeroParIdent(d.Idents.Matiere), d.Idents.Matiere);
    // These weeks come from the generation's result, not from the file. Week 5 marks the end of
    // the busy stretch.
    EXPECT_TRUE(attendu.SemainesOccupees.Contient(3));
    EXPECT_TRUE(attendu.SemainesOccupees.Contient(4));
    EXPECT_FALSE(attendu.SemainesOccupees.Contient(5));

    // The initial rows the services would have made.
    auto* typologies = b.ObjetRequis<TXiTypologieCours>();
    // The searches return 0 when no row matches, so a non-zero number means that the row exists.
    for (const char16_t* nom : {u"Aucun", u"Cours", u"TD", u"TP", u"Option"})
        EXPECT_NE(typologies->ChercherParNom(QString::fromUtf16(nom)), 0u)
            << QString::fromUtf16(nom).toStdString();
    auto* ponderations = b.ObjetRequis<TXiPonderation>();
    // Each weighting is looked up as a fraction of 60: 90 stands for 90/60, or 1.5, and 0/60 must
    // have a row of its own.
    for (int32_t n : {60, 0, 15, 20, 30, 40, 45, 75, 80, 90, 100, 105, 120})
        EXPECT_NE(ponderations->ChercherFraction(n, 60), 0u) << n << "/60";
    // The default weighting is the row for 60/60, a factor of 1.
    EXPECT_EQ(ponderations->PonderationParDefaut(), ponderations->ChercherFraction(60, 60));
    auto* statuts = b.ObjetRequis<TXiStatutProfesseur>();
    std::vector<uint32_t> numeros;
    statuts->ListeNumerosParIdent(numeros);
    // Names are gathered while the rows are read, so that the list below can be checked whatever
    // the order of the rows.
    QStringList noms;
    for (uint32_t n : numeros) {
        TypeStatutProfesseur s;
        statuts->LireArticle(n, s);
        noms << s.Nom.VersChaine();
        // These amounts are compared only if the row is met; the list of names further down
        // includes this one, so its absence still fails the test.
        if (s.Nom.VersChaine() == u"PEPTP électricité") {
            EXPECT_EQ(s.Quotite, 143500);
            EXPECT_EQ(s.T1, 88200);
            EXPECT_EQ(s.T3, 18450);
        }
    }
    for (const char16_t* nom :
         {u"PEG", u"PETT", u"PEPTP électricité", u"PEPTP autre", u"Formateur EPS", u"Educateur sportif"})
        EXPECT_TRUE(noms.contains(QString::fromUtf16(nom))) << QString::fromUtf16(nom).toStdString();
    EXPECT_NE(statuts->GetStatutParDefaut(), 0u);
}

TEST_F(PlanningDemo, AFailedWriteLeavesTheFormerBaseAsItWas) {
    TDescriptionDemo d = DescriptionLivreeDemo();
    const QString chemin = EcrireBaseDemo(d, Dossier.path(), true);
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The whole content is kept for a byte by byte comparison. The file is closed afterwards
    // because QFile refuses to open a second time while it is open.
    const QByteArray avant = f.readAll();
    f.close();
    // One changed ident is enough to have the second write refused. It aims at the same folder,
    // hence at the file just saved.
    d.Idents.Salle += 1;
    EXPECT_THROW(EcrireBaseDemo(d, Dossier.path(), true), EDescriptionPlanning);
    // Opened again by name, so this reads whatever file now stands at that path.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), avant);
}

TEST_F(PlanningDemo, TheUsersFileGivesTheDemoLoginItsPlanning) {
    TDescriptionDemo d = DescriptionLivreeDemo();
    // Set here so that the profile check below looks for a value this test chose; the profile
    // holds it as text.
    d.Port = 50123;
    // No base is written in this test: the path is merely handed over, and must come back as the
    // profile's associated base.
    const QString base = QDir(Dossier.path()).absoluteFilePath(u"Demo.orv"_qs);
    const QString chemin = EcrireProfilsDemo(d, Dossier.path(), base);
    EXPECT_EQ(QFileInfo(chemin).fileName(), u"Demo.profils"_qs);

    // Read as the controller stand-in reads its users file.
    TGestionBaseUtilisateurs gestion(
        InstanciateurBaseUtilisateursStandard(NomProduitKestrany(PKX_OV), nullptr), chemin);
    ASSERT_TRUE(gestion.Charger(false));
    TBaseXiUtilisateurs& b = *gestion.GetBaseXi();
    // Returns the user's row number, or 0 for an unknown login, in which case AUtilisateur is left
    // as it was. The login is put in its encrypted type first, as the search takes that type.
    const auto utilisateur = [&](const QString& ALogin, TypeUtilisateur& AUtilisateur) {
        TypeLoginCrypte login;
        login.DepuisChaine(ALogin);
        const uint32_t n = b.Utilisateurs()->ChercherParLogin(login);
        if (n) b.Utilisateurs()->LireArticle(n, AUtilisateur);
        return n;
    };
    // Wraps a clear password in the stored type, so that MemeValeurQue compares two values of the
    // same type.
    const auto motDePasse = [](const QString& ATexte) {
        TypeMotDePasseCrypte m;
        m.SetValeur(ATexte);
        return m;
    };
    TypeUtilisateur spr, inv, demo;
    ASSERT_NE(utilisateur(QString::fromUtf16(LoginSuperviseur), spr), 0u);
    EXPECT_TRUE(spr.MotDePasse.MemeValeurQue(motDePasse(d.MotDePasseSuperviseur)));
    const uint32_t nInv = utilisateur(QString::fromUtf16(LoginInvite), inv);
    const uint32_t nDemo = utilisateur(d.LoginDemo, demo);
    ASSERT_NE(nDemo, 0u);
    EXPECT_TRUE(demo.MotDePasse.MemeValeurQue(motDePasse(d.MotDePasseDemo)));
    // Shows that the comparison can fail, and that the demo user was not given the supervisor's
    // password.
    EXPECT_FALSE(demo.MotDePasse.MemeValeurQue(motDePasse(d.MotDePasseSuperviseur)));

    const uint32_t profil = b.ProfilsServeur()->ChercherParNom(u"Demo"_qs);
    ASSERT_NE(profil, 0u);
    TypeProfilServeur p;
    b.ProfilsServeur()->LireArticle(profil, p);
    EXPECT_EQ(p.PortTcpEcoute, u"50123"_qs);
    EXPECT_EQ(p.PosteHote, QString());
    EXPECT_EQ(p.BaseAssociee, base);

    // The demo login may modify and the guest may consult; each pair is checked against the same
    // profile.
    const struct {
        uint32_t Utilisateur;
        const char16_t* Groupe;
    } cas[] = {{nDemo, NomGroupeModification}, {nInv, NomGroupeConsultation}};
    for (const auto& c : cas) {
        TypeAffectationUtilisateur a;
        ASSERT_NE(b.Affectations()->ChercherAffectation(c.Utilisateur, profil, a), 0u);
        // Groups are compared by row number. A missing group would give 0 here, which the loop
        // below rules out by requiring all three groups.
        EXPECT_EQ(a.NumeroGroupeUtilisateurs, b.Groupes()->ChercherParNom(QString::fromUtf16(c.Groupe)));
    }
    for (const char16_t* groupe : {u"Administration", NomGroupeModification, NomGroupeConsultation})
        EXPECT_NE(b.Groupes()->ChercherParNom(QString::fromUtf16(groupe)), 0u);
}

TEST(DescriptionDemo, RefusesWhatItCannotTakeNamingTheMember) {
    // Membre is a piece of text the refusal's message must contain, not the whole message. Some
    // rows give just the member's path, others the reason as well.
    const struct {
        const char* Nom;
        const char* Json;
        const char* Membre;
    } cas[] = {
        {"not JSON", "{", "JSON illisible"},
        {"unknown member", R"({"Salles": 3})", "Salles : membre inconnu"},
        {"unknown nested member", R"({"Profil": {"Hote": "x"}})", "Profil.Hote : membre inconnu"},
        {"hour", R"({"Horaires": {"Debut": "8 heures"}})", "Horaires.Debut"},
        {"not a Monday", R"({"Horaires": {"PremierLundi": "2024-09-03"}})", "Horaires.PremierLundi"},
        {"port", R"({"Profil": {"Port": 70000}})", "Profil.Port"},
        {"path as name", R"({"Profil": {"Nom": "../Demo"}})", "Profil.Nom"},
        {"three holidays", R"({"Calendrier": {"Vacances": [{"Nom": "a", "SemaineDebut": 1, "SemaineFin": 1},
            {"Nom": "b", "SemaineDebut": 2, "SemaineFin": 2}, {"Nom": "c", "SemaineDebut": 3, "SemaineFin": 3}]}})",
         "Calendrier.Vacances"},
        {"weeks reversed",
         R"({"Calendrier": {"Vacances": [{"Nom": "a", "SemaineDebut": 5, "SemaineFin": 4}]}})",
         "Calendrier.Vacances[0]"},
        {"generator's member", R"({"Planning": {"Tailles": {"Cours": -1}}})", "Cours"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        // Another type of exception is not caught here and fails the test. For the port row, 70000
        // exceeds the 16-bit limit of 65535 and the message must contain "Profil.Port"; for the
        // reversed weeks, 5 to 4, it must name the entry by its index, counted from 0.
        try {
            LireDescriptionDemoJson(QByteArray(c.Json), TypePresetDemo::Demo);
            ADD_FAILURE() << "accepted";
        } catch (const EDescriptionPlanning& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.Membre))) << e.Message().toStdString();
        }
    }
}

// One document carries both planning members: seed 7 must reach the Demo preset and seed 9 the
// Universite one. What the member leaves out, such as the sizes, keeps the preset's own value,
// while the profile serves both.
TEST(DescriptionDemo, EachPresetTakesItsOwnPlanningMember) {
    const QByteArray json =
        R"({"Planning": {"Graine": 7}, "PlanningUniversite": {"Graine": 9}, "Profil": {"Port": 50001}})";
    EXPECT_EQ(LireDescriptionDemoJson(json, TypePresetDemo::Demo).Planning.Graine, 7u);
    const TDescriptionDemo u = LireDescriptionDemoJson(json, TypePresetDemo::Universite);
    EXPECT_EQ(u.Planning.Graine, 9u);
    EXPECT_EQ(u.Planning.Tailles.Cours, TDescriptionPlanning::Universite().Tailles.Cours);
    EXPECT_EQ(u.Port, 50001);
}

}  // namespace
}  // namespace orv::test
