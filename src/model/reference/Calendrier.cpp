/*
 * Builds the sort keys of the calendar and public holiday tables, fills in a new calendar and
 * answers calendar lookups. The base constructors create the indexes that the lookups then use. A
 * lookup sets just the key's own field in a blank record and passes it to the index, which answers
 * with article numbers.
 */
#include "model/reference/Calendrier.h"

namespace orv {

void GenreCalendrierEnChaine(TypeGenreCalendrier AGenre, QString& ATexte) {
    // Going through uint8_t rules out a negative index, so the upper bound is the one test needed
    // before reading the names.
    const int i = int(uint8_t(AGenre));
    if (i < InfoEnumeration<TypeGenreCalendrier>.Nombre)
        ATexte =
            QStringLiteral("gc") + QString::fromLatin1(InfoEnumeration<TypeGenreCalendrier>.Noms[size_t(i)]);
}

TXiCalendrier_Base::TXiCalendrier_Base(TXiCopieUtilisateur* ACopiesUtilisateur)
    : FCopiesUtilisateur(ACopiesUtilisateur) {
    FCleLibelle = CreerIndex<TCleLibelle>(true);
    FCleEstParDefaut = CreerIndex<TCleEstParDefaut>(false);
    FCleProprietaire = CreerIndex<TCleProprietaire>(false);
}

void TXiCalendrier::RemplirValeursParDefaut(TypeCalendrier& ACalendrier) {
    // The inherited defaults come first, so the values set below have the last word.
    TXiCalendrier_Base::RemplirValeursParDefaut(ACalendrier);
    TypeDomaine p1, p2;
    p1.AjouterIntervalle(1, 15);
    p2.AjouterIntervalle(19, 33);
    ACalendrier.Calendrier[TypeGenreCalendrier::P1] = p1;
    ACalendrier.Calendrier[TypeGenreCalendrier::P2] = p2;
    // P3 starts as p1 and then takes in p2, which leaves weeks 16 to 18 outside all three periods.
    ACalendrier.Calendrier[TypeGenreCalendrier::P3] = p1;
    ACalendrier.Calendrier[TypeGenreCalendrier::P3].AjouterDomaine(p2);
    ACalendrier.Proprietaire = FCopiesUtilisateur ? FCopiesUtilisateur->NumeroCopieUtilisateurConnecte() : 0;
}

uint32_t TXiCalendrier::GetCalendrierParDefaut() {
    TypeCalendrier cle;
    cle.EstParDefaut = true;
    return FCleEstParDefaut->ChercherPremier(cle);
}

std::vector<uint32_t> TXiCalendrier::ListerCalendriersDeProprietaire(uint32_t u) {
    TypeCalendrier cle;
    cle.Proprietaire = u;
    return FCleProprietaire->ListeNumerosCle(cle);
}

TXiJourFerie_Base::TXiJourFerie_Base() {
    FCleDateDebut = CreerIndex<TCleDateDebut>(true);
    FCleDateFin = CreerIndex<TCleDateFin>(false);
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiJourFerie::~TXiJourFerie() = default;

}  // namespace orv
