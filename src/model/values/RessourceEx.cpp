/*
 * Converts sets of resource kinds to and from a cardinal, gives the names of kinds, and puts the
 * dates of a week set into text. The date methods only prepare arguments: they translate the day
 * numbers and pass the work to the general text methods, with a period that starts at ADate. The
 * last function stands apart and merges two levelled values into the stronger one.
 */
#include "model/values/RessourceEx.h"

#include <QStringList>

#include "model/parameters/JourOV.h"

namespace orv {

uint32_t TMethodesGenresRessources::GenresRessourcesExEnCardinal(TypeGenresRessourcesEx AValeur) {
    // The nine kinds need two bytes: the first holds the low eight bits and the second the rest.
    const auto& octets = AValeur.Octets();
    return uint32_t(octets[0]) | uint32_t(octets[1]) << 8;
}

TypeGenresRessourcesEx TMethodesGenresRessources::CardinalEnGenresRessourcesEx(uint32_t AValeur) {
    // The set's two bytes are the low bits of the cardinal, those past the last kind dropped.
    constexpr uint32_t kMasque = (1u << InfoEnumeration<TypeGenreRessourceEx>.Nombre) - 1;
    TypeGenresRessourcesEx genres;
    // With nine kinds the mask is 0x1FF, so 0x3FF is stored as the bytes 0xFF and 0x01.
    genres.Octets()[0] = uint8_t(AValeur & kMasque);
    genres.Octets()[1] = uint8_t((AValeur & kMasque) >> 8);
    return genres;
}

QString GenreRessourceExEnString(TypeGenreRessourceEx AGenre) {
    return NomValeurEnumeration(AGenre);
}

QString GenresRessourcesExEnString(TypeGenresRessourcesEx AGenres) {
    return NomsEnsembleEnumeration(AGenres);
}

namespace {

// The last date a text may show: the last day of the year of 365 days from ADate.
constexpr TDateTime cJoursAnnee = 364;

// Day numbers given to the methods below must pass through here before they reach the general date
// methods.
int JourLibrairie(int AJour) {
    return TJourOV::IJourOVEnIJourOuvreDesLibrairies(AJour);
}

}  // namespace

QString TMethodesDomaineOV::ToStrDatePremiereSemaineOV(TypeDomaine ADomaine, int AJour, TDateTime ADate,
                                                       QStringView AFormat) {
    return ToStrDatePremiereSemaine(ADomaine, JourLibrairie(AJour), ADate, ADate, AFormat);
}

QString TMethodesDomaineOV::ToStrDateOV(TypeDomaine ADomaine, int AJourDebut, TDateTime ADate, int AJourFin,
                                        QStringView AFormat) {
    return ToStrDate(ADomaine, JourLibrairie(AJourDebut), JourLibrairie(AJourFin), ADate, ADate,
                     ADate + cJoursAnnee, AFormat);
}

QString TMethodesDomaineOV::ToStrDatesOV(TypeDomaine ADomaine, int AJourDebut, TDateTime ADate, int AJourFin,
                                         QStringView AFormat) {
    return ToStrDates(ADomaine, JourLibrairie(AJourDebut), JourLibrairie(AJourFin), ADate, ADate,
                      ADate + cJoursAnnee, AFormat, u"-");
}

// The level decides first and the value only between equal levels: level 2 value 5 against level 3
// value 1 gives level 3 value 1. On a full tie AResultat stays as it is.
void RetenirPlusFort(TypeNiveauValeur& AResultat, const TypeNiveauValeur& AAutre) {
    if (AAutre.Niveau > AResultat.Niveau)
        AResultat = AAutre;
    else if (AAutre.Niveau == AResultat.Niveau && AAutre.Valeur > AResultat.Valeur)
        AResultat.Valeur = AAutre.Valeur;
}

}  // namespace orv
