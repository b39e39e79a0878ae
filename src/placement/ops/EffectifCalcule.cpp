/*
 * Keeps an in-memory table of student counts per resource, each row covering a run of days on
 * which the count is constant. Calculer fills it from the student memberships: CalculerRelations
 * groups them by resource and CalculerRessource turns each group into periods. Once subscribed,
 * the table follows changes in the base and recalculates the resource concerned, or everything
 * when a parameter changes. The Get functions read it by date or by weeks and sum over components
 * for groups. One table and one current base serve the whole process, and the table must be bound
 * by Calculer before Abonner has any effect.
 */
#include "placement/ops/EffectifCalcule.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "foundation/runtime/Progression.h"
#include "foundation/runtime/ResourceString.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesEleves.h"
#include "model/queries/RequetesRessources.h"
#include "model/schema/BaseXiOV.h"
#include "persistance/NetBase.h"
#include "placement/ops/Parcours.h"

namespace orv {

ORV_RESOURCESTRING(SupEffectifCalcule_RS_CalculEnCours, u"Calcul de l'effectif en cours");

namespace {

// A null base, or one without the parameters object, counts as not managed by students; no period
// is then calculated and Get answers 0.
bool EffectifGestionParEleves(TBaseXiOV* ABase) {
    const auto* p = ABase ? ABase->Objet<TParametresConfiguration>() : nullptr;
    return p && p->GestionParEleves();
}

bool EffectifGestionEffectifSaisi(TBaseXiOV* ABase) {
    const auto* p = ABase ? ABase->Objet<TParametresConfiguration>() : nullptr;
    return p && p->GestionEffectifSaisi();
}

// Callers must test the result: it is null without a base.
const TypeRessource* EffectifLireRessource(TBaseXiOV* ABase, uint32_t ANumero) {
    if (!ABase) return nullptr;
    return ABase->ObjetRequis<TXiRessource>()->GetPointeurArticle(ANumero, TModeArticleAbsent::Nul);
}

// The process's table and binding.
struct TypeEtatEffectifCalcule {
    std::unique_ptr<TXiEffectifCalcule> Table;
    TBaseXiOV* BaseCourante = nullptr;
    TMulticastEventsManager* EvenementsApplication = nullptr;
    bool Initialise = false;
};

// The table is made on first use and is not replaced afterwards; Finaliser only unbinds it. Its
// address therefore stays the same between adding and removing the open and close handler.
TypeEtatEffectifCalcule& EtatEffectifCalcule() {
    static TypeEtatEffectifCalcule etat;
    if (!etat.Table) etat.Table = std::make_unique<TXiEffectifCalcule>();
    return etat;
}

}  // namespace

// --- TXiEffectifCalcule ---

TXiEffectifCalcule::TXiEffectifCalcule() {
    FCleRessource = CreerIndex<TCleRessource>(false);
}

// Leaves the subscriptions alone: they are tracked by FBaseAbonnee, and Finaliser drops them
// through Desabonner just before calling this.
void TXiEffectifCalcule::Delier() {
    Vider();
    FBase = nullptr;
    FRessourceEnAttente = 0;
}

void TXiEffectifCalcule::Calculer(TBaseXiOV* ABase, IProgression* AProgression) {
    // The base is bound before the management test, so that SurParametre can still fill the table
    // if student management is switched on later.
    FBase = ABase;
    Vider();
    if (!EffectifGestionParEleves(FBase)) return;
    if (AProgression) {
        AProgression->ChangerTexte(LoadResString(SupEffectifCalcule_RS_CalculEnCours));
        AProgression->Afficher();
    }
    try {
        CalculerRelations(nullptr);
    } catch (...) {
        // The progress display is hidden on failure too, and the error goes on to the caller.
        // Periods inserted before the failure stay in the table.
        if (AProgression) AProgression->Masquer();
        throw;
    }
    if (AProgression) AProgression->Masquer();
}

// A null ARelations means every relation of the base. A given list must hold all the relations of
// the resources it touches, since their counts are built from it alone.
void TXiEffectifCalcule::CalculerRelations(const std::vector<uint32_t>* ARelations) {
    auto* relations = FBase->ObjetRequis<TXiRelationRessourceEleve>();
    std::vector<uint32_t> numeros;
    if (ARelations) {
        numeros = *ARelations;
        std::sort(numeros.begin(), numeros.end());
    }
    // One pass over every relation (or those given) in ascending number, records read in
    // place, counts each resource's undated memberships and keeps the others aside; those
    // are then bucketed by resource, numbers ascending within each: the order of the
    // relation table's key by resource. The hot loop touches one small counter per resource.
    std::vector<uint32_t>& ouvertes = FOuvertes;
    // One counter per resource number, indexed directly: a highest number of 200 needs 201 slots.
    // The buffer is a member reused between calls; it keeps its largest size and is zeroed here
    // each time.
    ouvertes.assign(
        std::max<size_t>(ouvertes.size(), size_t(FBase->ObjetRequis<TXiRessource>()->NumeroMax()) + 1), 0);
    FDatees.clear();
    uint32_t* compte = ouvertes.data();
    size_t taille = ouvertes.size();
    const auto compter = [&](const TypeRelationRessourceEleve& r) {
        const uint32_t ressource = r.NumeroRessource;
        const bool sansDate = r.DateEntree == 0 && r.DateSortie == 0;
        if (ressource < taille && sansDate) {
            ++compte[ressource];
            return;
        }
        if (ressource >= taille) {  // a number beyond the resource table's
            // Growing may move the buffer, so the cached pointer and size must be refreshed before
            // the next count.
            ouvertes.resize(size_t(ressource) + 1);
            compte = ouvertes.data();
            taille = ouvertes.size();
        }
        if (sansDate)
            ++compte[ressource];
        else
            FDatees.push_back({ressource, {r.DateEntree, r.DateSortie}});
    };
    if (ARelations) {
        for (uint32_t n : numeros)
            if (const auto* r = relations->GetPointeurArticle(n, TModeArticleAbsent::Nul)) compter(*r);
    } else {
        // Numbers start at 1, and those with no article are skipped.
        for (uint32_t n = 1, fin = relations->NumeroMax(); n <= fin; ++n)
            if (const TArticleXi_* a = relations->Article(n))
                compter(TArticle<TypeRelationRessourceEleve>::Contenu(a));
    }
    std::vector<uint32_t>& debuts = FDebutsDatees;
    // Counting sort. With four slots, 0 to 3, and dated memberships for resources 1, 3, 1, the
    // counts shifted by one are 0 0 2 0 1, and their running sums 0 0 2 2 3 give each resource's
    // start. Placing the memberships moves the sums to 0 2 2 3 3, so resource 1 owns entries 0 and
    // 1 and resource 3 owns entry 2.
    debuts.assign(ouvertes.size() + 1, 0);
    for (const TypeAdhesionDatee& d : FDatees) ++debuts[d.Ressource + 1];
    for (size_t i = 1; i < debuts.size(); ++i) debuts[i] += debuts[i - 1];
    FDateesTriees.resize(FDatees.size());
    for (const TypeAdhesionDatee& d : FDatees) FDateesTriees[debuts[d.Ressource]++] = d.Dates;
    // Each start has moved to the end of its run, the next one's start.

    const auto* temps = FBase->ObjetRequis<TParametresTemps>();
    const TDateTime premiere = temps->PremiereDate();
    // The day after the last one: periods are cut at the first day of the next state, and this
    // closes the year.
    const TDateTime finAnnee = temps->DerniereDate() + 1;
    for (size_t ressource = 0, depart = 0; ressource < ouvertes.size(); ++ressource) {
        const size_t fin = debuts[ressource];
        // A resource with no membership gets no period at all. After a recalculation of one
        // resource this also skips all the others, whose counters are 0.
        if (ouvertes[ressource] != 0 || fin != depart)
            CalculerRessource(
                uint32_t(ressource), ouvertes[ressource],
                std::span<const TypeAdhesionEffectif>(FDateesTriees.data() + depart, fin - depart), premiere,
                finAnnee);
        depart = fin;
    }
}

void TXiEffectifCalcule::CalculerRessource(uint32_t ANumeroRessource, uint32_t AOuvertes,
                                           std::span<const TypeAdhesionEffectif> ADatees, TDateTime APremiere,
                                           TDateTime AFinAnnee) {
    // Dated entries and day-after-exits, each sorted; an entry of 0 counts from the start
    // and is only counted.
    std::vector<TDateTime>& entrees = FEntrees;
    std::vector<TDateTime>& sorties = FSorties;
    std::vector<TDateTime>& changements = FChangements;
    entrees.clear();
    sorties.clear();
    changements.clear();
    // Undated memberships enter only through this number, so a large class without dates costs no
    // sorting.
    size_t entreesZero = AOuvertes;
    for (const TypeAdhesionEffectif& r : ADatees) {
        // one that ends before it begins never counts and changes nothing
        if (r.Entree != 0 && r.Sortie != 0 && r.Sortie < r.Entree) continue;
        if (r.Entree == 0)
            ++entreesZero;
        else
            entrees.push_back(r.Entree);
        // A student still counts on the exit day, so the change falls on the day after. An exit of
        // 0 means the student never leaves and adds no change.
        if (r.Sortie != 0) sorties.push_back(r.Sortie + 1);
    }
    std::sort(entrees.begin(), entrees.end());
    std::sort(sorties.begin(), sorties.end());
    const auto entreesDatees = std::upper_bound(entrees.begin(), entrees.end(), TDateTime(0));
    std::merge(entreesDatees, entrees.end(), sorties.begin(), sorties.end(), std::back_inserter(changements));
    // Puts the year's end in its sorted place, so that a resource with only undated members still
    // gets one period covering the whole year.
    changements.insert(std::lower_bound(changements.begin(), changements.end(), AFinAnnee), AFinAnnee);
    changements.erase(std::unique(changements.begin(), changements.end()), changements.end());

    // Within a period nobody enters or leaves, so the students present on its first day
    // are those of the whole period: entered on or before it, not gone before it.
    TDateTime debut = APremiere;
    size_t entres = 0, partis = 0;
    TypeEffectifCalculeDuJour p;
    p.NumeroRessource = ANumeroRessource;
    // For a year of days 100 to 199 with 20 undated members, one entering on 130 and one leaving
    // on 149, the changes are 130, 150 and 200. The periods are 100 to 129 with 21 students, 130
    // to 149 with 22, and 150 to 199 with 21.
    for (TDateTime d : changements) {
        if (d <= debut) continue;  // a change before the year's start opens no period
        while (entres < entrees.size() && entrees[entres] <= debut) ++entres;
        while (partis < sorties.size() && sorties[partis] <= debut) ++partis;
        p.DateEntree = debut;
        p.DateSortie = d - 1;
        // From day 0 on, the result cannot drop below zero: memberships ending before they begin
        // were discarded, so anyone counted as gone has also been counted as entered.
        p.EffectifCalcule = uint32_t(entres + (debut >= 0 ? entreesZero : 0) - partis);
        Inserer(p);
        debut = d;
    }
}

// Deletes the resource's periods, then builds them again. If the resource no longer exists the
// deletion is all that happens, which is how its rows go after it is removed. Number 0 means
// nothing is pending and is ignored.
void TXiEffectifCalcule::RecalculerRessource(uint32_t ANumeroRessource) {
    if (!EffectifGestionParEleves(FBase) || ANumeroRessource == 0) return;
    for (uint32_t n : PeriodesDeRessource(ANumeroRessource)) Supprimer(n);
    const TypeRessource* r = EffectifLireRessource(FBase, ANumeroRessource);
    if (!r || !EstGenrePromotion(r->Genre)) return;
    const std::vector<uint32_t> liste =
        FBase->ObjetRequis<TXiRelationRessourceEleve>()->RelationsDeRessource(ANumeroRessource);
    // Only this resource's relations are passed; a full pass would insert the periods of the other
    // resources a second time.
    CalculerRelations(&liste);
}

// Returns the row numbers in order of first day. The list is a separate vector, so
// RecalculerRessource can delete rows while walking through it.
std::vector<uint32_t> TXiEffectifCalcule::PeriodesDeRessource(uint32_t ANumeroRessource) {
    R cle;
    cle.NumeroRessource = ANumeroRessource;
    std::vector<uint32_t> periodes = FCleRessource->ListeNumerosCle(cle, 1);
    std::sort(periodes.begin(), periodes.end(), [this](uint32_t a, uint32_t b) {
        return GetPointeurArticleExistant(a)->DateEntree < GetPointeurArticleExistant(b)->DateEntree;
    });
    return periodes;
}

// --- following the base ---

uint32_t TXiEffectifCalcule::NumeroEvenement(TypeEvenement AEvenement) {
    // The event's first element carries the article number. An empty event or one that is not a
    // number gives 0, which the handlers treat as no article.
    if (AEvenement.empty()) return 0;
    bool ok = false;
    const uint32_t n = AEvenement[0].toUInt(&ok);
    return ok ? n : 0;
}

void TXiEffectifCalcule::RecalculerEnAttente() {
    const uint32_t n = FRessourceEnAttente;
    // Cleared before the recalculation so that a pending resource is handled once only.
    FRessourceEnAttente = 0;
    RecalculerRessource(n);
}

void TXiEffectifCalcule::SurRelationCreeeOuModifiee(TPublisher*, TypeEvenement AEvenement, void*) {
    if (!FBase) return;
    const TypeRelationRessourceEleve* r = FBase->ObjetRequis<TXiRelationRessourceEleve>()->GetPointeurArticle(
        NumeroEvenement(AEvenement), TModeArticleAbsent::Nul);
    if (r)
        RecalculerRessource(r->NumeroRessource);
    else
        RecalculerEnAttente();
}

// Resources whose kind is not accepted by EstGenrePromotion are ignored, as RecalculerRessource
// builds no periods for them.
void TXiEffectifCalcule::SurRessourceCreeeOuModifiee(TPublisher*, TypeEvenement AEvenement, void*) {
    if (!FBase) return;
    const uint32_t n = NumeroEvenement(AEvenement);
    const TypeRessource* r = EffectifLireRessource(FBase, n);
    if (!r)
        RecalculerEnAttente();
    else if (EstGenrePromotion(r->Genre))
        RecalculerRessource(n);
}

// Runs while the relation can still be read, because after the deletion its resource could no
// longer be found. SurApresSuppression then recalculates from what remains. Only one number is
// kept, so each deletion must send both its events before the next one begins.
void TXiEffectifCalcule::SurAvantSuppression(TPublisher*, TypeEvenement AEvenement, void*) {
    if (!FBase) return;
    const uint32_t n = NumeroEvenement(AEvenement);
    // The relation table's event names a relation; the resource table's, the resource.
    const TypeRelationRessourceEleve* r =
        FBase->ObjetRequis<TXiRelationRessourceEleve>()->GetPointeurArticle(n, TModeArticleAbsent::Nul);
    FRessourceEnAttente = r ? r->NumeroRessource : 0;
}

void TXiEffectifCalcule::SurApresSuppression(TPublisher*, TypeEvenement, void*) {
    RecalculerEnAttente();
}

// Recalculates everything, as a new first date shifts the start of every resource's first period.
// When student management has been switched off, Calculer just leaves the table empty.
void TXiEffectifCalcule::SurParametre(TPublisher*, TypeEvenement, void*) {
    if (FBase) Calculer(FBase);
}

// Subscribing and unsubscribing share this one list, so a notification added here is also removed.
// Each deletion needs its before and after events together: the first notes the resource, the
// second recalculates it.
void TXiEffectifCalcule::GererAbonnements(TBaseXiOV& ABase, bool AAbonner) {
    TPublisherBaseXi& p = ABase.Publisher();
    using M = void (TXiEffectifCalcule::*)(TPublisher*, TypeEvenement, void*);
    const auto table = [&](const TXiClientServeur_* ATable, TypeOperation AOperation, M AMethode) {
        const TypeCallbackNotification rappel(this, AMethode);
        if (AAbonner)
            p.AbonnerTable(ATable, AOperation, 0, rappel);
        else
            p.DesabonnerTable(ATable, AOperation, 0, rappel);
    };
    auto* relations = ABase.ObjetRequis<TXiRelationRessourceEleve>();
    auto* ressources = ABase.ObjetRequis<TXiRessource>();
    table(relations, cNotifApresCreation, &TXiEffectifCalcule::SurRelationCreeeOuModifiee);
    table(relations, cNotifApresModification, &TXiEffectifCalcule::SurRelationCreeeOuModifiee);
    table(relations, cNotifAvantSuppression, &TXiEffectifCalcule::SurAvantSuppression);
    table(relations, cNotifApresSuppression, &TXiEffectifCalcule::SurApresSuppression);
    table(ressources, cNotifApresCreation, &TXiEffectifCalcule::SurRessourceCreeeOuModifiee);
    table(ressources, cNotifApresModification, &TXiEffectifCalcule::SurRessourceCreeeOuModifiee);
    table(ressources, cNotifAvantSuppression, &TXiEffectifCalcule::SurAvantSuppressionRessource);
    table(ressources, cNotifApresSuppression, &TXiEffectifCalcule::SurApresSuppression);
    const TypeCallbackNotification parametre(this, &TXiEffectifCalcule::SurParametre);
    p.GestionAbonnementParametreBase(AAbonner, parametre, ABase.ObjetRequis<TParametresConfiguration>(),
                                     cTagGestionParEleves, cNotifApresModification);
    p.GestionAbonnementParametreBase(AAbonner, parametre, ABase.ObjetRequis<TParametresTemps>(),
                                     TParametresTemps::cTagPremiereDate, cNotifApresModification);
}

void TXiEffectifCalcule::Abonner() {
    // FBaseAbonnee prevents a second subscription. FBase must already be set, so Calculer comes
    // first.
    if (!FBase || FBaseAbonnee) return;
    FBaseAbonnee = FBase;
    GererAbonnements(*FBase, true);
}

// Works on the base that was subscribed to, even if FBase has changed since; that base must still
// be alive.
void TXiEffectifCalcule::Desabonner() {
    if (!FBaseAbonnee) return;
    TBaseXiOV* base = FBaseAbonnee;
    FBaseAbonnee = nullptr;
    GererAbonnements(*base, false);
}

// The event names the resource itself, so no relation lookup is needed. The recalculation that
// follows the deletion finds no such resource and only removes its periods.
void TXiEffectifCalcule::SurAvantSuppressionRessource(TPublisher*, TypeEvenement AEvenement, void*) {
    FRessourceEnAttente = NumeroEvenement(AEvenement);
}

void TXiEffectifCalcule::SurOuvertureFermeture(TBaseXi* ABase, TypeOperationOuverture AEvenement) {
    auto* base = dynamic_cast<TBaseXiOV*>(ABase);
    // Bases of another type share the same event and are ignored.
    if (!base) return;
    if (AEvenement == cNotifApresOuverture) {
        Vider();
        Desabonner();
        EtatEffectifCalcule().BaseCourante = base;
        // Calculer binds the new base, which Abonner then needs; the former base was unsubscribed
        // above.
        Calculer(base);
        Abonner();
    } else if (AEvenement == cNotifAvantFermeture) {
        Vider();
        // Done before the base closes, while its publisher and tables can still be reached.
        Desabonner();
        FBase = nullptr;
        EtatEffectifCalcule().BaseCourante = nullptr;
    }
}

// --- TCacheEffectifCalcule ---

void TCacheEffectifCalcule::Initialiser(TBaseXiOV* ABaseXiOV,
                                        TMulticastEventsManager* AEvenementsApplication) {
    TypeEtatEffectifCalcule& etat = EtatEffectifCalcule();
    // Further calls do nothing until Finaliser has run.
    if (etat.Initialise) return;
    etat.Initialise = true;
    etat.BaseCourante = ABaseXiOV;
    // Without a base the table stays empty until an opening event arrives through the handler
    // added below.
    if (ABaseXiOV) {
        etat.Table->Calculer(ABaseXiOV);
        etat.Table->Abonner();
    }
    if (AEvenementsApplication) {
        etat.EvenementsApplication = AEvenementsApplication;
        GetEvenementNotifOpenCloseBaseXi(*AEvenementsApplication)
            .Add({etat.Table.get(), &TXiEffectifCalcule::SurOuvertureFermeture});
    }
}

// Unsubscribes before unbinding, then removes the handler using the same object and method pair
// that Initialiser added. Clearing Initialise allows a new start.
void TCacheEffectifCalcule::Finaliser() {
    TypeEtatEffectifCalcule& etat = EtatEffectifCalcule();
    etat.Table->Desabonner();
    etat.Table->Delier();
    if (etat.EvenementsApplication)
        GetEvenementNotifOpenCloseBaseXi(*etat.EvenementsApplication)
            .Remove({etat.Table.get(), &TXiEffectifCalcule::SurOuvertureFermeture});
    etat.EvenementsApplication = nullptr;
    etat.BaseCourante = nullptr;
    etat.Initialise = false;
}

TBaseXiOV* TCacheEffectifCalcule::BaseCourante() {
    return EtatEffectifCalcule().BaseCourante;
}

TXiEffectifCalcule& TCacheEffectifCalcule::Table() {
    return *EtatEffectifCalcule().Table;
}

namespace {

// The sum over a group's components, by date or by weeks.
template <class Q>
uint32_t EffectifGroupe(TBaseXiOV* ABase, uint32_t AGroupe, const Q& AQuand) {
    // When this setting is false, a component's entered figure is used if it is not 0, a negative
    // one counting as 0, and the calculated one otherwise: entered 24, entered -1 and calculated
    // 18 add up to 42. When it is true, entered figures are passed over. A component that is
    // itself a group comes back here through Get.
    const bool saisi = EffectifGestionEffectifSaisi(ABase);
    uint32_t total = 0;
    for (uint32_t c : ABase->ObjetRequis<TRequetesRessources>()->RessourcesLiees(AGroupe)) {
        const TypeRessource* r = EffectifLireRessource(ABase, c);
        if (!saisi && !r) continue;
        if (!saisi && r->EffectifSaisi != 0)
            total += uint32_t(std::max(0, r->EffectifSaisi));
        else
            total += TCacheEffectifCalcule::Get(c, AQuand);
    }
    return total;
}

// Chooses between the entered and the calculated figure. Only groups, and promotions under student
// management, can have a calculated one. For a class with 30 entered and 28 calculated, the answer
// is 30 when EffectifGestionEffectifSaisi is false and 28 when it is true; with 0 entered it is 28
// either way.
template <class Q>
uint32_t EffectifSelonGestion(uint32_t ANumeroRessource, const Q& AQuand) {
    TBaseXiOV* base = TCacheEffectifCalcule::BaseCourante();
    const TypeRessource* r = EffectifLireRessource(base, ANumeroRessource);
    if (!r) return 0;
    const uint32_t saisi = uint32_t(std::max(0, r->EffectifSaisi));
    const bool calcule = r->Genre == TypeGenreRessource::Groupe ||
                         (EstGenrePromotion(r->Genre) && EffectifGestionParEleves(base));
    if (!calcule) return saisi;
    return EffectifGestionEffectifSaisi(base) || saisi == 0
               ? TCacheEffectifCalcule::Get(ANumeroRessource, AQuand)
               : saisi;
}

QString EffectifEnTexte(uint32_t AEffectif) {
    return AEffectif == 0 ? QString() : QString::number(AEffectif);
}

}  // namespace

// Takes the period containing the date. If none does, the resource is recalculated once and
// searched again before answering 0, so each call for a date outside the periods pays for a
// recalculation.
uint32_t TCacheEffectifCalcule::Get(uint32_t ANumeroRessource, TDateTime ADate) {
    TBaseXiOV* base = BaseCourante();
    if (!EffectifGestionParEleves(base)) return 0;
    const TypeRessource* r = EffectifLireRessource(base, ANumeroRessource);
    if (r && r->Genre == TypeGenreRessource::Groupe) return EffectifGroupe(base, ANumeroRessource, ADate);
    TXiEffectifCalcule& table = Table();
    for (int essai = 0; essai < 2; ++essai) {
        for (uint32_t n : table.PeriodesDeRessource(ANumeroRessource)) {
            const TypeEffectifCalculeDuJour& p = *table.GetPointeurArticleExistant(n);
            if ((p.DateEntree == 0 || p.DateEntree <= ADate) && (p.DateSortie == 0 || p.DateSortie >= ADate))
                return p.EffectifCalcule;
        }
        if (essai == 0) table.RecalculerRessource(ANumeroRessource);
    }
    return 0;
}

// Gives the highest count among the periods that touch the weeks, without the recalculation made
// for a date. For a group it is the sum of each component's own highest: 20 reached in one week
// and 25 in another give 45, which may exceed the total on any single day.
uint32_t TCacheEffectifCalcule::Get(uint32_t ANumeroRessource, const TypeDomaine& ADomaine) {
    TBaseXiOV* base = BaseCourante();
    if (!EffectifGestionParEleves(base)) return 0;
    const TypeRessource* r = EffectifLireRessource(base, ANumeroRessource);
    if (r && r->Genre == TypeGenreRessource::Groupe) return EffectifGroupe(base, ANumeroRessource, ADomaine);
    const TypeDomaine semaines = ADomaine * cDomainePlein;
    const auto* eleves = base->ObjetRequis<TRequetesEleves>();
    TXiEffectifCalcule& table = Table();
    uint32_t maximum = 0;
    for (uint32_t n : table.PeriodesDeRessource(ANumeroRessource)) {
        const TypeEffectifCalculeDuJour& p = *table.GetPointeurArticleExistant(n);
        // The count is compared first, so the weeks of a period are worked out only if it could
        // raise the maximum.
        if (p.EffectifCalcule > maximum &&
            !eleves->DomaineDates(p.DateEntree, p.DateSortie).EstDisjoint(semaines))
            maximum = p.EffectifCalcule;
    }
    return maximum;
}

uint32_t TCacheEffectifCalcule::EffectifRessourceSelonGestionEffectif(uint32_t ANumeroRessource,
                                                                      TDateTime ADate) {
    return EffectifSelonGestion(ANumeroRessource, ADate);
}

uint32_t TCacheEffectifCalcule::EffectifRessourceSelonGestionEffectif(uint32_t ANumeroRessource,
                                                                      const TypeDomaine& ADomaine) {
    return EffectifSelonGestion(ANumeroRessource, ADomaine);
}

QString TCacheEffectifCalcule::StrEffectifCalcule(uint32_t ANumeroRessource, TDateTime ADate) {
    return EffectifEnTexte(Get(ANumeroRessource, ADate));
}

QString TCacheEffectifCalcule::StrEffectifCalcule(uint32_t ANumeroRessource, const TypeDomaine& ADomaine) {
    return EffectifEnTexte(Get(ANumeroRessource, ADomaine));
}

// An unknown resource and a real count of 0 both give an empty text, so the caller cannot tell
// them apart.
QString TCacheEffectifCalcule::StrEffectifRessourceSelonGestionEffectif(uint32_t ANumeroRessource,
                                                                        TDateTime ADate) {
    return EffectifEnTexte(EffectifRessourceSelonGestionEffectif(ANumeroRessource, ADate));
}

QString TCacheEffectifCalcule::StrEffectifRessourceSelonGestionEffectif(uint32_t ANumeroRessource,
                                                                        const TypeDomaine& ADomaine) {
    return EffectifEnTexte(EffectifRessourceSelonGestionEffectif(ANumeroRessource, ADomaine));
}

}  // namespace orv
