/*
 * Decides whether a caller may create, modify or delete a resource, by picking a right function
 * from a table indexed by the resource's kind. DroitRessource only answers yes or no; the
 * functions that demand a right pass such an answer to ExigerDroit, which raises the refusal.
 */
#include "services/frame/DroitsRessource.h"

#include "model/users/DroitsUtilisateurs.h"
#include "services/frame/ResultatBase.h"
#include "services/frame/ResultatBaseOV.h"

namespace orv {

namespace {

using TDroitAppelant = bool (*)(const TypeAppelant&);

// One row per kind, in the enumeration's order: create, modify, delete; nil asks nothing.
struct TypeDroitsGenre {
    TDroitAppelant Creer;
    TDroitAppelant Modifier;
    TDroitAppelant Supprimer;
};

// The row is found by position alone: a kind inserted or moved in the enumeration without the same
// change here would be judged by another kind's rights.
constexpr TypeDroitsGenre cDroitsParGenre[] = {
    {DroitCreerDesEnseignants, DroitModifierDesEnseignants, DroitSupprimerDesEnseignants},  // Professeur
    {nullptr, nullptr, nullptr},                                                            // Groupe
    {DroitCreerDesDiplomes, DroitModifierDesDiplomes, DroitSupprimerDesDiplomes},           // Classe
    {DroitCreerDesTDEtOptions, DroitModifierDesTDEtOptions, DroitSupprimerDesTDEtOptions},  // TD
    {DroitCreerDesTDEtOptions, DroitModifierDesTDEtOptions, DroitSupprimerDesTDEtOptions},  // Option
    {DroitCreerDesSalles, DroitModifierDesSalles, DroitSupprimerDesSalles},                 // Salle
};

}  // namespace

bool DroitRessource(const TypeAppelant& AAppelant, TypeGenreRessource AGenre, TypeActionRessource AAction) {
    const auto genre = size_t(AGenre);
    // A kind outside the table is no resource anyone may touch.
    if (genre >= std::size(cDroitsParGenre)) return false;
    const TypeDroitsGenre& d = cDroitsParGenre[genre];
    // Any action other than Creation and Modification falls to the delete right, so a new action
    // needs its own branch.
    const TDroitAppelant droit = AAction == TypeActionRessource::Creation       ? d.Creer
                                 : AAction == TypeActionRessource::Modification ? d.Modifier
                                                                                : d.Supprimer;
    // A nil entry grants the action without looking at the caller: deleting a Groupe gives true,
    // while creating a Salle depends on DroitCreerDesSalles.
    return !droit || droit(AAppelant);
}

void ExigerDroitRessource(const TypeAppelant& AAppelant, TypeGenreRessource AGenre,
                          TypeActionRessource AAction) {
    ExigerDroit(DroitRessource(AAppelant, AGenre, AAction));
}

void ExigerDroit(bool ADroit) {
    if (!ADroit) LeverRefus<TResultatBaseDroitsInsuffisants>();
}

void ExigerAppelantNonConsultant(const TypeAppelant& AAppelant) {
    // Only GA_Consult is refused; every other authorisation passes.
    ExigerDroit(AutorisationAppelant(AAppelant) != GA_Consult);
}

}  // namespace orv
