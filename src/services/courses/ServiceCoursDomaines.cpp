// The weeks of courses: a course gains or loses weeks, potential weeks or occurrences (a
// placed course is lifted off the grid, changed and placed again, its remaining weeks at
// their place and state, its added weeks at that place or another), its relations follow
// and their resources learn which of their weeks changed. And the weeks in which one
// resource takes part in courses, a group with its components, a room group room by room.
#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <vector>

#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesCours.h"
#include "model/queries/RequetesRessources.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/DroitsUtilisateurs.h"
#include "placement/constraints/ControlesModificationCours.h"
#include "placement/constraints/PlacementCours.h"
#include "placement/engine/Diagnostics.h"
#include "placement/model/AppelsLocauxServices.h"
#include "placement/model/ParenteCours.h"
#include "placement/model/SupEdite.h"
#include "placement/ops/OperationUtilisateur.h"
#include "placement/ops/Parcours.h"
#include "placement/ops/ProtectionEleves.h"
#include "services/courses/ServiceCours.h"
#include "services/courses/ServiceCoursCompactage.h"
#include "services/frame/ResultatBaseOV.h"

namespace orv {

namespace {

// The product of two week sets is their intersection, so an empty set on either side meets
// nothing. A relation without weeks therefore fails the period test in
// MettreAJourRelationSelonParam and gains no weeks there.
bool DomainesSeRencontrent(TypeDomaine A, TypeDomaine B) {
    return !(A * B).EstVide();
}

// Separates the courses whose relation is deleted once its last week goes from those that keep the
// empty relation: a fixed child or a parent.
bool CoursMobileOuSimple(const TypeCours& ACours) {
    return ACours.CoursMobile || ACours.ParenteCours == TypeParenteCours::CoursSimple;
}

// These kinds are treated as carrying groups with them: weeks withdrawn from one are also
// withdrawn from a linked group in the same course, and a change to one ends with a check of the
// course's relations.
bool GenrePromotion(TypeGenreRessource AGenre) {
    return AGenre == TypeGenreRessource::Classe || AGenre == TypeGenreRessource::TD ||
           AGenre == TypeGenreRessource::Option;
}

// The resource and the resources linked to it are told that these weeks changed, when
// the course is placed or when forced.
void MarquerSemainesModifiees(const TContexteAppel& AAppel, TBaseXiOV& ABase, uint32_t ARessource,
                              TypeDomaine ASemaines, bool AForce, bool ACoursPlace) {
    if ((AForce || ACoursPlace) && !ASemaines.EstVide())
        MettreAJourDomaineModifieParService(AAppel, ABase, ARessource, true, ASemaines);
}

}  // namespace

// ---------------------------------------------------------------------------
// The weeks of courses

Ref<IResultat> TServiceCours::ModifierDomainesTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                                      const TypeParamModifExistenceCours& AParamModif,
                                                      bool AAvecHistorique,
                                                      TNumero<TXiMotifAnnulation> ANumeroMotifAnnulation,
                                                      TTableauNumeros<TXiCours>& ATableauCoursDest,
                                                      TypeOptionOperationTableau AOption) {
    // Emptied before anything can raise, so an exception that leaves this method does not leave
    // the caller with numbers from an earlier call.
    ATableauCoursDest.clear();
    const auto operation = EnregistrerOperation(TypeOperationUtilisateur::TO_CoursPeriode);
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(true, collecteur);
    collecteur->SetTable(FCours);
    // Only the courses changed name the course that carries them afterwards.
    std::vector<uint32_t> changes;
    // Each course goes through its own DansTransaction call in ModifierDomainesCours, so a refused
    // course is recorded and the loop carries on with the next. The number kept in changes is the
    // course that carries the weeks afterwards, which can differ from n after a split or a merge.
    for (const uint32_t n : ATableauCours) {
        try {
            const uint32_t d = ModifierDomainesCours(n, AParamModif, AAvecHistorique, ANumeroMotifAnnulation);
            collecteur->AjouterSucces();
            changes.push_back(d);
            Journaliser(TypeOperationUtilisateur::TO_CoursPeriode, n);
        } catch (const Exception& e) {
            // AjouterSucces sits in the same try as the change, so what the collector itself
            // raises also arrives here. That must leave the method instead of being recorded as
            // the failure of one course.
            if (EstRefusDuCollecteur(e, collecteur.get())) throw;
            collecteur->AjouterExceptionArticle(e, n, AOption);
        }
    }
    // Changing a later course can compact its family and absorb a course recorded earlier in the
    // loop, so the numbers are checked for existence only once all the changes are done.
    std::vector<uint32_t> existants;
    FCours->FiltrerArticlesExistants(changes, existants);
    for (const uint32_t n : existants) ATableauCoursDest.append(n);
    Ref<IResultat> resultat;
    collecteur->DonnerResultat(resultat, AOption);
    return resultat;
}

uint32_t TServiceCours::ModifierDomainesCours(uint32_t ANumeroCours,
                                              const TypeParamModifExistenceCours& AParam,
                                              bool AAvecHistorique, uint32_t ANumeroMotifAnnulation) {
    const auto operation = EnregistrerOperation(TypeOperationUtilisateur::TO_CoursPeriode);
    return DansTransaction([&] {
        // A request must carry at least one week to add or remove, actual or potential, or a
        // positive number of occurrences. Zero or a negative NouvNbSeances means that the count is
        // not asked to change.
        if (AParam.DPAAjouter.EstVide() && AParam.DPAEnlever.EstVide() && AParam.DCAAjouter.EstVide() &&
            AParam.DCAEnlever.EstVide() && AParam.NouvNbSeances <= 0)
            LeverRefus<TResultatBaseModificationImpossible>();
        if (!DroitModifierDesCours(Appelant())) LeverRefus<TResultatBaseModificationImpossible>();
        // The returned pointer is dropped: the call is there for its existence check, made before
        // the history is written for this number.
        FCours->GetPointeurArticleExistant(ANumeroCours);
        // The history receives the weeks the caller asked to remove, before ModifierExistenceCours
        // cuts its own copy of the parameter. Being written inside the transaction, it shares the
        // fate of the change.
        if (AAvecHistorique)
            HistoriserAnnulationCours(ANumeroCours, AParam.DCAEnlever, ANumeroMotifAnnulation);
        uint32_t resultat = ANumeroCours;
        // A false answer can come after the course was already lifted off the grid, so it is
        // turned into an exception that leaves through DansTransaction rather than into a normal
        // return.
        if (!ModifierExistenceCours(ANumeroCours, AParam, resultat))
            LeverRefus<TResultatBaseAnnulationTraitementAvecErreur>();
        return resultat;
    });
}

