#include <gtest/gtest.h>

#include "FormeDeclareeEssai.h"
#include "foundation/types/TypeDomaine.h"

using namespace orv;

namespace {

// A record and its net record, which holds a padding field and an old week set the record
// has no place for.
struct TypeEssaiIgnore {
    uint32_t Ident = 0;
    int32_t Valeur = 0;
};
struct TypeNetEssaiIgnore {
    int32_t Position = 0;
    uint32_t Ident = 0;
    TypeDomaine Semaines;
    int32_t Valeur = 0;
};
ORV_RECORD_NET(TypeNetEssaiIgnore, ORV_CHAMP(Position), ORV_CHAMP(Ident), ORV_CHAMP(Semaines),
               ORV_CHAMP(Valeur));
// Without the two ignored fields: the correspondence that forgets them.
struct TypeEssaiIgnoreOubli {
    uint32_t Ident = 0;
    int32_t Valeur = 0;
};

}  // namespace

namespace orv {

template <>
struct TCorrespondance<TypeEssaiIgnore, TypeNetEssaiIgnore> {
    using A = TypeEssaiIgnore;
    using N = TypeNetEssaiIgnore;
    static constexpr auto Champs = Liste(Ignore(&N::Position), Copie(&A::Ident, &N::Ident),
                                         Ignore(&N::Semaines), Copie(&A::Valeur, &N::Valeur));
};
template <>
struct TCorrespondance<TypeEssaiIgnoreOubli, TypeNetEssaiIgnore> {
    using A = TypeEssaiIgnoreOubli;
    using N = TypeNetEssaiIgnore;
    static constexpr auto Champs = Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Valeur, &N::Valeur));
};
}  // namespace orv

namespace {

TypeDomaine Semaines3a5() {
    TypeDomaine d;
    d.AjouterIntervalle(3, 5);
    return d;
}

// An ignored field covers its bytes: the correspondence is whole with it, and one without it
// names what it leaves out.
TEST(FormeDeclareeIgnore, AnIgnoredFieldCountsAsCovered) {
    EXPECT_NO_THROW((VerifierCorrespondance<TypeEssaiIgnore, TypeNetEssaiIgnore>()));
    try {
        VerifierCorrespondance<TypeEssaiIgnoreOubli, TypeNetEssaiIgnore>();
        FAIL() << "a correspondence without its ignored fields is not whole";
    } catch (const EInvalidOperation& e) {
        EXPECT_TRUE(e.Message().contains(u"Position sans correspondance"_qs)) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(u"Semaines sans correspondance"_qs)) << e.Message().toStdString();
    }
}

// Written empty whatever the net record held; reading neither takes nor needs it.
TEST(FormeDeclareeIgnore, AnIgnoredFieldIsWrittenEmptyAndSkippedOnReading) {
    test::TParcoursSeul seul;
    forme::TParcours& parcours = seul.Parcours;

    TypeNetEssaiIgnore net;
    net.Position = 7;
    net.Semaines = Semaines3a5();
    forme::ConvertirVersNet<TypeEssaiIgnore, TypeNetEssaiIgnore>(parcours, TypeEssaiIgnore{12, -4}, net);
    EXPECT_EQ(net.Position, 0);
    EXPECT_TRUE(net.Semaines.EstVide());
    EXPECT_EQ(net.Ident, 12u);
    EXPECT_EQ(net.Valeur, -4);

    const TypeNetEssaiIgnore lu{99, 5, Semaines3a5(), 8};
    TypeEssaiIgnore article;
    forme::ConvertirVersArticle<false, TypeEssaiIgnore, TypeNetEssaiIgnore>(parcours, lu, article);
    EXPECT_EQ(article.Ident, 5u);
    EXPECT_EQ(article.Valeur, 8);
    EXPECT_TRUE(seul.Etat.Tables.empty());
    EXPECT_FALSE(seul.Erreur);
}

}  // namespace
