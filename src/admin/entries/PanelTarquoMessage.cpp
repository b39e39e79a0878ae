/*
 * Builds a white message panel: a title and a text that scroll when too high, with check boxes,
 * radio buttons, date fields or a combo box around them. Each CreerPanel method passes Disposer a
 * callback that fills the options panel, because the options' width is known only there and their
 * height is needed for the total. Labels and boxes are paired by a number starting at 1, Tag,
 * whose slot in the arrays is Tag - 1. ConfirmerAvecOptions shows such a panel through
 * MessageSimple and copies the option states back when the answer is positive.
 */
#include "admin/entries/PanelTarquoMessage.h"

#include <QMouseEvent>
#include <algorithm>

#include "foundation/runtime/MessageSimple.h"
#include "ui/kit/controls/Calendrier.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/ControlesPack.h"
#include "ui/kit/controls/EditsSkin.h"

namespace orv {

namespace {

constexpr int cLargeurConfirmation = 418;
constexpr int cHauteurMinConfirmation = 118;
constexpr int cHauteurMaxConfirmation = 418;
constexpr int cTailleCaseOption = 16;
// Added to the panel's width when the text scrolls, so the bar takes nothing from the text.
constexpr int cLargeurBarrePanel = 16;

QFont PoliceArial9Panel(bool AGras) {
    QFont police(QStringLiteral("Arial"));
    police.setPointSize(9);
    police.setBold(AGras);
    return police;
}

// A plain QWidget paints its palette's Window colour only with autoFillBackground on, so both
// settings are needed.
void PeindreBlancPanel(QWidget* AWidget) {
    AWidget->setAutoFillBackground(true);
    QPalette palette = AWidget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    AWidget->setPalette(palette);
}

QWidget* PanelBlanc(QWidget* AParent, const char* ANom) {
    auto* panel = new QWidget(AParent);
    panel->setObjectName(QString::fromLatin1(ANom));
    PeindreBlancPanel(panel);
    return panel;
}

// A template so that plain and clickable labels get the same wrapping, font and colours.
template <class L>
L* LabelPanel(QWidget* AParent, bool AGras) {
    auto* label = new L(AParent);
    label->setWordWrap(true);
    label->setFont(PoliceArial9Panel(AGras));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PeindreBlancPanel(label);
    return label;
}

// A wrapped label at (AGauche, AHaut), ALargeur wide and as high as its text; 0 high when
// it has none.
void PlacerLabelPanel(QLabel* ALabel, const QString& ATexte, int AGauche, int AHaut, int ALargeur) {
    ALabel->setText(ATexte);
    ALabel->setGeometry(AGauche, AHaut, ALargeur, 0);
    // An empty text is tested apart so that it takes no room; otherwise the larger of the two
    // measures is kept, so as not to clip the text.
    const int hauteur =
        ATexte.isEmpty() ? 0 : std::max(ALabel->heightForWidth(ALargeur), ALabel->sizeHint().height());
    ALabel->resize(ALargeur, hauteur);
}

// The first free y under the widget: 24 for y = 4 and a height of 20, where QRect::bottom() would
// give 23.
int BasPanel(const QWidget* AWidget) {
    return AWidget->y() + AWidget->height();
}

int DroitePanel(const QWidget* AWidget) {
    return AWidget->x() + AWidget->width();
}

}  // namespace

void TLabelCliquable::mouseReleaseEvent(QMouseEvent* AEvent) {
    QLabel::mouseReleaseEvent(AEvent);
    // A click counts only if the left button is released inside the label, so dragging out cancels
    // it. OnClick may be empty.
    if (AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint()) && OnClick)
        OnClick(this);
}

