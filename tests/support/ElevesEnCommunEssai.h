// Parts sharing students without a link, planted in a planning base: new students made
// members of two parts (classes or TD), the links between the parts removed.
#pragma once

#include <utility>
#include <vector>

#include "model/planning/Eleve.h"
#include "model/planning/Partition.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"

namespace orv::test {

inline uint32_t InscrireEleveEssai(TBaseXiOV& ABase, uint32_t AEleve, uint32_t APartie) {
    auto* membres = ABase.ObjetRequis<TXiRelationRessourceEleve>();
    TypeRelationRessourceEleve r;
    membres->InitialiserArticle(&r);
    r.NumeroEleve = AEleve;
    r.GenreRessource = ABase.ObjetRequis<TXiRessource>()->GetPointeurArticleExistant(APartie)->Genre;
    r.NumeroRessource = APartie;
    return membres->AjouterArticle(r);
}

inline void DelierPartiesEssai(TBaseXiOV& ABase, uint32_t A, uint32_t B) {
    auto* liens = ABase.ObjetRequis<TXiLiensPartie>();
    for (const auto& [x, y] : {std::pair(A, B), std::pair(B, A)})
        while (const uint32_t l = liens->ChercherLienOrdonne(x, y)) liens->SupprimerArticle(l);
}

// ANombre new students ("Partagé 1", ...) in both parts, which lose their links.
inline std::vector<uint32_t> PartagerElevesEssai(TBaseXiOV& ABase, uint32_t APartie1, uint32_t APartie2,
                                                 int ANombre) {
    DelierPartiesEssai(ABase, APartie1, APartie2);
    auto* eleves = ABase.ObjetRequis<TXiEleve>();
    std::vector<uint32_t> v;
    for (int i = 0; i < ANombre; ++i) {
        TypeEleve e;
        eleves->InitialiserArticle(&e);
        e.Nom = QStringLiteral("Partagé %1 %2-%3").arg(i + 1).arg(APartie1).arg(APartie2);
        e.Prenom = QStringLiteral("Élève");
        const uint32_t n = eleves->AjouterArticle(e);
        InscrireEleveEssai(ABase, n, APartie1);
        InscrireEleveEssai(ABase, n, APartie2);
        v.push_back(n);
    }
    return v;
}

}  // namespace orv::test
