// The two screens of an export's field choice over the kit's skinned list: the check list
// "Sélection des champs à exporter" (a tick column, the labels, two arrows in the list's
// header) and the preview grid, one column per exported field, whose header key opens the
// check list. The rules are in ModeleExportSelectionChamps.h.
#pragma once

#include <QImage>
#include <QRect>
#include <functional>

#include "exchange/screens/ModeleExportSelectionChamps.h"
#include "foundation/runtime/ResourceString.h"
#include "ui/kit/forms/Cadre.h"
#include "ui/kit/forms/SkinFormArrondie.h"
#include "ui/kit/lists/ProtocoleListe.h"

namespace orv {

class TKXSkinListe;
class TKXbsSkinButton;
class TKXFlatBoutonImage;
class TTarquoStringList;

ORV_RESOURCESTRING(SelectionExport_RS_Titre, u"Sélection des champs à exporter");
ORV_RESOURCESTRING(SelectionExport_RS_ChampsAExporter, u"Champs à exporter");
ORV_RESOURCESTRING(SelectionExport_RS_Annuler, u"Annuler");
ORV_RESOURCESTRING(SelectionExport_RS_Valider, u"Valider");

class TFicheExportSelectionChamps : public TKXSkinFormArrondie {
public:
    explicit TFicheExportSelectionChamps(QWidget* AOwner = nullptr);

    // The table is not owned; the list is laid out for its fields.
    void Initialiser(TViewImportExportTable* AViewTable);
    // Where the dialog opens (left and top), moved back inside the nearest screen.
    QRect PositionOuverture;

    TModeleFicheExportSelectionChamps& Modele() { return FModele; }
    // A click as the mouse gives it: the tick column of the title or of a data row (ALigne
    // from 0), or the label of a data row, which selects it.
    void Cliquer(int ALigne, bool ADansCoches);
    void BtnUpClick();
    void BtnDownClick();
    // The list's selected rows, from 0.
    std::vector<int> LignesSelectionnees() const;

    TKXSkinListe* ListeSelection = nullptr;
    TKXbsSkinButton* ButtonAnnuler = nullptr;
    TKXbsSkinButton* ButtonOK = nullptr;
    TKXFlatBoutonImage* BoutonMonter = nullptr;
    TKXFlatBoutonImage* BoutonDescendre = nullptr;

protected:
    void showEvent(QShowEvent* AEvent) override;
    bool eventFilter(QObject* AObjet, QEvent* AEvent) override;

private:
    void MettreAJourBoutons();
    void Selectionner(int ALigne);
    void DessinerEntete(TTarquoStringList* AListe, int ACol, QRect& ARect);
    void DessinerCellule(TTarquoStringList* AListe, int ACol, int ARow, QRect& ARect);

    TModeleFicheExportSelectionChamps FModele;
    int FLargeurLibelles = 190;
    QImage FCocheVerte, FCocheVerteCadre, FCocheVideCadre, FCocheGriseCadre;
};

class TFrameExportSelectionChamps : public TKXFrame, public TEvenementsListe {
public:
    explicit TFrameExportSelectionChamps(QWidget* AOwner = nullptr);

    // Neither view is owned; ASurModification follows every change of the export's fields.
    void Initialiser(TViewExportBase* AViewBase, TViewExportCible* AViewCible,
                     std::function<void()> ASurModification);
    // The preview run again and the grid rebuilt, its first column and row kept.
    void Actualiser();
    // The header key: the check list, then the preview again on "Valider".
    void ButtonChoixColonnesClick();
    // The keys of the grid (Delete, arrows with or without Shift, Tab); false when ignored.
    bool Touche(int AKey, Qt::KeyboardModifiers AModificateurs);

    TModeleFrameExportSelectionChamps& Modele() { return FModele; }
    TKXSkinListe* AffListe = nullptr;

    void SurTailleColonneChangee(int ANumero) override;
    void SurSuppression() override;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;
    bool eventFilter(QObject* AObjet, QEvent* AEvent) override;

private:
    // Shrinks the list to whole rows.
    void AjusterLignesEntieres();
    void Changement();
    void DessinerEntete(TTarquoStringList* AListe, int ACol, QRect& ARect);
    void DessinerCellule(TTarquoStringList* AListe, int ACol, int ARow, QRect& ARect);

    TModeleFrameExportSelectionChamps FModele;
    TViewExportBase* FViewBase = nullptr;  // not owned
    std::function<void()> FSurModification;
    bool FReconstruction = false;  // widths set while rebuilding are not the user's
};

}  // namespace orv
