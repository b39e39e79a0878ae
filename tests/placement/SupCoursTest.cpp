/*
 * Tests what can be derived from a course: its rank and dates within a service, its colours, its
 * display texts, its head count, the ranks of its resources and its parent course. Fixture helpers
 * write courses, resources and relations into the base, then the functions read them back through
 * a TParcoursPlanning. Some functions take the course number as an argument, while the text
 * functions and EffectifCalculeCoursCourant use the course the walker is positioned on. The head
 * count also depends on a process-wide cache that has to be bound to a base first and released
 * afterwards.
 */
#include <gtest/gtest.h>

#include "model/parameters/ParametresConfiguration.h"
#include "model/planning/Cours.h"
#include "model/planning/Matiere.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/RelationsRessource.h"
#include "model/users/CopieUtilisateur.h"
#include "placement/model/SupCours.h"
#include "placement/ops/EffectifCalcule.h"
#include "placement/ops/Parcours.h"
#include "support/FixturePoser.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

struct SupCoursTest : test::FixturePoser {
    SupCoursTest() : Parcours(*B) {}

    // Reads the name back from the base, so the expectations do not depend on how the fixture
    // names its resources.
    QString NomRessource(uint32_t r) {
        TypeRessource res;
        Ressources->LireArticle(r, res);
        return res.Nom;
    }

    TParcoursPlanning Parcours;
    const TypeParametresAffichage Nom{TypeParametreAffichage::PAI_Nom};
};

TEST_F(SupCoursTest, RangEtDatesDesSeancesDUnService) {
    const uint32_t classe = F.Classe();
    const uint32_t prof = F.Professeur();
    // two courses of the same series at the same place in week 3: the smaller ident first
    const uint32_t a = F.CoursPlace(1, F.Place(1, 2), S(2, 3));
    const uint32_t b = F.CoursPlace(1, F.Place(1, 2), S(3, 3));
    const uint32_t autre = F.CoursPlace(1, F.Place(0, 2), S(1, 1));  // another audience
    for (uint32_t c : {a, b}) {
        F.Relier(c, classe);
        F.Relier(c, prof);
    }
    F.Relier(autre, F.Classe());
    F.Relier(autre, prof);
    // This course has weeks but no place, so it has no dated session: the count and rank are 0,
    // and the two dates come back as the start values of a minimum and maximum search, with debut
    // above fin.
    const uint32_t libre = F.Cours(1, S(1, 3));
    F.Relier(libre, classe);

    TDateTime debut = 0, fin = 0;
    // Starts at -1 so that the 0 expected below shows the call wrote it.
    int32_t rang = -1;
    EXPECT_EQ(TCours::GetDatesEtNbrSeances(Parcours, libre, 2, TypeNumeroOrdreSeance::TNOS_FonctionDuService,
                                           S(1, 52), debut, fin, rang),
              0);
    EXPECT_EQ(debut, 4294967294.0);
    EXPECT_EQ(fin, 0.0);
    EXPECT_EQ(rang, 0);

    for (auto ordre :
         {TypeNumeroOrdreSeance::TNOS_FonctionDuService, TypeNumeroOrdreSeance::TNOS_FonctionDePublicMatiere,
          TypeNumeroOrdreSeance::TNOS_FonctionDePublicEnseignant}) {
        EXPECT_EQ(TCours::GetDatesEtNbrSeances(Parcours, a, 3, ordre, S(1, 52), debut, fin, rang), 3)
            << int(ordre);
        EXPECT_EQ(rang, 2);  // (a, 2), then (a, 3)
        // The first session is in week 2 and the last in week 3 at the same place, so the dates
        // are exactly seven days apart.
        EXPECT_EQ(fin - debut, 7.0);
        EXPECT_EQ(TCours::GetDatesEtNbrSeances(Parcours, b, 3, ordre), 3);
    }
    EXPECT_EQ(TCours::GetDatesEtNbrSeances(Parcours, a, 3, TypeNumeroOrdreSeance::TNOS_Sans, S(1, 52), debut,
                                           fin, rang),
              0);
    // the publication weeks bound the count
    EXPECT_EQ(TCours::GetDatesEtNbrSeances(Parcours, b, 3, TypeNumeroOrdreSeance::TNOS_FonctionDuService,
                                           S(3, 3), debut, fin, rang),
              2);
    EXPECT_EQ(rang, 2);
    EXPECT_EQ(debut, fin);

    EXPECT_TRUE(TCours::ToutesLesSeancesSontDuMemeService(Parcours, {a, b}, S(1, 52)));
    EXPECT_FALSE(TCours::ToutesLesSeancesSontDuMemeService(Parcours, {a, b, autre}, S(1, 52)));
    // An unplaced course belongs to no service, so its presence makes the answer false; an empty
    // list also gives false rather than being trivially true.
    EXPECT_FALSE(TCours::ToutesLesSeancesSontDuMemeService(Parcours, {a, libre}, S(1, 52)));
    EXPECT_FALSE(TCours::ToutesLesSeancesSontDuMemeService(Parcours, {}, S(1, 52)));
    EXPECT_TRUE(CoursDeMatiereAvecRessource(Parcours, a, Lire(a).NumeroMatiere, prof));
    EXPECT_FALSE(CoursDeMatiereAvecRessource(Parcours, libre, Lire(a).NumeroMatiere, prof));
    // The teacher is on three courses, a, b and autre; the expected 3 matches that number, not
    // their four weeks taken together.
    EXPECT_EQ(NombreCoursDeMatiereDeRessource(Parcours, Lire(a).NumeroMatiere, prof), 3);

    // The two lists run in parallel: entry i of one goes with entry i of the other. Asking from b
    // in week 3 returns the whole series, including the sessions that precede it.
    TypeListeCardinal cours, semaines;
    TCours::GetListeSeancesDuMemeService(Parcours, b, 3, cours, semaines);
    EXPECT_EQ(cours, (TypeListeCardinal{a, a, b}));
    EXPECT_EQ(semaines, (TypeListeCardinal{2, 3, 3}));
}

