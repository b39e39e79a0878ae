/*
 * Exercises table verification on a small base of two tables, in which a commune must refer to a
 * region and may refer to another commune. Helper classes declare the references, the business
 * rules and the correctors, while a fixture inserts communes past the reference checks so that the
 * tests can start from damaged data. A verifier run checks references first, then rules, and hands
 * back nested errors that most tests flatten to text and compare whole. A run that reports errors
 * leaves the verifier inactive, which matters for any later run on it. Interactive-input hooks,
 * the registered verifiers and the application instance are shared by the whole process, so the
 * tests that set them also undo them.
 */
#include <gtest/gtest.h>

#include "foundation/application/ApplicationCommune.h"
#include "foundation/application/ApplicationDB.h"
#include "persistance/Verification.h"
#include "xi/BaseXi.h"

using namespace orv;

namespace {

struct TypeRegion {
    uint32_t Ident;
    uint32_t Code;
};
ORV_RECORD(TypeRegion, ORV_CHAMP(Ident), ORV_CHAMP(Code));

// Equality is defaulted so that a corrected record can be compared as a whole, the text included.
struct TypeCommune {
    uint32_t Ident;
    uint32_t Pays;     // mandatory
    uint32_t Jumelle;  // this table, optional
    int32_t Population;
    QString Nom;  // corrections copy and rewrite records holding texts
    bool operator==(const TypeCommune&) const = default;
};
ORV_RECORD(TypeCommune, ORV_CHAMP(Ident), ORV_CHAMP(Pays), ORV_CHAMP(Jumelle), ORV_CHAMP(Population),
           ORV_CHAMP(Nom));

class TXiRegion : public TXiClientServeur<TypeRegion> {
    ORV_CLASSE(TXiRegion, TXiClientServeur<TypeRegion>)
public:
};

class TXiCommune : public TXiClientServeur<TypeCommune> {
    ORV_CLASSE(TXiCommune, TXiClientServeur<TypeCommune>)
public:
    explicit TXiCommune(TXiRegion* pays) : FPays(pays) {}
    // The last argument says whether 0 is accepted as "no reference". It shows up in the reports:
    // Jumelle is printed with "(null_ok)", Pays without it.
    void DeclarerReferences() override {
        DeclarerReferencesParChamp(u"Pays", FPays, false);
        DeclarerReferencesParChamp(u"Jumelle", this, true);
    }
    TXiRegion* FPays;
};

// Business rule: no negative population; corrected by writing 0, or never (a
// correction that does not converge).
class TVerifPopulation : public TVerificationArticle {
    ORV_CLASSE(TVerifPopulation, TVerificationArticle)
public:
    explicit TVerifPopulation(bool converge = true) : FConverge(converge) {}
    void Tester(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& e) override {
        // Counts calls, not articles: a retest after a correction counts too, which is how the cap
        // on corrections is measured.
        ++tests;
        // Cleared first, so a sound article ends with a null error even when the caller passes in
        // a reference that still holds an earlier one.
        e = nullptr;
        if (Ville()->GetPointeurArticleExistant(n)->Population < 0)
            GenerationErreurStandard(QStringLiteral("Population négative"), n, e);
    }
    void Corriger(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& e) override {
        // Leaves the record faulty and reports nothing, so the next test of the same article fails
        // again until the verifier gives up.
        if (!FConverge) return;
        // The write takes a whole record, so the current one is copied and only Population
        // changes; Ident, both references and Nom go back as they were.
        TypeCommune v = *Ville()->GetPointeurArticleExistant(n);
        v.Population = 0;
        ModificationArticle(n, &v, e);
    }
    TXiCommune* Ville() const { return static_cast<TXiCommune*>(FXiObj); }
    bool FConverge;
    int tests = 0;
};

// Table rule that never holds.
class TVerifTableToujoursFausse : public TVerificationTable {
    ORV_CLASSE(TVerifTableToujoursFausse, TVerificationTable)
public:
    void Tester(TOptionsVerificationArticle*, Ref<IErreur>& e) override {
        GenerationErreurStandard(QStringLiteral("Table fausse"), 0, e);
    }
    // Only counts. As Tester fails whatever the table holds, the count ends at the number of
    // attempts the verifier allows.
    void Corriger(TOptionsVerificationArticle*, Ref<IErreur>&) override { ++corrections; }
    int corrections = 0;
};

class TVerificateurVilles : public TVerificateurTable {
    ORV_CLASSE(TVerificateurVilles, TVerificateurTable)
public:
    using TVerificateurTable::TVerificateurTable;
    // Pairs each reference with a corrector that fits it: a commune cannot do without its region,
    // so a dangling Pays deletes the article, while a dangling Jumelle is just reset to 0.
    // Constructing the verifier directly does not run this, so tests that do so start with no rule
    // and no corrector and add their own.
    void Initialiser() override {
        TVerificateurTable::Initialiser();
        AjouterVerificationArticle(std::make_unique<TVerifPopulation>());
        DeclarerCorrecteurReference(
            Ref<ICorrecteurArticle>(Creer<TCorrecteurSuppression>(QStringLiteral("Pays"))));
        DeclarerCorrecteurReference(
            Ref<ICorrecteurArticle>(Creer<TCorrecteurModification>(QStringLiteral("Jumelle"), 0)));
    }
};

class TVerificateurPays : public TVerificateurTable {
    ORV_CLASSE(TVerificateurPays, TVerificateurTable)
public:
    using TVerificateurTable::TVerificateurTable;
};

class TBaseEssai : public TBaseXi {
public:
    TBaseEssai() : TBaseXi(0) {}
    // Regions come first because the commune table takes the region table's pointer in its
    // constructor; in the other order it would receive null.
    void DeclarerTables() override {
        Pays = AjouterTable(std::make_unique<TXiRegion>());
        Villes = AjouterTable(std::make_unique<TXiCommune>(Pays));
    }
    // Plain observers: the tables are handed over to the base as unique_ptr, so these pointers are
    // valid only while the base lives.
    TXiRegion* Pays = nullptr;
    TXiCommune* Villes = nullptr;
};

class TVerificateurEssai : public TVerificateurBase {
    ORV_CLASSE(TVerificateurEssai, TVerificateurBase)
public:
    TVerificateurEssai(TBaseEssai* base, TypeOptionsVerification options)
        : TVerificateurBase(base, true, options) {}
    // The regions' verifier is declared before the communes' one. The test on waiting user input
    // relies on it: the run stops after the sound region table and reports nothing.
    void DeclarerVerificateurs() override {
        AjouterVerificateurTable(
            TVerificateurTable::CreerVerificateur<TVerificateurPays>(FBaseXi, Base()->Pays, true));
        AjouterVerificateurTable(
            TVerificateurTable::CreerVerificateur<TVerificateurVilles>(FBaseXi, Base()->Villes, true));
    }
    TVerificateurTable* Villes() const { return VerificateurDeTable(Base()->Villes); }
    TBaseEssai* Base() const { return static_cast<TBaseEssai*>(FBaseXi); }
};

// Member order matters: base must be declared before the two references, which are initialised
// from it. Verifiers made here keep a raw pointer to the base, so the fixture has to outlive them;
// declaring it first in a test ensures that.
struct Base {
    std::unique_ptr<TBaseEssai> base = TBaseXi::Creer<TBaseEssai>();
    TXiRegion& pays = *base->Pays;
    TXiCommune& villes = *base->Villes;
    Base() {
        // Gives regions 1 and 2, the only valid values of Pays in the tests. Communes built with 8
        // or 9 therefore have a dangling reference.
        for (uint32_t c : {10u, 20u}) {
            TypeRegion p{0, c};
            pays.AjouterArticle(p);
        }
    }
    // Inserted without the reference checks, as a damaged base would hold it.
    uint32_t Ville(uint32_t pays, uint32_t jumelle = 0, int32_t population = 1) {
        // Nom is derived from the population at insertion and not updated later: a commune
        // inserted with -3 is still called "Commune -3" once its population has been corrected to
        // 0.
        return villes.Inserer(TypeCommune{villes.ProchainIdent(), pays, jumelle, population,
                                          QStringLiteral("Commune %1").arg(population)});
    }
    Possede<TVerificateurEssai> Verificateur(TypeOptionsVerification options = {}) {
        return TVerificateurBase::CreerVerificateur<TVerificateurEssai>(base.get(), options);
    }
};

Ref<IOptionsVerification> Options(TypeOptionsVerification o) {
    Ref<IOptionsVerification> r;
    CreerOptionsVerification(o, r);
    return r;
}

// Joins the messages of an error and its nested results with "|", so one comparison covers titles,
// order and details. A null error gives "<nil>" instead of a crash.
std::string Texte(const Ref<IErreur>& e) {
    return (e ? MessageResultatComplet(e.get(), QStringLiteral("|")) : QStringLiteral("<nil>")).toStdString();
}

const std::string kBlocVilles =
    "---------------------------\r\nTABLE TXiCommune\r\n---------------------------\r\n";

}  // namespace

