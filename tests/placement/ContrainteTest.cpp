/*
 * Runs the cousin walk of a constraint and checks what it visits, in which order, and which
 * blockers it records. A test declares cousins of several kinds on one resource, builds a
 * journalling constraint that states the kinds it manages, then calls Appliquer and compares the
 * logged callbacks as one list of strings. Recorded blockers are read afterwards from the
 * constraint's per-place table, as a linked list for one place. The last test leaves the walk
 * aside and checks how a list of constraints grows and what an unspecialised constraint answers by
 * default.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "placement/engine/Contrainte.h"
#include "placement/engine/Evaluation.h"

namespace orv {
namespace {

using Dep = TypeDependanceCousinage;

// Both ends are included: (3, 3) is week 3 alone.
TypeDomaine SemainesCtr(int ADebut, int AFin) {
    TypeDomaine d;
    d.AjouterIntervalle(ADebut, AFin);
    return d;
}

// Both answers are constant because cousins reach this resource through explicit declarations in
// the tests, with no matching of resources involved.
struct RessourceCtr : TRessourceEvaluee {
    TypeCategorieCousinage GetCategorie() const override { return TypeCategorieCousinage::cParSuperposition; }
    bool CouvertePar(const TRessourceCousine*) const override { return false; }
};

// Logs every step of the cousin walk.
struct ContrainteJournal : TContrainteCousins {
    ContrainteJournal(TContexteEval* C, TRessourceEvaluee* R, TypeDependancesCousinages D, bool S = false)
        : TContrainteCousins(C, R), Dependances(D), SurDiagnostic(S) {}
    // The set is given at construction, so each test picks the kinds to be walked.
    TypeDependancesCousinages DependancesGerees() const override { return Dependances; }
    bool AvecSurDiagnostic() const override { return SurDiagnostic; }
    void Initialiser() override { Journal << "Initialiser"; }
    void ContribuerCousinageFixe(TCousinage* C) override {
        Journal << QStringLiteral("Fixe %1").arg(C->NumeroCousin);
    }
    void ContribuerCousinageSynchrone(TCousinage* C) override {
        Journal << QStringLiteral("Synchrone %1").arg(C->NumeroCousin);
    }
    void ContribuerCousinageNonPlace(TCousinage* C) override {
        Journal << QStringLiteral("NonPlace %1").arg(C->NumeroCousin);
    }
    // The suffix tells the two out-of-domain kinds apart, since they share this callback. The two
    // synchronous kinds also share one, but it receives no such flag.
    void ContribuerCousinageHorsDomaine(TCousinage* C, bool AEstSelf) override {
        Journal << QStringLiteral("HorsDomaine %1%2").arg(C->NumeroCousin).arg(AEstSelf ? " self" : "");
    }
    // The value returned here becomes the result of Appliquer, so a test can have the constraint
    // dropped by clearing Garder.
    bool Finaliser() override {
        Journal << "Finaliser";
        return Garder;
    }
    void CalculerDiagnostic(const TypeCoordGrille&, TDiagnosticPlace*) override {}

    TypeDependancesCousinages Dependances;
    bool SurDiagnostic;
    bool Garder = true;
    QStringList Journal;
};

// An evaluated course of duration 2 on a 5 x 20 master evaluating weeks 1 to
// 10, with one resource whose cousins the tests declare.
struct ContrainteFixture : ::testing::Test {
    ContrainteFixture() : Contexte(new TContexteMasterOV(5, 20, SemainesCtr(1, 10)), 1, 2) {}

    // The fields are filled before the cousin is declared. Each cousin sits behind a unique_ptr,
    // so its address stays put when the vector grows and the raw pointers given to the resource
    // and to the test remain valid.
    TCousinage* Cousin(uint32_t ANumero, const TypeDomaine& ADomaine, Dep ADependance) {
        Cousins.push_back(std::make_unique<TCousinage>());
        TCousinage* c = Cousins.back().get();
        c->RessourceEvaluee = &Ressource;
        c->NumeroCousin = ANumero;
        c->DomaineCousinage = ADomaine;
        c->CoordCousin = TypeCoordGrille::Creer(1, 4);
        Ressource.DeclarerCousinage(c, ADependance);
        return c;
    }

    TContexteEval Contexte;
    RessourceCtr Ressource;
    std::vector<std::unique_ptr<TCousinage>> Cousins;
};

TEST_F(ContrainteFixture, TheWalkGoesKindByKindInItsFixedOrder) {
    // Declared out of order; within a kind, declaration order holds.
    Cousin(1, SemainesCtr(1, 2), Dep::cNonPlace);
    Cousin(2, SemainesCtr(20, 21), Dep::cHorsDomaineSelf);
    Cousin(3, SemainesCtr(20, 21),
           Dep::cHorsDomaine);  // outside the evaluated weeks: still given
    Cousin(4, SemainesCtr(3, 3), Dep::cSynchroneSelf);
    Cousin(5, SemainesCtr(4, 4), Dep::cSynchrone);
    Cousin(6, SemainesCtr(5, 5), Dep::cFixe);
    Cousin(7, SemainesCtr(30, 31),
           Dep::cFixe);  // outside the evaluated weeks: not given
    // Shares weeks 9 and 10 with the evaluated weeks 1 to 10; a partial overlap is enough to be
    // given.
    Cousin(8, SemainesCtr(9, 12), Dep::cFixe);
    const TypeDependancesCousinages toutes{Dep::cFixe,        Dep::cSynchrone,       Dep::cSynchroneSelf,
                                           Dep::cHorsDomaine, Dep::cHorsDomaineSelf, Dep::cNonPlace};
    ContrainteJournal c(&Contexte, &Ressource, toutes);
    EXPECT_TRUE(c.Appliquer());
    // Cousin 5 precedes cousin 4 although it was declared later, because the synchronous kind is
    // walked before its self variant. Cousin 7 is absent from the log.
    EXPECT_EQ(c.Journal, (QStringList{"Initialiser", "Fixe 6", "Fixe 8", "Synchrone 5", "Synchrone 4",
                                      "HorsDomaine 3", "HorsDomaine 2 self", "NonPlace 1", "Finaliser"}));
    // The per-place table covers the master grid, not the evaluated one.
    ASSERT_NE(c.FGenantsParPlace, nullptr);
    // 5 days of 20 places make 100. A course of 2 places can only start at 19 of them a day, which
    // would make 95.
    EXPECT_EQ(c.FGenantsParPlace->Grille().NbCases(), 100);
}

TEST_F(ContrainteFixture, OnlyTheManagedKindsAreWalked) {
    Cousin(1, SemainesCtr(1, 2), Dep::cNonPlace);
    Cousin(2, SemainesCtr(1, 2), Dep::cSynchroneSelf);
    Cousin(3, SemainesCtr(1, 2), Dep::cSynchrone);
    Cousin(4, SemainesCtr(1, 2), Dep::cFixe);
    // The default kinds: fixed and synchronous cousins only.
    struct ParDefaut : ContrainteJournal {
        using ContrainteJournal::ContrainteJournal;
        // Skips the journal's override to reach the base answer, so the empty set passed to the
        // constructor plays no part.
        TypeDependancesCousinages DependancesGerees() const override {
            return TContrainteCousins::DependancesGerees();
        }
    } c(&Contexte, &Ressource, {});
    EXPECT_TRUE(c.Appliquer());
    EXPECT_EQ(c.Journal, (QStringList{"Initialiser", "Fixe 4", "Synchrone 3", "Finaliser"}));

    // No cousin of a managed kind: only the two ends, and Finaliser decides.
    RessourceCtr seule;
    ContrainteJournal vide(&Contexte, &seule, {Dep::cFixe});
    vide.Garder = false;
    EXPECT_FALSE(vide.Appliquer());
    EXPECT_EQ(vide.Journal, (QStringList{"Initialiser", "Finaliser"}));
}

// Each cousin is a direct blocker in weeks 1 to 4 at the tested place. Without over-diagnosis
// those weeks are subtracted: 1 to 6 leaves 5 and 6, and 2 to 3 leaves nothing. With it, both keep
// all their weeks.
TEST_F(ContrainteFixture, DirectBlockersAreLeftOutUnlessOverDiagnosed) {
    const TypeCoordGrille ici = TypeCoordGrille::Creer(0, 3);
    TCousinage* cousin = Cousin(40, SemainesCtr(1, 6), Dep::cFixe);
    TCousinage* couvert = Cousin(41, SemainesCtr(2, 3), Dep::cFixe);
    Contexte.AjouterGenantDirect(ici, 40, SemainesCtr(1, 4));
    Contexte.AjouterGenantDirect(ici, 41, SemainesCtr(1, 4));

    struct Cas {
        bool SurDiagnostic;
        TypeDomaine Cousin, Couvert;
    };
    for (const Cas& cas :
         {Cas{false, SemainesCtr(5, 6), cDomaineVide}, Cas{true, SemainesCtr(1, 6), SemainesCtr(2, 3)}}) {
        SCOPED_TRACE(cas.SurDiagnostic);
        ContrainteJournal c(&Contexte, &Ressource, {Dep::cFixe}, cas.SurDiagnostic);
        c.Appliquer();
        TypeDomaine d;
        // The result replaces what d held: in the second case it goes from weeks 1 to 6 to weeks 2
        // to 3 on the next call, without merging.
        c.AjouterCousinGenant(ici, cousin, d);
        EXPECT_EQ(d, cas.Cousin);
        c.AjouterCousinGenant(ici, couvert, d);
        EXPECT_EQ(d, cas.Couvert);
        // Only what remains is recorded, newest first; nothing for no week.
        std::vector<TCousinage*> enregistres;
        // Reference carries the cousin's address, hence the cast back before comparing pointers.
        for (TInfoPlace* i = c.FGenantsParPlace->GetInfo(ici); i; i = i->FInfoSuivante)
            enregistres.push_back(reinterpret_cast<TCousinage*>(i->Reference));
        if (cas.SurDiagnostic)
            EXPECT_EQ(enregistres, (std::vector<TCousinage*>{couvert, cousin}));
        else
            EXPECT_EQ(enregistres, (std::vector<TCousinage*>{cousin}));
    }
}

TEST_F(ContrainteFixture, ACousinIsInTheGridWhenItsDayIs) {
    TCousinage* c = Cousin(1, SemainesCtr(1, 1), Dep::cFixe);
    ContrainteJournal k(&Contexte, &Ressource, {Dep::cFixe});
    EXPECT_TRUE(k.CousinDansGrille(c));
    c->CoordCousin = TypeCoordGrille::HorsGrille();
    EXPECT_FALSE(k.CousinDansGrille(c));
    // Days count from 0, so on this 5-day master the last one is 4 and day 5 is just past the end.
    c->CoordCousin = TypeCoordGrille::Creer(5, 0);
    EXPECT_FALSE(k.CousinDansGrille(c));
}

// The list's size is its capacity, in steps of ten, while n counts the constraints really added.
// After 11 additions the size is 20 and entries 11 onwards are still free, so a caller has to cut
// the list down to n before walking it.
TEST(MetaContrainte, TheListGrowsByTenAndIsTrimmedByItsCaller) {
    TContexteEval contexte(new TContexteMasterOV(1, 4, cDomainePlein), 1, 1);
    RessourceCtr r;
    TypeListeContraintes liste;
    int32_t n = 0;
    for (int i = 0; i < 11; ++i) {
        TMetaContrainte::AjouterALaListe(
            std::make_unique<ContrainteJournal>(&contexte, &r, TypeDependancesCousinages{}), liste, n);
        EXPECT_EQ(liste.size(), i < 10 ? 10u : 20u);
    }
    EXPECT_EQ(n, 11);
    EXPECT_NE(liste[10], nullptr);
    EXPECT_EQ(liste[11], nullptr);

    // What a constraint does not override: no week evaluator, no category.
    ContrainteJournal& c = static_cast<ContrainteJournal&>(*liste[0]);
    EXPECT_EQ(c.GetEvaluateurDomaine(), nullptr);
    EXPECT_TRUE(c.GetCategories().EstVide());
    EXPECT_FALSE(c.EstContraintePic());
}

}  // namespace
}  // namespace orv
