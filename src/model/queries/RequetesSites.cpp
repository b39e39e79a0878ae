/*
 * Works out which sites a course occupies and in which weeks, and turns that into site sets, a
 * colour or journey lengths. GetSitesDuCours is the base step: a course's own site hides those of
 * its rooms, and without one the rooms are grouped by site. The clash test, the number set and the
 * colour are built on it in turn, while GetDomainesParSite reads the room relations itself and
 * combines both sources. Journeys are separate, read from their own table and converted with the
 * time parameters. Results go into the caller's variables, which are reset first, so nothing is
 * kept between calls.
 */
#include "model/queries/RequetesSites.h"

#include <algorithm>

#include "model/queries/RequetesCours.h"

namespace orv {

namespace {

// The journey durations that stand for a fixed number of places.
constexpr int32_t cTrajetSpecial1Place = -2147483647;
// The three values lie just above INT32_MIN (-2147483648). They are negative too, so
// GetTrajetEnPlaces has to test for them before its general negative case.
constexpr int32_t cTrajetSpecial2Places = -2147483646;
constexpr int32_t cTrajetSpecial4Places = -2147483645;

}  // namespace

void TRequetesSites::GetSitesDuCours(uint32_t ACours, TypeDomaine ADomaine, uint32_t ASalleExclue,
                                     uint32_t& ASiteCours, bool& AAvecSalles,
                                     std::vector<TypeCardinalDomaine>& ASites) {
    // The outputs are cleared before the course is looked up, so an unknown course gives 0, false
    // and an empty list, not the caller's old values.
    ASiteCours = 0;
    AAvecSalles = false;
    ASites.clear();
    const TypeCours* cours = FCours->GetPointeurArticle(ACours, TModeArticleAbsent::Nul);
    if (!cours) return;
    ASiteCours = cours->NumeroSite;
    // With a site of its own the course gives a single pair, and its rooms are not read:
    // AAvecSalles stays false even if it has some.
    if (ASiteCours != 0) {
        ASites.push_back({ASiteCours, ADomaine * cours->DomaineCours});
        return;
    }
    TypeEnsembleRessourceExDomaine salles;
    FRequetesCours->GetRessourcesExSurDomaine(ACours, ADomaine, {TypeGenreRessource::Salle}, salles);
    // Set before ASalleExclue is applied: a course whose only room is the excluded one answers
    // true with an empty ASites.
    AAvecSalles = salles.Count() > 0;
    for (const TypeRessourceExDomaine& s : salles) {
        if (s.RessourceEx.Numero == ASalleExclue) continue;
        const TypeRessource* salle =
            FRessources->GetPointeurArticle(s.RessourceEx.Numero, TModeArticleAbsent::Nul);
        // Only a room without a row is dropped. A room whose NumeroSite is 0 still makes a pair
        // numbered 0, which callers have to expect.
        if (!salle) continue;
        // A course has few sites: a short list beats a map.
        auto it = std::find_if(ASites.begin(), ASites.end(),
                               [&](const TypeCardinalDomaine& p) { return p.Numero == salle->NumeroSite; });
        // Rooms of one site share a pair: one room in weeks 1 to 2 and another in week 3 of the
        // same site give one pair covering weeks 1 to 3. This keeps site numbers unique in ASites.
        if (it == ASites.end())
            ASites.push_back({salle->NumeroSite, s.Domaine * cDomainePlein});
        else
            it->Domaine.AjouterDomaine(s.Domaine);
    }
}

void TRequetesSites::GetSitesDuCoursAvecConflit(uint32_t ACours, TypeDomaine ADomaine, uint32_t& ASiteCours,
                                                bool& AConflit, bool& AAvecSalles,
                                                std::vector<TypeCardinalDomaine>& ASites) {
    GetSitesDuCours(ACours, ADomaine, 0, ASiteCours, AAvecSalles, ASites);
    AConflit = false;
    // Each pair is compared with those after it. Two rooms of one site never clash, as they were
    // merged into one pair, and a course with its own site has a single pair, hence no conflict.
    // The break leaves only the inner loop; the AConflit test ends the outer one.
    for (size_t i = 0; i < ASites.size() && !AConflit; ++i)
        for (size_t j = i + 1; j < ASites.size(); ++j)
            if (!ASites[i].Domaine.EstDisjoint(ASites[j].Domaine)) {
                AConflit = true;
                break;
            }
}

void TRequetesSites::GetNumerosSitesDuCours(uint32_t ACours, TypeDomaine ADomaine, uint32_t& ASiteCours,
                                            bool& AConflit, bool& AAvecSalles, TypeEnsembleCardinal& ASites) {
    std::vector<TypeCardinalDomaine> paires;
    GetSitesDuCoursAvecConflit(ACours, ADomaine, ASiteCours, AConflit, AAvecSalles, paires);
    ASites.Clear();
    for (const TypeCardinalDomaine& p : paires) ASites.Add(p.Numero);
}

uint32_t TRequetesSites::SiteDeLaPremiereSemaine(std::span<const TypeCardinalDomaine> ASites) {
    uint32_t site = 0, premiere = 0;
    bool trouve = false;
    for (const TypeCardinalDomaine& p : ASites) {
        const uint32_t semaine = DomainePremiereSemaine(p.Domaine);
        // The strict comparison keeps the earlier pair on a tie: for site 5 from week 10, site 3
        // from week 4 and site 8 from week 4, the answer is 3. The trouve flag makes the first
        // pair count whatever its week.
        if (!trouve || semaine < premiere) {
            site = p.Numero;
            premiere = semaine;
            trouve = true;
        }
    }
    return site;
}

uint32_t TRequetesSites::SiteDeSalle(uint32_t ASalle) {
    const TypeRessource* salle = FRessources->GetPointeurArticle(ASalle, TModeArticleAbsent::Nul);
    if (!salle || salle->Genre != TypeGenreRessource::Salle) return 0;
    // A room that belongs to a group takes the group's site, even when that is 0. Its own site
    // serves only if it has no group, if the group has no row, or if it is itself a group.
    if (!TRequetesSalles::EstGroupeDeSalles(*salle))
        if (const uint32_t groupe = FRequetesSalles->GroupeDeSalle(ASalle))
            if (const TypeRessource* g = FRessources->GetPointeurArticle(groupe, TModeArticleAbsent::Nul))
                return g->NumeroSite;
    return salle->NumeroSite;
}

void TRequetesSites::GetSitesPourSalle(uint32_t ACours, uint32_t ASalle, TypeDomaine ADomaine,
                                       bool ASeulementSiDifferent, TypeEnsembleCardinal& ASites) {
    ASites.Clear();
    const TypeCours* cours = FCours->GetPointeurArticle(ACours, TModeArticleAbsent::Nul);
    const uint32_t propre = cours ? cours->NumeroSite : 0;
    if (ASeulementSiDifferent) {
        // With a course at site 3, a room at site 3 gives an empty set and a room at site 5 gives
        // {3}. A course without its own site gives an empty set, and ADomaine plays no part.
        if (propre != 0 && propre != SiteDeSalle(ASalle)) ASites.Add(propre);
        return;
    }
    if (propre != 0) {
        ASites.Add(propre);
        return;
    }
    uint32_t site;
    bool conflit, avecSalles;
    GetNumerosSitesDuCours(ACours, ADomaine, site, conflit, avecSalles, ASites);
}

TColor TRequetesSites::GetCouleurSiteDuCours(uint32_t ACours, uint32_t ASalle, TypeDomaine ADomaine,
                                             bool AAvecSalle) {
    uint32_t propre;
    bool conflit, avecSalles;
    std::vector<TypeCardinalDomaine> paires;
    GetSitesDuCoursAvecConflit(ACours, ADomaine, propre, conflit, avecSalles, paires);
    // The clash is tested before AAvecSalle is considered, so a course whose rooms clash gets the
    // undefined colour even when the caller names one room.
    if (conflit) return cCouleurSiteIndefini;
    uint32_t site = propre;
    if (site == 0) site = AAvecSalle ? SiteDeSalle(ASalle) : SiteDeLaPremiereSemaine(paires);
    if (site == 0) return cCouleurSiteIndefini;
    // The site table answers the button face for a number that is not a row.
    return FSites->GetCouleurSite(site);
}

bool TRequetesSites::GetDomainesParSite(uint32_t ACours, TypeDomaine ADomaine,
                                        TAssociationCardinalDomaine& ADomaines, bool AAjouterHorsDomaine) {
    ADomaines.Vider();
    const TypeCours* cours = FCours->GetPointeurArticle(ACours, TModeArticleAbsent::Nul);
    if (!cours) return false;
    // Asked weeks outside the course's potential ones: asking for 1 to 10 when the potential is 3
    // to 8 gives 1, 2, 9 and 10.
    const TypeDomaine hors = AAjouterHorsDomaine ? ADomaine - cours->DomainePotentiel : TypeDomaine();
    // The own site receives all of ADomaine, not cut to the course's weeks, and the rooms below
    // are still added beside it, unlike in GetSitesDuCours.
    if (cours->NumeroSite != 0) ADomaines.SetValeur(cours->NumeroSite, ADomaine);
    std::vector<uint32_t> relations;
    FRelationsCours->ListerRelationsDuCoursParGenre(ACours, TypeGenreRessource::Salle, relations);
    TypeRelationCours relation;
    for (uint32_t n : relations) {
        FRelationsCours->LireArticle(n, relation);
        const TypeRessource* salle =
            FRessources->GetPointeurArticle(relation.NumeroRessource, TModeArticleAbsent::Nul);
        if (!salle || salle->NumeroSite == 0) continue;
        TypeDomaine semaines = relation.DomaineRelation * ADomaine;
        // Emptiness is tested before the outside weeks are added; otherwise a room not used in the
        // asked weeks would bring in its site through those weeks alone.
        if (semaines.EstVide()) continue;
        semaines.AjouterDomaine(hors);
        ADomaines.AjouterDomaine(salle->NumeroSite, semaines);
    }
    return ADomaines.NombreCles() > 0;
}

void TRequetesSites::GetTrajetEnPlaces(uint32_t ASiteA, uint32_t ASiteB, uint8_t& AGenre, int32_t& AValeur) {
    AGenre = cTrajetAucun;
    AValeur = 0;
    const uint32_t n = FTrajets->ChercherTrajet(ASiteA, ASiteB);
    if (n == 0) return;
    const int32_t duree = FTrajets->GetPointeurArticleExistant(n)->DureeTrajet;
    if (duree > 0) {
        // A started place counts whole.
        const int64_t minutesPlaces = int64_t(duree) * FParametresTemps->PlacesParHeure();
        AGenre = cTrajetEnPlaces;
        // Adding 59 before dividing by 60 rounds up. At 2 places per hour, a duration of 30 gives
        // (60 + 59) / 60 = 1 place, and 31 gives (62 + 59) / 60 = 2. The product is held in 64
        // bits so that a long duration cannot overflow it.
        AValeur = int32_t((minutesPlaces + 59) / 60);
    } else if (duree == cTrajetSpecial1Place || duree == cTrajetSpecial2Places ||
               duree == cTrajetSpecial4Places) {
        AGenre = cTrajetSpecial;
        AValeur = duree == cTrajetSpecial1Place ? 1 : duree == cTrajetSpecial2Places ? 2 : 4;
    } else if (duree < 0) {
        AGenre = cTrajetNegatif;
        // INT32_MIN has no positive counterpart in 32 bits, and negating it would overflow, so it
        // is answered as INT32_MAX.
        AValeur = duree == INT32_MIN ? INT32_MAX : -duree;
    }
}

bool TRequetesSites::ExisteTrajetSpecial() {
    // No key holds the durations; the journeys are few.
    for (uint32_t n : FTrajets->ListeNumeros()) {
        const TypeTrajetSite* t = FTrajets->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        // Wider than cTrajetSpecial: a duration of -5, which GetTrajetEnPlaces answers as
        // cTrajetNegatif, also counts.
        if (t && t->DureeTrajet < 0) return true;
    }
    return false;
}

}  // namespace orv
