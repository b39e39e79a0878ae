// A small modal text entry: a title, a label, a memo of bounded length, "Valider" and
// "Annuler". Enter validates and Shift+Enter breaks the line. The dialog's size is kept
// between uses within the process.
//
// Main thread only.
#pragma once

#include <QString>

#include "foundation/runtime/ResourceString.h"
#include "ui/kit/forms/SkinFormArrondie.h"

class QLabel;

namespace orv {

class TKXSkinMemo;
class TKXbsSkinButton;

ORV_RESOURCESTRING(FicheMemo_RS_Valider, u"Valider");
ORV_RESOURCESTRING(FicheMemo_RS_Annuler, u"Annuler");
ORV_RESOURCESTRING(FicheMemo_RS_RetourALaLigne, u"Pour insérer un retour à la ligne taper Maj. + Entrée");

class TFicheMemo : public TKXSkinFormArrondie {
public:
    explicit TFicheMemo(QWidget* AOwner = nullptr);
    ~TFicheMemo() override;

    // The memo's text cut to the maximum length; 0 or less: no bound.
    void DefinirLongueurMax(int ALongueur);
    int LongueurMax() const { return FLongueurMax; }

    QLabel* LabelMemo = nullptr;
    TKXSkinMemo* MemoTexte = nullptr;
    QLabel* LabelRetourALaLigne = nullptr;
    TKXbsSkinButton* BtnValider = nullptr;
    TKXbsSkinButton* BtnAnnule = nullptr;
    QLabel* ImageResize = nullptr;

    // The size the next dialog opens with.
    static QSize& TailleMemorisee();

protected:
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    bool eventFilter(QObject* AObjet, QEvent* AEvent) override;

private:
    void Disposer();
    void BornerTexte();
    int FLongueurMax = 0;
};

// Asks for a text: AValeur in, the typed text out when validated (true). A position of
// (0, 0) centres the dialog on the active window. Without AModifiable the memo and
// "Valider" are disabled.
bool SaisirMemo(const QString& ATitre, const QString& ALabel, int AGauche, int AHaut, int ALongueurMax,
                QString& AValeur, bool AModifiable);

}  // namespace orv
