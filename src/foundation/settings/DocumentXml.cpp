#include "foundation/settings/DocumentXml.h"

#include <libxml/parser.h>

#include "platform/FluxFichier.h"

namespace orv {

namespace {

// Without XML_PARSE_NOENT, XML_PARSE_DTDLOAD or XML_PARSE_DTDATTR entities stay references
// and no outside DTD is fetched; NONET forbids the network outright.
constexpr int cOptionsLecture = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// Up to this size a document is read by the push parser, in one final chunk. Reading from
// memory, the other parser asks its input to grow before nearly every token of the last
// 250 bytes, which is the whole of a small document and costs as much as the reading
// itself; the push parser never does. Above it the other parser reads, since the push
// parser refuses inputs of 10 MB and more without XML_PARSE_HUGE.
constexpr qsizetype cTaillePushMaximale = 1024 * 1024;

// A push parser kept by each thread and reset for every document: creating one (its
// dictionary, input buffers and stacks) costs about as much as reading a small document.
// The dictionary of names it keeps grows with the names and short texts it meets, so the
// parser is made again after cDocumentsParParseur documents.
constexpr int cDocumentsParParseur = 256;

class TParseurPoussee {
public:
    ~TParseurPoussee() {
        if (FContexte) xmlFreeParserCtxt(FContexte);
    }
    // The parser ready for a document whose first four bytes are AEntete (the encoding is
    // detected from them); nullptr when none can be made.
    xmlParserCtxtPtr Pret(const char* AEntete) {
        if (FContexte && FDocuments < cDocumentsParParseur &&
            xmlCtxtResetPush(FContexte, AEntete, 4, nullptr, nullptr) == 0) {
            ++FDocuments;
            return FContexte;
        }
        if (FContexte) xmlFreeParserCtxt(FContexte);
        FContexte = xmlCreatePushParserCtxt(nullptr, nullptr, AEntete, 4, nullptr);
        FDocuments = 1;
        return FContexte;
    }

private:
    xmlParserCtxtPtr FContexte = nullptr;
    int FDocuments = 0;
};

xmlDocPtr LireParPoussee(const QByteArray& AOctets) {
    thread_local TParseurPoussee parseur;
    // The first four bytes go with the creation or the reset, which detects the encoding
    // from them.
    xmlParserCtxtPtr contexte = parseur.Pret(AOctets.constData());
    if (!contexte) return nullptr;
    xmlCtxtUseOptions(contexte, cOptionsLecture);
    xmlParseChunk(contexte, AOctets.constData() + 4, int(AOctets.size() - 4), 1);
    xmlDocPtr document = contexte->myDoc;
    contexte->myDoc = nullptr;
    if (document && !contexte->wellFormed) {
        xmlFreeDoc(document);
        document = nullptr;
    }
    return document;
}

}  // namespace

xmlDocPtr LireDocumentXml(const QByteArray& AOctets, int64_t ATailleMaximale) {
    if (AOctets.size() > ATailleMaximale) return nullptr;
    if (AOctets.size() >= 4 && AOctets.size() <= cTaillePushMaximale) return LireParPoussee(AOctets);
    return xmlReadMemory(AOctets.constData(), int(AOctets.size()), nullptr, nullptr, cOptionsLecture);
}

xmlDocPtr LireDocumentXmlFichier(const QString& AChemin, int64_t ATailleMaximale) {
    if (AChemin.isEmpty()) return nullptr;
    platform::FluxFichier f(AChemin);
    if (!f.Ouvrir(QIODevice::ReadOnly) || f.size() > ATailleMaximale) return nullptr;
    return LireDocumentXml(f.read(ATailleMaximale + 1), ATailleMaximale);
}

}  // namespace orv
