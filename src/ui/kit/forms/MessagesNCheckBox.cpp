/*
 * Lays out a message frame made of up to four texts, a stack of choices and a bottom check box,
 * and lets callers change it through named properties. A setter stores its value in the frame, has
 * the frame wrap and place its content again, then resizes the box to match. Heights depend on the
 * wrapping width, so width, texts and positions are applied in that order. When the content
 * exceeds HauteurMax a scroll bar appears, which narrows the texts and starts the layout over.
 * Choices are found by name in one ordered list, which also fixes their order on screen.
 */
#include "ui/kit/forms/MessagesNCheckBox.h"

#include <algorithm>

#include "foundation/runtime/InformationApplication.h"

namespace orv {

namespace {

QFont PoliceArial9Choix(bool AGras) {
    QFont police(QStringLiteral("Arial"));
    police.setPointSize(9);
    police.setBold(AGras);
    return police;
}

QLabel* CreerLabelChoix(QWidget* AParent, bool AGras) {
    auto* label = new QLabel(AParent);
    label->setWordWrap(true);
    label->setFont(PoliceArial9Choix(AGras));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->move(15, 0);
    // Labels start hidden; AppliquerTextes shows those that have a text, and Disposer passes over
    // the others.
    label->hide();
    return label;
}

// A wrapped label's height in its fixed width.
int HauteurLabelChoix(QLabel* ALabel) {
    // The larger value is taken, which also covers heightForWidth answering -1 when it has no
    // height to give.
    return std::max(ALabel->heightForWidth(ALabel->width()), ALabel->sizeHint().height());
}

}  // namespace

QString CaptionNCheckBox(const QString& AGenre) {
    if (Ref<IInformationApplication> info = InformationApplication())
        return AGenre + QStringLiteral(" - ") + info->NomProduitAnnee();
    // Without application information the caption is the kind alone, with no dash and no fallback
    // to the program's name.
    return AGenre;
}

// --- The frame ---

TFrameNCheckBox::TFrameNCheckBox(QWidget* AOwner) : TKXFrame(AOwner) {
    resize(418, 279);
    // The buttons hold the focus: Tab must not leave a box of one button on its text.
    setFocusPolicy(Qt::NoFocus);
    FPanelMessages = new QWidget(this);
    FPanelMessages->setGeometry(0, 8, 345, 257);
    FPanelMessages->setFont(PoliceArial9Choix(false));
    FLabelTitreMessage = CreerLabelChoix(FPanelMessages, true);
    FLabelMessage = CreerLabelChoix(FPanelMessages, false);
    FLabelTitreQuestion = CreerLabelChoix(FPanelMessages, true);
    FLabelMessageQuestion = CreerLabelChoix(FPanelMessages, false);
    FPanelCheckBox = new QWidget(FPanelMessages);
    FPanelCheckBox->setGeometry(30, 154, 200, 57);
    FPanelCheckBox->hide();
    FCheckBoxBas = new TKXSkinCheckBox(FPanelMessages);
    FCheckBoxBas->move(7, 229);
    FCheckBoxBas->SetWordWrap(true);
    FCheckBoxBas->hide();
    // Child of the frame, not of the message panel, so the bar stays in place while the panel
    // slides under it.
    FScrollBar = new TKXbsSkinScrollBar(this);
    FScrollBar->setOrientation(Qt::Vertical);
    FScrollBar->setGeometry(368, 24, 19, 233);
    FScrollBar->setRange(0, 100);
    FScrollBar->setSingleStep(1);
    FScrollBar->setPageStep(10);
    FScrollBar->setFocusPolicy(Qt::NoFocus);
    FScrollBar->hide();
    // Scrolling moves the whole panel up: position 40 puts its top at -40.
    QObject::connect(FScrollBar, &QScrollBar::valueChanged, FPanelMessages,
                     [this](int APosition) { FPanelMessages->move(FPanelMessages->x(), -APosition); });
    Reappliquer();
}

TFrameNCheckBox::~TFrameNCheckBox() = default;

// The order matters: label heights are measured in the width just set, and Disposer stacks the
// parts by those heights.
void TFrameNCheckBox::Reappliquer() {
    AppliquerLargeur();
    AppliquerTextes();
    Disposer();
}

void TFrameNCheckBox::AppliquerLargeur() {
    // isHidden reads the bar's own flag; isVisible would also be false as long as the box itself
    // is not on screen, and the width would be wrong during construction.
    const int barre = FScrollBar->isHidden() ? 0 : FScrollBar->width() + 2;
    resize(Largeur, height());
    FPanelMessages->resize(Largeur - barre, FPanelMessages->height());
    // Labels stand at x 15, so taking off 30 leaves 15 on each side. Example: Largeur 400 with a
    // bar 19 wide gives barre 21, a panel of 379 and labels of 349.
    const int w = Largeur - barre - 30;
    for (QLabel* label : {FLabelTitreMessage, FLabelMessage, FLabelTitreQuestion, FLabelMessageQuestion})
        label->setFixedWidth(w);
    FCheckBoxBas->SetAutoSize(false);
    FCheckBoxBas->resize(w, FCheckBoxBas->height());
    FCheckBoxBas->SetAutoSize(true);
    // The choices panel stands at x 30, 15 further in than the labels, so 15 less in width lines
    // up both right edges.
    FPanelCheckBox->resize(w - 15, FPanelCheckBox->height());
    // The captions wrap again in the new width.
    for (const auto& [nom, controle] : Choix)
        if (auto* boite = dynamic_cast<TKXCustomCBRB*>(controle)) {
            boite->SetAutoSize(false);
            // An indented choice loses its indent in width: at x 16 in a panel of 355 it gets 339.
            // Plain buttons fail the cast above and keep their size.
            boite->resize(FPanelCheckBox->width() - boite->x(), boite->height());
            boite->SetAutoSize(true);
        }
    // The new wrapping may have changed the heights, so the choices are stacked again.
    EmpilerChoix();
}

void TFrameNCheckBox::AppliquerTextes() {
    const std::pair<QLabel*, const QString*> textes[] = {{FLabelTitreMessage, &TitreMessage},
                                                         {FLabelMessage, &TexteMessage},
                                                         {FLabelTitreQuestion, &TitreQuestion},
                                                         {FLabelMessageQuestion, &TexteQuestion}};
    for (const auto& [label, texte] : textes) {
        label->setVisible(!texte->isEmpty());
        label->setText(*texte);
        // Measured after setText, so the height is that of the new text in the fixed width.
        label->resize(label->width(), HauteurLabelChoix(label));
    }
    FCheckBoxBas->setVisible(!TexteCheckBoxBas.isEmpty());
    // Emptied, sized, then captioned: the caption wraps in the width given, not in the one
    // the former caption left.
    FCheckBoxBas->SetCaption(QString());
    FCheckBoxBas->SetAutoSize(false);
    FCheckBoxBas->resize(FLabelMessage->width(), FCheckBoxBas->height());
    FCheckBoxBas->SetAutoSize(true);
    FCheckBoxBas->SetCaption(TexteCheckBoxBas);
}

// Stacks the choices from the top with 4 pixels between them, keeping each one's indent. Two
// choices of height 20 go to 0 and 24, and the panel ends at 46, with 2 pixels kept under the last
// one; with no choice its height is 0.
void TFrameNCheckBox::EmpilerChoix() {
    int y = 0;
    // Hidden choices keep their place too.
    for (const auto& [nom, controle] : Choix) {
        controle->move(controle->x(), y);
        y += controle->height() + 4;
    }
    FPanelCheckBox->resize(FPanelCheckBox->width(), Choix.isEmpty() ? 0 : y - 2);
}

// Stacks the visible parts, then checks whether the total height agrees with the presence of the
// scroll bar; if not, the bar is switched and the pass starts again. This settles because the bar
// only narrows the texts, and narrower text is expected to be at least as tall. It needs label and
// choice heights already up to date.
void TFrameNCheckBox::Disposer() {
    for (;;) {
        // The panel may have been scrolled; it goes back to the top, as the bar does at the end.
        FPanelMessages->move(FPanelMessages->x(), 0);
        int y = 0;
        if (!FLabelTitreMessage->isHidden()) {
            FLabelTitreMessage->move(FLabelTitreMessage->x(), 0);
            y = FLabelTitreMessage->height() + 15;
        }
        // Each visible text leaves 15 pixels below it. Example: a title 15 high puts the message
        // at 30, and a message 30 high brings y to 75.
        for (QLabel* label : {FLabelMessage, FLabelTitreQuestion, FLabelMessageQuestion})
            if (!label->isHidden()) {
                label->move(label->x(), y);
                y += label->height() + 15;
            }
        if (!FPanelCheckBox->isHidden()) {
            // Choices sit closer to the text above, 8 pixels instead of 15: from y 75 the panel
            // goes to 68, and with a height of 46 it brings y to 119. With nothing above, it
            // starts at 0.
            if (y != 0) y -= 7;
            FPanelCheckBox->move(FPanelCheckBox->x(), y);
            if (FPanelCheckBox->height() != 0) y += FPanelCheckBox->height() + 5;
        }
        if (!FCheckBoxBas->isHidden()) {
            // Pushes the check box down to the bottom of a short frame. With HauteurMin 200 and a
            // box 20 high it goes no higher than 176, leaving 4 pixels below; longer content
            // pushes it further down.
            y = std::max(y, HauteurMin - FCheckBoxBas->height() - 4);
            FCheckBoxBas->move(FCheckBoxBas->x(), y);
            y += FCheckBoxBas->height();
        }
        const bool barre = !FScrollBar->isHidden();
        // Either the content fits and the bar is still there, or it does not fit and the bar is
        // missing. A height equal to HauteurMax counts as fitting.
        if ((HauteurMax >= y && barre) || (HauteurMax < y && !barre)) {
            // The width left to the texts changes with the bar: everything again.
            FScrollBar->setVisible(!barre);
            AppliquerLargeur();
            AppliquerTextes();
            continue;
        }
        FPanelMessages->resize(FPanelMessages->width(), y);
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow; HauteurMin wins when the two conflict.
        resize(Largeur, std::clamp(y, HauteurMin, std::max(HauteurMin, HauteurMax)));
        if (!FScrollBar->isHidden()) {
            FScrollBar->setGeometry(Largeur - 18, 0, FScrollBar->width(), HauteurMax);
            // The range is what overflows: content of 500 with HauteurMax 400 scrolls from 0 to
            // 100, and at 100 the panel's bottom edge reaches 400.
            FScrollBar->setRange(0, y - HauteurMax);
            FScrollBar->setValue(0);
        }
        return;
    }
}

// Names are not checked for duplicates when added; the first match in list order is the one
// returned.
QWidget* TFrameNCheckBox::ChoixNomme(const QString& ANom) const {
    for (const auto& [nom, controle] : Choix)
        if (nom == ANom) return controle;
    return nullptr;
}

// Counts from 1 and over shown choices only. With A, B hidden and C, rank 2 gives C; rank 0, a
// negative rank or rank 3 gives an empty name.
QString TFrameNCheckBox::NomChoixVisible(int AIeme) const {
    if (AIeme <= 0) return {};
    int n = 0;
    for (const auto& [nom, controle] : Choix)
        if (!controle->isHidden() && ++n == AIeme) return nom;
    return {};
}

// A negative position, or one beyond the end, appends. The control must already be a child of the
// choices panel, since only its y is set here.
void TFrameNCheckBox::AjouterChoix(QWidget* AControle, const QString& ANom, int APosition) {
    if (APosition < 0 || APosition > Choix.size())
        Choix.append({ANom, AControle});
    else
        Choix.insert(APosition, {ANom, AControle});
    // A widget added to a parent already on screen stays hidden until shown explicitly.
    AControle->show();
    EmpilerChoix();
    FPanelCheckBox->setVisible(!Choix.isEmpty());
    // Comes last because it reads the choices panel's height and visibility, both just updated.
    Disposer();
}

void TFrameNCheckBox::SupprimerChoix(const QString& ANom) {
    for (qsizetype i = 0; i < Choix.size(); ++i)
        if (Choix[i].first == ANom) {
            // The entry leaves the list before its widget is destroyed, so the layout that follows
            // never meets a dead pointer. Only the first match is removed, and an unknown name
            // changes nothing.
            delete Choix.takeAt(i).second;
            if (Choix.isEmpty()) FPanelCheckBox->hide();
            EmpilerChoix();
            Disposer();
            return;
        }
}

// --- The facade ---

TFrameNCheckBox* TKXCustomNCheckBox::Cadre() const {
    // Null when there is no box or when its frame is of another class; the public methods then do
    // nothing or answer a neutral value.
    return FParent ? dynamic_cast<TFrameNCheckBox*>(FParent->Cadre()) : nullptr;
}

void TKXCustomNCheckBox::Retailler() {
    if (!FParent || !Cadre()) return;
    // Read first: setting the width lays the frame out again at the old height.
    const QSize taille = Cadre()->size();
    FParent->SetClientWidth(taille.width());
    FParent->SetClientHeight(taille.height());
}

// Defines the getter and setter of one text. Setting the same value returns early, which spares a
// full layout and keeps the scroll position.
#define ORV_TEXTE_NCHECKBOX(Nom)                          \
    QString TKXCustomNCheckBox::Nom() const {             \
        return Cadre() ? Cadre()->Nom : QString();        \
    }                                                     \
    void TKXCustomNCheckBox::Set##Nom(const QString& A) { \
        TFrameNCheckBox* cadre = Cadre();                 \
        if (!cadre || cadre->Nom == A) return;            \
        cadre->Nom = A;                                   \
        cadre->Reappliquer();                             \
        Retailler();                                      \
    }
