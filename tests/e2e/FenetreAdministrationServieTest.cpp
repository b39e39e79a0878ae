// The desktop server with its administration window on a real X display: an X server of
// its own (Xvfb, the display chosen by the server), a window manager, the stand-in and the
// program on the xcb platform with the demo. The window traces its captions; the lock
// button is found on the grabbed screen and clicked as a person would.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "e2e/LancementServeur.h"
#include "messaging/InfosDynamiques.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "network/users/GestionNetBaseUtilisateurs.h"
#include "support/BoucleEvenements.h"

using namespace orv;
using namespace orv::test;

namespace {

// The lock delay's panel (40 px, and the strip's spacing) stands right of the padlock: the
// window's contents begin that much further right of it than the padlock alone would put them.
constexpr int cLargeurDelaiVerrou = 46;

// An X server on a free display, and a window manager on it.
class TAffichageX {
public:
    bool Demarrer() {
        if (QStandardPaths::findExecutable(u"Xvfb"_qs).isEmpty()) return false;
        // -displayfd 1: the server picks a free display and writes its number on stdout.
        Serveur.start(u"Xvfb"_qs, {u"-displayfd"_qs, u"1"_qs, u"-screen"_qs, u"0"_qs, u"1280x1024x24"_qs,
                                   u"-nolisten"_qs, u"tcp"_qs});
        QByteArray numero;
        while (!numero.contains('\n') && Serveur.waitForReadyRead(30000))
            numero += Serveur.readAllStandardOutput();
        Affichage = u":"_qs + QString::fromLatin1(numero.trimmed());
        if (Affichage == u":"_qs) return false;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_qs, Affichage);
        Gestionnaire.setProcessEnvironment(env);
        Gestionnaire.start(u"openbox"_qs, {});
        return Gestionnaire.waitForStarted(10000);
    }
    ~TAffichageX() {
        for (QProcess* p : {&Gestionnaire, &Serveur})
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(5000)) p->kill();
            }
    }

    // The whole screen as RGB rows; empty when the grab failed.
    QImage Grab(const QString& AFichier) const {
        QProcess capture;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_qs, Affichage);
        env.insert(u"QT_QPA_PLATFORM"_qs, u"xcb"_qs);
        capture.setProcessEnvironment(env);
#ifdef ORV_CAPTURE_ECRAN
        capture.start(QStringLiteral(ORV_CAPTURE_ECRAN), {AFichier});
#endif
        if (!capture.waitForFinished(60000) || capture.exitCode() != 0) return {};
        return QImage(AFichier);
    }
    // The centre of the pixels of that colour, when there are some.
    static std::optional<QPoint> Centre(const QImage& AImage, QRgb ACouleur) {
        qint64 sx = 0, sy = 0, n = 0;
        for (int y = 0; y < AImage.height(); ++y)
            for (int x = 0; x < AImage.width(); ++x)
                if ((AImage.pixel(x, y) & 0xFFFFFF) == (ACouleur & 0xFFFFFF)) sx += x, sy += y, ++n;
        if (n == 0) return std::nullopt;
        return QPoint(int(sx / n), int(sy / n));
    }
    bool Cliquer(QPoint APoint) const {
        QProcess outil;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_qs, Affichage);
        outil.setProcessEnvironment(env);
        outil.start(u"xdotool"_qs, {u"mousemove"_qs, QString::number(APoint.x()), QString::number(APoint.y()),
                                    u"click"_qs, u"1"_qs});
        return outil.waitForFinished(30000) && outil.exitCode() == 0;
    }
    // Keys typed on the focused window, as xdotool's arguments ("type", text; "key", names).
    bool Taper(const QStringList& AArguments) const {
        QProcess outil;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_qs, Affichage);
        outil.setProcessEnvironment(env);
        outil.start(u"xdotool"_qs, AArguments);
        return outil.waitForFinished(30000) && outil.exitCode() == 0;
    }

    // Where the window titled ATitre stands on the screen, once shown.
    std::optional<QRect> Fenetre(const QString& ATitre) const {
        QProcess outil;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_qs, Affichage);
        outil.setProcessEnvironment(env);
        outil.start(u"xdotool"_qs, {u"search"_qs, u"--onlyvisible"_qs, u"--name"_qs, u'^' + ATitre + u'$',
                                    u"getwindowgeometry"_qs, u"--shell"_qs, u"%1"_qs});
        if (!outil.waitForFinished(30000) || outil.exitCode() != 0) return std::nullopt;
        QHash<QString, int> valeurs;
        for (const QByteArray& ligne : outil.readAllStandardOutput().split('\n'))
            if (const int egal = ligne.indexOf('='); egal > 0)
                valeurs.insert(QString::fromLatin1(ligne.left(egal)), ligne.mid(egal + 1).toInt());
        if (!valeurs.contains(u"WIDTH"_qs)) return std::nullopt;
        return QRect(valeurs.value(u"X"_qs), valeurs.value(u"Y"_qs), valeurs.value(u"WIDTH"_qs),
                     valeurs.value(u"HEIGHT"_qs));
    }

    // The name of the window that has the keyboard focus; empty when none could be read.
    QString FenetreActive() const {
        QProcess outil;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_qs, Affichage);
        outil.setProcessEnvironment(env);
        outil.start(u"xdotool"_qs, {u"getactivewindow"_qs, u"getwindowname"_qs});
        if (!outil.waitForFinished(30000) || outil.exitCode() != 0) return {};
        return QString::fromUtf8(outil.readAllStandardOutput()).trimmed();
    }

    QProcess Serveur, Gestionnaire;
    QString Affichage;
};

// The program with the demo on an X display of its own, until its window shows the planning
// served; skipped without the grabber or X. APreparer runs before the server starts.
void LancerSurLeBureau(TAffichageX& AX, TLancementServeur& AL, const std::function<void()>& APreparer = {}) {
#ifndef ORV_CAPTURE_ECRAN
    GTEST_SKIP() << "built without the screen grabber";
#endif
    if (!AX.Demarrer())
        GTEST_SKIP() << "no X server here (Xvfb and openbox come with scripts/install-deps.sh)";
    AL.AffichageX = AX.Affichage;
    ASSERT_NO_FATAL_FAILURE(AL.PreparerDemoEtControleur());
    if (APreparer) {
        ASSERT_NO_FATAL_FAILURE(APreparer());
    }
    ASSERT_NO_FATAL_FAILURE(AL.DemarrerServeur());
    ASSERT_TRUE(
        AttendreSortieLancement(AL.Serveur, AL.Erreurs, "planning \"Demo\" ; base \"Demo\"", true, 60000))
        << AL.Erreurs.toStdString();
}

// Pixels of the program's transparent colour on the screen.
int PixelsFuchsia(const QImage& AImage) {
    int n = 0;
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x) n += (AImage.pixel(x, y) & 0xFFFFFF) == 0xFF00FF;
    return n;
}

// Pixels that differ between two grabs of one size, in a rectangle.
int PixelsDifferents(const QImage& A, const QImage& B, const QRect& ARect) {
    int n = 0;
    for (int y = ARect.top(); y <= ARect.bottom(); ++y)
        for (int x = ARect.left(); x <= ARect.right(); ++x) n += A.pixel(x, y) != B.pixel(x, y);
    return n;
}

// The contrast ratio of two colours (1 to 21), from their relative luminances.
double Contraste(const QColor& A, const QColor& B) {
    const auto l = [](const QColor& c) {
        const auto v = [](double x) { return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4); };
        return 0.2126 * v(c.redF()) + 0.7152 * v(c.greenF()) + 0.0722 * v(c.blueF());
    };
    return (std::max(l(A), l(B)) + 0.05) / (std::min(l(A), l(B)) + 0.05);
}

}  // namespace