// Nests the widgets: ConteneurPanel holds the text area, the options panel and the combo panel;
// the text area holds PanelTexte and its scroll bar. PanelTexte is a separate child so that it can
// slide inside the area that clips it.
TFichePanelTarquoMessage::TFichePanelTarquoMessage(QWidget* AOwner) : TKXFrame(AOwner) {
    setObjectName(QStringLiteral("FichePanelTarquoMessage"));
    ConteneurPanel = PanelBlanc(this, "ConteneurPanel");
    PanelTexteEtScrollBar = PanelBlanc(ConteneurPanel, "PanelTexteEtScrollBar");
    ScrollBarPanel = new TKXbsSkinScrollBar(PanelTexteEtScrollBar);
    ScrollBarPanel->setObjectName(QStringLiteral("ScrollBarPanel"));
    ScrollBarPanel->setOrientation(Qt::Vertical);
    // Stays hidden until Disposer finds the content too high.
    ScrollBarPanel->hide();
    QObject::connect(ScrollBarPanel, &QScrollBar::valueChanged, ScrollBarPanel,
                     [this](int) { ScrollBarPanelChange(); });
    PanelTexte = PanelBlanc(PanelTexteEtScrollBar, "PanelTexte");
    Titre = LabelPanel<QLabel>(PanelTexte, true);
    Titre->setObjectName(QStringLiteral("Titre"));
    TexteMessage = LabelPanel<QLabel>(PanelTexte, false);
    TexteMessage->setObjectName(QStringLiteral("TexteMessage"));
    PanelCheckBoxEtRadioBouton = PanelBlanc(ConteneurPanel, "PanelCheckBoxEtRadioBouton");
    PanelComboBox = PanelBlanc(ConteneurPanel, "PanelComboBox");
    // Only CreerPanelTarquoMessageAvecCheckBoxEtComboBox shows this panel.
    PanelComboBox->hide();
    LabelComboBox = LabelPanel<QLabel>(PanelComboBox, false);
    LabelComboBox->setObjectName(QStringLiteral("LabelComboBox"));
    // InitialiserComboBox measures this label on a single line, so it must not wrap.
    LabelComboBox->setWordWrap(false);
}

QWidget* TFichePanelTarquoMessage::CreerPanelTarquoMessageAvecCheckBox(
    const QString& ATitre, const QString& AMessage, int ALargeur, int AHauteurMin, int AHauteurMax,
    bool AOptionsEnBas, bool ARadio, int ANombre, const TTableauOptionsPanel& AOptions) {
    // The option and widget arrays have this fixed size; a count outside the range is brought back
    // into it.
    ANombre = std::clamp(ANombre, 0, cNombreMaxOptionsPanel);
    // The callback captures by reference, which holds because Disposer calls it before returning.
    return Disposer(
        ATitre, AMessage, ALargeur, AHauteurMin, AHauteurMax, AOptionsEnBas, 0, [&](int ALargeurOptions) {
            if (ANombre == 0) return;
            if (ARadio)
                InitialiserListeDeRadioBouton(ALargeurOptions, ANombre, PanelCheckBoxEtRadioBouton, AOptions);
            else
                InitialiserListeDeBoiteACoche(ALargeurOptions, ANombre, PanelCheckBoxEtRadioBouton, AOptions);
        });
}

QWidget* TFichePanelTarquoMessage::CreerPanelTarquoMessageAvecCheckBoxEtComboBox(
    const QString& ATitre, const QString& AMessage, int ALargeur, int AHauteurMin, int AHauteurMax,
    bool AOptionsEnBas, bool ARadio, bool AAvecOptions, int ANombre, const TTableauOptionsDatePanel& AOptions,
    const QString& ALibelleCombo, int APosition, int AValeur1, int AValeur2, const QStringList& AItems) {
    // Without options the count becomes 0 and the callback leaves the options panel at height 0.
    ANombre = AAvecOptions ? std::clamp(ANombre, 0, cNombreMaxOptionsPanel) : 0;
    // Filled before Disposer is called, because the height it gives PanelComboBox is passed on as
    // the top of the text.
    InitialiserComboBox(ALargeur, PanelComboBox, ALibelleCombo, APosition, AValeur1, AValeur2, AItems);
    PanelComboBox->move(0, 0);
    PanelComboBox->show();
    return Disposer(ATitre, AMessage, ALargeur, AHauteurMin, AHauteurMax, AOptionsEnBas,
                    PanelComboBox->height(), [&](int ALargeurOptions) {
                        if (ANombre == 0) return;
                        if (!ARadio) {
                            InitialiserListeDeBoiteACocheAvecComboBox(ALargeurOptions, ANombre,
                                                                      PanelCheckBoxEtRadioBouton, AOptions);
                            return;
                        }
                        // The radio list takes the simple option type, so the text, event and
                        // state are copied and the date fields are left out.
                        TTableauOptionsPanel simples;
                        for (int i = 0; i < ANombre; ++i)
                            simples[size_t(i)] = {AOptions[size_t(i)].Texte, AOptions[size_t(i)].Event,
                                                  AOptions[size_t(i)].Checked};
                        InitialiserListeDeRadioBouton(ALargeurOptions, ANombre, PanelCheckBoxEtRadioBouton,
                                                      simples);
                    });
}

