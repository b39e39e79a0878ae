// The teacher service on a generated planning in service: the bounds of its values, the
// split of the annual service by the statute, the weekly quotas, hourly costs, preferred
// diplomas, the password rule, and the resource cascade's quota rows.
#include <gtest/gtest.h>

#include <limits>

#include "foundation/application/ApplicationCommune.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresStatutProfesseur.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/QuotitesProfesseur.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "model/planning/StatutProfesseur.h"
#include "model/queries/RequetesRessources.h"
#include "placement/model/AppelsLocauxServices.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace test_professeurs {
namespace {

using test::MessageRefus;
// The two options for the array methods of the service. cContinuer is passed where a refused
// element has to come back inside the returned result, cAnnuler where the call is expected to go
// through.
constexpr auto cAnnuler = TypeOptionOperationTableau::OOT_AnnulerSiErreur;
constexpr auto cContinuer = TypeOptionOperationTableau::OOT_ContinuerSiErreur;

// Both ends belong to the domain: in the weekly test Semaines(10, 20) changes weeks 10 and 20 and
// leaves weeks 9 and 21 alone.
TypeDomaine Semaines(int32_t ADebut, int32_t AFin) {
    TypeDomaine d;
    d.AjouterIntervalle(ADebut, AFin);
    return d;
}

// Gives each test a teacher and a statute of its own on top of the generated planning, so that
// exact figures can be expected whatever the generator put on its own teachers. Changes go through
// the service, checks read the tables directly, and a setter that answers without storing is
// therefore caught.
class ServiceProfesseurTest : public testing::Test {
protected:
    // The teacher and the statute must both exist before ModifierStatut ties them, as it takes the
    // numbers the two Creer calls wrote into Prof and Statut. The figures 19200, 9600 and 4800 are
    // the ones the split test counts on; changing them here changes its expected results.
    ServiceProfesseurTest() {
        Professeurs->Creer(u"T1"_qs, u"Essai"_qs, u"Prof"_qs, 0, Prof);
        Statuts->Creer(u"Étalon"_qs, 19200, 9600, 4800, Statut);
        Professeurs->ModifierStatut(Prof, Statut, false);
    }
    // Looks the row up again at each use, so an expectation written after a service call sees what
    // the table holds then, not a copy taken earlier.
    const TypeRessource& Lu(uint32_t n) { return *Ressources->GetPointeurArticleExistant(n); }
    TXiQuotitesProfesseur* Quotites() { return S.Base().ObjetRequis<TXiQuotitesProfesseur>(); }
    // Goes in two steps, from the teacher to the number of its quota row, then to the weekly array
    // in that row. The teacher must have such a row; the one made by the constructor does, as
    // ANewTeacherHasItsQuotaRowAndTakesItAway checks.
    const TypeFixedArrayOfValeurHebdomadaire& Semainier(uint32_t p) {
        return Quotites()->GetPointeurArticleExistant(Quotites()->NumeroQuotitesProfesseur(p))->Quotites;
    }

