/*
 * Checks the tab strip's layout arithmetic and its hover timer with a fake text measure and
 * invented clock values, so the results are exact. A TDispositionOnglets takes in a collection
 * through AffecterCollection, which settles the current object and fills ListeOnglets; widths,
 * positions and clicks are then checked on those entries, found with IndexDe because the list runs
 * in reverse. The timer test feeds a single TMinuterieOnglets a sequence of entries, ticks and
 * popup closings, and each step depends on the state left by the one before.
 */
#include <gtest/gtest.h>

#include "ui/kit/workspace/DispositionOnglets.h"
#include "ui/kit/workspace/GroupesDeTravail.h"

namespace orv {
namespace {

// Six pixels a character: widths read as arithmetic.
const TMesureTexte cSixParCaractere = [](const QString& s) { return int(s.size()) * 6; };

class TObjetBande : public TObjetAffichage {
public:
    // An omitted short label stays empty, and the layout then falls back on the full label.
    TObjetBande(TCollectionAffichage* c, const QString& id, const QString& libelle, const QString& court = {})
        : TObjetAffichage(c, id) {
        SetLibelle(libelle);
        SetLibelleCourt(court);
    }
    TColor CouleurPrincipale() const override { return 0; }
};

// The collection must come first, because the initialisers after it take its address. Creation
// order sets the collection order A, B, C.
struct Bande {
    TCollectionAffichage collection{nullptr};
    TObjetBande* a = new TObjetBande(&collection, "A", "Plannings", "Pl");
    TObjetBande* b = new TObjetBande(&collection, "B", "Utilisateurs", "Ut");
    TObjetBande* c = new TObjetBande(&collection, "C", "Connexions");
    TDispositionOnglets dispo{cSixParCaractere, false};
};

TEST(DispositionOnglets, AnInvisibleCurrentObjectGivesWayToTheLastVisibleWithoutAsking) {
    Bande e;
    // Makes the current object one that cannot be shown, which the layout has to resolve by
    // itself.
    TSetupObjetAffichage::SetVisible(e.c, false);
    e.collection.SetObjetAffichageCourant(e.c);
    for (TObjetAffichage* o : {e.a, e.b, e.c})
        o->OnQueryActivation = [](TObjetAffichage*, bool, bool&) { ADD_FAILURE() << "asked"; };
    // Returns the index of the chosen tab: B is the last visible object, and the reversed list
    // puts it at 0.
    EXPECT_EQ(e.dispo.AffecterCollection(&e.collection), 0);
    EXPECT_EQ(e.collection.ObjetAffichageCourant(), e.b);
    // The hidden object gets no entry at all.
    ASSERT_EQ(e.dispo.ListeOnglets.size(), 2u);
    EXPECT_EQ(e.dispo.ListeOnglets[0].ObjetAffichage, e.b);  // reverse order
    EXPECT_EQ(e.dispo.ListeOnglets[1].ObjetAffichage, e.a);

    // A disabled strip chooses nothing.
    e.collection.SetObjetAffichageCourant(nullptr);
    e.dispo.Enabled = false;
    EXPECT_EQ(e.dispo.AffecterCollection(&e.collection), -1);
    // The strip's disabled state reaches its tabs, though no object was disabled itself.
    EXPECT_FALSE(e.dispo.ListeOnglets[0].Enabled);
}

TEST(DispositionOnglets, PlacesTabsInCollectionOrderAndSwitchesToShortLabels) {
    Bande e;
    e.dispo.AffecterCollection(&e.collection);
    // Widths in mode 0: 9, 12 and 10 characters + 10 + 13: 77, 95 and 83; total 8 + 255 - 10 = 253.
    struct Cas {
        const char* nom;
        bool droite;
        int largeurBande;
        int mode;
        // Neighbours overlap by 5: 8 + 77 - 5 = 80, then 80 + 95 - 5 = 170. Aligned right in 300,
        // everything shifts so that the end falls on the edge: 300 - 253 = 47. In mode 1, "Pl"
        // needs 12 + 23 = 35 but gets the minimum of 40, hence 43 and 78.
        std::vector<int> gauches;  // of A, B, C
        std::vector<QString> textes;
    } cas[] = {
        {"gauche, mode 0", false, 254, 0, {8, 80, 170}, {"Plannings", "Utilisateurs", "Connexions"}},
        // 253 does not fit: short labels, "C" keeps its label; 40, 40 and 83 wide.
        {"gauche, mode 1", false, 253, 1, {8, 43, 78}, {"Pl", "Ut", "Connexions"}},
        {"droite, mode 0", true, 300, 0, {47, 119, 209}, {"Plannings", "Utilisateurs", "Connexions"}},
    };
    for (const auto& c : cas) {
        e.dispo.AlignementDroite = c.droite;
        // The same layout serves all the cases, so the mode must be able to return from 1 to 0
        // when room comes back.
        e.dispo.Placer(c.largeurBande);
        EXPECT_EQ(e.dispo.ModeLibelle, c.mode) << c.nom;
        std::vector<int> gauches;
        std::vector<QString> textes;
        for (TObjetAffichage* o : {(TObjetAffichage*)e.a, (TObjetAffichage*)e.b, (TObjetAffichage*)e.c}) {
            const TOngletDispose& t = e.dispo.ListeOnglets[size_t(e.dispo.IndexDe(o))];
            gauches.push_back(t.Gauche);
            textes.push_back(t.Texte);
        }
        EXPECT_EQ(gauches, c.gauches) << c.nom;
        EXPECT_EQ(textes, c.textes) << c.nom;
    }
    EXPECT_FALSE(e.dispo.Placer(300));
    // Even short labels end at 78 + 83 = 161, beyond the 100 available, whereas at 300 the full
    // labels fit.
    EXPECT_TRUE(e.dispo.Placer(100));
}

TEST(DispositionOnglets, TabWidths) {
    TKXGroupeDeTravail groupe("PRINCIPAL");
    auto* utls = new TKXOnglet(groupe.Onglets(), "UTLS");
    utls->SetLibelle("Utilisateurs");
    auto* vide = new TKXOnglet(groupe.Onglets(), "VIDE");
    for (const char* id : {"A1", "A2", "A3", "A4"}) new TKXAffichage(utls->Affichages(), id);
    TDispositionOnglets dispo(cSixParCaractere, true);
    // These replace the values used in the previous test and are set before the tabs are measured:
    // twelve characters now take 72 + 6 + 5 = 83.
    dispo.MargeTexte = 6;
    dispo.RayonCourbure = 5;
    dispo.Chevauchement = 0;
    // The empty tab is current first, so that the other one can be measured as not current.
    groupe.Onglets()->SetObjetAffichageCourant(vide);
    dispo.AffecterCollection(groupe.Onglets());
    const int largeurTexte = 72 + 6 + 5;
    // An empty label would need 6 + 5 = 11; the minimum width of 40 applies.
    EXPECT_EQ(dispo.ListeOnglets[size_t(dispo.IndexDe(vide))].Largeur, 40);  // empty label
    // Not current: the text, or room for four display squares, whichever is wider.
    EXPECT_EQ(dispo.LargeurSelonMode(dispo.ListeOnglets[size_t(dispo.IndexDe(utls))], 0), largeurTexte);
    utls->SetLibelle("U");
    // One character needs 6 + 6 + 5 = 17, less than the 43 for the squares, so the squares decide.
    // With the long label, the text's 83 wins.
    EXPECT_EQ(dispo.LargeurSelonMode(dispo.ListeOnglets[size_t(dispo.IndexDe(utls))], 0), 5 + 12 + 28 - 2);
    utls->SetLibelle("Utilisateurs");
    groupe.Onglets()->SetObjetAffichageCourant(utls);
    // The current tab adds room to its text instead of taking the wider of the two: 83 + 72 + 50 =
    // 205.
    EXPECT_EQ(dispo.LargeurSelonMode(dispo.ListeOnglets[size_t(dispo.IndexDe(utls))], 0),
              largeurTexte + 72 + 50);

    // Without a label, the menu shows the identifier followed by a reminder.
    EXPECT_EQ(TDispositionOnglets::LibelleMenu(vide), "VIDE Oubli de la description !");
    EXPECT_EQ(TDispositionOnglets::LibelleMenu(utls), "Utilisateurs");
}

TEST(DispositionOnglets, ClicksActivateOnlyWhatTheOwnerAccepts) {
    struct Cas {
        const char* nom;
        char cible;
        bool refuse;
        bool desactive;
        bool active;
    } cas[] = {
        {"autre onglet", 'A', false, false, true},
        {"onglet courant", 'C', false, false, false},
        {"refus du proprietaire", 'A', true, false, false},
        {"onglet desactive", 'A', false, true, false},
    };
    for (const auto& c : cas) {
        Bande e;
        if (c.desactive) TSetupObjetAffichage::SetActif(e.a, false);
        // C becomes the current tab without the test choosing it, and the cases rely on that.
        e.dispo.AffecterCollection(&e.collection);
        int demandes = 0;
        auto autoriser = [&](TObjetAffichage*) {
            ++demandes;
            return !c.refuse;
        };
        TObjetAffichage* cible = c.cible == 'A' ? (TObjetAffichage*)e.a : e.c;
        EXPECT_EQ(e.dispo.ClicOnglet(e.dispo.IndexDe(cible), autoriser), c.active) << c.nom;
        EXPECT_EQ(e.collection.ObjetAffichageCourant(), c.active ? cible : e.c) << c.nom;
        // The owner is asked once when the click could change the tab, even if it then refuses.
        // The current tab and a disabled one are settled without asking.
        EXPECT_EQ(demandes, c.refuse || c.active ? 1 : 0) << c.nom;
    }
}

using TAction = TMinuterieOnglets::TypeAction;

TEST(MinuterieOnglets, RestingOpensThePopupAndTheBandUnderTheTabKeepsIt) {
    TMinuterieOnglets m;
    // Only the two distinct addresses matter here: they identify the tabs.
    int onglet1 = 0, onglet2 = 0;
    TMinuterieOnglets::TypeEtatCurseur dedans;
    dedans.DansOnglet = true;
    m.Entree(&onglet1);
    int64_t t = 10'000;
    // Entree receives no time, yet the first tick already counts 100, so fifteen ticks make 1500.
    // That is not enough: the popup opens on the sixteenth.
    for (int i = 0; i < 15; ++i) EXPECT_EQ(m.Tick(t += 100, dedans, false), TAction::Rien) << i;
    EXPECT_EQ(m.Ecoule(), 1500);
    EXPECT_EQ(m.Tick(t += 100, dedans, false), TAction::OuvrirMenu);

    // With the popup open: the tab and the band under it keep it, elsewhere on the strip closes it.
    TMinuterieOnglets::TypeEtatCurseur bande;
    bande.MenuVisible = bande.SurLaBande = bande.DansZonePassage = true;
    EXPECT_EQ(m.Tick(t += 100, bande, false), TAction::Rien);
    // The cursor is still on the strip but no longer under the tab, which is enough to close the
    // popup.
    bande.DansZonePassage = false;
    EXPECT_EQ(m.Tick(t += 100, bande, false), TAction::FermerMenu);
    TMinuterieOnglets::TypeEtatCurseur surMenu;
    surMenu.MenuVisible = surMenu.SurUnMenu = true;
    EXPECT_EQ(m.Tick(t += 100, surMenu, false), TAction::Rien);
    EXPECT_FALSE(m.Sortie(true));  // never left while a popup is open

    // Closed with the cursor away: the tab is left; another tab within 1.5 s opens at once.
    EXPECT_TRUE(m.MenuFerme(t, false));
    EXPECT_FALSE(m.Actif());
    m.Entree(&onglet2);
    // The first tick after entering opens the popup, without the usual rest, because the last
    // closing was 1400 ago.
    EXPECT_EQ(m.Tick(t + 1400, dedans, false), TAction::OuvrirMenu);
    m.MenuFerme(t + 1400, true);
    m.Entree(&onglet1);
    // The limit is excluded: exactly 1500 after the last closing, the tab has to wait like any
    // other.
    EXPECT_EQ(m.Tick(t + 1400 + 1500, dedans, false), TAction::Rien);

    // A press holds everything; leaving the shape leaves the tab; an inactive application stops.
    EXPECT_EQ(m.Tick(t + 5000, TMinuterieOnglets::TypeEtatCurseur{}, true), TAction::Rien);
    // Same time and same cursor as the line before; only the released button differs, so it was
    // the press that held the tab.
    EXPECT_EQ(m.Tick(t + 5000, TMinuterieOnglets::TypeEtatCurseur{}, false), TAction::Sortie);
    TMinuterieOnglets::TypeEtatCurseur inactive;
    inactive.ApplicationActive = false;
    // Stopping is reported even though the tab was already left on the previous tick.
    EXPECT_EQ(m.Tick(t + 5100, inactive, false), TAction::Arret);
}

}  // namespace
}  // namespace orv
