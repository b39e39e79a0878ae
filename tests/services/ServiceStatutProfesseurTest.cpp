// The teacher-statute service on a generated planning in service: a statute's deletion
// moves its teachers to the standard statute, a single default statute, names found letter
// case aside, and the weeks a statute applies to.
#include <gtest/gtest.h>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/QuotitesProfesseur.h"
#include "model/planning/Ressource.h"
#include "model/planning/StatutProfesseur.h"
#include "netforms/NetBaseOV.h"
#include "netforms/NetRelationsRessource.h"
#include "services/registry/ProxiesServicesLocauxOV.h"
#include "services/tables/ServiceStatutProfesseur.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/NetBaseFactice.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace test_professeurs {
namespace {

using test::MessageRefus;

// Builds a domain holding one run of weeks, with both ends included: Semaines(3, 30) covers weeks
// 3 and 30 but neither 2 nor 31.
TypeDomaine Semaines(int32_t ADebut, int32_t AFin) {
    TypeDomaine d;
    d.AjouterIntervalle(ADebut, AFin);
    return d;
}

// The statute service makes the changes, the teacher service gives teachers their statutes, and
// results are read from the tables of the same base. S must stay first among the data members,
// because the others are initialised from it.
class ServiceStatutProfesseurTest : public testing::Test {
protected:
    // A statute whose coefficient (Quotite - T1 - T3) / T1 is ACoefficient / 10000.
    uint32_t Nouveau(const QString& ANom, int32_t ACoefficient) {
        TNumero<TXiStatutProfesseur> n;
        // For ACoefficient = 4887 the quota is 14887, T1 is 10000 and T3 is 0, which gives (14887
        // - 10000 - 0) / 10000 = 0.4887.
        Statuts->Creer(ANom, 10000 + ACoefficient, 10000, 0, n);
        return n;
    }
    // Returns a reference into the table, not a copy. To compare a row before and after a change,
    // copy the value first.
    const TypeStatutProfesseur& Lu(uint32_t n) { return *Table->GetPointeurArticleExistant(n); }
    // Counts the marked rows instead of looking for one, since nothing in the table itself
    // prevents two statutes from being marked at once.
    int32_t NombreParDefaut() {
        int32_t n = 0;
        for (const uint32_t s : Table->Numeros()) n += Lu(s).Defaut ? 1 : 0;
        return n;
    }

