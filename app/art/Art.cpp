// orv-art: draws every picture of the program at build time, from one table (name, size,
// drawing, hotspot), in the reference colour set's shades with fuchsia as the transparent
// colour, offscreen and without antialiasing, so that the same sources always give the same
// bytes. Writes OUT/images/*.png with OUT/images.qrc (the program's pictures, ":/images/")
// and OUT/skin/ with OUT/skin/skin.qrc (the skin file: "skin.json" and its element pictures).
//
//   orv-art OUT
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <vector>

#include "server/fenetre/NomsImagesServeur.h"
#include "ui/kit/lists/TableCurseurs.h"
#include "ui/kit/skin/JeuxCouleurs.h"

namespace {

using orv::CouleursJeuxPredefinis;
using orv::JeuReference;

// Looks one shade up in the table of predefined sets. JeuReference counts from 1 while the table
// counts from 0, hence the subtraction. ANuance isn't checked, so a caller must pass 0 to 6.
QColor Teinte(int ANuance) {  // shade 0 (light) to 6 (dark) of the reference set
    const auto& c = CouleursJeuxPredefinis[JeuReference - 1][size_t(ANuance)];
    return QColor(c[0], c[1], c[2]);
}

// The colour key: a pixel left in exactly this colour is the transparent one. Fond fills each new
// picture with it, and EcrireSkin writes the same value as "#ff00ff" in the JSON, so the two must
// change together. Antialiasing would blend edges with it into near-fuchsia pixels that no longer
// equal the key.
const QColor Fuchsia(255, 0, 255);

// The shapes Dessiner can draw. Each value needs its own case in that switch, which has no
// default: a value without a case would draw nothing and leave a picture that is all fuchsia.
enum class Dessin {
    Carre,
    CarreCadre,
    Disque,
    Plus,
    Moins,
    Croix,
    FlecheHaut,
    FlecheBas,
    FlecheGauche,
    FlecheDroite,
    Points,
    Crayon,
    Oeil,
    Cadenas,
    CadenasBarre,
    Pinceau,
    Coche,
    CocheCadre,
    Poubelle,
    Silhouette,
    Lignes,
    Double,
    Rotation,
    Fiche,
    Outils,
    Photo,
    Contact,
    Punaise,
    PleinEcran,
    Cumul,
    Periode,
    Losange,
    Etat,
    Ecran,
    Cle
};

// One row of the table. L and H are the size of the whole picture, so a strip of states counts all
// its cells in L. C1 is the main fill and C2 the outline and detail colour, though a few drawings
// use only one of them. The negative default hotspot is what tells main that the row isn't a
// cursor.
struct Image {
    QString Nom;
    int L, H;
    Dessin D;
    QColor C1, C2;
    QPoint Hotspot = {-1, -1};  // cursors only
};

// Draws one shape at the picture's origin, with positions worked out from its size, so one drawing
// serves several sizes. The margin m is an eighth of the shorter side and at least 1: 16 x 16
// gives 2, 12 x 12 gives 1, 32 x 32 gives 4. It changes the painter's pen and brush without
// restoring them, and sets both on entry so that it doesn't depend on what came before.
void Dessiner(QPainter& p, const Image& i) {
    const int l = i.L, h = i.H, m = std::max(1, std::min(l, h) / 8);
    // The extra 1 taken off makes up for the outline: a one-pixel pen paints one pixel beyond the
    // rectangle's width and height. At 16 x 16 this is (2, 2, 11, 11), which covers pixels 2 to 13
    // and leaves two free on every side.
    const QRect cadre(m, m, l - 2 * m - 1, h - 2 * m - 1);
    const QPoint c(l / 2, h / 2);
    p.setPen(QPen(i.C2, 1));
    p.setBrush(i.C1);
    // Draws a line in C2 and leaves its pen set, so a shape drawn afterwards in the same case
    // takes the line's thickness unless the pen is set again.
    auto trait = [&](int x1, int y1, int x2, int y2, int e = 2) {
        p.setPen(QPen(i.C2, e));
        p.drawLine(x1, y1, x2, y2);
    };
    switch (i.D) {
        case Dessin::Carre:
            // Fills the picture to its edges, with no margin and no outline, so no transparent
            // pixel remains and C2 plays no part.
            p.fillRect(0, 0, l, h, i.C1);
            break;
        case Dessin::CarreCadre:
            p.drawRect(cadre);
            break;
        case Dessin::Disque:
            p.drawEllipse(cadre);
            break;
        case Dessin::Plus:
            p.drawEllipse(cadre);
            // The strokes reach a quarter of the size either side of the centre: at 16 x 16, from
            // 4 to 12, which keeps them inside the disc.
            trait(c.x() - l / 4, c.y(), c.x() + l / 4, c.y());
            trait(c.x(), c.y() - h / 4, c.x(), c.y() + h / 4);
            break;
        case Dessin::Moins:
            p.drawEllipse(cadre);
            trait(c.x() - l / 4, c.y(), c.x() + l / 4, c.y());
            break;
        case Dessin::Croix:
            p.drawRect(cadre);
            // The diagonals stop two pixels inside the frame: at 16 x 16 they run from 4 to 11
            // while the frame covers 2 to 13.
            trait(m + 2, m + 2, l - m - 3, h - m - 3);
            trait(l - m - 3, m + 2, m + 2, h - m - 3);
            break;
        case Dessin::FlecheHaut:
            p.drawPolygon(QPolygon({{c.x(), m}, {l - m - 1, h - m - 1}, {m, h - m - 1}}));
            break;
        case Dessin::FlecheBas:
            p.drawPolygon(QPolygon({{m, m}, {l - m - 1, m}, {c.x(), h - m - 1}}));
            break;
        case Dessin::FlecheGauche:
            p.drawPolygon(QPolygon({{m, c.y()}, {l - m - 1, m}, {l - m - 1, h - m - 1}}));
            break;
        case Dessin::FlecheDroite:
            p.drawPolygon(QPolygon({{m, m}, {l - m - 1, c.y()}, {m, h - m - 1}}));
            break;
        case Dessin::Points:
            p.drawRect(cadre);
            // Three 2 x 2 dots set 4 pixels apart whatever the size. At 16 x 16 they start at x =
            // 3, 7 and 11; at 12 x 12 at x = 1, 5 and 9, where the first lies on the frame's left
            // edge.
            for (int k = -1; k <= 1; ++k) p.fillRect(c.x() + k * 4 - 1, c.y() - 1, 2, 2, i.C2);
            break;
        case Dessin::Crayon:
            // A slanted body whose point is the first vertex, at the bottom left. The offsets are
            // fixed pixel counts, so the pencil keeps its thickness and only grows longer with the
            // size.
            p.drawPolygon(QPolygon({{m, h - m - 1},
                                    {m + 2, h - m - 5},
                                    {l - m - 4, m},
                                    {l - m - 1, m + 3},
                                    {m + 5, h - m - 3}}));
            break;
        case Dessin::Oeil:
            p.drawEllipse(QRect(m, h / 4, l - 2 * m - 1, h / 2));
            p.setBrush(i.C2);
            // The pupil comes after the eye's outline because it is painted over it, in C2 where
            // the eye itself is filled with C1.
            p.drawEllipse(c, h / 6, h / 6);
            break;
        case Dessin::Cadenas:
        case Dessin::CadenasBarre:
            p.setBrush(Qt::NoBrush);
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so
            // 0 and 180 * 16 give the upper half of the ellipse: the shackle.
            p.drawArc(QRect(l / 4, m, l / 2, h / 2), 0, 180 * 16);
            p.setBrush(i.C1);
            p.drawRect(QRect(m, h / 2 - 1, l - 2 * m - 1, h / 2 - m));
            // The struck-through lock shares the whole drawing of the plain one. The stroke comes
            // last so that it lies over the body.
            if (i.D == Dessin::CadenasBarre) trait(m, h - m - 1, l - m - 1, m);
            break;
        case Dessin::Pinceau:
            trait(l - m - 1, m, c.x(), c.y(), 2);
            // The handle's line left a two-pixel pen behind; the head needs the one-pixel outline
            // back.
            p.setPen(QPen(i.C2, 1));
            p.drawEllipse(QRect(m, h / 2, l / 2 - m, h / 2 - m - 1));
            break;
        case Dessin::Coche:
            // Two strokes that meet at the same low point, so they read as one tick. At 13 x 13,
            // with m = 1, they run (2, 6) to (5, 10), then on to (11, 2).
            trait(m + 1, c.y(), c.x() - 1, h - m - 2, 2);
            trait(c.x() - 1, h - m - 2, l - m - 1, m + 1, 2);
            break;
        case Dessin::CocheCadre:
            // This case ignores C1 and the margin: a white box with a grey edge covers the whole
            // picture, so nothing of it is transparent.
            p.setBrush(Qt::white);
            p.setPen(QPen(QColor(96, 96, 96), 1));
            p.drawRect(0, 0, l - 1, h - 1);
            // White as C2 means an empty box. The tick is skipped, as in the row
            // CocheVideAvecCadre, which is white on white.
            if (i.C2 != Qt::white) {
                trait(3, c.y(), c.x() - 1, h - 4, 2);
                trait(c.x() - 1, h - 4, l - 3, 3, 2);
            }
            break;
        case Dessin::Poubelle:
            p.drawRect(QRect(l / 4, h / 4, l / 2, h - h / 4 - m - 1));
            trait(m, h / 4, l - m - 1, h / 4, 1);
            break;
        case Dessin::Silhouette:
            p.drawEllipse(QRect(l / 3, m, l / 3, h / 3));
            // The shoulders are the upper half of an ellipse that is as tall as the picture and
            // starts at its middle, so its flat side falls on the bottom edge. At 16 x 16 the
            // ellipse starts at y = 8 and its centre is at y = 16.
            p.drawChord(QRect(m, h / 2, l - 2 * m - 1, h), 0, 180 * 16);
            break;
        case Dessin::Lignes:
            // As y grows by 3, y / 3 grows by 1, so its parity alternates long and short lines. At
            // 16 x 16, y takes 3, 6, 9 and 12, which gives long, short, long, short: to x = 13 or
            // to x = 8. Another step would need another test for the alternation.
            for (int y = m + 1; y < h - m; y += 3) trait(m, y, (y / 3) % 2 ? l - m - 1 : l / 2, y, 1);
            break;
        case Dessin::Double:
            p.drawRect(QRect(m, m, l / 2, h / 2));
            // Drawn second so that it covers the first square's lower right corner and looks like
            // the sheet in front. At 16 x 16 the squares start at 2 and at 6.
            p.drawRect(QRect(l / 2 - m, h / 2 - m, l / 2, h / 2));
            break;
        case Dessin::Rotation:
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(i.C2, 2));
            // Starts at 30 degrees and turns through 300, which leaves a 60 degree opening centred
            // on the right side.
            p.drawArc(cadre, 30 * 16, 300 * 16);
            break;
        case Dessin::Fiche:
            p.drawRect(cadre);
            // The text lines stay inside the frame: at 16 x 16 they fall at y = 5, 8 and 11, from
            // x = 4 to 11.
            for (int y = m + 3; y < h - m - 2; y += 3) trait(m + 2, y, l - m - 3, y, 1);
            break;
        case Dessin::Outils:
            trait(m, h - m - 1, l - m - 1, m, 3);
            // Comes after the line, so its outline takes the line's three-pixel pen. Its 5 x 5
            // size is fixed and doesn't follow the picture's.
            p.drawEllipse(QRect(l - m - 6, m, 5, 5));
            break;
        case Dessin::Photo:
            p.drawRect(cadre);
            p.setBrush(i.C2);
            p.drawEllipse(c, l / 6, h / 6);
            break;
        case Dessin::Contact:
            p.drawRect(cadre);
            p.setBrush(i.C2);
            p.drawEllipse(QRect(m + 2, m + 2, l / 3, h / 3));
            break;
        case Dessin::Punaise:
            p.drawEllipse(QRect(l / 4, m, l / 2, h / 2));
            trait(c.x(), h / 2, c.x(), h - m - 1, 1);
            break;
        case Dessin::PleinEcran:
            p.drawRect(cadre);
            trait(m + 2, m + 2, l - m - 3, h - m - 3, 1);
            break;
        case Dessin::Cumul:
            // Three bars, each 2 pixels further right and 3 lower, each painted over the one
            // before. The 5 taken off the width leaves room for the shift: at 16 x 16 the bars are
            // 7 wide and start at x = 2, 4 and 6, so the last one's outline ends at 13, just where
            // the margin begins.
            for (int k = 0; k < 3; ++k) p.drawRect(QRect(m + k * 2, m + k * 3, l - 2 * m - 5, h / 4));
            break;
        case Dessin::Periode:
            p.drawRect(cadre);
            // The header band is placed one pixel inside the frame so that it doesn't cover the
            // outline on the left and at the top.
            p.fillRect(QRect(m + 1, m + 1, l - 2 * m - 2, h / 4), i.C2);
            break;
        case Dessin::Losange:
            p.drawPolygon(QPolygon({{c.x(), m}, {l - m - 1, c.y()}, {c.x(), h - m - 1}, {m, c.y()}}));
            break;
        case Dessin::Etat:
            p.drawRoundedRect(cadre, 3, 3);
            trait(c.x(), m + 2, c.x(), h - m - 5, 2);
            break;
        case Dessin::Cle:
            // Both sides of the ring come from the height, so it stays round whatever the width.
            // The stem then starts at the ring's right edge: at 16 x 16 the ring spans 2 to 10 and
            // the stem 10 to 13.
            p.drawEllipse(QRect(m, c.y() - h / 4, h / 2, h / 2));
            trait(m + h / 2, c.y(), l - m - 1, c.y(), 2);
            trait(l - m - 3, c.y(), l - m - 3, c.y() + h / 4, 2);
            break;
        case Dessin::Ecran:
            // The screen takes two thirds of the height, and the foot is a separate line across
            // the middle third of the width, at the bottom margin.
            p.drawRect(QRect(m, m, l - 2 * m - 1, h * 2 / 3));
            trait(l / 3, h - m - 1, 2 * l / 3, h - m - 1, 2);
            break;
    }
}

