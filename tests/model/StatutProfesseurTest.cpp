// Teacher statuses (coefficients, the default, the initial ones), hourly costs, the 52
// weekly values and a teacher's quota record made from them.
#include <gtest/gtest.h>

#include "model/planning/QuotitesProfesseur.h"
#include "support/BaseReferences.h"

using namespace orv;

namespace {

// The statuses, costs, teachers and quota records live in one base with its configuration, so a
// quota record can be computed from a teacher, the status he names and the CFA setting.
class StatutProfesseur : public ::testing::Test {
protected:
    // Starts from a new status, so fields that are not passed keep their initial values, notably
    // weeks 1 to 41, which the quota tests rely on. The default flag is not exclusive: several
    // statuses may carry it.
    uint32_t Statut(const char* nom, int32_t quotite, int32_t t1, int32_t t2Forfait, int32_t t3,
                    bool defaut = false) {
        TypeStatutProfesseur s;
        statuts->InitialiserArticle(&s);
        s.Nom = TypeChaineCourte30(QString::fromUtf8(nom));
        s.Quotite = quotite;
        s.T1 = t1;
        s.T2Forfait = t2Forfait;
        s.T3 = t3;
        s.Defaut = defaut;
        return statuts->AjouterArticle(s);
    }
    // The kind has to be set by InitialiserArticleDeGenre before the rest, so that the resource is
    // a teacher. Status 0 means that he has none.
    uint32_t Professeur(int32_t service, uint32_t statut) {
        TypeRessource r;
        ressources->InitialiserArticleDeGenre(r, TypeGenreRessource::Professeur);
        r.QuotiteService = service;
        r.NumeroStatut = statut;
        return ressources->AjouterArticle(r);
    }
    // Both bounds are included: Semaines(1, 41) holds 41 weeks.
    static TypeDomaine Semaines(int debut, int fin) {
        TypeDomaine d;
        d.AjouterIntervalle(debut, fin);
        return d;
    }

    test::TBaseReferences b{{"TXiQuotitesProfesseur"}};
    TXiStatutProfesseur* statuts = b.Table<TXiStatutProfesseur>();
    TXiCoutHoraire* couts = b.Table<TXiCoutHoraire>();
    TXiRessource* ressources = b.Table<TXiRessource>();
    TXiQuotitesProfesseur* quotites = b.Table<TXiQuotitesProfesseur>();
    TParametresConfiguration* configuration = b.Base->ObjetRequis<TParametresConfiguration>();
};

// Gives the 52 weeks one same value, to serve as a starting state or as the expected result.
TypeFixedArrayOfValeurHebdomadaire TableauHebdo(int32_t valeur) {
    TypeFixedArrayOfValeurHebdomadaire t;
    t.FValeurs.fill(valeur);
    return t;
}

}  // namespace

TEST_F(StatutProfesseur, SearchByCoefficientTakesTheNearestStrictlyCloserThanTheValue) {
    // Coefficients 0.5, 0.25 and 0.5.
    const uint32_t s1 = Statut("A", 1500, 1000, 0, 0);
    const uint32_t s2 = Statut("B", 1250, 1000, 0, 0);
    const uint32_t s3 = Statut("C", 1700, 1000, 100, 100);
    // (1700 - 1000 - 100 - 100) / 1000 = 0.5: confirms that C ties with A, without which the case
    // of 5000 would not show that the lower number wins.
    ASSERT_DOUBLE_EQ(statuts->Coefficient(s3), 0.5);
    struct Cas {
        double valeur;
        uint32_t attendu;
    };
    // Values are in ten-thousandths, 5000 for 0.5. A status has to lie nearer than the value
    // itself: for 3000, B is 500 away and A 2000, so B wins; for 0, B's distance of 2500 is not
    // below 0 and nothing is found, and a negative value can never be beaten.
    for (const Cas& c :
         {Cas{5000, s1}, Cas{3000, s2}, Cas{0, 0}, Cas{-100, 0}, Cas{4900, s1}, Cas{2500, s2}}) {
        SCOPED_TRACE(c.valeur);
        EXPECT_EQ(statuts->ChercherStatutParCoefficient(c.valeur), c.attendu);
    }
    (void)s3;
}

