// Reading XML that comes from outside (a file, a stream): the one way every part of the
// server parses such text. No DTD is loaded, no entity is expanded, the network is never
// reached, and text above the size cap is refused before it is parsed.
#pragma once

#include <libxml/tree.h>

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "foundation/runtime/ResourceString.h"

namespace orv {

// The cap the settings document and the identity card read under.
inline constexpr int64_t cTailleMaximaleDocumentXml = 16 * 1024 * 1024;

// The most attributes one element may carry. The parser checks each attribute of an
// element against all those before it, so its time grows with the square of their count:
// 200,000 attributes in a 2.3 MB document held the server for two minutes, while no
// document the system writes or receives gives an element more than a few dozen.
inline constexpr int cAttributsParElementMaximum = 1024;

ORV_RESOURCESTRING(DocumentXml_RS_TropDAttributs,
                   u"Document XML refusé : un élément porte plus de %d attributs");

// Empty when the text keeps within the bounds above; otherwise why it is refused. Read
// from the bytes alone, before any parsing (UTF-8, or UTF-16 with or without its mark).
QString DepassementDocumentXml(QByteArrayView AOctets);

// The document held in AOctets, or nullptr when they are larger than ATailleMaximale, go
// past the bounds above or are not well-formed XML. The caller frees it with xmlFreeDoc.
xmlDocPtr LireDocumentXml(const QByteArray& AOctets, int64_t ATailleMaximale = cTailleMaximaleDocumentXml);
// The same from a file; nullptr also when it is missing or unreadable.
xmlDocPtr LireDocumentXmlFichier(const QString& AChemin,
                                 int64_t ATailleMaximale = cTailleMaximaleDocumentXml);

}  // namespace orv
