/*
 * Answers whether a user or group copy can be deleted by asking each planning table in turn for
 * rows that name its number. AdministreSupprimable picks the user or the group path by genre; both
 * end in the negation of these searches, so one use found anywhere forbids the deletion. Nothing
 * is cached or changed: each call reads the tables as they stand.
 */
#include "model/queries/RequetesAdministre.h"

#include <vector>

namespace orv {

// Each test stops at the first use it finds.

bool TRequetesAdministre::UtilisateurProprietaire(uint32_t n) {
    if (!FMatieres->MatieresDuProprietaire(n).empty()) return true;
    std::vector<uint32_t> liste;
    FRessources->ListerRessourcesDeProprietaire(n, liste);
    if (!liste.empty()) return true;
    if (!FEleves->ElevesDuProprietaire(n).empty()) return true;
    // The list can be shared with the resources search, because a non-empty one has already
    // returned.
    FCours->ListerCoursDuProprietaire(n, liste);
    if (!liste.empty()) return true;
    if (!FCalendriers->ListerCalendriersDeProprietaire(n).empty()) return true;
    if (!FCursus->GetCursusDuProprietaire(n).empty()) return true;
    if (!FFamilles->FamillesDuProprietaire(n).empty()) return true;
    if (!FModeles->ModelesDuProprietaire(n).empty()) return true;
    return !FModules->GetModulesDuProprietaire(n).empty();
}

bool TRequetesAdministre::UtilisateurCite(uint32_t n) {
    std::vector<uint32_t> cours;
    FCours->ListerCoursModifies(n, TypeGenreModifiant::dmUtilisateur, cours);
    if (!cours.empty()) return true;
    if (!FDemandes->GetDemandesTraiteesPar(n).empty()) return true;
    if (!FDemandes->GetDemandesDuDemandeur(n, TypeDemandeurDemandeReservation::ddrUtilisateur).empty())
        return true;
    if (!FDestinataires->GetRelationsDuDestinataire(n, TypeGenreAdministre::User).empty()) return true;
    if (!FDemandes->GetDemandesTransfereesPar(n).empty()) return true;
    FCours->ListerCoursCrees(n, TypeGenreModifiant::dmUtilisateur, cours);
    return !cours.empty();
}

bool TRequetesAdministre::GroupeDestinataire(uint32_t g) {
    return !FDestinataires->GetRelationsDuDestinataire(g, TypeGenreAdministre::Grp).empty();
}

bool TRequetesAdministre::GroupeSupprimable(uint32_t g) {
    // Members are looked for first; a group with a single user copy is kept even when no booking
    // request names it.
    return FCopiesUtilisateur->CopiesDuGroupe(g).empty() && !GroupeReference(g);
}

bool TRequetesAdministre::AdministreSupprimable(const TypeAdministre& AAdministre) {
    switch (AAdministre.Genre) {
        case TypeGenreAdministre::User:
            return UtilisateurSupprimable(AAdministre.NumeroAdministre);
        case TypeGenreAdministre::Grp:
            return GroupeSupprimable(AAdministre.NumeroAdministre);
    }
    // A genre that is neither user nor group is answered as not deletable.
    return false;
}

}  // namespace orv
