// The rules of the automatic export and import settings dialogs ("Export des données",
// "Import de données"): what each control sets in the views of the catalogue and in the copy of
// the table's automatic settings, which controls are enabled or shown, the settings file read
// and written, the preview lines, and the storing of the settings through the served base.
// Plain classes tested without a display; the views in the administration screens draw them.
//
// Main thread only.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "exchange/engine/SauvegardeFormat.h"
#include "exchange/tables/CatalogueTables.h"
#include "foundation/runtime/ResourceString.h"
#include "model/parameters/ParametresTaches.h"
#include "platform/FluxFichier.h"

namespace orv {

class TBaseXiOV;

ORV_RESOURCESTRING(FichesAuto_RS_NomFichierDefaut, u"EXPAUTO_CRS");
ORV_RESOURCESTRING(FichesAuto_RS_RepertoireAbsent, u"Le répertoire %s n'existe pas !");
ORV_RESOURCESTRING(FichesAuto_RS_AucunRepertoire, u"Aucun répertoire d'export n'a été spécifié");
ORV_RESOURCESTRING(FichesAuto_RS_ConfigurationIncomplete, u"Configuration incomplète");
ORV_RESOURCESTRING(FichesAuto_RS_FichierAbsent, u"Le fichier spécifié n'a pas été trouvé");
ORV_RESOURCESTRING(FichesAuto_RS_AucunFichier, u"Aucun fichier n'a été spécifié");
ORV_RESOURCESTRING(FichesAuto_RS_FichierIntrouvable, u"Fichier introuvable");
ORV_RESOURCESTRING(FichesAuto_RS_Heures, u"heures");
ORV_RESOURCESTRING(FichesAuto_RS_FiltreTexteEtCSV, u"Fichiers texte et CSV (*.txt;*.csv)|*.txt;*.csv|");
ORV_RESOURCESTRING(
    FichesAuto_RS_RepertoireRefuse,
    u"Le répertoire %s est refusé : le serveur n'écrit que dans son dossier de données ou dans "
    u"le dossier de la base.");
// A settings file outside the folders the scheduled runs may read.
ORV_RESOURCESTRING(FichesAuto_RS_FormatNonAutorise, u"Fichier de format non autorisé : %s");

// What the dialogs reach of the served base beyond its tables: the tasks service that stores
// the settings (a refusal raises) and the runs of "Exporter maintenant" / "Importer maintenant".
class IParametresAutoServis {
public:
    virtual ~IParametresAutoServis() = default;
    virtual void StockerExport(TypeExportAsciiAutomatique AType,
                               const TParametresExportAutoASCII& AParametres) = 0;
    virtual void StockerImport(TypeImportAsciiAutomatique AType,
                               const TParametresImportAutoASCII& AParametres) = 0;
    virtual void LancerExport(TypeExportAsciiAutomatique AType) = 0;
    virtual void LancerImport(TypeImportAsciiAutomatique AType) = 0;
};

// A choice the server refuses (a folder it does not write to, a setting missing): said in a
// box titled ATitre and journaled under the category ACategorie, so that it is not dropped
// unseen.
void SignalerChoixRefuse(const QString& ACategorie, const QString& ATitre, const QString& AMessage);

// The interval list of both dialogs: item i stands for i + 2 hours, 2 to 12.
inline constexpr int cNombreIntervallesAuto = 11;
QString TexteIntervalleAuto(int AIndex);

// The separator radios; "Autre" shows any separator but none, TAB, ";" and ",".
enum class TypeSeparateurAffiche : uint8_t { Aucun, Tabulation, PointVirgule, Espace, Virgule, Autre };
TypeSeparateurAffiche SeparateurAffiche(QChar ASeparateur);

// The automatic part both dialogs share: the switch, the frequency, the time and the interval.
struct TEtatAutomatique {
    bool Actif = false;
    TypeFrequenceImportExport Frequence = TypeFrequenceImportExport::FE_HeureFixe;
    TDateTime Heure = 0;      // the edited time, stored with the settings
    int IndexIntervalle = 0;  // -1: none chosen

