// Verification and correction of a base: every article of every table is scanned for
// references to articles that do not exist, then for the business rules each table
// declares; what is found is corrected when asked. The answer is one error whose text
// lists every problem table by table and article by article, and the corrections made.
//
// The product declares a table verifier (TVerificateurTable) per table, with article
// and table verifications and correctors of reference fields, inside its base
// verifier (TVerificateurBase). The persisted base registers its base verifier with
// the verifiables service, an idle service that runs them all while it is active.
#pragma once

#include <QHash>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

#include "foundation/application/ServicesApplication.h"
#include "foundation/runtime/ClasseNonInstanciable.h"
#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/runtime/ResourceString.h"
#include "foundation/runtime/Traces.h"
#include "foundation/types/Resultat.h"
#include "xi/XiClientServeur.h"

namespace orv {

ORV_RESOURCESTRING(Verification_RS_Inconnu, u"Inconnu");
ORV_RESOURCESTRING(Verification_RS_ErreurStandard, u"%s (Table %s ArticleNumero %d)");
ORV_RESOURCESTRING(Verification_RS_ErreurStandardTable, u"%s (Table %s)");
ORV_RESOURCESTRING(Verification_RS_SuppressionEffectuee, u"Suppression article effectuée");
ORV_RESOURCESTRING(Verification_RS_SuppressionImpossible, u"Suppression article impossible (%s)");
ORV_RESOURCESTRING(Verification_RS_ModificationEffectuee, u"Modification article effectuée");
ORV_RESOURCESTRING(Verification_RS_ModificationImpossible, u"Modification article impossible (%s)");
ORV_RESOURCESTRING(Verification_RS_ModificationNumeroInvalide,
                   u"Modification article impossible - Numero invalide");
ORV_RESOURCESTRING(Verification_RS_CorrectionsSansFin,
                   u"Correction abandonnée après %d corrections sans succès");
ORV_RESOURCESTRING(Verification_RS_EnteteTable, u"---------------------------\r\nTABLE ");
ORV_RESOURCESTRING(Verification_RS_FinEnteteTable, u"---------------------------");
ORV_RESOURCESTRING(Verification_RS_ArticleNumero, u"Article numéro %d : ");
ORV_RESOURCESTRING(Verification_RS_LigneCorrection, u"   %s - %s");
ORV_RESOURCESTRING(Verification_RS_ExceptionSurCorrection, u"   %s - Exception sur correction = %s");
ORV_RESOURCESTRING(Verification_RS_ArticleNonVerifie,
                   u"%s - Article n°%d non vérifié à cause d'erreurs de référencements");
ORV_RESOURCESTRING(Verification_RS_CorrigerUnitaire, u"CORRIGER UNITAIRE : ");
ORV_RESOURCESTRING(Verification_RS_ResumeCorrections, u"RÉSUMÉ CORRECTIONS");
ORV_RESOURCESTRING(Verification_RS_ProblemesReferencements, u"DETECTION DE PROBLEMES DE REFERENCEMENTS");
ORV_RESOURCESTRING(Verification_RS_ProblemesMetiers, u"DETECTION PROBLEMES VERIFICATIONS METIERS (");
ORV_RESOURCESTRING(Verification_RS_Problemes, u"DETECTION PROBLEMES !!");
ORV_RESOURCESTRING(Verification_RS_FinLecture,
                   u"---------------------------------------\r\nERREURS VERIFICATIONS FIN LECTURE");
ORV_RESOURCESTRING(Verification_RS_TopDurees, u"TOP 10 des durées de vérificateurs (total = %d ms) :");
ORV_RESOURCESTRING(Verification_RS_LigneDuree, u"  %2d : %d ms pour le vérificateur n°%d de la table %s");
ORV_RESOURCESTRING(Verification_RS_ServiceVerifier, u"TServiceVerifiables.Verifier");
ORV_RESOURCESTRING(Verification_RS_VerificateurEnDouble, u"Vérificateur de la table %s déjà déclaré");
ORV_RESOURCESTRING(Verification_RS_VerificateurAbsent, u"Pas de vérificateur pour la table %s");

class TBaseXi;

enum TypeOptionVerification : uint8_t {
    OV_AvecCorrection,      // correct what is found
    OV_ArretSurErreur,      // stop at the first problem
    OV_AvecMessage,         // the caller shows the report
    OV_InvocationManuelle,  // a person asked: runs even when inactive, never gives way to input
};
inline constexpr int NombreOptionsVerification = OV_InvocationManuelle + 1;

// A set of verification options, one byte.
class TypeOptionsVerification {
public:
    constexpr TypeOptionsVerification() = default;
    constexpr TypeOptionsVerification(std::initializer_list<TypeOptionVerification> options) {
        for (TypeOptionVerification o : options) FBits = uint8_t(FBits | (1u << o));
    }
    static constexpr TypeOptionsVerification DepuisOctet(uint8_t octet) {
        TypeOptionsVerification r;
        r.FBits = octet;
        return r;
    }
    constexpr bool Contient(TypeOptionVerification o) const { return (FBits >> o) & 1u; }
    constexpr bool EstVide() const { return FBits == 0; }
    constexpr uint8_t Octet() const { return FBits; }
    constexpr TypeOptionsVerification operator+(TypeOptionVerification o) const {
        return DepuisOctet(uint8_t(FBits | (1u << o)));
    }
    constexpr bool operator==(const TypeOptionsVerification&) const = default;

private:
    uint8_t FBits = 0;
};

struct IOptionsVerification : virtual IInterface {
    ORV_INTERFACE_ID("{687E15C1-42D8-4833-89CC-ADC6ACBFDFDB}");
    virtual TypeOptionsVerification GetOptionsVerification() = 0;
    virtual bool EstArrete() = 0;
    // Answers itself.
    virtual IOptionsVerification* SetArrete(bool arrete) = 0;
};

// The options of one verification and its stop flag (False at creation). Self-freeing.
class TImplOptionsVerification : public TObjetInterfacable, public virtual IOptionsVerification {
    ORV_INTERFACES(TObjetInterfacable, IOptionsVerification)
public:
    explicit TImplOptionsVerification(TypeOptionsVerification options)
        : TObjetInterfacable(true), FOptions(options) {}
    TypeOptionsVerification GetOptionsVerification() override { return FOptions; }
    bool EstArrete() override { return FArrete; }
    IOptionsVerification* SetArrete(bool arrete) override {
        FArrete = arrete;
        return this;
    }

private:
    TypeOptionsVerification FOptions;
    bool FArrete = false;
};

// The options of the verification of one article, with its progress.
class TOptionsVerificationArticle : public TImplOptionsVerification {
public:
    using TImplOptionsVerification::TImplOptionsVerification;
    int32_t FNombreCorrections = 0;   // corrections made on the current article
    bool FContinuer = true;           // test again after a correction
    bool FPoursuivreArticles = true;  // go on with the next articles of the table
};

void CreerOptionsVerification(TypeOptionsVerification options, Ref<IOptionsVerification>& resultat);

class TChaineVerification : public TClasseNonInstanciable {
public:
    // The option's name; "Inconnu" outside the enumeration.
    static QString StrOptionVerification(TypeOptionVerification option);
    // "[OV_AvecCorrection..OV_ArretSurErreur,OV_InvocationManuelle]": runs of
    // consecutive members, "[]" for the empty set.
    static QString StrOptionsVerification(TypeOptionsVerification options);
};

// How many corrections one article (or one table verification) gets before the
// verification gives up on it and reports it: a correction that never satisfies its
// test would otherwise loop for ever.
inline constexpr int32_t cNombreMaxCorrections = 16;

// --- verifications ---

// One verification of a table; the product derives article or table verifications.
class TVerificationUnitaire {
    ORV_CLASSE_RACINE(TVerificationUnitaire, TObject)
public:
    virtual ~TVerificationUnitaire() = default;

