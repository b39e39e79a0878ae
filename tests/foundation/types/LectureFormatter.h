#pragma once

// What the formatter tests read back: the bytes a formatter wrote to its memory stream, and
// a formatter reading given bytes.

#include <QByteArray>

#include "foundation/types/BinaryFormatter.h"

namespace orv::essai {

inline QByteArray Contenu(TCustomFormatter& f) {
    return static_cast<TMemoryStream*>(f.GetStream())->Donnees();
}

// A reader over the given bytes.
template <class F = TBinaryFormatter>
struct Lecteur {
    TMemoryStream flux;
    F f;
    explicit Lecteur(const QByteArray& octets, bool raise = true) : f(TEncoding::UTF8(), raise, &flux) {
        flux.Charger(octets);
    }
};

}  // namespace orv::essai
