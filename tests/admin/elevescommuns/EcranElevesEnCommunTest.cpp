// The screen of shared students over a served planning whose two classes, and two TD of
// one class, share students without a link: what it shows and what a person's gestures do,
// then the verification of a client with the server's hook set, resolved on the screen
// through the services.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <optional>

#include "admin/plannings/EcranPartieElevesEnCommun.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/queries/RequetesRessources.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/ContexteAppelEssai.h"
#include "support/ElevesEnCommunEssai.h"
#include "support/GenerateurPlanning.h"
#include "support/MessagesSimplesTemoin.h"
#include "support/ModalesEssai.h"
#include "ui/kit/controls/BoutonSkin.h"

namespace orv {
namespace {

class EcranElevesEnCommunTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
        TBaseXiOV& base = B();
        Classes = ClassesDeLaBase(base);
        ASSERT_GE(Classes.size(), 2u);
        for (const uint32_t c : Classes) {
            TypeEnsembleCardinal td;
            base.ObjetRequis<TRequetesClasses>()->TDDeClasse(c, td);
            if (td.Count() < 2) continue;
            TD1 = td[0];
            TD2 = td[1];
            break;
        }
        ASSERT_NE(TD1, 0u);
        const test::TAppelEssai serveur(&base, AppelantServeur());  // the setup
        auto* configuration = base.ObjetRequis<TParametresConfiguration>();
        configuration->SetGestionParEleves(true);
        configuration->SetLienSelonAutresClasses(true);
        test::PartagerElevesEssai(base, Classes[0], Classes[1], 1);
        test::PartagerElevesEssai(base, TD1, TD2, 2);
    }
    TBaseXiOV& B() const { return *Banc.BaseServie(); }
    // The rank of the first pair row whose parts are both classes (or not).
    static int RangPaire(TModeleEcranElevesEnCommun& AModele, bool AEntreClasses) {
        for (int i = 0; i < AModele.NombrePaires(); ++i)
            if (AModele.SelectionnerPaire(i) && AModele.Tables().EntreDeuxClasses() == AEntreClasses)
                return i;
        return -1;
    }
    static void Capturer(QWidget& AFiche, const QString& ANom) {
        const QString dossier = QCoreApplication::applicationDirPath() + u"/captures/"_qs;
        QDir().mkpath(dossier);
        EXPECT_TRUE(AFiche.grab().save(dossier + ANom));
    }

    test::TBancServeurDonnees Banc;
    std::vector<uint32_t> Classes;
    uint32_t TD1 = 0, TD2 = 0;
};

