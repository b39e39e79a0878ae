#include "platform/Crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>

namespace orv::platform {

namespace {

const EVP_MD* Algorithme(AlgoEmpreinte algo) {
    return algo == AlgoEmpreinte::MD5 ? EVP_md5() : EVP_sha256();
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
    uint8_t tampon[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_DigestFinal_ex(m_ctx, tampon, &n) != 1) {
        NoterErreur("EVP_DigestFinal_ex");
        return false;
    }
    taille = n;
    if (n > capacite) return false;
    std::copy(tampon, tampon + n, sortie);
    return true;
}

void CalculEmpreinte::NoterErreur(const char* etape) {
    const unsigned long code = ERR_get_error();
    m_erreur.Code = uint32_t(code);
    if (code != 0) {
        char texte[256];
        ERR_error_string_n(code, texte, sizeof texte);
        m_erreur.Message = QString::fromUtf8(texte);
    } else {
        m_erreur.Message = QString::fromLatin1(etape) + QStringLiteral(" failed");
    }
    ERR_clear_error();
}

}  // namespace orv::platform
