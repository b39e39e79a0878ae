// A server end on 127.0.0.1 (port 0) with client ends connected to it, on the test's
// loop, and the server's broadcast interlocutor registered under number 1, through which
// a net base's notifier sends. Each client keeps the notifications it receives instead of
// executing them. Needs orv_network, which whoever includes this links.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "foundation/runtime/Extensions.h"
#include "network/ends/KxExtremites.h"
#include "network/services/Interlocuteurs.h"
#include "support/AutorisationEssai.h"
#include "support/BoucleEvenements.h"
#include "support/KxServeurPipelineEssai.h"

namespace orv::test {

class TClientNotifie : public TKxClient {
public:
    TClientNotifie() : TKxClient(nullptr, AutorisationTousOrdres()) {}

    // The orders received, each with the orders it carries (itself when it is not a composite).
    std::vector<std::vector<Possede<TOrdreReseau>>> Lots;
    int NombreOrdres = 0;     // orders received
    int NombreCommandes = 0;  // commands received, composites counted by their content
    // Only counts orders received; nothing is read.
    bool SansLecture = false;
    // Lets the end read and execute what it receives, as a real client does.
    bool Executer = false;

protected:
    bool IntercepterOrdreReseau(const QString&, uint32_t, uint32_t, const uint8_t* ADonnees, uint32_t ATaille,
                                int32_t) override {
        ++NombreOrdres;
        if (Executer) return false;
        if (SansLecture) return true;
        Possede<TOrdreReseau> ordre = LireRequeteOrdre(ADonnees, ATaille);
        std::vector<Possede<TOrdreReseau>> lot;
        if (auto* composite = dynamic_cast<TCommandeReseauComposee*>(ordre.get())) {
            // The composite keeps its sub-orders: copies are read from their bytes.
            for (int32_t i = 0; i < composite->NombreSousOrdres(); ++i) {
                const QByteArray octets = EcrireRequeteOrdre(*composite->SousOrdre(i));
                lot.push_back(LireRequeteOrdre(reinterpret_cast<const uint8_t*>(octets.constData()),
                                               uint32_t(octets.size())));
            }
        } else {
            lot.push_back(std::move(ordre));
        }
        NombreCommandes += int(lot.size());
        Lots.push_back(std::move(lot));
        return true;
    }
};

struct TBancClientsNotifies {
    explicit TBancClientsNotifies(int ANombreClients) {
        AssurerApplication();
        Serveur.CommunicationTcp()->AdresseLocale = QStringLiteral("127.0.0.1");
        Ouvert = Serveur.OuvrirCommunications(cCommunicationTcp);
        Diffusion = CreerInterlocuteurDiffusionTCP(1, &Serveur, {});
        Serveur.TenirInterlocuteur(1, Diffusion);
        for (int i = 0; i < ANombreClients; ++i) {
            auto client = std::make_unique<TClientNotifie>();
            client->CommunicationTcp()->AdresseServeur = QStringLiteral("127.0.0.1");
            client->DefinirPortTcpServeur(QString::number(Serveur.PortEcoute()));
            client->TenirInterlocuteur(1, Diffusion);  // what it receives travels on it
            Ouvert = client->OuvrirCommunications(cCommunicationTcp) && Ouvert;
            Clients.push_back(std::move(client));
        }
        // Ready once each client holds the server's host record, not merely its connection
        // number: the client checks the server's version in that record against the
        // application's when it reads it, so a record still on its way when the test
        // registers an application of its own would be refused and the link closed.
        const uint16_t port = Serveur.PortEcoute();
        Ouvert = AttendreQue([this, port] {
                     for (auto& c : Clients)
                         if (c->IdentConnexion() == 0 || c->HostServeur.PortTCP != port) return false;
                     return true;
                 }) &&
                 Ouvert;
    }
    ~TBancClientsNotifies() {
        for (auto& c : Clients) {
            c->FermerCommunications(0, 0, true);
            c->OublierInterlocuteurs();
        }
        Serveur.FermerCommunications(0, 0, true);
        Serveur.OublierInterlocuteurs();
    }
    // Runs the loop until every client has received ANombre commands (or orders, for
    // clients that do not read them); false after the loop's time limit.
    bool AttendreCommandes(int ANombre) {
        return AttendreQue([this, ANombre] {
            for (auto& c : Clients)
                if ((c->SansLecture ? c->NombreOrdres : c->NombreCommandes) < ANombre) return false;
            return true;
        });
    }

    test::TKxServeurPipelineEssai Serveur;  // no login: its invocations run in the server's name
    Ref<IInterlocuteur> Diffusion;
    std::vector<std::unique_ptr<TClientNotifie>> Clients;
    bool Ouvert = false;
};

}  // namespace orv::test
