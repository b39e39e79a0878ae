// Random pronounceable words for test data: letter groups drawn by their weight in French
// words, vowel groups and consonant groups in turn.
#pragma once

#include <QString>
#include <cstdint>
#include <random>

namespace orv {

struct TypeLem {
    const char* s;  // a letter group
    int32_t v;      // its weight
};

class TRandomMot {
public:
    // A lower-case word. AMax 1: one letter a to z. Otherwise a length L is drawn around
    // 9.6 (deviation 4.8), with 0 < L, L < AMax when AMax > 1, L > AMin when AMin is not
    // 0; groups are appended until the word passes L after a vowel group, and a word
    // longer than AMax (when AMax > 0) keeps its first AMax - 1 characters. "h" only ever
    // starts a word.
    static QString GetMot(int32_t ALongueurMax, int32_t ALongueurMin = 0);
    // The same from the generator given (tests draw from a seeded one).
    static QString GetMot(std::mt19937& AGenerateur, int32_t ALongueurMax, int32_t ALongueurMin = 0);

    static constexpr int32_t NombreVoyelles = 15;
    static constexpr int32_t NombreLems = 55;
    static constexpr int32_t PoidsVoyelles = 61144;
    static constexpr int32_t PoidsTotal = 287459;
    // The 15 vowel groups, then the 40 consonant groups, each with its weight.
    static const TypeLem Lems[NombreLems];
};

}  // namespace orv
