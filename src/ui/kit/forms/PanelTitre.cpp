/*
 * Draws a window's title band: a wrapped caption, small picture buttons packed from the right
 * edge, an optional picture at the left, and hint balloons. Changes to the contents end in
 * Disposer, which places the children and, when the height is automatic, resizes the band and
 * reports it. Button clicks pass through CliquerBouton to the callback of that button.
 * SuivreSurvol receives pointer positions, sends enter and leave events to the children and arms
 * the timers whose Tick opens or drops the balloon. The skinned bands at the end replace pictures,
 * colours and font once skin data is there.
 */
#include "ui/kit/forms/PanelTitre.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>

#include "ui/kit/controls/MonsieurFiche.h"
#include "ui/kit/skin/Graphiques.h"
#include "ui/kit/skin/JeuxCouleurs.h"

namespace orv {

namespace {

// One standard button: the name of its picture, used both for the program's own picture and to
// look one up in the skin, and its group.
struct TDescriptionBoutonTitre {
    const char* Image;
    int GroupIndex;  // 0: none; the others allow all up
};

// Indexed directly by TBoutonTitre, so the rows must stay in the order of that enumeration.
// Disposer walks the buttons in the same order, which puts the first row nearest the right edge.
constexpr TDescriptionBoutonTitre BoutonsTitre[NombreBoutonsTitre] = {
    {"CroixPourFermetureFenetre", 0},
    {"PleinEcranPourBandeauTitre", 5},
    {"FenetreTailleMaximiser", 0},
    {"OutilsPourBandeauTitre", 0},
    {"MonsieurFiche", 0},
    {"PunaisePourBandeauTitre", 1},
    {"ContactPourBandeauTitre", 3},
    {"PhotoPourBandeauTitre", 2},
    {"AssistantSaisieAppreciation", 4},
};

constexpr int TailleBouton = 18;
// In a band 200 wide the first button covers 174 to 192 and the next starts at 148.
constexpr int PasBoutons = 26;  // 18 wide, 8 apart, the rightmost 8 from the edge

// Only the WindowText role changes, on a copy of the current palette. Set on the band, it also
// reaches the caption label, which inherits its parent's palette.
void DefinirCouleurTexte(QWidget* AWidget, TColor ACouleur) {
    QPalette p = AWidget->palette();
    p.setColor(QPalette::WindowText, VersQColor(ACouleur));
    AWidget->setPalette(p);
}

}  // namespace

// Ends with an explicit Disposer because Qt delays the resize event of a widget that is not shown
// yet. Both timers are created with the band as their receiver and are switched on later, by the
// hover code.
TKXCustomPanelTitre::TKXCustomPanelTitre(QWidget* AOwner)
    : TKXCustomPanelArrondi(AOwner), FTransmetteur(this), FLabel(new QLabel(this)) {
    Arrondi().SetLargeurBordure(0);
    QFont police(QStringLiteral("Arial"));
    police.setPointSize(8);
    police.setBold(true);
    setFont(police);
    DefinirCouleurTexte(this, clWhite);
    Color = JeuCouleursPredefini(JeuGris).CouleurFoncee;
    FLabel->setWordWrap(true);
    FLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FLabel->setTextFormat(Qt::PlainText);
    // Presses on the caption are the band's: it moves its form.
    FLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    FMinuterieAffichage = MinuteriesSysteme().CreerMinuterie(
        QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), *this);
    // Qt shows a tooltip 10 s; the band's balloons go after 2.5 s at most.
    FMinuterieMasquage = MinuteriesSysteme().CreerMinuterie(std::min(10000, DelaiMasquageMaximal), *this);
    // Fixed vertically, so a layout does not stretch the band: its height is its own affair. 22 is
    // also the least height Disposer gives in automatic sizing.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    resize(width(), 22);
    Disposer();
}

TKXCustomPanelTitre::~TKXCustomPanelTitre() {
    // Done while the members still exist: the balloon was given pointers to ProprietesBulle and to
    // the hovered control.
    LibererBulle();
}

QString TKXCustomPanelTitre::GetCaption() const {
    return FLabel ? FLabel->text() : QString();
}

