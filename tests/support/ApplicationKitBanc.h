#pragma once
// The one widget application of a benchmark binary of the interface kit: offscreen, in the
// kit's faces, made on the first call and kept for the whole run.
#include <QApplication>
#include <QInputDevice>

#include "ui/kit/skin/Polices.h"

namespace orv::test {

inline void ApplicationKitBanc() {
    static int argc = 1;
    static char nom[] = "bench_ui_kit";
    static char* argv[] = {nom, nullptr};
    if (QApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's list of input devices, made on the first focus, must outlive the application,
    // whose keyboard device leaves that list when the application is destroyed at exit.
    (void)QInputDevice::devices();
    static QApplication app(argc, argv);
    InstallerPolicesKit();
}

}  // namespace orv::test
