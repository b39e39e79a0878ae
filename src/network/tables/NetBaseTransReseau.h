// The transactional net base as the network serves it: the commands a commit journals go
// to the other clients through the network notifier, and a client's copy of a base reads
// the commands that arrive through its link.
#pragma once

#include <memory>

#include "network/services/Interlocuteurs.h"
#include "persistance/NetBaseTrans.h"

namespace orv {

class TNetBaseTransReseau : public TNetBaseTrans {
public:
    using TNetBaseTrans::TNetBaseTrans;
    ~TNetBaseTransReseau() override;

    // The network notifier, synced with this base's journal before each send.
    std::unique_ptr<TNetNotifiantReseau> NouveauNotifiantReseau(int32_t ASeuil, int32_t ANbNotifications,
                                                                uint32_t AAutorisationsSpeciales) override;

    // The commands that arrive through AInterlocuteur (a client's link to its server) are
    // read into this base: each finds its table among this base's data by name. The
    // previous interlocutor, nil, or the base's end give the interlocutor its former
    // context back when this base's is still there.
    void RecevoirCommandesPar(const Ref<IInterlocuteurComplet>& AInterlocuteur);

protected:
    // Each command in the order that carries it, to the network notifier's queue.
    void DiffuserCommandes(TCommandesModification ACommandes) override;

private:
    Ref<IInterlocuteurComplet> FInterlocuteurCommandes;
    Ref<IInterface> FContexteCommandes;       // the one set on FInterlocuteurCommandes
    Ref<IInterface> FContexteAvantCommandes;  // what it held before
};

}  // namespace orv
