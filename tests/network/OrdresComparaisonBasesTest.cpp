// The base comparison orders on their own: the file names, the folder fixed on the day the
// comparison was asked, what the wire may and may not choose, the fallback of a folder that
// refuses files, and the refusals of a base that is not open and of a client's request.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cerrno>

#include "foundation/runtime/Chemins.h"
#include "foundation/types/Resultat.h"
#include "model/interfaces/ContexteAppel.h"
#include "network/invocation/OrdresComparaisonBases.h"
#include "platform/Fichiers.h"

namespace orv {
namespace {

// The path is cut at a slash, a backslash or a drive colon, whichever platform runs the test, and
// only the last extension is dropped. D:base.v2.orv therefore gives base.v2. With an empty host
// both underscores remain, hence base.v2__MEMOIRE.SAV.
TEST(OrdresComparaisonBases, AnImageIsNamedAfterItsBaseFileItsHostAndItsKind) {
    const struct {
        const char16_t* Chemin;
        const char16_t* Hote;
        const char16_t* Suffixe;
        const char16_t* Nom;
    } cas[] = {
        {u"C:\\Bases\\main.db", u"SRV", u"MEMOIRE", u"main_SRV_MEMOIRE.SAV"},
        {u"/var/lib/orv/Demo.orv", u"poste", u"FICHIER", u"Demo_poste_FICHIER.SAV"},
        {u"/bases/Planning", u"SRV", u"MEMOIRE", u"Planning_SRV_MEMOIRE.SAV"},
        {u"D:base.v2.orv", u"", u"MEMOIRE", u"base.v2__MEMOIRE.SAV"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(NomFichierComparaison(QString::fromUtf16(c.Chemin), QString::fromUtf16(c.Hote),
                                        QString::fromUtf16(c.Suffixe)),
                  QString::fromUtf16(c.Nom));
}

// DossierComparaisonBases() hands out a reference to a setting that outlives the test, so its
// former value is kept and put back; otherwise later tests would point at a deleted temporary
// folder. The orders must be declared before LireRequeteOrdre can rebuild them from bytes.
struct DossierComparaison : ::testing::Test {
    void SetUp() override {
        DeclarerOrdresComparaisonBases();
        FAncien = DossierComparaisonBases();
        DossierComparaisonBases() = Racine.path();
    }
    void TearDown() override { DossierComparaisonBases() = FAncien; }
    QTemporaryDir Racine;

private:
    QString FAncien;
};

TEST_F(DossierComparaison, TheDayIsFixedAtCreationAndOnlyItCrossesTheWire) {
    // Day 45356 counted from 30 December 1899 is 5 March 2024, and the half is noon. A fixed past
    // day shows that the receiver uses the day sent and not its own clock.
    const TDateTime cinqMars2024 = 45356.5;
    TOrdreDemanderEnregistrementBaseClientEtServeur ordre(u"/comp"_qs, true, nullptr, cinqMars2024);
    EXPECT_EQ(ordre.FDossier, u"/comp/2024-03-05"_qs);
    const QByteArray octets = EcrireRequeteOrdre(ordre);
    Possede<TOrdreReseau> lu =
        LireRequeteOrdre(reinterpret_cast<const uint8_t*>(octets.constData()), uint32_t(octets.size()));
    auto* demande = dynamic_cast<TOrdreDemanderEnregistrementBaseClientEtServeur*>(lu.get());
    ASSERT_NE(demande, nullptr);
    EXPECT_TRUE(demande->FAvecRelecture);
    // The sender's /comp is gone: the receiver puts the transmitted day under its own root.
    EXPECT_EQ(demande->FDossier, TPath::Make(Racine.path(), u"2024-03-05"));

    // A peer names a folder of its choice and a suffix that is a path: neither is written to.
    TCommandeEnregistrerBaseClientEtServeur commande(u"/etc/cron.d"_qs, u"../../x"_qs, nullptr, 3);
    const QByteArray octetsCommande = EcrireRequeteOrdre(commande);
    Possede<TOrdreReseau> luCommande = LireRequeteOrdre(
        reinterpret_cast<const uint8_t*>(octetsCommande.constData()), uint32_t(octetsCommande.size()));
    auto* recue = dynamic_cast<TCommandeEnregistrerBaseClientEtServeur*>(luCommande.get());
    ASSERT_NE(recue, nullptr);
    EXPECT_EQ(recue->FNumeroBase, 3);
    // The number 3 is taken from the wire, but the suffix falls back to MEMOIRE and the folder
    // becomes today's folder under the receiver's root.
    EXPECT_EQ(recue->FSuffixe, u"MEMOIRE"_qs);
    EXPECT_EQ(recue->FDossier, TPath::Make(Racine.path(), FormatDateTime(u"yyyy-mm-dd", Now())));
}

// Creates nothing in one folder, as a folder that refuses new files.
class SystemeRefusantDossier : public platform::SystemeFichiers {
public:
    explicit SystemeRefusantDossier(QString ADossier) : FDossier(std::move(ADossier)) {}
    // Failure is reported as the real call does it, with -1 and the code in erreur. Paths outside
    // FDossier go through to the real system, so the fallback folder can still take files.
    int OuvrirOuCreer(const QString& chemin, uint32_t permissions, int& erreur) override {
        if (chemin.startsWith(FDossier)) {
            erreur = EACCES;
            return -1;
        }
        return SystemeFichiers::OuvrirOuCreer(chemin, permissions, erreur);
    }

private:
    QString FDossier;
};

TEST_F(DossierComparaison,
       AFolderThatRefusesFilesSendsTheImageToThePrivateTemporaryFolderAndKeepsNoTestFile) {
    // The test never creates this folder, yet DossierAccessible must answer true for it as long as
    // the real file system is in place.
    const QString refus = TPath::Make(Racine.path(), u"refus");
    TCommandeEnregistrerBaseClientEtServeur commande(refus, u"MEMOIRE"_qs, nullptr, 0);
    EXPECT_TRUE(commande.DossierAccessible());
    EXPECT_EQ(commande.DossierCible(), refus);
    {
        // The declaration order matters: remplace is destroyed before the systeme it refers to.
        // The same commande answers differently inside this block, so neither answer may be
        // remembered from the calls above.
        SystemeRefusantDossier systeme(refus);
        const platform::SystemeFichiersRemplace remplace(systeme);
        EXPECT_FALSE(commande.DossierAccessible());
        EXPECT_NE(commande.DossierCible(), refus);
    }
    // Finding out whether the folder accepts files must leave nothing behind, in the accepted case
    // as in the refused one.
    EXPECT_TRUE(TDirectory::GetFiles(refus, u"*", true).isEmpty());
    // An empty folder is no folder at all.
    TCommandeEnregistrerBaseClientEtServeur vide(QString(), u"MEMOIRE"_qs, nullptr, 0);
    EXPECT_FALSE(vide.DossierAccessible());
}

TEST_F(DossierComparaison, ABaseNumberWithoutOpenBaseAnswersAnErrorAndWritesNothing) {
    // No base has been opened under number 5, so Traiter must answer with an IErreur result
    // instead of throwing.
    TCommandeEnregistrerBaseClientEtServeur commande(Racine.path(), u"MEMOIRE"_qs, nullptr, 5);
    const Ref<IResultat> r = commande.Traiter();
    const Ref<IErreur> erreur = Supports<IErreur>(r);
    ASSERT_TRUE(erreur);
    EXPECT_EQ(erreur->GetMessage(), u"Aucune base ouverte n'a le numéro 5"_qs);
    EXPECT_TRUE(TDirectory::GetFiles(Racine.path(), u"*", true).isEmpty());
}

TEST_F(DossierComparaison, AClientsRequestIsRefusedBeforeAnythingIsWritten) {
    TOrdreDemanderEnregistrementBaseClientEtServeur ordre(Racine.path(), false, nullptr);
    // The caller carries AutoriseModif and is refused all the same: having a client as caller is
    // enough.
    const TContexteAppel contexte{nullptr, nullptr, TypeAppelant(7, AutoriseModif), 3};
    const Ref<IErreur> erreur = Supports<IErreur>(ordre.TraiterPour(TExecutionOrdre{&contexte, nullptr}));
    ASSERT_TRUE(erreur);
    EXPECT_EQ(erreur->GetMessage(), u"La comparaison des bases ne peut pas être demandée par un client"_qs);
    // Racine is new for each test, so an empty listing shows that the refusal came before any file
    // was made.
    EXPECT_TRUE(TDirectory::GetFiles(Racine.path(), u"*", true).isEmpty());
}

}  // namespace
}  // namespace orv
