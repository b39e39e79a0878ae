#include "network/frames/CodecTrames.h"

#include <zlib.h>

#include <QScopeGuard>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <new>

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "network/frames/ChiffreurClientServeur.h"

namespace orv {

namespace {

// An inflated message never exceeds its header and the largest parameters.
constexpr int64_t cTailleMaximaleMessage = int64_t(cTailleEnteteOrdre) + TailleMaximaleOrdre;

void EcrireEntier32Ip(char* p, uint32_t v) {
    qToLittleEndian(v, p);
}
uint32_t LireEntier32Ip(const uint8_t* p) {
    return qFromLittleEndian<uint32_t>(p);
}

}  // namespace

namespace {

class TChiffreurTramesAES : public IChiffreurTrames {
public:
    int32_t TailleApresChiffrement(int32_t n) override {
        return TChiffreurClientServeur::TailleApresChiffrement(n);
    }
    int32_t TailleApresDechiffrement(const uint8_t* aBloc, int32_t aTaille) override {
        return TChiffreurClientServeur::TailleApresDechiffrement(aBloc, aTaille);
    }
    void Chiffrer(const QString& aCle, const uint8_t* aClair, int32_t n, uint8_t* aDestination,
                  int32_t aTailleSortie) override {
        Chiffreur(aCle).Chiffrer(aClair, n, aDestination, aTailleSortie);
    }
    bool TryDechiffrer(const QString& aCle, const uint8_t* aBloc, int32_t aTaille, uint8_t* aDestination,
                       int32_t n) override {
        return Chiffreur(aCle).TryDechiffrer(aBloc, aTaille, aDestination, n);
    }

private:
    // A connection uses two key texts, one per direction.
    TChiffreurClientServeur& Chiffreur(const QString& aCle) {
        for (auto& c : FCaches)
            if (c.Chiffreur && c.Cle == aCle) return *c.Chiffreur;
        auto& c = FCaches[FProchain];
        FProchain = (FProchain + 1) % 2;
        c.Chiffreur.reset();
        c.Chiffreur = std::make_unique<TChiffreurClientServeur>(aCle);
        c.Cle = aCle;
        return *c.Chiffreur;
    }
    struct TCache {
        QString Cle;
        std::unique_ptr<TChiffreurClientServeur> Chiffreur;
    };
    TCache FCaches[2];
    int FProchain = 0;
};

}  // namespace

std::unique_ptr<IChiffreurTrames> CreerChiffreurTramesAES() {
    return std::make_unique<TChiffreurTramesAES>();
}

// One inflate stream reused from packet to packet, and its output buffer: the message
// handed out shares it until its reader lets it go, after which the next packet inflates
// into it again without a new allocation (a large one costs page faults every time).
struct TDecodeurTrames::TInflateur {
    z_stream Flux{};
    bool Pret = false;
    QByteArray Sortie;
    ~TInflateur() {
        if (Pret) inflateEnd(&Flux);
    }
};

TDecodeurTrames::TDecodeurTrames() : FInflateur(std::make_unique<TInflateur>()) {}
TDecodeurTrames::~TDecodeurTrames() = default;

// --- messages and carriers

namespace {

// The head of an order message, at the start of `p`.
void EcrireEnteteOrdre(char* p, const TypeInfosEchange& aDestination, uint32_t aOrdreId, uint32_t aTaille,
                       uint8_t aVersion) {
    p[cOffsetVersionOrdre] = char(aVersion ? aVersion : VersionProtocole);
    p[cOffsetReserveOrdre] = 0;
    EcrireEntier32Ip(p + cOffsetOrdreID, aOrdreId);
    EcrireEntier32Ip(p + cOffsetIdentConnexion, uint32_t(aDestination.IdentConnexion));
    p[cOffsetGenre] = char(aDestination.Genre);
    EcrireEntier32Ip(p + cOffsetTailleParametre, aTaille);
}

}  // namespace

QByteArray ConstruireMessageOrdre(const TypeInfosEchange& aDestination, uint32_t aOrdreId,
                                  const uint8_t* aParametre, uint32_t aTaille, uint8_t aVersion) {
    QByteArray m(qsizetype(cTailleEnteteOrdre) + aTaille, Qt::Uninitialized);
    EcrireEnteteOrdre(m.data(), aDestination, aOrdreId, aTaille, aVersion);
    if (aTaille) std::memcpy(m.data() + cTailleEnteteOrdre, aParametre, aTaille);
    return m;
}

namespace {

// The carrier appended to `r`, which holds room enough.
void AjouterEnvoiOrdreReseau(QByteArray& r, const TypeInfosEchange& aDestination,
                             const TypeChaineCourte128& aClasse, uint32_t aValeur,
                             uint32_t aIdentInterlocuteur, const uint8_t* aDonnees, uint32_t aTaille) {
    char tete[7] = {char(VersionProtocole), 0};
    EcrireEntier32Ip(tete + 2, uint32_t(aDestination.IdentConnexion));
    tete[6] = char(aDestination.Genre);
    r.append(tete, 7);
    aClasse.EcrireOctets(r);
    char fin[12];
    EcrireEntier32Ip(fin, aValeur);
    EcrireEntier32Ip(fin + 4, aIdentInterlocuteur);
    EcrireEntier32Ip(fin + 8, aTaille);
    r.append(fin, 12);
    if (aTaille) r.append(reinterpret_cast<const char*>(aDonnees), aTaille);
}

void AjouterReponseOrdreReseau(QByteArray& r, const TypeChaineCourte128& aClasse, const uint8_t* aDonnees,
                               uint32_t aTaille) {
    aClasse.EcrireOctets(r);
    char n[4];
    EcrireEntier32Ip(n, aTaille);
    r.append(n, 4);
    if (aTaille) r.append(reinterpret_cast<const char*>(aDonnees), aTaille);
}

// An order message whose parameters are the carrier `ajouter` writes, built in place:
// a 1 MB call is not copied once more from the carrier into the message.
template <class F>
QByteArray MessageOrdreEnPlace(const TypeInfosEchange& aDestination, uint32_t aOrdreId, uint32_t aTaille,
                               F&& ajouter) {
    QByteArray m;
    m.reserve(qsizetype(cTailleEnteteOrdre) + aTaille);
    m.resize(cTailleEnteteOrdre);
    ajouter(m);
    EcrireEnteteOrdre(m.data(), aDestination, aOrdreId, uint32_t(m.size() - cTailleEnteteOrdre), 0);
    return m;
}

}  // namespace

QByteArray ConstruireEnvoiOrdreReseau(const TypeInfosEchange& aDestination,
                                      const TypeChaineCourte128& aClasse, uint32_t aValeur,
                                      uint32_t aIdentInterlocuteur, const uint8_t* aDonnees,
                                      uint32_t aTaille) {
    QByteArray r;
    r.reserve(qsizetype(cTailleFixeEnvoiOrdreReseau) + aTaille);
    AjouterEnvoiOrdreReseau(r, aDestination, aClasse, aValeur, aIdentInterlocuteur, aDonnees, aTaille);
    return r;
}

bool LireEnvoiOrdreReseau(const uint8_t* aParametre, uint32_t aTaille, TypeEnvoiOrdreReseau& aEnvoi) {
    if (aTaille < cTailleFixeEnvoiOrdreReseau || aParametre[0] != VersionProtocole) return false;
    const uint32_t n = LireEntier32Ip(aParametre + 273);
    if (n > aTaille - cTailleFixeEnvoiOrdreReseau) return false;
    TypeEnvoiOrdreReseau r;
    r.Destination.IdentConnexion = int32_t(LireEntier32Ip(aParametre + 2));
    r.Destination.Genre = aParametre[6];
    r.Classe.LireOctets(QByteArrayView(aParametre + 7, TypeChaineCourte128::TailleOctets));
    r.Valeur = LireEntier32Ip(aParametre + 265);
    r.IdentInterlocuteur = LireEntier32Ip(aParametre + 269);
    r.Donnees = aParametre + cTailleFixeEnvoiOrdreReseau;
    r.Taille = n;
    aEnvoi = r;
    return true;
}

QByteArray ConstruireReponseOrdreReseau(const TypeChaineCourte128& aClasse, const uint8_t* aDonnees,
                                        uint32_t aTaille) {
    QByteArray r;
    r.reserve(qsizetype(cTailleFixeReponseOrdreReseau) + aTaille);
    AjouterReponseOrdreReseau(r, aClasse, aDonnees, aTaille);
    return r;
}

bool LireReponseOrdreReseau(const uint8_t* aParametre, uint32_t aTaille, TypeEnvoiOrdreReseau& aReponse) {
    if (aTaille < cTailleFixeReponseOrdreReseau) return false;
    const uint32_t n = LireEntier32Ip(aParametre + 258);
    if (n > aTaille - cTailleFixeReponseOrdreReseau) return false;
    TypeEnvoiOrdreReseau r;
    r.Classe.LireOctets(QByteArrayView(aParametre, TypeChaineCourte128::TailleOctets));
    r.Donnees = aParametre + cTailleFixeReponseOrdreReseau;
    r.Taille = n;
    aReponse = r;
    return true;
}

QByteArray ConstruireMessageEnvoiOrdreReseau(const TypeInfosEchange& aDestination,
                                             const TypeChaineCourte128& aClasse, uint32_t aValeur,
                                             uint32_t aIdentInterlocuteur, const uint8_t* aDonnees,
                                             uint32_t aTaille) {
    return MessageOrdreEnPlace(aDestination, CM_ENVOYER_OrdreReseau, cTailleFixeEnvoiOrdreReseau + aTaille,
                               [&](QByteArray& m) {
                                   AjouterEnvoiOrdreReseau(m, aDestination, aClasse, aValeur,
                                                           aIdentInterlocuteur, aDonnees, aTaille);
                               });
}

QByteArray ConstruireMessageReponseOrdreReseau(const TypeInfosEchange& aDestination,
                                               const TypeChaineCourte128& aClasse, const uint8_t* aDonnees,
                                               uint32_t aTaille) {
    return MessageOrdreEnPlace(
        aDestination, CM_REPONDRE_OrdreReseau, cTailleFixeReponseOrdreReseau + aTaille,
        [&](QByteArray& m) { AjouterReponseOrdreReseau(m, aClasse, aDonnees, aTaille); });
}

// --- packets

bool ConstruirePaquet(const uint8_t* aMessage, int64_t aTaille, QByteArray& aPaquet) {
    // One deflate stream per thread, reset for each packet: setting one up costs more
    // than compressing a small order. The output is compress2's at the default level.
    struct TDeflateur {
        z_stream Flux{};
        bool Pret = false;
        ~TDeflateur() {
            if (Pret) deflateEnd(&Flux);
        }
    };
    thread_local TDeflateur deflateur;
    aPaquet.clear();
    try {
        if (aTaille < 0 || aTaille > cTailleMaximaleMessage) return false;
        z_stream& z = deflateur.Flux;
        if (!deflateur.Pret) {
            if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) return false;
            deflateur.Pret = true;
        } else if (deflateReset(&z) != Z_OK) {
            return false;
        }
        const uLong borne = deflateBound(&z, uLong(aTaille));
        QByteArray paquet(qsizetype(cTailleEntetePaquet + borne), Qt::Uninitialized);
        z.next_in = const_cast<Bytef*>(aMessage);
        z.avail_in = uInt(aTaille);
        z.next_out = reinterpret_cast<Bytef*>(paquet.data() + cTailleEntetePaquet);
        z.avail_out = uInt(borne);
        if (deflate(&z, Z_FINISH) != Z_STREAM_END || z.total_out > TailleMaximaleOrdre) return false;
        const uLong compresse = z.total_out;
        paquet.resize(qsizetype(cTailleEntetePaquet + compresse));
        paquet[0] = char(VersionProtocole);
        paquet[1] = char(cFormatPaquetClair);
        EcrireEntier32Ip(paquet.data() + 2, uint32_t(compresse));
        aPaquet = std::move(paquet);
        return true;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // Bytes a peer sent that do not unpack are a bad packet, not a failure here.
        return false;
    }
}

