/*
 * Checks an association keyed by scrambled logins in hexadecimal, where one login gives a
 * different key string each time. Cle makes the keys, so the tests can look an entry up under a
 * key other than the one that stored it, remove it, walk what remains and count the values freed.
 * The last test gives keys that the association must refuse.
 */
#include <gtest/gtest.h>

#include "foundation/runtime/Exception.h"
#include "foundation/types/AssociationLoginHexa.h"

using namespace orv;
using namespace Qt::StringLiterals;

namespace {

QString Cle(const QString& ALogin) {
    TypeLoginCrypte l;
    l.DepuisChaine(ALogin);
    return l.VersHexa();
}

// Counts its destructions, so a value freed twice or never shows.
struct Compte {
    explicit Compte(int& ALiberations) : FLiberations(ALiberations) {}
    ~Compte() { ++FLiberations; }
    int& FLiberations;
};

}  // namespace

TEST(AssociationLoginHexa, TwoScramblingsOfOneLoginFindTheSameEntry) {
    TAssociationLoginHexaObjet<int> a(false, false);
    int valeur = 1;
    const QString premiere = Cle(u"Jean"_s);
    const QString seconde = Cle(u"jean"_s);
    ASSERT_NE(premiere, seconde) << "each scrambling draws its own key";
    a.SetValeur(premiere, &valeur);
    EXPECT_EQ(a.GetValeur(seconde), &valeur);
    EXPECT_EQ(a.GetValeur(Cle(u"paul"_s)), nullptr);

    int autre = 2;
    a.SetValeur(seconde, &autre);
    EXPECT_EQ(a.Nombre(), 1) << "the same login replaces, never adds";
    EXPECT_EQ(a.GetValeur(premiere), &autre);

    // The empty value on an absent key does nothing; on a present one it removes.
    a.SetValeur(Cle(u"paul"_s), nullptr);
    EXPECT_EQ(a.Nombre(), 1);
    a.SetValeur(premiere, nullptr);
    EXPECT_EQ(a.Nombre(), 0);
}

TEST(AssociationLoginHexa, OwningAssociationFreesEachValueOnce) {
    // Declared outside the block because Compte keeps a reference to it and the last release comes
    // from the association's destructor.
    int liberations = 0;
    {
        TAssociationLoginHexaObjet<Compte> a(true, false);
        a.SetValeur(Cle(u"a"_s), new Compte(liberations));
        a.SetValeur(Cle(u"b"_s), new Compte(liberations));
        a.SetValeur(Cle(u"c"_s), new Compte(liberations));
        // "B" finds the entry stored under "b", since case does not count; one value is freed and
        // two remain.
        EXPECT_EQ(a.RetirerCle(Cle(u"B"_s)), 1);
        EXPECT_EQ(liberations, 1);
        QString cle;
        Compte* valeur = nullptr;
        int n = 0;
        for (bool encore = a.Premier(cle, valeur); encore; encore = a.Suivant(cle, valeur)) ++n;
        EXPECT_EQ(n, 2);
        a.Vider();
        EXPECT_EQ(liberations, 3);
        // A value stored after Vider shows that the emptied association still works, and leaves
        // one for the destructor: 3 + 1 = 4.
        a.SetValeur(Cle(u"d"_s), new Compte(liberations));
    }
    EXPECT_EQ(liberations, 4) << "the destructor frees what is left";
}

TEST(AssociationLoginHexa, KeyOfAnotherLengthRaisesTheConversionError) {
    TAssociationLoginHexaObjet<int> a(false, false);
    int valeur = 1;
    a.SetValeur(Cle(u"jean"_s), &valeur);
    try {
        a.GetValeur(u"0A1B"_s);
        ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), u"Valeur héxadécimale incorrecte");
    }
    // This key has the right length, so here the digits alone cause the refusal.
    EXPECT_THROW(a.GetValeur(Cle(u"jean"_s).toLower()), EConvertError) << "lower-case digits are no key";
}
