// The planning generator: the same seed gives the same base, another seed another one;
// the demo preset holds the rows later tests look for; a JSON description fills the
// struct and bad JSON is refused with a message naming the fault.
#include <gtest/gtest.h>

#include "model/planning/Cours.h"
#include "model/planning/Eleve.h"
#include "model/planning/Etablissement.h"
#include "model/planning/Matiere.h"
#include "model/planning/MessagesEnvoyes.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/PublicationSurInternet.h"
#include "model/planning/RelationCoursCursus.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"
#include "model/planning/RessourceCursus.h"
#include "model/planning/SatellitesCours.h"
#include "model/reference/Calendrier.h"
#include "model/reference/Site.h"
#include "model/users/CopieUtilisateur.h"
#include "support/GenerateurPlanning.h"

using namespace orv;
using namespace orv::test;

namespace {

// Reads the JSON over the Minuscule preset and hands back the message of the refusal, so the table
// of bad descriptions can compare texts. Limits quoted in a message, such as the hours per day,
// therefore come from that preset unless the JSON replaces them. The expectations in the catch
// block do not end the function, so the message is returned even when one fails.
QString MessageDescription(const QByteArray& json) {
    TDescriptionPlanning d = TDescriptionPlanning::Minuscule();
    // Copied before the read, because the reader works on d itself. A top-level text, a number and
    // a nested size then stand in for the rest of the struct.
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
    // Reached when nothing was thrown. None of the expected messages occurs in this text, so a row
    // that is accepted fails and shows why.
    return QStringLiteral("(accepted)");
}

}  // namespace

// Two runs over one description have to compare equal, which a draw depending on the time, on
// addresses or on state kept between calls would break. PremiereDifferencePlanning answers with an
// empty text when it finds no difference.
TEST(GenerateurPlanning, TheSameSeedGivesTheSameBaseAndAnotherSeedAnotherOne) {
    const TDescriptionPlanning d = TDescriptionPlanning::Demo();
    const TPlanningGenere a = GenererPlanning(d);
    const TPlanningGenere b = GenererPlanning(d);
    EXPECT_EQ(PremiereDifferencePlanning(*a.Base, *b.Base), QString());
    // The comparison only means something for tables that hold rows.
    EXPECT_GT(a.Base->ObjetRequis<TXiRelationMatieres>()->NombreArticles(), 0);
    EXPECT_GT(a.Base->ObjetRequis<TXiProtectionRessource>()->NombreArticles(), 0);
    EXPECT_GT(a.Base->ObjetRequis<TXiDisponibiliteRessource>()->NombreArticles(), 0);
    EXPECT_GT(a.Base->ObjetRequis<TXiDisponibiliteCours>()->NombreArticles(), 0);
    EXPECT_GT(a.Base->ObjetRequis<TXiProtectionCours>()->NombreArticles(), 0);
    EXPECT_GT(a.Base->ObjetRequis<TXiRelationCoursCursus>()->NombreArticles(), 0);
    EXPECT_GT(a.Base->ObjetRequis<TXiRessourceCursus>()->NombreArticles(), 0);
    EXPECT_GT(a.Base->ObjetRequis<TXiPublicationSurInternet>()->NombreArticles(), 0);
    EXPECT_GT(a.Base->ObjetRequis<TXiEtablissement>()->NombreArticles(), 0);
    EXPECT_GT(a.Base->ObjetRequis<TXiEntete>()->NombreArticles(), 0);
    EXPECT_GT(a.Base->ObjetRequis<TXiFormatImpression>()->NombreArticles(), 0);
    EXPECT_GT(a.Base->ObjetRequis<TXiMailType>()->NombreArticles(), 0);
    EXPECT_GT(a.Base->ObjetRequis<TXiLettreEnvoyee>()->NombreArticles(), 0);
    EXPECT_GT(a.Base->ObjetRequis<TXiSMSEnvoye>()->NombreArticles(), 0);

    TDescriptionPlanning autre = d;
    // The seed is the one field that changes, so a difference between a and c comes from it alone.
    autre.Graine = d.Graine + 1;
    const TPlanningGenere c = GenererPlanning(autre);
    EXPECT_NE(PremiereDifferencePlanning(*a.Base, *c.Base), QString());
}

