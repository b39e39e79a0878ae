/*
 * Limits the days and half-days that evaluated teachers work. The meta-constraints build one
 * constraint per teacher who has a maximum; once initialised, it turns the place of each cousin
 * received into a day mask, or-ed per week into a cumul for the places of the evaluation grid. The
 * diagnosis of a place then compares what those masks hold with what the course would add. The
 * annual limit also lends an evaluator to the choice of weeks, which asks Acceptable for each week
 * and leaves a refusal in FDiagSpecial for a later CalculerDiagnostic.
 */
#include "placement/constraints/ContrainteJoursTravailles.h"

#include <bit>

#include "model/parameters/ParametresDemiPension.h"
#include "model/schema/BaseXiOV.h"
#include "placement/constraints/FamillesContraintes.h"
#include "placement/engine/ContexteEvalCours.h"

namespace orv {

namespace {

// The cast is unchecked, so every resource passed here must be a TRessourceEvalueeOV. The
// reference points into that resource and lives no longer than it.
const TypeRessource& ContenuJoursTravailles(const TRessourceEvaluee* ARessource) {
    return static_cast<const TRessourceEvalueeOV*>(ARessource)->FContenu;
}

// The weeks of ADomaine within 1..52, one by one.
template <class F>
void PourChaqueSemaineJT(const TypeDomaine& ADomaine, F AFaire) {
    for (int32_t w = 1; w <= 52; ++w)
        if (ADomaine.Contient(unsigned(w))) AFaire(w);
}

}  // namespace

// The local static is built at the first call and shared by all callers, so the pointer stays
// valid and must not be deleted.
TMetaContrainteClass MetaContrainteMaxPresenceAnnuelle() {
    static const TMetaContrainteMaxPresenceAnnuelle cMeta;
    return &cMeta;
}

TMetaContrainteClass MetaContrainteDJT() {
    static const TMetaContrainteDJT cMeta;
    return &cMeta;
}

// ---------------------------------------------------------------------------
// Annual presence

TContrainteMaxPresenceAnnuelle::TContrainteMaxPresenceAnnuelle(TContexteEval* AContexte,
                                                               TRessourceEvaluee* ARessource)
    : TContrainteCousins(AContexte, ARessource),
      FSeuilJours(ContenuJoursTravailles(ARessource).JoursParAnMaximum) {}

TContrainteMaxPresenceAnnuelle::~TContrainteMaxPresenceAnnuelle() = default;

// The two out-of-domain kinds go with ContribuerCousinageHorsDomaine, and GenererContraintes asks
// the resource for the same two.
TypeDependancesCousinages TContrainteMaxPresenceAnnuelle::DependancesGerees() const {
    return {TypeDependanceCousinage::cFixe, TypeDependanceCousinage::cSynchrone,
            TypeDependanceCousinage::cHorsDomaine, TypeDependanceCousinage::cHorsDomaineSelf};
}

std::unique_ptr<TEvaluateurDomaine> TContrainteMaxPresenceAnnuelle::GetEvaluateurDomaine() {
    return std::make_unique<TEvaluateurDomaineMaxPresenceAnnuelle>(this);
}

int32_t TContrainteMaxPresenceAnnuelle::NbJoursGrille() const {
    return FContexte->GrilleMaster().FNbJours;
}

// New tables and a blank FDiagSpecial keep the days and the refusal of one evaluation from leaking
// into the next.
void TContrainteMaxPresenceAnnuelle::Initialiser() {
    TContrainteCousins::Initialiser();
    FDiagSpecial = TypeElementDiagnostic();
    FPresenceJoursParPlace = TCumulParPlace::CreateSansDetails(FContexte->FGrilleEval, FRessource);
    FPresenceSeancesSoiMeme = TCumulParPlace::CreateSansDetails(FContexte->FGrilleEval, FRessource);
}

void TContrainteMaxPresenceAnnuelle::ContribuerCousinageFixe(TCousinage* ACousinage) {
    if (ACousinage->CoordCousin.Jour < 0) return;  // not on the grid: no day to count
    // One bit per day: day 0 gives 1, day 3 gives 8. As masks are or-ed, two cousins on day 3 of
    // the same week still count as one day.
    const int32_t masque = 1 << ACousinage->CoordCousin.Jour;
    TypeParcoursGrille parcours;
    parcours.Init(FContexte->FGrilleEval);
    while (parcours.MoveNext()) {
        // The weeks returned in reste are not used here: the day is counted over the whole
        // DomaineCousinage, whereas TContrainteDJT counts only reste.
        TypeDomaine reste;
        AjouterCousinGenant(parcours.Courant(), ACousinage, reste);
        FPresenceJoursParPlace->DisjonctionCumul(parcours.Courant(), ACousinage, ACousinage->DomaineCousinage,
                                                 masque);
    }
}

void TContrainteMaxPresenceAnnuelle::ContribuerCousinageHorsDomaine(TCousinage* ACousinage, bool AEstSelf) {
    if (ACousinage->CoordCousin.Jour < 0) return;
    const int32_t masque = 1 << ACousinage->CoordCousin.Jour;
    // The evaluated weeks that the cousin's course also occupies. They go to a separate table,
    // because the sessions in them may be the very ones being placed; Acceptable adds back those
    // that stay.
    const TypeDomaine soiMeme =
        FContexte->FDomaineEvalue * static_cast<TCousinageOV*>(ACousinage)->FContenuCours.DomaineCours;
    TypeParcoursGrille parcours;
    parcours.Init(FContexte->FGrilleEval);
    while (parcours.MoveNext()) {
        // The cousin is recorded against the evaluated weeks, while its day is counted below in
        // the weeks of its own cousinage.
        AjouterGenantSurPlace(parcours.Courant(), ACousinage, FContexte->FDomaineEvalue);
        FPresenceJoursParPlace->DisjonctionCumul(parcours.Courant(), ACousinage, ACousinage->DomaineCousinage,
                                                 masque);
        if (AEstSelf)
            FPresenceSeancesSoiMeme->DisjonctionCumul(parcours.Courant(), ACousinage, soiMeme, masque);
    }
}

// Turns the masks by week into weeks by day: a mask of 5 in week 10 adds week 10 to days 0 and 2.
// Each pair of day and week is one day worked, so the week counts of AJours add up to the annual
// total. Former content of AJours is dropped.
void TContrainteMaxPresenceAnnuelle::JoursParJour(const TCumul& ACumul,
                                                  std::vector<TypeDomaine>& AJours) const {
    AJours.assign(size_t(NbJoursGrille()), cDomaineVide);
    PourChaqueSemaineJT(ACumul.Domaine, [&](int32_t w) {
        const int32_t masque = ACumul.CumulParSemaine[w];
        for (size_t j = 0; j < AJours.size(); ++j)
            if (masque >> j & 1) AJours[j].AjouterSemaine(unsigned(w));
    });
}

void TContrainteMaxPresenceAnnuelle::CalculerDiagnostic(const TypeCoordGrille& ACoord,
                                                        TDiagnosticPlace* ADiagCible) {
    const TCumul* cumul = FPresenceJoursParPlace ? FPresenceJoursParPlace->GetCumul(ACoord) : nullptr;
    if (!cumul) return;
    std::vector<TypeDomaine> jours;
    JoursParJour(*cumul, jours);
    int32_t n = 0;
    for (const TypeDomaine& d : jours) n += d.NombreSemaines();
    // The count excludes the place under diagnosis, so reaching the maximum is enough for a
    // further day to exceed it. With a maximum of 150 and 150 days counted, a place on day 2 in
    // weeks 10 and 11 is reported for week 11 alone if day 2 is already worked in week 10.
    if (n >= FSeuilJours) {
        auto* contexte = static_cast<TContexteEvalCours*>(FContexte);
        const TypeDomaine horsPotentiel =
            FContexte->FDomaineEvalue - contexte->FContenuCoursEvalue.DomainePotentiel;
        // Evaluated weeks outside DomainePotentiel are kept even where the resource is not
        // present.
        TypeDomaine d = (FRessource->DomainePresence + horsPotentiel) * ADiagCible->DomaineDiag();
        // A day already worked in a week costs no new day.
        if (ACoord.Jour >= 0 && size_t(ACoord.Jour) < jours.size()) d = d - jours[size_t(ACoord.Jour)];
        if (d.EstVide()) return;
        ADiagCible->Ajouter(TypeElementDiagnostic::PourRessource(DMaxJoursAnnuelsRessource, FRessource, d));
    }
    // The evaluator may have refused every week while the count above is still below the maximum,
    // since that count leaves out FPresenceSeancesSoiMeme.
    if (FDiagSpecial.Symptome == DMaxJoursAnnuelsRessource) ADiagCible->Ajouter(FDiagSpecial);
}

bool TContrainteMaxPresenceAnnuelle::Acceptable(const TypeCoordGrille& ACoord, bool AAvecDomaineResidu,
                                                const TypeDomaine& ADomaine) const {
    // Weeks in which the teacher is not present cost no day; if no other week remains, the place
    // is accepted.
    const TypeDomaine d = ADomaine * FRessource->DomainePresence;
    const TCumul* cumul = FPresenceJoursParPlace ? FPresenceJoursParPlace->GetCumul(ACoord) : nullptr;
    if (d.EstVide() || !cumul) return true;
    std::vector<TypeDomaine> jours;
    JoursParJour(*cumul, jours);
    const TCumul* soiMeme = FPresenceSeancesSoiMeme ? FPresenceSeancesSoiMeme->GetCumul(ACoord) : nullptr;
    // If the course sits on day 1 in weeks 10 and 11 and only week 10 is tested on day 3, week 11
    // still counts on day 1, while the old day of week 10 is left out.
    if (AAvecDomaineResidu && soiMeme) {
        // The course's own occurrences in the other weeks stay where they are.
        PourChaqueSemaineJT(soiMeme->Domaine - d, [&](int32_t w) {
            const int32_t masque = soiMeme->CumulParSemaine[w];
            for (size_t j = 0; j < jours.size(); ++j)
                if (masque >> j & 1) jours[j].AjouterSemaine(unsigned(w));
        });
    }
    int32_t avant = 0, apres = 0;
    for (size_t j = 0; j < jours.size(); ++j) {
        avant += jours[j].NombreSemaines();
        // Only the day of ACoord gains weeks, and the union counts a week already worked on that
        // day once.
        apres += (int32_t(j) == ACoord.Jour ? jours[j] + d : jours[j]).NombreSemaines();
    }
    // Refused only when the total both exceeds the maximum and grows. With a maximum of 150, going
    // from 149 to 151 is refused and 149 to 150 accepted; a total already at 152 that stays at 152
    // is accepted too.
    return !(apres > FSeuilJours && avant < apres);
}

TEvaluateurDomaineMaxPresenceAnnuelle::TEvaluateurDomaineMaxPresenceAnnuelle(
    TContrainteMaxPresenceAnnuelle* AContrainte)
    : FContrainte(AContrainte) {}

// To be called before the weeks of a new place are tested, as refusals add up from one
// AccepterSemaine to the next. FToutRefuse holds until a first week is accepted.
void TEvaluateurDomaineMaxPresenceAnnuelle::Initialiser(const TypeCoordGrille& ACoord, const TypeDomaine&) {
    FCoord = ACoord;
    FSemainesRefusees = cDomaineVide;
    FToutRefuse = true;
}

// The week is judged together with ADomaineSupp, so the order of the calls matters. With a maximum
// of 150 and 149 days counted, week 10 alone on a new day is accepted, but week 11 with week 10 in
// ADomaineSupp makes 151 and is refused.
TypeAcceptationSemaine TEvaluateurDomaineMaxPresenceAnnuelle::AccepterSemaine(
    int32_t ASemaine, bool AAvecDomaineResidu, const TypeDomaine& ADomaineSupp) {
    TypeDomaine domaine = ADomaineSupp;
    domaine.AjouterSemaine(unsigned(ASemaine));
    if (FContrainte->Acceptable(FCoord, AAvecDomaineResidu, domaine)) {
        FToutRefuse = false;
        return cSemaineAcceptee;
    }
    FSemainesRefusees.AjouterSemaine(unsigned(ASemaine));
    return cSemaineRefusee;
}

// Hands the refusal to the constraint only if no week was accepted since Initialiser and a tested
// week is among those refused; otherwise FDiagSpecial keeps its value.
void TEvaluateurDomaineMaxPresenceAnnuelle::CompleterDiagnosticToutRefuseCauseResidu(
    const TypeDomaine& ADomaineTeste) {
    const TypeDomaine refusees = ADomaineTeste * FSemainesRefusees;
    if (FToutRefuse && !refusees.EstVide())
        FContrainte->FDiagSpecial = TypeElementDiagnostic::PourRessource(DMaxJoursAnnuelsRessource,
                                                                         FContrainte->FRessource, refusees);
}

// ---------------------------------------------------------------------------
// Days and half-days a week

TContrainteDJT::TContrainteDJT(TContexteEval* AContexte, TRessourceEvaluee* ARessource)
    : TContrainteCousins(AContexte, ARessource),
      FSeuilJour(ContenuJoursTravailles(ARessource).JoursParSemaineMaximum),
      FSeuilDemiJour(ContenuJoursTravailles(ARessource).DemiJoursParSemaineMaximum) {}

TContrainteDJT::~TContrainteDJT() = default;

void TContrainteDJT::Initialiser() {
    TContrainteCousins::Initialiser();
    auto* master = dynamic_cast<TContexteMasterOV*>(FContexte->ContexteMaster());
    TBaseXiOV* base = master ? master->Base() : nullptr;
    const TParametresDemiPension* dp = base ? base->Objet<TParametresDemiPension>() : nullptr;
    // An active midday break separates the two bounds: from slot 8 to slot 11, FDebutMidi is 8 and
    // FApresFinMidi 12.
    if (dp && dp->Activation() && dp->Debut() < dp->Fin()) {
        FDebutMidi = dp->Debut();
        FApresFinMidi = dp->Fin() + 1;
    } else {
        // Without a usable break both bounds fall on the same slot, the one set in the parameters
        // or, failing them, the middle of the master grid's day.
        FDebutMidi = FApresFinMidi = dp ? dp->PlaceDemiJournee() : FContexte->GrilleMaster().FNbHoraires / 2;
    }
    FPresenceParPlace = TCumulParPlace::CreateSansDetails(FContexte->FGrilleEval, FRessource);
}

// With bounds 8 and 12, four slots from 6 give 6 (morning), two from 9 give 4 (midday only) and
// eight from 7 give 7 (both halves). The result is shifted by three bits per day, so 6 on day 1
// becomes 48.
int32_t TContrainteDJT::Masque(int32_t AJour, TypeHoraire AHoraire, int32_t ANombre) const {
    int32_t bits = 4;  // the day is worked
    if (AHoraire <= FDebutMidi) bits |= 2;
    if (AHoraire + ANombre > FApresFinMidi) bits |= 1;
    return bits << (3 * AJour);
}

// A mask of 62 holds 6 for day 0 and 7 for day 1: two days and three half-days. A midday run or-ed
// with a morning one gives 6, so it adds no half-day of its own.
void TContrainteDJT::Compter(int32_t AMasque, int32_t& AJours, int32_t& ADemiJours) const {
    AJours = ADemiJours = 0;
    for (int32_t j = 0; j < FContexte->GrilleMaster().FNbJours; ++j) {
        const int32_t bits = AMasque >> (3 * j) & 7;
        if (!(bits & 4)) continue;
        ++AJours;
        // A run between the end of the morning and the start of the afternoon is one half-day.
        ADemiJours += bits == 4 ? 1 : std::popcount(unsigned(bits & 3));
    }
}

void TContrainteDJT::ContribuerCousinageFixe(TCousinage* ACousinage) {
    if (ACousinage->CoordCousin.Jour < 0) return;
    const int32_t masque =
        Masque(ACousinage->CoordCousin.Jour, ACousinage->CoordCousin.Horaire, ACousinage->DureeCousin);
    TypeParcoursGrille parcours;
    parcours.Init(FContexte->FGrilleEval);
    while (parcours.MoveNext()) {
        TypeDomaine reste;
        AjouterCousinGenant(parcours.Courant(), ACousinage, reste);
        if (!reste.EstVide())
            FPresenceParPlace->DisjonctionCumul(parcours.Courant(), ACousinage, reste, masque);
    }
}

// Compares each diagnosed week without and with the evaluated run, and reports it only if the run
// raises a count past its maximum. With a maximum of 4 and days 0 to 3 worked, a place on day 4 is
// reported and one on day 2 is not. A maximum of 0 sets no limit.
void TContrainteDJT::CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace* ADiagCible) {
    const TCumul* cumul = FPresenceParPlace ? FPresenceParPlace->GetCumul(ACoord) : nullptr;
    if (!cumul || ACoord.Jour < 0) return;
    const int32_t m = Masque(ACoord.Jour, ACoord.Horaire, FContexte->FDureeEvaluee);
    TypeDomaine mauvaisJours, mauvaisDemiJours;
    PourChaqueSemaineJT(ADiagCible->DomaineDiag(), [&](int32_t w) {
        int32_t jours0 = 0, demi0 = 0, jours1 = 0, demi1 = 0;
        Compter(cumul->CumulParSemaine[w], jours0, demi0);
        Compter(cumul->CumulParSemaine[w] | m, jours1, demi1);
        if (FSeuilJour > 0 && jours1 > FSeuilJour && jours1 > jours0)
            mauvaisJours.AjouterSemaine(unsigned(w));
        if (FSeuilDemiJour > 0 && demi1 > FSeuilDemiJour && demi1 > demi0)
            mauvaisDemiJours.AjouterSemaine(unsigned(w));
    });
    if (!mauvaisJours.EstVide())
        ADiagCible->Ajouter(
            TypeElementDiagnostic::PourRessource(DMaxJoursTravailles, FRessource, mauvaisJours));
    if (!mauvaisDemiJours.EstVide())
        ADiagCible->Ajouter(
            TypeElementDiagnostic::PourRessource(DMaxDemiJoursTravailles, FRessource, mauvaisDemiJours));
}

