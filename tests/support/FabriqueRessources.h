// Small makers of planning rows for table tests: a resource of a genre, a student, a
// subject, each with the defaults its table gives and a name. Header only, over
// orv_model, which whoever includes this links.
#pragma once

#include <QString>
#include <cstdint>

#include "model/planning/Eleve.h"
#include "model/planning/Matiere.h"
#include "model/planning/Ressource.h"

namespace orv::test {

inline uint32_t AjouterRessource(TXiRessource* ARessources, TypeGenreRessource AGenre, const QString& ANom) {
    TypeRessource r;
    ARessources->InitialiserArticleDeGenre(r, AGenre);
    r.Nom = ANom;
    return ARessources->AjouterArticle(r);
}

inline uint32_t AjouterEleve(TXiEleve* AEleves, const QString& ANom) {
    TypeEleve e;
    AEleves->InitialiserArticle(&e);
    e.Nom = ANom;
    return AEleves->AjouterArticle(e);
}

inline uint32_t AjouterMatiere(TXiMatiere* AMatieres, const QString& ALibelle) {
    TypeMatiere m;
    AMatieres->InitialiserArticle(&m);
    m.Libelle = ALibelle;
    m.CodeMatiere = ALibelle;
    return AMatieres->AjouterArticle(m);
}

}  // namespace orv::test