    test::TPlanningServicesCours S;
    TXiStatutProfesseur* Table = S.Base().ObjetRequis<TXiStatutProfesseur>();
    TXiRessource* Ressources = S.Base().ObjetRequis<TXiRessource>();
    Ref<IServiceStatutProfesseur> Statuts = ServiceDeLaBaseRequis<IServiceStatutProfesseur>(*S.Liste());
    Ref<IServiceProfesseur> Professeurs = ServiceDeLaBaseRequis<IServiceProfesseur>(*S.Liste());
};

TEST_F(ServiceStatutProfesseurTest, ADeletedStatuteHandsItsTeachersToTheOneNearestTheStandardCoefficient) {
    // The generated statutes have coefficient 0.5; 0.4887 itself is nearer still.
    const uint32_t standard = Nouveau(u"Standard"_qs, 4887);
    // A close rival: it is 0.0013 away from 0.4887 and the generated statutes are 0.0113 away,
    // while standard matches exactly and must win.
    const uint32_t proche = Nouveau(u"Proche"_qs, 4900);
    const uint32_t quitte = Nouveau(u"Quitté"_qs, 9000);
    // The weekly quota and the weeks are set before the deletion, so that the teachers can take
    // them over when they are moved.
    Statuts->ModifierQuotiteHebdo(standard, 250);
    Statuts->ModifierDomaineApplication(standard, Semaines(3, 30));
    ASSERT_GE(S.P.Professeurs.size(), 3u);
    const std::vector<uint32_t> trois(S.P.Professeurs.begin(), S.P.Professeurs.begin() + 3);
    for (const uint32_t p : trois) Professeurs->ModifierStatut(p, quitte, false);

    Statuts->Supprimer(quitte);

    EXPECT_FALSE(Table->ArticleExiste(quitte));
    auto* quotites = S.Base().ObjetRequis<TXiQuotitesProfesseur>();
    for (const uint32_t p : trois) {
        SCOPED_TRACE(p);
        const TypeRessource& r = *Ressources->GetPointeurArticleExistant(p);
        EXPECT_EQ(r.NumeroStatut, standard);
        EXPECT_EQ(r.QuotiteT1, 10000);
        // Their weeks follow the new statute's: its weekly quota in its weeks, 0 elsewhere.
        const auto& q = quotites->GetPointeurArticleExistant(quotites->NumeroQuotitesProfesseur(p))->Quotites;
        // Weeks 2 and 31 lie just outside the domain 3 to 30, and weeks 3 and 30 are its two ends,
        // so a bound that was off by one would show.
        EXPECT_EQ(q.GetValeur(2), 0);
        EXPECT_EQ(q.GetValeur(3), 250);
        EXPECT_EQ(q.GetValeur(30), 250);
        EXPECT_EQ(q.GetValeur(31), 0);
    }
    EXPECT_TRUE(Table->ArticleExiste(proche));
}

TEST_F(ServiceStatutProfesseurTest, DeletingTheDefaultStatuteMakesTheStandardOneLeftTheDefault) {
    const uint32_t standard = Nouveau(u"Standard"_qs, 4887);
    // This coefficient of 0.7 is far from the standard one, and the statute is about to be deleted
    // anyway. What matters is who inherits the mark: of those left, standard matches 0.4887
    // exactly and beats the generated ones at 0.5.
    const uint32_t defaut = Nouveau(u"Défaut"_qs, 7000);
    ASSERT_TRUE(DefinirStatutParDefaut(S.Base(), defaut));
    EXPECT_EQ(NombreParDefaut(), 1);

    Statuts->Supprimer(defaut);
    EXPECT_TRUE(Lu(standard).Defaut);
    // The mark must be handed over once: the deleted default is replaced, and no other statute
    // gains a mark.
    EXPECT_EQ(NombreParDefaut(), 1);
}

TEST_F(ServiceStatutProfesseurTest, MarkingLeavesTwoDefaultsAndDefiningLeavesOne) {
    const uint32_t premier = Table->GetStatutParDefaut();
    ASSERT_NE(premier, 0u);
    const uint32_t second = Nouveau(u"Second"_qs, 3000);
    // ModifierDefaut changes the flag of the given statute only, so the former default keeps its
    // own and two are marked. Keeping a single default is the work of DefinirStatutParDefaut.
    Statuts->ModifierDefaut(second, true);
    EXPECT_EQ(NombreParDefaut(), 2);
    // Takes the second mark off again, so that the next steps start from premier as the only
    // default.
    Statuts->ModifierDefaut(second, false);

    // Number 0 is turned down before the former mark is touched: the function returns false and
    // premier stays the default.
    EXPECT_FALSE(DefinirStatutParDefaut(S.Base(), 0));
    EXPECT_TRUE(Lu(premier).Defaut);
    EXPECT_TRUE(DefinirStatutParDefaut(S.Base(), second));
    EXPECT_FALSE(Lu(premier).Defaut);
    EXPECT_TRUE(Lu(second).Defaut);
    EXPECT_EQ(NombreParDefaut(), 1);
    // Despite its name, this returns the number of the default statute, not a yes or no.
    EXPECT_EQ(ExisteStatutParDefaut(S.Base()), second);
    // An unknown number is reported by a false result, whereas the service's own methods throw for
    // one, as ModifierT1 does in the last test of this fixture.
    EXPECT_FALSE(DefinirStatutParDefaut(S.Base(), 987654));
}

TEST_F(ServiceStatutProfesseurTest, ANameIsFoundLetterCaseAsideButNeverByItsPrefix) {
    const uint32_t n = Nouveau(u"Maître de conférences"_qs, 5000);
    // The letters that change case include the accented Î and É, so a comparison folding only
    // plain ASCII letters would miss this name.
    EXPECT_EQ(ChercherStatutParNom(S.Base(), u"MAÎTRE DE CONFÉRENCES"_qs), n);
    EXPECT_EQ(ChercherStatutParNom(S.Base(), u"maître de conférences"_qs), n);
    // The whole name has to match. A shorter text that begins the stored name and a longer one
    // that continues it both give 0, the answer for not found.
    EXPECT_EQ(ChercherStatutParNom(S.Base(), u"Maître"_qs), 0u);
    EXPECT_EQ(ChercherStatutParNom(S.Base(), u"Maître de conférences hors classe"_qs), 0u);
}

TEST_F(ServiceStatutProfesseurTest, AStatuteAlwaysKeepsSomeWeeks) {
    const uint32_t n = Nouveau(u"Semaines"_qs, 5000);
    // Copied by value on purpose: a reference into the row would compare the row with itself after
    // the change.
    const TypeDomaine avant = Lu(n).DomaineApplication;
    // None of the weeks 53 to 60 can be kept, so the statute would be left without a week, and its
    // former domain stays instead.
    Statuts->ModifierDomaineApplication(n, Semaines(53, 60));
    EXPECT_EQ(Lu(n).DomaineApplication, avant);
    // The second domain is added and the third removed, in that order. Adding 1 to 10 and then
    // removing 5 to 52 leaves 1 to 4; weeks 5 to 10 are in both, and removal wins.
    Statuts->ModifierDomaineApplicationTableau({n}, Semaines(1, 10), Semaines(5, 52),
                                               TypeOptionOperationTableau::OOT_AnnulerSiErreur);
    EXPECT_EQ(Lu(n).DomaineApplication, Semaines(1, 4));
    // Removing every week keeps those it had.
    Statuts->ModifierDomaineApplicationTableau({n}, {}, Semaines(1, 52),
                                               TypeOptionOperationTableau::OOT_AnnulerSiErreur);
    EXPECT_EQ(Lu(n).DomaineApplication, Semaines(1, 4));
}

TEST_F(ServiceStatutProfesseurTest, InitialStatutesStayAndAConsultantChangesNothing) {
    const uint32_t n = Nouveau(u"Initial"_qs, 5000);
    // Puts the statute among the initial ones, which is what makes the service refuse to delete or
    // rename it.
    Table->DeclarerStatutInitial(n);
    EXPECT_EQ(MessageRefus([&] { Statuts->Supprimer(n); }),
              u"Le traitement n'est pas autorisé sur un article par défaut"_qs);
    EXPECT_EQ(MessageRefus([&] { Statuts->ModifierNom(n, u"Autre"_qs); }),
              u"Le traitement n'est pas autorisé sur un article par défaut"_qs);
    // The protection covers the statute's existence and name, not its figures: the quota can still
    // be changed.
    Statuts->ModifierQuotite(n, 20000);
    EXPECT_EQ(Lu(n).Quotite, 20000);
    EXPECT_THROW(Statuts->ModifierT1(987654, 1), EExceptionArticleInexistant);

    test::TBaseUtilisateursEssai utilisateurs;
    utilisateurs.ConnecterConsultation(&S.Base());
    EXPECT_EQ(MessageRefus([&] { Statuts->ModifierQuotite(n, 1); }), u"Droits insuffisants"_qs);
    EXPECT_EQ(MessageRefus([&] { Nouveau(u"Lecteur"_qs, 1); }), u"Droits insuffisants"_qs);
    // Still the value set before the consultation user connected, so the refused call wrote
    // nothing.
    EXPECT_EQ(Lu(n).Quotite, 20000);
}

// The initial-rows step of the statutes, now that the statute service answers: a new
// base gets the six, "PEG" the default, each among the initial statutes.
TEST(ServiceStatutProfesseurInitiaux, ANewBaseGetsItsSixStatutesThroughTheService) {
    // Registers a whole group of table forms. The twelve listed next are taken out before the net
    // base is built, and the form of the statutes is removed at the end of the test.
    DeclarerFormesNetRelationsRessource();
    const auto formes = {u"RELATIONRESSOURCES",
                         u"RelationRessourceEleve",
                         u"RELATIONRESSOURCEPARTITION",
                         u"RELATIONRESSOURCEMATIERE",
                         u"RELPROFDIPLOME",
                         u"RELATIONCOUTPROFESSEUR",
                         u"RELATIONLOGISTICIENSALLE",
                         u"PARTITION",
                         u"LIENSPARTIE",
                         u"QUOTITEPROF",
                         u"PROTECTIONRESSOURCE",
                         u"DISPONIBILITERESSOURCE"};
    for (const char16_t* tag : formes) RetirerFormeNetTableOV(QString::fromUtf16(tag));
    std::unique_ptr<TBaseXiOV> base = TBaseXi::Creer<TBaseXiOV>(0, nullptr);
    auto netBase = std::make_unique<TNetBaseOV>(
        0, nullptr, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), 0, base.get());
    netBase->SetVersion({10, 0, 0}, true);
    netBase->SetProxiesLocaux(std::make_unique<TProxiesServicesLocauxServeurOV>(base.get(), netBase.get()));
    auto* statuts = base->ObjetRequis<TXiStatutProfesseur>();
    // Empties the table first, so that the six rows counted below can only come from the creation
    // step.
    statuts->Vider();
    test::CommeUnAppel(*base, [&] { base->CreerArticlesInitiaux(statuts->ClasseTable(), false); });