TEST(FenetreAdministrationServie, TheWindowShowsThePlanningInServiceAndLocksAtItsButton) {
    TAffichageX x;
    TLancementServeur l(false);
    ASSERT_NO_FATAL_FAILURE(LancerSurLeBureau(x, l));
    if (testing::Test::IsSkipped()) return;
    // The captions the window traces, once the planning is served.
    const QByteArray servi =
        "Fen\xc3\xaatre : \"Serveur Orvelane - Planning en service\" ; planning \"Demo\" ; base \"Demo\"";
    ASSERT_TRUE(AttendreSortieLancement(l.Serveur, l.Erreurs, servi, true, 60000)) << l.Erreurs.toStdString();
    EXPECT_TRUE(
        l.Erreurs.contains("bouton \"Arr\xc3\xaater la mise en service\" ; d\xc3\xa9verrouill\xc3\xa9"
                           "e"))
        << l.Erreurs.toStdString();
    // The open padlock's green marks the lock button on the screen.
    const QString fichier = l.Dossier.filePath(u"ecran.ppm"_qs);
    std::optional<QPoint> verrou;
    ASSERT_TRUE(
        AttendreQue([&] { return bool(verrou = TAffichageX::Centre(x.Grab(fichier), qRgb(0, 160, 0))); }));
    ASSERT_TRUE(x.Cliquer(*verrou));
    ASSERT_TRUE(AttendreSortieLancement(l.Serveur, l.Erreurs,
                                        "; verrouill\xc3\xa9"
                                        "e",
                                        true, 60000))
        << l.Erreurs.toStdString();
    // Locked, the window shows the padlock closed, in red.
    EXPECT_TRUE(AttendreQue([&] { return bool(TAffichageX::Centre(x.Grab(fichier), qRgb(220, 0, 0))); }));
    EXPECT_EQ(l.Arreter(), 0) << l.Erreurs.toStdString();
}

TEST(FenetreAdministrationServie, TheTabsOfPlanningsUsersConnectionAndSecurityShowTheirScreens) {
    TAffichageX x;
    TLancementServeur l(false);
    ASSERT_NO_FATAL_FAILURE(LancerSurLeBureau(x, l));
    if (testing::Test::IsSkipped()) return;
    // The tabs stand on the strip that ends at the lock button: found from the button, on the
    // grabbed screen.
    const QString fichier = l.Dossier.filePath(u"ecran.ppm"_qs);
    QImage ecran;
    std::optional<QPoint> verrou;
    ASSERT_TRUE(AttendreQue([&] {
        ecran = x.Grab(fichier);
        return bool(verrou = TAffichageX::Centre(ecran, qRgb(0, 160, 0)));
    }));
    const QRgb bande = ecran.pixel(verrou->x() - 40, verrou->y());
    int gauche = verrou->x() - 40;
    while (gauche > 0 && ecran.pixel(gauche - 1, verrou->y()) == bande) --gauche;
    const QDir captures(QCoreApplication::applicationDirPath() + u"/captures"_qs);
    QDir().mkpath(captures.path());
    // Each tab shows its first display's screen, traced by the window. The current tab widens
    // with its displays' buttons: the users' tab is picked first, while neither has moved.
    const struct {
        int Decalage;
        const char* Trace;
        const char* Capture;
    } onglets[] = {
        {107,
         "Affichage : UTLS/LST_UTIL ; \xc3\xa9"
         "cran FicheListeUtilisateurs",
         "bureau_utilisateurs.png"},
        {40,
         "Affichage : PLANGS/LISTE ; \xc3\xa9"
         "cran FrameListeProfilsServeur",
         "bureau_plannings.png"},
        // The connection tab's text, then the security tab's: the first shrinks back by its
        // buttons as much as the second widens, so the last tab stays in place.
        {252,
         "Affichage : PRM_CNX/LISTE ; \xc3\xa9"
         "cran FicheParametresServeur",
         "bureau_connexion.png"},
        {392,
         "Affichage : PRM_SECR/LISTE ; \xc3\xa9"
         "cran FicheParametreSecuriteClientServeur",
         "bureau_securite.png"},
    };
    for (const auto& o : onglets) {
        ASSERT_TRUE(x.Cliquer(QPoint(gauche + o.Decalage, verrou->y() - 16)));
        ASSERT_TRUE(AttendreSortieLancement(l.Serveur, l.Erreurs, o.Trace, true, 60000))
            << l.Erreurs.toStdString();
        // Drawn: the screen covers the workspace that showed only the panel's caption before.
        QImage apres;
        EXPECT_TRUE(AttendreQue([&] {
            apres = x.Grab(fichier);
            return !apres.isNull() && apres != ecran;
        }));
        apres.save(captures.filePath(QString::fromLatin1(o.Capture)));
        ecran = apres;
    }
    EXPECT_EQ(l.Arreter(), 0) << l.Erreurs.toStdString();
}

TEST(FenetreAdministrationServie, TheConnectedUsersButtonListsTheClientItStarted) {
    TAffichageX x;
    TLancementServeur l(false);
    ASSERT_NO_FATAL_FAILURE(LancerSurLeBureau(x, l));
    if (testing::Test::IsSkipped()) return;
    // The client stays logged in until its input closes.
    QProcess client;
    client.start(QStringLiteral(ORV_CLIENT), {u"--port"_qs, QString::number(l.PortDonnees),
                                              u"--description"_qs, l.Description, u"stay"_qs});
    QByteArray sortie;
    ASSERT_TRUE(AttendreSortieLancement(client, sortie, "logged in as", false, 30000))
        << sortie.toStdString();
    const QString fichier = l.Dossier.filePath(u"ecran.ppm"_qs);
    std::optional<QPoint> verrou;
    ASSERT_TRUE(
        AttendreQue([&] { return bool(verrou = TAffichageX::Centre(x.Grab(fichier), qRgb(0, 160, 0))); }));
    // "Afficher les utilisateurs" spans the middle column of the title panel, on the third
    // row: well left of the lock button and a hundred pixels above it.
    ASSERT_TRUE(x.Cliquer(*verrou - QPoint(500, 96)));
    const QByteArray ligne = "Utilisateurs connect\xc3\xa9s : ";
    ASSERT_TRUE(AttendreSortieLancement(l.Serveur, l.Erreurs, ligne, true, 60000)) << l.Erreurs.toStdString();
    ASSERT_TRUE(AttendreQue([&] {
        l.Erreurs += l.Serveur.readAllStandardError();
        const QByteArray liste = l.Erreurs.mid(l.Erreurs.lastIndexOf(ligne));
        return liste.contains(l.Demo.LoginDemo.toUtf8());
    })) << l.Erreurs.toStdString();
    QImage ecran = x.Grab(fichier);
    const QDir captures(QCoreApplication::applicationDirPath() + u"/captures"_qs);
    QDir().mkpath(captures.path());
    ecran.save(captures.filePath(u"bureau_connectes.png"_qs));
    client.closeWriteChannel();
    EXPECT_TRUE(client.waitForFinished(30000));
    EXPECT_EQ(l.Arreter(), 0) << l.Erreurs.toStdString();
}