// Members that follow each other in the enumeration are written as first..last, even when there
// are only two; a gap starts a new item after a comma. With correction and message set but the
// stop option between them absent, the result is a list of two, not a run.
TEST(ChaineVerification, WritesOptionSetsAsRunsOfConsecutiveMembers) {
    struct Cas {
        TypeOptionsVerification options;
        const char* texte;
    } cas[] = {
        {{}, "[]"},
        {{OV_AvecMessage}, "[OV_AvecMessage]"},
        {{OV_AvecCorrection, OV_ArretSurErreur, OV_InvocationManuelle},
         "[OV_AvecCorrection..OV_ArretSurErreur,OV_InvocationManuelle]"},
        {{OV_AvecCorrection, OV_ArretSurErreur, OV_AvecMessage, OV_InvocationManuelle},
         "[OV_AvecCorrection..OV_InvocationManuelle]"},
        {{OV_AvecCorrection, OV_AvecMessage}, "[OV_AvecCorrection,OV_AvecMessage]"},
    };
    for (const Cas& c : cas) EXPECT_EQ(TChaineVerification::StrOptionsVerification(c.options), c.texte);
    EXPECT_EQ(TChaineVerification::StrOptionVerification(OV_ArretSurErreur), "OV_ArretSurErreur");
    // A value outside the enumeration gets a fixed word rather than failing.
    EXPECT_EQ(TChaineVerification::StrOptionVerification(TypeOptionVerification(7)), "Inconnu");
}

