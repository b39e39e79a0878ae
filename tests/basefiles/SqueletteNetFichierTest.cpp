// Skeletons of base files, the digest list a client sends, the minimal stream the server
// answers and the file image the client rebuilds from it.
#include <gtest/gtest.h>
#include <zlib.h>

#include <QFile>
#include <QTemporaryDir>

#include "basefiles/FichierNetBase.h"
#include "basefiles/FluxNetBase.h"
#include "basefiles/GestionSqueletteNetBase.h"
#include "foundation/runtime/Empreintes.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/InformationApplication.h"
#include "foundation/runtime/OptionsLibrairies.h"
#include "support/DonneesTexteEssai.h"
#include "support/NetBaseFactice.h"

using namespace orv;

namespace {

// The three texts of the shared test base, reached by name.
class TNetBaseSquelette : public test::TNetBaseTextesEssai {
public:
    using TNetBaseTextesEssai::TNetBaseTextesEssai;
    // Hands out a reference into the base's own data, so an assignment changes memory only; the
    // file on disk keeps the old text until the base is written. The lookup result is dereferenced
    // unchecked, so pass one of the existing names.
    QString& Texte(const char* ANom) { return Donnee(QString::fromLatin1(ANom))->Texte; }
    TFichierNetBase* FichierBase() { return dynamic_cast<TFichierNetBase*>(Fichier()); }
};

// What a minimal stream says, read back without the bytes it carries.
struct TypeLectureFluxMinimal {
    // The server's two headers as sent, without their length prefix.
    QByteArray Entete;
    std::vector<std::pair<QString, uint32_t>> Entrees;
    // Stays parallel to Entrees: an entry that is not partial still gets an empty list, so one
    // index serves both vectors.
    std::vector<std::vector<uint32_t>> BlocsEnvoyes;  // per entry, for partial ones
    // Size in bytes of the image the client must end up with, not the size of the stream itself.
    uint32_t Total = 0;
    bool AvecEmpreinte = false;
};

// Walks the stream in its written order: sized header, entry count, entries, total, digest flag. A
// partial entry carries its block count, then the number of blocks sent, then index, size and
// bytes for each. A server-complete entry carries one size and its bytes. Other statuses carry
// nothing after the status. The digest that may follow the flag is left unread.
TypeLectureFluxMinimal LireFluxMinimalEssai(const QByteArray& AFlux) {
    TypeLectureFluxMinimal r;
    TMemoryStream m;
    m.Charger(AFlux);
    TBinaryFormatter f(TEncoding::UTF8(), true, &m, false);
    uint32_t n = 0;
    f.ReadCardinal(n);
    r.Entete.resize(n);
    f.ReadRaw(r.Entete.data(), int32_t(n));
    uint32_t entrees = 0;
    f.ReadCardinal(entrees);
    for (uint32_t i = 0; i < entrees; ++i) {
        QString nom;
        uint32_t statut = 0;
        f.ReadString(nom);
        f.ReadCardinal(statut);
        r.Entrees.emplace_back(nom, statut);
        r.BlocsEnvoyes.emplace_back();
        if (statut == SFES_PartielClient) {
            uint32_t blocs = 0, k = 0;
            // The section's total block count is not kept, but it has to be read to reach the
            // number of blocks sent behind it.
            f.ReadCardinal(blocs);
            f.ReadCardinal(k);
            for (uint32_t j = 0; j < k; ++j) {
                uint32_t b = 0, t = 0;
                f.ReadCardinal(b);
                f.ReadCardinal(t);
                // The formatter reads from m, so moving m past the payload places the next read on
                // the following block or entry.
                m.Seek(t, TSeekOrigin::soCurrent);
                r.BlocsEnvoyes.back().push_back(b);
            }
        } else if (statut == SFES_CompletServeur) {
            uint32_t t = 0;
            f.ReadCardinal(t);
            m.Seek(t, TSeekOrigin::soCurrent);
        }
    }
    f.ReadCardinal(r.Total);
    f.ReadBoolean(r.AvecEmpreinte);
    return r;
}

// A client's copy of a base file: its bytes, their skeleton and its digest list.
struct TCopieClient {
    // Brut points at Memoire and Lecteur is built over Brut, so an instance must stay where it was
    // constructed. The bytes are loaded before the reader builds the skeleton from them.
    explicit TCopieClient(const QByteArray& AOctets) : Brut(TEncoding::UTF8(), true, &Memoire, false) {
        Memoire.Charger(AOctets);
        Lecteur.reset(static_cast<TNetDatabaseFormatter*>(Creer<TSupFormatterOrvMonoFichier>(&Brut)));
        // The same block size as the server's cutter in SetUp. With another size the digests would
        // cover different ranges and could not be compared block by block.
        Ref<IDecoupeurDonneesBrutes> decoupeur(Creer<TDecoupeurDonneesBrutesStandard>(cTailleBlocSquelette));
        Squelette = Lecteur->ConstruireSquelette(decoupeur.get());
        TUtilitairesSqueletteNetFichier::SerialiserEmpreintes(*Squelette, Empreintes);
    }
    // Unchanged parts come from this copy, located by its own skeleton; the rest comes from the
    // stream. The image goes to a separate buffer and Memoire is not reloaded, so the copy still
    // describes the old file afterwards. Damage to the stream surfaces as an Exception.
    QByteArray Reconstituer(const QByteArray& AFluxMinimal) {
        QByteArray image;
        TUtilitairesSqueletteNetFichier::ReconstituerFluxComplet(AFluxMinimal, Lecteur.get(), image,
                                                                 *Squelette);
        return image;
    }
    // Declaration order matters: members are built from top to bottom and destroyed in reverse, so
    // the memory outlives the formatter, and the formatter outlives the reader that uses it.
    TMemoryStream Memoire;
    TBinaryFormatter Brut;
    Possede<TNetDatabaseFormatter> Lecteur;
    std::unique_ptr<TSqueletteNetFichier> Squelette;
    QByteArray Empreintes;
};

// Fills with 'a' and marks every 97th character with one of 20 successive letters. With 'A', index
// 0 holds 'A', 97 holds 'B', and 1940 is back to 'A' since 20 % 20 is 0. The letters used in these
// tests stay in ASCII, so the character count is also the UTF-8 byte count.
QString TexteLong(int ATaille, char16_t ACar) {
    QString s(ATaille, QChar(u'a'));
    for (int i = 0; i < ATaille; i += 97) s[i] = QChar(ACar + (i / 97) % 20);
    return s;
}

class SqueletteNetFichierTest : public ::testing::Test {
protected:
    // The order counts: the application information is registered before the base is built, the
    // texts are set before the file is written, and the skeleton is taken last because it
    // describes the file on disk. Ouvrir and EcrireBase are expected to return a false value,
    // which here means no error.
    void SetUp() override {
        ASSERT_TRUE(FDossier.isValid());
        test::DefinirInformationApplication(TypeVersion{7, 2, 0});
        FBase = std::make_unique<TNetBaseSquelette>(
            0, nullptr, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), 0, nullptr);
        FBase->SetVersion(TypeVersion{7, 2, 0}, true);
        FBase->SetIdentifiantBase(u"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"_qs);
        FBase->Texte("ALPHA") = u"un"_qs;
        FBase->Texte("BETA") = TexteLong(50000, u'A');  // two blocks
        FBase->Texte("GAMMA") = u"trois"_qs;
        ASSERT_TRUE(FBase->ChangerChemin(FDossier.filePath(u"serveur.orv"_qs), false));
        ASSERT_FALSE(FBase->FichierBase()->Ouvrir(GOF_LectureEcriture, true));
        ASSERT_FALSE(FBase->FichierBase()->EcrireBase(FBase.get(), nullptr));
        FGestion = Ref<TGestionSqueletteNetBase>(Creer<TGestionSqueletteNetBase>(
            FBase.get(),
            Ref<IDecoupeurDonneesBrutes>(Creer<TDecoupeurDonneesBrutesStandard>(cTailleBlocSquelette))));
        // Attaching the manager to the base is what lets a write made through the base refresh the
        // skeleton, as the stale skeleton test checks.
        FBase->SetGestionSquelette(Ref<IGestionSqueletteNetBase>(FGestion.get()));
        FGestion->ActualiserSquelette();
    }
    // The digest option is global and some tests switch it on, so it is put back here to keep one
    // test from changing the next. The base goes before the application information it was created
    // with.
    void TearDown() override {
        OptionsLibrairies.GestionTransfertFlux.CalculEmpreinteFluxComplet = false;
        FBase.reset();
        TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    }
    // Reads the disk through a handle of its own, so comparisons are made with what was really
    // written, not with the base in memory. A file that cannot be opened gives an empty array.
    QByteArray OctetsServeur() const {
        QFile f(FDossier.filePath(u"serveur.orv"_qs));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Appends raw entries to the journal at the end of the file. The skeleton is not refreshed, so
    // a test that wants these commands in it must call ActualiserSquelette afterwards.
    void Commandes(std::initializer_list<const char*> ACommandes) {
        std::vector<QByteArray> entrees;
        for (const char* c : ACommandes) entrees.emplace_back(c);
        FBase->FichierBase()->EcrireCommandes(entrees);
    }
    // A failed assertion leaves only this helper: it marks the test as failed, but the caller
    // carries on with its next line.
    void EcrireEntiere() { ASSERT_FALSE(FBase->FichierBase()->EcrireBase(FBase.get(), nullptr)); }
    // AComplet is an output. Callers preset it to the opposite of what they expect, so that a call
    // that never set it would fail the check.
    QByteArray Flux(const QByteArray& AEmpreintes, bool& AComplet, const QStringList& AExclus = {}) {
        QByteArray flux;
        FGestion->FabriquerFlux(AEmpreintes, AExclus, flux, AComplet);
        return flux;
    }

    QTemporaryDir FDossier;
    std::unique_ptr<TNetBaseSquelette> FBase;
    Ref<TGestionSqueletteNetBase> FGestion;
};

// Lowest byte first, whatever the machine: 4 gives 04 00 00 00 and 320 gives 40 01 00 00.
QByteArray LeSquelette(uint32_t AValeur) {
    QByteArray o(4, '\0');
    for (int i = 0; i < 4; ++i) o[i] = char((AValeur >> (8 * i)) & 0xFF);
    return o;
}

TEST(DecoupeurDonneesBrutes, CutsIntoBlocksOfTheGivenSizeWithTheirSha256) {
    Ref<IDecoupeurDonneesBrutes> decoupeur(Creer<TDecoupeurDonneesBrutesStandard>(4));
    const QByteArray octets("abcdefghij");
    struct Cas {
        int Longueur;
        std::vector<int64_t> Tailles;
    };
    // The edges of the cut: no bytes give no block at all, an exact multiple gives no empty block
    // at the end, and ten bytes leave a last block of two.
    for (const Cas& c : {Cas{0, {}}, Cas{1, {1}}, Cas{4, {4}}, Cas{10, {4, 4, 2}}}) {
        std::vector<TypeInfosDonneesBrute> blocs;
        decoupeur->Decouper(GES_NetDonnee, QByteArrayView(octets).first(c.Longueur), blocs);
        ASSERT_EQ(blocs.size(), c.Tailles.size()) << c.Longueur;
        for (size_t i = 0; i < blocs.size(); ++i) {
            EXPECT_EQ(blocs[i].Ordre, int32_t(i));
            EXPECT_EQ(blocs[i].Debut, int64_t(4 * i));
            EXPECT_EQ(blocs[i].Taille, c.Tailles[i]);
            TypeEmpreinteSHA256 attendue;
            // The digest covers the real length of the block, without padding: for ten bytes,
            // block 2 starts at offset 8 and hashes "ij" alone.
            EmpreinteSHA256(octets.constData() + 4 * i, size_t(c.Tailles[i]), attendue);
            EXPECT_EQ(blocs[i].Empreinte, QByteArray(reinterpret_cast<const char*>(attendue.data()), 32));
        }
    }
}

TEST_F(SqueletteNetFichierTest, TheSkeletonCutsTheFileIntoItsSectionsAndTheJournalIntoOneElement) {
    Commandes({"c1", "c22"});
    // The commands were appended after SetUp took its skeleton; without this refresh the journal
    // would not be its fifth element.
    FGestion->ActualiserSquelette();
    const QByteArray fichier = OctetsServeur();
    const TSqueletteNetFichier* s = FGestion->Squelette();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->TailleEmpreinte(), 32u);
    EXPECT_EQ(s->FEnteteNetFichier, fichier.left(276));
    EXPECT_EQ(s->FEnteteNetBase, fichier.mid(276, 44));
    const QStringList noms{u"PARAMETRES"_qs, u"ALPHA"_qs, u"BETA"_qs, u"GAMMA"_qs, u"COMMANDES"_qs};
    ASSERT_EQ(s->GetNombreElements(), 5);
    EXPECT_EQ(s->GetNombreElements(GenreSquelette(GES_NetDonnee)), 3);
    // The first element starts right after both headers: 276 + 44 = 320.
    int64_t fin = 320;
    for (int i = 0; i < 5; ++i) {
        const TElementSquelette* e = s->GetElement(i);
        EXPECT_EQ(e->FNom, noms[i]);
        EXPECT_EQ(e->FDebut, fin) << "elements follow each other";
        fin = e->Fin();
    }
    // With the check in the loop, this shows that headers and elements cover the file with no gap,
    // no overlap and nothing left at the end.
    EXPECT_EQ(fin, fichier.size());
    // A data section opens with a length-prefixed tag: the number 4 on four bytes, then "DATA".
    EXPECT_EQ(fichier.mid(s->GetElement(1)->FDebut, 8), LeSquelette(4) + "DATA");
    EXPECT_EQ(s->GetElement(2)->NombreEmpreintes(), 2);  // BETA: 50,000 bytes of text
    EXPECT_EQ(s->GetElement(4)->NombreEmpreintes(), 0);  // the journal is never cut
    // Each command costs 11 bytes on top of its own: 2 * 11, plus 2 for "c1" and 3 for "c22",
    // makes 27.
    EXPECT_EQ(s->GetElement(4)->FTaille, 2 * (4 + 3 + 4) + 2 + 3);
}