TEST_F(SupCoursTest, CouleursDUnCours) {
    const uint32_t cours = F.CoursPlace(1, 0, S(1, 2));
    // No class is related to the course yet, so colouring by class falls back to grey.
    EXPECT_EQ(TCours::GetCouleur(Parcours, cours, TypeGenreAffichageCouleurCours::ACP_Classe, S(1, 52)),
              TColor(0x808080));
    EXPECT_EQ(TCours::GetCouleur(Parcours, cours, TypeGenreAffichageCouleurCours(9), S(1, 52)),
              TColor(0xFFFFFF));
    const uint32_t classe = F.Classe();
    Changer(cours, [](TypeCours&) {});
    TypeRessource r;
    Ressources->LireArticle(classe, r);
    r.Couleur = 0x123456;
    Ressources->ModifierArticle(classe, r);
    // The class attends in week 2 only. The colour therefore depends on the weeks asked for: the
    // class colour for week 2, the grey fallback for week 1.
    F.Relier(cours, classe, S(2, 2));
    EXPECT_EQ(TCours::GetCouleur(Parcours, cours, TypeGenreAffichageCouleurCours::ACP_Classe, S(2, 2)),
              TColor(0x123456));
    EXPECT_EQ(TCours::GetCouleur(Parcours, cours, TypeGenreAffichageCouleurCours::ACP_Classe, S(1, 1)),
              TColor(0x808080));
    EXPECT_THROW(TCours::GetCouleur(Parcours, 99999, TypeGenreAffichageCouleurCours::ACP_Matiere, S(1, 52)),
                 Exception);

    // seen from a resource: its own subject's colour when it has one
    auto* matieres = B->ObjetRequis<TXiMatiere>();
    TypeMatiere m;
    matieres->InitialiserArticle(&m);
    m.CodeMatiere = QStringLiteral("PERSO");
    m.CouleurMatiere = 0x00AA00;
    const uint32_t perso = matieres->AjouterArticle(m);
    TypeRessourceEx vue;
    vue.Init(TypeGenreRessourceEx::ClasseEx, classe);
    const TColor couleurCours =
        TCours::GetCouleur(Parcours, cours, TypeGenreAffichageCouleurCours::ACP_Matiere, S(1, 52));
    // The subject PERSO exists but nothing links it to the class yet, so the personalised colour
    // equals the ordinary one. This is the baseline for the change below.
    EXPECT_EQ(TCours::GetCouleurPersonnalisee(Parcours, cours, vue,
                                              TypeGenreAffichageCouleurCours::ACP_Matiere, S(1, 52)),
              couleurCours);
    // the class follows the course's subject under a subject of its own
    TypeCours lu;
    B->ObjetRequis<TXiCours>()->LireArticle(cours, lu);
    auto* personnelles = B->ObjetRequis<TXiRelationRessourceMatiere>();
    TypeRelationRessourceMatiere relation;
    personnelles->InitialiserArticle(&relation);
    // The record is found by resource and by the course's subject, and NumeroMatierePerso names
    // the subject whose colour replaces it. That is why the course is read first: its subject
    // number is part of the key.
    relation.GenreRessource = TypeGenreRessource::Classe;
    relation.NumeroRessource = classe;
    relation.NumeroMatiere = lu.NumeroMatiere;
    relation.NumeroMatierePerso = perso;
    personnelles->AjouterArticle(relation);
    EXPECT_EQ(TCours::GetCouleurPersonnalisee(Parcours, cours, vue,
                                              TypeGenreAffichageCouleurCours::ACP_Matiere, S(1, 52)),
              TColor(0x00AA00));
    TypeRessourceEx invalide;
    invalide.InitInvalide();
    // An invalid viewpoint is accepted and gives the course's ordinary colour instead of failing.
    EXPECT_EQ(TCours::GetCouleurPersonnalisee(Parcours, cours, invalide,
                                              TypeGenreAffichageCouleurCours::ACP_Matiere, S(1, 52)),
              couleurCours);
    // a teacher sees the course's own subject
    vue.Init(TypeGenreRessourceEx::ProfesseurEx, F.Professeur());
    EXPECT_EQ(TCours::GetCouleurPersonnalisee(Parcours, cours, vue,
                                              TypeGenreAffichageCouleurCours::ACP_Matiere, S(1, 52)),
              couleurCours);
}

