// Curriculum assignments on a generated planning in service: the whole year and the
// periods of one curriculum exclude each other, an assignment without calendar stands
// alone, ticks are idempotent, and no assignment or tick outlives its resource.
#include <gtest/gtest.h>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/MatiereCursus.h"
#include "model/planning/RessourceCursus.h"
#include "model/users/DroitsUtilisateurs.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/ContexteAppelEssai.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

using test::MessageRefus;
using G = TypeGenreRessource;
// The option for all the array calls here except the one in the rights test, which needs the error
// returned in a result.
constexpr auto cAnnuler = TypeOptionOperationTableau::OOT_AnnulerSiErreur;

// Works with two curricula: A, which the generated class already follows all year with ticks, and
// B, which is new. The helpers reduce assignments to comparable pairs and count ticks left without
// an assignment, the two things each change must keep consistent.
class ServiceRessourceCursusTest : public testing::Test {
protected:
    // B is created through the service and starts with no assignment, so the pairs that contain it
    // come from the test itself.
    ServiceRessourceCursusTest() { Cursus->Creer(u"Master essai"_qs, u"ME"_qs, B); }
    // Period 0 stands for the whole year and calendar 0 for no calendar. A refusal leaves as an
    // exception, so the returned number is that of a real assignment.
    uint32_t Affecter(uint32_t ARessource, uint32_t ACursus, uint32_t ACalendrier, uint32_t APeriode) {
        TNumero<TXiRessourceCursus> n;
        Service->AffecterUnCursusALaRessource(ARessource, ACursus, ACalendrier, APeriode, n);
        return n;
    }
    uint32_t Calendrier(uint32_t ARessource) const {
        return S.Base().ObjetRequis<TXiRessource>()->GetPointeurArticleExistant(ARessource)->NumeroCalendrier;
    }
    // (curriculum, period) of each assignment of the resource, in period order.
    std::vector<std::pair<uint32_t, uint32_t>> Suivis(uint32_t ARessource) const {
        std::vector<std::pair<uint32_t, uint32_t>> r;
        for (const uint32_t n : Affectations->GetCursusDeRessource(ARessource)) {
            const TypeRessourceCursus& a = *Affectations->GetPointeurArticleExistant(n);
            r.emplace_back(a.NumeroCursus, a.PeriodeCalendrier);
        }
        return r;
    }
    // The personalisations that name an assignment that is gone.
    int32_t TicksOrphelins() const {
        // Each missing assignment adds one, as the bool converts to 1. The count covers the whole
        // table, so a tick left behind by any resource shows up.
        int32_t n = 0;
        for (const uint32_t p : Ticks->ListeNumeros())
            n += !Affectations->ArticleExiste(Ticks->GetPointeurArticleExistant(p)->NoRessourceCursus);
        return n;
    }

    // Declared first because the members below are initialised from it, in order.
    test::TPlanningServicesCours S;
    Ref<IServiceRessourceCursus> Service = ServiceDeLaBaseRequis<IServiceRessourceCursus>(*S.Liste());
    Ref<IServiceCursus> Cursus = ServiceDeLaBaseRequis<IServiceCursus>(*S.Liste());
    TXiRessourceCursus* Affectations = S.Base().ObjetRequis<TXiRessourceCursus>();
    TXiPersonnalisationCursus* Ticks = S.Base().ObjetRequis<TXiPersonnalisationCursus>();
    TXiApportCursus* Apports = S.Base().ObjetRequis<TXiApportCursus>();
    const uint32_t Classe = S.P.Classes.at(0);
    const uint32_t A = S.P.Cursus.at(0);  // the class follows it for the whole year
    TNumero<TXiCursus> B;
};

// Goes from the whole year to periods and back. Only the same curriculum is replaced; B keeps its
// period throughout.
TEST_F(ServiceRessourceCursusTest, TheWholeYearAndThePeriodsOfACurriculumReplaceEachOther) {
    const uint32_t cal = Calendrier(Classe);
    ASSERT_NE(cal, 0u);
    const uint32_t annuelle = Affectations->ChercherRessourceCursus(Classe, A, 0);
    ASSERT_NE(annuelle, 0u);
    // Without ticks on the yearly assignment, the later check for orphans would pass without
    // proving that they were removed with it.
    ASSERT_FALSE(Ticks->GetPersonnalisationsDeRessourceCursus(annuelle).empty());

    // The class follows A all year, so giving it A for period 2 removes the yearly assignment; the
    // pair {A, 0} is gone from the list below.
    Affecter(Classe, A, cal, 2);
    Affecter(Classe, B, cal, 1);
    EXPECT_EQ(Suivis(Classe), (std::vector<std::pair<uint32_t, uint32_t>>{{B, 1}, {A, 2}}));
    EXPECT_EQ(TicksOrphelins(), 0);

    // The same assignment twice keeps one and answers its number.
    const uint32_t n = Affecter(Classe, A, cal, 0);
    EXPECT_EQ(Affecter(Classe, A, cal, 0), n);
    EXPECT_EQ(Suivis(Classe), (std::vector<std::pair<uint32_t, uint32_t>>{{A, 0}, {B, 1}}));
}