TEST_F(EcranElevesEnCommunTest, TheScreenListsThePairsAndValidatesOnlyOnceNoneIsLeftToResolve) {
    test::MessagesSimplesTemoin messages;
    TElevesEnCommun tables(B());
    ASSERT_TRUE(tables.Chercher(Classes, true));
    TFichePartieElevesEnCommun fiche(tables);
    TModeleEcranElevesEnCommun& m = fiche.Modele();
    // Offscreen the screen is 800 pixels wide: the form is measured before it is shown.
    EXPECT_EQ(fiche.Client()->size(), QSize(810, 470));
    EXPECT_EQ(fiche.windowTitle(), u"Mise en conformité des liens en fonction des étudiants"_qs);
    EXPECT_FALSE(fiche.BoutonValider->isEnabled());
    // Pairs between classes first, under their class line; the cursor on the first pair.
    ASSERT_EQ(m.NombrePaires(), 4);
    EXPECT_TRUE(m.CellulePaire(0, 1, false).LigneClasse);
    EXPECT_EQ(m.CellulePaire(0, 1, false).Texte, u"Interaction entre promotions"_qs);
    EXPECT_EQ(m.TitreListePaires(), u"  TD/promotion ayant des étudiants en commun"_qs);
    EXPECT_EQ(m.RangPaireCourante(), 1);
    EXPECT_EQ(m.CellulePaire(1, 2, false).Image, u"LienEtudiantsSansLien"_qs);
    EXPECT_EQ(m.CellulePaire(1, 2, true).Image, u"LienEtudiantsSansLienBlanc"_qs);
    EXPECT_FALSE(m.SelectionnerPaire(2));  // a class line
    EXPECT_EQ(m.TitreEleves(), u"Étudiants concernés : 1/1"_qs);
    EXPECT_TRUE(m.LigneEleve(0).Rouge);
    EXPECT_TRUE(fiche.CinquiemeLigne->text().startsWith(u" - soit enlever tous les étudiants"_qs));
    // Grabbed at its own size, wider than the offscreen screen it is then shown on.
    Capturer(fiche, u"ecran_eleves_en_commun.png"_qs);
    fiche.show();

    // Every shared student of the TD pair out of one part: nothing left to resolve there;
    // one back, and it is to resolve again.
    const int td = RangPaire(m, false);
    ASSERT_GE(td, 0);
    fiche.SelectionnerPaire(td);
    EXPECT_EQ(m.TitreEleves(), u"Étudiants concernés : 2/2"_qs);
    fiche.ClicEleve(0, 2);
    fiche.ClicEleve(1, 2);
    EXPECT_EQ(m.Tables().EtatDuLienCourant(), TypeEtatDuLien::Rien);
    EXPECT_TRUE(m.CellulePaire(td, 2, false).Image.isEmpty());
    EXPECT_FALSE(m.LigneEleve(0).DansPartie2);
    fiche.ClicEleve(1, 2);
    EXPECT_EQ(m.Tables().EtatDuLienCourant(), TypeEtatDuLien::Bonhomme);

    // Between classes without a shared student, a link cannot be made.
    const int entreClasses = RangPaire(m, true);
    ASSERT_GE(entreClasses, 0);
    fiche.SelectionnerPaire(entreClasses);
    fiche.ClicEleve(0, 1);
    ASSERT_EQ(m.Tables().EtatDuLienCourant(), TypeEtatDuLien::Rien);
    fiche.DoubleClicPaire(entreClasses, 2);
    ASSERT_EQ(messages->Titres.size(), 1);
    EXPECT_EQ(messages->Titres.last(), u"Lien impossible"_qs);
    EXPECT_EQ(messages->Messages.last(),
              u"Les liens entre promotions ne peuvent exister que si ils ont des étudiants en commun."_qs);
    EXPECT_EQ(m.Tables().EtatDuLienCourant(), TypeEtatDuLien::Rien);
    EXPECT_FALSE(fiche.BoutonValider->isEnabled());

    fiche.BoutonRetablirClick();
    EXPECT_TRUE(fiche.BoutonValider->isEnabled());
    EXPECT_EQ(m.CellulePaire(td, 2, false).Image, u"LienAvecEtudiants"_qs);
}

// The server's hook set, as with a person at its display: the client's repair opens the
// screen, the person restores every link, and the services make them.
TEST_F(EcranElevesEnCommunTest, WithTheHookSetTheVerificationResolvesThePairsThroughTheServices) {
    test::MessagesSimplesTemoin messages;
    TFabriqueEcranElevesEnCommun fabrique;
    DefinirFabriqueEcranElevesEnCommun(&fabrique);
    struct TFin {
        ~TFin() { DefinirFabriqueEcranElevesEnCommun(nullptr); }
    } fin;
    auto* liens = B().ObjetRequis<TXiLiensPartie>();
    const int32_t avant = liens->NombreArticles();
    auto client = Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                              QString::fromUtf16(test::MotDePasseModificationEssai));
    ASSERT_TRUE(client);

    // The screen opens while the server runs the call, which the client waits for: the
    // person acts once it is up.
    bool vue = false;
    test::ReponsesAux<TFichePartieElevesEnCommun> personne({[&](TFichePartieElevesEnCommun& fiche) {
        vue = true;
        EXPECT_FALSE(fiche.BoutonValider->isEnabled());
        fiche.BoutonRetablirClick();
        fiche.BoutonValiderClick();
    }});
    bool trouve = false;
    TCardinalDynArray repares;
    EXPECT_EQ(client->ClasseEtMessageRefus<IServiceTests>([&](TProxyServiceInvocable& s) {
        AppelerDistant<&IServiceTests::VerifierBase>(s, TypeGenreVerification::AvecReparation, repares,
                                                     trouve);
    }),
              QString());
    EXPECT_TRUE(vue);
    EXPECT_FALSE(ExisteElevesEnCommunSansLien(B(), Classes, true));
    EXPECT_EQ(liens->NombreArticles(), avant + 2);
    EXPECT_TRUE(liens->ChercherLienOrdonne(TD1, TD2) || liens->ChercherLienOrdonne(TD2, TD1));
}

}  // namespace
}  // namespace orv