// Generates the Demo planning once and lends it to the tests of the suite, which only read it. A
// test that changed a row would alter what later tests see, and gtest can shuffle their order.
class GenerateurPlanningDemo : public ::testing::Test {
protected:
    // gtest runs this once before the first test of the suite rather than before each test, so the
    // cost of generating is paid a single time.
    static void SetUpTestSuite() {
        demo = new TPlanningGenere(GenererPlanning(TDescriptionPlanning::Demo()));
    }
    static void TearDownTestSuite() {
        delete demo;
        // Set back to null so that a repeated run of the suite starts from the same state and
        // nothing keeps the address of the freed planning.
        demo = nullptr;
    }
    // Finds a table of the shared base by its type. It follows demo without a check, so it can be
    // used only between the suite's set-up and its tear-down.
    template <class X>
    static X* Table() {
        return demo->Base->ObjetRequis<X>();
    }
    // gtest builds a new fixture object for each test, so a planning shared between tests has to
    // be a static member. Being inline, it needs no separate definition outside the class.
    static inline TPlanningGenere* demo = nullptr;
};

// The counts are written as literals and not taken from the description, so a change to the Demo
// preset shows up here and needs these numbers changed with it.
TEST_F(GenerateurPlanningDemo, HoldsTheResourcesSubjectsStudentsAndCoursesOfTheDemo) {
    auto* ressources = Table<TXiRessource>();
    EXPECT_EQ(ressources->NombreRessourcesDeGenre(TypeGenreRessource::Professeur), 8);
    EXPECT_EQ(ressources->NombreRessourcesDeGenre(TypeGenreRessource::Classe), 4);
    EXPECT_EQ(ressources->NombreRessourcesDeGenre(TypeGenreRessource::TD), 8);
    EXPECT_EQ(ressources->NombreRessourcesDeGenre(TypeGenreRessource::Salle), 6);
    // Stops the test on another size, because element 0 is read just after and again in the loop.
    ASSERT_EQ(demo->GroupesSalles.size(), 1u);
    TypeRessource salle;
    ressources->LireArticle(demo->GroupesSalles[0], salle);
    EXPECT_EQ(salle.NombreSalles, 2);
    // A room group stands for 2 rooms and an ordinary room for 1, so the expected number depends
    // on whether s is the group.
    for (uint32_t s : demo->Salles) {
        ressources->LireArticle(s, salle);
        EXPECT_EQ(salle.NombreSalles, s == demo->GroupesSalles[0] ? 2 : 1) << s;
        EXPECT_EQ(salle.Couleur, cCouleurRessourceParDefaut);  // a default by genre, kept
    }
    EXPECT_EQ(Table<TXiMatiere>()->NombreArticles(), 10);
    EXPECT_EQ(Table<TXiEleve>()->NombreArticles(), 24);
    EXPECT_EQ(Table<TXiCours>()->NombreArticles(), 30);
    EXPECT_EQ(demo->Cours.size(), 30u);
}

