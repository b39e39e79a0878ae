// The text forms of the values the web front end and the server exchange: typed value
// nodes of web entries, the value column of the web-publication settings and its SQL
// rows. The front end reads and writes these forms itself, so each one is kept exactly,
// including the odd ones (an open run dropped from a small set, values above 80 dropped
// when one is read).
//
// Every reader is total: a text it cannot read gives the default named on it (0, false,
// left, no style, the empty set), except StringToTColor, which raises EConvertError.
// Writers never fail.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/runtime/ClasseNonInstanciable.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/EnsembleCardinal.h"
#include "foundation/types/ConversionChaine.h"
#include "foundation/types/TypeDesc.h"
#include "foundation/types/TypeDomaine.h"

namespace orv {

// The small set of the front end: elements 0 to 87 in 11 bytes.
using TypeEnsembleHttp = TEnsembleOrdinal<0, 87>;
static_assert(sizeof(TypeEnsembleHttp) == 11);

class THttpChaine : public TClasseNonInstanciable {
public:
    // --- Pieces of a text cut at a separator
    // The text before the first whole occurrence of ASeparateur; ATexteADecoder keeps
    // what follows it. Without one (an empty separator never occurs) the whole text is
    // answered and ATexteADecoder becomes empty.
    static QString DecodageInformation(QString& ATexteADecoder, QStringView ASeparateur);
    // The next piece read as a number (decimal with a sign, or hexadecimal after "$");
    // false, the output unchanged, when it is none. The piece is taken out in every case.
    static bool DecoderCardinal(QString& ATexteADecoder, QStringView ASeparateur, uint32_t& ACardinal);
    static bool DecoderInteger(QString& ATexteADecoder, QStringView ASeparateur, int32_t& AInteger);
    static bool DecoderString(QString& ATexteADecoder, QStringView ASeparateur, QString& AString);

    // --- Scalars
    // True for "1" and for "true" in any case; false for every other text.
    static bool StringToBoolean(QStringView AValeur);
    static QString BooleanToString(bool AValeur);  // "true" / "false"
    // Decimal digits with "0" in front up to ATaille characters.
    static QString CardinalToString(uint32_t AValeur, uint32_t ATaille = 0);
    static QString IntegerToString(int32_t AValeur, uint32_t ATaille = 0);
    // Read on 64 bits; 0 for an unreadable or negative text, else the low 32 bits.
    static uint32_t StringToCardinal(QStringView AValeur);
    // Read on 64 bits; 0 for an unreadable text, else the low 32 bits.
    static int32_t StringToInteger(QStringView AValeur);
    // Shortest text of at most 15 significant digits, "," as decimal separator: fixed
    // from 0,0001 to below 1E15, else mantissa "E" exponent ("1E20", "1,5E-7").
    static QString DoubleToString(double AValeur);
    // "," is the only decimal separator; 0 for any other text or a value out of range.
    static double StringToDouble(QStringView AValeur);
    // Every "." and "," becomes the server locale's decimal separator.
    static QString FormaterNombre(QStringView AChaine);

    // --- Date-times
    // "DD/MM/YYYY", and with AAvecHeure and a time of day other than midnight
    // " HH:MM:SS" (milliseconds never written).
    static QString TDateTimeToString(TDateTime ADate, bool AAvecHeure);
    // Date "D/M/Y" ("." also separates), then with AAvecHeure the time "H:M:S" after a
    // blank, missing time parts 0. The year is taken as written. 0 for an empty text, a
    // missing or unreadable date part, an impossible date or time.
    static TDateTime StringToTDateTime(QStringView ADate, bool AAvecHeure);

    // --- Display values
    // "#RRGGBB"; a system colour (negative) is written as "#F0F0F0".
    static QString TColorToString(TColor ACouleur);
    // Raises EConvertError when the text does not give six hexadecimal digits.
    static TColor StringToTColor(QStringView ACouleur);
    static QString TAlignmentToString(TAlignment AValeur);
    // Exactly "taCenter" or "taRightJustify"; left for anything else.
    static TAlignment StringToTAlignment(QStringView AValeur);
    static QString TFontStylesToString(TFontStyles AValeur);
    // Each style whose name occurs anywhere in the text.
    static TFontStyles StringToTFontStyles(QStringView AValeur);

    // --- Week sets
    // 52 characters, the i-th "1" when week i is in the set.
    static QString TypeDomaineToString(TypeDomaine ADomaine);
    // Week i when the text's i-th character is "1"; characters past 52 are ignored.
    static TypeDomaine StringToTypeDomaine(QStringView AValeur);
    // The bracketed form with runs: "[1..5,8,10..12]", "[]".
    static QString TypeDomaineToStringCourte(TypeDomaine ADomaine);
    // The weeks read before a fault in the bracketed form stay.
    static TypeDomaine StringCourteToTypeDomaine(QStringView AValeur);

    // --- Sets of cardinals
    // "[3,7..9,12]": runs of two or more written first..last; "[]" when empty.
    static QString EnsembleCardinalToString(const TypeEnsembleCardinal& AEnsemble);
    // The bracketed form ("[a..b]" adds nothing when b < a), false at the first
    // unreadable item with the values before it kept; any other text is a bit string,
    // character i (from 0) "1" for value i, and reads true.
    static bool StringToEnsembleCardinal(QStringView AChaine, TypeEnsembleCardinal& AEnsemble);

    // --- The front end's small set
    // Elements 1 to ANombre in the bracketed form. A run is written when the first absent
    // element after it is met, so a run still open at ANombre is left out; element 0 is
    // never written.
    static QString TypeEnsembleToString(const TypeEnsembleHttp& AEnsemble, int32_t ANombre);
    // The bracketed or bit-string form of StringToEnsembleCardinal keeping values 0 to
    // 80; when the bracketed form is faulty, a bit string again with character i (from
    // 1) for element i, over ANombre characters at most.
    static TypeEnsembleHttp StringToTypeEnsemble(QStringView AChaine, int32_t ANombre);

    // The storage of a set value described by ATypeInfo, read as an unsigned
    // little-endian number, in decimal: the set holding the first and third elements
    // of a type starting on a multiple of 8 gives "5". Empty when ATypeInfo is no set
    // or its storage is wider than 8 bytes (sets of more than 32 elements are not used).
    static QString SetOfToString(const void* AValeur, const TypeDesc* ATypeInfo);
};

// The name the web handlers know it by.
using _THttpChaine = THttpChaine;

}  // namespace orv
