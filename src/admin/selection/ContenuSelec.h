// What a selection list shows and how it answers: the content object a screen writes for each
// thing to choose (rows, columns, texts, tick states and the rules between rows), and the
// interface through which the list speaks to the window that hosts it. Rows are numbered from
// 0 to n - 1; header rows are negative in the list's row space (-1 being the creation row when
// there is one); columns are the integer identifiers the screen chose.
#pragma once

#include <QBrush>
#include <QFont>
#include <QRect>
#include <QString>
#include <cstdint>
#include <set>

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Interface.h"
#include "foundation/runtime/ObjetInterfacable.h"

class QPainter;

namespace orv {

class TListeSelec;

// A set of row numbers (the ticked rows, the unticked rows, rows to delete).
using TEnsembleLignes = std::set<int>;

// Tick states of a row.
inline constexpr uint8_t cEtatDecoche = 0;
inline constexpr uint8_t cEtatCoche = 1;
inline constexpr uint8_t cEtatPartiel = 2;  // the grey mark
inline constexpr uint8_t cEtatCocheFige = 3;

// The window that hosts a list: told when the ticks or the selection changed, when the list
// is done (code 0 validated, 1 nothing left to show, 2 stays open) and of the size it wants.
struct IContainerListeSelec : virtual IInterface {
    ORV_INTERFACE_ID("{2A5C2E56-5A7A-4A8D-9EF5-3946E80FCB84}");
    virtual void SelectionChangee(TListeSelec* AListe) = 0;
    virtual void Terminer(TListeSelec* AListe, int ACode) = 0;
    virtual void Redimensionner(TListeSelec* AListe, int ALargeur, int AHauteur) = 0;
};

// The content of a selection list. Every operation receives the list first; the defaults are
// what a plain list of rows needs. The list does not own its content (see TKXSelec's flag 8).
class TContenuSelec : public TObjetInterfacable {
public:
    TContenuSelec() : TObjetInterfacable(false) {}

