/*
 * Keeps the table in the order the sharing needs, and applies the sharing to a real list by
 * reaching its columns by name.
 */
#include "admin/options/ElargissementsColonnes.h"

#include <limits>

#include "ui/kit/lists/TarquoStringList.h"

namespace orv {

void TTableElargissementsColonnes::DefinirElargissement(const QString& ANomColonne, int ACoefficient,
                                                        int AMaximum) {
    if (ACoefficient == 0) return;
    TypeElargissementColonne e;
    e.Nom = ANomColonne;
    e.Coeff = ACoefficient;
    e.Maximum = AMaximum;
    e.Priorite =
        AMaximum != 0 ? double(AMaximum) / double(ACoefficient) : std::numeric_limits<double>::infinity();
    // Infinity comes after every finite priority, so an uncapped column is simply appended.
    if (AMaximum == 0) {
        FColonnes.push_back(e);
        return;
    }
    // The strict comparison stops at the first equal priority. Between 30/3 = 10 and 40/2 = 20, a
    // new 45/3 = 15 lands in the middle.
    auto it = FColonnes.begin();
    while (it != FColonnes.end() && it->Priorite < e.Priorite) ++it;
    FColonnes.insert(it, e);
}

int TTableElargissementsColonnes::Elargir(TTarquoStringList& AListe, int AEspaceDisponible) const {
    return Elargir([&](const QString& ANom) { return AListe.GetColVisibleParNom(ANom); },
                   [&](const QString& ANom, int APixels) {
                       AListe.SetLargeurColParNom(ANom, AListe.GetLargeurColParNom(ANom) + APixels);
                   },
                   AEspaceDisponible);
}

}  // namespace orv
