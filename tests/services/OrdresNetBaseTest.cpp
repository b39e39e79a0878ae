// Orders on the served base sent by logged-in clients over loopback: pieces of external
// files, the base stream and the verification text.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "basefiles/OrdresNetBase.h"
#include "foundation/runtime/Empreintes.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/types/BinaryFormatter.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "services/registry/InstanciateurBaseServeur.h"
#include "support/BoucleEvenements.h"
#include "support/ContexteAppelEssai.h"
#include "support/FichiersExternesFactices.h"
#include "support/NetBaseFactice.h"

using namespace orv;
using namespace orv::test;

namespace {

// The served base with one attachment "a.txt" of kind 1, and a logged-in client.
class OrdresNetBaseTest : public ::testing::Test {
protected:
    // The order of the steps matters. The server is registered before the base is made, and the
    // attachment is added only once the base is loaded, since it needs a row in its table. The
    // client logs in last, after the application information has been withdrawn.
    void SetUp() override {
        DeclarerOrdresNetBase();
        ASSERT_TRUE(Banc.Pret());
        TSingletonDictionnaireExtensions::AjouterExtension(IServeur::IID,
                                                           static_cast<IServeur*>(Banc.Serveur.get()));
        ListeNetBasesGlobale().SetInstanciateurBase(Instanciateur.get());
        Base = dynamic_cast<TSupNetBaseServeur*>(ListeNetBasesGlobale().Instancier(0));
        ASSERT_NE(Base, nullptr);
        Config = Ref<TConfigurationFichierExterneFactice>(
            Creer<TConfigurationFichierExterneFactice>(Banc.Dossier.filePath(u"pieces"_qs)));
        // Ties kind 1 to the folder DocJoint under "pieces". AjouterPiece writes to that same path
        // and gives its rows Genre 1, so the three have to change together.
        Config->Declarer(1, u"DocJoint"_qs);
        Table()->SetInstanciateurConfiguration(Creer<TInstanciateurConfigurationFactice>(Config.get()));
        // A base of this version has every table; the peers then speak as usual.
        DefinirInformationApplication(TypeVersion{10, 0, 5});
        Ref<IErreur> resultat;
        Base->CreerBaseVide(Banc.Dossier.filePath(u"Planning.orv"_qs), {}, resultat);
        TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
        ASSERT_TRUE(Base->EstChargee());
        IdentPiece = AjouterPiece(u"a.txt"_qs, "0123456789");

        Client = NouveauClient();
        ASSERT_TRUE(Client);
    }
    // The clients leave first, while the server and the base are still there to see them go. The
    // base is then released before its instantiator is taken away.
    void TearDown() override {
        Client.reset();
        Autre.reset();
        LibererNetBase(0);
        ListeNetBasesGlobale().SetInstanciateurBase(nullptr);
        TSingletonDictionnaireExtensions::SupprimerExtension(IServeur::IID);
    }
    TXiFichierExterne* Table() const { return Base->BaseXiOV()->Objet<TXiFichierExterne>(); }
    // Writes the file on disk and adds the row that describes it, with the size and MD5 computed
    // from the same bytes. What it returns is the row's Ident, which the download order asks for,
    // and not the article number n given by AjouterArticle.
    uint32_t AjouterPiece(const QString& ANom, const QByteArray& AContenu) {
        const QString disque = Banc.Dossier.filePath(u"pieces/DocJoint/"_qs + ANom);
        QDir().mkpath(QFileInfo(disque).path());
        QFile f(disque);
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(AContenu);
        f.close();
        TypeFichierExterne a;
        Table()->InitialiserArticle(&a);
        a.Genre = 1;
        a.CheminRelatif = ANom;
        a.Taille = AContenu.size();
        TypeEmpreinteMD5 e;
        EmpreinteMD5Octets(AContenu, e);
        a.Checksum = EmpreinteMD5VersHexa(e);
        const uint32_t n = Table()->AjouterArticle(a);
        return Table()->GetPointeurArticle(n, TModeArticleAbsent::Nul)->Ident;
    }
    std::unique_ptr<TClientEssai> NouveauClient() {
        auto c = std::make_unique<TClientEssai>(Banc.Serveur->PortEcoute());
        if (!c->Connecter()) return nullptr;
        if (!c->Loguer(QString::fromUtf16(LoginModificationEssai),
                       QString::fromUtf16(MotDePasseModificationEssai)))
            return nullptr;
        return c;
    }
    template <class O>
    void Executer(TClientEssai& AClient, O& AOrdre) {
        AOrdre.SetInterlocuteur(AClient.Interlocuteur());
        // The call is synchronous: the order's answer fields can be read as soon as it returns,
        // and a refusal by the server is raised here.
        AOrdre.Executer(TComportementSynchrone::Classe(), 0);
    }
    // The piece's bytes and code, as the client gets them.
    std::pair<QByteArray, uint32_t> Morceau(TClientEssai& AClient, uint32_t AIdent, int64_t APosition,
                                            int64_t ATaille, uint32_t ABase = 0) {
        TOrdreTelechargementFichierExterne o;
        o.NumeroBase = ABase;
        o.IdentFichier = AIdent;
        o.NomFichier = u"a.txt"_qs;
        o.Position = APosition;
        o.Taille = ATaille;
        Executer(AClient, o);
        // The identifier and the name must come back unchanged, whether the piece was delivered or
        // refused with a code.
        EXPECT_EQ(o.IdentFichier, AIdent);
        EXPECT_EQ(o.NomFichier, u"a.txt"_qs);
        return {o.Morceau, o.Code};
    }
    TFournisseurFichiersExternes& Fournisseur() const {
        return *dynamic_cast<TFournisseurFichiersExternes*>(Base->FournisseurFichiersExternes());
    }

