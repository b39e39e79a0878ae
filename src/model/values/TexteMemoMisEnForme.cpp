/*
 * Cuts memo texts down for display in one cell. The shaping function starts from the whole text
 * and lets the mode replace it, so an unknown mode or a line number out of range returns the memo
 * unchanged. Only the chosen-line mode goes through the line splitter.
 */
#include "model/values/TexteMemoMisEnForme.h"

namespace orv {

QStringList LignesDuMemo(const QString& ATexte) {
    QStringList lignes;
    qsizetype debut = 0;
    const qsizetype n = ATexte.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = ATexte.at(i);
        if (c != u'\r' && c != u'\n') continue;
        lignes << ATexte.mid(debut, i - debut);
        // CR LF is one break: without this skip "a\r\nb" would give an empty line between "a" and
        // "b".
        if (c == u'\r' && i + 1 < n && ATexte.at(i + 1) == u'\n') ++i;
        debut = i + 1;
    }
    // After a final break debut equals n, so nothing is added; "a\n\nb" still gives "a", "" and
    // "b".
    if (debut < n) lignes << ATexte.mid(debut);
    return lignes;
}

void TexteMemoMisEnForme(const QString& ATexte, int AMode, const QString& ASeparateur, int ANumeroLigne,
                         QString& AResultat, bool& ACoupe) {
    AResultat = ATexte;
    ACoupe = false;
    switch (AMode) {
        case MemoSurUneLigne:
            // LF CR first: in CR LF CR LF the middle pair goes first, so three separators.
            AResultat.replace(QStringLiteral("\n\r"), ASeparateur);
            AResultat.replace(QStringLiteral("\r\n"), ASeparateur);
            AResultat.replace(u'\n', ASeparateur);
            AResultat.replace(u'\r', ASeparateur);
            break;
        case MemoPremiereLigne:
            for (qsizetype i = 0; i < ATexte.size(); ++i) {
                if (ATexte.at(i) == u'\r' || ATexte.at(i) == u'\n') {
                    AResultat = ATexte.left(i);
                    // Set even when the break ends the memo: "abc\n" gives "abc" and true.
                    ACoupe = true;
                    break;
                }
            }
            break;
        case MemoLigneChoisie: {
            const QStringList lignes = LignesDuMemo(ATexte);
            if (ANumeroLigne >= 0 && ANumeroLigne < lignes.size()) AResultat = lignes.at(ANumeroLigne);
            break;
        }
        default:
            break;
    }
}

}  // namespace orv