TEST_F(SupCoursTest, TextesDUnCours) {
    const uint32_t cours = F.CoursPlace(1, 0, S(1, 4));
    const uint32_t groupeSalles = F.Salle(3);
    const uint32_t salle = F.Salle();
    // The room group is related three times to one course, and the text is expected to carry "(3)"
    // after its name.
    for (int i = 0; i < 3; ++i) F.Relier(cours, groupeSalles);
    F.Relier(cours, salle);
    const uint32_t p1 = F.Professeur();
    const uint32_t p2 = F.Professeur();
    F.Relier(cours, p2);
    F.Relier(cours, p1);
    // The text functions below take no course number; they describe the course the walker stands
    // on.
    Parcours.PositionnerCours(cours);

    // Set to true beforehand so that the later check for false proves the call resets it.
    bool protege = true;
    const QString salles = TexteSallesCours(Parcours, S(1, 52), Nom, 0, false, protege);
    EXPECT_TRUE(salles.contains(NomRessource(groupeSalles) + QStringLiteral("(3)"))) << salles.toStdString();
    EXPECT_TRUE(salles.contains(QStringLiteral(", "))) << salles.toStdString();
    EXPECT_FALSE(protege);
    // a room reserved to its owner is protected against anyone else
    TypeRessource r;
    Ressources->LireArticle(salle, r);
    r.Protection = TypeProtectionAcces::AccesProtege;
    auto* copies = B->ObjetRequis<TXiCopieUtilisateur>();
    TypeCopieUtilisateur proprietaire;
    copies->InitialiserArticle(&proprietaire);
    proprietaire.Nom = QStringLiteral("Petit");
    // The owner is a newly added user copy, so the room belongs to someone other than the caller
    // of the text function.
    r.Proprietaire = copies->AjouterArticle(proprietaire);
    Ressources->ModifierArticle(salle, r);
    // Protection changes the output flag only; the text must stay identical.
    EXPECT_EQ(TexteSallesCours(Parcours, S(1, 52), Nom, 0, false, protege), salles);
    EXPECT_TRUE(protege);
    const QString profs = TexteProfesseursCours(Parcours, S(1, 52), Nom);
    // One separator means exactly two names. The teachers were related in the order p2, p1, and no
    // order is asserted here.
    EXPECT_EQ(profs.count(QStringLiteral(", ")), 1) << profs.toStdString();
    EXPECT_TRUE(profs.contains(NomRessource(p1)) && profs.contains(NomRessource(p2))) << profs.toStdString();
    // outside the course's weeks there is no teacher
    EXPECT_EQ(TexteProfesseursCours(Parcours, S(10, 12), Nom), u"");

    auto* matieres = B->ObjetRequis<TXiMatiere>();
    TypeMatiere m;
    matieres->InitialiserArticle(&m);
    m.CodeMatiere = QStringLiteral("MAT");
    m.Libelle = QStringLiteral("Mathématiques");
    const uint32_t matiere = matieres->AjouterArticle(m);
    // Subject 1 is used below as the one that yields an empty text, so the new subject must have a
    // higher number for the two cases to differ.
    ASSERT_GT(matiere, 1u);
    Changer(cours, [matiere](TypeCours& c) { c.NumeroMatiere = matiere; });
    EXPECT_EQ(TexteMatiereCours(Parcours), u"MAT - Mathématiques");
    Changer(cours, [](TypeCours& c) { c.NumeroMatiere = 1; });
    EXPECT_EQ(TexteMatiereCours(Parcours), u"");
    // No head count is entered on the course and the cache is not bound, so the text is a dash; an
    // entered value such as 17 is then shown as it is.
    EXPECT_EQ(TexteEffectifCours(Parcours, S(1, 52)), u"-");
    Changer(cours, [](TypeCours& c) { c.EffectifCours = 17; });
    EXPECT_EQ(TexteEffectifCours(Parcours, S(1, 52)), u"17");
}