TEST(Verification, ReportsDanglingReferencesAndHoldsTheirArticlesBackFromBusinessRules) {
    Base b;
    b.Ville(1);
    b.Ville(9, 0, -5);  // dangling country, and a negative population
    b.Ville(2, 0, -1);
    auto v = b.Verificateur();
    Ref<IErreur> e;
    v->Verifier(Options({OV_AvecMessage}).get(), e);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetMessage(), "DETECTION PROBLEMES !!");
    const auto parties = e->GetResultats();
    // Fatal on purpose: the two parts are indexed below. The first holds the reference errors, the
    // second the rule errors.
    ASSERT_EQ(parties.size(), 2u);
    EXPECT_EQ(Texte(Ref<IErreur>(Supports<IErreur>(parties[0].get()))),
              "DETECTION DE PROBLEMES DE REFERENCEMENTS|" + kBlocVilles +
                  "Article numéro 2 : TXiCommune : Pays -> TXiRegion\r\n");
    // Article 2 also has a negative population, yet only the notice that it was held back appears
    // for it. Article 3 has sound references, so its -1 is tested and reported.
    EXPECT_EQ(Texte(Ref<IErreur>(Supports<IErreur>(parties[1].get()))),
              "DETECTION PROBLEMES VERIFICATIONS METIERS (TVerificateurVilles)|"
              "TVerificateurVilles - Article n°2 non vérifié à cause d'erreurs de référencements\r\n\r\n"
              "Population négative (Table TXiCommune ArticleNumero 3)");
    EXPECT_EQ(b.villes.NombreArticles(), 3);  // nothing corrected
    // Finding errors switched the verifier off; an automatic run would now do nothing until it is
    // reactivated.
    EXPECT_FALSE(v->GetVerificationActive());
}

