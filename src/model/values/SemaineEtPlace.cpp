/*
 * Converts between dates and positions in the planning year, a position being a week and a place
 * in that week's grid, and works on intervals whose two ends are both included. The factory fills
 * one parameters object with callables that read the time settings, and the positions it makes
 * point to that object, so they depend on the factory staying alive. A date becomes a week and a
 * count of working days times the places per day; ToDateTime goes back through the day number and
 * the hour label. IncPlace and DecPlace carry over from one week to another, which the contiguity
 * test relies on.
 */
#include "model/values/SemaineEtPlace.h"

#include <algorithm>
#include <cmath>

#include "foundation/runtime/Format.h"
#include "model/parameters/Horaire.h"
#include "model/parameters/ParametresLibelleHeure.h"
#include "model/parameters/ParametresTemps.h"
#include "platform/Locale.h"

namespace orv {

namespace {

// Seven days of 86,400,000 milliseconds.
constexpr int64_t cMSecsParSemaine = 604800000;
constexpr int32_t cDerniereSemaine = 52;

// Dates from outside (files, the wire) kept within the years 1 to 9999, NaN at 0, so that
// no count of days or weeks below overflows.
TDateTime DateBornee(TDateTime ADate) {
    // Tested first, because comparisons with NaN are false and the clamp would let it through.
    if (std::isnan(ADate)) return 0;
    return std::clamp(ADate, -693593.0, 2958466.0);
}

// Saturates instead of wrapping, so a very large count does not turn into a place of the opposite
// sign.
int32_t EnInt32(int64_t AValeur) {
    return int32_t(std::clamp<int64_t>(AValeur, INT32_MIN, INT32_MAX));
}

// The time of day of an hour label; midnight for a label that is not a time of day.
TDateTime HeureDuLibelleOuZero(const QString& ALibelle) {
    int32_t heures = 0, minutes = 0;
    HoraireEnHeuresMinutes(ALibelle, heures, minutes);
    TDateTime resultat = 0;
    return TryEncodeTime(heures, minutes, 0, 0, resultat) ? resultat : 0;
}

QString NomJour(const TypeSemaineEtPlace& AValeur) {
    return TJourOV::JourToStr(AValeur.Grille().FuncPlaceDansLaGrilleEnJourOV(AValeur.Place), false, false,
                              true);
}

QString DateTexte(const TResourceString& AMotif, TDateTime ADate) {
    return FormatDateTime(LoadResString(AMotif), ADate);
}

}  // namespace

// --- TypeSemaineEtPlace

const TParametresSemaineEtPlace& TypeSemaineEtPlace::Grille() const {
    // The methods here reach the grid through this check, so a position without parameters raises
    // EInvalidOperation rather than following a null pointer.
    if (!Parametres) throw EInvalidOperation(LoadResString(SemaineEtPlace_RS_SansParametres));
    return *Parametres;
}

// Week and place are stored as given, without a range check; ToDateTime is what later refuses a
// place outside the week.
void TypeSemaineEtPlace::Initialize(TypeIntervalleDomaineHebdomadaire ASemaine, int32_t APlace,
                                    const TParametresSemaineEtPlace* AParametres) {
    Parametres = AParametres;
    Place = APlace;
    Semaine = ASemaine;
}

// Finds the week from the distance to the first date, then the place from the working days begun
// in that week. With a Monday first date, Monday to Friday worked and 10 places a day, noon on the
// Wednesday of week 2 is 9.5 days on: week 2, three days begun, place 30.
void TypeSemaineEtPlace::Initialize(TDateTime ADate, const TParametresSemaineEtPlace* AParametres) {
    // Set before the call to Grille, which reads it.
    Parametres = AParametres;
    const TParametresSemaineEtPlace& grille = Grille();
    const TDateTime date = DateBornee(ADate);
    const TDateTime premiere = DateBornee(grille.PremiereDate());
    // Either side of the first date: a date before it counts its weeks the same way.
    const int64_t semaines = std::llround(std::fabs(date - premiere) * MSecsParJour) / cMSecsParSemaine;
    // The week stops at 52 while the place goes on growing. With five working days of 10 places, a
    // date 364 days after the first gives week 52, place 50, one beyond the last place of the
    // week.
    Semaine = TypeIntervalleDomaineHebdomadaire(std::min<int64_t>(semaines + 1, cDerniereSemaine));
    Place = 0;
    const TJoursOuvres* ouvres = grille.FJoursOuvres;
    // Without working days the week is still set and the place stays 0.
    if (!ouvres) return;
    // The days of that week, from midnight of its first, that begin before the date; past
    // week 52 the count goes on, so whole weeks are counted at once.
    const TDateTime premierJour = TDateTime(JourEntier(premiere + 7.0 * (Semaine - 1)));
    // Nothing of the week has begun yet, so the place stays 0. A date 10 days before the first one
    // ends here too, with week 2.
    if (date <= premierJour) return;
    const int64_t jours = int64_t(std::ceil(date - premierJour));
    // Seven days in a row hold each day of the week once, so whole weeks need no day-by-day test
    // as long as working days depend only on the day of the week. For 17 days, two weeks are
    // counted at once and days 14, 15 and 16 are tested below.
    int64_t ouvrables = jours / 7 * ouvres->CompterJoursOuvres();
    for (int64_t j = jours / 7 * 7; j < jours; ++j)
        if (ouvres->EstUnJourOuvre(premierJour + TDateTime(j))) ++ouvrables;
    // The result is a whole number of days, so the position is the first place of a day; the time
    // of day selects no place within it.
    Place = EnInt32(ouvrables * grille.PlacesParJour());
}

void TypeSemaineEtPlace::IncPlace(int32_t AValue) {
    // Zero and negative steps change nothing: going back is the work of DecPlace.
    if (AValue <= 0) return;
    const int64_t parSemaine = Grille().PlacesParSemaine();
    int64_t place = Place;
    int64_t reste = AValue;
    int64_t semaines = 0;
    // Only the last place of the week turns to the next week: a place below the week
    // climbs to it first, a place beyond it never meets it.
    if (place < 0) {
        // From place -3, a step of 5 uses 3 to reach place 0 and leaves 2, so it ends on place 2
        // of the same week. If the step is too short to reach 0, nothing remains and the division
        // below leaves the negative place as it is.
        const int64_t pas = std::min(reste, -place);
        place += pas;
        reste -= pas;
    }
    // An empty week would mean a division by zero, and a place already beyond the week just keeps
    // counting; in both cases the week does not change.
    if (parSemaine <= 0 || place >= parSemaine) {
        place += reste;
    } else {
        place += reste;
        // With 50 places a week, week 3 place 48 plus 5 makes 53: one week more, place 3 of week
        // 4.
        semaines = place / parSemaine;
        place %= parSemaine;
    }
    Place = EnInt32(place);
    Semaine = TypeIntervalleDomaineHebdomadaire(Semaine + semaines);  // wraps as a byte
}

void TypeSemaineEtPlace::DecPlace(int32_t AValue) {
    if (AValue <= 0) return;
    const int64_t parSemaine = Grille().PlacesParSemaine();
    int64_t place = Place;
    int64_t reste = AValue;
    int64_t semaines = 0;
    // Only place 0 turns to the previous week: a place beyond the week comes down to its
    // last place first, a place below 0 never meets it.
    if (parSemaine > 0 && place > parSemaine - 1) {
        // With 50 places a week, place 60 less 15 uses 11 to come down to 49, and the other 4 lead
        // to place 45 of the same week.
        const int64_t pas = std::min(reste, place - (parSemaine - 1));
        place -= pas;
        reste -= pas;
    }
    if (parSemaine <= 0 || place < 0) {
        place -= reste;
    } else {
        place -= reste;
        if (place < 0) {
            // Rounds up to the number of weeks needed to bring the place back to 0 or more. With
            // 50 places a week, place 2 less 5 is -3, so one week back and place 47; exactly -50
            // also takes one week and gives place 0.
            semaines = (-place + parSemaine - 1) / parSemaine;
            place += semaines * parSemaine;
        }
    }
    Place = EnInt32(place);
    Semaine = TypeIntervalleDomaineHebdomadaire(Semaine - semaines);
}

// Counts from 0 at week 1, place 0: with 50 places a week, week 3 place 4 is 104.
int32_t TypeSemaineEtPlace::EnPlaceAnnuele() const {
    return EnInt32((int64_t(Semaine) - 1) * Grille().PlacesParSemaine() + Place);
}

bool TypeSemaineEtPlace::EstDernierePlaceDeLAnnee() const {
    return Semaine == cDerniereSemaine && Place == Grille().PlacesParSemaine() - 1;
}

// Adds to the first date the weeks, the day and the hour of the label. APoitionPlace selects which
// label of the place is read, its start or its end.
TDateTime TypeSemaineEtPlace::ToDateTime(TypePositionPlage APoitionPlace) const {
    const TParametresSemaineEtPlace& grille = Grille();
    const int32_t parSemaine = grille.PlacesParSemaine();
    // A place out of the week (a date past week 52 gives one) names no day and no label.
    if (Place < 0 || Place >= parSemaine)
        throw ERangeError(SemaineEtPlace_RS_PlaceHorsSemaine, {Place, parSemaine - 1});
    const int32_t parJour = grille.PlacesParJour();
    TDateTime date = grille.PremiereDate() + 7.0 * (Semaine - 1);
    // The day number starts at 1, so the first day of the week adds nothing.
    date += grille.FuncPlaceDansLaGrilleEnJourOV(Place) - 1;
    return date + HeureDuLibelleOuZero(grille.LibelleHeures(APoitionPlace, Place % parJour));
}

QString TypeSemaineEtPlace::ToString(bool AAvecArticles_LeA) const {
    return DateTexte(AAvecArticles_LeA ? SemaineEtPlace_RS_DateLeA : SemaineEtPlace_RS_Date,
                     ToDateTime(H_Debut));
}

// --- TypeIntervalSemaineEtPlace

void TypeIntervalSemaineEtPlace::Initialize(TypeIntervalleDomaineHebdomadaire ASemaineDu, int32_t APlaceDu,
                                            TypeIntervalleDomaineHebdomadaire ASemaineAu, int32_t APlaceAu,
                                            const TParametresSemaineEtPlace* AParametres) {
    FParametres = AParametres;
    Du.Initialize(ASemaineDu, APlaceDu, AParametres);
    Au.Initialize(ASemaineAu, APlaceAu, AParametres);
}

// Changes only the pointers; weeks and places keep their values and are then read against the new
// grid. All three pointers are set so that either end can be used alone.
void TypeIntervalSemaineEtPlace::AffecterParametres(const TParametresSemaineEtPlace* AParametres) {
    FParametres = AParametres;
    Du.Parametres = AParametres;
    Au.Parametres = AParametres;
}

bool TypeIntervalSemaineEtPlace::Intersects(const TypeIntervalSemaineEtPlace& AInterval1,
                                            const TypeIntervalSemaineEtPlace& AInterval2) {
    // Both ends are included, so sharing a single place is enough: places 1 to 5 meet 5 to 8, but
    // not 6 to 8. Each interval must have its start no later than its end.
    return AInterval1.Du <= AInterval2.Au && AInterval1.Au >= AInterval2.Du;
}

bool TypeIntervalSemaineEtPlace::AreContiguous(const TypeIntervalSemaineEtPlace& AInterval1,
                                               const TypeIntervalSemaineEtPlace& AInterval2) {
    // Tries each interval as the earlier one, so the argument order does not matter. The last
    // place of week 3 and place 0 of week 4 touch, since IncPlace turns the week. The last place
    // of week 52 has no successor.
    if (!AInterval1.Au.EstDernierePlaceDeLAnnee()) {
        TypeSemaineEtPlace suivante = AInterval1.Au;
        suivante.IncPlace(1);
        if (suivante == AInterval2.Du) return true;
    }
    if (!AInterval2.Au.EstDernierePlaceDeLAnnee()) {
        TypeSemaineEtPlace suivante = AInterval2.Au;
        suivante.IncPlace(1);
        return suivante == AInterval1.Du;
    }
    return false;
}

TypeIntervalSemaineEtPlace TypeIntervalSemaineEtPlace::GetIntersection(
    const TypeIntervalSemaineEtPlace& AInterval1, const TypeIntervalSemaineEtPlace& AInterval2) {
    // Takes the later start and the earlier end without checking that they meet. Places 1 to 5 and
    // 8 to 9 give a start of 8 and an end of 5, so Intersects has to be asked first.
    TypeIntervalSemaineEtPlace r = AInterval1.Du > AInterval2.Du ? AInterval1 : AInterval2;
    r.Au = AInterval1.Au < AInterval2.Au ? AInterval1.Au : AInterval2.Au;
    return r;
}

bool TypeIntervalSemaineEtPlace::FullyContains(const TypeIntervalSemaineEtPlace& AInterval) const {
    // Equal ends count as contained, so an interval contains itself.
    return Du <= AInterval.Du && AInterval.Au <= Au;
}

int32_t TypeIntervalSemaineEtPlace::DureeEnPlaces() const {
    const int64_t parSemaine = Du.Grille().PlacesParSemaine();
    // The 1 counts the end place as well. With 50 places a week, week 3 place 48 to week 4 place 1
    // is 50 + 1 - 48 + 1 = 4 places. An interval whose end precedes its start can give zero or
    // less.
    return EnInt32((int64_t(Au.Semaine) - Du.Semaine) * parSemaine + Au.Place - Du.Place + 1);
}

QString TypeIntervalSemaineEtPlace::ToString(bool AIgnorerDuAuSiMemeJour, bool AEnMinuscule,
                                             bool AAvecLibelleJour) const {
    // Both ends are converted before any text is made, so a place outside the week raises here and
    // NomJour only receives places of the week.
    const TDateTime debut = Du.ToDateTime(H_Debut);
    const TDateTime fin = Au.ToDateTime(H_Fin);
    // Compares the whole days and ignores the hours; without AIgnorerDuAuSiMemeJour, even a single
    // day gets the from-to wording.
    const bool unJour = AIgnorerDuAuSiMemeJour && JourEntier(debut) == JourEntier(fin);
    QString texte;
    if (AAvecLibelleJour && unJour)
        texte = Format(LoadResString(SemaineEtPlace_RS_JourMemeJour),
                       {NomJour(Du), DateTexte(SemaineEtPlace_RS_JourMemeJourDebut, debut),
                        DateTexte(SemaineEtPlace_RS_JourMemeJourFin, fin)});
    else if (AAvecLibelleJour)
        texte = Format(LoadResString(SemaineEtPlace_RS_JourDuAu),
                       {NomJour(Du), DateTexte(SemaineEtPlace_RS_JourDuAuDebut, debut), NomJour(Au),
                        DateTexte(SemaineEtPlace_RS_JourDuAuFin, fin)});
    else if (unJour)
        texte = Format(LoadResString(SemaineEtPlace_RS_MemeJour),
                       {DateTexte(SemaineEtPlace_RS_MemeJourDebut, debut),
                        DateTexte(SemaineEtPlace_RS_MemeJourFin, fin)});
    else
        texte = Format(LoadResString(SemaineEtPlace_RS_DuAu), {DateTexte(SemaineEtPlace_RS_DuAuDebut, debut),
                                                               DateTexte(SemaineEtPlace_RS_DuAuFin, fin)});
    // Lowers the entire sentence, day names included.
    return AEnMinuscule ? AnsiLowerCase(texte) : texte;
}

// --- TFactoryTypeSemaineEtPlace

TFactoryTypeSemaineEtPlace::TFactoryTypeSemaineEtPlace(TParametresTemps* AParametresTemps,
                                                       TParametresLibelleHeure* AParametreLibelleHeure,
                                                       TRequetesParametresTemps* ARequetesParametresTemps)
    : FParametresSemaineEtPlace(std::make_unique<TParametresSemaineEtPlace>()),
      FParametresTemps(AParametresTemps),
      FParametreLibelleHeure(AParametreLibelleHeure) {
    // The parameters object dies with the factory, so its callables may reach the blocks
    // through it.
    TParametresSemaineEtPlace& p = *FParametresSemaineEtPlace;
    // The values are read at each call, so positions already made follow a later change of the
    // settings. The callables hold the factory's address and use blocks it does not own, which
    // must stay alive as long as they are called.
    p.PlacesParSemaine = [this] { return FParametresTemps->NombrePlacesSemaine(); };
    p.PremiereDate = [this] { return FParametresTemps->PremiereDate(); };
    p.LibelleHeures = [this](TypePositionPlage APosition, int32_t APlace) {
        return FParametreLibelleHeure->GetHoraire(APosition, APlace);
    };
    p.PlacesParJour = [this] { return FParametresTemps->PlacesParJour(); };
    // The request object is captured directly, as a pointer the factory neither keeps as a member
    // nor frees.
    p.FuncPlaceDansLaGrilleEnJourOV = [ARequetesParametresTemps](int32_t APlace) {
        return ARequetesParametresTemps->PlaceDansLaGrilleEnJourOV(APlace);
    };
    // The block keeps its working days for its whole life and changes them in place.
    p.FJoursOuvres = AParametresTemps->JoursOuvres();
}

// Frees the parameters object, after which the positions and intervals made here must no longer
// use their grid.
TFactoryTypeSemaineEtPlace::~TFactoryTypeSemaineEtPlace() = default;

TypeSemaineEtPlace TFactoryTypeSemaineEtPlace::GetSemaineEtPlace() const {
    // Week 0 comes before the planning weeks, which start at 1, so this position needs its values
    // set before it designates a place of the year.
    return GetSemaineEtPlace(0, 0);
}

TypeSemaineEtPlace TFactoryTypeSemaineEtPlace::GetSemaineEtPlace(TypeIntervalleDomaineHebdomadaire ASemaine,
                                                                 int32_t APlace) const {
    TypeSemaineEtPlace r;
    r.Initialize(ASemaine, APlace, FParametresSemaineEtPlace.get());
    return r;
}

TypeSemaineEtPlace TFactoryTypeSemaineEtPlace::GetSemaineEtPlace(TDateTime ADateTime) const {
    TypeSemaineEtPlace r;
    r.Initialize(ADateTime, FParametresSemaineEtPlace.get());
    return r;
}

TypeIntervalSemaineEtPlace TFactoryTypeSemaineEtPlace::GetIntervalSemaineEtPlace() const {
    TypeIntervalSemaineEtPlace r;
    // Only the parameters are attached; the caller still has to set both ends.
    r.AffecterParametres(FParametresSemaineEtPlace.get());
    return r;
}

TypeIntervalSemaineEtPlace TFactoryTypeSemaineEtPlace::GetIntervalSemaineEtPlace(
    TypeIntervalleDomaineHebdomadaire ASemaineDu, int32_t APlaceDu,
    TypeIntervalleDomaineHebdomadaire ASemaineAu, int32_t APlaceAu) const {
    TypeIntervalSemaineEtPlace r;
    r.Initialize(ASemaineDu, APlaceDu, ASemaineAu, APlaceAu, FParametresSemaineEtPlace.get());
    return r;
}

TypeIntervalSemaineEtPlace TFactoryTypeSemaineEtPlace::GetIntervalSemaineEtPlace(TDateTime ADu,
                                                                                 TDateTime AAu) const {
    TypeIntervalSemaineEtPlace r;
    r.FParametres = FParametresSemaineEtPlace.get();
    // Each end is converted on its own, and the two dates are not put in order if AAu comes before
    // ADu.
    r.Du = GetSemaineEtPlace(ADu);
    r.Au = GetSemaineEtPlace(AAu);
    return r;
}

TypeIntervalSemaineEtPlace TFactoryTypeSemaineEtPlace::GetIntersectionIntervals(
    const TypeIntervalSemaineEtPlace& AInterval1, const TypeIntervalSemaineEtPlace& AInterval2) const {
    TypeIntervalSemaineEtPlace r = TypeIntervalSemaineEtPlace::GetIntersection(AInterval1, AInterval2);
    // The intersection takes its pointers from its arguments, so they are replaced here to tie the
    // result to this factory's grid.
    r.AffecterParametres(FParametresSemaineEtPlace.get());
    return r;
}

}  // namespace orv
