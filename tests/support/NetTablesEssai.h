// Writing and reading one net table through the formatter in the tests of the net
// forms, and the bytes of a table as an older version wrote it. Header only.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <vector>

#include "foundation/types/BinaryFormatter.h"
#include "persistance/NetXi.h"
#include "support/FormesAnciennesNet.h"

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

// Every text, number and flag of a record set, through its descriptor, to a value that no
// read gives: what an earlier read that was given up leaves in a record.
inline void SalirRecordEssai(const TypeDesc& AType, void* AValeur) {
    switch (AType.Kind) {
        case TTypeKind::tkRecord:
            for (const TChampDesc& c : AType.Champs) SalirRecordEssai(*c.TypeChamp(), c.Dans(AValeur));
            break;
        case TTypeKind::tkUString:
            *static_cast<QString*>(AValeur) = u"sale"_qs;
            break;
        case TTypeKind::tkFloat:
            if (AType.Taille == sizeof(double)) *static_cast<double*>(AValeur) = 1.5;
            break;
        default:
            if (AType.EcrireOrdinal) AType.EcrireOrdinal(AValeur, 7);
            break;
    }
}

// The articles written through ANet one after the other into one stream, then read back
// one by one into a used record (SalirRecordEssai), against the conversion of the same
// net record through the serialiser's native form: one line per article that differs or
// fails, empty when all agree.
template <class TArticle>
QStringList EcartsLectureDirecteEssai(TNetXi& ANet, const std::vector<TArticle>& AArticles) {
    const TypeDesc& type = *TypeInfo<TArticle>();
    TBinaryFormatter f(TEncoding::UTF8(), true);
    for (const TArticle& a : AArticles) ANet.EcrireArticleVersFlux(&a, 1, &f);
    f.GetStream()->SetPosition(0);
    QStringList ecarts;
    for (size_t i = 0; i < AArticles.size(); ++i) {
        Ref<IResultat> erreur;
        ANet.ConvertirArticleVersNet(&AArticles[i], ANet.ConteneurArticle(), erreur, 1, false);
        TArticle attendu;
        ANet.ConvertirNetVersArticle(ANet.ConteneurArticle(), &attendu, erreur, false);
        if (erreur) ecarts << u"%1: %2"_qs.arg(i).arg(erreur->GetMessage());
        TArticle lu;
        SalirRecordEssai(type, &lu);
        ANet.LireArticleDepuisFlux(&lu, &f);
        if (ComparerValeurs(type, &lu, &attendu) != 0)
            ecarts << u"%1: %2 / %3"_qs.arg(i).arg(TexteValeur(type, &lu), TexteValeur(type, &attendu));
    }
    return ecarts;
}

}  // namespace orv::test
