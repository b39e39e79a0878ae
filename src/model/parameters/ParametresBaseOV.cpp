/*
 * Default answers for a block without an SQL table, and the relay of changes to the publisher;
 * without a publisher an announcement is dropped.
 */
#include "model/parameters/ParametresBaseOV.h"

namespace orv {

bool TParametresBaseOV::DeclarerStructureSQL(const TypeStructuresTables&, TStructureTable&) {
    return false;
}

void TParametresBaseOV::RemplirLigneSQL(TDictionnaireStructureChamp&, int32_t) {}

int32_t TParametresBaseOV::NombreLignesSQL() {
    return 1;
}

void TParametresBaseOV::NotifierApresModification(const QString& ATag, void* AValeur) {
    if (FPublisher) FPublisher->NotifierParametreBase(this, cNotifApresModification, ATag, AValeur);
}

}  // namespace orv
