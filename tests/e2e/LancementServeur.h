// The programs of an end-to-end run, each a process of its own on loopback, in a
// temporary data folder: orv-demo writes the demo planning, the controller's stand-in
// serves its users file, the server program puts the planning in service, orv-client
// drives it. Shared by the end-to-end suites.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <memory>
#include <tuple>
#include <utility>

#include "basefiles/OrdresNetBase.h"
#include "foundation/types/BinaryFormatter.h"
#include "foundation/types/Formatter.h"
#include "model/planning/Cours.h"
#include "model/users/CopieUtilisateur.h"
#include "peers/client/ClientEssai.h"
#include "peers/demo/PlanningDemo.h"
#include "persistance/NetBase.h"
#include "platform/Registry.h"
#include "server/IdentificationService.h"

namespace orv::test {

// The data server's port is written into the controller's users file before the server
// starts, so it cannot be bound by the server first. The run holds it (a listening socket of
// its own, ARetenue) until the stand-in has bound its own port 0, which could otherwise be
// given the same port; another program may still take it in between, and the run
// then tries again on another (TLancementServeur::DemarrerServeur). 0 when none could be had.
inline uint16_t PortLibreLancement(std::unique_ptr<QTcpServer>& ARetenue) {
    ARetenue = std::make_unique<QTcpServer>();
    return ARetenue->listen(QHostAddress::LocalHost, 0) ? ARetenue->serverPort() : 0;
}

// What the server prints when its port was taken by another program since it was chosen.
inline constexpr char cPortDonneesPris[] = "Impossible d'activer l'application sur le port TCP";

// The base file's version (its header) and that of its parameter content become 10.0.4:
// the last version before this one whose tables have today's forms, so the file stands for
// a base of an earlier version that this program reads without an older form, and that
// the server saves once read.
inline void VieillirBaseLancement(QByteArray& AOctets) {
    const uint32_t version[4] = {10, 0, 4, 0};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k) AOctets[4 + 256 + 4 * i + k] = char(version[i] >> (8 * k));
    // The parameter section: "PARAM" (4-byte length, 5 bytes), its size, then the
    // content's 24-byte version header.
    const qsizetype param = AOctets.indexOf("PARAM", 276);
    ASSERT_GT(param, 0);
    const qsizetype contenu = param + 5 + 4;
    for (int i = 0; i < 4; ++i) {
        AOctets[contenu + 2 * i] = char(version[i] & 0xFF);
        AOctets[contenu + 2 * i + 1] = char(version[i] >> 8);
    }
}

// The same, on the file at AChemin.
inline void VieillirFichierLancement(const QString& AChemin) {
    QFile f(AChemin);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray o = f.readAll();
    ASSERT_NO_FATAL_FAILURE(VieillirBaseLancement(o));
    f.seek(0);
    ASSERT_EQ(f.write(o), o.size());
}

// The file the base read in ALue makes, as its writer writes it.
inline QByteArray ImageBaseLancement(TBaseDemoLue& ALue) {
    TMemoryStream image;
    ALue.NetBase->EcrireBase(&image, nullptr);
    return image.Donnees();
}

// Reads what the process printed until ATexte (or AAussi, when given) shows, the process ends
// or the delay passes.
inline bool AttendreSortieLancement(QProcess& AProcessus, QByteArray& ALu, const QByteArray& ATexte,
                                    bool AErreurs, int ADelai = 20000, const QByteArray& AAussi = {}) {
    QElapsedTimer t;
    t.start();
    for (;;) {
        ALu += AErreurs ? AProcessus.readAllStandardError() : AProcessus.readAllStandardOutput();
        if (ALu.contains(ATexte) || (!AAussi.isEmpty() && ALu.contains(AAussi))) return true;
        if (AProcessus.state() == QProcess::NotRunning || t.elapsed() > ADelai) return false;
        AProcessus.waitForReadyRead(100);
    }
}

class TLancementServeur {
public:
    // AService: the server runs as a service (-svc), else on the desktop, offscreen.
    explicit TLancementServeur(bool AService) : FService(AService) {}
    // An X display (":N") the desktop server shows its window on; offscreen when empty.
    QString AffichageX;
    ~TLancementServeur() {
        // Never leaves a process behind, whatever failed.
        for (QProcess* p : {&Serveur, &Controleur})
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
    }

