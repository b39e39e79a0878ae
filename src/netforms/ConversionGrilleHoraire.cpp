/*
 * Carries places and ranges of places from one weekly timetable grid to another. A place number is
 * the rank of its day among the worked days, times the places per day, plus the place within the
 * day. Conversion therefore goes from old rank to weekday to new rank, since the two grids may
 * work different days, and rescales the place within the day separately. Single places go through
 * TConversionGrille, which can tabulate its results, while ranges have their own function that
 * shrinks them to fit the new grid.
 */
#include "netforms/ConversionGrilleHoraire.h"

#include <algorithm>

#include "model/parameters/ParametresTemps.h"

namespace orv {

TGrilleHoraire TGrilleHoraire::DepuisParametres(const TParametresTemps& ATemps) {
    TGrilleHoraire g;
    g.PlacesParJour = ATemps.PlacesParJour();
    g.PlacesParHeure = ATemps.PlacesParHeure();
    g.PlaceIndefinie = ATemps.PlaceIndefinie();
    // Without a set of worked days, the grid keeps its default one.
    if (ATemps.JoursOuvres()) g.JoursOuvres = ATemps.JoursOuvres()->Valeur();
    return g;
}

// The countdown moves only on worked days: with Monday, Tuesday and Thursday worked, rank 2 gives
// Thursday. 0 means that no day has this rank.
int TGrilleHoraire::JourDeRang(int32_t ARang) const {
    if (ARang < 0) return 0;
    for (int jour = cLundi; jour <= cDimanche; ++jour)
        if (TJourOV::Contient(JoursOuvres, jour) && ARang-- == 0) return jour;
    return 0;
}

// Inverse of JourDeRang: in that same week Thursday gives 2, and Wednesday gives -1.
int32_t TGrilleHoraire::RangDeJour(int AJour) const {
    if (!TJourOV::Contient(JoursOuvres, AJour)) return -1;
    int32_t rang = 0;
    for (int jour = cLundi; jour < AJour; ++jour)
        if (TJourOV::Contient(JoursOuvres, jour)) ++rang;
    return rang;
}

// One instance for the whole program: a change made through the reference is seen by later
// callers.
TGrilleHoraire& AncienneGrilleHoraire() {
    static TGrilleHoraire g;
    return g;
}

namespace {

bool GrillesUtilisables(const TGrilleHoraire& AAncien, const TGrilleHoraire& ANouveau) {
    // The old grid's two values are divisors in the conversion, so zero must be refused first.
    return AAncien.PlacesParJour > 0 && AAncien.PlacesParHeure > 0 && ANouveau.PlacesParJour > 0;
}

}  // namespace

bool ConvertirPlaceGrille(int32_t AAncienne, int32_t ADuree, const TGrilleHoraire& AAncien,
                          const TGrilleHoraire& ANouveau, int32_t& ANouvelle) {
    return TConversionGrille(AAncien, ANouveau, false).ConvertirPlace(AAncienne, ADuree, ANouvelle);
}

TConversionGrille::TConversionGrille(const TGrilleHoraire& AAncien, const TGrilleHoraire& ANouveau,
                                     bool ATabuler)
    : FAncien(AAncien),
      FNouveau(ANouveau),
      FUtilisable(GrillesUtilisables(AAncien, ANouveau)),
      FMemesPlacesParHeure(AAncien.PlacesParHeure == ANouveau.PlacesParHeure) {
    // Old Monday, Tuesday, Thursday against new Monday, Thursday gives 0, -1, 1 for the first
    // three ranks.
    for (size_t rang = 0; rang < FRangs.size(); ++rang)
        FRangs[rang] = ANouveau.RangDeJour(AAncien.JourDeRang(int32_t(rang)));
    // Dividing the limit rather than multiplying the places per day keeps the test from
    // overflowing.
    if (ATabuler && FUtilisable && AAncien.PlacesParJour <= cPlacesTabulees / int32_t(FRangs.size())) {
        FPlaces.resize(size_t(AAncien.PlacesParJour) * FRangs.size());
        for (size_t place = 0; place < FPlaces.size(); ++place)
            FPlaces[place] = PlaceCalculee(int32_t(place));
    }
}

// Both bounds are changed in place and are meaningful only when the result is true, as the start
// is stored before the end is checked.
bool ConvertirPlageGrille(int32_t& ADebut, int32_t& AFin, const TGrilleHoraire& AAncien,
                          const TGrilleHoraire& ANouveau) {
    if (ADebut < 0 || AFin < 0 || !GrillesUtilisables(AAncien, ANouveau)) return false;
    int jourDebut = AAncien.JourDeRang(ADebut / AAncien.PlacesParJour);
    int jourFin = AAncien.JourDeRang(AFin / AAncien.PlacesParJour);
    if (jourDebut == 0 || jourFin == 0) return false;

    // The start: the first day from its own that is worked in the new grid and has the place.
    int32_t l = PlaceDansJourConvertie(ADebut, AAncien, ANouveau);
    while (jourDebut < jourFin &&
           !(TJourOV::Contient(ANouveau.JoursOuvres, jourDebut) && l <= ANouveau.DernierePlaceJour())) {
        ++jourDebut;
        l = 0;
    }
    // A start beyond the last place of the end's day would land in the next day.
    if (ANouveau.RangDeJour(jourDebut) < 0 || l > ANouveau.DernierePlaceJour()) return false;
    ADebut = l + ANouveau.RangDeJour(jourDebut) * ANouveau.PlacesParJour;

    // The end: an end on the first place of a day, once the grids differ in places per
    // hour, closes the day before.
    const int32_t produit = ANouveau.PlacesParHeure * (AFin % AAncien.PlacesParJour);
    int32_t t = std::min(produit / AAncien.PlacesParHeure, ANouveau.DernierePlaceJour());
    // The remainder test keeps ends merely rounded down to 0: from 4 to 2 places per hour, place 1
    // gives 2 / 4 = 0 with remainder 2 and stays on its day.
    if (AAncien.PlacesParHeure != ANouveau.PlacesParHeure && produit % AAncien.PlacesParHeure == 0 &&
        t == 0) {
        if (jourFin == jourDebut || jourFin <= cLundi) return false;
        --jourFin;
        t = ANouveau.DernierePlaceJour();
    }
    // Each unworked day is dropped and the end becomes the last place of the day before, going no
    // further back than the start's day.
    while (!TJourOV::Contient(ANouveau.JoursOuvres, jourFin) && jourFin > jourDebut) {
        --jourFin;
        t = ANouveau.DernierePlaceJour();
    }
    if (ANouveau.RangDeJour(jourFin) < 0) return false;
    AFin = t + ANouveau.RangDeJour(jourFin) * ANouveau.PlacesParJour;
    // Rejects a range that is reversed once converted.
    return AFin >= ADebut;
}

}  // namespace orv
