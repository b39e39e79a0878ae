// The selected data rows of a list: a sorted set of row numbers kept apart from the current
// cell (number 1 is the first row after the fixed rows, as the grid counts them).
#pragma once

#include <cstdint>
#include <vector>

namespace orv {

class TLignesSelectionnees {
public:
    // The AIndex-th selected row (1-based, ascending); 0 when AIndex is 0 or beyond the count.
    uint32_t GetLigneSelectionnee(uint32_t AIndex) const;
    // Both say whether the set changed.
    bool AjouterLigneSelectionnee(uint32_t N);
    bool RetirerLigneSelectionnee(uint32_t N);
    uint32_t NombreLignesSelectionnees() const { return uint32_t(FLignes.size()); }
    bool EstLigneSelectionnee(uint32_t N) const;
    void ViderSelection() { FLignes.clear(); }
    // Empties the set, then adds each number increased by ADecalage (the fixed rows).
    void DefinirSelection(const std::vector<uint32_t>& ANumeros, uint32_t ADecalage);
    const std::vector<uint32_t>& Lignes() const { return FLignes; }

private:
    std::vector<uint32_t> FLignes;  // ascending, no repeat
};

}  // namespace orv
