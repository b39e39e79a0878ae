// Modal boxes in widget tests: what a person would do to the box a test opens is done from
// a timer through the active modal widget; a box still open after the wait fails the test
// and is closed, so that exec() returns and the next test runs.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace orv::test {

class ActionSurModale {
public:
    // AAction runs once the box is up, with the box.
    explicit ActionSurModale(std::function<void(QWidget*)> AAction, int ADelaiMaximalMs = 10000) {
        QTimer::singleShot(0, [AAction] {
            QWidget* modale = QApplication::activeModalWidget();
            if (!modale) {
                ADD_FAILURE() << "no modal box is open";
                return;
            }
            AAction(modale);
        });
        FGarde.setSingleShot(true);
        QObject::connect(&FGarde, &QTimer::timeout, &FGarde, [] {
            if (QWidget* modale = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "a modal box was left open";
                modale->close();
            }
        });
        FGarde.start(ADelaiMaximalMs);
    }

private:
    QTimer FGarde;
};

}  // namespace orv::test
