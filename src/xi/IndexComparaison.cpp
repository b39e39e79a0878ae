#include "xi/IndexComparaison.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orv {

template class TMergeSort<TArticleXi_*, TOrdreEntrees>;
template class TEntreesIndex<true>;
template class TIndexComparaisonImpl<TComparaisonRoutine>;
template class TIndexComparaisonImpl<TComparaisonRoutinePrefixe>;

TypeDeclaration DeclIndexParChampBooleen(const TXi* xi, QStringView nom, bool unique,
                                         std::unique_ptr<TObjetIndex>& filtre) {
    filtre.reset();
    if (nom.isEmpty()) return DeclIndexSansFiltre(unique);
    const bool inverse = nom.startsWith(u'!');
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
        if (!index || !index->SansFiltre()) continue;
        const auto& cles = index->Champs();
        if (cles.size() < champs.size()) continue;
        if (!std::is_permutation(champs.begin(), champs.end(), cles.begin(),
                                 cles.begin() + ptrdiff_t(champs.size())))
            continue;
        if (index->Unique()) return index;
        if (!nonUnique) nonUnique = index;
    }
    return nonUnique;
}

namespace {

// Below that many records a sort on the index's comparison costs less than the keys.
constexpr size_t kMinOrdreOctetsIdx = 32;

void AjouterOctetsGrandBoutiste(uint64_t v, int32_t taille, QByteArray& cle) {
    for (int32_t i = taille - 1; i >= 0; --i) cle.append(char(uint8_t(v >> (8 * i))));
}

// Appends the byte key of one field; false for a field without one. Texts take the
// cheaper keys without collator (`latine`) or the collation keys, one kind for a column.
bool AjouterOctetsChampIdx(const TInfoChamp& champ, const void* record, bool latine, QByteArray& cle) {
    const char* p = static_cast<const char*>(record) + champ.FOffset;
    const TypeDesc* t = champ.FTypeInfo;
    if (t == TypeInfo<QString>()) {
        const QString& texte = *reinterpret_cast<const QString*>(p);
        if (latine) return AjouterCleTriLatine(texte, cle);
        AjouterCleTriTexte(texte, cle);
        return true;
    }
    if (t == TypeInfo<uint32_t>()) {
        uint32_t v;
        std::memcpy(&v, p, sizeof v);
        AjouterOctetsGrandBoutiste(v, 4, cle);
        return true;
    }
    if (t == TypeInfo<int32_t>()) {
        int32_t v;
        std::memcpy(&v, p, sizeof v);
        AjouterOctetsGrandBoutiste(uint32_t(v) ^ 0x80000000u, 4, cle);
        return true;
    }
    if (t == TypeInfo<double>()) {
        double v;
        std::memcpy(&v, p, sizeof v);
        if (std::isnan(v)) return false;
        if (v == 0) v = 0;  // -0 ties with 0
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        // Negative values reversed, all below the positive ones.
        bits = (bits >> 63) ? ~bits : bits | (uint64_t(1) << 63);
        AjouterOctetsGrandBoutiste(bits, 8, cle);
        return true;
    }
    return false;
}

bool ConstruireOctetsIdx(const std::vector<const TInfoChamp*>& champs,
                         const std::vector<const void*>& records, bool latine, QByteArray& octets,
                         std::vector<int32_t>& debuts) {
    octets.clear();
    debuts.clear();
    debuts.reserve(records.size() + 1);
    for (const void* r : records) {
        debuts.push_back(int32_t(octets.size()));
        for (const TInfoChamp* c : champs)
            if (!c || !AjouterOctetsChampIdx(*c, r, latine, octets)) return false;
    }
    debuts.push_back(int32_t(octets.size()));
    return true;
}

}  // namespace

bool OrdreSelonOctets(const std::vector<const TInfoChamp*>& champs, const std::vector<const void*>& records,
                      const std::vector<uint32_t>& numeros, std::vector<int32_t>& ordre,
                      std::vector<bool>& egaux) {
    if (records.size() < kMinOrdreOctetsIdx || champs.empty()) return false;
    QByteArray octets;
    std::vector<int32_t> debuts;
    octets.reserve(qsizetype(records.size() * champs.size() * 16));
    if (!ConstruireOctetsIdx(champs, records, true, octets, debuts) &&
        !ConstruireOctetsIdx(champs, records, false, octets, debuts))
        return false;
    const auto* base = reinterpret_cast<const unsigned char*>(octets.constData());
    const auto comparer = [&](int32_t a, int32_t b) {
        const int32_t la = debuts[size_t(a) + 1] - debuts[size_t(a)];
        const int32_t lb = debuts[size_t(b) + 1] - debuts[size_t(b)];
        const int c =
            std::memcmp(base + debuts[size_t(a)], base + debuts[size_t(b)], size_t(std::min(la, lb)));
        return c != 0 ? c : la - lb;
    };
    ordre.resize(records.size());
    for (size_t i = 0; i < ordre.size(); ++i) ordre[i] = int32_t(i);
    std::sort(ordre.begin(), ordre.end(), [&](int32_t a, int32_t b) {
        const int c = comparer(a, b);
        return c != 0 ? c < 0 : numeros[size_t(a)] < numeros[size_t(b)];
    });
    egaux.assign(ordre.size(), false);
    for (size_t i = 1; i < ordre.size(); ++i) egaux[i] = comparer(ordre[i - 1], ordre[i]) == 0;
    return true;
}

TChargementIndexes::TChargementIndexes(TXi* xi) {
    for (int32_t i = 0; i < xi->NombreHooks(); ++i)
        if (auto* index = dynamic_cast<TIndexComparaison_*>(xi->Hook(i))) FIndexes.push_back(index);
    for (TIndexComparaison_* index : FIndexes) index->DebuterChargement();
}

TChargementIndexes::~TChargementIndexes() {
    try {
        Terminer();
    } catch (...) {
        // the read's own failure is the one reported
    }
}

bool TChargementIndexes::Terminer() {
    bool sansDoublon = true;
    // Every index ends its load, even after one that found a repeated key.
    for (TIndexComparaison_* index : FIndexes) sansDoublon = index->TerminerChargement() && sansDoublon;
    return sansDoublon;
}

}  // namespace orv
