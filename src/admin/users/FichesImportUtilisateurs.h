// The two users imports of the users list: from a delimited text file ("Import ASCII") and
// from a directory ("Import LDAP"). Each dialog keeps its settings in an import format file,
// maps the source's columns onto the user fields in the mapping grid with its live dry run,
// runs the users import and shows its report. Their operations are those of the buttons, so
// that they can be driven without a display.
//
// Main thread only.
#pragma once

#include <QBuffer>
#include <QString>
#include <memory>

#include "admin/frame/ContexteAdministration.h"
#include "admin/users/ImportLDAP.h"
#include "admin/users/ImportUtilisateurs.h"
#include "exchange/engine/SauvegardeFormat.h"
#include "ui/kit/forms/SkinFormArrondie.h"

class QLabel;

ORV_RESOURCESTRING(FichesImport_RS_Caption, u"Import de données");
ORV_RESOURCESTRING(FichesImport_RS_CaptionLDAP, u"Import de données depuis un LDAP");
ORV_RESOURCESTRING(FichesImport_RS_RapportImport, u"Rapport d'import");
ORV_RESOURCESTRING(FichesImport_RS_ChoisirFichier, u"Choisissez le fichier à importer");
ORV_RESOURCESTRING(FichesImport_RS_SelectionMultiple, u"-- Sélection multiple --");
ORV_RESOURCESTRING(FichesImport_RS_FiltreFormat, u"Fichiers de format d'import");
ORV_RESOURCESTRING(FichesImport_RS_EnregistrerAvantDeQuitter,
                   u"Avant de quitter, voulez-vous enregistrer ce format d'import ?");
ORV_RESOURCESTRING(FichesImport_RS_RemplacerFormat,
                   u"Voulez-vous vraiment remplacer ce fichier par le nouveau format ?");
ORV_RESOURCESTRING(FichesImport_RS_Traitement, u"Traitement en cours ...");
ORV_RESOURCESTRING(FichesImport_RS_ConnexionLDAP, u"Connexion au LDAP...");
ORV_RESOURCESTRING(FichesImport_RS_LectureLDAP, u"Lecture des données du LDAP...");

namespace orv {

class TFrameImportSelectionChamps;
class TKXSkinCheckBox;
class TKXSkinRadioButton;
class TKXbsSkinButton;
class TKXbsSkinComboBox;
class TKXbsSkinEdit;
class TKXbsSkinPasswordEdit;

// What both dialogs share: the table view, the saved format, the mapping read from it and
// the grid.
class TFicheImportUtilisateursBase : public TKXSkinFormArrondie {
public:
    explicit TFicheImportUtilisateursBase(QWidget* AOwner);
    ~TFicheImportUtilisateursBase() override;

    // The format file the dialog opens with: the stored setting, else the default beside the
    // open base's file; and the name it shows (no folder, no extension).
    QString FormatInitial() const;
    QString NomFormatAffiche() const;
    // The settings written to, or read from, that file; the file becomes the current format.
    void EnregistrerFormat(const QString& AFichier);
    void ChargerFormat(const QString& AFichier, bool AInitialisation = false);
    // The import with the grid's mapping; the report (also shown under "Rapport d'import").
    virtual QString Importer() = 0;
    // "Avant de quitter, voulez-vous enregistrer ce format d'import ?": true on Yes.
    bool ConfirmerEnregistrementFormat();
    // The save dialog in the current format's folder, the replacement question for another
    // existing file, then the settings written; false when the user gave up.
    bool EnregistrerFormatAvecDialogue();
    // Closing with OK (not cancelled) offers to save a changed format first.
    void done(int AResultat) override;

    IActualisable* Actualisable = nullptr;  // the users list, refreshed after an import
    std::unique_ptr<TViewImportBaseUtilisateurs> ViewBase;
    TCorrespondanceImport Correspondance{true};
    TImportExportSauvegardeFormat SauvegardeFormat;
    QString FichierFormat;
    bool FormatModifie = false;

    TKXbsSkinComboBox* CBChoixDonnees = nullptr;
    QLabel* LabelNomFormat = nullptr;
    TKXbsSkinButton* BtnSaveFormat = nullptr;
    TKXbsSkinButton* BtnLoadFormat = nullptr;
    TKXSkinCheckBox* CBToutVisualiser = nullptr;
    QWidget* PanelFondVisualisation = nullptr;
    TFrameImportSelectionChamps* FrameChamps = nullptr;
    TKXbsSkinButton* BtnImporter = nullptr;
    TKXbsSkinButton* BtnFermer = nullptr;
    TKXSkinCheckBox* CheckBoxFermerImport = nullptr;

protected:
    // The setting naming the format file, and the default file's name.
    virtual QString CleFormat() const = 0;
    virtual QString FichierFormatParDefaut() const = 0;
    virtual TViewImportSimulation& Simulation() = 0;
    // Runs the import on a source with a fresh mapping of its columns, associated as the
    // grid's; shows the report.
    QString Executer(TSourceImport& ASource);
    void resizeEvent(QResizeEvent* AEvent) override;
    int FHautHaut = 0;  // the height of the controls above the grid
    // The directory import offers to save before a run that closes the dialog.
    bool FProposerAvantImport = false;
};

class TFicheImportAsciiUtilisateurOV : public TFicheImportUtilisateursBase {
public:
    explicit TFicheImportAsciiUtilisateurOV(QWidget* AOwner = nullptr);

