// orv-client: a command-line client of the data server over our client end. It logs
// in, fetches the proxies of the services the server offers its clients and invokes
// them.
//   orv-client --port N [--host A] [--login L --password P] [services | placement-demo]
// Without --login the demo user's login and password come from the demo's description
// (data/demo/demo.json), which documents them as demo values.
#include <QCoreApplication>
#include <cstdio>

#include "foundation/types/Resultat.h"
#include "model/interfaces/ServiceCours.h"
#include "model/interfaces/ServiceGestionProxies.h"
#include "network/services/InvocationServices.h"
#include "peers/client/ClientEssai.h"
#include "peers/demo/PlanningDemo.h"
#include "services/ProxiesServicesLocauxOV.h"

namespace {

int UsageOrvClient(const char* AErreur) {
    std::fprintf(
        stderr,
        "orv-client: %s\n"
        "usage: orv-client --port N [--host A] [--login L --password P] [services | placement-demo]\n",
        AErreur);
    return 2;
}

// The names this client knows for the services it may meet.
QString NomServiceOrvClient(const orv::TGUID& AService) {
    if (AService == orv::IServiceCours::IID) return QStringLiteral("IServiceCours");
    if (AService == orv::IServiceGestionProxies::IID) return QStringLiteral("IServiceGestionProxies");
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    using namespace orv;
    using namespace orv::test;
    QString hote = QStringLiteral("127.0.0.1"), login, motDePasse, commande = QStringLiteral("services");
    int port = 0;
    const QStringList a = QCoreApplication::arguments();
    for (qsizetype i = 1; i < a.size(); ++i) {
        const QString& option = a[i];
        if (!option.startsWith(u"--")) {
            if (i + 1 != a.size()) return UsageOrvClient("the command comes last");
            commande = option;
            break;
        }
        if (i + 1 >= a.size()) return UsageOrvClient("an option lacks its value");
        const QString valeur = a[++i];
        if (option == u"--port") {
            bool ok = false;
            port = valeur.toInt(&ok);
            if (!ok || port < 1 || port > 65535) return UsageOrvClient("a port is a number from 1 to 65535");
        } else if (option == u"--host") {
            hote = valeur;
        } else if (option == u"--login") {
            login = valeur;
        } else if (option == u"--password") {
            motDePasse = valeur;
        } else {
            return UsageOrvClient("unknown option");
        }
    }
    if (port == 0) return UsageOrvClient("--port N is required");
    if (commande != u"services" && commande != u"placement-demo") return UsageOrvClient("unknown command");
    try {
        if (login.isEmpty() || commande == u"placement-demo") {
            // The demo's own user, as its description gives it.
            const TDescriptionDemo d =
                LireDescriptionDemo(QStringLiteral(ORV_DEMO_DESCRIPTION), TypePresetDemo::Demo);
            login = d.LoginDemo;
            motDePasse = d.MotDePasseDemo;
        }
        TClientEssai client{uint16_t(port)};
        client.Kx().CommunicationTcp()->AdresseServeur = hote;
        if (!client.Connecter()) {
            std::fprintf(stderr, "orv-client: no connection to %s:%d\n", qPrintable(hote), port);
            return 1;
        }
        const auto reponse = client.Loguer(login, motDePasse);
        if (!reponse || reponse->second != LoginOk) {
            std::fprintf(stderr, "orv-client: login of %s refused (result %d)\n", qPrintable(login),
                         reponse ? int(reponse->second) : -1);
            return 1;
        }
        std::printf("logged in as %s on %s:%d (status %d)\n", qPrintable(login), qPrintable(hote), port,
                    int(reponse->first));

        TListeProxiesServicesInvocables proxies;
        ChargerProxiesDistants(
            proxies, CreerInvocateurReseauDefaut(client.Interlocuteur(), cTypeClientInterlocuteurServeur));
        const TypeTableauProxies offerts = proxies.TableauProxies(cTypeClientInterlocuteurServeur);
        std::printf("services: %d\n", int(offerts.size()));
        for (const Ref<IProxyServiceInvocable>& p : offerts)
            std::printf("  %s %s\n", qPrintable(p->GetIdentifiantService().ToString()),
                        qPrintable(NomServiceOrvClient(p->GetIdentifiantService())));
        if (commande == u"services") return 0;

        if (!proxies.ProxyRecense(IServiceCours::IID)) {
            std::fprintf(stderr, "orv-client: the server offers no IServiceCours\n");
            return 1;
        }
        // Creating and placing a course need the course service's remote methods.
        std::fprintf(stderr,
                     "orv-client: placement-demo: this build's IServiceCours declares neither Creer nor "
                     "ModifierPlaceSurDomaine\n");
        return 3;
    } catch (EResultat& e) {
        std::fprintf(stderr, "orv-client: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orv-client: %s\n", e.what());
        return 1;
    }
}
