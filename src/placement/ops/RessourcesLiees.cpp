/*
 * Expands one resource into those that go with it, in two forms that branch on genre in much the
 * same way: a list, and a walk that calls back with the resource cursor on each resource. Both
 * drop duplicates through a set of visited numbers. The list's set lasts for the call; the walk's
 * lies on a shared stack, so a level must be pushed before Traiter runs. The list starts from a
 * given number, the walk from the table's current article, which the caller must have set. Only
 * the list follows the links between rooms and their groups.
 */
#include "placement/ops/RessourcesLiees.h"

#include <algorithm>
#include <vector>

#include "foundation/runtime/EnsembleCardinal.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesRessources.h"
#include "model/schema/BaseXiOV.h"
#include "xi/XiClientServeur.h"

namespace orv {

namespace {
// Builds the list in the order met, each resource once.
class TListeRessourcesLieesAccu {
public:
    // Keeps a reference to the caller's array, which is emptied at once and filled directly.
    explicit TListeRessourcesLieesAccu(TCardinalDynArray& AListe) : FListe(AListe) { FListe.clear(); }
    void Ajouter(uint32_t ARessource) {
        // Add doubles as the test for a first meeting, so a repeated number keeps its first place
        // in the list; 0 is dropped.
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
    // Built before the existence test below, so that the caller's old content is cleared even when
    // the resource does not exist.
    TListeRessourcesLieesAccu liste(AListe);
    TXiRessource* ressources = base->ObjetRequis<TXiRessource>();
    if (ANumeroRessource == 0 || !ressources->ArticleExiste(ANumeroRessource)) return;
    TRequetesRessources* requetes = base->ObjetRequis<TRequetesRessources>();
    TRequetesSalles* salles = base->ObjetRequis<TRequetesSalles>();
    const bool composantes = (AOptions & cLieesAvecComposantes) != 0;
    const bool flag = (AOptions & cLieesComposantesFlag) != 0;
    // Shared by the calls of composantesDe, each of which refills it; it must not be iterated
    // while composantesDe is called.
    TCardinalDynArray lues;
    auto composantesDe = [&](uint32_t ARessource, bool AFlag) {
        requetes->ListerComposantes(ARessource, AFlag, lues);
        liste.Ajouter(lues);
    };
    // A part belongs to the class of its partition.
    auto classesDe = [&](uint32_t APartie) {
        const uint32_t classe = requetes->RessourceDeReference(APartie);
        // The reference may be the part itself or something other than a class; nothing is added
        // then.
        if (classe != APartie && ressources->GetGenre(classe) == TypeGenreRessource::Classe)
            liste.Ajouter(classe);
    };

    switch (ressources->GetGenre(ANumeroRessource)) {
        case TypeGenreRessource::Professeur:
            liste.Ajouter(ANumeroRessource);
            break;
        case TypeGenreRessource::Groupe: {
            liste.Ajouter(ANumeroRessource);
            if (!composantes) break;
            // Separate from lues, which composantesDe overwrites inside the loop.
            TCardinalDynArray membres;
            // The members are read without the flag, which applies only to the parts of each
            // member below.
            requetes->ListerComposantes(ANumeroRessource, false, membres);
            for (uint32_t membre : membres) {
                // With a group 5 holding class 8 and a part 21 of class 9, the list is 5, 8, the
                // parts of 8, 9, then what ListerComposantes gives for 21; a part already listed
                // is not added again.
                if (ressources->GetGenre(membre) == TypeGenreRessource::Classe) {
                    liste.Ajouter(membre);
                } else {
                    classesDe(membre);
                }
                composantesDe(membre, flag);
            }
            break;
        }
        case TypeGenreRessource::Classe:
            liste.Ajouter(ANumeroRessource);
            // A class brings its parts even without cLieesAvecComposantes, an option that counts
            // only for groups, TD groups and options.
            composantesDe(ANumeroRessource, flag);
            break;
        case TypeGenreRessource::Salle:
            // A group of rooms has the same genre as a room, so only this query tells them apart.
            if (salles->NumeroEstGroupeDeSalles(ANumeroRessource)) {
                liste.Ajouter(ANumeroRessource);
                if (AOptions & cLieesSallesDuGroupe) {
                    TypeEnsembleCardinal membres;
                    salles->SallesDuGroupe(ANumeroRessource, membres);
                    for (uint32_t s : membres) liste.Ajouter(s);
                }
            } else if (const uint32_t groupe = salles->GroupeDeSalle(ANumeroRessource);
                       groupe != 0 && (AOptions & cLieesGroupeDeLaSalle)) {
                // The group comes first, and the room asked for is listed only through the group's
                // rooms.
                liste.Ajouter(groupe);
                TypeEnsembleCardinal membres;
                salles->SallesDuGroupe(groupe, membres);
                for (uint32_t s : membres) liste.Ajouter(s);
            } else {
                liste.Ajouter(ANumeroRessource);
            }
            break;
        case TypeGenreRessource::TD:
        case TypeGenreRessource::Option:
            classesDe(ANumeroRessource);
            // With components, the part is not added by itself: it appears only if
            // ListerComposantes returns it.
            if (composantes)
                composantesDe(ANumeroRessource, flag);
            else
                liste.Ajouter(ANumeroRessource);
            break;
    }
}

// Turns the two booleans into option bits, both True giving 1 | 2 = 3. The room options are never
// set, so a room or a group of rooms yields itself alone.
void ListeRessourcesLieesSelon(uint32_t ANumeroRessource, bool AAvecComposantes, bool AAvecFlag,
                               TCardinalDynArray& AListe, TBaseXiOV* ABase) {
    ListeRessourcesLiees(
        ANumeroRessource,
        uint8_t((AAvecComposantes ? cLieesAvecComposantes : 0) | (AAvecFlag ? cLieesComposantesFlag : 0)),
        AListe, ABase);
}

namespace {
// One walk: its callback and what it has visited.
struct TNiveauTraitementRessource {
    TCallbackRessourceObjet Callback;
    TypeEnsembleCardinal Visitees;
};

// The process-wide stack of walks; a walk started from a callback pushes its own level.
std::vector<TNiveauTraitementRessource>& PileTraitementRessource() {
    static std::vector<TNiveauTraitementRessource> pile;
    return pile;
}

// Carries one walk over the top level of the stack, which must already be there when Appeler runs.
// In its methods True means that a callback asked to stop, and it is passed up at once.
class TTraitementRessource {
public:
    TTraitementRessource(TBaseXiOV* ABase, bool AAvecComposantes, bool AFlag, void* AContexte)
        : FBase(ABase),
          FRessources(ABase->ObjetRequis<TXiRessource>()),
          FRequetes(ABase->ObjetRequis<TRequetesRessources>()),
          FAvecComposantes(AAvecComposantes),
          FFlag(AFlag),
          FContexte(AContexte) {}