    // "infos (Table X ArticleNumero n)", or "infos (Table X)" when n is 0.
    virtual void GenerationErreurStandard(const QString& infos, uint32_t numeroArticle, Ref<IErreur>& erreur);
    virtual void Init(TBaseXi* baseXi, TXiClientServeur_* xi) {
        FBaseXi = baseXi;
        FXiObj = xi;
    }

    // Appends a line break (when the text is not empty) and the full text of the child
    // error to the text, then lets the child go.
    static void ChainerErreurEtDetruireErreurFille(QString& strErreur, Ref<IErreur>& erreurFille);
    // Delete or write article n through the table's guarded writes; the answer reports
    // what happened (done, or impossible with the reason).
    void SuppressionArticle(uint32_t numeroArticle, Ref<IErreur>& erreur);
    void ModificationArticle(uint32_t numeroArticle, const void* article, Ref<IErreur>& erreur);

    TBaseXi* FBaseXi = nullptr;
    TXiClientServeur_* FXiObj = nullptr;
    uint32_t FTickCount = 0;  // ms spent, measured under the coutVerificateurs option
};

class TVerificationArticle : public TVerificationUnitaire {
    ORV_CLASSE(TVerificationArticle, TVerificationUnitaire)
public:
    // No error at all for article 0.
    void GenerationErreurStandard(const QString& infos, uint32_t numeroArticle,
                                  Ref<IErreur>& erreur) override;
    // Answers an error when article n breaks the rule; nothing here.
    virtual void Tester(uint32_t numeroArticle, TOptionsVerificationArticle* options, Ref<IErreur>& erreur);
    // Fixes article n, reporting what was done. Here: nothing, and no more testing.
    // A correction that cannot converge must also clear FContinuer.
    virtual void Corriger(uint32_t numeroArticle, TOptionsVerificationArticle* options, Ref<IErreur>& erreur);
};

class TVerificationTable : public TVerificationUnitaire {
    ORV_CLASSE(TVerificationTable, TVerificationUnitaire)
public:
    virtual void Tester(TOptionsVerificationArticle* options, Ref<IErreur>& erreur);
    virtual void Corriger(TOptionsVerificationArticle* options, Ref<IErreur>& erreur);
};

class TVerificationArticles : public TClasseNonInstanciable {
public:
    // Tests article n, correcting and testing again under OV_AvecCorrection, and adds
    // what was found and done to the text. Gives up after cNombreMaxCorrections.
    static void VerifierLArticleNumero(TVerificationArticle* verificateur, uint32_t numeroArticle,
                                       QString& strErreur, TOptionsVerificationArticle* options);
};

// --- correctors of reference fields ---

struct ICorrecteurArticle : virtual IInterface {
    ORV_INTERFACE_ID("{213CA634-7B4F-4AD5-BF74-92CCEF82A948}");
    virtual const TInfoChamp* GetInfoChamp() = 0;
    // True when the corrector can work on that table (its field exists and holds an
    // article number).
    virtual bool Initialiser(TBaseXi* baseXi, TXiClientServeur_* xi) = 0;
    virtual void Corriger(uint32_t numeroArticle, Ref<IErreur>& erreur) = 0;
};

class TCorrecteurArticle : public TObjetInterfacable, public virtual ICorrecteurArticle {
    ORV_INTERFACES(TObjetInterfacable, ICorrecteurArticle)
public:
    explicit TCorrecteurArticle(QString nomChamp)
        : TObjetInterfacable(true), FNomChamp(std::move(nomChamp)) {}
    const TInfoChamp* GetInfoChamp() override { return FInfoChamp; }
    bool Initialiser(TBaseXi* baseXi, TXiClientServeur_* xi) override;
    void Corriger(uint32_t, Ref<IErreur>& erreur) override { erreur = nullptr; }

protected:
    TBaseXi* FBaseXi = nullptr;
    TXiClientServeur_* FXi = nullptr;
    const TInfoChamp* FInfoChamp = nullptr;
    QString FNomChamp;
};

// Corrects by deleting the article.
class TCorrecteurSuppression : public TCorrecteurArticle {
public:
    using TCorrecteurArticle::TCorrecteurArticle;
    void Corriger(uint32_t numeroArticle, Ref<IErreur>& erreur) override;
};

// Corrects by writing a value (usually 0) into the field.
class TCorrecteurModification : public TCorrecteurArticle {
public:
    TCorrecteurModification(QString nomChamp, uint32_t valeur)
        : TCorrecteurArticle(std::move(nomChamp)), FValeur(valeur) {}
    void Corriger(uint32_t numeroArticle, Ref<IErreur>& erreur) override;

private:
    uint32_t FValeur;
};

// --- table verifier ---

// Articles found with referencing problems, by table class name, ascending.
using TypeArticlesEnErreur = QHash<QString, std::vector<uint32_t>>;

class TVerificateurTable {
    ORV_CLASSE_RACINE(TVerificateurTable, TObject)
public:
    // Builds a verifier of class V; with avecInit its Initialiser declares its
    // verifications and correctors.
    template <class V, class... A>
    static std::unique_ptr<V> CreerVerificateur(TBaseXi* baseXi, TXiClientServeur_* xi, bool avecInit,
                                                A&&... args) {
        static_assert(ClasseDeclaree<V>, "the verifier does not declare itself with ORV_CLASSE");
        auto v = std::make_unique<V>(baseXi, xi, std::forward<A>(args)...);
        if (avecInit) v->Initialiser();
        return v;
    }
    TVerificateurTable(TBaseXi* baseXi, TXiClientServeur_* xi) : FBaseXi(baseXi), FXiObj(xi) {}
    virtual ~TVerificateurTable() = default;
    TVerificateurTable(const TVerificateurTable&) = delete;
    TVerificateurTable& operator=(const TVerificateurTable&) = delete;