// The table. Pictures that follow the skin's colours are drawn in the reference set's
// shades; the others keep colours of their own.
std::vector<Image> Table() {
    // These names don't follow the numbering evenly: light is shade 0, the lightest, while clair
    // is shade 2. Shades 1 and 4 have no name here; DessinerBande uses them for some of its
    // states.
    const QColor clair = Teinte(2), moyen = Teinte(3), fonce = Teinte(5), sombre = Teinte(6),
                 light = Teinte(0);
    // Each name becomes a PNG file name and a resource path, so it must be unique: a second row
    // with the same name would overwrite the first one's file and be listed twice. The size also
    // chooses the way of drawing: a width of six times the height, such as 108 x 18 or 96 x 16,
    // makes main draw a strip of six states.
    std::vector<Image> t = {
        // Pictures common to every skin data.
        {"CroixPourFermetureFenetre", 108, 18, Dessin::Croix, moyen, sombre},
        {"MonsieurFiche", 108, 18, Dessin::Silhouette, clair, sombre},
        {"OutilsPourBandeauTitre", 108, 18, Dessin::Outils, moyen, sombre},
        {"PhotoPourBandeauTitre", 108, 18, Dessin::Photo, clair, sombre},
        {"ContactPourBandeauTitre", 108, 18, Dessin::Contact, clair, sombre},
        {"PunaisePourBandeauTitre", 108, 18, Dessin::Punaise, moyen, sombre},
        {"AssistantSaisieAppreciation", 108, 18, Dessin::Fiche, light, fonce},
        {"PleinEcranPourBandeauTitre", 108, 18, Dessin::PleinEcran, clair, sombre},
        // The title band's maximise and restore buttons.
        {"FenetreTailleMaximiser", 108, 18, Dessin::PleinEcran, light, sombre},
        {"FenetreTaillePersonnalisee", 108, 18, Dessin::Double, light, sombre},
        // The skin data's own pictures.
        {"+AjoutItem", 16, 16, Dessin::Plus, clair, sombre},
        {"+RetraitItem", 16, 16, Dessin::Moins, clair, sombre},
        {"BtnVide", 16, 16, Dessin::CarreCadre, light, fonce},
        {"BtnListeVide", 16, 16, Dessin::CarreCadre, clair, fonce},
        {"Btn3Points", 16, 16, Dessin::Points, light, sombre},
        {"Btn3PointsPetit", 12, 12, Dessin::Points, light, sombre},
        {"ModifEnMultiSelection", 16, 16, Dessin::Double, clair, fonce},
        {"TriCurseur", 9, 9, Dessin::FlecheBas, moyen, sombre},
        {"FlecheVersLeHautPourListe", 12, 12, Dessin::FlecheHaut, moyen, sombre},
        {"FlecheVersLeBasPourListe", 12, 12, Dessin::FlecheBas, moyen, sombre},
        {"AgrandissementFicheCours", 16, 16, Dessin::PleinEcran, clair, fonce},
        {"crayon", 16, 16, Dessin::Crayon, moyen, sombre},
        {"DeployerDetailLigne", 12, 12, Dessin::FlecheDroite, moyen, sombre},
        {"choixFamille", 16, 16, Dessin::Losange, clair, fonce},
        {"IntervertirColonne", 16, 16, Dessin::Double, light, fonce},
        {"IntervertirLigneDerriere", 16, 16, Dessin::FlecheBas, clair, fonce},
        {"IntervertirLigneDevant", 16, 16, Dessin::FlecheHaut, clair, fonce},
        {"CumulSombre", 16, 16, Dessin::Cumul, sombre, sombre},
        {"CumulFonce", 16, 16, Dessin::Cumul, fonce, sombre},
        {"CumulMoyen", 16, 16, Dessin::Cumul, moyen, sombre},
        {"CumulClair", 16, 16, Dessin::Cumul, clair, sombre},
        {"CumulLight", 16, 16, Dessin::Cumul, light, sombre},
        {"CumulerListe", 16, 16, Dessin::Cumul, clair, fonce},
        {"BtnPeriodeSkine", 16, 16, Dessin::Periode, light, fonce},
        {"DeployerPourListe", 12, 12, Dessin::FlecheBas, clair, sombre},
        {"DeployerDetailLigneFerme", 12, 12, Dessin::FlecheDroite, clair, sombre},
        {"DeployerDetailLigneOuvert", 12, 12, Dessin::FlecheBas, clair, sombre},
        {"InsererImage", 16, 16, Dessin::Photo, light, fonce},
        {"CorrecteurOrthographe", 16, 16, Dessin::Coche, light, fonce},
        {"AfficherCoursPromo+TD", 16, 16, Dessin::Lignes, clair, fonce},
        {"AfficherCoursTD+Promo", 16, 16, Dessin::Lignes, moyen, fonce},
        {"AfficherCoursTD+TD", 16, 16, Dessin::Lignes, light, sombre},
        {"AfficherCoursGroupe+Promo+TD", 16, 16, Dessin::Lignes, clair, sombre},
        {"BtnCoursNonPlaces", 16, 16, Dessin::Etat, clair, fonce},
        {"Corbeille", 16, 16, Dessin::Poubelle, clair, sombre},
        {"Duplication", 16, 16, Dessin::Double, clair, sombre},
        {"AfficherCours+DemandeReservation", 16, 16, Dessin::Fiche, clair, sombre},
        {"OeilPourScrollInactif", 16, 16, Dessin::Oeil, light, sombre},
        {"PortraitSilhouette", 48, 48, Dessin::Silhouette, clair, fonce},
        {"CumulSombre1Etat", 16, 16, Dessin::Cumul, sombre, sombre},
        {"CumulFonce1Etat", 16, 16, Dessin::Cumul, fonce, sombre},
        {"CumulMoyen1Etat", 16, 16, Dessin::Cumul, moyen, sombre},
        {"CumulClair1Etat", 16, 16, Dessin::Cumul, clair, sombre},
        {"MasquerCoursAnnules", 16, 16, Dessin::Oeil, clair, fonce},
        {"PassageAuPrecedent", 16, 16, Dessin::FlecheGauche, moyen, sombre},
        {"PassageAuSuivant", 16, 16, Dessin::FlecheDroite, moyen, sombre},
        {"TriPourParametres", 16, 16, Dessin::FlecheBas, light, fonce},
        {"TexteCentre", 16, 16, Dessin::Lignes, light, sombre},
        {"TexteFerGauche", 16, 16, Dessin::Lignes, light, fonce},
        {"TexteFerDroite", 16, 16, Dessin::Lignes, light, moyen},
        {"Rotation+90", 16, 16, Dessin::Rotation, light, sombre},
        {"Rotation-90", 16, 16, Dessin::Rotation, light, fonce},
        // The print preview's tool buttons.
        {"ImpZoom+", 16, 16, Dessin::Plus, light, sombre},
        {"ImpZoom-", 16, 16, Dessin::Moins, light, sombre},
        {"ImpAjuster", 16, 16, Dessin::Fiche, light, sombre},
        {"ImpZoomLargeur", 16, 16, Dessin::Lignes, light, sombre},
        {"Imp100%", 16, 16, Dessin::CarreCadre, light, sombre},
        {"ImpPagePremiere", 16, 16, Dessin::FlecheHaut, moyen, sombre},
        {"ImpPagePrecedente", 16, 16, Dessin::FlecheGauche, moyen, sombre},
        {"ImpPageSuivante", 16, 16, Dessin::FlecheDroite, moyen, sombre},
        {"ImpPageDerniere", 16, 16, Dessin::FlecheBas, moyen, sombre},
        {"ImpParametres", 16, 16, Dessin::Outils, light, sombre},
        // The server's pictures, in colours of their own.
        {"AbsProfMotifAdministratif", 16, 16, Dessin::Disque, QColor(0, 112, 192), Qt::black},
        {"AbsProfMotifPersonnel", 16, 16, Dessin::Disque, QColor(192, 0, 0), Qt::black},
        {"AbsProfMotifVert", 16, 16, Dessin::Disque, QColor(0, 160, 0), Qt::black},
        {"CoursExportSMCours", 16, 16, Dessin::Fiche, QColor(0, 160, 0), Qt::black},
        {"CoursExportSMCours&Service", 16, 16, Dessin::Double, QColor(0, 160, 0), Qt::black},
        {"CoursExportSMCours&ServiceRouge", 16, 16, Dessin::Double, QColor(220, 0, 0), Qt::black},
        {"CoursExportSMCoursRouge", 16, 16, Dessin::Fiche, QColor(220, 0, 0), Qt::black},
        {"CoursExportSTSExportable", 16, 16, Dessin::Coche, Qt::white, QColor(0, 160, 0)},
        {"CoursExportSTSNonExportable", 16, 16, Dessin::Croix, Qt::white, QColor(220, 0, 0)},
        {"CoursPerso", 16, 16, Dessin::Silhouette, QColor(0, 112, 192), Qt::black},
        {"CoursPersoFils", 16, 16, Dessin::Silhouette, QColor(112, 48, 160), Qt::black},
        {"CoursPersoFilsMalPrecise", 16, 16, Dessin::Silhouette, QColor(255, 192, 0), Qt::black},
        {"CoursPersoMalPrecise", 16, 16, Dessin::Silhouette, QColor(255, 128, 0), Qt::black},
        {"DiagFicheCoursDemiIndispo", 16, 16, Dessin::Losange, QColor(220, 0, 0), Qt::black},
        {"DiagFicheCoursDemiIndispoOptionnelle", 16, 16, Dessin::Losange, QColor(255, 128, 128), Qt::black},
        {"DiagFicheCoursDemiVoeu", 16, 16, Dessin::Losange, QColor(0, 160, 0), Qt::black},
        {"DiagFicheCoursIndispo", 16, 16, Dessin::Carre, QColor(220, 0, 0), Qt::black},
        {"DiagFicheCoursIndispoOptionnelle", 16, 16, Dessin::Carre, QColor(255, 128, 128), Qt::black},
        {"DiagFicheCoursVoeu", 16, 16, Dessin::Carre, QColor(0, 160, 0), Qt::black},
        {"EtatEnEchec", 16, 16, Dessin::Croix, QColor(255, 200, 200), QColor(200, 0, 0)},
        {"i+Rouge", 16, 16, Dessin::Plus, QColor(220, 0, 0), Qt::white},
        {"i+Vert", 16, 16, Dessin::Plus, QColor(0, 160, 0), Qt::white},
        {"PinceauBleu", 16, 16, Dessin::Pinceau, QColor(0, 0, 255), QColor(0, 0, 160)},
        {"PinceauBleuClair", 16, 16, Dessin::Pinceau, QColor(0, 176, 240), QColor(0, 112, 160)},
        {"PinceauMagenta", 16, 16, Dessin::Pinceau, QColor(200, 0, 200), QColor(120, 0, 120)},
        {"PinceauOrange", 16, 16, Dessin::Pinceau, QColor(255, 128, 0), QColor(160, 80, 0)},
        {"PinceauRouge", 16, 16, Dessin::Pinceau, QColor(255, 0, 0), QColor(160, 0, 0)},
        {"PinceauVert", 16, 16, Dessin::Pinceau, QColor(0, 176, 80), QColor(0, 112, 48)},
        {"PinceauViolet", 16, 16, Dessin::Pinceau, QColor(112, 48, 160), QColor(64, 24, 96)},
        {"RencontrePasDeRencontre", 16, 16, Dessin::Croix, Qt::white, QColor(128, 128, 128)},
        {"RencontrePrioritaire", 16, 16, Dessin::Disque, QColor(220, 0, 0), Qt::black},
        {"RencontreSouhaitee", 16, 16, Dessin::Disque, QColor(0, 160, 0), Qt::black},
        {"VerrouRouge", 16, 16, Dessin::Cadenas, QColor(220, 0, 0), Qt::black},
        {"VerrouRougeBarre", 16, 16, Dessin::CadenasBarre, QColor(220, 0, 0), Qt::black},
        {"VerrouRougePetit", 10, 10, Dessin::Cadenas, QColor(220, 0, 0), Qt::black},
        {"VerrouVert", 16, 16, Dessin::Cadenas, QColor(0, 160, 0), Qt::black},
        // The administration window's lock button, display buttons and logo.
        {"VerrouillerApplication", 16, 16, Dessin::Cadenas, QColor(0, 160, 0), Qt::black},
        {"VerrouillerApplicationDeverrouiller", 16, 16, Dessin::CadenasBarre, QColor(220, 0, 0), Qt::black},
        {"AffichageListe", 96, 16, Dessin::Lignes, clair, sombre},
        {"AffichageProfilAutorisation", 96, 16, Dessin::Cle, clair, sombre},
        {"AffichageAffectation", 96, 16, Dessin::Silhouette, clair, sombre},
        {"AffichageUtilisateursBase", 96, 16, Dessin::Double, clair, sombre},
        {"AffichageParametres", 96, 16, Dessin::Outils, clair, sombre},
        {"LogoServeur", 160, 160, Dessin::Ecran, clair, sombre},
        // The kinds of program in the list of connected users, and the memo's resize grip.
        {"IdentificationApplicationClient", 16, 16, Dessin::Ecran, clair, sombre},
        {"IdentificationApplicationNet", 16, 16, Dessin::Disque, QColor(0, 120, 215), QColor(0, 60, 120)},
        {"IdentificationApplicationServiceWeb", 16, 16, Dessin::Disque, QColor(255, 128, 0),
         QColor(160, 80, 0)},
        {"RetaillageFenetre", 12, 12, Dessin::Points, clair, sombre},
        // The server's home picture: one size for every screen.
        {"AccueilOVServeur", 320, 240, Dessin::Ecran, clair, sombre},
        // The server's about picture, at the box's width.
        {"APropos_OVServeur", 345, 300, Dessin::Ecran, clair, sombre},
        // The states of a planning in the list of plannings: in service (here or elsewhere),
        // open (here or elsewhere).
        {"PlanningPublieIci", 12, 12, Dessin::Disque, QColor(0, 176, 80), QColor(0, 96, 40)},
        {"PlanningPublie", 12, 12, Dessin::Disque, QColor(153, 204, 153), QColor(0, 96, 40)},
        {"PlanningChargeIci", 12, 12, Dessin::Disque, QColor(255, 128, 0), QColor(160, 80, 0)},
        {"PlanningCharge", 12, 12, Dessin::Disque, QColor(255, 204, 153), QColor(160, 80, 0)},
        // The bases of the lettered pictures.
        {"CarreBlanc16", 16, 16, Dessin::CarreCadre, Qt::white, QColor(96, 96, 96)},
        {"CarreOrange16", 16, 16, Dessin::CarreCadre, QColor(255, 128, 0), QColor(160, 80, 0)},
        {"CarreMarron16", 16, 16, Dessin::CarreCadre, QColor(128, 64, 0), QColor(64, 32, 0)},
        {"CarreBlanc12", 12, 12, Dessin::CarreCadre, Qt::white, QColor(96, 96, 96)},
        {"CarreOrange12", 12, 12, Dessin::CarreCadre, QColor(255, 128, 0), QColor(160, 80, 0)},
        {"CarreMarron12", 12, 12, Dessin::CarreCadre, QColor(128, 64, 0), QColor(64, 32, 0)},
        {"DiagFicheCoursBlanc", 16, 16, Dessin::CarreCadre, Qt::white, QColor(96, 96, 96)},
        {"DiagFicheCoursMarron", 16, 16, Dessin::CarreCadre, QColor(128, 64, 0), QColor(64, 32, 0)},
        {"DiagFicheCoursBleuClair", 16, 16, Dessin::CarreCadre, QColor(153, 204, 255), QColor(0, 80, 160)},
        {"DiagFicheCoursRose", 16, 16, Dessin::CarreCadre, QColor(255, 153, 204), QColor(160, 0, 80)},
        {"DiagFicheCoursJaune", 16, 16, Dessin::CarreCadre, QColor(255, 255, 0), QColor(128, 128, 0)},
        {"DiagFicheCoursMauve", 16, 16, Dessin::CarreCadre, QColor(204, 153, 255), QColor(96, 48, 160)},
        {"DiagFicheCoursMauveDemi", 16, 16, Dessin::Losange, QColor(204, 153, 255), QColor(96, 48, 160)},
        // The lists' creation markers and the tool buttons of the skinned list's bar.
        {"CREATIONGAUCHE", 8, 15, Dessin::FlecheDroite, moyen, sombre},
        {"CREATIONDROITE", 8, 15, Dessin::FlecheGauche, moyen, sombre},
        {"CREATIONPLUS", 13, 13, Dessin::Plus, clair, sombre},
        {"ClefPourListe", 96, 16, Dessin::Cle, light, sombre},
        {"CrayonPourListe", 96, 16, Dessin::Crayon, moyen, sombre},
        {"PoubellePourListe", 96, 16, Dessin::Poubelle, clair, sombre},
        {"CumulSans", 16, 16, Dessin::Croix, light, sombre},
        // The tick marks of the selection lists, plain and framed (the empty frame is white
        // on white), and their sort button.
        {"COCHEVERTE", 13, 13, Dessin::Coche, Qt::white, QColor(0, 160, 0)},
        {"COCHEVERTEAVECCADRE", 13, 13, Dessin::CocheCadre, Qt::white, QColor(0, 160, 0)},
        {"CocheGrise", 13, 13, Dessin::Coche, Qt::white, QColor(150, 150, 150)},
        {"CocheGriseAvecCadre", 13, 13, Dessin::CocheCadre, Qt::white, QColor(150, 150, 150)},
        {"CocheVideAvecCadre", 13, 13, Dessin::CocheCadre, Qt::white, Qt::white},
        {"TriListeSelec", 96, 16, Dessin::FlecheBas, clair, sombre},
        // The links between parts on the screen of shared students: the link alone, the link
        // over students, students without a link (and its white form for a selected row).
        {"LienEntrePartie", 16, 16, Dessin::Double, clair, QColor(0, 96, 160)},
        {"LienAvecEtudiants", 16, 16, Dessin::Silhouette, QColor(153, 204, 255), QColor(0, 96, 160)},
        {"LienEtudiantsSansLien", 16, 16, Dessin::Silhouette, QColor(255, 153, 153), QColor(192, 0, 0)},
        {"LienEtudiantsSansLienBlanc", 16, 16, Dessin::Silhouette, Qt::white, Qt::white},
        // The gallery's speed-button strip: up, disabled, down, exclusive.
        {"GalerieBoutonRapide", 64, 16, Dessin::Ecran, clair, sombre},
    };
    // Colour-blind variants of the server's pictures: blue and orange for green and red.
    auto daltonien = [](QColor c) {
        // The comparisons are strict, so a colour without a single dominant channel passes through
        // unchanged: black, white, greys, and (255, 255, 0), where red and green tie.
        if (c.green() > c.red() && c.green() > c.blue()) return QColor(0, 114, 178);  // green → blue
        // Any colour with red strictly ahead lands on the same orange: (220, 0, 0) and (255, 128,
        // 0) both give (230, 159, 0). A colour led by blue, such as (0, 112, 192), keeps its
        // value.
        if (c.red() > c.green() && c.red() > c.blue()) return QColor(230, 159, 0);    // red → orange
        return c;
    };
    // The cursors: 32 x 32, an arrow with a badge, or the badge alone at full size for the
    // cursors that point from elsewhere than their top-left corner.
    const struct {
        // Row k here belongs to entry k of cCurseursKit, which supplies the name and the hotspot.
        // The two are tied by position alone, so a cursor inserted in one table needs its row at
        // the same index in the other.
        Dessin D;
        QColor C1;
    } badges[] = {
        {Dessin::Double, clair},
        {Dessin::Fiche, light},
        {Dessin::FlecheBas, moyen},
        {Dessin::FlecheHaut, moyen},
        {Dessin::Losange, moyen},
        {Dessin::FlecheDroite, moyen},
        {Dessin::FlecheGauche, moyen},
        {Dessin::Losange, clair},
        {Dessin::Fiche, clair},
        {Dessin::Cumul, clair},
        {Dessin::Poubelle, clair},
        {Dessin::Silhouette, clair},
        {Dessin::Rotation, light},
        {Dessin::Lignes, light},
        {Dessin::Croix, Qt::white},
        {Dessin::Pinceau, moyen},
        {Dessin::Pinceau, QColor(0, 0, 255)},
        {Dessin::Pinceau, QColor(200, 0, 200)},
        {Dessin::Pinceau, QColor(112, 48, 160)},
        {Dessin::Pinceau, QColor(0, 176, 240)},
        {Dessin::Pinceau, QColor(255, 128, 0)},
        {Dessin::Pinceau, QColor(255, 0, 0)},
        {Dessin::Pinceau, QColor(0, 176, 80)},
        {Dessin::Etat, clair},
        {Dessin::Silhouette, light},
        {Dessin::Plus, clair},
        {Dessin::Plus, QColor(220, 0, 0)},
        {Dessin::Disque, clair},
        {Dessin::Pinceau, QColor(160, 160, 160)},
        {Dessin::Fiche, light},
        {Dessin::Cadenas, clair},
        {Dessin::Pinceau, Qt::white},
        {Dessin::Double, light},
        {Dessin::CarreCadre, clair},
        {Dessin::FlecheBas, clair},
    };
    // Stops the build when the two tables differ in length, which also keeps the loop below within
    // both. It can't see a change of order: two swapped rows compile and give cursors the wrong
    // badges.
    static_assert(std::size(badges) == std::size(orv::cCurseursKit));
    for (size_t k = 0; k < std::size(badges); ++k) {
        const orv::TDefinitionCurseur& d = orv::cCurseursKit[k];
        // The hotspot is what sends these rows to DessinerCurseur in main, and its value decides
        // there between the arrow with a badge and the badge alone.
        t.push_back({d.Nom, 32, 32, badges[k].D, badges[k].C1, Qt::black, QPoint(d.HotspotX, d.HotspotY)});
    }
    // The inner loop walks a copy because push_back may reallocate t, which would invalidate the
    // reference to the row being read. A name without a row in the table adds nothing and raises
    // no error. The variant keeps the size, so a strip stays a strip, and the drawing; only the
    // name and the two colours change. This runs last because it looks the names up among the rows
    // already there.
    for (const char* nom : orv::cNomsImagesServeur)
        for (const Image& i : std::vector<Image>(t))
            if (i.Nom == QLatin1String(nom))
                t.push_back({"Daltonien" + i.Nom, i.L, i.H, i.D, daltonien(i.C1), daltonien(i.C2)});
    return t;
}

