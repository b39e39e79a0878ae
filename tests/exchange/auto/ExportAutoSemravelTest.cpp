// The scheduled export to the marks product: the hosted service's client against the
// service's stand-in on loopback over HTTPS (authentication, the upload's members, the
// readable messages of statuses and faults, an empty zip), and the dispatch of the folder
// run on a generated planning (when it runs, its journal entry, a folder gone).
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "exchange/auto/ExportAutoSemravel.h"
#include "foundation/application/ClientHttp.h"
#include "foundation/runtime/Extensions.h"
#include "model/parameters/ParametresLibelleHeure.h"
#include "model/parameters/ParametresTaches.h"
#include "model/schema/BaseXiOV.h"
#include "peers/semravel/PairSemravel.h"
#include "support/GenerateurPlanning.h"
#include "support/JournauxTemoin.h"
#include "support/ParametresBaseFactices.h"

namespace orv {
namespace {

using F = TypeFrequenceImportExport;
// Third field of the expected journal entries. Both dispatch tests build their strings from it, so
// a changed title has to be changed here only.
const QString cTitreSemravel = u"Export automatique Semravel"_qs;
// Heading that ConstruitMessageIntelligible puts before a failure text. The cases below hold only
// what follows its blank line.
const QString cEchecExport = u"Echec de l'export\r\n\r\n"_qs;

// A client of the peer, as the installation's identity "abc$123" / "mdp" names it.
TExportDBF Client(const test::PairSemravel& APair) {
    // The address belongs to one running peer, so a client is built for each peer. The name and
    // password are in lower case while the tests expect ABC$123:MDP in the request: the client
    // itself has to change the case.
    TExportDBF c;
    c.AdresseServiceWeb = APair.Adresse();
    c.FichierAutorites = test::PairSemravel::Autorites();
    c.UserName = u"abc$123"_qs;
    c.Password = u"mdp"_qs;
    return c;
}

// Two buffers of 7 and 6 bytes under two names. Callers announce the count themselves through
// NbFichiersZippes, which must be 2 for the peer to accept this zip. The buffers live until
// OutputStream has returned.
QByteArray ZipDeDeuxFichiers() {
    TExportZip zip;
    QBuffer a, b;
    a.setData("premier");
    b.setData("second");
    zip.AjouterDonnee(u"Tarquo_A.dbf"_qs, a);
    zip.AjouterDonnee(u"Tarquo_B.dbf"_qs, b);
    return zip.OutputStream();
}

// Follows one successful export from Echo to the final message, comparing what the client
// announces with what the peer received.
TEST(ClientSemravel, EchoAndUploadCarryTheUpperCasedCredentialsAndTheZipsDigest) {
    test::PairSemravel pair({u"--identite"_qs, u"ABC$123:MDP"_qs});
    ASSERT_TRUE(pair.Pret());
    TExportDBF c = Client(pair);
    EXPECT_TRUE(c.ServeurActif());
    const QByteArray zip = ZipDeDeuxFichiers();
    ASSERT_FALSE(zip.isEmpty());
    // The accent, the blanks and the ampersand are characters that a badly encoded request would
    // lose; the path is compared below with the one the peer read.
    c.CheminCompletBaseDeTravail = u"/srv/plannings/Année & co.orv"_qs;
    c.NbFichiersZippes = 2;
    c.NomFichier = u"abc.zip"_qs;
    EXPECT_TRUE(c.EnvoiFlux(zip));
    // Basic authentication joins name and password with a colon and encodes the whole in Base64,
    // here in capitals although the client was given lower case.
    const QString auth = u"Basic "_qs + QString::fromLatin1(QByteArray("ABC$123:MDP").toBase64());
    // The list is flat, a call's name followed by its authorization, so two calls give four
    // entries. It proves both the order and that the header goes with each call.
    EXPECT_EQ(pair.Requetes(), (QStringList{u"Echo"_qs, auth, u"Upload"_qs, auth}));
    const QJsonObject envoi = pair.Envoi(u"abc.zip"_qs);
    // toHex gives lower case, so the received digest is lowered first and either case is accepted.
    EXPECT_EQ(envoi[u"HashMD5"_qs].toString().toLower(),
              QString::fromLatin1(QCryptographicHash::hash(zip, QCryptographicHash::Md5).toHex()));
    EXPECT_EQ(envoi[u"NbFichiersDsZip"_qs].toString(), u"2"_qs);
    EXPECT_EQ(envoi[u"TailleFichiers"_qs].toString(), QString::number(zip.size()));
    EXPECT_EQ(envoi[u"CheminCompletBaseTravail"_qs].toString(), c.CheminCompletBaseDeTravail);
    // Nothing here sets an extension; the member must then be absent, not present with an empty
    // value.
    EXPECT_FALSE(envoi.contains(u"ExtensionXml"_qs));
    // Digest and size are what the client says it sent. Only the stored bytes show what really
    // arrived.
    QFile recu(pair.Zip(u"abc.zip"_qs));
    ASSERT_TRUE(recu.open(QIODevice::ReadOnly));
    EXPECT_EQ(recu.readAll(), zip);
    // The null pointer stands for "no exception caught". The same argument after a wrong Echo
    // answer gives a failure text further down, so the outcome comes from the client's own state.
    EXPECT_EQ(c.ConstruitMessageIntelligible(nullptr),
              u"Export réussi\r\n\r\nL'export des fichiers vers Semravel s'est déroulé avec succès"_qs);
    EXPECT_EQ(c.CodeStatut, 1);
}

// Each case forces one answer from its peer and checks the text made from the exception. 401, 403
// and a wrong identity share one text, 502 shows its code, and a fault without a sentence of its
// own is shown by its name.
TEST(ClientSemravel, StatusesAndFaultsBecomeTheirReadableMessages) {
    const struct {
        const char* nom;
        QStringList options;
        QString message;
    } cas[] = {
        {"401",
         {u"--statut"_qs, u"401"_qs},
         u"L'authentification au service d'export vers Semravel a échoué."_qs},
        {"403",
         {u"--statut"_qs, u"403"_qs},
         u"L'authentification au service d'export vers Semravel a échoué."_qs},
        {"wrong identity",
         {u"--identite"_qs, u"AUTRE:MDP"_qs},
         u"L'authentification au service d'export vers Semravel a échoué."_qs},
        {"404",
         {u"--statut"_qs, u"404"_qs},
         u"Le service d'export vers Semravel n'est pas accessible. Veuillez vérifier votre numéro "
         u"d'hébergement dans le menu  : Fichier > Vers Semravel HEBERGE"_qs},
        {"502",
         {u"--statut"_qs, u"502"_qs},
         u"\r\nVérifiez que vous pouvez depuis Internet Explorer vous connecter à la plateforme "
         u"www.semravel.invalid\r\nUne exception SOAP a été déclenchée - Code Statut : 502\r\n"_qs},
        {"MD5",
         {u"--faute"_qs, u"FileHashMd5FaultException"_qs},
         u"Message du serveur : La signature MD5 des fichiers est incorrecte"_qs},
        {"size",
         {u"--faute"_qs, u"FileSizeFaultException"_qs},
         u"Message du serveur : La taille des fichiers est incorrecte"_qs},
        {"name",
         {u"--faute"_qs, u"FileNameFaultException"_qs},
         u"Message du serveur : Le nom du fichier est incorrect"_qs},
        {"count",
         {u"--faute"_qs, u"FileNbInZipFileFaultException"_qs},
         u"Message du serveur : Le nombre de fichiers zippés est incorrect."_qs},
        {"maintenance",
         {u"--faute"_qs, u"ServerSideFaultException"_qs},
         u"Message du serveur : Le service d'export vers Semravel est actuellement indisponible (maintenance "
         u"du "
         u"serveur)"_qs},
        {"another fault",
         {u"--faute"_qs, u"ExtensionXmlFaultException"_qs},
         u"Message du serveur : ExtensionXmlFaultException"_qs},
    };
    const QByteArray zip = ZipDeDeuxFichiers();
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        // The forced answer is an option of the peer's construction, hence a new peer and a new
        // client for each case.
        test::PairSemravel pair(k.options);
        ASSERT_TRUE(pair.Pret());
        TExportDBF c = Client(pair);
        c.NbFichiersZippes = 2;
        c.NomFichier = u"abc.zip"_qs;
        try {
            c.EnvoiFlux(zip);
            // Reached only if EnvoiFlux returns normally; without it a client that swallowed the
            // answer would pass.
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            // The message is built inside the handler because the pointer is valid only while the
            // caught exception lives.
            EXPECT_EQ(c.ConstruitMessageIntelligible(&e), cEchecExport + k.message);
            // 0 after a failure, against 1 after the successful upload above.
            EXPECT_EQ(c.CodeStatut, 0);
        }
    }
}

TEST(ClientSemravel, TheUploadTellsTheServiceWhatItSentSoABadMemberIsRefused) {
    // A count that does not match the zip's: the service's check answers its fault.
    test::PairSemravel pair;
    ASSERT_TRUE(pair.Pret());
    TExportDBF c = Client(pair);
    // The zip holds 2 files and 25 are announced.
    c.NbFichiersZippes = 25;
    c.NomFichier = u"abc.zip"_qs;
    EXPECT_THROW(c.EnvoiFlux(ZipDeDeuxFichiers()), EFauteServiceSemravel);
    // An empty zip is not sent at all.
    const int avant = pair.Requetes().size();
    // The number of requests was taken after the refused upload, which left its own entries. An
    // unchanged number shows that the empty zip made no call, and the result is false without an
    // exception.
    EXPECT_FALSE(c.EnvoiFlux({}));
    EXPECT_EQ(pair.Requetes().size(), avant);
}

// The client names the same base in each case; only the peer's options change the answer. A
// service that has received nothing yet answers true, so a first export is not held back.
TEST(ClientSemravel, TheLastBaseReceivedDecidesWhetherTheExportConcernsTheCurrentOne) {
    const struct {
        const char* nom;
        QStringList options;
        bool concerne;
    } cas[] = {
        {"nothing received yet", {}, true},
        {"the same base", {u"--base-courante"_qs, u"/srv/a.orv"_qs}, true},
        {"another base", {u"--base-courante"_qs, u"/srv/b.orv"_qs, u"--different"_qs}, false},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        test::PairSemravel pair(k.options);
        ASSERT_TRUE(pair.Pret());
        TExportDBF c = Client(pair);
        c.CheminCompletBaseDeTravail = u"/srv/a.orv"_qs;
        EXPECT_EQ(c.LExportConcerneLaBaseCourante(), k.concerne);
    }
}

TEST(ClientSemravel, AnUntrustedCertificateOrPlainHttpSendsNothing) {
    test::PairSemravel pair;
    ASSERT_TRUE(pair.Pret());
    TExportDBF c = Client(pair);
    // Without the peer's authorities its certificate cannot be verified, and the call must throw
    // instead of returning false.
    c.FichierAutorites.clear();
    EXPECT_THROW(c.ServeurActif(), EExceptionWinhttp);
    // A new client brings the authorities back, so the second refusal is due to the scheme alone.
    c = Client(pair);
    c.AdresseServiceWeb.replace(u"https:"_qs, u"http:"_qs);
    EXPECT_THROW(c.ServeurActif(), EExceptionWinhttp);
    // Neither attempt may become a request, since a request would carry the authorization header.
    EXPECT_TRUE(pair.Requetes().isEmpty());
}

// The call itself succeeds and only the Echo text is unexpected: ServeurActif then returns false,
// where a failed connection throws.
TEST(ClientSemravel, AServiceThatAnswersOtherwiseIsNotActive) {
    test::PairSemravel pair({u"--echo"_qs, u"Autre"_qs});
    ASSERT_TRUE(pair.Pret());
    TExportDBF c = Client(pair);
    EXPECT_FALSE(c.ServeurActif());
    // It answers at its address: the connection works, the service does not.
    EXPECT_EQ(c.ConstruitMessageIntelligible(nullptr),
              cEchecExport + u"La connexion au service d'export vers Semravel a échoué."_qs);
}

// --- the dispatch

class ExportAutoSemravel : public testing::Test {
protected:
    // The planning comes first, because Taches() reaches through Planning.Base. The base's path is
    // placed in the temporary folder, as are the destinations that the runs accept.
    void SetUp() override {
        ASSERT_TRUE(Dossier.isValid());
        Planning = test::GenererPlanning(test::TDescriptionPlanning::Minuscule());
        Planning.Base->ObjetRequis<TParametresLibelleHeure>()->InitialiserValeurs();
        Persistance.Chemin = Dossier.filePath(u"Planning.orv"_qs);
        // The parameters are given the address of a fixture member. Members are destroyed in
        // reverse order, Persistance before Planning, so TearDown takes the address back first.
        Taches()->SetPersistance(&Persistance);
        Journaux = Creer<test::TJournauxTemoin>();
        // The dictionary is shared by the whole process: the witness registered here must be
        // removed in TearDown, or later tests would find it.
        TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                           static_cast<IJournauxEvenements*>(Journaux.get()));
        // The export asks for the base through the callback at run time. The folder given second
        // holds the place the tests write to; a destination outside it is refused in the last
        // test.
        Export = std::make_unique<TExportSemravelAutomatiqueOV>(
            [this](QString&) { return Planning.Base.get(); }, Dossier.path());
    }
    void TearDown() override {
        TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
        Taches()->SetPersistance(nullptr);
    }
    TParametresTaches* Taches() { return Planning.Base->ObjetRequis<TParametresTaches>(); }
    // Works on a copy of the settings and stores it back, so the fields not named here keep their
    // values.
    void Programmer(bool AActif, F AFrequence, const QString& ARepertoire) {
        TParametresExportAutoSemravel p = Taches()->ExportAutoSemravel();
        p.Actif = AActif;
        p.Frequence = AFrequence;
        p.Repertoire = ARepertoire;
        Taches()->SetExportAutoSemravel(p);
    }
    QString Sortie() const { return Dossier.filePath(u"semravel"_qs); }
    // A folder that does not exist lists nothing and counts 0, which the case without its folder
    // relies on.
    int Fichiers() const { return QDir(Sortie()).entryList({u"Tarquo_*.dbf"_qs}, QDir::Files).size(); }

