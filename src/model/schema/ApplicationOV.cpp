/*
 * Wraps the inherited start-up and shut-down with two shared objects: the keeper behind
 * GetBaseXiOV and the information-feed manager. The outermost Initialiser makes them and the
 * outermost Finaliser drops them, so nested calls share one pair; Lancer works on the manager made
 * in between.
 */
#include "model/schema/ApplicationOV.h"

#include "foundation/runtime/Extensions.h"
#include "model/schema/BaseXiOV.h"
#include "persistance/ListeBases.h"

namespace orv {

TListeNetBases& TApplicationOVBase::ListeNetBases() {
    return ListeNetBasesGlobale();
}

void TApplicationOVBase::Initialiser() {
    // Read before the inherited call, after which the level would no longer tell the outermost
    // call from a nested one.
    const bool premier = NiveauInitialisation() == 0;
    TApplicationOV::Initialiser();
    if (!premier) return;
    FMajGlobales = Ref<IMajGlobalesTablesXi>(Creer<TMajGlobalesTablesXiOV>());
    ListeNetBases().SetMajGlobalesTablesXi(FMajGlobales.get());
    FInfosDynamiques = CreerGestionInfosDynamiques();
    TSingletonDictionnaireExtensions::AjouterExtension(IID_GestionInfosDynamiques, FInfosDynamiques);
}

Ref<IGestionInfosDynamiques> TApplicationOVBase::CreerGestionInfosDynamiques() {
    return Ref<IGestionInfosDynamiques>(Creer<TGestionInfosDynamiquesInactive>());
}

void TApplicationOVBase::Lancer() {
    TApplicationOV::Lancer();
    if (FInfosDynamiques) FInfosDynamiques->SetStatut(TStatutInfosDynamiques::LireStatut());
}

void TApplicationOVBase::Finaliser() {
    if (NiveauInitialisation() == 1) {
        if (FMajGlobales) {
            // The list was given a plain pointer, so it lets go before the reference owning the
            // keeper is released.
            ListeNetBases().SetMajGlobalesTablesXi(nullptr);
            FMajGlobales = {};
        }
        if (FInfosDynamiques) {
            TSingletonDictionnaireExtensions::SupprimerExtension(IID_GestionInfosDynamiques);
            FInfosDynamiques = {};
        }
    }
    TApplicationOV::Finaliser();
}

TApplicationOVBase& GetApplicationOVBase() {
    auto* app = dynamic_cast<TApplicationOVBase*>(&ApplicationCourante());
    if (!app) throw EInvalidCast(SysConst_SInvalidCast);
    return *app;
}

}  // namespace orv
