// The plain caption of the server's screens: a label named for the tests and the traces.
#pragma once

#include <QLabel>

namespace orv {

inline QLabel* EtiquetteNommee(QWidget* AParent, const char* ANom, const QString& ATexte = {}) {
    auto* l = new QLabel(ATexte, AParent);
    l->setObjectName(QString::fromLatin1(ANom));
    return l;
}

}  // namespace orv
