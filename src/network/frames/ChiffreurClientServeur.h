// The frame cipher. Frames of a direction in ciphered mode travel as blocks of
// TChiffreurClientServeur: AES-128-CBC under a fresh random vector, the MD5 of the
// clear data (a wrong key or damage shows as a mismatch) and both sizes:
//
//   offset 0  16 bytes  initialisation vector
//   offset 16 16 bytes  MD5 of the clear data
//   offset 32 int32 LE  size of the whole block, head included
//   offset 36 int32 LE  n, size of the clear data
//   offset 40           AES-128-CBC of the clear data, PKCS#7 padded: (n | 15) + 1 bytes
//
// The AES key is the MD5 of the key text's UTF-8 bytes. Key texts and keys are secrets:
// nothing here traces, logs or shows them, nor the clear logins they are built from.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <memory>

#include "foundation/runtime/Exception.h"
#include "foundation/types/LoginCrypte.h"
#include "foundation/types/MotDePasse.h"

namespace orv {

namespace platform {
class ChiffreurAes;
struct ErreurCrypto;
}  // namespace platform

ORV_RESOURCESTRING(ChiffreurClientServeur_RS_EchecChiffrement, u"Échec de l'opération de chiffrement");
ORV_RESOURCESTRING(ChiffreurClientServeur_RS_EchecChiffrementCode,
                   u"Échec de l'opération de chiffrement (0x%0:.8x) : %1:s");

// A failed cipher operation. Code 0: inconsistent sizes or a refused block; any other
// code is the crypto library's, with its text.
class EExceptionChiffrement : public Exception {
    ORV_CLASSE_EXCEPTION(EExceptionChiffrement, Exception)

public:
    EExceptionChiffrement();
    EExceptionChiffrement(uint32_t ACode, const QString& ATexteSysteme);
    explicit EExceptionChiffrement(const platform::ErreurCrypto& AErreur);

    uint32_t Code() const { return FCode; }

private:
    uint32_t FCode = 0;
};

// The crypto provider's mode values, which callers pass as they are.
inline constexpr uint32_t CRYPT_MODE_CBC = 1;
inline constexpr uint32_t CRYPT_MODE_ECB = 2;

using TypeCleAES128 = std::array<uint8_t, 16>;
using TypeVecteurInitialisation = std::array<uint8_t, 16>;

// One AES-128 key in one mode. The operations without padding are pieces of one stream:
// the CBC chain continues from one call to the next on the same object. Every failure
// of the library raises EExceptionChiffrement with its code.
class TChiffreurAES128 {
public:
    TChiffreurAES128(const TypeCleAES128& ACle, uint32_t AMode);
    // The key is the MD5 of the text's UTF-8 bytes.
    TChiffreurAES128(QStringView ACle, uint32_t AMode);
    // A new random key.
    explicit TChiffreurAES128(uint32_t AMode);
    ~TChiffreurAES128();
    TChiffreurAES128(const TChiffreurAES128&) = delete;
    TChiffreurAES128& operator=(const TChiffreurAES128&) = delete;

    TypeCleAES128 GetCle() const;
    uint32_t GetMode() const { return FMode; }
    TypeVecteurInitialisation GetVecteurInitialisation() const;
    void SetVecteurInitialisation(const TypeVecteurInitialisation& AVecteur);
    static TypeVecteurInitialisation GenererVecteurInitialisation();

    // The next multiple of 16 strictly above n (padding always adds 1 to 16 bytes).
    static int32_t TailleAvecPadding(int32_t n) { return (n | 15) + 1; }
    // n rounded up to a multiple of 16.
    static int32_t TailleAvecPaddingMaison(int32_t n) { return (n + 15) & ~15; }

    // Enciphers n bytes with padding; AOutSize must be TailleAvecPadding(n).
    void Chiffrer(const void* ASource, int32_t n, void* ADestination, int32_t AOutSize);
    QByteArray Chiffrer(const void* ASource, int32_t n);
    QByteArray Chiffrer(QByteArrayView AOctets);
    QByteArray Chiffrer(const QByteArray& AOctets) { return Chiffrer(QByteArrayView(AOctets)); }
    QByteArray Chiffrer(const QString& ATexte);  // its UTF-8 bytes
    // Deciphers ATaille bytes and strips the padding into ADestination (room for ATaille
    // bytes); false when the block is refused (wrong key, bad padding).
    bool TryDechiffrer(const void* ASource, void* ADestination, int32_t& n, int32_t ATaille);
    // As TryDechiffrer, raising EExceptionChiffrement (code 0) on refusal.
    QByteArray Dechiffrer(const void* ASource, int32_t ATaille);
    QByteArray Dechiffrer(QByteArrayView AOctets);
    QByteArray Dechiffrer(const QByteArray& AOctets) { return Dechiffrer(QByteArrayView(AOctets)); }