TEST_F(GenerateurPlanningDemo, HasAPlacedAnUnplacedAndALockedCourse) {
    auto* cours = Table<TXiCours>();
    // The number 0 means that the generator recorded no such course. The assertion ends the test
    // before the table is asked about it.
    ASSERT_NE(demo->CoursPose, 0u);
    EXPECT_TRUE(cours->EstCoursPlace(demo->CoursPose));
    EXPECT_FALSE(cours->EstCoursVerrouille(demo->CoursPose));
    ASSERT_NE(demo->CoursNonPose, 0u);
    EXPECT_FALSE(cours->EstCoursPlace(demo->CoursNonPose));
    TypeCours c;
    cours->LireArticle(demo->CoursNonPose, c);
    // With 5 days of 20 places the grid numbers its places from 0 to 99, so 100 is the first
    // number past the end.
    EXPECT_EQ(c.Place, 5 * 20);  // the grid's undefined place
    ASSERT_NE(demo->CoursVerrouille, 0u);
    EXPECT_TRUE(cours->EstCoursVerrouille(demo->CoursVerrouille));
    // A locked course stays on the grid, so it has to be placed as well, whereas the placed course
    // above must not be locked.
    EXPECT_TRUE(cours->EstCoursPlace(demo->CoursVerrouille));
    // Every course has a teacher.
    auto* relations = Table<TXiRelationCours>();
    for (uint32_t n : demo->Cours) {
        // Parents are exempt from the rule, so they are passed over before their relations are
        // listed.
        if (cours->EstCoursPere(n)) continue;
        std::vector<uint32_t> profs;
        relations->ListerRelationsDuCoursParGenre(n, TypeGenreRessource::Professeur, profs);
        // An expectation and not an assertion, so one run reports the number of each course that
        // has no teacher.
        EXPECT_FALSE(profs.empty()) << n;
    }
}

TEST_F(GenerateurPlanningDemo, HasAParentWithMobileChildren) {
    auto* cours = Table<TXiCours>();
    ASSERT_NE(demo->CoursParent, 0u);
    EXPECT_TRUE(cours->EstCoursPere(demo->CoursParent));
    std::vector<uint32_t> fils;
    Table<TXiRelationParenteCours>()->ListerCoursFils(demo->CoursParent, fils);
    // Vector equality also compares the order, so the table has to list the children in the order
    // the generator recorded them.
    EXPECT_EQ(fils, demo->CoursEnfants);
    ASSERT_EQ(fils.size(), 2u);
    TypeCours pere, c;
    cours->LireArticle(demo->CoursParent, pere);
    // Gathers the weeks of the children already visited. It has to start empty, or the first child
    // could overlap weeks that no child holds.
    TypeDomaine semaines;
    for (uint32_t f : fils) {
        cours->LireArticle(f, c);
        EXPECT_EQ(c.ParenteCours, TypeParenteCours::CoursFils);
        EXPECT_TRUE(c.CoursMobile);
        // Between week sets, <= means inclusion: a child may not have a week that its parent
        // lacks.
        EXPECT_TRUE(c.DomaineCours <= pere.DomaineCours);
        EXPECT_TRUE(c.DomaineCours.EstDisjoint(semaines));  // the children share the weeks out
        // Added after the disjointness check; the other way round, each child would overlap its
        // own weeks.
        semaines.AjouterDomaine(c.DomaineCours);
    }
    // As no two children overlap, equality here means that each week of the parent belongs to
    // exactly one child.
    EXPECT_EQ(semaines, pere.DomaineCours);
}

TEST_F(GenerateurPlanningDemo, ATeacherIsBusyAtAKnownPlaceOnWeeksThreeAndFour) {
    ASSERT_EQ(demo->ProfesseurOccupe, demo->Professeurs[1]);
    // Day and place are both counted from 0: day 1 and place 2 give 1 * 20 + 2 = 22.
    EXPECT_EQ(demo->PlaceOccupee, 22);  // Tuesday, third place
    std::vector<uint32_t> relations;
    Table<TXiRelationCours>()->ListerRelationsDeRessource(demo->ProfesseurOccupe, relations);
    // The expectations in the loop run only on a match, so without this flag a planning that lacks
    // the course would pass.
    bool trouve = false;
    for (uint32_t r : relations) {
        TypeRelationCours rel;
        Table<TXiRelationCours>()->LireArticle(r, rel);
        TypeCours c;
        Table<TXiCours>()->LireArticle(rel.NumeroCours, c);
        // The state is checked together with the place, so a course that is not on the grid cannot
        // count as a match.
        if (EtatCoursPlace(c.Etat) && c.Place == 22 && rel.DomaineRelation.Contient(3) &&
            rel.DomaineRelation.Contient(4)) {
            trouve = true;
            // Two weeks in all, with 3 and 4 both present, leave no room for another week.
            EXPECT_EQ(rel.DomaineRelation.NombreSemaines(), 2);
            // Checked on each match, so a second course of this teacher at the same place and
            // weeks would fail here.
            EXPECT_EQ(rel.NumeroCours, demo->CoursOccupation);
        }
    }
    EXPECT_TRUE(trouve);
}

