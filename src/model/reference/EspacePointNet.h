// The web space a member of staff may use.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/runtime/ResourceString.h"
#include "foundation/types/TypeDesc.h"

namespace orv {

enum class TypeEspacePointNet : uint8_t { EPN_Aucun = 0, EPN_Secretariat = 1, EPN_Appariteur = 2 };
ORV_ENUMERATION(TypeEspacePointNet, "EPN_Aucun", "EPN_Secretariat", "EPN_Appariteur");

ORV_RESOURCESTRING(Chaines_OV_RS_Secretariat, u"Secrétariat");
ORV_RESOURCESTRING(Chaines_OV_RS_Appariteur, u"Appariteur");

// The space's name in the running language; empty for none.
inline void LibelleEspacePointNet(TypeEspacePointNet AEspace, QString& ALibelle) {
    switch (AEspace) {
        case TypeEspacePointNet::EPN_Secretariat:
            ALibelle = LoadResString(Chaines_OV_RS_Secretariat);
            return;
        case TypeEspacePointNet::EPN_Appariteur:
            ALibelle = LoadResString(Chaines_OV_RS_Appariteur);
            return;
        case TypeEspacePointNet::EPN_Aucun:
            break;
    }
    ALibelle.clear();
}

}  // namespace orv
