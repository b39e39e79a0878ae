// Writing and reading one net table through the formatter in the tests of the net
// forms, and the bytes of a table as an older version wrote it. Header only.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <vector>

#include "foundation/types/BinaryFormatter.h"
#include "support/FormesAnciennesNet.h"
#include "xi/NetXi.h"

namespace orv::test {

inline QByteArray EcrireNetTableEssai(TNetXi& ANet) {
    TBinaryFormatter f(TEncoding::UTF8(), true);
    ANet.Serialiser(&f, TFSComplet::Format());
    return f.GetStream()->Memoire()->Donnees();
}

// The messages of what the read reported, depth first; a raised stream error's text alone.
inline QStringList LireNetTableEssai(TNetXi& ANet, const QByteArray& AOctets) {
    TBinaryFormatter f(TEncoding::UTF8(), true);
    f.GetStream()->Memoire()->Charger(AOctets);
    try {
        ANet.Deserialiser(&f, TFSComplet::Format());
    } catch (const EExceptionDeserializationNetDonnee& e) {
        QStringList l;
        for (const Ref<IResultat>& r : e.GetResultat()->GetTousLesResultats()) l << r->GetMessage();
        return l;
    } catch (const std::exception& e) {
        return {MessageDe(e)};
    }
    return {};
}

// The header (last ident, count), then each record, behind the article canary "ArTi"
// when ACanari (bases from 8.0.2).
inline QByteArray TableAncienneEssai(uint32_t ADernierIdent, const std::vector<QByteArray>& ARecords,
                                     bool ACanari = false) {
    TEcrivainFormesAnciennes e;
    e.Cardinal(ADernierIdent).Cardinal(uint32_t(ARecords.size()));
    QByteArray r = e.Octets();
    for (const QByteArray& o : ARecords) r += (ACanari ? QByteArray("ArTi") : QByteArray()) + o;
    return r;
}

}  // namespace orv::test
