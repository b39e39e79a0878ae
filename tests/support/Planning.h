// Deterministic planning-like records for benchmarks and large tests: courses with a
// number, a subject, a teacher, a week set, a duration and an in-domain flag; people's
// names. Needs orv_xi, which whoever includes this links.
#pragma once

#include <QString>
#include <cstdint>
#include <iterator>
#include <tuple>
#include <utility>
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

// Distinct names of people, in the order they are made: surnames of three syllables (some
// accented), each given to two first names. Callers shuffle them, as people are entered in
// no particular order.
struct NomPersonne {
    QString Nom;
    QString Prenom;
};

inline std::vector<NomPersonne> GenererNomsPersonnes(size_t nombre) {
    static const char16_t* const syllabes[] = {
        u"Ber",  u"Ché",  u"Dan", u"Fou",  u"Gau", u"Hé",  u"Jol", u"Lam",  u"Mor", u"Noë",
        u"Pel",  u"Ques", u"Ro",  u"Sar",  u"Thi", u"Vau", u"Bou", u"Cha",  u"Dur", u"Fer",
        u"Gir",  u"Lef",  u"Mar", u"Per",  u"Rou", u"Ver", u"lin", u"rand", u"ret", u"vre",
        u"mont", u"ier",  u"aud", u"elle", u"ot",  u"ès",  u"in",  u"eau",  u"ard"};
    static const char16_t* const prenoms[] = {
        u"Adèle",  u"Agnès",    u"Alain",  u"Amélie",   u"André",  u"Anne",  u"Benoît",   u"Camille",
        u"Cécile", u"Chloé",    u"Claire", u"Denis",    u"Élodie", u"Émile", u"Éric",     u"Étienne",
        u"Fanny",  u"François", u"Gaëlle", u"Hélène",   u"Hugo",   u"Inès",  u"Jérôme",   u"Joël",
        u"Julie",  u"Léa",      u"Louis",  u"Lucie",    u"Maëlle", u"Marc",  u"Mathilde", u"Noémie",
        u"Océane", u"Paul",     u"Renée",  u"Sébastien"};
    constexpr size_t nbSyllabes = std::size(syllabes), nbPrenoms = std::size(prenoms);
    std::vector<NomPersonne> r(nombre);
    for (size_t i = 0; i < nombre; ++i) {
        const size_t k = i / 2;  // surname number
        auto& p = r[i];
        p.Nom = QString::fromUtf16(syllabes[k % nbSyllabes]) +
                QString::fromUtf16(syllabes[k / nbSyllabes % nbSyllabes]).toLower() +
                QString::fromUtf16(syllabes[k / nbSyllabes / nbSyllabes % nbSyllabes]).toLower();
        if (k >= nbSyllabes * nbSyllabes * nbSyllabes) p.Nom += QString::number(k);
        p.Prenom = QString::fromUtf16(prenoms[(k + i % 2 * 7) % nbPrenoms]);
    }
    return r;
}

}  // namespace orv::test
