// The external-files service of the served base, over a temporary folder tree: files and
// their rows kept in step, the checks of a reading, the saved copies and their rollback.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "basefiles/OrdresNetBase.h"
#include "foundation/runtime/Assertions.h"
#include "foundation/runtime/Chemins.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/ConfigurationFichierExterneOV.h"
#include "model/planning/Eleve.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Stage.h"
#include "model/schema/BaseXiOV.h"
#include "platform/FichierPartage.h"
#include "services/documents/ServiceFichierExterne.h"
#include "services/frame/ProxyServiceLocal.h"
#include "services/registry/InstanciateurBaseServeur.h"
#include "support/ContexteAppelEssai.h"
#include "support/ModeleFactice.h"
#include "support/NetBaseFactice.h"
#include "support/PlanningServicesCours.h"
#include "support/SystemeFichiersDefaillant.h"

using namespace orv;

namespace {

using TCodeFex = TypeCompteRenduActionFichierExterne;
using TDefaillance = test::SystemeFichiersDefaillant::Operation;

// The served base made empty in a temporary folder, with a call running on it.
class ServiceFichierExterneTest : public ::testing::Test {
protected:
    // The order matters: the call is opened on the freshly made base before the empty base is
    // created, and the service and the table are fetched only once the base is known to be loaded.
    // The tests rely on this setup, so a failed step stops it with ASSERT.
    void SetUp() override {
        test::DefinirInformationApplication(TypeVersion{10, 0, 5});
        Instanciateur->InstancierBase(0, BaseXi, NetBase);
        Appel.emplace(BaseXi.get(), 5u);
        Ref<IErreur> resultat;
        Net()->CreerBaseVide(Dossier.filePath(u"Planning.orv"_qs), {}, resultat);
        ASSERT_TRUE(Net()->EstChargee());
        Service =
            Supports<IServiceFichierExterne>(Net()->ProxiesLocaux()->GetService(IServiceFichierExterne::IID));
        ASSERT_TRUE(Service);
        Table = dynamic_cast<TBaseXiOV*>(BaseXi.get())->ObjetRequis<TXiFichierExterne>();
    }
    // Releases in the reverse order of use: the service reference first, then the call that was
    // opened on the base, then the network side, and the base itself last. Table points into that
    // base and must not be used after this.
    void TearDown() override {
        Service = nullptr;
        Appel.reset();
        NetBase.reset();
        BaseXi.reset();
    }
    // Throws nothing when the cast fails but gives null, so the tests use it only after SetUp has
    // made a TNetBase behind the interface.
    TNetBase* Net() const { return dynamic_cast<TNetBase*>(NetBase.get()); }
    // The folder of the attached documents, and the folder of the saved copies.
    QString DocJoint() const { return Dossier.filePath(u"Planning/DocJoint"_qs); }
    QString Copies() const { return Dossier.filePath(u"Planning/_SysTransaction"_qs); }

