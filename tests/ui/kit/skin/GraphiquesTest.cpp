// Pictures from the resources and their colour-blind variants, text on pictures, sizes to
// text, hatchings, and texts and paths cut to a width.
#include <gtest/gtest.h>

#include <QPushButton>

#include "ui/kit/skin/Graphiques.h"

namespace orv {
namespace {

// Exercises the drawing helpers on small inputs whose results can be given exactly as sizes, pixel
// counts or strings. Pictures are loaded by class and name, then read pixel by pixel. The cutting
// and wrapping tests hand the code a measure that returns the string's length, so their widths
// count characters and no font takes part. The colour-blind flag and the declared variants are
// shared by the whole process, so the test that touches them puts both back before it ends.
TEST(ChargerGraphique, RessourceAbsenteDonneDeuxSurDeux) {
    auto g = ChargerGraphiqueRessource(TClasseGraphique::Png, "PasUneImageDuProgramme");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->Image.size(), QSize(2, 2));
    EXPECT_EQ(ChargerGraphiqueRessource(TClasseGraphique::Bitmap, "Btn3Points")->Image.size(), QSize(16, 16));
    // This class gives a null image even for a name that exists as a bitmap, unlike a missing
    // picture, which gives the 2 by 2 one.
    EXPECT_TRUE(ChargerGraphiqueRessource(TClasseGraphique::Autre, "Btn3Points")->Image.isNull());
}

// The colour-blind mode is never on in this program; this checks the rule it would follow.
TEST(ChargerGraphique, VarianteDaltonienSeulementEnModeDaltonien) {
    ASSERT_FALSE(ModeDaltonien);
    const QImage normale = ChargerGraphiqueRessource(TClasseGraphique::Png, "PinceauRouge")->Image;
    const QImage variante = ChargerGraphiqueRessource(TClasseGraphique::Png, "DaltonienPinceauRouge")->Image;
    // If both pictures were equal, the comparisons below would pass whichever one was loaded, so
    // the test stops here.
    ASSERT_NE(normale, variante);
    DeclarerVarianteDaltonien(TClasseGraphique::Png, "PinceauRouge");
    EXPECT_TRUE(ExisteVarianteDaltonien(TClasseGraphique::Png, "PinceauRouge"));
    // A declaration holds for one class and name together, so the same name as a bitmap stays
    // without a variant.
    EXPECT_FALSE(ExisteVarianteDaltonien(TClasseGraphique::Bitmap, "PinceauRouge"));
    EXPECT_EQ(ChargerGraphiqueRessource(TClasseGraphique::Png, "PinceauRouge")->Image, normale);
    // While the flag is on, the checks are EXPECT and not ASSERT: a failed ASSERT would leave the
    // function and keep the mode on for the tests that follow.
    ModeDaltonien = true;
    EXPECT_EQ(ChargerGraphiqueRessource(TClasseGraphique::Png, "PinceauRouge")->Image, variante);
    EXPECT_EQ(ChargerGraphiqueRessource(TClasseGraphique::Bitmap, "PinceauRouge")->Image,
              normale);  // not declared
    ModeDaltonien = false;
    OublierVariantesDaltonien();
}

// The program's pictures are drawn on fuchsia: as drawn, whichever way they go, no fuchsia
// pixel is left, and the rest is kept.
TEST(ChargerGraphique, LeFuchsiaDesImagesDuProgrammeNeSeDessineJamais) {
    const auto g = ChargerGraphiqueRessource(TClasseGraphique::Png, "Btn3Points");
    int fuchsia = 0;
    for (int y = 0; y < g->Image.height(); ++y)
        for (int x = 0; x < g->Image.width(); ++x) fuchsia += (g->Image.pixel(x, y) & 0xFFFFFF) == 0xFF00FF;
    // Without a fuchsia pixel the count of cleared pixels below would be zero against zero and
    // prove nothing.
    ASSERT_GT(fuchsia, 0) << "a picture on fuchsia";
    EXPECT_TRUE(g->Transparent);
    for (const QImage& dessinee :
         {g->ImageAffichable(), TKXPngImage::InitTransparentBitmap(g->Image, clFuchsia),
          ImageSansCouleurTransparente(g->Image)}) {
        ASSERT_EQ(dessinee.size(), g->Image.size());
        int clairs = 0, restes = 0;
        for (int y = 0; y < dessinee.height(); ++y)
            for (int x = 0; x < dessinee.width(); ++x) {
                const QRgb p = dessinee.pixel(x, y);
                const bool cle = (g->Image.pixel(x, y) & 0xFFFFFF) == 0xFF00FF;
                // Each bool adds 0 or 1. The first count takes the key pixels that became fully
                // transparent, the second the other pixels whose four channels are unchanged.
                clairs += cle && qAlpha(p) == 0;
                restes += !cle && p == g->Image.pixel(x, y);
            }
        // The two expected counts add up to width times height, so a single key pixel left
        // visible, or a single other pixel altered, makes one of them fall short.
        EXPECT_EQ(clairs, fuchsia);
        EXPECT_EQ(restes, g->Image.width() * g->Image.height() - fuchsia);
    }
}

TEST(EcrireTexte, LettreCentreeSurFondFuchsiaTransparent) {
    auto g = ChargerGraphiqueRessource(TClasseGraphique::Png, "CarreOrange16");
    EcrireTexteSurGraphique(*g, "F", "Arial", QFont::Bold, clWhite, 9);
    EXPECT_TRUE(g->Transparent);
    int blancs = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) blancs += g->Image.pixel(x, y) == 0xFFFFFFFF;
    // Only fully white, opaque pixels are counted, not the blended edges of the letter. The low
    // bound asks for a visible letter without fixing its exact shape.
    EXPECT_GT(blancs, 4);
    EXPECT_EQ(g->Image.pixel(0, 0), 0xFFFF00FFu);  // the corner left by the square's margin
}