ORV_TEXTE_NCHECKBOX(TitreMessage)
ORV_TEXTE_NCHECKBOX(TexteMessage)
ORV_TEXTE_NCHECKBOX(TitreQuestion)
ORV_TEXTE_NCHECKBOX(TexteQuestion)
#undef ORV_TEXTE_NCHECKBOX

QString TKXCustomNCheckBox::TexteCheckBoxBas() const {
    return Cadre() ? Cadre()->TexteCheckBoxBas : QString();
}

// Written apart from the macro because the font must be set before Reappliquer measures the
// caption.
void TKXCustomNCheckBox::SetTexteCheckBoxBas(const QString& A) {
    TFrameNCheckBox* cadre = Cadre();
    if (!cadre || cadre->TexteCheckBoxBas == A) return;
    QFont police = cadre->CheckBoxBas()->font();
    police.setPointSize(9);
    cadre->CheckBoxBas()->setFont(police);
    cadre->TexteCheckBoxBas = A;
    cadre->Reappliquer();
    Retailler();
}

bool TKXCustomNCheckBox::CheckBoxBasChecked() const {
    return Cadre() && Cadre()->CheckBoxBas()->Checked();
}

void TKXCustomNCheckBox::SetCheckBoxBasChecked(bool A) {
    if (TFrameNCheckBox* cadre = Cadre()) cadre->CheckBoxBas()->SetChecked(A);
}

