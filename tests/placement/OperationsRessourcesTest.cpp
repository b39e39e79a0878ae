/*
 * Exercises the operations on resources: checking a new room count, exact searches, walks that
 * delete what they visit, display order, and the adjustment of teachers' quotas. The fixture
 * stacks a planning walker, an occupation object and the operations object on one base, so all
 * three share the walker's cursors. Several tests therefore check where the cursors stand after a
 * call as well as its result. Data is written straight into the base's tables, then read back
 * through the operations.
 */
#include <gtest/gtest.h>

#include "model/parameters/ParametresConfiguration.h"
#include "model/planning/RelationsRessource.h"
#include "model/reference/Personnel.h"
#include "placement/ops/Occupation.h"
#include "placement/ops/OperationsRessources.h"
#include "support/FixturePoser.h"

namespace orv {
namespace {

using G = TypeGenreRessource;

// Adds the three stacked objects to the common fixture, with helpers to build room groups and to
// attach staff to a room. Each test gets a fresh set.
struct OperationsRessourcesTest : test::FixturePoser {
    OperationsRessourcesTest() : Parcours(*B), Occupation(Parcours), Operations(Occupation) {}

    // A group of ANombreSalles rooms with AMembres member rooms.
    uint32_t Groupe(int32_t ANombreSalles, int AMembres) {
        // The room count and the number of member rooms are independent: Groupe(3, 2) counts three
        // rooms but has only two named members. The tests on shrinking rely on that gap.
        const uint32_t g = F.Salle(ANombreSalles);
        for (int i = 0; i < AMembres; ++i) Lier(g, F.Salle());
        return g;
    }
    // Makes a room one that has staff attached. The person is added first because the relation
    // stores the number that AjouterArticle returns.
    void AttacherPersonnel(uint32_t ASalle) {
        auto* personnels = B->ObjetRequis<TXiPersonnel>();
        TypePersonnel p;
        personnels->InitialiserArticle(&p);
        p.Nom = QStringLiteral("Appariteur");
        TypeRelationLogisticienSalle r;
        r.NumeroLogisticien = personnels->AjouterArticle(p);
        r.NumeroSalle = ASalle;
        B->ObjetRequis<TXiRelationLogisticienSalle>()->AjouterArticle(r);
    }

