// The student service, its memberships, and the guardian and student-guardian link
// services, on a generated planning in service.
#include <gtest/gtest.h>

#include <QSet>
#include <functional>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Absences.h"
#include "model/planning/Eleve.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/Responsable.h"
#include "placement/model/AppelsLocauxServices.h"
#include "services/frame/ResultatOperationTableau.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

using test::MessageRefus;
// Table operations given this option go on after a failing item and report the failures in their
// result.
constexpr auto cContinuer = TypeOptionOperationTableau::OOT_ContinuerSiErreur;

// The tests act through the services and check through the tables of the same base, so they see
// what was stored and not just what a call answered.
class ServiceEleveTest : public testing::Test {
protected:
    // Names, first name and birth date make a key of the table: each first name is new.
    uint32_t Nouvel(const QString& ANom) {
        // The service writes the new student's number into n, which then converts to the plain
        // number the tests use.
        TNumero<TXiEleve> n;
        Eleves->Creer(ANom, u"Prénom %1"_qs.arg(++FPrenoms), 0, false, n);
        return n;
    }
    // Looks the record up again on each call, so a check made after a change reads the table's
    // current state.
    const TypeEleve& Lu(uint32_t n) { return *TableEleves->GetPointeurArticleExistant(n); }
    // The web-space password length the publication sets.
    void LongueurMotDePasse(uint32_t ALongueur) {
        // ASSERT_EQ returns from the function it stands in, which must be void; on failure it
        // leaves this helper but does not stop the calling test.
        ASSERT_EQ(test::DefinirLongueurMotDePasse(S.Base(), ALongueur), ALongueur);
    }
    // Adds the period straight to the table, without the service's checks, so a test can start
    // from any state, overlapping periods included.
    uint32_t Relation(uint32_t AEleve, uint32_t ARessource, TDateTime AEntree, TDateTime ASortie) {
        TypeRelationRessourceEleve r;
        Relations->InitialiserArticle(&r);
        // The kind is read from the resource itself, so the same helper serves classes and TD
        // groups.
        r.GenreRessource = S.Base().ObjetRequis<TXiRessource>()->GetGenre(ARessource);
        r.NumeroRessource = ARessource;
        r.NumeroEleve = AEleve;
        r.DateEntree = AEntree;
        r.DateSortie = ASortie;
        return Relations->AjouterArticle(r);
    }
    // The student's periods in the resource, by entry date.
    std::vector<std::pair<TDateTime, TDateTime>> Periodes(uint32_t AEleve, uint32_t ARessource) {
        std::vector<std::pair<TDateTime, TDateTime>> v;
        for (const uint32_t n : Relations->RelationsDEleveDansRessource(AEleve, ARessource)) {
            const TypeRelationRessourceEleve& r = *Relations->GetPointeurArticleExistant(n);
            v.emplace_back(r.DateEntree, r.DateSortie);
        }
        // Pairs sort by entry date, then by exit date; an entry date of 0, meaning no start limit,
        // comes first.
        std::sort(v.begin(), v.end());
        return v;
    }
    uint32_t Responsable(const QString& APortable = {}) {
        TypeResponsable r;
        TableResponsables->InitialiserArticle(&r);
        // The number of guardians already in the table goes into the name, so guardians created
        // one after another are named differently.
        r.Nom = u"Garant %1"_qs.arg(TableResponsables->NombreArticles());
        r.TelephonePortable.Numero = APortable;
        TNumero<TXiResponsable> n;
        Responsables->CreerSurModele(r, n);
        return n;
    }
    // Goes through the service, so a refused rank is raised to the caller, and a test can wrap
    // this helper in MessageRefus.
    uint32_t Lien(uint32_t AEleve, uint32_t AResponsable, uint32_t ANiveau = 1) {
        TypeRelationEleveResponsable r;
        r.NumeroEleve = AEleve;
        r.NumeroResponsable = AResponsable;
        r.Niveau = ANiveau;
        TNumero<TXiRelationEleveResponsable> n;
        LiensResponsables->CreerSurModele(r, n);
        return n;
    }

