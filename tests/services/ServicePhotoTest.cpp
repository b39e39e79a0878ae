// Students' photos: the reduction of a picture to a bounded JPEG, the photo service of the
// served base over a temporary folder, and the manager the server works through.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "basefiles/OrdresNetBase.h"
#include "foundation/runtime/ChargementSerie.h"
#include "foundation/runtime/Chemins.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/ConfigurationFichierExterneOV.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Photo.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/schema/BaseXiOV.h"
#include "platform/FichierPartage.h"
#include "services/documents/GestionnairePhotos.h"
#include "services/documents/ImagesPhotos.h"
#include "services/registry/InstanciateurBaseServeur.h"
#include "support/ContexteAppelEssai.h"
#include "support/FabriqueRessources.h"
#include "support/ImagesEssai.h"
#include "support/MessagesSimplesTemoin.h"
#include "support/ModeleFactice.h"
#include "support/NetBaseFactice.h"

using namespace orv;

namespace {

using Image = platform::Image24;

// Creates the parent folders and replaces what the file held. The file is closed, and so flushed,
// when f goes out of scope, which lets the callers read it back at once. A failed opening ends
// this helper, not the test.
void EcrireFichier(const QString& AChemin, const QByteArray& AOctets) {
    QDir().mkpath(QFileInfo(AChemin).path());
    QFile f(AChemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(AOctets);
}

// The "<absent>" marker keeps a file that cannot be opened apart from an empty one.
QByteArray LireFichier(const QString& AChemin) {
    QFile f(AChemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// --- the pictures alone ---

TEST(ImagesPhotos, EachSourcePixelWeighsOneLessItsDistanceOnTheTargetPixelsNearerThanOne) {
    // 2 x 1 onto 1 x 1: the first pixel lies on the target (weight 1), the second half a
    // pixel away (weight 0.5): (0 + 200 / 2) / 1.5 = 66.6, truncated.
    Image source = platform::NouvelleImage(2, 1);
    // Three bytes for each pixel, side by side. The other two channels follow the same sum: 100 /
    // 2 / 1.5 = 33.3 and 50 / 2 / 1.5 = 16.6, truncated to 33 and 16.
    const uint8_t pixels[] = {0, 0, 0, 200, 100, 50};
    std::copy(std::begin(pixels), std::end(pixels), source.Pixels.begin());
    Image cible = platform::NouvelleImage(1, 1);
    Reechantillonner(source, cible);
    EXPECT_EQ(cible.Pixels, (std::vector<uint8_t>{66, 33, 16}));

    // A plain picture stays plain whatever the ratio, but for the truncation of the
    // single-precision means.
    Image reduite = platform::NouvelleImage(7, 5);
    // 31 x 17 onto 7 x 5 gives a ratio that is not whole in either direction, and not the same in
    // both.
    Reechantillonner(test::ImageUnie(31, 17, 10, 120, 250), reduite);
    // Steps by three so that each channel is compared with its own source value, within one unit.
    for (size_t i = 0; i < reduite.Pixels.size(); i += 3) {
        EXPECT_NEAR(reduite.Pixels[i], 10, 1) << i;
        EXPECT_NEAR(reduite.Pixels[i + 1], 120, 1) << i;
        EXPECT_NEAR(reduite.Pixels[i + 2], 250, 1) << i;
    }
}

class ImagesPhotosFichiers : public ::testing::Test {
protected:
    // Returns the full path, so that the call can be nested in the one that loads the picture. The
    // folder goes with the fixture.
    QString Ecrire(const QString& ANom, const QByteArray& AOctets) {
        const QString chemin = Dossier.filePath(ANom);
        EcrireFichier(chemin, AOctets);
        return chemin;
    }
    QTemporaryDir Dossier;
};

TEST_F(ImagesPhotosFichiers, APictureOverBothLimitsEndsWithinThemAfterPassesEachATenthSmaller) {
    // Noise compresses badly, so the size in bytes remains a constraint after the dimensions fit.
    // At 800 x 1000 the width asks for the stronger reduction: 233 / 800 = 0.29 against 300 / 1000
    // = 0.30.
    const QString chemin = Ecrire(u"grand.JPG"_qs, platform::EncoderJpeg(test::ImageBruit(800, 1000), 95));
    // The width binds at each pass: the bounds, a tenth lower each time, truncated.
    std::vector<int> largeurs;
    // The widths a run may end on: 233, 209 (209.7 truncated), 188, 169 and so on down to 1, whose
    // next value is 0 and ends the loop.
    for (int l = 233; l > 0; l = l * 9 / 10) largeurs.push_back(l);
    for (const int64_t taille : {int64_t(40960), int64_t(12000)}) {
        SCOPED_TRACE(taille);
        // Loaded again for each limit, because ReduirePhotoJpeg changes the photo in place.
        std::optional<TPhotoJpeg> photo = ChargerPhotoJpeg(chemin, 80);
        ASSERT_TRUE(photo);
        // The height limit comes before the width limit: 300 high, 233 wide.
        ReduirePhotoJpeg(*photo, 300, 233, taille, 80);
        EXPECT_LE(photo->Octets.size(), taille);
        EXPECT_LE(photo->Image.Hauteur, 300);
        // A width outside the list would mean that a pass had used another factor or another
        // rounding.
        EXPECT_NE(std::find(largeurs.begin(), largeurs.end(), photo->Image.Largeur), largeurs.end())
            << photo->Image.Largeur << " x " << photo->Image.Hauteur;
        // The bytes and the decoded picture must describe the same reduction, so the bytes are
        // decoded again.
        EXPECT_EQ(platform::DecoderJpeg(photo->Octets).Largeur, photo->Image.Largeur);
        // Noise this size needs more than one pass under the smaller limit.
        if (taille == 12000) {
            EXPECT_LT(photo->Image.Largeur, 233);
        }
    }
}

TEST_F(ImagesPhotosFichiers, ASmallFileOfManyPixelsIsKeptAsItIs) {
    const QByteArray octets = platform::EncoderJpeg(test::ImageUnie(1000, 800, 90, 90, 200), 80);
    // Guards the premise: the plain picture exceeds both dimensions but stays under 40960 bytes.
    // The reduction starts from the size in bytes, so nothing is done.
    ASSERT_LT(octets.size(), 40960);
    std::optional<TPhotoJpeg> photo = ChargerPhotoJpeg(Ecrire(u"uni.jpeg"_qs, octets), 80);
    ASSERT_TRUE(photo);
    ReduirePhotoJpeg(*photo, 300, 233, 40960, 80);
    EXPECT_EQ(photo->Image.Largeur, 1000);
    // Compares the bytes themselves, which also rules out a second encoding at the same
    // dimensions.
    EXPECT_EQ(photo->Octets, octets);
}

TEST_F(ImagesPhotosFichiers, OnlyJpegBmpAndGifExtensionsAreReadInAnyCase) {
    const QByteArray jpeg = platform::EncoderJpeg(test::ImageUnie(6, 4, 1, 2, 3), 90);
    const QByteArray bmp = test::Bmp(test::ImageUnie(6, 4, 1, 2, 3));
    struct Cas {
        const char16_t* nom;
        QByteArray octets;
        int largeur;  // 0: no photo
    };
    // The extension selects the decoder, whatever its case, and the content must then agree with
    // it: JPEG bytes under .png give nothing, nor do BMP bytes under .jpg. The last row has the
    // two letters that open a BMP and nothing after them.
    const Cas cas[] = {
        {u"a.jpg", jpeg, 6}, {u"b.JPEG", jpeg, 6},
        {u"c.Bmp", bmp, 6},  {u"d.gif", test::GifTransparent(), 4},
        {u"e.png", jpeg, 0}, {u"f.tif", bmp, 0},
        {u"g", jpeg, 0},     {u"h.jpg", bmp, 0},  // bytes that are not what the name says
        {u"i.bmp", "BM", 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(QString::fromUtf16(c.nom).toStdString());
        const std::optional<TPhotoJpeg> photo =
            ChargerPhotoJpeg(Ecrire(QString::fromUtf16(c.nom), c.octets), 80);
        // An absent photo counts as width 0, so accepted and refused rows share one comparison.
        EXPECT_EQ(photo ? photo->Image.Largeur : 0, c.largeur);
        // A BMP or GIF becomes a JPEG.
        if (photo) {
            // FF D8 is the marker that opens a JPEG stream.
            EXPECT_EQ(photo->Octets.left(2), QByteArray("\xFF\xD8"));
        }
    }
    // A missing file gives an empty optional, like an unreadable one, and no exception.
    EXPECT_FALSE(ChargerPhotoJpeg(Dossier.filePath(u"absente.jpg"_qs), 80));
}

// --- the service and the manager on the served base ---

class ServicePhotoTest : public ::testing::Test {
protected:
    // Each step needs the one before: InstancierBase fills BaseXi and NetBase, the call context is
    // opened on that base, and CreerBaseVide then creates the empty planning in the temporary
    // folder. The services are fetched and the rows added only after that. A fatal failure here
    // keeps the test body from running.
    void SetUp() override {
        test::DefinirInformationApplication(TypeVersion{10, 0, 5});
        Instanciateur->InstancierBase(0, BaseXi, NetBase);
        Appel.emplace(BaseXi.get(), 5u);
        Ref<IErreur> resultat;
        Net()->CreerBaseVide(Dossier.filePath(u"Planning.orv"_qs), {}, resultat);
        ASSERT_TRUE(Net()->EstChargee());
        Base = dynamic_cast<TBaseXiOV*>(BaseXi.get());
        Photos = Supports<IServicePhoto>(Base->ProxiesServices()->GetService(IServicePhoto::IID));
        Serveur =
            Supports<IServicePhotoServeur>(Base->ProxiesServices()->GetService(IServicePhotoServeur::IID));
        ASSERT_TRUE(Photos && Serveur);
        auto* eleves = Base->ObjetRequis<TXiEleve>();
        Dupont = test::AjouterEleve(eleves, u"Dupont"_qs);
        Martin = test::AjouterEleve(eleves, u"Martin"_qs);
        Sans = test::AjouterEleve(eleves, u"Sans photo"_qs);
        Classe =
            test::AjouterRessource(Base->ObjetRequis<TXiRessource>(), TypeGenreRessource::Classe, u"6A"_qs);
        // Sans is enrolled too, so that the class bundle has a student without a photo to leave
        // out.
        for (const uint32_t e : {Dupont, Martin, Sans}) Inscrire(e, Classe);
    }
    // Lets go in the reverse order of SetUp: the service references, the call context, the network
    // side, then the base. Base is a plain pointer into BaseXi and must not be used after this.
    void TearDown() override {
        Photos = nullptr;
        Serveur = nullptr;
        Appel.reset();
        NetBase.reset();
        BaseXi.reset();
    }
    TNetBase* Net() const { return dynamic_cast<TNetBase*>(NetBase.get()); }
    // The relation's kind is fixed to Classe, so ARessource must be the number of a class.
    void Inscrire(uint32_t AEleve, uint32_t ARessource) {
        TypeRelationRessourceEleve r;
        auto* relations = Base->ObjetRequis<TXiRelationRessourceEleve>();
        relations->InitialiserArticle(&r);
        r.GenreRessource = TypeGenreRessource::Classe;
        r.NumeroRessource = ARessource;
        r.NumeroEleve = AEleve;
        relations->AjouterArticle(r);
    }
    // The caller owns the stream. The tests pass Flux(...).get() straight to a service, and the
    // temporary lives until the end of that statement.
    static Possede<TFluxSerialisable> Flux(const QByteArray& AOctets) {
        auto flux = CreerPossede<TFluxSerialisable>(false);
        flux->Flux().Charger(AOctets);
        return flux;
    }
    // A refusal leaves as an exception, which the tests on bad names and missing students rely on.
    uint32_t Envoyer(uint32_t AEleve, const QString& ANom, const QByteArray& AOctets) {
        TNumero<TXiPhoto> n;
        Photos->Creer(AEleve, ANom, Flux(AOctets).get(), n);
        return n;
    }
    // The ident is a value distinct from the row number; it names the student's folder and marks
    // the student's photo in the bundle.
    QString Ident(uint32_t AEleve) const {
        return QString::number(Base->ObjetRequis<TXiEleve>()->IdentParNumero(AEleve));
    }
    // Where a stored path lies on disk.
    QString SurDisque(const QString& ARelatif) const {
        // Stored paths are relative to the photo root and use backslashes; VersDisque turns the
        // joined path into one usable on this platform.
        return TPath::VersDisque(Base->ObjetRequis<TXiFichierExterne>()->RepertoireRacine(GFEX_Photo) + u'/' +
                                 ARelatif);
    }
    // Goes from the photo row to its external file row, which holds the path. Both rows must
    // exist.
    QString CheminStocke(uint32_t APhoto) const {
        const uint32_t f =
            Base->ObjetRequis<TXiPhoto>()->GetPointeurArticleExistant(APhoto)->NumeroFichierExterne;
        return Base->ObjetRequis<TXiFichierExterne>()->GetPointeurArticleExistant(f)->CheminRelatif;
    }
    // The service hands over a raw stream that the caller must free, hence the owner around it.
    // "<nil>" marks that no stream was given, as opposed to a stream without bytes.
    QByteArray Lot(uint32_t ARessource) {
        TFluxSerialisable* lu = nullptr;
        Serveur->LireToutesPhotosEleveDeClasse(ARessource, lu);
        const Possede<TFluxSerialisable> flux(lu);
        return flux ? flux->Flux().Donnees() : QByteArray("<nil>");
    }
    // Same ownership and same marker as Lot, for a single student.
    QByteArray PhotoDe(uint32_t AEleve) {
        TFluxSerialisable* lu = nullptr;
        Serveur->LirePhoto(AEleve, lu);
        const Possede<TFluxSerialisable> flux(lu);
        return flux ? flux->Flux().Donnees() : QByteArray("<nil>");
    }

    QTemporaryDir Dossier;
    Ref<TInstanciateurBaseServeur> Instanciateur{Creer<TInstanciateurBaseServeur>(nullptr)};
    std::unique_ptr<TBaseXi> BaseXi;
    std::unique_ptr<INetBaseListe> NetBase;
    std::optional<test::TAppelEssai> Appel;
    TBaseXiOV* Base = nullptr;
    Ref<IServicePhoto> Photos;
    Ref<IServicePhotoServeur> Serveur;
    uint32_t Dupont = 0, Martin = 0, Sans = 0, Classe = 0;
};

TEST_F(ServicePhotoTest, TwoStudentsPhotosOfOneNameStayApartAndTheBundleHoldsEachWithItsIdent) {
    // One path in Windows form and one in Unix form: both are cut to "photo.jpg", and the ident's
    // folder keeps the two files from colliding.
    const uint32_t p1 = Envoyer(Dupont, u"C:\\Mes images\\photo.jpg"_qs, "dupont");
    const uint32_t p2 = Envoyer(Martin, u"/home/m/photo.jpg"_qs, "martin");
    EXPECT_EQ(CheminStocke(p1), u"Etudiants\\"_qs + Ident(Dupont) + u"\\photo.jpg"_qs);
    EXPECT_EQ(LireFichier(SurDisque(CheminStocke(p1))), "dupont");
    EXPECT_EQ(LireFichier(SurDisque(CheminStocke(p2))), "martin");
    // The path as the client gave it is kept whole on the photo row, beside the shortened stored
    // one.
    EXPECT_EQ(Base->ObjetRequis<TXiPhoto>()->GetPointeurArticleExistant(p2)->PathOriginalSurClient,
              u"/home/m/photo.jpg"_qs);

    EXPECT_EQ(PhotoDe(Dupont), "dupont");
    // A student without a photo row gets no stream at all.
    EXPECT_EQ(PhotoDe(Sans), "<nil>");
    using Photos = std::vector<std::pair<uint32_t, QByteArray>>;
    EXPECT_EQ(test::PhotosDuLot(Lot(Classe)),
              (Photos{{Ident(Dupont).toUInt(), "dupont"}, {Ident(Martin).toUInt(), "martin"}}));
    TBooleanDynArray avec;
    // The answers follow the order of the numbers given, not that of the rows.
    Serveur->FiltrerTableauRessourceAvecPhoto({Sans, Martin, Dupont}, avec);
    EXPECT_EQ(avec, (TBooleanDynArray{false, true, true}));

    // A photo whose file went behind the base is left out.
    ASSERT_TRUE(QFile::remove(SurDisque(CheminStocke(p1))));
    // The row is still there, so the answer is an empty stream and not "<nil>".
    EXPECT_EQ(PhotoDe(Dupont), QByteArray());
    EXPECT_EQ(test::PhotosDuLot(Lot(Classe)), (Photos{{Ident(Martin).toUInt(), "martin"}}));
}

// The bundle reads its files in place, side by side; every file that reading doubts is
// read again one by one, so the bundle holds exactly the photos LirePhoto gives, in order,
// whether its files are read in series or side by side.
TEST_F(ServicePhotoTest, TheBundleHoldsExactlyThePhotosReadAloneInSeriesAndSideBySide) {
    auto* fichiers = Base->ObjetRequis<TXiFichierExterne>();
    auto* photos = Base->ObjetRequis<TXiPhoto>();
    std::vector<uint32_t> eleves;
    std::vector<QString> chemins;  // on disk
    // The sizes run from 100 to 1543 bytes in steps of 37, so no two students share a size and a
    // photo given to the wrong one would show.
    for (int i = 0; i < 40; ++i) {
        const uint32_t e = test::AjouterEleve(Base->ObjetRequis<TXiEleve>(), QStringLiteral("E%1").arg(i));
        Inscrire(e, Classe);
        const uint32_t p = Envoyer(e, u"photo.jpg"_qs, QByteArray(100 + i * 37, char('a' + i % 26)));
        eleves.push_back(e);
        chemins.push_back(SurDisque(CheminStocke(p)));
    }
    const QString dehors = Dossier.filePath(u"dehors.jpg"_qs);
    // Copied before the original is removed below: the content matches the row exactly, so only
    // the place the link leads to can have it refused.
    EcrireFichier(dehors, LireFichier(chemins[4]));
    // The same size, other bytes; grown; gone.
    EcrireFichier(chemins[1], QByteArray(100 + 37, 'z'));
    // The argument is read in full before the file is opened for writing, which would empty it.
    EcrireFichier(chemins[2], LireFichier(chemins[2]) + "+");
    ASSERT_TRUE(QFile::remove(chemins[3]));
    // A link leading out of the folder, to the very bytes: refused.
    ASSERT_TRUE(QFile::remove(chemins[4]));
    ASSERT_TRUE(QFile::link(dehors, chemins[4]));
    // A relative link inside the folder, and an absolute one, both to the very bytes: read.
    const QString copie5 = chemins[5] + u".copie"_qs, copie6 = chemins[6] + u".copie"_qs;
    ASSERT_TRUE(QFile::rename(chemins[5], copie5) && QFile::rename(chemins[6], copie6));
    // The bare file name makes this link relative to its own folder; the next one carries the full
    // path.
    ASSERT_TRUE(QFile::link(QFileInfo(copie5).fileName(), chemins[5]));
    ASSERT_TRUE(QFile::link(QFileInfo(copie6).absoluteFilePath(), chemins[6]));
    // A row whose path goes up and down again to its own file: refused.
    const uint32_t fichier7 =
        photos->GetPointeurArticleExistant(photos->ChercherPhotoDeEleve(eleves[7]))->NumeroFichierExterne;
    // Works on a copy of the row and then writes it back with the new path. The path still
    // resolves to the student's own file, so the refusal comes from its form.
    TypeFichierExterne f7 = *fichiers->GetPointeurArticleExistant(fichier7);
    f7.CheminRelatif = u"Etudiants\\..\\Etudiants\\"_qs + Ident(eleves[7]) + u"\\photo.jpg"_qs;
    fichiers->ModifierArticle(fichier7, &f7);
    // A file another holder keeps to itself.
    int erreur = 0;
    // The descriptor stays open until the close further down. While it is held, student 8's photo
    // cannot be read, alone or in the bundle.
    const int tenu =
        platform::OuvrirFichierPartage(chemins[8], platform::PartageFichier::LectureEcriture, erreur);
    ASSERT_GE(tenu, 0);

    // The expected list is built by reading each student alone, so the bundle is compared with
    // LirePhoto and not with a list written by hand.
    std::vector<std::pair<uint32_t, QByteArray>> attendues;
    for (const uint32_t e : eleves)
        if (const QByteArray photo = PhotoDe(e); !photo.isEmpty())
            attendues.push_back({Ident(e).toUInt(), photo});
    // Six are left out: 1, 2, 3 and 4 for their files, 7 for its path and 8 for the holder, so 34
    // of the 40 remain.
    ASSERT_EQ(attendues.size(), eleves.size() - 6);
    EXPECT_EQ(attendues[1].second, LireFichier(copie5));  // after 0, 1 to 4 left out
    const QByteArray cote = Lot(Classe);
    EXPECT_EQ(test::PhotosDuLot(cote), attendues);
    {
        // Forces reading in series until the end of the block; the bundle must be the same byte
        // for byte.
        const TPorteeChargement serie(true);
        EXPECT_EQ(Lot(Classe), cote);
    }
    ::close(tenu);
    attendues.clear();
    // Read afresh now that the descriptor is closed: student 8 is back, which leaves five out and
    // 35 present.
    for (const uint32_t e : eleves)
        if (const QByteArray photo = PhotoDe(e); !photo.isEmpty())
            attendues.push_back({Ident(e).toUInt(), photo});
    ASSERT_EQ(attendues.size(), eleves.size() - 5);
    EXPECT_EQ(test::PhotosDuLot(Lot(Classe)), attendues);
}

TEST_F(ServicePhotoTest, AClassWithoutPhotosGivesTheCountZeroAloneAndOneWithoutStudentsNothing) {
    // Students without photos still give a bundle: four zero bytes, the count.
    EXPECT_EQ(Lot(Classe), QByteArray(4, '\0'));
    const uint32_t vide =
        test::AjouterRessource(Base->ObjetRequis<TXiRessource>(), TypeGenreRessource::Classe, u"6B"_qs);
    // Without students the stream is there but empty, without even the count.
    EXPECT_EQ(Lot(vide), QByteArray());
}

TEST_F(ServicePhotoTest, ModifierRenamesAndReplacesRetoucherOnlyReplacesAndMissingRowsDoNothing) {
    const uint32_t p = Envoyer(Dupont, u"avant.jpg"_qs, "v1");
    const QString avant = SurDisque(CheminStocke(p));
    // The new name is cut from its path as at creation. The file moves to that name and the former
    // one is removed from disk.
    Photos->Modifier(p, u"D:\\apres.jpg"_qs, Flux("v2").get());
    EXPECT_EQ(CheminStocke(p), u"Etudiants\\"_qs + Ident(Dupont) + u"\\apres.jpg"_qs);
    EXPECT_FALSE(QFile::exists(avant));
    EXPECT_EQ(PhotoDe(Dupont), "v2");
    // Retoucher takes no name, so the stored path must stay the same.
    Photos->Retoucher(p, Flux("v3").get());
    EXPECT_EQ(CheminStocke(p), u"Etudiants\\"_qs + Ident(Dupont) + u"\\apres.jpg"_qs);
    EXPECT_EQ(PhotoDe(Dupont), "v3");
    // No row bears this number, nor the number 0 below: both calls return without an exception and
    // without touching the existing photo.
    EXPECT_NO_THROW(Photos->Modifier(p + 50, u"x.jpg"_qs, Flux("x").get()));
    EXPECT_NO_THROW(Photos->Retoucher(0, Flux("x").get()));
    EXPECT_EQ(PhotoDe(Dupont), "v3");
}

TEST_F(ServicePhotoTest, RefusedNamesAndMissingStudentsWriteNothing) {
    // Taken before the attempts, so that the final count shows that no external file row was left
    // behind.
    const int32_t fichiers = Base->ObjetRequis<TXiFichierExterne>()->NombreArticles();
    // What follows the last separator is empty in the first two names, holds a control character
    // in the third and is ".." in the fourth: none can serve as a file name.
    for (const QString& nom : {u"..\\"_qs, u"C:\\"_qs, u"a\u0001.jpg"_qs, u"x\\.."_qs}) {
        SCOPED_TRACE(nom.toStdString());
        EXPECT_THROW(Envoyer(Dupont, nom, "x"), ENomFichierPhotoInvalide);
    }
    // An unknown student is refused by an exception too, although the name is valid.
    EXPECT_THROW(Envoyer(Sans + 40, u"x.jpg"_qs, "x"), Exception);
    EXPECT_EQ(Base->ObjetRequis<TXiFichierExterne>()->NombreArticles(), fichiers);
    EXPECT_EQ(Base->ObjetRequis<TXiPhoto>()->NombreArticles(), 0);
    // An absent folder also lists as empty, so the check holds whether or not it was created.
    EXPECT_TRUE(
        QDir(SurDisque(u"Etudiants"_qs)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(ServicePhotoTest, APhotoOfAnOlderBaseIsReadAndDeletedUnderItsStoredPath) {
    // Written as bases did before the student's ident entered the path.
    EcrireFichier(SurDisque(u"Etudiants\\ancienne.jpg"_qs), "ancienne");
    TypeFichierExterne f;
    Base->ObjetRequis<TXiFichierExterne>()->InitialiserArticle(&f);
    f.Genre = GFEX_Photo;
    f.CheminRelatif = u"Etudiants\\ancienne.jpg"_qs;
    // The size and the MD5 must agree with the eight bytes written above: a photo whose content no
    // longer matches its row is not given, as the bundle test shows.
    f.Taille = 8;
    f.Checksum = QString::fromLatin1(QCryptographicHash::hash("ancienne", QCryptographicHash::Md5).toHex());
    const uint32_t fichier = Base->ObjetRequis<TXiFichierExterne>()->AjouterArticle(f);
    // In order: the number, 0 for a row not yet added, the student, the file row and the client's
    // path.
    TypePhoto ancienne{0, Martin, fichier, u"C:\\ancienne.jpg"_qs};
    const uint32_t p = Base->ObjetRequis<TXiPhoto>()->AjouterArticle(&ancienne);
    // The path on the row is followed as stored; it is not rebuilt from the student's ident.
    EXPECT_EQ(PhotoDe(Martin), "ancienne");

    TGestionnairePhotos gestionnaire(Base);
    EXPECT_EQ(gestionnaire.GetElevesAvecPhoto({Dupont, Martin}), (TCardinalDynArray{Martin}));
    // The second number has no row, and the answer is still true.
    EXPECT_TRUE(gestionnaire.SupprimerPhotos({p, p + 70}));
    EXPECT_EQ(Base->ObjetRequis<TXiPhoto>()->NombreArticles(), 0);
    // The deletion takes the file on disk as well as the rows.
    EXPECT_FALSE(QFile::exists(SurDisque(u"Etudiants\\ancienne.jpg"_qs)));
    EXPECT_TRUE(gestionnaire.GetElevesAvecPhoto({Dupont, Martin}).isEmpty());
}

TEST_F(ServicePhotoTest, TheManagerSendsAReducedPictureCreatingThenReplacingTheStudentsPhoto) {
    QTemporaryDir images;
    const QString grand = images.filePath(u"grand.bmp"_qs);
    // A noisy 700 x 500 BMP exceeds the dimensions and the size, so the photo must be both
    // converted and reduced.
    EcrireFichier(grand, test::Bmp(test::ImageBruit(700, 500)));
    TGestionnairePhotos gestionnaire(Base);
    ASSERT_TRUE(gestionnaire.SetPhotoEleveNumero(Dupont, grand, true));
    // The number is kept to check that the second sending reuses the row.
    const uint32_t p = Base->ObjetRequis<TXiPhoto>()->ChercherPhotoDeEleve(Dupont);
    ASSERT_NE(p, 0u);
    std::optional<TPhotoJpeg> lue = gestionnaire.GetPhotoEleveNumero(Dupont);
    ASSERT_TRUE(lue);
    EXPECT_LE(lue->Image.Largeur, 233);
    EXPECT_LE(lue->Octets.size(), 40960);

    // Once more from a small JPEG: the same row, renamed, with the file's own bytes.
    const QByteArray petit = platform::EncoderJpeg(test::ImageUnie(20, 30, 1, 2, 3), 80);
    const QString chemin = images.filePath(u"petit.jpg"_qs);
    EcrireFichier(chemin, petit);
    ASSERT_TRUE(gestionnaire.SetPhotoEleveNumero(Dupont, chemin, true));
    EXPECT_EQ(Base->ObjetRequis<TXiPhoto>()->ChercherPhotoDeEleve(Dupont), p);
    EXPECT_EQ(PhotoDe(Dupont), petit);
    EXPECT_EQ(CheminStocke(p), u"Etudiants\\"_qs + Ident(Dupont) + u"\\petit.jpg"_qs);

    // A picture handed over replaces the content only.
    TPhotoJpeg autre{test::ImageUnie(2, 2, 0, 0, 0), "retouchee"};
    // These bytes are no JPEG, yet they are stored as given: this call does not decode them, and
    // the failure shows only when the photo is read back as a picture.
    EXPECT_TRUE(gestionnaire.SetPhotoEleveNumero(Dupont, &autre));
    EXPECT_EQ(PhotoDe(Dupont), "retouchee");
    // A null picture is refused with false, and the stored photo stays.
    EXPECT_FALSE(gestionnaire.SetPhotoEleveNumero(Dupont, nullptr));
    // Unreadable now as a JPEG, it gives none; so does student 0.
    EXPECT_FALSE(gestionnaire.GetPhotoEleveNumero(Dupont));
    EXPECT_FALSE(gestionnaire.GetPhotoEleveNumero(0));
}

TEST_F(ServicePhotoTest, APictureTooLargeForMemoryIsToldAndAnUnknownExtensionSendsNothing) {
    QTemporaryDir images;
    const QString jpeg = images.filePath(u"photo.jpg"_qs);
    // 100 x 100 makes 10000 pixels, twice the ceiling set below.
    EcrireFichier(jpeg, platform::EncoderJpeg(test::ImageUnie(100, 100, 5, 5, 5), 80));
    const QString png = images.filePath(u"photo.png"_qs);
    // Valid JPEG bytes under a .png name, so the extension alone causes the refusal.
    EcrireFichier(png, LireFichier(jpeg));
    TGestionnairePhotos gestionnaire(Base);
    test::MessagesSimplesTemoin temoin;
    {
        // The ceiling holds for this block only; the later sendings run without it.
        test::PlafondPixels plafond(5000);
        EXPECT_FALSE(gestionnaire.SetPhotoEleveNumero(Dupont, jpeg, true));
    }
    EXPECT_EQ(temoin->Messages,
              QStringList{
                  u"Erreur lors de la réduction de la photo. Veuillez réduire la taille de vos photos."_qs});
    EXPECT_FALSE(gestionnaire.SetPhotoEleveNumero(Dupont, png, true));
    EXPECT_FALSE(gestionnaire.SetPhotoEleveNumero(Dupont, images.filePath(u"absente.jpg"_qs), true));
    // Still the one message: an unknown extension and a missing file answer false without telling
    // the user anything.
    EXPECT_EQ(temoin->Messages.size(), 1);
    EXPECT_EQ(Base->ObjetRequis<TXiPhoto>()->NombreArticles(), 0);
    // The very file that failed under the ceiling now goes through, so the failure left nothing in
    // the way.
    EXPECT_TRUE(gestionnaire.SetPhotoEleveNumero(Dupont, jpeg, false));
}

}  // namespace
