#include "foundation/runtime/ListeString.h"

namespace orv {

int32_t TOrdreChaineOrdinal::Comparer(const QString& A, const QString& B) {
    const qsizetype n = std::min(A.size(), B.size());
    const QChar* a = A.constData();
    const QChar* b = B.constData();
    for (qsizetype i = 0; i < n; ++i) {
        if (a[i] != b[i]) return a[i].unicode() < b[i].unicode() ? -1 : 1;
    }
    return A.size() < B.size() ? -1 : (A.size() > B.size() ? 1 : 0);
}

void TypeListeString::SetValVerifie(int32_t N, const QString& X) {
    const int32_t p = N < 0 ? N + Count() : N;
    if (p < 0 || p >= Count()) throw ERangeError(SysConst_SRangeError);
    const QString x = X;  // X may live in this list's storage
    // The template keeps its storage to itself: replacing is a removal then an
    // insertion at the same place, both of which make the storage private first.
    Delete(p);
    Insert(p, x);
}

QString TypeListeString::Join(const QString& ASeparateur) const {
    QString r;
    for (const QString& s : *this) {
        if (!r.isEmpty()) r += ASeparateur;
        r += s;
    }
    return r;
}

}  // namespace orv
