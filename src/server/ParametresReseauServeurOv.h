// The server's network settings: how it reaches the controller (UDP search on a port, or
// TCP to a fixed address and port), the planning to open and the automatic locking of
// its window. One set is read from the registry (subkey "\Connexion" of the server's
// key, under both roots), one from the command line; the same classes build the command
// line that starts a server on a planning.
#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "network/tcp/ParametresReseau.h"
#include "server/ParametresConnexion.h"

namespace orv {

class TKxClient;
class TRegistre;

class TParametresReseauServeurOv : public TParametresReseau {
public:
    // AClient: the controller link the connection settings belong to (not owned).
    TParametresReseauServeurOv(TypeGenreSupport ASupport, TKxClient* AClient);

    void Initialiser() override;
    // The automatic TCP connection is always on here; the UDP search is not given to the
    // link: the caller chooses between the search and the direct connection.
    void Synchroniser() override;
    bool Verifier() override;

    // Copies the UDP search, fixed address, automatic connection, both ports and the
    // planning name.
    void CopierDepuis(const TParametresReseauServeurOv& ASource);
    // -P "<planning>" -CU "<UDP port>" with the UDP search, otherwise
    // -P "<planning>" -CT "<TCP port>" -CA "<address>".
    QString ConstruireParametresLigneDeCommande(const QString& ANomProfil) const;

    TParametresConnexionClient& ParametresConnexionAuControleur() {
        return *FParametresConnexionAuControleur;
    }
    const TParametresConnexionClient& ParametresConnexionAuControleur() const {
        return *FParametresConnexionAuControleur;
    }
    const QString& NomProfil() const { return FNomProfil; }
    void SetNomProfil(const QString& ANom) { FNomProfil = ANom; }
    bool VerrouillageAutomatique() const { return FVerrouillageAutomatique; }
    void SetVerrouillageAutomatique(bool AValeur) { FVerrouillageAutomatique = AValeur; }

protected:
    std::unique_ptr<TParametresConnexionClient> FParametresConnexionAuControleur;
    QString FNomProfil;
    bool FVerrouillageAutomatique = true;
};

// The registry's set. When both roots hold the settings, the one whose "Derniere
// Sauvegarde" is later wins value by value (the machine's on equal dates); a value absent
// from the winner comes from the other root, else keeps its current value.
class TParametresReseauServeurOvRegistre : public TParametresReseauServeurOv {
public:
    // ARegistre: the server's registry object, positioned on its key (not owned).
    TParametresReseauServeurOvRegistre(TKxClient* AClient, TRegistre* ARegistre);

    void Lire() override;
    // Writes to both roots and drops the older integer forms of the ports.
    void Ecrire() override;

    static constexpr char16_t cSousClef[] = u"\\Connexion";

private:
    // The values as Lire left them, and whether the registry held each. Ecrire writes a
    // value the registry held or one changed since; a default it never held stays out, so
    // that a server run on the command line's set leaves the registry's ports as it found
    // them. Until a Lire, every value is written.
    struct TValeursLues {
        QString PortUdp, PortTcp, Adresse;
        bool RechercheUdp = true, Verrouillage = true;
        bool PortUdpLu = false, PortTcpLu = false, AdresseLue = false, RechercheUdpLue = false,
             VerrouillageLu = false;
    };
    TValeursLues Valeurs() const;

    TRegistre* FRegistre;  // not owned
    std::optional<TValeursLues> FLues;
};

// The command line's set: "P" (planning), "CU" (UDP port), "CT" (TCP port), "CA" (address),
// written "-X" or "/X" with the value as the next parameter; a single parameter is the
// planning alone.
class TParametresReseauServeurOvLigneDeCommande : public TParametresReseauServeurOv {
public:
    explicit TParametresReseauServeurOvLigneDeCommande(TKxClient* AClient);

    void Lire() override;
    void Ecrire() override {}

    // The command line gave connection settings.
    bool PrmCnxPresent() const { return FPrmCnxPresent; }

private:
    bool FPrmCnxPresent = false;
};

}  // namespace orv