TEST_F(StatutProfesseur, CoefficientIsZeroWithoutPositiveT1AndRaisesForAMissingStatus) {
    const uint32_t sansT1 = Statut("Sans T1", 5000, 0, 100, 100);
    const uint32_t negatif = Statut("Negatif", 5000, -10, 0, 0);
    // Number 0, no status, gives 0 quietly, while 99 below names a missing status and raises.
    EXPECT_EQ(statuts->Coefficient(0), 0.0);
    EXPECT_EQ(statuts->Coefficient(sansT1), 0.0);
    EXPECT_EQ(statuts->Coefficient(negatif), 0.0);
    EXPECT_EQ(statuts->AppliquerCoefficient(sansT1, 1000), 0);
    EXPECT_THROW(statuts->Coefficient(99), EExceptionArticleInexistant);
    // GetT2Proportionnel does not raise for the same missing number: it answers 0.
    EXPECT_EQ(statuts->GetT2Proportionnel(99), 0);
    // Needs no T1 to divide by: 5000 - 0 - 100 - 100 = 4800.
    EXPECT_EQ(statuts->GetT2Proportionnel(sansT1), 4800);
}

TEST_F(StatutProfesseur, AppliedCoefficientRoundsHalvesToEven) {
    const uint32_t demi = Statut("Demi", 1500, 1000, 0, 0);  // 0.5
    struct Cas {
        int32_t valeur, attendu;
    };
    // Products ending in a half go to the even neighbour: 0.5 gives 0, 1.5 gives 2, 2.5 gives 2
    // and 3.5 gives 4. The sign changes nothing: -1.5 gives -2.
    for (const Cas& c :
         {Cas{1, 0}, Cas{3, 2}, Cas{5, 2}, Cas{7, 4}, Cas{-1, 0}, Cas{-3, -2}, Cas{1000, 500}}) {
        SCOPED_TRACE(c.valeur);
        EXPECT_EQ(statuts->AppliquerCoefficient(demi, c.valeur), c.attendu);
    }
    // Coefficient 1e9: a product past the Integers keeps its low 32 bits.
    const uint32_t enorme = Statut("Enorme", 1000000001, 1, 0, 0);
    // 5 times 1e9 is 5000000000; less 2^32 it leaves 705032704, which fits in 32 bits.
    EXPECT_EQ(statuts->AppliquerCoefficient(enorme, 5), int32_t(5000000000LL - 4294967296LL));
}

TEST_F(StatutProfesseur, NewStatusCoversWeeksOneToFortyOneAndNamesAreUniqueWhateverTheCase) {
    TypeStatutProfesseur s;
    statuts->InitialiserArticle(&s);
    EXPECT_EQ(s.DomaineApplication, Semaines(1, 41));
    EXPECT_EQ(s.QuotiteHebdomadaire, 3500);
    EXPECT_EQ(statuts->GetStatutParDefaut(), 0u);
    // A copy holding 3500 and 41 weeks, so that the next read can be seen to clear the record when
    // there is no default status.
    TypeStatutProfesseur lu = s;
    EXPECT_EQ(statuts->LireStatutParDefaut(lu), 0u);
    EXPECT_EQ(lu.QuotiteHebdomadaire, 0);
    EXPECT_EQ(lu.DomaineApplication, TypeDomaine());

    Statut("Certifié", 0, 0, 0, 0);
    // Case is ignored on accented letters too: É and é are the same for the unique name.
    EXPECT_THROW(Statut("CERTIFIÉ", 0, 0, 0, 0), EExceptionCreationImpossible);
    const uint32_t defaut1 = Statut("Agrégé", 0, 0, 0, 0, true);
    Statut("Vacataire", 0, 0, 0, 0, true);
    // Two statuses are flagged; the one with the lower number is the default.
    EXPECT_EQ(statuts->GetStatutParDefaut(), defaut1);
    EXPECT_EQ(statuts->LireStatutParDefaut(lu), defaut1);
    EXPECT_EQ(lu.Nom, TypeChaineCourte30(QStringLiteral("Agrégé")));
}

TEST_F(StatutProfesseur, InitialStatusesAreProtectedForgottenOnEmptyingAndRestoredOnRollback) {
    const uint32_t initial = Statut("Initial", 0, 0, 0, 0);
    const uint32_t autre = Statut("Autre", 0, 0, 0, 0);
    // The set of initial statuses is kept beside the rows. Belonging to it blocks both
    // modification and deletion, whereas the other status stays free.
    statuts->DeclarerStatutInitial(initial);
    EXPECT_FALSE(statuts->EstModifiable(initial));
    EXPECT_FALSE(statuts->EstSupprimable(initial));
    EXPECT_TRUE(statuts->EstModifiable(autre));
    EXPECT_TRUE(statuts->EstSupprimable(autre));

    statuts->DebuterTransaction();
    statuts->Vider();
    // Emptying the table clears the set at once, inside the transaction; the rollback then has to
    // bring back the set as well as the rows, or the initial status would return unprotected.
    EXPECT_TRUE(statuts->StatutsInitiaux().Count() == 0);
    statuts->AnnulerTransaction();
    EXPECT_FALSE(statuts->EstSupprimable(initial));

    // With no transaction open, nothing brings the set back.
    statuts->Vider();
    EXPECT_TRUE(statuts->StatutsInitiaux().Count() == 0);
}

