/*
 * Keeps the state of two import choices: which field each source column feeds, and which columns
 * are taken at all. The first model builds a working mapping from the saved one and reruns the
 * simulation after each change of columns or mapping; its cells, headers and messages are read
 * from that result. A chosen field is written to both mappings, so it survives the next rebuild.
 * The second model is a flat list of table headings followed by their columns, whose ticks are
 * recomputed after each toggle.
 */
#include "exchange/screens/ModeleSelectionChamps.h"

#include "foundation/runtime/Format.h"

namespace orv {

// --- TModeleSelectionChamps ---

void TModeleSelectionChamps::Initialiser(TViewImportSimulation* AVue, TViewImportExportTable* ATable,
                                         TImport* AImport, TCorrespondanceImport* ASauvegardee,
                                         const QStringList& AColonnes) {
    FVue = AVue;
    FTable = ATable;
    FImport = AImport;
    FSauvegardee = ASauvegardee;
    // The view gets its table before SetColonnes, which already runs a simulation.
    if (FVue && FTable) FVue->SetViewTable(FTable);
    SetColonnes(AColonnes);
}

void TModeleSelectionChamps::Vider() {
    FColonnes.clear();
    FTravail.reset();
    ColonneSelectionnee = -1;
    // The view, table, import and saved mapping stay set, so SetColonnes can fill the model again.
    if (FVue) FVue->InitSimulation(nullptr);
}

void TModeleSelectionChamps::SetColonnes(const QStringList& AColonnes) {
    FColonnes = AColonnes;
    Reconstruire();
}

void TModeleSelectionChamps::Reconstruire() {
    // Starts from an empty mapping, so columns no longer listed drop out of it. The saved mapping
    // is just read here, and a column that comes back finds its field again.
    FTravail = std::make_unique<TCorrespondanceImport>(true);
    for (const QString& c : FColonnes)
        FTravail->Associer(c, FSauvegardee ? FSauvegardee->GetAssocie(c) : nullptr);
    const int n = int(ColonnesAffichees().size());
    // Counted after the rebuild because hiding ignored columns depends on the new mapping. With no
    // column left the selection becomes -1.
    if (ColonneSelectionnee >= n) ColonneSelectionnee = n - 1;
    Simuler();
}

void TModeleSelectionChamps::Simuler() {
    if (!FVue) return;
    if (!FTravail || !FImport) {
        FVue->InitSimulation(nullptr);
        return;
    }
    FVue->LancerSimulation(*FImport, *FTravail);
}

QStringList TModeleSelectionChamps::ColonnesAffichees() const {
    // ColonneSelectionnee is an index into this filtered list, not into FColonnes.
    if (!MasquerIgnores || !FTravail) return FColonnes;
    QStringList r;
    for (const QString& c : FColonnes)
        if (FTravail->GetAssocie(c)) r << c;
    return r;
}

int TModeleSelectionChamps::NombreLignes() const {
    return FVue && !FColonnes.isEmpty() ? FVue->GetNbLignes() : 0;
}

TChampImport* TModeleSelectionChamps::Champ(const QString& APath) const {
    // An empty path gives null, which Choisir then stores as "no field" for the column.
    if (!FImport || APath.isEmpty()) return nullptr;
    return dynamic_cast<TChampImport*>(FImport->RechercherChampParPath(APath));
}

QString TModeleSelectionChamps::TexteEntete(const QString& AColonne) const {
    const TChampImport* c = FTravail ? FTravail->GetAssocie(AColonne) : nullptr;
    if (!c) return LoadResString(SelectionChamps_RS_ChampIgnore);
    const QString libelle = FTable ? FTable->GetLibelleChampParNom(c->GetPath(), false) : c->Nom();
    return c->EstObligatoire() ? QStringLiteral("* ") + libelle : libelle;
}

TCelluleSelectionChamps TModeleSelectionChamps::Cellule(const QString& AColonne, int ALigne) const {
    TCelluleSelectionChamps r;
    if (!FVue) return r;
    TypeSolutionErreurImportation solution = SEI_OK;
    QString message;
    FVue->GetInfosChamp(AColonne, ALigne, r.Texte, solution, &message);
    const TChampImport* champ = FTravail ? FTravail->GetAssocie(AColonne) : nullptr;
    r.Ignoree = champ == nullptr;
    // Safe form: a password read from a file or a directory is never put on screen.
    if (champ && champ->Nom() == u"Pwd" && !r.Texte.isEmpty()) r.Texte = QStringLiteral("********");
    // Comes after the masking, so an empty password shows the empty-value text and not asterisks.
    if (r.Texte.isEmpty()) r.Texte = LoadResString(SelectionChamps_RS_Vide);
    if (solution == SEI_OK) return r;
    r.Rouge = true;
    // Bold and italic exclude each other: these two results are bold, the others that get this far
    // italic.
    r.Gras = solution == SEI_PasDeSolution || solution == SEI_ImportImpossible;
    r.Italique = !r.Gras;
    // The default hint, replaced below for four results; SEI_AIgnorer, for example, gives red
    // italic text with the "not imported" hint.
    const TResourceString* hint = &SelectionChamps_RS_SeraModifie;
    if (solution == SEI_AIgnorer || solution == SEI_ValeurDefaut) hint = &SelectionChamps_RS_NeSeraPasImporte;
    if (solution == SEI_PasDeSolution) hint = &SelectionChamps_RS_LigneNonImportee;
    if (solution == SEI_ImportImpossible) hint = &SelectionChamps_RS_ImportImpossible;
    r.Hint = LoadResString(*hint) + QStringLiteral("\r\n") + message;
    return r;
}

QString TModeleSelectionChamps::MessageErreur() const {
    const int n = FVue ? FVue->NbChampsObligatoiresManquants() : 0;
    return n > 0 ? Format(LoadResString(SelectionChamps_RS_ChampsManquants), {n}) : QString();
}

std::vector<TEntreeMenuChamps> TModeleSelectionChamps::Menu() const {
    std::vector<TEntreeMenuChamps> r;
    // The empty path of this entry is what makes Choisir ignore the column.
    r.push_back({LoadResString(SelectionChamps_RS_ChampIgnore), {}, false, false, {}});
    r.push_back({QStringLiteral("-"), {}, false, true, {}});
    if (!FTable) return r;
    for (int i = 0; i < FTable->GetNombreChamps(); ++i) {
        // Walks down from the top level for each field, one category at a time. Adding an entry
        // can move the others of that level in memory, so no pointer is kept from one field to the
        // next.
        std::vector<TEntreeMenuChamps>* niveau = &r;
        for (const QString& categorie : FTable->GetCategoriesChampParPosition(i)) {
            TEntreeMenuChamps* sous = nullptr;
            // Case and outer spaces are ignored: "Adresse" and " adresse " share one submenu,
            // under the spelling met first.
            for (TEntreeMenuChamps& e : *niveau)
                if (e.SousMenu && e.Libelle.trimmed().compare(categorie.trimmed(), Qt::CaseInsensitive) == 0)
                    sous = &e;
            if (!sous) {
                niveau->push_back({categorie, {}, true, false, {}});
                sous = &niveau->back();
            }
            niveau = &sous->Entrees;
        }
        const QString path = FTable->GetNomChampParPosition(i);
        niveau->push_back({FTable->GetLibelleChampParNom(path, false), path, false, false, {}});
    }
    return r;
}

bool TModeleSelectionChamps::Requis(const QString& APath) const {
    const TChampImport* c = Champ(APath);
    return c && FTravail && FTravail->RequiertChamp(c);
}

bool TModeleSelectionChamps::Manquant(const QString& APath) const {
    const TChampImport* c = Champ(APath);
    return c && FTravail && FTravail->ChampEstManquant(c);
}

bool TModeleSelectionChamps::Concerne(const QString& APath) const {
    const TChampImport* c = Champ(APath);
    return c && FTravail && FTravail->ConcerneChamp(c);
}

void TModeleSelectionChamps::Choisir(const QString& AColonne, const QString& APath) {
    if (!FTravail || AColonne.isEmpty()) return;
    TChampImport* c = Champ(APath);
    FTravail->Associer(AColonne, c);
    // Without this, the next Reconstruire would bring the old field back.
    if (FSauvegardee) FSauvegardee->Associer(AColonne, c);
    Simuler();
}

QStringList TModeleSelectionChamps::SupprimerColonneSelectionnee() {
    const QStringList affichees = ColonnesAffichees();
    if (ColonneSelectionnee < 0 || ColonneSelectionnee >= affichees.size()) return FColonnes;
    // Removal is by name, through the displayed list, so columns of the same name go together. The
    // saved mapping keeps its entry.
    FColonnes.removeAll(affichees[ColonneSelectionnee]);
    Reconstruire();
    return FColonnes;
}

void TModeleSelectionChamps::DeplacerSelection(int ADecalage) {
    const int n = int(ColonnesAffichees().size());
    // An empty list must leave here, as std::clamp needs its lower bound not above the upper one.
    if (n == 0) return;
    // Stops at the ends: with 4 columns, +1 from 3 stays at 3, and +1 from -1 selects column 0.
    ColonneSelectionnee = std::clamp(ColonneSelectionnee + ADecalage, 0, n - 1);
}

// --- TModeleChoixColonnes ---

void TModeleChoixColonnes::InitialiserSelection(const std::vector<std::pair<QString, QString>>& AOfferts,
                                                const QStringList& AChoisies,
                                                const TCorrespondanceImport* ACorresp) {
    FLignes.clear();
    QString groupe;
    bool premier = true;
    for (const auto& [table, colonne] : AOfferts) {
        // A heading is added when the table name changes, so the offers must come grouped by
        // table. The flag gives the first table its heading even if its name is empty.
        if (premier || table != groupe) {
            FLignes.push_back({true, true, true, table, table});
            groupe = table;
            premier = false;
        }
        FLignes.push_back({AChoisies.contains(colonne), !ACorresp || ACorresp->GetAssocie(colonne) != nullptr,
                           false, colonne, table});
    }
    Recalculer();
}

void TModeleChoixColonnes::Recalculer() {
    TousSelectionnes = true;
    AucunSelectionne = true;
    // A heading is ticked exactly when each of its columns is.
    for (size_t i = 0; i < FLignes.size(); ++i) {
        if (!FLignes[i].EstGroupe) continue;
        bool tous = true;
        // The columns of a heading are the rows up to the next heading.
        for (size_t j = i + 1; j < FLignes.size() && !FLignes[j].EstGroupe; ++j)
            tous &= FLignes[j].Selectionne;
        FLignes[i].Selectionne = tous;
    }
    for (const TypeChampAffiche& l : FLignes) {
        if (l.EstGroupe) continue;
        if (l.Selectionne)
            AucunSelectionne = false;
        else
            TousSelectionnes = false;
    }
}

void TModeleChoixColonnes::Basculer(int ALigne) {
    if (ALigne < 0) {
        // A negative row stands for the title's box: it ticks all rows unless they are all ticked
        // already, so a partial choice becomes a full one.
        const bool coche = !TousSelectionnes;
        for (TypeChampAffiche& l : FLignes) l.Selectionne = coche;
    } else if (ALigne < int(FLignes.size())) {
        TypeChampAffiche& l = FLignes[size_t(ALigne)];
        l.Selectionne = !l.Selectionne;
        if (l.EstGroupe)
            for (size_t j = size_t(ALigne) + 1;
                 j < FLignes.size() && FLignes[j].Groupe == l.Nom && !FLignes[j].EstGroupe; ++j)
                FLignes[j].Selectionne = l.Selectionne;
    }
    Recalculer();
}

TEtatCocheEntete TModeleChoixColonnes::EtatEntete() const {
    // Tested first, so an empty list, where both flags are true, shows as ticked.
    if (TousSelectionnes) return TEtatCocheEntete::Cochee;
    if (AucunSelectionne) return TEtatCocheEntete::Vide;
    return TEtatCocheEntete::Grise;
}

QStringList TModeleChoixColonnes::Resultat() const {
    QStringList r;
    // The result follows the order of the list, whatever order the columns were ticked in.
    for (const TypeChampAffiche& l : FLignes)
        if (!l.EstGroupe && l.Selectionne) r << l.Nom;
    return r;
}

}  // namespace orv
