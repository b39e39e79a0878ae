// The order of a users-base table's index on named fields, for the screens that list its
// rows as the index sorts them (the groups by name, the users by login).
#pragma once

#include <QStringList>
#include <cstdint>
#include <vector>

namespace orv {

class TXi;

// The row numbers in the order of AXi's index whose key is exactly AChamps; number order
// when the table has no such index.
std::vector<uint32_t> NumerosDansOrdreIndex(TXi& AXi, const QStringList& AChamps);

}  // namespace orv
