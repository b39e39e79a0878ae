// The history of the automatic imports in the about-the-base window: for each kind of
// table, its last import (the last success, else the last failure), in black when it went
// well and in red otherwise, with a hint that says which file and when. The rules and
// texts are the model's; the frame draws them in a skinned list that selects nothing.
//
// Main thread only. The records are read once, when the model is made.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/runtime/ResourceString.h"
#include "ui/kit/forms/Cadre.h"
#include "ui/kit/lists/ProtocoleListe.h"

class QLabel;

namespace orv {

class TBaseXiOV;
class TKXSkinListe;
class TTarquoStringList;

ORV_RESOURCESTRING(InformationImportAuto_RS_Titre, u"Derniers imports automatiques réalisés");
ORV_RESOURCESTRING(InformationImportAuto_RS_ColTable, u"Table");
ORV_RESOURCESTRING(InformationImportAuto_RS_ColDate, u"Date");
ORV_RESOURCESTRING(InformationImportAuto_RS_ColFichier, u"Fichier");
ORV_RESOURCESTRING(InformationImportAuto_RS_LeA, u"le %s à %s");
ORV_RESOURCESTRING(InformationImportAuto_RS_BulleSucces, u"Fichier %s importé le %s à %s");
ORV_RESOURCESTRING(InformationImportAuto_RS_BulleErreur,
                   u"Erreur(s) détectée(s) sur le fichier %s importé le %s à %s");

class TModeleInformationImportAuto {
public:
    // The records of ABase's history, one per kind that has one, in the kinds' order.
    explicit TModeleInformationImportAuto(TBaseXiOV* ABase);

    int NombreImportsAuto() const { return int(FLignes.size()); }
    // Column 0 the table, 1 "le <date> à <time>", 2 the folder and the file; empty outside.
    QString TexteCellule(int ACol, int ARow) const;
    bool SansErreur(int ARow) const;
    // Empty when the row is not one.
    QString Bulle(int ARow) const;
    // The height the about-the-base window gives the history's panel: 18 per record and 68.
    int HauteurPanneau() const { return 18 * NombreImportsAuto() + 68; }

    // The column widths for a list of that width: 80, 130 and the rest.
    static std::vector<int> LargeursColonnes(int ALargeurListe);

private:
    struct TLigne {
        QString Table, Chemin, Fichier;
        TDateTime Date = 0;
        bool SansErreur = false;
    };
    std::vector<TLigne> FLignes;
};

class TFrameInformationImportAuto : public TKXFrame, public TEvenementsListe {
public:
    explicit TFrameInformationImportAuto(TBaseXiOV* ABase, QWidget* AOwner = nullptr);
    ~TFrameInformationImportAuto() override;

    QWidget* PanelHistorique;
    QLabel* LabelTitreHistorique;
    TKXSkinListe* ListeImportAuto;

    int NombreImportsAuto() const { return FModele.NombreImportsAuto(); }
    const TModeleInformationImportAuto& Modele() const { return FModele; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void DessinerCellule(TTarquoStringList* AListe, int ACol, int ARow, QRect& ARect);

    TModeleInformationImportAuto FModele;
};

}  // namespace orv