// Runs in a fixed order: engine check, lifting if needed, change of the course and its relations,
// siblings and parent, placing again, then compaction. It returns false when the check refuses or
// the lifting fails. ADest receives the course to go on with, which is not necessarily the one
// passed in. It opens no transaction itself and relies on the caller's.
bool TServiceCours::ModifierExistenceCours(uint32_t ANumeroCours, const TypeParamModifExistenceCours& AParam,
                                           uint32_t& ADest) {
    ADest = ANumeroCours;
    // The change goes ahead only when the engine's check allows it and finds something to
    // change; the parameter comes back cut to what changes.
    TypeParamModifExistenceCours p = AParam;
    {
        // The traversal is shared by the service's methods, several of which move it. The block
        // ends the saved position right after the check, before the placing and relation calls
        // below use the same traversal.
        TParcoursPlanning::TSauvegarde sauvegarde(*FParcours);
        FParcours->PositionnerCours(ANumeroCours);
        if (TesterModificationExistenceCours(*FParcours, p, true) != cModifExistenceAutorisee) return false;
    }
    // Taken by value because the course is rewritten, and possibly split, further down. The state,
    // place and weeks from before the change are still needed to place it again.
    const TypeCours c = *FCours->GetPointeurArticleExistant(ANumeroCours);
    const auto& temps = *BaseOV()->ObjetRequis<TParametresTemps>();
    const int32_t placeIndefinie = temps.PlaceIndefinie();
    // Only a placed course that gains weeks or changes its count is lifted. With 10 weeks placed,
    // asking for 12 occurrences lifts it, while asking for 10, or only removing weeks, changes it
    // where it stands.
    const bool lever = EstPlace(c) && ((p.NouvNbSeances >= 1 && p.NouvNbSeances != c.NombreSemaines) ||
                                       !p.DCAAjouter.EstVide());
    // Read before the lifting, which can change the course's family. The former parent still has
    // to be compacted at the end, even if the course no longer belongs to it.
    const uint32_t pereAvant =
        c.ParenteCours == TypeParenteCours::CoursFils ? CoursPereOuLuiMeme(ANumeroCours) : 0;
    const TypeEtatCours etatAvant = c.Etat;
    const int32_t placeAvant = c.Place;
    // The weeks that go back to the old place. A replacement of the period keeps none of them, so
    // the set starts empty and only added weeks are placed again.
    TypeDomaine reste = p.RemplacementPeriode ? TypeDomaine() : c.DomaineCours;

    // Through a pointer rather than a std::optional: GCC at -O1 takes the reference an optional
    // suspension holds for read unset on the way out, which CI's optimised step refuses.
    std::unique_ptr<TSuspensionCompactageCours> suspension;
    uint32_t courant = ANumeroCours;
    if (lever) {
        // Compaction stays off from the lifting to the reset after the last placing. The numbers
        // held in courant and parties must not be merged into other courses in between.
        suspension = std::make_unique<TSuspensionCompactageCours>(*BaseOV());
        // Placing at the undefined place is how the course is lifted. The lifted course may carry
        // a new number: the one in the placing result is preferred, the returned one is the
        // fallback, and zero or a number that no longer exists ends in a refusal.
        TypeResultatPose pose;
        const uint32_t x = PoserCours(Appel(), *BaseOV(), ANumeroCours, APoser, uint32_t(placeIndefinie),
                                      pose, true, false, c.DomainePotentiel, false, c.DomainePotentiel);
        courant = pose.NumCoursPose != 0 ? pose.NumCoursPose : x;
        if (courant == 0 || !FCours->ArticleExiste(courant)) return false;
    }
    // A parent's change goes to its first child and reaches the others as siblings.
    if (FCours->EstCoursPere(courant))
        if (const TCardinalDynArray fils = CoursFils(courant); !fils.isEmpty()) courant = fils.front();
    // A lifted course no longer counts as placed, so lever is also passed as the force flag.
    // Without it MarquerSemainesModifiees would skip the resources, although their weeks on the
    // grid do change.
    AppliquerParamModifExistence(courant, p, lever, true);

    const TypeCours apres = *FCours->GetPointeurArticleExistant(courant);
    if (apres.ParenteCours == TypeParenteCours::CoursFils) {
        if (apres.CoursMobile) {
            TypeParamModifExistenceCours q;
            q.PeriodeAffichage = p.PeriodeAffichage;
            q.DPAAjouter = p.DPAAjouter;
            q.DPAEnlever = p.DPAEnlever;
            // Computed before the weeks exchanged between siblings are added to q. If the request
            // changes no potential weeks itself, the siblings' potential weeks move but their
            // relations are left as they are.
            const bool avecRelations = !q.DPAAjouter.EstVide() || !q.DPAEnlever.EstVide();
            // The weeks one mobile child takes are no longer open to its siblings, and those
            // it gives up become open to them.
            if (apres.Fractionnement != TypeGenreFractionnement::Superposable) {
                // If this child takes week 12 and gives up week 20, its siblings lose 12 from
                // their potential weeks and gain 20. Superposable children may share weeks, so
                // nothing is exchanged between them.
                q.DPAEnlever = q.DPAEnlever + p.DCAAjouter;
                q.DPAAjouter = q.DPAAjouter + p.DCAEnlever;
            }
            if (!(q.DPAAjouter + q.DPAEnlever + q.DCAAjouter + q.DCAEnlever).EstVide()) {
                TCardinalDynArray freres;
                BaseOV()->ObjetRequis<TRequetesCours>()->GetCoursFreres(courant, freres);
                for (const uint32_t f : freres) AppliquerParamModifExistence(f, q, false, avecRelations);
            }
        }
        // Done after the siblings, so that the parent is recomputed from children that all have
        // their new weeks. CoursPereOuLuiMeme can answer the course itself, which must not be
        // treated as its own parent.
        if (const uint32_t pere = CoursPereOuLuiMeme(courant); pere != 0 && pere != courant) {
            TCompactageServiceCours(*this).RecalculerCoursPere(pere);
            MAJRelationsCoursPourPere(pere);
        }
    }

    // When nothing was lifted, the caller's number is kept, even if the change went through the
    // first child of a parent.
    uint32_t resultat = ANumeroCours;
    if (lever) {
        if (!p.RemplacementPeriode) reste = reste - p.DCAEnlever;
        const auto nombrePlaces = temps.NombrePlacesSemaine();
        // Of the added weeks, those in which the place is neither blocked for the course nor,
        // unless allowed, a public holiday.
        const auto ajoutees = [&](uint32_t ACours, int32_t APlace) {
            // A place outside 0 to nombrePlaces - 1 yields no weeks at all, and the test comes
            // before the place is used to query the diagnostics.
            if (APlace < 0 || APlace >= nombrePlaces) return TypeDomaine();
            TValPlaces valeurs{uint32_t(nombrePlaces)};
            TDiagnostics diagnostics{uint32_t(nombrePlaces), BaseOV()};
            TypeResultatEvaluationCours evaluation;
            EvaluerPlacesCours(*BaseOV(), ACours, cDomainePlein, &valeurs, &diagnostics, false, true,
                               p.PlacementSurJourFerie, false, {}, {}, evaluation);
            // Asked to add weeks 10, 11 and 12 with 11 blocked at this place, the set becomes 10
            // and 12. If 12 is a public holiday and holidays are not allowed, only 10 is left.
            TypeDomaine x = p.DCAAjouter - diagnostics.DomaineBloquantCours(
                                               uint32_t(APlace), TypeGenreDomaine::DDomainePotentiel);
            if (!p.PlacementSurJourFerie)
                x = x - diagnostics.DomaineFerieCours(uint32_t(APlace), TypeGenreDomaine::DDomainePotentiel);
            return x;
        };
        std::vector<uint32_t> parties;
        // Places some weeks in the state the course had before the lifting. NumCoursPose is filled
        // in when the placing left it at zero, so callers can use it directly. Every number
        // involved is kept in parties, including the part split off, because their relations are
        // trimmed afterwards.
        const auto poser = [&](uint32_t ACours, int32_t APlace, TypeDomaine ASemaines, bool AForce) {
            TypeResultatPose pose;
            const uint32_t x = PoserCours(Appel(), *BaseOV(), ACours, etatAvant, uint32_t(APlace), pose, true,
                                          AForce, ASemaines, false, ASemaines);
            if (pose.NumCoursPose == 0) pose.NumCoursPose = x != 0 ? x : ACours;
            parties.insert(parties.end(), {pose.NumCoursPose, pose.NumCoursHorsFraction, ACours});
            return pose;
        };
        // If no week can be placed below, the lifted course itself is the result and stays off the
        // grid.
        resultat = courant;
        if (p.PlaceFutur == placeIndefinie) {
            // The remaining and the added weeks go to the same place in one placing: the
            // course stays one course wherever every week could be placed.
            const TypeDomaine x = ajoutees(courant, placeAvant);
            // A course on weeks 3, 4 and 5 that loses 5 and gains 8 and 9, with 9 blocked, is
            // placed again on 3, 4 and 8.
            const TypeDomaine semaines = (p.RemplacementPeriode ? TypeDomaine() : reste) + x;
            if (!semaines.EstVide()) resultat = poser(courant, placeAvant, semaines, false).NumCoursPose;
        } else if (p.RemplacementPeriode) {
            // Nothing returns to the old place here. The added weeks go to the new one, and if all
            // of them are blocked there the course remains unplaced.
            const TypeDomaine x = ajoutees(courant, p.PlaceFutur);
            if (!x.EstVide()) resultat = poser(courant, p.PlaceFutur, x, false).NumCoursPose;
        } else {
            // The added weeks left unplaced by the first placing are carried by the part split
            // off from the placed one.
            uint32_t porteur = courant;
            // Two placings are needed because the kept weeks and the added weeks end up at
            // different places. When nothing is left for the old place, the whole lifted course
            // serves as the carrier of the added weeks.
            if (!reste.EstVide()) {
                const TypeResultatPose pose = poser(courant, placeAvant, reste, false);
                resultat = pose.NumCoursPose;
                porteur = pose.NumCoursHorsFraction != 0 && FCours->ArticleExiste(pose.NumCoursHorsFraction)
                              ? pose.NumCoursHorsFraction
                              : pose.NumCoursPose;
            }
            // Forcing takes the added weeks uncut, whether blocked or on a holiday. Otherwise they
            // are evaluated for the carrier, as it stands after the first placing. When this
            // second placing happens, the course with the added weeks becomes the result in place
            // of the one with the kept weeks.
            const TypeDomaine x = p.OnForcePlacementCours ? p.DCAAjouter : ajoutees(porteur, p.PlaceFutur);
            if (!x.EstVide())
                resultat = poser(porteur, p.PlaceFutur, x, p.OnForcePlacementCours).NumCoursPose;
        }
        // The placing splits off the weeks it could not place, and the part placed kept its
        // relations over every week of the course: each fixed part's relations are cut to
        // its own weeks.
        for (const uint32_t k : parties) {
            // The list can hold the same number twice, a zero where nothing was split off, or a
            // course that is gone, so absence is tolerated here. Mobile courses and parents are
            // passed over, as their relations may span more than the weeks of one placing.
            const TypeCours* partie = FCours->GetPointeurArticle(k, TModeArticleAbsent::Nul);
            if (!partie || partie->CoursMobile || partie->ParenteCours == TypeParenteCours::CoursPere)
                continue;
            const TypeDomaine semaines = partie->DomaineCours;
            std::vector<uint32_t> relations;
            FRelationsCours->ListerRelationsDuCours(k, relations);
            // A relation on weeks 3, 4 and 5 of a part that keeps 3 and 4 is sent through
            // ModifierRelationCours; one already within the part's weeks is not touched. The call
            // passes the relation's own weeks, so the cutting is left to that method.
            for (const uint32_t r : relations)
                if (const TypeDomaine d = FRelationsCours->GetPointeurArticleExistant(r)->DomaineRelation;
                    !(d - semaines).EstVide())
                    ModifierRelationCours(r, d);
        }
    }
    // Must come before the two compactions below, which would do nothing while compaction is
    // suspended.
    suspension.reset();
    if (resultat != 0 && FCours->ArticleExiste(resultat) &&
        FCours->GetPointeurArticleExistant(resultat)->ParenteCours != TypeParenteCours::CoursSimple) {
        // The course's present family is compacted first, then the one it came from. The first
        // compaction may already have removed the former parent, hence the existence test before
        // the second.
        resultat = CompacterSiActif(resultat);
        if (pereAvant != 0 && FCours->ArticleExiste(pereAvant)) CompacterSiActif(pereAvant);
    }
    // Compacting the former parent can in turn absorb the course just found, so the result is
    // tested once more before it is handed back.
    ADest = resultat != 0 && FCours->ArticleExiste(resultat) ? resultat : courant;
    return true;
}