TEST(SqueletteNetFichier, TheDigestListIsVersionOneWithEveryElementButTheJournal) {
    TSqueletteNetFichier s;
    // Digests of two bytes keep the expected bytes short; the list carries this size, so the
    // reader does not assume 32.
    s.FTailleEmpreinte = 2;
    const auto ajouter = [&](const char* ANom, TypeGenreElementSquelette AGenre,
                             std::vector<QByteArray> AEmpreintes) {
        auto e = std::make_unique<TElementSquelette>();
        e->FNom = QString::fromLatin1(ANom);
        e->FGenre = AGenre;
        // Only the digest of each block is filled in, because order, start and size do not travel
        // in the list.
        for (QByteArray& d : AEmpreintes) e->FInfosDonneesBrute.push_back({0, d, 0, 0});
        s.AjouterElement(std::move(e));
    };
    ajouter("PARAMETRES", GES_ParametresBase, {"\x01\x02"});
    ajouter("T", GES_NetDonnee, {"ab", "cd"});
    ajouter("COMMANDES", GES_Commandes, {});
    QByteArray octets;
    TUtilitairesSqueletteNetFichier::SerialiserEmpreintes(s, octets);
    // Four-byte numbers, lowest byte first: version 1, digest size 2, two elements. Then for each
    // element come the name length, the name, the kind, the digest count and the digests end to
    // end. PARAMETRES has length 0a, kind 2 and one digest; T has length 1, kind 3 and two. The
    // count is 2 although three elements were added, since the journal is skipped.
    const QByteArray attendu = QByteArray::fromHex(
        "01000000"
        "02000000"
        "02000000"
        "0a000000"
        "504152414d4554524553"
        "02000000"
        "01000000"
        "0102"
        "01000000"
        "54"
        "03000000"
        "02000000"
        "61626364");
    EXPECT_EQ(octets.toHex(), attendu.toHex());

    uint32_t taille = 0;
    std::vector<TypeEmpreinteElementSquelette> lues;
    TUtilitairesSqueletteNetFichier::DeserialiserEmpreintes(octets, taille, lues);
    EXPECT_EQ(taille, 2u);
    ASSERT_EQ(lues.size(), 2u);
    EXPECT_EQ(lues[1].Nom, u"T"_qs);
    EXPECT_EQ(lues[1].Genre, GES_NetDonnee);
    EXPECT_EQ(lues[1].Empreintes, (std::vector<QByteArray>{"ab", "cd"}));

    // Another version, or a list cut anywhere, reads as no list at all.
    QByteArray v2 = octets;
    v2[0] = 2;
    // The first cut removes a byte of the last digest; the second stops inside the element count,
    // which occupies bytes 8 to 11. The vector still holds the two elements read above when the
    // loop starts, so finding it empty also proves that a refused list clears it.
    for (const QByteArray& mauvais : {v2, octets.left(octets.size() - 1), octets.left(10)}) {
        TUtilitairesSqueletteNetFichier::DeserialiserEmpreintes(mauvais, taille, lues);
        EXPECT_TRUE(lues.empty());
    }
}

