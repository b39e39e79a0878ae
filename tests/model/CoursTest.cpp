// The courses table: its value texts and state rules, its defaults, searches and tests,
// and the operation context that stamps the courses written during a user operation.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/planning/Cours.h"
#include "model/planning/Matiere.h"
#include "model/planning/MemoCours.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/SatellitesCours.h"
#include "model/users/CopieUtilisateur.h"
#include "model/values/TexteMemoMisEnForme.h"
#include "support/BaseReferences.h"
#include "support/EcrivainTemoin.h"

using namespace orv;
using namespace orv::test;

TEST(CoursTextes, EveryValueGivesItsNameButTjsPoseIsSpelledOut) {
    // Listed by enum value, since the loop casts its index: 0 is EnEchec and 5 is NonPlacable. The
    // third text is the only one that isn't the identifier.
    const char16_t* const etats[] = {u"EnEchec", u"Impose", u"Toujours posé",
                                     u"Pose",    u"APoser", u"NonPlacable"};
    for (int e = 0; e < 6; ++e) {
        // Refilled on each turn, so a value that wrote nothing would show up as this text and not
        // as the previous state's name.
        QString t = QStringLiteral("avant");
        EtatCoursEnChaine(TypeEtatCours(e), t);
        EXPECT_EQ(t, QString::fromUtf16(etats[e])) << e;
    }
    QString t;
    RaisonEchecEnChaine(TypeRaisonEchec::TropDeCoursMemeMatiere, t);
    EXPECT_EQ(t, "TropDeCoursMemeMatiere");
    StatusExportationSemravelEnChaine(TypeStatusExportationSemravel::SSM_ExporterSeulementNotation, t);
    EXPECT_EQ(t, "SSM_ExporterSeulementNotation");
    ParenteCoursEnChaine(TypeParenteCours::CoursFils, t);
    EXPECT_EQ(t, "CoursFils");
    GenreFractionnementEnChaine(TypeGenreFractionnement::SansSuperposition, t);
    EXPECT_EQ(t, "SansSuperposition");
    ProtectionAccesEnChaine(TypeProtectionAcces::AccesProtege, t);
    EXPECT_EQ(t, "AccesProtege");
    GenreModifiantEnChaine(TypeGenreModifiant::dmRessource, t);
    EXPECT_EQ(t, "dmRessource");
}

TEST(CoursTextes, AValueOutOfRangeLeavesTheTextOrClearsItWhereSaid) {
    QString t = QStringLiteral("avant");
    // The six states end at 5, so 6 is the first value without a text.
    EtatCoursEnChaine(TypeEtatCours(6), t);
    EXPECT_EQ(t, "avant");
    RaisonEchecEnChaine(TypeRaisonEchec(9), t);
    EXPECT_EQ(t, "avant");
    ParenteCoursEnChaine(TypeParenteCours(3), t);
    EXPECT_EQ(t, "avant");
    // This conversion departs from the three above: it empties the text for an unknown value. Code
    // that reuses a string can't count on one behaviour for both.
    GenreModifiantEnChaine(TypeGenreModifiant(2), t);
    EXPECT_EQ(t, "");
}

TEST(CoursTextes, ACompactabilitySetJoinsItsMembersInValueOrder) {
    QString t = QStringLiteral("avant");
    // An empty set is a valid value and clears the text, unlike an unknown value of the enums that
    // leave it.
    EnsembleCompactabiliteEnChaine({}, t);
    EXPECT_EQ(t, "");
    // The members are given in reverse; the result follows their values, so it doesn't depend on
    // how the set was written.
    EnsembleCompactabiliteEnChaine(
        {TypeGenreCompactabilite::NonEvaluable, TypeGenreCompactabilite::NonIdentique}, t);
    EXPECT_EQ(t, "NonIdentique, NonEvaluable");
    EnsembleCompactabiliteEnChaine({TypeGenreCompactabilite::NonCompactable}, t);
    EXPECT_EQ(t, "NonCompactable");
}

TEST(EtatCours, TheDominantStateIsTheHigherRankAndTheSecondOnATie) {
    // Ranks: EnEchec 6, APoser 5, Pose 4, TjsPose 3, Impose 2, NonPlacable 1.
    const TypeEtatCours parRang[] = {NonPlacable, Impose, TjsPose, Pose, APoser, EnEchec};
    // The array is sorted by rank, so the higher index is the expected winner: with a = 5
    // (EnEchec) and b = 3 (Pose) it is EnEchec. Equal indexes are the same state and say nothing
    // about ties, which is why two unknown values are compared afterwards.
    for (int a = 0; a < 6; ++a)
        for (int b = 0; b < 6; ++b) {
            SCOPED_TRACE(testing::Message() << a << " " << b);
            EXPECT_EQ(EtatCoursDominant(parRang[a], parRang[b]), parRang[a > b ? a : b]);
        }
    // Values out of range all rank 0: a tie, which the second one wins.
    const auto horsBorne1 = TypeEtatCours(6), horsBorne2 = TypeEtatCours(7);
    // Run in both orders, so the answer has to come from the position and not from the larger
    // value.
    EXPECT_EQ(EtatCoursDominant(horsBorne1, horsBorne2), horsBorne2);
    EXPECT_EQ(EtatCoursDominant(horsBorne2, horsBorne1), horsBorne1);
}

TEST(EtatCours, TheOlderFormatNumbersStatesZeroOneThreeFourFiveFive) {
    // The number 2 is skipped, and both APoser and NonPlacable become 5. The conversion loses that
    // difference and can't be undone from the number alone.
    const uint8_t attendus[] = {0, 1, 3, 4, 5, 5};
    for (int e = 0; e < 6; ++e) EXPECT_EQ(EtatCoursFormatAnterieur(TypeEtatCours(e)), attendus[e]) << e;
    for (int e = 0; e < 6; ++e) {
        // Placed covers values 1 to 3, that is Impose, TjsPose and Pose. Locked covers the first
        // two only: a course in state Pose is placed but can still move.
        EXPECT_EQ(EtatCoursPlace(TypeEtatCours(e)), e >= 1 && e <= 3) << e;
        EXPECT_EQ(EtatCoursVerrouille(TypeEtatCours(e)), e == 1 || e == 2) << e;
    }
}

