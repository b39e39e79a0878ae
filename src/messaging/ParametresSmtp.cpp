/*
 * Reads and writes the settings of one SMTP account, and reads the proxy settings, under the
 * current user's registry root. Loading tries two key layouts in turn, the program's own and then
 * an older one with other value names, and hands over a record only when a reader accepted the
 * whole key. Saving writes the program's own layout, so the older key is no longer consulted once
 * that one reads back in full. The small helpers at the end compare and copy just the server part,
 * which the messaging profiles share.
 */
#include "messaging/ParametresSmtp.h"

#include "foundation/runtime/Empreintes.h"
#include "foundation/runtime/Exception.h"
#include "platform/Registry.h"

using namespace Qt::StringLiterals;

namespace orv {

namespace {

using platform::Registry;
using platform::RegistryRoot;
constexpr auto cRacine = RegistryRoot::CurrentUser;
constexpr char16_t cCleInternet[] = u"\\Software\\Kestrany\\Internet";

ORV_RESOURCESTRING(ParametresSmtp_RS_EcritureImpossible,
                   u"Impossible d'enregistrer les paramètres SMTP (erreur #%d)");

QString Cle() {
    return QString::fromUtf16(cCleParametresSmtp);
}

// A reader over one key: missing strings read empty, and a required value that is
// missing or of another kind makes the whole reader fail.
struct TLecteurCle {
    QString FCle;
    // Sticky: once a required value fails it stays true, so a reader can fetch all its values and
    // test it once at the end.
    bool FEchec = false;

