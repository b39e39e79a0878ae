/*
 * Queues modification commands and sends them asynchronously, alone or gathered in a composite.
 * AjouterCommandesModif fills the queue and Envoyer empties it from the front, so commands leave
 * in the order they came. DebuterCollecte and TerminerCollecte bracket a step, during which the
 * counters accumulate over several sends until Rapporter traces and clears them.
 */
#include "network/tables/NotifiantReseau.h"

#include <QElapsedTimer>

#include "foundation/application/JournauxEvenements.h"
#include "foundation/runtime/Exception.h"
#include "network/tcp/TraceSimple.h"

namespace orv {

const QString& TNetNotifiantReseauClients::NomTrace() {
    static const QString n = QStringLiteral("LenteursImportTarquo");
    return n;
}

TNetNotifiantReseauClients::~TNetNotifiantReseauClients() = default;

void TNetNotifiantReseauClients::AjouterCommandesModif(std::vector<Possede<TOrdreReseau>> ACommandes) {
    if (!EnCollecte()) RemettreAZero();
    for (Possede<TOrdreReseau>& c : ACommandes) {
        if (!c) continue;
        FBuffer.push_back(std::move(c));
        // With a threshold of 50 and NbNotifications() at 10, the 51st command starts a send of
        // 11, and 40 stay queued.
        if (int32_t(FBuffer.size()) > Seuil()) Envoyer(NbNotifications());
    }
    if (EnCollecte()) return;
    Envoyer(0);
    Rapporter();
}

void TNetNotifiantReseauClients::DebuterCollecte() {
    TNetNotifiantReseau::DebuterCollecte();
    RemettreAZero();
}

void TNetNotifiantReseauClients::TerminerCollecte() {
    // The step ends even when the sync before the last send fails; the queue then goes unsent.
    try {
        Envoyer(0);
    } catch (...) {
        // Envoyer can also throw after the sync, while commands remain queued; they are dropped
        // here so that they do not leak into the next step.
        Abandonner();
        TNetNotifiantReseau::TerminerCollecte();
        RemettreAZero();
        throw;
    }
    TNetNotifiantReseau::TerminerCollecte();
    Rapporter();
}

void TNetNotifiantReseauClients::Envoyer(int32_t ANombre) {
    if (FBuffer.empty()) return;
    try {
        FJournal.SynchroniserJournal();
    } catch (...) {
        Abandonner();
        throw;
    }
    // The clock starts after the journal sync, so the reported time covers the sending alone.
    QElapsedTimer chrono;
    chrono.start();
    if (ANombre == 1) {
        Possede<TOrdreReseau> commande = std::move(FBuffer.front());
        FBuffer.pop_front();
        if (!commande->Interlocuteur()) commande->SetInterlocuteur(FInterlocuteur.get());
        ++FNbModifications;
        commande->Executer(TComportementAsynchrone::Classe(), AutorisationsSpeciales());
    } else {
        // A batch started by the threshold takes one more than its size.
        const size_t limite = ANombre == 0 ? FBuffer.size() : std::min(FBuffer.size(), size_t(ANombre) + 1);
        // In a batch the composite carries the interlocutor; the commands' own are left as they
        // are.
        auto composite = CreerPossede<TNotificationsReseau>(FInterlocuteur.get());
        for (size_t i = 0; i < limite; ++i) {
            composite->Ajouter(FBuffer.front().release());
            FBuffer.pop_front();
            ++FNbModifications;
        }
        composite->Executer(TComportementAsynchrone::Classe(), AutorisationsSpeciales());
    }
    FTempsNotification += int32_t(chrono.elapsed());
}

void TNetNotifiantReseauClients::Rapporter() {
    TTraceSimple::FormatterEtTracer_2(NomTrace(), LoadResString(NotifiantReseau_RS_TempsNotification),
                                      {FNbModifications, FTempsNotification}, 1);
    RemettreAZero();
}

}  // namespace orv