// Makes the blank picture that every drawing starts from. The format has no alpha, so transparency
// rests on the fill colour alone.
QImage Fond(int l, int h) {
    QImage image(l, h, QImage::Format_RGB32);
    // Needed because QImage leaves the pixels of a new image uninitialised. Without it, whatever a
    // drawing doesn't cover would hold chance values, neither transparent nor the same from one
    // run to the next.
    image.fill(Fuchsia);
    return image;
}

// A strip of states side by side, the second greyed: the gallery's four, the flat buttons'
// six (normal, disabled, pressed, down, hot, down and hot).
void DessinerBande(QImage& AImage, const Image& i) {
    // The cells are square, so the number of states follows from the proportions: 108 x 18 and 96
    // x 16 give 6, 64 x 16 gives 4. A remainder in the division would stay as a fuchsia band on
    // the right.
    const int n = AImage.width() / AImage.height();
    for (int k = 0; k < n; ++k) {
        // Each state is drawn on a square of its own and then copied into place. Dessiner works
        // from the origin, and the square's edges clip shapes that go past their cell, which would
        // otherwise run into the neighbouring state.
        QImage etat = Fond(AImage.height(), AImage.height());
        QPainter pe(&etat);
        Image e = i;
        // Gives Dessiner the cell's size instead of the strip's, since its margins and centre come
        // from these fields: for a 108 x 18 strip it must see 18 x 18.
        e.L = e.H = AImage.height();
        // The greyed state replaces both colours. The states after it change only the fill, so
        // their outline keeps the row's own C2, and state 0 keeps the row as it is.
        if (k == 1) e.C1 = QColor(192, 192, 192), e.C2 = QColor(128, 128, 128);
        if (k == 2) e.C1 = Teinte(4);
        if (k == 3) e.C1 = Teinte(5);
        if (k == 4) e.C1 = Teinte(1);
        if (k == 5) e.C1 = Teinte(4);
        Dessiner(pe, e);
        // Painting must be finished before the picture is read by the copy below.
        pe.end();
        QPainter p(&AImage);
        p.drawImage(k * AImage.height(), 0, etat);
    }
}

