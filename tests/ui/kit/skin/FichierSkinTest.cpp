// The generated pictures and skin file: every name the kit asks for is drawn; the skin file
// reads; a damaged one counts as not installed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "ui/kit/skin/FichierSkin.h"
#include "ui/kit/skin/GestionSkin.h"

namespace orv {
namespace {

// The names come from the lists the skin manager itself loads from, for both positions, so a name
// added there without a picture fails here.
TEST(ImagesDuProgramme, ToutNomDemandeParLeKitEstDessine) {
    QStringList noms = TGestionSkin::ImagesCommunes();
    for (int position : {0, 1})
        for (const auto& i : TGestionSkinOV::ImagesPosition(position)) noms << i.Ressource;
    for (const QString& nom : noms) EXPECT_TRUE(ExisteRessourceImage(nom)) << nom.toStdString();
    // Drawn in the reference set, fuchsia for what is not drawn.
    const QImage plus = ChargerGraphiqueRessource(TClasseGraphique::Bitmap, "+AjoutItem")->Image;
    // The corner lies outside the drawing, so it must hold opaque fuchsia, the colour that stands
    // for transparency.
    EXPECT_EQ(plus.pixel(0, 0), 0xFFFF00FFu);
}

// Reads the real skin file, which has to lie beside the test program. The loading is asserted
// because the checks after it would mean nothing on an empty content.
TEST(FichierSkin, LeFichierDuProgrammeSeLit) {
    TContenuSkin contenu;
    QString erreur;
    ASSERT_TRUE(
        TFichierSkin::Charger(QCoreApplication::applicationDirPath() + "/OVSkin2012.skn", contenu, erreur))
        << erreur.toStdString();
    EXPECT_EQ(contenu.JeuReference, 4);
    // The pointer refers to an element inside contenu, so contenu must stay alive and unchanged
    // while it is used. It stays null when no element is called button, and the assertion then
    // stops the test before it is dereferenced.
    const TElementSkin* bouton = nullptr;
    for (const auto& e : contenu.Elements)
        if (e.Nom == u"button") bouton = &e;
    ASSERT_TRUE(bouton);
    EXPECT_EQ(bouton->Etats.size(), 4);
    EXPECT_EQ(bouton->Remplissage, TypeRemplissageSkin::NeufParties);
    EXPECT_EQ(bouton->CouleurTransparente, clFuchsia);
    EXPECT_EQ(bouton->Marges, QMargins(5, 5, 5, 5));
}

TEST(FichierSkin, DescriptionsRefusees) {
    const QImage image(10, 10, QImage::Format_RGB32);
    // Stands in for the pictures of the file: the name a in the description is asked for as a.png
    // and gives a 10 by 10 picture, while another name gives a null one.
    auto images = [&](const QString& nom) { return nom == u"a.png" ? image : QImage(); };
    // Each description has one reason to be refused. A rectangle is given as x, y, width and
    // height: [5,5,6,6] ends at 5 + 6 = 11, beyond the 10 pixels of the picture.
    const std::pair<const char*, QByteArray> cas[] = {
        {"not JSON", "{"},
        {"another format", R"({"format":"x","version":1,"elements":[]})"},
        {"rectangle out of its picture",
         R"({"format":"orv-skin","version":1,"elements":[{"nom":"e","image":"a","etats":{"n":[5,5,6,6]}}]})"},
        {"missing picture",
         R"({"format":"orv-skin","version":1,"elements":[{"nom":"e","image":"b","etats":{}}]})"},
        {"unknown fill",
         R"({"format":"orv-skin","version":1,"elements":[{"nom":"e","image":"a","remplissage":"x"}]})"},
    };
    for (const auto& [raison, json] : cas) {
        TContenuSkin contenu;
        QString erreur;
        EXPECT_FALSE(TFichierSkin::Decoder(json, images, contenu, erreur)) << raison;
    }
    TContenuSkin contenu;
    QString erreur;
    // The counterpart that must pass: a rectangle covering the whole picture is still inside it,
    // and the fill may be left out.
    EXPECT_TRUE(TFichierSkin::Decoder(
        R"({"format":"orv-skin","version":1,"elements":[{"nom":"e","image":"a","etats":{"n":[0,0,10,10]}}]})",
        images, contenu, erreur));

    // A file that is not a resource: not installed.
    QTemporaryDir dossier;
    QFile f(dossier.filePath("OVSkin2012.skn"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("pas une ressource");
    // Closing writes the buffered text to disk before the loader opens the file.
    f.close();
    TKXbsSkinData d;
    // The file has the expected name but not the expected content, so the loader must return false
    // and leave no pictures behind.
    EXPECT_FALSE(d.ChargerFichierSkin(f.fileName()));
    EXPECT_TRUE(d.ImagesSkin().isEmpty());
}

}  // namespace
}  // namespace orv
