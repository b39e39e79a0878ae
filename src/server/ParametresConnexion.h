// The connection settings of one network end: the server's UDP and TCP ports as text (a
// number or a service name), and for a client end the choice between the UDP search of
// the server and a fixed address. Synchroniser hands them to the end; with Synchrone set
// each setter does so at once.
#pragma once

#include <QString>

namespace orv {

class TKxClient;
class TKxClientServeur;

class TParametresConnexion {
public:
    // AClientServeur is not owned and must outlive the settings.
    explicit TParametresConnexion(TKxClientServeur* AClientServeur) : FClientServeur(AClientServeur) {}
    virtual ~TParametresConnexion() = default;
    TParametresConnexion(const TParametresConnexion&) = delete;
    TParametresConnexion& operator=(const TParametresConnexion&) = delete;

    // Takes the end's current server ports.
    virtual void Initialiser();
    // Gives both ports to the end.
    virtual void Synchroniser();
    virtual bool Verifier() { return true; }

    const QString& PortUdpServeur() const { return FPortUdpServeur; }
    void SetPortUdpServeur(const QString& APort);
    const QString& PortTcpServeur() const { return FPortTcpServeur; }
    void SetPortTcpServeur(const QString& APort);
    bool Synchrone() const { return FSynchrone; }
    void SetSynchrone(bool AValeur) { FSynchrone = AValeur; }
    TKxClientServeur* ClientServeur() const { return FClientServeur; }

protected:
    bool FSynchrone = false;
    TKxClientServeur* FClientServeur;  // not owned
    QString FPortUdpServeur;
    QString FPortTcpServeur;
};

class TParametresConnexionClient : public TParametresConnexion {
public:
    explicit TParametresConnexionClient(TKxClient* AClient);

    // The ports as above, the UDP search on and the controller's default address.
    void Initialiser() override;
    // The ports, then the fixed address and the automatic TCP connection.
    void Synchroniser() override;
    // The port in use (UDP with the search, TCP otherwise) is a number from 1 to 65535 or
    // a service the system knows for that protocol. Shows nothing.
    bool Verifier() override;

    bool RechercheUdpActivee() const { return FRechercheUdpActivee; }
    void SetRechercheUdpActivee(bool AValeur) { FRechercheUdpActivee = AValeur; }
    const QString& AdresseIpServeur() const { return FAdresseIpServeur; }
    void SetAdresseIpServeur(const QString& AAdresse);
    bool ConnexionTcpAutomatique() const { return FConnexionTcpAutomatique; }
    void SetConnexionTcpAutomatique(bool AValeur);
    TKxClient* Client() const { return FClient; }

private:
    TKxClient* FClient;  // not owned
    bool FRechercheUdpActivee = true;
    QString FAdresseIpServeur;
    bool FConnexionTcpAutomatique = true;
};

}  // namespace orv
