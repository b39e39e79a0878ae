/*
 * Shows a report's pages on screen with zoom, navigation and thumbnails, and sends the report out
 * from there. Buttons, typed values, keys, the wheel and the thumbnails change the page or zoom in
 * FModele; DessinerPage then redraws the page and refreshes the controls from that model.
 * SetRapport must come before Preparer, which reads the model, and showEvent calls Preparer if it
 * has not run. Imprimer uses the page range that OutilImpression stored in the model from the
 * second dialog, which also edits the number of copies.
 */
#include "exchange/print/FicheApercuImp.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "exchange/print/CiblesRapport.h"
#include "foundation/runtime/MessageSimple.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/controls/GroupBox.h"
#include "ui/kit/controls/PanneauBiseaute.h"
#include "ui/kit/forms/Patience.h"
#include "ui/kit/forms/PlacementFenetresQt.h"
#include "ui/kit/skin/Graphiques.h"

namespace orv {

namespace {

constexpr QRgb cFond = qRgb(0xE4, 0xE8, 0xEE);  // behind the paper

// Preparer restores the window's placement under this key and done saves it under the same one;
// they must agree for a saved position to be found again.
const QString cClassePlacement = QStringLiteral("TFicheApercuImp");
const QStringList cCheminPlacement = {QStringLiteral("Print")};

// A picture of the program, its fuchsia background made transparent; empty when absent.
QImage ImageOutil(const QString& ANom) {
    if (!ExisteRessourceImage(ANom)) return {};
    const std::unique_ptr<TGraphique> g = ChargerGraphiqueRessource(TClasseGraphique::Png, ANom);
    g->Transparent = true;  // the program's pictures are drawn on fuchsia
    return g->ImageAffichable();
}

// A tool button showing its picture; the caption only stands in when the picture is missing.
TKXbsSkinButton* Outil(QWidget* AParent, QLayout* ALigne, const QString& AImage, const QString& ALibelle,
                       const QString& AAide, std::function<void()> AClic) {
    auto* b = new TKXbsSkinButton(AParent);
    const QImage image = ImageOutil(AImage);
    if (image.isNull()) {
        b->SetCaption(ALibelle);
        b->setFixedSize(std::max(26, 10 + b->fontMetrics().horizontalAdvance(ALibelle)), 24);
    } else {
        b->SetGlyph(image);
        b->SetNumGlyphs(1);
        b->setFixedSize(26, 24);
    }
    b->setToolTip(AAide);
    b->OnClick = std::move(AClic);
    // With no layout given, the caller has to place the button itself.
    if (ALigne) ALigne->addWidget(b);
    return b;
}

// The page drawn to fit a rectangle, its proportions kept, on white.
void DessinerVignette(QPainter& AP, const QRect& ACadre, const QPicture& APage, const QSize& AFeuille) {
    // An empty sheet would divide by zero in the scale below.
    if (AFeuille.isEmpty()) return;
    // The smaller ratio wins so that both sides fit. An 800 by 1000 sheet in a 100 by 50 frame
    // gives 0.125 and 0.05, hence a 40 by 50 thumbnail, centred 30 pixels from the left and set
    // against the top.
    const double e =
        std::min(double(ACadre.width()) / AFeuille.width(), double(ACadre.height()) / AFeuille.height());
    const QSize taille(int(AFeuille.width() * e), int(AFeuille.height() * e));
    const QRect r(ACadre.x() + (ACadre.width() - taille.width()) / 2, ACadre.y(), taille.width(),
                  taille.height());
    AP.fillRect(r, Qt::white);
    AP.save();
    AP.translate(r.topLeft());
    AP.scale(e, e);
    DessinerPage(AP, APage);
    // Undone before the border is drawn, or the line would be placed and scaled with the page. The
    // border rectangle is a pixel smaller because drawRect paints one beyond the right and bottom
    // edges.
    AP.restore();
    AP.setPen(Qt::gray);
    AP.drawRect(r.adjusted(0, 0, -1, -1));
}

}  // namespace

TListeMiniatures::TListeMiniatures(QWidget* AParent) : QWidget(AParent) {
    setFixedWidth(120);
}

// The report is kept as a plain pointer and read again at each repaint, so it must stay alive
// while shown; null leaves an empty strip.
void TListeMiniatures::Afficher(TRapport* ARapport, int APageCourante) {
    FRapport = ARapport;
    FPageCourante = APageCourante;
    update();
}

void TListeMiniatures::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(cFond));
    if (!FRapport) return;
    const int hauteurTexte = fontMetrics().height();
    // Cells are squares as high as the strip is wide, and mouseReleaseEvent relies on the same
    // size. The loop stops at the first cell starting below the widget: 120 wide and 500 high
    // draws up to page 5, cut off at the bottom.
    const int rang = width();
    for (int n = 1; n <= FRapport->NumeroDernierePage() && (n - 1) * rang < height(); ++n) {
        const QRect cellule(0, (n - 1) * rang, rang, rang);
        if (n == FPageCourante) p.fillRect(cellule, QColor(0x99, 0xB4, 0xD1));
        p.setPen(Qt::black);
        p.drawText(cellule.adjusted(2, 2, -2, 0), Qt::AlignLeft | Qt::AlignTop, QString::number(n));
        if (const QPicture* page = FRapport->GetPageApercu(n))
            DessinerVignette(p, cellule.adjusted(5, hauteurTexte + 2, -5, -5), *page,
                             FRapport->TailleFeuille(n));
    }
}

