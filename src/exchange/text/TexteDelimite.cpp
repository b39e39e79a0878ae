/*
 * Converts between one line of delimited text and its list of values, and the two functions mirror
 * each other. The splitter walks the line once with a single index, taking a quoted or a bare
 * value at each turn, and the joiner quotes just the values the splitter would otherwise cut or
 * misread.
 */
#include "exchange/text/TexteDelimite.h"

namespace orv {

QStringList DecouperLigneDelimitee(QStringView ALigne, QChar ASeparateur) {
    QStringList r;
    const qsizetype n = ALigne.size();
    qsizetype i = 0;
    while (i < n) {
        QString valeur;
        // Quotes count only at the start of a value: with ';', "x""y";z gives x"y and z, while a"b
        // stays as it is. Without a closing quote, the value runs to the end of the line.
        if (ALigne[i] == u'"') {
            ++i;
            while (i < n) {
                if (ALigne[i] == u'"') {
                    if (i + 1 < n && ALigne[i + 1] == u'"') {
                        valeur += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                valeur += ALigne[i++];
            }
            r.append(valeur);
            // Text between the closing quote and the separator forms the next value.
            if (i < n && ALigne[i] != ASeparateur) continue;
        } else {
            const qsizetype debut = i;
            while (i < n && ALigne[i] != ASeparateur) ++i;
            r.append(ALigne.mid(debut, i - debut).toString());
        }
        if (i < n) {
            ++i;  // the separator
            if (i == n) r.append(QString());
        }
    }
    return r;
}

QString JoindreLigneDelimitee(const QStringList& AValeurs, QChar ASeparateur, bool AProtegerFinsDeLigne) {
    // Written bare, a single empty value would be an empty line, which reads back as no value at
    // all.
    if (AValeurs.size() == 1 && AValeurs[0].isEmpty()) return QStringLiteral("\"\"");
    QString r;
    for (qsizetype k = 0; k < AValeurs.size(); ++k) {
        if (k > 0) r += ASeparateur;
        const QString& v = AValeurs[k];
        const bool proteger = v.contains(u'"') || v.contains(ASeparateur) ||
                              (AProtegerFinsDeLigne && (v.contains(u'\r') || v.contains(u'\n')));
        if (!proteger) {
            r += v;
            continue;
        }
        r += u'"';
        for (QChar c : v) {
            if (c == u'"') r += u'"';
            r += c;
        }
        r += u'"';
    }
    return r;
}

}  // namespace orv