TEST(FenetreAdministrationServie, TheFeedCachedBeforeStartShowsItsItemsInTheMenu) {
    TAffichageX x;
    TLancementServeur l(false);
    ASSERT_NO_FATAL_FAILURE(LancerSurLeBureau(x, l, [&] {
        ASSERT_NO_FATAL_FAILURE(l.EcrireSession({{u"Infos Dynamiques"_qs, u"1"_qs}}));
        // The program's data folder, where it keeps the feed's cache.
        const QString donnees =
            l.Dossier.filePath(u"data/Kestrany/orvelane-serveur-10-TApplicationServeur"_qs);
        ASSERT_TRUE(QDir().mkpath(donnees));
        TInfosDynamiques::DefinirDossierCache(donnees);
        const bool ecrit = TInfosDynamiques::MettreAJourCache(
            u"<InfosDynamiques><channel><item><guid>a</guid><description>Nouvelle version</description>"
            u"<target>tous</target></item></channel><menus><menu><title>Site</title>"
            u"<link>https://exemple.fr/</link></menu></menus></InfosDynamiques>"_qs);
        TInfosDynamiques::DefinirDossierCache({});
        ASSERT_TRUE(ecrit);
    }));
    if (testing::Test::IsSkipped()) return;
    EXPECT_TRUE(l.Erreurs.contains("Menu des informations : Voir les informations... ; Site"))
        << l.Erreurs.toStdString();
    EXPECT_EQ(l.Arreter(), 0) << l.Erreurs.toStdString();
}

TEST(FenetreAdministrationServie, TheUsersFrameOpensTheTextAndDirectoryImportsOfUsers) {
    TAffichageX x;
    TLancementServeur l(false);
    ASSERT_NO_FATAL_FAILURE(LancerSurLeBureau(x, l));
    if (testing::Test::IsSkipped()) return;
    const QString texte = l.Dossier.filePath(u"utilisateurs.txt"_qs);
    {
        QFile f(texte);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("IMP1;Importe;Paul\nIMP2;Importee;Anne\n");
    }
    const QString fichier = l.Dossier.filePath(u"ecran.ppm"_qs);
    QImage ecran;
    std::optional<QPoint> verrou;
    ASSERT_TRUE(AttendreQue([&] {
        ecran = x.Grab(fichier);
        return bool(verrou = TAffichageX::Centre(ecran, qRgb(0, 160, 0)));
    }));
    const QRgb bande = ecran.pixel(verrou->x() - 40, verrou->y());
    int gauche = verrou->x() - 40;
    while (gauche > 0 && ecran.pixel(gauche - 1, verrou->y()) == bande) --gauche;
    ASSERT_TRUE(x.Cliquer(QPoint(gauche + 107, verrou->y() - 16)));
    ASSERT_TRUE(AttendreSortieLancement(l.Serveur, l.Erreurs,
                                        "Affichage : UTLS/LST_UTIL ; \xc3\xa9"
                                        "cran FicheListeUtilisateurs",
                                        true, 60000))
        << l.Erreurs.toStdString();
    ASSERT_TRUE(AttendreQue([&] {
        const QImage apres = x.Grab(fichier);
        return !apres.isNull() && apres != ecran;
    }));
    const QDir captures(QCoreApplication::applicationDirPath() + u"/captures"_qs);
    QDir().mkpath(captures.path());
    // "Import ASCII" and "Import LDAP" stand at the bottom right of the users list, under the
    // lock button: the first asks for its file, then the dialog shows it.
    ASSERT_TRUE(x.Cliquer(*verrou + QPoint(-184, 368)));
    ASSERT_TRUE(AttendreSortieLancement(
        l.Serveur, l.Erreurs, "Dialogue : \"Choisissez le fichier \xc3\xa0 importer\"", true, 60000))
        << l.Erreurs.toStdString();
    // The chooser as a person sees it: its columns in French (the capture shows them).
    QImage choix;
    EXPECT_TRUE(AttendreQue([&] {
        choix = x.Grab(fichier);
        return !choix.isNull() && choix != ecran;
    }));
    choix.save(captures.filePath(u"bureau_choix_fichier.png"_qs));
    ASSERT_TRUE(x.Taper({u"type"_qs, u"--delay"_qs, u"20"_qs, texte}));
    ASSERT_TRUE(x.Taper({u"key"_qs, u"Return"_qs}));
    ASSERT_TRUE(AttendreSortieLancement(l.Serveur, l.Erreurs,
                                        "Dialogue : \"Import de donn\xc3\xa9"
                                        "es\" ; fiche FicheImportAsciiUtilisateurOV",
                                        true, 60000))
        << l.Erreurs.toStdString();
    QImage dialogue;
    EXPECT_TRUE(AttendreQue([&] {
        dialogue = x.Grab(fichier);
        return !dialogue.isNull() && dialogue != ecran;
    }));
    dialogue.save(captures.filePath(u"bureau_import_ascii.png"_qs));
    // The field menu of the grid's only column, from its title ("Champ ignoré", left of the
    // padlock's row): it drops under the title in the skin's light shades, not the bare
    // green fading to black.
    const QPoint titre = *verrou + QPoint(-755 + cLargeurDelaiVerrou, -7);
    ASSERT_TRUE(x.Cliquer(titre));
    const QRect sousTitre(titre + QPoint(-30, 14), QSize(150, 160));
    QImage menu;
    EXPECT_TRUE(AttendreQue([&] {
        menu = x.Grab(fichier);
        return !menu.isNull() && PixelsDifferents(menu, dialogue, sousTitre) > 2000;
    }));
    menu.save(captures.filePath(u"bureau_import_ascii_menu.png"_qs));
    int sombres = 0, verts = 0;
    for (int y = sousTitre.top(); y <= sousTitre.bottom(); ++y)
        for (int xx = sousTitre.left(); xx <= sousTitre.right(); ++xx) {
            const QColor c = menu.pixelColor(xx, y);
            sombres += qGray(c.rgb()) < 80;
            verts += c.green() > c.red() + 60 && c.green() > c.blue() + 60;
        }
    EXPECT_LT(sombres, sousTitre.width() * sousTitre.height() / 8);
    EXPECT_LT(verts, sousTitre.width() * sousTitre.height() / 20);
    ASSERT_TRUE(x.Taper({u"key"_qs, u"Escape"_qs}));
    EXPECT_TRUE(AttendreQue([&] { return PixelsDifferents(x.Grab(fichier), dialogue, sousTitre) < 200; }));
    ASSERT_TRUE(x.Taper({u"key"_qs, u"Escape"_qs}));
    // Closed: the list takes the clicks again.
    ASSERT_TRUE(AttendreQue([&] { return x.Grab(fichier) != dialogue; }));
    ASSERT_TRUE(x.Cliquer(*verrou + QPoint(-77, 368)));
    ASSERT_TRUE(AttendreSortieLancement(l.Serveur, l.Erreurs,
                                        "Dialogue : \"Import de donn\xc3\xa9"
                                        "es depuis un LDAP\" ; fiche FicheImportUtilisateurOV",
                                        true, 60000))
        << l.Erreurs.toStdString();
    EXPECT_TRUE(AttendreQue([&] {
        dialogue = x.Grab(fichier);
        return !dialogue.isNull() && dialogue != ecran;
    }));
    dialogue.save(captures.filePath(u"bureau_import_ldap.png"_qs));
    ASSERT_TRUE(x.Taper({u"key"_qs, u"Escape"_qs}));
    EXPECT_EQ(l.Arreter(), 0) << l.Erreurs.toStdString();
}

