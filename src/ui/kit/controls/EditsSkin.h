// The skinned input fields of the administration screens: combo box, spin edit, plain,
// masked, password and numeric edits and the scroll box. Each finds its skin data by itself
// and takes the rounded window shape of skinned controls; a few add behaviour: the combo's
// drop-down list as wide as its longest item, the edit scrolled back to its start when left
// and its French context menu, the numeric edit's full stop as decimal separator and its
// warning before an out-of-range value is corrected.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <functional>
#include <memory>

#include "foundation/runtime/ResourceString.h"
#include "ui/kit/controls/ControlesPack.h"
#include "ui/kit/controls/MenuSkin.h"

namespace orv {

ORV_RESOURCESTRING(KXbsUtils_RS_Annuler, u"Annuler");
ORV_RESOURCESTRING(KXbsUtils_RS_Couper, u"Couper");
ORV_RESOURCESTRING(KXbsUtils_RS_Copier, u"Copier");
ORV_RESOURCESTRING(KXbsUtils_RS_Coller, u"Coller");
ORV_RESOURCESTRING(KXbsUtils_RS_Supprimer, u"Supprimer");
ORV_RESOURCESTRING(KXbsUtils_RS_SelectionnerTout, u"Sélectionner tout");

class TKXbsSkinComboBox : public TKXbsSkinPack<QComboBox> {
public:
    explicit TKXbsSkinComboBox(QWidget* AParent = nullptr);
    // The drop-down list as wide as its widest item (at most three times the combo's width).
    bool AutoListSize = true;
    // Empties the list, the selection first.
    void ViderListe();
    // The width the drop-down list opens with; 0 when it keeps the combo's width.
    int LargeurListe() const;
    // The rule: AItemMax is the widest item's text width, AAscenseur the list's scroll bar
    // width, counted when the items overflow the drop-down count.
    static int LargeurListe(int ALargeurCombo, int AItemMax, int AAscenseur, bool ADebordement);
    void showPopup() override;

protected:
    std::optional<TGenreRegionControle> GenreRegion() const override { return TGenreRegionControle::Encoche; }
};

class TKXbsSkinSpinEdit : public TKXbsSkinPack<QSpinBox> {
public:
    explicit TKXbsSkinSpinEdit(QWidget* AParent = nullptr);
    // The inner edit, for the owners that place or recreate it.
    QLineEdit* Edit() const { return lineEdit(); }
};

class TKXbsSkinEdit : public TKXbsSkinPack<QLineEdit> {
public:
    explicit TKXbsSkinEdit(QWidget* AParent = nullptr);
    // The French context menu as it would open now (rebuilt on each opening).
    std::unique_ptr<TKXSkinPopupMenu> MenuContextuel();

protected:
    void focusOutEvent(QFocusEvent* AEvent) override;
    void contextMenuEvent(QContextMenuEvent* AEvent) override;

private:
    std::unique_ptr<TKXSkinPopupMenu> FMenu;
};

// The input mask of a stored edit mask ("!99/99/0000;1; "): the digit letters trade places
// (optional and required digits are written the other way round here), the leading-blank
// "!" and the keep-literals field are dropped (literals are always kept), and a literal that
// is a mask letter here is escaped.
QString TraduireMasque(const QString& AMasque);

class TKXbsSkinMaskEdit : public TKXbsSkinPack<QLineEdit> {
public:
    explicit TKXbsSkinMaskEdit(QWidget* AParent = nullptr);
    void SetEditMask(const QString& AMasque) { setInputMask(TraduireMasque(AMasque)); }
};

class TKXbsSkinPasswordEdit : public TKXbsSkinPack<QLineEdit> {
public:
    explicit TKXbsSkinPasswordEdit(QWidget* AParent = nullptr);
};

// A number edit, integer or decimal, whose value is brought back within MinValue..MaxValue
// (when they differ) when the edit is left.
class TKXbsSkinNumericEdit : public TKXbsSkinPack<QLineEdit> {
public:
    explicit TKXbsSkinNumericEdit(QWidget* AParent = nullptr);
    bool Decimaux = false;  // the decimal mode
    double MinValue = 0, MaxValue = 0;
    double Value() const { return FValeur; }
    void SetValue(double AValeur);
    // Fires when the edit is left with a value out of bounds, before it is corrected.
    std::function<void(QObject* Sender)> OnAutoCorrectionMinMax;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;

private:
    // The text read as a number; the current value when it is none.
    double Lire() const;
    double FValeur = 0;
};

class TKXbsSkinScrollBox : public TKXbsSkinPack<QScrollArea> {
public:
    explicit TKXbsSkinScrollBox(QWidget* AParent = nullptr);

protected:
    std::optional<TGenreRegionControle> GenreRegion() const override { return std::nullopt; }
    // Takes the skin's light colour.
    void ElementLu() override;
};

}  // namespace orv