void TListeMiniatures::wheelEvent(QWheelEvent* AEvent) {
    // A purely horizontal movement has a y of 0 and turns no page; the event is accepted either
    // way, so it does not go on to the parent.
    if (OnMolette && AEvent->angleDelta().y() != 0) OnMolette(AEvent->angleDelta().y() > 0);
    AEvent->accept();
}

void TListeMiniatures::mouseReleaseEvent(QMouseEvent* AEvent) {
    // The inverse of the painting: at width 120, y = 250 gives 250 / 120 + 1 = page 3. The minimum
    // of 1 avoids a division by zero, and clicks past the last page are ignored.
    const int n = int(AEvent->position().y()) / std::max(1, width()) + 1;
    if (FRapport && n >= 1 && n <= FRapport->NumeroDernierePage() && OnSelection) OnSelection(n);
}

// Builds and wires the controls; texts and states that depend on the report come later, from
// Preparer and DessinerPage. Handlers that set a definite zoom clear both fit flags and redraw
// without the thumbnails, which zoom does not affect. Page handlers pass true so that the
// highlighted thumbnail follows.
TFicheApercuImp::TFicheApercuImp(QWidget* AOwner) : TKXSkinFormArrondie(AOwner) {
    SetCaption(LoadResString(Apercu_RS_AvantImpression));
    auto* v = new QVBoxLayout(Client());
    v->setContentsMargins(6, 6, 6, 6);
    auto* outils = new QHBoxLayout;
    v->addLayout(outils);
    QWidget* c = Client();
    BoutonZoomAjuste = Outil(c, outils, QStringLiteral("ImpAjuster"), QStringLiteral("[ ]"),
                             QStringLiteral("Ajuster"), [this] {
                                 FAjustePage = true;
                                 FAjusteLargeur = false;
                                 ZoomAjuste();
                             });
    BoutonZoomLargeur = Outil(c, outils, QStringLiteral("ImpZoomLargeur"), QStringLiteral("<->"),
                              QStringLiteral("Ajuster sur la largeur"), [this] {
                                  FAjustePage = false;
                                  FAjusteLargeur = true;
                                  ZoomAjuste();
                              });
    BoutonZoom100 = Outil(c, outils, QStringLiteral("Imp100%"), QStringLiteral("100%"),
                          QStringLiteral("Taille réelle"), [this] {
                              FAjustePage = FAjusteLargeur = false;
                              FModele.SetZoom(100);
                              DessinerPage(false);
                          });
    BoutonZoomMoins =
        Outil(c, outils, QStringLiteral("ImpZoom-"), QStringLiteral("-"), QStringLiteral("Zoom -"), [this] {
            FAjustePage = FAjusteLargeur = false;
            FModele.ZoomMoins();
            DessinerPage(false);
        });
    EditZoom = new TKXbsSkinEdit(c);
    EditZoom->setFixedWidth(60);
    outils->addWidget(EditZoom);
    BoutonZoomPlus =
        Outil(c, outils, QStringLiteral("ImpZoom+"), QStringLiteral("+"), QStringLiteral("Zoom +"), [this] {
            FAjustePage = FAjusteLargeur = false;
            FModele.ZoomPlus();
            DessinerPage(false);
        });
    outils->addSpacing(12);
    BoutonPremierePage = Outil(c, outils, QStringLiteral("ImpPagePremiere"), QStringLiteral("|<"),
                               QStringLiteral("Première page"), [this] {
                                   FModele.AllerPage(1);
                                   DessinerPage(true);
                               });
    BoutonPagePrec = Outil(c, outils, QStringLiteral("ImpPagePrecedente"), QStringLiteral("<"),
                           QStringLiteral("Page précédente"), [this] {
                               FModele.AllerPage(FModele.PageCourante() - 1);
                               DessinerPage(true);
                           });
    EditPage = new TKXbsSkinEdit(c);
    EditPage->setFixedWidth(80);
    outils->addWidget(EditPage);
    BoutonPageSuiv = Outil(c, outils, QStringLiteral("ImpPageSuivante"), QStringLiteral(">"),
                           QStringLiteral("Page suivante"), [this] {
                               FModele.AllerPage(FModele.PageCourante() + 1);
                               DessinerPage(true);
                           });
    BoutonDernierePage = Outil(c, outils, QStringLiteral("ImpPageDerniere"), QStringLiteral(">|"),
                               QStringLiteral("Dernière page"), [this] {
                                   FModele.AllerPage(FModele.NombrePages());
                                   DessinerPage(true);
                               });
    outils->addStretch();
    // Created without a layout because it is added further down, between the Print and Close
    // buttons.
    BoutonOutilImpression = Outil(c, nullptr, QStringLiteral("ImpParametres"), QStringLiteral("..."),
                                  QStringLiteral("Configurer"), [this] { OutilImpression(); });
    BoutonOutilImpression->setFixedSize(32, 26);
    BoutonImprimer = new TKXbsSkinButton(c);
    BoutonImprimer->setFixedSize(110, 26);
    BoutonImprimer->OnClick = [this] { Imprimer(); };
    BoutonFermer = new TKXbsSkinButton(c);
    BoutonFermer->SetCaption(LoadResString(Apercu_RS_Fermer));
    BoutonFermer->setFixedSize(90, 26);
    BoutonFermer->OnClick = [this] { reject(); };
    outils->addWidget(BoutonImprimer);
    outils->addWidget(BoutonOutilImpression);
    outils->addWidget(BoutonFermer);

    auto* centre = new QHBoxLayout;
    v->addLayout(centre, 1);
    ListeMiniatures = new TListeMiniatures(c);
    ListeMiniatures->OnSelection = [this](int APage) {
        FModele.AllerPage(APage);
        DessinerPage(true);
    };
    ListeMiniatures->OnMolette = [this](bool AVersLeHaut) {
        FModele.MoletteMiniatures(AVersLeHaut);
        DessinerPage(true);
    };
    centre->addWidget(ListeMiniatures);
    ScrollBox1 = new TKXbsSkinScrollBox(c);
    Image1 = new QLabel;
    Image1->setAlignment(Qt::AlignCenter);
    ScrollBox1->setWidget(Image1);
    ScrollBox1->setAlignment(Qt::AlignCenter);
    centre->addWidget(ScrollBox1, 1);
    // The page is dragged and its zoom wheeled wherever the pointer is over the area.
    ScrollBox1->viewport()->installEventFilter(this);
    // The label needs its own filter beside the viewport's: it receives the events over the
    // picture, the viewport those around it.
    Image1->installEventFilter(this);

    auto* etat = new QHBoxLayout;
    v->addLayout(etat);
    PanelZoom = new TTarquoCustomPanel(c);
    PanelPage = new TTarquoCustomPanel(c);
    PanelZoom->setFixedHeight(20);
    PanelPage->setFixedHeight(20);
    etat->addWidget(PanelZoom);
    etat->addWidget(PanelPage, 1);

    // editingFinished comes on Return and on loss of focus, so leaving a box also applies what was
    // typed in it.
    QObject::connect(EditZoom, &QLineEdit::editingFinished, this, [this] { SaisieZoom(); });
    QObject::connect(EditPage, &QLineEdit::editingFinished, this, [this] { SaisiePage(); });
}