// Applies the parts of the request one after the other to a single course, then to its relations
// if asked. Each step reads the course afresh, because the step before has rewritten it; a copy
// kept across steps would undo the earlier ones.
void TServiceCours::AppliquerParamModifExistence(uint32_t ANumeroCours,
                                                 const TypeParamModifExistenceCours& AParam, bool AForce,
                                                 bool AAvecRelations) {
    const auto lire = [&] { return *FCours->GetPointeurArticleExistant(ANumeroCours); };
    // The requested count is compared with the count from before the steps. Asking for 10 on a
    // course that had 10 writes nothing, even if adding or removing weeks has moved the count
    // meanwhile.
    const int32_t occurrencesAvant = lire().NombreSemaines;
    if (!AParam.DCAAjouter.EstVide())
        AppliquerDomainesCours(ANumeroCours, {}, lire().DomaineCours + AParam.DCAAjouter, 0);
    if (!AParam.DCAEnlever.EstVide()) {
        const TypeCours c = lire();
        const TypeDomaine reste = c.DomaineCours - AParam.DCAEnlever;
        // An empty set tells AppliquerDomainesCours to leave the weeks alone, so this case works
        // on the count instead. An unplaced mobile course with 8 occurrences and no weeks, asked
        // to lose 3, goes down to 5.
        if (!reste.EstVide())
            AppliquerDomainesCours(ANumeroCours, {}, reste, 0);
        else  // never a negative count: 0 leaves the field
            AppliquerDomainesCours(
                ANumeroCours, {}, {},
                std::max(0, c.NombreSemaines - int32_t(AParam.DCAEnlever.NombreSemaines())));
    }
    // Potential weeks are added before others are removed at the end, so a week present in both
    // sets ends up removed.
    if (!AParam.DPAAjouter.EstVide())
        AppliquerDomainesCours(ANumeroCours, lire().DomainePotentiel + AParam.DPAAjouter, {}, 0);
    if (AParam.NouvNbSeances > 0 && AParam.NouvNbSeances != occurrencesAvant)
        AppliquerDomainesCours(ANumeroCours, {}, {}, AParam.NouvNbSeances);
    if (!AParam.DPAEnlever.EstVide())
        AppliquerDomainesCours(ANumeroCours, lire().DomainePotentiel - AParam.DPAEnlever, {}, 0);
    if (!AAvecRelations) return;
    // The list is taken once, but updating the relation of a class can delete that of a linked
    // group further along it. Each relation is therefore tested before it is updated.
    std::vector<uint32_t> relations;
    FRelationsCours->ListerRelationsDuCours(ANumeroCours, relations);
    for (const uint32_t r : relations)
        if (FRelationsCours->ArticleExiste(r)) MettreAJourRelationSelonParam(r, AParam, AForce);
}

