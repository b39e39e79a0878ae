// The rules of the assignments screen, without a display: the plannings the current user
// administers on the left, and for the selected one every usage profile as a heading followed
// by the users assigned to it; the selections, the texts of the rows, the drag of a user onto
// a profile and the deletion of an assignment. The rows are rebuilt from the users base at
// every redisplay; the selections are idents, so they survive a rebuild. Changes go through the
// assignment treatments of model/interfaces/TraitementsBaseUtilisateurs.h.
//
// Main thread only.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/runtime/ResourceString.h"

namespace orv {

ORV_RESOURCESTRING(EcrListesAffectationUtilisateurs_RS_Titre,
                   u"Affectation des utilisateurs dans les profils");
ORV_RESOURCESTRING(EcrListesAffectationUtilisateurs_RS_Planning, u"Planning");
ORV_RESOURCESTRING(EcrListesAffectationUtilisateurs_RS_SelectionnezPlanning, u"Sélectionnez un planning");
ORV_RESOURCESTRING(EcrListesAffectationUtilisateurs_RS_Nom, u"Nom");
ORV_RESOURCESTRING(EcrListesAffectationUtilisateurs_RS_Code, u"Code");
ORV_RESOURCESTRING(EcrListesAffectationUtilisateurs_RS_AdministrateurRequis,
                   u"Un utilisateur doit être désigné comme administrateur (cf liste des utilisateurs) pour "
                   u"appartenir au profil d'utilisation ");
ORV_RESOURCESTRING(EcrListesAffectationUtilisateurs_RS_Administration, u"Administration");
ORV_RESOURCESTRING(EcrListesAffectationUtilisateurs_RS_AffectationImpossible, u"Affectation impossible !");

// One row of a list: the planning, usage profile or user it shows (an ident) and its place.
struct TypeAffichageElement {
    uint32_t IdentElement = 0;
    uint32_t Rang1 = 0;  // rank of the planning, or of the row's profile, in its name index
    uint32_t Rang2 = 0;  // 1 for a profile's heading, the user's login rank + 10 for a user
};

class TModeleAffectationUtilisateurs {
public:
    // AUtilisateurCourant: the number of the user connected to the window (0: none).
    explicit TModeleAffectationUtilisateurs(uint32_t AUtilisateurCourant = 0)
        : FUtilisateurCourant(AUtilisateurCourant) {}
    void SetUtilisateurCourant(uint32_t AUtilisateur) { FUtilisateurCourant = AUtilisateur; }

    // Rebuilds both lists from the users base.
    void Actualiser();
    // The plannings the current user administers, by name.
    const std::vector<TypeAffichageElement>& Plannings() const { return FPlannings; }
    // The selected planning's profiles and users, in display order; empty without one.
    const std::vector<TypeAffichageElement>& Lignes() const { return FLignes; }

    // --- the left list ---
    // The selected rows (0-based); exactly one selects its planning, otherwise none. The
    // right list's selection is emptied.
    void SelectionnerPlannings(const std::vector<int>& ALignes);
    uint32_t IdentPlanning() const { return FIdentPlanning; }
    // Its number in the users base; 0 when none or gone.
    uint32_t NumeroPlanning() const;
    // The row of the selected planning; -1 when it is not shown.
    int LignePlanning() const;
    QString NomPlanning(int ALigne) const;
    // The planning this server has in service shows bold.
    bool PlanningEnService(int ALigne) const;
    // " Planning <name>" or " Sélectionnez un planning".
    QString TitrePlannings() const;

    // --- the right list ---
    bool EstEntete(int ALigne) const;
    // The heading's profile name; empty for a user row.
    QString NomProfil(int ALigne) const;
    // A user row's cells: five blanks and the login, five blanks and the display text.
    QString TexteCode(int ALigne) const;
    QString TexteNom(int ALigne) const;
    // The drag ghost: empty for a heading, the user's display text, else its login.
    QString TexteFantome(int ALigne) const;
    // Exactly one heading row whose profile exists selects that profile; else none.
    void SelectionnerLignes(const std::vector<int>& ALignes);
    // The selected profile's group number; 0 when none.
    uint32_t GroupeSelectionne() const;
    // Only user rows may be deleted.
    bool SuppressionPermise(int ALigne) const { return !EstEntete(ALigne) && ALigne >= 0; }
    // Removes that user's assignment in the selected planning (exactly one user row
    // selected); false when nothing was sent.
    bool Supprimer(const std::vector<int>& ASelection);

    // A user row dragged from ADe and dropped on AVers: the target is the heading's profile,
    // or the profile of the user dropped on. A drop onto the administration profile of a user
    // who may not administer is refused with AMessage and ATitre. True when a change was sent.
    bool Glisser(int ADe, int AVers, QString& AMessage, QString& ATitre);

private:
    uint32_t NumeroUtilisateurDeLigne(int ALigne) const;
    uint32_t NumeroGroupeDeLigne(int ALigne) const;

    uint32_t FUtilisateurCourant;
    uint32_t FIdentPlanning = 0;
    uint32_t FIdentProfil = 0;  // the selected usage profile's ident
    std::vector<TypeAffichageElement> FPlannings, FLignes;
};

}  // namespace orv
