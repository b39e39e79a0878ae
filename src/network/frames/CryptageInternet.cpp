/*
 * Turns texts into the streams and links exchanged with peers, and back. Each stream writer joins
 * a 42-character head to its own payload form; the matching reader cuts the head off, reverses the
 * payload, then trims the text to the announced length and checks the digest. Malformed numbers or
 * hexadecimal raise EConvertError, while a digest that differs raises EExceptionChiffrement, which
 * is what the Try forms turn into an empty text. The attachment link carries a shortened check
 * instead, and the service string wraps a whole stream in a hundred further cipher passes.
 * Web-service and URL ciphers belong to the caller.
 */
#include "network/frames/CryptageInternet.h"

#include <QByteArray>
#include <vector>

#include "foundation/runtime/Empreintes.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/FonctionsChaines.h"
#include "foundation/runtime/Format.h"
#include "platform/Crypto.h"
#include "platform/Fichiers.h"
#include "platform/Registry.h"

namespace orv {

namespace {

// Upper case lacks G, I, L and O, and lower case lacks the same four, which leaves 22 letters
// each; with the 7 digits the full alphabet has 51 characters.
constexpr char16_t MajusculesCodage[] = u"ABCDEFHJKMNPQRSTUVWXYZ";
constexpr char16_t ChiffresCodage[] = u"2345789";
constexpr char16_t MinusculesCodage[] = u"abcdefhjkmnpqrstuvwxyz";
constexpr char16_t AlphabetAleas[] = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Built-in key text of the service-string cipher, shared with the peers; an installation
// sets its own in FichierCleStringService().
constexpr char16_t CleStringServiceParDefaut[] = u"Kx7#pLm2!qRv9$wZt";

// The views only have to live until the call returns, since the result is a copy.
QString JoindreCodage(std::initializer_list<QStringView> AMorceaux) {
    QString r;
    for (QStringView m : AMorceaux) r += m;
    return r;
}

// The result serves directly as an index, so ABorne is the size of the alphabet. A failing
// generator raises instead of letting the initial 0 pass for a draw.
uint32_t TirageCodage(uint32_t ABorne) {
    uint32_t v = 0;
    platform::ErreurCrypto erreur;
    if (!platform::EntierAleatoire(ABorne, v, &erreur)) throw EExceptionChiffrement(erreur);
    return v;
}

QString AleasCodage(int32_t n) {
    QString r;
    if (n <= 0) return r;
    // The view stops at the terminating zero of the array, so the terminator is not among the
    // characters drawn.
    const QStringView alphabet(AlphabetAleas);
    r.reserve(n);
    for (int32_t i = 0; i < n; ++i) r += alphabet[TirageCodage(uint32_t(alphabet.size()))];
    return r;
}

QString Md5HexaCodage(QStringView ATexte) {
    TypeEmpreinteMD5 md5;
    HacherMD5(ATexte, md5);
    return EmpreinteMD5VersHexa(md5);
}

// The padding is counted in bytes after the UTF-8 conversion, not in characters: 5 letters "é"
// make 10 bytes, padded with 6 zeros to 16.
QByteArray OctetsCompletesCodage(QStringView ATexte) {
    QByteArray b = ATexte.toUtf8();
    b.resize(TChiffreurAES128::TailleAvecPaddingMaison(int32_t(b.size())), '\0');
    return b;
}

QByteArray HexaVersOctetsCodage(QStringView AHexa) {
    const QString majuscules = AHexa.toString().toUpper();
    // Checked before the halving below, which would silently lose the last digit of an odd text.
    if (majuscules.size() % 2 != 0) throw EConvertError(Empreintes_RS_HexaIncorrecte);
    QByteArray b(majuscules.size() / 2, Qt::Uninitialized);
    HexaVersTampon(majuscules, b.data(), size_t(b.size()));
    return b;
}

QString OctetsVersHexaCodage(const QByteArray& AOctets) {
    return TamponVersHexa(AOctets.constData(), size_t(AOctets.size()));
}

// The head of a stream: digest and length.
QString EnteteFlux(QStringView ADigestDe, qsizetype ALongueur, bool AMinuscules) {
    // The length is zero-filled to ten digits, so a text of 5 characters gives "0000000005" and
    // the head is 32 + 10 = 42 characters, the fixed offsets that LireFlux cuts at.
    const QString digest = Md5HexaCodage(ADigestDe);
    return (AMinuscules ? digest.toLower() : digest) + Format(u"%.10d", {int64_t(ALongueur)});
}

// Digest and Charge are views into the stream read: that text must outlive this structure.
struct TypeFluxLu {
    QStringView Digest;
    int Longueur = 0;
    QStringView Charge;
};

TypeFluxLu LireFlux(QStringView AFlux) {
    TypeFluxLu r;
    r.Digest = AFlux.left(32);
    const QStringView longueur = AFlux.mid(32, 10);
    // A sign can fit in the ten characters, so a negative number is refused as well as an
    // unreadable one. This raises EConvertError, which the Try forms let through.
    if (!TryStrToInt(longueur, r.Longueur) || r.Longueur < 0)
        throw EConvertError(Format(LoadResString(CryptageInternet_RS_EntierInvalide), {longueur.toString()}));
    r.Charge = AFlux.mid(42);
    return r;
}

// Cuts the rebuilt text to its length and checks the digest of (text + ADigestAvec).
QString VerifierFlux(const TypeFluxLu& AFlux, QString AClair, QStringView ACleDigest) {
    // Truncation must come before the digest, because the payload may carry random filling: 5
    // characters lengthened to 16 are cut back to the 5 that were hashed. A length beyond the text
    // leaves it whole.
    AClair.truncate(AFlux.Longueur);
    const QString attendu = Md5HexaCodage(JoindreCodage({AClair, ACleDigest}));
    // Case is ignored because web-service streams carry their digest in lower case and the others
    // do not.
    if (AFlux.Digest.compare(attendu, Qt::CaseInsensitive) != 0) throw EExceptionChiffrement();
    return AClair;
}

template <class F>
QString SansExceptionChiffrement(F&& f) {
    // An empty answer is therefore ambiguous: a valid stream of an empty text gives the same
    // result. Other exceptions still reach the caller.
    try {
        return f();
    } catch (const EExceptionChiffrement&) {
        // A text that does not decrypt is empty, as a peer's garbage is.
        return {};
    }
}

QString ClairDesOctets(const QByteArray& AOctets) {
    // Zero padding ends the text.
    const qsizetype fin = AOctets.indexOf('\0');
    // Without a zero the text filled its blocks exactly and is kept whole. A text that itself
    // contains a zero character is cut there, and its digest then no longer matches.
    return QString::fromUtf8(fin < 0 ? AOctets : AOctets.left(fin));
}

// The pass character of pass k: printable ASCII spread by a fixed step, shared with
// the peers.
QChar CaracterePasseService(int k) {
    // Results stay within 33 to 126. Pass 1 gives 33 + 37 = 70, "F"; pass 3 gives 33 + 111 % 94 =
    // 50, "2". As 37 and 94 share no factor, the character repeats only after 94 passes. Changing
    // either number breaks exchange with the peers.
    return QChar(char16_t(33 + (k * 37) % 94));
}

// The new key text is the 32 digest digits followed by the original key text, so it depends on
// every pass before it but does not grow from pass to pass.
QString CleSuivanteService(const QString& APrecedente, int k, const QString& ACle) {
    return Md5HexaCodage(APrecedente + CaracterePasseService(k)) + ACle;
}

// Enciphers under the first key, then deciphers under the second, in place. Calling it again with
// the two keys exchanged undoes it, which is how CryptageStringService goes back. The buffer must
// hold whole 16-byte blocks.
void PasseService(QByteArray& b, const QString& AChiffrer, const QString& ADechiffrer) {
    TChiffreurAES128 chiffreur(AChiffrer, CRYPT_MODE_ECB);
    chiffreur.ChiffrerPaddingMaison(b.data(), int32_t(b.size()));
    TChiffreurAES128 dechiffreur(ADechiffrer, CRYPT_MODE_ECB);
    dechiffreur.DechiffrerPaddingMaison(b.data(), int32_t(b.size()));
}

}  // namespace

// --- TCustomCodage ---

QString TCustomCodage::GetRandomString(int32_t ANombreCaracteres, bool ASansRepetition, bool AAvecChiffres,
                                       bool AAvecMinuscules) {
    QString alphabet = QString::fromUtf16(MajusculesCodage);
    if (AAvecChiffres) alphabet += QString::fromUtf16(ChiffresCodage);
    if (AAvecMinuscules) alphabet += QString::fromUtf16(MinusculesCodage);
    QString r;
    // Left before any draw, so a failing generator cannot raise for an empty request.
    if (ANombreCaracteres <= 0) return r;
    r.reserve(ANombreCaracteres);
    // Uniqueness is dropped once the request reaches the alphabet's size: with upper case alone,
    // 21 characters are all different but 22 may repeat. The loop below could not end if more
    // distinct characters were asked than exist.
    const bool sansRepetition = ASansRepetition && ANombreCaracteres < alphabet.size();
    while (r.size() < ANombreCaracteres) {
        const QChar c = alphabet[TirageCodage(uint32_t(alphabet.size()))];
        // A character already present is drawn again rather than replaced by a neighbour, which
        // keeps the remaining ones equally likely.
        if (sansRepetition && r.contains(c)) continue;
        r += c;
    }
    return r;
}

QString TCustomCodage::CodageURL(QStringView ATexte, uint32_t AOptions) {
    static constexpr char Chiffres[] = "0123456789ABCDEF";
    const QByteArray octets = ATexte.toUtf8();
    QString r;
    r.reserve(octets.size());
    for (char c : octets) {
        const auto o = uint8_t(c);
        // Works byte by byte, so a character outside ASCII gives one escape per UTF-8 byte: "é"
        // becomes %C3%A9. Without the option "%" is left alone, so escapes already in the text are
        // not escaped twice.
        const bool echapper = o < 0x21 || o >= 0x7F || QByteArrayView("\"#<>[\\]^`{|}").contains(c) ||
                              (o == '%' && (AOptions & URL_ESCAPE_PERCENT));
        if (echapper) {
            r += u'%';
            r += QChar(Chiffres[o >> 4]);
            r += QChar(Chiffres[o & 15]);
        } else {
            r += QChar(o);
        }
    }
    return r;
}

// --- TCryptageInternet: random texts and hexadecimal ---

QString TCryptageInternet::CompleterAvecTexteAleatoire(QStringView ATexte) {
    // Counts characters, not UTF-8 bytes: 5 characters receive 11 more, and accented text may
    // still give a byte count that is no multiple of 16. The hexadecimal payload does not need
    // whole blocks.
    const qsizetype reste = ATexte.size() % 16;
    if (reste == 0) return ATexte.toString();
    return JoindreCodage({ATexte, TCustomCodage::GetRandomString(int32_t(16 - reste), false, true, true)});
}

QString TCryptageInternet::AjouterTexteAleatoire(QStringView AData) {
    // One random character per data character, so both indexes below run over the same range.
    const QString aleas = AleasCodage(int32_t(AData.size()));
    QString r;
    r.reserve(2 * AData.size());
    for (qsizetype i = 0; i < AData.size(); ++i) {
        r += AData[i];
        r += aleas[i];
    }
    return r;
}

QString TCryptageInternet::EnleverTexteAleatoire(QStringView AData) {
    QString r;
    r.reserve(AData.size() / 2);
    // Starting at 1 makes "a1b2" give "12"; the last character of an odd-sized text is dropped.
    for (qsizetype i = 1; i < AData.size(); i += 2) r += AData[i];
    return r;
}

QString TCryptageInternet::GenererAleas(int32_t n) {
    return AleasCodage(n);
}

QString TCryptageInternet::CodageStringToHexadecimal(QStringView ATexte) {
    return OctetsVersHexaCodage(ATexte.toUtf8());
}

QString TCryptageInternet::CodageHexadecimalToString(QStringView AHexa) {
    // Bytes that are not valid UTF-8 become replacement characters rather than an error; stream
    // and link readers notice through their check.
    return QString::fromUtf8(HexaVersOctetsCodage(AHexa));
}

// --- Streams ---

QString TCryptageInternet::FluxCrypteString(QStringView ATexte, QStringView ACle) {
    QByteArray b = OctetsCompletesCodage(ATexte);
    TChiffreurAES128 chiffreur(ACle, CRYPT_MODE_ECB);
    chiffreur.ChiffrerPaddingMaison(b.data(), int32_t(b.size()));
    // Digest and length describe the text before padding. The length counts characters while the
    // padding counts bytes, so "é" announces 1 and still yields one block, 32 hexadecimal digits.
    return EnteteFlux(JoindreCodage({ATexte, ACle}), ATexte.size(), false) + OctetsVersHexaCodage(b);
}

QString TCryptageInternet::FluxDecrypteString(QStringView AFlux, QStringView ACle) {
    const TypeFluxLu flux = LireFlux(AFlux);
    QByteArray b = HexaVersOctetsCodage(flux.Charge);
    TChiffreurAES128 chiffreur(ACle, CRYPT_MODE_ECB);
    chiffreur.DechiffrerPaddingMaison(b.data(), int32_t(b.size()));
    // The order matters: zeros are removed and UTF-8 decoded first, because the announced length
    // is in characters.
    return VerifierFlux(flux, ClairDesOctets(b), ACle);
}

QString TCryptageInternet::TryFluxDecrypteString(QStringView AFlux, QStringView ACle) {
    return SansExceptionChiffrement([&] { return FluxDecrypteString(AFlux, ACle); });
}

// The key text enters the digest only; the payload is not enciphered. The reader rebuilds the text
// without the key and needs it just for the comparison. The length in the head is what separates
// the text from its random filling.
QString TCryptageInternet::FluxStringToHexadecimal(QStringView ATexte, QStringView ACle) {
    return EnteteFlux(JoindreCodage({ATexte, ACle}), ATexte.size(), false) +
           CodageStringToHexadecimal(CompleterAvecTexteAleatoire(ATexte));
}

QString TCryptageInternet::FluxHexadecimalToString(QStringView AFlux, QStringView ACle) {
    const TypeFluxLu flux = LireFlux(AFlux);
    return VerifierFlux(flux, CodageHexadecimalToString(flux.Charge), ACle);
}

QString TCryptageInternet::TryFluxHexadecimalToString(QStringView AFlux, QStringView ACle) {
    return SansExceptionChiffrement([&] { return FluxHexadecimalToString(AFlux, ACle); });
}

QString TCryptageInternet::FluxServeurVersClientLeger(QStringView ATexte, QStringView ACle) {
    // Positions are counted from the start of the payload, after the head: "abc" becomes "bdd".
    // The arithmetic wraps on 16 bits, so the reader's subtraction restores every character, even
    // one at the top of the range.
    QString charge = ATexte.toString();
    for (qsizetype i = 0; i < charge.size(); ++i)
        charge[i] = QChar(char16_t(charge[i].unicode() + (i % 2 == 0 ? 1 : 2)));
    return EnteteFlux(JoindreCodage({ATexte, ACle}), ATexte.size(), false) + charge;
}

QString TCryptageInternet::FluxClientLegerVersServeur(QStringView AFlux, QStringView ACle) {
    const TypeFluxLu flux = LireFlux(AFlux);
    // The shift must use the same parity as FluxServeurVersClientLeger, or the digest check fails.
    QString clair = flux.Charge.toString();
    for (qsizetype i = 0; i < clair.size(); ++i)
        clair[i] = QChar(char16_t(clair[i].unicode() - (i % 2 == 0 ? 1 : 2)));
    return VerifierFlux(flux, clair, ACle);
}

QString TCryptageInternet::TryFluxClientLegerVersServeur(QStringView AFlux, QStringView ACle) {
    return SansExceptionChiffrement([&] { return FluxClientLegerVersServeur(AFlux, ACle); });
}

QString TCryptageInternet::FluxCrypteStringWebService(QStringView ATexte, TChiffreurAES128& AChiffreur) {
    QByteArray b = OctetsCompletesCodage(ATexte);
    AChiffreur.ChiffrerPaddingMaison(b.data(), int32_t(b.size()));
    // The digest covers the text alone, so the reader must pass an empty key to VerifierFlux.
    return EnteteFlux(ATexte, ATexte.size(), true) + QString::fromLatin1(b.toBase64());
}

QString TCryptageInternet::FluxDecrypteStringWebService(QStringView AFlux, TChiffreurAES128& AChiffreur) {
    const TypeFluxLu flux = LireFlux(AFlux);
    QByteArray b = QByteArray::fromBase64(flux.Charge.toLatin1());
    AChiffreur.DechiffrerPaddingMaison(b.data(), int32_t(b.size()));
    return VerifierFlux(flux, ClairDesOctets(b), {});
}

QString TCryptageInternet::TryFluxDecrypteStringWebService(QStringView AFlux, TChiffreurAES128& AChiffreur) {
    return SansExceptionChiffrement([&] { return FluxDecrypteStringWebService(AFlux, AChiffreur); });
}

// --- URLs ---

QString TCryptageInternet::ChiffrementURL(QStringView AURL, TChiffreurAES128& AChiffreur) {
    QByteArray b = OctetsCompletesCodage(AURL);
    AChiffreur.ChiffrerPaddingMaison(b.data(), int32_t(b.size()));
    // DechiffrementURL takes exactly five digits, so the URL must stay below 100000 characters. A
    // URL of 12 characters starts with "00012".
    return Format(u"%.5d", {int(AURL.size())}) + OctetsVersHexaCodage(b);
}

QString TCryptageInternet::DechiffrementURL(QStringView ATexte, TChiffreurAES128& AChiffreur) {
    int longueur = 0;
    const QStringView texteLongueur = ATexte.left(5);
    if (!TryStrToInt(texteLongueur, longueur) || longueur < 0)
        throw EConvertError(
            Format(LoadResString(CryptageInternet_RS_EntierInvalide), {texteLongueur.toString()}));
    QByteArray b = HexaVersOctetsCodage(ATexte.mid(5));
    AChiffreur.DechiffrerPaddingMaison(b.data(), int32_t(b.size()));
    // This form carries no digest: the length only trims the result, and a length beyond the text
    // leaves it whole.
    return ClairDesOctets(b).left(longueur);
}

QString TCryptageInternet::ChiffrementURL_PieceJointe(QStringView AURL, QStringView AAlea) {
    // The check is the first 8 digits of the digest of the escaped URL and AAlea. The reader
    // escapes the decoded URL again, so both sides must keep the same escaping options.
    const QString controle =
        Md5HexaCodage(JoindreCodage({TCustomCodage::CodageURLPourcent(AURL), AAlea})).left(8);
    const qsizetype barre = AURL.indexOf(u'/');
    const QStringView suite = barre < 0 ? QStringView() : AURL.mid(barre + 1);
    // The part after "/" is readable and ignored when decoding: for "docs/a.pdf" the link ends in
    // "/a.pdf". Without a slash in the URL it ends in "/".
    return JoindreCodage({u"cheminsecurise", controle, CodageStringToHexadecimal(AURL), u"/", suite});
}

QString TCryptageInternet::DechiffrementURL_piecejointe(QStringView AChemin, QStringView AAlea,
                                                        bool& AErreur) {
    static const QString Expire = QStringLiteral("/cheminexpire.htm");
    // Set first and cleared only once the check has matched, so every early return and exception
    // leaves the error reported.
    AErreur = true;
    try {
        QStringView reste = AChemin;
        // The marker is searched anywhere, so whatever precedes it in the path is skipped; 14 is
        // its length.
        const qsizetype debut = reste.indexOf(u"cheminsecurise");
        if (debut < 0) return Expire;
        reste = reste.mid(debut + 14);
        // Hexadecimal holds no slash, so the first one ends the coded part.
        const qsizetype barre = reste.indexOf(u'/');
        if (barre >= 0) reste = reste.left(barre);
        if (reste.size() < 8) return Expire;
        const QStringView controle = reste.left(8);
        const QString url = CodageHexadecimalToString(reste.mid(8));
        const QString attendu =
            Md5HexaCodage(JoindreCodage({TCustomCodage::CodageURLPourcent(url), AAlea})).left(8);
        if (controle.compare(attendu, Qt::CaseInsensitive) != 0) return Expire;
        AErreur = false;
        return u'/' + url;
    } catch (const std::bad_alloc&) {
        // Lack of memory says nothing about the link, so it is not reported as an expired one.
        throw;
    } catch (...) {
        // A link that cannot be read is an expired one.
        return Expire;
    }
}

// --- Service string ---

QString TCryptageInternet::FichierCleStringService() {
    return platform::Registry::Folder() + QStringLiteral("/cle-cryptage-service");
}

QString TCryptageInternet::CleStringService() {
    auto& systeme = platform::SystemeFichiers::Courant();
    int erreur = 0;
    const int fd = systeme.OuvrirLecture(FichierCleStringService(), erreur);
    // A file that cannot be opened, whatever the reason, gives the default key text. The file is
    // read again on each call, so a change applies from the next one.
    if (fd < 0) return QString::fromUtf16(CleStringServiceParDefaut);
    QByteArray contenu(4096, Qt::Uninitialized);
    const int64_t lu = systeme.Lire(fd, contenu.data(), contenu.size());
    systeme.Fermer(fd);
    // The buffer starts uninitialised, so it is cut to the bytes actually read. A failed read
    // counts as an empty file, and only the first 4096 bytes are considered.
    contenu.truncate(lu < 0 ? 0 : qsizetype(lu));
    const qsizetype finLigne = contenu.indexOf('\n');
    const QString cle = QString::fromUtf8(finLigne < 0 ? contenu : contenu.left(finLigne)).trimmed();
    // A blank first line also selects the default, even if other lines follow.
    return cle.isEmpty() ? QString::fromUtf16(CleStringServiceParDefaut) : cle;
}

QString TCryptageInternet::CryptageStringService(QStringView ATexte, bool ACrypter) {
    const QString cle = CleStringService();
    if (ACrypter) {
        // The six "0" characters bring the 42-character head to 48, three blocks; the payload is a
        // multiple of 32 digits, so the whole falls on a block boundary. They are digits, not zero
        // bytes, so stripping the padding does not remove them.
        QByteArray b =
            OctetsCompletesCodage(QString(FluxCrypteString(ATexte, cle) + QStringLiteral("000000")));
        // Pass 1 enciphers under the key text itself; each later pass starts from the key its
        // predecessor ended with.
        QString precedente = cle;
        for (int k = 1; k <= 100; ++k) {
            const QString suivante = CleSuivanteService(precedente, k, cle);
            PasseService(b, precedente, suivante);
            precedente = suivante;
        }
        return OctetsVersHexaCodage(b);
    }
    QByteArray b = HexaVersOctetsCodage(ATexte);
    // The passes work on whole blocks, so any other size is refused before the first one.
    if (b.size() % 16 != 0) throw EExceptionChiffrement();
    // Every pass key is rebuilt from the key text; none is kept between passes.
    for (int k = 100; k >= 1; --k) {
        // After the inner loop courante is the key of pass k and precedente that of pass k - 1;
        // for k = 1 the latter is the key text itself. That makes 100 + 99 + ... + 1 = 5050
        // derivations per call.
        QString precedente = cle, courante = cle;
        for (int j = 1; j <= k; ++j) {
            precedente = courante;
            courante = CleSuivanteService(precedente, j, cle);
        }
        // The keys are given in the reverse order of enciphering, and the passes run from 100 down
        // to 1, so the last one applied is undone first.
        PasseService(b, courante, precedente);
    }
    const QString texte = ClairDesOctets(b);
    // Drops the six added digits, which would otherwise be read as three extra payload bytes. The
    // minimum keeps the cut within a shorter text, as a wrong key can produce. Such a text may
    // raise EConvertError on its length field before any digest is compared.
    return FluxDecrypteString(QStringView(texte).chopped(std::min<qsizetype>(6, texte.size())), cle);
}

}  // namespace orv