    // The choice is accepted and the host may close.
    virtual bool Valider(TListeSelec* AListe, const TEnsembleLignes& ACoches,
                         const TEnsembleLignes& ADecoches) = 0;
    // Fills the rows: AMode 0 at the first load, 1 on a refresh; AN receives the row count and
    // the two sets may be replaced. Answers 1 when there is nothing to show.
    virtual int Remplir(TListeSelec* AListe, TEnsembleLignes& ACoches, int AMode, int& AN,
                        TEnsembleLignes& ADecoches) = 0;
    virtual void Initialiser(TListeSelec* /*AListe*/) {}
    // The row's own tick state.
    virtual uint8_t EtatCoche(TListeSelec* /*AListe*/, int /*ALigne*/) { return cEtatDecoche; }
    // The ticks changed (AAjout: a tick was added); answers whether the list must reload.
    virtual bool CochesModifiees(TListeSelec* /*AListe*/, bool /*AAjout*/,
                                 const TEnsembleLignes& /*ADecoches*/, const TEnsembleLignes& /*ACoches*/) {
        return false;
    }
    // The state of the header tick that stands for all rows.
    virtual uint8_t EtatCocheEntete(TListeSelec* /*AListe*/) { return cEtatCocheFige; }
    virtual bool LigneSelectionnable(TListeSelec* /*AListe*/, int /*ALigne*/, bool /*AMultiple*/,
                                     int /*AColonne*/) {
        return true;
    }
    virtual void ClicEntete(TListeSelec* /*AListe*/, int /*AEntete*/, int /*AColonne*/) {}
    // The rows to tick for a click on the header tick; false when none is given.
    virtual bool CocherTout(TListeSelec* /*AListe*/, uint8_t /*AEtat*/, TEnsembleLignes& ALignes) {
        ALignes.clear();
        return false;
    }
    // AMode 0 an existing row, 1 a row being modified, 2 a new row. Answers 0 when nothing was
    // done, 1 when done (the list reloads when shown), another value when done otherwise.
    virtual int ModifierCellule(TListeSelec* /*AListe*/, int /*AMode*/, const QRect& /*ARect*/,
                                int /*AColonne*/, int /*ALigne*/) {
        return 0;
    }
    // AMode 2 at the start (answer: whether to go on), then the outcome (0 or 1).
    virtual bool DebutFinModification(TListeSelec* /*AListe*/, int /*AMode*/, int /*ALigne*/) {
        return false;
    }
    virtual void DebutFinCreation(TListeSelec* /*AListe*/, int /*AMode*/) {}
    // AOperation 0 modification, 1 modification of a row, 2 creation, 3 deletion.
    virtual void AfficherErreur(TListeSelec* /*AListe*/, int /*AOperation*/, const Exception& /*AErreur*/) {}
    // Whether rows were deleted.
    virtual bool Supprimer(TListeSelec* /*AListe*/, const TEnsembleLignes& /*ALignes*/) { return false; }
    // A text that refuses the deletion (shown by the list); empty lets it go on.
    virtual void MessageSuppression(TListeSelec* /*AListe*/, const TEnsembleLignes& /*ALignes*/,
                                    QString& ATexte) {
        ATexte.clear();
    }
    // The window's third button; whether the list must reload.
    virtual bool Nouveau(TListeSelec* /*AListe*/, const QRect& /*AClient*/) { return false; }
    // The row for a typed text, or -2 for the list's own search.
    virtual int ChercherTexte(TListeSelec* /*AListe*/, const QString& /*ATexte*/) { return -2; }
    virtual void Trier(TListeSelec* /*AListe*/, int /*ATri1*/, int /*ATri2*/) {}
    // Whether both rows may be ticked or selected together.
    virtual bool Compatibles(TListeSelec* /*AListe*/, int /*ALigne*/, int /*AAutre*/) { return true; }
    // AFigee comes in as LigneFigee and may be changed for this cell.
    virtual void TexteCellule(TListeSelec* /*AListe*/, int /*AColonne*/, QString& ATexte, bool& /*AFigee*/,
                              int /*ALigne*/) {
        ATexte.clear();
    }
    // AAlignement: 0 left, 1 centred, 2 right.
    virtual void PreparerCellule(TListeSelec* /*AListe*/, int /*AColonne*/, int& /*AAlignement*/,
                                 QRect& /*ARect*/, QString& /*ATexte*/, QBrush& /*ABrush*/, QFont& /*AFont*/,
                                 bool /*ASelectionnee*/, int /*ALigne*/) {}
    virtual void TitreColonne(TListeSelec* /*AListe*/, int /*AColonne*/, QString& ATexte) { ATexte.clear(); }
    virtual void PreparerEntete(TListeSelec* /*AListe*/, int /*AEntete*/, int& /*AAlignement*/,
                                QRect& /*ARect*/, QString& /*ATexte*/, QBrush& /*ABrush*/, QFont& /*AFont*/,
                                int /*AColonne*/) {}
    virtual void ApresCellule(TListeSelec* /*AListe*/, int /*AColonne*/, const QRect& /*ARect*/,
                              QPainter& /*ACanvas*/, bool /*ASelectionnee*/, int /*ALigne*/) {}
    virtual void DessinerEntete(TListeSelec* /*AListe*/, int /*AEntete*/, const QRect& /*ARect*/,
                                QPainter& /*ACanvas*/, int /*AColonne*/) {}
    // Whether the standard mark is drawn.
    virtual bool DessinerCoche(TListeSelec* /*AListe*/, int /*ALigne*/, QPainter& /*ACanvas*/,
                               uint8_t /*AEtat*/, const QRect& /*ARect*/) {
        return true;
    }
    // The row's cells are not editable: they keep the light background and stop a modification.
    virtual bool LigneFigee(TListeSelec* /*AListe*/, int /*ALigne*/) { return false; }
    // The cell's text for a row, nothing for the creation row, the column title for a header.
    virtual void TexteBulle(TListeSelec* AListe, int AColonne, QString& ATexte, int ALigne);
    // A non-empty text becomes the column's header hint.
    virtual void BulleColonne(TListeSelec* /*AListe*/, int /*AColonne*/, QString& ATexte) { ATexte.clear(); }
    virtual bool ValidationPossible(TListeSelec* /*AListe*/, const TEnsembleLignes& ACoches,
                                    const TEnsembleLignes& ADecoches) {
        return !ACoches.empty() || !ADecoches.empty();
    }
    virtual bool LigneCherchable(TListeSelec* /*AListe*/, int /*ALigne*/) { return true; }
    // Tick mode: where the search by typing landed.
    virtual void AllerALigne(TListeSelec* /*AListe*/, int /*ALigne*/) {}
    virtual void ColonnesConstruites(TListeSelec* /*AListe*/) {}
};

// A content that accepts anything and whose rows are never editable.
class TContenuSelecSimple : public TContenuSelec {
public:
    bool Valider(TListeSelec*, const TEnsembleLignes&, const TEnsembleLignes&) override { return true; }
    int Remplir(TListeSelec*, TEnsembleLignes&, int, int&, TEnsembleLignes&) override { return 1; }
    bool LigneFigee(TListeSelec*, int) override { return true; }
};

}  // namespace orv
