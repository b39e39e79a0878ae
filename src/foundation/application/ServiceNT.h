// The server as a system service: the process-wide service object (identity of the
// service, whether this process runs as one, its start and stop), the service control
// operations (install, uninstall, state, stop, search of the family's services) and the
// snapshot of installed services.
//
// Services run under systemd: the unit runs the program with "-svc", headless, as a
// dedicated unprivileged user (Utilisateur). In service mode SIGTERM and SIGINT reach
// the main thread and ask the application to stop (DemandeArret) in order.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "foundation/runtime/ClasseNonInstanciable.h"
#include "foundation/runtime/ResourceString.h"
#include "platform/ServiceManager.h"

namespace orv {

namespace platform {
class SignalPipe;
}

// Every service of the family shows a name that begins with this.
inline constexpr char16_t kPrefixeServiceKestrany[] = u"Kestrany - ";

ORV_RESOURCESTRING(KxServiceNT_RS_Etat0,
                   u"Le service %s a été supprimé, il n'est plus enregistré comme service système ...");
ORV_RESOURCESTRING(KxServiceNT_RS_Etat1,
                   u"Le service %s est arrêté, vous devez fermer le gestionnaire des services du système et "
                   u"recommencer l'opération ou redémarrer l'ordinateur.");
ORV_RESOURCESTRING(KxServiceNT_RS_Etat2, u"Le service %s est en cours de démarrage ...");
ORV_RESOURCESTRING(KxServiceNT_RS_Etat3, u"Le service %s est en cours d'arrêt ...");
ORV_RESOURCESTRING(KxServiceNT_RS_Etat4, u"Le service %s est lancé ...");
ORV_RESOURCESTRING(KxServiceNT_RS_Etat5, u"Le service %s est en cours de redémarrage ...");
ORV_RESOURCESTRING(KxServiceNT_RS_Etat6, u"Le service %s va être suspendu ...");
ORV_RESOURCESTRING(KxServiceNT_RS_Etat7, u"Le service %s est suspendu ...");

class TServiceNTKestrany {
public:
    // The control code of a stop request.
    static constexpr int CONTROLE_ARRET = 1;

    // EstLance is true when the command line holds -svc or /svc, in any letter case,
    // anywhere (after "--" too).
    TServiceNTKestrany();
    ~TServiceNTKestrany();
    TServiceNTKestrany(const TServiceNTKestrany&) = delete;
    TServiceNTKestrany& operator=(const TServiceNTKestrany&) = delete;

    const QString& Identifiant() const { return FIdentifiant; }
    void SetIdentifiant(const QString& v) { FIdentifiant = v; }
    const QString& Titre() const { return FTitre; }
    void SetTitre(const QString& v) { FTitre = v; }
    const QString& Description() const { return FDescription; }
    void SetDescription(const QString& v) { FDescription = v; }
    // Extra parameters of the service's command, as one text split like a shell would
    // (spaces separate, double quotes group). Prefer ArgumentsLigneDeCommande, which
    // takes each argument as it stands whatever it holds.
    const QString& ParametresLigneDeCommande() const { return FParametresLigneDeCommande; }
    void SetParametresLigneDeCommande(const QString& v) { FParametresLigneDeCommande = v; }
    const QStringList& ArgumentsLigneDeCommande() const { return FArgumentsLigneDeCommande; }
    void SetArgumentsLigneDeCommande(const QStringList& v) { FArgumentsLigneDeCommande = v; }
    // Kept for the callers that set it; services have no load-order groups here.
    const QString& Groupe() const { return FNomGroupe; }
    void SetGroupe(const QString& v) { FNomGroupe = v; }
    // The account the service runs as; never root.
    const QString& Utilisateur() const { return FUtilisateur; }
    void SetUtilisateur(const QString& v) { FUtilisateur = v; }

    // The secret the installed service is given as its credential (never on its command
    // line): kept in memory only until the install writes it; empty: none.
    const QByteArray& Identifiants() const { return FIdentifiants; }
    void SetIdentifiants(const QByteArray& v) { FIdentifiants = v; }

    bool EstLance() const;
    bool ArretEnCours() const { return FArretEnCours; }

    // The service's command: the executable's full path, the extra parameters, "-svc".
    QStringList LigneDeCommande() const;

    // Service mode start (from the application's first initialisation step): routes
    // SIGTERM and SIGINT to CtrlHandler on the main thread and tells systemd the service
    // is running. Requires a QCoreApplication.
    void Demarrer();
    // A control request: only CONTROLE_ARRET is acted upon (SignalerArretEnCours, then
    // DemandeArret).
    void CtrlHandler(int code);
    // Tells systemd the service is stopping; remembered in ArretEnCours.
    void SignalerArretEnCours();
    // The application's own way of stopping: a stop request, unless one is under way.
    void Arreter();
    // End of the service (application's final step): stops routing the signals.
    void ArreterThreadService();

    // Asks the main thread's message loop to end. By default posts a quit to the Qt
    // application; the application frame replaces it with its own.
    std::function<void()> DemandeArret;

private:
    QString FIdentifiant;
    QString FTitre;
    QString FDescription;
    QString FParametresLigneDeCommande;
    QStringList FArgumentsLigneDeCommande;
    QString FNomGroupe;
    QString FUtilisateur = QStringLiteral("orvelane");
    QByteArray FIdentifiants;
    bool FArretEnCours = false;
    std::unique_ptr<platform::SignalPipe> FSignaux;  // while started
};

// The process-wide service object, created at first use.
TServiceNTKestrany& ServiceNT();

class TServiceControlManager : public TClasseNonInstanciable {
public:
    // False when this process runs as a service or the unit cannot be installed.
    static bool InstallerServiceNT(const TServiceNTKestrany& service);
    static bool DesinstallerServiceNT(const TServiceNTKestrany& service);
    static bool DesinstallerServiceNT(const QString& nom);
    static bool ServiceNTEstInstalle(const TServiceNTKestrany& service);
    static bool ServiceNTEstInstalle(const QString& nom);
    // 1 stopped, 2 start pending, 3 stop pending, 4 running (5 to 7 never occur); 0 when
    // the service is not installed.
    static int EtatDuServiceNT(const TServiceNTKestrany& service);
    static int EtatDuServiceNT(const QString& nom);
    static bool StopperServiceNT(const QString& nom);

    // Adds the names and displayed names of the family's services whose displayed name
    // contains the criterion (when given) and, when an executable is given, whose
    // command begins with it (letter case ignored). Answers whether anything was added.
    static bool ChercherServicesKestrany(QStringList& identifiants, QStringList& titres,
                                         const QString& executable, const QString& critere);
    static bool IlExisteUnServiceKestrany();
    static bool IlExisteUnServiceKestrany(const QString& critere, const QString& executable);
    // Uninstalls every service of the family matching the criterion; the message gets one
    // sentence per service on its state afterwards, lines separated by a line break.
    static void DesinstallerServicesKestrany(const QString& critere, QString& message);
};

// A snapshot of the installed services.
class TListeServices {
public:
    // False (and no service) when the services cannot be listed.
    bool Charger();
    int NombreServices() const { return static_cast<int>(FServices.size()); }
    // Positions 1 to NombreServices; nullptr otherwise.
    const platform::InstalledService* Service(int index) const;

private:
    QList<platform::InstalledService> FServices;
};

}  // namespace orv
