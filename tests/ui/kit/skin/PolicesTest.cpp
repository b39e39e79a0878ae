// The faces the kit draws in are the ones it chose, whatever else the machine holds: the
// pixel comparisons of the widget tests hold only for those.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "ui/kit/skin/Menus.h"
#include "ui/kit/skin/Polices.h"

namespace {

using namespace orv;

QString FamilleDessinee(const QFont& APolice) {
    return QFontInfo(APolice).family();
}

TEST(PolicesKit, ChaqueFaceNommeeEstDessineeDansSaFaceInstallee) {
    for (const TSubstitutionPolice& p : SubstitutionsPolicesKit()) {
        const QString nommee = QString::fromUtf16(p.Nommee);
        EXPECT_EQ(FamilleDessinee(QFont(nommee)), QString::fromUtf16(p.Installee))
            << '"' << nommee.toStdString() << "\" is drawn in another face than the one the kit chose";
    }
}

// A widget that names no face, a menu and the kit's own "system" menu font take the kit's
// default face, never the desktop's nor fontconfig's default, which DejaVu Sans is on many
// machines and none on a fresh one.
TEST(PolicesKit, LesWidgetsSansFaceTiennentLaFaceDuKit) {
    const QString attendue = FamilleDessinee(PoliceDefautKit());
    ASSERT_EQ(attendue, QStringLiteral("Liberation Sans"));
    QLabel etiquette;
    QMenu menu;
    QFont systeme;
    TColor couleur = 0;
    TMenuUtilitaires::Menu_GetSystemFont(systeme, couleur);
    const struct {
        const char* Quoi;
        QFont Police;
    } cas[] = {{"a plain QFont", QFont()},
               {"a label", etiquette.font()},
               {"a menu", menu.font()},
               {"the menus' system font", systeme}};
    for (const auto& c : cas) {
        const QString famille = FamilleDessinee(c.Police);
        EXPECT_EQ(famille, attendue) << c.Quoi;
        EXPECT_FALSE(famille.startsWith(QStringLiteral("DejaVu"))) << c.Quoi;
        EXPECT_EQ(c.Police.pointSize(), cTaillePoliceDefautKit) << c.Quoi;
    }
}

// The kit's start installs Qt's French translations: Qt's own dialogs and buttons speak French.
TEST(PolicesKit, LesTextesDeQtSontEnFrancais) {
    EXPECT_TRUE(InstallerTraductionsQt());
    QDialogButtonBox boutons(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(boutons.button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Annuler"));
    EXPECT_EQ(boutons.button(QDialogButtonBox::Save)->text().remove(u'&'), QStringLiteral("Enregistrer"));
}

}  // namespace
