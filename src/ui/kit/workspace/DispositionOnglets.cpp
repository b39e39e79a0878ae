/*
 * Turns a collection of display objects into tabs with captions, widths and left edges, and
 * decides when hovering opens or closes a popup. AffecterCollection rebuilds the tab list but
 * leaves every Gauche at 0, so Placer has to run after it to choose the label mode and set
 * positions. Tabs keep raw pointers to their objects and go no further than those objects'
 * lifetime. The hover timer shares no state with the layout: Entree starts it, Tick answers an
 * action for the caller to carry out, and Sortie or MenuFerme ends the hover.
 */
#include "ui/kit/workspace/DispositionOnglets.h"

#include <algorithm>

namespace orv {

TDispositionOnglets::TDispositionOnglets(TMesureTexte AMesure, bool AOngletsGroupe)
    : FMesure(std::move(AMesure)), FOngletsGroupe(AOngletsGroupe) {}

int TDispositionOnglets::AffecterCollection(TCollectionAffichage* ACollection) {
    FCollection = ACollection;
    ListeOnglets.clear();
    if (!ACollection) return -1;
    TObjetAffichage* courant = ACollection->ObjetAffichageCourant();
    // A disabled strip leaves the current object alone, even when it is missing or hidden.
    bool choisir = Enabled && (!courant || !(courant->Visible() && courant->Actif()));
    for (int i = ACollection->Nombre() - 1; i >= 0; --i) {
        TObjetAffichage* o = ACollection->GetItemFromIndex(i);
        if (!o->Visible()) continue;
        // The first visible object met from the end is taken even if it is itself disabled. This
        // happens before SetTexte because a group tab's width depends on which object is current.
        if (choisir) {
            ACollection->SetObjetAffichageCourant(o);
            choisir = false;
        }
        TOngletDispose onglet;
        onglet.ObjetAffichage = o;
        // Set before SetTexte, which reads it through LargeurSelonMode.
        onglet.Enabled = o->Actif() && Enabled;
        SetTexte(onglet, o->Libelle());
        ListeOnglets.push_back(onglet);
    }
    return IndexCourant();
}

QString TDispositionOnglets::LibelleSelonMode(const TOngletDispose& AOnglet, int AMode) const {
    const TObjetAffichage* o = AOnglet.ObjetAffichage;
    if (AMode == 1 && !o->LibelleCourt().isEmpty()) return o->LibelleCourt();
    return o->Libelle();
}

// With the default margins, a 30-px text gives 30 + 10 + 13 = 53, and a 12-px text gives 35,
// raised to 40. Without a measuring function the text counts as 0.
int TDispositionOnglets::LargeurTexte(const TOngletDispose& AOnglet, int AMode) const {
    const int texte = FMesure ? FMesure(LibelleSelonMode(AOnglet, AMode)) : 0;
    return std::max(texte + MargeTexte + RayonCourbure, cLargeurMinimale);
}

int TDispositionOnglets::NombreAffichagesVisibles(const TOngletDispose& AOnglet) const {
    const TCollectionAffichage* sous = AOnglet.ObjetAffichage->SousCollection();
    return sous ? sous->NombreVisibles() : 0;
}

int TDispositionOnglets::LargeurSelonMode(const TOngletDispose& AOnglet, int AMode) const {
    const int texte = LargeurTexte(AOnglet, AMode);
    if (!FOngletsGroupe) return texte;
    // On the current tab, 3 displays add 18 * 3 + 10 * 4 = 94 px to the text width; none add
    // nothing.
    const int n = NombreAffichagesVisibles(AOnglet);
    // The current tab carries one 18-px button per display with 10 px around each; the
    // others show one 5-px square per display, 7 px apart.
    if (AOnglet.ObjetAffichage->EstCourant() && AOnglet.Enabled && Enabled)
        return texte + 18 * n + (n > 0 ? 10 * (n + 1) : 0);
    // The squares need 7 * n - 2 because no gap follows the last one: 3 displays take 19 px, so
    // the tab is at least 13 + 20 + 19 = 52 wide.
    return std::max(texte, RayonCourbure + 2 * MargeTexte + 7 * n - 2);
}

// The width is measured on the label of ModeLibelle even when ATexte is given. Placer passes an
// empty text, so that caption and width come from the same label.
void TDispositionOnglets::SetTexte(TOngletDispose& AOnglet, const QString& ATexte) const {
    AOnglet.Texte = ATexte.isEmpty() ? LibelleSelonMode(AOnglet, ModeLibelle) : ATexte;
    AOnglet.Largeur = std::max(LargeurSelonMode(AOnglet, ModeLibelle), cLargeurMinimale);
}

bool TDispositionOnglets::Placer(int ALargeurBande) {
    const int n = int(ListeOnglets.size());
    auto total = [&](int AMode) {
        int t = cMargeBande;
        for (const TOngletDispose& o : ListeOnglets) t += LargeurSelonMode(o, AMode);
        // n tabs overlap n - 1 times: three tabs of 60 give 8 + 180 - 10 = 178, so full labels
        // need a band of at least 179.
        return t - Chevauchement * (n - 1);
    };
    const int ancien = ModeLibelle;
    // Set before the loops below, since SetTexte reads it. Mode 1 is the last resort and is kept
    // even if the short labels do not fit either.
    ModeLibelle = total(0) < ALargeurBande ? 0 : 1;
    if (!AlignementDroite) {
        int x = cMargeBande;
        // Walking the reversed list backwards puts the collection's first object at the left
        // margin. Widths 60 then 50 start at 8 and 63.
        for (int i = n - 1; i >= 0; --i) {
            TOngletDispose& o = ListeOnglets[size_t(i)];
            SetTexte(o, QString());
            if (i != n - 1) x -= Chevauchement;
            o.Gauche = x;
            x += o.Largeur;
        }
    } else {
        int x = ALargeurBande - cMargeBande;
        // Here the last object comes first, against the right margin, so the tabs still read in
        // collection order from left to right. In a 300-px band, widths 60 then 50 start at 232
        // and 187.
        for (int i = 0; i < n; ++i) {
            TOngletDispose& o = ListeOnglets[size_t(i)];
            SetTexte(o, QString());
            x -= o.Largeur;
            if (i != 0) x += Chevauchement;
            o.Gauche = x;
        }
    }
    return ModeLibelle != ancien;
}

bool TDispositionOnglets::ClicOnglet(int AIndex, const std::function<bool(TObjetAffichage*)>& AAutoriser) {
    if (AIndex < 0 || AIndex >= int(ListeOnglets.size())) return false;
    TOngletDispose& onglet = ListeOnglets[size_t(AIndex)];
    if (!onglet.Enabled || !Enabled || onglet.ObjetAffichage->EstCourant()) return false;
    // The owner is asked last, so a click that could change nothing does not reach it.
    if (AAutoriser && !AAutoriser(onglet.ObjetAffichage)) return false;
    return onglet.ObjetAffichage->Activer(false, true);
}

int TDispositionOnglets::IndexDe(const TObjetAffichage* AObjet) const {
    for (size_t i = 0; i < ListeOnglets.size(); ++i)
        if (ListeOnglets[i].ObjetAffichage == AObjet) return int(i);
    return -1;
}

int TDispositionOnglets::IndexCourant() const {
    return FCollection && FCollection->ObjetAffichageCourant() ? IndexDe(FCollection->ObjetAffichageCourant())
                                                               : -1;
}

QString TDispositionOnglets::LibelleMenu(const TObjetAffichage* AObjet) {
    return AObjet->Libelle().isEmpty() ? AObjet->ID() + QStringLiteral(" Oubli de la description !")
                                       : AObjet->Libelle();
}

void TMinuterieOnglets::Entree(const void* AOnglet) {
    FOnglet = AOnglet;
    FEcoule = 0;
    FActif = true;
}

// The order of the tests matters: a held button freezes both counting and closing, and an open
// popup is judged before the tab's shape is. Sortie is only reported here; the tab is forgotten
// when the Sortie method is called.
TMinuterieOnglets::TypeAction TMinuterieOnglets::Tick(int64_t AMaintenant, const TypeEtatCurseur& AEtat,
                                                      bool AAppuye) {
    if (!FOnglet || !AEtat.ApplicationActive) {
        FActif = false;
        return TypeAction::Arret;
    }
    if (AAppuye) return TypeAction::Rien;
    if (AEtat.MenuVisible) {
        // The band under the tab leads into its popup: crossing it keeps the popup open.
        if (AEtat.SurLaBande && (AEtat.DansOnglet || AEtat.DansZonePassage)) return TypeAction::Rien;
        return AEtat.SurUnMenu ? TypeAction::Rien : TypeAction::FermerMenu;
    }
    if (!AEtat.DansOnglet) return TypeAction::Sortie;
    // Soon after a popup closed, the next tab opens its own without the rest: closed at 10000, a
    // tick at 11400 opens and one at 11500 goes back to counting.
    if (FDerniereFermeture != 0 && AMaintenant - FDerniereFermeture < cDelai) return TypeAction::OuvrirMenu;
    if (FEcoule >= cDelai) return TypeAction::OuvrirMenu;
    // Ticks are counted, not elapsed time: the 15th brings the count to 1500 and the 16th opens.
    // The count then stays there, so OuvrirMenu is repeated until a menu is visible.
    FEcoule = std::min(FEcoule + cIntervalle, cDelai);
    return TypeAction::Rien;
}

bool TMinuterieOnglets::Sortie(bool AMenuVisible) {
    if (!FActif || AMenuVisible) return false;
    FActif = false;
    FOnglet = nullptr;
    FEcoule = 0;
    return true;
}

bool TMinuterieOnglets::MenuFerme(int64_t AMaintenant, bool ACurseurDansOnglet) {
    // Worked out before FOnglet is cleared. The tab is forgotten even if the cursor is still on
    // it, so counting resumes only after a new Entree.
    const bool quitter = FOnglet && !ACurseurDansOnglet;
    FOnglet = nullptr;
    FActif = false;
    FDerniereFermeture = AMaintenant;
    return quitter;
}

}  // namespace orv