TEST(MemoCours, AMemoIsShapedAsListsShowItAndAMissingOneGivesNothing) {
    TBaseReferences b({QStringLiteral("TXiMemoCours")});
    auto* memos = b.Table<TXiMemoCours>();
    TypeMemoCours m;
    // Mixes the two kinds of line end; each counts as one break, so the text has three lines.
    m.Texte = QStringLiteral("Salle équipée\r\nvidéoprojecteur\nclé au secrétariat");
    const uint32_t n = memos->AjouterArticle(m);
    QString t;
    bool coupe = false;
    // The separator goes between lines only, with nothing after the last one.
    memos->LireMemoFormate(n, MemoSurUneLigne, QStringLiteral(" / "), 0, t, coupe);
    EXPECT_EQ(t, "Salle équipée / vidéoprojecteur / clé au secrétariat");
    // The flag reports that text was left out: two more lines follow the one returned.
    memos->LireMemoFormate(n, MemoPremiereLigne, QString(), 0, t, coupe);
    EXPECT_EQ(t, "Salle équipée");
    EXPECT_TRUE(coupe);
    // Lines are counted from 0, so 2 is the third and last. The flag was true after the previous
    // call and has to be set back.
    memos->LireMemoFormate(n, MemoLigneChoisie, QString(), 2, t, coupe);
    EXPECT_EQ(t, "clé au secrétariat");
    EXPECT_FALSE(coupe);
    // Both outputs are filled beforehand, because a missing memo must reset the text and the flag,
    // not skip them.
    t = QStringLiteral("avant");
    coupe = true;
    memos->LireMemoFormate(n + 1, MemoSurUneLigne, QStringLiteral(" / "), 0, t, coupe);
    EXPECT_EQ(t, "");
    EXPECT_FALSE(coupe);
}

namespace orv::essai_cours {

// A planning with the courses and what hangs on them, one subject, a 60/60 default
// weighting and an "Aucun" default typology.
class TablesCours : public ::testing::Test {
protected:
    // The list names the courses table and those hanging on it; resources, weightings, typologies
    // and memos are fetched from the same base. The body then adds what a course can't do without.
    // Subject, weighting and typology must exist before Nouveau is called, as a new course takes
    // its references from them and would be refused if one were 0.
    TablesCours()
        : b({QStringLiteral("TXiCours"), QStringLiteral("TXiRelationCours"),
             QStringLiteral("TXiRelationParenteCours"), QStringLiteral("TXiDisponibiliteCours"),
             QStringLiteral("TXiProtectionCours")}),
          cours(b.Table<TXiCours>()),
          relations(b.Table<TXiRelationCours>()),
          parentes(b.Table<TXiRelationParenteCours>()),
          disponibilites(b.Table<TXiDisponibiliteCours>()),
          protections(b.Table<TXiProtectionCours>()),
          ressources(b.Table<TXiRessource>()),
          ponderations(b.Table<TXiPonderation>()),
          typologies(b.Table<TXiTypologieCours>()),
          memos(b.Table<TXiMemoCours>()) {
        TypeMatiere m;
        b.Table<TXiMatiere>()->InitialiserArticle(&m);
        m.Libelle = QStringLiteral("Mathématiques");
        matiere = b.Table<TXiMatiere>()->AjouterArticle(m);
        ponderationDefaut = AjouterPonderation(60, 60);
        // Adding a weighting doesn't make it the default; that takes this second step, by number.
        // The typology below works the same way.
        ponderations->SetPonderationParDefaut(ponderationDefaut);
        TypeTypologieCours t;
        typologies->InitialiserArticle(&t);
        t.Nom = QStringLiteral("Aucun");
        typologieDefaut = typologies->AjouterArticle(t);
        typologies->SetTypologieParDefaut(typologieDefaut);
    }
    uint32_t AjouterPonderation(int32_t num, int32_t den) {
        TypePonderation p{0, num, den};
        return ponderations->AjouterArticle(p);
    }
    // Returns a filled record that isn't stored yet, so a test can change or break one field
    // before adding it.
    TypeCours Nouveau() {
        TypeCours c;
        cours->InitialiserArticle(&c);
        return c;
    }
    // Stores a course that is valid apart from what the test varies. Without arguments it is a
    // simple course still to place.
    uint32_t Cours(TypeEtatCours etat = APoser, TypeParenteCours parente = TypeParenteCours::CoursSimple) {
        TypeCours c = Nouveau();
        c.Etat = etat;
        c.ParenteCours = parente;
        return cours->AjouterArticle(c);
    }
    uint32_t Ressource(TypeGenreRessource genre, const QString& nom) {
        TypeRessource r;
        ressources->InitialiserArticle(&r);
        r.Genre = genre;
        r.Nom = nom;
        return ressources->AjouterArticle(r);
    }
    static TypeDomaine Semaines(int debut, int fin) {
        TypeDomaine d;
        d.AjouterIntervalle(debut, fin);
        return d;
    }
    // The genre is copied from the resource, so the two agree and the resource has to be stored
    // first. The course number isn't looked at here: a call with 0 reaches the table's own check.
    uint32_t Relation(uint32_t ressource, uint32_t c, TypeDomaine domaine) {
        TypeRelationCours r;
        relations->InitialiserArticle(&r);
        r.NumeroRessource = ressource;
        r.NumeroCours = c;
        r.Genre = ressources->GetPointeurArticleExistant(ressource)->Genre;
        r.DomaineRelation = domaine;
        return relations->AjouterArticle(r);
    }