TEST_F(SupCoursTest, PublicEtEffectifCalcule) {
    auto effectif = [this](uint32_t r, int32_t n) {
        TypeRessource res;
        Ressources->LireArticle(r, res);
        res.EffectifSaisi = n;
        Ressources->ModifierArticle(r, res);
    };
    const uint32_t c1 = F.Classe(), c2 = F.Classe(), c3 = F.Classe();
    const uint32_t groupe = F.Ressource(TypeGenreRessource::Groupe);
    Lier(groupe, c1);
    Lier(groupe, c2);
    effectif(c1, 10);
    effectif(c2, 12);
    effectif(c3, 5);
    // The group's own figure equals the sum of its two classes, 10 + 12, so counting both the
    // group and its members would give 44 instead of 22.
    effectif(groupe, 22);
    const uint32_t cours = F.CoursPlace(1, 0, S(1, 4));
    F.Relier(cours, groupe, S(1, 2));
    F.Relier(cours, c1, S(1, 2));
    F.Relier(cours, c2, S(1, 2));
    F.Relier(cours, c3, S(1, 4));
    Parcours.PositionnerCours(cours);
    EXPECT_EQ(EffectifCalculeCoursCourant(Parcours, S(1, 52)), 0u);  // no base bound: nothing counted
    TCacheEffectifCalcule::Initialiser(B);
    // A destructor releases the cache even if a check or an exception leaves the test early.
    // Otherwise the process-wide cache would stay bound to a base that is about to disappear and
    // would affect later tests.
    struct TFinCache {
        ~TFinCache() { TCacheEffectifCalcule::Finaliser(); }
    } finCache;

    // weeks 1-2: the group and the class outside it; its members count once
    EXPECT_EQ(EffectifCalculeCoursCourant(Parcours, S(1, 52)), 27u);
    EXPECT_EQ(EffectifCalculeCours(Parcours, cours, S(3, 4)), 5u);
    EXPECT_EQ(Parcours.CoursCourant(), cours);
    EXPECT_EQ(TexteEffectifCours(Parcours, S(1, 52)), u"27");
    // The audience is expressed in classes: the group is replaced by its members, and since c1 and
    // c2 are also related directly, the set holds them once.
    EXPECT_EQ(TCours::ListePublic(Parcours, cours, S(1, 1)), (TypeEnsembleCardinal{c1, c2, c3}));
    EXPECT_EQ(TCours::ListePublic(Parcours, cours, S(3, 3)), (TypeEnsembleCardinal{c3}));

    TypeListeGenreRessource genres;
    // Besides the text, the call reports which genres it used. Over the year the group takes
    // precedence over the classes; in weeks 3-4 the group is gone and the remaining class is
    // named.
    const QString groupes = TextePublicCours(Parcours, S(1, 52), Nom, {}, genres);
    EXPECT_EQ(genres, TypeListeGenreRessource{TypeGenreRessource::Groupe});
    EXPECT_FALSE(groupes.isEmpty());
    const QString classes = TextePublicCours(Parcours, S(3, 4), Nom, {}, genres);
    EXPECT_EQ(genres, TypeListeGenreRessource{TypeGenreRessource::Classe});
    EXPECT_EQ(classes, NomRessource(c3));
}

