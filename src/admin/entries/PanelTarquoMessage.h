// A white message panel that holds a title, a text and up to ten options (check boxes or
// radio buttons, each with its own label; radio buttons may carry a date field), and may hold
// a labelled combo box, growing with its content between a minimum and a maximum height and
// scrolling its text above the maximum while the options stay in view; and the confirmation that shows such a
// panel, with two options, as the body of a simple message and hands the ticked states back.
//
// Main thread only.
#pragma once

#include <QLabel>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/ResourceString.h"
#include "ui/kit/forms/Cadre.h"

namespace orv {

class TKXSkinCheckBox;
class TKXSkinRadioButton;
class TKXbsSkinComboBox;
class TKXbsSkinDateEdit;
class TKXbsSkinScrollBar;

// One option: its label, the event of its box (a click; none when empty) and its first state.
struct TypeTexteEventCheckedPourCheckBox {
    QString Texte;
    std::function<void(QObject*)> Event;
    bool Checked = false;
};
inline constexpr int cNombreMaxOptionsPanel = 10;
using TTableauOptionsPanel = std::array<TypeTexteEventCheckedPourCheckBox, cNombreMaxOptionsPanel>;

// One option that may carry a date field: its bounds and the event of its changes.
struct TypeTexteEventCheckedPourCheckBoxAvecComboDate {
    QString Texte;
    std::function<void(QObject*)> Event;
    bool Checked = false;
    bool AvecComboDate = false;
    TDateTime Date = 0, MinDate = 0, MaxDate = 0;  // 0: no bound
    std::function<void()> EventComboDate;
};
using TTableauOptionsDatePanel =
    std::array<TypeTexteEventCheckedPourCheckBoxAvecComboDate, cNombreMaxOptionsPanel>;

// The label of an option: a click on it works the box of the same number (its Tag).
class TLabelCliquable : public QLabel {
public:
    using QLabel::QLabel;
    int Tag = 0;
    std::function<void(QObject*)> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
};

class TFichePanelTarquoMessage : public TKXFrame {
    ORV_CLASSE(TFichePanelTarquoMessage, TKXFrame)
public:
    explicit TFichePanelTarquoMessage(QWidget* AOwner = nullptr);

    // Builds the panel (ConteneurPanel, which it answers): the title, the text, then the first
    // ANombre options (0 to 10) as check boxes, or radio buttons with ARadio, indented unless
    // AOptionsEnBas (then at the panel's bottom).
    QWidget* CreerPanelTarquoMessageAvecCheckBox(const QString& ATitre, const QString& AMessage, int ALargeur,
                                                 int AHauteurMin, int AHauteurMax, bool AOptionsEnBas,
                                                 bool ARadio, int ANombre,
                                                 const TTableauOptionsPanel& AOptions);
    // A labelled combo box (AItems, APosition chosen, AValeur1 and AValeur2 kept on it) at the
    // top, then the title and the text, then, with AAvecOptions, the first ANombre options
    // (their dates ignored) as check boxes, or radio buttons with ARadio.
    QWidget* CreerPanelTarquoMessageAvecCheckBoxEtComboBox(
        const QString& ATitre, const QString& AMessage, int ALargeur, int AHauteurMin, int AHauteurMax,
        bool AOptionsEnBas, bool ARadio, bool AAvecOptions, int ANombre,
        const TTableauOptionsDatePanel& AOptions, const QString& ALibelleCombo, int APosition, int AValeur1,
        int AValeur2, const QStringList& AItems);
    // The title and the text, then, with AAvecOptions, the first ANombre options as radio
    // buttons, each with a date field under its label when it asks for one.
    QWidget* CreerPanelTarquoMessageAvecCheckBoxEtComboDateAssocie(
        const QString& ATitre, const QString& AMessage, int ALargeur, int AHauteurMin, int AHauteurMax,
        bool AOptionsEnBas, bool AAvecOptions, int ANombre, const TTableauOptionsDatePanel& AOptions);
    // The title and the text, then a combo box without label text.
    QWidget* CreerPanelTarquoMessageAvecComboBox(const QString& ATitre, const QString& AMessage, int ALargeur,
                                                 int AHauteurMin, int AHauteurMax, int APosition,
                                                 int AValeur1, int AValeur2, const QStringList& AItems);