// A new text may wrap onto more or fewer lines, so the layout is redone, and with it the height
// when that is automatic.
void TKXCustomPanelTitre::SetCaption(const QString& ACaption) {
    FLabel->setText(ACaption);
    Disposer();
}

// Does nothing for a button the band does not have, so a caller may reload pictures without
// checking which buttons exist.
void TKXCustomPanelTitre::ChargerImageBouton(TBoutonTitre ABouton) {
    if (TKXFlatBoutonImage* b = FBoutons[ABouton])
        b->ChargerBitmap(QString::fromLatin1(BoutonsTitre[ABouton].Image));
}
// SetBouton calls these loaders when it creates a button, and the skinned bands call them again
// when skin data is applied. The maximise pair has none: SetBouton loads its two pictures itself.
void TKXCustomPanelTitre::ChargerImageBoutonAide() {
    ChargerImageBouton(btAide);
}
void TKXCustomPanelTitre::ChargerImageBoutonAssistant() {
    ChargerImageBouton(btAssistant);
}
void TKXCustomPanelTitre::ChargerImageBoutonFermer() {
    ChargerImageBouton(btFermer);
}
void TKXCustomPanelTitre::ChargerImageBoutonConfiguration() {
    ChargerImageBouton(btConfiguration);
}
void TKXCustomPanelTitre::ChargerImageBoutonPleinEcran() {
    ChargerImageBouton(btPleinEcran);
}
void TKXCustomPanelTitre::ChargerImageBoutonPhoto() {
    ChargerImageBouton(btPhoto);
}
void TKXCustomPanelTitre::ChargerImageBoutonPunaise() {
    ChargerImageBouton(btPunaise);
}
void TKXCustomPanelTitre::ChargerImageBoutonContact() {
    ChargerImageBouton(btContact);
}

// Creates or deletes a standard button; asking for the state it already has changes nothing.
// Deletion is immediate, so a pointer obtained earlier to that button is no longer valid
// afterwards.
void TKXCustomPanelTitre::SetBouton(TBoutonTitre ABouton, bool AExiste) {
    if (AExiste == Bouton(ABouton)) return;
    if (!AExiste) {
        delete FBoutons[ABouton];
        FBoutons[ABouton] = nullptr;
        // The restore button is the twin of the maximise button and lives exactly as long.
        if (ABouton == btMaximiser) {
            delete FBoutonRestaurer;
            FBoutonRestaurer = nullptr;
        }
        Disposer();
        return;
    }
    // The kind is captured by value in the click handler. The restore twin is created with
    // btMaximiser, so a click on either of the pair ends in OnMaximiserClick.
    auto creer = [this](TBoutonTitre AGenre) {
        auto* b = new TKXFlatBoutonImage(this);
        b->resize(TailleBouton, TailleBouton);
        b->GroupIndex = BoutonsTitre[AGenre].GroupIndex;
        // A grouped button may be released without another taking its place; those of group 0 are
        // left as plain buttons.
        if (b->GroupIndex != 0) b->SetAllowAllUp(true);
        b->OnClick = [this, AGenre] { CliquerBouton(AGenre); };
        b->show();
        return b;
    };
    FBoutons[ABouton] = creer(ABouton);
    switch (ABouton) {
        case btFermer:
            ChargerImageBoutonFermer();
            break;
        case btPleinEcran:
            ChargerImageBoutonPleinEcran();
            break;
        case btConfiguration:
            ChargerImageBoutonConfiguration();
            break;
        case btAide:
            ChargerImageBoutonAide();
            // The hint may have been set before the button existed; it was kept for this moment.
            FBoutons[btAide]->setToolTip(FHintBoutonAide);
            break;
        case btPunaise:
            ChargerImageBoutonPunaise();
            break;
        case btContact:
            ChargerImageBoutonContact();
            break;
        case btPhoto:
            ChargerImageBoutonPhoto();
            break;
        case btAssistant:
            ChargerImageBoutonAssistant();
            break;
        case btMaximiser:
            // The pair's pictures are PNG resources.
            FBoutons[btMaximiser]->ChargerImage(QStringLiteral("FenetreTailleMaximiser"));
            FBoutonRestaurer = creer(btMaximiser);
            FBoutonRestaurer->ChargerImage(QStringLiteral("FenetreTaillePersonnalisee"));
            AfficherBoutonMaximiser(true);
            break;
    }
    FBoutons[ABouton]->resize(TailleBouton, TailleBouton);
    Disposer();
}