QWidget* TFichePanelTarquoMessage::CreerPanelTarquoMessageAvecCheckBoxEtComboDateAssocie(
    const QString& ATitre, const QString& AMessage, int ALargeur, int AHauteurMin, int AHauteurMax,
    bool AOptionsEnBas, bool AAvecOptions, int ANombre, const TTableauOptionsDatePanel& AOptions) {
    ANombre = AAvecOptions ? std::clamp(ANombre, 0, cNombreMaxOptionsPanel) : 0;
    // Here the options are radio buttons, each with a date field under it when its AvecComboDate
    // is set.
    return Disposer(ATitre, AMessage, ALargeur, AHauteurMin, AHauteurMax, AOptionsEnBas, 0,
                    [&](int ALargeurOptions) {
                        if (ANombre > 0)
                            InitialiserListeDeRadioBoutonAvecComboDate(ALargeurOptions, ANombre,
                                                                       PanelCheckBoxEtRadioBouton, AOptions);
                    });
}

QWidget* TFichePanelTarquoMessage::CreerPanelTarquoMessageAvecComboBox(
    const QString& ATitre, const QString& AMessage, int ALargeur, int AHauteurMin, int AHauteurMax,
    int APosition, int AValeur1, int AValeur2, const QStringList& AItems) {
    // The combo box takes the options' place under the text: its panel is the options panel.
    return Disposer(ATitre, AMessage, ALargeur, AHauteurMin, AHauteurMax, false, 0, [&](int ALargeurOptions) {
        LabelComboBox->setParent(PanelCheckBoxEtRadioBouton);
        InitialiserComboBox(ALargeurOptions, PanelCheckBoxEtRadioBouton, QString(), APosition, AValeur1,
                            AValeur2, AItems);
    });
}

