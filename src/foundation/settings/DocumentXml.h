// Reading XML that comes from outside (a file, a stream): the one way every part of the
// server parses such text. No DTD is loaded, no entity is expanded, the network is never
// reached, and text above the size cap is refused before it is parsed.
#pragma once

#include <libxml/tree.h>

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace orv {

// The cap the settings document and the identity card read under.
inline constexpr int64_t cTailleMaximaleDocumentXml = 16 * 1024 * 1024;

// The document held in AOctets, or nullptr when they are larger than ATailleMaximale or
// are not well-formed XML. The caller frees it with xmlFreeDoc.
xmlDocPtr LireDocumentXml(const QByteArray& AOctets, int64_t ATailleMaximale = cTailleMaximaleDocumentXml);
// The same from a file; nullptr also when it is missing or unreadable.
xmlDocPtr LireDocumentXmlFichier(const QString& AChemin,
                                 int64_t ATailleMaximale = cTailleMaximaleDocumentXml);

}  // namespace orv
