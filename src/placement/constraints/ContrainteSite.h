// Sites: a teacher or a class that moves from one site to another needs travel time, may
// have to wait days for a long trip, may change sites only on a break, and may change
// sites only so many times a day. Each rule compares the sites of the evaluated course
// with those of the resource's other courses (its cousins).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/types/TypeDomaine.h"
#include "model/values/AssociationCardinalDomaine.h"
#include "placement/engine/Contrainte.h"

namespace orv {

class TContexteEvalCours;
class TRequetesSites;

// A journey between two sites as the engine reads it: kind 0 none, 1 slots, 2 days, 3 a
// special code (1, 2 or 4).
struct TypeTrajetSites {
    uint8_t Genre = 0;
    int32_t Valeur = 0;
    // A higher kind first, then a higher value.
    bool PlusLongQue(const TypeTrajetSites& A) const {
        return Genre != A.Genre ? Genre > A.Genre : Valeur > A.Valeur;
    }
};

// The journey from site A to site B read from the travel records: a duration in minutes
// becomes ceil(minutes x places per hour / 60) slots; -2147483647, -2147483646 and
// -2147483645 are the codes 1, 2 and 4; any other negative duration is a number of days.
TypeTrajetSites TrajetEntreSites(TRequetesSites* ARequetes, uint32_t ASiteA, uint32_t ASiteB);

// (week offset, grid day) reached from the cousin's grid day by ADelta days, moved onto a
// working day: towards the cousin when ADelta <= 0 goes back, away from it otherwise.
// AJoursOuvres: the weekdays 0..6 that are worked, in order (the grid's days).
void DecalerJour(const std::vector<int32_t>& AJoursOuvres, int32_t AJourCousin, int32_t ADelta,
                 int32_t& ADecalageSemaine, int32_t& AJourGrille);

class TContrainteSite : public TContrainteCousins {
public:
    // ASitesConcernes is copied; nil: the evaluated course's sites are computed.
    TContrainteSite(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                    const TAssociationCardinalDomaine* ASitesConcernes);
    ~TContrainteSite() override;

    TypeDependancesCousinages DependancesGerees() const override {
        return {TypeDependanceCousinage::cFixe, TypeDependanceCousinage::cSynchrone};
    }
    // The inherited answer, a teacher, class, group or option, a cousin with a site over
    // its weeks (which fills FSitesDuCousin), and, but for the long trip, its day in the grid.
    bool AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) override;
    virtual bool ExigerCousinDansGrille() const { return true; }

    // The sites of a course over AWeeks; AEvalue adds, to each room whose weeks meet them,
    // the weeks outside the course's potential weeks.
    static bool SitesDuCours(TContexteEvalCours* AContexte, uint32_t ACours, const TypeDomaine& ADomaine,
                             bool AEvalue, TAssociationCardinalDomaine& ASites);

    std::unique_ptr<TAssociationCardinalDomaine> FSitesConcernes;
    std::unique_ptr<TAssociationCardinalDomaine> FSitesDuCousin;

protected:
    TContexteEvalCours* ContexteCours() const;
    TRequetesSites* RequetesSites() const;
    // The pairs (site, weeks) of a map.
    static std::vector<std::pair<uint32_t, TypeDomaine>> Paires(TAssociationCardinalDomaine& ASites);
};

// Travel time before and after a cousin on another site.
class TContrainteSiteTrajet : public TContrainteSite {
public:
    using TContrainteSite::TContrainteSite;
    void ContribuerCousinageFixe(TCousinage* ACousinage) override;
    void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace* ADiagCible) override;
};

// A forbidden range of start coordinates in one week because of a cousin.
struct TypeInterdiction {
    int32_t SemaineInterdite = 0;
    int32_t PremierJourInterdit = 0;
    int32_t DernierJourInterdit = 0;
    TypeHoraire PremierHoraireInterdit = 0;
    TypeHoraire DernierHoraireInterdit = 0;
    TCousinage* CousinageGenant = nullptr;
};
using TypeInterdictions = std::vector<TypeInterdiction>;

