// The planning generator: the same seed gives the same base, another seed another one;
// the demo preset holds the rows later tests look for; a JSON description fills the
// struct and bad JSON is refused with a message naming the fault.
#include <gtest/gtest.h>

#include "model/reference/Calendrier.h"
#include "model/reference/Site.h"
#include "model/users/CopieUtilisateur.h"
#include "support/GenerateurPlanning.h"

using namespace orv;
using namespace orv::test;

namespace {

QString MessageDescription(const QByteArray& json) {
    TDescriptionPlanning d = TDescriptionPlanning::Minuscule();
    const TDescriptionPlanning avant = d;
    try {
        LireDescriptionPlanningJson(json, d);
    } catch (const EDescriptionPlanning& e) {
        // A refusal leaves the description as it was.
        EXPECT_EQ(d.Nom, avant.Nom);
        EXPECT_EQ(d.Graine, avant.Graine);
        EXPECT_EQ(d.Tailles.Cours, avant.Tailles.Cours);
        return e.Message();
    }
    return QStringLiteral("(accepted)");
}

}  // namespace

TEST(GenerateurPlanning, TheSameSeedGivesTheSameBaseAndAnotherSeedAnotherOne) {
    const TDescriptionPlanning d = TDescriptionPlanning::Demo();
    const TPlanningGenere a = GenererPlanning(d);
    const TPlanningGenere b = GenererPlanning(d);
    EXPECT_EQ(PremiereDifferencePlanning(*a.Base, *b.Base), QString());

    TDescriptionPlanning autre = d;
    autre.Graine = d.Graine + 1;
    const TPlanningGenere c = GenererPlanning(autre);
    EXPECT_NE(PremiereDifferencePlanning(*a.Base, *c.Base), QString());
}

TEST(GenerateurPlanning, DefaultsComeFromTheModel) {
    const TPlanningGenere p = GenererPlanning(TDescriptionPlanning::Minuscule());
    auto* sites = p.Base->ObjetRequis<TXiSite>();
    ASSERT_FALSE(p.Sites.empty());
    EXPECT_EQ(sites->GetSiteParDefaut(0), p.Sites[0]);
    auto* calendriers = p.Base->ObjetRequis<TXiCalendrier>();
    ASSERT_FALSE(p.Calendriers.empty());
    EXPECT_EQ(calendriers->GetCalendrierParDefaut(), p.Calendriers[0]);
    TypeCalendrier c;
    calendriers->LireArticle(p.Calendriers[0], c);
    // The owner is the connected user's copy, filled in by the table.
    EXPECT_EQ(c.Proprietaire, p.Utilisateurs[0]);
}

TEST(GenerateurPlanning, JsonFillsTheDescriptionFromAPreset) {
    TDescriptionPlanning d = TDescriptionPlanning::Demo();
    LireDescriptionPlanningJson(R"({
        "Nom": "Essai",
        "Graine": "18446744073709551615",
        "Grille": {"Jours": 6, "PlacesParJour": 24, "HeuresParJour": 12},
        "Tailles": {"Cours": 12, "Salles": 4, "GroupesSalles": 2},
        "Occupation": {"Professeur": 1, "Place": 30, "SemaineDebut": 5, "SemaineFin": 7},
        "Noms": {"Matieres": ["Latin", "Grec"]}
    })",
                                d);
    EXPECT_EQ(d.Nom, "Essai");
    EXPECT_EQ(d.Graine, 18446744073709551615ull);
    EXPECT_EQ(d.Grille.Jours, 6);
    EXPECT_EQ(d.Grille.PlacesParJour, 24);
    EXPECT_EQ(d.Grille.HeuresParJour, 12);
    EXPECT_EQ(d.Grille.Semaines, 52);  // kept from the preset
    EXPECT_EQ(d.Tailles.Cours, 12);
    EXPECT_EQ(d.Tailles.Salles, 4);
    EXPECT_EQ(d.Tailles.GroupesSalles, 2);
    EXPECT_EQ(d.Tailles.Professeurs, TDescriptionPlanning::Demo().Tailles.Professeurs);
    EXPECT_EQ(d.Occupation.Professeur, 1);
    EXPECT_EQ(d.Occupation.Place, 30);
    EXPECT_EQ(d.Occupation.SemaineDebut, 5);
    EXPECT_EQ(d.Occupation.SemaineFin, 7);
    EXPECT_EQ(d.Noms.Matieres, QStringList({"Latin", "Grec"}));
    EXPECT_EQ(d.Noms.Salles, TDescriptionPlanning::Demo().Noms.Salles);

    LireDescriptionPlanningJson(R"({"Graine": 7})", d);
    EXPECT_EQ(d.Graine, 7u);
}

