// Resource strings: every user-visible text of the server is declared once with its
// French source text and read through the one accessor LoadResString, which asks the
// translation dictionary of the current language (when one is installed) by name.
//
//   ORV_RESOURCESTRING(KxAppli_RS_NonInitialisee, u"Kestrany : Application non initialisée");
//   throw Exception(LoadResString(KxAppli_RS_NonInitialisee));
#pragma once

#include <QString>
#include <functional>

namespace orv {

struct TResourceString {
    const char* Nom;        // unit + "_" + short name, the key of translations
    const char16_t* Texte;  // French source text
};

// Answers the text of the current language, or the French source text when no
// translation exists. Never raises.
QString LoadResString(const TResourceString& rs);

// The translation lookup that LoadResString consults; answers an empty text when it has
// no translation. Installed by the translation dictionary; nullptr restores French.
using TTraducteurRessources = std::function<QString(const char* nom)>;
void DefinirTraducteurRessources(TTraducteurRessources traducteur);

}  // namespace orv

#define ORV_RESOURCESTRING(Name, Text)             \
    inline constexpr ::orv::TResourceString Name { \
#Name, Text                                \
    }
