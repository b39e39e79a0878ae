#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>

#include "foundation/runtime/InformationApplication.h"
#include "network/tables/NotifiantReseau.h"
#include "network/tables/OrdresModification.h"
#include "persistance/NetBaseTrans.h"
#include "persistance/NetXiTrans.h"
#include "platform/Fichiers.h"
#include "support/ClientsNotifies.h"
#include "support/NetBaseFactice.h"
#include "support/SallesTrans.h"
#include "support/SystemeFichiersDefaillant.h"

using namespace orv;
using test::TBaseSallesTrans;
using test::TNetBaseSallesTrans;
using test::TPersonnalisationFactice;
using test::TXiSalleTrans;
using test::TypeSalleTrans;

namespace {

// Every write fails with a full disk.
class SystemeFichiersPleinTrans : public platform::SystemeFichiers {
public:
    int64_t Ecrire(int, const void*, int64_t) override {
        errno = ENOSPC;
        return -1;
    }
};

// One side: a base of rooms, its transactional net base on a file, and its transactions.
struct TPosteTrans {
    TMulticastEventsManager Application;
    std::unique_ptr<TBaseSallesTrans> BaseXi{TBaseXi::Creer<TBaseSallesTrans>()};
    std::unique_ptr<TNetBaseSallesTrans> NetBase{std::make_unique<TNetBaseSallesTrans>(
        0, &Application, Ref<IPersonnalisationNetBase>(Creer<TPersonnalisationFactice>()), 0, BaseXi.get())};
    TXiSalleTrans* Salles = BaseXi->Salles;

    void CreerFichier(const QString& AChemin) {
        Ref<IErreur> resultat;
        NetBase->CreerBaseVide(AChemin, {}, resultat);
        ASSERT_FALSE(resultat) << resultat->GetMessage().toStdString();
        NetBase->SetSuiviModifications(true);
        NetBase->SetEcritureCommandes(true);
    }
    uint32_t Ajouter(int32_t ACode) {
        TypeSalleTrans s{0, ACode, 0};
        return Salles->AjouterArticle(s);
    }
    QList<int32_t> Codes() const {
        QList<int32_t> codes;
        for (uint32_t n : Salles->Numeros()) codes << Salles->GetPointeurArticleExistant(n)->Code;
        return codes;
    }
    Ref<ITransactionBase> Debuter(bool ASimulation = false) {
        Ref<ITransactionBase> t;
        BaseXi->DebuterTransaction(ASimulation, t);
        return t;
    }
};

// The genre of each article command the client received, in order (the client has no
// table to decode the article in).
QList<int32_t> CommandesRecuesTrans(const test::TClientNotifie& AClient) {
    QList<int32_t> l;
    for (const auto& lot : AClient.Lots)
        for (const auto& o : lot)
            if (auto* c = dynamic_cast<TCommandeModificationArticle*>(o.get())) l << c->Article()->GetGenre();
    return l;
}

// Lets the loop deliver what was sent, when the test expects nothing more to arrive.
void LaisserArriverTrans() {
    QElapsedTimer chrono;
    chrono.start();
    while (chrono.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class NetBaseTransTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDossier.isValid());
        TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
        TSingletonDictionnaireExtensions::AjouterExtension(
            IInformationApplication::IID,
            static_cast<IInformationApplication*>(
                Creer<TInformationApplication>(TypeVersion{7, 2, 0}, u"Essai"_qs)));
        ASSERT_TRUE(FBanc.Ouvert);
        FPoste.CreerFichier(Chemin());
        FPoste.NetBase->CreerNotifiantReseau(100, 10, 0x20);
        dynamic_cast<TNetNotifiantReseauClients&>(*FPoste.NetBase->NotifiantReseau())
            .DefinirInterlocuteur(FBanc.Diffusion);
        FTailleCreee = QFile(Chemin()).size();
    }
    void TearDown() override {
        FPoste.NetBase.reset();
        TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    }
    QString Chemin() const { return FDossier.filePath(u"salles.base"_qs); }
    // The codes a fresh base reads from the file: the written base, then its journal. The
    // base under test lets its file go first.
    QList<int32_t> CodesRelus() {
        FPoste.NetBase->FermerFichier();
        TPosteTrans lecteur;
        Ref<IErreur> resultat;
        lecteur.NetBase->LireFichierBase(Chemin(), {}, resultat);
        EXPECT_FALSE(resultat) << resultat->GetMessage().toStdString();
        return lecteur.Codes();
    }
    bool JournalVide() const { return QFile(Chemin()).size() == FTailleCreee; }

    QTemporaryDir FDossier;
    test::TBancClientsNotifies FBanc{2};
    TPosteTrans FPoste;
    int64_t FTailleCreee = 0;
};