// One of the pair is shown, the other hidden. No new layout is needed, as Disposer gives both the
// same place.
void TKXCustomPanelTitre::AfficherBoutonMaximiser(bool AMaximiser) {
    if (FBoutons[btMaximiser]) FBoutons[btMaximiser]->setVisible(AMaximiser);
    if (FBoutonRestaurer) FBoutonRestaurer->setVisible(!AMaximiser);
}

// The toggle is pressed when FAfficherCoursSelection is false, the reverse of the flag.
// SetAfficherCoursSelection keeps to the same rule.
void TKXCustomPanelTitre::SetBasculeCours(bool ABascule) {
    if (ABascule == BasculeCours()) return;
    if (ABascule) {
        FBasculeCours = new TKXFlatBoutonImage(this);
        FBasculeCours->resize(TailleBouton, TailleBouton);
        FBasculeCours->GroupIndex = 1;
        FBasculeCours->SetAllowAllUp(true);
        FBasculeCours->SetDown(!FAfficherCoursSelection);
        FBasculeCours->OnClick = [this] {
            // Flipped before the callback, which therefore reads the new value.
            FAfficherCoursSelection = !FAfficherCoursSelection;
            if (OnBasculeCoursClick) OnBasculeCoursClick();
        };
        FBasculeCours->show();
    } else {
        delete FBasculeCours;
        FBasculeCours = nullptr;
    }
    Disposer();
}

// Changes the flag and the button without calling OnBasculeCoursClick, which is kept for real
// clicks.
void TKXCustomPanelTitre::SetAfficherCoursSelection(bool AAfficher) {
    if (AAfficher == FAfficherCoursSelection) return;
    FAfficherCoursSelection = AAfficher;
    if (FBasculeCours) FBasculeCours->SetDown(!AAfficher);
    Disposer();
}

// False also when the band has no configuration button.
bool TKXCustomPanelTitre::BoutonConfigurationEnabled() const {
    return FBoutons[btConfiguration] && FBoutons[btConfiguration]->isEnabled();
}

// Without the button the call is not remembered: a button created later does not receive the
// setting.
void TKXCustomPanelTitre::SetBoutonConfigurationEnabled(bool AEnabled) {
    if (FBoutons[btConfiguration]) FBoutons[btConfiguration]->setEnabled(AEnabled);
}

// The band owns the button returned; the caller gives it its picture and its click handler.
// Position 0 comes just left of the standard buttons and the toggle. With two buttons present, 0
// to 2 insert at that rank, while -1 or 5 append.
TKXFlatBoutonImage* TKXCustomPanelTitre::AjouterBoutonPerso(int APosition, const QString& ANom) {
    auto* b = new TKXFlatBoutonImage(this);
    b->resize(TailleBouton, TailleBouton);
    b->show();
    if (APosition < 0 || APosition > FBoutonsPerso.size())
        FBoutonsPerso.append({ANom, b});
    else
        FBoutonsPerso.insert(APosition, {ANom, b});
    Disposer();
    return b;
}

// Removes the first button of that name, ignoring case, and deletes it at once. The loop stops
// there, so it never goes on over the shortened list. An unknown name changes nothing.
void TKXCustomPanelTitre::SupprimerBoutonPerso(const QString& ANom) {
    for (qsizetype i = 0; i < FBoutonsPerso.size(); ++i)
        if (FBoutonsPerso[i].first.compare(ANom, Qt::CaseInsensitive) == 0) {
            delete FBoutonsPerso[i].second;
            FBoutonsPerso.removeAt(i);
            Disposer();
            return;
        }
}

// Null when no name matches. Names are not checked for duplicates on adding, so the earliest in
// the list wins.
TKXFlatBoutonImage* TKXCustomPanelTitre::GetBoutonPerso(const QString& ANomBoutonPerso) const {
    for (const auto& [nom, bouton] : FBoutonsPerso)
        if (nom.compare(ANomBoutonPerso, Qt::CaseInsensitive) == 0) return bouton;
    return nullptr;
}

