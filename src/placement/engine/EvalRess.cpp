/*
 * Keeps, for each place and week, the length of free time on both sides and the distance to a
 * cousin, and turns them into a value. Construire sizes the table from the grid, then Initialiser
 * must fill the free runs before anything is marked or asked; calling it again wipes the marks.
 * Both Ajouter methods go through Marquer, which rewrites only the days the run touches. A
 * question gathers its counters into a key with Cle, and Calculer works from that key and the
 * places per day alone.
 */
#include "placement/engine/EvalRess.h"

#include <algorithm>
#include <bit>

#include "model/parameters/ParametresDemiPension.h"
#include "model/parameters/ParametresTemps.h"
#include "placement/model/SemainesDomaine.h"

namespace orv {

namespace {

// The valid weeks of a set, as indexes 0..51, ascending.
template <class F>
void PourChaqueIndiceSemaineER(const TypeDomaine& ADomaine, F&& f) {
    PourChaqueSemaine(ADomaine, [&](int w) { f(w - 1); });
}

constexpr int32_t cValeurMaxER = 32766;  // 32767 would read as "certain" in the saturating sums

}  // namespace

TypePonderationsCalculateur TypePonderationsCalculateur::ParDefaut() {
    return {{10, 30, -10, -10, 50, 0, 15, 50, -10}};
}

TEvalRess::TEvalRess(const TParametresTemps& ATemps, const TParametresDemiPension& ADemiPension) {
    // Without working days the table is empty and every value asked is 0.
    const int32_t jours = ATemps.JoursOuvres() ? ATemps.JoursOuvres()->Count() : 0;
    if (ADemiPension.Activation()) {
        const int32_t coupures[] = {ADemiPension.Debut(), ADemiPension.Fin()};
        Construire(jours, ATemps.PlacesParJour(), coupures);
    } else {
        const int32_t coupures[] = {ADemiPension.PlaceDemiJournee()};
        Construire(jours, ATemps.PlacesParJour(), coupures);
    }
}

TEvalRess::TEvalRess(int32_t ANombreJours, int32_t APlacesParJour, std::initializer_list<int32_t> ACoupures) {
    Construire(ANombreJours, APlacesParJour, std::span<const int32_t>(ACoupures.begin(), ACoupures.size()));
}

TEvalRess::TEvalRess(int32_t ANombreJours, int32_t APlacesParJour, std::span<const int32_t> ACoupures) {
    Construire(ANombreJours, APlacesParJour, ACoupures);
}

// Cuts must come in ascending order, since each is compared with the last one kept: 8 places with
// cuts 4, 4, 9 give 0, 4, 8. At most four inner cuts fit in FBreaks and further ones are dropped.
void TEvalRess::Construire(int32_t ANombreJours, int32_t APlacesParJour, std::span<const int32_t> ACoupures) {
    FPlacesParJour = std::max(0, APlacesParJour);
    FNombre = std::max(0, ANombreJours) * FPlacesParJour;
    FNbBreaks = 0;
    FBreaks[size_t(FNbBreaks++)] = 0;
    // Room is kept for the day's end.
    for (int32_t c : ACoupures)
        if (c > FBreaks[size_t(FNbBreaks - 1)] && c < FPlacesParJour &&
            FNbBreaks < int32_t(FBreaks.size()) - 1)
            FBreaks[size_t(FNbBreaks++)] = c;
    if (FPlacesParJour > 0) FBreaks[size_t(FNbBreaks++)] = FPlacesParJour;
    FTable.assign(size_t(FNombre), TypeLigne{});
    // An empty key has Place -1, which no accepted question can match, so the next value is
    // computed.
    FCacheCle = {};
}

void TEvalRess::Initialiser(TypeGenreRessource AGenreRessource) {
    FGenreRessource = AGenreRessource;
    FCacheCle = {};
    if (FNombre == 0) return;
    // Only the first day is worked out, then copied to the others. In a segment 4..7, place 5 gets
    // B = 1 and C = 2.
    for (int32_t k = 0; k + 1 < FNbBreaks; ++k) {
        const int32_t b = FBreaks[size_t(k)], fin = FBreaks[size_t(k + 1)];
        for (int32_t s = b; s < fin; ++s) {
            TypeLigne& l = FTable[size_t(s)];
            l.D0 = l.D1 = cDomaineVide;
            l.A.fill(0);
            l.B.fill(uint8_t(s - b));
            l.C.fill(uint8_t((fin - b - 1) - (s - b)));
        }
    }
    for (int32_t p = FPlacesParJour; p < FNombre; ++p) FTable[size_t(p)] = FTable[size_t(p % FPlacesParJour)];
}

void TEvalRess::AjouterIndisponibilite(int32_t APlaceDebut, int32_t APlaceFin,
                                       const TypeDomaine& ADomaineAjout) {
    Marquer(APlaceDebut, APlaceFin, ADomaineAjout, false);
}

void TEvalRess::AjouterCousin(int32_t APlaceDebut, int32_t ADuree, const TypeDomaine& ADomaineAjout) {
    Marquer(APlaceDebut, APlaceDebut + ADuree - 1, ADomaineAjout, true);
}

// Marks the run S..E in the weeks W: the free runs on either side end at it, and the
// distances to the nearest cousin shrink. An unavailability bounds the runs but is no
// occupation for D0 and D1.
void TEvalRess::Marquer(int32_t S, int32_t E, const TypeDomaine& ADomaine, bool ACousin) {
    const TypeDomaine W = ADomaine * cDomainePlein;
    S = std::max(S, 0);
    E = std::min(E, FNombre - 1);
    // With an empty table E is at most -1, so this also returns before the modulo by zero places
    // per day below.
    if (S > E || W.EstVide()) return;
    FCacheCle = {};
    const int32_t L = FPlacesParJour;
    const int32_t debutJour = S - S % L, finJour = E - E % L + L - 1;
    const int32_t n = E - S + 1;
    // The places of the run that lie in its first day and in its last day. With 10 places per day,
    // a run 8..12 gives nAvant = 2 and nApres = 3.
    const int32_t nAvant = E > debutJour + L - 1 ? debutJour + L - S : n;
    const int32_t nApres = E - E % L > debutJour ? E % L + 1 : n;

    // Before the run, back to the start of its first day.
    {
        TypeDomaine WC = W, WB = W, WD = ACousin ? W : cDomaineVide;
        for (int32_t p = S - 1; p >= debutJour && !(WC.EstVide() && WB.EstVide() && WD.EstVide()); --p) {
            TypeLigne& l = FTable[size_t(p)];
            const auto d = uint8_t(S - 1 - p);
            PourChaqueIndiceSemaineER(WC, [&](int i) {
                // With S = 4, places 3, 2, 1 get 0, 1, 2. A place whose C is already 0 ends its
                // run there, so it and the places before it keep their counts.
                if (l.C[size_t(i)] != 0)
                    l.C[size_t(i)] = d;
                else
                    WC.EnleverSemaine(unsigned(i + 1));
            });
            // A cousin met on the way back is nearer to the earlier places than this run, so the
            // week leaves WB for good.
            WB = WB - l.D0;
            if (ACousin) {
                PourChaqueIndiceSemaineER(WB, [&](int i) { l.A[size_t(i)] = d; });
                // A week with D1 set here has it at the earlier places of the day too, so the walk
                // can stop.
                WD = WD - l.D1;
                l.D1 = l.D1 + WD;
            } else {
                // Only distances already written shrink. A cousin marked later writes its full
                // distance, so unavailable places are left out of A only when they are marked
                // after the cousins.
                PourChaqueIndiceSemaineER(WB, [&](int i) {
                    l.A[size_t(i)] = l.A[size_t(i)] > nAvant ? uint8_t(l.A[size_t(i)] - nAvant) : 0;
                });
            }
        }
    }
    // The run itself.
    for (int32_t p = S; p <= E; ++p) {
        TypeLigne& l = FTable[size_t(p)];
        // These zeros also stop the walks of later marks, which must not cross this run.
        PourChaqueIndiceSemaineER(W, [&](int i) { l.B[size_t(i)] = l.C[size_t(i)] = 0; });
        if (ACousin) {
            l.D0 = l.D0 + W;
            l.D1 = l.D1 + W;
        }
    }
    // After the run, up to the end of its last day.
    {
        // The mirror walk: a zero B starts another run, D1 ends the updates of A, and D0 is the
        // flag being spread.
        TypeDomaine WC = W, WB = W, WD = ACousin ? W : cDomaineVide;
        for (int32_t p = E + 1; p <= finJour && !(WC.EstVide() && WB.EstVide() && WD.EstVide()); ++p) {
            TypeLigne& l = FTable[size_t(p)];
            const auto d = uint8_t(p - E - 1);
            PourChaqueIndiceSemaineER(WC, [&](int i) {
                if (l.B[size_t(i)] != 0)
                    l.B[size_t(i)] = d;
                else
                    WC.EnleverSemaine(unsigned(i + 1));
            });
            WB = WB - l.D1;
            if (ACousin) {
                PourChaqueIndiceSemaineER(WB, [&](int i) { l.A[size_t(i)] = d; });
                WD = WD - l.D0;
                l.D0 = l.D0 + WD;
            } else {
                PourChaqueIndiceSemaineER(WB, [&](int i) {
                    l.A[size_t(i)] = l.A[size_t(i)] > nApres ? uint8_t(l.A[size_t(i)] - nApres) : 0;
                });
            }
        }
    }
}

// Copies all that Calculer reads, so equal keys give equal values. The callers must have checked
// Place and Semaine, which index the table directly.
TEvalRess::TypeCle TEvalRess::Cle(int32_t Place, int32_t Semaine, int32_t Duree,
                                  const TypePonderationsCalculateur& P) const {
    const TypeLigne& l = FTable[size_t(Place)];
    const auto i = size_t(Semaine - 1);
    TypeCle k;
    k.Place = Place;
    k.Duree = Duree;
    k.D0 = l.D0.Contient(unsigned(Semaine));
    k.D1 = l.D1.Contient(unsigned(Semaine));
    k.A = l.A[i];
    k.B = l.B[i];
    k.C = l.C[i];
    // The last place's counters count only when the course overflows its free run.
    if (!(k.D0 && k.D1) && int32_t(k.C) - Duree + 1 < 0) {
        const int32_t derniere = Place + Duree - 1;
        // A course running past the end of the week leaves both counters at 0.
        if (derniere < FNombre) {
            k.BDernier = FTable[size_t(derniere)].B[i];
            k.CDernier = FTable[size_t(derniere)].C[i];
        }
    }
    k.Regroupement = P[Regroupement];
    k.Trou = FGenreRessource == TypeGenreRessource::Professeur ? P[TrouProf] : P[TrouClasse];
    k.DemiHeure = P[DemiHeureStupide];
    return k;
}

int32_t TEvalRess::Calculer(const TypeCle& k, int32_t APlacesParJour) {
    int64_t r = 0;
    // The parity is that of the place within its day, not within the week.
    if ((k.Place % APlacesParJour) % 2 == 1 && k.Duree % 2 == 0) r = int64_t(100) * k.DemiHeure;
    const int64_t T = k.Trou, duree = k.Duree;
    // Between two cousins the free runs do not count: a gap weight of -10 and 2 places give +2000.
    if (k.D0 && k.D1) {
        r -= duree * T * 100;
    } else {
        // u is the free run around Place, h and m what the course leaves before and after it.
        // Squares favour one large remainder: in an empty day with weight 30, 2 places at the
        // start of a run of 4 give (4 - 16 - 100) * 30 = -3360, in its middle (1 + 1 - 16 - 100) *
        // 30 = -3420.
        const int64_t g = k.A, h = k.B, l = k.C, u = h + l + 1;
        int64_t m, o;
        if (l - duree + 1 >= 0) {
            m = l - duree + 1;
            o = 0;
        } else {
            // The course spills into another run, whose length o is then broken too. With segments
            // 0..3 and 4..7, 3 places from place 2 end on place 4, so m = 3 and o = 4.
            m = k.CDernier;
            o = int64_t(k.BDernier) + k.CDernier + 1;
        }
        // The side facing a cousin counts as a gap instead of a square. With 3 free places before
        // a later cousin, a duration of 2 leaves 3 - 2 + 1 = 2. The extra 100 applies only to a
        // day without cousins.
        if (k.D0)
            r += g * T * 100 + (m * m - u * u - o * o) * k.Regroupement;
        else if (k.D1)
            r += (g - duree + 1) * T * 100 + (h * h - u * u - o * o) * k.Regroupement;
        else
            r += (h * h + m * m - u * u - o * o - 100) * k.Regroupement;
    }
    return int32_t(std::clamp<int64_t>(r, -cValeurMaxER, cValeurMaxER));
}

// Although const, this writes the cache, so threads must not share an instance without a lock.
int32_t TEvalRess::ValeurDeLaPlace(int32_t Place, int32_t Semaine, int32_t Duree,
                                   const TypePonderationsCalculateur& APonderationsCalculateur) const {
    if (Place < 0 || Place >= FNombre || Semaine < 1 || Semaine > 52 || Duree < 1 || Duree > FNombre)
        return 0;
    const TypeCle k = Cle(Place, Semaine, Duree, APonderationsCalculateur);
    if (k == FCacheCle) return FCacheValeur;
    FCacheValeur = Calculer(k, FPlacesParJour);
    FCacheCle = k;
    return FCacheValeur;
}

int32_t TEvalRess::ValeurDeLaPlaceSansCache(
    int32_t Place, int32_t Semaine, int32_t Duree,
    const TypePonderationsCalculateur& APonderationsCalculateur) const {
    if (Place < 0 || Place >= FNombre || Semaine < 1 || Semaine > 52 || Duree < 1 || Duree > FNombre)
        return 0;
    return Calculer(Cle(Place, Semaine, Duree, APonderationsCalculateur), FPlacesParJour);
}

// A is meaningful only when exactly one of D0 and D1 is set; the value ignores it otherwise.
TEvalRess::TypeCompteurs TEvalRess::Compteurs(int32_t APlace, int32_t ASemaine) const {
    if (APlace < 0 || APlace >= FNombre || ASemaine < 1 || ASemaine > 52) return {};
    const TypeLigne& l = FTable[size_t(APlace)];
    const auto i = size_t(ASemaine - 1);
    return {l.D0.Contient(unsigned(ASemaine)), l.D1.Contient(unsigned(ASemaine)), l.A[i], l.B[i], l.C[i]};
}

}  // namespace orv
