/*
 * Checks how an interlocutor turns a selector into a destination, picks the end that carries its
 * orders, and finds or loads its lists of proxies. A hand-switched end stands in for the network
 * and keeps each send in a vector, so a test can read what would have left. For the server
 * interlocutor, the bench sends communication events through a shared event manager; these set or
 * clear its connection number and decide when its proxies must be loaded again.
 */
#include <gtest/gtest.h>

#include "network/services/Interlocuteurs.h"

using namespace orv;

namespace {

// An end whose transports are switched by hand; it records what it is given to send.
class TCommuniquantEssaiInterlocuteurs : public TObjetInterfacable, public virtual ICommuniquantReseau {
    ORV_INTERFACES(TObjetInterfacable, ICommuniquantReseau)
public:
    TCommuniquantEssaiInterlocuteurs() : TObjetInterfacable(true) {}
    struct Envoi {
        bool Synchrone;
        uint8_t Mode;
        TypeInfosEchange Destination;
        uint32_t Valeur;
    };
    void EnvoyerOrdreReseauSynchrone(uint8_t m, const TypeInfosEchange& d, Ref<IResultat>& r, uint32_t v,
                                     TOrdreReseau*) override {
        // A null result means no error to the order: Executer hands it back and the test expects
        // it to be false.
        r = nullptr;
        Envois.push_back({true, m, d, v});
    }
    void EnvoyerOrdreReseauAsynchrone(uint8_t m, const TypeInfosEchange& d, Ref<IResultat>& r, uint32_t v,
                                      TOrdreReseau*) override {
        r = nullptr;
        Envois.push_back({false, m, d, v});
    }
    bool UdpActif() override { return Udp; }
    bool TcpActif() override { return Tcp; }
    bool Udp = false, Tcp = true;
    std::vector<Envoi> Envois;
};

class TOrdreEssaiInterlocuteurs : public TOrdreReseau {
    ORV_CLASSE(TOrdreEssaiInterlocuteurs, TOrdreReseau)
public:
    using TOrdreReseau::TOrdreReseau;
    Ref<IResultat> Traiter() override { return {}; }
};

}  // namespace

TEST(Interlocuteurs, TheBroadcastSelectorGivesTheKindOfExchangeFromItsLowByte) {
    Ref<TCommuniquantEssaiInterlocuteurs> fin(Creer<TCommuniquantEssaiInterlocuteurs>());
    TInterlocuteurDiffusionTCP diffusion(1, fin.get());
    struct Cas {
        uint32_t selecteur;
        uint8_t genre;
    };
    // The lowest of the three bits wins: 0x60 is 0x40 with 0x20 and gives the same kind as 0x20,
    // while 0xC0 is 0x80 with 0x40 and gives the same as 0x40. A zero low byte, as in 0x4000,
    // falls back to all connected, and 0x180 is read as 0x80.
    const Cas cas[] = {{0x20, GE_TousConnectes},
                       {0x40, GE_TousLogues},
                       {0x80, GE_TousLoguesAvecBasePublieeDemandee},
                       {0x60, GE_TousConnectes},
                       {0xC0, GE_TousLogues},
                       {0, GE_TousConnectes},
                       {0x4000, GE_TousConnectes},
                       {0x180, GE_TousLoguesAvecBasePublieeDemandee}};
    for (const Cas& c : cas) {
        const TypeInfosEchange d = diffusion.GetDestination(c.selecteur);
        EXPECT_EQ(d.Genre, c.genre) << std::hex << c.selecteur;
        // A broadcast aims at no single connection, so the number stays 0 whatever the selector.
        EXPECT_EQ(d.IdentConnexion, 0);
    }
}

