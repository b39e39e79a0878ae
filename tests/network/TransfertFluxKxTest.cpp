// Stream transfers driven by a client over loopback: the commands travel, run on the
// server as the connection that sent them, and their errors come back.
#include <gtest/gtest.h>

#include "basefiles/TransfertFlux.h"
#include "foundation/runtime/Extensions.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/BoucleEvenements.h"

using namespace orv;
using namespace orv::test;

namespace {

// Source and destination of the streams on the server: it produces ten known bytes and keeps what
// it receives for the tests to compare.
class TGestionFluxKx : public TGestionFlux {
public:
    // Claims any stream that comes with a description, so it serves the pulls as well as the
    // pushes.
    bool EstGere(TInfosFlux* AInfos, bool) override { return AInfos != nullptr; }
    void Produire(int32_t, TInfosFlux*, TStream* AFlux, Ref<TInfosFlux>& AInfosProduit) override {
        AFlux->WriteBuffer("0123456789", 10);
        AInfosProduit = Ref<TInfosFlux>(Creer<TInfosFlux>(true, true));
    }
    void Exploiter(int32_t, TInfosFlux*, TStream* AFlux) override {
        // The buffer takes the stream's full size first, so Recu holds the last stream received
        // and nothing of an earlier one.
        Recu.resize(qsizetype(AFlux->Size()));
        AFlux->ReadBuffer(Recu.data(), Recu.size());
    }
    QByteArray Recu;
};

struct TransfertFluxKx : ::testing::Test {
    void SetUp() override {
        DeclarerCommandesTransfertFlux();
        ASSERT_TRUE(Banc.Pret());
        Gestionnaire = Ref<TGestionnaireTransfertFluxServeur>(
            Creer<TGestionnaireTransfertFluxServeur>(static_cast<IServeur*>(Banc.Serveur.get())));
        // The fixture keeps its own reference to the same object, which is how a test can read
        // Recu later.
        Gestionnaire->AjouterGestionFlux(Ref<IGestionFlux>(Gestion.get()));
        // The commands run on the server find the manager through this dictionary; without the
        // entry they fail with an internal error, as a test below shows.
        TSingletonDictionnaireExtensions::AjouterExtension(
            IGestionnaireTransfertFluxServeur::IID,
            static_cast<IGestionnaireTransfertFluxServeur*>(Gestionnaire.get()));
        Client = std::make_unique<TClientEssai>(Banc.Serveur->PortEcoute());
        ASSERT_TRUE(Client->Connecter());
        const auto reponse = Client->Loguer(QString::fromUtf16(LoginModificationEssai),
                                            QString::fromUtf16(MotDePasseModificationEssai));
        ASSERT_TRUE(reponse.has_value());
    }
    void TearDown() override {
        // The client leaves first, while the manager is still registered. One test has already
        // withdrawn the extension by then, so a second withdrawal must be accepted.
        Client.reset();
        TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireTransfertFluxServeur::IID);
    }
    template <class C>
    void Executer(C& ACommande) {
        ACommande.SetInterlocuteur(Client->Interlocuteur());
        ACommande.Executer(TComportementSynchrone::Classe(), 0);
    }

    TBancServeurDonnees Banc;
    Ref<TGestionFluxKx> Gestion{Creer<TGestionFluxKx>()};
    Ref<TGestionnaireTransfertFluxServeur> Gestionnaire;
    std::unique_ptr<TClientEssai> Client;
};

