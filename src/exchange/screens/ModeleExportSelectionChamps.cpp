/*
 * Holds the state behind two ways of editing which fields an export writes and in what order. The
 * check list works on its own copies of the table's fields and ticks, and touches the table when
 * Valider is called. The preview grid changes the table's export list at once, then reruns a
 * simulated export and finds its selection again in the new columns. Both need Initialiser first,
 * and the preview stays empty until Simuler has run.
 */
#include "exchange/screens/ModeleExportSelectionChamps.h"

#include <algorithm>

#include "exchange/engine/ViewsImportExport.h"
#include "exchange/import/SimulationImport.h"

namespace orv {

// --- the check list

void TModeleFicheExportSelectionChamps::Initialiser(TViewImportExportTable* AViewTable) {
    FViewTable = AViewTable;
    FInfosChamps.clear();
    FChampsSelectionnes.clear();
    if (!FViewTable) return;
    for (int i = 0; i < FViewTable->GetNombreChamps(); ++i)
        FInfosChamps.push_back(
            {FViewTable->GetNomChampParPosition(i), FViewTable->GetLibelleChampParPosition(i, true)});
    for (int i = 0; i < FViewTable->GetNombreChampsAExporter(); ++i)
        FChampsSelectionnes.append(FViewTable->GetNomChampParPositionExport(i));
    // Compares counts, so a table without fields counts as all ticked.
    FTousSelectionnes = FViewTable->GetNombreChamps() == FChampsSelectionnes.size();
}

bool TModeleFicheExportSelectionChamps::EstCoche(int AIndex) const {
    // Ticks are held by path and not by row, so they follow a field when the arrows move it.
    return AIndex >= 0 && AIndex < NombreChamps() &&
           FChampsSelectionnes.contains(FInfosChamps[AIndex].NomRef);
}

TypeCocheTitre TModeleFicheExportSelectionChamps::CocheTitre() const {
    if (FTousSelectionnes) return TypeCocheTitre::Tous;
    return FChampsSelectionnes.isEmpty() ? TypeCocheTitre::Aucun : TypeCocheTitre::Certains;
}

void TModeleFicheExportSelectionChamps::BasculerTous() {
    // Fields already ticked keep their rank: with A, B, C listed and just C ticked, the order
    // becomes C, A, B.
    if (FTousSelectionnes)
        FChampsSelectionnes.clear();
    else
        for (const TypeInfoChamps& c : FInfosChamps)
            if (!FChampsSelectionnes.contains(c.NomRef)) FChampsSelectionnes.append(c.NomRef);
    FTousSelectionnes = !FTousSelectionnes;
}

void TModeleFicheExportSelectionChamps::BasculerChamp(int AIndex) {
    if (AIndex < 0 || AIndex >= NombreChamps()) return;
    const QString& nom = FInfosChamps[AIndex].NomRef;
    // Unticking loses the field's rank; ticking it again puts it at the end of the export order.
    if (!FChampsSelectionnes.removeOne(nom)) FChampsSelectionnes.append(nom);
    FTousSelectionnes = FChampsSelectionnes.size() == NombreChamps();
}

bool TModeleFicheExportSelectionChamps::MonterPossible(const std::vector<int>& ASelection) const {
    // The upper bound also rejects an index left over from a longer list.
    return ASelection.size() == 1 && ASelection[0] > 0 && ASelection[0] < NombreChamps();
}

bool TModeleFicheExportSelectionChamps::DescendrePossible(const std::vector<int>& ASelection) const {
    return ASelection.size() == 1 && ASelection[0] >= 0 && ASelection[0] < NombreChamps() - 1;
}

int TModeleFicheExportSelectionChamps::Monter(const std::vector<int>& ASelection) {
    if (!MonterPossible(ASelection)) return -1;
    // The selection passed in is left as it was, so the caller has to select the returned index to
    // stay on the moved row.
    EchangerChamps(ASelection[0], ASelection[0] - 1);
    return ASelection[0] - 1;
}

int TModeleFicheExportSelectionChamps::Descendre(const std::vector<int>& ASelection) {
    if (!DescendrePossible(ASelection)) return -1;
    EchangerChamps(ASelection[0], ASelection[0] + 1);
    return ASelection[0] + 1;
}

void TModeleFicheExportSelectionChamps::EchangerChamps(int AIndex1, int AIndex2) {
    std::swap(FInfosChamps[size_t(AIndex1)], FInfosChamps[size_t(AIndex2)]);
}

void TModeleFicheExportSelectionChamps::Valider() {
    if (!FViewTable) return;
    // Puts the right field at each position in turn. For a table A, B, C and a list C, A, B, C is
    // exchanged with A, giving C, B, A, then A with B. Positions are looked up at each step
    // because earlier exchanges move fields.
    for (int d = 0; d < NombreChamps(); ++d) {
        const int p = FViewTable->GetPositionChampParNom(FInfosChamps[size_t(d)].NomRef);
        if (p >= 0 && p != d) FViewTable->Exchange(p, d);
    }
    FViewTable->SetChoixTous(FTousSelectionnes);
    // With everything ticked, the ticking order is not applied: the list order set above stands.
    if (FTousSelectionnes) return;
    for (const QString& n : FChampsSelectionnes) FViewTable->SetExportChampParNom(n);
    // Choosing keeps the table's order; the fields are then moved into the order they were
    // ticked in, the table's order with them, so that the saved settings keep it too.
    for (int i = 0; i < FChampsSelectionnes.size(); ++i) {
        // Looked up again at each step, since the exchanges before it may have moved this field. A
        // path that is not found is skipped.
        const int p = FViewTable->GetPositionExportParNom(FChampsSelectionnes[i]);
        if (p >= 0 && p != i) FViewTable->ExchangeExport(p, i);
    }
}

// --- the preview grid

TModeleFrameExportSelectionChamps::TModeleFrameExportSelectionChamps() = default;
// Defined here because deleting the preview target needs its full type, which the header just
// declares forward.
TModeleFrameExportSelectionChamps::~TModeleFrameExportSelectionChamps() = default;

void TModeleFrameExportSelectionChamps::Initialiser(TViewExportBase* AViewBase,
                                                    TViewExportCible* AViewCible) {
    FViewBase = AViewBase;
    FViewCible = AViewCible;
}

TViewImportExportTable* TModeleFrameExportSelectionChamps::Table() const {
    return FViewBase ? FViewBase->ViewTable() : nullptr;
}

void TModeleFrameExportSelectionChamps::Simuler() {
    // Dropped first, so that each early return below leaves an empty grid and not the previous
    // preview.
    FCibleApercu.reset();
    if (!FViewBase || !FViewCible || !Table()) return;
    const TypeCibleExport avant = FViewCible->FTypeCible;
    // The destructor puts the target kind back on each way out, including an exception thrown by
    // the run.
    struct TRestauration {
        TViewExportCible& Cible;
        TypeCibleExport Type;
        ~TRestauration() { Cible.FTypeCible = Type; }
    } restauration{*FViewCible, avant};
    FViewCible->FTypeCible = tceSimulation;
    std::unique_ptr<TCibleExport> cible = FViewCible->InitCibleExport(nullptr, Table(), false);
    // Ownership moves once the cast has succeeded; if it fails, the first pointer still owns the
    // target and destroys it.
    auto* simul = dynamic_cast<TCibleExportSimul*>(cible.get());
    if (!simul) return;
    cible.release();
    FCibleApercu.reset(simul);
    const std::unique_ptr<TCorrespondanceExport> correspondance = FViewBase->CreerCorrespondanceExport();
    // The base table may not be an exporter, in which case the target is kept but nothing is
    // written to it.
    auto* exp = dynamic_cast<TExport*>(FViewBase->Table());
    if (correspondance && exp) exp->LancerExport(*FCibleApercu, *correspondance, {}, {});
}

int TModeleFrameExportSelectionChamps::NombreColonnes() const {
    return FCibleApercu ? FCibleApercu->GetNombreColonne() : 0;
}

int TModeleFrameExportSelectionChamps::NombreLignes() const {
    return FCibleApercu ? std::max(0, FCibleApercu->GetNombreLigne() - 1) : 0;
}

QString TModeleFrameExportSelectionChamps::Path(int AColonne) const {
    return FCibleApercu ? FCibleApercu->GetValue(0, AColonne) : QString();
}

QString TModeleFrameExportSelectionChamps::Valeur(int ALigne, int AColonne) const {
    return FCibleApercu ? FCibleApercu->GetValue(ALigne + 1, AColonne) : QString();
}

QString TModeleFrameExportSelectionChamps::Titre(int AColonne) const {
    const QString libelle = Table() ? Table()->GetLibelleChampParNom(Path(AColonne), true) : QString();
    if (!libelle.isEmpty()) return libelle;
    return FCibleApercu ? FCibleApercu->GetNomColonne(AColonne) : QString();
}

TypeNomColonneComplexe NomColonneComplexeDe(const QString& APath) {
    TypeNomColonneComplexe r;
    r.NomColonne = APath;
    // "A#1~B" belongs to "A#1", and "A#1" alone to no field. Without a "#" the "~" has no effect,
    // so "A~B" belongs to "A~B".
    if (r.NomColonne.contains(u'#')) {
        const int tilde = int(r.NomColonne.indexOf(u'~'));
        if (tilde >= 0) r.NomRefExport = r.NomColonne.left(tilde);
    } else {
        r.NomRefExport = r.NomColonne;
    }
    return r;
}

TypeNomColonneComplexe TModeleFrameExportSelectionChamps::NomColonneComplexe(int AColonne) const {
    return NomColonneComplexeDe(Path(AColonne));
}

int TModeleFrameExportSelectionChamps::NumeroColonne(const QString& APath) const {
    for (int c = 0; c < NombreColonnes(); ++c)
        if (Path(c) == APath) return c;
    return -1;
}

int TModeleFrameExportSelectionChamps::Largeur(int AColonne, int ALargeurGrille,
                                               const std::function<int(const QString&)>& AMesure) const {
    const QString path = Path(AColonne);
    // A width set by hand is returned as it is, without the limit applied below.
    for (const TypeSimulTailleColonne& t : FTaillesColonnes)
        if (t.NomColonne == path) return t.Taille;
    // A title of 80 pixels asks for 130 and a value of 140 for 155, so the column gets 155; in a
    // grid 200 wide it is held to 100.
    int l = AMesure(Titre(AColonne)) + 50;
    for (int i = 0; i < NombreLignes(); ++i) l = std::max(l, AMesure(Valeur(i, AColonne)) + 15);
    return std::min(l, ALargeurGrille - 100);
}

void TModeleFrameExportSelectionChamps::MemoriserTailleColonne(const QString& APath, int ATaille) {
    // One entry per path, so a column keeps its width when a rerun changes its index.
    for (TypeSimulTailleColonne& t : FTaillesColonnes)
        if (t.NomColonne == APath) {
            t.Taille = ATaille;
            return;
        }
    FTaillesColonnes.push_back({APath, ATaille});
}

bool TModeleFrameExportSelectionChamps::SupprimerSelection() {
    if (ColonneSelectionnee < 0 || ColonneSelectionnee >= NombreColonnes() || !Table()) return false;
    const int colonne = ColonneSelectionnee;
    // Column and export positions are separate counts, since a field can have several columns; the
    // field's path links the two.
    const int position = Table()->GetPositionExportParNom(NomColonneComplexe(colonne).NomRefExport);
    if (position < 0) return false;
    Table()->SetNotExportChampParPositionExport(position);
    Simuler();
    // The column now at the removed one's place, or the new last one.
    ColonneSelectionnee = NombreColonnes() == 0 ? -1 : std::min(colonne, NombreColonnes() - 1);
    return true;
}

bool TModeleFrameExportSelectionChamps::DeplacerSelection(int ASens) {
    if (ColonneSelectionnee < 0 || ColonneSelectionnee >= NombreColonnes() || !Table()) return false;
    const QString champ = NomColonneComplexe(ColonneSelectionnee).NomRefExport;
    const int position = Table()->GetPositionExportParNom(champ);
    // ASens is added to the export position, not to the column index, and a target outside the
    // export list is refused before anything changes.
    const int cible = position + ASens;
    if (position < 0 || cible < 0 || cible >= Table()->GetNombreChampsAExporter()) return false;
    // The path is read before the rerun, which replaces the columns; the index alone could then
    // point at another field. If no column has that path afterwards, the selection becomes -1.
    const QString path = Path(ColonneSelectionnee);
    Table()->ExchangeExport(position, cible);
    Simuler();
    ColonneSelectionnee = NumeroColonne(path);
    return true;
}

bool TModeleFrameExportSelectionChamps::SelectionVoisine(int ASens) {
    const int c = ColonneSelectionnee + ASens;
    // With nothing selected there is no neighbour to go to, so the call fails instead of starting
    // at the first column.
    if (ColonneSelectionnee < 0 || c < 0 || c >= NombreColonnes()) return false;
    ColonneSelectionnee = c;
    return true;
}

bool TModeleFrameExportSelectionChamps::EchangerAvec(int AColonne) {
    if (ColonneSelectionnee < 0 || AColonne < 0 || AColonne >= NombreColonnes() || !Table()) return false;
    const QString source = NomColonneComplexe(ColonneSelectionnee).NomRefExport;
    const QString cible = NomColonneComplexe(AColonne).NomRefExport;
    // Two columns of the same field share one export position, so there is nothing to exchange.
    if (source == cible) return false;
    const int p1 = Table()->GetPositionExportParNom(source), p2 = Table()->GetPositionExportParNom(cible);
    if (p1 < 0 || p2 < 0) return false;
    const QString path = Path(ColonneSelectionnee);
    Table()->ExchangeExport(p1, p2);
    Simuler();
    ColonneSelectionnee = NumeroColonne(path);
    return true;
}

}  // namespace orv