TEST_F(StatutProfesseur, AnInitialStatusDeclaredInARolledBackTransactionIsForgotten) {
    const uint32_t autre = Statut("Autre", 0, 0, 0, 0);
    statuts->DebuterTransaction();
    // The status itself was added before the transaction, so the rollback keeps its row and drops
    // the declaration alone.
    statuts->DeclarerStatutInitial(autre);
    statuts->AnnulerTransaction();
    EXPECT_TRUE(statuts->EstSupprimable(autre));
    EXPECT_EQ(statuts->StatutsInitiaux().Count(), 0);
}

TEST_F(StatutProfesseur, CostValuesAreUniqueAndAReferencedCostStays) {
    TypeCoutHoraire c{0, 42.5};
    const uint32_t cout = couts->AjouterArticle(c);
    // The trailing underscore is needed because double is a keyword.
    TypeCoutHoraire double_{0, 42.5};
    EXPECT_THROW(couts->AjouterArticle(double_), EExceptionCreationImpossible);
    EXPECT_TRUE(couts->EstSupprimable(cout));

    TypeRessource r;
    ressources->InitialiserArticleDeGenre(r, TypeGenreRessource::Professeur);
    // The teacher's default cost is a reference like the others: the cost cannot be deleted until
    // this teacher is gone.
    r.CoutHoraireDefaut = cout;
    const uint32_t prof = ressources->AjouterArticle(r);
    EXPECT_FALSE(couts->EstSupprimable(cout));
    EXPECT_THROW(couts->SupprimerArticle(cout), EExceptionReferencementArticleSurSuppression);
    ressources->SupprimerArticle(prof);
    EXPECT_TRUE(couts->EstSupprimable(cout));
}

TEST(ValeurHebdomadaire, FillSumsAndExtremesFollowTheWeekFilter) {
    TypeFixedArrayOfValeurHebdomadaire t = TableauHebdo(9);
    TypeDomaine deuxTrois;
    deuxTrois.AjouterSemaine(2);
    deuxTrois.AjouterSemaine(3);
    // Remplir writes the 52 weeks, not just those of the filter: the 9 of the other weeks becomes
    // 0. The sum is then 2 × 7 = 14.
    t.Remplir(7, deuxTrois);
    for (int s = 1; s <= 52; ++s) EXPECT_EQ(t.GetValeur(s), s == 2 || s == 3 ? 7 : 0) << s;
    EXPECT_EQ(t.Cumuler(cDomainePlein), 14);
    EXPECT_EQ(t.DomaineValeursPositives(cDomainePlein), deuxTrois);

    // Weeks outside 1..52 are neither read nor written.
    t.SetValeur(0, 5);
    t.SetValeur(53, 5);
    EXPECT_EQ(t.GetValeur(0), 0);
    EXPECT_EQ(t.GetValeur(53), 0);
    EXPECT_EQ(t.Cumuler(cDomainePlein), 14);

    // The maximum does not go below 0, even when each week is -5, whereas the minimum does follow
    // negative values.
    EXPECT_EQ(TableauHebdo(-5).ValeurMaximale(), 0);
    EXPECT_EQ(TableauHebdo(-5).ValeurMinimale(), -5);
    EXPECT_EQ(TableauHebdo(0).ValeurMinimale(), 0);
    TypeFixedArrayOfValeurHebdomadaire pic = TableauHebdo(3);
    // The extremes are put in weeks 52 and 1 so that a scan missing either end of the year would
    // fail.
    pic.SetValeur(52, 11);
    pic.SetValeur(1, -2);
    EXPECT_EQ(pic.ValeurMaximale(), 11);
    EXPECT_EQ(pic.ValeurMinimale(), -2);
}

TEST(ValeurHebdomadaire, AddingAndSubtractingTouchOnlyFilteredWeeksAndWrapAround) {
    TypeDomaine premiere;
    premiere.AjouterSemaine(1);
    TypeFixedArrayOfValeurHebdomadaire t = TableauHebdo(INT32_MAX);
    t.Ajouter(TableauHebdo(1), premiere);
    // INT32_MAX + 1 wraps to INT32_MIN in the filtered week, and subtracting the same 1 wraps
    // back. Signed overflow is undefined in C++, so a plain int32_t addition could not promise
    // this.
    EXPECT_EQ(t.GetValeur(1), INT32_MIN);
    EXPECT_EQ(t.GetValeur(2), INT32_MAX);
    t.Soustraire(TableauHebdo(1), premiere);
    EXPECT_EQ(t.GetValeur(1), INT32_MAX);
    TypeFixedArrayOfValeurHebdomadaire copie;
    copie.Copier(t);
    EXPECT_EQ(copie.FValeurs, t.FValeurs);
    copie.Vider();
    EXPECT_EQ(copie.FValeurs, TableauHebdo(0).FValeurs);
}

