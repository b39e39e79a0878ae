// The resource service's availabilities and wishes: requests made of days and places of
// the day become place intervals of the week and go to the normalised storage; locked
// weeks are never touched, protected resources are reported, and a room of a group is
// only available where its group is.
#include <algorithm>

#include "model/interfaces/services/ServicesRessources.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesRessources.h"
#include "model/schema/BaseXiOV.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/resources/ServiceRessource.h"

namespace orv {

namespace {

using RMIRessource = TypeResultatModificationDisponibilite;

// A room standing for one room, which may belong to a group.
bool EstSalleSimpleDispo(const TypeRessource& ARessource) {
    return ARessource.Genre == TypeGenreRessource::Salle && ARessource.NombreSalles == 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Helpers

TypeDomaine TServiceRessource::SansSemainesVerrouillees(TypeDomaine ADomaine) const {
    // A domain is a set of weeks. Weeks 3 to 6 asked with week 5 locked give 3, 4 and 6; with no
    // locked week among them the domain comes back exactly as given. The result can be empty when
    // all the asked weeks are locked.
    const TypeDomaine verrouillees = BaseOV()->ObjetRequis<TParametresTemps>()->DomaineVerrouillage();
    if ((ADomaine * cDomainePlein).EstDisjoint(verrouillees)) return ADomaine;
    return ADomaine - verrouillees;
}

std::vector<std::pair<int32_t, int32_t>> TServiceRessource::IntervallesDemande(int32_t APremierJour,
                                                                               int32_t ADernierJour,
                                                                               int32_t APlaceJourDebut,
                                                                               int32_t APlaceJourFin) const {
    // Places are numbered through the week as day * p + place of the day. With p = 10, days 1 to 3
    // and places 2 to 5 give 12-15, 22-25 and 32-35, while places 0 to 9 cover the days without a
    // gap and give the single interval 10-39.
    const int32_t p = BaseOV()->ObjetRequis<TParametresTemps>()->PlacesParJour();
    if (APremierJour == ADernierJour || (APlaceJourDebut == 0 && APlaceJourFin == p - 1))
        return {{APremierJour * p + APlaceJourDebut, ADernierJour * p + APlaceJourFin}};
    std::vector<std::pair<int32_t, int32_t>> intervalles;
    // Yields an empty list when the last day comes before the first, so the callers' loops then do
    // nothing.
    for (int32_t d = APremierJour; d <= ADernierJour; ++d)
        intervalles.emplace_back(d * p + APlaceJourDebut, d * p + APlaceJourFin);
    return intervalles;
}

// Common entry to adding and removing, with three ways out: a raised refusal, a returned refusal
// for a protected resource, or null, meaning that the caller may go on with ARessource filled in.
Ref<IResultat> TServiceRessource::PreparerModificationDisponibilite(uint32_t ANumeroRessource,
                                                                    TypeRessource& ARessource,
                                                                    RMIRessource& AResultat) {
    AResultat = RMIRessource::RMI_OK;
    VerifierArticleModifiable(FRessources, ANumeroRessource);
    // Copied out of the table, since the callers still consult the resource inside their
    // transaction.
    ARessource = *FRessources->GetPointeurArticleExistant(ANumeroRessource);
    // TD groups and options are refused here whatever rights the caller has, before the right of
    // the genre is even asked.
    if (ARessource.Genre == TypeGenreRessource::TD || ARessource.Genre == TypeGenreRessource::Option)
        LeverRefus<TResultatBaseDroitsInsuffisants>();
    ExigerDroitGenre(ARessource.Genre, TypeActionRessource::Modification);
    if (RessourceProtegee(ANumeroRessource)) {
        // Protection is returned and not raised so that AResultat gets back to
        // DisponibiliteSurTableau, which counts protected resources; an exception would skip that
        // count.
        AResultat = RMIRessource::RMI_Protege;
        return NouveauResultat<TResultatBaseDroitsInsuffisants>();
    }
    return nullptr;
}

// Gives the room the part of the request its group offers, in places and in weeks, and answers
// whether that was the whole request. The group's own entries are only read.
TypeResultatModificationDisponibilite TServiceRessource::AjouterDisponibiliteSalleDeGroupe(
    uint32_t ASalle, uint32_t AGroupe, TypeDomaine ADomaine, int32_t APremierJour, int32_t ADernierJour,
    int32_t APlaceJourDebut, int32_t APlaceJourFin) {
    auto* dispos = BaseOV()->ObjetRequis<TXiDisponibiliteRessource>();
    const int32_t p = BaseOV()->ObjetRequis<TParametresTemps>()->PlacesParJour();
    std::vector<uint32_t> entrees;
    dispos->ListerDisponibilitesDuGenre(AGroupe, TypeGenreDisponibilite::GRDisponibilite, entrees);
    // Copied first: the additions below change the table the entries are read from.
    std::vector<TypeDisponibiliteRessource> duGroupe;
    for (const uint32_t n : entrees) duGroupe.push_back(*dispos->GetPointeurArticleExistant(n));
    Ref<IResultat> ignore;
    // Each piece goes through the normal addition. Its result object is ignored, because the
    // outcome is worked out here from how much of the request the group covers.
    const auto ajouter = [&](int32_t ADebut, int32_t AFin, TypeDomaine ASemaines) {
        AjouterDisponibiliteRessource(ASalle, ADebut, ignore, TypeGenreDisponibilite::GRDisponibilite,
                                      ASemaines, AFin);
    };
    const std::vector<std::pair<int32_t, int32_t>> intervalles =
        IntervallesDemande(APremierJour, ADernierJour, APlaceJourDebut, APlaceJourFin);
    // One interval means a single day or full days without a gap, so plain interval arithmetic is
    // enough. Several intervals are handled by day and window further down.
    if (intervalles.size() == 1) {
        const auto [s, e] = intervalles.front();
        RMIRessource resultat = RMIRessource::RMI_Partielle;
        for (const TypeDisponibiliteRessource& d : duGroupe) {
            const TypeDomaine semaines = d.DomaineDisponibilite * ADomaine;
            if (semaines.EstVide() || d.PlaceFin < s || d.PlaceDebut > e) continue;
            // The piece is cut to both sides. A request for places 12 to 18 against a group entry
            // of 15 to 25 adds 15 to 18, in the weeks common to both, and the answer stays
            // RMI_Partielle.
            ajouter(std::max(s, d.PlaceDebut), std::min(e, d.PlaceFin), semaines);
            // The answer becomes RMI_OK only when one entry alone spans the whole interval in
            // every asked week. With no matching entry nothing is added and it remains
            // RMI_Partielle.
            if (d.PlaceDebut <= s && d.PlaceFin >= e && (ADomaine - d.DomaineDisponibilite).EstVide())
                resultat = RMIRessource::RMI_OK;
        }
        return resultat;
    }
    int32_t joursServis = 0;
    for (const TypeDisponibiliteRessource& d : duGroupe) {
        const TypeDomaine semaines = d.DomaineDisponibilite * ADomaine;
        if (semaines.EstVide()) continue;
        const int32_t jourDebut = std::max(APremierJour, d.PlaceDebut / p);
        const int32_t jourFin = std::min(ADernierJour, d.PlaceFin / p);
        const int32_t fenetreDebut = std::max(APlaceJourDebut, d.PlaceDebut % p);
        const int32_t fenetreFin = std::min(APlaceJourFin, d.PlaceFin % p);
        if (jourDebut > jourFin || fenetreDebut > fenetreFin) continue;
        // A day counts as served only with the full window of places and all the asked weeks; a
        // shorter window or a missing week is still added, but not counted.
        const bool complet = fenetreDebut == APlaceJourDebut && fenetreFin == APlaceJourFin &&
                             (ADomaine - d.DomaineDisponibilite).EstVide();
        for (int32_t jour = jourDebut; jour <= jourFin; ++jour) {
            ajouter(jour * p + fenetreDebut, jour * p + fenetreFin, semaines);
            if (complet) ++joursServis;
        }
    }
    // Compared with the number of days asked: for days 1 to 3, two served days give RMI_Partielle
    // and three give RMI_OK.
    return joursServis < ADernierJour - APremierJour + 1 ? RMIRessource::RMI_Partielle : RMIRessource::RMI_OK;
}

// A group stays available wherever one of its rooms still is. The method first gathers what the
// rooms offer within the request, then removes from the group only the weeks that no room holds,
// place by place.
TypeResultatModificationDisponibilite TServiceRessource::EnleverDisponibiliteGroupeDeSalles(
    uint32_t AGroupe, TypeDomaine ADomaine, int32_t APremierJour, int32_t ADernierJour,
    int32_t APlaceJourDebut, int32_t APlaceJourFin) {
    auto* dispos = BaseOV()->ObjetRequis<TXiDisponibiliteRessource>();
    const auto* temps = BaseOV()->ObjetRequis<TParametresTemps>();
    const int32_t p = temps->PlacesParJour();
    // What the group's rooms still offer, place by place of the week.
    std::vector<TypeDomaine> parPlace(size_t(std::max(0, temps->NombrePlacesSemaine())));
    TypeEnsembleCardinal salles;
    BaseOV()->ObjetRequis<TRequetesSalles>()->SallesDuGroupe(AGroupe, salles);
    for (const uint32_t salle : salles) {
        std::vector<uint32_t> entrees;
        dispos->ListerDisponibilitesDuGenre(salle, TypeGenreDisponibilite::GRDisponibilite, entrees);
        for (const uint32_t n : entrees) {
            const TypeDisponibiliteRessource& d = *dispos->GetPointeurArticleExistant(n);
            // Limited to the asked weeks, so what is gathered is always a part of ADomaine and the
            // subtractions below leave exactly the weeks to remove.
            const TypeDomaine semaines = d.DomaineDisponibilite * ADomaine;
            if (semaines.EstVide()) continue;
            const int32_t jourDebut = std::max(APremierJour, d.PlaceDebut / p);
            const int32_t jourFin = std::min(ADernierJour, d.PlaceFin / p);
            const int32_t fenetreDebut = std::max(APlaceJourDebut, d.PlaceDebut % p);
            const int32_t fenetreFin = std::min(APlaceJourFin, d.PlaceFin % p);
            // The weeks of all the rooms are united. If one room offers a place in week 3 and
            // another in week 4, the group keeps that place in both.
            for (int32_t jour = jourDebut; jour <= jourFin; ++jour)
                for (int32_t place = jour * p + fenetreDebut; place <= jour * p + fenetreFin; ++place)
                    if (place >= 0 && size_t(place) < parPlace.size())
                        parPlace[size_t(place)] = parPlace[size_t(place)] + semaines;
        }
    }
    // RMI_OK survives only when there was nothing to do: no interval, or an empty ADomaine, as
    // when all the asked weeks are locked.
    RMIRessource resultat = RMIRessource::RMI_OK;
    Ref<IResultat> ignore;
    // A place outside the week reads as an empty domain, that is, as a place no room offers, and
    // the table is not read out of bounds.
    const auto element = [&](int32_t APlace) {
        return APlace >= 0 && size_t(APlace) < parPlace.size() ? parPlace[size_t(APlace)] : TypeDomaine();
    };
    for (const auto& [debut, fin] :
         IntervallesDemande(APremierJour, ADernierJour, APlaceJourDebut, APlaceJourFin)) {
        // Neighbouring places with the same remaining weeks are removed in one call. With weeks 3
        // to 5 asked, places 10 to 12 kept by no room and 13 to 14 kept in week 4, there are two
        // calls: 10-12 for weeks 3 to 5, then 13-14 for weeks 3 and 5.
        int32_t place = debut;
        while (place <= fin) {
            const TypeDomaine valeur = element(place);
            int32_t finSerie = place;
            while (finSerie + 1 <= fin && element(finSerie + 1) == valeur) ++finSerie;
            if (!valeur.EstVide()) resultat = RMIRessource::RMI_Partielle;
            // Skipped when the rooms hold every asked week here, so the group keeps this run of
            // places whole.
            if (!(ADomaine - valeur).EstVide()) {
                EnleverDisponibiliteRessource(AGroupe, place, ignore, TypeGenreDisponibilite::GRDisponibilite,
                                              ADomaine - valeur, finSerie);
                // Kept on purpose: every removal answers RMI_Erreur, which the array form
                // does not count; clients may rely on that value.
                resultat = RMIRessource::RMI_Erreur;
            }
            // finSerie is at least place, so the loop moves forward at each turn, and the next run
            // starts where the weeks differ.
            place = finSerie + 1;
        }
    }
    return resultat;
}

// Shared by the array forms of adding and removing. AEnSecond picks the resources that must wait
// for the others, AElement treats one resource and reports through its second argument, and the
// three counters are drawn from those reports.
template <class F, class G>
Ref<IResultat> TServiceRessource::DisponibiliteSurTableau(const TCardinalDynArray& ATableauRessources,
                                                          G&& AEnSecond, int32_t& ANbTotalementTraites,
                                                          int32_t& ANbTraitesPartiellement,
                                                          int32_t& ANbProteges,
                                                          TypeOptionOperationTableau AOption, F&& AElement) {
    // Cleared first, so the counts concern this call alone, whatever the caller's variables held.
    ANbTotalementTraites = 0;
    ANbTraitesPartiellement = 0;
    ANbProteges = 0;
    TCardinalDynArray ordre;
    std::vector<uint32_t> ensuite;
    for (const uint32_t n : ATableauRessources) {
        // An unknown number gives null here and not a refusal. It joins the first batch, so it
        // still reaches the operation and gets its outcome there.
        const TypeRessource* r = FRessources->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (r && AEnSecond(*r))
            ensuite.push_back(n);
        else
            ordre.append(n);
    }
    // The first batch keeps the caller's order and the second is sorted by number. Adding to rooms
    // 5 and 4 and their group 2, given as 5, 2, 4, runs as 2, 4, 5.
    std::sort(ensuite.begin(), ensuite.end());
    for (const uint32_t n : ensuite) ordre.append(n);
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FRessources, ordre, AOption, [&](uint32_t n) {
        // Starts at the one value that no counter takes, so an element that fails without an
        // answer is not counted as treated. The three counts may thus add up to less than the size
        // of the array.
        RMIRessource resultat = RMIRessource::RMI_Erreur;
        Ref<IResultat> r = AElement(n, resultat);
        if (resultat == RMIRessource::RMI_OK) ++ANbTotalementTraites;
        if (resultat == RMIRessource::RMI_Partielle) ++ANbTraitesPartiellement;
        if (resultat == RMIRessource::RMI_Protege) ++ANbProteges;
        return r;
    });
}

// ---------------------------------------------------------------------------
// Adding and removing over days and places of the day

Ref<IResultat> TServiceRessource::AjouterUneDisponibilite(TNumero<TXiRessource> ANumeroRessource,
                                                          TypeGenreDisponibilite AGenreDispo,
                                                          TypeDomaine ADomaine, int32_t APremierJour,
                                                          int32_t ADernierJour, int32_t APlaceJourDebut,
                                                          int32_t APlaceJourFin, RMIRessource& AResultat) {
    TypeRessource ressource;
    // A non-null result is the refusal for a protected resource; it goes straight back, with
    // AResultat already set and no transaction opened.
    if (Ref<IResultat> refus = PreparerModificationDisponibilite(ANumeroRessource, ressource, AResultat))
        return refus;
    DansTransaction([&] {
        const TypeDomaine semaines = SansSemainesVerrouillees(ADomaine);
        // Only availabilities proper are bound to the group. The other genres, and resources that
        // are not single rooms, take 0 here and receive the request as asked, as does a room
        // outside any group.
        const uint32_t groupe =
            AGenreDispo == TypeGenreDisponibilite::GRDisponibilite && EstSalleSimpleDispo(ressource)
                ? BaseOV()->ObjetRequis<TRequetesSalles>()->GroupeDeSalle(ANumeroRessource)
                : 0;
        if (groupe != 0) {
            AResultat = AjouterDisponibiliteSalleDeGroupe(ANumeroRessource, groupe, semaines, APremierJour,
                                                          ADernierJour, APlaceJourDebut, APlaceJourFin);
            // Leaves the lambda only. The method still returns null, and the caller reads the
            // outcome in AResultat.
            return;
        }
        AResultat = RMIRessource::RMI_OK;
        Ref<IResultat> ignore;
        // The same weeks apply to each interval, and all the intervals are written in one
        // transaction, so a failure on a later day does not leave the earlier days changed.
        for (const auto& [debut, fin] :
             IntervallesDemande(APremierJour, ADernierJour, APlaceJourDebut, APlaceJourFin))
            AjouterDisponibiliteRessource(ANumeroRessource, debut, ignore, AGenreDispo, semaines, fin);
    });
    return nullptr;
}

Ref<IResultat> TServiceRessource::EnleverUneDisponibilite(TNumero<TXiRessource> ANumeroRessource,
                                                          TypeGenreDisponibilite AGenreDispo,
                                                          TypeDomaine ADomaine, int32_t APremierJour,
                                                          int32_t ADernierJour, int32_t APlaceJourDebut,
                                                          int32_t APlaceJourFin, RMIRessource& AResultat) {
    TypeRessource ressource;
    if (Ref<IResultat> refus = PreparerModificationDisponibilite(ANumeroRessource, ressource, AResultat))
        return refus;
    DansTransaction([&] {
        const TypeDomaine semaines = SansSemainesVerrouillees(ADomaine);
        // For a group of rooms, only what its rooms no longer offer is removed. The other genres
        // are removed as asked, even on a group.
        if (AGenreDispo == TypeGenreDisponibilite::GRDisponibilite &&
            TRequetesSalles::EstGroupeDeSalles(ressource)) {
            AResultat = EnleverDisponibiliteGroupeDeSalles(ANumeroRessource, semaines, APremierJour,
                                                           ADernierJour, APlaceJourDebut, APlaceJourFin);
            return;
        }
        // Kept on purpose: every removal answers RMI_Erreur, which the array form does not
        // count; clients may rely on that value.
        Ref<IResultat> ignore;
        for (const auto& [debut, fin] :
             IntervallesDemande(APremierJour, ADernierJour, APlaceJourDebut, APlaceJourFin)) {
            // Removing from a room changes that room alone. Its group is brought into line only
            // when the group itself is treated, which is why the array form puts groups last.
            EnleverDisponibiliteRessource(ANumeroRessource, debut, ignore, AGenreDispo, semaines, fin);
            AResultat = RMIRessource::RMI_Erreur;
        }
    });
    return nullptr;
}

Ref<IResultat> TServiceRessource::AjouterUneDisponibiliteAuTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources, TypeGenreDisponibilite AGenreDispo,
    TypeDomaine ADomaine, int32_t APremierJour, int32_t ADernierJour, int32_t APlaceJourDebut,
    int32_t APlaceJourFin, int32_t& ANbTotalementTraites, int32_t& ANbTraitesPartiellement,
    int32_t& ANbProteges, TypeOptionOperationTableau AOption) {
    // Single rooms after their groups, so that they find what their group was just given.
    return DisponibiliteSurTableau(
        ATableauRessources, [](const TypeRessource& r) { return EstSalleSimpleDispo(r); },
        ANbTotalementTraites, ANbTraitesPartiellement, ANbProteges, AOption,
        [&](uint32_t n, RMIRessource& AResultat) {
            // Each resource passes through the whole single form, with its own rights, protection
            // and transaction. A group's new availabilities are therefore written before its rooms
            // are cut down to them.
            return AjouterUneDisponibilite(n, AGenreDispo, ADomaine, APremierJour, ADernierJour,
                                           APlaceJourDebut, APlaceJourFin, AResultat);
        });
}

Ref<IResultat> TServiceRessource::EnleverUneDisponibiliteDuTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources, TypeGenreDisponibilite AGenreDispo,
    TypeDomaine ADomaine, int32_t APremierJour, int32_t ADernierJour, int32_t APlaceJourDebut,
    int32_t APlaceJourFin, int32_t& ANbTotalementTraites, int32_t& ANbTraitesPartiellement,
    int32_t& ANbProteges, TypeOptionOperationTableau AOption) {
    // Groups of rooms after their rooms, so that they keep what their rooms still have.
    return DisponibiliteSurTableau(
        ATableauRessources, [](const TypeRessource& r) { return TRequetesSalles::EstGroupeDeSalles(r); },
        ANbTotalementTraites, ANbTraitesPartiellement, ANbProteges, AOption,
        [&](uint32_t n, RMIRessource& AResultat) {
            // If group 2 came before its room 4, it would find the room still available and keep
            // those weeks. Treated after it, the group loses the weeks that room 4 has just given
            // up, unless another room holds them.
            return EnleverUneDisponibilite(n, AGenreDispo, ADomaine, APremierJour, ADernierJour,
                                           APlaceJourDebut, APlaceJourFin, AResultat);
        });
}