TEST_F(GenerateurPlanningDemo, TheBusyTeacherIsAvailableWhereTheirCoursesArePlaced) {
    auto* disponibilites = Table<TXiDisponibiliteRessource>();
    TypeDomaine disponible, voeu;
    // The call fills two sets, the available weeks and the wished ones. Only the first is checked
    // in this test.
    disponibilites->DomainesEnPlace(demo->ProfesseurOccupe, demo->PlaceOccupee, demo->SemainesOccupees,
                                    disponible, voeu);
    EXPECT_TRUE(demo->SemainesOccupees <= disponible);
    // Every placed course of a teacher with ranges lies in an availability over its weeks.
    auto* relations = Table<TXiRelationCours>();
    TypeDomaine annee;
    annee.AjouterIntervalle(1, 52);
    int32_t professeursAvecPlages = 0;
    for (uint32_t p : demo->Professeurs) {
        std::vector<uint32_t> plages, liens;
        disponibilites->ListerDisponibilitesSurDomaine(p, annee, plages);
        // A teacher without availability ranges has nothing to be compared with, so their courses
        // are not checked.
        if (plages.empty()) continue;
        ++professeursAvecPlages;
        relations->ListerRelationsDeRessource(p, liens);
        for (uint32_t l : liens) {
            TypeRelationCours rel;
            relations->LireArticle(l, rel);
            TypeCours c;
            Table<TXiCours>()->LireArticle(rel.NumeroCours, c);
            if (!EtatCoursPlace(c.Etat)) continue;
            // A course takes up Duree places from its first one. At place 22 with a duration of 2,
            // places 22 and 23 are both checked.
            for (int32_t place = c.Place; place < c.Place + c.Duree; ++place) {
                // Emptied before each call, so that weeks left over from the previous place cannot
                // make this one pass.
                disponible.Vider();
                disponibilites->DomainesEnPlace(p, place, rel.DomaineRelation, disponible, voeu);
                // The weeks compared are those of the relation, the ones that tie this teacher to
                // the course, and all of them must be available.
                EXPECT_TRUE(rel.DomaineRelation <= disponible) << p << " " << place;
            }
        }
    }
    // Keeps the loop from passing without having checked a thing: if no teacher had ranges, each
    // one would be skipped.
    EXPECT_GE(professeursAvecPlages, 3);
}

