/*
 * Drives the automatic export and import settings from the choice of a table to the storing of
 * what was edited. Choosing a table fetches its stored settings, resolves the format file they
 * name to a place the scheduled run may read, loads that file into the views and then refreshes
 * the control state from both. Edits go to the views or to the automatic panel and raise Modifie;
 * the stored copy FParametres takes the panel's values only once the service has accepted them.
 * Saving first writes the format file, then hands the service a copy of the settings. The refresh
 * itself raises Modifie, so a caller that wants another value must set it after the refresh.
 */
#include "exchange/tables/ModeleFichesAuto.h"

#include <QBuffer>
#include <new>

#include "exchange/formats/FormatsTexte.h"
#include "exchange/planning/ChampsOV.h"
#include "exchange/planning/ImportExportOV.h"
#include "exchange/tables/ImportExportAutomatique.h"
#include "foundation/application/JournauxEvenements.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/FonctionsChaines.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/MessageSimple.h"
#include "model/schema/BaseXiOV.h"
#include "platform/CodePage.h"

namespace orv {

namespace {

using F = TypeFrequenceImportExport;

// An empty folder stays empty instead of becoming "/", so that StockerParametres can still tell
// that none was given. "D:/export" becomes "D:/export/", and a folder already ending in a
// separator is left alone.
QString AvecSeparateurFinal(const QString& ADossier) {
    if (ADossier.isEmpty() || TPath::EstSeparateur(ADossier.back())) return ADossier;
    return ADossier + u'/';
}

QString NomSansDossierNiExtension(const QString& AFichier) {
    return TPath::NomSansDerniereExtension(TPath::NomFichier(AFichier));
}

// The character a radio stands for, with QChar(0) meaning no separator. "Autre" takes only the
// first character of its edit: "|x" gives "|", and an empty edit gives QChar(0), the same as
// "Aucun".
QChar CaractereDe(TypeSeparateurAffiche ARadio, const QString& AAutre) {
    switch (ARadio) {
        case TypeSeparateurAffiche::Tabulation:
            return u'\t';
        case TypeSeparateurAffiche::PointVirgule:
            return u';';
        case TypeSeparateurAffiche::Espace:
            return u' ';
        case TypeSeparateurAffiche::Virgule:
            return u',';
        case TypeSeparateurAffiche::Autre:
            return AAutre.isEmpty() ? QChar(0) : AAutre.front();
        case TypeSeparateurAffiche::Aucun:
            break;
    }
    return QChar(0);
}

// The tasks settings of the base that BaseExportOV settles on, or nil when there is no base.
// Callers must test the result before use.
TParametresTaches* Taches(TBaseXiOV* ABase) {
    TBaseXiOV* base = BaseExportOV(ABase);
    return base ? base->ObjetRequis<TParametresTaches>() : nullptr;
}

void ConfigurationIncomplete(const QString& AMessage) {
    MessageSimple(true, AMessage, LoadResString(FichesAuto_RS_ConfigurationIncomplete), MS_Erreur,
                  MS_BoutonsOK);
}

// The settings file named: the default one when none is.
QString NomFormatDe(const QString& ANomFormat, const char16_t* ADefaut) {
    return ANomFormat.isEmpty() ? QString::fromUtf16(ADefaut) : ANomFormat;
}

// The settings file where the run looks for it, so that the dialog never reads or writes one the
// run would refuse; empty when refused, with the message unless nothing names a place yet (no
// folder and a bare name).
QString FichierFormatConfine(TBaseXiOV* ABase, const QString& ANomFormat, const QString& ADossier,
                             const char16_t* ADefaut) {
    // Without a tasks object nothing can be resolved, so the answer is empty, as for a refusal.
    TParametresTaches* taches = Taches(ABase);
    const QString fichier = taches ? FichierParametres(*taches, ANomFormat, ADossier, ADefaut) : QString();
    const QString nom = NomFormatDe(ANomFormat, ADefaut);
    // A bare name with a blank folder is the state of a table not configured yet, so it stays
    // silent. "formats/a.txt" with no folder, or "a.txt" with a folder, does bring the message
    // when the place is refused.
    if (fichier.isEmpty() && (!ADossier.trimmed().isEmpty() || nom.contains(u'/') || nom.contains(u'\\')))
        MessageSimple(true, Format(LoadResString(FichesAuto_RS_FormatNonAutorise), {nom}),
                      LoadResString(FichesAuto_RS_ConfigurationIncomplete), MS_Erreur, MS_BoutonsOK);
    return fichier;
}

}  // namespace

// The journal entry comes before the box, so the refusal is already recorded while the box waits
// for the person. Without a journal only the box is shown.
void SignalerChoixRefuse(const QString& ACategorie, const QString& ATitre, const QString& AMessage) {
    if (const Ref<IJournauxEvenements> journaux = GetJournauxEvenements())
        journaux->AjouterEvenement(ACategorie, LoadResString(PrioriteWarning), ATitre, AMessage, 1);
    MessageSimple(true, AMessage, ATitre, MS_Erreur, MS_BoutonsOK);
}

// Item 0 reads "2 heures" and item 10, the last one, "12 heures". The offset of 2 must stay the
// same here, in Afficher and in TEtatAutomatique::Intervalle.
QString TexteIntervalleAuto(int AIndex) {
    return QString::number(AIndex + 2) + u' ' + LoadResString(FichesAuto_RS_Heures);
}

// The way back from a stored character to a radio. A space has no case of its own and shows as
// "Autre", so ChoisirSeparateur keeps the ticked radio apart instead of working it out again from
// the character.
TypeSeparateurAffiche SeparateurAffiche(QChar ASeparateur) {
    if (ASeparateur == QChar(0)) return TypeSeparateurAffiche::Aucun;
    if (ASeparateur == u'\t') return TypeSeparateurAffiche::Tabulation;
    if (ASeparateur == u';') return TypeSeparateurAffiche::PointVirgule;
    if (ASeparateur == u',') return TypeSeparateurAffiche::Virgule;
    return TypeSeparateurAffiche::Autre;
}

void TEtatAutomatique::Afficher(bool AActif, TypeFrequenceImportExport AFrequence, TDateTime AHeure,
                                int32_t AIntervalle) {
    Actif = AActif;
    Frequence = AFrequence;
    Heure = AHeure;
    // Hours to list item: 2 gives 0, 12 gives 10, while 1 or 13 falls outside the list and gives
    // -1. Intervalle() turns that -1 back into 2 hours when the settings are stored.
    IndexIntervalle = AIntervalle >= 2 && AIntervalle < 2 + cNombreIntervallesAuto ? AIntervalle - 2 : -1;
    // Only with the switch off is a frequency that has no radio replaced by the fixed time. With
    // the switch on it is kept, so that storing again does not change a frequency the dialog
    // cannot show.
    if (!Actif && Frequence != F::FE_HeureFixe && Frequence != F::FE_IntervalleRegulier)
        Frequence = F::FE_HeureFixe;
}

// --- both

QStringList TModeleFicheAuto::Libelles(const TViewImportExportBase& AVue) {
    QStringList l;
    for (int i = 0; i < AVue.GetNombreTables(); ++i) l.append(AVue.GetLibelleTableParPosition(i));
    return l;
}

// Runs the service call and turns its refusal into false. Both StockerParametres depend on this to
// adopt the new settings only after a call that did not raise.
bool TModeleFicheAuto::Stocker(const std::function<void()>& AStocker, const QString& ACategorie) {
    try {
        AStocker();
    } catch (const std::bad_alloc&) {
        // Running out of memory is not a refusal by the service, so it goes on to the caller
        // without a message or a journal entry.
        throw;
    } catch (const Exception& e) {
        // The service refused: the base keeps its values, and the refusal is said and
        // journaled before the dialog answers that it did not store.
        SignalerChoixRefuse(ACategorie, LoadResString(FichesAuto_RS_ConfigurationIncomplete), e.Message());
        return false;
    }
    return true;
}

// --- export

TModeleFicheNewExport::TModeleFicheNewExport(TBaseXiOV* ABase, IParametresAutoServis& AServis)
    : TModeleFicheAuto(AServis), FBase(ABase), FVue(true, ABase) {}

// The first table is the fallback when the catalogue has no "Cours". The flag is cleared last
// because ChoisirTable can leave it raised for a table without a saved format.
void TModeleFicheNewExport::Initialiser() {
    const int cours = FVue.PositionTable(u"Cours"_qs);
    ChoisirTable(cours < 0 ? 0 : cours);
    Modifie = false;
}

void TModeleFicheNewExport::ChoisirTable(int APosition) {
    FVue.SetTableActive(APosition);
    ChargerTable();
    // Must follow ChargerTable, whose refresh raises the flag in every case where a table is
    // loaded. Only a table left without a format then counts as modified, so that its default
    // layout is offered for saving.
    Modifie = FVue.FormatTableVide();
}

// The active table must already be set in FVue: the view, the kind of settings and the options
// read below all depend on it.
void TModeleFicheNewExport::ChargerTable() {
    if (!FVue.ViewTable()) return;
    if (auto* exp = dynamic_cast<TExportOV*>(FVue.Table())) exp->SetSurExportAutomatique(true);
    // The preview length belongs to the dialog and not to the table, so it is applied again to
    // each table chosen.
    FVue.SetNombreDeLignes(FToutVisualiser);
    if (TParametresTaches* t = Taches(FBase)) FParametres = t->GetExportAutoASCII(TypeActif());
    // The name is taken from the settings and not from the resolved path, so it can still be shown
    // when FFichierFormat comes back empty.
    FNomFormat = NomFormatDe(FParametres.NomFormat, cDefautExportAuto);
    FFichierFormat =
        FichierFormatConfine(FBase, FParametres.NomFormat, FParametres.Repertoire, cDefautExportAuto);
    if (!FFichierFormat.isEmpty() && TFile::Exists(FFichierFormat)) {
        FLecteur.LireLesParametresDExport(FFichierFormat, &FVue, &FCible, true);
    } else {
        // With no readable format file the table starts with all its columns selected. The empty
        // mark set here is what ChoisirTable reads afterwards to decide on Modifie.
        FVue.SetFormatTableVide(true);
        FVue.ViewTable()->SetChoixTous(true);
    }
    ActualiserControles();
}

// Brings the control state in line with FCible and FParametres after a load. It overwrites the
// folder, the file name and the automatic panel with the values of FParametres, so a caller that
// must keep typed values has to save them around the call, as SetExportTiers does.
void TModeleFicheNewExport::ActualiserControles() {
    TOptionsFormatExportOV& o = FCible.OptionsFormat();
    // This dialog offers neither box: totals on, details off.
    o.FAvecCumul = true;
    o.FAvecDetail = false;
    // The target and the view are given the same flag, so that the file options and the columns
    // follow the same layout. This comes before the separator radio is worked out, so the radio
    // shows the separator left by the layout.
    if (OptionVisible(toeChampsExportTiers)) {
        FCible.InitialiserExportTiers(o.FExportExportTiers);
        FVue.InitialiserExportTiers(o.FExportExportTiers);
    }
    FSeparateurCoche = SeparateurAffiche(FCible.FSeparateur);
    FAutomatique.Afficher(FParametres.Actif, FParametres.Frequence, FParametres.Heure,
                          FParametres.Intervalle);
    FRepertoire = FParametres.Repertoire;
    // A blank stored name is replaced by the default one, which also keeps ExporterMaintenantActif
    // true.
    FNomFichier = FParametres.NomFichier.trimmed().isEmpty() ? LoadResString(FichesAuto_RS_NomFichierDefaut)
                                                             : FParametres.NomFichier;
    Modifie = true;
}

QString TModeleFicheAuto::NomFormatAffiche() const {
    return NomSansDossierNiExtension(FNomFormat);
}

void TModeleFicheNewExport::SetTypeCible(TypeCibleExport AType) {
    FCible.FTypeCible = AType;
    Modifie = true;
}

// The radio and the character are kept separately: "Autre" with ";" typed stays on "Autre",
// although the character alone would tick "PointVirgule". With "Autre" and an empty edit the
// separator is QChar(0) until something is typed.
void TModeleFicheNewExport::ChoisirSeparateur(TypeSeparateurAffiche ARadio, const QString& AAutre) {
    FSeparateurCoche = ARadio;
    FCible.FSeparateur = CaractereDe(ARadio, AAutre);
    Modifie = true;
}

void TModeleFicheNewExport::SetTexteAutre(const QString& AAutre) {
    if (FSeparateurCoche == TypeSeparateurAffiche::Autre) ChoisirSeparateur(FSeparateurCoche, AAutre);
}

void TModeleFicheNewExport::SetEncodage(TypeEncodageFichier AEncodage) {
    FCible.FEncodage = AEncodage;
    Modifie = true;
}

QString TModeleFicheNewExport::SeparateurListe() const {
    const QChar c = FCible.OptionsFormat().FSeparateurListe;
    return c == QChar(0) ? QString() : QString(c);
}

// Only the first character is kept, so ", " gives ",". An empty text gives QChar(0), which
// SeparateurListe shows as an empty text again.
void TModeleFicheNewExport::SetSeparateurListe(const QString& ATexte) {
    FCible.OptionsFormat().FSeparateurListe = ATexte.isEmpty() ? QChar(0) : ATexte.front();
    Modifie = true;
}

bool TModeleFicheNewExport::Case(TypeCaseExport ACase) const {
    const TOptionsFormatExportOV& o = FCible.OptionsFormat();
    switch (ACase) {
        case TypeCaseExport::Entete:
            return FCible.FAvecEntete;
        case TypeCaseExport::DureeEnDecimal:
            return o.FDureeEnDecimal;
        case TypeCaseExport::DeployerRessource:
            return o.FDeployerLesRessources;
        case TypeCaseExport::NomCompletTDOptions:
            return o.FNomCompletTDOptions;
        case TypeCaseExport::AvecNomGroupeSalle:
            return o.FAvecNomGroupeSalle;
        case TypeCaseExport::UniquementPromo:
            return o.FUniquementPromotion;
        case TypeCaseExport::DetailParSeance:
            return o.FDetailParSeance;
        case TypeCaseExport::ProfAvecCivilite:
            return o.FProfPersoAvecCivilite;
        case TypeCaseExport::ProfAvecNom:
            return o.FProfPersoAvecNom;
        case TypeCaseExport::ProfAvecPrenom:
            return o.FProfPersoAvecPrenom;
    }
    // Reached only by a value outside the enumeration, since each box returns above.
    return false;
}

// A refused change returns before the end, so it neither touches the options nor marks the dialog
// modified.
void TModeleFicheNewExport::SetCase(TypeCaseExport ACase, bool AValeur) {
    TOptionsFormatExportOV& o = FCible.OptionsFormat();
    switch (ACase) {
        case TypeCaseExport::Entete:
            FCible.FAvecEntete = AValeur;
            break;
        case TypeCaseExport::DureeEnDecimal:
            // Decimal durations would read as two fields with a comma between them.
            if (AValeur && !DureeEnDecimalActive()) return;
            o.FDureeEnDecimal = AValeur;
            break;
        case TypeCaseExport::DeployerRessource:
            // A box the active table does not offer cannot be changed in either direction, so the
            // value read from the format file is left as it is.
            if (!OptionVisible(toeDeployerRessource)) return;
            o.FDeployerLesRessources = AValeur;
            break;
        case TypeCaseExport::NomCompletTDOptions:
            o.FNomCompletTDOptions = AValeur;
            break;
        case TypeCaseExport::AvecNomGroupeSalle:
            if (!OptionVisible(toeAvecNomGroupeSalle)) return;
            o.FAvecNomGroupeSalle = AValeur;
            break;
        case TypeCaseExport::UniquementPromo:
            o.FUniquementPromotion = AValeur;
            break;
        case TypeCaseExport::DetailParSeance:
            o.FDetailParSeance = AValeur;
            break;
        case TypeCaseExport::ProfAvecCivilite:
            o.FProfPersoAvecCivilite = AValeur;
            break;
        case TypeCaseExport::ProfAvecNom:
            o.FProfPersoAvecNom = AValeur;
            break;
        case TypeCaseExport::ProfAvecPrenom:
            o.FProfPersoAvecPrenom = AValeur;
            break;
    }
    Modifie = true;
}

// The box has no field of its own: it is ticked for any list option other than the single value.
bool TModeleFicheNewExport::ToutesLesFamilles() const {
    return OptionListe() != tfelValeurUnique;
}

TypeFormatExportListe TModeleFicheNewExport::OptionListe() const {
    return FCible.OptionsFormat().FOptionListe;
}

void TModeleFicheNewExport::SetToutesLesFamilles(bool AValeur) {
    // Ticked again, the families go in one list until a radio says otherwise.
    FCible.OptionsFormat().FOptionListe = AValeur ? tfelEnListe : tfelValeurUnique;
    Modifie = true;
}

void TModeleFicheNewExport::SetOptionListe(TypeFormatExportListe AOption) {
    FCible.OptionsFormat().FOptionListe = AOption;
    Modifie = true;
}

bool TModeleFicheNewExport::ExportTiers() const {
    return FCible.OptionsFormat().FExportExportTiers;
}

void TModeleFicheNewExport::SetExportTiers(bool AValeur) {
    // Set before the refresh, which reads this flag to apply or remove the layout in both the
    // target and the view.
    FCible.OptionsFormat().FExportExportTiers = AValeur;
    // The refresh reloads the panel from FParametres, so the panel's values are copied first and
    // put back after. FSeparateurCoche is deliberately absent from the copies, because it must
    // follow the target's separator after the refresh.
    const TParametresExportAutoASCII edite = FParametres;
    const QString repertoire = FRepertoire, nom = FNomFichier;
    const TEtatAutomatique automatique = FAutomatique;
    ActualiserControles();
    // The refresh applies the layout; what was typed in the automatic panel stays.
    FRepertoire = repertoire;
    FNomFichier = nom;
    FAutomatique = automatique;
    FParametres = edite;
    Modifie = true;
}

void TModeleFicheNewExport::SetToutVisualiser(bool AValeur) {
    FToutVisualiser = AValeur;
    FVue.SetNombreDeLignes(AValeur);
    Modifie = true;
}

void TModeleFicheAuto::SetActif(bool AValeur) {
    FAutomatique.Actif = AValeur;
    Modifie = true;
}

void TModeleFicheAuto::SetFrequence(TypeFrequenceImportExport AFrequence) {
    FAutomatique.Frequence = AFrequence;
    Modifie = true;
}

void TModeleFicheAuto::SetHeure(TDateTime AHeure) {
    FAutomatique.Heure = AHeure;
    Modifie = true;
}

void TModeleFicheAuto::SetIndexIntervalle(int AIndex) {
    FAutomatique.IndexIntervalle = AIndex;
    Modifie = true;
}

void TModeleFicheNewExport::SetRepertoire(const QString& ARepertoire) {
    FRepertoire = AvecSeparateurFinal(ARepertoire);
    Modifie = true;
}

// The name kept can differ from the one typed, so the caller must put the answer back in the edit.
// Otherwise the dialog would show a name other than the one stored.
QString TModeleFicheNewExport::SetNomFichier(const QString& ATexte) {
    const QString texte = ATexte.trimmed().isEmpty() ? LoadResString(FichesAuto_RS_NomFichierDefaut) : ATexte;
    FNomFichier = ChaineVersNomFichier(texte);
    Modifie = true;
    return FNomFichier;
}

// The counterpart of DureeEnDecimalActive: decimal durations disable the comma, and a comma
// separator disables decimal durations, so the two are not offered together.
bool TModeleFicheNewExport::VirguleActive() const {
    return SeparateursActifs() && !FCible.OptionsFormat().FDureeEnDecimal;
}

bool TModeleFicheNewExport::OptionVisible(TypeOptionsExport AOption) const {
    // The period and the total and detail lines belong to the manual export.
    if (AOption == toeDomaine || AOption == toeAvecCumulDetail) return false;
    return FVue.GetOptionsActivesTableCourante().Contient(AOption);
}

// Runs the table's real export into a memory buffer and splits the result into lines, so the
// preview goes through the same target and mapping code as an export. The number of lines follows
// what SetNombreDeLignes last set in the view.
QStringList TModeleFicheNewExport::LignesApercu() {
    TViewImportExportTable* table = FVue.ViewTable();
    if (!table || table->GetNombreChampsAExporter() == 0) return {};
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    {
        // The inner scope destroys the target before the buffer is read, so anything it writes up
        // to its destruction is part of the preview.
        std::unique_ptr<TCibleExport> cible = FCible.InitCibleExport(&tampon, table, true);
        const std::unique_ptr<TCorrespondanceExport> correspondance = FVue.CreerCorrespondanceExport();
        auto* exp = dynamic_cast<TExport*>(FVue.Table());
        if (!cible || !correspondance || !exp) return {};
        exp->LancerExport(*cible, *correspondance, {}, {});
    }
    const QString texte = DecoderTexte(tampon.data(), EncodageDeFichier(FCible.FEncodage));
    QStringList lignes = texte.split(u'\n');
    // Splitting on the line feed leaves the carriage return of CRLF files: "a\r\nb\r\n" gives
    // "a\r", "b\r" and an empty piece, and ends as "a" and "b". Only the one empty piece after the
    // last line break is dropped, so blank lines inside the text remain.
    for (QString& l : lignes)
        if (l.endsWith(u'\r')) l.chop(1);
    if (!lignes.isEmpty() && lignes.back().isEmpty()) lignes.removeLast();
    return lignes;
}

bool TModeleFicheAuto::RemplacementADemander(const QString& AFichier) const {
    // Any existing file, not only the one shown: the save dialog does not ask itself, so that
    // the person is asked once, and another format is never replaced unasked.
    return TFile::Exists(AFichier);
}

bool TModeleFicheNewExport::Enregistrer(const QString& AFichier) {
    if (!AFichier.isEmpty()) {
        // The chosen name is resolved without a folder, since the folder in the settings is the
        // export's and not the one just picked. An empty answer stops here, before anything is
        // written.
        const QString fichier = FichierFormatConfine(FBase, AFichier, {}, cDefautExportAuto);
        if (fichier.isEmpty()) return false;
        // The format file is written before the settings that name it are stored, so the service
        // is not given the name of a file still to be written. If the storing then fails, the
        // answer is false but the file stays.
        FLecteur.EcrireLesParametresDExport(fichier, &FVue, &FCible);
        FFichierFormat = fichier;
        FNomFormat = FParametres.NomFormat = AFichier;
        Modifie = false;
    }
    return StockerParametres();
}

QString TModeleFicheNewExport::Extension() const {
    switch (FCible.FTypeCible) {
        case tceDBASE:
            return u".dbf"_qs;
        case tceXML:
            return u".xml"_qs;
        // The other target types are text and share ".txt". The extension follows the target type
        // at the moment of storing and is kept apart from the file name.
        default:
            return u".txt"_qs;
    }
}

bool TModeleFicheNewExport::StockerParametres() {
    // An incomplete configuration is refused in every case, but it is said only when automation is
    // on or a run is being asked. A person who merely closes a dialog with automation off gets no
    // message.
    if (FRepertoire.trimmed().isEmpty() || !TDirectory::Exists(FRepertoire)) {
        // An empty name is said as what is missing, not as a folder "" that does not exist.
        if (FAutomatique.Actif || EnTest)
            ConfigurationIncomplete(
                FRepertoire.trimmed().isEmpty()
                    ? LoadResString(FichesAuto_RS_AucunRepertoire)
                    : Format(LoadResString(FichesAuto_RS_RepertoireAbsent), {FRepertoire}));
        return false;
    }
    // The edits go into a copy, and FParametres takes it only after the service has accepted.
    // After a refusal the folder, file name and automatic values of FParametres are still the
    // previous ones.
    TParametresExportAutoASCII p = FParametres;
    p.Repertoire = FRepertoire;
    p.NomFichier = FNomFichier;
    p.Extension = Extension();
    RemplirAutomatique(p);
    if (!Stocker([&] { FServis.StockerExport(TypeActif(), p); }, u"Export"_qs)) return false;
    FParametres = p;
    return true;
}

bool TModeleFicheNewExport::ChargerFormat(const QString& AFichier) {
    const QString fichier = FichierFormatConfine(FBase, AFichier, {}, cDefautExportAuto);
    if (fichier.isEmpty()) return false;
    FLecteur.LireLesParametresDExport(fichier, &FVue, &FCible, false);
    FFichierFormat = fichier;
    FNomFormat = FParametres.NomFormat = AFichier;
    ActualiserControles();
    // Set after the refresh, which raised the flag: a format just read counts as unmodified unless
    // it left the table empty.
    Modifie = FVue.FormatTableVide();
    return true;
}

// Only the kind of export goes with the call, not the settings. Edits must therefore be stored
// beforehand to take part in the run.
void TModeleFicheNewExport::LancerMaintenant() {
    FServis.LancerExport(TypeActif());
}

// --- import

TModeleFicheNewImport::TModeleFicheNewImport(TBaseXiOV* ABase, IParametresAutoServis& AServis)
    : TModeleFicheAuto(AServis),
      FBase(ABase),
      FVue(true, ABase),
      FSource(tsiTexteAvecSeparateur),
      FSourceSauvegardee(FSource),
      FSauvegardee(true) {}

// Falls back to the first table when the catalogue has no "Enseignants". Loading also tries to
// open the data file, so a message can appear during the opening of the dialog.
void TModeleFicheNewImport::Initialiser() {
    const int enseignants = FVue.PositionTable(u"Enseignants"_qs);
    FVue.SetTableActive(enseignants < 0 ? 0 : enseignants);
    ChargerTable(true);
    Modifie = false;
}

void TModeleFicheNewImport::ChoisirTable(int APosition) {
    FVue.SetTableActive(APosition);
    ChargerTable(false);
    Modifie = false;
}

void TModeleFicheNewImport::ChargerTable(bool AInitialisation) {
    if (!FVue.ViewTable()) return;
    // The source is attached to the new table's view before the format file is read, because the
    // separator, encoding and other source settings are then reached through FSource.
    FSource.SetViewTable(FVue.ViewTable());
    if (TParametresTaches* t = Taches(FBase)) FParametres = t->GetImportAutoASCII(TypeActif());
    FNomFormat = NomFormatDe(FParametres.NomFormat, cDefautImportAuto);
    // For an import, Repertoire holds the full path of the data file and not a folder. Its folder
    // part is what the format file's name is resolved against.
    FFichierFormat = FichierFormatConfine(FBase, FParametres.NomFormat,
                                          TPath::Dossier(FParametres.Repertoire), cDefautImportAuto);
    if (!FFichierFormat.isEmpty() && TFile::Exists(FFichierFormat))
        FLecteur.LireLesParametresDImport(FFichierFormat, &FVue, &FSourceSauvegardee, &FSauvegardee,
                                          AInitialisation);
    else
        FLecteur.LireLaCorrespondance(&FVue, &FSourceSauvegardee, &FSauvegardee);
    ActualiserControles();
}

// Besides refreshing the controls it reopens the data file named in FParametres, so each load of a
// table or format can show the missing file message. The flag it raises is cleared by the callers.
void TModeleFicheNewImport::ActualiserControles() {
    FSeparateurCoche = SeparateurAffiche(Separateur());
    FAutomatique.Afficher(FParametres.Actif, FParametres.Frequence, FParametres.Heure,
                          FParametres.Intervalle);
    FFichierDonnees = FParametres.Repertoire;
    OuvrirFichierDonnees();
    Modifie = true;
}

bool TModeleFicheNewImport::OptionVisible(TypeOptionsImport AOption) const {
    return FVue.GetOptionsActivesTableCourante().Contient(AOption);
}

// The text view can be nil, so it is tested in each accessor of these settings. The getters then
// answer a neutral value, here no separator.
QChar TModeleFicheNewImport::Separateur() const {
    const TViewSourceImportTxt* v = FSource.ViewSourceTxt();
    return v ? v->FSeparateurChamps : QChar(0);
}

void TModeleFicheNewImport::ChoisirSeparateur(TypeSeparateurAffiche ARadio, const QString& AAutre) {
    FSeparateurCoche = ARadio;
    if (TViewSourceImportTxt* v = FSource.ViewSourceTxt()) v->FSeparateurChamps = CaractereDe(ARadio, AAutre);
    Modifie = true;
}

void TModeleFicheNewImport::SetTexteAutre(const QString& AAutre) {
    if (FSeparateurCoche == TypeSeparateurAffiche::Autre) ChoisirSeparateur(FSeparateurCoche, AAutre);
}

bool TModeleFicheNewImport::AvecEntete() const {
    const TViewSourceImportTxt* v = FSource.ViewSourceTxt();
    return v && v->FAvecEntete;
}

void TModeleFicheNewImport::SetAvecEntete(bool AValeur) {
    if (TViewSourceImportTxt* v = FSource.ViewSourceTxt()) v->FAvecEntete = AValeur;
    Modifie = true;
}

TypeEncodageFichier TModeleFicheNewImport::Encodage() const {
    const TViewSourceImportTxt* v = FSource.ViewSourceTxt();
    return v ? v->FEncodage : TypeEncodageFichier::TEF_ANSI;
}

void TModeleFicheNewImport::SetEncodage(TypeEncodageFichier AEncodage) {
    if (TViewSourceImportTxt* v = FSource.ViewSourceTxt()) v->FEncodage = AEncodage;
    Modifie = true;
}

int TModeleFicheNewImport::IndexLignesIgnorees() const {
    const TViewSourceImportTxt* v = FSource.ViewSourceTxt();
    const int n = v ? v->FNePasImporterXPremieresLignes : 0;
    // A count of 3 selects item 2. A count of 0 or 9 is not in the list and selects item 1, "2",
    // without changing the count held by the source.
    return n >= 1 && n <= 5 ? n - 1 : 1;
}

// The inverse of IndexLignesIgnorees: item 0 stands for one line, item 4 for five.
void TModeleFicheNewImport::SetIndexLignesIgnorees(int AIndex) {
    if (TViewSourceImportTxt* v = FSource.ViewSourceTxt()) v->FNePasImporterXPremieresLignes = AIndex + 1;
    Modifie = true;
}

int TModeleFicheNewImport::LignesIgnorees() const {
    const TViewSourceImportTxt* v = FSource.ViewSourceTxt();
    return v ? v->NbLignesAIgnorer() : 0;
}

QString TModeleFicheNewImport::SeparateurListe() const {
    const QChar c = FSource.OptionsFormat()->FSeparateurListe;
    return c == QChar(0) ? QString() : QString(c);
}

void TModeleFicheNewImport::SetSeparateurListe(const QString& ATexte) {
    FSource.OptionsFormat()->FSeparateurListe = ATexte.isEmpty() ? QChar(0) : ATexte.front();
    Modifie = true;
}

void TModeleFicheNewImport::SetAvecFichiersLog(bool AValeur) {
    FSource.SetAvecFichierDeLog(AValeur);
    Modifie = true;
}

TypeModeCreationImport TModeleFicheNewImport::ModeCreation() const {
    return FSource.GetOptionsFormatOV()->FModeCreationImport;
}

void TModeleFicheNewImport::SetModeCreation(TypeModeCreationImport AMode) {
    FSource.GetOptionsFormatOV()->FModeCreationImport = AMode;
    Modifie = true;
}

bool TModeleFicheNewImport::RemplacerAffectations() const {
    return FSource.GetOptionsFormatOV()->FDetruireAffectationEtudiant;
}

void TModeleFicheNewImport::SetRemplacerAffectations(bool AValeur) {
    FSource.GetOptionsFormatOV()->FDetruireAffectationEtudiant = AValeur;
    Modifie = true;
}

// Any negative number of lines means the whole file; SetToutVisualiser writes -1 for that and 10
// for the short preview.
bool TModeleFicheNewImport::ToutVisualiser() const {
    return FSource.ViewSource() && FSource.ViewSource()->FNombreLignesASimuler < 0;
}

void TModeleFicheNewImport::SetToutVisualiser(bool AValeur) {
    if (TViewImportSource* v = FSource.ViewSource()) v->FNombreLignesASimuler = AValeur ? -1 : 10;
    Modifie = true;
}

void TModeleFicheNewImport::ChoisirFichierDonnees(const QString& AFichier) {
    QString f = AFichier;
    const QString extension = FSource.GetExtensionSource();
    // Only a bare name is completed: the file picked is the one to read, whatever its format.
    if (!extension.isEmpty() && TPath::Extension(f).isEmpty()) f += u'.' + extension;
    FFichierDonnees = f;
    OuvrirFichierDonnees();
    // Otherwise "Valider" would close without storing the new file.
    Modifie = true;
}

bool TModeleFicheNewImport::OuvrirFichierDonnees() {
    // Closed first because the same stream serves each data file in turn. When the new name is
    // empty or cannot be opened, FichierOuvert then answers false instead of still speaking of the
    // previous file.
    FFlux.close();
    // No file chosen yet is a normal state, so it gives false without a message.
    if (FFichierDonnees.isEmpty()) return false;
    FFlux.DefinirChemin(FFichierDonnees);
    if (FFlux.Ouvrir(QIODevice::ReadOnly)) return true;
    // Named, so that a person sees which file was looked for.
    MessageSimple(true, LoadResString(FichesAuto_RS_FichierAbsent) + u" : "_qs + FFichierDonnees,
                  LoadResString(FichesAuto_RS_FichierIntrouvable), MS_Erreur, MS_BoutonsOK);
    return false;
}

QString TModeleFicheNewImport::DossierChoixFichier() const {
    if (!FFichierDonnees.isEmpty()) return TPath::Dossier(FFichierDonnees);
    auto* taches = FBase ? FBase->Objet<TParametresTaches>() : nullptr;
    const QString base = taches ? taches->CheminFichierBase() : QString();
    return base.isEmpty() ? QString() : TPath::Dossier(base);
}

QString TModeleFicheNewImport::FiltreChoixFichier() const {
    const QString filtre = FSource.GetFiltreSource();
    // An empty filter is returned alone. Otherwise the text and CSV entry goes in front; its
    // resource already ends with "|", so the two parts join without another separator.
    if (filtre.isEmpty()) return filtre;
    return LoadResString(FichesAuto_RS_FiltreTexteEtCSV) + filtre;
}

// Needs the data file opened by OuvrirFichierDonnees and an active table, and answers an empty
// list without them. The source built here lives only for this call, which keeps just its column
// names.
QStringList TModeleFicheNewImport::PreparerVisualisation() {
    if (!FFlux.isOpen() || !FVue.ViewTable()) return {};
    // An earlier preview may have left the stream further on, and the columns must be read from
    // the start of the file.
    FFlux.seek(0);
    FSource.SetFichier(&FFlux, QString());
    // The table is prepared with the current options before the source is built over the file.
    if (auto* import = dynamic_cast<TImport*>(FVue.Table())) import->PreparerImport(*FSource.OptionsFormat());
    const std::unique_ptr<TSourceImport> s = FSource.InitSourceImport(true);
    return s ? s->ChampsSource() : QStringList();
}

bool TModeleFicheNewImport::Enregistrer(const QString& AFichier, TCorrespondanceImport* AMapping) {
    if (!AFichier.isEmpty()) {
        const QString fichier = FichierFormatConfine(FBase, AFichier, {}, cDefautImportAuto);
        if (fichier.isEmpty()) return false;
        // The grid's mapping is written when there is one, else the saved one.
        FLecteur.EcrireLesParametresDImport(fichier, &FVue, &FSourceSauvegardee,
                                            AMapping ? AMapping : &FSauvegardee);
        // The saved mapping is filled again only after the write, which may itself have used
        // FSauvegardee as its input.
        FLecteur.LireLaCorrespondance(&FVue, &FSourceSauvegardee, &FSauvegardee);
        FFichierFormat = fichier;
        FNomFormat = FParametres.NomFormat = AFichier;
        Modifie = false;
    }
    return StockerParametres();
}

// As for the export, a missing file is refused silently unless automation is on or a run is asked.
// The message distinguishes no file chosen from a file that cannot be found.
bool TModeleFicheNewImport::StockerParametres() {
    if (!TFile::Exists(FFichierDonnees)) {
        if (FAutomatique.Actif || EnTest)
            ConfigurationIncomplete(LoadResString(FFichierDonnees.isEmpty() ? FichesAuto_RS_AucunFichier
                                                                            : FichesAuto_RS_FichierAbsent));
        return false;
    }
    TParametresImportAutoASCII p = FParametres;
    // The whole path of the data file goes into Repertoire, the form in which ChargerTable and
    // ActualiserControles read it back.
    p.Repertoire = FFichierDonnees;
    RemplirAutomatique(p);
    if (!Stocker([&] { FServis.StockerImport(TypeActif(), p); }, u"Import"_qs)) return false;
    FParametres = p;
    return true;
}

bool TModeleFicheNewImport::ChargerFormat(const QString& AFichier) {
    const QString fichier = FichierFormatConfine(FBase, AFichier, {}, cDefautImportAuto);
    if (fichier.isEmpty()) return false;
    FLecteur.LireLesParametresDImport(fichier, &FVue, &FSourceSauvegardee, &FSauvegardee, false);
    FFichierFormat = fichier;
    FNomFormat = FParametres.NomFormat = AFichier;
    ActualiserControles();
    // Cleared after the refresh, which always raises it. Unlike the export, a table without a
    // format does not count as modified here.
    Modifie = false;
    return true;
}

void TModeleFicheNewImport::LancerMaintenant() {
    FServis.LancerImport(TypeActif());
}

}  // namespace orv