// Each refused case must leave the number of assignments unchanged, which also keeps the cases
// independent of one another.
TEST_F(ServiceRessourceCursusTest, RefusalsLeaveTheAssignmentsAsTheyWere) {
    const uint32_t td = S.P.TD.at(0);
    const uint32_t cal = Calendrier(td);
    const uint32_t sansCalendrier = S.P.TD.at(1);
    ASSERT_EQ(Affectations->GetCursusDeRessource(sansCalendrier).size(), 0u);
    // One group gets an assignment without calendar and the other one with a period, so that the
    // exclusion can be tried from both sides.
    Affecter(sansCalendrier, A, 0, 0);
    Affecter(td, A, cal, 1);
    const QString contexte = u"Contexte d'appel incorrect"_qs;
    struct Cas {
        const char* Nom;
        uint32_t Ressource, Cursus, Calendrier, Periode;
        QString Message;
    } cas[] = {
        {"teacher", S.P.Professeurs.at(0), A, cal, 0, contexte},
        {"room", S.P.Salles.at(0), A, cal, 0, contexte},
        {"beside one without calendar", sansCalendrier, B, cal, 1, u"Cet article existe déjà"_qs},
        {"the same without calendar again", sansCalendrier, A, 0, 0, u"Cet article existe déjà"_qs},
        {"without calendar beside another", td, B, 0, 0, u"Cet article existe déjà"_qs},
        // A calendar is the resource's own: another one's periods are no periods of it.
        {"on another calendar", td, B, cal + 1, 1, contexte},
        {"on another calendar for the whole year", Classe, B, Calendrier(Classe) + 1, 0, contexte},
    };
    // The count is taken again for each case, so a failure is attributed to the case that caused
    // it.
    for (const Cas& c : cas) {
        const int32_t avant = Affectations->NombreArticles();
        EXPECT_EQ(MessageRefus([&] { Affecter(c.Ressource, c.Cursus, c.Calendrier, c.Periode); }), c.Message)
            << c.Nom;
        EXPECT_EQ(Affectations->NombreArticles(), avant) << c.Nom;
    }
    // From here to the end of the scope the calls are made as another user. B on period 2 has the
    // right calendar and a free period, so what is refused is the caller.
    const test::TAppelEssai consultant(&S.Base(), 99u);
    EXPECT_EQ(MessageRefus([&] { Affecter(td, B, cal, 2); }), u"Droits insuffisants"_qs);
}

TEST_F(ServiceRessourceCursusTest, PeriodsGivenInOneGoMoveACurriculumOffEveryPeriodFirst) {
    const uint32_t td = S.P.TD.at(0);
    const uint32_t cal = Calendrier(td);
    Affecter(td, B, cal, 1);
    Affecter(td, B, cal, 3);
    // The index in the array is the period: 0 for the whole year, which gets nothing, then A for
    // periods 1 and 2. B loses period 3 as well, although the array does not reach that far.
    Service->AffecterLesNumerosCursusParPeriode(td, cal, {0, A, A});
    EXPECT_EQ(Suivis(td), (std::vector<std::pair<uint32_t, uint32_t>>{{A, 1}, {A, 2}}));
    EXPECT_EQ(MessageRefus([&] { Service->AffecterLesNumerosCursusParPeriode(td, cal + 1, {B}); }),
              u"Contexte d'appel incorrect"_qs);
}

TEST_F(ServiceRessourceCursusTest, TicksAreIdempotentAndAMissingContributionIsSkippedWithoutError) {
    // The yearly assignment is the one from the generated planning; the ticks are set on it and
    // looked up by contribution.
    const uint32_t affectation = Affectations->ChercherRessourceCursus(Classe, A, 0);
    const uint32_t apport = Apports->ListeNumeros().front();
    const TypeApportCursus a = *Apports->GetPointeurArticleExistant(apport);
    // Each state is asked for twice, so the second call finds nothing to do and must neither fail
    // nor undo the first.
    for (const bool coche : {true, true, false, false}) {
        Service->PersonnaliserLeCursus(affectation, a.NumeroMatiereCursus, a.NumeroType, coche);
        EXPECT_EQ(Ticks->ChercherPersonnalisation(affectation, apport) != 0, coche);
    }
    // No quota in the default course type: cancelled, not failed, under every option.
    const Ref<IResultat> r =
        Service->PersonnaliserTableauCursus({affectation}, a.NumeroMatiereCursus, 0, true, cAnnuler);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->EstErreur());
    EXPECT_EQ(Supports<IResultatOperationTableau>(r)->ArticlesAnnules(), TCardinalDynArray{affectation});

    // Every subject of every assignment of the class, then none of them.
    Service->PersonnaliserCursusDeRessourcesEtTypeTableau({Classe}, a.NumeroType, true, cAnnuler);
    EXPECT_NE(Ticks->ChercherPersonnalisation(affectation, apport), 0u);
    Service->EnleverToutesLesPersonnalisationsDApportCursus(apport, cAnnuler);
    EXPECT_TRUE(Ticks->GetPersonnalisationsDeApport(apport).empty());
}

