/*
 * Runs digests, AES-128 in CBC or ECB, random draws and base64 through OpenSSL. A digest goes from
 * the constructor through Ajouter to Terminer on one context. The cipher keeps one context per
 * direction; padded messages and bare blocks both start in Demarrer, which sets key, vector and
 * padding, and they share m_chaine, the block from which the next unpadded call begins. Errors
 * kept for the caller are made by ErreurOpenSsl, which turns the thread's error queue into a code
 * and a text and empties it.
 */
#include "platform/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>

namespace orv::platform {

namespace {

// Fetched once: an implicit fetch at every digest costs more than digesting a kilobyte.
const EVP_MD* Algorithme(AlgoEmpreinte algo) {
    // The fetched objects are kept for the life of the process. If a fetch failed, EVP_md5 or
    // EVP_sha256 is handed out instead, so the result is never null and a failure shows up in
    // EVP_DigestInit_ex.
    static EVP_MD* const md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    static EVP_MD* const sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    if (algo == AlgoEmpreinte::MD5) return md5 ? md5 : EVP_md5();
    return sha256 ? sha256 : EVP_sha256();
}

// The library's last error, or the step that failed when it queued none; the queue is
// left empty.
ErreurCrypto ErreurOpenSsl(const char* etape) {
    ErreurCrypto e;
    // Takes the oldest entry of this thread's queue, which is why the constructors empty the queue
    // first: an entry left by earlier work would otherwise be reported here.
    const unsigned long code = ERR_get_error();
    e.Code = uint32_t(code);
    if (code != 0) {
        char texte[256];
        ERR_error_string_n(code, texte, sizeof texte);
        e.Message = QString::fromUtf8(texte);
    } else {
        e.Message = QString::fromLatin1(etape) + QStringLiteral(" failed");
    }
    ERR_clear_error();
    return e;
}

}  // namespace

size_t TailleEmpreinte(AlgoEmpreinte algo) {
    return algo == AlgoEmpreinte::MD5 ? 16 : 32;
}

QString NomFournisseurCrypto() {
    return QStringLiteral("default");
}

bool ChargerFournisseur() {
    // EVP_MD_fetch fails when the provider cannot be loaded; the result is cached by OpenSSL.
    for (const char* nom : {"MD5", "SHA256"}) {
        EVP_MD* md = EVP_MD_fetch(nullptr, nom, nullptr);
        if (!md) {
            ERR_clear_error();
            return false;
        }
        EVP_MD_free(md);
    }
    return true;
}

CalculEmpreinte::CalculEmpreinte(AlgoEmpreinte algo) {
    ERR_clear_error();
    m_ctx = EVP_MD_CTX_new();
    if (!m_ctx) {
        NoterErreur("EVP_MD_CTX_new");
        return;
    }
    if (EVP_DigestInit_ex(m_ctx, Algorithme(algo), nullptr) != 1) {
        NoterErreur("EVP_DigestInit_ex");
        EVP_MD_CTX_free(m_ctx);
        m_ctx = nullptr;
    }
}

CalculEmpreinte::~CalculEmpreinte() {
    EVP_MD_CTX_free(m_ctx);
}

bool CalculEmpreinte::Ajouter(const void* donnees, size_t taille) {
    if (!m_ctx) return false;
    if (taille == 0) return true;
    if (EVP_DigestUpdate(m_ctx, donnees, taille) == 1) return true;
    NoterErreur("EVP_DigestUpdate");
    return false;
}

bool CalculEmpreinte::Terminer(uint8_t* sortie, size_t capacite, size_t& taille) {
    taille = 0;
    if (!m_ctx) return false;
    // Finalised into a local buffer large enough for any digest, since OpenSSL is not told the
    // capacity; sortie is written only once the length is known to fit.
    uint8_t tampon[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_DigestFinal_ex(m_ctx, tampon, &n) != 1) {
        NoterErreur("EVP_DigestFinal_ex");
        return false;
    }
    // Set before the size test, so a refusal still tells the length needed: SHA-256 with a
    // capacite of 16 answers false with taille at 32 and no error noted.
    taille = n;
    if (n > capacite) return false;
    std::copy(tampon, tampon + n, sortie);
    return true;
}

void CalculEmpreinte::NoterErreur(const char* etape) {
    m_erreur = ErreurOpenSsl(etape);
}

}  // namespace orv::platform

