// The reading and writing rules of delimited text, shared by the text formats and by the
// list field kinds: values between double quotes keep separators and doubled quotes;
// every line is one record.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace orv {

// The end of every line the formats write.
inline QString FinLigneCRLF() {
    return QStringLiteral("\r\n");
}

// Splits one line. An empty line gives no value; a separator that ends the line adds an
// empty value after it; text after a closing quote starts the next value.
QStringList DecouperLigneDelimitee(QStringView ALigne, QChar ASeparateur);

// Joins values into one line. A value holding a double quote or the separator is quoted
// with its quotes doubled; with AProtegerFinsDeLigne, one holding CR or LF is quoted too.
// A line of one empty value is written as two double quotes.
QString JoindreLigneDelimitee(const QStringList& AValeurs, QChar ASeparateur,
                              bool AProtegerFinsDeLigne = true);

}  // namespace orv
