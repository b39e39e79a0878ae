/*
 * Exercises the manager of the users file against real files in a temporary folder: creation,
 * saving at each change, failed saves, lock messages, replacement and registration. Most tests
 * change the base through one manager, then open the same file with a second one, so that what is
 * checked comes from the disk and not from memory. Faults are injected by swapping the file system
 * for a limited scope. The manager, its journal and the password source meet through the shared
 * extension dictionary, so whatever a test registers there has to be removed again.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/runtime/Extensions.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "network/users/GestionNetBaseUtilisateurs.h"
#include "network/users/OrdresModificationBaseUtilisateurs.h"
#include "support/JournauxTemoin.h"
#include "support/SystemeFichiersDefaillant.h"

using namespace orv;

namespace {

class GestionBaseUtilisateursFichier : public ::testing::Test {
protected:
    // A new users file gives its supervisor the program's password.
    void SetUp() override {
        // Must be in place before a test loads a missing file, because that is when the new file
        // is created.
        TSingletonDictionnaireExtensions::AjouterExtension(
            ISourceMotDePasseSuperviseur::IID,
            Ref<ISourceMotDePasseSuperviseur>(Creer<TSourceMotDePasseSuperviseurFixe>(u"superviseur"_qs)));
    }
    void TearDown() override {
        // The dictionary outlives the fixture, so the entry is taken out by its identifier to keep
        // it from reaching later tests.
        TSingletonDictionnaireExtensions::SupprimerExtension(ISourceMotDePasseSuperviseur::IID);
    }
    // Builds the manager without loading anything; each test calls Charger or Instancier itself.
    // The default name matches the one in Chemin, so both refer to the same file when called
    // without arguments.
    std::unique_ptr<TGestionBaseUtilisateurs> Gestionnaire(const QString& ANom = u"utilisateurs.uti"_qs) {
        return std::make_unique<TGestionBaseUtilisateurs>(
            InstanciateurBaseUtilisateursStandard(u"Orvane"_qs, nullptr), ANom, FDossier.path());
    }
    QString Chemin(const QString& ANom = u"utilisateurs.uti"_qs) const { return FDossier.filePath(ANom); }

    // A user added through the table's net form, as a service would.
    static uint32_t AjouterUtilisateur(TGestionBaseUtilisateurs& AGestion, const QString& ANom) {
        TXiUtilisateur* t = AGestion.GetBaseXi()->Utilisateurs();
        TypeUtilisateur u;
        // Initialised first, so that the name and login set next are not overwritten.
        t->InitialiserArticle(&u);
        u.Nom = ANom;
        // The login is derived from the name in the same way as in AUtilisateur, which is what
        // lets that search find the user.
        u.LoginUtilisateur.DepuisChaine(ANom);
        return t->AjouterArticle(u);
    }
    static bool AUtilisateur(TGestionBaseUtilisateurs& AGestion, const QString& ANom) {
        TypeLoginCrypte login;
        login.DepuisChaine(ANom);
        // The search goes by login, not by name, and returns 0 when there is no match.
        return AGestion.GetBaseXi()->Utilisateurs()->ChercherParLogin(login) != 0;
    }

    // Googletest builds a new fixture object for each test, so each one gets its own empty folder,
    // deleted with the object.
    QTemporaryDir FDossier;
};

}  // namespace

TEST_F(GestionBaseUtilisateursFichier, WithoutAFileNameNothingIsLoadedAndNothingTouchesTheDisk) {
    TGestionBaseUtilisateurs gestion(InstanciateurBaseUtilisateursStandard(u"Orvane"_qs, nullptr));
    EXPECT_EQ(gestion.GetNomFichier(), QString());
    EXPECT_FALSE(gestion.Charger(true));
    EXPECT_TRUE(QDir(FDossier.path()).isEmpty());
    // True means that nothing is left unsaved, not that a file was written.
    EXPECT_TRUE(gestion.EnregistrerSiNecessaire()) << "nothing to write";
}

TEST_F(GestionBaseUtilisateursFichier, AMissingFileIsCreatedAndEveryChangeIsSavedAtOnce) {
    auto gestion = Gestionnaire();
    EXPECT_EQ(gestion->GetNomFichier(), Chemin());
    ASSERT_TRUE(gestion->Charger(true));
    EXPECT_TRUE(QFile::exists(Chemin()));

    AjouterUtilisateur(*gestion, u"Martin"_qs);
    // No save is requested here: adding the user triggered it, and an empty last error says it
    // succeeded.
    EXPECT_EQ(gestion->GetNetBase()->DerniereErreurEnregistrement(), QString());
    // Released before a second manager opens the same file.
    gestion->Liberer();

    auto relu = Gestionnaire();
    ASSERT_TRUE(relu->Charger(false));
    EXPECT_TRUE(AUtilisateur(*relu, u"Martin"_qs));
}

// A save that fails at any step is reported (journaled, kept as the last error, answered
// false) and never passes for done: the base stays modified, and the next save writes it.
TEST_F(GestionBaseUtilisateursFichier, AFailedSaveIsReportedAndTriedAgain) {
    using Op = test::SystemeFichiersDefaillant::Operation;
    // Each round makes a different step of the save fail: the write, the synchronisation, then the
    // rename.
    for (Op operation : {Op::Ecriture, Op::Synchronisation, Op::Renommage}) {
        SCOPED_TRACE(int(operation));
        // Without this, the user saved by the previous round would still be in the file and the
        // final check could pass with nothing written.
        QFile::remove(Chemin());
        auto journaux = Ref<test::TJournauxTemoin>(Creer<test::TJournauxTemoin>());
        TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                           static_cast<IJournauxEvenements*>(journaux.get()));
        // A destructor does the removal so that it also happens when an ASSERT leaves the test
        // early. Locals are destroyed in reverse order: the manager goes first, then this entry,
        // then the journal it refers to.
        struct Retrait {
            ~Retrait() { TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID); }
        } retrait;
        auto gestion = Gestionnaire();
        // The missing file is created here, before the fault is armed, so the failure hits the
        // save of the new user and not the creation.
        ASSERT_TRUE(gestion->Charger(false));
        {
            test::SystemeFichiersDefaillant systeme(operation, 1);
            // Declared after the faulty system, so the replacement ends before the object it
            // points to is destroyed.
            platform::SystemeFichiersRemplace remplace(systeme);
            // The failed save does not raise here; it shows in the last error and in the journal.
            AjouterUtilisateur(*gestion, u"Bernard"_qs);
            // Makes sure the planned fault was really reached; otherwise the checks below would
            // prove nothing.
            ASSERT_TRUE(systeme.AEchoue());
            EXPECT_NE(gestion->GetNetBase()->DerniereErreurEnregistrement(), QString());
            ASSERT_EQ(journaux->Evenements.size(), 1);
            EXPECT_TRUE(journaux->Evenements[0].contains(Chemin())) << journaux->Evenements[0].toStdString();
        }
        {
            test::SystemeFichiersDefaillant systeme(operation, 1);
            platform::SystemeFichiersRemplace remplace(systeme);
            // With a new fault the retry fails too, and false shows that the first failure did not
            // mark the base as saved.
            EXPECT_FALSE(gestion->EnregistrerSiNecessaire());
        }
        // The real file system is back, so the pending change is written and the last error is
        // cleared.
        EXPECT_TRUE(gestion->EnregistrerSiNecessaire());
        EXPECT_EQ(gestion->GetNetBase()->DerniereErreurEnregistrement(), QString());
        gestion->Liberer();
        auto relu = Gestionnaire();
        ASSERT_TRUE(relu->Charger(false));
        EXPECT_TRUE(AUtilisateur(*relu, u"Bernard"_qs));
    }
}

TEST_F(GestionBaseUtilisateursFichier, LockFailuresNameTheFileWithoutItsPath) {
    const QString absent = Chemin(u"absent.uti"_qs);
    const QString libre = Chemin(u"libre.uti"_qs);
    const QString protege = Chemin(u"protege.uti"_qs);
    for (const QString& c : {libre, protege}) {
        QFile f(c);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Set after the file has been created and closed, since creating it needs write access.
    QFile::setPermissions(protege, QFileDevice::ReadOwner);
    EXPECT_EQ(TGestionnaireResultatVerrouillageFichierUTI::MessageVerrouillage(absent),
              u"Vous ne possédez pas les droits permettant d'écrire le fichier absent.uti"_qs);
    EXPECT_EQ(TGestionnaireResultatVerrouillageFichierUTI::MessageVerrouillage(protege),
              u"Le fichier protege.uti est en lecture seule."_qs);
    // The file exists, is writable and is held by nobody here, yet it is reported as in use: that
    // is the message when it is neither missing nor read-only.
    EXPECT_EQ(TGestionnaireResultatVerrouillageFichierUTI::MessageVerrouillage(libre),
              u"Le fichier libre.uti est en cours d'utilisation."_qs);

    // Only the failure of the last mode tried is a refusal.
    auto juge = Ref<TGestionnaireResultatVerrouillageFichierUTI>(
        Creer<TGestionnaireResultatVerrouillageFichierUTI>());
    auto fichier = Ref<TFichierNetBaseSimple>(Creer<TFichierNetBaseSimple>(libre));
    // The last argument is the mode to try next. After read-write fails, read-only is still left,
    // so nothing is raised; with GOF_Aucun no mode is left and the failure becomes an exception.
    EXPECT_NO_THROW(juge->EchecOuverture(nullptr, GOF_LectureEcriture, fichier.get(), GOF_LectureSeule));
    try {
        juge->EchecOuverture(nullptr, GOF_LectureSeule, fichier.get(), GOF_Aucun);
        FAIL() << "no refusal";
    } catch (const EExceptionVerrouillageFichier& e) {
        EXPECT_EQ(e.Message(), u"Le fichier libre.uti est en cours d'utilisation."_qs);
    }
}

TEST_F(GestionBaseUtilisateursFichier, AnUnreadableFileReportsItsNameWithoutPath) {
    {
        // The inner block closes the file, so its content is written out before the manager reads
        // it.
        QFile f(Chemin(u"abime.uti"_qs));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("pas une base");
    }
    auto gestion = Gestionnaire(u"abime.uti"_qs);
    QString message;
    // LireFichier reports failure through its result and the message, without raising;
    // RemplacerFichier raises the same text as an exception.
    EXPECT_FALSE(gestion->LireFichier(Chemin(u"abime.uti"_qs), {}, message));
    EXPECT_EQ(message, u"Lecture de la base utilisateurs abime.uti impossible"_qs);
}

TEST_F(GestionBaseUtilisateursFichier, ReplacingTheFileCopiesTheOtherOneOrReloadsTheOldOneBeforeRaising) {
    {
        // This manager exists just to produce a valid file; adding the user has already saved it
        // when the block ends.
        auto autre = Gestionnaire(u"autre.uti"_qs);
        ASSERT_TRUE(autre->Charger(false));
        AjouterUtilisateur(*autre, u"Petit"_qs);
    }
    {
        QFile f(Chemin(u"abime.uti"_qs));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("pas une base");
    }
    auto gestion = Gestionnaire();
    ASSERT_TRUE(gestion->Charger(false));
    // Saved at once in utilisateurs.uti, which is why the user is found again after the failed
    // replacement reloads that file.
    AjouterUtilisateur(*gestion, u"Ancien"_qs);

    try {
        gestion->RemplacerFichier(Chemin(u"abime.uti"_qs));
        FAIL() << "replaced by an unreadable file";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"Lecture de la base utilisateurs abime.uti impossible"_qs);
    }
    EXPECT_TRUE(AUtilisateur(*gestion, u"Ancien"_qs)) << "the old file is loaded again";

    EXPECT_TRUE(gestion->RemplacerFichier(Chemin(u"autre.uti"_qs)));
    EXPECT_TRUE(AUtilisateur(*gestion, u"Petit"_qs));
    // The content is replaced, not merged: the earlier user is gone.
    EXPECT_FALSE(AUtilisateur(*gestion, u"Ancien"_qs));
    EXPECT_EQ(gestion->GetNetBase()->GetChemin(), Chemin()) << "the base stays on its own file";
}

TEST_F(GestionBaseUtilisateursFichier, TheRegisteredManagerIsFoundThroughTheModel) {
    auto gestion = Gestionnaire();
    gestion->Instancier();
    // Enregistrer makes the manager findable through the global lookups; writing the file is the
    // work of EnregistrerSiNecessaire.
    gestion->Enregistrer();
    EXPECT_EQ(GetBaseXiUtilisateurs(), gestion->GetBaseXi());
    EXPECT_EQ(GetGestionNetBaseUtilisateurs().get(),
              static_cast<IGestionNetBaseUtilisateurs*>(gestion.get()));
    gestion->Desenregistrer();
    EXPECT_FALSE(GetGestionBaseUtilisateurs());
}

// A change order applied here is saved even when a listener raises after the change.
TEST_F(GestionBaseUtilisateursFichier, AChangeOrderWhoseListenerRaisesIsSavedAllTheSame) {
    struct TEcouteurQuiEchoue {
        static void Recevoir(void*, uint8_t, uint32_t, TXiClientServeur_*) {
            throw Exception(u"écouteur"_qs);
        }
    };
    TOrdreModificationBaseUtilisateurs::Declarer();
    auto gestion = Gestionnaire();
    ASSERT_TRUE(gestion->Charger(false));
    // The order below is given no manager, so it depends on this registration to reach the base.
    gestion->Enregistrer();
    // The notifier is not tied to this manager, so the listener is removed below with the same
    // function and context pair; left in place, it would raise on later changes too.
    TypeNotifierChangementUtilisateurs().Ajouter(&TEcouteurQuiEchoue::Recevoir, nullptr);
    TypeUtilisateur u;
    gestion->GetBaseXi()->Utilisateurs()->InitialiserArticle(&u);
    // The identifier is chosen here and given to the order as well, instead of coming from
    // AjouterArticle.
    u.Ident = 700;
    u.Nom = u"Lefort"_qs;
    u.LoginUtilisateur.DepuisChaine(u.Nom);
    TOrdreModificationUtilisateur creation(nullptr, u, 700, cGenreModificationCreation);
    // The listener's exception still reaches the caller; the save must not depend on Traiter
    // returning normally.
    EXPECT_THROW(creation.Traiter(), Exception);
    TypeNotifierChangementUtilisateurs().Retirer(&TEcouteurQuiEchoue::Recevoir, nullptr);
    EXPECT_FALSE(gestion->GetNetBase()->EstBaseModifiee()) << "left unsaved";
    // Unregistered before it is released, so the lookups no longer give out a manager whose base
    // is gone.
    gestion->Desenregistrer();
    gestion->Liberer();

    auto relu = Gestionnaire();
    ASSERT_TRUE(relu->Charger(false));
    EXPECT_TRUE(AUtilisateur(*relu, u"Lefort"_qs));
}
