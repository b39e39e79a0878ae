// The 200,000 absences, their reasons and the 200,000 roll calls of the university preset
// loaded from their net forms, against adding the same records already in memory form;
// and a base of 7.5 with 5,000 old subject contributions and as many period ticks read
// with the conversion to curricula that follows the load, against the same read alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/PlanningFigures.h"
#include "foundation/types/BinaryFormatter.h"
#include "model/planning/Absences.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/NetBaseOV.h"
#include "netforms/NetTablesCursus.h"
#include "netforms/NetTablesSuivi.h"
#include "support/ContexteAppelEssai.h"
#include "support/FormesAnciennesNet.h"
#include "support/GenerateurPlanning.h"
#include "support/NetBaseFactice.h"

using namespace orv;

namespace {

// --- absences, reasons and roll calls ---

struct TTableSuiviBench {
    TNetXi* Net = nullptr;
    // The table's bytes, written once during setup and read again on each pass.
    QByteArray Octets;
};

// Prepares both ways of refilling the same three tables: their net bytes and their records in
// memory form. Both are taken while the generated planning is still full, since the benchmarks
// empty those tables before each load.
struct TSuiviBench {
    test::TPlanningGenere Planning;
    std::unique_ptr<TNetBaseOV> NetBase;
    std::vector<TTableSuiviBench> Tables;  // reasons, absences, roll calls: the file's order
    std::vector<TypeMotifAbsence> Motifs;
    std::vector<TypeAbsenceEleve> Absences;
    std::vector<TypeAppel> Appels;

    TSuiviBench() {
        // The forms are declared before the net base is built and asked for its tables by name.
        DeclarerFormesNetSuivi();
        Planning = test::GenererPlanning(orv::bench::UniversiteFigures());
        NetBase = std::make_unique<TNetBaseOV>(
            0, nullptr, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), 0,
            Planning.Base.get());
        NetBase->SetVersion({10, 0, 2}, true);
        // Tables keeps this order, and the loading benchmark replays it: reasons come before the
        // absences, as in the baseline's insertions.
        for (const QString& tag : {u"MOTIFABSENCE"_qs, u".ABE"_qs, u"APPEL"_qs}) {
            TTableSuiviBench t;
            t.Net = dynamic_cast<TNetXi*>(NetBase->GetNetTableParNom(tag));
            TBinaryFormatter f(TEncoding::UTF8(), true);
            t.Net->Serialiser(&f, TFSComplet::Format());
            t.Octets = f.GetStream()->Memoire()->Donnees();
            Tables.push_back(t);
        }
        Images(*Planning.Base->Objet<TXiMotifAbsence>(), Motifs);
        Images(*Planning.Base->Objet<TXiAbsenceEleve>(), Absences);
        Images(*Planning.Base->Objet<TXiAppel>(), Appels);
    }
    // Copies a table into a vector in identifier order, reading each record by its number into a
    // fresh object.
    template <class X, class A>
    static void Images(X& ATable, std::vector<A>& AImages) {
        std::vector<uint32_t> numeros;
        ATable.ListeNumerosParIdent(numeros);
        for (uint32_t n : numeros) {
            A a;
            ATable.LireArticle(n, a);
            AImages.push_back(a);
        }
    }
    // Empties in the reverse of the loading order, so absences are gone before the reasons.
    void Vider() {
        Planning.Base->Objet<TXiAppel>()->Vider();
        Planning.Base->Objet<TXiAbsenceEleve>()->Vider();
        Planning.Base->Objet<TXiMotifAbsence>()->Vider();
    }
};

// Built on the first call and shared by both benchmarks, so the costly generation is paid once.
// The tables are shared too: each benchmark finds whatever the previous one left, and must empty
// them before loading.
TSuiviBench& SuiviBench() {
    static TSuiviBench b;
    return b;
}

void BM_SuiviUniversite_ChargementNet(benchmark::State& state) {
    TSuiviBench& b = SuiviBench();
    for (auto _ : state) {
        // Emptying is kept out of the measure, but it cannot be dropped: a second pass would
        // otherwise load the same records over those of the first.
        state.PauseTiming();
        b.Vider();
        state.ResumeTiming();
        for (const TTableSuiviBench& t : b.Tables) {
            // Each read gets its own formatter and reloads the bytes, so no stream position
            // carries over from one table or pass to the next.
            TBinaryFormatter f(TEncoding::UTF8(), true);
            f.GetStream()->Memoire()->Charger(t.Octets);
            t.Net->Deserialiser(&f, TFSComplet::Format());
        }
    }
    // Read after the loop, these counts describe the last load and show that it filled the tables.
    state.counters["absences"] = double(b.Planning.Base->Objet<TXiAbsenceEleve>()->NombreArticles());
    state.counters["appels"] = double(b.Planning.Base->Objet<TXiAppel>()->NombreArticles());
}

