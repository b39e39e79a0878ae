/*
 * Writes and reads the companies, internship tutors and interns as tables, both directions built
 * from one column table. On export, the shared base lists the record numbers once, then fills the
 * same field objects again for each line. On import, each accepted line finds its records or
 * creates them through the services, then sends a change when a supplied value differs from the
 * stored one. Company comes before tutor and tutor before internship, because each creation needs
 * the number of the one before. Reports of creations and changes are made along the way, so a line
 * that fails late may already have changed the base.
 */
#include "exchange/tables/ImportExportStage.h"

#include <QDateTime>
#include <algorithm>

#include "exchange/planning/RechercheCreationOV.h"
#include "exchange/tables/ColonnesTable.h"
#include "exchange/tables/ValeursLigneImport.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/settings/FonctionnaliteOV.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Eleve.h"
#include "model/planning/Stage.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "model/visu/RequetesVisuPersonnes.h"
#include "platform/Locale.h"

namespace orv {

// These column titles are shared between groups: the same text for the surname, the title or the
// fax serves the tutor's column and the manager's. Rewording one changes the heading in both
// groups.
ORV_RESOURCESTRING(ExportStage_RS_Numero, u"N° d'enregistrement");
ORV_RESOURCESTRING(ExportStage_RS_Sujet, u"Sujet");
ORV_RESOURCESTRING(ExportStage_RS_Etudiant, u"Etudiant");
ORV_RESOURCESTRING(ExportStage_RS_EtudiantNom, u"Etudiant - Nom");
ORV_RESOURCESTRING(ExportStage_RS_EtudiantPrenom, u"Etudiant - Prénom");
ORV_RESOURCESTRING(ExportStage_RS_EtudiantDDN, u"Etudiant - Date de naissance");
ORV_RESOURCESTRING(ExportStage_RS_Dates, u"Dates");
ORV_RESOURCESTRING(ExportStage_RS_Maitre, u"Maître de stage");
ORV_RESOURCESTRING(ExportStage_RS_Civilite, u"Civilité");
ORV_RESOURCESTRING(ExportStage_RS_Nom, u"Nom");
ORV_RESOURCESTRING(ExportStage_RS_Prenom, u"Prénom");
ORV_RESOURCESTRING(ExportStage_RS_Fonction, u"Fonction dans l'entreprise");
ORV_RESOURCESTRING(ExportStage_RS_Fixe, u"Téléphone fixe");
ORV_RESOURCESTRING(ExportStage_RS_Fax, u"Fax");
ORV_RESOURCESTRING(ExportStage_RS_Indic, u"Indicatif de téléphone");
ORV_RESOURCESTRING(ExportStage_RS_Mobile, u"Téléphone portable");
ORV_RESOURCESTRING(ExportStage_RS_Email, u"Adresse e-mail");
ORV_RESOURCESTRING(ExportStage_RS_Entreprise, u"Entreprise");
ORV_RESOURCESTRING(ExportStage_RS_RaisonSoc, u"Raison sociale");
ORV_RESOURCESTRING(ExportStage_RS_Activite, u"Activité de l'entreprise");
ORV_RESOURCESTRING(ExportStage_RS_APE, u"N° APE");
ORV_RESOURCESTRING(ExportStage_RS_Adr1, u"Adresse 1");
ORV_RESOURCESTRING(ExportStage_RS_Adr2, u"Adresse 2");
ORV_RESOURCESTRING(ExportStage_RS_Adr3, u"Adresse 3");
ORV_RESOURCESTRING(ExportStage_RS_Adr4, u"Adresse 4");
ORV_RESOURCESTRING(ExportStage_RS_CP, u"Code postal");
ORV_RESOURCESTRING(ExportStage_RS_Ville, u"Ville");
ORV_RESOURCESTRING(ExportStage_RS_Province, u"Province");
ORV_RESOURCESTRING(ExportStage_RS_Pays, u"Pays");
ORV_RESOURCESTRING(ExportStage_RS_Responsable, u"Responsable");
// The two words around the dates of a period. TextePeriodesStage writes them and LirePeriodesStage
// cuts the text on them, so an imported text must use the words loaded at that moment.
ORV_RESOURCESTRING(ExportStage_RS_Du, u"du");
ORV_RESOURCESTRING(ExportStage_RS_Au, u"au");
// Start of the default subject. TImportStagiaire::InitialiserImport adds the time of the import in
// brackets.
ORV_RESOURCESTRING(ExportStage_RS_SansSujet, u"stage importée sans sujet");

namespace {

// Texts compare trimmed, without case or accents.
bool MemeTexte(const QString& A, const QString& B) {
    // The imports use this to decide whether a value differs, so a correction of case, accents or
    // outer spaces alone is not written: " Éole" and "eole" count as equal.
    return ComparerSansCasseNiAccentsLocale(A.trimmed(), B.trimmed()) == 0;
}

// Positions in TExportStage::FEntreprise.
enum : size_t {
    // The order must stay that of cEntreprise followed by cResponsable, since DeclarerEntreprise
    // pushes the fields in that order. eMobile is 13, the last of the fourteen company tags, so
    // rCiv is 14, the first manager tag. A tag added to one list without its position here shifts
    // the values that follow into the wrong columns.
    eRaisonSoc,
    eActivite,
    eApe,
    eAdr1,
    eAdr2,
    eAdr3,
    eAdr4,
    eCP,
    eVille,
    ePays,
    eTel,
    eFax,
    eIndic,
    eMobile,
    rCiv,
    rNom,
    rPrenom,
    rFonction,
    rEmail,
    rFixe,
    rIndic,
    rMobile,
    rFax
};
// E_Proc is left out on purpose of the positions: the province has a field class of its own and
// exists in the Italian version alone, so DeclarerEntreprise adds it apart.
constexpr const char16_t* cEntreprise[] = {u"RaisonSoc", u"E_ACTIVITE", u"E_APE",   u"E_Adr1",  u"E_Adr2",
                                           u"E_Adr3",    u"E_Adr4",     u"E_CP",    u"E_Ville", u"E_Pays",
                                           u"E_Tel",     u"E_Fax",      u"E_Indic", u"E_Mobile"};
constexpr const char16_t* cResponsable[] = {u"R_Civ",  u"R_Nom",   u"R_PreNom", u"R_Fonction", u"R_Email",
                                            u"R_Fixe", u"R_Indic", u"R_Mobile", u"R_Fax"};
// Positions in TExportStage::FMaitre, in the same order as cMaitre below; both must change
// together.
enum : size_t { mCiv, mNom, mPrenom, mFonction, mTel, mFax, mIndic, mMobile, mMail };
constexpr const char16_t* cMaitre[] = {u"M_CIV", u"M_NOM",   u"M_PRENOM", u"M_Fonction", u"M_Tel",
                                       u"M_Fax", u"M_Indic", u"M_Mobile", u"M_Mail"};

// Every field goes in a group of its own: the pairs place each column's field themselves.
const TColonnesTable& ColonnesStages() {
    using enum TypeGenreColonne;
    // Built on first use and kept for the run. The fields are looked up by the first text, so the
    // tags must match those used in the declarations below. Width 0 marks the heads of groups:
    // student, tutor, company and manager. Where the second kind is Aucun, the import builds the
    // field itself through ChampRequis, ChampFonction or AjouterImport, or does not read the
    // column, as for the three Indic tags.
    static const TColonnesTable c = {
        {u"NUMERO", &ExportStage_RS_Numero, 10, Chaine},
        {u"SUJET", &ExportStage_RS_Sujet, 255, Chaine},
        {u"S_Eleve", &ExportStage_RS_Etudiant, 0},
        {u"NomELEVE", &ExportStage_RS_EtudiantNom, 255},
        {u"PrenomELEVE", &ExportStage_RS_EtudiantPrenom, 255},
        {u"DDNELEVE", &ExportStage_RS_EtudiantDDN, 10, Date, Aucun, u"DATEDENAIS"},
        {u"Dates", &ExportStage_RS_Dates, 255, Chaine, Aucun, u"DATESDUSTAGE"},
        {u"MDS", &ExportStage_RS_Maitre, 0},
        {u"M_CIV", &ExportStage_RS_Civilite, 25, Chaine, Chaine, u"CIVMDS"},
        {u"M_NOM", &ExportStage_RS_Nom, 255, Chaine, Aucun, u"NOMMDS"},
        {u"M_PRENOM", &ExportStage_RS_Prenom, 255, Chaine, Aucun, u"PRENOMMDS"},
        {u"M_Fonction", &ExportStage_RS_Fonction, 255, Chaine, Aucun, u"FONCTIONMDS"},
        {u"M_Tel", &ExportStage_RS_Fixe, 20, Chaine, Telephone, u"FIXEMDS"},
        {u"M_Fax", &ExportStage_RS_Fax, 20, Chaine, Telephone, u"FAXMDS"},
        {u"M_Indic", &ExportStage_RS_Indic, 20, Chaine, Aucun, u"PORTINDIMDS"},
        {u"M_Mobile", &ExportStage_RS_Mobile, 20, Chaine, Telephone, u"PORTABLEMDS"},
        {u"M_Mail", &ExportStage_RS_Email, 255, Chaine, Chaine, u"EMAILMDS"},
        {u"ENTREPRISE", &ExportStage_RS_Entreprise, 0},
        {u"RaisonSoc", &ExportStage_RS_RaisonSoc, 255, Chaine, Aucun, u"RAISONSOC"},
        {u"E_ACTIVITE", &ExportStage_RS_Activite, 30, Chaine, Chaine, u"ACTIVITE"},
        {u"E_APE", &ExportStage_RS_APE, 30, Chaine, Chaine, u"NoAPE"},
        {u"E_Adr1", &ExportStage_RS_Adr1, 60, Chaine, Chaine, u"ENT_ADR1"},
        {u"E_Adr2", &ExportStage_RS_Adr2, 60, Chaine, Chaine, u"ENT_ADR2"},
        {u"E_Adr3", &ExportStage_RS_Adr3, 60, Chaine, Chaine, u"ENT_ADR3"},
        {u"E_Adr4", &ExportStage_RS_Adr4, 60, Chaine, Chaine, u"ENT_EDR4"},
        {u"E_CP", &ExportStage_RS_CP, 5, Chaine, Chaine, u"ENT_CP"},
        {u"E_Ville", &ExportStage_RS_Ville, 30, Chaine, Chaine, u"ENT_VILLE"},
        {u"E_Proc", &ExportStage_RS_Province, 2, Aucun, Chaine, u"ENT_PROVINCE"},
        {u"E_Pays", &ExportStage_RS_Pays, 30, Chaine, Chaine, u"ENT_PAYS"},
        {u"E_Fax", &ExportStage_RS_Fax, 20, Chaine, Telephone, u"ENT_FAX"},
        {u"E_Tel", &ExportStage_RS_Fixe, 20, Chaine, Telephone, u"ENT_FIXE"},
        {u"E_Indic", &ExportStage_RS_Indic, 20, Chaine, Aucun, u"ENT_INDIC"},
        {u"E_Mobile", &ExportStage_RS_Mobile, 20, Chaine, Telephone, u"ENT_PORTABLE"},
        {u"RESPONSABLE", &ExportStage_RS_Responsable, 0},
        {u"R_Civ", &ExportStage_RS_Civilite, 25, Chaine, Chaine, u"CIVRESP"},
        {u"R_Nom", &ExportStage_RS_Nom, 255, Chaine, Chaine, u"NOMRESP"},
        {u"R_PreNom", &ExportStage_RS_Prenom, 255, Chaine, Chaine, u"PRENOMRESP"},
        {u"R_Fonction", &ExportStage_RS_Fonction, 255, Chaine, Aucun, u"FONCTIONRESP"},
        {u"R_Fixe", &ExportStage_RS_Fixe, 20, Chaine, Telephone, u"FIXERESP"},
        {u"R_Fax", &ExportStage_RS_Fax, 20, Chaine, Telephone, u"FAXRESP"},
        {u"R_Indic", &ExportStage_RS_Indic, 20, Chaine, Aucun, u"PORTINDIRESP"},
        {u"R_Mobile", &ExportStage_RS_Mobile, 20, Chaine, Telephone, u"PORTABLERESP"},
        {u"R_Email", &ExportStage_RS_Email, 255, Chaine, Chaine, u"EMAILRESP"},
    };
    return c;
}

// Shorthand for an exported text field with the settings of its column. Inside ColonnesStages the
// same word is a column kind, brought in by the using enum.
std::unique_ptr<TChampExportString> Chaine(const char16_t* ANom) {
    return ColonnesStages().ExportDeclare<TChampExportString>(ANom);
}

// Number 0 means no activity. It gives an empty text, as does a number the table does not hold.
QString NomActivite(TBaseXiOV& ABase, uint32_t A) {
    const TypeActiviteEntreprise* p = nullptr;
    return A && ABase.ObjetRequis<TXiActiviteEntreprise>()->TrouverPointeurArticle(A, p) ? p->Nom : QString();
}
// Same rule as NomActivite, for the function held in a company; it serves the manager and the
// tutor.
QString NomFonction(TBaseXiOV& ABase, uint32_t A) {
    const TypeFonctionDansEntreprise* p = nullptr;
    return A && ABase.ObjetRequis<TXiFonctionDansEntreprise>()->TrouverPointeurArticle(A, p) ? p->Nom
                                                                                             : QString();
}

}  // namespace

// The returned reference stays valid, as it comes from the static table of ColonnesStages.
const std::vector<TypeViewImportExportPRS>& LignesViewStages() {
    return ColonnesStages().Lignes();
}

// With AAvecEtudiant, the S_Eleve row is replaced as a root by the student rows under the _ETU
// suffix, the same suffix TExportStagiaire gives to its student field. Otherwise the rows are
// returned as they are.
TListeViewImportExportChamps ListeViewStages(bool AAvecEtudiant) {
    TListeViewImportExportChamps l = ListeViewDeLignes(LignesViewStages());
    return AAvecEtudiant
               ? TChampExportRessources::RemplacerRacineListeViewChamps(u"S_Eleve"_qs, u"_ETU"_qs, l)
               : l;
}

// Gives the periods as "du X au Y; du X au Y", a form LirePeriodesStage can cut up again. An
// internship without a period to show gives an empty text.
QString TextePeriodesStage(TBaseXiOV& ABase, uint32_t AStage) {
    const TDateTime premiere = ABase.ObjetRequis<TParametresTemps>()->PremiereDate();
    auto& dates = *ABase.ObjetRequis<TXiDatesDeStage>();
    std::vector<uint32_t> liste = dates.GetDatesDuStage(AStage);
    // The sort is on the numbers of the period records, which makes the order stable from one
    // export to the next but is not a sort by date.
    std::sort(liste.begin(), liste.end());
    QStringList morceaux;
    const QString du = LoadResString(ExportStage_RS_Du), au = LoadResString(ExportStage_RS_Au);
    for (const uint32_t n : liste) {
        const TypeDatesDeStage& d = *dates.GetPointeurArticleExistant(n);
        // The start alone decides: a period that begins before the first date of the base is left
        // out even if it ends after it.
        if (d.DateDebut < premiere) continue;
        morceaux << du + u' ' + FormatDateTime(u"dd/mm/yy", d.DateDebut) + u' ' + au + u' ' +
                        FormatDateTime(u"dd/mm/yy", d.DateFin);
    }
    return morceaux.join(u"; "_qs);
}

// Returns the periods that could be read and drops the other pieces without an error, so "du X au
// Y; Z" gives one pair. An empty result therefore means that nothing was readable, and the caller
// then leaves the dates alone.
std::vector<std::pair<TDateTime, TDateTime>> LirePeriodesStage(const QString& ATexte) {
    std::vector<std::pair<TDateTime, TDateTime>> r;
    const QString du = LoadResString(ExportStage_RS_Du), au = LoadResString(ExportStage_RS_Au);
    for (QString morceau : ATexte.split(u';')) {
        // Removes the opening word wherever it stands in the piece, so it is optional in the text.
        // The match is sensitive to case.
        morceau.remove(du);
        // The first closing word splits the piece. In "du X au Y", removing the opening word
        // leaves " X au Y"; the word is found at 3, the left part trims to "X" and what follows
        // position 5 trims to "Y".
        const qsizetype i = morceau.indexOf(au);
        if (i < 0) continue;
        const QString debut = morceau.left(i).trimmed(), fin = morceau.mid(i + au.size()).trimmed().left(255);
        TDateTime d = 0, f = 0;
        // Both bounds must be present and readable; a period with one valid date is dropped whole.
        if (debut.isEmpty() || fin.isEmpty() || !LireDateImport(debut, d) || !LireDateImport(fin, f))
            continue;
        r.emplace_back(d, f);
    }
    return r;
}

// --- Exports ---

void TExportStage::InitialiserExport(TCibleExport&) {
    // Must come before the first line is filled. The mode is set on the field class and not on
    // this export, so it also holds for other fields.
    TChampImportExport::SetLocaleMode(LCID_FRANCAIS);
    FCptData = 0;
    FListe = Lister();
    if (FProgression) {
        FProgression->SetValeurMax(uint32_t(FListe.size()));
        FProgression->SetValeur(0);
    }
}

// Advances, then fills the declared fields for one record. The counter runs from 1: with 3
// records, calls 1 to 3 fill a line and call 4 returns false. An empty list stops at the first
// call.
bool TExportStage::ProchainTupleExport(TCibleExport&, TCorrespondanceExport&) {
    ++FCptData;
    if (FCptData > int(FListe.size())) return false;
    // The number shown is the rank of the line in this export, not the number of the record in the
    // base. FNumero is used without a test, so an export built on this class must declare it in
    // DeclarerChamps.
    FNumero->FVal = QString::number(FCptData);
    RemplirLigne(FListe[size_t(FCptData - 1)]);
    return true;
}

// No displayed column is tied to a field here, whatever its name.
TypeListeString TExportStage::GetNomRefChampsParNomColonneAffichage(const QString&) {
    return {};
}

// Declares the company's fields, then the manager's as a group inside them. With a name, the whole
// goes under one composite, as in the interns' export; with an empty name the fields are added one
// by one. The exporter keeps plain pointers to fill them later, while ownership goes to the
// composite or to the export.
void TExportStage::DeclarerEntreprise(const QString& AComposite) {
    std::vector<std::unique_ptr<TChampImportExport>> champs, responsable;
    // Starting from an empty list keeps the positions of the enum right if the fields are declared
    // again.
    FEntreprise.clear();
    for (const char16_t* c : cEntreprise) {
        auto champ = Chaine(c);
        // The pointer is taken before the move. Moving the unique_ptr changes the owner and not
        // the address of the field, so it stays good.
        FEntreprise.push_back(champ.get());
        champs.push_back(std::move(champ));
        // Compares the pointers and not the texts, which works because c is copied from this same
        // array. The province column thus comes right after the country.
        if (c == cEntreprise[ePays] && VersionItalienne()) {
            auto p =
                std::make_unique<TChampExportProvinceOV>(u"E_Proc"_qs, u"ENT_PROVINCE"_qs, false, FXiBase);
            // Kept apart from FEntreprise: pushed there, it would take position 10 and shift the
            // phone and the fields after it.
            FProvince = p.get();
            champs.push_back(std::move(p));
        }
    }
    for (const char16_t* c : cResponsable) {
        auto champ = Chaine(c);
        FEntreprise.push_back(champ.get());
        responsable.push_back(std::move(champ));
    }
    // The manager's fields are already in FEntreprise at this point; grouping them changes how
    // they are presented, not their position in that list.
    champs.push_back(TChampImportExport::CreateComposite<TChampExportString>(
        std::move(responsable), u"RESPONSABLE"_qs, QString(), false));
    FRaisonSoc = FEntreprise[eRaisonSoc];
    if (!AComposite.isEmpty()) {
        AjouterChamp(TChampImportExport::CreateComposite<TChampExportString>(std::move(champs), AComposite,
                                                                             QString(), false));
        return;
    }
    for (auto& c : champs) AjouterChamp(std::move(c));
}

// Declares the tutor's fields in the order of cMaitre, grouped under AComposite or loose when it
// is empty, with the same ownership as DeclarerEntreprise.
void TExportStage::DeclarerMaitreDeStage(const QString& AComposite) {
    std::vector<std::unique_ptr<TChampImportExport>> champs;
    FMaitre.clear();
    for (const char16_t* c : cMaitre) {
        auto champ = Chaine(c);
        FMaitre.push_back(champ.get());
        champs.push_back(std::move(champ));
    }
    if (!AComposite.isEmpty()) {
        AjouterChamp(TChampImportExport::CreateComposite<TChampExportString>(std::move(champs), AComposite,
                                                                             QString(), false));
        return;
    }
    for (auto& c : champs) AjouterChamp(std::move(c));
}

// Fills the fields made by DeclarerEntreprise, which must have run before. Number 0 or an unknown
// company leaves them empty.
void TExportStage::RemplirEntreprise(uint32_t AEntreprise) {
    // The field objects serve again for each line, so without this clearing a line without a
    // company would repeat the values of the line before.
    for (TChampExportString* c : FEntreprise) c->FVal.clear();
    // FProvince is set in the Italian version alone, hence the tests here and below; 0 stands for
    // no province.
    if (FProvince) FProvince->SetValeur(0);
    const TypeEntreprise* e = nullptr;
    if (!AEntreprise || !FXiBase->ObjetRequis<TXiEntreprise>()->TrouverPointeurArticle(AEntreprise, e))
        return;
    auto& visu = *FXiBase->ObjetRequis<TRequetesVisuEntreprise>();
    // Gives the text of a position by reference, so the assignments below write straight into the
    // field.
    const auto v = [this](size_t i) -> QString& { return FEntreprise[i]->FVal; };
    v(eRaisonSoc) = e->Nom;
    v(eActivite) = NomActivite(*FXiBase, e->NumeroActiviteEntreprise);
    v(eApe) = e->APE;
    v(eAdr1) = e->Adresse.Adresse1;
    v(eAdr2) = e->Adresse.Adresse2;
    v(eAdr3) = e->Adresse.Adresse3;
    v(eAdr4) = e->Adresse.Adresse4;
    v(eCP) = e->Adresse.CodePostal;
    v(eVille) = visu.GetLibelleLieu(e->Adresse.Ville);
    v(ePays) = visu.GetLibellePays(e->Adresse.NumeroPays);
    if (FProvince) FProvince->SetValeur(e->Adresse.NumeroProvince);
    v(eTel) = e->TelephoneFixe;
    v(eFax) = e->Fax;
    v(eIndic) = e->TelephonePortable.Indicatif;
    v(eMobile) = e->TelephonePortable.Numero;
    const TypeResponsableEntreprise& r = e->Responsable;
    v(rCiv) = visu.GetLibelleCivilite(r.NumeroCivilite);
    v(rNom) = r.Nom;
    v(rPrenom) = r.Prenoms;
    v(rFonction) = NomFonction(*FXiBase, r.NumeroFonction);
    v(rEmail) = r.Email;
    v(rFixe) = r.TelephoneFixe;
    v(rIndic) = r.TelephonePortable.Indicatif;
    v(rMobile) = r.TelephonePortable.Numero;
    v(rFax) = r.Fax;
}

// Works like RemplirEntreprise for the tutor: clears first, then leaves the fields empty when the
// number is 0 or unknown.
void TExportStage::RemplirMaitreDeStage(uint32_t AMaitre) {
    for (TChampExportString* c : FMaitre) c->FVal.clear();
    const TypeMaitreDeStage* m = nullptr;
    if (!AMaitre || !FXiBase->ObjetRequis<TXiMaitreDeStage>()->TrouverPointeurArticle(AMaitre, m)) return;
    auto& visu = *FXiBase->ObjetRequis<TRequetesVisuEntreprise>();
    const auto v = [this](size_t i) -> QString& { return FMaitre[i]->FVal; };
    v(mCiv) = visu.GetLibelleCivilite(m->NumeroCivilite);
    v(mNom) = m->Nom;
    v(mPrenom) = m->Prenoms;
    v(mFonction) = NomFonction(*FXiBase, m->NumeroFonction);
    v(mTel) = m->TelephoneFixe;
    v(mFax) = m->Fax;
    v(mIndic) = m->TelephonePortable.Indicatif;
    v(mMobile) = m->TelephonePortable.Numero;
    v(mMail) = m->Email;
}

// Company fields are added without a composite, so each one is a column of the table itself.
void TExportEntreprise::DeclarerChamps() {
    TExportOV::DeclarerChamps();
    FNumero = AjouterChamp(Chaine(u"NUMERO"));
    DeclarerEntreprise({});
}

// Takes the companies in the order of the table's name key.
std::vector<uint32_t> TExportEntreprise::Lister() {
    auto& table = *FXiBase->ObjetRequis<TXiEntreprise>();
    std::vector<uint32_t> r;
    table.CleNom()->TrierNumeros(table.ListeNumeros(), r, true);
    return r;
}

void TExportEntreprise::RemplirLigne(uint32_t ANumero) {
    RemplirEntreprise(ANumero);
}

// The company's name is declared here alone, without the rest of DeclarerEntreprise, so
// FEntreprise stays empty and RemplirLigne must fill FRaisonSoc itself.
void TExportMaitreDeStage::DeclarerChamps() {
    TExportOV::DeclarerChamps();
    FNumero = AjouterChamp(Chaine(u"NUMERO"));
    DeclarerMaitreDeStage({});
    FRaisonSoc = AjouterChamp(Chaine(cEntreprise[eRaisonSoc]));
}

std::vector<uint32_t> TExportMaitreDeStage::Lister() {
    // By company, then name and first names.
    auto& table = *FXiBase->ObjetRequis<TXiMaitreDeStage>();
    std::vector<uint32_t> r = table.ListeNumeros();
    // The companies are compared by number and not by name, so tutors are grouped by company but
    // the groups are not alphabetical. Within a group, names differing by case or accents alone
    // are settled by the first names; full ties keep the order of the table.
    std::stable_sort(r.begin(), r.end(), [&](uint32_t a, uint32_t b) {
        const TypeMaitreDeStage &x = *table.GetPointeurArticleExistant(a),
                                &y = *table.GetPointeurArticleExistant(b);
        if (x.NumeroEntreprise != y.NumeroEntreprise) return x.NumeroEntreprise < y.NumeroEntreprise;
        if (const int c = ComparerSansCasseNiAccentsLocale(x.Nom, y.Nom)) return c < 0;
        return ComparerSansCasseNiAccentsLocale(x.Prenoms, y.Prenoms) < 0;
    });
    return r;
}

// The company's name is cleared first, then written if both the tutor and its company are found;
// otherwise the column stays empty.
void TExportMaitreDeStage::RemplirLigne(uint32_t ANumero) {
    RemplirMaitreDeStage(ANumero);
    FRaisonSoc->FVal.clear();
    const TypeMaitreDeStage* m = nullptr;
    const TypeEntreprise* e = nullptr;
    if (FXiBase->ObjetRequis<TXiMaitreDeStage>()->TrouverPointeurArticle(ANumero, m) &&
        FXiBase->ObjetRequis<TXiEntreprise>()->TrouverPointeurArticle(m->NumeroEntreprise, e))
        FRaisonSoc->FVal = e->Nom;
}

// Tutor and company each go under a composite here, because both have columns with the same
// titles, such as surname, phone and fax.
void TExportStagiaire::DeclarerChamps() {
    TExportOV::DeclarerChamps();
    using enum TypeChampsRessource;
    FNumero = AjouterChamp(Chaine(u"NUMERO"));
    FEleve = AjouterChamp(std::make_unique<TChampExportEtudiants>(
        u"S_Eleve"_qs, TypeSetChampsRessources{tresCivilite, tresNom, tresPrenom, tresNomParamListe, tresUID},
        u"_ETU"_qs));
    FDDN = AjouterChamp(ColonnesStages().ExportDeclare<TChampExportDate>(u"DDNELEVE"));
    FDates = AjouterChamp(Chaine(u"Dates"));
    FSujet = AjouterChamp(Chaine(u"SUJET"));
    DeclarerMaitreDeStage(u"MDS"_qs);
    DeclarerEntreprise(u"ENTREPRISE"_qs);
}

// Groups the internships by student.
std::vector<uint32_t> TExportStagiaire::Lister() {
    auto& table = *FXiBase->ObjetRequis<TXiStage>();
    std::vector<uint32_t> r = table.ListeNumeros();
    std::stable_sort(r.begin(), r.end(), [&](uint32_t a, uint32_t b) {
        const TypeStage &x = *table.GetPointeurArticleExistant(a), &y = *table.GetPointeurArticleExistant(b);
        // Compares the numbers from left to right: student 3 with company 9 comes before student 4
        // with company 2. The same student's internships therefore follow each other, then those
        // in the same company.
        return std::tie(x.NumeroEtudiant, x.NumeroEntreprise, x.NumeroMaitreDeStage) <
               std::tie(y.NumeroEtudiant, y.NumeroEntreprise, y.NumeroMaitreDeStage);
    });
    return r;
}

// Fills one internship line from four tables. The fields are emptied first, because a student,
// company or tutor that is missing leaves its part untouched afterwards.
void TExportStagiaire::RemplirLigne(uint32_t ANumero) {
    FEleve->SetValeurs(FXiBase, {});
    FDDN->FVal = 0;
    FDates->FVal.clear();
    FSujet->FVal.clear();
    const TypeStage* s = nullptr;
    if (!FXiBase->ObjetRequis<TXiStage>()->TrouverPointeurArticle(ANumero, s)) {
        // Number 0 is used to clear both groups, so an internship that has gone gives a line
        // holding its rank alone.
        RemplirEntreprise(0);
        RemplirMaitreDeStage(0);
        return;
    }
    FDates->FVal = TextePeriodesStage(*FXiBase, ANumero);
    FSujet->FVal = s->Sujet;
    FEleve->SetUneValeur(FXiBase, s->NumeroEtudiant);
    const TypeEleve* e = nullptr;
    if (FXiBase->ObjetRequis<TXiEleve>()->TrouverPointeurArticle(s->NumeroEtudiant, e))
        FDDN->FVal = e->InfoNaissance.Date;
    RemplirEntreprise(s->NumeroEntreprise);
    RemplirMaitreDeStage(s->NumeroMaitreDeStage);
}

// --- Imports ---

namespace {

// The column's field of its declared kind, kept in AChamp.
template <class T>
std::unique_ptr<T> ChampDeclare(const char16_t* ANom, T*& AChamp) {
    // T is deduced from the member passed in, so the type of the member in the class chooses the
    // field made. The member keeps a plain pointer, and the caller receives the ownership.
    auto c = ColonnesStages().ImportDeclare<T>(ANom);
    AChamp = c.get();
    return c;
}

// A required text as wide as its column.
std::unique_ptr<TChampImportString> ChampRequis(const char16_t* ANom, TChampImportString*& AChamp) {
    auto c = ColonnesStages().ImporterAvecLargeur<TChampImportString>(ANom, true);
    AChamp = c.get();
    return c;
}

// A function's name is kept to 30 characters, whatever the column shows.
std::unique_ptr<TChampImportString> ChampFonction(const char16_t* ANom, TChampImportString*& AChamp) {
    auto c = ColonnesStages().Importer<TChampImportString>(ANom, false, 30);
    AChamp = c.get();
    return c;
}

using TChamps = std::vector<std::unique_ptr<TChampImportExport>>;

}  // namespace

// Declares the fields ImporterEntreprise reads and keeps a pointer to each one in the members. The
// company's name is the one required text. TImportEntreprise passes an empty name to get loose
// columns, TImportStagiaire a composite.
void TImportStage::DeclarerEntreprise(const QString& AComposite) {
    TChamps c, r;
    c.push_back(ChampRequis(u"RaisonSoc", FRaisonSoc));
    c.push_back(ChampDeclare(u"E_ACTIVITE", FActivite));
    c.push_back(ChampDeclare(u"E_APE", FApe));
    // The four address lines follow each other in cEntreprise, so i from 0 to 3 gives positions 3
    // to 6, E_Adr1 to E_Adr4.
    for (int i = 0; i < 4; ++i) c.push_back(ChampDeclare(cEntreprise[eAdr1 + size_t(i)], FEntAdr[i]));
    c.push_back(ChampDeclare(u"E_CP", FEntCP));
    c.push_back(ChampDeclare(u"E_Ville", FEntVille));
    c.push_back(ChampDeclare(u"E_Pays", FEntPays));
    if (VersionItalienne()) c.push_back(ChampDeclare(u"E_Proc", FEntProvince));
    c.push_back(ChampDeclare(u"E_Tel", FEntFixe));
    c.push_back(ChampDeclare(u"E_Fax", FEntFax));
    // E_Indic and R_Indic are exported but have no field here: the import changes the number of a
    // mobile phone and leaves its prefix as it is.
    c.push_back(ChampDeclare(u"E_Mobile", FEntMobile));
    r.push_back(ChampDeclare(u"R_Nom", FRespNom));
    r.push_back(ChampDeclare(u"R_PreNom", FRespPrenom));
    r.push_back(ChampDeclare(u"R_Civ", FRespCiv));
    r.push_back(ChampFonction(u"R_Fonction", FRespFonction));
    r.push_back(ChampDeclare(u"R_Fixe", FRespTel));
    r.push_back(ChampDeclare(u"R_Fax", FRespFax));
    r.push_back(ChampDeclare(u"R_Mobile", FRespMobile));
    r.push_back(ChampDeclare(u"R_Email", FRespEmail));
    c.push_back(
        TChampImportExport::CreateComposite<TChampImportComposite>(std::move(r), u"RESPONSABLE"_qs, false));
    if (!AComposite.isEmpty()) {
        AjouterChamp(
            TChampImportExport::CreateComposite<TChampImportComposite>(std::move(c), AComposite, true));
        return;
    }
    for (auto& champ : c) AjouterChamp(std::move(champ));
}

// Declares just what TrouverOuCreerEntreprise reads: name, two address lines, postal code and
// town. The other company members are not set by it, so an import using it must not call
// ImporterEntreprise.
void TImportStage::DeclarerRechercheEntreprise() {
    TChamps c;
    c.push_back(ChampRequis(u"RaisonSoc", FRaisonSoc));
    c.push_back(ChampDeclare(u"E_Adr1", FEntAdr[0]));
    c.push_back(ChampDeclare(u"E_Adr2", FEntAdr[1]));
    c.push_back(ChampDeclare(u"E_CP", FEntCP));
    c.push_back(ChampDeclare(u"E_Ville", FEntVille));
    AjouterChamp(
        TChampImportExport::CreateComposite<TChampImportComposite>(std::move(c), u"ENTREPRISE"_qs, true));
}

// Declares the tutor's fields, with name and first names required as they identify the tutor
// within the company. The function comes after the first names in a composite, and last when the
// columns are loose.
void TImportStage::DeclarerMaitreDeStage(const QString& AComposite) {
    TChamps c;
    c.push_back(ChampDeclare(u"M_CIV", FMdsCiv));
    c.push_back(ChampRequis(u"M_NOM", FMdsNom));
    c.push_back(ChampRequis(u"M_PRENOM", FMdsPrenom));
    if (!AComposite.isEmpty()) c.push_back(ChampFonction(u"M_Fonction", FMdsFonction));
    c.push_back(ChampDeclare(u"M_Tel", FMdsTel));
    c.push_back(ChampDeclare(u"M_Fax", FMdsFax));
    c.push_back(ChampDeclare(u"M_Mobile", FMdsMobile));
    c.push_back(ChampDeclare(u"M_Mail", FMdsEmail));
    if (AComposite.isEmpty()) c.push_back(ChampFonction(u"M_Fonction", FMdsFonction));
    if (!AComposite.isEmpty()) {
        AjouterChamp(
            TChampImportExport::CreateComposite<TChampImportComposite>(std::move(c), AComposite, true));
        return;
    }
    for (auto& champ : c) AjouterChamp(std::move(champ));
}

namespace {

// The row of that name in table X, else one added through its service I; ACree when added.
// 0 for an empty name or a refused addition.
template <class X, class I>
uint32_t TrouverOuCreerParNom(TBaseXiOV* ABase, const QString& ANom, bool& ACree) {
    // Set before the early returns, so the caller can read ACree whatever the outcome.
    ACree = false;
    if (ANom.isEmpty()) return 0;
    if (const uint32_t n = ABase->ObjetRequis<X>()->ChercherParNom(ANom)) return n;
    TNumero<X> n;
    if (!AppelerServiceDeLaBase<I>(ABase, [&](I& s) { s.Ajouter(ANom, n); })) return 0;
    // A call that succeeds but gives back number 0 does not count as a creation, and the caller
    // gets 0 as for a refusal.
    ACree = uint32_t(n) != 0;
    return uint32_t(n);
}

}  // namespace

// Adds to the shared search the report of a creation, so an activity made by a line is counted
// once: the next line finds it by name. Returns 0 for an empty name or a refusal.
uint32_t TImportStage::TrouverOuCreerActivite(const QString& ANom) {
    bool cree = false;
    const uint32_t n =
        TrouverOuCreerParNom<TXiActiviteEntreprise, IServiceActiviteEntreprise>(FXiBase, ANom, cree);
    if (cree) AjouterCreationEntite(u"Activite"_qs, false);
    return n;
}

// Same as TrouverOuCreerActivite for the functions; the manager and the tutor share the one table.
uint32_t TImportStage::TrouverOuCreerFonction(const QString& ANom) {
    bool cree = false;
    const uint32_t n =
        TrouverOuCreerParNom<TXiFonctionDansEntreprise, IServiceFonctionDansEntreprise>(FXiBase, ANom, cree);
    if (cree) AjouterCreationEntite(u"FonctionEnt"_qs, false);
    return n;
}

// Identifies the company by its name and, when the line gives one, by its address, then completes
// that address. Returns 0 without a name or when the creation is refused. APrincipal goes into the
// report, to tell a company that is the subject of the import from one needed by a tutor.
uint32_t TImportStage::TrouverOuCreerEntreprise(const TCorrespondanceImport& ACorresp, bool APrincipal,
                                                bool& ACree) {
    ACree = false;
    const QString nom = ValeurRenseignee(FRaisonSoc, ACorresp);
    if (nom.isEmpty()) return 0;
    const QString adr1 = ValeurRenseignee(FEntAdr[0], ACorresp),
                  adr2 = ValeurRenseignee(FEntAdr[1], ACorresp), cp = ValeurRenseignee(FEntCP, ACorresp);
    uint32_t ville = 0;
    // The town is resolved before the company is searched, as companies are compared by the number
    // of the town. It may thus be created even when the company is then refused.
    if (const QString v = ValeurRenseignee(FEntVille, ACorresp); !v.isEmpty()) {
        bool cree = false;
        ville = FRecherche->TrouverOuCreerLieu(v, cree);
        if (cree) AjouterCreationEntite(u"Ville"_qs, false);
    }
    auto& table = *FXiBase->ObjetRequis<TXiEntreprise>();
    std::vector<uint32_t> parNom;
    table.CleNom()->TrierNumeros(table.ListeNumeros(), parNom, true);
    // Shared by both ways of searching. The number is kept only if the row really is in the table
    // after the call, and ACree and the report follow that check, so a refusal leaves neither.
    const auto creer = [&]() -> uint32_t {
        TNumero<TXiEntreprise> n;
        if (!AppelerServiceDeLaBase<IServiceEntreprise>(FXiBase,
                                                        [&](IServiceEntreprise& s) { s.Creer(nom, n); }) ||
            !table.ArticleExiste(uint32_t(n)))
            return 0;
        ACree = true;
        AjouterCreationEntite(u"Entreprise"_qs, APrincipal);
        return uint32_t(n);
    };
    // Without any part of an address, the name alone decides: the first company bearing it is
    // taken, even if several do. A town that could not be found or made counts as absent here.
    if (adr1.isEmpty() && adr2.isEmpty() && cp.isEmpty() && ville == 0) {
        for (const uint32_t n : parNom)
            if (MemeTexte(table.GetPointeurArticleExistant(n)->Nom, nom)) return n;
        return creer();
    }
    std::vector<uint32_t> candidats;
    // Companies of the same name, case and accents aside. From here the address chooses among
    // them.
    for (const uint32_t n : parNom)
        if (MemeTexte(table.GetPointeurArticleExistant(n)->Nom, nom)) candidats.push_back(n);
    // The four parts must agree, and one missing from the line must be blank in the row too. A
    // line with postal code 75001 alone does not match a company holding 75001 and a street.
    const auto memeAdresse = [&](const TypeEntreprise& e) {
        return MemeTexte(e.Adresse.CodePostal, cp) && e.Adresse.Ville == ville &&
               MemeTexte(e.Adresse.Adresse1, adr1) && MemeTexte(e.Adresse.Adresse2, adr2);
    };
    const auto sansAdresse = [](const TypeEntreprise& e) {
        return e.Adresse.Adresse1.trimmed().isEmpty() && e.Adresse.Adresse2.trimmed().isEmpty() &&
               e.Adresse.CodePostal.trimmed().isEmpty() && e.Adresse.Ville == 0;
    };
    uint32_t trouvee = 0;
    // A single company of that name is also accepted when its address is blank, and the line then
    // fills it. If it holds another address, it is taken for a different company and a new one is
    // created.
    if (candidats.size() == 1) {
        const TypeEntreprise& e = *table.GetPointeurArticleExistant(candidats.front());
        if (sansAdresse(e) || memeAdresse(e)) trouvee = candidats.front();
    } else {
        // With several of the same name, a blank address proves nothing, so only an exact address
        // is accepted. This branch also runs when there is no candidate: the loop does nothing and
        // a company is created.
        for (const uint32_t n : candidats)
            if (memeAdresse(*table.GetPointeurArticleExistant(n))) {
                trouvee = n;
                break;
            }
    }
    const uint32_t entreprise = trouvee ? trouvee : creer();
    if (!entreprise) return 0;
    // The searched address parts it lacks or holds otherwise; each refusal leaves its value.
    const TypeEntreprise e = *table.GetPointeurArticleExistant(entreprise);
    const auto modifier = [&](auto AAppel) { AppelerServiceDeLaBase<IServiceEntreprise>(FXiBase, AAppel); };
    if (!adr1.isEmpty() && !MemeTexte(adr1, e.Adresse.Adresse1))
        modifier([&](IServiceEntreprise& s) { s.ModifierAdresse1(entreprise, adr1); });
    if (!adr2.isEmpty() && !MemeTexte(adr2, e.Adresse.Adresse2))
        modifier([&](IServiceEntreprise& s) { s.ModifierAdresse2(entreprise, adr2); });
    if (!cp.isEmpty() && !MemeTexte(cp, e.Adresse.CodePostal))
        modifier([&](IServiceEntreprise& s) { s.ModifierCodePostal(entreprise, cp); });
    if (ville && ville != e.Adresse.Ville)
        modifier([&](IServiceEntreprise& s) { s.ModifierVille(entreprise, ville); });
    return entreprise;
}

// Finds or creates the company, then brings its other columns up to date. A refused change neither
// stops the following ones nor fails the line: the number is still returned. 0 means that no
// company could be had.
uint32_t TImportStage::ImporterEntreprise(const TCorrespondanceImport& ACorresp, bool APrincipal) {
    bool cree = false;
    const uint32_t entreprise = TrouverOuCreerEntreprise(ACorresp, APrincipal, cree);
    if (!entreprise) return 0;
    const TypeEntreprise* lu = nullptr;
    if (!FXiBase->ObjetRequis<TXiEntreprise>()->TrouverPointeurArticle(entreprise, lu)) return entreprise;
    // Copied before the first change, as the services modify the row that lu points to.
    const TypeEntreprise e = *lu;
    bool modifie = false;
    const auto appeler = [&](auto AAppel) {
        // The call stands on the left of the || on purpose: with modifie first, once it was true
        // the later changes would no longer be sent. It ends true if at least one was accepted.
        modifie = AppelerServiceDeLaBase<IServiceEntreprise>(FXiBase, AAppel) || modifie;
    };
    // Sends a text when the line supplies it and it differs from the stored one, so a column that
    // is absent never erases a value.
    const auto texte = [&](TChampImportString* AChamp, const QString& AActuel, auto AAppel) {
        if (ChampRenseigne(AChamp, ACorresp) && !MemeTexte(AChamp->Val(), AActuel))
            appeler([&](IServiceEntreprise& s) { AAppel(s, AChamp->Val()); });
    };
    // A reference is written only when one was found or made and differs.
    const auto reference = [&](TChampImportString* AChamp, uint32_t AActuel, const char16_t* AEntite,
                               uint32_t (TRechercheCreationOV::*ATrouver)(const QString&, bool&),
                               auto AAppel) {
        if (!ChampRenseigne(AChamp, ACorresp)) return;
        bool c = false;
        // The search method is passed as a member pointer, which lets country, province and title
        // share this code. The plain pointer is needed because ->* is applied to the object
        // itself.
        const uint32_t n = (FRecherche.get()->*ATrouver)(AChamp->Val(), c);
        // A reference made on the way is reported even if the company then refuses it, since it
        // exists in the base all the same.
        if (c) AjouterCreationEntite(QString::fromUtf16(AEntite), false);
        if (n && n != AActuel) appeler([&](IServiceEntreprise& s) { AAppel(s, n); });
    };
    using S = IServiceEntreprise;
    using R = TRechercheCreationOV;
    // Starts at the third address line: the first two, the postal code and the town were already
    // handled by TrouverOuCreerEntreprise.
    texte(FEntAdr[2], e.Adresse.Adresse3, [&](S& s, const QString& v) { s.ModifierAdresse3(entreprise, v); });
    texte(FEntAdr[3], e.Adresse.Adresse4, [&](S& s, const QString& v) { s.ModifierAdresse4(entreprise, v); });
    reference(FEntPays, e.Adresse.NumeroPays, u"Pays", &R::TrouverOuCreerPays,
              [&](S& s, uint32_t n) { s.ModifierPays(entreprise, n); });
    reference(FEntProvince, e.Adresse.NumeroProvince, u"Province", &R::TrouverOuCreerProvince,
              [&](S& s, uint32_t n) { s.ModifierProvince(entreprise, n); });
    texte(FApe, e.APE, [&](S& s, const QString& v) { s.ModifierAPE(entreprise, v); });
    // The activity is searched by this class and not by FRecherche, so it cannot go through the
    // reference lambda; the rule is the same, written when found or made and different.
    if (ChampRenseigne(FActivite, ACorresp))
        if (const uint32_t a = TrouverOuCreerActivite(FActivite->Val()); a && a != e.NumeroActiviteEntreprise)
            appeler([&](S& s) { s.ModifierActivite(entreprise, a); });
    texte(FEntFixe, e.TelephoneFixe, [&](S& s, const QString& v) { s.ModifierTelephoneFixe(entreprise, v); });
    texte(FEntFax, e.Fax, [&](S& s, const QString& v) { s.ModifierFax(entreprise, v); });
    texte(FEntMobile, e.TelephonePortable.Numero,
          [&](S& s, const QString& v) { s.ModifierTelephonePortableNumero(entreprise, v); });
    // Refers to the copy e, so it keeps the manager's values from before the changes.
    const TypeResponsableEntreprise& r = e.Responsable;
    reference(FRespCiv, r.NumeroCivilite, u"Civilite", &R::TrouverOuCreerCivilite,
              [&](S& s, uint32_t n) { s.ModifierCiviliteResponsable(entreprise, n); });
    texte(FRespNom, r.Nom, [&](S& s, const QString& v) { s.ModifierNomResponsable(entreprise, v); });
    texte(FRespPrenom, r.Prenoms,
          [&](S& s, const QString& v) { s.ModifierPrenomsResponsable(entreprise, v); });
    if (ChampRenseigne(FRespFonction, ACorresp))
        if (const uint32_t f = TrouverOuCreerFonction(FRespFonction->Val()); f && f != r.NumeroFonction)
            appeler([&](S& s) { s.ModifierFonctionResponsable(entreprise, f); });
    texte(FRespTel, r.TelephoneFixe,
          [&](S& s, const QString& v) { s.ModifierTelephoneFixeResponsable(entreprise, v); });
    texte(FRespFax, r.Fax, [&](S& s, const QString& v) { s.ModifierFaxResponsable(entreprise, v); });
    texte(FRespMobile, r.TelephonePortable.Numero,
          [&](S& s, const QString& v) { s.ModifierTelephonePortableNumeroResponsable(entreprise, v); });
    texte(FRespEmail, r.Email, [&](S& s, const QString& v) { s.ModifierEmailResponsable(entreprise, v); });
    // A company created by this line is already reported as a creation, so filling its columns is
    // not counted as a change as well.
    if (modifie && !cree) AjouterModificationEntite(u"Entreprise"_qs, APrincipal);
    return entreprise;
}

// Looks for the tutor among those of the company alone, so the same person in two companies has
// two records. Returns 0 without a company or a name, or when the creation is refused.
uint32_t TImportStage::TrouverOuCreerMaitreDeStage(uint32_t AEntreprise, const QString& ANom,
                                                   const QString& APrenoms, bool& ACree) {
    ACree = false;
    if (!AEntreprise || ANom.isEmpty()) return 0;
    auto& table = *FXiBase->ObjetRequis<TXiMaitreDeStage>();
    for (const uint32_t n : table.GetMaitresDeEntreprise(AEntreprise)) {
        const TypeMaitreDeStage& m = *table.GetPointeurArticleExistant(n);
        // An exact comparison, unlike MemeTexte: "Morin" and "MORIN" are two tutors here.
        if (m.Nom == ANom && m.Prenoms == APrenoms) return n;
    }
    TNumero<TXiMaitreDeStage> n;
    if (!AppelerServiceDeLaBase<IServiceMaitreDeStage>(
            FXiBase, [&](IServiceMaitreDeStage& s) { s.Creer(ANom, APrenoms, AEntreprise, n); }) ||
        !table.ArticleExiste(uint32_t(n)))
        return 0;
    ACree = true;
    return uint32_t(n);
}

// Finds or creates the tutor in the given company, then updates the other columns by the same
// rules as ImporterEntreprise: a column not supplied is left alone, and a refused change does not
// fail the line.
uint32_t TImportStage::ImporterMaitreDeStage(uint32_t AEntreprise, const TCorrespondanceImport& ACorresp) {
    bool cree = false;
    const uint32_t maitre = TrouverOuCreerMaitreDeStage(AEntreprise, ValeurRenseignee(FMdsNom, ACorresp),
                                                        ValeurRenseignee(FMdsPrenom, ACorresp), cree);
    if (!maitre) return 0;
    const TypeMaitreDeStage* lu = nullptr;
    if (!FXiBase->ObjetRequis<TXiMaitreDeStage>()->TrouverPointeurArticle(maitre, lu)) return 0;
    // The finder leaves the report to its caller, unlike the one for companies, so the creation is
    // counted here.
    if (cree) AjouterCreationEntite(u"MaitreDeStage"_qs, true);
    // Copied for the same reason as in ImporterEntreprise: the calls below change the row itself.
    const TypeMaitreDeStage m = *lu;
    using S = IServiceMaitreDeStage;
    bool modifie = false;
    const auto appeler = [&](auto AAppel) {
        // The call comes before the || so that it is made even when modifie is already true.
        modifie = AppelerServiceDeLaBase<S>(FXiBase, AAppel) || modifie;
    };
    const auto texte = [&](TChampImportString* AChamp, const QString& AActuel, auto AAppel) {
        if (ChampRenseigne(AChamp, ACorresp) && !MemeTexte(AChamp->Val(), AActuel))
            appeler([&](S& s) { AAppel(s, AChamp->Val()); });
    };
    if (ChampRenseigne(FMdsCiv, ACorresp)) {
        bool c = false;
        const uint32_t civilite = FRecherche->TrouverOuCreerCivilite(FMdsCiv->Val(), c);
        if (c) AjouterCreationEntite(u"Civilite"_qs, false);
        if (civilite && civilite != m.NumeroCivilite)
            appeler([&](S& s) { s.ModifierCivilite(maitre, civilite); });
    }
    texte(FMdsTel, m.TelephoneFixe, [&](S& s, const QString& v) { s.ModifierTelephoneFixe(maitre, v); });
    texte(FMdsFax, m.Fax, [&](S& s, const QString& v) { s.ModifierFax(maitre, v); });
    texte(FMdsMobile, m.TelephonePortable.Numero,
          [&](S& s, const QString& v) { s.ModifierTelephonePortableNumero(maitre, v); });
    texte(FMdsEmail, m.Email, [&](S& s, const QString& v) { s.ModifierEmail(maitre, v); });
    if (ChampRenseigne(FMdsFonction, ACorresp))
        if (const uint32_t f = TrouverOuCreerFonction(FMdsFonction->Val()); f && f != m.NumeroFonction)
            appeler([&](S& s) { s.ModifierFonction(maitre, f); });
    // As for the company, columns filled on a tutor created by this line do not count as a change.
    if (modifie && !cree) AjouterModificationEntite(u"MaitreDeStage"_qs, true);
    return maitre;
}

void TImportEntreprise::DeclarerChamps() {
    TImportOV::DeclarerChamps();
    DeclarerEntreprise({});
}

// The line is accepted when its company was found or made, even if some of its columns were
// refused. The company is reported as the main subject of this import.
bool TImportEntreprise::ValiderTuple(int, TCorrespondanceImport& ACorresp, const TypeHandlerImportExport&) {
    // Leaves before the first service call, so a dry run writes nothing and reports neither
    // creation nor change.
    if (FEnSimulation) return true;
    const uint32_t entreprise = ImporterEntreprise(ACorresp, true);
    return entreprise && FXiBase->ObjetRequis<TXiEntreprise>()->ArticleExiste(entreprise);
}

// The company columns are those that identify it; they serve to attach the tutor.
void TIMportMaitreDeStage::DeclarerChamps() {
    TImportOV::DeclarerChamps();
    DeclarerMaitreDeStage({});
    DeclarerRechercheEntreprise();
}

bool TIMportMaitreDeStage::ValiderTuple(int, TCorrespondanceImport& ACorresp,
                                        const TypeHandlerImportExport&) {
    if (FEnSimulation) return true;
    bool cree = false;
    // Finds or creates the company without its other columns, and reports it as secondary, since
    // the tutor is the subject here. It must come first: the tutor is searched and created inside
    // that company.
    const uint32_t entreprise = TrouverOuCreerEntreprise(ACorresp, false, cree);
    return entreprise && ImporterMaitreDeStage(entreprise, ACorresp) != 0;
}

// Name, first name and birth date are all required, as together they identify the student. Subject
// and periods are optional.
void TImportStagiaire::DeclarerChamps() {
    TImportOV::DeclarerChamps();
    const TColonnesTable& c = ColonnesStages();
    // The student is found, not written: names of any length.
    FNomEleve = c.AjouterImport<TChampImportString>(*this, u"NomELEVE", true);
    FPrenomEleve = c.AjouterImport<TChampImportString>(*this, u"PrenomELEVE", true);
    FDDN = c.AjouterImport<TChampImportDate>(*this, u"DDNELEVE", true);
    DeclarerEntreprise(u"ENTREPRISE"_qs);
    DeclarerMaitreDeStage(u"MDS"_qs);
    FSujet = c.AjouterImport<TChampImportString>(*this, u"SUJET", false);
    FPeriode = c.AjouterImport<TChampImportString>(*this, u"Dates", false);
}

// Sets the default subject once for the whole import, so the internships it applies to carry the
// same text and can be found again by it.
void TImportStagiaire::InitialiserImport(TCorrespondanceImport& ACorresp) {
    // The base is initialised first, then the settings of the subject field are laid over it.
    TImportStage::InitialiserImport(ACorresp);
    FTimeImportation = QDateTime::currentDateTime().toString(u"dd/MM/yyyy HH:mm:ss"_qs);
    FSujet->SetValDefaut(LoadResString(ExportStage_RS_SansSujet) + u" ("_qs + FTimeImportation + u')');
    // Makes an empty cell unacceptable as a subject, to go with the default text set just above.
    FSujet->SetAccepterChaineVide(false);
}

// Links the student, the company and the tutor into one internship, then updates its subject and
// periods. False when the company, the tutor or the internship cannot be had; what was made before
// that point stays.
bool TImportStagiaire::ValiderTuple(int, TCorrespondanceImport& ACorresp, const TypeHandlerImportExport&) {
    if (FEnSimulation) return true;
    // Searched first, so that a line for an unknown student creates no company and no tutor.
    const uint32_t eleve = FXiBase->ObjetRequis<TXiEleve>()->ChercherParNomPrenomDate(
        FNomEleve->Val(), FPrenomEleve->Val(), FDDN->Val());
    if (!eleve) {
        // An unknown student is counted under a name of its own and the line is accepted, so it
        // does not show as a refused line.
        AjouterCreationEntite(u"ErrStage"_qs, false);
        return true;
    }
    const uint32_t entreprise = ImporterEntreprise(ACorresp, true);
    if (!entreprise) return false;
    const uint32_t maitre = ImporterMaitreDeStage(entreprise, ACorresp);
    if (!maitre) return false;
    auto& stages = *FXiBase->ObjetRequis<TXiStage>();
    uint32_t stage = 0;
    for (const uint32_t s : stages.GetStagesDeEtudiant(eleve)) {
        const TypeStage& t = *stages.GetPointeurArticleExistant(s);
        // The internship is recognised by student, company and tutor together, so a second line
        // with the same three updates the first one's internship. If several match, the last one
        // read is kept, as the loop goes on.
        if (t.NumeroEntreprise == entreprise && t.NumeroMaitreDeStage == maitre) stage = s;
    }
    bool cree = false;
    if (!stage) {
        TNumero<TXiStage> n;
        // The creation needs the three numbers found above; subject and periods come afterwards
        // through their own calls.
        if (!AppelerServiceDeLaBase<IServiceStage>(
                FXiBase, [&](IServiceStage& s) { s.CreerStage(eleve, entreprise, maitre, n); }) ||
            !stages.ArticleExiste(uint32_t(n)))
            return false;
        stage = uint32_t(n);
        cree = true;
        AjouterCreationEntite(u"Stage"_qs, true);
    }
    const TypeStage* lu = nullptr;
    if (!stages.TrouverPointeurArticle(stage, lu)) return false;
    bool modifie = false;
    // The subject is the one value whose change feeds modifie; lu is read before the call that
    // modifies the row.
    if (ChampRenseigne(FSujet, ACorresp) && !MemeTexte(FSujet->Val(), lu->Sujet))
        modifie = AppelerServiceDeLaBase<IServiceStage>(
            FXiBase, [&](IServiceStage& s) { s.ModifierSujet(stage, FSujet->Val()); });
    if (ChampRenseigne(FPeriode, ACorresp)) {
        const auto periodes = LirePeriodesStage(FPeriode->Val());
        // When no period could be read, the service is not called and the internship keeps its
        // dates. Otherwise the periods go in one call, in the order of the text.
        if (!periodes.empty()) {
            TIntervalDatetimeDynArray dates;
            for (const auto& [debut, fin] : periodes) {
                TypeIntervalDateTime i;
                i.DateDebut = debut;
                i.DateFin = fin;
                dates.append(i);
            }
            // The result is not looked at: a refusal of the dates does not fail the line.
            AppelerServiceDeLaBase<IServiceStage>(FXiBase,
                                                  [&](IServiceStage& s) { s.ModifierDates(stage, dates); });
        }
    }
    if (modifie && !cree) AjouterModificationEntite(u"Stage"_qs, true);
    return true;
}

}  // namespace orv