    // Forgets every verification and corrector; subclasses then declare theirs.
    virtual void Initialiser();

    void GetClassXi(QString& nom) const { nom = FXiObj ? FXiObj->ClassName() : QString(); }
    // The class of the verified table, the verifier's key in its base verifier; nullptr
    // without a table.
    const TClasse* ClasseXi() const { return FXiObj ? FXiObj->ClasseTable() : nullptr; }
    TXiClientServeur_* Xi() const { return FXiObj; }

    // The verification is Init-ed on this verifier's base and table.
    void AjouterVerificationArticle(std::unique_ptr<TVerificationArticle> verification);
    void AjouterVerificationTable(std::unique_ptr<TVerificationTable> verification);
    void AjouterVerificationUnitaire(std::unique_ptr<TVerificationUnitaire> verification);
    // Registered under its field when its Initialiser accepts this table; dropped otherwise.
    void DeclarerCorrecteurReference(const Ref<ICorrecteurArticle>& correcteur);

    // Lists the articles with dangling references (corrected under OV_AvecCorrection);
    // with articlesEnErreur, records them under the table's class name.
    void VerifierReferencements(IOptionsVerification* options, TypeArticlesEnErreur* articlesEnErreur,
                                Ref<IErreur>& erreur);
    // Runs the business verifications; the articles in articlesEnErreur are reported as
    // not verified instead.
    void VerifierSpecifiques(IOptionsVerification* options, const std::vector<uint32_t>* articlesEnErreur,
                             Ref<IErreur>& erreur);
    // Corrects one table on demand with a fresh verifier of class V: its own
    // verifications when none is given, else exactly those. The report goes under
    // "RÉSUMÉ CORRECTIONS" in resultat.
    template <class V>
    static void CorrigerUnitaire(TBaseXi* baseXi, TXiClientServeur_* xi, Ref<IErreur>& resultat,
                                 std::vector<std::unique_ptr<TVerificationUnitaire>> verifications = {}) {
        auto v = CreerVerificateur<V>(baseXi, xi, verifications.empty());
        for (auto& u : verifications) v->AjouterVerificationUnitaire(std::move(u));
        v->CorrigerUnitaireAvec(resultat);
    }
    // The costliest article verification above valeurMax, if any (rang from 0).
    void ChercherCoutMaximum(TVerificationArticle*& verificateur, uint32_t& valeurMax, int32_t& rang) const;