    bool RadiosActives() const { return Actif; }
    bool HeureActive() const { return Actif && Frequence == TypeFrequenceImportExport::FE_HeureFixe; }
    bool IntervalleActif() const {
        return Actif && Frequence == TypeFrequenceImportExport::FE_IntervalleRegulier;
    }
    // The stored values shown: a hidden frequency ticks no visible radio, unless the switch is
    // off, when the fixed time is offered.
    void Afficher(bool AActif, TypeFrequenceImportExport AFrequence, TDateTime AHeure, int32_t AIntervalle);
    int32_t Intervalle() const { return IndexIntervalle < 0 ? 2 : IndexIntervalle + 2; }
};

// The boxes of the export options.
enum class TypeCaseExport : uint8_t {
    Entete,
    DureeEnDecimal,
    DeployerRessource,
    NomCompletTDOptions,
    AvecNomGroupeSalle,
    UniquementPromo,
    DetailParSeance,
    ProfAvecCivilite,
    ProfAvecNom,
    ProfAvecPrenom
};

// What both dialogs' rules share: the automatic panel, the settings file shown, the separator
// radio ticked, the modified and testing flags, the store and the run.
class TModeleFicheAuto {
public:
    virtual ~TModeleFicheAuto() = default;

    // The settings file, where the scheduled run reads it; empty when none may be read there.
    const QString& FichierFormat() const { return FFichierFormat; }
    // The named settings file's name without folder and extension.
    QString NomFormatAffiche() const;
    // The question before overwriting: for any existing file.
    bool RemplacementADemander(const QString& AFichier) const;
    TypeSeparateurAffiche SeparateurCoche() const { return FSeparateurCoche; }

    // Each setter marks the dialog modified.
    TEtatAutomatique& Automatique() { return FAutomatique; }
    const TEtatAutomatique& Automatique() const { return FAutomatique; }
    void SetActif(bool AValeur);
    void SetFrequence(TypeFrequenceImportExport AFrequence);
    void SetHeure(TDateTime AHeure);
    void SetIndexIntervalle(int AIndex);

    // Stores the automatic settings; false (with the message while automation is on or a run
    // is asked) when they are incomplete, or when the service refuses.
    virtual bool StockerParametres() = 0;
    // "Exporter maintenant" / "Importer maintenant" once saved: the run of the active kind.
    virtual void LancerMaintenant() = 0;

    bool Modifie = false;
    bool EnTest = false;

protected:
    explicit TModeleFicheAuto(IParametresAutoServis& AServis) : FServis(AServis) {}
    // The catalogue's labels in its order.
    static QStringList Libelles(const TViewImportExportBase& AVue);
    // The automatic panel into a kind's settings.
    template <class P>
    void RemplirAutomatique(P& AParametres) const {
        AParametres.Actif = FAutomatique.Actif;
        AParametres.Frequence = FAutomatique.Frequence;
        AParametres.Heure = FAutomatique.Heure;
        AParametres.Intervalle = FAutomatique.Intervalle();
    }
    // AStocker's call of the service; false when it refused.
    // ACategorie: the journal's category of a refusal ("Export" or "Import").
    static bool Stocker(const std::function<void()>& AStocker, const QString& ACategorie);

    IParametresAutoServis& FServis;
    QString FFichierFormat;
    QString FNomFormat;  // as the settings name it, shown even when refused
    TypeSeparateurAffiche FSeparateurCoche = TypeSeparateurAffiche::PointVirgule;
    TEtatAutomatique FAutomatique;
};

class TModeleFicheNewExport : public TModeleFicheAuto {
public:
    // ABase: the planning whose tables and settings are shown (nil: the open one); AServis
    // stores and runs (not owned).
    TModeleFicheNewExport(TBaseXiOV* ABase, IParametresAutoServis& AServis);