TEST(Retaillage, BoutonSelonLaCharte) {
    // The width is the text's plus 30, but at least 75: 20 + 30 = 50 is raised to 75, while 100 +
    // 30 gives 130.
    EXPECT_EQ(TKXRetaillageObjet::LargeurBoutonCharte(20), 75);
    EXPECT_EQ(TKXRetaillageObjet::LargeurBoutonCharte(100), 130);
    QPushButton b;
    TKXRetaillageObjet::RetaillerBoutonPourTexte(&b, "Enregistrer sous un autre nom", true);
    EXPECT_EQ(b.height(), 26);
    EXPECT_EQ(b.font().family(), "Arial");
    // The text is measured with the font the call has just put on the button, so no pixel width is
    // written here. It must be wider than 45, or the minimum of 75 would apply instead.
    EXPECT_EQ(b.width(),
              TKXRetaillageObjet::LargeurTexteSelonPolice(b.font(), "Enregistrer sous un autre nom") + 30);
}

TEST(EcrireTexteCanvas, TronquerEtEperluettes) {
    // One pixel per character: the figures read as lengths.
    const TMesureTexte mesure = [](const QString& s) { return int(s.size()); };
    struct Cas {
        QString texte;
        int largeur;
        QString attendu;
    };
    // The cut text must measure less than the width, not equal it. At 5, "Pl..." measures 5 and is
    // refused, so "P..." with 4 is kept; at 4 even "P..." is refused and the text comes back
    // whole. A width of 0 empties it.
    const Cas cas[] = {
        {"Planning", 9, "Planning"},  // fits
        {"Planning", 5, "P..."},
        {"Planning", 4, "Planning"},  // no prefix + "..." fits: whole
        {"Planning", 0, ""},
    };
    for (const Cas& c : cas) {
        QString t = c.texte;
        TKXEcrireTexte::Truncate(t, mesure, "...", c.largeur);
        EXPECT_EQ(t, c.attendu) << c.largeur;
    }
    QString t = "Planning";
    // With an empty measure nothing can be compared, so the text is left alone although its 8
    // characters exceed 3.
    TKXEcrireTexte::Truncate(t, {}, "...", 3);
    EXPECT_EQ(t, "Planning");
    // Qt labels take a single ampersand as the mark of a shortcut letter; doubled, it is shown as
    // itself.
    EXPECT_EQ(TKXEcrireTexte::DoublerEperluette("A&B&C"), "A&&B&&C");
}

