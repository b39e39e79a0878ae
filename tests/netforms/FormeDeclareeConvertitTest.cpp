#include <gtest/gtest.h>

#include "FormeDeclareeEssai.h"
#include "model/schema/BaseXiOV.h"

using namespace orv;

namespace {

// A record keeps a set of places; its net record carries the members, in a list.
struct TypeArticleEnsemble {
    uint32_t Ident = 0;
    TypeEnsembleInteger Places;
};

struct TypeNetEnsemble {
    uint32_t Ident = 0;
    QList<int32_t> Places;
};
ORV_RECORD_NET(TypeNetEnsemble, ORV_CHAMP(Ident), ORV_CHAMP(Places));

TypeEnsembleInteger EnsembleDepuisListe(const QList<int32_t>& AListe) {
    TypeEnsembleInteger e;
    for (int32_t x : AListe) e.Add(x);
    return e;
}
QList<int32_t> ListeDepuisEnsemble(const TypeEnsembleInteger& AEnsemble) {
    QList<int32_t> l;
    for (int32_t x : AEnsemble) l.append(x);
    return l;
}

}  // namespace

namespace orv {

template <>
struct TCorrespondance<TypeArticleEnsemble, TypeNetEnsemble> {
    using A = TypeArticleEnsemble;
    using N = TypeNetEnsemble;
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident),
              Convertit<&EnsembleDepuisListe, &ListeDepuisEnsemble>(&A::Places, &N::Places));
};

}  // namespace orv

// A converted field covers its net field, goes through its two functions each way, and
// names no table.
TEST(FormeDeclareeConvertit, CoversItsFieldAndGoesThroughItsFunctionsEachWay) {
    EXPECT_NO_THROW((VerifierCorrespondance<TypeArticleEnsemble, TypeNetEnsemble>()));

    test::TParcoursSeul seul;
    forme::TParcours& parcours = seul.Parcours;
    TypeArticleEnsemble article;
    article.Ident = 4;
    article.Places.Add(30);
    article.Places.Add(2);
    TypeNetEnsemble net;
    forme::ConvertirVersNet<TypeArticleEnsemble, TypeNetEnsemble>(parcours, article, net);
    EXPECT_EQ(net.Ident, 4u);
    EXPECT_EQ(net.Places, ListeDepuisEnsemble(article.Places));
    EXPECT_EQ(net.Places.size(), 2);

    // Read back, moving or not, the set is the one written.
    for (const bool deplacer : {false, true}) {
        TypeNetEnsemble lu = net;
        TypeArticleEnsemble retour;
        test::LireNet(parcours, lu, retour, deplacer);
        EXPECT_EQ(retour.Ident, 4u) << deplacer;
        EXPECT_EQ(retour.Places, article.Places) << deplacer;
    }
    EXPECT_FALSE(seul.Erreur);

    std::unique_ptr<TBaseXiOV> base = TBaseXi::Creer<TBaseXiOV>(0, nullptr);
    TDeclarationLecture lecture;
    forme::TablesConsultees<TypeArticleEnsemble, TypeNetEnsemble>(*base, lecture);
    EXPECT_TRUE(lecture.Tables.empty());
    EXPECT_TRUE(lecture.Blocs.empty());
}
