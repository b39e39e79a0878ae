// The named columns of a string list and their three orders: by number (given when added,
// never reused while the list holds the column), by rank (the logical order of all
// columns, hidden ones included) and by display (the visible columns, display rank 1 being
// grid column 0), plus the edit order. Every change is turned back into the grid's columns.
#pragma once

#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "ui/kit/lists/GeometrieListe.h"
#include "ui/kit/lists/SaisieDynamique.h"

namespace orv {

class TTarquoStringList;

// The state of a painted cell: a set of these bits.
enum TListTarquoDrawStateBit : uint8_t { gdSelected = 1, gdFixed = 2 };
using TListTarquoDrawState = uint8_t;

using TTarquoDrawCellProc = void (*)(TTarquoStringList* Sender, int Col, int Row, QRect& Rect,
                                     TListTarquoDrawState State);
using TTarquoEditCellProc = void (*)(TTarquoStringList* Sender, int Col, int Row,
                                     TypeToucheDeValidation& ToucheFinale, bool& ContinuerEdition);
using TTarquoDrawCellProcObj =
    std::function<void(TTarquoStringList* AListe, int Col, int Row, QRect& Rect, TListTarquoDrawState State)>;
using TTarquoEditCellProcObj =
    std::function<void(TTarquoStringList* Sender, int Col, int Row, TypeToucheDeValidation& ToucheFinale,
                       bool& ContinuerEdition)>;

// One column: how it is named and sized, and how it paints and edits its cells.
class TInfoColonne {
public:
    TInfoColonne(QString ANom, int ALargeur, QString ADefaultHintCelluleTitre);
    TInfoColonne(QString ANom, int ALargeur, int ALargeurMM, QString ADefaultHintCelluleTitre);
    virtual ~TInfoColonne() = default;

    virtual QString HintCelluleTitre() const { return FDefaultHintCelluleTitre; }
    virtual void DessinerCellule(int, int, QRect&, TListTarquoDrawState) {}
    virtual void DessinerCelluleTitre(int, int, QRect&, TListTarquoDrawState) {}
    virtual void DessinerCelluleCreation(int, int, QRect&, TListTarquoDrawState) {}
    virtual void AppliquerProcedureEdition(int, int, TypeToucheDeValidation&, bool&) {}
    virtual bool EditableAvecProcedureEdition() const { return Editable; }

    TTarquoStringList* TarquoStringList = nullptr;  // set when added
    QString FDefaultHintCelluleTitre;
    QString Nom;
    int Largeur = 0;    // pixels
    int LargeurMM = 0;  // millimetres for printing; 0 when not given
    int Numero = 0;     // 1-based
    bool Autorisee = true;
    bool Editable = true;
};

// A column whose painters and edit are callbacks: a plain procedure takes precedence over
// the method form; each setter sets one form and clears the other.
class TInfoColonneCallbacks : public TInfoColonne {
public:
    using TInfoColonne::TInfoColonne;

    void DessinerCellule(int ACol, int ARow, QRect& ARect, TListTarquoDrawState AState) override;
    void DessinerCelluleTitre(int ACol, int ARow, QRect& ARect, TListTarquoDrawState AState) override;
    void DessinerCelluleCreation(int ACol, int ARow, QRect& ARect, TListTarquoDrawState AState) override;
    void AppliquerProcedureEdition(int ACol, int ARow, TypeToucheDeValidation& AToucheFinale,
                                   bool& AContinuerEdition) override;
    bool EditableAvecProcedureEdition() const override { return Editable && AvecProcedureEdition(); }
    bool AvecProcedureEdition() const { return ProcedureEdition || ProcedureEditionObj; }

    void SetDrawCell(TTarquoDrawCellProc p);
    void SetDrawCell(TTarquoDrawCellProcObj m);
    void SetDrawCellTitre(TTarquoDrawCellProc p);
    void SetDrawCellTitre(TTarquoDrawCellProcObj m);
    void SetDrawCellCreation(TTarquoDrawCellProc p);
    void SetDrawCellCreation(TTarquoDrawCellProcObj m);
    void SetDrawCellEdition(TTarquoEditCellProc p);
    void SetDrawCellEdition(TTarquoEditCellProcObj m);

    TTarquoDrawCellProc ProcedureDrawCellTitre = nullptr;
    TTarquoDrawCellProc ProcedureDrawCellCreation = nullptr;
    TTarquoDrawCellProc ProcedureDrawCell = nullptr;
    TTarquoEditCellProc ProcedureEdition = nullptr;
    TTarquoDrawCellProcObj ProcedureDrawCellTitreObj;
    TTarquoDrawCellProcObj ProcedureDrawCellCreationObj;
    TTarquoDrawCellProcObj ProcedureDrawCellObj;
    TTarquoEditCellProcObj ProcedureEditionObj;
};

ORV_RESOURCESTRING(Grilles_RS_ColonneSansNom, u"ATTENTION : impossible de gérer une colonne nommée '' ");
ORV_RESOURCESTRING(Grilles_RS_ColonneExisteDeja, u"ATTENTION : la colonne nommée '%s' existe déjà ");

// The columns of a string list over its grid geometry. Lookups out of range answer nil,
// -1, 0, empty or false; they never raise.
class TColonnesListe {
public:
    // AGrille is the list's geometry (it outlives this); AListe is handed to the columns.
    explicit TColonnesListe(TGeometrieListe& AGrille, TTarquoStringList* AListe = nullptr);
    virtual ~TColonnesListe();