// Lays out in a fixed order: widths, text, options, total height, scrolling, then the options'
// final place. With a title 20 high and a text 60 high, the text starts at 4 + 20 + 15 = 39 and
// the text panel is 39 + 60 + 3 = 102 high; options 58 high give a total of 102 + 58 + 24 = 184.
QWidget* TFichePanelTarquoMessage::Disposer(const QString& ATitre, const QString& AMessage, int ALargeur,
                                            int AHauteurMin, int AHauteurMax, bool AOptionsEnBas,
                                            int AHautTexte, const std::function<void(int)>& ARemplir) {
    // Starting from ALargeur each time keeps the scroll bar's extra width from adding up over
    // several calls.
    PanelTexteEtScrollBar->resize(ALargeur, PanelTexteEtScrollBar->height());
    PanelTexte->resize(ALargeur, PanelTexte->height());
    ConteneurPanel->resize(ALargeur, ConteneurPanel->height());
    // The height is reset because ARemplir may add nothing, and the panel must then count for 0 in
    // the total.
    PanelCheckBoxEtRadioBouton->resize(PanelCheckBoxEtRadioBouton->width(), 0);

    // 15 pixels on each side: a panel 418 wide leaves 388 for the text.
    const int largeurTexte = PanelTexte->width() - 30;
    PlacerLabelPanel(Titre, ATitre, 15, 4, largeurTexte);
    PlacerLabelPanel(TexteMessage, AMessage, 15, BasPanel(Titre) + 15, largeurTexte);
    // With neither title nor message the text panel has no height at all, margins included.
    const int hauteurTexte = ATitre.isEmpty() && AMessage.isEmpty() ? 0 : BasPanel(TexteMessage) + 3;
    PanelTexte->setGeometry(0, 0, PanelTexte->width(), hauteurTexte);
    PanelTexteEtScrollBar->setGeometry(0, AHautTexte, PanelTexteEtScrollBar->width(), hauteurTexte);

    // Options under the text are indented by 30 and narrowed as much; options at the bottom get
    // the full width and a shift of 5.
    const int retrait = AOptionsEnBas ? 0 : 30;
    // Must run before the total is computed, since it gives the options panel its height. Only the
    // x is settled just after; the y waits for the final height.
    ARemplir(PanelTexte->width() - retrait);
    PanelCheckBoxEtRadioBouton->move(retrait + (AOptionsEnBas ? 5 : 0), PanelCheckBoxEtRadioBouton->y());

    const int total = AHautTexte + PanelCheckBoxEtRadioBouton->height() + PanelTexte->height() + 24;
    // The total is kept when it lies between the two bounds; a smaller one is raised to
    // AHauteurMin and leaves blank space.
    int hauteur = total;
    ScrollBarPanel->hide();
    if (total < AHauteurMin) {
        hauteur = AHauteurMin;
    } else if (total > AHauteurMax) {
        // The text scrolls inside its area; the options keep their place under it.
        const int depassement = total - AHauteurMax;
        // The range is exactly the hidden height. With a total of 500 and a maximum of 418 it is 0
        // to 82: a text 300 high shows 218 at a time, and the value 82 brings its end into view.
        ScrollBarPanel->setRange(0, depassement);
        ScrollBarPanel->setValue(0);
        // Only the area shrinks; PanelTexte keeps its full height and is clipped by it.
        PanelTexteEtScrollBar->resize(PanelTexteEtScrollBar->width() + cLargeurBarrePanel,
                                      PanelTexteEtScrollBar->height() - depassement);
        ConteneurPanel->resize(ConteneurPanel->width() + cLargeurBarrePanel, ConteneurPanel->height());
        // Computed after the widening: in an area now 434 wide the bar starts at 418, just where
        // PanelTexte ends.
        ScrollBarPanel->setGeometry(PanelTexteEtScrollBar->width() - cLargeurBarrePanel, 0,
                                    cLargeurBarrePanel, PanelTexteEtScrollBar->height());
        ScrollBarPanel->show();
        hauteur = AHauteurMax;
    }
    ConteneurPanel->resize(ConteneurPanel->width(), hauteur);
    // Placed last because it depends on the final container height or on the text area's height,
    // which scrolling may have reduced.
    PanelCheckBoxEtRadioBouton->move(PanelCheckBoxEtRadioBouton->x(),
                                     AOptionsEnBas
                                         ? ConteneurPanel->height() - PanelCheckBoxEtRadioBouton->height()
                                         : BasPanel(PanelTexteEtScrollBar));
    resize(ConteneurPanel->size());
    return ConteneurPanel;
}

