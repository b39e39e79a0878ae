/*
 * Exercises the whole-base verification of courses on a generated planning. A run records the
 * causes it finds in the articles and in the global state read by EtatVerificationCours, and the
 * mode decides whether it mends, goes on or stops. The usual path is to plant a defect, extract to
 * see it reported and left in place, repair, then extract again to see nothing. A few clean-ups,
 * such as the half-day place, happen outside repair too. The fixture resets the global state after
 * each test, because it outlives the base.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <utility>
#include <vector>

#include "basefiles/VerificationCours.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresDemiPension.h"
#include "model/planning/Famille.h"
#include "model/planning/Partition.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/RelationFamille.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/SatellitesCours.h"
#include "model/queries/RequetesRessources.h"
#include "model/users/CopieUtilisateur.h"
#include "placement/ops/PartieElevesEnCommun.h"
#include "support/ListeServicesFactices.h"
#include "support/PlanningServiceCours.h"

namespace orv {
namespace {

using test::SemainesRC;
using C = TypeCauseReparation;
using G = TypeGenreVerification;

// What the passes may correct in a course.
auto Champs(const TypeCours& c) {
    // CauseReparation is absent from the list, since extraction does write it; what is listed must
    // come out of an extraction unchanged. The domains enter by their image so that the tuples
    // compare by value.
    return std::tuple(c.ParenteCours, c.Etat, c.DomaineCours.Image(), c.DomainePotentiel.Image(),
                      c.CoursMobile, c.Compactabilite, c.Fractionnement, c.Place, c.Duree, c.NombreSemaines,
                      c.Protection, c.Proprietaire);
}

// Gives the text shown when a run expected to find nothing finds something: the cause names say at
// once which pass spoke.
QString NomsCauses(const TypeCausesReparation& ACauses) {
    return NomsEnsembleEnumeration(ACauses);
}

// The lunch-break service as the verification reaches it: each change of the half-day
// place is recorded and made in the block. TServiceDemiPensionNonOffert refuses every
// change, as a server answers a method it does not offer.
class TServiceDemiPensionNonOffert : public TObjetInterfacable, public virtual IServiceDemiPension {
    ORV_INTERFACES(TObjetInterfacable, IServiceDemiPension)
public:
    TServiceDemiPensionNonOffert() : TObjetInterfacable(true) {}
    void ModifierActivation(bool) override { NonOffert(); }
    void ModifierDebut(uint32_t) override { NonOffert(); }
    void ModifierFin(uint32_t) override { NonOffert(); }
    void ModifierDureeService(uint32_t) override { NonOffert(); }
    void ModifierGenresRessources(TypeGenresRessourcesEx) override { NonOffert(); }
    void ModifierRegroupementAutourDP(bool) override { NonOffert(); }
    void ModifierEspacementMinimumClasse(uint32_t) override { NonOffert(); }
    void ModifierEspacementMinimumProfesseur(uint32_t) override { NonOffert(); }
    void ModifierPlaceDemiJournee(int32_t) override { NonOffert(); }
    void ModifierPauseActive(int32_t, bool) override { NonOffert(); }
    void ModifierPausePlace(int32_t, int32_t) override { NonOffert(); }

private:
    [[noreturn]] static void NonOffert() {
        NouvelleErreur(u"non offert"_qs)->Lever();
        std::abort();  // not reached: GCC does not see a virtual call's [[noreturn]]
    }
};
class TServiceDemiPensionEssai : public TServiceDemiPensionNonOffert {
public:
    // Must be set before the service is used: the override writes through it without a check.
    TParametresDemiPension* Parametres = nullptr;
    // The places asked for, in call order. The test empties it before each case.
    std::vector<int32_t> Places;
    // The one method of the refusing service that is made to work; a call to another of them
    // during a run would still raise the error.
    void ModifierPlaceDemiJournee(int32_t APlace) override {
        Places.push_back(APlace);
        Parametres->SetPlaceDemiJournee(APlace);
    }
};

class VerificationCoursTest : public testing::Test {
protected:
    // The generator gives the classes no partition of option parts, which the partition
    // service makes when a class is created: each gets one.
    VerificationCoursTest() {
        // Runs after P is built, so the classes exist. Without these partitions a run would report
        // PartitionOptionManquante for the generated classes, on top of what a test plants.
        for (const uint32_t classe : P.P.Classes) PartitionOptions(classe);
    }
    // The state is global. Without this reset, a repair switch or a run-in-progress flag set by
    // hand in one test would change the results of the next.
    ~VerificationCoursTest() override { EtatVerificationCours() = {}; }

    // Returns true when the run found a defect, mended or not. The optional set receives the
    // courses to list.
    bool Verifier(G AGenre, TypeEnsembleCardinal* ARepares = nullptr) {
        return VerifierCoursBaseEnMode(P.B, AGenre, ARepares);
    }
    // The union of the causes of the last run, over courses and other articles alike. It starts
    // empty at each whole run, so an exact comparison concerns one run.
    const TypeCausesReparation& Causes() const { return EtatVerificationCours().CausesTrouvees; }
    // Looks at the cause kept in the course itself, which tells which article was at fault where
    // the global set does not.
    bool ACause(uint32_t ACours, C ACauseCherchee) const {
        return P.Article(ACours).CauseReparation.Contient(ACauseCherchee);
    }
    // A simple course placed at the start of the first day over weeks 1 to 4, with its teacher.
    uint32_t CoursSimple(const std::function<void(TypeCours&)>& AModifier = {}) {
        // The modifier runs after the duration is set, so a test can overwrite it, with 0 for
        // example.
        const uint32_t n = P.CoursPlace(0, SemainesRC(1, 4), [&](TypeCours& c) {
            c.Duree = 2;
            if (AModifier) AModifier(c);
        });
        // These courses share place, weeks and teacher, so two of them in one base superpose.
        // Tests that make several must expect that cause or want it.
        P.Relier(n, Prof, SemainesRC(1, 4));
        return n;
    }
    // Left without a name: this is the partition that a search by class and empty name finds.
    uint32_t PartitionOptions(uint32_t AClasse) {
        auto* partitions = P.B.ObjetRequis<TXiPartition>();
        TypePartition p;
        partitions->InitialiserArticle(&p);
        p.NumeroClasse = AClasse;
        return partitions->AjouterArticle(p);
    }
    // Adds the row straight to the table, so overlapping or out-of-range places can be planted.
    // Both ends belong to the range: 2 to 6 covers five places.
    uint32_t Disponibilite(uint32_t ACours, int32_t ADebut, int32_t AFin) {
        TypeDisponibiliteCours d;
        Dispos->InitialiserArticle(&d);
        d.NumeroCours = ACours;
        d.Genre = TypeGenreDisponibilite::GRVoeu;
        d.PlaceDebut = ADebut;
        d.PlaceFin = AFin;
        d.DomaineDisponibilite = SemainesRC(1, 4);
        return Dispos->AjouterArticle(d);
    }
    std::vector<std::pair<int32_t, int32_t>> Disponibilites(uint32_t ACours) {
        std::vector<uint32_t> liste;
        Dispos->ListerDisponibilitesDuCours(ACours, liste);
        std::vector<std::pair<int32_t, int32_t>> plages;
        for (const uint32_t n : liste) {
            const auto* d = Dispos->GetPointeurArticleExistant(n);
            plages.emplace_back(d->PlaceDebut, d->PlaceFin);
        }
        // Sorted by start, so that the comparison does not depend on the order in which the repair
        // left or added rows.
        std::sort(plages.begin(), plages.end());
        return plages;
    }

    // AService answers the lunch-break interface of the base from now on.
    void ServirDemiPension(IServiceDemiPension* AService) {
        // The service is wrapped in a proxy because the base's list holds proxies, one per
        // interface identifier. Calling this again puts another service in its place.
        Ref<test::TProxyServiceFactice> proxy = Creer<test::TProxyServiceFactice>();
        proxy->SetService(Ref<IInterface>(AService));
        P.Liste()->SetProxy(IServiceDemiPension::IID, Ref<IProxyServiceInvocable>(proxy.get()));
    }

    // Declared first because the two members below are initialised from it, and members are built
    // in the order of their declaration.
    test::TPlanningServiceCours P;
    TXiDisponibiliteCours* Dispos = P.B.ObjetRequis<TXiDisponibiliteCours>();
    // The teacher shared by the courses of CoursSimple.
    uint32_t Prof = P.Ressource(TypeGenreRessource::Professeur, u"Verif"_qs);
};

TEST_F(VerificationCoursTest, ExtractionChangesNothingButCausesAndOneRepairLeavesASoundBase) {
    // The generator takes shortcuts a verification reports: placed parents, children whose
    // mobility is not their parent's, no relation of a resource with itself.
    std::vector<TypeCours> avant;
    // Copies taken before the run; the loop after it walks the numbers in the same order and pairs
    // them by position, which holds because extraction adds and deletes no course.
    for (const uint32_t n : P.Cours->ListeNumeros()) avant.push_back(P.Article(n));
    const int32_t relations = P.Relations->NombreArticles();
    TypeEnsembleCardinal repares;
    EXPECT_TRUE(Verifier(G::AvecExtraction, &repares));
    EXPECT_GT(repares.Count(), 0);
    size_t i = 0;
    for (const uint32_t n : P.Cours->ListeNumeros()) {
        EXPECT_EQ(Champs(P.Article(n)), Champs(avant[i])) << n;
        ++i;
    }
    EXPECT_EQ(P.Relations->NombreArticles(), relations);

    // A single repair must be enough: mending one defect may not leave another behind, or one of
    // the three runs below would return true.
    EXPECT_TRUE(Verifier(G::AvecReparation));
    for (const G genre : {G::AvecExtraction, G::AvecArret, G::AvecReparation}) {
        repares = {};
        EXPECT_FALSE(Verifier(genre, &repares)) << NomsCauses(Causes()).toStdString();
        EXPECT_EQ(repares.Count(), 0);
        // The run must leave no trace of itself. A flag left on would make the one-course check
        // answer without checking, and a pointer left set would outlive the caller's set.
        EXPECT_FALSE(EtatVerificationCours().VerificationEnCours);
        EXPECT_EQ(EtatVerificationCours().CoursRepares, nullptr);
    }
    // The causes of the last run with defects are cleared by the next whole run.
    for (const uint32_t n : P.Cours->ListeNumeros()) EXPECT_TRUE(P.Article(n).CauseReparation.EstVide()) << n;
}

TEST_F(VerificationCoursTest, TheModesSetRepairAndGoingOn) {
    // Of the two switches, repair belongs to one mode and going on to two: stopping at the first
    // defect is the one that neither repairs nor goes on.
    const struct {
        G Genre;
        bool Reparation, Poursuivre;
    } cas[] = {
        {G::AvecReparation, true, true}, {G::AvecExtraction, false, true}, {G::AvecArret, false, false}};
    for (const auto& k : cas) {
        // A local state, so the global one is not touched.
        TEtatVerificationCours e;
        e.AppliquerGenre(k.Genre);
        EXPECT_EQ(e.ReparationActive, k.Reparation);
        EXPECT_EQ(e.PoursuivreSurErreur, k.Poursuivre);
        EXPECT_TRUE(e.VerificationComplete);
    }
    // The ordinals are those of the five stored bytes.
    EXPECT_EQ(int(C::DomaineHorsPlein), 8);
    EXPECT_EQ(int(C::RelationRessourceInvalide), 22);
    EXPECT_EQ(int(C::IndisponibiliteInvalide), 34);
    EXPECT_EQ(int(C::ProtectionCoursSansCours), 36);
}

TEST_F(VerificationCoursTest, ACauseListsTheCourseOrItsParentUnlessSilent) {
    const uint32_t pere = P.NouveauCours();
    const uint32_t fils = CoursSimple();
    P.Lier(pere, fils);
    const uint32_t fixe = CoursSimple();
    const uint32_t mobile = CoursSimple([](TypeCours& c) { c.CoursMobile = true; });

    // No run is started here, so the switches a run would set are set by hand.
    TEtatVerificationCours& etat = EtatVerificationCours();
    TypeEnsembleCardinal repares;
    etat.PoursuivreSurErreur = true;
    etat.CoursRepares = &repares;
    TPassesVerificationCours v(P.B);
    // The child is replaced in the list by its parent, since that is the course a user would look
    // for.
    v.SignalerCauseCours(C::PlaceInvalide, fils);
    // A potential domain at fault is silent for a course that is not mobile: the cause is written
    // but the course is not listed. The mobile course on the next line is listed for the same
    // cause.
    v.SignalerCauseCours(C::DomainePotentielInvalide, fixe);
    v.SignalerCauseCours(C::DomainePotentielInvalide, mobile);
    EXPECT_EQ(repares.GetItems(), (TCardinalDynArray{pere, mobile}));
    // Every course holds its cause, listed or not.
    EXPECT_TRUE(ACause(fils, C::PlaceInvalide));
    EXPECT_TRUE(ACause(fixe, C::DomainePotentielInvalide));

    // Stopping at the first defect lists nothing.
    etat.PoursuivreSurErreur = false;
    // The list stays at two although the cause is still noted in the global state: stopping
    // affects the listing, not the record of what was found.
    v.SignalerCauseCours(C::DureeInvalide, fixe);
    EXPECT_EQ(repares.Count(), 2);
    EXPECT_TRUE(etat.CausesTrouvees.Contient(C::DureeInvalide));
}

TEST_F(VerificationCoursTest, ACorrectorWritesOnlyAValueThatDiffers) {
    const uint32_t n = CoursSimple();
    TPassesVerificationCours v(P.B);
    // The generation of the table moves with its writes, so finding it unchanged shows that not
    // even an identical value was written back.
    const uint64_t generation = P.Cours->Generation();
    // The course already lasts 2 and is already free of protection: neither call has anything to
    // correct, so neither leaves a cause.
    v.CorrigerDuree(n, 2);
    v.CorrigerProtection(n, TypeProtectionAcces::AccesLibre, 0);
    EXPECT_EQ(P.Cours->Generation(), generation);
    EXPECT_TRUE(Causes().EstVide());

    // Without repair the cause is written, the field is not.
    v.CorrigerDuree(n, 4);
    EXPECT_EQ(P.Article(n).Duree, 2);
    EXPECT_TRUE(ACause(n, C::DureeInvalide));
    // With repair both are.
    EtatVerificationCours().ReparationActive = true;
    // The same path with the switch on: now the value and its cause are both written.
    v.CorrigerEtat(n, EnEchec);
    EXPECT_EQ(P.Article(n).Etat, EnEchec);
    EXPECT_TRUE(ACause(n, C::EtatInvalide));
}

TEST_F(VerificationCoursTest, StoppingAtTheFirstDefectEndsAfterTheCourseAvailabilities) {
    const uint32_t n = CoursSimple();
    // The ranges 2 to 6 and 4 to 9 share places 4 to 6: this is the defect that the run meets
    // first.
    Disponibilite(n, 2, 6);
    Disponibilite(n, 4, 9);
    // A second defect, for a later pass. It must go unnoticed, which shows where the run stopped.
    const uint32_t sansDuree = CoursSimple([](TypeCours& c) { c.Duree = 0; });
    TypeEnsembleCardinal repares;
    EXPECT_TRUE(Verifier(G::AvecArret, &repares));
    // An exact set, not a mere presence: neither the zero duration nor the shared teacher of the
    // two courses may have been looked at.
    EXPECT_EQ(Causes(), TypeCausesReparation{C::IndisponibiliteInvalide});
    EXPECT_EQ(P.Article(sansDuree).Duree, 0);
    EXPECT_TRUE(P.Article(sansDuree).CauseReparation.EstVide());
    EXPECT_EQ(Disponibilites(n), (std::vector<std::pair<int32_t, int32_t>>{{2, 6}, {4, 9}}));
    EXPECT_EQ(repares.Count(), 0);
}

TEST_F(VerificationCoursTest, ExtractionRecordsEveryDefectAndCorrectsNothing) {
    const uint32_t sansDuree = CoursSimple([](TypeCours& c) { c.Duree = 0; });
    const uint32_t sansNom = P.Ressource(TypeGenreRessource::Salle, u"Salle sans nom"_qs);
    TypeRessource r = *P.Ressources->GetPointeurArticleExistant(sansNom);
    // The code stays while the name goes; a repair would have a name to take from it, so an empty
    // name after the run shows that extraction did not write.
    r.Code = u"ABC"_qs;
    r.Nom.clear();
    P.Ressources->ModifierArticle(sansNom, &r);

    TypeEnsembleCardinal repares;
    EXPECT_TRUE(Verifier(G::AvecExtraction, &repares));
    EXPECT_EQ(P.Article(sansDuree).Duree, 0);
    EXPECT_TRUE(ACause(sansDuree, C::DureeInvalide));
    EXPECT_TRUE(repares.Contains(sansDuree));
    const TypeRessource& apres = *P.Ressources->GetPointeurArticleExistant(sansNom);
    EXPECT_TRUE(apres.Nom.isEmpty());
    // Resources carry their causes as courses do, whereas the list of repaired courses is for
    // courses.
    EXPECT_TRUE(apres.CauseReparation.Contient(C::NomRessourceVide));
}

TEST_F(VerificationCoursTest, OverlappingAvailabilitiesAreCutInTheirOrder) {
    using Plages = std::vector<std::pair<int32_t, int32_t>>;
    // The range added first wins. After 2-6, the later 4-9 keeps 7-9; inside 2-9, the later 4-6
    // has nothing left and goes; around 4-6, the later 2-9 is split into 2-3 and 7-9.
    const struct {
        Plages Avant, Apres;
    } cas[] = {
        {{{2, 6}, {4, 9}}, {{2, 6}, {7, 9}}},
        {{{2, 9}, {4, 6}}, {{2, 9}}},
        {{{4, 6}, {2, 9}}, {{2, 3}, {4, 6}, {7, 9}}},
    };
    for (const auto& k : cas) {
        const uint32_t n = CoursSimple();
        for (const auto& [debut, fin] : k.Avant) Disponibilite(n, debut, fin);
        EXPECT_TRUE(Verifier(G::AvecReparation));
        // Presence is enough here: the courses of successive cases share a teacher, so other
        // causes may come up beside this one.
        EXPECT_TRUE(Causes().Contient(C::IndisponibiliteInvalide));
        EXPECT_EQ(Disponibilites(n), k.Apres);
        // Mended, the base is sound.
        EXPECT_FALSE(Verifier(G::AvecExtraction)) << NomsCauses(Causes()).toStdString();
    }
}

// An availability that ends past the week's last place is cut to it, one that ends on it is
// left alone, and one that starts past it too shrinks to that last place.
TEST_F(VerificationCoursTest, AnAvailabilityEndingPastTheWeeksLastPlaceIsCutToIt) {
    // Places count from 0, so the last one is this number minus one. A week of 100 places ends at
    // 99: 97-100 becomes 97-99, and 100-102 becomes 99-99.
    const int32_t places = P.Temps->NombrePlacesSemaine();
    const struct {
        int32_t Debut, Fin;
        std::pair<int32_t, int32_t> Apres;
    } cas[] = {
        {places - 3, places, {places - 3, places - 1}},
        {places - 3, places - 1, {places - 3, places - 1}},
        {places, places + 2, {places - 1, places - 1}},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(testing::Message() << k.Debut << "-" << k.Fin << " of " << places);
        const uint32_t n = CoursSimple();
        Disponibilite(n, k.Debut, k.Fin);
        // The result is not checked, because the second case plants no defect: the table
        // afterwards is what matters.
        Verifier(G::AvecReparation);
        EXPECT_EQ(Disponibilites(n), (std::vector{k.Apres}));
    }
}

TEST_F(VerificationCoursTest, ADurationOutsideTheDayIsMended) {
    const int32_t parJour = P.Temps->PlacesParJour();
    const struct {
        // Too short becomes one hour and too long becomes one day. With 20 places and 10 hours a
        // day, 0 becomes 20 / 10 = 2 and 23 becomes 20.
        int32_t Avant, Apres;
    } cas[] = {{0, parJour / P.Temps->HeuresParJour()}, {parJour + 3, parJour}};
    for (const auto& k : cas) {
        // A teacher of its own: two courses of one teacher at one place would superpose.
        const uint32_t n = P.CoursPlace(0, SemainesRC(1, 4), [&](TypeCours& c) { c.Duree = k.Avant; });
        P.Relier(n, P.Ressource(TypeGenreRessource::Professeur, u"Durée %1"_qs.arg(k.Avant)),
                 SemainesRC(1, 4));
        TypeEnsembleCardinal repares;
        EXPECT_TRUE(Verifier(G::AvecReparation, &repares));
        EXPECT_EQ(P.Article(n).Duree, k.Apres);
        EXPECT_TRUE(ACause(n, C::DureeInvalide));
        // The listed course is the one whose duration was changed, so a user can find what the
        // repair altered.
        EXPECT_TRUE(repares.Contains(n));
        // Placed at the start of a day, the mended course still fits.
        EXPECT_EQ(P.Article(n).Etat, Pose);
    }
}

TEST_F(VerificationCoursTest, ParentAndChildLinksAreMended) {
    // A parent with a single child is compacted.
    const uint32_t pere = P.NouveauCours([](TypeCours& c) { c.Place = 0; });
    const uint32_t seul = CoursSimple();
    P.Lier(pere, seul);
    // A child without a parent becomes a simple course.
    const uint32_t orphelin = CoursSimple([](TypeCours& c) { c.ParenteCours = TypeParenteCours::CoursFils; });
    // A row that names two simple courses goes.
    const uint32_t a = CoursSimple();
    const uint32_t b = CoursSimple();
    // The row is written directly to the table, so the two courses keep their simple kind and
    // contradict it.
    TypeRelationParenteCours l;
    P.Parentes->InitialiserArticle(&l);
    l.NumeroCoursPere = a;
    l.NumeroCoursFils = b;
    const uint32_t ligne = P.Parentes->AjouterArticle(l);

    // Extraction comes first because the three defects can then be told apart by their causes,
    // before the repair changes the courses that carry them.
    EXPECT_TRUE(Verifier(G::AvecExtraction));
    EXPECT_TRUE(ACause(pere, C::CompactageInvalide));
    EXPECT_TRUE(ACause(orphelin, C::ParenteInvalide));
    EXPECT_TRUE(ACause(a, C::RelationParenteInvalide));

    EXPECT_TRUE(Verifier(G::AvecReparation));
    EXPECT_EQ(P.Article(orphelin).ParenteCours, TypeParenteCours::CoursSimple);
    EXPECT_FALSE(P.Parentes->ArticleExiste(ligne));
    // Which of the two survives the compaction is left open: one that remains may no longer be a
    // parent, and the check after the loop wants at least one of them.
    for (const uint32_t n : {pere, seul})
        if (P.Cours->ArticleExiste(n)) {
            EXPECT_NE(P.Article(n).ParenteCours, TypeParenteCours::CoursPere) << n;
        }
    EXPECT_TRUE(P.Cours->ArticleExiste(pere) || P.Cours->ArticleExiste(seul));
    EXPECT_FALSE(Verifier(G::AvecExtraction)) << NomsCauses(Causes()).toStdString();
}

TEST_F(VerificationCoursTest, AResourceHeldTooOftenIsADuplicate) {
    const uint32_t salleDouble = P.Ressource(TypeGenreRessource::Salle, u"Salle double"_qs);
    TypeRessource r = *P.Ressources->GetPointeurArticleExistant(salleDouble);
    // Two rooms in one record, which raises the number of relations allowed in a course.
    r.NombreSalles = 2;
    P.Ressources->ModifierArticle(salleDouble, &r);
    // The edges of the limit: the teacher passes with two relations and fails with three, the
    // double room passes with three and fails with four.
    const struct {
        uint32_t Ressource;
        int Relations;
        bool Doublon;
    } cas[] = {{Prof, 2, false}, {Prof, 3, true}, {salleDouble, 3, false}, {salleDouble, 4, true}};
    for (const auto& k : cas) {
        // A fresh course for each case: the cause is read on that course, so relations of earlier
        // cases do not add up.
        const uint32_t n = P.CoursPlace(0, SemainesRC(1, 4), [](TypeCours& c) { c.Duree = 2; });
        for (int i = 0; i < k.Relations; ++i) P.Relier(n, k.Ressource, SemainesRC(1, 4));
        Verifier(G::AvecExtraction);
        EXPECT_EQ(ACause(n, C::DoublonRelationCours), k.Doublon) << k.Relations;
        // Too many relations is a cause of its own and must not be mistaken for a broken relation.
        EXPECT_FALSE(ACause(n, C::RelationCoursInvalide)) << k.Relations;
    }
}

TEST_F(VerificationCoursTest, NamelessResourcesAreNamedOrDeleted) {
    // Both resources get the same code and lose their name; their kind alone decides what becomes
    // of them.
    const auto sansNom = [&](TypeGenreRessource AGenre, const QString& ANom) {
        const uint32_t n = P.Ressource(AGenre, ANom);
        TypeRessource r = *P.Ressources->GetPointeurArticleExistant(n);
        r.Code = u"ABC"_qs;
        r.Nom.clear();
        P.Ressources->ModifierArticle(n, &r);
        return n;
    };
    const uint32_t salle = sansNom(TypeGenreRessource::Salle, u"S"_qs);
    const uint32_t groupeVide = sansNom(TypeGenreRessource::Groupe, u"G"_qs);
    EXPECT_TRUE(Verifier(G::AvecReparation));
    EXPECT_TRUE(Causes().Contient(C::NomRessourceVide));
    // The room is worth keeping and takes its code as its name; the group, which has no content,
    // is deleted.
    EXPECT_EQ(P.Ressources->GetPointeurArticleExistant(salle)->Nom, u"ABC"_qs);
    EXPECT_FALSE(P.Ressources->ArticleExiste(groupeVide));
}

TEST_F(VerificationCoursTest, AFamilyRelationOfAKindItsFamilyLacksGoesWithoutCause) {
    auto* familles = P.B.ObjetRequis<TXiFamille>();
    auto* relations = P.B.ObjetRequis<TXiRelationFamille>();
    TypeFamille f;
    familles->InitialiserArticle(&f);
    f.Nom = u"Matières seules"_qs;
    // The family accepts subjects and nothing else, so the teacher relation added below is of a
    // kind it lacks.
    f.Genres = {TypeGenreFamilles::GF_Matieres};
    const uint32_t famille = familles->AjouterArticle(f);
    auto* sousFamilles = P.B.ObjetRequis<TXiSousFamille>();
    TypeSousFamille sf;
    sousFamilles->InitialiserArticle(&sf);
    sf.NumeroFamille = famille;
    sf.Nom = u"Première"_qs;
    const uint32_t sousFamille = sousFamilles->AjouterArticle(sf);
    // Clears the generator's own shortcuts first. The planted row is then the one thing out of
    // order, and a run that returns false shows that it gives no cause.
    EXPECT_TRUE(Verifier(G::AvecReparation));
    TypeRelationFamille r;
    relations->InitialiserArticle(&r);
    r.NumeroFamille = famille;
    r.GenreFamille = TypeGenreFamilles::GF_Professeurs;
    r.NumeroElement = Prof;
    r.NumeroSousFamille = sousFamille;
    const uint32_t n = relations->AjouterArticle(r);
    EXPECT_FALSE(Verifier(G::AvecExtraction)) << NomsCauses(Causes()).toStdString();
    // Gone after a mere extraction: this clean-up does not wait for repair mode.
    EXPECT_FALSE(relations->ArticleExiste(n));
}

TEST_F(VerificationCoursTest, ALinkBetweenPartsOfTwoClassesGoes) {
    auto* liens = P.B.ObjetRequis<TXiLiensPartie>();
    ASSERT_GE(P.P.TD.size(), 4u);
    const auto lier = [&](uint32_t a, uint32_t b) {
        TypeLiensPartie l;
        liens->InitialiserArticle(&l);
        l.NumeroRessource1 = a;
        l.NumeroRessource2 = b;
        return liens->AjouterArticle(l);
    };
    // A base already mended lets the next extraction be compared with an exact set of causes.
    EXPECT_TRUE(Verifier(G::AvecReparation));
    // Uses the link that the planning may already have between the two parts, so that a second one
    // for the same pair is not added.
    const uint32_t memeClasse = liens->ChercherLienOrdonne(P.P.TD[0], P.P.TD[1]) != 0
                                    ? liens->ChercherLienOrdonne(P.P.TD[0], P.P.TD[1])
                                    : lier(P.P.TD[0], P.P.TD[1]);
    // The first and the last TD stand for two different classes, which the four parts asserted
    // above are meant to provide.
    const uint32_t autreClasse = lier(P.P.TD[0], P.P.TD.back());
    EXPECT_TRUE(Verifier(G::AvecExtraction));
    EXPECT_EQ(Causes(), TypeCausesReparation{C::LiensPartieInvalide});
    EXPECT_TRUE(Verifier(G::AvecReparation));
    // The counterpart of the deletion: a link within one class must survive the same repair.
    EXPECT_TRUE(liens->ArticleExiste(memeClasse));
    EXPECT_FALSE(liens->ArticleExiste(autreClasse));
}

TEST_F(VerificationCoursTest, AClassWithoutItsOptionPartitionGetsItThroughThePartitionService) {
    // Created after the fixture has run through the classes, so this one has no partition.
    const uint32_t classe = P.Ressource(TypeGenreRessource::Classe, u"Classe sans partition"_qs);
    // A separate defect, whose repair shows that the run carries on after asking the partition
    // service.
    const uint32_t sansDuree = CoursSimple([](TypeCours& c) { c.Duree = 0; });
    EXPECT_TRUE(Verifier(G::AvecReparation));
    EXPECT_TRUE(Causes().Contient(C::PartitionOptionManquante));
    EXPECT_TRUE(P.Ressources->GetPointeurArticleExistant(classe)->CauseReparation.Contient(
        C::PartitionOptionManquante));
    EXPECT_NE(P.Article(sansDuree).Duree, 0);
    // Searching with an empty name finds the partition that the classes need; 0 would mean none.
    EXPECT_NE(P.B.ObjetRequis<TXiPartition>()->ChercherPartition(classe, {}), 0u);
    EXPECT_FALSE(Verifier(G::AvecExtraction)) << NomsCauses(Causes()).toStdString();
}

TEST_F(VerificationCoursTest, ARoomThatNoOneOwnsLosesItsProtections) {
    auto* protections = P.B.ObjetRequis<TXiProtectionRessource>();
    auto* copiesGroupes = P.B.ObjetRequis<TXiCopieGroupeUtilisateur>();
    const uint32_t salle = P.Ressource(TypeGenreRessource::Salle, u"Salle protégée"_qs);
    TypeRessource r = *P.Ressources->GetPointeurArticleExistant(salle);
    // Owner 0 means that no one owns the room, which leaves its protections without ground.
    r.Proprietaire = 0;
    P.Ressources->ModifierArticle(salle, &r);
    ASSERT_FALSE(P.P.Utilisateurs.empty());
    ASSERT_FALSE(copiesGroupes->ListeNumeros().empty());
    // One row for a user group and one for a single user: the two kinds are held by different
    // tables and both must go.
    const auto proteger = [&](TypeGenreAdministre AGenre, uint32_t ACopie) {
        TypeProtectionRessource p;
        protections->InitialiserArticle(&p);
        p.GenreRessource = TypeGenreRessource::Salle;
        p.NumeroRessource = salle;
        p.Administre = TypeAdministre{AGenre, ACopie};
        return protections->AjouterArticle(p);
    };
    const uint32_t parGroupe = proteger(TypeGenreAdministre::Grp, copiesGroupes->ListeNumeros().front());
    const uint32_t parUtilisateur = proteger(TypeGenreAdministre::User, P.P.Utilisateurs.front());
    // Without repair the rows stay.
    EXPECT_TRUE(Verifier(G::AvecExtraction));
    EXPECT_TRUE(
        P.Ressources->GetPointeurArticleExistant(salle)->CauseReparation.Contient(C::ProtectionInvalide));
    EXPECT_TRUE(protections->ArticleExiste(parGroupe) && protections->ArticleExiste(parUtilisateur));
    EXPECT_TRUE(Verifier(G::AvecReparation));
    EXPECT_FALSE(protections->ArticleExiste(parGroupe));
    EXPECT_FALSE(protections->ArticleExiste(parUtilisateur));
    EXPECT_FALSE(Verifier(G::AvecExtraction)) << NomsCauses(Causes()).toStdString();
}

// A class and its part, or two linked parts, on the same weeks of one course: the part's
// relation loses the weeks it shares.
TEST_F(VerificationCoursTest, APartOnTheWeeksOfItsClassOrOfALinkedPartLosesThem) {
    ASSERT_GE(P.P.TD.size(), 2u);
    auto* liens = P.B.ObjetRequis<TXiLiensPartie>();
    ASSERT_NE(liens->ChercherLienOrdonne(P.P.TD[0], P.P.TD[1]), 0u);
    // The two cases rest on different grounds, belonging to a class and a link between parts, but
    // must give the same result.
    const struct {
        const char* Nom;
        uint32_t Premiere, Seconde;
    } cas[] = {{"class and its part", P.P.Classes[0], P.P.TD[0]}, {"linked parts", P.P.TD[0], P.P.TD[1]}};
    for (const auto& k : cas) {
        SCOPED_TRACE(k.Nom);
        // The place is one past the last of the week, off the grid, with a state still to be
        // placed. The clash is therefore inside the course and not with others on the grid.
        const uint32_t n = P.CoursPlace(P.Temps->NombrePlacesSemaine(), SemainesRC(1, 8), [](TypeCours& c) {
            c.Duree = 2;
            c.Etat = APoser;
        });
        // Weeks 1 to 4 against 3 to 6 share weeks 3 and 4. The second relation gives them up and
        // keeps 5 and 6; the first is not cut.
        P.Relier(n, k.Premiere, SemainesRC(1, 4));
        const uint32_t seconde = P.Relier(n, k.Seconde, SemainesRC(3, 6));
        EXPECT_TRUE(Verifier(G::AvecExtraction));
        EXPECT_TRUE(ACause(n, C::Superposition));
        // Extraction has reported the clash but must not have cut the weeks.
        EXPECT_EQ(P.Relations->GetPointeurArticleExistant(seconde)->DomaineRelation, SemainesRC(3, 6));
        EXPECT_TRUE(Verifier(G::AvecReparation));
        EXPECT_EQ(P.Relations->GetPointeurArticleExistant(seconde)->DomaineRelation, SemainesRC(5, 6));
        EXPECT_FALSE(Verifier(G::AvecExtraction)) << NomsCauses(Causes()).toStdString();
    }
}

TEST_F(VerificationCoursTest, OfTwoCoursesHoldingOneTeacherAtOnceTheFirstLeavesTheGrid) {
    // The teacher's own course at the same place and weeks as a second one.
    const uint32_t premier = CoursSimple();
    const uint32_t second = CoursSimple();
    EXPECT_TRUE(Verifier(G::AvecExtraction));
    // Extraction blames both courses, since neither is wrong by itself; the repair moves one.
    EXPECT_TRUE(ACause(premier, C::Superposition));
    EXPECT_TRUE(ACause(second, C::Superposition));
    EXPECT_EQ(P.Article(premier).Etat, Pose);
    TypeEnsembleCardinal repares;
    EXPECT_TRUE(Verifier(G::AvecReparation, &repares));
    EXPECT_TRUE(repares.Contains(premier));
    // The number of places in the week, one past the last valid place, is how a course off the
    // grid is stored.
    EXPECT_EQ(P.Article(premier).Place, P.Temps->NombrePlacesSemaine());
    EXPECT_FALSE(EtatCoursPlace(P.Article(premier).Etat));
    // Removing the first course frees the teacher, so the second has no clash left and keeps its
    // place.
    EXPECT_EQ(P.Article(second).Etat, Pose);
    EXPECT_FALSE(Verifier(G::AvecExtraction)) << NomsCauses(Causes()).toStdString();
}

TEST_F(VerificationCoursTest, CoursesOutsideTheirWeeksAreRepairedAfterReading) {
    // The course runs over weeks 1 to 4, but its potential weeks stop at 2 and its count says 2:
    // both disagree with its own domain.
    const uint32_t n = P.CoursPlace(0, SemainesRC(1, 4), [](TypeCours& c) {
        c.Duree = 2;
        c.DomainePotentiel = SemainesRC(1, 2);
        c.NombreSemaines = 2;
    });
    // Relations are cut to the weeks of the course: 1 to 8 becomes 1 to 4, while 20 to 22 has no
    // week in common and its row goes.
    const uint32_t large = P.Relier(n, Prof, SemainesRC(1, 8));
    const uint32_t dehors = P.Relier(n, P.P.Salles.front(), SemainesRC(20, 22));
    const uint32_t sansDuree = CoursSimple([](TypeCours& c) { c.Duree = 0; });
    ReparerCoursHorsSemaines(P.B);
    EXPECT_EQ(P.Article(n).DomainePotentiel, SemainesRC(1, 4));
    EXPECT_EQ(P.Article(n).NombreSemaines, 4);
    EXPECT_EQ(P.Relations->GetPointeurArticleExistant(large)->DomaineRelation, SemainesRC(1, 4));
    EXPECT_FALSE(P.Relations->ArticleExiste(dehors));
    // Only the weeks are its business.
    EXPECT_EQ(P.Article(sansDuree).Duree, 0);
    // The weeks repair writes, yet leaves the global repair switch off, so a later check outside a
    // run does not start correcting.
    EXPECT_FALSE(EtatVerificationCours().ReparationActive);
}

// The half-day place follows the start of lunch while lunch is managed, in every mode
// and without cause; a service that refuses leaves it and the run goes on.
TEST_F(VerificationCoursTest, TheHalfDayPlaceFollowsTheStartOfLunch) {
    auto* demiPension = P.B.ObjetRequis<TParametresDemiPension>();
    Ref<TServiceDemiPensionEssai> service = Creer<TServiceDemiPensionEssai>();
    // Set before the service is put in place, since the first run may already write through it.
    service->Parametres = demiPension;
    ServirDemiPension(service.get());
    struct Cas {
        const char* Nom;
        bool Active;
        int32_t Debut, DemiJournee;
        G Genre;
        bool Appel;
    };
    // The start of lunch is 8 throughout. A half-day place of 10 or 3 is moved there when lunch is
    // managed, even in the stopping mode; a place already at 8, or lunch not managed, gives no
    // call.
    const Cas cas[] = {
        {"managed, elsewhere", true, 8, 10, G::AvecExtraction, true},
        {"managed, elsewhere, stopping at the first defect", true, 8, 3, G::AvecArret, true},
        {"managed, at the start", true, 8, 8, G::AvecReparation, false},
        {"not managed", false, 8, 10, G::AvecReparation, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // These setters act on the block directly and do not pass through the service, so the
        // preparation is not recorded as a call.
        demiPension->SetActivation(c.Active);
        demiPension->SetDebut(c.Debut);
        demiPension->SetPlaceDemiJournee(c.DemiJournee);
        service->Places.clear();
        // The result is not looked at: in the first cases the generated base still has defects of
        // its own.
        Verifier(c.Genre);
        EXPECT_EQ(service->Places, c.Appel ? std::vector<int32_t>{c.Debut} : std::vector<int32_t>{});
        EXPECT_EQ(demiPension->PlaceDemiJournee(), c.Appel ? c.Debut : c.DemiJournee);
    }
    // No cause: once the rest is mended, the run finds nothing though it moved the place.
    Verifier(G::AvecReparation);
    demiPension->SetActivation(true);
    demiPension->SetPlaceDemiJournee(10);
    EXPECT_FALSE(Verifier(G::AvecExtraction)) << NomsCauses(Causes()).toStdString();
    // 8 is the start of lunch left by the last case of the table.
    EXPECT_EQ(demiPension->PlaceDemiJournee(), 8);

    Ref<TServiceDemiPensionNonOffert> nonOffert = Creer<TServiceDemiPensionNonOffert>();
    ServirDemiPension(nonOffert.get());
    demiPension->SetPlaceDemiJournee(10);
    // A course defect beside the refused change: its repair shows that the refusal did not end the
    // run.
    const uint32_t sansDuree = CoursSimple([](TypeCours& c) { c.Duree = 0; });
    EXPECT_TRUE(Verifier(G::AvecReparation));
    EXPECT_EQ(demiPension->PlaceDemiJournee(), 10);
    EXPECT_NE(P.Article(sansDuree).Duree, 0);
}

// Two TD of one class sharing a student without a link: the client side of a verification
// reports it when students are managed and the class links its parts by students (or the
// base links across classes), not once the parts are linked. Repairing is a person's
// choice on the screen of shared students: with none registered, nothing changes.
TEST_F(VerificationCoursTest, PartsSharingAStudentWithoutALinkAreReportedByTheClientSide) {
    auto* membres = P.B.ObjetRequis<TXiRelationRessourceEleve>();
    auto* liens = P.B.ObjetRequis<TXiLiensPartie>();
    auto* configuration = P.B.ObjetRequis<TParametresConfiguration>();
    TypeEnsembleCardinal td;
    P.B.ObjetRequis<TRequetesClasses>()->TDDeClasse(P.P.GrandeClasse, td);
    ASSERT_GE(td.Count(), 2);
    ASSERT_GE(P.P.Eleves.size(), 1u);
    // Links are searched in both orders and deleted until none is found, so that no forgotten link
    // can excuse the shared student.
    for (const auto& [a, b] : {std::pair(td[0], td[1]), std::pair(td[1], td[0])})
        while (const uint32_t l = liens->ChercherLienOrdonne(a, b)) liens->SupprimerArticle(l);
    const auto inscrire = [&](uint32_t AEleve, uint32_t APartie) {
        TypeRelationRessourceEleve r;
        membres->InitialiserArticle(&r);
        r.NumeroEleve = AEleve;
        r.GenreRessource = TypeGenreRessource::TD;
        r.NumeroRessource = APartie;
        return membres->AjouterArticle(r);
    };
    auto* eleves = P.B.ObjetRequis<TXiEleve>();
    TypeEleve e;
    eleves->InitialiserArticle(&e);
    e.Nom = u"Partagé"_qs;
    // A new student, whose memberships are just the ones written by this test.
    const uint32_t eleve = eleves->AjouterArticle(e);
    inscrire(eleve, td[0]);
    inscrire(eleve, td[1]);
    const auto liensSelonEleves = [&](bool AValeur) {
        TypeRessource r = *P.Ressources->GetPointeurArticleExistant(P.P.GrandeClasse);
        r.LiensSelonEleves = AValeur;
        P.Ressources->ModifierArticle(P.P.GrandeClasse, &r);
    };
    // Replaces the server by a fixed answer, no defect by default. What is reported beyond that
    // answer comes from the client's check of shared students.
    const auto lancer = [&](G AGenre, bool ADefautServeur = false) {
        return LancerVerificationBase(
            AGenre, nullptr, nullptr, [&](G, TCardinalDynArray&) { return ADefautServeur; }, &P.B);
    };
    configuration->SetGestionParEleves(true);
    configuration->SetLienSelonAutresClasses(false);
    liensSelonEleves(false);
    // The two parts share a student, but neither the class nor the base links parts by students,
    // so the sharing is not a defect.
    EXPECT_FALSE(lancer(G::AvecExtraction));
    liensSelonEleves(true);
    // The check asked directly, for comparison with the two launches below, which go through the
    // server's answer first.
    EXPECT_TRUE(VerifierConformiteGroupesEleves(P.B, ClassesDeLaBase(P.B)));
    EXPECT_TRUE(lancer(G::AvecExtraction));
    EXPECT_TRUE(lancer(G::AvecArret));
    // The server's answer lost: the check still tells.
    EXPECT_TRUE(LancerVerificationBase(
        G::AvecExtraction, nullptr, nullptr,
        [](G, TCardinalDynArray&) -> bool { throw Exception(u"Serveur injoignable"_qs); }, &P.B));
    // Counted before the repairs, to show that neither a membership nor a link is changed without
    // a person's choice.
    const int32_t membresAvant = membres->NombreArticles(), liensAvant = liens->NombreArticles();
    // With no screen registered, a repair leaves the shared student unreported; on the next line
    // true comes from the server's answer alone.
    EXPECT_FALSE(lancer(G::AvecReparation));
    EXPECT_TRUE(lancer(G::AvecReparation, true));
    EXPECT_EQ(membres->NombreArticles(), membresAvant);
    EXPECT_EQ(liens->NombreArticles(), liensAvant);
    configuration->SetGestionParEleves(false);
    // Without management by students the check is silent, although the class still links its parts
    // by them.
    EXPECT_FALSE(lancer(G::AvecExtraction));
    configuration->SetGestionParEleves(true);

    // Across classes: the student also in a TD of another class.
    liensSelonEleves(false);
    const uint32_t ailleurs = P.P.TD.back();
    ASSERT_FALSE(td.Contains(ailleurs));
    inscrire(eleve, ailleurs);
    // The class no longer asks for links, and the base does not yet ask for them across classes:
    // neither ground for a report holds.
    EXPECT_FALSE(lancer(G::AvecExtraction));
    // The base-wide option is enough on its own, with the class setting off.
    configuration->SetLienSelonAutresClasses(true);
    EXPECT_TRUE(lancer(G::AvecExtraction));

    // Linked, the parts may share.
    configuration->SetLienSelonAutresClasses(false);
    liensSelonEleves(true);
    TypeLiensPartie l;
    liens->InitialiserArticle(&l);
    l.NumeroRessource1 = td[0];
    l.NumeroRessource2 = td[1];
    liens->AjouterArticle(l);
    // The student is still in the TD of the other class as well; that sharing stays silent because
    // the option across classes is off again.
    EXPECT_FALSE(lancer(G::AvecExtraction));
}

TEST_F(VerificationCoursTest, AOneCourseCheckAnswersAtOnceDuringAWholeBaseRun) {
    const uint32_t sain = CoursSimple();
    const uint32_t sansDuree = CoursSimple([](TypeCours& c) { c.Duree = 0; });
    // The answer is the reverse of a whole run: true means that the course is sound.
    EXPECT_TRUE(VerifierUnCours(P.B, sain));
    EXPECT_FALSE(VerifierUnCours(P.B, sansDuree));
    // Without repair: the duration stays.
    EXPECT_EQ(P.Article(sansDuree).Duree, 0);
    // A number that designates no course has nothing to reproach and counts as sound.
    EXPECT_TRUE(VerifierUnCours(P.B, 999999));
    // Set by hand to imitate a run in progress. The faulty course then gets true without being
    // examined, so a check made in the middle of a run does not disturb the state it shares. The
    // fixture clears the flag at the end.
    EtatVerificationCours().VerificationEnCours = true;
    EXPECT_TRUE(VerifierUnCours(P.B, sansDuree));
}

}  // namespace
}  // namespace orv