// A report without pages counts as no report: FRapport becomes null and the model opens on 0
// pages, so the other methods can test the pointer alone.
void TFicheApercuImp::SetRapport(TRapport* ARapport, TypeCibleRapport AType) {
    FRapport = ARapport && ARapport->NumeroDernierePage() > 0 ? ARapport : nullptr;
    const TCibleRapport* cible = FRapport ? FRapport->CibleRapport() : nullptr;
    FModele.Ouvrir(FRapport ? FRapport->NumeroDernierePage() : 0, AType,
                   FRapport && FRapport->Options().FInterdireSortie,
                   cible && cible->Options()->FUnDocumentParRessource);
}

// Page 1's orientation decides both the window's size and the suffix under which its placement is
// stored; done must compute the same suffix when saving. FPrepare is set at once so that showEvent
// does not run this again.
void TFicheApercuImp::Preparer(const QSize& AFenetrePrincipale) {
    FPrepare = true;
    SetCaption(FModele.Titre());
    BoutonImprimer->setEnabled(FModele.SortieActive());
    BoutonOutilImpression->setEnabled(FModele.SortieActive());
    BoutonOutilImpression->setVisible(FModele.OutilImpressionVisible());
    BoutonImprimer->SetCaption(FModele.TexteBoutonImprimer());
    BoutonImprimer->setToolTip(FModele.TexteBoutonImprimer());
    const TPrinterOrientation o = FRapport ? FRapport->OrientationPage(1) : poPortrait;
    resize(TModeleApercuImp::TailleFenetre(AFenetrePrincipale, o));
    // A window already on screen stays where it is; the stored position is applied only before it
    // is shown.
    if (!isVisible()) {
        InstallerEnvironnementFenetresQt();
        TFenetrePlacableQt placable(this, cClassePlacement);
        RestaurerPositionFenetre(placable, poMainFormCenter, cCheminPlacement,
                                 TModeleApercuImp::SuffixePlacement(o));
    }
    BoutonFermer->setFocus();
    FAjustePage = true;
    FAjusteLargeur = false;
    // Comes after the resize because the fit is computed from the viewport's size.
    ZoomAjuste();
}

