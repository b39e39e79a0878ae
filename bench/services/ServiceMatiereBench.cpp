// The subject and module services on a generated planning: deleting a subject that 2,000
// curriculum-subject rows name, beside deleting the same rows straight in the tables;
// duplicating a module of 30 subjects and its sub-families, beside copying the same rows.
#include <benchmark/benchmark.h>

#include "bench/IterationsFigures.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Cursus.h"
#include "model/planning/Famille.h"
#include "model/planning/Matiere.h"
#include "model/planning/MatiereCursus.h"
#include "model/planning/RelationFamille.h"
#include "services/tables/ServiceModule.h"
#include "support/PlanningServicesCours.h"

using namespace orv;

namespace {

// Each service benchmark and its table baseline build the same fixture type, so both start from
// rows made the same way. The deletion pair uses up its data, so the fixture makes a new subject
// in every iteration while the timer is paused. The duplication pair keeps one source module for
// the whole run and removes only the copies. Service calls go through `Service`, while baselines
// write through the table pointers into the same base.
constexpr int cLignesMatiere = 2000;
constexpr int cMatieresModule = 30;

// A generated planning in service, with the service I measured and the curriculum subjects.
template <class I>
struct TPlanningBancMatieres {
    // Must stay the first member: members are initialised in declaration order, and the service
    // and table pointers below, like those of the derived fixtures, are all obtained from it.
    test::TPlanningServicesCours S;
    Ref<I> Service = ServiceDeLaBaseRequis<I>(*S.Liste());
    TXiMatiere* Matieres = S.Base().ObjetRequis<TXiMatiere>();
    TXiMatiereCursus* Lignes = S.Base().ObjetRequis<TXiMatiereCursus>();
};

// A planning in service with 2,000 modules; before each deletion a fresh subject gets one
// curriculum-subject row in each.
struct TMatiereADetruire : TPlanningBancMatieres<IServiceMatiere> {
    TXiRelationMatieres* Incompatibilites = S.Base().ObjetRequis<TXiRelationMatieres>();
    std::vector<uint32_t> Modules;
    // Filled by Creer in Preparer, so it holds only the latest subject; the timed deletion and the
    // final check both read it.
    TNumero<TXiMatiere> Matiere;
    // Incremented before use, so the subjects are B1 "Banc 1", then B2 "Banc 2", and no two
    // iterations ask for the same code or label.
    int Rang = 0;

    TMatiereADetruire() {
        auto* modules = S.Base().ObjetRequis<TXiModule>();
        for (int i = 0; i < cLignesMatiere; ++i) {
            TypeModule m;
            modules->InitialiserArticle(&m);
            m.Libelle = u"Module %1"_qs.arg(i);
            // The numbers are kept because every Preparer call links its new subject to these same
            // modules, which are added once, before the timing loop.
            Modules.push_back(modules->AjouterArticle(m));
        }
    }
    void Preparer() {
        ++Rang;
        Service->Creer(u"B%1"_qs.arg(Rang), u"Banc %1"_qs.arg(Rang), 0, Matiere);
        for (const uint32_t module : Modules) {
            TypeMatiereCursus l;
            Lignes->InitialiserArticle(&l);
            l.NumeroMatiere = Matiere;
            // GenreApport says what kind of element NumeroElement designates, so the two are set
            // together; here the number is a module's.
            l.GenreApport = TypeGenreApport::ApportModule;
            l.NumeroElement = module;
            Lignes->AjouterArticle(l);
        }
    }
};

void BM_ServiceMatiere_Supprimer2000MatieresCursus(benchmark::State& state) {
    TMatiereADetruire d;
    for (auto _ : state) {
        state.PauseTiming();
        d.Preparer();
        state.ResumeTiming();
        d.Service->Supprimer(d.Matiere);
    }
    // Runs after the loop, outside the timing, and covers only the last subject created.
    if (d.Matieres->ArticleExiste(d.Matiere)) state.SkipWithError("the subject is still there");
}
// The iteration count is set explicitly: the library would otherwise choose it from the timed part
// alone, although each iteration also carries 2,000 untimed insertions.
BENCHMARK(BM_ServiceMatiere_Supprimer2000MatieresCursus)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(5));

// The same rows deleted straight in the tables, with no check and no service.
void BM_ServiceMatiere_Supprimer2000MatieresCursus_Baseline(benchmark::State& state) {
    TMatiereADetruire d;
    for (auto _ : state) {
        state.PauseTiming();
        d.Preparer();
        state.ResumeTiming();
        for (const uint32_t n : d.Lignes->GetMatieresCursusDeMatiere(d.Matiere))
            d.Lignes->SupprimerArticle(n);
        // Preparer adds no such relation itself, but the search for them still counts in the timed
        // work.
        for (const uint32_t n : d.Incompatibilites->RelationsParPremiereMatiere(d.Matiere))
            d.Incompatibilites->SupprimerArticle(n);
        // The subject goes last, once the rows found to hold its number are gone.
        d.Matieres->SupprimerArticle(d.Matiere);
    }
}
BENCHMARK(BM_ServiceMatiere_Supprimer2000MatieresCursus_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(5));

