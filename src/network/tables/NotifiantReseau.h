// The network notifier of a net base: the modification commands committed on the
// server wait in a queue and go to the clients as asynchronous notifications through
// the interlocutor registered under number 1, singly or gathered in a composite.
//
// Outside a processing step each commit is sent at once; within one, a send starts
// whenever the queue holds more than the threshold, and the rest goes at the end of
// the step. The time spent is reported to the simple trace "LenteursImportTarquo".
#pragma once

#include <QString>
#include <cstdint>
#include <deque>
#include <vector>

#include "foundation/runtime/ObjetInterfacable.h"
#include "network/OrdreReseau.h"
#include "xi/net/NetBase.h"

namespace orv {

ORV_RESOURCESTRING(NotifiantReseau_RS_TempsNotification,
                   u"Temps passé à notifier les clients de %d modifications : %d ms");

class TNetNotifiantReseauClients : public TNetNotifiantReseau {
public:
    using TNetNotifiantReseau::TNetNotifiantReseau;
    ~TNetNotifiantReseauClients() override;

    // The notifier takes the commands. Outside a processing step the counters are reset
    // first, and the queue is sent whole and reported after the last command.
    void AjouterCommandesModif(std::vector<Possede<TOrdreReseau>> ACommandes);
    // A processing step: counters reset; its end sends what is left and reports.
    void DebuterCollecte() override;
    void TerminerCollecte() override;

    // ANombre 1: the oldest command alone; 0: the whole queue in one composite;
    // otherwise up to ANombre + 1 of the oldest in one composite. Nothing when empty.
    void Envoyer(int32_t ANombre);

    int32_t NombreEnAttente() const { return int32_t(FBuffer.size()); }
    int32_t NbModifications() const { return FNbModifications; }
    int32_t TempsNotification() const { return FTempsNotification; }

    static const QString& NomTrace();

private:
    void Rapporter();
    void RemettreAZero() {
        FNbModifications = 0;
        FTempsNotification = 0;
    }

    std::deque<Possede<TOrdreReseau>> FBuffer;
    int32_t FNbModifications = 0;
    int32_t FTempsNotification = 0;  // milliseconds
};

}  // namespace orv