    int32_t NombreVerificationsArticles() const { return int32_t(FVerificateursArticles.size()); }
    int32_t NombreVerificationsTable() const { return int32_t(FVerificateursTable.size()); }
    int32_t NombreCorrecteurs() const { return int32_t(FCorrecteursArticles.size()); }

protected:
    void CorrigerUnitaireAvec(Ref<IErreur>& resultat);
    // Runs the test-correct loop of one table verification; False when options stopped.
    void VerifierTable(TVerificationTable* verification, QString& texte,
                       TOptionsVerificationArticle* options);

    TBaseXi* FBaseXi;
    TXiClientServeur_* FXiObj;
    QHash<const TInfoChamp*, Ref<ICorrecteurArticle>> FCorrecteursArticles;
    std::vector<std::unique_ptr<TVerificationArticle>> FVerificateursArticles;
    std::vector<std::unique_ptr<TVerificationTable>> FVerificateursTable;
};

// --- verifiables ---

struct IVerifiable : virtual IInterface {
    ORV_INTERFACE_ID("{A93F0A35-331A-46A6-9426-A8635997381F}");
    virtual void Desactiver() = 0;
    virtual bool GetVerificationActive() = 0;
    virtual void SetVerificationActive(bool active) = 0;
    // options nil: the verifiable's default options.
    virtual void Verifier(IOptionsVerification* options, Ref<IErreur>& erreur) = 0;
};

// Called with the verifiable when its active flag changes.
struct TSurChangementActivation : TMethode<void(IVerifiable*)> {
    using TMethode::TMethode;
};

// A verifiable object with an active flag (True at creation) and default options.
// Built without self-freeing: its owner ends it through Liberer.
class TCustomVerifiable : public TObjetInterfacable, public virtual IVerifiable, public virtual ITracable {
    ORV_INTERFACES(TObjetInterfacable, IVerifiable, ITracable)
    ORV_CLASSE_RACINE(TCustomVerifiable, TObjetInterfacable)
public:
    explicit TCustomVerifiable(TypeOptionsVerification optionsParDefaut)
        : TObjetInterfacable(false), FOptionsParDefaut(optionsParDefaut) {}
    ~TCustomVerifiable() override;

