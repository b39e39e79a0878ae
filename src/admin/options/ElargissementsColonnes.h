// Shares the free width of a list among named columns by coefficients, with optional
// maxima. The capped columns come first, the most constrained (maximum ÷ coefficient)
// first, so that what they cannot take goes to the columns after them; the last visible
// uncapped column takes what the integer divisions leave.
#pragma once

#include <QString>
#include <vector>

namespace orv {

class TTarquoStringList;

struct TypeElargissementColonne {
    QString Nom;          // the list column's internal name
    int Coeff = 0;        // its share
    int Maximum = 0;      // the largest widening in pixels; 0 for none
    double Priorite = 0;  // Maximum / Coeff; infinity without a maximum
    void Clear() { *this = {}; }
};

class TTableElargissementsColonnes {
public:
    // A coefficient of 0 defines nothing. Among equal priorities the newest comes first.
    void DefinirElargissement(const QString& ANomColonne, int ACoefficient, int AMaximum);
    // Widens the visible columns of AListe named in the table; the pixels given out (0, and
    // nothing changed, without entry or visible coefficient).
    int Elargir(TTarquoStringList& AListe, int AEspaceDisponible) const;
    // The same on widths by name: AVisible tells a column shown, ALargeur reads and
    // AElargir adds to a width.
    template <class V, class E>
    int Elargir(V&& AVisible, E&& AElargir, int AEspaceDisponible) const;

    int Count() const { return int(FColonnes.size()); }
    const TypeElargissementColonne& Colonne(int AIndex) const { return FColonnes[size_t(AIndex)]; }

private:
    std::vector<TypeElargissementColonne> FColonnes;
};

template <class V, class E>
int TTableElargissementsColonnes::Elargir(V&& AVisible, E&& AElargir, int AEspaceDisponible) const {
    if (FColonnes.empty()) return 0;
    int somme = 0;
    for (const TypeElargissementColonne& c : FColonnes)
        if (AVisible(c.Nom)) somme += c.Coeff;
    if (somme == 0) return 0;
    int reste = AEspaceDisponible;
    for (const TypeElargissementColonne& c : FColonnes) {
        if (!AVisible(c.Nom)) continue;
        // Truncated toward zero, as the signed division of the share.
        int a = int((long long)reste * c.Coeff / somme);
        if (c.Maximum != 0 && c.Maximum < a) a = c.Maximum;
        AElargir(c.Nom, a);
        reste -= a;
        somme -= c.Coeff;
    }
    return AEspaceDisponible - reste;
}

}  // namespace orv