    bool Traiter() {
        // Without a current article, or when it no longer exists, no callback runs and the answer
        // is False.
        TGestionCourant_* courant = FRessources->GestionCourant();
        const uint32_t ressource = courant ? courant->NumeroArticleCourant() : 0;
        if (ressource == 0 || !FRessources->ArticleExiste(ressource)) return false;
        switch (FRessources->GetGenre(ressource)) {
            case TypeGenreRessource::Professeur:
            case TypeGenreRessource::Salle:
                return Appeler(ressource);
            case TypeGenreRessource::Groupe: {
                if (Appeler(ressource)) return true;
                if (!FAvecComposantes) return false;
                TCardinalDynArray membres;
                FRequetes->ListerComposantes(ressource, false, membres);
                for (uint32_t membre : membres) {
                    const TypeGenreRessource genre = FRessources->GetGenre(membre);
                    // A member that is neither a class nor a part is passed over without stopping
                    // the walk.
                    if (genre == TypeGenreRessource::Classe ? TraiterClasse(membre)
                        : (genre == TypeGenreRessource::TD || genre == TypeGenreRessource::Option)
                            ? TraiterPartie(membre)
                            : false)
                        return true;
                }
                return false;
            }
            case TypeGenreRessource::Classe:
                return TraiterClasse(ressource);
            case TypeGenreRessource::TD:
            case TypeGenreRessource::Option:
                return TraiterPartie(ressource);
        }
        return false;
    }

private:
    // The class comes before its parts, and a stop on the class leaves the parts unvisited.
    bool TraiterClasse(uint32_t AClasse) { return Appeler(AClasse) || TraiterComposantes(AClasse); }

    bool TraiterPartie(uint32_t APartie) {
        const uint32_t classe = FRequetes->RessourceDeReference(APartie);
        if (classe != APartie && FRessources->ArticleExiste(classe) &&
            FRessources->GetGenre(classe) == TypeGenreRessource::Classe && Appeler(classe))
            return true;
        // As in the list, a part walked with components gets its own callback only if it is among
        // them.
        return FAvecComposantes ? TraiterComposantes(APartie) : Appeler(APartie);
    }

    bool TraiterComposantes(uint32_t ARessource) {
        TCardinalDynArray composantes;
        FRequetes->ListerComposantes(ARessource, FFlag, composantes);
        for (uint32_t composante : composantes)
            if (Appeler(composante)) return true;
        return false;
    }

    // The callback with the cursor on the resource, once per walk.
    bool Appeler(uint32_t ARessource) {
        TNiveauTraitementRessource& niveau = PileTraitementRessource().back();
        // Marked before the callback runs. A resource already seen answers False, meaning go on:
        // two parts of one class call back for that class once.
        if (!niveau.Visitees.Add(ARessource)) return false;
        TGestionCourant_* courant = FRessources->GestionCourant();
        courant->Sauver();
        // Restoring in a destructor puts the cursor back even when the callback raises.
        struct TRestauration {
            TGestionCourant_* C;
            ~TRestauration() { C->Restaurer(); }
        } restauration{courant};
        courant->Acceder(ARessource);
        // The callback may push a walk of its own: the level is found again by index.
        const TCallbackRessourceObjet callback = niveau.Callback;
        FDernier = callback(FBase, FContexte);
        return FDernier;
    }

    TBaseXiOV* FBase;
    TXiRessource* FRessources;
    TRequetesRessources* FRequetes;
    bool FAvecComposantes;
    bool FFlag;
    void* FContexte;
    bool FDernier = false;
};
}  // namespace

bool TraiterRessourceObjet(bool AAvecComposantes, uint8_t AFlag, const TCallbackRessourceObjet& ACallback,
                           void* AContexte, TBaseXiOV* ABase) {
    TBaseXiOV* base = ABase ? ABase : GetBaseXiOV();
    auto& pile = PileTraitementRessource();
    pile.push_back({ACallback, {}});
    // Declared after the push, so it removes exactly that level on every way out, exceptions
    // included, and an enclosing walk finds its own level on top again.
    struct TDepilement {
        std::vector<TNiveauTraitementRessource>& P;
        ~TDepilement() { P.pop_back(); }
    } depilement{pile};
    // Any non-zero AFlag counts as set.
    return TTraitementRessource(base, AAvecComposantes, AFlag != 0, AContexte).Traiter();
}

bool TraiterRessource(bool AAvecComposantes, uint8_t AFlag, TCallbackRessource ACallback, void* AContexte,
                      TBaseXiOV* ABase) {
    return TraiterRessourceObjet(AAvecComposantes, AFlag, ACallback, AContexte, ABase);
}

}  // namespace orv
