/*
 * Carries responsibles between TXiResponsable records and lines of named columns, in both
 * directions from one column table. Each DeclarerChamps lets that table declare the plain fields,
 * binds them by name to members, and adds by hand those that need the database or depend on the
 * version. The export fixes a sorted list of record numbers in InitialiserExport, then
 * ProchainTupleExport fills the bound fields for one record per call. The import finds or creates
 * the record from name and first names, then passes the bound fields to the inherited
 * MettreAJourResponsable. Both directions dereference those members, so the fields must be
 * declared first.
 */
#include "exchange/tables/ImportExportParent.h"

#include "exchange/planning/RechercheCreationOV.h"
#include "exchange/tables/ColonnesTable.h"
#include "exchange/tables/ValeursLigneImport.h"
#include "foundation/settings/FonctionnaliteOV.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/planning/Responsable.h"
#include "model/schema/BaseXiOV.h"
#include "model/visu/RequetesVisuPersonnes.h"

namespace orv {

ORV_RESOURCESTRING(ExportParent_RS_Numero, u"N° d'enregistrement");
ORV_RESOURCESTRING(ExportParent_RS_Civilite, u"Civilité");
ORV_RESOURCESTRING(ExportParent_RS_Nom, u"Nom");
ORV_RESOURCESTRING(ExportParent_RS_Prenom, u"Prénom");
ORV_RESOURCESTRING(ExportParent_RS_Profession, u"Profession");
ORV_RESOURCESTRING(ExportParent_RS_Situation, u"Situation professionnelle");
ORV_RESOURCESTRING(ExportParent_RS_Adresse1, u"Adresse 1");
ORV_RESOURCESTRING(ExportParent_RS_Adresse2, u"Adresse 2");
ORV_RESOURCESTRING(ExportParent_RS_Adresse3, u"Adresse 3");
ORV_RESOURCESTRING(ExportParent_RS_Adresse4, u"Adresse 4");
ORV_RESOURCESTRING(ExportParent_RS_CP, u"Code postal");
ORV_RESOURCESTRING(ExportParent_RS_Ville, u"Ville");
ORV_RESOURCESTRING(ExportParent_RS_Province, u"Province");
ORV_RESOURCESTRING(ExportParent_RS_Pays, u"Pays");
ORV_RESOURCESTRING(ExportParent_RS_Email, u"Adresse e-mail");
ORV_RESOURCESTRING(ExportParent_RS_Fixe, u"Téléphone fixe");
ORV_RESOURCESTRING(ExportParent_RS_Portable, u"Téléphone portable");
ORV_RESOURCESTRING(ExportParent_RS_IndPort, u"Téléphone portable avec indicatif");
ORV_RESOURCESTRING(ExportParent_RS_Bureau, u"Téléphone du bureau");
ORV_RESOURCESTRING(ExportParent_RS_SMS, u"Accepte les SMS");
ORV_RESOURCESTRING(ExportParent_RS_Courrier, u"Destinataires des courriers");
// Not a column label: Categories uses this text as the heading over the address, e-mail and
// telephone rows.
ORV_RESOURCESTRING(ExportParent_RS_Coordonnees, u"Coordonnées");

namespace {

// The two kinds in a row are the export's, then the import's. Aucun leaves that side to the
// DeclarerChamps methods, which add the field by hand when they need it: Nom is a plain string on
// export but is declared apart on import, and Profession is the reverse. IndPort is written on
// export and has no field on import.
const TColonnesTable& ColonnesParent() {
    using enum TypeGenreColonne;
    static const TColonnesTable c = {
        {u"NUMERO", &ExportParent_RS_Numero, 10, Chaine},
        {u"Civilite", &ExportParent_RS_Civilite, 25, Chaine, Chaine, u"CIVILITE"},
        {u"Nom", &ExportParent_RS_Nom, 30, Chaine, Aucun, u"NOM"},
        {u"Prenom", &ExportParent_RS_Prenom, 25, Chaine, Aucun, u"PRENOM"},
        {u"Profession", &ExportParent_RS_Profession, 30, Aucun, Chaine, u"PROFESSION"},
        {u"Situation", &ExportParent_RS_Situation, 30, Aucun, Chaine, u"SITUATION"},
        {u"AD1", &ExportParent_RS_Adresse1, 60, Chaine, Chaine, u"ADRESSE1"},
        {u"AD2", &ExportParent_RS_Adresse2, 60, Chaine, Chaine, u"ADRESSE2"},
        {u"AD3", &ExportParent_RS_Adresse3, 60, Chaine, Chaine, u"ADRESSE3"},
        {u"AD4", &ExportParent_RS_Adresse4, 60, Chaine, Chaine, u"ADRESSE4"},
        {u"CP", &ExportParent_RS_CP, 5, Chaine, Chaine},
        {u"Ville", &ExportParent_RS_Ville, 30, Chaine, Chaine, u"VILLE"},
        {u"Province", &ExportParent_RS_Province, 2, Aucun, Aucun, u"PROVINCE"},
        {u"Pays", &ExportParent_RS_Pays, 30, Chaine, Chaine, u"PAYS"},
        {u"Email", &ExportParent_RS_Email, 60, Chaine, Chaine, u"EMAIL"},
        {u"Fixe", &ExportParent_RS_Fixe, 20, Chaine, Telephone, u"FIXE"},
        {u"Portable", &ExportParent_RS_Portable, 20, Aucun, Telephone, u"PORTABLE"},
        {u"IndPort", &ExportParent_RS_IndPort, 40, Aucun, Aucun, u"PORTINDIC"},
        {u"Bureau", &ExportParent_RS_Bureau, 20, Chaine, Telephone, u"TELBUREAU"},
        {u"SMS", &ExportParent_RS_SMS, 30, Booleen, Booleen},
        {u"Courrier", &ExportParent_RS_Courrier, 30, Booleen, Booleen, u"COURRIER"},
    };
    return c;
}

// The order matters: position i here names the column whose field is kept at position i of the
// address arrays, and the export fills that position from Adresse1 to Adresse4.
constexpr const char16_t* cAdresses[4] = {u"AD1", u"AD2", u"AD3", u"AD4"};

}  // namespace

// --- Export ---

void TExportParent::DeclarerChamps() {
    TExportOV::DeclarerChamps();
    const TColonnesTable& c = ColonnesParent();
    // The table creates its fields before Champ and Lier look them up by name; binding first would
    // find nothing to bind.
    c.DeclarerExport(*this);
    const auto chaine = [&](const char16_t* ANom) { return c.Champ<TChampExportString>(*this, ANom); };
    c.Lier(*this, u"NUMERO", FNumero, u"Civilite", FCivilite, u"Nom", FNom, u"Prenom", FPrenom);
    for (int i = 0; i < 4; ++i) FAdr[i] = chaine(cAdresses[i]);
    c.Lier(*this, u"CP", FCP, u"Ville", FVille, u"Pays", FPays, u"Email", FEmail, u"Fixe", FFixe, u"Bureau",
           FBureau, u"SMS", FSMS, u"Courrier", FCourrier);
    FProfession = c.Exporter<TChampExportProfessionOV>(*this, u"Profession", false, FXiBase);
    FSituation = c.Exporter<TChampExportSituationOV>(*this, u"Situation", false, FXiBase);
    // In other versions FProvince stays null, which is why ProchainTupleExport tests it before
    // use.
    if (VersionItalienne())
        FProvince = c.Exporter<TChampExportProvinceOV>(*this, u"Province", false, FXiBase);
    // Both columns receive the same mobile number; the boolean given to SetValeur later tells the
    // form with the country prefix from the one without.
    FPortable = c.Exporter<TChampExportPortableOV>(*this, u"Portable", false);
    FIndPort = c.Exporter<TChampExportPortableOV>(*this, u"IndPort", false);
}

// Takes the list of numbers once, so the number and order of the lines are settled before the
// first one is written. Clearing the list and the counter lets the same object run again from the
// start.
void TExportParent::InitialiserExport(TCibleExport&) {
    TChampImportExport::SetLocaleMode(LCID_FRANCAIS);
    FCptData = 0;
    FListeParents.clear();
    auto& responsables = *FXiBase->ObjetRequis<TXiResponsable>();
    responsables.CleIdentite()->TrierNumeros(responsables.ListeNumeros(), FListeParents, true);
    if (FProgression) {
        FProgression->SetValeurMax(uint32_t(FListeParents.size()));
        FProgression->SetValeur(0);
    }
}

bool TExportParent::ProchainTupleExport(TCibleExport&, TCorrespondanceExport&) {
    // The counter is one ahead of the index. With three responsibles, calls one to three read
    // positions 0 to 2 and the fourth returns false; an empty list ends on the first call.
    ++FCptData;
    if (FCptData > int(FListeParents.size())) return false;
    const TypeResponsable& r = *FXiBase->ObjetRequis<TXiResponsable>()->GetPointeurArticleExistant(
        FListeParents[size_t(FCptData - 1)]);
    auto& visu = *FXiBase->ObjetRequis<TRequetesVisuResponsable>();
    // The number written is the line's rank in this export, not the record's number, so it can
    // change from one export to the next.
    FNumero->FVal = QString::number(FCptData);
    FCivilite->FVal = visu.GetLibelleCivilite(r.NumeroCivilite);
    FNom->FVal = r.Nom;
    FPrenom->FVal = r.Prenoms;
    FProfession->SetValeur(r.NumeroProfession);
    FSituation->SetValeur(r.NumeroSituation);
    const QString* adresses[4] = {&r.Adresse.Adresse1, &r.Adresse.Adresse2, &r.Adresse.Adresse3,
                                  &r.Adresse.Adresse4};
    for (int i = 0; i < 4; ++i) FAdr[i]->FVal = *adresses[i];
    FCP->FVal = r.Adresse.CodePostal;
    FVille->FVal = visu.GetLibelleLieu(r.Adresse.Ville);
    if (FProvince) FProvince->SetValeur(r.Adresse.NumeroProvince);
    FPays->FVal = visu.GetLibellePays(r.Adresse.NumeroPays);
    FEmail->FVal = r.EMail;
    FFixe->FVal = r.TelephoneFixe;
    FPortable->SetValeur(r.TelephonePortable, false);
    FIndPort->SetValeur(r.TelephonePortable, true);
    FBureau->FVal = r.TelephoneBureau;
    FSMS->SetVal(r.SMSAutorise);
    FCourrier->SetVal(r.DestinataireEnvoiInfo);
    return true;
}

TypeListeString TExportParent::GetNomRefChampsParNomColonneAffichage(const QString&) {
    return {};
}

// --- Import ---

const std::vector<TypeViewImportExportPRS>& TImportParent::ListeViewChamps() {
    return ColonnesParent().Lignes();
}

const std::vector<TypeViewImportExportChampCategorie>& TImportParent::Categories() {
    static const std::vector<TypeViewImportExportChampCategorie> c = [] {
        std::vector<TypeViewImportExportChampCategorie> r;
        for (const char16_t* n : {u"AD1", u"AD2", u"AD3", u"AD4", u"CP", u"Ville", u"Province", u"Pays",
                                  u"Email", u"Fixe", u"Portable", u"IndPort", u"Bureau"})
            r.push_back({QString::fromUtf16(n), &ExportParent_RS_Coordonnees});
        return r;
    }();
    return c;
}

void TImportParent::DeclarerChamps() {
    TImportOV::DeclarerChamps();
    const TColonnesTable& c = ColonnesParent();
    const auto chaine = [&](const char16_t* ANom) { return c.Champ<TChampImportString>(*this, ANom); };
    // Forgets pointers from an earlier declaration, so that a field not declared this time, such
    // as Province outside the Italian version, is null.
    FChamps = {};
    FChamps.Nom = c.AjouterImportAvecLargeur<TChampImportString>(*this, u"Nom", true);
    FChamps.Prenom = c.AjouterImportAvecLargeur<TChampImportString>(*this, u"Prenom", true);
    c.DeclarerImport(*this);
    c.Lier(*this, u"Civilite", FChamps.Civilite, u"Profession", FChamps.Profession, u"Situation",
           FChamps.Situation);
    for (int i = 0; i < 4; ++i) FChamps.Adresse[i] = chaine(cAdresses[i]);
    c.Lier(*this, u"CP", FChamps.CodePostal, u"Ville", FChamps.Ville);
    if (VersionItalienne())
        FChamps.Province = c.AjouterImportAvecLargeur<TChampImportString>(*this, u"Province", false);
    c.Lier(*this, u"Pays", FChamps.Pays, u"Email", FChamps.Email, u"Fixe", FChamps.TelFixe, u"Portable",
           FChamps.Portable, u"Bureau", FChamps.Bureau, u"SMS", FChamps.SMS, u"Courrier", FChamps.Courrier);
}

// Searches with a model holding only the name and first names; the same model serves for the
// creation, and the line's other values come later through MettreAJourResponsable.
uint32_t TImportParent::TrouverOuCreer(bool& ACree) {
    ACree = false;
    auto& responsables = *FXiBase->ObjetRequis<TXiResponsable>();
    TypeResponsable modele;
    modele.Nom = FChamps.Nom->Val();
    modele.Prenoms = FChamps.Prenom->Val();
    const std::vector<uint32_t> memes = responsables.CleIdentite()->ListeNumerosCle(modele, 2);
    // One match is reused. With two homonyms already stored, memes holds 2 numbers and the line
    // makes a third record rather than picking one of them.
    if (memes.size() == 1) return memes.front();
    // None, or several that the line cannot tell apart: a new one.
    TNumero<TXiResponsable> numero;
    if (!AppelerServiceDeLaBase<IServiceResponsable>(
            FXiBase, [&](IServiceResponsable& s) { s.CreerSurModele(modele, numero); }))
        return 0;
    // The new record must be readable in the database before its number is returned; ACree turns
    // true only after this check, so a failed creation is not recorded.
    if (!responsables.GetPointeurArticle(uint32_t(numero), TModeArticleAbsent::Nul)) return 0;
    ACree = true;
    return uint32_t(numero);
}

bool TImportParent::ValiderTuple(int, TCorrespondanceImport& ACorresp, const TypeHandlerImportExport&) {
    // Leaves before any search, so a dry run creates nothing and does not show whether the line
    // would find its responsible.
    if (FEnSimulation) return true;
    bool cree = false;
    const uint32_t resp = TrouverOuCreer(cree);
    if (resp == 0) return false;
    // Recorded before the update: if the rewrite is then refused, the line returns false but the
    // new responsible stays recorded.
    if (cree) AjouterCreationEntite(u"Responsable"_qs, true);
    bool reecrit = false;
    if (!MettreAJourResponsable(resp, FChamps, ACorresp, reecrit)) return false;
    // A responsible made by this line is recorded as a creation only, even though its other fields
    // were written just after.
    if (!cree && reecrit) AjouterModificationEntite(u"Responsable"_qs, true);
    return true;
}

}  // namespace orv
