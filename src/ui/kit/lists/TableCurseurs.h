// The kit's cursors: their identifiers, the names of their pictures (drawn by orv-art into
// ":/images/") and their hotspots. Plain data, so that the picture generator reads the same
// table as the program.
#pragma once

namespace orv {

struct TDefinitionCurseur {
    int Id;
    const char* Nom;
    int HotspotX, HotspotY;  // in the 32 x 32 picture
};

// The grid's hint cursor by default: the right-click cursor.
constexpr int cCurseurClicDroit = 2;

// Arrows point at their top-left corner; the brushes at their tip, bottom left; the others
// at their middle.
inline constexpr TDefinitionCurseur cCurseursKit[] = {
    {1, "CurseurDoubleClic", 1, 1},
    {2, "CurseurClicDroit", 1, 1},
    {3, "CurseurFlecheAvecPoigneeVersLeBas", 1, 1},
    {4, "CurseurFlecheAvecPoigneeVersLeHaut", 1, 1},
    {5, "CurseurFlecheAvecPoigneeDoubleVerticale", 1, 1},
    {6, "CurseurFlecheAvecPoigneeVersLaDroite", 1, 1},
    {7, "CurseurFlecheAvecPoigneeVersLaGauche", 1, 1},
    {8, "CurseurFlecheAvecPoigneeDoubleHorizontale", 1, 1},
    {9, "CurDeplacerFichier", 1, 1},
    {10, "CurRangerFichier", 1, 1},
    {11, "CurDetruireFichier", 1, 1},
    {12, "CurseurAbsence", 1, 1},
    {13, "CurseurRetard", 1, 1},
    {14, "CurseurEclusion", 1, 1},
    {15, "CurseurSensInterdit", 15, 15},
    {16, "CurseurPinceau", 2, 29},
    {17, "CurseurPinceauBleu", 2, 29},
    {18, "CurseurPinceauMagenta", 2, 29},
    {19, "CurseurPinceauViolet", 2, 29},
    {20, "CurseurPinceauBleuClair", 2, 29},
    {21, "CurseurPinceauOrange", 2, 29},
    {22, "CurseurPinceauRouge", 2, 29},
    {23, "CurseurPinceauVert", 2, 29},
    {24, "CurseurCliclong", 1, 1},
    {25, "CurseurMainOuverte", 15, 15},
    {26, "CurseurCreationCours", 1, 1},
    {27, "CurseurInfirmerie", 1, 1},
    {28, "CurseurClic", 1, 1},
    {29, "CurseurPinceauGris", 2, 29},
    {30, "CurseurAssistantActive", 1, 1},
    {31, "CurseurPeriodeCloturee", 1, 1},
    {32, "CurseurPinceauBlanc", 2, 29},
    {33, "CurseurCtrl+Clic", 1, 1},
    {34, "CurseurInclureDans", 1, 1},
    {35, "CurseurDeplacerIci", 1, 1},
};

}  // namespace orv
