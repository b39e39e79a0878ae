// Compaction through the conversion plug-ins of one folder, and the lock messages.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "basefiles/CompactageNetBase.h"
#include "basefiles/FichierNetBase.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/InformationApplication.h"
#include "platform/Fichiers.h"
#include "platform/PluginsConversion.h"
#include "support/NetBaseFactice.h"
#include "support/SystemeFichiersDefaillant.h"

using namespace orv;

namespace {

// Records what a compaction shows.
class TProgressionCompactage : public TObjetInterfacable, public virtual IProgression {
    ORV_INTERFACES(TObjetInterfacable, IProgression)
public:
    TProgressionCompactage() : TObjetInterfacable(true) {}
    bool EstInterrompu() override { return false; }
    // Texts, options, showing and hiding go into one list, so a test can compare the order of the
    // calls as well as their values. The other setters record nothing.
    void ChangerTexte(const QString& t) override { Journal << u"texte "_qs + t; }
    void SetTexteInfoProgression(const QString&) override {}
    void SetValeur(uint32_t) override {}
    void SetValeurMin(uint32_t) override {}
    void SetValeurMax(uint32_t) override {}
    void Avancer(uint32_t) override {}
    // The value is kept as well as logged: GetOptions hands back the last one set, so code that
    // saves the options, changes them and puts them back leaves both changes in the journal.
    void SetOptions(TypeOptionsProgression o) override {
        Options = o;
        Journal << u"options "_qs + QString::number(o);
    }
    TypeOptionsProgression GetOptions() override { return Options; }
    void Afficher() override { Journal << u"afficher"_qs; }
    void Masquer() override { Journal << u"masquer"_qs; }
    TypeOptionsProgression Options = optBoutonInterrompre | optPourcentage;
    QStringList Journal;
};

// Each test gets its own temporary folder holding a small base file and an empty plug-in folder.
// The application information and the plug-in folder path are set outside the fixture object, so
// SetUp installs them and TearDown must take them away again.
class CompactageNetBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDossier.isValid());
        // This is the running version that the refusal message quotes: {7, 2, 0} reads there as
        // 7.2.0.0.
        test::DefinirInformationApplication(TypeVersion{7, 2, 0});
        Plugins = FDossier.filePath(u"plugins"_qs);
        ASSERT_TRUE(QDir().mkpath(Plugins));
        // mkpath leaves the mode to the process's umask. With a umask of 000 the folder would be
        // 0777, which the plug-in listing turns down, so the mode is set outright.
        chmod(QFile::encodeName(Plugins).constData(), 0755);
        platform::DefinirDossierPluginsConversion(Plugins);
        Base = FDossier.filePath(u"cours.orv"_qs);
        Ecrire(Base, "contenu de la base");
    }
    void TearDown() override {
        // Runs before FDossier is destroyed, so the registered path does not outlive the folder it
        // points to.
        platform::DefinirDossierPluginsConversion(QString());
        TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    }
    // Puts the built test plug-in in the folder, with the permission bits given.
    void Installer(const char* ANom, mode_t AMode = 0755) {
        const QString cible = Plugins + u'/' + QString::fromLatin1(ANom) + u".so"_qs;
        // QFile::copy refuses to overwrite, so a plug-in can be installed only once per test. The
        // source folder is a string literal the build supplies. A failed assertion leaves this
        // helper only, not the test that called it.
        ASSERT_TRUE(QFile::copy(
            QStringLiteral(ORV_PLUGINS_CONVERSION) + u'/' + QString::fromLatin1(ANom) + u".so"_qs, cible));
        // The copy takes the source file's permissions, so the wanted mode has to be set
        // afterwards.
        chmod(QFile::encodeName(cible).constData(), AMode);
    }
    // Replaces whatever the file held. The function returns void because ASSERT_TRUE needs it, and
    // the bytes reach the disk when the QFile is destroyed on return.
    static void Ecrire(const QString& AChemin, const QByteArray& AOctets) {
        QFile f(AChemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(AOctets);
    }
    // A file that cannot be opened reads as empty, so a missing file and an empty one look alike
    // here. Tests that care about presence use QFile::exists.
    static QByteArray Octets(const QString& AChemin) {
        QFile f(AChemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The abandon raised by compacting the base, or a failure when none is.
    EExceptionAbandonLecture Abandon(uint8_t ADrapeau, const TypeVersion& AVersion) {
        auto compactage = Ref<TCompactageNetBase>(Creer<TCompactageNetBase>());
        try {
            compactage->Compacter(Base, ADrapeau, nullptr, AVersion);
        } catch (const EExceptionAbandonLecture& e) {
            return e;
        }
        // The fatal assertions cannot be used in a function returning a value, so the failure is
        // recorded and a default exception lets the caller go on. An exception of another type is
        // not caught and ends the test.
        ADD_FAILURE() << "no exception";
        return EExceptionAbandonLecture();
    }

    QTemporaryDir FDossier;
    QString Plugins;
    QString Base;
};

TEST_F(CompactageNetBaseTest, WithoutAPluginForTheVersionTheUserIsAskedToSaveTheBaseAgain) {
    // The second case adds to the same folder: the plug-in installed there takes part in the
    // compaction of version 7.1.0 elsewhere in these tests, but does not serve 7.0.3.
    const char* const installes[][2] = {{"none", nullptr}, {"other version", "ConvBaseVersion71"}};
    for (const auto& cas : installes) {
        SCOPED_TRACE(cas[0]);
        if (cas[1]) Installer(cas[1]);
        const EExceptionAbandonLecture e = Abandon(4, TypeVersion{7, 0, 3});
        EXPECT_EQ(e.Cause(), TypeCauseAbandonLecture::CommandeSurConversion);
        EXPECT_EQ(e.Titre(), u"Ouverture impossible"_qs);
        EXPECT_EQ(e.Message(),
                  u"La base n'est pas correctement compactée.\r\nVeuillez l'enregistrer à nouveau avec la "
                  u"dernière version de Essai 7 pour pouvoir l'ouvrir dans Essai 7.2.0.0."_qs);
        EXPECT_EQ(Octets(Base), QByteArray("contenu de la base"));
    }
    // The flag the caller gives reaches the plug-in.
    EXPECT_EQ(Abandon(5, TypeVersion{7, 1, 0}).Cause(), TypeCauseAbandonLecture::CommandeSurConversion);
}

TEST_F(CompactageNetBaseTest, TheConvertedImageReplacesTheFileAfterABackupUnderTheFirstFreeName) {
    Installer("ConvBaseVersion71");
    // Two names are already taken, so the backup has to try cours_CMD.bak, then cours_CMD1.bak,
    // and settle on cours_CMD2.bak.
    Ecrire(FDossier.filePath(u"cours_CMD.bak"_qs), "plus ancienne");
    Ecrire(FDossier.filePath(u"cours_CMD1.bak"_qs), "ancienne");
    auto progression = Ref<TProgressionCompactage>(Creer<TProgressionCompactage>());
    auto compactage = Ref<TCompactageNetBase>(Creer<TCompactageNetBase>());
    EXPECT_TRUE(compactage->Compacter(Base, 4, progression.get(), TypeVersion{7, 1, 0}));
    // The test plug-in appends "converti" to the bytes it is given, which tells the converted
    // image from the backup.
    EXPECT_EQ(Octets(Base), QByteArray("contenu de la baseconverti"));
    EXPECT_EQ(Octets(FDossier.filePath(u"cours_CMD2.bak"_qs)), QByteArray("contenu de la base"));
    EXPECT_EQ(Octets(FDossier.filePath(u"cours_CMD1.bak"_qs)), QByteArray("ancienne"));
    // The text is set before the window shows, and the options are set a second time once it is
    // hidden.
    EXPECT_EQ(progression->Journal, (QStringList{u"options 2"_qs, u"texte Compactage en cours ..."_qs,
                                                 u"afficher"_qs, u"masquer"_qs, u"options 33"_qs}));
    // The base and three backups make four. Hidden files are counted so that a leftover temporary
    // file would show; the plug-in folder is not a file and does not count.
    EXPECT_EQ(QDir(FDossier.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

TEST_F(CompactageNetBaseTest, AFailedConversionLeavesTheFileAndNoBackup) {
    Installer("ConvBaseEchec");
    const EExceptionAbandonLecture e = Abandon(4, TypeVersion{7, 1, 0});
    // A plug-in that takes the base and fails gives a different cause from having no plug-in at
    // all, and a message that does not ask for the base to be saved again.
    EXPECT_EQ(e.Cause(), TypeCauseAbandonLecture::ErreurInconnue);
    EXPECT_EQ(e.Titre(), u"Ouverture impossible"_qs);
    EXPECT_EQ(e.Message(), u"Votre installation ne vous permet pas de lire cette base !"_qs);
    EXPECT_EQ(Octets(Base), QByteArray("contenu de la base"));
    // No backup existed beforehand, so this is the first name one would have taken.
    EXPECT_FALSE(QFile::exists(FDossier.filePath(u"cours_CMD.bak"_qs)));
}

// Only files of the plug-in folder that nobody else could have put or changed load;
// the others, and files that are no library, are passed over in silence.
TEST_F(CompactageNetBaseTest, PluginsNobodyElseCouldChangeAreTheOnlyOnesLoaded) {
    // Given mode 0755, so that its content, not its permissions, is the reason it is passed over.
    Ecrire(Plugins + u"/ConvBaseAbime.so"_qs, "pas une bibliothèque");
    chmod(QFile::encodeName(Plugins + u"/ConvBaseAbime.so"_qs).constData(), 0755);
    Installer("ConvBaseEchec", 0775);  // group-writable: passed over
    Installer("ConvBaseIdentite");
    // The listing still counts all three files: the unfit ones are dropped later, one by one. The
    // folder's own permissions, in contrast, are judged by the listing itself, which comes back
    // empty further down.
    EXPECT_EQ(platform::ListerPluginsConversion(Plugins).size(), 3);
    auto compactage = Ref<TCompactageNetBase>(Creer<TCompactageNetBase>());
    EXPECT_TRUE(compactage->Compacter(Base, 4, nullptr, TypeVersion{7, 1, 0}));
    EXPECT_TRUE(QFile::exists(FDossier.filePath(u"cours_CMD.bak"_qs)));

    // A folder others may write to is not looked into.
    chmod(QFile::encodeName(Plugins).constData(), 0777);
    EXPECT_TRUE(platform::ListerPluginsConversion(Plugins).isEmpty());
    // The usable plug-in is still in the folder, yet the outcome is the same as with none
    // installed.
    EXPECT_EQ(Abandon(4, TypeVersion{7, 1, 0}).Cause(), TypeCauseAbandonLecture::CommandeSurConversion);
}

// A base whose commands an older version wrote: compacted once, then given up when the
// file still cannot be read, instead of compacting it again and again.
TEST_F(CompactageNetBaseTest, ABaseStillUnreadableAfterItsCompactionIsGivenUp) {
    Installer("ConvBaseIdentite");
    const QString chemin = FDossier.filePath(u"commandes.orv"_qs);
    {
        // The version is switched while the base is created and its command journal written, then
        // set back to 7.2.0, so the reader below meets commands from 7.1.0. The block also
        // destroys the writer before the same path is opened again.
        test::DefinirInformationApplication(TypeVersion{7, 1, 0});
        TNetBase ancienne(0, nullptr, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()),
                          0, nullptr);
        Ref<IErreur> resultat;
        ancienne.CreerBaseVide(chemin, {}, resultat);
        ancienne.Fichier()->AjouterJournal({QByteArray("commande")});
        test::DefinirInformationApplication(TypeVersion{7, 2, 0});
    }
    TNetBase base(0, nullptr, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), 0,
                  nullptr);
    base.SetCompactage(Ref<ICompactageNetBase>(Creer<TCompactageNetBase>()));
    Ref<IErreur> resultat;
    EXPECT_THROW(base.LireFichierBase(chemin, {}, resultat), EExceptionAbandonLecture);
    EXPECT_FALSE(base.EstChargee());
    EXPECT_TRUE(QFile::exists(FDossier.filePath(u"commandes_CMD.bak"_qs)));
    // Counts the compactions: a second one would have found commandes_CMD.bak taken and left a
    // backup under this name.
    EXPECT_FALSE(QFile::exists(FDossier.filePath(u"commandes_CMD1.bak"_qs)));
}

TEST_F(CompactageNetBaseTest, ALockFailureNamesWhyTheBaseCannotBeWritten) {
    const QString absent = FDossier.filePath(u"absente.orv"_qs);
    const QString protege = FDossier.filePath(u"protegee.orv"_qs);
    Ecrire(protege, "x");
    QFile::setPermissions(protege, QFileDevice::ReadOwner);
    using G = TGestionnaireResultatVerrouillageFichierServeur;
    EXPECT_EQ(G::MessageVerrouillage(absent),
              u"Vous ne possédez pas les droits permettant d'écrire le fichier "_qs + absent);
    EXPECT_EQ(G::MessageVerrouillage(protege), u"la base "_qs + protege + u" est en lecture seule."_qs);
    // Nothing holds this file here. The message is reached by elimination: the file exists and is
    // not read-only, so use by someone else is the cause that remains.
    EXPECT_EQ(G::MessageVerrouillage(Base), u"la base "_qs + Base + u" est en cours d'utilisation."_qs);

    // Raised once the last mode failed, with the message, and without it when the caller
    // asked not to be told.
    auto gestion = Ref<G>(Creer<G>());
    auto fichier = Ref<TFichierNetBaseSimple>(Creer<TFichierNetBaseSimple>(Base));
    // The last argument is the mode still to be tried. While there is one, a failed opening is no
    // error; with GOF_Aucun, as in the next call, the exception is raised.
    EXPECT_NO_THROW(gestion->EchecOuverture(nullptr, GOF_LectureEcriture, fichier.get(), GOF_LectureSeule));
    try {
        gestion->EchecOuverture(nullptr, GOF_LectureSeule, fichier.get(), GOF_Aucun);
        ADD_FAILURE() << "no exception";
    } catch (const EExceptionVerrouillageFichier& e) {
        EXPECT_EQ(e.Message(), u"la base "_qs + Base + u" est en cours d'utilisation."_qs);
    }
    try {
        gestion->TraiterResultatVerrouillage(nullptr, 3, fichier.get(), true);
        ADD_FAILURE() << "no exception";
    } catch (const EExceptionVerrouillageFichier& e) {
        // Being asked to stay quiet does not stop the exception; it only leaves it without a
        // result.
        EXPECT_FALSE(e.GetResultat());
    }
}

}  // namespace

// Each write, flush, rename and file creation of a compaction fails in turn: the abandon
// is raised, the base file stays byte for byte and nothing half-written is left beside
// it; the compaction that gets through replaces it.
TEST_F(CompactageNetBaseTest, EachFailingStepOfACompactionLeavesTheBaseFileWhole) {
    using Operation = test::SystemeFichiersDefaillant::Operation;
    Installer("ConvBaseVersion71");
    for (const Operation operation :
         {Operation::Ecriture, Operation::Synchronisation, Operation::Renommage, Operation::Creation}) {
        // Has no end condition of its own: rang says which operation of the kind fails, and the
        // loop ends at the first compaction that succeeds. If a compaction made two writes, ranks
        // 1 and 2 would abandon and rank 3 would get through.
        for (int rang = 1;; ++rang) {
            SCOPED_TRACE(testing::Message() << "operation " << int(operation) << ", rang " << rang);
            // Keeps a compaction that never succeeds from looping for ever.
            ASSERT_LE(rang, 10);
            // Each pass starts from the same state. Without removing the backups, one left by an
            // earlier pass would push the next to cours_CMD1.bak, and the name check below would
            // fail.
            Ecrire(Base, "contenu de la base");
            for (const QString& f : QDir(FDossier.path()).entryList({u"*.bak"_qs}, QDir::Files))
                QFile::remove(FDossier.filePath(f));
            // Declared outside the inner block so that it can still be asked, after the
            // replacement has ended, whether its failure took place.
            test::SystemeFichiersDefaillant systeme(operation, rang);
            bool abandon = false;
            {
                platform::SystemeFichiersRemplace remplace(systeme);
                try {
                    Ref<TCompactageNetBase>(Creer<TCompactageNetBase>())
                        ->Compacter(Base, 4, nullptr, TypeVersion{7, 1, 0});
                } catch (const EExceptionAbandonLecture& e) {
                    abandon = true;
                    EXPECT_EQ(e.Cause(), TypeCauseAbandonLecture::ErreurInconnue);
                }
            }
            // Nothing but the base, its backup once written, and the plug-ins' folder.
            for (const QString& f : QDir(FDossier.path()).entryList(QDir::Files | QDir::Hidden))
                EXPECT_TRUE(f == u"cours.orv"_qs || f == u"cours_CMD.bak"_qs) << f.toStdString();
            if (!abandon) {
                // Success at rank 1 would mean that the compaction never performs this kind of
                // operation, and the case would have tested nothing.
                EXPECT_GT(rang, 1);
                EXPECT_EQ(Octets(Base), QByteArray("contenu de la baseconverti"));
                EXPECT_EQ(Octets(FDossier.filePath(u"cours_CMD.bak"_qs)), QByteArray("contenu de la base"));
                break;
            }
            // Ties the abandon to the failure provoked here, not to some other cause.
            EXPECT_TRUE(systeme.AEchoue());
            EXPECT_EQ(Octets(Base), QByteArray("contenu de la base"));
        }
    }
}
