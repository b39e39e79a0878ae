// The list from which the administrator picks a planning: the server profiles of the users
// base, in the profile table's listing order, less those a filter leaves out.
#pragma once

#include <QRect>
#include <cstdint>
#include <vector>

#include "admin/selection/ContenuSelec.h"
#include "foundation/runtime/ResourceString.h"

namespace orv {

ORV_RESOURCESTRING(SupSelectionPlanning_RS_Titre, u"Sélection de plannings");
ORV_RESOURCESTRING(SupSelectionPlanning_RS_Label, u"Label");

class TFrameDecoSelecPlanning : public TContenuSelec {
public:
    // APreSelection: the profile number to select first (0 for none).
    TFrameDecoSelecPlanning(uint32_t APreSelection, bool ASansCharges, bool ASansNonEnService);

    // The selected profile number, 0 when none.
    uint32_t Selection() const { return FSelection; }
    // The profile numbers shown, one a row.
    const std::vector<uint32_t>& Profils() const { return FProfils; }
    bool SansCharges;       // leaves out the plannings a server has loaded
    bool SansNonEnService;  // leaves out the plannings not in service

    // The selection becomes the profile at the first ticked row (0 without one); accepted.
    bool Valider(TListeSelec* AListe, const TEnsembleLignes& ACoches,
                 const TEnsembleLignes& ADecoches) override;
    // On a refresh the selection is first taken from ACoches; then the rows are rebuilt from the
    // users base and ACoches becomes the selected profile's row (empty, and the selection 0, when
    // it is not shown). AN is the row count; no users base shows no row. Answers 0: even an
    // empty list shows.
    int Remplir(TListeSelec* AListe, TEnsembleLignes& ACoches, int AMode, int& AN,
                TEnsembleLignes& ADecoches) override;
    void TexteCellule(TListeSelec* AListe, int AColonne, QString& ATexte, bool& AFigee, int ALigne) override;
    void TitreColonne(TListeSelec* AListe, int AColonne, QString& ATexte) override;

private:
    uint32_t ProfilDeLigne(const TEnsembleLignes& ALignes) const;

    std::vector<uint32_t> FProfils;
    uint32_t FSelection;
};

// Shows the list of plannings over AZone (a screen rectangle) and answers the chosen profile's
// number; 0 when the list is cancelled or empty.
uint32_t ChoisirPlanning(const QRect& AZone, uint32_t APreSelection, bool ASansCharges,
                         bool ASansNonEnService);

}  // namespace orv
