/*
 * Runs ExecuterOperationTableau over small arrays of article numbers and checks what its collector
 * holds afterwards: successes, articles in error, cancelled articles, sub-results and message. The
 * first part drives the loop from a table of scripted outcomes, then looks at cancelling on error,
 * at exceptions that are recorded and at exceptions that go through. The second part writes a
 * collector to bytes and reads it back through TPosteResultatTableau, a small base whose net image
 * gives the formatter its context. There the collector needs its table set before it is written,
 * because row numbers are turned into idents on the way out and back into row numbers on the way
 * in.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/runtime/InformationApplication.h"
#include "foundation/types/BinaryFormatter.h"
#include "persistance/CommandesModification.h"
#include "services/frame/ResultatOperationTableau.h"
#include "support/NetBaseFactice.h"
#include "support/SallesTrans.h"

namespace orv {
namespace {

using test::TBaseSallesTrans;
using test::TNetBaseSallesTrans;
using test::TPersonnalisationFactice;
using test::TypeSalleTrans;

// What the element operation of one article does.
enum class IssueElementTableau {
    // Gives a null result, which counts as a success and leaves nothing to report.
    Succes,
    // Gives a result that is neither an error nor a cancellation. The article counts as a success,
    // yet the collector is returned even under OOT_ContinuerSiErreur.
    SuccesSansErreur,
    Erreur,
    // Puts the article in both lists, the one of errors and the one of cancellations.
    AnnulationAvecErreur,
    // Puts the article in the cancelled list only, so the collector reports no error.
    AnnulationSansErreur,
    Panne
};

// Plays one scripted outcome as the callback of the loop. It covers the three ways an element can
// answer: a null result, a result object, or an exception.
Ref<IResultat> ResultatDIssueTableau(IssueElementTableau AIssue) {
    switch (AIssue) {
        case IssueElementTableau::Succes:
            return nullptr;
        case IssueElementTableau::SuccesSansErreur:
            return NouveauResultat<TResultat>();
        case IssueElementTableau::Erreur:
            return NouveauResultat<TResultatBaseModificationElementImpossible>();
        case IssueElementTableau::AnnulationAvecErreur:
            return NouveauResultat<TResultatBaseAnnulationTraitementAvecErreur>();
        case IssueElementTableau::AnnulationSansErreur:
            return NouveauResultat<TResultatBaseAnnulationTraitementSansErreur>();
        case IssueElementTableau::Panne:
            throw Exception(u"panne de l'élément"_qs);
    }
    // Reached only for a value outside the enumeration, since each case above returns or throws.
    return nullptr;
}

// One row of the table: the script of outcomes, the option given to the loop, and the state
// expected of the collector. EnErreur and Annules hold article numbers, which start at 1, not
// indexes into Issues.
struct CasResultatTableau {
    const char* Nom;
    std::vector<IssueElementTableau> Issues;  // article i + 1 gets Issues[i]
    TypeOptionOperationTableau Option;
    int32_t Succes;
    TCardinalDynArray EnErreur;
    TCardinalDynArray Annules;
    bool EstErreur;
    bool EstAnnulation;
    bool Rendu;  // the method returns the collector
};

// Rows that share a script and differ in option, or the reverse, isolate one rule each. Two
// successes give nothing under OOT_ContinuerSiErreur but give the collector under
// OOT_ContinuerSiErreurRetourSucces. Two cancellations with error list {1, 2} twice and make the
// whole a cancellation; replace the second by a success and the collector lists {1} twice, counts
// one success and is a plain error.
const CasResultatTableau cCasResultatTableau[] = {
    {"SecondOfThreeFailsAndTheRestGoesOn",
     {IssueElementTableau::Succes, IssueElementTableau::Erreur, IssueElementTableau::Succes},
     TypeOptionOperationTableau::OOT_ContinuerSiErreur,
     2,
     {2},
     {},
     true,
     false,
     true},
    {"AllSucceedWithoutResultGivesNothing",
     {IssueElementTableau::Succes, IssueElementTableau::Succes},
     TypeOptionOperationTableau::OOT_ContinuerSiErreur,
     2,
     {},
     {},
     false,
     false,
     false},
    {"AllSucceedStillGivenWhenAsked",
     {IssueElementTableau::Succes, IssueElementTableau::Succes},
     TypeOptionOperationTableau::OOT_ContinuerSiErreurRetourSucces,
     2,
     {},
     {},
     false,
     false,
     true},
    {"EmptyArrayGivenOnlyWhenAsked",
     {},
     TypeOptionOperationTableau::OOT_ContinuerSiErreurRetourSucces,
     0,
     {},
     {},
     false,
     false,
     true},
    {"EmptyArrayGivesNothing",
     {},
     TypeOptionOperationTableau::OOT_ContinuerSiErreur,
     0,
     {},
     {},
     false,
     false,
     false},
    {"EmptyArrayGivesNothingEvenWhenCancelling",
     {},
     TypeOptionOperationTableau::OOT_AnnulerSiErreur,
     0,
     {},
     {},
     false,
     false,
     false},
    {"AllCancelledIsACancellation",
     {IssueElementTableau::AnnulationAvecErreur, IssueElementTableau::AnnulationAvecErreur},
     TypeOptionOperationTableau::OOT_ContinuerSiErreur,
     0,
     {1, 2},
     {1, 2},
     true,
     true,
     true},
    {"OneSuccessAmongCancelledIsAPlainError",
     {IssueElementTableau::AnnulationAvecErreur, IssueElementTableau::Succes},
     TypeOptionOperationTableau::OOT_ContinuerSiErreur,
     1,
     {1},
     {1},
     true,
     false,
     true},
    {"CancellationsWithoutErrorAreNoFailures",
     {IssueElementTableau::AnnulationSansErreur, IssueElementTableau::AnnulationSansErreur},
     TypeOptionOperationTableau::OOT_ContinuerSiErreur,
     0,
     {},
     {1, 2},
     false,
     true,
     true},
    {"AResultThatIsNeitherCountsAsDoneButIsKept",
     {IssueElementTableau::SuccesSansErreur},
     TypeOptionOperationTableau::OOT_ContinuerSiErreur,
     1,
     {},
     {},
     false,
     false,
     true},
    {"AnExceptionIsRecordedAndTheLoopGoesOn",
     {IssueElementTableau::Panne, IssueElementTableau::Succes},
     TypeOptionOperationTableau::OOT_ContinuerSiErreur,
     1,
     {1},
     {},
     true,
     false,
     true},
};

// The row's Nom becomes the test's name, so it must be unique and made of characters valid in an
// identifier.
class ResultatTableauCasTest : public testing::TestWithParam<CasResultatTableau> {};

// Builds a fresh collector, runs the scripted loop on it, then compares each count, list and flag
// with the row.
TEST_P(ResultatTableauCasTest, CountsListsKindAndWhatIsReturnedFollowTheElements) {
    const CasResultatTableau& c = GetParam();
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    TCardinalDynArray articles;
    // Articles are numbered from 1, so three outcomes give 1, 2, 3, and the callback below
    // subtracts 1 to find the outcome of article n.
    for (size_t i = 0; i < c.Issues.size(); ++i) articles.append(uint32_t(i + 1));
    const Ref<IResultat> rendu =
        ExecuterOperationTableau(collecteur, nullptr, articles, c.Option,
                                 [&](uint32_t n) { return ResultatDIssueTableau(c.Issues[n - 1]); });
    // The collector is one object seen through several interfaces: the list side gives counts and
    // articles, the result side gives error, cancellation and message.
    auto tableau = Supports<IResultatOperationTableau>(collecteur);
    auto resultat = Supports<IResultat>(collecteur);
    EXPECT_EQ(tableau->NombreSucces(), c.Succes);
    EXPECT_EQ(tableau->ArticlesEnErreur(), c.EnErreur);
    EXPECT_EQ(tableau->NombreArticlesEnErreur(), c.EnErreur.size());
    EXPECT_EQ(tableau->ArticlesAnnules(), c.Annules);
    EXPECT_EQ(resultat->EstErreur(), c.EstErreur);
    EXPECT_EQ(resultat->EstAnnulation(), c.EstAnnulation);
    // Compares addresses: what is returned must be the very collector that was passed in, or null,
    // not another result with the same content.
    EXPECT_EQ(rendu.get(), c.Rendu ? resultat.get() : nullptr);
    // The message depends on the kind of collector, not on its content: it is expected for rows
    // without errors too.
    EXPECT_EQ(resultat->GetMessage(), u"Erreur(s) lors de la modification d'un tableau d'articles");
}

INSTANTIATE_TEST_SUITE_P(Cas, ResultatTableauCasTest, testing::ValuesIn(cCasResultatTableau),
                         [](const auto& AInfo) { return std::string(AInfo.param.Nom); });

// Five articles are given and the third refuses. The loop must stop there, keep what it has
// already counted and raise the collector itself as the exception's result.
TEST(ResultatOperationTableau, CancellingOnErrorRaisesTheCollectorAtTheFirstFailureAndStops) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    TCardinalDynArray traites;
    try {
        ExecuterOperationTableau(collecteur, nullptr, TCardinalDynArray{1, 2, 3, 4, 5},
                                 TypeOptionOperationTableau::OOT_AnnulerSiErreur, [&](uint32_t n) {
                                     // Noted before the throw, so that the refused article 3 also
                                     // appears among those reached.
                                     traites.append(n);
                                     if (n == 3) throw Exception(u"refus"_qs);
                                 });
        // Reached only if the loop raised nothing; FAIL leaves the test at once.
        FAIL() << "no refusal";
    } catch (const EResultatAnnulation&) {
        // This handler must stand before the one for EResultat, which also catches cancellations.
        // Two successes came before the refusal, so the whole is a plain error and not a
        // cancellation.
        FAIL() << "raised as a cancellation";
    } catch (const EResultat& e) {
        // The exception carries the caller's collector, so a handler can still read which articles
        // failed.
        EXPECT_EQ(e.GetResultat().get(), Supports<IResultat>(collecteur).get());
        EXPECT_EQ(e.Message(), u"Erreur(s) lors de la suppression d'un tableau d'articles");
    }
    // Articles 4 and 5 are absent because the loop ended at 3.
    EXPECT_EQ(traites, (TCardinalDynArray{1, 2, 3}));
    auto tableau = Supports<IResultatOperationTableau>(collecteur);
    // The successes of articles 1 and 2 stay counted after the raise.
    EXPECT_EQ(tableau->NombreSucces(), 2);
    EXPECT_EQ(tableau->ArticlesEnErreur(), TCardinalDynArray{3});
}

// With a single article whose outcome is a cancellation with error, no success is counted. The
// collector is then a cancellation as a whole, and the raise takes the type EResultatAnnulation
// instead of plain EResultat.
TEST(ResultatOperationTableau, AllCancelledUnderCancellingRaisesACancellation) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    EXPECT_THROW(
        ExecuterOperationTableau(
            collecteur, nullptr, TCardinalDynArray{7}, TypeOptionOperationTableau::OOT_AnnulerSiErreur,
            [](uint32_t) { return NouveauResultat<TResultatBaseAnnulationTraitementAvecErreur>(); }),
        EResultatAnnulation);
}

// Feeds the collector directly, without the loop, to see what it keeps of each kind of exception.
// Both calls go on after the error, so neither raises.
TEST(ResultatOperationTableau, AFailureKeepsTheResultItCarriedOrTheMessageOfItsException) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatCreationTableauPartielle(false, collecteur);
    const Ref<IResultat> refus = NouveauResultat<TResultatBaseModificationElementImpossible>();
    // This exception already carries a result, so that same object is kept as the sub-result of
    // article 4.
    collecteur->AjouterExceptionArticle(EResultat(refus), 4,
                                        TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    // This one carries only text, so an error result with the same message is made for article 5.
    collecteur->AjouterExceptionArticle(Exception(u"disque plein"_qs), 5,
                                        TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    const TypeTableauResultats sous = Supports<IResultat>(collecteur)->GetResultats();
    // Stops here if the size is wrong, because the lines below index both entries.
    ASSERT_EQ(sous.size(), 2u);
    EXPECT_EQ(sous[0].get(), refus.get());
    EXPECT_TRUE(sous[1]->EstErreur());
    EXPECT_EQ(sous[1]->GetMessage(), u"disque plein");
    EXPECT_EQ(Supports<IResultatOperationTableau>(collecteur)->ArticlesEnErreur(), (TCardinalDynArray{4, 5}));
    EXPECT_EQ(Supports<IResultat>(collecteur)->GetMessage(),
              u"Erreur(s) lors de la création d'un tableau d'articles");
}

// Exceptions outside our hierarchy and broken requirements are no article's failure: they
// go on, even when the caller asked to go on after errors.
TEST(ResultatOperationTableau, ExceptionsOutsideOurHierarchyAndBrokenRequirementsPropagate) {
    // One collector serves both calls, so the last check covers the two of them together.
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    // std::logic_error is outside the hierarchy of Exception, and the loop lets it through
    // unchanged.
    EXPECT_THROW(ExecuterOperationTableau(collecteur, nullptr, TCardinalDynArray{1},
                                          TypeOptionOperationTableau::OOT_ContinuerSiErreur,
                                          [](uint32_t) { throw std::logic_error("bogue"); }),
                 std::logic_error);
    // A broken requirement goes through in the same way, although OOT_ContinuerSiErreur would have
    // recorded an ordinary Exception.
    EXPECT_THROW(ExecuterOperationTableau(collecteur, nullptr, TCardinalDynArray{1, 2},
                                          TypeOptionOperationTableau::OOT_ContinuerSiErreur,
                                          [](uint32_t) { throw EAssertionFailed(u"condition"_qs); }),
                 EAssertionFailed);
    // Neither article was listed as failed before its exception left the loop.
    EXPECT_EQ(Supports<IResultatOperationTableau>(collecteur)->NombreArticlesEnErreur(), 0u);
}

// A base of rooms whose table travels as "SALLES", and a formatter over its context.
struct TPosteResultatTableau {
    // The order of these members matters: NetBase is built from the addresses of Application and
    // BaseXi, so it must come after them, and it is then destroyed before them.
    TMulticastEventsManager Application;
    std::unique_ptr<TBaseSallesTrans> BaseXi{TBaseXi::Creer<TBaseSallesTrans>()};
    std::unique_ptr<TNetBaseSallesTrans> NetBase{std::make_unique<TNetBaseSallesTrans>(
        0, &Application, Ref<IPersonnalisationNetBase>(Creer<TPersonnalisationFactice>()), 0, BaseXi.get())};

    TPosteResultatTableau() { NetBase->InstancierNetTables(); }
    // Adds a room with the given code, leaving its ident field at 0, and returns its row number.
    // The ident that travels is asked of the table with IdentParNumero.
    uint32_t Ajouter(int32_t ACode) {
        TypeSalleTrans s{0, ACode, 0};
        return BaseXi->Salles->AjouterArticle(s);
    }
    // Makes a formatter tied to this base, holding AOctets. Without an argument it starts empty
    // and is ready for writing. The context is what lets a reader turn a table name and idents
    // back into a table and rows.
    Possede<TBinaryFormatter> Formateur(const QByteArray& AOctets = {}) {
        Possede<TBinaryFormatter> f(Creer<TBinaryFormatter>(TEncoding::UTF8(), true));
        f->SetContext(
            Ref<IInterface>(static_cast<IContexteNetDonnees*>(Creer<TContexteNetBase>(NetBase.get()))));
        f->GetStream()->Memoire()->Charger(AOctets);
        return f;
    }
};

// Writes each word as four bytes, lowest first: 6 becomes 06 00 00 00 and 4242, which is 0x1092,
// becomes 92 10 00 00.
QByteArray OctetsLE(std::initializer_list<uint32_t> AMots) {
    QByteArray o;
    for (uint32_t m : AMots)
        for (int i = 0; i < 4; ++i) o.append(char((m >> (8 * i)) & 0xFF));
    return o;
}

// Checks the exact bytes of a collector, then reads them into a new one and expects the same
// table, count and row numbers.
TEST(ResultatOperationTableau, TravelsAsTableNameSuccessesThenFailedAndCancelledIdents) {
    TPosteResultatTableau poste;
    // The freed first row is taken again under a new ident: idents, not rows, travel.
    poste.BaseXi->Salles->SupprimerArticle(poste.Ajouter(1));
    // Room c is added first, so it is the one that takes the freed row; b gets a row of its own.
    const uint32_t c = poste.Ajouter(3), b = poste.Ajouter(2);
    const uint32_t identB = poste.BaseXi->Salles->IdentParNumero(b),
                   identC = poste.BaseXi->Salles->IdentParNumero(c);
    // If the ident and the row number of c were equal, the bytes could not show which of the two
    // had been written.
    ASSERT_NE(identC, c);
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    // Gives the collector the table that supplies both the written name and the idents of the
    // listed rows.
    collecteur->SetTable(poste.BaseXi->Salles);
    collecteur->AjouterSucces();
    collecteur->AjouterArticleEnErreur(b);
    // Room c is both failed and cancelled, so its ident must appear twice in the bytes.
    collecteur->AjouterArticleEnErreur(c);
    collecteur->AjouterArticleAnnule(c);

    Possede<TBinaryFormatter> ecrivain = poste.Formateur();
    dynamic_cast<TResultatOperationTableau*>(collecteur.get())->Serialiser(ecrivain.get(), {});
    const QByteArray octets = ecrivain->GetStream()->Memoire()->Donnees();
    // After the name, preceded by its length 6, come 1 success, then 2 failed articles with their
    // idents, then 1 cancelled article with its ident. Each list is preceded by its count.
    const QByteArray attendu =
        OctetsLE({0, 6}) + QByteArray("SALLES") + OctetsLE({1, 2, identB, identC, 1, identC});
    // Compared as hexadecimal text so that a difference can be read in the test output.
    EXPECT_EQ(octets.toHex(), attendu.toHex());

    auto relu = Creer<TResultatBaseSuppressionTableauPartielle>();
    // Holds a reference to the new collector for the rest of the test, while relu gives access to
    // its concrete class.
    Ref<IResultat> garde(static_cast<IResultat*>(relu));
    relu->Deserialiser(poste.Formateur(octets).get(), {});
    EXPECT_EQ(relu->Table(), poste.BaseXi->Salles);
    EXPECT_EQ(relu->NombreSucces(), 1);
    // The idents have become row numbers again, in the order in which they were added.
    EXPECT_EQ(relu->ArticlesEnErreur(), (TCardinalDynArray{b, c}));
    EXPECT_EQ(relu->ArticlesAnnules(), TCardinalDynArray{c});
}

// The same deleted row is written by two collectors that differ only in their first argument. The
// tolerant one writes ident 0, the other refuses to write at all.
TEST(ResultatOperationTableau, DeletedArticlesTravelAsIdentZeroOnlyWithTolerantIdentifiers) {
    TPosteResultatTableau poste;
    const uint32_t a = poste.Ajouter(1);
    // The row is gone before it is listed, so its number no longer leads to an ident.
    poste.BaseXi->Salles->SupprimerArticle(a);
    for (const bool tolerant : {true, false}) {
        SCOPED_TRACE(tolerant);
        Ref<IEditionResultatOperationTableau> collecteur;
        CreerResultatSuppressionTableauPartielle(tolerant, collecteur);
        collecteur->SetTable(poste.BaseXi->Salles);
        collecteur->AjouterArticleEnErreur(a);
        auto* resultat = dynamic_cast<TResultatOperationTableau*>(collecteur.get());
        Possede<TBinaryFormatter> ecrivain = poste.Formateur();
        if (!tolerant) {
            // The refusal comes while writing, so there are no bytes to read back and the turn
            // ends here.
            EXPECT_THROW(resultat->Serialiser(ecrivain.get(), {}), EExceptionArticleInexistant);
            continue;
        }
        resultat->Serialiser(ecrivain.get(), {});
        const QByteArray octets = ecrivain->GetStream()->Memoire()->Donnees();
        // The last three words are the failed count 1, ident 0 in place of the deleted row, and
        // the cancelled count 0.
        EXPECT_TRUE(octets.endsWith(OctetsLE({1, 0, 0})));
        auto relu = Creer<TResultatBaseSuppressionTableauPartielle>();
        Ref<IResultat> garde(static_cast<IResultat*>(relu));
        relu->Deserialiser(poste.Formateur(octets).get(), {});
        // Ident 0 comes back as article 0: the count of failures survives, the row number does
        // not.
        EXPECT_EQ(relu->ArticlesEnErreur(), TCardinalDynArray{0});
    }
}

// Ident 4242 belongs to no room, as the base is empty. Reading raises instead of dropping the
// entry or putting 0 in its place.
TEST(ResultatOperationTableau, AnIdentNoRowHoldsIsRefusedOnReading) {
    TPosteResultatTableau poste;
    // Words after the name: 0 successes, 1 failed article, its ident 4242, 0 cancelled.
    const QByteArray octets = OctetsLE({0, 6}) + QByteArray("SALLES") + OctetsLE({0, 1, 4242, 0});
    auto relu = Creer<TResultatBaseSuppressionTableauPartielle>();
    Ref<IResultat> garde(static_cast<IResultat*>(relu));
    EXPECT_THROW(relu->Deserialiser(poste.Formateur(octets).get(), {}), EExceptionArticleInexistant);
}

}  // namespace
}  // namespace orv
