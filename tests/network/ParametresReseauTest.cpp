/*
 * Checks a holder of named network settings of which at most one set is current. Sets are handed
 * over by unique_ptr, then checking goes to the current set and synchronising to the current or a
 * named one. A small test set with a fixed answer and an outside counter shows which set was
 * reached.
 */
#include <gtest/gtest.h>

#include "network/tcp/ParametresReseau.h"

using namespace orv;

namespace {

// A set that counts its synchronisations and answers a chosen check.
class TParametresReseauEssai : public TParametresReseau {
public:
    explicit TParametresReseauEssai(bool valide = true, int* synchros = nullptr)
        : TParametresReseau(GS_Registre), Valide(valide), Synchros(synchros) {}
    void Lire() override {}
    void Ecrire() override {}
    void Synchroniser() override {
        if (Synchros) ++*Synchros;
    }
    bool Verifier() override { return Valide; }
    bool Valide;
    // The counter lives in the test, since the holder owns the set once it is accepted. It must
    // outlive the set, and null means no counting.
    int* Synchros;
};

std::unique_ptr<TParametresReseau> JeuEssai(bool valide = true, int* synchros = nullptr) {
    return std::make_unique<TParametresReseauEssai>(valide, synchros);
}

}  // namespace

TEST(ParametresReseau, ASecondSetOfOneNameIsRefusedLeftToTheCallerAndTheFirstStays) {
    TMultiParametresReseau multi;
    auto premier = JeuEssai();
    // The address is noted before the handover because an accepted unique_ptr comes back empty.
    TParametresReseau* p = premier.get();
    EXPECT_TRUE(multi.DefinirJeuParametres(QStringLiteral("Registre"), premier));
    EXPECT_FALSE(premier);

    auto second = JeuEssai();
    EXPECT_FALSE(multi.DefinirJeuParametres(QStringLiteral("Registre"), second));
    EXPECT_TRUE(second);
    EXPECT_EQ(multi.GetJeuParametres(QStringLiteral("Registre")), p);

    auto sansNom = JeuEssai();
    EXPECT_FALSE(multi.DefinirJeuParametres(QString(), sansNom));
    EXPECT_TRUE(sansNom);
    EXPECT_EQ(multi.GetJeuParametres(QString()), nullptr);
    // Names are compared with case, so registre does not find Registre.
    EXPECT_EQ(multi.GetJeuParametres(QStringLiteral("registre")), nullptr);
}

TEST(ParametresReseau, OnlyAnExistingSetBecomesCurrentAndVerifierAnswersFalseWithoutOne) {
    int synchrosRegistre = 0, synchrosLigne = 0;
    TMultiParametresReseau multi;
    EXPECT_EQ(multi.GetCourants(), nullptr);
    EXPECT_FALSE(multi.Verifier());
    multi.Synchroniser(QString());  // nothing current: nothing happens

    auto registre = JeuEssai(false, &synchrosRegistre);
    auto ligne = JeuEssai(true, &synchrosLigne);
    multi.DefinirJeuParametres(QStringLiteral("Registre"), registre);
    multi.DefinirJeuParametres(QStringLiteral("LigneDeCommande"), ligne);
    multi.SetNomJeuCourant(QStringLiteral("Absent"));
    // An unknown name leaves the current choice as it was: none here, LigneDeCommande further
    // down.
    EXPECT_EQ(multi.NomJeuCourant(), QString());
    EXPECT_FALSE(multi.Verifier());

    multi.SetNomJeuCourant(QStringLiteral("LigneDeCommande"));
    multi.SetNomJeuCourant(QStringLiteral("Absent"));
    EXPECT_EQ(multi.NomJeuCourant(), QStringLiteral("LigneDeCommande"));
    EXPECT_TRUE(multi.Verifier());
    multi.SetNomJeuCourant(QStringLiteral("Registre"));
    // This set was built to answer false, so the result now comes from the set and not from the
    // lack of one.
    EXPECT_FALSE(multi.Verifier());

    // An empty name means the current set, here Registre. The next call reaches LigneDeCommande by
    // name without making it current, and the unknown name reaches nothing, hence one
    // synchronisation each.
    multi.Synchroniser(QString());
    multi.Synchroniser(QStringLiteral("LigneDeCommande"));
    multi.Synchroniser(QStringLiteral("Absent"));
    EXPECT_EQ(synchrosRegistre, 1);
    EXPECT_EQ(synchrosLigne, 1);
}
