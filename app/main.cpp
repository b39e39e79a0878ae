// The server program's entry: makes the application object, registers it and runs it. A
// service ("-svc") runs the headless core alone: a GUI application on the offscreen platform
// (the exports draw fonts and pictures), no widget and no window's installer. On the desktop
// the window's extension is installed first, over a widget application. Built with
// ORV_SERVEUR_SANS_FENETRE, the program has no window library at all and always runs headless.
#include <QGuiApplication>
#ifndef ORV_SERVEUR_SANS_FENETRE
#include <QApplication>
#endif

#include "foundation/application/ApplicationKestrany.h"
#include "foundation/application/ServiceNT.h"
#include "server/ApplicationServeur.h"
#include "server/DemarrageServeur.h"
#ifndef ORV_SERVEUR_SANS_FENETRE
#include "server/fenetre/ExtensionFenetre.h"
#endif

namespace {

template <class Application>
int Executer(int& argc, char** argv, void (*AInstallerFenetre)()) {
    orv::TApplicationPlateformeServeur<Application> plateforme(argc, argv);
    if (AInstallerFenetre) AInstallerFenetre();
    orv::InstallerDemarrageServeur(*orv::CreerApplicationServeur());
    const int code = orv::ApplicationCourante().Executer();
    orv::TInstanceApplicationKestrany::Liberer();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    const bool service = orv::ServiceNT().EstLance();
#ifndef ORV_SERVEUR_SANS_FENETRE
    if (!service) return Executer<QApplication>(argc, argv, orv::InstallerExtensionFenetre);
#endif
    // A service has no screen.
    if (service) qputenv("QT_QPA_PLATFORM", "offscreen");
    return Executer<QGuiApplication>(argc, argv, nullptr);
}
