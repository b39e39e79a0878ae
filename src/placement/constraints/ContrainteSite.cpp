/*
 * Checks that a teacher, class, group or option can get from one site to another between courses.
 * The meta-constraints first test the parameters, look up the evaluated course's sites once and
 * create a constraint per resource concerned. For each cousin, AccepterCousinage loads its sites
 * into FSitesDuCousin, and the contribution that follows reads them, so the two calls must go in
 * pairs. Contributions store blockers, forbidden windows, distances or occupied slots, which
 * CalculerDiagnostic turns into the weeks to refuse at a place. Weeks run from 1 to 52, and site 0
 * means none.
 */
#include "placement/constraints/ContrainteSite.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>

#include "model/parameters/JourOV.h"
#include "model/parameters/ParametresSite.h"
#include "model/parameters/ParametresTemps.h"
#include "model/queries/RequetesSites.h"
#include "model/schema/BaseXiOV.h"
#include "placement/constraints/FamillesContraintes.h"
#include "placement/engine/ContexteEvalCours.h"

namespace orv {

namespace {

// Number of entries added when the list of forbidden windows is full, so that it is not enlarged
// for every window.
constexpr size_t cCroissanceInterdictions = 30;

bool GenreConcerneSite(TypeGenreRessource AGenre) {
    return AGenre == TypeGenreRessource::Professeur || AGenre == TypeGenreRessource::Classe ||
           AGenre == TypeGenreRessource::TD || AGenre == TypeGenreRessource::Option;
}

// Null without a base; callers test the result before using it.
TParametresSite* ParametresSiteContexte(TContexteEvalCours* AContexte) {
    TBaseXiOV* base = AContexte->Base();
    return base ? base->Objet<TParametresSite>() : nullptr;
}

// Per week, the site of a map: the site, -1 for several, 0 for none.
TypeIntegerParSemaine SiteParSemaineSite(TAssociationCardinalDomaine& ASites, TypeDomaine* ADomaineAvecSite) {
    TypeIntegerParSemaine r{};
    TypeDomaine avecSite;
    Cardinal site = 0;
    TypeDomaine semaines;
    for (bool ok = ASites.PremiereAssociation(site, semaines); ok;
         ok = ASites.AssociationSuivante(site, semaines))
        for (int32_t w = 1; w <= 52; ++w)
            if (semaines.Contient(unsigned(w))) {
                // A first site is stored as it is and the same site again changes nothing. If week
                // 10 holds 3 and site 5 comes next, it becomes -1, and it stays -1 for later sites
                // because -1 differs from each of them.
                r[w] = r[w] == 0 || r[w] == int32_t(site) ? int32_t(site) : -1;
                avecSite.AjouterSemaine(unsigned(w));
            }
    // Lets the caller tell apart the weeks with at least one site; null is accepted when this is
    // not needed.
    if (ADomaineAvecSite) *ADomaineAvecSite = avecSite;
    return r;
}

// The working weekdays (0 Monday .. 6 Sunday), in grid order.
std::vector<int32_t> JoursOuvresSite(TContexteEvalCours* AContexte) {
    std::vector<int32_t> jours;
    TBaseXiOV* base = AContexte->Base();
    const TParametresTemps* temps = base ? base->Objet<TParametresTemps>() : nullptr;
    const int32_t nb = AContexte->GrilleMaster().FNbJours;
    const TJoursOuvres* ouvres = temps ? temps->JoursOuvres() : nullptr;
    // Position in the result is the grid day and the value is the weekday. Subtracting cLundi
    // makes Monday 0, as DecalerJour expects. Without a table of working days, the grid day is
    // taken as the weekday.
    for (int32_t rang = 0; rang < nb; ++rang)
        jours.push_back(ouvres ? ouvres->IJourDansLaGrilleEnIJourOV(rang) - cLundi : rang);
    return jours;
}

}  // namespace

// One shared object per kind, built at the first call and kept until the program ends, so the
// pointer returned stays valid and does not change.
TMetaContrainteClass MetaContrainteSiteTrajet() {
    static const TMetaContrainteSiteTrajet cMeta;
    return &cMeta;
}

TMetaContrainteClass MetaContrainteSiteTrajetLong() {
    static const TMetaContrainteSiteTrajetLong cMeta;
    return &cMeta;
}

TMetaContrainteClass MetaContrainteSitePauses() {
    static const TMetaContrainteSitePauses cMeta;
    return &cMeta;
}

TMetaContrainteClass MetaContrainteSiteNbChangements() {
    static const TMetaContrainteSiteNbChangements cMeta;
    return &cMeta;
}

// Without a query object the result is a default TypeTrajetSites. The order of the sites matters:
// callers ask for both directions, as they may differ.
TypeTrajetSites TrajetEntreSites(TRequetesSites* ARequetes, uint32_t ASiteA, uint32_t ASiteB) {
    TypeTrajetSites t;
    if (ARequetes) ARequetes->GetTrajetEnPlaces(ASiteA, ASiteB, t.Genre, t.Valeur);
    return t;
}

// Moves ADelta calendar days away from the cousin and gives a week shift and a grid day. With
// Monday to Friday worked, a cousin on Friday (4) and a delta of 3 give 7 / 7 = 1 week and day 0:
// the next Monday. With a delta of 1 it lands on Saturday and comes back to Friday, with no week
// shift.
void DecalerJour(const std::vector<int32_t>& AJoursOuvres, int32_t AJourCousin, int32_t ADelta,
                 int32_t& ADecalageSemaine, int32_t& AJourGrille) {
    auto ouvre = [&](int32_t j) {
        return std::find(AJoursOuvres.begin(), AJoursOuvres.end(), j) != AJoursOuvres.end();
    };
    // Converts the grid day to a weekday, since the modulo 7 below works on calendar days. A day
    // outside the list is used unchanged.
    const int32_t f = AJourCousin >= 0 && size_t(AJourCousin) < AJoursOuvres.size()
                          ? AJoursOuvres[size_t(AJourCousin)]
                          : AJourCousin;
    int32_t decalage = (ADelta + f) / 7;
    int32_t jour = (ADelta + f) % 7;
    // Integer division rounds towards zero and leaves a negative remainder. From Monday with a
    // delta of -2, the shift is 0 and the day -2; this step turns them into day 5 of the week
    // before, shift -1.
    if (jour < 0) {
        jour += 7;
        --decalage;
    }
    // A day off is left towards the cousin, never past it.
    if (ADelta <= 0) {
        // Going back in time, a day off is corrected forwards. From Saturday of the week before,
        // the day goes to 6, then wraps to 0 and the shift returns to 0. The second condition ends
        // the loop at the cousin's own day, even if that day is not a working day.
        while (!ouvre(jour) && (jour < f || decalage < 0)) {
            if (++jour > 6) {
                jour = 0;
                ++decalage;
            }
        }
    } else {
        // The mirror case: after the cousin, the correction goes backwards, wraps from Monday to
        // Sunday of the week before and stops at the cousin's day.
        while (!ouvre(jour) && (jour > f || decalage > 0)) {
            if (--jour < 0) {
                jour = 6;
                --decalage;
            }
        }
    }
    // The grid day is the number of working days before the weekday found: with Monday, Tuesday
    // and Thursday worked, Thursday (3) gives 2.
    ADecalageSemaine = decalage;
    AJourGrille =
        int32_t(std::count_if(AJoursOuvres.begin(), AJoursOuvres.end(), [&](int32_t j) { return j < jour; }));
}

// ---------------------------------------------------------------------------
// TContrainteSite

TContrainteSite::TContrainteSite(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                                 const TAssociationCardinalDomaine* ASitesConcernes)
    : TContrainteCousins(AContexte, ARessource),
      FSitesConcernes(std::make_unique<TAssociationCardinalDomaine>()),
      FSitesDuCousin(std::make_unique<TAssociationCardinalDomaine>()) {
    // The meta-constraints pass sites that they have already looked up. With null, the constructor
    // looks them up for the evaluated course and its weeks.
    if (ASitesConcernes)
        FSitesConcernes->Assigner(*ASitesConcernes);
    else
        SitesDuCours(ContexteCours(), FContexte->FCoursEvalue, FContexte->FDomaineEvalue, true,
                     *FSitesConcernes);
}

TContrainteSite::~TContrainteSite() = default;

TContexteEvalCours* TContrainteSite::ContexteCours() const {
    return static_cast<TContexteEvalCours*>(FContexte);
}

TRequetesSites* TContrainteSite::RequetesSites() const {
    TBaseXiOV* base = ContexteCours()->Base();
    return base ? base->Objet<TRequetesSites>() : nullptr;
}

// Fills ASites with the weeks of the course on each site. When no query object is available, the
// map is emptied before returning false, so that sites of a previous course do not stay in it.
// AccepterCousinage refuses the cousin on false.
bool TContrainteSite::SitesDuCours(TContexteEvalCours* AContexte, uint32_t ACours,
                                   const TypeDomaine& ADomaine, bool AEvalue,
                                   TAssociationCardinalDomaine& ASites) {
    TBaseXiOV* base = AContexte->Base();
    auto* requetes = base ? base->Objet<TRequetesSites>() : nullptr;
    if (!requetes) {
        ASites.Vider();
        return false;
    }
    return requetes->GetDomainesParSite(ACours, ADomaine, ASites, AEvalue);
}

// Puts the associations in a vector so that callers can use plain range loops, nested ones
// included, without handling the first and next calls.
std::vector<std::pair<uint32_t, TypeDomaine>> TContrainteSite::Paires(TAssociationCardinalDomaine& ASites) {
    std::vector<std::pair<uint32_t, TypeDomaine>> r;
    Cardinal site = 0;
    TypeDomaine semaines;
    for (bool ok = ASites.PremiereAssociation(site, semaines); ok;
         ok = ASites.AssociationSuivante(site, semaines))
        r.emplace_back(uint32_t(site), semaines);
    return r;
}

// Accepting has a side effect: the last step replaces the content of FSitesDuCousin. The
// contribution must therefore follow before another cousin is tested, or it would use the wrong
// sites. The cheaper tests come first and spare the site query for refused cousins.
bool TContrainteSite::AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) {
    if (!TContrainteCousins::AccepterCousinage(ACousinage, ADependance)) return false;
    if (!GenreConcerneSite(static_cast<TRessourceEvalueeOV*>(FRessource)->FContenu.Genre)) return false;
    if (ExigerCousinDansGrille() && !CousinDansGrille(ACousinage)) return false;
    return SitesDuCours(ContexteCours(), ACousinage->NumeroCousin, ACousinage->DomaineCousinage, false,
                        *FSitesDuCousin);
}