void BM_SuiviUniversite_ChargementNet_Baseline(benchmark::State& state) {
    TSuiviBench& b = SuiviBench();
    auto* motifs = b.Planning.Base->Objet<TXiMotifAbsence>();
    auto* absences = b.Planning.Base->Objet<TXiAbsenceEleve>();
    auto* appels = b.Planning.Base->Objet<TXiAppel>();
    for (auto _ : state) {
        state.PauseTiming();
        b.Vider();
        state.ResumeTiming();
        // Records are taken by value, so the kept images stay unchanged between passes; the
        // copying is part of the measured time.
        for (TypeMotifAbsence m : b.Motifs) motifs->AjouterArticle(m);
        for (TypeAbsenceEleve a : b.Absences) absences->AjouterArticle(a);
        for (TypeAppel a : b.Appels) appels->AjouterArticle(a);
    }
    state.counters["absences"] = double(absences->NombreArticles());
    state.counters["appels"] = double(appels->NombreArticles());
}

// --- old contributions of a 7.5 base ---

constexpr int cCursusBench = 50;
constexpr int cMatieresBench = 100;  // 50 x 100 = 5,000 contributions, as many ticks

// Holds a small base with subjects, curricula and resources, and two tables in their 7.5 layout
// written field by field. The bytes name records of this base by identifier, so base and bytes are
// only valid together.
struct TApportsBench {
    // Declared before NetBase, which points to it, so that it is destroyed after it.
    std::unique_ptr<TBaseXiOV> Base;
    std::unique_ptr<TNetBaseOV> NetBase;
    QByteArray Apports, Coches;

