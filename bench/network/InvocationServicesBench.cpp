// Remote calls between a client end and a server end on loopback, on one main loop:
// a small synchronous call (one integer in, one out) and a call with a 1 MB parameter,
// each beside a raw ping-pong of the same bytes over a loopback TCP socket (an echo
// thread answers); and the marshalling of one call (request and answer written and
// read, no socket) beside memcpy of the same bytes.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "foundation/runtime/Extensions.h"
#include "network/ends/KxExtremites.h"
#include "network/services/InvocationServices.h"
#include "support/BoucleEvenements.h"
#include "support/BoucleLocaleTcp.h"

using namespace orv;
using orv::test::OuvrirConnexionBoucleLocale;
using orv::test::EnvoyerBoucleLocale;
using orv::test::RecevoirBoucleLocale;
using orv::test::TConnexionBoucleLocale;

namespace orv {
struct IServiceBancInvocation : virtual IInterface {
    ORV_INTERFACE_ID("{5B0E7C11-2D4A-4F3B-8E61-9A7C3D2B1E10}");
    virtual int32_t Incrementer(int32_t a) = 0;
    virtual int32_t Longueur(const QByteArray& octets) = 0;
};
ORV_INTERFACE(IServiceBancInvocation, nullptr, ORV_METHODE(Incrementer, "A"),
              ORV_METHODE(Longueur, "Octets"));
}  // namespace orv

namespace {

constexpr int32_t cTailleGrosParametreBanc = 1 << 20;

class TServiceBancInvocation : public TServiceInvocable, public virtual IServiceBancInvocation {
    ORV_INTERFACES(TServiceInvocable, IServiceBancInvocation)
public:
    using TServiceInvocable::TServiceInvocable;
    void DeclarerProxies() override {
        EnregistrerProxy(IServiceBancInvocation::IID, NouveauProxyGenerique<IServiceBancInvocation>(),
                         0xFFFFFFFFu);
    }
    int32_t Incrementer(int32_t a) override { return a + 1; }
    int32_t Longueur(const QByteArray& octets) override { return int32_t(octets.size()); }
};

// One interlocutor number for both ends of the process: the server end serves its list
// under it, the client end sends through it.
class TInterlocuteurBancInvocation : public TInterlocuteurReseau {
public:
    TInterlocuteurBancInvocation(TKxClient& client, std::unique_ptr<TListeProxiesServicesInvocables> liste)
        : TInterlocuteurReseau(78, std::move(liste)), FClient(client) {
        SetComportementDefaut(TComportementSynchrone::Classe());
    }
    TypeInfosEchange GetDestination(uint32_t) override { return {FClient.IdentConnexion(), GE_Unique}; }
    Ref<ICommuniquantReseau> GetCommuniquant() override {
        return Ref<ICommuniquantReseau>(static_cast<ICommuniquantReseau*>(&FClient));
    }

private:
    TKxClient& FClient;
};

struct TBancInvocation {
    TKxServeur Serveur;
    TKxClient Client;
    TListeProxiesServicesApplicatifServeur* ListeServeur = new TListeProxiesServicesApplicatifServeur;
    Ref<IGestionnaireInterlocuteurs> Gestionnaire{Creer<TGestionnaireInterlocuteurs>()};
    Ref<IInterlocuteur> Interlocuteur;
    TListeProxiesServicesInvocables ListeClient;
    TProxyServiceInvocable* Proxy = nullptr;

