// Deterministic planning-like records for benchmarks and large tests: courses with a
// number, a subject, a teacher, a week set, a duration and an in-domain flag. Needs
// orv_xi, which whoever includes this links.
#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

#include "xi/XiType.h"

namespace orv::test {

struct TypeCoursBench {
    uint32_t Numero;      // handed out in increasing order, as idents are
    uint32_t Matiere;     // 1..400
    uint32_t Professeur;  // 1..1500
    uint64_t Semaines;    // week set
    int32_t Duree;        // in minutes
    bool DansDomaine;
};

using CleNumero = TCle<Champ<&TypeCoursBench::Numero>>;
using CleMatiereProf = TCle<Champ<&TypeCoursBench::Matiere>, Champ<&TypeCoursBench::Professeur>>;
using CleDuree = TCle<Desc<&TypeCoursBench::Duree>, Champ<&TypeCoursBench::Matiere>>;

// A small linear congruential generator: same sequence on every machine.
struct Lcg {
    uint64_t etat;
    uint32_t operator()() {
        etat = etat * 6364136223846793005ull + 1442695040888963407ull;
        return uint32_t(etat >> 33);
    }
};

inline std::vector<TypeCoursBench> GenererCours(size_t nombre, uint64_t graine = 42) {
    Lcg g{graine};
    std::vector<TypeCoursBench> r(nombre);
    for (size_t i = 0; i < nombre; ++i) {
        auto& c = r[i];
        c.Numero = uint32_t(i + 1);
        c.Matiere = 1 + g() % 400;
        c.Professeur = 1 + g() % 1500;
        c.Semaines = (uint64_t(g()) << 32) | g();
        c.Duree = int32_t(30 + 30 * (g() % 6));
        c.DansDomaine = g() % 4 != 0;
    }
    return r;
}

// The courses table: one unique, one non-unique and one filtered index.
struct TXiCoursBench : TXiTypee<TypeCoursBench> {
    TXiCoursBench() {
        Unique = CreerIndex<CleNumero>(true);
        ParMatiere = CreerIndex<CleMatiereProf>(false);
        DansDomaine = CreerIndex<CleDuree>(
            DeclIndexParChampBooleen<TypeCoursBench, &TypeCoursBench::DansDomaine>(false, false));
    }
    TIndexComparaison<TypeCoursBench, CleNumero>* Unique;
    TIndexComparaison<TypeCoursBench, CleMatiereProf>* ParMatiere;
    TIndexComparaison<TypeCoursBench, CleDuree>* DansDomaine;
};

}  // namespace orv::test
