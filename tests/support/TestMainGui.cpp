// The main of widget tests: GoogleTest's with the isolation, inside one QApplication on the
// Fusion style and the fixed French locale. Pixel figures hold for one font only: the run
// stops when "Arial" is not Liberation Sans (Arial's widths).
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QWidget>
#include <cstdio>

#include "support/Isolation.h"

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
    const QString arial = QFontInfo(QFont(QStringLiteral("Arial"))).family();
    if (arial != QLatin1String("Liberation Sans")) {
        std::fprintf(stderr, "\"Arial\" is %s, not Liberation Sans: install fonts-liberation\n",
                     qPrintable(arial));
        return 2;
    }
    orv::test::InstallerIsolation();
    ::testing::UnitTest::GetInstance()->listeners().Append(new FenetresOuvertesTemoin);
    return RUN_ALL_TESTS();
}
