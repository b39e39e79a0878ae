// An indented settings file of 1,000 elements written through the indenting editor (each
// element inserted on its own line, then the tree saved as it stands), beside libxml2's
// own formatted save of the same elements appended plainly.
#include <benchmark/benchmark.h>
#include <libxml/tree.h>

#include "bench/IterationsFigures.h"
#include "foundation/settings/FormateurXml.h"

namespace orv {
namespace {

// Compares two ways of producing an indented XML document in memory. Each iteration builds a new
// document with a root, one group and kNbElements numbered children, saves it through Sauver and
// frees it, so building, saving and freeing are all timed. The byte counter keeps the size of the
// last save, which lets the two outputs be compared.
constexpr int kNbElements = orv::bench::TailleFigures(1000, 20);

// libxml2 allocates the text and the caller must give it back with xmlFree; the QByteArray takes
// its own copy first, so the result outlives the buffer.
QByteArray Sauver(xmlDocPtr ADoc, bool AFormate) {
    xmlChar* texte = nullptr;
    int taille = 0;
    // The editor's tree already carries its line breaks and is saved unformatted; the plainly
    // appended tree needs the formatted save.
    if (AFormate)
        xmlDocDumpFormatMemoryEnc(ADoc, &texte, &taille, "UTF-8", 1);
    else
        xmlDocDumpMemoryEnc(ADoc, &texte, &taille, "UTF-8");
    QByteArray r(reinterpret_cast<const char*>(texte), taille);
    xmlFree(texte);
    return r;
}

void BM_XmlIndente_Formateur(benchmark::State& state) {
    int64_t octets = 0;
    for (auto _ : state) {
        xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
        xmlNodePtr racine = xmlNewNode(nullptr, BAD_CAST "PARAMETRES");
        xmlDocSetRootElement(doc, racine);
        xmlNodePtr groupe = TXMLFormateur::AjouterElement(racine, u"GROUPE"_qs, -1);
        for (int i = 0; i < kNbElements; ++i)
            TXMLFormateur::AjouterElement(groupe, u"Valeur"_qs, QString::number(i), -1);
        octets = Sauver(doc, false).size();
        xmlFreeDoc(doc);
    }
    state.counters["octets"] = double(octets);
    state.SetItemsProcessed(state.iterations() * kNbElements);
}
BENCHMARK(BM_XmlIndente_Formateur)->Unit(benchmark::kMicrosecond)->Iterations(bench::IterationsFigures(200));

void BM_XmlIndente_Formateur_Baseline(benchmark::State& state) {
    int64_t octets = 0;
    for (auto _ : state) {
        xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
        xmlNodePtr racine = xmlNewNode(nullptr, BAD_CAST "PARAMETRES");
        xmlDocSetRootElement(doc, racine);
        xmlNodePtr groupe = xmlNewChild(racine, nullptr, BAD_CAST "GROUPE", nullptr);
        // The temporary byte array lives until the end of the call, which is long enough because
        // libxml2 copies the text into the new node.
        for (int i = 0; i < kNbElements; ++i)
            xmlNewTextChild(groupe, nullptr, BAD_CAST "Valeur", BAD_CAST QByteArray::number(i).constData());
        octets = Sauver(doc, true).size();
        xmlFreeDoc(doc);
    }
    state.counters["octets"] = double(octets);
    state.SetItemsProcessed(state.iterations() * kNbElements);
}
BENCHMARK(BM_XmlIndente_Formateur_Baseline)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(bench::IterationsFigures(200));

}  // namespace
}  // namespace orv
