/*
 * Tests the tree of display objects, where each collection holds objects that may own a
 * sub-collection, giving groups, tabs and views. Each collection remembers its own current object,
 * and activating an object makes its whole chain of ancestors current. The tests cover identifiers
 * and addresses, positions, updates through handlers, activation with its queries and refusals,
 * and the choice of a replacement. Those that need a tree build a fresh ArbreAffichage, since the
 * calls change its current objects and visibility.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/types/ObjetAffichage.h"

namespace orv {
namespace {

// A display object of any level: it owns a sub-collection when asked to.
class TNoeudAffichage : public TObjetAffichage {
public:
    // Giving a collection makes the node join it at once, so creating nodes also sets their order.
    // With a null collection the node stays free until Ajouter.
    TNoeudAffichage(TCollectionAffichage* ACollection, const QString& AID, bool AAvecSousCollection = false)
        : TObjetAffichage(ACollection, AID) {
        if (AAvecSousCollection) SetSousCollection(std::make_unique<TCollectionAffichage>(this));
    }
    TColor CouleurPrincipale() const override { return 0x123456; }
};

// group G1 (tabs T1, T2; T1 has views V1, V2; T2 has view V3), group G2 (tab T3, view V4).
struct ArbreAffichage {
    // Members are initialised in declaration order, so each collection must exist before the nodes
    // that join it. Moving a tab above its group would use an unset pointer.
    TCollectionAffichage groupes{nullptr};
    TNoeudAffichage* g1 = new TNoeudAffichage(&groupes, "G1", true);
    TNoeudAffichage* g2 = new TNoeudAffichage(&groupes, "G2", true);
    TNoeudAffichage* t1 = new TNoeudAffichage(g1->SousCollection(), "T1", true);
    TNoeudAffichage* t2 = new TNoeudAffichage(g1->SousCollection(), "T2", true);
    TNoeudAffichage* t3 = new TNoeudAffichage(g2->SousCollection(), "T3", true);
    TNoeudAffichage* v1 = new TNoeudAffichage(t1->SousCollection(), "V1");
    TNoeudAffichage* v2 = new TNoeudAffichage(t1->SousCollection(), "V2");
    TNoeudAffichage* v3 = new TNoeudAffichage(t2->SousCollection(), "V3");
    TNoeudAffichage* v4 = new TNoeudAffichage(t3->SousCollection(), "V4");
};

// Snapshot of the current objects in a fixed order: among the groups, in G1, in T1, in T2. G2's
// side is left out.
std::vector<TObjetAffichage*> Courants(ArbreAffichage& a) {
    return {a.groupes.ObjetAffichageCourant(), a.g1->SousCollection()->ObjetAffichageCourant(),
            a.t1->SousCollection()->ObjetAffichageCourant(), a.t2->SousCollection()->ObjetAffichageCourant()};
}

TEST(ObjetAffichage, IdentifiersAreUniqueWithoutRegardToCase) {
    TCollectionAffichage c(nullptr);
    TNoeudAffichage a(nullptr, "liste");
    TNoeudAffichage b(nullptr, "LISTE");
    EXPECT_EQ(c.Ajouter(&a), 0);
    // -1 means refused: "LISTE" clashes with "liste", and the refused object is left without a
    // collection.
    EXPECT_EQ(c.Ajouter(&b), -1);
    EXPECT_EQ(c.Nombre(), 1);
    EXPECT_EQ(b.Collection(), nullptr);
    EXPECT_EQ(c.GetItemFromID("LiStE"), &a);
    EXPECT_EQ(c.Supprimer(&a), 0);  // handed back before the collection ends
    EXPECT_EQ(a.Collection(), nullptr);
}

TEST(ObjetAffichage, SplitAdresseAndFabriqueAdresse) {
    // Leading dots are dropped and a run of dots counts as one separator, but a final dot leaves
    // an empty last part. So "..a..b" gives a and b, while "a.b." gives a, b and an empty part. An
    // empty address gives no list at all.
    struct Cas {
        const char* adresse;
        std::optional<QStringList> attendu;
    } cas[] = {
        {"", std::nullopt},
        {"...", QStringList{""}},
        {"..a..b", QStringList{"a", "b"}},
        {"a.b.", QStringList{"a", "b", ""}},
        {"G.T.V", QStringList{"G", "T", "V"}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TCollectionAffichage::SplitAdresse(c.adresse), c.attendu) << c.adresse;
    // The separator is written even when the parent address is empty.
    EXPECT_EQ(TCollectionAffichage::FabriqueAdresse("", "x"), ".x");
    EXPECT_EQ(TCollectionAffichage::FabriqueAdresse("G", "T"), "G.T");
    // A dot separates the levels of an address, so an identifier cannot contain one.
    EXPECT_FALSE(TCollectionAffichage::IDValide("a.b"));
}

TEST(ObjetAffichage, PositionsAndAncestors) {
    ArbreAffichage a;
    TCollectionAffichage* vues = a.t1->SousCollection();
    auto* v5 = new TNoeudAffichage(vues, "V5");
    TSetupObjetAffichage::SetVisible(a.v1, false);
    // V1 is hidden but keeps its place: V5 is third of V1, V2, V5, hence index 2, and second among
    // the visible ones, hence index 1.
    EXPECT_EQ(v5->IndexDansCollection(), 2);
    EXPECT_EQ(v5->IndexVisible(), 1);
    EXPECT_EQ(vues->NombreVisibles(), 2);
    EXPECT_EQ(a.v2->Parent(), a.t1);
    EXPECT_EQ(a.v2->Racine(), a.g1);
    // This is the ancestor directly below the root: T1 for a view, the tab itself for T1, and null
    // for the root, which has nothing above it.
    EXPECT_EQ(a.v2->AncetreSousRacine(), a.t1);
    EXPECT_EQ(a.t1->AncetreSousRacine(), a.t1);
    EXPECT_EQ(a.g1->AncetreSousRacine(), nullptr);
    EXPECT_TRUE(a.v2->EstActifEtVisible());
    // V2's own state is untouched; a disabled ancestor is enough to make it count as inactive.
    TSetupObjetAffichage::SetActif(a.g1, false);
    EXPECT_FALSE(a.v2->EstActifEtVisible());

    // A freed object leaves its collection rather than staying there dangling.
    vues->SetObjetAffichageCourant(v5);
    TObjetInterfacable::Liberer(v5);
    EXPECT_EQ(vues->Nombre(), 2);
    // The current object is cleared, not passed to a neighbour.
    EXPECT_EQ(vues->ObjetAffichageCourant(), nullptr);
}

TEST(ObjetAffichage, UpdateHidingATabsOnlyVisibleViewHidesTheTabAndMovesOn) {
    ArbreAffichage a;
    TCollectionAffichage* onglets = a.g1->SousCollection();
    // Activating the view also makes T2 current in G1, which is the state the update has to move
    // away from.
    ASSERT_TRUE(a.v3->Activer(true, false));
    ASSERT_EQ(onglets->ObjetAffichageCourant(), a.t2);
    // T2 is first in order once T1 follows it, so the replacement is the next one.
    onglets->Supprimer(a.t1);
    onglets->Ajouter(a.t1);
    // V3 is the only view of T2, so hiding it leaves the tab with nothing to show and hides it
    // too. G1 remains visible because T1 still has visible views.
    a.v3->OnUpdate = [](QObject*, TObjetAffichage*, TypeEtatObjetAffichage& e) { e.Visible = false; };
    int libelles = 0;
    // The caption changes at each call, so the first update must report a caption change as well
    // as a structure change.
    a.v4->OnUpdate = [&](QObject*, TObjetAffichage* o, TypeEtatObjetAffichage&) {
        o->SetLibelle(QString::number(++libelles));
    };

    TypeChangementsUpdateCollectionAffichage changements;
    a.groupes.Update(nullptr, changements);
    EXPECT_TRUE(changements.Contient(CUCA_Structure));
    EXPECT_TRUE(changements.Contient(CUCA_Libelles));
    EXPECT_FALSE(a.v3->Visible());
    EXPECT_FALSE(a.t2->Visible());
    EXPECT_TRUE(a.g1->Visible());
    EXPECT_EQ(onglets->ObjetAffichageCourant(), a.t1);

    // Nothing new: the handler's hiding is already stored; only the captions change.
    a.v4->OnUpdate = nullptr;
    // The same set is passed again and must come back empty, so Update clears what the previous
    // call left in it.
    a.groupes.Update(nullptr, changements);
    EXPECT_TRUE(changements.EstVide());
}

TEST(ObjetAffichage, ActivationAsksFromTheRootAndAnyRefusalChangesNothing) {
    struct Cas {
        const char* nom;
        int refuse;  // index into {g1, t2, v3}, -1 for none
    } cas[] = {{"aucun", -1}, {"groupe", 0}, {"onglet", 1}, {"vue", 2}};
    for (const auto& c : cas) {
        ArbreAffichage a;
        // V4 is activated first and V1 last, so the starting point is G1, T1, V1, with G2's side
        // already having a current view of its own.
        ASSERT_TRUE(a.v4->Activer(true, false));
        ASSERT_TRUE(a.v1->Activer(true, false));
        const auto avant = Courants(a);
        std::vector<QString> demandes, activations, desactivations;
        TObjetAffichage* concernes[] = {a.g1, a.t2, a.v3};
        for (int i = 0; i < 3; ++i) {
            // i is captured by value because the handlers run after the loop has ended. The other
            // captures are references to locals that outlive the activation.
            concernes[i]->OnQueryActivation = [&, i](TObjetAffichage* o, bool depuis, bool& accepter) {
                EXPECT_TRUE(depuis);
                demandes.push_back(o->ID());
                if (i == c.refuse) accepter = false;
            };
            // The star marks the object that was asked for, as opposed to the ancestors activated
            // on the way to it.
            concernes[i]->OnActivation = [&](TObjetAffichage* o, bool, bool cible) {
                activations.push_back(o->ID() + (cible ? "*" : ""));
            };
        }
        a.t1->OnDesactivation = [&](TObjetAffichage* o, bool) { desactivations.push_back(o->ID()); };
        a.v1->OnDesactivation = [&](TObjetAffichage* o, bool) { desactivations.push_back(o->ID()); };

        const bool ok = a.v3->Activer(true, true);
        EXPECT_EQ(ok, c.refuse < 0) << c.nom;
        if (!ok) {
            // The whole chain is asked before anything changes, so even a refusal by the view, the
            // last one asked, leaves the current objects as they were.
            EXPECT_EQ(Courants(a), avant) << c.nom;
            EXPECT_TRUE(activations.empty()) << c.nom;
            EXPECT_EQ(int(demandes.size()), c.refuse + 1) << c.nom;  // the first refusal stops the asking
            continue;
        }
        EXPECT_EQ(demandes, (std::vector<QString>{"G1", "T2", "V3"}));
        EXPECT_EQ(activations, (std::vector<QString>{"G1", "T2", "V3*"}));
        // The group was current already: it is told so, and its old tab and view with it.
        EXPECT_EQ(desactivations, (std::vector<QString>{"T1", "V1", "T1", "V1"}));
        // T1 is no longer current but still remembers V1 as its current view.
        EXPECT_EQ(Courants(a), (std::vector<TObjetAffichage*>{a.g1, a.t2, a.v1, a.v3}));
    }
}

TEST(ObjetAffichage, ActivatingAGroupFollowsItsCurrentDescendants) {
    ArbreAffichage a;
    // V4 leaves G2 remembering T3 and V4, then V2 brings the tree back to G1. Activating G2 can
    // then follow that remembered path downward.
    ASSERT_TRUE(a.v4->Activer(true, false));
    ASSERT_TRUE(a.v2->Activer(true, false));
    std::vector<QString> activations;
    for (TObjetAffichage* o : {a.g2, a.t3, a.v4})
        o->OnActivation = [&](TObjetAffichage* x, bool, bool cible) {
            activations.push_back(x->ID() + (cible ? "*" : ""));
        };
    ASSERT_TRUE(a.g2->Activer(false, false));
    EXPECT_EQ(activations, (std::vector<QString>{"G2*", "T3", "V4"}));
    EXPECT_EQ(a.groupes.ObjetAffichageCourant(), a.g2);
}

TEST(ObjetAffichage, ReplacementClimbsWhenTheCollectionHasNone) {
    ArbreAffichage a;
    // With true the search stays inside the object's own collection and may find nothing; with
    // false it goes on to the parent's level.
    EXPECT_EQ(a.v1->Remplacant(true), a.v2);
    TSetupObjetAffichage::SetActif(a.v2, false);
    EXPECT_EQ(a.v1->Remplacant(true), nullptr);
    // No other view: the tab's replacement, T2.
    EXPECT_EQ(a.v1->Remplacant(false), a.t2);
    // T3 has no other view and G2 no other tab, so the search climbs two levels and ends at the
    // other group.
    EXPECT_EQ(a.v4->Remplacant(false), a.g1);
    EXPECT_EQ(a.g1->Remplacant(false), a.g2);
}

}  // namespace
}  // namespace orv
