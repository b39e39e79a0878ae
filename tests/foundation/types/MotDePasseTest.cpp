/*
 * Exercises the fixed-size password field: storing with or without case folding, comparing, the
 * hexadecimal text form, and reading the older 16-byte form. Values go in through the setters and
 * are checked through GetValeur, or directly on the stored bytes where those matter. A last test
 * covers the connection status captions.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "foundation/runtime/Empreintes.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/types/MotDePasse.h"

namespace orv {
namespace {

// The size fixes the hexadecimal form below: 28 bytes give 56 digits.
static_assert(sizeof(TypeMotDePasseCrypte) == 28 && std::is_trivially_copyable_v<TypeMotDePasseCrypte>);

TEST(MotDePasse, StoresUpperCaseUnlessAskedToKeepCase) {
    TypeMotDePasseCrypte m;
    EXPECT_EQ(m.GetValeur(), "");  // a fresh field holds no password
    m.SetValeur(u"abcé");
    EXPECT_EQ(m.GetValeur(), u"ABCÉ");
    EXPECT_EQ(m.Longueur(), 4);
    m.SetValeurAvecCase(u"abc");
    EXPECT_EQ(m.GetValeur(), "abc");
}

TEST(MotDePasse, ComparesEqualFieldsOrClearTextsWithoutCase) {
    TypeMotDePasseCrypte a, b, c;
    a.SetValeurAvecCase(u"secret");
    b.SetValeurAvecCase(u"SECRET");
    c.SetValeurAvecCase(u"autre");
    // The stored bytes differ with case, so the equality that follows has to come from the clear
    // texts.
    EXPECT_NE(a.FValeurCryptee, b.FValeurCryptee);
    EXPECT_TRUE(a.MemeValeurQue(b));
    EXPECT_EQ(a.ComparerAvec(c), 1);
    EXPECT_EQ(c.ComparerAvec(a), -1);
    EXPECT_EQ(TComparerMotDePasseCrypte::GetComparateur()(&c, &a), -1);
    // Generic record comparisons go through the same comparer.
    EXPECT_EQ(ComparerValeurs(*TypeInfo<TypeMotDePasseCrypte>(), &a, &b), 0);
    EXPECT_EQ(ComparerValeurs(*TypeInfo<TypeMotDePasseCrypte>(), &c, &a), -1);
}

TEST(MotDePasse, HexadecimalFormRoundTripsAndRejectsBadText) {
    TypeMotDePasseCrypte a, b;
    a.SetValeur(u"x");
    const QString hexa = a.GetValeurHexa();
    EXPECT_EQ(hexa.size(), 56);
    b.SetValeurHexa(hexa);
    EXPECT_EQ(b.FValeurCryptee, a.FValeurCryptee);
    // Only the upper-case digits are accepted, and a refused text must leave the previous value in
    // place.
    EXPECT_THROW(b.SetValeurHexa(hexa.toLower()), EConvertError);
    EXPECT_EQ(b.FValeurCryptee, a.FValeurCryptee);
}

TEST(MotDePasse, OlderStorageIsReadAndItsMarkerMeansEmpty) {
    // Builds a value in the older form: the text encrypted into a 16-byte buffer.
    auto ancien = [](const char* texte) {
        QByteArray o(16, '\0');
        CrypterDonneesDansTampon(texte, strlen(texte), o.data(), MODE_CRYPTAGE_OCTETS, 16);
        return o;
    };
    TypeMotDePasseCrypte m;
    // A value is set first so that the empty result below proves it was replaced.
    m.SetValeur(u"avant");
    m.DepuisChaineCourte(ancien(MarqueurMotDePasseVide));
    EXPECT_EQ(m.GetValeur(), "");
    m.DepuisChaineCourte(ancien("Ancien"));
    EXPECT_EQ(m.GetValeur(), "ANCIEN");
    const QByteArray o = ancien("Ancien");
    // Passing true keeps the case, whereas the short-string reading above folds to upper case.
    m.DepuisTableauOctets(reinterpret_cast<const uint8_t*>(o.constData()), size_t(o.size()), true);
    EXPECT_EQ(m.GetValeur(), "Ancien");
}

TEST(MotDePasse, ConnectionStatusTexts) {
    EXPECT_EQ(LibelleStatutConnexion(AutoriseModif), "Connecté en modification");
    EXPECT_EQ(LibelleStatutConnexion(AutoriseModifRestreinte), "Connecté en modification");
    EXPECT_EQ(LibelleStatutConnexion(AutoriseConsult), "Connecté en consultation");
    for (TypeStatutConnection s : {DemandeModif, NonAutorise, DemandeAutomatique})
        EXPECT_EQ(LibelleStatutConnexion(s), "Connexion en cours");
}

}  // namespace
}  // namespace orv
