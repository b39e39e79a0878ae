#include <gtest/gtest.h>

#include <array>

#include "FormeDeclareeEssai.h"
#include "foundation/types/ChaineCourte.h"

using namespace orv;

namespace {

struct TypeArticleSemaines {
    uint32_t Ident = 0;
    TypeChaineCourte30 Nom;
    std::array<int32_t, 3> Valeurs{};
    QString Code;
};

// An older form: the name an ANSI short string, the code with a prefix the record drops.
struct TypeNetSemaines {
    uint32_t Ident = 0;
    TypeChaineCourte30Ansi Nom;
    std::array<int32_t, 3> Valeurs{};
    QString Code;
};
ORV_RECORD_NET(TypeNetSemaines, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(Valeurs), ORV_CHAMP(Code));

}  // namespace

namespace orv {

template <>
struct TCorrespondance<TypeArticleSemaines, TypeNetSemaines> {
    using A = TypeArticleSemaines;
    using N = TypeNetSemaines;
    static constexpr auto Champs = Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Nom, &N::Nom),
                                         Copie(&A::Valeurs, &N::Valeurs), Copie(&A::Code, &N::Code));
    static void ApresLecture(TypeArticleSemaines& AArticle) {
        if (AArticle.Code.startsWith(u'#')) AArticle.Code.remove(0, 1);
    }
};

}  // namespace orv

// The rule of the record's own runs once its fields are read, the texts moved or not, and
// never on write; an ANSI short string reads into a wide one.
TEST(FormeDeclareeLecture, TheRecordsRuleFollowsTheReadAndAnOlderShortStringReadsIntoAWideOne) {
    EXPECT_NO_THROW((VerifierCorrespondance<TypeArticleSemaines, TypeNetSemaines>()));
    test::TParcoursSeul seul;
    forme::TParcours& parcours = seul.Parcours;
    for (const bool deplacer : {false, true}) {
        TypeNetSemaines net;
        net.Ident = 4;
        net.Nom = TypeChaineCourte30Ansi(u"Été"_qs);
        net.Valeurs = {1, -2, 3};
        net.Code = u"#P1"_qs;
        TypeArticleSemaines lu;
        test::LireNet(parcours, net, lu, deplacer);
        EXPECT_EQ(lu.Ident, 4u);
        EXPECT_EQ(lu.Nom.VersChaine(), u"Été"_qs);
        EXPECT_EQ(lu.Valeurs, (std::array<int32_t, 3>{1, -2, 3}));
        EXPECT_EQ(lu.Code, u"P1"_qs) << deplacer;
    }
    TypeArticleSemaines article;
    article.Code = u"#Q"_qs;
    TypeNetSemaines ecrit;
    forme::ConvertirVersNet<TypeArticleSemaines, TypeNetSemaines>(parcours, article, ecrit);
    EXPECT_EQ(ecrit.Code, u"#Q"_qs);
    EXPECT_FALSE(seul.Erreur);
}

// An array field gives one column per element, numbered from 1, each filled from its own
// element of the net record.
TEST(FormeDeclareeLecture, AnArrayFieldHasOneNumberedColumnPerElement) {
    using N = TypeNetSemaines;
    const std::vector<forme::TColonneDeclaree> colonnes = ColonnesTableau<N>(u"SEMAINE", &N::Valeurs);
    ASSERT_EQ(colonnes.size(), 3u);
    for (size_t k = 0; k < colonnes.size(); ++k) {
        EXPECT_EQ(QString::fromUtf16(colonnes[k].Nom), u"SEMAINE"_qs + QString::number(k + 1));
        EXPECT_EQ(colonnes[k].Genre, TypeColonneSQLNet::Integer);
        EXPECT_EQ(colonnes[k].Decalage, offsetof(N, Valeurs) + k * sizeof(int32_t));
    }
    // The same name asked again is the same text, which the declarations keep by pointer.
    EXPECT_EQ(ColonnesTableau<N>(u"SEMAINE", &N::Valeurs)[1].Nom, colonnes[1].Nom);

    const TDescriptionSQLDeclaree declaree{u"ORV_SEMAINES", colonnes, {}, {}};
    const TDescriptionSQLNet d = forme::DescriptionSQL(declaree, {});
    TStructureTable t(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(DeclarerTableSQLNet(d, {}, t));
    TDictionnaireStructureChamp champs;
    champs.AjouterColonnes(t);
    N net;
    net.Valeurs = {7, 0, -5};
    forme::RemplirLigneSQLDeclaree(declaree, champs, &net);
    EXPECT_EQ(t.GetChampDepuisNom(u"SEMAINE1")->GetValeur(), u"7"_qs);
    EXPECT_EQ(t.GetChampDepuisNom(u"SEMAINE2")->GetValeur(), u"0"_qs);
    EXPECT_EQ(t.GetChampDepuisNom(u"SEMAINE3")->GetValeur(), u"-5"_qs);
}