    // Must stay the first member: members are initialised in declaration order and the pointers
    // and services below are obtained from S. It is also destroyed last, after the references to
    // the services are released.
    test::TPlanningServicesCours S;
    TXiRessource* Ressources = S.Base().ObjetRequis<TXiRessource>();
    Ref<IServiceProfesseur> Professeurs = ServiceDeLaBaseRequis<IServiceProfesseur>(*S.Liste());
    Ref<IServiceStatutProfesseur> Statuts = ServiceDeLaBaseRequis<IServiceStatutProfesseur>(*S.Liste());
    // Prof and Statut are output arguments of Creer, so they hold usable numbers only once the
    // constructor body has run.
    TNumero<TXiRessource> Prof;
    TNumero<TXiStatutProfesseur> Statut;
};

// Each setter is tried at its bound, then one past it, then on a class, with one loop for the
// seven fields. The case names appear in the trace, which tells which setter broke.
TEST_F(ServiceProfesseurTest, ValuesAreAcceptedUpToTheirBoundAndRefusedPastIt) {
    // The weekly bounds in the table depend on this count: 5 days a week, and 10 half-days as two
    // per open day. If the generated planning had another number of open days, the assertion would
    // stop the test here instead of letting those two rows fail obscurely.
    const int32_t jours = S.Base().ObjetRequis<TParametresTemps>()->JoursOuvres()->CompterJoursOuvres();
    ASSERT_EQ(jours, 5);
    // Pairs a call with the pointer to the member it should change. A row that names the wrong
    // member would compare an unrelated field, so both must be changed together.
    struct Cas {
        const char* Nom;
        std::function<void(IServiceProfesseur&, uint32_t, int32_t)> Appel;
        int32_t Borne;
        int32_t TypeRessource::*Champ;
    } cas[] = {
        {"service", [](IServiceProfesseur& s, uint32_t n, int32_t v) { s.ModifierQuotiteService(n, v); },
         50000000, &TypeRessource::QuotiteService},
        {"monthly", [](IServiceProfesseur& s, uint32_t n, int32_t v) { s.ModifierQuotiteMensuelle(n, v); },
         50000000, &TypeRessource::QuotiteMensuelle},
        {"T1", [](IServiceProfesseur& s, uint32_t n, int32_t v) { s.ModifierQuotiteT1(n, v); }, 50000000,
         &TypeRessource::QuotiteT1},
        {"T1 weekly", [](IServiceProfesseur& s, uint32_t n, int32_t v) { s.ModifierQuotiteT1MaxHebdo(n, v); },
         50000000, &TypeRessource::QuotiteT1MaxHebdo},
        {"days a year",
         [](IServiceProfesseur& s, uint32_t n, int32_t v) { s.ModifierJoursParAnMaximum(n, v); }, 364,
         &TypeRessource::JoursParAnMaximum},
        {"days a week",
         [](IServiceProfesseur& s, uint32_t n, int32_t v) { s.ModifierJoursParSemaineMaximum(n, v); }, 5,
         &TypeRessource::JoursParSemaineMaximum},
        {"half-days a week",
         [](IServiceProfesseur& s, uint32_t n, int32_t v) { s.ModifierDemiJoursParSemaineMaximum(n, v); }, 10,
         &TypeRessource::DemiJoursParSemaineMaximum},
    };
    // The order of the rows does not matter: setting the annual service also rewrites T1, but each
    // row sets its own field immediately before reading it.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        c.Appel(*Professeurs, Prof, c.Borne);
        EXPECT_EQ(Lu(Prof).*c.Champ, c.Borne);
        // For days a year, 364 is stored, 365 is refused, and the next check still finds 364: the
        // value is neither clamped nor partly written.
        EXPECT_EQ(MessageRefus([&] { c.Appel(*Professeurs, Prof, c.Borne + 1); }),
                  u"Contexte d'appel incorrect"_qs);
        EXPECT_EQ(Lu(Prof).*c.Champ, c.Borne);
        // A resource of another kind is no teacher.
        EXPECT_EQ(MessageRefus([&] { c.Appel(*Professeurs, S.P.Classes.front(), 1); }),
                  u"Contexte d'appel incorrect"_qs);
    }
}

