/*
 * Scans a table's hooks for the first comparison index with the requested key and returns its row
 * order.
 */
#include "admin/users/OrdreIndexUtilisateurs.h"

#include "xi/IndexComparaison.h"
#include "xi/InfosChamps.h"
#include "xi/Xi.h"

namespace orv {

std::vector<uint32_t> NumerosDansOrdreIndex(TXi& AXi, const QStringList& AChamps) {
    for (int32_t i = 0; i < AXi.NombreHooks(); ++i) {
        auto* index = dynamic_cast<TIndexComparaison_*>(AXi.Hook(i));
        // Equal sizes keep the loop below in bounds and stop an index on (A, B) from matching a
        // request for A alone.
        if (!index || index->Champs().size() != size_t(AChamps.size())) continue;
        bool memes = true;
        for (qsizetype c = 0; c < AChamps.size() && memes; ++c)
            memes = index->Champs()[size_t(c)] && index->Champs()[size_t(c)]->FNomChamp == AChamps[c];
        if (!memes) continue;
        std::vector<uint32_t> numeros;
        index->ListeNumeros(numeros);
        return numeros;
    }
    return AXi.ListeNumeros();
}

}  // namespace orv
