/*
 * Checks the cache that turns student memberships into headcounts per resource, held as dated
 * periods and answered for a day or a range of weeks. The tests write memberships straight into
 * the tables, have the cache compute, then compare its periods and answers. Writing a row does not
 * refresh the cache, so a test must initialise it, recompute it or send the table's notification
 * before reading. The cache is reached through static calls, so its state outlives a test unless
 * the fixture finalises it.
 */
#include <gtest/gtest.h>

#include "foundation/runtime/DateHeure.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Eleve.h"
#include "model/planning/RelationRessourceEleve.h"
#include "placement/ops/EffectifCalcule.h"
#include "support/FabriqueRessources.h"
#include "support/FixturePoser.h"

namespace orv {
namespace {

using G = TypeGenreRessource;

// The constructor does not start the cache: each test enters its first memberships and then calls
// Initialiser.
struct EffectifCalculeTest : test::FixturePoser {
    EffectifCalculeTest() {
        Eleves = B->ObjetRequis<TXiEleve>();
        Relations = B->ObjetRequis<TXiRelationRessourceEleve>();
        Config = B->ObjetRequis<TParametresConfiguration>();
        Config->SetGestionParEleves(true);
        Config->SetGestionEffectifSaisi(false);
        // The expected periods open on a literal 2 September 2024, so another first date in the
        // settings would break them.
        EXPECT_EQ(F.Temps().PremiereDate(), EncodeDate(2024, 9, 2));
    }
    // A derived destructor runs before the inherited one, so the static cache is finalised while
    // the inherited fixture still exists.
    ~EffectifCalculeTest() override { TCacheEffectifCalcule::Finaliser(); }

    // A new student in the resource from AEntree to ASortie (0: open).
    uint32_t Inscrire(uint32_t ARessource, TDateTime AEntree, TDateTime ASortie) {
        TypeRelationRessourceEleve r;
        Relations->InitialiserArticle(&r);
        r.GenreRessource = Ressources->GetGenre(ARessource);
        r.NumeroRessource = ARessource;
        // The counter is incremented before use, giving distinct names E1, E2 and so on within one
        // test.
        r.NumeroEleve = test::AjouterEleve(Eleves, QStringLiteral("E%1").arg(++NombreEleves));
        r.DateEntree = AEntree;
        r.DateSortie = ASortie;
        // The returned membership number is what the notifications need later; nothing is
        // announced here.
        return Relations->AjouterArticle(r);
    }
    void SaisirEffectif(uint32_t ARessource, int32_t AEffectif) {
        TypeRessource r;
        // The whole row is read first so that writing it back changes only the typed count.
        Ressources->LireArticle(ARessource, r);
        r.EffectifSaisi = AEffectif;
        Ressources->ModifierArticle(ARessource, r);
    }
    // Both bounds belong to the period: one ending on 9 September is followed by one starting on
    // the 10th.
    struct Periode {
        TDateTime Entree, Sortie;
        uint32_t Effectif;
        bool operator==(const Periode&) const = default;
    };
    // Reads the stored rows instead of calling Get, so boundaries show even where the count stays
    // the same.
    std::vector<Periode> Periodes(uint32_t ARessource) {
        std::vector<Periode> v;
        TXiEffectifCalcule& t = TCacheEffectifCalcule::Table();
        for (uint32_t n : t.PeriodesDeRessource(ARessource)) {
            const auto* p = t.GetPointeurArticleExistant(n);
            v.push_back({p->DateEntree, p->DateSortie, p->EffectifCalcule});
        }
        return v;
    }
    // Maps a month to its side of the school year: D(12, 20) is in 2024, D(1, 5) in 2025.
    static TDateTime D(int AMois, int AJour) { return EncodeDate(AMois >= 9 ? 2024 : 2025, AMois, AJour); }

