/*
 * Works out which resources go with a given one, by its genre and the option bits. An accumulator
 * takes each candidate, so the switch can offer the same resource by several routes and the caller
 * still gets it once, at its first position. Classes are reached from their parts, components and
 * rooms through the request objects of the base.
 */
#include "placement/engine/RessourcesLiees.h"

#include <algorithm>

#include "foundation/runtime/EnsembleCardinal.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesRessources.h"
#include "model/schema/BaseXiOV.h"

namespace orv {

namespace {
// Builds the list in the order met, each resource once.
class TListeRessourcesLieesAccu {
public:
    // The list is emptied here, before the resource is checked, so an unknown number leaves the
    // caller with an empty list and not its old content.
    explicit TListeRessourcesLieesAccu(TCardinalDynArray& AListe) : FListe(AListe) { FListe.clear(); }
    void Ajouter(uint32_t ARessource) {
        // Zero stands for no resource, and Add answers true only for a number not seen yet: 5, 0,
        // 7, 5 gives 5, 7.
        if (ARessource != 0 && FVues.Add(ARessource)) FListe.append(ARessource);
    }
    void Ajouter(const TCardinalDynArray& ARessources) {
        for (uint32_t r : ARessources) Ajouter(r);
    }

private:
    TCardinalDynArray& FListe;
    TypeEnsembleCardinal FVues;
};
}  // namespace

void ListeRessourcesLiees(uint32_t ANumeroRessource, uint8_t AOptions, TCardinalDynArray& AListe,
                          TBaseXiOV* ABase) {
    TBaseXiOV* base = ABase ? ABase : GetBaseXiOV();
    TListeRessourcesLieesAccu liste(AListe);
    TXiRessource* ressources = base->ObjetRequis<TXiRessource>();
    if (ANumeroRessource == 0 || !ressources->ArticleExiste(ANumeroRessource)) return;
    TRequetesRessources* requetes = base->ObjetRequis<TRequetesRessources>();
    TRequetesSalles* salles = base->ObjetRequis<TRequetesSalles>();
    const bool composantes = (AOptions & cLieesAvecComposantes) != 0;
    const bool flag = (AOptions & cLieesComposantesFlag) != 0;
    TCardinalDynArray lues;
    auto composantesDe = [&](uint32_t ARessource, bool AFlag) {
        requetes->ListerComposantes(ARessource, AFlag, lues);
        liste.Ajouter(lues);
    };
    // A part belongs to the class of its partition.
    auto classesDe = [&](uint32_t APartie) {
        const uint32_t classe = requetes->RessourceDeReference(APartie);
        if (classe != APartie && ressources->GetGenre(classe) == TypeGenreRessource::Classe) liste.Ajouter(classe);
    };

    switch (ressources->GetGenre(ANumeroRessource)) {
        case TypeGenreRessource::Professeur:
            liste.Ajouter(ANumeroRessource);
            break;
        case TypeGenreRessource::Groupe: {
            liste.Ajouter(ANumeroRessource);
            if (!composantes) break;
            // A list apart from lues, which composantesDe refills while this one is being walked.
            TCardinalDynArray membres;
            requetes->ListerComposantes(ANumeroRessource, false, membres);
            for (uint32_t membre : membres) {
                if (ressources->GetGenre(membre) == TypeGenreRessource::Classe) {
                    liste.Ajouter(membre);
                } else {
                    classesDe(membre);
                }
                // flag applies one level down; the group's own members were read with false.
                composantesDe(membre, flag);
            }
            break;
        }
        case TypeGenreRessource::Classe:
            liste.Ajouter(ANumeroRessource);
            // Unlike a group, a class gives its components even without cLieesAvecComposantes.
            composantesDe(ANumeroRessource, flag);
            break;
        case TypeGenreRessource::Salle:
            if (salles->NumeroEstGroupeDeSalles(ANumeroRessource)) {
                liste.Ajouter(ANumeroRessource);
                if (AOptions & cLieesSallesDuGroupe) {
                    TypeEnsembleCardinal membres;
                    salles->SallesDuGroupe(ANumeroRessource, membres);
                    for (uint32_t s : membres) liste.Ajouter(s);
                }
            } else if (const uint32_t groupe = salles->GroupeDeSalle(ANumeroRessource);
                       groupe != 0 && (AOptions & cLieesGroupeDeLaSalle)) {
                // The room asked for is not added by itself: it comes in with the members of its
                // group, as far as SallesDuGroupe lists it.
                liste.Ajouter(groupe);
                TypeEnsembleCardinal membres;
                salles->SallesDuGroupe(groupe, membres);
                for (uint32_t s : membres) liste.Ajouter(s);
            } else {
                // Also taken by a room that has a group when cLieesGroupeDeLaSalle is off.
                liste.Ajouter(ANumeroRessource);
            }
            break;
        case TypeGenreRessource::TD:
        case TypeGenreRessource::Option:
            classesDe(ANumeroRessource);
            // With components, the part's own number appears only if ListerComposantes returns it;
            // without them it follows its class.
            if (composantes)
                composantesDe(ANumeroRessource, flag);
            else
                liste.Ajouter(ANumeroRessource);
            break;
    }
}

void ListeRessourcesLieesSelon(uint32_t ANumeroRessource, bool AAvecComposantes, bool AAvecFlag,
                               TCardinalDynArray& AListe, TBaseXiOV* ABase) {
    // Neither room option can be set this way, so a room or a group of rooms gives just itself.
    ListeRessourcesLiees(ANumeroRessource,
                         uint8_t((AAvecComposantes ? cLieesAvecComposantes : 0) | (AAvecFlag ? cLieesComposantesFlag : 0)),
                         AListe, ABase);
}

bool TraiterRessource(bool, uint8_t, TCallbackRessource, void*, TBaseXiOV*) {
    return false;
}

bool TraiterRessourceObjet(bool, uint8_t, const TCallbackRessourceObjet&, void*, TBaseXiOV*) {
    return false;
}

}  // namespace orv
