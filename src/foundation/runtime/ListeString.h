// TypeListeString: the ordered list of strings with value semantics that travels
// wherever a handful of texts goes together (event paths, converter names, enumeration
// names). It is the object list's template over strings: copies share their storage
// until one of them changes it, and the same position conventions hold. Texts are
// equal when their UTF-16 code units are; without a comparison method they sort
// ordinally, code unit by code unit, a proper prefix first.
#pragma once

#include <QString>

#include "foundation/runtime/ListeObjet.h"

namespace orv {

using TStringDynArray = TDynArray<QString>;

// Code unit by code unit as unsigned 16-bit values; a proper prefix comes first.
struct TOrdreChaineOrdinal {
    static int32_t Comparer(const QString& A, const QString& B);
};

class TypeListeString : public TypeListeValeurs<QString, TOrdreChaineOrdinal> {
    using TBase = TypeListeValeurs<QString, TOrdreChaineOrdinal>;

public:
    using TBase::TBase;
    TypeListeString() = default;
    TypeListeString(const TBase& AListe) : TBase(AListe) {}

    // Replaces the string at the normalised position N (a negative N counts from the
    // end); raises ERangeError, changing nothing, outside the list.
    void SetValVerifie(int32_t N, const QString& X);

    // The elements in list order, ASeparateur put before an element whenever the text
    // built so far is not empty (so leading empty elements leave no trace).
    QString Join(const QString& ASeparateur) const;
    QString JoinComma() const { return Join(QStringLiteral(", ")); }
};

}  // namespace orv