    QString Chaine(const QString& ANom) const {
        QString s;
        Registry::ReadString(cRacine, FCle, ANom, s);
        return s;
    }
    bool Present(const QString& ANom) const {
        platform::RegistryValue v;
        return Registry::ReadValue(cRacine, FCle, ANom, v) == platform::REG_OK;
    }
    // A missing optional value answers ADefaut without trace; a missing required one answers
    // ADefaut too but also sets FEchec.
    int32_t Entier(const QString& ANom, int32_t ADefaut, bool ARequis = false) {
        int32_t v = 0;
        if (Registry::ReadInteger(cRacine, FCle, ANom, v) == platform::REG_OK) return v;
        FEchec |= ARequis;
        return ADefaut;
    }
};

bool LireCleProgramme(TypeParametresSmtp& p) {
    // Without the key there is nothing to read, and the caller goes on to the older layout.
    if (Registry::OpenKey(cRacine, Cle()) != platform::REG_OK) return false;
    TLecteurCle l{Cle()};
    p.Confirmes = true;
    p.NomServeur = l.Chaine(u"NomServeur"_s);
    // Required, as is AvecAuthentification below: a key that lacks either, for instance one
    // holding just proxy values, does not count as an account. The 25 passed here is never kept,
    // since the record is then dropped.
    p.PortIpServeur = uint16_t(l.Entier(u"PortIpServeur"_s, 25, true));
    p.NomExpediteur = l.Chaine(u"NomExpediteur"_s);
    p.AdresseExpediteur = l.Chaine(u"AdresseExpediteur"_s);
    p.AdresseReponse = l.Chaine(u"AdresseReponse"_s);
    p.AvecAuthentification = l.Entier(u"AvecAuthentification"_s, 0, true) != 0;
    p.Identifiant = l.Chaine(u"Identifiant"_s);
    // The record's own initial value serves as default, so a key without this value behaves as a
    // new record does. The same holds for IgnorerStartTls, TimeOut, ConserverUneCopie and
    // TousEnCopieCachee.
    p.TLSImplicite = l.Entier(u"TLSImplicite"_s, p.TLSImplicite) != 0;
    p.IgnorerStartTls = l.Entier(u"IgnorerStartTls"_s, p.IgnorerStartTls) != 0;
    p.TimeOut = uint32_t(l.Entier(u"TimeOut"_s, int32_t(p.TimeOut)));
    p.ConserverUneCopie = l.Entier(u"ConserverUneCopie"_s, p.ConserverUneCopie) != 0;
    if (l.Present(u"AdresseDesCopies"_s)) p.AdresseDesCopies = l.Chaine(u"AdresseDesCopies"_s);
    p.TousEnCopieCachee = l.Entier(u"TousEnCopieCachee"_s, p.TousEnCopieCachee) != 0;
    p.FichierAutoriteTls = l.Chaine(u"FichierAutoriteTls"_s);
    p.FichierCertificatClient = l.Chaine(u"FichierCertificatClient"_s);
    p.AuthentificationEnClairPermise = l.Entier(u"AuthentificationEnClairPermise"_s, 0) != 0;
    if (l.FEchec) return false;
    QByteArray crypte;
    // Two stored forms: MotDePasseCrypte, which the saving routine writes, gives a Unicode text,
    // while MotDePasse gives a Latin-1 one. The first wins when both are there, so a leftover
    // MotDePasse cannot hide a newer password.
    if (Registry::ReadBinary(cRacine, Cle(), u"MotDePasseCrypte"_s, crypte) == platform::REG_OK) {
        p.MotDePasse = DecrypterTamponEnChaine(crypte.constData(), size_t(crypte.size()));
        return true;
    }
    if (Registry::ReadBinary(cRacine, Cle(), u"MotDePasse"_s, crypte) == platform::REG_OK) {
        p.MotDePasse =
            QString::fromLatin1(DecrypterTamponEnChaineAnsi(crypte.constData(), size_t(crypte.size())));
        return true;
    }
    // Neither form present: the key is refused although its other values were read, and the older
    // layout is tried.
    return false;
}

bool LireCleAncienne(TypeParametresSmtp& p) {
    const QString cle = QString::fromUtf16(cCleInternet);
    if (Registry::OpenKey(cRacine, cle) != platform::REG_OK) return false;
    TLecteurCle l{cle};
    p.Confirmes = true;
    p.NomServeur = l.Chaine(u"SMTP"_s);
    bool ok = false;
    // This layout keeps the port as text: "587" gives 587, while a missing or non-numeric text
    // clears ok and refuses the key.
    p.PortIpServeur = uint16_t(l.Chaine(u"PortSMTP"_s).toUInt(&ok));
    if (!ok) return false;
    p.NomExpediteur = l.Chaine(u"Name"_s);
    p.AdresseExpediteur = l.Chaine(u"Email"_s);
    p.AdresseReponse = l.Chaine(u"ReplyTo"_s);
    p.AvecAuthentification = l.Entier(u"UtiliserAuthentificationSMTP"_s, 0, true) != 0;
    p.Identifiant = l.Chaine(u"StockageParametresInternet"_s);
    if (l.FEchec) return false;
    const QString hexa = l.Chaine(u"MotDePasseSMTP"_s);
    // Two hexadecimal digits make one byte, so 32 digits need a buffer of 16.
    QByteArray tampon(hexa.size() / 2, '\0');
    if (!TryHexaVersTampon(hexa, tampon.data(), size_t(tampon.size()))) return false;
    p.MotDePasse =
        QString::fromLatin1(DecrypterTamponEnChaineAnsi(tampon.constData(), size_t(tampon.size())));
    return true;
}

}  // namespace

// Some fields count only under their option: the copies' address when copies are kept, the account
// and password when authentication is on. An empty reply address is accepted. A record left at its
// defaults is incomplete, Confirmes being false.
bool TypeParametresSmtp::SontIncomplets() const {
    return !Confirmes || NomServeur.isEmpty() || PortIpServeur == 0 || NomExpediteur.isEmpty() ||
           AdresseExpediteur.isEmpty() || (ConserverUneCopie && AdresseDesCopies.isEmpty()) ||
           (AvecAuthentification && (Identifiant.isEmpty() || MotDePasse.isEmpty()));
}

// The buffer follows the text's UTF-16 size: 6 characters take 12 bytes and give 16, 7 characters
// take 14 and give 18. An empty password still gives 16 bytes.
QByteArray MotDePasseCrypte(const QString& AMotDePasse) {
    const qsizetype taille = 2 * AMotDePasse.size() <= 12 ? 16 : 2 * AMotDePasse.size() + 4;
    QByteArray tampon(taille, '\0');
    CrypterChaineDansTampon(AMotDePasse, tampon.data(), size_t(tampon.size()));
    return tampon;
}

void ChargerParametresSmtp(TypeParametresSmtp& AParametres) {
    // Each reader starts afresh, so that one that fails leaves nothing behind.
    for (bool (*lecteur)(TypeParametresSmtp&) : {&LireCleProgramme, &LireCleAncienne}) {
        TypeParametresSmtp p;
        if (lecteur(p)) {
            AParametres = p;
            return;
        }
    }
    // No layout answered: the caller's former content is replaced too, and Confirmes false makes
    // SontIncomplets true.
    AParametres = TypeParametresSmtp{};
}

void EnregistrerParametresSmtp(const TypeParametresSmtp& p) {
    // The registry layer writes its files readable by their owner only (0600).
    const QString cle = Cle();
    // This code runs through all the writes below: after the first failure the later ones are
    // skipped, so the exception carries the first error's number. Values written before it remain
    // in the key.
    int erreur = Registry::CreateKey(cRacine, cle);
    auto chaine = [&](const char16_t* nom, const QString& v) {
        if (erreur == platform::REG_OK)
            erreur = Registry::WriteString(cRacine, cle, QString::fromUtf16(nom), v);
    };
    auto entier = [&](const char16_t* nom, int32_t v) {
        if (erreur == platform::REG_OK)
            erreur = Registry::WriteInteger(cRacine, cle, QString::fromUtf16(nom), v);
    };
    chaine(u"NomServeur", p.NomServeur);
    entier(u"PortIpServeur", p.PortIpServeur);
    chaine(u"NomExpediteur", p.NomExpediteur);
    chaine(u"AdresseExpediteur", p.AdresseExpediteur);
    chaine(u"AdresseReponse", p.AdresseReponse);
    entier(u"ConserverUneCopie", p.ConserverUneCopie);
    chaine(u"AdresseDesCopies", p.AdresseDesCopies);
    entier(u"TousEnCopieCachee", p.TousEnCopieCachee);
    entier(u"AvecAuthentification", p.AvecAuthentification);
    chaine(u"Identifiant", p.Identifiant);
    // Written outside the two helpers, being binary, but under the same test of the error code.
    if (erreur == platform::REG_OK)
        erreur = Registry::WriteBinary(cRacine, cle, u"MotDePasseCrypte"_s, MotDePasseCrypte(p.MotDePasse));
    entier(u"TLSImplicite", p.TLSImplicite);
    entier(u"IgnorerStartTls", p.IgnorerStartTls);
    entier(u"TimeOut", int32_t(p.TimeOut));
    chaine(u"FichierAutoriteTls", p.FichierAutoriteTls);
    chaine(u"FichierCertificatClient", p.FichierCertificatClient);
    entier(u"AuthentificationEnClairPermise", p.AuthentificationEnClairPermise);
    if (erreur != platform::REG_OK) throw Exception(ParametresSmtp_RS_EcritureImpossible, {erreur});
}

// Must list the same fields as CopierParametresServeur: one copied but not compared would let a
// change to it alone pass as no change, and one compared but not copied would differ again at each
// save.
bool MemesParametresServeur(const TypeParametresSmtp& a, const TypeParametresSmtp& b) {
    return a.NomServeur == b.NomServeur && a.PortIpServeur == b.PortIpServeur &&
           a.AvecAuthentification == b.AvecAuthentification && a.Identifiant == b.Identifiant &&
           a.MotDePasse == b.MotDePasse && a.IgnorerStartTls == b.IgnorerStartTls &&
           a.TLSImplicite == b.TLSImplicite && a.TimeOut == b.TimeOut;
}

void CopierParametresServeur(TypeParametresSmtp& d, const TypeParametresSmtp& s) {
    d.NomServeur = s.NomServeur;
    d.PortIpServeur = s.PortIpServeur;
    d.AvecAuthentification = s.AvecAuthentification;
    d.Identifiant = s.Identifiant;
    d.MotDePasse = s.MotDePasse;
    d.IgnorerStartTls = s.IgnorerStartTls;
    d.TLSImplicite = s.TLSImplicite;
    d.TimeOut = s.TimeOut;
}

void LireParametresProxy(TypeParametresProxy& AProxy) {
    AProxy = {};
    TLecteurCle propre{Cle()};
    // The presence of UtiliserProxy, not its value, chooses the key: a stored 0 means no proxy and
    // still keeps the older key from being read.
    if (propre.Present(u"UtiliserProxy"_s)) {
        AProxy.UtiliserProxy = propre.Entier(u"UtiliserProxy"_s, 0) != 0;
        AProxy.NomProxy = propre.Chaine(u"NomProxy"_s);
        AProxy.PortIpProxy = uint16_t(propre.Entier(u"PortIpProxy"_s, 8080));
        return;
    }
    TLecteurCle ancienne{QString::fromUtf16(cCleInternet)};
    if (ancienne.Present(u"UtiliserProxy"_s)) {
        AProxy.UtiliserProxy = ancienne.Entier(u"UtiliserProxy"_s, 0) != 0;
        AProxy.NomProxy = ancienne.Chaine(u"ServeurProxy"_s);
        bool ok = false;
        const uint port = ancienne.Chaine(u"PortProxy"_s).toUInt(&ok);
        // A port text that is no number leaves the default 8080.
        if (ok) AProxy.PortIpProxy = uint16_t(port);
    }
}

}  // namespace orv
