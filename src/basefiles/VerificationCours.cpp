/*
 * Checks a timetable database pass by pass and, when repair is on, corrects what it finds.
 * VerifierCoursBaseEnMode sets the shared state (mode, causes found, list of repaired courses) and
 * runs the passes of TPassesVerificationCours: availabilities, then courses, resources, links
 * between parts and superpositions. The correctors compare a stored value with the expected one,
 * record a cause, and write the new value under repair alone. Within a course the order is parent
 * links, duration and protection, place and state, weeks, relations, compaction. A repair may
 * delete or renumber a course, so its existence is tested again between steps. VerifierUnCours and
 * ReparerRelationsCours share the same state and return at once during a full run.
 */
#include "basefiles/VerificationCours.h"

#include <algorithm>
#include <new>
#include <tuple>

#include "foundation/runtime/Progression.h"
#include "foundation/runtime/ResourceString.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/IServiceCours.h"
#include "model/interfaces/IServiceFamille.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresDemiPension.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Famille.h"
#include "model/planning/Matiere.h"
#include "model/planning/Partition.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/RelationFamille.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "model/planning/SatellitesCours.h"
#include "model/queries/RequetesEleves.h"
#include "model/schema/BaseXiOV.h"
#include "placement/constraints/PlacementCours.h"
#include "placement/model/ParenteCours.h"
#include "placement/model/SupCours.h"
#include "placement/model/SupEdite.h"
#include "placement/ops/Parcours.h"
#include "placement/ops/PartieElevesEnCommun.h"