// ---------------------------------------------------------------------------
// Travel

void TContrainteSiteTrajet::ContribuerCousinageFixe(TCousinage* ACousinage) {
    TRequetesSites* requetes = RequetesSites();
    // Longest trip per week towards the cousin (avant) and back from it (apres). The arrays have
    // 53 entries so that weeks 1 to 52 serve directly as indexes.
    std::array<TypeTrajetSites, 53> avant{}, apres{};
    TypeDomaine u;
    const auto sitesCours = Paires(*FSitesConcernes);
    for (const auto& [sc, dc] : Paires(*FSitesDuCousin))
        for (const auto& [s, ds] : sitesCours) {
            if (s == sc) continue;
            // A trip matters only in weeks when the cousin is on sc and the evaluated course is on
            // s.
            const TypeDomaine w = dc * ds;
            if (w.EstVide()) continue;
            const TypeTrajetSites aller = TrajetEntreSites(requetes, s, sc);
            const TypeTrajetSites retour = TrajetEntreSites(requetes, sc, s);
            // Trips of other kinds are not measured in slots and are skipped here;
            // TContrainteSiteTrajetLong reads those of kinds cTrajetNegatif and cTrajetSpecial.
            if (aller.Genre != cTrajetEnPlaces && retour.Genre != cTrajetEnPlaces) continue;
            for (int32_t semaine = 1; semaine <= 52; ++semaine) {
                if (!w.Contient(unsigned(semaine))) continue;
                // Several site pairs can share a week, and keeping the longest trip in each
                // direction covers the others. The directions are tested apart, since one may be
                // in slots and the other not.
                if (aller.Genre == cTrajetEnPlaces && aller.PlusLongQue(avant[size_t(semaine)]))
                    avant[size_t(semaine)] = aller;
                if (retour.Genre == cTrajetEnPlaces && retour.PlusLongQue(apres[size_t(semaine)]))
                    apres[size_t(semaine)] = retour;
            }
            u.AjouterDomaine(w);
        }
    if (u.EstVide()) return;
    const TypeGrille& grille = FContexte->FGrilleEval;
    const int32_t j = ACousinage->CoordCousin.Jour;
    const TypeHoraire c = ACousinage->CoordCousin.Horaire;
    const int32_t l = ACousinage->DureeCousin, d = FContexte->FDureeEvaluee;
    // Starts too close to the cousin, with the weeks in which they are.
    std::map<TypeHoraire, TypeDomaine> genes;
    // Works week by week because the trip can differ between weeks. Starts are grouped in genes so
    // that each place gets the cousin once, with all its weeks.
    for (int32_t semaine = 1; semaine <= 52; ++semaine) {
        if (!u.Contient(unsigned(semaine))) continue;
        const int32_t a = avant[size_t(semaine)].Valeur, a2 = apres[size_t(semaine)].Valeur;
        // A course before the cousin needs g + d + a <= c. With the cousin at 10, a course of 2
        // and a trip of 3, starts 6 to 8 are too close, while start 5 ends in time. Starts after c
        // - d, which would overlap the cousin, are not handled here. A trip of 0 makes the range
        // empty.
        for (TypeHoraire g = std::max(grille.FCoordDebut.Horaire, c - d - a + 1); g <= c - d; ++g)
            genes[g].AjouterSemaine(unsigned(semaine));
        // After the cousin, the first possible start is c + l + a2. With c = 10, l = 2 and a trip
        // of 3, starts 12 to 14 are blocked and 15 is free. Both ranges are cut to the hours of
        // the grid.
        for (TypeHoraire g = c + l; g <= std::min(grille.FCoordFin.Horaire, c + l + a2 - 1); ++g)
            genes[g].AjouterSemaine(unsigned(semaine));
    }
    for (const auto& [g, semaines] : genes)
        AjouterGenantSurPlace(TypeCoordGrille::Creer(j, g), ACousinage, semaines);
}