// A tick changes what the resource follows: it asks the right to modify curricula, whatever
// the caller may do to the resource itself.
TEST_F(ServiceRessourceCursusTest, ATickAsksTheRightToModifyCurricula) {
    const uint32_t affectation = Affectations->ChercherRessourceCursus(Classe, A, 0);
    const TypeApportCursus a = *Apports->GetPointeurArticleExistant(Apports->ListeNumeros().front());
    // The test always asks for the opposite state, so that the request is a real change and cannot
    // succeed by having nothing to do.
    const bool avant = Ticks->ChercherPersonnalisation(affectation, Apports->ListeNumeros().front()) != 0;
    TypeDroitGroupeUtilisateurs droits = EnsembleEnDroits(DroitsParDefautAutorisation(GA_Modif));
    ASSERT_TRUE(droits.ModifierDesDiplomes);
    // Removes one right from the defaults of the modification group. The assertion above makes
    // sure the right on diplomas remains, so the refusal can be put down to this one alone.
    droits.ModifierDesCursusModules = false;
    test::TBaseUtilisateursEssai utilisateurs;
    utilisateurs.ConnecterGroupe(&S.Base(), GA_Modif, DroitsEnOctets(DroitsEnEnsemble(droits)));
    EXPECT_EQ(MessageRefus([&] {
                  Service->PersonnaliserLeCursus(affectation, a.NumeroMatiereCursus, a.NumeroType, !avant);
              }),
              u"Droits insuffisants"_qs);
    // The same refusal takes two forms: an exception from the single call, an error in the result
    // from the array call that continues.
    const Ref<IResultat> r =
        Service->PersonnaliserTableauCursus({affectation}, a.NumeroMatiereCursus, a.NumeroType, !avant,
                                            TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->EstErreur());
    EXPECT_EQ(Ticks->ChercherPersonnalisation(affectation, Apports->ListeNumeros().front()) != 0, avant);
    // The same user still assigns the class a curriculum: that is the class's own right.
    EXPECT_NE(Affecter(Classe, B, Calendrier(Classe), 1), 0u);
}

// Builds a class from nothing, copies it, then removes the curricula of the copy by its calendar
// and those of the original by deletion. Ticks must follow at each step.
TEST_F(ServiceRessourceCursusTest, ACopyOfAClassFollowsItsCurriculaAndNothingOutlivesADeletedOne) {
    const Ref<IServiceRessource> ressources = ServiceDeLaBaseRequis<IServiceRessource>(*S.Liste());
    TNumero<TXiRessource> classe, copie;
    ressources->CreerRessource(G::Classe, u"LX"_qs, u"Licence X"_qs, {}, 0, true, 0, 0, classe);
    const uint32_t cal = Calendrier(Classe);
    // The calendar has to come before the assignment, since a period is accepted only on the
    // resource's own calendar.
    ressources->ModifierCalendrier(classe, cal);
    const uint32_t affectation = Affecter(classe, A, cal, 1);
    Service->PersonnaliserCursusDeRessourcesEtTypeTableau(
        {classe}, Apports->GetPointeurArticleExistant(Apports->ListeNumeros().front())->NumeroType, true,
        cAnnuler);
    const size_t ticks = Ticks->GetPersonnalisationsDeRessourceCursus(affectation).size();
    // At least one tick is needed, or comparing the copy with the original would be comparing two
    // zeros.
    ASSERT_GT(ticks, 0u);

    ressources->Dupliquer(classe, 0, copie);
    const uint32_t copiee = Affectations->ChercherRessourceCursus(copie, A, 1);
    ASSERT_NE(copiee, 0u);
    // The copy has ticks under its own assignment number, as many as the original, and does not
    // share those of the original.
    EXPECT_EQ(Ticks->GetPersonnalisationsDeRessourceCursus(copiee).size(), ticks);

    // A new calendar drops the curricula set on the former one's periods.
    ressources->ModifierCalendrier(copie, 0);
    EXPECT_TRUE(Affectations->GetCursusDeRessource(copie).empty());
    ressources->Supprimer(classe);
    EXPECT_TRUE(Affectations->GetCursusDeRessource(classe).empty());
    // One check for both removals: the change of calendar on the copy and the deletion of the
    // original.
    EXPECT_EQ(TicksOrphelins(), 0);
}

}  // namespace
}  // namespace orv