    EXPECT_EQ(statuts->NombreArticles(), 6);
    const uint32_t peg = ChercherStatutParNom(*base, u"PEG"_qs);
    ASSERT_NE(peg, 0u);
    EXPECT_EQ(statuts->GetStatutParDefaut(), peg);
    const TypeStatutProfesseur& p = *statuts->GetPointeurArticleExistant(peg);
    // These figures give (143500 - 84000 - 18450) / 84000 = 41050 / 84000, or about 0.4887: the
    // default statute of a new base has the standard coefficient that the deletion rule looks for.
    EXPECT_EQ(p.Quotite, 143500);
    EXPECT_EQ(p.T1, 84000);
    EXPECT_EQ(p.T3, 18450);
    const uint32_t electricite = ChercherStatutParNom(*base, u"PEPTP électricité"_qs);
    // A second statute is checked because its T1 differs from the 84000 of "PEG", which shows that
    // each row receives its own figures.
    EXPECT_EQ(statuts->GetPointeurArticleExistant(electricite)->T1, 88200);
    EXPECT_EQ(statuts->StatutsInitiaux().Count(), 6);
    // Six members, none of them 0, means that each creation handed back a real number before it
    // was recorded as initial.
    EXPECT_FALSE(statuts->StatutsInitiaux().Contains(0));
    // Same order as the ownership requires: the proxies point to both bases and go first, then the
    // net base, which points to base, and base itself when the test ends.
    netBase->SetProxiesLocaux(nullptr);
    netBase.reset();
    RetirerFormeNetTableOV(u"STATUTPROFESSEUR"_qs);
}

}  // namespace
}  // namespace test_professeurs
}  // namespace orv
