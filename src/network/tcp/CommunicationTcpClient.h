// The TCP component of a client end: one link to one server program. In mode 0 it
// connects to the server; in mode 1 it listens and takes the one connection the server
// opens towards it. It learns its connection number from the server, keeps the link
// alive, can wait for the answer to an order while the loop runs, and sends the login,
// identification and authentication steps with their masks and challenges.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/types/LoginCrypte.h"
#include "foundation/types/MotDePasse.h"
#include "network/tcp/CommunicationTcp.h"

namespace orv {

inline constexpr uint32_t cTailleMessageTraitementLongModifie = 403;
inline constexpr uint32_t cTailleDemandeIdentConnexion = 20;

class TCommunicationTcpClient : public TCommunicationTcp {
public:
    // Timers come from aMinuteries (Qt timers when null), sends and receives through
    // aPort (the system's when null); neither is owned.
    explicit TCommunicationTcpClient(IFabriqueMinuteries* aMinuteries = nullptr,
                                     platform::PortSockets* aPort = nullptr);
    ~TCommunicationTcpClient() override;

    // --- the link
    bool Connecte() const { return FConnecte; }
    // The number the server gave this link; 0 until then.
    int32_t IdentConnexion() const { return FIdentConnexion; }
    int32_t IdentConnexionServeur1() const { return FIdentConnexionServeur1; }
    int32_t IdentConnexionServeur2() const { return FIdentConnexionServeur2; }
    // The socket of the link: the connecting one in mode 0, the accepted one in mode 1.
    platform::SocketTcp* SocketCourante() const { return FLien.Socket.get(); }
    // The port listened on in mode 1, host order; 0 when not listening.
    uint16_t PortEcoute() const;
    uint8_t TraitementLongServeur() const { return FTraitementLongServeur; }

    // The modes of both directions; the client end switches one to ciphered this way.
    bool GetInfosFluxDonnees(int32_t aIdentConnexion, TypeInfosFluxDonnees& aInfos) override;
    void SetInfosFluxDonnees(int32_t aIdentConnexion, const TypeInfosFluxDonnees& aInfos) override;

    // --- waiting for an answer
    // True when no wait is pending.
    bool ReponseRecue() const { return FReponseRecue; }
    bool ReponseOk() const { return FReponseOk; }
    uint32_t ValeurReponseOrdreUtil() const { return FValeurReponseOrdreUtil; }
    uint8_t ResultatReponseOrdreUtil() const { return FResultatReponseOrdreUtil; }
    uint8_t ResultatTraitementLong() const { return FResultatTraitementLong; }
    // Runs the loop until the pending wait ends or the application terminates; a
    // non-zero aDelaiMs ends it as failed after that time.
    void AttendreReponse(int32_t aDelaiMs);
    // Sends the order without parameters and waits for CM_REPONDRE_ORDRE_UTIL or
    // CM_REPONDRE_TRAITEMENT_LONG; false at the time limit, when the link dies or the
    // component is deactivated. A wait already pending is waited for first.
    bool EnvoyerOrdreEtAttendre(const TypeInfosEchange& aDestination, uint32_t aOrdreId, int32_t aDelaiMs,
                                uint8_t aVersion = 0);