    // The dialog's opening: "Cours" active with its settings, the modified flag cleared.
    void Initialiser();
    // Another table of the catalogue (the offer to save first is the view's); the dialog is
    // modified when the table had no saved format.
    void ChoisirTable(int APosition);

    QStringList LibellesTables() const { return Libelles(FVue); }
    int TableActive() const { return FVue.PositionCourante(); }
    TypeExportAsciiAutomatique TypeActif() const { return FVue.GetTypeExportAutoTableCourante(); }
    TViewExportBaseOV& Vue() { return FVue; }
    TViewExportCibleOV& Cible() { return FCible; }
    const TParametresExportAutoASCII& Parametres() const { return FParametres; }

    // The controls. Each setter marks the dialog modified.
    TypeCibleExport TypeCible() const { return FCible.FTypeCible; }
    void SetTypeCible(TypeCibleExport AType);
    QChar Separateur() const { return FCible.FSeparateur; }
    // A radio: its character; "Autre" the first of AAutre (none when empty).
    void ChoisirSeparateur(TypeSeparateurAffiche ARadio, const QString& AAutre = {});
    // The "Autre" edit changes the separator only while "Autre" is ticked.
    void SetTexteAutre(const QString& AAutre);
    TypeEncodageFichier Encodage() const { return FCible.FEncodage; }
    void SetEncodage(TypeEncodageFichier AEncodage);
    QString SeparateurListe() const;
    void SetSeparateurListe(const QString& ATexte);
    bool Case(TypeCaseExport ACase) const;
    void SetCase(TypeCaseExport ACase, bool AValeur);
    bool ToutesLesFamilles() const;
    TypeFormatExportListe OptionListe() const;
    void SetToutesLesFamilles(bool AValeur);
    void SetOptionListe(TypeFormatExportListe AOption);
    bool ExportTiers() const;
    // Ticked again, the ExportTiers layout is applied again from scratch.
    void SetExportTiers(bool AValeur);
    bool ToutVisualiser() const { return FToutVisualiser; }
    void SetToutVisualiser(bool AValeur);
    const QString& Repertoire() const { return FRepertoire; }
    // A folder chosen: kept with a final separator.
    void SetRepertoire(const QString& ARepertoire);
    const QString& NomFichier() const { return FNomFichier; }
    // The typed name made safe for files; empty, the default name. Answers the text to show.
    QString SetNomFichier(const QString& ATexte);

    // Enabling and visibility.
    bool SeparateursActifs() const { return TypeCible() == tceTexteAvecSeparateur; }
    bool VirguleActive() const;
    bool DureeEnDecimalActive() const { return Separateur() != u','; }
    bool PanelCodageVisible() const { return TypeCible() != tceDBASE; }
    bool OptionVisible(TypeOptionsExport AOption) const;
    bool ExporterMaintenantActif() const { return !FNomFichier.isEmpty(); }

    // The preview: 10 lines or all, in the target's encoding ("»" for a TAB); empty without a
    // selected column.
    QStringList LignesApercu();

    // Saving: AFichier is the name the save dialog answered, empty when it was cancelled (the
    // automatic settings are stored all the same). Answers the storing's result; false, with
    // nothing written or stored, when the scheduled run could not read AFichier there.
    bool Enregistrer(const QString& AFichier);
    // False too when the folder does not exist.
    bool StockerParametres() override;
    // An existing settings file read into the views; it becomes the current one. False (with
    // the message) when the scheduled run could not read it there.
    bool ChargerFormat(const QString& AFichier);
    void LancerMaintenant() override;

private:
    void ChargerTable();
    void ActualiserControles();
    QString Extension() const;

    TBaseXiOV* FBase;
    TViewExportBaseOV FVue;
    TViewExportCibleOV FCible;
    TImportExportSauvegardeFormat FLecteur;
    TParametresExportAutoASCII FParametres;
    QString FRepertoire, FNomFichier;
    bool FToutVisualiser = false;
};

class TModeleFicheNewImport : public TModeleFicheAuto {
public:
    TModeleFicheNewImport(TBaseXiOV* ABase, IParametresAutoServis& AServis);

