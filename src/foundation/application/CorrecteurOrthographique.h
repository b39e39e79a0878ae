// The spelling checker's language: which language, and which settings file beside the
// program, the checker of the text editors works with. The checker comes with the
// interface kit; until then the choice made at start is kept here for it to read.
//
// Main thread only.
#pragma once

#include <QString>
#include <cstdint>

namespace orv {

struct TypeLangueCorrecteur {
    uint8_t Numero = 0;            // 0 French, 1 Italian, 2 Dutch, 3 German, 4 English
    QString Code;                  // "FR", "IT", "NL", "DE", "EN"
    QString FichierConfiguration;  // in the program's folder
};

// Chooses the checker's language; any number but 0 to 4 is French.
void ChoisirLangueCorrecteur(uint8_t ALangue);
// The language chosen last; French until a choice is made.
TypeLangueCorrecteur LangueCorrecteur();

}  // namespace orv