TEST_F(SupCoursTest, RangsDesRessourcesDansLOrdreDesNoms) {
    auto renommer = [this](uint32_t r, const char16_t* nom) {
        TypeRessource res;
        Ressources->LireArticle(r, res);
        res.Nom = QString::fromUtf16(nom);
        Ressources->ModifierArticle(r, res);
    };
    const uint32_t zoe = F.Professeur(), alain = F.Professeur(), salle = F.Salle();
    renommer(zoe, u"Zoé");
    renommer(alain, u"Alain");
    const uint32_t cours = F.CoursPlace(1, 0, S(1, 4));
    // Zoé is created and related first although her name sorts last, so an order by ident or by
    // relation would give a different result from an order by name. The room is there to be
    // filtered out by genre.
    F.Relier(cours, zoe);
    F.Relier(cours, alain, S(3, 4));
    F.Relier(cours, salle);
    const TypeListeGenreRessource profs{TypeGenreRessource::Professeur};
    const TCardinalDynArray rangs =
        TCours::ListeRangRessourcesDeCoursNumero(Parcours, cours, profs, S(1, 52));
    ASSERT_EQ(rangs.size(), 2);
    // Both teachers are present in week 3, so narrowing the weeks leaves their ranks unchanged: a
    // rank does not depend on the period asked for.
    EXPECT_EQ(TCours::ListeRangRessourcesDeCoursNumero(Parcours, cours, profs, S(3, 3)), rangs);
    // Zoé alone in weeks 1-2: her rank is the higher one, Alain comes first
    EXPECT_EQ(TCours::ListeRangRessourcesDeCoursNumero(Parcours, cours, profs, S(1, 2)),
              TCardinalDynArray{rangs[1]});
    EXPECT_THROW(TCours::ListeRangRessourcesDeCoursNumero(Parcours, 99999, profs, S(1, 52)), Exception);
}

TEST_F(SupCoursTest, PeresOuEuxMemes) {
    const uint32_t pere = F.Cours(1, S(1, 4));
    const uint32_t f1 = F.Cours(1, S(1, 2));
    const uint32_t f2 = F.Cours(1, S(3, 4));
    const uint32_t seul = F.Cours(1, S(1, 1));
    Filiation(pere, f1);
    Filiation(pere, f2);
    // With false there is one result per input, in input order and with repeats: seul has no
    // parent and stands for itself, while f2 and f1 both become pere. With true the results are
    // distinct and ascending.
    EXPECT_EQ(CoursPeresOuEuxMemes(Parcours, {seul, f2, f1}, false), (TCardinalDynArray{seul, pere, pere}));
    EXPECT_EQ(CoursPeresOuEuxMemes(Parcours, {seul, f2, f1}, true),
              (TCardinalDynArray{std::min(pere, seul), std::max(pere, seul)}));
    EXPECT_EQ(DomaineDuCours(Parcours, f1), S(1, 2));
    // An unknown course gives an empty domain here, whereas the colour and rank functions throw.
    EXPECT_TRUE(DomaineDuCours(Parcours, 99999).EstVide());
}