void TFicheApercuImp::showEvent(QShowEvent* AEvent) {
    TKXSkinFormArrondie::showEvent(AEvent);
    // Fallback for a window shown without a call to Preparer; with no parent to measure, 1280 by
    // 900 stands for the main window.
    if (!FPrepare) Preparer(parentWidget() ? parentWidget()->window()->size() : QSize(1280, 900));
}

// Finds the zoom that fits the current page: the whole page when FAjustePage is set, otherwise its
// width. Turning the page afterwards keeps this zoom, since the page handlers redraw without
// coming back here.
void TFicheApercuImp::ZoomAjuste() {
    if (!FRapport) return DessinerPage(true);
    // Millimetres of the usable area at screen resolution, and of the page.
    const QSize utile = ScrollBox1->viewport()->size() - QSize(21, 21);
    // The 21 pixels taken off cover the 20 that DessinerPage adds around the paper, plus one. A
    // viewport 981 wide leaves 960 pixels, and 960 * 25.4 / 96 = 254 mm.
    const QSizeF utileMm(utile.width() * 25.4 / 96, utile.height() * 25.4 / 96);
    const auto* cible = dynamic_cast<const TCibleRapportEcran*>(FRapport->CibleRapport());
    // Sheet sizes are counted in the target's dots, so its resolution converts them: 2480 dots at
    // 300 dpi are about 210 mm. A target of another type is taken as 96 dpi.
    const double dpi = cible ? cible->Resolution() : 96;
    const QSize f = FRapport->TailleFeuille(FModele.PageCourante());
    const QSizeF pageMm(f.width() * 25.4 / dpi, f.height() * 25.4 / dpi);
    FModele.SetZoom(TModeleApercuImp::ZoomAjuste(utileMm, pageMm, FAjustePage));
    DessinerPage(true);
}