// Follows one teacher through three statutes. The split is worked out when the service is set, so
// the parameter and the statute have to be in place before each ModifierQuotiteService.
TEST_F(ServiceProfesseurTest, TheServiceIsSplitByTheStatuteAndAZeroDivisorGivesNoMinusOne) {
    // The minimum stays at 1000 for the rest of the test, and the overflow case at the end relies
    // on it.
    test::CommeUnAppel(S.Base(),
                       [&] { S.Base().ObjetRequis<TParametresStatutProfesseur>()->SetT3Min(1000); });
    Professeurs->ModifierQuotiteService(Prof, 19200);
    // T3 = 19200 × 1000 / 19200; T1 = 18200 × 9600 / 14400 rounded; T2 = T1 × 0.5, half to even.
    EXPECT_EQ(Lu(Prof).QuotiteT3, 1000);
    // 18200 × 9600 / 14400 is 12133.33, so 12133 is stored.
    EXPECT_EQ(Lu(Prof).QuotiteT1, 12133);
    // Half of 12133 is 6066.5. Rounding half up would give 6067; half to even gives 6066. The
    // three parts then add up to 19199, one less than the service, so their sum must not be taken
    // as equal to it.
    EXPECT_EQ(Lu(Prof).QuotiteT2, 6066);
    // Setting T1 by hand turns the computation round: T2 follows at half of it, 4500, and T3 takes
    // what remains, 19200 - 13500 = 5700, instead of the 1000 it had.
    Professeurs->ModifierQuotiteT1(Prof, 9000);
    EXPECT_EQ(Lu(Prof).QuotiteT2, 4500);
    EXPECT_EQ(Lu(Prof).QuotiteT3, 19200 - 9000 - 4500);

    // A statute of quota 0 (and so R(S) + T1 = 0) shares nothing rather than storing -1.
    TNumero<TXiStatutProfesseur> nul;
    Statuts->Creer(u"Nul"_qs, 0, 0, 0, nul);
    Professeurs->ModifierStatut(Prof, nul, false);
    // The parts still hold 9000, 4500 and 5700 from the step above, so the zeros expected below
    // show that they are rewritten and not merely left alone.
    Professeurs->ModifierQuotiteService(Prof, 5000);
    EXPECT_EQ(Lu(Prof).QuotiteT3, 0);
    EXPECT_EQ(Lu(Prof).QuotiteT1, 0);
    EXPECT_EQ(Lu(Prof).QuotiteT2, 0);

    // A statute of quota 1 makes T3 overflow 32 bits: it keeps the bound, not -1.
    TNumero<TXiStatutProfesseur> un;
    Statuts->Creer(u"Un"_qs, 1, 0, 0, un);
    Professeurs->ModifierStatut(Prof, un, false);
    // 5000000 × 1000 / 1 is 5000000000, above the 2147483647 an int32_t can hold. The product has
    // to be computed in something wider and then limited before it is stored.
    Professeurs->ModifierQuotiteService(Prof, 5000000);
    EXPECT_EQ(Lu(Prof).QuotiteT3, std::numeric_limits<int32_t>::max());
    // For T1 and T2 only the absence of -1 is checked; their exact values with this statute are
    // not fixed by the test.
    EXPECT_NE(Lu(Prof).QuotiteT1, -1);
    EXPECT_NE(Lu(Prof).QuotiteT2, -1);
}

// Setting the annual service also fills the weekly row. Which weeks receive a share depends on
// what the row holds at that moment, so each half of the test prepares the row first.
TEST_F(ServiceProfesseurTest, TheWeeklyQuotasSpreadOverTheYearOrOverTheWeeksAlreadyPositive) {
    // With no positive week the share goes to the whole year: 5200 / 52 = 100 in each week that is
    // read.
    Professeurs->ModifierQuotiteHebdomadaire(Prof, 0, Semaines(1, 52));
    Professeurs->ModifierQuotiteService(Prof, 5200);
    for (int32_t w : {1, 26, 52}) EXPECT_EQ(Semainier(Prof).GetValeur(w), 100) << w;

    // Clears the hundreds left by the first spread. Without this the whole year would count as
    // already positive and the next service would fill it again.
    Professeurs->ModifierQuotiteHebdomadaire(Prof, 0, Semaines(1, 52));
    // The 7 serves only to mark weeks 10 to 20 as positive; the spread replaces it.
    Professeurs->ModifierQuotiteHebdomadaire(Prof, 7, Semaines(10, 20));
    Professeurs->ModifierQuotiteService(Prof, 10400);
    EXPECT_EQ(Semainier(Prof).GetValeur(9), 0);
    // 200 is 10400 / 52. The divisor stays the whole year even though only 11 weeks receive
    // something; dividing by those 11 would give about 945.
    EXPECT_EQ(Semainier(Prof).GetValeur(10), 200);
    EXPECT_EQ(Semainier(Prof).GetValeur(20), 200);
    EXPECT_EQ(Semainier(Prof).GetValeur(21), 0);
    // One past 50000000, the same bound as the annual, monthly and T1 quotas.
    EXPECT_EQ(MessageRefus([&] { Professeurs->ModifierQuotiteHebdomadaire(Prof, 50000001, Semaines(1, 2)); }),
              u"Contexte d'appel incorrect"_qs);
}

