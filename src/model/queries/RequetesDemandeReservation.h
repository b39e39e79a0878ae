// Questions about room-booking requests: the rooms and resources named, who may act on a
// request, which weeks are satisfied by the rooms placed for it, and what a change of
// state would break.
#pragma once

#include <cstdint>

#include "foundation/runtime/DynArray.h"
#include "foundation/runtime/EnsembleCardinal.h"
#include "foundation/types/TypeDomaine.h"
#include "model/parameters/GenreRessource.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesAdministreUtilisateur.h"
#include "model/users/Administre.h"
#include "model/users/CopieUtilisateur.h"
#include "xi/BaseXi.h"

namespace orv {

class TRequetesCours;

// What a change of state of booking requests would break.
enum class TypeResultatChangementEtatDemande : uint8_t {
    ece_ErreurAnnulation_SallePresenteReponse = 0,  // cancelling a request a room answers
    ece_ErreurValidation_CoursNonPlacer = 1,        // validating a request whose course is not placed
    ece_ErreurValidation_AucuneSalle = 2            // validating a request no room answers
};
ORV_ENUMERATION(TypeResultatChangementEtatDemande, "ece_ErreurAnnulation_SallePresenteReponse",
                "ece_ErreurValidation_CoursNonPlacer", "ece_ErreurValidation_AucuneSalle");
using TypeResultatChangementEtatDemandes = TDynArray<TypeResultatChangementEtatDemande>;

class TRequetesDemandeReservation : public TRequetesXi {
    ORV_CLASSE(TRequetesDemandeReservation, TRequetesXi)
public:
    TRequetesDemandeReservation(TXiRessource* ARessources, TXiDemandeReservation* ADemandes,
                                TXiRelationDemandeReservationSalleInitiale* ASallesInitiales,
                                TXiRelationDemandeReservationDestinataire* ADestinataires,
                                TXiDemandeReservationHistoriqueCours* AHistoriques,
                                TXiRelationDemandeReservationHistoriqueCoursRessource* ARessourcesHistorique,
                                TXiRelationDemandeReservationRelationCours* ARelationsCoursDemande,
                                TXiCopieUtilisateur* ACopiesUtilisateur, TXiCours* ACours,
                                TXiRelationCours* ARelationsCours,
                                TXiRelationDemandeReservationSousFamille* ASousFamilles,
                                TParametresTemps* AParametresTemps,
                                TRequetesAdministreUtilisateur* ARequetesAdministreUtilisateur,
                                TRequetesParametresTemps* ARequetesParametresTemps,
                                TRequetesCours* ARequetesCours)
        : FRessources(ARessources),
          FDemandes(ADemandes),
          FSallesInitiales(ASallesInitiales),
          FDestinataires(ADestinataires),
          FHistoriques(AHistoriques),
          FRessourcesHistorique(ARessourcesHistorique),
          FRelationsCoursDemande(ARelationsCoursDemande),
          FCopiesUtilisateur(ACopiesUtilisateur),
          FCours(ACours),
          FRelationsCours(ARelationsCours),
          FSousFamilles(ASousFamilles),
          FParametresTemps(AParametresTemps),
          FRequetesAdministreUtilisateur(ARequetesAdministreUtilisateur),
          FRequetesParametresTemps(ARequetesParametresTemps),
          FRequetesCours(ARequetesCours) {}

    // The resource links of the request's answered course whose resource is of a kind in
    // AGenres; empty when the request is not a row or not answered.
    void GetRelationsHistoriqueDeDemande(uint32_t ADemande, TypeListeGenreRessource AGenres,
                                         TypeEnsembleCardinal& ARelations);
    // The rooms named in the request when it was made.
    void GetSallesInitialesDeDemande(uint32_t ADemande, TypeEnsembleCardinal& ASalles);

    // Whether user copy AUtilisateur (teacher AProfesseur when the requester is a
    // teacher) may act on one of the requests: mode 0 as requester, mode 1 as recipient.
    // Stops at the first workable request; ABits are those of the last request looked at
    // (mode 0: 4 another requester, 2 no longer pending; mode 1: EtatDestinataire).
    bool DemandesTraitables(int32_t AMode, const TCardinalDynArray& ADemandes, uint32_t AProfesseur,
                            uint32_t AUtilisateur, uint8_t& ABits);
    bool ExisteDemandeTraitable(int32_t AMode, const TCardinalDynArray& ADemandes, uint32_t AProfesseur,
                                uint32_t AUtilisateur);
    // 1 when the user copy is outside the recipients (an administrator of the planning in
    // service never is), plus 2 when the request is no longer pending.
    uint8_t EtatDestinataire(const std::vector<TypeAdministre>& ADestinataires, bool ANonEnAttente,
                             uint32_t AUtilisateur);

    // The weeks that the rooms placed for the request cover, within its course's weeks.
    void DomaineSatisfait(uint32_t ADemande, TypeDomaine& ADomaine);
    // The weeks asked for and taken by the course that no placed room covers yet; empty
    // for a request without course. Raises EExceptionArticleInexistant for a number that
    // is not a request.
    void DomaineNonSatisfait(uint32_t ADemande, TypeDomaine& ADomaine);
    // ASemaines without the locked weeks, within DomaineNonSatisfait.
    void DomaineNonSatisfaitHorsVerrouillage(TypeDomaine ASemaines, uint32_t ADemande, TypeDomaine& ADomaine);

    // The errors that moving the requests to state AEtat would meet, in the order found;
    // empty when none. AForce lets a request that a room answers be cancelled.
    void ControlerChangementEtat(const TCardinalDynArray& ADemandes, TypeEtatDemandeReservation AEtat,
                                 bool AForce, TypeResultatChangementEtatDemandes& AErreurs);

private:
    // The weeks a course really takes: placed, its weeks; else those it is wanted.
    static TypeDomaine DomaineEffectif(const TypeCours& ACours) {
        return EtatCoursPlace(ACours.Etat) ? ACours.DomaineCours : ACours.DomainePotentiel;
    }
    bool DemandeTraitable(int32_t AMode, uint32_t ADemande, uint32_t AProfesseur, uint32_t AUtilisateur,
                          uint8_t& ABits, bool& ALue);

    TXiRessource* FRessources;
    TXiDemandeReservation* FDemandes;
    TXiRelationDemandeReservationSalleInitiale* FSallesInitiales;
    TXiRelationDemandeReservationDestinataire* FDestinataires;
    TXiDemandeReservationHistoriqueCours* FHistoriques;
    TXiRelationDemandeReservationHistoriqueCoursRessource* FRessourcesHistorique;
    TXiRelationDemandeReservationRelationCours* FRelationsCoursDemande;
    TXiCopieUtilisateur* FCopiesUtilisateur;
    TXiCours* FCours;
    TXiRelationCours* FRelationsCours;
    TXiRelationDemandeReservationSousFamille* FSousFamilles;
    TParametresTemps* FParametresTemps;
    TRequetesAdministreUtilisateur* FRequetesAdministreUtilisateur;
    TRequetesParametresTemps* FRequetesParametresTemps;
    TRequetesCours* FRequetesCours;
};

}  // namespace orv
