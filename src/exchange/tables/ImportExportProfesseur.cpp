/*
 * Carries teachers between resource records and lines of named columns, with one column table for
 * both directions. The export lists every teacher, then writes one or several lines for each,
 * depending on how the families are laid out, and refills its fields only when it reaches a new
 * teacher. The import finds or creates the teacher, changes the identifiers, rewrites the record
 * if a given value differs, and finally links the subjects. These steps run in that order because
 * each works on what the previous one stored. A refused write ends the line, except for a CAS
 * identifier held elsewhere, which is only reported, and a subject link.
 */
#include "exchange/tables/ImportExportProfesseur.h"

#include <cmath>

#include "exchange/planning/RechercheCreationOV.h"
#include "exchange/tables/ColonnesTable.h"
#include "exchange/tables/ValeursLigneImport.h"
#include "foundation/settings/FonctionnaliteOV.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "model/visu/RequetesVisuPersonnes.h"
#include "services/resources/RelationProfesseurDiplome.h"

namespace orv {

ORV_RESOURCESTRING(ExportProfesseur_RS_Numero, u"N° d'enseignant");
ORV_RESOURCESTRING(ExportProfesseur_RS_UID, u"UID-Identifiant");
ORV_RESOURCESTRING(ExportProfesseur_RS_NewUID, u"Nouvel UID-Identifiant");
ORV_RESOURCESTRING(ExportProfesseur_RS_CAS, u"Identifiant CAS");
ORV_RESOURCESTRING(ExportProfesseur_RS_NewCAS, u"Nouvel identifiant CAS");
ORV_RESOURCESTRING(ExportProfesseur_RS_IdCnx, u"Identifiant de connexion");
ORV_RESOURCESTRING(ExportProfesseur_RS_MDP, u"Mot de passe");
ORV_RESOURCESTRING(ExportProfesseur_RS_Code, u"Code");
ORV_RESOURCESTRING(ExportProfesseur_RS_Civilite, u"Civilité");
ORV_RESOURCESTRING(ExportProfesseur_RS_Nom, u"Nom");
ORV_RESOURCESTRING(ExportProfesseur_RS_Prenom, u"Prénom");
ORV_RESOURCESTRING(ExportProfesseur_RS_NomJF, u"Nom de jeune fille");
ORV_RESOURCESTRING(ExportProfesseur_RS_DateNais, u"Né(e) le");
ORV_RESOURCESTRING(ExportProfesseur_RS_Adresse1, u"Adresse 1");
ORV_RESOURCESTRING(ExportProfesseur_RS_Adresse2, u"Adresse 2");
ORV_RESOURCESTRING(ExportProfesseur_RS_Adresse3, u"Adresse 3");
ORV_RESOURCESTRING(ExportProfesseur_RS_Adresse4, u"Adresse 4");
ORV_RESOURCESTRING(ExportProfesseur_RS_CP, u"Code postal");
ORV_RESOURCESTRING(ExportProfesseur_RS_Ville, u"Ville");
ORV_RESOURCESTRING(ExportProfesseur_RS_Province, u"Province");
ORV_RESOURCESTRING(ExportProfesseur_RS_Pays, u"Pays");
ORV_RESOURCESTRING(ExportProfesseur_RS_Tel, u"Téléphone fixe");
ORV_RESOURCESTRING(ExportProfesseur_RS_Portable, u"Téléphone portable");
ORV_RESOURCESTRING(ExportProfesseur_RS_IndicTel, u"Téléphone portable avec indicatif");
ORV_RESOURCESTRING(ExportProfesseur_RS_Email, u"Adresse e-mail");
ORV_RESOURCESTRING(ExportProfesseur_RS_Familles, u"Famille");
ORV_RESOURCESTRING(ExportProfesseur_RS_Apport, u"Apport");
ORV_RESOURCESTRING(ExportProfesseur_RS_MHJ, u"Maxi Heures par jour");
ORV_RESOURCESTRING(ExportProfesseur_RS_MHH, u"Maxi Heures Hebdomadaire");
ORV_RESOURCESTRING(ExportProfesseur_RS_Matiere, u"Matière");
ORV_RESOURCESTRING(ExportProfesseur_RS_MatNom, u"Libellé");
ORV_RESOURCESTRING(ExportProfesseur_RS_Promotion, u"Promotion");
ORV_RESOURCESTRING(ExportProfesseur_RS_AnTaux, u"Occupation : Taux");
ORV_RESOURCESTRING(ExportProfesseur_RS_AnDuree, u"Occupation : Durée de cours");
ORV_RESOURCESTRING(ExportProfesseur_RS_AnVol, u"Occupation : Volume horaire");
ORV_RESOURCESTRING(ExportProfesseur_RS_Total, u"Total");
ORV_RESOURCESTRING(ExportProfesseur_RS_Pond, u"Pondération");
ORV_RESOURCESTRING(ExportProfesseur_RS_Ecart, u"Ecart");
ORV_RESOURCESTRING(ExportProfesseur_RS_PerTaux, u"Occ. période : Taux");
ORV_RESOURCESTRING(ExportProfesseur_RS_PerDuree, u"Occ. période : Durée");
ORV_RESOURCESTRING(ExportProfesseur_RS_PerVol, u"Occ. période : Volume");
ORV_RESOURCESTRING(ExportProfesseur_RS_T1, u"T1");
ORV_RESOURCESTRING(ExportProfesseur_RS_T2, u"T2");
ORV_RESOURCESTRING(ExportProfesseur_RS_T2Real, u"T2 réalisé");
ORV_RESOURCESTRING(ExportProfesseur_RS_T3Real, u"T3 réalisé");
// Heading of a category, not a column. ExportProfesseur_RS_Matiere plays both parts: it labels the
// MATIERE row and heads the category of the three MAT_ rows.
ORV_RESOURCESTRING(ExportProfesseur_RS_Coordonnees, u"Coordonnées");

namespace {

using TGenre = TypeGenreRessource;

// In each row the export kind comes before the import kind, and a side without one is left to the
// DeclarerChamps methods. PROF, MATIERE and Diplomes have width 0 because they are roots:
// composite fields put their own columns in their place. PROF also has no label, so code reading
// the rows must accept a null one.
const TColonnesTable& ColonnesProfesseur() {
    using enum TypeGenreColonne;
    static const TColonnesTable c = {
        {u"NUMERO", &ExportProfesseur_RS_Numero, 10, Chaine},
        {u"PROF", nullptr, 0},
        {u"UID", &ExportProfesseur_RS_UID, 80},
        {u"NEW_UID", &ExportProfesseur_RS_NewUID, 80, Aucun, Chaine},
        {u"CAS", &ExportProfesseur_RS_CAS, 80},
        {u"NEW_CAS", &ExportProfesseur_RS_NewCAS, 80, Aucun, Chaine},
        {u"IDCnX", &ExportProfesseur_RS_IdCnx, 80, Chaine, Chaine, u"IDCNX"},
        {u"MDP", &ExportProfesseur_RS_MDP, 30},
        {u"CODE", &ExportProfesseur_RS_Code, 16, Aucun, Chaine},
        {u"CIVILITE", &ExportProfesseur_RS_Civilite, 25, Aucun, Chaine},
        {u"NOM", &ExportProfesseur_RS_Nom, 30},
        {u"PRENOM", &ExportProfesseur_RS_Prenom, 30, Aucun, Chaine},
        {u"NOMJEUNEFILLE", &ExportProfesseur_RS_NomJF, 30, Chaine, Chaine, u"NOMJF"},
        {u"DATENAIS", &ExportProfesseur_RS_DateNais, 10, Date, Date, u"DATEDENAIS"},
        {u"ADRESSE1", &ExportProfesseur_RS_Adresse1, 60, Chaine, Chaine},
        {u"ADRESSE2", &ExportProfesseur_RS_Adresse2, 60, Chaine, Chaine},
        {u"ADRESSE3", &ExportProfesseur_RS_Adresse3, 60, Chaine, Chaine},
        {u"ADRESSE4", &ExportProfesseur_RS_Adresse4, 60, Chaine, Chaine},
        {u"CODEPOSTAL", &ExportProfesseur_RS_CP, 5, Chaine, Chaine, u"CP"},
        {u"VILLE", &ExportProfesseur_RS_Ville, 30, Chaine, Chaine},
        {u"PROVINCE", &ExportProfesseur_RS_Province, 2},
        {u"PAYS", &ExportProfesseur_RS_Pays, 30, Chaine, Chaine},
        {u"TEL", &ExportProfesseur_RS_Tel, 20, Chaine, Chaine, u"FIXE"},
        {u"PORTABLE", &ExportProfesseur_RS_Portable, 20, Aucun, Chaine},
        {u"INDICTEL", &ExportProfesseur_RS_IndicTel, 20, Aucun, Aucun, u"PORTINDIC"},
        {u"EMAIL", &ExportProfesseur_RS_Email, 60, Chaine, Chaine},
        {u"FAMILLES", &ExportProfesseur_RS_Familles, 255, Aucun, Aucun, u"FAMILLE"},
        {u"APPORT", &ExportProfesseur_RS_Apport, 8, Duree, Duree},
        {u"MHJ", &ExportProfesseur_RS_MHJ, 8, Duree},
        {u"MHH", &ExportProfesseur_RS_MHH, 8, Duree},
        {u"MATIERE", &ExportProfesseur_RS_Matiere, 0},
        {u"MAT_NOM", &ExportProfesseur_RS_MatNom, 255},
        {u"MAT_CODE", &ExportProfesseur_RS_Code, 255},
        {u"MAT_ID", &ExportProfesseur_RS_UID, 255},
        {u"Diplomes", &ExportProfesseur_RS_Promotion, 0},
        {u"AN_TAUX", &ExportProfesseur_RS_AnTaux, 8, Aucun, Aucun, u"OCCTAUX"},
        {u"AN_DUREE", &ExportProfesseur_RS_AnDuree, 8, Aucun, Aucun, u"OCCDUREE"},
        {u"AN_VOL", &ExportProfesseur_RS_AnVol, 16, Aucun, Aucun, u"OCCVOL"},
        {u"TOTAL", &ExportProfesseur_RS_Total, 8, Duree},
        {u"POND", &ExportProfesseur_RS_Pond, 8, Duree},
        {u"ECART", &ExportProfesseur_RS_Ecart, 8, Duree},
        {u"PER_TAUX", &ExportProfesseur_RS_PerTaux, 8, Aucun, Aucun, u"OCCPETAUX"},
        {u"PER_DUREE", &ExportProfesseur_RS_PerDuree, 8, Aucun, Aucun, u"OCCPEDUREE"},
        {u"PER_VOL", &ExportProfesseur_RS_PerVol, 16, Aucun, Aucun, u"OCCPEVOL"},
        {u"T1PERIODE", &ExportProfesseur_RS_T1, 8},
        {u"T2PERIODE", &ExportProfesseur_RS_T2, 8},
        {u"T2REALPER", &ExportProfesseur_RS_T2Real, 8},
        {u"T3REALPER", &ExportProfesseur_RS_T3Real, 8},
    };
    return c;
}

// Kept in the order of Adresse1 to Adresse4: the same index picks the column name, the field in
// FAdr and the record's member.
constexpr const char16_t* cAdressesProfesseur[4] = {u"ADRESSE1", u"ADRESSE2", u"ADRESSE3", u"ADRESSE4"};

// The rows that only a client's export fills: the occupation of the teacher.
bool EstLigneOccupation(const QString& ANom) {
    static const QStringList l = {u"AN_TAUX"_qs,  u"AN_DUREE"_qs,  u"AN_VOL"_qs,
                                  u"PER_TAUX"_qs, u"PER_DUREE"_qs, u"PER_VOL"_qs,
                                  u"TOTAL"_qs,    u"POND"_qs,      u"ECART"_qs};
    return l.contains(ANom);
}

// Turns a service call that returns nothing into a yes or no: the inner function answers true once
// AModifier has run, and the false given before it is the answer when the call is refused. The
// callers below combine these answers, so a refusal is not raised to them as such.
template <class F>
bool ModifierRessource(TBaseXiOV* ABase, F&& AModifier) {
    return AppelerServiceLocal<IServiceRessource, TypeRepliAppelLocal::SurRefus>(
        ABase->ProxiesServices(), ContexteEnCours(), false, [&](IServiceRessource& s) {
            AModifier(s);
            return true;
        });
}

}  // namespace

// --- Export ---

TListeViewImportExportChamps TExportProfesseur::ConstruireListeViewChamps(bool ASurModeAutomatique) {
    // In automatic mode an occupation row becomes an empty entry instead of being dropped, so at
    // the end of the loop the list still has one entry per row of the table, at the same position.
    TListeViewImportExportChamps l;
    for (const TypeViewImportExportPRS& r : ColonnesProfesseur().Lignes()) {
        if (ASurModeAutomatique && EstLigneOccupation(r.NomRef)) {
            l.push_back({});
            continue;
        }
        l.push_back({r.NomRef, r.NomAffichage ? LoadResString(*r.NomAffichage) : QString(), r.TailleFixe});
    }
    // Each call takes the list left by the previous one and replaces a single root by that
    // composite's columns. Positions match the table's rows only before this point.
    l = TChampExportEnseignants::RemplacerRacineListeViewChamps(u"PROF"_qs, l);
    l = TChampExportMatieres::RemplacerRacineListeViewChamps(u"MATIERE"_qs, l);
    return TChampExportPromotions::RemplacerRacineListeViewChamps(u"Diplomes"_qs, l);
}

void TExportProfesseur::DeclarerChamps() {
    TExportOV::DeclarerChamps();
    const TColonnesTable& c = ColonnesProfesseur();
    // Must come before the lookups by name below, which bind fields the table has just created.
    // The fields added by hand further down are those whose rows have no export kind.
    c.DeclarerExport(*this);
    const auto chaine = [&](const char16_t* ANom) { return c.Champ<TChampExportString>(*this, ANom); };
    c.Lier(*this, u"NUMERO", FNumero, u"NOMJEUNEFILLE", FNomJF, u"EMAIL", FEmail, u"DATENAIS", FDDN);
    for (int i = 0; i < 4; ++i) FAdr[i] = chaine(cAdressesProfesseur[i]);
    c.Lier(*this, u"CODEPOSTAL", FCP, u"VILLE", FVille, u"PAYS", FPays, u"TEL", FFixe, u"IDCnX", FIdCnx,
           u"APPORT", FApport, u"MHJ", FMHJ, u"MHH", FMHH, u"TOTAL", FTotal, u"POND", FPond, u"ECART",
           FEcart);
    // The roots of the teacher's, subjects' and promotions' own columns.
    FProf = AjouterChamp(std::make_unique<TChampExportEnseignants>(u"PROF"_qs));
    FMatiere = AjouterChamp(std::make_unique<TChampExportMatieres>(u"MATIERE"_qs));
    FDiplomes = AjouterChamp(std::make_unique<TChampExportPromotions>(u"Diplomes"_qs));
    // Elsewhere FProvince stays null and RemplirLigne skips it.
    if (GetPaysDistribution() == ITALIE)
        FProvince = c.Exporter<TChampExportProvinceOV>(*this, u"PROVINCE", false, FXiBase);
    FPortable = c.Exporter<TChampExportPortableOV>(*this, u"PORTABLE", false);
    FIndicTel = c.Exporter<TChampExportPortableOV>(*this, u"INDICTEL", false);
    FFamilles = c.Exporter<TChampExportFamillesOV>(*this, u"FAMILLES", TypeGenreFamilles::GF_Professeurs,
                                                   true, FXiBase);
    // The occupations stay empty: the engine computes none.
    for (const char16_t* nom : {u"AN_TAUX", u"AN_DUREE", u"AN_VOL"})
        c.Exporter<TChampExportOccAnnuelleOV>(*this, nom, false);
    // The returned pointers are not kept, since no later step gives these fields a value.
    for (const char16_t* nom : {u"PER_TAUX", u"PER_DUREE", u"PER_VOL"})
        c.Exporter<TChampExportOccPeriodeOV>(*this, nom, false);
}

void TExportProfesseur::InitialiserExport(TCibleExport&) {
    TChampImportExport::SetLocaleMode(LCID_FRANCAIS);
    // No teacher reached yet, and the sub-line at 1: this is the state AvancerLigneParFamilles
    // starts from on the first call.
    FCptData = 0;
    FCptSsLigne = 1;
    FListeProfs.clear();
    // The extraction is a client's; the server's runs take every teacher.
    FXiBase->ObjetRequis<TXiRessource>()->ListerRessourcesDeGenre(TGenre::Professeur, FListeProfs);
    if (FProgression) {
        FProgression->SetValeurMax(uint32_t(FListeProfs.size()));
        FProgression->SetValeur(0);
    }
}

bool TExportProfesseur::ProchainTupleExport(TCibleExport& ACible, TCorrespondanceExport& ACorresp) {
    TOptionsFormatImportExport& format = *ACible.GetOptionsFormat();
    const bool uneParLigne = format.FOptionListe == tfelUneParLigne;
    if (!AvancerLigneParFamilles(FCptData, FCptSsLigne, int(FListeProfs.size()), uneParLigne,
                                 ACorresp.ConcerneChamp(FFamilles) ? FFamilles : nullptr))
        return false;
    // The fields keep their values between calls, so the later sub-lines of a teacher repeat what
    // the first one set without reading the record again.
    if (FCptSsLigne == 1) RemplirLigne(ACible);
    // Set on every line, unlike the other fields, because it depends on the sub-line as well as on
    // the teacher.
    FNumero->FVal = NumeroLigneParFamilles(FCptData, FCptSsLigne, uneParLigne);
    return true;
}

// Needs FCptData between 1 and the size of the list, which holds once AvancerLigneParFamilles has
// returned true. The counter is one ahead of the index, so teacher 1 is at position 0.
void TExportProfesseur::RemplirLigne(TCibleExport& ACible) {
    const uint32_t n = FListeProfs[size_t(FCptData - 1)];
    const TypeRessource& r = *FXiBase->ObjetRequis<TXiRessource>()->GetPointeurArticleExistant(n);
    FProf->SetUneValeur(FXiBase, n);
    FNomJF->FVal = r.NomJF;
    FEmail->FVal = r.Email;
    FDDN->FVal = r.InfoNaissance.Date;
    const QString* adresses[4] = {&r.Adresse.Adresse1, &r.Adresse.Adresse2, &r.Adresse.Adresse3,
                                  &r.Adresse.Adresse4};
    for (int i = 0; i < 4; ++i) FAdr[i]->FVal = *adresses[i];
    FCP->FVal = r.Adresse.CodePostal;
    auto* visu = FXiBase->ObjetRequis<TRequetesVisuProfesseur>();
    FVille->FVal = visu->GetLibelleLieu(r.Adresse.Ville);
    if (FProvince) FProvince->SetValeur(r.Adresse.NumeroProvince);
    FPays->FVal = visu->GetLibellePays(r.Adresse.NumeroPays);
    FFixe->FVal = r.Telephone.Fixe;
    FPortable->SetValeur(r.Telephone.Portable, false);
    FIndicTel->SetValeur(r.Telephone.Portable, true);
    FIdCnx->FVal = r.IdentifiantConnexion;
    FFamilles->SetValeur(*ACible.GetOptionsFormat(), n, -1);
    // The record mixes units, and each setter must match its own: the contribution is in
    // hundredths of an hour, the daily and weekly maximums in places, the occupations below in
    // minutes.
    FApport->SetEnCentiemeHeure(r.QuotiteService);
    // A negative maximum is written as 0. Converted directly to unsigned, -1 would become
    // 4294967295 places.
    FMHJ->SetEnNombreDePlaces(uint32_t(std::max(r.MaxHeuresJour, 0)));
    FMHH->SetEnNombreDePlaces(uint32_t(std::max(r.MaxHeuresHebdo, 0)));
    FMatiere->SetValeurs(FXiBase,
                         FXiBase->ObjetRequis<TXiRelationRessourceMatiere>()->ListerMatieresDeRessource(n));
    FDiplomes->SetValeurs(FXiBase, TRelationProfesseurDiplome::ListeDiplome(*FXiBase, n));
    // The same condition as the blanked rows of ConstruireListeViewChamps: an automatic export
    // neither lists nor fills these columns.
    if (!SurExportAutomatique()) {
        // For example, a weighted occupation of 1200 minutes, a plain one of 1140 and a
        // contribution of 1800 hundredths give a total of 1200, a weighting of 60 and a gap of
        // 1200 - 1800 × 0.6 = 120 minutes. The gap is negative when the teacher does less than the
        // contribution.
        FTotal->SetEnMinutes(r.OccupationPondere1);
        FPond->SetEnMinutes(r.OccupationPondere1 - r.TauxOccupation1);
        // The contribution is in hundredths of an hour.
        FEcart->SetEnMinutes(r.OccupationPondere1 - int32_t(std::lround(r.QuotiteService * 0.6)));
    }
}

TypeListeString TExportProfesseur::GetNomRefChampsParNomColonneAffichage(const QString&) {
    return {};
}

// --- Import ---

const std::vector<TypeViewImportExportPRS>& TImportProfesseur::ListeViewChamps() {
    return ColonnesProfesseur().Lignes();
}

// MAT_CODE and MAT_ID share their labels with the teacher's own CODE and UID rows, so the subject
// heading is what tells them apart on display.
const std::vector<TypeViewImportExportChampCategorie>& TImportProfesseur::Categories() {
    static const std::vector<TypeViewImportExportChampCategorie> c = [] {
        std::vector<TypeViewImportExportChampCategorie> r;
        for (const char16_t* n : {u"ADRESSE1", u"ADRESSE2", u"ADRESSE3", u"ADRESSE4", u"CODEPOSTAL", u"VILLE",
                                  u"PROVINCE", u"PAYS", u"EMAIL", u"TEL", u"PORTABLE", u"INDICTEL"})
            r.push_back({QString::fromUtf16(n), &ExportProfesseur_RS_Coordonnees});
        for (const char16_t* n : {u"MAT_NOM", u"MAT_CODE", u"MAT_ID"})
            r.push_back({QString::fromUtf16(n), &ExportProfesseur_RS_Matiere});
        return r;
    }();
    return c;
}

void TImportProfesseur::DeclarerChamps() {
    TImportOV::DeclarerChamps();
    const TColonnesTable& c = ColonnesProfesseur();
    const auto chaine = [&](const char16_t* ANom) { return c.Champ<TChampImportString>(*this, ANom); };
    // The table gives UID, CAS and NOM no import kind, so DeclarerImport does not create them;
    // this inherited call takes the same table for the identifiers and the name.
    DeclarerIdentifiantOuNom(c);
    c.DeclarerImport(*this);
    c.Lier(*this, u"NEW_CAS", FNewCAS, u"NEW_UID", FNewId, u"CODE", FCode, u"CIVILITE", FCivil,
           u"NOMJEUNEFILLE", FNomJF, u"PRENOM", FPrenom, u"EMAIL", FEmail, u"DATENAIS", FDDN);
    for (int i = 0; i < 4; ++i) FAdr[i] = chaine(cAdressesProfesseur[i]);
    c.Lier(*this, u"CODEPOSTAL", FCP, u"VILLE", FVille);
    if (GetPaysDistribution() == ITALIE)
        FProvince = c.AjouterImportAvecLargeur<TChampImportString>(*this, u"PROVINCE", false);
    c.Lier(*this, u"PAYS", FPays, u"TEL", FFixe, u"PORTABLE", FPort, u"IDCnX", FIdCnx, u"APPORT", FApport);
    FFamille = c.AjouterImport<TChampImportFamillesOV>(*this, u"FAMILLES", false,
                                                       TypeGenreFamilles::GF_Professeurs, FXiBase);
    FMHJ = c.AjouterImport<TChampImportDureeOV>(*this, u"MHJ", false, FXiBase);
    FMHH = c.AjouterImport<TChampImportDureeOV>(*this, u"MHH", false, FXiBase);
    // Fields can be declared without a database, in which case no ceiling is set here. With one,
    // the daily maximum is limited to the places of a day and the weekly one to those of a week.
    if (FXiBase) {
        if (const TParametresTemps* t = FXiBase->ObjetRequis<TParametresTemps>()) {
            FMHJ->SetMaxEnNombreDePlaces(t->PlacesParJour());
            FMHH->SetMaxEnNombreDePlaces(t->NombrePlacesSemaine());
        }
    }
    auto matId = c.ImporterAvecLargeur<TChampImportListe>(u"MAT_ID", false);
    auto matNom = c.ImporterAvecLargeur<TChampImportListe>(u"MAT_NOM", false);
    auto matCode = c.ImporterAvecLargeur<TChampImportListe>(u"MAT_CODE", false);
    // The plain pointers must be taken before the moves below, which leave the three owners empty.
    // Ownership passes to the composites, then to this import through AjouterChamp, and the
    // members only observe the lists.
    FMatiereID = matId.get();
    FMatiereNom = matNom.get();
    FMatiereCode = matCode.get();
    // Identifier and name form one inner group, and the code stands beside that group in the outer
    // one, because a subject is designated by either of the first two while the code only
    // completes them.
    std::vector<std::unique_ptr<TChampImportExport>> idOuNom;
    idOuNom.push_back(std::move(matId));
    idOuNom.push_back(std::move(matNom));
    std::vector<std::unique_ptr<TChampImportExport>> mat;
    mat.push_back(TChampImportExport::CreateComposite<TChampImportComposite>(std::move(idOuNom),
                                                                             u"MAT_IDOUNOM"_qs, true));
    mat.push_back(std::move(matCode));
    AjouterChamp(
        TChampImportExport::CreateComposite<TChampImportComposite>(std::move(mat), u"MAT_Prof"_qs, false));
    FMDP = DeclarerMotDePasse(c);
}

// Returns false when no teacher is found or made, or when a change to the record is refused. A dry
// run accepts the line before any search, so it reports neither creations nor conflicts.
bool TImportProfesseur::ValiderTuple(int, TCorrespondanceImport& ACorresp, const TypeHandlerImportExport&) {
    if (FEnSimulation) return true;
    bool cree = false, homonyme = false;
    const uint32_t prof = FRecherche->TrouverOuCreerProfesseurParIdentifiant(
        Valeur(FCAS, ACorresp), Valeur(FIdent, ACorresp), Valeur(FNom, ACorresp), Valeur(FPrenom, ACorresp),
        Valeur(FCode, ACorresp), 0, cree, homonyme);
    if (prof == 0) return false;
    // Recorded before the update, so a teacher made here stays recorded even if the update then
    // makes the line fail.
    if (cree) AjouterCreationEntite(homonyme ? u"ProfHomonyme"_qs : u"Professeur"_qs, true);
    bool modifie = false, erreurCAS = false;
    if (!MettreAJour(prof, ACorresp, modifie, erreurCAS)) return false;
    // A code alone links nothing. LierMatieres stands first in the expression so that it runs even
    // when modifie is already true; swapping the operands would skip the links.
    if (Renseigne(FMatiereNom, ACorresp) || Renseigne(FMatiereID, ACorresp))
        modifie = LierMatieres(prof, ACorresp) || modifie;
    if (!cree && modifie) AjouterModificationEntite(u"Professeur"_qs, true);
    // A CAS conflict does not refuse the line: the other values have been written, and the
    // conflict is recorded beside the creation or the modification, whichever the line made.
    if (erreurCAS) {
        if (cree)
            AjouterCreationEntite(u"ErrIdCAS"_qs, false);
        else
            AjouterModificationEntite(u"ErrIdCAS"_qs, false);
    }
    return true;
}

// Works in two stages: identifiers through their own service calls, then the remaining fields
// through a single rewrite of the record, sent only if a given value differs. AErreurCAS reports a
// conflict without affecting the returned status.
bool TImportProfesseur::MettreAJour(uint32_t AProf, const TCorrespondanceImport& ACorresp, bool& AModifie,
                                    bool& AErreurCAS) {
    TXiRessource& ressources = *FXiBase->ObjetRequis<TXiRessource>();
    // A copy, so that nothing below alters the stored record except through the service.
    TypeRessource r = *ressources.GetPointeurArticleExistant(AProf);
    bool statut = true;
    // The identifiers first: a CAS identifier another resource holds is kept as it was.
    const QString newCAS = Valeur(FNewCAS, ACorresp), cas = Valeur(FCAS, ACorresp);
    // The new identifier wins; the ordinary one only fills a gap. A record holding A becomes B
    // when the line gives B as new. A record with none takes the line's ordinary value. A record
    // holding A keeps it when the line gives C only as the ordinary value.
    if ((!newCAS.isEmpty() && newCAS != r.IdentifiantCAS) || (!cas.isEmpty() && r.IdentifiantCAS.isEmpty())) {
        const QString valeur = newCAS.isEmpty() ? cas : newCAS;
        std::vector<uint32_t> tenants;
        for (const TGenre g : {TGenre::Professeur, TGenre::Groupe, TGenre::Classe, TGenre::TD, TGenre::Option,
                               TGenre::Salle}) {
            // Finding the teacher itself is not a conflict. The search covers six kinds of
            // resource, so a group or a room holding the value blocks it as much as another
            // teacher does.
            const uint32_t autre = FRecherche->ChercherRessourceParIdentifiantCAS(g, valeur);
            if (autre != 0 && autre != AProf) tenants.push_back(autre);
        }
        if (!tenants.empty()) {
            AErreurCAS = true;
        } else {
            statut = ModifierRessource(
                FXiBase, [&](IServiceRessource& s) { s.ModifierIdentifiantCAS(AProf, valeur); });
            // Set without waiting for the answer: on a refusal ValiderTuple leaves before it reads
            // this flag.
            AModifie = true;
        }
    }
    const QString newId = Valeur(FNewId, ACorresp), id = Valeur(FIdent, ACorresp);
    // Same rule as for the CAS identifier, but without a search for another holder.
    if ((!newId.isEmpty() && newId != r.Identifiant) || (!id.isEmpty() && r.Identifiant.isEmpty())) {
        AModifie = true;
        const QString valeur = newId.isEmpty() ? id : newId;
        // The call comes before the earlier status in the expression, so the identifier is still
        // sent when the CAS change was refused, and that refusal is not lost.
        statut =
            ModifierRessource(FXiBase, [&](IServiceRessource& s) { s.ModifierIdentifiant(AProf, valeur); }) &&
            statut;
    }
    if (!statut) return false;
    // Reads the record again because the calls above may have changed it. The older copy, sent
    // whole to Modifier, would put the former identifiers back.
    r = *ressources.GetPointeurArticleExistant(AProf);

    // The text fields and the record's field each is copied into.
    struct TTexte {
        TChampImportString* Champ;
        QString* Cible;
    };
    // This list serves twice, to detect a difference and then to copy the values, so a text field
    // added here is covered by both passes. The targets point into the local copy r.
    const TTexte textes[] = {
        {FCode, &r.Code},
        {FEmail, &r.Email},
        {FNomJF, &r.NomJF},
        {FAdr[0], &r.Adresse.Adresse1},
        {FAdr[1], &r.Adresse.Adresse2},
        {FAdr[2], &r.Adresse.Adresse3},
        {FAdr[3], &r.Adresse.Adresse4},
        {FCP, &r.Adresse.CodePostal},
        {FFixe, &r.Telephone.Fixe},
        {FPort, &r.Telephone.Portable.Numero},
        {FIdCnx, &r.IdentifiantConnexion},
        {FMDP, &r.MotDePasse},
    };
    // A first name triggers a write only when the record has none. With "Anne" stored and "Anna"
    // given, nothing is written if all else is equal; if the e-mail also differs, "Anna" goes in
    // with it.
    bool aEcrire = Renseigne(FPrenom, ACorresp) && r.Prenom.isEmpty() && FPrenom->Val() != r.Prenom;
    for (const TTexte& t : textes)
        if (Renseigne(t.Champ, ACorresp) && t.Champ->Val() != *t.Cible) aEcrire = true;
    if (Renseigne(FDDN, ACorresp) && FDDN->Val() != r.InfoNaissance.Date) aEcrire = true;
    // The line's value is converted to the record's unit before comparing; otherwise equal amounts
    // would look different and each import would rewrite the teacher.
    if (Renseigne(FApport, ACorresp) && CentiemesHeure(FApport->Val()) != r.QuotiteService) aEcrire = true;
    if (Renseigne(FMHJ, ACorresp) && FMHJ->GetEnNombreDePlaces() != r.MaxHeuresJour) aEcrire = true;
    if (Renseigne(FMHH, ACorresp) && FMHH->GetEnNombreDePlaces() != r.MaxHeuresHebdo) aEcrire = true;
    // Civility, place, province and country are compared by their texts.
    auto* visu = FXiBase->ObjetRequis<TRequetesVisuProfesseur>();
    // Gives an empty text for number 0 or a province that is not found, so any province named by
    // the line then counts as a difference.
    const auto nomProvince = [&](uint32_t AProvince) {
        const TypeProvince* p = nullptr;
        return AProvince && FXiBase->ObjetRequis<TXiProvince>()->TrouverPointeurArticle(AProvince, p)
                   ? p->Nom
                   : QString();
    };
    // The null test comes first because FProvince exists only in the Italian distribution.
    const auto differe = [&](const TChampImportString* AChamp, const QString& AActuel) {
        return AChamp && Renseigne(AChamp, ACorresp) && AChamp->Val() != AActuel;
    };
    // Comparing texts avoids looking up or creating a row just to detect a change: a line that
    // alters nothing adds no place or country.
    if (differe(FCivil, visu->GetLibelleCivilite(r.NumeroCivilite)) ||
        differe(FVille, visu->GetLibelleLieu(r.Adresse.Ville)) ||
        differe(FProvince, nomProvince(r.Adresse.NumeroProvince)) ||
        differe(FPays, visu->GetLibellePays(r.Adresse.NumeroPays)))
        aEcrire = true;
    if (aEcrire) {
        // A given first name is written with any other change, even over one already set.
        AModifie = true;
        if (Renseigne(FPrenom, ACorresp)) r.Prenom = FPrenom->Val();
        for (const TTexte& t : textes)
            if (Renseigne(t.Champ, ACorresp)) *t.Cible = t.Champ->Val();
        if (Renseigne(FDDN, ACorresp)) r.InfoNaissance.Date = FDDN->Val();
        if (Renseigne(FApport, ACorresp)) r.QuotiteService = CentiemesHeure(FApport->Val());
        if (Renseigne(FMHJ, ACorresp)) r.MaxHeuresJour = FMHJ->GetEnNombreDePlaces();
        if (Renseigne(FMHH, ACorresp)) r.MaxHeuresHebdo = FMHH->GetEnNombreDePlaces();
        // Each text names its row, found or made; one that can be neither keeps the record's
        // value rather than clearing it.
        const auto reference = [&](const TChampImportString* AChamp, uint32_t& ACible,
                                   const char16_t* AEntite,
                                   uint32_t (TRechercheCreationOV::*ATrouver)(const QString&, bool&)) {
            if (!AChamp || !Renseigne(AChamp, ACorresp)) return;
            bool cree = false;
            // ACible refers to a number inside r, so the assignment prepares the record sent
            // below. The four finders passed in share one signature, which lets this helper serve
            // them all.
            if (const uint32_t n = (FRecherche.get()->*ATrouver)(AChamp->Val(), cree)) ACible = n;
            if (cree) AjouterCreationEntite(QString::fromUtf16(AEntite), false);
        };
        reference(FCivil, r.NumeroCivilite, u"Civilite", &TRechercheCreationOV::TrouverOuCreerCivilite);
        reference(FVille, r.Adresse.Ville, u"Ville", &TRechercheCreationOV::TrouverOuCreerLieu);
        reference(FProvince, r.Adresse.NumeroProvince, u"Province",
                  &TRechercheCreationOV::TrouverOuCreerProvince);
        reference(FPays, r.Adresse.NumeroPays, u"Pays", &TRechercheCreationOV::TrouverOuCreerPays);
        // The whole record is sent; fields the line did not give go back with the values read
        // after the identifier changes.
        statut = ModifierRessource(FXiBase, [&](IServiceRessource& s) { s.Modifier(AProf, r); });
    }
    // Families are linked through their own call and wait for the record to be accepted; a refused
    // rewrite leaves them untouched.
    if (statut && Renseigne(FFamille, ACorresp)) FFamille->CreerEtAssocierFamilles(AProf);
    return statut;
}

// Adds the missing links between the teacher and the subjects of the line, and returns true if at
// least one was added. Existing links are never removed, even for subjects the line does not
// mention.
bool TImportProfesseur::LierMatieres(uint32_t AProf, const TCorrespondanceImport& ACorresp) {
    const TChampImportListe* ids = Renseigne(FMatiereID, ACorresp) ? FMatiereID : nullptr;
    const TChampImportListe* noms = Renseigne(FMatiereNom, ACorresp) ? FMatiereNom : nullptr;
    const TChampImportListe* codes = Renseigne(FMatiereCode, ACorresp) ? FMatiereCode : nullptr;
    // Lists of different lengths cannot be paired: nothing is linked.
    if (ids && noms && ids->NbValeurs() != noms->NbValeurs()) return false;
    // These tests come before any subject is searched, so three names with two codes create
    // nothing. The teacher's other changes, made earlier, stand.
    if (noms && codes && noms->NbValeurs() != codes->NbValeurs()) return false;
    const auto valeur = [](const TChampImportListe* AListe, int i) {
        return AListe ? AListe->GetValeur(i) : QString();
    };
    std::vector<uint32_t> matieres;
    // The identifiers set the count when given, otherwise the names do.
    const int n = ids ? ids->NbValeurs() : noms ? noms->NbValeurs() : 0;
    for (int i = 0; i < n; ++i) {
        bool cree = false;
        // With identifiers, the name and code accompany the search and are empty if their column
        // is absent. Without them, name and code alone designate the subject.
        const uint32_t m = ids ? FRecherche->TrouverOuCreerMatiereParIdentifiant(
                                     valeur(noms, i), valeur(codes, i), ids->GetValeur(i), cree)
                               : FRecherche->TrouverOuCreerMatiere(valeur(noms, i), valeur(codes, i), cree);
        if (cree) AjouterCreationEntite(u"Matiere"_qs, false);
        // A subject neither found nor made gives 0 and is left out; the rest of the list is still
        // linked.
        if (m) matieres.push_back(m);
    }
    auto& relations = *FXiBase->ObjetRequis<TXiRelationRessourceMatiere>();
    bool modifie = false;
    for (const uint32_t m : matieres) {
        // Read again for each subject, so that links added by this same loop are seen: a subject
        // named twice in the line is linked on the first pass and skipped on the second.
        const std::vector<uint32_t> deja = relations.ListerMatieresDeRessource(AProf);
        if (std::find(deja.begin(), deja.end(), m) != deja.end()) continue;
        // The call stands before modifie so that each missing link is attempted. A refusal leaves
        // an earlier success in place, and it does not make the line fail, since the result only
        // tells whether something changed.
        modifie = ModifierRessource(FXiBase,
                                    [&](IServiceRessource& s) {
                                        TNumero<TXiRelationRessourceMatiere> relation;
                                        s.AjouterMatiere(AProf, m, TGenre::Professeur, relation, 0);
                                    }) ||
                  modifie;
    }
    return modifie;
}

}  // namespace orv
