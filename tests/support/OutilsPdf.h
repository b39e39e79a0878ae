// The PDF checks of the print tests: a command-line tool's whole output (qpdf, pdfinfo,
// pdftotext, pdftoppm), waited for at most a minute.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace orv::test {

inline QString SortieOutilPdf(const QString& AProgramme, const QStringList& AArgs) {
    QProcess p;
    p.start(AProgramme, AArgs);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

}  // namespace orv::test
