// The server program's own settings file: written at start-up by its modules (the
// connection security among them), it holds one element a line, indented with one tab a
// level, and a comment a person added to it stays there after the next run.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>

#include "e2e/LancementServeur.h"

using namespace orv;
using namespace orv::test;

namespace {

// The settings files under the run's folder.
QStringList FichiersParametres(const QString& ADossier) {
    QStringList fichiers;
    QDirIterator it(ADossier, {u"*.xcfg"_qs}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) fichiers << it.next();
    return fichiers;
}

QByteArray LireTout(const QString& AChemin) {
    QFile f(AChemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(FichierParametresServeur, StaysIndentedAndKeepsAHandWrittenComment) {
    TLancementServeur run(true);
    ASSERT_NO_FATAL_FAILURE(run.Demarrer());
    ASSERT_EQ(run.Arreter(), 0) << run.Erreurs.toStdString();

    const QStringList fichiers = FichiersParametres(run.Dossier.path());
    ASSERT_EQ(fichiers.size(), 1) << fichiers.join(u' ').toStdString();
    const QByteArray texte = LireTout(fichiers.front());
    // The security module's element and its values, each on its own line.
    EXPECT_TRUE(texte.contains("\n<ROOT")) << texte.constData();
    EXPECT_TRUE(texte.contains("\n\t<PARAMETRESSECURITECLIENTSERVEUR VERSION=\"1\">\n\t\t<"))
        << texte.constData();
    EXPECT_TRUE(texte.contains(">\n\t</PARAMETRESSECURITECLIENTSERVEUR>\n")) << texte.constData();
    EXPECT_FALSE(texte.contains("&#13;")) << texte.constData();
    EXPECT_FALSE(texte.contains("\n  <")) << texte.constData();

    // A comment written by hand above the module's element survives the next run.
    QByteArray annote = texte;
    annote.replace("\n\t<PARAMETRESSECURITECLIENTSERVEUR",
                   "\n\t<!-- réglages du poste -->\n\t<PARAMETRESSECURITECLIENTSERVEUR");
    {
        QFile f(fichiers.front());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(annote);
    }
    ASSERT_NO_FATAL_FAILURE(run.DemarrerServeur());
    ASSERT_EQ(run.Arreter(), 0) << run.Erreurs.toStdString();
    const QByteArray apres = LireTout(fichiers.front());
    EXPECT_TRUE(apres.contains(
        "\n\t<!-- réglages du poste -->\n\t<PARAMETRESSECURITECLIENTSERVEUR VERSION=\"1\">\n\t\t<"))
        << apres.constData();
}

}  // namespace
