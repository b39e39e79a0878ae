// The verifiers of the planning base: one table verifier per record table, declaring how
// each broken reference is repaired and which record rules the table's rows obey, and
// the base verifiers that gather them (the five tables shared with the other products,
// then the planning's own). Corrections that touch more than one row go through the
// base's local services, so that they follow the rules of a client's edit.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "persistance/Verification.h"

namespace orv {

class TBaseXiOV;
class TNetBase;

ORV_RESOURCESTRING(VerificateursTables_RS_CorrectionSansEffet, u"Correction sans effet, article non corrigé");

// --- record verifiers ---

class TVerificationArticleOV : public TVerificationArticle {
    ORV_CLASSE(TVerificationArticleOV, TVerificationArticle)
public:
    void Init(TBaseXi* baseXi, TXiClientServeur_* xi) override;
    TBaseXiOV* GetBaseXiOV() const { return FBaseXiOV; }

protected:
    // A correction that asks for a new test gets one try per record: when the record
    // still fails after it (a service that refused, or one not offered yet), the second
    // call reports the record as not corrected and ends its tests instead of looping.
    bool CorrectionDejaTentee(TOptionsVerificationArticle* options, Ref<IErreur>& erreur);

    TBaseXiOV* FBaseXiOV = nullptr;
};

// Corrects by deleting the record, then ends its tests.
class TVerificationArticleOVCorrectionSuppression : public TVerificationArticleOV {
    ORV_CLASSE(TVerificationArticleOVCorrectionSuppression, TVerificationArticleOV)
public:
    void Corriger(uint32_t numeroArticle, TOptionsVerificationArticle* options,
                  Ref<IErreur>& erreur) override;
};

// Corrects a copy of the record and writes it back, then tests again; a record that
// needs a second correction by the same rule, or whose copy cannot be corrected, is
// deleted.
class TVerificationArticleOVCorrectionModificationAvecNumero : public TVerificationArticleOV {
    ORV_CLASSE(TVerificationArticleOVCorrectionModificationAvecNumero, TVerificationArticleOV)
public:
    virtual bool CorrigerArticleNumero(void* article, uint32_t numeroArticle) = 0;
    void Corriger(uint32_t numeroArticle, TOptionsVerificationArticle* options,
                  Ref<IErreur>& erreur) override;
};

class TVerificationArticleOVCorrectionModification
    : public TVerificationArticleOVCorrectionModificationAvecNumero {
    ORV_CLASSE(TVerificationArticleOVCorrectionModification,
               TVerificationArticleOVCorrectionModificationAvecNumero)
public:
    virtual void CorrigerArticle(void* article) = 0;
    bool CorrigerArticleNumero(void* article, uint32_t) override {
        CorrigerArticle(article);
        return true;
    }
};

// --- table verifiers ---

// How a broken reference of one field is repaired.
enum class TypeReparationReference : uint8_t {
    Suppression,        // the record is deleted
    Zero,               // the field becomes 0
    TypologieDefaut,    // the default course typology
    PonderationDefaut,  // the default weighting
};
struct TypeCorrectionReference {
    const char16_t* Champ;
    TypeReparationReference Reparation;
};

// The table verifier of the planning: Initialiser empties its lists, then declares
// through AjouterVerificateurs.
class TVerificateurTableOV : public TVerificateurTable {
    ORV_CLASSE(TVerificateurTableOV, TVerificateurTable)
public:
    using TVerificateurTable::TVerificateurTable;
    void Initialiser() override {
        TVerificateurTable::Initialiser();
        AjouterVerificateurs();
    }
    virtual void AjouterVerificateurs() {}

protected:
    // One corrector per field, in order; a field the table does not hold as an article
    // number is skipped.
    void DeclarerCorrections(std::initializer_list<TypeCorrectionReference> corrections);
};

// The record verifiers of a table, made afresh by each table verifier.
using TypeFabriqueVerifications = void (*)(TVerificateurTable&);

class TVerificateurPublicationSurInternet_Base : public TVerificateurTableOV {
    ORV_CLASSE(TVerificateurPublicationSurInternet_Base, TVerificateurTableOV)
public:
    using TVerificateurTableOV::TVerificateurTableOV;
    void AjouterVerificateurs() override;
};

// Its class operation checks the web publication's tabs alone, with correction, over the
// publication table of a base: run after reading a base written before 8.
class TVerificateurPublicationSurInternet : public TVerificateurPublicationSurInternet_Base {
    ORV_CLASSE(TVerificateurPublicationSurInternet, TVerificateurPublicationSurInternet_Base)
public:
    using TVerificateurPublicationSurInternet_Base::TVerificateurPublicationSurInternet_Base;
    void AjouterVerificateurs() override;
    static std::unique_ptr<TVerificateurTable> Fabriquer(TBaseXi* base, TXiClientServeur_* xi);
    // The report under "RÉSUMÉ CORRECTIONS" in resultat; nothing without the table.
    static void VerifierPublicationOnglet(TBaseXiOV* baseXi, Ref<IErreur>& resultat);
};

// --- base verifiers ---

// The five tables the products share.
class TVerificateurBaseCP : public TVerificateurBase {
    ORV_CLASSE(TVerificateurBaseCP, TVerificateurBase)
public:
    using TVerificateurBase::TVerificateurBase;
    void DeclarerVerificateurs() override { AjouterVerificateursTables(); }
    void ApresDeclaration() override { CompleterVerificateursTables(); }
    virtual void AjouterVerificateursTables();
    virtual void CompleterVerificateursTables() {}

protected:
    // Registers the verifier made by `creer` on the base's table of that class name;
    // a table the base does not hold gets none.
    void AjouterVerificateurDeTable(const QString& classeTable,
                                    std::unique_ptr<TVerificateurTable> (*creer)(TBaseXi*,
                                                                                 TXiClientServeur_*));
};

// The planning's tables, after the shared ones.
class TVerificateurBaseOV : public TVerificateurBaseCP {
    ORV_CLASSE(TVerificateurBaseOV, TVerificateurBaseCP)
public:
    using TVerificateurBaseCP::TVerificateurBaseCP;
    void AjouterVerificateursTables() override;
    void CompleterVerificateursTables() override;
    // Made inactive, default options OV_AvecMessage: what the server attaches to each
    // planning base it opens.
    static Possede<TVerificateurBaseOV> CreerPourServeur(TBaseXiOV* baseXi);
    // The verification at the end of a read, as the settings below ask: the report goes
    // into AResultat under "ERREURS VERIFICATIONS FIN LECTURE".
    void VerifierChargement(Ref<IErreur>& AResultat);
};

// The server's settings of the verification at the end of reading a planning base. Both
// off by default: a load stays as fast as before unless asked. The report goes into the
// read's result, under "ERREURS VERIFICATIONS FIN LECTURE", which the server journals.
struct TypeOptionsVerificationChargement {
    bool VerifierAuChargement = false;  // "verify at load"
    bool CorrigerAuChargement = false;  // "correct at load": also repairs (implies verify)
};
// Process-wide, written on the main thread by the server's start-up and by tests.
extern TypeOptionsVerificationChargement OptionsVerificationChargement;

}  // namespace orv
