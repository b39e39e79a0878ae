/*
 * Exports the students of the planning base as table lines and imports such lines back, creating
 * or updating students with their promotions, families and two responsibles. Both directions draw
 * references, labels and widths from one column table, so a column is described once and then
 * bound to a field by each side's DeclarerChamps. The export sorts the student numbers up front,
 * then ProchainTupleExport walks them and RemplirLigne loads the fields. The import takes a line
 * through TrouverEleve, MettreAJour, Affecter and ImporterResponsable in that order, reading
 * records directly and changing them through services. ValiderTuple undoes nothing: what succeeded
 * before a failing step stays in the base.
 */
#include "exchange/tables/ImportExportEleve.h"

#include <algorithm>

#include "exchange/planning/RechercheCreationOV.h"
#include "exchange/tables/ColonnesTable.h"
#include "exchange/tables/ValeursLigneImport.h"
#include "foundation/settings/FonctionnaliteOV.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Eleve.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/Responsable.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "model/visu/RequetesVisuPersonnes.h"

namespace orv {

// These labels are shared: ExportEleve_RS_Nom, for example, titles the student's NOM column, the
// PROMOTION column and the name of both responsibles. Rewording one changes all the columns that
// point to it.
ORV_RESOURCESTRING(ExportEleve_RS_Numero, u"N° d'étudiant");
ORV_RESOURCESTRING(ExportEleve_RS_Civilite, u"Civilité");
ORV_RESOURCESTRING(ExportEleve_RS_Nom, u"Nom");
ORV_RESOURCESTRING(ExportEleve_RS_NomJF, u"Nom de jeune fille");
ORV_RESOURCESTRING(ExportEleve_RS_Prenom, u"Prénom");
ORV_RESOURCESTRING(ExportEleve_RS_DateNais, u"Né(e) le");
ORV_RESOURCESTRING(ExportEleve_RS_LieuNaiss, u"Lieu naissance");
ORV_RESOURCESTRING(ExportEleve_RS_Nationalite, u"Nationalité");
ORV_RESOURCESTRING(ExportEleve_RS_Sexe, u"Sexe");
ORV_RESOURCESTRING(ExportEleve_RS_NumNation, u"Numéro national");
ORV_RESOURCESTRING(ExportEleve_RS_Adresse1, u"Adresse 1");
ORV_RESOURCESTRING(ExportEleve_RS_Adresse2, u"Adresse 2");
ORV_RESOURCESTRING(ExportEleve_RS_Adresse3, u"Adresse 3");
ORV_RESOURCESTRING(ExportEleve_RS_Adresse4, u"Adresse 4");
ORV_RESOURCESTRING(ExportEleve_RS_CP, u"Code postal");
ORV_RESOURCESTRING(ExportEleve_RS_Ville, u"Ville");
ORV_RESOURCESTRING(ExportEleve_RS_Province, u"Province");
ORV_RESOURCESTRING(ExportEleve_RS_Pays, u"Pays");
ORV_RESOURCESTRING(ExportEleve_RS_Email, u"Adresse e-mail");
ORV_RESOURCESTRING(ExportEleve_RS_Fixe, u"Téléphone fixe");
ORV_RESOURCESTRING(ExportEleve_RS_Portable, u"Téléphone portable");
ORV_RESOURCESTRING(ExportEleve_RS_PortIndic, u"Téléphone portable avec indicatif");
// Serves twice: as the label of the "Promotions" root row and as the heading of the promotion
// category in TImportEleve::Categories.
ORV_RESOURCESTRING(ExportEleve_RS_Promotion, u"Promotion");
ORV_RESOURCESTRING(ExportEleve_RS_Code, u"Code");
ORV_RESOURCESTRING(ExportEleve_RS_UID, u"UID-Identifiant");
ORV_RESOURCESTRING(ExportEleve_RS_DateEntree, u"Date d'entrée");
ORV_RESOURCESTRING(ExportEleve_RS_DateSortie, u"Date de sortie");
ORV_RESOURCESTRING(ExportEleve_RS_Redoublant, u"Redoublant");
ORV_RESOURCESTRING(ExportEleve_RS_Cursus, u"Formation antérieure");
ORV_RESOURCESTRING(ExportEleve_RS_Admission, u"Modalité d'admission");
ORV_RESOURCESTRING(ExportEleve_RS_Famille, u"Famille");
ORV_RESOURCESTRING(ExportEleve_RS_CAS, u"Identifiant CAS");
ORV_RESOURCESTRING(ExportEleve_RS_NewCAS, u"Nouvel identifiant CAS");
ORV_RESOURCESTRING(ExportEleve_RS_NewUID, u"Nouvel UID-Identifiant");
ORV_RESOURCESTRING(ExportEleve_RS_IdCnx, u"Identifiant de connexion");
ORV_RESOURCESTRING(ExportEleve_RS_MDP, u"Mot de passe");
ORV_RESOURCESTRING(ExportEleve_RS_Parente, u"Lien de parenté");
ORV_RESOURCESTRING(ExportEleve_RS_Profession, u"Profession");
ORV_RESOURCESTRING(ExportEleve_RS_Situation, u"Situation professionnelle");
ORV_RESOURCESTRING(ExportEleve_RS_Bureau, u"Téléphone du bureau");
ORV_RESOURCESTRING(ExportEleve_RS_SMS, u"Accepte les SMS");
ORV_RESOURCESTRING(ExportEleve_RS_Courrier, u"Destinataires des courriers");
// This heading and the two that follow title categories of the import; no column uses them as its
// label.
ORV_RESOURCESTRING(ExportEleve_RS_Coordonnees, u"Coordonnées");
ORV_RESOURCESTRING(ExportEleve_RS_Responsable1, u"Responsable 1");
ORV_RESOURCESTRING(ExportEleve_RS_Responsable2, u"Responsable 2");

namespace {

using TGenre = TypeGenreRessource;

// The 21 columns of one responsible: reference suffix, label, width, kinds, file suffix.
struct TLigneResponsable {
    // Appended to "R1_" or "R2_" to form the column reference: "AD1" gives "R1_AD1". The export
    // and import declarations rebuild the same references from literals, so a suffix changed here
    // has to change there too.
    const char16_t* Suffixe;
    const TResourceString* Libelle;
    int Taille;
    bool Coordonnee;  // also in the contact category
    // Aucun leaves the field to the declaring code. Nom, for instance, has no import kind and
    // TImportEleve::DeclarerChamps builds it with ImporterAvecLargeur; IndPort has none either and
    // is not imported.
    TypeGenreColonne Export, Import;
    // Joined without the underscore, so "CIVILITE" becomes "R1CIVILITE". The suffixes in the table
    // have at most eight characters, which keeps these names within ten.
    const char16_t* Fichier;  // after "R1" or "R2"
};
// One description for both responsibles: ColonnesEleve runs through it once per prefix, and
// Categories reuses it to sort the same columns. Its order is therefore the order of the columns
// and of the category entries.
const std::vector<TLigneResponsable>& LignesResponsable() {
    using enum TypeGenreColonne;
    static const std::vector<TLigneResponsable> l = {
        {u"Civilite", &ExportEleve_RS_Civilite, 25, false, Chaine, Chaine, u"CIVILITE"},
        {u"Nom", &ExportEleve_RS_Nom, 30, false, Chaine, Aucun, u"NOM"},
        {u"Prenom", &ExportEleve_RS_Prenom, 25, false, Chaine, Aucun, u"PRENOM"},
        {u"Parente", &ExportEleve_RS_Parente, 30, false, Aucun, Chaine, u"PARENTE"},
        {u"Profession", &ExportEleve_RS_Profession, 30, false, Aucun, Chaine, u"PROFESS"},
        {u"Situation", &ExportEleve_RS_Situation, 30, false, Aucun, Chaine, u"SITUATI"},
        {u"AD1", &ExportEleve_RS_Adresse1, 60, true, Chaine, Chaine, u"ADRESSE1"},
        {u"AD2", &ExportEleve_RS_Adresse2, 60, true, Chaine, Chaine, u"ADRESSE2"},
        {u"AD3", &ExportEleve_RS_Adresse3, 60, true, Chaine, Chaine, u"ADRESSE3"},
        {u"AD4", &ExportEleve_RS_Adresse4, 60, true, Chaine, Chaine, u"ADRESSE4"},
        {u"CP", &ExportEleve_RS_CP, 5, true, Chaine, Chaine, u"CP"},
        {u"Ville", &ExportEleve_RS_Ville, 30, true, Chaine, Chaine, u"VILLE"},
        {u"Province", &ExportEleve_RS_Province, 2, true, Aucun, Aucun, u"PROVINCE"},
        {u"Pays", &ExportEleve_RS_Pays, 30, true, Chaine, Chaine, u"PAYS"},
        {u"Email", &ExportEleve_RS_Email, 60, true, Chaine, Chaine, u"EMAIL"},
        {u"Fixe", &ExportEleve_RS_Fixe, 20, true, Chaine, Telephone, u"FIXE"},
        {u"Portable", &ExportEleve_RS_Portable, 20, true, Aucun, Telephone, u"PORTABLE"},
        {u"IndPort", &ExportEleve_RS_PortIndic, 40, true, Aucun, Aucun, u"PORTINDI"},
        {u"Bureau", &ExportEleve_RS_Bureau, 20, true, Chaine, Telephone, u"BUREAU"},
        {u"SMS", &ExportEleve_RS_SMS, 30, false, Booleen, Booleen, u"SMS"},
        {u"Courrier", &ExportEleve_RS_Courrier, 30, false, Booleen, Booleen, u"COURRIER"},
    };
    return l;
}

// Built on first use and shared by export and import. Callers keep references to it, which stay
// valid because the table is static and is handed out as const.
const TColonnesTable& ColonnesEleve() {
    static const TColonnesTable c = [] {
        using enum TypeGenreColonne;
        // A row reads: reference, label, width, export kind, import kind, file name. The "Eleve"
        // and "Promotions" rows, of width 0, are roots that ConstruireListeViewChamps has
        // replaced. Rows without an export kind, such as NOM or SEXE, are not plain export fields:
        // they belong to a root or are built explicitly in DeclarerChamps.
        TColonnesTable r = {
            {u"NUMERO", &ExportEleve_RS_Numero, 10, Chaine},
            {u"Eleve", nullptr, 0},
            {u"CIV", &ExportEleve_RS_Civilite, 25, Aucun, Chaine},
            {u"NOM", &ExportEleve_RS_Nom, 30},
            {u"NOMJF", &ExportEleve_RS_NomJF, 30, Chaine, Chaine},
            {u"PRENOM", &ExportEleve_RS_Prenom, 25, Aucun, Chaine},
            {u"DATEDENAIS", &ExportEleve_RS_DateNais, 10, Date, Date},
            {u"LIEUNAISS", &ExportEleve_RS_LieuNaiss, 30, Chaine, Chaine},
            {u"NATIONALIT", &ExportEleve_RS_Nationalite, 30, Chaine, Chaine},
            {u"SEXE", &ExportEleve_RS_Sexe, 4},
            {u"NUMERONATI", &ExportEleve_RS_NumNation, 16, Chaine, Chaine},
            {u"ADRESSE1", &ExportEleve_RS_Adresse1, 60, Chaine, Chaine},
            {u"ADRESSE2", &ExportEleve_RS_Adresse2, 60, Chaine, Chaine},
            {u"ADRESSE3", &ExportEleve_RS_Adresse3, 60, Chaine, Chaine},
            {u"ADRESSE4", &ExportEleve_RS_Adresse4, 60, Chaine, Chaine},
            {u"CP", &ExportEleve_RS_CP, 5, Chaine, Chaine},
            {u"VILLE", &ExportEleve_RS_Ville, 30, Chaine, Chaine},
            {u"PROVINCE", &ExportEleve_RS_Province, 2},
            {u"PAYS", &ExportEleve_RS_Pays, 30, Chaine, Chaine},
            {u"EMAIL", &ExportEleve_RS_Email, 60, Chaine, Chaine},
            {u"FIXE", &ExportEleve_RS_Fixe, 20, Chaine, Telephone},
            {u"PORTABLE", &ExportEleve_RS_Portable, 20, Aucun, Telephone},
            {u"PORTINDIC", &ExportEleve_RS_PortIndic, 40},
            {u"Promotions", &ExportEleve_RS_Promotion, 0},
            {u"CODEPROMO", &ExportEleve_RS_Code, 255},
            {u"PROMOTION", &ExportEleve_RS_Nom, 255},
            {u"ID_EXT_PRO", &ExportEleve_RS_UID, 255},
            {u"DtINPROMO", &ExportEleve_RS_DateEntree, 255},
            {u"DtOUTPROMO", &ExportEleve_RS_DateSortie, 255},
            {u"REDOUBLANT", &ExportEleve_RS_Redoublant, 10, Booleen, Booleen},
            {u"CURSUS", &ExportEleve_RS_Cursus, 60, Chaine, Chaine, u"FORM_ANTE"},
            {u"MODEADMISS", &ExportEleve_RS_Admission, 60, Aucun, Chaine},
            {u"FAMILLE", &ExportEleve_RS_Famille, 62},
            {u"CAS", &ExportEleve_RS_CAS, 80},
            {u"NEW_CAS", &ExportEleve_RS_NewCAS, 80, Aucun, Chaine},
            {u"UID", &ExportEleve_RS_UID, 80},
            {u"NEW_UID", &ExportEleve_RS_NewUID, 80, Aucun, Chaine},
            {u"IdCnx", &ExportEleve_RS_IdCnx, 80, Chaine, Chaine, u"IDCNX"},
            {u"MDP", &ExportEleve_RS_MDP, 30},
        };
        // Adds 21 columns per responsible, 42 in all, with all of R1 before R2. For the prefix
        // "R1_" and the suffix "Ville", the reference is "R1_Ville", while left(2) drops the
        // underscore to give the file name "R1VILLE".
        for (const char16_t* p : {u"R1_", u"R2_"})
            for (const TLigneResponsable& l : LignesResponsable())
                r.Ajouter(QString::fromUtf16(p) + QString::fromUtf16(l.Suffixe), l.Libelle, l.Taille,
                          l.Export, l.Import,
                          QStringView(p).left(2).toString() + QString::fromUtf16(l.Fichier), true);
        return r;
    }();
    return c;
}

// Export and import both loop over these names, and index i also selects Adresse1 to Adresse4 of
// the record, so the order must stay that of the address lines.
constexpr const char16_t* cAdressesEleve[4] = {u"ADRESSE1", u"ADRESSE2", u"ADRESSE3", u"ADRESSE4"};

// A service's result: none, or one that is no error.
bool SansErreur(const Ref<IResultat>& AResultat) {
    return !AResultat || !AResultat->EstErreur();
}

// Used to compare names regardless of case. Accents still count: "é" and "É" become equal, "e" and
// "é" do not.
QString Majuscules(const QString& ATexte) {
    return ATexte.toUpper();
}

}  // namespace

// --- Export ---

TListeViewImportExportChamps TExportEleve::ConstruireListeViewChamps(bool) {
    // Copies the shared rows into a list the caller owns, then has the two roots replaced one
    // after the other, the second call working on the result of the first. The root names must
    // match the table's rows and the fields made in DeclarerChamps.
    TListeViewImportExportChamps l;
    // The "Eleve" row has no label, hence the test before LoadResString; it gets an empty text
    // until its replacement.
    for (const TypeViewImportExportPRS& r : ColonnesEleve().Lignes())
        l.push_back({r.NomRef, r.NomAffichage ? LoadResString(*r.NomAffichage) : QString(), r.TailleFixe});
    l = TChampExportRessources::RemplacerRacineListeViewChamps(u"Eleve"_qs, l);
    return TChampExportPromotions::RemplacerRacineListeViewChamps(u"Promotions"_qs, l);
}

// Fills the set of field pointers of one responsible from a prefix, "R1_" or "R2_". Plain fields
// are fetched with Champ, so DeclarerExport has to have run first; columns whose export kind is
// Aucun are created here with Exporter.
void TExportEleve::DeclarerResponsable(const QString& APrefixe, TChampsResponsable& AChamps) {
    const TColonnesTable& c = ColonnesEleve();
    const auto nom = [&](QStringView ANom) { return APrefixe + ANom.toString(); };
    const auto chaine = [&](QStringView ANom) { return c.Champ<TChampExportString>(*this, nom(ANom)); };
    AChamps.Civilite = chaine(u"Civilite");
    AChamps.Nom = chaine(u"Nom");
    AChamps.Prenom = chaine(u"Prenom");
    AChamps.Parente = c.Exporter<TChampExportParenteOV>(*this, nom(u"Parente"), false, FXiBase);
    AChamps.Profession = c.Exporter<TChampExportProfessionOV>(*this, nom(u"Profession"), false, FXiBase);
    AChamps.Situation = c.Exporter<TChampExportSituationOV>(*this, nom(u"Situation"), false, FXiBase);
    // The columns are numbered from 1 and the array from 0: i = 0 fetches "AD1", i = 3 fetches
    // "AD4".
    for (int i = 0; i < 4; ++i) AChamps.Adresse[i] = chaine(u"AD"_qs + QString::number(i + 1));
    AChamps.CodePostal = chaine(u"CP");
    AChamps.Ville = chaine(u"Ville");
    // The province exists as a field in the Italian version alone. RemplirResponsable therefore
    // tests the pointer before using it.
    if (VersionItalienne())
        AChamps.Province = c.Exporter<TChampExportProvinceOV>(*this, nom(u"Province"), false, FXiBase);
    AChamps.Pays = chaine(u"Pays");
    AChamps.Email = chaine(u"Email");
    AChamps.Fixe = chaine(u"Fixe");
    // Two columns come from the same stored mobile number; RemplirResponsable tells them apart
    // with the second argument of SetValeur, false here and true for IndPort.
    AChamps.Portable = c.Exporter<TChampExportPortableOV>(*this, nom(u"Portable"), false);
    AChamps.IndPort = c.Exporter<TChampExportPortableOV>(*this, nom(u"IndPort"), false);
    AChamps.Bureau = chaine(u"Bureau");
    AChamps.SMS = c.Champ<TChampExportBoolean>(*this, nom(u"SMS"));
    AChamps.Courrier = c.Champ<TChampExportBoolean>(*this, nom(u"Courrier"));
}

void TExportEleve::DeclarerChamps() {
    // The base class declares its part first, then the table declares the plain columns; the Champ
    // and Lier calls below bind members to them and so depend on that order.
    TExportOV::DeclarerChamps();
    const TColonnesTable& c = ColonnesEleve();
    c.DeclarerExport(*this);
    const auto chaine = [&](const char16_t* ANom) { return c.Champ<TChampExportString>(*this, ANom); };
    using enum TypeChampsRessource;
    FNumero = chaine(u"NUMERO");
    // The student's and promotions' roots: their members are their own columns.
    FEleve = AjouterChamp(std::make_unique<TChampExportEtudiants>(
        u"Eleve"_qs, TypeSetChampsRessources{tresCivilite, tresNom, tresPrenom, tresUID, tresCAS, tresCode}));
    FPromotions = AjouterChamp(std::make_unique<TChampExportPromotionsDEleve>(u"Promotions"_qs));
    // Lier takes a reference and a member in turn, so a column is added as a pair of arguments; a
    // shifted pair would bind the wrong field.
    c.Lier(*this, u"NOMJF", FNomJF, u"DATEDENAIS", FDDN, u"LIEUNAISS", FLieuNaiss, u"NATIONALIT", FNation);
    FSexe = c.Exporter<TChampExportSexe>(*this, u"SEXE", false);
    FEmail = chaine(u"EMAIL");
    for (int i = 0; i < 4; ++i) FAdr[i] = chaine(cAdressesEleve[i]);
    c.Lier(*this, u"CP", FCP, u"VILLE", FVille);
    // Without this call FProvince has no field to fill, which is why RemplirLigne tests it.
    if (VersionItalienne())
        FProvince = c.Exporter<TChampExportProvinceOV>(*this, u"PROVINCE", false, FXiBase);
    c.Lier(*this, u"PAYS", FPays, u"FIXE", FFixe);
    FPortable = c.Exporter<TChampExportPortableOV>(*this, u"PORTABLE", false);
    FIndicTel = c.Exporter<TChampExportPortableOV>(*this, u"PORTINDIC", false);
    c.Lier(*this, u"NUMERONATI", FNumNation, u"REDOUBLANT", FRedoublant, u"CURSUS", FCursus);
    FAdmission = c.Exporter<TChampExportAdmissionOV>(*this, u"MODEADMISS", false, FXiBase);
    FIdCnx = chaine(u"IdCnx");
    // Declared whatever columns are chosen, because the number of families decides how many lines
    // a student takes in the one-per-line format.
    FFamilles =
        c.Exporter<TChampExportFamillesOV>(*this, u"FAMILLE", TypeGenreFamilles::GF_Eleves, true, FXiBase);
    DeclarerResponsable(u"R1_"_qs, FResp[0]);
    DeclarerResponsable(u"R2_"_qs, FResp[1]);
}

void TExportEleve::InitialiserExport(TCibleExport&) {
    // Set on the field class and not on this export's own fields, before the first value is
    // written, so that dates and numbers follow the French conventions.
    TChampImportExport::SetLocaleMode(LCID_FRANCAIS);
    // 0 means that no line has been produced yet; ProchainTupleExport then counts students from 1.
    // The sub-line counter starts directly at 1, the value that makes a student's fields load.
    FCptData = 0;
    FCptSsLigne = 1;
    FListeEtudiants.clear();
    // Every export takes every student, in the table's principal order: the extraction
    // and what is shown are a client's, and the server's base keeps every student visible.
    // (An export other than the automatic one would otherwise write no line.)
    auto& eleves = *FXiBase->ObjetRequis<TXiEleve>();
    // The numbers are sorted once, into a list of the export's own. The records themselves are
    // read later, line by line, through GetPointeurArticleExistant, so the students listed must
    // still exist when their turn comes.
    eleves.CleNomPrenomDate()->TrierNumeros(eleves.ListeNumeros(), FListeEtudiants, true);
    // The progress display is optional; when there is one, its scale is in students and not in
    // written lines.
    if (FProgression) {
        FProgression->SetValeurMax(uint32_t(FListeEtudiants.size()));
        FProgression->SetValeur(0);
    }
}

bool TExportEleve::ProchainTupleExport(TCibleExport& ACible, TCorrespondanceExport& ACorresp) {
    // Moves to the next line and returns false past the last student. In the one-per-line format,
    // a first student with two families and a second with one give the numbers "1.001", "1.002"
    // and "2.001"; the fourth call brings FCptData to 3, above the list's size of 2, and ends the
    // export. In other formats a student takes one line.
    const bool uneParLigne = ACible.GetOptionsFormat()->FOptionListe == tfelUneParLigne;
    if (FCptData < 1) {
        // The families give the lines even when they are not written: the field is then
        // set up here, as the writing would have done.
        if (!ACorresp.ConcerneChamp(FFamilles)) FFamilles->Initialiser(*ACible.GetOptionsFormat());
        FCptData = 1;
    } else if (uneParLigne) {
        // The families give the lines, whether or not they are among the exported fields.
        if (++FCptSsLigne > std::max(1, FFamilles->GetNombreLignes())) {
            FCptSsLigne = 1;
            ++FCptData;
        }
    } else {
        ++FCptData;
    }
    // Also covers an empty list: the first call sets FCptData to 1, which exceeds 0, and no record
    // is read.
    if (FCptData > int(FListeEtudiants.size())) return false;
    // Loading happens on a student's first sub-line; the following ones reuse the values already
    // in the fields. Outside the one-per-line format the sub-line counter stays at 1, so each
    // student is loaded.
    if (FCptSsLigne == 1) RemplirLigne(ACible);
    // The number written is the student's position in this export, not the record number in the
    // base.
    FNumero->FVal = QString::number(FCptData);
    // The padding to three digits keeps sub-lines in order when sorted as text, "1.002" before
    // "1.010". rightJustified does not cut longer numbers, so a thousandth sub-line would read
    // "1.1000".
    if (uneParLigne) FNumero->FVal += u'.' + QString::number(FCptSsLigne).rightJustified(3, u'0');
    return true;
}

void TExportEleve::RemplirLigne(TCibleExport& ACible) {
    // FCptData counts from 1 and the vector from 0. ProchainTupleExport has already checked the
    // upper bound.
    const uint32_t n = FListeEtudiants[size_t(FCptData - 1)];
    const TypeEleve& e = *FXiBase->ObjetRequis<TXiEleve>()->GetPointeurArticleExistant(n);
    // The record holds numbers for places, countries and nationalities; this object turns them
    // into the texts that are written.
    auto& visu = *FXiBase->ObjetRequis<TRequetesVisuEleve>();
    TOptionsFormatImportExport& format = *ACible.GetOptionsFormat();
    FEleve->SetUneValeur(FXiBase, n);
    FNomJF->FVal = e.NomJF;
    FDDN->FVal = e.InfoNaissance.Date;
    FLieuNaiss->FVal = visu.GetLibelleLieu(e.InfoNaissance.NumeroLieu);
    FNation->FVal = visu.GetLibelleNationalite(e.InfoNaissance.Nationalite);
    FSexe->SetValeur(e.InfoNaissance.Sexe);
    FEmail->FVal = e.Email;
    const QString* adresses[4] = {&e.Adresse.Adresse1, &e.Adresse.Adresse2, &e.Adresse.Adresse3,
                                  &e.Adresse.Adresse4};
    for (int i = 0; i < 4; ++i) FAdr[i]->FVal = *adresses[i];
    FCP->FVal = e.Adresse.CodePostal;
    FVille->FVal = visu.GetLibelleLieu(e.Adresse.Ville);
    if (FProvince) FProvince->SetValeur(e.Adresse.NumeroProvince);
    FPays->FVal = visu.GetLibellePays(e.Adresse.NumeroPays);
    FFixe->FVal = e.Telephone.Fixe;
    // One stored mobile number feeds both fields, the flag selecting the form with the dialling
    // code for FIndicTel.
    FPortable->SetValeur(e.Telephone.Portable, false);
    FIndicTel->SetValeur(e.Telephone.Portable, true);
    FNumNation->FVal = e.NumeroNational;
    // Options of another type make the cast null; both promotion settings then count as false
    // instead of stopping the export.
    const auto* options = dynamic_cast<const TOptionsFormatExportOV*>(&format);
    FPromotions->SetPromoEleve(FXiBase, n, options && options->FUniquementPromotion,
                               options && options->FNomCompletTDOptions);
    FRedoublant->SetVal(e.InfoAnnee.Redoublant);
    FCursus->FVal = e.InfoAnnee.Cursus;
    FAdmission->SetValeur(e.InfoAnnee.NumeroModaliteAdmission);
    FIdCnx->FVal = e.IdentifiantConnexion;
    // Has to run for each student, even when the family column is not exported:
    // ProchainTupleExport asks this field for its number of lines on the next call.
    FFamilles->SetValeur(format, n, -1);
    // The first two links in the links table's order give the two responsibles.
    auto& liens = *FXiBase->ObjetRequis<TXiRelationEleveResponsable>();
    const std::vector<uint32_t> relations = liens.RelationsDEleve(n);
    for (size_t i = 0; i < 2; ++i) {
        if (i < relations.size()) {
            const TypeRelationEleveResponsable& r = *liens.GetPointeurArticleExistant(relations[i]);
            RemplirResponsable(FResp[i], r.NumeroResponsable, r.NumeroLienParente);
        } else {
            // Number 0 empties the block. Without this call, a student with one responsible would
            // be written with the second responsible of the student before.
            RemplirResponsable(FResp[i], 0, 0);
        }
    }
}

void TExportEleve::RemplirResponsable(TChampsResponsable& AChamps, uint32_t AResponsable,
                                      uint32_t ALienParente) {
    // Stands in for an absent responsible, so that the assignments below need no test and write
    // default values over those of the previous line.
    const TypeResponsable vide;
    // Two cases lead to the empty record: number 0, which is not looked up, and a number whose
    // record no longer exists, for which the Nul mode gives a null pointer.
    const TypeResponsable* p = AResponsable ? FXiBase->ObjetRequis<TXiResponsable>()->GetPointeurArticle(
                                                  AResponsable, TModeArticleAbsent::Nul)
                                            : nullptr;
    const TypeResponsable& r = p ? *p : vide;
    auto& visu = *FXiBase->ObjetRequis<TRequetesVisuEleve>();
    AChamps.Civilite->FVal = visu.GetLibelleCivilite(r.NumeroCivilite);
    AChamps.Nom->FVal = r.Nom;
    AChamps.Prenom->FVal = r.Prenoms;
    // The relationship belongs to the link and not to the person, so it is cleared separately when
    // no responsible was found.
    AChamps.Parente->SetValeur(p ? ALienParente : 0);
    AChamps.Profession->SetValeur(r.NumeroProfession);
    AChamps.Situation->SetValeur(r.NumeroSituation);
    const QString* adresses[4] = {&r.Adresse.Adresse1, &r.Adresse.Adresse2, &r.Adresse.Adresse3,
                                  &r.Adresse.Adresse4};
    for (int i = 0; i < 4; ++i) AChamps.Adresse[i]->FVal = *adresses[i];
    AChamps.CodePostal->FVal = r.Adresse.CodePostal;
    AChamps.Ville->FVal = visu.GetLibelleLieu(r.Adresse.Ville);
    if (AChamps.Province) AChamps.Province->SetValeur(r.Adresse.NumeroProvince);
    AChamps.Pays->FVal = visu.GetLibellePays(r.Adresse.NumeroPays);
    AChamps.Email->FVal = r.EMail;
    AChamps.Fixe->FVal = r.TelephoneFixe;
    AChamps.Portable->SetValeur(r.TelephonePortable, false);
    AChamps.IndPort->SetValeur(r.TelephonePortable, true);
    AChamps.Bureau->FVal = r.TelephoneBureau;
    AChamps.SMS->SetVal(r.SMSAutorise);
    AChamps.Courrier->SetVal(r.DestinataireEnvoiInfo);
}

TypeListeString TExportEleve::GetNomRefChampsParNomColonneAffichage(const QString&) {
    return {};
}

// --- Import ---

const std::vector<TypeViewImportExportPRS>& TImportEleve::ListeViewChamps() {
    // The shared rows as they stand, roots included; the replacement done by
    // ConstruireListeViewChamps concerns the export's list.
    return ColonnesEleve().Lignes();
}

const std::vector<TypeViewImportExportChampCategorie>& TImportEleve::Categories() {
    // A column may belong to several categories. A responsible's contact columns are entered
    // twice, under that responsible and under the contact heading: "R1_Email" appears in both.
    // That makes 12 student contact entries, 5 promotion entries and 34 per responsible (21 plus
    // 13), 85 in all.
    static const std::vector<TypeViewImportExportChampCategorie> c = [] {
        std::vector<TypeViewImportExportChampCategorie> r;
        for (const char16_t* n : {u"ADRESSE1", u"ADRESSE2", u"ADRESSE3", u"ADRESSE4", u"CP", u"VILLE",
                                  u"PROVINCE", u"PAYS", u"EMAIL", u"FIXE", u"PORTABLE", u"PORTINDIC"})
            r.push_back({QString::fromUtf16(n), &ExportEleve_RS_Coordonnees});
        for (const char16_t* n : {u"CODEPROMO", u"PROMOTION", u"ID_EXT_PRO", u"DtINPROMO", u"DtOUTPROMO"})
            r.push_back({QString::fromUtf16(n), &ExportEleve_RS_Promotion});
        const TResourceString* categories[2] = {&ExportEleve_RS_Responsable1, &ExportEleve_RS_Responsable2};
        for (int i = 0; i < 2; ++i) {
            const QString prefixe = i == 0 ? u"R1_"_qs : u"R2_"_qs;
            for (const TLigneResponsable& l : LignesResponsable())
                r.push_back({prefixe + QString::fromUtf16(l.Suffixe), categories[i]});
            // A second pass rather than a test in the first loop keeps the 21 entries of the
            // responsible together, ahead of the 13 contact ones.
            for (const TLigneResponsable& l : LignesResponsable())
                if (l.Coordonnee)
                    r.push_back({prefixe + QString::fromUtf16(l.Suffixe), &ExportEleve_RS_Coordonnees});
        }
        return r;
    }();
    return c;
}

void TImportEleve::DeclarerChamps() {
    TImportOV::DeclarerChamps();
    const TColonnesTable& c = ColonnesEleve();
    const auto chaine = [&](const char16_t* ANom) { return c.Champ<TChampImportString>(*this, ANom); };
    // Read once because the province column is declared in three places: for the student and for
    // each of the two responsibles.
    const bool italie = VersionItalienne();

    DeclarerIdentifiantOuNom(c);
    FMdp = DeclarerMotDePasse(c);
    c.DeclarerImport(*this);
    c.Lier(*this, u"NEW_CAS", FNewCAS, u"NEW_UID", FNewId, u"IdCnx", FIdCnx, u"CIV", FCivilite, u"NOMJF",
           FNomJF, u"PRENOM", FPrenom, u"DATEDENAIS", FDateNaiss, u"LIEUNAISS", FLieuNaiss, u"NATIONALIT",
           FNation);
    FSexe = c.AjouterImport<TChampImportSexe>(*this, u"SEXE", false);
    FEmail = chaine(u"EMAIL");
    for (int i = 0; i < 4; ++i) FAdresse[i] = chaine(cAdressesEleve[i]);
    c.Lier(*this, u"CP", FCodePostal, u"VILLE", FVille);
    // FProvince is bound in the Italian version alone; MettreAJour tests it before touching the
    // province.
    if (italie) FProvince = c.AjouterImportAvecLargeur<TChampImportString>(*this, u"PROVINCE", false);
    c.Lier(*this, u"PAYS", FPays, u"FIXE", FTelFixe, u"PORTABLE", FPortable, u"NUMERONATI", FNumNation,
           u"REDOUBLANT", FRedouble, u"CURSUS", FCursus, u"MODEADMISS", FAdmission);

    // The promotion columns are created detached, not added directly, because they are to become
    // members of the DIPLOME composite below. They hold parallel lists: value i of each describes
    // the same assignment.
    auto code = c.Importer<TChampImportPromotionsOV>(u"CODEPROMO", false);
    auto entree = c.Importer<TChampImportListeDate>(u"DtINPROMO", false);
    auto sortie = c.Importer<TChampImportListeDate>(u"DtOUTPROMO", false);
    // A date outside the planning's year is not the line's error: the assignment drops it
    // and is made all the same.
    auto idExt = c.ImporterAvecLargeur<TChampImportListe>(u"ID_EXT_PRO", false);
    auto promotion = c.Importer<TChampImportPromotionsOV>(u"PROMOTION", false);
    // The plain pointers must be taken before the moves below, which leave these unique_ptr empty.
    // They stay usable because moving a unique_ptr transfers ownership without moving the field.
    FDiplomeCode = code.get();
    FDiplomeDtDeb = entree.get();
    FDiplomeDtFin = sortie.get();
    FDiplomeID = idExt.get();
    FDiplomeNom = promotion.get();
    // An inner group holds the two ways to name a promotion, by external identifier or by name. It
    // becomes the last member of the outer group, next to the code and the two dates. Affecter
    // reads the fields through the pointers and does not depend on this nesting.
    std::vector<std::unique_ptr<TChampImportExport>> idDiplome;
    idDiplome.push_back(std::move(idExt));
    idDiplome.push_back(std::move(promotion));
    std::vector<std::unique_ptr<TChampImportExport>> diplome;
    diplome.push_back(std::move(code));
    diplome.push_back(std::move(entree));
    diplome.push_back(std::move(sortie));
    diplome.push_back(TChampImportExport::CreateComposite<TChampImportComposite>(std::move(idDiplome),
                                                                                 u"IDDIPLOME"_qs, true));
    AjouterChamp(
        TChampImportExport::CreateComposite<TChampImportComposite>(std::move(diplome), u"DIPLOME"_qs, false));
    FFamille = c.AjouterImport<TChampImportFamillesOV>(*this, u"FAMILLE", false, TypeGenreFamilles::GF_Eleves,
                                                       FXiBase);

    // Builds the same set of fields for both responsibles, from the same suffixes as the export;
    // just the prefix, the target structure and the composite's name differ.
    for (int k = 0; k < 2; ++k) {
        TImportResponsable& r = k == 0 ? Resp1 : Resp2;
        const QString p = k == 0 ? u"R1_"_qs : u"R2_"_qs;
        std::vector<std::unique_ptr<TChampImportExport>> m;
        // Hands ownership of the field to the vector m and returns a plain pointer for the
        // structure. The inner c is that pointer and hides the column table of the same name.
        const auto garder = [&m](auto AChamp) {
            auto* c = AChamp.get();
            m.push_back(std::move(AChamp));
            return c;
        };
        // The field class is deduced from the type of the member passed in, so changing a member's
        // type in TImportResponsable also changes the kind of field created here.
        const auto declare = [&](const char16_t* ASuffixe, auto*& AChamp) {
            AChamp = garder(c.ImportDeclare<std::remove_reference_t<decltype(*AChamp)>>(
                p + QString::fromUtf16(ASuffixe)));
        };
        // Name and first name have no import kind in the table, so they are built with
        // ImporterAvecLargeur and not through declare.
        r.Nom = garder(c.ImporterAvecLargeur<TChampImportString>(p + u"Nom"_qs, true));
        declare(u"Civilite", r.Civilite);
        r.Prenom = garder(c.ImporterAvecLargeur<TChampImportString>(p + u"Prenom"_qs, true));
        declare(u"Parente", r.Parente);
        declare(u"Profession", r.Profession);
        declare(u"Situation", r.Situation);
        for (int i = 0; i < 4; ++i)
            r.Adresse[i] = garder(c.ImportDeclare<TChampImportString>(p + u"AD"_qs + QString::number(i + 1)));
        declare(u"CP", r.CodePostal);
        declare(u"Ville", r.Ville);
        // Same condition as for the student: elsewhere no province field joins the composite.
        if (italie) r.Province = garder(c.ImporterAvecLargeur<TChampImportString>(p + u"Province"_qs, false));
        declare(u"Pays", r.Pays);
        declare(u"Email", r.Email);
        declare(u"Fixe", r.TelFixe);
        declare(u"Portable", r.Portable);
        declare(u"Bureau", r.Bureau);
        declare(u"SMS", r.SMS);
        declare(u"Courrier", r.Courrier);
        // The composite takes over the fields, in the order of the garder calls; the pointers kept
        // in the structure then refer to fields it owns.
        AjouterChamp(TChampImportExport::CreateComposite<TChampImportComposite>(
            std::move(m), k == 0 ? u"RESP1"_qs : u"RESP2"_qs, false));
    }
}

void TImportEleve::PreparerImport(TOptionsFormatImportExport& AOptions) {
    // The base class prepares itself first. The option below is read here, before any line, and
    // holds for the whole import.
    TImportPersonneOV::PreparerImport(AOptions);
    const auto* options = dynamic_cast<const TOptionsFormatImportOV*>(&AOptions);
    // With options of another type the flag is false, so existing promotions are kept unless the
    // right options ask for their removal.
    FDetruireAffectationEtudiant = options && options->FDetruireAffectationEtudiant;
}

template <class I, class F>
bool TImportEleve::Appeler(F&& AAppel) {
    // Result of a service call as a bool: the value returned by AAppel, or false when the service
    // refuses. Callers wrapping a setter without result therefore end their lambda with return
    // true, so that false keeps meaning refusal.
    return AppelerServiceLocal<I, TypeRepliAppelLocal::SurRefus>(
        FXiBase->ProxiesServices(), ContexteEnCours(), false, [&](I& s) { return AAppel(s); });
}

bool TImportEleve::ValiderTuple(int, TCorrespondanceImport& ACorresp, const TypeHandlerImportExport&) {
    // A dry run stops here, before the search, because TrouverEleve may already create a student.
    if (FEnSimulation) return true;
    bool cree = false, homonyme = false;
    // 0 covers a failed creation as well as a line whose identifiers and names contradict the
    // student found; both reject the line.
    const uint32_t eleve = TrouverEleve(ACorresp, cree, homonyme);
    if (eleve == 0) return false;
    // A new student has no promotion to lose, so removal concerns existing ones. It comes before
    // Affecter, which would otherwise have its new assignments removed, and it takes place even
    // when the line names no promotion.
    if (cree)
        AjouterCreationEntite(homonyme ? u"EleveHomonyme"_qs : u"Eleve"_qs, true);
    else if (FDetruireAffectationEtudiant)
        RetirerDesPromotions(eleve);
    bool modifie = false, erreurCAS = false;
    // A refusal here ends the line before promotions and responsibles. The fields already written,
    // and a student just created, remain.
    if (!MettreAJour(eleve, ACorresp, modifie, erreurCAS)) return false;
    // Either way of naming a promotion is enough. Affecter stands on the left of the || on
    // purpose: placed on the right, it would be skipped whenever MettreAJour had already changed
    // something.
    if (Renseigne(FDiplomeNom, ACorresp) || Renseigne(FDiplomeID, ACorresp))
        modifie = Affecter(eleve, ACorresp) || modifie;
    // A created student has been counted above, so the changes that follow creation are not
    // counted again as a modification.
    if (!cree && modifie) AjouterModificationEntite(u"Eleve"_qs, true);
    // A refused CAS identifier is reported without rejecting the line, under the heading of
    // creations or modifications according to what happened to the student.
    if (erreurCAS) {
        if (cree)
            AjouterCreationEntite(u"ErrIdCAS"_qs, false);
        else
            AjouterModificationEntite(u"ErrIdCAS"_qs, false);
    }
    // A responsible needs both names, since they are the key ImporterResponsable searches by. What
    // happens to a responsible has no effect on the line's result.
    if (Renseigne(Resp1.Nom, ACorresp) && Renseigne(Resp1.Prenom, ACorresp))
        ImporterResponsable(eleve, Resp1, ACorresp);
    if (Renseigne(Resp2.Nom, ACorresp) && Renseigne(Resp2.Prenom, ACorresp))
        ImporterResponsable(eleve, Resp2, ACorresp);
    return true;
}

bool TImportEleve::MemePersonne(const TypeEleve& AEleve, const TCorrespondanceImport& ACorresp) const {
    // The last name decides when the line has one; the first name is compared only in its absence.
    // "AB" against a stored "ab" is the same name, so the date is not looked at. "CD" against "ab"
    // is accepted as a renaming if the line gives no birth date or the same one, and refused if
    // the date differs.
    const QString nom = Valeur(FNom, ACorresp), prenom = Valeur(FPrenom, ACorresp);
    bool autreNom = false;
    if (!nom.isEmpty())
        autreNom = Majuscules(nom) != Majuscules(AEleve.Nom);
    else if (!prenom.isEmpty())
        autreNom = Majuscules(prenom) != Majuscules(AEleve.Prenom);
    // Another name alone is a renamed student; with another birth date, another person.
    return !(autreNom && Renseigne(FDateNaiss, ACorresp) && FDateNaiss->Val() != AEleve.InfoNaissance.Date);
}

uint32_t TImportEleve::TrouverEleve(const TCorrespondanceImport& ACorresp, bool& ACree, bool& AHomonyme) {
    auto& eleves = *FXiBase->ObjetRequis<TXiEleve>();
    // The three ways to search, by priority: CAS identifier, then UID, then name. The first one
    // filled in decides: a CAS identifier that finds nobody leads to the search by name, and the
    // UID is not searched in its place.
    const QString cas = Valeur(FCAS, ACorresp), uid = Valeur(FIdent, ACorresp), nom = Valeur(FNom, ACorresp);
    // Turns the result of a key search into a student. Nobody found: the name takes over, or 0
    // without a name. Somebody found: kept only if the line's other data agree, otherwise 0, so
    // that a contradictory line neither changes that student nor creates another.
    const auto parIdentifiant = [&](uint32_t ATrouve, bool AControlerUID) -> uint32_t {
        if (ATrouve == 0) return nom.isEmpty() ? 0 : TrouverOuCreerParNom(ACorresp, ACree, AHomonyme);
        const TypeEleve& e = *eleves.GetPointeurArticleExistant(ATrouve);
        // Applies to a student found by CAS identifier. A UID on the line must equal the stored
        // one exactly, so a student whose UID is still empty is refused as well.
        if (AControlerUID && !uid.isEmpty() && uid != e.Identifiant) return 0;
        return MemePersonne(e, ACorresp) ? ATrouve : 0;
    };
    if (!cas.isEmpty()) {
        TypeEleve cle;
        cle.IdentifiantCAS = cas;
        return parIdentifiant(eleves.CleIdentifiantCAS()->ChercherPremier(cle), true);
    }
    if (!uid.isEmpty()) {
        TypeEleve cle;
        cle.Identifiant = uid;
        // No UID check is asked for here, since the UID is what found the student.
        return parIdentifiant(eleves.CleIdentifiant()->ChercherPremier(cle), false);
    }
    return TrouverOuCreerParNom(ACorresp, ACree, AHomonyme);
}

uint32_t TImportEleve::TrouverOuCreerParNom(const TCorrespondanceImport& ACorresp, bool& ACree,
                                            bool& AHomonyme) {
    auto& eleves = *FXiBase->ObjetRequis<TXiEleve>();
    const QString nom = Valeur(FNom, ACorresp), prenom = Valeur(FPrenom, ACorresp);
    const bool avecDate = Renseigne(FDateNaiss, ACorresp);
    // 0 stands for an unknown birth date, both in the search key and in the student created.
    const TDateTime date = avecDate ? FDateNaiss->Val() : 0;
    TypeEleve cle;
    cle.Nom = nom;
    cle.Prenom = prenom;
    cle.InfoNaissance.Date = date;
    // The second argument is the number of leading key parts compared: 1 takes everyone with this
    // last name, 2 adds the first name. The key is filled once and serves all the searches below.
    const std::vector<uint32_t> duNom = eleves.CleNomPrenom()->ListeNumerosCle(cle, 1);
    // A result counts only when it is unique. With two candidates the answer is 0, so the import
    // does not choose between them.
    const auto seul = [&](const std::vector<uint32_t>& AListe) -> uint32_t {
        return AListe.size() == 1 ? AListe.front() : 0;
    };
    const auto lire = [&](uint32_t n) -> const TypeEleve& { return *eleves.GetPointeurArticleExistant(n); };
    uint32_t trouve = 0;
    bool homonyme = !duNom.empty();
    if (!duNom.empty()) {
        // With a last name alone, its single bearer is taken. If several students bear it, none is
        // chosen and the line goes on to create a student marked as a homonym.
        if (!avecDate && prenom.isEmpty()) {
            trouve = seul(duNom);
        } else if (avecDate && prenom.isEmpty()) {
            trouve = seul(eleves.CleNomDate()->ListeNumerosCle(cle, 2));
            if (!trouve && duNom.size() == 1 && lire(duNom.front()).InfoNaissance.Date > 0)
                trouve = duNom.front();
        } else if (!avecDate) {
            // Without a date, last and first name must designate one student. Failing that, the
            // only bearer of the last name is taken if the stored first name is blank: the line is
            // seen as completing that record, and MettreAJour writes the first name.
            trouve = seul(eleves.CleNomPrenom()->ListeNumerosCle(cle, 2));
            if (!trouve && duNom.size() == 1 && lire(duNom.front()).Prenom.trimmed().isEmpty())
                trouve = duNom.front();
        } else {
            trouve = eleves.CleNomPrenomDate()->ChercherPremier(cle, 3);
            if (!trouve && duNom.size() == 1 && lire(duNom.front()).InfoNaissance.Date > 0 &&
                lire(duNom.front()).Prenom.trimmed().isEmpty())
                trouve = duNom.front();
            // With complete data, sharing the last name is not enough to be a homonym: the birth
            // date or the first name must match too. A new student with the same last name but
            // another first name and date is reported as an ordinary creation.
            homonyme = !eleves.CleNomDate()->ListeNumerosCle(cle, 2).empty() ||
                       !eleves.CleNomPrenom()->ListeNumerosCle(cle, 2).empty();
        }
    }
    if (trouve) return trouve;
    // Creation takes a value for the sex in any case; a column that is not filled in gives false.
    const bool sexe = Renseigne(FSexe, ACorresp) && FSexe->Val();
    TNumero<TXiEleve> cree;
    if (!Appeler<IServiceEleve>([&](IServiceEleve& s) {
            s.Creer(nom, prenom, date, sexe, cree);
            return true;
        }))
        return 0;
    // Set after the service has accepted, so the caller counts no creation that failed. The
    // homonym flag goes out at the same time and is meaningful only with ACree.
    ACree = true;
    AHomonyme = homonyme;
    // The student is looked up again by the data just written; the number returned by the service
    // is the fallback if that search gives nothing.
    const uint32_t n = eleves.ChercherParNomPrenomDate(nom, prenom, date);
    return n ? n : uint32_t(cree);
}

void TImportEleve::RetirerDesPromotions(uint32_t AEleve) {
    // Covers classes, TD groups and options. A refused removal is neither reported nor blocking:
    // the loop goes on with the next one and the import of the line continues.
    auto& relations = *FXiBase->ObjetRequis<TXiRelationRessourceEleve>();
    for (const uint32_t r : relations.ClassesTDEtOptionsDEleve(AEleve))
        Appeler<IServiceEleve>([&](IServiceEleve& s) {
            return SansErreur(s.RetirerDeLaRessource(AEleve, r, false, TypeOptionOperationTableau{}));
        });
}

bool TImportEleve::MettreAJour(uint32_t AEleve, const TCorrespondanceImport& ACorresp, bool& AModifie,
                               bool& AErreurCAS) {
    // Compares the fields one by one with the record and calls a service for those that differ.
    // True means that no step failed, not that something changed; AModifie carries the latter.
    // Apart from the CAS identifier, the first refusal returns false and leaves the following
    // fields untouched.
    auto& eleves = *FXiBase->ObjetRequis<TXiEleve>();
    auto& visu = *FXiBase->ObjetRequis<TRequetesVisuEleve>();
    // Read again for each field: every call changes the record.
    const auto e = [&]() -> const TypeEleve& { return *eleves.GetPointeurArticleExistant(AEleve); };
    // A text field: the service's setter when the line's value differs.
    const auto texte = [&](TChampImportString* AChamp, const QString& AActuel, auto AModifier,
                           bool AChange = true) {
        // The comparison is exact, unlike that of MemePersonne: "ab" against a stored "AB" finds
        // the same person but rewrites the name. Nothing to write counts as success.
        if (!Renseigne(AChamp, ACorresp) || AChamp->Val() == AActuel) return true;
        const QString v = AChamp->Val();
        if (!Appeler<IServiceEleve>([&](IServiceEleve& s) {
                (s.*AModifier)(AEleve, v);
                return true;
            }))
            return false;
        // Reached after an accepted call, so a refusal leaves the flag as it was.
        if (AChange) AModifie = true;
        return true;
    };
    // A looked-up field: compared by display text, the item found or created, then set.
    const auto reference = [&](TChampImportString* AChamp, const QString& AActuel, auto ATrouver,
                               const char16_t* AEntite, auto AModifier) {
        // Comparing texts avoids searching for, and perhaps creating, an item when the record
        // already shows the same label.
        if (!Renseigne(AChamp, ACorresp) || AChamp->Val() == AActuel) return true;
        bool c = false;
        const uint32_t n = ATrouver(AChamp->Val(), c);
        // The creation is reported as soon as the item exists, before the student is linked to it,
        // because it stays in the base even if that last call is refused.
        if (c) AjouterCreationEntite(QString::fromUtf16(AEntite), false);
        // An item that can be neither found nor created fails the whole update, not just this
        // field.
        if (!n) return false;
        return Appeler<IServiceEleve>([&](IServiceEleve& s) {
            (s.*AModifier)(AEleve, n);
            return true;
        });
    };
    using S = IServiceEleve;
    if (!texte(FNom, e().Nom, &S::ModifierNom)) return false;
    if (!texte(FPrenom, e().Prenom, &S::ModifierPrenom)) return false;
    if (!reference(
            FCivilite, visu.GetLibelleCivilite(e().NumeroCivilite),
            [&](const QString& v, bool& c) { return FRecherche->TrouverOuCreerCivilite(v, c); }, u"Civilite",
            &S::ModifierCivilite))
        return false;
    // A CAS identifier the service refuses leaves the rest of the update to go on.
    const QString newCAS = Valeur(FNewCAS, ACorresp), cas = Valeur(FCAS, ACorresp);
    // Stays empty when nothing is to be written. NEW_CAS replaces the stored identifier when it
    // differs; CAS merely fills an empty one. With CAS "a1" and no NEW_CAS, a record without
    // identifier receives "a1", while a record holding "b2" keeps it.
    QString valeurCAS;
    if (!newCAS.isEmpty() && newCAS != e().IdentifiantCAS)
        valeurCAS = newCAS;
    else if (newCAS.isEmpty() && !cas.isEmpty() && e().IdentifiantCAS.isEmpty())
        valeurCAS = cas;
    if (!valeurCAS.isEmpty()) {
        if (Appeler<S>([&](S& s) {
                s.ModifierIdentifiantCAS(AEleve, valeurCAS);
                return true;
            }))
            AModifie = true;
        else
            AErreurCAS = true;
    }
    // Same rule as for CAS: the new value replaces, the search value completes an empty record. A
    // refusal, however, fails the line here.
    const QString newId = Valeur(FNewId, ACorresp), id = Valeur(FIdent, ACorresp);
    QString valeurId;
    if (!newId.isEmpty() && newId != e().Identifiant)
        valeurId = newId;
    else if (newId.isEmpty() && !id.isEmpty() && e().Identifiant.isEmpty())
        valeurId = id;
    if (!valeurId.isEmpty()) {
        if (!Appeler<S>([&](S& s) {
                s.ModifierIdentifiant(AEleve, valeurId);
                return true;
            }))
            return false;
        AModifie = true;
    }
    if (!texte(FIdCnx, e().IdentifiantConnexion, &S::ModifierIdentifiantConnexion)) return false;
    // Stored as the base keeps every web-space password: through the service alone.
    if (!texte(FMdp, e().MotDePasse, &S::ModifierMotDePasse)) return false;
    // The number must belong to one student. If another record already bears it, the line is
    // reported and rejected, and the fields handled above keep their new values.
    if (Renseigne(FNumNation, ACorresp) && FNumNation->Val() != e().NumeroNational) {
        TypeEleve cle;
        cle.NumeroNational = FNumNation->Val();
        // Skipping AEleve matters because the list covers all bearers of the number; the student's
        // own record is no conflict.
        for (const uint32_t autre : eleves.CleNumeroNational()->ListeNumerosCle(cle))
            if (autre != AEleve) {
                AjouterCreationEntite(u"Mauvais NNI"_qs, false);
                return false;
            }
        const QString v = FNumNation->Val();
        // This service returns a result object, so there are two ways to fail: the refused call,
        // and a call that went through but reports an error.
        if (!Appeler<S>([&](S& s) { return SansErreur(s.ModifierNumeroNational(AEleve, v)); })) return false;
    }
    if (!texte(FNomJF, e().NomJF, &S::ModifierNomJF)) return false;
    if (!texte(FEmail, e().Email, &S::ModifierEmail)) return false;
    if (Renseigne(FDateNaiss, ACorresp) && FDateNaiss->Val() != e().InfoNaissance.Date) {
        const TDateTime d = FDateNaiss->Val();
        if (!Appeler<S>([&](S& s) {
                s.ModifierDate(AEleve, d);
                return true;
            }))
            return false;
        AModifie = true;
    }
    // Tests whether the column is part of the import rather than whether it is filled in, because
    // false is a value to write like true.
    const auto booleen = [&](TChampImportBoolean* AChamp, bool AActuel, auto AModifier) {
        if (!ACorresp.ConcerneChamp(AChamp) || AChamp->Val() == AActuel) return true;
        const bool v = AChamp->Val();
        if (!Appeler<S>([&](S& s) {
                (s.*AModifier)(AEleve, v);
                return true;
            }))
            return false;
        AModifie = true;
        return true;
    };
    if (!booleen(FSexe, e().InfoNaissance.Sexe, &S::ModifierSexe)) return false;
    // The nationality is kept as a country found by its nationality label. It is set with
    // ModifierPays, whereas the address further down uses ModifierPaysAdresse; the two setters are
    // not interchangeable.
    if (!reference(
            FNation, visu.GetLibelleNationalite(e().InfoNaissance.Nationalite),
            [&](const QString& v, bool& c) { return FRecherche->TrouverOuCreerPaysParNationalite(v, c); },
            u"Nationalite", &S::ModifierPays))
        return false;
    // Birthplace and town of residence draw on the same list of places, hence one search for both;
    // just the heading under which a creation is reported differs.
    const auto lieu = [&](const QString& v, bool& c) { return FRecherche->TrouverOuCreerLieu(v, c); };
    if (!reference(FLieuNaiss, visu.GetLibelleLieu(e().InfoNaissance.NumeroLieu), lieu, u"Lieu",
                   &S::ModifierLieu))
        return false;
    // Setters and stored members are aligned by index with FAdresse: entry i of the three arrays
    // must concern the same address line, or a line would be compared with one field and written
    // to another.
    const decltype(&S::ModifierAdresse1) adresses[4] = {&S::ModifierAdresse1, &S::ModifierAdresse2,
                                                        &S::ModifierAdresse3, &S::ModifierAdresse4};
    const QString TypeAdresse::*actuelles[4] = {&TypeAdresse::Adresse1, &TypeAdresse::Adresse2,
                                                &TypeAdresse::Adresse3, &TypeAdresse::Adresse4};
    for (int i = 0; i < 4; ++i)
        if (!texte(FAdresse[i], e().Adresse.*actuelles[i], adresses[i])) return false;
    if (!texte(FCodePostal, e().Adresse.CodePostal, &S::ModifierCodePostal)) return false;
    if (!reference(FVille, visu.GetLibelleLieu(e().Adresse.Ville), lieu, u"Ville", &S::ModifierVille))
        return false;
    if (FProvince) {
        // Without a province, or with a number whose record is gone, the pointer is null and the
        // text compared is empty, so any province on the line is then seen as a change.
        const auto* p = FXiBase->ObjetRequis<TXiProvince>()->GetPointeurArticle(e().Adresse.NumeroProvince,
                                                                                TModeArticleAbsent::Nul);
        if (!reference(
                FProvince, p ? p->Nom : QString(),
                [&](const QString& v, bool& c) { return FRecherche->TrouverOuCreerProvince(v, c); },
                u"Province", &S::ModifierProvinceAdresse))
            return false;
    }
    if (!reference(
            FPays, visu.GetLibellePays(e().Adresse.NumeroPays),
            [&](const QString& v, bool& c) { return FRecherche->TrouverOuCreerPays(v, c); }, u"Pays",
            &S::ModifierPaysAdresse))
        return false;
    if (!texte(FTelFixe, e().Telephone.Fixe, &S::ModifierTelephoneFixe)) return false;
    if (!texte(FPortable, e().Telephone.Portable.Numero, &S::ModifierTelephonePortable)) return false;
    if (!booleen(FRedouble, e().InfoAnnee.Redoublant, &S::ModifierRedoublant)) return false;
    if (!texte(FCursus, e().InfoAnnee.Cursus, &S::ModifierCursus)) return false;
    {
        // The stored label is read directly from its table, an absent mode of admission counting
        // as an empty text, as for the province.
        const auto* m = FXiBase->ObjetRequis<TXiModaliteAdmission>()->GetPointeurArticle(
            e().InfoAnnee.NumeroModaliteAdmission, TModeArticleAbsent::Nul);
        if (!reference(
                FAdmission, m ? QString(m->Libelle) : QString(),
                [&](const QString& v, bool& c) { return FRecherche->TrouverOuCreerModaliteAdmission(v, c); },
                u"Admission", &S::ModifierModaliteAdmission))
            return false;
    }
    // Families come last, once the student's own fields have gone through. No result is examined,
    // so they can neither fail the line nor mark it as modified here.
    if (Renseigne(FFamille, ACorresp)) FFamille->CreerEtAssocierFamilles(AEleve);
    return true;
}

bool TImportEleve::Affecter(uint32_t AEleve, const TCorrespondanceImport& ACorresp) {
    // Null stands for a list the line does not fill in. The result tells whether at least one new
    // assignment was made; changing the dates of an existing one does not count.
    const TChampImportListe* ids = Renseigne(FDiplomeID, ACorresp) ? FDiplomeID : nullptr;
    TChampImportPromotionsOV* noms = Renseigne(FDiplomeNom, ACorresp) ? FDiplomeNom : nullptr;
    TChampImportPromotionsOV* codes = Renseigne(FDiplomeCode, ACorresp) ? FDiplomeCode : nullptr;
    // Lists of different lengths cannot be paired: nothing is assigned.
    if (ids && noms && ids->NbValeurs() != noms->NbValeurs()) return false;
    if (noms && codes && noms->NbValeurs() != codes->NbValeurs()) return false;
    // Without time parameters both bounds stay at 0, so dansLAnnee turns down any date above 0 and
    // assignments are made without dates.
    TDateTime premiere = 0, derniere = 0;
    if (const TParametresTemps* t = FXiBase->ObjetRequis<TParametresTemps>()) {
        premiere = t->PremiereDate();
        derniere = t->DerniereDate();
    }
    const auto dansLAnnee = [&](TDateTime d) { return d >= premiere && d <= derniere; };
    auto& relations = *FXiBase->ObjetRequis<TXiRelationRessourceEleve>();
    bool affecte = false;
    // The identifiers give the number of assignments when present, the names otherwise. When both
    // are there, the check above has made the lengths equal.
    const int n = ids ? ids->NbValeurs() : noms ? noms->NbValeurs() : 0;
    for (int i = 0; i < n; ++i) {
        // Declared inside the loop so that nothing from one assignment reaches the next. Without
        // names the kind stays Classe.
        QString diplome, codeDiplome, partition, partie, codePartie;
        TGenre genre = TGenre::Classe;
        if (noms) {
            // Prepares value i; the accessors that follow read the state left by this call.
            noms->PreparerValeurs(i);
            diplome = noms->Diplome();
            partition = noms->Partition();
            partie = noms->Partie();
            genre = noms->Genre();
        }
        if (codes) {
            // Comes after the names because reading the code depends on the kind they revealed. A
            // class has no part, hence the empty part code below.
            codes->PreparerValeurCode(i, genre);
            codeDiplome = codes->Diplome();
            codePartie = genre == TGenre::Classe ? QString() : codes->Partie();
        }
        uint32_t ressource = 0;
        // The identifier is tried first, among classes and then among TD groups and options. It is
        // a search alone; creation goes through the names.
        const QString id = ids ? ids->GetValeur(i).trimmed() : QString();
        if (!id.isEmpty()) {
            TypeRessource r;
            ressource = FRecherche->ChercherClasseParIdentifiant(id, r);
            if (!ressource) ressource = FRecherche->ChercherTDOuOptionParIdentifiant(id, r);
            // What the line names by identifier must agree with its names, by name or by code.
            if (ressource && !diplome.isEmpty()) {
                const bool classe = r.Genre == TGenre::Classe;
                const QString& nom = classe ? diplome : partie;
                const QString& code = classe ? codeDiplome : codePartie;
                // Name and code must both differ for the assignment to be skipped. A class named
                // "L1" with code "X" is accepted for a line saying "L2" with code "X", but not for
                // "L2" with code "Y". Skipping one leaves the others of the line to be handled.
                if (r.Nom != nom && r.Code != code) continue;
            }
        }
        if (!ressource && !diplome.isEmpty()) {
            TypeCreationsPromotion crees;
            // Reached without an identifier or when it found nothing. The tests below report just
            // the highest level created, so a new programme is counted once even if its partition
            // and part were created with it.
            ressource = FRecherche->TrouverOuCreerPromotion(genre, diplome, codeDiplome, partition, partie,
                                                            codePartie, crees);
            if (crees.Classe)
                AjouterCreationEntite(u"Diplome"_qs, false);
            else if (crees.Partition)
                AjouterCreationEntite(u"Partition"_qs, false);
            else if (crees.Partie)
                AjouterCreationEntite(genre == TGenre::TD ? u"TD"_qs : u"Option"_qs, false);
        }
        if (!ressource) continue;
        TDateTime entree = 0;
        // The date lists may be shorter than the list of promotions: assignments beyond their end
        // have no date. An entry date is thus optional and its absence, 0, does not prevent the
        // assignment.
        if (i < FDiplomeDtDeb->NbValeurs() && ACorresp.ConcerneChamp(FDiplomeDtDeb)) {
            entree = FDiplomeDtDeb->GetValeurDate(i);
            // A date outside the planning's year counts as none.
            if (!dansLAnnee(entree)) entree = 0;
        }
        // The student may already be in this class or group. The first link found is then reused
        // instead of inserting a second one.
        const std::vector<uint32_t> liens = relations.RelationsDEleveDansRessource(AEleve, ressource);
        TNumero<TXiRelationRessourceEleve> lien{liens.empty() ? 0 : liens.front()};
        if (lien) {
            // A missing or rejected date is 0 here and leaves the stored entry date alone, so
            // importing a line without dates does not erase them.
            if (entree > 0 && entree != relations.GetPointeurArticleExistant(lien)->DateEntree)
                Appeler<IServiceEleve>([&](IServiceEleve& s) {
                    s.ModifierDateEntreeDansLaPromoEleve(lien, entree);
                    return true;
                });
        } else if (Appeler<IServiceEleve>([&](IServiceEleve& s) {
                       // lien goes in as 0 and receives the number of the new link, which the exit
                       // date below needs.
                       s.InsererDansLaRessource(AEleve, ressource, entree, lien);
                       return true;
                   })) {
            affecte = true;
        }
        // After a refused insertion lien is still 0 and there is nothing to date. Otherwise the
        // exit date applies to a new link as well as to an existing one.
        if (lien && ACorresp.ConcerneChamp(FDiplomeDtFin) && i < FDiplomeDtFin->NbValeurs()) {
            const TDateTime sortie = FDiplomeDtFin->GetValeurDate(i);
            // An empty or out-of-year date is ignored, and an exit date already stored stays.
            if (sortie > 0 && dansLAnnee(sortie))
                Appeler<IServiceEleve>([&](IServiceEleve& s) {
                    s.ModifierDateSortieDansLaPromoEleve(lien, sortie);
                    return true;
                });
        }
    }
    return affecte;
}

void TImportEleve::ImporterResponsable(uint32_t AEleve, const TImportResponsable& AResp,
                                       const TCorrespondanceImport& ACorresp) {
    auto& liens = *FXiBase->ObjetRequis<TXiRelationEleveResponsable>();
    auto& responsables = *FXiBase->ObjetRequis<TXiResponsable>();
    // Read before any change, at each call. For a student without responsibles, the call for the
    // first one creates a link, and the call for the second then sees one existing link.
    const std::vector<uint32_t> existants = liens.RelationsDEleve(AEleve);
    // The import brings a student up to two responsibles at most; with two links already there, it
    // adds none.
    const bool peutPrendre = existants.size() <= 1;
    // Takes the free level: with no link 1, with a single link at level 1 it is 2, with a single
    // link at level 2 it is 1.
    const uint32_t niveau =
        existants.size() == 1 && liens.GetPointeurArticleExistant(existants.front())->Niveau == 1 ? 2 : 1;
    const QString nom = AResp.Nom->Val(), prenom = AResp.Prenom->Val();
    TypeResponsable cle;
    cle.Nom = nom;
    cle.Prenoms = prenom;
    // The search covers all responsibles, not just this student's, so brothers and sisters can
    // share one record; updating it then shows for all of them.
    const std::vector<uint32_t> memes = responsables.CleIdentite()->ListeNumerosCle(cle, 2);
    // Several people with the same names give 0: rather than choose one, the import creates
    // another record if the student has room for it.
    uint32_t resp = memes.size() == 1 ? memes.front() : 0;
    bool cree = false;
    if (!resp) {
        // Checked before creation, so that no responsible is created without a student to be
        // linked to.
        if (!peutPrendre) {
            AjouterCreationEntite(u"RespIgnore"_qs, false);
            return;
        }
        TypeResponsable modele;
        modele.Nom = nom;
        modele.Prenoms = prenom;
        TNumero<TXiResponsable> numero;
        if (!Appeler<IServiceResponsable>([&](IServiceResponsable& s) {
                s.CreerSurModele(modele, numero);
                return true;
            }))
            return;
        resp = uint32_t(numero);
        cree = true;
        // Reached after a successful creation. An empty memes means the name was new; otherwise
        // several bearers existed and the new one is reported as a homonym.
        AjouterCreationEntite(memes.empty() ? u"Responsable"_qs : u"RespHomonyme"_qs, false);
    }
    bool reecrit = false;
    // Counts a modification when the update succeeded, changed something and concerns a record
    // that existed before. A failed update does not stop the method: the link is still handled
    // below.
    if (MettreAJourResponsable(resp, AResp, ACorresp, reecrit) && reecrit && !cree)
        AjouterModificationEntite(u"Responsable"_qs, false);
    bool parenteCreee = false;
    const uint32_t parente = Renseigne(AResp.Parente, ACorresp)
                                 ? FRecherche->TrouverOuCreerLienParente(AResp.Parente->Val(), parenteCreee)
                                 : 0;
    if (parenteCreee) AjouterCreationEntite(u"Parente"_qs, false);
    // The links between this student and this very responsible. It is empty for a person just
    // created, whose number cannot be among the existing links.
    std::vector<uint32_t> lienExistant;
    for (const uint32_t l : existants)
        if (liens.GetPointeurArticleExistant(l)->NumeroResponsable == resp) lienExistant.push_back(l);
    // Three outcomes: a new link if there is none and room remains; the relationship updated if
    // there is exactly one link and the line gives one; otherwise no change. A known responsible
    // who is not linked to a student with two links thus has the record updated but gains no link.
    if (lienExistant.empty() && peutPrendre) {
        TypeRelationEleveResponsable modele;
        modele.NumeroEleve = AEleve;
        modele.NumeroResponsable = resp;
        modele.Niveau = niveau;
        // 0 when the line gives no relationship; the link is created all the same.
        modele.NumeroLienParente = parente;
        Appeler<IServiceRelationEleveResponsable>([&](IServiceRelationEleveResponsable& s) {
            TNumero<TXiRelationEleveResponsable> n;
            s.CreerSurModele(modele, n);
            return true;
        });
    } else if (lienExistant.size() == 1 && parente) {
        Appeler<IServiceRelationEleveResponsable>([&](IServiceRelationEleveResponsable& s) {
            // The level of an existing link is left as it is: the order of the responsibles in the
            // file does not rearrange those already in place.
            s.ModifierLienParente(lienExistant.front(), parente);
            return true;
        });
    }
}

}  // namespace orv
