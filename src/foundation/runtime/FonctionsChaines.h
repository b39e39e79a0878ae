// String functions shared across the server: padding, removing and replacing
// characters, trimming blanks, cutting a text at a character or a separator,
// locale-aware comparison, encodings and safe file names. All are pure functions of
// their arguments and never raise.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include "platform/CodePage.h"

namespace orv {

// The text followed by spaces up to `largeur`; unchanged when already as long.
QString CompleterAvecEspaces(QStringView texte, int largeur);
// Removes every occurrence of each character of `caracteres`.
void SupprimerCaracteres(QString& texte, QStringView caracteres);
// Replaces every occurrence of each character of `caracteres` by `remplacement`.
void RemplacerCaracteres(QString& texte, QStringView caracteres, QStringView remplacement);
// Remove leading / trailing / both spaces and tabs; answer how many were removed.
int SupprimerBlancsDebut(QString& texte);
int SupprimerBlancsFin(QString& texte);
int SupprimerBlancs(QString& texte);
// The text without the spaces and control characters (every character up to U+0020)
// at either end: the trim of every text conversion that names no other. Other
// Unicode spaces, such as U+00A0, are kept.
// The view lies within `texte`; a temporary text gives its own trimmed copy instead.
QStringView Rogner(QStringView texte);
inline QString Rogner(QString&& texte) {
    return Rogner(QStringView(texte)).toString();
}
// `partie` := the text before the first `caractere`, `source` := the text after it.
// Without one, `partie` := `source` and `source` := empty, so repeated calls end.
void ExtraireJusquACaractere(QString& source, QChar caractere, QString& partie);
// The same with a separator text; an empty separator is never found.
void ExtraireJusquASeparateur(QString& source, QStringView separateur, QString& partie);
// True for '0'..'9' only.
bool EstChiffre(QChar caractere);
// The platform's reading of an integer: leading spaces and tabs and a sign accepted, then
// decimal digits to the end. Anything else, or a value outside 32 bits, answers false
// and leaves `valeur` unchanged.
bool TryStrToInt(QStringView texte, int& valeur);
// The platform's general text-to-integer reading: leading blanks, optional sign, then
// decimal digits, or hexadecimal ones after "$", "x" or "0x" (taken as the bits given,
// so $FFFFFFFF is -1 on 32 bits). False when the text is no such number or leaves the
// range of `bits` (32 or 64).
bool TryStrToIntBits(QStringView s, int bits, int64_t& valeur);
bool CaractereDansChaine(QChar caractere, QStringView texte);
// French collation ignoring case and accents: -1, 0 or 1.
int ComparerSansCasseNiAccents(QStringView a, QStringView b);

// Frees an encoding unless it is one of the shared standard ones; `encodage` becomes nullptr.
void LibererEncodage(TEncoding*& encodage);
// The encoding announced by the byte-order mark at the start of `octets`, or `defaut`;
// answers the length of the mark.
int DetecterEncodage(QByteArrayView octets, TEncoding*& encodage, TEncoding* defaut);
// The text converted to bytes with the encoding and back: what the encoding cannot
// carry comes back substituted. No encoding means the ANSI one.
QString ConvertirParEncodage(QStringView texte, const TEncoding* encodage);
// True when a character's code is above 127.
bool ContientNonAscii(QStringView texte);
// A name safe for files: through 7-bit ASCII (accents dropped where a base letter
// exists, other characters "?"), spaces become "_", then ?*,"~/\<>:| are removed.
// "Été 2012/13" gives "Ete_201213".
QString ChaineVersNomFichier(QStringView texte);

}  // namespace orv
