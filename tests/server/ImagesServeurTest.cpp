// Every picture the server asks for at start is drawn by the picture generator, with its
// colour-blind variant.
#include <gtest/gtest.h>

#include "server/fenetre/ImagesServeur.h"
#include "ui/kit/skin/Graphiques.h"

namespace orv {
namespace {

TEST(ImagesServeur, ToutesDessineesAvecLeursVariantes) {
    EXPECT_EQ(ImagesServeur().size(), 35);
    EXPECT_EQ(ImagesLettrees().size(), 24u);
    for (const QString& nom : ImagesServeur()) {
        EXPECT_TRUE(ExisteRessourceImage(nom)) << nom.toStdString();
        EXPECT_TRUE(ExisteRessourceImage(QStringLiteral("Daltonien") + nom)) << nom.toStdString();
    }
    for (const ImageLettree& i : ImagesLettrees()) EXPECT_TRUE(ExisteRessourceImage(i.Base)) << i.Base;
}

}  // namespace
}  // namespace orv