    // The caller owns the stream. The tests pass Flux(...).get() straight into a service call,
    // which works because the temporary lives until the end of that full expression; the raw
    // pointer must not be kept beyond it.
    static Possede<TFluxSerialisable> Flux(const QByteArray& AOctets) {
        auto flux = CreerPossede<TFluxSerialisable>(false);
        flux->Flux().Charger(AOctets);
        return flux;
    }
    // The number starts at 0 and is returned as the service leaves it, so a result of 0 means that
    // no row was given. A refusal by exception passes through to the test.
    uint32_t CreerDoc(const QString& ANom, const QByteArray& AOctets) {
        uint32_t n = 0;
        Service->CreerFichier(ANom, GFEX_DocumentJoint, Flux(AOctets).get(), n);
        return n;
    }
    // Reads the disk directly, with none of the service's checks. A file that cannot be opened
    // gives the marker "<absent>", so a missing file is never mistaken for an empty one.
    static QByteArray Lire(const QString& AChemin) {
        QFile f(AChemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
    }
    // Changes the disk behind the service's back: no row is touched and no copy is saved. Missing
    // parent folders are made first, and existing content is truncated. The ASSERT leaves only
    // this helper, so the calling test would go on.
    static void Ecrire(const QString& AChemin, const QByteArray& AOctets) {
        QDir().mkpath(QFileInfo(AChemin).path());
        QFile f(AChemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(AOctets);
    }
    // The content read through the service.
    QByteArray Contenu(uint32_t n) {
        // Starts at null and is handed at once to an owner after the call, so the stream is freed
        // on return. Reading this way runs the service's checks, and a refusal leaves as an
        // exception.
        TFluxSerialisable* flux = nullptr;
        Service->GetStreamFichier(n, flux);
        const Possede<TFluxSerialisable> garde(flux);
        return flux ? flux->Flux().Donnees() : QByteArray();
    }
    // The code of the external-file refusal raised by AAppel, with its message.
    template <class F>
    static std::pair<TCodeFex, QString> Refus(F&& AAppel) {
        // Catches EResultat alone: another kind of exception goes through and fails the test. When
        // nothing is raised the result is CRFEX_OK with an empty message, so comparing codes also
        // detects a refusal that did not come.
        try {
            AAppel();
        } catch (const EResultat& e) {
            return {CompteRenduDe(e), e.Message()};
        }
        return {TCodeFex::CRFEX_OK, {}};
    }

    // Declared first, therefore destroyed last: the folder is removed only after the members that
    // work on its files are gone.
    QTemporaryDir Dossier;
    Ref<TInstanciateurBaseServeur> Instanciateur{Creer<TInstanciateurBaseServeur>(nullptr)};
    std::unique_ptr<TBaseXi> BaseXi;
    std::unique_ptr<INetBaseListe> NetBase;
    Ref<IServiceFichierExterne> Service;
    // Borrowed from BaseXi, never freed here. It is used to look at the rows directly, beside what
    // the service reports.
    TXiFichierExterne* Table = nullptr;
    // Optional so that a test can end the running call and open another one with different rights
    // on the same base.
    std::optional<test::TAppelEssai> Appel;
};

TEST_F(ServiceFichierExterneTest, AFileIsWrittenWithItsRowAndReadBackChecked) {
    // The name is given with a backslash, while the file is looked for below under a forward
    // slash: the separator is converted on the way to the disk, and the sub-folder is made when
    // needed.
    const uint32_t n = CreerDoc(u"cours\\plan.pdf"_qs, "contenu du plan");
    ASSERT_NE(n, 0u);
    const TypeFichierExterne& f = *Table->GetPointeurArticleExistant(n);
    // "contenu du plan" is 7 + 1 + 2 + 1 + 4 = 15 bytes.
    EXPECT_EQ(f.Taille, 15);
    EXPECT_EQ(f.Checksum, "BD7D31EF41FBBECBFD4C712350E199F8");
    EXPECT_EQ(Lire(DocJoint() + u"/cours/plan.pdf"_qs), "contenu du plan");
    EXPECT_EQ(Contenu(n), "contenu du plan");

    // A record alone for a file already there; none for a path that holds no file.
    Ecrire(DocJoint() + u"/deja.txt"_qs, "abc");
    uint32_t m = 0;
    // The stream holds the same three bytes as the file already on disk, so the row agrees with
    // the file and the checked reading that follows succeeds.
    Service->CreerEnregistrementFichier(u"deja.txt"_qs, GFEX_DocumentJoint, Flux("abc").get(), m);
    EXPECT_NE(m, 0u);
    EXPECT_EQ(Contenu(m), "abc");
    uint32_t aucun = 0;
    // Counted before the call, because returning number 0 would not by itself prove that no row
    // was added.
    const int32_t avant = Table->NombreArticles();
    Service->CreerEnregistrementFichier(u"absent.txt"_qs, GFEX_DocumentJoint, Flux("abc").get(), aucun);
    EXPECT_EQ(aucun, 0u);
    EXPECT_EQ(Table->NombreArticles(), avant);
}

TEST_F(ServiceFichierExterneTest, AFailedWriteOrFolderLeavesNoRowAndNoFile) {
    for (const auto& [operation, code] :
         {std::pair{TDefaillance::Ecriture, TCodeFex::CRFEX_ErreurCopieFlux},
          {TDefaillance::CreationDossier, TCodeFex::CRFEX_ErreurCreationRepertoire}}) {
        SCOPED_TRACE(int(operation));
        test::SystemeFichiersDefaillant fs(operation, 1);
        // Declared after fs, so it is destroyed before it: the replacement never outlives the
        // object it refers to, and each turn of the loop installs its own.
        platform::SystemeFichiersRemplace remplace(fs);
        // A folder of its own each time, so that its creation is asked.
        const QString nom = QString::number(int(operation)) + u"\\neuf.bin"_qs;
        EXPECT_EQ(Refus([&] { CreerDoc(nom, QByteArray(4096, 'x')); }).first, code);
        // Confirms that the planned fault was really reached; without it, a refusal for some other
        // reason could pass for the expected one.
        EXPECT_TRUE(fs.AEchoue());
        EXPECT_EQ(Table->NombreArticles(), 0);
        EXPECT_FALSE(QFile::exists(DocJoint() + u"/"_qs + QString::number(int(operation)) + u"/neuf.bin"_qs));
    }
}

TEST_F(ServiceFichierExterneTest, ARenameMovesFileAndRowOrNeither) {
    const uint32_t n = CreerDoc(u"avant.txt"_qs, "texte");
    {
        // The inner block limits the faulty file system to this one rename, so the second rename
        // below runs without it.
        test::SystemeFichiersDefaillant fs(TDefaillance::Renommage, 1);
        platform::SystemeFichiersRemplace remplace(fs);
        const auto [code, message] = Refus([&] { Service->ModifierNomFichier(n, u"apres.txt"_qs); });
        EXPECT_EQ(code, TCodeFex::CRFEX_ErreurRenommageFichierPhysique);
        // The message names the new path asked for, not the current one.
        EXPECT_EQ(message, "Erreur lors du renommage du fichier physique (apres.txt)");
    }
    // After the refusal both sides still say "avant.txt": the row was not changed ahead of a
    // rename that failed.
    EXPECT_EQ(Table->GetPointeurArticleExistant(n)->CheminRelatif, "avant.txt");
    EXPECT_EQ(Lire(DocJoint() + u"/avant.txt"_qs), "texte");

    // The target folder "sous" does not exist yet, so this also covers making it. The row keeps
    // the backslash as given.
    Service->ModifierNomFichier(n, u"sous\\apres.txt"_qs);
    EXPECT_EQ(Table->GetPointeurArticleExistant(n)->CheminRelatif, "sous\\apres.txt");
    EXPECT_FALSE(QFile::exists(DocJoint() + u"/avant.txt"_qs));
    // A checked reading finds the file through the row, so this proves that the new path, the size
    // and the digest still agree after the move.
    EXPECT_EQ(Contenu(n), "texte");
}

TEST_F(ServiceFichierExterneTest, DeletingAMissingFileNeedsItsConsent) {
    const uint32_t n = CreerDoc(u"parti.txt"_qs, "x");
    // Removed directly on disk, so the row now names a file that is gone.
    ASSERT_TRUE(QFile::remove(DocJoint() + u"/parti.txt"_qs));
    const auto [code, message] = Refus([&] { Service->SupprimerFichier(n, false); });
    EXPECT_EQ(code, TCodeFex::CRFEX_ErreurSuppressionFichierPhysique);
    EXPECT_EQ(message, "Erreur lors de la suppression du fichier physique (parti.txt)");
    EXPECT_TRUE(Table->ArticleExiste(n));
    // With true the caller accepts that the file is already missing, and the row can go. With
    // false, just above, the same state was refused and the row stayed.
    Service->SupprimerFichier(n, true);
    EXPECT_FALSE(Table->ArticleExiste(n));

    // A file that cannot be deleted keeps its row, consent or not.
    const uint32_t m = CreerDoc(u"reste.txt"_qs, "y");
    // Stays in force until the end of the test. Here the file exists and its deletion fails, a
    // case that the consent to a missing file does not cover.
    test::SystemeFichiersDefaillant fs(TDefaillance::Suppression, 1);
    platform::SystemeFichiersRemplace remplace(fs);
    EXPECT_EQ(Refus([&] { Service->SupprimerFichier(m, true); }).first,
              TCodeFex::CRFEX_ErreurSuppressionFichierPhysique);
    EXPECT_TRUE(Table->ArticleExiste(m));
}

TEST_F(ServiceFichierExterneTest, AReadingChecksRowFileHolderAndDigest) {
    const uint32_t n = CreerDoc(u"lu.txt"_qs, "abcdef");
    const QString chemin = DocJoint() + u"/lu.txt"_qs;
    // A file held by another holder that keeps it to itself.
    int erreur = 0;
    const int fd =
        platform::OuvrirFichierPartage(chemin, platform::PartageFichier::LectureEcritureExclusive, erreur);
    // From here to the close only EXPECT is used, so a failed check does not leave the test with
    // the descriptor still open.
    ASSERT_GE(fd, 0);
    EXPECT_EQ(Refus([&] { Contenu(n); }).first, TCodeFex::CRFEX_FichierVerrouille);
    ::close(fd);
    // The same reading passes once the descriptor is closed, which shows that the other holder was
    // the only cause of the refusal.
    EXPECT_EQ(Contenu(n), "abcdef");
    // The same size, another content.
    Ecrire(chemin, "abcdeF");
    const auto [code, message] = Refus([&] { Contenu(n); });
    EXPECT_EQ(code, TCodeFex::CRFEX_FichierDesynchroniseBase);
    EXPECT_EQ(message, "Le fichier physique est desynchronisé des informations de la base (lu.txt)");
    ASSERT_TRUE(QFile::remove(chemin));
    // The row is still there and only its file is missing, which gives a different code from the
    // next line, where the number belongs to no row.
    EXPECT_EQ(Refus([&] { Contenu(n); }).first, TCodeFex::CRFEX_FichierInexistant);
    EXPECT_EQ(Refus([&] { Contenu(n + 100); }).first, TCodeFex::CRFEX_ArticleInexistant);

    // The missing file's row is told so: no size, no digest.
    Service->GestionFichierPhysiqueAbsent(n);
    EXPECT_EQ(Table->GetPointeurArticleExistant(n)->Taille, 0);
    EXPECT_TRUE(Table->GetPointeurArticleExistant(n)->Checksum.isEmpty());
}

TEST_F(ServiceFichierExterneTest, ReadingsInPlaceFillTheirOwnPlacesAndNeverShareOne) {
    const uint32_t a = CreerDoc(u"a.txt"_qs, "abcdef");
    const uint32_t b = CreerDoc(u"b.txt"_qs, "ghij");
    // Ten bytes hold both files exactly: "abcdef" takes places 0 to 5 and "ghij" places 6 to 9.
    // The readings write through raw pointers into this buffer, so it must outlive them and not be
    // resized.
    std::vector<char> tampon(10);
    std::vector<TLectureFichierEnPlace> lectures{{a, tampon.data()}, {b, tampon.data() + 6}};
    LireFichiersEnPlace(*Table, lectures);
    // Each reading reports its own success in Lu, and both must be set before the buffer is
    // compared.
    EXPECT_TRUE(lectures[0].Lu && lectures[1].Lu);
    EXPECT_EQ(QByteArray(tampon.data(), 10), "abcdefghij");
    // The second place starts inside the first: two threads would write the same bytes.
    lectures = {{a, tampon.data()}, {b, tampon.data() + 5}};
    EXPECT_THROW(LireFichiersEnPlace(*Table, lectures), EAssertionFailed);
}

TEST_F(ServiceFichierExterneTest, TheFirstSavedCopyStaysAndRollBackRestoresIt) {
    const uint32_t n = CreerDoc(u"modele.txt"_qs, "version 1");
    // The saved copy is named after the row's ident, not after its number or its path, so the test
    // needs both values.
    const uint32_t ident = Table->IdentParNumero(n);
    Service->ModifierFichier(n, Flux("version 2").get(), false);
    // The first change saved "version 1". This second one finds that copy in place and must not
    // replace it with "version 2", or a rollback would stop halfway.
    Service->ModifierFichier(n, Flux("version 3").get(), false);
    EXPECT_EQ(Lire(Copies() + u"/"_qs + QString::number(ident)), "version 1");
    EXPECT_EQ(Contenu(n), "version 3");
    // Something else put in the folder is not read, and goes with the copies.
    Ecrire(Copies() + u"/notes.txt"_qs, "?");

    // Goes back to the state before the first change, "version 1", in one step, and leaves the
    // folder of copies empty, including the stray notes.txt.
    Service->RollBack();
    EXPECT_EQ(Lire(DocJoint() + u"/modele.txt"_qs), "version 1");
    EXPECT_TRUE(QDir(Copies()).entryList(QDir::Files).isEmpty());

    // Renaming saves the copy too; dropping the copies forgets them.
    const uint32_t m = CreerDoc(u"autre.txt"_qs, "autre");
    Service->ModifierNomFichier(m, u"renomme.txt"_qs);
    EXPECT_TRUE(QFile::exists(Copies() + u"/"_qs + QString::number(Table->IdentParNumero(m))));
    // Unlike RollBack, this empties the folder without restoring anything: the rename above is
    // kept.
    Service->SupprimerRollBackInformations();
    EXPECT_TRUE(QDir(Copies()).entryList(QDir::Files).isEmpty());
}

TEST_F(ServiceFichierExterneTest, PathsStayInsideTheirKindsFolder) {
    // The three names leave the folder in different ways: a direct climb, an absolute path, and a
    // climb hidden behind a sub-folder. In the last one, "a" goes down one level and the two ".."
    // go up two, ending one level above.
    for (const QString& nom : {u"../evade.txt"_qs, u"/tmp/absolu.txt"_qs, u"a\\..\\..\\b.txt"_qs}) {
        SCOPED_TRACE(nom.toStdString());
        EXPECT_THROW(CreerDoc(nom, "x"), EResultat);
        // The same paths are refused here by a false result instead of an exception, so callers of
        // this method have to look at what it returns.
        EXPECT_FALSE(Service->RenommerFichierPhysique(u"x.txt"_qs, nom, GFEX_DocumentJoint));
    }
    EXPECT_EQ(Table->NombreArticles(), 0);
    const uint32_t n = CreerDoc(u"ici.txt"_qs, "x");
    // The kind's folder is Planning/DocJoint, so two levels up is the temporary folder itself.
    // That is why la.txt is looked for there below.
    EXPECT_THROW(Service->ModifierNomFichier(n, u"../../la.txt"_qs), EResultat);
    EXPECT_EQ(Table->GetPointeurArticleExistant(n)->CheminRelatif, "ici.txt");
    EXPECT_FALSE(QFile::exists(Dossier.filePath(u"la.txt"_qs)));
}

// No kind of the served base asks for it, so a kind is given the options here: the files
// no row names go, in sub-folders too, with the sub-folders left empty; a kind without the
// options keeps its strays.
TEST_F(ServiceFichierExterneTest, ObsoleteFilesGoOnlyFromAKindKeptInStep) {
    IConfigurationFichierExterne* configuration = Table->Configuration();
    ASSERT_NE(configuration, nullptr);
    using O = TypeOptionGenreFichierExterne;
    // Must come before the first file of this kind is created: the entry gives both the folder,
    // Planning/Synchro, and the options that the clean-up reads.
    configuration->GetInfosGenres().SetValeur(
        GFEX_Genre6,
        new TInfosGenreFichierExterne(GFEX_Genre6, configuration->RepertoirePrincipal(), u"Synchro"_qs,
                                      {O::OGFEX_ASynchroniser, O::OGFEX_SuppressionFichiersObsoletes}));
    uint32_t garde = 0;
    // The one file of this kind that has a row. Its folder "cours" will also receive a stray, so
    // the clean-up must sort files within a single folder.
    Service->CreerFichier(u"cours\\garde.txt"_qs, GFEX_Genre6, Flux("g").get(), garde);
    ASSERT_NE(garde, 0u);
    const QString synchro = Dossier.filePath(u"Planning/Synchro"_qs);
    for (const QString& orphelin :
         {u"/orphelin.txt"_qs, u"/cours/orphelin.txt"_qs, u"/vieux/orphelin.txt"_qs})
        Ecrire(synchro + orphelin, "o");
    // A stray in the folder of a kind that does not have the options, as the counter-case.
    Ecrire(DocJoint() + u"/egare.txt"_qs, "e");

    Service->SupprimerFichiersObsoletes();
    // "cours" survives since it still holds this file, while "vieux" held nothing but its stray
    // and goes with it.
    EXPECT_EQ(Lire(synchro + u"/cours/garde.txt"_qs), "g");
    EXPECT_FALSE(QFile::exists(synchro + u"/orphelin.txt"_qs));
    EXPECT_FALSE(QFile::exists(synchro + u"/cours/orphelin.txt"_qs));
    EXPECT_FALSE(QDir(synchro + u"/vieux"_qs).exists());
    EXPECT_EQ(Lire(DocJoint() + u"/egare.txt"_qs), "e");
}

TEST_F(ServiceFichierExterneTest, ClientsGetTheServerSideOnlyAndNeedAccess) {
    TListeProxiesServicesInvocables* liste = Net()->ProxiesLocaux();
    // Invoked from a peer, the server's own interface refuses with its text.
    QByteArray reponse;
    try {
        liste->GetProxy(IServiceFichierExterne::IID)->Invoquer(0, nullptr, {}, reponse, {});
        // Reached only if the invocation returns normally, so a missing refusal is reported
        // instead of passing silently.
        ADD_FAILURE() << "invoked from a peer";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "L'invocation à distance n'est pas autorisée pour ce type de service");
    }
    const auto serveur =
        Supports<IServiceFichierExterneServeur>(liste->GetService(IServiceFichierExterneServeur::IID));
    ASSERT_TRUE(serveur);
    // Created while the fixture's own call is still running, since the next caller has no access.
    const uint32_t n = CreerDoc(u"public.txt"_qs, "pour tous");
    // A caller whose login was not granted is refused before anything is read.
    Appel.reset();
    Appel.emplace(BaseXi.get(), 7u, NonAutorise, 0);
    TFluxSerialisable* flux = nullptr;
    EXPECT_THROW(serveur->GetStreamFichierServeur(n, flux), EResultat);
    // The refusal came before a stream was made: the pointer is untouched, so there is nothing to
    // free.
    EXPECT_EQ(flux, nullptr);
    // The server's own work reads it.
    Appel.reset();
    Appel.emplace(BaseXi.get(), 5u, AutoriseConsult, 0);
    serveur->GetStreamFichierServeur(n, flux);
    // Takes ownership before the ASSERT, which may leave the test early.
    const Possede<TFluxSerialisable> garde(flux);
    ASSERT_TRUE(flux);
    EXPECT_EQ(flux->Flux().Donnees(), "pour tous");
}

// The base file knows the files as they were when it was last written: read again, it
// gets them back so.
TEST_F(ServiceFichierExterneTest, ReadingTheBaseAgainBringsItsFilesBackAsWritten) {
    const uint32_t n = CreerDoc(u"lettre.txt"_qs, "écrite");
    // Fixes the state that the base file will describe: the row with the size and digest of
    // "écrite". The change on the next line comes after it and is known only to memory and disk.
    Net()->EcrireBase(nullptr);
    Service->ModifierFichier(n, Flux("changée depuis").get(), false);
    // Noted before the base is emptied, because the row is found again by its ident at the end;
    // the test does not count on the number staying the same.
    const uint32_t ident = Table->IdentParNumero(n);
    ASSERT_TRUE(QFile::exists(Copies() + u"/"_qs + QString::number(ident)));

    // Read while the file is still open, as the path is needed again after closing and emptying.
    const QString chemin = Net()->GetCheminFichier();
    // The reference is dropped before the base is closed and emptied, and fetched anew after the
    // reading.
    Service = nullptr;
    Net()->FermerFichier();
    Net()->ViderBase();
    Ref<IErreur> resultat;
    Net()->LireFichierBase(chemin, {}, resultat);
    ASSERT_TRUE(Net()->EstChargee());
    // The base file describes "écrite" while the disk held "changée depuis". Without restoring the
    // saved copy, the row and the file would disagree and the checked reading at the end would be
    // refused.
    EXPECT_EQ(Lire(DocJoint() + u"/lettre.txt"_qs), "écrite");
    EXPECT_TRUE(QDir(Copies()).entryList(QDir::Files).isEmpty());
    Service =
        Supports<IServiceFichierExterne>(Net()->ProxiesLocaux()->GetService(IServiceFichierExterne::IID));
    ASSERT_TRUE(Service);
    EXPECT_EQ(Contenu(Table->NumeroParIdent(ident)), "écrite");
}

// A client downloading a document whose file is gone gets code 2, and the row is told:
// no size, no digest.
TEST_F(ServiceFichierExterneTest, ADownloadOfAMissingFileMarksItsRow) {
    const uint32_t n = CreerDoc(u"disparu.txt"_qs, "bientot parti");
    ASSERT_TRUE(QFile::remove(DocJoint() + u"/disparu.txt"_qs));
    const Ref<TFournisseurFichiersExternes> fournisseur(
        Creer<TFournisseurFichiersExternes>(BaseXi.get(), nullptr));
    TMemoryStream morceau;
    // Starts at success, so the code checked below can only have been set by the call.
    uint32_t code = CTFE_Succes;
    // The missing file is reported through the code and not by an exception. The document is
    // designated by its ident, not by its row number.
    fournisseur->FournirMorceau(3, Table->IdentParNumero(n), code, &morceau, 100, 0);
    EXPECT_EQ(code, uint32_t(CTFE_FichierAbsent));
    EXPECT_EQ(Table->GetPointeurArticleExistant(n)->Taille, 0);
    EXPECT_TRUE(Table->GetPointeurArticleExistant(n)->Checksum.isEmpty());
}

// The internship documents, whose files the external-files service keeps under "DocStage":
// one stage of one student in the empty base.
class ServiceDocumentDeStageTest : public ServiceFichierExterneTest {
protected:
    // Adds to the parent's setup one student and one stage. The student goes in first, because the
    // stage stores the number that this insertion returns.
    void SetUp() override {
        ServiceFichierExterneTest::SetUp();
        // The server's own work: the read-back finds no served base in this process.
        Appel.reset();
        Appel.emplace(BaseXi.get(), 5u, AutoriseModif, 0);
        TBaseXiOV& base = *dynamic_cast<TBaseXiOV*>(BaseXi.get());
        TypeEleve e;
        base.ObjetRequis<TXiEleve>()->InitialiserArticle(&e);
        e.Nom = u"Martin"_qs;
        TypeStage st;
        base.ObjetRequis<TXiStage>()->InitialiserArticle(&st);
        st.NumeroEtudiant = base.ObjetRequis<TXiEleve>()->AjouterArticle(e);
        Stage = base.ObjetRequis<TXiStage>()->AjouterArticle(st);
        // The number serves the service calls, while the ident names the stage's folder on disk;
        // the two are kept apart because they need not be equal.
        IdentStage = base.ObjetRequis<TXiStage>()->IdentParNumero(Stage);
        Documents = base.ObjetRequis<TXiDocumentDeStage>();
        Stages = Supports<IServiceDocumentDeStage>(
            Net()->ProxiesLocaux()->GetService(IServiceDocumentDeStage::IID));
        ASSERT_TRUE(Stages);
    }
    // Stages must be released before the parent's TearDown, which destroys the base that the
    // service works on.
    void TearDown() override {
        Stages = nullptr;
        ServiceFichierExterneTest::TearDown();
    }
    QString Fichier(const QString& ANom) const {
        return Dossier.filePath(u"Planning/DocStage/%1/%2"_qs.arg(IdentStage).arg(ANom));
    }
    // ANom is passed twice, as the document's name and as its path on the client. The number is 0
    // or whatever the service wrote when it returns without raising.
    uint32_t Creer(const QString& ANom, const QByteArray& AOctets) {
        TNumero<TXiDocumentDeStage> n;
        Stages->Creer(Stage, ANom, ANom, Flux(AOctets).get(), n);
        return n;
    }
    // Reads the document back through the server's interface. "<refus>" means no service or a
    // false answer, "<nil>" a success without a stream, so a failed comparison shows which of them
    // happened.
    QByteArray Relire(uint32_t ADocument) {
        const auto serveur = Supports<IServiceDocumentDeStageServeur>(
            Net()->ProxiesLocaux()->GetService(IServiceDocumentDeStageServeur::IID));
        TFluxSerialisable* flux = nullptr;
        if (!serveur || !serveur->RecupererDocumentDeStageClient(ADocument, flux)) return "<refus>";
        const Possede<TFluxSerialisable> garde(flux);
        return flux ? flux->Flux().Donnees() : QByteArray("<nil>");
    }