TEST_F(StatutProfesseur, QuotasWithoutCfaSpreadTheServiceEvenlyOverTheYear) {
    // The branch without CFA looks at the service alone; with the option active the weeks would
    // come from a status.
    ASSERT_FALSE(configuration->ActivationCFA());
    const uint32_t prof = Professeur(100, 0);
    TypeQuotitesProfesseur q;
    quotites->InitialiserQuotitesDeProfesseur(prof, q);
    EXPECT_EQ(q.NumeroProfesseur, prof);
    // Whole division: the 48 left over from 100 are dropped, and the weeks add up to 52, not 100.
    EXPECT_EQ(q.Quotites.FValeurs, TableauHebdo(1).FValeurs);  // 100 div 52
    // The record is reused on purpose: with teacher 0 the weeks of the previous one have to be
    // overwritten with zeros.
    quotites->InitialiserQuotitesDeProfesseur(0, q);
    EXPECT_EQ(q.Quotites.FValeurs, TableauHebdo(0).FValeurs);
}

TEST_F(StatutProfesseur, QuotasWithCfaShareTheStatusServiceOverItsWeeks) {
    configuration->SetActivationCFA(true);
    // 4100 over the 41 weeks of a new status gives 100 a week.
    const uint32_t defaut = Statut("Défaut", 4100, 0, 0, 0, true);  // weeks 1 to 41
    const uint32_t numeroCourt = Statut("Court", 0, 0, 0, 0);
    TypeStatutProfesseur court;
    statuts->LireArticle(numeroCourt, court);
    // The helper has no parameter for the weeks, so they are changed through a read and a
    // modification. This status keeps Quotite at 0, so the 100 expected below can only come from
    // the teacher's service: 1005 div 10, remainder dropped.
    court.DomaineApplication = Semaines(1, 10);
    statuts->ModifierArticle(numeroCourt, court);
    const uint32_t profCourt = Professeur(1005, numeroCourt);
    const uint32_t profSansStatut = Professeur(1000, 0);

    TypeQuotitesProfesseur q;
    struct Cas {
        const char* quoi;
        uint32_t prof;
        int32_t valeur;
        TypeDomaine semaines;
    };
    // A default status exists, yet it stands in only for a number that is no teacher. A real
    // teacher without a status gets zeros in spite of his service of 1000.
    const Cas cas[] = {
        {"no teacher: the default status", 0, 100, Semaines(1, 41)},
        {"not a resource: the default status", 999, 100, Semaines(1, 41)},
        {"the teacher's status and service", profCourt, 100, Semaines(1, 10)},
        {"a teacher without status: nothing", profSansStatut, 0, TypeDomaine()},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // One record serves the four cases, so values left by the case before would show up in the
        // weeks that should be 0.
        quotites->InitialiserQuotitesDeProfesseur(c.prof, q);
        for (int s = 1; s <= 52; ++s)
            ASSERT_EQ(q.Quotites.GetValeur(s), c.semaines.Contient(unsigned(s)) ? c.valeur : 0) << s;
    }
    (void)defaut;
}

TEST_F(StatutProfesseur, OneQuotaRecordPerExistingTeacher) {
    const uint32_t prof = Professeur(0, 0);
    TypeQuotitesProfesseur q;
    quotites->InitialiserQuotitesDeProfesseur(prof, q);
    quotites->AjouterArticle(q);
    // The key is the teacher: a second record for him is refused, even with the same content.
    EXPECT_THROW(quotites->AjouterArticle(q), EExceptionCreationImpossible);
    quotites->InitialiserQuotitesDeProfesseur(0, q);
    EXPECT_THROW(quotites->AjouterArticle(q), EExceptionReferencementInvalide);
    // The quota record refers to the teacher, and so holds him in the resource table.
    EXPECT_THROW(ressources->SupprimerArticle(prof), EExceptionReferencementArticleSurSuppression);
}

TEST(ModeCalculHS, TextIsTheValueNameAndAnUnknownValueLeavesTheText) {
    QString texte = QStringLiteral("avant");
    ModeCalculHSEnChaine(TypeModeCalculHS::AvecT3Min, texte);
    EXPECT_EQ(texte, "AvecT3Min");
    ModeCalculHSEnChaine(TypeModeCalculHS::CalculReel, texte);
    EXPECT_EQ(texte, "CalculReel");
    // 7 matches no named value; the text keeps what the previous call put there and is not
    // emptied.
    ModeCalculHSEnChaine(TypeModeCalculHS(7), texte);
    EXPECT_EQ(texte, "CalculReel");
}