    TXiEleve* Eleves;
    TXiRelationRessourceEleve* Relations;
    TParametresConfiguration* Config;
    int NombreEleves = 0;
};

TEST_F(EffectifCalculeTest, PeriodesDUneClasse) {
    const uint32_t classe = F.Classe();
    Inscrire(classe, D(9, 10), D(12, 20));
    TCacheEffectifCalcule::Initialiser(B);
    const TDateTime derniere = F.Temps().DerniereDate();
    // One stay cuts the year in three. The exit day still counts, so the count drops on 21
    // December, not on the 20th.
    EXPECT_EQ(
        Periodes(classe),
        (std::vector<Periode>{{D(9, 2), D(9, 9), 0}, {D(9, 10), D(12, 20), 1}, {D(12, 21), derniere, 0}}));
    EXPECT_EQ(TCacheEffectifCalcule::Get(classe, D(9, 9)), 0u);
    EXPECT_EQ(TCacheEffectifCalcule::Get(classe, D(9, 10)), 1u);
    EXPECT_EQ(TCacheEffectifCalcule::Get(classe, D(12, 20)), 1u);
    EXPECT_EQ(TCacheEffectifCalcule::Get(classe, D(12, 21)), 0u);
    // Over weeks: the largest count among the periods met.
    EXPECT_EQ(TCacheEffectifCalcule::Get(classe, S(1, 1)), 0u);  // 2 to 8 Sep
    // Week 2 runs from 9 to 15 September and meets a period of 0 and one of 1; the larger count is
    // the answer.
    EXPECT_EQ(TCacheEffectifCalcule::Get(classe, S(1, 2)), 1u);
    EXPECT_EQ(TCacheEffectifCalcule::Get(classe, S(30, 40)), 0u);
    EXPECT_EQ(TCacheEffectifCalcule::StrEffectifCalcule(classe, D(9, 10)), QStringLiteral("1"));
    // 3 September lies in a period whose count is 0, and a zero count is written as an empty
    // string, not "0".
    EXPECT_EQ(TCacheEffectifCalcule::StrEffectifCalcule(classe, D(9, 3)), QString());
}

TEST_F(EffectifCalculeTest, ChangementsDeMemeJourEtPeriodeDUnJour) {
    const uint32_t classe = F.Classe();
    Inscrire(classe, D(9, 10), 0);
    Inscrire(classe, D(9, 10), 0);
    Inscrire(classe, D(10, 1), D(10, 1));  // one day only
    Inscrire(classe, 0, D(9, 30));         // from the start
    Inscrire(classe, D(11, 5), D(11, 1));  // ends before it begins: never counted
    TCacheEffectifCalcule::Initialiser(B);
    const TDateTime derniere = F.Temps().DerniereDate();
    // An exit takes effect the day after. On 1 October one student has left and another enters, 3
    // - 1 + 1 = 3, yet a new period opens: neighbours with equal counts are not merged.
    EXPECT_EQ(Periodes(classe), (std::vector<Periode>{{D(9, 2), D(9, 9), 1},
                                                      {D(9, 10), D(9, 30), 3},
                                                      {D(10, 1), D(10, 1), 3},
                                                      {D(10, 2), derniere, 2}}));
    // A resource without students has no period and counts nobody.
    const uint32_t vide = F.Classe();
    EXPECT_TRUE(Periodes(vide).empty());
    EXPECT_EQ(TCacheEffectifCalcule::StrEffectifCalcule(vide, D(9, 10)), QString());
}

// The memberships of the three classes are entered interleaved, so the full pass has to keep the
// counts apart whatever the row order.
TEST_F(EffectifCalculeTest, MembresSansDateEtDatesMelesDansUnMemePassage) {
    const uint32_t a = F.Classe(), b = F.Classe(), c = F.Classe();
    Inscrire(b, 0, 0);
    Inscrire(a, D(10, 1), 0);
    Inscrire(b, 0, 0);
    Inscrire(a, 0, 0);
    Inscrire(c, D(11, 5), D(11, 1));  // its only membership is void
    Inscrire(b, 0, D(9, 30));
    TCacheEffectifCalcule::Initialiser(B);
    const TDateTime derniere = F.Temps().DerniereDate();
    EXPECT_EQ(Periodes(a), (std::vector<Periode>{{D(9, 2), D(9, 30), 1}, {D(10, 1), derniere, 2}}));
    EXPECT_EQ(Periodes(b), (std::vector<Periode>{{D(9, 2), D(9, 30), 3}, {D(10, 1), derniere, 2}}));
    // A class whose only membership is void still gets one period of 0 over the whole year, unlike
    // a class with no membership, which gets none.
    EXPECT_EQ(Periodes(c), (std::vector<Periode>{{D(9, 2), derniere, 0}}));
    // recomputing one resource from its own memberships gives what the full pass gives
    Inscrire(a, 0, D(9, 30));
    // The new row was not announced, so this call is what brings it in. Until 30 September the
    // count becomes 2; from October one student leaves as another enters, and it stays 2.
    TCacheEffectifCalcule::Table().RecalculerRessource(a);
    EXPECT_EQ(Periodes(a), (std::vector<Periode>{{D(9, 2), D(9, 30), 2}, {D(10, 1), derniere, 2}}));
}

TEST_F(EffectifCalculeTest, SelonLaGestionDesEffectifs) {
    const uint32_t classe = F.Classe();
    const uint32_t prof = F.Professeur();
    const uint32_t salle = F.Salle();
    SaisirEffectif(classe, 12);
    SaisirEffectif(prof, 3);
    SaisirEffectif(salle, 40);
    Inscrire(classe, 0, 0);
    TCacheEffectifCalcule::Initialiser(B);
    // With the typed-count setting off, the typed 12 wins over the single enrolled student.
    EXPECT_EQ(TCacheEffectifCalcule::EffectifRessourceSelonGestionEffectif(classe, D(9, 10)), 12u);
    EXPECT_EQ(TCacheEffectifCalcule::EffectifRessourceSelonGestionEffectif(prof, D(9, 10)), 3u);
    EXPECT_EQ(TCacheEffectifCalcule::EffectifRessourceSelonGestionEffectif(salle, S(1, 52)), 40u);
    // Switching the setting on makes the computed count win for the class. The teacher has no
    // students enrolled and keeps the typed 3.
    Config->SetGestionEffectifSaisi(true);
    EXPECT_EQ(TCacheEffectifCalcule::EffectifRessourceSelonGestionEffectif(classe, D(9, 10)), 1u);
    EXPECT_EQ(TCacheEffectifCalcule::EffectifRessourceSelonGestionEffectif(prof, D(9, 10)), 3u);
    EXPECT_EQ(TCacheEffectifCalcule::StrEffectifRessourceSelonGestionEffectif(0, D(9, 10)), QString());

    // Without individual students nothing is computed and the typed count holds.
    Config->SetGestionParEleves(false);
    TCacheEffectifCalcule::Table().Calculer(B);
    EXPECT_EQ(TCacheEffectifCalcule::Get(classe, D(9, 10)), 0u);
    EXPECT_EQ(TCacheEffectifCalcule::Get(classe, S(1, 52)), 0u);
    // The typed-count setting is still on here, but it has no effect once students are not managed
    // individually.
    EXPECT_EQ(TCacheEffectifCalcule::EffectifRessourceSelonGestionEffectif(classe, D(9, 10)), 12u);
}

TEST_F(EffectifCalculeTest, GroupeSommeSesComposantes) {
    const uint32_t groupe = F.Ressource(G::Groupe);
    const uint32_t saisie = F.Classe();
    const uint32_t calculee = F.Classe();
    Lier(groupe, saisie);
    Lier(groupe, calculee);
    SaisirEffectif(saisie, 25);
    // 23 enrolled against 25 typed: the two differ so that the group's total reveals which one was
    // summed.
    for (int i = 0; i < 23; ++i) Inscrire(saisie, 0, 0);
    for (int i = 0; i < 4; ++i) Inscrire(calculee, 0, 0);
    TCacheEffectifCalcule::Initialiser(B);
    // The second class has no typed count, so its 4 enrolled students are used even while typed
    // counts take precedence.
    EXPECT_EQ(TCacheEffectifCalcule::Get(groupe, D(11, 4)), 25u + 4u);
    EXPECT_EQ(TCacheEffectifCalcule::Get(groupe, S(3, 4)), 25u + 4u);
    Config->SetGestionEffectifSaisi(true);
    // No recomputation is requested after the setting changed; the next read must already follow
    // it.
    EXPECT_EQ(TCacheEffectifCalcule::Get(groupe, D(11, 4)), 23u + 4u);
    EXPECT_EQ(TCacheEffectifCalcule::EffectifRessourceSelonGestionEffectif(groupe, D(11, 4)), 27u);
}

TEST_F(EffectifCalculeTest, LeCacheSuitLesChangementsDeLaBase) {
    const uint32_t classe = F.Classe();
    const uint32_t autre = F.Classe();
    const uint32_t premiere = Inscrire(classe, 0, 0);
    TCacheEffectifCalcule::Initialiser(B);
    // The test sends the events itself, and the order around each table write matters: creation
    // and modification are announced after it, deletion both before and after.
    TPublisherBaseXi& p = B->Publisher();
    ASSERT_EQ(TCacheEffectifCalcule::Get(classe, D(10, 1)), 1u);

    // A new membership is counted once announced.
    const uint32_t r = Inscrire(classe, D(9, 20), 0);
    p.NotifierTable(Relations, cNotifApresCreation, nullptr, r);
    EXPECT_EQ(TCacheEffectifCalcule::Get(classe, D(10, 1)), 2u);
    EXPECT_EQ(TCacheEffectifCalcule::Get(classe, D(9, 19)), 1u);

    // Moved to another class: the new one is recomputed; the old one when next asked
    // about a date no period covers, or on its own event.
    TypeRelationRessourceEleve rel;
    Relations->LireArticle(r, rel);
    rel.NumeroRessource = autre;
    Relations->ModifierArticle(r, rel);
    p.NotifierTable(Relations, cNotifApresModification, nullptr, r);
    EXPECT_EQ(TCacheEffectifCalcule::Get(autre, D(10, 1)), 1u);

    // Deleted: the resource noted before the deletion is recomputed after it.
    p.NotifierTable(Relations, cNotifAvantSuppression, nullptr, r);
    // The row is gone when the second notice arrives, and that notice carries 0, so the resource
    // can only be known from the first one.
    Relations->SupprimerArticle(r);
    p.NotifierTable(Relations, cNotifApresSuppression, nullptr, 0);
    EXPECT_EQ(TCacheEffectifCalcule::Get(autre, D(10, 1)), 0u);
    EXPECT_TRUE(Periodes(autre).empty());

    // A deleted class loses its periods.
    Relations->SupprimerArticle(premiere);
    // The class's last membership was deleted without notice, so it is the deletion of the class
    // itself that must clear the periods.
    p.NotifierTable(Ressources, cNotifAvantSuppression, nullptr, classe);
    Ressources->SupprimerArticle(classe);
    p.NotifierTable(Ressources, cNotifApresSuppression, nullptr, 0);
    EXPECT_TRUE(Periodes(classe).empty());

    // Unbound on closing: nothing is answered any more, nothing is listened to.
    TCacheEffectifCalcule::Table().SurOuvertureFermeture(B, cNotifAvantFermeture);
    EXPECT_EQ(TCacheEffectifCalcule::BaseCourante(), nullptr);
    EXPECT_EQ(p.NombreAbonnements(Relations), 0);
    EXPECT_EQ(TCacheEffectifCalcule::Get(autre, D(10, 1)), 0u);
    TCacheEffectifCalcule::Table().SurOuvertureFermeture(B, cNotifApresOuverture);
    EXPECT_EQ(TCacheEffectifCalcule::BaseCourante(), B);
    EXPECT_GT(p.NombreAbonnements(Relations), 0);

    // A change of the setting recomputes everything.
    Inscrire(autre, 0, 0);
    // Reopening left the table empty, since no remaining resource had a membership, and the row
    // just added does not change that.
    EXPECT_EQ(TCacheEffectifCalcule::Table().NombreArticles(), 0);  // not announced
    // Two opposite calls guarantee a real change and leave the setting on, so the pass that
    // follows picks up the unannounced membership.
    Config->SetGestionParEleves(false);
    Config->SetGestionParEleves(true);
    EXPECT_EQ(Periodes(autre).size(), 1u);
}

}  // namespace
}  // namespace orv
