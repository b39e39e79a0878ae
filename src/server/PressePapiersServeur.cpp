/*
 * Passes text between the clipboard interface and Qt's clipboard, which is looked up again at each
 * call.
 */
#include "server/PressePapiersServeur.h"

#include <QClipboard>
#include <QGuiApplication>

namespace orv {

namespace {

QClipboard* PressePapiersSysteme() {
    // Qt's clipboard needs a GUI application; a plain QCoreApplication, or none, fails the cast
    // and gives null.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                        : nullptr;
}

}  // namespace

QString TPressePapiersServeur::GetTexte() {
    QClipboard* c = PressePapiersSysteme();
    return c ? c->text() : QString();
}

void TPressePapiersServeur::SetTexte(const QString& ATexte) {
    if (QClipboard* c = PressePapiersSysteme()) c->setText(ATexte);
}

}  // namespace orv
