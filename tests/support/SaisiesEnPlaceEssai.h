// Gives the kit's in-place input that opens next its text, as typing would, then Enter.
#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "ui/kit/lists/SaisieDynamique.h"

namespace orv::test {

// Armed before the call that opens the input: it runs once the input's own loop turns.
inline void TaperDansSaisieEnPlace(const QString& ATexte) {
    QTimer::singleShot(0, [ATexte] {
        auto* e = dynamic_cast<QLineEdit*>(ControleDynamiqueEnregistre());
        if (!e) return;
        e->selectAll();
        e->insert(ATexte);
        QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(e, &entree);
    });
}

}  // namespace orv::test
