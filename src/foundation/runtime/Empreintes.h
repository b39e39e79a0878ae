// Digests (MD5, SHA-256), hexadecimal text of byte buffers, and the program's own
// reversible scrambler that keeps short secrets (logins, passwords) in fixed-size
// buffers stored in files and records.
//
// Scrambled buffer of S bytes (S >= 4): bytes 0-3 hold a 32-bit key in clear, drawn
// afresh at each scramble; bytes 4 to S-1 hold the data (for texts, UTF-16LE then
// zeros) XORed word by word with a keystream that the key and four fixed seed words
// generate. The scrambler hides a secret from a casual look at a file, nothing more;
// its output must never be logged or shown.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringView>
#include <array>
#include <cstddef>
#include <cstdint>

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/ObjetInterfacable.h"
#include "platform/Crypto.h"

namespace orv {

ORV_RESOURCESTRING(Empreintes_RS_FournisseurNonCharge,
                   u"Le fournisseur cryptographique \"%s\" n'a pas pu être chargé.");
ORV_RESOURCESTRING(Empreintes_RS_EchecHachage, u"Échec de l'opération de hachage (0x%0:.8x) : %1:s");
ORV_RESOURCESTRING(Empreintes_RS_TailleHachage, u"La valeur de hachage n'a pas la taille attendue");
ORV_RESOURCESTRING(Empreintes_RS_HexaIncorrecte, u"Valeur héxadécimale incorrecte");
ORV_RESOURCESTRING(Empreintes_RS_TamponImpair, u"La mémoire tampon de cryptage doit être de taille paire");

// ---- Digests --------------------------------------------------------------------

using TypeAlgoHachage = platform::AlgoEmpreinte;
inline constexpr TypeAlgoHachage CALG_MD5 = platform::AlgoEmpreinte::MD5;
inline constexpr TypeAlgoHachage CALG_SHA_256 = platform::AlgoEmpreinte::SHA256;

using TypeEmpreinteMD5 = std::array<uint8_t, 16>;
using TypeEmpreinteSHA256 = std::array<uint8_t, 32>;

// The process's digest provider, checked once. Initialiser raises Exception
// "Le fournisseur cryptographique ..." when it cannot be loaded, and tries again at the
// next call; every digest calls it first.
class TSingletonCryptographieMS : public TClasseFinalisable {
public:
    static void Initialiser();
    static bool EstInitialise();
    static void Finaliser();
};

// Each raises Exception "Échec de l'opération de hachage ..." when the library fails, and
// "La valeur de hachage n'a pas la taille attendue" when the digest is not
// `longueurAttendue` bytes long. `empreinte` receives `longueurAttendue` bytes.
void Hacher(TypeAlgoHachage algo, const void* tampon, size_t taille, size_t longueurAttendue,
            uint8_t* empreinte);
void HacherOctets(TypeAlgoHachage algo, QByteArrayView octets, uint8_t* empreinte, size_t longueurAttendue);
// The digest of the text's UTF-8 bytes.
void HacherTexte(TypeAlgoHachage algo, QStringView texte, uint8_t* empreinte, size_t longueurAttendue);
// The digest of the whole stream from its start, whatever its position, which is kept
// (also on failure). A QBuffer is digested in place; other streams in 16384-byte chunks.
// A stream that ends early raises EReadError.
void HacherFlux(TypeAlgoHachage algo, QIODevice& flux, uint8_t* empreinte, size_t longueurAttendue);

void EmpreinteMD5(const void* tampon, size_t taille, TypeEmpreinteMD5& empreinte);
void EmpreinteMD5Octets(QByteArrayView octets, TypeEmpreinteMD5& empreinte);
void HacherMD5(QStringView texte, TypeEmpreinteMD5& empreinte);  // UTF-8 bytes of the text
void EmpreinteMD5Flux(QIODevice& flux, TypeEmpreinteMD5& empreinte);
void EmpreinteSHA256(const void* tampon, size_t taille, TypeEmpreinteSHA256& empreinte);
QString EmpreinteMD5VersHexa(const TypeEmpreinteMD5& empreinte);
bool EmpreintesMD5Egales(const TypeEmpreinteMD5& a, const TypeEmpreinteMD5& b);

// ---- Hexadecimal text: two upper-case digits per byte, high nibble first ---------

QString TamponVersHexa(const void* tampon, size_t taille);
// False unless the text has exactly 2 x taille characters, all among "0123456789ABCDEF"
// (lower case is refused: stored texts are upper case). Bytes before a bad character
// are already written.
bool TryHexaVersTampon(QStringView texte, void* tampon, size_t taille);
// As TryHexaVersTampon; raises EConvertError "Valeur héxadécimale incorrecte".
void HexaVersTampon(QStringView texte, void* tampon, size_t taille);

// ---- Reversible scrambler -------------------------------------------------------

// Mode 0 works on 16-bit words (texts of UTF-16 characters) and wants an even data
// length; mode 1 is the older single-byte form, whose odd trailing byte stays clear.
inline constexpr int MODE_CRYPTAGE_LARGE = 0;
inline constexpr int MODE_CRYPTAGE_OCTETS = 1;

// The four seed words of the keystream. Stored buffers read back only with the seeds
// they were written with; the default values are built in and an installation may
// set its own from its settings at start-up, before any buffer is read or written.
using TypeGrainesCryptage = std::array<uint16_t, 4>;
TypeGrainesCryptage GrainesCryptageParDefaut();
TypeGrainesCryptage GrainesCryptage();
void DefinirGrainesCryptage(const TypeGrainesCryptage& graines);

// Keystream generator state, alive for one scramble.
struct TypeGenerateurCryptage {
    uint16_t A0 = 0, A1 = 0, B0 = 0, B1 = 0;
    uint16_t C = 0, D = 0;
    std::array<uint16_t, 146> T{};
};

void InitialiserGenerateur(TypeGenerateurCryptage& etat, const uint8_t* cle, size_t longueurCle);
uint16_t MotSuivant(TypeGenerateurCryptage& etat);
// Advances the program's pseudo-random generator (seeded from the clock when its state
// is 0) and answers its new 32-bit state. Safe from any thread.
uint32_t GraineAleatoire();

// XORs the words after the first `longueurCle` bytes with the keystream of that key;
// its own inverse. Mode 0 with an odd data length raises ERangeError.
void CrypterTampon(void* tampon, size_t taille, size_t longueurCle, int mode);
// Fresh key, then min(taille - 4, longueur) data bytes, zeros up to `taille`, all
// scrambled. Raises ERangeError when taille < 4.
void CrypterDonneesDansTampon(const void* donnees, size_t longueur, void* tampon, int mode, size_t taille);
// Unscrambles `longueur` bytes and copies min(longueur - 4, tailleSortie) data bytes
// into `donnees`, whose other bytes become 0.
void DecrypterTamponEnDonnees(const void* tampon, size_t longueur, void* donnees, int mode,
                              size_t tailleSortie);

// A text of up to (taille - 4) / 2 characters; a longer one is cut.
void CrypterChaineDansTampon(QStringView texte, void* tampon, size_t taille);
QString DecrypterTamponEnChaine(const void* tampon, size_t taille);
// The older 8-bit form (mode 1), cut at its first zero byte.
QByteArray DecrypterTamponEnChaineAnsi(const void* tampon, size_t taille);
// 0 when the buffers are identical; otherwise the French case-insensitive order of
// their texts (-1, 0 or 1).
int ComparerChainesCryptees(const void* a, const void* b, size_t taille);

}  // namespace orv
