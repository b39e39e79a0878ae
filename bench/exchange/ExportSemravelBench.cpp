// The exchange tables of the marks product for the university planning, served with its
// services so that every placed course over several weeks is split into one course a week
// in the run's simulation, beside the dBASE writer alone writing the same 25 tables, field
// by field and row by row, from values read back out of one run's files: what the
// preparation (splits, groupings, the walk of the base) costs over the writing itself.
// Bytes per second are those of the 25 files.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <cstring>
#include <vector>

#include "bench/PlanningFigures.h"
#include "exchange/auto/ExportSemravel.h"
#include "exchange/files/DBase.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/parameters/ParametresLibelleHeure.h"
#include "model/parameters/ParametresTemps.h"
#include "model/schema/BaseXiOV.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/ApplicationKitBanc.h"

namespace orv {
namespace {

struct TBancSemravel {
    // The binary's one application is the kit's widget application, which the print
    // benchmarks draw in: made before the served bench would make a core one.
    const bool Application = (test::ApplicationKitBanc(), true);
    TBancSemravel() {
        Pret = Banc.Pret() && Banc.ServirPlanning(bench::UniversiteFigures());
        if (Pret) Banc.BaseServie()->ObjetRequis<TParametresLibelleHeure>()->InitialiserValeurs();
    }
    test::TBancServeurDonnees Banc;
    bool Pret = false;
};

TBancSemravel& BancSemravel() {
    static TBancSemravel b;
    return b;
}

// One run's files; nil when the run failed.
Ref<ICollectionFluxImportExport> ExporterSemravel(TBaseXiOV& ABase) {
    // The timer's tick runs in the server's name.
    const TAppelAuNomDe serveur(&ABase, AppelantServeur());
    TListeGroupesEtCompositions groupes;
    TExportTablesSemravel e(ABase);
    return e.ExporterVersFlux(groupes, ABase.ObjetRequis<TParametresTemps>()->PremiereDate());
}

int64_t OctetsSemravel(ICollectionFluxImportExport& ACollection) {
    int64_t n = 0;
    for (int i = 0; i < ACollection.GetNombre(); ++i) n += ACollection.GetFlux(i)->GetFlux()->size();
    return n;
}

void BM_ExportSemravel_Universite(benchmark::State& state) {
    TBancSemravel& b = BancSemravel();
    if (!b.Pret) return state.SkipWithError("planning not served");
    int64_t octets = 0;
    for (auto _ : state) {
        const Ref<ICollectionFluxImportExport> c = ExporterSemravel(*b.Banc.BaseServie());
        if (!c) return state.SkipWithError("export failed");
        octets += OctetsSemravel(*c);
    }
    state.SetBytesProcessed(octets);
}
BENCHMARK(BM_ExportSemravel_Universite)->Unit(benchmark::kMillisecond);

// A table read back from its bytes: the fields' names, kinds and widths, and each row's
// values already in the form the writer takes.
struct TTableLue {
    struct TChamp {
        QString Nom;
        char Genre;
        uint8_t Largeur;
    };
    QString Nom;
    std::vector<TChamp> Champs;
    std::vector<std::vector<QString>> Textes;  // per row, per field
};

TTableLue LireTable(const QString& ANom, const QByteArray& AOctets) {
    TTableLue t;
    t.Nom = ANom;
    const auto* o = reinterpret_cast<const uint8_t*>(AOctets.constData());
    const uint32_t lignes = o[4] | o[5] << 8 | o[6] << 16 | uint32_t(o[7]) << 24;
    const uint16_t entete = uint16_t(o[8] | o[9] << 8), longueur = uint16_t(o[10] | o[11] << 8);
    for (int p = 32; p + 32 <= entete && o[p] != 0x0D; p += 32)
        t.Champs.push_back({QString::fromLatin1(reinterpret_cast<const char*>(o + p),
                                                int(qstrnlen(reinterpret_cast<const char*>(o + p), 11))),
                            char(o[p + 11]), o[p + 16]});
    for (uint32_t l = 0; l < lignes; ++l) {
        const char* r = AOctets.constData() + entete + qsizetype(l) * longueur + 1;
        std::vector<QString> valeurs;
        for (const TTableLue::TChamp& c : t.Champs) {
            valeurs.push_back(QString::fromLatin1(r, c.Largeur).trimmed());
            r += c.Largeur;
        }
        t.Textes.push_back(std::move(valeurs));
    }
    return t;
}

void BM_ExportSemravel_Universite_Baseline(benchmark::State& state) {
    TBancSemravel& b = BancSemravel();
    if (!b.Pret) return state.SkipWithError("planning not served");
    const Ref<ICollectionFluxImportExport> c = ExporterSemravel(*b.Banc.BaseServie());
    if (!c) return state.SkipWithError("export failed");
    std::vector<TTableLue> tables;
    for (int i = 0; i < c->GetNombre(); ++i)
        tables.push_back(LireTable(c->GetFlux(i)->GetNom(), c->GetFlux(i)->GetFlux()->data()));
    // The values as the writer takes them: numbers and dates converted once, here.
    struct TValeur {
        QString Texte;
        double Nombre = 0;
    };
    std::vector<std::vector<std::vector<TValeur>>> valeurs;
    for (const TTableLue& t : tables) {
        auto& v = valeurs.emplace_back();
        for (const auto& ligne : t.Textes) {
            auto& l = v.emplace_back();
            for (size_t k = 0; k < ligne.size(); ++k) {
                TValeur x{ligne[k], ligne[k].toDouble()};
                if (t.Champs[k].Genre == 'D' && ligne[k].size() == 8)
                    x.Nombre = EncodeDate(ligne[k].left(4).toInt(), ligne[k].mid(4, 2).toInt(),
                                          ligne[k].mid(6).toInt());
                l.push_back(std::move(x));
            }
        }
    }
    int64_t octets = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < tables.size(); ++i) {
            const TTableLue& t = tables[i];
            const Ref<IExportTable> e = CreerExportDBase(t.Nom);
            std::vector<Ref<IChampExportNum>> nombres(t.Champs.size());
            std::vector<Ref<IChampExportChaine>> textes(t.Champs.size());
            std::vector<Ref<IChampExportDate>> dates(t.Champs.size());
            for (size_t k = 0; k < t.Champs.size(); ++k) {
                const TTableLue::TChamp& f = t.Champs[k];
                if (f.Genre == 'N')
                    nombres[k] = e->AjouterChampNum(f.Nom, f.Largeur, 0, {});
                else if (f.Genre == 'D')
                    dates[k] = e->AjouterChampDate(f.Nom, f.Largeur, {});
                else
                    textes[k] = e->AjouterChampChaine(f.Nom, f.Largeur, {});
            }
            for (const auto& ligne : valeurs[i]) {
                e->NouvelEnregistrement();
                for (size_t k = 0; k < ligne.size(); ++k) {
                    if (nombres[k]) {
                        if (!ligne[k].Texte.isEmpty()) nombres[k]->SetValeur(ligne[k].Nombre);
                    } else if (dates[k]) {
                        dates[k]->SetDate(ligne[k].Nombre);
                    } else {
                        textes[k]->SetValeur(ligne[k].Texte, true);
                    }
                }
                e->EcrireEnregistrement();
            }
            Ref<IFluxImportExport> flux;
            e->Terminer(flux);
            octets += flux->GetFlux()->size();
        }
    }
    state.SetBytesProcessed(octets);
}
BENCHMARK(BM_ExportSemravel_Universite_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