// The argument works the opposite way to what the name suggests: false adds a block and true
// removes one. From zero, the first true stays at zero, two false calls make 2, one true leaves 1
// (still blocked) and the next returns to 0. Without the floor, the first call would leave -1 and
// shift the rest. The test ends at zero, so it leaves no block behind in the process.
TEST(SupCours, BlocageDeLHorodatageNeDescendPasSousZero) {
    BloquerHorodatageCours(true);
    EXPECT_FALSE(HorodatageCoursBloque());
    BloquerHorodatageCours(false);
    BloquerHorodatageCours(false);
    BloquerHorodatageCours(true);
    EXPECT_TRUE(HorodatageCoursBloque());
    BloquerHorodatageCours(true);
    EXPECT_FALSE(HorodatageCoursBloque());
}

// Head counts of the tiny generated planning come from its student memberships through
// the process's head-count cache.
TEST(SupCoursPlanningGenere, LEffectifDUnCoursSuitLesElevesInscrits) {
    const test::TPlanningGenere p = test::GenererPlanning(test::TDescriptionPlanning::Minuscule());
    TBaseXiOV& base = *p.Base;
    auto* config = base.ObjetRequis<TParametresConfiguration>();
    config->SetGestionParEleves(true);
    config->SetGestionEffectifSaisi(true);
    TCacheEffectifCalcule::Initialiser(&base);
    // Declared after the planning, so it is destroyed before it and the cache lets go of the base
    // while that base still exists.
    struct TFinCache {
        ~TFinCache() { TCacheEffectifCalcule::Finaliser(); }
    } finCache;

    auto* membres = base.ObjetRequis<TXiRelationRessourceEleve>();
    uint32_t inscrits = 0;
    // Article numbers may have gaps: the Nul mode returns a null pointer for an absent one instead
    // of failing. The comparison adds 1 for each membership of the large class.
    for (uint32_t n = 1; n <= membres->NumeroMax(); ++n)
        if (const auto* m = membres->GetPointeurArticle(n, TModeArticleAbsent::Nul))
            inscrits += m->NumeroRessource == p.GrandeClasse;
    // With no member at all, the comparison further down would hold as 0 equals 0 and prove
    // nothing.
    ASSERT_GT(inscrits, 0u);

    auto* cours = base.ObjetRequis<TXiCours>();
    TypeCours c;
    cours->InitialiserArticle(&c);
    c.DomainePotentiel = test::FixturePoser::S(1, 10);
    const uint32_t numero = cours->AjouterArticle(c);
    auto* relations = base.ObjetRequis<TXiRelationCours>();
    TypeRelationCours r;
    relations->InitialiserArticle(&r);
    r.NumeroCours = numero;
    r.NumeroRessource = p.GrandeClasse;
    r.Genre = TypeGenreRessource::Classe;
    // The class follows the course in all of its weeks 1-10, so its members are expected in full
    // there and not at all in weeks 20-30.
    r.DomaineRelation = c.DomainePotentiel;
    relations->AjouterArticle(r);

    TParcoursPlanning parcours(base);
    parcours.PositionnerCours(numero);
    EXPECT_EQ(EffectifCalculeCoursCourant(parcours, test::FixturePoser::S(1, 52)), inscrits);
    EXPECT_EQ(TexteEffectifCours(parcours, test::FixturePoser::S(1, 52)), QString::number(inscrits));
    // outside the course's weeks nobody attends
    EXPECT_EQ(TexteEffectifCours(parcours, test::FixturePoser::S(20, 30)), u"-");
}

}  // namespace
}  // namespace orv
