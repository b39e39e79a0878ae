/*
 * Keeps each student's absences as periods of weeks and places, merging or cutting the stored ones
 * when a period is added or removed. Changes of period, settlement or motive all take one path:
 * the period is split around the locked weeks, then each run is reconciled with the student's
 * existing absences and written. Letter types, message types and counters are instead edited
 * directly on the row. The array operations apply the single ones element by element and collect
 * the results. The grid set up by the constructor gives the intervals their number of places per
 * week.
 */
#include "services/students/ServiceAbsenceEleve.h"

#include <map>
#include <set>
#include <vector>

#include "model/interfaces/services/ServicesEleves.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Absences.h"
#include "model/planning/Eleve.h"
#include "model/planning/Messages.h"
#include "model/planning/Responsable.h"
#include "model/schema/BaseXiOV.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

TServiceAbsenceEleve::TServiceAbsenceEleve(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                           TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FAbsences(ABaseOV->ObjetRequis<TXiAbsenceEleve>()),
      FMotifs(ABaseOV->ObjetRequis<TXiMotifAbsence>()) {
    const TParametresTemps* temps = ABaseOV->ObjetRequis<TParametresTemps>();
    // The function reads the parameters at each call instead of keeping a number, so the grid
    // follows a change in the places per week. The parameters object must therefore outlive this
    // service.
    FGrille.PlacesParSemaine = [temps] { return temps->NombrePlacesSemaine(); };
}

void TServiceAbsenceEleve::DeclarerProxies() {
    EnregistrerProxy(IServiceAbsenceEleve::IID, NouveauProxyAuto<IServiceAbsenceEleve>(), 4);
}

// Weeks and places arrive from clients unchecked: a value outside the grid (a place past
// the week, as a date after the year's end gives) is refused rather than stepped from.
TypeIntervalSemaineEtPlace TServiceAbsenceEleve::Intervalle(uint32_t ASemaineDebut, int32_t APlaceDebut,
                                                            uint32_t ASemaineFin, int32_t APlaceFin) const {
    // With 40 places per week, places 0 to 39 of weeks 1 to 52 are accepted and place 40 is
    // refused.
    const int32_t places = FGrille.PlacesParSemaine();
    const auto dansGrille = [places](uint32_t s, int32_t p) {
        return s >= 1 && s <= 52 && p >= 0 && p < places;
    };
    if (!dansGrille(ASemaineDebut, APlaceDebut) || !dansGrille(ASemaineFin, APlaceFin))
        LeverRefus<TResultatBaseContexteIncorrect>();
    TypeIntervalSemaineEtPlace i;
    i.Initialize(TypeIntervalleDomaineHebdomadaire(ASemaineDebut), APlaceDebut,
                 TypeIntervalleDomaineHebdomadaire(ASemaineFin), APlaceFin, &FGrille);
    return i;
}

namespace {
// Used to compare a stored absence with the period being merged, and to check that a cropped
// absence still has a start no later than its end.
TypeIntervalSemaineEtPlace IntervalleAbsence(const TypeAbsenceEleve& A,
                                             const TParametresSemaineEtPlace* AGrille) {
    TypeIntervalSemaineEtPlace i;
    // Stored absences are compared only, never stepped: their weeks pass as they are.
    i.Initialize(TypeIntervalleDomaineHebdomadaire(A.SemaineDebut), A.PlaceDebut,
                 TypeIntervalleDomaineHebdomadaire(A.SemaineFin), A.PlaceFin, AGrille);
    return i;
}

void PlacerDebut(TypeAbsenceEleve& A, const TypeSemaineEtPlace& P) {
    A.SemaineDebut = P.Semaine;
    A.PlaceDebut = P.Place;
}
void PlacerFin(TypeAbsenceEleve& A, const TypeSemaineEtPlace& P) {
    A.SemaineFin = P.Semaine;
    A.PlaceFin = P.Place;
}
// Works on its own copy, so the bound passed in is unchanged. The caller must know that a next
// place exists in the year.
TypeSemaineEtPlace Suivante(TypeSemaineEtPlace P) {
    P.IncPlace(1);
    return P;
}
// The counterpart for the place before, also on a copy; the caller must know that the place given
// is not the year's first.
TypeSemaineEtPlace Precedente(TypeSemaineEtPlace P) {
    P.DecPlace(1);
    return P;
}
}  // namespace

void TServiceAbsenceEleve::AjouterPeriode(TNumero<TXiEleve> ANumeroEleve, uint32_t ASemaineDebut,
                                          int32_t APlaceDebut, uint32_t ASemaineFin, int32_t APlaceFin,
                                          bool AReglee, TNumero<TXiMotifAbsence> ANuMotif) {
    // The bounds are checked before the transaction opens, so a period outside the grid is refused
    // with no change begun. One transaction then covers all the runs of the period.
    const TypeIntervalSemaineEtPlace periode = Intervalle(ASemaineDebut, APlaceDebut, ASemaineFin, APlaceFin);
    DansTransaction([&] { Fusionner(TypeModeFusion::Ajout, ANumeroEleve, periode, AReglee, ANuMotif); });
}

void TServiceAbsenceEleve::SupprimerPeriode(TNumero<TXiEleve> ANumeroEleve, uint32_t ASemaineDebut,
                                            int32_t APlaceDebut, uint32_t ASemaineFin, int32_t APlaceFin) {
    const TypeIntervalSemaineEtPlace periode = Intervalle(ASemaineDebut, APlaceDebut, ASemaineFin, APlaceFin);
    DansTransaction([&] {
        // The settled flag and the motive merely fill the parameters: in removal mode
        // FusionnerTroncon returns before it builds an absence that would carry them.
        Fusionner(TypeModeFusion::Retrait, ANumeroEleve, periode, true, FMotifs->GetMotifParDefaut());
    });
}

// The period in runs between the locked weeks, each merged in turn.
void TServiceAbsenceEleve::Fusionner(TypeModeFusion AMode, uint32_t AEleve,
                                     const TypeIntervalSemaineEtPlace& APeriode, bool AReglee,
                                     uint32_t AMotif) {
    // Example: a period from week 3, place 5 to week 8, place 2 with weeks 5 and 6 locked gives
    // two runs: week 3, place 5 to the last place of week 4, then week 7, place 0 to week 8, place
    // 2.
    const TParametresTemps* temps = BaseOV()->ObjetRequis<TParametresTemps>();
    const TypeDomaine verrouillees = temps->DomaineVerrouillage();
    const int32_t places = FGrille.PlacesParSemaine();
    TypeSemaineEtPlace debut = APeriode.Du;
    for (;;) {
        while (debut <= APeriode.Au && verrouillees.Contient(debut.Semaine)) {
            // Week 52 has no following week to move to, so a period that reaches it while it is
            // locked ends here.
            if (debut.Semaine >= 52) return;
            // The start moves to the first place of the next week, whatever place it had in the
            // locked one.
            debut.Initialize(TypeIntervalleDomaineHebdomadaire(debut.Semaine + 1), 0, &FGrille);
        }
        // The locked weeks took all that was left of the period.
        if (debut > APeriode.Au) return;
        TypeSemaineEtPlace fin = APeriode.Au;
        // The week of the start is known to be unlocked, so the search begins with the next one.
        // The first locked week found ends the run at the last place of the week before it.
        for (unsigned s = debut.Semaine + 1u; s <= APeriode.Au.Semaine; ++s)
            if (verrouillees.Contient(s)) {
                fin.Initialize(TypeIntervalleDomaineHebdomadaire(s - 1), places - 1, &FGrille);
                break;
            }
        TypeIntervalSemaineEtPlace troncon;
        troncon.Initialize(debut.Semaine, debut.Place, fin.Semaine, fin.Place, &FGrille);
        FusionnerTroncon(AMode, AEleve, troncon, AReglee, AMotif);
        // This test comes before the step to the next place, because the year's last place has
        // none.
        if (fin.EstDernierePlaceDeLAnnee() || fin >= APeriode.Au) return;
        debut = Suivante(fin);
    }
}

// Reconciles one run with the student's absences in two phases: the loop only decides what to
// delete, crop or add, and the writes follow, so the list is not changed while it is walked. N is
// a copy because it widens as absences of the same motive are joined to it; the absences that
// follow are compared with the widened N. The caller's transaction covers all the writes.
void TServiceAbsenceEleve::FusionnerTroncon(TypeModeFusion AMode, uint32_t AEleve,
                                            TypeIntervalSemaineEtPlace N, bool AReglee, uint32_t AMotif) {
    // Rows to delete, rows to shorten under their own number, and the ends left beyond N, which
    // become new rows.
    std::set<uint32_t> aSupprimer;
    std::map<uint32_t, TypeAbsenceEleve> rognees;
    std::vector<TypeAbsenceEleve> morceaux;
    // What the absorbed absences hand on to the new one.
    int32_t lettres = 0, sms = 0;
    uint32_t lettreEleve = 0, lettreResponsable = 0, smsEleve = 0, smsResponsable = 0;
    // Counters add up, while for each type number the first one that is not zero wins: absorbing
    // counters 2 and 1 gives 3, and types 0 then 4 give 4.
    const auto absorber = [&](const TypeAbsenceEleve& X) {
        lettres += X.CompteurLettresEnvoyees;
        sms += X.CompteurSMSEnvoyes;
        if (!lettreEleve) lettreEleve = X.NumeroLettreTypeEleve;
        if (!lettreResponsable) lettreResponsable = X.NumeroLettreTypeResponsable;
        if (!smsEleve) smsEleve = X.NumeroSMSTypeEleve;
        if (!smsResponsable) smsResponsable = X.NumeroSMSTypeResponsable;
    };

    for (const uint32_t x : FAbsences->AbsencesDEleve(AEleve)) {
        // The row is copied, as it is altered below to make the pieces.
        const TypeAbsenceEleve X = *FAbsences->GetPointeurArticleExistant(x);
        const TypeIntervalSemaineEtPlace I = IntervalleAbsence(X, &FGrille);
        // An absence inside N disappears in both modes. When its bounds equal those of N it is
        // absorbed whatever its settled state; this is how ModifierReglement keeps the counters of
        // an absence whose flag it changes.
        if (N.FullyContains(I)) {
            if (I == N || X.Reglee == AReglee) absorber(X);
            aSupprimer.insert(x);
            continue;
        }
        const bool secantes = TypeIntervalSemaineEtPlace::Intersects(N, I);
        // An absence that neither shares a place with N nor touches it is left out of the merge.
        if (!secantes && !TypeIntervalSemaineEtPlace::AreContiguous(N, I)) continue;
        if (X.Reglee == AReglee) absorber(X);
        // Removal, or another motive, cuts the stored absence around N. With the same motive the
        // two are joined even if their settled states differ, and the result takes the new state.
        if (AMode == TypeModeFusion::Retrait || X.NumeroMotifAbsence != AMotif) {
            // Contiguous absences of another motive stay as they are.
            if (!secantes) continue;
            // Example within one week: N is [4..6] and a stored absence of another motive is
            // [2..9]. The stored row is cropped to [2..3] and a new row takes [7..9].
            if (I.Du <= N.Du) {
                // N does not contain I, so I.Au > N.Au is the only way past N: then N.Au is not
                // the year's last place and the step after it stays in the year.
                if (I.Au > N.Au) {
                    TypeAbsenceEleve morceau = X;
                    // The end beyond N is a separate row, so it gets no number yet, and its
                    // counters restart at zero so that the same letters and messages are not
                    // counted in two rows.
                    morceau.Ident = 0;
                    morceau.CompteurLettresEnvoyees = 0;
                    morceau.CompteurSMSEnvoyes = 0;
                    PlacerDebut(morceau, Suivante(N.Au));
                    morceaux.push_back(morceau);
                }
                // Both start at the same place, so nothing remains before N: the original row
                // goes, and the piece after N, if there is one, replaces it.
                if (I.Du == N.Du) {
                    aSupprimer.insert(x);
                } else {
                    TypeAbsenceEleve rognee = X;
                    PlacerFin(rognee, Precedente(N.Du));  // I.Du < N.Du: N.Du is not the first place
                    rognees[x] = rognee;
                }
            } else {
                // The absence starts inside N and ends after it, so it loses its front and keeps
                // its row: with N at [3..6], [5..9] becomes [7..9].
                TypeAbsenceEleve rognee = X;
                PlacerDebut(rognee, Suivante(N.Au));  // I.Au > N.Au, as above
                rognees[x] = rognee;
            }
        } else {
            // N takes in the absence, whether they overlap or touch: [4..6] and a stored [7..9] of
            // the same motive become [4..9] in a single row.
            if (I.Du < N.Du) N.Du = I.Du;
            if (I.Au > N.Au) N.Au = I.Au;
            aSupprimer.insert(x);
        }
    }

    // Old rows leave before pieces and the new absence are added, so the periods they held are
    // free. Supprimer checks each row, so one that may not be deleted stops the merge as well.
    for (const uint32_t x : aSupprimer) Supprimer(x);
    for (auto& [x, rognee] : rognees) {
        VerifierReferences(rognee);
        // A cropped row is written only if its start is still no later than its end.
        if (IntervalleAbsence(rognee, &FGrille).Du <= IntervalleAbsence(rognee, &FGrille).Au)
            FAbsences->ModifierArticle(x, rognee);
    }
    for (TypeAbsenceEleve& morceau : morceaux) {
        VerifierReferences(morceau);
        FAbsences->AjouterArticle(morceau);
    }
    // A removal is complete once the hole is made; the totals gathered by absorber are then
    // dropped.
    if (AMode == TypeModeFusion::Retrait) return;

    // The new absence covers N with all it has joined, which can be wider than the run asked for.
    TypeAbsenceEleve A;
    FAbsences->InitialiserArticle(&A);
    A.NumeroEleve = AEleve;
    PlacerDebut(A, N.Du);
    PlacerFin(A, N.Au);
    A.Reglee = AReglee;
    A.NumeroMotifAbsence = AMotif;
    // A missing motive gives a null pointer here, and the type numbers drawn from it below become
    // 0.
    const TypeMotifAbsence* motif = FMotifs->GetPointeurArticle(AMotif, TModeArticleAbsent::Nul);
    auto* eleves = BaseOV()->ObjetRequis<TXiEleve>();
    const TypeEleve* eleve = eleves->GetPointeurArticle(AEleve, TModeArticleAbsent::Nul);
    bool responsableCourrier = false, responsableSMS = false;
    auto* relations = BaseOV()->Objet<TXiRelationEleveResponsable>();
    auto* responsables = BaseOV()->Objet<TXiResponsable>();
    // These two tables are optional: without either of them no responsible person counts as a
    // recipient, and the absorbed types are kept.
    if (relations && responsables)
        for (const uint32_t r : relations->ResponsablesDEleve(AEleve))
            if (const TypeResponsable* p = responsables->GetPointeurArticle(r, TModeArticleAbsent::Nul)) {
                // One responsible person who accepts letters is enough, and the same goes for
                // messages; the two can be different people.
                responsableCourrier = responsableCourrier || p->DestinataireEnvoiInfo;
                responsableSMS = responsableSMS || p->SMSAutorise;
            }
    // For a recipient the motive's type replaces the absorbed one; otherwise the absorbed one
    // stays. With 7 on the motive and 4 absorbed, a student who receives letters gets 7 and
    // another keeps 4. The three assignments that follow use the same rule.
    A.NumeroLettreTypeEleve =
        eleve && eleve->DestinataireEnvoiInfo ? (motif ? motif->LettreTypeEleve : 0) : lettreEleve;
    A.NumeroSMSTypeEleve = eleve && eleve->AvecReceptionSMS ? (motif ? motif->SMSTypeEleve : 0) : smsEleve;
    A.NumeroLettreTypeResponsable =
        responsableCourrier ? (motif ? motif->LettreTypeResponsable : 0) : lettreResponsable;
    A.NumeroSMSTypeResponsable = responsableSMS ? (motif ? motif->SMSTypeResponsable : 0) : smsResponsable;
    A.CompteurLettresEnvoyees = lettres;
    A.CompteurSMSEnvoyes = sms;
    VerifierReferences(A);
    FAbsences->AjouterArticle(A);
}

// Called for cropped rows, pieces and the new absence before each is written. The student table is
// required, while the checks on letter and message types are skipped when their table is not in
// the base.
void TServiceAbsenceEleve::VerifierReferences(const TypeAbsenceEleve& AAbsence) const {
    BaseOV()->ObjetRequis<TXiEleve>()->VerifierArticle(AAbsence.NumeroEleve, false);
    if (auto* lettres = BaseOV()->Objet<TXiLettreType>()) {
        lettres->VerifierArticle(AAbsence.NumeroLettreTypeEleve, true);
        lettres->VerifierArticle(AAbsence.NumeroLettreTypeResponsable, true);
    }
    if (auto* sms = BaseOV()->Objet<TXiSMSType>()) {
        sms->VerifierArticle(AAbsence.NumeroSMSTypeEleve, true);
        sms->VerifierArticle(AAbsence.NumeroSMSTypeResponsable, true);
    }
}

// The absence's own period is added again with the other flag. Its row is thus replaced by a newly
// added one instead of being edited, it can join neighbours of the same motive, and its locked
// weeks stay as they were.
void TServiceAbsenceEleve::ModifierReglement(TNumero<TXiAbsenceEleve> ANumeroAbsenceEleve, bool AReglee) {
    VerifierArticleModifiable(FAbsences, ANumeroAbsenceEleve);
    // A copy is needed, as the merge deletes the stored row while these values are in use.
    const TypeAbsenceEleve A = *FAbsences->GetPointeurArticleExistant(ANumeroAbsenceEleve);
    AjouterPeriode(A.NumeroEleve, A.SemaineDebut, A.PlaceDebut, A.SemaineFin, A.PlaceFin, AReglee,
                   A.NumeroMotifAbsence);
}

void TServiceAbsenceEleve::ModifierMotif(TNumero<TXiAbsenceEleve> ANumeroAbsenceEleve,
                                         TNumero<TXiMotifAbsence> ANumeroMotifAbsence) {
    VerifierArticleModifiable(FAbsences, ANumeroAbsenceEleve);
    const TypeAbsenceEleve A = *FAbsences->GetPointeurArticleExistant(ANumeroAbsenceEleve);
    // The settled state follows from the new motive, so a state set earlier by ModifierReglement
    // is overwritten.
    AjouterPeriode(A.NumeroEleve, A.SemaineDebut, A.PlaceDebut, A.SemaineFin, A.PlaceFin,
                   FMotifs->MotifEstJustifie(ANumeroMotifAbsence), ANumeroMotifAbsence);
}

// Reads a copy, lets AChamp change it and writes it back on the same row, without any merge.
// AChamp must therefore leave the period and the motive alone, since neighbours would not be
// reconciled.
template <class F>
void TServiceAbsenceEleve::ModifierChamp(TNumero<TXiAbsenceEleve> ANumeroAbsenceEleve, F&& AChamp) {
    VerifierArticleModifiable(FAbsences, ANumeroAbsenceEleve);
    TypeAbsenceEleve A = *FAbsences->GetPointeurArticleExistant(ANumeroAbsenceEleve);
    AChamp(A);
    FAbsences->ModifierArticle(ANumeroAbsenceEleve, A);
}

template <class F>
Ref<IResultat> TServiceAbsenceEleve::ModifierTableau(const TTableauNumeros<TXiAbsenceEleve>& ATableauAbsences,
                                                     TypeOptionOperationTableau AOption, F&& AElement) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    // Each element runs in a transaction of its own, within which ModifierReglement and
    // ModifierMotif open theirs through AjouterPeriode.
    return ExecuterOperationTableau(collecteur, FAbsences, ATableauAbsences, AOption,
                                    [&](uint32_t n) { DansTransaction([&] { AElement(n); }); });
}

