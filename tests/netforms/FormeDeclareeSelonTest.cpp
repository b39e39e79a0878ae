/*
 * Exercises references whose table depends on a genre field, and a reference with separate rules
 * for reading and writing. The correspondence is first verified as whole, then records go to net
 * and back over a base holding one country and one place. Missing rows are tried next, to see
 * which are reported and which quietly become 0. Last come the tables a read consults and the SQL
 * description drawn from the same declaration.
 */
#include <gtest/gtest.h>

#include "FormeDeclareeEssai.h"

using namespace orv;

namespace {

// GE_Aucun is left out of the genres declared below, which makes it the case of a genre with no
// table.
enum class TypeGenreEssai : uint8_t { GE_Pays = 0, GE_Lieu = 1, GE_Aucun = 2 };

// A reference whose table its genre chooses, and one read leniently but written strictly.
struct TypeArticleSelon {
    TypeGenreEssai Genre = TypeGenreEssai::GE_Pays;
    uint32_t NumeroElement = 0;
    uint32_t NumeroPays = 0;
};
struct TypeNetSelon {
    uint8_t Genre = 0;
    uint32_t IdentElement = 0;
    uint32_t IdentPays = 0;
};
ORV_RECORD_NET(TypeNetSelon, ORV_CHAMP(Genre), ORV_CHAMP(IdentElement), ORV_CHAMP(IdentPays));

}  // namespace

namespace orv {

template <>
struct TCorrespondance<TypeArticleSelon, TypeNetSelon> {
    using A = TypeArticleSelon;
    using N = TypeNetSelon;
    // The two rules of the last entry come in the order read, then write: a country not found is
    // quiet on read, while on write a number other than 0 must still be found. The element's
    // single rule, cRequise, serves both ways.
    static constexpr auto Champs = Liste(
        Copie(&A::Genre, &N::Genre),
        ReferenceSelon(&A::Genre, &A::NumeroElement, &N::IdentElement, cRequise,
                       Genre<TypeGenreEssai::GE_Pays, TXiPays>(), Genre<TypeGenreEssai::GE_Lieu, TXiLieu>()),
        Reference<TXiPays>(&A::NumeroPays, &N::IdentPays, cSansErreur, cPeutEtreZero));
    // Both columns receive a reference, but ColonneNombre keeps the second a plain number. The key
    // is declared by column name alone; its table comes from the references of Champs.
    static TDescriptionSQLDeclaree SQL() {
        return {
            u"ORV_SELON",
            {Colonne<N>(u"IDENTELEMENT", &N::IdentElement), ColonneNombre<N>(u"IDENTPAYS", &N::IdentPays)},
            {{u"FK_SELONPAYS", u"IDENTPAYS"}},
            {}};
    }
};

}  // namespace orv

