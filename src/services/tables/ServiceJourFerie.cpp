/*
 * Keeps the holiday ranges of the table consistent while ranges are added, removed or clipped. The
 * free functions read the table and work out which rows to delete, change or create; the service
 * methods then write the outcome. Ajouter replaces the holidays it meets with one merged row,
 * while SupprimerPeriode and SupprimerHorsDates pass their calculation to AppliquerCalcul, which
 * checks the call and runs calculation and writing in one transaction. Dates count in days, so
 * adding or subtracting 1 moves to the neighbouring day.
 */
#include "services/tables/ServiceJourFerie.h"

#include <algorithm>

#include "model/interfaces/services/ServicesTables.h"
#include "model/reference/Calendrier.h"
#include "model/schema/BaseXiOV.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatBase.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

namespace {
// The holidays by ascending end, equal ends in number order.
std::vector<std::pair<uint32_t, TypeJourFerie>> ParFin(TXiJourFerie* ATable) {
    // The contents are copied with their numbers, so callers work on a snapshot that later writes
    // to the table do not disturb.
    std::vector<std::pair<uint32_t, TypeJourFerie>> jours;
    for (const uint32_t n : ATable->ListeNumeros())
        jours.push_back({n, *ATable->GetPointeurArticleExistant(n)});
    // The number settles equal ends, which makes the order, and so the resulting lists, the same
    // from one call to the next.
    std::stable_sort(jours.begin(), jours.end(), [](const auto& a, const auto& b) {
        return a.second.DateFin < b.second.DateFin ||
               (a.second.DateFin == b.second.DateFin && a.first < b.first);
    });
    return jours;
}

TypeJourFerie Jour(const TypeJourFerie& AModele, TDateTime ADebut, TDateTime AFin) {
    // Starting from AModele keeps the fields other than the two dates.
    TypeJourFerie j = AModele;
    j.DateDebut = ADebut;
    j.DateFin = AFin;
    return j;
}
}  // namespace

std::vector<uint32_t> JoursFeriesContigus(TXiJourFerie* ATable, TypeJourFerie& ARange, TDateTime ADebut,
                                          TDateTime AFin) {
    ARange.DateDebut = ADebut;
    ARange.DateFin = AFin;
    std::vector<uint32_t> numeros;
    for (const auto& [n, h] : ParFin(ATable)) {
        // The margin of one day catches neighbours as well as overlaps. For 10 to 12, a holiday 13
        // to 15 is taken (12 + 1 is not below 13) and one starting on 14 is skipped. The test uses
        // the range asked for, not the growing ARange.
        if (AFin + 1 < h.DateDebut || h.DateFin + 1 < ADebut) continue;
        numeros.push_back(n);
        ARange.DateDebut = std::min(ARange.DateDebut, h.DateDebut);
        ARange.DateFin = std::max(ARange.DateFin, h.DateFin);
    }
    return numeros;
}

void ModifsPourSupprimerPeriode(TXiJourFerie* ATable, std::vector<uint32_t>& ASupprimes,
                                TypeListeModifsJours& AModifs, TDateTime ADebut, TDateTime AFin) {
    ASupprimes.clear();
    AModifs.clear();
    TypeJourFerie vierge;
    // The blank row serves for the second half of a split, which is a new holiday and does not
    // inherit the other fields of the one being cut.
    ATable->InitialiserArticle(&vierge);
    for (const auto& [n, h] : ParFin(ATable)) {
        const TDateTime hd = h.DateDebut, hf = h.DateFin;
        if (AFin < hd || hf < ADebut) continue;
        // Covered entirely, ends included: removing 10 to 12 deletes a holiday 10 to 12 or 11 to
        // 11.
        if (ADebut <= hd && hf <= AFin) {
            ASupprimes.push_back(n);
        } else if (hd < ADebut && AFin < hf) {
            // Removing 10 to 12 from 8 to 15 leaves 8 to 9 under the existing number and creates
            // 13 to 15, marked by number 0.
            AModifs.push_back({n, Jour(h, hd, ADebut - 1)});
            AModifs.push_back({0, Jour(vierge, AFin + 1, hf)});
        } else if (ADebut <= hd) {
            // Only the start is covered: removing 10 to 12 from 11 to 15 leaves 13 to 15.
            AModifs.push_back({n, Jour(h, AFin + 1, hf)});
        } else {
            // Only the end is covered: removing 10 to 12 from 8 to 11 leaves 8 to 9.
            AModifs.push_back({n, Jour(h, hd, ADebut - 1)});
        }
    }
}