Ref<IResultat> TServiceAbsenceEleve::ModifierReglementTableau(
    const TTableauNumeros<TXiAbsenceEleve>& ATableauAbsences, bool AReglee,
    TypeOptionOperationTableau AOption) {
    return ModifierTableau(ATableauAbsences, AOption, [&](uint32_t n) { ModifierReglement(n, AReglee); });
}

Ref<IResultat> TServiceAbsenceEleve::ModifierMotifAbsenceTableau(
    const TTableauNumeros<TXiAbsenceEleve>& ATableauAbsences, TNumero<TXiMotifAbsence> ANumeroMotifAbsence,
    TypeOptionOperationTableau AOption) {
    // The settled state is derived again for each element, from the same motive.
    return ModifierTableau(ATableauAbsences, AOption,
                           [&](uint32_t n) { ModifierMotif(n, ANumeroMotifAbsence); });
}

void TServiceAbsenceEleve::ModifierLettreTypeEleve(TNumero<TXiAbsenceEleve> ANumeroAbsenceEleve,
                                                   TNumero<TXiLettreType> ANumeroLettreTypeEleve) {
    // The type is stored as given, without consulting the motive. A later merge that replaces this
    // absence may change it: a student who receives letters then gets the motive's type.
    ModifierChamp(ANumeroAbsenceEleve,
                  [&](TypeAbsenceEleve& A) { A.NumeroLettreTypeEleve = ANumeroLettreTypeEleve; });
}