namespace {

// One list of boxes and their labels: both kinds differ only by their margins and names.
struct TDispositionOptionsPanel {
    int HautDebut;      // y of the first box
    int GaucheLabel;    // the labels' left
    int DecalageLabel;  // the labels' top below their box's
    int MargeFin;       // under the last label
    // Prefixes of the object names; the option's number is appended, so the first box is
    // "CheckBox1".
    const char* NomBoite;
    const char* NomLabel;
};

// Creates one box and one label per option, from top to bottom, and sizes AParent to fit. AParent
// owns the widgets; the arrays only point to them. With the check box margins and two labels 16
// high, the boxes are at y = 4 and 24, and the panel ends at 44 + 4 = 48.
template <class B>
void InitialiserOptionsPanel(int ALargeur, int ANombre, QWidget* AParent,
                             const TTableauOptionsPanel& AOptions,
                             const TDispositionOptionsPanel& ADisposition,
                             std::array<B*, cNombreMaxOptionsPanel>& ABoites,
                             std::array<TLabelCliquable*, cNombreMaxOptionsPanel>& ALabels,
                             const std::function<void(QObject*)>& AClicLabel,
                             const std::function<int(int, int)>& ASousLabel = {}) {
    AParent->resize(ALargeur, AParent->height());
    int y = ADisposition.HautDebut;
    for (int i = 0; i < std::clamp(ANombre, 0, cNombreMaxOptionsPanel); ++i) {
        const TypeTexteEventCheckedPourCheckBox& option = AOptions[size_t(i)];
        auto* boite = new B(AParent);
        boite->setObjectName(QString::fromLatin1(ADisposition.NomBoite) + QString::number(i + 1));
        auto* label = LabelPanel<TLabelCliquable>(AParent, false);
        label->setObjectName(QString::fromLatin1(ADisposition.NomLabel) + QString::number(i + 1));
        // The label is placed first because its wrapped height decides where the next row starts.
        PlacerLabelPanel(label, option.Texte, ADisposition.GaucheLabel, y + ADisposition.DecalageLabel,
                         ALargeur - ADisposition.GaucheLabel - 4);
        // Numbered from 1, and the same number goes on the box as a property: the label uses it to
        // find its box, and ConfirmerAvecOptions' events to find their state.
        label->Tag = i + 1;
        label->OnClick = AClicLabel;
        // The box has no caption of its own: the text is in the label, which can wrap over several
        // lines.
        boite->SetCaption(QString());
        boite->SetAutoSize(false);
        boite->setGeometry(4, y, cTailleCaseOption, cTailleCaseOption);
        boite->Color = 0xFFFFFF;
        // The initial state is set before OnClick is assigned, so option.Event is not called for
        // it.
        boite->SetCheckedSansClic(option.Checked);
        boite->setProperty("Tag", i + 1);
        if (option.Event) boite->OnClick = option.Event;
        ABoites[size_t(i)] = boite;
        ALabels[size_t(i)] = label;
        // Qt does not show a child added to an already visible parent by itself, hence the
        // explicit calls.
        boite->show();
        label->show();
        // The label alone sets the row's height: one 45 high puts what follows 49 pixels lower.
        y += label->height() + 4;
        // What goes under option i's label (it starts at y), and its height.
        if (ASousLabel) y += ASousLabel(i, y);
    }
    AParent->resize(ALargeur, y + ADisposition.MargeFin);
}

}  // namespace

void TFichePanelTarquoMessage::InitialiserListeDeBoiteACoche(int ALargeur, int ANombre, QWidget* AParent,
                                                             const TTableauOptionsPanel& AOptions) {
    // The braces follow the field order of TDispositionOptionsPanel. A click on a label toggles
    // its box.
    InitialiserOptionsPanel(ALargeur, ANombre, AParent, AOptions, {4, 24, 0, 4, "CheckBox", "LabelCheckBox"},
                            CheckBoxes, Labels, [this](QObject* o) { ClickCheckBoxCorrespondante(o); });
}

void TFichePanelTarquoMessage::InitialiserListeDeRadioBouton(int ALargeur, int ANombre, QWidget* AParent,
                                                             const TTableauOptionsPanel& AOptions) {
    // Same building as for the check boxes, with other margins; a click on a label only selects
    // its button.
    InitialiserOptionsPanel(ALargeur, ANombre, AParent, AOptions,
                            {6, 27, 2, 6, "RadioBouton", "LabelRadioBouton"}, RadioBoutons, Labels,
                            [this](QObject* o) { ClickRadioBoutonCorrespondant(o); });
}

void TFichePanelTarquoMessage::InitialiserListeDeBoiteACocheAvecComboBox(
    int ALargeur, int ANombre, QWidget* AParent, const TTableauOptionsDatePanel& AOptions) {
    TTableauOptionsPanel simples;
    // Copies the whole array; ANombre limits what is created later. The date fields are not used
    // by this list.
    for (size_t i = 0; i < simples.size(); ++i)
        simples[i] = {AOptions[i].Texte, AOptions[i].Event, AOptions[i].Checked};
    InitialiserListeDeBoiteACoche(ALargeur, ANombre, AParent, simples);
}

