// Unavailabilities declared in a web space, through the resource service's availability
// operations: week by week per day and part of the day (entry kind 1), or as a grid of
// cells set or cleared over a range of weeks (entry kind 8).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/types/TypeDomaine.h"
#include "model/values/HttpChaine.h"
#include "services/web/SaisieHttp.h"

namespace orv {

class TParametresTemps;
class TParametresDemiPension;

// A run of cells of one day of the week grid.
struct TypePlageDispo {
    int32_t Jour = 0;  // 0 to 6
    int32_t PlaceJourDebut = 0;
    int32_t PlaceJourFin = 0;
    bool operator==(const TypePlageDispo&) const = default;
};
using TypePlagesDispo = std::vector<TypePlageDispo>;

// The maximal runs of consecutive places of one day among ACellules (cell = day ×
// APlacesParJour + place + 1), by day then place.
TypePlagesDispo DecouperEnPlages(const TypeEnsembleCardinal& ACellules, int32_t APlacesParJour);

// The week-by-week form, per working day ("Jour" G 1 to 7) and part of the day
// ("PartieJour" G 0 morning, 1 lunch, 2 afternoon): the weeks fully unavailable and those
// partly so. Weeks neither full nor partial are cleared over the part; partial weeks keep
// what they had. Answers nil; what the service refuses is not reported.
class THttpSaisieIndisponibilite : public THttpSaisie {
public:
    using THttpSaisie::THttpSaisie;

    // Per day 1 to 7 (index 0 to 6) and part 0 to 2, the weeks a part is fully (partly)
    // unavailable for the resource, as the web page shows them.
    struct TypeEtatIndisponibilites {
        std::array<std::array<TypeDomaine, 3>, 7> Complet{};
        std::array<std::array<TypeDomaine, 3>, 7> Partiel{};
    };
    TypeEtatIndisponibilites EtatActuel(uint32_t ARessource) const;

protected:
    Ref<IResultat> Traiter(TParametresHttpSaisie& AParametres) override;

private:
    // The places of the day of part APartie, split at ASeparation without an active lunch
    // break; False for the lunch part when there is none.
    bool PlacesPartie(int APartie, int32_t ASeparation, int32_t& APremiere, int32_t& ADerniere) const;
    bool PauseDejeunerActive() const;
};

// The grid: from the teachers' space the signer's own unavailabilities, within the
// consultation period and past the minimum notice of the teachers' web settings; from the
// secretariat's, those of the teacher, degree group or room searched. Refusals (errors):
// "Espace non autorisé", "Genre recherche incorrecte pour saisie des indispos", "Domaine
// vide"; the service's failures are recorded as cancellations, run after run.
class THttpSaisieIndisponibilitesEnGrille : public THttpSaisie {
public:
    using THttpSaisie::THttpSaisie;

protected:
    Ref<IResultat> Traiter(TParametresHttpSaisie& AParametres) override;
};

}  // namespace orv
