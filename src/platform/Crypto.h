// Digests, AES-128 and random bytes over OpenSSL: MD5 and SHA-256 of bytes fed in pieces. It stands where the
// server once held a process-wide CryptoAPI context; OpenSSL needs no context of ours,
// only its default provider, which ChargerFournisseur checks once.
//
// Nothing here raises: every operation answers false on failure and keeps OpenSSL's
// error code and text for the caller, who words the error.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

struct evp_md_ctx_st;      // OpenSSL's EVP_MD_CTX
struct evp_cipher_ctx_st;  // OpenSSL's EVP_CIPHER_CTX

namespace orv::platform {

enum class AlgoEmpreinte { MD5, SHA256 };

// Digest length in bytes: 16 for MD5, 32 for SHA-256.
size_t TailleEmpreinte(AlgoEmpreinte algo);

// The name of the provider the digests come from ("default").
QString NomFournisseurCrypto();
// True when the provider offers both digests. Safe from any thread.
bool ChargerFournisseur();

struct ErreurCrypto {
    uint32_t Code = 0;  // OpenSSL's packed error code, 0 when it reported none
    QString Message;    // OpenSSL's text for it, or a short description
};

// One digest computation. Requires: Terminer is called at most once.
class CalculEmpreinte {
public:
    explicit CalculEmpreinte(AlgoEmpreinte algo);
    ~CalculEmpreinte();
    CalculEmpreinte(const CalculEmpreinte&) = delete;
    CalculEmpreinte& operator=(const CalculEmpreinte&) = delete;

    // False when the computation could not start (see Erreur).
    bool Valide() const { return m_ctx != nullptr; }
    bool Ajouter(const void* donnees, size_t taille);
    // Writes the digest into `sortie` (room for `capacite` bytes) and its length into
    // `taille`; false when OpenSSL fails or the digest does not fit.
    bool Terminer(uint8_t* sortie, size_t capacite, size_t& taille);
    const ErreurCrypto& Erreur() const { return m_erreur; }

private:
    void NoterErreur(const char* etape);

    ::evp_md_ctx_st* m_ctx = nullptr;
    ErreurCrypto m_erreur;
};

// ---- AES-128 ----------------------------------------------------------------------

enum class ModeAes { CBC, ECB };

// One AES-128 key in one mode. The chained operations (no padding, sizes multiple of 16)
// carry the CBC chain from one call to the next, as a stream cut in pieces would; the
// padded ones are whole messages: each starts from the vector last set and leaves the
// chain there. Encryption and decryption share the chain. Never raises.
class ChiffreurAes {
public:
    static constexpr size_t TailleBloc = 16;

    ChiffreurAes(const uint8_t (&cle)[16], ModeAes mode);
    ~ChiffreurAes();
    ChiffreurAes(const ChiffreurAes&) = delete;
    ChiffreurAes& operator=(const ChiffreurAes&) = delete;

    bool Valide() const { return m_ctx[0] != nullptr && m_ctx[1] != nullptr; }
    ModeAes Mode() const { return m_mode; }
    const uint8_t* Cle() const { return m_cle; }
    const uint8_t* Vecteur() const { return m_vecteur; }
    // Sets the vector and restarts the chain from it (ignored in ECB).
    void DefinirVecteur(const uint8_t (&vecteur)[16]);

    // Enciphers `taille` bytes with PKCS#7 padding into `sortie`, which must hold
    // (taille | 15) + 1 bytes; `produit` receives the length written.
    bool ChiffrerAvecPadding(const uint8_t* source, size_t taille, uint8_t* sortie, size_t capacite,
                             size_t& produit);
    // Deciphers and strips the padding; false on a bad padding (a wrong key mostly). `sortie`
    // needs `taille` bytes of room.
    bool DechiffrerAvecPadding(const uint8_t* source, size_t taille, uint8_t* sortie, size_t capacite,
                               size_t& produit);
    // In place, no padding; false unless `taille` is a multiple of 16.
    bool ChiffrerBlocs(uint8_t* donnees, size_t taille);
    bool DechiffrerBlocs(uint8_t* donnees, size_t taille);

    const ErreurCrypto& Erreur() const { return m_erreur; }

private:
    bool Demarrer(bool chiffrer, bool padding, const uint8_t* vecteur);
    bool Blocs(uint8_t* donnees, size_t taille, bool chiffrer);
    void NoterErreur(const char* etape);

    // One context per direction, keyed once: later messages only set their vector.
    ::evp_cipher_ctx_st* m_ctx[2] = {nullptr, nullptr};  // [0] deciphers, [1] enciphers
    bool m_cle_posee[2] = {false, false};
    ModeAes m_mode;
    uint8_t m_cle[16];
    uint8_t m_vecteur[16] = {};  // as last set
    uint8_t m_chaine[16] = {};   // where the chain stands
    ErreurCrypto m_erreur;
};

// ---- Random ------------------------------------------------------------------------

// Bytes from OpenSSL's cryptographic generator; false (and `erreur` filled when given)
// when it cannot deliver.
bool OctetsAleatoires(void* sortie, size_t taille, ErreurCrypto* erreur = nullptr);
// A uniform draw in [0, borne) without modulo bias; borne > 0. False as above.
bool EntierAleatoire(uint32_t borne, uint32_t& valeur, ErreurCrypto* erreur = nullptr);

// ---- Base64 ------------------------------------------------------------------------

// The RFC 4648 base64 of `taille` bytes (at most 1 GiB), "=" padded, no line breaks, into
// `sortie`, which holds 4 * ceil(taille / 3) characters; answers that count.
size_t EncoderBase64(const void* octets, size_t taille, char* sortie);

}  // namespace orv::platform
