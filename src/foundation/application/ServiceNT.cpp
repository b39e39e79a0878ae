/*
 * Runs the server as a system service and administers the installed services of its family. At
 * start, stop signals are routed to the control handler, which tells systemd that the service is
 * stopping and then asks the application to quit; the application's own stop takes the same path.
 * Installation turns the service object's identity and command into a unit, and searches later
 * recognise the family by the displayed name's prefix. Searches work on a snapshot, whereas state
 * queries ask the service manager each time.
 */
#include "foundation/application/ServiceNT.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QProcess>

#include "foundation/runtime/Assertions.h"
#include "foundation/runtime/CmdLine.h"
#include "foundation/runtime/ContexteProcessus.h"
#include "foundation/runtime/Format.h"
#include "platform/SdNotify.h"
#include "platform/SignalPipe.h"

namespace orv {

using platform::ServiceManager;

TServiceNTKestrany::TServiceNTKestrany() {
    // The quit is queued, so the request returns at once and the event loop ends later, in its own
    // turn. Without an application object the request does nothing.
    DemandeArret = [] {
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    };
}

TServiceNTKestrany::~TServiceNTKestrany() = default;

// Read from the command line each time rather than when the object was made: the object is
// made on first use, which may come before the command line is set.
bool TServiceNTKestrany::EstLance() const {
    return orv::EstLanceEnService();
}

// The order is program, split text, ready-made arguments, then the service switch. With the text
// -a "b c" and the list {x}, what follows the program is -a, b c, x, -svc.
QStringList TServiceNTKestrany::LigneDeCommande() const {
    QStringList args{TCmdLine::ParamStr(0)};
    args += QProcess::splitCommand(FParametresLigneDeCommande);
    args += FArgumentsLigneDeCommande;
    args += QStringLiteral("-svc");
    return args;
}

void TServiceNTKestrany::Demarrer() {
    ORV_REQUIRE(QCoreApplication::instance() != nullptr);
    // A second start changes nothing while the signals are routed.
    if (FSignaux) return;
    // Whichever signal arrives, it becomes a stop request. Routing is set up before readiness is
    // announced, so a stop sent as soon as the service is ready is already handled.
    FSignaux = std::make_unique<platform::SignalPipe>([this](int) { CtrlHandler(CONTROLE_ARRET); });
    platform::SdNotifyReady();
}

void TServiceNTKestrany::CtrlHandler(int code) {
    if (code != CONTROLE_ARRET) return;
    // The stop is recorded before DemandeArret runs, so if that function leads back to Arreter, no
    // second request is made.
    SignalerArretEnCours();
    if (DemandeArret) DemandeArret();
}

void TServiceNTKestrany::SignalerArretEnCours() {
    platform::SdNotifyStopping();
    FArretEnCours = true;
}

void TServiceNTKestrany::Arreter() {
    // Only this path checks for a stop under way; a repeated signal goes through CtrlHandler
    // again.
    if (!FArretEnCours) CtrlHandler(CONTROLE_ARRET);
}

void TServiceNTKestrany::ArreterThreadService() {
    // Dropping the pipe also clears the mark tested by Demarrer, which could then route the
    // signals anew.
    FSignaux.reset();
}

TServiceNTKestrany& ServiceNT() {
    static TServiceNTKestrany instance;
    return instance;
}

// --- service control ----------------------------------------------------------------

bool TServiceControlManager::InstallerServiceNT(const TServiceNTKestrany& service) {
    if (service.EstLance()) return false;
    platform::ServiceUnit unit;
    unit.Name = service.Identifiant();
    // The family prefix is what the searches below look for: a title "Demo" is installed as
    // "Kestrany - Demo", and without the prefix the service would not be found.
    unit.DisplayName = QString::fromUtf16(kPrefixeServiceKestrany) + service.Titre();
    unit.Description = service.Description();
    unit.Arguments = service.LigneDeCommande();
    unit.User = service.Utilisateur();
    unit.Credential = service.Identifiants();
    return ServiceManager::Install(unit);
}

bool TServiceControlManager::DesinstallerServiceNT(const TServiceNTKestrany& service) {
    return DesinstallerServiceNT(service.Identifiant());
}

bool TServiceControlManager::DesinstallerServiceNT(const QString& nom) {
    return ServiceManager::Uninstall(nom);
}

bool TServiceControlManager::ServiceNTEstInstalle(const TServiceNTKestrany& service) {
    return ServiceNTEstInstalle(service.Identifiant());
}

bool TServiceControlManager::ServiceNTEstInstalle(const QString& nom) {
    return EtatDuServiceNT(nom) != 0;
}

int TServiceControlManager::EtatDuServiceNT(const TServiceNTKestrany& service) {
    return EtatDuServiceNT(service.Identifiant());
}

int TServiceControlManager::EtatDuServiceNT(const QString& nom) {
    return ServiceManager::State(nom);
}

bool TServiceControlManager::StopperServiceNT(const QString& nom) {
    return ServiceManager::Stop(nom);
}

// Appends to both lists in step, without emptying them first, so that one index gives a service's
// name and its title. If the services cannot be listed, the snapshot is empty and the answer is
// false.
bool TServiceControlManager::ChercherServicesKestrany(QStringList& identifiants, QStringList& titres,
                                                      const QString& executable, const QString& critere) {
    TListeServices liste;
    liste.Charger();
    const QString prefixe = QString::fromUtf16(kPrefixeServiceKestrany);
    const QString exe = executable.toLower();
    bool trouve = false;
    // Positions start at 1 and stay within the count, so Service never answers nullptr here.
    for (int i = 1; i <= liste.NombreServices(); ++i) {
        const platform::InstalledService* s = liste.Service(i);
        if (!s->DisplayName.startsWith(prefixe)) continue;
        // Unlike the executable, the criterion is compared with letter case respected.
        if (!critere.isEmpty() && !s->DisplayName.contains(critere)) continue;
        if (!executable.isEmpty()) {
            const QString commande = s->ExecStart.toLower();
            // The program may stand in the command bare, between double quotes, or as
            // QuoteArgument writes it; any of the three forms is accepted.
            if (!commande.startsWith(exe) && !commande.startsWith(u'"' + exe + u'"') &&
                !commande.startsWith(ServiceManager::QuoteArgument(executable).toLower()))
                continue;
        }
        identifiants.append(s->Name);
        titres.append(s->DisplayName);
        trouve = true;
    }
    return trouve;
}

bool TServiceControlManager::IlExisteUnServiceKestrany() {
    TListeServices liste;
    liste.Charger();
    for (int i = 1; i <= liste.NombreServices(); ++i)
        if (liste.Service(i)->DisplayName.startsWith(QString::fromUtf16(kPrefixeServiceKestrany)))
            return true;
    return false;
}

bool TServiceControlManager::IlExisteUnServiceKestrany(const QString& critere, const QString& executable) {
    QStringList identifiants, titres;
    return ChercherServicesKestrany(identifiants, titres, executable, critere);
}

void TServiceControlManager::DesinstallerServicesKestrany(const QString& critere, QString& message) {
    // Indexed by the service state, so the order of the sentences must follow the state numbers 0
    // to 7.
    static const TResourceString* const phrases[] = {
        &KxServiceNT_RS_Etat0, &KxServiceNT_RS_Etat1, &KxServiceNT_RS_Etat2, &KxServiceNT_RS_Etat3,
        &KxServiceNT_RS_Etat4, &KxServiceNT_RS_Etat5, &KxServiceNT_RS_Etat6, &KxServiceNT_RS_Etat7};
    QStringList identifiants, titres;
    // The matches are collected before the first removal. An empty criterion selects the whole
    // family.
    ChercherServicesKestrany(identifiants, titres, QString(), critere);
    for (qsizetype i = 0; i < identifiants.size(); ++i) {
        // The result isn't tested: the state read next chooses the sentence, state 0 giving the
        // one that says the service was removed.
        DesinstallerServiceNT(identifiants[i]);
        // Removal takes effect at once: the state is read without waiting.
        const int etat = EtatDuServiceNT(identifiants[i]);
        if (etat < 0 || etat > 7) continue;
        // The break goes before each sentence except the first, and text already in the message is
        // kept.
        if (!message.isEmpty()) message += u'\n';
        message += Format(LoadResString(*phrases[etat]), {titres[i]});
    }
}

// --- snapshot ------------------------------------------------------------------------

bool TListeServices::Charger() {
    if (ServiceManager::List(FServices)) return true;
    // A failed listing may leave entries behind; clearing them makes NombreServices answer 0.
    FServices.clear();
    return false;
}

const platform::InstalledService* TListeServices::Service(int index) const {
    if (index < 1 || index > NombreServices()) return nullptr;
    // Position 1 is element 0. The pointer leads into the snapshot, so it must not be kept beyond
    // the next Charger or the list's own life.
    return &FServices[index - 1];
}

}  // namespace orv