    int FPrenoms = 0;
    // The members below are initialised from S, so it has to stay declared before them.
    test::TPlanningServicesCours S;
    // No user is connected at the start; tests about missing rights connect the consultation
    // profile only once their data is in place.
    test::TBaseUtilisateursEssai Utilisateurs;
    TXiEleve* TableEleves = S.Base().ObjetRequis<TXiEleve>();
    TXiRelationRessourceEleve* Relations = S.Base().ObjetRequis<TXiRelationRessourceEleve>();
    TXiResponsable* TableResponsables = S.Base().ObjetRequis<TXiResponsable>();
    TXiRelationEleveResponsable* TableLiens = S.Base().ObjetRequis<TXiRelationEleveResponsable>();
    // The dates in the tests are offsets from this first date of the year, so they hold whatever
    // year the generated planning has.
    TDateTime Premiere = S.Base().ObjetRequis<TParametresTemps>()->PremiereDate();
    Ref<IServiceEleve> Eleves = ServiceDeLaBaseRequis<IServiceEleve>(*S.Liste());
    Ref<IServiceResponsable> Responsables = ServiceDeLaBaseRequis<IServiceResponsable>(*S.Liste());
    Ref<IServiceRelationEleveResponsable> LiensResponsables =
        ServiceDeLaBaseRequis<IServiceRelationEleveResponsable>(*S.Liste());
};

TEST_F(ServiceEleveTest, LoginsComeFromTheSurnameAndPasswordsFromTheUnambiguousAlphabet) {
    // The repeated surname makes the second login take the suffix 2, and "de la Tour" loses its
    // spaces to become "delaTour".
    const uint32_t a = Nouvel(u"Zorglub"_qs), b = Nouvel(u"Zorglub"_qs), c = Nouvel(u"de la Tour"_qs);
    EXPECT_EQ(Lu(a).IdentifiantConnexion, u"Zorglub");
    EXPECT_EQ(Lu(b).IdentifiantConnexion, u"Zorglub2");
    EXPECT_EQ(Lu(c).IdentifiantConnexion, u"delaTour");
    EXPECT_TRUE(Lu(a).EstPublie);
    EXPECT_FALSE(Lu(a).AvecReceptionSMS);
    for (const uint32_t longueur : {0u, 12u}) {
        // The length is set before the student is created, because the password is generated at
        // creation.
        LongueurMotDePasse(longueur);
        const QString motDePasse = Lu(Nouvel(u"Essai"_qs)).MotDePasse;
        // A length of 0 means none was set and gives eight characters; 12 is followed as it is.
        EXPECT_EQ(motDePasse.size(), longueur == 0 ? 8 : 12);
        // A set drops duplicates, so equal sizes mean that no character occurs twice in the
        // password.
        EXPECT_EQ(QSet<QChar>(motDePasse.begin(), motDePasse.end()).size(), motDePasse.size())
            << motDePasse.toStdString();
        // These letters and digits are easily mistaken for one another when read, so a generated
        // password may not contain them.
        for (const QChar x : motDePasse)
            EXPECT_FALSE(u"GILO016gilo"_qs.contains(x)) << motDePasse.toStdString();
    }
}

TEST_F(ServiceEleveTest, PasswordsKeepTheirMinimumLengthAndAZeroCountClearsThem) {
    const uint32_t e = Nouvel(u"Essai"_qs);
    // With no length set, the seven characters of "abcdefg" are refused; with a length of 6, the
    // same password is accepted below.
    LongueurMotDePasse(0);
    EXPECT_EQ(MessageRefus([&] { Eleves->ModifierMotDePasse(e, u"abcdefg"_qs); }),
              u"Modification impossible");
    LongueurMotDePasse(6);
    Eleves->ModifierMotDePasse(e, u"abcdefg"_qs);
    EXPECT_EQ(Lu(e).MotDePasse, u"abcdefg");
    const TCardinalDynArray tableau{e};
    // The count passed in decides the length: 10 characters here, although the publication length
    // is 6. A null result means that no item failed.
    EXPECT_EQ(Eleves->GenererAutomatiquementMotDePasseTableau(tableau, 10, cContinuer), nullptr);
    EXPECT_EQ(Lu(e).MotDePasse.size(), 10);
    // A count of 0 does not fall back to a default length as the publication setting does; it
    // empties the password.
    Eleves->GenererAutomatiquementMotDePasseTableau(tableau, 0, cContinuer);
    EXPECT_TRUE(Lu(e).MotDePasse.isEmpty());
}