TEST_F(GenerateurPlanningDemo, HoldsSubjectIncompatibilitiesProtectionsWishesCurriculaAndWebSettings) {
    const auto incompatibles = Table<TXiRelationMatieres>()->MatieresIncompatibles(demo->Matieres[1]);
    // The whole list is compared, so the second subject must have the first as its one
    // incompatible subject.
    EXPECT_EQ(incompatibles, std::vector<uint32_t>{demo->Matieres[0]});

    TypeAdministre premier;
    premier.Genre = TypeGenreAdministre::User;
    premier.NumeroAdministre = demo->Utilisateurs[0];
    std::vector<uint32_t> liste;
    Table<TXiProtectionRessource>()->ListerProtectionsDeAdministre(premier, liste);
    // An assertion, because liste[0] is read just after and an empty vector has no such element.
    ASSERT_FALSE(liste.empty());
    TypeProtectionRessource protection;
    Table<TXiProtectionRessource>()->LireArticle(liste[0], protection);
    EXPECT_EQ(protection.NumeroRessource, demo->Professeurs[0]);

    // The vector still holds the protections found above, so a size of 1 afterwards also requires
    // that the call replaces its content instead of appending to it.
    Table<TXiDisponibiliteCours>()->ListerDisponibilitesDuCours(demo->CoursNonPose, liste);
    ASSERT_EQ(liste.size(), 1u);
    TypeDisponibiliteCours voeu;
    Table<TXiDisponibiliteCours>()->LireArticle(liste[0], voeu);
    EXPECT_EQ(voeu.Genre, TypeGenreDisponibilite::GRVoeu);
    // Integer division by the 20 places of a day gives the day. Places 40 and 59 both give 2,
    // while 60 would give 3.
    EXPECT_EQ(voeu.PlaceDebut / 20, voeu.PlaceFin / 20);  // within a day

    auto* protectionsCours = Table<TXiProtectionCours>();
    protectionsCours->ListerUtilisateursDuCours(demo->CoursVerrouille, liste);
    // Comparing with a list of one element fails both when the user is absent and when another
    // user is added.
    EXPECT_EQ(liste, std::vector<uint32_t>{demo->Utilisateurs[0]});
    protectionsCours->ListerGroupesDuCours(demo->CoursVerrouille, liste);
    EXPECT_EQ(liste.size(), 1u);

    EXPECT_EQ(Table<TXiRelationCoursCursus>()->GetCursusDuCours(demo->CoursVerrouille).size(), 1u);

    auto* suivis = Table<TXiRessourceCursus>();
    // The first two classes follow different numbers of curricula, so a count that ignored the
    // class asked for would fail on one of them.
    EXPECT_EQ(suivis->NombreCursusDeRessource(demo->Classes[0]), 2);
    EXPECT_EQ(suivis->NombreCursusDeRessource(demo->Classes[1]), 1);

    auto* publication = Table<TXiPublicationSurInternet>();
    EXPECT_EQ(publication->GetLongueurMotDePasse(), 8u);
    // The settings expected are on, off and on, so neither an all-true nor an all-false table can
    // pass.
    EXPECT_TRUE(publication->GetAutoriserCreationCours(TypeHttpEspace::HttpEspace_Enseignants));
    EXPECT_FALSE(publication->GetAutoriserSuppressionCours(TypeHttpEspace::HttpEspace_Enseignants));
    EXPECT_TRUE(publication->GetAutoriserSaisieInvalide(TypeHttpEspace::HttpEspace_Enseignants));
}

TEST_F(GenerateurPlanningDemo, TheBusiestTeacherHasTheMostCoursesAndTheLargeClassItsStudentsInTD) {
    auto* relations = Table<TXiRelationCours>();
    std::vector<uint32_t> liste;
    relations->ListerRelationsDeRessource(demo->ProfesseurCharge, liste);
    // The size is kept apart because the loop below fills liste again for each other teacher.
    const size_t charge = liste.size();
    EXPECT_EQ(charge, 6u);
    for (uint32_t p : demo->Professeurs) {
        if (p == demo->ProfesseurCharge) continue;
        relations->ListerRelationsDeRessource(p, liste);
        // Strictly less: a second teacher with 6 relations would make the busiest one ambiguous.
        EXPECT_LT(liste.size(), charge) << p;
    }
    auto* membres = Table<TXiRelationRessourceEleve>();
    EXPECT_EQ(membres->ElevesDeRessource(demo->GrandeClasse).Count(), 8);
    // The busiest course holds the large class and each of its TD groups.
    relations->ListerRelationsDuCoursParGenre(demo->CoursCharge, TypeGenreRessource::TD, liste);
    EXPECT_EQ(liste.size(), 2u);
    int32_t eleves = 0;
    for (uint32_t r : liste) {
        TypeRelationCours rel;
        relations->LireArticle(r, rel);
        eleves += membres->ElevesDeRessource(rel.NumeroRessource).Count();
    }
    // The sum counts a student once per group. It equals the 8 of the class when each student sits
    // in one group, as with groups of 4 and 4.
    EXPECT_EQ(eleves, 8);
}