// ---------------------------------------------------------------------------
// Meta-constraints

TypeListeContraintes TMetaContrainteMaxPresenceAnnuelle::GenererContraintes(TContexteEval* AContexte) const {
    TypeListeContraintes liste;
    int32_t nombre = 0;
    for (TRessourceEvaluee* r : AContexte->FRessourcesEvaluees) {
        const TypeRessource& contenu = ContenuJoursTravailles(r);
        if (contenu.Genre != TypeGenreRessource::Professeur || contenu.JoursParAnMaximum <= 0) continue;
        // Its cousins outside the evaluated weeks count too.
        r->AjouterDependanceCousinage(TypeDependanceCousinage::cHorsDomaine);
        r->AjouterDependanceCousinage(TypeDependanceCousinage::cHorsDomaineSelf);
        AjouterALaListe(std::make_unique<TContrainteMaxPresenceAnnuelle>(AContexte, r), liste, nombre);
    }
    // Cuts the list to the entries counted in nombre.
    liste.resize(size_t(nombre));
    return liste;
}

// No out-of-domain cousins are requested here, unlike for the annual maximum, since each week is
// judged by itself. One constraint covers both weekly limits, and either may be zero.
TypeListeContraintes TMetaContrainteDJT::GenererContraintes(TContexteEval* AContexte) const {
    TypeListeContraintes liste;
    int32_t nombre = 0;
    for (TRessourceEvaluee* r : AContexte->FRessourcesEvaluees) {
        const TypeRessource& contenu = ContenuJoursTravailles(r);
        if (contenu.Genre == TypeGenreRessource::Professeur &&
            (contenu.JoursParSemaineMaximum != 0 || contenu.DemiJoursParSemaineMaximum != 0))
            AjouterALaListe(std::make_unique<TContrainteDJT>(AContexte, r), liste, nombre);
    }
    liste.resize(size_t(nombre));
    return liste;
}

}  // namespace orv
