/*
 * Adds editing behaviour to Qt's input widgets on top of a common skin base, which receives the
 * name of each control's skin element. The combo box measures its items before opening, and the
 * plain edit builds its context menu from its current state. Stored edit masks are translated into
 * Qt's syntax before use. The numeric edit lets the text vary while typing; the value follows only
 * when focus leaves, by reading the text, applying the bounds and rewriting it.
 */
#include "ui/kit/controls/EditsSkin.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHash>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

#include "platform/Locale.h"
#include "ui/kit/skin/Couleurs.h"

namespace orv {

namespace {

// Every edit here is created 17 pixels high.
constexpr int HauteurCreation = 17;

// The edit is scrolled back to its start, as a Home key would.
void RevenirAuDebut(QLineEdit& AEdit) {
    // sendEvent delivers at once, so the cursor is back at the start before the caller goes on.
    // Without Shift, Home also clears the selection.
    QKeyEvent appui(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
    QKeyEvent relache(QEvent::KeyRelease, Qt::Key_Home, Qt::NoModifier);
    QApplication::sendEvent(&AEdit, &appui);
    QApplication::sendEvent(&AEdit, &relache);
}

}  // namespace

// --- Combo box ---

TKXbsSkinComboBox::TKXbsSkinComboBox(QWidget* AParent)
    : TKXbsSkinPack<QComboBox>(QStringLiteral("combobox"), AParent) {
    resize(width(), HauteurCreation);
}

void TKXbsSkinComboBox::ViderListe() {
    // Listeners learn that nothing is selected while the items still exist.
    setCurrentIndex(-1);
    clear();
}

// With a combo 100 wide and a widest item of 90, w is 110; an overflowing list with a scroll bar
// of 17 then gets 127, and the limit is 300. An item of 80 gives w = 100, which fits, hence 0.
int TKXbsSkinComboBox::LargeurListe(int ALargeurCombo, int AItemMax, int AAscenseur, bool ADebordement) {
    const int w = AItemMax + 20;
    if (ALargeurCombo >= w) return 0;
    return std::min(w + (ADebordement ? AAscenseur : 0), 3 * ALargeurCombo);
}

int TKXbsSkinComboBox::LargeurListe() const {
    // The skin's elements carry no fonts here: the list's own font measures.
    const QFontMetrics mesure(view()->font());
    int max = 0;
    for (int i = 0; i < count(); ++i) max = std::max(max, mesure.horizontalAdvance(itemText(i)));
    return LargeurListe(width(), max, view()->verticalScrollBar()->sizeHint().width(),
                        count() > maxVisibleItems());
}

void TKXbsSkinComboBox::showPopup() {
    // Set before the base class opens and sizes the list. A result of 0 also removes the wider
    // minimum left by earlier, longer items.
    if (AutoListSize) view()->setMinimumWidth(LargeurListe());
    QComboBox::showPopup();
}

// --- Spin edit ---

TKXbsSkinSpinEdit::TKXbsSkinSpinEdit(QWidget* AParent)
    : TKXbsSkinPack<QSpinBox>(QStringLiteral("spinedit"), AParent) {
    resize(width(), HauteurCreation);
}

// --- Edit ---

TKXbsSkinEdit::TKXbsSkinEdit(QWidget* AParent) : TKXbsSkinPack<QLineEdit>(QStringLiteral("edit"), AParent) {
    resize(width(), HauteurCreation);
}

void TKXbsSkinEdit::focusOutEvent(QFocusEvent* AEvent) {
    RevenirAuDebut(*this);
    TKXbsSkinPack<QLineEdit>::focusOutEvent(AEvent);
}

std::unique_ptr<TKXSkinPopupMenu> TKXbsSkinEdit::MenuContextuel() {
    auto menu = std::make_unique<TKXSkinPopupMenu>(this);
    const bool selection = hasSelectedText();
    const bool modifiable = !isReadOnly();
    // Enabled states are fixed when the entry is added, so the menu is only right for the text,
    // selection and clipboard of that moment.
    const auto ajouter = [&](const QString& ACaption, bool AEnabled, std::function<void()> AAction) {
        menu->Items.Ajouter(ACaption, std::move(AAction))->Enabled = AEnabled;
    };
    ajouter(LoadResString(KXbsUtils_RS_Annuler), isUndoAvailable(), [this] { undo(); });
    menu->Items.Ajouter(QStringLiteral("-"));
    ajouter(LoadResString(KXbsUtils_RS_Couper), selection && modifiable, [this] { cut(); });
    ajouter(LoadResString(KXbsUtils_RS_Copier), selection, [this] { copy(); });
    ajouter(LoadResString(KXbsUtils_RS_Coller), !QApplication::clipboard()->text().isEmpty() && modifiable,
            [this] { paste(); });
    ajouter(LoadResString(KXbsUtils_RS_Supprimer), selection && modifiable, [this] { del(); });
    menu->Items.Ajouter(QStringLiteral("-"));
    // Greyed when the whole text is already selected. An empty text also equals its empty
    // selection, and the second test keeps the entry enabled in that case.
    ajouter(LoadResString(KXbsUtils_RS_SelectionnerTout), selectedText() != text() || text().isEmpty(),
            [this] { selectAll(); });
    return menu;
}

void TKXbsSkinEdit::contextMenuEvent(QContextMenuEvent* AEvent) {
    // Held in a member so that the menu outlives this handler. The assignment frees the previous
    // one.
    FMenu = MenuContextuel();
    FMenu->AppliquerSkin();
    FMenu->Popup(AEvent->globalPos().x(), AEvent->globalPos().y());
}

// --- Masked and password edits ---

QString TraduireMasque(const QString& AMasque) {
    // Only the first field describes characters. For "!99/99/0000;1; " the digits are exchanged
    // and the result is "00/00/9999; ", ending with the blank character of the third field.
    const QStringList champs = AMasque.split(u';');
    const QString& masque = champs.value(0);
    // Stored letter -> letter here: required and optional digits, letters, alphanumerics and
    // any characters; case shifts and the optional digit or sign stay.
    static const QHash<QChar, QChar> lettres{{u'0', u'9'}, {u'9', u'0'}, {u'L', u'A'}, {u'l', u'a'},
                                             {u'A', u'N'}, {u'a', u'n'}, {u'C', u'X'}, {u'c', u'x'},
                                             {u'#', u'#'}, {u'>', u'>'}, {u'<', u'<'}};
    // Characters with a meaning in Qt's masks: as literals they need a backslash.
    static const QString speciaux = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{}");
    QString res;
    for (qsizetype i = 0; i < masque.size(); ++i) {
        const QChar c = masque[i];
        if (c == u'!') continue;
        // An escaped character is copied as a literal and is never translated. A backslash at the
        // very end has nothing to escape and falls through to the last branch, which keeps it as a
        // literal.
        if (c == u'\\' && i + 1 < masque.size()) {
            const QChar l = masque[++i];
            if (speciaux.contains(l)) res += u'\\';
            res += l;
        } else if (lettres.contains(c))
            res += lettres.value(c);
        else {
            // A plain letter may be a mask letter for Qt only: "D" becomes "\D" so that it still
            // shows as itself.
            if (speciaux.contains(c)) res += u'\\';
            res += c;
        }
    }
    if (champs.size() >= 3) res += u';' + champs[2];
    return res;
}

TKXbsSkinMaskEdit::TKXbsSkinMaskEdit(QWidget* AParent)
    : TKXbsSkinPack<QLineEdit>(QStringLiteral("edit"), AParent) {
    resize(width(), HauteurCreation);
}

TKXbsSkinPasswordEdit::TKXbsSkinPasswordEdit(QWidget* AParent)
    : TKXbsSkinPack<QLineEdit>(QStringLiteral("edit"), AParent) {
    setEchoMode(QLineEdit::Password);
    resize(width(), HauteurCreation);
}

// --- Numeric edit ---

TKXbsSkinNumericEdit::TKXbsSkinNumericEdit(QWidget* AParent)
    : TKXbsSkinPack<QLineEdit>(QStringLiteral("edit"), AParent) {
    resize(width(), HauteurCreation);
    // Gives the edit a readable "0" from the start instead of an empty text.
    SetValue(0);
}

void TKXbsSkinNumericEdit::SetValue(double AValeur) {
    // Integer mode rounds to the nearest whole number, so 2.6 is stored and shown as 3.
    FValeur = Decimaux ? AValeur : double(qRound64(AValeur));
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 shows as 0.3.
    QString t = Decimaux ? QString::number(FValeur, 'g', 15) : QString::number(qint64(FValeur));
    t.replace(u'.', FormatSettings().DecimalSeparator);
    setText(t);
}

double TKXbsSkinNumericEdit::Lire() const {
    bool ok = false;
    double v = 0;
    if (Decimaux) {
        QString t = text().trimmed();
        t.replace(FormatSettings().DecimalSeparator, u'.');
        v = t.toDouble(&ok);
    } else
        v = double(text().trimmed().toLongLong(&ok));
    return ok ? v : FValeur;
}

void TKXbsSkinNumericEdit::keyPressEvent(QKeyEvent* AEvent) {
    const QString t = AEvent->text();
    if (t == u".") {
        // The character of a key event cannot be changed, so a new event with the local separator
        // goes to the base class in its place.
        QKeyEvent separateur(AEvent->type(), AEvent->key(), AEvent->modifiers(),
                             QString(FormatSettings().DecimalSeparator));
        TKXbsSkinPack<QLineEdit>::keyPressEvent(&separateur);
        return;
    }
    // Digits, signs and the separator; every other character is refused.
    if (t.size() == 1 && t[0].isPrint() && !t[0].isDigit() && t[0] != u'-' && t[0] != u'+' &&
        !(Decimaux && t[0] == FormatSettings().DecimalSeparator)) {
        AEvent->accept();
        return;
    }
    TKXbsSkinPack<QLineEdit>::keyPressEvent(AEvent);
}

void TKXbsSkinNumericEdit::focusOutEvent(QFocusEvent* AEvent) {
    RevenirAuDebut(*this);
    // Equal bounds mean that no bounds are set.
    const bool bornes = MinValue != MaxValue;
    if (OnAutoCorrectionMinMax || bornes) {
        // The handler may change the text, which is why the value is read again after it.
        const double v = Lire();
        if ((v < MinValue || v > MaxValue) && OnAutoCorrectionMinMax) OnAutoCorrectionMinMax(this);
    }
    // The value read, brought back within its bounds.
    double v = Lire();
    // std::clamp requires MinValue not to exceed MaxValue.
    if (bornes) v = std::clamp(v, MinValue, MaxValue);
    SetValue(v);
    TKXbsSkinPack<QLineEdit>::focusOutEvent(AEvent);
}

// --- Scroll box ---

TKXbsSkinScrollBox::TKXbsSkinScrollBox(QWidget* AParent)
    : TKXbsSkinPack<QScrollArea>(QStringLiteral("scrollbox"), AParent) {}

void TKXbsSkinScrollBox::ElementLu() {
    if (!FSkinData) return;
    QPalette p = palette();
    p.setColor(QPalette::Window, VersQColor(FSkinData->SkinJeuxCouleurs().CouleurLight));
    setPalette(p);
    // Without automatic filling Qt would not paint the Window colour just set on this widget.
    setAutoFillBackground(true);
}

}  // namespace orv
