// The find-or-create lookups of an import of 20,000 students, each naming a class, a
// family and a sub-family that the base already holds (so nothing is created), beside
// direct lookups of the same keys through the same tables' indexes, found once: the
// baseline is what is left without the find-or-create layer. Items are lookups.
#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "bench/IterationsFigures.h"
#include "exchange/planning/RechercheCreationOV.h"
#include "model/planning/Famille.h"
#include "model/planning/Ressource.h"
#include "support/BaseServieVide.h"
#include "xi/IndexComparaison.h"

namespace orv {
namespace {

// Both sizes are multiples of 200, so each class is named by the same number of lines: 100 in the
// full run, 5 in the brief one.
constexpr int kNbElevesImport = orv::bench::TailleFigures(20000, 1000);
constexpr int kNbClassesImport = 200;
constexpr int kNbFamillesImport = 5;
// Counted per family, so the base holds 5 x 20 = 100 sub-families.
constexpr int kNbSousFamillesImport = 20;
constexpr int kRecherchesParEleve = 3;  // class, family, sub-family

struct LigneEleve {
    QString Classe, Famille, SousFamille;
};

// An empty served base holding the classes and the students' families an import names, and
// the import's 20,000 lines.
struct BancRechercheCreation {
    BancRechercheCreation() {
        B.Creer();
        // The lookup layer needs a base that exists, so it can only be built after Creer(); the
        // optional delays it until then.
        Recherche.emplace(B.Base());
        TypeCreationsPromotion crees;
        bool cree = false;
        for (int c = 0; c < kNbClassesImport; ++c)
            Recherche->TrouverOuCreerPromotion(TypeGenreRessource::Classe, QStringLiteral("Classe %1").arg(c),
                                               {}, {}, {}, {}, crees);
        for (int f = 0; f < kNbFamillesImport; ++f) {
            const uint32_t famille =
                Recherche->TrouverOuCreerFamille(QStringLiteral("Famille %1").arg(f), kGenre, cree);
            // The same twenty names are created under each family, so a name such as "Valeur 3"
            // stands for five different sub-families and can only be found together with its
            // family's number.
            for (int s = 0; s < kNbSousFamillesImport; ++s)
                Recherche->TrouverOuCreerSousFamille(QStringLiteral("Valeur %1").arg(s), famille, kGenre,
                                                     cree);
        }
        for (int e = 0; e < kNbElevesImport; ++e)
            Lignes.push_back(
                {QStringLiteral("Classe %1").arg(e % kNbClassesImport),
                 QStringLiteral("Famille %1").arg(e % kNbFamillesImport),
                 QStringLiteral("Valeur %1").arg((e / kNbFamillesImport) % kNbSousFamillesImport)});
    }
    static constexpr TypeGenreFamilles kGenre = TypeGenreFamilles::GF_Eleves;

    // Declared before Recherche, which works on this base: members are destroyed in reverse order,
    // so the base would go last.
    test::TBaseServieVide B;
    std::optional<TRechercheCreationOV> Recherche;
    std::vector<LigneEleve> Lignes;
};

// Both benchmarks share this bench. The first call fills the base and builds the lines, so it is
// made before the timed loop.
BancRechercheCreation& Banc() {
    // Kept for the process: the served base outlives every benchmark run.
    static BancRechercheCreation* banc = new BancRechercheCreation;
    return *banc;
}

void BM_RechercheCreationOV_Import20000Eleves(benchmark::State& state) {
    BancRechercheCreation& banc = Banc();
    TRechercheCreationOV& r = *banc.Recherche;
    for (auto _ : state) {
        TypeCreationsPromotion crees;
        bool cree = false;
        // The numbers found are added up only to give the compiler a result it must keep; the sum
        // may wrap, which is well defined for an unsigned type.
        uint32_t somme = 0;
        for (const LigneEleve& l : banc.Lignes) {
            somme += r.TrouverOuCreerPromotion(TypeGenreRessource::Classe, l.Classe, {}, {}, {}, {}, crees);
            // The family's number is not added to the sum, but the next lookup needs it as part of
            // its key.
            const uint32_t f = r.TrouverOuCreerFamille(l.Famille, BancRechercheCreation::kGenre, cree);
            somme += r.TrouverOuCreerSousFamille(l.SousFamille, f, BancRechercheCreation::kGenre, cree);
        }
        benchmark::DoNotOptimize(somme);
    }
    state.SetItemsProcessed(state.iterations() * kNbElevesImport * kRecherchesParEleve);
}
BENCHMARK(BM_RechercheCreationOV_Import20000Eleves)->Unit(benchmark::kMillisecond);

// Turns the field names into the table's field descriptors and asks for the index on them. The
// names are given in the order of the index's keys, which is also the order in which the searches
// below fill and count them.
TIndexComparaison_* IndexSur(TXi* ATable, std::initializer_list<const char16_t*> ANoms) {
    std::vector<const TInfoChamp*> champs;
    for (const char16_t* nom : ANoms)
        champs.push_back(ATable->GetInfosChamps()->GetInfoChamp(QStringView(nom)));
    return ChercherIndexSurChamps(ATable, champs);
}

void BM_RechercheCreationOV_Import20000Eleves_Baseline(benchmark::State& state) {
    BancRechercheCreation& banc = Banc();
    auto* ressources = banc.B.Base().ObjetRequis<TXiRessource>();
    auto* familles = banc.B.Base().ObjetRequis<TXiFamille>();
    auto* sousFamilles = banc.B.Base().ObjetRequis<TXiSousFamille>();
    // The indexes are found once, ahead of the loop, so that only the searches through them are
    // timed.
    TIndexComparaison_* parNomCode = IndexSur(ressources, {u"Genre", u"Nom", u"Code"});
    TIndexComparaison_* parNom = IndexSur(familles, {u"Nom"});
    TIndexComparaison_* parFamilleNom = IndexSur(sousFamilles, {u"NumeroFamille", u"Nom"});
    for (auto _ : state) {
        uint32_t somme = 0;
        for (const LigneEleve& l : banc.Lignes) {
            TypeRessource classe;
            classe.Genre = TypeGenreRessource::Classe;
            classe.Nom = l.Classe;
            // The second argument matches the number of fields the index was asked for: 3 here,
            // then 1 for the family and 2 for the sub-family. Code keeps the value a new record
            // has, since the lines give none.
            somme += parNomCode->ChercherPremier(&classe, 3);
            TypeFamille famille;
            famille.Nom = l.Famille;
            TypeSousFamille sousFamille;
            // The number found for the family becomes the first key of the sub-family search, the
            // same dependency as in the measured benchmark.
            sousFamille.NumeroFamille = parNom->ChercherPremier(&famille, 1);
            sousFamille.Nom = l.SousFamille;
            somme += parFamilleNom->ChercherPremier(&sousFamille, 2);
        }
        benchmark::DoNotOptimize(somme);
    }
    state.SetItemsProcessed(state.iterations() * kNbElevesImport * kRecherchesParEleve);
}
BENCHMARK(BM_RechercheCreationOV_Import20000Eleves_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
