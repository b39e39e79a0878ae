#include "xi/IndexComparaison.h"

#include <algorithm>
#include <memory>
#include <vector>

template class std::vector<orv::TEntreeChargeeIndex>;
template class std::vector<orv::TEntreeTrieeIndex>;
template class std::vector<orv::TPartieTriIndex>;

namespace orv {

template class TMergeSort<TArticleXi_*, TOrdreEntrees>;
template class TEntreesIndex<true>;
template class TIndexComparaisonImpl<TComparaisonRoutine>;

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

}  // namespace orv
