/*
 * Runs a small modal dialog whose text comes back to the caller only on validation. SaisirMemo
 * builds the dialog on the stack, fills it, sets the length bound, shows it and reads the memo
 * back. Every text change goes through BornerTexte, every resize through Disposer, which places
 * the children by hand, and the memo's key presses through eventFilter. The size lives in one
 * static shared by all instances: showEvent reads it, hideEvent writes it.
 */
#include "admin/entries/FicheMemo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>

#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/ControlesPack.h"
#include "ui/kit/controls/SkinMemo.h"
#include "ui/kit/skin/Graphiques.h"

namespace orv {

namespace {

constexpr int cMargeMemo = 8;
constexpr int cHauteurBoutonsMemo = 36;  // the band of the two buttons
constexpr int cLargeurBoutonMemo = 75;

}  // namespace

// Returned by reference so that hideEvent can write through it; 539 x 155 serves until a first
// dialog has been hidden.
QSize& TFicheMemo::TailleMemorisee() {
    static QSize taille(539, 155);
    return taille;
}

// Creates the children under Client(), which owns them. Disposer uses them without null tests, so
// all must exist before a resize event arrives.
TFicheMemo::TFicheMemo(QWidget* AOwner) : TKXSkinFormArrondie(AOwner) {
    setObjectName(QStringLiteral("FicheMemo"));
    Resizeable = true;
    QWidget* c = Client();
    LabelMemo = new QLabel(c);
    LabelMemo->setObjectName(QStringLiteral("LabelMemo"));
    MemoTexte = new TKXSkinMemo(c);
    MemoTexte->setObjectName(QStringLiteral("MemoTexte"));
    auto* barre = new TKXbsSkinScrollBar(c);
    barre->setObjectName(QStringLiteral("SkinScrollBarMemo"));
    barre->setOrientation(Qt::Vertical);
    MemoTexte->SetVScrollBar(barre);
    MemoTexte->installEventFilter(this);
    connect(MemoTexte, &QPlainTextEdit::textChanged, this, [this] { BornerTexte(); });
    LabelRetourALaLigne = new QLabel(c);
    LabelRetourALaLigne->setObjectName(QStringLiteral("LabelRetourALaLigne"));
    LabelRetourALaLigne->setText(LoadResString(FicheMemo_RS_RetourALaLigne));
    BtnValider = new TKXbsSkinButton(c);
    BtnValider->setObjectName(QStringLiteral("BtnValider"));
    BtnValider->SetCaption(LoadResString(FicheMemo_RS_Valider));
    BtnValider->ModalResult = mrOk;
    BtnAnnule = new TKXbsSkinButton(c);
    BtnAnnule->setObjectName(QStringLiteral("BtnAnnule"));
    BtnAnnule->SetCaption(LoadResString(FicheMemo_RS_Annuler));
    BtnAnnule->ModalResult = mrCancel;
    ImageResize = new QLabel(c);
    ImageResize->setObjectName(QStringLiteral("ImageResize"));
    const std::unique_ptr<TGraphique> grip =
        ChargerGraphiqueRessource(TClasseGraphique::Png, QStringLiteral("RetaillageFenetre"));
    // Without the image the label stays empty and the dialog works the same.
    if (grip) ImageResize->setPixmap(QPixmap::fromImage(grip->ImageAffichable()));
    // Sized already here because SaisirMemo centres the dialog from width() and height() before it
    // is shown.
    resize(TailleMemorisee());
}

TFicheMemo::~TFicheMemo() = default;

void TFicheMemo::DefinirLongueurMax(int ALongueur) {
    FLongueurMax = ALongueur;
    // The new bound applies at once to the text already in the memo.
    BornerTexte();
}

// Cuts the end of a text that is too long, whether typed, pasted or set by code: with a bound of
// 5, "abcdef" becomes "abcde".
void TFicheMemo::BornerTexte() {
    if (FLongueurMax <= 0) return;
    const QString texte = MemoTexte->toPlainText();
    if (texte.size() <= FLongueurMax) return;
    // Without the blocker, setPlainText would emit textChanged and enter this method again.
    const QSignalBlocker bloque(MemoTexte);
    MemoTexte->setPlainText(texte.left(FLongueurMax));
    // setPlainText puts the cursor back at the start, so typing would go on in the wrong place.
    MemoTexte->moveCursor(QTextCursor::End);
}

void TFicheMemo::showEvent(QShowEvent* AEvent) {
    // Read again here, since another dialog may have changed the remembered size after this one
    // was built.
    resize(TailleMemorisee());
    TKXSkinFormArrondie::showEvent(AEvent);
    // A disabled memo cannot take the focus; "Annuler" is then the button that still works.
    if (MemoTexte->isEnabled())
        MemoTexte->setFocus();
    else
        BtnAnnule->setFocus();
}

void TFicheMemo::hideEvent(QHideEvent* AEvent) {
    // Saved on hiding, so cancelling keeps the size as much as validating does.
    TailleMemorisee() = size();
    TKXSkinFormArrondie::hideEvent(AEvent);
}

void TFicheMemo::resizeEvent(QResizeEvent* AEvent) {
    TKXSkinFormArrondie::resizeEvent(AEvent);
    Disposer();
}

// Stacks the label, the memo with its scroll bar, and the button band. In a client area 539 x 155,
// the band starts at 155 - 36 = 119, the buttons at y = 124, "Annuler" at x = 444 and "Valider" at
// x = 363.
void TFicheMemo::Disposer() {
    const QRect zone = Client()->rect();
    LabelMemo->adjustSize();
    LabelMemo->move(cMargeMemo, cMargeMemo);
    const int hautMemo = LabelMemo->geometry().bottom() + 4;
    const int basMemo = zone.height() - cHauteurBoutonsMemo;
    QWidget* barre = MemoTexte->VScrollBar();
    const int largeurBarre = barre ? barre->sizeHint().width() : 0;
    // The bounds at 0 keep a very small window from giving a negative width or height.
    MemoTexte->setGeometry(cMargeMemo, hautMemo, std::max(0, zone.width() - 2 * cMargeMemo - largeurBarre),
                           std::max(0, basMemo - hautMemo));
    if (barre)
        barre->setGeometry(MemoTexte->geometry().right() + 1, hautMemo, largeurBarre, MemoTexte->height());
    const int yBoutons = basMemo + (cHauteurBoutonsMemo - 26) / 2;
    BtnAnnule->setGeometry(zone.width() - cMargeMemo - 12 - cLargeurBoutonMemo, yBoutons, cLargeurBoutonMemo,
                           26);
    BtnValider->setGeometry(BtnAnnule->x() - 6 - cLargeurBoutonMemo, yBoutons, cLargeurBoutonMemo, 26);
    LabelRetourALaLigne->adjustSize();
    LabelRetourALaLigne->move(cMargeMemo,
                              basMemo + (cHauteurBoutonsMemo - LabelRetourALaLigne->height()) / 2);
    ImageResize->adjustSize();
    ImageResize->move(zone.width() - ImageResize->width(), zone.height() - ImageResize->height());
}

// Handles Return and keypad Enter before the memo sees them; other keys follow the base class.
bool TFicheMemo::eventFilter(QObject* AObjet, QEvent* AEvent) {
    if (AObjet == MemoTexte && AEvent->type() == QEvent::KeyPress) {
        auto* touche = static_cast<QKeyEvent*>(AEvent);
        if (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) {
            if (touche->modifiers() & Qt::ShiftModifier) {
                // A line break, within the length bound.
                if (FLongueurMax <= 0 || MemoTexte->toPlainText().size() < FLongueurMax)
                    MemoTexte->insertPlainText(QStringLiteral("\n"));
            } else if (BtnValider->isEnabled())
                BtnValider->DeclencherClic();
            // The key is consumed even when nothing was done, so a full memo or a disabled
            // "Valider" never lets a line break through.
            return true;
        }
    }
    return TKXSkinFormArrondie::eventFilter(AObjet, AEvent);
}

bool SaisirMemo(const QString& ATitre, const QString& ALabel, int AGauche, int AHaut, int ALongueurMax,
                QString& AValeur, bool AModifiable) {
    TFicheMemo fiche(QApplication::activeWindow());
    fiche.MemoTexte->setEnabled(AModifiable);
    fiche.BtnValider->setEnabled(AModifiable);
    fiche.SetCaption(ATitre);
    fiche.LabelMemo->setText(ALabel);
    fiche.MemoTexte->setPlainText(AValeur);
    // Set after the text, so an initial value that is too long is cut too and can come back
    // shortened.
    fiche.DefinirLongueurMax(ALongueurMax);
    // One non-zero coordinate is enough to count as a position: (0, 40) is used as given. With no
    // active window the dialog is not moved.
    if (AGauche != 0 || AHaut != 0)
        fiche.move(AGauche, AHaut);
    else if (QWidget* principale = QApplication::activeWindow())
        fiche.move(principale->geometry().center() - QPoint(fiche.width() / 2, fiche.height() / 2));
    // On any other result AValeur keeps the caller's text.
    if (fiche.ShowModal() != mrOk) return false;
    AValeur = fiche.MemoTexte->toPlainText();
    return true;
}

}  // namespace orv
