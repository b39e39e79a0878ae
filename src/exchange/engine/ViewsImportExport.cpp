/*
 * Holds the state behind the import and export screens: which tables are declared, which one is
 * active, which of its fields are offered, in what order, and which are chosen for export.
 * Declaring a table only records a description; activating it builds a fresh view, and LireOptions
 * then lays the saved settings over that view. A view keeps field descriptions, available paths
 * and chosen paths in separate lists tied together by the field path, so that reordering one list
 * does not disturb lookups in another. EcrireOptions stores the state under the table's reference
 * name, in the form LireOptions expects.
 */
#include "exchange/engine/ViewsImportExport.h"

namespace orv {

namespace {

// A saved value of the expected kind, else the default (a wrong kind falls back too).
int32_t LireEntier(const TProprietes& P, const QString& ANom, int32_t ADefaut) {
    // ChercherValeur must succeed before TypeProp is looked at; the && keeps that order here and
    // in the two functions below.
    TProprietes::TypeValeurProp v;
    return P.ChercherValeur(ANom, v) && v.TypeProp == TProprietes::tvInteger ? v.VInteger : ADefaut;
}
bool LireBooleen(const TProprietes& P, const QString& ANom, bool ADefaut) {
    TProprietes::TypeValeurProp v;
    return P.ChercherValeur(ANom, v) && v.TypeProp == TProprietes::tvBoolean ? v.VBoolean : ADefaut;
}
QString LireChaine(const TProprietes& P, const QString& ANom, const QString& ADefaut) {
    TProprietes::TypeValeurProp v;
    return P.ChercherValeur(ANom, v) && v.TypeProp == TProprietes::tvString ? v.VString : ADefaut;
}

const QString DernierFichier = QStringLiteral("DernierFichier");
// Put before a field path to form the key of its export flag, while the bare path is the key of
// its position: a field NOM placed third and chosen gives NOM = 3 and Exporter_NOM = true.
const QString PrefixeExporter = QStringLiteral("Exporter_");

}  // namespace

// --- TViewImportExportTable ---

TViewImportExportTable::TViewImportExportTable(
    const QString& ALibelle, const std::vector<TypeViewImportExportChamp>& AChamps,
    const std::vector<TypeViewImportExportChampCategorie>& ACategories, const TImportExportClass& ATable)
    : FLibelle(ALibelle) {
    // ATable is a factory and may be empty. FTable then stays null, AjouterDescription adds
    // nothing, and the constructor stops before it needs the table.
    if (ATable) FTable = ATable();
    AjouterChamps(AChamps);
    if (!FTable) return;
    // Runs after AjouterChamps because categories are attached to descriptions that already exist.
    // A reference the table does not know, or a field that is not offered, is skipped.
    for (const TypeViewImportExportChampCategorie& c : ACategories) {
        const QString path = FTable->GetPathChampParNomRef(c.NomRef);
        if (path.isEmpty()) continue;
        if (TypeViewImportExportChampComplet* d = DescriptionParPath(path))
            d->Categories.append(c.Categorie ? LoadResString(*c.Categorie) : QString());
    }
    // Composites pass their label down to their members as a category.
    for (int i = 0; i < FTable->GetNbChamps(); ++i) {
        TChampImportExport* f = FTable->GetChamp(i);
        if (!f->EstComposite()) continue;
        auto it = std::find_if(AChamps.begin(), AChamps.end(),
                               [&](const auto& r) { return r.NomRef == f->GetPath(); });
        if (it == AChamps.end()) continue;
        QStringList categories;
        // A composite without a label is still walked with an empty list, since composites nested
        // in it may have labels of their own.
        if (!it->NomAffichage.isEmpty()) categories.append(it->NomAffichage);
        PasserCategories(f, categories, AChamps);
    }
}

// Walks the members depth first, using ACategories as a stack of the labels met on the way down.
// With a composite labelled Adresse holding one labelled Pays, a leaf Code under Pays receives
// Adresse, Pays. Explicit categories were added earlier and so come before these.
void TViewImportExportTable::PasserCategories(TChampImportExport* AChamp, QStringList& ACategories,
                                              const std::vector<TypeViewImportExportChamp>& AChamps) {
    for (TChampImportExport* s : AChamp->GetListeSousChamps()) {
        TypeViewImportExportChampComplet* d = DescriptionParPath(s->GetPath());
        if (!s->EstComposite()) {
            if (!ACategories.isEmpty() && d) d->Categories.append(ACategories);
            continue;
        }
        // A composite that is itself offered as a field takes the labels of its parents. This is
        // done before its own label is pushed, so it is not listed as its own category.
        if (!ACategories.isEmpty() && d && d->TailleFixe >= 1) d->Categories.append(ACategories);
        auto it =
            std::find_if(AChamps.begin(), AChamps.end(), [&](const auto& r) { return r.NomRef == s->Nom(); });
        const bool ajoute = it != AChamps.end() && !it->NomAffichage.isEmpty();
        if (ajoute) ACategories.append(it->NomAffichage);
        PasserCategories(s, ACategories, AChamps);
        // Restores the list for the next sibling; the pop is tied to the same condition as the
        // push, so a composite without a label removes nothing of its parents'.
        if (ajoute) ACategories.removeLast();
    }
}

// The resolved path, not ANomRef, becomes the key in both lists. If two references lead to the
// same path, the first description wins and the second is dropped.
void TViewImportExportTable::AjouterDescription(const QString& ANomRef, const QString& ALibelle,
                                                int ATaille) {
    if (!FTable) return;
    const QString path = FTable->GetPathChampParNomRef(ANomRef);
    if (path.isEmpty() || FChampsDisponibles.contains(path)) return;
    FListeViewChamps.push_back({path, {}, ALibelle, ATaille});
    FChampsDisponibles.append(path);
}

// Entries without a label or with a size of zero or less are not offered as fields, yet the
// constructor still looks them up in AChamps: a composite with size 0 and a label serves only as a
// category.
void TViewImportExportTable::AjouterChamps(const std::vector<TypeViewImportExportChamp>& AChamps) {
    for (const TypeViewImportExportChamp& c : AChamps)
        if (!c.NomAffichage.isEmpty() && c.TailleFixe > 0)
            AjouterDescription(c.NomRef, c.NomAffichage, c.TailleFixe);
}

// Unlike the overload above, this one filters nothing: a field with no label or no size is added
// too, with an empty label where there is none.
void TViewImportExportTable::AjouterChamps(const std::vector<TypeViewImportExportPRS>& AChamps) {
    for (const TypeViewImportExportPRS& c : AChamps)
        AjouterDescription(c.NomRef, c.NomAffichage ? LoadResString(*c.NomAffichage) : QString(),
                           c.TailleFixe);
}

void TViewImportExportTable::SupprimerLesDerniersChamps(int ANbChamps) {
    for (int i = 0; i < ANbChamps && !FListeViewChamps.empty(); ++i) {
        // Removed by path and not by position, because Exchange may have moved the field elsewhere
        // in FChampsDisponibles.
        FChampsDisponibles.removeOne(FListeViewChamps.back().NomRef);
        FListeViewChamps.pop_back();
    }
}

// The pointer refers to an entry of FListeViewChamps and must not outlive it;
// SupprimerLesDerniersChamps can remove that entry.
const TypeViewImportExportChampComplet* TViewImportExportTable::DescriptionParPath(
    const QString& APath) const {
    for (const auto& d : FListeViewChamps)
        if (d.NomRef == APath) return &d;
    return nullptr;
}

TypeViewImportExportChampComplet* TViewImportExportTable::DescriptionParPath(const QString& APath) {
    return const_cast<TypeViewImportExportChampComplet*>(std::as_const(*this).DescriptionParPath(APath));
}

QString TViewImportExportTable::GetNomChampParPosition(int APosition) const {
    return APosition >= 0 && APosition < FChampsDisponibles.size() ? FChampsDisponibles[APosition]
                                                                   : QString();
}

QString TViewImportExportTable::GetLibelleChampParPosition(int APosition, bool AAvecCategorie) const {
    // A position out of range gives an empty name, which matches no description because
    // AjouterDescription refuses empty paths, so the label comes back empty.
    return GetLibelleChampParNom(GetNomChampParPosition(APosition), AAvecCategorie);
}

QString TViewImportExportTable::GetLibelleChampParNom(const QString& ANomChamp, bool AAvecCategorie) const {
    const TypeViewImportExportChampComplet* d = DescriptionParPath(ANomChamp);
    if (!d) return {};
    if (!AAvecCategorie || d->Categories.isEmpty()) return d->NomAffichage;
    // Categories Adresse and Pays with the label Code give "Adresse - Pays - Code".
    return d->Categories.join(QStringLiteral(" - ")) + QStringLiteral(" - ") + d->NomAffichage;
}

QStringList TViewImportExportTable::GetCategoriesChampParPosition(int APosition) const {
    const TypeViewImportExportChampComplet* d = DescriptionParPath(GetNomChampParPosition(APosition));
    return d ? d->Categories : QStringList();
}

// Swaps two available fields, and their places in the export list when both are chosen. If only
// one or neither is chosen, the export list keeps its order.
void TViewImportExportTable::Exchange(int AOrig, int ADestin) {
    const int n = FChampsDisponibles.size();
    if (AOrig < 0 || AOrig >= n || ADestin < 0 || ADestin >= n) return;
    const int e1 = FChampsAExporter.indexOf(FChampsDisponibles[AOrig]);
    const int e2 = FChampsAExporter.indexOf(FChampsDisponibles[ADestin]);
    FChampsDisponibles.swapItemsAt(AOrig, ADestin);
    if (e1 >= 0 && e2 >= 0) FChampsAExporter.swapItemsAt(e1, e2);
}

// Inserts the field so that the export list follows the order of the available one: j counts the
// chosen fields that stand before it. With A, B, C, D available and A, D chosen, adding position 2
// finds only A before C, so j is 1 and the result is A, C, D. Expects a field not yet chosen,
// since a second call would insert it twice.
void TViewImportExportTable::SetExportChampParPosition(int APosition) {
    if (APosition < 0 || APosition >= FChampsDisponibles.size()) return;
    const int nbChoisis = FChampsAExporter.size();
    int j = 0;
    for (int i = 0; i < APosition && j < nbChoisis; ++i)
        if (FChampsAExporter.contains(FChampsDisponibles[i])) ++j;
    if (j < nbChoisis)
        FChampsAExporter.insert(j, FChampsDisponibles[APosition]);
    else
        FChampsAExporter.append(FChampsDisponibles[APosition]);
}

void TViewImportExportTable::SetExportChampParNom(const QString& ANom) {
    const int p = GetPositionChampParNom(ANom);
    if (p >= 0) SetExportChampParPosition(p);
}

void TViewImportExportTable::SetChoixTous(bool AEstAExporter) {
    FChampsAExporter.clear();
    if (AEstAExporter) FChampsAExporter = FChampsDisponibles;
}

void TViewImportExportTable::SetChoixTousSauf(const QStringList& ASauf) {
    FChampsAExporter.clear();
    for (const QString& p : FChampsDisponibles)
        if (!ASauf.contains(p)) FChampsAExporter.append(p);
}

QString TViewImportExportTable::GetNomChampParPositionExport(int APosition) const {
    return APosition >= 0 && APosition < FChampsAExporter.size() ? FChampsAExporter[APosition] : QString();
}

// Moves one chosen field and shifts those between, rather than swapping two: with A, B, C chosen,
// a call with 0 and 2 gives B, C, A. The available list gets the matching move.
void TViewImportExportTable::ExchangeExport(int AOrig, int ADestin) {
    const int n = FChampsAExporter.size();
    if (AOrig < 0 || AOrig >= n || ADestin < 0 || ADestin >= n) return;
    // Both positions are looked up before anything moves, as the paths at AOrig and ADestin change
    // afterwards.
    const int d1 = FChampsDisponibles.indexOf(FChampsAExporter[AOrig]);
    const int d2 = FChampsDisponibles.indexOf(FChampsAExporter[ADestin]);
    if (d1 >= 0 && d2 >= 0) FChampsDisponibles.move(d1, d2);
    FChampsAExporter.move(AOrig, ADestin);
}

void TViewImportExportTable::SetNotExportChampParPositionExport(int APosition) {
    if (APosition >= 0 && APosition < FChampsAExporter.size()) FChampsAExporter.removeAt(APosition);
}

std::unique_ptr<TCorrespondanceExport> TViewImportExportTable::CreerCorrespondanceExport() {
    auto r = std::make_unique<TCorrespondanceExport>(FLibelle);
    // Only an export table can supply the fields; an import table, or none at all, ends in
    // EInvalidCast.
    auto* exp = dynamic_cast<TExport*>(FTable.get());
    if (!exp) throw EInvalidCast(SysConst_SInvalidCast);
    for (const QString& p : FChampsAExporter) r->AjouterChampAExporter(exp->GetChampParPath(p));
    return r;
}

// --- TViewImportExportBase ---

void TViewImportExportBase::SetTableActive(int APosition) {
    // A position out of range leaves the current view active.
    if (APosition < 0 || APosition >= int(FListeDescTable.size())) return;
    const TypeDescriptionTable& d = FListeDescTable[size_t(APosition)];
    FViewTable.reset();
    // The view is rebuilt from its description, so the previous view's field order, choices and
    // file name are lost unless EcrireOptions was called before. They return only through
    // LireOptions.
    FViewTable = std::make_unique<TViewImportExportTable>(d.Libelle, d.Champs, d.Categories, d.Classe);
    FViewTable->SetNomFichier(d.NomFic);
    FPositionCourante = APosition;
}

void TViewImportExportBase::DeclarerTable(
    const QString& ANomRef, const QString& ALibelle, const QString& ANomFic,
    const std::vector<TypeViewImportExportChamp>& AChamps, const TImportExportClass& ATable,
    const std::vector<TypeViewImportExportChampCategorie>& ACategories) {
    FListeDescTable.push_back({ANomRef, ALibelle, ATable, AChamps, ACategories, ANomFic});
}

void TViewImportExportBase::DeclarerTable(
    const QString& ANomRef, const QString& ALibelle, const QString& ANomFic,
    const std::vector<TypeViewImportExportPRS>& AChamps, const TImportExportClass& ATable,
    const std::vector<TypeViewImportExportChampCategorie>& ACategories) {
    std::vector<TypeViewImportExportChamp> champs;
    // Labels are loaded from resources at declaration, and the fields then pass through the filter
    // on label and size when the view is built.
    for (const TypeViewImportExportPRS& c : AChamps)
        champs.push_back(
            {c.NomRef, c.NomAffichage ? LoadResString(*c.NomAffichage) : QString(), c.TailleFixe});
    DeclarerTable(ANomRef, ALibelle, ANomFic, champs, ATable, ACategories);
}

QString TViewImportExportBase::GetLibelleTableParPosition(int APosition) const {
    return APosition >= 0 && APosition < int(FListeDescTable.size())
               ? FListeDescTable[size_t(APosition)].Libelle
               : QString();
}

int TViewImportExportBase::GetPositionParNomRefTable(const QString& ALibelle) const {
    for (size_t i = 0; i < FListeDescTable.size(); ++i)
        if (FListeDescTable[i].NomRef == ALibelle) return int(i);
    // An unknown name yields the first table, so the result cannot tell the two cases apart. With
    // no table declared it is still 0, which SetTableActive rejects.
    return 0;
}

QString TViewImportExportBase::GetNomFichierTableCourante() const {
    return FViewTable ? FViewTable->NomFichier() : QString();
}

QString TViewImportExportBase::GetNomRefTableCourante() const {
    // FPositionCourante is used only while a view exists, since SetTableActive sets the two
    // together.
    return FViewTable ? FListeDescTable[size_t(FPositionCourante)].NomRef : QString();
}

TProprietes* TViewImportExportBase::NoeudTable(TProprietes& AProprietes, bool ACreer) const {
    if (!FViewTable) throw EInvalidOperation(QStringLiteral("Aucune table active"));
    const QString nom = GetNomRefTableCourante();
    TProprietes::TypeValeurProp v;
    // A value of another kind under the table's name counts as absent: a read gets null, and a
    // write puts a group there.
    const bool existe = AProprietes.ChercherValeur(nom, v) && v.TypeProp == TProprietes::tvProprietes;
    if (!existe) {
        if (!ACreer) return nullptr;
        AProprietes.Affecter(nom, std::make_unique<TProprietes>());
    }
    return AProprietes.Get(nom, static_cast<TProprietes*>(nullptr));
}

// --- TViewExportBase ---

void TViewExportBase::SetNombreDeLignes(bool AToutes) {
    if (auto* exp = dynamic_cast<TExport*>(Table())) exp->SetNombreTuple(AToutes ? -1 : 10);
}

std::unique_ptr<TCorrespondanceExport> TViewExportBase::CreerCorrespondanceExport() {
    // Returns null when no table is active, so callers must test the result.
    return FViewTable ? FViewTable->CreerCorrespondanceExport() : nullptr;
}

void TViewExportBase::LireOptions(TProprietes& AProprietes) {
    TProprietes* noeud = NoeudTable(AProprietes, false);
    TViewImportExportTable& vue = *FViewTable;
    if (noeud) {
        vue.SetNomFichier(
            LireChaine(*noeud, DernierFichier, FListeDescTable[size_t(FPositionCourante)].NomFic));
        // Clears the choice first, because SetExportChampParNom adds without checking for a field
        // already chosen.
        vue.SetChoixTous(false);
        // A copy, since Exchange reorders the available fields while the loop runs.
        const QStringList avant = vue.ListeChamps();
        for (const QString& p : avant) {
            if (vue.MemoriserOrdreDesChamps()) {
                // Saved positions start at 1, so 0 stands for none saved and leaves the field
                // where it is. With A, B, C and saved positions A = 2, B = 3, C = 1, the loop
                // passes through B, A, C, then C, A, B, and finds C already in place.
                const int pos = LireEntier(*noeud, p, 0);
                const int present = vue.GetPositionChampParNom(p);
                if (pos > 0 && pos <= vue.GetNombreChamps() && pos != present + 1)
                    vue.Exchange(pos - 1, present);
            }
            // Done after the field has reached its place, because the insertion point in the
            // export list depends on it.
            if (LireBooleen(*noeud, PrefixeExporter + p, false)) vue.SetExportChampParNom(p);
        }
    }
    FFormatTableVide = false;
    // True both when the table has no saved group and when no field in it was chosen. The default
    // selection then applies: every available field except those the exporter names.
    if (vue.GetNombreChampsAExporter() == 0) {
        FFormatTableVide = true;
        QStringList sauf;
        if (auto* exp = dynamic_cast<TExport*>(Table())) {
            const TypeListeString l = exp->ChampsANePasSelectionnerAutomatiquement();
            for (int i = 0; i < l.Count(); ++i) sauf.append(l.GetVal(i));
        }
        vue.SetChoixTousSauf(sauf);
    }
}

void TViewExportBase::EcrireOptions(TProprietes& AProprietes) {
    if (!FViewTable) return;
    // The group is not emptied first, unlike on the import side, so keys of fields no longer
    // listed remain in it.
    TProprietes* noeud = NoeudTable(AProprietes, true);
    const TViewImportExportTable& vue = *FViewTable;
    noeud->Affecter(DernierFichier, vue.NomFichier());
    for (int i = 0; i < vue.GetNombreChamps(); ++i) {
        const QString p = vue.GetNomChampParPosition(i);
        if (vue.MemoriserOrdreDesChamps()) noeud->Affecter(p, int32_t(i + 1));
        noeud->Affecter(PrefixeExporter + p, vue.GetPositionExportParNom(p) >= 0);
    }
}

// --- TViewImportBase ---

void TViewImportBase::LireOptions(TProprietes& AProprietes, TCorrespondanceImport* ACorresp) {
    // Returns quietly without an active table, whereas the export version throws through
    // NoeudTable.
    if (!FViewTable) return;
    TProprietes* noeud = NoeudTable(AProprietes, false);
    if (!noeud) {
        // Without saved settings the mapping is emptied, so that one loaded for another table does
        // not linger.
        if (ACorresp) ACorresp->Vider();
        return;
    }
    FViewTable->SetNomFichier(
        LireChaine(*noeud, DernierFichier, FListeDescTable[size_t(FPositionCourante)].NomFic));
    if (ACorresp && Table()) Table()->ChargerCorrespondance(*ACorresp, *noeud);
}

void TViewImportBase::EcrireOptions(TProprietes& AProprietes, TCorrespondanceImport* ACorresp) {
    if (!FViewTable) return;
    TProprietes* noeud = NoeudTable(AProprietes, true);
    // Drops entries of fields that are no longer mapped, and anything else in the group. Whatever
    // the source keeps there has to be written afterwards.
    noeud->Vider();
    noeud->Affecter(DernierFichier, FViewTable->NomFichier());
    if (ACorresp) ACorresp->Sauvegarder(*noeud);
}

// --- TViewExportCible ---

void TViewExportCible::LireOptions(TProprietes& AProprietes) {
    const int type = LireEntier(AProprietes, QStringLiteral("TYPECIBLE"), 1);
    // The range is checked before the cast, so a number such as 7 from an edited file becomes
    // tceTexteAvecSeparateur and not an invalid enumerator; ENCODAGE below is treated alike.
    FTypeCible = type >= 0 && type <= 5 ? TypeCibleExport(type) : tceTexteAvecSeparateur;
    FAvecEntete = LireBooleen(AProprietes, QStringLiteral("AVECENTETE"), true);
    // The separator is stored as its character code; the default 9 is the tab.
    FSeparateur = QChar(char16_t(LireEntier(AProprietes, QStringLiteral("SEPARATEUR"), 9)));
    const int enc = LireEntier(AProprietes, QStringLiteral("ENCODAGE"), 1);
    FEncodage = enc >= 0 && enc <= 2 ? TypeEncodageFichier(enc) : TypeEncodageFichier::TEF_Unicode;
    FModeFichier = ModeFichiersExport(LireChaine(AProprietes, QStringLiteral("MODEFICHIER"), QString()));
}

void TViewExportCible::EcrireOptions(TProprietes& AProprietes) {
    // Enumerators are saved as plain numbers, so renumbering them would change the meaning of
    // existing files, and new ones need the limits in LireOptions raised.
    AProprietes.Affecter(u"TYPECIBLE", int32_t(FTypeCible));
    AProprietes.Affecter(u"AVECENTETE", FAvecEntete);
    AProprietes.Affecter(u"SEPARATEUR", int32_t(FSeparateur.unicode()));
    AProprietes.Affecter(u"ENCODAGE", int32_t(FEncodage));
    AProprietes.Affecter(u"MODEFICHIER", TexteModeFichiersExport(FModeFichier));
}

// --- TViewImportSource ---

int TViewImportSource::IndexDuChamp(const QString& AChampSource) const {
    // The comparison ignores case, and the first match wins if several source fields differ only
    // by case.
    for (int i = 0; i < GetNbChampsSources(); ++i)
        if (AnsiSameText(GetChampSource(i), AChampSource)) return i;
    return -1;
}

}  // namespace orv