// ---------------------------------------------------------------------------
// Raw intervals

// Asks the modify right of the resource's genre and honours its protection, which the
// bare operation would not; locked weeks stay as the caller gives them.
void TServiceRessource::AjouterDisponibilite(TNumero<TXiRessource> ANumeroRessource, int32_t ADebut,
                                             int32_t AFin, TypeDomaine ADomaine,
                                             TypeGenreDisponibilite AGenre) {
    // Checked before anything is written. ADebut and AFin are places of the week, not of a day,
    // and go on unchanged: the request is neither split by day nor cut to what a room's group
    // offers.
    VerifierRessourceModifiablePar(ANumeroRessource);
    Ref<IResultat> ignore;
    AjouterDisponibiliteRessource(ANumeroRessource, ADebut, ignore, AGenre, ADomaine, AFin);
}

// Asks the modify right of the resource's genre and honours its protection, which the
// bare operation would not.
void TServiceRessource::SupprimerDisponibilites(TNumero<TXiRessource> ANumeroRessource) {
    // The check precedes the deletion, which names only the resource: no genre, week or place
    // narrows it.
    VerifierRessourceModifiablePar(ANumeroRessource);
    Ref<IResultat> ignore;
    SupprimerDisponibilitesRessource(ANumeroRessource, ignore);
}

}  // namespace orv
