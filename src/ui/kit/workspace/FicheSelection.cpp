/*
 * Runs a reusable selection window whose outcome is read from result() once it hides: 1 for
 * validated, 2 for cancelled or left, 0 while nothing is decided. Buttons, list events and loss of
 * activation all set the result before hiding, so code that sees the window disappear can read it
 * at once. A leave counts as a cancel only if the result was 0, so it must be 0 when the window is
 * shown. Layout starts from the form's height, while the list's columns dictate its width.
 */
#include "ui/kit/workspace/FicheSelection.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "ui/kit/lists/TarquoStringList.h"

namespace orv {

bool ControleEnfonceALaFermeture = false;

namespace {

// The window manager draws the caption and the frame outside the client area, so the
// caption height and the frame sizes the layout leaves room for are zero here.
constexpr int cHauteurLegendeSelection = 0;
constexpr int cLargeurCadreSelection = 0;
constexpr int cHauteurCadreSelection = 0;

QFont PoliceSelection(int APixels) {
    QFont f(QStringLiteral("Arial"));
    // Pixels rather than points, to match the fixed pixel geometry used below.
    f.setPixelSize(APixels);
    f.setBold(true);
    return f;
}

}  // namespace

TSrvFicheSelection::TSrvFicheSelection(QWidget* AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("SrvFicheSelection"));
    setWindowTitle(LoadResString(SrvSelec_RS_Titre));
    setFont(PoliceSelection(11));
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    setMinimumHeight(cHauteurMinimale);

    SrvListeSelection = new TTarquoStringList(this);
    SrvListeSelection->setObjectName(QStringLiteral("SrvListeSelection"));
    SrvListeSelection->setGeometry(0, 0, 133, 218);
    SrvListeSelection->SetColCount(2);
    SrvListeSelection->SetFixedCols(0);
    SrvListeSelection->SetRowCount(13);
    SrvListeSelection->SetFixedRows(0);
    SrvListeSelection->SetDefaultRowHeight(17);
    SrvListeSelection->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SrvListeSelection->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SrvListeSelection->SetTarquoOptions(OptT(AvecModification));
    SrvListeSelection->setFont(PoliceSelection(12));
    SrvListeSelection->SetHintCursor(2);
    SrvListeSelection->setCursor(Qt::ArrowCursor);
    // Routes the list's requests and events to the overrides of this class.
    SrvListeSelection->SetEvenements(this);

    PanelBoutons = new QWidget(this);
    PanelBoutons->setObjectName(QStringLiteral("PanelBoutons"));
    PanelBoutons->setGeometry(0, 217, 140, 32);
    PanelBoutons->setAutoFillBackground(true);
    QPalette silver = PanelBoutons->palette();
    silver.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    PanelBoutons->setPalette(silver);

    BoutonAnnuler = new QPushButton(LoadResString(SrvSelec_RS_Annuler), PanelBoutons);
    BoutonAnnuler->setObjectName(QStringLiteral("BoutonAnnuler"));
    BoutonAnnuler->setGeometry(4, 0, 67, 32);
    BoutonAnnuler->setFont(PoliceSelection(12));
    // In a QDialog, Enter clicks an auto-default button even from another control. Turning this
    // off on both buttons leaves Enter in the list to OnKeyDown.
    BoutonAnnuler->setAutoDefault(false);
    connect(BoutonAnnuler, &QPushButton::clicked, this, [this] { reject(); });

    BoutonValider = new QPushButton(LoadResString(SrvSelec_RS_Valider), PanelBoutons);
    BoutonValider->setObjectName(QStringLiteral("BoutonValider"));
    BoutonValider->setGeometry(72, 0, 67, 32);
    BoutonValider->setFont(PoliceSelection(12));
    BoutonValider->setAutoDefault(false);
    connect(BoutonValider, &QPushButton::clicked, this, [this] {
        // Recorded first because BoutonValiderClick hides the window without setting a result
        // itself.
        setResult(1);
        BoutonValiderClick();
    });

    resize(252, 329);
    move(581, 200);
}

// A negative count becomes 0. The window is not resized here; CalculTailleFenetre reads the grid's
// row count, so it goes after this call.
void TSrvFicheSelection::DefinirNombreLignes(int ANombre) {
    FNombreLignes = std::max(0, ANombre);
    SrvListeSelection->DefinirNombreLignes(FNombreLignes, 0, 0);
}

void TSrvFicheSelection::FormShow() {
    SrvListeSelection->viewport()->update();
    SrvListeSelection->setFocus();
    // The first data row.
    SrvListeSelection->AjouterLigneSelectionnee(uint32_t(SrvListeSelection->FixedRows()));
    // The window is reused, and a click on an empty list may have left the button disabled.
    BoutonValider->setEnabled(true);
}

void TSrvFicheSelection::FormHide() {
    // The other callbacks and SansValidation keep their values from one showing to the next; this
    // one has to be set again each time.
    SurSelectionListe = nullptr;
}

