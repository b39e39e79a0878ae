// An indented settings file of 1 000 elements (100 modules of 9 values each under the
// root) built and saved through the indenting editor, against the same tree built with
// libxml2's own calls and saved with its formatting.
#include <benchmark/benchmark.h>
#include <libxml/tree.h>

#include <QString>
#include <vector>

#include "bench/IterationsFigures.h"
#include "foundation/settings/FormateurXml.h"

using namespace orv;

namespace {

// With 100 modules the tree holds 100 * (9 + 1) = 1,000 elements under the root; the smaller size,
// 5 modules, gives 50.
constexpr int kModules = orv::bench::TailleFigures(100, 5);
constexpr int kValeursParModule = 9;

// Holds the same strings twice, matched by index: QString for the editor and UTF-8 for libxml2.
// Converting here keeps the conversion out of the baseline's timed loop.
struct Valeurs {
    std::vector<QString> Modules, Tags, Textes;
    std::vector<QByteArray> ModulesUtf8, TagsUtf8, TextesUtf8;
    Valeurs() {
        for (int m = 0; m < kModules; ++m) Modules.push_back(QStringLiteral("Module%1").arg(m));
        for (int v = 0; v < kValeursParModule; ++v) {
            Tags.push_back(QStringLiteral("Valeur%1").arg(v));
            // For v = 2 the text is: texte 2 & <74>. The & and < must be escaped in the saved XML,
            // so both variants pay for escaping.
            Textes.push_back(QStringLiteral("texte %1 & <%2>").arg(v).arg(v * 37));
        }
        for (const QString& t : Modules) ModulesUtf8.push_back(t.toUtf8());
        for (const QString& t : Tags) TagsUtf8.push_back(t.toUtf8());
        for (const QString& t : Textes) TextesUtf8.push_back(t.toUtf8());
    }
};

const Valeurs& V() {
    // Built on the first call; the benchmarks take their reference before the timed loop starts.
    static const Valeurs v;
    return v;
}

// Without AFormater the tree is saved as it stands, so any indentation must already be in it as
// text nodes.
QByteArray Enregistrer(xmlDocPtr ADoc, bool AFormater) {
    xmlChar* texte = nullptr;
    int taille = 0;
    if (AFormater)
        xmlDocDumpFormatMemoryEnc(ADoc, &texte, &taille, "UTF-8", 1);
    else
        xmlDocDumpMemoryEnc(ADoc, &texte, &taille, "UTF-8");
    // The bytes are copied before libxml2's buffer goes back through xmlFree. If the dump leaves
    // the pointer null and the size 0, the result is an empty array.
    QByteArray r(reinterpret_cast<const char*>(texte), taille);
    xmlFree(texte);
    return r;
}

// Each iteration builds the tree under a new root with ARemplir and saves it.
template <class Remplir>
void FichierIndente(benchmark::State& state, bool AFormater, Remplir ARemplir) {
    int64_t octets = 0;
    for (auto _ : state) {
        xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
        xmlNodePtr racine = xmlNewDocNode(doc, nullptr, BAD_CAST "ROOT", nullptr);
        // Once the root is attached, the document owns the whole tree, so xmlFreeDoc also releases
        // what ARemplir added.
        xmlDocSetRootElement(doc, racine);
        ARemplir(racine);
        const QByteArray texte = Enregistrer(doc, AFormater);
        octets += texte.size();
        benchmark::DoNotOptimize(texte.constData());
        xmlFreeDoc(doc);
    }
    // The bytes are those really saved, so this rate follows each variant's own output size, while
    // the item rate counts the same elements for both.
    state.SetBytesProcessed(octets);
    state.SetItemsProcessed(state.iterations() * kModules * (kValeursParModule + 1));
}

void BM_FichierIndente_Formateur(benchmark::State& state) {
    const Valeurs& v = V();
    FichierIndente(state, false, [&](xmlNodePtr racine) {
        for (int m = 0; m < kModules; ++m) {
            xmlNodePtr module = TXMLFormateur::AjouterElement(racine, v.Modules[m], -1);
            for (int i = 0; i < kValeursParModule; ++i)
                TXMLFormateur::AjouterElement(module, v.Tags[i], v.Textes[i], -1);
        }
    });
}

// libxml2 indents while it saves.
void BM_FichierIndente_Formateur_Baseline(benchmark::State& state) {
    const Valeurs& v = V();
    FichierIndente(state, true, [&](xmlNodePtr racine) {
        for (int m = 0; m < kModules; ++m) {
            xmlNodePtr module = xmlNewChild(racine, nullptr, BAD_CAST v.ModulesUtf8[m].constData(), nullptr);
            // xmlNewTextChild takes the content as raw text and escapes it. xmlNewChild would read
            // the & as the start of an entity reference.
            for (int i = 0; i < kValeursParModule; ++i)
                xmlNewTextChild(module, nullptr, BAD_CAST v.TagsUtf8[i].constData(),
                                BAD_CAST v.TextesUtf8[i].constData());
        }
    });
}

}  // namespace

BENCHMARK(BM_FichierIndente_Formateur);
BENCHMARK(BM_FichierIndente_Formateur_Baseline);