    TBancServeurDonnees Banc;
    Ref<TInstanciateurBaseServeur> Instanciateur{Creer<TInstanciateurBaseServeur>(nullptr)};
    Ref<TConfigurationFichierExterneFactice> Config;
    TSupNetBaseServeur* Base = nullptr;
    uint32_t IdentPiece = 0;
    std::unique_ptr<TClientEssai> Client, Autre;
};

TEST_F(OrdresNetBaseTest, AFileComesInPiecesWithTheirCodes) {
    using P = std::pair<QByteArray, uint32_t>;
    EXPECT_EQ(Morceau(*Client, IdentPiece, 0, 4), P("0123", 0));
    // Four of the ten bytes are delivered, so the server keeps the file open for the next piece.
    EXPECT_EQ(Fournisseur().NombreFichiersOuverts(), 1);
    // 100 bytes are asked from position 4, but only 10 - 4 = 6 remain. A short piece is no error,
    // and reaching the end closes the file.
    EXPECT_EQ(Morceau(*Client, IdentPiece, 4, 100), P("456789", 0));  // what remains; the last piece
    EXPECT_EQ(Fournisseur().NombreFichiersOuverts(), 0);
    // Errors travel as codes, never as exceptions.
    EXPECT_EQ(Morceau(*Client, IdentPiece + 100, 0, 4), P("", 6));
    // The file is 10 bytes long, so position 11 lies beyond its end. A negative position or size
    // gets the same code 5.
    EXPECT_EQ(Morceau(*Client, IdentPiece, 11, 4), P("", 5));  // past the end
    EXPECT_EQ(Morceau(*Client, IdentPiece, -1, 4), P("", 5));
    EXPECT_EQ(Morceau(*Client, IdentPiece, 0, -4), P("", 5));
    EXPECT_EQ(Morceau(*Client, IdentPiece, 0, 4, 1), P("", 1));  // only the served base
    // No file is open at this point, so the next request has to open it by its path and finds it
    // missing. In the next test the file is open when it is removed, and reading goes on.
    QFile::remove(Banc.Dossier.filePath(u"pieces/DocJoint/a.txt"_qs));
    EXPECT_EQ(Morceau(*Client, IdentPiece, 0, 4), P("", 2));
    EXPECT_EQ(Fournisseur().NombreFichiersOuverts(), 0);
}

TEST_F(OrdresNetBaseTest, TwoClientsShareOneOpenFileUntilTheLastOfThemIsDone) {
    Autre = NouveauClient();
    ASSERT_TRUE(Autre);
    // Stops halfway, at byte 5 of 10, so that the file stays open on the server.
    EXPECT_EQ(Morceau(*Client, IdentPiece, 0, 5).second, 0u);
    // Changed on disk meanwhile: the open file is the one both go on reading.
    QFile::remove(Banc.Dossier.filePath(u"pieces/DocJoint/a.txt"_qs));
    // This client makes its first request after the file was removed. Getting the bytes shows that
    // it joined the file already open instead of opening the path again.
    EXPECT_EQ(Morceau(*Autre, IdentPiece, 0, 5).first, QByteArray("01234"));
    // The first client has now reached byte 10 and is done, while the other stopped at 5 and still
    // holds the file.
    EXPECT_EQ(Morceau(*Client, IdentPiece, 5, 5).first, QByteArray("56789"));
    EXPECT_EQ(Fournisseur().NombreFichiersOuverts(), 1);  // the other one is not done
    // A client that leaves is forgotten: nobody holds the file any more.
    Autre.reset();
    // The server notices the disconnection only when its events are processed, so the test waits
    // for the count to fall instead of reading it at once.
    EXPECT_TRUE(AttendreQue([&] { return Fournisseur().NombreFichiersOuverts() == 0; }));
}

TEST_F(OrdresNetBaseTest, DeletingTheRowClosesTheFileAndTheNextPieceFindsNothing) {
    EXPECT_EQ(Morceau(*Client, IdentPiece, 0, 5).second, 0u);
    // The table deletes by article number, while the client knows the piece by its Ident, hence
    // the conversion.
    Table()->SupprimerArticle(Table()->NumeroParIdent(IdentPiece));
    EXPECT_EQ(Fournisseur().NombreFichiersOuverts(), 0);
    // The file is still on disk, but without its row the identifier is unknown: code 6 and not 2.
    EXPECT_EQ(Morceau(*Client, IdentPiece, 5, 5).second, 6u);
}

// The stream holds the path as a string, then the size of the image as a 32-bit number, then the
// image itself up to the end.
TEST_F(OrdresNetBaseTest, TheBaseStreamCarriesThePathAndTheFileImage) {
    for (uint32_t mode : {0u, 1u}) {
        TOrdreGetStreamBase o;
        o.Mode = mode;
        Executer(*Client, o);
        TMemoryStream flux;
        flux.Write(o.Flux.constData(), o.Flux.size());
        // Writing left the position at the end; reading has to start from the beginning.
        flux.SetPosition(0);
        TBinaryFormatter f(TEncoding::UTF8(), true, &flux, false);
        QString chemin;
        f.ReadString(chemin);
        EXPECT_EQ(chemin, Base->GetCheminFichier());
        uint32_t taille = 0;
        f.ReadCardinal(taille);
        // With the path and the size read, what remains must be exactly the image: no byte missing
        // and none left over.
        EXPECT_EQ(int64_t(taille), flux.Reste()) << mode;
        EXPECT_GT(taille, 0u);
        // Mode 1 leaves the base's identifier out of the image.
        const QByteArray image = o.Flux.right(taille);
        // The identifier is looked for in the image alone, taken from the right by its size, so
        // that the path in front cannot affect the result.
        EXPECT_EQ(image.contains(Base->GetIdentifiantBase().toUtf8()), mode == 0) << mode;
    }
    // Leaving the identifier out in mode 1 must not last: the option is off again on the served
    // base once the order is done.
    EXPECT_FALSE(Base->Option(onb_SansIdentifiant));
    TOrdreGetStreamBase refusee;
    refusee.NumeroBase = 3;
    EXPECT_THROW(Executer(*Client, refusee), Exception);
}

TEST_F(OrdresNetBaseTest, AVerificationOfASoundBaseAnswersNoText) {
    TOrdreVerifierBase o;
    Executer(*Client, o);
    EXPECT_EQ(o.Texte, QString());
    o.NumeroBase = -1;
    EXPECT_THROW(Executer(*Client, o), Exception);
}

TEST_F(OrdresNetBaseTest, AVerificationAnswersTheLineOfAPlantedDefect) {
    // The end of a read of the tables gives the served base its verifier.
    Base->DeclencherEvenement(evt_FinLectureDonnees);
    ASSERT_NE(Base->GetVerifiable(), nullptr);
    // A first verification without the defect, so that the line found later can only come from the
    // row added in between.
    TOrdreVerifierBase sain;
    Executer(*Client, sain);
    EXPECT_EQ(sain.Texte.toStdString(), "");
    auto* ressources = Base->BaseXiOV()->Objet<TXiRessource>();
    uint32_t n = 0;
    {
        // The calling context lasts only for this block, and has ended when the client's order
        // reaches the base.
        const test::TAppelEssai serveur(Base->BaseXiOV(), AppelantServeur());  // the setup
        TypeRessource r;
        // The room keeps the empty name it was initialised with, and this is the defect the
        // verification has to report.
        ressources->InitialiserArticleDeGenre(r, TypeGenreRessource::Salle);
        n = ressources->AjouterArticle(r);
    }
    TOrdreVerifierBase o;
    Executer(*Client, o);
    // Only this line is looked for, with the number given to the new row; the text may hold
    // others.
    EXPECT_TRUE(o.Texte.contains(u"La ressource n°%1 a un nom vide."_qs.arg(n))) << o.Texte.toStdString();
}

}  // namespace
