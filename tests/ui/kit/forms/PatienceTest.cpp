// The wait form: what each option shows, its size, the values of a count-down, the limited
// refresh, the interrupt button and the windows it holds back while shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <stdexcept>

#include "support/Goldens.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/JaugeInfinie.h"
#include "ui/kit/forms/Patience.h"

namespace orv {
namespace {

// A wait form on an injected clock, freed by its last release.
struct PatienceEssai : ::testing::Test {
    TKXSkinPatience* Creer(TypeOptionsProgression AOptions,
                           const QString& ATexte = QStringLiteral("Chargement")) {
        forme = TKXSkinPatience::CreateAvecOptions(nullptr, ATexte, AOptions, nullptr);
        forme->Horloge = [this] { return maintenant; };
        progression = forme;
        progression->addRef();
        // The form started its progression on the steady clock; start it again on this one,
        // or the refresh limit would count from however long the process has been running.
        progression->SetValeurMin(0);
        return forme;
    }
    ~PatienceEssai() override {
        if (progression) progression->release();
    }
    qint64 maintenant = 1000;
    TKXSkinPatience* forme = nullptr;
    IProgression* progression = nullptr;
};

TEST_F(PatienceEssai, ControlesSelonLesOptions) {
    const struct {
        TypeOptionsProgression options;
        bool infinie, jauge, info, bouton, texteJauge;
    } cas[] = {
        {2, true, false, false, false, false},
        {32, false, true, false, false, true},
        {10, true, false, true, false, false},
        {optBoutonInterrompre, false, true, false, true, false},
    };
    for (const auto& c : cas) {
        Creer(c.options);
        EXPECT_EQ(!forme->JaugeInfinie()->isHidden(), c.infinie) << int(c.options);
        EXPECT_EQ(forme->JaugeInfinie()->StartAuto(), c.infinie) << int(c.options);
        EXPECT_EQ(!forme->Jauge()->isHidden(), c.jauge) << int(c.options);
        EXPECT_EQ(!forme->LabelInfo()->isHidden(), c.info) << int(c.options);
        EXPECT_EQ(!forme->BoutonInterrompre()->isHidden(), c.bouton) << int(c.options);
        EXPECT_EQ(forme->Jauge()->isTextVisible(), c.texteJauge) << int(c.options);
        progression->release();
        progression = nullptr;
    }
}

TEST_F(PatienceEssai, TailleEtTexteReplie) {
    Creer(optJaugeInfinie);
    EXPECT_EQ(forme->Client()->size(), QSize(400, 80));
    EXPECT_EQ(forme->size(), QSize(416, 96));
    EXPECT_EQ(forme->Caption(), QStringLiteral("Chargement"));
    progression->release();
    Creer(optJaugeInfinie, QString(60, u'x').replace(u'x', QStringLiteral("mot ")));
    EXPECT_EQ(forme->LabelTexte()->width(), TKXMerePatience::LargeurTexte);
    EXPECT_GT(forme->Client()->height(), 80);
    // The main text stands right of the square logo, the gauge below it.
    EXPECT_EQ(forme->LabelTexte()->x(), forme->Client()->height() + 4);
    EXPECT_EQ(forme->JaugeInfinie()->y(), forme->LabelTexte()->geometry().bottom() + 1 + 4);
}

TEST_F(PatienceEssai, DecompteBorneAuMinimum) {
    Creer(optDecompte);
    progression->SetValeurMin(1);
    progression->SetValeurMax(10);
    EXPECT_EQ(forme->Valeur(), 10u);
    progression->SetValeur(3);
    progression->Avancer(5);
    EXPECT_EQ(forme->Valeur(), 1u);
    EXPECT_EQ(forme->Jauge()->value(), 1);
}

TEST_F(PatienceEssai, RafraichissementLimite) {
    Creer(optRafraichissementLimite);
    maintenant = 2000;
    for (int i = 0; i < 100; ++i, maintenant += 2) progression->Avancer();
    EXPECT_EQ(forme->Valeur(), 100u);
    EXPECT_EQ(forme->Jauge()->value(), 1);
    maintenant = 2000 + TKXMerePatience::DelaiRafraichissementMs;
    progression->SetValeur(50);
    EXPECT_EQ(forme->Jauge()->value(), 50);
}

TEST_F(PatienceEssai, LeMemeMilliemeNeLitPasLHorloge) {
    Creer(optRafraichissementLimite | optPourcentage);
    int lectures = 0;
    forme->Horloge = [&] {
        ++lectures;
        return maintenant;
    };
    progression->SetValeurMax(1'000'000);
    lectures = 0;
    maintenant = 5000;
    for (int i = 0; i < 999; ++i) progression->Avancer();  // within the first thousandth
    EXPECT_EQ(lectures, 1);
    maintenant += TKXMerePatience::DelaiRafraichissementMs;
    progression->Avancer();  // the second thousandth
    EXPECT_EQ(lectures, 2);
    EXPECT_EQ(forme->Jauge()->value(), 1000);
    // A gauge that shows the number changes at every step: each one looks at the clock.
    progression->release();
    progression = nullptr;
    Creer(optRafraichissementLimite | optTexteProgression);
    forme->Horloge = [&] {
        ++lectures;
        return maintenant;
    };
    progression->SetValeurMax(1'000'000);
    lectures = 0;
    for (int i = 0; i < 10; ++i) progression->Avancer();
    EXPECT_EQ(lectures, 10);
    // Options changed on the way: the thousandth looked at before no longer holds steps back.
    progression->SetOptions(optRafraichissementLimite | optPourcentage);
    progression->Avancer();
    progression->SetOptions(optRafraichissementLimite | optTexteProgression);
    lectures = 0;
    for (int i = 0; i < 10; ++i) progression->Avancer();
    EXPECT_EQ(lectures, 10);
}

// The endless gauge stopped on one frame: 150 ms after its start, its squares 15 px on.
TEST_F(PatienceEssai, FormeAUneImageFixeDeLaJauge) {
    Creer(optJaugeInfinie | optBoutonInterrompre, QStringLiteral("Vérification de la base"));
    qint64 jauge = 10'000;
    forme->JaugeInfinie()->Horloge = [&] { return jauge; };
    progression->Afficher();
    jauge += 150;
    EXPECT_TRUE(test::ComparerAuGolden(forme->grab().toImage(), ORV_GOLDENS_DIR, "patience-jauge-infinie"));
    progression->Masquer();
}

TEST_F(PatienceEssai, InterruptionEtFenetresRetenues) {
    QWidget autre;
    autre.show();
    Creer(optBoutonInterrompre | optJaugeInfinie);
    EXPECT_FALSE(progression->EstInterrompu());
    progression->Afficher();
    EXPECT_TRUE(forme->isVisible());
    EXPECT_FALSE(autre.isEnabled());
    forme->BoutonInterrompre()->DeclencherClic();
    forme->BoutonInterrompre()->DeclencherClic();
    EXPECT_TRUE(progression->EstInterrompu());
    progression->Masquer();
    EXPECT_TRUE(autre.isEnabled());
    EXPECT_TRUE(progression->EstInterrompu());
    // The last release frees the form.
    QPointer<QWidget> garde(forme);
    progression->release();
    progression = nullptr;
    EXPECT_TRUE(garde.isNull());
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(Patienter, FenetrePendantLActionMemeEnCasDEchec) {
    const auto fenetresPatience = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && (w->objectName() == "Patientez" || dynamic_cast<TKXMerePatience*>(w))) ++n;
        return n;
    };
    for (const TProcPatienter& proc : {TProcPatienter(), TProcPatienter(PatienterSkinne)}) {
        InstallerPatienter(proc);
        int pendant = 0;
        Patienter(QStringLiteral("Vérification de la base"), [&] { pendant = fenetresPatience(); });
        EXPECT_EQ(pendant, 1);
        EXPECT_EQ(fenetresPatience(), 0);
        EXPECT_THROW(Patienter(QStringLiteral("Import"), [] { throw std::runtime_error("échec"); }),
                     std::runtime_error);
        EXPECT_EQ(fenetresPatience(), 0);
    }
    InstallerPatienter({});
}

}  // namespace
}  // namespace orv