// Shows what the apprenticeship mode changes: the divisor, the effect of a second service, and
// what giving a statute does.
TEST_F(ServiceProfesseurTest, WithTheApprenticeshipModeOnlyAFirstServiceSpreads) {
    // The mode is switched on after the constructor has already given the statute, so that first
    // ModifierStatut ran without it.
    test::CommeUnAppel(S.Base(),
                       [&] { S.Base().ObjetRequis<TParametresConfiguration>()->SetActivationCFA(true); });
    Professeurs->ModifierQuotiteHebdomadaire(Prof, 0, Semaines(1, 52));
    Professeurs->ModifierQuotiteService(Prof, 4100);
    // A first service: over the whole year, divided by 41 weeks.
    EXPECT_EQ(Semainier(Prof).GetValeur(52), 100);
    // A second spread would bring week 52 to 200. The service is stored but the weekly row keeps
    // its 100.
    Professeurs->ModifierQuotiteService(Prof, 8200);
    EXPECT_EQ(Lu(Prof).QuotiteService, 8200);
    EXPECT_EQ(Semainier(Prof).GetValeur(52), 100);
    // The statute gives its own service then.
    Professeurs->ModifierStatut(Prof, Statut, false);
    // 19200 is the quota the statute was created with. Giving the teacher the statute it already
    // has is enough to replace the 8200 set above.
    EXPECT_EQ(Lu(Prof).QuotiteService, 19200);
}

// A relation row between teacher and class exists only while its cost differs from the teacher's
// default. The test therefore moves each side in turn, first the default and then the class cost,
// and looks for the row after each step.
TEST_F(ServiceProfesseurTest, PerClassCostsKeepOnlyWhatDiffersFromTheDefault) {
    auto* couts = S.Base().ObjetRequis<TXiCoutHoraire>();
    auto* relations = S.Base().ObjetRequis<TXiRelationCoutProfesseur>();
    // Values the generated planning holds no cost of: a cost exists once.
    TypeCoutHoraire c;
    // Initialised before Valeur is set so that the other fields hold proper defaults. The same
    // record then serves for the second cost, with only the value changed.
    couts->InitialiserArticle(&c);
    c.Valeur = 40017;
    const uint32_t quarante = couts->AjouterArticle(c);
    c.Valeur = 55017;
    const uint32_t cinquante = couts->AjouterArticle(c);
    const uint32_t p = S.P.ProfesseurCharge;
    TypeEnsembleCardinal promotions;
    // Only classes the teacher teaches can keep a cost, so the test takes one from this set and
    // needs it not to be empty.
    S.Base().ObjetRequis<TRequetesProfesseurs>()->GetPromotionsDuProfesseur(p, promotions);
    ASSERT_GT(promotions.Count(), 0);
    const uint32_t promo = promotions[0];
    // A class of its own: the busiest teacher shares courses with every generated one.
    TNumero<TXiRessource> etrangere;
    ServiceDeLaBaseRequis<IServiceClasse>(*S.Liste())->Creer(u"ETR"_qs, u"Etrangere"_qs, 20, etrangere);
    ASSERT_FALSE(promotions.Contains(etrangere));

    // One class and no cost: classes and costs are matched by position, so arrays of different
    // lengths are refused.
    EXPECT_EQ(MessageRefus([&] { Professeurs->AffecterCoutPromo(p, {promo}, {}); }),
              u"Modification impossible"_qs);
    // The class the teacher does not teach is passed over without a refusal, and the other one in
    // the same call still gets its cost.
    Professeurs->AffecterCoutPromo(p, {promo, etrangere}, {quarante, quarante});
    ASSERT_NE(relations->ChercherRelation(p, promo), 0u);
    EXPECT_EQ(relations->ChercherRelation(p, etrangere), 0u);
    // The default taking that cost removes the relation.
    Professeurs->ModifierCoutParDefaut(p, quarante);
    EXPECT_EQ(relations->ChercherRelation(p, promo), 0u);
    // 55017 differs from the default, now 40017, so the row comes back. Giving the class 40017
    // afterwards removes it, just as changing the default did.
    Professeurs->AffecterCoutPromo(p, {promo}, {cinquante});
    EXPECT_NE(relations->ChercherRelation(p, promo), 0u);
    Professeurs->AffecterCoutPromo(p, {promo}, {quarante});
    EXPECT_EQ(relations->ChercherRelation(p, promo), 0u);
}