// Draws the current page into a fresh image, then brings the controls into line with the model.
// Without a report the picture is left as it is, but the controls are still updated.
void TFicheApercuImp::DessinerPage(bool ARafraichirMiniatures) {
    if (FRapport) {
        const int n = FModele.PageCourante();
        const auto* cible = dynamic_cast<const TCibleRapportEcran*>(FRapport->CibleRapport());
        const double dpi = cible ? cible->Resolution() : 96;
        const QSize f = FRapport->TailleFeuille(n);
        // From target dots to screen pixels at 96 dpi. At 300 dpi and a zoom of 50, e is 0.16: a
        // 2480 by 3508 sheet becomes 396 by 561, in an image of 416 by 581 with its margins of 10.
        const double e = 96.0 / dpi * FModele.Zoom() / 100;
        const QSize papier(int(f.width() * e), int(f.height() * e));
        QImage image(papier + QSize(20, 20), QImage::Format_RGB32);
        image.fill(cFond);
        QPainter p(&image);
        p.fillRect(QRect(QPoint(10, 10), papier), Qt::white);
        p.translate(10, 10);
        p.scale(e, e);
        // The orv:: prefix is needed because the member DessinerPage hides the drawing function of
        // the same name. A page with no picture shows as blank paper.
        if (const QPicture* page = FRapport->GetPageApercu(n)) orv::DessinerPage(p, *page);
        p.end();
        Image1->setPixmap(QPixmap::fromImage(image));
        // Done before the scroll bars are read below, since their maxima depend on the label's
        // size. A maximum above 0 means there is something to drag, which the cursor then shows.
        Image1->resize(image.size());
    }
    if (ARafraichirMiniatures) ListeMiniatures->Afficher(FRapport, FModele.PageCourante());
    const bool defile =
        ScrollBox1->horizontalScrollBar()->maximum() > 0 || ScrollBox1->verticalScrollBar()->maximum() > 0;
    Image1->setCursor(defile ? Qt::SizeAllCursor : Qt::ArrowCursor);
    BoutonPremierePage->setEnabled(FModele.PremiereActive());
    BoutonPagePrec->setEnabled(FModele.PremiereActive());
    BoutonPageSuiv->setEnabled(FModele.DerniereActive());
    BoutonDernierePage->setEnabled(FModele.DerniereActive());
    BoutonZoomPlus->setEnabled(FModele.ZoomPlusActif());
    BoutonZoomMoins->setEnabled(FModele.ZoomMoinsActif());
    // Replaces what was typed by the model's own text. setText does not emit editingFinished, so
    // SaisieZoom and SaisiePage are not called again from here.
    EditZoom->setText(FModele.TexteZoom());
    EditPage->setText(FModele.TextePage());
    PanelZoom->SetCaption(FModele.TextePanelZoom());
    PanelPage->SetCaption(FModele.TextePanelPage());
    PanelZoom->update();
    PanelPage->update();
}