    void Desactiver() override { SetVerificationActive(false); }
    bool GetVerificationActive() override { return FVerificationActive; }
    void SetVerificationActive(bool active) override;
    void Verifier(IOptionsVerification*, Ref<IErreur>& erreur) override { erreur = nullptr; }

    TypeOptionsVerification OptionsParDefaut() const { return FOptionsParDefaut; }
    void SetOptionsParDefaut(TypeOptionsVerification options) { FOptionsParDefaut = options; }
    void SetSurChangementActivation(TSurChangementActivation m) { FSurChangementActivation = m; }

    // ITracable: the switch is a tracable object's; the attributes are
    // "VerificationActive" and "Options ".
    bool GetTraceActive() override { return Tracable()->GetTraceActive(); }
    void SetTraceActive(bool valeur) override { Tracable()->SetTraceActive(valeur); }
    QString TracerAttributs(TCustomTraceur* traceur) override;
    QString TracerValeur(bool, TCustomTraceur* traceur) override { return TracerDetails(0, traceur); }
    QString Tracer(bool, TCustomTraceur* traceur) override { return TracerObjet(0, traceur); }
    QString TracerParDefaut() override { return EnTexte(); }
    virtual QString TracerDetails(int niveau, TCustomTraceur* traceur);
    // A paragraph "classe" with the class name holding the attributes and details;
    // empty when tracing is off.
    virtual QString TracerObjet(int niveau, TCustomTraceur* traceur);
    virtual QString EnTexte();

protected:
    TCustomTracable* Tracable();

    TCustomTracable* FTracable = nullptr;  // made on first use
    bool FVerificationActive = true;
    TSurChangementActivation FSurChangementActivation;
    TypeOptionsVerification FOptionsParDefaut;
};

// The verifier of a base: one table verifier per table class, declared by the product.
class TVerificateurBase : public TCustomVerifiable {
    ORV_CLASSE(TVerificateurBase, TCustomVerifiable)
public:
    // Builds a base verifier of class V and lets it declare its table verifiers.
    template <class V, class... A>
    static Possede<V> CreerVerificateur(A&&... args) {
        Possede<V> v(::orv::Creer<V>(std::forward<A>(args)...));
        v->DeclarerVerificateurs();
        v->ApresDeclaration();
        return v;
    }
    TVerificateurBase(TBaseXi* baseXi, bool verifierFinLecture, TypeOptionsVerification optionsParDefaut)
        : TCustomVerifiable(optionsParDefaut), FVerifierFinLecture(verifierFinLecture), FBaseXi(baseXi) {}

