// The settings of one SMTP account, the proxy the SMS test reads, and where both live in
// the registry layer. Settings are read each time a sender needs them and written only
// once the connection dialog validated them.
#pragma once

#include <QString>
#include <cstdint>

namespace orv {

struct TypeParametresSmtp {
    bool Confirmes = false;  // read from the program's own key, or validated in the dialog
    QString NomServeur;
    uint16_t PortIpServeur = 25;
    QString NomExpediteur;
    QString AdresseExpediteur;
    QString AdresseReponse;
    bool ConserverUneCopie = false;
    QString AdresseDesCopies;  // ";" between addresses
    bool TousEnCopieCachee = true;
    bool AvecAuthentification = false;
    QString Identifiant;
    QString MotDePasse;  // clear in memory only
    bool TLSImplicite = false;
    bool IgnorerStartTls = false;
    uint32_t TimeOut = 10000;  // in milliseconds for one reply; 0 = unbounded
    // Beside the account's values in the same key: where the peer's certificate chain is
    // checked (empty: the system's store), the client certificate offered (PEM, key
    // included) and whether AUTH LOGIN may go over a clear channel (never by default).
    QString FichierAutoriteTls;
    QString FichierCertificatClient;
    bool AuthentificationEnClairPermise = false;
    // Not stored: set by a sender whose letter may go over a ciphered link only.
    bool ExigerTls = false;

    bool SontIncomplets() const;
    bool operator==(const TypeParametresSmtp&) const = default;
};

// The server part of the settings, which a messaging profile carries: NomServeur,
// PortIpServeur, AvecAuthentification, Identifiant, MotDePasse, TLSImplicite,
// IgnorerStartTls and TimeOut.
bool MemesParametresServeur(const TypeParametresSmtp& A, const TypeParametresSmtp& B);
void CopierParametresServeur(TypeParametresSmtp& ADestination, const TypeParametresSmtp& ASource);

struct TypeParametresProxy {
    bool UtiliserProxy = false;
    QString NomProxy;
    uint16_t PortIpProxy = 8080;
};

inline constexpr char16_t cCleParametresSmtp[] = u"\\Software\\Kestrany\\Parametres SMTP";

// Fills the record from the program's key, else its older one; the defaults when neither
// answers. Never raises.
void ChargerParametresSmtp(TypeParametresSmtp& AParametres);
// Writes the program's key (created when missing) and keeps its file readable by its owner
// only: the scrambled password is obfuscation, not protection. Raises on a write failure.
void EnregistrerParametresSmtp(const TypeParametresSmtp& AParametres);
void LireParametresProxy(TypeParametresProxy& AProxy);

// The scrambled form of a password as "MotDePasseCrypte" holds it: 16 bytes up to six
// characters, else twice the length plus 4.
QByteArray MotDePasseCrypte(const QString& AMotDePasse);

}  // namespace orv
