/*
 * Checks how a received batch of file deletions and creations is applied to the disk, and when a
 * received base is left unread. The fixture maps kind 1 to a temporary docs folder; Lot encodes a
 * batch as bytes, Commit feeds them to the manager through a memory stream, and the tests compare
 * the returned count with what is then on disk. That count is the contract: it covers files really
 * deleted or created and leaves out refused, absent, already existing or failed ones. The last
 * test replays one batch with a single file-system failure moved one step further each time.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "basefiles/ReceptionNetBaseOV.h"
#include "foundation/types/BinaryFormatter.h"
#include "platform/Fichiers.h"
#include "support/SystemeFichiersDefaillant.h"

using namespace orv;

namespace {

// Files under <tmp>/docs for kind 1; kind 2 is unknown.
class ReceptionNetBaseOV : public ::testing::Test {
protected:
    void SetUp() override {
        Docs = Dossier.filePath(u"docs"_qs);
        QDir().mkpath(Docs);
        // The null string is how the manager learns that a kind has no folder; entries of kind 2
        // must then be passed over, without falling back on Docs.
        Gestion.DossierDuGenre = [this](uint32_t AGenre) { return AGenre == 1 ? Docs : QString(); };
    }
    static void Ecrire(const QString& AChemin, const QByteArray& AOctets) {
        QDir().mkpath(QFileInfo(AChemin).path());
        QFile f(AChemin);
        // ASSERT_TRUE needs a function returning void, and on failure it leaves only Ecrire: the
        // calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(AOctets);
    }
    static QByteArray Lire(const QString& AChemin) {
        QFile f(AChemin);
        // The marker tells a missing file from an empty one, which the bytes alone could not.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
    }
    struct TCreation {
        uint32_t Genre;
        QString Chemin;
        QByteArray Contenu;
    };
    // The order of the fields is the format: deletion count, kind and path of each deletion,
    // creation count, then kind, path and content of each creation. Both counts are written even
    // when zero, so Lot({}, {}) is two zero counts and nothing else.
    static QByteArray Lot(const std::vector<std::pair<uint32_t, QString>>& ASuppressions,
                          const std::vector<TCreation>& ACreations) {
        TBinaryFormatterWithSize f(TEncoding::UTF8(), true);
        f.WriteCardinal(uint32_t(ASuppressions.size()));
        for (const auto& [genre, chemin] : ASuppressions) {
            f.WriteCardinal(genre);
            f.WriteString(chemin);
        }
        f.WriteCardinal(uint32_t(ACreations.size()));
        for (const TCreation& c : ACreations) {
            f.WriteCardinal(c.Genre);
            f.WriteString(c.Chemin);
            f.WriteBuffer(c.Contenu.constData(), int32_t(c.Contenu.size()));  // its size, then the bytes
        }
        return f.GetStream()->Memoire()->Donnees();
    }
    int32_t Commit(const QByteArray& AOctets) {
        TMemoryStream flux;
        flux.Charger(AOctets);
        return Gestion.Commit(&flux);
    }

    // Members are destroyed in reverse order: Gestion, whose callback reads Docs, goes before
    // Docs, and the temporary folder is removed last.
    QTemporaryDir Dossier;
    QString Docs;
    TGestionTransactionnelFichierExterneServeur Gestion{nullptr, nullptr};
};

}  // namespace

TEST_F(ReceptionNetBaseOV, CommitDeletesAndCreatesOnlyInsideTheKindsFolder) {
    Ecrire(Docs + u"/a.txt"_qs, "a");
    Ecrire(Docs + u"/garde.txt"_qs, "ancien");
    Ecrire(Dossier.filePath(u"dehors.txt"_qs), "dehors");
    // Valid entries stand on both sides of the refused ones. dernier.txt can be written only if
    // the contents of the refused creations were read past, since its own kind and path come after
    // them in the stream.
    const QByteArray lot =
        Lot({{1, u"a.txt"_qs}, {1, u"absent.txt"_qs}, {1, u"../dehors.txt"_qs}, {2, u"a.txt"_qs}},
            {{1, u"sous/nouveau.txt"_qs, "abc"},
             {1, u"garde.txt"_qs, "remplacé"},
             {1, u"../evasion.txt"_qs, "x"},
             {1, u"..\\evasion2.txt"_qs, "x"},
             {1, Dossier.filePath(u"absolu.txt"_qs), "x"},
             {2, u"inconnu.txt"_qs, "x"},
             {1, u"dernier.txt"_qs, "fin"}});
    // Three is a.txt deleted plus sous/nouveau.txt and dernier.txt created. absent.txt has nothing
    // to delete and garde.txt already exists, so neither counts.
    EXPECT_EQ(Commit(lot), 3);
    EXPECT_FALSE(QFile::exists(Docs + u"/a.txt"_qs));
    EXPECT_EQ(Lire(Docs + u"/sous/nouveau.txt"_qs), "abc");
    EXPECT_EQ(Lire(Docs + u"/garde.txt"_qs), "ancien");
    EXPECT_EQ(Lire(Docs + u"/dernier.txt"_qs), "fin");
    EXPECT_EQ(Lire(Dossier.filePath(u"dehors.txt"_qs)), "dehors");
    for (const char* f : {"evasion.txt", "evasion2.txt", "absolu.txt", "inconnu.txt"})
        EXPECT_FALSE(QFile::exists(Dossier.filePath(QString::fromLatin1(f)))) << f;
    EXPECT_FALSE(QFile::exists(Docs + u"/inconnu.txt"_qs));
}

TEST_F(ReceptionNetBaseOV, ACutOrLyingBatchStopsWithTheCountSoFar) {
    const QByteArray lot = Lot({}, {{1, u"un.txt"_qs, "1"}, {1, u"deux.txt"_qs, QByteArray(1000, 'd')}});
    // The cut falls inside the content of deux.txt, the last field: its size still announces 1000
    // bytes but 990 remain, so un.txt is kept and counted while deux.txt is not created.
    EXPECT_EQ(Commit(lot.left(lot.size() - 10)), 1);
    EXPECT_TRUE(QFile::exists(Docs + u"/un.txt"_qs));
    EXPECT_FALSE(QFile::exists(Docs + u"/deux.txt"_qs));
    // A count far beyond the stream allocates nothing and reads nothing.
    QByteArray enorme = Lot({}, {});
    // The last four bytes of an empty batch are its creation count; FF FF FF 7F, low byte first,
    // is 2147483647.
    enorme.replace(enorme.size() - 4, 4, QByteArray::fromHex("FFFFFF7F"));
    EXPECT_EQ(Commit(enorme), 0);
    // Here even the deletion count is missing.
    EXPECT_EQ(Commit({}), 0);
}

TEST(ReceptionNetBaseOVAutorisation, OnlyAnAdministratorInModificationReplacesTheServedBase) {
    TGestionExploitationFluxNetBase gestion;
    Ref<TInfosExploitationFluxNetBase> infos = Creer<TInfosExploitationFluxNetBase>();
    EXPECT_TRUE(gestion.EstGere(infos.get(), true));
    EXPECT_FALSE(gestion.EstGere(infos.get(), false));
    // Without a server record of the connection, nobody is an administrator.
    EXPECT_FALSE(ConnexionAdministrateurEnModification(7));
    bool baseDemandee = false;
    std::vector<int32_t> demandes;
    gestion.Autorise = [&](int32_t AIdent) {
        demandes.push_back(AIdent);
        return false;
    };
    gestion.BaseCourante = [&]() -> TNetBase* {
        baseDemandee = true;
        return nullptr;
    };
    TMemoryStream flux;
    flux.Charger("pas une base");
    gestion.Exploiter(7, infos.get(), &flux);
    EXPECT_TRUE(baseDemandee);
    // With no current base to replace, the text is left unread and the stream stays at its start.
    EXPECT_EQ(flux.Position(), 0);
}

// Each creation, write, removal or folder creation of a received batch fails in turn: the
// count leaves the failed file out, the file kept is whole, and nothing half-written stays.
TEST_F(ReceptionNetBaseOV, EachFailingStepOfAReceivedBatchLeavesNoPartialFile) {
    using Operation = test::SystemeFichiersDefaillant::Operation;
    const QByteArray lot = Lot({{1, u"vieux.txt"_qs}},
                               {{1, u"sous/un.txt"_qs, QByteArray(100, 'u')}, {1, u"deux.txt"_qs, "deux"}});
    for (const Operation operation :
         {Operation::Creation, Operation::Ecriture, Operation::Suppression, Operation::CreationDossier}) {
        // rang chooses which occurrence of the operation fails. It grows until a run meets no
        // failure, which means the batch makes fewer such calls than rang; the limit of 10 ends
        // the loop if that does not come.
        for (int rang = 1;; ++rang) {
            SCOPED_TRACE(testing::Message() << "operation " << int(operation) << ", rang " << rang);
            ASSERT_LE(rang, 10);
            // Each run starts from the same state: docs is wiped, then made again by Ecrire,
            // before the failing system is put in place.
            QDir(Docs).removeRecursively();
            Ecrire(Docs + u"/vieux.txt"_qs, "vieux");
            test::SystemeFichiersDefaillant systeme(operation, rang);
            int32_t nombre = 0;
            {
                // The replacement lasts for this block only, so the checks below read the disk
                // without injected failures.
                platform::SystemeFichiersRemplace remplace(systeme);
                nombre = Commit(lot);
            }
            const QByteArray un = Lire(Docs + u"/sous/un.txt"_qs), deux = Lire(Docs + u"/deux.txt"_qs);
            EXPECT_TRUE(un == QByteArray(100, 'u') || un == "<absent>");
            EXPECT_TRUE(deux == "deux" || deux == "<absent>");
            EXPECT_TRUE(Lire(Docs + u"/vieux.txt"_qs) == "vieux" ||
                        Lire(Docs + u"/vieux.txt"_qs) == "<absent>");
            // Recounts the work from the disk: each created file present adds one, and so does
            // vieux.txt once gone. If only the creation of un.txt fails, that is 0 + 1 + 1 = 2,
            // and the returned count must agree.
            const int ecrits = int(un != "<absent>") + int(deux != "<absent>") +
                               int(!QFile::exists(Docs + u"/vieux.txt"_qs));
            if (!systeme.AEchoue()) {
                EXPECT_EQ(nombre, 3);
                EXPECT_EQ(ecrits, 3);
                break;
            }
            // A refused folder stops the batch; any other failure passes over its file.
            EXPECT_EQ(nombre, ecrits);
            EXPECT_LT(nombre, 3);
        }
    }
}