Ref<IResultat> TServiceAbsenceEleve::ModifierLettreTypeEleveTableau(
    const TTableauNumeros<TXiAbsenceEleve>& ATableauAbsences, TNumero<TXiLettreType> ANumeroLettreTypeEleve,
    TypeOptionOperationTableau AOption) {
    return ModifierTableau(ATableauAbsences, AOption,
                           [&](uint32_t n) { ModifierLettreTypeEleve(n, ANumeroLettreTypeEleve); });
}

void TServiceAbsenceEleve::ModifierLettreTypeResponsable(
    TNumero<TXiAbsenceEleve> ANumeroAbsenceEleve, TNumero<TXiLettreType> ANumeroLettreTypeResponsable) {
    // As for the student's letter, a later merge puts the motive's type back once a responsible
    // person receives letters.
    ModifierChamp(ANumeroAbsenceEleve,
                  [&](TypeAbsenceEleve& A) { A.NumeroLettreTypeResponsable = ANumeroLettreTypeResponsable; });
}

Ref<IResultat> TServiceAbsenceEleve::ModifierLettreTypeResponsableTableau(
    const TTableauNumeros<TXiAbsenceEleve>& ATableauAbsences,
    TNumero<TXiLettreType> ANumeroLettreTypeResponsable, TypeOptionOperationTableau AOption) {
    return ModifierTableau(ATableauAbsences, AOption, [&](uint32_t n) {
        ModifierLettreTypeResponsable(n, ANumeroLettreTypeResponsable);
    });
}