namespace {

// AFois locks and unlocks at the padlock (at AVerrou), as a person does them: a click locks,
// a click on the closed padlock asks an administrator's login, typed. AVerrouille sees each
// locked screen.
void VerrouillerTroisFois(TAffichageX& x, TLancementServeur& l, QPoint AVerrou,
                          const std::function<void(const QImage&, int)>& AVerrouille = {}, int AFois = 3) {
    const QString fichier = l.Dossier.filePath(u"ecran.ppm"_qs);
    const auto compter = [&](const QByteArray& ATexte) { return int(l.Erreurs.count(ATexte)); };
    const QByteArray verrouillee =
        "; verrouill\xc3\xa9"
        "e";
    const QByteArray deverrouillee =
        "; d\xc3\xa9verrouill\xc3\xa9"
        "e";
    for (int i = 0; i < AFois; ++i) {
        const int verrous = compter(verrouillee), dialogues = compter("Dialogue : \""),
                  ouverts = compter(deverrouillee);
        ASSERT_TRUE(x.Cliquer(AVerrou));
        ASSERT_TRUE(AttendreQue([&] {
            l.Erreurs += l.Serveur.readAllStandardError();
            return compter(verrouillee) > verrous;
        })) << l.Erreurs.toStdString();
        std::optional<QPoint> ferme;
        QImage verrouille;
        ASSERT_TRUE(AttendreQue([&] {
            verrouille = x.Grab(fichier);
            return bool(ferme = TAffichageX::Centre(verrouille, qRgb(220, 0, 0)));
        }));
        if (AVerrouille) AVerrouille(verrouille, i);
        // The padlock again asks an administrator's login.
        ASSERT_TRUE(x.Cliquer(*ferme));
        ASSERT_TRUE(AttendreQue([&] {
            l.Erreurs += l.Serveur.readAllStandardError();
            return compter("Dialogue : \"") > dialogues;
        })) << l.Erreurs.toStdString();
        ASSERT_TRUE(x.Taper({u"type"_qs, u"--delay"_qs, u"20"_qs, u"SPR"_qs}));
        ASSERT_TRUE(x.Taper({u"key"_qs, u"Tab"_qs}));
        ASSERT_TRUE(x.Taper({u"type"_qs, u"--delay"_qs, u"20"_qs, l.Demo.MotDePasseSuperviseur}));
        ASSERT_TRUE(x.Taper({u"key"_qs, u"Return"_qs}));
        ASSERT_TRUE(AttendreQue([&] {
            l.Erreurs += l.Serveur.readAllStandardError();
            return compter(deverrouillee) > ouverts;
        })) << l.Erreurs.toStdString();
    }
}

}  // namespace

// Three locks and unlocks at the padlock, as a person does them: the title panel above the
// tabs, "Fermer" with it, is drawn where it was, and no picture shows its fuchsia ground,
// neither in service nor behind the lock's logo.
TEST(FenetreAdministrationServie, ThreeLocksLeaveThePanelInPlaceAndNoPictureShowsFuchsia) {
    TAffichageX x;
    TLancementServeur l(false);
    ASSERT_NO_FATAL_FAILURE(LancerSurLeBureau(x, l));
    if (testing::Test::IsSkipped()) return;
    const QByteArray servi =
        "Fen\xc3\xaatre : \"Serveur Orvelane - Planning en service\" ; planning \"Demo\" ; base \"Demo\"";
    ASSERT_TRUE(AttendreSortieLancement(l.Serveur, l.Erreurs, servi, true, 60000)) << l.Erreurs.toStdString();
    const QString fichier = l.Dossier.filePath(u"ecran.ppm"_qs);
    QImage avant;
    std::optional<QPoint> verrou;
    ASSERT_TRUE(AttendreQue([&] {
        avant = x.Grab(fichier);
        return bool(verrou = TAffichageX::Centre(avant, qRgb(0, 160, 0)));
    }));
    EXPECT_EQ(PixelsFuchsia(avant), 0);
    const QDir captures(QCoreApplication::applicationDirPath() + u"/captures"_qs);
    QDir().mkpath(captures.path());
    avant.save(captures.filePath(u"bureau_avant_verrous.png"_qs));
    // The title panel and the window's title stand above the tab strip, left of the padlock.
    const QRect panneau(QPoint(std::max(0, verrou->x() - 880), std::max(0, verrou->y() - 190)),
                        QPoint(verrou->x() + 14, verrou->y() - 30));
    ASSERT_NO_FATAL_FAILURE(VerrouillerTroisFois(x, l, *verrou, [&](const QImage& AVerrouille, int ATour) {
        EXPECT_EQ(PixelsFuchsia(AVerrouille), 0) << "locked, round " << ATour;
        if (ATour == 0) AVerrouille.save(captures.filePath(u"bureau_verrouille.png"_qs));
    }));
    // Unlocked again: the same panel, drawn in the same place.
    QImage apres;
    EXPECT_TRUE(AttendreQue([&] {
        apres = x.Grab(fichier);
        return !apres.isNull() && TAffichageX::Centre(apres, qRgb(0, 160, 0)) &&
               PixelsDifferents(avant, apres, panneau) < 40;
    }));
    EXPECT_LT(PixelsDifferents(avant, apres, panneau), 40);
    EXPECT_EQ(PixelsFuchsia(apres), 0);
    apres.save(captures.filePath(u"bureau_apres_verrous.png"_qs));
    EXPECT_EQ(l.Arreter(), 0) << l.Erreurs.toStdString();
}

// With no planning in service, "Ouvrir" stands where "Fermer" stood: three locks leave it,
// and the whole title panel, drawn in the same place.
TEST(FenetreAdministrationServie, ThreeLocksWithNoPlanningOpenLeaveItsButtonInPlace) {
    TAffichageX x;
    TLancementServeur l(false);
    ASSERT_NO_FATAL_FAILURE(LancerSurLeBureau(x, l));
    if (testing::Test::IsSkipped()) return;
    const QByteArray servi =
        "Fen\xc3\xaatre : \"Serveur Orvelane - Planning en service\" ; planning \"Demo\" ; base \"Demo\"";
    ASSERT_TRUE(AttendreSortieLancement(l.Serveur, l.Erreurs, servi, true, 60000)) << l.Erreurs.toStdString();
    const QString fichier = l.Dossier.filePath(u"ecran.ppm"_qs);
    std::optional<QPoint> verrou;
    ASSERT_TRUE(
        AttendreQue([&] { return bool(verrou = TAffichageX::Centre(x.Grab(fichier), qRgb(0, 160, 0))); }));
    // "Fermer", on the planning's row of the title panel, left of and above the padlock.
    ASSERT_TRUE(x.Cliquer(*verrou + QPoint(-149, -153)));
    ASSERT_TRUE(AttendreSortieLancement(
        l.Serveur, l.Erreurs, "Fen\xc3\xaatre : \"Serveur Orvelane - Aucun planning ouvert\"", true, 60000))
        << l.Erreurs.toStdString();
    // The panel, laid out anew without the planning's rows, is shorter: the padlock moved up.
    // The click left the focus on the planning's button, which the lock takes: one lock
    // first, then the panel as it stands, two grabs in a row alike.
    QImage avant, precedent;
    ASSERT_TRUE(AttendreQue([&] {
        avant = x.Grab(fichier);
        const std::optional<QPoint> ici = TAffichageX::Centre(avant, qRgb(0, 160, 0));
        if (!ici || *ici == *verrou) return false;
        verrou = ici;
        return true;
    }));
    ASSERT_NO_FATAL_FAILURE(VerrouillerTroisFois(x, l, *verrou, {}, 1));
    const QRect panneau(QPoint(std::max(0, verrou->x() - 880), std::max(0, verrou->y() - 172)),
                        QPoint(verrou->x() + 14, verrou->y() - 30));
    avant = {};
    ASSERT_TRUE(AttendreQue([&] {
        precedent = avant;
        avant = x.Grab(fichier);
        return !avant.isNull() && !precedent.isNull() && TAffichageX::Centre(avant, qRgb(0, 160, 0)) &&
               PixelsDifferents(avant, precedent, panneau) == 0;
    }));
    const QDir captures(QCoreApplication::applicationDirPath() + u"/captures"_qs);
    QDir().mkpath(captures.path());
    avant.save(captures.filePath(u"bureau_sans_planning_avant_verrous.png"_qs));
    ASSERT_NO_FATAL_FAILURE(VerrouillerTroisFois(x, l, *verrou));
    QImage apres;
    EXPECT_TRUE(AttendreQue([&] {
        apres = x.Grab(fichier);
        return !apres.isNull() && TAffichageX::Centre(apres, qRgb(0, 160, 0)) &&
               PixelsDifferents(avant, apres, panneau) < 40;
    }));
    EXPECT_LT(PixelsDifferents(avant, apres, panneau), 40);
    apres.save(captures.filePath(u"bureau_sans_planning_apres_verrous.png"_qs));
    EXPECT_EQ(l.Arreter(), 0) << l.Erreurs.toStdString();
}

