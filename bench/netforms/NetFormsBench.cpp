// Net records of 100,000 courses (104-byte packed records) written to and read from a
// memory stream, field by field and as raw images, against a memcpy of the same bytes;
// and the copy of a parameter block that a transaction's first change takes and its
// rollback puts back.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/IterationsFigures.h"
#include "foundation/types/BinaryFormatter.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresLibelleHeure.h"
#include "model/parameters/ParametresTaches.h"
#include "model/parameters/ParametresTemps.h"
#include "netforms/NetParametresOV.h"
#include "netforms/NetXiOV.h"

using namespace orv;

namespace {

constexpr int cNombreCoursBench = orv::bench::TailleFigures(100000, 1000);

// A course-sized net record (104 bytes packed): references as idents, a week set, a short
// text, flags.
struct TypeNetCoursBench {
    // In memory the compiler pads this struct for alignment, so 104 is the size of the packed form
    // and not of the struct. The plain numbers and flags take 65 of those bytes, which leaves 39
    // for DomaineCours and Libelle.
    uint32_t Ident = 0;
    uint8_t ParenteCours = 0;
    uint8_t Etat = 0;
    int32_t Place = 0;
    int32_t Duree = 0;
    TypeDomaine DomaineCours;
    uint32_t IdentMatiere = 0;
    uint32_t IdentPonderation = 0;
    uint32_t IdentPonderationT2 = 0;
    uint32_t IdentTypologie = 0;
    uint32_t IdentSite = 0;
    int32_t Effectif = 0;
    int32_t NombreSeances = 0;
    int32_t Couleur = 0;
    TypeChaineCourte30Ansi Libelle;
    double DateModification = 0;
    uint16_t NombreSemaines = 0;
    bool Verrouille = false;
    bool Fixe = false;
    bool Exporte = false;
    bool AvecAppel = false;
    bool Pause1 = false;
    bool Pause2 = false;
    bool Pause3 = false;
    bool Superposable = false;
    bool Protege = false;
};
// Lists every field of the struct in its declared order. Adding or removing one changes the packed
// size, and the figure 104 used through this file has to follow.
ORV_RECORD_NET(TypeNetCoursBench, ORV_CHAMP(Ident), ORV_CHAMP(ParenteCours), ORV_CHAMP(Etat),
               ORV_CHAMP(Place), ORV_CHAMP(Duree), ORV_CHAMP(DomaineCours), ORV_CHAMP(IdentMatiere),
               ORV_CHAMP(IdentPonderation), ORV_CHAMP(IdentPonderationT2), ORV_CHAMP(IdentTypologie),
               ORV_CHAMP(IdentSite), ORV_CHAMP(Effectif), ORV_CHAMP(NombreSeances), ORV_CHAMP(Couleur),
               ORV_CHAMP(Libelle), ORV_CHAMP(DateModification), ORV_CHAMP(NombreSemaines),
               ORV_CHAMP(Verrouille), ORV_CHAMP(Fixe), ORV_CHAMP(Exporte), ORV_CHAMP(AvecAppel),
               ORV_CHAMP(Pause1), ORV_CHAMP(Pause2), ORV_CHAMP(Pause3), ORV_CHAMP(Superposable),
               ORV_CHAMP(Protege));

// Fields vary with the index so that the records are not all alike, and the fields not set here
// keep their zero defaults.
std::vector<TypeNetCoursBench> CoursBench() {
    std::vector<TypeNetCoursBench> r(cNombreCoursBench);
    for (int i = 0; i < cNombreCoursBench; ++i) {
        TypeNetCoursBench& c = r[size_t(i)];
        c.Ident = uint32_t(i + 1);
        c.Place = i % 120;
        c.Duree = 2;
        // 0x1FFFFE has bits 1 to 20 set, twenty in a row, and the shift moves them by 0 to 19. For
        // i = 3 they are bits 4 to 23; the highest bit ever reached is 39, well inside 64.
        c.DomaineCours = TypeDomaine::DepuisImage(int64_t(0x1FFFFEull) << (i % 20));
        c.IdentMatiere = uint32_t(i % 300 + 1);
        c.Libelle = u"Cours"_qs;
        c.DateModification = 45000 + i;
        c.Fixe = i & 1;
    }
    return r;
}

// The article serialiser of the record under the options, and its container.
struct TSerialisationBench {
    // Sets up the two stages each record goes through: Plan moves values between the struct and
    // the container's storage, and Serialisateur moves them between the container and the stream.
    // AParChamps selects field-by-field or raw serialisation. The serialiser comes first because
    // both the container and the plan are made from it.
    explicit TSerialisationBench(bool AParChamps) {
        TypeOptionsArticleNet o;
        o.SerialisationParRTTI = AParChamps;
        Serialisateur = SerialisateurArticleNet<TypeNetCoursBench>(o.Packer());
        Conteneur.reset(Serialisateur->CreerConteneur(Gestionnaire, u"Cours"_qs));
        Plan = PlanTransfert(Serialisateur.get(), TypeInfo<TypeNetCoursBench>());
    }
    // Finalises the value while the container and its serialiser still exist, as members are
    // destroyed only after this body has run.
    ~TSerialisationBench() { Serialisateur->Finaliser(Conteneur->AdresseValeur(), false); }
    Ref<ISerialisateurParametre> Serialisateur;
    // Passed to CreerConteneur when the container is made, and declared before Conteneur so that
    // it is destroyed after it.
    TGestionnaireConteneurs Gestionnaire;
    std::unique_ptr<TConteneurParametre> Conteneur;
    std::shared_ptr<const TPlanTransfert> Plan;
};

// Writes all the courses in each round, from records prepared before the loop. The same container
// is reused for each course, its previous value being overwritten.
void EcrireCoursBench(benchmark::State& state, bool AParChamps) {
    // Everything that counts bytes here assumes 104 per record, so a changed form stops the
    // benchmark with an error before anything is measured.
    if (TailleDeclareeNet<TypeNetCoursBench>() != 104)
        return state.SkipWithError("the record is not 104 bytes");
    const std::vector<TypeNetCoursBench> cours = CoursBench();
    TSerialisationBench s(AParChamps);
    TMemoryStream flux;
    // Reserves room for the whole output beforehand, 10,400,000 bytes for 100,000 courses, so that
    // growing the stream does not weigh on the first round.
    flux.ReserverCapacite(int64_t(cours.size()) * 104);
    TBinaryFormatter f(TEncoding::UTF8(), true, &flux);
    for (auto _ : state) {
        // Each round starts from an empty stream, which therefore never holds more than one set of
        // records.
        flux.Clear();
        for (const TypeNetCoursBench& c : cours) {
            // The order is fixed: the container must hold the course before the serialiser writes
            // it.
            s.Plan->VersNatif(&c, s.Conteneur->AdresseValeur());
            s.Serialisateur->Ecrire(s.Conteneur.get(), &f, false);
        }
        benchmark::DoNotOptimize(flux.Memory());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(cours.size()) * 104);
}

// The stream is filled once, outside the timing, with the serialiser that will read it, so the
// written and read forms agree. The timed loop then runs the two stages the other way round, from
// stream to container to struct.
void LireCoursBench(benchmark::State& state, bool AParChamps) {
    std::vector<TypeNetCoursBench> cours = CoursBench();
    TSerialisationBench s(AParChamps);
    TMemoryStream flux;
    TBinaryFormatter f(TEncoding::UTF8(), true, &flux);
    for (const TypeNetCoursBench& c : cours) {
        s.Plan->VersNatif(&c, s.Conteneur->AdresseValeur());
        s.Serialisateur->Ecrire(s.Conteneur.get(), &f, false);
    }
    for (auto _ : state) {
        // Rewinds to the first record; without this the second round would begin at the end of the
        // stream.
        flux.SetPosition(0);
        // The records are read back over the ones they were written from, in the same order, so
        // the data is the same after every round.
        for (TypeNetCoursBench& c : cours) {
            s.Serialisateur->Lire(s.Conteneur.get(), &f, false);
            s.Plan->DepuisNatif(s.Conteneur->AdresseValeur(), &c);
        }
        benchmark::DoNotOptimize(cours.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(cours.size()) * 104);
}

// The same bytes moved with memcpy, record by record.
void CopierCoursBench(benchmark::State& state) {
    const std::vector<TypeNetCoursBench> cours = CoursBench();
    // Allocated once before the loop, so that only the copying is timed.
    std::vector<char> octets(cours.size() * 104);
    for (auto _ : state) {
        char* p = octets.data();
        for (const TypeNetCoursBench& c : cours) {
            // Copies 104 bytes from the start of each struct, as much as one packed record, so the
            // byte rates compare directly with those of the serialisers.
            std::memcpy(p, &c, 104);
            p += 104;
        }
        benchmark::DoNotOptimize(octets.data());
        // Tells the compiler that the buffer may be read from elsewhere, so it cannot drop the
        // copies or merge them across rounds.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(cours.size()) * 104);
}

void BM_NetCours_Ecriture(benchmark::State& state) {
    EcrireCoursBench(state, true);
}
void BM_NetCours_EcritureBrute(benchmark::State& state) {
    EcrireCoursBench(state, false);
}
void BM_NetCours_Lecture(benchmark::State& state) {
    LireCoursBench(state, true);
}
void BM_NetCours_LectureBrute(benchmark::State& state) {
    LireCoursBench(state, false);
}
// The four baselines run the same copy. There is one for each measured case so that every
// benchmark has a partner of its own name.
void BM_NetCours_Ecriture_Baseline(benchmark::State& state) {
    CopierCoursBench(state);
}
void BM_NetCours_EcritureBrute_Baseline(benchmark::State& state) {
    CopierCoursBench(state);
}
void BM_NetCours_Lecture_Baseline(benchmark::State& state) {
    CopierCoursBench(state);
}
void BM_NetCours_LectureBrute_Baseline(benchmark::State& state) {
    CopierCoursBench(state);
}
BENCHMARK(BM_NetCours_Ecriture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NetCours_Ecriture_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NetCours_EcritureBrute)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NetCours_EcritureBrute_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NetCours_Lecture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NetCours_Lecture_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NetCours_LectureBrute)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NetCours_LectureBrute_Baseline)->Unit(benchmark::kMillisecond);

// The copy a transaction takes of a block before its first change, then the rollback
// that reads it back: the configuration, the hour labels (20 places) and the tasks.
struct TBlocsBench {
    // Temps is created before Libelles, which is given a pointer to it. The blocks receive their
    // values first and are then registered in the dictionary, each behind a net object that points
    // to it.
    TBlocsBench() {
        Temps = CreerPossede<TParametresTemps>();
        Libelles = CreerPossede<TParametresLibelleHeure>(Temps.get());
        Libelles->InitialiserValeurs();
        Configuration = CreerPossede<TParametresConfiguration>();
        Taches = CreerPossede<TParametresTaches>();
        Taches->InitialiserExportsAutoASCII();
        Taches->InitialiserImportsAutoASCII();
        Taches->InitialiserExportsAutoICAL();
        Dictionnaire.AjouterNetParametresBase(
            CreerPossede<TNetParametresConfiguration>(nullptr, Configuration.get()));
        Dictionnaire.AjouterNetParametresBase(
            CreerPossede<TNetParametresLibelleHeure>(nullptr, Libelles.get()));
        Dictionnaire.AjouterNetParametresBase(CreerPossede<TNetParametresTaches>(nullptr, Taches.get()));
    }
    // Declaration order sets the lifetimes: Dictionnaire is last and so destroyed first, before
    // the blocks its net objects point to, and Temps goes after Libelles.
    Possede<TParametresTemps> Temps;
    Possede<TParametresLibelleHeure> Libelles;
    Possede<TParametresConfiguration> Configuration;
    Possede<TParametresTaches> Taches;
    TDictionnaireNetParametresBase Dictionnaire;
};

// Measures the copy and its return with no change made in between, so the block holds the same
// values at the start of every round. The blocks are built and the name looked up before the loop;
// ANom must be a name the dictionary knows.
void SauvegarderRestaurerBench(benchmark::State& state, const QString& ANom) {
    TBlocsBench b;
    TNetParametresBase* bloc = b.Dictionnaire.GetParametre(ANom);
    for (auto _ : state) {
        // A new rollback object in each round has no copy yet, so the backup is really taken every
        // time. Creating and destroying it are part of the time.
        TInfosRollbackParametresBase rollback(&b.Dictionnaire);
        // The backup has to come before Rollback, which puts back only what was saved.
        rollback.AddBackupSiNecessaire(bloc);
        rollback.Rollback();
    }
}

void BM_ParametresBase_SauvegardeRestauration_CFG(benchmark::State& state) {
    SauvegarderRestaurerBench(state, u"CFG"_qs);
}
void BM_ParametresBase_SauvegardeRestauration_LIBH(benchmark::State& state) {
    SauvegarderRestaurerBench(state, u"LIBH"_qs);
}
void BM_ParametresBase_SauvegardeRestauration_PT(benchmark::State& state) {
    SauvegarderRestaurerBench(state, u"PT"_qs);
}
// These three report microseconds, unlike the course benchmarks above, because a round handles a
// single block.
BENCHMARK(BM_ParametresBase_SauvegardeRestauration_CFG)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParametresBase_SauvegardeRestauration_LIBH)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParametresBase_SauvegardeRestauration_PT)->Unit(benchmark::kMicrosecond);

}  // namespace
