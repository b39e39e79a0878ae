// The grid's editing protocol without a display: the protocol switches, the owner's events
// (requests, confirmations, data access while painting), the selected rows and the request
// operations with their defaults. Each gesture asks a request first and stops when it
// answers false; the gestures themselves are in GestesListe.h.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <optional>

#include "ui/kit/lists/GeometrieListe.h"
#include "ui/kit/lists/SelectionListe.h"

namespace orv {

enum TTarquoOption : uint8_t {
    AvecMultiSelec,
    AvecCreation,
    AvecSuppression,
    AvecModification,
    SansSelection,
    AvecToggle,
    AvecDeplacement,
};
// A set of TTarquoOption: bit n for value n.
using TTarquoOptions = uint8_t;
constexpr TTarquoOptions OptT(TTarquoOption o) {
    return TTarquoOptions(1u << o);
}

// ModeListe, tested as bits.
enum : uint8_t {
    cModeAucun = 0,
    cModeCreation = 2,
    cModeSuppression = 4,
    cModeModification = 8,
    cModeDeplacement = 64,
};

// The sort cursors whose column changed: bit 0 for cursor 1, bit 1 for cursor 2.
using TTrisChanges = uint8_t;
constexpr TTrisChanges TriChange(int ANumero) {
    return TTrisChanges(1u << (ANumero - 1));
}

// What the owner of a list answers and hears. A request or query left to its default
// answers "no handler" (std::nullopt), and the list then takes its own default.
class TEvenementsListe {
public:
    virtual ~TEvenementsListe() = default;

    virtual std::optional<bool> SurRequeteCreation(TListCoord) { return std::nullopt; }
    virtual std::optional<bool> SurRequeteModification(TListCoord) { return std::nullopt; }
    virtual std::optional<bool> SurRequeteSuppression(TListCoord) { return std::nullopt; }
    virtual std::optional<bool> SurRequeteDeplacement(TListCoord) { return std::nullopt; }
    virtual std::optional<bool> SurRequeteSelection(TListCoord) { return std::nullopt; }
    // The creation's own answer; false without a handler.
    virtual std::optional<bool> SurCreation() { return std::nullopt; }
    virtual void SurModification() {}
    virtual void SurSuppression() {}
    virtual void SurDeplacement(Qt::MouseButton, Qt::KeyboardModifiers, int /*X*/, int /*Y*/) {}
    virtual void SurSelection() {}
    virtual void SurAfficherInfos() {}
    virtual void OnRowCountChanged() {}

    // Data access by cursor while painting: the owner positions its own cursor so that the
    // cell painters read the right record.
    virtual void SurSauverPointeurs() {}
    virtual void SurAccederAuPremier(TListCoord) {}
    virtual void SurAvancer(TListCoord) {}
    virtual void SurRestaurerPointeurs() {}

    // Typeahead: the data row (1-based) that the text designates, negative for no match.
    virtual std::optional<int> SurParseur(const QString&) { return std::nullopt; }
    // The text and colours of the drag window.
    virtual std::optional<QString> SurAccederInfoFantome(int /*ACol*/, int /*ARow*/) { return std::nullopt; }
    virtual bool SurAccederCouleursFantome(QColor& /*CouleurFond*/, QColor& /*CouleurForme*/) {
        return false;
    }
    virtual QString OnTarquoHint(int /*ACol*/, int /*ARow*/) { return {}; }

    // After an in-place input that asks to continue: the step to the next cell (columns,
    // rows). Answers false to leave the list's default steps.
    virtual bool SurContinuerEdition(TListCoord /*Cellule*/, uint8_t /*ToucheFinale*/,
                                     TListCoord& /*OffsetSuivant*/) {
        return false;
    }
    virtual void SurTerminerEdition() {}
    // A column's width changed by mouse (its number); whether a column may be sized.
    virtual void SurTailleColonneChangee(int /*Numero*/) {}
    virtual bool SurAutoriserTailleColonne(int /*Colonne*/) { return true; }
    // A single column was scrolled by pixels.
    virtual void SurDecalageColonneChange(int /*Decalage*/) {}
    // Whether a creation starts another cycle; true without a handler.
    virtual std::optional<bool> SurTerminerCreation() { return std::nullopt; }
    // Whether the column or row being moved by mouse (De) may land at column or row Vers;
    // asked for rows too.
    virtual bool SurAutoriserDeplacementColonne(int /*De*/, int /*Vers*/) { return true; }

    // The drawing list's events: widths and heights changed, the view about to move and
    // moved, a column or row moved by mouse, a cell just painted (on the list's Canvas).
    virtual void OnColWidthsChanged() {}
    virtual void OnRowHeightsChanged() {}
    virtual void OnPreTopLeftChanged(TListCoord /*OldTopLeft*/, TListCoord /*NewTopLeft*/) {}
    virtual void OnTopLeftChanged() {}
    virtual void OnColumnMoved(int /*FromIndex*/, int /*ToIndex*/) {}
    virtual void OnRowMoved(int /*FromIndex*/, int /*ToIndex*/) {}
    virtual void OnDrawCell(int /*Col*/, int /*Row*/, QRect& /*Rect*/, uint8_t /*State*/) {}
    // Whether the current cell may move to (Col, Row); CanSelect comes in true.
    virtual void OnSelectCell(int /*Col*/, int /*Row*/, bool& /*CanSelect*/) {}

