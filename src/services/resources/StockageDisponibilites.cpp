/*
 * Adds and removes availabilities and wishes while keeping an owner's entries normalised, and
 * colours a class's partitions. The public functions filter out calls with nothing to do, then
 * start a recursion over the store. Each step lists the nearby entries, settles the first one that
 * conflicts, and calls itself on the pieces left over until none conflicts. All steps share the
 * store's PlagesTravail, so a listing is not to be read again after a recursive call.
 */
#include "services/resources/StockageDisponibilites.h"

#include <algorithm>

namespace orv {

namespace {

// Both ends are included: [2..5] and [5..8] overlap, while [2..5] and [6..8] merely touch.
bool PlacesSeChevauchent(int32_t ADebut, int32_t AFin, const TypePlageDisponibilite& APlage) {
    return AFin >= APlage.PlaceDebut && APlage.PlaceFin >= ADebut;
}

void EnleverPlagesStockage(IStockageDisponibilites& S, uint32_t R, TypeGenreDisponibilite G, int32_t D,
                           int32_t F, TypeDomaine W);

// The steps below list into the store's PlagesTravail. Each acts on one entry, copied
// out first, and returns after its recursive calls: those may reuse the listing.

// For an owner known to exist.
void AjouterPlagesStockage(IStockageDisponibilites& S, uint32_t R, TypeGenreDisponibilite G, int32_t D,
                           int32_t F, TypeDomaine W) {
    // The recursion itself can bring an empty set of weeks here, when an availability covers all
    // the weeks of a wish.
    if (W.EstVide() || F < D) return;
    std::vector<TypePlageDisponibilite>& plages = S.PlagesTravail;
    if (G == TypeGenreDisponibilite::GRDisponibilite) {
        if (S.PeutAvoirVoeux(R)) EnleverPlagesStockage(S, R, TypeGenreDisponibilite::GRVoeu, D, F, W);
    } else {
        // A wish keeps only what no availability covers.
        S.ListerPlagesAutourDe(R, TypeGenreDisponibilite::GRDisponibilite, D, F, plages);
        // Example: a wish [0..9] on weeks {1,2} meets an availability [3..5] on week 1. The sides
        // [0..2] and [6..9] keep both weeks, then [0..9] is added for week 2, which leaves [3..5]
        // with week 2 alone.
        for (size_t k = 0; k < plages.size(); ++k) {
            const TypePlageDisponibilite e = plages[k];
            if (!PlacesSeChevauchent(D, F, e) || (e.Domaine * W).EstVide()) continue;
            if (D < e.PlaceDebut) AjouterPlagesStockage(S, R, G, D, e.PlaceDebut - 1, W);
            if (e.PlaceFin < F) AjouterPlagesStockage(S, R, G, e.PlaceFin + 1, F, W);
            AjouterPlagesStockage(S, R, G, D, F, W - e.Domaine);
            return;
        }
    }
    S.ListerPlagesAutourDe(R, G, D, F, plages);
    for (size_t k = 0; k < plages.size(); ++k) {
        const TypePlageDisponibilite e = plages[k];
        const bool memesSemaines = e.Domaine == W;
        if (PlacesSeChevauchent(D, F, e)) {
            if (memesSemaines) {
                // With equal weeks the two become one span. An entry that already covers it is
                // left alone; otherwise the wider span is added afresh, since it may now reach
                // other entries.
                const int32_t d = std::min(D, e.PlaceDebut), f = std::max(F, e.PlaceFin);
                if (d != e.PlaceDebut || f != e.PlaceFin) {
                    S.SupprimerPlage(e.Numero);
                    AjouterPlagesStockage(S, R, G, d, f, W);
                }
                return;
            }
            // With other weeks the span is cut. Adding [4..9] on week 2 over [2..6] on week 1
            // gives [2..3] on week 1, [4..6] on both and [7..9] on week 2.
            const TypeDecoupageIntervalle c = DecouperIntervallePlaces(D, F, e.PlaceDebut, e.PlaceFin);
            // The entry goes before its pieces are added, or they would meet it again.
            S.SupprimerPlage(e.Numero);
            AjouterPlagesStockage(S, R, G, c.DebutCommun, c.FinCommune, e.Domaine + W);
            if (c.DebutGauche >= 0)
                AjouterPlagesStockage(S, R, G, c.DebutGauche, c.FinGauche, c.GaucheAuNouveau ? W : e.Domaine);
            if (c.DebutDroite >= 0)
                AjouterPlagesStockage(S, R, G, c.DebutDroite, c.FinDroite, c.DroiteAuNouveau ? W : e.Domaine);
            return;
        }
        // Touching entries join when their weeks are equal: [0..3] and [4..6] become [0..6].
        if (memesSemaines && (e.PlaceDebut == F + 1 || D == e.PlaceFin + 1)) {
            S.SupprimerPlage(e.Numero);
            AjouterPlagesStockage(S, R, G, std::min(D, e.PlaceDebut), std::max(F, e.PlaceFin), W);
            return;
        }
    }
    // No listed entry overlaps the span or touches it with equal weeks, so a plain insertion keeps
    // the storage normalised.
    S.InsererPlage(R, G, D, F, W);
}

// For an owner known to exist.
void EnleverPlagesStockage(IStockageDisponibilites& S, uint32_t R, TypeGenreDisponibilite G, int32_t D,
                           int32_t F, TypeDomaine W) {
    if (F < D) return;
    std::vector<TypePlageDisponibilite>& plages = S.PlagesTravail;
    S.ListerPlagesAutourDe(R, G, D, F, plages);
    for (size_t k = 0; k < plages.size(); ++k) {
        const TypePlageDisponibilite e = plages[k];
        if (!PlacesSeChevauchent(D, F, e)) continue;
        const TypeDecoupageIntervalle c = DecouperIntervallePlaces(D, F, e.PlaceDebut, e.PlaceFin);
        // Example: removing [3..5] on week 1 from [0..9] on weeks {1,2} shrinks the row to [3..5]
        // on week 2 and inserts [0..2] and [6..9] with both weeks.
        const TypeDomaine reste = e.Domaine - W;
        if (reste.EstVide())
            S.SupprimerPlage(e.Numero);
        else
            S.ModifierPlage(e.Numero, c.DebutCommun, c.FinCommune, reste);
        if (c.DebutGauche >= 0) {
            // A side of the removed span may still meet other entries, so the search goes on
            // there; a side of the entry is put back with its full weeks.
            if (c.GaucheAuNouveau)
                EnleverPlagesStockage(S, R, G, c.DebutGauche, c.FinGauche, W);
            else
                S.InsererPlage(R, G, c.DebutGauche, c.FinGauche, e.Domaine);
        }
        if (c.DebutDroite >= 0) {
            if (c.DroiteAuNouveau)
                EnleverPlagesStockage(S, R, G, c.DebutDroite, c.FinDroite, W);
            else
                S.InsererPlage(R, G, c.DebutDroite, c.FinDroite, e.Domaine);
        }
        return;
    }
}

}  // namespace

void IStockageDisponibilites::ListerPlagesAutourDe(uint32_t AProprietaire, TypeGenreDisponibilite AGenre,
                                                   int32_t ADebut, int32_t AFin,
                                                   std::vector<TypePlageDisponibilite>& APlages) {
    ListerPlages(AProprietaire, AGenre, APlages);
    // Entries one place away are kept for the merge: around [4..6], one ending at 3 stays and one
    // ending at 2 goes. The 64-bit sums keep the steps of one from overflowing.
    std::erase_if(APlages, [&](const TypePlageDisponibilite& p) {
        return int64_t(p.PlaceFin) < int64_t(ADebut) - 1 || int64_t(p.PlaceDebut) > int64_t(AFin) + 1;
    });
}

// The two intervals must overlap, or the common part comes out reversed. Equal bounds on a side
// leave its start at -1.
TypeDecoupageIntervalle DecouperIntervallePlaces(int32_t a, int32_t f, int32_t e1, int32_t e2) {
    TypeDecoupageIntervalle d;
    d.DebutCommun = std::max(a, e1);
    d.FinCommune = std::min(f, e2);
    if (a < e1) {
        d.DebutGauche = a, d.FinGauche = e1 - 1, d.GaucheAuNouveau = true;
    } else if (e1 < a) {
        d.DebutGauche = e1, d.FinGauche = a - 1;
    }
    if (e2 < f) {
        d.DebutDroite = e2 + 1, d.FinDroite = f, d.DroiteAuNouveau = true;
    } else if (f < e2) {
        d.DebutDroite = f + 1, d.FinDroite = e2;
    }
    return d;
}

void AjouterDisponibilite(IStockageDisponibilites& S, uint32_t R, TypeGenreDisponibilite G, int32_t D,
                          int32_t F, TypeDomaine W) {
    // The owner is checked once here, and the recursive steps rely on it.
    if (W.EstVide() || F < D || !S.ProprietaireExiste(R)) return;
    AjouterPlagesStockage(S, R, G, D, F, W);
}

void EnleverDisponibilite(IStockageDisponibilites& S, uint32_t R, TypeGenreDisponibilite G, int32_t D,
                          int32_t F, TypeDomaine W) {
    if (F < D || !S.ProprietaireExiste(R)) return;
    EnleverPlagesStockage(S, R, G, D, F, W);
}

void ColorerPartitions(std::vector<TypePartitionAColorer>& APartitions) {
    uint32_t etat = cCouleurPartitionJaune;
    for (const bool nommees : {true, false}) {
        for (TypePartitionAColorer& p : APartitions) {
            if (p.Nommee != nommees) continue;
            if (!p.Nommee) {
                p.Couleur = cCouleurPartitionJaune;
                etat = cCouleurPartitionSarcelle;
            } else if (p.AvecRessources) {
                // Partitions with, without and with members become teal, unchanged and purple: the
                // one without members does not advance the state.
                etat = etat == cCouleurPartitionJaune      ? cCouleurPartitionSarcelle
                       : etat == cCouleurPartitionSarcelle ? cCouleurPartitionPourpre
                                                           : cCouleurPartitionSarcelle;
                p.Couleur = etat;
            }
        }
    }
}

}  // namespace orv
