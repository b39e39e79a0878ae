// How the grid turns keys, typeahead and presses on data cells into its protocol, and the
// two drags with their ghost window, without a display: the view hands it keys, presses,
// moves and timer ticks, and shows what the hooks ask. Time is read through MaintenantMs
// so that tests inject it.
#pragma once

#include <QColor>
#include <QPoint>

#include "ui/kit/lists/ProtocoleListe.h"
#include "ui/kit/lists/SaisieDynamique.h"

namespace orv {

// Typeahead keys further apart than this start a new search.
constexpr int64_t cDelaiFrappeMs = 1000;
// A deletion drag shows its ghost after this long, a move drag after cDelaiDeplacementMs,
// or either once the mouse has moved more than cSeuilGlisserPx from the press.
constexpr int cDelaiSuppressionMs = 400;
constexpr int cDelaiDeplacementMs = 10;
constexpr int cSeuilGlisserPx = 5;

// The default step after an in-place input (a string list without SurContinuerEdition):
// during a creation only Enter moves on, one step; during a modification by key.
TListCoord DecalageContinuerParDefaut(bool ACreation, TypeToucheDeValidation AToucheFinale);

class TGestesListe : public TProtocoleListe {
public:
    // Key down; Key is a Qt::Key. Answers whether the list used it.
    bool ToucheEnfoncee(int Key, Qt::KeyboardModifiers Shift);
    // Key press: Enter is swallowed on a list that edits; typeahead. Answers whether the
    // list used the character (else it goes on to the window).
    bool ToucheFrappee(QChar ACaractere);
    const QString& ChaineRecherche() const { return FChaineRecherche; }
    void ViderRecherche() { FChaineRecherche.clear(); }

    // A press on a data cell (PointEcran in screen coordinates): resets the mode, then a
    // move drag, a range selection, a toggle or a plain selection with a deletion drag.
    void AppuiCellule(TListCoord ACellule, QPoint PointEcran, Qt::KeyboardModifiers Shift);

    // The drag prepared by the last press: its mode, and whether its ghost shows.
    bool GlisserPrepare() const { return FGlisser != cModeAucun; }
    bool FantomeAffiche() const { return FFantomeAffiche; }
    // The mouse moved (PointEcran) while the button is held; DansClient says whether it is
    // over the list's client area.
    // ACellule is the cell under the mouse ({-1, -1} over none).
    void MouvementGlisser(QPoint PointEcran, bool DansClient, TListCoord ACellule = {-1, -1});
    // The drag ghost follows the row under the mouse (with a SurAccederInfoFantome answer).
    bool ShowTarquoLigne() const { return FShowTarquoLigne; }
    void SetShowTarquoLigne(bool v) { FShowTarquoLigne = v; }
    // The drag timer fired.
    void MinuterieGlisser();
    // The button was released at (X, Y) in client coordinates; DansControle says whether
    // that lies inside the control's rectangle.
    void RelacherGlisser(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y,
                         bool DansControle);

protected:
    // Hooks for the view.
    virtual int64_t MaintenantMs() const;
    virtual void DemarrerMinuterie(int /*Ms*/) {}
    virtual void ArreterMinuterie() {}
    virtual void AfficherFantome(const QString& /*Texte*/, QColor /*Fond*/, QColor /*Forme*/) {}
    virtual void CouleursFantome(QColor /*Fond*/, QColor /*Forme*/) {}
    virtual void CacherFantome() {}
    virtual void TexteFantome(const QString& /*Texte*/) {}
    virtual void Click() {}
    // The row became the top one or was made visible.
    void RendreLigneVisible(int ARow);
    // Moves the current cell after a key: clamped to the data cells, moved when its column
    // changes, or its row on a list that does not edit, and SelectCell accepts it; the anchor
    // follows unless Shift is held. Answers whether it moved (then Click).
    bool DeplacerCourante(TListCoord ACible, Qt::KeyboardModifiers Shift);

private:
    // Selects ARow alone when RequeteSelection accepts it; answers whether it did.
    bool SelectionnerLigneSeule(int ARow);
    void DeclencherGlisser();
    void ArreterGlisser();
    void CouleursParDefaut(bool ADansClient, QColor& AFond, QColor& AForme) const;

    QString FChaineRecherche;
    int64_t FHeureDerniereFrappe = 0;
    bool FFrappeNotee = false;
    uint8_t FGlisser = cModeAucun;  // the drag whose timer runs or whose ghost shows
    bool FFantomeAffiche = false;
    bool FShowTarquoLigne = false;
    bool FSuiviLigne = false;           // the shown ghost tracks the row under the mouse
    TListCoord FCelluleSuivie{-1, -1};  // the cell whose text it shows
    QPoint FPointAppui;                 // screen
    TListCoord FCelluleAppui{-1, -1};
};

}  // namespace orv
