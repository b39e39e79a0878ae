/*
 * Computes digests, converts bytes to and from hexadecimal, and scrambles short data by XOR with a
 * generated keystream. Buffers, byte arrays, texts and streams all end in one computation object,
 * which loads the provider first and turns a failed step into an exception. Scrambling writes a
 * fresh key at the head of the buffer and runs the keystream over what follows; reading runs the
 * same keystream over a work copy, so the stored buffer stays unchanged. The provider flag, seeds
 * and random state are atomics shared by the threads, while prepared generators are cached per
 * thread.
 */
#include "foundation/runtime/Empreintes.h"

#include <QBuffer>
#include <QDateTime>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <span>
#include <vector>

#include "platform/Locale.h"

namespace orv {

// ---- Digests --------------------------------------------------------------------

namespace {

std::atomic<bool> g_fournisseurCharge{false};

[[noreturn]] void ErreurHachage(const platform::ErreurCrypto& e) {
    throw Exception(Empreintes_RS_EchecHachage, {e.Code, e.Message});
}

// Feeds a digest computation and reads its value, with the checks of every digest.
class Hachage {
public:
    // The inner parentheses make this a comma expression: the provider is loaded before `m_calcul`
    // is constructed, and if loading raises, no computation is started.
    explicit Hachage(TypeAlgoHachage algo) : m_calcul((TSingletonCryptographieMS::Initialiser(), algo)) {
        if (!m_calcul.Valide()) ErreurHachage(m_calcul.Erreur());
    }
    void Ajouter(const void* donnees, size_t taille) {
        if (!m_calcul.Ajouter(donnees, taille)) ErreurHachage(m_calcul.Erreur());
    }
    // The digest goes to a local buffer first and is copied only once its size is confirmed, so a
    // mismatch never writes to `empreinte`.
    void Terminer(uint8_t* empreinte, size_t longueurAttendue) {
        uint8_t valeur[64];
        size_t taille = 0;
        if (!m_calcul.Terminer(valeur, sizeof valeur, taille)) ErreurHachage(m_calcul.Erreur());
        if (taille != longueurAttendue) throw Exception(Empreintes_RS_TailleHachage);
        std::memcpy(empreinte, valeur, taille);
    }

private:
    platform::CalculEmpreinte m_calcul;
};

}  // namespace

void TSingletonCryptographieMS::Initialiser() {
    if (g_fournisseurCharge.load()) return;
    if (!platform::ChargerFournisseur())
        throw Exception(Empreintes_RS_FournisseurNonCharge, {platform::NomFournisseurCrypto()});
    // Several threads may load the provider at once, but only the one that turns the flag from
    // false to true registers the finaliser. A failed load leaves the flag false.
    if (!g_fournisseurCharge.exchange(true)) Recenser(&TSingletonCryptographieMS::Finaliser);
}

bool TSingletonCryptographieMS::EstInitialise() {
    return g_fournisseurCharge.load();
}

void TSingletonCryptographieMS::Finaliser() {
    // The next digest after this loads the provider and registers the finaliser again.
    g_fournisseurCharge = false;
}

// The expected length comes before the output pointer here, the reverse of the other Hacher
// functions.
void Hacher(TypeAlgoHachage algo, const void* tampon, size_t taille, size_t longueurAttendue,
            uint8_t* empreinte) {
    Hachage h(algo);
    h.Ajouter(tampon, taille);
    h.Terminer(empreinte, longueurAttendue);
}

void HacherOctets(TypeAlgoHachage algo, QByteArrayView octets, uint8_t* empreinte, size_t longueurAttendue) {
    Hacher(algo, octets.data(), size_t(octets.size()), longueurAttendue, empreinte);
}

void HacherTexte(TypeAlgoHachage algo, QStringView texte, uint8_t* empreinte, size_t longueurAttendue) {
    // The temporary UTF-8 array lives until the call returns, so the view passed on stays valid.
    HacherOctets(algo, texte.toUtf8(), empreinte, longueurAttendue);
}

void HacherFlux(TypeAlgoHachage algo, QIODevice& flux, uint8_t* empreinte, size_t longueurAttendue) {
    // An in-memory stream hands over its whole content without being read, so its position does
    // not move.
    if (auto* memoire = qobject_cast<QBuffer*>(&flux)) {
        HacherOctets(algo, memoire->data(), empreinte, longueurAttendue);
        return;
    }
    constexpr qint64 TailleMorceau = 16384;
    Hachage h(algo);
    if (flux.isSequential()) {
        // Nothing to rewind: digest what the stream still has.
        std::vector<char> morceau(TailleMorceau);
        for (qint64 lu; (lu = flux.read(morceau.data(), TailleMorceau)) > 0;)
            h.Ajouter(morceau.data(), size_t(lu));
        h.Terminer(empreinte, longueurAttendue);
        return;
    }
    const qint64 position = flux.pos();
    // Declared before the first seek so that its destructor puts the position back on every way
    // out, exceptions included.
    struct Restaurer {
        QIODevice& f;
        qint64 p;
        ~Restaurer() { f.seek(p); }
    } restaurer{flux, position};
    if (!flux.seek(0)) throw EReadError(RTLConsts_SReadError);
    std::vector<char> morceau(TailleMorceau);
    // The size is taken once, and a short read only lowers `reste` by what arrived. A stream of
    // 40000 bytes is read as 16384, 16384 and 7232 when each read is full.
    for (qint64 reste = flux.size(); reste > 0;) {
        const qint64 lu = flux.read(morceau.data(), std::min(reste, TailleMorceau));
        if (lu <= 0) throw EReadError(RTLConsts_SReadError);
        h.Ajouter(morceau.data(), size_t(lu));
        reste -= lu;
    }
    h.Terminer(empreinte, longueurAttendue);
}

void EmpreinteMD5(const void* tampon, size_t taille, TypeEmpreinteMD5& empreinte) {
    Hacher(CALG_MD5, tampon, taille, empreinte.size(), empreinte.data());
}

void EmpreinteMD5Octets(QByteArrayView octets, TypeEmpreinteMD5& empreinte) {
    HacherOctets(CALG_MD5, octets, empreinte.data(), empreinte.size());
}

void HacherMD5(QStringView texte, TypeEmpreinteMD5& empreinte) {
    HacherTexte(CALG_MD5, texte, empreinte.data(), empreinte.size());
}

void EmpreinteMD5Flux(QIODevice& flux, TypeEmpreinteMD5& empreinte) {
    HacherFlux(CALG_MD5, flux, empreinte.data(), empreinte.size());
}

void EmpreinteSHA256(const void* tampon, size_t taille, TypeEmpreinteSHA256& empreinte) {
    Hacher(CALG_SHA_256, tampon, taille, empreinte.size(), empreinte.data());
}

QString EmpreinteMD5VersHexa(const TypeEmpreinteMD5& empreinte) {
    return TamponVersHexa(empreinte.data(), empreinte.size());
}

bool EmpreintesMD5Egales(const TypeEmpreinteMD5& a, const TypeEmpreinteMD5& b) {
    return a == b;
}

// ---- Hexadecimal text -----------------------------------------------------------

namespace {
constexpr char16_t ChiffresHexa[] = u"0123456789ABCDEF";

// Gives 0 to 15, or -1 for anything else, lower-case letters included; callers test for a negative
// value.
int ValeurChiffre(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}
}  // namespace

QString TamponVersHexa(const void* tampon, size_t taille) {
    const auto* octets = static_cast<const uint8_t*>(tampon);
    // The text can start uninitialised because the loop writes exactly two characters per byte:
    // 0x3F gives "3" then "F".
    QString texte(qsizetype(2 * taille), Qt::Uninitialized);
    QChar* p = texte.data();
    for (size_t i = 0; i < taille; ++i) {
        *p++ = QChar(ChiffresHexa[octets[i] >> 4]);
        *p++ = QChar(ChiffresHexa[octets[i] & 0x0F]);
    }
    return texte;
}

bool TryHexaVersTampon(QStringView texte, void* tampon, size_t taille) {
    // Checking the length first keeps both indexes below inside the text.
    if (size_t(texte.size()) != 2 * taille) return false;
    auto* octets = static_cast<uint8_t*>(tampon);
    for (size_t i = 0; i < taille; ++i) {
        const int haut = ValeurChiffre(texte[qsizetype(2 * i)]);
        const int bas = ValeurChiffre(texte[qsizetype(2 * i + 1)]);
        if (haut < 0 || bas < 0) return false;
        octets[i] = uint8_t(haut << 4 | bas);
    }
    return true;
}

void HexaVersTampon(QStringView texte, void* tampon, size_t taille) {
    if (!TryHexaVersTampon(texte, tampon, taille)) throw EConvertError(Empreintes_RS_HexaIncorrecte);
}

// ---- Reversible scrambler -------------------------------------------------------

namespace {

// Buffers scrambled under these defaults can no longer be read if the values change.
constexpr TypeGrainesCryptage GrainesParDefaut{0x4B7A, 0xE319, 0x2D86, 0x9C51};
constexpr size_t LongueurCle = 4;
// Must equal the size of the table `T` in TypeGenerateurCryptage, since MotSuivant reduces its
// index modulo this number.
constexpr size_t TailleTable = 146;

// The four words share one 64-bit value, the first in the low bits, so a reader never sees a
// mixture of old and new seeds.
std::atomic<uint64_t> g_graines{uint64_t(GrainesParDefaut[0]) | uint64_t(GrainesParDefaut[1]) << 16 |
                                uint64_t(GrainesParDefaut[2]) << 32 | uint64_t(GrainesParDefaut[3]) << 48};
std::atomic<uint32_t> g_aleatoire{0};

inline uint16_t Echanger(uint16_t v) {
    // The shift is done in a wider int and the cast drops the excess bits: 0x1234 becomes 0x3412.
    return uint16_t(v << 8 | v >> 8);
}

// One step on the pair (x, y) with counter c; the output is the new y.
inline uint16_t Pas(uint16_t& x, uint16_t& y, uint16_t& c) {
    // The sum wraps modulo 65536. From x = 1, y = 2, c = 0 it is 3, which leaves c = 1, x = 2 and
    // y = 0x0300.
    const uint16_t t = uint16_t(x + y + c);
    ++c;
    x = y;
    y = Echanger(t);
    return y;
}

}  // namespace

TypeGrainesCryptage GrainesCryptageParDefaut() {
    return GrainesParDefaut;
}

TypeGrainesCryptage GrainesCryptage() {
    const uint64_t g = g_graines.load();
    return {uint16_t(g), uint16_t(g >> 16), uint16_t(g >> 32), uint16_t(g >> 48)};
}

void DefinirGrainesCryptage(const TypeGrainesCryptage& graines) {
    g_graines = uint64_t(graines[0]) | uint64_t(graines[1]) << 16 | uint64_t(graines[2]) << 32 |
                uint64_t(graines[3]) << 48;
}

namespace {

// Mixes each key byte into all four words, then fills the table from the A pair. The order of the
// steps defines the keystream, so changing it makes stored buffers unreadable. A 4-byte key takes
// 16 steps plus 146 for the table, so `C` leaves here at 162 and MotSuivant continues from there;
// `D` stays at 1 until the first word is drawn.
void InitialiserGenerateurGraines(TypeGenerateurCryptage& e, const TypeGrainesCryptage& g, const uint8_t* cle,
                                  size_t longueurCle) {
    e.A0 = g[0];
    e.B0 = g[1];
    e.A1 = g[2];
    e.B1 = g[3];
    e.C = 0;
    e.D = 1;
    for (size_t i = 0; i < longueurCle; ++i) {
        const uint16_t k = cle[i];
        Pas(e.A0, e.A1, e.C);
        e.A0 = uint16_t(e.A1 + k);
        Pas(e.A0, e.B1, e.C);
        e.B0 = uint16_t(e.B1 + k);
        Pas(e.B0, e.A1, e.C);
        e.A1 = uint16_t(e.A1 + k);
        Pas(e.B0, e.B1, e.C);
        e.B1 = uint16_t(e.B1 + k);
    }
    for (uint16_t& t : e.T) t = Pas(e.A0, e.A1, e.C);
}

// The generator's start for a field's key. Its table takes 146 steps to fill, and the
// comparisons of an index of logins decipher the same few fields again and again: each
// thread keeps the starts of the keys it met last, tagged with the seeds they were made from.
const TypeGenerateurCryptage& DepartGenerateur(const uint8_t* cle) {
    // `Valide` tells an unused slot from one that really holds key 0.
    struct TDepart {
        uint64_t Graines = 0;
        uint32_t Cle = 0;
        bool Valide = false;
        TypeGenerateurCryptage Etat;
    };
    thread_local std::array<TDepart, 256> departs;
    const uint64_t graines = g_graines.load(std::memory_order_relaxed);
    uint32_t k = 0;
    // The number serves only to find and tag the slot. The generator is fed the key bytes
    // themselves, so the machine's byte order does not affect the keystream.
    std::memcpy(&k, cle, LongueurCle);
    // The top 8 bits of the 32-bit product select one of the 256 slots; key 1 falls in slot 158.
    // Two keys that share a slot replace each other.
    TDepart& d = departs[(k * 2654435761u) >> 24];
    // Comparing the seeds as well means that setting new ones needs no clearing of the cache.
    if (!d.Valide || d.Cle != k || d.Graines != graines) {
        const TypeGrainesCryptage g{uint16_t(graines), uint16_t(graines >> 16), uint16_t(graines >> 32),
                                    uint16_t(graines >> 48)};
        InitialiserGenerateurGraines(d.Etat, g, cle, LongueurCle);
        d.Graines = graines;
        d.Cle = k;
        d.Valide = true;
    }
    return d.Etat;
}

}  // namespace

void InitialiserGenerateur(TypeGenerateurCryptage& e, const uint8_t* cle, size_t longueurCle) {
    InitialiserGenerateurGraines(e, GrainesCryptage(), cle, longueurCle);
}

// The B pair chooses a table entry, which is the word returned, and the A pair supplies its
// replacement. The entry must be saved before it is overwritten.
uint16_t MotSuivant(TypeGenerateurCryptage& e) {
    const size_t index = Pas(e.B0, e.B1, e.D) % TailleTable;
    const uint16_t resultat = e.T[index];
    e.T[index] = Pas(e.A0, e.A1, e.C);
    return resultat;
}

uint32_t GraineAleatoire() {
    uint32_t etat = g_aleatoire.load();
    for (;;) {
        // `etat` must keep the value read, as the exchange compares against it; on failure it
        // receives the current state and the step is computed again.
        uint32_t depart = etat;
        // Setting the lowest bit keeps the starting value from being 0.
        if (depart == 0) depart = uint32_t(QDateTime::currentMSecsSinceEpoch()) | 1;
        const uint32_t suivant = depart * 0x08088405u + 1;
        if (g_aleatoire.compare_exchange_weak(etat, suivant)) return suivant;
    }
}

void CrypterTampon(void* tampon, size_t taille, size_t longueurCle, int mode) {
    // Returning here also keeps the unsigned subtraction below from wrapping.
    if (taille <= longueurCle) return;
    const size_t n = taille - longueurCle;
    if (mode == MODE_CRYPTAGE_LARGE && n % 2 != 0) throw ERangeError(Empreintes_RS_TamponImpair);
    // With a 4-byte key, 12 bytes give 4 words. In mode 1, 11 bytes give 3 words and the last byte
    // is not touched.
    const size_t mots = n / 2;
    if (mots == 0) return;
    auto* octets = static_cast<uint8_t*>(tampon);
    TypeGenerateurCryptage etat;
    // The cached start is copied, since drawing words changes the generator. Other key lengths are
    // prepared from scratch.
    if (longueurCle == LongueurCle)
        etat = DepartGenerateur(octets);
    else
        InitialiserGenerateur(etat, octets, longueurCle);
    uint8_t* p = octets + longueurCle;
    for (size_t i = 0; i < mots; ++i, p += 2) {
        // Words are put together low byte first by hand, so a buffer reads the same on any
        // machine.
        const uint16_t mot = uint16_t(p[0] | p[1] << 8) ^ MotSuivant(etat);
        p[0] = uint8_t(mot);
        p[1] = uint8_t(mot >> 8);
    }
}

void CrypterDonneesDansTampon(const void* donnees, size_t longueur, void* tampon, int mode, size_t taille) {
    if (taille < LongueurCle) throw ERangeError(SysConst_SRangeError);
    auto* octets = static_cast<uint8_t*>(tampon);
    // Clearing first supplies the zeros behind short data, so `donnees` must not lie inside
    // `tampon`.
    std::memset(octets, 0, taille);
    const uint32_t cle = GraineAleatoire();
    // Lowest byte first: key 0x11223344 is stored as 44 33 22 11.
    for (size_t i = 0; i < LongueurCle; ++i) octets[i] = uint8_t(cle >> (8 * i));
    const size_t m = std::min(taille - LongueurCle, longueur);
    if (m > 0) std::memcpy(octets + LongueurCle, donnees, m);
    CrypterTampon(octets, taille, LongueurCle, mode);
}

void DecrypterTamponEnDonnees(const void* tampon, size_t longueur, void* donnees, int mode,
                              size_t tailleSortie) {
    // The output is cleared before the input is read, so the two must not overlap. Input no longer
    // than the key leaves only zeros.
    std::memset(donnees, 0, tailleSortie);
    if (longueur <= LongueurCle) return;
    // Fields of records (logins, passwords) are short: their work copy stays on the stack,
    // as the comparisons of a users index decipher two of them at each step.
    std::array<uint8_t, 256> pile;
    std::vector<uint8_t> tas;
    uint8_t* travail = pile.data();
    // 256 bytes still fit on the stack; from 257 the copy goes to the heap.
    if (longueur > pile.size()) {
        tas.resize(longueur);
        travail = tas.data();
    }
    std::memcpy(travail, tampon, longueur);
    CrypterTampon(travail, longueur, LongueurCle, mode);
    std::memcpy(donnees, travail + LongueurCle, std::min(longueur - LongueurCle, tailleSortie));
}

void CrypterChaineDansTampon(QStringView texte, void* tampon, size_t taille) {
    // UTF-16LE bytes, whatever the machine's byte order.
    QByteArray octets(texte.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < texte.size(); ++i) {
        octets[2 * i] = char(texte[i].unicode() & 0xFF);
        octets[2 * i + 1] = char(texte[i].unicode() >> 8);
    }
    // The wide mode needs an even `taille`. A 24-byte buffer keeps 10 characters, and a text that
    // fills it has no terminating zero.
    CrypterDonneesDansTampon(octets.constData(), size_t(octets.size()), tampon, MODE_CRYPTAGE_LARGE, taille);
}

QString DecrypterTamponEnChaine(const void* tampon, size_t taille) {
    if (taille <= LongueurCle) return {};
    std::array<uint8_t, 256> pile;
    std::vector<uint8_t> tas;
    std::span<uint8_t> octets(pile.data(), taille - LongueurCle);
    if (octets.size() > pile.size()) {
        tas.resize(octets.size());
        octets = tas;
    }
    DecrypterTamponEnDonnees(tampon, taille, octets.data(), MODE_CRYPTAGE_LARGE, octets.size());
    // UTF-16LE up to the first NUL, made in one piece.
    size_t n = 0;
    while (n + 1 < octets.size() && (octets[n] | octets[n + 1]) != 0) n += 2;
    // `n` counts bytes and stops before the zero character: 41 00 42 00 00 00 gives n = 4, hence
    // two characters. Without a zero the whole data area is text.
    QString texte(qsizetype(n / 2), Qt::Uninitialized);
    for (size_t i = 0; i < n; i += 2)
        texte[qsizetype(i / 2)] = QChar(char16_t(octets[i] | octets[i + 1] << 8));
    return texte;
}

QByteArray DecrypterTamponEnChaineAnsi(const void* tampon, size_t taille) {
    if (taille <= LongueurCle) return {};
    std::vector<uint8_t> octets(taille - LongueurCle);
    DecrypterTamponEnDonnees(tampon, taille, octets.data(), MODE_CRYPTAGE_OCTETS, octets.size());
    const auto fin = std::find(octets.begin(), octets.end(), uint8_t(0));
    // When no zero byte is found, `fin` is the end and all the data is returned.
    return QByteArray(reinterpret_cast<const char*>(octets.data()), qsizetype(fin - octets.begin()));
}

int ComparerChainesCryptees(const void* a, const void* b, size_t taille) {
    // Different bytes do not prove different texts, as each scramble draws its own key; only
    // identical buffers can skip the unscrambling.
    if (a == b || std::memcmp(a, b, taille) == 0) return 0;
    const int r = AnsiCompareText(DecrypterTamponEnChaine(a, taille), DecrypterTamponEnChaine(b, taille));
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

}  // namespace orv
