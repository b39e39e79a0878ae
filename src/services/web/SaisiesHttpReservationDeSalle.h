// Room-booking requests made or withdrawn from the web: the two operations that the web
// handlers of courses and of booking withdrawals share. Both go through the booking-request
// service of the planning base given, so that the web follows a client's rules. The handlers
// give the base of their own web-entry service: the entry's transaction is open on it, and a
// process may hold no current base (or another one) while it serves that base.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/types/TypeDomaine.h"
#include "model/planning/DemandeReservation.h"
#include "model/reference/Calendrier.h"
#include "services/web/SaisieHttp.h"

namespace orv {

// For the entry's call AAppel: a request on the existing course ANumeroCours; ANumeroCree receives its
// number. True when ANumeroCree designates a live request; False when the service refused (nothing raised).
bool CreerDemandeAvecCours(const TContexteAppel& AAppel, TBaseXiOV* ABase,
                           TypeDemandeurDemandeReservation AGenreDemandeur, uint32_t ANumeroDemandeur,
                           uint32_t ANumeroCours, TypeDomaine ADomaineDemande, uint32_t ANumeroSite,
                           uint32_t ANumeroCalendrier, TypeGenreCalendrier APeriodeCalendrier,
                           uint32_t AEffectif, TypeEtatLorsDemande AEtatLorsDemande,
                           const std::vector<uint32_t>& ATableauSalle,
                           const std::vector<uint32_t>& ATableauSousFamille,
                           const QString& ACommentaireDemandeur, uint32_t& ANumeroCree);

// Moves one request to AEtat without forcing and without deleting its course.
// AUnCoursEnProbleme tells that its course could not be let go. True unless the service
// answered an error or raised (nothing raised).
bool ModifierEtatUneDemande(const TContexteAppel& AAppel, TBaseXiOV* ABase, uint32_t ADemande,
                            TypeEtatDemandeReservation AEtat, uint32_t ANumeroDemandeurProfesseur,
                            bool& AUnCoursEnProbleme);

// The web's withdrawals of booking requests (entry kind 2): a teacher or a secretary moves
// their own waiting requests to cancelled. Any other signer is refused; a request of
// someone else is a cancellation of its element; a withdrawal the service refuses is silent.
class THttpSaisiesReservationDeSalle : public THttpSaisie {
public:
    using THttpSaisie::THttpSaisie;

protected:
    Ref<IResultat> Traiter(TParametresHttpSaisie& AParametres) override;

private:
    // Withdraws the request when the element's state is a modification; nothing otherwise.
    void TraiterDemande(TParametresHttpSaisie& AParametres, TNoeudXml ADemandeNoeud, uint32_t ADemande);
    void AnnulerDemande(TNoeudXml ADemandeNoeud, uint32_t ANumeroDemandeurProfesseur, uint32_t ADemande);
};

}  // namespace orv