// Out of the controller's link, as a person disconnects it from the connection screen the
// window opens on, the title says so in a colour that reads on the panel behind it.
TEST(FenetreAdministrationServie, TheDisconnectedTitleReadsOnItsPanel) {
    TAffichageX x;
    TLancementServeur l(false);
    ASSERT_NO_FATAL_FAILURE(LancerSurLeBureau(x, l));
    if (testing::Test::IsSkipped()) return;
    const QByteArray servi =
        "Fen\xc3\xaatre : \"Serveur Orvelane - Planning en service\" ; planning \"Demo\" ; base \"Demo\"";
    ASSERT_TRUE(AttendreSortieLancement(l.Serveur, l.Erreurs, servi, true, 60000)) << l.Erreurs.toStdString();
    const QString fichier = l.Dossier.filePath(u"ecran.ppm"_qs);
    std::optional<QPoint> verrou;
    ASSERT_TRUE(
        AttendreQue([&] { return bool(verrou = TAffichageX::Centre(x.Grab(fichier), qRgb(0, 160, 0))); }));
    // The controller goes away: the window leaves the link, whichever screen it shows.
    l.ArreterControleur();
    ASSERT_TRUE(AttendreSortieLancement(l.Serveur, l.Erreurs,
                                        "Fen\xc3\xaatre : \"Serveur Orvelane - D\xc3\xa9"
                                        "connect\xc3\xa9\"",
                                        true, 60000, "Fen\xc3\xaatre : \"Serveur Orvelane - En recherche"))
        << l.Erreurs.toStdString();
    // The title's line, left of the padlock and well above the tabs.
    const QRect titre(*verrou + QPoint(-870 + cLargeurDelaiVerrou, -195),
                      *verrou + QPoint(-517 + cLargeurDelaiVerrou, -175));
    QImage ecran;
    double contraste = 0;
    QColor fond, texte;
    EXPECT_TRUE(AttendreQue(
        [&] {
            ecran = x.Grab(fichier);
            if (ecran.isNull()) return false;
            QHash<QRgb, int> nombres;
            for (int y = titre.top(); y <= titre.bottom(); ++y)
                for (int xx = titre.left(); xx <= titre.right(); ++xx)
                    ++nombres[ecran.pixel(xx, y) | 0xFF000000];
            int n = -1;
            for (auto it = nombres.cbegin(); it != nombres.cend(); ++it)
                if (it.value() > n) fond = QColor(it.key()), n = it.value();
            // The text's own colour: the pixel farthest from the ground, of those many enough.
            contraste = 0;
            for (auto it = nombres.cbegin(); it != nombres.cend(); ++it)
                if (it.value() >= 20 && Contraste(QColor(it.key()), fond) > contraste)
                    contraste = Contraste(QColor(it.key()), fond), texte = QColor(it.key());
            return contraste >= 3.0;
        },
        10000));
    EXPECT_GE(contraste, 3.0) << texte.name().toStdString() << " on " << fond.name().toStdString();
    const QDir captures(QCoreApplication::applicationDirPath() + u"/captures"_qs);
    QDir().mkpath(captures.path());
    ecran.save(captures.filePath(u"bureau_deconnecte.png"_qs));
    EXPECT_EQ(l.Arreter(), 0) << l.Erreurs.toStdString();
}

namespace {

// The demo login's password made modifiable (the "V" column) in the stand-in's users file,
// which it reads when it starts.
void DeverrouillerMotDePasseDemo(TLancementServeur& AL) {
    ASSERT_EQ(AL.ArreterControleur(), 0);
    const QString profils = AL.Dossier.filePath(u"Demo.profils"_qs);
    {
        TGestionBaseUtilisateurs gestion(
            InstanciateurBaseUtilisateursStandard(NomProduitKestrany(PKX_OV), nullptr), profils);
        ASSERT_TRUE(gestion.Charger(false));
        TXiUtilisateur& utilisateurs = *gestion.GetBaseXi()->Utilisateurs();
        TypeLoginCrypte login;
        login.DepuisChaine(AL.Demo.LoginDemo);
        const uint32_t n = utilisateurs.ChercherParLogin(login);
        TypeUtilisateur u;
        ASSERT_TRUE(utilisateurs.EssayerLireArticle(n, &u));
        u.MDPModifiable = true;
        utilisateurs.ModifierArticle(n, u);
        ASSERT_TRUE(gestion.EnregistrerSiNecessaire());
        gestion.Liberer();
    }
    ASSERT_NO_FATAL_FAILURE(AL.LancerControleur());
}

// The bounds of the pixels dark in B that were not in A, and their number: what was typed.
std::pair<QRect, int> ZoneAssombrie(const QImage& A, const QImage& B) {
    QRect zone;
    int n = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x)
            if (qGray(B.pixel(x, y)) < 80 && qGray(A.pixel(x, y)) >= 80) zone |= QRect(x, y, 1, 1), ++n;
    return {zone, n};
}

}  // namespace

