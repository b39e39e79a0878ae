/*
 * Turns keys, typed characters, presses and drags into changes of the selection, the current cell
 * and the view. Arrow keys and the typed search end alike: SelectionnerLigneSeule, then
 * RendreLigneVisible and DeplacerCourante if the selection was accepted. A press in AppuiCellule
 * may arm a drag; MouvementGlisser or MinuterieGlisser starts it through DeclencherGlisser, and
 * RelacherGlisser carries it out or drops it. FGlisser tells which drag is armed or running, and
 * FFantomeAffiche whether its ghost is already shown.
 */
#include "ui/kit/lists/GestesListe.h"

#include <QDateTime>
#include <algorithm>

namespace orv {

// Gives a step in columns (X) and rows (Y), not a target cell: page keys step a single row, Home
// and End a single column. While creating, only Enter moves, one column to the right.
TListCoord DecalageContinuerParDefaut(bool ACreation, TypeToucheDeValidation AToucheFinale) {
    if (ACreation) return AToucheFinale == tvRetour ? TListCoord{1, 0} : TListCoord{0, 0};
    switch (AToucheFinale) {
        case tvAucune:
            return {0, 0};
        case tvRetour:
        case tvFlecheBas:
        case tvPageBas:
            return {0, 1};
        case tvFlecheHaut:
        case tvPageHaut:
            return {0, -1};
        case tvTabulationAvant:
        case tvFin:
        case tvFlecheDroite:
            return {1, 0};
        case tvTabulationArriere:
        case tvDebut:
        case tvFlecheGauche:
            return {-1, 0};
    }
    return {0, 0};
}

int64_t TGestesListe::MaintenantMs() const {
    return QDateTime::currentMSecsSinceEpoch();
}

// A row only partly shown at the bottom counts as not visible. With a top row of 10 and 5 rows
// visible, 14 leaves the view alone and 15 becomes the top row, unless the scroll limit stops it
// earlier.
void TGestesListe::RendreLigneVisible(int ARow) {
    if (ARow < TopRow() || ARow >= TopRow() + VisibleRowCount()) SetTopRow(ARow);
}

// Returns true only when the current cell really changed. The target may lie outside the scrolling
// cells; it is clamped, which lets callers pass the last column even when it is fixed on the
// right.
bool TGestesListe::DeplacerCourante(TListCoord ACible, Qt::KeyboardModifiers Shift) {
    const int derniereColonne = ColCount() - RightFixedCols() - 1;
    // Without a scrolling column the bounds of the clamp below would be reversed, which std::clamp
    // does not allow.
    if (!AvecLignesDeDonnees() || derniereColonne < FixedCols()) return false;
    ACible.X = std::clamp(ACible.X, FixedCols(), derniereColonne);
    ACible.Y = std::clamp(ACible.Y, FixedRows(), RowCount() - 1);
    const TListCoord courante = Current();
    // A list that edits keeps its current row: its rows are chosen through the selection.
    if (ACible.X == courante.X && (ACible.Y == courante.Y || EstModifiable())) return false;
    // Asked before anything is written, so a refusal leaves the current cell and the anchor as
    // they were.
    if (!SelectCell(ACible.X, ACible.Y)) return false;
    SetCurrent(ACible);
    // With Shift the anchor stays behind, so the range from it to the current cell grows or
    // shrinks.
    if (!(Shift & Qt::ShiftModifier)) SetAnchor(ACible);
    Click();
    return true;
}

// The request comes before the selection is emptied; when it is refused the old selection survives
// and false is returned.
bool TGestesListe::SelectionnerLigneSeule(int ARow) {
    if (!RequeteSelection({Current().X, ARow})) return false;
    FSelection.ViderSelection();
    FSelection.AjouterLigneSelectionnee(uint32_t(ARow));
    SelectionChangee();
    Repeindre();
    return true;
}

// True means the key is used up, even if nothing moved. With Ctrl the keys move the current cell
// or scroll the view and leave the selection alone; without it they start from the first selected
// row, or from the current row if none is selected.
bool TGestesListe::ToucheEnfoncee(int Key, Qt::KeyboardModifiers Shift) {
    const int premiere = FixedRows(), derniere = RowCount() - 1;
    if (Shift & Qt::ControlModifier) {
        switch (Key) {
            case Qt::Key_PageUp:
                DeplacerCourante({Current().X, TopRow()}, Shift);
                return true;
            case Qt::Key_PageDown:
                // When no row fits whole the sum falls on the row above the view; the max keeps it
                // on the top row.
                DeplacerCourante({Current().X, std::max(TopRow(), TopRow() + VisibleRowCount() - 1)}, Shift);
                return true;
            case Qt::Key_End:
                DeplacerCourante({ColCount() - 1, derniere}, Shift);
                return true;
            case Qt::Key_Home:
                DeplacerCourante({FixedCols(), FixedRows()}, Shift);
                return true;
            case Qt::Key_Up:
                SetTopRow(TopRow() - 1);
                return true;
            case Qt::Key_Down:
                SetTopRow(TopRow() + 1);
                return true;
            default:
                return false;
        }
    }
    const bool avecSelection = FSelection.NombreLignesSelectionnees() > 0;
    const int depart = avecSelection ? int(FSelection.GetLigneSelectionnee(1)) : Current().Y;
    // Stays -1 when there is nowhere to go, as for Up on the first row; the key is then consumed
    // without effect.
    int cible = -1;
    switch (Key) {
        case Qt::Key_Escape:
            // Otherwise Escape stays with the window (a dialog closes on it).
            if (!EstModifiable() || !(FModeListe & cModeCreation)) return false;
            SelectionChangee();
            return true;
        case Qt::Key_Delete:
            if (!avecSelection) return true;
            // True only during the request and the deletion. The catch lowers it before
            // rethrowing, or a later deletion by dragging would still find it set.
            FSuppressionParClavier = true;
            try {
                if (RequeteSuppression({FixedCols(), depart})) Suppression();
            } catch (...) {
                FSuppressionParClavier = false;
                throw;
            }
            FSuppressionParClavier = false;
            return true;
        case Qt::Key_PageUp:
            // A page is at least one row, so the key still moves in a very low viewport. From row
            // 4 with 10 visible rows and a first row of 1, max(1, -6) gives 1.
            cible = std::max(premiere, depart - std::max(1, VisibleRowCount()));
            break;
        case Qt::Key_PageDown:
            cible = std::min(derniere, depart + std::max(1, VisibleRowCount()));
            break;
        case Qt::Key_Home:
            cible = premiere;
            break;
        case Qt::Key_End:
            cible = derniere;
            break;
        case Qt::Key_Up:
            if (depart > premiere) cible = depart - 1;
            break;
        case Qt::Key_Down:
            // Without a selection Down selects the starting row without moving.
            cible = avecSelection && depart < derniere ? depart + 1 : depart;
            break;
        default:
            return false;
    }
    if (!AvecLignesDeDonnees() || cible < 0) return true;
    // Moving by key ends the typed search; the next character starts a new one.
    FChaineRecherche.clear();
    if (SelectionnerLigneSeule(cible)) {
        RendreLigneVisible(cible);
        DeplacerCourante({Current().X, cible}, Shift);
    }
    return true;
}

// Adds each character to a search string and asks SurParseur for the matching row. No answer
// leaves the character to others; a negative one consumes it without moving.
bool TGestesListe::ToucheFrappee(QChar ACaractere) {
    if (ACaractere == u'\r' || ACaractere == u'\n') return EstModifiable();
    const bool retour = ACaractere == u'\b';
    if (!FEvenements || !(ACaractere.isLetterOrNumber() || ACaractere.isPunct() || ACaractere.isSymbol() ||
                          ACaractere == u' ' || retour))
        return false;
    const int64_t maintenant = MaintenantMs();
    // A pause longer than cDelaiFrappeMs starts a new word. FFrappeNotee covers the first
    // character, when there is no earlier time to compare with.
    if (FFrappeNotee && maintenant - FHeureDerniereFrappe > cDelaiFrappeMs) FChaineRecherche.clear();
    if (retour)
        FChaineRecherche.chop(1);
    else
        FChaineRecherche += ACaractere;
    FHeureDerniereFrappe = maintenant;
    FFrappeNotee = true;
    const std::optional<int> reponse = FEvenements->SurParseur(FChaineRecherche);
    if (!reponse) return false;
    if (*reponse < 0 || !AvecLignesDeDonnees()) return true;
    // The answer counts data rows from 1: with 2 fixed rows, 3 becomes row 4. An answer of 0 gives
    // 1 and is clamped to row 2, the first data row.
    const int cible = std::clamp(*reponse + FixedRows() - 1, FixedRows(), RowCount() - 1);
    const bool avecSelection = FSelection.NombreLignesSelectionnees() > 0;
    const int depart = avecSelection ? int(FSelection.GetLigneSelectionnee(1)) : Current().Y;
    // While further letters still match the same selected row, nothing is selected or notified
    // again.
    if (cible != depart || !avecSelection)
        if (SelectionnerLigneSeule(cible)) {
            RendreLigneVisible(cible);
            // No modifier is passed, so Shift held for a capital letter does not keep the anchor
            // in place.
            DeplacerCourante({Current().X, cible}, Qt::NoModifier);
        }
    return true;
}

// Each press starts by clearing the previous mode and drag. The tests then go by priority:
// Ctrl+Alt arms a move, Shift extends, Ctrl or the toggle option flips one row, and anything else
// selects the row alone and may arm a deletion.
void TGestesListe::AppuiCellule(TListCoord ACellule, QPoint PointEcran, Qt::KeyboardModifiers Shift) {
    FModeListe = cModeAucun;
    SetOptions(TListOptions((Options() & ~Opt(goEditing)) | Opt(goRangeSelect)));
    ArreterGlisser();
    const uint32_t ligne = uint32_t(ACellule.Y);
    const bool ctrl = Shift & Qt::ControlModifier, alt = Shift & Qt::AltModifier;
    if (ctrl && alt && AOptionT(AvecDeplacement)) {
        FModeListe = cModeDeplacement;
        FGlisser = cModeDeplacement;
        FPointAppui = PointEcran;
        FCelluleAppui = ACellule;
        // The drag starts by whichever comes first, this delay or a movement past the threshold.
        DemarrerMinuterie(cDelaiDeplacementMs);
    } else if ((Shift & Qt::ShiftModifier) && AOptionT(AvecMultiSelec)) {
        // From the pressed row to the far end of the selection, each row if accepted.
        if (FSelection.NombreLignesSelectionnees() > 0 && !FSelection.EstLigneSelectionnee(ligne)) {
            const uint32_t premiere = FSelection.GetLigneSelectionnee(1);
            const uint32_t derniere = FSelection.GetLigneSelectionnee(FSelection.NombreLignesSelectionnees());
            // With rows 3 to 5 selected, pressing 8 gives 3 to 8 and pressing 1 gives 1 to 5. With
            // only 3 and 6 selected, pressing 4 gives 4 to 6 and drops 3.
            const uint32_t bout = ligne > derniere ? premiere : derniere;
            TLignesSelectionnees nouvelle;
            for (uint32_t n = std::min(ligne, bout); n <= std::max(ligne, bout); ++n)
                if (RequeteSelection({ACellule.X, int(n)})) nouvelle.AjouterLigneSelectionnee(n);
            FSelection = nouvelle;
            SelectionChangee();
            Repeindre();
        }
    } else if ((ctrl || AOptionT(AvecToggle)) &&
               (AOptionT(AvecMultiSelec) || FSelection.EstLigneSelectionnee(ligne))) {
        // A selected row is removed without asking; only an addition goes through
        // RequeteSelection.
        if (!FSelection.RetirerLigneSelectionnee(ligne) && RequeteSelection(ACellule))
            FSelection.AjouterLigneSelectionnee(ligne);
        SelectionChangee();
        Repeindre();
    } else {
        SelectionnerLigneSeule(ACellule.Y);
        if (FEditable && AOptionT(AvecSuppression)) {
            FModeListe = cModeSuppression;
            FGlisser = cModeSuppression;
            FPointAppui = PointEcran;
            FCelluleAppui = ACellule;
            DemarrerMinuterie(cDelaiSuppressionMs);
        }
    }
    Click();
}

// The defaults are set first and then passed by reference to the event, which can replace either
// one.
void TGestesListe::CouleursParDefaut(bool ADansClient, QColor& AFond, QColor& AForme) const {
    AForme = Qt::white;
    if (ADansClient)
        AFond = QColor(0, 0, 128);  // navy
    else
        AFond = FGlisser == cModeDeplacement ? QColor(0, 128, 0) : QColor(255, 0, 0);
    if (FEvenements) FEvenements->SurAccederCouleursFantome(AFond, AForme);
}

// Drops a drag without deleting or moving anything. The timer is pending only until the ghost
// shows, since DeclencherGlisser stops it.
void TGestesListe::ArreterGlisser() {
    if (FGlisser != cModeAucun && !FFantomeAffiche) ArreterMinuterie();
    if (FFantomeAffiche) CacherFantome();
    FGlisser = cModeAucun;
    FFantomeAffiche = false;
}

void TGestesListe::DeclencherGlisser() {
    // Stopped before the request, so the delay cannot start the same drag a second time when the
    // mouse movement came first.
    ArreterMinuterie();
    const uint8_t glisser = FGlisser;
    const bool accepte =
        glisser == cModeSuppression ? RequeteSuppression(FCelluleAppui) : RequeteDeplacement(FCelluleAppui);
    if (!accepte) {
        // The mode stays until the next press on a data cell.
        FGlisser = cModeAucun;
        return;
    }
    std::optional<QString> reponse;
    if (FEvenements) reponse = FEvenements->SurAccederInfoFantome(FCelluleAppui.X, FCelluleAppui.Y);
    QString texte = reponse.value_or(QString());
    if (texte.isEmpty()) texte = QString(12, u' ');
    // Following the rows needs an actual answer from the event, even an empty one; no answer keeps
    // the ordinary ghost and its colours.
    FSuiviLigne = FShowTarquoLigne && reponse.has_value();
    FCelluleSuivie = FCelluleAppui;
    QColor fond, forme;
    if (FSuiviLigne) {
        fond = Qt::yellow;
        forme = Qt::black;
    } else {
        CouleursParDefaut(true, fond, forme);
    }
    FFantomeAffiche = true;
    AfficherFantome(texte, fond, forme);
}

// Before the ghost shows, this only watches the distance from the press; afterwards it updates the
// ghost's text and colours.
void TGestesListe::MouvementGlisser(QPoint PointEcran, bool DansClient, TListCoord ACellule) {
    if (FGlisser == cModeAucun) return;
    if (FFantomeAffiche) {
        QColor fond, forme;
        if (FSuiviLigne) {
            // The text of the row under the mouse, fetched again when the cell changes.
            if (ACellule != FCelluleSuivie && ACellule.X >= 0 && FEvenements) {
                FCelluleSuivie = ACellule;
                QString texte =
                    FEvenements->SurAccederInfoFantome(ACellule.X, ACellule.Y).value_or(QString());
                TexteFantome(texte.isEmpty() ? QString(12, u' ') : texte);
            }
            fond = DansClient ? QColor(Qt::yellow) : QColor(Qt::red);
            forme = DansClient ? QColor(Qt::black) : QColor(Qt::white);
        } else {
            CouleursParDefaut(DansClient, fond, forme);
        }
        CouleursFantome(fond, forme);
        return;
    }
    const QPoint d = PointEcran - FPointAppui;
    // Either axis is enough, but the distance must exceed the threshold: a movement of exactly
    // cSeuilGlisserPx does not start the drag.
    if (std::abs(d.x()) > cSeuilGlisserPx || std::abs(d.y()) > cSeuilGlisserPx) DeclencherGlisser();
}

void TGestesListe::MinuterieGlisser() {
    // A tick arriving after the release, or once the ghost is shown, is ignored.
    if (FGlisser != cModeAucun && !FFantomeAffiche) DeclencherGlisser();
}

void TGestesListe::RelacherGlisser(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y,
                                   bool DansControle) {
    if (FGlisser == cModeAucun) return;
    if (!FFantomeAffiche) {
        // No ghost yet: the timer dies, the mode stays until the next press.
        ArreterMinuterie();
        FGlisser = cModeAucun;
        return;
    }
    // Kept aside because the state is cleared before Suppression or Deplacement runs; whatever
    // they trigger then finds no drag in progress.
    const uint8_t glisser = FGlisser;
    CacherFantome();
    FFantomeAffiche = false;
    FGlisser = cModeAucun;
    FModeListe = cModeAucun;
    if (glisser == cModeSuppression) {
        // Rows are deleted only when dropped outside the control; a release inside cancels. A move
        // is passed on wherever the button is released.
        if (!DansControle) Suppression();
    } else {
        Deplacement(Button, Shift, X, Y);
    }
}

}  // namespace orv