void TContrainteSiteTrajet::CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace* ADiagCible) {
    // Follows the chain of blockers stored at this place. Reference is read as a pointer to a
    // TCousinage, so the entries must refer to cousins that still exist at diagnosis time.
    for (TInfoPlace* info = FGenantsParPlace->GetInfo(ACoord); info; info = info->FInfoSuivante) {
        const TypeDomaine communes = info->Domaine * ADiagCible->DomaineDiag();
        if (!communes.EstVide())
            ADiagCible->AjouterCousinageSurDomaine(DSitesDureeTrajet,
                                                   *reinterpret_cast<TCousinage*>(info->Reference), communes);
    }
}

// ---------------------------------------------------------------------------
// Long trips

TypeDependancesCousinages TContrainteSiteTrajetLong::DependancesGerees() const {
    // Accepts cousins outside the evaluated weeks as well, because a trip of several days can
    // reach into the week before or after.
    return {TypeDependanceCousinage::cFixe, TypeDependanceCousinage::cSynchrone,
            TypeDependanceCousinage::cHorsDomaine, TypeDependanceCousinage::cHorsDomaineSelf};
}

// An off-domain cousin produces the same windows as a fixed one; the weeks in which the evaluated
// course takes place are checked when the windows are stored.
void TContrainteSiteTrajetLong::ContribuerCousinageHorsDomaine(TCousinage* ACousinage, bool) {
    ContribuerCousinageFixe(ACousinage);
}

