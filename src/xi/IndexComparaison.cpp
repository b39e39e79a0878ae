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

bool ChampAOctetsIdx(const TInfoChamp* c) {
    if (!c) return false;
    const TypeDesc* t = c->FTypeInfo;
    return t == TypeInfo<QString>() || t == TypeInfo<uint32_t>() || t == TypeInfo<int32_t>() ||
           t == TypeInfo<double>();
}

// The byte keys of records, each built at its first comparison: most entries of a sort
// are told apart by their prefixes and never need one. Raised when a text has no key
// of the cheaper kind, or a date no key: the sort then starts again, or gives up.
struct EOctetsIdxManquants {};

class TOctetsParesseuxIdx {
public:
    TOctetsParesseuxIdx(const std::vector<const TInfoChamp*>& champs, const std::vector<const void*>& records,
                        bool latine)
        : FChamps(champs),
          FRecords(records),
          FLatine(latine),
          FDebuts(records.size(), -1),
          FLongueurs(records.size(), 0) {}
    int Comparer(int32_t a, int32_t b) {
        Construire(a);
        Construire(b);
        const auto* base = reinterpret_cast<const unsigned char*>(FOctets.constData());
        const int32_t la = FLongueurs[size_t(a)], lb = FLongueurs[size_t(b)];
        const int c =
            std::memcmp(base + FDebuts[size_t(a)], base + FDebuts[size_t(b)], size_t(std::min(la, lb)));
        return c != 0 ? c : (la < lb ? -1 : la > lb ? 1 : 0);
    }

private:
    void Construire(int32_t i) {
        if (FDebuts[size_t(i)] >= 0) return;
        const qsizetype debut = FOctets.size();
        for (const TInfoChamp* c : FChamps)
            if (!AjouterOctetsChampIdx(*c, FRecords[size_t(i)], FLatine, FOctets))
                throw EOctetsIdxManquants{};
        FDebuts[size_t(i)] = int32_t(debut);
        FLongueurs[size_t(i)] = int32_t(FOctets.size() - debut);
    }

    const std::vector<const TInfoChamp*>& FChamps;
    const std::vector<const void*>& FRecords;
    bool FLatine;
    QByteArray FOctets;
    std::vector<int32_t> FDebuts, FLongueurs;
};

struct TEntreeOctetsIdx {
    uint64_t Prefixe;
    uint32_t Numero;
    int32_t Rang;
};
struct TOrdreOctetsIdx {
    TOctetsParesseuxIdx* Octets;
    int operator()(const TEntreeOctetsIdx& a, const TEntreeOctetsIdx& b) const {
        if (const int c = ComparerPrefixesTri(a.Prefixe, b.Prefixe)) return c;
        if (a.Rang == b.Rang) return 0;
        if (const int c = Octets->Comparer(a.Rang, b.Rang)) return c;
        return a.Numero < b.Numero ? -1 : 1;
    }
};

}  // namespace

bool OrdreSelonOctets(const std::vector<const TInfoChamp*>& champs, const std::vector<const void*>& records,
                      const std::vector<uint32_t>& numeros, const std::vector<uint64_t>& prefixes,
                      std::vector<int32_t>& ordre, std::vector<bool>& egaux) {
    if (records.size() < kMinOrdreOctetsIdx || champs.empty()) return false;
    if (!std::all_of(champs.begin(), champs.end(), &ChampAOctetsIdx)) return false;
    std::vector<TEntreeOctetsIdx> entrees;
    for (const bool latine : {true, false}) {
        entrees.clear();
        entrees.reserve(records.size());
        for (size_t i = 0; i < records.size(); ++i) entrees.push_back({prefixes[i], numeros[i], int32_t(i)});
        TOctetsParesseuxIdx octets(champs, records, latine);
        try {
            TMergeSort<TEntreeOctetsIdx, TOrdreOctetsIdx> tri(TOrdreOctetsIdx{&octets});
            tri.Sort(entrees.data(), int32_t(entrees.size()) - 1);
        } catch (const EOctetsIdxManquants&) {
            continue;
        }
        ordre.resize(entrees.size());
        egaux.assign(entrees.size(), false);
        for (size_t i = 0; i < entrees.size(); ++i) {
            ordre[i] = entrees[i].Rang;
            if (i > 0 && ComparerPrefixesTri(entrees[i - 1].Prefixe, entrees[i].Prefixe) == 0)
                egaux[i] = octets.Comparer(entrees[i - 1].Rang, entrees[i].Rang) == 0;
        }
        return true;
    }
    return false;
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