// Checks the kinds that are refused, then counts rows to show that adding is idempotent and that
// one removal undoes it.
TEST_F(ServiceProfesseurTest, APreferredDiplomaIsAClassTDOrOptionAndComesOnce) {
    auto* relations = S.Base().ObjetRequis<TXiRelationProfesseurDiplome>();
    const uint32_t classe = S.P.Classes.front();
    for (const uint32_t mauvais : {S.P.Salles.front(), S.P.Professeurs.front()}) {
        // With cContinuer the refusal does not leave the call as an exception; it has to be read
        // in the messages of the returned result.
        const Ref<IResultat> r = Professeurs->AjouterDiplomePreferentielTableau({Prof}, mauvais, cContinuer);
        ASSERT_TRUE(r);
        EXPECT_TRUE(MessageResultatComplet(r.get(), u"\n"_qs).contains(u"Contexte d'appel incorrect"_qs));
    }
    // Measured rather than assumed to be zero, since the generated planning may hold relations of
    // its own.
    const int32_t avant = relations->NombreArticles();
    Professeurs->AjouterDiplomePreferentielTableau({Prof}, classe, cAnnuler);
    // The second identical call must neither fail nor add a row: the count rises by one in all.
    Professeurs->AjouterDiplomePreferentielTableau({Prof}, classe, cAnnuler);
    EXPECT_EQ(relations->NombreArticles(), avant + 1);
    Professeurs->SupprimerDiplomePreferentielTableau({Prof}, classe, cAnnuler);
    EXPECT_EQ(relations->NombreArticles(), avant);
}

TEST_F(ServiceProfesseurTest, PasswordsFirstNamesAndReceptionFlags) {
    // Seven characters are refused and eight accepted just below, which places the minimum at
    // exactly eight.
    EXPECT_EQ(MessageRefus([&] { Professeurs->ModifierMotDePasse(Prof, u"7chars!"_qs); }),
              u"Modification impossible"_qs);
    Professeurs->ModifierMotDePasse(Prof, u"8chars!!"_qs);
    EXPECT_EQ(Lu(Prof).MotDePasse, u"8chars!!"_qs);
    Professeurs->GenererAutomatiquementMotDePasseTableau({Prof}, 12, cAnnuler);
    EXPECT_EQ(Lu(Prof).MotDePasse.size(), 12);

    // The stored first name changes nothing, even on a class; a namesake is refused.
    Professeurs->ModifierPrenom(S.P.Classes.front(), Lu(S.P.Classes.front()).Prenom);
    TNumero<TXiRessource> autre;
    // The same name and code with another first name is accepted, so the first name takes part in
    // what makes a teacher unique. Renaming this one to Prof would make it equal to the fixture's
    // teacher.
    Professeurs->Creer(u"T1"_qs, u"Essai"_qs, u"Autre"_qs, 0, autre);
    EXPECT_EQ(MessageRefus([&] { Professeurs->ModifierPrenom(autre, u"Prof"_qs); }),
              u"Cet article existe déjà"_qs);

    // The number is emptied explicitly so that the refusal does not depend on what Creer leaves in
    // it.
    Professeurs->ModifierTelephonePortable(Prof, {});
    // This refusal comes back as a result with a message, not as an exception, and a caller that
    // ignores the return value would miss it. Success gives a null result, as the last line of the
    // test shows.
    const Ref<IResultat> refus = Professeurs->ModifierReceptionSMS(Prof, true);
    ASSERT_TRUE(refus);
    EXPECT_EQ(
        refus->GetMessage(),
        u"Il est impossible d'autoriser une personne sans numéro de téléphone portable à recevoir des SMS."_qs);
    EXPECT_FALSE(Lu(Prof).AvecReceptionSMS);
    EXPECT_FALSE(Professeurs->ModifierReceptionSMS(Prof, false));
}

