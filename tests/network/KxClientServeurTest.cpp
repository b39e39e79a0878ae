/*
 * Joins a client end and a server end of the Kx link over loopback TCP, in one process and on one
 * event loop, and checks how orders, answers and messages cross between them. An order leaves
 * through an interlocutor, runs on the server end in Traiter, and its answer goes back either to
 * the caller that waits or, for an asynchronous order, to TraiterReponse. TBancKx sets up the pair
 * for most tests. The server's behaviour and the asynchronous answers are kept in globals, which
 * the bench resets when it is built. Since both ends share the loop, server work runs inside the
 * client's own wait, and several tests rely on that.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <QTimer>
#include <QtEndian>
#include <functional>
#include <memory>

#include "foundation/runtime/Extensions.h"
#include "foundation/types/BinaryFormatter.h"
#include "network/ends/KxExtremites.h"
#include "network/services/Interlocuteurs.h"
#include "network/users/OrdresModificationBaseUtilisateurs.h"
#include "platform/CodePage.h"
#include "support/AutorisationEssai.h"
#include "support/BoucleEvenements.h"
#include "support/EcouteurExtremiteEssai.h"
#include "support/EcouteursReseau.h"

using namespace orv;

namespace {

// What the server does with an essay order; set per test.
std::function<Ref<IResultat>(class TOrdreEssaiKx&)> KxEssai_Traitement;
// Messages of the answers to orders sent asynchronously, in the order they were handled.
std::vector<QString> KxEssai_Reponses;
// The interlocutor of the last answer handled asynchronously.
IInterlocuteur* KxEssai_InterlocuteurReponse = nullptr;

// Parameter 1, a number; the server answers "n=<number + 1>" unless a test says otherwise.
class TOrdreEssaiKx : public TOrdreReseau {
    ORV_CLASSE(TOrdreEssaiKx, TOrdreReseau)
    ORV_PROPRIETES_PUBLIEES(ORV_PROPRIETE(Nombre, uint32_t, 1))
public:
    using TOrdreReseau::TOrdreReseau;
    // The getter, the setter and the published property all use parameter index 1, so the index
    // has to change in the three places together.
    uint32_t Nombre() { return GetParametreCardinal(1); }
    void SetNombre(uint32_t v) { SetParametreCardinal(1, v); }
    // Runs on the server side. A callback set by the test decides the whole result, and a null it
    // returns goes back as it is. Without one, the number 41 gives "n=42". The text travels as the
    // message of an error object, which is simply returned here, not raised.
    Ref<IResultat> Traiter() override {
        if (KxEssai_Traitement) return KxEssai_Traitement(*this);
        return Ref<IResultat>(NouvelleErreur(QStringLiteral("n=%1").arg(Nombre() + 1)));
    }
    // Runs on the client when the answer to an asynchronous order is handled. A null result is
    // noted as an empty string, so the list still counts that answer.
    Ref<IResultat> TraiterReponse() override {
        const Ref<IResultat> r = GetResultatTraiter();
        KxEssai_Reponses.push_back(r ? r->GetMessage() : QString());
        // Kept as a bare pointer, to be compared with the bench's interlocutor and not used for
        // calls.
        KxEssai_InterlocuteurReponse = Interlocuteur();
        return {};
    }
};

// A server end that can drop the orders it receives without answering them.
class TKxServeurEssai : public TKxServeur {
public:
    TKxServeurEssai() : TKxServeur(nullptr, test::AutorisationTousOrdres()) {}
    bool Avaler = false;
    int Recus = 0;

protected:
    bool IntercepterOrdreReseau(const QString&, uint32_t, uint32_t, const uint8_t*, uint32_t,
                                int32_t) override {
        // Counted before the decision, so swallowed orders count too. Returning true stops the
        // order here, without a run or an answer; false lets it take its normal course.
        ++Recus;
        return Avaler;
    }
};

// A client end that records whether the application's windows are enabled.
class TKxClientEssai : public TKxClient {
public:
    explicit TKxClientEssai(TMulticastEventsManager* AEvenements)
        : TKxClient(nullptr, test::AutorisationTousOrdres(), AEvenements) {}
    bool FenetresActives = true;
    int Desactivations = 0;

protected:
    void ActiverAutresFenetres(bool AActiver) override {
        FenetresActives = AActiver;
        // Only the disabling calls are counted, so one wait gives exactly 1 even though the
        // windows are switched twice.
        if (!AActiver) ++Desactivations;
    }
};

constexpr int32_t cNumeroInterlocuteurKx = 2;

// A server end listening on 127.0.0.1, port 0, and a client end connected to it, on the
// same loop; the client reaches the server through server interlocutor 2.
struct TBancKx {
    // The steps depend on each other: the class must be declared before an order naming it
    // arrives, and the server must listen before its port can be read. The EXPECT macros report a
    // failed step and go on, because the fatal ASSERT macros cannot be used in a constructor.
    TBancKx() {
        test::AssurerApplication();
        KxEssai_Traitement = nullptr;
        KxEssai_Reponses.clear();
        KxEssai_InterlocuteurReponse = nullptr;
        TSerializable::DeclarerMetaInfoClasse(
            static_cast<const TClasseSerialisable&>(TOrdreEssaiKx::ClassType()));

        Serveur.CommunicationTcp()->AdresseLocale = QStringLiteral("127.0.0.1");
        EXPECT_TRUE(Serveur.OuvrirCommunications(cCommunicationTcp));
        // The interlocutor sends through the client end. Both ends then hold this same object
        // under the same number, so the number written in an order leads to it on the server side
        // as well.
        Interlocuteur = CreerInterlocuteurServeur(cNumeroInterlocuteurKx, {Ref<ICommuniquantReseau>(&Client)},
                                                  &Evenements, 0);
        Serveur.TenirInterlocuteur(cNumeroInterlocuteurKx, Interlocuteur);
        Client.TenirInterlocuteur(cNumeroInterlocuteurKx, Interlocuteur);

        Client.CommunicationTcp()->AdresseServeur = QStringLiteral("127.0.0.1");
        // With port 0 the system picks a free port, so the real number exists only once the server
        // is open.
        Client.DefinirPortTcpServeur(QString::number(Serveur.PortEcoute()));
        EXPECT_TRUE(Client.OuvrirCommunications(cCommunicationTcp));
        // A connection number of 0 means not joined yet. Waiting here lets the tests send straight
        // away.
        EXPECT_TRUE(test::AttendreQue([this] { return Client.IdentConnexion() != 0; }));
    }
    // Both ends hold the interlocutor, which itself refers to the client end. They let go of it
    // while both are still alive. The callback is cleared too, as it usually captures locals of
    // the test.
    ~TBancKx() {
        Serveur.OublierInterlocuteurs();
        Client.OublierInterlocuteurs();
        KxEssai_Traitement = nullptr;
    }

    IInterlocuteur* Vers() const { return Interlocuteur.get(); }
    // An essay order sent synchronously through the interlocutor.
    Ref<IResultat> Appeler(uint32_t nombre) {
        // The order can live on the stack because a synchronous call returns only when the wait is
        // over. The result is a counted reference and outlives it.
        TOrdreEssaiKx ordre(Vers());
        ordre.SetNombre(nombre);
        return ordre.Executer(TComportementSynchrone::Classe(), 0);
    }

    // Declared before the client, which takes its address, and therefore destroyed after it.
    TMulticastEventsManager Evenements;
    TKxServeurEssai Serveur;
    TKxClientEssai Client{&Evenements};
    Ref<IInterlocuteur> Interlocuteur;
};

QString MessageResultatKx(const Ref<IResultat>& r) {
    // A null result is shown differently from an empty message, so a failed comparison tells the
    // two apart.
    return r ? r->GetMessage() : QStringLiteral("<nil>");
}

}  // namespace

// Neither end is opened here: the lookup works on the tables alone. An end searches its own table
// first, then its partner's. With 1 held by the server and 8 by the client, each finds the other's
// number only after they become partners. Number 2, held by neither, gives null, so two partners
// pointing at each other do not send the search round endlessly.
TEST(KxClientServeur, AnEndFindsTheInterlocutorsItHoldsThenItsPartners) {
    test::AssurerApplication();
    TMulticastEventsManager evenements;
    TKxServeurEssai serveur;
    TKxClientEssai lien{&evenements};
    const Ref<IInterlocuteur> diffusion = CreerInterlocuteurDiffusionTCP(1, &serveur, {});
    const Ref<IInterlocuteur> versControleur =
        CreerInterlocuteurServeur(8, {Ref<ICommuniquantReseau>(&lien)}, &evenements, 0);
    serveur.TenirInterlocuteur(1, diffusion);
    lien.TenirInterlocuteur(8, versControleur);
    lien.TenirInterlocuteur(9, nullptr);  // ignored
    // A number already held is refused, not replaced: the lookup of 1 below still gives the first
    // interlocutor.
    EXPECT_THROW(serveur.TenirInterlocuteur(1, versControleur), EListError);

    // The pointer outlives the local reference only because the test itself still holds both
    // interlocutors. It serves to compare identities.
    auto tenu = [](const TKxClientServeur& AFin, int32_t ANumero) -> IInterlocuteur* {
        const Ref<IInterlocuteurComplet> i = AFin.InterlocuteurTenu(ANumero);
        return i.get();
    };
    EXPECT_EQ(tenu(serveur, 1), diffusion.get());
    EXPECT_EQ(tenu(serveur, 8), nullptr);  // not partners yet
    EXPECT_EQ(tenu(lien, 9), nullptr);
    serveur.Partenaire = &lien;
    lien.Partenaire = &serveur;
    EXPECT_EQ(tenu(serveur, 8), versControleur.get());
    EXPECT_EQ(tenu(lien, 1), diffusion.get());
    EXPECT_EQ(tenu(lien, 2), nullptr);

    // Forgetting empties the end's own table and leaves the partner's alone, so the client loses 1
    // but still finds 8.
    serveur.OublierInterlocuteurs();
    EXPECT_EQ(tenu(lien, 1), nullptr);
    EXPECT_EQ(tenu(lien, 8), versControleur.get());
    lien.OublierInterlocuteurs();
    // The partners are plain addresses of two locals. They are cleared so that neither end points
    // at the other while the two are destroyed one after the other.
    serveur.Partenaire = nullptr;
    lien.Partenaire = nullptr;
}

TEST(KxClientServeur, ASynchronousSendWaitsForItsAnswerAndTheServerInterlocutorLearnsItsConnection) {
    TBancKx banc;
    const Ref<IInterlocuteurServeur> serveur = Supports<IInterlocuteurServeur>(banc.Interlocuteur);
    // Checked before any order is sent: joining the server is enough for the interlocutor to have
    // the number.
    EXPECT_EQ(serveur->GetIdentConnexion(), banc.Client.IdentConnexion());

    // Two sends in a row with different numbers show that the second is not given the first one's
    // answer.
    EXPECT_EQ(MessageResultatKx(banc.Appeler(41)), QStringLiteral("n=42"));
    EXPECT_EQ(MessageResultatKx(banc.Appeler(7)), QStringLiteral("n=8"));
    EXPECT_EQ(banc.Client.NombreOrdresEnAttente(), 0);
    EXPECT_FALSE(banc.Client.EnvoiSynchroneEnCours());
}

TEST(KxClientServeur, TheOtherWindowsAreDisabledForTheWaitOnly) {
    TBancKx banc;
    // Starts as true, so the check for false also proves that the server's callback ran during the
    // wait.
    bool pendant = true;
    KxEssai_Traitement = [&](TOrdreEssaiKx&) -> Ref<IResultat> {
        pendant = banc.Client.FenetresActives;
        return {};
    };
    banc.Appeler(1);
    EXPECT_FALSE(pendant);
    EXPECT_TRUE(banc.Client.FenetresActives);
    EXPECT_EQ(banc.Client.Desactivations, 1);
}

TEST(KxClientServeur, AnswersAreMatchedToPendingOrdersByPosition) {
    TBancKx banc;
    // Held by pointer, so the orders stay at their addresses when the vector grows and remain
    // alive while their answers are pending.
    std::vector<std::unique_ptr<TOrdreEssaiKx>> envoyes;
    for (uint32_t n : {1u, 2u, 3u}) {
        envoyes.push_back(std::make_unique<TOrdreEssaiKx>(banc.Vers()));
        envoyes.back()->SetNombre(n * 10);
        envoyes.back()->AttendReponse = true;
        envoyes.back()->Executer(TComportementAsynchrone::Classe(), 0);
    }
    // The loop has not run since the sends, so no answer can have been handled and the count is
    // exactly 3.
    EXPECT_EQ(banc.Client.NombreOrdresEnAttente(), 3);
    // The synchronous answer comes after the three others, which are handled first.
    EXPECT_EQ(MessageResultatKx(banc.Appeler(99)), QStringLiteral("n=100"));
    // 10, 20 and 30 come back as 11, 21 and 31, in sending order. "n=100" is absent because a
    // synchronous answer goes to its caller and not through TraiterReponse.
    EXPECT_EQ(KxEssai_Reponses, (std::vector<QString>{"n=11", "n=21", "n=31"}));
    EXPECT_EQ(banc.Client.NombreOrdresEnAttente(), 0);
}

TEST(KxClientServeur, AnAsynchronousOrderFreedBeforeItsAnswerStillHasItsAnswerHandled) {
    TBancKx banc;
    {
        TOrdreEssaiKx ordre(banc.Vers());
        ordre.SetNombre(4);
        ordre.AttendReponse = true;
        ordre.Executer(TComportementAsynchrone::Classe(), 0);
    }
    // The sender's object is already gone, yet the order still counts as pending: the client end
    // does not depend on the caller keeping it.
    EXPECT_EQ(banc.Client.NombreOrdresEnAttente(), 1);
    ASSERT_TRUE(test::AttendreQue([] { return !KxEssai_Reponses.empty(); }));
    EXPECT_EQ(KxEssai_Reponses, (std::vector<QString>{"n=5"}));
    EXPECT_EQ(KxEssai_InterlocuteurReponse, banc.Vers());
    EXPECT_EQ(banc.Client.NombreOrdresEnAttente(), 0);
}

TEST(KxClientServeur, ASynchronousSendFromAServerEndIsRefusedAtOnce) {
    TBancKx banc;
    // Were the send to wait, only the link dropping would end it.
    QTimer garde;
    garde.setSingleShot(true);
    // The timer is declared after the bench and so destroyed before it, which keeps this callback
    // from reaching a bench that no longer exists.
    QObject::connect(&garde, &QTimer::timeout, [&] { banc.Serveur.FermerCommunications(0, 0, true); });
    garde.start(3000);
    const Ref<IInterlocuteur> diffusion = CreerInterlocuteurDiffusionTCP(5, &banc.Serveur, {});
    TOrdreEssaiKx ordre(diffusion.get());
    // The refusal comes back as a result with a message; nothing is thrown.
    EXPECT_EQ(MessageResultatKx(ordre.Executer(TComportementSynchrone::Classe(), 0x20)),
              QStringLiteral("EnvoyerOrdreReseauSynchrone : cette extrémité n'attend pas de réponse"));
    // A timer still running shows that the refusal took less than 3000 ms and that the link was
    // not closed to obtain it.
    EXPECT_TRUE(garde.isActive());
    EXPECT_FALSE(banc.Serveur.EnvoiSynchroneEnCours());
}

TEST(KxClientServeur, AnExceptionOfTheServerIsRaisedAgainInTheCallerWithItsClass) {
    TBancKx banc;
    struct Cas {
        std::function<void()> lever;
        const char* classe;
        QString message;
    };
    // An EResultat arrives with its own class. An EConvertError arrives as EExceptionSerialisable,
    // so a caller cannot catch it by its first class, but the message is unchanged in both rows.
    const Cas cas[] = {
        {[] { throw EResultat(Ref<IResultat>(NouvelleErreur(QStringLiteral("refusé")))); }, "EResultat",
         QStringLiteral("refusé")},
        {[] { throw EConvertError(QStringLiteral("pas un nombre")); }, "EExceptionSerialisable",
         QStringLiteral("pas un nombre")},
    };
    for (const Cas& c : cas) {
        KxEssai_Traitement = [&c](TOrdreEssaiKx&) -> Ref<IResultat> {
            c.lever();
            return {};
        };
        try {
            banc.Appeler(1);
            ADD_FAILURE() << "nothing raised for " << c.classe;
        } catch (const Exception& e) {
            EXPECT_STREQ(e.ClassName(), c.classe);
            EXPECT_EQ(e.Message(), c.message);
        }
        // If the exception left this flag set, the next send would be refused as re-entrant, as
        // the test below shows for a real second send.
        EXPECT_FALSE(banc.Client.EnvoiSynchroneEnCours());
    }
    // The link serves on.
    KxEssai_Traitement = nullptr;
    EXPECT_EQ(MessageResultatKx(banc.Appeler(5)), QStringLiteral("n=6"));
}

TEST(KxClientServeur, ASecondSynchronousSendDuringTheWaitIsRefusedAtOnce) {
    TBancKx banc;
    // The server runs in the same loop as the client's wait: its work sends again.
    Ref<IResultat> interieur;
    KxEssai_Traitement = [&](TOrdreEssaiKx& o) -> Ref<IResultat> {
        TOrdreEssaiKx second(banc.Vers());
        interieur = second.Executer(TComportementSynchrone::Classe(), 0);
        return Ref<IResultat>(NouvelleErreur(QStringLiteral("n=%1").arg(o.Nombre())));
    };
    EXPECT_EQ(MessageResultatKx(banc.Appeler(3)), QStringLiteral("n=3"));
    // The inner send gets its refusal as a result while the outer wait goes on undisturbed and
    // still returns "n=3".
    EXPECT_EQ(MessageResultatKx(interieur), QStringLiteral("EnvoyerOrdreReseauSynchrone : réentrance"));
}

TEST(KxClientServeur, ALinkLostDuringTheWaitEndsItWithTheNetworkError) {
    TBancKx banc;
    banc.Serveur.Avaler = true;
    const int32_t connexion = banc.Client.IdentConnexion();
    // With a delay of 0 this fires as soon as the loop runs, which is inside the wait started by
    // Appeler. It then waits for the order to reach the server, so the link drops while an answer
    // is really due and not before the sending.
    QTimer::singleShot(0, [&] {
        test::AttendreQue([&] { return banc.Serveur.Recus > 0; });
        banc.Serveur.CommunicationTcpServeur().DeconnecterClient(connexion);
    });
    try {
        banc.Appeler(1);
        ADD_FAILURE() << "nothing raised";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Erreur réseau : probablement dûe à une perte de connexion"));
    }
    EXPECT_FALSE(banc.Client.EnvoiSynchroneEnCours());
    // The pending entry has to go with the link, because answers are matched by position and a
    // leftover entry would shift the later ones.
    EXPECT_EQ(banc.Client.NombreOrdresEnAttente(), 0);
    // With the link gone, the interlocutor refuses without sending.
    EXPECT_TRUE(test::AttendreQue([&] { return !banc.Client.TcpActif(); }));
    // Here the failure is a returned result, unlike the loss during a wait, which is thrown.
    EXPECT_EQ(MessageResultatKx(banc.Appeler(1)), QStringLiteral("Tentative d'envoi sur connexion close"));
}

TEST(KxClientServeur, ASilentPeerEndsTheWaitAtItsTimeLimitAndItsLateAnswerIsDropped) {
    TBancKx banc;
    // Short, so that the test ends quickly; the same figure appears in the expected message.
    banc.Client.DelaiAttenteSynchrone = 50;
    banc.Serveur.Avaler = true;
    try {
        banc.Appeler(1);
        ADD_FAILURE() << "nothing raised";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Erreur réseau : pas de réponse du serveur après 50 ms"));
    }
    EXPECT_FALSE(banc.Client.EnvoiSynchroneEnCours());
    // The late answer comes before the next one and must not be taken for it.
    TOrdreEssaiKx tardive;
    // This answer has the same class as the one expected next, so its class cannot give it away.
    // It is sent before the next order and arrives first; getting "n=8" for 7 shows that it was
    // not taken.
    tardive.SetResultatTraiter(Ref<IResultat>(NouvelleErreur(QStringLiteral("tardive"))));
    orv::RepondreOrdreReseau(*banc.Serveur.CommunicationTcp(), {banc.Client.IdentConnexion(), GE_Unique},
                             tardive);
    banc.Serveur.Avaler = false;
    EXPECT_EQ(MessageResultatKx(banc.Appeler(7)), QStringLiteral("n=8"));
    EXPECT_EQ(banc.Client.NombreOrdresEnAttente(), 0);
    // Reaching the time limit gives up the wait, not the connection.
    EXPECT_TRUE(banc.Client.TcpActif());
}

TEST(KxClientServeur, AnAnswerOfAClassThatCannotBeReadIsAnUnexpectedAnswer) {
    TBancKx banc;
    banc.Serveur.Avaler = true;
    // The reply is sent once the order has reached the server, so the client has a pending order
    // to match it with. The unknown class name stands both in the envelope and at the start of the
    // body.
    QTimer::singleShot(0, [&] {
        test::AttendreQue([&] { return banc.Serveur.Recus > 0; });
        TBinaryFormatter f(TEncoding::UTF8(), true);
        f.WriteString(QStringLiteral("TClasseInconnue"));
        const QByteArray octets = static_cast<TMemoryStream*>(f.GetStream())->Donnees();
        banc.Serveur.CommunicationTcp()->RepondreOrdreReseau(
            {banc.Client.IdentConnexion(), GE_Unique}, TypeChaineCourte128::DepuisChaine(u"TClasseInconnue"),
            octets.constData(), uint32_t(octets.size()));
    });
    try {
        banc.Appeler(1);
        ADD_FAILURE() << "nothing raised";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Réponse inattendue du serveur \"TClasseInconnue\" au lieu de "
                                              "\"TOrdreEssaiKx\""));
    }
}

TEST(KxClientServeur, AnAnswerWithNoPendingOrderIsDroppedAndTheLinkServesOn) {
    TBancKx banc;
    std::vector<QString> messages;
    test::TEcouteurExtremiteEssai ecouteur(banc.Client);
    ecouteur.ReceptionMessage = [&](TKxClientServeur&, const TypeMessageAttente& m) {
        messages.push_back(QString::fromLatin1(m.Texte));
        return true;
    };
    TOrdreEssaiKx egare;
    egare.SetResultatTraiter(Ref<IResultat>(NouvelleErreur(QStringLiteral("égarée"))));
    orv::RepondreOrdreReseau(*banc.Serveur.CommunicationTcp(), {banc.Client.IdentConnexion(), GE_Unique},
                             egare);
    // The link keeps its order: once the message is in, the stray answer was handled.
    banc.Serveur.ConstruireEtEnvoyerMessage({banc.Client.IdentConnexion(), GE_Unique}, 1, 0,
                                            QStringLiteral("après"));
    ASSERT_TRUE(test::AttendreQue([&] { return !messages.empty(); }));
    // TraiterReponse would have noted the stray answer here had it been matched to an order.
    EXPECT_TRUE(KxEssai_Reponses.empty());
    EXPECT_EQ(MessageResultatKx(banc.Appeler(1)), QStringLiteral("n=2"));
}

TEST(KxClientServeur, AnOrderIsReadOnlyAsARegisteredClassDerivingFromTheOrderBase) {
    TBancKx banc;
    // TErreur must be a registered class, otherwise the null lookup below would show no more than
    // an unknown name does.
    ASSERT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom(QStringLiteral("TErreur")));
    EXPECT_EQ(TKxClientServeur::TrouverClasseOrdre(QStringLiteral("TOrdreEssaiKx")),
              &TOrdreEssaiKx::ClassType());
    EXPECT_EQ(TKxClientServeur::TrouverClasseOrdre(QStringLiteral("TErreur")), nullptr);
    EXPECT_EQ(TKxClientServeur::TrouverClasseOrdre(QStringLiteral("TInconnue")), nullptr);

    // A peer naming a class of another kind gets an exception answer; nothing runs.
    std::vector<QString> reponses;
    test::TEcouteurTcpEssai ecouteur(*banc.Client.CommunicationTcp());
    ecouteur.ReceptionReponseOrdreReseau = [&](TCommunicationTcp& c, const TypeInfosEchange& i,
                                               const QString& classe, const uint8_t* d, uint32_t n) {
        reponses.push_back(classe);
        // Passed on to the listener this one stands in front of, so the client end still handles
        // the answer.
        ecouteur.Suivant->OnReceptionReponseOrdreReseau(c, i, classe, d, n);
    };
    bool execute = false;
    KxEssai_Traitement = [&](TOrdreEssaiKx&) -> Ref<IResultat> {
        execute = true;
        return {};
    };
    TOrdreEssaiKx ordre;
    ordre.AvecReponse = true;
    // The body is that of a proper order and only the class name in the envelope is wrong, so the
    // exception answer comes from the check of the class and not from a damaged body.
    const QByteArray octets = EcrireRequeteOrdre(ordre);
    banc.Client.CommunicationTcp()->EnvoyerOrdreReseau(
        {0, GE_Unique}, TypeChaineCourte128::DepuisChaine(u"TErreur"), 0, cNumeroInterlocuteurKx,
        octets.constData(), uint32_t(octets.size()));
    ASSERT_TRUE(test::AttendreQue([&] { return !reponses.empty(); }));
    EXPECT_EQ(reponses, std::vector<QString>{QStringLiteral("TOrdreDeclencherException")});
    EXPECT_FALSE(execute);
}

// Offsets checked: kind at 0, connection at 8, login at 80 for 68 bytes, date at 152, text length
// at 160, text from 161, number at 416, four bytes of filling at 420. The text field holds 255
// bytes, and 161 + 255 = 416, where the number starts. Numbers are little-endian.
TEST(KxClientServeur, TheMessageRecordIs424BytesWithItsFieldsAtTheirOffsets) {
    TypeMessageAttente m;
    m.Genre = 7;
    m.IdentConnexion = 0x01020304;
    m.LoginEmetteur.DepuisChaine(u"dupont");
    m.Date = 1.5;
    m.Texte = QByteArray("Salut");
    m.Numero = -2;
    const QByteArray o = m.Ecrire();
    // Fatal on failure, because the checks below index into these bytes.
    ASSERT_EQ(o.size(), 424);
    EXPECT_EQ(uint8_t(o[0]), 7);
    EXPECT_EQ(o.mid(1, 7), QByteArray(7, '\0'));
    EXPECT_EQ(qFromLittleEndian<int32_t>(o.constData() + 8), 0x01020304);
    EXPECT_EQ(o.mid(12, 68), QByteArray(68, '\0'));
    EXPECT_EQ(o.mid(80, 68),
              QByteArray(reinterpret_cast<const char*>(m.LoginEmetteur.FValeurCryptee.data()), 68));
    EXPECT_EQ(qFromLittleEndian<double>(o.constData() + 152), 1.5);
    EXPECT_EQ(uint8_t(o[160]), 5);
    EXPECT_EQ(o.mid(161, 5), QByteArray("Salut"));
    // "Salut" ends at 161 + 5 = 166, and the remaining 250 bytes up to 416 must be zero, not
    // leftover memory.
    EXPECT_EQ(o.mid(166, 250), QByteArray(250, '\0'));
    EXPECT_EQ(qFromLittleEndian<int32_t>(o.constData() + 416), -2);
    EXPECT_EQ(o.mid(420), QByteArray(4, '\0'));

    TypeMessageAttente relu;
    ASSERT_TRUE(relu.Lire(reinterpret_cast<const uint8_t*>(o.constData()), 424));
    // Writing the record read back and comparing bytes covers all its fields at once.
    EXPECT_EQ(relu.Ecrire(), o);
    // One byte short is refused outright; nothing is read from a partial record.
    EXPECT_FALSE(relu.Lire(reinterpret_cast<const uint8_t*>(o.constData()), 423));

    // A text longer than the field is cut to 255 bytes.
    m.Texte = QByteArray(300, 'x');
    const QByteArray long_ = m.Ecrire();
    EXPECT_EQ(uint8_t(long_[160]), 255);
    // The number just after the text is intact, so the 45 extra bytes did not run over it.
    EXPECT_EQ(qFromLittleEndian<int32_t>(long_.constData() + 416), -2);
}

TEST(KxClientServeur, AMessageTravelsToItsConnectionAndReachesItsEvent) {
    TBancKx banc;
    std::vector<TypeMessageAttente> recus;
    test::TEcouteurExtremiteEssai ecouteur(banc.Client);
    ecouteur.ReceptionMessage = [&](TKxClientServeur&, const TypeMessageAttente& m) {
        recus.push_back(m);
        return true;
    };
    banc.Serveur.ConstruireEtEnvoyerMessage({banc.Client.IdentConnexion(), GE_Unique}, 3, 12,
                                            QStringLiteral("Arrêt à midi"));
    ASSERT_TRUE(test::AttendreQue([&] { return !recus.empty(); }));
    EXPECT_EQ(recus[0].Genre, 3);
    EXPECT_EQ(recus[0].Numero, 12);
    // The text is carried as bytes in the ANSI code page, so the accents come back only when it is
    // decoded with that same encoding.
    EXPECT_EQ(TEncoding::ANSI()->GetString(recus[0].Texte), QStringLiteral("Arrêt à midi"));
    // No date is passed to the sending call, so it is filled in on the way.
    EXPECT_GT(recus[0].Date, 0.0);
}

TEST(KxClientServeur, EachEndListensToTheFourKindsOfUsersBaseChangeWhileItLives) {
    test::AssurerApplication();
    TListeNotificationsBaseUtilisateurs* listes[] = {
        &TypeNotifierChangementProfilsServeurs(), &TypeNotifierChangementUtilisateurs(),
        &TypeNotifierChangementGroupesUtilisateurs(), &TypeNotifierChangementAffectationsUtilisateurs()};
    // The lists exist apart from this client and may already have entries, so the final sizes are
    // compared with these and not with zero.
    std::vector<size_t> avant;
    for (auto* l : listes) avant.push_back(l->Entrees().size());
    {
        TKxClient client(nullptr, test::AutorisationTousOrdres());
        QStringList recus;
        int publies = 0;
        auto noter = [&](const char* AGenre) {
            return [&recus, AGenre](TKxClientServeur&, uint8_t AChangement, uint32_t AIdent) {
                recus << u"%1 %2 %3"_qs.arg(QLatin1String(AGenre)).arg(AChangement).arg(AIdent);
            };
        };
        test::TEcouteurExtremiteEssai ecouteur(client);
        ecouteur.ChangementProfilServeur = noter("profil");
        ecouteur.ChangementUtilisateur = noter("utilisateur");
        ecouteur.ChangementGroupeUtilisateurs = noter("groupe");
        ecouteur.ChangementAffectationUtilisateur = noter("affectation");
        struct TAbonneKx {
            int* N;
            void Recevoir(TPublisher*, TypeEvenement, void*) { ++*N; }
        } abonne{&publies};
        client.Publisher().AbonnerATout({&abonne, &TAbonneKx::Recevoir});
        // Gives changes 0, 1, 2, 0 with identifiers 10 to 13. The order of the array above has to
        // match the order of the expected lines.
        for (uint8_t i = 0; i < 4; ++i) listes[i]->Notifier(nullptr, uint8_t(i % 3), 10u + i);
        EXPECT_EQ(recus, (QStringList{u"profil 0 10"_qs, u"utilisateur 1 11"_qs, u"groupe 2 12"_qs,
                                      u"affectation 0 13"_qs}));
        // Each change goes out twice: once to the listener for its kind and once through the
        // publisher, 4 in all.
        EXPECT_EQ(publies, 4);
    }
    // The client is gone by now. An entry left behind would be called on a destroyed object at the
    // next change.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(listes[i]->Entrees().size(), avant[i]);
}

namespace orv {
namespace {

// Each kind of socket error has its name; a closing link has one too, though no message
// ever shows it.
TEST(KxClientServeur, EachKindOfSocketErrorHasItsName) {
    using E = platform::EvenementErreurSocket;
    // Recherche has no wording of its own and shares the text for an unknown error.
    const std::pair<E, const char16_t*> cas[] = {
        {E::General, u"Erreur générale"},
        {E::Envoi, u"Erreur d'envoi"},
        {E::Reception, u"Erreur de lecture"},
        {E::Connexion, u"Connexion impossible"},
        {E::Deconnexion, u"Erreur fermeture de connexion"},
        {E::Acceptation, u"Problème acceptation connexion cliente"},
        {E::Recherche, u"Erreur inconnue"},
    };
    for (const auto& [genre, texte] : cas)
        EXPECT_EQ(TexteErreurSocketTcp(genre), QString::fromUtf16(texte)) << int(genre);
}

}  // namespace
}  // namespace orv
