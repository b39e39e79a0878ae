// Shaping of a memo text for display in lists and grids, where a memo of several lines
// must fit one cell.
#pragma once

#include <QString>
#include <QStringList>

namespace orv {

// What TexteMemoMisEnForme makes of a memo.
enum TypeMiseEnFormeMemo : int {
    MemoSurUneLigne = 1,    // every line break (LF CR, CR LF, LF, CR) becomes the separator
    MemoPremiereLigne = 2,  // the text before the first CR or LF; ACoupe tells it was cut
    MemoLigneChoisie = 3,   // line ANumeroLigne (from 0), the whole text when there is none
};

// The lines of a memo, split at CR LF, CR or LF; a break at the very end opens no
// further line, so "" has none.
QStringList LignesDuMemo(const QString& ATexte);

// AResultat is the memo shaped by AMode; any other mode leaves it unchanged. ACoupe is
// set only when the first-line mode dropped something.
void TexteMemoMisEnForme(const QString& ATexte, int AMode, const QString& ASeparateur, int ANumeroLigne,
                         QString& AResultat, bool& ACoupe);

}  // namespace orv