// A cursor: pointing at its top-left corner, a white-edged black arrow with the badge at its
// bottom right; otherwise the badge alone, as large as the cursor.
void DessinerCurseur(QImage& AImage, const Image& i) {
    QPainter p(&AImage);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The arrow's tip is drawn at (1, 1), so only a hotspot at exactly that point may use it. For
    // any other, (0, 0) included, the badge is drawn alone at the row's own 32 x 32 and the arrow
    // is skipped.
    if (i.Hotspot != QPoint(1, 1)) {
        Image badge = i;
        Dessiner(p, badge);
        return;
    }
    p.setPen(Qt::white);
    p.setBrush(Qt::black);
    // The first vertex is the tip and must stay on the hotspot tested above. The arrow spans x
    // from 1 to 12 and y from 1 to 20.
    p.drawPolygon(QPolygon({{1, 1}, {1, 17}, {5, 13}, {8, 20}, {10, 19}, {7, 12}, {12, 12}}));
    QImage badge = Fond(16, 16);
    QPainter pb(&badge);
    pb.setRenderHint(QPainter::Antialiasing, false);
    Image b = i;
    // Reduces the copy to the badge's square, so that Dessiner computes its margins for 16 x 16
    // and not for the whole cursor.
    b.L = b.H = 16;
    Dessiner(pb, b);
    pb.end();
    // The badge is copied with its fuchsia background, which overwrites what lies beneath. Placed
    // at 15 it covers pixels 15 to 30, clear of the arrow, whose right end is at x = 12.
    p.drawImage(15, 15, badge);
}