    TApportsBench() {
        DeclarerFormesNetCursus();
        Base = TBaseXi::Creer<TBaseXiOV>(0, nullptr);
        // The named object lasts until the constructor ends, so the insertions below run with the
        // server as caller; an unnamed temporary would end with its own statement.
        const test::TAppelEssai serveur(Base.get(), AppelantServeur());  // the setup
        TBaseXiOV& b = *Base;
        TypeTypologieCours t;
        b.Objet<TXiTypologieCours>()->InitialiserArticle(&t);
        t.Nom = u"Aucun"_qs;
        const uint32_t aucun = b.Objet<TXiTypologieCours>()->AjouterArticle(t);
        b.Objet<TXiTypologieCours>()->AjouterTypologieInitiale(aucun);
        std::vector<uint32_t> matieres, cursus, suiveurs;
        for (int i = 0; i < cMatieresBench; ++i) {
            TypeMatiere m;
            b.Objet<TXiMatiere>()->InitialiserArticle(&m);
            m.Libelle = u"Matière %1"_qs.arg(i);
            // AjouterArticle gives a record number, while the old bytes written below refer to
            // identifiers, hence the conversion.
            matieres.push_back(
                b.Objet<TXiMatiere>()->IdentParNumero(b.Objet<TXiMatiere>()->AjouterArticle(m)));
        }
        for (int i = 0; i < cCursusBench; ++i) {
            TypeCursus c{0, u"Cursus %1"_qs.arg(i), {}, 0};
            const uint32_t nc = b.Objet<TXiCursus>()->AjouterArticle(c);
            cursus.push_back(b.Objet<TXiCursus>()->IdentParNumero(nc));
            // A class, personalised by the conversion, and a group, by its ticks.
            for (TypeGenreRessource g : {TypeGenreRessource::Classe, TypeGenreRessource::TD}) {
                TypeRessource r;
                b.Objet<TXiRessource>()->InitialiserArticle(&r);
                r.Nom = u"R%1-%2"_qs.arg(i).arg(int(g));
                r.Genre = g;
                const uint32_t nr = b.Objet<TXiRessource>()->AjouterArticle(r);
                // The link between resource and curriculum uses record numbers, unlike the
                // serialised tables.
                TypeRessourceCursus rc{0, nr, nc, 0, 0};
                b.Objet<TXiRessourceCursus>()->AjouterArticle(rc);
                // Only the group is kept, one for each curriculum, so suiveurs and cursus share
                // the same index.
                if (g == TypeGenreRessource::TD)
                    suiveurs.push_back(b.Objet<TXiRessource>()->IdentParNumero(nr));
            }
        }
        const uint32_t identAucun = b.Objet<TXiTypologieCours>()->IdentParNumero(aucun);
        test::TEcrivainFormesAnciennes apports, coches;
        const uint32_t nombre = cCursusBench * cMatieresBench;
        // Both tables open with the count written twice, 5,000 and 5,000, before the first record.
        // The loops below must write exactly that many.
        apports.Cardinal(nombre).Cardinal(nombre);
        coches.Cardinal(nombre).Cardinal(nombre);
        uint32_t ident = 0;
        for (int c = 0; c < cCursusBench; ++c)
            for (int m = 0; m < cMatieresBench; ++m) {
                // Identifiers run from 1 as c x 100 + m + 1: curriculum 0 with subject 0 gives 1,
                // curriculum 1 with subject 0 gives 101, and the last pair gives 5,000.
                ++ident;
                // The old layout has no field names, so the order and width of these writes are
                // the format; the typology identifier written next closes the record.
                apports.Cardinal(ident)
                    .Entier(30)
                    .Cardinal(matieres[size_t(m)])
                    .Octet(0)
                    .Cardinal(cursus[size_t(c)]);
                apports.Cardinal(identAucun);
                // The same number appears twice: first as the tick's own identifier, then as that
                // of the contribution written in this turn. The follower is the group of the same
                // curriculum.
                coches.Cardinal(ident).Cardinal(suiveurs[size_t(c)]).Cardinal(ident).Cardinal(0).Cardinal(0);
                coches.Booleen(true);
            }
        Apports = apports.Octets();
        Coches = coches.Octets();
        NetBase = std::make_unique<TNetBaseOV>(
            0, nullptr, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), 0,
            Base.get());
        NetBase->SetVersion({7, 5, 0}, true);
    }
    // Empties the contributions, their ticks and the curriculum tables, but leaves the subjects,
    // curricula, resources and typologies, whose identifiers the bytes refer to.
    void Vider() {
        Base->Objet<TXiPersonnalisationCursus>()->Vider();
        Base->Objet<TXiApportCursus>()->Vider();
        Base->Objet<TXiMatiereCursus>()->Vider();
        Base->Objet<TXiRelationApportPeriode>()->Vider();
        Base->Objet<TXiApportMatiere>()->Vider();
    }
    void Lire() {
        // Contributions are read before the ticks that refer to them. The pairs hold pointers, so
        // the byte arrays themselves are not copied.
        for (const auto& [tag, octets] :
             {std::pair{u"APPORTMATIERE"_qs, &Apports}, std::pair{u"RELATIONAPPORTPERIODE"_qs, &Coches}}) {
            TBinaryFormatter f(TEncoding::UTF8(), true);
            f.GetStream()->Memoire()->Charger(*octets);
            NetBase->GetNetTableParNom(tag)->Deserialiser(&f, TFSComplet::Format());
        }
    }
};

TApportsBench& ApportsBench() {
    static TApportsBench b;
    return b;
}

void BM_ApportsAvant8_LectureEtConversion(benchmark::State& state) {
    TApportsBench& b = ApportsBench();
    for (auto _ : state) {
        state.PauseTiming();
        b.Vider();
        state.ResumeTiming();
        b.Lire();
        // Runs once both tables are read, inside the timed part; the baseline differs only by
        // leaving this call out, so the gap between the two is the cost of conversion.
        ConvertirApportsAvant8(*b.Base);
    }
    state.counters["personnalisations"] =
        double(b.Base->Objet<TXiPersonnalisationCursus>()->NombreArticles());
    // The flags multiply the count by the iterations, divide by the time, then invert, which gives
    // seconds per contribution. A pass of 20 ms over 5,000 contributions shows as 4 microseconds.
    state.counters["par_apport"] =
        benchmark::Counter(double(cCursusBench * cMatieresBench),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ApportsAvant8_LectureEtConversion_Baseline(benchmark::State& state) {
    TApportsBench& b = ApportsBench();
    for (auto _ : state) {
        state.PauseTiming();
        b.Vider();
        state.ResumeTiming();
        b.Lire();
    }
    state.counters["par_apport"] =
        benchmark::Counter(double(cCursusBench * cMatieresBench),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_SuiviUniversite_ChargementNet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SuiviUniversite_ChargementNet_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApportsAvant8_LectureEtConversion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApportsAvant8_LectureEtConversion_Baseline)->Unit(benchmark::kMillisecond);
