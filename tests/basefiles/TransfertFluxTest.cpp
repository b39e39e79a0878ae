// The server's transfer manager and the commands that drive it, run where they arrive.
#include <gtest/gtest.h>
#include <zlib.h>

#include "basefiles/FluxNetBase.h"
#include "basefiles/TransfertFlux.h"
#include "foundation/runtime/Extensions.h"

using namespace orv;

namespace {

// Produces its bytes; keeps what it consumed.
class TGestionFluxEssai : public TGestionFlux {
public:
    // Two instances are registered, one per direction, and Reception decides which one answers.
    // Base production requests are refused by both, which gives the tests a description that no
    // handler accepts.
    bool EstGere(TInfosFlux* AInfos, bool AReception) override {
        return AInfos && !dynamic_cast<TInfosProductionFluxNetBase*>(AInfos) && AReception == Reception;
    }
    // Fails, when asked to, only after the bytes are written and the description is set, so a test
    // can see which of the two survives the exception.
    void Produire(int32_t, TInfosFlux*, TStream* AFlux, Ref<TInfosFlux>& AInfosProduit) override {
        AFlux->WriteBuffer(Octets.constData(), Octets.size());
        AInfosProduit = Ref<TInfosFlux>(Creer<TInfosFlux>(true, true));
        if (Echouer) throw Exception(QStringLiteral("échec voulu"));
    }
    // Takes the full size of the stream from its current position, so it expects to receive the
    // stream rewound.
    void Exploiter(int32_t AClient, TInfosFlux*, TStream* AFlux) override {
        QByteArray o(qsizetype(AFlux->Size()), '\0');
        AFlux->ReadBuffer(o.data(), o.size());
        Exploites << o;
        Journal << QStringLiteral("exploiter %1").arg(AClient);
    }
    // Written to the same journal as Exploiter, so that the order of the two calls can be checked.
    void ApresExploitation(int32_t AClient, TInfosFlux*) override {
        Journal << QStringLiteral("apres %1").arg(AClient);
    }
    bool Reception = false;
    bool Echouer = false;
    QByteArray Octets = "0123456789";
    QList<QByteArray> Exploites;
    QStringList Journal;
};

// The buffer starts at zlib's worst-case size; compress2 puts the real length in n and the buffer
// is cut to it.
QByteArray ComprimerEssai(const QByteArray& AOctets) {
    uLongf n = compressBound(uLong(AOctets.size()));
    QByteArray o(qsizetype(n), '\0');
    compress2(reinterpret_cast<Bytef*>(o.data()), &n, reinterpret_cast<const Bytef*>(AOctets.constData()),
              uLong(AOctets.size()), Z_DEFAULT_COMPRESSION);
    o.resize(qsizetype(n));
    return o;
}

// An empty result stands for an action that went through. Only Exception is caught; anything else
// reaches the test framework as a failure.
QString MessageTransfert(const std::function<void()>& AAction) {
    try {
        AAction();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

struct TransfertFlux : ::testing::Test {
    void SetUp() override {
        DeclarerCommandesTransfertFlux();
        Gestionnaire->AjouterGestionFlux(Ref<IGestionFlux>(Envoi.get()));
        Reception->Reception = true;
        Gestionnaire->AjouterGestionFlux(Ref<IGestionFlux>(Reception.get()));
        // The manager reads its time from this field, so a test moves the clock by changing
        // Maintenant and never has to wait.
        Gestionnaire->Horloge = [this] { return Maintenant; };
        // The commands look the manager up in this registry and not in the fixture; the errors
        // test removes it to see what they answer without one.
        TSingletonDictionnaireExtensions::AjouterExtension(
            IGestionnaireTransfertFluxServeur::IID,
            static_cast<IGestionnaireTransfertFluxServeur*>(Gestionnaire.get()));
    }
    void TearDown() override {
        TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireTransfertFluxServeur::IID);
    }
    // A command run as if it came on connection AClient.
    template <class C>
    void Executer(C& ACommande, int32_t AClient = 7) {
        // Must be set before the command runs, since the connection is what decides whether a
        // transfer may be used.
        ACommande.IdentConnexion = uint32_t(AClient);
        ACommande.TraiterLocalement();
    }
    // Also leaves the size of the produced stream in Taille, which the next request overwrites.
    // When compression is on, this is the compressed size.
    uint32_t Demander(bool ASansCompression, int32_t AClient = 7) {
        TCommandeDemanderInfosFlux c;
        c.Infos = Ref<TInfosFlux>(Creer<TInfosFlux>(true, ASansCompression));
        Executer(c, AClient);
        Taille = c.Taille;
        return c.IdentTransfert;
    }
    QByteArray Lire(uint32_t AIdent, uint32_t APosition, uint32_t ANombre, int32_t AClient = 7) {
        TCommandeDemanderFlux c;
        c.IdentTransfert = AIdent;
        c.Position = APosition;
        c.Nombre = ANombre;
        Executer(c, AClient);
        return c.Octets;
    }
    // ATaille counts the bytes that will travel, so a compressed stream is announced with its
    // compressed size.
    uint32_t Annoncer(int64_t ATaille, bool ASansCompression = true, int32_t AClient = 7) {
        TCommandeEnvoyerInfosFlux c;
        c.Infos = Ref<TInfosFlux>(Creer<TInfosFlux>(true, ASansCompression));
        c.Taille = ATaille;
        Executer(c, AClient);
        return c.IdentTransfert;
    }
    void Envoyer(uint32_t AIdent, uint32_t APosition, const QByteArray& AOctets, int32_t AClient = 7) {
        TCommandeEnvoyerFlux c;
        c.IdentTransfert = AIdent;
        c.Position = APosition;
        c.Octets = AOctets;
        Executer(c, AClient);
    }
    void Terminer(uint32_t AIdent, bool AComplet, int32_t AClient = 7) {
        TCommandeSignalerTransfertFluxTermine c;
        c.IdentTransfert = AIdent;
        c.Complet = AComplet;
        Executer(c, AClient);
    }

    // The fixture keeps its own references to both handlers, so tests can set them up and read
    // what they received after the manager has used them.
    Ref<TGestionnaireTransfertFluxServeur> Gestionnaire{Creer<TGestionnaireTransfertFluxServeur>()};
    Ref<TGestionFluxEssai> Envoi{Creer<TGestionFluxEssai>()};
    Ref<TGestionFluxEssai> Reception{Creer<TGestionFluxEssai>()};
    TDateTime Maintenant = 46000.0;
    int64_t Taille = 0;
};

TEST_F(TransfertFlux, IdentifiersStartAtOneAndAChunkPastTheEndIsPaddedWithZeros) {
    EXPECT_EQ(Demander(true), 1u);
    EXPECT_EQ(Taille, 10);
    EXPECT_EQ(Demander(true), 2u);
    // Ten bytes are held, so reading 16 from position 8 finds "89" and fills the other 14 with
    // zeros. The answer keeps the length asked for.
    EXPECT_EQ(Lire(1, 8, 16), QByteArray("89") + QByteArray(14, '\0'));
    EXPECT_EQ(Lire(1, 0, 4), QByteArray("0123"));
    // A position wholly past the end is not an error either.
    EXPECT_EQ(Lire(1, 50, 3), QByteArray(3, '\0'));
    Terminer(1, true);
    EXPECT_EQ(Gestionnaire->NombreTransferts(), 1);
    // Transfer 1 is already closed, but its number is not handed out again, so a late command for
    // it cannot reach a newer transfer.
    EXPECT_EQ(Demander(true), 3u) << "identifiers only grow";
}

TEST_F(TransfertFlux, StreamsAreCompressedUnlessTheDescriptionSaysOtherwise) {
    Envoi->Octets = QByteArray(5000, 'x');
    const uint32_t ident = Demander(false);
    const QByteArray comprime = Lire(ident, 0, uint32_t(Taille));
    // 5000 identical bytes shrink to almost nothing, so a size under 100 shows that compression
    // took place.
    EXPECT_LT(Taille, 100);
    QByteArray brut(5000, '\0');
    uLongf n = uLongf(brut.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(brut.data()), &n,
                         reinterpret_cast<const Bytef*>(comprime.constData()), uLong(comprime.size())),
              Z_OK);
    EXPECT_EQ(brut, Envoi->Octets);
    EXPECT_EQ(Lire(Demander(true), 0, 5000), Envoi->Octets);
}

TEST_F(TransfertFlux, AFailedProductionAnswersWhatWasWrittenWithoutDescription) {
    Envoi->Echouer = true;
    TCommandeDemanderInfosFlux c;
    c.Infos = Ref<TInfosFlux>(Creer<TInfosFlux>(true, true));
    Executer(c);
    EXPECT_EQ(c.IdentTransfert, 1u);
    EXPECT_EQ(c.Taille, 10);
    // The handler had set a description before it threw; it is dropped, while the transfer stays
    // open with the ten bytes written.
    EXPECT_FALSE(c.InfosProduit);
}

TEST_F(TransfertFlux, ErrorsOfTheCommandsCarryTheirMessages) {
    EXPECT_EQ(MessageTransfert([&] {
                  TCommandeDemanderInfosFlux c;
                  c.Infos = Ref<TInfosFlux>(Creer<TInfosProductionFluxNetBase>(true, true));
                  Executer(c);
              }),
              u"GestionFlux non trouvé"_qs);
    // A request that finds no handler leaves no half-open transfer behind.
    EXPECT_EQ(Gestionnaire->NombreTransferts(), 0);
    EXPECT_FALSE(MessageTransfert([&] { Lire(99, 0, 1); }).isEmpty()) << "an unknown transfer";
    EXPECT_TRUE(MessageTransfert([&] { Terminer(99, true); }).isEmpty()) << "ending it does nothing";
    EXPECT_FALSE(MessageTransfert([&] { Lire(1, 0, cTailleMaximaleMorceauFlux + 1); }).isEmpty());
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireTransfertFluxServeur::IID);
    EXPECT_EQ(MessageTransfert([&] { Demander(true); }),
              u"Erreur interne : Pas de gestionnaire de transfert de flux"_qs);
}