TEST(EcrireTexteCanvas, CheminGardeRacineDernierDossierEtFichier) {
    const TMesureTexte mesure = [](const QString& s) { return int(s.size()); };
    struct Cas {
        QString chemin;
        int largeur;
        QString attendu;
    };
    // The result must again stay below the width. At 20, "/h.../2012/base.orv" measures 19 and one
    // more letter would reach 20. For a network path the server and the share count as the root:
    // with them kept whole the result measures 35, below 36.
    const Cas cas[] = {
        {"/home/user/documents/plannings/2012/base.orv", 100, "/home/user/documents/plannings/2012/base.orv"},
        {"/home/user/documents/plannings/2012/base.orv", 20, "/h.../2012/base.orv"},
        {"//serveur/partage/plannings/2012/base.orv", 36, "//serveur/partage/.../2012/base.orv"},
        {"/a/b.orv", 3, "/a/b.orv"},  // nothing between the root and the file to cut
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TKXEcrireTexte::TruncatePath(c.chemin, mesure, c.largeur), c.attendu) << c.largeur;
}

TEST(EcrireTexteCanvas, DecouperEnLignes) {
    const TMesureTexte mesure = [](const QString& s) { return int(s.size()); };
    struct Cas {
        QString texte;
        int largeur;
        QString separateurs;
        QStringList lignes;
        bool entier;
    };
    // Here a line may fill the width exactly: "abc," fits in 4. The flag turns false as soon as
    // one word is broken, and stays false even if later paragraphs fit, as "cd" does in the last
    // case. An empty paragraph gives an empty line.
    const Cas cas[] = {
        {"", 10, " ", {""}, true},
        {"  abc \t", 10, " ", {"abc"}, true},
        {"abc, def", 4, ", ", {"abc,", "def"}, true},  // the comma stays with its word
        {"un deux trois quatre", 9, " ", {"un deux", "trois", "quatre"}, true},
        {"abcdefgh", 3, " ", {"abc", "def", "gh"}, false},  // a word wider than the width is broken
        {"ab abcdefgh", 4, " ", {"ab", "abcd", "efgh"}, false},
        {",", 0, ",", {}, false},  // nothing left after the separator: nothing added
        {"Un\r\n\r\ndeux trois", 5, " ", {"Un", "", "deux", "trois"}, true},
        {"ab\r\nabcdef\r\ncd", 3, " ", {"ab", "abc", "def", "cd"}, false},
    };
    for (const Cas& c : cas) {
        QStringList lignes;
        EXPECT_EQ(TKXEcrireTexte::DecomposerTexteAvecRetourChariot(mesure, c.texte, c.largeur, c.separateurs,
                                                                   &lignes),
                  c.entier)
            << c.texte.toStdString();
        EXPECT_EQ(lignes, c.lignes) << c.texte.toStdString();
    }
    // Without a list to fill the answer is false, although "abc" fits in 3.
    EXPECT_FALSE(TKXEcrireTexte::DecomposerTexte(mesure, "abc", 3, " ", nullptr));
    // A line break alone is not a paragraph's end; the typed list is emptied first.
    TypeListeString liste;
    liste.Append(QStringLiteral("ancienne"));
    EXPECT_TRUE(TKXEcrireTexte::DecomposerTexteAvecRetourChariot(mesure, "ab\ncd", 5, " ", &liste));
    ASSERT_EQ(liste.Count(), 1);
    EXPECT_EQ(liste.GetVal(0), "ab\ncd");
}

TEST(DessinerObjet, HachuresTroisPleinsUnVide) {
    QImage i(12, 4, QImage::Format_RGB32);
    i.fill(Qt::white);
    TKXDessinerObjet::DessinerHachures(i, QRect(0, 0, 12, 4), 3, 1, clBlack);
    auto ligne = [&](int y) {
        QString s;
        for (int x = 0; x < 12; ++x) s += i.pixel(x, y) == 0xFF000000 ? u'#' : u'.';
        return s;
    };
    // The pattern repeats every 3 + 1 = 4 pixels and moves one pixel right on each row: the gap is
    // at x = 1, 5, 9 on row 0, at 2, 6, 10 on row 1 and at 0, 4, 8 on row 3.
    EXPECT_EQ(ligne(0), "#.###.###.##");
    EXPECT_EQ(ligne(1), "##.###.###.#");
    EXPECT_EQ(ligne(3), ".###.###.###");
    // A rectangle that starts above the image is refused with an exception, not clipped.
    EXPECT_THROW(TKXDessinerObjet::DessinerHachures(i, QRect(0, -1, 4, 4), 3, 1, clBlack), std::out_of_range);
}

}  // namespace
}  // namespace orv
