// Loading 20,000 courses and their 40,000 course-resource relations from their net
// records (idents resolved, fields converted, with and without the move to a new time
// grid), against reading the same records as raw images.
#include <benchmark/benchmark.h>

#include "bench/IterationsFigures.h"
#include "foundation/types/BinaryFormatter.h"
#include "model/parameters/ParametresTemps.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/NetBaseOV.h"
#include "netforms/NetCours.h"
#include "netforms/NetParametresOV.h"
#include "netforms/NetRelationsCours.h"
#include "placement/model/SupCours.h"
#include "support/GenerateurPlanning.h"
#include "support/NetBaseFactice.h"

using namespace orv;

namespace {

constexpr int cNombreCoursChargement = orv::bench::TailleFigures(20000, 500);
// With 20,000 courses this gives 40,000 relations.
constexpr int cRelationsParCours = 2;

// A generated planning under a net base, and the records of 20,000 courses and their
// relations, each a copy of one real record under its own ident.
struct TChargementCoursBench {
    // Takes one real course and one real relation from the generated planning, writes each once as
    // net bytes, then repeats those bytes under new idents. The records so keep references that
    // exist in this planning.
    explicit TChargementCoursBench(TypeOptionsNetBase AOptions) {
        DeclarerFormesNetCours();
        DeclarerFormesNetRelationsCours();
        P = test::GenererPlanning(test::TDescriptionPlanning::Minuscule());
        // Only the grid variant records the annex and sets AncienneGrilleHoraire, here from the
        // planning's own time parameters. That grid is not a member: it outlives this object, and
        // ChargerCoursEtRelations resets it after its loop.
        if (AOptions & cOptionNetBaseConversionGrille) {
            P.Base->EnregistrerAnnexe(new TDonneePourConversionGrilleHoraire);
            AncienneGrilleHoraire() =
                TGrilleHoraire::DepuisParametres(*P.Base->ObjetRequis<TParametresTemps>());
        }
        NetBase = std::make_unique<TNetBaseOV>(
            0, nullptr, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), AOptions,
            P.Base.get());
        NetBase->SetVersion({10, 0, 0, 0}, true);
        Cours = NetBase->GetNetTableParNom(u"COURS"_qs);
        Relations = NetBase->GetNetTableParNom(u"RELATIONCOURS"_qs);

        TypeCours c;
        P.Base->ObjetRequis<TXiCours>()->LireArticle(P.CoursPose, c);
        // Creator and last modifier are set to a user of the generated planning, so both fields
        // carry a real reference.
        c.Createur = c.DernierModifiant = P.Utilisateurs[0];
        TypeRelationCours r;
        auto* relations = P.Base->ObjetRequis<TXiRelationCours>();
        relations->LireArticle(*relations->Numeros().begin(), r);
        // Each record is serialised once and then copied as bytes, which is far cheaper than
        // writing 60,000 records field by field.
        const QByteArray cours = Ecrire(*Cours, &c, P.CoursPose);
        const QByteArray relation = Ecrire(*Relations, &r, *relations->Numeros().begin());
        for (int i = 0; i < cNombreCoursChargement; ++i) {
            // Course idents run from 100000 to 119999 and relation idents from 200000 to 239999,
            // with no overlap. For i = 3 and k = 1 the relation gets 200007.
            OctetsCours += AvecIdent(cours, uint32_t(100000 + i));
            for (int k = 0; k < cRelationsParCours; ++k)
                OctetsRelations += AvecIdent(relation, uint32_t(200000 + cRelationsParCours * i + k));
        }
    }
    // Each call writes to a stream of its own, so the returned bytes are those of this one record.
    static QByteArray Ecrire(TNetXi& ANet, const void* ARecord, uint32_t ANumero) {
        TBinaryFormatter f(TEncoding::UTF8(), true);
        ANet.EcrireArticleVersFlux(ARecord, ANumero, &f);
        return f.GetStream()->Memoire()->Donnees();
    }
    // Overwrites the first four bytes with the ident, low byte first: 100000 is 0x186A0 and
    // becomes A0 86 01 00. It relies on the record starting with its ident. The array is taken by
    // value, so the caller's template keeps its bytes.
    static QByteArray AvecIdent(QByteArray AOctets, uint32_t AIdent) {
        for (int i = 0; i < 4; ++i) AOctets[i] = char(AIdent >> (8 * i));
        return AOctets;
    }