TEST(Verification, StopOnErrorEndsAtTheFirstFaultyArticle) {
    Base b;
    b.Ville(9);
    b.Ville(8);
    auto v = b.Verificateur();
    Ref<IErreur> e;
    v->Verifier(Options({OV_ArretSurErreur}).get(), e);
    // Commune 2 is just as faulty but is not listed. The text also starts directly at the
    // reference title, without the general title that a full run puts in front.
    EXPECT_EQ(Texte(e), "DETECTION DE PROBLEMES DE REFERENCEMENTS|" + kBlocVilles +
                            "Article numéro 1 : TXiCommune : Pays -> TXiRegion\r\n");
}

TEST(Verification, EmptyOptionsListReferencesButVerifyNoRule) {
    Base b;
    b.Ville(9);
    b.Ville(1, 0, -1);
    auto v = b.Verificateur();
    Ref<IErreur> e;
    // Commune 2 breaks the population rule, so a null error here shows that the rules were not
    // run, not that the data is sound.
    v->Villes()->VerifierSpecifiques(Options({}).get(), nullptr, e);
    EXPECT_FALSE(e);
    v->Villes()->VerifierReferencements(Options({}).get(), nullptr, e);
    EXPECT_EQ(Texte(e), kBlocVilles + "Article numéro 1 : TXiCommune : Pays -> TXiRegion\r\n");
    EXPECT_EQ(b.villes.NombreArticles(), 2);
}

TEST(Verification, CorrectsReferencesAndRulesAndStopsCorrectingADeletedArticle) {
    Base b;
    const uint32_t a1 = b.Ville(1);
    b.Ville(9, 7);      // both references dangle: deleted, its twin never rewritten
    b.Ville(2, 8, -3);  // twin reset to 0, then the rule fixes the population
    // Leaves a hole at number 1. Articles 2 and 3 keep their numbers, and the pass has to step
    // over the missing one.
    b.villes.SupprimerArticle(a1);
    auto v = b.Verificateur();
    Ref<IErreur> e;
    v->Verifier(Options({OV_AvecCorrection}).get(), e);
    // Article 2 is listed with both faults but with a single correction: once Pays has caused its
    // deletion, the corrector for Jumelle is not applied. Article 3 is repaired in both phases,
    // its twin first and its population after. Errors are reported even though they were
    // corrected.
    EXPECT_EQ(Texte(e),
              "DETECTION PROBLEMES !!|DETECTION DE PROBLEMES DE REFERENCEMENTS|" + kBlocVilles +
                  "Article numéro 2 : TXiCommune : Pays -> TXiRegion, TXiCommune : (null_ok) Jumelle -> "
                  "TXiCommune\r\n"
                  "   TXiCommune : Pays -> TXiRegion - Suppression article effectuée\r\n"
                  "Article numéro 3 : TXiCommune : (null_ok) Jumelle -> TXiCommune\r\n"
                  "   TXiCommune : (null_ok) Jumelle -> TXiCommune - Modification article effectuée\r\n"
                  "|DETECTION PROBLEMES VERIFICATIONS METIERS (TVerificateurVilles)|"
                  "Population négative (Table TXiCommune ArticleNumero 3)\r\nModification article effectuée");
    EXPECT_FALSE(b.villes.ArticleExiste(2));
    EXPECT_EQ(*b.villes.GetPointeurArticleExistant(3), (TypeCommune{3, 2, 0, 0, u"Commune -3"_qs}));
    // Sound now: a second pass finds nothing and leaves the verifier as it is.
    v->SetVerificationActive(true);
    // The first pass had switched the verifier off. Without the reactivation, this automatic run
    // would be skipped and a null error would prove nothing.
    v->Verifier(Options({OV_AvecCorrection}).get(), e);
    EXPECT_FALSE(e);
    EXPECT_TRUE(v->GetVerificationActive());
}