// FNbInterdictions is the real number of windows and the vector may be longer. Code that reads it
// must stop at this count, as the entries beyond it hold no window.
void TContrainteSiteTrajetLong::AjouterInterdiction(int32_t ASemaine, const TypeCoordGrille& ADebut,
                                                    const TypeCoordGrille& AFin, TCousinage* ACousinage) {
    if (FInterdictions.size() <= size_t(FNbInterdictions))
        FInterdictions.resize(size_t(FNbInterdictions) + cCroissanceInterdictions);
    FInterdictions[size_t(FNbInterdictions++)] = {ASemaine,       ADebut.Jour,  AFin.Jour,
                                                  ADebut.Horaire, AFin.Horaire, ACousinage};
}

void TContrainteSiteTrajetLong::ContribuerCousinageFixe(TCousinage* ACousinage) {
    if (ACousinage->CoordCousin.Jour < 0) return;  // not on the grid
    TRequetesSites* requetes = RequetesSites();
    const std::vector<int32_t> ouvres = JoursOuvresSite(ContexteCours());
    // Uses the master grid rather than the evaluation grid, since a window can cover whole days
    // from the first hour to the last.
    const TypeGrille& grille = FContexte->GrilleMaster();
    const TypeHoraire premier = grille.FCoordDebut.Horaire, dernier = grille.FCoordFin.Horaire;
    const int32_t j = ACousinage->CoordCousin.Jour;
    const TypeHoraire c = ACousinage->CoordCousin.Horaire;
    const auto sitesCours = Paires(*FSitesConcernes);
    for (const auto& [sc, dc] : Paires(*FSitesDuCousin))
        for (const auto& [s, ds] : sitesCours) {
            if (s == sc) continue;
            const TypeTrajetSites aller = TrajetEntreSites(requetes, s, sc);
            const TypeTrajetSites retour = TrajetEntreSites(requetes, sc, s);
            // a and e are the numbers of days blocked before and after the cousin, its own day
            // included; 0 means no limit on that side.
            int32_t a = aller.Genre == cTrajetNegatif ? aller.Valeur : 0;
            int32_t e = retour.Genre == cTrajetNegatif ? retour.Valeur : 0;
            // Special trips count in whole weeks. For a cousin on day 2 and a value of 1, a = 2 +
            // 7 - 6 = 3, which goes back to day 0 of the same week, and e = 7 - 2 - 1 = 4, which
            // goes on to day 5. A value of 2 reaches one week further. A longer limit in days is
            // kept.
            if (aller.Genre == cTrajetSpecial) a = std::max(a, j + 7 * aller.Valeur - 6);
            if (retour.Genre == cTrajetSpecial) e = std::max(e, 7 * retour.Valeur - j - 1);
            if (a == 0 && e == 0) continue;
            int32_t decalageFin = 0, decalageDebut = 0;
            // Default bounds for a side without limit: the window then ends just before the cousin
            // or begins at its start. With a limit on both sides, both bounds are replaced below
            // and the window spans the cousin.
            TypeCoordGrille fin = TypeCoordGrille::Creer(j, c - 1), debut = TypeCoordGrille::Creer(j, c);
            if (e > 0) {
                // The cousin's day is the first of the e days, hence e - 1: with e = 1, the window
                // ends at the last hour of that same day. DecalerJour writes the grid day straight
                // into the bound.
                DecalerJour(ouvres, j, e - 1, decalageFin, fin.Jour);
                fin.Horaire = dernier;
            }
            if (a > 0) {
                // Same reckoning backwards: a = 1 blocks the cousin's day from its first hour.
                DecalerJour(ouvres, j, -(a - 1), decalageDebut, debut.Jour);
                debut.Horaire = premier;
            }
            // Day 6 is the highest weekday index, so this bound takes in the last grid day
            // whatever the number of days worked.
            const TypeCoordGrille finSemaine = TypeCoordGrille::Creer(6, dernier);
            const TypeCoordGrille debutSemaine = TypeCoordGrille::Creer(0, premier);
            for (int32_t i = 1; i <= 52; ++i) {
                if (!dc.Contient(unsigned(i))) continue;
                // The window is moved to the real weeks around week i of the cousin. The result
                // can fall below 1 or above 52; dansCours rejects those weeks, as well as weeks in
                // which the course is not on site s.
                const int32_t ws = i + decalageDebut, we = i + decalageFin;
                const TypeDomaine semainesCours = ds;
                auto dansCours = [semainesCours](int32_t w) {
                    return w >= 1 && w <= 52 && semainesCours.Contient(unsigned(w));
                };
                if (ws == we) {
                    if (dansCours(ws)) AjouterInterdiction(ws, debut, fin, ACousinage);
                    continue;
                }
                // A window over several weeks is cut into one piece per week, because
                // TypeInterdiction holds a single week. For week 10 with shifts -1 and 0, week 9
                // is blocked from debut to its end and week 10 from its start to fin. Longer
                // windows also block the full weeks in between.
                if (dansCours(ws)) AjouterInterdiction(ws, debut, finSemaine, ACousinage);
                for (int32_t w = ws + 1; w < we; ++w)
                    if (dansCours(w)) AjouterInterdiction(w, debutSemaine, finSemaine, ACousinage);
                if (dansCours(we)) AjouterInterdiction(we, debutSemaine, fin, ACousinage);
            }
        }
}

