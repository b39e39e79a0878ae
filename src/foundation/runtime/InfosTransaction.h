// What the foundation knows of transactions: the identifiers of the transaction
// interfaces (their operations belong to the client/server layer that implements
// them), the events of a transaction, and the extra participants that code attaches
// to a transaction to be told of its end.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/runtime/Interface.h"

namespace orv {

struct ITransactionBase : virtual IInterface {
    ORV_INTERFACE_ID("{74971933-46B2-426F-8A67-2ADF27A9B759}");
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