// A valid entry ends the fit mode, since it sets a definite zoom. A refused one stays in the box
// to be corrected, whereas SaisiePage puts the current page back.
void TFicheApercuImp::SaisieZoom() {
    QString message;
    if (FModele.SaisirZoom(EditZoom->text(), message)) {
        FAjustePage = FAjusteLargeur = false;
        DessinerPage(false);
        return;
    }
    MessageSimple(true, message, TModeleApercuImp::TitreMessageInvalide(), MS_Erreur, MS_BoutonsOK);
    EditZoom->setFocus();
}

void TFicheApercuImp::SaisiePage() {
    QString message;
    if (FModele.SaisirPage(EditPage->text(), message)) {
        DessinerPage(true);
        return;
    }
    MessageSimple(true, message, TModeleApercuImp::TitreMessageInvalide(), MS_Erreur, MS_BoutonsOK);
    EditPage->setText(FModele.TextePage());
    EditPage->setFocus();
}

// Gets the keys that the focused control has not used itself, so an edit box can keep the arrows
// for its cursor.
void TFicheApercuImp::keyPressEvent(QKeyEvent* AEvent) {
    switch (AEvent->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_Left:
        case Qt::Key_Up:
            FModele.AllerPage(FModele.PageCourante() - 1);
            DessinerPage(true);
            return;
        case Qt::Key_PageDown:
        case Qt::Key_Right:
        case Qt::Key_Down:
            FModele.AllerPage(FModele.PageCourante() + 1);
            DessinerPage(true);
            return;
        default:
            TKXSkinFormArrondie::keyPressEvent(AEvent);
    }
}

// When PersonnePourRepondre returns false, the caller gets a TProgressionNulle instead of a wait
// window, so it has an object to call in both cases.
Ref<IProgression> CreerProgressionImpression(QWidget* AOwner) {
    if (!PersonnePourRepondre()) return Ref<IProgression>(Creer<TProgressionNulle>());
    return Ref<IProgression>(
        TKXSkinPatience::CreateAvecOptions(AOwner, LoadResString(Impression_RS_GenerationEnCours),
                                           optBoutonInterrompre | optPourcentage, nullptr));
}

// Drags and zooms the page from events caught on the label and the viewport. Returning true keeps
// an event from the object it was meant for; the others go on to the base class.
bool TFicheApercuImp::eventFilter(QObject* AObjet, QEvent* AEvent) {
    // Filters may see events before the area exists.
    if (!ScrollBox1 || (AObjet != Image1 && AObjet != ScrollBox1->viewport()))
        return TKXSkinFormArrondie::eventFilter(AObjet, AEvent);
    QScrollBar* h = ScrollBox1->horizontalScrollBar();
    QScrollBar* v = ScrollBox1->verticalScrollBar();
    switch (AEvent->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(AEvent)->button() != Qt::LeftButton) break;
            // Global coordinates, because the label moves under the pointer as the area scrolls
            // and local ones would shift with it.
            FGlisser = static_cast<QMouseEvent*>(AEvent)->globalPosition().toPoint();
            return true;
        case QEvent::MouseMove:
            if (FGlisser) {
                const QPoint ici = static_cast<QMouseEvent*>(AEvent)->globalPosition().toPoint();
                // Takes the current scroll position, the movement since the previous event and the
                // scroll limits. FGlisser is then moved to the present point, so that the next
                // event adds its own step alone.
                const QPoint p = TModeleApercuImp::DefilementGlisser(
                    QPoint(h->value(), v->value()), ici - *FGlisser, QPoint(h->maximum(), v->maximum()));
                h->setValue(p.x());
                v->setValue(p.y());
                FGlisser = ici;
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (FGlisser) {
                FGlisser.reset();
                return true;
            }
            break;
        case QEvent::Wheel: {
            const int d = static_cast<QWheelEvent*>(AEvent)->angleDelta().y();
            // Wheeling picks a zoom by hand and so ends the fit mode; a sideways movement, with d
            // at 0, changes nothing.
            if (d != 0) {
                FAjustePage = FAjusteLargeur = false;
                FModele.MolettePage(d > 0);
                DessinerPage(false);
            }
            return true;  // always handled: the area does not scroll by itself
        }
        default:
            break;
    }
    return TKXSkinFormArrondie::eventFilter(AObjet, AEvent);
}

