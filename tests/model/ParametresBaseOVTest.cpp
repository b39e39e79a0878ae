/*
 * Exercises the base class of the parameter blocks through a small test block with one week set
 * and one pair of values. A setter compares, prepares the change, stores, then records a command,
 * and the week set also publishes a notice. Replay takes the opposite way: a command number and
 * its dictionary reach AppliquerParametre, which calls the same setters. The fake persistence and
 * publisher keep what they receive, so the tests can count it.
 */
#include <gtest/gtest.h>

#include "model/parameters/ParametresBaseOV.h"
#include "support/ParametresBaseFactices.h"

using namespace orv;
using namespace orv::test;

namespace {

// A block with a tagged week set (command 0) and an untagged pair (command 1).
class TBlocOVEssai : public TParametresBaseOV {
    ORV_CLASSE(TBlocOVEssai, TParametresBaseOV)
public:
    // Fields are written directly, not through the setters, so giving defaults records no command.
    void InitialiserValeurs() override {
        FSemaines = {};
        FLargeur = 3;
        FNom = "a";
    }
    void AppliquerParametre(uint32_t ANumero, TDictionnaireParametres& AParametres) override {
        switch (ANumero) {
            case 0:
                SetSemaines(AParametres.GetDomaine(QString()));
                break;
            case 1: {
                // Both values are read before either is stored.
                const int32_t largeur = AParametres.GetInteger("LAR");
                SetPaire(largeur, AParametres.GetChaine("NOM"));
                break;
            }
            default:
                break;
        }
    }
    // The lambda captures by reference and builds the command from FSemaines, so it has to run
    // once the new value is stored; otherwise the old weeks would be recorded.
    void SetSemaines(TypeDomaine AValeur) {
        ModifierParametre(
            FSemaines, AValeur, 0, [&] { return ICustomParametres{CreerParametreDomaine(FSemaines, {})}; },
            "SEM");
    }
    // Both values travel in a single command, so a replay cannot restore half of the pair. Nothing
    // happens when both are equal to the stored ones.
    void SetPaire(int32_t ALargeur, const QString& ANom) {
        if (ALargeur == FLargeur && ANom == FNom) return;
        // Has to come before the two assignments, while the block still holds its old values.
        AvantModification();
        FLargeur = ALargeur;
        FNom = ANom;
        if (!SansEnregistrement())
            EnregistrerCommande(
                1, {CreerParametreInteger(FLargeur, "LAR"), CreerParametreString(FNom, "NOM")}, false);
    }
    TypeDomaine FSemaines;
    int32_t FLargeur = 0;
    QString FNom;
};

TypeDomaine Semaines(std::initializer_list<unsigned> semaines) {
    TypeDomaine d;
    for (unsigned s : semaines) d.AjouterSemaine(s);
    return d;
}

struct ParametresBaseOVTest : ::testing::Test {
    ParametresBaseOVTest() {
        bloc.Initialiser();
        bloc.SetPersistance(&persistance);
        bloc.SetPublisher(&publisher);
    }
    ~ParametresBaseOVTest() override { bloc.SetPersistance(nullptr); }
    TPersistanceParametresFactice persistance;
    TPublisherParametresFactice publisher;
    // Declared last and so destroyed first, while the persistence and publisher it was given still
    // exist.
    TBlocOVEssai bloc;
};

}  // namespace

TEST_F(ParametresBaseOVTest, AChangeIsBackedUpRecordedAndAnnouncedOnce) {
    bloc.SetSemaines(Semaines({2, 40}));
    EXPECT_EQ(persistance.Preparations, 1);
    ASSERT_EQ(persistance.Commandes.size(), 1u);
    EXPECT_EQ(persistance.Commandes[0].Numero, 0);
    EXPECT_EQ(persistance.Commandes[0].Option, 0);
    EXPECT_EQ(TPersistanceParametresFactice::Valeur<TParametreDomaine>(persistance.Commandes[0]),
              Semaines({2, 40}));
    EXPECT_EQ(publisher.Notices, QStringList{"TBlocOVEssai/ApresModification/SEM"});
    // The notice carries the address of the field itself, not of a copy.
    EXPECT_EQ(publisher.Valeurs[0], &bloc.FSemaines);

    // The same weeks (stray bits beyond week 52 do not count) change nothing.
    bloc.SetSemaines(Semaines({2, 40}) + TypeDomaine::DepuisImage(int64_t(1) << 60));
    EXPECT_EQ(persistance.Preparations, 1);
    EXPECT_EQ(persistance.Commandes.size(), 1u);
    EXPECT_EQ(publisher.Notices.size(), 1);
}

TEST_F(ParametresBaseOVTest, WhileTheBaseDoesNotRecordTheValueIsStoredAndStillAnnounced) {
    persistance.NonEnregistree = true;
    bloc.SetSemaines(Semaines({7}));
    EXPECT_EQ(bloc.FSemaines, Semaines({7}));
    // The change is still prepared; just the command is left out.
    EXPECT_EQ(persistance.Preparations, 1);
    EXPECT_TRUE(persistance.Commandes.empty());
    EXPECT_EQ(publisher.Notices.size(), 1);
}

TEST_F(ParametresBaseOVTest, RecordedCommandsReplayOnAFreshBlock) {
    bloc.SetSemaines(Semaines({1, 52}));
    bloc.SetPaire(9, "nord");
    TBlocOVEssai copie;
    copie.Initialiser();
    persistance.RejouerSur(copie);
    EXPECT_EQ(copie.FSemaines, Semaines({1, 52}));
    EXPECT_EQ(copie.FLargeur, 9);
    EXPECT_EQ(copie.FNom, "nord");
}

TEST_F(ParametresBaseOVTest, ACommandLackingAValueLeavesTheBlockAsItWas) {
    TDictionnaireParametres d;
    d.Add("LAR", TParametresBase::CreerParametreInteger(12, "LAR"));
    // "NOM" is absent here, then present below as a Cardinal instead of a string, which gives a
    // different exception. Both times 12 has already been read for "LAR", yet the width stays 3
    // because nothing is stored until both reads succeed.
    EXPECT_THROW(bloc.ExecuterCommande(1, d), EExceptionLectureFichier);
    d.Add("NOM", TParametresBase::CreerParametreCardinal(4, "NOM"));
    EXPECT_THROW(bloc.ExecuterCommande(1, d), EInvalidCast);
    EXPECT_EQ(bloc.FLargeur, 3);
    EXPECT_EQ(bloc.FNom, "a");
    EXPECT_TRUE(persistance.Commandes.empty());
    // An unknown command number does nothing.
    bloc.ExecuterCommande(7, d);
    EXPECT_TRUE(persistance.Commandes.empty());
}
