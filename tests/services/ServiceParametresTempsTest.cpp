/*
 * Checks what a change of the school year's first date does to the data stored by week. A positive
 * shift lowers week numbers and a negative one raises them; rows pushed wholly outside weeks 1 to
 * 52 are deleted, those partly outside are cut, and a shift of zero drops absences, roll calls and
 * booking requests. The fixture writes rows straight into the tables, calls ModifierPremiereDate
 * with the new date and the shift, then reads the tables back. Further tests cover the closing of
 * elapsed weeks, the calls made to the course service, the order of the moves, the indexes and a
 * rollback.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Absences.h"
#include "model/planning/Cours.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/QuotitesProfesseur.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/reference/Calendrier.h"
#include "model/users/CopieUtilisateur.h"
#include "services/tables/ServiceParametresTemps.h"
#include "support/ContexteAppelEssai.h"
#include "support/PlanningServicesCours.h"
#include "support/RecensementServiceLocal.h"
#include "xi/Hook.h"

namespace orv {
namespace {

TypeDomaine SemainesTemps(std::initializer_list<int> ASemaines) {
    TypeDomaine d;
    for (int s : ASemaines) d.AjouterSemaine(unsigned(s));
    return d;
}

// Both ends belong to the interval: weeks 1 to 6 less weeks 1 and 2 leave four weeks.
TypeDomaine IntervalleTemps(int ADebut, int AFin) {
    TypeDomaine d;
    d.AjouterIntervalle(ADebut, AFin);
    return d;
}

// The shift is subtracted from the week number. With 2, weeks 1, 2, 3 and 10 become -1, 0, 1 and
// 8, so the first two are lost; with -1, week 52 becomes 53 and is lost. The lost weeks are given
// by their numbers before the shift, the shifted domain by the numbers after it.
TEST(DecalageDomaine, WeeksMoveBackByTheShiftAndThoseLeavingTheYearAreDropped) {
    struct Cas {
        TypeDomaine Domaine;
        int32_t Decalage;
        TypeDomaine Decale, Perdues;
    };
    const Cas cas[] = {
        {SemainesTemps({1, 2, 3, 10}), 2, SemainesTemps({1, 8}), SemainesTemps({1, 2})},
        {SemainesTemps({1, 51, 52}), -1, SemainesTemps({2, 52}), SemainesTemps({52})},
        {IntervalleTemps(1, 52), 0, IntervalleTemps(1, 52), {}},
        {IntervalleTemps(1, 52), 52, {}, IntervalleTemps(1, 52)},
        {IntervalleTemps(1, 52), -60, {}, IntervalleTemps(1, 52)},
        {{}, 3, {}, {}},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(DecalerDomaine(c.Domaine, c.Decalage), c.Decale) << c.Decalage;
        EXPECT_EQ(SemainesPerduesParDecalage(c.Domaine, c.Decalage), c.Perdues) << c.Decalage;
    }
}

// The generated small planning in service, emptied of the week-based rows a case sets.
class ServiceParametresTempsTest : public testing::Test {
protected:
    // The generated absences and roll calls are removed so that a test can compare the whole
    // content of these two tables with the rows it adds itself.
    ServiceParametresTempsTest() {
        for (uint32_t n : Absences->ListeNumeros()) Absences->SupprimerArticle(n);
        for (uint32_t n : Appels->ListeNumeros()) Appels->SupprimerArticle(n);
    }
    // The end place is the same for all absences made here, so they differ by student and weeks
    // alone. Tests that need other places write their rows themselves.
    uint32_t Absence(uint32_t AEleve, uint32_t ADebut, uint32_t AFin) {
        TypeAbsenceEleve a;
        Absences->InitialiserArticle(&a);
        a.NumeroEleve = AEleve;
        a.SemaineDebut = ADebut;
        a.SemaineFin = AFin;
        a.PlaceFin = 3;
        return Absences->AjouterArticle(a);
    }
    uint32_t Appel(uint32_t ACours, uint32_t ASemaine) {
        TypeAppel a;
        a.NumeroCours = ACours;
        a.Semaine = ASemaine;
        return Appels->AjouterArticle(a);
    }
    // (start, end) of each absence left, in number order.
    std::vector<std::pair<uint32_t, uint32_t>> SemainesAbsences() const {
        std::vector<std::pair<uint32_t, uint32_t>> v;
        for (uint32_t n : Absences->ListeNumeros()) {
            const TypeAbsenceEleve& a = *Absences->GetPointeurArticleExistant(n);
            v.emplace_back(a.SemaineDebut, a.SemaineFin);
        }
        return v;
    }
    std::vector<uint32_t> SemainesAppels() const {
        std::vector<uint32_t> v;
        for (uint32_t n : Appels->ListeNumeros()) v.push_back(Appels->GetPointeurArticleExistant(n)->Semaine);
        return v;
    }
    // A booking request like a generated one, without rooms, recipients or courses of its
    // own.
    uint32_t NouvelleDemande() {
        TypeDemandeReservation d;
        Demandes->InitialiserArticle(&d);
        d.GenreDemandeur = TypeDemandeurDemandeReservation::ddrProfesseur;
        d.NumeroDemandeur = S.P.Professeurs.front();
        d.DomaineDemande = IntervalleTemps(10, 12);
        return Demandes->AjouterArticle(d);
    }
    // A refused request over ASemaines with what the booking service deletes with it: an
    // initial room, a recipient and its course picture with one resource.
    uint32_t DemandeAvecLiens(TypeDomaine ASemaines) {
        // The rows are created in the order of their references: the course picture first, because
        // the request stores its number, then the initial room and the recipient, because they
        // store the number of the request.
        TBaseXiOV& b = S.Base();
        const uint32_t salle = S.P.Salles.front();
        TypeDemandeReservationHistoriqueCours h;
        b.ObjetRequis<TXiDemandeReservationHistoriqueCours>()->InitialiserArticle(&h);
        h.DureeDemande = 2;
        const uint32_t historique = b.ObjetRequis<TXiDemandeReservationHistoriqueCours>()->AjouterArticle(h);
        TypeRelationDemandeReservationHistoriqueCoursRessource hr;
        hr.NumeroDemandeReservationHistoriqueCours = historique;
        hr.NumeroRessource = S.P.Professeurs.front();
        hr.DomaineRessource = ASemaines;
        b.ObjetRequis<TXiRelationDemandeReservationHistoriqueCoursRessource>()->AjouterArticle(hr);
        const uint32_t d = NouvelleDemande();
        // The request is copied, changed and written back with ModifierArticle, so the change goes
        // through the table and not straight into the stored article.
        TypeDemandeReservation x = *Demandes->GetPointeurArticleExistant(d);
        x.DomaineDemande = ASemaines;
        x.EtatDemande = TypeEtatDemandeReservation::tdrDemandeRefusee;
        x.HistoriqueCours = historique;
        Demandes->ModifierArticle(d, x);
        TypeRelationDemandeReservationSalleInitiale si;
        si.NumeroDemandeReservation = d;
        si.NumeroRessource = salle;
        b.ObjetRequis<TXiRelationDemandeReservationSalleInitiale>()->AjouterArticle(si);
        TypeRelationDemandeReservationDestinataire dest;
        dest.NumeroDemandeReservation = d;
        dest.Destinataire = {TypeGenreAdministre::Grp,
                             b.ObjetRequis<TXiCopieGroupeUtilisateur>()->ListeNumeros().front()};
        b.ObjetRequis<TXiRelationDemandeReservationDestinataire>()->AjouterArticle(dest);
        return d;
    }
    // Whether the request left anything behind: a row, a room, a recipient or a picture.
    bool DemandeEtLiensPartis(uint32_t d, uint32_t AHistorique) const {
        // The picture's number is passed in because it is stored in the request: once the request
        // is deleted it can no longer be read from there. A caller must note it before the shift.
        TBaseXiOV& b = S.Base();
        return !Demandes->ArticleExiste(d) &&
               b.ObjetRequis<TXiRelationDemandeReservationSalleInitiale>()
                   ->GetSallesInitialesDeDemande(d)
                   .empty() &&
               b.ObjetRequis<TXiRelationDemandeReservationDestinataire>()
                   ->GetRelationsDeDemande(d, {TypeGenreAdministre::Grp, TypeGenreAdministre::User})
                   .empty() &&
               !b.ObjetRequis<TXiDemandeReservationHistoriqueCours>()->ArticleExiste(AHistorique) &&
               b.ObjetRequis<TXiRelationDemandeReservationHistoriqueCoursRessource>()
                   ->GetRessourcesDeHistorique(AHistorique)
                   .empty();
    }
    // A membership of the student in the first class, written directly.
    uint32_t Membre(uint32_t AEleve, TDateTime AEntree, TDateTime ASortie) {
        // The dates are written as given, without passing through a service, so a case can place a
        // membership across either end of the year.
        TypeRelationRessourceEleve r;
        Membres->InitialiserArticle(&r);
        r.GenreRessource = TypeGenreRessource::Classe;
        r.NumeroRessource = S.P.Classes.at(0);
        r.NumeroEleve = AEleve;
        r.DateEntree = AEntree;
        r.DateSortie = ASortie;
        return Membres->AjouterArticle(r);
    }
    // Gives access to the methods that are called on the implementation and not through the
    // interface. The cast is to a reference, so another implementation would throw std::bad_cast
    // and not yield a null pointer.
    TServiceParametresTemps& Objet() { return dynamic_cast<TServiceParametresTemps&>(*Service); }

    // S is declared first because every member below is looked up in it during initialisation.
    test::TPlanningServicesCours S;
    TXiAbsenceEleve* Absences = S.Base().ObjetRequis<TXiAbsenceEleve>();
    TXiAppel* Appels = S.Base().ObjetRequis<TXiAppel>();
    TXiDemandeReservation* Demandes = S.Base().ObjetRequis<TXiDemandeReservation>();
    TXiCalendrier* Calendriers = S.Base().ObjetRequis<TXiCalendrier>();
    TParametresTemps* Temps = S.Base().ObjetRequis<TParametresTemps>();
    TXiRelationRessourceEleve* Membres = S.Base().ObjetRequis<TXiRelationRessourceEleve>();
    Ref<IServiceParametresTemps> Service = ServiceDeLaBaseRequis<IServiceParametresTemps>(*S.Liste());
};

// The cases of a change of first date, one row per kind of week-based data: each kind's
// service, once built, adds its rows here.
TEST_F(ServiceParametresTempsTest, FirstDateShiftCases) {
    // Preparer fills these variables and Verifier reads them, both by reference. They must
    // therefore outlive the list of cases, and a case may find values left by the one before.
    const uint32_t eleve = S.P.Eleves.at(0), autre = S.P.Eleves.at(1);
    const uint32_t cours = S.P.Cours.at(0);
    uint32_t demande = 0, sansSemaine = 0, historique = 0, gardee = 0;
    std::vector<uint32_t> membres;
    auto* tableCours = S.Base().ObjetRequis<TXiCours>();
    struct Cas {
        const char* Nom;
        int32_t Decalage;
        std::function<void()> Preparer;
        std::function<void()> Verifier;
    };
    const std::vector<Cas> cas = {
        {"absences with a shift of 2", 2,
         [&] {
             Absence(eleve, 1, 3);
             Absence(autre, 1, 2);
             Absence(eleve, 5, 7);
         },
         [&] {
             // With a shift of 2, weeks 1 to 3 become -1 to 1 and are cut to week 1 alone; 1 to 2
             // become -1 to 0 and the absence goes; 5 to 7 become 3 to 5.
             EXPECT_EQ(SemainesAbsences(), (std::vector<std::pair<uint32_t, uint32_t>>{{1, 1}, {3, 5}}));
         }},
        // The end of a later absence reaches the place of an earlier one's before that
        // one leaves: the moves run from the side the weeks go to.
        {"absences a week later", -1,
         [&] {
             Absence(eleve, 50, 51);
             Absence(eleve, 52, 52);
             Absence(autre, 3, 5);
         },
         [&] {
             // With a shift of -1, weeks 50 to 51 become 51 to 52, the absence in week 52 would
             // fall in week 53 and goes, and 3 to 5 become 4 to 6.
             EXPECT_EQ(SemainesAbsences(), (std::vector<std::pair<uint32_t, uint32_t>>{{51, 52}, {4, 6}}));
         }},
        {"roll calls a week later", -1,
         [&] {
             for (uint32_t s : {5u, 6u, 52u}) Appel(cours, s);
         },
         [&] {
             // Weeks 5 and 6 become 6 and 7. Week 6 is still taken by the second roll call if the
             // first one moves before it, so the order of the moves matters here too.
             EXPECT_EQ(SemainesAppels(), (std::vector<uint32_t>{6, 7}));
         }},
        {"roll calls two weeks earlier", 2,
         [&] {
             for (uint32_t s : {1u, 2u, 3u, 4u}) Appel(cours, s);
         },
         [&] {
             EXPECT_EQ(SemainesAppels(), (std::vector<uint32_t>{1, 2}));
         }},
        // Placed in week 1 only: the course has no week left and is deleted.
        {"a course left without weeks goes", 2,
         [&] {
             TypeCours c;
             tableCours->InitialiserArticle(&c);
             c.Etat = Pose;
             c.Place = 1;
             c.DomaineCours = c.DomainePotentiel = SemainesTemps({1});
             c.NombreSemaines = 1;
             sansSemaine = tableCours->AjouterArticle(c);
         },
         [&] { EXPECT_FALSE(tableCours->ArticleExiste(sansSemaine)); }},
        // The booking service takes a request's rooms, recipients and picture with it.
        {"a booking request left without weeks goes with its links, the others move", 2,
         [&] {
             demande = DemandeAvecLiens(SemainesTemps({1, 2}));
             // The picture's number is read now because the request that holds it is gone when
             // Verifier runs.
             historique = Demandes->GetPointeurArticleExistant(demande)->HistoriqueCours;
             gardee = DemandeAvecLiens(SemainesTemps({2, 3}));
         },
         [&] {
             EXPECT_TRUE(DemandeEtLiensPartis(demande, historique));
             ASSERT_TRUE(Demandes->ArticleExiste(gardee));
             // Of weeks 2 and 3, the first becomes 0 and is dropped, the second becomes 1: the
             // request is kept with the week it has left.
             EXPECT_EQ(Demandes->GetPointeurArticleExistant(gardee)->DomaineDemande, SemainesTemps({1}));
         }},
        {"no shift drops every booking request with its links", 0,
         [&] {
             demande = DemandeAvecLiens(SemainesTemps({20}));
             historique = Demandes->GetPointeurArticleExistant(demande)->HistoriqueCours;
         },
         [&] {
             EXPECT_TRUE(DemandeEtLiensPartis(demande, historique));
             // The request kept by the case before is still in the table when this one starts, so
             // the empty table shows that it was dropped as well.
             EXPECT_EQ(Demandes->NombreArticles(), 0);
         }},
        // Two weeks later: a membership ended before the new first date goes, one begun
        // before it or ending after the new last date is opened at that end.
        {"memberships outside the new year", 2,
         [&] {
             // p is the first date before the shift, and the new year starts at p + 14. The first
             // membership ends at p + 5 and goes. The second begins at p + 3, so its entry is
             // opened. The third ends at p + 400, past the 52 weeks that follow p + 14, so its
             // exit is opened. An open end is stored as 0.
             const TDateTime p = Temps->PremiereDate();
             membres = {Membre(eleve, p, p + 5), Membre(eleve, p + 3, p + 30),
                        Membre(autre, p + 20, p + 400)};
         },
         [&] {
             // The first date has already moved when this runs, so 14 days are taken off to find
             // the p that the memberships were built from.
             const TDateTime p = Temps->PremiereDate() - 14;
             EXPECT_FALSE(Membres->ArticleExiste(membres[0]));
             EXPECT_EQ(Membres->GetPointeurArticleExistant(membres[1])->DateEntree, 0);
             EXPECT_EQ(Membres->GetPointeurArticleExistant(membres[1])->DateSortie, p + 30);
             EXPECT_EQ(Membres->GetPointeurArticleExistant(membres[2])->DateEntree, p + 20);
             EXPECT_EQ(Membres->GetPointeurArticleExistant(membres[2])->DateSortie, 0);
         }},
        {"no shift drops absences, roll calls and booking requests", 0,
         [&] {
             Absence(eleve, 4, 6);
             Appel(cours, 9);
             demande = NouvelleDemande();
         },
         [&] {
             EXPECT_EQ(Absences->NombreArticles(), 0);
             EXPECT_EQ(Appels->NombreArticles(), 0);
             EXPECT_FALSE(Demandes->ArticleExiste(demande));
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // Absences and roll calls are cleared between cases because their checks compare the whole
        // table. Requests, courses and memberships are not cleared; their checks go by number,
        // apart from the count after a shift of zero, which is expected to drop every request
        // anyway.
        for (uint32_t n : Absences->ListeNumeros()) Absences->SupprimerArticle(n);
        for (uint32_t n : Appels->ListeNumeros()) Appels->SupprimerArticle(n);
        // Locked weeks are set before each case, so the empty domain found afterwards is an effect
        // of the shift and not the starting state.
        Temps->SetDomaineVerrouillage(SemainesTemps({3, 4}));
        c.Preparer();
        // The date and the shift are two separate arguments and must agree: 7 days for each week.
        // With a shift of zero the date stays as it is here, and the week-based rows are dropped
        // all the same.
        Service->ModifierPremiereDate(Temps->PremiereDate() + 7 * c.Decalage, c.Decalage);
        EXPECT_TRUE(Temps->DomaineVerrouillage().EstVide());
        c.Verifier();
    }
}

TEST_F(ServiceParametresTempsTest, BookingRequestsAndCalendarsShiftAndEmptyOnesGoOrReset) {
    const std::vector<uint32_t> demandes = {NouvelleDemande(), NouvelleDemande(), NouvelleDemande()};
    const auto poserDemande = [&](uint32_t n, TypeDomaine d) {
        TypeDemandeReservation r = *Demandes->GetPointeurArticleExistant(n);
        r.DomaineDemande = d;
        Demandes->ModifierArticle(n, r);
    };
    for (uint32_t n : demandes) poserDemande(n, IntervalleTemps(10, 12));
    // One request sits at the end of the year, so that it alone survives a shift of 47: weeks 48
    // to 52 become 1 to 5, whereas 10 to 12 fall below week 1.
    poserDemande(demandes[0], IntervalleTemps(48, 52));
    const uint32_t calendrier = Calendriers->ListeNumeros().front();
    TypeCalendrier c = *Calendriers->GetPointeurArticleExistant(calendrier);
    c.Libelle = u"Semestres"_qs;
    // All five periods are given weeks 1 to 10, which a shift of 47 takes out of the year, so the
    // calendar is left with no week in any of them.
    for (TypeGenreCalendrier p : {TypeGenreCalendrier::P1, TypeGenreCalendrier::P2, TypeGenreCalendrier::P3,
                                  TypeGenreCalendrier::P4, TypeGenreCalendrier::P5})
        c.Calendrier[p] = IntervalleTemps(1, 10);
    Calendriers->ModifierArticle(calendrier, c);
    // Holds the values a new calendar starts with. The emptied calendar must come back to these
    // periods while it keeps its label and owner.
    TypeCalendrier defaut;
    Calendriers->InitialiserArticle(&defaut);

    Service->ModifierPremiereDate(Temps->PremiereDate() + 7 * 47, 47);
    EXPECT_EQ(Demandes->GetPointeurArticleExistant(demandes[0])->DomaineDemande, IntervalleTemps(1, 5));
    for (size_t i = 1; i < demandes.size(); ++i) EXPECT_FALSE(Demandes->ArticleExiste(demandes[i]));
    const TypeCalendrier& apres = *Calendriers->GetPointeurArticleExistant(calendrier);
    EXPECT_EQ(apres.Libelle, u"Semestres"_qs);
    EXPECT_EQ(apres.Proprietaire, c.Proprietaire);
    EXPECT_EQ(apres.Calendrier[TypeGenreCalendrier::P1], defaut.Calendrier[TypeGenreCalendrier::P1]);
    EXPECT_EQ(apres.Calendrier[TypeGenreCalendrier::P2], defaut.Calendrier[TypeGenreCalendrier::P2]);
}

TEST_F(ServiceParametresTempsTest, WeeklyQuotasMoveWithTheirWeeks) {
    auto* quotites = S.Base().ObjetRequis<TXiQuotitesProfesseur>();
    ASSERT_GT(quotites->NombreArticles(), 0);
    const uint32_t n = quotites->ListeNumeros().front();
    TypeQuotitesProfesseur q = *quotites->GetPointeurArticleExistant(n);
    q.Quotites.Vider();
    // Two different values are placed at the two ends of the year, so a value that moves can be
    // told from one that is lost. The array is indexed from 0, which puts week w at index w - 1.
    q.Quotites.FValeurs[0] = 10;   // week 1
    q.Quotites.FValeurs[51] = 52;  // week 52
    quotites->ModifierArticle(n, q);
    Service->ModifierPremiereDate(Temps->PremiereDate() - 7, -1);
    const auto& v = quotites->GetPointeurArticleExistant(n)->Quotites.FValeurs;
    // With a shift of -1 the value at index 0 moves to index 1 and index 0 is filled with 0. The
    // value of week 52 has no place after it and is lost; index 51 receives the 0 of week 51.
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 10);
    EXPECT_EQ(v[51], 0);
}

TEST_F(ServiceParametresTempsTest, ConsultantCannotMoveTheYear) {
    // This absence is the witness: a shift of zero, as asked for below, would delete it if the
    // call went through.
    Absence(S.P.Eleves.at(0), 2, 3);
    const TDateTime premiere = Temps->PremiereDate();
    {
        // The consulting caller lasts until the end of this block, so the checks after it run in
        // the ordinary context again.
        const test::TAppelEssai consultant(&S.Base(), 99u);
        EXPECT_EQ(test::MessageRefus([&] { Service->ModifierPremiereDate(premiere + 14, 0); }),
                  u"Droits insuffisants"_qs);
        EXPECT_EQ(test::MessageRefus([&] { Service->ModifierDomaineVerrouillage(cDomainePlein); }),
                  u"Droits insuffisants"_qs);
    }
    EXPECT_EQ(Temps->PremiereDate(), premiere);
    EXPECT_EQ(Absences->NombreArticles(), 1);
}

// The days around the year's ends: the week counted from the first date decides what the
// weekly closing locks.
TEST_F(ServiceParametresTempsTest, ClosingLocksTheElapsedWeeksAcrossTheYearsEnds) {
    const TDateTime premiere = Temps->PremiereDate();
    struct Cas {
        const char* Nom;
        TDateTime Jour;
        TypeDomaine Verrouillees;
    };
    // The week is the number of whole weeks since the first date, plus one, and the weeks before
    // it are locked. 7 * 9 + 2 = 65 days make 9 whole weeks, so week 10, and weeks 1 to 9 are
    // locked. 7 * 52 - 1 = 363 days still fall in week 52; one day more and the whole year is
    // locked. A day before the first date locks nothing new.
    const Cas cas[] = {
        {"the day before the first date", premiere - 1, SemainesTemps({30})},
        {"the first date", premiere, SemainesTemps({30})},
        {"in week 10", premiere + 7 * 9 + 2, IntervalleTemps(1, 9) + SemainesTemps({30})},
        {"the last day of week 52", premiere + 7 * 52 - 1, IntervalleTemps(1, 51) + SemainesTemps({30})},
        {"the day after week 52", premiere + 7 * 52, IntervalleTemps(1, 52)},
        {"years later", premiere + 7 * 200, IntervalleTemps(1, 52)},
    };
    for (const Cas& c : cas) {
        // Week 30 is locked beforehand and must stay so in each case: closing adds to the locked
        // weeks and does not replace them.
        Temps->SetDomaineVerrouillage(SemainesTemps({30}));
        // The day is passed in, so the result does not depend on the date on which the test runs.
        Objet().CloturerLesSemainesEcouleesAu(c.Jour);
        EXPECT_EQ(Temps->DomaineVerrouillage(), c.Verrouillees) << c.Nom;
    }
}

// The course service as the shift reaches it: it notes what it is asked to drop and to
// delete, refuses the courses it is told to, deletes nothing; the course relations go to
// the real service.
class TServiceCoursDecalageTemoin : public TObjetInterfacable, public virtual IServiceCours {
    ORV_INTERFACES(TObjetInterfacable, IServiceCours)
public:
    TServiceCoursDecalageTemoin(TBaseXiOV& ABase)
        : TObjetInterfacable(false),
          FCours(ABase.ObjetRequis<TXiCours>()),
          FReel(ServiceDeLaBase<IServiceCours>(ABase.ProxiesServices())),
          FRecensement(ABase, this) {}

    Ref<IResultat> ModifierDomainesTableau(const TTableauNumeros<TXiCours>& ACours,
                                           const TypeParamModifExistenceCours& AParam, bool AAvecHistorique,
                                           TNumero<TXiMotifAnnulation> AMotif,
                                           TTableauNumeros<TXiCours>& ADest,
                                           TypeOptionOperationTableau AOption) override {
        // These are the terms on which the shift removes weeks: no cancellation history and no
        // motive, errors that do not stop the rest, and the course table marked with the week
        // shift operation for the duration of the call.
        EXPECT_FALSE(AAvecHistorique);
        EXPECT_EQ(AMotif, 0u);
        EXPECT_EQ(AOption, TypeOptionOperationTableau::OOT_ContinuerSiErreurRetourSucces);
        EXPECT_EQ(FCours->OperationEnCours(), TypeOperationUtilisateur::TO_CoursDecalageSemaine);
        // The request is noted before any refusal, so a refused course can still be checked for
        // what was asked of it.
        for (uint32_t c : ACours) Modifications.emplace_back(c, AParam);
        ADest = ACours;
        // The refusal is raised only when the course is asked for alone. In a call for several
        // courses it would be reported as done with the others, so this refusal relies on the
        // course being handled singly.
        if (ACours.size() == 1 && Refuses.count(ACours.first())) NouvelleErreur(u"refusé"_qs)->Lever();
        return {};
    }
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiCours>& ACours, TypeDomaine ADomaine,
                                    bool AForcer, bool AVerrouillage, bool AAvecHistorique,
                                    TNumero<TXiMotifAnnulation>, TypeOptionOperationTableau) override {
        // Deletion is asked for over the whole year, without forcing and without history. The
        // courses are noted and kept, which lets the test see what the shift does with a course
        // that the service has not deleted.
        EXPECT_EQ(ADomaine, cDomainePlein);
        EXPECT_FALSE(AForcer);
        EXPECT_TRUE(AVerrouillage);
        EXPECT_FALSE(AAvecHistorique);
        for (uint32_t c : ACours) Suppressions.push_back(c);
        return {};
    }
    void SupprimerRelationCours(TNumero<TXiRelationCours> ARelation, bool AAussiLesFils) override {
        FReel->SupprimerRelationCours(ARelation, AAussiLesFils);
    }

    std::vector<std::pair<uint32_t, TypeParamModifExistenceCours>> Modifications;
    std::vector<uint32_t> Suppressions;
    std::set<uint32_t> Refuses;

private:
    // The declaration order of these members counts. FReel has to be looked up before FRecensement
    // puts this object in place as the course service; looked up afterwards it could be this very
    // object, and SupprimerRelationCours would then call itself without end.
    TXiCours* FCours;
    Ref<IServiceCours> FReel;
    test::TRecensementServiceLocal<IServiceCours> FRecensement;
};

// The generated courses placed or not, fixed or mobile: the weeks leaving the year go
// through the course service first, the rest moves back, an emptied course is handed to
// the service's deletion and keeps its weeks when the service keeps it.
TEST_F(ServiceParametresTempsTest, CoursesDropTheirWeeksThroughTheServiceThenMoveBack) {
    auto* table = S.Base().ObjetRequis<TXiCours>();
    // One course is needed for each case, and the course at index i takes the values of case i.
    // The assertion stops the test before a missing course is indexed.
    std::vector<uint32_t> numeros;
    for (uint32_t n : S.P.Cours)
        if (table->ArticleExiste(n) && numeros.size() < 5) numeros.push_back(n);
    ASSERT_EQ(numeros.size(), 5u);
    struct Cas {
        const char* Nom;
        bool Mobile;
        TypeEtatCours Etat;
        TypeGenreFractionnement Fractionnement;
        int32_t NombreSemaines;
        TypeDomaine DC, DP;
        // asked of the service
        TypeDomaine DCAEnlever, DPAEnlever;
        // Zero means that no new number of sessions is asked for.
        int32_t NouvNbSeances;
        // left in the course
        TypeDomaine DCApres, DPApres;
    };
    using F = TypeGenreFractionnement;
    // In the first case weeks 1, 2, 3 and 10 lose 1 and 2, then 3 and 10 become 1 and 8; a fixed
    // course asks for no removal from its potential weeks, yet 1 to 20 still become 1 to 18. In
    // the third, 5 sessions no longer fit in the 4 weeks left, so 4 are asked for. With
    // superposable sessions the number is left alone. In the last, the course goes to deletion
    // and, being kept, retains weeks 1 and 2.
    const Cas cas[] = {
        {"fixed and placed",
         false,
         Pose,
         F::NonFractionnable,
         0,
         SemainesTemps({1, 2, 3, 10}),
         IntervalleTemps(1, 20),
         SemainesTemps({1, 2}),
         {},
         0,
         SemainesTemps({1, 8}),
         IntervalleTemps(1, 18)},
        {"mobile and placed, refused by the service", true, Pose, F::NonFractionnable, 2,
         SemainesTemps({2, 5}), IntervalleTemps(1, 6), SemainesTemps({2}), SemainesTemps({1, 2}), 0,
         SemainesTemps({3}), IntervalleTemps(1, 4)},
        {"mobile, not placed, fewer weeks left than sessions",
         true,
         EnEchec,
         F::SansSuperposition,
         5,
         {},
         IntervalleTemps(1, 6),
         {},
         SemainesTemps({1, 2}),
         4,
         {},
         IntervalleTemps(1, 4)},
        {"mobile, not placed, superposable",
         true,
         EnEchec,
         F::Superposable,
         5,
         {},
         IntervalleTemps(1, 6),
         {},
         SemainesTemps({1, 2}),
         0,
         {},
         IntervalleTemps(1, 4)},
        {"every week leaves the year",
         false,
         Pose,
         F::NonFractionnable,
         0,
         SemainesTemps({1, 2}),
         SemainesTemps({1, 2}),
         SemainesTemps({1, 2}),
         {},
         0,
         SemainesTemps({1, 2}),
         SemainesTemps({1, 2})},
    };
    for (size_t i = 0; i < std::size(cas); ++i) {
        TypeCours c = *table->GetPointeurArticleExistant(numeros[i]);
        c.CoursMobile = cas[i].Mobile;
        c.Etat = cas[i].Etat;
        c.Fractionnement = cas[i].Fractionnement;
        c.NombreSemaines = cas[i].NombreSemaines;
        c.DomaineCours = cas[i].DC;
        c.DomainePotentiel = cas[i].DP;
        table->ModifierArticle(numeros[i], c);
    }
    // This object takes the place of the course service as soon as it is built, so it must exist
    // before the shift. Being local, it is destroyed before the fixture's base that it refers to.
    TServiceCoursDecalageTemoin service(S.Base());
    // This is the course of the second case. Its weeks are expected to move back like the others,
    // so a refusal by the service does not hold up the shift.
    service.Refuses.insert(numeros[1]);

    Service->ModifierPremiereDate(Temps->PremiereDate() + 14, 2);
    // The noting service saw the table marked with the shift operation during its calls; the mark
    // must be gone once the shift is over.
    EXPECT_EQ(table->OperationEnCours(), TypeOperationUtilisateur::TO_OperationNulle);
    for (size_t i = 0; i < std::size(cas); ++i) {
        SCOPED_TRACE(cas[i].Nom);
        // Keeps the last request noted for the course. If the service was not asked about it, the
        // parameters stay at their initial values and the comparison with the weeks to remove
        // fails.
        TypeParamModifExistenceCours demande;
        for (const auto& [n, p] : service.Modifications)
            if (n == numeros[i]) demande = p;
        EXPECT_EQ(demande.DCAEnlever, cas[i].DCAEnlever);
        EXPECT_EQ(demande.DPAEnlever, cas[i].DPAEnlever);
        EXPECT_EQ(demande.NouvNbSeances, cas[i].NouvNbSeances);
        EXPECT_TRUE(demande.DCAAjouter.EstVide() && demande.DPAAjouter.EstVide());
        const TypeCours& apres = *table->GetPointeurArticleExistant(numeros[i]);
        EXPECT_EQ(apres.DomaineCours, cas[i].DCApres);
        EXPECT_EQ(apres.DomainePotentiel, cas[i].DPApres);
    }
    // Only the course left without any week may be handed to deletion, and just once; the other
    // four, the refused one included, must not be.
    EXPECT_EQ(std::count(service.Suppressions.begin(), service.Suppressions.end(), numeros[4]), 1);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(std::count(service.Suppressions.begin(), service.Suppressions.end(), numeros[i]), 0);
}

// Every index of the table holds every article once, in the order of the articles' keys
// as they now stand.
void VerifierIndexesTemps(TXi* ATable) {
    const std::vector<uint32_t> numeros = ATable->ListeNumeros();
    for (int32_t i = 0; i < ATable->NombreHooks(); ++i) {
        auto* index = dynamic_cast<TIndexComparaison_*>(ATable->Hook(i));
        // A table's hooks are not all comparison indexes; the others hold no sorted entries to
        // compare and are passed over.
        if (!index) continue;
        SCOPED_TRACE(index->ToString().toStdString());
        EXPECT_NO_THROW(index->VerifierTri());
        std::vector<uint32_t> liste, attendu;
        index->ListeNumeros(liste);
        // The expected list is made by sorting the table's own numbers on the current keys.
        // Comparing it with the index's entries reveals a missing entry, a duplicate and an entry
        // still placed by its old key alike.
        index->TrierNumeros(numeros, attendu, true);
        EXPECT_EQ(liste, attendu);
    }
}

// Each index's entries, for a comparison before and after.
std::vector<std::vector<uint32_t>> EntreesIndexesTemps(TXi* ATable) {
    std::vector<std::vector<uint32_t>> r;
    for (int32_t i = 0; i < ATable->NombreHooks(); ++i)
        if (auto* index = dynamic_cast<TIndexComparaison_*>(ATable->Hook(i))) {
            // One list is added for each index, in hook order, so two results can be compared
            // directly as long as no hook is added or removed in between.
            r.emplace_back();
            index->ListeNumeros(r.back());
        }
    return r;
}

// Rows across the year's ends: some leave, some are clamped (a start raised to week 1 that
// overtakes a later start, an end capped at 52 beside another), the others all move by
// the same number of weeks; the indexes whose keys hold weeks must follow every one.
TEST_F(ServiceParametresTempsTest, ShiftedRowsKeepTheirIndexesInKeyOrder) {
    const uint32_t eleve = S.P.Eleves.at(0), autre = S.P.Eleves.at(1);
    const uint32_t cours = S.P.Cours.at(0);
    const auto absence = [&](uint32_t AEleve, uint32_t ADebut, int32_t APlaceDebut, uint32_t AFin,
                             int32_t APlaceFin) {
        TypeAbsenceEleve a;
        Absences->InitialiserArticle(&a);
        a.NumeroEleve = AEleve;
        a.SemaineDebut = ADebut;
        a.PlaceDebut = APlaceDebut;
        a.SemaineFin = AFin;
        a.PlaceFin = APlaceFin;
        Absences->AjouterArticle(a);
    };
    struct Semaines {
        uint32_t Debut;
        int32_t PlaceDebut;
        uint32_t Fin;
        int32_t PlaceFin;
        bool operator==(const Semaines&) const = default;
    };
    // Both directions are run on the same base, and the rows are built again each time because the
    // first shift has moved or deleted them.
    for (int32_t k : {2, -1}) {
        SCOPED_TRACE(k);
        for (uint32_t n : Absences->ListeNumeros()) Absences->SupprimerArticle(n);
        for (uint32_t n : Appels->ListeNumeros()) Appels->SupprimerArticle(n);
        // For k = 2 this row goes from week 1, place 5 to week -1, and is raised to week 1 with
        // its place kept. The next goes from week 2 to week 1, place 0. The first started earlier
        // and now starts later, so an index sorted by start has to swap them.
        absence(eleve, 1, 5, 3, 1);  // start raised to week 1 for k = 2, still place 5
        absence(eleve, 2, 0, 4, 2);  // ... and this one then starts before it
        absence(autre, 1, 0, 2, 0);  // leaves for k = 2
        absence(autre, 51, 2, 52, 3);
        absence(autre, 52, 0, 52, 6);  // for k = -1 both end in week 52, at other places
        absence(eleve, 20, 0, 30, 4);
        for (uint32_t s = 1; s <= 52; ++s) Appel(cours, s);
        // What each row becomes, or nothing when it leaves the year.
        std::map<uint32_t, std::optional<Semaines>> attendues;
        for (uint32_t n : Absences->ListeNumeros()) {
            const TypeAbsenceEleve& a = *Absences->GetPointeurArticleExistant(n);
            // The weeks are unsigned, so they are converted to a signed type before the
            // subtraction; 1 - 2 would otherwise wrap to a huge number and pass for a late week.
            const int64_t debut = int64_t(a.SemaineDebut) - k, fin = int64_t(a.SemaineFin) - k;
            // An absence is kept as soon as part of it falls within weeks 1 to 52. Its start is
            // then raised to 1 and its end lowered to 52 where needed, and the places are not
            // touched.
            if (debut > 52 || fin < 1)
                attendues[n] = std::nullopt;
            else
                attendues[n] = Semaines{uint32_t(std::max<int64_t>(debut, 1)), a.PlaceDebut,
                                        uint32_t(std::min<int64_t>(fin, 52)), a.PlaceFin};
        }
        std::map<uint32_t, std::optional<uint32_t>> appelsAttendus;
        for (uint32_t n : Appels->ListeNumeros()) {
            const int64_t s = int64_t(Appels->GetPointeurArticleExistant(n)->Semaine) - k;
            // A roll call has a single week, so nothing can be cut: it either moves or goes.
            appelsAttendus[n] = s < 1 || s > 52 ? std::nullopt : std::optional<uint32_t>(uint32_t(s));
        }
        // The entries placed, as in a base in use (new ones wait to be sorted until read).
        VerifierIndexesTemps(Absences);
        VerifierIndexesTemps(Appels);

        Service->ModifierPremiereDate(Temps->PremiereDate() + 7 * k, k);

        for (const auto& [n, e] : attendues) {
            // The existence must match before the row is read, which is why this is an assertion:
            // the lines after it would otherwise read an article that is not there.
            ASSERT_EQ(Absences->ArticleExiste(n), e.has_value()) << n;
            if (!e) continue;
            const TypeAbsenceEleve& a = *Absences->GetPointeurArticleExistant(n);
            EXPECT_EQ((Semaines{a.SemaineDebut, a.PlaceDebut, a.SemaineFin, a.PlaceFin}), *e) << n;
        }
        for (const auto& [n, s] : appelsAttendus) {
            ASSERT_EQ(Appels->ArticleExiste(n), s.has_value()) << n;
            if (s) {
                EXPECT_EQ(Appels->GetPointeurArticleExistant(n)->Semaine, *s) << n;
            }
        }
        VerifierIndexesTemps(Absences);
        VerifierIndexesTemps(Appels);
        // Lookups by key find the moved rows.
        const uint32_t semaine10 = Appels->AppelDuCoursEnSemaine(cours, 10);
        ASSERT_NE(semaine10, 0u);
        EXPECT_EQ(Appels->GetPointeurArticleExistant(semaine10)->Semaine, 10u);
        // One roll call was made for each of the 52 weeks, and as many are lost as weeks are
        // shifted: 50 remain for k = 2, and 51 for k = -1.
        EXPECT_EQ(Appels->AppelsDuCours(cours).size(), size_t(52 - std::abs(k)));
        // All three absences of this student survive both shifts, even the one cut at the start of
        // the year; those that may leave belong to the other student.
        EXPECT_EQ(Absences->AbsencesDEleve(eleve).size(), 3u);
    }
}

// Notes each modification of a table as it comes: (the row's new week, its number).
class THookOrdreModifications : public THookXi {
    ORV_CLASSE(THookOrdreModifications, THookXi)
public:
    THookOrdreModifications(TXi* AXi, uint32_t (*ASemaine)(const void*)) : THookXi(AXi), FSemaine(ASemaine) {}
    // The week is read from the new record, so the notes hold the week a row moves to. Returning
    // true lets the modification go on.
    bool AvantModification(uint32_t n, const void*, const void* ANouveau) override {
        Modifications.emplace_back(FSemaine(ANouveau), n);
        return true;
    }
    // The notes take no part in transactions, so there is nothing to save, restore or confirm.
    std::unique_ptr<TSauvegardeHook> DebuterTransactionHook() override { return nullptr; }
    void AnnulerTransactionHook(TSauvegardeHook*) override {}
    void ValiderTransactionHook(TSauvegardeHook*) override {}

    std::vector<std::pair<uint32_t, uint32_t>> Modifications;

private:
    uint32_t (*FSemaine)(const void*);
};

// Whoever replays the shift one change at a time (a client applying the changes in turn)
// meets every state between: the rows move by their new week from the side the weeks move
// to, so that none meets on the way the key of one that has not moved yet; in number order
// within a week.
TEST_F(ServiceParametresTempsTest, RowsMoveFromTheSideTheirWeeksMoveTo) {
    // The hooks are created once and serve both directions. An absence is noted by its end week, a
    // roll call by its only week. The lambdas capture nothing, which is what allows them to be
    // passed as plain function pointers.
    auto* absences = Absences->CreerHook<THookOrdreModifications>(
        [](const void* r) { return static_cast<const TypeAbsenceEleve*>(r)->SemaineFin; });
    auto* appels = Appels->CreerHook<THookOrdreModifications>(
        [](const void* r) { return static_cast<const TypeAppel*>(r)->Semaine; });
    const uint32_t eleve = S.P.Eleves.at(0), autre = S.P.Eleves.at(1);
    for (int32_t k : {2, -1}) {
        SCOPED_TRACE(k);
        for (uint32_t n : Absences->ListeNumeros()) Absences->SupprimerArticle(n);
        for (uint32_t n : Appels->ListeNumeros()) Appels->SupprimerArticle(n);
        // The ends are given out of order and spread over two students, so moving the rows by
        // number would not give the expected order. They are chosen so that all eight absences
        // stay in the year in both directions.
        for (uint32_t fin : {9u, 5u, 7u, 3u, 51u}) Absence(eleve, fin - 1, fin);
        for (uint32_t fin : {4u, 50u, 3u}) Absence(autre, fin, fin);
        // The first course gets its roll calls from week 52 down and the second from week 1 up.
        // For one or the other, the order of the numbers runs against the order of the weeks.
        for (uint32_t s = 52; s >= 1; --s) Appel(S.P.Cours.at(0), s);
        for (uint32_t s = 1; s <= 52; ++s) Appel(S.P.Cours.at(1), s);
        // The notes of the previous direction are discarded, so the counts below concern a single
        // shift.
        absences->Modifications.clear();
        appels->Modifications.clear();

        Service->ModifierPremiereDate(Temps->PremiereDate() + 7 * k, k);

        // When weeks go down the smallest new week comes first, when they go up the largest. With
        // k = 2, the row of week 3 has to leave for week 1 before the row of week 5 arrives in
        // week 3.
        const auto ordre = [k](const std::pair<uint32_t, uint32_t>& x,
                               const std::pair<uint32_t, uint32_t>& y) {
            if (x.first != y.first) return k > 0 ? x.first < y.first : x.first > y.first;
            return x.second < y.second;
        };
        // One modification for each of the eight absences: a row is not written twice on its way.
        EXPECT_EQ(absences->Modifications.size(), 8u);
        EXPECT_TRUE(std::is_sorted(absences->Modifications.begin(), absences->Modifications.end(), ordre));
        // Roll calls that leave the year are deleted, not modified, so they are not noted: two
        // courses give 2 * 50 = 100 modifications for k = 2 and 2 * 51 = 102 for k = -1.
        EXPECT_EQ(appels->Modifications.size(), size_t(2 * (52 - std::abs(k))));
        EXPECT_TRUE(std::is_sorted(appels->Modifications.begin(), appels->Modifications.end(), ordre));
    }
}

// A shift rolled back by its caller's transaction leaves every row and every index entry
// where it was.
TEST_F(ServiceParametresTempsTest, RolledBackShiftRestoresRowsAndIndexes) {
    const uint32_t eleve = S.P.Eleves.at(0), cours = S.P.Cours.at(0);
    // The three absences cover the three outcomes of a shift of 2: one is cut at week 1, one moves
    // whole, and the last leaves the year. The rollback must therefore bring back a deleted row as
    // well as changed ones.
    Absence(eleve, 1, 3);
    Absence(eleve, 5, 7);
    Absence(S.P.Eleves.at(1), 1, 1);
    for (uint32_t s = 1; s <= 52; ++s) Appel(cours, s);
    // The article numbers are part of the picture, so a deleted row that came back under another
    // number would count as a difference.
    const auto lignes = [&] {
        std::vector<std::pair<uint32_t, std::vector<uint32_t>>> r;
        for (uint32_t n : Absences->ListeNumeros()) {
            const TypeAbsenceEleve& a = *Absences->GetPointeurArticleExistant(n);
            r.push_back({n, {a.SemaineDebut, uint32_t(a.PlaceDebut), a.SemaineFin, uint32_t(a.PlaceFin)}});
        }
        for (uint32_t n : Appels->ListeNumeros())
            r.push_back({n, {Appels->GetPointeurArticleExistant(n)->Semaine}});
        return r;
    };
    const auto avant = lignes();
    const auto indexesAbsences = EntreesIndexesTemps(Absences), indexesAppels = EntreesIndexesTemps(Appels);
    const TDateTime premiere = Temps->PremiereDate();

    Ref<ITransactionBase> t;
    // The outer transaction is opened before the shift, so the shift runs inside it and is undone
    // with it, even though its own call has already returned.
    Objet().DebuterTransaction(false, t);
    Service->ModifierPremiereDate(premiere + 14, 2);
    // Makes sure that the shift did change the rows; without this the comparisons after the
    // rollback could pass with nothing to restore.
    ASSERT_NE(lignes(), avant);
    t->Annuler();

    EXPECT_EQ(lignes(), avant);
    EXPECT_EQ(EntreesIndexesTemps(Absences), indexesAbsences);
    EXPECT_EQ(EntreesIndexesTemps(Appels), indexesAppels);
    // Equal entries show that the indexes are as they were; this also checks them against the keys
    // of the restored rows.
    VerifierIndexesTemps(Absences);
    VerifierIndexesTemps(Appels);
}

// The steps are filtered on the shift phase and compared by name and position, so a step added,
// removed or moved within that phase must be changed here too. Steps of another phase do not
// affect this test.
TEST(EtapesDecalagePremiereDate, RunInTheirOrderAroundTheLaterServices) {
    std::vector<std::string> decalage;
    for (const TypeEtapeDecalage& e : TServiceParametresTemps::EtapesDecalage())
        if (e.Phase == TypePhaseDecalage::Decalage) decalage.push_back(e.Nom);
    EXPECT_EQ(decalage, (std::vector<std::string>{"Absences", "Appels", "Calendriers", "Cours",
                                                  "DemandesReservation", "RessourcesHistoriquesDemandes",
                                                  "DisponibilitesRessources", "QuotitesProfesseurs",
                                                  "RelationsCours", "Ressources", "StatutsProfesseurs"}));
}

}  // namespace
}  // namespace orv