// Saves one picture, replacing an earlier file of that name, and names the path on stderr when
// that fails. The folder must already exist; the callers turn a false result into a failed run.
bool Ecrire(const QImage& AImage, const QString& AChemin) {
    if (!AImage.save(AChemin, "PNG")) {
        std::fprintf(stderr, "orv-art: cannot write %s\n", qPrintable(AChemin));
        return false;
    }
    return true;
}

// Writes a resource list for Qt's rcc. The names in AFichiers are relative to the folder of the
// .qrc file, and with the prefix they form the resource path: "images/crayon.png" under "/" is
// read as ":/images/crayon.png". Returns false if the file can't be opened or not every byte is
// accepted.
bool EcrireQrc(const QString& AChemin, const QString& APrefixe, const QStringList& AFichiers) {
    QFile f(AChemin);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QByteArray t = "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"" + APrefixe.toUtf8() + "\">\n";
    for (const QString& n : AFichiers) {
        QString echappe = n;
        // The list is XML, where a bare ampersand is a syntax error, and the table has names that
        // contain one, such as "CoursExportSMCours&Service". The file on disk keeps the plain
        // character; only the list holds the entity.
        echappe.replace(u'&', QStringLiteral("&amp;"));
        t += "  <file>" + echappe.toUtf8() + "</file>\n";
    }
    t += "</qresource>\n</RCC>\n";
    return f.write(t) == t.size();
}