// The quota row is born with the teacher, and both it and the cost relations go when the resource
// is deleted through the general resource service, not the teacher one.
TEST_F(ServiceProfesseurTest, ANewTeacherHasItsQuotaRowAndTakesItAway) {
    ASSERT_NE(Quotites()->NumeroQuotitesProfesseur(Prof), 0u);
    uint32_t cout = 0;
    {
        TypeCoutHoraire c;
        c.Valeur = 33;
        cout = S.Base().ObjetRequis<TXiCoutHoraire>()->AjouterArticle(c);
    }
    // The relation is stored under class number 0, which is accepted although it is no class of
    // the teacher. It must exist before the deletion, or its absence afterwards would prove
    // nothing.
    Professeurs->AffecterCoutPromo(Prof, {0}, {cout});
    auto* relations = S.Base().ObjetRequis<TXiRelationCoutProfesseur>();
    ASSERT_NE(relations->ChercherRelation(Prof, 0), 0u);
    Ref<IServiceRessource>(ServiceDeLaBaseRequis<IServiceRessource>(*S.Liste()))->Supprimer(Prof);
    EXPECT_FALSE(Ressources->ArticleExiste(Prof));
    // 0 is the answer for a teacher without a quota row, so no separate existence test is needed.
    EXPECT_EQ(Quotites()->NumeroQuotitesProfesseur(Prof), 0u);
    EXPECT_EQ(relations->ChercherRelation(Prof, 0), 0u);
}

// The local functions wrap the same service but answer with a number, a bool or a message where
// the service throws or returns a result. The steps build on one another: the phone number has to
// come before the SMS flag.
TEST_F(ServiceProfesseurTest, TheLocalCallsReachTheTeacherService) {
    const uint32_t p =
        CreerProfesseurParService(ContexteEnCours(), S.Base(), u"L1"_qs, u"Local"_qs, u"Appel"_qs, 0);
    ASSERT_NE(p, 0u);
    EXPECT_EQ(Lu(p).Genre, TypeGenreRessource::Professeur);
    EXPECT_TRUE(ModifierEmailProfesseurParService(ContexteEnCours(), S.Base(), p, u"l@exemple.fr"_qs));
    EXPECT_EQ(Lu(p).Email, u"l@exemple.fr"_qs);
    // Five characters fall under the same minimum of eight; the refusal becomes false here instead
    // of an exception.
    EXPECT_FALSE(ModifierMotDePasseProfesseurParService(ContexteEnCours(), S.Base(), p, u"court"_qs));
    EXPECT_TRUE(ModifierMotDePasseProfesseurParService(ContexteEnCours(), S.Base(), p, u"assez long"_qs));
    EXPECT_TRUE(
        ModifierTelephonePortableIndicatifProfesseurParService(ContexteEnCours(), S.Base(), p, u"+33"_qs));
    EXPECT_EQ(Lu(p).Telephone.Portable.Indicatif, u"+33"_qs);
    QString message;
    // The dialling code set above is not enough: without the number itself the flag is refused and
    // the reason is put in message.
    EXPECT_FALSE(ModifierReceptionSMSProfesseurParService(ContexteEnCours(), S.Base(), p, true, message));
    EXPECT_FALSE(message.isEmpty());
    EXPECT_TRUE(
        ModifierTelephonePortableProfesseurParService(ContexteEnCours(), S.Base(), p, u"0600000000"_qs));
    EXPECT_TRUE(ModifierReceptionSMSProfesseurParService(ContexteEnCours(), S.Base(), p, true, message));
    EXPECT_TRUE(Lu(p).AvecReceptionSMS);
    EXPECT_TRUE(ModifierReceptionEMAILProfesseurParService(ContexteEnCours(), S.Base(), p, true, message));
    EXPECT_TRUE(Lu(p).AvecReceptionEMAIL);
}

// The fixture creates its teacher before the consultation user is connected, so only the calls
// made in the test body are subject to that user's rights.
TEST_F(ServiceProfesseurTest, ACallerWithoutTheTeachersRightChangesNothing) {
    test::TBaseUtilisateursEssai utilisateurs;
    utilisateurs.ConnecterConsultation(&S.Base());
    EXPECT_EQ(MessageRefus([&] { Professeurs->ModifierEmail(Prof, u"x@y.z"_qs); }),
              u"Droits insuffisants"_qs);
    // 10 is well within the bounds, so the refusal can only come from the rights.
    EXPECT_EQ(MessageRefus([&] { Professeurs->ModifierQuotiteService(Prof, 10); }),
              u"Droits insuffisants"_qs);
    EXPECT_TRUE(Lu(Prof).Email.isEmpty());
}

}  // namespace
}  // namespace test_professeurs
}  // namespace orv
