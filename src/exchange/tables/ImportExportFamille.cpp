/*
 * Exports and imports the table of families and their rubriques, with both directions built from
 * one column table. The export walks the sub-families and writes one line for each, so a family
 * without a sub-family gives no line. The import splits the kinds cell into names, refuses unknown
 * ones as the cell is read, then finds or creates the family and the rubrique once per kind. Kinds
 * travel as their display labels, and one function supplies those labels to both sides. On each
 * side the fields are declared first, then the run is initialised, then the lines are processed.
 */
#include "exchange/tables/ImportExportFamille.h"

#include "exchange/planning/RechercheCreationOV.h"
#include "exchange/tables/ColonnesTable.h"
#include "exchange/tables/ValeursLigneImport.h"
#include "exchange/text/TexteDelimite.h"
#include "foundation/runtime/Format.h"
#include "model/schema/BaseXiOV.h"
#include "platform/Locale.h"
#include "xi/IndexComparaison.h"

namespace orv {

ORV_RESOURCESTRING(ExportFamille_RS_Numero, u"N° d'enregistrement");
ORV_RESOURCESTRING(ExportFamille_RS_Famille, u"Famille");
ORV_RESOURCESTRING(ExportFamille_RS_Genres, u"Utilisée par");
ORV_RESOURCESTRING(ExportFamille_RS_Rubrique, u"Rubrique");
// These labels are also what the import recognises in the kinds cell, so changing one changes the
// files that can be read back.
ORV_RESOURCESTRING(GenreFamille_RS_Matieres, u"Matières");
ORV_RESOURCESTRING(GenreFamille_RS_Professeurs, u"Enseignants");
ORV_RESOURCESTRING(GenreFamille_RS_Classes, u"Promotions");
ORV_RESOURCESTRING(GenreFamille_RS_Eleves, u"Étudiants");
ORV_RESOURCESTRING(GenreFamille_RS_Salles, u"Salles");
ORV_RESOURCESTRING(GenreFamille_RS_Cursus, u"Cursus");
ORV_RESOURCESTRING(GenreFamille_RS_Modules, u"Modules");
ORV_RESOURCESTRING(GenreFamille_RS_Cours, u"Cours");

namespace {

using TGF = TypeGenreFamilles;

// Sets the order in which the export lists a family's kinds, and limits the kinds the import can
// recognise.
constexpr TGF cGenres[] = {TGF::GF_Matieres, TGF::GF_Professeurs, TGF::GF_Classes, TGF::GF_Eleves,
                           TGF::GF_Salles,   TGF::GF_Cursus,      TGF::GF_Modules, TGF::GF_Cours};

const TColonnesTable& ColonnesFamille() {
    using enum TypeGenreColonne;
    // FAMILLES has no automatic import kind and genres has none in either direction, because
    // DeclarerChamps adds those fields by hand with their own types.
    static const TColonnesTable c = {
        {u"NUMERO", &ExportFamille_RS_Numero, 10, Chaine},
        {u"FAMILLES", &ExportFamille_RS_Famille, 30, Chaine, Aucun, u"FAMILLE"},
        {u"genres", &ExportFamille_RS_Genres, 255, Aucun, Aucun, u"Genre"},
        {u"Rub", &ExportFamille_RS_Rubrique, 30, Chaine, Chaine, u"Rubrique"},
    };
    return c;
}

}  // namespace

QString NomGenreFamille(TypeGenreFamilles AGenre) {
    // Indexed by the numeric value of the enum, so the entries must follow the enum's order. A
    // value past the end gives an empty name.
    static const TResourceString* const noms[] = {&GenreFamille_RS_Matieres, &GenreFamille_RS_Professeurs,
                                                  &GenreFamille_RS_Classes,  &GenreFamille_RS_Eleves,
                                                  &GenreFamille_RS_Salles,   &GenreFamille_RS_Cursus,
                                                  &GenreFamille_RS_Modules,  &GenreFamille_RS_Cours};
    const size_t i = size_t(AGenre);
    return i < std::size(noms) ? LoadResString(*noms[i]) : QString();
}

// --- Kinds of object ---

bool TChampImportListeGenre::GenreDeNom(const QString& ANom, TypeGenreFamilles& AGenre) {
    const QString nom = ANom.trimmed();
    // The comparison ignores case and accents, so "matieres" matches "Matières". When nothing
    // matches, AGenre keeps its previous value.
    for (const TGF g : cGenres)
        if (ComparerSansCasseNiAccentsLocale(nom, NomGenreFamille(g)) == 0) {
            AGenre = g;
            return true;
        }
    return false;
}

void TChampImportListeGenre::SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat,
                                     bool AAutoCorrection) {
    // The base call must come first: it fills FVal with the separate names checked below.
    TChampImportListe::SetFrom(AVal, AFormat, AAutoCorrection);
    QStringList messages;
    for (const QString& v : FVal) {
        TGF g;
        if (!GenreDeNom(v, g))
            messages.append(Format(LoadResString(ImportFamille_RS_GenreInconnu), {v.trimmed()}));
    }
    // Thrown only after the whole list has been checked, so one message reports every unknown
    // kind, one per line.
    if (!messages.isEmpty())
        throw EExceptionImportStatut(SEI_PasDeSolution, messages.join(FinLigneCRLF()), AVal);
}

TypeGenreFamilles TChampImportListeGenre::GetGenreFamille(int AIndex) const {
    TGF g = TGF::GF_Professeurs;
    if (AIndex >= 0 && AIndex < FVal.size() && GenreDeNom(FVal[AIndex], g)) return g;
    // An index out of range or an unknown name falls back to the teachers' kind, so callers get a
    // valid kind but no sign of the failure.
    return TGF::GF_Professeurs;
}