void TContrainteSiteTrajetLong::CalculerDiagnostic(const TypeCoordGrille& ACoord,
                                                   TDiagnosticPlace* ADiagCible) {
    for (int32_t i = 0; i < FNbInterdictions; ++i) {
        const TypeInterdiction& t = FInterdictions[size_t(i)];
        // Windows of weeks that are not being diagnosed are skipped before any coordinate is
        // built.
        if (!ADiagCible->DomaineDiag().Contient(unsigned(t.SemaineInterdite))) continue;
        const TypeCoordGrille debut = TypeCoordGrille::Creer(t.PremierJourInterdit, t.PremierHoraireInterdit);
        const TypeCoordGrille fin = TypeCoordGrille::Creer(t.DernierJourInterdit, t.DernierHoraireInterdit);
        // Both bounds belong to the window, which is one continuous stretch of starts and not the
        // same hours on each day.
        if (ACoord.Comparer(debut) < 0 || ACoord.Comparer(fin) > 0) continue;
        TypeDomaine semaine;
        semaine.AjouterSemaine(unsigned(t.SemaineInterdite));
        ADiagCible->AjouterCousinageSurDomaine(DSitesDureeTrajet, *t.CousinageGenant, semaine);
    }
}

// ---------------------------------------------------------------------------
// Site changes on breaks

TContrainteSitePauses::~TContrainteSitePauses() = default;

void TContrainteSitePauses::Initialiser() {
    TContrainteSite::Initialiser();
    // Must run before any contribution, since StockerDistance compares each cousin's site with
    // this table.
    FSiteParSemaine = SiteParSemaineSite(*FSitesConcernes, nullptr);
    // Emptied first so that a second initialisation does not list the breaks twice. Up to three
    // active breaks are kept, numbered from 1.
    FPauses.clear();
    if (const TParametresSite* p = ParametresSiteContexte(ContexteCours()))
        for (int32_t i = 1; i <= 3; ++i)
            if (p->PauseActive(i)) FPauses.push_back(p->PositionPause(i));
}

// Keeps, per week, the distance to the nearest cousin on one side, negative when that cousin is on
// another site. 0 means no cousin yet, which is possible because the distances passed in are at
// least 1.
void TContrainteSitePauses::StockerDistance(std::unique_ptr<TIntegerParSemaineParPlace>& ATable,
                                            const TypeCoordGrille& ACoord, uint32_t ASiteCousin,
                                            const TypeDomaine& ADomaine, int32_t ADistance) {
    if (!ATable) ATable = std::make_unique<TIntegerParSemaineParPlace>(FContexte->FGrilleEval);
    TypeIntegerParSemaine valeurs = ATable->GetVals(ACoord);
    bool change = false;
    for (int32_t w = 1; w <= 52; ++w) {
        if (!ADomaine.Contient(unsigned(w))) continue;
        const int32_t v = valeurs[w];
        // A nearer cousin is already stored, so this one cannot be the neighbour of the course.
        if (v != 0 && std::abs(v) < ADistance) continue;
        const bool differents = FSiteParSemaine[w] != int32_t(ASiteCousin);
        // At equal distance the cousin on another site wins: a stored 3 becomes -3, while a
        // same-site cousin does not turn -3 back into 3. A week in which the course has several
        // sites holds -1 and so matches no real site number.
        if (ADistance < std::abs(v) || v == 0 || differents) {
            valeurs[w] = differents ? -ADistance : ADistance;
            change = true;
        }
    }
    // valeurs is a local copy of the place's weeks, so changes are lost unless they are written
    // back.
    if (change) ATable->SetVals(ACoord, valeurs);
}

