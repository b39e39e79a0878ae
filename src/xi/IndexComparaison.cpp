/*
 * Compiles the run-time-compared index algorithms once for their users, and supplies three helpers
 * around them. The radix sort serves the sorting by codes of keys made of integers. The two others
 * work on a table's field descriptions: one turns a boolean field's name into a filter and its
 * declaration, the other scans the table's hooks for an index that fits given fields.
 */
#include "xi/IndexComparaison.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "xi/ComparaisonsIndex.h"
#include "xi/EntreesIndex.h"
#include "xi/IndexComparaisonChamps.h"
#include "xi/IndexComparaisonImpl.h"
#include "xi/MergeSort.h"
#include "xi/TriEntreesIndex.h"

template class std::vector<orv::TEntreeChargeeIndex>;
template class std::vector<orv::TEntreeTrieeIndex>;
template class std::vector<orv::TPartieTriIndex>;

namespace orv {

template class TMergeSort<TArticleXi_*, TOrdreEntrees>;
template class TEntreesIndex<true>;
template class TIndexComparaisonImpl<TComparaisonRoutine>;

TEntreeCodee* TrierEntreesCodees(TEntreeCodee* entrees, TEntreeCodee* tampon, size_t nombre) {
    // The counts of every byte of the codes, in one pass; a byte that all codes share
    // takes no pass (most keys use a few bits of their fields).
    std::array<std::array<uint32_t, 256>, 8> comptes{};
    for (size_t i = 0; i < nombre; ++i) {
        const uint64_t c = entrees[i].Code;
        for (uint32_t k = 0; k < 8; ++k) ++comptes[k][(c >> (8 * k)) & 0xff];
    }
    TEntreeCodee* source = entrees;
    TEntreeCodee* cible = tampon;
    for (uint32_t k = 0; k < 8 && nombre > 0; ++k) {
        auto& compte = comptes[k];
        // Passes only reorder entries, so the counts taken at the start stay valid and entry 0 can
        // stand for all.
        if (compte[(source[0].Code >> (8 * k)) & 0xff] == nombre) continue;
        uint32_t place = 0;
        // Counts become starting places: 2, 0, 3 turn into 0, 2, 2.
        for (uint32_t& c : compte) place += std::exchange(c, place);
        // Reading forwards keeps entries with equal bytes in their order, which preserves the work
        // of the lower bytes.
        for (size_t i = 0; i < nombre; ++i) cible[compte[(source[i].Code >> (8 * k)) & 0xff]++] = source[i];
        std::swap(source, cible);
    }
    // After an odd number of passes the result lies in `tampon`, so callers must read through this
    // pointer.
    return source;
}

TypeDeclaration DeclIndexParChampBooleen(const TXi* xi, QStringView nom, bool unique,
                                         std::unique_ptr<TObjetIndex>& filtre) {
    filtre.reset();
    if (nom.isEmpty()) return DeclIndexSansFiltre(unique);
    const bool inverse = nom.startsWith(u'!');
    // "!Actif" looks up "Actif" and inverts the filter.
    const QStringView nomChamp = inverse ? nom.mid(1) : nom;
    const TInfoChamp* c = TInfosChamps::GetInfoChamp(xi->GetInfosChamps(), nomChamp);
    if (!c) throw EExceptionErreurCreationIndex(XiChamps_RS_ChampInexistant, {nomChamp.toString()});
    if (c->FTypeInfo != TypeInfo<bool>())
        throw EExceptionErreurCreationIndex(XiChamps_RS_ChampNonBooleen, {nomChamp.toString()});
    auto f = TFiltreChampBool::Creer(uint32_t(c->FOffset), unique, inverse);
    const TypeDeclaration d = f->Declaration();
    filtre = std::move(f);
    return d;
}

TIndexComparaison_* ChercherIndexSurChamps(const TXi* xi, const std::vector<const TInfoChamp*>& champs) {
    TIndexComparaison_* nonUnique = nullptr;
    if (!xi || champs.empty()) return nullptr;
    for (int32_t i = 0; i < xi->NombreHooks(); ++i) {
        auto* index = dynamic_cast<TIndexComparaison_*>(xi->Hook(i));
        // A filtered index may leave articles out, so a lookup through it could miss some.
        if (!index || !index->SansFiltre()) continue;
        const auto& cles = index->Champs();
        if (cles.size() < champs.size()) continue;
        // Fields match by descriptor address: {B, A} fits a key A, B, C but not A, C, B.
        if (!std::is_permutation(champs.begin(), champs.end(), cles.begin(),
                                 cles.begin() + ptrdiff_t(champs.size())))
            continue;
        // Uniqueness covers the whole key: an index unique on A, B also answers for A alone, where
        // articles may tie.
        if (index->Unique()) return index;
        if (!nonUnique) nonUnique = index;
    }
    return nonUnique;
}

}  // namespace orv
