// Files and documents made to stop the server, against the server program on the demo:
// a named pipe in the import folder, a teachers file of 100,000 columns, a long one, a web
// document with one element of 200,000 attributes. While each is handled, a
// client logs in (orv-client services) and a call is answered; the pipe and the document
// are refused with their reason, the files are imported. The worst time a client waited is
// printed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <iostream>

#include "e2e/LancementServeur.h"
#include "e2e/ParametresImportEssai.h"
#include "exchange/engine/SauvegardeFormat.h"
#include "exchange/tables/CatalogueTables.h"
#include "foundation/runtime/Chemins.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Ressource.h"
#include "peers/client/ClientEssai.h"
#include "support/BoucleEvenements.h"
#include "support/ClassesInvocationEssai.h"

namespace orv {
namespace {

class EntreesHostiles : public ::testing::Test {
protected:
    void SetUp() override {
        test::DeclarerClassesInvocationEssai();
        ASSERT_NO_FATAL_FAILURE(Run.Demarrer());
        Admin = std::make_unique<test::TClientEssai>(Run.PortDonnees);
        ASSERT_TRUE(Admin->Connecter());
        const auto r = Admin->Loguer(u"SPR"_qs, Run.Demo.MotDePasseSuperviseur, DemandeModif);
        ASSERT_TRUE(r && r->second == LoginOk);
        ASSERT_NO_THROW(Admin->ChargerProxiesDistants(true));
        ASSERT_NE(Admin->CopieBase(), nullptr);
        Imports = TPath::Make(TPath::Dossier(Run.Base), u"Imports"_qs);
        ASSERT_TRUE(QDir().mkpath(Imports));
        ASSERT_NO_FATAL_FAILURE(test::EcrireParametresImportNomPrenom(*Admin->CopieBase(), Imports));
    }
    void TearDown() override {
        Admin.reset();
        if (!Arrete) EXPECT_EQ(Run.Arreter(), 0) << Run.Erreurs.toStdString();
        if (HasFailure()) std::cout << "server's output:\n" << Run.Erreurs.toStdString() << '\n';
        std::cout << "worst wait of a client: " << Pire << " ms\n";
    }

    // The teachers import set for once a day, a few seconds from now, on AFichier.
    void ProgrammerImport(const QString& AFichier) {
        using TF = TypeFrequenceImportExport;
        const TDateTime heure(
            std::fmod(double(QTime::currentTime().msecsSinceStartOfDay() + 4000) / 86400000.0, 1.0));
        ASSERT_EQ(Admin->MessageRefus<IServiceParametresTaches>([&](TProxyServiceInvocable& s) {
            AppelerDistant<&IServiceParametresTaches::ModifierParametresImportASCII>(
                s, TypeImportAsciiAutomatique::tiaEnseignant, QString(), AFichier, true, TF::FE_HeureFixe,
                heure, int32_t(1));
        }),
                  QString());
    }

    // A client logs in and lists the services, and the administrator's link is answered;
    // the longer of the two waits counts.
    void ClientServi() {
        QElapsedTimer t;
        t.start();
        const QByteArray services = Run.Client(u"services"_qs);
        EXPECT_FALSE(services.isEmpty());
        Pire = std::max(Pire, t.restart());
        ASSERT_NO_THROW(Admin->RattraperCopieBase());
        Pire = std::max(Pire, t.elapsed());
    }

    // Clients served until the journal holds ATexte, then once more; false when it never does.
    // AConnexionsMs: between two logins, only the administrator's link calls, so that a long
    // run does not log in so often that the controller blacklists the server's address.
    bool ServirJusquA(const QString& ATexte, qint64 ALimiteMs = 120000, qint64 AConnexionsMs = 0) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ALimiteMs) {
            const bool vu = Run.JournauxEvenements().contains(ATexte);
            ClientServi();
            if (vu || ::testing::Test::HasFatalFailure()) return vu;
            QElapsedTimer depuis, appel;
            depuis.start();
            while (depuis.elapsed() < AConnexionsMs && !Run.JournauxEvenements().contains(ATexte)) {
                appel.start();
                EXPECT_NO_THROW(Admin->RattraperCopieBase());
                Pire = std::max(Pire, appel.elapsed());
                if (::testing::Test::HasFailure()) return false;
            }
        }
        return false;
    }

    // On the desktop (offscreen), whose events journal is in the run's folder.
    test::TLancementServeur Run{false};
    std::unique_ptr<test::TClientEssai> Admin;
    QString Imports;
    qint64 Pire = 0;      // in ms
    bool Arrete = false;  // stopped by the test itself

    // A teachers file of ALignes lines ("Nom<i>;Prenom") in the import folder.
    QString EcrireProfesseurs(const QString& ANom, int ALignes) {
        const QString fichier = TPath::Make(Imports, ANom);
        QFile f(fichier);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray octets;
        for (int i = 0; i < ALignes; ++i) octets += "Nom" + QByteArray::number(i) + ";Prenom\r\n";
        f.write(octets);
        return fichier;
    }
    int ProfesseursVus() {
        Admin->RattraperCopieBase();
        return Admin->CopieBase()->ObjetRequis<TXiRessource>()->NombreRessourcesDeGenre(
            TypeGenreRessource::Professeur);
    }
};

