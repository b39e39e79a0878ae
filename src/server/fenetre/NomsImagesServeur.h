// The names of the server's own pictures, which the picture generator also draws in
// colour-blind variants. Header only: the generator runs before the server is built.
#pragma once

namespace orv {

// Holds one constant table of picture names that needs no include and no link step, so a separate
// tool and the server can read the same list. The length comes from the initialiser, and there is
// no closing null entry: walk the table with a range-for or std::size, not up to a null pointer.
// Entries are unique and sorted without regard to case, which is why "i+Rouge" stands between
// "EtatEnEchec" and "PinceauBleu"; a new name goes in at its place, with no count to change. Some
// names hold '&' or '+', which must be escaped wherever they enter a URL query.
inline constexpr const char* cNomsImagesServeur[] = {"AbsProfMotifAdministratif",
                                                     "AbsProfMotifPersonnel",
                                                     "CoursExportSMCours",
                                                     "CoursExportSMCours&Service",
                                                     "CoursExportSMCours&ServiceRouge",
                                                     "CoursExportSMCoursRouge",
                                                     "CoursExportSTSExportable",
                                                     "CoursExportSTSNonExportable",
                                                     "CoursPerso",
                                                     "CoursPersoFils",
                                                     "CoursPersoFilsMalPrecise",
                                                     "CoursPersoMalPrecise",
                                                     "DiagFicheCoursDemiIndispo",
                                                     "DiagFicheCoursDemiIndispoOptionnelle",
                                                     "DiagFicheCoursDemiVoeu",
                                                     "DiagFicheCoursIndispo",
                                                     "DiagFicheCoursIndispoOptionnelle",
                                                     "DiagFicheCoursVoeu",
                                                     "EtatEnEchec",
                                                     "i+Rouge",
                                                     "i+Vert",
                                                     "PinceauBleu",
                                                     "PinceauBleuClair",
                                                     "PinceauMagenta",
                                                     "PinceauOrange",
                                                     "PinceauRouge",
                                                     "PinceauVert",
                                                     "PinceauViolet",
                                                     "RencontrePasDeRencontre",
                                                     "RencontrePrioritaire",
                                                     "RencontreSouhaitee",
                                                     "VerrouRouge",
                                                     "VerrouRougeBarre",
                                                     "VerrouRougePetit",
                                                     "VerrouVert"};

}  // namespace orv