    // The dialog's opening: "Enseignants" active with its settings and its data file opened.
    void Initialiser();
    void ChoisirTable(int APosition);

    QStringList LibellesTables() const { return Libelles(FVue); }
    int TableActive() const { return FVue.PositionCourante(); }
    TypeImportAsciiAutomatique TypeActif() const { return FVue.GetTypeImportAutoTableCourante(); }
    TViewImportBaseOV& Vue() { return FVue; }
    TViewImportSimulationOV& Source() { return FSource; }
    TCorrespondanceImport& Sauvegardee() { return FSauvegardee; }
    const TParametresImportAutoASCII& Parametres() const { return FParametres; }
    bool OptionVisible(TypeOptionsImport AOption) const;

    // The source's settings.
    QChar Separateur() const;
    void ChoisirSeparateur(TypeSeparateurAffiche ARadio, const QString& AAutre = {});
    void SetTexteAutre(const QString& AAutre);
    bool AvecEntete() const;
    void SetAvecEntete(bool AValeur);
    // The list's item: the count when within 1..5, else the second ("2").
    int IndexLignesIgnorees() const;
    void SetIndexLignesIgnorees(int AIndex);
    // The lines the source skips: none with the header box off.
    int LignesIgnorees() const;
    // How the data file is read when it has no byte-order mark.
    TypeEncodageFichier Encodage() const;
    void SetEncodage(TypeEncodageFichier AEncodage);
    QString SeparateurListe() const;
    void SetSeparateurListe(const QString& ATexte);
    bool AvecFichiersLog() const { return FSource.AvecFichierDeLog(); }
    void SetAvecFichiersLog(bool AValeur);
    TypeModeCreationImport ModeCreation() const;
    void SetModeCreation(TypeModeCreationImport AMode);
    bool RemplacerAffectations() const;
    void SetRemplacerAffectations(bool AValeur);
    bool ToutVisualiser() const;
    void SetToutVisualiser(bool AValeur);

    // The data file: a chosen name without any extension gets the source's default one (a
    // ".csv" picked stays ".csv"); choosing marks the settings modified, so that "Valider"
    // stores it.
    const QString& FichierDonnees() const { return FFichierDonnees; }
    void ChoisirFichierDonnees(const QString& AFichier);
    // Where the file chooser opens: the data file's folder, else the base file's folder;
    // empty when neither is known.
    QString DossierChoixFichier() const;
    // The chooser's filter: the formats the import reads, text and CSV together first.
    QString FiltreChoixFichier() const;
    // Opens the data file for reading; false (with the message) when it cannot be.
    bool OuvrirFichierDonnees();
    bool FichierOuvert() const { return FFlux.isOpen(); }
    bool ImporterMaintenantActif() const { return !FFichierDonnees.isEmpty(); }
    // The source over the open file, ready for the mapping grid: its columns, empty without file.
    QStringList PreparerVisualisation();

    // AMapping: the grid's current mapping (not owned; nil keeps the saved one).
    bool Enregistrer(const QString& AFichier, TCorrespondanceImport* AMapping);
    // False too when the data file does not exist.
    bool StockerParametres() override;
    bool ChargerFormat(const QString& AFichier);
    void LancerMaintenant() override;

private:
    void ChargerTable(bool AInitialisation);
    void ActualiserControles();

    TBaseXiOV* FBase;
    TViewImportBaseOV FVue;
    TViewImportSimulationOV FSource;
    TSourceSauvegardeeOV FSourceSauvegardee;
    TImportExportSauvegardeFormat FLecteur;
    TCorrespondanceImport FSauvegardee;
    TParametresImportAutoASCII FParametres;
    QString FFichierDonnees;
    platform::FluxFichier FFlux;  // the data file, read while the dialog shows it
};

}  // namespace orv