TEST_F(TransfertFlux, AReceptionIsConsumedOnceWhenEndedCompleteAndNeverOtherwise) {
    // Chunks in any order, one repeated.
    uint32_t ident = Annoncer(6);
    // The position places each chunk, not its order of arrival, and sending the same chunk twice
    // just writes the same bytes again.
    Envoyer(ident, 3, "def");
    Envoyer(ident, 0, "abc");
    Envoyer(ident, 0, "abc");
    Terminer(ident, true);
    EXPECT_EQ(Reception->Exploites, QList<QByteArray>{"abcdef"});
    // The follow-up call comes after the consumption and gets the same client.
    EXPECT_EQ(Reception->Journal, (QStringList{u"exploiter 7"_qs, u"apres 7"_qs}));

    ident = Annoncer(3);
    Envoyer(ident, 0, "xyz");
    Terminer(ident, false);  // the closing command's flag is honoured
    EXPECT_EQ(Reception->Exploites.size(), 1);
    EXPECT_EQ(Gestionnaire->NombreTransferts(), 0);

    const QByteArray comprime = ComprimerEssai("compressé");
    ident = Annoncer(comprime.size(), false);
    Envoyer(ident, 0, comprime);
    Terminer(ident, true);
    EXPECT_EQ(Reception->Exploites.last(), QByteArray("compressé"));
}

