// The controller program's stand-in, in-process on the test's loop: a partnerless server
// end over TCP that numbers the data server's clients, decides their identification,
// authentication and login, hands out the users base in its stream form and answers the
// orders that the data server cannot serve. Its users base is a users file in the test's
// temporary folder. It listens on 127.0.0.1 over TCP and UDP (AdresseUdp), both on port
// 0 unless told, and answers presence requests there.
//
// It decides by the rules written beside the login layouts (network/ends/KxExtremites.h):
// the pair that deciphers an identification, the proof of the passwords, then the
// server end's own login decision. Every decision can be forced (the Reponse* fields)
// and every call is recorded in Appels, so tests see what reached the controller.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "network/ends/KxExtremites.h"
#include "network/users/GestionNetBaseUtilisateurs.h"
#include "peers/controller/ServicesBaseUtilisateursEssai.h"

namespace orv::test {

// Fixture logins and passwords.
inline constexpr char16_t LoginModificationEssai[] = u"MODIF";
inline constexpr char16_t MotDePasseModificationEssai[] = u"secret";
inline constexpr char16_t LoginServeurDonneesEssai[] = u"SPR";
inline constexpr char16_t MotDePasseSuperviseurEssai[] = u"superviseur";

class TKxServeurControleur;

class TControleurEssai {
public:
    // The users file lives in ADossier. The fixture base: SPR, INV, the three groups,
    // MODIF in Modification assigned to the test planning, one server profile.
    explicit TControleurEssai(const QString& ADossier);
    // Over the users file ACheminUtilisateurs (created with the built-in rows when
    // missing), whose base carries the product name AApplication; with AFixture the
    // test planning's profile and MODIF are added as above (ProfilEssai and
    // UtilisateurModification stay 0 without).
    TControleurEssai(const QString& ACheminUtilisateurs, const QString& AApplication, bool AFixture);
    ~TControleurEssai();
    TControleurEssai(const TControleurEssai&) = delete;
    TControleurEssai& operator=(const TControleurEssai&) = delete;

    // Listens on 127.0.0.1, TCP port APort and UDP port APortUdp (0: any); false when
    // it cannot.
    bool Demarrer(uint16_t APort = 0, uint16_t APortUdp = 0);
    uint16_t PortTcp() const;
    uint16_t PortUdp() const;
    // Where presence requests are heard; "0.0.0.0" hears broadcasts too.
    QString AdresseUdp = QStringLiteral("127.0.0.1");
    // Disconnects every direct link, sending CM_DECONNEXION with ACause (2, 4, 6, 7, 8).
    void Fermer(uint8_t ACause);

    TKxServeur& Serveur() const;
    TGestionBaseUtilisateurs& Gestion() const { return *FGestion; }
    TBaseXiUtilisateurs& Base() const { return *FGestion->GetBaseXi(); }

    // Adds a user with a password, in Modification for the test planning; its number.
    uint32_t AjouterUtilisateur(const QString& ALogin, const QString& AMotDePasse);

    // What every users-base service call does: AChangement runs in one transaction of the
    // base (rolled back, and raised again, when it raises), the users file is saved, then
    // each change goes as its change order to every linked data server, over
    // interlocutor 8 (server profiles to every connected one, the rest to the logged-in
    // ones).
    void AppliquerChangements(const std::function<void(TChangementsBaseUtilisateursEssai&)>& AChangement);
    // The services' list: the users-base services and the proxy management.
    TListeProxiesServicesInvocables& ServicesBase() const;

    uint32_t ProfilEssai = 0;  // number of the test planning's profile
    uint32_t IdentProfilEssai = 0;
    uint32_t GroupeModification = 0, GroupeConsultation = 0;
    uint32_t UtilisateurModification = 0;

    // The version record its host record announces: another program than the data
    // server, version 10.0.5.x. Changed to see the data server refuse it.
    TypeVersion Version{{10, 0, 5, 1}, QStringLiteral("Contrôleur d'essai")};

    // Forced answers: identification and authentication results (0, 1, 3, 4), login
    // (statut, result).
    std::optional<uint8_t> ReponseIdentification, ReponseAuthentification;
    std::optional<std::pair<uint8_t, uint8_t>> ReponseLogin;
    // Orders of a class nobody registered: the answer's bytes for the request's bytes;
    // unset, such an order is answered with its own bytes.
    std::function<QByteArray(const QString& AClasse, const QByteArray& ARequete)> TraiterOrdreInconnu;

    // "<what> #<connection>" for every call received, in order; a login's decision is
    // "Decision <statut>,<result> #<connection>".
    QStringList Appels;

    // What each identification said: the flag (its first byte) and the pair of logins
    // whose key text deciphered it (both empty when none did). No password is kept.
    struct TIdentificationRecue {
        int32_t IdentConnexion = 0;
        uint8_t Drapeau = 0;
        QString Login, LoginEtendu;
    };
    std::vector<TIdentificationRecue> Identifications;
    std::function<void(const TIdentificationRecue&)> SurIdentification;
    // Every login decided, after a forced answer applies.
    std::function<void(int32_t AIdentConnexion, uint8_t AStatut, uint8_t AResultat)> SurDecisionLogin;

private:
    friend class TKxServeurControleur;
    std::unique_ptr<TGestionBaseUtilisateurs> FGestion;
    std::unique_ptr<TKxServeurControleur> FServeur;
    // Interlocutor 8 of the stand-in's own process: its services, its change broadcasts.
    // Not in the process's registry, which the data server's side holds.
    Ref<IInterlocuteur> FInterlocuteurBase;
    TListeProxiesServicesInvocables* FServicesBase = nullptr;  // owned by FInterlocuteurBase
};

}  // namespace orv::test