void TKXCustomPanelTitre::SetImage(const QImage& AImage) {
    // A deep copy: the band does not depend on the caller's pixel buffer. It is kept unprocessed,
    // so that a change of transparent colour starts again from the original.
    FImage = AImage.copy();
    TraiterImage();
}

void TKXCustomPanelTitre::SetImageTransparentColor(TColor AColor) {
    FImageTransparentColor = AColor;
    TraiterImage();
}

// A null image removes the picture; otherwise one label is created on first use and then reused.
// The label lets the mouse through, as the caption does, so that presses on it reach the band.
void TKXCustomPanelTitre::TraiterImage() {
    if (FImage.isNull()) {
        delete FControleImage;
        FControleImage = nullptr;
    } else {
        auto* image = qobject_cast<QLabel*>(FControleImage);
        if (!image) {
            image = new QLabel(this);
            image->setAttribute(Qt::WA_TransparentForMouseEvents);
            image->show();
            FControleImage = image;
        }
        // The picture over its transparent colour, that colour then made transparent.
        image->setPixmap(
            QPixmap::fromImage(TKXPngImage::InitTransparentBitmap(FImage, FImageTransparentColor)));
        // The label does not scale its pixmap, so a larger picture shows only what fits in 18 by
        // 18.
        image->resize(TailleBouton, TailleBouton);
    }
    Disposer();
}

// The help button's hint becomes the title found for this identifier. With an empty identifier or
// no extension the title stays empty and clears the previous hint, so a hint of one's own must be
// set after this call.
void TKXCustomPanelTitre::SetIdentifiantAide(const QString& AIdentifiant) {
    FIdentifiantAide = AIdentifiant;
    QString titre;
    if (!AIdentifiant.isEmpty())
        if (Ref<IMonsieurFiche> fiche = ExtensionMonsieurFiche()) fiche->TitreAide(AIdentifiant, titre);
    SetHintBoutonAide(titre);
}

void TKXCustomPanelTitre::SetHintBoutonAide(const QString& AHint) {
    FHintBoutonAide = AHint;
    if (FBoutons[btAide]) FBoutons[btAide]->setToolTip(AHint);
}

// Turning it off keeps the height last computed.
void TKXCustomPanelTitre::SetVertAutoSize(bool AVertAutoSize) {
    FVertAutoSize = AVertAutoSize;
    Disposer();
}

void TKXCustomPanelTitre::SetVerticalAlignment(TAlignementVertical AAlignment) {
    FVerticalAlignment = AAlignment;
    Disposer();
}

// Top is always added because the vertical place comes from moving the label in Disposer, not from
// aligning the text inside it.
void TKXCustomPanelTitre::SetAlignment(Qt::Alignment AAlignment) {
    FLabel->setAlignment(AAlignment | Qt::AlignTop);
}

void TKXCustomPanelTitre::SetDegrade(bool ADegrade) {
    FDegrade = ADegrade;
    update();
}

