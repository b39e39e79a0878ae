/*
 * Drives the software update logic against a local web peer whose replies are scripted, and checks
 * what the administrator is told, what is requested and what is stored. The fixture writes the
 * peer's address into the session settings and registers the application's identity; a test then
 * scripts a reply, runs the check and reads back the notice, the peer's list of requests or the
 * window's model. Settings, registered extension, program folder and window hook are process-wide,
 * so they are set before the call under test and put back afterwards. The tests of the window and
 * of the download gauge build the real form on top of the same model.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/InformationApplication.h"
#include "foundation/settings/RegistreParametres.h"
#include "messaging/MajLogiciel.h"
#include "messaging/forms/FicheSkinMAJAuto.h"
#include "platform/Shell.h"
#include "support/BoucleEvenements.h"
#include "support/MessagesSimplesTemoin.h"
#include "support/PairsTls.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/ControlesPack.h"

using namespace orv;
using namespace Qt::StringLiterals;

namespace {

class InformationServeur : public TInformationApplication {
public:
    // AProduit replaces the product name alone; the name handed to the base constructor stays the
    // same. Tests pass another product to reach the behaviour of a component that need not match
    // exactly.
    explicit InformationServeur(const QString& AProduit = u"Orvelane"_s)
        : TInformationApplication(TypeVersion({9, 1, 2, 3}), u"Orvelane"_s) {
        FNomProduit = AProduit;
        FGenreApplication = 2;
        FCodePays = u"FR"_s;
    }
};

// Keeps the window's model instead of showing it.
class MajTemoin : public TMAJAuto {
public:
    using TMAJAuto::TMAJAuto;
    // Tells a check that ended in silence (0) from one that had something to show (1).
    int Affichages = 0;

protected:
    // Returning at once keeps the test from blocking on a modal window, and the notice stays in
    // the object for the test to read.
    int AfficherFiche() override {
        ++Affichages;
        return 0;
    }
};

QByteArray Offre(const char* ARacine, int ARelease, const char* ADetail = "http://exemple.fr/notes",
                 const QString& APaquet = u"https://exemple.fr/paquet.deb"_s) {
    return QStringLiteral(
               "<%1><URLDetailMAJ>%2</URLDetailMAJ><URL>%4</URL>"
               "<VersionCommerciale>Orvelane 2027</VersionCommerciale><Version>9</Version>"
               "<SousVersion>1</SousVersion><Release>2</Release><SousRelease>%3</SousRelease>"
               "<DateMAJ>01/12/2026</DateMAJ></%1>")
        .arg(QString::fromLatin1(ARacine), QString::fromLatin1(ADetail))
        .arg(ARelease)
        .arg(APaquet)
        .toUtf8();
}

class MajLogicielTest : public ::testing::Test {
protected:
    // The settings store has to exist before the values are written to it. A failed assertion here
    // skips the test body, but TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(m_pair.Pret());
        InitialiserRegistre(TypeVersion({9, 3}, u"EssaiMajLogiciel"_s), 10);
        EcrireValeurSession(u"URL Mise A Jour"_s, m_pair.Url());
        EcrireValeurSession(u"Hote Editeur"_s, u"localhost"_s);
        // Emptied so that a switch written by an earlier test does not decide the outcome of this
        // one.
        EcrireValeurSession(u"MAJ Automatique"_s, {});
        // Removed first, so that the identity registered next is the one found under this IID.
        TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
        TSingletonDictionnaireExtensions::AjouterExtension(
            IInformationApplication::IID, static_cast<IInformationApplication*>(Creer<InformationServeur>()));
        // The check refuses to run from a folder that is not on a local disk, so the tests start
        // from the folder of their own executable.
        TMajLogicielSW::DefinirDossierProgramme(QCoreApplication::applicationDirPath());
    }
    // Undoes the process-wide state in reverse order, with the settings store released last.
    void TearDown() override {
        TMajLogicielSW::DefinirDossierProgramme({});
        TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
        LibererRegistre();
    }
    // Built anew with the fixture for each test, so the list of requests starts empty and the
    // counts below are exact.
    test::PairWeb m_pair;
};

}  // namespace

TEST_F(MajLogicielTest, TheOfferedVersionDecidesWhatTheAdministratorIsTold) {
    const struct {
        const char* nom;
        QByteArray reponse;
        TypeMajOptionsRecherche options;
        const char16_t* avis;
    } cas[] = {
        {"newer", Offre("MiseAJour", 4), OptionMaj(MajOR_VersionSuperieure),
         u"Nouvelle mise à jour disponible : Orvelane 2027  1.2.4\r\nUne nouvelle mise à jour est disponible "
         u"depuis "
         u"le 01/12/2026 sur le site localhost."},
        {"same", Offre("MiseAJour", 3), OptionMaj(MajOR_VersionSuperieure),
         u"Cette application est bien dans la même version que les autres applications :  Orvelane Orvelane  "
         u"1.2.3."
         u"\r\nUne mise à jour plus récente est peut-être disponible sur le site KESTRANY."},
        {"same, exact", Offre("MiseAJour", 3), OptionMaj(MajOR_VersionExacte),
         u"Cette application est bien dans la même version que les autres applications :  Orvelane Orvelane  "
         u"1.2.3."
         u"\r\nUne mise à jour plus récente est peut-être disponible sur le site KESTRANY."},
        {"another root", Offre("Autre", 9), OptionMaj(MajOR_VersionSuperieure),
         u"Cette application est bien dans la même version que les autres applications :  Orvelane Orvelane  "
         u"1.2.3."
         u"\r\nUne mise à jour plus récente est peut-être disponible sur le site KESTRANY."},
    };
    for (const auto& c : cas) {
        m_pair.Repondre(u"DemanderURLMiseAJour"_s, c.reponse);
        // The first argument tells a check at start (true) from one asked for by the user (false).
        MajTemoin maj(false, TypeVersion({9, 1, 2, 3}), c.options);
        // False even for the newer offer, so the result alone does not tell the rows apart; the
        // notice does.
        EXPECT_FALSE(maj.MettreAJour()) << c.nom;
        EXPECT_EQ(maj.Avis(), QString::fromUtf16(c.avis)) << c.nom;
        EXPECT_EQ(maj.Affichages, 1) << c.nom;
    }
    // Stops here if nothing was sent, since the next check reads the first request.
    ASSERT_FALSE(m_pair.Demandes().isEmpty());
    // The text compared ends at the opening MagicKey tag, so the value of the key is left out of
    // the check.
    EXPECT_TRUE(m_pair.Demandes()[0].contains(
        "<DemandeUrlMaj><Produit>Orvelane</Produit><Composant>SERVEUR</Composant><Langue>fr</Langue>"
        "<Version>9</Version><SousVersion>1</SousVersion><Release>2</Release><SousRelease>3</SousRelease>"
        "<MagicKey>"))
        << m_pair.Demandes()[0].toStdString();

    // At start an up-to-date program shows nothing.
    m_pair.Repondre(u"DemanderURLMiseAJour"_s, Offre("MiseAJour", 3));
    // Same reply and option as the "same" row, which showed its notice once; the start flag is
    // what silences it.
    MajTemoin auLancement(true, TypeVersion({9, 1, 2, 3}), OptionMaj(MajOR_VersionSuperieure));
    auLancement.MettreAJour();
    EXPECT_EQ(auLancement.Affichages, 0);

    // An older offer than the program's own: a version that was never produced.
    m_pair.Repondre(u"DemanderURLMiseAJour"_s, Offre("MiseAJour", 1));
    MajTemoin ancienne(false, TypeVersion({9, 1, 2, 3}), 0);
    EXPECT_THROW(ancienne.MettreAJour(), EExceptionControleVersionNonProduite);
}

TEST_F(MajLogicielTest, MajAutoRunsOnlyFromALocalDiskAndAtStartOnlyWhenSwitchedOn) {
    m_pair.Repondre(u"DemanderURLMiseAJour"_s, Offre("MiseAJour", 4));
    QString avis;
    // /proc is a virtual file system, so it stands for a folder that is on no local disk.
    TMajLogicielSW::DefinirDossierProgramme(u"/proc"_s);
    EXPECT_FALSE(ProgrammeSurDisqueLocal());
    EXPECT_FALSE(TMajLogicielSW::MAJAuto(true, false, TypeVersion({9, 1, 2, 3}), 0, &avis));
    EXPECT_TRUE(m_pair.Demandes().isEmpty()) << "a network or virtual folder answers at once";
    // Put back before going on, otherwise the calls below would stop at the disk check and prove
    // nothing about the switch.
    TMajLogicielSW::DefinirDossierProgramme(QCoreApplication::applicationDirPath());

    EcrireMiseAJourAutomatique(false);
    // The second argument marks a check at start; it is the one that obeys the switch.
    EXPECT_FALSE(TMajLogicielSW::MAJAuto(true, true, TypeVersion({9, 1, 2, 3}), 0, &avis));
    EXPECT_TRUE(m_pair.Demandes().isEmpty()) << "switched off at start";
    EXPECT_FALSE(TMajLogicielSW::MAJAuto(true, false, TypeVersion({9, 1, 2, 3}), 0, &avis));
    EXPECT_EQ(m_pair.Demandes().size(), 1) << "on demand it runs anyway";
    EXPECT_TRUE(avis.startsWith(u"Nouvelle mise à jour disponible : "));

    EcrireMiseAJourAutomatique(true);
    EXPECT_FALSE(TMajLogicielSW::MAJAuto(true, true, TypeVersion({9, 1, 2, 3}), 0, &avis))
        << "nothing is ever installed, so the program never ends for it";
    // One request from the call on demand and one from this start: the switch now lets the start
    // through.
    EXPECT_EQ(m_pair.Demandes().size(), 2);

    // The service's fault reaches the administrator with its text.
    m_pair.Faute(u"DemanderURLMiseAJour"_s, "base des versions hors ligne");
    // The result is not looked at here, because the fault is reported through the notice.
    TMajLogicielSW::MAJAuto(true, false, TypeVersion({9, 1, 2, 3}), 0, &avis);
    EXPECT_EQ(
        avis,
        u"Une erreur est survenue pendant la mise à jour du logiciel.\r\n\r\nMessage du serveur : base des "
        u"versions hors ligne");
}

// The update window opens only with a person to see it and the window layer's window
// installed, and what the person chose there is kept; otherwise (service mode, the core
// alone) the offer goes to the notice that the caller journals, and nothing is changed.
TEST_F(MajLogicielTest, AnOfferOpensTheWindowOnlyWithAPersonAndTheWindowLayer) {
    // Static so that the lambda below can count without capturing: a lambda with a capture would
    // not convert to the plain function pointer that the hook takes.
    static int ouvertures = 0;
    // The person ticks the notices at start and closes with "yes".
    const auto fiche = [](TMAJAuto& AMaj) {
        ++ouvertures;
        AMaj.Modele().AlerteMaj = true;
        return MS_ReponseOui;
    };
    // The four combinations of person and window. The last column shows that the choice made in
    // the window is stored: the switch starts at "0" and turns to "1" only where the window opened
    // and ticked AlerteMaj.
    const struct {
        const char* nom;
        bool personne;
        bool fenetre;
        int ouvertures;
        const char16_t* interrupteur;  // the switch afterwards
    } cas[] = {
        {"service mode", false, true, 0, u"0"},
        {"no window layer", true, false, 0, u"0"},
        {"neither", false, false, 0, u"0"},
        {"a person at the window", true, true, 1, u"1"},
    };
    // One scripted reply serves all four rows, as the peer goes on giving it until another is set.
    m_pair.Repondre(u"DemanderURLMiseAJour"_s, Offre("MiseAJour", 4));
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ouvertures = 0;
        // Reset for each row, so that a "1" read afterwards can come only from the window.
        EcrireMiseAJourAutomatique(false);
        // The presence of this witness is what counts as a person. It is destroyed at the end of
        // the iteration, so it does not leak into the next row.
        std::optional<test::MessagesSimplesTemoin> personne;
        if (c.personne) personne.emplace();
        // The unary plus turns the lambda into a function pointer, giving both branches of the
        // conditional a common type.
        DefinirFicheMiseAJour(c.fenetre ? +fiche : nullptr);
        QString avis;
        EXPECT_FALSE(TMajLogicielSW::MAJAuto(true, false, TypeVersion({9, 1, 2, 3}), 0, &avis));
        // Taken away before the checks, as the hook is global and would otherwise remain for later
        // tests.
        DefinirFicheMiseAJour(nullptr);
        EXPECT_EQ(ouvertures, c.ouvertures);
        // The notice is filled in every row, including the one where the window opened, so a
        // caller can journal it in all cases.
        EXPECT_TRUE(avis.startsWith(u"Nouvelle mise à jour disponible : Orvelane 2027"))
            << avis.toStdString();
        if (personne) EXPECT_TRUE((*personne)->Messages.isEmpty()) << "no box stands in for the window";
        EXPECT_EQ(LireValeurSession(u"MAJ Automatique"_s), QString::fromUtf16(c.interrupteur));
    }
}

TEST_F(MajLogicielTest, UpdateCommandsRefuseAnUnsavedBaseAndTheSwitchFlips) {
    QString avis;
    // The second argument says that the base has unsaved changes; the refusal comes before any
    // request is sent.
    EXPECT_FALSE(LancerMiseAJour(TypeVersion({9, 1, 2, 3}), true, &avis));
    EXPECT_EQ(avis, u"Vous devez enregistrer la base avant de lancer la mise à jour de Orvelane.");
    EXPECT_TRUE(m_pair.Demandes().isEmpty());

    // Starts from whatever the current state is instead of assuming one: one flip must change it
    // and a second must bring it back.
    const bool avant = MiseAJourAutomatiqueActive();
    BasculerMiseAJourAutomatique();
    EXPECT_NE(MiseAJourAutomatiqueActive(), avant);
    BasculerMiseAJourAutomatique();
    EXPECT_EQ(MiseAJourAutomatiqueActive(), avant);
    EXPECT_EQ(LireValeurSession(u"MAJ Automatique"_s), avant ? u"1" : u"0");
}

// An offered version equal to the program's own is never an update, whatever the options
// and whether or not the component is one that must match exactly: at most a version that
// was never produced, which says nothing.
TEST_F(MajLogicielTest, AnEqualVersionIsNeverAnUpdate) {
    // Runs all four option sets for both products, eight combinations in which the version offered
    // equals the program's.
    const struct {
        const char* nom;
        TypeMajOptionsRecherche options;
    } options[] = {{"none", 0},
                   {"higher", OptionMaj(MajOR_VersionSuperieure)},
                   {"exact", OptionMaj(MajOR_VersionExacte)},
                   {"both", TypeMajOptionsRecherche(OptionMaj(MajOR_VersionSuperieure) |
                                                    OptionMaj(MajOR_VersionExacte))}};
    m_pair.Repondre(u"DemanderURLMiseAJour"_s, Offre("MiseAJour", 3));
    for (const char16_t* produit : {u"Orvelane", u"Autre"}) {
        TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
        TSingletonDictionnaireExtensions::AjouterExtension(
            IInformationApplication::IID,
            static_cast<IInformationApplication*>(Creer<InformationServeur>(QString::fromUtf16(produit))));
        for (const auto& o : options) {
            SCOPED_TRACE(QString::fromUtf16(produit).toStdString() + ", " + o.nom);
            MajTemoin maj(false, TypeVersion({9, 1, 2, 3}), o.options);
            // Has to come first: it fetches the offer that VersionOfferte and VersionAInstaller
            // then work on.
            maj.DemanderUrlMaj();
            // Proves that the reply was read. Without it, an offer that failed to load could also
            // give "no update" and the test would pass for the wrong reason.
            ASSERT_EQ(maj.VersionOfferte().EnChaine().toStdString(), "9.1.2.3");
            bool aInstaller = false;
            // Either outcome is accepted, a plain false or this one exception; an exception of
            // another type still fails the test.
            try {
                aInstaller = maj.VersionAInstaller();
            } catch (const EExceptionControleVersionNonProduite&) {
                aInstaller = false;  // a version never produced: no update either
            }
            EXPECT_FALSE(aInstaller);
        }
    }
}

// The check towards a newer controller runs on demand under the automatic update's switch,
// with an equal version meaning no update (the exact option alone): for a component that
// need not match exactly, the program's own version is then a version never produced, and
// nothing is said; under the "higher" option it would be told it is up to date.
TEST_F(MajLogicielTest, TheCheckTowardsTheControllerFollowsTheSwitchAndTheExactOption) {
    QString avis;
    EcrireMiseAJourAutomatique(false);
    m_pair.Repondre(u"DemanderURLMiseAJour"_s, Offre("MiseAJour", 4));
    EXPECT_FALSE(MiseAJourVersControleur(TypeVersion({9, 1, 2, 4}), &avis));
    EXPECT_TRUE(m_pair.Demandes().isEmpty()) << "switched off";

    EcrireMiseAJourAutomatique(true);
    EXPECT_FALSE(MiseAJourVersControleur(TypeVersion({9, 1, 2, 4}), &avis));
    ASSERT_EQ(m_pair.Demandes().size(), 1);
    EXPECT_TRUE(avis.startsWith(u"Nouvelle mise à jour disponible : ")) << avis.toStdString();

    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    TSingletonDictionnaireExtensions::AjouterExtension(
        IInformationApplication::IID,
        static_cast<IInformationApplication*>(Creer<InformationServeur>(u"Autre"_s)));
    m_pair.Repondre(u"DemanderURLMiseAJour"_s, Offre("MiseAJour", 3));
    // Still holds the previous notice; cleared so that the empty text checked below is the result
    // of this call.
    avis.clear();
    EXPECT_FALSE(MiseAJourVersControleur(TypeVersion({9, 1, 2, 3}), &avis));
    // The second request shows that the silence comes from comparing versions, not from a switch
    // that is off.
    EXPECT_EQ(m_pair.Demandes().size(), 2);
    EXPECT_EQ(avis, QString());
}

// The package comes from the https peer, verified against the test authority: the gauge
// moves through intermediate values while it arrives and ends full.
TEST_F(MajLogicielTest, TheDownloadGaugeAdvancesAndEndsFull) {
    const test::AutoriteEssai& autorite = test::AutoriteEssai::Instance();
    ASSERT_TRUE(autorite.Valide());
    // A second peer, with its own certificate and key, delivers the package, while m_pair goes on
    // answering the version request.
    test::PairWeb tls({u"--cert"_s, autorite.CertificatServeur(), u"--cle"_s, autorite.CleServeur()});
    ASSERT_TRUE(tls.Pret());
    // The download accepts the peer because its authority is named in this setting; the end of the
    // test empties it to get the refusal.
    EcrireValeurSession(u"Autorites Editeur"_s, autorite.Ca());
    // 8 MiB, or 8388608 bytes: large enough for the gauge to be seen between 0 and 100. The number
    // is also the last part of the address, and so becomes the name of the file saved.
    constexpr int cTaille = 8 * 1024 * 1024;
    const QString paquet = QStringLiteral("https://localhost:%1/octets/%2").arg(tls.Port()).arg(cTaille);
    m_pair.Repondre(u"DemanderURLMiseAJour"_s, Offre("MiseAJour", 4, "http://exemple.fr/notes", paquet));
    MajTemoin maj(false, TypeVersion({9, 1, 2, 3}), 0);
    maj.DemanderUrlMaj();
    maj.Modele().Proposer(u"Orvelane 2027"_s, maj.VersionOfferte(), u"01/12/2026"_s, {}, u"localhost"_s);
    // The window's kit gauge, as the person sees it after each move.
    TFicheSkinMAJAuto fiche(maj);
    fiche.show();
    std::vector<int> jauges;
    // The window has already put its own handler here. It is kept and called first by the
    // replacement, otherwise the gauge would not move and the values recorded would say nothing.
    const std::function<void()> vue = maj.SurProgression;
    ASSERT_TRUE(vue);
    bool capturee = false;
    maj.SurProgression = [&] {
        vue();
        jauges.push_back(fiche.KXbsSkinGauge->value());
        // Takes a single picture, at the first value from 30 to 70, so that it shows a download
        // under way.
        if (!capturee && jauges.back() >= 30 && jauges.back() <= 70) {
            const QString captures = QCoreApplication::applicationDirPath() + u"/captures/"_s;
            QDir().mkpath(captures);
            capturee = fiche.grab().toImage().save(captures + u"FicheMAJAutoTelechargement.png"_s);
        }
    };
    QTemporaryDir dossier;
    ASSERT_TRUE(maj.TelechargeLaVersion(dossier.path()));
    EXPECT_TRUE(fiche.KXbsSkinGauge->isVisible());
    EXPECT_EQ(QFileInfo(dossier.filePath(QString::number(cTaille))).size(), cTaille);
    ASSERT_FALSE(jauges.empty());
    EXPECT_EQ(jauges.back(), 100);
    // Equal neighbours are allowed, but a step backwards fails.
    EXPECT_TRUE(std::is_sorted(jauges.begin(), jauges.end()));
    EXPECT_TRUE(std::any_of(jauges.begin(), jauges.end(), [](int j) { return j > 0 && j < 100; }))
        << "the gauge shows the download under way";
    EXPECT_TRUE(maj.Modele().ProgressionReussie);

    // Without the test authority the package is refused, and the gauge goes no further.
    EcrireValeurSession(u"Autorites Editeur"_s, {});
    // A fresh object, so that its gauge starts at 0 and owes nothing to the download that
    // succeeded.
    MajTemoin refuse(false, TypeVersion({9, 1, 2, 3}), 0);
    refuse.DemanderUrlMaj();
    EXPECT_THROW(refuse.TelechargeLaVersion(dossier.path()), EExceptionEchecTelech);
    EXPECT_EQ(refuse.Modele().Jauge, 0);
}

// A failed connection is told by what still answers: the maker's site reached by a forced
// check means the service itself failed; silence from the site, that it is unavailable.
TEST_F(MajLogicielTest, TheConnectionDiagnosisAsksTheMakersSite) {
    const QString generique = u"Une erreur est survenue pendant la mise à jour du logiciel."_s;
    const QString details = u"\r\n\r\nDétails : \r\nDélai dépassé"_s;
    // Holds a port where nothing listens, for the whole test, so the silent site refuses at once.
    const test::PortSansEcoute sansEcoute;
    const struct {
        const char* Nom;
        QString Site;
        QString Texte;
    } cas[] = {
        {"the site answers", m_pair.Url(u"/statut/200"_s), generique + details},
        {"an error status is an answer too", m_pair.Url(u"/statut/503"_s), generique + details},
        {"the site is silent", QStringLiteral("http://127.0.0.1:%1/").arg(sansEcoute.Port()),
         LoadResString(MajAuto_RS_Indisponible) + details},
    };
    for (const auto& c : cas) {
        // The diagnosis is static and takes the site from the settings, so each row only has to
        // write this value first.
        EcrireValeurSession(u"Site Editeur"_s, c.Site);
        EXPECT_EQ(TMAJAuto::DiagnostiquerConnexion(u"Délai dépassé"_s), c.Texte) << c.Nom;
    }
    EcrireValeurSession(u"Site Editeur"_s, {});
}

// Needs no fixture: the model works without settings or peer. Percentages are rounded, not cut: 2
// of 3 is 66.67 and gives 67, and 1 of 3 gives 33. A total of zero or below leaves the gauge at 0,
// which also avoids the division.
TEST(ModeleMAJAuto, GaugeFollowsProgressAndStaysAtZeroWithoutATotal) {
    TModeleMAJAuto m;
    const struct {
        int64_t fait, attendu;
        int jauge;
    } cas[] = {{5, 0, 0}, {5, -1, 0}, {1, 3, 33}, {2, 3, 67}, {3, 3, 100}};
    for (const auto& c : cas) {
        m.Progression(c.fait, c.attendu);
        EXPECT_EQ(m.Jauge, c.jauge) << c.fait << "/" << c.attendu;
    }
    m.Lien = u"https://exemple.fr/notes"_s;
    EXPECT_FALSE(m.LienOuvrable()) << "only an http address opens";
    // The scheme is matched without regard to case.
    m.Lien = u"HTTP://exemple.fr/notes"_s;
    EXPECT_TRUE(m.LienOuvrable());
}

TEST_F(MajLogicielTest, WindowShowsBothModesOffscreen) {
    const QString dossier = QCoreApplication::applicationDirPath() + u"/captures/"_s;
    QDir().mkpath(dossier);
    // The models are filled by hand in this test, so no reply is scripted and no request is
    // needed.
    TMAJAuto offre(false, TypeVersion({9, 1, 2, 3}), 0);
    offre.Modele().Proposer(u"Orvelane 2027"_s, TypeVersion({9, 1, 2, 4}), u"01/12/2026"_s,
                            u"http://exemple.fr/n"_s, u"www.kestrany.fr"_s);
    TFicheSkinMAJAuto fiche(offre);
    fiche.show();
    // Lets the pending show and layout events run before visibility and captions are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(fiche.BtnFermer->Caption(), u"Télécharger la mise à jour");
    EXPECT_TRUE(fiche.BtnFermer->isVisible());
    EXPECT_TRUE(fiche.LabelVersionDisponible->text().startsWith(u"Nouvelle mise à jour disponible : "));
    EXPECT_TRUE(fiche.grab().toImage().save(dossier + u"FicheMAJAutoOffre.png"_s));
    // The detail link opens its http address with the desktop.
    QStringList ouverts;
    // Replaces the desktop's opener with a recorder, so that no browser starts, and keeps the old
    // one to restore it after the click.
    const auto ancien = platform::Shell::SetOpener([&](const QString& ACible) {
        ouverts << ACible;
        return true;
    });
    // The release of the left button alone is enough to trigger the link; no press is sent before
    // it.
    QMouseEvent clic(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(fiche.LienHypertexte, &clic);
    platform::Shell::SetOpener(ancien);
    EXPECT_EQ(ouverts, QStringList{u"http://exemple.fr/n"_s});
    fiche.hide();

    TMAJAuto aJour(false, TypeVersion({9, 1, 2, 3}), 0);
    aJour.Modele().AJour(u"Orvelane"_s, u"Orvelane"_s, TypeVersion({9, 1, 2, 3}));
    TFicheSkinMAJAuto ficheAJour(aJour);
    ficheAJour.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ficheAJour.BtnFermer->isVisible());
    EXPECT_FALSE(ficheAJour.LabelDateMaj->isVisible());
    // The up-to-date window is shorter, as the button and the date line are hidden. The first form
    // is hidden by now but still exists, so its height can be compared.
    EXPECT_LT(ficheAJour.height(), fiche.height());
    EXPECT_TRUE(ficheAJour.grab().toImage().save(dossier + u"FicheMAJAutoAJour.png"_s));
    ficheAJour.hide();
}