void TServiceAbsenceEleve::ModifierSMSTypeEleve(TNumero<TXiAbsenceEleve> ANumeroAbsenceEleve,
                                                TNumero<TXiSMSType> ANumeroSMSTypeEleve) {
    // A later merge replaces this choice with the motive's type if the student receives messages.
    ModifierChamp(ANumeroAbsenceEleve,
                  [&](TypeAbsenceEleve& A) { A.NumeroSMSTypeEleve = ANumeroSMSTypeEleve; });
}

Ref<IResultat> TServiceAbsenceEleve::ModifierSMSTypeEleveTableau(
    const TTableauNumeros<TXiAbsenceEleve>& ATableauAbsences, TNumero<TXiSMSType> ANumeroSMSTypeEleve,
    TypeOptionOperationTableau AOption) {
    return ModifierTableau(ATableauAbsences, AOption,
                           [&](uint32_t n) { ModifierSMSTypeEleve(n, ANumeroSMSTypeEleve); });
}

void TServiceAbsenceEleve::ModifierSMSTypeResponsable(TNumero<TXiAbsenceEleve> ANumeroAbsenceEleve,
                                                      TNumero<TXiSMSType> ANumeroSMSTypeResponsable) {
    // Here the later replacement depends on whether a responsible person allows messages.
    ModifierChamp(ANumeroAbsenceEleve,
                  [&](TypeAbsenceEleve& A) { A.NumeroSMSTypeResponsable = ANumeroSMSTypeResponsable; });
}