void TFichePanelTarquoMessage::InitialiserListeDeRadioBoutonAvecComboDate(
    int ALargeur, int ANombre, QWidget* AParent, const TTableauOptionsDatePanel& AOptions) {
    TTableauOptionsPanel simples;
    for (size_t i = 0; i < simples.size(); ++i)
        simples[i] = {AOptions[i].Texte, AOptions[i].Event, AOptions[i].Checked};
    InitialiserOptionsPanel(
        ALargeur, ANombre, AParent, simples, {6, 26, 2, 4, "RadioBouton", "LabelRadioBouton"}, RadioBoutons,
        Labels, [this](QObject* o) { ClickRadioBoutonCorrespondant(o); },
        [&](int i, int y) {
            const TypeTexteEventCheckedPourCheckBoxAvecComboDate& option = AOptions[size_t(i)];
            // Adds no height, and ComboDates keeps what it had at this index.
            if (!option.AvecComboDate) return 0;
            auto* date = new TKXbsSkinDateEdit(AParent);
            date->setObjectName(QStringLiteral("ComboDate") + QString::number(i + 1));
            date->setGeometry(26, y, 75, 16);
            date->SetMinDate(option.MinDate);
            date->SetMaxDate(option.MaxDate);
            // The date is set before OnDateChange is assigned, so filling the field does not call
            // the option's event.
            date->SetDateSansEvenement(option.Date);
            date->OnDateChange = option.EventComboDate;
            date->setCursorPosition(0);  // a date wider than the field shows its day
            date->show();
            ComboDates[size_t(i)] = date;
            return date->height();
        });
}

// Fills the single combo box, places it beside its label or under it, and fits AParent's height to
// it. The combo box is created on first use and then moved from parent to parent.
void TFichePanelTarquoMessage::InitialiserComboBox(int ALargeur, QWidget* AParent, const QString& ALibelle,
                                                   int APosition, int AValeur1, int AValeur2,
                                                   const QStringList& AItems) {
    AParent->resize(ALargeur, AParent->height());
    if (LabelComboBox->parentWidget() != AParent) LabelComboBox->setParent(AParent);
    if (!ComboBox) {
        ComboBox = new TKXbsSkinComboBox(AParent);
        ComboBox->setObjectName(QStringLiteral("ComboBox"));
    } else if (ComboBox->parentWidget() != AParent) {
        ComboBox->setParent(AParent);
    }
    const QFontMetrics mesureLabel(LabelComboBox->font());
    LabelComboBox->setText(ALibelle);
    LabelComboBox->setGeometry(18, 4, mesureLabel.horizontalAdvance(ALibelle) + 5, mesureLabel.height());
    // Set before the items are measured, since bold text is wider.
    ComboBox->setFont(PoliceArial9Panel(true));
    QPalette palette = ComboBox->palette();
    palette.setColor(QPalette::Text, Qt::black);
    ComboBox->setPalette(palette);
    ComboBox->ViderListe();
    ComboBox->addItems(AItems);
    // Done after the items are added, because Qt selects the first item put into an empty list. A
    // position outside the list gives -1, no selection.
    ComboBox->setCurrentIndex(APosition >= 0 && APosition < AItems.size() ? APosition : -1);
    // Only stored on the combo box as properties; nothing here reads them.
    ComboBox->setProperty("Valeur1", AValeur1);
    ComboBox->setProperty("Valeur2", AValeur2);
    const QFontMetrics mesure(ComboBox->font());
    int plusLarge = 0;
    for (const QString& item : AItems) plusLarge = std::max(plusLarge, mesure.horizontalAdvance(item));
    const int droiteLabel = DroitePanel(LabelComboBox);
    // The room beside the label, less the gap of 4 before the combo box and 15 at the right. For a
    // width of 388 and a label ending at 118 it is 251: items 150 wide need 200 and fit, items 220
    // wide need 270 and go under the label.
    const int aCote = ALargeur - droiteLabel - 19;
    if (aCote >= plusLarge + 50) {
        ComboBox->setGeometry(droiteLabel + 4, 4, plusLarge + 50, 16);
    } else {
        // Too narrow beside its label: under it, across the whole width.
        ComboBox->setGeometry(0, BasPanel(LabelComboBox) + 4, std::min(ALargeur - 19, plusLarge + 50), 16);
    }
    // setParent hides a widget, so both are shown again after a possible move.
    LabelComboBox->show();
    ComboBox->show();
    // Five pixels more than the combo box, counted from the top margin of 4 it sits under.
    AParent->resize(ALargeur, BasPanel(ComboBox) + 1);
}

