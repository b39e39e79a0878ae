// The column-choice dialog of the sources whose columns are chosen among many (a directory's
// attributes): a check list of every column offered, grouped under a heading per group, the
// columns mapped to a field marked. The mapping grid opens it from its key button; OK makes
// the ticked columns the source's. The rules are TModeleChoixColonnes'.
//
// Main thread only.
#pragma once

#include <QImage>
#include <QRect>

#include "exchange/screens/ModeleSelectionChamps.h"
#include "ui/kit/forms/SkinFormArrondie.h"

namespace orv {

class TKXSkinListe;
class TKXbsSkinButton;
class TTarquoStringList;

class TFicheImportSelectionChamps : public TKXSkinFormArrondie {
public:
    explicit TFicheImportSelectionChamps(QWidget* AOwner = nullptr);

    // Every (group, column) pair offered, the columns chosen now, and the caller's mapping
    // (null: every column counts as mapped). The list gets one row per entry.
    void InitialiserSelection(const std::vector<std::pair<QString, QString>>& AOfferts,
                              const QStringList& AChoisies, const TCorrespondanceImport* ACorresp);
    // The ticked columns, in row order: what OK gives the source.
    QStringList Resultat() const { return FModele.Resultat(); }
    const TModeleChoixColonnes& Modele() const { return FModele; }

    // Where to open on the screen (the button's rectangle); a null top or left keeps the
    // dialog where it is on that axis.
    QRect PositionOuverture;

    TKXSkinListe* ListeSelection = nullptr;
    QWidget* PanelAnnulerOK = nullptr;
    TKXbsSkinButton* ButtonAnnuler = nullptr;
    TKXbsSkinButton* ButtonOK = nullptr;

protected:
    void showEvent(QShowEvent* AEvent) override;
    bool eventFilter(QObject* AObjet, QEvent* AEvent) override;

private:
    void DessinerEntete(TTarquoStringList* AListe, int ACol, QRect& ARect);
    void DessinerCellule(TTarquoStringList* AListe, int ACol, int ARow, QRect& ARect);
    void Disposer();

    TModeleChoixColonnes FModele;
    QImage FCocheVerte, FCocheVerteCadre, FCocheVideCadre, FCocheGriseCadre;
};

}  // namespace orv
