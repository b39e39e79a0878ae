// The identity card of a base: its main counts, two dates and the name of the base it
// was made from, carried as XML text in the properties block each time the base is
// written. TFormateurXml is the small formatter it is written and read through.
#pragma once

#include <libxml/tree.h>

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/runtime/DateHeure.h"
#include "foundation/types/FormateurTexte.h"

namespace orv {

class TBaseXiOV;

ORV_RESOURCESTRING(FormateurXml_RS_BalisesDiscordantes,
                   u"Des balises XML ouvrantes et fermantes ne concordent pas.");
ORV_RESOURCESTRING(FormateurXml_RS_XmlMalForme, u"XML mal formé");
ORV_RESOURCESTRING(FormateurXml_RS_NoeudInattendu, u"Type de noeud inattendu");

// The text begins with U+FEFF and the XML header; every value is an element's text.
// Reading parses the whole stream first (through the shared XML reader: no DTD, no
// entities, no network, a size cap), then walks its elements and texts in document order.
class TFormateurXml : public TCustomFormateurTexte {
    ORV_CLASSE(TFormateurXml, TCustomFormateurTexte)
public:
    // A null stream: one of its own in memory.
    explicit TFormateurXml(TStream* AFlux = nullptr, bool APossedeFlux = false);
    ~TFormateurXml() override;

    // The text with &, < and > escaped.
    int32_t WriteString(const QString& v) override;
    // "<" + name + ">", the name kept open.
    int32_t WriteBeginBlock(const QString& ANom);
    // Closes the last open element; none open raises "Des balises XML ouvrantes et
    // fermantes ne concordent pas.".
    int32_t WriteEndBlock() override;
    // The current node must be the element ANom ("Type de noeud inattendu" otherwise);
    // moves past it. Text that is not well-formed XML raises "XML mal formé".
    int32_t ReadBeginBlock(const QString& ANom);
    int32_t ReadEndBlock() override { return 0; }
    // The current text node's text, moving past it; an empty text, staying, when the
    // current node is no text (or every node has been read).
    int32_t LireTexte(QString& ATexte) override;

private:
    void Analyser();

    std::vector<QString> FOuverts;    // names of the open elements, innermost last
    xmlDocPtr FDocument = nullptr;    // owned
    std::vector<xmlNodePtr> FNoeuds;  // elements and texts in document order, into FDocument
    size_t FCourant = 0;
    bool FAnalyse = false;
};

// The card's values, in their order.
class TCarteIdentiteOV : public TObjetSerialisable {
    ORV_CLASSE(TCarteIdentiteOV, TObjetSerialisable)
public:
    static constexpr int cNombreComptes = 17;
    // The element names of the counts, in order.
    static const std::array<const char16_t*, cNombreComptes>& NomsComptes();

    explicit TCarteIdentiteOV(bool ALibererAZero = false) : TObjetSerialisable(ALibererAZero) {}
    // As elements; AFormatter must be a TFormateurXml (EInvalidCast otherwise).
    void Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    std::array<uint32_t, cNombreComptes> Comptes{};
    TDateTime DateConstruction = 0;
    TDateTime DateEcriture = 0;
    QString NomBaseOriginal;
};

class TCarteIdentiteBaseOV : public TCarteIdentiteOV {
    ORV_CLASSE(TCarteIdentiteBaseOV, TCarteIdentiteOV)
public:
    using TCarteIdentiteOV::TCarteIdentiteOV;
    // Every value from the base; the writing date is now, the construction date 0.
    void Remplir(TBaseXiOV& ABase, const QString& ANomBaseOriginal);
};

// The card of ABase made from ANomBaseOriginal, as XML text.
QString TexteCarteIdentiteBase(TBaseXiOV& ABase, const QString& ANomBaseOriginal);
// The card serialised as XML text.
QString TexteCarteIdentite(TCarteIdentiteOV& ACarte);

}  // namespace orv