    // The tables below are initialised from the base, in order of declaration, so it has to remain
    // the first member.
    TBaseReferences b;
    TXiCours* cours;
    TXiRelationCours* relations;
    TXiRelationParenteCours* parentes;
    TXiDisponibiliteCours* disponibilites;
    TXiProtectionCours* protections;
    TXiRessource* ressources;
    TXiPonderation* ponderations;
    TXiTypologieCours* typologies;
    TXiMemoCours* memos;
    uint32_t matiere = 0, ponderationDefaut = 0, typologieDefaut = 0;
};

}  // namespace orv::essai_cours

using namespace orv::essai_cours;

TEST_F(TablesCours, ANewCourseIsASimpleCourseToPlaceWithTheCurrentDefaults) {
    TypeCours c = Nouveau();
    EXPECT_EQ(c.Etat, APoser);
    EXPECT_EQ(c.ParenteCours, TypeParenteCours::CoursSimple);
    // Expected as a plain number: the fixture's subject is the first one and has number 1.
    EXPECT_EQ(c.NumeroMatiere, 1u);
    EXPECT_EQ(c.NumeroSite, 0u);
    EXPECT_EQ(c.NumeroPonderation, ponderationDefaut);
    EXPECT_EQ(c.NumeroPonderationT2, ponderationDefaut);
    EXPECT_EQ(c.NumeroTypologie, typologieDefaut);
    // The undefined place is asked from the time settings, so the test holds whatever value they
    // use.
    EXPECT_EQ(c.Place, b.Base->ObjetRequis<TParametresTemps>()->PlaceIndefinie());
    EXPECT_EQ(c.Fractionnement, TypeGenreFractionnement::NonFractionnable);
    EXPECT_EQ(c.Protection, TypeProtectionAcces::AccesLibre);
    EXPECT_EQ(c.Persistance, TypePersistance::epBase);
    EXPECT_EQ(c.DerniereModif, 0u);
    EXPECT_EQ(c.NumeroMemo, 0u);
    EXPECT_EQ(c.Proprietaire, 0u);
    EXPECT_TRUE(c.DomainePotentiel.EstVide());

    // A site flagged as default is not given to courses.
    TypeSite s;
    b.Table<TXiSite>()->InitialiserArticle(&s);
    // With a site flagged as default in the table, a 0 afterwards shows that the flag is ignored
    // and not just that no site exists.
    s.Nom = TypeChaineCourte30(u"Campus");
    s.EstParDefaut = true;
    b.Table<TXiSite>()->AjouterArticle(s);
    EXPECT_EQ(Nouveau().NumeroSite, 0u);

    // The defaults follow the reference lists as they are now.
    const uint32_t autre = AjouterPonderation(1, 2);
    // Changes the default after courses were already initialised: a number kept from the first
    // call would fail the two checks below.
    ponderations->SetPonderationParDefaut(autre);
    EXPECT_EQ(Nouveau().NumeroPonderation, autre);
    EXPECT_EQ(Nouveau().NumeroPonderationT2, autre);
    // A record straight from InitialiserArticle is complete enough to be stored.
    EXPECT_NO_THROW(Cours());
}

TEST_F(TablesCours, ACourseWithoutItsMandatoryReferencesIsRefused) {
    struct Cas {
        const char* nom;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*casser)(TypeCours&);
    };
    // Two kinds of fault are mixed here. Subject, weightings and typology may not be 0, while
    // memo, failing resource and creator may be 0 but must exist once they are given.
    for (const Cas& cas : {Cas{"subject", [](TypeCours& c) { c.NumeroMatiere = 0; }},
                           Cas{"missing subject", [](TypeCours& c) { c.NumeroMatiere = 9; }},
                           Cas{"weighting", [](TypeCours& c) { c.NumeroPonderation = 0; }},
                           Cas{"second weighting", [](TypeCours& c) { c.NumeroPonderationT2 = 0; }},
                           Cas{"typology", [](TypeCours& c) { c.NumeroTypologie = 0; }},
                           Cas{"missing memo", [](TypeCours& c) { c.NumeroMemo = 3; }},
                           Cas{"missing resource", [](TypeCours& c) { c.NumeroRessourceEchec = 3; }},
                           Cas{"missing creator", [](TypeCours& c) { c.Createur = 3; }}}) {
        SCOPED_TRACE(cas.nom);
        // Each case starts from a valid record, so the refusal can only come from the one field it
        // breaks.
        TypeCours c = Nouveau();
        cas.casser(c);
        EXPECT_THROW(cours->AjouterArticle(c), EExceptionReferencementInvalide);
        // The table was empty at the start, so a count of 0 means that the refused course left
        // nothing behind.
        EXPECT_EQ(cours->NombreArticles(), 0);
    }
    // The creator is looked for in the table its genre names.
    const uint32_t prof = Ressource(TypeGenreRessource::Professeur, QStringLiteral("Durand"));
    TypeCours c = Nouveau();
    // With this genre the creator's number is looked up among the resources. The deletion refused
    // below shows that the link also protects the resource it names.
    c.GenreCreateur = TypeGenreModifiant::dmRessource;
    c.Createur = prof;
    EXPECT_NO_THROW(cours->AjouterArticle(c));
    EXPECT_THROW(ressources->SupprimerArticle(prof), EExceptionReferencementArticleSurSuppression);
}

TEST_F(TablesCours, ACourseNamedAsACopyStaysUnlessItIsItsOwnCopy) {
    const uint32_t original = Cours();
    const uint32_t copie = Cours();
    TypeCours c;
    cours->LireArticle(copie, c);
    // The copy holds the link, so it is the original that can no longer go.
    c.NumeroCoursCopie = original;
    cours->ModifierArticle(copie, c);
    EXPECT_THROW(cours->SupprimerArticle(original), EExceptionReferencementArticleSurSuppression);
    std::vector<uint32_t> liste;
    cours->ListerCopiesDuCours(original, liste);
    EXPECT_EQ(liste, std::vector<uint32_t>{copie});

    // Turning the link on the course itself does two things: the original is released, and the
    // self-reference doesn't stop the copy's own deletion.
    c.NumeroCoursCopie = copie;
    cours->ModifierArticle(copie, c);
    EXPECT_NO_THROW(cours->SupprimerArticle(copie));
    EXPECT_NO_THROW(cours->SupprimerArticle(original));
}