TEST_F(TransfertFlux, ATransferAnswersOnlyTheConnectionThatOpenedIt) {
    const uint32_t envoi = Demander(true, 7);
    const uint32_t reception = Annoncer(4, true, 7);
    // The message names the transfer: the sending one was opened first and so has number 1.
    EXPECT_EQ(MessageTransfert([&] { Lire(envoi, 0, 4, 8); }),
              u"Le transfert de flux 1 appartient à une autre connexion"_qs);
    EXPECT_FALSE(MessageTransfert([&] { Envoyer(reception, 0, "pris", 8); }).isEmpty());
    EXPECT_FALSE(MessageTransfert([&] { Terminer(reception, true, 8); }).isEmpty());
    // The refused attempt to end the reception must not close it: both transfers are still there
    // for their owner.
    EXPECT_EQ(Gestionnaire->NombreTransferts(), 2);
    // Drops both directions for this client. The unfinished reception is discarded without being
    // consumed.
    Gestionnaire->AbandonnerTransfertsClient(7);
    EXPECT_EQ(Gestionnaire->NombreTransferts(), 0);
    EXPECT_TRUE(Reception->Exploites.isEmpty());
}

TEST_F(TransfertFlux, SizesPositionsAndInflationAreBounded) {
    Gestionnaire->TailleMaximale = 1000;
    EXPECT_FALSE(MessageTransfert([&] { Annoncer(1001); }).isEmpty());
    EXPECT_FALSE(MessageTransfert([&] { Annoncer(-1); }).isEmpty());
    uint32_t ident = Annoncer(10);
    // The end of the chunk counts, not just its start: 8 + 3 = 11 goes past the 10 bytes
    // announced.
    EXPECT_FALSE(MessageTransfert([&] { Envoyer(ident, 8, "abc"); }).isEmpty());
    // In 32 bits this position plus one wraps to 0 and would look valid, so the sum must not be
    // made in that width.
    EXPECT_FALSE(MessageTransfert([&] { Envoyer(ident, 0xFFFFFFFFu, "a"); }).isEmpty());
    Terminer(ident, false);

    // 100 bytes that inflate past the cap are not consumed.
    const QByteArray bombe = ComprimerEssai(QByteArray(100000, '\0'));
    ASSERT_LT(bombe.size(), 1000);
    ident = Annoncer(bombe.size(), false);
    Envoyer(ident, 0, bombe);
    Terminer(ident, true);
    EXPECT_TRUE(Reception->Exploites.isEmpty());
    // The follow-up call still takes place although nothing was consumed. The transfer ended as
    // incomplete just above added no entry.
    EXPECT_EQ(Reception->Journal, QStringList{u"apres 7"_qs});
}