// Works in three steps: horizontal places from the right, then the caption's width and height,
// then vertical places. The last must follow the automatic resize, since they depend on the final
// height. That resize comes back here through resizeEvent, and FEnDisposition stops the second
// entry.
void TKXCustomPanelTitre::Disposer() {
    if (FEnDisposition || !FLabel) return;
    FEnDisposition = true;
    Arrondi().SetMAJRegion(true);
    // Buttons from the right, 26 apart.
    int x = width();
    // Everything that shares the buttons' vertical position, set in one go at the end.
    QList<QWidget*> boutons;
    auto placer = [&](QWidget* b) {
        b->setGeometry(x - PasBoutons, b->y(), TailleBouton, TailleBouton);
        x -= PasBoutons;
        boutons << b;
    };
    for (int i = 0; i < NombreBoutonsTitre; ++i) {
        if (!FBoutons[size_t(i)]) continue;
        placer(FBoutons[size_t(i)]);
        // The pair takes a single slot. The standard buttons are placed even when hidden, so the
        // slot remains while only the restore button shows.
        if (i == btMaximiser && FBoutonRestaurer) {
            FBoutonRestaurer->setGeometry(FBoutons[size_t(i)]->x(), FBoutonRestaurer->y(), TailleBouton,
                                          TailleBouton);
            boutons << FBoutonRestaurer;
        }
    }
    // Hidden ones leave no gap. isHidden tells an explicit hide, unlike isVisible, so the layout
    // is also right before the window is shown.
    if (FBasculeCours && !FBasculeCours->isHidden()) placer(FBasculeCours);
    for (const auto& [nom, b] : FBoutonsPerso)
        if (!b->isHidden()) placer(b);
    int e = 0;
    if (FControleImage) {
        FControleImage->setGeometry(8, FControleImage->y(), TailleBouton, TailleBouton);
        boutons << FControleImage;
        // 8 of margin plus 18 of picture: the caption then starts at 34 instead of 8.
        e = 26;
    }
    // The caption takes what the other children leave.
    int gauche = x;
    // Any other visible child widget also limits the caption, not just the buttons placed above.
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w != FLabel && w != FControleImage && !w->isHidden())
            gauche = std::min(gauche, w->x());
    // With a band 200 wide and two buttons, the leftmost at 148, the caption gets 140, or 114
    // beside a picture.
    const int largeur = std::max(0, gauche - e - 8);
    // A wrapped label's height depends on its width; with no width left the size hint stands in.
    const int hauteurLabel = largeur > 0 ? FLabel->heightForWidth(largeur) : FLabel->sizeHint().height();
    FLabel->setGeometry(e + 8, FLabel->y(), largeur, std::max(0, hauteurLabel));
    // At 20 or less the caption is hidden rather than shown in slivers.
    FLabel->setVisible(largeur > 20);
    if (FVertAutoSize) {
        // 4 above and 4 below the caption, never under 22: a caption of 30 gives 38, one of 10
        // gives 22.
        const int voulue = std::max(FLabel->height() + 8, 22);
        if (voulue != height()) {
            const int ancienne = height();
            resize(width(), voulue);
            updateGeometry();
            // Called only when the height really changes, with the old and new values. The layout
            // is still in progress here, so a Disposer caused by the callback returns at once.
            if (SurHauteurChange) SurHauteurChange(this, ancienne, voulue);
        }
    }
    // Read after the possible resize. With H = 40 and h = 14, the caption and buttons go to 4 and
    // 2 at the top, 13 and 11 centred, 22 and 20 at the bottom.
    const int H = height(), h = FLabel->height();
    int hautLabel = 0, hautBoutons = 0;
    switch (FVerticalAlignment) {
        case taAlignTop:
            hautLabel = std::min(H, 4);
            hautBoutons = std::min(H, 2);
            break;
        case taVerticalCenter:
            hautLabel = (H - h) / 2;
            hautBoutons = (H - TailleBouton) / 2;
            break;
        case taAlignBottom:
            hautLabel = std::max(0, H - h - 4);
            hautBoutons = std::max(0, H - 20);
            break;
    }
    FLabel->move(FLabel->x(), hautLabel);
    for (QWidget* b : boutons) b->move(b->x(), hautBoutons);
    // The hidden toggle is not in the list, but is kept level with the row for when it is shown.
    if (FBasculeCours && FBasculeCours->isHidden()) FBasculeCours->move(FBasculeCours->x(), hautBoutons);
    update();
    FEnDisposition = false;
}

// The first visible child, in child order, whose rectangle holds the point, given in the band's
// coordinates. The caption and the picture count too, although they let the mouse through.
QWidget* TKXCustomPanelTitre::ControleEnPosition(int X, int Y) const {
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isHidden() && w->geometry().contains(X, Y))
            return w;
    return nullptr;
}