TEST_F(NetBaseTransTest, NestedCommandsClimbToTheOuterCommitWhichJournalsThenNotifiesThemInOrder) {
    Ref<ITransactionBase> externe = FPoste.Debuter();
    FPoste.Ajouter(10);
    Ref<ITransactionBase> interne;
    externe->DebuterTransactionImbriquee(interne);
    EXPECT_EQ(interne->GetNiveau(), 1);
    const uint32_t b = FPoste.Ajouter(20);
    FPoste.Salles->SupprimerArticle(b);
    interne->Valider();
    EXPECT_TRUE(JournalVide());
    EXPECT_EQ(FPoste.NetBase->GetTransactionCourante(), externe);
    ASSERT_EQ(dynamic_cast<TNetTransaction*>(externe.get())->Commandes().size(), 3u);

    externe->Valider();
    EXPECT_FALSE(FPoste.NetBase->TransactionEnCours());
    EXPECT_EQ(CodesRelus(), (QList<int32_t>{10}));  // replayed in commit order
    ASSERT_TRUE(FBanc.AttendreCommandes(3));
    const QList<int32_t> attendues{cGenreCommandeCreation, cGenreCommandeCreation, cGenreCommandeSuppression};
    for (auto& client : FBanc.Clients) EXPECT_EQ(CommandesRecuesTrans(*client), attendues);
}

TEST_F(NetBaseTransTest, RollingBackTheOuterAfterTheInnerCommittedDropsBothAndRestoresTheTable) {
    FPoste.Ajouter(1);  // outside a transaction: journaled and sent at once
    ASSERT_TRUE(FBanc.AttendreCommandes(1));
    Ref<ITransactionBase> externe = FPoste.Debuter();
    FPoste.Ajouter(10);
    Ref<ITransactionBase> interne;
    externe->DebuterTransactionImbriquee(interne);
    FPoste.Ajouter(20);
    interne->Valider();
    externe->Annuler();
    EXPECT_EQ(FPoste.Codes(), (QList<int32_t>{1}));
    EXPECT_EQ(CodesRelus(), (QList<int32_t>{1}));
    LaisserArriverTrans();  // nothing more arrives
    for (auto& client : FBanc.Clients) EXPECT_EQ(client->NombreCommandes, 1);
}

TEST_F(NetBaseTransTest, CommittingTheOuterWhileTheInnerIsOpenRollsBackBothAndRaises) {
    Ref<ITransactionBase> externe = FPoste.Debuter();
    FPoste.Ajouter(10);
    Ref<ITransactionBase> interne;
    externe->DebuterTransactionImbriquee(interne);
    FPoste.Ajouter(20);
    try {
        externe->Valider();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"GestionOubliFinTransaction"_qs);
    }
    EXPECT_FALSE(FPoste.NetBase->TransactionEnCours());
    EXPECT_TRUE(FPoste.Codes().isEmpty());
    EXPECT_TRUE(JournalVide());
    // Finishing a transaction that is no longer open raises, whichever it is.
    EXPECT_THROW(interne->Valider(), Exception);
    EXPECT_THROW(externe->Annuler(), Exception);
}

TEST_F(NetBaseTransTest, ASimulationIsBusyRecordsNothingAndEndsUndone) {
    int evenements = 0;
    struct TEcoute {
        int* N;
        void Sur(TNetBaseTrans*, int32_t) { ++*N; }
    } ecoute{&evenements};
    GetEvenementSimulationNetBase(FPoste.NetBase->GestionnaireEvenements()).Add({&ecoute, &TEcoute::Sur});
    Ref<ITransactionBase> simulation = FPoste.Debuter(true);
    Ref<ITransactionBase> imbriquee;
    simulation->DebuterTransactionImbriquee(imbriquee);  // inherits the simulation
    EXPECT_TRUE(imbriquee->EstSimulation());
    EXPECT_TRUE(FPoste.NetBase->EstOccupee());
    EXPECT_TRUE(FPoste.BaseXi->EstEnSimulation());
    EXPECT_FALSE(FPoste.NetBase->DoitEnregistrerCommandes());
    FPoste.Ajouter(10);
    imbriquee->Valider();
    simulation->Annuler();
    EXPECT_FALSE(FPoste.NetBase->EstOccupee());
    EXPECT_EQ(FPoste.NetBase->NombreSimulations(), 0);
    EXPECT_EQ(evenements, 4);  // two up, two down
    EXPECT_TRUE(FPoste.Codes().isEmpty());
    EXPECT_TRUE(JournalVide());
    GetEvenementSimulationNetBase(FPoste.NetBase->GestionnaireEvenements()).Remove({&ecoute, &TEcoute::Sur});
}