// --- The skin file ---

struct Element {
    // Describes one skin element: Nom is its name in the JSON and Image the base name of its PNG.
    // The two can differ, as with "ci_fond" and "CI_fond".
    QString Nom, Image;
    int L, H, Etats;  // one state's size, states side by side
    // Called once for each state with a painter on the whole strip, the state's rectangle and its
    // index from 0. Nothing clips it to that rectangle, so it must place everything relative to
    // it, or it would paint over another state.
    std::function<void(QPainter&, const QRect&, int)> Dessin;
    QString Remplissage;
    QMargins Marges;
};

// Draws a button state: 0 normal, 1 hovered, 2 pressed, 3 inactive, in the order of the names
// EcrireSkin gives to four states. The index goes straight into a four-entry array, so the element
// can't declare more states without another fill here. The corners outside the rounding stay
// fuchsia.
void Bouton(QPainter& p, const QRect& r, int etat) {
    const QColor fond[] = {Teinte(1), Teinte(0), Teinte(3), QColor(220, 220, 220)};
    p.setPen(etat == 3 ? QColor(160, 160, 160) : Teinte(5));
    p.setBrush(fond[etat]);
    // One pixel is taken off because the outline is painted one pixel beyond the rectangle. For
    // the 75 x 25 button this fills the state exactly, where the full rectangle would spill into
    // the next state. The other outlined elements do the same.
    p.drawRoundedRect(r.adjusted(0, 0, -1, -1), 4, 4);
}

