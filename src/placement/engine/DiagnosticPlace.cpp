/*
 * Stores the findings of one coordinate and the chains of blockers behind them, in memory reused
 * from one coordinate to the next. Additions go through AjouterElement, which copies a finding
 * without its blockers; AjouterGenant then links blockers to it by index. Clear hands the blockers
 * back and resets the count, so indices and blocker pointers obtained earlier are no longer valid
 * after it. The symptom union is fed by Ajouter alone, while TousSymptomes and TousElements read
 * the findings themselves.
 */
#include "placement/engine/DiagnosticPlace.h"

#include <new>

#include "placement/engine/RessourceEvaluee.h"

namespace orv {

namespace {
constexpr uint32_t cBlocGenantsDiag = 10;
constexpr int32_t cCroissanceElementsDiag = 10;
}  // namespace

void TypeElementDiagnostic::InitPourRessource(TypeSymptome ASymptome, TRessourceEvaluee* ARessource,
                                              const TypeDomaine& ADomaine) {
    Ressource = ARessource;
    Symptome = ASymptome;
    Domaine = ADomaine;
    NombreGenants = 0;
    InfoGenants = nullptr;
}

TDiagnosticPlace::TDiagnosticPlace(const TypeDomaine& ADomaineDiagInitial)
    : FAllocateurGenants(std::make_unique<TAllocateurRawObjects>(uint32_t(sizeof(TInfoGenant)), false, false,
                                                                 cBlocGenantsDiag)),
      FDomaineInitial(ADomaineDiagInitial) {
    // The qualified call runs this class's own Clear, as a subclass is not yet built here. It
    // copies FDomaineInitial, which the initialiser list has already set.
    TDiagnosticPlace::Clear();
}

TDiagnosticPlace::~TDiagnosticPlace() = default;

// Every blocker goes back to the allocator's free list: its blocks stay for the next
// coordinate. Each blocker hangs on exactly one finding, so this is all of them.
void TDiagnosticPlace::RendreGenants() {
    if (!FAllocateurGenants || FAllocateurGenants->NbElemsAlloues() == 0) return;
    TypeElementDiagnostic* e = FElements.data();
    for (int32_t i = 0; i < FNbElements; ++i) {
        for (TInfoGenant* g = e[i].InfoGenants; g;) {
            // The link is read before the blocker is given back, since its memory may no longer be
            // read afterwards.
            TInfoGenant* suivant = g->InfoSuivante;
            FAllocateurGenants->DetruireObjet(g);
            g = suivant;
        }
        e[i].InfoGenants = nullptr;
        e[i].NombreGenants = 0;
    }
}

void TDiagnosticPlace::Clear() {
    // Must precede the reset of FNbElements, which bounds the loop that finds the blockers; with
    // the count at 0 first, none would be returned.
    RendreGenants();
    FDomaineDiag = FDomaineInitial;
    FSymptomes = {};
    FNbElements = 0;
}

void TDiagnosticPlace::ClearPourDomaine(const TypeDomaine& ADomaine) {
    Clear();
    // Set after Clear, which puts the initial weeks back. FDomaineInitial is untouched, so the
    // next plain Clear leaves the narrower set behind.
    FDomaineDiag = ADomaine;
}

void TDiagnosticPlace::Reinitialiser(const TypeDomaine& ADomaineDiagInitial) {
    // Stored first because Clear copies it into FDomaineDiag.
    FDomaineInitial = ADomaineDiagInitial;
    Clear();
}

bool TDiagnosticPlace::PlacePossible() const {
    // True as well when no symptom was recorded, the empty set being included in any other.
    return FSymptomes.EstInclusDans(SymptomesLibres());
}

// The base class wants blockers for every symptom; a subclass may narrow this.
bool TDiagnosticPlace::RenseignerGenants(TypeSymptome) const {
    return true;
}

// The copy starts with an empty blocker list even if the source has one. Sharing the chain would
// make RendreGenants return the same blockers twice.
int32_t TDiagnosticPlace::AjouterElement(const TypeElementDiagnostic& AEltDiag, const TypeDomaine& ADomaine) {
    // The finding may be one of ours: read it before the array grows.
    const TypeElementDiagnostic copie =
        TypeElementDiagnostic::PourRessource(AEltDiag.Symptome, AEltDiag.Ressource, ADomaine);
    if (FNbElements >= FElementsAlloues) {
        // Capacity goes from 0 to 10, then to 20 at the eleventh finding. After TousElements has
        // trimmed the array to 3, the next addition makes it 13.
        FElementsAlloues = FNbElements + cCroissanceElementsDiag;
        FElements.resize(FElementsAlloues);
    }
    FElements.data()[FNbElements] = copie;
    return FNbElements++;
}

// Weeks are not checked: a finding with an empty week set is still appended and its symptom still
// counts in PlacePossible, unlike in AjouterSurDomaine.
int32_t TDiagnosticPlace::Ajouter(const TypeElementDiagnostic& AEltDiag) {
    FSymptomes.Inclure(AEltDiag.Symptome);
    return AjouterElement(AEltDiag, AEltDiag.Domaine);
}

int32_t TDiagnosticPlace::AjouterSurDomaine(const TypeElementDiagnostic& AEltDiag,
                                            const TypeDomaine& ADomaine) {
    const TypeDomaine commun = AEltDiag.Domaine * ADomaine;
    if (commun.EstVide()) return -1;
    return AjouterElement(AEltDiag, commun);
}

void TDiagnosticPlace::AjouterGenant(int32_t ARefDiag, uint32_t ANumeroGenant, const TypeDomaine& ADomaine,
                                     int32_t AContribution) {
    // An index of -1 from AjouterSurDomaine can thus be passed on directly: no blocker is
    // allocated for a finding that was not added.
    if (ARefDiag < 0 || ARefDiag >= FNbElements || !FAllocateurGenants) return;
    auto* g = new (FAllocateurGenants->AllouerObjet()) TInfoGenant;
    TypeElementDiagnostic& e = FElements.data()[ARefDiag];
    g->Domaine = ADomaine;
    g->Numero = ANumeroGenant;
    g->Contribution = AContribution;
    // Linking at the head needs no walk of the chain, and gives the most recent first order that
    // GetGenants keeps.
    g->InfoSuivante = e.InfoGenants;
    e.InfoGenants = g;
    ++e.NombreGenants;
}

int32_t TDiagnosticPlace::AjouterCousinageSurDomaine(TypeSymptome ASymptome, TRessourceEvaluee* ARessource,
                                                     uint32_t ANumeroCousin, const TypeDomaine& ADomaine) {
    const int32_t ref = Ajouter(TypeElementDiagnostic::PourRessource(ASymptome, ARessource, ADomaine));
    AjouterGenant(ref, ANumeroCousin, ADomaine, 1);
    return ref;
}

int32_t TDiagnosticPlace::AjouterCousinageSurDomaine(TypeSymptome ASymptome, const TCousinage& ACousinage,
                                                     const TypeDomaine& ADomaine) {
    return AjouterCousinageSurDomaine(ASymptome, ACousinage.RessourceEvaluee, ACousinage.NumeroCousin,
                                      ADomaine);
}

int32_t TDiagnosticPlace::AjouterCousinage(TypeSymptome ASymptome, const TCousinage& ACousinage) {
    return AjouterCousinageSurDomaine(ASymptome, ACousinage, ACousinage.DomaineCousinage);
}

// Follows the chain held by the finding passed in, so a copy from TousElements works too, but only
// until the next Clear returns its blockers.
TypeNumerosEtDomaines TDiagnosticPlace::GetGenants(const TypeElementDiagnostic& AEltDiag) const {
    TypeNumerosEtDomaines r;
    r.reserve(AEltDiag.NombreGenants);
    for (const TInfoGenant* g = AEltDiag.InfoGenants; g; g = g->InfoSuivante)
        r.append(TypeNumeroEtDomaine{g->Numero, g->Domaine, g->Contribution});
    return r;
}

void TDiagnosticPlace::SetSymptomeHorsGrille() {
    // Goes through Ajouter so that the symptom enters the union and PlacePossible sees it.
    // FDomaineDiag is not changed.
    Ajouter(TypeElementDiagnostic::PourCours(DHorsGrille, cDomainePlein));
}

// Reads the findings rather than FSymptomes, which carries no weeks and lacks what
// AjouterSurDomaine added.
TypeSymptomes TDiagnosticPlace::TousSymptomes(const TypeDomaine& ADomaine) const {
    TypeSymptomes r;
    const TypeElementDiagnostic* e = FElements.constData();
    for (int32_t i = 0; i < FNbElements; ++i)
        if (!e[i].Domaine.EstDisjoint(ADomaine)) r.Inclure(e[i].Symptome);
    return r;
}

TypeListeDiagnostics TDiagnosticPlace::TousElements() {
    // Drops the spare slots so that the list's length equals the number of findings.
    if (FElementsAlloues != FNbElements) {
        FElements.resize(FNbElements);
        FElementsAlloues = FNbElements;
    }
    return FElements;
}

TypeListeDiagnostics TDiagnosticPlace::TousElements(const TypeDomaine& ADomaine) const {
    TypeListeDiagnostics r;
    const TypeElementDiagnostic* e = FElements.constData();
    for (int32_t i = 0; i < FNbElements; ++i) {
        const TypeDomaine commun = e[i].Domaine * ADomaine;
        if (commun.EstVide()) continue;
        // Weeks 1 to 4 asked over 3 to 6 give 3 to 4. Only the finding's weeks are reduced: the
        // copy shares the original's blocker chain, whose entries keep their own weeks.
        TypeElementDiagnostic c = e[i];
        c.Domaine = commun;
        r.append(c);
    }
    return r;
}

QString TDiagnosticPlace::Dump(const QString&) const {
    return FSymptomes.Dump();
}

}  // namespace orv
