/*
 * Connects a transactional base to the network in both directions. Outgoing commands are wrapped
 * one by one as orders and queued on the base's own notifier; incoming ones are read by an
 * interlocutor whose context is replaced by one that finds datum names in this base. The former
 * context is kept so that it can be put back.
 */
#include "network/tables/NetBaseTransReseau.h"

#include <utility>
#include <vector>

#include "network/tables/NotifiantReseau.h"
#include "network/tables/OrdresModification.h"

namespace orv {

TNetBaseTransReseau::~TNetBaseTransReseau() {
    // The installed context holds a bare pointer to this base, so it is withdrawn before the base
    // goes.
    RecevoirCommandesPar(nullptr);
}

std::unique_ptr<TNetNotifiantReseau> TNetBaseTransReseau::NouveauNotifiantReseau(
    int32_t ASeuil, int32_t ANbNotifications, uint32_t AAutorisationsSpeciales) {
    return std::make_unique<TNetNotifiantReseauClients>(ASeuil, ANbNotifications, AAutorisationsSpeciales,
                                                        *this);
}

void TNetBaseTransReseau::DiffuserCommandes(TCommandesModification ACommandes) {
    auto* notifiant = dynamic_cast<TNetNotifiantReseauClients*>(NotifiantReseau());
    if (!notifiant) return;
    std::vector<Possede<TOrdreReseau>> ordres;
    ordres.reserve(ACommandes.size());
    for (auto& c : ACommandes) ordres.emplace_back(OrdreDeCommande(std::move(c)).release());
    notifiant->AjouterCommandesModif(std::move(ordres));
}

void TNetBaseTransReseau::RecevoirCommandesPar(const Ref<IInterlocuteurComplet>& AInterlocuteur) {
    if (FInterlocuteurCommandes) {
        // Someone else may have set the context since: theirs stays.
        if (FInterlocuteurCommandes->GetContexte() == FContexteCommandes)
            FInterlocuteurCommandes->SetContexte(FContexteAvantCommandes);
        FInterlocuteurCommandes = nullptr;
        FContexteCommandes = nullptr;
        FContexteAvantCommandes = nullptr;
    }
    // Nil only detaches. Passing the interlocutor already in use has just withdrawn this base's
    // context from it, so the one saved below is not our own.
    if (!AInterlocuteur) return;
    FInterlocuteurCommandes = AInterlocuteur;
    FContexteAvantCommandes = AInterlocuteur->GetContexte();
    FContexteCommandes = Ref<IInterface>(static_cast<IContexteNetDonnees*>(Creer<TContexteNetBase>(this)));
    AInterlocuteur->SetContexte(FContexteCommandes);
}

}  // namespace orv