TEST_F(SqueletteNetFichierTest, AnIdenticalCopyGetsOnlyTheJournalAndRebuildsTheFileByteForByte) {
    Commandes({"c1", "c2"});
    FGestion->ActualiserSquelette();
    const QByteArray serveur = OctetsServeur();
    TCopieClient client(serveur);
    OptionsLibrairies.GestionTransfertFlux.CalculEmpreinteFluxComplet = true;
    bool complet = true;
    const QByteArray flux = Flux(client.Empreintes, complet);
    EXPECT_FALSE(complet);
    const TypeLectureFluxMinimal lu = LireFluxMinimalEssai(flux);
    // Both headers, 320 bytes, are sent even when the client already holds the same ones.
    EXPECT_EQ(lu.Entete, serveur.left(320));
    // The journal has no digest in the client's list, so it is sent whole even when both sides
    // have the same one.
    const std::vector<std::pair<QString, uint32_t>> attendues{{u"PARAMETRES"_qs, SFES_CompletClient},
                                                              {u"ALPHA"_qs, SFES_CompletClient},
                                                              {u"BETA"_qs, SFES_CompletClient},
                                                              {u"GAMMA"_qs, SFES_CompletClient},
                                                              {u"COMMANDES"_qs, SFES_CompletServeur}};
    EXPECT_EQ(lu.Entrees, attendues);
    EXPECT_EQ(lu.Total, uint32_t(serveur.size()));
    EXPECT_TRUE(lu.AvecEmpreinte);
    EXPECT_EQ(client.Reconstituer(flux), serveur);
    // The headers take 320 bytes of this and the rest is names, statuses, a short journal and the
    // digest. The 50,000 bytes of BETA could not fit.
    EXPECT_LT(flux.size(), 500);
}

