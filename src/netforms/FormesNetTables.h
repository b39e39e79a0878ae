// What the net forms of the planning tables share when they declare themselves: the
// form picked by the base's version, and the initial-rows manager registered for a table.
#pragma once

#include <initializer_list>
#include <type_traits>
#include <utility>

#include "model/schema/BaseXiOV.h"
#include "netforms/LectureDirecteNet.h"
#include "netforms/NetBaseOV.h"

namespace orv {

// Form of a planning table: the current one (ACourante) writes and is read straight into
// its typed record; an older one leaves writing refused. Not for a form whose
// ApresConversionArticle or NetVersArticle reads the native record it is given.
template <class TArticle, class TNet, bool ACourante = true>
using TNetXiOVForme =
    std::conditional_t<ACourante, TNetXiLectureDirecte<TNetXiOVType<TArticle, TNet>, TArticle, TNet>,
                       TNetXiOVTypeAncien<TArticle, TNet>>;

// The first older form whose threshold AVersion is below, else the current one; a base
// without version (a new base) takes the current form.
inline TInstanciateurNetXi ChoisirFormeNetTableOV(
    const TypeVersion& AVersion, TInstanciateurNetXi ACourante,
    std::initializer_list<std::pair<TypeVersion, TInstanciateurNetXi>> AAnciennes) {
    if (!AVersion.Numeros.isEmpty())
        for (const auto& [seuil, instanciateur] : AAnciennes)
            if (VersionAvantSeuil(AVersion, seuil)) return instanciateur;
    return ACourante;
}

// Registers manager G (built on the base) for table X of the net base's planning base.
template <class G, class X>
void DeclarerGestionnaireInitiauxOV(TNetBaseOV& ANetBase) {
    if (TBaseXiOV* base = ANetBase.BaseXiOV())
        if (auto* table = base->Objet<X>())
            DeclarerGestionnaireInitiauxServeur(*base, table->ClasseTable(),
                                                Ref<IGestionnaireArticlesInitiaux>(::orv::Creer<G>(base)));
}

}  // namespace orv
