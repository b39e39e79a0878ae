// The settings of the served base's automatic exports: to the marks product (as files in a
// folder, or to a hosted server named by its hosting number) and as an SQL script. Each
// dialog edits a copy of its record; only a validated dialog changes the copy, and the
// command sends the copy through the tasks service whatever the close.
//
// Main thread only.
#pragma once

#include <QString>

#include "admin/frame/ContexteAdministration.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/ResourceString.h"
#include "model/parameters/ParametresTaches.h"
#include "ui/kit/forms/SkinFormArrondie.h"

class QLabel;

namespace orv {

class TKXSkinCheckBox;
class TKXSkinRadioButton;
class TKXbsSkinComboBox;
class TKXbsSkinButton;
class TKXbsSkinEdit;
class TKXbsSkinPanelEdit;
class TKXbsSkinPanel;

ORV_RESOURCESTRING(ExportationsAutomatiques_RS_RepertoireAbsent, u"Le répertoire %s n'existe pas !");
ORV_RESOURCESTRING(ExportationsAutomatiques_RS_ConfigurationIncomplete, u"Configuration incomplète");
ORV_RESOURCESTRING(ExportationsAutomatiques_RS_SansNumeroHebergement,
                   u"Pour activer l'export vers le serveur hébergé, donnez le numéro d'hébergement de "
                   u"l'établissement.");

// The interval list: position p stands for p + 2 hours, 2 to 12.
inline constexpr int cNombreIntervallesExport = 11;
QString TexteIntervalleExport(int APosition);

// What both dialogs share: the switch, the frequency radio buttons (the first two hidden:
// a stored closing or saving frequency stays selected unseen), the time and the interval.
class TFicheExportAutoCommune : public TKXSkinFormArrondie {
public:
    explicit TFicheExportAutoCommune(QWidget* AOwner);

    // The enabling rules, after the switch or a frequency changed.
    virtual void AppliquerActivation();
    // The in-place time input over the time panel.
    void PanelHeureExportClick();
    // "...": the folder chooser from the folder field; a folder chosen goes back into the
    // field with its trailing separator. False when nothing was chosen.
    bool ParcourirRepertoire();

    TKXSkinCheckBox* CheckBoxActiver = nullptr;
    TKXSkinRadioButton* RadioFermeture = nullptr;
    TKXSkinRadioButton* RadioSave = nullptr;
    TKXSkinRadioButton* RadioHeureFixe = nullptr;
    TKXSkinRadioButton* RadioIntervalleHeures = nullptr;
    TKXbsSkinPanelEdit* PanelHeureExport = nullptr;
    TKXbsSkinComboBox* CBFrequence = nullptr;
    QLabel* LabelCheminPrincipal = nullptr;
    TKXbsSkinEdit* EditChemin1Etab = nullptr;
    TKXbsSkinButton* ParcourirOne = nullptr;
    TKXbsSkinButton* BtnValider = nullptr;
    TKXbsSkinButton* BtnFermer = nullptr;

protected:
    void AfficherFrequence(TypeFrequenceImportExport AFrequence, TDateTime AHeure, int32_t AIntervalle);
    TypeFrequenceImportExport FrequenceChoisie() const;
    // The interval picked in the list; the one given when nothing is picked.
    int32_t IntervalleChoisi() const;
    TDateTime FHeure = 0;
    bool eventFilter(QObject* AObjet, QEvent* AEvent) override;

private:
    int32_t FIntervalle = 2;
};

class TFicheExportationAutoSemravel : public TFicheExportAutoCommune {
public:
    // ABase: the served base (its establishment's hosting number, its file's folder).
    explicit TFicheExportationAutoSemravel(TNetBase* ABase, QWidget* AOwner = nullptr);

    void InitialiserParametres(const TParametresExportAutoSemravel& AParametres);
    void AppliquerActivation() override;
    // The layout of the two modes (folder or hosted).
    void FormShow();
    void ParcourirOneClick();
    // False when the dialog stays open.
    bool BtnValiderClick();

    TParametresExportAutoSemravel Parametres;
    bool ModeHeberge = false;

    QLabel* LabelCommentaire = nullptr;
    QLabel* LabelModification = nullptr;
    TKXSkinRadioButton* RadioConserver = nullptr;
    TKXSkinRadioButton* RadioSupprimer = nullptr;
    TKXbsSkinPanel* pnlRepertoire = nullptr;
    QLabel* Label4 = nullptr;
    TKXbsSkinPanel* pnlNumHeberge = nullptr;
    QLabel* lblNumHeberge = nullptr;
    TKXbsSkinEdit* EditNumHeberge = nullptr;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    QString NumeroHebergement() const;
    TNetBase* FBase;
};

class TFicheExportAutoSQL : public TFicheExportAutoCommune {
public:
    explicit TFicheExportAutoSQL(TNetBase* ABase, QWidget* AOwner = nullptr);

    void InitialiserParametres(const TParametresExportAutoSQL& AParametres);
    void AppliquerActivation() override;
    void ParcourirOneClick();
    // False when the dialog stays open.
    bool BtnValiderClick();

    TParametresExportAutoSQL Parametres;

    QLabel* LabelFormat = nullptr;
    TKXbsSkinComboBox* CBFormat = nullptr;
    QLabel* LblChoixEncodage = nullptr;
    TKXSkinRadioButton* RBUTF8 = nullptr;
    TKXSkinRadioButton* RBUnicode = nullptr;
    TKXSkinRadioButton* RBAscii = nullptr;

private:
    TNetBase* FBase;
};

// The commands' screens: the dialog on the served base's record, shown modally, then the
// record sent through the tasks service (the hosted one with an empty folder).
void AfficherExportationAutoSemravel(bool AModeHeberge);
void AfficherExportAutoSQL();

}  // namespace orv