    // Declared before NetBase, which holds a plain pointer to this planning's base, so the base is
    // destroyed last.
    test::TPlanningGenere P;
    std::unique_ptr<TNetBaseOV> NetBase;
    TNetXi* Cours = nullptr;
    TNetXi* Relations = nullptr;
    QByteArray OctetsCours, OctetsRelations;
};

// Decodes all the records into the same two variables and adds nothing to a table, so the time is
// that of reading and converting. The planning and the bytes are prepared before the loop.
void ChargerCoursEtRelations(benchmark::State& state, TypeOptionsNetBase AOptions) {
    TChargementCoursBench b(AOptions);
    // Turned off for the loop and set to true after it, whatever the value was before.
    BloquerHorodatageCours(false);
    for (auto _ : state) {
        TBinaryFormatter fc(TEncoding::UTF8(), true), fr(TEncoding::UTF8(), true);
        // Loading the streams is timed in each round. LireImagesBrutes does the same, so this cost
        // is on both sides of the comparison.
        fc.GetStream()->Memoire()->Charger(b.OctetsCours);
        fr.GetStream()->Memoire()->Charger(b.OctetsRelations);
        TypeCours c;
        TypeRelationCours r;
        // As a table read: its references resolve through the numbers it remembers.
        TPorteeResolutionsIdents resolutions;
        for (int i = 0; i < cNombreCoursChargement; ++i) {
            b.Cours->LireArticleDepuisFlux(&c, &fc);
            // Relations follow in the order the constructor wrote them, two per course, in a
            // stream of their own. Both loops must keep the same counts as the writing, or a
            // stream would run short or be left partly read.
            for (int k = 0; k < cRelationsParCours; ++k) b.Relations->LireArticleDepuisFlux(&r, &fr);
        }
        benchmark::DoNotOptimize(c);
        benchmark::DoNotOptimize(r);
    }
    BloquerHorodatageCours(true);
    // Puts back an empty grid, so that the one set for the conversion does not carry over to the
    // next benchmark.
    AncienneGrilleHoraire() = TGrilleHoraire();
    // Items are courses; the two relations read with each of them are not counted separately.
    state.SetItemsProcessed(state.iterations() * cNombreCoursChargement);
}

// The same bytes read as raw images: one buffer read per record, no conversion.
void LireImagesBrutes(benchmark::State& state) {
    constexpr qsizetype cTailleCours = 104, cTailleRelation = 20;  // of their raw images
    TChargementCoursBench b(0);
    // Every byte the form reads, no more: the same loads and the same stream reads.
    if (b.OctetsCours.size() != cTailleCours * cNombreCoursChargement ||
        b.OctetsRelations.size() != cTailleRelation * cNombreCoursChargement * cRelationsParCours) {
        state.SkipWithError("the records are no longer the size read here");
        return;
    }
    for (auto _ : state) {
        TBinaryFormatter fc(TEncoding::UTF8(), true), fr(TEncoding::UTF8(), true);
        fc.GetStream()->Memoire()->Charger(b.OctetsCours);
        fr.GetStream()->Memoire()->Charger(b.OctetsRelations);
        char c[cTailleCours];
        char r[cTailleRelation];
        for (int i = 0; i < cNombreCoursChargement; ++i) {
            fc.ReadBuffer(c, int32_t(sizeof c));
            for (int k = 0; k < cRelationsParCours; ++k) fr.ReadBuffer(r, int32_t(sizeof r));
            // Inside the loop over records, so that every read has to be kept and not just the
            // last one.
            benchmark::DoNotOptimize(c);
            benchmark::DoNotOptimize(r);
        }
    }
    state.SetItemsProcessed(state.iterations() * cNombreCoursChargement);
}

void BM_ChargerCoursEtRelations(benchmark::State& state) {
    ChargerCoursEtRelations(state, 0);
}
void BM_ChargerCoursEtRelations_Baseline(benchmark::State& state) {
    LireImagesBrutes(state);
}
void BM_ChargerCoursEtRelationsGrille(benchmark::State& state) {
    ChargerCoursEtRelations(state, cOptionNetBaseConversionGrille);
}
// Uses the same raw read as the plain baseline, since reading images involves no grid and takes no
// option.
void BM_ChargerCoursEtRelationsGrille_Baseline(benchmark::State& state) {
    LireImagesBrutes(state);
}

}  // namespace

BENCHMARK(BM_ChargerCoursEtRelations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChargerCoursEtRelations_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChargerCoursEtRelationsGrille)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChargerCoursEtRelationsGrille_Baseline)->Unit(benchmark::kMillisecond);
