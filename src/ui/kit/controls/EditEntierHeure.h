// Two edits that only accept well-formed values while the user types: an integer edit with
// optional bounds and a placeholder text, and a masked edit of hours and minutes. They are
// the bases of the integer and time in-place inputs.
#pragma once

#include <QLineEdit>
#include <functional>

#include "foundation/runtime/DateHeure.h"
#include "platform/Locale.h"

namespace orv {

class TKXEditEntier : public QLineEdit {
public:
    explicit TKXEditEntier(QWidget* AParent = nullptr);

    int Valeur() const { return FValeur; }
    void SetValeur(int AValeur);
    // When AMin >= 0 and the bounds differ, negatives are refused whatever ANegatifs says.
    void SetBornes(bool ANegatifs, int AMin, int AMax);
    int Minimum() const { return FMin; }
    int Maximum() const { return FMax; }
    bool AvecBornes() const { return FMin != FMax; }
    bool DansLesBornes() const { return !AvecBornes() || (FMin <= FValeur && FValeur <= FMax); }
    // A non-empty text becomes the placeholder; the value becomes 0 and the placeholder shows.
    void SetTexteVide(const QString& ATexte);
    bool AfficheTexteVide() const { return text() == FTexteVide; }
    bool EstVide() const { return text().isEmpty(); }
    bool VideAutorise = false;  // an empty text means 0

    // Raised after every change of the text but the edit's own writes.
    std::function<void()> OnChange;

    bool CaractereAutorise(QChar ACaractere) const;
    bool InsertionValide(QChar ACaractere) const;
    static bool SigneValide(const QString& S);
    static bool TexteValide(const QString& S);
    bool LongueurValide(const QString& S) const;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;
    // Tab belongs to the edit, not to the form's navigation.
    bool focusNextPrevChild(bool) override { return false; }
    // The edit writes its own text without being heard as the user's change.
    void EcrireTexte(const QString& ATexte);

private:
    void TexteChange();

    int FValeur = 0;
    int FMin = 0, FMax = 0;
    bool FNegatifs = false;
    QString FTexteVide = QStringLiteral("XXX");
    bool FMiseAJour = false;
};

// Hours of one or two digits, the separator, two minute digits; blanks show as spaces.
class TKXEditHeure : public QLineEdit {
public:
    explicit TKXEditHeure(QWidget* AParent = nullptr);

    QChar Separateur() const { return FSeparateur; }
    void SetSeparateur(QChar ASeparateur);
    void SetHeure(TDateTime AHeure);
    // Hours and minutes as typed, blanks as zeros; the text is rewritten from the result.
    TDateTime GetHeure();

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    TFormatSettings FFormat;
    QChar FSeparateur;
};

// Hours and minutes of a time text ("hh" separator "nn"), blanks read as zeros; false when
// either is not a number.
bool LireHeuresMinutes(const QString& ATexte, int& AHeures, int& AMinutes);

}  // namespace orv