    // The control's own mouse and key events, heard after the list's handling of them (a
    // key before): a click ends each selecting gesture, a double click follows the list's
    // own; points in the list's client coordinates. A key handler may change the key, or set
    // it to 0 so that the list ignores it.
    virtual void OnClick() {}
    virtual void OnDblClick() {}
    virtual void OnMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int /*X*/, int /*Y*/) {}
    virtual void OnMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int /*X*/, int /*Y*/) {}
    virtual void OnMouseMove(Qt::KeyboardModifiers, int /*X*/, int /*Y*/) {}
    virtual void OnMouseEnter() {}
    virtual void OnMouseLeave() {}
    virtual void OnKeyDown(int& /*Key*/, Qt::KeyboardModifiers) {}

    // Drag and drop over the skinned list or any control inside it: the source is the list
    // itself when the drag started inside it; points in the list's client coordinates.
    // Accept comes in false.
    virtual void OnDragOver(QObject* /*Source*/, int /*X*/, int /*Y*/, bool& /*Accept*/) {}
    virtual void OnDragDrop(QObject* /*Source*/, int /*X*/, int /*Y*/) {}
    // A drag started from the list or a control inside it has ended: Target is where it was
    // dropped (null when nothing took it), the point in the target's coordinates.
    virtual void OnEndDrag(QObject* /*Target*/, int /*X*/, int /*Y*/) {}

    // The skinned list's sort cursors: sort by the columns they mark, or invert the sort of
    // a cursor dropped back on its own column.
    virtual void SurTrierColonnes(TTrisChanges) {}
    virtual void SurInverserTri(TTrisChanges) {}
};

class TProtocoleListe : public TGeometrieListe {
public:
    TProtocoleListe();

    void SetEvenements(TEvenementsListe* AEvenements) { FEvenements = AEvenements; }
    TEvenementsListe* Evenements() const { return FEvenements; }

    TTarquoOptions TarquoOptions() const { return FTarquoOptions; }
    bool AOptionT(TTarquoOption o) const { return FTarquoOptions & OptT(o); }
    // AvecCreation with no fixed row first makes one; SansSelection removes AvecMultiSelec.
    void SetTarquoOptions(TTarquoOptions Value);
    bool Editable() const { return FEditable; }
    void SetEditable(bool Value) { FEditable = Value; }
    uint8_t ModeListe() const { return FModeListe; }
    void SetModeListe(uint8_t Value) { FModeListe = Value; }
    bool EditionEnCours() const { return FEditionEnCours; }
    bool SuppressionParClavier() const { return FSuppressionParClavier; }

    // The creation row: the last fixed row with AvecCreation, else -1.
    int LigneCreation() const;
    bool EstLigneDeDonnees(int ARow) const { return ARow >= FixedRows() && ARow < RowCount(); }
    bool AvecLignesDeDonnees() const { return FixedRows() < RowCount(); }

    const TLignesSelectionnees& Selection() const { return FSelection; }
    uint32_t GetLigneSelectionnee(uint32_t AIndex) const { return FSelection.GetLigneSelectionnee(AIndex); }
    bool AjouterLigneSelectionnee(uint32_t N) { return FSelection.AjouterLigneSelectionnee(N); }
    bool RetirerLigneSelectionnee(uint32_t N) { return FSelection.RetirerLigneSelectionnee(N); }
    uint32_t NombreLignesSelectionnees() const { return FSelection.NombreLignesSelectionnees(); }
    bool EstLigneSelectionnee(uint32_t N) const { return FSelection.EstLigneSelectionnee(N); }
    void ViderSelection() { FSelection.ViderSelection(); }
    // Numbers are increased by FixedRows; repaints.
    void DefinirSelection(const std::vector<uint32_t>& Numeros);
    // Whether a row is drawn selected (never with SansSelection).
    bool LigneAfficheeSelectionnee(int ARow) const;

    // Sets RowCount to NombreLignes + FixedRows; a positive LigneHaut becomes the top data
    // row. Mode 2 scrolls the first selected row into view.
    void DefinirNombreLignes(int NombreLignes, int Mode, int LigneHaut);
    // When no selected row is visible, scrolls so that the first one is, keeping LeftCol.
    void AfficherSelection();

    // Requests and confirmations (defaults as the owner leaves them).
    virtual bool EstModifiable() const;
    virtual bool RequeteCreation(TListCoord Cellule);
    virtual bool RequeteModification(TListCoord Cellule);
    virtual bool RequeteSuppression(TListCoord Cellule);
    virtual bool RequeteDeplacement(TListCoord Cellule);
    virtual bool RequeteSelection(TListCoord Cellule);
    virtual bool Creation();
    virtual void Modification();
    virtual void Suppression();
    virtual void Deplacement(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // Whether the current cell may move to (ACol, ARow): the owner's OnSelectCell, true
    // without one.
    virtual bool SelectCell(int ACol, int ARow);

protected:
    void RowCountChanged() override;
    void DecalageColonneChange(int Decalage) override;
    bool EstFixe(TListCoord c) const { return c.X < FixedCols() || c.Y < FixedRows(); }
    void SelectionChangee();  // SurSelection then SurAfficherInfos

    TEvenementsListe* FEvenements = nullptr;
    TLignesSelectionnees FSelection;
    TTarquoOptions FTarquoOptions = OptT(AvecMultiSelec);
    bool FEditable = true;
    uint8_t FModeListe = cModeAucun;
    bool FEditionEnCours = false;
    bool FSuppressionParClavier = false;
};

}  // namespace orv
