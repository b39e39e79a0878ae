// The parameter blocks of a planning base: each holds one group of settings (time grid,
// configuration switches, hour labels...). Every persistent parameter has a command
// number, unique within its block; a change is recorded as that command with its typed
// values (one value under the empty name, several under short distinct names), and
// replaying the command through ExecuterCommande gives the same value back. Some
// parameters announce their changes on the base's publisher under a short tag.
#pragma once

#include <QString>

#include "foundation/types/ParametresBase.h"
#include "foundation/types/ValeursTypees.h"
#include "model/sql/GestionStructure.h"

namespace orv {

class TParametresBaseOV : public TParametresBase, public virtual IGestionStructureParam {
    ORV_CLASSE(TParametresBaseOV, TParametresBase)
    ORV_INTERFACES(TParametresBase, IGestionStructureParam)
public:
    // The block's SQL table "ORV_PARAM_BASES_<group>": its name and columns, in order.
    // False when the block has no SQL table (the default).
    bool DeclarerStructureSQL(const TypeStructuresTables& AStructures, TStructureTable& ATable) override;
    // Fills row ALigne (from 1) into the columns found by name.
    void RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, int32_t ALigne) override;
    int32_t NombreLignesSQL() override;

    // Tells the subscribers of ATag that the parameter changed; AValeur points at the
    // stored value.
    void NotifierApresModification(const QString& ATag, void* AValeur);

protected:
    // The common way of a setter: nothing when the value is unchanged; otherwise the
    // open transactions keep a copy of the block, the value is stored, the command
    // ANumero is recorded with the parameters AParametres() builds from the stored
    // value (unless the base does not record), and the change is announced under ATag
    // when there is one. Answers whether the value changed.
    template <class T, class F>
    bool ModifierParametre(T& AChamp, const T& AValeur, int32_t ANumero, F&& AParametres,
                           const QString& ATag = QString()) {
        if (AChamp == AValeur) return false;
        AvantModification();
        AChamp = AValeur;
        if (!SansEnregistrement()) EnregistrerCommande(ANumero, AParametres(), false);
        if (!ATag.isEmpty()) NotifierApresModification(ATag, &AChamp);
        return true;
    }
};

}  // namespace orv