// An empty set or a zero count means that the field is left as it is. When weeks are given, the
// count passed in is ignored and worked out from them.
void TServiceCours::AppliquerDomainesCours(uint32_t ANumeroCours, TypeDomaine ADomainePotentiel,
                                           TypeDomaine ADomaineCours, int32_t ANombreSemaines) {
    TypeCours c = *FCours->GetPointeurArticleExistant(ANumeroCours);
    if (!ADomaineCours.EstVide()) {
        const auto semaines = int32_t(ADomaineCours.NombreSemaines());
        // A placed mobile course takes the weeks and their number but keeps its potential weeks.
        // An unplaced one with 8 occurrences given weeks 3 and 4 goes to 10 and its weeks are not
        // written.
        if (c.CoursMobile && EstPlace(c)) {
            ANombreSemaines = semaines;
        } else if (c.CoursMobile) {
            // An unplaced mobile course takes more occurrences, not weeks.
            ANombreSemaines = semaines + c.NombreSemaines;
            ADomaineCours = TypeDomaine();
        } else {
            // A fixed course has no freedom beyond its weeks: given 3, 4 and 7, it gets those as
            // both its weeks and its potential weeks, and a count of 3.
            ANombreSemaines = semaines;
            ADomainePotentiel = ADomaineCours;
        }
    }
    if (!ADomainePotentiel.EstVide()) c.DomainePotentiel = ADomainePotentiel;
    if (!ADomaineCours.EstVide()) c.DomaineCours = ADomaineCours;
    if (ANombreSemaines != 0) c.NombreSemaines = ANombreSemaines;
    FCours->ModifierArticle(ANumeroCours, c);
}

