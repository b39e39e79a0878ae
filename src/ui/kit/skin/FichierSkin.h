// The skin file: a binary Qt resource holding "skin.json" and the element pictures. The
// description names each element's picture, its rectangle per state, margins, transparent
// colour, font, text colours and fill. A file that does not parse, or whose rectangles leave
// their picture, counts as not installed.
#pragma once

#include <QImage>
#include <QList>
#include <QMap>
#include <QMargins>
#include <QRect>
#include <QString>

#include "ui/kit/skin/Couleurs.h"

namespace orv {

// How an element fills a larger area from its state rectangle.
enum class TypeRemplissageSkin : uint8_t { Etirer, Paver, NeufParties };

struct TElementSkin {
    QString Nom;
    QString Image;  // name of its picture among the skin pictures
    QMap<QString, QRect> Etats;
    QMargins Marges;
    TColor CouleurTransparente = clFuchsia;
    QString Police = QStringLiteral("Arial");
    int TaillePolice = 8;
    bool Gras = false;
    QMap<QString, TColor> CouleursTexte;
    TypeRemplissageSkin Remplissage = TypeRemplissageSkin::Etirer;
};

// A picture of the skin file, under its name.
struct TImageSkin {
    QString Nom;
    QImage Image;
};

struct TContenuSkin {
    int JeuReference = 4;
    QList<TImageSkin> Images;
    QList<TElementSkin> Elements;
};

class TFichierSkin {
public:
    TFichierSkin() = delete;
    inline static const QString Format = QStringLiteral("orv-skin");
    static constexpr int Version = 1;
    // Reads the skin file; false, with the reason, when it is missing or not well formed.
    static bool Charger(const QString& AChemin, TContenuSkin& AContenu, QString& AErreur);
    // The same from the description and the pictures by file name (the reader of the
    // resource and of tests).
    static bool Decoder(const QByteArray& AJson, const std::function<QImage(const QString&)>& AImage,
                        TContenuSkin& AContenu, QString& AErreur);
};

}  // namespace orv
