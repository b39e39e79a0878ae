// The main of widget tests: GoogleTest's with the isolation, inside one QApplication on the
// Fusion style, the fixed French locale and the kit's faces. Pixel figures hold for those
// faces only: the run stops when a face the kit names is drawn in another.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QWidget>
#include <cstdio>

#include "support/Isolation.h"
#include "ui/kit/skin/Polices.h"

namespace {

// A test that leaves a window open fails, and the window is closed for the next one.
class FenetresOuvertesTemoin : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        QStringList restees;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) {
                restees << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                      : w->objectName());
                w->close();
            }
        if (!restees.isEmpty()) ADD_FAILURE() << "windows left open: " << restees.join(u", ").toStdString();
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    orv::InstallerPolicesKit();
    for (const orv::TSubstitutionPolice& p : orv::SubstitutionsPolicesKit()) {
        const QString famille = QFontInfo(QFont(QString::fromUtf16(p.Nommee))).family();
        if (famille != QString::fromUtf16(p.Installee)) {
            std::fprintf(stderr, "\"%s\" is drawn in %s, not %s: scripts/install-deps.sh installs it\n",
                         qPrintable(QString::fromUtf16(p.Nommee)), qPrintable(famille),
                         qPrintable(QString::fromUtf16(p.Installee)));
            return 2;
        }
    }
    orv::test::InstallerIsolation();
    ::testing::UnitTest::GetInstance()->listeners().Append(new FenetresOuvertesTemoin);
    return RUN_ALL_TESTS();
}
