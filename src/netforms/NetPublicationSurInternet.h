// Net form of the web-publication settings, and the tree every base holds: the
// initial-rows manager builds the whole tree the current version expects on each pass
// that may create rows, through the publication service, and takes away what the tree no
// longer has.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/runtime/EnsembleCardinal.h"
#include "foundation/runtime/Version.h"
#include "foundation/types/ChaineCourte.h"
#include "foundation/types/ConversionChaine.h"
#include "foundation/types/TypeDomaine.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/values/TypesHttp.h"
#include "netforms/NetBaseOV.h"

namespace orv {

struct IServicePublicationSurInternet;
class TXiPublicationSurInternet;

using TypeChaineCourte255Ansi = TypeChaineCourteAnsi<255>;

// --- net records (packed) ---

struct TypeNetPublicationSurInternet {
    uint32_t Ident = 0;
    uint32_t IdentPere = 0;  // an ident both ways, never resolved
    QString Nom;
    uint32_t TypeVariable = 0;  // the one-byte kind, widened; read back from its low byte
    uint32_t Indice = 0;
    QString Valeur;
    QString ValeurParDefaut;
    bool Publie = false;
    bool Modifie = false;
};
ORV_RECORD_NET(TypeNetPublicationSurInternet, ORV_CHAMP(Ident), ORV_CHAMP(IdentPere), ORV_CHAMP(Nom),
               ORV_CHAMP(TypeVariable), ORV_CHAMP(Indice), ORV_CHAMP(Valeur), ORV_CHAMP(ValeurParDefaut),
               ORV_CHAMP(Publie), ORV_CHAMP(Modifie));

// Below 8.0.0, as a raw image of 560 bytes with its two alignment bytes.
struct TypeNetPublicationSurInternetAvant8_0_0 {
    uint32_t Ident = 0;
    uint32_t IdentPere = 0;
    TypeChaineCourte30Ansi Nom;
    uint8_t Alignement1 = 0;
    uint32_t Indice = 0;
    TypeChaineCourte255Ansi Valeur;
    TypeChaineCourte255Ansi ValeurParDefaut;
    uint8_t TypeVariable = 0;
    bool Publie = false;
    bool Modifie = false;
    uint8_t Alignement2 = 0;
};
ORV_RECORD_NET(TypeNetPublicationSurInternetAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(IdentPere),
               ORV_CHAMP(Nom), ORV_CHAMP(Alignement1), ORV_CHAMP(Indice), ORV_CHAMP(Valeur),
               ORV_CHAMP(ValeurParDefaut), ORV_CHAMP(TypeVariable), ORV_CHAMP(Publie), ORV_CHAMP(Modifie),
               ORV_CHAMP(Alignement2));

// The text of the "TYPEVARIABLE" SQL column: the kind's own name, "TypeHttpChampsDeBits"
// for the set of numbers, empty for the five kinds the export does not name.
QString TexteSQLTypeHttpVariable(TypeHttpVariable AType);

// The manager of the tree's initial rows. Each pass that may create rows (not a base
// read from a stream) builds the tree in its one order: a missing node is created with
// its default, a node the user has not changed gets the current default and flag back, a
// node the user changed is left; values of bases before 10.0.0 are carried over; every
// node the tree no longer has goes, children before their parents. Every write goes
// through the publication service of the base's proxy list.
class TGestionnaireArticlesInitiauxPublicationSurInternet : public TGestionnaireArticlesInitiauxOV {
public:
    // AVersionFichier: the version of the base file as it was read (empty for a new base).
    TGestionnaireArticlesInitiauxPublicationSurInternet(TBaseXi* ABase, const TypeVersion& AVersionFichier);

    void CreerArticlesInitiaux(bool ASansCreation) override;
    // True on a pass that may create rows when the service is there: it is called.
    bool ArticlesInitiauxHorsTable(bool ASansCreation) override;

    // The node's ident after the step, 0 when it could not be created. Found with the
    // same kind, it counts as met and, unless the user changed it, takes APublie and
    // AValeur; found with another kind, nothing changes.
    uint32_t AjouterVariable(uint32_t AIdentPere, const QString& ANom, uint32_t AIndice,
                             const QString& AValeur, TypeHttpVariable ATypeVariable, bool APublie,
                             bool AModifie);
    uint32_t AjouterCategorie(uint32_t AIdentPere, const QString& ANom, uint32_t AIndice,
                              bool APublie = true);
    uint32_t AjouterBoolean(uint32_t AIdentPere, const QString& ANom, uint32_t AIndice, bool AValeur,
                            bool APublie = true);
    uint32_t AjouterString(uint32_t AIdentPere, const QString& ANom, uint32_t AIndice, const QString& AValeur,
                           bool APublie = true);
    uint32_t AjouterCardinal(uint32_t AIdentPere, const QString& ANom, uint32_t AIndice, uint32_t AValeur,
                             bool APublie = true, bool AModifie = false);
    uint32_t AjouterCouleur(uint32_t AIdentPere, const QString& ANom, uint32_t AIndice, TColor AValeur,
                            bool APublie = true);
    uint32_t AjouterDomaine(uint32_t AIdentPere, const QString& ANom, uint32_t AIndice, TypeDomaine AValeur,
                            bool APublie = true);
    uint32_t AjouterEnsembleCardinal(uint32_t AIdentPere, const QString& ANom, uint32_t AIndice,
                                     const TypeEnsembleCardinal& AValeur, bool APublie = true);

    // Display settings of bases before 10.0.0 carried into their current node.
    void ConvertirModesAffichageAvant10();

private:
    void Passe(IServicePublicationSurInternet& AService);
    void Construire();
    void ConstruireEspaces();
    void ConstruireRessources();
    void Nettoyer();
    bool Connue(uint32_t ANumero) const { return ANumero < FConnues.size() && FConnues[ANumero]; }
    void Connaitre(uint32_t ANumero);

    TXiPublicationSurInternet* FTable;  // not owned
    TypeVersion FVersionFichier;
    // VariablesConnues: by article number, the nodes met in this pass.
    std::vector<bool> FConnues;
    IServicePublicationSurInternet* FService = nullptr;  // during a pass
};

// Declares the net form of "PUBLICATIONSURINTERNET" and its tree's manager.
void DeclarerFormesNetPublicationSurInternet();

}  // namespace orv