QByteArray ChiffrerPaquet(const QByteArray& aPaquet, const TypeFormatFluxDonnees& aEmission,
                          IChiffreurTrames* aChiffreur) {
    if (aEmission.Mode == cModeFluxClair) return aPaquet;
    if (aEmission.Mode != cModeFluxChiffre || !aChiffreur)
        throw Exception(LoadResString(CommunicationIp_RS_ModeFluxInconnu), {int(aEmission.Mode)});
    const int32_t n = int32_t(aPaquet.size());
    const int32_t c = aChiffreur->TailleApresChiffrement(n);
    QByteArray r(qsizetype(cTailleEntetePaquet) + c, Qt::Uninitialized);
    r[0] = char(VersionProtocole);
    r[1] = char(cFormatPaquetChiffre);
    EcrireEntier32Ip(r.data() + 2, uint32_t(c));
    aChiffreur->Chiffrer(aEmission.Cle.Vue().toString(),
                         reinterpret_cast<const uint8_t*>(aPaquet.constData()), n,
                         reinterpret_cast<uint8_t*>(r.data() + cTailleEntetePaquet), c);
    return r;
}

// --- reception

QByteArray TDecodeurTrames::Inflater(const uint8_t* aCorps, int64_t aTaille) {
    TInflateur& inf = *FInflateur;
    if (!inf.Pret) {
        if (inflateInit(&inf.Flux) != Z_OK) throw std::bad_alloc();
        inf.Pret = true;
    } else {
        inflateReset(&inf.Flux);
    }
    z_stream& z = inf.Flux;
    z.next_in = const_cast<Bytef*>(aCorps);
    z.avail_in = uInt(aTaille);
    // Deflate rarely does better than 1:4 on orders; the buffer then grows as below.
    // A buffer still held by the last message's reader is left to it.
    QByteArray& sortie = inf.Sortie;
    if (!sortie.isDetached()) sortie = QByteArray();
    // Whatever ends the packet, a message or a refusal, a buffer grown past what is kept
    // goes with it: a compression bomb leaves no 200 MB behind on an idle link.
    auto lacher = qScopeGuard([&sortie] {
        if (sortie.capacity() > cCapaciteConservee) sortie = QByteArray();
    });
    int64_t capacite =
        std::clamp<int64_t>(std::max<int64_t>(aTaille * 4, sortie.capacity()), 64, cTailleMaximaleMessage);
    sortie.resize(qsizetype(capacite));
    int64_t produit = 0;
    for (;;) {
        z.next_out = reinterpret_cast<Bytef*>(sortie.data() + produit);
        z.avail_out = uInt(capacite - produit);
        const int r = inflate(&z, Z_NO_FLUSH);
        produit = capacite - int64_t(z.avail_out);
        if (r == Z_STREAM_END) break;
        if (r == Z_OK || (r == Z_BUF_ERROR && z.avail_out == 0)) {
            if (z.avail_out > 0) continue;
            if (capacite == cTailleMaximaleMessage)
                throw Exception(LoadResString(CommunicationIp_RS_TailleErronee));
            // The message's head tells its length: one growth to it rather than a run of
            // doublings, each copying all that came out (a 1 MB parameter cost eight). No
            // more than the stream can inflate to (deflate stays under 1:1032), so that a
            // small packet claiming a huge length reserves nothing big.
            int64_t voulue = capacite * 2;
            if (produit >= cTailleEnteteOrdre) {
                const uint8_t* m = reinterpret_cast<const uint8_t*>(sortie.constData());
                const int64_t annoncee =
                    int64_t(cTailleEnteteOrdre) + LireEntier32Ip(m + cOffsetTailleParametre);
                voulue = std::max(voulue, std::min(annoncee, aTaille * 1032 + 64));
            }
            capacite = std::min(voulue, cTailleMaximaleMessage);
            sortie.resize(qsizetype(capacite));
            continue;
        }
        if (r == Z_MEM_ERROR) throw std::bad_alloc();
        // A truncated stream (no input left, no end) or a corrupt one.
        throw Exception(LoadResString(CommunicationIp_RS_FluxCorrompu));
    }
    sortie.resize(qsizetype(produit));
    // Shared with the buffer kept, unless that one is let go on the way out.
    return sortie;
}

