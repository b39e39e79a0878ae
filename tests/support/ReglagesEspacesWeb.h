// The settings of the web spaces a test turns on or off: a Boolean variable under a space
// (or under one of its categories), changed in place when the planning holds it, added
// otherwise. Header only, over orv_model.
#pragma once

#include <QString>
#include <cstdint>

#include "model/planning/PublicationSurInternet.h"
#include "model/values/HttpChaine.h"

namespace orv::test {

inline void ReglerBooleenWeb(TXiPublicationSurInternet& APublication, uint32_t AIdentPere,
                             const QString& ANom, bool AValeur) {
    TypePublicationSurInternet p;
    if (const uint32_t n = APublication.ChercherVariable(AIdentPere, ANom, 0)) {
        p = *APublication.GetPointeurArticleExistant(n);
        p.Valeur = THttpChaine::BooleanToString(AValeur);
        APublication.ModifierArticle(n, &p);
        return;
    }
    APublication.InitialiserArticle(&p);
    p.IdentPere = AIdentPere;
    p.Nom = ANom;
    p.TypeVariable = TypeHttpVariable::TypeHttpBoolean;
    p.Valeur = THttpChaine::BooleanToString(AValeur);
    APublication.AjouterArticle(p);
}

// The same directly under the space.
inline void ReglerBooleenWeb(TXiPublicationSurInternet& APublication, TypeHttpEspace AEspace,
                             const QString& ANom, bool AValeur) {
    ReglerBooleenWeb(APublication, APublication.IdentEspace(AEspace), ANom, AValeur);
}

}  // namespace orv::test
