// The exchange files the served-planning tests write, compared with those kept under
// tests/exchange/goldens; ORV_GOLDENS=ecrire rewrites them instead.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace orv::test {

// The file of the goldens folder, or, with ORV_GOLDENS=ecrire, AOctets written there.
inline ::testing::AssertionResult ConformeAuFichier(const QByteArray& AOctets, const QString& ANom) {
    const QString chemin = QStringLiteral(ORV_GOLDENS_ECHANGES) + u'/' + ANom;
    if (qgetenv("ORV_GOLDENS") == "ecrire") {
        QDir().mkpath(QStringLiteral(ORV_GOLDENS_ECHANGES));
        QFile f(chemin);
        if (!f.open(QIODevice::WriteOnly) || f.write(AOctets) != AOctets.size())
            return ::testing::AssertionFailure() << "cannot write " << chemin.toStdString();
        return ::testing::AssertionSuccess();
    }
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << "no file " << chemin.toStdString();
    const QByteArray attendu = f.readAll();
    if (attendu == AOctets) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ANom.toStdString() << " differs (ORV_GOLDENS=ecrire rewrites):\n"
                                         << AOctets.toStdString();
}

}  // namespace orv::test
