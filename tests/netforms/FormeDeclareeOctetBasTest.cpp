#include <gtest/gtest.h>

#include "FormeDeclareeEssai.h"

using namespace orv;

namespace {

// A genre field wider than its values (0: a country, 1: a place), and an ident kept as
// it stands.
struct TypeArticleOctet {
    int32_t Genre = 0;
    uint32_t NumeroElement = 0;
    uint32_t IdentSuivant = 0;
};
struct TypeNetOctet {
    int32_t Genre = 0;
    uint32_t IdentElement = 0;
    uint32_t IdentSuivant = 0;
};
ORV_RECORD_NET(TypeNetOctet, ORV_CHAMP(Genre), ORV_CHAMP(IdentElement), ORV_CHAMP(IdentSuivant));

}  // namespace

namespace orv {

template <>
struct TCorrespondance<TypeArticleOctet, TypeNetOctet> {
    using A = TypeArticleOctet;
    using N = TypeNetOctet;
    static constexpr auto Champs =
        Liste(Copie(&A::Genre, &N::Genre),
              ReferenceSelon(OctetBas(&A::Genre), &A::NumeroElement, &N::IdentElement, cPeutEtreZero,
                             Genre<0, TXiPays>(), Genre<1, TXiLieu>()),
              Copie(&A::IdentSuivant, &N::IdentSuivant));
    static TDescriptionSQLDeclaree SQL() {
        return {u"ORV_OCTET",
                {Colonne<N>(u"GENRE", &N::Genre), Colonne<N>(u"IDENTELEMENT", &N::IdentElement),
                 ColonneReference<N>(u"IDENTSUIVANT", &N::IdentSuivant)},
                {},
                {}};
    }
};

}  // namespace orv

// The genre's low byte chooses the table, its upper bytes left aside both ways; a low
// byte no genre names reads and writes 0 without error, whatever the upper bytes.
TEST(FormeDeclareeOctetBas, TheGenresLowByteChoosesTheTableBothWays) {
    EXPECT_NO_THROW((VerifierCorrespondance<TypeArticleOctet, TypeNetOctet>()));
    test::TPosteFormeDeclaree p;

    const struct {
        const char* Cas;
        int32_t Genre;
        uint32_t Numero, Ident;
    } cas[] = {{"a country", 0, p.France, p.IdentFrance},
               {"a place, upper bytes set", 0x0301, p.Lyon, p.IdentLyon},
               {"a country, negative", int32_t(0xFFFFFF00), p.France, p.IdentFrance},
               {"no table", 2, 0, 0},
               {"no table, upper bytes set", 0x0102, 0, 0}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Cas);
        forme::TParcours ecrire = p.Parcours();
        TypeNetOctet net;
        forme::ConvertirVersNet<TypeArticleOctet, TypeNetOctet>(ecrire, {c.Genre, c.Numero, 42}, net);
        p.Etat.Trouvees = true;
        EXPECT_EQ(net.Genre, c.Genre);
        EXPECT_EQ(net.IdentElement, c.Ident);
        EXPECT_EQ(net.IdentSuivant, 42u);
        forme::TParcours lire = p.Parcours();
        TypeArticleOctet lu;
        forme::ConvertirVersArticle<false, TypeArticleOctet, TypeNetOctet>(lire, net, lu);
        EXPECT_EQ(lu.Genre, c.Genre);
        EXPECT_EQ(lu.NumeroElement, c.Numero);
        EXPECT_EQ(lu.IdentSuivant, 42u);
    }
    EXPECT_FALSE(p.Erreur);

    // The kept ident is a reference column with no key; the element's, where a reference
    // lands, is one too.
    std::vector<forme::TPlage> plages;
    std::vector<forme::TReferenceDeclaree> references;
    forme::Couvrir<TypeArticleOctet, TypeNetOctet>(0, plages, references);
    const TDescriptionSQLNet d =
        forme::DescriptionSQL(TCorrespondance<TypeArticleOctet, TypeNetOctet>::SQL(), references);
    ASSERT_EQ(d.Colonnes.size(), 3u);
    EXPECT_EQ(d.Colonnes[0].Genre, TypeColonneSQLNet::Integer);
    EXPECT_EQ(d.Colonnes[1].Genre, TypeColonneSQLNet::Reference);
    EXPECT_EQ(d.Colonnes[2].Genre, TypeColonneSQLNet::Reference);
    EXPECT_TRUE(d.ClesEtrangeres.empty());
}
