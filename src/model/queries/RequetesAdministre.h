// Whether a user copy or a group copy of the planning is still named by something: an
// owner, an author, a booking request's requester, processor, forwarder or recipient. The
// users screens delete a copy only when nothing names it, else they replace it first.
#pragma once

#include <cstdint>

#include "model/planning/Cours.h"
#include "model/planning/Cursus.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/Eleve.h"
#include "model/planning/Famille.h"
#include "model/planning/Matiere.h"
#include "model/planning/ModeleCours.h"
#include "model/planning/Ressource.h"
#include "model/reference/Calendrier.h"
#include "model/users/Administre.h"
#include "model/users/CopieUtilisateur.h"
#include "xi/BaseXi.h"

namespace orv {

class TRequetesAdministre : public TRequetesXi {
    ORV_CLASSE(TRequetesAdministre, TRequetesXi)
public:
    TRequetesAdministre(TXiMatiere* AMatieres, TXiRessource* ARessources, TXiEleve* AEleves, TXiCours* ACours,
                        TXiDemandeReservation* ADemandes,
                        TXiRelationDemandeReservationDestinataire* ADestinataires,
                        TXiCopieUtilisateur* ACopiesUtilisateur, TXiCalendrier* ACalendriers,
                        TXiCursus* ACursus, TXiFamille* AFamilles, TXiModeleCours* AModeles,
                        TXiModule* AModules)
        : FMatieres(AMatieres),
          FRessources(ARessources),
          FEleves(AEleves),
          FCours(ACours),
          FDemandes(ADemandes),
          FDestinataires(ADestinataires),
          FCopiesUtilisateur(ACopiesUtilisateur),
          FCalendriers(ACalendriers),
          FCursus(ACursus),
          FFamilles(AFamilles),
          FModeles(AModeles),
          FModules(AModules) {}

    // User copy n owns a subject, a resource, a student, a course, a calendar, a
    // curriculum, a family, a course template or a module (tried in that order).
    bool UtilisateurProprietaire(uint32_t n);
    // User copy n last modified or created a course, processed, asked for, received or
    // forwarded a booking request.
    bool UtilisateurCite(uint32_t n);
    bool UtilisateurReference(uint32_t n) { return UtilisateurProprietaire(n) || UtilisateurCite(n); }
    // Group copy g receives at least one booking request.
    bool GroupeDestinataire(uint32_t g);
    bool GroupeReference(uint32_t g) { return GroupeDestinataire(g); }
    bool UtilisateurSupprimable(uint32_t n) { return !UtilisateurReference(n); }
    // No user copy belongs to g and nothing names it.
    bool GroupeSupprimable(uint32_t g);
    // UtilisateurSupprimable or GroupeSupprimable by the value's genre.
    bool AdministreSupprimable(const TypeAdministre& AAdministre);

private:
    TXiMatiere* FMatieres;
    TXiRessource* FRessources;
    TXiEleve* FEleves;
    TXiCours* FCours;
    TXiDemandeReservation* FDemandes;
    TXiRelationDemandeReservationDestinataire* FDestinataires;
    TXiCopieUtilisateur* FCopiesUtilisateur;
    TXiCalendrier* FCalendriers;
    TXiCursus* FCursus;
    TXiFamille* FFamilles;
    TXiModeleCours* FModeles;
    TXiModule* FModules;
};

}  // namespace orv
