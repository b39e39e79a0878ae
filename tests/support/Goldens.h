// Reference pictures of widget tests: a grab compared with a PNG kept in the test's
// goldens/ folder, each channel within 2 on all but 0.5 % of the pixels. ORV_GOLDENS=ecrire
// rewrites the references; a failure leaves the picture and the difference in the build
// folder (the test's working folder, under goldens-echecs/).
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QString>
#include <cstdlib>

namespace orv::test {

// Compares a widget picture with its stored reference and returns a gtest assertion result
// carrying the reason for a failure. In rewriting mode it saves the picture and compares nothing.
// Otherwise it checks that the reference exists, then the sizes, then the pixels, and each failure
// goes through one lambda that saves the evidence.
inline ::testing::AssertionResult ComparerAuGolden(const QImage& AImage, const QString& ADossier,
                                                   const QString& ANom) {
    // Both pictures are brought to the same format, so a difference in storage format alone does
    // not count.
    const QImage image = AImage.convertToFormat(QImage::Format_RGB32);
    const QString chemin = ADossier + u'/' + ANom + QStringLiteral(".png");
    if (qgetenv("ORV_GOLDENS") == "ecrire") {
        QDir().mkpath(ADossier);
        if (!image.save(chemin))
            return ::testing::AssertionFailure() << "cannot write " << chemin.toStdString();
        return ::testing::AssertionSuccess();
    }
    // A missing or unreadable file gives a null image, which stays null through the conversion and
    // is reported below.
    const QImage reference = QImage(chemin).convertToFormat(QImage::Format_RGB32);
    auto echec = [&](const QString& raison, const QImage& difference) {
        const QString sortie = QCoreApplication::applicationDirPath() + QStringLiteral("/goldens-echecs");
        QDir().mkpath(sortie);
        image.save(sortie + u'/' + ANom + QStringLiteral(".png"));
        // Null when the failure came before any pixel was compared.
        if (!difference.isNull()) difference.save(sortie + u'/' + ANom + QStringLiteral("-difference.png"));
        return ::testing::AssertionFailure() << ANom.toStdString() << ": " << raison.toStdString() << " (see "
                                             << sortie.toStdString() << "; ORV_GOLDENS=ecrire rewrites)";
    };
    if (reference.isNull()) return echec(QStringLiteral("no reference ") + chemin, {});
    if (reference.size() != image.size())
        return echec(QStringLiteral("size %1x%2, reference %3x%4")
                         .arg(image.width())
                         .arg(image.height())
                         .arg(reference.width())
                         .arg(reference.height()),
                     {});
    QImage difference(image.size(), QImage::Format_RGB32);
    difference.fill(Qt::black);
    qint64 ecarts = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb a = image.pixel(x, y), b = reference.pixel(x, y);
            // One channel is enough to count the pixel: a gap of 2 passes, a gap of 3 does not.
            if (std::abs(qRed(a) - qRed(b)) > 2 || std::abs(qGreen(a) - qGreen(b)) > 2 ||
                std::abs(qBlue(a) - qBlue(b)) > 2) {
                ++ecarts;
                difference.setPixel(x, y, qRgb(255, 0, 0));
            }
        }
    // Whole-number form of the 0.5 % limit, without rounding: for 200x100 pixels, 100 differing
    // pixels pass and 101 fail.
    if (ecarts * 200 > qint64(image.width()) * image.height())
        return echec(QStringLiteral("%1 pixels differ").arg(ecarts), difference);
    return ::testing::AssertionSuccess();
}

}  // namespace orv::test
