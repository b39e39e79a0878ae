/*
 * Checks, on real files in a temporary folder, how the files that share a base's name are listed,
 * copied, moved, zipped and deleted, and how user settings and replacement read streams are
 * handled. The functions of TFichiersAnnexesNetBase work either from a path or from a base object,
 * here a small fake that keeps its settings as one text and notes calls in a journal. Each test
 * starts from the same seven files in folder B and one user file, then compares names, contents
 * and error texts. Tests that need the base's file open do so themselves.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <set>

#include "foundation/runtime/Format.h"
#include "persistance/FichiersCompagnons.h"
#include "platform/Fichiers.h"
#include "support/SystemeFichiersDefaillant.h"

using namespace orv;

namespace {

// The parent folders are made first, so a test can name a nested path such as Cours/UTILISATEURS
// directly. A failed ASSERT_TRUE leaves this helper only; the calling test goes on with the
// failure recorded.
void EcrireFichier(const QString& chemin, const QByteArray& contenu) {
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenu);
}

// A file that cannot be opened reads as a marker text, so a missing file differs from an empty one
// and shows plainly in a failed comparison.
QByteArray LireFichier(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// Paths become relative to the folder, and the set drops their order, so the expected names do not
// depend on the order in which the disk lists them. A file listed twice would count once.
std::set<QString> NomsDans(const TypeListeString& liste, const QString& dossier) {
    std::set<QString> r;
    for (const QString& f : liste) r.insert(QDir(dossier).relativeFilePath(f));
    return r;
}

// A persisted base reduced to what its companion files need; settings are a text.
class TNetBaseFactice : public INetBaseFichiersAnnexes {
public:
    // Nothing is opened here: a test that needs the open file calls Fichier->Ouvrir itself, and
    // until then GetFichierReseau is null.
    explicit TNetBaseFactice(const QString& chemin)
        : Fichier(Creer<TFichierNetBaseSimple>(chemin)), Chemin(chemin) {}

    QString GetChemin() override { return Chemin; }
    // Hands out a new reference to the file object that the fake keeps holding, so tests can go on
    // using Fichier after the call.
    Ref<IFichierNetBase> GetFichierNetBase() override { return Ref<IFichierNetBase>(Fichier.get()); }
    TypeModeOuvertureFichier GetModeOuverture() override { return Mode; }
    QString CheminFichierUtilisateur(uint8_t genre, uint32_t numero) override {
        return TFichiersAnnexesNetBase::CheminFichierUtilisateur(Chemin, genre, numero);
    }
    QString CheminFichierImpressionUtilisateur(uint8_t genre, uint32_t numero) override {
        return TFichiersAnnexesNetBase::CheminFichierImpressionUtilisateur(Chemin, genre, numero);
    }
    // The call is noted before the read, and Parametres is assigned after it. A read that raises
    // therefore still leaves "lire" in the journal and the former settings in place.
    void LireParametresUtilisateur(IFormatter* formatter, IProgression*, Ref<IErreur>&) override {
        Journal.push_back(u"lire"_qs);
        QString texte;
        formatter->ReadString(texte);
        Parametres = texte;
    }
    // The text is written first and the error reported afterwards, so the caller learns of the
    // refusal when bytes have already gone out and must get rid of them.
    void EcrireParametresUtilisateur(IFormatter* formatter, Ref<IErreur>& resultat) override {
        formatter->WriteString(Parametres);
        if (ErreurEcriture) resultat = Ref<IErreur>(static_cast<IErreur*>(Creer<TErreur>(u"refus"_qs)));
    }
    void ParametresUtilisateurParDefaut(Ref<IErreur>&) override { Journal.push_back(u"defaut"_qs); }
    void ApresChargementParametresUtilisateur(Ref<IErreur>&) override { Journal.push_back(u"apres"_qs); }
    // Other events are dropped, so the journal holds just the end of reading and its place between
    // the read and the closing step.
    void DeclencherEvenement(TypeEvenementNetBase e) override {
        if (e == evt_FinLectureParametresUtilisateurs) Journal.push_back(u"evenement"_qs);
    }

    Ref<TFichierNetBaseSimple> Fichier;
    QString Chemin;
    // Not tied to the state of Fichier: a test that opens the file in a mode the code under test
    // should see must set this field as well.
    TypeModeOuvertureFichier Mode = GOF_Aucun;
    QString Parametres;
    bool ErreurEcriture = false;
    QStringList Journal;
};

// Stands in for the zip writer and keeps what it was offered. An entry of Ajouts is the path, a
// "!" when the base folder is not asked for, then the disk; a bare path thus means avecBase true
// and an empty disk.
struct TZipFactice : TCompresseurZip {
    void SetNomFichierZip(const QString&) override {}
    bool AjouterFichier(const QString& nom, bool avecBase, const QString& disque) override {
        if (Leve) throw Exception(u"disque plein"_qs);
        // Noted before the refusal is looked up, so a refused file still appears in Ajouts and a
        // test can tell "offered and refused" from "never offered".
        Ajouts.push_back(nom + (avecBase ? "" : "!") + disque);
        return !Refuses.contains(QFileInfo(nom).fileName());
    }
    // Path and bytes are joined as path=content, so one comparison proves both the name given to
    // the entry and that the content came through the stream.
    bool AjouterFichierDepuisStream(const QString& nom, TStream& flux, bool) override {
        QByteArray octets(int(flux.Reste()), '\0');
        flux.ReadBuffer(octets.data(), octets.size());
        DepuisFlux = nom + "=" + octets;
        return true;
    }
    QStringList Ajouts, Refuses;
    QString DepuisFlux;
    bool Leve = false;
};

// Never asks for an interruption and keeps just the texts, in the order received, which lets the
// settings test see each operation announce itself.
class TProgressionFactice : public TObjetInterfacable, public virtual IProgression {
    ORV_INTERFACES(TObjetInterfacable, IProgression)
public:
    TProgressionFactice() : TObjetInterfacable(false) {}
    bool EstInterrompu() override { return false; }
    void ChangerTexte(const QString& t) override { Textes.push_back(t); }
    void SetTexteInfoProgression(const QString&) override {}
    void SetValeur(uint32_t) override {}
    void SetValeurMin(uint32_t) override {}
    void SetValeurMax(uint32_t) override {}
    void Avancer(uint32_t) override {}
    TypeOptionsProgression GetOptions() override { return 0; }
    void SetOptions(TypeOptionsProgression) override {}
    void Afficher() override {}
    void Masquer() override {}
    QStringList Textes;
};

// C:\B\Cours.orv and its neighbours.
class FichiersCompagnons : public ::testing::Test {
protected:
    // The neighbours cover the matching rules: Cours.ancien.txt has another base name once its
    // last extension is removed, cours.doc differs by case, and Autre.txt is foreign. The user
    // file is kind 0A, number 1F, that is 10 and 31 in the calls below.
    void SetUp() override {
        B = Dir.filePath("B") + "/";
        for (const char* n : {"Cours.orv", "Cours.sem", "Cours.txt", "Cours.bak", "Cours.ancien.txt",
                              "cours.doc", "Autre.txt"})
            EcrireFichier(B + n, QByteArray("contenu de ") + n);
        EcrireFichier(B + "Cours/UTILISATEURS/0A_0000001F.util", "reglages");
        Base = std::make_unique<TNetBaseFactice>(B + "Cours.orv");
    }
    // The list comes from the code under test. The expected listings show that it holds .sem and
    // .bak, and neither .txt nor .orv.
    TStringDynArray Exclues() { return TFichiersAnnexesNetBase::ExtensionsFichiersAnnexesBase(); }

    // Declared before Base, so it is destroyed after it: the base's file object is gone by the
    // time the folder is removed.
    QTemporaryDir Dir;
    QString B;
    std::unique_ptr<TNetBaseFactice> Base;
};

}  // namespace

// With exclure the extensions are those left out, without it those kept. An empty list therefore
// means every file of the name in the first case and none in the second. The user files follow
// their own flag, whatever the extensions.
TEST_F(FichiersCompagnons, ListingFollowsNameCaseExtensionsAndTheBaseFile) {
    using S = std::set<QString>;
    struct Cas {
        TStringDynArray extensions;
        // avecFichier decides whether the base's file object is passed; when it is, that file is
        // left out of the listing, as the first two rows show with and without Cours.orv.
        bool avecFichier, avecUtilisateurs, exclure;
        S attendus;
    };
    // The row with .TXT finds Cours.txt, so extensions match without regard to case, while the
    // base name does not: cours.doc is missing even from the last row, which excludes nothing.
    const Cas cas[] = {
        {Exclues(), true, false, true, S{"Cours.txt"}},
        {Exclues(), false, false, true, S{"Cours.orv", "Cours.txt"}},
        {Exclues(), true, true, true, S{"Cours.txt", "Cours/UTILISATEURS/0A_0000001F.util"}},
        {{}, false, false, false, S{}},
        {{}, false, true, false, S{"Cours/UTILISATEURS/0A_0000001F.util"}},
        {{".TXT", ".sem"}, false, false, false, S{"Cours.txt", "Cours.sem"}},
        {{}, false, false, true, S{"Cours.orv", "Cours.sem", "Cours.txt", "Cours.bak"}},
    };
    for (const Cas& c : cas) {
        const auto liste = TFichiersAnnexesNetBase::ListerFichiersAnnexes(
            Base->Chemin, c.extensions, c.avecFichier ? Base->Fichier.get() : nullptr, c.avecUtilisateurs,
            c.exclure);
        EXPECT_EQ(NomsDans(liste, B), c.attendus) << c.extensions.join(u',').toStdString();
        // A path written with the other separator lists the same files, written its way.
        QString autre = Base->Chemin;
        autre.replace(u'/', u'\\');
        // Lists this time, not sets: both spellings of the path must give the files in the same
        // order too. Both calls pass no file object, so Cours.orv stays in wherever the extensions
        // let it.
        QStringList attendus, obtenus;
        for (const QString& f : TFichiersAnnexesNetBase::ListerFichiersAnnexes(
                 Base->Chemin, c.extensions, nullptr, c.avecUtilisateurs, c.exclure))
            attendus.push_back(QString(f).replace(u'/', u'\\'));
        for (const QString& f : TFichiersAnnexesNetBase::ListerFichiersAnnexes(autre, c.extensions, nullptr,
                                                                               c.avecUtilisateurs, c.exclure))
            obtenus.push_back(f);
        EXPECT_EQ(obtenus, attendus);
    }
}

// Runs the same copy with the base's file open in shared and in exclusive mode; the result must
// not depend on the mode. Extensions change owner with the name: Cours.txt becomes Plan.txt, and
// the Cours folder becomes Plan.
TEST_F(FichiersCompagnons, CopyToAnotherNameCarriesCompanionsAndUserFilesFromDiskOrOpenFile) {
    for (const auto mode : {GOF_LectureEcriture, GOF_LectureEcritureExclusive}) {
        // One target folder for each mode, so the second round cannot pass thanks to files left by
        // the first.
        const QString N = Dir.filePath(mode == GOF_LectureEcriture ? "N" : "M") + "/";
        // An older companion at the target must be overwritten, not kept or reported as an error.
        EcrireFichier(N + "Plan.txt", "ancien");
        Base->Fichier->Ouvrir(mode, false);
        // The fake reports this field as its opening mode, so it has to agree with the Ouvrir call
        // above.
        Base->Mode = mode;
        Ref<IErreur> erreur;
        TFichiersAnnexesNetBase::CopierFichiersAnnexesVers(*Base, N + "Plan.orv", Exclues(), erreur, true,
                                                           true);
        // Closed before the assertions: a failed ASSERT_FALSE returns at once, and the next round
        // opens the same object again.
        Base->Fichier->Fermer();
        ASSERT_FALSE(erreur) << erreur->GetMessage().toStdString();
        EXPECT_EQ(LireFichier(N + "Plan.orv"), "contenu de Cours.orv");
        EXPECT_EQ(LireFichier(N + "Plan.txt"), "contenu de Cours.txt");
        EXPECT_EQ(LireFichier(N + "Plan/UTILISATEURS/0A_0000001F.util"), "reglages");
        EXPECT_FALSE(QFile::exists(N + "Plan.sem"));
        // Plan.orv and Plan.txt make two; the Plan folder is not counted with QDir::Files. Hidden
        // files are included so that a leftover with a dot name would be seen.
        EXPECT_EQ(QDir(N).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary file left";
        EXPECT_EQ(LireFichier(B + "Cours.txt"), "contenu de Cours.txt");
    }
}

// The obstacle sits at the second file on purpose, to show both what was done before the failure
// and what was not begun after it.
TEST_F(FichiersCompagnons, AFailedCopyStopsWithItsErrorAndKeepsWhatWasCopied) {
    const QString N = Dir.filePath("N") + "/";
    QDir().mkpath(N + "Plan.txt");  // a folder where the copy of Cours.txt must go
    Ref<IErreur> erreur;
    TFichiersAnnexesNetBase::CopierFichiersAnnexesVers(*Base, N + "Plan.orv", Exclues(), erreur, true, true);
    ASSERT_TRUE(erreur);
    EXPECT_EQ(erreur->GetMessage(),
              Format(u"Erreur de copie du fichier %s en %s", {B + "Cours.txt", N + "Plan.txt"}));
    // The base file was copied first and stays, with no rollback. The user file comes after the
    // companions, so it was never reached.
    EXPECT_EQ(LireFichier(N + "Plan.orv"), "contenu de Cours.orv");
    EXPECT_FALSE(QFile::exists(N + "Plan/UTILISATEURS/0A_0000001F.util"));
}

// The refusal has its own wording, apart from that of a copy that fails midway, and must come
// before the target is touched: here the target is the source, and emptying it would lose the
// base.
TEST_F(FichiersCompagnons, CopyingTheBaseFileOntoItselfIsRefused) {
    Ref<IErreur> erreur;
    TFichiersAnnexesNetBase::CopierFichiersAnnexesVers(*Base, Base->Chemin, Exclues(), erreur, true, true);
    ASSERT_TRUE(erreur);
    EXPECT_EQ(erreur->GetMessage(),
              Format(u"Impossible de copier le fichier %s en %s", {Base->Chemin, Base->Chemin}));
    EXPECT_EQ(LireFichier(Base->Chemin), "contenu de Cours.orv");
}

// Goes to another folder and name over an existing Plan.orv, then back to a third name without
// moving, so both behaviours are seen on the same set of files.
TEST_F(FichiersCompagnons, MoveTakesTheBaseFileAndCompanionsAndReplacesTargets) {
    const QString N = Dir.filePath("N") + "/";
    EcrireFichier(N + "Plan.orv", "ancien");
    Ref<IErreur> erreur;
    TFichiersAnnexesNetBase::DeplacerFichiersAnnexes(Base->Chemin, N + "Plan.orv", erreur, true, true,
                                                     Exclues(), true);
    ASSERT_FALSE(erreur) << erreur->GetMessage().toStdString();
    EXPECT_EQ(LireFichier(N + "Plan.orv"), "contenu de Cours.orv");
    EXPECT_EQ(LireFichier(N + "Plan/UTILISATEURS/0A_0000001F.util"), "reglages");
    EXPECT_FALSE(QFile::exists(B + "Cours.orv"));
    EXPECT_FALSE(QFile::exists(B + "Cours.txt"));
    // An excluded extension is neither moved nor deleted, so Cours.sem stays behind in the old
    // folder.
    EXPECT_TRUE(QFile::exists(B + "Cours.sem"));

    // Without moving, the same files are copied and stay.
    TFichiersAnnexesNetBase::DeplacerFichiersAnnexes(N + "Plan.orv", B + "Retour.orv", erreur, true, false,
                                                     Exclues(), false);
    ASSERT_FALSE(erreur);
    // The content still names Cours.txt, its first name: the bytes passed unchanged through the
    // move to Plan.txt and the copy to Retour.txt.
    EXPECT_EQ(LireFichier(B + "Retour.txt"), "contenu de Cours.txt");
    EXPECT_TRUE(QFile::exists(N + "Plan.txt"));
}

// A rename refused because the target is on another volume becomes a copy and a
// delete; any other refusal stops the move with its error.
TEST_F(FichiersCompagnons, AMoveAcrossVolumesCopiesAndAnyOtherRefusalStopsIt) {
    using Operation = test::SystemeFichiersDefaillant::Operation;
    const QString N = Dir.filePath("N") + "/";
    // Each call makes a fresh file system that refuses the first rename with the given code and
    // counts the attempts. The replacement is declared last, so it ends before the system it
    // points to, and the checks after the call use the real one.
    const auto deplacer = [&](int code) {
        test::SystemeFichiersDefaillant systeme(Operation::Renommage, 1, code);
        platform::SystemeFichiersRemplace remplace(systeme);
        Ref<IErreur> erreur;
        TFichiersAnnexesNetBase::DeplacerFichiersAnnexes(Base->Chemin, N + "Plan.orv", erreur, true, true,
                                                         Exclues(), true);
        return std::pair(erreur, systeme.Nombre(Operation::Renommage));
    };

    // After EIO a single rename was tried and nothing changed on disk, which is also what lets the
    // EXDEV case below start from the same files.
    const auto [refus, renommages] = deplacer(EIO);
    ASSERT_TRUE(refus);
    EXPECT_EQ(refus->GetMessage(),
              Format(u"Erreur de renommage du fichier %s en %s", {B + "Cours.orv", N + "Plan.orv"}));
    EXPECT_EQ(renommages, 1);
    EXPECT_EQ(LireFichier(B + "Cours.orv"), "contenu de Cours.orv");
    EXPECT_FALSE(QFile::exists(N + "Plan.orv"));

    // EXDEV is what a rename answers when the target lies on another file system. Only the first
    // rename is refused, so the copy is needed for Cours.orv alone, and the two other files are
    // renamed directly.
    const auto [erreur, renommagesCopie] = deplacer(EXDEV);
    ASSERT_FALSE(erreur) << erreur->GetMessage().toStdString();
    EXPECT_EQ(renommagesCopie, 4);  // the refused one, the copy's own, then the two others
    EXPECT_EQ(LireFichier(N + "Plan.orv"), "contenu de Cours.orv");
    EXPECT_EQ(LireFichier(N + "Plan.txt"), "contenu de Cours.txt");
    EXPECT_EQ(LireFichier(N + "Plan/UTILISATEURS/0A_0000001F.util"), "reglages");
    EXPECT_FALSE(QFile::exists(B + "Cours.orv"));
    // Hidden files are listed as well, so the copy's temporary file would show here if it had not
    // been renamed to its final name.
    EXPECT_EQ(QDir(N).entryList(QDir::Files | QDir::Hidden), (QStringList{u"Plan.orv"_qs, u"Plan.txt"_qs}));
}

// The two entry points differ in the base file: ZipperFichiersBase, given the base object, sends
// it as a stream, while ZipperFichiersAnnexesDe, given a path, offers it by name like the rest.
TEST_F(FichiersCompagnons, ZipTakesTheBaseFromItsOpenFileAndTheOthersFromDisk) {
    Base->Fichier->Ouvrir(GOF_LectureSeule, false);
    TZipFactice zip;
    EXPECT_TRUE(TFichiersAnnexesNetBase::ZipperFichiersBase(*Base, zip, Exclues(), true, true));
    EXPECT_EQ(zip.DepuisFlux, Base->Chemin + "=contenu de Cours.orv");
    EXPECT_EQ(zip.Ajouts, QStringList({B + "Cours.txt", B + "Cours/UTILISATEURS/0A_0000001F.util"}));

    TZipFactice refus;
    refus.Refuses = {"Cours.txt"};
    // One refused file makes the answer false without stopping the loop: Cours.orv, Cours.txt and
    // the user file are offered, three in all.
    EXPECT_FALSE(
        TFichiersAnnexesNetBase::ZipperFichiersAnnexesDe(Base->Chemin, refus, true, true, Exclues()));
    EXPECT_EQ(refus.Ajouts.size(), 3) << "every file is still offered";
    EXPECT_TRUE(refus.DepuisFlux.isEmpty());

    Base->Fichier->Fermer();
    TZipFactice ferme;
    // With the base's file closed there is no stream to take it from, and the answer is false, not
    // an exception.
    EXPECT_FALSE(TFichiersAnnexesNetBase::ZipperFichiersBase(*Base, ferme, Exclues(), false, true));

    TZipFactice plein;
    plein.Leve = true;
    // The fake raises a plain Exception; it must arrive as EExceptionNet with the text unchanged.
    // An exception of another type would pass this handler and fail the test.
    try {
        TFichiersAnnexesNetBase::ZipperFichiersAnnexesDe(Base->Chemin, plein, true, false, Exclues());
        FAIL();
    } catch (const EExceptionNet& e) {
        EXPECT_EQ(e.Message(), "disque plein");
    }
}

// Everything named Cours plus one extension goes, the .orv included, so this must not be called on
// a base whose files are to be kept. Files with a longer or differently cased name stay, as do the
// user settings.
TEST_F(FichiersCompagnons, DeletingTemporaryFilesRemovesEverythingOfTheBaseName) {
    EXPECT_TRUE(TFichiersAnnexesNetBase::SupprimerFichiersTemporaires(*Base));
    QStringList restants = QDir(B).entryList(QDir::Files);
    // QStringList sorts capitals before small letters, which puts cours.doc last.
    restants.sort();
    EXPECT_EQ(restants, QStringList({"Autre.txt", "Cours.ancien.txt", "cours.doc"}));
    EXPECT_TRUE(QFile::exists(B + "Cours/UTILISATEURS/0A_0000001F.util"));
}

// The kind takes two hexadecimal digits and the number eight: 10 gives 0A and 31 gives 0000001F.
// The .util and .imp files of one user differ by extension alone.
TEST_F(FichiersCompagnons, UserFilePathsNameKindAndNumberInHexadecimal) {
    EXPECT_EQ(Base->CheminFichierUtilisateur(10, 31), B + "Cours/UTILISATEURS/0A_0000001F.util");
    EXPECT_EQ(Base->CheminFichierImpressionUtilisateur(10, 31), B + "Cours/UTILISATEURS/0A_0000001F.imp");
    // With true, asking for the path also creates the ICAL folder, which the fixture did not make;
    // the last check looks for it.
    EXPECT_EQ(TFichiersAnnexesNetBase::CheminExportIcal(Base->Chemin, true),
              B + "Cours/ICAL/ExportAutoIcal.xml");
    EXPECT_TRUE(QDir(B + "Cours/ICAL").exists());
}

TEST_F(FichiersCompagnons, UserSettingsAreWrittenAndReadBackUnderTheirName) {
    Base->Parametres = u"colonnes larges"_qs;
    TProgressionFactice progression;
    TFichiersAnnexesNetBase::SauverParametresUtilisateur(*Base, 2, 0x1234, &progression);
    EXPECT_TRUE(QFile::exists(B + "Cours/UTILISATEURS/02_00001234.util"));
    // Two files: the one just saved and the fixture's own user file. A third would be the
    // temporary file of the save.
    EXPECT_EQ(QDir(B + "Cours/UTILISATEURS").entryList(QDir::Files | QDir::Hidden).size(), 2)
        << "no temporary file left";

    // Emptied so that the text compared next can come from nowhere but the file.
    Base->Parametres.clear();
    TFichiersAnnexesNetBase::LireParametresUtilisateurDuFichier(*Base, 2, 0x1234, &progression);
    EXPECT_EQ(Base->Parametres, "colonnes larges");
    EXPECT_EQ(progression.Textes, QStringList({"Enregistrement des paramètres utilisateurs",
                                               "Chargement des paramètres utilisateur"}));
    EXPECT_EQ(Base->Journal, QStringList({"lire", "evenement", "apres"}));

    Base->Journal.clear();
    // Number 99 has no file, so the defaults replace the read, and the event and closing step
    // follow as after a normal load. A null progression is accepted.
    TFichiersAnnexesNetBase::LireParametresUtilisateurDuFichier(*Base, 2, 99, nullptr);
    EXPECT_EQ(Base->Journal, QStringList({"defaut", "evenement", "apres"}));
}

TEST_F(FichiersCompagnons, BrokenUserSettingsAreIgnoredAndAFailedWriteKeepsTheFormerFile) {
    const QString chemin = Base->CheminFichierUtilisateur(10, 31);
    EcrireFichier(chemin, "\xff\xff\xff\x7f");  // a string longer than the file
    TFichiersAnnexesNetBase::LireParametresUtilisateurDuFichier(*Base, 10, 31, nullptr);
    // The failed read raises nothing to the caller and does not fall back on the defaults:
    // "defaut" is absent, and the two last steps still run.
    EXPECT_EQ(Base->Journal, QStringList({"lire", "evenement", "apres"}));

    // The fake writes the new text before it reports the refusal, so the former bytes checked at
    // the end survive only if the save does not write straight into the final file.
    Base->ErreurEcriture = true;
    Base->Parametres = u"nouveaux"_qs;
    try {
        TFichiersAnnexesNetBase::SauverParametresUtilisateur(*Base, 10, 31, nullptr);
        FAIL() << "a refused write must not pass for a success";
    } catch (const EExceptionEcritureFichier& e) {
        EXPECT_EQ(e.Message(), "refus");
    }
    EXPECT_EQ(LireFichier(chemin), "\xff\xff\xff\x7f");
}

TEST_F(FichiersCompagnons, LockedFileProviderReadsTheOpenFileAndGivesItBack) {
    Base->Fichier->Ouvrir(GOF_LectureEcritureExclusive, false);
    // Kept to compare addresses: the provider puts another network file in its place during the
    // read and must give back this very object.
    TFichierReseau* propre = Base->Fichier->GetFichierReseau();
    Ref<TFournisseurFluxLectureFichiersVerrouilles> fournisseur(
        Creer<TFournisseurFluxLectureFichiersVerrouilles>());
    fournisseur->PreparerLecture(Base->Fichier.get());
    TFichierReseau* lu = Base->Fichier->GetFichierReseau();
    ASSERT_NE(lu, propre);
    EXPECT_EQ(lu->Stream()->Position(), 0);
    QByteArray octets(int(lu->Stream()->Size()), '\0');
    lu->Stream()->ReadBuffer(octets.data(), octets.size());
    EXPECT_EQ(octets, "contenu de Cours.orv");
    // Must follow PreparerLecture once reading is over; until then the base's file object answers
    // with the provider's stream.
    fournisseur->TerminerLecture(Base->Fichier.get());
    EXPECT_EQ(Base->Fichier->GetFichierReseau(), propre);
}

// Two failures at two moments: a file that was not opened, refused at once, and a stream that runs
// out while being copied. Both must leave GetFichierReseau as it was before the call.
TEST_F(FichiersCompagnons, AFailingProviderLeavesTheFileObjectAsItWas) {
    Ref<TFournisseurFluxLectureFichiersVerrouilles> fournisseur(
        Creer<TFournisseurFluxLectureFichiersVerrouilles>());
    try {
        fournisseur->PreparerLecture(Base->Fichier.get());
        FAIL();
    } catch (const EExceptionLectureFichier& e) {
        EXPECT_EQ(e.Message(), Format(u"Fichier %s non verrouillé", {Base->Chemin}));
    }
    EXPECT_EQ(Base->Fichier->GetFichierReseau(), nullptr);

    // A stream that ends before its announced size.
    TMemoryStream source;
    auto ecrivain = CreerPossede<TFichierReseau>(&source, ClasseFormatter<TBinaryFormatter>(), false);
    // The size goes in front as four raw bytes and announces 100, while five bytes of content
    // follow, so the read must fail for want of 95 bytes.
    const int32_t taille = 100;
    source.WriteBuffer(&taille, 4);
    source.WriteBuffer("court", 5);
    // Back to the start, since the provider reads from the current position and must meet the size
    // first.
    source.SetPosition(0);
    Base->Fichier->Ouvrir(GOF_LectureSeule, false);
    TFichierReseau* propre = Base->Fichier->GetFichierReseau();
    Ref<TFournisseurFluxLectureFluxAgglomere> agglomere(Creer<TFournisseurFluxLectureFluxAgglomere>(
        Supports<IBinaryFormatter>(static_cast<IFormatter*>(ecrivain->Formatter())).get()));
    EXPECT_ANY_THROW(agglomere->PreparerLecture(Base->Fichier.get()));
    EXPECT_EQ(Base->Fichier->GetFichierReseau(), propre);
}

// The counterpart of the truncated case: WriteStream puts the size before the bytes, and the
// provider reads exactly that run back.
TEST_F(FichiersCompagnons, AggregatedStreamProviderReadsASizedRunOfBytes) {
    TMemoryStream source;
    auto formatter = CreerPossede<TFichierReseau>(&source, ClasseFormatter<TBinaryFormatter>(), false);
    auto binaire = Supports<IBinaryFormatter>(static_cast<IFormatter*>(formatter->Formatter()));
    TMemoryStream contenu;
    // 14 counts bytes, not letters: the text has 13 characters, and the ç takes two bytes in
    // UTF-8.
    contenu.WriteBuffer("la base reçue", 14);
    binaire->WriteStream(contenu);
    source.SetPosition(0);

    Ref<TFournisseurFluxLectureFluxAgglomere> fournisseur(
        Creer<TFournisseurFluxLectureFluxAgglomere>(binaire.get()));
    // The base's file was never opened, yet it now has a network file, over the received bytes;
    // ending the read takes it away and leaves null again.
    fournisseur->PreparerLecture(Base->Fichier.get());
    TStream* lu = Base->Fichier->GetFichierReseau()->Stream();
    QByteArray octets(int(lu->Size()), '\0');
    lu->ReadBuffer(octets.data(), octets.size());
    EXPECT_EQ(octets, QByteArray("la base reçue", 14));
    fournisseur->TerminerLecture(Base->Fichier.get());
    EXPECT_EQ(Base->Fichier->GetFichierReseau(), nullptr);
}
