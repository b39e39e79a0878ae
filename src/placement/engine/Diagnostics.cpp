/*
 * Records, for each place of the week, the weeks that a course or its resources cannot use and the
 * causes, and keeps a score per week beside them. A report made to TDiagnostics is written to the
 * course's table or to one resource's table, and at the same time to the union tables, so queries
 * read a ready union rather than merging. TValPlaces holds the scores and impossible weeks, and
 * forwards causes to a TDiagnostics when it is given one. Reports accumulate by set union, so
 * Initialiser and Init must empty the tables before another course is evaluated.
 */
#include "placement/engine/Diagnostics.h"

#include "foundation/types/MethodesMathematique.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "placement/engine/EtatMoteur.h"
#include "placement/model/SemainesDomaine.h"
#include "placement/model/TableauDomaine.h"

namespace orv {

namespace {

// On week sets, + is union, * is intersection and - is difference throughout. A null diagnostic
// gives the empty set, so a resource without a table reads as one without problems.
TypeDomaine DomaineParDiagnosticsDe(const TDiagnostic* ADiagnostic, uint32_t APlace, TypeDiagnostics ARaisons,
                                    TypeDomaine ADomaine) {
    return ADiagnostic ? ADiagnostic->DomaineParDiagnostics(APlace, ARaisons, ADomaine) : TypeDomaine{};
}

TypeDiagnostics DiagnosticsParDomaineDe(const TDiagnostic* ADiagnostic, uint32_t APlace,
                                        TypeDomaine ADomaine) {
    return ADiagnostic ? ADiagnostic->DiagnosticsParDomaine(APlace, ADomaine) : TypeDiagnostics{};
}

// The article at the table's cursor; 0 without a table or a cursor.
uint32_t NumeroCourantDiagnostics(TXiCourant* AXi) {
    const TGestionCourant_* courant = AXi ? AXi->GestionCourant() : nullptr;
    return courant ? courant->NumeroArticleCourant() : 0;
}

void NouveauDiagnosticTable(TypeElementTableDiagno& AElement, uint32_t ANombrePlaces) {
    AElement.ODiagnostic = std::make_unique<TDiagnostic>(ANombrePlaces);
}

}  // namespace

// ---------------------------------------------------------------------------
// TDiagnostic

TDiagnostic::TDiagnostic(uint32_t ANombrePlaces) : FTable(ANombrePlaces) {}

// The rows are overwritten in place, so the number of places stays the same and pointers to this
// object remain valid.
void TDiagnostic::Initialiser() {
    std::fill(FTable.begin(), FTable.end(), TypeLigneDiagnostic{});
}

// The class of the cause picks which summary set grows, and the cause's own set grows beside it.
// The summary sets may overlap: one week can be both tolerated for one cause and blocked for
// another.
void TDiagnostic::Ajouter(uint32_t APlace, TypeDomaine ADomaine, TypeDiagnostic ACauseDiagno) {
    // Both numbers index arrays below, the cause in cTableSymptomes as well as in ParCause, so
    // they are checked before any access.
    if (APlace >= FTable.size() || ACauseDiagno >= cNombreSymptomes) return;
    TypeLigneDiagnostic& ligne = FTable[APlace];
    switch (cTableSymptomes[ACauseDiagno].Classe) {
        // Returning instead of breaking keeps an ignored cause out of ParCause too, so no query
        // will find it.
        case TypeClasseSymptome::Ignore:
            return;
        // Such a cause is kept in ParCause only: DomaineParDiagnostics can find its weeks, but
        // DomaineProbleme does not count them.
        case TypeClasseSymptome::SemainesPropres:
            break;
        case TypeClasseSymptome::Tolere:
            ligne.Tolere = ligne.Tolere + ADomaine;
            break;
        case TypeClasseSymptome::Ferie:
            ligne.Ferie = ligne.Ferie + ADomaine;
            break;
        case TypeClasseSymptome::Bloquant:
            ligne.Bloquant = ligne.Bloquant + ADomaine;
            break;
    }
    ligne.ParCause[ACauseDiagno] = ligne.ParCause[ACauseDiagno] + ADomaine;
}

// The union of the three summary sets, so causes that were recorded without a class set are absent
// from it.
TypeDomaine TDiagnostic::DomaineProbleme(uint32_t APlace) const {
    const TypeLigneDiagnostic& ligne = Ligne(APlace);
    return ligne.Tolere + ligne.Ferie + ligne.Bloquant;
}

TypeDomaine TDiagnostic::DomaineParDiagnostics(uint32_t APlace, TypeDiagnostics ARaisonDiagno,
                                               TypeDomaine ADomaineDiagno) const {
    const TypeLigneDiagnostic& ligne = Ligne(APlace);
    TypeDomaine res;
    // With one requested cause on weeks 1 to 5, another on weeks 4 to 8, and a filter of weeks 5
    // and 6, the result is weeks 5 and 6. Causes that were not requested add nothing.
    for (int32_t c = 0; c < cNombreSymptomes; ++c)
        if (ARaisonDiagno.Contient(TypeDiagnostic(c))) res = res + ligne.ParCause[size_t(c)] * ADomaineDiagno;
    return res;
}

TypeDiagnostics TDiagnostic::DiagnosticsParDomaine(uint32_t APlace, TypeDomaine ADomaineDiagno) const {
    const TypeLigneDiagnostic& ligne = Ligne(APlace);
    TypeDiagnostics res;
    // One shared week is enough for a cause to be listed. A cause never recorded has an empty set,
    // which is disjoint from everything, so it stays out.
    for (int32_t c = 0; c < cNombreSymptomes; ++c)
        if (!ligne.ParCause[size_t(c)].EstDisjoint(ADomaineDiagno)) res.Inclure(TypeDiagnostic(c));
    return res;
}

void TDiagnostic::Fusionner(TTableauDomaine& ATableDomaine) const {
    // The two tables may differ in length; the entries past the shorter one are left alone.
    const uint32_t n = std::min(uint32_t(ATableDomaine.GetCount()), Nombre());
    for (uint32_t p = 0; p < n; ++p)
        ATableDomaine.SetDomaine(int32_t(p), ATableDomaine.GetDomaine(int32_t(p)) + DomaineProbleme(p));
}

// ---------------------------------------------------------------------------
// TDiagnostics

TDiagnostics::TDiagnostics(uint32_t ANombrePlaces, TBaseXiOV* ABase)
    : FNombrePlaces(ANombrePlaces), FBase(ABase) {
    // These four tables live as long as the object, and Initialiser only empties them, which is
    // why the other methods dereference them without a null test.
    NouveauDiagnosticTable(FDiagnosticCours, ANombrePlaces);
    NouveauDiagnosticTable(FCumulDiagnosticsRessources, ANombrePlaces);
    NouveauDiagnosticTable(FCumulDiagnosticsRessourcesSansSalle, ANombrePlaces);
    NouveauDiagnosticTable(FCumulTousDiagnoSurDomaineCours, ANombrePlaces);
}

TDiagnostics::~TDiagnostics() = default;

// The parent flag decides the relation part of every resource key, so it must be set here before
// the first report. The course's weeks and potential weeks used by FiltreDomaine are not reset.
void TDiagnostics::Initialiser(bool ACoursContraintEstUnPere) {
    FCoursContraintEstUnPere = ACoursContraintEstUnPere;
    FDiagnosticCours.ODiagnostic->Initialiser();
    FCumulDiagnosticsRessources.ODiagnostic->Initialiser();
    FCumulDiagnosticsRessourcesSansSalle.ODiagnostic->Initialiser();
    FCumulTousDiagnoSurDomaineCours.ODiagnostic->Initialiser();
    // The resource tables are destroyed, not emptied, so a pointer obtained earlier from
    // DiagnosticRessource must not be kept across this call.
    FTableDiagnosticsRessources.clear();
}

// Without a base of its own, the object asks for the current one on each call, so it follows a
// change of planning base.
TBaseXiOV* TDiagnostics::Base() const {
    return FBase ? FBase : GetBaseXiOV();
}

uint32_t TDiagnostics::NumeroRessourceEffectif(uint32_t ANumeroRessource) const {
    if (ANumeroRessource != 0) return ANumeroRessource;
    TBaseXiOV* base = Base();
    TXiRessource* ressources = base ? base->Objet<TXiRessource>() : nullptr;
    return NumeroCourantDiagnostics(ressources);
}

uint32_t TDiagnostics::NumeroRelationEffectif(uint32_t ANumeroRelationCours) const {
    // This test comes first so that a parent course ignores even an explicit relation: reports for
    // resource 3 under relations 5 and 8 both land on key (3, 0).
    if (FCoursContraintEstUnPere) return 0;
    if (ANumeroRelationCours != 0) return ANumeroRelationCours;
    TBaseXiOV* base = Base();
    TXiRelationCours* relations = base ? base->Objet<TXiRelationCours>() : nullptr;
    return NumeroCourantDiagnostics(relations);
}

// The key is made of resolved numbers, so 0 and the explicit number of the current article reach
// the same table. For the same reason, a call with 0 depends on where the cursor stands at that
// moment.
TDiagnostic* TDiagnostics::DiagnosticRessource(uint32_t ANumeroRessource, uint32_t ANumeroRelationCours,
                                               bool ACreer) {
    const std::pair<uint32_t, uint32_t> cle{NumeroRessourceEffectif(ANumeroRessource),
                                            NumeroRelationEffectif(ANumeroRelationCours)};
    auto it = FTableDiagnosticsRessources.find(cle);
    if (it != FTableDiagnosticsRessources.end()) return it->second.ODiagnostic.get();
    // Queries pass false for ACreer, so asking about a resource that was never reported does not
    // leave an empty table in the map.
    if (!ACreer) return nullptr;
    TypeElementTableDiagno& e = FTableDiagnosticsRessources[cle];
    e.NumeroRessource = cle.first;
    e.NumeroRelationCours = cle.second;
    NouveauDiagnosticTable(e, FNombrePlaces);
    return e.ODiagnostic.get();
}

// Routes one report to the detailed table of its kind and to every union that covers it. All the
// tables must receive the same weeks and cause, otherwise the unions would disagree with the
// details.
void TDiagnostics::Ajouter(uint32_t APlace, TypeDomaine ADomaine, TypeDiagnostic ACauseDiagno,
                           TypeGenreDiagnostic AGenreDiagno, uint32_t ANumeroRessource,
                           uint32_t ANumeroRelationCours) {
    // The mask serves only this test. A set holding just week 53 is dropped, while weeks 1 and 53
    // together are recorded whole, week 53 included.
    if ((ADomaine * cDomainePlein).EstVide()) return;
    if (AGenreDiagno == TypeGenreDiagnostic::DiagnoPourRessource) {
        TBaseXiOV* base = Base();
        TXiRessource* ressources = base ? base->Objet<TXiRessource>() : nullptr;
        const uint32_t ressource = NumeroRessourceEffectif(ANumeroRessource);
        // A number that is no row of the resources table is dropped, from the unions too.
        if (!ressources || !ressources->ArticleExiste(ressource)) return;
        FCumulDiagnosticsRessources.ODiagnostic->Ajouter(APlace, ADomaine, ACauseDiagno);
        // Creation is requested, so the pointer is never null here. The resource number is already
        // resolved, whereas the relation is resolved inside the call.
        DiagnosticRessource(ressource, ANumeroRelationCours, true)->Ajouter(APlace, ADomaine, ACauseDiagno);
        // Rooms are kept out of this union because DomaineUnePlaceLibre reads it: an occupied room
        // alone must not close a week.
        if (ressources->GetGenre(ressource) != TypeGenreRessource::Salle)
            FCumulDiagnosticsRessourcesSansSalle.ODiagnostic->Ajouter(APlace, ADomaine, ACauseDiagno);
    } else {
        FDiagnosticCours.ODiagnostic->Ajouter(APlace, ADomaine, ACauseDiagno);
    }
    // Reached by course reports and by accepted resource reports alike, which makes this table the
    // union of both.
    FCumulTousDiagnoSurDomaineCours.ODiagnostic->Ajouter(APlace, ADomaine, ACauseDiagno);
}

// Depends on FDomaineCours and FDomainePotentiel as they stand at the time of the query. While
// FDomaineCours is empty, DDomaineCours answers nothing and DHorsDomaineCours removes nothing.
TypeDomaine TDiagnostics::FiltreDomaine(TypeDomaine ADomaine, TypeGenreDomaine AGenreDomaine) const {
    switch (AGenreDomaine) {
        case TypeGenreDomaine::DToutDomaine:
            return ADomaine;
        case TypeGenreDomaine::DHorsDomaineCours:
            return ADomaine - FDomaineCours;
        case TypeGenreDomaine::DDomaineCours:
            return ADomaine * FDomaineCours;
        case TypeGenreDomaine::DDomainePotentiel:
            return ADomaine * FDomainePotentiel;
    }
    // Reached only for a value that is none of the enumerators; it then behaves as no filter.
    return ADomaine;
}

TypeDomaine TDiagnostics::DomaineTolereCours(uint32_t APlace, TypeGenreDomaine AGenreDomaine) const {
    return FiltreDomaine(FCumulTousDiagnoSurDomaineCours.ODiagnostic->DomaineTolere(APlace), AGenreDomaine);
}

TypeDomaine TDiagnostics::DomaineFerieCours(uint32_t APlace, TypeGenreDomaine AGenreDomaine) const {
    return FiltreDomaine(FCumulTousDiagnoSurDomaineCours.ODiagnostic->DomaineFerie(APlace), AGenreDomaine);
}

TypeDomaine TDiagnostics::DomaineBloquantCours(uint32_t APlace, TypeGenreDomaine AGenreDomaine) const {
    return FiltreDomaine(FCumulTousDiagnoSurDomaineCours.ODiagnostic->DomaineBloquant(APlace), AGenreDomaine);
}

// This overload intersects with the weeks given by the caller and does not look at the course's
// own weeks.
TypeDomaine TDiagnostics::DomaineBloquantCours(uint32_t APlace, TypeDomaine AFiltreDomaine) const {
    return FCumulTousDiagnoSurDomaineCours.ODiagnostic->DomaineBloquant(APlace) * AFiltreDomaine;
}

// Reads the course's own table, so limits that come only from a resource do not appear, unlike in
// DomaineTolereCours.
TypeDomaine TDiagnostics::DomaineTolereCoursSeul(uint32_t APlace, TypeGenreDomaine AGenreDomaine) const {
    return FiltreDomaine(FDiagnosticCours.ODiagnostic->DomaineTolere(APlace), AGenreDomaine);
}

TypeDomaine TDiagnostics::DomaineProblemeCours(uint32_t APlace, TypeGenreDomaine AGenreDomaine) const {
    return FiltreDomaine(FDiagnosticCours.ODiagnostic->DomaineProbleme(APlace), AGenreDomaine);
}

// Nothing is created by this query; it lacks const because DiagnosticRessource is able to create a
// table.
TypeDomaine TDiagnostics::DomaineTolere(uint32_t APlace, uint32_t ANumeroRessource,
                                        uint32_t ANumeroRelationCours, TypeGenreDomaine AGenreDomaine) {
    const TDiagnostic* d = DiagnosticRessource(ANumeroRessource, ANumeroRelationCours, false);
    return d ? FiltreDomaine(d->DomaineTolere(APlace), AGenreDomaine) : TypeDomaine{};
}

TypeDomaine TDiagnostics::DomaineBloquant(uint32_t APlace, uint32_t ANumeroRessource,
                                          uint32_t ANumeroRelationCours, TypeGenreDomaine AGenreDomaine) {
    const TDiagnostic* d = DiagnosticRessource(ANumeroRessource, ANumeroRelationCours, false);
    return d ? FiltreDomaine(d->DomaineBloquant(APlace), AGenreDomaine) : TypeDomaine{};
}

TypeDomaine TDiagnostics::DomaineProbleme(uint32_t APlace, uint32_t ANumeroRessource,
                                          uint32_t ANumeroRelationCours, TypeGenreDomaine AGenreDomaine) {
    const TDiagnostic* d = DiagnosticRessource(ANumeroRessource, ANumeroRelationCours, false);
    return d ? FiltreDomaine(d->DomaineProbleme(APlace), AGenreDomaine) : TypeDomaine{};
}

TypeDomaine TDiagnostics::DomaineParDiagnosticsCours(uint32_t APlace, TypeDiagnostics ARaisons,
                                                     TypeDomaine ADomaine) const {
    return DomaineParDiagnosticsDe(FDiagnosticCours.ODiagnostic.get(), APlace, ARaisons, ADomaine);
}

TypeDiagnostics TDiagnostics::DiagnosticsCoursParDomaine(uint32_t APlace, TypeDomaine ADomaine) const {
    return DiagnosticsParDomaineDe(FDiagnosticCours.ODiagnostic.get(), APlace, ADomaine);
}

// A resource that was never reported gives a null table, which the helper turns into an empty set.
TypeDomaine TDiagnostics::DomaineParDiagnosticsRessource(uint32_t APlace, uint32_t ANumeroRessource,
                                                         uint32_t ANumeroRelationCours,
                                                         TypeDiagnostics ARaisons, TypeDomaine ADomaine) {
    return DomaineParDiagnosticsDe(DiagnosticRessource(ANumeroRessource, ANumeroRelationCours, false), APlace,
                                   ARaisons, ADomaine);
}

TypeDiagnostics TDiagnostics::DiagnosticsRessourceParDomaine(uint32_t APlace, uint32_t ANumeroRessource,
                                                             uint32_t ANumeroRelationCours,
                                                             TypeDomaine ADomaine) {
    return DiagnosticsParDomaineDe(DiagnosticRessource(ANumeroRessource, ANumeroRelationCours, false), APlace,
                                   ADomaine);
}

// The union is kept by cause, not by resource: it tells that some resource has a given cause in a
// week, but not which one.
TypeDomaine TDiagnostics::DomaineParDiagnosticsCumulRessources(uint32_t APlace, TypeDiagnostics ARaisons,
                                                               TypeDomaine ADomaine) const {
    return DomaineParDiagnosticsDe(FCumulDiagnosticsRessources.ODiagnostic.get(), APlace, ARaisons, ADomaine);
}

TypeDiagnostics TDiagnostics::DiagnosticsCumulRessourcesParDomaine(uint32_t APlace,
                                                                   TypeDomaine ADomaine) const {
    return DiagnosticsParDomaineDe(FCumulDiagnosticsRessources.ODiagnostic.get(), APlace, ADomaine);
}

TypeDomaine TDiagnostics::DomaineParDiagnosticsCumulSurDomainePlace(uint32_t APlace, TypeDiagnostics ARaisons,
                                                                    TypeDomaine ADomaine) const {
    return DomaineParDiagnosticsDe(FCumulTousDiagnoSurDomaineCours.ODiagnostic.get(), APlace, ARaisons,
                                   ADomaine);
}

TypeDiagnostics TDiagnostics::DiagnosticsCumulSurDomainePlaceParDomaine(uint32_t APlace,
                                                                        TypeDomaine ADomaine) const {
    return DiagnosticsParDomaineDe(FCumulTousDiagnoSurDomaineCours.ODiagnostic.get(), APlace, ADomaine);
}

// Starts with weeks 1 to 52 all closed and keeps closed only those that every place closes. If
// place 0 closes weeks 1 to 3 and place 1 closes weeks 3 and 4, only week 3 stays closed, so a
// filter of weeks 1 to 4 yields 1, 2 and 4. Weeks 53 to 55 are never in the closed set and pass
// through from the filter.
TypeDomaine TDiagnostics::DomaineUnePlaceLibre(TypeDomaine ADomaineFiltre,
                                               TypeGenreDomaine AGenreDomaine) const {
    // Without places the loop would not run, and weeks 53 to 55 of the filter would come out as
    // free.
    if (FNombrePlaces == 0) return {};
    // A week is closed when every place of it is blocked or a public holiday.
    TypeDomaine fermees = cDomainePlein;
    const TDiagnostic& cours = *FDiagnosticCours.ODiagnostic;
    const TDiagnostic& sansSalle = *FCumulDiagnosticsRessourcesSansSalle.ODiagnostic;
    // An intersection can only shrink, so the walk stops as soon as no closed week is left.
    for (uint32_t p = 0; p < FNombrePlaces && !fermees.EstVide(); ++p)
        fermees = fermees * (cours.DomaineBloquant(p) + cours.DomaineFerie(p) + sansSalle.DomaineBloquant(p) +
                             sansSalle.DomaineFerie(p));
    return FiltreDomaine(ADomaineFiltre - fermees, AGenreDomaine);
}

TDiagnostics* DiagnosticsPartages() {
    return TEtatMoteurPlacement::Instance().DiagnosticsPartages.get();
}

// The new table is built before the old one is destroyed, and any pointer to the old one is then
// invalid. No base is passed, so the table uses the current planning base.
TDiagnostics* CreerDiagnosticsPartages(uint32_t ANombrePlaces) {
    auto& partages = TEtatMoteurPlacement::Instance().DiagnosticsPartages;
    partages = std::make_unique<TDiagnostics>(ANombrePlaces);
    return partages.get();
}

void LibererDiagnosticsPartages() {
    TEtatMoteurPlacement::Instance().DiagnosticsPartages.reset();
}

// ---------------------------------------------------------------------------
// TValPlaces

TValPlaces::TValPlaces(uint32_t ANombrePlaces) : FDomaineEvaluation(cDomainePlein), FTable(ANombrePlaces) {}

// The number of rows is kept. A narrower evaluation set has to be assigned again after this call,
// since it returns to the full one.
void TValPlaces::Init() {
    std::fill(FTable.begin(), FTable.end(), TypeValPlace{});
    FDomaineEvaluation = cDomainePlein;
}

// The mask is applied on reading because Interdire and Ponderer store weeks without it; changing
// FDomaineEvaluation therefore changes the answer.
TypeDomaine TValPlaces::DomaineImpossible(uint32_t APlace) const {
    const TypeValPlace* ligne = Ligne(APlace);
    return ligne ? ligne->Impossible * FDomaineEvaluation : TypeDomaine{};
}

TypeDiagnostics TValPlaces::DiagnosticsALaPlace(uint32_t APlace, TypeDomaine ADomaine) const {
    TypeDiagnostics res;
    const TypeValPlace* ligne = Ligne(APlace);
    if (!ligne) return res;
    // Weeks count from 1 and the row arrays from 0, hence w - 1. The result is the union of the
    // causes over the weeks asked for.
    PourChaqueSemaine(ADomaine, [&](int w) { res += ligne->Diagnostics[size_t(w - 1)]; });
    return res;
}

TypeDomaine TValPlaces::MeilleurDomaine(uint32_t APlace) const {
    const TypeValPlace* ligne = Ligne(APlace);
    return ligne ? ligne->MeilleurDomaine : TypeDomaine{};
}

// The value 0 is also the answer for a missing place or a week outside 1 to 52, so it does not
// prove that the week was scored.
int32_t TValPlaces::ValeurPlace(uint32_t APlace, int32_t ASemaine) const {
    const TypeValPlace* ligne = Ligne(APlace);
    return ligne && ASemaine >= 1 && ASemaine <= 52 ? ligne->ValInt[size_t(ASemaine - 1)] : 0;
}

bool TValPlaces::PlacePossible(uint32_t APlace) const {
    const TypeValPlace* ligne = Ligne(APlace);
    return ligne && ligne->PlacePossible;
}

// Stores the outcome for a place and derives its verdict. With 3 weeks required and best weeks 1
// to 4, the place is possible if only week 5 is impossible, but not if week 4 is, even though
// three usable weeks would remain.
void TValPlaces::SetMeilleurDomaine(uint32_t APlace, int32_t ANbSemainesRequises,
                                    TypeDomaine AMeilleurDomaine, TypeDomaine ADomaineImpossible) {
    TypeValPlace* ligne = Ligne(APlace);
    if (!ligne) return;
    // Masking comes before the count below, so weeks outside the evaluation cannot help to reach
    // the required number.
    ligne->MeilleurDomaine = AMeilleurDomaine * FDomaineEvaluation;
    // This replaces the impossible weeks gathered so far by Interdire or Ponderer; a caller who
    // wants to keep them must include them in ADomaineImpossible.
    ligne->Impossible = ADomaineImpossible * FDomaineEvaluation;
    // The test for an empty set matters when no week is required: 0 >= 0 would otherwise make a
    // place without any best week possible.
    ligne->PlacePossible = !ligne->MeilleurDomaine.EstVide() &&
                           ligne->MeilleurDomaine.EstDisjoint(ligne->Impossible) &&
                           ligne->MeilleurDomaine.NombreSemaines() >= ANbSemainesRequises;
}

void TValPlaces::Interdire(uint32_t APlace, TypeDomaine ADomaine, TypeDiagnostic ACauseDiagno,
                           TypeGenreDiagnostic AGenreDiagno, TDiagnostics* ADiagnostics,
                           uint32_t ANumeroRessource, uint32_t ANumeroRelationCours) {
    TypeValPlace* ligne = Ligne(APlace);
    if (!ligne) return;
    // Wishes and the absence of a cause are noted like the others but leave the weeks possible, so
    // they can still be scored.
    if (ACauseDiagno != DAucune && ACauseDiagno != DVoeuCours && ACauseDiagno != DVoeuRessource)
        ligne->Impossible = ligne->Impossible + ADomaine;
    // The cause is added even to weeks that are already impossible, so a week can carry several
    // causes.
    PourChaqueSemaine(ADomaine, [&](int w) { ligne->Diagnostics[size_t(w - 1)].Inclure(ACauseDiagno); });
    if (ADiagnostics)
        ADiagnostics->Ajouter(APlace, ADomaine, ACauseDiagno, AGenreDiagno, ANumeroRessource,
                              ANumeroRelationCours);
}

// Unlike Interdire, this leaves the per-week causes of the row untouched: the cause goes only to
// ADiagnostics, and only for weeks that became impossible in this call.
void TValPlaces::Ponderer(uint32_t APlace, TypeDomaine ADomaine, int32_t AValeur, TypeDiagnostic ACauseDiagno,
                          TypeGenreDiagnostic AGenreDiagno, TDiagnostics* ADiagnostics,
                          uint32_t ANumeroRessource, uint32_t ANumeroRelationCours) {
    TypeValPlace* ligne = Ligne(APlace);
    if (!ligne) return;
    TypeDomaine devenues;
    // Weeks already impossible are left out, so their value no longer moves and they are not
    // reported a second time.
    PourChaqueSemaine(ADomaine - ligne->Impossible, [&](int w) {
        // A true result means that the value has reached the impossible limit. Such weeks are
        // gathered apart so that the report names the new ones only.
        if (TMethodesMathematique::IncrementerSansDebordement(ligne->ValInt[size_t(w - 1)], AValeur))
            devenues.AjouterSemaine(unsigned(w));
    });
    if (devenues.EstVide()) return;
    ligne->Impossible = ligne->Impossible + devenues;
    if (ADiagnostics)
        ADiagnostics->Ajouter(APlace, devenues, ACauseDiagno, AGenreDiagno, ANumeroRessource,
                              ANumeroRelationCours);
}

// Adds to every week of ADomaine, including those already impossible. The result of the increment
// is not used, so the set of impossible weeks stays as it was.
void TValPlaces::IntegrerNouvelleValeur(uint32_t APlace, const TypeIntegerParSemaine& AValeurs,
                                        TypeDomaine ADomaine) {
    TypeValPlace* ligne = Ligne(APlace);
    if (!ligne) return;
    PourChaqueSemaine(ADomaine, [&](int w) {
        TMethodesMathematique::IncrementerSansDebordement(ligne->ValInt[size_t(w - 1)], AValeurs[w]);
    });
}

void TValPlaces::FusionnerEval(const TEvalRess& AEvalRess, TypeDomaine ADomaine, int32_t ADuree,
                               const TypePonderationsCalculateur& APonderationsCalculateur) {
    // The last place from which ADuree places still fit: with 10 places and a duration of 3 it is
    // 7. Signed 64-bit arithmetic makes it negative when the duration exceeds the table, and the
    // loop then does not run.
    const int64_t derniere = int64_t(FTable.size()) - ADuree;
    for (int64_t p = 0; p <= derniere; ++p) {
        TypeValPlace& ligne = FTable[size_t(p)];
        // With every week from 1 to 52 impossible there is nothing left to score, so the row is
        // skipped without asking for values.
        if (ligne.Impossible == cDomainePlein) continue;
        // The difference is computed before the walk starts, so adding weeks to ligne.Impossible
        // inside it does not alter which weeks are visited.
        PourChaqueSemaine(ADomaine - ligne.Impossible, [&](int w) {
            const int32_t v = AEvalRess.ValeurDeLaPlace(int32_t(p), w, ADuree, APonderationsCalculateur);
            if (TMethodesMathematique::IncrementerSansDebordement(ligne.ValInt[size_t(w - 1)], v))
                ligne.Impossible.AjouterSemaine(unsigned(w));
        });
    }
}

}  // namespace orv
