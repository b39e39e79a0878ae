// Text forms of simple values in settings files, exchange files and protocol texts:
// Booleans, zero-padded unsigned numbers, dates with an optional time, week sets, bit
// fields, text alignment, font styles and colours; and the tokeniser that cuts a text
// into fields one separator at a time.
//
// Conversions to text never fail. Parsers answer a default for a bad text, except
// StringToTDateTime and StringToTColor, which raise EConvertError. The Decode
// operations never raise: they answer false.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "foundation/runtime/ClasseNonInstanciable.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/types/TypeDomaine.h"

namespace orv {

using TypeChampsDeBits = std::vector<bool>;

// Display types of the user interface, as settings files name them.
enum class TAlignment : uint8_t { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

enum class TFontStyle : uint8_t { fsBold = 0, fsItalic = 1, fsUnderline = 2, fsStrikeOut = 3 };

// A set of font styles: bit k holds the style of ordinal k.
class TFontStyles {
public:
    constexpr TFontStyles() = default;
    constexpr TFontStyles(std::initializer_list<TFontStyle> styles) {
        for (TFontStyle s : styles) Inclure(s);
    }
    constexpr bool Contient(TFontStyle s) const { return (m_bits & Bit(s)) != 0; }
    constexpr void Inclure(TFontStyle s) { m_bits = uint8_t(m_bits | Bit(s)); }
    constexpr bool EstVide() const { return m_bits == 0; }
    constexpr bool operator==(const TFontStyles&) const = default;

private:
    static constexpr uint8_t Bit(TFontStyle s) { return uint8_t(1u << unsigned(s)); }
    uint8_t m_bits = 0;
};

// Red in the lowest byte, then green, then blue; the high byte takes no part in texts.
using TColor = int32_t;

class TMethodesConversionChaine : public TClasseNonInstanciable {
public:
    // "vrai" or "faux".
    static QString StrBoolean(bool AValeur);
    static QString BooleanToString(bool AValeur) { return StrBoolean(AValeur); }
    // True for "1", and for "TRUE" or "VRAI" in any letter case.
    static bool StringToBoolean(QStringView AValeur);

    // Decimal, left-padded with "0" to at least ALongueur characters.
    static QString StrCardinal(uint32_t AValeur, int ALongueur = 0);
    static QString CardinalToString(uint32_t AValeur, int ALongueur = 0) {
        return StrCardinal(AValeur, ALongueur);
    }
    // The decimal value, 0 to 4294967295; 0 for any other text.
    static uint32_t StringToCardinal(QStringView AValeur);

    // "dd/mm/yyyy", and with AAvecHeure and a time other than midnight " hh:nn:ss".
    static QString TDateTimeToString(TDateTime AValeur, bool AAvecHeure);
    // Day, month and year separated by "/", "." or the locale's date separator, then
    // with AAvecHeure the time as hours:minutes:seconds after a space. A missing or
    // invalid number counts as 0; an impossible date or time raises EConvertError.
    static TDateTime StringToTDateTime(QStringView AValeur, bool AAvecHeure);

    // 52 characters, the i-th "1" when week i is in the set, else "0".
    static QString TypeDomaineToString(TypeDomaine AValeur);
    // Week i (1 to 52) when character i is "1"; positions beyond the text are absent.
    static TypeDomaine StringToTypeDomaine(QStringView AValeur);
    static QString TypeChampsDeBitsToString(const TypeChampsDeBits& AValeur);

    static QString TAlignmentToString(TAlignment AValeur);
    static TAlignment StringToTAlignment(QStringView AValeur);
    // The names of the styles present, joined without separator: "fsBoldfsUnderline".
    static QString TFontStylesToString(TFontStyles AValeur);
    // Every style whose name occurs in the text (case-sensitive).
    static TFontStyles StringToTFontStyles(QStringView AValeur);
    // "#RRGGBB", upper-case hexadecimal.
    static QString TColorToString(TColor AValeur);
    // The inverse of TColorToString; raises EConvertError for a text that is not hexadecimal.
    static TColor StringToTColor(QStringView AValeur);

    // The field before the first ASeparateur; ATexteADecoder keeps what follows it, or
    // becomes empty when no separator is left. The search stops at a NUL character.
    // An empty separator answers the whole text and leaves it unchanged.
    static QString DecodeTexte(QString& ATexteADecoder, QStringView ASeparateur);
    // The typed decoders consume one field in every case; on a field that does not
    // convert they answer false and leave the output unchanged.
    static bool DecodeInteger(QString& ATexteADecoder, QStringView ASeparateur, int32_t& AInteger);
    // 0 to 4294967295; a negative field answers false.
    static bool DecodeCardinal(QString& ATexteADecoder, QStringView ASeparateur, uint32_t& ACardinal);
    static bool DecodeString(QString& ATexteADecoder, QStringView ASeparateur, QString& AString);
    // "1" or "true", "0" or "false", in any letter case.
    static bool DecodeBoolean(QString& ATexteADecoder, QStringView ASeparateur, bool& ABoolean);
};

}  // namespace orv