    QProcessEnvironment Environnement() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Everything the programs write goes into the run's folder.
        env.insert(u"HOME"_qs, Dossier.path());
        env.insert(u"XDG_CONFIG_HOME"_qs, Dossier.filePath(u"config"_qs));
        env.insert(u"XDG_DATA_HOME"_qs, Dossier.filePath(u"data"_qs));
        env.insert(u"ORV_REGISTRY_DIR"_qs, Dossier.filePath(u"registre"_qs));
        env.insert(u"CREDENTIALS_DIRECTORY"_qs, Dossier.path());
        if (FService)
            env.remove(u"QT_QPA_PLATFORM"_qs);
        else if (!AffichageX.isEmpty()) {
            // A person's desktop: the window on that X display.
            env.insert(u"DISPLAY"_qs, AffichageX);
            env.insert(u"QT_QPA_PLATFORM"_qs, u"xcb"_qs);
            env.insert(u"LSAN_OPTIONS"_qs, u"suppressions="_qs + QStringLiteral(ORV_SUPPRESSIONS_QT));
        } else
            env.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
        return env;
    }

    // Writes the demo, starts the stand-in and the server and waits for the planning in service.
    void Demarrer() {
        ASSERT_NO_FATAL_FAILURE(PreparerDemoEtControleur());
        ASSERT_NO_FATAL_FAILURE(DemarrerServeur());
    }

    // Writes the demo and starts the stand-in; the server is left to the caller. A scenario
    // may change the demo's files before DemarrerServeur.
    void PreparerDemoEtControleur() {
        ASSERT_NO_FATAL_FAILURE(PreparerDossier());
        QProcess demo;
        demo.start(QStringLiteral(ORV_DEMO), QStringList{u"--port"_qs, QString::number(PortDonnees)} +
                                                 OptionsDemo + QStringList{Dossier.path()});
        ASSERT_TRUE(demo.waitForFinished(60000));
        ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
        ASSERT_NO_FATAL_FAILURE(DemarrerControleur());
    }

    // The same over copies of the demo's files kept in ADossierFichiers (an earlier
    // version's, say) in place of orv-demo's, with the description they were written from
    // (demo.json there): the copy of the users file has the planning's profile pointed at
    // the copied base and this run's port, every other row as it was.
    void PreparerFichiersEtControleur(const QString& ADossierFichiers) {
        Description = QDir(ADossierFichiers).filePath(u"demo.json"_qs);
        ASSERT_NO_FATAL_FAILURE(PreparerDossier());
        for (const QString& nom : {u"Demo.orv"_qs, u"Demo.profils"_qs}) {
            const QString copie = Dossier.filePath(nom);
            ASSERT_TRUE(QFile::copy(QDir(ADossierFichiers).filePath(nom), copie)) << nom.toStdString();
            // A file of the source tree may be read-only; the server writes its base.
            QFile(copie).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        PointerProfilDemo(Dossier.filePath(u"Demo.profils"_qs), Demo.NomPlanning, PortDonnees,
                          Dossier.filePath(u"Demo.orv"_qs));
        ASSERT_NO_FATAL_FAILURE(DemarrerControleur());
    }

    // The ports and the description of this run.
    void PreparerDossier() {
        ASSERT_TRUE(Dossier.isValid());
        PortDonnees = PortLibreLancement(FPortDonneesRetenu);
        ASSERT_NE(PortDonnees, 0);
        Demo = LireDescriptionDemo(Description, TypePresetDemo::Demo);
    }

    // The supervisor's credentials beside the demo's files, then the stand-in on its users file.
    void DemarrerControleur() {
        Base = Dossier.filePath(u"Demo.orv"_qs);
        TailleInitiale = QFileInfo(Base).size();
        ASSERT_TRUE(EcrireIdentifiantsService(Dossier.filePath(u"credentials"_qs),
                                              FormerLoginService(u"SPR"_qs, Demo.MotDePasseSuperviseur)));

        ASSERT_NO_FATAL_FAILURE(LancerControleur(PortControleur));
    }

    // The stand-in on its users file, on a port it binds itself (the one it names once
    // listening: "listening on 127.0.0.1 TCP port N"), or on APort when given.
    void LancerControleur(uint16_t APort = 0) {
        Controleur.setProcessEnvironment(Environnement());
        Controleur.start(QStringLiteral(ORV_CONTROLEUR_STANDIN),
                         QStringList{u"--users"_qs, Dossier.filePath(u"Demo.profils"_qs), u"--port"_qs,
                                     QString::number(APort)} +
                             OptionsControleur);
        SortieControleur.clear();
        ASSERT_TRUE(AttendreSortieLancement(Controleur, SortieControleur, "UDP port", false))
            << SortieControleur.toStdString();
        const QByteArray marque = "TCP port ";
        const qsizetype debut = SortieControleur.indexOf(marque);
        ASSERT_GE(debut, 0) << SortieControleur.toStdString();
        PortControleur = uint16_t(SortieControleur.mid(debut + marque.size()).split(',').value(0).toUInt());
        ASSERT_NE(PortControleur, 0) << SortieControleur.toStdString();
        // The stand-in has its port: the data server's is let go for the server to take.
        FPortDonneesRetenu.reset();
    }

    // The data server's port was taken in between: the planning's profile moves to another
    // port, and the stand-in, which read its users file when it started, starts again on it,
    // on the port it had (which the server's arguments or settings name).
    void ChangerPortDonnees() {
        ::kill(pid_t(Controleur.processId()), SIGTERM);
        ASSERT_TRUE(Controleur.waitForFinished(30000));
        if (Serveur.state() != QProcess::NotRunning) {
            Serveur.kill();
            Serveur.waitForFinished(5000);
        }
        PortDonnees = PortLibreLancement(FPortDonneesRetenu);
        ASSERT_NE(PortDonnees, 0);
        PointerProfilDemo(Dossier.filePath(u"Demo.profils"_qs), Demo.NomPlanning, PortDonnees, Base);
        ASSERT_NO_FATAL_FAILURE(LancerControleur());
    }

    // The server alone (again), on the same folder; Erreurs then holds this run's lines.
    // Waits for ATexte, by default the planning in service.
    void DemarrerServeur(const QByteArray& ATexte = "-> ServeurActif") {
        QStringList arguments{u"-P"_qs,  u"Demo"_qs,      u"-CT"_qs,          QString::number(PortControleur),
                              u"-CA"_qs, u"127.0.0.1"_qs, u"-autosavebase"_qs};
        // A service writes its lines to stderr only when asked.
        if (FService) arguments << u"-svc"_qs << u"-console"_qs;
        arguments << ArgumentsServeur;
        ASSERT_NO_FATAL_FAILURE(LancerServeur(arguments, ATexte));
    }

    // The server program with these arguments, waiting for ATexte. Where the server says its
    // port was taken by another program, the run moves to another port and starts it again.
    void LancerServeur(const QStringList& AArguments, const QByteArray& ATexte) {
        for (int essai = 0;; ++essai) {
            Erreurs.clear();
            Serveur.setProcessEnvironment(Environnement());
            Serveur.setWorkingDirectory(Dossier.path());
            Serveur.start(QStringLiteral(ORV_SERVEUR_BINAIRE), AArguments);
            const bool vu = AttendreSortieLancement(Serveur, Erreurs, ATexte, true, 30000, cPortDonneesPris);
            if (vu && Erreurs.contains(ATexte)) return;
            SortieControleur += Controleur.readAllStandardOutput();
            ASSERT_TRUE(vu && essai < 2 && !ATexte.contains(cPortDonneesPris))
                << Erreurs.toStdString() << "\ncontroller on port " << PortControleur << ":\n"
                << SortieControleur.toStdString();
            ASSERT_NO_FATAL_FAILURE(ChangerPortDonnees());
        }
    }

    // The base file replaced by AOctets (a base another version wrote, say), then the server
    // started on it.
    void ServirBase(const QByteArray& AOctets) {
        {
            QFile f(Base);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(AOctets), AOctets.size());
        }
        ASSERT_NO_FATAL_FAILURE(DemarrerServeur());
    }

    // What ALire finds in the base a client receives, then, once the server has stopped, in
    // the file it saved: AAttendu both times.
    template <class F, class T>
    void VerifierServieEtEnregistree(F&& ALire, const T& AAttendu) {
        const QString copie = Dossier.filePath(u"Flux.orv"_qs);
        ASSERT_NO_FATAL_FAILURE(CopierFluxBase(copie));
        EXPECT_EQ(ALire(copie), AAttendu);
        ASSERT_EQ(Arreter(), 0) << Erreurs.toStdString();
        EXPECT_EQ(ALire(Base), AAttendu);
    }

    // The server with these arguments (service switches added in service mode); waits for ATexte.
    void DemarrerServeurAvec(QStringList AArguments, const QByteArray& ATexte = "-> ServeurActif") {
        if (FService) AArguments << u"-svc"_qs << u"-console"_qs;
        ASSERT_NO_FATAL_FAILURE(LancerServeur(AArguments, ATexte));
    }

    // orv-client running ACommande as the demo user; its output.
    QByteArray Client(const QString& ACommande) {
        QProcess client;
        client.start(QStringLiteral(ORV_CLIENT), {u"--port"_qs, QString::number(PortDonnees),
                                                  u"--description"_qs, Description, ACommande});
        if (!client.waitForFinished(30000)) client.kill();
        EXPECT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
        return client.readAllStandardOutput();
    }

    // orv-client's placement demo; its output.
    QByteArray PlacementDemo() {
        QProcess client;
        client.start(QStringLiteral(ORV_CLIENT), {u"--port"_qs, QString::number(PortDonnees),
                                                  u"--description"_qs, Description, u"placement-demo"_qs});
        if (!client.waitForFinished(30000)) client.kill();
        EXPECT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
        return client.readAllStandardOutput();
    }

    // What orv-client's placement demo printed: DEMO logged in and created the course on
    // weeks 1-10; placed where the teacher is busy on weeks 3-4, the course went on the
    // other weeks and the busy ones came back as a course of their own, which the engine
    // then refused at that place with its class and its French text.
    void VerifierSortiePlacementDemo(const QByteArray& ASortie) const {
        EXPECT_TRUE(ASortie.contains("logged in as DEMO")) << ASortie.toStdString();
        EXPECT_TRUE(ASortie.contains("created: subject")) << ASortie.toStdString();
        const int place = Demo.Planning.Occupation.Place;
        EXPECT_TRUE(ASortie.contains(QByteArray("placed at place ") + QByteArray::number(place)) &&
                    ASortie.contains("on weeks [1..2,5..10]"))
            << ASortie.toStdString();
        EXPECT_TRUE(ASortie.contains("split-off course")) << ASortie.toStdString();
        EXPECT_TRUE(
            ASortie.contains("refused: TResultatBaseAnnulationTraitementAvecErreur: Erreur sur traitement "
                             "comptabilisée dans les Echecs"))
            << ASortie.toStdString();
    }

    // The served base as a client receives it (its stream, asked for as the demo's user),
    // written to AFichier.
    void CopierFluxBase(const QString& AFichier) {
        TClientEssai client(PortDonnees);
        TOrdreGetStreamBase o;
        ASSERT_NO_FATAL_FAILURE(ExecuterOrdreDemo(client, o));
        TMemoryStream flux;
        flux.Write(o.Flux.constData(), o.Flux.size());
        flux.SetPosition(0);
        TBinaryFormatter f(TEncoding::UTF8(), true, &flux, false);
        QString chemin;
        f.ReadString(chemin);
        uint32_t taille = 0;
        f.ReadCardinal(taille);
        ASSERT_GT(taille, 0u);
        QFile c(AFichier);
        ASSERT_TRUE(c.open(QIODevice::WriteOnly));
        c.write(o.Flux.right(taille));
    }

    // The answer of the verification order on the served base, asked as the demo's user:
    // its report, empty for a sound base.
    QString VerifierBase() {
        TClientEssai client(PortDonnees);
        TOrdreVerifierBase o;
        ExecuterOrdreDemo(client, o);
        return o.Texte;
    }

    // AOrdre sent and answered on AClient, connected as the demo's user. The order holds
    // the client's interlocutor: it must end before the client.
    void ExecuterOrdreDemo(TClientEssai& AClient, TRequeteReseau& AOrdre) {
        ASSERT_TRUE(AClient.Connecter());
        ASSERT_TRUE(AClient.Loguer(Demo.LoginDemo, Demo.MotDePasseDemo));
        AOrdre.SetInterlocuteur(AClient.Interlocuteur());
        AOrdre.Executer(TComportementSynchrone::Classe(), 0);
    }

    // Every events journal the server wrote in the run's folder, as one text.
    QString JournauxEvenements() const {
        QString texte;
        QDirIterator it(Dossier.path(), {u"*.log"_qs}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly)) texte += QString::fromUtf8(f.readAll());
        }
        return texte;
    }

    // SIGTERM; the server's status, -1 when it did not end.
    int Arreter() {
        ::kill(pid_t(Serveur.processId()), SIGTERM);
        if (!Serveur.waitForFinished(30000)) return -1;
        Erreurs += Serveur.readAllStandardError();
        return Serveur.exitStatus() == QProcess::NormalExit ? Serveur.exitCode() : -1;
    }

    // SIGKILL: the server ends where it stands, as in a crash or a power cut.
    void Tuer() {
        ::kill(pid_t(Serveur.processId()), SIGKILL);
        ASSERT_TRUE(Serveur.waitForFinished(30000));
        Erreurs += Serveur.readAllStandardError();
    }

    // SIGTERM to the stand-in, which writes its users file first; its status.
    int ArreterControleur() {
        ::kill(pid_t(Controleur.processId()), SIGTERM);
        if (!Controleur.waitForFinished(30000)) return -1;
        return Controleur.exitStatus() == QProcess::NormalExit ? Controleur.exitCode() : -1;
    }

    // Read afresh, the base at AChemin holds the demo's course placed by the engine at its
    // place on the weeks the teacher is free, and the busy weeks split off unplaced.
    void VerifierCoursPlace(const QString& AChemin) const {
        TBaseDemoLue lue = LireBaseDemo(AChemin);
        TXiCours& cours = *lue.Base->ObjetRequis<TXiCours>();
        TypeDomaine placees, separees;
        placees.AjouterIntervalle(1, 2);
        placees.AjouterIntervalle(5, 10);
        separees.AjouterIntervalle(3, 4);
        std::vector<uint32_t> numeros;
        cours.ListeNumerosParIdent(numeros);
        bool trouve = false, separe = false;
        for (uint32_t n : numeros) {
            TypeCours c;
            cours.LireArticle(n, c);
            if (c.NumeroMatiere == 0 || c.DomaineCours == TypeDomaine()) continue;
            if (EtatCoursPlace(c.Etat) && c.Place == Demo.Planning.Occupation.Place &&
                c.DomaineCours == placees) {
                trouve = true;
                // Created by DEMO's own copy (a file read without its users base ties it to nobody).
                TypeCopieUtilisateur createur;
                EXPECT_EQ(c.GenreCreateur, TypeGenreModifiant::dmUtilisateur);
                ASSERT_TRUE(
                    lue.Base->ObjetRequis<TXiCopieUtilisateur>()->EssayerLireArticle(c.Createur, &createur));
                EXPECT_EQ(createur.Nom, Demo.LoginDemo);
            }
            separe = separe || (!EtatCoursPlace(c.Etat) && c.DomaineCours == separees);
        }
        EXPECT_TRUE(trouve);
        EXPECT_TRUE(separe);
    }

    // The server's "Session" values, in its registry file, before it starts.
    void EcrireSession(std::initializer_list<std::pair<QString, QString>> AValeurs) {
        platform::Registry::SetFolder(Dossier.filePath(u"registre"_qs));
        for (const auto& [nom, valeur] : AValeurs)
            ASSERT_EQ(platform::Registry::WriteString(
                          platform::RegistryRoot::LocalMachine,
                          u"Software\\Kestrany\\Serveur Orvelane\\10.0\\Session"_qs, nom, valeur),
                      0);
        platform::Registry::SetFolder(QString());
    }

    QTemporaryDir Dossier;
    // More options for orv-demo (before the folder) and for the server program; none by default.
    QStringList OptionsDemo, ArgumentsServeur;
    QStringList OptionsControleur;  // more options for the controller stand-in
    QProcess Controleur, Serveur;
    QByteArray Erreurs;
    QByteArray SortieControleur;  // what the stand-in printed so far
    uint16_t PortControleur = 0, PortDonnees = 0;
    std::unique_ptr<QTcpServer> FPortDonneesRetenu;
    // The demo's description: the run's planning, logins and idents, for orv-client too.
    QString Description = QStringLiteral(ORV_DEMO_DESCRIPTION);
    TDescriptionDemo Demo;
    QString Base;
    qint64 TailleInitiale = 0;

private:
    bool FService;
};

}  // namespace orv::test