void TKXCustomPanelTitre::CliquerBouton(TBoutonTitre ABouton) {
    switch (ABouton) {
        case btAide:
            // With an identifier and the extension present, the help is shown directly and
            // OnAideClick is not called; it serves only when either is missing.
            if (!FIdentifiantAide.isEmpty())
                if (Ref<IMonsieurFiche> fiche = ExtensionMonsieurFiche()) {
                    fiche->AfficherAide(FIdentifiantAide);
                    return;
                }
            if (OnAideClick) OnAideClick();
            break;
        case btFermer:
            if (OnFermerClick) OnFermerClick();
            break;
        case btPleinEcran:
            if (OnPleinEcranClick) OnPleinEcranClick();
            break;
        case btMaximiser:
            if (OnMaximiserClick) OnMaximiserClick();
            break;
        case btConfiguration:
            if (OnConfigurationClick) OnConfigurationClick();
            break;
        case btPunaise:
            if (OnPunaiseClick) OnPunaiseClick();
            break;
        case btContact:
            if (OnContactClick) OnContactClick();
            break;
        case btPhoto:
            if (OnPhotoClick) OnPhotoClick();
            break;
        case btAssistant:
            if (OnAssistantClick) OnAssistantClick();
            break;
    }
}

void TKXCustomPanelTitre::LibererBulle() {
    FBulle.reset();
}

// Takes the position in the band's coordinates; one outside every child ends the hover. Returns
// true when a picture button gained or lost the hover, false when the control under the point has
// not changed.
bool TKXCustomPanelTitre::SuivreSurvol(int X, int Y) {
    QWidget* controle = ControleEnPosition(X, Y);
    if (controle == FSurvole) return false;
    bool imageChangee = false;
    // The old control is closed first: it gets its leave event, both timers stop and its balloon
    // goes, so that nothing pending for it can appear over the next one.
    if (QWidget* ancien = FSurvole) {
        QEvent sortie(QEvent::Leave);
        QCoreApplication::sendEvent(ancien, &sortie);
        FMinuterieAffichage->SetActif(false);
        FMinuterieMasquage->SetActif(false);
        LibererBulle();
        imageChangee |= dynamic_cast<TKXFlatBoutonImage*>(ancien) != nullptr;
    }
    FSurvolePrecedent = FSurvole;
    FSurvole = controle;
    if (controle) {
        const QPointF point = controle->mapFrom(this, QPointF(X, Y));
        QEnterEvent entree(point, controle->mapToGlobal(point), controle->mapToGlobal(point));
        QCoreApplication::sendEvent(controle, &entree);
        // The waiting time starts afresh for each control entered.
        FMinuterieAffichage->SetActif(true);
        imageChangee |= dynamic_cast<TKXFlatBoutonImage*>(controle) != nullptr;
    }
    return imageChangee;
}

// Both timers report here and are told apart by address: whatever is not the display timer closes
// the balloon.
void TKXCustomPanelTitre::Tick(IMinuterie& AMinuterie) {
    // Both stop at once, in the functions they call.
    if (&AMinuterie == FMinuterieAffichage.get())
        DeclencherAffichageBulle();
    else
        DeclencherMasquageBulle();
}

void TKXCustomPanelTitre::DeclencherAffichageBulle() {
    FMinuterieAffichage->SetActif(false);
    // The hovered control stands for the one under the pointer: the form tracks it.
    QWidget* controle = FSurvole;
    // Checked when the delay ends, since the control may have been hidden or lost its hint
    // meanwhile. Without ClasseBulle the band shows no balloons.
    if (!controle || controle->isHidden() || controle->toolTip().isEmpty() || !ClasseBulle) return;
    FMinuterieMasquage->SetActif(true);
    FBulle = ClasseBulle->Creer();
    auto data = std::make_unique<TKXHintData>();
    data->Proprietes = &ProprietesBulle;
    data->HintControl = controle;
    // Computed before the data is handed over, as data is empty after the move in
    // ActivateHintData. Only the corner then moves to the pointer; the size is kept.
    QRect r = FBulle->CalcHintRect(LargeurMaximaleBulle, controle->toolTip(), data.get());
    r.moveTopLeft(QCursor::pos());
    FBulle->ActivateHintData(r, controle->toolTip(), std::move(data));
}

// The colour applies now and is also remembered, because AppliquerPolice prefers it to the skin's
// at each later skin change.
void TKXCustomPanelTitre::ImposerCouleurTexte(TColor ACouleur) {
    CouleurTexteImposee = ACouleur;
    DefinirCouleurTexte(this, ACouleur);
}