TEST_F(SqueletteNetFichierTest, OneChangedBlockTravelsAloneAndTheCommandsAppendedSinceFollowAsATail) {
    // Taken before the change, so this client holds the old BETA.
    TCopieClient client(OctetsServeur());
    FBase->Texte("BETA")[40000] = QChar(u'Z');  // second block only, same length
    EcrireEntiere();
    Commandes({"apres"});  // after the rebuild: the file grew behind the skeleton
    const QByteArray serveur = OctetsServeur();
    bool complet = true;
    const QByteArray flux = Flux(client.Empreintes, complet);
    EXPECT_FALSE(complet);
    const TypeLectureFluxMinimal lu = LireFluxMinimalEssai(flux);
    ASSERT_EQ(lu.Entrees.size(), 5u);  // four elements and the tail
    EXPECT_EQ(lu.Entrees[2], std::make_pair(u"BETA"_qs, uint32_t(SFES_PartielClient)));
    EXPECT_EQ(lu.BlocsEnvoyes[2], std::vector<uint32_t>{1});
    EXPECT_EQ(lu.Entrees[4], std::make_pair(u"COMMANDES"_qs, uint32_t(SFES_CompletServeur)));
    EXPECT_FALSE(lu.AvecEmpreinte) << "off by default";
    EXPECT_EQ(client.Reconstituer(flux), serveur);
    // Room for one block plus headers and entries; sending BETA whole would take more than 50,000
    // bytes.
    EXPECT_LT(flux.size(), 33000 + 400);
}