    // --- the steps sent to the server; aIdentConnexion 0 is this link's number
    // CM_DEMANDER_IDENT_CONNEXION: the token, then the 16-byte socket address of the
    // peer this link relays.
    void DemanderIdentConnexion(uint32_t aJeton, const sockaddr_in& aAdresse);
    // CM_DEMANDER_LOGIN: aValeur, aGenre, 3 bytes of padding.
    void DemanderLogin(uint32_t aValeur, int32_t aIdentConnexion, uint8_t aGenre);
    void AnnulerLogin(int32_t aIdentConnexion);
    void DemanderIdentification(int32_t aIdentConnexion, const void* aDonnees, uint32_t aTaille);
    void DemanderAuthentification(int32_t aIdentConnexion, const void* aDonnees, uint32_t aTaille);
    // Draws a new Masque and sends aValeur then its 16 bytes enciphered under the two
    // logins (72 bytes).
    void DemanderIdentificationMasquee(int32_t aIdentConnexion, uint8_t aValeur,
                                       const TypeLoginCrypte& aLogin, const TypeLoginCrypte& aLoginEtendu);
    // Draws a new Challenge and sends aBloc then the challenge enciphered under the
    // logins and passwords (104 bytes).
    void DemanderAuthentificationChallenge(int32_t aIdentConnexion, const uint8_t (&aBloc)[32],
                                           const TypeLoginCrypte& aLogin,
                                           const TypeMotDePasseCrypte& aMotDePasse,
                                           const TypeLoginCrypte& aLoginEtendu,
                                           const TypeMotDePasseCrypte& aMotDePasseEtendu);
    // 32 random bytes, with aValeur[i] at the position the low 5 bits of Masque[i] give.
    void MasquerValeur(const uint8_t (&aValeur)[16], uint8_t (&aBloc)[32]) const;
    // The low 5 bits of the 16 bytes: 16 distinct positions of 0..31; the high 3 bits
    // random. Every byte comes from the cryptographic generator.
    const std::array<uint8_t, 16>& Masque() const { return FMasque; }
    const std::array<uint8_t, 16>& Challenge() const { return FChallenge; }

protected:
    bool ActiverCommunication() override;
    bool DesactiverCommunication(uint8_t aMode) override;
    QString PortUtilise() const override { return PortServeur; }
    void EnvoyerPaquet(const TypeInfosEchange& aDestination, const QByteArray& aPaquet) override;
    TypeInfosEchange DestinationParDefaut() const override { return {FIdentConnexion, GE_Unique}; }
    void MauvaisFormatEchangeDonnees(const sockaddr_in& aAdresse, const QString& aIdentMachine,
                                     const QString& aRaison) override;
    // The server asks who this program is; its record, converted, goes to
    // OnReceptionHostServeur.
    bool TraiterDemandeHost(const sockaddr_in& aAdresse, const TypeInfosEchange& aInfosEchange,
                            const uint8_t* aParametre, uint32_t aTaille) override;
    bool TraiterEnvoiHost(const sockaddr_in& aAdresse, const TypeInfosEchange& aInfosEchange,
                          const uint8_t* aParametre, uint32_t aTaille) override;

    bool ChangerTraitementLongClient(uint8_t aEtat, int32_t aIdentConnexion) override;
    bool ChangerTraitementLongGlobal(uint8_t aEtat) override;
    TConnexionTcp* ConnexionDuSocket(platform::SocketTcp* aSocket) override;
    bool AutoriserLecture(uint32_t, const QString&, int32_t) override { return true; }
    void ConnexionSocket(platform::SocketTcp* aSocket) override;
    void DeconnexionSocket(platform::SocketTcp* aSocket) override;
    void SocketNonConnecte(platform::SocketTcp* aSocket) override;
    void FermerConnexion(platform::SocketTcp* aSocket, uint8_t aMode) override;
    void MaintienConnexion() override;
    void CreerSocket() override;
    void LibererSocket() override;
    uint8_t GenreClient() const override;
    TypeInfosEchange DestinationTraitementLongGlobal(int32_t aIdentConnexion) const override;
    TypeInfosEchange DestinationDiffusion() const override { return DestinationConnexion(0); }
    TypeInfosEchange DestinationPrincipale() const override { return DestinationConnexion(0); }
    TypeInfosEchange DestinationConnexion(int32_t aIdentConnexion) const override;

private:
    bool ActiverConnexionServeur();
    bool ActiverEcoute();
    void ConnexionAcceptee(std::unique_ptr<platform::SocketTcp> aSocket);
    void LienEtabli();
    void TerminerAttente(bool aOk);
    // The number given, or this link's when 0.
    TypeInfosEchange Destination(int32_t aIdentConnexion) const {
        return DestinationConnexion(aIdentConnexion);
    }
    void TirerMasque();

    bool TraiterEnvoiIdentConnexion(const TypeInfosEchange& aInfosEchange, const uint8_t* aParametre,
                                    uint32_t aTaille);
    bool TraiterReponseOrdreUtil(const TypeInfosEchange& aInfosEchange, const uint8_t* aParametre);

    platform::PortSockets* FPort;
    TConnexionTcp FLien;  // the link's socket, queues and modes; number 0 on this side
    std::unique_ptr<platform::ServeurTcp> FSocketEcoute;
    bool FConnecte = false;
    int32_t FIdentConnexion = 0;
    int32_t FIdentConnexionServeur1 = 0;
    int32_t FIdentConnexionServeur2 = 0;
    uint8_t FTraitementLongServeur = 0;
    std::array<uint8_t, 16> FMasque{};
    std::array<uint8_t, 16> FChallenge{};
    bool FReponseRecue = true;
    bool FReponseOk = false;
    uint32_t FValeurReponseOrdreUtil = 0;
    uint8_t FResultatReponseOrdreUtil = 0;
    uint8_t FResultatTraitementLong = 0;
    std::shared_ptr<bool> FVivant = std::make_shared<bool>(true);  // false once destroyed
};

}  // namespace orv
