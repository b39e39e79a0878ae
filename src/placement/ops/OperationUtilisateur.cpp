/*
 * Turns a kind of user operation into its display label and brackets a course operation on the
 * course table with a start call and an end call. Labels come from a constant array indexed by the
 * numeric value of the kind, so the order of that array is tied to the enumeration. For the
 * bracket, SetOperation builds a marker object whose constructor opens the operation and whose
 * destructor closes it. The boolean answer of the opening call is kept in the marker and handed
 * back at closing, which is how nested markers avoid ending each other's operation.
 */
#include "placement/ops/OperationUtilisateur.h"

#include <iterator>

#include "foundation/runtime/ResourceString.h"

namespace orv {

// The "%x" is part of the stored text and is not filled in here: IntituleOperation returns the
// string without formatting it. This one string serves three cases, namely the first two slots of
// the table, the slot of TO_CoursPermutation, and values past the end of the table.
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_Inconnu, u"Traitement inconnu (%x)");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_ChangementVersion, u"Changement de version");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_Creation, u"Création");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_Duplication, u"Duplication");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_Modification, u"Modification");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_Ponderation, u"Modification de la pondération");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_PonderationT2, u"Modification de la pondération T2");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_Typologie, u"Modification du type");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_Fractionnement, u"Fractionnement");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_DroitsAcces, u"Modification des droits d'accès");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_Memo, u"Modification du mémo");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_Matiere, u"Modification de la matière");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_Duree, u"Modification de la durée");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_Placement, u"Placement / Déplacement");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_Mobilite, u"Modification de la mobilité");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_Effectif, u"Modification de l'effectif");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_NoGroupe, u"Modification du n° de groupe");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_GenerationNoGroupe, u"Génération du n° de groupe");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_StatutPlace, u"Modification du statut de la place");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_Site, u"Modification du site");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_Depositionnement, u"Dépositionnement");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_Verrouillage, u"Verrouillage même place");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_Deverrouillage, u"Déverrouillage");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_RenduPlacable, u"Rendu plaçable");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_RenduNonPlacable, u"Rendu non plaçable");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_VerrouillageSouple, u"Verrouillage placé");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_Suppression, u"Suppression");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_Compactage, u"Compactage");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_AjoutRessource, u"Ajout de ressources");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_RemplacementRessources, u"Remplacement de ressources");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_RetraitRessources, u"Retrait de ressources");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_PresenceRessource,
                   u"Modification de la présence des ressources");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_PlacementAutomatique, u"Placement automatique");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_ResolutionEchecs, u"Résolution d'échecs");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_Periode, u"Modification de la période");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_VerificationBase,
                   u"Modification liées à la vérification de la base");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_IndispoSaisie, u"Modification des indisponibilités et voeux");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_PeriodeRessource, u"Modification de la période des ressources");
// Labels the search for exchangeable courses only. The exchange itself, TO_CoursPermutation, has
// no string of its own and points to the unknown text in the table.
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_PermutationsPossibles, u"Recherche de cours permutables");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_StatusExportSemravel,
                   u"Modification de l'export vers Semravel");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_PlacerAmenager, u"Placer et aménager");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_RespecterPauses, u"Modification du respect des pauses");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_AppelOblig, u"Modification Prés. Oblig.");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_CursusAssocies, u"Modification des cursus associés");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_GenererSalles, u"Affectation automatique des salles");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_Fusion, u"Fusion du cours sous un cours père");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_Famille, u"Modification de la famille");
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_DecalageSemaine, u"Modification du premier jour de la base");
// Belongs to TO_CoursRemplRessourcesPlacement, the kind whose value the size check on the table
// relies on. A string declared after this one has no effect on labels until a table slot points to
// it.
ORV_RESOURCESTRING(SupOperationUtilisateur_RS_RemplRessourcesPlacement,
                   u"Remplacement de ressources et Placement");