void TKXCustomPanelTitre::DeclencherMasquageBulle() {
    FMinuterieMasquage->SetActif(false);
    LibererBulle();
}

void TKXCustomPanelTitre::paintEvent(QPaintEvent* e) {
    TKXCustomPanelArrondi::paintEvent(e);
    // The gradient covers the whole band, over what the base class painted; the child widgets are
    // drawn afterwards, on top.
    if (!FDegrade) return;
    QPainter p(this);
    TKXDessinerObjet::DrawGradient(p, rect(), {CouleurDebutDegrade, CouleurFinDegrade}, true);
}

void TKXCustomPanelTitre::resizeEvent(QResizeEvent* e) {
    TKXCustomPanelArrondi::resizeEvent(e);
    // A new width moves the buttons and may wrap the caption differently.
    Disposer();
}

void TKXCustomPanelTitre::changeEvent(QEvent* e) {
    // Qt sends this event once the state has changed, so isEnabled already gives the value to pass
    // on.
    if (e->type() == QEvent::EnabledChange) FTransmetteur.MAJActivationDesDescandants(isEnabled());
    TKXCustomPanelArrondi::changeEvent(e);
}

// --- The skinned bands ---

TKXSkinCustomPanelTitre::TKXSkinCustomPanelTitre(QWidget* AOwner)
    : TKXCustomPanelTitre(AOwner), FSkinnable(this) {
    // Only registers the callback; event and paintEvent are what ask for the initialisation.
    FSkinnable.SetOnInitialiseSkinData([this](TKXbsSkinData* d) { AppliquerSkinData(d); });
    Arrondi().SetParentRayonCourbure(false);
    Arrondi().SetParentCoinsArrondis(false);
}

// Gives the button the skin's picture of the name in BoutonsTitre. If the skin has no such image,
// the button keeps the picture it has.
void TKXSkinCustomPanelTitre::ChargerDepuisSkin(TBoutonTitre ABouton) {
    TKXFlatBoutonImage* b = BoutonStandard(ABouton);
    if (!b) return;
    if (!FSkinnable.IsInitialized()) {
        // Without skin data yet, the program's own picture rather than none.
        ChargerImageBouton(ABouton);
        return;
    }
    if (const QImage* image =
            FSkinnable.GetKXSkinData()->Image(QString::fromLatin1(BoutonsTitre[ABouton].Image))) {
        TGraphique g;
        g.Classe = TClasseGraphique::Bitmap;
        g.Image = *image;
        b->SetImage(&g);
    }
}

// Reloads the pictures that have a loader; the maximise pair is not among them and keeps its own.
// The skin data is not needed here, so it may be null.
void TKXSkinCustomPanelTitre::AppliquerSkinData(TKXbsSkinData*) {
    ChargerImageBoutonAide();
    ChargerImageBoutonFermer();
    ChargerImageBoutonConfiguration();
    ChargerImageBoutonPleinEcran();
    ChargerImageBoutonContact();
    ChargerImageBoutonPhoto();
    ChargerImageBoutonPunaise();
    ChargerImageBoutonAssistant();
}

bool TKXSkinCustomPanelTitre::event(QEvent* e) {
    // The skin's pictures and colours apply when the band is polished, before its first paint.
    if (e->type() == QEvent::Polish) FSkinnable.InitSiNecessaire();
    return TKXCustomPanelTitre::event(e);
}

void TKXSkinCustomPanelTitre::paintEvent(QPaintEvent* e) {
    // Skin data given after the band was polished.
    FSkinnable.InitSiNecessaire();
    TKXCustomPanelTitre::paintEvent(e);
}

