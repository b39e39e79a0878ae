// The server program's entry: makes the application object, registers it and runs it.
#include <QApplication>

#include "foundation/application/ApplicationKestrany.h"
#include "foundation/application/ServiceNT.h"
#include "server/ApplicationServeur.h"
#include "server/DemarrageServeur.h"

int main(int argc, char** argv) {
    // A service has no screen: the same application runs on the offscreen platform.
    if (orv::ServiceNT().EstLance()) qputenv("QT_QPA_PLATFORM", "offscreen");
    int code = 1;
    {
        orv::TApplicationPlateformeServeur<QApplication> plateforme(argc, argv);
        orv::InstallerDemarrageServeur(*orv::CreerApplicationServeur());
        code = orv::ApplicationCourante().Executer();
        orv::TInstanceApplicationKestrany::Liberer();
    }
    return code;
}