TEST_F(TransfertFluxKx, AClientPullsAStreamAndPushesOneBack) {
    TCommandeDemanderInfosFlux infos;
    infos.Infos = Ref<TInfosFlux>(Creer<TInfosFlux>(true, true));
    Executer(infos);
    // Transfers are numbered from 1, and the size announced is that of the ten bytes produced.
    EXPECT_EQ(infos.IdentTransfert, 1u);
    EXPECT_EQ(infos.Taille, 10);
    ASSERT_TRUE(infos.InfosProduit);
    EXPECT_TRUE(infos.InfosProduit->SansCompression);

    TCommandeDemanderFlux morceau;
    morceau.IdentTransfert = 1;
    // From position 8 of a 10-byte stream only "89" is left, so the other 14 of the 16 bytes asked
    // for come back as zeros.
    morceau.Position = 8;
    morceau.Nombre = 16;
    Executer(morceau);
    EXPECT_EQ(morceau.Octets, QByteArray("89") + QByteArray(14, '\0'));

    TCommandeSignalerTransfertFluxTermine fin;
    fin.IdentTransfert = 1;
    Executer(fin);

    TCommandeEnvoyerInfosFlux annonce;
    annonce.Infos = Ref<TInfosFlux>(Creer<TInfosFlux>(true, true));
    annonce.Taille = 5;
    Executer(annonce);
    // The number goes on from the first transfer and is not used again, although that transfer has
    // ended.
    EXPECT_EQ(annonce.IdentTransfert, 2u);
    TCommandeEnvoyerFlux envoi;
    envoi.IdentTransfert = 2;
    // Seven bytes for an announced size of five: the piece is refused, but the transfer stays open
    // and then accepts the five bytes of "salut".
    envoi.Octets = "bonjour";
    EXPECT_THROW(Executer(envoi), Exception) << "past the announced size";
    envoi.Octets = "salut";
    Executer(envoi);
    fin.IdentTransfert = 2;
    // Signalling the end is what hands the received stream to Exploiter, and it also frees the
    // transfer.
    Executer(fin);
    EXPECT_EQ(Gestion->Recu, QByteArray("salut"));
    EXPECT_EQ(Gestionnaire->NombreTransferts(), 0);
}

TEST_F(TransfertFluxKx, ErrorsComeBackToTheClientAndAVanishedClientsTransfersAreFreed) {
    {  // the commands hold the client's interlocutor
        TCommandeDemanderFlux inconnu;
        // No transfer has been opened yet, so this number is unknown to the server.
        inconnu.IdentTransfert = 42;
        inconnu.Nombre = 1;
        EXPECT_THROW(Executer(inconnu), Exception);

        TCommandeDemanderInfosFlux infos;
        infos.Infos = Ref<TInfosFlux>(Creer<TInfosFlux>(true, false));
        Executer(infos);
        EXPECT_EQ(Gestionnaire->NombreTransferts(), 1);

        // Withdraws the manager from the dictionary only. The fixture still holds it, along with
        // the transfer just opened.
        TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireTransfertFluxServeur::IID);
        try {
            Executer(infos);
            ADD_FAILURE();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), u"Erreur interne : Pas de gestionnaire de transfert de flux"_qs);
        }
    }

    // The transfer is left open on purpose, and the commands are gone, so nothing else holds the
    // client's interlocutor.
    Client.reset();
    // The server learns of the departure a little later, so the cleaning is tried again on each
    // pass until the transfer is gone.
    EXPECT_TRUE(AttendreQue([&] {
        Gestionnaire->LibererTransfertsAbandonnes();
        return Gestionnaire->NombreTransferts() == 0;
    }));
}

}  // namespace

namespace {

TEST_F(TransfertFluxKx, AClientThatLeavesHasItsTransfersFreedAsSoonAsTheServerSaysSo) {
    {
        // In a block of its own so that the command lets go of the interlocutor before the client
        // is destroyed.
        TCommandeDemanderInfosFlux infos;
        infos.Infos = Ref<TInfosFlux>(Creer<TInfosFlux>(true, false));
        Executer(infos);
    }
    ASSERT_EQ(Gestionnaire->NombreTransferts(), 1);
    Client.reset();
    // No operation of the manager runs meanwhile: the server's event alone frees them.
    EXPECT_TRUE(AttendreQue([&] { return Gestionnaire->NombreTransferts() == 0; }));
}

}  // namespace
