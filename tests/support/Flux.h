// Reading back what a formatter wrote: the bytes of a formatter over a memory stream,
// and a formatter reading given bytes.
#pragma once

#include <QByteArray>

#include "foundation/types/BinaryFormatter.h"

namespace orv::test {

// What `f` wrote so far; its stream is a memory stream.
QByteArray Contenu(TCustomFormatter& f);

// A reader over the given bytes; `raise` as the formatter takes it.
template <class F = TBinaryFormatter>
struct Lecteur {
    TMemoryStream flux;
    F f;
    explicit Lecteur(const QByteArray& octets, bool raise = true) : f(TEncoding::UTF8(), raise, &flux) {
        flux.Charger(octets);
    }
};

}  // namespace orv::test
