/*
 * Runs a table of deliberately wrong calls and passes when each one throws EAssertionFailed with
 * the expected opening words. Each case builds its own object inside its lambda, so no broken
 * state reaches the next case.
 */
#include <gtest/gtest.h>

#include <functional>

#include "foundation/runtime/Assertions.h"
#include "xi/XiClientServeur.h"
#include "xi/XiType.h"

using namespace orv;

namespace {
struct TypeEssaiExigence {
    uint32_t Cle;
    int32_t Valeur;
};
using TXiEssaiExigence = TXiTypee<TypeEssaiExigence>;
}  // namespace

// A broken requirement of the tables, their allocators and their collections is caught
// where it happens, in every build, instead of corrupting what follows.
TEST(Exigences, ViolatedRequirementsOfTablesAllocatorsAndCollectionsAreCaught) {
    struct Cas {
        const char* nom;
        std::function<void()> violer;
    } cas[] = {
        {"commit outside a transaction", [] { TXiEssaiExigence().ValiderTransaction(); }},
        {"rollback outside a transaction", [] { TXiEssaiExigence().AnnulerTransaction(); }},
        {"one commit more than levels",
         [] {
             TXiEssaiExigence xi;
             xi.DebuterTransaction();
             xi.Inserer(TypeEssaiExigence{1, 0});
             // Closes the only level opened, so the commit after it has none left.
             xi.ValiderTransaction();
             xi.ValiderTransaction();
         }},
        {"element given back twice",
         [] {
             TAllocateurRawObjects a(16, false, true, 4);
             void* e = a.AllouerObjet();
             // This second element stays handed out: at the repeated release one is still out, so
             // a count alone would not reveal the error.
             a.AllouerObjet();
             a.Liberer(e);
             a.Liberer(e);
         }},
        {"more elements given back than handed out",
         [] {
             TAllocateurParBloc a(8, 4);
             void* e = a.Allouer();
             // Brings the elements handed out from one back to zero; the next release would go
             // below.
             a.Liberer(e);
             a.Liberer(e);
         }},
        {"words added after the first block",
         [] {
             TAllocateurParBloc a(8, 4);
             a.Allouer();
             a.AjouterMotParElement(8);
         }},
        {"insertion past the end of a list", [] { TListe_Transactionnelle().Insert(1, 5); }},
        {"move from outside a list",
         [] {
             TListe_Transactionnelle l;
             l.Append(1);
             // With one entry the only valid rank is 0, so 1 is just past the end.
             l.MovePos(1, 0);
         }},
        {"commit of a list outside a level", [] { TListe_Transactionnelle().Commit(); }},
        {"rollback of a set outside a level", [] { TEnsemble_Transactionnel().Rollback(); }},
        {"pop from an empty stack", [] { TypePile().Remove(); }},
    };
    for (const Cas& c : cas) {
        try {
            c.violer();
            // Reached only if nothing was thrown; the failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << c.nom << ": not caught";
        } catch (const EAssertionFailed& e) {
            EXPECT_TRUE(e.Message().startsWith(u"Condition requise non remplie : ")) << c.nom;
        }
    }
}
