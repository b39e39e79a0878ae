// Pictures from the program's resources, by name, with their colour-blind variants; text
// written on pictures; sizing of buttons and combo boxes to their text; gradients,
// hatchings and the parent's background under a transparent control; texts and paths cut
// to a width.
//
// The program's pictures are PNG files under ":/images/" (drawn at build time by orv-art);
// every graphic class loads from there, JPEG pictures from "NAME.jpg".
#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "foundation/runtime/ListeString.h"
#include "ui/kit/skin/Couleurs.h"

class QPainter;
class QWidget;
class QAbstractButton;
class QComboBox;
class QFontMetrics;

namespace orv {

// The graphic classes a picture is asked for in.
enum class TClasseGraphique : uint8_t { Bitmap, Png, Icone, Jpeg, Autre };
QString NomClasseGraphique(TClasseGraphique AClasse);

// The one place that makes a picture's transparent colour transparent: every pixel of that
// colour becomes clear, whatever the picture's format. Every picture drawn goes through it.
QImage ImageSansCouleurTransparente(const QImage& AImage, TColor ACouleur = clFuchsia);

// A picture of a class; Transparent tells that CouleurTransparente is not drawn.
struct TGraphique {
    TClasseGraphique Classe = TClasseGraphique::Png;
    QImage Image;
    bool Transparent = false;
    TColor CouleurTransparente = clFuchsia;
    int Largeur() const { return Image.width(); }
    int Hauteur() const { return Image.height(); }
    // The picture with its transparent colour made transparent, ready to draw.
    QImage ImageAffichable() const;
};

// Colour-blind variants. The mode is never turned on by this program.
extern bool ModeDaltonien;
void DeclarerVarianteDaltonien(TClasseGraphique AClasse, const QString& ANomRessource);
bool ExisteVarianteDaltonien(TClasseGraphique AClasse, const QString& ANom);
// The declared variants' keys ("%s-#%s": class name, resource name): the pictures that
// depend on the display mode.
const QStringList& VariantesDaltonien();
void OublierVariantesDaltonien();

// Whether the program's resources hold a picture of that name.
bool ExisteRessourceImage(const QString& ANom);
// A new graphic of the class from the resource of that name ("Daltonien" + name in
// colour-blind mode when a variant is declared); an empty 2 × 2 picture when the resource
// is missing; a graphic of another class comes back empty. Never null. The program's
// pictures are drawn on fuchsia: one without an alpha channel is transparent in fuchsia.
std::unique_ptr<TGraphique> ChargerGraphiqueRessource(TClasseGraphique AClasse, const QString& ANom);

// Writes the text centred on the graphic.
void EcrireTexteSurGraphique(TGraphique& AGraphique, const QString& ATexte, const QString& AFontName,
                             QFont::Weight AStyle, TColor AFontColor, int AFontSize);

// A picture produced on demand (the image cache keeps processors under a key).
class TTraitementImage {
public:
    virtual ~TTraitementImage() = default;
    virtual std::unique_ptr<TGraphique> Traitement() = 0;
};

// A resource picture with a text written on it.
class TTraitementImageEcriture : public TTraitementImage {
public:
    TTraitementImageEcriture(TClasseGraphique AClassGraphic, QString ANomRessource, QString ATexte,
                             QString AFontName, int AFontSize, TColor AFontColor, QFont::Weight AFontStyle)
        : FClassGraphic(AClassGraphic),
          FNomRessource(std::move(ANomRessource)),
          FTexte(std::move(ATexte)),
          FFontName(std::move(AFontName)),
          FFontSize(AFontSize),
          FFontColor(AFontColor),
          FFontStyle(AFontStyle) {}
    std::unique_ptr<TGraphique> Traitement() override;

private:
    TClasseGraphique FClassGraphic;
    QString FNomRessource, FTexte, FFontName;
    int FFontSize;
    TColor FFontColor;
    QFont::Weight FFontStyle;
};

class TKXPngImage {
public:
    TKXPngImage() = delete;
    // The picture over its transparent colour, that colour then made transparent.
    static QImage InitTransparentBitmap(const QImage& APng, TColor ATransparentColor);
};

class TKXRetaillageObjet {
public:
    TKXRetaillageObjet() = delete;
    static int LargeurTexteSelonPolice(const QFont& AFont, const QString& ATexte);
    static int HauteurTexteSelonPolice(const QFont& AFont, const QString& ATexte);
    // The charter's width of a button for a text that wide: 30 more, at least 75.
    static int LargeurBoutonCharte(int ALargeurTexte) { return std::max(ALargeurTexte + 30, 75); }
    static void RetaillerBoutonPourTexte(QAbstractButton* AButton, const QString& ATexte, bool ACharte);
    static void RetaillerComboFonctionContenu(QComboBox* ACombo, bool ACharte);
};

class TKXDessinerObjet {
public:
    TKXDessinerObjet() = delete;
    // Paints the parent's background under a transparent control.
    static void DoTrans(QPainter& APainter, QWidget* AControl, bool APaint);
    // A gradient through the colours over a rectangle whose top-left is the origin.
    static void DrawGradient(QPainter& APainter, const QRect& ARect, const QList<TColor>& ACouleurs,
                             bool AHorizontal);
    // Diagonal stripes; a negative top, left or bottom raises std::out_of_range.
    static void DessinerHachures(QImage& ABitmap, const QRect& ARect, int AEspacement, int AEpaisseur,
                                 TColor ACouleur);
};

// How a text is measured: the width of a text on a canvas.
using TMesureTexte = std::function<int(const QString&)>;
TMesureTexte MesureSelonPolice(const QFont& AFont);

class TKXEcrireTexte {
public:
    TKXEcrireTexte() = delete;
    // Qt alignment and text flags; centring is dropped when the text does not fit.
    static void AfficherChaineDansCanvas(QPainter& APainter, QRect ARect, int AFormat, const QString& AText);
    static QString DoublerEperluette(const QString& ACaption) {
        return QString(ACaption).replace(u'&', QStringLiteral("&&"));
    }
    // Cuts the text and adds the suffix so that it fits; the text unchanged when no
    // prefix fits. No measure: nothing done.
    static void Truncate(QString& AChaine, const TMesureTexte& AMesure,
                         const QString& AStrAAjouterSiDepassement, int ATaille);
    // Keeps the root ("/" or "//host/share/"), "...", the last folder and the file name as
    // long as they fit.
    static QString TruncatePath(const QString& APath, const TMesureTexte& AMesure, int ATaille);

    // Word wrapping on ALargeurMax: the trimmed text is cut after the last separator (any
    // character of ASeparateur) that lets a line fit, line after line, into AListe. A word
    // wider than the width is broken into pieces that fit; the answer is then false. An
    // empty text adds one empty line. False without adding anything when the list is
    // missing or a piece left after a separator is empty.
    static bool DecomposerTexte(const TMesureTexte& AMesure, const QString& AChaineADecouper, int ALargeurMax,
                                const QString& ASeparateur, QStringList* ATableauChaine);
    // The same for each paragraph (cut at CR LF) into the same list; true when every
    // paragraph was wrapped without breaking a word.
    static bool DecomposerTexteAvecRetourChariot(const TMesureTexte& AMesure, const QString& AChaineADecouper,
                                                 int ALargeurMax, const QString& ASeparateur,
                                                 QStringList* ATableauChaine);
    // The list is emptied first.
    static bool DecomposerTexteAvecRetourChariot(const TMesureTexte& AMesure, const QString& AChaineADecouper,
                                                 int ALargeurMax, const QString& ASeparateur,
                                                 TypeListeString* ATableauChaine);
};

}  // namespace orv
