// The export engine's dBASE target: every exported column is a character field as wide
// as the view's field table says, and the table goes straight into the engine's output
// stream, which must allow seeking (the header is written again at the end).
#pragma once

#include <QIODevice>
#include <vector>

#include "exchange/engine/ImportExport.h"
#include "exchange/engine/ViewsImportExport.h"
#include "exchange/files/DBase.h"

namespace orv {

class TCibleExportDBase : public TCibleExport {
public:
    TCibleExportDBase(QIODevice* AStream, TOptionsFormatImportExport* AOptionsFormat);
    ~TCibleExportDBase() override;

    void InitialiserCible(TCorrespondanceExport& ACorresp) override;
    void ExporterTuple(TCorrespondanceExport& ACorresp) override;
    void FinaliserCible() override;
    TOptionsFormatImportExport* GetOptionsFormat() const override { return FOptionsFormat; }
    bool FormateDepuisValeurs() const override { return true; }
    void ExporterValeurs(const TValeursTupleExport& AValeurs) override;

    // Every column is a character field.
    virtual TypeGenreChampDBase GetGenreChamp(const TChampExport* AChamp) const;
    // The width of the field's path in the table, else of its composite parent's.
    virtual int GetLargeurChamp(const TChampExport* AChamp) const;

    const TListeViewImportExportChampsComplet& TableLongueur() const { return FTableLongueur; }
    void SetTableLongueur(TListeViewImportExportChampsComplet AValeur) {
        FTableLongueur = std::move(AValeur);
    }

private:
    QIODevice* FStream;  // not owned
    Possede<TFichierDBase_> FFichierDBase;
    std::vector<TInfoChampDBase*> FChampsDBase;  // owned by the file, in column order
    TOptionsFormatImportExport* FOptionsFormat;  // not owned
    TListeViewImportExportChampsComplet FTableLongueur;
};

}  // namespace orv