TEST_F(SqueletteNetFichierTest, ASectionThatGrewSendsItsHeaderBlockAndItsNewBlocksOnly) {
    FBase->Texte("BETA") = TexteLong(100000, u'A');  // four blocks, the last one short
    EcrireEntiere();
    TCopieClient client(OctetsServeur());
    FBase->Texte("BETA") += TexteLong(50000, u'B');  // the sizes sit in block 0
    EcrireEntiere();
    bool complet = true;
    const QByteArray flux = Flux(client.Empreintes, complet);
    const TypeLectureFluxMinimal lu = LireFluxMinimalEssai(flux);
    ASSERT_EQ(lu.Entrees.size(), 4u);
    EXPECT_EQ(lu.Entrees[2], std::make_pair(u"BETA"_qs, uint32_t(SFES_PartielClient)));
    // Going from 100,000 to 150,000 bytes takes BETA from four blocks to five. Blocks 1 and 2 are
    // untouched and stay with the client, block 3 was short and is now filled further, and block 4
    // is new.
    EXPECT_EQ(lu.BlocsEnvoyes[2], (std::vector<uint32_t>{0, 3, 4}));
    EXPECT_EQ(client.Reconstituer(flux), OctetsServeur());
}

TEST_F(SqueletteNetFichierTest, AnExcludedTableIsLeftOutOfTheImageAndOfTheCountWithoutDigest) {
    TCopieClient client(OctetsServeur());
    OptionsLibrairies.GestionTransfertFlux.CalculEmpreinteFluxComplet = true;
    bool complet = true;
    // INCONNUE matches no section: it must be ignored without an error and without lowering the
    // section count.
    const QByteArray flux = Flux(client.Empreintes, complet, {u"GAMMA"_qs, u"INCONNUE"_qs});
    EXPECT_FALSE(complet);
    const TypeLectureFluxMinimal lu = LireFluxMinimalEssai(flux);
    ASSERT_EQ(lu.Entrees.size(), 4u);
    EXPECT_EQ(lu.Entrees[3], std::make_pair(u"GAMMA"_qs, uint32_t(SFES_FiltrerServeur)));
    const TElementSquelette* gamma = FGestion->Squelette()->GetElement(3);
    // The total is that of the filtered image, so the client's length check still holds once GAMMA
    // is gone.
    EXPECT_EQ(lu.Total, uint32_t(OctetsServeur().size() - gamma->FTaille));
    EXPECT_FALSE(lu.AvecEmpreinte) << "a whole-file digest cannot check a filtered image";
    EXPECT_EQ(lu.Entete.mid(276, 4), LeSquelette(2)) << "only the section really left out counts";

    // The rebuilt image is a base of two data sections that reads back.
    const QByteArray image = client.Reconstituer(flux);
    EXPECT_EQ(image.size(), qsizetype(lu.Total));
    TCopieClient relue(image);
    ASSERT_EQ(relue.Squelette->GetNombreElements(), 3);
    EXPECT_EQ(relue.Squelette->GetElement(2)->FNom, u"BETA"_qs);
}