    // The options in AParent, which takes ALargeur and the height they need.
    void InitialiserListeDeBoiteACoche(int ALargeur, int ANombre, QWidget* AParent,
                                       const TTableauOptionsPanel& AOptions);
    void InitialiserListeDeRadioBouton(int ALargeur, int ANombre, QWidget* AParent,
                                       const TTableauOptionsPanel& AOptions);
    // The check-box list over options that may carry dates: the dates are ignored.
    void InitialiserListeDeBoiteACocheAvecComboBox(int ALargeur, int ANombre, QWidget* AParent,
                                                   const TTableauOptionsDatePanel& AOptions);
    // The radio list with a date field (75 x 16) under the label of each option that asks.
    void InitialiserListeDeRadioBoutonAvecComboDate(int ALargeur, int ANombre, QWidget* AParent,
                                                    const TTableauOptionsDatePanel& AOptions);
    // LabelComboBox (ALibelle) and the combo box in AParent, beside the label when the
    // widest item fits there, else under it; AParent takes ALargeur and their height. The
    // combo's "Valeur1" and "Valeur2" properties keep AValeur1 and AValeur2.
    void InitialiserComboBox(int ALargeur, QWidget* AParent, const QString& ALibelle, int APosition,
                             int AValeur1, int AValeur2, const QStringList& AItems);
    // A label clicked: toggles the check box (selects the radio button) of its Tag, through
    // the box's own change, so that its event fires.
    void ClickCheckBoxCorrespondante(QObject* ALabel);
    void ClickRadioBoutonCorrespondant(QObject* ALabel);
    // The text follows the scroll bar.
    void ScrollBarPanelChange();

    QWidget* ConteneurPanel;
    QWidget* PanelTexteEtScrollBar;
    TKXbsSkinScrollBar* ScrollBarPanel;
    QWidget* PanelTexte;
    QLabel* Titre;
    QLabel* TexteMessage;
    QWidget* PanelCheckBoxEtRadioBouton;
    QWidget* PanelComboBox;
    QLabel* LabelComboBox;
    TKXbsSkinComboBox* ComboBox = nullptr;  // made on demand
    // Made on demand, numbered from 1 (index 0 is option 1); owned by the panel receiving them.
    std::array<TKXSkinCheckBox*, cNombreMaxOptionsPanel> CheckBoxes{};
    std::array<TKXSkinRadioButton*, cNombreMaxOptionsPanel> RadioBoutons{};
    std::array<TLabelCliquable*, cNombreMaxOptionsPanel> Labels{};
    std::array<TKXbsSkinDateEdit*, cNombreMaxOptionsPanel> ComboDates{};

private:
    // The layout every builder shares: the text area from AHautTexte down, then what
    // ARemplir puts in the options panel (given its width), the heights between AHauteurMin
    // and AHauteurMax.
    QWidget* Disposer(const QString& ATitre, const QString& AMessage, int ALargeur, int AHauteurMin,
                      int AHauteurMax, bool AOptionsEnBas, int AHautTexte,
                      const std::function<void(int)>& ARemplir);
};

// The frame the confirmation builds its panel in.
class TConfirmation : public TFichePanelTarquoMessage {
    ORV_CLASSE(TConfirmation, TFichePanelTarquoMessage)
public:
    using TFichePanelTarquoMessage::TFichePanelTarquoMessage;
};

// Asks AMessage with Yes and No (with AInformation: an information box with OK) and, with
// AAvecPanel, two options under it (check boxes, or radio buttons with ARadio), ticked as
// AEtat1 and AEtat2 with AAvecEtats; ATitre heads the panel. With AAvecEtats, the states
// are read back only when the answer is Yes (OK in the information form). Answers the code
// of the button that closed the box (6 Yes, 1 OK).
int ConfirmerAvecOptions(const QString& AMessage, const QString& AOption1, const QString& AOption2,
                         bool AAvecPanel, bool AAvecEtats, bool ARadio, bool& AEtat1, bool& AEtat2,
                         const QString& ATitre, bool AInformation);

}  // namespace orv
