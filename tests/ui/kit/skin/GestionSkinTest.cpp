// The skin manager: without a skin file, the colour sets, the product's two skin data, the
// menus' colours; and the application information.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "foundation/application/InformationApplicationOV.h"
#include "foundation/settings/FonctionnaliteOV.h"
#include "support/MessagesSimplesTemoin.h"
#include "ui/kit/skin/GestionSkin.h"
#include "ui/kit/skin/Menus.h"

namespace orv {
namespace {

// Sets the program folder for the length of a scope. The folder is shared by all managers, so the
// destructor clears it even when an assertion leaves the test early; otherwise later tests would
// look for the skin file in a deleted folder.
class DossierSkin {
public:
    explicit DossierSkin(const QString& d) { TGestionSkin::DefinirDossierProgramme(d); }
    ~DossierSkin() { TGestionSkin::DefinirDossierProgramme({}); }
};

// Creating a manager, as the other tests do, is not enough to register it; with none registered
// the accessor gives null.
TEST(GestionSkin, AbsentTantQueRienNEstEnregistre) {
    EXPECT_FALSE(GestionSkin());
}

TEST(GestionSkin, SansFichierDeSkinUnMessageEtDesDonneesUtilisables) {
    // The order matters: the folder and the message recorder must be in place before the manager
    // is created, since its construction looks for the file and reports its absence. The temporary
    // folder is declared first so that it is removed last.
    QTemporaryDir vide;
    DossierSkin dossier(vide.path());
    test::MessagesSimplesTemoin messages;
    Ref<TGestionSkinOV> gestion(Creer<TGestionSkinOV>(QStringLiteral("OVSkin2012.skn")));
    EXPECT_EQ(messages->Messages, QStringList{"Le fichier de skin n'est pas installé !"});
    EXPECT_TRUE(gestion->FichierSkin().isEmpty());
    EXPECT_FALSE(gestion->CreerSkinData()->SkinInstalle());
    ASSERT_TRUE(gestion->GetSkinData(0));
    EXPECT_EQ(gestion->GetSkinData(0)->NombreImages(), 41 + 8);
    EXPECT_EQ(gestion->GetSkinData(1)->NombreImages(), 33 + 8);
    // The pictures remain available without a skin file, as they do not come from it. A name that
    // the position does not have gives null.
    EXPECT_TRUE(gestion->GetImage("DeployerPourLigne", 0));
    EXPECT_TRUE(gestion->GetImage("CroixPourFermetureFenetre", 1));
    EXPECT_FALSE(gestion->GetImage("TriCurseur", 0));
    // Windows use the very object of position 1, not a copy, so a colour set given to that
    // position applies to them too.
    EXPECT_EQ(gestion->GetSkinDataFenetre(), gestion->GetSkinData(1));
    // Still one message: using the manager after its creation must not report the missing file
    // again.
    EXPECT_EQ(messages->Messages.size(), 1);
}

TEST(GestionSkin, JeuxNonNommesGardentLeurOrdre) {
    Ref<TGestionSkinOV> gestion(Creer<TGestionSkinOV>(QStringLiteral("OVSkin2012.skn")));
    EXPECT_EQ(gestion->NombreJeuxCouleurs(), 21);
    // The manager counts its sets from 0 and the predefined ones are numbered from 1, hence n - 1.
    for (int n = 1; n <= 21; ++n)
        EXPECT_TRUE(gestion->JeuCouleurs(n - 1).MemesCouleurs(JeuCouleursPredefini(n))) << n;
    // An index out of range falls back to the first set, but its name is empty, so the fallback
    // can be told from a real choice.
    EXPECT_TRUE(gestion->JeuCouleurs(50).MemesCouleurs(JeuCouleursPredefini(1)));
    EXPECT_EQ(gestion->NomJeuCouleurs(50), "");
    TJeuxCouleurs j;
    // The sets have no names here, so a search by name finds nothing and returns false.
    EXPECT_FALSE(gestion->ChercherJeuCouleurs("Vert", j));
}

TEST(GestionSkin, JeuxDuServeurEtCouleursDesMenus) {
    Ref<TGestionSkinOV> gestion(Creer<TGestionSkinOV>(QStringLiteral("OVSkin2012.skn")));
    ASSERT_FALSE(gestion->FichierSkin().isEmpty()) << "the build puts the skin file beside the tests";
    EXPECT_TRUE(gestion->GetSkinData(0)->SkinInstalle());
    TJeuxCouleurs j;
    ASSERT_TRUE(gestion->GetJeuCouleurs(0, j));
    EXPECT_TRUE(j.MemesCouleurs(JeuCouleursPredefini(4)));  // the reference set first

    // Takes a copy of the picture, not the pointer, so that the old pixels can still be compared
    // after the colour set changes.
    const QImage avant = *gestion->GetImage("BtnCoursNonPlaces", 0);
    gestion->SetJeuCouleurs(0, JeuCouleursPredefini(7));
    gestion->SetJeuCouleurs(1, JeuCouleursPredefini(1));
    EXPECT_TRUE(gestion->GetJeuCouleursChoisi(0).MemesCouleurs(JeuCouleursPredefini(7)));
    // Recoloured once, from the reference set: never from the empty set it had when added.
    EXPECT_NE(*gestion->GetImage("BtnCoursNonPlaces", 0), avant);
    // The stored picture must equal one recoloured afresh from its source. Recolouring a picture
    // already recoloured would add up the changes and break this equality.
    EXPECT_EQ(*gestion->GetImage("BtnCoursNonPlaces", 0),
              gestion->ChargerImageRecoloree("BtnCoursNonPlaces", 0, false));

    TKXPopupMenu menu;
    // These are the values of the HSL shifts tested in CouleursTest.cpp: the light shade gives the
    // start of the gradient and the medium one its end. Position 0 uses set 7 and position 1 the
    // grey set 1, as chosen above.
    gestion->AppliquerCouleursMenuDegrade(&menu, 0);
    EXPECT_EQ(menu.Color, TUtilitairesCouleur::SetRGB(240, 255, 243));
    EXPECT_EQ(menu.EndGradientColor, TUtilitairesCouleur::SetRGB(151, 216, 164));
    EXPECT_EQ(menu.BarWidth, 10);
    gestion->AppliquerCouleursMenuDegrade(&menu, 1);
    EXPECT_EQ(menu.Color, TUtilitairesCouleur::SetRGB(242, 242, 242));
    EXPECT_EQ(menu.EndGradientColor, TUtilitairesCouleur::SetRGB(178, 178, 178));
    // The flat variant is applied to the same menu, so it must also switch off the gradient left
    // by the previous calls. It takes the shades of the set as they are, without a shift.
    gestion->AppliquerCouleursMenu(&menu, 0);
    EXPECT_FALSE(menu.Degrade);
    EXPECT_EQ(menu.Color, JeuCouleursPredefini(7).CouleurMoyen1);
    EXPECT_EQ(menu.SelectedColor, JeuCouleursPredefini(7).CouleurFoncee);
    TKXPopupMenu intact;
    // A new menu has its gradient on and the flat variant would turn it off, so finding it still
    // on shows that the call did nothing.
    gestion->AppliquerCouleursMenu(&intact, 5);  // no skin data there
    EXPECT_TRUE(intact.Degrade);
}

TEST(InformationApplication, TextesDuProduit) {
    Ref<TInformationApplicationOV> info(
        Creer<TInformationApplicationOV>(TypeVersion({10, 0, 5, 3}, "Serveur Orvelane"), "SERVEUR", 2));
    EXPECT_EQ(info->GenreApplication(), 2);
    EXPECT_EQ(info->NomProduit(), "Orvelane");
    EXPECT_EQ(info->NomProduitGenre(), "Serveur Orvelane");
    EXPECT_EQ(info->NomProduitAnnee(), "Orvelane 2012");
    EXPECT_EQ(info->NomLogiciel(), "Orvelane");
    EXPECT_EQ(info->NomInstance(), "SERVEUR");
    EXPECT_EQ(info->Annee(), "2012");
    EXPECT_EQ(info->CodePays(), "fr");
    const QStringList codes = {"fr", "it", "be", "ch", "ne", "al", "en", "ar"};
    // The enum value is used directly as an index, so the list must follow the order of the enum;
    // a country inserted there needs its code at the same place here.
    for (int p = FRANCE; p <= MAROC; ++p) EXPECT_EQ(CodePaysDistribution(TypePaysDistribution(p)), codes[p]);
    EXPECT_EQ(info->GenreProduit(), 4);
    // A negative number of parts is brought up to 1.
    EXPECT_EQ(info->NombreNumerosVersion(-3, 1), 1);

    const TypeVersion v({10, 0, 5, 3});
    struct Cas {
        TypeVersion version;
        int parties, flags;
        QString attendu;
    };
    const Cas cas[] = {
        {v, 2, 0, "Orvelane 2012 - 10.0.5.3"},
        {v, 1, 0, "Orvelane 2012"},
        {v, 0, 0, "Orvelane"},
        {v, 1, 1, " 2012"},
        {v, 1, 2, "Serveur Orvelane 2012"},
        {TypeVersion({3, 2, 1}), 1, 0, "Orvelane 3.2"},
        {TypeVersion({3, 2, 1}), 3, 0, "Orvelane 3.2.1"},
    };
    for (const Cas& c : cas) EXPECT_EQ(info->LibelleVersion(c.version, c.parties, c.flags), c.attendu);
    EXPECT_EQ(info->LibelleVersionCourante(1, 0, 2), "Orvelane 2012");
    // The kind passed here, 5, takes precedence over kind 2 of the object itself.
    EXPECT_EQ(info->LibelleVersionGenre(v, 1, 5, 2), "Contrôleur Orvelane 2012");

    // The numbers 3 and 9 have no product name and give an empty text, not a default name.
    const std::pair<int, QString> genres[] = {
        {0, "Orvelane Monoposte"}, {1, "Client Orvelane"},     {2, "Serveur Orvelane"},     {3, ""},
        {4, "Orvelane.net"},       {5, "Contrôleur Orvelane"}, {6, "Service web Orvelane"}, {9, ""}};
    for (const auto& [genre, nom] : genres)
        EXPECT_EQ(TInformationApplicationOV::NomProduitPourGenre(genre), nom);

    // The base class shows numbers without a year, and flag 1 leaves no leading space, unlike the
    // product's class. Without a kind given to the constructor, the kind is 9.
    Ref<TInformationApplication> base(Creer<TInformationApplication>(TypeVersion({7, 2, 1}), "Appli"));
    EXPECT_EQ(base->LibelleVersion(TypeVersion({7, 2, 1}), 2, 0), "Appli 7.2");
    EXPECT_EQ(base->LibelleVersion(TypeVersion({7, 2, 1}), 2, 1), "7.2");
    EXPECT_EQ(base->GenreApplication(), 9);
}

}  // namespace
}  // namespace orv