TEST(FormeDeclareeSelon, TheGenreChoosesTheTableBothWaysAndAGenreWithoutTableIsZero) {
    EXPECT_NO_THROW((VerifierCorrespondance<TypeArticleSelon, TypeNetSelon>()));
    test::TPosteFormeDeclaree p;
    const uint32_t france = p.France, lyon = p.Lyon;
    const uint32_t identFrance = p.IdentFrance, identLyon = p.IdentLyon;
    ASSERT_NE(identFrance, 0u);
    ASSERT_NE(identLyon, 0u);

    const struct {
        const char* Cas;
        TypeGenreEssai Genre;
        uint32_t Numero, Ident;
    } cas[] = {{"a country", TypeGenreEssai::GE_Pays, france, identFrance},
               {"a place", TypeGenreEssai::GE_Lieu, lyon, identLyon},
               {"no table", TypeGenreEssai::GE_Aucun, 0, 0}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Cas);
        // Walked twice each way: the tables found on the first walk serve the next.
        for (int tour = 0; tour < 2; ++tour) {
            forme::TParcours ecrire = p.Parcours();
            TypeNetSelon net;
            forme::ConvertirVersNet<TypeArticleSelon, TypeNetSelon>(ecrire, {c.Genre, c.Numero, france}, net);
            // Etat belongs to p and outlives each TParcours. Nothing here sets the flag back, so
            // the read just below, the second turn and the later cases all run with it true: the
            // place is converted with the state left by the country's walks.
            p.Etat.Trouvees = true;
            EXPECT_EQ(net.Genre, uint8_t(c.Genre));
            EXPECT_EQ(net.IdentElement, c.Ident);
            EXPECT_EQ(net.IdentPays, identFrance);
            forme::TParcours lire = p.Parcours();
            TypeArticleSelon lu;
            forme::ConvertirVersArticle<false, TypeArticleSelon, TypeNetSelon>(lire, net, lu);
            EXPECT_EQ(lu.Genre, c.Genre);
            EXPECT_EQ(lu.NumeroElement, c.Numero);
            EXPECT_EQ(lu.NumeroPays, france);
        }
        EXPECT_FALSE(p.Erreur);
    }

    // A country the table lacks reads 0 without error, and is reported when written; a
    // missing element of its genre's table is reported when read.
    const struct {
        const char* Cas;
        TypeNetSelon Net;
        bool Erreur;
    } lectures[] = {{"a missing country", {2, 0, 999}, false}, {"a missing place", {1, 998, 0}, true}};
    // In {2, 0, 999} the genre has no table and country 999 does not exist, which cSansErreur lets
    // pass. In {1, 998, 0} the genre asks for a place, 998 is not one, and cRequise reports it.
    // The numbers read are 0 in both.
    for (const auto& c : lectures) {
        SCOPED_TRACE(c.Cas);
        // Erreur is shared by every walk of p, so a report left from one case would be taken for
        // the next one's.
        p.Erreur = nullptr;
        forme::TParcours lire = p.Parcours();
        TypeArticleSelon lu;
        forme::ConvertirVersArticle<false, TypeArticleSelon, TypeNetSelon>(lire, c.Net, lu);
        EXPECT_EQ(lu.NumeroElement, 0u);
        EXPECT_EQ(lu.NumeroPays, 0u);
        EXPECT_EQ(bool(p.Erreur), c.Erreur);
    }
    p.Erreur = nullptr;
    forme::TParcours ecrire = p.Parcours();
    TypeNetSelon net;
    // Here 999 is a row number, not an ident. cPeutEtreZero excuses a 0, not a number that leads
    // nowhere, so the ident is written as 0 and the error is set.
    forme::ConvertirVersNet<TypeArticleSelon, TypeNetSelon>(ecrire, {TypeGenreEssai::GE_Aucun, 0, 999}, net);
    EXPECT_EQ(net.IdentPays, 0u);
    EXPECT_TRUE(p.Erreur);

    // The read looks up every genre's table; the SQL table keeps a number column a number
    // and gives the genre's column no key.
    TDeclarationLecture lecture;
    forme::TablesConsultees<TypeArticleSelon, TypeNetSelon>(*p.Base, lecture);
    // The vectors compare in order and in length: the countries come first and appear once, though
    // both the genre and the second reference name them.
    EXPECT_EQ(lecture.Tables, (std::vector<const void*>{p.Base->Objet<TXiPays>(), p.Base->Objet<TXiLieu>()}));
    std::vector<forme::TPlage> plages;
    std::vector<forme::TReferenceDeclaree> references;
    forme::Couvrir<TypeArticleSelon, TypeNetSelon>(0, plages, references);
    const TDescriptionSQLNet d =
        forme::DescriptionSQL(TCorrespondance<TypeArticleSelon, TypeNetSelon>::SQL(), references);
    ASSERT_EQ(d.Colonnes.size(), 2u);
    EXPECT_EQ(d.Colonnes[0].Genre, TypeColonneSQLNet::Reference);
    EXPECT_EQ(d.Colonnes[1].Genre, TypeColonneSQLNet::Cardinal);
    // The element's column is a reference without a key, since its rows may belong to either
    // table. The country's column has its key although its type stays Cardinal.
    ASSERT_EQ(d.ClesEtrangeres.size(), 1u);
    EXPECT_EQ(d.ClesEtrangeres[0].Table, u"TXiPays"_qs);
}
