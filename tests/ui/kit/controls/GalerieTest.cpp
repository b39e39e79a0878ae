// The kit's gallery captures every page as a picture, offscreen, with an index.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace orv {
namespace {

// The options are read without a display: --help prints them and exits, a wrong one is refused.
TEST(Galerie, LesOptionsSeLisentSansAffichage) {
    // Each row is one launch of the program. The two refusals differ in cause, a known option
    // without its value and an unknown option, but share exit code 2.
    const struct {
        QStringList arguments;
        int code;
        const char* texte;  // in the output (standard output for 0, errors otherwise)
    } cas[] = {
        {{QStringLiteral("--help")}, 0, "--capture DIR"},
        {{QStringLiteral("--page")}, 2, "missing value: --page"},
        {{QStringLiteral("--capturer"), QStringLiteral("x")},
         2,
         "unknown option or missing value: --capturer"},
    };
    for (const auto& c : cas) {
        QProcess galerie;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With both variables gone the child finds no X display and no platform chosen by the test
        // run. A gallery that opened its display before reading its options would fail here under
        // X11.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        galerie.setProcessEnvironment(env);
        // ORV_GALERIE must expand to a string literal, the program to run, since QStringLiteral
        // accepts nothing else.
        galerie.start(QStringLiteral(ORV_GALERIE), c.arguments);
        // False also when the program could not start, so the test stops before reading an exit
        // code that would mean nothing.
        ASSERT_TRUE(galerie.waitForFinished(30000));
        EXPECT_EQ(galerie.exitCode(), c.code) << c.arguments.join(' ').toStdString();
        // Choosing the stream from the expected code checks where the text goes as well: help on
        // standard output, refusals on standard error.
        const QByteArray sortie =
            c.code == 0 ? galerie.readAllStandardOutput() : galerie.readAllStandardError();
        EXPECT_TRUE(sortie.contains(c.texte)) << sortie.toStdString();
    }
}

TEST(Galerie, ChaquePageDonneUneImage) {
    // Deleted with its contents at the end of the test, so the pictures must be read before it
    // goes out of scope.
    QTemporaryDir dossier;
    QProcess galerie;
    galerie.start(QStringLiteral(ORV_GALERIE), {QStringLiteral("--capture"), dossier.path()});
    ASSERT_TRUE(galerie.waitForFinished(60000));
    // Checked before the exit code, which has no meaning after a crash.
    ASSERT_EQ(galerie.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(galerie.exitCode(), 0) << galerie.readAllStandardError().toStdString();
    // The order matters: a page's rank is part of its file name. Inserting a page in the middle of
    // the gallery renumbers those after it, and this list must follow.
    const QStringList pages = {"planche",
                               "couleurs",
                               "menus",
                               "panneaux-arrondis",
                               "boutons-rapides",
                               "panneaux-biseautes",
                               "boutons",
                               "boutons-plats",
                               "bandeaux",
                               "formes",
                               "dialogues",
                               "bulles-orthographe",
                               "messages",
                               "listes",
                               "espace-travail",
                               "reouverture",
                               "saisies",
                               "edits",
                               "calendrier",
                               "dialogues-fichiers",
                               "menu-principal",
                               "arbre-options",
                               "saisie-valeur",
                               "fiche-aide",
                               "fiche-selection",
                               "dialogue-couleur",
                               "apercu",
                               "fenetres",
                               "listes-selection",
                               "panneaux-message"};
    QFile index(QDir(dossier.path()).filePath("index.html"));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(index.readAll());
    EXPECT_TRUE(html.contains("Liberation Sans")) << "the page says what \"Arial\" became";
    for (int n = 0; n < pages.size(); ++n) {
        // The rank counts from 1 and is padded to two digits: n = 8 gives 09-bandeaux.png and n =
        // 9 gives 10-formes.png.
        const QString fichier = QStringLiteral("%1-%2.png").arg(n + 1, 2, 10, QLatin1Char('0')).arg(pages[n]);
        const QImage image(QDir(dossier.path()).filePath(fichier));
        // A null image covers both a missing file and an unreadable one. The loop goes on after a
        // failure, so one run names each page that is wrong.
        EXPECT_FALSE(image.isNull()) << fichier.toStdString();
        EXPECT_GT(image.width(), 100) << fichier.toStdString();
        EXPECT_TRUE(html.contains(fichier)) << fichier.toStdString();
    }
}

}  // namespace
}  // namespace orv
