// Searches on the text keys of a table (logins, directory identifiers), shared by the
// tables of staff, resources and students.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/runtime/FonctionsChaines.h"
#include "xi/XiType.h"

namespace orv {

namespace recherche_texte {

template <class>
struct TClasseDuChamp;
template <class C, class M>
struct TClasseDuChamp<M C::*> {
    using Type = C;
};

}  // namespace recherche_texte

// The row whose text field Membre is exactly ATexte, on a key whose only field is that
// text; 0 when none. The key may ignore case and need not be unique: rows differing only
// in case sit together there, so each is looked at, not only the first.
template <auto Membre>
uint32_t ChercherTexteExact(TIndexComparaison_* AIndex, const QString& ATexte) {
    using TypeArticle = typename recherche_texte::TClasseDuChamp<decltype(Membre)>::Type;
    TypeArticle cle{};
    cle.*Membre = ATexte;
    std::vector<uint32_t> numeros;
    AIndex->ListeNumerosCle(&cle, 0, numeros);
    const TXi* table = AIndex->Xi();
    for (uint32_t n : numeros)
        if (TArticle<TypeArticle>::Contenu(table->GetPointeurArticle(n, TModeArticleAbsent::Vide)).*Membre ==
            ATexte)
            return n;
    return 0;
}

// A text that no row holds in field Membre, on a key whose only field is that text (case
// as the key compares it): AProposition without its blanks, then followed by 2, 3...
// "" for a proposition made only of blanks. The table is not changed.
template <auto Membre>
QString TexteLibreSurCle(TIndexComparaison_* AIndex, const QString& AProposition) {
    using TypeArticle = typename recherche_texte::TClasseDuChamp<decltype(Membre)>::Type;
    QString base = AProposition;
    SupprimerCaracteres(base, u" ");
    if (base.isEmpty()) return base;
    TypeArticle cle{};
    cle.*Membre = base;
    for (uint32_t suffixe = 2; AIndex->ChercherPremier(&cle, 0) != 0; ++suffixe)
        cle.*Membre = base + QString::number(suffixe);
    return cle.*Membre;
}

}  // namespace orv
