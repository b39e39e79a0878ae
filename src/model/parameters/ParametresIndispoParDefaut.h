// The places of the day where a new teacher or a new degree group is unavailable, or
// wishes not to be, by default.
#pragma once

#include "foundation/runtime/EnsembleInteger.h"
#include "model/parameters/GenreRessource.h"
#include "model/parameters/ParametresBaseOV.h"

namespace orv {

class TParametresIndispoParDefaut : public TParametresBaseOV {
    ORV_CLASSE(TParametresIndispoParDefaut, TParametresBaseOV)
public:
    enum : uint32_t {
        cCmdEnseignantIndispo = 0,
        cCmdEnseignantVoeu = 1,
        cCmdPromotionIndispo = 2,
        cCmdPromotionVoeu = 3
    };

    void InitialiserValeurs() override;
    // Commands 0 to 3: "NombrePlaces" then "Place0", "Place1"...; every value is read
    // before the set changes.
    void AppliquerParametre(uint32_t ANumero, TDictionnaireParametres& AParametres) override;

    // "ORV_PARAM_BASES_INDISPODEFAUT": one row per place found in any of the four sets,
    // ascending, telling which sets hold it.
    bool DeclarerStructureSQL(const TypeStructuresTables& AStructures, TStructureTable& ATable) override;
    void RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, int32_t ALigne) override;
    int32_t NombreLignesSQL() override;

    const TypeEnsembleInteger& EnseignantIndispo() const { return FEnsembles[0]; }
    const TypeEnsembleInteger& EnseignantVoeu() const { return FEnsembles[1]; }
    const TypeEnsembleInteger& PromotionIndispo() const { return FEnsembles[2]; }
    const TypeEnsembleInteger& PromotionVoeu() const { return FEnsembles[3]; }

    // No comparison: every call stores a copy and records its command.
    void SetEnseignantIndispo(const TypeEnsembleInteger& AValeur) {
        Modifier(cCmdEnseignantIndispo, AValeur);
    }
    void SetEnseignantVoeu(const TypeEnsembleInteger& AValeur) { Modifier(cCmdEnseignantVoeu, AValeur); }
    void SetPromotionIndispo(const TypeEnsembleInteger& AValeur) { Modifier(cCmdPromotionIndispo, AValeur); }
    void SetPromotionVoeu(const TypeEnsembleInteger& AValeur) { Modifier(cCmdPromotionVoeu, AValeur); }

    // The teachers' set for Professeur, the degree groups' for Classe, empty otherwise.
    void IndisposParDefautDuGenre(TypeGenreRessource AGenre, TypeEnsembleInteger& AEnsemble) const;
    void VoeuxParDefautDuGenre(TypeGenreRessource AGenre, TypeEnsembleInteger& AEnsemble) const;

private:
    void Modifier(uint32_t ANumero, const TypeEnsembleInteger& AValeur);
    TypeEnsembleInteger PlacesExportees() const;

    TypeEnsembleInteger FEnsembles[4];  // by command number; places of the day
};

}  // namespace orv
