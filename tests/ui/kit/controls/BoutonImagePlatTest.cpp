// The flat image button, the activation transmitter and the help-sheet service's access.
#include <gtest/gtest.h>

#include <QTest>

#include "ui/kit/controls/BoutonImagePlat.h"
#include "ui/kit/controls/MonsieurFiche.h"
#include "ui/kit/controls/TransmetteurActivation.h"
#include "ui/kit/skin/Graphiques.h"

namespace orv {
namespace {

// Six renderings, each a plain colour: rendering k is grey level 20 + 30 k.
TGraphique BandeSixRendus(int ALargeur, int AHauteur) {
    TGraphique g;
    g.Classe = TClasseGraphique::Bitmap;
    g.Image = QImage(ALargeur, AHauteur, QImage::Format_RGB32);
    const int w = ALargeur / 6;
    for (int x = 0; x < ALargeur; ++x)
        for (int y = 0; y < AHauteur; ++y) {
            const int k = std::min(x / w, 5);
            g.Image.setPixelColor(x, y, QColor(20 + 30 * k, 20 + 30 * k, 20 + 30 * k));
        }
    return g;
}

int RenduAffiche(TKXFlatBoutonImage& b) {
    return (b.grab().toImage().pixelColor(2, 2).red() - 20) / 30;
}

TEST(BoutonImagePlat, TailleDepuisLaBande) {
    for (int largeur : {108, 110}) {
        TKXFlatBoutonImage b;
        const TGraphique g = BandeSixRendus(largeur, 18);
        b.SetImage(&g);
        EXPECT_EQ(b.size(), QSize(18, 18)) << largeur;
    }
}

TEST(BoutonImagePlat, RendusEtGroupes) {
    QWidget parent;
    auto* a = new TKXFlatBoutonImage(&parent);
    auto* b = new TKXFlatBoutonImage(&parent);
    b->move(30, 0);
    const TGraphique g = BandeSixRendus(108, 18);
    for (auto* x : {a, b}) x->SetImage(&g);
    EXPECT_EQ(RenduAffiche(*a), 0);
    a->SetDown(true);  // no group: never down
    EXPECT_FALSE(a->Down());

    a->GroupIndex = b->GroupIndex = 2;
    parent.show();
    int clics = 0;
    a->OnClick = [&] { ++clics; };
    QTest::mouseClick(a, Qt::LeftButton);
    EXPECT_TRUE(a->Down());
    EXPECT_EQ(clics, 1);
    QTest::mouseClick(a, Qt::LeftButton);  // AllowAllUp off: stays down
    EXPECT_TRUE(a->Down());
    QTest::mouseClick(b, Qt::LeftButton);  // the second of the group releases the first
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down());
    b->SetAllowAllUp(true);
    EXPECT_TRUE(a->AllowAllUp());  // shared by the group
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_FALSE(b->Down());

    a->SetDown(true);
    EXPECT_EQ(a->IndexRendu(), 3);
    a->setEnabled(false);
    EXPECT_EQ(a->IndexRendu(), 1);  // disabled wins over down
    EXPECT_EQ(RenduAffiche(*a), 1);
}

// A container with its own transmitter, which it runs when its Enabled changes.
class ConteneurTransmetteur : public QWidget, public ITransmetteurActivable {
public:
    explicit ConteneurTransmetteur(QWidget* parent = nullptr) : QWidget(parent), FTransmetteur(this) {}
    ORV_TRANSMETTEUR_DELEGUE(FTransmetteur)
    TKXTransmetteurActivation FTransmetteur;
    int transmissions = 0;

protected:
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::EnabledChange) {
            ++transmissions;
            FTransmetteur.MAJActivationDesDescandants(isEnabled());
        }
        QWidget::changeEvent(e);
    }
};

TEST(TransmetteurActivation, DescendantsSaufSousUnAutreTransmetteur) {
    QWidget conteneur;
    TKXTransmetteurActivation transmetteur(&conteneur);
    auto* simple = new QWidget(&conteneur);
    auto* petitFils = new QWidget(simple);
    auto* propre = new ConteneurTransmetteur(&conteneur);
    auto* sousPropre = new QWidget(propre);
    int activations = 0;
    transmetteur.SetSurActivationB([&](QWidget* w) {
        EXPECT_EQ(w, &conteneur);
        ++activations;
    });

    transmetteur.MAJActivationDesDescandants(false);
    for (QWidget* w : {simple, petitFils, static_cast<QWidget*>(propre), sousPropre})
        EXPECT_TRUE(w->testAttribute(Qt::WA_ForceDisabled));
    EXPECT_EQ(activations, 0);
    EXPECT_GE(propre->transmissions, 1);  // its subtree went through its own transmitter

    transmetteur.MAJActivationDesDescandants(true);
    EXPECT_EQ(activations, 1);
    for (QWidget* w : {simple, petitFils, static_cast<QWidget*>(propre), sousPropre})
        EXPECT_TRUE(w->isEnabled());

    // An excluded child is left alone with its subtree.
    TKXTransmetteurActivation::TransmettreActivation(&conteneur, false, {simple});
    EXPECT_TRUE(simple->isEnabled());
    EXPECT_TRUE(petitFils->isEnabled());
}

TEST(MonsieurFiche, SansServiceEnregistreNul) {
    EXPECT_FALSE(ExtensionMonsieurFiche());
}

}  // namespace
}  // namespace orv
