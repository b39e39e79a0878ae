/*
 * Screens what is typed into an integer edit and an hour-and-minute edit. The integer edit refuses
 * bad keys first; its textChanged handler then judges whatever text arrived, pasted text included,
 * and either updates the value or restores the text from it. Its own writes raise a flag that
 * silences this handler. The time edit leaves the layout to Qt's input mask and tests each digit
 * on a copy of the displayed text before letting it through.
 */
#include "ui/kit/controls/EditEntierHeure.h"

#include <QApplication>
#include <QKeyEvent>

namespace orv {

// --- Integer edit ---

TKXEditEntier::TKXEditEntier(QWidget* AParent) : QLineEdit(AParent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EcrireTexte(QStringLiteral("0"));
    connect(this, &QLineEdit::textChanged, this, [this] { TexteChange(); });
}

void TKXEditEntier::EcrireTexte(const QString& ATexte) {
    FMiseAJour = true;
    setText(ATexte);
    FMiseAJour = false;
}

// The value is stored without a check against the bounds, which DansLesBornes reports, and
// OnChange is not raised.
void TKXEditEntier::SetValeur(int AValeur) {
    FValeur = AValeur;
    EcrireTexte(QString::number(AValeur));
}

void TKXEditEntier::SetBornes(bool ANegatifs, int AMin, int AMax) {
    FNegatifs = ANegatifs;
    FMin = AMin;
    FMax = AMax;
    // Equal bounds mean no bounds, so (true, 0, 0) still allows negatives while (true, 1, 50) does
    // not.
    if (AMin >= 0 && AMin != AMax) FNegatifs = false;
}

void TKXEditEntier::SetTexteVide(const QString& ATexte) {
    if (!ATexte.isEmpty()) FTexteVide = ATexte;
    FValeur = 0;
    EcrireTexte(FTexteVide);
}

bool TKXEditEntier::CaractereAutorise(QChar ACaractere) const {
    if (ACaractere == u'-') {
        if (!FNegatifs) return false;
        QString reste = text();
        // The key will replace the selection, so a minus inside the selected part does not count.
        if (hasSelectedText()) reste.remove(selectionStart(), selectedText().size());
        return !reste.contains(u'-');
    }
    return ACaractere >= u'0' && ACaractere <= u'9';
}

// Builds the text the key would produce and judges that. With "12", a minus typed at position 0
// gives "-12" and passes; at position 1 it gives "1-2" and is refused.
bool TKXEditEntier::InsertionValide(QChar ACaractere) const {
    QString s = text();
    int pos = cursorPosition();
    if (hasSelectedText()) {
        pos = selectionStart();
        s.remove(pos, selectedText().size());
    }
    s.insert(pos, ACaractere);
    return SigneValide(s) && LongueurValide(s);
}

bool TKXEditEntier::SigneValide(const QString& S) {
    const qsizetype p = S.indexOf(u'-');
    return p < 0 || (p == 0 && S.indexOf(u'-', 1) < 0);
}

bool TKXEditEntier::TexteValide(const QString& S) {
    if (S.isEmpty()) return false;
    for (QChar c : S)
        if (!QStringLiteral("01234567890-").contains(c)) return false;
    return SigneValide(S);
}

// Compares lengths, not values, so that a number can be typed digit by digit. With bounds 5 to 50,
// "1" and "99" pass but "100" is refused; DansLesBornes makes the real comparison.
bool TKXEditEntier::LongueurValide(const QString& S) const {
    if (!AvecBornes() || !TexteValide(S)) return true;
    bool ok = false;
    const int v = S.toInt(&ok);
    // A lone minus is not yet a number and must pass, or no negative could be started.
    if (!ok) return true;
    int reference;
    if (FMin >= 0)
        reference = FMax;
    else
        reference = FMax > 0 && v >= 0 ? FMax : FMin;
    return S.size() <= QString::number(reference).size();
}

void TKXEditEntier::keyPressEvent(QKeyEvent* AEvent) {
    const QString t = AEvent->text();
    if (AEvent->key() != Qt::Key_Backspace && t.size() == 1 && t[0].isPrint()) {
        if (!CaractereAutorise(t[0]) || !InsertionValide(t[0])) {
            // The refused key is marked as handled, so it does not travel on to the parent widget.
            QApplication::beep();
            AEvent->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(AEvent);
}

void TKXEditEntier::TexteChange() {
    if (FMiseAJour) return;
    const QString s = text();
    // Where an empty text is not allowed, it fails TexteValide and the last value is written back.
    if (VideAutorise && s.isEmpty())
        FValeur = 0;
    else if (TexteValide(s) && LongueurValide(s)) {
        bool ok = false;
        const int v = s.toInt(&ok);
        if (ok) FValeur = v;  // "-" alone keeps the value
    } else
        EcrireTexte(QString::number(FValeur));
    if (OnChange) OnChange();
}

void TKXEditEntier::focusOutEvent(QFocusEvent* AEvent) {
    // Puts the text in its normal form: "007" becomes "7", and a lone "-" becomes the last value.
    // The placeholder is left showing.
    if (!AfficheTexteVide()) EcrireTexte(QString::number(FValeur));
    QLineEdit::focusOutEvent(AEvent);
}

// --- Time edit ---

bool LireHeuresMinutes(const QString& ATexte, int& AHeures, int& AMinutes) {
    // Reads exactly two characters, with spaces taken as zeros: " 9:05" gives 9 and 5. A text that
    // is too short fails the size test.
    const auto nombre = [&](qsizetype ADebut, int& AValeur) {
        QString s = ATexte.mid(ADebut, 2);
        s.replace(u' ', u'0');
        bool ok = false;
        AValeur = s.toInt(&ok);
        return ok && s.size() == 2;
    };
    return nombre(0, AHeures) && nombre(3, AMinutes);
}

TKXEditHeure::TKXEditHeure(QWidget* AParent) : QLineEdit(AParent), FFormat(FormatSettings()) {
    SetSeparateur(FFormat.TimeSeparator);
}

void TKXEditHeure::SetSeparateur(QChar ASeparateur) {
    FSeparateur = ASeparateur;
    FFormat.TimeSeparator = ASeparateur;
    // Optional hour digit, required digits elsewhere, the separator kept, blanks as spaces.
    setInputMask(QStringLiteral("09\\") + ASeparateur + QStringLiteral("99; "));
}

void TKXEditHeure::SetHeure(TDateTime AHeure) {
    // The separator is placed in quotes, as literal text between the two fields.
    setText(FormatDateTime(QStringLiteral("hh\"") + FSeparateur + QStringLiteral("\"nn"), AHeure, FFormat));
}

TDateTime TKXEditHeure::GetHeure() {
    int h = 0, m = 0;
    LireHeuresMinutes(displayText(), h, m);
    // The time is a fraction of a day: 09:05 is 545 minutes divided by the minutes of a day.
    const TDateTime res = (h * 60 + m) / MinutesParJour;
    SetHeure(res);
    return res;
}

void TKXEditHeure::keyPressEvent(QKeyEvent* AEvent) {
    const QString t = AEvent->text();
    const int touche = AEvent->key();
    if (t.size() != 1 || touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Backspace ||
        !t[0].isPrint()) {
        QLineEdit::keyPressEvent(AEvent);
        return;
    }
    if (hasSelectedText()) setCursorPosition(selectionStart());
    QChar c = t[0];
    if (c.isDigit()) {
        int pos = cursorPosition();
        QString copie = displayText();
        // After a click the cursor may stand past the minutes, where a digit has no place: it
        // then starts the time again from its first digit.
        if (pos >= copie.size()) {
            pos = 0;
            setCursorPosition(pos);
        }
        // Still true only when the displayed text is empty, where copie[pos] would be out of
        // range.
        if (pos >= copie.size()) {
            QLineEdit::keyPressEvent(AEvent);
            return;
        }
        // The mask overtypes, so the effect of the key is tried by replacing one character in a
        // copy.
        copie[pos] = c;
        int h = 0, m = 0;
        if (!LireHeuresMinutes(copie, h, m)) return AEvent->accept();
        // A second hour digit that passes 23 is refused, but a first digit corrects the hour
        // instead. On "19:30", typing 2 would give 29, so the text becomes "13:30" with the 9
        // lowered, and the 2 then makes "23:30". Typing 5 would give 59, so the digit itself also
        // becomes 2.
        if (h > 23) {
            if (pos != 0) return AEvent->accept();
            if (m <= 59) {
                if (h >= 30) c = u'2';
                copie[1] = u'3';
                setText(copie);
                setCursorPosition(0);
            }
        } else if (m > 59)
            return AEvent->accept();
    }
    // The digit may have been replaced above, so a new event carries the character, with a key
    // code to match.
    QKeyEvent cle(AEvent->type(), touche == Qt::Key_unknown ? touche : (c == t[0] ? touche : Qt::Key_2),
                  AEvent->modifiers(), QString(c), AEvent->isAutoRepeat(), AEvent->count());
    QLineEdit::keyPressEvent(&cle);
    AEvent->setAccepted(cle.isAccepted());
}

}  // namespace orv