void TContrainteSitePauses::ContribuerCousinageFixe(TCousinage* ACousinage) {
    const TypeGrille& grille = FContexte->FGrilleEval;
    const int32_t j = ACousinage->CoordCousin.Jour;
    const TypeHoraire c = ACousinage->CoordCousin.Horaire;
    const int32_t l = ACousinage->DureeCousin, d = FContexte->FDureeEvaluee;
    for (const auto& [sc, dc] : Paires(*FSitesDuCousin)) {
        const TypeDomaine semaines = ACousinage->DomaineCousinage * dc;
        // Starts that end before the cousin. The distance goes from the last slot of the course to
        // the first of the cousin: with c = 10 and d = 2, start 8 gives 1 (adjacent) and start 5
        // gives 4.
        for (TypeHoraire h = grille.FCoordDebut.Horaire; h <= std::min(grille.FCoordFin.Horaire, c - d); ++h)
            StockerDistance(FDistancesCousinHaut, TypeCoordGrille::Creer(j, h), sc, semaines, c - h - d + 1);
        // Starts after the cousin, measured from its last slot: with c = 10 and l = 2, start 12
        // gives 1.
        for (TypeHoraire h = std::max(grille.FCoordDebut.Horaire, c + l); h <= grille.FCoordFin.Horaire; ++h)
            StockerDistance(FDistancesCousinBas, TypeCoordGrille::Creer(j, h), sc, semaines, h - (c + l - 1));
    }
}

void TContrainteSitePauses::CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace* ADiagCible) {
    const int32_t d = FContexte->FDureeEvaluee;
    // The first pass looks at the cousin that follows the course in the day, the second at the one
    // before it. A side without a table had no cousin at all.
    for (bool haut : {true, false}) {
        const TIntegerParSemaineParPlace* table =
            haut ? FDistancesCousinHaut.get() : FDistancesCousinBas.get();
        if (!table) continue;
        const TypeIntegerParSemaine valeurs = table->GetVals(ACoord);
        // Starts with the weeks whose nearest cousin is on another site; the breaks can only take
        // weeks away.
        TypeDomaine mauvaises;
        for (int32_t w = 1; w <= 52; ++w)
            if (ADiagCible->DomaineDiag().Contient(unsigned(w)) && valeurs[w] < 0)
                mauvaises.AjouterSemaine(unsigned(w));
        // A break between the course and the nearest cousin on another site excuses the week.
        for (int32_t p : FPauses) {
            // Least distance at which the break lies between the two courses, the break being just
            // before slot p. With a start of 5, a duration of 2 and p = 8, requis is 2: a cousin
            // at slot 8 is excused and one at slot 7 is not. On the other side, a start of 10
            // needs 3, so the cousin must end by slot 7. Breaks outside these cases do not lie on
            // that side.
            int32_t requis = 0;
            if (haut && ACoord.Horaire + d - 1 < p)
                requis = p - ACoord.Horaire - d + 1;
            else if (!haut && ACoord.Horaire >= p)
                requis = ACoord.Horaire - p + 1;
            else
                continue;
            // One suitable break is enough: a week removed here is not put back by the next break.
            for (int32_t w = 1; w <= 52; ++w)
                if (mauvaises.Contient(unsigned(w)) && std::abs(valeurs[w]) >= requis)
                    mauvaises.EnleverSemaine(unsigned(w));
        }
        if (!mauvaises.EstVide())
            ADiagCible->Ajouter(
                TypeElementDiagnostic::PourRessource(DSitesHeureTransition, FRessource, mauvaises));
    }
}

// ---------------------------------------------------------------------------
// Number of site changes

void TContrainteSiteNbChangements::Initialiser() {
    TContrainteSite::Initialiser();
    FSiteParSemaine = SiteParSemaineSite(*FSitesConcernes, &FDomaineAvecSite);
    const TypeGrille& grille = FContexte->FGrilleEval;
    const int32_t parJour = FContexte->GrilleMaster().FNbHoraires;
    // One row per possible start in the grid and one cell per hour of the day, each with a site
    // per week. A row describes the day as it would be with the course placed at that start. The
    // max guards against a negative cell count.
    FOccupation.assign(size_t(std::max(grille.NbCases(), 0) * parJour), TypeIntegerParSemaine{});
    TypeParcoursGrille parcours;
    parcours.Init(grille);
    while (parcours.MoveNext()) {
        // The course marks its start slot alone. Filling its other slots with the same value would
        // add no change to the count.
        TypeIntegerParSemaine* cellule = Cellule(parcours.Courant(), parcours.Courant().Horaire);
        if (!cellule) continue;
        for (int32_t w = 1; w <= 52; ++w)
            if (FDomaineAvecSite.Contient(unsigned(w))) (*cellule)[w] = FSiteParSemaine[w];
    }
    const TParametresSite* p = ParametresSiteContexte(ContexteCours());
    // Without parameters the threshold is the number of hours in the day, which cannot be
    // exceeded: n slots allow at most n - 1 changes.
    FSeuil = p ? p->MaxChangements(static_cast<TRessourceEvalueeOV*>(FRessource)->FContenu.Genre) : parJour;
}