TEST(Verification, ACorrectionThatNeverConvergesIsCappedAndReported) {
    Base b;
    b.Ville(1, 0, -1);
    TVerificateurVilles verif(nullptr, &b.villes);
    auto population = std::make_unique<TVerifPopulation>(false);
    // Kept before the move so that the counter can still be read; verif owns the rule from then on
    // and lives to the end of the test.
    TVerifPopulation* p = population.get();
    verif.AjouterVerificationArticle(std::move(population));
    auto table = std::make_unique<TVerifTableToujoursFausse>();
    TVerifTableToujoursFausse* t = table.get();
    verif.AjouterVerificationTable(std::move(table));
    Ref<IErreur> e;
    verif.VerifierSpecifiques(Options({OV_AvecCorrection}).get(), nullptr, e);
    // One initial test plus one after each of the 16 corrections makes 17.
    EXPECT_EQ(p->tests, cNombreMaxCorrections + 1);
    EXPECT_EQ(t->corrections, cNombreMaxCorrections);
    const QStringList lignes = QString::fromStdString(Texte(e)).split(QStringLiteral("\r\n"));
    // For each of the two rules, 17 failed tests give 17 lines and the abandonment adds one: 18
    // each, 36 in all. The article rule's abandonment is thus at index 17 and the table rule's is
    // last.
    ASSERT_EQ(lignes.size(), 2 * (cNombreMaxCorrections + 2));
    EXPECT_EQ(lignes[cNombreMaxCorrections + 1],
              "Correction abandonnée après 16 corrections sans succès (Table TXiCommune ArticleNumero 1)");
    EXPECT_EQ(lignes.last(), "Correction abandonnée après 16 corrections sans succès (Table TXiCommune)");
}

TEST(Verification, AnAutomaticVerificationGivesWayToWaitingUserInput) {
    Base b;
    for (int i = 0; i < 400; ++i) b.Ville(9);
    auto v = b.Verificateur({OV_AvecMessage});
    // Simulates user input that is permanently waiting. The hook is global and stays in force
    // until it is reset.
    TEtatInteractif::SetTests([] { return true; }, nullptr);
    Ref<IErreur> e;
    // Null options mean the defaults given at creation, here without the manual flag, so the run
    // may be interrupted.
    v->Verifier(nullptr, e);
    EXPECT_FALSE(e);  // gave way after the first table
    v->Villes()->VerifierReferencements(Options({OV_AvecMessage}).get(), nullptr, e);
    const std::string automatique = Texte(e);
    // Same data and same waiting input, but a manual request is carried through to article 400.
    v->Villes()->VerifierReferencements(Options({OV_InvocationManuelle}).get(), nullptr, e);
    const std::string manuelle = Texte(e);
    TEtatInteractif::SetTests(nullptr, nullptr);
    // The run gives way on reaching article 150, before checking it, so 149 is the last one
    // reported.
    EXPECT_NE(automatique.find("Article numéro 149 :"), std::string::npos);
    EXPECT_EQ(automatique.find("Article numéro 150 :"), std::string::npos);
    EXPECT_NE(manuelle.find("Article numéro 400 :"), std::string::npos);
}

// Giving way takes all three conditions: waiting input, no manual request and no correction. The
// first case meets them and stops at 149 tests; each of the others drops one condition and covers
// all 400 articles.
TEST(Verification, BusinessRulesGiveWayEvery150ArticlesOnlyInAnAutomaticRunWithoutCorrection) {
    struct Cas {
        const char* nom;
        TypeOptionsVerification options;
        bool entreeEnAttente;
        int articlesVerifies;
    } cas[] = {
        {"automatic, input waiting", {OV_AvecMessage}, true, 149},
        {"automatic, nothing waiting", {OV_AvecMessage}, false, 400},
        {"manual, input waiting", {OV_AvecMessage, OV_InvocationManuelle}, true, 400},
        {"with correction, input waiting", {OV_AvecCorrection}, true, 400},
    };
    Base b;
    for (int i = 0; i < 400; ++i) b.Ville(1);  // all sound: one test per article
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TVerificateurVilles verif(nullptr, &b.villes);
        auto population = std::make_unique<TVerifPopulation>();
        TVerifPopulation* p = population.get();
        verif.AjouterVerificationArticle(std::move(population));
        if (c.entreeEnAttente) TEtatInteractif::SetTests([] { return true; }, nullptr);
        Ref<IErreur> e;
        verif.VerifierSpecifiques(Options(c.options).get(), nullptr, e);
        // Reset inside the loop, otherwise the "nothing waiting" case would inherit the hook of
        // the case before it.
        TEtatInteractif::SetTests(nullptr, nullptr);
        // An interrupted run is not an error: the caller gets null, just as after a complete run
        // on sound data.
        EXPECT_FALSE(e);
        EXPECT_EQ(p->tests, c.articlesVerifies);
    }
}

