// A server component without sockets: its table of connected clients and the peers heard
// over UDP are what the test puts there, and it keeps what it is asked to disconnect and
// which base each connection asked for. Header only, over orv_network.
#pragma once

#include <arpa/inet.h>

#include <QStringList>
#include <memory>
#include <vector>

#include "foundation/application/ApplicationDB.h"
#include "foundation/runtime/ObjetInterfacable.h"
#include "network/ends/Serveur.h"
#include "network/tcp/AdresseIP.h"
#include "network/tcp/CommunicationTcpServeur.h"

namespace orv::test {

class TServeurFactice : public TObjetInterfacable, public virtual IServeur {
    ORV_INTERFACES(TObjetInterfacable, IServeur)
public:
    TServeurFactice() : TObjetInterfacable(true) {}

    // A connection; AHote empty: known by address 10.0.0.<AIdent> alone.
    TypeClientIP& Ajouter(int32_t AIdent, int32_t AParent, const QString& AHote, uint16_t APort,
                          const QString& AIdentite = QStringLiteral("Client"), uint8_t AGenre = GP_Client) {
        auto e = std::make_unique<TXiClientConnecte::TEntree>();
        TypeClientIP& c = e->Client;
        c.IdentConnexion = AIdent;
        c.IdentConnexionParent = AParent;
        c.Host = AHote;
        c.Adresse.sin_addr.s_addr = htonl(0x0A000000u | uint32_t(AIdent));
        c.Adresse.sin_port = htons(APort);
        c.StrIdentiteClient = AIdentite;
        c.GenreClient = AGenre;
        return FClients.Inserer(std::move(e)).Client;
    }
    void Vider() {
        for (int32_t n : FClients.Numeros()) FClients.Retirer(n);
    }

    QStringList Deconnexions;            // "ident cause", in order
    QStringList Demandes;                // "ident kind name" of each base asked for, in order
    QStringList Messages;                // "ident text" of each message sent, in order
    std::vector<TypeClientIP> Presents;  // what ClientsPresents answers

    void DeconnecterClient(int32_t AIdent, uint8_t ACause) override {
        Deconnexions << QStringLiteral("%1 %2").arg(AIdent).arg(ACause);
    }
    void EnvoyerMessageClient(int32_t AIdent, const QString& ATexte) override {
        Messages << QStringLiteral("%1 %2").arg(AIdent).arg(ATexte);
    }
    void DefinirBaseDemandee(int32_t AIdentConnexion, uint8_t AGenre, const QString& ANom) override {
        Demandes << QStringLiteral("%1 %2 %3").arg(AIdentConnexion).arg(AGenre).arg(ANom);
    }
    const TXiClientConnecte& ClientsConnectes() override { return FClients; }
    std::vector<TypeClientIP> ClientsPresents() override { return Presents; }
    TPublisherClientServeur& Publisher() override { return FPublisher; }

    bool Actif() override { return true; }
    void DefinirVersionAttendue(const QString&) override {}
    uint32_t GetIdentProfilServeur() override { return 0; }
    void SetIdentProfilServeur(uint32_t) override {}
    bool GetDeconnecterClientsInactifs() override { return false; }
    void SetDeconnecterClientsInactifs(bool) override {}
    bool GetAvecUdp() override { return false; }
    void SetAvecUdp(bool) override {}
    bool GetAvecTcp() override { return true; }
    void SetAvecTcp(bool) override {}
    QString GetPortUdpLocal() override { return {}; }
    void SetPortUdpLocal(const QString&) override {}
    QString GetPortTcpLocal() override { return {}; }
    void SetPortTcpLocal(const QString&) override {}
    QString GetPortUdpServeur() override { return {}; }
    void SetPortUdpServeur(const QString&) override {}
    QString GetPortTcpServeur() override { return {}; }
    void SetPortTcpServeur(const QString&) override {}
    std::vector<TypeClientAContacter> ClientsAContacter() override { return {}; }
    void AjouterClientAContacter(const QString&, const QString&, const QString&) override {}
    void EffacerBlacklist() override {}
    bool Ouvrir() override { return true; }
    void Desactiver(uint8_t) override {}
    void ReinitialiserPorts() override {}
    void DefinirIdentConnexionServeur(int32_t, int32_t) override {}
    bool LireClient(int32_t, TypeClientIP&) override { return false; }
    bool ExisteClientLogue(uint32_t) override { return false; }

private:
    TPublisherClientServeur FPublisher;
    TXiClientConnecte FClients;
};

}  // namespace orv::test