// "Modifier le mot de passe" from the window's menu, as a person uses it: the code of a user
// whose password may change typed, Tab leaves it for the current password, where the next
// keys go (their marks show on the row under the code, none on the code's).
TEST(FenetreAdministrationServie, TabLeavesTheUserCodeOfThePasswordDialog) {
    TAffichageX x;
    TLancementServeur l(false);
    ASSERT_NO_FATAL_FAILURE(LancerSurLeBureau(x, l, [&] { DeverrouillerMotDePasseDemo(l); }));
    if (testing::Test::IsSkipped()) return;
    const QString fichier = l.Dossier.filePath(u"ecran.ppm"_qs);
    QImage fenetre;
    std::optional<QPoint> verrou;
    ASSERT_TRUE(AttendreQue([&] {
        fenetre = x.Grab(fichier);
        return bool(verrou = TAffichageX::Centre(fenetre, qRgb(0, 160, 0)));
    }));
    // "Préférences" on the menu bar, above the window's title, left of the padlock; then its
    // second item, "Modifier le mot de passe ...".
    ASSERT_TRUE(x.Cliquer(*verrou + QPoint(-692, -211)));
    ASSERT_TRUE(AttendreQue([&] {
        const QImage menu = x.Grab(fichier);
        return !menu.isNull() && menu != fenetre;
    }));
    ASSERT_TRUE(x.Cliquer(*verrou + QPoint(-637, -173)));
    ASSERT_TRUE(AttendreSortieLancement(l.Serveur, l.Erreurs,
                                        "Dialogue : \"\xc3\x89"
                                        "dition du mot de passe\" ; fiche EcranMotDePasse",
                                        true, 60000))
        << l.Erreurs.toStdString();
    QImage dialogue;
    ASSERT_TRUE(AttendreQue([&] {
        dialogue = x.Grab(fichier);
        return !dialogue.isNull() && PixelsDifferents(dialogue, fenetre, fenetre.rect()) > 5000;
    }));
    ASSERT_TRUE(x.Taper({u"type"_qs, u"--delay"_qs, u"20"_qs, l.Demo.LoginDemo}));
    QImage code;
    std::pair<QRect, int> texteCode;
    ASSERT_TRUE(AttendreQue([&] {
        code = x.Grab(fichier);
        return !code.isNull() && (texteCode = ZoneAssombrie(dialogue, code)).second > 40;
    }));
    ASSERT_TRUE(x.Taper({u"key"_qs, u"Tab"_qs}));
    ASSERT_TRUE(x.Taper({u"type"_qs, u"--delay"_qs, u"20"_qs, u"abcdefgh"_qs}));
    QImage tab;
    std::pair<QRect, int> marques;
    EXPECT_TRUE(AttendreQue([&] {
        tab = x.Grab(fichier);
        return !tab.isNull() && (marques = ZoneAssombrie(code, tab)).second > 40;
    })) << marques.second;
    const QDir captures(QCoreApplication::applicationDirPath() + u"/captures"_qs);
    QDir().mkpath(captures.path());
    tab.save(captures.filePath(u"bureau_mot_de_passe_tab.png"_qs));
    // The current password's row is the next one down, 28 pixels under the code's.
    EXPECT_GT(marques.first.top(), texteCode.first.bottom());
    EXPECT_LT(marques.first.bottom(), texteCode.first.bottom() + 40);
    ASSERT_TRUE(x.Taper({u"key"_qs, u"Escape"_qs}));
    EXPECT_EQ(l.Arreter(), 0) << l.Erreurs.toStdString();
}

namespace {

// How many teachers of the base file at AChemin are named each of ANoms; AErreurs gets what
// the read reported.
std::vector<int> EnseignantsNommes(const QString& AChemin, const QStringList& ANoms, Ref<IErreur>& AErreurs) {
    test::TBaseDemoLue lue = test::LireBaseDemo(AChemin, AErreurs);
    std::vector<uint32_t> numeros;
    auto& ressources = *lue.Base->ObjetRequis<TXiRessource>();
    ressources.ListerRessourcesDeGenre(TypeGenreRessource::Professeur, numeros);
    std::vector<int> nombres;
    for (const QString& nom : ANoms)
        nombres.push_back(int(std::count_if(numeros.begin(), numeros.end(), [&](uint32_t n) {
            return ressources.GetPointeurArticleExistant(n)->Nom == nom;
        })));
    return nombres;
}

// The program's message boxes, closed at their "Fermer" (bottom right) when one shows.
struct TReponsesInformations {
    TAffichageX& X;
    TLancementServeur& L;
    const QString Titre = u"Information - Orvelane 2012"_qs;
    void Repondre() {
        L.Erreurs += L.Serveur.readAllStandardError();
        const std::optional<QRect> boite = X.Fenetre(Titre);
        if (!boite) return;
        X.Cliquer(boite->bottomRight() + QPoint(-45, -26));
        AttendreQue([&] { return !X.Fenetre(Titre); }, 10000);
    }
    // SIGTERM, the boxes the stop shows answered; the server's status, -1 when it did not end.
    int Arreter() {
        ::kill(pid_t(L.Serveur.processId()), SIGTERM);
        AttendreQue(
            [&] {
                Repondre();
                return L.Serveur.state() == QProcess::NotRunning;
            },
            60000);
        if (L.Serveur.state() != QProcess::NotRunning) return -1;
        L.Erreurs += L.Serveur.readAllStandardError();
        return L.Serveur.exitStatus() == QProcess::NormalExit ? L.Serveur.exitCode() : -1;
    }
};

}  // namespace

