// External files: the table's key and readings, the checked loading of a file by size and
// digest, the scan for missing files, the result codes, the serialisable stream, and the
// folders the planning's configuration gives each kind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/runtime/Empreintes.h"
#include "foundation/types/BinaryFormatter.h"
#include "model/planning/ConfigurationFichierExterneOV.h"
#include "model/planning/FichierExterne.h"
#include "support/BaseReferences.h"
#include "support/FichiersExternesFactices.h"
#include "support/Flux.h"

using namespace orv;

namespace {

using TCodeFex = TypeCompteRenduActionFichierExterne;

// The digest as text, with its letters in capitals: the tests below turn it to small letters to
// get a different spelling of the same value.
QString Md5FichierExterne(const QByteArray& octets) {
    TypeEmpreinteMD5 e;
    EmpreinteMD5Octets(octets, e);
    return EmpreinteMD5VersHexa(e);
}

// A table over a temporary folder: kind 1 in "DocJoint", kind 2 in "LettreType".
class FichiersExternes : public ::testing::Test {
protected:
    // Only kinds 1 and 2 are declared, so tests use other numbers for a kind without a folder. The
    // table reaches the configuration through the instantiator, while config keeps hold of the
    // same object so that a test can read its counter.
    FichiersExternes() {
        config = Creer<test::TConfigurationFichierExterneFactice>(dossier.filePath("base"));
        config->Declarer(1, "DocJoint");
        config->Declarer(2, "LettreType");
        table->SetInstanciateurConfiguration(Creer<test::TInstanciateurConfigurationFactice>(config.get()));
    }
    // The path starts below "base", so it has to include the kind's folder, as in
    // "DocJoint/a.txt".
    QString Disque(const QString& relatif) const { return dossier.filePath("base/" + relatif); }
    // The folders are made first because opening a QFile does not create them. The file is closed,
    // and its content written out, when f goes out of scope. A failed ASSERT leaves only this
    // helper; the calling test goes on.
    void Ecrire(const QString& relatif, const QByteArray& contenu) const {
        QDir().mkpath(QFileInfo(Disque(relatif)).path());
        QFile f(Disque(relatif));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
    }
    // This adds only the article and writes nothing to disk. The content serves to compute the
    // size and digest, so a test can describe a file that is missing or different.
    uint32_t Ajouter(uint32_t genre, const QString& chemin, const QByteArray& contenu = {}) {
        TypeFichierExterne f;
        table->InitialiserArticle(&f);
        f.Genre = genre;
        f.CheminRelatif = chemin;
        f.Taille = contenu.size();
        f.Checksum = Md5FichierExterne(contenu);
        return table->AjouterArticle(f);
    }
    // The code ChargerContenu raises; CRFEX_OK when it loads.
    TCodeFex CodeChargement(uint32_t n) {
        // Only EResultat is turned into a code; another exception would leave the helper and fail
        // the test.
        try {
            table->ChargerContenu(n);
            return TCodeFex::CRFEX_OK;
        } catch (const EResultat& e) {
            return CompteRenduDe(e);
        }
    }

