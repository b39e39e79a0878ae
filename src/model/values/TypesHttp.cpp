/*
 * Translates the web enumerations into names, tabs and other kinds of resource. The functions are
 * independent lookups that share no changing state, and each ends in a default, so no byte is left
 * without an answer. Three of them first reduce their argument modulo 128, while the other three
 * compare the value as it stands. The conversions to and from TypeGenreRessourceEx are not
 * inverses of each other.
 */
#include "model/values/TypesHttp.h"

#include <array>

namespace orv {

namespace {

// Indexed by the kind; null where the kind has no name.
constexpr std::array<const char16_t*, 22> cNomsVariables = {u"TypeHttpCategorie",
                                                            u"TypeHttpCardinal",
                                                            u"TypeHttpBoolean",
                                                            u"TypeHttpString",
                                                            u"TypeHttpColor",
                                                            u"TypeHttpAlignment",
                                                            u"TypeHttpFontStyles",
                                                            u"TypeHttpDateTime",
                                                            u"TypeHttpDomaine",
                                                            u"TypeHttpTraduction",
                                                            u"TypeHttpNote",
                                                            u"TypeHttpChampsDeBits",
                                                            u"TypeHttpLongNote",
                                                            u"TypeHttpDouble",
                                                            u"TypeHttpArrondi",
                                                            u"TypeHttpEnsemble",
                                                            nullptr,
                                                            nullptr,
                                                            nullptr,
                                                            nullptr,
                                                            nullptr,
                                                            u"TypeHttpHtml"};

}  // namespace

QString TypeHttpVariableToString(TypeHttpVariable AType) {
    // Folds 128 to 255 onto 0 to 127: 131 becomes 3 and is named "TypeHttpString".
    const unsigned valeur = unsigned(AType) % 128;
    // The bound is tested before the table is read, since values 22 to 127 lie past its end; the
    // null entries are 16 to 20.
    if (valeur >= cNomsVariables.size() || !cNomsVariables[valeur]) return QString();
    return QString::fromUtf16(cNomsVariables[valeur]);
}

TypeHttpOngletInternet OngletInternetDeRessource(TypeHttpRessourceInternet AGenre) {
    using R = TypeHttpRessourceInternet;
    using O = TypeHttpOngletInternet;
    // Byte 131 is read as 3 and gives the rooms' tab.
    switch (R(uint8_t(AGenre) % 128)) {
        case R::RessourceInternetDiplomes:
            return O::OngletInternetDiplomes;
        case R::RessourceInternetEtudiants:
            return O::OngletInternetEtudiants;
        case R::RessourceInternetSalles:
            return O::OngletInternetSalles;
        case R::RessourceInternetMatiere:
            return O::OngletInternetMatiere;
        default:
            // Tutorial and option kinds also end here. To reach the classes' tab they must first
            // go through GenreRessourceInternetToGenreRessourceOnglet.
            return O::OngletInternetEnseignants;
    }
}

// The result is one of the five kinds returned unchanged by the first cases, so applying the
// function twice changes nothing.
TypeHttpRessourceInternet THttpRessourceInternet::GenreRessourceInternetToGenreRessourceOnglet(
    TypeHttpRessourceInternet AGenreRessource) {
    using R = TypeHttpRessourceInternet;
    // No modulo here: byte 129 falls to the teachers, while OngletInternetDeRessource would read
    // it as 1, the classes.
    switch (AGenreRessource) {
        case R::RessourceInternetEnseignants:
        case R::RessourceInternetDiplomes:
        case R::RessourceInternetEtudiants:
        case R::RessourceInternetSalles:
        case R::RessourceInternetMatiere:
            return AGenreRessource;
        case R::RessourceInternetTD:
        case R::RessourceInternetOption:
            return R::RessourceInternetDiplomes;
        default:
            return R::RessourceInternetEnseignants;
    }
}

TypeHttpRessourceInternet THttpRessourceInternet::GenreRessourceInternetDEspace(TypeHttpEspace AEspace) {
    using R = TypeHttpRessourceInternet;
    using E = TypeHttpEspace;
    // The desktop and mobile variants of a space share one answer. Guests, home and Tarquo (2 to
    // 4) fall to the default.
    switch (E(uint8_t(AEspace) % 128)) {
        case E::HttpEspace_Enseignants:
        case E::HttpMobile_Enseignants:
            return R::RessourceInternetEnseignants;
        case E::HttpEspace_Etudiants:
        case E::HttpMobile_Etudiants:
            return R::RessourceInternetEtudiants;
        case E::HttpEspace_Secretariat:
            return R::RessourceInternetAdministratifs;
        case E::HttpEspace_Appariteur:
        case E::HttpMobile_Appariteur:
            return R::RessourceInternetPersonnel;
        default:
            return R::RessourceInternetAucune;
    }
}

// Four kinds have a counterpart here. The others, staff and subjects included, give InvalideEx, so
// the caller must be ready for it.
TypeGenreRessourceEx THttpRessourceInternet::GetGenreRessourceEx(TypeHttpRessourceInternet AGenreRessource) {
    using R = TypeHttpRessourceInternet;
    using G = TypeGenreRessourceEx;
    switch (AGenreRessource) {
        case R::RessourceInternetEnseignants:
            return G::ProfesseurEx;
        case R::RessourceInternetDiplomes:
            return G::ClasseEx;
        case R::RessourceInternetEtudiants:
            return G::EleveEx;
        case R::RessourceInternetSalles:
            return G::SalleEx;
        default:
            return G::InvalideEx;
    }
}

// Groups, classes and parts all become RessourceInternetDiplomes. Going back through
// GetGenreRessourceEx gives ClasseEx for the three of them, so a caller that needs the exact kind
// must keep it.
TypeHttpRessourceInternet THttpRessourceInternet::GetGenreRessourceExToHttp(
    TypeGenreRessourceEx AGenreRessourceEx) {
    using R = TypeHttpRessourceInternet;
    using G = TypeGenreRessourceEx;
    switch (AGenreRessourceEx) {
        case G::ProfesseurEx:
            return R::RessourceInternetEnseignants;
        case G::GroupeEx:
        case G::ClasseEx:
        case G::PartieEx:
            return R::RessourceInternetDiplomes;
        case G::SalleEx:
            return R::RessourceInternetSalles;
        case G::EleveEx:
            return R::RessourceInternetEtudiants;
        case G::PersonnelEx:
            return R::RessourceInternetPersonnel;
        default:
            return R::RessourceInternetAucune;
    }
}

}  // namespace orv