TEST(Verification, CorrectorsRegisterOnlyOnArticleNumberFields) {
    Base b;
    TVerificateurVilles verif(nullptr, &b.villes);
    // Population exists but is not a declared reference, and the other name matches no field. Both
    // are refused quietly, which only the count reveals.
    for (const char* champ : {"Population", "Inexistant"})
        verif.DeclarerCorrecteurReference(Ref<ICorrecteurArticle>(Creer<TCorrecteurModification>(champ, 0)));
    EXPECT_EQ(verif.NombreCorrecteurs(), 0);
    verif.DeclarerCorrecteurReference(Ref<ICorrecteurArticle>(Creer<TCorrecteurModification>("Jumelle", 0)));
    EXPECT_EQ(verif.NombreCorrecteurs(), 1);
    Ref<IErreur> e;
    Ref<ICorrecteurArticle> c(Creer<TCorrecteurModification>("Jumelle", 0));
    // Used on its own, the corrector must first be bound to a table.
    ASSERT_TRUE(c->Initialiser(nullptr, &b.villes));
    // The table is still empty, so number 5 does not exist; the corrector answers with a message
    // instead of writing.
    c->Corriger(5, e);
    EXPECT_EQ(Texte(e), "Modification article impossible - Numero invalide");
    b.Ville(9, 5);
    c->Corriger(1, e);  // the guarded write checks only the references it changes
    EXPECT_EQ(Texte(e), "Modification article effectuée");
    EXPECT_EQ(b.villes.GetPointeurArticleExistant(1)->Jumelle, 0u);
}

TEST(Verification, InactiveVerifierRunsOnlyOnManualRequestAndTellsOfActivationChanges) {
    Base b;
    b.Ville(9);
    auto v = b.Verificateur({OV_AvecMessage});
    struct Ecoute {
        int changements = 0;
        void Sur(IVerifiable*) { ++changements; }
    } ecoute;
    v->SetSurChangementActivation({&ecoute, &Ecoute::Sur});
    Ref<IErreur> e;
    v->Verifier(nullptr, e);  // default options
    EXPECT_TRUE(e);
    EXPECT_FALSE(v->GetVerificationActive());
    // The errors of the first run turned the verifier off, which is the one change notified so
    // far.
    EXPECT_EQ(ecoute.changements, 1);
    v->Verifier(nullptr, e);
    // Commune 1 is still faulty; the error is null because an inactive verifier skips automatic
    // runs.
    EXPECT_FALSE(e);
    v->Verifier(Options({OV_InvocationManuelle}).get(), e);
    EXPECT_TRUE(e);
    v->SetVerificationActive(true);
    v->SetVerificationActive(true);
    // The manual run left the verifier inactive and notified nothing. Of the two activations only
    // the first changes the state, hence 2 and not 3.
    EXPECT_EQ(ecoute.changements, 2);
    // Without default options an automatic verification does nothing.
    v->SetOptionsParDefaut({});
    v->Verifier(nullptr, e);
    EXPECT_FALSE(e);
    // Had the run taken place, the faulty commune would have switched the verifier off.
    EXPECT_TRUE(v->GetVerificationActive());
    // The end of a read verifies manually, under its own title.
    v->VerifierFinLecture(e);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetMessage(),
              "---------------------------------------\r\nERREURS VERIFICATIONS FIN LECTURE");
}

TEST(Verification, ASecondVerifierForOneTableIsRefused) {
    Base b;
    auto v = b.Verificateur();
    // The region table already has its verifier from DeclarerVerificateurs, so a second one
    // throws, as does asking for the verifier of a table that has none.
    EXPECT_THROW(v->AjouterVerificateurTable(
                     TVerificateurTable::CreerVerificateur<TVerificateurPays>(nullptr, &b.pays, true)),
                 Exception);
    EXPECT_THROW(v->VerificateurDeTable(nullptr), Exception);
}