TEST_F(SqueletteNetFichierTest, DigestsThatDoNotMatchTheSkeletonGetTheFullStream) {
    TCopieClient client(OctetsServeur());
    const QByteArray bon = client.Empreintes;
    QByteArray version2 = bon;
    version2[0] = 2;
    // One element fewer: the count says 3 and the last element is dropped.
    const int finBeta = bon.indexOf("GAMMA") - 4;
    QByteArray moins = bon.left(finBeta);
    // Byte 8 is the low byte of the element count. Lowering it from 4 to 3 keeps the list well
    // formed, so it is refused for not matching the skeleton and not for being unreadable.
    moins[8] = 3;
    QByteArray autreNom = bon;
    // A name of the same length leaves every length prefix valid; only the comparison with the
    // skeleton can tell.
    autreNom.replace("ALPHA", "ALPHX");
    struct Cas {
        const char* Nom;
        QByteArray Empreintes;
    };
    for (const Cas& c : {Cas{"none", {}}, Cas{"version 2", version2}, Cas{"one fewer", moins},
                         Cas{"another name", autreNom}, Cas{"garbage", QByteArray("xyz")}}) {
        bool complet = false;
        const QByteArray flux = Flux(c.Empreintes, complet);
        EXPECT_TRUE(complet) << c.Nom;
        // Full stream: the base path, then the base as a sized stream.
        TMemoryStream m;
        m.Charger(flux);
        TBinaryFormatterWithSize f(TEncoding::UTF8(), true, &m, false);
        QString chemin;
        f.ReadString(chemin);
        EXPECT_EQ(chemin, FBase->GetCheminFichier()) << c.Nom;
        TMemoryStream base;
        f.ReadStream(base);
        EXPECT_EQ(base.Donnees(), OctetsServeur()) << c.Nom;
    }
}