// Clashes are answered in three ways, depending on the identifier: raised, silently not stored, or
// returned as a result.
TEST_F(ServiceEleveTest, IdentifiersStayUniqueAmongTheStudents) {
    const uint32_t a = Nouvel(u"Alpha"_qs), b = Nouvel(u"Beta"_qs);
    Eleves->ModifierIdentifiant(a, u"ID1"_qs);
    Eleves->ModifierIdentifiantCAS(a, u"CAS1"_qs);
    // Another student's identifier or login is refused; the student's own is no change.
    EXPECT_EQ(MessageRefus([&] { Eleves->ModifierIdentifiant(b, u"ID1"_qs); }), u"Modification impossible");
    // Spaces are dropped before the comparison, so "Al pha" clashes with the login "Alpha" of the
    // first student.
    EXPECT_EQ(MessageRefus([&] { Eleves->ModifierIdentifiantConnexion(b, u"Al pha"_qs); }),
              u"Modification impossible");
    // MessageRefus gives an empty text when nothing was refused: a student may be given again the
    // value already held.
    EXPECT_EQ(MessageRefus([&] { Eleves->ModifierIdentifiant(a, u"ID1"_qs); }), u"");
    EXPECT_EQ(MessageRefus([&] { Eleves->ModifierIdentifiantConnexion(a, u"Alpha"_qs); }), u"");
    // This clash raises nothing; the check below finds the second student's CAS identifier still
    // empty.
    Eleves->ModifierIdentifiantCAS(b, u"CAS1"_qs);
    EXPECT_TRUE(Lu(b).Identifiant.isEmpty());
    EXPECT_TRUE(Lu(b).IdentifiantCAS.isEmpty());
    EXPECT_EQ(Lu(b).IdentifiantConnexion, u"Beta");
    // Spaces go at both ends and in the middle, so "abc" is what is stored.
    Eleves->ModifierIdentifiantConnexion(b, u" a b c "_qs);
    EXPECT_EQ(Lu(b).IdentifiantConnexion, u"abc");
    EXPECT_EQ(Eleves->EffacerIdentifiantConnexionTableau({b}, cContinuer), nullptr);
    EXPECT_TRUE(Lu(b).IdentifiantConnexion.isEmpty());

    // The national number: a clash is answered, not raised.
    EXPECT_EQ(Eleves->ModifierNumeroNational(a, u"N1"_qs), nullptr);
    // Callers have to look at the returned result here, since a national number already in use
    // raises no exception.
    const Ref<IResultat> refus = Eleves->ModifierNumeroNational(b, u"N1"_qs);
    ASSERT_NE(refus, nullptr);
    EXPECT_EQ(refus->GetMessage(), u"Modification impossible");
    EXPECT_TRUE(Lu(b).NumeroNational.isEmpty());
}