TEST_F(TablesCours, TheDomainIsTheCoursesWeeksOnceItIsPlaced) {
    for (int e = 0; e < 6; ++e) {
        const auto etat = TypeEtatCours(e);
        SCOPED_TRACE(e);
        TypeCours c = Nouveau();
        c.Etat = etat;
        // The two domains differ on purpose, weeks 1 to 10 against 1 to 30, so the result tells
        // which field was read. States 1 to 3 give the first, the others the second.
        c.DomaineCours = Semaines(1, 10);
        c.DomainePotentiel = Semaines(1, 30);
        const uint32_t n = cours->AjouterArticle(c);
        EXPECT_EQ(cours->GetDomaine(n), EtatCoursPlace(etat) ? Semaines(1, 10) : Semaines(1, 30));
        EXPECT_EQ(cours->EstCoursPlace(n), EtatCoursPlace(etat));
        EXPECT_EQ(cours->EstCoursVerrouille(n), EtatCoursVerrouille(etat));
    }
    // Number 0 and a course that doesn't exist give an empty domain or false, so callers can ask
    // without checking first.
    EXPECT_TRUE(cours->GetDomaine(0).EstVide());
    EXPECT_TRUE(cours->GetDomaine(99).EstVide());
    EXPECT_FALSE(cours->EstCoursPlace(0));
    EXPECT_FALSE(cours->EstCoursPere(99));
    EXPECT_FALSE(cours->EstCoursSuperposable(99));
}

TEST_F(TablesCours, SearchesAnswerInCourseOrderWithinEqualKeys) {
    const uint32_t p1 = Cours(APoser, TypeParenteCours::CoursPere);
    const uint32_t f1 = Cours(Pose, TypeParenteCours::CoursFils);
    const uint32_t p2 = Cours(Impose, TypeParenteCours::CoursPere);
    const uint32_t s1 = Cours();
    // Filled with a stray value: the search has to replace the content of the list, not append to
    // it.
    std::vector<uint32_t> liste{77};
    cours->ListerCoursPeres(liste);
    EXPECT_EQ(liste, (std::vector<uint32_t>{p1, p2}));
    EXPECT_EQ(cours->NombreCoursDeParente(TypeParenteCours::CoursFils), 1);
    EXPECT_EQ(cours->NombreCoursDeParente(TypeParenteCours::CoursSimple), 1);
    EXPECT_TRUE(cours->EstCoursPere(p2));
    EXPECT_TRUE(cours->EstCoursFils(f1));

    // Creators by genre and number: a user and a resource of the same number differ.
    TypeCopieGroupeUtilisateur g{0, 1, QStringLiteral("Scolarité")};
    const uint32_t groupe = b.Table<TXiCopieGroupeUtilisateur>()->AjouterArticle(g);
    TypeCopieUtilisateur u{0, 1, QStringLiteral("Martin"), QStringLiteral("Léa"), groupe};
    const uint32_t utilisateur = b.Table<TXiCopieUtilisateur>()->AjouterArticle(u);
    const uint32_t prof = Ressource(TypeGenreRessource::Professeur, QStringLiteral("Durand"));
    // The test rests on this equality. With different numbers, the creators would be told apart
    // even by a key that left out the genre.
    ASSERT_EQ(utilisateur, prof);
    // Written in the order s1, p1, while the answers below expect p1, s1: equal keys are ordered
    // by course number, not by the latest change.
    for (uint32_t n : {s1, p1}) {
        TypeCours c;
        cours->LireArticle(n, c);
        c.GenreCreateur = TypeGenreModifiant::dmUtilisateur;
        c.Createur = utilisateur;
        c.Proprietaire = utilisateur;
        // One course is protected and the other free, and both are still listed; the protection
        // plays no part in these searches.
        c.Protection = n == s1 ? TypeProtectionAcces::AccesProtege : TypeProtectionAcces::AccesLibre;
        cours->ModifierArticle(n, c);
    }
    TypeCours c;
    cours->LireArticle(f1, c);
    // The child course gets the same creator number under the other genre and must stay out of the
    // user's list.
    c.GenreCreateur = TypeGenreModifiant::dmRessource;
    c.Createur = prof;
    cours->ModifierArticle(f1, c);
    cours->ListerCoursCrees(utilisateur, TypeGenreModifiant::dmUtilisateur, liste);
    EXPECT_EQ(liste, (std::vector<uint32_t>{p1, s1}));
    cours->ListerCoursCrees(prof, TypeGenreModifiant::dmRessource, liste);
    EXPECT_EQ(liste, (std::vector<uint32_t>{f1}));
    cours->ListerCoursDuProprietaire(utilisateur, liste);
    EXPECT_EQ(liste, (std::vector<uint32_t>{p1, s1}));
    cours->ListerCoursDeMatiere(matiere, liste);
    // All four courses share the subject, so the whole order comes from the course number.
    EXPECT_EQ(liste, (std::vector<uint32_t>{p1, f1, p2, s1}));
    cours->ListerCoursDeTypologie(typologieDefaut, liste);
    EXPECT_EQ(liste.size(), 4u);
    // No weighting has this number: the search empties the list and raises nothing.
    cours->ListerCoursDePonderation(ponderationDefaut + 1, liste);
    EXPECT_TRUE(liste.empty());
}

