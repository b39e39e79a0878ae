// The net table of a transactional base: every change through the delegate becomes a
// modification command handed to the base, and is published to the base's subscribers
// before and after it happens. A command received from the other end is applied
// straight on the table.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "foundation/types/Publisher.h"
#include "persistance/CommandesModification.h"
#include "persistance/NetXi.h"

namespace orv {

class TNetXiTrans : public TNetXi {
    ORV_CLASSE(TNetXiTrans, TNetXi)
public:
    using TNetXi::TNetXi;
    ~TNetXiTrans() override;

    // When the base tracks changes (its first switch) and records commands now, and its
    // second switch is on: a command for the change, handed to the base. A deletion's
    // command waits until the deletion is done.
    void EnregistrerCommandeModification(int32_t AOperation, uint32_t ANumero) override;
    void TerminerCommandeSuppression(uint32_t ANumero, bool ASupprime) override;
    // AppliquerCommande of an article command; any exception becomes the error.
    void ExecuterCommande(TObjetInterfacable* ACommande, Ref<IErreur>& AErreur) override;
    // Publish "before" and "after" on the base's publisher for this table.
    void AvantOperationArticle(int32_t AOperation, uint32_t ANumero, const void* ARecord) override;
    void ApresOperationArticle(int32_t AOperation, uint32_t ANumero) override;

    // The operation published before and after a change of that genre.
    static TypeOperation OperationAvant(int32_t AGenre);
    static TypeOperation OperationApres(int32_t AGenre);

private:
    // Where the commands go and the switches that allow them; nil without a base that
    // offers them.
    IGestionCommandesNetBase* GestionCommandes() const;
    bool DoitCreerCommande() const;

    // One per deletion under way: a deletion may delete other articles of the table in turn.
    std::vector<std::pair<uint32_t, Possede<TDonneesCommande>>> FSuppressionsEnAttente;
};

// A transactional net table whose net record is T's native form, as TNetXiNatif.
template <class T>
using TNetXiTransNatif = TNetXiNatif<T, TNetXiTrans>;

}  // namespace orv
