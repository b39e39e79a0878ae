/*
 * Answers questions on reservation requests: their past relations and initial rooms, whether a
 * user may act on them, which wanted weeks remain unserved, and what stands against a change of
 * state. The right to act is built from bits, where zero means allowed, and a list of requests
 * passes as soon as one does. The week questions build on one another: satisfied weeks are
 * subtracted from the wanted ones, then locked weeks are taken out. Checking a change of state
 * only reports errors; it does not store the new state.
 */
#include "model/queries/RequetesDemandeReservation.h"

#include <algorithm>

#include "model/interfaces/PlanningEnService.h"
#include "model/queries/RequetesCours.h"
#include "model/users/BaseXiUtilisateurs.h"

namespace orv {

void TRequetesDemandeReservation::GetRelationsHistoriqueDeDemande(uint32_t ADemande,
                                                                  TypeListeGenreRessource AGenres,
                                                                  TypeEnsembleCardinal& ARelations) {
    ARelations = TypeEnsembleCardinal();
    const TypeDemandeReservation* d = FDemandes->GetPointeurArticle(ADemande, TModeArticleAbsent::Nul);
    if (!d || d->HistoriqueCours == 0) return;
    for (const uint32_t n : FRessourcesHistorique->GetRessourcesDeHistorique(d->HistoriqueCours)) {
        const auto* lien = FRessourcesHistorique->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (!lien) continue;
        const TypeRessource* r =
            FRessources->GetPointeurArticle(lien->NumeroRessource, TModeArticleAbsent::Nul);
        // The link's own number is kept, not the resource's; the resource is read only for its
        // kind.
        if (r && AGenres.Contient(r->Genre)) ARelations.Add(n);
    }
}

void TRequetesDemandeReservation::GetSallesInitialesDeDemande(uint32_t ADemande,
                                                              TypeEnsembleCardinal& ASalles) {
    ASalles = TypeEnsembleCardinal();
    // Here the links are turned into resource numbers, and a link whose row is missing is dropped.
    for (const uint32_t n : FSallesInitiales->GetSallesInitialesDeDemande(ADemande))
        if (const auto* lien = FSallesInitiales->GetPointeurArticle(n, TModeArticleAbsent::Nul))
            ASalles.Add(lien->NumeroRessource);
}

uint8_t TRequetesDemandeReservation::EtatDestinataire(const std::vector<TypeAdministre>& ADestinataires,
                                                      bool ANonEnAttente, uint32_t AUtilisateur) {
    const TypeCopieUtilisateur* u =
        FCopiesUtilisateur->GetPointeurArticle(AUtilisateur, TModeArticleAbsent::Nul);
    bool dehors = true;
    // The planning test takes NoOriginal, while recipients are matched on the number of the copy,
    // so the two must not be swapped. A user who administers the planning in service passes
    // without being a recipient; one without a row stays outside.
    if (u && UtilisateurAdministrePlanningEnService(u->NoOriginal)) {
        dehors = false;
    } else if (u) {
        // A recipient by name, or through the group the user belongs to.
        dehors = std::none_of(ADestinataires.begin(), ADestinataires.end(), [&](const TypeAdministre& d) {
            return (d.Genre == TypeGenreAdministre::User && d.NumeroAdministre == AUtilisateur) ||
                   (d.Genre == TypeGenreAdministre::Grp && d.NumeroAdministre == u->NoCopieGroupe);
        });
    }
    // Value 1 marks a user outside the recipients, value 2 a request that is not pending: an
    // outsider on a handled request gets 1 + 2 = 3.
    return uint8_t((dehors ? 1 : 0) + (ANonEnAttente ? 2 : 0));
}

bool TRequetesDemandeReservation::DemandeTraitable(int32_t AMode, uint32_t ADemande, uint32_t AProfesseur,
                                                   uint32_t AUtilisateur, uint8_t& ABits, bool& ALue) {
    const TypeDemandeReservation* d = FDemandes->GetPointeurArticle(ADemande, TModeArticleAbsent::Nul);
    // ALue tells a missing request from a refused one; when it is false, ABits keeps the value it
    // came with.
    ALue = d != nullptr;
    if (!d) return false;
    const bool nonEnAttente = d->EtatDemande != TypeEtatDemandeReservation::tdrDemandeAttente;
    switch (AMode) {
        case 0: {
            ABits = 0;
            // NumeroDemandeur is compared with the teacher's or the user's number according to
            // GenreDemandeur.
            const uint32_t demandeur = d->GenreDemandeur == TypeDemandeurDemandeReservation::ddrProfesseur
                                           ? AProfesseur
                                           : AUtilisateur;
            if (d->NumeroDemandeur != demandeur) ABits |= 4;
            if (nonEnAttente) ABits |= 2;
            return ABits == 0;
        }
        case 1: {
            const TypeEnsembleGenreAdministre genres{TypeGenreAdministre::Grp, TypeGenreAdministre::User};
            ABits = EtatDestinataire(FDestinataires->GetDestinatairesDeDemande(ADemande, genres),
                                     nonEnAttente, AUtilisateur);
            return ABits == 0;
        }
        // Another mode refuses without touching ABits.
        default:
            return false;
    }
}

bool TRequetesDemandeReservation::DemandesTraitables(int32_t AMode, const TCardinalDynArray& ADemandes,
                                                     uint32_t AProfesseur, uint32_t AUtilisateur,
                                                     uint8_t& ABits) {
    ABits = 0;
    bool lue = false;
    // On failure ABits holds the bits of the last request that set them, not a union: 2 then 4
    // leaves 4. An empty list answers false with 0.
    for (const uint32_t n : ADemandes)
        if (DemandeTraitable(AMode, n, AProfesseur, AUtilisateur, ABits, lue)) return true;
    return false;
}

bool TRequetesDemandeReservation::ExisteDemandeTraitable(int32_t AMode, const TCardinalDynArray& ADemandes,
                                                         uint32_t AProfesseur, uint32_t AUtilisateur) {
    uint8_t bits = 0;
    return DemandesTraitables(AMode, ADemandes, AProfesseur, AUtilisateur, bits);
}

void TRequetesDemandeReservation::DomaineSatisfait(uint32_t ADemande, TypeDomaine& ADomaine) {
    ADomaine.Vider();
    TypeRelationDemandeReservationRelationCours lien;
    TypeRelationCours relation;
    for (const uint32_t n : FRelationsCoursDemande->GetRelationsDeDemande(ADemande)) {
        FRelationsCoursDemande->LireArticle(n, lien);
        FRelationsCours->LireArticle(lien.NumeroRelationCours, relation);
        // A relation on weeks 1 to 10 for a course whose effective weeks are 5 to 12 adds 5 to 10.
        // A missing course adds nothing, whereas a missing link or relation row raises.
        if (const TypeCours* c = FCours->GetPointeurArticle(relation.NumeroCours, TModeArticleAbsent::Nul))
            ADomaine.AjouterDomaine(relation.DomaineRelation * DomaineEffectif(*c));
    }
}

void TRequetesDemandeReservation::DomaineNonSatisfait(uint32_t ADemande, TypeDomaine& ADomaine) {
    ADomaine.Vider();
    TypeDemandeReservation d;
    FDemandes->LireArticle(ADemande, d);
    if (d.NumeroCours == 0) return;
    const TypeCours* c = FCours->GetPointeurArticle(d.NumeroCours, TModeArticleAbsent::Nul);
    if (!c) return;
    TypeDomaine satisfait;
    DomaineSatisfait(ADemande, satisfait);
    // Effective weeks 5 to 12, asked weeks 1 to 8 and satisfied weeks 5 to 6 leave 7 to 8.
    ADomaine = DomaineEffectif(*c) * d.DomaineDemande - satisfait;
}

void TRequetesDemandeReservation::DomaineNonSatisfaitHorsVerrouillage(TypeDomaine ASemaines,
                                                                      uint32_t ADemande,
                                                                      TypeDomaine& ADomaine) {
    TypeDomaine nonSatisfait;
    DomaineNonSatisfait(ADemande, nonSatisfait);
    // With ASemaines 6 to 20, locked weeks 1 to 7 and unsatisfied weeks 7 to 8, only week 8 is
    // left.
    ADomaine = (ASemaines - FParametresTemps->DomaineVerrouillage()) * nonSatisfait;
}

void TRequetesDemandeReservation::ControlerChangementEtat(const TCardinalDynArray& ADemandes,
                                                          TypeEtatDemandeReservation AEtat, bool AForce,
                                                          TypeResultatChangementEtatDemandes& AErreurs) {
    AErreurs.clear();
    TypeDemandeReservation d;
    for (const uint32_t n : ADemandes) {
        FDemandes->LireArticle(n, d);
        // True as soon as one course relation is linked to the request; the kind of its resource
        // is not looked at.
        const bool avecSalle = !FRelationsCoursDemande->GetRelationsDeDemande(n).empty();
        // AForce lifts this refusal only; the validation checks below ignore it.
        if (!AForce && AEtat == TypeEtatDemandeReservation::tdrDemandeAnnulee && avecSalle)
            AErreurs.append(TypeResultatChangementEtatDemande::ece_ErreurAnnulation_SallePresenteReponse);
        if (AEtat != TypeEtatDemandeReservation::tdrDemandeValidee) continue;
        // A request whose course has no row escapes the placement checks but still gets the room
        // check.
        if (const TypeCours* c = FCours->GetPointeurArticle(d.NumeroCours, TModeArticleAbsent::Nul)) {
            if (c->ParenteCours != TypeParenteCours::CoursPere) {
                if (c->Place == FParametresTemps->PlaceIndefinie())
                    AErreurs.append(TypeResultatChangementEtatDemande::ece_ErreurValidation_CoursNonPlacer);
            } else {
                // Each child that is not placed on weeks the request asks for.
                TCardinalDynArray fils;
                FRequetesCours->GetCoursFils(d.NumeroCours, fils);
                for (const uint32_t f : fils) {
                    const TypeCours* e = FCours->GetPointeurArticle(f, TModeArticleAbsent::Nul);
                    // A child counts only if its potential weeks meet the asked ones, and each
                    // adds its own entry: two such children and no linked relation give three
                    // errors.
                    if (e && (e->Etat == EnEchec || e->Etat == APoser || e->Etat == NonPlacable) &&
                        !e->DomainePotentiel.EstDisjoint(d.DomaineDemande))
                        AErreurs.append(
                            TypeResultatChangementEtatDemande::ece_ErreurValidation_CoursNonPlacer);
                }
            }
        }
        if (!avecSalle) AErreurs.append(TypeResultatChangementEtatDemande::ece_ErreurValidation_AucuneSalle);
    }
}

}  // namespace orv
