// A table's import run for one caller on the served planning, as one of his orders runs
// there: the lines of a ';'-separated UTF-8 text, the table's fields mapped column by
// column, every code the engine reported kept.
#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <QStringList>
#include <memory>
#include <vector>

#include "exchange/engine/ImportExport.h"
#include "exchange/formats/FormatsTexte.h"
#include "exchange/planning/OptionsFormatOV.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/schema/BaseXiOV.h"
#include "peers/controller/BancServeurDonnees.h"
#include "platform/CodePage.h"

namespace orv::test {

// The lines accepted; -1 when the source gave no mapping. ANbLignesIgnorees header lines
// are skipped; AChamps names the field of each column.
inline int ImporterPourAppelant(TBancServeurDonnees& ABanc, TImport& AImport, const TypeAppelant& AAppelant,
                                const QByteArray& ALignes, int ANbLignesIgnorees, const QStringList& AChamps,
                                std::vector<int>& ACodes) {
    QByteArray octets = ALignes;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::ReadOnly);
    TOptionsFormatImportOV options;
    TSourceImportTxt source(&tampon, u';', ANbLignesIgnorees, &options, TEncoding::UTF8());
    std::unique_ptr<TCorrespondanceImport> corresp;
    source.InitialiserCorrespondance(corresp);
    EXPECT_TRUE(corresp);
    if (!corresp) return -1;
    for (qsizetype k = 0; k < AChamps.size(); ++k)
        corresp->Associer(QString::number(k + 1),
                          AImport.GetChampParPath(AImport.GetPathChampParNomRef(AChamps[k])));
    ACodes.clear();
    int acceptees = -1;
    TBaseXiOV& servie = *ABanc.BaseServie();
    ABanc.Pipeline->ExecuterOrdre({nullptr, nullptr, AAppelant, 1}, [&](const TContexteAppel&) {
        Ref<ITransactionBase> transaction;
        servie.DebuterTransaction(false, transaction);
        acceptees = AImport.LancerImport(
            source, *corresp,
            [&](TypeCodeValidationImportExport ACode, const void*, const EExceptionImportExport*, int,
                const QStringList&) { ACodes.push_back(ACode); });
        transaction->Valider();
    });
    return acceptees;
}

}  // namespace orv::test
