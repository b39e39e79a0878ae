// Blocks of base parameters: each block holds one group of settings of a base. Every
// change goes through the block's persistence, which backs the block up for the open
// transactions and records the change, and is announced on the base's publisher.
#pragma once

#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/types/ParametreType.h"
#include "foundation/types/Publisher.h"
#include "foundation/types/TypeDesc.h"
#include "foundation/types/TypeDomaine.h"

namespace orv {

class TDictionnaireParametres;

// The persistence of a block, attached by the network form of its base.
struct IPersistanceParametresBase : virtual IInterface {
    ORV_INTERFACE_ID("{3687E391-72A0-466A-B749-50A70439AAAD}");
    // Called before a change: every open transaction keeps a copy of the block.
    virtual void PreparerModification() = 0;
    // Records the change of the parameter of that index with its new values; AOption 1
    // records it even while the base's recording switch is off.
    virtual void EnregistrerModification(int32_t AIndice, const ICustomParametres& AValeurs,
                                         int32_t AOption) = 0;
    // True when changes of the base are not being recorded.
    virtual bool ModificationNonEnregistree() = 0;
    // The full path of the base file; empty when the block belongs to no base file.
    virtual QString CheminFichierBase() = 0;

    // The names the persistence's own layer uses.
    void SauvegarderAvantModification() { PreparerModification(); }
    bool CommandesInactives() { return ModificationNonEnregistree(); }
};

class TParametresBase : public TObjetInterfacable {
    ORV_CLASSE_RACINE(TParametresBase, TObjetInterfacable)
public:
    // Owned by its base: not self-freeing.
    TParametresBase();

    void PreparerModification();
    // True without a persistence.
    bool ModificationNonEnregistree();
    // Nothing without a persistence.
    void EnregistrerModification(int32_t AIndice, const ICustomParametres& AValeurs, int32_t AOption);

    // The persistence's base-file path; empty without a persistence.
    QString CheminFichierBase();

    // A new parameter of that type holding that name and value.
    static Ref<ICustomParametre> CreerParametreBooleen(bool AValeur, const QString& ANom);
    static Ref<ICustomParametre> CreerParametreInteger(int32_t AValeur, const QString& ANom);
    static Ref<ICustomParametre> CreerParametreCardinal(uint32_t AValeur, const QString& ANom);
    static Ref<ICustomParametre> CreerParametreString(const QString& AValeur, const QString& ANom);
    static Ref<ICustomParametre> CreerParametreDateTime(TDateTime AValeur, const QString& ANom);
    static Ref<ICustomParametre> CreerParametreDomaine(const TypeDomaine& AValeur, const QString& ANom);

    // Stores AParametre at ANombre, growing the array by 10 places when it is full
    // there, and counts it.
    static void AjouterParametreAuTableau(ICustomParametres& ATableau,
                                          const Ref<ICustomParametre>& AParametre, int32_t& ANombre);

    // Give every parameter of the block its default, directly (nothing recorded or
    // published).
    virtual void InitialiserValeurs() = 0;
    // Apply a change received for the parameter of that index, its values by name in
    // the dictionary.
    virtual void AppliquerParametre(uint32_t AIndice, TDictionnaireParametres& AParametres) = 0;

    IPersistanceParametresBase* Persistance() const { return FPersistance.get(); }
    void SetPersistance(IPersistanceParametresBase* APersistance) { FPersistance = APersistance; }
    TPublisherParametresBase* Publisher() const { return FPublisher; }
    void SetPublisher(TPublisherParametresBase* APublisher) { FPublisher = APublisher; }

    // The names the blocks' own layer uses.
    void AvantModification() { PreparerModification(); }
    bool SansEnregistrement() { return ModificationNonEnregistree(); }
    void Initialiser() { InitialiserValeurs(); }
    void ExecuterCommande(uint32_t ANumero, TDictionnaireParametres& AParametres) {
        AppliquerParametre(ANumero, AParametres);
    }
    void EnregistrerCommande(int32_t ANumero, const ICustomParametres& AParametres, bool AForcer) {
        EnregistrerModification(ANumero, AParametres, AForcer ? 1 : 0);
    }

protected:
    Ref<IPersistanceParametresBase> FPersistance;    // nil when no base file serves the block
    TPublisherParametresBase* FPublisher = nullptr;  // the base's, not owned
};

}  // namespace orv
