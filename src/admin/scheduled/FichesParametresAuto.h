// The automatic export and import settings dialogs over the catalogue's tables ("Export des
// données", "Import de données"), the export's preview window, and the commands that open
// them on the served base. The rules are TModeleFicheNewExport's and TModeleFicheNewImport's;
// these views show them with the kit's skinned controls and ask the file names and questions.
//
// Main thread only.
#pragma once

#include <QStringList>

#include "admin/scheduled/ExportationsAutomatiques.h"
#include "exchange/tables/ModeleFichesAuto.h"

class QLabel;

namespace orv {

class TFrameExportSelectionChamps;
class TFrameImportSelectionChamps;
class TKXSkinGroupBox;
class TKXSkinListe;

ORV_RESOURCESTRING(FichesParametresAuto_RS_QuestionChangementExport,
                   u"Voulez-vous enregistrer ce format d'export automatique");
ORV_RESOURCESTRING(FichesParametresAuto_RS_QuestionChangementImport,
                   u"Voulez-vous enregistrer ce format d'import automatique");
ORV_RESOURCESTRING(FichesParametresAuto_RS_QuestionRemplacer,
                   u"Voulez-vous vraiment remplacer ce fichier par le nouveau format ?");
ORV_RESOURCESTRING(FichesParametresAuto_RS_QuestionQuitterExport,
                   u"Avant de quitter, voulez-vous enregistrer ce format d'export ?");
ORV_RESOURCESTRING(FichesParametresAuto_RS_QuestionQuitterImport,
                   u"Avant de quitter, voulez-vous enregistrer ce format d'import ?");

// "Aperçu de l'export": the first lines of the export in one column.
class TFicheApercuExport : public TKXSkinFormArrondie {
public:
    explicit TFicheApercuExport(QWidget* AOwner = nullptr);
    void AfficherApercu(const QStringList& ALignes);
    const QStringList& Lignes() const { return FLignes; }
    TKXSkinListe* Liste = nullptr;
    TKXbsSkinButton* BtnFermer = nullptr;

private:
    QStringList FLignes;
};

// What both settings dialogs share over the automatic panel of the scheduled exports: the
// panel shown from and read into the model, "Valider" and the run at once.
class TFicheParametresAuto : public TFicheExportAutoCommune {
public:
    // The save dialog, then the save; false when the settings were not stored.
    virtual bool Enregistrer() = 0;
    // Saves when modified; false when the dialog stays open.
    bool BtnValiderClick();
    void ButtonTesterClick();
    void AppliquerActivation() override;

    TKXbsSkinButton* ButtonTester = nullptr;

protected:
    TFicheParametresAuto(TModeleFicheAuto& AModele, QWidget* AOwner);
    void AfficherAutomatique();
    void LireAutomatique();

    bool FAffichage = false;  // the controls are being written from the model

private:
    TModeleFicheAuto& FModeleAuto;
};

class TFicheNewExport : public TFicheParametresAuto {
public:
    TFicheNewExport(TModeleFicheNewExport& AModele, QWidget* AOwner = nullptr);

    // Every control from the model (the enabling and the options shown included).
    void Afficher();
    void ChoixTypeDonneesChange(int APosition);
    // The save dialog, then the save; AFichier given skips the dialog (empty: cancelled).
    bool Enregistrer() override;
    bool EnregistrerSous(const QString& AFichier);
    void BtnFermerClick();
    void BtnAppercuClick();
    void BtnLoadFormatClick();
    void ParcourirCheminClick();

    TModeleFicheNewExport& Modele() { return FModele; }

    QLabel* LabelTypeDonneesExport = nullptr;
    TKXbsSkinComboBox* CBTypeDonnees = nullptr;
    TKXSkinRadioButton *RBExportDBase = nullptr, *RBExportTexteFixe = nullptr,
                       *RBExportTexteAvecSeparateur = nullptr, *RBExportXml = nullptr;
    QWidget* PanelSeparateurChamp = nullptr;
    TKXSkinRadioButton *RBSeparateurTabulation = nullptr, *RBSeparateurPointVirgule = nullptr,
                       *RBSeparateurEspace = nullptr, *RBSeparateurVirgule = nullptr,
                       *RBSeparateurAutre = nullptr;
    TKXbsSkinEdit* EditAutre = nullptr;
    QWidget* PanelCodage = nullptr;
    TKXSkinRadioButton *RBUTF8 = nullptr, *RBUnicode = nullptr, *RBAscii = nullptr;
    TKXSkinCheckBox* CBChampsPremiereLigne = nullptr;
    TKXSkinGroupBox* GBOptions = nullptr;
    QWidget *PanelSeparateurListe = nullptr, *PanelOptionsFamille = nullptr, *PanelProfPersonnalise = nullptr;
    TKXbsSkinEdit* EditSeparateurListe = nullptr;
    TKXSkinCheckBox* CBToutesLesFamilles = nullptr;
    TKXSkinRadioButton *RBFamilleEnColonne = nullptr, *RBFamilleEnLigne = nullptr,
                       *RBFamilleEnListe = nullptr;
    TKXSkinCheckBox *CBProfAvecCivilite = nullptr, *CBProfAvecNom = nullptr, *CBProfAvecPrenom = nullptr;
    TKXSkinCheckBox *CBDureeEnDecimal = nullptr, *CBDeployerRessource = nullptr, *CBDetailParSeance = nullptr,
                    *CBUniquementPromo = nullptr, *CBNomCompletTDOptions = nullptr,
                    *CBAvecNomGroupeSalle = nullptr, *CBExportExportTiers = nullptr;
    QLabel* LabelVisualisation = nullptr;
    TKXSkinCheckBox* CBToutVisualiser = nullptr;
    QWidget* PanelVisualisation = nullptr;
    TFrameExportSelectionChamps* FrameChamps = nullptr;
    TKXbsSkinEdit* EditNomFichierExport = nullptr;
    QLabel* LabelNomFichierFormat = nullptr;
    TKXbsSkinButton *BtnLoadFormat = nullptr, *BtnSaveFormat = nullptr, *BtnAppercu = nullptr;

private:
    void Option(TKXSkinCheckBox* ACase, TypeCaseExport AQuoi);
    void ChangementFormat();

