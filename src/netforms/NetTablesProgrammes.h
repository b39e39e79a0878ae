// Net forms of the teaching programmes, their items, their links to resources and
// subjects, the documents teachers attach and their links to items; and of the
// establishments, their kinds and the print formats, with the main establishment and the
// three standard kinds a base starts with.
#pragma once

#include <QString>
#include <span>

#include "foundation/runtime/ResourceString.h"
#include "netforms/NetBaseOV.h"

namespace orv {

ORV_RESOURCESTRING(NetTableOV_GenreEtablissement_RS_GenreEtablissementCentreFormation,
                   u"Centre de formation");
ORV_RESOURCESTRING(NetTableOV_GenreEtablissement_RS_GenreEtablissementUniversite, u"Université");
ORV_RESOURCESTRING(NetTableOV_GenreEtablissement_RS_GenreEtablissementLycee, u"Lycée");

// The standard kinds of establishment, in the order they are made.
std::span<const TResourceString* const> GenresEtablissementInitiaux();

// Declares the net forms of the five programme tables on the net base.
void DeclarerFormesNetProgrammes();
// Declares the net forms of the three establishment tables on the net base.
void DeclarerFormesNetEtablissements();

}  // namespace orv