TEST(GenerateurPlanning, DefaultsComeFromTheModel) {
    const TPlanningGenere p = GenererPlanning(TDescriptionPlanning::Minuscule());
    auto* sites = p.Base->ObjetRequis<TXiSite>();
    // Asserted before element 0 is read, as for the calendars below.
    ASSERT_FALSE(p.Sites.empty());
    // The default is looked up in the table and not in the description, and it must be the first
    // site generated.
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
    // The seed is given as text because it is 2^64 - 1. As a JSON number it would be refused,
    // since numbers are accepted only up to 2^53, beyond which a double no longer holds each
    // integer exactly.
    LireDescriptionPlanningJson(R"({
        "Nom": "Essai",
        "Graine": "18446744073709551615",
        "Grille": {"Jours": 6, "PlacesParJour": 24, "HeuresParJour": 12},
        "Tailles": {"Cours": 12, "Salles": 4, "GroupesSalles": 2},
        "Occupation": {"Professeur": 1, "Place": 30, "SemaineDebut": 5, "SemaineFin": 7},
        "Noms": {"Matieres": ["Latin", "Grec"]},
        "ReferencesCompletes": true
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
    // A size that the JSON does not name keeps the preset's value, even though other members of
    // the same object were given.
    EXPECT_EQ(d.Tailles.Professeurs, TDescriptionPlanning::Demo().Tailles.Professeurs);
    EXPECT_EQ(d.Occupation.Professeur, 1);
    EXPECT_EQ(d.Occupation.Place, 30);
    EXPECT_EQ(d.Occupation.SemaineDebut, 5);
    EXPECT_EQ(d.Occupation.SemaineFin, 7);
    // A list in the JSON replaces the preset's list whole: two names remain, not two added to the
    // former ones.
    EXPECT_EQ(d.Noms.Matieres, QStringList({"Latin", "Grec"}));
    EXPECT_EQ(d.Noms.Salles, TDescriptionPlanning::Demo().Noms.Salles);
    EXPECT_TRUE(d.ReferencesCompletes);
    // The preset has this flag off, which shows that the true above came from the JSON.
    EXPECT_FALSE(TDescriptionPlanning::Demo().ReferencesCompletes);

    // A second read works on the description already filled, and a small seed may be given as a
    // plain number.
    LireDescriptionPlanningJson(R"({"Graine": 7})", d);
    EXPECT_EQ(d.Graine, 7u);
}

TEST(GenerateurPlanning, BadJsonIsRefusedWithAMessageNamingTheFault) {
    // One refusal: a label for the trace, the JSON to read and a piece of the message it must
    // give.
    struct Cas {
        const char* quoi;
        const char* json;
        const char* message;
    };
    // Messages are given in part where the rest is not checked, as with the parser's own wording
    // after the byte position. That position is 8 because the truncated text is 8 bytes long. Some
    // limits follow from other fields: 25 places are refused against the preset's 10 hours, and 3
    // room groups against the 2 rooms of the same JSON.
    const Cas cas[] = {
        {"not JSON", R"({"Nom": )", "Description du planning : JSON illisible à l'octet 8 : "},
        {"not an object", R"([1, 2])", "un objet JSON est attendu au premier niveau"},
        {"unknown member", R"({"Cours": 3})", "Description du planning : Cours : membre inconnu"},
        {"misspelt size", R"({"Tailles": {"Cour": 3}})", "Tailles.Cour : membre inconnu"},
        {"text for a count", R"({"Tailles": {"Cours": "3"}})",
         "Tailles.Cours : un entier attendu, un texte trouvé"},
        {"fraction", R"({"Grille": {"Jours": 2.5}})", "Grille.Jours : 2.5 n'est pas un entier de 32 bits"},
        {"negative count", R"({"Tailles": {"Eleves": -1}})", "Tailles.Eleves : -1 n'est pas entre 0 et"},
        {"eight days", R"({"Grille": {"Jours": 8}})", "Grille.Jours : 8 n'est pas entre 1 et 7"},
        {"places not a multiple of hours", R"({"Grille": {"PlacesParJour": 25}})",
         "Grille.PlacesParJour : 25 n'est pas un multiple de Grille.HeuresParJour (10)"},
        {"more room groups than rooms", R"({"Tailles": {"Salles": 2, "GroupesSalles": 3}})",
         "Tailles.GroupesSalles : 3 n'est pas entre 0 et 2"},
        {"occupation past the grid", R"({"Occupation": {"Professeur": 1, "Place": 100}})",
         "Occupation.Place : 100 n'est pas entre 0 et 99"},
        {"occupation ending before it starts",
         R"({"Occupation": {"Professeur": 1, "SemaineDebut": 5, "SemaineFin": 4}})",
         "Occupation.SemaineFin : 4 n'est pas entre 5 et 52"},
        {"seed text not a number", R"({"Graine": "douze"})",
         "Graine : « douze » n'est pas un entier positif"},
        {"negative seed", R"({"Graine": -4})", "Graine : -4 n'est pas un entier entre 0 et 2^53"},
        {"names not a list", R"({"Noms": {"Salles": "A"}})",
         "Noms.Salles : un tableau de textes attendu, un texte trouvé"},
        {"a name not a text", R"({"Noms": {"Sites": ["A", 3]}})",
         "Noms.Sites[1] : un texte attendu, un nombre trouvé"},
        {"grid not an object", R"({"Grille": 5})", "Grille : un objet attendu, un nombre trouvé"},
        {"flag not a boolean", R"({"ReferencesCompletes": 1})",
         "ReferencesCompletes : un booléen attendu, un nombre trouvé"},
    };
    for (const Cas& c : cas) {
        // Adds the label of the row to each failure reported in this pass of the loop, including
        // those raised inside MessageDescription.
        SCOPED_TRACE(c.quoi);
        const QString m = MessageDescription(c.json);
        // The literals hold accents and quotation marks in UTF-8, so they are converted as such
        // before the search.
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.message))) << m.toStdString();
    }
}

