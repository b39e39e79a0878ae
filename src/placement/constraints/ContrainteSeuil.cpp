/*
 * Adds up what accepted cousins contribute per start and week, then reports the weeks over a
 * threshold. Initialiser must run first, since it creates the table that the contributions fill;
 * Finaliser tells whether anything was counted, and CalculerDiagnostic reads the result for one
 * place. Subclasses steer this through the virtual methods for grid, contribution, threshold and
 * symptom.
 */
#include "placement/constraints/ContrainteSeuil.h"

#include <algorithm>

namespace orv {

TContrainteSeuilStd::~TContrainteSeuilStd() = default;

void TContrainteSeuilStd::Initialiser() {
    TContrainteCousins::Initialiser();
    FCumulParPlace = std::make_unique<TCumulParPlace>(FContexte->FGrilleEval, FRessource);
    // Seuil is pure virtual here, so it is called at this stage and not in the constructor, where
    // the subclass's version could not be reached.
    FSeuil = Seuil();
}

bool TContrainteSeuilStd::AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) {
    return TContrainteCousins::AccepterCousinage(ACousinage, ADependance) &&
           !GrilleImpactee(ACousinage).EstVide();
}

void TContrainteSeuilStd::ContribuerCousinageFixe(TCousinage* ACousinage) {
    TypeParcoursGrille parcours;
    parcours.Init(GrilleImpactee(ACousinage));
    while (parcours.MoveNext()) {
        TypeDomaine semaines;
        AjouterCousinGenant(parcours.Courant(), ACousinage, semaines);
        // Without this test, a cousin with no week left would still reach the table.
        if (!semaines.EstVide()) AjouterContribution(parcours.Courant(), semaines, ACousinage);
    }
}

bool TContrainteSeuilStd::Finaliser() {
    return FCumulParPlace && !FCumulParPlace->FEstVide;
}

void TContrainteSeuilStd::AjouterContribution(const TypeCoordGrille& ACoord, const TypeDomaine& ADomaine,
                                              TCousinage* ACousinage) {
    FCumulParPlace->IncrementerCumul(ACoord, ACousinage, ADomaine, Contribution(ACousinage));
}

TypeGrille TContrainteSeuilStd::GrilleImpactee(TCousinage* ACousinage) {
    const TypeGrille& grille = FContexte->FGrilleEval;
    const int32_t jour = ACousinage->CoordCousin.Jour;
    if (!grille.ContientJour(jour)) return TypeGrille::Vide();
    return TypeGrille::Creer(TypeCoordGrille::Creer(jour, grille.FCoordDebut.Horaire),
                             TypeCoordGrille::Creer(jour, grille.FCoordFin.Horaire));
}

int32_t TContrainteSeuilStd::Contribution(TCousinage* ACousinage) {
    return ACousinage->DureeCousin;
}

void TContrainteSeuilStd::CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace* ADiagCible) {
    const TCumul* cumul = FCumulParPlace ? FCumulParPlace->GetCumul(ACoord) : nullptr;
    if (!cumul) return;
    const TypeDomaine semaines = ADiagCible->DomaineDiag() * cumul->Domaine;
    if (semaines.EstVide()) return;
    // A negative threshold behaves as 0.
    const int32_t seuil = std::max(FSeuil, 0);
    // Quick exit: if the highest count does not pass the threshold, no week can. A count equal to
    // the threshold is accepted.
    if (seuil >= cumul->CumulMax) return;
    const TypeDomaine depassant = cumul->DomaineDepassantSeuil(seuil, semaines);
    if (depassant.EstVide()) return;
    TypeElementDiagnostic element;
    element.InitPourRessource(Symptome(), FRessource, depassant);
    const int32_t indice = ADiagCible->Ajouter(element);
    if (!ADiagCible->RenseignerGenants(Symptome())) return;
    // Every detail of the place is listed with its own weeks, not cut down to the weeks in excess.
    for (const TDetailCumul* d = cumul->RefPremierDetail; d; d = d->DetailSuivant)
        ADiagCible->AjouterGenant(indice, d->Cousinage ? d->Cousinage->NumeroCousin : 0, d->Domaine,
                                  d->Contrib);
}

}  // namespace orv
