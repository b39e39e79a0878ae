// Users' settings files of the served base, fetched and sent back by a logged-in client
// over loopback through the stream transfer.
#include <gtest/gtest.h>
#include <zlib.h>

#include <QDir>
#include <QFile>

#include "basefiles/FluxParametresUtilisateur.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Extensions.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "services/registry/InstanciateurBaseServeur.h"
#include "support/BoucleEvenements.h"
#include "support/NetBaseFactice.h"
#include "support/SystemeFichiersDefaillant.h"

using namespace orv;
using namespace orv::test;

namespace {

// The output buffer is a ceiling of 65536 bytes: a longer content makes uncompress fail. A failure
// returns a readable marker, which then shows up in the failed comparison. On return, taille holds
// the real length and the buffer is cut to it.
QByteArray InflerParametresUtilisateur(const QByteArray& AComprime) {
    QByteArray sortie(1 << 16, '\0');
    uLongf taille = uLongf(sortie.size());
    if (uncompress(reinterpret_cast<Bytef*>(sortie.data()), &taille,
                   reinterpret_cast<const Bytef*>(AComprime.constData()), uLong(AComprime.size())) != Z_OK)
        return QByteArray("<illisible>");
    sortie.resize(qsizetype(taille));
    return sortie;
}

// The folder is made first, because opening a QFile for writing does not create it. A failed
// ASSERT leaves only this helper, not the test that called it.
void EcrireParametresUtilisateur(const QString& AChemin, const QByteArray& AOctets) {
    QDir().mkpath(QFileInfo(AChemin).absolutePath());
    QFile f(AChemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(AOctets);
}

// The marker tells a missing file from an empty one.
QByteArray LireParametresUtilisateur(const QString& AChemin) {
    QFile f(AChemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// The served base at Planning.orv in the bench's folder, a client logged in as the
// controller's modification user.
class FluxParametresUtilisateurTest : public ::testing::Test {
protected:
    void SetUp() override {
        DeclarerCommandesTransfertFlux();

        ASSERT_TRUE(Banc.Pret());
        // The transfer manager works on the bench's server and is given the settings stream
        // handler before it is registered, so no transfer can find it without that handler.
        Gestionnaire = Ref<TGestionnaireTransfertFluxServeur>(
            Creer<TGestionnaireTransfertFluxServeur>(static_cast<IServeur*>(Banc.Serveur.get())));
        Gestionnaire->AjouterGestionFlux(Ref<IGestionFlux>(Gestion.get()));
        TSingletonDictionnaireExtensions::AjouterExtension(
            IGestionnaireTransfertFluxServeur::IID,
            static_cast<IGestionnaireTransfertFluxServeur*>(Gestionnaire.get()));
        // Whose settings a transfer reaches: the user the server knows on its connection.
        TSingletonDictionnaireExtensions::AjouterExtension(IServeur::IID,
                                                           static_cast<IServeur*>(Banc.Serveur.get()));

        // The global list builds base 0 through the test's own instantiator, which must therefore
        // be set before the call.
        ListeNetBasesGlobale().SetInstanciateurBase(Instanciateur.get());
        auto* base = dynamic_cast<TNetBase*>(ListeNetBasesGlobale().Instancier(0));
        ASSERT_NE(base, nullptr);
        Ref<IErreur> resultat;
        base->CreerBaseVide(Banc.Dossier.filePath(u"Planning.orv"_qs), {}, resultat);
        // The path is read back from the loaded base, so the file names the tests expect start
        // from the same path as the server's.
        CheminBase = CheminDeNetBase(0);
        ASSERT_FALSE(CheminBase.isEmpty());

        // The client comes last, once the transfer commands, the extensions and the base are all
        // in place.
        Client = std::make_unique<TClientEssai>(Banc.Serveur->PortEcoute());
        ASSERT_TRUE(Client->Connecter());
        ASSERT_TRUE(Client
                        ->Loguer(QString::fromUtf16(LoginModificationEssai),
                                 QString::fromUtf16(MotDePasseModificationEssai))
                        .has_value());
        // The controller gives the user's number in the table, whereas settings files are named by
        // ident, so the ident is what the tests keep.
        Moi = Banc.Controleur->Base()
                  .Utilisateurs()
                  ->GetPointeurArticle(Banc.Controleur->UtilisateurModification, TModeArticleAbsent::Nul)
                  ->Ident;
    }
    // Undoes SetUp from the end: the client leaves first, then the base is released while its
    // instantiator is still set, and the extensions go last.
    void TearDown() override {
        Client.reset();
        LibererNetBase(0);
        ListeNetBasesGlobale().SetInstanciateurBase(nullptr);
        TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireTransfertFluxServeur::IID);
        TSingletonDictionnaireExtensions::SupprimerExtension(IServeur::IID);
    }
    // Runs the command synchronously over the client's connection, so its result fields can be
    // read on return. A refusal by the server surfaces here as an exception, which the
    // EXPECT_THROW checks rely on.
    template <class C>
    void Executer(C& ACommande) {
        ACommande.SetInterlocuteur(Client->Interlocuteur());
        ACommande.Executer(TComportementSynchrone::Classe(), 0);
    }
    // Genre 0 puts the number in the user field, any other genre in the second field; the field
    // not used keeps its default.
    Ref<TInfosFluxParametresUtilisateur> Infos(uint32_t ANumero, uint8_t AGenre = 0,
                                               TypeGenreBaseDemandee ABase = GBD_BasePubliee) {
        Ref<TInfosFluxParametresUtilisateur> i(Creer<TInfosFluxParametresUtilisateur>());
        i->GenreUtilisateur = AGenre;
        if (AGenre == 0)
            i->NumeroUtilisateur = ANumero;
        else
            i->NumeroAutreGenre = ANumero;
        i->GenreBase = ABase;
        return i;
    }
    // The bytes the client gets for that description, inflated.
    QByteArray Demander(const Ref<TInfosFluxParametresUtilisateur>& AInfos) {
        // A fetch takes three commands joined by the transfer's ident: the announcement returns
        // that ident and the size, the second brings the bytes, the third ends the transfer.
        TCommandeDemanderInfosFlux infos;
        infos.Infos = AInfos;
        Executer(infos);
        TCommandeDemanderFlux morceau;
        morceau.IdentTransfert = infos.IdentTransfert;
        // The announced size is that of the compressed stream, asked for here as a single piece.
        morceau.Nombre = int32_t(infos.Taille);
        Executer(morceau);
        TCommandeSignalerTransfertFluxTermine fin;
        fin.IdentTransfert = infos.IdentTransfert;
        Executer(fin);
        return InflerParametresUtilisateur(morceau.Octets.left(qsizetype(infos.Taille)));
    }
    // Sends the settings as they are, without the four-byte length that heads a fetched stream.
    // The buffer starts at zlib's worst-case size and is then cut to what was really produced,
    // since that length is announced to the server.
    void Envoyer(const Ref<TInfosFluxParametresUtilisateur>& AInfos, const QByteArray& AOctets) {
        QByteArray comprime(qsizetype(compressBound(uLong(AOctets.size()))), '\0');
        uLongf taille = uLongf(comprime.size());
        compress(reinterpret_cast<Bytef*>(comprime.data()), &taille,
                 reinterpret_cast<const Bytef*>(AOctets.constData()), uLong(AOctets.size()));
        comprime.resize(qsizetype(taille));
        TCommandeEnvoyerInfosFlux annonce;
        annonce.Infos = AInfos;
        annonce.Taille = comprime.size();
        Executer(annonce);
        TCommandeEnvoyerFlux envoi;
        envoi.IdentTransfert = annonce.IdentTransfert;
        envoi.Octets = comprime;
        Executer(envoi);
        TCommandeSignalerTransfertFluxTermine fin;
        fin.IdentTransfert = annonce.IdentTransfert;
        // Marks the sending as whole; a fetch ends without setting this.
        fin.Complet = true;
        Executer(fin);
    }
    // Takes the number before the genre, the reverse of the function it calls.
    QString Fichier(uint32_t ANumero, uint8_t AGenre = 0) const {
        return NomFichierUtilisateur(CheminBase, AGenre, ANumero);
    }

    // Declared first and so destroyed last, after the transfer manager that was built on its
    // server.
    TBancServeurDonnees Banc;
    Ref<TInstanciateurBaseServeur> Instanciateur{Creer<TInstanciateurBaseServeur>(nullptr)};
    Ref<TGestionFluxParametresUtilisateur> Gestion{Creer<TGestionFluxParametresUtilisateur>()};
    Ref<TGestionnaireTransfertFluxServeur> Gestionnaire;
    std::unique_ptr<TClientEssai> Client;
    QString CheminBase;
    uint32_t Moi = 0;
};

// A stream of length zero: only the four length bytes. The explicit size is needed because a plain
// C string would stop at the first zero byte.
const QByteArray cRienParametresUtilisateur("\0\0\0\0", 4);

TEST_F(FluxParametresUtilisateurTest, AClientFetchesItsOwnFileAsASizedStream) {
    EXPECT_EQ(Demander(Infos(Moi)), cRienParametresUtilisateur);  // no file yet
    EcrireParametresUtilisateur(Fichier(Moi), "reglages");
    // The content is preceded by its length as a little-endian 32-bit integer: "reglages" has 8
    // characters, so the stream is 08 00 00 00 and then the text, 12 bytes in all.
    EXPECT_EQ(Demander(Infos(Moi)), QByteArray("\x08\0\0\0reglages", 12));
    // Only the served base has settings here.
    for (TypeGenreBaseDemandee b : {GBD_Nul, GBD_BaseAnneePrecedente, GBD_BaseArchive, GBD_BaseSauvegarde})
        EXPECT_EQ(Demander(Infos(Moi, 0, b)), cRienParametresUtilisateur) << int(b);
}

TEST_F(FluxParametresUtilisateurTest, AnotherUsersFileIsNeitherSentNorReplaced) {
    // Both files really exist, so the empty streams below are refusals: one for another ident, the
    // other for the client's own number under another genre.
    EcrireParametresUtilisateur(Fichier(Moi + 1), "autre");
    EcrireParametresUtilisateur(Fichier(Moi, 1), "genre 1");
    EXPECT_EQ(Demander(Infos(Moi + 1)), cRienParametresUtilisateur);
    EXPECT_EQ(Demander(Infos(Moi, 1)), cRienParametresUtilisateur);
    // A refused fetch answers with an empty stream, but a refused sending raises, and the other
    // user's file keeps its content.
    EXPECT_THROW(Envoyer(Infos(Moi + 1), "pirate"), Exception);
    EXPECT_EQ(LireParametresUtilisateur(Fichier(Moi + 1)), QByteArray("autre"));
}

TEST_F(FluxParametresUtilisateurTest, SentSettingsReplaceTheFileAndCreateItsFolder) {
    ASSERT_FALSE(QDir(QFileInfo(Fichier(Moi)).absolutePath()).exists());
    Envoyer(Infos(Moi), "premiers");
    EXPECT_EQ(LireParametresUtilisateur(Fichier(Moi)), QByteArray("premiers"));
    // Shorter than the first content on purpose: writing over the start of the old file would
    // leave "2remiers".
    Envoyer(Infos(Moi), "2");
    EXPECT_EQ(LireParametresUtilisateur(Fichier(Moi)), QByteArray("2"));
    // A file in the way of the folder: the failure comes back to the client.
    QDir(QFileInfo(Fichier(Moi)).absolutePath()).removeRecursively();
    // Puts an ordinary file at the folder's own path, so the folder can no longer be created.
    EcrireParametresUtilisateur(QFileInfo(Fichier(Moi)).absolutePath(), "bouchon");
    EXPECT_THROW(Envoyer(Infos(Moi), "perdu ?"), Exception);
}

TEST_F(FluxParametresUtilisateurTest, AFailedWriteRaisesAndKeepsTheFormerFile) {
    Envoyer(Infos(Moi), "premiers");
    using Op = test::SystemeFichiersDefaillant::Operation;
    // Fails in turn the first creation, write, synchronisation and rename; whichever step breaks,
    // the former file must stay whole.
    for (Op op : {Op::Creation, Op::Ecriture, Op::Synchronisation, Op::Renommage}) {
        SCOPED_TRACE(int(op));
        test::SystemeFichiersDefaillant defaillant(op, 1);
        {
            // The failing file system is in force only within this block, so it is gone before the
            // checks and the next round.
            platform::SystemeFichiersRemplace remplace(defaillant);
            EXPECT_THROW(Envoyer(Infos(Moi), "perdus"), Exception);
        }
        // Confirms that the planned failure was reached, so the exception cannot be put down to
        // another cause.
        EXPECT_TRUE(defaillant.AEchoue());
        EXPECT_EQ(LireParametresUtilisateur(Fichier(Moi)), QByteArray("premiers"));
        // Hidden files are counted too: a temporary file left by the failed sending would make
        // two.
        EXPECT_EQ(QDir(QFileInfo(Fichier(Moi)).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(),
                  1);
    }
}

TEST_F(FluxParametresUtilisateurTest, NothingIsWrittenOnceTheBaseFileIsGone) {
    QFile::remove(CheminBase);
    // The base is still loaded but its file has been removed. The sending ends without an
    // exception, and the settings are dropped.
    Envoyer(Infos(Moi), "orphelin");
    EXPECT_FALSE(QFile::exists(Fichier(Moi)));
}

}  // namespace

// The name of a user's settings file, on the wire's description.
TEST(InfosFluxParametresUtilisateur, TheBodyLeavesOutTheCompressionFlag) {
    Ref<TInfosFluxParametresUtilisateur> i(Creer<TInfosFluxParametresUtilisateur>());
    // With a genre other than 0, the file number comes from the second field, so the two numbers
    // differ to show which one is taken.
    i->GenreUtilisateur = 1;
    i->NumeroUtilisateur = 26;
    i->NumeroAutreGenre = 0x01020304;
    i->GenreBase = GBD_BaseAnneePrecedente;
    i->IdentifiantBaseDemandee = u"B"_qs;
    TMemoryStream flux;
    {
        TBinaryFormatter f(TEncoding::UTF8(), true, &flux, false);
        i->Serialiser(&f, nullptr);
    }
    // One byte for the genre, then little-endian 32-bit values: 26 gives 1a000000 and 0x01020304
    // gives 04030201. The string follows as its length 1 and the letter B, 42.
    EXPECT_EQ(QByteArray(flux.Memory(), qsizetype(flux.Size())), QByteArray::fromHex("01"
                                                                                     "1a000000"
                                                                                     "04030201"
                                                                                     "02000000"
                                                                                     "01000000"
                                                                                     "42"));
    EXPECT_EQ(i->NumeroFichier(), 0x01020304u);
    // The folder takes the base's name without its extension. The file name is the genre on two
    // digits and the number on eight hexadecimal ones, so 26 becomes 0000001a; lowering the case
    // keeps the check independent of capitals.
    EXPECT_EQ(NomFichierUtilisateur(u"/srv/Planning.orv", 0, 26).toLower(),
              u"/srv/planning/utilisateurs/00_0000001a.util"_qs);
}