    // Members are built in declaration order, whatever the order of the initialiser list. Parcours
    // must stay first and Occupation second, as each is passed to the constructor of the next.
    TParcoursPlanning Parcours;
    TOccupationRessource Occupation;
    TOperationsRessources Operations;
};

// Four resources are linked but three come back, as the room is not a component. The result does
// not follow the order of linking: classe is linked last and comes first, while the part td is
// linked first and comes last.
TEST_F(OperationsRessourcesTest, ComposantesDUnGroupe) {
    const uint32_t groupe = F.Ressource(G::Groupe);
    const uint32_t classe = F.Classe();
    const uint32_t td = F.TD();
    const uint32_t autre = F.Classe();
    Lier(groupe, td);
    Lier(groupe, autre);
    Lier(groupe, classe);
    Lier(groupe, F.Salle());
    EXPECT_EQ(TGroupe::ListeComposantesDeGroupeNumero(Parcours, groupe).Count(), 3);
    const TypeEnsembleRessourceEx ex =
        TGroupe::ListeComposantesExDeGroupeEx(Parcours, Ressources->GetRessourceEx(groupe));
    // ASSERT rather than EXPECT, because the lines below index into the set and must not run on a
    // shorter one.
    ASSERT_EQ(ex.Count(), 3);
    EXPECT_EQ(ex[0].Numero, classe);
    EXPECT_EQ(ex[0].Genre, TypeGenreRessourceEx::ClasseEx);
    EXPECT_EQ(ex[2].Genre, TypeGenreRessourceEx::PartieEx);
    // Not a group: nothing.
    EXPECT_EQ(TGroupe::ListeComposantesDeGroupeNumero(Parcours, classe).Count(), 0);
    EXPECT_EQ(TGroupe::ListeComposantesExDeGroupeEx(Parcours, Ressources->GetRessourceEx(classe)).Count(), 0);
}

TEST_F(OperationsRessourcesTest, VerifierNombreSallesDUneSalleSimple) {
    const uint32_t salle = F.Salle();
    const uint32_t gardee = F.Salle();
    AttacherPersonnel(gardee);
    const uint32_t groupe = Groupe(2, 2);
    const uint32_t membre = Parcours.ListerSallesLiees(groupe).front();
    // Membership and attached staff only matter when the room would become a group: membre is
    // refused for 2 but accepted for 1. A count of 0 is accepted for a plain room just like 1. An
    // unknown number and a teacher's number give the same error code.
    const struct {
        uint32_t Salle;
        int32_t Nombre, Code;
    } cas[] = {
        {9999, 2, vnsRessourceErronee},
        {F.Professeur(), 1, vnsRessourceErronee},
        {salle, 1, vnsAccepte},
        {salle, 0, vnsAccepte},
        {salle, 3, vnsSalleDevientGroupe},
        {gardee, 2, vnsPersonnelAttache},
        {membre, 2, vnsSalleDansGroupe},
        {membre, 1, vnsAccepte},
    };
    for (const auto& c : cas)
        EXPECT_EQ(Operations.VerifierNombreSalles(c.Salle, c.Nombre), c.Code) << c.Salle;
    EXPECT_TRUE(Operations.SalleSimpleDansGroupe(membre));
    EXPECT_FALSE(Operations.SalleSimpleDansGroupe(salle));
}

TEST_F(OperationsRessourcesTest, VerifierNombreSallesDUnGroupe) {
    // Three rooms counted, two members linked. Going to 2 still leaves space for both members and
    // is a plain reduction; going to 1 does not, and is refused because the group is not empty.
    const uint32_t g = Groupe(3, 2);
    EXPECT_EQ(Operations.VerifierNombreSalles(g, 3), vnsAccepte);
    EXPECT_EQ(Operations.VerifierNombreSalles(g, 5), vnsGroupeAgrandi);
    EXPECT_EQ(Operations.VerifierNombreSalles(g, 2), vnsGroupeReduit);
    EXPECT_EQ(Operations.VerifierNombreSalles(g, 1), vnsGroupeNonVide);
    // Three rooms of the group in one course: two are too few.
    const uint32_t c = F.CoursPlace(1, 0, S(1, 4));
    // Linking the same group three times to one course makes that course need three of its rooms.
    // The same request for 2, accepted as a reduction a few lines above, is now refused.
    for (int i = 0; i < 3; ++i) F.Relier(c, g);
    EXPECT_EQ(Operations.VerifierNombreSalles(g, 2), vnsNombreTropFaible);
    // The check has to look through the group's courses, and it must leave the shared cursors as
    // it found them.
    const TypeCurseursPlanning avant = Parcours.Curseurs();
    Operations.VerifierNombreSalles(g, 2);
    EXPECT_EQ(Parcours.Curseurs(), avant);
}

TEST_F(OperationsRessourcesTest, GroupeDevenantSalleSimple) {
    // One member room: the group may shrink unless its courses need two rooms at once.
    const uint32_t libre = Groupe(2, 1);
    EXPECT_EQ(Operations.VerifierNombreSalles(libre, 1), vnsGroupeDevientSalle);

    // No two of these courses meet: the first two share place 0 but not their weeks (1 to 4, then
    // 5 to 8), and the third shares weeks 1 to 4 with the first but sits at place 1. One room can
    // serve them in turn.
    const uint32_t tourAtour = Groupe(2, 1);
    F.Relier(F.CoursPlace(1, 0, S(1, 4)), tourAtour);
    F.Relier(F.CoursPlace(1, 0, S(5, 8)), tourAtour);
    F.Relier(F.CoursPlace(1, 1, S(1, 4)), tourAtour);
    EXPECT_EQ(Operations.VerifierNombreSalles(tourAtour, 1), vnsGroupeDevientSalle);

    // The first course lasts two places from 10, so it covers 10 and 11. The second is at 11 and
    // runs in weeks 1 to 3, so both need a room at place 11 in week 3.
    const uint32_t ensemble = Groupe(2, 1);
    F.Relier(F.CoursPlace(2, 10, S(3, 3)), ensemble);
    F.Relier(F.CoursPlace(1, 11, S(1, 3)), ensemble);
    EXPECT_EQ(Operations.VerifierNombreSalles(ensemble, 1), vnsPlusDUneSalleSimultanee);

    // Here a single course uses two rooms of the group, if only in week 2. That has its own code,
    // distinct from two courses running at the same time.
    const uint32_t double_ = Groupe(2, 1);
    const uint32_t c = F.CoursPlace(1, 0, S(1, 4));
    F.Relier(c, double_);
    F.Relier(c, double_, S(2, 2));
    EXPECT_EQ(Operations.VerifierNombreSalles(double_, 1), vnsPlusDUneSalleUtilisee);
}

// Codes 0 to 4 let the change go ahead and carry no result name; 5 to 10 refuse it and name the
// reason. Code 11 lies past the known range: it is refused as well, but with an empty name, so an
// empty name alone does not mean acceptance.
TEST(OperationsRessources, CorrespondanceDesCodesAuxResultats) {
    const struct {
        int32_t Code;
        bool Modifie;
        const char* Resultat;
    } cas[] = {
        {0, true, ""},
        {1, true, ""},
        {2, true, ""},
        {3, true, ""},
        {4, true, ""},
        {5, false, "TResultatBaseRessourceDansGroupe"},
        {6, false, "TResultatBaseRessourceErronnee"},
        {7, false, "TResultatBaseNombreSallesTropFaible"},
        {8, false, "TResultatBasePlusDUneSalleUtilisee"},
        {9, false, "TResultatBasePlusDUneSalleSimultanee"},
        {10, false, "TResultatBaseGroupeDeSalleNonVide"},
        {11, false, ""},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(VerificationNombreSallesModifie(c.Code), c.Modifie) << c.Code;
        // The STREQ form compares the characters; EXPECT_EQ on two char pointers would compare
        // addresses.
        EXPECT_STREQ(ResultatVerificationNombreSalles(c.Code), c.Resultat) << c.Code;
    }
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// Searches match the exact text and, where a genre is given, that genre too: "p01" does not find
// "P01", and neither does "P01" looked up among rooms. A failed search returns 0.
TEST_F(OperationsRessourcesTest, RecherchesExactes) {
    TypeRessource r;
    Ressources->InitialiserArticleDeGenre(r, G::Professeur);
    r.Nom = QStringLiteral("Dupont");
    r.Prenom = QStringLiteral("Léa");
    r.Identifiant = QStringLiteral("P01");
    r.IdentifiantCAS = QStringLiteral("ldupont");
    r.IdentifiantConnexion = QStringLiteral("lea.d");
    const uint32_t prof = Ressources->AjouterArticle(r);
    EXPECT_EQ(Operations.NumeroRessourceParIdentifiant(G::Professeur, QStringLiteral("P01")), prof);
    EXPECT_EQ(Operations.NumeroRessourceParIdentifiant(G::Professeur, QStringLiteral("p01")), 0u);
    EXPECT_EQ(Operations.NumeroRessourceParIdentifiant(G::Salle, QStringLiteral("P01")), 0u);
    EXPECT_EQ(Operations.NumeroProfesseurParIdentifiantCAS(QStringLiteral("ldupont")), prof);
    EXPECT_EQ(Operations.NumeroRessourceParIdentifiantConnexion(QStringLiteral("lea.d")), prof);
    EXPECT_EQ(Operations.NumeroRessourceParIdentifiantConnexion(QString()), 0u);
    // The cursor is set to 7 so its movement can be seen. A name search that fails ("Lea" without
    // the accent) leaves it there; one that succeeds moves it to the resource found.
    Parcours.PositionnerRessource(7);
    EXPECT_FALSE(
        Operations.RessourceExisteParNom(G::Professeur, QStringLiteral("Dupont"), QStringLiteral("Lea")));
    EXPECT_EQ(Parcours.RessourceCourante(), 7u);
    EXPECT_TRUE(
        Operations.RessourceExisteParNom(G::Professeur, QStringLiteral("Dupont"), QStringLiteral("Léa")));
    EXPECT_EQ(Parcours.RessourceCourante(), prof);

    const uint32_t classe = F.Classe();
    const uint32_t td = Partie(classe, G::TD, QStringLiteral("Groupes"));
    EXPECT_NE(Operations.PartitionExiste(classe, QStringLiteral("Groupes")), 0u);
    // The part was created under the named partition, so going from the part and going from the
    // class plus name must end on the same number.
    EXPECT_EQ(Operations.PartitionDeRessource(td),
              Operations.PartitionExiste(classe, QStringLiteral("Groupes")));
    EXPECT_EQ(Operations.PartitionDeRessource(9999), 0u);
}

TEST_F(OperationsRessourcesTest, ParcoursDesRessourcesDUnGenreQuiSupprimeChacune) {
    std::vector<uint32_t> classes;
    for (int i = 0; i < 4; ++i) classes.push_back(F.Classe());
    std::vector<uint32_t> vues;
    // The cursor starts on a class that the walk will delete. It is still put back there at the
    // end, as a cursor holds a number and not a live record.
    Parcours.PositionnerRessource(classes[1]);
    EXPECT_FALSE(Operations.ParcourirRessourcesDeGenre(
        G::Classe,
        [&](TParcoursPlanning& p, void*) {
            vues.push_back(p.RessourceCourante());
            // Deleting the current record must not make the walk skip the next one; all four
            // classes have to turn up in vues. Returning false afterwards keeps the walk going.
            Ressources->SupprimerArticle(p.RessourceCourante());
            return false;
        },
        nullptr));
    // Visit order is not under test, so the numbers are sorted before being compared with the
    // order of creation.
    std::sort(vues.begin(), vues.end());
    EXPECT_EQ(vues, classes);
    EXPECT_EQ(Operations.NombreRessourcesDeGenre(G::Classe), 0);
    EXPECT_EQ(Parcours.RessourceCourante(), classes[1]);
}

TEST_F(OperationsRessourcesTest, RessourceCouranteDansUnEnsembleCommeRappelDeParcours) {
    const uint32_t a = F.Classe(), b = F.Classe();
    TypeEnsembleCardinal ensemble{b};
    // The set travels through the walk's untyped pointer argument. The callback answers true on b,
    // which stops the walk and becomes its result.
    EXPECT_TRUE(Operations.ParcourirRessourcesDeGenre(G::Classe, RessourceCouranteDansEnsemble, &ensemble));
    // a + b + 100 is larger than either number, so it cannot match one of the two classes.
    ensemble = TypeEnsembleCardinal{a + b + 100};
    EXPECT_FALSE(Operations.ParcourirRessourcesDeGenre(G::Classe, RessourceCouranteDansEnsemble, &ensemble));
    Parcours.PositionnerRessource(a);
    // Called directly with no set, the callback answers false even though the cursor is on an
    // existing class.
    EXPECT_FALSE(RessourceCouranteDansEnsemble(Parcours, nullptr));
}

TEST_F(OperationsRessourcesTest, RessourcesDansLOrdreDAffichage) {
    const auto lien = [&](uint32_t A, uint32_t B_, int32_t ATri, bool AVisible = true,
                          bool AExtrait = false) {
        // Creates the link, reads it back, then changes three fields and writes it again, so the
        // other fields keep the values Lier gave them.
        const uint32_t n = Lier(A, B_);
        TypeRelationRessources l;
        Liens->LireArticle(n, l);
        l.ValeurTriRessource = ATri;
        l.EstVisualisable = AVisible;
        l.EstExtrait = AExtrait;
        Liens->ModifierArticle(n, l);
    };
    const uint32_t c1 = F.Classe(), c2 = F.Classe(), c3 = F.Classe(), c4 = F.Classe();
    const uint32_t td = F.TD();
    lien(c2, c2, 2);
    lien(c1, c1, 1);
    lien(c3, c3, 0, false);       // not visible
    lien(c4, c4, 0, true, true);  // extracted
    lien(c1, td, 0);              // made visible: comes after the links with themselves
    // Among the links of a class with itself the sort value decides, 1 before 2. td has sort value
    // 0 and still comes last, since links to other resources follow. c3 is hidden, and c4 appears
    // only in the extracted list below.
    EXPECT_EQ(Operations.ListeRessourcesDeGenreOrdreAffichage(G::Classe, false),
              (std::vector<uint32_t>{c1, c2, td}));
    EXPECT_EQ(Operations.ListeRessourcesDeGenreOrdreAffichage(G::Classe, true), (std::vector<uint32_t>{c4}));

    // A room of a room group is listed only under its group.
    const uint32_t g = F.Salle(2);
    const uint32_t s = F.Salle();
    // s has a link with itself and one under g. It must come out once, after its group, although
    // its own link has sort value 0.
    lien(g, g, 0);
    lien(s, s, 0);
    lien(g, s, 1);
    EXPECT_EQ(Operations.ListeRessourcesDeGenreOrdreAffichage(G::Salle, false),
              (std::vector<uint32_t>{g, s}));
}

TEST_F(OperationsRessourcesTest, MatieresEtPromotionsDUnProfesseur) {
    const uint32_t prof = F.Professeur();
    const uint32_t classe = F.Classe();
    const uint32_t td = F.TD();
    const uint32_t a = F.Cours(1, S(1, 4));
    const uint32_t b = F.Cours(1, S(5, 8));
    F.Relier(a, prof);
    F.Relier(b, prof);
    F.Relier(a, classe);
    F.Relier(b, td);
    F.Relier(b, F.Salle());
    // Two courses are linked but one subject is expected: a subject shared by several courses is
    // listed once.
    EXPECT_EQ(Operations.MatieresEnseigneesParProfesseur(prof),
              (std::vector<uint32_t>{Lire(a).NumeroMatiere}));
    // Classes and parts both count as groups taught; the room linked to b does not.
    EXPECT_EQ(Operations.PromotionsEnseigneesParProfesseur(prof), (std::vector<uint32_t>{classe, td}));
}

TEST_F(OperationsRessourcesTest, QuotitesDesProfesseursAjustees) {
    // Builds a teacher from a service and its three shares. The name comes from the service, so
    // the two teachers get different names.
    const auto professeur = [&](int32_t AService, int32_t AT1, int32_t AT2, int32_t AT3) {
        TypeRessource r;
        Ressources->InitialiserArticleDeGenre(r, G::Professeur);
        r.Nom = QStringLiteral("P%1").arg(AService);
        r.NumeroStatut = 0;
        r.QuotiteService = AService;
        r.QuotiteT1 = AT1;
        r.QuotiteT2 = AT2;
        r.QuotiteT3 = AT3;
        return Ressources->AjouterArticle(r);
    };
    const uint32_t court = professeur(100, 80, 30, 10);  // service below the sum: raised
    const uint32_t long_ = professeur(500, 80, 30, 10);  // above: the surplus goes to T3
    Operations.AjusterQuotitesProfesseurs();             // without the setting nothing changes
    TypeRessource r;
    Ressources->LireArticle(court, r);
    EXPECT_EQ(r.QuotiteService, 100);
    // The setting lives in the base, so the Operations object built before this line takes it into
    // account on the next call.
    B->ObjetRequis<TParametresConfiguration>()->SetActivationCFA(true);
    Operations.AjusterQuotitesProfesseurs();
    Ressources->LireArticle(court, r);
    // 80 + 30 + 10 = 120 is more than the service of 100, so the service rises to 120 and the
    // shares stay as they were.
    EXPECT_EQ(r.QuotiteService, 120);
    EXPECT_EQ(r.QuotiteT3, 10);
    Ressources->LireArticle(long_, r);
    EXPECT_EQ(r.QuotiteService, 500);
    // The service of 500 exceeds the sum of 120 by 380. The surplus is added to T3, giving 390,
    // and 80 + 30 + 390 is again 500.
    EXPECT_EQ(r.QuotiteT3, 10 + 380);
}

}  // namespace
}  // namespace orv
