/*
 * Keeps the columns of a list and their orders in step with the grid. Descriptions are owned in
 * order of addition and numbered from 1; FAffichage, FRangs and FOrdreEdition hold those numbers
 * for the visible columns, the full ranking and the edit sequence. Setters change a description or
 * these lists, and Reconstruire then writes the column count and widths to the grid, whose indexes
 * start at 0. In the other direction, LargeursGrilleChangees and ColonneDeplacee take over changes
 * made in the grid. TInfoColonneCallbacks forwards drawing and editing to a plain function or a
 * callable object.
 */
#include "ui/kit/lists/ColonnesListe.h"

#include <algorithm>

namespace orv {

TInfoColonne::TInfoColonne(QString ANom, int ALargeur, QString ADefaultHintCelluleTitre)
    : FDefaultHintCelluleTitre(std::move(ADefaultHintCelluleTitre)),
      Nom(std::move(ANom)),
      Largeur(ALargeur) {}

TInfoColonne::TInfoColonne(QString ANom, int ALargeur, int ALargeurMM, QString ADefaultHintCelluleTitre)
    : FDefaultHintCelluleTitre(std::move(ADefaultHintCelluleTitre)),
      Nom(std::move(ANom)),
      Largeur(ALargeur),
      LargeurMM(ALargeurMM) {}

namespace {
// The plain function wins when both are set, and with neither nothing is drawn. The rectangle goes
// by reference, so the callback can change the caller's copy.
void Appeler(TTarquoDrawCellProc p, const TTarquoDrawCellProcObj& m, TTarquoStringList* l, int c, int r,
             QRect& rect, TListTarquoDrawState s) {
    if (p)
        p(l, c, r, rect, s);
    else if (m)
        m(l, c, r, rect, s);
}

// Inserts at a 1-based position: 1 or an empty list puts it first, beyond the end appends.
void InsererA(std::vector<int>& AListe, int APosition, int ANumero) {
    // Zero and negative positions also mean first. With three entries, 0 becomes 1 and 9 becomes
    // 4, which is the end of the vector and still a valid place to insert.
    const int p = std::clamp(APosition, 1, int(AListe.size()) + 1);
    AListe.insert(AListe.begin() + (p - 1), ANumero);
}

// An absent number is left unmentioned, so hiding a hidden column does no harm. Removing one
// occurrence is enough, since FAffichage and FRangs hold a number at most once.
void Retirer(std::vector<int>& AListe, int ANumero) {
    auto it = std::find(AListe.begin(), AListe.end(), ANumero);
    if (it != AListe.end()) AListe.erase(it);
}

// Positions count from 1, which leaves 0 free for "not in the list"; callers test for a result
// above 0.
int PositionDe(const std::vector<int>& AListe, int ANumero) {
    auto it = std::find(AListe.begin(), AListe.end(), ANumero);
    return it == AListe.end() ? 0 : int(it - AListe.begin()) + 1;
}
}  // namespace

void TInfoColonneCallbacks::DessinerCellule(int ACol, int ARow, QRect& ARect, TListTarquoDrawState AState) {
    Appeler(ProcedureDrawCell, ProcedureDrawCellObj, TarquoStringList, ACol, ARow, ARect, AState);
}

void TInfoColonneCallbacks::DessinerCelluleTitre(int ACol, int ARow, QRect& ARect,
                                                 TListTarquoDrawState AState) {
    Appeler(ProcedureDrawCellTitre, ProcedureDrawCellTitreObj, TarquoStringList, ACol, ARow, ARect, AState);
}

void TInfoColonneCallbacks::DessinerCelluleCreation(int ACol, int ARow, QRect& ARect,
                                                    TListTarquoDrawState AState) {
    Appeler(ProcedureDrawCellCreation, ProcedureDrawCellCreationObj, TarquoStringList, ACol, ARow, ARect,
            AState);
}

// Same precedence as for drawing. With no procedure, the final key and the continue flag keep the
// caller's values.
void TInfoColonneCallbacks::AppliquerProcedureEdition(int ACol, int ARow,
                                                      TypeToucheDeValidation& AToucheFinale,
                                                      bool& AContinuerEdition) {
    if (ProcedureEdition)
        ProcedureEdition(TarquoStringList, ACol, ARow, AToucheFinale, AContinuerEdition);
    else if (ProcedureEditionObj)
        ProcedureEditionObj(TarquoStringList, ACol, ARow, AToucheFinale, AContinuerEdition);
}

// Setting one form clears the other, so the last one set is used. Passing null therefore removes
// the drawing altogether. The other setters follow the same rule.
void TInfoColonneCallbacks::SetDrawCell(TTarquoDrawCellProc p) {
    ProcedureDrawCell = p;
    ProcedureDrawCellObj = nullptr;
}
// Clearing the function pointer is what makes the new callable take effect, because Appeler tries
// the pointer first.
void TInfoColonneCallbacks::SetDrawCell(TTarquoDrawCellProcObj m) {
    ProcedureDrawCellObj = std::move(m);
    ProcedureDrawCell = nullptr;
}
void TInfoColonneCallbacks::SetDrawCellTitre(TTarquoDrawCellProc p) {
    ProcedureDrawCellTitre = p;
    ProcedureDrawCellTitreObj = nullptr;
}
void TInfoColonneCallbacks::SetDrawCellTitre(TTarquoDrawCellProcObj m) {
    ProcedureDrawCellTitreObj = std::move(m);
    ProcedureDrawCellTitre = nullptr;
}
void TInfoColonneCallbacks::SetDrawCellCreation(TTarquoDrawCellProc p) {
    ProcedureDrawCellCreation = p;
    ProcedureDrawCellCreationObj = nullptr;
}
void TInfoColonneCallbacks::SetDrawCellCreation(TTarquoDrawCellProcObj m) {
    ProcedureDrawCellCreationObj = std::move(m);
    ProcedureDrawCellCreation = nullptr;
}
void TInfoColonneCallbacks::SetDrawCellEdition(TTarquoEditCellProc p) {
    ProcedureEdition = p;
    ProcedureEditionObj = nullptr;
}
// The edit procedure needs the same clearing, as AppliquerProcedureEdition also tries the plain
// function first.
void TInfoColonneCallbacks::SetDrawCellEdition(TTarquoEditCellProcObj m) {
    ProcedureEditionObj = std::move(m);
    ProcedureEdition = nullptr;
}

TColonnesListe::TColonnesListe(TGeometrieListe& AGrille, TTarquoStringList* AListe)
    : FGrille(AGrille), FListe(AListe) {}

TColonnesListe::~TColonnesListe() = default;

// Takes ownership and returns the column's number, which stays valid until ViderColonnes. The new
// column comes last in all three orders and is displayed at once.
int TColonnesListe::AjouterColonne(std::unique_ptr<TInfoColonne> ADescription) {
    FColonnes.push_back(std::move(ADescription));
    FColonneRecue = true;
    // Counted after the push, so the first column is 1 and number n sits at index n - 1, as
    // GetColParNum expects.
    const int numero = NombreColonnes();
    TInfoColonne& c = *FColonnes.back();
    c.Numero = numero;
    c.TarquoStringList = FListe;
    FAffichage.push_back(numero);
    FRangs.push_back(numero);
    FOrdreEdition.push_back(numero);
    // Each addition drops the fixed columns on the right, so a caller that wants some sets them
    // after adding the last column.
    FGrille.SetRightFixedCols(0);
    Reconstruire();
    return numero;
}

// Only warns: the callers go on and use the name. ANumero is the column allowed to bear it
// already, so a rename does not collide with itself.
void TColonnesListe::VerifierNom(const QString& ANom, int ANumero) {
    if (ANom.isEmpty()) {
        Avertir(LoadResString(Grilles_RS_ColonneSansNom));
        return;
    }
    for (const auto& c : FColonnes)
        if (c->Numero != ANumero && c->Nom == ANom) {
            Avertir(Format(LoadResString(Grilles_RS_ColonneExisteDeja), {ANom}));
            return;
        }
}

int TColonnesListe::AjouterColonneAvecProcedures(const QString& ANom, int ALargeur,
                                                 TTarquoDrawCellProc ProcDrawCellTitre,
                                                 TTarquoDrawCellProc ProcDrawCellCreation,
                                                 TTarquoDrawCellProc ProcDrawCell,
                                                 TTarquoEditCellProc ProcEdition, const QString& AHintTitre) {
    // Numbers start at 1, so 0 exempts no column; the new one is not in the list yet.
    VerifierNom(ANom, 0);
    auto c = std::make_unique<TInfoColonneCallbacks>(ANom, ALargeur, AHintTitre);
    c->ProcedureDrawCellTitre = ProcDrawCellTitre;
    c->ProcedureDrawCellCreation = ProcDrawCellCreation;
    c->ProcedureDrawCell = ProcDrawCell;
    c->ProcedureEdition = ProcEdition;
    return AjouterColonne(std::move(c));
}

int TColonnesListe::AjouterColonneAvecMethodes(const QString& ANom, int ALargeur,
                                               TTarquoDrawCellProcObj MethodeDrawCellTitre,
                                               TTarquoDrawCellProcObj MethodeDrawCellCreation,
                                               TTarquoDrawCellProcObj MethodeDrawCell,
                                               TTarquoEditCellProcObj MethodeEdition,
                                               const QString& AHintTitre) {
    VerifierNom(ANom, 0);
    auto c = std::make_unique<TInfoColonneCallbacks>(ANom, ALargeur, AHintTitre);
    c->ProcedureDrawCellTitreObj = std::move(MethodeDrawCellTitre);
    c->ProcedureDrawCellCreationObj = std::move(MethodeDrawCellCreation);
    c->ProcedureDrawCellObj = std::move(MethodeDrawCell);
    c->ProcedureEditionObj = std::move(MethodeEdition);
    return AjouterColonne(std::move(c));
}

// Destroys the descriptions, so pointers obtained from GetColParNum end here, and numbering starts
// again at 1. The grid keeps its columns until the next Reconstruire.
void TColonnesListe::ViderColonnes() {
    FColonnes.clear();
    FAffichage.clear();
    FRangs.clear();
    FOrdreEdition.clear();
}

// Overwrites one slot without shifting the others: from 1, 2, 3, putting 3 at position 1 gives 3,
// 2, 3, so a reordering takes a call for each position that changes. Positions past the end mean
// the last one, those below 1 are ignored, and Numero is stored unchecked.
void TColonnesListe::SetOrdreEdition(int Numero, int Position) {
    const int p = std::min(Position, NombreColonnes());
    if (p >= 1) FOrdreEdition[size_t(p - 1)] = Numero;
}

int TColonnesListe::NumColOrdreEdition(int Position) const {
    if (Position < 1 || Position > int(FOrdreEdition.size())) return -1;
    return FOrdreEdition[size_t(Position - 1)];
}

// The list keeps ownership of the result. A number out of range gives null, including the -1 of a
// failed lookup, so lookups can be chained without a test between them.
TInfoColonne* TColonnesListe::GetColParNum(int Numero) const {
    if (Numero < 1 || Numero > NombreColonnes()) return nullptr;
    return FColonnes[size_t(Numero - 1)].get();
}

TInfoColonne* TColonnesListe::GetColParRangAffiche(int RangAffiche) const {
    return GetColParNum(GetNumColParRangAffiche(RangAffiche));
}

int TColonnesListe::GetNumColParRangAffiche(int RangAffiche) const {
    if (RangAffiche < 1 || RangAffiche > int(FAffichage.size())) return -1;
    return FAffichage[size_t(RangAffiche - 1)];
}

int TColonnesListe::GetNumColParRang(int Rang) const {
    if (Rang < 1 || Rang > int(FRangs.size())) return -1;
    return FRangs[size_t(Rang - 1)];
}

// Exact, case-sensitive comparison in order of addition; when two columns share a name, the first
// added is found.
int TColonnesListe::GetNumColParNom(const QString& Nom) const {
    for (const auto& c : FColonnes)
        if (c->Nom == Nom) return c->Numero;
    return -1;
}

// An unknown name gives -1, whereas GetRangColParNum gives 0 for an unknown number.
int TColonnesListe::GetRangColParNom(const QString& Nom) const {
    const int n = GetNumColParNom(Nom);
    return n < 0 ? -1 : Rang(n);
}

int TColonnesListe::RangAffiche(int Numero) const {
    return PositionDe(FAffichage, Numero);
}

int TColonnesListe::Rang(int Numero) const {
    return PositionDe(FRangs, Numero);
}

// 0 stands for a hidden column as well as for an unknown one.
int TColonnesListe::GetRangAfficheColParNum(int Numero) const {
    return RangAffiche(Numero);
}

int TColonnesListe::GetRangColParNum(int Numero) const {
    return Rang(Numero);
}

QString TColonnesListe::GetNomColParNum(int Numero) const {
    const TInfoColonne* c = GetColParNum(Numero);
    return c ? c->Nom : QString();
}

QString TColonnesListe::GetNomColParRangAffiche(int RangAffiche) const {
    return GetNomColParNum(GetNumColParRangAffiche(RangAffiche));
}

// Without a description the number is taken as a grid column: 4 reads index 3.
int TColonnesListe::GetLargeurColParNum(int Numero) const {
    if (const TInfoColonne* c = GetColParNum(Numero)) return c->Largeur;
    return FGrille.ColWidths(Numero - 1);
}

// An unknown name gives the width of the grid's first column.
int TColonnesListe::GetLargeurColParNom(const QString& Nom) const {
    const int n = GetNumColParNom(Nom);
    return n < 0 ? FGrille.ColWidths(0) : GetLargeurColParNum(n);
}

int TColonnesListe::GetLargeurColMMParNum(int Numero) const {
    const TInfoColonne* c = GetColParNum(Numero);
    return c ? c->LargeurMM : 0;
}

// Visibility has no flag of its own: a column is visible while its number is in FAffichage.
bool TColonnesListe::GetColVisibleParNum(int Numero) const {
    return GetColParNum(Numero) && RangAffiche(Numero) > 0;
}

bool TColonnesListe::GetColDispoParNum(int Numero) const {
    const TInfoColonne* c = GetColParNum(Numero);
    return c && c->Autorisee;
}

bool TColonnesListe::GetColEditableParNum(int Numero) const {
    const TInfoColonne* c = GetColParNum(Numero);
    return c && c->EditableAvecProcedureEdition();
}

// An unknown name becomes -1, which has no description, so the answer is false. The two lookups
// below work the same way.
bool TColonnesListe::GetColVisibleParNom(const QString& Nom) const {
    return GetColVisibleParNum(GetNumColParNom(Nom));
}

bool TColonnesListe::GetColDispoParNom(const QString& Nom) const {
    return GetColDispoParNum(GetNumColParNom(Nom));
}

bool TColonnesListe::GetColEditableParNom(const QString& Nom) const {
    return GetColEditableParNum(GetNumColParNom(Nom));
}

// The description holds the reference width, so a hidden column keeps the new value until it is
// shown. An unchanged width causes no rebuild, and LargeurMM is left as it is.
void TColonnesListe::SetLargeurColParNum(int Numero, int Value) {
    if (TInfoColonne* c = GetColParNum(Numero)) {
        if (c->Largeur != Value) {
            c->Largeur = Value;
            Reconstruire();
        }
    } else if (Numero >= 1 && Numero < FGrille.ColCount()) {
        FGrille.SetColWidths(Numero - 1, Value);
    }
}

void TColonnesListe::SetLargeurColParNom(const QString& Nom, int Value) {
    const int n = GetNumColParNom(Nom);
    if (n > 0) SetLargeurColParNum(n, Value);
}

// No rebuild, since Reconstruire does not read this width.
void TColonnesListe::SetLargeurColMMParNum(int Numero, int Value) {
    if (TInfoColonne* c = GetColParNum(Numero)) c->LargeurMM = Value;
}

void TColonnesListe::SetNomColParNum(int Numero, const QString& Value) {
    VerifierNom(Value, Numero);
    if (TInfoColonne* c = GetColParNum(Numero)) {
        c->Nom = Value;
        Reconstruire();
    }
}

// Hiding removes the number from FAffichage only; its rank stays in FRangs and decides where it
// comes back.
void TColonnesListe::SetColVisibleParNum(int Numero, bool Value) {
    TInfoColonne* c = GetColParNum(Numero);
    if (!c) return;
    if (Value) {
        // An unavailable column cannot be shown, and one already visible must not be inserted a
        // second time.
        if (!c->Autorisee || RangAffiche(Numero) > 0) return;
        // Right after the nearest visible column that precedes it in rank order.
        int position = 1;
        // With ranks 1, 2, 3, 4 and only 1 and 4 displayed, showing 3 skips hidden 2, finds 1 at
        // display rank 1 and inserts at 2, giving 1, 3, 4. With no visible column before it, the
        // position stays 1.
        for (int r = Rang(Numero) - 1; r >= 1; --r) {
            const int ra = RangAffiche(FRangs[size_t(r - 1)]);
            if (ra > 0) {
                position = ra + 1;
                break;
            }
        }
        InsererA(FAffichage, position, Numero);
    } else {
        Retirer(FAffichage, Numero);
    }
    Reconstruire();
}

void TColonnesListe::SetColVisibleParNom(const QString& Nom, bool Value) {
    const int n = GetNumColParNom(Nom);
    if (n > 0) SetColVisibleParNum(n, Value);
}

// Withdrawing a column also hides it, but making it available again does not show it: that takes a
// call to SetColVisibleParNum.
void TColonnesListe::SetColDispoParNum(int Numero, bool Value) {
    TInfoColonne* c = GetColParNum(Numero);
    if (!c) return;
    c->Autorisee = Value;
    if (!Value) SetColVisibleParNum(Numero, false);
}

void TColonnesListe::SetColDispoParNom(const QString& Nom, bool Value) {
    const int n = GetNumColParNom(Nom);
    if (n > 0) SetColDispoParNum(n, Value);
}

void TColonnesListe::SetColEditableParNum(int Numero, bool Value) {
    if (TInfoColonne* c = GetColParNum(Numero)) c->Editable = Value;
}

void TColonnesListe::SetColEditableParNom(const QString& Nom, bool Value) {
    const int n = GetNumColParNom(Nom);
    if (n > 0) SetColEditableParNum(n, Value);
}

// Value is the final rank: 0 is ignored, a negative one means first and one too large means last.
// The display order follows only when the column is visible and its rank really changed.
void TColonnesListe::SetRangColParNum(int Numero, int Value) {
    if (Value == 0 || !GetColParNum(Numero)) return;
    const int ancien = Rang(Numero);
    Retirer(FRangs, Numero);
    InsererA(FRangs, Value, Numero);
    const int nouveau = Rang(Numero);
    if (RangAffiche(Numero) > 0 && nouveau != ancien) {
        // Back from the new place toward the old one, until a visible column is met: this
        // column takes its display rank.
        const int pas = nouveau > ancien ? -1 : 1;
        // Moving 1 to rank 3 in 1, 2, 3, 4 gives ranks 2, 3, 1, 4; the walk starts at rank 2 and
        // meets column 3. If only hidden columns lie between the two places, the display order
        // stays as it was.
        for (int r = nouveau + pas; pas < 0 ? r >= ancien : r <= ancien; r += pas) {
            // Read before the removal, so the column lands after that neighbour when moving up in
            // rank and before it when moving down. In the example 3 is displayed third, and
            // inserting 1 at 3 gives 2, 3, 1, 4.
            const int cible = RangAffiche(FRangs[size_t(r - 1)]);
            if (cible > 0) {
                Retirer(FAffichage, Numero);
                InsererA(FAffichage, cible, Numero);
                break;
            }
        }
    }
    Reconstruire();
}

void TColonnesListe::SetRangColParNom(const QString& Nom, int Value) {
    const int n = GetNumColParNom(Nom);
    if (n > 0) SetRangColParNum(n, Value);
}

// A hint made only of spaces counts as none.
bool TColonnesListe::ColonneAvecBulleTitre(int RangAffiche) const {
    const TInfoColonne* c = GetColParRangAffiche(RangAffiche);
    return c && !c->HintCelluleTitre().trimmed().isEmpty();
}

void TColonnesListe::SetBulleTitre(int RangAffiche, const QString& Texte) {
    if (TInfoColonne* c = GetColParRangAffiche(RangAffiche)) c->FDefaultHintCelluleTitre = Texte.trimmed();
}

// Adds widths from the first displayed column, each with the line that follows it. With a simple
// border, widths 100 and 50 and a line of 1, X below 103 is the first column and below 154 the
// second; anything further right still gives the last one.
QString TColonnesListe::NomColonneSousX(int X, bool ABordureSimple) const {
    if (X < 0 || FAffichage.empty()) return {};
    const int ligne = FGrille.InfosHorizontales().EpaisseurLigne;
    int pos = ABordureSimple ? 2 : 0;
    for (size_t i = 0; i < FAffichage.size(); ++i) {
        pos += FGrille.ColWidths(int(i)) + ligne;
        if (X < pos) return GetNomColParNum(FAffichage[i]);
    }
    return GetNomColParNum(FAffichage.back());
}

// Starts one pixel further than NomColonneSousX, so the result falls inside the column: 104 for
// the second one in a simple border with a first width of 100 and a line of 1. A hidden or unknown
// name gives the position after the last column.
int TColonnesListe::PositionColonneParNom(const QString& Nom, bool ABordureSimple) const {
    const int ligne = FGrille.InfosHorizontales().EpaisseurLigne;
    int pos = ABordureSimple ? 3 : 1;
    for (size_t i = 0; i < FAffichage.size(); ++i) {
        if (GetNomColParNum(FAffichage[i]) == Nom) return pos;
        pos += FGrille.ColWidths(int(i)) + ligne;
    }
    return pos;
}

void TColonnesListe::Reconstruire() {
    // While this is set, LargeursGrilleChangees ignores the grid; otherwise half-written widths
    // could be copied into the descriptions and clear their LargeurMM.
    FReconstruction = true;
    try {
        FGrille.SetColCount(int(FAffichage.size()));
        for (size_t i = 0; i < FAffichage.size(); ++i)
            FGrille.SetColWidths(int(i), FColonnes[size_t(FAffichage[i] - 1)]->Largeur);
    } catch (...) {
        // Left set after an exception, the flag would make every later width change in the grid go
        // unnoticed.
        FReconstruction = false;
        throw;
    }
    FReconstruction = false;
    // Called once the flag is down, so width changes made from here are recorded again.
    ColonnesReconstruites();
}

void TColonnesListe::LargeursGrilleChangees() {
    if (FReconstruction) return;
    // Bounded by both counts, because the grid may have fewer columns than FAffichage at this
    // moment.
    for (size_t i = 0; i < FAffichage.size() && int(i) < FGrille.ColCount(); ++i) {
        TInfoColonne& c = *FColonnes[size_t(FAffichage[i] - 1)];
        const int w = FGrille.ColWidths(int(i));
        if (w != c.Largeur) {
            c.Largeur = w;
            // The millimetre width no longer matches the new pixel width, so it is reset to 0
            // before the change is announced.
            c.LargeurMM = 0;
            SurTailleColonneChangee(c.Numero);
        }
    }
}

// De and Vers are grid indexes from 0, hence the + 1. Moving index 0 to 2 in 1, 2, 3, 4 displays
// 2, 3, 1, 4; column 1 then takes the rank just after 3, so ranks follow the display.
void TColonnesListe::ColonneDeplacee(int De, int Vers) {
    const int numero = GetNumColParRangAffiche(De + 1);
    if (numero < 0) return;
    Retirer(FAffichage, numero);
    InsererA(FAffichage, Vers + 1, numero);
    Retirer(FRangs, numero);
    const int avant = GetNumColParRangAffiche(Vers);  // the column now displayed just before
    // The number is already out of FRangs, so the neighbour's rank is the one after the removal.
    // With no column before it, the moved one takes rank 1, ahead of hidden columns too.
    InsererA(FRangs, avant < 0 ? 1 : Rang(avant) + 1, numero);
}

}  // namespace orv