void ModifsPourSupprimerHorsDates(TXiJourFerie* ATable, std::vector<uint32_t>& ASupprimes,
                                  TypeListeModifsJours& AModifs, TDateTime ADebut, TDateTime AFin) {
    ASupprimes.clear();
    AModifs.clear();
    for (const auto& [n, h] : ParFin(ATable)) {
        // Keeping 10 to 20 deletes 5 to 9, clips 8 to 12 to 10 to 12 and 18 to 25 to 18 to 20. A
        // holiday already inside enters neither list and is not rewritten.
        if (h.DateFin < ADebut || h.DateDebut > AFin)
            ASupprimes.push_back(n);
        else if (h.DateDebut < ADebut || h.DateFin > AFin)
            AModifs.push_back({n, Jour(h, std::max(h.DateDebut, ADebut), std::min(h.DateFin, AFin))});
    }
}

TServiceJourFerie::TServiceJourFerie(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                     TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FJoursFeries(ABaseOV->ObjetRequis<TXiJourFerie>()) {}

void TServiceJourFerie::DeclarerProxies() {
    EnregistrerProxy(IServiceJourFerie::IID, NouveauProxyAuto<IServiceJourFerie>(), 4);
}

void TServiceJourFerie::VerifierAppel(TDateTime ADebut, TDateTime AFin) const {
    ExigerAppelantNonConsultant(Appelant());
    // Safe form: a range that starts after it ends would be merged or cut as it comes,
    // leaving a holiday that covers no day; it is refused.
    if (ADebut > AFin) LeverRefus<TResultatBaseAnnulationTraitementAvecErreur>();
}

void TServiceJourFerie::Appliquer(const std::vector<uint32_t>& ASupprimes,
                                  const TypeListeModifsJours& AModifs) {
    // Deletions go first, so the removed holidays are no longer in the table when the others are
    // written.
    for (const uint32_t n : ASupprimes) FJoursFeries->SupprimerArticle(n);
    for (TypeModifJours m : AModifs) {
        if (m.Numero == 0)
            FJoursFeries->AjouterArticle(m.Contenu);
        else
            FJoursFeries->ModifierArticle(m.Numero, m.Contenu);
    }
}

void TServiceJourFerie::Ajouter(TDateTime ADebut, TDateTime AFin, TNumero<TXiJourFerie>& ANumeroCree) {
    // Cleared before the checks, so a call refused by VerifierAppel leaves 0 here.
    ANumeroCree = 0;
    VerifierAppel(ADebut, AFin);
    DansTransaction([&] {
        TypeJourFerie j;
        FJoursFeries->InitialiserArticle(&j);
        // The call also widens j to the union, and its list is complete before the first deletion.
        // Adding 10 to 12 beside a holiday 13 to 15 deletes that row and creates 10 to 15 under a
        // new number.
        for (const uint32_t n : JoursFeriesContigus(FJoursFeries, j, ADebut, AFin))
            FJoursFeries->SupprimerArticle(n);
        ANumeroCree = FJoursFeries->AjouterArticle(j);
    });
}

void TServiceJourFerie::Supprimer(TNumero<TXiJourFerie> ANumeroJourFerie) {
    ExigerAppelantNonConsultant(Appelant());
    FJoursFeries->VerifierArticle(ANumeroJourFerie, false);
    FJoursFeries->SupprimerArticle(ANumeroJourFerie);
}

void TServiceJourFerie::AppliquerCalcul(TCalculModifsJours ACalcul, TDateTime ADebut, TDateTime AFin) {
    VerifierAppel(ADebut, AFin);
    DansTransaction([&] {
        std::vector<uint32_t> supprimes;
        TypeListeModifsJours modifs;
        // Both lists are finished before Appliquer writes anything, so the calculation sees the
        // table as it stood at the start.
        ACalcul(FJoursFeries, supprimes, modifs, ADebut, AFin);
        Appliquer(supprimes, modifs);
    });
}

void TServiceJourFerie::SupprimerPeriode(TDateTime ADebut, TDateTime AFin) {
    AppliquerCalcul(ModifsPourSupprimerPeriode, ADebut, AFin);
}

void TServiceJourFerie::SupprimerHorsDates(TDateTime ADebut, TDateTime AFin) {
    AppliquerCalcul(ModifsPourSupprimerHorsDates, ADebut, AFin);
}

}  // namespace orv