TEST_F(ServiceEleveTest, SMSNeedAMobileNumberForStudentsAndGuardians) {
    const QString message =
        u"Il est impossible d'autoriser une personne sans numéro de téléphone portable à recevoir des SMS."_qs;
    const uint32_t e = Nouvel(u"Essai"_qs);
    // The refusal comes back as a result carrying the message, so a caller that ignores it would
    // not notice that the flag stayed false.
    const Ref<IResultat> refus = Eleves->ModifierReceptionSMS(e, true);
    ASSERT_NE(refus, nullptr);
    EXPECT_EQ(refus->GetMessage(), message);
    EXPECT_FALSE(Lu(e).AvecReceptionSMS);
    // The mobile number must be stored before the permission is asked for again; the same call
    // then succeeds.
    Eleves->ModifierTelephonePortable(e, u"0601020304"_qs);
    EXPECT_EQ(Eleves->ModifierReceptionSMS(e, true), nullptr);
    EXPECT_TRUE(Lu(e).AvecReceptionSMS);

    const uint32_t sans = Responsable(), avec = Responsable(u"0605060708"_qs);
    // The guardian without a number is first in the list, so the second one's change also shows
    // that the operation went on after the failure.
    const Ref<IResultat> tableau =
        Responsables->ModifierAutorisationSMSTableau({sans, avec}, true, cContinuer);
    ASSERT_NE(tableau, nullptr);
    // The result lists the failing articles only, here the one guardian with no mobile number.
    EXPECT_EQ(Supports<IResultatOperationTableau>(tableau)->ArticlesEnErreur(), TCardinalDynArray{sans});
    EXPECT_FALSE(TableResponsables->GetPointeurArticleExistant(sans)->SMSAutorise);
    EXPECT_TRUE(TableResponsables->GetPointeurArticleExistant(avec)->SMSAutorise);
    EXPECT_EQ(Responsables->ModifierAutorisationSMS(avec, true), nullptr);
    // Withdrawing the permission needs no number, so this is accepted for the guardian who has
    // none.
    EXPECT_EQ(Responsables->ModifierAutorisationSMS(sans, false), nullptr);
}

// The student calls of the placement side reach the service and report its refusals.
TEST_F(ServiceEleveTest, PlacementCallsGoThroughTheService) {
    TBaseXiOV& b = S.Base();
    ASSERT_TRUE(CreerEleveParService(ContexteEnCours(), b, u"Durand"_qs, u"Léa"_qs, 0, true));
    // The creation answers only true or false and leaves the cursor on the new student; the number
    // is read at once, before another call can move the cursor.
    const uint32_t e = TableEleves->GestionCourant()->NumeroArticleCourant();
    EXPECT_EQ(Lu(e).Nom, u"Durand");
    EXPECT_EQ(Lu(e).IdentifiantConnexion, u"Durand");
    // These functions turn the service's refusals into false. The date 0 asks for a membership
    // without a start limit, so repeating the insertion finds the student already a member.
    EXPECT_TRUE(InsererDansLaRessourceParService(ContexteEnCours(), b, e, S.P.Classes.at(0), 0));
    EXPECT_FALSE(InsererDansLaRessourceParService(ContexteEnCours(), b, e, S.P.Classes.at(0),
                                                  0));  // already a member
    EXPECT_TRUE(RetirerDeLaRessourceParService(ContexteEnCours(), b, e, S.P.Classes.at(0), true));
    EXPECT_TRUE(Periodes(e, S.P.Classes.at(0)).empty());
    QString message;
    // The student has no mobile number, so the call fails and the reason arrives in message.
    EXPECT_FALSE(ModifierReceptionSMSEleveParService(ContexteEnCours(), b, e, true, message));
    EXPECT_FALSE(message.isEmpty());
    EXPECT_TRUE(ModifierNomJFEleveParService(ContexteEnCours(), b, e, u"Martin"_qs));
    EXPECT_TRUE(ModifierVilleEleveParService(ContexteEnCours(), b, e, 0));
    // City 0, meaning none, is accepted above, while a number that matches no city is refused.
    EXPECT_FALSE(ModifierVilleEleveParService(ContexteEnCours(), b, e, 999999));
    EXPECT_TRUE(ModifierRedoublantEleveParService(ContexteEnCours(), b, e, true));
    EXPECT_TRUE(ModifierNumeroNationalEleveParService(ContexteEnCours(), b, e, u"123"_qs));
    // The number "123" has just been given to the first student, so another student cannot take
    // it.
    EXPECT_FALSE(ModifierNumeroNationalEleveParService(ContexteEnCours(), b, Nouvel(u"Autre"_qs), u"123"_qs));
    EXPECT_EQ(Lu(e).NomJF, u"Martin");
    EXPECT_TRUE(Lu(e).InfoAnnee.Redoublant);
}