// Two teachers imported as a person does it, from the tools menu's automatic text import
// over a UTF-8 file of names only, then a copy of the base saved from the server menu and
// the server started again on it: both teachers are there by their names, accent included,
// in the copy's file and in the base a client receives.
TEST(FenetreAdministrationServie, TeachersImportedFromTheToolsMenuAreReadBackAfterASaveAndARestart) {
    TAffichageX x;
    TLancementServeur l(false);
    const QString donnees = l.Dossier.filePath(u"enseignants.txt"_qs);
    {
        QFile f(donnees);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Durand\nLef\xc3\xa8vre\n");
    }
    const QStringList importes{u"Durand"_qs, u"Lef\u00e8vre"_qs};
    ASSERT_NO_FATAL_FAILURE(LancerSurLeBureau(x, l));
    if (testing::Test::IsSkipped()) return;
    TReponsesInformations informations{x, l};
    const QString fichier = l.Dossier.filePath(u"ecran.ppm"_qs);
    std::optional<QPoint> verrou;
    QImage ecran;
    ASSERT_TRUE(AttendreQue([&] {
        ecran = x.Grab(fichier);
        return bool(verrou = TAffichageX::Centre(ecran, qRgb(0, 160, 0)));
    }));
    const auto changeDe = [&](const QImage& AAvant, const QRect& AZone) {
        return AttendreQue([&] {
            const QImage apres = x.Grab(fichier);
            return !apres.isNull() && PixelsDifferents(AAvant, apres, AZone) > 200;
        });
    };
    const auto attendreTrace = [&](const QByteArray& ATexte, int AVues) {
        return AttendreQue(
            [&] {
                l.Erreurs += l.Serveur.readAllStandardError();
                return int(l.Erreurs.count(ATexte)) > AVues;
            },
            60000);
    };
    // Outils, by the keyboard from the menu bar; its item under the bar, left of the padlock.
    ASSERT_TRUE(x.Taper({u"key"_qs, u"alt"_qs}));
    ASSERT_TRUE(x.Taper({u"key"_qs, u"Right"_qs, u"Down"_qs}));
    const QRect sousLaBarre(*verrou + QPoint(-700, -200), QSize(300, 150));
    ASSERT_TRUE(changeDe(ecran, sousLaBarre));
    ASSERT_TRUE(x.Cliquer(*verrou + QPoint(-644, -157)));
    ASSERT_TRUE(
        attendreTrace("Dialogue : \"Import de donn\xc3\xa9"
                      "es\" ; fiche FicheNewImport",
                      0))
        << l.Erreurs.toStdString();
    // The dialog's controls stand at fixed places in its client area, which ends 4 pixels
    // above its bottom and is 570 high.
    std::optional<QRect> g;
    ASSERT_TRUE(AttendreQue([&] { return bool(g = x.Fenetre(u"Import de donn\u00e9es"_qs)); }));
    const QPoint client(g->x() + 4, g->bottom() + 1 - 4 - 570);
    const QRect grille(client + QPoint(9, 193), QSize(773, 259));
    QImage dialogue;
    ASSERT_TRUE(AttendreQue([&] { return !(dialogue = x.Grab(fichier)).isNull(); }));
    // Names only: no heading line to skip; read as UTF-8; then the file, typed in the chooser.
    ASSERT_TRUE(x.Cliquer(client + QPoint(506, 17)));
    ASSERT_TRUE(x.Cliquer(client + QPoint(578, 60)));
    ASSERT_TRUE(x.Cliquer(client + QPoint(764, 491)));
    ASSERT_TRUE(attendreTrace("Dialogue : \"Importer\" ; fiche QFileDialog", 0)) << l.Erreurs.toStdString();
    ASSERT_TRUE(x.Taper({u"type"_qs, u"--delay"_qs, u"20"_qs, donnees}));
    ASSERT_TRUE(x.Taper({u"key"_qs, u"Return"_qs}));
    // The grid shows the file's column, "Champ ignoré" over it: its title's menu sets "Nom".
    // Each click waits for what it aims at to be there: the title over the names in red (a
    // loaded machine shows the names before the title row), then the menu, wider than the
    // column, to the right of it.
    const auto rouges = [](const QImage& AImage, const QRect& AZone) {
        int n = 0;
        for (int y = AZone.top(); y <= AZone.bottom(); ++y)
            for (int xx = AZone.left(); xx <= AZone.right(); ++xx) {
                const QColor c = AImage.pixelColor(xx, y);
                n += c.red() > 180 && c.green() < 90 && c.blue() < 90;
            }
        return n;
    };
    const QRect celluleTitre(client + QPoint(12, 215), QSize(80, 14));
    const QRect premiereLigne(client + QPoint(12, 236), QSize(80, 14));
    QImage apercu;
    ASSERT_TRUE(AttendreQue([&] {
        apercu = x.Grab(fichier);
        return !apercu.isNull() && rouges(apercu, celluleTitre) == 0 && rouges(apercu, premiereLigne) > 5;
    }));
    ASSERT_TRUE(x.Cliquer(client + QPoint(51, 222)));
    const QRect aDroiteDeLaColonne(client + QPoint(110, 260), QSize(70, 150));
    ASSERT_TRUE(changeDe(apercu, aDroiteDeLaColonne));
    const QImage menu = x.Grab(fichier);
    ASSERT_TRUE(x.Cliquer(client + QPoint(80, 457)));
    const bool menuFerme = changeDe(menu, aDroiteDeLaColonne);
    if (!menuFerme) {
        const QDir captures(QCoreApplication::applicationDirPath() + u"/captures"_qs);
        QDir().mkpath(captures.path());
        menu.save(captures.filePath(u"import_enseignants_menu.png"_qs));
        x.Grab(fichier).save(captures.filePath(u"import_enseignants_apres_clic.png"_qs));
    }
    ASSERT_TRUE(menuFerme) << "the title's menu stayed open (captures/import_enseignants_*.png)";
    // "Importer maintenant" saves the format first, under the name typed, then imports.
    ASSERT_TRUE(x.Cliquer(client + QPoint(73, 554)));
    ASSERT_TRUE(attendreTrace("Dialogue : \"Enregistrer sous\" ; fiche QFileDialog", 0))
        << l.Erreurs.toStdString();
    ASSERT_TRUE(x.Taper({u"key"_qs, u"ctrl+a"_qs}));
    ASSERT_TRUE(
        x.Taper({u"type"_qs, u"--delay"_qs, u"20"_qs, l.Dossier.filePath(u"FormatEnseignants.xml"_qs)}));
    ASSERT_TRUE(x.Taper({u"key"_qs, u"Return"_qs}));
    ASSERT_TRUE(AttendreQue(
        [&] {
            informations.Repondre();
            const QString journal = l.JournauxEvenements();
            return journal.contains(u"Import automatique : Enseignants\", \"Succ\u00e8s"_qs);
        },
        60000))
        << l.JournauxEvenements().toStdString();
    EXPECT_TRUE(QFile::exists(l.Dossier.filePath(u"FormatEnseignants.xml"_qs)));
    // "Annuler" closes the dialog, its settings already stored.
    ASSERT_TRUE(x.Cliquer(client + QPoint(742, 554)));
    ASSERT_TRUE(AttendreQue([&] { return !x.Fenetre(u"Import de donn\u00e9es"_qs); }));

    // A copy of the base, from the server menu: its item stands level with the padlock.
    ecran = x.Grab(fichier);
    ASSERT_TRUE(x.Taper({u"key"_qs, u"alt"_qs}));
    ASSERT_TRUE(x.Taper({u"key"_qs, u"Down"_qs}));
    ASSERT_TRUE(changeDe(ecran, QRect(*verrou + QPoint(-800, -200), QSize(250, 250))));
    ASSERT_TRUE(x.Cliquer(*verrou + QPoint(-734, 15)));
    ASSERT_TRUE(attendreTrace("Dialogue : \"Enregistrer sous\" ; fiche QFileDialog", 1))
        << l.Erreurs.toStdString();
    const QString copie = l.Dossier.filePath(u"Copie.orv"_qs);
    ASSERT_TRUE(x.Taper({u"type"_qs, u"--delay"_qs, u"20"_qs, copie}));
    ASSERT_TRUE(x.Taper({u"key"_qs, u"Return"_qs}));
    // The copy is written in place: read until whole, its report answered if it shows.
    Ref<IErreur> erreurs;
    std::vector<int> nombres;
    EXPECT_TRUE(AttendreQue(
        [&] {
            informations.Repondre();
            if (!QFile::exists(copie)) return false;
            try {
                nombres = EnseignantsNommes(copie, importes, erreurs);
            } catch (const std::exception&) {
                return false;  // not yet whole
            }
            return nombres == std::vector<int>({1, 1});
        },
        60000))
        << l.Erreurs.toStdString();
    EXPECT_EQ(nombres, std::vector<int>({1, 1}));
    EXPECT_FALSE(erreurs) << (erreurs ? erreurs->GetMessage().toStdString() : std::string());
    ASSERT_EQ(informations.Arreter(), 0) << l.Erreurs.toStdString();

    // The server again, on the copy saved.
    ASSERT_TRUE(QFile::remove(l.Base));
    ASSERT_TRUE(QFile::copy(copie, l.Base));
    // Its first write reports the teachers without a civility, in a box that holds nobody up:
    // the planning goes in service and a client is served while it shows, then it is answered.
    ASSERT_NO_FATAL_FAILURE(l.DemarrerServeur("-> EnCoursDeConnexion"));
    ASSERT_TRUE(AttendreQue([&] { return bool(x.Fenetre(informations.Titre)); }, 60000))
        << l.Erreurs.toStdString();
    EXPECT_TRUE(attendreTrace("-> ServeurActif", 0)) << l.Erreurs.toStdString();
    EXPECT_TRUE(l.Client(u"services"_qs).contains("logged in as")) << l.Erreurs.toStdString();
    EXPECT_TRUE(x.Fenetre(informations.Titre)) << "the report was closed before it was answered";
    ASSERT_TRUE(AttendreQue(
        [&] {
            informations.Repondre();
            return !x.Fenetre(informations.Titre);
        },
        60000));
    const QString servie = l.Dossier.filePath(u"Servie.orv"_qs);
    ASSERT_NO_FATAL_FAILURE(l.CopierFluxBase(servie));
    erreurs = nullptr;
    EXPECT_EQ(EnseignantsNommes(servie, importes, erreurs), std::vector<int>({1, 1}));
    EXPECT_FALSE(erreurs) << (erreurs ? erreurs->GetMessage().toStdString() : std::string());
    EXPECT_EQ(informations.Arreter(), 0) << l.Erreurs.toStdString();
}

namespace {

// The bounds of the pixels that differ between two grabs of one size, within ADans.
QRect ZoneChangee(const QImage& A, const QImage& B, const QRect& ADans) {
    QRect zone;
    const QRect r = ADans & A.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (A.pixel(x, y) != B.pixel(x, y)) zone |= QRect(x, y, 1, 1);
    return zone;
}

}  // namespace