// Translates a change of the course into a change of one relation. A mobile course's relations
// follow its potential weeks, a fixed course's follow its actual weeks. The display period limits
// only the additions; withdrawals apply to every relation passed in.
void TServiceCours::MettreAJourRelationSelonParam(uint32_t ANumeroRelation,
                                                  const TypeParamModifExistenceCours& AParam, bool AForce) {
    const TypeRelationCours r = *FRelationsCours->GetPointeurArticleExistant(ANumeroRelation);
    const TypeCours& c = *FCours->GetPointeurArticleExistant(r.NumeroCours);
    const bool rencontre = DomainesSeRencontrent(r.DomaineRelation, AParam.PeriodeAffichage);
    TypeDomaine ajout, retrait;
    if (c.CoursMobile) {
        if (rencontre) ajout = AParam.DPAAjouter;
        retrait = AParam.DPAEnlever;
    } else {
        // When weeks are moved rather than added, only a relation present in the weeks left behind
        // follows. Moving week 5 to week 9, a relation on 5 and 6 may gain 9, while one on 6 and 7
        // does not.
        const bool deplacementSansRetrait = AParam.DeplacementDomaineAEnleverVersDomaineAJouter &&
                                            !DomainesSeRencontrent(r.DomaineRelation, AParam.DCAEnlever);
        if (rencontre && !deplacementSansRetrait) ajout = AParam.DCAAjouter;
        retrait = AParam.DCAEnlever;
    }
    AppliquerDomainesRelation(ANumeroRelation, ajout, retrait, AForce);
}

// Cuts the additions to what the resource can take, writes the relation, tells the resource which
// weeks changed, and finally passes a withdrawal on to a linked group. Withdrawals are not
// filtered by availability or protection, so the result can be smaller than asked but the removal
// still happens.
void TServiceCours::AppliquerDomainesRelation(uint32_t ANumeroRelation, TypeDomaine AAjout,
                                              TypeDomaine ARetrait, bool AForce) {
    const TypeRelationCours r = *FRelationsCours->GetPointeurArticleExistant(ANumeroRelation);
    const uint32_t n = r.NumeroCours, x = r.NumeroRessource;
    const TypeCours c = *FCours->GetPointeurArticleExistant(n);
    AAjout = AAjout * cDomainePlein;
    ARetrait = ARetrait * cDomainePlein;
    if (!AAjout.EstVide()) AAjout = DomaineAjoutRessourcePossible(n, x, AAjout);
    if (TProtectionEleves(*FParcours).RessourceEstProtegee(x)) AAjout = TypeDomaine();
    if (!AAjout.EstVide() && r.Genre == TypeGenreRessource::Salle) {
        // A room group gives a course no more rooms in a week than it has.
        auto* salles = BaseOV()->ObjetRequis<TRequetesSalles>();
        // The limit applies whether the relation names the group or one of its rooms. A room that
        // belongs to no group gives 0, hence k is 0 and no limit is applied.
        const uint32_t groupe = salles->NumeroEstGroupeDeSalles(x) ? x : salles->GroupeDeSalle(x);
        const int32_t k = groupe != 0 ? FRessources->GetPointeurArticleExistant(groupe)->NombreSalles : 0;
        if (k > 1) {
            TypeEnsembleCardinal membres;
            salles->SallesDuGroupe(groupe, membres);
            // Indexed directly by week number from 1 to 53, so slot 0 stays unused.
            std::array<int32_t, 56> parSemaine{};
            std::vector<uint32_t> relations;
            FRelationsCours->ListerRelationsDuCours(n, relations);
            for (const uint32_t s : relations) {
                const TypeRelationCours& rs = *FRelationsCours->GetPointeurArticleExistant(s);
                // Relations to the group and to its rooms count together. With two rooms, the
                // group on weeks 3 and 4 and one room on 4 and 5, week 4 already has two and is
                // taken out of the additions, while 3 and 5 remain possible.
                if (rs.NumeroRessource != groupe && !membres.Contains(rs.NumeroRessource)) continue;
                for (int32_t w = 1; w <= 53; ++w)
                    if (rs.DomaineRelation.Contient(w)) ++parSemaine[size_t(w)];
            }
            for (int32_t w = 1; w <= 53; ++w)
                if (parSemaine[size_t(w)] >= k) AAjout.EnleverSemaine(w);
        }
    }
    // The weeks that are in one set but not in both. Adding 3 and 4 while removing 4 and 5 gives 3
    // and 5.
    const TypeDomaine changees = (AAjout + ARetrait) - (AAjout * ARetrait);
    const bool place = EstPlace(c);
    // Withdrawn weeks are reported from the old relation, before it is rewritten or deleted. Added
    // weeks are reported further down, from the relation as actually stored.
    if (!ARetrait.EstVide())
        MarquerSemainesModifiees(Appel(), *BaseOV(), x, r.DomaineRelation * changees, AForce, place);
    const TypeDomaine nouveau = (r.DomaineRelation + AAjout) - ARetrait;
    bool existe = true;
    if (nouveau.EstVide() && CoursMobileOuSimple(c)) {
        SupprimerRelationCours(ANumeroRelation, false);
        existe = false;
    } else if (nouveau.EstVide()) {
        // A fixed child's or a parent's relation stays, without weeks.
        TypeRelationCours vide = r;
        vide.DomaineRelation = TypeDomaine();
        FRelationsCours->ModifierArticle(ANumeroRelation, vide);
    } else if (nouveau != r.DomaineRelation) {
        // ModifierRelationCours may not leave the relation in place, so its existence is read
        // again before the added weeks are reported from it.
        ModifierRelationCours(ANumeroRelation, nouveau);
        existe = FRelationsCours->ArticleExiste(ANumeroRelation);
    }
    if (!AAjout.EstVide() && existe)
        MarquerSemainesModifiees(
            Appel(), *BaseOV(), x,
            FRelationsCours->GetPointeurArticleExistant(ANumeroRelation)->DomaineRelation * changees, AForce,
            place);
    // The search stops at the first group relation linked to this resource, which
    // RetirerSemainesRelationsLiees signals by answering true.
    if (!ARetrait.EstVide() && GenrePromotion(r.Genre)) {
        std::vector<uint32_t> relations;
        FRelationsCours->ListerRelationsDuCours(n, relations);
        for (const uint32_t s : relations)
            if (FRelationsCours->ArticleExiste(s) && RetirerSemainesRelationsLiees(s, x, ARetrait)) break;
    }
}