// Each case starts from the student's periods in a class and runs one change.
TEST_F(ServiceEleveTest, MembershipPeriodCases) {
    const uint32_t classe = S.P.Classes.at(0), autre = S.P.Classes.at(1);
    const TDateTime P = Premiere;
    using Periodes_ = std::vector<std::pair<TDateTime, TDateTime>>;
    // Changer receives the relation numbers in the order of Avant, so r[0] is the first period
    // listed. Apres is checked for refused changes as well, where it equals Avant.
    struct Cas {
        const char* Nom;
        Periodes_ Avant;
        // Given the student and the relations made, in the order of Avant.
        std::function<void(uint32_t, const std::vector<uint32_t>&)> Changer;
        const char16_t* Refus;  // nullptr: accepted
        Periodes_ Apres;        // in the class
    };
    // Makes the change for the insertion cases. D is captured by value because it is a parameter
    // of the outer lambda and is gone once that returns; the rest belongs to the test and can be
    // captured by reference.
    const auto inserer = [&](TDateTime D) {
        return [&, D](uint32_t e, const std::vector<uint32_t>&) {
            TNumero<TXiRelationRessourceEleve> cree;
            Eleves->InsererDansLaRessource(e, classe, D, cree);
        };
    };
    // A 0 in a period means no limit on that side, so {0, 0} is the whole year. Periods in one
    // class are kept apart by at least a day: an entry at P + 10 after an exit at P + 9 extends
    // the earlier period instead of starting a new one, and stops at the end of a following period
    // that it reaches.
    const std::vector<Cas> cas = {
        {"a date already covered is refused",
         {{0, 0}},
         inserer(P + 10),
         u"Cet article existe déjà",
         {{0, 0}}},
        {"a date outside the year is refused", {}, inserer(P - 5), u"Cet article existe déjà", {}},
        {"the day after a period extends it", {{P + 1, P + 9}}, inserer(P + 10), nullptr, {{P + 1, 0}}},
        {"the day after a period joins it to the next",
         {{P + 1, P + 9}, {P + 20, P + 30}},
         inserer(P + 10),
         nullptr,
         {{P + 1, P + 30}}},
        {"date 0 moves a later entry to 0", {{P + 20, 0}}, inserer(0), nullptr, {{0, 0}}},
        {"an exit the day before the next period joins them",
         {{P + 1, P + 5}, {P + 10, P + 30}},
         [&](uint32_t, const std::vector<uint32_t>& r) {
             // The new exit P + 9 is the day before the second entry P + 10, so no day separates
             // the two periods and one remains, from P + 1 to P + 30.
             Eleves->ModifierDateSortieDansLaPromoEleve(r[0], P + 9);
         },
         nullptr,
         {{P + 1, P + 30}}},
        {"an exit over the next period is refused",
         {{P + 1, P + 5}, {P + 10, P + 30}},
         [&](uint32_t, const std::vector<uint32_t>& r) {
             // P + 12 lies inside the second period, so the two would overlap; the change is
             // refused instead of merging them.
             Eleves->ModifierDateSortieDansLaPromoEleve(r[0], P + 12);
         },
         u"Modification impossible",
         {{P + 1, P + 5}, {P + 10, P + 30}}},
        {"an entry after the exit is refused",
         {{P + 1, P + 9}},
         [&](uint32_t, const std::vector<uint32_t>& r) {
             // The entry P + 15 would come after the period's own exit, P + 9.
             Eleves->ModifierDateEntreeDansLaPromoEleve(r[0], P + 15);
         },
         u"Modification impossible",
         {{P + 1, P + 9}}},
        {"an entry the day after the previous period joins them",
         {{P + 1, P + 5}, {P + 10, P + 30}},
         [&](uint32_t, const std::vector<uint32_t>& r) {
             // The mirror of the exit case: the second period now starts at P + 6, the day after
             // the first ends, and the two become one.
             Eleves->ModifierDateEntreeDansLaPromoEleve(r[1], P + 6);
         },
         nullptr,
         {{P + 1, P + 30}}},
        {"a change of promotion leaves the class on the day and joins another",
         {{0, 0}},
         [&](uint32_t e, const std::vector<uint32_t>&) {
             // The last list names the class to leave and the one before it the class to join:
             // classe ends on P + 9, the eve of the change, and autre runs from P + 10 without an
             // end.
             EXPECT_EQ(Eleves->ModifierPromotionsTableau({e}, P + 10, {}, {}, {autre}, {classe}, cContinuer),
                       nullptr);
             EXPECT_EQ(Periodes(e, autre), (Periodes_{{P + 10, 0}}));
         },
         nullptr,
         {{0, P + 9}}},
        {"a promotion for the whole year replaces the dated periods",
         {{P + 1, P + 5}, {P + 10, P + 30}},
         [&](uint32_t e, const std::vector<uint32_t>&) {
             // With date 0 the class goes in the first list, and its two dated periods give way to
             // a single one without limits.
             Eleves->ModifierPromotionsTableau({e}, 0, {classe}, {}, {}, {}, cContinuer);
         },
         nullptr,
         {{0, 0}}},
        {"a promotion date outside the year is refused",
         {{0, 0}},
         [&](uint32_t e, const std::vector<uint32_t>&) {
             // The date is refused for the operation as a whole: it is raised despite the continue
             // option, not reported per student in a result.
             Eleves->ModifierPromotionsTableau({e}, P - 1, {}, {}, {}, {classe}, cContinuer);
         },
         u"Modification impossible",
         {{0, 0}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // A new student for each case, so that memberships left by one case cannot affect the
        // next.
        const uint32_t e = Nouvel(u"Membre"_qs);
        std::vector<uint32_t> relations;
        for (const auto& [entree, sortie] : c.Avant) relations.push_back(Relation(e, classe, entree, sortie));
        const QString refus = MessageRefus([&] { c.Changer(e, relations); });
        // A null Refus is compared as an empty text, which is what MessageRefus gives when the
        // change is accepted.
        EXPECT_EQ(refus, c.Refus ? QString::fromUtf16(c.Refus) : QString());
        EXPECT_EQ(Periodes(e, classe), c.Apres);
    }
}

TEST_F(ServiceEleveTest, TheYearsNewDatesDeleteOrOpenTheMembershipsOutsideThem) {
    const uint32_t e = Nouvel(u"Annee"_qs), classe = S.P.Classes.at(0), td = S.P.TD.at(0);
    const TDateTime P = Premiere;
    // Against the new dates P + 7 to P + 300, this period has ended before the first day and is
    // deleted.
    Relation(e, classe, P, P + 5);
    // Starts before the new first day but runs past it, so it is kept and its entry becomes 0.
    Relation(e, classe, P + 3, P + 40);
    // Ends after the new last day, so its exit becomes 0 and its entry P + 20 stays.
    Relation(e, td, P + 20, P + 400);
    Eleves->SupprimerPromotionsAffecteesHorsDate(P + 7, P + 300);
    EXPECT_EQ(Periodes(e, classe), (std::vector<std::pair<TDateTime, TDateTime>>{{0, P + 40}}));
    EXPECT_EQ(Periodes(e, td), (std::vector<std::pair<TDateTime, TDateTime>>{{P + 20, 0}}));
}

// A second student shares the class and the guardian, so the test also shows what must survive the
// deletion.
TEST_F(ServiceEleveTest, DeletingAStudentTakesItsMembershipsAbsencesAndGuardianLinks) {
    const uint32_t e = Nouvel(u"Parti"_qs), garde = Nouvel(u"Reste"_qs);
    TNumero<TXiRelationRessourceEleve> cree;
    Eleves->InsererDansLaRessource(e, S.P.Classes.at(0), 0, cree);
    Eleves->InsererDansLaRessource(e, S.P.TD.at(0), 0, cree);
    Eleves->InsererDansLaRessource(garde, S.P.Classes.at(0), 0, cree);
    const uint32_t responsable = Responsable();
    // Both students are linked to one guardian; only the deleted student's link may go.
    Lien(e, responsable);
    const uint32_t lienGarde = Lien(garde, responsable);
    auto* absences = S.Base().ObjetRequis<TXiAbsenceEleve>();
    TypeAbsenceEleve a;
    absences->InitialiserArticle(&a);
    a.NumeroEleve = e;
    a.SemaineDebut = a.SemaineFin = 3;
    absences->AjouterArticle(a);

    // A null result means that the student was deleted without error, dependent rows included.
    EXPECT_EQ(Eleves->SupprimerTableau({e}, cContinuer), nullptr);
    EXPECT_FALSE(TableEleves->ArticleExiste(e));
    EXPECT_TRUE(Relations->RelationsDEleve(e).empty());
    EXPECT_TRUE(absences->AbsencesDEleve(e).empty());
    EXPECT_TRUE(TableLiens->RelationsDEleve(e).empty());
    EXPECT_TRUE(TableLiens->ArticleExiste(lienGarde));
    EXPECT_EQ(Periodes(garde, S.P.Classes.at(0)).size(), 1u);
    // No right to delete students: nothing goes.
    Utilisateurs.ConnecterConsultation(&S.Base());
    EXPECT_EQ(MessageRefus([&] { Eleves->Supprimer(garde); }), u"Droits insuffisants");
    EXPECT_TRUE(TableEleves->ArticleExiste(garde));
}

TEST_F(ServiceEleveTest, GuardiansAndTheirLinks) {
    const uint32_t e = Nouvel(u"Enfant"_qs), r = Responsable();
    // The rank is 1 or 2, on creation and on modification.
    EXPECT_EQ(MessageRefus([&] { Lien(e, r, 3); }), u"Contexte d'appel incorrect");
    const uint32_t lien = Lien(e, r, 1);
    // This is a copy: changing its rank does not touch the table until Modifier accepts it, so the
    // refused 3 is never stored.
    TypeRelationEleveResponsable l = *TableLiens->GetPointeurArticleExistant(lien);
    l.Niveau = 3;
    EXPECT_EQ(MessageRefus([&] { LiensResponsables->Modifier(lien, l); }), u"Contexte d'appel incorrect");
    l.Niveau = 2;
    LiensResponsables->Modifier(lien, l);
    EXPECT_EQ(TableLiens->GetPointeurArticleExistant(lien)->Niveau, 2u);

    // City 0 clears the city and is accepted; a number that matches no city is refused with a
    // message.
    Responsables->ModifierVille(r, 0);
    EXPECT_FALSE(MessageRefus([&] { Responsables->ModifierVille(r, 999999); }).isEmpty());

    // A guardian goes with their links.
    Responsables->Supprimer(r);
    EXPECT_FALSE(TableResponsables->ArticleExiste(r));
    EXPECT_FALSE(TableLiens->ArticleExiste(lien));

    // A consultation profile changes neither guardians nor links.
    const uint32_t r2 = Responsable();
    // A new guardian and link are needed because the first ones were just deleted, and they are
    // created before the consultation profile takes the rights away.
    const uint32_t lien2 = Lien(e, r2);
    Utilisateurs.ConnecterConsultation(&S.Base());
    EXPECT_EQ(MessageRefus([&] { Responsables->Supprimer(r2); }), u"Droits insuffisants");
    EXPECT_EQ(MessageRefus([&] { LiensResponsables->ModifierDestinataireCourrier(lien2, true); }),
              u"Droits insuffisants");
    // The refused deletion of the guardian did not take the link with it.
    EXPECT_TRUE(TableLiens->ArticleExiste(lien2));
}

}  // namespace
}  // namespace orv
