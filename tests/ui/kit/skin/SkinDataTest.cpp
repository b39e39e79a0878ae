// Skin data: the first colour set, recolouring from the initial copies, masks, fonts, and
// how controls pass their skin data on.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include "ui/kit/skin/Graphiques.h"
#include "ui/kit/skin/SkinData.h"

namespace orv {
namespace {

// Checks how skin pictures are recoloured from one colour set to another, and how controls hand a
// pointer to their skin data down the widget tree. The recolouring tests compare snapshots of the
// pictures, taken before and after each change of set. The control tests use two small widgets,
// one that leaves the pointer to its helper and one that stores it itself, and follow that pointer
// through setting, resetting and fetching it again from a parent.
QString FichierSkinEssai() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/OVSkin2012.skn");
}

class SkinDataEssai : public ::testing::Test {
protected:
    void SetUp() override {
        // The skin file has to lie beside the test program. If loading fails, this ASSERT ends
        // SetUp and the test's body is not run.
        ASSERT_TRUE(d.ChargerFichierSkin(FichierSkinEssai()));
        // This picture does not come from the file, so the snapshots cover both loaded and added
        // pictures.
        d.AjouterImage(ChargerGraphiqueRessource(TClasseGraphique::Bitmap, "CumulMoyen")->Image, "CumulMoyen",
                       nullptr, false);
        avant = Instantane();
    }
    std::map<QString, QImage> Instantane() {
        std::map<QString, QImage> r;
        // QImage shares its pixels until one copy is written, so a snapshot keeps the old picture
        // when the skin data is recoloured later.
        for (const auto& i : d.ImagesSkin()) r[i.Nom] = i.Image;
        r["CumulMoyen"] = *d.Image("CumulMoyen");
        return r;
    }
    TKXbsSkinData d;
    std::map<QString, QImage> avant;
};

TEST_F(SkinDataEssai, PremierJeuNeChangeRienPuisRecoloreDepuisLesCopiesInitiales) {
    // The first set given only states which colours the pictures already have, so no pixel
    // changes. Recolouring starts with the second.
    d.SetSkinJeuxCouleurs(JeuCouleursPredefini(4));
    EXPECT_EQ(Instantane(), avant);

    d.SetSkinJeuxCouleurs(JeuCouleursPredefini(7));
    const auto en7 = Instantane();
    EXPECT_NE(en7.at("button"), avant.at("button"));
    EXPECT_NE(en7.at("CumulMoyen"), avant.at("CumulMoyen"));
    // Masks keep their colours, whatever the case of their name.
    EXPECT_EQ(en7.at("buttonmask"), avant.at("buttonmask"));
    EXPECT_EQ(en7.at("CI_fond"), avant.at("CI_fond"));

    d.SetSkinJeuxCouleurs(JeuCouleursPredefini(7));
    EXPECT_EQ(Instantane(), en7);  // a set twice equals once
    // Going through set 5 must give the same pixels as going straight to 7. That holds because
    // each change starts from the initial copies; recolouring the current pixels would add up
    // rounding losses.
    d.SetSkinJeuxCouleurs(JeuCouleursPredefini(5));
    d.SetSkinJeuxCouleurs(JeuCouleursPredefini(7));
    EXPECT_EQ(Instantane(), en7);
    d.SetSkinJeuxCouleurs(JeuCouleursPredefini(4));
    EXPECT_EQ(Instantane(), avant);
}

TEST_F(SkinDataEssai, VersUnJeuGrisLesGrisSontRecolores) {
    QImage gris(2, 1, QImage::Format_RGB32);
    gris.fill(QColor(128, 128, 128));
    d.AjouterImage(gris, "Gris", nullptr, false);
    d.SetSkinJeuxCouleurs(JeuCouleursPredefini(4));
    // Between two coloured sets a grey pixel, with equal red, green and blue, is left alone.
    d.SetSkinJeuxCouleurs(JeuCouleursPredefini(7));
    EXPECT_EQ(d.Image("Gris")->pixel(0, 0), gris.pixel(0, 0));
    // Set 1 is made of greys, as its key further down shows, and towards such a set grey pixels
    // change too.
    d.SetSkinJeuxCouleurs(JeuCouleursPredefini(1));
    EXPECT_NE(d.Image("Gris")->pixel(0, 0), gris.pixel(0, 0));
}

TEST(SkinData, ImageVideArreteLaRecoloration) {
    TKXbsSkinData d;
    QImage a(1, 1, QImage::Format_RGB32), vide, b(1, 1, QImage::Format_RGB32);
    a.fill(QColor(175, 179, 62));
    b.fill(QColor(175, 179, 62));
    const QImage origine = a;
    const TJeuxCouleurs cible = JeuCouleursPredefini(7);
    // The pictures are handled in order, and the null one in the middle stops the work with false.
    // The first stays recoloured and the third is untouched, so a failure does not undo what was
    // done.
    EXPECT_FALSE(d.ChangerJeuCouleursImages({&a, &vide, &b}, JeuCouleursPredefini(4), false, &cible));
    EXPECT_NE(a, origine);
    EXPECT_EQ(b, origine);
    // An empty list is a success, not a failure.
    EXPECT_TRUE(TKXbsSkinData::ChangerCouleurImages({}, 0, false, 0));
}

TEST(SkinData, PolicesCleEtMasques) {
    TKXbsSkinData d;
    const TPoliceSkin& p6 = d.Police(6);
    EXPECT_EQ(p6.Font.family(), "Arial");
    EXPECT_EQ(p6.Font.pointSize(), 8);
    EXPECT_TRUE(p6.Font.bold());
    // A font may carry no colour of its own: number 6 has none, number 3 is white.
    EXPECT_FALSE(p6.Couleur.has_value());
    EXPECT_EQ(d.Police(3).Couleur, clWhite);
    EXPECT_FALSE(d.Police(0).Font.bold());

    // The key joins the set's seven colours in hexadecimal. A colour such as 0x004c99 is written
    // 4c99, so a key cannot be cut back into pieces of six digits.
    EXPECT_EQ(TKXbsSkinData::CleJeuCouleurs(JeuCouleursPredefini(1)),
              "4d4d4d737373999999b3b3b3ccccccd9d9d9f2f2f2");
    EXPECT_TRUE(
        TKXbsSkinData::CleJeuCouleurs(JeuCouleursPredefini(5)).startsWith("4c99"));  // no leading zeros
    // A mask is known by its name alone, in any mix of case: here "mask" at the end or "ci_" at
    // the start.
    for (const char* nom : {"ButtonMask", "masque_MASK", "ci_fond", "Ci_X"})
        EXPECT_TRUE(TKXbsSkinData::EstImageMasque(nom)) << nom;
    EXPECT_FALSE(TKXbsSkinData::EstImageMasque("button"));
}

class ControleSkinnable : public QWidget, public ISkinnable {
public:
    explicit ControleSkinnable(QWidget* parent = nullptr) : QWidget(parent), FSkinnable(this) {}
    ORV_SKINNABLE_DELEGUE(FSkinnable)
    TKXCustomSkinnable FSkinnable;
};

TEST(Skinnable, UnFilsGardeSesDonneesEtNilVideLeSousArbre) {
    // The controls keep only the addresses of the skin data, so these are declared first and
    // outlive them.
    TKXbsSkinData d1, d2;
    ControleSkinnable parent;
    auto* propre = new ControleSkinnable(&parent);
    auto* sans = new ControleSkinnable(&parent);
    auto* intermediaire = new QWidget(&parent);
    auto* petit = new ControleSkinnable(intermediaire);
    // Given its own data before the parent receives any, this child keeps d2 when d1 is passed
    // down.
    propre->SetKXSkinData(&d2);
    TKXbsSkinData* recu = nullptr;
    parent.SetOnInitialiseSkinData([&](TKXbsSkinData* d) { recu = d; });

    parent.SetKXSkinData(&d1);
    EXPECT_EQ(recu, &d1);
    EXPECT_EQ(propre->GetKXSkinData(), &d2);
    EXPECT_EQ(sans->GetKXSkinData(), &d1);
    EXPECT_EQ(petit->GetKXSkinData(), &d1);  // through a control that is not skinnable
    TKXbsSkinData* trouve = nullptr;
    // The search also works from a plain widget: it climbs to the nearest parent that has skin
    // data.
    EXPECT_TRUE(TOutilSkinnable::ChercherSkinData(intermediaire, trouve));
    EXPECT_EQ(trouve, &d1);

    // With true, the reset clears the whole subtree, even the child that had data of its own.
    parent.ResetSkinData(true);
    EXPECT_EQ(propre->GetKXSkinData(), nullptr);
    EXPECT_EQ(sans->GetKXSkinData(), nullptr);
    EXPECT_EQ(petit->GetKXSkinData(), nullptr);

    parent.SetKXSkinData(&d1);
    sans->ResetSkinData(false);  // forgets its own only
    EXPECT_FALSE(sans->IsInitialized());
    // Init looks for the data again among the parents, and so finds d1.
    EXPECT_TRUE(sans->FSkinnable.Init());
    EXPECT_EQ(sans->GetKXSkinData(), &d1);
}

// A control of the skin file's family: it keeps its skin data and element number itself.
class ControlePack : public QWidget, public ISkinnable, public IControleSkinPack {
public:
    explicit ControlePack(QWidget* parent = nullptr) : QWidget(parent), FSkinnable(this) {}
    ORV_SKINNABLE_DELEGUE(FSkinnable)
    TKXbsSkinData* GetSkinData() override { return donnees; }
    void SetSkinData(TKXbsSkinData* d) override { donnees = d; }
    bool AElementSkin() override { return true; }
    void SetIndexElementSkin(int i) override { element = i; }
    TKXBSCustomSkinnable FSkinnable;
    TKXbsSkinData* donnees = nullptr;
    // Starts at a value other than -1, so that the reset to -1 can be seen.
    int element = 3;
};

TEST(Skinnable, UnControleDuPackGardeSesDonneesEnLuiEtNeTransmetQueLeNonNil) {
    TKXbsSkinData d1;
    ControlePack pack;
    auto* fils = new ControleSkinnable(&pack);
    int initialisations = 0;
    pack.SetOnInitialiseSkinData([&](TKXbsSkinData*) { ++initialisations; });

    pack.SetKXSkinData(&d1);
    EXPECT_EQ(pack.donnees, &d1);
    EXPECT_EQ(fils->GetKXSkinData(), &d1);
    pack.SetKXSkinData(&d1);  // the same: nothing
    // Still 1 after two calls: giving the same data again does not announce it a second time.
    EXPECT_EQ(initialisations, 1);

    pack.ResetSkinData(true);  // nil forgets the element and tells no child
    EXPECT_EQ(pack.donnees, nullptr);
    EXPECT_EQ(pack.element, -1);
    EXPECT_EQ(fils->GetKXSkinData(), &d1);

    ControleSkinnable parent;
    auto* pack2 = new ControlePack(&parent);
    parent.SetKXSkinData(&d1);
    EXPECT_EQ(pack2->donnees, &d1);
    pack2->element = 5;
    // With false the data is dropped but the element number stays, so the control finds its place
    // again once InitSiNecessaire has fetched d1 from the parent.
    pack2->ResetSkinData(false);
    EXPECT_EQ(pack2->donnees, nullptr);
    EXPECT_EQ(pack2->element, 5);
    EXPECT_TRUE(pack2->FSkinnable.InitSiNecessaire());
    EXPECT_EQ(pack2->donnees, &d1);

    // A control outside the family has no skin data to keep.
    QWidget simple;
    // The helper stores the data in the control through IControleSkinPack. A plain QWidget lacks
    // that interface, so nothing is kept and the helper stays uninitialised.
    TKXBSCustomSkinnable aide(&simple);
    aide.SetKXSkinData(&d1);
    EXPECT_FALSE(aide.IsInitialized());
}

}  // namespace
}  // namespace orv