// The answer says whether a linked group was found, not whether its weeks changed: a linked group
// that had none of the withdrawn weeks still answers true and ends the caller's search.
bool TServiceCours::RetirerSemainesRelationsLiees(uint32_t ANumeroRelation, uint32_t ANumeroRessource,
                                                  TypeDomaine ARetrait) {
    const TypeRelationCours s = *FRelationsCours->GetPointeurArticleExistant(ANumeroRelation);
    if (s.Genre != TypeGenreRessource::Groupe) return false;
    {
        // The link test moves the shared traversal, so its position is restored before the
        // relation is changed.
        TParcoursPlanning::TSauvegarde sauvegarde(*FParcours);
        if (!FParcours->RessourcesLiees(s.NumeroRessource, ANumeroRessource)) return false;
    }
    const TypeDomaine nouveau = s.DomaineRelation - ARetrait;
    const TypeCours& c = *FCours->GetPointeurArticleExistant(s.NumeroCours);
    if (nouveau.EstVide() && CoursMobileOuSimple(c))
        SupprimerRelationCours(ANumeroRelation, false);
    else if (nouveau != s.DomaineRelation)
        ModifierRelationCours(ANumeroRelation, nouveau);
    return true;
}

// Returns the part of the asked weeks in which the resource is free for this course. Intersecting
// with the request guarantees that no week comes back that was not asked for.
TypeDomaine TServiceCours::DomaineAjoutRessourcePossible(uint32_t ANumeroCours, uint32_t ANumeroRessource,
                                                         TypeDomaine AAjout) {
    if (AAjout.EstVide()) return AAjout;
    TParcoursPlanning::TSauvegarde sauvegarde(*FParcours);
    // The course and the resource must be set on the traversal first: the free-week calculation is
    // given neither and reads them through the edition object built on it.
    FParcours->PositionnerCours(ANumeroCours);
    FParcours->PositionnerRessource(ANumeroRessource);
    TSupEdite edition(*FParcours, Appelant());
    return AAjout * edition.CalculerSemainesLibres(false, AAjout, 0, 0);
}

// ---------------------------------------------------------------------------
// The weeks of one resource in courses

Ref<IResultat> TServiceCours::ModifierDomaineRessourceTableau(
    const TTableauNumeros<TXiCours>& ATableauCours, TNumero<TXiRessource> ANumeroRessource,
    const TypeParamModifDomaineRessource& AParamModif, int32_t& ANbCoursModifies,
    TypeOptionOperationTableau AOption) {
    ANbCoursModifies = 0;
    const auto operation = EnregistrerOperation(TypeOperationUtilisateur::TO_CoursPeriodeRessource);
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    collecteur->SetTable(FCours);
    // A parent stands for its children, each changed once; the parents are brought up to
    // date once each afterwards.
    std::set<uint32_t> aChanger, peres;
    // This pass runs outside any try, so a course that cannot be read stops the call before
    // anything is changed. With parent 10 and its child 11 both in the table, and 12 as the other
    // child, the children 11 and 12 are changed once each and 10 is updated once.
    for (const uint32_t n : ATableauCours) {
        const TypeCours& c = *FCours->GetPointeurArticleExistant(n);
        if (c.ParenteCours == TypeParenteCours::CoursPere) {
            for (const uint32_t f : CoursFils(n)) aChanger.insert(f);
            peres.insert(n);
        } else if (c.ParenteCours == TypeParenteCours::CoursFils) {
            aChanger.insert(n);
            if (const uint32_t pere = CoursPereOuLuiMeme(n); pere != 0 && pere != n) peres.insert(pere);
        } else {
            aChanger.insert(n);
        }
    }
    for (const uint32_t n : aChanger) {
        try {
            const auto operationCours =
                EnregistrerOperation(TypeOperationUtilisateur::TO_CoursPeriodeRessource);
            // A false answer is raised inside the transaction, so a course whose components were
            // only partly changed is refused as a whole. The count that follows is of children and
            // simple courses changed, not of entries in the input table.
            DansTransaction([&] {
                TParcoursPlanning::TSauvegarde sauvegarde(*FParcours);
                if (!ModifierDomaineRessourceCourant(n, ANumeroRessource, AParamModif))
                    LeverRefus<TResultatBaseModificationImpossible>();
            });
            collecteur->AjouterSucces();
            ++ANbCoursModifies;
        } catch (const Exception& e) {
            if (EstRefusDuCollecteur(e, collecteur.get())) throw;
            collecteur->AjouterExceptionArticle(e, n, AOption);
        }
    }
    Ref<IResultat> resultat;
    collecteur->DonnerResultat(resultat, AOption);
    for (const uint32_t p : peres) {
        if (!FCours->ArticleExiste(p)) continue;
        // The relations are brought up to date while the course is still a parent, since
        // compaction may turn it into a simple course.
        if (FCours->EstCoursPere(p)) MAJRelationsCoursPourPere(p);
        CompacterSiActif(p);
    }
    return resultat;
}