    TBancInvocation() {
        test::AssurerApplication();
        CreerServiceInvocable<TServiceBancInvocation>(ListeServeur);
        auto* i = Creer<TInterlocuteurBancInvocation>(
            Client, std::unique_ptr<TListeProxiesServicesInvocables>(ListeServeur));
        Interlocuteur = Ref<IInterlocuteur>(static_cast<IInterlocuteur*>(i));
        TSingletonDictionnaireExtensions::AjouterExtension(IGestionnaireInterlocuteurs::IID, Gestionnaire);
        Gestionnaire->Ajouter({78}, Interlocuteur.get());
        Serveur.OuvrirCommunications(cCommunicationTcp);
        Client.CommunicationTcpClient().AdresseServeur = QStringLiteral("127.0.0.1");
        Client.DefinirPortTcpServeur(QString::number(Serveur.PortEcoute()));
        Client.OuvrirCommunications(cCommunicationTcp);
        test::AttendreQue([&] { return Client.IdentConnexion() != 0; });
        ChargerProxiesDistants(ListeClient, CreerInvocateurReseauDefaut(Interlocuteur.get(), 1));
        Proxy =
            dynamic_cast<TProxyServiceInvocable*>(ListeClient.GetProxy(IServiceBancInvocation::IID).get());
    }
    ~TBancInvocation() {
        ListeClient.Vider();
        Client.FermerCommunications(0, 0, true);
        Serveur.FermerCommunications(0, 0, true);
        Gestionnaire->Vider();
        TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
    }
};

// The order's bytes on the wire, for the baselines to move as many.
int64_t OctetsRequeteBanc(int32_t tailleParametres) {
    DeclarerClassesInvocation();
    TOrdreInvocationService o;
    o.Parametres = QByteArray(tailleParametres, 'x');
    return EcrireRequeteOrdre(o).size();
}
int64_t OctetsReponseBanc() {
    TOrdreInvocationService o;
    o.Resultat = QByteArray(4, 'x');
    return EcrireReponseOrdre(o).size();
}

// A loopback TCP connection whose far end reads `aller` bytes and writes `retour`
// bytes back, as long as the bench runs.
struct TPingPongBanc {
    int Client = -1;
    std::thread Echo;
    TPingPongBanc(int64_t aller, int64_t retour) {
        const TConnexionBoucleLocale c = OuvrirConnexionBoucleLocale();
        Client = c.Client;
        const int serveur = c.Serveur;
        Echo = std::thread([serveur, aller, retour] {
            std::vector<char> tampon(size_t(std::max(aller, retour)));
            for (;;) {
                if (!Lire(serveur, tampon.data(), aller)) break;
                if (!Ecrire(serveur, tampon.data(), retour)) break;
            }
            close(serveur);
        });
    }
    ~TPingPongBanc() {
        shutdown(Client, SHUT_RDWR);
        close(Client);
        Echo.join();
    }
    static bool Lire(int s, char* p, int64_t n) { return RecevoirBoucleLocale(s, p, n); }
    static bool Ecrire(int s, const char* p, int64_t n) { return EnvoyerBoucleLocale(s, p, n); }
};

void BM_InvocationServices_AppelSynchrone(benchmark::State& state) {
    TBancInvocation banc;
    int32_t a = 0;
    for (auto _ : state) a = AppelerDistant<&IServiceBancInvocation::Incrementer>(*banc.Proxy, a);
    if (a != int32_t(state.iterations())) state.SkipWithError("wrong answers");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InvocationServices_AppelSynchrone)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_InvocationServices_AppelSynchrone_Baseline(benchmark::State& state) {
    const int64_t aller = OctetsRequeteBanc(4), retour = OctetsReponseBanc();
    TPingPongBanc pingPong(aller, retour);
    std::vector<char> tampon(size_t(std::max(aller, retour)), 'x');
    for (auto _ : state) {
        TPingPongBanc::Ecrire(pingPong.Client, tampon.data(), aller);
        TPingPongBanc::Lire(pingPong.Client, tampon.data(), retour);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InvocationServices_AppelSynchrone_Baseline)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_InvocationServices_Parametre1Mo(benchmark::State& state) {
    TBancInvocation banc;
    const QByteArray octets(cTailleGrosParametreBanc, 'x');
    for (auto _ : state)
        if (AppelerDistant<&IServiceBancInvocation::Longueur>(*banc.Proxy, octets) !=
            cTailleGrosParametreBanc)
            state.SkipWithError("wrong answer");
    state.SetBytesProcessed(state.iterations() * cTailleGrosParametreBanc);
}
BENCHMARK(BM_InvocationServices_Parametre1Mo)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InvocationServices_Parametre1Mo_Baseline(benchmark::State& state) {
    const int64_t aller = OctetsRequeteBanc(cTailleGrosParametreBanc + 4), retour = OctetsReponseBanc();
    TPingPongBanc pingPong(aller, retour);
    std::vector<char> tampon(size_t(aller), 'x');
    for (auto _ : state) {
        TPingPongBanc::Ecrire(pingPong.Client, tampon.data(), aller);
        TPingPongBanc::Lire(pingPong.Client, tampon.data(), retour);
    }
    state.SetBytesProcessed(state.iterations() * cTailleGrosParametreBanc);
}
BENCHMARK(BM_InvocationServices_Parametre1Mo_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both sides of one small call without the socket: the request written by the typed
// caller and read by the order and the proxy list, the answer written and read back.
void BM_InvocationServices_Marshalling(benchmark::State& state) {
    DeclarerClassesInvocation();
    TListeProxiesServicesApplicatifServeur liste;
    CreerServiceInvocable<TServiceBancInvocation>(&liste);
    int64_t octets = 0;
    int32_t a = 0;
    for (auto _ : state) {
        TBinaryFormatter requete(TEncoding::UTF8(), true);
        requete.WriteLongInt(a);
        TOrdreInvocationService ordre;
        ordre.Service = IServiceBancInvocation::IID;
        ordre.IndiceMethode = 3;
        ordre.Parametres = static_cast<TMemoryStream*>(requete.GetStream())->Donnees();
        const QByteArray envoi = EcrireRequeteOrdre(ordre);
        Possede<TOrdreReseau> recu =
            LireRequeteOrdre(reinterpret_cast<const uint8_t*>(envoi.constData()), uint32_t(envoi.size()));
        auto& o = static_cast<TOrdreInvocationService&>(*recu);
        liste.InvoquerViaProxy(o.Service, o.IndiceMethode, nullptr, o.Parametres, o.DonneesAnnexes,
                               o.Resultat);
        const QByteArray reponse = EcrireReponseOrdre(o);
        LireReponseOrdre(reinterpret_cast<const uint8_t*>(reponse.constData()), uint32_t(reponse.size()),
                         ordre);
        TMemoryStream flux;
        flux.Charger(ordre.Resultat);
        TBinaryFormatter lecteur(TEncoding::UTF8(), true, &flux);
        lecteur.ReadLongInt(a);
        octets += envoi.size() + reponse.size();
    }
    state.SetBytesProcessed(octets);
}
BENCHMARK(BM_InvocationServices_Marshalling)->Unit(benchmark::kNanosecond);

void BM_InvocationServices_Marshalling_Baseline(benchmark::State& state) {
    const int64_t aller = OctetsRequeteBanc(4), retour = OctetsReponseBanc();
    std::vector<char> source(size_t(aller + retour), 'x'), destination(size_t(aller + retour));
    for (auto _ : state) {
        std::memcpy(destination.data(), source.data(), size_t(aller));
        std::memcpy(destination.data() + aller, source.data() + aller, size_t(retour));
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * (aller + retour));
}
BENCHMARK(BM_InvocationServices_Marshalling_Baseline)->Unit(benchmark::kNanosecond);

}  // namespace