    // The order of these members matters: Export, declared last, is destroyed before the planning
    // its callback reads, and the folder goes last.
    QTemporaryDir Dossier;
    test::TPlanningGenere Planning;
    test::TPersistanceParametresFactice Persistance;
    Ref<test::TJournauxTemoin> Journaux;
    std::unique_ptr<TExportSemravelAutomatiqueOV> Export;
};

// A run needs an active export, a trigger equal to the chosen frequency, and a timed frequency.
// "On closing" is active and matches its trigger, yet does nothing. An export that is not due
// leaves no entry, while one that is due and finds no folder leaves an anomaly.
TEST_F(ExportAutoSemravel, OnlyAnActiveTimedExportRunsOnItsTriggerAndJournalsItsOutcome) {
    const QString succes = u"Export|Informations|"_qs + cTitreSemravel + u"|Succès de l'opération|1"_qs;
    const QString echec = u"Export|Anomalie|"_qs + cTitreSemravel + u"|Echec de l'opération|1"_qs;
    const struct {
        const char* nom;
        bool actif;
        F frequence, declencheur;
        bool dossier;
        QStringList journal;
        int fichiers;
    } cas[] = {
        {"inactive", false, F::FE_HeureFixe, F::FE_HeureFixe, true, {}, 0},
        {"another trigger", true, F::FE_HeureFixe, F::FE_IntervalleRegulier, true, {}, 0},
        {"on closing", true, F::FE_Fermeture, F::FE_Fermeture, true, {}, 0},
        {"on saving", true, F::FE_Enregistrement, F::FE_Enregistrement, true, {}, 0},
        {"at a fixed hour", true, F::FE_HeureFixe, F::FE_HeureFixe, true, {succes}, 25},
        {"at intervals", true, F::FE_IntervalleRegulier, F::FE_IntervalleRegulier, true, {succes}, 25},
        {"its folder gone", true, F::FE_HeureFixe, F::FE_HeureFixe, false, {echec}, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case starts without the folder, so files written by the case before are not
        // counted.
        QDir(Sortie()).removeRecursively();
        if (c.dossier) QDir().mkpath(Sortie());
        Journaux->Evenements.clear();
        Programmer(c.actif, c.frequence, Sortie());
        Export->ExporterSemravelAutomatique(c.declencheur);
        // The whole list is compared, so a second entry for the same run would fail too.
        EXPECT_EQ(Journaux->Evenements, c.journal);
        EXPECT_EQ(Fichiers(), c.fichiers);
    }
}

// The other folder exists and can be written to, so its place is the only reason left for the
// refusal.
TEST_F(ExportAutoSemravel, AFolderOutsideTheAllowedPlacesIsRefusedAtRunTime) {
    QTemporaryDir ailleurs;
    Programmer(true, F::FE_HeureFixe, ailleurs.path());
    Export->ExporterSemravelAutomatique(F::FE_HeureFixe);
    EXPECT_EQ(Journaux->Evenements,
              QStringList{u"Export|Anomalie|"_qs + cTitreSemravel + u"|Echec de l'opération|1"_qs});
    EXPECT_TRUE(QDir(ailleurs.path()).entryList(QDir::Files).isEmpty());
}

}  // namespace
}  // namespace orv