TEST_F(TransfertFlux, AnIdleTransferIsFreedAfterTheTimeOut) {
    Demander(true);
    Maintenant += Gestionnaire->DelaiInactivite / 2;
    const uint32_t recent = Demander(true);
    // Only the first transfer is older than the present time; the second was opened at this very
    // instant and does not count as earlier.
    EXPECT_EQ(Gestionnaire->NombreTransfertsAnterieurs(Maintenant), 1);
    EXPECT_EQ(Gestionnaire->TailleTotaleTransferts(), 20);
    // The first transfer has now been idle for 1.25 times the delay and is freed; the second, at
    // 0.75, is kept.
    Maintenant += Gestionnaire->DelaiInactivite * 0.75;
    Gestionnaire->LibererTransfertsAbandonnes();
    EXPECT_EQ(Gestionnaire->NombreTransferts(), 1);
    EXPECT_EQ(Lire(recent, 0, 2), QByteArray("01")) << "activity keeps it";
}

TEST(InfosFluxNetBase, DescriptionsTravelAsObjectsAndRefuseImpossibleCounts) {
    DeclarerCommandesTransfertFlux();
    DeclarerInfosFluxNetBase();
    auto demande = Ref<TInfosProductionFluxNetBase>(Creer<TInfosProductionFluxNetBase>(true, true));
    demande->Empreintes = "\x01\x02\x03";
    demande->DonneesExclues = {u"T1"_qs, u"T2"_qs};
    TMemoryStream m;
    {
        TBinaryFormatter f(TEncoding::UTF8(), true, &m, false);
        f.WriteObject(static_cast<IFSComplet*>(demande.get()), TFSComplet::Format());
    }
    const QByteArray octets = m.Donnees();
    // Only the end is compared, which leaves the object's preamble free. It reads: a byte 01, the
    // digests as length 3 and their bytes, then the count 2 and the two names, each with its
    // length.
    EXPECT_TRUE(
        octets.endsWith(QByteArray::fromHex("01"
                                            "03000000"
                                            "010203"
                                            "02000000"
                                            "02000000"
                                            "5431"
                                            "02000000"
                                            "5432")));
    // Writing left the position at the end, so the stream is rewound before it is read.
    m.SetPosition(0);
    TBinaryFormatter f(TEncoding::UTF8(), true, &m, false);
    auto lue = Ref<TInfosProductionFluxNetBase>(
        dynamic_cast<TInfosProductionFluxNetBase*>(f.ReadObject(TFSComplet::Format()).get()));
    ASSERT_TRUE(lue);
    EXPECT_TRUE(lue->SansCompression);
    EXPECT_EQ(lue->Empreintes, demande->Empreintes);
    EXPECT_EQ(lue->DonneesExclues, demande->DonneesExclues);
    EXPECT_EQ(lue->LibelleTransfert(), u"Transfert de la base en cours ..."_qs);

    QByteArray menteur = octets;
    // The digest length 3 becomes 0x7FFFFFFF, over two billion, with the same few bytes behind it.
    // The read must throw instead of believing the count.
    menteur.replace(QByteArray::fromHex("03000000010203"), QByteArray::fromHex("ffffff7f010203"));
    m.Charger(menteur);
    EXPECT_ANY_THROW(f.ReadObject(TFSComplet::Format()));
}

}  // namespace
