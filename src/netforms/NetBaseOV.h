// The net base of a planning base: the persisted, transactional base that creates the
// eleven parameter blocks, then the net form of every planning table, in the one order
// in which they are written to and read from the base file. The tables' own net forms
// are declared by tag (DeclarerFormeNetTableOV); a table whose form is not declared, or
// that does not exist in the base's version, keeps a persistence that only hands out
// idents.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/runtime/Version.h"
#include "foundation/types/GestionnaireArticlesInitiaux.h"
#include "netforms/NetParametresOV.h"
#include "netforms/NetXiOV.h"
#include "network/tables/NetBaseTransReseau.h"

namespace orv {

class TBaseXiOV;
class TNetBaseOV;

// When a table is in the file.
enum class TypeIntroductionNetTableOV : uint8_t {
    Toujours,          // every base
    Depuis,            // from its version of introduction
    RapportDImport,    // from a version that depends on the product that wrote the base
    SourceImportAuto,  // likewise
    Obsolete,          // only bases older than 8.0.0
};

// One row of the file order.
struct TLigneNetBaseOV {
    const char16_t* Instanciateur;
    const char16_t* Tag;          // the table's name in the file and in orders
    const char16_t* ClasseTable;  // its record table
    TypeIntroductionNetTableOV Introduction;
    TypeVersion Version;  // Depuis, and Obsolete when the table came late
};

// What creates a table's net form for a base: picks the form by the base's version and
// answers what the net base hands to TNetBase::InstancierNetTable (empty: no net form).
// It may also register the table's initial-rows manager or converters on the net base.
using TFabriqueFormeNetTableOV =
    std::function<TInstanciateurNetXi(TNetBaseOV& ANetBase, const TypeVersion& AVersion)>;

// Declared once per tag by the table's own code; a second declaration replaces the first.
void DeclarerFormeNetTableOV(const QString& ATag, TFabriqueFormeNetTableOV AFabrique);
void RetirerFormeNetTableOV(const QString& ATag);
// Whether a form is declared for ATag.
bool FormeNetTableOVDeclaree(const QString& ATag);

// The common class of the planning tables' initial-rows managers.
class TGestionnaireArticlesInitiauxOV : public TGestionnaireArticlesInitiaux {
public:
    // ABase must be a planning base (EInvalidCast otherwise).
    explicit TGestionnaireArticlesInitiauxOV(TBaseXi* ABase);
    // No effect.
    virtual void Activer(bool) {}
    TBaseXiOV* BaseOV() const { return FBaseOV; }

private:
    TBaseXiOV* FBaseOV;  // not owned
};

// Registers AGestionnaire for table AClasseTable of ABase, to run in the server's name: a
// table's initial rows are the server's own work, whoever's call reads or creates the base.
void DeclarerGestionnaireInitiauxServeur(TBaseXi& ABase, const TClasse* AClasseTable,
                                         Ref<IGestionnaireArticlesInitiaux> AGestionnaire);

class TNetBaseOV : public TNetBaseTransReseau, public virtual IProduitNetBase {
    ORV_INTERFACES(TNetBaseTransReseau, IProduitNetBase)
public:
    static constexpr int cNombreNetTables = 103;
    static constexpr int cNombreBlocs = 11;

    // As TNetBaseTrans's; ABaseXi, when given, must be a planning base (EInvalidCast).
    // The inherited constructor cannot reach this class's SetBaseXi, hence this one.
    TNetBaseOV(uintptr_t ANumero, TMulticastEventsManager* AGestionnaireEvenementsApplication,
               Ref<IPersonnalisationNetBase> APersonnalisation, TypeOptionsNetBase AOptions,
               TBaseXi* ABaseXi);
    ~TNetBaseOV() override;

    // The rows of the file order.
    static const std::array<TLigneNetBaseOV, cNombreNetTables>& Lignes();
    // The version of introduction of row ALigne for a base written by AProduit; empty
    // for a table in every base.
    static TypeVersion VersionIntroduction(const TLigneNetBaseOV& ALigne, TypeProduitKestrany AProduit);

    // The inherited attachment, then the base kept as a planning base (EInvalidCast for
    // any other base).
    void SetBaseXi(TBaseXi* ABaseXi) override;
    // The blocks, then the tables in file order, then the base-name handler.
    void InstancierNetTables() override;
    // "PARAMBASE" and its eleven blocks, in their order.
    void InstancierDonneesParametres() override;

    // The product that wrote the base (from the file's header); this product by default.
    TypeProduitKestrany GetProduitBase() override { return FProduit; }
    void SetProduitBase(TypeProduitKestrany AProduit) { FProduit = AProduit; }

    TBaseXiOV* BaseXiOV() const { return FBaseXiOV; }
    // Nil once the base's data are emptied (a version without tables).
    TNetDonneeParametresBaseOV* ParametresBase();
    // Block ARang in the blocks' order (0 "CFG" to 10 "SIT"); nil when the base lacks it.
    TNetParametresBaseOV* Bloc(int ARang);
    // The net table of row AIndice of the file order; nil when it has none in this base.
    TNetXi* NetTableOV(int AIndice);
    // Once a base below 9.0.0 is read: when booking requests were left behind, asks
    // whether to open it without them (through the message handlers, so a server without
    // a screen takes the default, yes); a no abandons the read silently.
    void ApresInstanciation(Ref<IErreur>& AResultat) override;

private:
    TNetXi* InstancierLigne(const TLigneNetBaseOV& ALigne);
    void EvenementNetBase(TNetBase* ANetBase, TypeEvenementNetBase AEvenement);

    TBaseXiOV* FBaseXiOV = nullptr;  // not owned
    TypeProduitKestrany FProduit = PKX_OV;
    TNetDonneeParametresBaseOV* FParametresBase = nullptr;     // owned by the base's data
    std::array<TNetParametresBaseOV*, cNombreBlocs> FBlocs{};  // owned by FParametresBase
    std::array<TNetXi*, cNombreNetTables> FNetTablesOV{};      // owned by the base's data
    bool FAbonne = false;
};

}  // namespace orv
