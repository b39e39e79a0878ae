/*
 * Indexes and lists what is attached to a course: its wishes and availabilities, and its
 * protections. The lists by course go through a key of course then genre, compared on one field
 * for the whole course or on two for a single genre. They give article numbers, and the lists of
 * users and groups go one step further, reading each protection to take the number it names. Each
 * list replaces what the caller's vector held.
 */
#include "model/planning/SatellitesCours.h"

#include "model/users/CopieUtilisateur.h"

namespace orv {

void GenreDisponibiliteEnChaine(TypeGenreDisponibilite AGenre, QString& ATexte) {
    switch (AGenre) {
        case TypeGenreDisponibilite::GRVoeu:
            ATexte = QStringLiteral("GRVoeu");
            break;
        case TypeGenreDisponibilite::GRDisponibilite:
            ATexte = QStringLiteral("GRDisponibilite");
            break;
    }
}

TXiDisponibiliteCours_Base::TXiDisponibiliteCours_Base(TXiCours* ACours) : FCours(ACours) {
    // Neither key is unique: a course can have several ranges of the same genre.
    FCleCours = CreerIndex<TCleCours>(false);
    FCleCoursGenre = CreerIndex<TCleCoursGenre>(false);
}

void TXiDisponibiliteCours::ListerDisponibilitesDuCours(uint32_t ACours, std::vector<uint32_t>& AListe) {
    TypeDisponibiliteCours cle;
    cle.NumeroCours = ACours;
    // The course and genre key is used rather than the course key so that the result comes grouped
    // by genre; the 1 keeps the default genre of cle out of the comparison.
    AListe = FCleCoursGenre->ListeNumerosCle(cle, 1);
}

void TXiDisponibiliteCours::ListerDisponibilitesDuCoursParGenre(uint32_t ACours,
                                                                TypeGenreDisponibilite AGenre,
                                                                std::vector<uint32_t>& AListe) {
    TypeDisponibiliteCours cle;
    cle.NumeroCours = ACours;
    cle.Genre = AGenre;
    AListe = FCleCoursGenre->ListeNumerosCle(cle, 2);
}

// --- protections ---

// No reference goes to the user copies from here; the base passes their tables all the
// same, in its fixed order.
TXiProtectionCours_Base::TXiProtectionCours_Base(TXiCopieGroupeUtilisateur*, TXiCopieUtilisateur*,
                                                 TXiCours* ACours)
    : FCours(ACours) {
    // Keys are given here as field paths because a pointer to member cannot reach a field inside
    // Administre. The compiler does not check these strings, so a renamed field must be changed
    // here too.
    FCleCoursAdministre = CreerIndex(true, {QStringLiteral("NumeroCours"), QStringLiteral("Administre")});
    FCleGenreNumeroAdministre = CreerIndex(
        false, {QStringLiteral("Administre.Genre"), QStringLiteral("Administre.NumeroAdministre")});
    FCleCours = CreerIndex(false, {QStringLiteral("NumeroCours")});
    FCleAdministre = CreerIndex(false, {QStringLiteral("Administre")});
    FCleCoursGenre = CreerIndex(false, {QStringLiteral("NumeroCours"), QStringLiteral("Administre.Genre")});
}

void TXiProtectionCours_Base::DeclarerReferences() {
    TXiClientServeur<TypeProtectionCours>::DeclarerReferences();
    // The number in Administre means nothing without the genre beside it, user or group, so the
    // two are declared together, on top of the references the base declares.
    DeclarerReferencesParGenre<TypeGenreAdministre>(false, false, u"Administre.Genre",
                                                    u"Administre.NumeroAdministre");
}

void TXiProtectionCours::ListerProtectionsDuCours(uint32_t ACours, std::vector<uint32_t>& AListe) {
    TypeProtectionCours cle;
    cle.NumeroCours = ACours;
    AListe = FCleCoursGenre->ListeNumerosCle(cle, 1);
}

void TXiProtectionCours::ListerProtectionsDuCoursParGenre(uint32_t ACours, TypeGenreAdministre AGenre,
                                                          std::vector<uint32_t>& AListe) {
    TypeProtectionCours cle;
    cle.NumeroCours = ACours;
    cle.Administre.Genre = AGenre;
    AListe = FCleCoursGenre->ListeNumerosCle(cle, 2);
}

void TXiProtectionCours::ListerProtectionsDeAdministre(const TypeAdministre& AAdministre,
                                                       std::vector<uint32_t>& AListe) {
    TypeProtectionCours cle;
    cle.Administre = AAdministre;
    // The whole Administre is compared, so the caller must fill both its genre and its number:
    // user 4 and group 4 are different keys.
    AListe = FCleAdministre->ListeNumerosCle(cle);
}

void TXiProtectionCours::ListerUtilisateursDuCours(uint32_t ACours, std::vector<uint32_t>& AListe) {
    std::vector<uint32_t> protections;
    ListerProtectionsDuCoursParGenre(ACours, TypeGenreAdministre::User, protections);
    // With protections 3 (group 7), 5 (user 2) and 8 (user 1), the result is 2, 1: the order is
    // that of the protections, not of the users. The unique key on course and Administre keeps a
    // user from coming out twice.
    AListe.clear();
    for (uint32_t n : protections)
        AListe.push_back(GetPointeurArticleExistant(n)->Administre.NumeroAdministre);
}

void TXiProtectionCours::ListerGroupesDuCours(uint32_t ACours, std::vector<uint32_t>& AListe) {
    std::vector<uint32_t> protections;
    ListerProtectionsDuCoursParGenre(ACours, TypeGenreAdministre::Grp, protections);
    AListe.clear();
    // The numbers come straight from the index, so the article of each is taken as existing,
    // without a test.
    for (uint32_t n : protections)
        AListe.push_back(GetPointeurArticleExistant(n)->Administre.NumeroAdministre);
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiDisponibiliteCours::~TXiDisponibiliteCours() = default;
TXiProtectionCours::~TXiProtectionCours() = default;

}  // namespace orv