// The skin's elements, in the order they are written to the JSON. The state count of each must
// agree with its drawing function and with the state names chosen in EcrireSkin, from 1 to 4.
std::vector<Element> Elements() {
    return {
        {"button", "button", 75, 25, 4, Bouton, "neuf", {5, 5, 5, 5}},
        {"panel",
         "panel",
         30,
         30,
         1,
         [](QPainter& p, const QRect& r, int) {
             p.setPen(Teinte(3));
             p.setBrush(Teinte(0));
             p.drawRect(r.adjusted(0, 0, -1, -1));
         },
         "neuf",
         {4, 4, 4, 4}},
        {"edit",
         "edit",
         40,
         21,
         2,
         [](QPainter& p, const QRect& r, int etat) {
             // State 1, named "actif", differs from the normal one only by its darker border.
             p.setPen(etat ? Teinte(5) : Teinte(3));
             p.setBrush(Qt::white);
             p.drawRect(r.adjusted(0, 0, -1, -1));
         },
         "neuf",
         {3, 3, 3, 3}},
        {"checkbox",
         "checkbox",
         13,
         13,
         4,
         [](QPainter& p, const QRect& r, int etat) {
             p.setPen(Teinte(5));
             // The index combines two facts: 2 and above means pressed, odd means ticked. So 0 is
             // normal, 1 ticked, 2 pressed, 3 pressed and ticked, which is the order of the
             // checkbox's own names in EcrireSkin.
             p.setBrush(etat >= 2 ? Teinte(2) : Qt::white);
             p.drawRect(r.adjusted(0, 0, -1, -1));
             if (etat % 2) {
                 p.setPen(QPen(Teinte(6), 2));
                 p.drawLine(r.left() + 3, r.top() + 6, r.left() + 5, r.top() + 9);
                 p.drawLine(r.left() + 5, r.top() + 9, r.left() + 10, r.top() + 3);
             }
         },
         "etirer",
         {}},
        {"radiobutton",
         "radiobutton",
         13,
         13,
         2,
         [](QPainter& p, const QRect& r, int etat) {
             p.setPen(Teinte(5));
             p.setBrush(Qt::white);
             p.drawEllipse(r.adjusted(0, 0, -1, -1));
             if (etat) {
                 // Only the brush changes, so the dot of the selected state keeps the ring's
                 // outline colour around its darker fill.
                 p.setBrush(Teinte(6));
                 p.drawEllipse(r.center(), 2, 2);
             }
         },
         "etirer",
         {}},
        {"caption",
         "caption",
         40,
         24,
         2,
         [](QPainter& p, const QRect& r, int etat) { p.fillRect(r, etat ? Teinte(3) : Teinte(5)); },
         "paver",
         {}},
        {"scrollbar",
         "scrollbar",
         16,
         16,
         3,
         [](QPainter& p, const QRect& r, int etat) {
             p.setPen(Teinte(4));
             // In order: hovered, pressed, normal. The pressed fill is the same shade as the
             // border, so the border disappears into it.
             p.setBrush(etat == 1 ? Teinte(2) : etat == 2 ? Teinte(4) : Teinte(1));
             p.drawRect(r.adjusted(0, 0, -1, -1));
         },
         "neuf",
         {2, 2, 2, 2}},
        // The gauge: its frame, then the progress part, whose main shade the gauge repaints.
        {"gauge",
         "gauge",
         24,
         17,
         2,
         [](QPainter& p, const QRect& r, int etat) {
             // State 0 is the frame and state 1 the progress part. The JSON calls them "normal"
             // and "actif", like those of the other two-state elements.
             p.setPen(Teinte(etat ? 5 : 3));
             p.setBrush(etat ? Teinte(4) : Teinte(0));
             p.drawRect(r.adjusted(0, 0, -1, -1));
         },
         "neuf",
         {2, 2, 2, 2}},
        // The page control's tabs: their fills by state, then the tile its pages are paved
        // with (the light shade, dotted so that the paving shows).
        {"tab",
         "tab",
         16,
         16,
         4,
         [](QPainter& p, const QRect& r, int etat) {
             // State 3 is the page's tile and not a tab. It returns early, which also keeps the
             // index within the three-entry array below.
             if (etat == 3) {
                 p.fillRect(r, Teinte(0));
                 p.fillRect(QRect(r.topLeft(), QSize(1, 1)), Teinte(1));
                 // The second dot sits half a tile away in both directions, so the repeated 16 x
                 // 16 tile shows staggered rows of dots and not a plain square grid.
                 p.fillRect(QRect(r.topLeft() + QPoint(8, 8), QSize(1, 1)), Teinte(1));
                 return;
             }
             // Indexed by state in the tab's own order: normal, active, hovered. This differs from
             // the general three-state list, where hovering comes second.
             const int teintes[] = {3, 5, 2};
             p.fillRect(r, Teinte(teintes[etat]));
         },
         "paver",
         {}},
        // Masks keep their colours whatever the colour set.
        {"buttonmask",
         "buttonmask",
         75,
         25,
         1,
         [](QPainter& p, const QRect& r, int) {
             // The black ground covers the whole picture, so this one has no fuchsia left. The
             // white shape repeats the size and the corner radius of Bouton, and must follow them
             // if they change.
             p.fillRect(r, Qt::black);
             p.setBrush(Qt::white);
             p.setPen(Qt::white);
             p.drawRoundedRect(r.adjusted(0, 0, -1, -1), 4, 4);
         },
         "etirer",
         {}},
        {"ci_fond",
         "CI_fond",
         8,
         8,
         1,
         [](QPainter& p, const QRect& r, int) { p.fillRect(r, Teinte(4)); },
         "paver",
         {}},
    };
}

