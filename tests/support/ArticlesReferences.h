// Adding the reference articles that course templates, curriculum subjects and booking
// requests name (user and group copies, typologies, weightings, sub-families, subjects,
// resources) to a small planning base. Header only, over orv_model.
#pragma once

#include <QString>
#include <cstdint>

#include "model/planning/Famille.h"
#include "model/planning/Matiere.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/Ressource.h"
#include "model/users/CopieUtilisateur.h"
#include "support/BaseReferences.h"

namespace orv::test {

// AOriginal is stored as given, without a check that such a user exists. Like the other helpers
// here, it returns what AjouterArticle gives, the number of the new article and not its ident.
inline uint32_t AjouterCopieUtilisateur(TBaseReferences& b, uint32_t AOriginal, const QString& ANom) {
    TypeCopieUtilisateur c;
    c.NoOriginal = AOriginal;
    c.Nom = ANom;
    return b.Table<TXiCopieUtilisateur>()->AjouterArticle(c);
}

inline uint32_t AjouterCopieGroupe(TBaseReferences& b, uint32_t AOriginal, const QString& ANom) {
    TypeCopieGroupeUtilisateur g;
    g.NoOriginal = AOriginal;
    g.Nom = ANom;
    return b.Table<TXiCopieGroupeUtilisateur>()->AjouterArticle(g);
}

inline uint32_t AjouterTypologie(TBaseReferences& b, const QString& ANom) {
    TXiTypologieCours* typologies = b.Table<TXiTypologieCours>();
    TypeTypologieCours t;
    // Initialised before the name is set, so that the default values cannot overwrite it.
    typologies->InitialiserArticle(&t);
    t.Nom = ANom;
    return typologies->AjouterArticle(t);
}

// The fraction is passed on as given, neither reduced nor checked for a zero denominator: 2 over 4
// goes to the table as {0, 2, 4}.
inline uint32_t AjouterPonderation(TBaseReferences& b, int32_t ANumerateur, int32_t ADenominateur) {
    TypePonderation p{0, ANumerateur, ADenominateur};
    return b.Table<TXiPonderation>()->AjouterArticle(p);
}

// A family of its own for each sub-family.
inline uint32_t AjouterSousFamille(TBaseReferences& b, const QString& ANom) {
    TXiFamille* familles = b.Table<TXiFamille>();
    TypeFamille f;
    familles->InitialiserArticle(&f);
    f.Nom = ANom;
    TypeSousFamille s;
    b.Table<TXiSousFamille>()->InitialiserArticle(&s);
    // The family is added first because the sub-family stores its number. Both get the same name,
    // so two calls with one name ask for two families of that name.
    s.NumeroFamille = familles->AjouterArticle(f);
    s.Nom = ANom;
    return b.Table<TXiSousFamille>()->AjouterArticle(s);
}

inline uint32_t AjouterMatiere(TBaseReferences& b, const QString& ALibelle) {
    TXiMatiere* matieres = b.Table<TXiMatiere>();
    TypeMatiere m;
    matieres->InitialiserArticle(&m);
    m.Libelle = ALibelle;
    return matieres->AjouterArticle(m);
}

inline uint32_t AjouterRessource(TBaseReferences& b, TypeGenreRessource AGenre, const QString& ANom) {
    TXiRessource* ressources = b.Table<TXiRessource>();
    TypeRessource r;
    // The kind is given at initialisation, so the article is already set up for it when the name
    // is filled in.
    ressources->InitialiserArticleDeGenre(r, AGenre);
    r.Nom = ANom;
    return ressources->AjouterArticle(r);
}

}  // namespace orv::test
