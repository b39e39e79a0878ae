// The owner a table gives a new row on a served base: the caller of the call named on the
// base's transaction chain, the innermost one; with no call, the row is refused rather than
// given to nobody.
#include <gtest/gtest.h>

#include "model/planning/Matiere.h"
#include "model/users/CopieUtilisateur.h"
#include "support/BaseServieVide.h"
#include "support/BaseUtilisateursFactice.h"

namespace orv {
namespace {

TEST(ProprietaireAppel, ANewRowBelongsToTheCallerOfTheInnermostCallAndNoCallRaises) {
    test::TBaseServieVide B;
    ASSERT_NO_FATAL_FAILURE(B.Creer());
    test::TBaseUtilisateursEssai utilisateurs;
    utilisateurs.Enregistrer(utilisateurs.Profil(u"Planning"_qs, u"4000"_qs));
    auto& copies = B.Table<TXiCopieUtilisateur>();
    const auto copie = [&](const QString& ANom) {
        TypeCopieUtilisateur c;
        copies.InitialiserArticle(&c);
        c.Nom = ANom;
        c.NoOriginal = utilisateurs.Utilisateur(ANom);
        return std::pair{utilisateurs.Ident(c.NoOriginal), copies.AjouterArticle(c)};
    };
    const auto [identUn, copieUn] = copie(u"Un"_qs);
    const auto [identDeux, copieDeux] = copie(u"Deux"_qs);
    auto& matieres = B.Table<TXiMatiere>();
    const auto ajouter = [&](const QString& ACode) {
        TypeMatiere m;
        matieres.InitialiserArticle(&m);
        m.CodeMatiere = ACode;
        m.Libelle = ACode;
        return matieres.GetPointeurArticleExistant(matieres.AjouterArticle(m))->Proprietaire;
    };
    B.Appel.reset();  // the server's own work is over: nobody is named on the base

    TBaseXi* base = &B.Base();
    EXPECT_THROW(ajouter(u"A"_qs), EContexteAppelAbsent);
    Ref<ITransactionBase> t;
    base->DebuterTransaction(false, t);
    EXPECT_THROW(ajouter(u"B"_qs), EContexteAppelAbsent);  // a transaction no call runs
    {
        const TContexteAppel appelUn{base, t, TypeAppelant(identUn, AutoriseModif), 1};
        const TAppelOuvert nommeUn(base, appelUn);
        EXPECT_EQ(ajouter(u"C"_qs), copieUn);
        Ref<ITransactionBase> imbriquee;
        base->DebuterTransaction(false, imbriquee);
        EXPECT_EQ(ajouter(u"D"_qs), copieUn);  // inherited from the call's transaction
        {
            const TContexteAppel appelDeux{base, imbriquee, TypeAppelant(identDeux, AutoriseModif), 2};
            const TAppelOuvert nommeDeux(base, appelDeux);
            EXPECT_EQ(ajouter(u"E"_qs), copieDeux);
            imbriquee->Valider();
            EXPECT_EQ(ajouter(u"F"_qs), copieUn);  // its transaction is over
        }
        t->Valider();
    }
    EXPECT_THROW(ajouter(u"G"_qs), EContexteAppelAbsent);
    EXPECT_FALSE(B.Net()->TransactionEnCours());
}

}  // namespace
}  // namespace orv