    // Creates and adds the table verifiers.
    virtual void DeclarerVerificateurs() = 0;
    virtual void ApresDeclaration() {}

    // Raises Exception when the table's class already has a verifier. Verifiers are
    // found by the class reference of their table.
    void AjouterVerificateurTable(std::unique_ptr<TVerificateurTable> verificateur);
    // Raises Exception when the table's class has none.
    TVerificateurTable* VerificateurDeTable(const TXiClientServeur_* xi) const;
    // Nullptr when none.
    TVerificateurTable* ChercherVerificateurDeTable(const TXiClientServeur_* xi) const;

    void VerifierReferencementsBase(IOptionsVerification* options, TypeArticlesEnErreur* articlesEnErreur,
                                    Ref<IErreur>& erreur);
    void VerifierSpecifiquesBase(IOptionsVerification* options, const TypeArticlesEnErreur* articlesEnErreur,
                                 Ref<IErreur>& erreur);
    // Run by the persisted base at the end of every read, when asked at creation.
    void VerifierFinLecture(Ref<IErreur>& erreur);
    // References first, then business rules. Anything found deactivates the verifier.
    void Verifier(IOptionsVerification* options, Ref<IErreur>& erreur) override;

    TBaseXi* BaseXi() const { return FBaseXi; }

protected:
    std::map<const TClasse*, std::unique_ptr<TVerificateurTable>> FVerificateursTables;
    bool FVerifierFinLecture;
    TBaseXi* FBaseXi;
};

// What the verification asks of the interactive session; a program with a user
// interface installs its answers, a headless one keeps the defaults (False).
class TEtatInteractif : public TClasseNonInstanciable {
public:
    using TypeTest = bool (*)();
    // User input waits in the application's queue: automatic verifications give way.
    static bool EntreeUtilisateurEnAttente() { return FEntreeEnAttente && FEntreeEnAttente(); }
    // Ctrl is held down: the verification at the end of a read also corrects.
    static bool ToucheCtrlEnfoncee() { return FCtrlEnfoncee && FCtrlEnfoncee(); }
    static void SetTests(TypeTest entreeEnAttente, TypeTest ctrlEnfoncee) {
        FEntreeEnAttente = entreeEnAttente;
        FCtrlEnfoncee = ctrlEnfoncee;
    }

private:
    static inline TypeTest FEntreeEnAttente = nullptr;
    static inline TypeTest FCtrlEnfoncee = nullptr;
};

// --- the service ---

// The registered interfaces of each thread, the thread's list cached on first access.
class TStockageVerifiablesParThread : public TStockageInterfacesParThread {
public:
    using TStockageInterfacesParThread::TStockageInterfacesParThread;
    ~TStockageVerifiablesParThread() override;
    TDonneesStockage* GetDonnees() override;

private:
    bool FDetruit = false;
};

// Runs every registered verifiable with its default options and fires
// TErreurVerificationEvent with what they found.
class TServiceVerifiables : public TServiceInterfaces {
public:
    // Keeps its verifiables in a TStockageVerifiablesParThread.
    explicit TServiceVerifiables(QString nom)
        : TServiceInterfaces(std::move(nom), new TStockageVerifiablesParThread(this)) {}
    // Only IVerifiable objects are accepted; others answer False.
    bool Ajouter(IInterface* intf) override;
    bool Enlever(IInterface* intf) override;
    void Verifier(Ref<IErreur>& erreur);
    // Fires TErreurVerificationEvent on the application's events manager, when there
    // is an application.
    void NotifierErreur(IErreur* erreur);

protected:
    void Traiter(Ref<IErreur>& erreur) override { Verifier(erreur); }
};

// The one verifiables service, an S_Defaut/PS_1 idle service made on first use and
// left inactive until the application activates it.
struct TSingletonVerifiables
    : TSingletonServiceStd<TSingletonVerifiables, TServiceVerifiables, TSingletonServiceInterfaces> {
    static constexpr TypeGenreService Genre = S_Defaut;
    static constexpr TypePriorite Priorite = PS_1;
    static constexpr bool Activer = false;
    static TServiceVerifiables* CreerService();
};

}  // namespace orv