TEST_F(TablesCours, TheMemoOfACourseIsReadAsStoredShapedOrCountedInLines) {
    TypeMemoCours m;
    // Ends with a line break, which closes the third line and doesn't open a fourth.
    m.Texte = QStringLiteral("Salle équipée\r\nvidéoprojecteur\nclé au secrétariat\r\n");
    const uint32_t memo = memos->AjouterArticle(m);
    TypeCours c = Nouveau();
    c.NumeroMemo = memo;
    const uint32_t avec = cours->AjouterArticle(c);
    const uint32_t sans = Cours();
    // The raw reading keeps the line ends as stored, the last one included; only the shaped
    // reading takes them out.
    EXPECT_EQ(cours->LireTexteMemoCours(avec), m.Texte);
    EXPECT_EQ(cours->LireMemoCours(avec, MemoPremiereLigne, QString(), 0), "Salle équipée");
    EXPECT_EQ(cours->LireMemoCours(avec, MemoLigneChoisie, QString(), 1), "vidéoprojecteur");
    EXPECT_EQ(cours->NombreLignesMemoCours(avec), 3);
    // Three ways of having no memo: a course without one, number 0 and an unknown course. All give
    // the same empty answers.
    for (uint32_t n : {sans, 0u, 99u}) {
        EXPECT_EQ(cours->LireTexteMemoCours(n), "");
        EXPECT_EQ(cours->LireMemoCours(n, MemoSurUneLigne, QStringLiteral(" "), 0), "");
        EXPECT_EQ(cours->NombreLignesMemoCours(n), 0);
    }
    std::vector<uint32_t> liste;
    cours->ListerCoursDuMemo(memo, liste);
    EXPECT_EQ(liste, std::vector<uint32_t>{avec});
    EXPECT_THROW(memos->SupprimerArticle(memo), EExceptionReferencementArticleSurSuppression);

    struct Cas {
        const char* texte;
        int32_t lignes;
    };
    // A break ends a line, so "a" with or without one counts 1 and a lone break counts 1 as well.
    // The blank line between a and b counts, giving 3. In the last case the single carriage return
    // is a break too, which again makes 3.
    for (const Cas& cas :
         {Cas{"a", 1}, Cas{"a\n", 1}, Cas{"a\r\n\r\nb", 3}, Cas{"\n", 1}, Cas{"a\rb\nc", 3}}) {
        SCOPED_TRACE(cas.texte);
        m.Texte = QString::fromLatin1(cas.texte);
        // The memo changes while the course stays as it is, so the count has to be taken from the
        // present text.
        memos->ModifierArticle(memo, m);
        EXPECT_EQ(cours->NombreLignesMemoCours(avec), cas.lignes);
    }
}

TEST_F(TablesCours, ANestedOperationLeavesTheOuterOneInPlace) {
    EXPECT_FALSE(cours->AvecOperation());
    // The answer tells whether this call opened the operation. It must be kept and handed to
    // TerminerOperation, which is how a nested caller avoids closing what it didn't open.
    const bool externe = cours->DebuterOperation(TypeOperationUtilisateur::TO_CoursPlacement,
                                                 TypeGenreModifiant::dmRessource, 7);
    EXPECT_TRUE(externe);
    // The inner call is turned down as a whole: its kind, author genre and author number are
    // dropped, and the outer three stay.
    const bool interne =
        cours->DebuterOperation(TypeOperationUtilisateur::TO_CoursMemo, TypeGenreModifiant::dmUtilisateur, 3);
    EXPECT_FALSE(interne);
    EXPECT_EQ(cours->OperationEnCours(), TypeOperationUtilisateur::TO_CoursPlacement);
    EXPECT_EQ(cours->GenreAuteurOperation(), TypeGenreModifiant::dmRessource);
    EXPECT_EQ(cours->NumeroAuteurOperation(), 7u);
    // Called with false, this changes nothing; the outer operation goes on under its own author.
    cours->TerminerOperation(interne);
    EXPECT_EQ(cours->OperationEnCours(), TypeOperationUtilisateur::TO_CoursPlacement);
    EXPECT_EQ(cours->NumeroAuteurOperation(), 7u);
    cours->TerminerOperation(externe);
    EXPECT_FALSE(cours->AvecOperation());
    // After the close, AvecOperation and the number show that nothing is in progress. The genre
    // alone isn't a sign of it, since it keeps its last value.
    EXPECT_EQ(cours->NumeroAuteurOperation(), 0u);
    EXPECT_EQ(cours->GenreAuteurOperation(), TypeGenreModifiant::dmRessource);  // left as it was
    // Once the outer operation is closed a new one can start, and the caller is again the one who
    // opened it.
    EXPECT_TRUE(cours->DebuterOperation(TypeOperationUtilisateur::TO_CoursMemo,
                                        TypeGenreModifiant::dmUtilisateur, 3));
}

TEST_F(TablesCours, OnlyAnOperationInProgressStampsACourseAndARefusalIsSwallowed) {
    const uint32_t n = Cours();
    // Stands in for the storage and notes the numbers of the courses written, which makes a stamp
    // visible.
    test::TEcrivainTemoin ecrivain;
    cours->SetPersistance(Ref<IPersistanceXi>(&ecrivain));
    // No operation has been opened yet, so the course isn't written.
    cours->MarquerCoursModifie(n);
    EXPECT_TRUE(ecrivain.modifies.empty());

    ASSERT_TRUE(cours->DebuterOperation(TypeOperationUtilisateur::To_CoursAjoutRessource,
                                        TypeGenreModifiant::dmUtilisateur, 1));
    cours->MarquerCoursModifie(n);
    // An unknown course and number 0 are passed over silently: the list below still holds a single
    // entry.
    cours->MarquerCoursModifie(n + 1);  // no such course
    cours->MarquerCoursModifie(0);
    EXPECT_EQ(ecrivain.modifies, std::vector<uint32_t>{n});
    // From here on the writer refuses. The marking has to absorb the failure, so that a stamp that
    // can't be written doesn't stop the operation around it.
    ecrivain.refuser = true;
    EXPECT_NO_THROW(cours->MarquerCoursModifie(n));
    cours->TerminerOperation(true);
    // The writer is local to this test and dies before the fixture's base, so the table has to let
    // go of it here.
    cours->SetPersistance(nullptr);
}

