// Codings: random texts of unambiguous characters (the transport's key texts, generated
// passwords and identifiers), URL escaping, and the text "streams" exchanged with light
// clients, web services and web links: a 32-hex-digit digest, the clear text's length in
// 10 digits, then a payload (enciphered, hexadecimal, Base64 or shifted):
//
//   characters 1-32   MD5 hexadecimal of the clear text followed by the key text
//                     (web-service form: of the clear text alone, lower case)
//   characters 33-42  the clear text's length in characters, "%.10d"
//   characters 43-    the payload
//
// Every random draw comes from the crypto library's generator, unbiased.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

#include "foundation/runtime/ResourceString.h"
#include "network/frames/ChiffreurClientServeur.h"

namespace orv {

ORV_RESOURCESTRING(CryptageInternet_RS_EntierInvalide, u"''%s'' n'est pas une valeur entière valide");

class TCustomCodage {
public:
    // Draws from "ABCDEFHJKMNPQRSTUVWXYZ", then "2345789" with digits, then
    // "abcdefhjkmnpqrstuvwxyz" with lower case (look-alike characters left out). Without
    // repetition (and fewer characters asked than the alphabet holds) no character occurs
    // twice. 0 or fewer characters give an empty text. The flags keep this order (digits
    // before lower case) wherever the server calls it. Raises EExceptionChiffrement when
    // the generator fails.
    static QString GetRandomString(int32_t ANombreCaracteres, bool ASansRepetition, bool AAvecChiffres,
                                   bool AAvecMinuscules);

    // The UTF-8 bytes of the text, escaped. Escaped as %XX (upper case): the bytes below
    // 0x21 and from 0x7F, and " # < > [ \ ] ^ ` { | }; the option URL_ESCAPE_PERCENT
    // (4096) also escapes "%". Letters, digits and - . _ ~ ! $ & ' ( ) * + , / : ; = ? @
    // stay as they are.
    static constexpr uint32_t URL_ESCAPE_PERCENT = 0x1000;
    static QString CodageURL(QStringView ATexte, uint32_t AOptions);
    static QString CodageURLPourcent(QStringView ATexte) { return CodageURL(ATexte, URL_ESCAPE_PERCENT); }
};

class TCryptageInternet {
public:
    // The text followed by random characters (digits and lower case allowed) up to the
    // next multiple of 16 characters; nothing added to a multiple of 16.
    static QString CompleterAvecTexteAleatoire(QStringView ATexte);
    // Character i of the data at 2i, a random one at 2i + 1.
    static QString AjouterTexteAleatoire(QStringView AData);
    // The characters at the odd positions, n div 2 of them. Not the inverse of
    // AjouterTexteAleatoire, which puts the data at the even positions: peers rely on
    // both as they are.
    static QString EnleverTexteAleatoire(QStringView AData);
    // n random characters among a-z, A-Z and 0-9.
    static QString GenererAleas(int32_t n);

    // UTF-8 bytes as upper-case hexadecimal, and back (EConvertError "Valeur héxadécimale
    // incorrecte" on a bad text).
    static QString CodageStringToHexadecimal(QStringView ATexte);
    static QString CodageHexadecimalToString(QStringView AHexa);

    // Payload: the hexadecimal of the UTF-8 bytes zero-padded to 16, enciphered in ECB
    // under the MD5 of the key text without a padding block. The reverse raises
    // EExceptionChiffrement when the digest differs; the Try forms answer an empty text
    // for that error only.
    static QString FluxCrypteString(QStringView ATexte, QStringView ACle);
    static QString FluxDecrypteString(QStringView AFlux, QStringView ACle);
    static QString TryFluxDecrypteString(QStringView AFlux, QStringView ACle);
    // Payload: the hexadecimal of the UTF-8 bytes of the text lengthened with random
    // characters to a multiple of 16.
    static QString FluxStringToHexadecimal(QStringView ATexte, QStringView ACle);
    static QString FluxHexadecimalToString(QStringView AFlux, QStringView ACle);
    static QString TryFluxHexadecimalToString(QStringView AFlux, QStringView ACle);
    // Payload: the text with 1 added to the characters at even positions, 2 at odd ones.
    static QString FluxServeurVersClientLeger(QStringView ATexte, QStringView ACle);
    static QString FluxClientLegerVersServeur(QStringView AFlux, QStringView ACle);
    static QString TryFluxClientLegerVersServeur(QStringView AFlux, QStringView ACle);
    // Lower-case digest of the text alone; payload: Base64 of the UTF-8 bytes zero-padded
    // to 16 and enciphered by the given cipher without a padding block.
    static QString FluxCrypteStringWebService(QStringView ATexte, TChiffreurAES128& AChiffreur);
    static QString FluxDecrypteStringWebService(QStringView AFlux, TChiffreurAES128& AChiffreur);
    static QString TryFluxDecrypteStringWebService(QStringView AFlux, TChiffreurAES128& AChiffreur);

    // The length in 5 digits, then the hexadecimal of the UTF-8 bytes zero-padded to 16
    // and enciphered without a padding block; and back.
    static QString ChiffrementURL(QStringView AURL, TChiffreurAES128& AChiffreur);
    static QString DechiffrementURL(QStringView ATexte, TChiffreurAES128& AChiffreur);
    // "cheminsecurise" + 8 check characters + the hexadecimal URL + "/" + what follows the
    // URL's first "/". Reading answers "/" + the URL, or "/cheminexpire.htm" with the
    // error flag set when the check differs or anything fails.
    static QString ChiffrementURL_PieceJointe(QStringView AURL, QStringView AAlea);
    static QString DechiffrementURL_piecejointe(QStringView AChemin, QStringView AAlea, bool& AErreur);

    // The cipher of the text passed on the service's command line: enciphering (ACrypter)
    // gives upper-case hexadecimal, deciphering gives the text back (digest verified).
    static QString CryptageStringService(QStringView ATexte, bool ACrypter);

    // The key text of CryptageStringService is a setting: the first line of the file
    // below (owner-only, 0600), surrounding blanks trimmed; without that file, or with an
    // empty one, the built-in default that the peers share. Never traced.
    static QString FichierCleStringService();
    static QString CleStringService();
};

}  // namespace orv