TEST(GenerateurPlanning, BadJsonIsRefusedWithAMessageNamingTheFault) {
    struct Cas {
        const char* quoi;
        const char* json;
        const char* message;
    };
    const Cas cas[] = {
        {"not JSON", R"({"Nom": )", "Description du planning : JSON illisible à l'octet 8 : "},
        {"not an object", R"([1, 2])", "un objet JSON est attendu au premier niveau"},
        {"unknown member", R"({"Cours": 3})", "Description du planning : Cours : membre inconnu"},
        {"misspelt size", R"({"Tailles": {"Cour": 3}})", "Tailles.Cour : membre inconnu"},
        {"text for a count", R"({"Tailles": {"Cours": "3"}})", "Tailles.Cours : un entier attendu, un texte trouvé"},
        {"fraction", R"({"Grille": {"Jours": 2.5}})", "Grille.Jours : 2.5 n'est pas un entier de 32 bits"},
        {"negative count", R"({"Tailles": {"Eleves": -1}})", "Tailles.Eleves : -1 n'est pas entre 0 et"},
        {"eight days", R"({"Grille": {"Jours": 8}})", "Grille.Jours : 8 n'est pas entre 1 et 7"},
        {"places not a multiple of hours", R"({"Grille": {"PlacesParJour": 25}})",
         "Grille.PlacesParJour : 25 n'est pas un multiple de Grille.HeuresParJour (10)"},
        {"more room groups than rooms", R"({"Tailles": {"Salles": 2, "GroupesSalles": 3}})",
         "Tailles.GroupesSalles : 3 n'est pas entre 0 et 2"},
        {"occupation past the grid", R"({"Occupation": {"Professeur": 1, "Place": 100}})",
         "Occupation.Place : 100 n'est pas entre 0 et 99"},
        {"occupation ending before it starts", R"({"Occupation": {"Professeur": 1, "SemaineDebut": 5, "SemaineFin": 4}})",
         "Occupation.SemaineFin : 4 n'est pas entre 5 et 52"},
        {"seed text not a number", R"({"Graine": "douze"})", "Graine : « douze » n'est pas un entier positif"},
        {"negative seed", R"({"Graine": -4})", "Graine : -4 n'est pas un entier entre 0 et 2^53"},
        {"names not a list", R"({"Noms": {"Salles": "A"}})", "Noms.Salles : un tableau de textes attendu, un texte trouvé"},
        {"a name not a text", R"({"Noms": {"Sites": ["A", 3]}})", "Noms.Sites[1] : un texte attendu, un nombre trouvé"},
        {"grid not an object", R"({"Grille": 5})", "Grille : un objet attendu, un nombre trouvé"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        const QString m = MessageDescription(c.json);
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.message))) << m.toStdString();
    }
}

TEST(GenerateurPlanning, AMissingFileIsRefusedWithItsName) {
    TDescriptionPlanning d;
    try {
        LireDescriptionPlanningFichierJson("/nonexistent/demo.json", d);
        FAIL();
    } catch (const EDescriptionPlanning& e) {
        EXPECT_TRUE(e.Message().startsWith("Description du planning : impossible de lire /nonexistent/demo.json"))
            << e.Message().toStdString();
    }
}
