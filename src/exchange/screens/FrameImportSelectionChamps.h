// The mapping grid over the kit's skinned list: one column per source column, its field in
// the header (a click there opens the field menu, grouped by category), the dry run's lines
// below in red where something will be changed, ignored or refused, and the missing
// mandatory fields above. The rules are TModeleSelectionChamps'.
#pragma once

#include <QString>
#include <functional>

#include "exchange/screens/ModeleSelectionChamps.h"
#include "ui/kit/forms/Cadre.h"

class QLabel;

namespace orv {

class TKXSkinListe;
class TTarquoStringList;

class TFrameImportSelectionChamps : public TKXFrame {
public:
    explicit TFrameImportSelectionChamps(QWidget* AOwner = nullptr);
    ~TFrameImportSelectionChamps() override;

    // The objects are not owned; AColonnes are the source's columns.
    void Initialiser(TViewImportSimulation* AVue, TViewImportExportTable* ATable, TImport* AImport,
                     TCorrespondanceImport* ASauvegardee, const QStringList& AColonnes);
    // Hides the grid and the message, and removes the columns.
    void Vider();
    // The grid and its message drawn again from the model.
    void Reafficher();
    // The column takes that field (a menu choice), then the change is told.
    void Choisir(const QString& AColonne, const QString& APath);
    // Opens the field menu of a column at that point of the screen.
    void OuvrirMenu(const QString& AColonne, QPoint APoint);

    TModeleSelectionChamps& Modele() { return FModele; }
    TCorrespondanceImport* GetCorrespondance() const { return FModele.Travail(); }
    // Called after every change of the mapping or of the columns.
    std::function<void()> SurModification;
    // Delete removes the selected column from the source's columns (sources whose columns
    // are chosen among many).
    bool SuppressionColonnes = false;
    // For those sources: Delete on, and the list's key button opens the column choice over
    // these (group, column) pairs; OK makes the ticked columns the source's, then the change
    // is told.
    void ActiverChoixColonnes(std::vector<std::pair<QString, QString>> AOfferts);
    void ChoisirColonnes();

    QLabel* LabelChampsObligatoires = nullptr;
    QLabel* LabelMessageErreur = nullptr;
    TKXSkinListe* AffListe = nullptr;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;
    bool eventFilter(QObject* AObjet, QEvent* AEvent) override;

private:
    QString ColonneDe(const TTarquoStringList* AListe, int ACol) const;
    void DessinerEntete(TTarquoStringList* AListe, int ACol, QRect& ARect);
    void DessinerCellule(TTarquoStringList* AListe, int ACol, int ARow, QRect& ARect, uint8_t AEtat);

    TModeleSelectionChamps FModele;
    std::vector<std::pair<QString, QString>> FColonnesOffertes;
};

}  // namespace orv
