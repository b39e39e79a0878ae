// The families' table of the catalogue: the export writes one line per sub-family with its
// family and the kinds of object that use it; the import creates the families, gives a
// found one the kinds it lacks, and creates the sub-families, through the family services.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "exchange/engine/ChampsImportExport.h"
#include "exchange/planning/ExportUtilitaires.h"
#include "exchange/planning/ImportExportOV.h"
#include "model/planning/Famille.h"

namespace orv {

class TRechercheCreationOV;

ORV_RESOURCESTRING(ImportFamille_RS_GenreInconnu,
                   u"La valeur \"%s\" ne correspond pas à un utilisateur de famille");

// The display name of a kind of object, which the table writes and reads.
QString NomGenreFamille(TypeGenreFamilles AGenre);

// A list of kinds of object, each named as NomGenreFamille names it, case and accents
// ignored. An unknown name refuses the value with one message per unknown item.
class TChampImportListeGenre : public TChampImportListe {
public:
    using TChampImportListe::TChampImportListe;
    void SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat, bool AAutoCorrection) override;
    // The kind of the value at AIndex; GF_Professeurs outside the list.
    TypeGenreFamilles GetGenreFamille(int AIndex) const;
    // The kind named so; false when none is.
    static bool GenreDeNom(const QString& ANom, TypeGenreFamilles& AGenre);
};

class TExportFamille : public TExportOV {
public:
    using TExportOV::TExportOV;

    void DeclarerChamps() override;
    // Every sub-family, by family then name: a family without any gives no line.
    void InitialiserExport(TCibleExport& ACible) override;
    bool ProchainTupleExport(TCibleExport& ACible, TCorrespondanceExport& ACorresp) override;
    TypeListeString GetNomRefChampsParNomColonneAffichage(const QString& ANomColonne) override;

    static TListeViewImportExportChamps ConstruireListeViewChamps(bool ASurModeAutomatique);

private:
    std::vector<uint32_t> FListeFamille;  // sub-families
    TChampExportString *FNumero = nullptr, *FFamille = nullptr, *FRubrique = nullptr;
    TChampExportListeSimple* FGenres = nullptr;
};

class TImportFamille : public TImportOV {
public:
    explicit TImportFamille(TBaseXiOV* ABase = nullptr);
    ~TImportFamille() override;

    void DeclarerChamps() override;
    void InitialiserImport(TCorrespondanceImport& ACorresp) override;
    // In a dry run every line is accepted. Otherwise false when a family can be neither
    // found nor made for one of the kinds, or the kind cannot be added to it; what the
    // kinds before made stays.
    bool ValiderTuple(int ANumeroLigne, TCorrespondanceImport& ACorresp,
                      const TypeHandlerImportExport& AHandlerErreur) override;
    void ValiderEtTransfererImport(const TypeHandlerImportExport&, TCorrespondanceImport&) override {}

    static const std::vector<TypeViewImportExportPRS>& ListeViewChamps();

private:
    std::unique_ptr<TRechercheCreationOV> FRecherche;
    TChampImportString *FFamille = nullptr, *FRubrique = nullptr;
    TChampImportListeGenre* FGenres = nullptr;
};

}  // namespace orv