// Turns a label click into a change of its box. Another kind of object, a Tag out of range, an
// empty slot or a disabled box does nothing.
void TFichePanelTarquoMessage::ClickCheckBoxCorrespondante(QObject* ALabel) {
    const auto* label = dynamic_cast<TLabelCliquable*>(ALabel);
    if (!label || label->Tag < 1 || label->Tag > cNombreMaxOptionsPanel) return;
    if (TKXSkinCheckBox* c = CheckBoxes[size_t(label->Tag - 1)]; c && c->isEnabled())
        c->SetChecked(!c->Checked());
}

void TFichePanelTarquoMessage::ClickRadioBoutonCorrespondant(QObject* ALabel) {
    const auto* label = dynamic_cast<TLabelCliquable*>(ALabel);
    if (!label || label->Tag < 1 || label->Tag > cNombreMaxOptionsPanel) return;
    // Sets true rather than toggling: a second click on the label must not clear the choice.
    if (TKXSkinRadioButton* r = RadioBoutons[size_t(label->Tag - 1)]; r && r->isEnabled())
        r->SetChecked(true);
}

void TFichePanelTarquoMessage::ScrollBarPanelChange() {
    // The text moves against the bar: at value 30 it is at y = -30, and its first 30 pixels are
    // clipped.
    PanelTexte->move(PanelTexte->x(), -ScrollBarPanel->value());
}

// Asks a question with Yes and No, or gives information with OK, with two options in the panel if
// AAvecPanel is set. Returns MessageSimple's answer; without the panel, AEtat1 and AEtat2 are left
// alone.
int ConfirmerAvecOptions(const QString& AMessage, const QString& AOption1, const QString& AOption2,
                         bool AAvecPanel, bool AAvecEtats, bool ARadio, bool& AEtat1, bool& AEtat2,
                         const QString& ATitre, bool AInformation) {
    const int genre = AInformation ? MS_Information : MS_Question;
    const int boutons = AInformation ? MS_BoutonsOK : MS_BoutonsOuiNon;
    if (!AAvecPanel) return MessageSimple(true, AMessage, ATitre, genre, boutons);

    // The states the options' events write, one confirmation's own (numbered by Tag - 1).
    std::array<bool, cNombreMaxOptionsPanel> etats{};
    if (AAvecEtats) {
        etats[0] = AEtat1;
        etats[1] = AEtat2;
    }
    // An object without the property gives 0 - 1 = -1, which both events reject.
    const auto numero = [](QObject* o) { return o ? o->property("Tag").toInt() - 1 : -1; };
    std::function<void(QObject*)> evenement;
    // A radio choice clears the other states first, so exactly one is true after a click.
    if (ARadio)
        evenement = [&](QObject* o) {
            const int n = numero(o);
            if (n < 0 || n >= cNombreMaxOptionsPanel) return;
            etats.fill(false);
            etats[size_t(n)] = true;
        };
    else
        evenement = [&](QObject* o) {
            const int n = numero(o);
            // For check boxes each state is independent and is read from the box that sent the
            // event.
            if (const auto* c = dynamic_cast<TKXCustomCBRB*>(o); c && n >= 0 && n < cNombreMaxOptionsPanel)
                etats[size_t(n)] = c->Checked();
        };
    TTableauOptionsPanel options;
    options[0] = {AOption1, evenement, AAvecEtats && AEtat1};
    options[1] = {AOption2, evenement, AAvecEtats && AEtat2};
    // Declared after etats and evenement, so it is destroyed before them: its boxes' events refer
    // to these locals.
    TConfirmation cadre;
    QWidget* panel = cadre.CreerPanelTarquoMessageAvecCheckBox(
        ATitre, AMessage, cLargeurConfirmation, cHauteurMinConfirmation, cHauteurMaxConfirmation, false,
        ARadio, 2, options);
    // The title and message are already in the panel, so MessageSimple receives empty ones.
    const int reponse = MessageSimple(true, QString(), QString(), genre, boutons, panel);
    // The caller's states change only on Yes, or on OK in information mode; after any other answer
    // the user's clicks are dropped.
    if (AAvecEtats && (reponse == MS_ReponseOui || (AInformation && reponse == MS_ReponseOK))) {
        AEtat1 = etats[0];
        AEtat2 = etats[1];
    }
    return reponse;
}

}  // namespace orv
