// What the foundation knows of transactions: the transaction interfaces (the
// client/server layer implements them), the events of a transaction, and the extra
// participants that code attaches to a transaction to be told of its end.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "foundation/runtime/Interface.h"

namespace orv {

class TInfosTransactionSupplementaire;

// One transaction of a base; nested ones form a chain through their parents.
struct ITransactionBase : virtual IInterface {
    ORV_INTERFACE_ID("{74971933-46B2-426F-8A67-2ADF27A9B759}");
    // 0 for an outermost transaction.
    virtual int32_t GetNiveau() = 0;
    // Both must be called on the base's current transaction; finishing another one
    // rolls back the chain down to it and raises.
    virtual void Annuler() = 0;
    virtual void Valider() = 0;
    // A further transaction on the same base, in the simulation of the current chain.
    virtual void DebuterTransactionImbriquee(Ref<ITransactionBase>& ATransaction) = 0;
    // The transaction owns the participant from now on.
    virtual void AjouterInfos(std::unique_ptr<TInfosTransactionSupplementaire> AInfos) = 0;
    // The first participant of that name; nullptr when none.
    virtual TInfosTransactionSupplementaire* ChercherInfos(const QString& ANom) = 0;
    virtual Ref<ITransactionBase> GetParent() = 0;
    virtual bool EstSimulation() = 0;
};
struct ITransactionNetBase : virtual IInterface {
    ORV_INTERFACE_ID("{4EFC033F-B288-4A2A-9452-AB8150493605}");
};
struct IBaseTrans : virtual IInterface {
    ORV_INTERFACE_ID("{12C7EE41-6AF1-4B83-9EF8-69E560D0F7FF}");
};
struct INetBaseTrans : virtual IInterface {
    ORV_INTERFACE_ID("{4BED4A90-2294-434F-B03A-3D1026A57E8B}");
};

enum TypeEvenementTransaction : uint8_t {
    evtTransactionDebut,
    evtTransactionCommit,
    evtTransactionRollback,
};

// A named participant of a transaction, told to undo or keep its own changes when
// the transaction ends. Owned by the transaction.
class TInfosTransactionSupplementaire {
public:
    explicit TInfosTransactionSupplementaire(QString ANom = {}) : FNom(std::move(ANom)) {}
    virtual ~TInfosTransactionSupplementaire() = default;
    TInfosTransactionSupplementaire(const TInfosTransactionSupplementaire&) = delete;
    TInfosTransactionSupplementaire& operator=(const TInfosTransactionSupplementaire&) = delete;

    virtual void Rollback() = 0;
    virtual void Commit() {}

    QString FNom;
};

}  // namespace orv