namespace {

// By value of the kind; the unnamed kinds share the unknown text.
const TResourceString* const cIntitulesOperations[] = {
    &SupOperationUtilisateur_RS_Inconnu,
    &SupOperationUtilisateur_RS_Inconnu,
    &SupOperationUtilisateur_RS_ChangementVersion,
    &SupOperationUtilisateur_RS_Creation,
    &SupOperationUtilisateur_RS_Duplication,
    &SupOperationUtilisateur_RS_Modification,
    &SupOperationUtilisateur_RS_Ponderation,
    &SupOperationUtilisateur_RS_PonderationT2,
    &SupOperationUtilisateur_RS_Typologie,
    &SupOperationUtilisateur_RS_Fractionnement,
    &SupOperationUtilisateur_RS_DroitsAcces,
    &SupOperationUtilisateur_RS_Memo,
    &SupOperationUtilisateur_RS_Matiere,
    &SupOperationUtilisateur_RS_Duree,
    &SupOperationUtilisateur_RS_Placement,
    &SupOperationUtilisateur_RS_Mobilite,
    &SupOperationUtilisateur_RS_Effectif,
    &SupOperationUtilisateur_RS_NoGroupe,
    &SupOperationUtilisateur_RS_GenerationNoGroupe,
    &SupOperationUtilisateur_RS_StatutPlace,
    &SupOperationUtilisateur_RS_Site,
    &SupOperationUtilisateur_RS_Depositionnement,
    &SupOperationUtilisateur_RS_Verrouillage,
    &SupOperationUtilisateur_RS_Deverrouillage,
    &SupOperationUtilisateur_RS_RenduPlacable,
    &SupOperationUtilisateur_RS_RenduNonPlacable,
    &SupOperationUtilisateur_RS_VerrouillageSouple,
    &SupOperationUtilisateur_RS_Suppression,
    &SupOperationUtilisateur_RS_Compactage,
    &SupOperationUtilisateur_RS_AjoutRessource,
    &SupOperationUtilisateur_RS_RemplacementRessources,
    &SupOperationUtilisateur_RS_RetraitRessources,
    &SupOperationUtilisateur_RS_PresenceRessource,
    &SupOperationUtilisateur_RS_PlacementAutomatique,
    &SupOperationUtilisateur_RS_ResolutionEchecs,
    &SupOperationUtilisateur_RS_Periode,
    &SupOperationUtilisateur_RS_VerificationBase,
    &SupOperationUtilisateur_RS_IndispoSaisie,
    &SupOperationUtilisateur_RS_PeriodeRessource,
    &SupOperationUtilisateur_RS_PermutationsPossibles,
    &SupOperationUtilisateur_RS_StatusExportSemravel,
    &SupOperationUtilisateur_RS_PlacerAmenager,
    &SupOperationUtilisateur_RS_RespecterPauses,
    &SupOperationUtilisateur_RS_AppelOblig,
    &SupOperationUtilisateur_RS_CursusAssocies,
    &SupOperationUtilisateur_RS_GenererSalles,
    &SupOperationUtilisateur_RS_Inconnu,  // TO_CoursPermutation
    &SupOperationUtilisateur_RS_Fusion,
    &SupOperationUtilisateur_RS_Famille,
    &SupOperationUtilisateur_RS_DecalageSemaine,
    &SupOperationUtilisateur_RS_RemplRessourcesPlacement,
};
// Compares lengths only: the table has 51 slots, so the last kind must have the value 50. Adding a
// kind after it without a slot, while updating the name used here, stops the build. Two slots
// swapped by mistake would still compile and give wrong labels, so a new slot must go at the exact
// position of its enumerator's value.
static_assert(std::size(cIntitulesOperations) ==
              size_t(TypeOperationUtilisateur::TO_CoursRemplRessourcesPlacement) + 1);

}  // namespace

// The number of the modifier comes before its kind in this parameter list, but DebuterOperation
// takes the kind first. The table pointer is kept as given and used again in the destructor, so
// the course table must outlive every reference to the marker.
TNotifieurDebutFinOperationCours::TNotifieurDebutFinOperationCours(TypeOperationUtilisateur ATypeOperation,
                                                                   TXiCours* AXiCours,
                                                                   uint32_t ANumeroModifiant,
                                                                   TypeGenreModifiant AGenreDernierModifiant)
    : TObjetInterfacable(true), FXiCours(AXiCours), FTypeOperation(ATypeOperation) {
    // A null table is accepted: nothing is started, FEnregistre keeps its default of false and the
    // destructor does nothing either. The marker can then still be held like any other.
    if (FXiCours)
        FEnregistre = FXiCours->DebuterOperation(ATypeOperation, AGenreDernierModifiant, ANumeroModifiant);
}

// Runs when the last reference goes, so the operation ends at that moment, also when an exception
// unwinds the holder's scope.
TNotifieurDebutFinOperationCours::~TNotifieurDebutFinOperationCours() {
    // The end call is made even when the start was refused, with false as its argument. With an
    // outer marker accepted and an inner one refused, the inner passes false and the outer later
    // passes true. Passing a constant true here would let the inner marker end the outer
    // operation.
    if (FXiCours) FXiCours->TerminerOperation(FEnregistre);
}

QString TOperationUtilisateur::IntituleOperation(TypeOperationUtilisateur ATypeOperation) {
    // The unsigned conversion makes one upper bound enough: a negative value would become a very
    // large index and fail the same test.
    const size_t i = size_t(ATypeOperation);
    // The bound is tested before the table is read. For example, 2 gives "Changement de version",
    // 46 reaches a slot that holds the unknown text, and 51 is outside the table and takes the
    // unknown text directly.
    return LoadResString(i < std::size(cIntitulesOperations) ? *cIntitulesOperations[i]
                                                             : SupOperationUtilisateur_RS_Inconnu);
}

// Each call makes a separate marker, even for a kind already running. Dropping the returned
// reference at once destroys the marker and ends the operation before the work begins, so it has
// to be stored in a variable.
Ref<INotifieurDebutFinOperationCours> TOperationUtilisateur::SetOperation(
    TypeOperationUtilisateur ATypeOperation, TXiCours* AXiCours, uint32_t ANumeroModifiant,
    TypeGenreModifiant AGenreDernierModifiant) {
    return Ref<INotifieurDebutFinOperationCours>(Creer<TNotifieurDebutFinOperationCours>(
        ATypeOperation, AXiCours, ANumeroModifiant, AGenreDernierModifiant));
}

}  // namespace orv