// The same pair for a dimension, with 0 when there is no such frame. A change can make the scroll
// bar appear or go, since the whole layout runs again.
#define ORV_TAILLE_NCHECKBOX(Nom)              \
    int TKXCustomNCheckBox::Nom() const {      \
        return Cadre() ? Cadre()->Nom : 0;     \
    }                                          \
    void TKXCustomNCheckBox::Set##Nom(int A) { \
        TFrameNCheckBox* cadre = Cadre();      \
        if (!cadre || cadre->Nom == A) return; \
        cadre->Nom = A;                        \
        cadre->Reappliquer();                  \
        Retailler();                           \
    }
ORV_TAILLE_NCHECKBOX(HauteurMin)
ORV_TAILLE_NCHECKBOX(HauteurMax)
ORV_TAILLE_NCHECKBOX(Largeur)
#undef ORV_TAILLE_NCHECKBOX

int TKXCustomNCheckBox::NbCheckBox() const {
    TFrameNCheckBox* cadre = Cadre();
    if (!cadre) return 0;
    // Plain buttons count too, as they are in the same list. NomIemeCheckBox numbers the choices
    // the same way, so ranks 1 to this count each give a name.
    return int(std::count_if(cadre->Choix.cbegin(), cadre->Choix.cend(),
                             [](const auto& c) { return !c.second->isHidden(); }));
}