Ref<IResultat> TServiceAbsenceEleve::ModifierSMSTypeResponsableTableau(
    const TTableauNumeros<TXiAbsenceEleve>& ATableauAbsences, TNumero<TXiSMSType> ANumeroSMSTypeResponsable,
    TypeOptionOperationTableau AOption) {
    return ModifierTableau(ATableauAbsences, AOption,
                           [&](uint32_t n) { ModifierSMSTypeResponsable(n, ANumeroSMSTypeResponsable); });
}

void TServiceAbsenceEleve::ModifierCompteurLettresEnvoyees(TNumero<TXiAbsenceEleve> ANumeroAbsenceEleve,
                                                           int32_t ANombreLettresEnvoyees) {
    // The count replaces the old one and is not added to it: 3 given over 2 stores 3. Merges, by
    // contrast, add up the counters of the absences they absorb.
    ModifierChamp(ANumeroAbsenceEleve,
                  [&](TypeAbsenceEleve& A) { A.CompteurLettresEnvoyees = ANombreLettresEnvoyees; });
}

void TServiceAbsenceEleve::ModifierCompteurSMSEnvoyes(TNumero<TXiAbsenceEleve> ANumeroAbsenceEleve,
                                                      int32_t ANombreSMSEnvoyes) {
    ModifierChamp(ANumeroAbsenceEleve,
                  [&](TypeAbsenceEleve& A) { A.CompteurSMSEnvoyes = ANombreSMSEnvoyes; });
}

// Also the way by which a merge drops the rows it replaces, so a stricter check here would
// restrict additions of periods too.
void TServiceAbsenceEleve::Supprimer(TNumero<TXiAbsenceEleve> ANumeroAbsenceEleve) {
    VerifierArticleSupprimable(FAbsences, ANumeroAbsenceEleve);
    FAbsences->SupprimerArticle(ANumeroAbsenceEleve);
}

Ref<IResultat> TServiceAbsenceEleve::SupprimerTableau(
    const TTableauNumeros<TXiAbsenceEleve>& ATableauAbsences, TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    // Each element removes a whole row, with no cut at locked weeks as SupprimerPeriode makes.
    return ExecuterOperationTableau(collecteur, FAbsences, ATableauAbsences, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
}

}  // namespace orv
