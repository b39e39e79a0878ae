#include <gtest/gtest.h>

#include "foundation/runtime/Guid.h"
#include "foundation/types/BinaryFormatter.h"
#include "foundation/types/Mapping.h"
#include "support/Flux.h"

using namespace orv;
using orv::test::Contenu;
using orv::test::Lecteur;

// A GUID's last eight bytes are a fixed array: it travels as its 16 bytes in memory
// order, as a service's answer carries it.
TEST(GuidFormatter, AGuidTravelsAsItsSixteenBytesAndReadsBack) {
    const TGUID g = TGUID::FromText("{988F0D37-21DE-4D17-BADE-3E2A30EE991B}");
    TBinaryFormatter w(TEncoding::UTF8(), true);
    EXPECT_EQ(SerialiserValeur(w, *TypeInfo<TGUID>(), &g), 16);
    EXPECT_EQ(Contenu(w), QByteArray::fromHex("370D8F98DE21174DBADE3E2A30EE991B"));

    Lecteur l(Contenu(w));
    TGUID lu;
    EXPECT_EQ(DeserialiserValeur(l.f, *TypeInfo<TGUID>(), &lu), 16);
    EXPECT_EQ(lu, g);
}