// --- Export ---

TListeViewImportExportChamps TExportFamille::ConstruireListeViewChamps(bool) {
    return ColonnesFamille().Vue();
}

void TExportFamille::DeclarerChamps() {
    TExportOV::DeclarerChamps();
    const TColonnesTable& c = ColonnesFamille();
    c.DeclarerExport(*this);
    c.Lier(*this, u"NUMERO", FNumero, u"FAMILLES", FFamille, u"Rub", FRubrique);
    FGenres = c.Exporter<TChampExportListeSimple>(*this, u"genres", false);
}

void TExportFamille::InitialiserExport(TCibleExport&) {
    TChampImportExport::SetLocaleMode(LCID_FRANCAIS);
    FCptData = 0;
    FListeFamille.clear();
    auto* sousFamilles = FXiBase->ObjetRequis<TXiSousFamille>();
    const auto* infos = sousFamilles->GetInfosChamps();
    // Sorting by family number, then by name, keeps the rubriques of a family on consecutive
    // lines. Without such an index the table's own order is used.
    TIndexComparaison_* index = ChercherIndexSurChamps(
        sousFamilles, {infos->GetInfoChamp(u"NumeroFamille"), infos->GetInfoChamp(u"Nom")});
    if (index)
        index->TrierNumeros(sousFamilles->ListeNumeros(), FListeFamille, true);
    else
        FListeFamille = sousFamilles->ListeNumeros();
    if (FProgression) {
        FProgression->SetValeurMax(uint32_t(FListeFamille.size()));
        FProgression->SetValeur(0);
    }
}

bool TExportFamille::ProchainTupleExport(TCibleExport&, TCorrespondanceExport&) {
    // The counter is raised before use: the first call makes it 1 and reads entry 0. With 3
    // sub-families the fourth call makes it 4 and ends the export.
    if (++FCptData > int(FListeFamille.size())) return false;
    const TypeSousFamille& sf = *FXiBase->ObjetRequis<TXiSousFamille>()->GetPointeurArticleExistant(
        FListeFamille[size_t(FCptData - 1)]);
    // A sub-family whose family is absent is still exported, with its rubrique but an empty family
    // name and no kinds.
    const TypeFamille* f =
        FXiBase->ObjetRequis<TXiFamille>()->GetPointeurArticle(sf.NumeroFamille, TModeArticleAbsent::Nul);
    // This is the line's rank in the export, not the number of the record.
    FNumero->FVal = QString::number(FCptData);
    FFamille->FVal = f ? f->Nom : QString();
    FGenres->FVal.clear();
    if (f)
        for (const TGF g : cGenres)
            if (f->Genres.Contient(g)) FGenres->FVal.append(NomGenreFamille(g));
    FRubrique->FVal = sf.Nom;
    return true;
}

TypeListeString TExportFamille::GetNomRefChampsParNomColonneAffichage(const QString&) {
    return {};
}

// --- Import ---

TImportFamille::TImportFamille(TBaseXiOV* ABase) : TImportOV(ABase) {}
TImportFamille::~TImportFamille() = default;

const std::vector<TypeViewImportExportPRS>& TImportFamille::ListeViewChamps() {
    return ColonnesFamille().Lignes();
}

void TImportFamille::DeclarerChamps() {
    TImportOV::DeclarerChamps();
    const TColonnesTable& c = ColonnesFamille();
    FFamille = c.AjouterImportAvecLargeur<TChampImportString>(*this, u"FAMILLES", true);
    FGenres = c.AjouterImport<TChampImportListeGenre>(*this, u"genres", true);
    c.DeclarerImport(*this);
    // Looked up after DeclarerImport, which creates this field from the column table.
    FRubrique = c.Champ<TChampImportString>(*this, u"Rub");
}

void TImportFamille::InitialiserImport(TCorrespondanceImport& ACorresp) {
    TImportOV::InitialiserImport(ACorresp);
    FNbLigneIgnoree = 0;
    if (!FRecherche && FXiBase) FRecherche = std::make_unique<TRechercheCreationOV>(*FXiBase);
}

bool TImportFamille::ValiderTuple(int, TCorrespondanceImport& ACorresp, const TypeHandlerImportExport&) {
    // A dry run accepts the line before any search, so nothing is created.
    if (FEnSimulation) return true;
    const QString nom = ValeurRenseignee(FFamille, ACorresp);
    const QString rubrique = ValeurRenseignee(FRubrique, ACorresp);
    // With two kinds on a new family, the first pass creates the family and the second finds it
    // and adds the other kind. A line without a kind is accepted and creates nothing.
    for (int i = 0; i < FGenres->NbValeurs(); ++i) {
        const TGF genre = FGenres->GetGenreFamille(i);
        bool cree = false;
        // A family found without the kind receives it; a refusal refuses the line.
        const uint32_t famille = FRecherche->TrouverOuCreerFamille(nom, genre, cree);
        if (famille == 0) return false;
        if (cree) AjouterCreationEntite(u"Famille"_qs, true);
        // Without a rubrique only the family is handled, and the loop goes on to the next kind.
        if (rubrique.isEmpty()) continue;
        FRecherche->TrouverOuCreerSousFamille(rubrique, famille, genre, cree);
        if (cree) AjouterCreationEntite(u"SousFamille"_qs, true);
    }
    return true;
}

}  // namespace orv
