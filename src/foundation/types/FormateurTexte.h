// Text formatters: every typed value written as text through one operation,
// EcrireTexte, and read back from texts that LireTexte supplies. The journals write
// through TFormateurTexte, which puts each value on its own indented line.
//
// Writing follows the formatter rule: the answer is the number of bytes written, or -1
// for a short write when the formatter does not raise (it raises EWriteError when it
// does). Reading raises EConvertError for a text that is not a value of the asked type.
#pragma once

#include <QLocale>
#include <QString>

#include "foundation/types/Formatter.h"
#include "platform/Locale.h"

namespace orv {

ORV_RESOURCESTRING(FormateurTexte_RS_BooleenIncorrect, u"'%s' n'est pas une valeur booléenne");
ORV_RESOURCESTRING(FormateurTexte_RS_NombreCaracteres,
                   u"L'expression \"%s\" n'a pas le nombre de caractères attendu.");
ORV_RESOURCESTRING(FormateurTexte_RS_MauvaisFormat, u"Mauvais format");
ORV_RESOURCESTRING(FormateurTexte_RS_GuidIncorrect, u"'%s' n'est pas un GUID correct");

class TCustomFormateurTexte : public TCustomFormatter {
    ORV_CLASSE(TCustomFormateurTexte, TCustomFormatter)
public:
    // `enTete` is written before the first text of an empty stream (a stream at
    // position 0).
    TCustomFormateurTexte(const TEncoding* encoding, bool raiseOnError, TStream* stream, bool ownsStream,
                          const QString& enTete, IInterface* conteneur = nullptr);

    // Writes the text in the formatter's encoding; nothing for an empty text (0).
    virtual int32_t EcrireTexte(const QString& texte);
    // The next text to read; this class reads nothing and answers 0.
    virtual int32_t LireTexte(QString& texte);

    int32_t WriteBoolean(bool v) override;
    int32_t ReadBoolean(bool& v) override;
    int32_t WriteChar(char16_t v) override;
    int32_t ReadChar(char16_t& v) override;
    int32_t WriteShortInt(int8_t v) override { return EcrireTexte(QString::number(v)); }
    int32_t ReadShortInt(int8_t& v) override { return LireEntier(v); }
    int32_t WriteSmallInt(int16_t v) override { return EcrireTexte(QString::number(v)); }
    int32_t ReadSmallInt(int16_t& v) override { return LireEntier(v); }
    int32_t WriteInteger(int32_t v) override { return EcrireTexte(QString::number(v)); }
    int32_t ReadInteger(int32_t& v) override { return LireEntier(v); }
    int32_t WriteInt64(int64_t v) override { return EcrireTexte(QString::number(v)); }
    int32_t ReadInt64(int64_t& v) override { return LireEntier(v); }
    int32_t WriteByte(uint8_t v) override { return EcrireTexte(QString::number(v)); }
    int32_t ReadByte(uint8_t& v) override { return LireEntier(v); }
    int32_t WriteWord(uint16_t v) override { return EcrireTexte(QString::number(v)); }
    int32_t ReadWord(uint16_t& v) override { return LireEntier(v); }
    int32_t WriteCardinal(uint32_t v) override { return EcrireTexte(QString::number(v)); }
    int32_t ReadCardinal(uint32_t& v) override { return LireEntier(v); }
    int32_t WriteSingle(float v) override { return EcrireTexte(TexteReel(v)); }
    int32_t ReadSingle(float& v) override;
    int32_t WriteDouble(double v) override { return EcrireTexte(TexteReel(v)); }
    int32_t ReadDouble(double& v) override { return LireReel(v); }
    int32_t WriteExtended(double v) override { return EcrireTexte(TexteReel(v)); }
    int32_t ReadExtended(double& v) override { return LireReel(v); }
    int32_t WriteDateTime(TDateTime v) override;
    int32_t ReadDateTime(TDateTime& v) override;
    int32_t WriteString(const QString& v) override { return EcrireTexte(v); }
    int32_t ReadString(QString& v) override { return LireTexte(v); }
    int32_t WriteGUID(const TGUID& v) override { return EcrireTexte(v.ToString()); }
    int32_t ReadGUID(TGUID& v) override;
    // Enumerations by the name of their value; other kinds as the base formatter.
    int32_t Write(const void* valeur, const TypeDesc* typeInfo) override;
    int32_t Read(void* valeur, const TypeDesc* typeInfo) override;
    int32_t WriteBeginBlock() override { return 0; }
    int32_t ReadBeginBlock() override { return 0; }
    int32_t WriteEndBlock() override { return 0; }
    int32_t ReadEndBlock() override { return 0; }

    // A real in the general format: 15 significant digits, "." as separator, the
    // exponent form ("1E20", "1E-7") for values of more than 15 integer digits or
    // below 0.00001.
    static QString TexteReel(double v);
    // Takes `chiffres` digits from `texte` at `position`, first skipping anything that
    // is not a digit; raises EConvertError "Mauvais format" when the text runs out.
    static int ExtraireNombre(const QString& texte, qsizetype& position, int chiffres);

protected:
    QString FEnTete;                 // written before the first text of an empty stream
    const TFormatSettings& FFormat;  // decimal separator "."

private:
    template <class T>
    int32_t LireEntier(T& v);
    int32_t LireReel(double& v);
    static int64_t EntierDeTexte(const QString& texte, int64_t min, int64_t max);
};

// One value per line, each indented by the current depth of blocks.
class TFormateurTexte : public TCustomFormateurTexte {
    ORV_CLASSE(TFormateurTexte, TCustomFormateurTexte)
public:
    TFormateurTexte(const TEncoding* encoding, bool raiseOnError, TStream* stream, bool ownsStream,
                    const QString& enTete, const QString& indentation);

    // Current indentation + text + CR LF.
    int32_t EcrireTexte(const QString& texte) override;
    // Writes the name as a line (nothing when empty), then indents one unit more.
    int32_t WriteBeginBlock(const QString& nom);
    int32_t WriteBeginBlock() override { return WriteBeginBlock(QString()); }
    int32_t WriteEndBlock() override;
    int32_t ReadBeginBlock() override;
    int32_t ReadEndBlock() override;

    const QString& IndentationCourante() const { return FIndentationCourante; }

private:
    void Desindenter();

    QString FIndentation;          // the unit added by each block
    QString FIndentationCourante;  // the current depth's indentation
};

}  // namespace orv