void TSrvFicheSelection::DisposerSelonListe(int AHauteurListe) {
    TTarquoStringList* l = SrvListeSelection;
    int largeur = 0;
    for (int n = 1; n <= l->ColCount(); ++n) largeur += l->GetLargeurColParNum(n);
    // Room for the vertical scroll bar is added only when the rows do not fit: 13 rows of 17 px
    // need 221, so a list 218 high gets it.
    if (AHauteurListe < l->RowCount() * l->DefaultRowHeight())
        largeur += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, l);
    l->setGeometry(0, 0, largeur, std::max(0, AHauteurListe));
    const int largeurFiche = 2 * cLargeurCadreSelection + largeur + 4;
    // Resizing a visible form brings control back here through resizeEvent. The column widths do
    // not depend on the form, so the second pass finds the width already right and the recursion
    // stops.
    if (width() != largeurFiche) resize(largeurFiche, height());
    const int hauteurPanneau = PanelBoutons->height();
    // For a form 329 high and a panel of 32, FormResize gives the list 287 px and the panel starts
    // at 289, leaving 2 px between them and 8 below.
    PanelBoutons->setGeometry(0, height() - hauteurPanneau - cHauteurLegendeSelection - 8, largeur,
                              hauteurPanneau);
    const int moitie = largeur / 2;
    BoutonAnnuler->setGeometry(0, BoutonAnnuler->y(), moitie, BoutonAnnuler->height());
    // Takes the odd pixel: a width of 151 splits into 75 and 76.
    BoutonValider->setGeometry(moitie, BoutonValider->y(), largeur - moitie, BoutonValider->height());
}

void TSrvFicheSelection::FormResize() {
    // The minimum height keeps the form at 200 and more.
    DisposerSelonListe(height() - PanelBoutons->height() - cHauteurLegendeSelection - 10);
}

void TSrvFicheSelection::CalculTailleFenetre() {
    const TTarquoStringList* l = SrvListeSelection;
    const int ecran = screen() ? screen()->geometry().height() : 0;
    int hauteur = cHauteurLegendeSelection + (l->DefaultRowHeight() + 1) * l->RowCount() +
                  PanelBoutons->height() + 2 * cHauteurCadreSelection + 8;
    const int haut = y();
    // On a screen 1080 high the limit is 720. A form too tall at y = 200 gets 720, as it ends at
    // 920; at y = 500 that would overflow, so it gets 1080 - 500 - 10 = 570. With 150 px or less
    // left it asks for 90, which the minimum height raises.
    if (ecran > 0 && (hauteur >= ecran * 2 / 3 || haut + hauteur >= ecran)) {
        if (haut + ecran * 2 / 3 < ecran)
            hauteur = ecran * 2 / 3;
        else
            hauteur = ecran - haut - 10 > 150 ? ecran - haut - 10 : 90;
    }
    // Below the minimum the form stays 200 high.
    resize(width(), hauteur);
    // Called directly because resize sends no event when the size is unchanged and delays it while
    // the window is hidden, yet the columns may have changed.
    FormResize();
}

void TSrvFicheSelection::FormDeactivate() {
    // Reads the keyboard's state at this moment, since an activation change carries no modifiers
    // of its own.
    ControleEnfonceALaFermeture = QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
    // A validation already recorded as 1 is kept.
    if (result() == 0) setResult(2);
    if (isVisible()) hide();
}

void TSrvFicheSelection::BoutonValiderClick() {
    ControleEnfonceALaFermeture = false;
    // SansValidation is tested first, so the validation function is not called at all when it is
    // set.
    if (SansValidation || !FonctionValidation || FonctionValidation()) {
        hide();
    } else {
        // Refused: the pop-up stays open with nothing chosen, so that leaving it later
        // reads as a cancel rather than as the validation that was just refused.
        setResult(0);
    }
}

void TSrvFicheSelection::BoutonAnnulerClick() {
    ControleEnfonceALaFermeture = false;
    hide();
}

// Replaces the base version, which would record 0, the value that means undecided here.
void TSrvFicheSelection::reject() {
    setResult(2);
    BoutonAnnulerClick();
}

void TSrvFicheSelection::SrvListeSelectionClick() {
    // The grid keeps a blank row when there is no data, and that row can be clicked; the stored
    // count tells the two cases apart.
    BoutonValider->setEnabled(FNombreLignes >= 1);
}

std::optional<bool> TSrvFicheSelection::SurRequeteModification(TListCoord) {
    const bool permis = BoutonValider->isEnabled();
    // The list validates without passing through the button, so the result is set here, ahead of
    // the BoutonValiderClick that SurModification runs.
    if (permis) setResult(1);
    return permis;
}

void TSrvFicheSelection::SurModification() {
    BoutonValiderClick();
}

void TSrvFicheSelection::SurSelection() {
    if (SurSelectionListe) SurSelectionListe();
}

std::optional<int> TSrvFicheSelection::SurParseur(const QString& ATexte) {
    return FonctionRecherche ? FonctionRecherche(ATexte) : -1;
}

void TSrvFicheSelection::OnKeyDown(int& AKey, Qt::KeyboardModifiers) {
    // Moves the focus only; the key itself is left unchanged for the list.
    if (AKey == Qt::Key_Return || AKey == Qt::Key_Enter) BoutonValider->setFocus();
}

void TSrvFicheSelection::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    FormShow();
}

void TSrvFicheSelection::hideEvent(QHideEvent* AEvent) {
    QDialog::hideEvent(AEvent);
    FormHide();
}

void TSrvFicheSelection::resizeEvent(QResizeEvent* AEvent) {
    QDialog::resizeEvent(AEvent);
    // Also restores the width the columns need, so dragging a side edge has no lasting effect.
    FormResize();
}

void TSrvFicheSelection::changeEvent(QEvent* AEvent) {
    QDialog::changeEvent(AEvent);
    // A button hides the window before the activation goes, so the visibility test keeps
    // FormDeactivate from overwriting the Ctrl flag that the button cleared.
    if (AEvent->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) FormDeactivate();
}

}  // namespace orv