// Null when the start is outside the grid or the hour outside the day. Otherwise the index is row
// times hours per day plus hour: with 10 hours, row 3 and hour 4 give 34. ACoord picks the row and
// AHoraire the slot, and they are independent.
TypeIntegerParSemaine* TContrainteSiteNbChangements::Cellule(const TypeCoordGrille& ACoord,
                                                             TypeHoraire AHoraire) {
    int32_t i = 0;
    const int32_t parJour = FContexte->GrilleMaster().FNbHoraires;
    if (!FContexte->FGrilleEval._Lineariser(ACoord, i) || AHoraire < 0 || AHoraire >= parJour) return nullptr;
    return &FOccupation[size_t(i * parJour + AHoraire)];
}

void TContrainteSiteNbChangements::ContribuerCousinageFixe(TCousinage* ACousinage) {
    const TypeGrille& grille = FContexte->FGrilleEval;
    const int32_t j = ACousinage->CoordCousin.Jour;
    const TypeHoraire c = ACousinage->CoordCousin.Horaire;
    const int32_t l = ACousinage->DureeCousin;
    // The changes are counted within one day, so a cousin on a day outside the grid plays no part.
    if (!grille.ContientJour(j)) return;
    const TypeGrille touchee = grille.PlageTouchee(ACousinage->CoordCousin, l, FContexte->FDureeEvaluee);
    const auto sites = Paires(*FSitesDuCousin);
    for (TypeHoraire h = grille.FCoordDebut.Horaire; h <= grille.FCoordFin.Horaire; ++h) {
        const TypeCoordGrille depart = TypeCoordGrille::Creer(j, h);
        // The range comes from the cousin's place and both durations. The cousin is not written in
        // the rows of these starts, so it does not mix with the course's own mark there.
        if (!touchee.EstVide() && touchee.Contient(depart)) continue;
        // The cousin is written in the row of each remaining start of its day, because any of them
        // may be diagnosed later. It fills its slots from c to c + l - 1.
        for (const auto& [sc, dc] : sites)
            for (TypeHoraire s = c; s < c + l; ++s) {
                TypeIntegerParSemaine* cellule = Cellule(depart, s);
                if (!cellule) continue;
                for (int32_t w = 1; w <= 52; ++w) {
                    if (!dc.Contient(unsigned(w))) continue;
                    int32_t& v = (*cellule)[w];
                    // Same convention as FSiteParSemaine: an empty slot takes the site, the same
                    // site changes nothing, and a different one gives -1.
                    if (v == 0)
                        v = int32_t(sc);
                    else if (v != int32_t(sc))
                        v = -1;
                }
            }
    }
}

void TContrainteSiteNbChangements::CalculerDiagnostic(const TypeCoordGrille& ACoord,
                                                      TDiagnosticPlace* ADiagCible) {
    const int32_t parJour = FContexte->GrilleMaster().FNbHoraires;
    // Also protects the dereference in the loop: the row is the same and h stays within the hours
    // of the day, so Cellule cannot return null there.
    if (!Cellule(ACoord, 0)) return;
    // Weeks in which the course has no site are left out, as placing it would not change the
    // number of transfers.
    const TypeDomaine semaines = FContexte->FDomaineEvalue * FDomaineAvecSite * ADiagCible->DomaineDiag();
    TypeDomaine mauvaises;
    for (int32_t w = 1; w <= 52; ++w) {
        if (!semaines.Contient(unsigned(w))) continue;
        // Empty slots are skipped, so a gap between two courses is no change. Slots 3, 0, 3, 5, 0,
        // 3 give 2 changes: 3 to 5, then 5 to 3. A slot at -1 counts as a site of its own.
        int32_t changements = 0, precedent = 0;
        for (TypeHoraire h = 0; h < parJour; ++h) {
            const int32_t v = (*Cellule(ACoord, h))[w];
            if (v == 0) continue;
            if (precedent != 0 && v != precedent) ++changements;
            precedent = v;
        }
        // Reaching the maximum is allowed; only a higher count is reported.
        if (changements > FSeuil) mauvaises.AjouterSemaine(unsigned(w));
    }
    if (!mauvaises.EstVide())
        ADiagCible->Ajouter(TypeElementDiagnostic::PourRessource(DSitesNbTransitions, FRessource, mauvaises));
}

// ---------------------------------------------------------------------------
// Meta-constraints

bool TMetaContrainteSite::GenreConcerne(TContexteEvalCours*, TypeGenreRessource AGenre) const {
    // Default answer, which does not depend on the context. The kind that counts changes narrows
    // it with the limits of each population.
    return GenreConcerneSite(AGenre);
}