    uint32_t Stage = 0, IdentStage = 0;
    TXiDocumentDeStage* Documents = nullptr;
    Ref<IServiceDocumentDeStage> Stages;
};

TEST_F(ServiceDocumentDeStageTest, ADocumentKeepsItsFileInStepAndComesBackAsSent) {
    // A browser's full path leaves only its last component.
    const uint32_t n = Creer(u"C:\\Users\\martin\\rapport.pdf"_qs, "rapport v1");
    ASSERT_NE(n, 0u);
    EXPECT_EQ(Lire(Fichier(u"rapport.pdf"_qs)), "rapport v1");
    // The full path is kept in the row as sent, although the file on disk bears only
    // "rapport.pdf".
    EXPECT_EQ(Documents->GetPointeurArticleExistant(n)->PathOriginalSurClient,
              u"C:\\Users\\martin\\rapport.pdf"_qs);
    EXPECT_EQ(Relire(n), "rapport v1");

    Stages->Modifier(n, u"rapport.pdf"_qs, Flux("rapport v2").get());
    EXPECT_EQ(Relire(n), "rapport v2");
    Stages->ModifierNom(n, u"final.pdf"_qs);
    EXPECT_FALSE(QFile::exists(Fichier(u"rapport.pdf"_qs)));
    EXPECT_EQ(Lire(Fichier(u"final.pdf"_qs)), "rapport v2");

    // A false result goes with a complete deletion here, as the next three checks show: document
    // row, file and external-file row are all gone.
    EXPECT_FALSE(Stages->SupprimerTableau({n}, TypeOptionOperationTableau::OOT_AnnulerSiErreur));
    EXPECT_FALSE(Documents->ArticleExiste(n));
    EXPECT_FALSE(QFile::exists(Fichier(u"final.pdf"_qs)));
    EXPECT_EQ(Table->NombreArticles(), 0);
}

TEST_F(ServiceDocumentDeStageTest, ARefusalWritesNoFileAndARollbackPutsTheFilesBack) {
    const int32_t avant = Documents->NombreArticles();
    TNumero<TXiDocumentDeStage> n;
    // Three names that yield no usable file name: the parent folder, a path whose last component
    // is empty, and a name holding a control character.
    for (const QString& nom : {u".."_qs, u"a\\"_qs, u"nul\x01.txt"_qs})
        EXPECT_FALSE(
            test::MessageRefus([&] { Stages->Creer(Stage, nom, nom, Flux("x").get(), n); }).isEmpty())
            << nom.toStdString();
    // The base holds a single stage, so the number after it belongs to none.
    EXPECT_FALSE(
        test::MessageRefus([&] { Stages->Creer(Stage + 1, u"a.txt"_qs, {}, Flux("x").get(), n); }).isEmpty());
    EXPECT_EQ(Documents->NombreArticles(), avant);
    EXPECT_FALSE(
        QDirIterator(Dossier.filePath(u"Planning/DocStage"_qs), QDir::Files, QDirIterator::Subdirectories)
            .hasNext());

    // Created outside the failing call below, so it is the state to which the rollback must
    // return.
    const uint32_t garde = Creer(u"garde.txt"_qs, "avant");
    // A call that fails after its writes: a new document, a change and a rename undone.
    EXPECT_FALSE(test::MessageRefus([&] {
                     // Runs the writes as one call, so that the exception undoes them together.
                     // The document "garde" is both changed and renamed, and therefore has to
                     // recover its content and its name.
                     test::CommeUnAppel(*BaseXi, [&] {
                         Creer(u"neuf.txt"_qs, "neuf");
                         Stages->Modifier(garde, u"garde.txt"_qs, Flux("apres").get());
                         Stages->ModifierNom(garde, u"renomme.txt"_qs);
                         throw Exception(u"échec après les écritures"_qs);
                     });
                 }).isEmpty());
    EXPECT_FALSE(QFile::exists(Fichier(u"neuf.txt"_qs)));
    EXPECT_FALSE(QFile::exists(Fichier(u"renomme.txt"_qs)));
    EXPECT_EQ(Lire(Fichier(u"garde.txt"_qs)), "avant");
    EXPECT_EQ(Relire(garde), "avant");
    // Only "garde" remains above the starting count; the row of "neuf.txt" went with its file.
    EXPECT_EQ(Documents->NombreArticles(), avant + 1);
}

// Deleting the internship takes its date ranges and its documents with it, files included.
TEST_F(ServiceDocumentDeStageTest, ADeletedInternshipTakesItsDatesAndDocumentFilesAlong) {
    // The fixture's caller is unknown to any users base, so only consults: the internship
    // service refuses consultants, so this runs as the server's own work.
    Appel.reset();
    Appel.emplace(BaseXi.get(), AppelantServeur());
    TBaseXiOV& base = *dynamic_cast<TBaseXiOV*>(BaseXi.get());
    auto* dates = base.ObjetRequis<TXiDatesDeStage>();
    const auto stages = Supports<IServiceStage>(Net()->ProxiesLocaux()->GetService(IServiceStage::IID));
    ASSERT_TRUE(stages);
    stages->ModifierDates(Stage, {{46000, 46010}, {46020, 46030}});
    // Makes sure that the two ranges are really stored; otherwise finding none after the deletion
    // would prove nothing.
    ASSERT_EQ(dates->GetDatesDuStage(Stage).size(), 2u);
    const uint32_t document = Creer(u"convention.pdf"_qs, "signée");
    ASSERT_TRUE(QFile::exists(Fichier(u"convention.pdf"_qs)));

    // Only the stage is named here. Its ranges, its document rows and their files have to follow
    // from this single call.
    stages->Supprimer(Stage);
    EXPECT_FALSE(base.ObjetRequis<TXiStage>()->ArticleExiste(Stage));
    EXPECT_TRUE(dates->GetDatesDuStage(Stage).empty());
    EXPECT_FALSE(Documents->ArticleExiste(document));
    EXPECT_FALSE(QFile::exists(Fichier(u"convention.pdf"_qs)));
    // Table holds the external-file rows: it must be empty too, or a row would still name the
    // deleted file.
    EXPECT_EQ(Table->NombreArticles(), 0);
}

}  // namespace