namespace orv {

ORV_RESOURCESTRING(SupTests_RS_TestsVerificationEnCours, u"Vérification de la base en cours");

namespace {

// The most weeks a course may count.
constexpr int32_t cNombreSemainesMaxCours = 999;
// The fifteen criteria of a comparison between children.
constexpr uint16_t cTousCriteresComparaison = 32767;
// The name given to a resource whose code cannot be written as its name.
const QString cNomRecuperation = QStringLiteral("##Récupération§§");

// Suspends the stamping of course changes for a scope.
class THorodatageSuspendu {
public:
    // The destructor makes the opposite call however the scope is left, by a return or by an
    // exception. Copying is forbidden so that one scope makes one closing call.
    THorodatageSuspendu() { BloquerHorodatageCours(false); }
    ~THorodatageSuspendu() { BloquerHorodatageCours(true); }
    THorodatageSuspendu(const THorodatageSuspendu&) = delete;
    THorodatageSuspendu& operator=(const THorodatageSuspendu&) = delete;
};

// Writes a row over its article; False when the table refuses.
template <class X, class T>
bool EcrireArticle(X* ATable, uint32_t ANumero, const T& ARecord) {
    // An Exception becomes False; anything thrown that is not an Exception goes on to the caller.
    // A caller that ignores the answer accepts that the row may still hold its old values.
    try {
        ATable->ModifierArticle(ANumero, &ARecord);
        return true;
    } catch (const Exception&) {
        // A refused write leaves the defect recorded; the verification goes on.
        return false;
    }
}

// Same contract as EcrireArticle, for a deletion. A row may survive a refused deletion, and a
// caller that ignores the answer must not count on its absence.
template <class X>
bool SupprimerArticle(X* ATable, uint32_t ANumero) {
    try {
        ATable->SupprimerArticle(ANumero);
        return true;
    } catch (const Exception&) {
        // A refused deletion leaves the defect recorded; the verification goes on.
        return false;
    }
}

// Each bit gives one member independently, so one comparison can give several: the placement and
// structure bits together yield NonIdentique and NonEvaluable. No bit yields the empty set, which
// VerifierCompactabiliteFamille takes as children that can be merged.
TypeEnsembleCompactabilite CompactabiliteDesNiveaux(uint32_t ANiveaux) {
    TypeEnsembleCompactabilite e;
    if (ANiveaux & cNiveauPlacementDifferent) e.Inclure(TypeGenreCompactabilite::NonIdentique);
    if (ANiveaux & cNiveauAttributsDifferents) e.Inclure(TypeGenreCompactabilite::NonCompactable);
    if (ANiveaux & cNiveauStructureDifferente) e.Inclure(TypeGenreCompactabilite::NonEvaluable);
    return e;
}

// The repairs through the services answer their default when the service refuses or
// meets a row the damaged base lacks: the defect then stays recorded.
constexpr auto cRepliReparation = TypeRepliAppelLocal::SurRefusOuArticleAbsent;

// A repair through the resource service.
template <class F>
void AppelerServiceRessource(const TContexteAppel& AContexte, F&& AAppel) {
    // AppelerServiceLocal wants an answer, so the lambda returns true after the call. Nothing is
    // passed on: a user of this helper cannot tell whether the repair took place, and must read
    // the tables again if it matters.
    AppelerServiceLocal<IServiceRessource, cRepliReparation>(AContexte.Base->ProxiesServices(), AContexte,
                                                             false, [&](IServiceRessource& s) {
                                                                 AAppel(s);
                                                                 return true;
                                                             });
}

}  // namespace

// AvecReparation gives repair and going on after errors; AvecArret gives neither; another mode
// gives checking alone, which goes on after errors. The complete flag is set in each case, which
// turns on the clearing of old causes and the pass on superpositions.
void TEtatVerificationCours::AppliquerGenre(TypeGenreVerification AGenre) {
    ReparationActive = AGenre == TypeGenreVerification::AvecReparation;
    PoursuivreSurErreur = AGenre != TypeGenreVerification::AvecArret;
    VerificationComplete = true;
}

// One state for the whole process, made at the first call. The verifiers keep a reference to it,
// so a mode set here is seen at once by a verifier that already exists.
TEtatVerificationCours& EtatVerificationCours() {
    static TEtatVerificationCours etat;
    return etat;
}

// Names the causes that do not put a course on the list of repaired ones; they are still recorded
// on the course and in the state. For a fixed course the potential weeks and the number of weeks
// follow from its own weeks, so correcting them changes nothing the weeks did not already say.
bool CauseSilencieuse(TypeCauseReparation ACause, bool ACoursMobile) {
    using C = TypeCauseReparation;
    if (ACause == C::RelationRessourceInvalide || ACause == C::NumeroCoursPereNul) return true;
    return !ACoursMobile && (ACause == C::DomainePotentielInvalide || ACause == C::NombreSeancesInvalide);
}

// Sums up the children of one parent. AccumulerSemainesFils fills it child after child, and
// DeriverSemainesPere reads it once all of them have passed.
struct TPassesVerificationCours::TAccumulateurFils {
    TypeDomaine UnionPotentiels;
    TypeDomaine UnionSemaines;
    TypeDomaine UnionPlaces;
    bool Chevauchement = false;  // the last child meets the weeks of those before it
    // Weeks added up over the placed children, not a number of children nor of places in the grid.
    // Children on weeks {1,2} and {2,3} give 4, while UnionPlaces holds 3 weeks; that gap reveals
    // a superposition.
    int32_t NombrePlaces = 0;
    // Weeks still to be placed, added up over the unplaced children; each of them counts for at
    // least one.
    int32_t NombreNonPlaces = 0;
    bool Mobilite = false;
    TypeGenreFractionnement Fractionnement = TypeGenreFractionnement::NonFractionnable;
};

// Each list serves one check, which neither calls itself nor another check that uses it.
struct TPassesVerificationCours::TTampons {
    std::vector<uint32_t> Relations;                    // VerifierRelationsDuCours
    std::vector<uint32_t> Liens;                        // VerifierLiensParente
    std::vector<std::pair<uint32_t, uint32_t>> Triees;  // VerifierDoublonsRelations
    std::vector<uint32_t> ASupprimer;                   // VerifierDoublonsRelations
};

// Keeps the lists of a finished verifier for the next one on the same thread, so that their memory
// is reused when courses are checked one after another.
std::unique_ptr<TPassesVerificationCours::TTampons>& TPassesVerificationCours::TamponsLibres() {
    // A verifier made while another lives (a repair through a service that checks its
    // course) finds none here and makes its own.
    thread_local std::unique_ptr<TTampons> libres;
    return libres;
}

// The tables required here are used by the passes without a null test. Other tables are optional:
// the pass that needs one fetches it with Objet and leaves when it is null.
TPassesVerificationCours::TPassesVerificationCours(TBaseXiOV& ABase)
    : FBase(ABase),
      FEtat(EtatVerificationCours()),
      FTemps(ABase.ObjetRequis<TParametresTemps>()),
      FCours(ABase.ObjetRequis<TXiCours>()),
      FRelations(ABase.ObjetRequis<TXiRelationCours>()),
      FParente(ABase.ObjetRequis<TXiRelationParenteCours>()),
      FRessources(ABase.ObjetRequis<TXiRessource>()),
      FTampons(std::move(TamponsLibres())) {
    if (!FTampons) FTampons = std::make_unique<TTampons>();
}

// Gives the lists back to the thread. When two verifiers were nested, the inner one gave its lists
// back first, and this assignment frees them and keeps the outer one's.
TPassesVerificationCours::~TPassesVerificationCours() {
    TamponsLibres() = std::move(FTampons);
}

const TContexteAppel& TPassesVerificationCours::Appel() const {
    return ContexteEnCours();
}

// Built at the first use, so a verifier that checks no relation never pays for it. It is one
// shared cursor: position it again before reading from it, since an earlier use leaves it
// elsewhere.
TParcoursPlanning& TPassesVerificationCours::Parcours() {
    if (!FParcours) FParcours = std::make_unique<TParcoursPlanning>(FBase, Appel());
    return *FParcours;
}

// Places on the grid run from 0 to this number minus one. The number itself serves as the place of
// a course that is not on the grid, as VerifierPlace and CorrigerPlace use it.
int32_t TPassesVerificationCours::NombrePlaces() const {
    return FTemps->NombrePlacesSemaine();
}
int32_t TPassesVerificationCours::PlacesParJour() const {
    return FTemps->PlacesParJour();
}
int32_t TPassesVerificationCours::PlacesParHeure() const {
    return FTemps->PlacesParHeure();
}
// Number 0 stands for no course, which lets the result of Pere be tested directly.
bool TPassesVerificationCours::Existe(uint32_t ACours) const {
    return ACours != 0 && FCours->ArticleExiste(ACours);
}
TypeCours TPassesVerificationCours::Cours(uint32_t ACours) const {
    return CoursLu(ACours);
}
// Refers to the row in the table, without a copy, and requires that the course exists. Use it for
// a reading made at once; take the copy given by Cours when values must outlast a write or are to
// be changed.
const TypeCours& TPassesVerificationCours::CoursLu(uint32_t ACours) const {
    return *FCours->GetPointeurArticleExistant(ACours);
}

// Leaves out a course recorded as its own child and links to courses that are gone, so callers may
// read each number right away. The list is a copy: it stays whole while repairs delete courses,
// but its numbers must then be tested again.
std::vector<uint32_t> TPassesVerificationCours::Fils(uint32_t APere) const {
    std::vector<uint32_t> fils;
    FParente->ListerCoursFils(APere, fils);
    std::erase_if(fils, [&](uint32_t f) { return f == APere || !Existe(f); });
    return fils;
}

// Answers 0 when there is no usable parent: none recorded, a parent that no longer exists, or the
// course itself.
uint32_t TPassesVerificationCours::Pere(uint32_t AFils) const {
    const uint32_t p = FParente->GetCoursPere(AFils);
    return p != AFils && Existe(p) ? p : 0;
}

// --- causes ---

void TPassesVerificationCours::SignalerCauseCours(TypeCauseReparation ACause, uint32_t ACours,
                                                  bool AListable) {
    // The state takes the cause even when the course is gone, so the run still answers that a
    // defect was found. On an existing course the cause is written in every mode: checking without
    // repair also modifies rows.
    FEtat.CausesTrouvees.Inclure(ACause);
    if (!Existe(ACours)) return;
    TypeCours c = Cours(ACours);
    // A course that holds the cause already is not written again.
    if (!c.CauseReparation.Contient(ACause)) {
        c.CauseReparation.Inclure(ACause);
        EcrireCours(ACours, c);
    }
    // The list is filled when the caller allows it, the run goes on after errors and a list was
    // supplied. Mobility is the one read at the start of this call, before the correction that
    // usually follows.
    if (!AListable || !FEtat.PoursuivreSurErreur || !FEtat.CoursRepares ||
        CauseSilencieuse(ACause, c.CoursMobile))
        return;
    // A child is listed under its parent, so several defective children of a family give one
    // entry. A child without a usable parent is listed under its own number.
    uint32_t liste = ACours;
    if (c.ParenteCours == TypeParenteCours::CoursFils)
        if (const uint32_t p = Pere(ACours)) liste = p;
    FEtat.CoursRepares->Add(liste);
}

// Answers whether the resource carries the cause at the end: true when it already had it, false
// when the resource is missing or the write is refused.
bool TPassesVerificationCours::SignalerCauseRessource(TypeCauseReparation ACause, uint32_t ARessource) {
    FEtat.CausesTrouvees.Inclure(ACause);
    if (!FRessources->ArticleExiste(ARessource)) return false;
    TypeRessource r = *FRessources->GetPointeurArticleExistant(ARessource);
    if (r.CauseReparation.Contient(ACause)) return true;
    r.CauseReparation.Inclure(ACause);
    return EcrireRessource(ARessource, r);
}

// For defects that are not written on a course or resource, such as overlapping availabilities or
// wrong relations between resources. They count in the answer of the run but leave no mark on a
// row.
void TPassesVerificationCours::SignalerCauseBase(TypeCauseReparation ACause) {
    FEtat.CausesTrouvees.Inclure(ACause);
}

bool TPassesVerificationCours::EcrireCours(uint32_t ACours, const TypeCours& ARecord) {
    return EcrireArticle(FCours, ACours, ARecord);
}

bool TPassesVerificationCours::EcrireRessource(uint32_t ARessource, const TypeRessource& ARecord) {
    return EcrireArticle(FRessources, ARessource, ARecord);
}

// --- correctors ---

template <class FEgal, class FAffecter>
void TPassesVerificationCours::Corriger(uint32_t ACours, TypeCauseReparation ACause, FEgal&& AEgal,
                                        FAffecter&& AAffecter) {
    // Common path of the field correctors: an equal value ends it with no cause and no write, so a
    // sound course is left untouched and a second run on repaired data finds nothing here.
    if (!Existe(ACours) || AEgal(CoursLu(ACours))) return;
    SignalerCauseCours(ACause, ACours);
    if (!FEtat.ReparationActive) return;
    // Read again after SignalerCauseCours, which has just written the cause on the row. Writing
    // back a copy taken before it would erase that cause.
    TypeCours c = Cours(ACours);
    AAffecter(c);
    EcrireCours(ACours, c);
}

// Changes the kind of the course alone; the rows that link parent and child are handled by
// VerifierLiensParente.
void TPassesVerificationCours::CorrigerParente(uint32_t ACours, TypeParenteCours AParente) {
    Corriger(
        ACours, TypeCauseReparation::ParenteInvalide,
        [&](const TypeCours& c) { return c.ParenteCours == AParente; },
        [&](TypeCours& c) {
            // A parent left alone keeps no place: it is placed again as a simple course.
            if (c.ParenteCours == TypeParenteCours::CoursPere && AParente == TypeParenteCours::CoursSimple &&
                EtatCoursPlace(c.Etat))
                c.Etat = APoser;
            c.ParenteCours = AParente;
        });
}

void TPassesVerificationCours::CorrigerDuree(uint32_t ACours, int32_t ADuree) {
    Corriger(
        ACours, TypeCauseReparation::DureeInvalide, [&](const TypeCours& c) { return c.Duree == ADuree; },
        [&](TypeCours& c) { c.Duree = ADuree; });
}

// The same wrong state has a different cause on a parent, whose state is derived from its
// children, than on a child or a simple course.
void TPassesVerificationCours::CorrigerEtat(uint32_t ACours, TypeEtatCours AEtat) {
    if (!Existe(ACours)) return;
    const auto cause = FCours->EstCoursPere(ACours) ? TypeCauseReparation::EtatPereInvalide
                                                    : TypeCauseReparation::EtatInvalide;
    Corriger(
        ACours, cause, [&](const TypeCours& c) { return c.Etat == AEtat; },
        [&](TypeCours& c) {
            c.Etat = AEtat;
            // A reason kept from an earlier failure would not explain this one, so it is reset
            // along with the state.
            if (AEtat == EnEchec) c.RaisonEchec = TypeRaisonEchec::Indetermine;
        });
}

// As for the state, the cause depends on whether the course is a parent. Passing NombrePlaces()
// takes the course off the grid in the data, without going through the placement service.
void TPassesVerificationCours::CorrigerPlace(uint32_t ACours, int32_t APlace) {
    if (!Existe(ACours)) return;
    const auto cause = FCours->EstCoursPere(ACours) ? TypeCauseReparation::PlacePereInvalide
                                                    : TypeCauseReparation::PlaceInvalide;
    Corriger(
        ACours, cause, [&](const TypeCours& c) { return c.Place == APlace; },
        [&](TypeCours& c) { c.Place = APlace; });
}

// ADomaine is cut to the valid weeks as it is stored, so weeks outside them cannot enter through
// this method.
void TPassesVerificationCours::CorrigerDomaineCours(uint32_t ACours, TypeDomaine ADomaine) {
    // Compared under the valid weeks, which TypeDomaine's equality looks at.
    Corriger(
        ACours, TypeCauseReparation::DomaineCoursInvalide,
        [&](const TypeCours& c) { return c.DomaineCours == ADomaine; },
        [&](TypeCours& c) { c.DomaineCours = ADomaine * cDomainePlein; });
}

// Compares the whole images, unlike CorrigerDomaineCours: a difference outside the valid weeks
// counts here too. Callers must therefore pass a set already cut to the valid weeks, or a sound
// course would be reported.
void TPassesVerificationCours::CorrigerDomainePotentiel(uint32_t ACours, TypeDomaine ADomaine) {
    Corriger(
        ACours, TypeCauseReparation::DomainePotentielInvalide,
        [&](const TypeCours& c) { return c.DomainePotentiel.Image() == ADomaine.Image(); },
        [&](TypeCours& c) { c.DomainePotentiel = ADomaine; });
}

void TPassesVerificationCours::CorrigerNombreSemaines(uint32_t ACours, int32_t ANombre) {
    Corriger(
        ACours, TypeCauseReparation::NombreSeancesInvalide,
        [&](const TypeCours& c) { return c.NombreSemaines == ANombre; },
        [&](TypeCours& c) { c.NombreSemaines = ANombre; });
}

void TPassesVerificationCours::CorrigerFractionnement(uint32_t ACours,
                                                      TypeGenreFractionnement AFractionnement) {
    Corriger(
        ACours, TypeCauseReparation::FractionnementInvalide,
        [&](const TypeCours& c) { return c.Fractionnement == AFractionnement; },
        [&](TypeCours& c) { c.Fractionnement = AFractionnement; });
}

void TPassesVerificationCours::CorrigerMobilite(uint32_t ACours, bool AMobile) {
    Corriger(
        ACours, TypeCauseReparation::MobiliteInvalide,
        [&](const TypeCours& c) { return c.CoursMobile == AMobile; },
        [&](TypeCours& c) { c.CoursMobile = AMobile; });
}

// Access and owner are compared and written together, so that a course does not end up with the
// access of one and the owner of another.
void TPassesVerificationCours::CorrigerProtection(uint32_t ACours, TypeProtectionAcces AProtection,
                                                  uint32_t AProprietaire) {
    Corriger(
        ACours, TypeCauseReparation::ProtectionInvalide,
        [&](const TypeCours& c) { return c.Protection == AProtection && c.Proprietaire == AProprietaire; },
        [&](TypeCours& c) {
            c.Protection = AProtection;
            c.Proprietaire = AProprietaire;
        });
}

// NonIdentique is not stored: children that differ by their placement alone keep an empty set. The
// set is received by value, so the caller still has NonIdentique in its own.
void TPassesVerificationCours::CorrigerCompactabilite(uint32_t ACours, TypeEnsembleCompactabilite AEnsemble) {
    AEnsemble.Exclure(TypeGenreCompactabilite::NonIdentique);
    Corriger(
        ACours, TypeCauseReparation::CompactabiliteInvalide,
        [&](const TypeCours& c) { return c.Compactabilite == AEnsemble; },
        [&](TypeCours& c) { c.Compactabilite = AEnsemble; });
}

// Answers the number to go on with, since compaction may leave the course under another number.
// Without repair it is the number received. The course may have vanished altogether, so the caller
// tests it again.
uint32_t TPassesVerificationCours::CorrigerCompactage(uint32_t ACours) {
    SignalerCauseCours(TypeCauseReparation::CompactageInvalide, ACours);
    if (!FEtat.ReparationActive) return ACours;
    const uint32_t resultat = CompacterCours(Appel(), ACours);
    return Existe(resultat) ? resultat : ACours;
}

// Brings a relation to the weeks ADomaine, cut to the valid ones. Callers pass the present weeks
// crossed with the allowed ones: present {1,2,3} and allowed {2,3,4} give {2,3}, which differs
// from the stored weeks and is reported.
void TPassesVerificationCours::CorrigerDomaineRelation(uint32_t ARelation, TypeDomaine ADomaine) {
    if (!FRelations->ArticleExiste(ARelation)) return;
    // Read in place: nothing is written before the verdict is taken.
    const TypeRelationCours& r = *FRelations->GetPointeurArticleExistant(ARelation);
    const uint32_t cours = r.NumeroCours;
    if (!Existe(cours)) return;
    const TypeCours& c = CoursLu(cours);
    const TypeDomaine w = ADomaine * cDomainePlein;
    // A relation left with no week is removed. So is one of a fixed course that shares no week
    // with that course, even if its weeks are otherwise unchanged: it could not serve at any time
    // the course takes place.
    const bool supprimer = w.EstVide() || (!c.CoursMobile && w.EstDisjoint(c.DomaineCours));
    if (!supprimer && r.DomaineRelation == w) return;
    SignalerCauseCours(c.ParenteCours == TypeParenteCours::CoursFils
                           ? TypeCauseReparation::DomaineRelationFilsInvalide
                           : TypeCauseReparation::DomaineRelationInvalide,
                       cours);
    if (!FEtat.ReparationActive) return;
    if (supprimer)
        SupprimerRelationCoursParService(Appel(), ARelation, false);
    else
        ModifierRelationCoursParService(Appel(), ARelation, w);
}

// --- pass 1: the half-day place, always corrected, without cause ---

void TPassesVerificationCours::CorrigerPlaceDemiJournee() {
    // Nothing to align when the parameters are absent or inactive, or when the half-day place
    // already equals the start. This pass does not look at the repair mode.
    const auto* demiPension = FBase.Objet<TParametresDemiPension>();
    if (!demiPension || !demiPension->Activation() || demiPension->PlaceDemiJournee() == demiPension->Debut())
        return;
    // Through the service, so that the change is recorded as the clients' own; a service
    // that refuses (or is not offered) leaves the place as it is.
    const int32_t debut = demiPension->Debut();
    AppelerServiceLocal<IServiceDemiPension, cRepliReparation>(FBase.ProxiesServices(), Appel(), false,
                                                               [&](IServiceDemiPension& s) {
                                                                   s.ModifierPlaceDemiJournee(debut);
                                                                   return true;
                                                               });
}

// --- pass 2: the causes of the courses cleared ---

void TPassesVerificationCours::ViderCausesDesCours() {
    THorodatageSuspendu horodatage;
    for (const uint32_t n : FCours->ListeNumeros()) {
        TypeCours c = Cours(n);
        // Rows without a cause are skipped, which spares a write on each sound course. After this
        // pass, a cause read on a course comes from the present run, apart from rows whose write
        // was refused.
        if (c.CauseReparation.EstVide()) continue;
        c.CauseReparation = {};
        EcrireCours(n, c);
    }
}

// --- pass 3: family relations, always corrected, without cause ---

void TPassesVerificationCours::CorrigerRelationsFamilles() {
    auto* relations = FBase.Objet<TXiRelationFamille>();
    auto* familles = FBase.Objet<TXiFamille>();
    if (!relations || !familles) return;
    auto* matieres = FBase.Objet<TXiMatiere>();
    using F = TypeGenreFamilles;
    const auto genreRessource = [&](uint32_t n, TypeGenreRessource AGenre) {
        return FRessources->ArticleExiste(n) && FRessources->GetGenre(n) == AGenre;
    };
    // Relations whose kind the family does not have, but which the switch did not condemn. They
    // are gathered and removed together once the walk is over.
    TCardinalDynArray horsGenres;
    for (const uint32_t n : relations->ListeNumeros()) {
        // The list of numbers was taken before any deletion, so each row is tested before it is
        // read.
        if (!relations->ArticleExiste(n)) continue;
        const TypeRelationFamille r = *relations->GetPointeurArticleExistant(n);
        if (!familles->ArticleExiste(r.NumeroFamille)) continue;
        const TypeGenresFamilles genres = familles->GetPointeurArticleExistant(r.NumeroFamille)->Genres;
        bool supprimer = false;
        // A relation goes directly when its element really is of the stated kind and the family
        // does not accept that kind. For example, a GF_Salles relation to a room goes if the
        // family lacks GF_Salles; if the element is not a room, it goes to horsGenres instead.
        switch (r.GenreFamille) {
            case F::GF_Professeurs:
                supprimer = genreRessource(r.NumeroElement, TypeGenreRessource::Professeur) &&
                            !genres.Contient(F::GF_Professeurs);
                break;
            case F::GF_Classes:
                supprimer = genreRessource(r.NumeroElement, TypeGenreRessource::Classe) &&
                            !genres.Contient(F::GF_Classes);
                break;
            case F::GF_Salles:
                supprimer = genreRessource(r.NumeroElement, TypeGenreRessource::Salle) &&
                            !genres.Contient(F::GF_Salles);
                break;
            // Subjects are stricter than resources: the relation also goes when the subject, or
            // the whole table of subjects, is missing, even if the family accepts the kind.
            case F::GF_Matieres:
                supprimer = !genres.Contient(F::GF_Matieres) || !matieres ||
                            !matieres->ArticleExiste(r.NumeroElement);
                break;
            default:
                break;
        }
        if (supprimer)
            SupprimerArticle(relations, n);
        else if (!genres.Contient(r.GenreFamille))
            horsGenres.append(n);
    }
    if (horsGenres.isEmpty()) return;
    AppelerServiceLocal<IServiceFamille, cRepliReparation>(
        FBase.ProxiesServices(), Appel(), false, [&](IServiceFamille& s) {
            // Goes on after an error, so one relation that cannot be removed does not keep the
            // others.
            s.SupprimerTableauRelationsFamille(horsGenres, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
            return true;
        });
}

// --- pass 4: the bounds of the availabilities ---

namespace {

template <class D, class X>
void CorrigerBornes(X* ATable, int32_t ANombrePlaces) {
    if (!ATable) return;
    for (const uint32_t n : ATable->ListeNumeros()) {
        D d = *ATable->GetPointeurArticleExistant(n);
        const D avant = d;
        // The end is cut first and the start then follows it, so the range keeps at least one
        // place. With 60 places, 58..65 becomes 58..59, and 62..70 becomes 59..59.
        if (d.PlaceFin > ANombrePlaces - 1) d.PlaceFin = ANombrePlaces - 1;
        if (d.PlaceFin < d.PlaceDebut) d.PlaceDebut = d.PlaceFin;
        // Weeks outside the valid ones are dropped. The images are compared below because equality
        // of TypeDomaine looks at the valid weeks alone and would miss this change.
        d.DomaineDisponibilite = d.DomaineDisponibilite * cDomainePlein;
        if (d.PlaceFin != avant.PlaceFin || d.PlaceDebut != avant.PlaceDebut ||
            d.DomaineDisponibilite.Image() != avant.DomaineDisponibilite.Image())
            EcrireArticle(ATable, n, d);
    }
}

}  // namespace

// Must run before the checks of overlaps: those compare the places found on the grid with the
// row's own start and end, and an end beyond the grid would never match.
void TPassesVerificationCours::CorrigerBornesDisponibilites() {
    CorrigerBornes<TypeDisponibiliteRessource>(FBase.Objet<TXiDisponibiliteRessource>(), NombrePlaces());
    CorrigerBornes<TypeDisponibiliteCours>(FBase.Objet<TXiDisponibiliteCours>(), NombrePlaces());
}

// --- passes 5 and 6: overlapping availabilities ---

template <class D, class X>
bool TPassesVerificationCours::VerifierChevauchements(X* ATable, uint32_t D::*AProprietaire) {
    // A database without this table has nothing that overlaps.
    if (!ATable) return true;
    // Grouped by (genre, owner); in a group the rows keep their numbers' order.
    std::vector<std::tuple<int, uint32_t, uint32_t>> lignes;
    for (const uint32_t n : ATable->ListeNumeros()) {
        const D& d = *ATable->GetPointeurArticleExistant(n);
        lignes.emplace_back(int(d.Genre), d.*AProprietaire, n);
    }
    // Sorting brings the rows of one owner and kind together, with the lowest number first. That
    // order decides who yields: the row met first keeps its places and a later one is cut.
    std::sort(lignes.begin(), lignes.end());
    const int32_t places = NombrePlaces();
    bool echec = false;
    size_t i = 0;
    // When the run stops at errors, no new group is opened after a failure; the group in hand is
    // still walked to its end.
    while (i < lignes.size() && (FEtat.PoursuivreSurErreur || !echec)) {
        size_t fin = i;
        while (fin < lignes.size() && std::get<0>(lignes[fin]) == std::get<0>(lignes[i]) &&
               std::get<1>(lignes[fin]) == std::get<1>(lignes[i]))
            ++fin;
        // One cell per place holds the number of the row that took it, 0 meaning free. It is made
        // anew for each group, since rows of different owners or kinds do not compete.
        std::vector<uint32_t> cellules(size_t(std::max(places, 0)), 0);
        for (; i < fin; ++i) {
            const uint32_t n = std::get<2>(lignes[i]);
            if (!ATable->ArticleExiste(n)) continue;
            D d = *ATable->GetPointeurArticleExistant(n);
            int32_t premier = -1, dernier = -1;
            // Free places are taken on the way and the first and last occupied ones are noted.
            // Weeks play no part: two rows on the same place meet even if their weeks differ.
            for (int32_t p = std::max(d.PlaceDebut, 0); p <= std::min(d.PlaceFin, places - 1); ++p) {
                if (cellules[size_t(p)] == 0) {
                    cellules[size_t(p)] = n;
                } else {
                    if (premier < 0) premier = p;
                    dernier = p;
                }
            }
            if (premier < 0) continue;
            SignalerCauseBase(TypeCauseReparation::IndisponibiliteInvalide);
            echec = true;
            if (!FEtat.ReparationActive) continue;
            bool reussi = false;
            // Four cases, by where the occupied stretch lies. With 0..5 already taken, 2..4 is
            // deleted; with 4..6 taken, 2..5 becomes 2..3; with 0..3 taken, 2..6 becomes 4..6;
            // with 2..5 taken, 0..8 is split into 0..1 and 6..8.
            if (premier == d.PlaceDebut && dernier == d.PlaceFin) {
                reussi = SupprimerArticle(ATable, n);
            } else if (premier > d.PlaceDebut && dernier == d.PlaceFin) {
                d.PlaceFin = premier - 1;
                reussi = EcrireArticle(ATable, n, d);
            } else if (premier == d.PlaceDebut && dernier < d.PlaceFin) {
                d.PlaceDebut = dernier + 1;
                reussi = EcrireArticle(ATable, n, d);
            } else {
                // The old end is kept aside, because shortening the row overwrites it and the
                // second half still needs it.
                const int32_t ancienneFin = d.PlaceFin;
                d.PlaceFin = premier - 1;
                reussi = EcrireArticle(ATable, n, d);
                if (reussi) {
                    D suite = d;
                    // The second half is added as a new row, so it must not carry the number of
                    // the row it was cut from. It keeps the other fields, weeks and owner
                    // included.
                    suite.Ident = 0;
                    suite.PlaceDebut = dernier + 1;
                    suite.PlaceFin = ancienneFin;
                    try {
                        ATable->AjouterArticle(&suite);
                    } catch (const Exception&) {
                        // The range stays cut; the overlap is reported all the same.
                        reussi = false;
                    }
                }
            }
            if (reussi) echec = false;
        }
    }
    return !echec;
}

bool TPassesVerificationCours::VerifierChevauchementsDisponibilitesCours() {
    return VerifierChevauchements<TypeDisponibiliteCours>(FBase.Objet<TXiDisponibiliteCours>(),
                                                          &TypeDisponibiliteCours::NumeroCours);
}

bool TPassesVerificationCours::VerifierChevauchementsDisponibilitesRessources() {
    return VerifierChevauchements<TypeDisponibiliteRessource>(FBase.Objet<TXiDisponibiliteRessource>(),
                                                              &TypeDisponibiliteRessource::NumeroRessource);
}

// --- pass 7: courses ---

void TPassesVerificationCours::VerifierLesCours() {
    // The numbers are listed at the start, while checking one course may delete or merge others of
    // its family. Hence the test before each course.
    for (const uint32_t n : FCours->ListeNumeros()) {
        if (FEtat.ArretDemande()) return;
        if (Existe(n)) VerifierCoherenceCours(n);
    }
}

// Removes the links that contradict the kind of the course, then turns a parent without a real
// child, or a child without a real parent, into a simple course.
void TPassesVerificationCours::VerifierLiensParente(uint32_t ACours) {
    const TypeParenteCours parente = CoursLu(ACours).ParenteCours;
    bool pereTrouve = false;
    // The relations where the course is the parent, then the one where it is a child.
    std::vector<uint32_t>& liens = FTampons->Liens;
    FParente->ListerRelationsDuPere(ACours, liens);
    if (const uint32_t n = FParente->RelationDuFils(ACours)) liens.push_back(n);
    for (const uint32_t r : liens) {
        if (!FParente->ArticleExiste(r)) continue;
        const TypeRelationParenteCours l = *FParente->GetPointeurArticleExistant(r);
        // Links are bad until shown good, so a simple course loses all of its links. A parent
        // keeps links to existing courses marked as children, and a child keeps the link to an
        // existing course marked as parent.
        bool mauvaise = true;
        if (parente == TypeParenteCours::CoursPere) {
            mauvaise = l.NumeroCoursFils == ACours || !Existe(l.NumeroCoursFils) ||
                       Cours(l.NumeroCoursFils).ParenteCours != TypeParenteCours::CoursFils;
        } else if (parente == TypeParenteCours::CoursFils) {
            mauvaise = l.NumeroCoursPere == ACours || !Existe(l.NumeroCoursPere) ||
                       Cours(l.NumeroCoursPere).ParenteCours != TypeParenteCours::CoursPere;
            if (!mauvaise) pereTrouve = true;
        }
        if (!mauvaise) continue;
        SignalerCauseCours(TypeCauseReparation::RelationParenteInvalide, ACours);
        if (FEtat.ReparationActive) SupprimerArticle(FParente, r);
    }
    if (parente == TypeParenteCours::CoursPere) {
        // Read again after the deletions above, so that a link just removed no longer counts as a
        // child.
        const auto fils = Fils(ACours);
        const bool aucunFils = std::none_of(fils.begin(), fils.end(), [&](uint32_t f) {
            return Cours(f).ParenteCours == TypeParenteCours::CoursFils;
        });
        if (aucunFils) CorrigerParente(ACours, TypeParenteCours::CoursSimple);
    } else if (parente == TypeParenteCours::CoursFils && !pereTrouve) {
        CorrigerParente(ACours, TypeParenteCours::CoursSimple);
    }
}

void TPassesVerificationCours::SupprimerCoursParReparation(uint32_t ACours) {
    // Declared before the service call so that it lives until the course is gone: compaction must
    // not merge the rest of the family while its caller is still walking it.
    TSuspensionCompactageCours compactage(FBase);
    SupprimerCoursParService(Appel(), ACours, cDomainePlein, false, false, 0);
}

void TPassesVerificationCours::TraiterCoursSansSemaines(uint32_t ACours) {
    TypeCours c = Cours(ACours);
    // One valid potential week is enough to keep the course, whatever its relations are.
    if (!(c.DomainePotentiel * cDomainePlein).EstVide()) return;
    std::vector<uint32_t> relations;
    FRelations->ListerRelationsDuCours(ACours, relations);
    TypeDomaine semaines;
    for (const uint32_t r : relations)
        semaines.AjouterDomaine(FRelations->GetPointeurArticleExistant(r)->DomaineRelation);
    // The same defect covers a course with no relation at all and one whose relations hold no
    // week, since the union is empty in both cases.
    if (!semaines.EstVide()) return;
    SignalerCauseCours(TypeCauseReparation::CoursSansRessource, ACours);
    if (!FEtat.ReparationActive) return;
    c = Cours(ACours);
    if (EtatCoursVerrouille(c.Etat)) {
        // A locked course is unlocked first: the service deletes no locked course.
        c.Etat = Pose;
        EcrireCours(ACours, c);
    }
    SupprimerCoursParReparation(ACours);
}

// Puts a course that breaks the rules of place back off the grid, in failure. AEtatPorte, when
// given, gathers the dominant state over successive calls, which is how a parent gets its state
// from its children.
void TPassesVerificationCours::VerifierPlace(uint32_t ACours, TypeEtatCours* AEtatPorte) {
    if (!Existe(ACours)) return;
    const TypeCours c = Cours(ACours);
    const int32_t np = NombrePlaces();
    // At least 1, since it divides below.
    const int32_t ppj = std::max(PlacesParJour(), 1);
    const bool place = EtatCoursPlace(c.Etat);
    // Placed means a place on the grid and a duration that ends within the day; unplaced means a
    // place off the grid. With 10 places a day and 50 in all, place 18 for 3 places gives 8 + 3 =
    // 11, past the day, while place 17 gives exactly 10 and is accepted.
    const bool incoherent = (place && c.Place >= np) || (!place && c.Place < np) ||
                            (place && c.Place < np && (c.Place % ppj) + c.Duree > ppj);
    if (incoherent || c.Place > np || int(c.Etat) > int(NonPlacable)) {
        // Place and state go together: either one corrected alone would leave the contradiction
        // tested above.
        CorrigerPlace(ACours, np);
        CorrigerEtat(ACours, EnEchec);
    }
    // Read from the table after the corrections, so under repair a child just put in failure
    // weighs as such on its parent.
    if (AEtatPorte && Existe(ACours)) *AEtatPorte = EtatCoursDominant(*AEtatPorte, Cours(ACours).Etat);
}

// Works out the final values on a copy and then hands each field to its corrector, so passing
// values are neither written nor reported. The state must already be right, because a placed
// mobile course and an unplaced one follow different rules.
void TPassesVerificationCours::VerifierSemainesCoursSimple(uint32_t ACours) {
    const TypeCours c = Cours(ACours);
    TypeCours k = c;
    k.DomaineCours = k.DomaineCours * cDomainePlein;
    // The potential weeks must contain the course's own weeks, so those are added before anything
    // is counted.
    k.DomainePotentiel = (k.DomainePotentiel * cDomainePlein) + k.DomaineCours;
    const bool place = EtatCoursPlace(k.Etat);
    // Without superposition, a course cannot take place in more weeks than it may use: 5 weeks
    // asked with 3 possible become 3.
    if (k.Fractionnement != TypeGenreFractionnement::Superposable &&
        k.DomainePotentiel.NombreSemaines() < k.NombreSemaines)
        k.NombreSemaines = k.DomainePotentiel.NombreSemaines();
    // Superposable goes with mobility. A fixed course whose weeks match its count did not need it
    // and loses it; one whose count differs becomes mobile, since its own weeks cannot account for
    // that count.
    if (k.Fractionnement == TypeGenreFractionnement::Superposable && !k.CoursMobile) {
        if (k.DomaineCours.NombreSemaines() == k.NombreSemaines)
            k.Fractionnement = TypeGenreFractionnement::SansSuperposition;
        else
            k.CoursMobile = true;
    }
    if (k.CoursMobile) {
        if (place) {
            k.NombreSemaines = k.DomaineCours.NombreSemaines();
        } else {
            // An unplaced mobile course has no weeks yet, only a number of them still to place,
            // held between 1 and the maximum.
            k.DomaineCours = cDomaineVide;
            k.NombreSemaines = std::clamp(k.NombreSemaines, 1, cNombreSemainesMaxCours);
        }
    } else {
        // A fixed course has the same weeks as course and as potential. With no weeks and
        // potential {1,2,3,4}, it takes those four; with weeks {1,2} and potential {1,2,3}, the
        // potential shrinks to {1,2}.
        if (k.DomaineCours.EstVide() && !k.DomainePotentiel.EstVide())
            k.DomaineCours = k.DomainePotentiel;
        else
            k.DomainePotentiel = k.DomaineCours;
        k.NombreSemaines = k.DomaineCours.NombreSemaines();
    }
    CorrigerDomaineCours(ACours, k.DomaineCours);
    CorrigerDomainePotentiel(ACours, k.DomainePotentiel);
    CorrigerNombreSemaines(ACours, k.NombreSemaines);
    CorrigerFractionnement(ACours, k.Fractionnement);
    CorrigerMobilite(ACours, k.CoursMobile);
}

// Adds one child to the sums and corrects the weeks that depend on that child alone. What depends
// on the whole family waits for the second walk in DeriverSemainesPere.
void TPassesVerificationCours::AccumulerSemainesFils(uint32_t AFils, TAccumulateurFils& A) {
    TypeCours k = Cours(AFils);
    k.DomaineCours = k.DomaineCours * cDomainePlein;
    k.DomainePotentiel = (k.DomainePotentiel * cDomainePlein) + k.DomaineCours;
    A.UnionPotentiels.AjouterDomaine(k.DomainePotentiel);
    // Compared before the child's weeks join the union; afterwards it would meet itself.
    A.Chevauchement = !k.DomaineCours.EstDisjoint(A.UnionSemaines);
    A.UnionSemaines.AjouterDomaine(k.DomaineCours);
    if (EtatCoursPlace(k.Etat)) {
        // A placed child counts the weeks it really holds, whatever number was stored.
        k.NombreSemaines = k.DomaineCours.NombreSemaines();
        A.UnionPlaces.AjouterDomaine(k.DomaineCours);
        A.NombrePlaces += k.NombreSemaines;
    } else {
        if (k.NombreSemaines == 0) k.NombreSemaines = 1;
        A.NombreNonPlaces += k.NombreSemaines;
    }
    // The mobile flag alone is not enough: a child whose weeks already fill its potential has
    // nowhere to move and does not make the family mobile.
    if (k.CoursMobile && k.DomaineCours.Image() != k.DomainePotentiel.Image()) A.Mobilite = true;
    A.Fractionnement = std::max(A.Fractionnement, k.Fractionnement);
    CorrigerDomaineCours(AFils, k.DomaineCours);
    CorrigerDomainePotentiel(AFils, k.DomainePotentiel);
    CorrigerNombreSemaines(AFils, k.NombreSemaines);
}

// Derives the weeks of a family in two walks: the first sums up the children, then the parent is
// set, and the second brings each child in line with the result. The places of the children must
// have been checked before, since the sums depend on who is placed.
void TPassesVerificationCours::DeriverSemainesPere(uint32_t APere) {
    TAccumulateurFils A;
    for (const uint32_t f : Fils(APere)) AccumulerSemainesFils(f, A);
    const TypeCours p = Cours(APere);
    // The children overlap if the placed ones add up to more weeks than their union. With {1,2}
    // and {2,3}, the union has 3 weeks and the sum is 4.
    const bool superposes = A.UnionPlaces.NombreSemaines() < A.NombrePlaces || A.Chevauchement;
    // The excess is taken from the weeks still to place, as placed ones are kept: 990 placed and
    // 20 to place become 990 and 9.
    if (A.NombrePlaces + A.NombreNonPlaces > cNombreSemainesMaxCours)
        A.NombreNonPlaces = cNombreSemainesMaxCours - A.NombrePlaces;
    const int32_t total = A.NombrePlaces + A.NombreNonPlaces;
    // Fewer possible weeks than sessions also forces superposition: 5 sessions over 4 possible
    // weeks cannot each have their own. Otherwise the parent keeps its own kind.
    const TypeGenreFractionnement fractionnement = superposes || A.UnionPotentiels.NombreSemaines() < total
                                                       ? TypeGenreFractionnement::Superposable
                                                       : p.Fractionnement;
    // A parent already mobile stays mobile: nothing here makes a family fixed again.
    const bool mobile =
        A.Mobilite || p.CoursMobile || fractionnement == TypeGenreFractionnement::Superposable;
    // The parent's fields get their final values at once: a mobile parent keeps no weeks
    // of its own, and a fixed one holds its children's. Passing through the intermediate
    // value first would report a sound parent.
    CorrigerFractionnement(APere, fractionnement);
    CorrigerMobilite(APere, mobile);
    if (mobile) {
        CorrigerDomaineCours(APere, cDomaineVide);
        CorrigerDomainePotentiel(APere, A.UnionPotentiels);
        CorrigerNombreSemaines(APere, total);
    } else {
        CorrigerDomaineCours(APere, A.UnionSemaines);
        CorrigerDomainePotentiel(APere, A.UnionSemaines);
        CorrigerNombreSemaines(APere, A.UnionSemaines.NombreSemaines());
    }
    // The weeks that unplaced children may still share out. A child that fits takes its part: with
    // 9 left, a child of 6 leaves 3 for the next ones.
    int32_t nonPlaces = A.NombreNonPlaces;
    for (const uint32_t f : Fils(APere)) {
        CorrigerFractionnement(f, fractionnement);
        CorrigerMobilite(f, mobile);
        const TypeCours c = Cours(f);
        const bool place = EtatCoursPlace(c.Etat);
        // Without superposition, a mobile child may use the weeks no sibling holds, plus its own
        // if placed. With a union of {1..6} and {1,2,3} held, a child placed on {1,2} gets
        // {1,2,4,5,6} and an unplaced one {4,5,6}.
        TypeDomaine potentiel;
        if (!mobile)
            potentiel = c.DomaineCours;
        else if (fractionnement == TypeGenreFractionnement::Superposable)
            potentiel = A.UnionPotentiels;
        else
            potentiel = (A.UnionPotentiels - A.UnionSemaines) + (place ? c.DomaineCours : cDomaineVide);
        CorrigerDomainePotentiel(f, potentiel);
        // A child of a fixed family, or a placed one, counts its own weeks and takes nothing from
        // what remains to place.
        if (!mobile || place) {
            CorrigerNombreSemaines(f, c.DomaineCours.NombreSemaines());
        } else if (!FEtat.ReparationActive || nonPlaces != 0) {
            CorrigerDomaineCours(f, cDomaineVide);
            const int32_t semaines = std::max(c.NombreSemaines, 1);
            if (semaines > nonPlaces)
                CorrigerNombreSemaines(f, nonPlaces);
            else
                nonPlaces -= semaines;
        } else {
            // Nothing is left to place, so this unplaced child stands for no session and goes. The
            // case is reached under repair alone; a check without repair takes the branch above.
            SupprimerCoursParReparation(f);
            continue;
        }
        // The corrections may have brought the child down to zero weeks, which leaves no session
        // to keep. The stored value is read, not the copy taken earlier.
        if (FEtat.ReparationActive && Existe(f) && Cours(f).NombreSemaines == 0)
            SupprimerCoursParReparation(f);
    }
}

// Settles the relations a course has several times with one resource. ARelations must name rows
// that exist, because they are read without a test; the caller lists them just before.
void TPassesVerificationCours::VerifierDoublonsRelations(uint32_t ACours,
                                                         const std::vector<uint32_t>& ARelations) {
    std::vector<std::pair<uint32_t, uint32_t>>& triees = FTampons->Triees;  // (resource, relation)
    triees.clear();
    for (const uint32_t r : ARelations)
        triees.emplace_back(FRelations->GetPointeurArticleExistant(r)->NumeroRessource, r);
    // Sorted by resource and then by relation, so relations of one resource are neighbours and the
    // lowest number acts as the reference for the others.
    std::sort(triees.begin(), triees.end());
    const bool pere = FCours->EstCoursPere(ACours);
    std::vector<uint32_t>& aSupprimer = FTampons->ASupprimer;
    aSupprimer.clear();
    size_t i = 0;
    while (i < triees.size()) {
        const uint32_t ressource = triees[i].first;
        const uint32_t premiere = triees[i].second;
        TypeRelationCours p = *FRelations->GetPointeurArticleExistant(premiere);
        // How many relations are accepted beyond the first: one, or the number of rooms for a
        // resource that is a room.
        int32_t reste = 1;
        if (FRessources->ArticleExiste(ressource)) {
            const TypeRessource& r = *FRessources->GetPointeurArticleExistant(ressource);
            if (r.Genre == TypeGenreRessource::Salle) reste = r.NombreSalles;
        }
        for (++i; i < triees.size() && triees[i].first == ressource; ++i) {
            const uint32_t n = triees[i].second;
            TypeRelationCours autre = *FRelations->GetPointeurArticleExistant(n);
            if (reste > 0) {
                --reste;
                // A further relation is sound when its weeks are contained in those of the first.
                if (autre.DomaineRelation <= p.DomaineRelation) continue;
                SignalerCauseCours(TypeCauseReparation::RelationCoursInvalide, ACours);
                if (!FEtat.ReparationActive || pere) continue;
                // The first relation takes the union and the other keeps the common weeks, so each
                // week is still covered as many times as before. {1,2} and {2,3} become {1,2,3}
                // and {2}; with {1} and {3}, the first becomes {1,3} and the other is removed.
                const TypeDomaine communes = autre.DomaineRelation * p.DomaineRelation;
                p.DomaineRelation.AjouterDomaine(autre.DomaineRelation - p.DomaineRelation);
                if (communes.EstVide()) {
                    aSupprimer.push_back(n);
                } else {
                    autre.DomaineRelation = communes;
                    EcrireArticle(FRelations, n, autre);
                }
                // p is a copy that grows from one relation to the next, so it is stored after each
                // change.
                EcrireArticle(FRelations, premiere, p);
            } else {
                SignalerCauseCours(TypeCauseReparation::DoublonRelationCours, ACours);
                if (!FEtat.ReparationActive) continue;
                // Past the accepted number, the relation in hand absorbs the weeks of the first,
                // and the first is the one removed, so no week is lost.
                autre.DomaineRelation.AjouterDomaine(p.DomaineRelation);
                EcrireArticle(FRelations, n, autre);
                aSupprimer.push_back(premiere);
            }
        }
    }
    // The first relation is noted once per surplus relation, so repeated numbers are dropped.
    // Deletion waits for the end because the loop above still reads the rows.
    std::sort(aSupprimer.begin(), aSupprimer.end());
    aSupprimer.erase(std::unique(aSupprimer.begin(), aSupprimer.end()), aSupprimer.end());
    for (const uint32_t r : aSupprimer) SupprimerRelationCoursParService(Appel(), r, true);
}

// Checks the relations after the weeks of the course are settled, since those limit the weeks of
// its relations. A parent is compared with its children; a simple course or a child has its groups
// checked, then its weeks cut.
void TPassesVerificationCours::VerifierRelationsDuCours(uint32_t ACours) {
    if (!Existe(ACours)) return;
    std::vector<uint32_t>& relations = FTampons->Relations;
    FRelations->ListerRelationsDuCours(ACours, relations);
    if (!relations.empty()) VerifierDoublonsRelations(ACours, relations);
    if (!Existe(ACours)) return;
    const TypeParenteCours parente = CoursLu(ACours).ParenteCours;
    const bool fils = parente == TypeParenteCours::CoursFils;
    if (parente != TypeParenteCours::CoursPere) {
        // Called for its side effect too: it makes sure FParcours exists before it is dereferenced
        // just below.
        Parcours().PositionnerCours(ACours);
        // Without repair the duplicates check touched nothing: the list stands.
        if (VerifierRelationsGroupesCours(*FParcours, FEtat.ReparationActive,
                                          FEtat.ReparationActive ? nullptr : &relations)) {
            SignalerCauseCours(TypeCauseReparation::RelationCoursInvalide, ACours);
            if (fils && FEtat.ReparationActive) MAJRelationsCoursPourPereParService(Appel(), ACours);
        }
    } else {
        // Each resource of the parent holds exactly the weeks its children have it.
        const std::vector<uint32_t> ressources = RessourcesDuCours(ACours);
        // The parent's own relations are not cut to its potential weeks: they follow the children,
        // so this branch returns before that step.
        const auto enfants = Fils(ACours);
        for (const uint32_t res : ressources) {
            TypeDomaine semaines;
            for (const uint32_t f : enfants)
                semaines.AjouterDomaine(FRelations->DomaineRelationsRessourceCours(res, f));
            std::vector<uint32_t> duPere;
            FRelations->ListerRelationsRessourceCours(res, ACours, duPere);
            // One relation with exactly the expected weeks is enough, even if the parent has
            // others with the same resource.
            const bool juste = std::any_of(duPere.begin(), duPere.end(), [&](uint32_t r) {
                return FRelations->GetPointeurArticleExistant(r)->DomaineRelation == semaines;
            });
            if (juste || duPere.empty()) continue;
            SignalerCauseCours(TypeCauseReparation::RelationCoursInvalide, ACours);
            // With children on {1,2} and {4} for a resource, the first of the parent's relations
            // with it is set to {1,2,4}.
            if (FEtat.ReparationActive) ModifierRelationCoursParService(Appel(), duPere.front(), semaines);
        }
        return;
    }
    if (!Existe(ACours)) return;
    // Without repair nothing above touched the relations: the list stands.
    if (FEtat.ReparationActive) {
        relations.clear();
        FRelations->ListerRelationsDuCours(ACours, relations);
    }
    if (!relations.empty()) {
        const TypeCours& k = CoursLu(ACours);
        // Limits the relations to the potential weeks of the course, or to those of the parent for
        // a mobile child, which may be moved to weeks outside its own potential. Copied, so that
        // later writes do not change the limit.
        TypeDomaine reference = k.DomainePotentiel;
        if (fils && k.CoursMobile)
            if (const uint32_t p = Pere(ACours)) reference = CoursLu(p).DomainePotentiel;
        for (const uint32_t r : relations) {
            if (!FRelations->ArticleExiste(r)) continue;
            const TypeDomaine semaines = FRelations->GetPointeurArticleExistant(r)->DomaineRelation;
            CorrigerDomaineRelation(r, semaines * reference);
            if (FEtat.ArretDemande()) break;
        }
    }
    // A child's changes reach its parent's relations.
    if (fils && FEtat.ReparationActive && Existe(ACours))
        MAJRelationsCoursPourPereParService(Appel(), ACours);
}

// Compares each pair of children, gives the parent and the children the same set, and merges the
// family when no difference at all was found.
void TPassesVerificationCours::VerifierCompactabiliteFamille(uint32_t APere) {
    const auto fils = Fils(APere);
    TParcoursPlanning parcours(FBase, Appel());
    TParenteCours parente(parcours);
    TypeEnsembleCompactabilite ensemble;
    for (size_t i = 0; i < fils.size(); ++i)
        for (size_t j = i + 1; j < fils.size(); ++j) {
            // NonEvaluable is the strongest answer, so further comparisons are skipped. The outer
            // loop still turns, but this test ends each of its rounds at once.
            if (ensemble.Contient(TypeGenreCompactabilite::NonEvaluable)) break;
            const TypeEnsembleCompactabilite e =
                CompactabiliteDesNiveaux(parente.ComparerCours(fils[i], fils[j], cTousCriteresComparaison));
            for (const auto g :
                 {TypeGenreCompactabilite::NonIdentique, TypeGenreCompactabilite::NonCompactable,
                  TypeGenreCompactabilite::NonEvaluable})
                if (e.Contient(g)) ensemble.Inclure(g);
        }
    // Stores the set without NonIdentique, while ensemble still has it for the test further down:
    // children that differ by placement alone get an empty stored set and are not merged.
    CorrigerCompactabilite(APere, ensemble);
    for (const uint32_t f : fils) CorrigerCompactabilite(f, ensemble);
    if (ensemble.EstVide() && Existe(APere) && FCours->EstCoursPere(APere)) CorrigerCompactage(APere);
}

// Full check of one course, in an order that matters: each step may delete the course or change
// its kind, and later ones read what earlier ones wrote. A child has its own links, duration and
// relations checked here, while its place and weeks are handled along with its parent.
void TPassesVerificationCours::VerifierCoherenceCours(uint32_t ACours) {
    if (!Existe(ACours) || CoursLu(ACours).Persistance == TypePersistance::epLocale) return;
    THorodatageSuspendu horodatage;
    uint32_t n = ACours;
    // A parent needs two children at least. The check goes on with the number that compaction
    // answers.
    if (FCours->EstCoursPere(n) && Fils(n).size() < 2) n = CorrigerCompactage(n);
    if (!Existe(n)) return;
    VerifierLiensParente(n);
    if (!Existe(n)) return;
    {
        // The whole family is treated, from whichever member the check began, as a child without
        // weeks affects its parent and siblings.
        uint32_t tete = n;
        if (CoursLu(n).ParenteCours == TypeParenteCours::CoursFils)
            if (const uint32_t p = Pere(n)) tete = p;
        // The children as they were before their parent was treated.
        const std::vector<uint32_t> fils = FCours->EstCoursPere(tete) ? Fils(tete) : std::vector<uint32_t>();
        TraiterCoursSansSemaines(tete);
        for (const uint32_t x : fils)
            if (Existe(x)) TraiterCoursSansSemaines(x);
    }
    if (!Existe(n)) return;
    const int32_t ppj = PlacesParJour();
    // With 10 places a day, a duration of 14 becomes 10. A duration of 0 becomes one hour,
    // expressed in places.
    if (const int32_t duree = CoursLu(n).Duree; duree == 0 || duree > ppj)
        CorrigerDuree(n, duree != 0 ? ppj : PlacesParHeure());
    const TypeParenteCours parenteLue = CoursLu(n).ParenteCours;
    // A protection needs an owner to mean anything, so a course without one is open to all. A
    // child is left out because it takes its protection from its parent.
    if (parenteLue != TypeParenteCours::CoursFils && CoursLu(n).Proprietaire == 0)
        CorrigerProtection(n, TypeProtectionAcces::AccesLibre, 0);
    if (parenteLue == TypeParenteCours::CoursPere) {
        // Copied out before the loop: the parent's protection, already corrected above, is imposed
        // on each child.
        const TypeProtectionAcces protection = CoursLu(n).Protection;
        const uint32_t proprietaire = CoursLu(n).Proprietaire;
        for (const uint32_t f : Fils(n)) CorrigerProtection(f, protection, proprietaire);
    }
    if (parenteLue == TypeParenteCours::CoursSimple) {
        // Place before weeks: VerifierSemainesCoursSimple depends on whether the course is placed,
        // which this call may change.
        VerifierPlace(n, nullptr);
        VerifierSemainesCoursSimple(n);
    } else if (parenteLue == TypeParenteCours::CoursPere) {
        // A parent has no place of its own; its children hold the places.
        CorrigerPlace(n, NombrePlaces());
        // Starting value for the dominant state, which each child's call then combines with its
        // own state.
        TypeEtatCours dominant = NonPlacable;
        for (const uint32_t f : Fils(n)) VerifierPlace(f, &dominant);
        CorrigerEtat(n, dominant);
        DeriverSemainesPere(n);
    }
    if (!Existe(n)) return;
    VerifierRelationsDuCours(n);
    if (!Existe(n)) return;
    // Read again, because the repairs above may have changed the kind of the course. Compaction
    // comes last, as it compares children whose fields and relations must be settled.
    const TypeParenteCours parente = CoursLu(n).ParenteCours;
    if (parente == TypeParenteCours::CoursPere)
        VerifierCompactabiliteFamille(n);
    else if (parente == TypeParenteCours::CoursFils)
        if (const uint32_t p = Pere(n)) VerifierCompactabiliteFamille(p);
}

// Shorter than the full check: it restores weeks, and cuts the relations of simple courses and
// children to them, without looking at places, links or duplicates. It reads the mode from the
// shared state, which ReparerCoursHorsSemaines sets to repair.
void TPassesVerificationCours::ReparerSemainesDesCours() {
    THorodatageSuspendu horodatage;
    for (const uint32_t n : FCours->ListeNumeros()) {
        if (!Existe(n) || Cours(n).Persistance == TypePersistance::epLocale) continue;
        const TypeParenteCours parente = Cours(n).ParenteCours;
        if (parente == TypeParenteCours::CoursPere) {
            // Sets the children's weeks as well, so a child met in this walk has its relations cut
            // and nothing more.
            DeriverSemainesPere(n);
            continue;
        }
        if (parente == TypeParenteCours::CoursSimple) VerifierSemainesCoursSimple(n);
        if (!Existe(n)) continue;
        const TypeCours c = Cours(n);
        // Same limit as in VerifierRelationsDuCours: a mobile child follows the potential weeks of
        // its parent.
        TypeDomaine reference = c.DomainePotentiel;
        if (parente == TypeParenteCours::CoursFils && c.CoursMobile)
            if (const uint32_t p = Pere(n)) reference = Cours(p).DomainePotentiel;
        std::vector<uint32_t> relations;
        FRelations->ListerRelationsDuCours(n, relations);
        for (const uint32_t r : relations)
            if (FRelations->ArticleExiste(r))
                CorrigerDomaineRelation(
                    r, FRelations->GetPointeurArticleExistant(r)->DomaineRelation * reference);
    }
}

// --- pass 8: relations between resources ---

void TPassesVerificationCours::VerifierRelationsEntreRessources() {
    auto* table = FBase.Objet<TXiRelationRessources>();
    if (!table) return;
    using G = TypeGenreRessource;
    for (const uint32_t n : table->ListeNumeros()) {
        const TypeRelationRessources r = *table->GetPointeurArticleExistant(n);
        const bool meme = r.GenreRessource2 == r.GenreRessource1 && r.NumeroRessource2 == r.NumeroRessource1;
        const G g2 = r.GenreRessource2;
        // A kind not named in the switch stays valid here; VerifierLesRessources deals with
        // resources of an unknown kind.
        bool valide = true;
        switch (r.GenreRessource1) {
            case G::Professeur:
                valide = meme;
                break;
            case G::Groupe:
                // The order of the two resources counts: a Groupe followed by a Classe is
                // accepted, while a Classe followed by a Groupe is not.
                valide = meme || g2 == G::Classe || g2 == G::TD || g2 == G::Option;
                break;
            case G::Classe:
                valide = meme || g2 == G::TD || g2 == G::Option;
                break;
            case G::TD:
            case G::Option:
                // No need to test for the same resource: a part related to itself has the same
                // kind, which this already accepts.
                valide = g2 == G::TD || g2 == G::Option;
                break;
            case G::Salle:
                valide = g2 == G::Salle;
                break;
        }
        if (valide) continue;
        SignalerCauseBase(TypeCauseReparation::RelationRessourceInvalide);
        if (FEtat.ReparationActive)
            AppelerServiceRessource(Appel(), [&](IServiceRessource& s) {
                s.SupprimerRelationsEntreLesRessources(r.NumeroRessource1, r.NumeroRessource2);
            });
    }
}

// --- pass 9: resources ---

void TPassesVerificationCours::VerifierLesRessources() {
    using G = TypeGenreRessource;
    auto* relationsRessources = FBase.Objet<TXiRelationRessources>();
    const auto supprimer = [&](uint32_t ARessource) {
        AppelerServiceRessource(Appel(), [&](IServiceRessource& s) {
            s.SupprimerTableau({ARessource}, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
        });
    };
    // The classes that hold their partition of option parts (the one without a name).
    std::vector<uint32_t> classesAvecOptions;
    auto* partitions = FBase.Objet<TXiPartition>();
    if (partitions)
        for (const uint32_t n : partitions->ListeNumeros()) {
            const TypePartition& p = *partitions->GetPointeurArticleExistant(n);
            // Gathered once and sorted below, so that each class can be looked up by binary search
            // instead of walking the partitions again.
            if (p.Nom.isEmpty()) classesAvecOptions.push_back(p.NumeroClasse);
        }
    std::sort(classesAvecOptions.begin(), classesAvecOptions.end());
    for (const uint32_t n : FRessources->ListeNumeros()) {
        if (FEtat.ArretDemande()) return;
        if (!FRessources->ArticleExiste(n)) continue;
        TypeRessource r = *FRessources->GetPointeurArticleExistant(n);
        // The kind is an ordered list that ends with Salle; a greater value names no kind and the
        // resource is removed without further checks.
        if (int(r.Genre) > int(G::Salle)) {
            SignalerCauseRessource(TypeCauseReparation::GenreInvalide, n);
            if (FEtat.ReparationActive) supprimer(n);
            continue;
        }
        if (r.Nom.isEmpty() && !r.Code.isEmpty()) {
            SignalerCauseRessource(TypeCauseReparation::NomRessourceVide, n);
            if (FEtat.ReparationActive) {
                TParcoursPlanning parcours(FBase, Appel());
                parcours.PositionnerRessource(n);
                // A nameless Groupe with neither components nor courses is of no use to anything,
                // so it is removed. Resources of other kinds are kept and named after their code.
                const bool garder = r.Genre != G::Groupe || parcours.NombreComposantesRessource() > 0 ||
                                    !parcours.ListerCoursDeRessource(n, cDomainePlein, true).empty();
                if (garder) {
                    r = *FRessources->GetPointeurArticleExistant(n);
                    r.Nom = r.Code;
                    if (!EcrireRessource(n, r)) {
                        r.Nom = cNomRecuperation;
                        EcrireRessource(n, r);
                    }
                } else {
                    supprimer(n);
                    continue;
                }
            }
        }
        if (!FRessources->ArticleExiste(n)) continue;
        r = *FRessources->GetPointeurArticleExistant(n);
        if (partitions && r.Genre == G::Classe &&
            !std::binary_search(classesAvecOptions.begin(), classesAvecOptions.end(), n)) {
            SignalerCauseRessource(TypeCauseReparation::PartitionOptionManquante, n);
            if (FEtat.ReparationActive)
                AppelerServiceLocal<IServicePartition, cRepliReparation>(FBase.ProxiesServices(), Appel(),
                                                                         false, [&](IServicePartition& s) {
                                                                             TNumero<TXiPartition> cree;
                                                                             s.Creer(QString(), n, cree);
                                                                             return true;
                                                                         });
            // Read again whether or not the partition was made, since the cause alone has already
            // changed the row.
            r = *FRessources->GetPointeurArticleExistant(n);
        }
        if (r.Genre != G::Professeur && !r.Prenom.isEmpty()) {
            SignalerCauseRessource(TypeCauseReparation::PrenomInvalide, n);
            if (FEtat.ReparationActive) {
                r = *FRessources->GetPointeurArticleExistant(n);
                r.Prenom.clear();
                // The table may refuse the row without its first name, so numbered names are then
                // tried. The name is cut to 26 characters, which with the underscore and up to
                // three digits makes 30 at most.
                if (!EcrireRessource(n, r)) {
                    const QString base = r.Nom.left(26);
                    for (int i = 2; i <= 999; ++i) {
                        r.Nom = base + u'_' + QString::number(i);
                        if (EcrireRessource(n, r)) break;
                    }
                }
            }
        }
        // Read from the table, because r may hold a name that was tried and refused. The checks
        // below must work on what is really stored.
        r = *FRessources->GetPointeurArticleExistant(n);
        if (r.Genre == G::Salle && r.Proprietaire == 0 && r.Protection == TypeProtectionAcces::AccesProtege) {
            SignalerCauseRessource(TypeCauseReparation::ProtectionInvalide, n);
            if (FEtat.ReparationActive) {
                r = *FRessources->GetPointeurArticleExistant(n);
                r.Protection = TypeProtectionAcces::AccesLibre;
                EcrireRessource(n, r);
            }
        }
        // Done even when the room's own access was already open, since rows of protection can
        // remain beside it.
        if (r.Genre == G::Salle && r.Proprietaire == 0) EnleverProtectionsSalleSansProprietaire(n);
        if (relationsRessources && !r.Nom.isEmpty() &&
            relationsRessources->ChercherRelationEntre(n, n) == 0) {
            // Each named resource is expected to have a relation with itself, which
            // VerifierRelationsEntreRessources accepts; a missing one is created.
            SignalerCauseBase(TypeCauseReparation::RelationRessourceInvalide);
            if (FEtat.ReparationActive)
                AppelerServiceRessource(Appel(), [&](IServiceRessource& s) {
                    TNumero<TXiRelationRessources> cree;
                    s.CreerRelationRessources(n, n, cree);
                });
        }
    }
}

// A room that no one owns protects nothing: each protection row is a defect, removed
// through the resource service one at a time, the rows looked up again after each removal.
void TPassesVerificationCours::EnleverProtectionsSalleSansProprietaire(uint32_t ASalle) {
    auto* protections = FBase.Objet<TXiProtectionRessource>();
    if (!protections) return;
    uint32_t enlevee = 0;
    for (;;) {
        const std::vector<uint32_t> lignes = protections->ProtectionsDeRessource(ASalle);
        if (lignes.empty()) return;
        const uint32_t p = lignes.front();
        // A service that answered without removing the row would have us find it forever.
        if (p == enlevee) return;
        SignalerCauseRessource(TypeCauseReparation::ProtectionInvalide, ASalle);
        if (!FEtat.ReparationActive) return;
        // The service takes groups and users in separate lists, so the single number goes into one
        // and the other stays empty.
        const TypeAdministre administre = protections->GetPointeurArticleExistant(p)->Administre;
        TCardinalDynArray groupes, utilisateurs;
        (administre.Genre == TypeGenreAdministre::Grp ? groupes : utilisateurs)
            .append(administre.NumeroAdministre);
        const bool enleve = AppelerServiceLocal<IServiceRessource, cRepliReparation>(
            FBase.ProxiesServices(), Appel(), false, [&](IServiceRessource& s) {
                s.EnleverProtectionsAuTableau({ASalle}, groupes, utilisateurs,
                                              TypeOptionOperationTableau::OOT_ContinuerSiErreur);
                return true;
            });
        // A refused call would be refused again for the same row, so the loop ends here with the
        // defect recorded.
        if (!enleve) return;
        enlevee = p;
    }
}

// Each resource appears once, in ascending order, even when several relations tie it to the
// course. Callers can then treat all the relations of a resource together.
std::vector<uint32_t> TPassesVerificationCours::RessourcesDuCours(uint32_t ACours) const {
    std::vector<uint32_t> relations, ressources;
    FRelations->ListerRelationsDuCours(ACours, relations);
    for (const uint32_t r : relations)
        ressources.push_back(FRelations->GetPointeurArticleExistant(r)->NumeroRessource);
    std::sort(ressources.begin(), ressources.end());
    ressources.erase(std::unique(ressources.begin(), ressources.end()), ressources.end());
    return ressources;
}

// --- pass 10: links between parts of classes ---

void TPassesVerificationCours::VerifierLiensEntreParties() {
    auto* liens = FBase.Objet<TXiLiensPartie>();
    if (!liens) return;
    const auto* configuration = FBase.Objet<TParametresConfiguration>();
    // A missing configuration counts as management without students.
    const bool parEleves = configuration && configuration->GestionParEleves();
    auto* eleves = FBase.Objet<TRequetesEleves>();
    TParcoursPlanning parcours(FBase, Appel());
    // The resource a part is attached to, or the resource itself if it is attached to nothing. Two
    // parts of the same class thus give the same answer.
    const auto proprietaire = [&](uint32_t ARessource) {
        parcours.PositionnerRessource(ARessource);
        return parcours.PositionnerSurRessourceDeRattachement() ? parcours.RessourceCourante() : ARessource;
    };
    const auto estClasse = [&](uint32_t ARessource) {
        return FRessources->ArticleExiste(ARessource) &&
               FRessources->GetGenre(ARessource) == TypeGenreRessource::Classe;
    };
    for (const uint32_t n : liens->ListeNumeros()) {
        if (!liens->ArticleExiste(n)) continue;
        const TypeLiensPartie l = *liens->GetPointeurArticleExistant(n);
        const uint32_t a = l.NumeroRessource1, b = l.NumeroRessource2;
        if ((estClasse(a) && proprietaire(b) == a) || (estClasse(b) && proprietaire(a) == b)) continue;
        // Accepted without looking at students: a class with its own part, or two parts of one
        // owner. Links between different owners go on to the test below.
        if (proprietaire(a) == proprietaire(b)) continue;
        if (parEleves && eleves) {
            bool commun = false;
            try {
                commun = eleves->ExisteEleveCommun(a, b);
            } catch (const Exception&) {
                // A membership that cannot be read shares no student.
                commun = false;
            }
            // Between different owners, one shared student justifies the link. When students are
            // not managed this test is not made, and such a link is reported.
            if (commun) continue;
        }
        SignalerCauseBase(TypeCauseReparation::LiensPartieInvalide);
        if (FEtat.ReparationActive)
            AppelerServiceRessource(Appel(), [&](IServiceRessource& s) { s.SupprimerLien(a, b, true); });
    }
}

// --- pass 11: superpositions ---

void TPassesVerificationCours::VerifierSuperpositions() {
    // Filled across the whole pass: the counts taken before and after each course show whether
    // that course added a conflict.
    TypeEnsembleCardinal coursEnConflit, relationsEnConflit;
    for (const uint32_t n : FCours->ListeNumeros()) {
        // Parents are left out because their children hold the places.
        if (!Existe(n) || FCours->EstCoursPere(n)) continue;
        const int32_t avantCours = coursEnConflit.Count(), avantRelations = relationsEnConflit.Count();
        // A course taken off the grid may come back under another number; the cause goes on that
        // one if it exists, otherwise on the number first checked.
        const uint32_t courant = VerifierSuperpositionsCours(n, coursEnConflit, relationsEnConflit);
        if (coursEnConflit.Count() != avantCours || relationsEnConflit.Count() != avantRelations)
            SignalerCauseCours(TypeCauseReparation::Superposition, Existe(courant) ? courant : n);
    }
}

// Looks for two kinds of superposition: inside the course, between a class and its parts or
// between linked parts, then with other courses at the same place. Answers the number under which
// the course now stands.
uint32_t TPassesVerificationCours::VerifierSuperpositionsCours(uint32_t ACours,
                                                               TypeEnsembleCardinal& ACoursEnConflit,
                                                               TypeEnsembleCardinal& ARelationsEnConflit) {
    if (!Existe(ACours) || FCours->EstCoursPere(ACours)) return ACours;
    using G = TypeGenreRessource;
    THorodatageSuspendu horodatage;
    TParcoursPlanning parcours(FBase, Appel());
    // The course's relations with resources of that kind.
    const auto relationsDeGenre = [&](G AGenre) {
        std::vector<uint32_t> relations, r;
        FRelations->ListerRelationsDuCours(ACours, relations);
        for (const uint32_t rel : relations)
            if (FRelations->ArticleExiste(rel) &&
                FRelations->GetPointeurArticleExistant(rel)->Genre == AGenre)
                r.push_back(rel);
        return r;
    };
    // Takes the overlap off every relation of resource ARessource with the course;
    // answers the overlap found, and records it.
    const auto retirer = [&](uint32_t ARessource, TypeDomaine ASemaines) {
        TypeDomaine chevauchement;
        std::vector<uint32_t> relations;
        FRelations->ListerRelationsRessourceCours(ARessource, ACours, relations);
        for (const uint32_t rel : relations) {
            // Copied before SignalerCauseCours and the service write to the tables. With weeks
            // {1,2,3} and a rival on {3,4}, the common week is {3} and the relation is left with
            // {1,2}.
            const TypeDomaine semaines = FRelations->GetPointeurArticleExistant(rel)->DomaineRelation;
            const TypeDomaine commun = semaines * ASemaines;
            if (commun.EstVide()) continue;
            chevauchement.AjouterDomaine(commun);
            SignalerCauseCours(TypeCauseReparation::Superposition, ACours);
            if (FEtat.ReparationActive) ModifierRelationCoursParService(Appel(), rel, semaines - commun);
        }
        return chevauchement;
    };
    // 1. A class and its parts, or two linked parts, on the same weeks of the course.
    for (const uint32_t rel : relationsDeGenre(G::Classe)) {
        if (!FRelations->ArticleExiste(rel)) continue;
        const TypeRelationCours classe = *FRelations->GetPointeurArticleExistant(rel);
        // The walk does no more than collect; relations are changed after it has ended, so that no
        // repair disturbs the cursor while it moves. The class keeps its weeks and the components
        // yield.
        std::vector<uint32_t> composantes;
        parcours.PositionnerRessource(classe.NumeroRessource);
        parcours.ParcourirComposantesRessource(
            [&](TParcoursPlanning& p, void*) { return composantes.push_back(p.RessourceCourante()), false; },
            nullptr);
        for (const uint32_t c : composantes)
            if (!retirer(c, classe.DomaineRelation).EstVide() && !FEtat.PoursuivreSurErreur) break;
    }
    for (const G genre : {G::TD, G::Option})
        for (const uint32_t rel : relationsDeGenre(genre)) {
            // Rows are read at their turn, not when listed, so a part already trimmed is compared
            // on the weeks it has left. Two linked parts therefore do not both lose the same week.
            if (!FRelations->ArticleExiste(rel)) continue;
            const TypeRelationCours partie = *FRelations->GetPointeurArticleExistant(rel);
            TypeDomaine aVerifier = partie.DomaineRelation;
            std::vector<uint32_t> liees;
            parcours.ParcourirPartiesLiees(
                partie.NumeroRessource,
                [&](TParcoursPlanning& p, void*) { return liees.push_back(p.RessourceCourante()), false; },
                nullptr);
            for (const uint32_t l : liees) {
                if (aVerifier.EstVide()) break;
                const TypeDomaine chevauchement = retirer(l, aVerifier);
                // Weeks already settled with one linked part leave the check: a part on {1,2,3,4}
                // that meets the first on {1,2} is compared with the next on {3,4}.
                aVerifier.EnleverDomaine(chevauchement);
                if (!chevauchement.EstVide() && !FEtat.PoursuivreSurErreur) break;
            }
        }
    if (FEtat.ReparationActive && Existe(ACours) &&
        Cours(ACours).ParenteCours == TypeParenteCours::CoursFils &&
        Cours(ACours).CauseReparation.Contient(TypeCauseReparation::Superposition))
        MAJRelationsCoursPourPereParService(Appel(), ACours);
    if (!Existe(ACours)) return ACours;

    // 2. A placed course whose resource is not free at its place: another course holds it.
    const TypeCours c = Cours(ACours);
    // An unplaced course occupies no resource, and a local one is left out as in
    // VerifierCoherenceCours.
    if (!EtatCoursPlace(c.Etat) || c.Persistance == TypePersistance::epLocale) return ACours;
    TSupEdite edite(parcours, Appel().Appelant);  // the verification's caller
    for (const uint32_t r : RessourcesDuCours(ACours)) {
        std::vector<uint32_t> siennes;
        FRelations->ListerRelationsRessourceCours(r, ACours, siennes);
        if (siennes.empty()) continue;
        const TypeRelationCours& premiere = *FRelations->GetPointeurArticleExistant(siennes.front());
        // A Groupe is not tested here.
        if (premiere.Genre == G::Groupe) continue;
        // The weeks in which the course really uses the resource, beyond which an occupation
        // elsewhere does not matter.
        const TypeDomaine w = premiere.DomaineRelation * c.DomaineCours;
        if (w.EstVide()) continue;
        TypeEnsembleCardinal partiels, complets, traites;
        // Other courses only: the resource's own unavailabilities are not a superposition.
        const TypeDomaine libres = edite.CalculerDisponibiliteRessource({ACours}, r, false, false, false, w,
                                                                        partiels, complets, traites);
        // A week of use that is not free means another course holds the resource: needing {1,2,3}
        // with {1,3} free leaves {2}, a conflict.
        if (!complets.Contains(ACours) && !(w - libres).EstVide()) {
            ACoursEnConflit.Add(ACours);
            ARelationsEnConflit.Add(siennes.front());
        }
    }

    // 3. With repair, a course in conflict leaves the grid.
    if (!FEtat.ReparationActive || !ACoursEnConflit.Contains(ACours)) return ACours;
    uint32_t resultat = ACours;
    try {
        TypeResultatPose pose;
        const uint32_t x =
            PoserCours(Appel(), FBase, ACours, TypeEtatCours::APoser, uint32_t(NombrePlaces()), pose, true,
                       false, c.DomainePotentiel * cDomainePlein, false, c.DomainePotentiel * cDomainePlein);
        // The number reported by the placement comes first, then the one returned by the call,
        // then the number received, 0 meaning none in both cases.
        resultat = pose.NumCoursPose != 0 ? pose.NumCoursPose : (x != 0 ? x : ACours);
    } catch (const Exception&) {
        // A refused placement leaves the course where it was; the defect stays recorded.
        return ACours;
    }
    if (FEtat.CoursRepares && Existe(resultat)) {
        // Listed under its parent when it has one, as SignalerCauseCours does. Here the number is
        // the one obtained after the placement.
        const uint32_t p = Cours(resultat).ParenteCours == TypeParenteCours::CoursFils ? Pere(resultat) : 0;
        FEtat.CoursRepares->Add(p ? p : resultat);
    }
    return resultat;
}

// --- the whole run ---

void TPassesVerificationCours::VerifierCoursDeLaBase() {
    // Corrections that record no cause come first and run whole. From the checks of overlaps on, a
    // request to stop is honoured between passes.
    CorrigerPlaceDemiJournee();
    // Must come before any check of courses, or it would erase the causes this run has just
    // recorded.
    if (FEtat.VerificationComplete) ViderCausesDesCours();
    CorrigerRelationsFamilles();
    CorrigerBornesDisponibilites();
    VerifierChevauchementsDisponibilitesCours();
    if (FEtat.ArretDemande()) return;
    VerifierChevauchementsDisponibilitesRessources();
    if (FEtat.ArretDemande()) return;
    VerifierLesCours();
    if (FEtat.ArretDemande()) return;
    VerifierRelationsEntreRessources();
    if (FEtat.ArretDemande()) return;
    VerifierLesRessources();
    if (FEtat.ArretDemande()) return;
    VerifierLiensEntreParties();
    // Last, because conflicts are judged on places, weeks and relations that the earlier passes
    // have settled.
    if (FEtat.VerificationComplete && !FEtat.ArretDemande()) VerifierSuperpositions();
}

// Answers true when no cause was found. It also answers true, without checking, for a missing
// course or during a full run: a repair that calls a service which checks its course would
// otherwise reset the causes and the mode of that run.
bool TPassesVerificationCours::VerifierCoursCourant(uint32_t ACours, bool AReparer) {
    if (!Existe(ACours) || FEtat.VerificationEnCours) return true;
    FEtat.ReparationActive = AReparer;
    FEtat.PoursuivreSurErreur = AReparer;
    FEtat.CausesTrouvees = {};
    // No list is kept for a single course, so a set supplied to an earlier run is not touched. The
    // modes set here remain in the shared state after the call.
    FEtat.CoursRepares = nullptr;
    VerifierCoherenceCours(ACours);
    return FEtat.CausesTrouvees.EstVide();
}

bool VerifierUnCours(TBaseXiOV& ABase, uint32_t ACours) {
    // Tested before the verifier is built, to avoid taking the tables and lists for nothing.
    if (EtatVerificationCours().VerificationEnCours) return true;
    TPassesVerificationCours verificateur(ABase);
    return verificateur.VerifierCoursCourant(ACours, false);
}

namespace {

// Runs AReparation with repair on, going on after errors and listing no course; the state
// is put back as it was afterwards, even when AReparation raises.
template <class F>
void EnReparationSansListe(F&& AReparation) {
    TEtatVerificationCours& etat = EtatVerificationCours();
    // The whole state is copied, causes included: what the repair finds does not stay in the
    // state, though it stays marked on the courses. The copy is declared before the object that
    // restores it, so it is still alive at that moment.
    const TEtatVerificationCours avant = etat;
    etat.ReparationActive = true;
    etat.PoursuivreSurErreur = true;
    etat.CoursRepares = nullptr;
    struct TFin {
        TEtatVerificationCours& Etat;
        const TEtatVerificationCours& Avant;
        ~TFin() { Etat = Avant; }
    } fin{etat, avant};
    AReparation();
}

}  // namespace

// Repairs the relations of one course alone. During a full run it does nothing, as the run checks
// the relations of courses itself.
void ReparerRelationsCours(TBaseXiOV& ABase, uint32_t ACours) {
    if (EtatVerificationCours().VerificationEnCours) return;
    EnReparationSansListe([&] { TPassesVerificationCours(ABase).VerifierRelationsDuCours(ACours); });
}

// Brings weeks and relations back in line over the whole base, without the other passes. The
// temporary verifier lasts for this statement and then gives its lists back to the thread.
void ReparerCoursHorsSemaines(TBaseXiOV& ABase) {
    EnReparationSansListe([&] { TPassesVerificationCours(ABase).ReparerSemainesDesCours(); });
}

// Answers true when a defect was found, the opposite of VerifierUnCours, which answers true for a
// sound course. Under repair, true does not mean the defects remain.
bool VerifierCoursBaseEnMode(TBaseXiOV& ABase, TypeGenreVerification AGenre,
                             TypeEnsembleCardinal* ACoursRepares) {
    TEtatVerificationCours& etat = EtatVerificationCours();
    etat.AppliquerGenre(AGenre);
    etat.VerificationEnCours = true;
    etat.CausesTrouvees = {};
    etat.CoursRepares = ACoursRepares;
    // Ends the run on every exit, an exception included. Without it the flag would stay up and
    // later single checks would answer true without checking; the pointer would also outlive the
    // caller's set.
    struct TFin {
        TEtatVerificationCours& Etat;
        ~TFin() {
            Etat.CoursRepares = nullptr;
            Etat.VerificationEnCours = false;
        }
    } fin{etat};
    TPassesVerificationCours(ABase).VerifierCoursDeLaBase();
    return !etat.CausesTrouvees.EstVide();
}

// Wraps a verification supplied by the caller with the progress window and, where students are
// managed, the check of shared students. Answers true when a defect was found or a correction
// made. ABase may be null, in which case the part on students is skipped.
bool LancerVerificationBase(
    TypeGenreVerification AGenre, IProgression* AProgression, TypeEnsembleCardinal* ACoursRepares,
    const std::function<bool(TypeGenreVerification, TCardinalDynArray&)>& AVerifierBase, TBaseXiOV* ABase) {
    if (AProgression) {
        AProgression->ChangerTexte(LoadResString(SupTests_RS_TestsVerificationEnCours));
        AProgression->Afficher();
    }
    bool resultat = false;
    try {
        TCardinalDynArray repares;
        resultat = AVerifierBase(AGenre, repares);
        // The caller's set is added to, not replaced, so it may already hold courses.
        if (ACoursRepares)
            for (const uint32_t n : repares) ACoursRepares->Add(n);
    } catch (const std::bad_alloc&) {
        // Lack of memory is not treated as a failed call and goes up to the caller.
        throw;
    } catch (...) {
        // A failed remote call answers that no defect is known.
        resultat = false;
    }
    const auto* configuration = ABase ? ABase->Objet<TParametresConfiguration>() : nullptr;
    // Can be true for a non-null ABase alone, which is what allows the dereferences below.
    const bool gestionEleves = configuration && configuration->GestionParEleves();
    const bool reparation = AGenre == TypeGenreVerification::AvecReparation;
    // The costlier check of students is made when nothing is known to be wrong yet; a defect
    // already found settles the answer.
    if (gestionEleves && !reparation && !resultat)
        resultat = VerifierConformiteGroupesEleves(*ABase, ClassesDeLaBase(*ABase));
    // Hidden before the conformity step, which may open a screen of its own and wait for a person.
    if (AProgression) AProgression->Masquer();
    if (gestionEleves && reparation) {
        // Parts sharing students without a link are a person's choice (restore the link or
        // take students out), made on the screen of shared students where one is registered;
        // without it nothing changes.
        bool modifie = false;
        MettreEnConformiteGroupesEleves(*ABase, ClassesDeLaBase(*ABase), modifie);
        // A change made to students counts as a result even if the verification itself found
        // nothing.
        resultat = resultat || modifie;
    }
    return resultat;
}

}  // namespace orv