// A module of 30 subjects classed in two sub-families; each copy is taken away again
// (untimed), so that every iteration copies the same module to the same free label.
struct TModuleADupliquer : TPlanningBancMatieres<IServiceModule> {
    TXiModule* Modules = S.Base().ObjetRequis<TXiModule>();
    TXiRelationFamille* Classements = S.Base().ObjetRequis<TXiRelationFamille>();
    TNumero<TXiModule> Module;

    TModuleADupliquer() {
        Service->Creer(u"Module du banc"_qs, Module);
        for (int i = 0; i < cMatieresModule; ++i) {
            TypeMatiere m;
            Matieres->InitialiserArticle(&m);
            m.Libelle = u"Matière du banc %1"_qs.arg(i);
            TypeMatiereCursus l;
            Lignes->InitialiserArticle(&l);
            // The subject is inserted first because the link row needs the number AjouterArticle
            // returns.
            l.NumeroMatiere = Matieres->AjouterArticle(m);
            l.GenreApport = TypeGenreApport::ApportModule;
            l.NumeroElement = Module;
            Lignes->AjouterArticle(l);
        }
        auto* familles = S.Base().ObjetRequis<TXiFamille>();
        auto* sousFamilles = S.Base().ObjetRequis<TXiSousFamille>();
        TypeFamille f;
        familles->InitialiserArticle(&f);
        f.Nom = u"Parcours du banc"_qs;
        // The family is opened to modules, matching the GenreFamille of the relations added below.
        f.Genres.Inclure(TypeGenreFamilles::GF_Modules);
        const uint32_t famille = familles->AjouterArticle(f);
        // Two passes give the module two classification rows with the same family and different
        // sub-families.
        for (const char16_t* nom : {u"Tronc", u"Option"}) {
            TypeSousFamille sf;
            sousFamilles->InitialiserArticle(&sf);
            sf.NumeroFamille = famille;
            sf.Nom = QString::fromUtf16(nom);
            TypeRelationFamille r;
            Classements->InitialiserArticle(&r);
            r.NumeroElement = Module;
            r.GenreFamille = TypeGenreFamilles::GF_Modules;
            r.NumeroFamille = famille;
            r.NumeroSousFamille = sousFamilles->AjouterArticle(sf);
            Classements->AjouterArticle(r);
        }
    }
    // Removes the link rows, the classification rows and then the module row of the copy. The
    // subjects, the family and its sub-families must stay, since the source module still uses them
    // in the next iteration.
    void Effacer(uint32_t ACopie) {
        for (const uint32_t n : Lignes->GetMatieresDeElement(ACopie, TypeGenreApport::ApportModule))
            Lignes->SupprimerArticle(n);
        for (const uint32_t n : Classements->ListerRelationsDElement(ACopie, TypeGenreFamilles::GF_Modules))
            Classements->SupprimerArticle(n);
        Modules->SupprimerArticle(ACopie);
    }
};

void BM_ServiceModule_Dupliquer30Matieres(benchmark::State& state) {
    TModuleADupliquer d;
    for (auto _ : state) {
        TNumero<TXiModule> copie;
        d.Service->Dupliquer(d.Module, copie);
        state.PauseTiming();
        // Checked while the timer is paused, and before Effacer, which removes the rows being
        // counted.
        if (d.Lignes->GetMatieresDeElement(copie, TypeGenreApport::ApportModule).size() !=
            size_t(cMatieresModule))
            state.SkipWithError("the copy lacks subjects");
        d.Effacer(copie);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ServiceModule_Dupliquer30Matieres)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(20));

// The same rows copied straight in the tables.
void BM_ServiceModule_Dupliquer30Matieres_Baseline(benchmark::State& state) {
    TModuleADupliquer d;
    for (auto _ : state) {
        // Taken by value, so the changes below leave the stored source row as it is.
        TypeModule m = *d.Modules->GetPointeurArticleExistant(d.Module);
        // Clears the identity copied from the source, so that the row goes in as a new one; the
        // link and classification rows below get the same treatment.
        m.Ident = 0;
        m.Libelle += u" - Copie "_qs;
        const uint32_t copie = d.Modules->AjouterArticle(m);
        // Only the identity and the element change: NumeroMatiere is kept, so the copy gets 30 new
        // link rows naming the same 30 subjects, and no subject is duplicated.
        for (const uint32_t n : d.Lignes->GetMatieresDeElement(d.Module, TypeGenreApport::ApportModule)) {
            TypeMatiereCursus l = *d.Lignes->GetPointeurArticleExistant(n);
            l.Ident = 0;
            l.NumeroElement = copie;
            d.Lignes->AjouterArticle(l);
        }
        for (const uint32_t n :
             d.Classements->ListerRelationsDElement(d.Module, TypeGenreFamilles::GF_Modules)) {
            // Family and sub-family numbers are kept, so the copy is classed under the same two
            // sub-families as its source.
            TypeRelationFamille r = *d.Classements->GetPointeurArticleExistant(n);
            r.Ident = 0;
            r.NumeroElement = copie;
            d.Classements->AjouterArticle(r);
        }
        state.PauseTiming();
        d.Effacer(copie);
        state.ResumeTiming();
    }
}
// Same unit and same requested iteration count as the service benchmark, so the two results can be
// read side by side.
BENCHMARK(BM_ServiceModule_Dupliquer30Matieres_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(20));

}  // namespace
