// The internal menu: when it shows, its verification actions, the random words of the test
// data, and the developer menu's exception.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <random>

#include "foundation/settings/KxRegistre.h"
#include "foundation/settings/OptionsCommunProduits.h"
#include "persistance/Verification.h"
#include "server/fenetre/MenuKestrany.h"
#ifdef ORV_BANC_ESSAIS_INTEGRE
#include "server/banc/RandomMot.h"
#endif
#include "support/MessagesSimplesTemoin.h"

using namespace orv;

namespace {

TEST(MenuKestrany, ShowsOnlyWhenTheSettingSaysOneUnlessTheCheckIsOff) {
    struct Cas {
        const char* nom;
        bool verifier;
        const char* valeur;  // nullptr: no key at all
        bool visible;
    };
    // With the check on, the text "1" alone shows the menu; a missing key, "0" or "oui" hide it.
    // With the check off the registry no longer counts, so even "0" shows it.
    const Cas cas[] = {
        {"no key: hidden", true, nullptr, false},
        {"\"1\": shown", true, "1", true},
        {"\"0\": hidden", true, "0", false},
        {"any other text: hidden", true, "oui", false},
        {"check off: shown without a key", false, nullptr, true},
        {"check off: shown whatever the value", false, "0", true},
    };
    const QString cle = QString::fromUtf16(cCleMenuKestrany);
    const QString parent = u"Software\\Kestrany\\"_qs;
    for (const Cas& c : cas) {
        TRegistre registre;
        // The key goes before and after each case: a value left by the case before would otherwise
        // make "no key" look like "shown".
        registre.DetruireMachineClef(parent, u"UsageInterne"_qs);
        if (c.valeur)
            registre.EcrireMachineClef(cle, QString::fromUtf16(cValeurMenuKestrany),
                                       QString::fromLatin1(c.valeur));
        OptionsCommunProduits.VerifRegistreMenuKestrany = c.verifier;
        EXPECT_EQ(TMenuKestrany::EstVisible(), c.visible) << c.nom;
        registre.DetruireMachineClef(parent, u"UsageInterne"_qs);
    }
    // The option is global, so the default is put back for the tests that follow.
    OptionsCommunProduits.VerifRegistreMenuKestrany = OptionsCommunProduitsDefaut.VerifRegistreMenuKestrany;
    EXPECT_TRUE(OptionsCommunProduitsDefaut.VerifRegistreMenuKestrany);
}

// A verifier that finds what it is told to, and records the options it was given.
class TVerifiableEssai : public TCustomVerifiable {
    ORV_CLASSE(TVerifiableEssai, TCustomVerifiable)
public:
    TVerifiableEssai() : TCustomVerifiable({}) {}
    // Leaves AErreur empty when Trouve is empty, which callers take as "nothing wrong". Options
    // are copied at each call, so a test sees those of the last one; a null AOptions is noted as
    // an empty set.
    void Verifier(IOptionsVerification* AOptions, Ref<IErreur>& AErreur) override {
        Options = AOptions ? AOptions->GetOptionsVerification() : TypeOptionsVerification();
        AErreur = Trouve.isEmpty() ? Ref<IErreur>() : NouvelleErreur(Trouve);
    }
    QString Trouve;
    TypeOptionsVerification Options;
};

TEST(MenuKestrany, ManualVerificationShowsItsOutcomeWithItsDurationAndCorrectionCorrects) {
    test::MessagesSimplesTemoin messages;
    TVerifiableEssai* v = Creer<TVerifiableEssai>();
    // Switched off first, so that finding it on afterwards proves that a check without error turns
    // it back on. The second round starts the same way and has to stay off, because an error was
    // found.
    v->SetVerificationActive(false);
    TMenuKestrany::VerifierBaseManuellement(v);
    EXPECT_EQ(v->Options, (TypeOptionsVerification{OV_AvecMessage, OV_InvocationManuelle}));
    ASSERT_EQ(messages->Titres.size(), 1);
    // The duration changes from run to run, so the title is matched by a pattern with any number
    // of milliseconds.
    EXPECT_TRUE(QRegularExpression(u"^Aucune erreur base de données détectée ! \\(\\d+ ms\\)$"_qs)
                    .match(messages->Titres[0])
                    .hasMatch())
        << messages->Titres[0].toStdString();
    EXPECT_TRUE(v->GetVerificationActive());

    v->Trouve = u"Cours 12 sans matière"_qs;
    v->SetVerificationActive(false);
    TMenuKestrany::VerifierBaseManuellement(v);
    EXPECT_TRUE(QRegularExpression(u"^Erreur base de données \\(\\d+ ms\\)$"_qs)
                    .match(messages->Titres[1])
                    .hasMatch());
    EXPECT_TRUE(messages->Messages[1].contains(u"Cours 12 sans matière"_qs));
    EXPECT_FALSE(v->GetVerificationActive());

    TMenuKestrany::CorrigerBase(v);
    EXPECT_EQ(v->Options,
              (TypeOptionsVerification{OV_AvecCorrection, OV_AvecMessage, OV_InvocationManuelle}));
    EXPECT_EQ(messages->Titres[2], u"Correction base de données"_qs);
    // With nothing left to find, the same correction announces that none was needed and turns the
    // verification on again.
    v->Trouve.clear();
    TMenuKestrany::CorrigerBase(v);
    EXPECT_EQ(messages->Titres[3], u"Aucune correction nécessaire de la base de données !"_qs);
    EXPECT_TRUE(v->GetVerificationActive());
    TObjetInterfacable::Liberer(v);
}

TEST(MenuKestrany, TheDeveloperMenusExceptionIsAnOrdinaryException) {
    EXPECT_THROW(DeclencherException(), EExceptionDeclenchee);
    try {
        DeclencherException();
    } catch (const Exception& e) {
        EXPECT_FALSE(e.Message().isEmpty());
    }
}

// The test bench's word generator, built with the bench only.
#ifdef ORV_BANC_ESSAIS_INTEGRE
TEST(RandomMot, TheWeightsAreTheTablesAndWordsKeepTheirBounds) {
    // The vowels are the first NombreVoyelles entries of the table, so one pass gives both sums. A
    // change to a weight in the table has to be carried into PoidsVoyelles and PoidsTotal.
    int32_t voyelles = 0, tous = 0;
    for (int32_t i = 0; i < TRandomMot::NombreLems; ++i) {
        tous += TRandomMot::Lems[i].v;
        if (i < TRandomMot::NombreVoyelles) voyelles += TRandomMot::Lems[i].v;
    }
    EXPECT_EQ(voyelles, TRandomMot::PoidsVoyelles);
    EXPECT_EQ(tous, TRandomMot::PoidsTotal);

    // A fixed seed gives the same words at each run, so a failure can be reproduced.
    std::mt19937 generateur(12345);
    const QRegularExpression hApresDebut(u"[^c]h"_qs);  // "h" alone only as the first group; "ch" is a group
    for (int i = 0; i < 3000; ++i) {
        const QString mot = TRandomMot::GetMot(generateur, 10);
        ASSERT_FALSE(mot.isEmpty());
        // The maximum is exclusive: 10 gives at most 9 letters. A maximum of 1, below, still gives
        // one letter.
        ASSERT_LE(mot.size(), 9) << mot.toStdString();
        ASSERT_FALSE(hApresDebut.match(mot).hasMatch()) << mot.toStdString();
        ASSERT_EQ(mot, mot.toLower());
        const QString lettre = TRandomMot::GetMot(generateur, 1);
        ASSERT_EQ(lettre.size(), 1);
        ASSERT_TRUE(lettre[0] >= u'a' && lettre[0] <= u'z');
        // A maximum of 0 sets no upper bound, and the minimum is exclusive too: 5 gives at least 6
        // letters.
        const QString libre = TRandomMot::GetMot(generateur, 0, 5);
        ASSERT_GT(libre.size(), 5) << libre.toStdString();
    }
    // Bounds that leave no length end all the same, below the maximum.
    EXPECT_LE(TRandomMot::GetMot(generateur, 5, 8).size(), 4);
}
#endif

}  // namespace
