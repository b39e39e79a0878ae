/*
 * Tests the two checks a declared correspondence lends itself to: that it covers each net field
 * exactly once, and that an SQL table can be described and filled from it. Four records share one
 * net record. The complete one goes through verification, description and the filling of a row;
 * the other three are only verified, each for the message its defect gives. No base is needed, as
 * no reference is resolved here.
 */
#include <gtest/gtest.h>

#include "model/reference/ListesPersonnes.h"
#include "netforms/FormeDeclaree.h"
#include "netforms/NetAdresse.h"

namespace orv {

// A net record and four records paired with it: one in full, and three whose
// correspondence leaves a field out, covers one twice, or copies only part of a sub-record.
struct TypeNetEssaiForme {
    uint32_t Ident = 0;
    QString Nom;
    uint32_t IdentPays = 0;
    TypeNetAdresse Adresse;
};
ORV_RECORD_NET(TypeNetEssaiForme, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(IdentPays), ORV_CHAMP(Adresse));

struct TypeEssaiForme {
    uint32_t Ident = 0;
    QString Nom;
    uint32_t NumeroPays = 0;
    TypeAdresse Adresse;
};
// Distinct types are needed because TCorrespondance is specialised on the pair of types;
// inheriting keeps the fields the same. A pointer such as &A::Ident taken through one of them is
// still a pointer to a member of TypeEssaiForme.
struct TypeEssaiFormeSansNom : TypeEssaiForme {};
struct TypeEssaiFormeNomDeuxFois : TypeEssaiForme {};
struct TypeEssaiFormeAdressePartielle : TypeEssaiForme {};

template <>
struct TCorrespondance<TypeEssaiForme, TypeNetEssaiForme> {
    using A = TypeEssaiForme;
    using N = TypeNetEssaiForme;
    // The place inside the address is not named here: the reference on it comes from the address's
    // own correspondence, through Imbrique.
    static constexpr auto Champs = Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Nom, &N::Nom),
                                         Reference<TXiPays>(&A::NumeroPays, &N::IdentPays, cRequise),
                                         Imbrique(&A::Adresse, &N::Adresse));
    // Columns need not follow the net record in full: most of the address has none. Chemin reaches
    // a field inside the nested record, and each key names one of the columns listed above it.
    static TDescriptionSQLDeclaree SQL() {
        return {u"ORV_ESSAI",
                {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"NOM", &N::Nom, 30),
                 Colonne<N>(u"IDENTPAYS", &N::IdentPays, 0, true),
                 Colonne<N>(u"IDENTLIEU", Chemin(&N::Adresse, &TypeNetAdresse::IdentLieu))},
                {{u"FK_ESSAIPAYS", u"IDENTPAYS"}, {u"FK_ESSAILIEU", u"IDENTLIEU"}},
                {}};
    }
};
template <>
struct TCorrespondance<TypeEssaiFormeSansNom, TypeNetEssaiForme> {
    using A = TypeEssaiFormeSansNom;
    using N = TypeNetEssaiForme;
    // Only Nom is missing. Copying the country's number as it stands covers IdentPays as well as a
    // reference would, since coverage looks at the net field and not at how it is filled.
    static constexpr auto Champs = Liste(Copie(&A::Ident, &N::Ident), Copie(&A::NumeroPays, &N::IdentPays),
                                         Imbrique(&A::Adresse, &N::Adresse));
};
template <>
struct TCorrespondance<TypeEssaiFormeNomDeuxFois, TypeNetEssaiForme> {
    using A = TypeEssaiFormeNomDeuxFois;
    using N = TypeNetEssaiForme;
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Nom, &N::Nom), Copie(&A::Nom, &N::Nom),
              Copie(&A::NumeroPays, &N::IdentPays), Imbrique(&A::Adresse, &N::Adresse));
};
template <>
struct TCorrespondance<TypeEssaiFormeAdressePartielle, TypeNetEssaiForme> {
    using A = TypeEssaiFormeAdressePartielle;
    using N = TypeNetEssaiForme;
    // Coverage is counted inside the nested record too: two of the address fields are copied one
    // by one, and the message must name the six others by their path.
    static constexpr auto Champs = Liste(
        Copie(&A::Ident, &N::Ident), Copie(&A::Nom, &N::Nom), Copie(&A::NumeroPays, &N::IdentPays),
        Copie(Chemin(&A::Adresse, &TypeAdresse::Adresse1), Chemin(&N::Adresse, &TypeNetAdresse::Adresse1)),
        Copie(Chemin(&A::Adresse, &TypeAdresse::CodePostal),
              Chemin(&N::Adresse, &TypeNetAdresse::CodePostal)));
};

}  // namespace orv

using namespace orv;

namespace {

// Turns the outcome into a text to compare: empty when the correspondence is whole, otherwise the
// message of the exception. An exception of another type is not caught and fails the test.
template <class A>
QString Faute() {
    try {
        VerifierCorrespondance<A, TypeNetEssaiForme>();
    } catch (const EInvalidOperation& e) {
        return e.Message();
    }
    return {};
}

}  // namespace