    // In place, no padding, the chain continuing; n must be a multiple of 16.
    void ChiffrerPaddingMaison(void* AData, int32_t n);
    void DechiffrerPaddingMaison(void* AData, int32_t n);

private:
    void Creer(const TypeCleAES128& ACle);

    std::unique_ptr<platform::ChiffreurAes> FAes;
    uint32_t FMode;
};

// The cipher of the frames of one direction of a link, and of the login steps.
//
// Login key texts, fixed here and shared with the peers (controller, client), built at
// run time from the clear texts and never kept (network/ends/KxExtremites.h lists them
// with every other value a peer must share):
//   identification:  login + U+001E + extended login
//   authentication:  login + U+001F + password + U+001E + extended login + U+001F
//                    + extended password
// U+001F joins a login to its password and U+001E separates the user's pair from the
// extended one; neither can be typed into a login, so two different sets of pieces never
// give the same key text. Login-phase keys stay MD5 of these texts: the peers need it.
class TChiffreurClientServeur {
public:
    static constexpr int32_t TailleEntete = 40;

    // Frames: the key text of the direction.
    explicit TChiffreurClientServeur(QStringView ACleTexte);
    // Identification step.
    TChiffreurClientServeur(const TypeLoginCrypte& ALogin, const TypeLoginCrypte& ALoginEtendu);
    // Authentication step.
    TChiffreurClientServeur(const TypeLoginCrypte& ALogin, const TypeMotDePasseCrypte& AMotDePasse,
                            const TypeLoginCrypte& ALoginEtendu,
                            const TypeMotDePasseCrypte& AMotDePasseEtendu);
    ~TChiffreurClientServeur();

    static int32_t TailleApresChiffrement(int32_t n) {
        return TChiffreurAES128::TailleAvecPadding(n) + TailleEntete;
    }
    // The clear size the block's head announces, once the head adds up with ATaille;
    // otherwise raises EExceptionChiffrement (code 0).
    static int32_t TailleApresDechiffrement(const void* ABloc, int32_t ATaille);

    // Writes the block of the n clear bytes; AOutSize must be TailleApresChiffrement(n).
    void Chiffrer(const void* AClair, int32_t n, void* ADestination, int32_t AOutSize);
    QByteArray Chiffrer(QByteArrayView AClair);
    QByteArray Chiffrer(const QByteArray& AClair) { return Chiffrer(QByteArrayView(AClair)); }
    // Raises when the head does not add up (n included); false, with nothing written,
    // when the key is wrong or the data damaged.
    bool TryDechiffrer(const void* ABloc, int32_t ATaille, void* ADestination, int32_t n);
    void Dechiffrer(const void* ABloc, int32_t ATaille, void* ADestination, int32_t n);
    QByteArray Dechiffrer(QByteArrayView ABloc);
    QByteArray Dechiffrer(const QByteArray& ABloc) { return Dechiffrer(QByteArrayView(ABloc)); }

    // The proof of the authentication step, fixed here and shared with the peers: the MD5
    // of the 16 challenge bytes (zeros when the challenge could not be deciphered). The
    // client masks it into its 32-byte block; the side that drew the challenge recomputes
    // it.
    using TypeChallenge = std::array<uint8_t, 16>;
    static TypeChallenge PreuveChallenge(const TypeChallenge& AChallenge);

    // The key texts of the login steps (see above). Secrets: never trace them.
    static QString TexteCleIdentification(const TypeLoginCrypte& ALogin, const TypeLoginCrypte& ALoginEtendu);
    static QString TexteCleAuthentification(const TypeLoginCrypte& ALogin,
                                            const TypeMotDePasseCrypte& AMotDePasse,
                                            const TypeLoginCrypte& ALoginEtendu,
                                            const TypeMotDePasseCrypte& AMotDePasseEtendu);

private:
    TChiffreurAES128 FChiffreur;
};

}  // namespace orv
