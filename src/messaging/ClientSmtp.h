// The SMTP client: one session to one server over the platform's socket, plain, upgraded
// with STARTTLS or in TLS from the first byte, with AUTH LOGIN. Messages are ready-made
// texts (Mime.h). While it waits for the server it runs the wait object's steps, so the
// screens stay alive and Interrompre stops it at the next check.
//
// Every reply is read to its final "ddd " line, however the reads cut it. Main thread only.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <memory>

#include "foundation/application/AttenteRetourAsynchrone.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Minuterie.h"
#include "foundation/runtime/Traces.h"
#include "messaging/ParametresSmtp.h"
#include "platform/Sockets.h"
#include "platform/TlsSession.h"

namespace orv {

ORV_RESOURCESTRING(ClientSmtp_RS_ParametresIncomplets,
                   u"Les paramètres d'envoi des e-mails sont incomplets.");
ORV_RESOURCESTRING(ClientSmtp_RS_EnvoiInterrompu, u"L'envoi d'un courrier électronique a été interrompu.");
ORV_RESOURCESTRING(ClientSmtp_RS_DelaiDepasse, u"Délai d'attente dépassé, le serveur SMTP n'a pas répondu.");
ORV_RESOURCESTRING(ClientSmtp_RS_BufferNul, u"Reçu buffer de taille nulle. Déconnecté ?");
ORV_RESOURCESTRING(ClientSmtp_RS_ErreurSocket, u"Erreur socket asynchrone %d");
ORV_RESOURCESTRING(ClientSmtp_RS_EchecEchange, u"Echec de l'échange SMTP. Message du serveur : %s");
ORV_RESOURCESTRING(ClientSmtp_RS_SansDestinataire,
                   u"Impossible d'envoyer un courrier électronique sans destinataire.");
ORV_RESOURCESTRING(ClientSmtp_RS_NonDelivre, u"Le courrier électronique n'a pas pu être délivré à %s.");
ORV_RESOURCESTRING(ClientSmtp_RS_NonDelivreListe, u"Le courrier électronique n'a pas pu être délivré à :");
ORV_RESOURCESTRING(ClientSmtp_RS_AdresseInterdite, u"Adresse électronique incorrecte : %s");
ORV_RESOURCESTRING(ClientSmtp_RS_AuthentificationEnClair,
                   u"L'authentification n'est pas envoyée sur une connexion non chiffrée.");
ORV_RESOURCESTRING(SessionTLS_RS_Echec, u"Impossible de sécuriser l'échange avec TLS (0x%0:8x - %1:s)");
ORV_RESOURCESTRING(SessionTLS_RS_CertificatClient,
                   u"Impossible de trouver un certificat client pour poursuivre l'échange TLS - Autorité de "
                   u"certification : ");

ORV_RESOURCESTRING(ClientSmtp_RS_TlsExige, u"Le serveur SMTP ne propose pas de connexion chiffrée (TLS).");
ORV_RESOURCESTRING(ClientSmtp_RS_TitreMessageInterne,
                   u"Message interne : confirmation d'envoi d'un courrier électronique");
ORV_RESOURCESTRING(ClientSmtp_RS_ConfirmerHorsDomaine,
                   u"Veuillez confirmer ou annuler l'envoi d'un courrier électronique à %s (hors du domaine "
                   u"kestrany)");

using TSessionTLSClient = platform::TlsSession;

// The markers of the maker's own mail domains (configuration of the installation, shared
// with the tests): a sender whose address holds one sends outside them only once a person
// confirmed each such recipient.
inline constexpr const char16_t* cMarqueursDomainesInternes[] = {u"@kestrany.", u".kestrany."};
bool EstAdresseInterne(const QString& AAdresse);

// The exception a failed TLS step raises.
Exception CreerExceptionTLS(const platform::ErreurTls& AErreur);

class TClientSmtp final : private IEcouteurMinuterie {
public:
    // Without a wait object the client makes its own: the socket's events still need the
    // loop. Raises "Les paramètres d'envoi des e-mails sont incomplets." for incomplete
    // settings. ATraceur may be null; not owned.
    TClientSmtp(const TypeParametresSmtp& AParametres, Ref<IAttenteRetourAsynchrone> AAttente,
                TCustomTraceur* ATraceur);
    ~TClientSmtp();
    TClientSmtp(const TClientSmtp&) = delete;
    TClientSmtp& operator=(const TClientSmtp&) = delete;

    // Connects, greets, upgrades to TLS when offered, authenticates. Raises on failure.
    void DebutSessionSmtp();
    // One message to the bare addresses; a refusal is raised with the recipients named,
    // and the session stays open for the next message (which begins with "RSET"). From an
    // internal sender, a recipient outside the maker's domains goes only when confirmed.
    void Envoyer(const QString& ADonnees, const QStringList& ADestinataires);
    // "QUIT" and disconnection; never raises.
    void FinSessionSmtp();
    // The session's opening and "MAIL FROM", then its end: the settings dialog's test.
    void Tester();
    // Safe from an event handler while a command waits.
    void Interrompre();

    QString Connecter();
    QString EnvoyerEhlo();
    QString EnvoyerStartTls();
    QString EnvoyerAuthLogin();
    QString EnvoyerIdentifiantBase64();
    QString EnvoyerMotDePasseBase64();
    QString EnvoyerMailFrom();
    QString EnvoyerRcptTo(const QString& ADestinataire);
    QString EnvoyerData();
    QString EnvoyerDonnees(const QString& ADonnees);
    QString EnvoyerRSet();
    QString EnvoyerQuit();
    QString DebutTLS();
    QString FinTLS();
    void Deconnecter();

    // The bytes the session sent so far (after TLS, the plaintext), for the benchmark.
    int64_t OctetsEnvoyes() const { return FOctetsEnvoyes; }

private:
    QString EnvoyerCommande(const QString& ALigne, bool AMasquer = false);
    QString RecevoirReponse();
    QString RecevoirReponseEnClair();
    QString EchangerTLS();
    void AttendreDonnees(const QElapsedTimer& ADebut);
    void EnvoyerOctets(const QByteArray& AOctets);
    // Bytes received now, empty when none wait; raises when the link ended.
    QByteArray Recevoir();
    void VerifierInterruption() const;
    void Tracer(const QString& ATexte) const;
    void VerifierTls(bool AOk);
    // The reply's time is up: the wait step returns, and the caller sees the delay passed.
    void Tick(IMinuterie& AMinuterie) override;

    TCustomTraceur* FTraceur;
    TypeParametresSmtp FParametres;
    std::unique_ptr<platform::SocketTcp> FSocket;
    QString FErreursSocket;
    TSessionTLSClient FSessionTLS;
    bool FESmtp = false;
    bool FReinitialisationNecessaire = false;
    bool FInterrompu = false;
    bool FFerme = false;  // the peer ended the link
    Ref<IAttenteRetourAsynchrone> FAttente;
    std::unique_ptr<IMinuterie> FReveil;  // wakes a wait step when the reply's time is up
    int64_t FOctetsEnvoyes = 0;
};

}  // namespace orv
