// orv-client: a command-line client of the data server over our client end. It logs
// in, fetches the proxies of the services the server offers its clients and invokes
// them: "services" lists them, "placement-demo" creates and places the demo's course,
// "exclusive-mode" takes the planning's exclusive mode and leaves it, dropping its changes,
// "stay" stays logged in on its copy of the base until its standard input closes.
//   orv-client --port N [--host A] [--login L --password P] [--description FILE]
//       [services | placement-demo | exclusive-mode | stay]
// Without --login the demo user's login and password come from the demo's description
// (data/demo/demo.json unless told), which documents them as demo values.
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>

#include "foundation/types/Proxies.h"
#include "foundation/types/Resultat.h"
#include "model/interfaces/IServiceCours.h"
#include "model/interfaces/ServiceGestionProxies.h"
#include "model/planning/Matiere.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "network/invocation/InvocationServices.h"
#include "network/services/GestionModeExclusif.h"
#include "peers/client/ClientEssai.h"
#include "peers/demo/PlanningDemo.h"
#include "server/ServicesAdministrationServeur.h"
#include "services/frame/SerialisateursArticle.h"
#include "services/registry/ProxiesServicesLocauxOV.h"
#include "support/AutorisationEssai.h"

namespace {

int UsageOrvClient(const char* AErreur) {
    std::fprintf(stderr,
                 "orv-client: %s\n"
                 "usage: orv-client --port N [--host A] [--login L --password P] [--description FILE]\n"
                 "       [services | placement-demo | exclusive-mode | stay]\n",
                 AErreur);
    return 2;
}

// The names this client knows for the services it may meet.
QString NomServiceOrvClient(const orv::TGUID& AService) {
    if (AService == orv::IServiceCours::IID) return QStringLiteral("IServiceCours");
    if (AService == orv::IServiceGestionProxies::IID) return QStringLiteral("IServiceGestionProxies");
    if (AService == orv::IServiceBasePubliee::IID) return QStringLiteral("IServiceBasePubliee");
    if (AService == orv::IServiceInfosServeur::IID) return QStringLiteral("IServiceInfosServeur");
    return {};
}

// Creates the demo's course (its subject, one hour, the busy teacher, a class and a room,
// weeks 1 to 10) and places it where the teacher is busy on weeks 3 and 4: the engine
// places what it can and splits off the rest. The numbers are the demo's idents: in a
// base read from its file, rows are numbered in ident order from 1.
int PlacementDemoOrvClient(orv::TProxyServiceInvocable& ACours, const orv::test::TDescriptionDemo& ADemo,
                           orv::TBaseXiOV* ACopie) {
    using namespace orv;
    TypeDomaine semaines;
    semaines.AjouterIntervalle(1, 10);
    const test::TIdentsDemo& n = ADemo.Idents;
    // The calls name rows as this client's copy numbers them; without a copy, as the server
    // numbers the base it read.
    auto* tableRessources = ACopie ? ACopie->ObjetRequis<TXiRessource>() : nullptr;
    const auto ressource = [tableRessources](uint32_t AIdent) {
        return tableRessources ? tableRessources->NumeroParIdent(AIdent) : AIdent;
    };
    const TCardinalDynArray ressources{ressource(n.ProfesseurOccupe), ressource(n.Classe),
                                       ressource(n.Salle)};
    const uint32_t matiere =
        ACopie ? ACopie->ObjetRequis<TXiMatiere>()->NumeroParIdent(n.Matiere) : n.Matiere;
    const TDynArray<TypeDomaine> domaines(ressources.size(), semaines);
    // One hour: the grid's places per hour.
    const int32_t duree = ADemo.Planning.Grille.PlacesParJour / ADemo.Planning.Grille.HeuresParJour;
    uint32_t cree = 0;
    AppelerDistant<&IServiceCours::Creer>(ACours, matiere, duree, ressources, domaines, false, semaines,
                                          semaines, int32_t(semaines.NombreSemaines()), false, false,
                                          TypeOptionsOrdreCours(), cree);
    std::printf("course %u created: subject %u, %d places, resources %u %u %u, weeks %s\n", cree, n.Matiere,
                duree, n.ProfesseurOccupe, n.Classe, n.Salle, qPrintable(semaines.ToString()));
    // Every week but those the teacher is busy: the engine places the course there and
    // splits the busy weeks off into a course of their own.
    const auto& occupation = ADemo.Planning.Occupation;
    TypeDomaine occupees;
    occupees.AjouterIntervalle(occupation.SemaineDebut, occupation.SemaineFin);
    const int32_t place = occupation.Place;
    uint32_t placee = 0, horsPlacement = 0;
    AppelerDistant<&IServiceCours::ModifierPlaceSurDomaine>(ACours, cree, placee, horsPlacement, place, Pose,
                                                            semaines - occupees, false, false, false, false,
                                                            semaines, TypeDomaine(), false);
    std::printf("course %u placed at place %d (day %d, place %d of the day) on weeks %s\n", placee, place,
                place / ADemo.Planning.Grille.PlacesParJour + 1, place % ADemo.Planning.Grille.PlacesParJour,
                qPrintable((semaines - occupees).ToString()));
    if (!horsPlacement) {
        std::printf("no split-off course\n");
        return 0;
    }
    std::printf("split-off course %u: weeks %s, the weeks the engine refused\n", horsPlacement,
                qPrintable(occupees.ToString()));
    // The split-off course where the teacher is busy: the server refuses and says why.
    try {
        uint32_t dest = 0, hors = 0;
        AppelerDistant<&IServiceCours::ModifierPlaceSurDomaine>(ACours, horsPlacement, dest, hors, place,
                                                                Pose, occupees, false, false, false, false,
                                                                occupees, TypeDomaine(), false);
        std::printf("course %u placed at place %d on weeks %s\n", dest, place,
                    qPrintable(occupees.ToString()));
    } catch (EResultat& e) {
        const auto* resultat = dynamic_cast<const TResultat*>(e.GetResultat().get());
        std::printf("refused: %s: %s\n", qPrintable(resultat ? resultat->ClassName() : u"EResultat"_qs),
                    e.what());
    }
    return 0;
}

// Takes the exclusive mode and leaves it without its changes; 0 when both were accepted.
int ModeExclusifOrvClient(orv::test::TClientEssai& AClient) {
    using namespace orv;
    DeclarerOrdresModeExclusif();
    // The server's notices of the mode are noted, not run: this program keeps no state of it.
    static orv::test::TAutorisationParFonction notices([](TOrdreReseau& AOrdre) {
        if (dynamic_cast<TNotifierChangementModeExclusif*>(&AOrdre))
            std::printf("notice: exclusive mode changed\n");
        return false;
    });
    AClient.Kx().DefinirAutorisation(notices);
    TDemanderModeExclusif demande(AClient.Interlocuteur());
    demande.Executer(TComportementSynchrone::Classe(), 0);
    std::printf("exclusive mode taken: %d\n", int(demande.Accepte));
    if (!demande.Accepte) return 1;
    TLibererModeExclusif liberation(AClient.Interlocuteur());
    liberation.ModificationsValidees = false;
    liberation.Executer(TComportementSynchrone::Classe(), 0);
    std::printf("exclusive mode left: %d\n", int(liberation.Accepte));
    std::fflush(stdout);
    return liberation.Accepte ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    using namespace orv;
    using namespace orv::test;
    QString hote = QStringLiteral("127.0.0.1"), login, motDePasse, commande = QStringLiteral("services");
    QString description = QStringLiteral(ORV_DEMO_DESCRIPTION);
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
        } else if (option == u"--description") {
            description = valeur;
        } else {
            return UsageOrvClient("unknown option");
        }
    }
    if (port == 0) return UsageOrvClient("--port N is required");
    if (commande != u"services" && commande != u"placement-demo" && commande != u"exclusive-mode" &&
        commande != u"stay")
        return UsageOrvClient("unknown command");
    try {
        if (login.isEmpty() || commande == u"placement-demo") {
            // The demo's own user, as its description gives it.
            const TDescriptionDemo d = LireDescriptionDemo(description, TypePresetDemo::Demo);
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
        std::fflush(stdout);
        if (commande == u"exclusive-mode") return ModeExclusifOrvClient(client);

        // The planning services' descriptions name the record serialisers.
        DeclarerSerialisateursArticle();
        // The published base's list only when its services are called.
        client.ChargerProxiesDistants(commande != u"services");
        const TypeTableauProxies offerts =
            client.ProxiesServeur().TableauProxies(cTypeClientInterlocuteurServeur);
        std::printf("services: %d\n", int(offerts.size()));
        for (const Ref<IProxyServiceInvocable>& p : offerts)
            std::printf("  %s %s\n", qPrintable(p->GetIdentifiantService().ToString()),
                        qPrintable(NomServiceOrvClient(p->GetIdentifiantService())));
        if (commande == u"services") return 0;
        if (commande == u"stay") {
            // With its copy of the base, connected and answering the server until its
            // standard input closes.
            std::printf("staying connected\n");
            std::fflush(stdout);
            QSocketNotifier entree(STDIN_FILENO, QSocketNotifier::Read);
            QObject::connect(&entree, &QSocketNotifier::activated, [&] {
                char c = 0;
                if (::read(STDIN_FILENO, &c, 1) <= 0) QCoreApplication::quit();
            });
            QCoreApplication::exec();
            return 0;
        }

        TProxyServiceInvocable* cours = client.Proxy<IServiceCours>();
        if (!cours) {
            std::fprintf(stderr, "orv-client: the server offers no IServiceCours\n");
            return 1;
        }
        return PlacementDemoOrvClient(*cours, LireDescriptionDemo(description, TypePresetDemo::Demo),
                                      client.CopieBase());
    } catch (EResultat& e) {
        std::fprintf(stderr, "orv-client: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orv-client: %s\n", e.what());
        return 1;
    }
}