int64_t TDecodeurTrames::CapaciteConservee() const {
    return FInflateur->Sortie.capacity();
}

void LireMessageOrdre(QByteArray aMessage, TypeOrdreDecode& aOrdre) {
    if (aMessage.size() < cTailleEnteteOrdre)
        throw Exception(LoadResString(CommunicationIp_RS_MessageTropCourt), {int(aMessage.size())});
    const uint8_t* m = reinterpret_cast<const uint8_t*>(aMessage.constData());
    const uint32_t taille = LireEntier32Ip(m + cOffsetTailleParametre);
    if (taille > uint64_t(aMessage.size()) - cTailleEnteteOrdre)
        throw Exception(LoadResString(CommunicationIp_RS_TailleErronee));
    aOrdre.OrdreID = LireEntier32Ip(m + cOffsetOrdreID);
    aOrdre.InfosEchange.IdentConnexion = int32_t(LireEntier32Ip(m + cOffsetIdentConnexion));
    aOrdre.InfosEchange.Genre = m[cOffsetGenre];
    aOrdre.TailleParametre = taille;
    aOrdre.Message = std::move(aMessage);
}

TypeIssueDecodage TDecodeurTrames::Decoder(TBufferDynamique& aBuffer,
                                           const TypeFormatFluxDonnees& aFormatReception,
                                           IChiffreurTrames* aChiffreur, TypeOrdreDecode& aOrdre,
                                           QString& aRaison) {
    aOrdre = TypeOrdreDecode{};
    aBuffer.Sauver();
    uint8_t tete[cTailleEntetePaquet];
    if (!aBuffer.Get(tete, 1)) {
        aBuffer.Restaurer();
        return TypeIssueDecodage::Incomplet;
    }
    if (tete[0] != VersionProtocole) {
        aBuffer.Clear();
        aRaison = Format(LoadResString(CommunicationIp_RS_VersionNonSupportee), {int(tete[0])});
        return TypeIssueDecodage::Mauvais;
    }
    if (!aBuffer.Get(tete + 1, 1)) {
        aBuffer.Restaurer();
        return TypeIssueDecodage::Incomplet;
    }
    const uint8_t format = tete[1];
    if (format != cFormatPaquetClair0 && format != cFormatPaquetClair && format != cFormatPaquetChiffre) {
        aBuffer.Clear();
        aRaison = Format(LoadResString(CommunicationIp_RS_FormatInconnu), {int(format)});
        return TypeIssueDecodage::Mauvais;
    }
    QString raison;
    try {
        if (!aBuffer.Get(tete + 2, 4)) {
            aBuffer.Restaurer();
            return TypeIssueDecodage::Incomplet;
        }
        const int32_t longueur = int32_t(LireEntier32Ip(tete + 2));
        if (longueur < 0 || uint32_t(longueur) > TailleMaximaleOrdre)
            throw Exception(LoadResString(CommunicationIp_RS_TailleErronee));
        if (aBuffer.GetSize() < longueur) {
            aBuffer.Restaurer();
            return TypeIssueDecodage::Incomplet;
        }
        QByteArray corps(longueur, Qt::Uninitialized);
        aBuffer.Get(corps.data(), longueur);
        aBuffer.ReInitSauvegarde();
        const uint8_t* octets = reinterpret_cast<const uint8_t*>(corps.constData());

        if (format != cFormatPaquetChiffre) {
            // A logged-in peer never sends clear packets: one that arrives is dropped
            // quietly, as a late packet must not close the link.
            if (aFormatReception.Mode == cModeFluxChiffre) return TypeIssueDecodage::Ordre;
            LireMessageOrdre(Inflater(octets, longueur), aOrdre);
            return TypeIssueDecodage::Ordre;
        }
        if (aFormatReception.Mode != cModeFluxChiffre || !aChiffreur) return TypeIssueDecodage::Ordre;
        const int32_t n = aChiffreur->TailleApresDechiffrement(octets, longueur);
        QByteArray clair(n, Qt::Uninitialized);
        if (!aChiffreur->TryDechiffrer(aFormatReception.Cle.Vue().toString(), octets, longueur,
                                       reinterpret_cast<uint8_t*>(clair.data()), n))
            return TypeIssueDecodage::Ordre;
        // The clear text is a format-1 packet whose own head must fit in it.
        if (n < cTailleEntetePaquet) throw Exception(LoadResString(CommunicationIp_RS_TailleErronee));
        const uint8_t* interne = reinterpret_cast<const uint8_t*>(clair.constData());
        const int32_t longueurInterne = int32_t(LireEntier32Ip(interne + 2));
        if (longueurInterne < 0 || longueurInterne > n - cTailleEntetePaquet)
            throw Exception(LoadResString(CommunicationIp_RS_TailleErronee));
        LireMessageOrdre(Inflater(interne + cTailleEntetePaquet, longueurInterne), aOrdre);
        return TypeIssueDecodage::Ordre;
    } catch (const std::bad_alloc&) {
        aOrdre = TypeOrdreDecode{};
        aBuffer.Clear();
        throw;
    } catch (const Exception& e) {
        // The peer's bad bytes are reported with the reason below.
        raison = e.Message();
    } catch (const std::exception& e) {
        // The peer's bad bytes are reported with the reason below.
        raison = QString::fromUtf8(e.what());
    }
    aOrdre = TypeOrdreDecode{};
    aBuffer.Clear();
    aRaison = Format(LoadResString(CommunicationIp_RS_ExceptionDecodage), {raison});
    return TypeIssueDecodage::Mauvais;
}

}  // namespace orv