TEST(FormeDeclaree, ADeclarationMustCoverEveryNetFieldOnceAndNamesThoseItDoesNot) {
    EXPECT_EQ(Faute<TypeEssaiForme>(), QString());
    EXPECT_EQ(Faute<TypeEssaiFormeSansNom>(),
              u"Correspondance de TypeNetEssaiForme : Nom sans correspondance"_qs);
    EXPECT_EQ(Faute<TypeEssaiFormeNomDeuxFois>(),
              u"Correspondance de TypeNetEssaiForme : Nom couvert 2 fois"_qs);
    // Adjacent literals join into one before the suffix applies, so u on the first piece and _qs
    // on the last hold for the whole text.
    EXPECT_EQ(
        Faute<TypeEssaiFormeAdressePartielle>(),
        u"Correspondance de TypeNetEssaiForme : Adresse.Adresse2 sans correspondance, Adresse.Adresse3 sans "
        "correspondance, Adresse.Adresse4 sans correspondance, Adresse.IdentLieu sans correspondance, "
        "Adresse.IdentPays sans correspondance, Adresse.IdentProvince sans correspondance"_qs);
}

TEST(FormeDeclaree, TheSqlTableTakesItsReferencesAndKeyTargetsFromTheDeclaration) {
    std::vector<forme::TPlage> plages;
    std::vector<forme::TReferenceDeclaree> references;
    // Couvrir has to run before DescriptionSQL, which needs the collected references to type the
    // columns and to find the table of each key.
    forme::Couvrir<TypeEssaiForme, TypeNetEssaiForme>(0, plages, references);
    const auto declaree = TCorrespondance<TypeEssaiForme, TypeNetEssaiForme>::SQL();
    const TDescriptionSQLNet d = forme::DescriptionSQL(declaree, references);
    ASSERT_EQ(d.Colonnes.size(), 4u);
    const struct {
        const char16_t* Nom;
        TypeColonneSQLNet Genre;
        int32_t Taille;
        bool NonNul;
    } colonnes[] = {{u"IDENT", TypeColonneSQLNet::Cardinal, 0, true},
                    {u"NOM", TypeColonneSQLNet::Chaine, 30, false},
                    {u"IDENTPAYS", TypeColonneSQLNet::Reference, 0, true},
                    {u"IDENTLIEU", TypeColonneSQLNet::Reference, 0, false}};
    for (size_t i = 0; i < std::size(colonnes); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.Colonnes[i].Nom, QString::fromUtf16(colonnes[i].Nom));
        EXPECT_EQ(d.Colonnes[i].Genre, colonnes[i].Genre);
        EXPECT_EQ(d.Colonnes[i].Taille, colonnes[i].Taille);
        EXPECT_EQ(d.Colonnes[i].NonNul, colonnes[i].NonNul);
    }
    ASSERT_EQ(d.ClesEtrangeres.size(), 2u);
    // SQL() names no table for its keys. IDENTPAYS gets TXiPays from the record's own reference,
    // IDENTLIEU gets TXiLieu from the one nested in the address.
    EXPECT_EQ(d.ClesEtrangeres[0].Table, u"TXiPays"_qs);
    EXPECT_EQ(d.ClesEtrangeres[1].Table, u"TXiLieu"_qs);

    // The row: each column from its own field, the nested one through its path.
    TStructureTable t(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(DeclarerTableSQLNet(d, {}, t));
    TDictionnaireStructureChamp champs;
    // The dictionary is built from the columns of t, so the table must be declared first, and both
    // must be ready before the row is filled.
    champs.AjouterColonnes(t);
    TypeNetEssaiForme n;
    n.Ident = 7;
    n.Nom = u"Essai"_qs;
    n.IdentPays = 12;
    n.Adresse.IdentLieu = 40;
    forme::RemplirLigneSQLDeclaree(declaree, champs, &n);
    EXPECT_EQ(t.GetChampDepuisNom(u"IDENT")->GetValeur(), u"7"_qs);
    // A text value is held with its SQL quotes, numbers without. The idents 12 and 40 go in as
    // they are, with no row looked up.
    EXPECT_EQ(t.GetChampDepuisNom(u"NOM")->GetValeur(), u"'Essai'"_qs);
    EXPECT_EQ(t.GetChampDepuisNom(u"IDENTPAYS")->GetValeur(), u"12"_qs);
    EXPECT_EQ(t.GetChampDepuisNom(u"IDENTLIEU")->GetValeur(), u"40"_qs);

    // A key on a column no reference lands on has no table to point at.
    TDescriptionSQLDeclaree fautive = declaree;
    // NOM is a real column, but its field is only copied, so no entry of references matches it.
    // The fault shows when the description is built, not when the key is assigned.
    fautive.ClesEtrangeres = {{u"FK_ESSAINOM", u"NOM"}};
    EXPECT_THROW(forme::DescriptionSQL(fautive, references), EInvalidOperation);
}