    // Takes the description; returns its number.
    int AjouterColonne(std::unique_ptr<TInfoColonne> ADescription);
    int AjouterColonneAvecProcedures(const QString& ANom, int ALargeur, TTarquoDrawCellProc ProcDrawCellTitre,
                                     TTarquoDrawCellProc ProcDrawCellCreation,
                                     TTarquoDrawCellProc ProcDrawCell, TTarquoEditCellProc ProcEdition,
                                     const QString& AHintTitre);
    int AjouterColonneAvecMethodes(const QString& ANom, int ALargeur,
                                   TTarquoDrawCellProcObj MethodeDrawCellTitre,
                                   TTarquoDrawCellProcObj MethodeDrawCellCreation,
                                   TTarquoDrawCellProcObj MethodeDrawCell,
                                   TTarquoEditCellProcObj MethodeEdition, const QString& AHintTitre);
    // The grid's column count stays as it is.
    void ViderColonnes();
    int NombreColonnes() const { return int(FColonnes.size()); }
    // Whether a description was ever added (emptying the columns does not undo it).
    bool ColonneRecue() const { return FColonneRecue; }
    void SetOrdreEdition(int Numero, int Position);
    // The column number at a position of the edit order (1-based), -1 outside.
    int NumColOrdreEdition(int Position) const;

    TInfoColonne* GetColParNum(int Numero) const;
    TInfoColonne* GetColParRangAffiche(int RangAffiche) const;
    int GetNumColParRangAffiche(int RangAffiche) const;
    int GetNumColParRang(int Rang) const;
    int GetNumColParNom(const QString& Nom) const;
    int GetRangColParNom(const QString& Nom) const;
    int GetRangAfficheColParNum(int Numero) const;
    int GetRangColParNum(int Numero) const;
    QString GetNomColParNum(int Numero) const;
    QString GetNomColParRangAffiche(int RangAffiche) const;
    // Requires Numero >= 1; above the count, the grid width of column Numero - 1.
    int GetLargeurColParNum(int Numero) const;
    int GetLargeurColParNom(const QString& Nom) const;
    int GetLargeurColMMParNum(int Numero) const;
    bool GetColVisibleParNum(int Numero) const;
    bool GetColDispoParNum(int Numero) const;
    bool GetColEditableParNum(int Numero) const;
    bool GetColVisibleParNom(const QString& Nom) const;
    bool GetColDispoParNom(const QString& Nom) const;
    bool GetColEditableParNom(const QString& Nom) const;

    void SetLargeurColParNum(int Numero, int Value);
    void SetLargeurColParNom(const QString& Nom, int Value);
    void SetLargeurColMMParNum(int Numero, int Value);
    void SetNomColParNum(int Numero, const QString& Value);
    void SetColVisibleParNum(int Numero, bool Value);
    void SetColVisibleParNom(const QString& Nom, bool Value);
    void SetColDispoParNum(int Numero, bool Value);
    void SetColDispoParNom(const QString& Nom, bool Value);
    void SetColEditableParNum(int Numero, bool Value);
    void SetColEditableParNom(const QString& Nom, bool Value);
    void SetRangColParNum(int Numero, int Value);
    void SetRangColParNom(const QString& Nom, int Value);

    bool ColonneAvecBulleTitre(int RangAffiche) const;
    void SetBulleTitre(int RangAffiche, const QString& Texte);

    // The name of the display column under client X; with a single border X below 2 is the
    // first column, beyond the last column the last one.
    QString NomColonneSousX(int X, bool ABordureSimple) const;
    // The left position of the named column (the total when it is not shown).
    int PositionColonneParNom(const QString& Nom, bool ABordureSimple) const;

    // The grid's widths changed by mouse: the visible columns take them, lose their
    // millimetre width and SurTailleColonneChangee fires for each. Nothing while rebuilding.
    void LargeursGrilleChangees();
    // A column moved by mouse from grid column De to Vers: the display and rank orders follow.
    void ColonneDeplacee(int De, int Vers);

    // Whether the grid's columns are being rebuilt from the descriptions.
    bool EnReconstruction() const { return FReconstruction; }

protected:
    // Hooks for the view: a name warning to show, a column width changed by mouse, the grid
    // columns rebuilt.
    virtual void Avertir(const QString&) {}
    virtual void SurTailleColonneChangee(int /*Numero*/) {}
    virtual void ColonnesReconstruites() {}

private:
    void VerifierNom(const QString& ANom, int ANumero);
    void Reconstruire();
    int RangAffiche(int Numero) const;  // 0 when hidden
    int Rang(int Numero) const;         // 0 when absent

    TGeometrieListe& FGrille;
    TTarquoStringList* FListe;
    std::vector<std::unique_ptr<TInfoColonne>> FColonnes;  // index Numero - 1
    std::vector<int> FAffichage;                           // numbers, display order
    std::vector<int> FRangs;                               // numbers, rank order
    std::vector<int> FOrdreEdition;                        // numbers, edit order
    bool FReconstruction = false;
    bool FColonneRecue = false;
};

}  // namespace orv
