// The network notifier of a net base: the modification commands committed on the
// server wait in a queue and go to the clients as asynchronous notifications through
// the interlocutor it is given (the server's broadcast), singly or gathered in a
// composite; a command without an interlocutor of its own takes that one.
//
// Outside a processing step each commit is sent at once; within one, a send starts
// whenever the queue holds more than the threshold, and the rest goes at the end of
// the step. Nothing leaves before the journal bytes it reports are on the disk: each
// send first syncs the base's journal when writes are pending, so a step syncs once at
// its end plus once per send the threshold starts. The time spent is reported to the
// simple trace "LenteursImportTarquo".
#pragma once

#include <QString>
#include <cstdint>
#include <deque>
#include <vector>

#include "foundation/runtime/ObjetInterfacable.h"
#include "network/orders/OrdreReseau.h"
#include "persistance/NetBase.h"
#include "persistance/SynchronisationJournal.h"

namespace orv {

ORV_RESOURCESTRING(NotifiantReseau_RS_TempsNotification,
                   u"Temps passé à notifier les clients de %d modifications : %d ms");

class TNetNotifiantReseauClients : public TNetNotifiantReseau {
public:
    // AJournal: synced before anything is sent (not owned, outlives the notifier).
    TNetNotifiantReseauClients(int32_t ASeuil, int32_t ANbNotifications, uint32_t AAutorisationsSpeciales,
                               ISynchronisationJournal& AJournal)
        : TNetNotifiantReseau(ASeuil, ANbNotifications, AAutorisationsSpeciales), FJournal(AJournal) {}
    ~TNetNotifiantReseauClients() override;

    // The notifier takes the commands. Outside a processing step the counters are reset
    // first, and the queue is sent whole and reported after the last command.
    void AjouterCommandesModif(std::vector<Possede<TOrdreReseau>> ACommandes);
    // A processing step: counters reset; its end sends what is left and reports.
    void DebuterCollecte() override;
    void TerminerCollecte() override;

    // ANombre 1: the oldest command alone; 0: the whole queue in one composite;
    // otherwise up to ANombre + 1 of the oldest in one composite. Nothing when empty.
    // The base's journal is synced first.
    void Envoyer(int32_t ANombre);
    // Where the notifications go; nil: nowhere.
    void DefinirInterlocuteur(Ref<IInterlocuteur> AInterlocuteur) {
        FInterlocuteur = std::move(AInterlocuteur);
    }
    const Ref<IInterlocuteur>& Interlocuteur() const { return FInterlocuteur; }
    // Drops the queue unsent: what it reports may not be on the disk.
    void Abandonner() { FBuffer.clear(); }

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

    ISynchronisationJournal& FJournal;
    Ref<IInterlocuteur> FInterlocuteur;
    std::deque<Possede<TOrdreReseau>> FBuffer;
    int32_t FNbModifications = 0;
    int32_t FTempsNotification = 0;  // milliseconds
};

}  // namespace orv