// accept and reject both pass through here, so the placement is saved after printing as well as on
// Close. It is saved before the base class closes the window.
void TFicheApercuImp::done(int AResultat) {
    TFenetrePlacableQt placable(this, cClassePlacement);
    SauverPositionFenetre(
        placable, cCheminPlacement,
        TModeleApercuImp::SuffixePlacement(FRapport ? FRapport->OrientationPage(1) : poPortrait));
    TKXSkinFormArrondie::done(AResultat);
}

void TFicheApercuImp::Imprimer() {
    if (!FRapport) return;
    // A gauge of our own lasts for this run only: it is a child of this window, which the
    // report may outlive.
    const bool propre = !FRapport->Progression();
    if (propre) FRapport->SetProgression(CreerProgressionImpression(this));
    // Runs on the way out whether the output succeeds, fails or throws, and detaches the gauge if
    // it was created here. It reads FRapport at that moment, so the report must not be replaced
    // during the run.
    const auto masquer = qScopeGuard([this, propre] {
        FRapport->MasquerProgression();
        if (propre) FRapport->SetProgression(nullptr);
    });
    try {
        FRapport->ConfigurerCible();
        FRapport->AfficherProgression();
        const TypeCibleRapport t = FRapport->GetTypeCibleRapport();
        // For mail and publication the chosen page range is not applied; the other targets receive
        // the one held by the model.
        if (t == impCibleMail || t == impCiblePublication)
            FRapport->LibererApercu();
        else
            FRapport->SetRangePage(FModele.PremierePageImp, FModele.DernierePageImp);
        // A run that returns false leaves the preview open.
        if (FRapport->Lancer()) accept();
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, from which it derives, so that a lack of memory goes
        // straight up without closing the window or trying to show a message.
        throw;
    } catch (const std::exception& e) {
        // The print errors' one handler tells the user; anything else rises.
        reject();
        // The bare throw passes on the original exception with its own type; the window has
        // already been rejected by then.
        if (!TExceptionImpression::Traiter(e)) throw;
    }
}

// Concerns a printer target alone: the cast gives null for another type, and nothing happens.
void TFicheApercuImp::OutilImpression() {
    auto* cible = FRapport ? dynamic_cast<TCibleRapportImprimante*>(FRapport->CibleRapport()) : nullptr;
    if (!cible) return;
    TFicheApercuImpConfiguration dialogue(FRapport->NumeroDernierePage(), FModele.PageCourante(),
                                          cible->OptionsImprimante().FNbCopies, this);
    dialogue.exec();
    // The result of exec is not tested: the dialog hands choices to its document as they are made,
    // so they apply however it is closed.
    FModele.PremierePageImp = dialogue.Document().PremierePage;
    FModele.DernierePageImp = dialogue.Document().DernierePage;
    // The target is configured again only when the number of copies has changed.
    if (dialogue.Document().NombreCopie != cible->OptionsImprimante().FNbCopies) {
        cible->OptionsImprimante().FNbCopies = dialogue.Document().NombreCopie;
        cible->ConfigurerCible();
    }
}