// The base serves a finished outermost transaction again once nobody holds it: each one
// must start as a new one would, and one still held is never taken back.
TEST_F(NetBaseTransTest, EachOuterTransactionStartsAfreshWhetherOrNotItsObjectServedBefore) {
    Ref<ITransactionBase> t = FPoste.Debuter(true);
    ITransactionBase* premiere = t.get();
    FPoste.Ajouter(10);
    t->Annuler();
    t = nullptr;
    t = FPoste.Debuter();
    EXPECT_EQ(t.get(), premiere);  // the object served again: the path under test
    EXPECT_FALSE(t->EstSimulation());
    EXPECT_EQ(t->GetNiveau(), 0);
    EXPECT_EQ(FPoste.NetBase->NombreSimulations(), 0);
    FPoste.Ajouter(20);
    t->Valider();

    Ref<ITransactionBase> gardee = t;  // still held: the next one is another object
    t = FPoste.Debuter();
    EXPECT_NE(t.get(), gardee.get());
    EXPECT_THROW(gardee->Valider(), Exception);
    FPoste.Ajouter(30);
    t->Annuler();  // its commands must not reach the next transaction
    gardee = nullptr;
    t = nullptr;
    t = FPoste.Debuter();
    EXPECT_TRUE(dynamic_cast<TNetTransaction*>(t.get())->Commandes().empty());
    FPoste.Ajouter(40);
    t->Valider();
    t = nullptr;
    EXPECT_EQ(CodesRelus(), (QList<int32_t>{20, 40}));
}

TEST_F(NetBaseTransTest, TheEndOfAProcessingStepRollsBackWhatIsStillOpen) {
    ASSERT_TRUE(FPoste.NetBase->CommencerTraitement());
    Ref<ITransactionBase> t = FPoste.Debuter();
    FPoste.Ajouter(10);
    Ref<ITransactionBase> interne;
    t->DebuterTransactionImbriquee(interne);
    FPoste.NetBase->TerminerTraitement();
    EXPECT_FALSE(FPoste.NetBase->TransactionEnCours());
    EXPECT_TRUE(FPoste.Codes().isEmpty());
    EXPECT_TRUE(JournalVide());
}

TEST_F(NetBaseTransTest, ARollbackThatRaisesAtTheEndOfAStepStillEndsTheStep) {
    struct TParticipantQuiEchoue : TInfosTransactionSupplementaire {
        void Rollback() override { throw Exception(u"rollback impossible"_qs); }
    };
    ASSERT_TRUE(FPoste.NetBase->CommencerTraitement());
    FPoste.Ajouter(1);  // committed at once, held by the notifier until the step ends
    Ref<ITransactionBase> externe = FPoste.Debuter();
    externe->AjouterInfos(std::make_unique<TParticipantQuiEchoue>());
    FPoste.Ajouter(10);
    Ref<ITransactionBase> interne;
    externe->DebuterTransactionImbriquee(interne);
    interne->AjouterInfos(std::make_unique<TParticipantQuiEchoue>());
    EXPECT_NO_THROW(FPoste.NetBase->TerminerTraitement());
    EXPECT_FALSE(FPoste.NetBase->TransactionEnCours());
    EXPECT_EQ(FPoste.Codes(), (QList<int32_t>{1}));
    ASSERT_TRUE(FBanc.AttendreCommandes(1));  // the step's collected commands went out
    EXPECT_TRUE(FPoste.NetBase->CommencerTraitement());
    FPoste.NetBase->TerminerTraitement();
}

TEST_F(NetBaseTransTest, ReleasingTheBaseLetsThePublishersSubscribersGo) {
    int recus = 0;
    struct TAbonneTrans {
        int* N;
        void Recevoir(TPublisher*, TypeEvenement, void*) { ++*N; }
    } abonne{&recus};
    TPublisherBaseXi& publisher = FPoste.BaseXi->Publisher();
    publisher.AbonnerTable(nullptr, cNotifGenerique, 0, {&abonne, &TAbonneTrans::Recevoir});
    FPoste.Ajouter(1);
    ASSERT_GT(recus, 0);
    recus = 0;
    FPoste.NetBase.reset();
    publisher.NotifierTable(FPoste.Salles, cNotifApresCreation, nullptr, 1);
    EXPECT_EQ(recus, 0);
}

TEST_F(NetBaseTransTest, AJournalWriteThatFailsIsRetriedOnceAfterReopeningTheFile) {
    test::SystemeFichiersDefaillant defaillant(test::SystemeFichiersDefaillant::Operation::Ecriture, 1);
    {
        platform::SystemeFichiersRemplace remplace(defaillant);
        Ref<ITransactionBase> t = FPoste.Debuter();
        FPoste.Ajouter(10);
        EXPECT_NO_THROW(t->Valider());
    }
    EXPECT_TRUE(defaillant.AEchoue());
    EXPECT_EQ(CodesRelus(), (QList<int32_t>{10}));  // the half-written entry was cut off
    ASSERT_TRUE(FBanc.AttendreCommandes(1));
}