    TModeleFicheNewExport& FModele;
};

class TFicheNewImport : public TFicheParametresAuto {
public:
    TFicheNewImport(TModeleFicheNewImport& AModele, QWidget* AOwner = nullptr);

    void Afficher();
    // The mapping grid over the open data file; empty without one.
    void ActualiserVisualisation();
    void ChoixTypeDonneesChange(int APosition);
    bool Enregistrer() override;
    bool EnregistrerSous(const QString& AFichier);
    void BtnLoadFormatClick();
    void ParcourirCheminClick();
    // A data file chosen in the browser (the extension completed by the model).
    void ChoisirFichier(const QString& AFichier);

    TModeleFicheNewImport& Modele() { return FModele; }

    QLabel* LabelTypeDonnees = nullptr;
    TKXbsSkinComboBox* CBChoixDonnees = nullptr;
    QWidget* PanelSeparateur = nullptr;
    TKXSkinRadioButton *SelTab = nullptr, *SelPointVirgule = nullptr, *SelEspace = nullptr,
                       *SelVirgule = nullptr, *SelAutre = nullptr;
    TKXbsSkinEdit* EditAutre = nullptr;
    TKXSkinCheckBox* CBChampsPremiereLigne = nullptr;
    TKXbsSkinComboBox* ComboLignesIgnorees = nullptr;
    QLabel* LabelFinLignesIgnorees = nullptr;
    TKXSkinGroupBox* GroupBoxOptionsImport = nullptr;
    QWidget *PanelOptionsSeparateurListe = nullptr, *PanelModeImportation = nullptr,
            *PanelAffectationEtudiant = nullptr;
    TKXbsSkinEdit* EditSeparateurListe = nullptr;
    TKXSkinRadioButton *RBAjouterDonnees = nullptr, *RBRemplacerPartiellementDonnees = nullptr,
                       *RBRemplacerTotalementDonnees = nullptr;
    TKXSkinRadioButton *RBAjouterAffectation = nullptr, *RBRemplacerAffectation = nullptr;
    TKXSkinCheckBox* CBAvecFichiersLog = nullptr;
    QWidget* PanelCodage = nullptr;
    TKXSkinRadioButton *RBUTF8 = nullptr, *RBUnicode = nullptr, *RBAscii = nullptr;
    TKXSkinCheckBox* CBToutVisualiser = nullptr;
    QWidget* PanelFondVisualisation = nullptr;
    TFrameImportSelectionChamps* FrameChamps = nullptr;
    QLabel* LabelNomFormat = nullptr;
    TKXbsSkinButton *BtnLoadFormat = nullptr, *BtnSaveFormat = nullptr;

private:
    TModeleFicheNewImport& FModele;
};

// The served base's tasks service and runs, as the administrator.
class TParametresAutoBaseServie : public IParametresAutoServis {
public:
    TParametresAutoBaseServie(TNetBase* ABase, const TypeAppelant& AAppelant);
    void StockerExport(TypeExportAsciiAutomatique AType,
                       const TParametresExportAutoASCII& AParametres) override;
    void StockerImport(TypeImportAsciiAutomatique AType,
                       const TParametresImportAutoASCII& AParametres) override;
    void LancerExport(TypeExportAsciiAutomatique AType) override;
    void LancerImport(TypeImportAsciiAutomatique AType) override;

private:
    // The text of a refused storing: the folder named when the server does not write there.
    QString MotifRefus(const QString& ARepertoire) const;
    TNetBase* FBase;
    TypeAppelant FAppelant;
};

// The window's commands: the dialog on the served base, shown modally; nothing without one.
void OuvrirParametresExportAutomatique();
void OuvrirParametresImportAutomatique();

}  // namespace orv
