// The base classes of the planning's own exports and imports: both work on one open
// planning base, and the imports report what they created or modified with the product's
// table of texts, one row per kind of object.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "exchange/engine/ImportExport.h"
#include "exchange/import/ImportAvecRapport.h"
#include "foundation/runtime/ListeString.h"

namespace orv {

class TBaseXiOV;

// The kinds an import counts under, in the order of the report's table.
const std::vector<TypeMessageRapportImport>& MessagesRapportImportOV();

class TExportOV : public TExport {
public:
    // ABase: the planning base the export walks; nil, the open base when the fields are
    // declared (the server's exports name the base they serve).
    explicit TExportOV(TBaseXiOV* ABase = nullptr) : FBaseFixee(ABase) {}

    // Binds the export to its base and clears the automatic-export flag; each subclass
    // declares its fields after calling it.
    void DeclarerChamps() override;
    // The reference names of the fields shown under a display column.
    virtual TypeListeString GetNomRefChampsParNomColonneAffichage(const QString& ANomColonne) = 0;

    TBaseXiOV* XiBase() const { return FXiBase; }
    bool SurExportAutomatique() const { return FSurExportAutomatique; }
    void SetSurExportAutomatique(bool AValeur) { FSurExportAutomatique = AValeur; }

protected:
    TBaseXiOV* FXiBase = nullptr;  // not owned
    bool FSurExportAutomatique = false;

private:
    TBaseXiOV* FBaseFixee;
};

class TImportOV : public TImportAvecRapport {
public:
    explicit TImportOV(TBaseXiOV* ABase = nullptr) : FBaseFixee(ABase) {}

    void DeclarerChamps() override;
    // The inherited start, then the product's texts of the report.
    void InitialiserImport(TCorrespondanceImport& ACorresp) override;

    TBaseXiOV* XiBase() const { return FXiBase; }

protected:
    TBaseXiOV* FXiBase = nullptr;  // not owned

private:
    TBaseXiOV* FBaseFixee;
};

// The name of a teacher status; empty when the number is not a status.
QString GetNomStatutProfesseur(TBaseXiOV* ABase, uint32_t AStatut);

}  // namespace orv