TEST(Interlocuteurs, ASendGoesThroughTheEndWithItsSelectorOnlyWhileItsTcpIsActive) {
    Ref<TCommuniquantEssaiInterlocuteurs> fin(Creer<TCommuniquantEssaiInterlocuteurs>());
    Ref<IInterlocuteur> i = CreerInterlocuteurDiffusionTCP(1, fin.get(), nullptr);
    // A borrowed pointer, valid while i holds the object; Transport is reached through this class
    // and not through the interface.
    auto* reseau = dynamic_cast<TInterlocuteurReseau*>(i.get());
    TOrdreEssaiInterlocuteurs ordre(i.get());

    // Asynchronous by default; the selector travels as the carrier's value.
    EXPECT_FALSE(ordre.Executer(nullptr, 0x40));
    ASSERT_EQ(fin->Envois.size(), 1u);
    EXPECT_FALSE(fin->Envois[0].Synchrone);
    EXPECT_EQ(fin->Envois[0].Mode, cModeEnvoiTcp);
    EXPECT_EQ(fin->Envois[0].Destination, (TypeInfosEchange{0, GE_TousLogues}));
    EXPECT_EQ(fin->Envois[0].Valeur, 0x40u);

    // A UDP interlocutor is connected by its end's UDP, yet sends need the TCP link.
    reseau->Transport = cModeEnvoiUdp;
    fin->Udp = true;
    fin->Tcp = false;
    EXPECT_TRUE(reseau->EstConnecte());
    // Both behaviours must be refused in the same way, with an error result and not an exception.
    for (TypeClasseComportement c : {TComportementSynchrone::Classe(), TComportementAsynchrone::Classe()}) {
        const Ref<IResultat> r = ordre.Executer(c, 0x20);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->GetMessage(), QStringLiteral("Tentative d'envoi sur connexion close"));
    }
    // Still the one send from the first part: the refusal comes before the end is given anything.
    EXPECT_EQ(fin->Envois.size(), 1u);
    // UDP is still active here, so this also shows that an unknown transport is not taken for UDP.
    reseau->Transport = 7;
    EXPECT_FALSE(reseau->EstConnecte());
}

TEST(Interlocuteurs, ProxyListsAreFoundByNetworkIdentifierAndTheNullIdentifierGivesTheDefault) {
    auto defaut = std::make_unique<TListeProxiesServicesInvocables>();
    // Ownership moves into the interlocutor on the next line; this pointer is kept to compare
    // addresses.
    TListeProxiesServicesInvocables* pDefaut = defaut.get();
    TInterlocuteur i(3, std::move(defaut));
    TListeProxiesServicesInvocables autre;
    i.RecenserListeProxies(&autre);
    // Null is accepted and changes nothing: the null identifier still gives the default list
    // below.
    i.RecenserListeProxies(nullptr);
    EXPECT_EQ(i.GetListeProxies(TGUID{}), pDefaut);
    EXPECT_EQ(i.GetListeProxies(autre.IdentifiantReseau()), &autre);

    i.RetirerListeProxies(&autre);
    i.RetirerListeProxies(nullptr);
    try {
        i.GetListeProxies(autre.IdentifiantReseau());
        ADD_FAILURE() << "nothing raised";
    } catch (const Exception& e) {
        // The identifier is appended to the text in its printed form; the closing brace checked
        // below shows that it was not cut short.
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Liste proxies non recensée ") + autre.IdentifiantReseau().ToString());
        EXPECT_TRUE(e.Message().endsWith(u'}'));
    }
}

namespace {

// A server interlocutor whose proxy load counts its calls and fails on demand.
class TInterlocuteurServeurEssai : public TInterlocuteurServeur {
public:
    using TInterlocuteurServeur::TInterlocuteurServeur;
    int Chargements = 0;
    bool Echec = false;

protected:
    void ChargerProxies(TListeProxiesServicesInvocables&) override {
        // Counted before the throw, so a failed load counts as well as a successful one.
        ++Chargements;
        if (Echec) throw Exception(QStringLiteral("injoignable"));
    }
};

// Three ends and a server interlocutor over the first two.
struct TBancInterlocuteurServeur {
    TBancInterlocuteurServeur() {
        for (auto& f : Fins)
            f = Ref<TCommuniquantEssaiInterlocuteurs>(Creer<TCommuniquantEssaiInterlocuteurs>());
        // Serveur is a plain pointer for reaching the test class's members; the reference taken
        // just below is what keeps the object alive.
        Serveur = Creer<TInterlocuteurServeurEssai>(
            2, QList{Ref<ICommuniquantReseau>(Fins[0].get()), Ref<ICommuniquantReseau>(Fins[1].get())},
            &Evenements, 0u);
        Interlocuteur = Ref<IInterlocuteur>(Serveur);
    }

    // The event names its sender by the end's interface pointer, which is what lets the
    // interlocutor tell its own ends from the third one.
    void Signaler(int fin, TypeEvenementCommunicationClient e, uint32_t local, uint32_t ident) {
        GetEvenementCommunicationClient(Evenements)
            .Diffuser(static_cast<ICommuniquantReseau*>(Fins[fin].get()), e, local, ident);
    }

    // Declared first and so destroyed last: the interlocutor takes itself off this manager's event
    // when it is freed, so the manager must still exist then.
    TMulticastEventsManager Evenements;
    Ref<TCommuniquantEssaiInterlocuteurs> Fins[3];
    TInterlocuteurServeurEssai* Serveur = nullptr;
    Ref<IInterlocuteur> Interlocuteur;
};

}  // namespace