TEST_F(NetBaseTransTest, AJournalThatStillCannotBeWrittenAsksTheServerToStop) {
    SystemeFichiersPleinTrans plein;
    Ref<ITransactionBase> t = FPoste.Debuter();
    FPoste.Ajouter(10);
    try {
        platform::SystemeFichiersRemplace remplace(plein);
        t->Valider();
        FAIL() << "no exception";
    } catch (const EExceptionArretServeurNecessaire& e) {
        EXPECT_EQ(e.Message(), u"TentativeReconnexion en échec"_qs);
    }
    EXPECT_FALSE(FPoste.NetBase->TransactionEnCours());
    EXPECT_TRUE(JournalVide());
    LaisserArriverTrans();
    for (auto& client : FBanc.Clients) EXPECT_EQ(client->NombreCommandes, 0);  // nothing unwritten is sent
}

TEST_F(NetBaseTransTest, AChangeThroughATableReachesTheJournalAndAClientBaseAsTheSameArticle) {
    // The client's copy reads the commands that come in on the interlocutor they travel on.
    TPosteTrans client;
    client.CreerFichier(FDossier.filePath(u"copie.base"_qs));
    FBanc.Clients[0]->Executer = true;
    client.NetBase->RecevoirCommandesPar(Supports<IInterlocuteurComplet>(FBanc.Diffusion));

    Ref<ITransactionBase> t = FPoste.Debuter();
    const uint32_t a = FPoste.Ajouter(10);
    FPoste.Ajouter(20);
    TypeSalleTrans modifiee = *FPoste.Salles->GetPointeurArticleExistant(a);
    modifiee.Code = 11;
    FPoste.Salles->ModifierArticle(a, modifiee);
    t->Valider();

    ASSERT_TRUE(test::AttendreQue([&] {
        return client.Codes() == QList<int32_t>{11, 20};
    })) << client.Codes().size()
        << " articles on the client";
    EXPECT_EQ(client.Salles->GetPointeurArticleExistant(*client.Salles->Numeros().begin())->Ident,
              FPoste.Salles->GetPointeurArticleExistant(a)->Ident);
    EXPECT_EQ(CodesRelus(), (QList<int32_t>{11, 20}));

    // Once the copy lets go, the interlocutor no longer reads into it.
    client.NetBase->RecevoirCommandesPar(nullptr);
    EXPECT_FALSE(Supports<IInterlocuteurComplet>(FBanc.Diffusion)->GetContexte());
}

}  // namespace

// No client hears of a change before its journal bytes are on the disk. Within a step
// the clients hear nothing until its end, which syncs once for all its commits; a commit
// whose commands cross the queue's threshold (100 here) sends a batch at once, after a
// sync of its own: when that sync fails, nothing leaves.
TEST_F(NetBaseTransTest, NotificationsLeaveOnlyOnceTheJournalIsSynced) {
    using Operation = test::SystemeFichiersDefaillant::Operation;
    {
        test::SystemeFichiersDefaillant compteur(Operation::Synchronisation, 0);
        platform::SystemeFichiersRemplace remplace(compteur);
        ASSERT_TRUE(FPoste.NetBase->CommencerTraitement());
        for (int32_t code : {10, 20, 30}) {
            Ref<ITransactionBase> t = FPoste.Debuter();
            FPoste.Ajouter(code);
            t->Valider();
        }
        LaisserArriverTrans();
        EXPECT_EQ(compteur.Nombre(Operation::Synchronisation), 0);
        for (auto& client : FBanc.Clients) EXPECT_EQ(client->NombreCommandes, 0);
        FPoste.NetBase->TerminerTraitement();
        EXPECT_EQ(compteur.Nombre(Operation::Synchronisation), 1);
    }
    ASSERT_TRUE(FBanc.AttendreCommandes(3));

    test::SystemeFichiersDefaillant defaillant(Operation::Synchronisation, 1);
    {
        platform::SystemeFichiersRemplace remplace(defaillant);
        ASSERT_TRUE(FPoste.NetBase->CommencerTraitement());
        Ref<ITransactionBase> t = FPoste.Debuter();
        for (int32_t code = 100; code <= 200; ++code) FPoste.Ajouter(code);
        EXPECT_THROW(t->Valider(), EExceptionArretServeurNecessaire);
        EXPECT_TRUE(defaillant.AEchoue());
        try {
            FPoste.NetBase->TerminerTraitement();
        } catch (const EExceptionArretServeurNecessaire&) {
            // the base was emptied already: the step ends all the same
        }
    }
    LaisserArriverTrans();
    for (auto& client : FBanc.Clients) EXPECT_EQ(client->NombreCommandes, 3);
}
