/*
 * Drives the server's exclusive-mode state through requests, releases, arrivals and departures of
 * clients, and checks who holds the mode, who ends up locked and what is announced. A recorder
 * registered as an extension turns each notification into a short string, and an optional owner
 * writes its own strings to the same list, so one comparison covers both content and order. The
 * fixture declares four clients with different rights, kinds and bases before each test. The last
 * test sends the same requests as network orders, written to bytes and read back before they run
 * on the state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/runtime/Extensions.h"
#include "network/services/GestionModeExclusif.h"
#include "network/services/Interlocuteurs.h"

using namespace orv;

namespace {

// What the clients would be told: "M" mode or "V" lock, the value, the level, the connection.
class TNotificationsModeExclusifTest : public TObjetInterfacable, public virtual IGestionModeExclusifServeur {
    ORV_INTERFACES(TObjetInterfacable, IGestionModeExclusifServeur)
public:
    TNotificationsModeExclusifTest() : TObjetInterfacable(true) {}
    // "*" when sent through Attendu.
    void NotifierChangementModeExclusif(IInterlocuteur* AInterlocuteur, bool AMode, bool, TypeActionExclusive,
                                        int32_t, TypeGenreProcess AGenre, int32_t AIdent) override {
        // The fields are the flag, the integer value of the process kind and the connection. "M1 3
        // 1" is mode on for client connection 1, and "M1 2 0" is mode on at the program's level,
        // where the connection is 0. The expected lists therefore depend on the numeric values of
        // the enumeration.
        Envois.push_back(QStringLiteral("M%1 %2 %3").arg(int(AMode)).arg(int(AGenre)).arg(AIdent) +
                         Marque(AInterlocuteur));
    }
    void NotifierChangementVerrouModeExclusif(IInterlocuteur* AInterlocuteur, bool AVerrou,
                                              TypeGenreProcess AGenre, int32_t AIdent) override {
        Envois.push_back(QStringLiteral("V%1 %2 %3").arg(int(AVerrou)).arg(int(AGenre)).arg(AIdent) +
                         Marque(AInterlocuteur));
    }
    QString Marque(IInterlocuteur* AInterlocuteur) const {
        // The null test matters when no owner is set: Attendu is null then, and a null
        // interlocutor would compare equal to it and be starred.
        return AInterlocuteur && AInterlocuteur == Attendu ? QStringLiteral("*") : QString();
    }
    QStringList Envois;
    // Compared by address and not owned. It stays null until an owner is built, so tests without
    // an owner expect strings without a star.
    IInterlocuteur* Attendu = nullptr;
};

// The owner: hears each change ("m" or "v", as the clients are told) on the same list,
// and names the interlocutor they are told through.
struct TProprietaireModeExclusifTest final : IEcouteurModeExclusif {
    explicit TProprietaireModeExclusifTest(TNotificationsModeExclusifTest& ANotifications)
        : Notifications(ANotifications) {
        // Interlocuteur has a default member initializer, so it already exists when the
        // constructor body runs.
        Notifications.Attendu = Interlocuteur.get();
    }
    IInterlocuteur* InterlocuteurModeExclusif(TypeGenreProcess, int32_t) override {
        // The same object is returned for every kind and connection, so all that is sent while
        // this owner listens should carry the star.
        return Interlocuteur.get();
    }
    void ChangementModeExclusif(bool AMode, TypeGenreProcess AGenre, int32_t AIdent, bool,
                                TypeActionExclusive, int32_t) override {
        // Writing to the recorder's list, not to one of its own, is what makes the order visible:
        // "m1 3 1" must stand before "M1 3 1*".
        Notifications.Envois.push_back(
            QStringLiteral("m%1 %2 %3").arg(int(AMode)).arg(int(AGenre)).arg(AIdent));
    }
    void ChangementVerrouModeExclusif(bool AVerrou, TypeGenreProcess AGenre, int32_t AIdent) override {
        Notifications.Envois.push_back(
            QStringLiteral("v%1 %2 %3").arg(int(AVerrou)).arg(int(AGenre)).arg(AIdent));
    }
    TNotificationsModeExclusifTest& Notifications;
    Ref<IInterlocuteur> Interlocuteur{Creer<TInterlocuteur>(1)};
};

struct ModeExclusif : ::testing::Test {
    void SetUp() override {
        // The state is not handed the recorder; this registration is the link between them, so it
        // comes before the first client is created.
        TSingletonDictionnaireExtensions::AjouterExtension<IGestionModeExclusifServeur>(
            IGestionModeExclusifServeur::IID, Ref<IGestionModeExclusifServeur>(notifications.get()));
        // Clients 1 and 2 may modify, 3 may consult, and 4 may modify but works on another base.
        // They arrive while the mode is off, which sends nothing, so each test starts with an
        // empty list.
        etat->ClientCree(1, AutoriseModif, GP_Client, GBD_BasePubliee);
        etat->ClientCree(2, AutoriseModifRestreinte, GP_Client, GBD_BasePubliee);
        etat->ClientCree(3, AutoriseConsult, GP_ServiceWeb, GBD_BasePubliee);
        etat->ClientCree(4, AutoriseModif, GP_Client, GBD_BaseArchive);
    }
    // Empties the whole dictionary, which also drops the state manager that the order test
    // registers.
    void TearDown() override { TSingletonDictionnaireExtensions::ViderExtensions(); }
    // Hands over the list and leaves an empty one, so each comparison covers just what was sent
    // since the previous call. Tests also call it bare to discard messages they do not check.
    QStringList Envois() { return std::exchange(notifications->Envois, {}); }

    Ref<TNotificationsModeExclusifTest> notifications = Creer<TNotificationsModeExclusifTest>();
    Ref<TGestionEtatModeExclusifServeur> etat = Creer<TGestionEtatModeExclusifServeur>();
};

TEST_F(ModeExclusif, OneClientHoldsTheModeAndAConsultingClientNeverGetsIt) {
    Ref<IGestionModeExclusifServeur> gestion;
    EXPECT_TRUE(EssayerGestionModeExclusifServeur(gestion));
    EXPECT_FALSE(etat->DemanderModeExclusif(3, AE_ChangementManuelMode));  // consultation only
    EXPECT_FALSE(etat->DemanderModeExclusif(9, AE_ChangementManuelMode));  // unknown
    EXPECT_TRUE(Envois().isEmpty());
    EXPECT_TRUE(etat->DemanderModeExclusif(1, AE_ChangementConnexion));
    EXPECT_TRUE(etat->GetModeExclusif());
    EXPECT_TRUE(etat->GetModeExclusifClient(1));
    EXPECT_EQ(etat->GetIdentDemandeur(), 1);
    EXPECT_EQ(etat->GetAction(), AE_ChangementConnexion);
    // The holder's own level is announced first, then the program's.
    EXPECT_EQ(Envois(), QStringList({"M1 3 1", "M1 2 0"}));
    // Client 2 has enough rights, as later tests show by granting it the mode; it is refused here
    // because client 1 holds it.
    EXPECT_FALSE(etat->DemanderModeExclusif(2, AE_ChangementManuelMode));
    // A client that arrives meanwhile is told of the program's mode.
    etat->ClientCree(5, DemandeModif, GP_Client, GBD_BasePubliee);
    EXPECT_EQ(Envois(), QStringList({"M1 2 5"}));
    etat->ClientModifie(5, AutoriseModif, GP_Client, GBD_BasePubliee);
    // A change of rights repeats the message: the program's kind, 2, with the connection of the
    // client being told, 5.
    EXPECT_EQ(Envois(), QStringList({"M1 2 5"}));
}

TEST_F(ModeExclusif, TheOwnerHearsEachChangeBeforeTheClientsAndTheLockForAllThatIsNotSent) {
    TProprietaireModeExclusifTest proprietaire(*notifications);
    etat->DefinirEcouteur(&proprietaire);
    ASSERT_TRUE(etat->DemanderModeExclusif(1, AE_ChangementManuelMode));
    EXPECT_EQ(Envois(), QStringList({"m1 3 1", "M1 3 1*", "m1 2 0", "M1 2 0*"}));
    ASSERT_TRUE(etat->LibererModeExclusif(1, true, AE_ChangementManuelMode));
    // Both mode levels go off first. The lock then goes on for all clients ("v1 3 0"), which the
    // owner hears but no client is sent, and for the program, which is sent. Last, the holder is
    // told it is unlocked.
    EXPECT_EQ(Envois(), QStringList({"m0 3 1", "M0 3 1*", "m0 2 0", "M0 2 0*", "v1 3 0", "v1 2 0", "V1 2 0*",
                                     "v0 3 1", "V0 3 1*"}));
    // The owner is a local of this test while the state belongs to the fixture and outlives it, so
    // the listener is detached before the owner is destroyed.
    etat->DefinirEcouteur(nullptr);
    // Refused because the validated release above left the other clients locked.
    EXPECT_FALSE(etat->DemanderModeExclusif(1, AE_ChangementManuelMode));
}

TEST_F(ModeExclusif, AValidatedReleaseLocksEveryQualifyingClientButTheHolder) {
    ASSERT_TRUE(etat->DemanderModeExclusif(1, AE_ChangementManuelMode));
    Envois();
    EXPECT_FALSE(etat->LibererModeExclusif(2, true, AE_ChangementManuelMode));  // not the holder
    EXPECT_TRUE(etat->LibererModeExclusif(1, true, AE_ChangementManuelMode));
    EXPECT_FALSE(etat->GetModeExclusif());
    EXPECT_TRUE(etat->GetModificationsValidees());
    EXPECT_TRUE(etat->GetVerrouModeExclusif());
    EXPECT_FALSE(etat->GetVerrouModeExclusifClient(1));
    EXPECT_TRUE(etat->GetVerrouModeExclusifClient(2));
    EXPECT_TRUE(etat->GetVerrouModeExclusifClient(3));   // the web service reloads too
    EXPECT_FALSE(etat->GetVerrouModeExclusifClient(4));  // another base
    // The lock for all goes out once, at the program's level; the holder is told it is free.
    EXPECT_EQ(Envois(), QStringList({"M0 3 1", "M0 2 0", "V1 2 0", "V0 3 1"}));

    // Locked, nobody takes the mode, and the program's mode stays off.
    EXPECT_FALSE(etat->DemanderModeExclusif(1, AE_ChangementManuelMode));
    // The lock also blocks a direct change at the program's level, not just a client's request.
    EXPECT_FALSE(etat->ChangerModeExclusif(true, GP_Serveur, 0));
    // The lock goes when the locked clients go.
    etat->ClientSupprime(2);
    // Client 3 is still locked, so the program's lock holds. Once it leaves, clients 1 and 4
    // remain but neither is locked, and the lock falls.
    EXPECT_TRUE(etat->GetVerrouModeExclusif());
    etat->ClientSupprime(3);
    EXPECT_FALSE(etat->GetVerrouModeExclusif());
}

TEST_F(ModeExclusif, AReleaseWithoutValidationLocksTheHolderOnly) {
    ASSERT_TRUE(etat->DemanderModeExclusif(2, AE_ChangementManuelMode));
    Envois();
    EXPECT_TRUE(etat->LibererModeExclusif(2, false, AE_ChangementManuelMode));
    EXPECT_TRUE(etat->GetVerrouModeExclusifClient(2));
    EXPECT_FALSE(etat->GetVerrouModeExclusifClient(1));
    // The lock names the holder, connection 2, instead of all clients, and is still raised at the
    // program's level.
    EXPECT_EQ(Envois(), QStringList({"M0 3 2", "M0 2 0", "V1 3 2", "V1 2 0"}));
}

TEST_F(ModeExclusif, AHolderThatDisconnectsReleasesTheProgramsMode) {
    ASSERT_TRUE(etat->DemanderModeExclusif(1, AE_ChangementManuelMode));
    etat->ClientSupprime(1);
    EXPECT_FALSE(etat->GetModeExclusif());
    EXPECT_FALSE(etat->GetVerrouModeExclusif());
    // A departure is not a validated release: nobody is locked, so the next client gets the mode
    // at once.
    EXPECT_TRUE(etat->DemanderModeExclusif(2, AE_ChangementManuelMode));
    etat->ViderClients();
    EXPECT_TRUE(etat->Clients().empty());
}

TEST_F(ModeExclusif, TheOrdersCrossTheWireAndRunOnTheServersState) {
    // Declared before any order is read back, since LireRequeteOrdre has to return the right
    // concrete type, which the casts below check.
    DeclarerOrdresModeExclusif();
    // Without a state manager the order fails with the internal error.
    TDemanderModeExclusif sansGestionnaire;
    // The fixture has built a state but has not registered it under the interfaces the orders look
    // for, so Traiter finds none.
    try {
        sansGestionnaire.Traiter();
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Erreur interne : Pas de gestionnaire d'état du mode exclusif"));
    }
    // One object answers for both interfaces, so changes made through one are seen through the
    // other.
    TSingletonDictionnaireExtensions::AjouterExtension<TGestionEtatModeExclusifServeur>(
        {IManipulationEtatModeExclusif::IID, IConsultationEtatModeExclusif::IID}, etat.get());

    TDemanderModeExclusif demande;
    demande.Action = AE_ChangementConnexion;
    const QByteArray octets = EcrireRequeteOrdre(demande);
    Possede<TOrdreReseau> recue =
        LireRequeteOrdre(reinterpret_cast<const uint8_t*>(octets.constData()), uint32_t(octets.size()));
    // A borrowed view of the order that recue owns; it is no longer valid once recue is assigned
    // again below.
    auto* serveur = dynamic_cast<TDemanderModeExclusif*>(recue.get());
    ASSERT_NE(serveur, nullptr);
    EXPECT_EQ(serveur->Action, AE_ChangementConnexion);
    // The connection is set on the receiving side before Traiter, and it decides who becomes the
    // holder: 2 here.
    serveur->IdentConnexion = 2;
    serveur->Traiter();
    const QByteArray reponse = EcrireReponseOrdre(*serveur);
    // The answer is read into the order that made the request, which is how Accepte gets back to
    // the caller.
    ASSERT_TRUE(LireReponseOrdre(reinterpret_cast<const uint8_t*>(reponse.constData()),
                                 uint32_t(reponse.size()), demande));
    EXPECT_TRUE(demande.Accepte);
    EXPECT_EQ(etat->GetIdentDemandeur(), 2);

    TLibererModeExclusif liberation;
    liberation.ModificationsValidees = true;
    const QByteArray octetsLiberation = EcrireRequeteOrdre(liberation);
    recue = LireRequeteOrdre(reinterpret_cast<const uint8_t*>(octetsLiberation.constData()),
                             uint32_t(octetsLiberation.size()));
    auto* liberationRecue = dynamic_cast<TLibererModeExclusif*>(recue.get());
    ASSERT_NE(liberationRecue, nullptr);
    EXPECT_TRUE(liberationRecue->ModificationsValidees);
    liberationRecue->IdentConnexion = 2;
    liberationRecue->Traiter();
    EXPECT_TRUE(liberationRecue->Accepte);
    // Client 1 was not the holder and works on the same base, so the validated release locks it.
    EXPECT_TRUE(etat->GetVerrouModeExclusifClient(1));

    // A notification read from the wire changes the state it names.
    TNotifierChangementVerrouModeExclusif verrou;
    // No lock value is set, so the order leaves with its default, and client 1, locked by the
    // release above, comes out unlocked.
    verrou.GenreProcess = GP_Client;
    verrou.IdentConnexionCible = 1;
    const QByteArray octetsVerrou = EcrireRequeteOrdre(verrou);
    recue = LireRequeteOrdre(reinterpret_cast<const uint8_t*>(octetsVerrou.constData()),
                             uint32_t(octetsVerrou.size()));
    ASSERT_NE(dynamic_cast<TNotifierChangementVerrouModeExclusif*>(recue.get()), nullptr);
    recue->Traiter();
    EXPECT_FALSE(etat->GetVerrouModeExclusifClient(1));
}

}  // namespace
