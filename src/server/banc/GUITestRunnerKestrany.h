// The runner window of the built-in test bench (test builds only): the tests by case in a
// tree of check boxes, each coloured by its outcome (a not-implemented test in purple), a
// button that runs the checked tests and one that checks the failed ones again, leaving
// the not-implemented ones out.
#pragma once

#include <QPixmap>
#include <vector>

#include "foundation/runtime/ResourceString.h"
#include "server/banc/BancEssais.h"
#include "ui/kit/controls/ArbreCoches.h"
#include "ui/kit/forms/BoiteDeDialogue.h"

namespace orv {

class TKXbsSkinButton;

ORV_RESOURCESTRING(GUITestRunner_RS_Titre, u"Tests");
ORV_RESOURCESTRING(GUITestRunner_RS_Executer, u"Exécuter");
ORV_RESOURCESTRING(GUITestRunner_RS_SelectionnerEchecs, u"Sélectionner les échecs");

class TGUITestRunnerKestrany : public TKXCustomSkinBoiteDeDialogue {
public:
    // AExecuteur is not owned and outlives the window.
    explicit TGUITestRunnerKestrany(TExecuteurTests& AExecuteur, QWidget* AOwner = nullptr);

    // Runs the checked tests, then shows each outcome.
    void Executer();
    // Checks the failed tests again (not the not-implemented ones) and shows it.
    void SelectionnerEchecs();

    // The colour a test's line takes for its outcome (0x00BBGGRR).
    static TColor CouleurEtat(TEtatTest AEtat);
    // The status picture of a not-implemented test: a square of ATaille pixels, a 4-pixel
    // transparent margin around a purple fill.
    static QPixmap ImageNonImplemente(int ATaille = 16);
    // The line of test AIndex in the tree.
    TKXSkinDataNoeud* NoeudTest(int AIndex) const;
    TKXSkinTreeControl* Arbre() const { return FArbre; }
    TKXbsSkinButton* BoutonExecuter() const { return FExecuter; }
    TKXbsSkinButton* BoutonSelectionnerEchecs() const { return FSelectionner; }

private:
    void Remplir();
    // Each line's check mark and colour from the model, and the model's marks from the tree.
    void Afficher();
    void LireCoches();

    TExecuteurTests& FExecuteur;
    TKXSkinTreeControl* FArbre;
    TKXbsSkinButton* FExecuter;
    TKXbsSkinButton* FSelectionner;
};

// Shows the tests modally in a new runner window, then frees it.
void ExecuterTestsGUI(TExecuteurTests& AExecuteur);

}  // namespace orv
