// The server's selection pop-up: a small stay-on-top window with a two-column list of the
// kit's own grid and "Annuler" and "Valider" buttons. The code that shows it fills the list,
// may set a validation and a typeahead search, and reads the result once it hides: 1 when a
// row was validated, 2 when cancelled or left. It is made once at start-up and hidden
// between uses.
#pragma once

#include <QDialog>
#include <functional>

#include "foundation/runtime/ResourceString.h"
#include "ui/kit/lists/ProtocoleListe.h"

class QPushButton;

namespace orv {

class TTarquoStringList;

// Whether Ctrl was held when the pop-up last lost the activation; false after a button.
extern bool ControleEnfonceALaFermeture;

ORV_RESOURCESTRING(SrvSelec_RS_Titre, u"Sélectionner");
ORV_RESOURCESTRING(SrvSelec_RS_Annuler, u"Annuler");
ORV_RESOURCESTRING(SrvSelec_RS_Valider, u"Valider");

class TSrvFicheSelection : public QDialog, public TEvenementsListe {
public:
    // The pop-up never gets lower than this.
    static constexpr int cHauteurMinimale = 200;

    explicit TSrvFicheSelection(QWidget* AOwner = nullptr);

    TTarquoStringList* SrvListeSelection;
    QWidget* PanelBoutons;
    QPushButton* BoutonAnnuler;
    QPushButton* BoutonValider;

    // Set by the code that shows the pop-up; none at creation.
    std::function<bool()> FonctionValidation;
    bool SansValidation = false;
    // The data row (1-based) for a typed text, negative for none.
    std::function<int(const QString&)> FonctionRecherche;
    // The list's selection handler, removed each time the pop-up hides.
    std::function<void()> SurSelectionListe;

    // The rows the list holds (its grid keeps at least one row even when there is none):
    // sets the list's rows. 13 empty rows at creation.
    void DefinirNombreLignes(int ANombre);
    int NombreLignes() const { return FNombreLignes; }

    // Sizes the pop-up to its rows, within two thirds of the screen's height.
    void CalculTailleFenetre();

    // What the window's events run; public so that the code showing it may run them too.
    void FormShow();
    void FormHide();
    void FormResize();
    void FormDeactivate();
    void BoutonValiderClick();
    void BoutonAnnulerClick();
    void SrvListeSelectionClick();

    // The list's owner.
    std::optional<bool> SurRequeteModification(TListCoord) override;
    void SurModification() override;
    void SurSelection() override;
    std::optional<int> SurParseur(const QString& ATexte) override;
    void OnClick() override { SrvListeSelectionClick(); }
    void OnKeyDown(int& AKey, Qt::KeyboardModifiers) override;

    // Escape and the window's close button cancel as "Annuler" does.
    void reject() override;

protected:
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent*) override;

private:
    // Lays out the list, the form's width and the buttons from the list's height.
    void DisposerSelonListe(int AHauteurListe);

    int FNombreLignes = 13;
};

}  // namespace orv