QString TKXCustomNCheckBox::NomIemeCheckBox(int AIeme) const {
    return Cadre() ? Cadre()->NomChoixVisible(AIeme) : QString();
}

// Prepares a check box or radio button and hands it to the frame. The callers have already made
// sure that the frame exists, so it is not tested here. Each level indents by 8 pixels: level 2
// stands at x 16.
void TKXCustomNCheckBox::AjouterCase(TKXCustomCBRB* ACase, const QString& ATexte, int ANiveau,
                                     const QString& ANom, int APosition, bool AChecked, TEvenement AOnClick) {
    TFrameNCheckBox* cadre = Cadre();
    // The parent comes first: it takes ownership, and a radio button must be among its siblings
    // before it is checked.
    ACase->setParent(cadre->PanelCheckBox());
    ACase->move(ANiveau * 8, 0);
    ACase->setFont(cadre->PanelMessages()->font());
    ACase->SetWordWrap(true);
    // Before the event is attached: nothing fires, but a checked radio still unchecks its group.
    ACase->SetChecked(AChecked);
    if (AOnClick) ACase->OnClick = std::move(AOnClick);
    ACase->SetAutoSize(false);
    ACase->resize(cadre->PanelCheckBox()->width() - ACase->x(), ACase->height());
    ACase->SetAutoSize(true);
    // The caption is set last so that it wraps in the width just given. It also serves as the name
    // when ANom is empty.
    ACase->SetCaption(ATexte);
    cadre->AjouterChoix(ACase, ANom.isEmpty() ? ATexte : ANom, APosition);
    Retailler();
}

