/*
 * Relates the days of the week, 1 for Monday to 7 for Sunday, to dates, names and positions in a
 * grid that shows open days only. Sets of days are masks where bit n stands for day n. The date
 * functions compute from their arguments, except that the lookup by week number keeps the dates of
 * one week in a cache shared by all callers. TJoursOuvres holds a set and its count, and converts
 * between days and grid ranks by skipping closed days.
 */
#include "model/parameters/JourOV.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <bit>

#include "platform/Locale.h"

namespace orv {

namespace {

// The dates of the seven days of the week of the last first date asked for. The model
// runs on the main thread only, so it needs no lock.
struct TypeCacheSemaineJourOV {
    bool Valide = false;
    TDateTime PremiereDate = 0;
    // Slot 0 is left unused so that a day is its own index.
    std::array<TDateTime, 8> Dates{};  // by day, 1 to 7
};

TypeCacheSemaineJourOV& CacheSemaineJourOV() {
    static TypeCacheSemaineJourOV cache;
    return cache;
}

int SuivantJourOV(int AJour) {
    return AJour >= cDimanche ? cLundi : AJour + 1;
}

int PrecedentJourOV(int AJour) {
    return AJour <= cLundi ? cDimanche : AJour - 1;
}

}  // namespace

// Sunday gives (1 + 5) % 7 + 1 = 7 and Monday (2 + 5) % 7 + 1 = 1.
int TJourOV::JourOVDuJourDeDate(TDateTime ADate) {
    // DayOfWeek counts from Sunday = 1.
    return (DayOfWeek(ADate) + 5) % 7 + 1;
}

// Weeks run from Monday to Sunday: from a Wednesday (3), day 1 is two days back and day 7 four
// days on. The time of day in ADate is kept.
TDateTime TJourOV::DateDuJourOVDeLaMemeSemaineQueDate(int AJour, TDateTime ADate) {
    return ADate + (AJour - JourOVDuJourDeDate(ADate));
}

// Week 1 is the one that contains APremiereDate, whatever its day; week 3 adds 14 days.
TDateTime TJourOV::DateDuJourOVEtDeLaSemaineNumero(int AJour, int ASemaine, TDateTime APremiereDate) {
    const TDateTime decalage = TDateTime(ASemaine - 1) * 7;
    // Other day numbers have no slot in the cache, so they are computed directly and fall in a
    // neighbouring week.
    if (AJour < cLundi || AJour > cDimanche)
        return decalage + DateDuJourOVDeLaMemeSemaineQueDate(AJour, APremiereDate);
    TypeCacheSemaineJourOV& cache = CacheSemaineJourOV();
    // One first date is remembered at a time; a different one, even by its time of day, refills
    // all seven days.
    if (!cache.Valide || cache.PremiereDate != APremiereDate) {
        for (int jour = cLundi; jour <= cDimanche; ++jour)
            cache.Dates[size_t(jour)] = DateDuJourOVDeLaMemeSemaineQueDate(jour, APremiereDate);
        cache.PremiereDate = APremiereDate;
        cache.Valide = true;
    }
    return decalage + cache.Dates[size_t(AJour)];
}

void TJourOV::ViderCacheSemaine() {
    CacheSemaineJourOV() = {};
}

QString TJourOV::JourToStr(int AJour, bool ALong, bool AMajuscules, bool APremiereMajuscule) {
    static constexpr std::array<const TResourceString*, 7> longs = {
        &JourOV_RS_Lundi,    &JourOV_RS_Mardi,  &JourOV_RS_Mercredi, &JourOV_RS_Jeudi,
        &JourOV_RS_Vendredi, &JourOV_RS_Samedi, &JourOV_RS_Dimanche};
    static constexpr std::array<const TResourceString*, 7> courts = {
        &JourOV_RS_LundiCourt,    &JourOV_RS_MardiCourt,  &JourOV_RS_MercrediCourt, &JourOV_RS_JeudiCourt,
        &JourOV_RS_VendrediCourt, &JourOV_RS_SamediCourt, &JourOV_RS_DimancheCourt};
    // Also guards the index into the tables, which start at 0 for Monday.
    if (AJour < cLundi || AJour > cDimanche) return QString();
    QString nom = LoadResString(*(ALong ? longs : courts)[size_t(AJour - 1)]);
    // Full capitals win over APremiereMajuscule.
    if (AMajuscules) return AnsiUpperCase(nom);
    if (APremiereMajuscule && !nom.isEmpty()) nom = AnsiUpperCase(nom.left(1)) + nom.mid(1);
    return nom;
}

// Limits the shift to the seven days from APremierJour and reports the part applied. From day 5
// with first day 1, marge is -4: a shift of 6 is cut to 2 (day 7), one of -10 to -4 (day 1). AJour
// must itself lie in those seven days.
int TJourOV::JourOVDecaleDeDeltaJoursMemeSemaine(int AJour, int ADelta, int APremierJour, int& AApplique) {
    AApplique = 0;
    if (ADelta == 0) return AJour;
    const int marge = APremierJour - AJour;
    AApplique = ADelta > 0 ? std::min(ADelta, marge + 6) : std::max(ADelta, marge);
    return AJour + AApplique;
}

// Bit 0 stands for no day and is masked out.
uint32_t TJourOV::CompterJours(TypeEnsembleJoursOV AJours) {
    return uint32_t(std::popcount(unsigned(AJours & 0xFE)));
}

// An empty set also gives Monday, here and in ChercherLeDernierJour, so the result alone doesn't
// prove that the day belongs to the set.
int TJourOV::ChercherLePremierJour(TypeEnsembleJoursOV AJours) {
    for (int jour = cLundi; jour <= cDimanche; ++jour)
        if (Contient(AJours, jour)) return jour;
    return cLundi;
}

int TJourOV::ChercherLeDernierJour(TypeEnsembleJoursOV AJours) {
    for (int jour = cDimanche; jour >= cLundi; --jour)
        if (Contient(AJours, jour)) return jour;
    return cLundi;
}

void TJoursOuvres::SetValeur(TypeEnsembleJoursOV AValeur) {
    if (AValeur == FValeur) return;
    FValeur = AValeur;
    // The count must follow each change of FValeur, as IJourDansLaGrilleEnIJourOV bounds its rank
    // by it.
    FCount = CompterJoursOuvres();
}

int TJoursOuvres::RecupererLePremierJourOuvre() const {
    return TJourOV::ChercherLePremierJour(FValeur);
}

int TJoursOuvres::RecupererLeDernierJourOuvre() const {
    return TJourOV::ChercherLeDernierJour(FValeur);
}

// Counts open days from Monday: with days 1, 2 and 4 open, rank 2 is day 4. A rank outside the
// grid gives Monday.
int TJoursOuvres::IJourDansLaGrilleEnIJourOV(int32_t ARang) const {
    if (ARang < 0 || ARang >= FCount) return cLundi;
    int32_t rang = 0;
    for (int jour = cLundi; jour <= cDimanche; ++jour) {
        if (!EstUnJourOuvre(jour)) continue;
        if (rang == ARang) return jour;
        ++rang;
    }
    return cLundi;
}

// The distance in days less the closed days passed: with days 1, 2 and 4 open, day 4 is 3 - 1 = 2.
// A closed day gets the rank of the next open one, and a day before APremierJour a negative rank.
int32_t TJoursOuvres::IJourOVEnIJourDansLaGrille(int AJour, int APremierJour) const {
    int32_t rang = AJour - APremierJour;
    for (int jour = APremierJour; jour < AJour; ++jour)
        if (!EstUnJourOuvre(jour)) --rang;
    return rang;
}

// Shrinks the range to its first and last open days, then turns them into ranks. With days 1 to 5
// open and APremierJour at 1, days 3 to 7 give ranks 2 to 4. The ranks mean something only when
// the result is true.
bool TJoursOuvres::PlageJoursOVToPlageJoursGrille(int ADebut, int AFin, int APremierJour, int32_t& ARangFin,
                                                  int32_t& ARangDebut) const {
    // Days beyond the week would send the walks below round for ever.
    if (ADebut < cLundi || ADebut > cDimanche || AFin < cLundi || AFin > cDimanche) return false;
    if (ADebut == AFin && !EstUnJourOuvre(ADebut)) return false;
    int debut = ADebut;
    // The walk goes from Sunday on to Monday, so a range may run over the end of the week.
    // Reaching a closed AFin means that no day in it is open.
    while (!EstUnJourOuvre(debut)) {
        if (debut == AFin) return false;
        debut = SuivantJourOV(debut);
    }
    ARangDebut = IJourOVEnIJourDansLaGrille(debut, APremierJour);
    // An open day was found before AFin, so the walk back ends there at the latest.
    int fin = AFin;
    while (!EstUnJourOuvre(fin)) fin = PrecedentJourOV(fin);
    ARangFin = IJourOVEnIJourDansLaGrille(fin, APremierJour);
    return ARangFin >= ARangDebut;
}

// ANombre counts calendar days, closed ones included, from either end of the week and seven at
// most. With APremierJour at 1, two days at the end are 6 and 7, which give false when both are
// closed.
bool TJoursOuvres::PlageJoursOVToPlageJoursGrille(int32_t ANombre, bool AAuDebut, int APremierJour,
                                                  int32_t& ARangFin, int32_t& ARangDebut) const {
    if (ANombre <= 0) return false;
    const int32_t n = std::min<int32_t>(ANombre, 7);
    const int debut = AAuDebut ? APremierJour : APremierJour + 6 - (n - 1);
    const int fin = AAuDebut ? APremierJour + (n - 1) : APremierJour + 6;
    return PlageJoursOVToPlageJoursGrille(debut, fin, APremierJour, ARangFin, ARangDebut);
}

// Long names in order from Monday; an empty set gives an empty text.
QString TJoursOuvres::JoursEnChaine() const {
    QStringList noms;
    for (int jour = cLundi; jour <= cDimanche; ++jour)
        if (EstUnJourOuvre(jour)) noms << TJourOV::JourToStr(jour, true, false, false);
    return noms.join(u", ");
}

}  // namespace orv