    // The settings of the format file, the options shown.
    void Preparer();
    // Reads the file as the source (all of it, once); false with the message shown.
    bool OuvrirSource(const QString& AFichier);
    // The separator buttons' and the options' changes, each followed by the preview.
    void ChoisirSeparateur(QChar ASeparateur);
    // How a source without byte-order mark is read.
    void ChoisirEncodage(TypeEncodageFichier AEncodage);
    void SetPremiereLigneTitres(bool AValeur, int ALignesIgnorees);
    void ActualiserApercu();
    QString Importer() override;

    std::unique_ptr<TViewImportSimulationUtilisateurs> ViewSimulation;
    QString NomFichierSource;
    QLabel* LabelNomFichier = nullptr;
    TKXbsSkinButton* BtnChangerSource = nullptr;
    TKXSkinRadioButton* SelTab = nullptr;
    TKXSkinRadioButton* SelPointVirgule = nullptr;
    TKXSkinRadioButton* SelEspace = nullptr;
    TKXSkinRadioButton* SelVirgule = nullptr;
    TKXSkinRadioButton* SelAutre = nullptr;
    TKXbsSkinEdit* EditAutre = nullptr;
    TKXSkinCheckBox* CBChampsPremiereLigne = nullptr;
    TKXbsSkinComboBox* ComboLignesIgnorees = nullptr;
    TKXSkinRadioButton *RBUTF8 = nullptr, *RBUnicode = nullptr, *RBAscii = nullptr;

protected:
    QString CleFormat() const override { return QStringLiteral("Format Import"); }
    QString FichierFormatParDefaut() const override { return QStringLiteral("DefautImport.xml"); }
    TViewImportSimulation& Simulation() override { return *ViewSimulation; }

private:
    void AfficherOptions();
    QBuffer FFluxSource;  // the source file's bytes
};

class TFicheImportUtilisateurOV : public TFicheImportUtilisateursBase {
public:
    explicit TFicheImportUtilisateurOV(QWidget* AOwner = nullptr);

    void Preparer();
    // "Se connecter": a new source from the fields, its classes listed, the attributes of the
    // chosen ones offered; false with the error shown (the dialog stays disconnected). The
    // connection and the reading each run under their wait window.
    bool Connecter();
    // The chosen classes (one item of the list, or several) and the filter applied, each
    // read under the reading's wait window.
    void ChoisirClasses(const QStringList& AClasses);
    void AppliquerFiltre(const QString& AFiltre);
    void ActualiserApercu();
    QString Importer() override;

    std::unique_ptr<TViewImportSimulationLDAP> ViewSimulation;
    std::unique_ptr<TSourceImportLDAP> SourceLDAP;
    QStringList ClassesObjet;
    QStringList ClassesChoisies;
    TKXbsSkinEdit* EditURL = nullptr;
    TKXbsSkinEdit* EditRacine = nullptr;
    TKXbsSkinEdit* EditLogin = nullptr;
    TKXbsSkinPasswordEdit* EditPwd = nullptr;
    TKXSkinCheckBox* CBAnonyme = nullptr;
    TKXSkinCheckBox* CBMemoriserMdp = nullptr;
    TKXbsSkinButton* BtnConnexion = nullptr;
    TKXbsSkinComboBox* CBObjectClass = nullptr;
    TKXbsSkinEdit* EditFiltre = nullptr;
    TKXbsSkinButton* BtnApply = nullptr;

protected:
    QString CleFormat() const override { return QStringLiteral("Format Import Utilisateur"); }
    QString FichierFormatParDefaut() const override { return QStringLiteral("Defaut_ImportUser.xml"); }
    TViewImportSimulation& Simulation() override { return *ViewSimulation; }

private:
    void AfficherOptions();
    void PrendreChamps();  // the fields typed into the source settings
    void LireClasses();    // the attributes of the chosen classes offered and previewed
    void Deconnecter();
};

// The buttons of the users list: the text import asks for its file first.
void OuvrirImportAsciiUtilisateurs(IActualisable* AActualisable, QWidget* AOwner);
void OuvrirImportLDAPUtilisateurs(IActualisable* AActualisable, QWidget* AOwner);

}  // namespace orv