TEST(Interlocuteurs, AServerInterlocutorTakesItsConnectionFromItsOwnEndsReadyEventOnly) {
    TBancInterlocuteurServeur b;
    EXPECT_EQ(b.Serveur->GetIdentConnexion(), 0);
    b.Signaler(2, ECC_CommunicationPrete, 0, 9);  // not one of its ends
    EXPECT_EQ(b.Serveur->GetIdentConnexion(), 0);
    // The second end is as good as the first: with a local number of 0, the 5 becomes the
    // connection number.
    b.Signaler(1, ECC_CommunicationPrete, 0, 5);
    EXPECT_EQ(b.Serveur->GetIdentConnexion(), 5);
    b.Signaler(0, ECC_CommunicationPrete, 4, 8);  // a relayed peer's number
    EXPECT_EQ(b.Serveur->GetIdentConnexion(), 5);
    // Another kind of event from one of its own ends leaves the number alone, even with a local
    // number of 0.
    b.Signaler(0, ECC_ChangementServeursPresents, 0, 8);
    EXPECT_EQ(b.Serveur->GetIdentConnexion(), 5);
    // Where the broadcast interlocutor reads 0x20 as all connected, this one ignores the selector
    // and aims at its one connection.
    EXPECT_EQ(b.Serveur->GetDestination(0x20), (TypeInfosEchange{5, GE_Unique}));

    // The first end whose TCP is active carries its sends.
    b.Fins[0]->Tcp = false;
    EXPECT_EQ(b.Serveur->GetCommuniquant().get(), static_cast<ICommuniquantReseau*>(b.Fins[1].get()));
    b.Fins[1]->Tcp = false;
    // With no active TCP left there is no carrier, and the state follows the ends, not the number
    // received earlier.
    EXPECT_FALSE(b.Serveur->GetCommuniquant());
    EXPECT_FALSE(b.Serveur->EstConnecte());
}

TEST(Interlocuteurs, AServerInterlocutorLoadsItsProxiesOnDemandAndAgainAfterADisconnection) {
    TBancInterlocuteurServeur b;
    b.Signaler(0, ECC_CommunicationPrete, 0, 5);

    // A failed load gives nothing and is tried again on the next demand; the lookup by
    // the null GUID reports the load's own error.
    b.Serveur->Echec = true;
    // This way of asking swallows the load's exception and gives null; GetListeProxies below lets
    // it through. Each makes its own attempt, hence the count of 2.
    EXPECT_EQ(b.Serveur->GetListeProxiesDefaut(), nullptr);
    try {
        b.Serveur->GetListeProxies(TGUID{});
        ADD_FAILURE() << "nothing raised";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("injoignable"));
    }
    EXPECT_EQ(b.Serveur->Chargements, 2);
    b.Serveur->Echec = false;
    TListeProxiesServicesInvocables* liste = b.Serveur->GetListeProxies(TGUID{});
    ASSERT_NE(liste, nullptr);
    // The list just loaded is kept, so this second demand gives the same pointer and the count
    // stays at 3.
    EXPECT_EQ(b.Serveur->GetListeProxiesDefaut(), liste);
    EXPECT_EQ(b.Serveur->Chargements, 3);

    b.Signaler(2, ECC_DeconnexionTCP, 0, 0);  // not one of its ends
    EXPECT_EQ(b.Serveur->GetIdentConnexion(), 5);
    // The number came from end 0, yet a disconnection of end 1 clears it too, and the loaded list
    // has to be fetched again: the count goes from 3 to 4.
    b.Signaler(1, ECC_DeconnexionTCP, 0, 0);
    EXPECT_EQ(b.Serveur->GetIdentConnexion(), 0);
    EXPECT_NE(b.Serveur->GetListeProxiesDefaut(), nullptr);
    EXPECT_EQ(b.Serveur->Chargements, 4);

    // Without an end, nothing is loaded.
    b.Signaler(0, ECC_DeconnexionTCP, 0, 0);
    for (auto& f : b.Fins) f->Tcp = false;
    EXPECT_EQ(b.Serveur->GetListeProxiesDefaut(), nullptr);
    EXPECT_EQ(b.Serveur->Chargements, 4);
}

TEST(Interlocuteurs, AServerInterlocutorLeavesTheEventWhenFreed) {
    TMulticastEventsManager evenements;
    {
        // Even without ends it subscribes to the event, which the count of 1 shows before the
        // scope releases it.
        Ref<IInterlocuteur> i = CreerInterlocuteurServeur(4, {}, &evenements, 0);
        EXPECT_EQ(GetEvenementCommunicationClient(evenements).Count(), 1);
    }
    EXPECT_EQ(GetEvenementCommunicationClient(evenements).Count(), 0);
}