void TKXCustomNCheckBox::AjouterUneCheckBox(const QString& ATexte, int ANiveau, const QString& ANom,
                                            int APosition, bool AChecked, TEvenement AOnClick) {
    // Tested before the creation, as without a frame the new control would have no parent to free
    // it.
    if (!Cadre()) return;
    auto* boite = new TKXSkinCheckBox;
    boite->SetUseSkinFont(false);
    AjouterCase(boite, ATexte, ANiveau, ANom, APosition, AChecked, std::move(AOnClick));
}

void TKXCustomNCheckBox::AjouterUnRadioButton(const QString& ATexte, int ANiveau, const QString& ANom,
                                              int APosition, bool AChecked, TEvenement AOnClick) {
    if (!Cadre()) return;
    auto* radio = new TKXSkinRadioButton;
    radio->SetUseSkinFont(false);
    AjouterCase(radio, ATexte, ANiveau, ANom, APosition, AChecked, std::move(AOnClick));
}

void TKXCustomNCheckBox::AjouterUnBouton(const QString& ATitre, const QString& ANom, int APosition,
                                         TEvenement AOnClick) {
    TFrameNCheckBox* cadre = Cadre();
    if (!cadre) return;
    auto* bouton = new TKXbsSkinButton(cadre->PanelCheckBox());
    bouton->SetCaption(ATitre);
    // The button's own event carries no sender, so the wrapper passes the button to the handler.
    if (AOnClick) bouton->OnClick = [bouton, AOnClick] { AOnClick(bouton); };
    cadre->AjouterChoix(bouton, ANom.isEmpty() ? ATitre : ANom, APosition);
    Retailler();
}

void TKXCustomNCheckBox::SupprimerUneCkeckBox(const QString& ANom) {
    if (TFrameNCheckBox* cadre = Cadre()) {
        cadre->SupprimerChoix(ANom);
        Retailler();
    }
}

// Null for an unknown name and also for a plain button, which is not a TKXCustomCBRB. The
// accessors below rely on it: their setters then do nothing and their getters answer false,
// unchecked, 0 or an empty event.
TKXCustomCBRB* TKXCustomNCheckBox::CaseNommee(const QString& ANom) const {
    TFrameNCheckBox* cadre = Cadre();
    return cadre ? dynamic_cast<TKXCustomCBRB*>(cadre->ChoixNomme(ANom)) : nullptr;
}

bool TKXCustomNCheckBox::CheckBoxVisible(const QString& ANom) const {
    TKXCustomCBRB* c = CaseNommee(ANom);
    // Reads the choice's own flag, so the answer holds even before the box is on screen.
    return c && !c->isHidden();
}
// Nothing is laid out again: a hidden choice leaves its gap, though NbCheckBox no longer counts
// it.
void TKXCustomNCheckBox::SetCheckBoxVisible(const QString& ANom, bool A) {
    if (TKXCustomCBRB* c = CaseNommee(ANom)) c->setVisible(A);
}
bool TKXCustomNCheckBox::CheckBoxEnabled(const QString& ANom) const {
    TKXCustomCBRB* c = CaseNommee(ANom);
    return c && c->isEnabled();
}
void TKXCustomNCheckBox::SetCheckBoxEnabled(const QString& ANom, bool A) {
    if (TKXCustomCBRB* c = CaseNommee(ANom)) c->setEnabled(A);
}
bool TKXCustomNCheckBox::CheckBoxAllowGrayed(const QString& ANom) const {
    TKXCustomCBRB* c = CaseNommee(ANom);
    return c && c->AllowGrayed();
}
void TKXCustomNCheckBox::SetCheckBoxAllowGrayed(const QString& ANom, bool A) {
    if (TKXCustomCBRB* c = CaseNommee(ANom)) c->SetAllowGrayed(A);
}
TCheckBoxState TKXCustomNCheckBox::CheckBoxState(const QString& ANom) const {
    TKXCustomCBRB* c = CaseNommee(ANom);
    // An unknown name gives the same answer as an unchecked choice, so the caller cannot tell them
    // apart here.
    return c ? c->State() : cbUnchecked;
}
void TKXCustomNCheckBox::SetCheckBoxState(const QString& ANom, TCheckBoxState A) {
    if (TKXCustomCBRB* c = CaseNommee(ANom)) c->SetState(A);
}
bool TKXCustomNCheckBox::CheckBoxChecked(const QString& ANom) const {
    TKXCustomCBRB* c = CaseNommee(ANom);
    return c && c->Checked();
}
void TKXCustomNCheckBox::SetCheckBoxChecked(const QString& ANom, bool A) {
    if (TKXCustomCBRB* c = CaseNommee(ANom)) c->SetChecked(A);
}
// Only radio buttons have a group; a check box answers 0, and setting its group has no effect.
int TKXCustomNCheckBox::CheckBoxGroupe(const QString& ANom) const {
    auto* r = dynamic_cast<TKXCustomRadioButton*>(CaseNommee(ANom));
    return r ? r->GroupeIndex : 0;
}
void TKXCustomNCheckBox::SetCheckBoxGroupe(const QString& ANom, int A) {
    if (auto* r = dynamic_cast<TKXCustomRadioButton*>(CaseNommee(ANom))) r->GroupeIndex = A;
}
TKXCustomNCheckBox::TEvenement TKXCustomNCheckBox::CheckBoxOnClick(const QString& ANom) const {
    TKXCustomCBRB* c = CaseNommee(ANom);
    return c ? c->OnClick : TEvenement();
}
void TKXCustomNCheckBox::SetCheckBoxOnClick(const QString& ANom, TEvenement A) {
    // Replaces the handler even with an empty one, which detaches it; AjouterCase, by contrast,
    // ignores an empty event.
    if (TKXCustomCBRB* c = CaseNommee(ANom)) c->OnClick = std::move(A);
}