// Cuts the request in place to what is permitted and possible, and answers false when nothing
// remains. The order matters: rights, then the reference weeks, then locked weeks, and the search
// for free weeks last, on what is left.
bool TServiceCours::PreparerParamModifDomaineRessource(uint32_t ANumeroCours, uint32_t ANumeroRessource,
                                                       TypeParamModifDomaineRessource& AParam) {
    const TypeCours c = *FCours->GetPointeurArticleExistant(ANumeroCours);
    FRessources->GetPointeurArticleExistant(ANumeroRessource);
    TSupEdite edition(*FParcours, Appelant());
    // Who may not change courses, or whom the protections keep from this resource in this
    // course, may neither add nor remove it.
    const bool droit = DroitModifierDesCours(Appelant()) &&
                       !edition.ModificationRessourceDuCoursRefusee(ANumeroRessource, ANumeroCours);
    if (!droit) AParam.DRCAAjouter = AParam.DRCAEnlever = TypeDomaine();
    const TypeDomaine verrouillees = SemainesVerrouillees();
    if (!AParam.DRCAEnlever.EstVide() && !AParam.RemplacementRessource) {
        const std::vector<uint32_t> relations = RelationsRessourceCours(ANumeroRessource, ANumeroCours);
        if (!relations.empty()) {
            // Checks whether the withdrawal would take the resource out of the course altogether.
            // On a fixed course only its own weeks count: a relation on 3, 4 and 9 in a course on
            // 3 and 4 that loses 3 and 4 is left with nothing. Without the right to remove the
            // resource, the withdrawal is dropped but the additions stay.
            TypeDomaine reste =
                FRelationsCours->GetPointeurArticleExistant(relations.front())->DomaineRelation -
                AParam.DRCAEnlever;
            if (!c.CoursMobile) reste = reste * c.DomaineCours;
            if (reste.EstVide() && !edition.PeutRetirerRessourceDuCours(ANumeroRessource, ANumeroCours,
                                                                        cDomainePlein - verrouillees))
                AParam.DRCAEnlever = TypeDomaine();
        }
    }
    const TypeDomaine potentiel =
        c.CoursMobile ? DomainePotentielDeReference(ANumeroCours) : c.DomainePotentiel;
    AParam.DRCAAjouter = AParam.DRCAAjouter * potentiel;
    AParam.DRCAEnlever = AParam.DRCAEnlever * potentiel;
    if (AParam.DRCAAjouter.EstVide() && AParam.DRCAEnlever.EstVide()) return false;
    AParam.DRCAAjouter = AParam.DRCAAjouter - verrouillees;
    AParam.DRCAEnlever = AParam.DRCAEnlever - verrouillees;
    const TypeDomaine possible =
        DomaineAjoutRessourcePossible(ANumeroCours, ANumeroRessource, AParam.DRCAAjouter);
    // Without partial assignment, one occupied week refuses everything: asked for 3, 4 and 5 with
    // 4 taken, the answer is false, whereas partial assignment goes on with 3 and 5. Locked weeks
    // were removed just before, so they do not count as a shortfall.
    if (!AParam.AffecterPartiellement && possible != AParam.DRCAAjouter) return false;
    AParam.DRCAAjouter = possible;
    return !AParam.DRCAAjouter.EstVide() || !AParam.DRCAEnlever.EstVide();
}

