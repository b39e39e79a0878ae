// Small text services: whole streams read and written as text with their encoding,
// SGML and XML character entities replaced and decoded, text escaped for XML, line
// breaks converted and text wrapped at a width.
#pragma once

#include <QBuffer>
#include <QHash>
#include <QString>
#include <cstdint>
#include <map>

#include "foundation/runtime/ResourceString.h"
#include "platform/CodePage.h"
#include "platform/FluxFichier.h"

namespace orv {

ORV_RESOURCESTRING(EntiteSgml_RS_EntiteNonTerminee_SD,
                   u"Une entité n'est pas terminée dans la chaîne '%0:s' à la position %1:d");
ORV_RESOURCESTRING(EntiteSgml_RS_EntiteHorsBorne_SSD,
                   u"L'entité '&#%0:s;' est invalide, chaîne '%1:s', position %2:d");
ORV_RESOURCESTRING(EntiteSgml_RS_EntiteInconnue_S, u"L'entité '%s' est inconnue");

// Whole-content reading and writing, shared by the file and the memory stream.
//
// LireContenu reads the whole stream from its beginning, whatever its position; a
// byte-order mark chooses the encoding and is skipped, otherwise AEncodageParDefaut is
// used. Answers the size of the stream in bytes. The second form answers the encoding
// used in AEncodageEffectif, releasing (LibererEncodage) what it held on entry; the
// caller releases the answer the same way.
//
// EcrireContenu cuts the stream to 0 bytes, then writes the encoding's byte-order mark
// (when it has one) and the encoded text; an empty text writes nothing at all.
// Answers the number of bytes written, mark included.
//
// Both raise EReadError or EWriteError when the stream fails.
class TFichierTexte : public platform::FluxFichier {
public:
    using platform::FluxFichier::FluxFichier;
    // Opens the file at once, raising EFOpenError (EFCreateError for a new file) on failure.
    TFichierTexte(const QString& ANomFichier, QIODevice::OpenMode AMode);

    int64_t LireContenu(QString& AContenu, TEncoding* AEncodageParDefaut);
    int64_t LireContenu(QString& AContenu, TEncoding* AEncodageParDefaut, TEncoding*& AEncodageEffectif);
    int64_t EcrireContenu(const QString& AContenu, TEncoding* AEncodage);
};

// A memory stream, open for reading and writing from its creation.
class TFluxMemoireTexte : public QBuffer {
public:
    TFluxMemoireTexte();

    int64_t LireContenu(QString& AContenu, TEncoding* AEncodageParDefaut);
    int64_t LireContenu(QString& AContenu, TEncoding* AEncodageParDefaut, TEncoding*& AEncodageEffectif);
    int64_t EcrireContenu(const QString& AContenu, TEncoding* AEncodage);
};

// A set of named character entities ("&amp;" for 38...). The SGML set knows the
// quotation mark, the ampersand and the less- and greater-than signs.
class TEntitesSgml {
public:
    TEntitesSgml();
    virtual ~TEntitesSgml() = default;

    // Adds or replaces the entity of a character (written with "&" and ";").
    void SetVal(uint32_t ACaractere, const QString& AValeur);
    // The character's named entity, else "&#" + its decimal code + ";".
    QString EntiteDuCaractere(char16_t ACaractere) const;
    // Every named entity made numeric; numeric ones are checked and kept.
    // Raises EConvertError for an unterminated, out-of-range or unknown entity.
    QString RemplacerNomsEntitesParCodes(const QString& AChaine) const;
    // Every numeric entity whose code has a name made named; raises as above.
    QString RemplacerCodesEntitesParNoms(const QString& AChaine) const;

private:
    enum class Sens { NomsVersCodes, CodesVersNoms };
    QString Remplacer(const QString& AChaine, Sens ASens) const;

    std::map<uint32_t, QString> FDict;  // character code -> entity text
    QHash<QString, uint32_t> FRevDict;  // entity text (exact case) -> character code
};

// The XML set: the SGML set and the apostrophe.
class TEntitesXml : public TEntitesSgml {
public:
    TEntitesXml();
};

enum TTextLineBreakStyle { tlbsLF, tlbsCRLF };

// "&", "<", ">" made entities, and the double quote too with AAvecGuillemets; the
// apostrophe never.
QString EchapperCaracteresXml(const QString& AChaine, bool AAvecGuillemets);
// A text the encoding carries unchanged: each character it cannot carry is replaced,
// everywhere in the text, by its entity.
QString RemplacerCaracteresNonEncodables(const QString& AChaine, const TEncoding* AEncodage,
                                         const TEntitesSgml& AEntites);
// Entities made characters. With AConserverAscii, entities of codes below 128 stay
// (as names where they have one), so that markup characters stay escaped.
QString DecoderEntites(const QString& AChaine, const TEntitesSgml& AEntites, bool AConserverAscii);
// Every CR LF preceded by "<br>".
QString SautsDeLigneEnHtml(const QString& AChaine);
// Every line break (CR LF, CR or LF) made the style's break.
QString AjusterSautsDeLigne(const QString& AChaine, TTextLineBreakStyle AStyle);
QString NormaliserSautsDeLigne(const QString& AChaine);  // CR LF
// The text wrapped at ALargeur characters (at least 1): lines are cut after their last
// blank within the width, or at the width when they have none, and ASeparateur goes
// between them. A text no longer than the width is answered unchanged.
QString CouperLignes(const QString& AChaine, const QString& ASeparateur, int ALargeur);
QString CouperLignesSelonStyle(const QString& AChaine, int ALargeur, TTextLineBreakStyle AStyle);
QString CouperLignesStyleParDefaut(const QString& AChaine, int ALargeur);

}  // namespace orv
