// The server's pictures: the named ones of the program's resources and the lettered ones
// drawn on them, taken into the window's image cache at launch.
#pragma once

#include <QStringList>
#include <cstdint>
#include <vector>

#include "foundation/runtime/ResourceString.h"

namespace orv {

// Letters of the lettered pictures.
ORV_RESOURCESTRING(ImagesServeur_RS_LettreA, u"A");
ORV_RESOURCESTRING(ImagesServeur_RS_LettreC, u"C");
ORV_RESOURCESTRING(ImagesServeur_RS_LettreD, u"D");
ORV_RESOURCESTRING(ImagesServeur_RS_LettreF, u"F");
ORV_RESOURCESTRING(ImagesServeur_RS_LettreG, u"G");
ORV_RESOURCESTRING(ImagesServeur_RS_LettreH, u"H");
ORV_RESOURCESTRING(ImagesServeur_RS_LettreI, u"I");
ORV_RESOURCESTRING(ImagesServeur_RS_LettreJ, u"J");
ORV_RESOURCESTRING(ImagesServeur_RS_LettreM, u"M");
ORV_RESOURCESTRING(ImagesServeur_RS_LettreP, u"P");
ORV_RESOURCESTRING(ImagesServeur_RS_LettreS, u"S");
ORV_RESOURCESTRING(ImagesServeur_RS_LettreV, u"V");

// The server's pictures: taken into the image cache at start, with their colour-blind
// variants declared.
const QStringList& ImagesServeur();
// The lettered pictures: one letter in bold "Arial" on a base picture.
struct ImageLettree {
    const char* Nom;
    const TResourceString& Lettre;
    uint32_t Couleur;  // platform colour value
    int Taille;
    const char* Base;
};
const std::vector<ImageLettree>& ImagesLettrees();

// Declares the colour-blind variants of the server's pictures.
void DeclarerVariantesImagesServeur();
// The pictures, and the processing that draws the lettered ones, into the image cache;
// nothing without one.
void EnregistrerImagesServeur();

}  // namespace orv
