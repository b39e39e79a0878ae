// The value editor: one typed value (integer, cardinal, 64-bit integer, real, text, set or
// date) edited in a small dialog box, with the editor its kind and its list of choices call
// for; and the editing of one typed property of a property set.
#pragma once

#include <vector>

#include "foundation/runtime/ListeString.h"
#include "foundation/settings/Proprietes.h"
#include "ui/kit/forms/Cadre.h"

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;
class QScrollArea;

namespace orv {

class TKXbsSkinData;
class TKXSkinCheckBox;

class TFrameDeSaisieDiverse : public TKXFrame {
    ORV_CLASSE(TFrameDeSaisieDiverse, TKXFrame)

public:
    // The kinds of values.
    enum TypeGenreSaisie : int {
        gsInteger = 0,
        gsCardinal = 1,
        gsInt64 = 2,
        gsExtended = 3,
        gsString = 4,
        gsSet = 5,
        gsDateTime = 6,
    };
    static constexpr int cLargeur = 396;
    static constexpr int cHauteur = 96;

    explicit TFrameDeSaisieDiverse(QWidget* AOwner = nullptr);

    // Shows the editor of that kind with the value (read from the field of its kind).
    void PreparerSaisie(int AGenre, const TProprietes::TypeValeurProp& AValeur, int ATaille,
                        const TypeListeString& AListe);
    // Reads the edited value into the field of its kind; false when it is not valid.
    bool LireSaisie(TProprietes::TypeValeurProp& AValeur) const;

    int GenreSaisie = gsInteger;
    TypeListeString ListeChoix;
    int TailleEnsemble = 0;
    QScrollArea* ScrollBoxSaisie;
    QComboBox* ComboSaisie;
    QLineEdit* EditChaine;
    QDoubleSpinBox* EditNumerique;
    QDateEdit* EditDate;
    std::vector<TKXSkinCheckBox*> CasesACocher;  // owned through the scroll box
    QWidget* ControleSaisie = nullptr;

protected:
    void showEvent(QShowEvent*) override;
    bool eventFilter(QObject* AObjet, QEvent* AEvent) override;

private:
    QWidget* Contenu() const;
    void ModeNumerique(bool AEntier);
};

// The dialog: true only when validated with a valid value, which AValeur then holds. AControle,
// when given, is the control the box is centred over.
bool EditerValeur(TKXbsSkinData* ASkinData, TProprietes::TypeValeurProp& AValeur, const QString& ATitre,
                  int ATaille, const TypeListeString& AListe, int AGenre, QWidget* AControle = nullptr);
// Edits a property's value by its type; booleans, sub-trees and blobs answer false at once.
bool EditerValeurPropriete(TKXbsSkinData* ASkinData, TProprietes::TypeValeurProp& AValeur,
                           const QString& ATitre, const TypeListeString& AListe,
                           QWidget* AControle = nullptr);

}  // namespace orv
