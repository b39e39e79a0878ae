#include "foundation/settings/DocumentXml.h"

#include <libxml/parser.h>

#include <QFile>

namespace orv {

xmlDocPtr LireDocumentXml(const QByteArray& AOctets, int64_t ATailleMaximale) {
    if (AOctets.size() > ATailleMaximale) return nullptr;
    // Without XML_PARSE_NOENT, XML_PARSE_DTDLOAD or XML_PARSE_DTDATTR entities stay
    // references and no outside DTD is fetched; NONET forbids the network outright.
    return xmlReadMemory(AOctets.constData(), int(AOctets.size()), nullptr, nullptr,
                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
}

xmlDocPtr LireDocumentXmlFichier(const QString& AChemin, int64_t ATailleMaximale) {
    if (AChemin.isEmpty()) return nullptr;
    QFile f(AChemin);
    if (!f.open(QIODevice::ReadOnly) || f.size() > ATailleMaximale) return nullptr;
    return LireDocumentXml(f.read(ATailleMaximale + 1), ATailleMaximale);
}

}  // namespace orv
