// File and folder dialogs of the screens: open and save dialogs that grow an upper and a
// middle panel for the program's own controls, the same with up to ten option boxes, the
// save dialog of a compacted base, a folder chooser, and the one static class every screen
// asks for a file or a folder. All are the toolkit's own (non-native) dialogs.
#pragma once

#include <QCheckBox>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <array>
#include <functional>
#include <span>
#include <vector>

#include "foundation/runtime/ResourceString.h"
#include "ui/kit/controls/ControlesPack.h"

namespace orv {

ORV_RESOURCESTRING(DialoguesFichiers_RS_NePasToucher, u"NE PAS TOUCHER");

// A stored filter ("Fichiers PDF|*.pdf|Tous|*.*") as the dialog writes it.
QStringList FiltresDialogue(const QString& AFiltre);

// A folder chooser whose action button takes the place of OK and is enabled only while the
// folder it would answer exists.
class TChoixRepertoireDialog : public QFileDialog {
public:
    explicit TChoixRepertoireDialog(QWidget* AOwner = nullptr);
    QString FullPath;  // the chosen folder
    QString LabelToButtonAction;
    // Both read "NE PAS TOUCHER"; writes are ignored.
    QString FileName() const { return LoadResString(DialoguesFichiers_RS_NePasToucher); }
    void SetFileName(const QString&) {}
    QString Filter() const { return LoadResString(DialoguesFichiers_RS_NePasToucher); }
    void SetFilter(const QString&) {}
    QPushButton* BoutonAction() const { return FBouton; }
    // The selected item's name (no folder); empty when nothing is selected.
    QString ElementSelectionne() const { return FSelection; }
    virtual void ButtonActionClick();
    int exec() override;

private:
    void ChangementSelection();
    QPushButton* FBouton;
    QString FSelection;
};

// An open dialog with an upper and a middle panel (each 50 high by default) in which the
// program puts its controls.
class TCustomConteneursOpenDialog : public QFileDialog {
public:
    explicit TCustomConteneursOpenDialog(QWidget* AOwner = nullptr);
    QFrame* PanelHaut() const { return FPanelHaut; }
    QFrame* PanelMilieu() const { return FPanelMilieu; }
    bool PanelHautVisible = true;
    bool PanelMilieuVisible = true;
    int HauteurPanelHaut = 50;
    int HauteurPanelMilieu = 50;
    std::function<void()> OnRedimensionnement, OnApresRedimensionnement;

protected:
    virtual void DoApresRedimensionnement() {
        if (OnApresRedimensionnement) OnApresRedimensionnement();
    }
    virtual void DoRedimensionnement() {
        if (OnRedimensionnement) OnRedimensionnement();
    }
    // Places and shows the panels as asked, before the dialog shows.
    virtual void PreparerAffichage();
    void showEvent(QShowEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    QFrame* FPanelHaut;
    QFrame* FPanelMilieu;
};

// Up to ten option boxes in a group box of the middle panel.
class TCustomCheckBoxOpenDialog : public TCustomConteneursOpenDialog {
public:
    explicit TCustomCheckBoxOpenDialog(QWidget* AOwner = nullptr);
    unsigned NombreDeParametre() const { return FNombre; }
    // At most 10.
    void SetNombreDeParametre(unsigned ANombre) { FNombre = std::min(ANombre, 10u); }
    QGroupBox* GroupBoxParametre() const { return FGroupe; }
    // Box 1 to 10.
    QCheckBox* Parametre(int AIndex) const { return FCases[size_t(AIndex - 1)]; }
    // Boxes 1 to NombreDeParametre shown, the others hidden; the middle panel 20 per box + 30.
    void PreparerAffichage() override;

private:
    unsigned FNombre = 4;
    QGroupBox* FGroupe;
    std::array<QCheckBox*, 10> FCases{};
};

class TCustomCheckBoxSaveDialog : public TCustomCheckBoxOpenDialog {
public:
    explicit TCustomCheckBoxSaveDialog(QWidget* AOwner = nullptr);
};

// A panel edited in place as a text field.
class TPanelEdit : public QLabel, public IControleFacadeEdition {
public:
    using QLabel::QLabel;
    void RectEdition(uint8_t, QRect& ARect) override { ARect = rect(); }
    std::function<void()> OnDblClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override {
        if (OnDblClick) OnDblClick();
    }
};

// The save dialog of a compacted base: the base's path and a browse button above, the
// compaction options in the middle.
class TParametreZipSaveDialog : public TCustomCheckBoxSaveDialog {
public:
    explicit TParametreZipSaveDialog(QWidget* AOwner = nullptr);
    TPanelEdit* ChampChemin() const { return FChemin; }
    QPushButton* BoutonParcourir() const { return FParcourir; }
    QFileDialog* ParcourirOpenDialog() const { return FParcourirDialogue; }
    // The zip proposed for a base file: "Lycee.abc" gives "Lycee(abc).zip", same folder.
    static QString NomZipPourBase(const QString& ABase);
    // The base picked: shown in the path field and proposed as the saved zip.
    void BaseChoisie(const QString& ABase);
    // The group box's caption when shown: the compaction's, unless a caller gives its own.
    QString TitreGroupe;
    void PreparerAffichage() override;

private:
    void ParcourirClick();
    void ChampCheminDblClick();
    TPanelEdit* FChemin;
    QPushButton* FParcourir;
    QFileDialog* FParcourirDialogue;
};

// The file and folder choices of every screen; all answer true when the user confirmed.
class TKXDialogueFichiers {
public:
    TKXDialogueFichiers() = delete;
    // The folders answered are absolute: the process's current folder is never changed.
    static bool ChoisirRepertoire(QString& ANomPath, const QString& ATitre, const QString& ALabelButton,
                                  QWidget* AOwner);
    // AFilter as stored ("Libellé|*.ext|…"); AExtension kept as given, dot included.
    static bool ChoisirFichier(QString& ANomFile, const QString& AFilter, const QString& AExtension,
                               const QString& AInitialRep, const QString& ATitre, const QString& ALabelButton,
                               QFileDialog::Options AOptions, QWidget* AOwner);
    static bool ChoisirFichiers(QStringList& AFiles, const QString& AFilter, const QString& AExtension,
                                const QString& AInitialRep, const QString& ATitre,
                                const QString& ALabelButton, QFileDialog::Options AOptions, QWidget* AOwner);
    // The default extension loses a leading dot.
    static bool ChoisirFichierPourSauvegarde(QString& ANomFile, const QString& AFilter,
                                             const QString& AExtension, const QString& AInitialRep,
                                             const QString& ATitre, const QString& ALabelButton,
                                             QFileDialog::Options AOptions, QWidget* AOwner);
    // Boxes 1 to 5, as far as the states reach, take the labels and states.
    static bool ChoisirFichierPourSauvegardeAvecBoitesACocher(
        QString& ANomFile, const QString& AFilter, const QString& AExtension, const QString& ATitreGroupe,
        const QStringList& ALibelles, std::vector<bool>& ACoches, const QString& AInitialRep,
        const QString& ATitre, QFileDialog::Options AOptions, QWidget* AOwner);
    // A folder prepared when missing (removed again unless saved into), then the file asked.
    static bool EnregistrerLeFichierSous(QString& ANomRepertoire, QString& ANomFichier,
                                         bool AConfirmationEcrasement, const QString& ATypeFichier,
                                         const QString& AExtension);
    static bool EnregistrerLesFichiersDans(QString& ANomRepertoire, const QString& ATypeFichier);
    // The type's own folder under the data folder ("pdf" gives <data>/PDF).
    static QString RepertoireFichierLocalParDefaut(const QString& ATypeFichier);
    static bool SupprimerFichierExistant(const QString& ANomFichier);
    static void OuvertureExplorateur(const QString& ARepertoire);

    // Whether a folder was created (the fallback is the type's default folder).
    static bool PreparerRepertoire(QString& ADossier, const QString& ATypeFichier);
};

}  // namespace orv
