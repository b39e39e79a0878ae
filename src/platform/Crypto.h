// Digests over OpenSSL: MD5 and SHA-256 of bytes fed in pieces. It stands where the
// server once held a process-wide CryptoAPI context; OpenSSL needs no context of ours,
// only its default provider, which ChargerFournisseur checks once.
//
// Nothing here raises: every operation answers false on failure and keeps OpenSSL's
// error code and text for the caller, who words the error.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

struct evp_md_ctx_st;  // OpenSSL's EVP_MD_CTX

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

}  // namespace orv::platform
