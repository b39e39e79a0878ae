// The roll call of one course on one week taken in a web space (entry kind 5): whether the
// roll call was made, and the absence periods of the course's students that week, added or
// removed through the student-absence service.
#pragma once

#include <cstdint>

#include "services/web/SaisieHttp.h"

namespace orv {

// From the teachers' space the signing teacher's course; from the secretariat's, the
// course of the teacher or degree group "RessourceInternet" names. Refusals:
//   critical  "Genre espace incorrect !" (any other space), "Genre ressource internet
//             incorrect !" (secretariat without a teacher or degree group), "Erreur xml"
//   error     "Le professeur n'est pas dans le cours sur le domaine, saisie impossible !",
//             "Erreur saisie Appel!" (the roll call could not be created or deleted)
//   recorded  "L'eleve n'existe pas", "L'eleve n'est pas present dans le cours" (the next
//             student follows)
class THttpSaisieAbsence : public THttpSaisie {
public:
    using THttpSaisie::THttpSaisie;

protected:
    Ref<IResultat> Traiter(TParametresHttpSaisie& AParametres) override;

private:
    // "L" of the course element: creates the roll call of ACours on ASemaine when true and
    // there is none, deletes it when false and there is one.
    void MettreAJourAppel(TNoeudXml ACoursNoeud, uint32_t ACours, uint32_t ASemaine);
    void TraiterAbsencesEleve(TNoeudXml AEleveNoeud, uint32_t AEleve, uint32_t ASemaine);
    // Creation (state 1) or deletion (state 3) of one period within ASemaine; other states
    // do nothing.
    void TraiterAbsence(TNoeudXml AAbsenceNoeud, uint32_t AEleve, uint32_t ASemaine);
};

}  // namespace orv
