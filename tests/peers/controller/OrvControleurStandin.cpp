// orv-controller-standin: the controller stand-in as a program, for a first run and for
// tests that start the server as a process. It serves the users file it is given,
// saves it whenever a data server changes it, and stops on SIGTERM or SIGINT. Each
// identification it hears (its flag and the logins that deciphered it, never a password)
// and each login it decides are printed on stdout, for the tests that start it.
//   orv-controller-standin --users FILE [--port N] [--udp-port N] [--version A.B.C.D]
//       [--identification N] [--authentication N] [--login STATUS,RESULT]
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

#include "basefiles/FichierNetBase.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/Version.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "peers/controller/ControleurEssai.h"
#include "platform/SignalPipe.h"

namespace {

int UsageControleurStandin(const char* AErreur) {
    std::fprintf(stderr,
                 "orv-controller-standin: %s\n"
                 "usage: orv-controller-standin --users FILE [--port N] [--udp-port N] [--version A.B.C.D]\n"
                 "       [--identification N] [--authentication N] [--login STATUS,RESULT]\n",
                 AErreur);
    return 2;
}

// A number within [AMin, AMax]; nothing when the text is not one.
std::optional<int> EntierControleurStandin(const QString& ATexte, int AMin, int AMax) {
    bool ok = false;
    const int n = ATexte.toInt(&ok);
    if (!ok || n < AMin || n > AMax) return std::nullopt;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    using namespace orv;
    using namespace orv::test;
    uint16_t portTcp = 49300;
    std::optional<uint16_t> portUdp;
    QString utilisateurs;
    std::optional<TypeVersion> version;
    std::optional<uint8_t> identification, authentification;
    std::optional<std::pair<uint8_t, uint8_t>> login;
    const QStringList a = QCoreApplication::arguments();
    for (qsizetype i = 1; i < a.size(); ++i) {
        if (i + 1 >= a.size()) return UsageControleurStandin("an option lacks its value");
        const QString& option = a[i];
        const QString valeur = a[++i];
        if (option == u"--users") {
            utilisateurs = valeur;
        } else if (option == u"--port" || option == u"--udp-port") {
            const auto n = EntierControleurStandin(valeur, 0, 65535);
            if (!n) return UsageControleurStandin("a port is a number from 0 to 65535");
            (option == u"--port" ? portTcp : portUdp.emplace()) = uint16_t(*n);
        } else if (option == u"--version") {
            QByteArray numeros;
            for (const QString& partie : valeur.split(u'.')) {
                const auto n = EntierControleurStandin(partie, 0, 255);
                if (!n) return UsageControleurStandin("a version is numbers from 0 to 255 joined by dots");
                numeros.append(char(*n));
            }
            if (numeros.size() != 4) return UsageControleurStandin("a version has four numbers");
            version = TypeVersion(numeros, QStringLiteral("Contrôleur d'essai"));
        } else if (option == u"--identification" || option == u"--authentication") {
            const auto n = EntierControleurStandin(valeur, 0, 255);
            if (!n) return UsageControleurStandin("an answer is a number from 0 to 255");
            (option == u"--identification" ? identification : authentification) = uint8_t(*n);
        } else if (option == u"--login") {
            const QStringList parties = valeur.split(u',');
            const auto statut =
                parties.size() == 2 ? EntierControleurStandin(parties[0], 0, 255) : std::nullopt;
            const auto resultat =
                parties.size() == 2 ? EntierControleurStandin(parties[1], 0, 255) : std::nullopt;
            if (!statut || !resultat) return UsageControleurStandin("--login takes STATUS,RESULT");
            login = std::pair{uint8_t(*statut), uint8_t(*resultat)};
        } else {
            return UsageControleurStandin("unknown option");
        }
    }
    if (utilisateurs.isEmpty()) return UsageControleurStandin("--users FILE is required");

    // The users file of the server profiles the demo writes carries the product's name.
    // The base-file library registers its file objects once linked; this makes it linked.
    if (!ExtensionEnregistree<IFabriqueFichiersNetBase>()) EnregistrerFabriqueFichiersNetBase();
    TControleurEssai controleur(utilisateurs, NomProduitKestrany(PKX_OV), false);
    if (!QFileInfo::exists(utilisateurs) || controleur.Base().Utilisateurs()->NumeroSuperviseur() == 0) {
        std::fprintf(stderr, "orv-controller-standin: cannot read or create the users file %s\n",
                     qPrintable(utilisateurs));
        return 1;
    }
    if (version) controleur.Version = *version;
    // The data server of another process announces its own product: the controller takes
    // its host record, so that it may number the clients the data server relays.
    controleur.Serveur().CommunicationTcp()->VersionsAcceptees << QStringLiteral("Serveur Orvelane");
    controleur.ReponseIdentification = identification;
    controleur.ReponseAuthentification = authentification;
    controleur.ReponseLogin = login;
    controleur.SurIdentification = [](const TControleurEssai::TIdentificationRecue& AIdentification) {
        std::printf("orv-controller-standin: identification #%d flag %u login \"%s\" extended login \"%s\"\n",
                    AIdentification.IdentConnexion, unsigned(AIdentification.Drapeau),
                    qPrintable(AIdentification.Login), qPrintable(AIdentification.LoginEtendu));
        std::fflush(stdout);
    };
    controleur.SurDecisionLogin = [forcee = login.has_value()](int32_t AIdentConnexion, uint8_t AStatut,
                                                               uint8_t AResultat) {
        std::printf("orv-controller-standin: login #%d statut %u result %u (%s)\n", AIdentConnexion,
                    unsigned(AStatut), unsigned(AResultat), forcee ? "forced" : "by the users base");
        std::fflush(stdout);
    };
    const uint16_t udp = portUdp.value_or(portTcp);
    if (!controleur.Demarrer(portTcp, udp)) {
        std::fprintf(stderr, "orv-controller-standin: cannot listen on 127.0.0.1 port %u (TCP) or %u (UDP)\n",
                     unsigned(portTcp), unsigned(udp));
        return 1;
    }
    int code = 0;
    platform::SignalPipe signaux([&](int) {
        // A change not written yet goes to the file before the program ends.
        if (!controleur.Gestion().EnregistrerSiNecessaire()) code = 1;
        QCoreApplication::quit();
    });
    std::printf("orv-controller-standin: listening on 127.0.0.1 TCP port %u, UDP port %u, users file %s\n",
                unsigned(controleur.PortTcp()), unsigned(controleur.PortUdp()),
                qPrintable(QFileInfo(utilisateurs).absoluteFilePath()));
    std::fflush(stdout);
    const int fin = QCoreApplication::exec();
    return fin != 0 ? fin : code;
}