TEST(GenerateurPlanning, AReducedPlanningDividesItsLargeCountsAndKeepsItsShortListsAndShares) {
    const TDescriptionPlanning u = TDescriptionPlanning::Universite();
    const TDescriptionPlanning d = ReduireDescriptionPlanning(u, 40);
    EXPECT_EQ(d.Tailles.Eleves, 2000);
    EXPECT_EQ(d.Tailles.Cours, 500);
    // The division alone would give 3. The floor of ten keeps enough rows for the reduced planning
    // to stay varied.
    EXPECT_EQ(d.Tailles.GroupesSalles, 10);   // 120 / 40, kept at ten
    EXPECT_EQ(d.Tailles.Sites, 6);            // a short list, whole
    EXPECT_EQ(d.Tailles.TDGrandeClasse, 10);  // still no more than the TD groups
    // Shares and counts per parent or per programme are proportions, so dividing them too would
    // change the shape of the planning and not just its size.
    EXPECT_EQ(d.Tailles.ParentsPourMille, u.Tailles.ParentsPourMille);
    EXPECT_EQ(d.Tailles.EnfantsParParent, u.Tailles.EnfantsParParent);
    EXPECT_EQ(d.Tailles.ContenusParProgramme, u.Tailles.ContenusParProgramme);
    EXPECT_EQ(d.Graine, u.Graine);
    // Sizes limit one another, so the reduced description has to pass the same check as one that
    // is read.
    EXPECT_NO_THROW(VerifierDescriptionPlanning(d));
    TDescriptionPlanning m = TDescriptionPlanning::Minuscule();
    // Zero means none, and the floor must not turn it into rows.
    m.Tailles.Photos = 0;
    EXPECT_EQ(ReduireDescriptionPlanning(m, 3).Tailles.Photos, 0);
    // A count that is already small comes back unchanged, neither divided nor raised.
    EXPECT_EQ(ReduireDescriptionPlanning(m, 3).Tailles.Eleves, m.Tailles.Eleves);
}

TEST(GenerateurPlanning, AMissingFileIsRefusedWithItsName) {
    TDescriptionPlanning d;
    try {
        LireDescriptionPlanningFichierJson("/nonexistent/demo.json", d);
        // Reached only if the read did not throw; without it the test would pass on a reader that
        // ignores the absent file.
        FAIL();
    } catch (const EDescriptionPlanning& e) {
        // Only the start is compared, which leaves the end of the message free.
        EXPECT_TRUE(
            e.Message().startsWith("Description du planning : impossible de lire /nonexistent/demo.json"))
            << e.Message().toStdString();
    }
}
