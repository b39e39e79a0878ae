// The listing of a server's connections as the administrator sees it: one display row per
// connection, the table of those rows, and the action that fills it and closes a connection.
// The server's services fill it for a remote administrator; the window of connected users
// reads it on the server's own screen.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Interface.h"
#include "foundation/types/TypeDesc.h"

namespace orv {

// One connection as shown and as sent to clients; the fields in this order.
struct TypeAffUtilisateurConnecte {
    uint32_t IdentConnexion = 0;
    uint32_t IdentConnexionParent = 0;  // = IdentConnexion for a primary connection
    bool Affiche = false;
    bool Deploye = false;
    uint8_t Protocole = 0;    // a TypeDefinitionProtocole
    uint8_t GenreClient = 0;  // a TypeGenreProcess
    uint8_t Statut = 0;       // a TypeStatutConnection
    QString Poste;            // "host : port", the address and port, or cut before ":" when relayed
    QString StrIdentite;
    QString StrBase;
    uint8_t GenreBaseDemandee = 0;  // a TypeGenreBaseDemandee
    uint8_t GenreUtilisateur = 0;
    TDateTime HeureConnexion = 0;
    int32_t TailleRecu = 0;    // bytes of the file being sent, received so far
    int32_t TailleTotale = 0;  // bytes of that file
    bool ModeExclusif = false;
    bool ModeExclusifVerrouille = false;
};
ORV_RECORD(TypeAffUtilisateurConnecte, ORV_CHAMP(IdentConnexion), ORV_CHAMP(IdentConnexionParent),
           ORV_CHAMP(Affiche), ORV_CHAMP(Deploye), ORV_CHAMP(Protocole), ORV_CHAMP(GenreClient),
           ORV_CHAMP(Statut), ORV_CHAMP(Poste), ORV_CHAMP(StrIdentite), ORV_CHAMP(StrBase),
           ORV_CHAMP(GenreBaseDemandee), ORV_CHAMP(GenreUtilisateur), ORV_CHAMP(HeureConnexion),
           ORV_CHAMP(TailleRecu), ORV_CHAMP(TailleTotale), ORV_CHAMP(ModeExclusif),
           ORV_CHAMP(ModeExclusifVerrouille));

using TAffUtilisateurConnecteDynArray = std::vector<TypeAffUtilisateurConnecte>;

// The rows of one listing, numbered from 1 in the order they were added.
class TAffichageListeUtilisateurConnecte {
public:
    void Vider() { FLignes.clear(); }
    uint32_t Nombre() const { return uint32_t(FLignes.size()); }
    // Raises EExceptionArticleInexistant for a number without row.
    const TypeAffUtilisateurConnecte& Lire(uint32_t ANumero) const;
    // Every field but Affiche and Deploye, which become true; the new row's number.
    uint32_t AjouterUtilisateurConnecte(TypeAffUtilisateurConnecte ALigne);

    bool FServeurModeExclusif = false;  // a user held the exclusive mode when the table was filled

private:
    std::vector<TypeAffUtilisateurConnecte> FLignes;
};

struct IActionAffichageUtilisateurConnecte : virtual IInterface {
    ORV_INTERFACE_ID("{A24FFF76-A2C1-48A6-94BB-39C43F5F3654}");
    virtual void RemplirAffichage(TAffichageListeUtilisateurConnecte& ATable) = 0;
    virtual void DeconnecterUtilisateur(uint32_t AIdentConnexion, uint8_t AMode) = 0;
    // The server's message to that connection.
    virtual void EnvoyerMessageUtilisateur(uint32_t AIdentConnexion, const QString& ATexte) = 0;
    // Replaces the refresh target; empty removes it.
    virtual void DefinirCibleRafraichissement(std::function<void()> ACible) = 0;
};

}  // namespace orv