TEST_F(TablesCours, ACourseWithTwoRelationsToOneResourceHasNoUniqueRelation) {
    const uint32_t prof = Ressource(TypeGenreRessource::Professeur, QStringLiteral("Durand"));
    const uint32_t salle = Ressource(TypeGenreRessource::Salle, QStringLiteral("B12"));
    const uint32_t c = Cours();
    const uint32_t r1 = Relation(prof, c, Semaines(1, 5));
    const uint32_t rs = Relation(salle, c, Semaines(1, 20));
    EXPECT_EQ(relations->ChercherRelationUnique(prof, c), r1);
    EXPECT_EQ(relations->ChercherRelationUnique(salle, c), rs);
    const uint32_t r2 = Relation(prof, c, Semaines(10, 12));
    // Two relations give 0, exactly as none does on the next line. A caller who gets 0 can't
    // conclude that the resource is absent from the course.
    EXPECT_EQ(relations->ChercherRelationUnique(prof, c), 0u);
    EXPECT_EQ(relations->ChercherRelationUnique(prof, c + 1), 0u);
    // The result is the union of both relations, weeks 1 to 5 and 10 to 12, eight in all; the gap
    // between them stays open.
    TypeDomaine attendu = Semaines(1, 5) + Semaines(10, 12);
    EXPECT_EQ(relations->DomaineRelationsRessourceCours(prof, c), attendu);
    EXPECT_TRUE(relations->DomaineRelationsRessourceCours(prof, c + 1).EstVide());
    std::vector<TypeCardinalDomaine> domaines;
    // Here each relation keeps its own weeks, paired with its number, where the previous call
    // merged them.
    relations->ListerDomainesRelationsRessourceCours(prof, c, domaines);
    ASSERT_EQ(domaines.size(), 2u);
    EXPECT_EQ(domaines[0].Numero, r1);
    EXPECT_EQ(domaines[0].Domaine, Semaines(1, 5));
    EXPECT_EQ(domaines[1].Numero, r2);

    std::vector<uint32_t> liste;
    relations->ListerRelationsDuCours(c, liste);
    // The room's relation was added before the teacher's second one and still comes last: genre
    // ranks ahead of relation number.
    EXPECT_EQ(liste, (std::vector<uint32_t>{r1, r2, rs}));  // teachers come before rooms
    relations->ListerRelationsDeRessource(prof, liste);
    EXPECT_EQ(liste, (std::vector<uint32_t>{r1, r2}));
    relations->ListerRelationsDuCoursParGenre(c, TypeGenreRessource::Salle, liste);
    EXPECT_EQ(liste, std::vector<uint32_t>{rs});

    // A relation left naming a resource that went is a fault, not an answer.
    TypeRelationCours r;
    relations->LireArticle(rs, r);
    r.NumeroRessource = 99;
    // The unchecked write is needed to build this state, as an ordinary change is meant to refuse
    // a resource that doesn't exist.
    ASSERT_TRUE(relations->ModifierArticleSansControle(rs, r));
    EXPECT_THROW(relations->ChercherRelationUnique(99, c), EExceptionArticleInexistant);
    // Course 0 passes through the helper and is refused by the table.
    EXPECT_THROW(Relation(prof, 0, Semaines(1, 1)), EExceptionReferencementInvalide);
}

TEST_F(TablesCours, RelationsOfACourseAreFilteredByGenreAndByMeetingTheWeeks) {
    const uint32_t prof = Ressource(TypeGenreRessource::Professeur, QStringLiteral("Durand"));
    const uint32_t classe = Ressource(TypeGenreRessource::Classe, QStringLiteral("L1"));
    const uint32_t td = Ressource(TypeGenreRessource::TD, QStringLiteral("L1 TD1"));
    const uint32_t salle = Ressource(TypeGenreRessource::Salle, QStringLiteral("B12"));
    const uint32_t avant = Cours();
    const uint32_t c = Cours();
    const uint32_t apres = Cours();
    // Gives a lower and a higher course the same resources over the whole year. A walk that
    // started too early or ran too far in the key would pick up their relations.
    for (uint32_t autre : {avant, apres}) {
        Relation(prof, autre, Semaines(1, 52));
        Relation(salle, autre, Semaines(1, 52));
    }
    const uint32_t rp = Relation(prof, c, Semaines(1, 10));
    const uint32_t rc = Relation(classe, c, Semaines(11, 20));
    const uint32_t rt = Relation(td, c, Semaines(1, 20));
    const uint32_t rs = Relation(salle, c, Semaines(5, 15));
    // A relation without weeks is stored like any other, but meets no domain and so is absent even
    // from the widest case below.
    const uint32_t rv = Relation(salle, c, TypeDomaine());

    using G = TypeGenreRessource;
    // Built from raw bits because both lie outside weeks 1 to 52. The domain isn't empty, yet it
    // meets none of the relations.
    TypeDomaine horsSemaines = TypeDomaine::DepuisImage(int64_t(1) | (int64_t(1) << 60));  // bits 0 and 60
    struct Cas {
        const char* nom;
        TypeListeGenreRessource genres;
        TypeDomaine domaine;
        std::vector<uint32_t> attendu;
    };
    // A relation is kept when its genre is asked for and its weeks share at least one with the
    // domain. Week 12 drops the teacher (1 to 10) and keeps the room (5 to 15); week 3 drops the
    // class (11 to 20) and keeps the part (1 to 20). An empty genre set or an empty domain gives
    // nothing.
    for (const Cas& cas :
         {Cas{"all genres, all weeks",
              {G::Professeur, G::Groupe, G::Classe, G::TD, G::Option, G::Salle},
              Semaines(1, 52),
              {rp, rc, rt, rs}},
          Cas{"rooms", {G::Salle}, Semaines(1, 52), {rs}},
          Cas{"teachers and rooms, week 12", {G::Professeur, G::Salle}, Semaines(12, 12), {rs}},
          Cas{"classes and parts, week 3", {G::Classe, G::TD}, Semaines(3, 3), {rt}},
          Cas{"no genre", {}, Semaines(1, 52), {}}, Cas{"no week", {G::Professeur}, TypeDomaine(), {}},
          Cas{"no real week", {G::Professeur, G::Salle}, horsSemaines, {}},
          Cas{"groups only", {G::Groupe, G::Option}, Semaines(1, 52), {}}}) {
        SCOPED_TRACE(cas.nom);
        // The stray number has to be gone afterwards, also in the cases that expect an empty list.
        std::vector<uint32_t> liste{12345};
        relations->ListerRelationsDuCoursParGenresEtDomaine(c, cas.genres, cas.domaine, liste);
        EXPECT_EQ(liste, cas.attendu);
    }

    std::vector<uint32_t> liste;
    relations->ListerRelationsDeRessourceDansDomaine(salle, Semaines(16, 16), liste);
    EXPECT_EQ(liste.size(), 2u);  // the other two courses' rooms
    relations->ListerRelationsNonVidesDeRessource(salle, liste);
    // The relation without weeks is left out, leaving one for each of the three courses. The
    // unfiltered list below counts it and reaches four.
    EXPECT_EQ(std::count(liste.begin(), liste.end(), rv), 0);
    EXPECT_EQ(liste.size(), 3u);
    relations->ListerRelationsDeRessource(salle, liste);
    EXPECT_EQ(liste.size(), 4u);
}

