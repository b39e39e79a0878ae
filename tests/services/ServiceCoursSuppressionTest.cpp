/*
 * Tests what deleting or cancelling a course does to the rows that refer to it. The first tests
 * call the service directly, with SupprimerCoursEtDependances run inside DansTransaction; the
 * later ones go through the interface's SupprimerTableau with week 2 locked, where failures come
 * back in a result instead of being raised. Both fixtures build courses from scratch on the same
 * generated planning, then read the tables back by number. A row that goes is checked with
 * ArticleExiste, and a row that stays is checked for a course link reset to 0.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesCours.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/Absences.h"
#include "model/planning/AnnulationCours.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/MemoCours.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationCoursCursus.h"
#include "services/courses/ServiceCours.h"
#include "services/frame/ResultatBaseOV.h"
#include "support/ContexteAppelEssai.h"
#include "support/PlanningServiceCours.h"
#include "support/PlanningServicesCours.h"
#include "support/RecensementServiceLocal.h"

namespace orv {
namespace {

using test::SemainesRC;
// Passed by the Supprimer helper, so that one refused course does not stop the others in the same
// array.
constexpr auto cContinuerSuppression = TypeOptionOperationTableau::OOT_ContinuerSiErreur;

// The booking service as the deletion reaches it: records the refusals asked for and
// answers an error when told to.
class TDemandesReservationTemoin : public TObjetInterfacable, public virtual IServiceDemandeReservation {
    ORV_INTERFACES(TObjetInterfacable, IServiceDemandeReservation)
public:
    TDemandesReservationTemoin() : TObjetInterfacable(false) {}
    // Stores what it was asked and touches no booking request. A null result stands for success,
    // and Refuser switches it to a "deletion impossible" result.
    Ref<IResultat> ModifierEtatDemandeTableau(const TTableauNumeros<TXiDemandeReservation>& ATableau,
                                              TypeEtatDemandeReservation AEtat, TNumero<TXiRessource>,
                                              bool ASuppression, int32_t& ANombreCoursProbleme, bool,
                                              TypeOptionOperationTableau AOption) override {
        ANombreCoursProbleme = 0;
        Demandes = ATableau;
        Etat = AEtat;
        Suppression = ASuppression;
        Option = AOption;
        return Refuser ? NouveauResultat<TResultatBaseSuppressionImpossible>() : Ref<IResultat>();
    }

    TCardinalDynArray Demandes;
    // The initial state, deletion flag and option all differ from the values the test expects, so
    // a match proves that the service really passed them.
    TypeEtatDemandeReservation Etat = TypeEtatDemandeReservation::tdrDemandeAttente;
    bool Suppression = true;
    TypeOptionOperationTableau Option = TypeOptionOperationTableau::OOT_AnnulerSiErreur;
    bool Refuser = false;
};

class SuppressionCoursTest : public testing::Test {
protected:
    uint32_t Motif() {
        auto* motifs = P.B.ObjetRequis<TXiMotifAnnulation>();
        TypeMotifAnnulation m;
        motifs->InitialiserArticle(&m);
        // Reasons are known by their label: each one gets its own.
        m.Libelle = u"Grève %1"_qs.arg(++FMotifs);
        return motifs->AjouterArticle(m);
    }
    const TypeCours& C(uint32_t n) const { return P.Article(n); }

    // Declared before Prof, whose initialiser reads the teachers from it.
    test::TPlanningServiceCours P;
    uint32_t Prof = P.P.Professeurs.at(0);
    int FMotifs = 0;
};

TEST_F(SuppressionCoursTest, ACourseGoesWithWhatHangsOnItWhileCopiesAndCancellationsStay) {
    const uint32_t n = P.CoursPlace(3, SemainesRC(1, 4));
    const uint32_t relation = P.Relier(n, Prof, SemainesRC(1, 4));
    // The copy points at the original through NumeroCoursCopie, the link that the deletion has to
    // reset without removing the copy.
    const uint32_t copie = P.CoursPlace(5, SemainesRC(1, 4), [&](TypeCours& c) { c.NumeroCoursCopie = n; });
    auto* memos = P.B.ObjetRequis<TXiMemoCours>();
    TypeMemoCours m;
    m.Texte = u"salle info"_qs;
    const uint32_t memo = memos->AjouterArticle(m);
    P.Modifier(n, [&](TypeCours& c) { c.NumeroMemo = memo; });
    auto* appels = P.B.ObjetRequis<TXiAppel>();
    TypeAppel appel;
    appel.NumeroCours = n;
    appel.Semaine = 2;
    const uint32_t a = appels->AjouterArticle(appel);
    auto* cursus = P.B.ObjetRequis<TXiRelationCoursCursus>();
    TypeRelationCoursCursus rc;
    rc.NumeroCours = n;
    rc.NumeroCursus = P.P.Cursus.at(0);
    const uint32_t lienCursus = cursus->AjouterArticle(rc);
    // Made while the course still exists, over week 2 only. It is a record of its own and has to
    // outlive the course.
    const uint32_t annulation = P.Service->CreerAnnulationCours(n, SemainesRC(2, 2), Motif());
    auto* protections = P.B.ObjetRequis<TXiProtectionCours>();
    TypeProtectionCours pr;
    pr.NumeroCours = n;
    pr.Administre = TypeAdministre{TypeGenreAdministre::User, P.P.Utilisateurs.back()};
    const uint32_t protection = protections->AjouterArticle(pr);
    Ref<IResultat> r;
    P.Service->AjouterDisponibiliteCours(n, 0, r, TypeGenreDisponibilite::GRDisponibilite, cDomainePlein, 3);

    P.Service->DansTransaction([&] { P.Service->SupprimerCoursEtDependances(n, true); });
    EXPECT_FALSE(P.Cours->ArticleExiste(n));
    EXPECT_FALSE(P.Relations->ArticleExiste(relation));
    EXPECT_FALSE(memos->ArticleExiste(memo));
    EXPECT_FALSE(appels->ArticleExiste(a));
    EXPECT_FALSE(cursus->ArticleExiste(lienCursus));
    EXPECT_FALSE(protections->ArticleExiste(protection));
    // Fatal, because the next line reads the copy's row and needs it to exist.
    ASSERT_TRUE(P.Cours->ArticleExiste(copie));
    EXPECT_EQ(C(copie).NumeroCoursCopie, 0u);
    auto* annulations = P.B.ObjetRequis<TXiAnnulationCours>();
    ASSERT_TRUE(annulations->ArticleExiste(annulation));
    // The cancellation remains as a row but no longer names a course, so it does not point at a
    // deleted number.
    EXPECT_EQ(annulations->GetPointeurArticleExistant(annulation)->NumeroCours, 0u);
}

TEST_F(SuppressionCoursTest, BookingRequestsAreRefusedThroughTheBookingService) {
    auto* demandes = P.B.ObjetRequis<TXiDemandeReservation>();
    const uint32_t n = P.CoursPlace(3, SemainesRC(1, 4));
    TypeDemandeReservation d;
    demandes->InitialiserArticle(&d);
    d.NumeroDemandeur = Prof;
    d.NumeroCours = n;
    const uint32_t demande = demandes->AjouterArticle(d);
    // The connected user answers it as one of its recipients.
    TypeRelationDemandeReservationDestinataire dest;
    dest.NumeroDemandeReservation = demande;
    dest.Destinataire = {TypeGenreAdministre::User, P.P.Utilisateurs.front()};
    P.B.ObjetRequis<TXiRelationDemandeReservationDestinataire>()->AjouterArticle(dest);
    // No witness is registered yet, so this goes through the real booking service and the
    // request's own row shows the outcome.
    P.Service->DansTransaction([&] { P.Service->SupprimerCoursEtDependances(n, true); });
    EXPECT_FALSE(P.Cours->ArticleExiste(n));
    ASSERT_TRUE(demandes->ArticleExiste(demande));
    const TypeDemandeReservation& refusee = *demandes->GetPointeurArticleExistant(demande);
    EXPECT_EQ(refusee.EtatDemande, TypeEtatDemandeReservation::tdrDemandeRefusee);
    EXPECT_EQ(refusee.NumeroCours, 0u);
    // The direct link to the course is cleared, yet a non-zero history number remains on the
    // request as a trace of it.
    EXPECT_NE(refusee.HistoriqueCours, 0u);

    // A refusal that fails keeps the course.
    const uint32_t m = P.CoursPlace(3, SemainesRC(1, 4));
    // The same filled-in request is reused for a second course; only the course number changes.
    d.NumeroCours = m;
    const uint32_t autre = demandes->AjouterArticle(d);
    // Declared before its registration, so that it is destroyed after it: the base never holds a
    // witness that is already gone.
    TDemandesReservationTemoin temoin;
    test::TRecensementServiceLocal<IServiceDemandeReservation> recensement(P.B, &temoin);
    temoin.Refuser = true;
    // The booking service returns its error as a result, and the deletion turns it into a raised
    // refusal, which abandons the transaction and keeps the course.
    EXPECT_EQ(test::MessageRefus([&] {
                  P.Service->DansTransaction([&] { P.Service->SupprimerCoursEtDependances(m, true); });
              }),
              u"Suppression impossible"_qs);
    EXPECT_TRUE(P.Cours->ArticleExiste(m));
    // Exactly one number is expected: the first request was detached from its course earlier and
    // does not concern this one.
    EXPECT_EQ(temoin.Demandes, TCardinalDynArray{autre});
    EXPECT_EQ(temoin.Etat, TypeEtatDemandeReservation::tdrDemandeRefusee);
    EXPECT_FALSE(temoin.Suppression);
    EXPECT_EQ(temoin.Option, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    // Same course and same request, with only the answer changed: the deletion now succeeds, so
    // the refusal was all that held it back.
    temoin.Refuser = false;
    P.Service->DansTransaction([&] { P.Service->SupprimerCoursEtDependances(m, true); });
    EXPECT_FALSE(P.Cours->ArticleExiste(m));
}

TEST_F(SuppressionCoursTest, ACancellationRecordsEachResourceOnItsOwnPart) {
    // A group over weeks 1-4 and one of its classes over 1-6; the teacher over 1-6.
    const uint32_t groupe = P.Ressource(TypeGenreRessource::Groupe, u"G1"_qs);
    const uint32_t classe = P.P.Classes.at(0);
    TNumero<TXiRelationRessources> lien;
    // Makes the class part of the group, which is why the weeks recorded for one affect those
    // recorded for the other.
    ServiceDeLaBaseRequis<IServiceRessource>(*P.Liste())->CreerRelationRessources(groupe, classe, lien);
    const uint32_t n = P.CoursPlace(3, SemainesRC(1, 6));
    P.Relier(n, groupe, SemainesRC(1, 4));
    P.Relier(n, classe, SemainesRC(1, 6));
    P.Relier(n, Prof, SemainesRC(1, 6));

    // Weeks 3 to 8 are asked for and the course covers 1 to 6, so the cancellation keeps 3 to 6.
    // The group, present over 1 to 4, is recorded on 3 and 4. The class is present throughout, but
    // 3 and 4 are already covered by its group, which leaves it 5 and 6. The teacher has no such
    // overlap and gets 3 to 6.
    const uint32_t a = P.Service->CreerAnnulationCours(n, SemainesRC(3, 8), Motif());
    const TypeAnnulationCours x = *P.B.ObjetRequis<TXiAnnulationCours>()->GetPointeurArticleExistant(a);
    EXPECT_EQ(x.NumeroCours, n);
    EXPECT_EQ(x.DomaineAnnulation, SemainesRC(3, 6));
    EXPECT_EQ(x.Place, 3);
    auto* liens = P.B.ObjetRequis<TXiRelationAnnulationCoursRessource>();
    std::vector<uint32_t> relations;
    liens->ListerRessourcesDeAnnulation(a, relations);
    // Keyed by resource so that the comparison does not depend on the order of the rows, while a
    // missing or additional resource still shows.
    std::map<uint32_t, TypeDomaine> parRessource;
    for (uint32_t r : relations) {
        const auto* rel = liens->GetPointeurArticleExistant(r);
        parRessource[rel->NumeroRessource] = rel->DomaineRelation;
    }
    EXPECT_EQ(parRessource,
              (std::map<uint32_t, TypeDomaine>{
                  {groupe, SemainesRC(3, 4)}, {classe, SemainesRC(5, 6)}, {Prof, SemainesRC(3, 6)}}));

    // Without a right on courses, or with no reason, nothing is recorded.
    const int32_t avant = P.B.ObjetRequis<TXiAnnulationCours>()->NombreArticles();
    EXPECT_FALSE(
        test::MessageRefus([&] { P.Service->CreerAnnulationCours(n, SemainesRC(3, 8), 0); }).isEmpty());
    // Created before the block without rights, so that the refusal inside it can only come from
    // CreerAnnulationCours.
    const uint32_t motif = Motif();
    {
        const test::TAppelEssai sansDroit(&P.B, 99u);
        EXPECT_EQ(test::MessageRefus([&] { P.Service->CreerAnnulationCours(n, SemainesRC(3, 8), motif); }),
                  u"Droits insuffisants"_qs);
    }
    // Neither the missing reason nor the missing right may leave a row behind, so the count must
    // not have moved.
    EXPECT_EQ(P.B.ObjetRequis<TXiAnnulationCours>()->NombreArticles(), avant);
}

// Deletion through the registry's course service over all weeks, week 2 locked.
class SupprimerTableauTest : public SuppressionCoursTest {
protected:
    void SetUp() override { P.Temps->SetDomaineVerrouillage(SemainesRC(2, 2)); }
    // By default it deletes over all weeks, without history, reason or forcing; each test
    // overrides only what it is about. AForcer comes last here but is the third argument of
    // SupprimerTableau.
    Ref<IResultat> Supprimer(const TCardinalDynArray& ACours, TypeDomaine ADomaine = cDomainePlein,
                             bool AAvecHistorique = false, uint32_t AMotif = 0, bool AForcer = false) {
        return P.Interface->SupprimerTableau(ACours, ADomaine, AForcer, true, AAvecHistorique, AMotif,
                                             cContinuerSuppression);
    }
    // Empty for a null result as well as for one without error. Only the first message is read;
    // EnErreur tells which numbers failed.
    static QString Echec(const Ref<IResultat>& AResultat) {
        if (!AResultat || !AResultat->EstErreur()) return {};
        const TypeTableauResultats r = AResultat->GetResultats();
        return r.empty() ? u"?"_qs : r.front()->GetMessage();
    }
    // Gives an empty array when the result does not offer IResultatOperationTableau, so a plain
    // success lists no failing course.
    static TCardinalDynArray EnErreur(const Ref<IResultat>& AResultat) {
        const Ref<IResultatOperationTableau> t = Supports<IResultatOperationTableau>(AResultat);
        return t ? t->ArticlesEnErreur() : TCardinalDynArray();
    }
    // The state is set as the course is created and the teacher is linked over the same weeks, so
    // that a shortened course should show a shortened relation too.
    uint32_t CoursDuProf(TypeEtatCours AEtat, TypeDomaine ASemaines) {
        const uint32_t n = P.CoursPlace(3, ASemaines, [&](TypeCours& c) { c.Etat = AEtat; });
        P.Relier(n, Prof, ASemaines);
        return n;
    }
    // Returns one domain per relation, so comparing with a single-element vector also checks that
    // the relation was not duplicated.
    std::vector<TypeDomaine> SemainesRelations(uint32_t ACours) {
        std::vector<uint32_t> relations;
        P.Relations->ListerRelationsDuCours(ACours, relations);
        std::vector<TypeDomaine> d;
        for (uint32_t r : relations) d.push_back(P.Relations->GetPointeurArticleExistant(r)->DomaineRelation);
        return d;
    }
};

TEST_F(SupprimerTableauTest, TheStateOfACourseDecidesWhatItsDeletionTakes) {
    const QString refus = u"Erreur(s) lors de la suppression d'un article"_qs;
    struct Cas {
        const char* Nom;
        TypeEtatCours Etat;
        bool Reste;            // the course is still there afterwards
        TypeDomaine Semaines;  // its weeks then
        QString Echec;
    };
    // Courses start on weeks 1 to 4 with week 2 locked. A placed one loses 1, 3 and 4 and lives on
    // with week 2, without an error; failed and unplaced ones ignore the lock and disappear; the
    // last two states are refused and keep all four weeks.
    const Cas cas[] = {
        {"placed: the locked week stays", Pose, true, SemainesRC(2, 2), {}},
        {"failed: every week goes", EnEchec, false, {}, {}},
        {"to place: every week goes", APoser, false, {}, {}},
        {"imposed: refused", Impose, true, SemainesRC(1, 4), refus},
        {"always placed: refused", TjsPose, true, SemainesRC(1, 4), refus},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        const uint32_t n = CoursDuProf(c.Etat, SemainesRC(1, 4));
        const Ref<IResultat> r = Supprimer({n});
        EXPECT_EQ(Echec(r), c.Echec);
        // Fatal, because the checks after it read the course's row. When the course was expected
        // to go, the loop moves on before reaching them.
        ASSERT_EQ(P.Cours->ArticleExiste(n), c.Reste);
        if (!c.Reste) continue;
        EXPECT_EQ(C(n).DomaineCours, c.Semaines);
        // The stored number of weeks must follow the domain: 1 for the placed course cut down to
        // week 2, 4 for the refused ones.
        EXPECT_EQ(C(n).NombreSemaines, int32_t(c.Semaines.NombreSemaines()));
        EXPECT_EQ(C(n).Etat, c.Etat);
        // The teacher's relation is cut along with the course, so it must cover the same remaining
        // weeks.
        EXPECT_EQ(SemainesRelations(n), std::vector<TypeDomaine>{c.Semaines});
    }
}

TEST_F(SupprimerTableauTest, RightsProtectionAndForcingDecideWhetherACourseMayGo) {
    // A failed course loses all its weeks, locked or not, so nothing but the right decides whether
    // it remains here.
    const uint32_t n = CoursDuProf(EnEchec, SemainesRC(1, 4));
    {
        const test::TAppelEssai sansDroit(&P.B, 99u);
        EXPECT_EQ(Echec(Supprimer({n})), u"Erreur(s) lors de la suppression d'un article"_qs);
        EXPECT_TRUE(P.Cours->ArticleExiste(n));
        // Still without the right, but with AForcer set: the deletion refused just above now goes
        // through.
        EXPECT_EQ(Echec(Supprimer({n}, cDomainePlein, false, 0, true)), QString());
    }
    EXPECT_FALSE(P.Cours->ArticleExiste(n));
}

// A family of two fixed placed children (weeks 1 and 3-4, each with its own teacher so
// that they never merge) under a parent over 1, 3 and 4.
struct FamilleSuppression {
    uint32_t Pere, Fils1, Fils2;
};

TEST_F(SupprimerTableauTest, EveryChildDeletedTakesTheParentAndAChildFailsUnderItsParent) {
    // AEtat2 sets the state of the second child alone. Each call creates a new teacher for it, so
    // the two children keep different resources.
    const auto famille = [&](TypeEtatCours AEtat2) {
        const uint32_t autre = P.Ressource(TypeGenreRessource::Professeur, u"Autre"_qs);
        FamilleSuppression f;
        f.Pere = P.CoursPlace(3, SemainesRC(1, 1) + SemainesRC(3, 4));
        f.Fils1 = CoursDuProf(Pose, SemainesRC(1, 1));
        f.Fils2 = P.CoursPlace(3, SemainesRC(3, 4), [&](TypeCours& c) { c.Etat = AEtat2; });
        P.Relier(f.Fils2, autre, SemainesRC(3, 4));
        P.Lier(f.Pere, f.Fils1);
        P.Lier(f.Pere, f.Fils2);
        // Called once both children are linked, so that it works on the complete family.
        P.Service->MAJRelationsCoursPourPere(f.Pere);
        return f;
    };
    const FamilleSuppression a = famille(Pose);
    // The locked week 2 is in neither child, so the lock holds nothing back and both can disappear
    // entirely, leaving a parent with no child.
    EXPECT_EQ(Echec(Supprimer({a.Fils1, a.Fils2})), QString());
    EXPECT_FALSE(P.Cours->ArticleExiste(a.Fils1));
    EXPECT_FALSE(P.Cours->ArticleExiste(a.Fils2));
    EXPECT_FALSE(P.Cours->ArticleExiste(a.Pere));

    // An imposed child is refused and reported under its parent's number; its sibling
    // goes, and the family left with the imposed child alone compacts into one course.
    const FamilleSuppression b = famille(Impose);
    const Ref<IResultat> r = Supprimer({b.Fils1, b.Fils2});
    EXPECT_EQ(EnErreur(r), TCardinalDynArray{b.Pere});
    EXPECT_FALSE(P.Cours->ArticleExiste(b.Fils1));
    // Compaction may keep either the child's number or the parent's, so the test follows whichever
    // still exists. State and weeks must be the imposed child's in both cases.
    const uint32_t reste = P.Cours->ArticleExiste(b.Fils2) ? b.Fils2 : b.Pere;
    ASSERT_TRUE(P.Cours->ArticleExiste(reste));
    EXPECT_EQ(C(reste).ParenteCours, TypeParenteCours::CoursSimple);
    EXPECT_EQ(C(reste).Etat, Impose);
    EXPECT_EQ(C(reste).DomaineCours, SemainesRC(3, 4));
}

TEST_F(SupprimerTableauTest, AMobileChildKeepsNoMoreOccurrencesThanItsPotentialWeeksLeft) {
    // Two mobile unplaced children among weeks 1-8: 5 occurrences and 2.
    const uint32_t autre = P.Ressource(TypeGenreRessource::Professeur, u"Mobile"_qs);
    // Only the number of occurrences varies. No actual weeks are set, just the potential weeks 1
    // to 8 among which the occurrences may fall.
    const auto mobile = [&](int32_t ASeances) {
        return P.NouveauCours([&](TypeCours& c) {
            c.Etat = APoser;
            c.CoursMobile = true;
            c.Fractionnement = TypeGenreFractionnement::SansSuperposition;
            c.DomainePotentiel = SemainesRC(1, 8);
            c.NombreSemaines = ASeances;
        });
    };
    // The parent's 7 occurrences are the sum of its children's 5 and 2.
    const uint32_t pere = mobile(7), fils = mobile(5), frere = mobile(2);
    P.Relier(fils, Prof, SemainesRC(1, 8));
    P.Relier(frere, autre, SemainesRC(1, 8));
    P.Lier(pere, fils);
    P.Lier(pere, frere);
    P.Service->MAJRelationsCoursPourPere(pere);

    // Treated weeks outside its potential weeks change nothing: refused.
    Ref<IResultat> r = Supprimer({fils}, SemainesRC(20, 21));
    EXPECT_EQ(Echec(r), u"Erreur sur traitement comptabilisée dans les Echecs"_qs);
    // As with the imposed child above, the failure is listed under the parent's number although
    // the child was the one given.
    EXPECT_EQ(EnErreur(r), TCardinalDynArray{pere});
    EXPECT_EQ(C(fils).NombreSemaines, 5);

    // Removing weeks 5 to 8 from the potential 1 to 8 leaves 1 to 4. Four weeks cannot hold 5
    // occurrences, so the number drops to 4 and the course stays.
    r = Supprimer({fils}, SemainesRC(5, 8));
    EXPECT_EQ(Echec(r), QString());
    ASSERT_TRUE(P.Cours->ArticleExiste(fils));
    EXPECT_EQ(C(fils).NombreSemaines, 4);
}

TEST_F(SupprimerTableauTest, ACopyStaysAndTheRecordedCancellationLetsGoOfTheDeletedCourse) {
    // Weeks 3 to 6 avoid the locked week 2, so the course can go completely instead of being cut
    // down.
    const uint32_t n = CoursDuProf(Pose, SemainesRC(3, 6));
    const uint32_t copie = P.CoursPlace(5, SemainesRC(3, 6), [&](TypeCours& c) { c.NumeroCoursCopie = n; });
    auto* annulations = P.B.ObjetRequis<TXiAnnulationCours>();
    const int32_t avant = annulations->NombreArticles();

    // A reason that is not a row fails the course with history asked, and keeps it.
    EXPECT_FALSE(Echec(Supprimer({n}, cDomainePlein, true, 0)).isEmpty());
    EXPECT_TRUE(P.Cours->ArticleExiste(n));

    EXPECT_EQ(Echec(Supprimer({n}, cDomainePlein, true, Motif())), QString());
    EXPECT_FALSE(P.Cours->ArticleExiste(n));
    ASSERT_TRUE(P.Cours->ArticleExiste(copie));
    EXPECT_EQ(C(copie).NumeroCoursCopie, 0u);
    // Exactly one more than at the start: the failed attempt with reason 0 must not have left a
    // cancellation behind.
    ASSERT_EQ(annulations->NombreArticles(), avant + 1);
    // The deletion does not answer the number of the cancellation it records, so the row is
    // recognised by its weeks. Its place is still 3, that of the deleted course, whereas the copy
    // is at 5.
    for (uint32_t a : annulations->ListeNumeros()) {
        const TypeAnnulationCours& x = *annulations->GetPointeurArticleExistant(a);
        if (x.DomaineAnnulation != SemainesRC(3, 6)) continue;
        EXPECT_EQ(x.NumeroCours, 0u);
        EXPECT_EQ(x.Place, 3);
    }
}

TEST_F(SupprimerTableauTest, EachCourseIsJournalledWithTheOutcomeOfItsDeletion) {
    // Has to exist before the deletion, since it is read afterwards for what was journalled
    // meanwhile.
    test::TJournalCoursTemoin journal;
    const uint32_t supprime = CoursDuProf(APoser, SemainesRC(1, 4));
    const uint32_t impose = CoursDuProf(Impose, SemainesRC(1, 4));
    // Stands for a number with no course behind it, to compare a deletion that raises with one
    // that is merely refused.
    const uint32_t inexistant = 4000000;
    const Ref<IResultat> r = Supprimer({supprime, impose, inexistant});
    // Both the imposed and the unknown course are in error, in the order given, although the
    // journal below words their outcomes differently.
    EXPECT_EQ(EnErreur(r), (TCardinalDynArray{impose, inexistant}));
    // A refusal raised nothing: its deletion counts as carried out.
    const std::vector<std::pair<QString, uint32_t>> attendus{{u"Succès de la suppression"_qs, supprime},
                                                             {u"Succès de la suppression"_qs, impose},
                                                             {u"Echec de la suppression"_qs, inexistant}};
    EXPECT_EQ(journal.Intitules, attendus);
    // Entries of other operations are ignored. The expected 3 is one per number given, failures
    // included.
    int32_t suppressions = 0;
    for (const auto& [operation, cours] : journal.Entrees)
        if (operation == TypeOperationUtilisateur::TO_CoursSuppression) ++suppressions;
    EXPECT_EQ(suppressions, 3);
    // An empty array deletes nothing and answers nothing.
    EXPECT_FALSE(Supprimer({}));
}

}  // namespace
}  // namespace orv