TEST(Verification, CorrigerUnitaireCorrectsOneTableAndSumsItUp) {
    Base b;
    b.Ville(9);
    b.Ville(1, 0, -2);
    Ref<IErreur> resultat;
    // Works without a base and returns one summary holding both phases. Commune 1 is deleted for
    // its dangling region and commune 2 is kept with its population set to 0, which leaves one
    // article.
    TVerificateurTable::CorrigerUnitaire<TVerificateurVilles>(nullptr, &b.villes, resultat);
    ASSERT_TRUE(resultat);
    EXPECT_EQ(Texte(resultat),
              "RÉSUMÉ CORRECTIONS|" + kBlocVilles +
                  "Article numéro 1 : TXiCommune : Pays -> TXiRegion\r\n"
                  "   TXiCommune : Pays -> TXiRegion - Suppression article effectuée\r\n"
                  "|CORRIGER UNITAIRE : TVerificateurVilles|"
                  "Population négative (Table TXiCommune ArticleNumero 2)\r\nModification article effectuée");
    EXPECT_EQ(b.villes.NombreArticles(), 1);
}

TEST(Verification, TracesItsStateWhenTracingIsOn) {
    Base b;
    auto v = b.Verificateur({OV_AvecCorrection, OV_ArretSurErreur});
    TCustomTraceur traceur;
    const QString texte = v->TracerObjet(0, &traceur);
    EXPECT_TRUE(texte.contains("VerificationActive = True")) << texte.toStdString();
    EXPECT_TRUE(texte.contains("[OV_AvecCorrection..OV_ArretSurErreur]")) << texte.toStdString();
    // With tracing off, the object's text is empty rather than shortened.
    v->SetTraceActive(false);
    EXPECT_EQ(v->EnTexte(), "");
}

namespace {
class TAppEcoute : public TApplicationDBKestrany {
    ORV_CLASSE(TAppEcoute, TApplicationDBKestrany)
public:
    QString journal;
    // The separator makes repeated calls visible: a second error would add a second entry to the
    // journal.
    void ErreurVerification(IErreur* e) override { journal += e->GetMessage() + ";"; }
};
}  // namespace

TEST(ServiceVerifiables, RunsEveryVerifierAsAnIdleServiceAndFiresTheErrors) {
    Base b;
    b.Ville(9);
    auto v = b.Verificateur({OV_AvecMessage});
    struct TAutre : TObjetInterfacable {
        TAutre() : TObjetInterfacable(false) {}
    };
    auto autre = CreerPossede<TAutre>();
    // Refused because the object does not offer the verifiable interface.
    EXPECT_FALSE(TSingletonVerifiables::Ajouter(autre.get()));
    EXPECT_TRUE(TSingletonVerifiables::Ajouter(static_cast<IVerifiable*>(v.get())));
    // Duplicates are recognised by object, not by pointer value: another interface of the same
    // verifier is refused too.
    EXPECT_FALSE(TSingletonVerifiables::Ajouter(static_cast<ITracable*>(v.get())));  // same object
    EXPECT_EQ(TSingletonVerifiables::GetNom(), "TSingletonVerifiables");
    EXPECT_FALSE(TSingletonVerifiables::GetServiceActif());

    TAppEcoute* app = CreerApplication<TAppEcoute>();
    app->EnregistrerCommeInstance();
    ASSERT_EQ(TInstanceApplicationKestrany::Instance(), app);
    TServicesApplication::Invoquer(S_Defaut);  // inactive: nothing
    // Still active although commune 1 is faulty, which shows that the service did not run it.
    EXPECT_TRUE(v->GetVerificationActive());
    TSingletonVerifiables::SetServiceActif(true);
    TServicesApplication::Invoquer(S_Defaut);
    EXPECT_FALSE(v->GetVerificationActive());
    // The first pass reports the error and switches the verifier off, so the next pass adds
    // nothing and the user is not told again at each idle moment.
    EXPECT_EQ(app->journal, "TServiceVerifiables.Verifier;");
    TServicesApplication::Invoquer(S_Defaut);  // inactive verifier: nothing more
    EXPECT_EQ(app->journal, "TServiceVerifiables.Verifier;");

    // The verifier is withdrawn while it still exists, then the service and the application
    // instance are released so that later tests do not inherit them.
    EXPECT_TRUE(TSingletonVerifiables::Enlever(v.get()));
    EXPECT_FALSE(TSingletonVerifiables::Enlever(v.get()));
    TSingletonVerifiables::Finaliser();
    TInstanceApplicationKestrany::Liberer();
}
