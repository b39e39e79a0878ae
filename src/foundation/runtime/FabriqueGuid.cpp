/*
 * Makes random GUIDs through Qt; both text forms start from CreateTGUID, and the hexadecimal one
 * writes the bytes given by Octets.
 */
#include "foundation/runtime/FabriqueGuid.h"

#include <QUuid>

#include "foundation/runtime/Empreintes.h"

namespace orv {

TGUID TKXFactoryGUID::CreateTGUID() {
    // Version 4, from the system's random source.
    const QUuid u = QUuid::createUuid();
    TGUID g;
    // Copied field by field, so each number keeps its value whatever the byte order.
    g.D1 = u.data1;
    g.D2 = u.data2;
    g.D3 = u.data3;
    for (size_t i = 0; i < 8; ++i) g.D4[i] = u.data4[i];
    return g;
}

QString TKXFactoryGUID::CreateGUID() {
    return CreateTGUID().ToString();
}

QString TKXFactoryGUID::CreateGUIDHexa() {
    return GUIDHexa(CreateTGUID());
}

QString TKXFactoryGUID::GUIDHexa(const TGUID& AGuid) {
    const auto octets = AGuid.Octets();
    return TamponVersHexa(octets.data(), octets.size());
}

}  // namespace orv