// ---- AES-128 ----------------------------------------------------------------------

namespace orv::platform {

ChiffreurAes::ChiffreurAes(const uint8_t (&cle)[16], ModeAes mode) : m_mode(mode) {
    std::copy(cle, cle + 16, m_cle);
    ERR_clear_error();
    for (auto*& ctx : m_ctx) {
        ctx = EVP_CIPHER_CTX_new();
        if (!ctx) NoterErreur("EVP_CIPHER_CTX_new");
    }
}

ChiffreurAes::~ChiffreurAes() {
    for (auto* ctx : m_ctx) EVP_CIPHER_CTX_free(ctx);
    OPENSSL_cleanse(m_cle, sizeof m_cle);
}

void ChiffreurAes::DefinirVecteur(const uint8_t (&vecteur)[16]) {
    std::copy(vecteur, vecteur + 16, m_vecteur);
    std::copy(vecteur, vecteur + 16, m_chaine);
}

bool ChiffreurAes::Demarrer(bool chiffrer, bool padding, const uint8_t* vecteur) {
    if (!Valide()) return false;
    EVP_CIPHER_CTX* ctx = m_ctx[chiffrer];
    const uint8_t* iv = m_mode == ModeAes::CBC ? vecteur : nullptr;
    bool ok;
    // The context still holds the cipher and the expanded key from its first start, so null
    // arguments keep them and only the vector changes. In ECB iv is null as well.
    if (m_cle_posee[chiffrer]) {
        ok = EVP_CipherInit_ex(ctx, nullptr, nullptr, nullptr, iv, chiffrer ? 1 : 0) == 1;
    } else {
        const EVP_CIPHER* algo = m_mode == ModeAes::CBC ? EVP_aes_128_cbc() : EVP_aes_128_ecb();
        ok = EVP_CipherInit_ex(ctx, algo, nullptr, m_cle, iv, chiffrer ? 1 : 0) == 1;
        m_cle_posee[chiffrer] = ok;
    }
    if (!ok) {
        NoterErreur("EVP_CipherInit_ex");
        return false;
    }
    // The padding choice stays with the context, which serves padded messages and bare blocks in
    // turn, so it is set at each start.
    EVP_CIPHER_CTX_set_padding(ctx, padding ? 1 : 0);
    return true;
}

bool ChiffreurAes::ChiffrerAvecPadding(const uint8_t* source, size_t taille, uint8_t* sortie, size_t capacite,
                                       size_t& produit) {
    produit = 0;
    // Padding adds 1 to 16 bytes: 5 bytes need 16, and 16 need 32 because a full block is added.
    // The upper limit keeps both the length and the padded result within int.
    if (capacite < (taille | 15) + 1 || taille > size_t(INT32_MAX) - 16) return false;
    if (!Demarrer(true, true, m_vecteur)) return false;
    int n1 = 0, n2 = 0;
    if (EVP_CipherUpdate(m_ctx[1], sortie, &n1, source, int(taille)) != 1 ||
        EVP_CipherFinal_ex(m_ctx[1], sortie + n1, &n2) != 1) {
        NoterErreur("EVP_EncryptUpdate");
        return false;
    }
    produit = size_t(n1) + size_t(n2);
    std::copy(m_vecteur, m_vecteur + 16, m_chaine);
    return true;
}

bool ChiffreurAes::DechiffrerAvecPadding(const uint8_t* source, size_t taille, uint8_t* sortie,
                                         size_t capacite, size_t& produit) {
    produit = 0;
    if (taille == 0 || taille % 16 != 0 || capacite < taille || taille > size_t(INT32_MAX)) return false;
    if (!Demarrer(false, true, m_vecteur)) return false;
    int n1 = 0, n2 = 0;
    const bool ok = EVP_CipherUpdate(m_ctx[0], sortie, &n1, source, int(taille)) == 1 &&
                    EVP_CipherFinal_ex(m_ctx[0], sortie + n1, &n2) == 1;
    // Done before ok is tested, so a wrong key also leaves the chain at the vector. sortie may by
    // then hold deciphered blocks, but produit stays 0.
    std::copy(m_vecteur, m_vecteur + 16, m_chaine);
    if (!ok) {
        // A bad padding is an expected answer (wrong key), not a fault to report.
        ERR_clear_error();
        return false;
    }
    produit = size_t(n1) + size_t(n2);
    return true;
}

bool ChiffreurAes::Blocs(uint8_t* donnees, size_t taille, bool chiffrer) {
    if (taille % 16 != 0 || taille > size_t(INT32_MAX)) return false;
    if (taille == 0) return true;
    uint8_t dernier[16];
    // Deciphering in place overwrites the ciphertext, so its last block is saved beforehand; when
    // enciphering, that block exists only afterwards.
    if (!chiffrer) std::copy(donnees + taille - 16, donnees + taille, dernier);
    if (!Demarrer(chiffrer, false, m_chaine)) return false;
    int n = 0;
    if (EVP_CipherUpdate(m_ctx[chiffrer], donnees, &n, donnees, int(taille)) != 1) {
        NoterErreur(chiffrer ? "EVP_EncryptUpdate" : "EVP_DecryptUpdate");
        return false;
    }
    // The next piece chains on the last cipher block of this one.
    if (chiffrer) std::copy(donnees + taille - 16, donnees + taille, dernier);
    // Reached only on success; a failed call leaves the chain where it was.
    std::copy(dernier, dernier + 16, m_chaine);
    return true;
}

bool ChiffreurAes::ChiffrerBlocs(uint8_t* donnees, size_t taille) {
    return Blocs(donnees, taille, true);
}

bool ChiffreurAes::DechiffrerBlocs(uint8_t* donnees, size_t taille) {
    return Blocs(donnees, taille, false);
}

void ChiffreurAes::NoterErreur(const char* etape) {
    m_erreur = ErreurOpenSsl(etape);
}

// ---- Random ------------------------------------------------------------------------

bool OctetsAleatoires(void* sortie, size_t taille, ErreurCrypto* erreur) {
    if (taille == 0) return true;
    if (taille > size_t(INT32_MAX) || RAND_bytes(static_cast<unsigned char*>(sortie), int(taille)) != 1) {
        if (erreur)
            *erreur = ErreurOpenSsl("RAND_bytes");
        else
            ERR_clear_error();
        return false;
    }
    return true;
}

bool EntierAleatoire(uint32_t borne, uint32_t& valeur, ErreurCrypto* erreur) {
    valeur = 0;
    if (borne == 0) return false;
    // Draws at or above the largest multiple of borne are thrown back, so every residue
    // is equally likely.
    const uint32_t limite = uint32_t(-borne) % borne;  // 2^32 mod borne
    for (;;) {
        uint32_t x;
        if (!OctetsAleatoires(&x, sizeof x, erreur)) return false;
        // For borne 10, limite is 6: draws 0 to 5 are refused, and the 4294967290 values left
        // divide evenly among ten residues. Less than half of the range is refused whatever the
        // borne, so the loop ends soon.
        if (x >= limite) {
            valeur = x % borne;
            return true;
        }
    }
}

// The last group is filled up with "=", so 4 bytes give 8 characters.
size_t EncoderBase64(const void* octets, size_t taille, char* sortie) {
    if (taille == 0) return 0;
    return size_t(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(sortie),
                                  static_cast<const unsigned char*>(octets), int(taille)));
}

}  // namespace orv::platform
