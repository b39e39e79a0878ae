// Head counts computed from student memberships. When a base manages its students one by
// one ("GESTIONPARELEVES"), the head count of a class, TD group or option follows from the
// students who belong to it between their entry and exit dates: it is kept per stretch of
// days during which the membership does not change, in an in-memory table that follows
// the base's changes. Groups count the sum of their components. Course texts and exports
// read it through TCacheEffectifCalcule.
#pragma once

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/runtime/DateHeure.h"
#include "foundation/types/Publisher.h"
#include "foundation/types/TypeDomaine.h"
#include "xi/BaseXi.h"
#include "xi/XiType.h"

namespace orv {

class TBaseXiOV;
class TMulticastEventsManager;
struct IProgression;

// One period of one resource.
struct TypeEffectifCalculeDuJour {
    uint32_t NumeroRessource = 0;  // a class, TD group or option
    TDateTime DateEntree = 0;      // first day of the period
    TDateTime DateSortie = 0;      // last day of the period
    uint32_t EffectifCalcule = 0;  // students belonging to the resource throughout
};

// One membership as the computation reads it.
struct TypeAdhesionEffectif {
    TDateTime Entree;
    TDateTime Sortie;
};

// The computed periods; never persisted. One per process, bound to the open planning base.
class TXiEffectifCalcule : public TXiTypee<TypeEffectifCalculeDuJour> {
    ORV_CLASSE(TXiEffectifCalcule, TXiTypee<TypeEffectifCalculeDuJour>)
public:
    using R = TypeEffectifCalculeDuJour;
    using TCleRessource = TCle<Champ<&R::NumeroRessource>>;

    TXiEffectifCalcule();

    TBaseXiOV* Base() const { return FBase; }
    // Empties the table and, when the base manages students one by one, computes every
    // membership of ABase (with the wait gauge AProgression shows, when given).
    void Calculer(TBaseXiOV* ABase, IProgression* AProgression = nullptr);
    // Drops the periods of the resource and, when it is a class, TD group or option,
    // computes them again from its memberships.
    void RecalculerRessource(uint32_t ANumeroRessource);
    // The periods of the resource in date order.
    std::vector<uint32_t> PeriodesDeRessource(uint32_t ANumeroRessource);
    // Forgets the base and every period.
    void Delier();

    // Subscriptions to the bound base's changes of memberships, resources and of the two
    // parameters a full computation depends on; made and removed together.
    void Abonner();
    void Desabonner();
    // The application's base events: bound again after a planning base opens, unbound
    // before it closes; other bases are ignored.
    void SurOuvertureFermeture(TBaseXi* ABase, TypeOperationOuverture AEvenement);

private:
    // The number of the article an event names (its first word), 0 when none.
    static uint32_t NumeroEvenement(TypeEvenement AEvenement);
    void GererAbonnements(TBaseXiOV& ABase, bool AAbonner);
    void RecalculerEnAttente();
    void SurRelationCreeeOuModifiee(TPublisher*, TypeEvenement AEvenement, void*);
    void SurRessourceCreeeOuModifiee(TPublisher*, TypeEvenement AEvenement, void*);
    void SurAvantSuppression(TPublisher*, TypeEvenement AEvenement, void*);
    void SurAvantSuppressionRessource(TPublisher*, TypeEvenement AEvenement, void*);
    void SurApresSuppression(TPublisher*, TypeEvenement, void*);
    void SurParametre(TPublisher*, TypeEvenement, void*);

    // Groups the relations (every one for nullptr) by resource in the order of the relation
    // table's key by resource and computes each group; numbers not in the table are skipped.
    void CalculerRelations(const std::vector<uint32_t>* ARelations);
    // From AOuvertes memberships without dates and the dated ones (a void one, ending before
    // it begins, is skipped): a period per stretch from APremiere between changes, up to
    // AFinAnnee, the day after the year's last.
    void CalculerRessource(uint32_t ANumeroRessource, uint32_t AOuvertes,
                           std::span<const TypeAdhesionEffectif> ADatees, TDateTime APremiere,
                           TDateTime AFinAnnee);

    TBaseXiOV* FBase = nullptr;
    TBaseXiOV* FBaseAbonnee = nullptr;  // the base whose events it listens to
    uint32_t FRessourceEnAttente = 0;   // of an article announced for deletion; 0 for none
    TIndexComparaison<R, TCleRessource>* FCleRessource;
    struct TypeAdhesionDatee {
        uint32_t Ressource;
        TypeAdhesionEffectif Dates;
    };
    // Working storage of the computation, kept between calls: flat arrays rather than one
    // list per resource, and most memberships, which carry no date, are only counted.
    std::vector<TDateTime> FEntrees, FSorties, FChangements;
    std::vector<uint32_t> FOuvertes;                  // by resource: memberships without any date
    std::vector<TypeAdhesionDatee> FDatees;           // the others, in relation order
    std::vector<uint32_t> FDebutsDatees;              // by resource: where its run starts in FDateesTriees
    std::vector<TypeAdhesionEffectif> FDateesTriees;  // grouped by resource, same order within
};

// Class operations over the process's computed table. Every answer is 0 (or empty) while
// no base is bound, for a number that is not a resource, and when the base does not
// manage its students one by one.
class TCacheEffectifCalcule {
public:
    TCacheEffectifCalcule() = delete;

    // Binds the cache to the base, computes it and follows its changes, and, given the
    // application's events manager, follows the openings and closings of bases. Only the
    // first call of the process does anything.
    static void Initialiser(TBaseXiOV* ABaseXiOV, TMulticastEventsManager* AEvenementsApplication = nullptr);
    // Unbinds, leaves the application's events and forgets that Initialiser ran.
    static void Finaliser();
    static TBaseXiOV* BaseCourante();
    static TXiEffectifCalcule& Table();

    static uint32_t Get(uint32_t ANumeroRessource, TDateTime ADate);
    static uint32_t Get(uint32_t ANumeroRessource, const TypeDomaine& ADomaine);
    // Teachers and rooms: EffectifSaisi; groups, and classes, TD groups and options of a
    // base managing students one by one: the computed count when "GESTIONEFFECTIFSAISI"
    // or when EffectifSaisi is 0, else EffectifSaisi.
    static uint32_t EffectifRessourceSelonGestionEffectif(uint32_t ANumeroRessource, TDateTime ADate);
    static uint32_t EffectifRessourceSelonGestionEffectif(uint32_t ANumeroRessource,
                                                          const TypeDomaine& ADomaine);
    // In decimal; empty for 0.
    static QString StrEffectifCalcule(uint32_t ANumeroRessource, TDateTime ADate);
    static QString StrEffectifCalcule(uint32_t ANumeroRessource, const TypeDomaine& ADomaine);
    static QString StrEffectifRessourceSelonGestionEffectif(uint32_t ANumeroRessource, TDateTime ADate);
    static QString StrEffectifRessourceSelonGestionEffectif(uint32_t ANumeroRessource,
                                                            const TypeDomaine& ADomaine);
};

}  // namespace orv