TEST_F(TablesCours, TheCoursesOfAResourceLeaveParentsOutAndComeOncePerRelation) {
    const uint32_t prof = Ressource(TypeGenreRessource::Professeur, QStringLiteral("Durand"));
    const uint32_t pere = Cours(APoser, TypeParenteCours::CoursPere);
    const uint32_t fils = Cours(APoser, TypeParenteCours::CoursFils);
    const uint32_t simple = Cours();
    // The simple course gets the first and the last relation, so its two entries can only stand
    // together if the list is ordered by course.
    Relation(prof, simple, Semaines(1, 4));
    Relation(prof, pere, Semaines(1, 4));
    Relation(prof, fils, Semaines(1, 4));
    Relation(prof, simple, Semaines(8, 9));
    std::vector<uint32_t> liste;
    relations->ListerCoursNonPeresDeRessource(prof, liste);
    // Four relations give three entries: the parent is dropped and the simple course comes twice.
    // A caller who wants distinct courses has to remove the repeats.
    EXPECT_EQ(liste, (std::vector<uint32_t>{fils, simple, simple}));
    EXPECT_THROW(cours->SupprimerArticle(simple), EExceptionReferencementArticleSurSuppression);
}

TEST_F(TablesCours, AChildCourseHasOneParentAtMost) {
    const uint32_t pere = Cours(APoser, TypeParenteCours::CoursPere);
    const uint32_t autrePere = Cours(APoser, TypeParenteCours::CoursPere);
    // Created ahead of f1 and so numbered lower, but linked after it. The list of children can
    // then tell the order of courses from the order of links.
    const uint32_t f2 = Cours(APoser, TypeParenteCours::CoursFils);
    const uint32_t f1 = Cours(APoser, TypeParenteCours::CoursFils);
    TypeRelationParenteCours l{0, pere, f1};
    parentes->AjouterArticle(l);
    l = {0, pere, f2};
    parentes->AjouterArticle(l);
    l = {0, autrePere, f1};
    // The child already has a parent, so a second link is refused even though the other parent is
    // a different course.
    EXPECT_THROW(parentes->AjouterArticle(l), EExceptionCreationImpossible);
    l = {0, pere, 0};
    EXPECT_THROW(parentes->AjouterArticle(l), EExceptionReferencementInvalide);
    std::vector<uint32_t> liste;
    parentes->ListerCoursFils(pere, liste);
    EXPECT_EQ(liste, (std::vector<uint32_t>{f2, f1}));  // ascending course number
    // Also shows that the refused link left no trace.
    parentes->ListerCoursFils(autrePere, liste);
    EXPECT_TRUE(liste.empty());
    EXPECT_EQ(parentes->GetCoursPere(f1), pere);
    // A course that is nobody's child gives 0, with no exception.
    EXPECT_EQ(parentes->GetCoursPere(pere), 0u);
    EXPECT_THROW(cours->SupprimerArticle(f1), EExceptionReferencementArticleSurSuppression);
}

TEST_F(TablesCours, WishesAndAvailabilitiesAreListedByGenreThenNumber) {
    const uint32_t c = Cours();
    // Only the genre and the places vary; all the entries cover the same weeks of the same course,
    // so the order below rests on genre and number.
    auto ajouter = [&](TypeGenreDisponibilite genre, int32_t debut, int32_t fin) {
        TypeDisponibiliteCours d;
        disponibilites->InitialiserArticle(&d);
        d.Genre = genre;
        d.NumeroCours = c;
        d.PlaceDebut = debut;
        d.PlaceFin = fin;
        d.DomaineDisponibilite = Semaines(1, 52);
        return disponibilites->AjouterArticle(d);
    };
    const uint32_t d1 = ajouter(TypeGenreDisponibilite::GRDisponibilite, 0, 3);
    const uint32_t v1 = ajouter(TypeGenreDisponibilite::GRVoeu, 4, 5);
    const uint32_t d2 = ajouter(TypeGenreDisponibilite::GRDisponibilite, 8, 9);
    std::vector<uint32_t> liste;
    disponibilites->ListerDisponibilitesDuCours(c, liste);
    // The wish was added second and comes first: its genre ranks ahead of availability. Within a
    // genre the entries keep their order of creation.
    EXPECT_EQ(liste, (std::vector<uint32_t>{v1, d1, d2}));
    disponibilites->ListerDisponibilitesDuCoursParGenre(c, TypeGenreDisponibilite::GRDisponibilite, liste);
    EXPECT_EQ(liste, (std::vector<uint32_t>{d1, d2}));
    QString t = QStringLiteral("avant");
    GenreDisponibiliteEnChaine(TypeGenreDisponibilite::GRVoeu, t);
    EXPECT_EQ(t, "GRVoeu");
    // An unknown genre leaves the text as the previous call set it.
    GenreDisponibiliteEnChaine(TypeGenreDisponibilite(2), t);
    EXPECT_EQ(t, "GRVoeu");
    EXPECT_THROW(cours->SupprimerArticle(c), EExceptionReferencementArticleSurSuppression);
}

