// A TLS client session without a socket: OpenSSL over two memory BIOs. The caller moves
// every byte over its own connection and asks EtatEchange what to do next: send
// DonneesChiffreesAEnvoyer, receive and feed TraiterDonneesChiffreesRecues, or take the
// plaintext of DonneesRecuesDechiffrees. The peer's chain is verified against the
// system's store or a given CA file and its name checked against the target name; a
// failure ends the session (Erreur).
//
// Operations that can fail answer false and leave the reason in DerniereErreur; after a
// failure during an exchange the caller calls Abandonner. Main thread only; no lock.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

namespace orv::platform {

enum class EtatSessionTls { NonInitialisee, InitEnCours, Initialisee, FinalEnCours, Finalisee, Erreur };
enum class EtatEchangeTls { HorsEchange, PreteAEnvoyer, AttenteDonnees, DonneesRecues };

struct ErreurTls {
    uint32_t Code = 0;  // OpenSSL's error code, or the certificate check's result
    QString Texte;
    // The server asked for a certificate that was not offered: the authorities it names.
    bool CertificatClientManquant = false;
    QString Autorites;
};

struct OptionsTls {
    QString FichierAutorites;         // PEM; empty: the system's default store
    QString FichierCertificatClient;  // PEM holding the certificate and its key; empty: none
};

class TlsSession {
public:
    TlsSession();
    ~TlsSession();
    TlsSession(const TlsSession&) = delete;
    TlsSession& operator=(const TlsSession&) = delete;

    void SetOptions(const OptionsTls& AOptions) { m_options = AOptions; }

    // Starts the handshake with the target name (the SNI and the name checked).
    bool Initialiser(const QString& ANomDest);
    // Starts the shutdown: our close notification waits to be sent.
    bool Finaliser();
    // Gives the session up: from a handshake or shutdown to Erreur, out of any exchange.
    void Abandonner();

    // The records to send now; moves the exchange on (to waiting, or out of it after the
    // last handshake or shutdown record).
    QByteArray DonneesChiffreesAEnvoyer();
    // Bytes from the connection: the handshake goes on, or records are deciphered.
    bool TraiterDonneesChiffreesRecues(const QByteArray& AOctets);
    // The plaintext deciphered so far, handed over; the exchange ends.
    QByteArray DonneesRecuesDechiffrees();
    // Application bytes as records, in pieces of at most one record's plaintext each.
    bool ChiffrerDonnees(const QByteArray& AClair, QByteArray& AChiffre);
    // An answer is expected: the caller receives.
    void UnMessageDoitArriver();

    EtatSessionTls Etat() const { return m_etat; }
    EtatEchangeTls EtatEchange() const { return m_echange; }
    const ErreurTls& DerniereErreur() const { return m_erreur; }
    // Protocol, cipher and its strength of the negotiated session ("" before).
    QString InfoTLS() const;

private:
    bool PoursuivreNegociation();
    bool Dechiffrer();
    bool Echec(uint32_t ACode, const QString& ATexte);
    bool EchecOpenSsl(int ARetour);
    void Liberer();
    bool AEnvoyer() const;

    struct Contexte;
    std::unique_ptr<Contexte> m_ssl;
    OptionsTls m_options;
    EtatSessionTls m_etat = EtatSessionTls::NonInitialisee;
    EtatEchangeTls m_echange = EtatEchangeTls::HorsEchange;
    bool m_dernierEchange = false;  // the records waiting end the handshake or the shutdown
    bool m_certificatDemande = false;
    bool m_certificatOffert = false;
    QByteArray m_reponse;  // plaintext not yet taken
    ErreurTls m_erreur;
};

}  // namespace orv::platform
