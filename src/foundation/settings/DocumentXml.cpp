#include "foundation/settings/DocumentXml.h"

#include <libxml/parser.h>

#include <cstring>

#include "foundation/runtime/Format.h"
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

// The text's code units: bytes, or 16-bit units in the order its mark or its first
// character tells.
class TUnites {
public:
    explicit TUnites(QByteArrayView AOctets) : FOctets(AOctets) {
        const auto o = [&](qsizetype i) { return uint8_t(AOctets[i]); };
        if (AOctets.size() >= 2 && ((o(0) == 0xFF && o(1) == 0xFE) || (o(0) == '<' && o(1) == 0))) {
            FLargeur = 2;
        } else if (AOctets.size() >= 2 && ((o(0) == 0xFE && o(1) == 0xFF) || (o(0) == 0 && o(1) == '<'))) {
            FLargeur = 2;
            FGrosBout = true;
        }
    }
    qsizetype Nombre() const { return FOctets.size() / FLargeur; }
    char16_t operator[](qsizetype i) const {
        if (FLargeur == 1) return uint8_t(FOctets[i]);
        const uint8_t a = uint8_t(FOctets[2 * i]), b = uint8_t(FOctets[2 * i + 1]);
        return FGrosBout ? char16_t(a << 8 | b) : char16_t(b << 8 | a);
    }
    bool Commence(qsizetype i, const char* ATexte) const {
        for (qsizetype k = 0; ATexte[k]; ++k)
            if (i + k >= Nombre() || (*this)[i + k] != char16_t(uint8_t(ATexte[k]))) return false;
        return true;
    }
    // The position just after the next ATexte from i; the end when there is none.
    qsizetype Apres(qsizetype i, const char* ATexte) const {
        const qsizetype n = qsizetype(std::strlen(ATexte));
        for (; i < Nombre(); ++i)
            if (Commence(i, ATexte)) return i + n;
        return Nombre();
    }

private:
    QByteArrayView FOctets;
    int FLargeur = 1;
    bool FGrosBout = false;
};

}  // namespace

QString DepassementDocumentXml(QByteArrayView AOctets) {
    const TUnites u(AOctets);
    const qsizetype n = u.Nombre();
    qsizetype i = 0;
    while (i < n) {
        if (u[i] != u'<') {
            ++i;
            continue;
        }
        // Comments, character data, instructions and declarations hold no attributes; the
        // parser reads a document type's declarations under its own limits.
        if (u.Commence(i, "<!--")) {
            i = u.Apres(i + 4, "-->");
        } else if (u.Commence(i, "<![CDATA[")) {
            i = u.Apres(i + 9, "]]>");
        } else if (u.Commence(i, "<?")) {
            i = u.Apres(i + 2, "?>");
        } else if (u.Commence(i, "<!")) {
            i = u.Apres(i + 2, ">");
        } else {
            // A tag: each attribute has one "=" outside the quoted values.
            int attributs = 0;
            char16_t guillemet = 0;
            for (++i; i < n; ++i) {
                const char16_t c = u[i];
                if (guillemet) {
                    if (c == guillemet) guillemet = 0;
                } else if (c == u'"' || c == u'\'') {
                    guillemet = c;
                } else if (c == u'=') {
                    if (++attributs > cAttributsParElementMaximum)
                        return Format(LoadResString(DocumentXml_RS_TropDAttributs),
                                      {cAttributsParElementMaximum});
                } else if (c == u'>') {
                    ++i;
                    break;
                }
            }
        }
    }
    return {};
}

xmlDocPtr LireDocumentXml(const QByteArray& AOctets, int64_t ATailleMaximale) {
    if (AOctets.size() > ATailleMaximale) return nullptr;
    if (!DepassementDocumentXml(AOctets).isEmpty()) return nullptr;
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