TypeListeContraintes TMetaContrainteSite::GenererContraintes(TContexteEval* AContexte) const {
    TypeListeContraintes liste;
    auto* contexte = dynamic_cast<TContexteEvalCours*>(AContexte);
    const TParametresSite* parametres = contexte ? ParametresSiteContexte(contexte) : nullptr;
    // All three tests come before the site query, so a disabled module or a kind whose Condition
    // fails costs little.
    if (!parametres || !parametres->EstActive() || !Condition(contexte)) return liste;
    // Looked up once for all resources, since the sites depend on the course and its weeks. The
    // map is local: Creer gets its address, and the constraint must not keep that pointer after
    // construction.
    TAssociationCardinalDomaine sites;
    if (!TContrainteSite::SitesDuCours(contexte, AContexte->FCoursEvalue, AContexte->FDomaineEvalue, true,
                                       sites))
        return liste;
    int32_t nombre = 0;
    for (TRessourceEvaluee* r : AContexte->FRessourcesEvaluees) {
        if (r->GetCategorie() != TypeCategorieCousinage::cParSuperposition) continue;
        if (!GenreConcerne(contexte, static_cast<TRessourceEvalueeOV*>(r)->FContenu.Genre)) continue;
        // A kind that needs cousins from other weeks must declare it on the resource; the
        // constraint's own DependancesGerees lists the same two categories.
        if (AjouterHorsDomaine()) {
            r->AjouterDependanceCousinage(TypeDependanceCousinage::cHorsDomaine);
            r->AjouterDependanceCousinage(TypeDependanceCousinage::cHorsDomaineSelf);
        }
        AjouterALaListe(Creer(AContexte, r, &sites), liste, nombre);
    }
    liste.resize(size_t(nombre));
    return liste;
}

std::unique_ptr<TContrainte> TMetaContrainteSiteTrajet::Creer(
    TContexteEval* AContexte, TRessourceEvaluee* ARessource,
    const TAssociationCardinalDomaine* ASites) const {
    return std::make_unique<TContrainteSiteTrajet>(AContexte, ARessource, ASites);
}

// The kind is left out when no special trip exists or when the queries are unavailable, which
// avoids the cost of off-domain cousins.
bool TMetaContrainteSiteTrajetLong::Condition(TContexteEvalCours* AContexte) const {
    TBaseXiOV* base = AContexte->Base();
    auto* requetes = base ? base->Objet<TRequetesSites>() : nullptr;
    return requetes && requetes->ExisteTrajetSpecial();
}

std::unique_ptr<TContrainte> TMetaContrainteSiteTrajetLong::Creer(
    TContexteEval* AContexte, TRessourceEvaluee* ARessource,
    const TAssociationCardinalDomaine* ASites) const {
    return std::make_unique<TContrainteSiteTrajetLong>(AContexte, ARessource, ASites);
}

// Applies when the parameters tie site changes to breaks. Otherwise no distance table is built.
bool TMetaContrainteSitePauses::Condition(TContexteEvalCours* AContexte) const {
    const TParametresSite* p = ParametresSiteContexte(AContexte);
    return p && p->EstSurPauses();
}

std::unique_ptr<TContrainte> TMetaContrainteSitePauses::Creer(
    TContexteEval* AContexte, TRessourceEvaluee* ARessource,
    const TAssociationCardinalDomaine* ASites) const {
    return std::make_unique<TContrainteSitePauses>(AContexte, ARessource, ASites);
}

bool TMetaContrainteSiteNbChangements::Condition(TContexteEvalCours* AContexte) const {
    const TParametresSite* p = ParametresSiteContexte(AContexte);
    const int32_t parJour = AContexte->GrilleMaster().FNbHoraires;
    // A limit equal to the number of hours in the day or higher cannot be exceeded: 10 hours allow
    // 9 changes at most. One limit below that, for teachers or for pupils, is enough to activate
    // the kind.
    return p && (p->MaxChangementProf() < parJour || p->MaxChangementEleves() < parJour);
}

bool TMetaContrainteSiteNbChangements::GenreConcerne(TContexteEvalCours* AContexte,
                                                     TypeGenreRessource AGenre) const {
    const TParametresSite* p = ParametresSiteContexte(AContexte);
    const int32_t parJour = AContexte->GrilleMaster().FNbHoraires;
    if (!p) return false;
    // Condition may have passed thanks to the other population, so the limit is checked again here
    // by resource kind. With a limit for teachers alone, classes, groups and options get no
    // constraint.
    if (AGenre == TypeGenreRessource::Professeur) return p->MaxChangementProf() < parJour;
    return GenreConcerneSite(AGenre) && p->MaxChangementEleves() < parJour;
}

std::unique_ptr<TContrainte> TMetaContrainteSiteNbChangements::Creer(
    TContexteEval* AContexte, TRessourceEvaluee* ARessource,
    const TAssociationCardinalDomaine* ASites) const {
    return std::make_unique<TContrainteSiteNbChangements>(AContexte, ARessource, ASites);
}

}  // namespace orv
