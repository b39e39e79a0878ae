/*
 * Enciphers data with AES-128 and wraps it into self-describing messages. The lower class turns a
 * raw, text-derived or random key into a platform cipher and checks sizes around each call to it.
 * The upper class builds its key from a text or from credentials and always works in CBC mode. Its
 * message starts with the initialisation vector (bytes 0 to 15), the MD5 of the clear data (16 to
 * 31), the total size (32 to 35) and the clear size (36 to 39); the ciphertext follows the header.
 * Reading checks the sizes, deciphers, then compares the digest.
 */
#include "network/frames/ChiffreurClientServeur.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <memory>

#include "foundation/runtime/Empreintes.h"
#include "platform/Crypto.h"

namespace orv {

// --- EExceptionChiffrement ---

EExceptionChiffrement::EExceptionChiffrement() : Exception(ChiffreurClientServeur_RS_EchecChiffrement) {}

// Code 0 means there is no system error to quote, so the general text is used without code or
// detail.
EExceptionChiffrement::EExceptionChiffrement(uint32_t ACode, const QString& ATexteSysteme)
    : Exception(ACode == 0 ? LoadResString(ChiffreurClientServeur_RS_EchecChiffrement)
                           : Format(LoadResString(ChiffreurClientServeur_RS_EchecChiffrementCode),
                                    {ACode, ATexteSysteme})),
      FCode(ACode) {}

EExceptionChiffrement::EExceptionChiffrement(const platform::ErreurCrypto& AErreur)
    : EExceptionChiffrement(AErreur.Code, AErreur.Message) {}

// --- TChiffreurAES128 ---

namespace {

// Any mode other than these two throws, and Creer calls this before it builds the cipher.
platform::ModeAes ModeAesDe(uint32_t AMode) {
    if (AMode == CRYPT_MODE_CBC) return platform::ModeAes::CBC;
    if (AMode == CRYPT_MODE_ECB) return platform::ModeAes::ECB;
    throw EExceptionChiffrement();
}

// An MD5 digest is 16 bytes, exactly the length of an AES-128 key, so a text of any length gives a
// usable key.
TypeCleAES128 CleDuTexteAes(QStringView ACle) {
    TypeEmpreinteMD5 md5;
    HacherMD5(ACle, md5);
    return md5;
}

TypeCleAES128 CleAleatoireAes() {
    TypeCleAES128 cle;
    platform::ErreurCrypto erreur;
    // A failed draw throws, so a key that was not filled is never returned.
    if (!platform::OctetsAleatoires(cle.data(), cle.size(), &erreur)) throw EExceptionChiffrement(erreur);
    return cle;
}

}  // namespace

TChiffreurAES128::TChiffreurAES128(const TypeCleAES128& ACle, uint32_t AMode) : FMode(AMode) {
    Creer(ACle);
}

TChiffreurAES128::TChiffreurAES128(QStringView ACle, uint32_t AMode) : FMode(AMode) {
    TypeCleAES128 cle = CleDuTexteAes(ACle);
    Creer(cle);
    std::fill(cle.begin(), cle.end(), 0);
}

TChiffreurAES128::TChiffreurAES128(uint32_t AMode) : FMode(AMode) {
    TypeCleAES128 cle = CleAleatoireAes();
    Creer(cle);
    std::fill(cle.begin(), cle.end(), 0);
}

TChiffreurAES128::~TChiffreurAES128() = default;

// Reads FMode, which each constructor sets in its initialiser list before calling this.
void TChiffreurAES128::Creer(const TypeCleAES128& ACle) {
    const platform::ModeAes mode = ModeAesDe(FMode);
    uint8_t cle[16];
    std::copy(ACle.begin(), ACle.end(), cle);
    FAes = std::make_unique<platform::ChiffreurAes>(cle, mode);
    std::fill(std::begin(cle), std::end(cle), 0);
    // The platform cipher reports a failed set-up through its state, so it is tested here and
    // turned into an exception.
    if (!FAes->Valide()) throw EExceptionChiffrement(FAes->Erreur());
}

TypeCleAES128 TChiffreurAES128::GetCle() const {
    TypeCleAES128 r;
    std::copy(FAes->Cle(), FAes->Cle() + 16, r.begin());
    return r;
}

TypeVecteurInitialisation TChiffreurAES128::GetVecteurInitialisation() const {
    TypeVecteurInitialisation r;
    std::copy(FAes->Vecteur(), FAes->Vecteur() + 16, r.begin());
    return r;
}

void TChiffreurAES128::SetVecteurInitialisation(const TypeVecteurInitialisation& AVecteur) {
    uint8_t v[16];
    std::copy(AVecteur.begin(), AVecteur.end(), v);
    FAes->DefinirVecteur(v);
}

TypeVecteurInitialisation TChiffreurAES128::GenererVecteurInitialisation() {
    // Vectors are drawn 64 at a time: each call to the generator costs a system call, more
    // than enciphering a small frame. They are public, so keeping a few ahead is harmless.
    struct TypeReserveVecteurs {
        uint8_t Octets[64 * 16];
        // Starting at the end marks the reserve as empty, so the first call in a thread fills it.
        size_t Position = sizeof Octets;
    };
    // One reserve per thread: no lock is needed, and two threads cannot be handed the same slot.
    thread_local TypeReserveVecteurs reserve;
    if (reserve.Position == sizeof reserve.Octets) {
        platform::ErreurCrypto erreur;
        if (!platform::OctetsAleatoires(reserve.Octets, sizeof reserve.Octets, &erreur))
            throw EExceptionChiffrement(erreur);
        // Moved back only after a successful draw: if the generator fails, the reserve still
        // counts as empty and the next call tries again. One fill of 1024 bytes then serves 64
        // calls.
        reserve.Position = 0;
    }
    TypeVecteurInitialisation v;
    std::copy(reserve.Octets + reserve.Position, reserve.Octets + reserve.Position + 16, v.begin());
    reserve.Position += 16;
    return v;
}

void TChiffreurAES128::Chiffrer(const void* ASource, int32_t n, void* ADestination, int32_t AOutSize) {
    // The output size must be the exact padded size, not merely large enough. The limit on n
    // leaves room for the padding, so the size computation cannot overflow an int32_t.
    if (n < 0 || n > INT32_MAX - 16 || AOutSize != TailleAvecPadding(n)) throw EExceptionChiffrement();
    size_t produit = 0;
    if (!FAes->ChiffrerAvecPadding(static_cast<const uint8_t*>(ASource), size_t(n),
                                   static_cast<uint8_t*>(ADestination), size_t(AOutSize), produit))
        throw EExceptionChiffrement(FAes->Erreur());
    if (produit != size_t(AOutSize)) throw EExceptionChiffrement();
}

QByteArray TChiffreurAES128::Chiffrer(const void* ASource, int32_t n) {
    // Checked here as well as in the overload below, because the padded size is computed for the
    // allocation before that overload runs.
    if (n < 0 || n > INT32_MAX - 16) throw EExceptionChiffrement();
    QByteArray r(TailleAvecPadding(n), Qt::Uninitialized);
    Chiffrer(ASource, n, r.data(), int32_t(r.size()));
    return r;
}

QByteArray TChiffreurAES128::Chiffrer(QByteArrayView AOctets) {
    // Tested before the cast, which would otherwise silently truncate a larger size.
    if (AOctets.size() > INT32_MAX - 16) throw EExceptionChiffrement();
    return Chiffrer(AOctets.data(), int32_t(AOctets.size()));
}

QByteArray TChiffreurAES128::Chiffrer(const QString& ATexte) {
    // The temporary UTF-8 bytes live until the end of the full expression, hence long enough for
    // the view passed on.
    return Chiffrer(QByteArrayView(ATexte.toUtf8()));
}

// Failure is returned, not thrown, with n left at 0. ADestination must hold ATaille bytes, since
// that is the capacity given to the platform. An empty input is a failure: padded ciphertext has
// at least one block, even for empty clear data.
bool TChiffreurAES128::TryDechiffrer(const void* ASource, void* ADestination, int32_t& n, int32_t ATaille) {
    n = 0;
    if (ATaille <= 0) return false;
    size_t produit = 0;
    if (!FAes->DechiffrerAvecPadding(static_cast<const uint8_t*>(ASource), size_t(ATaille),
                                     static_cast<uint8_t*>(ADestination), size_t(ATaille), produit))
        return false;
    n = int32_t(produit);
    return true;
}

QByteArray TChiffreurAES128::Dechiffrer(const void* ASource, int32_t ATaille) {
    if (ATaille < 0) throw EExceptionChiffrement();
    QByteArray r(ATaille, Qt::Uninitialized);
    int32_t n = 0;
    if (!TryDechiffrer(ASource, r.data(), n, ATaille)) throw EExceptionChiffrement();
    // The buffer was sized for the whole ciphertext; the padding's share is cut off once the real
    // length is known.
    r.truncate(n);
    return r;
}

QByteArray TChiffreurAES128::Dechiffrer(QByteArrayView AOctets) {
    if (AOctets.size() > INT32_MAX) throw EExceptionChiffrement();
    return Dechiffrer(AOctets.data(), int32_t(AOctets.size()));
}

// Works in place on whole blocks and adds no padding, so the caller must bring n to a multiple of
// 16: 32 is accepted, 20 throws.
void TChiffreurAES128::ChiffrerPaddingMaison(void* AData, int32_t n) {
    if (n < 0 || n % 16 != 0) throw EExceptionChiffrement();
    if (!FAes->ChiffrerBlocs(static_cast<uint8_t*>(AData), size_t(n)))
        throw EExceptionChiffrement(FAes->Erreur());
}

void TChiffreurAES128::DechiffrerPaddingMaison(void* AData, int32_t n) {
    if (n < 0 || n % 16 != 0) throw EExceptionChiffrement();
    if (!FAes->DechiffrerBlocs(static_cast<uint8_t*>(AData), size_t(n)))
        throw EExceptionChiffrement(FAes->Erreur());
}

// --- TChiffreurClientServeur ---

namespace {

// The separators keep field boundaries in the key text: without them, login "ab" with password "c"
// and login "a" with password "bc" would give the same text and so the same key.
constexpr QChar SeparateurLoginMotDePasse(char16_t(0x1F));
constexpr QChar SeparateurIdentites(char16_t(0x1E));

TypeEmpreinteMD5 Md5DuClair(const void* AClair, int32_t n) {
    TypeEmpreinteMD5 md5;
    EmpreinteMD5(AClair, size_t(n), md5);
    return md5;
}

}  // namespace

QString TChiffreurClientServeur::TexteCleIdentification(const TypeLoginCrypte& ALogin,
                                                        const TypeLoginCrypte& ALoginEtendu) {
    return ALogin.VersChaine() + SeparateurIdentites + ALoginEtendu.VersChaine();
}

// The order of the fields and the separators are part of the key: both ends must build the
// identical text, or they derive different keys and cannot read each other.
QString TChiffreurClientServeur::TexteCleAuthentification(const TypeLoginCrypte& ALogin,
                                                          const TypeMotDePasseCrypte& AMotDePasse,
                                                          const TypeLoginCrypte& ALoginEtendu,
                                                          const TypeMotDePasseCrypte& AMotDePasseEtendu) {
    return ALogin.VersChaine() + SeparateurLoginMotDePasse + AMotDePasse.GetValeur() + SeparateurIdentites +
           ALoginEtendu.VersChaine() + SeparateurLoginMotDePasse + AMotDePasseEtendu.GetValeur();
}

TChiffreurClientServeur::TChiffreurClientServeur(QStringView ACleTexte)
    : FChiffreur(ACleTexte, CRYPT_MODE_CBC) {}

TChiffreurClientServeur::TChiffreurClientServeur(const TypeLoginCrypte& ALogin,
                                                 const TypeLoginCrypte& ALoginEtendu)
    : FChiffreur(TexteCleIdentification(ALogin, ALoginEtendu), CRYPT_MODE_CBC) {}

TChiffreurClientServeur::TChiffreurClientServeur(const TypeLoginCrypte& ALogin,
                                                 const TypeMotDePasseCrypte& AMotDePasse,
                                                 const TypeLoginCrypte& ALoginEtendu,
                                                 const TypeMotDePasseCrypte& AMotDePasseEtendu)
    : FChiffreur(TexteCleAuthentification(ALogin, AMotDePasse, ALoginEtendu, AMotDePasseEtendu),
                 CRYPT_MODE_CBC) {}

TChiffreurClientServeur::~TChiffreurClientServeur() = default;

// Validates the header before anything is deciphered or allocated from it. The announced total
// must equal the size received, and the clear size must lead back to that same total.
int32_t TChiffreurClientServeur::TailleApresDechiffrement(const void* ABloc, int32_t ATaille) {
    if (ATaille < TailleEntete) throw EExceptionChiffrement();
    const auto* p = static_cast<const uint8_t*>(ABloc);
    const int32_t total = qFromLittleEndian<int32_t>(p + 32);
    const int32_t n = qFromLittleEndian<int32_t>(p + 36);
    // The range test on n precedes TailleApresChiffrement, so a huge announced size cannot
    // overflow that computation.
    if (total != ATaille || n < 0 || n > INT32_MAX - 16 - TailleEntete ||
        TailleApresChiffrement(n) != ATaille)
        throw EExceptionChiffrement();
    return n;
}

void TChiffreurClientServeur::Chiffrer(const void* AClair, int32_t n, void* ADestination, int32_t AOutSize) {
    if (n < 0 || n > INT32_MAX - 16 - TailleEntete || AOutSize != TailleApresChiffrement(n))
        throw EExceptionChiffrement();
    // Each message gets its own vector, written in its header because the reader needs it to
    // decipher.
    const TypeVecteurInitialisation vecteur = TChiffreurAES128::GenererVecteurInitialisation();
    const TypeEmpreinteMD5 md5 = Md5DuClair(AClair, n);
    auto* d = static_cast<uint8_t*>(ADestination);
    std::copy(vecteur.begin(), vecteur.end(), d);
    std::copy(md5.begin(), md5.end(), d + 16);
    qToLittleEndian<int32_t>(AOutSize, d + 32);
    qToLittleEndian<int32_t>(n, d + 36);
    // Set right before enciphering, so the cipher starts from the vector the header announces and
    // not from the state a previous message left.
    FChiffreur.SetVecteurInitialisation(vecteur);
    FChiffreur.Chiffrer(AClair, n, d + TailleEntete, AOutSize - TailleEntete);
}

QByteArray TChiffreurClientServeur::Chiffrer(QByteArrayView AClair) {
    if (AClair.size() > INT32_MAX - 16 - TailleEntete) throw EExceptionChiffrement();
    const int32_t n = int32_t(AClair.size());
    QByteArray r(TailleApresChiffrement(n), Qt::Uninitialized);
    Chiffrer(AClair.data(), n, r.data(), int32_t(r.size()));
    return r;
}

// Two kinds of failure: a malformed header, or an n that differs from the announced clear size,
// throws; ciphertext that does not decipher or does not match its digest returns false.
bool TChiffreurClientServeur::TryDechiffrer(const void* ABloc, int32_t ATaille, void* ADestination,
                                            int32_t n) {
    if (n != TailleApresDechiffrement(ABloc, ATaille)) throw EExceptionChiffrement();
    const auto* p = static_cast<const uint8_t*>(ABloc);
    TypeVecteurInitialisation vecteur;
    std::copy(p, p + 16, vecteur.begin());
    FChiffreur.SetVecteurInitialisation(vecteur);
    // Into a scratch buffer first: the destination sees only data that passed the digest.
    const int32_t tailleChiffre = ATaille - TailleEntete;
    const auto clair = std::make_unique_for_overwrite<uint8_t[]>(size_t(tailleChiffre));
    int32_t lu = 0;
    // A wrong key can still yield padding that looks valid, so the length obtained is compared
    // with the announced one, and the digest is checked after it.
    if (!FChiffreur.TryDechiffrer(p + TailleEntete, clair.get(), lu, tailleChiffre) || lu != n) return false;
    const TypeEmpreinteMD5 md5 = Md5DuClair(clair.get(), n);
    if (!std::equal(md5.begin(), md5.end(), p + 16)) return false;
    // With n at 0 nothing is copied, so the destination pointer is not used.
    if (n > 0) std::memcpy(ADestination, clair.get(), size_t(n));
    return true;
}

void TChiffreurClientServeur::Dechiffrer(const void* ABloc, int32_t ATaille, void* ADestination, int32_t n) {
    if (!TryDechiffrer(ABloc, ATaille, ADestination, n)) throw EExceptionChiffrement();
}

QByteArray TChiffreurClientServeur::Dechiffrer(QByteArrayView ABloc) {
    if (ABloc.size() > INT32_MAX) throw EExceptionChiffrement();
    const int32_t taille = int32_t(ABloc.size());
    // The header is checked here first because its clear size decides the allocation; the call
    // below checks it again.
    const int32_t n = TailleApresDechiffrement(ABloc.data(), taille);
    QByteArray r(n, Qt::Uninitialized);
    Dechiffrer(ABloc.data(), taille, r.data(), n);
    return r;
}

// Computed from the challenge's bytes alone, without the cipher or its vector, so calling it
// between messages disturbs nothing.
TChiffreurClientServeur::TypeChallenge TChiffreurClientServeur::PreuveChallenge(
    const TypeChallenge& AChallenge) {
    TypeEmpreinteMD5 md5;
    EmpreinteMD5(AChallenge.data(), AChallenge.size(), md5);
    return md5;
}

}  // namespace orv
