// The exclusive mode as the running server journals it: a client that takes the mode and
// leaves it has both lines in the day's journal of course operations, under its own
// login. Each program is a process of its own on loopback.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "LancementServeur.h"

using namespace orv;
using namespace orv::test;

TEST(ModeExclusif, TakenAndLeftByAClientWritesBothJournalLinesWithItsLogin) {
    TLancementServeur run(true);
    ASSERT_NO_FATAL_FAILURE(run.Demarrer());

    const QByteArray sortie = run.Client(u"exclusive-mode"_qs);
    EXPECT_TRUE(sortie.contains("exclusive mode taken: 1")) << sortie.toStdString();
    EXPECT_TRUE(sortie.contains("exclusive mode left: 1")) << sortie.toStdString();
    // The journal is closed, and so complete, once the server has stopped.
    ASSERT_EQ(run.Arreter(), 0) << run.Erreurs.toStdString();

    // "<base without extension>/Journaux", one file a day.
    const QDir dossier(run.Dossier.filePath(u"Demo/Journaux"_qs));
    QStringList lignes;
    for (const QString& nom : dossier.entryList({u"*.txt"_qs}, QDir::Files)) {
        QFile f(dossier.filePath(nom));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        lignes += QString::fromUtf8(f.readAll()).split(u'\n');
    }
    QStringList entree, sortieMode;
    for (const QString& l : lignes) {
        const QStringList colonnes = l.trimmed().split(u'\t');
        if (colonnes.size() < 5) continue;
        if (colonnes[4] == u"passe en mode Usage Exclusif") entree << colonnes[3];
        if (colonnes[4] == u"quitte le mode Usage Exclusif") {
            sortieMode << colonnes[3];
            EXPECT_EQ(colonnes.value(5), u"en abandonnant ses modifications"_qs) << l.toStdString();
        }
    }
    EXPECT_EQ(entree, QStringList{run.Demo.LoginDemo}) << lignes.join(u'\n').toStdString();
    EXPECT_EQ(sortieMode, QStringList{run.Demo.LoginDemo}) << lignes.join(u'\n').toStdString();
}