// Each menu of the menu bar, opened from the keyboard as a person goes along the bar: it
// drops under the bar in the skin's light ground, its items written dark on it, one after the
// other, none black.
TEST(FenetreAdministrationServie, EveryMenuOfTheMenuBarOpensLegibly) {
    TAffichageX x;
    TLancementServeur l(false);
    ASSERT_NO_FATAL_FAILURE(LancerSurLeBureau(x, l));
    if (testing::Test::IsSkipped()) return;
    const QString fichier = l.Dossier.filePath(u"ecran.ppm"_qs);
    QImage fenetre;
    std::optional<QPoint> verrou;
    ASSERT_TRUE(AttendreQue([&] {
        fenetre = x.Grab(fichier);
        return bool(verrou = TAffichageX::Centre(fenetre, qRgb(0, 160, 0)));
    }));
    const QDir captures(QCoreApplication::applicationDirPath() + u"/captures"_qs);
    QDir().mkpath(captures.path());
    // Serveur, Outils, Préférences, Internet, Assistance: the first opened by Alt then Down,
    // each next by Right.
    ASSERT_TRUE(x.Taper({u"key"_qs, u"alt"_qs}));
    // The band of a menu's first items, under the bar and left of the padlock: nothing else
    // there changes while the planning is served (right of the padlock the lock delay's panel
    // may count down, below it a field's caret blinks).
    const QRect premiers(0, verrou->y() - 200, verrou->x() - 20, 40);
    QRect precedente;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(x.Taper({u"key"_qs, i == 0 ? u"Down"_qs : u"Right"_qs}));
        QImage menu, avant;
        QRect zone;
        // Drawn whole: two grabs in a row agree, and the band changed under another menu.
        ASSERT_TRUE(AttendreQue([&] {
            avant = menu;
            menu = x.Grab(fichier);
            if (menu.isNull() || avant.isNull() || menu != avant) return false;
            zone = ZoneChangee(fenetre, menu, premiers);
            return zone.width() >= 100 && zone.height() >= 20 && zone.left() != precedente.left();
        })) << zone.x()
            << ',' << zone.y() << ' ' << zone.width() << 'x' << zone.height();
        menu.save(captures.filePath(u"bureau_menu_%1.png"_qs.arg(i + 1)));
        // Each further menu opens right of the one before.
        if (i > 0) EXPECT_GT(zone.left(), precedente.left());
        precedente = zone;
        int sombres = 0, texte = 0;
        for (int y = zone.top(); y <= zone.bottom(); ++y)
            for (int xx = zone.left(); xx <= zone.right(); ++xx) {
                const int gris = qGray(menu.pixel(xx, y));
                sombres += gris < 60;
                texte += gris < 140;
            }
        const int aire = zone.width() * zone.height();
        EXPECT_LT(sombres, aire / 4) << "a dark menu";
        EXPECT_GT(texte, 60) << "no text on the menu";
    }
    ASSERT_TRUE(x.Taper({u"key"_qs, u"Escape"_qs}));
    ASSERT_TRUE(x.Taper({u"key"_qs, u"Escape"_qs}));
    EXPECT_EQ(l.Arreter(), 0) << l.Erreurs.toStdString();
}

// The tools menu's text export and the sibling product's export, opened from the keyboard as a
// person does: each dialog shows whole on the screen, in light colours with its texts, and
// takes the keyboard focus; Escape closes it.
TEST(FenetreAdministrationServie, TheExportDialogsOfTheToolsMenuShowWholeWithTheFocus) {
    TAffichageX x;
    TLancementServeur l(false);
    ASSERT_NO_FATAL_FAILURE(LancerSurLeBureau(x, l));
    if (testing::Test::IsSkipped()) return;
    const QString fichier = l.Dossier.filePath(u"ecran.ppm"_qs);
    ASSERT_TRUE(AttendreQue([&] { return bool(TAffichageX::Centre(x.Grab(fichier), qRgb(0, 160, 0))); }));
    const QDir captures(QCoreApplication::applicationDirPath() + u"/captures"_qs);
    QDir().mkpath(captures.path());
    const struct {
        const char* Nom;
        QStringList Touches;  // after Outils is open, its first item highlighted
    } dialogues[] = {
        // Down skips "Import/Export", disabled: the text import, then the text export.
        {"texte", {u"Down"_qs, u"Down"_qs, u"Return"_qs}},
        // The sibling product's submenu, past the SQL and iCal exports.
        {"semravel", {u"Down"_qs, u"Down"_qs, u"Down"_qs, u"Down"_qs, u"Down"_qs, u"Right"_qs, u"Return"_qs}},
    };
    for (const auto& d : dialogues) {
        SCOPED_TRACE(d.Nom);
        l.Erreurs += l.Serveur.readAllStandardError();
        const int avant = int(l.Erreurs.count("Dialogue : \""));
        ASSERT_TRUE(x.Taper({u"key"_qs, u"alt"_qs}));
        ASSERT_TRUE(x.Taper({u"key"_qs, u"Right"_qs, u"Down"_qs}));
        for (const QString& touche : d.Touches)
            ASSERT_TRUE(x.Taper({u"key"_qs, u"--delay"_qs, u"150"_qs, touche}));
        ASSERT_TRUE(AttendreQue(
            [&] {
                l.Erreurs += l.Serveur.readAllStandardError();
                return int(l.Erreurs.count("Dialogue : \"")) > avant;
            },
            60000))
            << l.Erreurs.toStdString();
        const qsizetype debut = l.Erreurs.lastIndexOf("Dialogue : \"") + 12;
        const QString titre = QString::fromUtf8(l.Erreurs.mid(debut, l.Erreurs.indexOf('"', debut) - debut));
        std::optional<QRect> g;
        ASSERT_TRUE(AttendreQue([&] { return bool(g = x.Fenetre(titre)); })) << titre.toStdString();
        // Whole on the screen, and of a dialog's size.
        EXPECT_TRUE(QRect(0, 0, 1280, 1024).contains(*g)) << g->x() << ',' << g->y() << ' ' << g->width();
        EXPECT_GE(g->width(), 300);
        EXPECT_GE(g->height(), 150);
        // The window manager names it with the program's name after the title.
        EXPECT_TRUE(AttendreQue(
            [&] {
                const QString active = x.FenetreActive();
                return active == titre || active.startsWith(titre + u" \u2014 "_qs);
            },
            10000))
            << "focus on " << x.FenetreActive().toStdString();
        QImage ecran, avantGrab;
        ASSERT_TRUE(AttendreQue([&] {
            avantGrab = ecran;
            ecran = x.Grab(fichier);
            return !ecran.isNull() && ecran == avantGrab;
        }));
        ecran.save(captures.filePath(u"bureau_export_%1.png"_qs.arg(QString::fromLatin1(d.Nom))));
        const QRect zone = *g & ecran.rect();
        int sombres = 0, texte = 0;
        for (int y = zone.top(); y <= zone.bottom(); ++y)
            for (int xx = zone.left(); xx <= zone.right(); ++xx) {
                const int gris = qGray(ecran.pixel(xx, y));
                sombres += gris < 40;
                texte += gris < 140;
            }
        EXPECT_LT(sombres, zone.width() * zone.height() / 4) << "a dark dialog";
        EXPECT_GT(texte, 500) << "no text in the dialog";
        EXPECT_EQ(PixelsFuchsia(ecran), 0);
        ASSERT_TRUE(x.Taper({u"key"_qs, u"Escape"_qs}));
        EXPECT_TRUE(AttendreQue([&] { return !x.Fenetre(titre); }, 30000)) << titre.toStdString();
    }
    EXPECT_EQ(l.Arreter(), 0) << l.Erreurs.toStdString();
}