// --- The interface ---

HRESULT TAvecNCheckBox::queryInterface(const TGUID& iid, void** obj) {
    if (iid == INCheckBoxable::IID || iid == IInterface::IID) {
        *obj = static_cast<INCheckBoxable*>(this);
        return S_OK;
    }
    *obj = nullptr;
    // The output pointer is cleared on refusal, so the caller does not keep a stale value.
    return E_NOINTERFACE;
}

// Casts across from the widget to the mixin class, giving null for a box of another family or a
// null box.
INCheckBoxable* NCheckBoxable(QWidget* ABoite) {
    return dynamic_cast<TAvecNCheckBox*>(ABoite);
}

// --- The boxes ---

TKXSkinBoiteDeDialogueNCheckBox::TKXSkinBoiteDeDialogueNCheckBox(QWidget* AOwner, TKXBDBoutons ABoutons,
                                                                 const QString& ACaption,
                                                                 TKXbsSkinData* ASkinData)
    : TKXCustomSkinBoiteDeDialogue(AOwner, ABoutons, ACaption, &TFrameNCheckBox::ClassType(), ASkinData),
      TAvecNCheckBox(this) {}

TKXConfirmationNCheckBox::TKXConfirmationNCheckBox(QWidget* AOwner, TKXBDBoutons ABoutons,
                                                   TKXbsSkinData* ASkinData)
    : TKXConfirmation(AOwner, ABoutons, &TFrameNCheckBox::ClassType(), ASkinData), TAvecNCheckBox(this) {
    // The base constructor has already set a caption with the product's kind; this one replaces it
    // with the form that uses NomProduitAnnee.
    SetCaption(CaptionNCheckBox(LoadResString(KXMessages_KXMessageConfiramtion)));
}

// The int constructor leaves the box unbuilt, so CreerMessage runs once, here. It still reaches
// TKXInformation's PreparerApparence, so the box gets that band colour and joins the queue.
TKXInformationNCheckBox::TKXInformationNCheckBox(QWidget* AOwner, TKXbsSkinData* ASkinData)
    : TKXInformation(AOwner, 0), TAvecNCheckBox(this) {
    // Built with the plain message creation: no close button in the band.
    CreerMessage(::orv::Boutons({KXBFermer}),
                 CaptionNCheckBox(LoadResString(KXMessages_KXMessageInformation)),
                 &TFrameNCheckBox::ClassType(), ASkinData);
}

// The caption is used as given, with no product name added.
TKXMrFicheNCheckBox::TKXMrFicheNCheckBox(QWidget* AOwner, const QString& ACaption, TKXbsSkinData* ASkinData)
    : TKXMrFiche(AOwner, ACaption, &TFrameNCheckBox::ClassType(), ASkinData), TAvecNCheckBox(this) {}

}  // namespace orv
