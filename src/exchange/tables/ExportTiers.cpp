// The ExportTiers layout: an outside tool reads the courses export as tab-separated lines
// without header, one resource and one lesson a line, in eight fixed columns.
#include "exchange/planning/ExportUtilitaires.h"
#include "exchange/tables/CatalogueTables.h"

namespace orv {

// Switching the layout on takes two independent calls: one fixes the target's text format and
// options, the other picks the columns of the courses table and the form of teachers' names. Two
// columns the table view may lack are added to it first, then chosen with six others. Switching
// off works on the same two columns and the name form.
ORV_RESOURCESTRING(ExportTiers_RS_CodePromotion, u"Code promotion (ExportTiers)");
ORV_RESOURCESTRING(ExportTiers_RS_CodeTDOption, u"Code TD ou Option (ExportTiers)");

namespace {

constexpr char16_t cChampDiplome[] = u"XT_DIP_CODE";
constexpr char16_t cChampTDOption[] = u"XT_TDOPT_CODE";

// Does nothing unless the table is an export whose Profs field is a resource export field.
void FormatEnseignants(TImportExport* ATable, const TypeParametresAffichage& AFormat) {
    auto* exp = dynamic_cast<TExport*>(ATable);
    if (!exp) return;
    if (auto* profs = dynamic_cast<TChampExportRessources*>(exp->GetChampParNomRef(u"Profs"_qs)))
        profs->SetFormat(AFormat);
}

void Deselectionner(TViewImportExportTable& AVue, const QString& APath) {
    AVue.SetNotExportChampParPositionExport(AVue.GetPositionExportParNom(APath));
}

}  // namespace

// Switching off only clears the flag: the separator, header and options set below keep their
// values.
void TViewExportCibleOV::InitialiserExportTiers(bool AAvecExportTiers) {
    TOptionsFormatExportOV& o = *FOptionsFormat;
    o.FExportExportTiers = AAvecExportTiers;
    if (!AAvecExportTiers) return;
    FTypeCible = tceTexteAvecSeparateur;
    FSeparateur = u'\t';
    FAvecEntete = false;
    o.FDureeEnDecimal = false;
    o.FDeployerLesRessources = true;
    o.FDetailParSeance = true;
    o.FNomCompletTDOptions = false;
    o.FUniquementPromotion = false;
    o.FProfPersoAvecCivilite = false;
    o.FProfPersoAvecNom = true;
    o.FProfPersoAvecPrenom = true;
}

void TViewExportBaseOV::InitialiserExportTiers(bool AAvecExportTiers) {
    TViewImportExportTable* vue = ViewTable();
    // Without a table view, or with a table other than Cours, both switching on and off leave
    // everything unchanged.
    if (!vue || GetNomRefTableCourante() != u"Cours") return;
    const QString diplome = QString::fromUtf16(cChampDiplome), tdOption = QString::fromUtf16(cChampTDOption);
    if (!AAvecExportTiers) {
        FormatEnseignants(Table(), {});
        if (vue->GetPositionExportParNom(diplome) >= 0) {
            vue->SupprimerLesDerniersChamps(2);
            Deselectionner(*vue, diplome);
        }
        if (vue->GetPositionExportParNom(tdOption) >= 0) Deselectionner(*vue, tdOption);
        return;
    }
    // Their width is past the fixed-column rule: added whatever it says, once.
    if (vue->GetPositionChampParNom(diplome) < 0)
        vue->AjouterChamps(std::vector<TypeViewImportExportPRS>{
            {diplome, &ExportTiers_RS_CodePromotion, 255}, {tdOption, &ExportTiers_RS_CodeTDOption, 255}});
    // Clears earlier choices, such as those from a saved settings file, so that just the eight
    // columns chosen below go out: five, then three.
    vue->SetChoixTous(false);
    const auto choisir = [&](const char16_t* ANom) {
        vue->SetExportChampParNom(Table()->GetPathChampParNomRef(QString::fromUtf16(ANom)));
    };
    for (const char16_t* n : {u"DTDEBUT", u"HRDEBUT", u"HRFIN", u"Code_MAT", u"NomPerso_ENS"}) choisir(n);
    // Matches the target's options: surname and first name, no title.
    FormatEnseignants(Table(), {TypeParametreAffichage::PAI_Nom, TypeParametreAffichage::PAI_Prenom});
    for (const char16_t* n : {u"NOMO_SAL", cChampDiplome, cChampTDOption}) choisir(n);
}

}  // namespace orv
