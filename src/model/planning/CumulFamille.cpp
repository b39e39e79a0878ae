/*
 * Keeps one table of cumulated totals for the whole process and finds its rows by element or by
 * subject family. CreerCumulFamille must run before CumulFamille returns a table; creating again
 * or freeing destroys the current one, so pointers obtained earlier must not be kept.
 */
#include "model/planning/CumulFamille.h"

#include <memory>

namespace orv {

namespace {

std::unique_ptr<TXiCumulFamille>& TableCumulFamille() {
    // Freed at the end of the process at the latest.
    static std::unique_ptr<TXiCumulFamille> table;
    return table;
}

}  // namespace

TXiCumulFamille::TXiCumulFamille() {
    FCleElement = CreerIndex<TCleElement>(true);
    FCleFamille = CreerIndex<TCleFamille>(false);
}

uint32_t TXiCumulFamille::Chercher(bool ASurRessource, uint32_t ANumeroElement,
                                   uint32_t ANumeroFamilleMatiere, uint32_t ANumeroRubrique) const {
    TypeCumulFamille cle;
    cle.SurRessource = ASurRessource;
    cle.NumeroElement = ANumeroElement;
    cle.NumeroFamilleMatiere = ANumeroFamilleMatiere;
    cle.NumeroRubrique = ANumeroRubrique;
    // The key is unique and its four fields are set above, so the first match is the only one.
    return FCleElement->ChercherPremier(cle);
}

std::vector<uint32_t> TXiCumulFamille::ListerDeFamille(uint32_t ANumeroFamilleMatiere,
                                                       uint32_t ANumeroRubrique) const {
    TypeCumulFamille cle;
    cle.NumeroFamilleMatiere = ANumeroFamilleMatiere;
    cle.NumeroRubrique = ANumeroRubrique;
    std::vector<uint32_t> trouves, tries;
    FCleFamille->ListeNumerosCle(&cle, 0, trouves);
    // The rows share family and heading, so sorting by the element key orders them by
    // SurRessource, then NumeroElement.
    FCleElement->TrierNumeros(trouves, tries, true);
    return tries;
}

TXiCumulFamille* CumulFamille() {
    return TableCumulFamille().get();
}

void CreerCumulFamille() {
    // Freed before the new table is built, so two never exist at once.
    LibererCumulFamille();
    TableCumulFamille() = std::make_unique<TXiCumulFamille>();
}

void LibererCumulFamille() {
    TableCumulFamille().reset();
}

}  // namespace orv