TEST_F(SqueletteNetFichierTest, TheFullStreamWithExclusionsIsAFilteredCopyOfTheFile) {
    bool complet = false;
    // An empty digest list asks for the full stream, and the exclusions must apply on this path
    // too.
    const QByteArray flux = Flux({}, complet, {u"ALPHA"_qs});
    EXPECT_TRUE(complet);
    TMemoryStream m;
    m.Charger(flux);
    TBinaryFormatterWithSize f(TEncoding::UTF8(), true, &m, false);
    QString chemin;
    // The path comes first and has to be consumed before the sized stream can be read.
    f.ReadString(chemin);
    TMemoryStream base;
    f.ReadStream(base);
    TCopieClient copie(base.Donnees());
    ASSERT_EQ(copie.Squelette->GetNombreElements(), 3);
    EXPECT_EQ(copie.Squelette->GetElement(1)->FNom, u"BETA"_qs);
    EXPECT_EQ(copie.Squelette->FEnteteNetBase.left(4), LeSquelette(2));
}

TEST_F(SqueletteNetFichierTest, ADamagedOrForeignMinimalStreamIsAnIntegrityError) {
    TCopieClient client(OctetsServeur());
    OptionsLibrairies.GestionTransfertFlux.CalculEmpreinteFluxComplet = true;
    bool complet = true;
    const QByteArray flux = Flux(client.Empreintes, complet);
    ASSERT_FALSE(complet);
    QByteArray total = flux;
    // The stream ends with the total on 4 bytes, the flag on 1 and the digest on 16. Size - 21 is
    // therefore the low byte of the total, and changing it announces a wrong length.
    total[flux.size() - 17 - 4] = char(total[flux.size() - 17 - 4] + 1);
    QByteArray md5 = flux;
    md5[flux.size() - 1] = char(md5[flux.size() - 1] ^ 1);
    // Another client's copy: same layout, other bytes in BETA's blocks.
    FBase->Texte("BETA")[10] = QChar(u'#');
    EcrireEntiere();
    TCopieClient autre(OctetsServeur());
    struct Cas {
        const char* Nom;
        TCopieClient* Client;
        QByteArray Flux;
    };
    for (const Cas& c : {Cas{"length", &client, total}, Cas{"md5", &client, md5},
                         Cas{"cut", &client, flux.left(flux.size() - 3)}, Cas{"other copy", &autre, flux}}) {
        try {
            c.Client->Reconstituer(c.Flux);
            // Reached only if the rebuild accepted the stream.
            ADD_FAILURE() << c.Nom;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), u"Problème d'intégrité du flux reconstitué"_qs) << c.Nom;
        }
    }
}