TEST_F(TablesCours, ProtectionsAreKeyedByTheAdministeredValue) {
    auto* groupes = b.Table<TXiCopieGroupeUtilisateur>();
    auto* utilisateurs = b.Table<TXiCopieUtilisateur>();
    TypeCopieGroupeUtilisateur g{0, 1, QStringLiteral("Scolarité")};
    const uint32_t groupe = groupes->AjouterArticle(g);
    TypeCopieUtilisateur u{0, 1, QStringLiteral("Martin"), QStringLiteral("Léa"), groupe};
    const uint32_t lea = utilisateurs->AjouterArticle(u);
    u = {0, 2, QStringLiteral("Petit"), QStringLiteral("Marc"), groupe};
    const uint32_t marc = utilisateurs->AjouterArticle(u);
    // Without equal numbers, mixing up the two genres would go unnoticed in the searches below.
    ASSERT_EQ(lea, groupe);  // a group and a user of the same number are two values
    const uint32_t c1 = Cours();
    const uint32_t c2 = Cours();
    // Stores one protection, that is a course paired with a genre and a number. The references are
    // left for the table to check, which lets the refusals below go through the same path.
    auto proteger = [&](uint32_t c, TypeGenreAdministre genre, uint32_t n) {
        TypeProtectionCours p;
        protections->InitialiserArticle(&p);
        p.NumeroCours = c;
        p.Administre = {genre, n};
        return protections->AjouterArticle(p);
    };
    // Marc is protected before Léa although his number is higher, so the lists can show which of
    // the two orders they follow.
    const uint32_t pMarc = proteger(c1, TypeGenreAdministre::User, marc);
    const uint32_t pLea = proteger(c1, TypeGenreAdministre::User, lea);
    const uint32_t pGroupe = proteger(c1, TypeGenreAdministre::Grp, groupe);
    const uint32_t pLea2 = proteger(c2, TypeGenreAdministre::User, lea);
    // The same user on the same course is a duplicate. The group with the same number was accepted
    // just above, since the genre is part of the value.
    EXPECT_THROW(proteger(c1, TypeGenreAdministre::User, lea), EExceptionCreationImpossible);
    EXPECT_THROW(proteger(c1, TypeGenreAdministre::User, 77), EExceptionReferencementInvalide);
    EXPECT_THROW(proteger(c1, TypeGenreAdministre::Grp, 0), EExceptionReferencementInvalide);
    // Four accepted and three refused: none of the refusals added a row.
    EXPECT_EQ(protections->NombreArticles(), 4);

    std::vector<uint32_t> liste;
    protections->ListerProtectionsDuCours(c1, liste);
    // Within a genre the order is that of the protections, not of the users: Marc's entry precedes
    // Léa's because it was added first.
    EXPECT_EQ(liste, (std::vector<uint32_t>{pGroupe, pMarc, pLea}));  // groups first
    protections->ListerProtectionsDuCoursParGenre(c1, TypeGenreAdministre::User, liste);
    EXPECT_EQ(liste, (std::vector<uint32_t>{pMarc, pLea}));
    protections->ListerUtilisateursDuCours(c1, liste);
    // This list gives the users' own numbers instead of the protections', in the same order.
    EXPECT_EQ(liste, (std::vector<uint32_t>{marc, lea}));
    protections->ListerGroupesDuCours(c1, liste);
    EXPECT_EQ(liste, std::vector<uint32_t>{groupe});
    protections->ListerProtectionsDeAdministre({TypeGenreAdministre::User, lea}, liste);
    // The search by administered value goes across courses and leaves the group of the same number
    // out.
    EXPECT_EQ(liste, (std::vector<uint32_t>{pLea, pLea2}));
    protections->ListerProtectionsDeAdministre({TypeGenreAdministre::Grp, groupe}, liste);
    EXPECT_EQ(liste, std::vector<uint32_t>{pGroupe});
    // A protection holds both its ends: neither the user nor the course can be deleted while it
    // exists.
    EXPECT_THROW(utilisateurs->SupprimerArticle(lea), EExceptionReferencementArticleSurSuppression);
    EXPECT_THROW(cours->SupprimerArticle(c2), EExceptionReferencementArticleSurSuppression);
}

// Counts what is hooked on each table once the fixture has built the base. Adding or dropping a
// key on one of these tables changes its number here, so the two have to be updated together.
TEST_F(TablesCours, ReferencesFindTheirArticlesThroughTheTablesOwnKeys) {
    // Beside the ident's key, the sixteen keys of courses and the two of relations: a
    // reference that made a key of its own would slow down every write.
    EXPECT_EQ(cours->NombreHooks(), 17);
    // Two keys of its own and the ident's make three.
    EXPECT_EQ(relations->NombreHooks(), 3);
    EXPECT_EQ(parentes->NombreHooks(), 3);
    EXPECT_EQ(protections->NombreHooks(), 6);
}