// Takes over family, size, bold and italic. The text colour is the imposed one if there is one,
// else the skin's, else black; with ACouleur false it is left to the caller.
void TKXSkinCustomPanelTitre::AppliquerPolice(const TPoliceSkin& APolice, bool ACouleur) {
    QFont f = font();
    if (f.family() != APolice.Font.family()) f.setFamily(APolice.Font.family());
    if (f.pointSize() != APolice.Font.pointSize()) f.setPointSize(APolice.Font.pointSize());
    if (ACouleur) DefinirCouleurTexte(this, CouleurTexteImposee.value_or(APolice.Couleur.value_or(clBlack)));
    if (f.bold() != APolice.Font.bold() || f.italic() != APolice.Font.italic()) {
        f.setBold(APolice.Font.bold());
        f.setItalic(APolice.Font.italic());
    }
    // A different font changes how the caption wraps, so the layout follows, but only when
    // something really changed.
    if (f != font()) {
        setFont(f);
        Disposer();
    }
}

// Before the skin data arrives the type is only stored; AppliquerSkinData reads it when the data
// is applied.
void TKXSkinPanelTitre::SetTypeTitre(EnumTypeTitre AType) {
    FTypeTitre = AType;
    if (FSkinnable.IsInitialized()) AppliquerSkinData(FSkinnable.GetKXSkinData());
}

// The pictures are reloaded even without data; colours and font need it. The main title runs from
// the dark to the medium colour with font 3, the others have equal gradient ends, hence a flat
// band, with font 5.
void TKXSkinPanelTitre::AppliquerSkinData(TKXbsSkinData* ASkinData) {
    TKXSkinCustomPanelTitre::AppliquerSkinData(ASkinData);
    if (!ASkinData) return;
    const TJeuxCouleurs& jeu = ASkinData->SkinJeuxCouleurs();
    if (FTypeTitre == TT_Principal) {
        Color = jeu.CouleurFoncee;
        CouleurDebutDegrade = jeu.CouleurFoncee;
        CouleurFinDegrade = jeu.CouleurMoyen1;
        AppliquerPolice(ASkinData->Police(3));
    } else {
        Color = jeu.CouleurMoyen1;
        CouleurDebutDegrade = CouleurFinDegrade = jeu.CouleurMoyen1;
        AppliquerPolice(ASkinData->Police(5));
    }
    ChargerImageBoutonAide();
    ChargerImageBoutonFermer();
    update();
}

TKXSkinPanelTitreDlg::TKXSkinPanelTitreDlg(QWidget* AOwner) : TKXSkinCustomPanelTitre(AOwner) {
    SetDegrade(false);
}

// Stored only until the skin data is there, then applied at once, since colours and font depend on
// it.
void TKXSkinPanelTitreDlg::SetActive(bool AActive) {
    FActive = AActive;
    if (FSkinnable.IsInitialized()) AppliquerSkinData(FSkinnable.GetKXSkinData());
}

void TKXSkinPanelTitreDlg::AppliquerSkinData(TKXbsSkinData* ASkinData) {
    TKXSkinCustomPanelTitre::AppliquerSkinData(ASkinData);
    if (!ASkinData) return;
    const TJeuxCouleurs& jeu = ASkinData->SkinJeuxCouleurs();
    if (FActive) {
        Color = jeu.CouleurFoncee;
        AppliquerPolice(ASkinData->Police(3));
    } else {
        Color = jeu.CouleurMoyen1;
        const TPoliceSkin& six = ASkinData->Police(6);
        // Applied without its colour, so that the text colour still in the palette can be compared
        // with the font's below.
        AppliquerPolice(six, false);
        // Brought back to a TColor for the comparison. Example: the white set at construction
        // differs from a font 6 without a colour, taken as black, so the text becomes
        // CouleurLight. An equal colour is left alone, and an imposed one comes before both.
        const TColor texte = TUtilitairesCouleur::SetRGB(palette().color(QPalette::WindowText).red(),
                                                         palette().color(QPalette::WindowText).green(),
                                                         palette().color(QPalette::WindowText).blue());
        if (CouleurTexteImposee)
            DefinirCouleurTexte(this, *CouleurTexteImposee);
        else if (texte != six.Couleur.value_or(clBlack))
            DefinirCouleurTexte(this, jeu.CouleurLight);
    }
    // Both branches have set Color, so it holds a value here. Equal ends keep the band flat even
    // if the gradient is turned on.
    CouleurDebutDegrade = CouleurFinDegrade = *Color;
    update();
}

}  // namespace orv