// Long trips of whole days, in the cousin's weeks and the weeks around them.
class TContrainteSiteTrajetLong : public TContrainteSite {
public:
    using TContrainteSite::TContrainteSite;
    TypeDependancesCousinages DependancesGerees() const override;
    bool ExigerCousinDansGrille() const override { return false; }
    void ContribuerCousinageFixe(TCousinage* ACousinage) override;
    // Contributed as a fixed cousin.
    void ContribuerCousinageHorsDomaine(TCousinage* ACousinage, bool AEstSelf) override;
    bool Finaliser() override { return true; }
    void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace* ADiagCible) override;

    TypeInterdictions FInterdictions;  // grown by 30
    int32_t FNbInterdictions = 0;

private:
    void AjouterInterdiction(int32_t ASemaine, const TypeCoordGrille& ADebut, const TypeCoordGrille& AFin,
                             TCousinage* ACousinage);
};

// Site changes only on breaks.
class TContrainteSitePauses : public TContrainteSite {
public:
    using TContrainteSite::TContrainteSite;
    ~TContrainteSitePauses() override;
    void Initialiser() override;
    void ContribuerCousinageFixe(TCousinage* ACousinage) override;
    void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace* ADiagCible) override;

    TypeIntegerParSemaine FSiteParSemaine;  // the course's site; -1 several, 0 none
    std::unique_ptr<TIntegerParSemaineParPlace> FDistancesCousinHaut;  // the nearest cousin after
    std::unique_ptr<TIntegerParSemaineParPlace> FDistancesCousinBas;   // the nearest cousin before
    std::vector<int32_t> FPauses;

private:
    void StockerDistance(std::unique_ptr<TIntegerParSemaineParPlace>& ATable, const TypeCoordGrille& ACoord,
                         uint32_t ASiteCousin, const TypeDomaine& ADomaine, int32_t ADistance);
};

// A limited number of site changes a day.
class TContrainteSiteNbChangements : public TContrainteSite {
public:
    using TContrainteSite::TContrainteSite;
    void Initialiser() override;
    void ContribuerCousinageFixe(TCousinage* ACousinage) override;
    void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace* ADiagCible) override;

    // One per (start coordinate of the evaluation grid, slot of the day): per week the site
    // at that slot, 0 free, -1 several.
    std::vector<TypeIntegerParSemaine> FOccupation;
    TypeDomaine FDomaineAvecSite;
    TypeIntegerParSemaine FSiteParSemaine;
    int32_t FSeuil = 0;

private:
    TypeIntegerParSemaine* Cellule(const TypeCoordGrille& ACoord, TypeHoraire AHoraire);
};

// The shared generation: nothing without site management or without a site for the
// course; else one constraint per evaluated resource of category cParSuperposition whose
// genre the kind concerns.
class TMetaContrainteSite : public TMetaContrainte {
public:
    TypeListeContraintes GenererContraintes(TContexteEval* AContexte) const override;

protected:
    virtual bool Condition(TContexteEvalCours* AContexte) const {
        (void)AContexte;
        return true;
    }
    virtual bool GenreConcerne(TContexteEvalCours* AContexte, TypeGenreRessource AGenre) const;
    virtual bool AjouterHorsDomaine() const { return false; }
    virtual std::unique_ptr<TContrainte> Creer(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                                               const TAssociationCardinalDomaine* ASites) const = 0;
};

class TMetaContrainteSiteTrajet : public TMetaContrainteSite {
protected:
    std::unique_ptr<TContrainte> Creer(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                                       const TAssociationCardinalDomaine* ASites) const override;
};

class TMetaContrainteSiteTrajetLong : public TMetaContrainteSite {
protected:
    bool Condition(TContexteEvalCours* AContexte) const override;
    bool AjouterHorsDomaine() const override { return true; }
    std::unique_ptr<TContrainte> Creer(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                                       const TAssociationCardinalDomaine* ASites) const override;
};

class TMetaContrainteSitePauses : public TMetaContrainteSite {
protected:
    bool Condition(TContexteEvalCours* AContexte) const override;
    std::unique_ptr<TContrainte> Creer(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                                       const TAssociationCardinalDomaine* ASites) const override;
};

class TMetaContrainteSiteNbChangements : public TMetaContrainteSite {
protected:
    bool Condition(TContexteEvalCours* AContexte) const override;
    bool GenreConcerne(TContexteEvalCours* AContexte, TypeGenreRessource AGenre) const override;
    std::unique_ptr<TContrainte> Creer(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                                       const TAssociationCardinalDomaine* ASites) const override;
};

}  // namespace orv