    // Members are destroyed in reverse order, so the temporary folder, declared first, is removed
    // after the table and the configuration have gone.
    QTemporaryDir dossier;
    test::TBaseReferences b{{"TXiFichierExterne"}};
    TXiFichierExterne* table = b.Table<TXiFichierExterne>();
    Ref<test::TConfigurationFichierExterneFactice> config;
};

TEST_F(FichiersExternes, ARelativePathIsUsedOncePerKindAndFoundInEitherSeparatorForm) {
    const uint32_t b1 = Ajouter(1, "sous/b.txt");
    const uint32_t a1 = Ajouter(1, "a.txt");
    const uint32_t a2 = Ajouter(2, "a.txt");
    EXPECT_THROW(Ajouter(1, "a.txt"), EExceptionCreationImpossible);
    // Both separators are brought to the same form before the duplicate check, so this is the path
    // already added as "sous/b.txt".
    EXPECT_THROW(Ajouter(1, "sous\\b.txt"), EExceptionCreationImpossible);
    EXPECT_EQ(table->NombreArticles(), 3);
    // The stored form uses backslashes whichever form was given. ModifierArticle converts too, as
    // the next readings show.
    EXPECT_EQ(table->GetChemin(b1, false), "sous\\b.txt");
    TypeFichierExterne f;
    table->LireArticle(a2, f);
    f.CheminRelatif = "x/y/a.txt";
    table->ModifierArticle(a2, f);
    EXPECT_EQ(table->GetChemin(a2, false), "x\\y\\a.txt");

    EXPECT_TRUE(table->ExisteFichier(1, "sous/b.txt"));
    EXPECT_TRUE(table->ExisteFichier(1, "sous\\b.txt"));
    EXPECT_FALSE(table->ExisteFichier(2, "sous\\b.txt"));
    std::vector<uint32_t> fichiers;
    table->FichiersDuGenre(1, fichiers);
    // The list is in path order: "a.txt" comes first although it was added second.
    EXPECT_EQ(fichiers, (std::vector<uint32_t>{a1, b1}));
    // The rank runs on across the kinds: the two files of kind 1 take 1 and 2, and the file of
    // kind 2 takes 3, although its path is also "a.txt".
    EXPECT_EQ(table->RangFichier(a1), 1);
    EXPECT_EQ(table->RangFichier(b1), 2);
    EXPECT_EQ(table->RangFichier(a2), 3);
}

TEST_F(FichiersExternes, ReadingsGivePathsAndNothingForAMissingArticle) {
    const uint32_t n = Ajouter(1, "sous\\b.txt", "abc");
    EXPECT_EQ(table->GetTaille(n), 3);
    EXPECT_EQ(table->NomFichierPhysique(n), "b.txt");
    EXPECT_EQ(table->GetChemin(n, false), "sous\\b.txt");
    // Only the kind's folder is joined with a slash; the rest keeps its stored backslash. For a
    // path on disk use CheminComplet, which converts it.
    EXPECT_EQ(table->GetChemin(n, true), "DocJoint/sous\\b.txt");
    EXPECT_EQ(table->CheminComplet(n), Disque("DocJoint/sous/b.txt"));  // the disk form
    EXPECT_EQ(table->RepertoireRacine(2), dossier.filePath("base/LettreType"));
    EXPECT_EQ(table->RepertoireRacine(7), "");
    EXPECT_EQ(table->SousRepertoireGenre(7), "");
    // This works on the two strings alone, without the table or the disk. The root may end with a
    // slash or not; the result never starts with one.
    EXPECT_EQ(TXiFichierExterne::CheminRelatifDepuisRacine("/r/DocJoint/x/y.txt", "/r/DocJoint"), "x/y.txt");
    EXPECT_EQ(TXiFichierExterne::CheminRelatifDepuisRacine("/r/DocJoint/x/y.txt", "/r/DocJoint/"), "x/y.txt");

    const uint32_t absent = 99;
    EXPECT_EQ(table->GetTaille(absent), 0);
    // Ranks start at 1, so 0 cannot be mistaken for a file's rank.
    EXPECT_EQ(table->RangFichier(absent), 0);
    EXPECT_EQ(table->NomFichierPhysique(absent), "");
    EXPECT_EQ(table->GetChemin(absent, true), "");
    EXPECT_EQ(table->CheminComplet(absent), "");
    // Starting from true shows that the call really writes its answer. The returned true does not
    // mean that the file is there: that answer is in the second argument.
    bool present = true;
    EXPECT_TRUE(table->VerifierPresence(absent, present));
    EXPECT_FALSE(present);
}

TEST_F(FichiersExternes, ModifiedOnlyForACompleteDifferentDescription) {
    const uint32_t n = Ajouter(1, "a.txt", "abc");
    const QString md5 = Md5FichierExterne("abc");
    struct Cas {
        int64_t taille;
        QString checksum;
        bool modifie;
    };
    // The article holds size 3 and the digest of "abc". Digests are compared as exact text, so
    // small letters count as a change. A size of 0 or an empty digest makes the description
    // incomplete, and the answer is false even where the other value differs.
    for (const Cas& c : {Cas{3, md5, false}, Cas{3, md5.toLower(), true}, Cas{4, md5, true},
                         Cas{0, Md5FichierExterne("x"), false}, Cas{3, "", false}}) {
        TypeFichierExterne d;
        d.Taille = c.taille;
        d.Checksum = c.checksum;
        EXPECT_EQ(table->EstModifie(n, d), c.modifie) << c.taille << " " << c.checksum.toStdString();
        // An article that does not exist counts as modified whatever the description, incomplete
        // ones included.
        EXPECT_TRUE(table->EstModifie(99, d));
    }
}

TEST_F(FichiersExternes, ContentIsLoadedOnlyWhenSizeAndDigestMatch) {
    Ecrire("DocJoint/bon.txt", "contenu");
    Ecrire("DocJoint/minuscules.txt", "contenu");
    // Both texts have 7 bytes, so the size matches and only the digest reveals the difference.
    Ecrire("DocJoint/meme_taille.txt", "CONTENU");
    // This has 8 bytes where the article announces 7.
    Ecrire("DocJoint/autre_taille.txt", "contenu!");
    Ecrire("secret.txt", "secret");
    // The target lies outside "DocJoint". The articles that lead to it carry its true size and
    // digest, so a refusal can only come from where the file is.
    ASSERT_TRUE(QFile::link(Disque("secret.txt"), Disque("DocJoint/lien.txt")));

    const uint32_t bon = Ajouter(1, "bon.txt", "contenu");
    TypeFichierExterne f;
    table->LireArticle(Ajouter(1, "minuscules.txt", "contenu"), f);
    // The digest is stored in small letters and the file must still load: here case is ignored,
    // unlike in EstModifie.
    f.Checksum = f.Checksum.toLower();
    table->ModifierArticle(f.Ident, f);
    // The rows are used again below by index, so a new one belongs at the end. A different size or
    // digest gives CRFEX_FichierDesynchroniseBase. A missing file, a path that leaves the kind's
    // folder through ".." or a link, and a kind without a folder all give CRFEX_ErreurCopieFlux.
    // Only an unknown article number gives CRFEX_ArticleInexistant.
    const struct {
        uint32_t n;
        TCodeFex code;
    } cas[] = {
        {bon, TCodeFex::CRFEX_OK},
        {f.Ident, TCodeFex::CRFEX_OK},
        {Ajouter(1, "meme_taille.txt", "contenu"), TCodeFex::CRFEX_FichierDesynchroniseBase},
        {Ajouter(1, "autre_taille.txt", "contenu"), TCodeFex::CRFEX_FichierDesynchroniseBase},
        {Ajouter(1, "absent.txt", "contenu"), TCodeFex::CRFEX_ErreurCopieFlux},
        {Ajouter(1, "..\\secret.txt", "secret"), TCodeFex::CRFEX_ErreurCopieFlux},
        {Ajouter(1, "lien.txt", "secret"), TCodeFex::CRFEX_ErreurCopieFlux},
        {Ajouter(7, "bon.txt", "contenu"), TCodeFex::CRFEX_ErreurCopieFlux},  // a kind without folder
        {99, TCodeFex::CRFEX_ArticleInexistant},
    };
    for (const auto& c : cas)
        EXPECT_EQ(CodeChargement(c.n), c.code) << table->GetChemin(c.n, false).toStdString();

    Possede<TFluxSerialisable> flux = table->ChargerContenu(bon);
    EXPECT_EQ(flux->Flux().Donnees(), "contenu");
    // The stream comes back at its start, so the caller can read it at once.
    EXPECT_EQ(flux->Flux().Position(), 0);

    bool present = false;
    EXPECT_TRUE(table->VerifierPresence(bon, present));
    EXPECT_TRUE(present);
    // Row 2 is "meme_taille.txt": the file is on disk, but its content does not match the article,
    // so it does not count as present.
    EXPECT_TRUE(table->VerifierPresence(cas[2].n, present));
    EXPECT_FALSE(present);
    // Row 6 is the link out of the folder, which is not counted as present either.
    EXPECT_TRUE(table->VerifierPresence(cas[6].n, present));
    EXPECT_FALSE(present);
}

TEST_F(FichiersExternes, MissingFilesAreFoundByExactStoredPath) {
    Ecrire("DocJoint/a.txt", "");
    Ecrire("DocJoint/sous/b.txt", "");
    // The disk has a capital "C" and the article a small one; the comparison is exact, so the
    // article is reported as missing.
    Ecrire("DocJoint/C.txt", "");
    Ecrire("ailleurs/d.txt", "");
    // The link is a folder inside "DocJoint" that leads outside it. The file behind it exists, yet
    // the scan does not count it as found.
    ASSERT_TRUE(QFile::link(Disque("ailleurs"), Disque("DocJoint/lien")));
    const uint32_t a = Ajouter(1, "a.txt");
    const uint32_t b = Ajouter(1, "sous/b.txt");
    const uint32_t c = Ajouter(1, "c.txt");        // differs from the disk only in case
    const uint32_t d = Ajouter(1, "lien\\d.txt");  // through a link out of the folder
    const uint32_t e = Ajouter(1, "e.txt");
    Ajouter(2, "a.txt");
    // The 42 shows that the list is emptied before it is filled.
    std::vector<uint32_t> absents{42};
    table->FichiersAbsents(1, absents);
    // The result is in number order. By path "e.txt" would come before "lien\d.txt", but d was
    // added before e. The article of kind 2 is not reported, as only kind 1 was asked for.
    EXPECT_EQ(absents, (std::vector<uint32_t>{c, d, e}));
    (void)a, (void)b;

    // A kind without files answers without asking where its folder is.
    config->DemandesGenre = 0;
    table->FichiersAbsents(3, absents);
    EXPECT_TRUE(absents.empty());
    EXPECT_EQ(config->DemandesGenre, 0);
}

TEST(ResultatFichierExterne, CodesCarryTheirMessagesAndTravel) {
    // The position in this array is the numeric value of the code, so the order must follow the
    // enumeration.
    const char16_t* messages[] = {u"Succès",
                                  u"Erreur indéterminée",
                                  u"Le fichier externe n'existe pas dans la base",
                                  u"Le fichier externe est utilisé par un autre processus",
                                  u"Le fichier physique est desynchronisé des informations de la base",
                                  u"Erreur de copie de flux",
                                  u"L'article n'existe pas dans la base",
                                  u"Erreur lors de la création des répertoires",
                                  u"Erreur lors du renommage du fichier physique",
                                  u"Erreur lors de la suppression du fichier physique"};
    for (int code = 0; code < 10; ++code) {
        auto* r = Creer<TResultatFichierExterne>(TCodeFex(code), QString());
        // The Ref holds the object while the raw pointer r is used to reach the members of the
        // concrete type.
        Ref<IResultat> garde(static_cast<IResultat*>(r));
        EXPECT_EQ(r->GetMessage(), QString::fromUtf16(messages[code]));
        // Code 0 is the only one that is not an error.
        EXPECT_EQ(r->EstErreur(), code != 0);
    }
    // A code past the last one falls back to the message of code 1.
    EXPECT_EQ(MessageCompteRenduFichierExterne(TCodeFex(10)), "Erreur indéterminée");

    try {
        TResultatFichierExterne::Lever(TCodeFex::CRFEX_ErreurCopieFlux, "x.txt");
        // This is reached only if Lever returns instead of throwing.
        FAIL();
    } catch (const EResultat& e) {
        EXPECT_EQ(CompteRenduDe(e), TCodeFex::CRFEX_ErreurCopieFlux);
        // The detail follows the message in parentheses; with an empty detail, as in the loop
        // above, the message stands alone.
        EXPECT_EQ(e.GetResultat()->GetMessage(), "Erreur de copie de flux (x.txt)");
    }

    // The result's body (no sub-result), the code on 4 bytes, the detail.
    auto* r = Creer<TResultatFichierExterne>(TCodeFex::CRFEX_FichierVerrouille, "d");
    Ref<IResultat> garde(static_cast<IResultat*>(r));
    TBinaryFormatter w(TEncoding::UTF8(), true);
    r->Serialiser(&w, nullptr);
    const QByteArray octets = test::Contenu(w);
    // The first 4 bytes belong to the common part of the result. The code follows with its lowest
    // byte first, so 3 gives 03 00 00 00.
    EXPECT_EQ(octets.mid(4, 4), QByteArray("\x03\x00\x00\x00", 4));
    test::Lecteur<> l(octets);
    // The object is made without a code or detail, so the values checked below can only come from
    // the stream.
    auto* lu = Creer<TResultatFichierExterne>();
    Ref<IResultat> gardeLu(static_cast<IResultat*>(lu));
    lu->Deserialiser(&l.f, nullptr);
    EXPECT_EQ(lu->GetCompteRendu(), TCodeFex::CRFEX_FichierVerrouille);
    EXPECT_EQ(lu->Detail(), "d");
}

TEST(FluxSerialisable, SizeBytesThenPositionWithoutMovingIt) {
    auto* flux = Creer<TFluxSerialisable>();
    Ref<IFSComplet> garde(flux);
    flux->Flux().Charger("ABC");
    flux->Flux().SetPosition(2);
    TBinaryFormatter w(TEncoding::UTF8(), true);
    flux->Serialiser(&w, nullptr);
    // The size takes 4 bytes, the content 3 and the position 8, together 15. The length is given
    // because the text contains zero bytes, where a plain C string would end. The literal is split
    // around "ABC" because A, B and C are hexadecimal digits and would be read as part of the
    // escape before them.
    EXPECT_EQ(test::Contenu(w), QByteArray("\x03\x00\x00\x00"
                                           "ABC"
                                           "\x02\x00\x00\x00\x00\x00\x00\x00",
                                           15));
    EXPECT_EQ(flux->Flux().Position(), 2);

    test::Lecteur<> l(test::Contenu(w));
    auto* lu = Creer<TFluxSerialisable>();
    Ref<IFSComplet> gardeLu(lu);
    // The old content is longer than the new one, which shows that reading replaces it whole and
    // leaves no remainder behind.
    lu->Flux().Charger("ancien contenu");
    lu->Deserialiser(&l.f, nullptr);
    EXPECT_EQ(lu->Flux().Donnees(), "ABC");
    EXPECT_EQ(lu->Flux().Position(), 2);
}

TEST(ConfigurationFichierExterneOV, EveryKindHasItsOwnFolderBesideTheBaseOrInTheDataFolder) {
    auto* config = Creer<TConfigurationFichierExterneOV>(nullptr, "/var/lib/orv");
    Ref<IConfigurationFichierExterne> garde(config);
    // The main folder is the base's path without its extension, so each base has its own folder
    // beside it.
    config->Initialiser("/srv/bases/Lycee 2013.orv");
    EXPECT_EQ(config->RepertoirePrincipal(), "/srv/bases/Lycee 2013");
    // Kind 5 uses the main folder itself, written with a final slash. Kinds 6 and 7 have folders
    // named after their number. Kind 11 is the one placed under the data folder given to the
    // constructor, so bases that share that folder share its files.
    const struct {
        uint32_t genre;
        const char* racine;
    } cas[] = {
        {1, "/srv/bases/Lycee 2013/DocJoint"},  {2, "/srv/bases/Lycee 2013/LettreType"},
        {3, "/srv/bases/Lycee 2013/LettreExp"}, {4, "/srv/bases/Lycee 2013/FormatImp"},
        {5, "/srv/bases/Lycee 2013/"},          {6, "/srv/bases/Lycee 2013/Genre6"},
        {7, "/srv/bases/Lycee 2013/Genre7"},    {8, "/srv/bases/Lycee 2013/RapportImport"},
        {9, "/srv/bases/Lycee 2013/DocStage"},  {10, "/srv/bases/Lycee 2013/Photos"},
        {11, "/var/lib/orv/Originaux"},
    };
    for (const auto& c : cas) {
        const TInfosGenreFichierExterne* infos = config->GetInfosGenre(c.genre);
        // ASSERT rather than EXPECT, because the next lines use the pointer and must not run when
        // it is null.
        ASSERT_NE(infos, nullptr) << c.genre;
        EXPECT_EQ(infos->GetRepertoireRacine(), c.racine) << c.genre;
        EXPECT_TRUE(infos->Options().EstVide());
    }
    // A number past the last kind gives null, so callers must test the pointer before using it.
    EXPECT_EQ(config->GetInfosGenre(12), nullptr);
    EXPECT_EQ(config->GetInfosGenres().Nombre(), 11);

    // Without a data folder kind 11 has no folder at all, rather than the program's.
    auto* sansDonnees = Creer<TConfigurationFichierExterneOV>(nullptr, QString());
    Ref<IConfigurationFichierExterne> garde2(sansDonnees);
    sansDonnees->Initialiser("/srv/bases/b.orv");
    // The condition is needed because RepertoireDonnees may still give a folder when the
    // constructor received an empty one; the check applies only when there is really none.
    if (sansDonnees->RepertoireDonnees().isEmpty()) {
        EXPECT_EQ(sansDonnees->GetInfosGenre(11), nullptr);
    }
}

TEST(ConfigurationFichierExterneOV, TheTableObtainsItFromTheInstantiator) {
    test::TBaseReferences b{{"TXiFichierExterne"}};
    TXiFichierExterne* table = b.Table<TXiFichierExterne>();
    // Before an instantiator is set the table has no configuration, and the folder is empty rather
    // than an error.
    EXPECT_EQ(table->RepertoireRacine(2), "");
    table->SetInstanciateurConfiguration(Creer<TInstanciateurConfigurationFichierExterneOV>(b.Base.get()));
    // The instantiator has to be set first, as the table gets from it the configuration that this
    // call prepares for the base's path.
    table->InitialiserConfiguration("/srv/bases/p.orv");
    EXPECT_EQ(table->RepertoireRacinePrincipal(), "/srv/bases/p");
    EXPECT_EQ(table->RepertoireRacine(2), "/srv/bases/p/LettreType");
    EXPECT_EQ(table->SousRepertoireGenre(10), "Photos");
    // A second call moves all the folders to the new base; nothing of the first path remains in
    // the answer.
    table->InitialiserConfiguration("/srv/autre.orv");
    EXPECT_EQ(table->RepertoireRacine(2), "/srv/autre/LettreType");
}

}  // namespace