TEST_F(SqueletteNetFichierTest, AWholeWriteNeverLeavesAStaleSkeletonBehind) {
    // Journaling starts: the base asks for a skeleton.
    TCopieClient client(OctetsServeur());
    FBase->Texte("ALPHA") = TexteLong(140000, u'K');  // every later offset moves
    // Written whole by the file object alone: the base is not told.
    EcrireEntiere();
    bool complet = true;
    // The skeleton from SetUp still describes a two-byte ALPHA. Used as it is, it would take the
    // sections behind ALPHA from the wrong offsets, so the request has to notice the write and
    // rebuild it first.
    const QByteArray flux = Flux(client.Empreintes, complet);
    EXPECT_FALSE(complet);
    EXPECT_EQ(client.Reconstituer(flux), OctetsServeur());
    EXPECT_EQ(FGestion->Squelette()->GetElement(1)->NombreEmpreintes(), 5);

    // Through the base while commands are journaled: rebuilt at once.
    FBase->SetEcritureCommandes(true);
    FBase->Texte("GAMMA") = TexteLong(70000, u'G');
    FBase->EcrireBase(nullptr);
    // Read without asking for a stream in between, so the rebuild can only come from the write
    // itself: 70,000 bytes make three blocks.
    EXPECT_EQ(FGestion->Squelette()->GetElement(3)->NombreEmpreintes(), 3);
}

TEST_F(SqueletteNetFichierTest, TheBaseProducerAnswersThroughTheTransferManagerCompressed) {
    TCopieClient client(OctetsServeur());
    FBase->Texte("GAMMA") = u"changé"_qs;
    EcrireEntiere();
    auto gestionnaire = Ref<TGestionnaireTransfertFluxServeur>(Creer<TGestionnaireTransfertFluxServeur>());
    // The producer is given a function and not the manager itself, so it gets the skeleton manager
    // by calling it.
    gestionnaire->AjouterGestionFlux(
        Ref<IGestionFlux>(Creer<TGestionProductionFluxNetBase>([this] { return FGestion.get(); })));
    for (const bool avecCopie : {true, false}) {
        auto demande = Ref<TInfosProductionFluxNetBase>(Creer<TInfosProductionFluxNetBase>(true, false));
        // Without digests the producer has nothing to compare with and answers with the full
        // stream.
        if (avecCopie) demande->Empreintes = client.Empreintes;
        Ref<TInfosFlux> produit;
        int64_t taille = 0;
        const uint32_t ident = gestionnaire->CommencerEnvoi(3, demande.get(), produit, taille);
        auto* infos = dynamic_cast<TInfosFluxNetBaseProduit*>(produit.get());
        ASSERT_TRUE(infos);
        EXPECT_EQ(infos->FluxMinimal, avecCopie);
        EXPECT_EQ(infos->CheminBase, FBase->GetCheminFichier());
        QByteArray comprime(qsizetype(taille), '\0');
        ASSERT_EQ(gestionnaire->LireMorceau(3, ident, 0, comprime.data(), int32_t(taille)), int32_t(taille));
        // One mebibyte, well above the size of this base. The variable n goes in as the capacity
        // and comes out as the real length, to which the buffer is then cut.
        QByteArray flux(1 << 20, '\0');
        uLongf n = uLongf(flux.size());
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(flux.data()), &n,
                             reinterpret_cast<const Bytef*>(comprime.constData()), uLong(comprime.size())),
                  Z_OK);
        flux.resize(qsizetype(n));
        // Only a minimal stream can be rebuilt from a client's copy; the full one is checked just
        // for inflating properly.
        if (avecCopie) {
            EXPECT_EQ(client.Reconstituer(flux), OctetsServeur());
        }
        gestionnaire->TerminerTransfert(3, ident, true);
    }
}

}  // namespace
