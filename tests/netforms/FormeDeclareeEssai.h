// What the tests of declared forms share: a planning base holding a country and a place,
// walks over one state, and a read with the texts moved or not.
#pragma once

#include <memory>

#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/FormeDeclaree.h"
#include "support/ContexteAppelEssai.h"

namespace orv::test {

// ANet read into AArticle by the correspondence of A and N, its texts moved when ADeplacer.
template <class A, class N>
void LireNet(forme::TParcours& AParcours, N& ANet, A& AArticle, bool ADeplacer) {
    if (ADeplacer)
        forme::ConvertirVersArticle<true, A, N>(AParcours, ANet, AArticle);
    else
        forme::ConvertirVersArticle<false, A, N>(AParcours, ANet, AArticle);
}

// A walk over no base, for a correspondence that names no table.
struct TParcoursSeul {
    forme::TEtatConversion Etat;
    Ref<IResultat> Erreur;
    forme::TParcours Parcours{nullptr, Etat, 0, Erreur, nullptr, 0};
};

// France in the countries, Lyon in the places; each walk of Parcours() keeps the tables
// found in Etat and reports into Erreur.
struct TPosteFormeDeclaree {
    std::unique_ptr<TBaseXiOV> Base{TBaseXi::Creer<TBaseXiOV>(0, nullptr)};
    TAppelEssai Appel{Base.get(), AppelantServeur()};
    forme::TEtatConversion Etat;
    Ref<IResultat> Erreur;
    uint32_t France = 0, Lyon = 0;            // row numbers
    uint32_t IdentFrance = 0, IdentLyon = 0;  // their idents

    TPosteFormeDeclaree() {
        TypePays pays{0, u"FR"_qs, u"France"_qs, {}};
        France = Base->Objet<TXiPays>()->AjouterArticle(pays);
        TypeLieu lieu{0, France, u"Lyon"_qs};
        Lyon = Base->Objet<TXiLieu>()->AjouterArticle(lieu);
        IdentFrance = Base->Objet<TXiPays>()->IdentParNumero(France);
        IdentLyon = Base->Objet<TXiLieu>()->IdentParNumero(Lyon);
    }
    forme::TParcours Parcours() { return {Base.get(), Etat, 0, Erreur, nullptr, 0}; }
};

}  // namespace orv::test