// The parameter is taken by value because the preparation cuts it for this course, and the caller
// uses the same request for the next one. False makes the caller raise, which matters because some
// components may already have been changed by then.
bool TServiceCours::ModifierDomaineRessourceCourant(uint32_t ANumeroCours, uint32_t ANumeroRessource,
                                                    TypeParamModifDomaineRessource AParam) {
    if (!PreparerParamModifDomaineRessource(ANumeroCours, ANumeroRessource, AParam)) return false;
    const TypeRessource x = *FRessources->GetPointeurArticleExistant(ANumeroRessource);
    std::vector<uint32_t> ressources;
    if (x.Genre == TypeGenreRessource::Groupe) {
        TParcoursPlanning::TSauvegarde sauvegarde(*FParcours);
        FParcours->PositionnerRessource(ANumeroRessource);
        FParcours->ParcourirComposantesRessource(
            [&](TParcoursPlanning& AParcours, void*) {
                ressources.push_back(AParcours.RessourceCourante());
                return false;
            },
            nullptr);
    }
    ressources.push_back(ANumeroRessource);
    // Sorting puts equal numbers side by side, which unique needs. A component reached twice would
    // otherwise be changed twice.
    std::sort(ressources.begin(), ressources.end());
    ressources.erase(std::unique(ressources.begin(), ressources.end()), ressources.end());
    const bool groupeDeSalles = TRequetesSalles::EstGroupeDeSalles(x);
    TypeParamModifExistenceCours vide;
    // The full period makes the meeting test in MettreAJourRelationSelonParam succeed for any
    // relation that has weeks. Left empty, it would discard every addition.
    vide.PeriodeAffichage = cDomainePlein;
    bool reponse = true;
    for (const uint32_t y : ressources) {
        const TypeCours c = *FCours->GetPointeurArticleExistant(ANumeroCours);
        const bool place = EstPlace(c);
        if (groupeDeSalles) {
            const auto sallesDuCours = [&] {
                std::vector<uint32_t> liste;
                for (const uint32_t r : RelationsRessourceCours(y, ANumeroCours))
                    if (FRelationsCours->GetPointeurArticleExistant(r)->Genre == TypeGenreRessource::Salle)
                        liste.push_back(r);
                return liste;
            };
            // A relation deleted by its update counts as having no weeks, so the difference
            // between before and after is still right.
            const auto semaines = [&](uint32_t r) {
                return FRelationsCours->ArticleExiste(r)
                           ? FRelationsCours->GetPointeurArticleExistant(r)->DomaineRelation
                           : TypeDomaine();
            };
            if (!AParam.DRCAAjouter.EstVide()) {
                // Each asked week goes to the first relation that lacks it; the weeks every
                // relation holds make one more relation, up to the group's number of rooms.
                TypeDomaine reste = AParam.DRCAAjouter;
                const std::vector<uint32_t> relations = sallesDuCours();
                // What a relation really gained is subtracted, not what it was offered. In a group
                // of three free rooms with relations on 1, 2 and on 1, asking for 1, 2 and 3 gives
                // 3 to the first and 2 to the second; week 1 then makes a third relation.
                for (const uint32_t r : relations) {
                    if (reste.EstVide()) break;
                    TypeParamModifExistenceCours q = vide;
                    if (place || !c.CoursMobile) q.DCAAjouter = reste;
                    if (c.CoursMobile) q.DPAAjouter = reste;
                    const TypeDomaine avant = semaines(r);
                    MettreAJourRelationSelonParam(r, q, false);
                    reste = reste - (semaines(r) - avant);
                }
                if (!reste.EstVide() && AParam.CreerSiInexistante &&
                    int32_t(relations.size()) < x.NombreSalles) {
                    if (place) reste = DomaineAjoutRessourcePossible(ANumeroCours, y, reste);
                    TNumero<TXiRelationCours> cree;
                    if (!reste.EstVide()) CreerRelationCours(ANumeroCours, y, reste, true, cree);
                }
            }
            if (!AParam.DRCAEnlever.EstVide()) {
                TypeDomaine reste = AParam.DRCAEnlever;
                const std::vector<uint32_t> relations = sallesDuCours();
                // Goes from the last relation to the first, the reverse of adding, and takes each
                // week from one relation only. With relations on 1, 2 and on 1, withdrawing 1 and
                // 2 empties the second of week 1, then takes 2 from the first, which keeps 1.
                for (auto it = relations.rbegin(); it != relations.rend() && !reste.EstVide(); ++it) {
                    TypeParamModifExistenceCours q = vide;
                    if (c.CoursMobile)
                        q.DPAEnlever = reste;
                    else
                        q.DCAEnlever = reste;
                    const TypeDomaine avant = semaines(*it);
                    MettreAJourRelationSelonParam(*it, q, false);
                    reste = reste - (avant - semaines(*it));
                }
            }
            EmboiterRelationsGroupeDeSalles(ANumeroCours, ANumeroRessource);
            continue;
        }
        const std::vector<uint32_t> relations = RelationsRessourceCours(y, ANumeroCours);
        if (!relations.empty()) {
            TypeParamModifExistenceCours q = vide;
            if (c.CoursMobile) {
                q.DPAAjouter = AParam.DRCAAjouter;
                q.DPAEnlever = AParam.DRCAEnlever;
                if (place) q.DCAAjouter = AParam.DRCAAjouter;
            } else {
                q.DCAAjouter = AParam.DRCAAjouter;
                q.DCAEnlever = AParam.DRCAEnlever;
            }
            MettreAJourRelationSelonParam(relations.front(), q, false);
        } else if (!AParam.DRCAAjouter.EstVide() && AParam.CreerSiInexistante) {
            const bool groupe =
                FRessources->GetPointeurArticleExistant(y)->Genre == TypeGenreRessource::Groupe;
            // A group's weeks are taken as prepared, while those of any other resource are first
            // cut to its own free weeks.
            TypeDomaine d = groupe ? AParam.DRCAAjouter
                                   : DomaineAjoutRessourcePossible(ANumeroCours, y, AParam.DRCAAjouter);
            // A component does not come back over the weeks the course already has it
            // through a resource linked to it.
            if (x.Genre == TypeGenreRessource::Groupe) {
                TParcoursPlanning::TSauvegarde sauvegarde(*FParcours);
                std::vector<uint32_t> toutes;
                FRelationsCours->ListerRelationsDuCours(ANumeroCours, toutes);
                for (const uint32_t r : toutes) {
                    const TypeRelationCours& rel = *FRelationsCours->GetPointeurArticleExistant(r);
                    // A component asked for on 3, 4 and 5, in a course where a linked resource
                    // already holds 4, is created on 3 and 5. Its own relations and those of room
                    // groups take no part in this reduction.
                    if (rel.NumeroRessource == y ||
                        TRequetesSalles::EstGroupeDeSalles(
                            *FRessources->GetPointeurArticleExistant(rel.NumeroRessource)))
                        continue;
                    if (FParcours->RessourcesLiees(y, rel.NumeroRessource)) d = d - rel.DomaineRelation;
                }
            }
            TNumero<TXiRelationCours> cree;
            if (!d.EstVide()) CreerRelationCours(ANumeroCours, y, d, true, cree);
        } else if (!AParam.DRCAAjouter.EstVide()) {
            // Weeks to add, but no relation to extend and no permission to create one, count as a
            // failure. Having only weeks to withdraw from a resource the course does not have is
            // not one.
            reponse = false;
        }
    }
    // Run once, after all the components have been changed, so that the relations are checked in
    // their final state and not between two components.
    if (x.Genre == TypeGenreRessource::Groupe || GenrePromotion(x.Genre)) {
        TParcoursPlanning::TSauvegarde sauvegarde(*FParcours);
        VerifierRelationsCours(*FParcours, ANumeroCours, true);
    }
    return reponse;
}

// Moves weeks toward the earlier relations of a room group, comparing each relation with the one
// before it. Relations on 1, 2 and on 2, 3 become 1, 2, 3 and 2. A moved week was absent from the
// receiving relation, so the number of rooms held in each week does not change.
void TServiceCours::EmboiterRelationsGroupeDeSalles(uint32_t ANumeroCours, uint32_t ANumeroGroupe) {
    if (!BaseOV()->ObjetRequis<TRequetesSalles>()->NumeroEstGroupeDeSalles(ANumeroGroupe)) return;
    if (!FCours->ArticleExiste(ANumeroCours) || FCours->EstCoursPere(ANumeroCours)) return;
    std::vector<uint32_t> relations;
    for (const uint32_t r : RelationsRessourceCours(ANumeroGroupe, ANumeroCours))
        if (FRelationsCours->GetPointeurArticleExistant(r)->Genre == TypeGenreRessource::Salle)
            relations.push_back(r);
    if (relations.empty()) return;
    uint32_t precedente = relations.front();
    for (size_t i = 1; i < relations.size(); ++i) {
        const uint32_t r = relations[i];
        // Both relations are copied because both may be written, and the later one may be deleted
        // before the earlier one receives its weeks.
        TypeRelationCours rel = *FRelationsCours->GetPointeurArticleExistant(r);
        TypeRelationCours prec = *FRelationsCours->GetPointeurArticleExistant(precedente);
        const TypeDomaine exces = rel.DomaineRelation - prec.DomaineRelation;
        bool supprimee = false;
        if (!exces.EstVide()) {
            rel.DomaineRelation = rel.DomaineRelation - exces;
            if (rel.DomaineRelation.EstVide()) {
                SupprimerRelationCours(r, false);
                supprimee = true;
            } else {
                FRelationsCours->ModifierArticle(r, rel);
            }
            prec.DomaineRelation = prec.DomaineRelation + exces;
            FRelationsCours->ModifierArticle(precedente, prec);
        }
        // After a deletion the reference stays on the earlier relation, so that the next one is
        // compared with a relation that still exists.
        if (!supprimee) precedente = r;
    }
}

}  // namespace orv