// The tabs' captions: black on the light tabs, white on the dark active one.
QJsonObject CouleursTexteOnglets() {
    // Replaces the usual pair of text colours for the tab element only, so a tab has no "inactif"
    // entry. The "focus" key has a text colour but no picture state of its own.
    return {{"normal", "#000000"}, {"survol", "#000000"}, {"actif", "#ffffff"}, {"focus", "#ffffff"}};
}

// Draws each element's strip, saves it, describes it in JSON, then writes skin.json. AFichiers
// receives the names relative to ADossier, ready for skin.qrc. The folder must exist. It stops at
// the first failure and leaves the files already written.
bool EcrireSkin(const QString& ADossier, QStringList& AFichiers) {
    // State names by number of states: the entry at Etats - 1 holds exactly that many names, so an
    // element of two states gets "normal" and "actif".
    const QStringList nomsEtats[] = {{"normal"},
                                     {"normal", "actif"},
                                     {"normal", "survol", "enfonce"},
                                     {"normal", "survol", "enfonce", "inactif"}};
    QJsonArray elements;
    for (const Element& e : Elements()) {
        QImage image = Fond(e.L * e.Etats, e.H);
        QPainter p(&image);
        QJsonObject etats;
        // The checkbox and the tab also have four states, but theirs mean something else than a
        // button's, so they are picked by name before the general list. Another four-state element
        // would get the button's names unless it is added here.
        const QStringList& noms = e.Nom == u"checkbox"
                                      ? QStringList{"normal", "coche", "enfonce", "enfonceCoche"}
                                  : e.Nom == u"tab" ? QStringList{"normal", "actif", "survol", "fond"}
                                                    : nomsEtats[e.Etats - 1];
        for (int k = 0; k < e.Etats; ++k) {
            // The same rectangle is passed to the drawing and written to the JSON, which keeps the
            // picture and its description in step. For the button, state 2 is at (150, 0) with a
            // size of 75 x 25, in a strip 300 wide.
            const QRect r(k * e.L, 0, e.L, e.H);
            e.Dessin(p, r, k);
            etats.insert(noms[k], QJsonArray{r.x(), r.y(), r.width(), r.height()});
        }
        // The painter must be done with the image before it is saved.
        p.end();
        if (!Ecrire(image, ADossier + u'/' + e.Image + QStringLiteral(".png"))) return false;
        AFichiers << e.Image + QStringLiteral(".png");
        // The caption is the one element with a bold font, and the same flag gives it white text
        // for its dark ground.
        const bool gras = e.Nom == u"caption";
        // QJsonObject keeps its keys sorted, so the order written here doesn't reach the file,
        // which helps its bytes stay the same. The elements are in an array and do keep their
        // order.
        elements.append(QJsonObject{
            {"nom", e.Nom},
            {"image", e.Image},
            {"etats", etats},
            {"marges", QJsonArray{e.Marges.left(), e.Marges.top(), e.Marges.right(), e.Marges.bottom()}},
            {"transparent", "#ff00ff"},
            {"police", QJsonObject{{"nom", "Arial"}, {"taille", 8}, {"gras", gras}}},
            {"couleursTexte",
             e.Nom == u"tab" ? CouleursTexteOnglets()
                             : QJsonObject{{"normal", gras ? "#ffffff" : "#000000"}, {"inactif", "#b3b3b3"}}},
            {"remplissage", e.Remplissage},
        });
    }
    // Records the number of the colour set whose shades Teinte used, so the file itself says which
    // set its pictures are drawn in.
    const QJsonObject racine{
        {"format", "orv-skin"}, {"version", 1}, {"jeuReference", JeuReference}, {"elements", elements}};
    QFile f(ADossier + QStringLiteral("/skin.json"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    f.write(QJsonDocument(racine).toJson(QJsonDocument::Indented));
    // The JSON goes into the resource list beside the pictures it names, so that both are found
    // under the same prefix.
    AFichiers << QStringLiteral("skin.json");
    return true;
}

}  // namespace

// Runs the whole job: pictures first, then the skin, then the resource lists. Returns 0 on
// success, 1 when a file can't be written and 2 for a wrong command line.
int main(int argc, char** argv) {
    // Must come before the application object, which chooses its platform plugin when constructed.
    // It replaces a value already in the environment, so the program needs no display on the build
    // machine.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Tested after the application is built because Qt takes its own options out of argc and argv.
    // What remains must be the program's name and OUT.
    if (argc != 2) {
        std::fprintf(stderr, "usage: orv-art OUT\n");
        return 2;
    }
    const QString sortie = QString::fromLocal8Bit(argv[1]);
    // The results of these two calls aren't tested: if a folder couldn't be made, the first save
    // into it fails and Ecrire reports the path.
    QDir().mkpath(sortie + QStringLiteral("/images"));
    QDir().mkpath(sortie + QStringLiteral("/skin"));
    QStringList fichiers;
    for (const Image& i : Table()) {
        QImage image = Fond(i.L, i.H);
        // The 6 to 1 ratio marks a strip of states; the gallery's strip has four, 64 x 16, so it
        // is recognised by its name. A plain picture given that ratio would be drawn as a strip
        // too. The cursors are 32 x 32 and pass on to the next test.
        if (i.Nom == u"GalerieBoutonRapide" || i.L == 6 * i.H) {
            DessinerBande(image, i);
        } else if (i.Hotspot.x() >= 0) {
            DessinerCurseur(image, i);
        } else {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing, false);
            Dessiner(p, i);
        }
        // A failure ends the run here, before either resource list is written.
        if (!Ecrire(image, sortie + QStringLiteral("/images/") + i.Nom + QStringLiteral(".png"))) return 1;
        fichiers << QStringLiteral("images/") + i.Nom + QStringLiteral(".png");
    }
    QStringList skin;
    if (!EcrireSkin(sortie + QStringLiteral("/skin"), skin)) return 1;
    // The lists come last, once the files they name are on disk. The names are relative to each
    // list: images.qrc sits in OUT and needs "images/" before each name, while skin.qrc lies
    // beside its files and takes them bare.
    if (!EcrireQrc(sortie + QStringLiteral("/images.qrc"), QStringLiteral("/"), fichiers) ||
        !EcrireQrc(sortie + QStringLiteral("/skin/skin.qrc"), QStringLiteral("/"), skin))
        return 1;
    return 0;
}