// Builds the choice of pages and copies around FDocument, which holds the values the caller reads
// after exec. The boxes start from its values, and their handlers submit what is typed to it.
TFicheApercuImpConfiguration::TFicheApercuImpConfiguration(int ANombrePage, int APageCourante,
                                                           int ANombreCopie, QWidget* AOwner)
    : TKXSkinFormArrondie(AOwner), FDocument(ANombrePage, APageCourante, ANombreCopie) {
    SetCaption(LoadResString(Apercu_RS_PagesAImprimer));
    auto* v = new QVBoxLayout(Client());
    auto* groupe = new TKXSkinGroupBox(Client());
    groupe->SetCaption(u' ' + LoadResString(Apercu_RS_SelectionPages) + u' ');
    auto* g = new QVBoxLayout(groupe);
    auto* toutes = new TKXSkinRadioButton(groupe);
    toutes->SetCaption(LoadResString(Apercu_RS_Toutes));
    toutes->SetChecked(true);
    auto* enCours = new TKXSkinRadioButton(groupe);
    enCours->SetCaption(FDocument.TextePageEnCours());
    auto* choisies = new TKXSkinRadioButton(groupe);
    choisies->SetCaption(LoadResString(Apercu_RS_Pages) + u' ' + LoadResString(Apercu_RS_De));
    auto* premiere = new TKXbsSkinEdit(groupe);
    auto* labelA = new QLabel(LoadResString(Apercu_RS_A), groupe);
    auto* derniere = new TKXbsSkinEdit(groupe);
    auto* labelCopies = new QLabel(LoadResString(Apercu_RS_NbCopies), Client());
    auto* copies = new TKXbsSkinEdit(Client());
    premiere->setText(QString::number(FDocument.PremierePage));
    derniere->setText(QString::number(FDocument.DernierePage));
    copies->setText(QString::number(FDocument.NombreCopie));
    // When the document offers no choice of pages, the option for the whole report and the number
    // of copies stay usable.
    for (QWidget* w : std::initializer_list<QWidget*>{enCours, choisies, premiere, labelA, derniere})
        w->setEnabled(FDocument.ChoixActifs());
    auto* ligne = new QHBoxLayout;
    ligne->addWidget(choisies);
    ligne->addWidget(premiere);
    ligne->addWidget(labelA);
    ligne->addWidget(derniere);
    g->addWidget(toutes);
    g->addWidget(enCours);
    g->addLayout(ligne);
    v->addWidget(groupe);
    auto* ligneCopies = new QHBoxLayout;
    ligneCopies->addWidget(labelCopies);
    ligneCopies->addWidget(copies);
    v->addLayout(ligneCopies);
    auto* fermer = new TKXbsSkinButton(Client());
    fermer->SetCaption(LoadResString(Apercu_RS_Fermer));
    fermer->OnClick = [this] { accept(); };
    v->addWidget(fermer);
    toutes->OnClick = [this](QObject*) { FDocument.ToutesLesPages(); };
    enCours->OnClick = [this](QObject*) { FDocument.PageEnCours(); };
    // Submits both typed bounds again, because the other two options act on the same document and
    // may have changed its range.
    choisies->OnClick = [this, premiere, derniere](QObject*) {
        FDocument.QuitterPremierePage(premiere->text());
        FDocument.QuitterDernierePage(derniere->text());
    };
    // A refused entry gives way to the document's value, so the box shows the page that will be
    // used.
    QObject::connect(premiere, &QLineEdit::editingFinished, this, [this, premiere] {
        if (!FDocument.QuitterPremierePage(premiere->text()))
            premiere->setText(QString::number(FDocument.PremierePage));
    });
    QObject::connect(derniere, &QLineEdit::editingFinished, this, [this, derniere] {
        if (!FDocument.QuitterDernierePage(derniere->text()))
            derniere->setText(QString::number(FDocument.DernierePage));
    });
    // textEdited reports the user's typing but not setText, so the correction written here does
    // not come back into this handler. The count follows at each keystroke, without waiting for
    // the box to lose focus.
    QObject::connect(copies, &QLineEdit::textEdited, this, [this, copies](const QString& t) {
        const QString affiche = FDocument.ChangerCopies(t);
        if (affiche != t) copies->setText(affiche);
    });
    resize(300, 260);
}

}  // namespace orv
