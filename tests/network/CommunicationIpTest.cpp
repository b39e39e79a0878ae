/*
 * Checks how a communication component turns orders into packets and received bytes back into
 * handler calls, without opening a socket. A test component keeps the packets it is asked to send,
 * the reports it raises and the orders it dispatches, so a test can feed bytes in and compare what
 * comes out. Packets are built in layers: an order message is deflated and given a six-byte head,
 * and on a ciphered direction that whole packet is ciphered behind a second head. Received bytes
 * sit in a buffer owned by the caller, which keeps unread input between calls, and the component
 * must be activated before it reads them. A decoding failure is reported and empties that buffer,
 * whereas a packet under the wrong protection is dropped and an order refused by the table is
 * reported, and reading goes on after both.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <QByteArray>
#include <QtEndian>
#include <vector>

#include "foundation/runtime/Exception.h"
#include "network/frames/CodecTrames.h"
#include "network/tcp/AdresseIP.h"
#include "network/tcp/BlackListageClientServeur.h"
#include "network/tcp/CommunicationIp.h"
#include "support/BombeCompression.h"
#include "support/EcouteursReseau.h"

using namespace orv;

namespace {

// A cipher stand-in for mode 2: block = "FK", the key's first character, 0, n (32 bits),
// then the clear bytes. It fails (writing nothing) under another key, and its head check
// raises like the frame cipher's.
class TChiffreurFactice : public IChiffreurTrames {
public:
    // The 8 extra bytes are the block's head, so 20 clear bytes give a block of 28 and the reverse
    // computation gives 20 again.
    int32_t TailleApresChiffrement(int32_t n) override { return n + 8; }
    int32_t TailleApresDechiffrement(const uint8_t* b, int32_t taille) override {
        // The size test comes first because the later terms read up to byte 7. The recorded length
        // must match exactly: a block of 28 bytes has to announce 20.
        if (taille < 8 || b[0] != 'F' || b[1] != 'K' || qFromLittleEndian<int32_t>(b + 4) != taille - 8)
            throw Exception(QStringLiteral("Échec de l'opération de chiffrement"));
        return taille - 8;
    }
    void Chiffrer(const QString& cle, const uint8_t* clair, int32_t n, uint8_t* d, int32_t taille) override {
        // ASSERT_EQ returns from the function on failure, which compiles here because the method
        // returns void; nothing is then written to the output.
        ASSERT_EQ(taille, n + 8);
        d[0] = 'F';
        d[1] = 'K';
        // Just the low 8 bits of the key's first character are kept, with 0 for an empty key. Two
        // keys starting with the same letter are therefore the same key here, so tests that use
        // this cipher need keys with different initials.
        d[2] = uint8_t(cle.isEmpty() ? 0 : cle[0].unicode());
        d[3] = 0;
        qToLittleEndian<int32_t>(n, d + 4);
        std::memcpy(d + 8, clair, size_t(n));
    }
    bool TryDechiffrer(const QString& cle, const uint8_t* b, int32_t taille, uint8_t* d, int32_t n) override {
        // The head is checked before the key, which separates two outcomes: a malformed block
        // raises, while a sound block under another key returns false. The component reports the
        // first and silently drops the second.
        if (n != TailleApresDechiffrement(b, taille)) throw Exception(QStringLiteral("taille"));
        if (b[2] != uint8_t(cle.isEmpty() ? 0 : cle[0].unicode())) return false;
        std::memcpy(d, b + 8, size_t(n));
        return true;
    }
};

// One dispatched order. The parameters are held as a copy, since the pointer given to a handler
// refers to memory the component may reuse for a later packet.
struct TOrdreRecuIp {
    uint32_t Id;
    TypeInfosEchange Infos;
    QByteArray Parametre;
};

// A component that keeps what it sends, reports and dispatches.
class TCommunicationEssai : public TCommunicationIp {
public:
    // With true, the simple cipher above replaces the component's own one, which makes block
    // contents predictable. With false the component keeps the cipher it was built with, as the
    // tests of real block sizes and keys need.
    explicit TCommunicationEssai(bool chiffreurFactice = true) {
        Ecouteur.Poser(*this);
        // Just the reason text is kept from a report; a test that needs the moment of the report
        // installs its own callback in place of this one.
        Ecouteur.MauvaisFormat = [this](TCommunicationIp&, const sockaddr_in&, const QString&,
                                        const QString& raison) { Rapports.push_back(raison); };
        if (chiffreurFactice) SetChiffreur(&Chiffreur);
    }
    QString PortUtilise() const override { return QStringLiteral("0"); }
    // Replaces the transmission: the packet is stored as it would have left, head included, so a
    // test can compare its bytes or feed them to a receiver.
    void EnvoyerPaquet(const TypeInfosEchange& d, const QByteArray& p) override {
        Destinations.push_back(d);
        Paquets.push_back(p);
    }
    // The disconnection order reaches this override without any registration by the test. It is
    // recorded like the others, and answering true lets the reading loop go on to the next packet.
    bool TraiterDeconnexion(const sockaddr_in&, const TypeInfosEchange& i, const uint8_t* p,
                            uint32_t n) override {
        Recus.push_back({CM_DECONNEXION, i, QByteArray(reinterpret_cast<const char*>(p), n)});
        return true;
    }
    // Registers an order whose handler records it and answers `reponse`.
    void Enregistrer(uint32_t id, uint32_t min = 0, uint32_t max = 0xFFFFFFFF, bool reponse = true) {
        // The bounds limit the parameter size in bytes, both ends included; the defaults accept
        // any size. The name carries the identifier in hexadecimal, so 0x42 is registered as
        // ORDRE_42.
        AjouterOrdre(id, QStringLiteral("ORDRE_%1").arg(id, 0, 16), min, max,
                     [this, reponse](const sockaddr_in&, const TypeInfosEchange& i, uint32_t o,
                                     const uint8_t* p, uint32_t n) {
                         Recus.push_back({o, i, QByteArray(reinterpret_cast<const char*>(p), n)});
                         // A false answer ends the reading loop after this packet, and the
                         // following packets stay in the buffer.
                         return reponse;
                     });
    }
    // Runs one reading pass over the buffer, as if its bytes had just arrived from a zeroed
    // address. Whatever the pass does not consume stays in the buffer, so the same one can be
    // completed and passed again.
    void Recevoir(TBufferDynamique& b, uint8_t mode = cModeFluxClair, const QString& cle = {}) {
        TypeFormatFluxDonnees f;
        f.Mode = mode;
        f.Cle = cle;
        TraiterDonneesRecues(b, sockaddr_in{}, QStringLiteral("machine"), f);
    }
    // Identifiers in dispatch order, duplicates included, which lets a test check the order and
    // the number of calls in one comparison.
    std::vector<uint32_t> Ids() const {
        std::vector<uint32_t> r;
        for (const auto& o : Recus) r.push_back(o.Id);
        return r;
    }

    // The component holds a pointer to this member once the constructor has installed it, so both
    // share one lifetime.
    TChiffreurFactice Chiffreur;
    std::vector<QString> Rapports;
    test::TEcouteurIpEssai Ecouteur;
    std::vector<TOrdreRecuIp> Recus;
    // Filled together with the packets: entry i here is the destination of packet i.
    std::vector<TypeInfosEchange> Destinations;
    std::vector<QByteArray> Paquets;
};

// Takes ints so that values such as 0xAA can be written without a narrowing error in the braces;
// each is cut down to one byte.
QByteArray Octets(std::initializer_list<int> v) {
    QByteArray r;
    for (int x : v) r.append(char(x));
    return r;
}

QByteArray Le32(uint32_t v) {
    char b[4];
    qToLittleEndian(v, b);
    // The explicit length matters: small values contain zero bytes, and 5 must give 05 00 00 00
    // rather than stop at the first zero.
    return QByteArray(b, 4);
}

QByteArray Deflater(const QByteArray& m) {
    // compressBound gives the largest size the result can have. compress2 then overwrites n with
    // the size really produced, and the array is cut to it, because leftover bytes would become
    // part of the packet body.
    uLongf n = compressBound(uLong(m.size()));
    QByteArray r(int(n), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(r.data()), &n, reinterpret_cast<const Bytef*>(m.constData()),
              uLong(m.size()), Z_DEFAULT_COMPRESSION);
    r.resize(int(n));
    return r;
}

// A clear packet of a raw message body, in a given format.
QByteArray PaquetClair(const QByteArray& message, uint8_t format = 1) {
    const QByteArray corps = Deflater(message);
    // The length counts the compressed body alone, without the six head bytes: a body of 20 bytes
    // gives a packet of 26 whose length field reads 14 00 00 00 in hexadecimal.
    return Octets({1, format}) + Le32(uint32_t(corps.size())) + corps;
}

// Builds a complete clear packet for one order. The message records the parameter size itself, and
// an empty array gives an order with no parameters.
QByteArray PaquetOrdre(uint32_t id, const QByteArray& parametre = {}, TypeInfosEchange d = {}) {
    return PaquetClair(ConstruireMessageOrdre(d, id, reinterpret_cast<const uint8_t*>(parametre.constData()),
                                              uint32_t(parametre.size())));
}

// The clear text handed to the cipher is a whole clear packet, its own six-byte head included. A
// receiver thus meets two heads, the outer one before deciphering and the inner one after.
QByteArray PaquetChiffre(TCommunicationEssai& c, const QByteArray& paquetClair, const QString& cle) {
    TypeFormatFluxDonnees e;
    e.Mode = cModeFluxChiffre;
    e.Cle = cle;
    return c.ChiffrerPaquet(paquetClair, e);
}

// Appends after what the buffer already holds, so successive calls imitate bytes arriving in
// several pieces.
void Mettre(TBufferDynamique& b, const QByteArray& octets) {
    b.Put(octets.constData(), octets.size());
}

}  // namespace

// Fixes the byte layout that both ends must share. Numbers are little-endian: two leading bytes,
// the identifier at 2, the destination at 6 (-2 is FE FF FF FF), the group byte at 10, the
// parameter size at 11 and the parameters from 15.
TEST(CommunicationIp, OrderMessageHasItsFieldsAtTheirOffsets) {
    const QByteArray p = Octets({0xAA, 0xBB});
    const QByteArray m = ConstruireMessageOrdre({-2, GE_TousLoguesSauf}, 0x00070003,
                                                reinterpret_cast<const uint8_t*>(p.data()), 2);
    EXPECT_EQ(m, Octets({0x01, 0x00, 0x03, 0x00, 0x07, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x02, 0x00, 0x00,
                         0x00, 0xAA, 0xBB}));
    // The optional last argument goes into the first byte, which is 1 when it is left out, as the
    // comparison above shows.
    EXPECT_EQ(uint8_t(ConstruireMessageOrdre({}, 1, nullptr, 0, 7)[0]), 7u);
}

TEST(CommunicationIp, PacketIsAHeadAndTheMessageDeflatedAtTheDefaultLevel) {
    TCommunicationEssai c;
    const QByteArray parametre(16, '\x05');
    c.EnvoyerOrdre({3, GE_Unique}, CM_DECONNEXION, parametre.constData(), 16);
    ASSERT_EQ(c.Paquets.size(), 1u);
    const QByteArray paquet = c.Paquets[0];
    const QByteArray message = ConstruireMessageOrdre(
        {3, GE_Unique}, CM_DECONNEXION, reinterpret_cast<const uint8_t*>(parametre.constData()), 16);
    // Byte equality with a one-shot compression by zlib pins the compression level and the stream
    // framing, which a test that merely inflated the body would not notice.
    EXPECT_EQ(paquet, PaquetClair(message));
    EXPECT_EQ(uint8_t(paquet[0]), 1u);
    EXPECT_EQ(uint8_t(paquet[1]), 1u);
    EXPECT_EQ(qFromLittleEndian<int32_t>(paquet.constData() + 2), paquet.size() - 6);
    EXPECT_EQ(c.Destinations[0], (TypeInfosEchange{3, GE_Unique}));
    // The stream kept between packets starts each one afresh.
    const QByteArray grand(5000, 'g');
    // A large order to another destination is sent between two identical small ones. If
    // compression state leaked from one packet to the next, the third packet would differ from the
    // first.
    c.EnvoyerOrdre({}, 0x42, grand.constData(), uint32_t(grand.size()));
    c.EnvoyerOrdre({3, GE_Unique}, CM_DECONNEXION, parametre.constData(), 16);
    EXPECT_EQ(c.Paquets[1], PaquetClair(ConstruireMessageOrdre(
                                {}, 0x42, reinterpret_cast<const uint8_t*>(grand.constData()), 5000)));
    EXPECT_EQ(c.Paquets[2], paquet);
}

// The format byte may be 0 or 1 for a clear packet. Both packets carry the same body, so any
// difference in the result could come from that byte alone.
TEST(CommunicationIp, FormatsZeroAndOneAreReadAlike) {
    TCommunicationEssai c;
    c.Enregistrer(0x42);
    c.Activer();
    TBufferDynamique b;
    const QByteArray m =
        ConstruireMessageOrdre({5, GE_Unique}, 0x42, reinterpret_cast<const uint8_t*>("xyz"), 3);
    Mettre(b, PaquetClair(m, 0));
    Mettre(b, PaquetClair(m, 1));
    c.Recevoir(b);
    ASSERT_EQ(c.Recus.size(), 2u);
    for (const auto& o : c.Recus) {
        EXPECT_EQ(o.Id, 0x42u);
        EXPECT_EQ(o.Infos, (TypeInfosEchange{5, GE_Unique}));
        EXPECT_EQ(o.Parametre, "xyz");
    }
    EXPECT_TRUE(c.Rapports.empty());
    EXPECT_TRUE(b.EstVide());
}

// One pass dispatches as many complete packets as it finds and leaves the incomplete tail
// untouched. The second half then completes it, without the first two orders being dispatched
// again.
TEST(CommunicationIp, CompletePacketsAreDispatchedAndAHalfPacketWaits) {
    TCommunicationEssai c;
    c.Enregistrer(0x10);
    c.Enregistrer(0x11);
    c.Enregistrer(0x12);
    c.Activer();
    TBufferDynamique b;
    const QByteArray troisieme = PaquetOrdre(0x12, "fin");
    Mettre(b, PaquetOrdre(0x10, "a") + PaquetOrdre(0x11, "b") + troisieme.left(troisieme.size() / 2));
    c.Recevoir(b);
    EXPECT_EQ(c.Ids(), (std::vector<uint32_t>{0x10, 0x11}));
    // Exactly the received half must remain, its head included, because the packet is decoded from
    // its first byte once the rest arrives.
    EXPECT_EQ(b.GetSize(), troisieme.size() / 2);
    EXPECT_TRUE(c.Rapports.empty());
    Mettre(b, troisieme.mid(troisieme.size() / 2));
    c.Recevoir(b);
    EXPECT_EQ(c.Ids(), (std::vector<uint32_t>{0x10, 0x11, 0x12}));
    EXPECT_EQ(c.Recus[2].Parametre, "fin");
    EXPECT_TRUE(b.EstVide());
}

// Packets inflate into one kept buffer: a handler still reading its parameters while a
// nested read decodes the next packet must keep its own bytes.
TEST(CommunicationIp, AHandlerKeepsItsParametersWhileANestedReadDecodesAnotherPacket) {
    TCommunicationEssai c;
    c.Enregistrer(0x11);
    // A second input buffer, separate from the one being read, so that the nested pass decodes
    // another packet without touching the outer pass's position.
    TBufferDynamique imbrique;
    QByteArray vuApres;
    c.AjouterOrdre(0x10, QStringLiteral("ORDRE_10"), 0, 0xFFFFFFFF,
                   [&](const sockaddr_in&, const TypeInfosEchange&, uint32_t, const uint8_t* p, uint32_t n) {
                       // The nested pass must come before the copy of p. Copying first would
                       // succeed even if the inner packet had overwritten the memory behind p.
                       c.Recevoir(imbrique);
                       vuApres = QByteArray(reinterpret_cast<const char*>(p), n);
                       return true;
                   });
    c.Activer();
    // Both large parameters have the same size but different letters, so a reused buffer would
    // show up as 'b' where 'a' is expected.
    const QByteArray grand(5000, 'a');
    Mettre(imbrique, PaquetOrdre(0x11, QByteArray(5000, 'b')));
    TBufferDynamique b;
    Mettre(b, PaquetOrdre(0x11, "petit") + PaquetOrdre(0x10, grand) + PaquetOrdre(0x11, "encore"));
    c.Recevoir(b);
    EXPECT_EQ(vuApres, grand);
    // Order 0x10 is missing here because its handler records nothing. The three entries are the
    // small packet, the one read inside the handler, and the one after it, which proves that the
    // outer pass resumed.
    ASSERT_EQ(c.Ids(), (std::vector<uint32_t>{0x11, 0x11, 0x11}));
    EXPECT_EQ(c.Recus[0].Parametre, "petit");
    EXPECT_EQ(c.Recus[1].Parametre, QByteArray(5000, 'b'));
    EXPECT_EQ(c.Recus[2].Parametre, "encore");
}

TEST(CommunicationIp, EveryCutOfAPacketWaitsWithoutAReport) {
    TCommunicationEssai c;
    c.Enregistrer(0x10);
    c.Activer();
    const QByteArray paquet = PaquetOrdre(0x10, "abcdef");
    // Cuts run from 0, an empty buffer, to one byte short of the packet. Cuts 1 to 5 fall inside
    // the head, where the body length cannot yet be read in full.
    for (int coupe = 0; coupe < paquet.size(); ++coupe) {
        SCOPED_TRACE(coupe);
        TBufferDynamique b;
        Mettre(b, paquet.left(coupe));
        c.Recevoir(b);
        EXPECT_EQ(b.GetSize(), coupe);
        EXPECT_TRUE(c.Recus.empty());
        Mettre(b, paquet.mid(coupe));
        c.Recevoir(b);
        ASSERT_EQ(c.Recus.size(), 1u);
        // The component is shared by all the cuts, so the recorded orders are cleared to let the
        // next round count from zero.
        c.Recus.clear();
    }
    EXPECT_TRUE(c.Rapports.empty());
}

// Two ways for a handler to end the pass: answering false, or deactivating the component while
// answering true. In both, the packet that caused the stop is consumed and the next one stays
// whole.
TEST(CommunicationIp, AHandlerAnsweringFalseOrDeactivatingStopsTheLoop) {
    for (bool parDesactivation : {false, true}) {
        SCOPED_TRACE(parDesactivation);
        TCommunicationEssai c;
        c.Enregistrer(0x11);
        if (parDesactivation)
            c.AjouterOrdre(
                0x10, QStringLiteral("STOP"), 0, 0,
                [&c](const sockaddr_in&, const TypeInfosEchange&, uint32_t, const uint8_t*, uint32_t) {
                    c.Desactiver();
                    return true;
                });
        else
            c.Enregistrer(0x10, 0, 0, false);
        c.Activer();
        TBufferDynamique b;
        const QByteArray suivant = PaquetOrdre(0x11);
        Mettre(b, PaquetOrdre(0x10) + suivant);
        c.Recevoir(b);
        EXPECT_EQ(b.GetSize(), suivant.size());
        EXPECT_EQ(c.Ids(), parDesactivation ? std::vector<uint32_t>{} : std::vector<uint32_t>{0x10});
        // Needed after a deactivation, since an inactive component reads nothing. After a false
        // answer the component is still active, and this call changes nothing.
        c.Activer();
        c.Recevoir(b);
        EXPECT_EQ(c.Ids().back(), 0x11u);
    }
}

// An exception from a handler does not escape the reading pass and is not taken for a badly formed
// packet: there is no report, the pass ends, and unread input is not cleared.
TEST(CommunicationIp, AHandlerThatRaisesStopsTheLoopQuietly) {
    TCommunicationEssai c;
    c.AjouterOrdre(0x10, QStringLiteral("RAISE"), 0, 0,
                   [](const sockaddr_in&, const TypeInfosEchange&, uint32_t, const uint8_t*,
                      uint32_t) -> bool { throw Exception(QStringLiteral("non")); });
    c.Enregistrer(0x11);
    c.Activer();
    TBufferDynamique b;
    Mettre(b, PaquetOrdre(0x10) + PaquetOrdre(0x11));
    c.Recevoir(b);
    EXPECT_TRUE(c.Recus.empty());
    EXPECT_TRUE(c.Rapports.empty());
    EXPECT_FALSE(b.EstVide());
}

// Input given before activation is neither dispatched nor discarded.
TEST(CommunicationIp, NothingIsProcessedWhileInactive) {
    TCommunicationEssai c;
    c.Enregistrer(0x10);
    TBufferDynamique b;
    Mettre(b, PaquetOrdre(0x10));
    c.Recevoir(b);
    EXPECT_TRUE(c.Recus.empty());
    EXPECT_FALSE(b.EstVide());
}

// The limit applies to the length in the head as soon as it can be read, before the body has
// arrived. The largest accepted value is 0xC800000, or 209,715,200 bytes, and 0xFFFFFFFF is -1
// when read as a signed length.
TEST(CommunicationIp, BodyLengthIsBoundedByTheLargestOrder) {
    struct Cas {
        const char* nom;
        uint32_t longueur;
        bool accepte;
    };
    const Cas cas[] = {
        {"exactly the largest", 0xC800000, true},
        {"one more", 0xC800001, false},
        {"negative", 0xFFFFFFFF, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The same bound holds for clear and ciphered packets. The pass uses the direction
        // matching the format, otherwise the packet could be dropped for its protection instead of
        // being judged on its length.
        for (uint8_t format : {uint8_t(1), uint8_t(2)}) {
            TCommunicationEssai com;
            com.Activer();
            TBufferDynamique b;
            Mettre(b, Octets({1, format}) + Le32(c.longueur) + QByteArray(100, 'x'));
            com.Recevoir(b, format == 2 ? cModeFluxChiffre : cModeFluxClair, QStringLiteral("k"));
            if (c.accepte) {
                // The length passes and the packet waits for the rest of its body.
                EXPECT_TRUE(com.Rapports.empty());
                // Six head bytes and the 100 body bytes supplied, all still waiting.
                EXPECT_EQ(b.GetSize(), 106);
            } else {
                ASSERT_EQ(com.Rapports.size(), 1u);
                EXPECT_EQ(com.Rapports[0],
                          QStringLiteral("Exception (Taille erronée !) pendant le décodége de l'ordre"));
                // After a refused length there is no telling where the next packet starts, so the
                // whole input is dropped.
                EXPECT_TRUE(b.EstVide());
            }
        }
    }
}

// Each row is a packet that fails at a different stage: head, decompression, message size, then
// parameter size. One report is expected for each, with its exact text.
TEST(CommunicationIp, BadPacketsAreReportedAndClearTheInput) {
    QByteArray tronque = PaquetOrdre(0x10, "abc");
    // Keeps the first 5 bytes of a compressed stream, and the packet head announces 5. The packet
    // is therefore complete while its stream is not, which must be an error and not a wait for
    // more bytes.
    const QByteArray corpsTronque = Deflater(ConstruireMessageOrdre({}, 0x10, nullptr, 0)).left(5);
    struct Cas {
        const char* nom;
        QByteArray octets;
        QString rapport;
    };
    // A message without parameters is a header of 15 bytes, so 14 is the longest one that is too
    // short.
    const QByteArray court = ConstruireMessageOrdre({}, 0x10, nullptr, 0).left(14);
    QByteArray debordant = ConstruireMessageOrdre({}, 0x10, reinterpret_cast<const uint8_t*>("abc"), 3);
    debordant[11] = 4;  // one more parameter byte than the message holds
    const Cas cas[] = {
        {"version", Octets({2, 1, 0, 0, 0, 0}), QStringLiteral("Version 2 non supportée")},
        {"format", Octets({1, 3}), QStringLiteral("Format 3 inconnu")},
        {"corrupt stream", Octets({1, 1, 4, 0, 0, 0, 1, 2, 3, 4}),
         QStringLiteral("Exception (Flux compressé corrompu) pendant le décodége de l'ordre")},
        {"truncated stream", Octets({1, 1}) + Le32(uint32_t(corpsTronque.size())) + corpsTronque,
         QStringLiteral("Exception (Flux compressé corrompu) pendant le décodége de l'ordre")},
        {"message under 15 bytes", PaquetClair(court),
         QStringLiteral("Exception (Message d'ordre trop court (14 octets)) pendant le décodége de l'ordre")},
        {"parameters beyond the message", PaquetClair(debordant),
         QStringLiteral("Exception (Taille erronée !) pendant le décodége de l'ordre")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TCommunicationEssai com;
        com.Enregistrer(0x10);
        com.Activer();
        TBufferDynamique b;
        // A valid packet follows the bad one. It must not be dispatched, because a failure here
        // discards the rest of the input too.
        Mettre(b, c.octets + PaquetOrdre(0x10));
        com.Recevoir(b);
        EXPECT_EQ(com.Rapports, std::vector<QString>{c.rapport});
        EXPECT_TRUE(com.Recus.empty());
        EXPECT_TRUE(b.EstVide());
    }
}

// Ties reports to the blacklist: each report adds the points declared for the event to the
// sender's address, and this happens before the listener is called.
TEST(CommunicationIp, EveryReportCostsThePeersAddressAFailedDataExchangeBeforeTheEvent) {
    TClassBlackListageClientServeur liste;
    liste.DeclarerEvenement(u"EchangeDonnées"_qs, false, true, 7, 0);
    TCommunicationEssai com;
    com.BlackListage = &liste;
    QStringList points;  // the address's points as the event saw them
    // Reads the score from inside the event, so a score added after the event would show as "-"
    // the first time and 7 the second.
    com.Ecouteur.MauvaisFormat = [&](TCommunicationIp&, const sockaddr_in&, const QString&, const QString&) {
        TypeBlackListageCSIP e;
        points << (liste.ChercherEnregistrement(u"10.1.2.3"_qs, QString(), e)
                       ? QString::number(e.PointBlackList)
                       : u"-"_qs);
    };
    // Both bounds are 0, so this order accepts no parameters; the single byte sent below is enough
    // for a report.
    com.Enregistrer(0x11, 0, 0);
    com.Activer();
    sockaddr_in pair{};
    pair.sin_family = AF_INET;
    pair.sin_addr.s_addr = TIPAddress::HostToNetworkOrder(uint32_t(0x0A010203));
    TypeFormatFluxDonnees clair;
    // A bad version, then an order out of its bounds: each report scores, a peer that
    // has sent no host record nor logged in as well.
    for (const QByteArray& octets : {Octets({2, 1, 0, 0, 0, 0}), PaquetOrdre(0x11, "x")}) {
        TBufferDynamique b;
        Mettre(b, octets);
        com.TraiterDonneesRecues(b, pair, QString(), clair);
    }
    // Two reports at 7 points each, added up on one record: 7 during the first event, 14 during
    // the second.
    EXPECT_EQ(points, (QStringList{u"7"_qs, u"14"_qs}));
    // A well-formed order scores nothing.
    TBufferDynamique b;
    Mettre(b, PaquetOrdre(0x11));
    com.TraiterDonneesRecues(b, pair, QString(), clair);
    TypeBlackListageCSIP e;
    ASSERT_TRUE(liste.ChercherEnregistrement(u"10.1.2.3"_qs, QString(), e));
    EXPECT_EQ(e.PointBlackList, 14u);
    EXPECT_EQ(liste.NombreEnregistrements(), 1);
}

// A clear packet whose body inflates to one byte more than a header and the largest
// parameters.
QByteArray PaquetBombe() {
    // 15 header bytes, 0xC800000 parameter bytes and one more. The zeros compress into a small
    // body, so the length in the packet head passes its own limit and the refusal has to come
    // during inflation.
    const QByteArray corps = test::DeflaterZerosBombe(15 + 0xC800000 + 1);
    return Octets({1, 1}) + Le32(uint32_t(corps.size())) + corps;
}

// A small packet can inflate to a huge message, so the limit is applied to the inflated size as
// well as to the announced body length.
TEST(CommunicationIp, InflationStopsAtTheLargestMessage) {
    TCommunicationEssai c;
    c.Enregistrer(0x10);
    c.Activer();
    const QByteArray bombe = PaquetBombe();
    ASSERT_FALSE(bombe.isEmpty());
    TBufferDynamique b;
    Mettre(b, bombe);
    c.Recevoir(b);
    EXPECT_EQ(c.Rapports, std::vector<QString>{
                              QStringLiteral("Exception (Taille erronée !) pendant le décodége de l'ordre")});
    EXPECT_TRUE(b.EstVide());
}

// The decoder keeps its output buffer for the next packet, but not one grown past what it
// keeps: neither after a bomb it refused nor after a large message it handed out, whose
// reader still has every byte.
TEST(CommunicationIp, TheDecoderKeepsNoLargeBufferOnceAPacketIsDone) {
    TDecodeurTrames d;
    const TypeFormatFluxDonnees clair;
    // Uses a fresh input buffer each time but the same decoder, so whatever capacity remains
    // between calls is the decoder's own. No cipher is passed, as the packets are clear.
    const auto decoder = [&](const QByteArray& APaquet, TypeOrdreDecode& AOrdre) {
        TBufferDynamique b;
        Mettre(b, APaquet);
        QString raison;
        return d.Decoder(b, clair, nullptr, AOrdre, raison);
    };
    TypeOrdreDecode o;
    ASSERT_EQ(decoder(PaquetOrdre(0x10, "x"), o), TypeIssueDecodage::Ordre);
    // Shows that a buffer really is kept after a small packet; without this, the upper bounds
    // below would also hold for a decoder that kept nothing.
    EXPECT_GT(d.CapaciteConservee(), 0);

    const QByteArray bombe = PaquetBombe();
    ASSERT_FALSE(bombe.isEmpty());
    EXPECT_EQ(decoder(bombe, o), TypeIssueDecodage::Mauvais);
    EXPECT_LE(d.CapaciteConservee(), TDecodeurTrames::cCapaciteConservee);

    QByteArray grand(16 << 20, 'x');
    // One odd byte in a uniform block makes shifted or misplaced data visible, which a block of
    // identical bytes would hide.
    grand[12345] = 'y';
    ASSERT_EQ(decoder(PaquetOrdre(0x10, grand), o), TypeIssueDecodage::Ordre);
    EXPECT_LE(d.CapaciteConservee(), TDecodeurTrames::cCapaciteConservee);
    // Checked after the capacity, so the message must remain whole even though the decoder has
    // already let go of its large buffer.
    EXPECT_TRUE(o.Message.mid(cTailleEnteteOrdre) == grand);

    // A small packet after it is decoded into a buffer kept again.
    ASSERT_EQ(decoder(PaquetOrdre(0x10, "fin"), o), TypeIssueDecodage::Ordre);
    EXPECT_EQ(o.Message.mid(cTailleEnteteOrdre), QByteArray("fin"));
    EXPECT_GT(d.CapaciteConservee(), 0);
    EXPECT_LE(d.CapaciteConservee(), TDecodeurTrames::cCapaciteConservee);
}

// The inflated buffer grows to the length the message's head announces: a message far
// larger than 4x its packet arrives whole, a head announcing fewer parameters than
// follow keeps its prefix, and one announcing more than the stream holds is refused.
TEST(CommunicationIp, InflationFollowsTheAnnouncedLengthWithoutTrustingIt) {
    QByteArray grand(1 << 20, 'x');
    grand[12345] = 'y';
    struct Cas {
        const char* nom;
        QByteArray parametres;
        uint32_t annonce;  // parameter length written in the head
        bool recu;
    };
    // A message of one million identical bytes compresses far beyond 4 to 1, which forces the
    // buffer to grow. The 20000 row still covers the odd byte at 12345, so the kept prefix is
    // checked for position too.
    const Cas cas[] = {
        {"1 MB, as announced", grand, uint32_t(grand.size()), true},
        {"1 MB, fewer announced", grand, 20000, true},
        {"1 MB, one more announced", grand, uint32_t(grand.size()) + 1, false},
        {"small, huge length announced", QByteArray(40, 'x'), 0xFFFFFFF0u, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TCommunicationEssai com;
        com.Enregistrer(0x10);
        com.Activer();
        QByteArray message =
            ConstruireMessageOrdre({}, 0x10, reinterpret_cast<const uint8_t*>(c.parametres.constData()),
                                   uint32_t(c.parametres.size()));
        // Offset 11 is the parameter size in the order header. It is overwritten after the message
        // is built and before compression, so the stream stays valid and only the announced size
        // disagrees with it.
        qToLittleEndian(c.annonce, message.data() + 11);
        TBufferDynamique b;
        Mettre(b, PaquetClair(message) + PaquetOrdre(0x10, "fin"));
        com.Recevoir(b);
        if (c.recu) {
            EXPECT_TRUE(com.Rapports.empty());
            ASSERT_EQ(com.Recus.size(), 2u);
            // With 20000 announced, the handler receives the first 20000 bytes and the surplus is
            // ignored. The packet after it is still read correctly, since its start depends on the
            // packet head and not on this size.
            EXPECT_EQ(com.Recus[0].Parametre, c.parametres.left(c.annonce));
            EXPECT_EQ(com.Recus[1].Parametre, QByteArray("fin"));
        } else {
            EXPECT_EQ(com.Rapports, std::vector<QString>{QStringLiteral(
                                        "Exception (Taille erronée !) pendant le décodége de l'ordre")});
            EXPECT_TRUE(com.Recus.empty());
        }
    }
}

// A packet can be well formed and still carry an order the table refuses. It is then reported, but
// its end is known, so the next packet is read normally, unlike after a decoding failure.
TEST(CommunicationIp, OrdersOutOfTheTableOrItsBoundsAreReportedAndProcessingGoesOn) {
    struct Cas {
        const char* nom;
        uint32_t id;
        int taille;
        QString rapport;  // empty: dispatched
    };
    // The disconnection order accepts exactly 16 bytes, so 15 and 17 test both sides. Identifier 0
    // without parameters is a special case, neither reported nor dispatched, while with parameters
    // it is reported as not found.
    const Cas cas[] = {
        {"disconnection of 16 bytes", CM_DECONNEXION, 16, {}},
        {"disconnection of 15 bytes", CM_DECONNEXION, 15,
         QStringLiteral("Taille erronée (15 hors de [16,16])pour ordre CM_DECONNEXION (0xA0001)")},
        {"disconnection of 17 bytes", CM_DECONNEXION, 17,
         QStringLiteral("Taille erronée (17 hors de [16,16])pour ordre CM_DECONNEXION (0xA0001)")},
        {"unregistered", 0xABCDEF, 0, QStringLiteral("Ordre réseau (0xABCDEF) non trouvé")},
        {"zero with parameters", 0, 2, QStringLiteral("Ordre réseau (0) non trouvé")},
        {"zero without parameters", 0, 0, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TCommunicationEssai com;
        com.Enregistrer(0x11);
        com.Activer();
        TBufferDynamique b;
        Mettre(b, PaquetOrdre(c.id, QByteArray(c.taille, '\x01')) + PaquetOrdre(0x11));
        com.Recevoir(b);
        if (c.rapport.isEmpty()) {
            EXPECT_TRUE(com.Rapports.empty());
        } else {
            EXPECT_EQ(com.Rapports, std::vector<QString>{c.rapport});
        }
        // An empty report does not always mean a dispatch: identifier 0 without parameters is
        // accepted silently and reaches no handler.
        const bool atteint = c.rapport.isEmpty() && c.id != 0;
        const std::vector<uint32_t> attendus =
            atteint ? std::vector<uint32_t>{c.id, 0x11} : std::vector<uint32_t>{0x11};
        EXPECT_EQ(com.Ids(), attendus);
    }
}

TEST(CommunicationIp, NomOrdreGivesTheNameOrTheIdentifierInHexadecimal) {
    TCommunicationEssai c;
    EXPECT_EQ(c.NomOrdre(CM_DECONNEXION), QStringLiteral("CM_DECONNEXION"));
    // An unknown identifier gives bare lowercase hexadecimal digits, without prefix or leading
    // zeros.
    EXPECT_EQ(c.NomOrdre(0x00ABCDEF), QStringLiteral("abcdef"));
    EXPECT_EQ(c.NomOrdre(CM_DEMANDER_HOST), QStringLiteral("CM_DEMANDER_HOST"));
    EXPECT_EQ(c.NomOrdre(CM_ENVOYER_HOST), QStringLiteral("CM_ENVOYER_HOST"));
    // Three orders are present before any is registered by the test, and asking for an unknown
    // name has not added a fourth.
    EXPECT_EQ(c.Ordres().NombreArticles(), 3);
}

// A ciphered packet is read when the direction is ciphered and the key matches. Otherwise it is
// skipped whole, with no report, and the packet behind it is still dispatched.
TEST(CommunicationIp, CipheredPacketsAreReadOnlyOnACipheredDirectionUnderItsKey) {
    TCommunicationEssai c;
    c.Enregistrer(0x10);
    c.Enregistrer(0x11);
    c.Activer();
    const QByteArray bon = PaquetChiffre(c, PaquetOrdre(0x10, "secret"), QStringLiteral("cle"));
    EXPECT_EQ(uint8_t(bon[1]), 2u);
    EXPECT_EQ(qFromLittleEndian<int32_t>(bon.constData() + 2), bon.size() - 6);

    // Ciphered but on a clear direction, or under another key: dropped, the next one read.
    {
        TBufferDynamique b;
        Mettre(b, bon + PaquetOrdre(0x11));
        c.Recevoir(b, cModeFluxClair);
        EXPECT_EQ(c.Ids(), (std::vector<uint32_t>{0x11}));
    }
    {
        TBufferDynamique b;
        // The keys "cle" and "autre" start with different letters, which the simple cipher needs
        // to tell them apart.
        Mettre(b, bon + PaquetChiffre(c, PaquetOrdre(0x11), QStringLiteral("autre")));
        c.Recus.clear();
        c.Recevoir(b, cModeFluxChiffre, QStringLiteral("autre"));
        EXPECT_EQ(c.Ids(), (std::vector<uint32_t>{0x11}));
    }
    EXPECT_TRUE(c.Rapports.empty());

    TBufferDynamique b;
    Mettre(b, bon);
    c.Recus.clear();
    // The very packet dropped twice above is now accepted, so those drops were due to the
    // direction and the key, not to its contents.
    c.Recevoir(b, cModeFluxChiffre, QStringLiteral("cle"));
    ASSERT_EQ(c.Ids(), (std::vector<uint32_t>{0x10}));
    EXPECT_EQ(c.Recus[0].Parametre, "secret");
}

// The opposite mismatch: once a direction is ciphered, a clear packet on it is ignored, even a
// perfectly formed one, and no report is made.
TEST(CommunicationIp, AClearPacketOnACipheredDirectionIsDroppedWithoutReport) {
    TCommunicationEssai c;
    c.Enregistrer(0x10);
    c.Enregistrer(0x11);
    c.Activer();
    TBufferDynamique b;
    Mettre(b, PaquetOrdre(0x10) + PaquetChiffre(c, PaquetOrdre(0x11), QStringLiteral("k")));
    c.Recevoir(b, cModeFluxChiffre, QStringLiteral("k"));
    EXPECT_EQ(c.Ids(), (std::vector<uint32_t>{0x11}));
    EXPECT_TRUE(c.Rapports.empty());
}

// Under the right key, damaged contents are an error and not a mere mismatch: there is a report,
// and the input is cleared together with the valid packet that follows.
TEST(CommunicationIp, CipheredPacketsWithABadHeadOrInnerHeadAreReported) {
    TCommunicationEssai c;
    c.Enregistrer(0x10);
    c.Activer();
    QByteArray teteFausse = PaquetChiffre(c, PaquetOrdre(0x10), QStringLiteral("k"));
    // 6 skips the packet head and 4 is where the simple cipher's block stores the clear size;
    // raising its low byte by one makes the block's head check raise.
    teteFausse[6 + 4] = char(teteFausse[6 + 4] + 1);  // the block's size no longer adds up
    QByteArray interneLong = PaquetOrdre(0x10);
    // The correct body length is the packet size minus 6, so minus 5 announces one byte that the
    // deciphered text does not have. On a clear direction this would mean waiting; here the text
    // is complete, so it is an error.
    qToLittleEndian<int32_t>(interneLong.size() - 5, interneLong.data() + 2);  // one byte past the clear text
    const struct {
        const char* nom;
        QByteArray paquet;
        QString rapport;
    } cas[] = {
        {"block head", teteFausse,
         QStringLiteral("Exception (Échec de l'opération de chiffrement) pendant le décodége de l'ordre")},
        {"inner head", PaquetChiffre(c, interneLong, QStringLiteral("k")),
         QStringLiteral("Exception (Taille erronée !) pendant le décodége de l'ordre")},
        {"inner head shorter than 6", PaquetChiffre(c, Octets({1, 1, 0}), QStringLiteral("k")),
         QStringLiteral("Exception (Taille erronée !) pendant le décodége de l'ordre")},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        c.Rapports.clear();
        TBufferDynamique b;
        Mettre(b, k.paquet + PaquetChiffre(c, PaquetOrdre(0x10), QStringLiteral("k")));
        c.Recevoir(b, cModeFluxChiffre, QStringLiteral("k"));
        EXPECT_EQ(c.Rapports, std::vector<QString>{k.rapport});
        EXPECT_TRUE(c.Recus.empty());
        EXPECT_TRUE(b.EstVide());
    }
}

// Under a default format the packet comes back unchanged. An unknown mode raises, and so does the
// ciphered mode once the cipher has been removed, so such a packet is never returned in clear.
TEST(CommunicationIp, EmissionCopiesInModeOneAndRefusesAnUnknownMode) {
    TCommunicationEssai c;
    const QByteArray paquet = PaquetOrdre(0x10);
    TypeFormatFluxDonnees e;
    EXPECT_EQ(c.ChiffrerPaquet(paquet, e), paquet);
    e.Mode = 3;
    EXPECT_THROW(c.ChiffrerPaquet(paquet, e), Exception);
    c.SetChiffreur(nullptr);
    e.Mode = cModeFluxChiffre;
    EXPECT_THROW(c.ChiffrerPaquet(paquet, e), Exception);
}

// Sends an order object and a reply, reads both packets back through the same component, then
// checks the raw offsets and the matching reader functions against each other.
TEST(CommunicationIp, CarriersHaveTheirFixedPartsAndData) {
    TCommunicationEssai c;
    const QByteArray donnees = "objet";
    c.EnvoyerOrdreReseau({9, GE_Unique}, TypeChaineCourte128(u"TOrdreEssai"), 0x11223344, 0x55667788,
                         donnees.constData(), uint32_t(donnees.size()));
    c.RepondreOrdreReseau({9, GE_Unique}, TypeChaineCourte128(u"TOrdreEssai"), donnees.constData(),
                          uint32_t(donnees.size()));
    ASSERT_EQ(c.Paquets.size(), 2u);

    // The lower bounds are the sizes of the fixed parts, 277 bytes for a request and 262 for a
    // reply; the object's data follows and may have any length.
    c.Enregistrer(CM_ENVOYER_OrdreReseau, 277, 0xFFFFFFFF);
    c.Enregistrer(CM_REPONDRE_OrdreReseau, 262, 0xFFFFFFFF);
    c.Activer();
    TBufferDynamique b;
    Mettre(b, c.Paquets[0] + c.Paquets[1]);
    c.Recevoir(b);
    ASSERT_EQ(c.Recus.size(), 2u);

    const QByteArray& envoi = c.Recus[0].Parametre;
    ASSERT_EQ(envoi.size(), 277 + 5);
    EXPECT_EQ(envoi.left(7), Octets({1, 0, 9, 0, 0, 0, 2}));
    // The class name starts at 7 with its length, 11 for "TOrdreEssai". Its field has a fixed
    // width of 258 bytes whatever the name, which is why the next number is at 265.
    EXPECT_EQ(qFromLittleEndian<uint16_t>(envoi.constData() + 7), 11u);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(envoi.constData() + 265), 0x11223344u);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(envoi.constData() + 269), 0x55667788u);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(envoi.constData() + 273), 5u);
    EXPECT_EQ(envoi.mid(277), donnees);
    TypeEnvoiOrdreReseau lu;
    ASSERT_TRUE(LireEnvoiOrdreReseau(reinterpret_cast<const uint8_t*>(envoi.constData()), 282, lu));
    EXPECT_EQ(lu.Classe, QStringLiteral("TOrdreEssai"));
    EXPECT_EQ(lu.Destination, (TypeInfosEchange{9, GE_Unique}));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(lu.Donnees), int(lu.Taille)), donnees);

    const QByteArray& reponse = c.Recus[1].Parametre;
    ASSERT_EQ(reponse.size(), 262 + 5);
    // A reply has no destination or leading bytes before the class name, so the data size comes
    // right after the 258-byte name field.
    EXPECT_EQ(qFromLittleEndian<uint32_t>(reponse.constData() + 258), 5u);
    EXPECT_EQ(reponse.mid(262), donnees);
    ASSERT_TRUE(LireReponseOrdreReseau(reinterpret_cast<const uint8_t*>(reponse.constData()), 267, lu));
    EXPECT_EQ(lu.Classe, QStringLiteral("TOrdreEssai"));
    EXPECT_EQ(lu.Taille, 5u);
}

// The readers are given the size really received and must not trust the one written inside. With 3
// data bytes a request needs 277 + 3 = 280: 279 cuts the data and 276 cuts the fixed part.
TEST(CommunicationIp, CarrierReadersRefuseDataBeyondTheParametersAndOtherVersions) {
    const QByteArray envoi = ConstruireEnvoiOrdreReseau({}, TypeChaineCourte128(u"T"), 0, 0,
                                                        reinterpret_cast<const uint8_t*>("abc"), 3);
    const uint8_t* e = reinterpret_cast<const uint8_t*>(envoi.constData());
    TypeEnvoiOrdreReseau lu;
    EXPECT_TRUE(LireEnvoiOrdreReseau(e, 280, lu));
    EXPECT_FALSE(LireEnvoiOrdreReseau(e, 279, lu));
    EXPECT_FALSE(LireEnvoiOrdreReseau(e, 276, lu));
    QByteArray autreVersion = envoi;
    autreVersion[0] = 2;
    EXPECT_FALSE(LireEnvoiOrdreReseau(reinterpret_cast<const uint8_t*>(autreVersion.constData()), 280, lu));
    const QByteArray reponse =
        ConstruireReponseOrdreReseau(TypeChaineCourte128(u"T"), reinterpret_cast<const uint8_t*>("abc"), 3);
    const uint8_t* r = reinterpret_cast<const uint8_t*>(reponse.constData());
    // The same limits for a reply: 262 + 3 = 265 is complete, 264 lacks a data byte and 261 does
    // not hold the fixed part.
    EXPECT_TRUE(LireReponseOrdreReseau(r, 265, lu));
    EXPECT_FALSE(LireReponseOrdreReseau(r, 264, lu));
    EXPECT_FALSE(LireReponseOrdreReseau(r, 261, lu));
}

TEST(CommunicationIp, DeactivatingWithACauseSendsTheDisconnectionOrder) {
    TCommunicationEssai c;
    int avant = 0, apres = 0;
    // Refuses the first activation and allows the second, because the counter is raised before it
    // is compared.
    c.Ecouteur.AvantActivation = [&](TCommunicationIp&) { return ++avant > 1; };
    c.Ecouteur.ApresDesactivation = [&](TCommunicationIp&) { ++apres; };
    EXPECT_FALSE(c.Activer());  // refused once by its event
    EXPECT_TRUE(c.Activer());
    EXPECT_FALSE(c.Activer());  // already active
    EXPECT_TRUE(c.Desactiver(5));
    EXPECT_FALSE(c.Actif());
    EXPECT_EQ(apres, 1);
    // A second deactivation does nothing, which the single packet counted next confirms.
    EXPECT_FALSE(c.Desactiver(5));
    ASSERT_EQ(c.Paquets.size(), 1u);

    // The packet is read by another component, since the sender is no longer active.
    TCommunicationEssai recepteur;
    recepteur.Activer();
    TBufferDynamique b;
    Mettre(b, c.Paquets[0]);
    recepteur.Recevoir(b);
    ASSERT_EQ(recepteur.Ids(), (std::vector<uint32_t>{CM_DECONNEXION}));
    // The cause is the little-endian number in the first four bytes, and zeros fill the rest up to
    // the 16 bytes the order requires.
    EXPECT_EQ(recepteur.Recus[0].Parametre, Octets({5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(CommunicationIp, CipheredPacketsHaveTheFrameCipherSizes) {
    TCommunicationEssai c(false);
    TypeFormatFluxDonnees e;
    e.Mode = cModeFluxChiffre;
    e.Cle = QStringLiteral("cle de la direction");
    // The sizes follow 40 + 16 x (n / 16 + 1) with integer division: 15 gives 56 and 16 gives 72.
    // A length that is already a multiple of 16 still gains a full block, so 0 and 16 are the
    // cases that matter.
    const struct { int clair, bloc; } cas[] = {{0, 56}, {15, 56}, {16, 72}, {48, 104}};
    for (const auto& k : cas) {
        SCOPED_TRACE(k.clair);
        const QByteArray paquet = c.ChiffrerPaquet(QByteArray(k.clair, '\x07'), e);
        ASSERT_EQ(paquet.size(), 6 + k.bloc);
        EXPECT_EQ(paquet.left(2), Octets({1, 2}));
        EXPECT_EQ(qFromLittleEndian<int32_t>(paquet.constData() + 2), k.bloc);
        // The block's head: total size, then the clear size (the whole format-1 packet).
        EXPECT_EQ(qFromLittleEndian<int32_t>(paquet.constData() + 6 + 32), k.bloc);
        EXPECT_EQ(qFromLittleEndian<int32_t>(paquet.constData() + 6 + 36), k.clair);
    }
}

// The full path with the component's own cipher: a packet under another key is dropped silently
// and the one behind it arrives intact.
TEST(CommunicationIp, OrdersTravelThroughTheFrameCipherUnderTheDirectionsKey) {
    TCommunicationEssai emetteur(false), recepteur(false);
    recepteur.Enregistrer(0x10);
    recepteur.Enregistrer(0x11);
    recepteur.Activer();
    TypeFormatFluxDonnees e;
    e.Mode = cModeFluxChiffre;
    e.Cle = QStringLiteral("k8Qz3wX");
    TypeFormatFluxDonnees autre = e;
    // The keys differ in their last character alone, so the whole key must count. The simple
    // cipher, which looks at the first one, could not show this.
    autre.Cle = QStringLiteral("k8Qz3wY");
    const QByteArray parametre(3000, 'p');
    const QByteArray faux = emetteur.ChiffrerPaquet(PaquetOrdre(0x10, "perdu"), autre);
    const QByteArray bon = emetteur.ChiffrerPaquet(PaquetOrdre(0x11, parametre), e);
    EXPECT_NE(emetteur.ChiffrerPaquet(PaquetOrdre(0x11, parametre), e), bon);  // a new vector each time
    TBufferDynamique b;
    Mettre(b, faux + bon);
    recepteur.Recevoir(b, cModeFluxChiffre, QStringLiteral("k8Qz3wX"));
    ASSERT_EQ(recepteur.Ids(), (std::vector<uint32_t>{0x11}));
    EXPECT_EQ(recepteur.Recus[0].Parametre, parametre);
    EXPECT_TRUE(recepteur.Rapports.empty());
}

TEST(CommunicationIp, AcceptedVersionsCompareExactly) {
    TCommunicationEssai c;
    c.VersionAttendue = QStringLiteral("Client");
    c.VersionsAcceptees = {QStringLiteral("Controleur")};
    const struct {
        // An empty version passes, as do the expected one and those in the accepted list. The
        // comparison is case-sensitive, so "client" is refused although "Client" is expected.
        const char* version;
        bool acceptee;
    } cas[] = {{"", true}, {"Client", true}, {"Controleur", true}, {"client", false}, {"Autre", false}};
    for (const auto& k : cas)
        EXPECT_EQ(c.VersionAcceptee(QString::fromUtf8(k.version)), k.acceptee) << k.version;
    EXPECT_EQ(c.NomProtocole(), QStringLiteral("???"));
    c.Protocole = 1;
    EXPECT_EQ(c.NomProtocole(), QStringLiteral("TCP"));
}
