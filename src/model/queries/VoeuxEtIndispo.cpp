/*
 * Builds the week's colour states for the availabilities and wishes of courses or of resources.
 * For each item, an Etat method resets a table with one entry per place of the week and marks it
 * from the item's ranges; the Remplir methods pass each table to Cumuler, which is told which one
 * comes first, and then set the domain. Courses ignore weeks, whereas resources and groups compare
 * their weeks with the asked domain to tell a full colour from a hatched one. Both classes keep
 * pointers to tables and queries they do not own.
 */
#include "model/queries/VoeuxEtIndispo.h"

#include <algorithm>

#include "foundation/runtime/Exception.h"
#include "model/queries/RequetesCours.h"
#include "model/queries/RequetesRessources.h"
#include "model/schema/BaseXiOV.h"

namespace orv {

namespace {

// Colours places ADebut..AFin of the week (cut to the grid) for one range: colour 1 for
// an availability, colour 2 for a wish, full when APleine.
void ColorerPlagesVoeuxEtIndispo(TTableauCacheCouleur& AEtats, int32_t ADebut, int32_t AFin,
                                 TypeGenreDisponibilite AGenre, bool APleine) {
    // Both ends are cut to the grid: with 40 places, a range 38 to 45 colours 38 and 39, and a
    // range -2 to 1 colours 0 and 1. An empty table makes the last place -1, so the loop does not
    // run.
    const int32_t fin = std::min<int32_t>(AFin, int32_t(AEtats.size()) - 1);
    for (int32_t p = std::max<int32_t>(ADebut, 0); p <= fin; ++p) {
        TypeCacheCouleur& e = AEtats[size_t(p)];
        // A range of a kind other than these two leaves the place as it was.
        if (AGenre == TypeGenreDisponibilite::GRDisponibilite) {
            e.Couleur1Hachure = true;
            e.Couleur1Pleine = APleine;
        } else if (AGenre == TypeGenreDisponibilite::GRVoeu) {
            e.Couleur2Hachure = true;
            e.Couleur2Pleine = APleine;
        }
    }
}

// Shared start of both Assign methods. The type is checked before anything is written, so a source
// of the wrong class throws and leaves the target unchanged.
template <class T>
void AssignerVoeuxEtIndispo(T& ACible, const TSelectionPlace& AAutre) {
    const auto* autre = dynamic_cast<const T*>(&AAutre);
    if (!autre) throw EInvalidCast(SysConst_SInvalidCast);
    // The base class has to be named: a plain Assign call would resolve to T's own method, which
    // calls this function, and would recurse without end.
    ACible.TVoeuxEtIndispo::Assign(AAutre);
}

}  // namespace

// --- courses ---

TVoeuxEtIndispoCours::TVoeuxEtIndispoCours(const TParametresTemps& AParametresTemps,
                                           TXiDisponibiliteCours* ADisponibilitesCours,
                                           TRequetesCours* ARequetesCours)
    : TVoeuxEtIndispo(AParametresTemps),
      FXiDisponibiliteCours(ADisponibilitesCours),
      FRequetesCours(ARequetesCours) {}

// Fetches the three objects from the base and hands them to the other constructor, so both ways of
// building set the members in one place.
TVoeuxEtIndispoCours::TVoeuxEtIndispoCours(const TBaseXiOV& ABase)
    : TVoeuxEtIndispoCours(*ABase.ObjetRequis<TParametresTemps>(), ABase.ObjetRequis<TXiDisponibiliteCours>(),
                           ABase.ObjetRequis<TRequetesCours>()) {}

void TVoeuxEtIndispoCours::Assign(const TSelectionPlace& AAutre) {
    AssignerVoeuxEtIndispo(*this, AAutre);
    // The static_cast is valid only because the call above has already thrown for another type;
    // keep this order. The pointers are then copied, so both objects use the same table and query.
    const auto& autre = static_cast<const TVoeuxEtIndispoCours&>(AAutre);
    FXiDisponibiliteCours = autre.FXiDisponibiliteCours;
    FRequetesCours = autre.FRequetesCours;
}

void TVoeuxEtIndispoCours::EtatDuCours(uint32_t ACours, TTableauCacheCouleur& AEtats) {
    // A negative number of places is raised to 0, since converted to size_t it would ask for a
    // huge table. The assign also wipes what the previous course left in the caller's reused
    // buffer.
    AEtats.assign(size_t(std::max<int32_t>(ParametresTemps().NombrePlacesSemaine(), 0)), TypeCacheCouleur{});
    // A course's ranges hold whatever its weeks: each place of them is full.
    TCardinalDynArray plages;
    FRequetesCours->GetDisponibilitesDuCours(ACours, plages);
    for (uint32_t n : plages)
        if (const TypeDisponibiliteCours* d =
                FXiDisponibiliteCours->GetPointeurArticle(n, TModeArticleAbsent::Nul))
            ColorerPlagesVoeuxEtIndispo(AEtats, d->PlaceDebut, d->PlaceFin, d->Genre, true);
}

void TVoeuxEtIndispoCours::RemplirVoeuxIndispoCours(std::span<const uint32_t> ACours) {
    TTableauCacheCouleur etats;
    // The flag marks the first state for Cumuler, so it must fall only after that call. With an
    // empty list Cumuler is not called at all, and only the domain is set.
    bool premier = true;
    for (uint32_t c : ACours) {
        EtatDuCours(c, etats);
        Cumuler(premier, etats);
        premier = false;
    }
    SetDomaine(cDomainePlein);
}

// --- resources ---

TVoeuxEtIndispoRessource::TVoeuxEtIndispoRessource(const TParametresTemps& AParametresTemps,
                                                   TXiDisponibiliteRessource* ADisponibilitesRessource,
                                                   TRequetesRessources* ARequetesRessources)
    : TVoeuxEtIndispo(AParametresTemps),
      FXiDisponibiliteRessource(ADisponibilitesRessource),
      FRequetesRessources(ARequetesRessources) {}

TVoeuxEtIndispoRessource::TVoeuxEtIndispoRessource(const TBaseXiOV& ABase)
    : TVoeuxEtIndispoRessource(*ABase.ObjetRequis<TParametresTemps>(),
                               ABase.ObjetRequis<TXiDisponibiliteRessource>(),
                               ABase.ObjetRequis<TRequetesRessources>()) {}

void TVoeuxEtIndispoRessource::Assign(const TSelectionPlace& AAutre) {
    AssignerVoeuxEtIndispo(*this, AAutre);
    const auto& autre = static_cast<const TVoeuxEtIndispoRessource&>(AAutre);
    FXiDisponibiliteRessource = autre.FXiDisponibiliteRessource;
    FRequetesRessources = autre.FRequetesRessources;
}

void TVoeuxEtIndispoRessource::EtatDeRessource(TypeRessourceEx ARessource, TypeDomaine ADomaine,
                                               TTableauCacheCouleur& AEtats) {
    AEtats.assign(size_t(std::max<int32_t>(ParametresTemps().NombrePlacesSemaine(), 0)), TypeCacheCouleur{});
    // A part wishes what its class wishes.
    const uint32_t r = ARessource.Genre == TypeGenreRessourceEx::PartieEx
                           ? FRequetesRessources->RessourceDeReference(ARessource.Numero)
                           : ARessource.Numero;
    std::vector<uint32_t> plages;
    FXiDisponibiliteRessource->ListerDisponibilitesSurDomaine(r, ADomaine, plages);
    for (uint32_t n : plages) {
        const TypeDisponibiliteRessource* d = FXiDisponibiliteRessource->GetPointeurArticleExistant(n);
        // Full only when the range covers all the asked weeks: for weeks 1 to 4, a range over
        // weeks 1 to 10 is full, while one over weeks 3 to 6 is hatched only.
        ColorerPlagesVoeuxEtIndispo(AEtats, d->PlaceDebut, d->PlaceFin, d->Genre,
                                    ADomaine <= d->DomaineDisponibilite);
    }
}

void TVoeuxEtIndispoRessource::EtatDeGroupe(uint32_t AGroupe, TypeDomaine ADomaine,
                                            TTableauCacheCouleur& AEtats) {
    AEtats.assign(size_t(std::max<int32_t>(ParametresTemps().NombrePlacesSemaine(), 0)), TypeCacheCouleur{});
    const TypeEnsembleCardinal liees = FRequetesRessources->RessourcesLiees(AGroupe);
    // The linked resources are copied into a vector once, before the loop, because the same list
    // is passed again for each place of the week.
    std::vector<uint32_t> membres;
    membres.reserve(size_t(liees.Count()));
    for (uint32_t r : liees) membres.push_back(r);
    TypeDomaine disponibilites, voeux;
    for (size_t p = 0; p < AEtats.size(); ++p) {
        FXiDisponibiliteRessource->DomainesEnPlaceDeRessources(membres, int32_t(p), ADomaine, disponibilites,
                                                               voeux);
        TypeCacheCouleur& e = AEtats[p];
        e.Couleur1Hachure = !disponibilites.EstVide();
        // An empty ADomaine is included in any domain, so without the hatched test a place with no
        // availability would come out full. The wishes below follow the same rule.
        e.Couleur1Pleine = e.Couleur1Hachure && ADomaine <= disponibilites;
        e.Couleur2Hachure = !voeux.EstVide();
        e.Couleur2Pleine = e.Couleur2Hachure && ADomaine <= voeux;
    }
}

void TVoeuxEtIndispoRessource::RemplirVoeuxIndispoRessources(std::span<const TypeRessourceEx> ARessources,
                                                             TypeDomaine ADomaine) {
    TTableauCacheCouleur etats;
    bool premier = true;
    for (const TypeRessourceEx& r : ARessources) {
        // A resource numbered 0 ends the list: with numbers 5, 0 and 7, only 5 is read.
        if (r.Numero == 0) break;
        if (r.Genre == TypeGenreRessourceEx::GroupeEx)
            EtatDeGroupe(r.Numero, ADomaine, etats);
        else
            EtatDeRessource(r, ADomaine, etats);
        Cumuler(premier, etats);
        premier = false;
    }
    // Records the weeks the colours were worked out for; RemplirVoeuxIndispoCours sets the full
    // domain instead, as course ranges do not depend on weeks.
    SetDomaine(ADomaine);
}

}  // namespace orv
