// The plain side of the tab strips that draw a level of the workspace: which objects get
// a tab, which label mode fits, each tab's width and left edge, activation by a click, the
// popup menu's item texts, and the hover timer shared by every strip. The widgets paint
// what this decides; tests run it without a display, with injected text widths and time.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/types/ObjetAffichage.h"
#include "ui/kit/skin/Graphiques.h"

namespace orv {

// One tab: the model of a TGraphicTab, or of a TGraphicOnglet for the tabs of a work group.
struct TOngletDispose {
    TObjetAffichage* ObjetAffichage = nullptr;
    QString Texte;  // the caption drawn
    int Gauche = 0;
    int Largeur = 40;
    bool Enabled = true;
    bool Survole = false;
    bool Appuye = false;  // the left button went down inside the shape
};

// The layout of one strip. ListeOnglets holds the tabs in reverse collection order (index 0
// is the tab of the last visible object), as the strip stacks them.
class TDispositionOnglets {
public:
    // AOngletsGroupe: the tabs of a work group, whose width makes room for the display
    // squares and, on the current tab, the display buttons.
    TDispositionOnglets(TMesureTexte AMesure, bool AOngletsGroupe);

    static constexpr int cLargeurMinimale = 40;
    static constexpr int cMargeBande = 8;  // free pixels at each end of the strip

    int Chevauchement = 5;  // pixels by which neighbouring tabs overlap
    int RayonCourbure = 13;
    int MargeTexte = 10;
    bool AlignementDroite = false;
    bool Enabled = true;
    int ModeLibelle = 0;  // 0: Libelle; 1: LibelleCourt, or Libelle when that is empty

    // Shows a collection: one tab per visible object. When the strip is enabled and the
    // current object is missing, invisible or disabled, the last visible object becomes
    // current, recorded without asking any handler. Answers the current object's tab
    // index, or -1.
    int AffecterCollection(TCollectionAffichage* ACollection);
    TCollectionAffichage* CollectionAffichee() const { return FCollection; }

    // The label of a mode; text width + MargeTexte + RayonCourbure, at least 40.
    QString LibelleSelonMode(const TOngletDispose& AOnglet, int AMode) const;
    int LargeurTexte(const TOngletDispose& AOnglet, int AMode) const;
    int LargeurSelonMode(const TOngletDispose& AOnglet, int AMode) const;
    // The caption (the mode's label when ATexte is empty) and the width, at least 40.
    void SetTexte(TOngletDispose& AOnglet, const QString& ATexte) const;

    // Chooses the label mode for a strip that wide and places the tabs in collection order
    // from the aligned side. Answers whether the mode changed.
    bool Placer(int ALargeurBande);

    // A click on a tab: nothing when the tab or the strip is disabled or its object is
    // current; then the owner's AAutoriser (when given) and the object's own activation
    // from the user interface. Answers whether the object became current.
    bool ClicOnglet(int AIndex, const std::function<bool(TObjetAffichage*)>& AAutoriser);

    int IndexDe(const TObjetAffichage* AObjet) const;
    int IndexCourant() const;

    // A popup item's caption: the label, or the ID with a reminder when it has none.
    static QString LibelleMenu(const TObjetAffichage* AObjet);

    std::vector<TOngletDispose> ListeOnglets;

private:
    int NombreAffichagesVisibles(const TOngletDispose& AOnglet) const;

    TMesureTexte FMesure;
    bool FOngletsGroupe;
    TCollectionAffichage* FCollection = nullptr;
};

// The hover timer every strip of the process shares: it counts the time the mouse rests on
// a tab, opens the tab's popup, keeps it open while the mouse stays on the tab or in the
// band under it, and closes it otherwise.
class TMinuterieOnglets {
public:
    static constexpr int cIntervalle = 100;  // ms between ticks
    static constexpr int cDelai = 1500;      // ms of rest before a popup opens

    enum class TypeAction : uint8_t { Rien, OuvrirMenu, FermerMenu, Sortie, Arret };

    // What the tick sees of the screen.
    struct TypeEtatCurseur {
        bool ApplicationActive = true;
        bool MenuVisible = false;      // a popup menu is open somewhere
        bool SurLaBande = false;       // the window under the cursor is the strip
        bool SurUnMenu = false;        // the window under the cursor is a popup menu
        bool DansOnglet = false;       // the cursor is inside the tab's shape
        bool DansZonePassage = false;  // the cursor is in the band under the tab
    };

    // The mouse entered a tab: counting starts from zero.
    void Entree(const void* AOnglet);
    // One tick at time AMaintenant (ms). Arret: the timer stops; Sortie: the tab gets the
    // mouse-leave treatment.
    TypeAction Tick(int64_t AMaintenant, const TypeEtatCurseur& AEtat, bool AAppuye);
    // The mouse left; answers whether the tab is left (not while a menu is open).
    bool Sortie(bool AMenuVisible);
    // The tab's popup closed at AMaintenant; answers whether the tab must be left.
    bool MenuFerme(int64_t AMaintenant, bool ACurseurDansOnglet);

    const void* Onglet() const { return FOnglet; }
    bool Actif() const { return FActif; }
    int Ecoule() const { return FEcoule; }
    int64_t DerniereFermeture() const { return FDerniereFermeture; }

private:
    const void* FOnglet = nullptr;
    bool FActif = false;
    int FEcoule = 0;
    int64_t FDerniereFermeture = 0;  // 0: no popup closed yet
};

}  // namespace orv