TEST_F(EntreesHostiles, ANamedPipeToImportIsRefusedWithoutWaitingForAWriter) {
    const QString tube = TPath::Make(Imports, u"tube.csv"_qs);
    ASSERT_EQ(::mkfifo(QFile::encodeName(tube).constData(), 0600), 0);
    ASSERT_NO_FATAL_FAILURE(ProgrammerImport(tube));
    // Nobody ever writes to the pipe: a server that waited on it would answer nobody.
    EXPECT_TRUE(ServirJusquA(u"pas un fichier ordinaire"_qs)) << Run.JournauxEvenements().toStdString();
}

TEST_F(EntreesHostiles, ATeachersFileOfAHundredThousandColumnsIsImported) {
    QByteArray ligne = "Colonnes;Cent";
    for (int i = 2; i < 100000; ++i) ligne += ";valeur";
    const QString fichier = TPath::Make(Imports, u"large.csv"_qs);
    {
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ligne + "\r\n");
    }
    ASSERT_NO_FATAL_FAILURE(ProgrammerImport(fichier));
    EXPECT_TRUE(ServirJusquA(u"Import automatique : Enseignants"_qs))
        << Run.JournauxEvenements().toStdString();
    EXPECT_TRUE(Run.JournauxEvenements().contains(u"Import automatique : Enseignants\", \"Succès"_qs));
}

// The lines are cut on the pool and applied in batches, with the clients served between
// two: a client's call waits for a batch at most, not for the run. (Each line is one service
// call with its own transaction and journal write, some milliseconds here: 20,000 lines keep
// the run to a few minutes.)
TEST_F(EntreesHostiles, ATeachersFileOfTwentyThousandLinesIsImportedWhileClientsAreServed) {
    constexpr int cLignes = 20000;
    const int avant = ProfesseursVus();
    const QString fichier = EcrireProfesseurs(u"longue.csv"_qs, cLignes);
    ASSERT_NO_FATAL_FAILURE(ProgrammerImport(fichier));
    QElapsedTimer duree;
    duree.start();
    EXPECT_TRUE(ServirJusquA(u"Import automatique : Enseignants"_qs, 540000, 5000))
        << Run.JournauxEvenements().toStdString();
    std::cout << "import of " << cLignes << " lines: about " << duree.elapsed() / 1000 << " s\n";
    EXPECT_TRUE(Run.JournauxEvenements().contains(u"Import automatique : Enseignants\", \"Succès"_qs));
    // The file's first line is taken as its header.
    EXPECT_EQ(ProfesseursVus(), avant + cLignes - 1);
}

// A stop asked during a long import ends it after the batch under way: the server stops in
// order, the lines applied so far kept, and the run says why it did not finish.
TEST_F(EntreesHostiles, AStopDuringALongImportEndsItAfterItsBatch) {
    const int avant = ProfesseursVus();
    ASSERT_NO_FATAL_FAILURE(ProgrammerImport(EcrireProfesseurs(u"longue.csv"_qs, 200000)));
    QElapsedTimer t;
    t.start();
    while (ProfesseursVus() == avant && t.elapsed() < 120000) ClientServi();
    ASSERT_GT(ProfesseursVus(), avant);
    Admin.reset();
    Arrete = true;
    EXPECT_EQ(Run.Arreter(), 0) << Run.Erreurs.toStdString();
    // The journal's page escapes the apostrophe.
    const QString journal = Run.JournauxEvenements();
    EXPECT_TRUE(
        journal.contains(u"Echec de l\\'opération:Import interrompu par l\\'arrêt du serveur après"_qs))
        << journal.toStdString();
}

TEST_F(EntreesHostiles, AWebDocumentOfTwoHundredThousandAttributesIsRefusedWithItsReason) {
    QString document = u"<Racine><_Signature_><Saisie G=\"1\"/></_Signature_><e"_qs;
    for (int i = 0; i < 200000; ++i) document += u" a%1=\"v\""_qs.arg(i);
    document += u"/></Racine>"_qs;
    // Another client logs in while the document is handled.
    QProcess client;
    QElapsedTimer t;
    t.start();
    client.start(QStringLiteral(ORV_CLIENT), {u"--port"_qs, QString::number(Run.PortDonnees),
                                              u"--description"_qs, Run.Description, u"services"_qs});
    QString refus;
    try {
        Admin->TraiterSaisiesNet(document);
    } catch (const Exception& e) {
        refus = e.Message();
    }
    EXPECT_TRUE(refus.contains(u"plus de 1024 attributs"_qs)) << refus.toStdString();
    ASSERT_TRUE(client.state() == QProcess::NotRunning || client.waitForFinished(60000));
    Pire = std::max(Pire, t.elapsed());
    EXPECT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
    ClientServi();
}

}  // namespace
}  // namespace orv
