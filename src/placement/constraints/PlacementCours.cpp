/*
 * Moves courses on and off the timetable, and evaluates the places a course could take. Placing
 * goes through TPlacementCours, which checks locks, unplaces the courses in the way, splits the
 * course when only some of its weeks move, writes the record, then refreshes parent, siblings and
 * compaction. Compaction is suspended while that object lives and resumed by its destructor, so
 * the free functions finish their own work after it is gone. Evaluation reads the base without
 * placing anything: it builds a context and its constraints, then turns findings and values into
 * tables, a best place or the diagnostics of one place. Course numbers may change through
 * splitting and compaction, so callers must go on with the numbers returned.
 */
#include "placement/constraints/PlacementCours.h"

#include <algorithm>
#include <memory>

#include "model/interfaces/IServiceCours.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/RelationsCours.h"
#include "model/queries/RequetesCours.h"
#include "model/schema/BaseXiOV.h"
#include "placement/constraints/FamillesContraintes.h"
#include "placement/engine/Contexte.h"
#include "placement/engine/ContexteEvalCours.h"
#include "placement/engine/DiagnosticPlaceCours.h"
#include "placement/engine/Diagnostics.h"
#include "placement/engine/EvaluateurCours.h"
#include "placement/engine/Evaluation.h"
#include "placement/engine/Grille.h"

namespace orv {

namespace {

// Bit 5 of Familles, that is the value 32, marks a course that has moved; PoserCoursSimpleOuFils
// sets and clears it.
constexpr TypeSmallSet cMarqueDeplace = TypeSmallSet(1u << 5);

bool PoserEtatNonPlace(TypeEtatCours AEtat) {
    return AEtat == EnEchec || AEtat == APoser || AEtat == NonPlacable;
}

int32_t PoserPlaceIndefinie(TBaseXiOV& ABase) {
    return ABase.ObjetRequis<TParametresTemps>()->PlaceIndefinie();
}

// A child gives its parent's number. A missing course, a course that is not a child, or a child
// whose parent is not found gives the number received.
uint32_t PoserPereOuLuiMeme(TBaseXiOV& ABase, uint32_t ACours) {
    const TypeCours* c = ABase.ObjetRequis<TXiCours>()->GetPointeurArticle(ACours, TModeArticleAbsent::Nul);
    if (c && c->ParenteCours == TypeParenteCours::CoursFils)
        if (const uint32_t pere = ABase.ObjetRequis<TXiRelationParenteCours>()->GetCoursPere(ACours))
            return pere;
    return ACours;
}

}  // namespace

TPlacementCours::TPlacementCours(const TContexteAppel& AAppel, TBaseXiOV& ABase,
                                 bool AAutoriserModifCoursVerrouilles, TypeDomaine ADomaineTraitement)
    : FBase(ABase),
      FParcours(ABase, AAppel),
      FParente(FParcours),
      FAutoriserModificationCoursVerrouilles(AAutoriserModifCoursVerrouilles),
      FDomaineTraitement(ADomaineTraitement) {
    // Placing splits courses and keeps working with the numbers of the parts, so compaction waits
    // until the destructor.
    SuspendreCompactageCours(FBase);
}

TPlacementCours::~TPlacementCours() {
    ReprendreCompactageCours(FBase);
    // Suspensions can nest: if compaction is still suspended after this one is lifted, an outer
    // placement is in progress and nothing is compacted here.
    if (CompactageCoursSuspendu(FBase) || FCoursDeposes.Count() == 0) return;
    TCardinalDynArray cours;
    // A course recorded when it was unplaced may have disappeared since, through a later split or
    // compaction, so only the numbers still in the table are compacted.
    for (uint32_t c : FCoursDeposes)
        if (FBase.ObjetRequis<TXiCours>()->ArticleExiste(c)) cours.append(c);
    TCardinalDynArray resultat;
    CompacterCoursTableau(FParcours.Appel(), cours, resultat);
}

// Handles a simple course or a child, not a parent. It settles the weeks, clears the way, splits
// the course if some sessions stay behind, then writes the record and updates what depends on it.
// A refusal is not an error: the result carries the requested number in NumCoursPose, and the
// course keeps its place. A course absent from the table gives an empty result instead.
TypeResultatPose TPlacementCours::PoserCoursSimpleOuFils(uint32_t ANumeroCours, TypeEtatCours AEtatChoisi,
                                                         uint32_t ANP, TypeDomaine ADomaineChoisi,
                                                         TypeOptionsPose AOptions, bool ADeposerGenants,
                                                         bool APourPlacementManuel,
                                                         TypeDomaine ADomaineSelfGenantFixe) {
    (void)AOptions;  // carried down to every placing; no step reads them
    TXiCours& table = *FBase.ObjetRequis<TXiCours>();
    TypeResultatPose r;
    TypeCours c;
    if (!table.EssayerLireArticle(ANumeroCours, c)) return r;
    // Refusals report the number the caller gave, even if the work has since moved on to a part
    // with another number.
    const auto refuser = [&r, ANumeroCours]() {
        r.NumCoursPose = ANumeroCours;
        return r;
    };

    // Without permission, an Impose course refuses any change, while a TjsPose course can still
    // move and only refuses to be unplaced.
    if (!FAutoriserModificationCoursVerrouilles) {
        if (c.Etat == Impose) return refuser();
        if (c.Etat == TjsPose && PoserEtatNonPlace(AEtatChoisi)) return refuser();
    }
    uint32_t cours = ANumeroCours;
    r.NumCours = cours;
    FParcours.PositionnerCours(cours);

    const bool vers = EtatCoursPlace(AEtatChoisi);
    const bool depuis = EtatCoursPlace(c.Etat);
    // Encodes the transition: 0 stays unplaced, 1 is placed, 2 is unplaced, 3 moves from one
    // placing to another. The steps below choose their work from this value.
    const int h = (vers ? 1 : 0) + (depuis ? 2 : 0);
    ADomaineChoisi = ADomaineChoisi * cDomainePlein;
    // A course cannot take more weeks than it has sessions: with 3 sessions and weeks 4 to 10
    // requested, it keeps 4, 5 and 6. The cut comes before the intersection with the potential
    // weeks, so a week lost there is not replaced by a later one; callers wanting every session
    // placed should pass potential weeks.
    if ((h == 1 || h == 3) && c.NombreSemaines < ADomaineChoisi.NombreSemaines())
        ADomaineChoisi = TMethodesDomaine::PremieresSemaines(ADomaineChoisi, c.NombreSemaines);

    TypeDomaine ancien;
    bool fractionne = false;
    // Between two unplaced states only the state and place change: no blocker is sought and the
    // weeks stay as they are. Asking for the state it already has is refused.
    if (h == 0) {
        if (c.Etat == AEtatChoisi) return refuser();
        ancien = c.DomaineCours;
    } else {
        // Unplacing can only concern weeks the course holds, whereas placing can use any of its
        // potential weeks. If nothing remains, the request is refused before anything is written.
        ADomaineChoisi = ADomaineChoisi * (h == 2 ? c.DomaineCours : c.DomainePotentiel);
        if (ADomaineChoisi.EstVide()) return refuser();
        ancien = c.DomaineCours;

        if (vers) {
            // Only a placing looks for blockers, and over the weeks just retained, so a course in
            // the way in other weeks is left alone.
            const TypeNumerosEtDomaines genants = TEvaluateurCours::GetGenantsDirects(
                cours, ADomaineChoisi, ANP, ADomaineSelfGenantFixe, APourPlacementManuel, false, &FBase);
            if (!genants.empty()) {
                if (!ADeposerGenants ||
                    !DeposerGenants(cours, genants, APourPlacementManuel, ADomaineSelfGenantFixe))
                    return refuser();
                // Unplacing the blockers may have split this very course and changed its number,
                // and it also moved FParcours. The record and the position are both taken again
                // before going on.
                if (!table.EssayerLireArticle(cours, c)) return refuser();
                FParcours.PositionnerCours(cours);
            }
        }

        // By default the part to detach is the set of chosen weeks, with one session per week.
        // This serves a first placing, an unplacing, and the move of a course that is not mobile.
        TypeDomaine fraction = ADomaineChoisi;
        int32_t n = fraction.NombreSemaines();
        // A mobile course that moves trades weeks. With potential weeks 1 to 10, weeks 1 to 4 held
        // and 4 to 5 chosen, libres is 5 to 10, retires is 1 to 3 and m is 1, for the new week 5.
        // The fraction becomes 1 and 4 to 10, of which weeks 1 and 4 are held, so n is 2: two
        // sessions move to weeks 4 and 5, and the rest keeps weeks 2 and 3.
        if (vers && c.CoursMobile && depuis) {
            const TypeDomaine p = c.DomainePotentiel * FDomaineTraitement;
            const TypeDomaine libres = p - c.DomaineCours;
            const TypeDomaine retires = (c.DomaineCours - ADomaineChoisi) * p;
            // Counts the chosen weeks the course does not hold yet. Each must be paid for by a
            // session given up elsewhere, hence the m first weeks of retires in the fraction.
            const int32_t m =
                ADomaineChoisi.NombreSemaines() - (c.DomaineCours * ADomaineChoisi).NombreSemaines();
            // A superposable course allowed to share weeks with itself takes its whole potential
            // within the treated weeks, without the trade.
            if (c.Fractionnement == TypeGenreFractionnement::Superposable &&
                !ADomaineSelfGenantFixe.EstVide())
                fraction = p;
            else
                fraction = ADomaineChoisi + libres + TMethodesDomaine::PremieresSemaines(retires, m);
            n = (fraction * c.DomaineCours).NombreSemaines();
        }
        if (n > 0) {
            uint32_t dans = 0, hors = 0;
            // The split counts only if it gives two distinct, non-zero numbers. Otherwise the
            // course goes on whole under its own number.
            if (FractionnerCoursParService(FParcours.Appel(), cours, fraction, n, dans, hors) && dans != 0 &&
                hors != 0 && dans != hors) {
                fractionne = true;
                r.NumCoursDansFraction = dans;
                r.NumCoursHorsFraction = hors;
                // The rest of the method works on the part inside the fraction; the part outside
                // keeps the former place. The record is read again because the split rewrote it,
                // and ancien restarts from the weeks of this part so that the moved test below
                // compares like with like.
                cours = dans;
                r.NumCours = PoserPereOuLuiMeme(FBase, dans);
                FParcours.PositionnerCours(cours);
                if (!table.EssayerLireArticle(cours, c)) return refuser();
                ancien = c.DomaineCours;
            }
        }
        // An unplaced mobile course gives up its weeks, since its next placing may choose others.
        // A course that is not mobile keeps the chosen weeks even when unplaced.
        if (vers || !c.CoursMobile)
            c.DomaineCours = ADomaineChoisi;
        else
            c.DomaineCours = {};
    }

    c.Etat = AEtatChoisi;
    c.Place = int32_t(ANP);
    // Any earlier reason for failure concerned the previous state and is cleared with it.
    c.RaisonEchec = TypeRaisonEchec::Indetermine;
    table.ModifierArticle(cours, c);

    // A move from one placing to another skips this step; in the other transitions the parent's
    // state is derived again from its children. It has to follow the write, as MettreAJourEtatPere
    // reads the children from the table.
    if (h != 3 && c.ParenteCours == TypeParenteCours::CoursFils)
        if (const uint32_t pere = FBase.ObjetRequis<TXiRelationParenteCours>()->GetCoursPere(cours))
            MettreAJourEtatPere(FBase, pere);

    // Read back so that the moved mark is computed on the stored record and the second write does
    // not undo what has happened to it meanwhile.
    table.LireArticle(cours, c);
    // The course counts as moved if its place differs from AnciennePlace or, for a placed course,
    // if its weeks differ from those it had before this call.
    const bool deplace =
        c.AnciennePlace != c.Place || (EtatCoursPlace(c.Etat) && !(c.DomaineCours == ancien));
    // Only bit 5 changes: Familles 3 becomes 35 when the course has moved, and 35 goes back to 3
    // when it has not.
    const TypeSmallSet familles =
        deplace ? TypeSmallSet(c.Familles | cMarqueDeplace) : TypeSmallSet(c.Familles & ~cMarqueDeplace);
    // The second write is skipped when the mark is already right.
    if (familles != c.Familles) {
        c.Familles = familles;
        table.ModifierArticle(cours, c);
    }

    // Mobile siblings share the parent's weeks, so taking or freeing some changes what the others
    // may use. Superposable children are left out of this update.
    if (h != 0 && c.ParenteCours == TypeParenteCours::CoursFils && c.CoursMobile &&
        c.Fractionnement != TypeGenreFractionnement::Superposable)
        FParente.MettreAJourDomainesPotentielsDesFils(cours);

    // Compaction may answer with another number, which becomes the current one. After a split,
    // NumCours keeps the value set at that point, the inside part or its parent.
    const uint32_t compacte = CompacterCours(FParcours.Appel(), cours);
    FParcours.PositionnerCours(compacte);
    if (!fractionne) r.NumCours = compacte;
    r.NumCoursPose = compacte;
    return r;
}

// Works in two passes so that a refusal leaves the timetable untouched: all the blockers are
// checked before the first is unplaced. ANumeroCours is updated when the course blocks itself and
// gets split.
bool TPlacementCours::DeposerGenants(uint32_t& ANumeroCours, const TypeNumerosEtDomaines& AGenants,
                                     bool APourPlacementManuel, TypeDomaine ADomaineSelfGenantFixe) {
    TXiCours& table = *FBase.ObjetRequis<TXiCours>();
    for (const TypeNumeroEtDomaine& g : AGenants) {
        // A course in its own way is acceptable only when the caller gave weeks in which it may
        // block itself; a locked blocker stops the whole operation.
        if (g.Numero == ANumeroCours && ADomaineSelfGenantFixe.EstVide()) return false;
        const TypeCours* c = table.GetPointeurArticle(g.Numero, TModeArticleAbsent::Nul);
        if (c && EtatCoursVerrouille(c->Etat)) return false;
    }
    const uint32_t indefinie = uint32_t(PoserPlaceIndefinie(FBase));
    for (const TypeNumeroEtDomaine& g : AGenants) {
        // Looked up again for each blocker, because unplacing an earlier one may have removed or
        // rewritten this record.
        const TypeCours* c = table.GetPointeurArticle(g.Numero, TModeArticleAbsent::Nul);
        if (!c) continue;
        // The parent is recorded rather than the child, and before the unplacing, while the link
        // can still be read. The destructor compacts these courses.
        FCoursDeposes.Add(PoserPereOuLuiMeme(FBase, g.Numero));
        // Only the weeks in the way are given up: a blocker held in weeks 1 to 10 and in the way
        // in 4 to 6 keeps its other weeks, as a separate part. Blockers are not unplaced in
        // cascade.
        const TypeResultatPose interne =
            PoserCoursSimpleOuFils(g.Numero, APoser, indefinie, c->DomaineCours * g.Domaine,
                                   TypeOptionsPose{TypeOptionPose::cExtraireCours}, false,
                                   APourPlacementManuel, ADomaineSelfGenantFixe);
        // the course in its own way goes on as the part that kept its place
        if (g.Numero == ANumeroCours && interne.NumCoursHorsFraction != 0)
            ANumeroCours = interne.NumCoursHorsFraction;
    }
    return true;
}

void TPlacementCours::DeposerFils(uint32_t ANumeroPere, TypeDomaine ACadre, bool APourPlacementManuel) {
    TXiCours& table = *FBase.ObjetRequis<TXiCours>();
    TCardinalDynArray fils;
    // The children are listed once, before the loop, since unplacing them can split them and
    // change the list.
    FBase.ObjetRequis<TRequetesCours>()->GetCoursFils(ANumeroPere, fils);
    const uint32_t indefinie = uint32_t(PoserPlaceIndefinie(FBase));
    for (uint32_t f : fils) {
        const TypeCours* c = table.GetPointeurArticle(f, TModeArticleAbsent::Nul);
        // Children already unplaced, or placed only outside the frame, stay as they are.
        if (!c || !EtatCoursPlace(c->Etat) || c->DomaineCours.EstDisjoint(ACadre)) continue;
        // The potential weeks passed here are wider than needed; PoserCoursSimpleOuFils intersects
        // them with the weeks held when it unplaces.
        PoserCoursSimpleOuFils(f, APoser, indefinie, c->DomainePotentiel * ACadre,
                               TypeOptionsPose{TypeOptionPose::cExtraireCours}, true, APourPlacementManuel,
                               {});
    }
}

// Spreads the chosen weeks over the children, as a parent is not placed by itself. The returned
// result is that of the last child handled; an absent course or one that is not a parent gives an
// empty result.
TypeResultatPose TPlacementCours::PoserCoursPere(uint32_t ANumeroCours, TypeEtatCours AEtatChoisi,
                                                 uint32_t ANP, TypeDomaine ADomaineChoisi,
                                                 TypeOptionsPose AOptions, bool ADeposerGenants,
                                                 bool APourPlacementManuel) {
    TypeResultatPose r;
    TXiCours& table = *FBase.ObjetRequis<TXiCours>();
    TypeCours pere;
    if (!table.EssayerLireArticle(ANumeroCours, pere) || pere.ParenteCours != TypeParenteCours::CoursPere)
        return r;
    const TypeDomaine cadre = pere.DomainePotentiel * FDomaineTraitement;
    // Done before the query below, which looks for unplaced children: those just freed must be
    // among them.
    DeposerFils(ANumeroCours, cadre, APourPlacementManuel);

    TypeEnsembleEtatsCours nonPlaces;
    nonPlaces.Inclure(EnEchec);
    nonPlaces.Inclure(APoser);
    nonPlaces.Inclure(NonPlacable);
    TCardinalDynArray fils;
    FBase.ObjetRequis<TRequetesCours>()->GetCoursFilsSelonEtatEtDomaine(ANumeroCours, nonPlaces,
                                                                        ADomaineChoisi, fils);
    // With no child to place, the parent's own number is returned and nothing more is written.
    if (fils.isEmpty()) {
        r.NumCoursPose = ANumeroCours;
        return r;
    }
    TypeDomaine reste = ADomaineChoisi * cDomainePlein;
    for (uint32_t f : fils) {
        TypeCours c;
        if (!table.EssayerLireArticle(f, c)) continue;
        // A child that is not mobile has its own weeks and takes only those among the chosen ones.
        // It does not draw on reste.
        if (!c.CoursMobile) {
            r = PoserCoursSimpleOuFils(f, AEtatChoisi, ANP, c.DomaineCours * ADomaineChoisi, AOptions,
                                       ADeposerGenants, APourPlacementManuel, {});
            continue;
        }
        if (reste.EstVide()) break;
        // Mobile children are served in list order from what remains: with weeks 1 to 6 and
        // children of 2 and 3 sessions, the first gets 1 and 2, the second 3 to 5, and week 6 is
        // left for the next.
        const TypeDomaine semaines = TMethodesDomaine::PremieresSemaines(reste, c.NombreSemaines);
        r = PoserCoursSimpleOuFils(f, AEtatChoisi, ANP, semaines, AOptions, ADeposerGenants,
                                   APourPlacementManuel, {});
        // The weeks offered are removed whatever the child's answer, so two mobile children are
        // not offered the same week.
        reste = reste - semaines;
    }
    return r;
}

// Entry point shared by the PoserCours overloads. It sends parents and other courses to their own
// method, then tidies the numbers once the placement object is destroyed.
void PoserCoursDetaille(const TContexteAppel& AAppel, TBaseXiOV& ABase, uint32_t ANumeroCours,
                        TypeEtatCours AEtatChoisi, uint32_t ANP, TypeDomaine ADomaineChoisi,
                        TypeOptionsPose AOptions, bool ALeVerrouillageEstActif,
                        TypeDomaine ADomaineTraitement, bool ADeposerGenants, bool APourPlacementManuel,
                        TypeDomaine ADomaineSelfGenantFixe, TypeResultatPose& AResultat) {
    AResultat = {};
    TXiCours& table = *ABase.ObjetRequis<TXiCours>();
    const TypeCours* c = table.GetPointeurArticle(ANumeroCours, TModeArticleAbsent::Nul);
    if (!c) {
        // An absent course is not an error: its number is simply handed back.
        AResultat.NumCoursPose = ANumeroCours;
        return;
    }
    {
        // The enclosing block matters: the destructor must resume compaction before CompacterCours
        // is called below. Locked courses may be changed only by a manual placement, and only
        // while locking is inactive.
        TPlacementCours placement(AAppel, ABase, APourPlacementManuel && !ALeVerrouillageEstActif,
                                  ADomaineTraitement);
        if (c->ParenteCours == TypeParenteCours::CoursPere) {
            placement.PoserCoursPere(ANumeroCours, AEtatChoisi, ANP, ADomaineChoisi, AOptions,
                                     ADeposerGenants, APourPlacementManuel);
            // The results of the children are dropped; the caller asked about the parent and gets
            // its number.
            AResultat.NumCoursPose = ANumeroCours;
        } else {
            AResultat = placement.PoserCoursSimpleOuFils(ANumeroCours, AEtatChoisi, ANP, ADomaineChoisi,
                                                         AOptions, ADeposerGenants, APourPlacementManuel,
                                                         ADomaineSelfGenantFixe);
        }
    }
    AResultat.NumCoursPose = CompacterCours(AAppel, AResultat.NumCoursPose);
    // Compaction may have merged the two parts again. The pair is meaningful only if both still
    // exist, so one missing part clears both numbers.
    if (!table.ArticleExiste(AResultat.NumCoursDansFraction) ||
        !table.ArticleExiste(AResultat.NumCoursHorsFraction)) {
        AResultat.NumCoursDansFraction = 0;
        AResultat.NumCoursHorsFraction = 0;
    }
}

void PoserCours(const TContexteAppel& AAppel, TBaseXiOV& ABase, uint32_t ANumeroCours,
                TypeEtatCours AEtatChoisi, uint32_t ANP, TypeDomaine ADomaineChoisi, TypeOptionsPose AOptions,
                bool ALeVerrouillageEstActif, TypeDomaine ADomaineTraitement, bool ADeposerGenants,
                bool APourPlacementManuel, TypeResultatPose& AResultat) {
    // The empty last domain means that the course may not count on blocking itself: finding it
    // among its own blockers leads to a refusal.
    PoserCoursDetaille(AAppel, ABase, ANumeroCours, AEtatChoisi, ANP, ADomaineChoisi, AOptions,
                       ALeVerrouillageEstActif, ADomaineTraitement, ADeposerGenants, APourPlacementManuel,
                       TypeDomaine{}, AResultat);
}

uint32_t PoserCours(const TContexteAppel& AAppel, TBaseXiOV& ABase, uint32_t ANumeroCours,
                    TypeEtatCours AEtat, uint32_t APlace, TypeResultatPose& AResultat,
                    bool AAutoriserModifCoursVerrouilles, bool AForce, TypeDomaine ADomaineATraiter,
                    bool ALeVerrouillageEstActif, TypeDomaine ADomainePotentiel) {
    // An empty potential domain stands for no limit, so all the weeks are treated.
    const TypeDomaine traitement = ADomainePotentiel.EstVide() ? cDomainePlein : ADomainePotentiel;
    // AForce becomes the permission to unplace blockers, and AAutoriserModifCoursVerrouilles
    // becomes the manual placement flag. That flag also reaches the evaluator, and locked courses
    // still refuse if ALeVerrouillageEstActif is true.
    PoserCoursDetaille(AAppel, ABase, ANumeroCours, AEtat, APlace, ADomaineATraiter, TypeOptionsPose{},
                       ALeVerrouillageEstActif, traitement, AForce, AAutoriserModifCoursVerrouilles,
                       TypeDomaine{}, AResultat);
    return AResultat.NumCoursPose;
}

// The parent's state is the dominant one among its children. Must be called after the children are
// written, and does nothing for a course that is not a parent.
void MettreAJourEtatPere(TBaseXiOV& ABase, uint32_t ANumeroCoursPere) {
    TXiCours& table = *ABase.ObjetRequis<TXiCours>();
    TypeCours pere;
    if (!table.EssayerLireArticle(ANumeroCoursPere, pere) || pere.ParenteCours != TypeParenteCours::CoursPere)
        return;
    std::vector<uint32_t> fils;
    ABase.ObjetRequis<TXiRelationParenteCours>()->ListerCoursFils(ANumeroCoursPere, fils);
    // Starting value of the fold, and so the state a parent without children would receive;
    // ReconstruireApresConversionGrille skips such parents for that reason.
    TypeEtatCours etat = NonPlacable;
    for (uint32_t f : fils)
        if (const TypeCours* c = table.GetPointeurArticle(f, TModeArticleAbsent::Nul))
            etat = EtatCoursDominant(etat, c->Etat);
    // An unchanged state is not written again.
    if (etat == pere.Etat) return;
    pere.Etat = etat;
    table.ModifierArticle(ANumeroCoursPere, pere);
}

void ReconstruireApresConversionGrille(TBaseXiOV& ABase) {
    // Optional lookups here, unlike the required ones elsewhere: a base lacking one of these
    // objects is left alone.
    TXiCours* cours = ABase.Objet<TXiCours>();
    TXiRelationParenteCours* parentes = ABase.Objet<TXiRelationParenteCours>();
    const TParametresTemps* temps = ABase.Objet<TParametresTemps>();
    if (!cours || !parentes || !temps) return;
    // The shared diagnostics belong to the global base, so another base must not resize them. They
    // are recreated only if they exist and their number of places no longer matches the grid.
    if (&ABase == GetBaseXiOV())
        if (const TDiagnostics* d = DiagnosticsPartages();
            d && d->FNombrePlaces != uint32_t(temps->NombrePlacesSemaine()))
            CreerDiagnosticsPartages(uint32_t(temps->NombrePlacesSemaine()));
    TParcoursPlanning parcours(ABase);
    TParenteCours parente(parcours);
    std::vector<uint32_t> fils;
    for (uint32_t n : cours->ListeNumeros()) {
        const TypeCours* c = cours->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (!c || c->ParenteCours != TypeParenteCours::CoursPere) continue;
        parentes->ListerCoursFils(n, fils);
        // A parent without children has nothing to take its state from.
        if (fils.empty()) continue;
        MettreAJourEtatPere(ABase, n);
        for (uint32_t f : fils)
            if (const TypeCours* x = cours->GetPointeurArticle(f, TModeArticleAbsent::Nul);
                x && x->CoursMobile) {
                // Called once per parent, through its first mobile child, since the update covers
                // the siblings.
                parente.MettreAJourDomainesPotentielsDesFils(f);
                break;
            }
    }
}

int32_t NombreSeancesAPlacer(TBaseXiOV& ABase, uint32_t ANumeroCours, TypeDomaine& ADomaine,
                             bool AExclureImposes) {
    const TypeCours* c =
        ABase.ObjetRequis<TXiCours>()->GetPointeurArticle(ANumeroCours, TModeArticleAbsent::Nul);
    if (!c) return 0;
    if (c->ParenteCours == TypeParenteCours::CoursPere)
        return NombreSeancesAPlacerPere(ABase, ANumeroCours, ADomaine, AExclureImposes);
    // An unplaced course has all its sessions to place. For a placed one, the sessions held
    // outside ADomaine are settled: 10 sessions in weeks 1 to 10 with ADomaine 4 to 6 leave 7
    // outside, so 3 to place. ADomaine is changed only in the case of a parent.
    if (!EtatCoursPlace(c->Etat)) return c->NombreSemaines;
    return c->NombreSemaines - (c->DomaineCours - ADomaine).NombreSemaines();
}

int32_t NombreSeancesAPlacerPere(TBaseXiOV& ABase, uint32_t ANumeroCours, TypeDomaine& ADomaine,
                                 bool AExclureImposes) {
    TXiCours& table = *ABase.ObjetRequis<TXiCours>();
    const TypeCours* pere = table.GetPointeurArticle(ANumeroCours, TModeArticleAbsent::Nul);
    if (!pere) return 0;
    // Starts from all the parent's sessions and removes those that cannot or need not be placed.
    // For 10 sessions and ADomaine 1 to 6, an excluded child of 4 sessions in weeks 1 to 4 leaves
    // 6 and narrows ADomaine to 5 and 6; a child in weeks 5 to 10 then has 4 sessions outside, so
    // 2 remain.
    int32_t n = pere->NombreSemaines;
    std::vector<uint32_t> fils;
    ABase.ObjetRequis<TXiRelationParenteCours>()->ListerCoursFils(ANumeroCours, fils);
    for (uint32_t f : fils) {
        const TypeCours* c = table.GetPointeurArticle(f, TModeArticleAbsent::Nul);
        if (!c) continue;
        if (c->Compactabilite.Contient(TypeGenreCompactabilite::NonEvaluable) || c->Etat == NonPlacable ||
            (AExclureImposes && c->Etat == Impose)) {
            n -= c->NombreSemaines;
            // The weeks of an excluded child are no longer available to its siblings, so they
            // leave the caller's domain, unless the child is superposable and can share them.
            if (c->Fractionnement != TypeGenreFractionnement::Superposable)
                ADomaine = ADomaine - c->DomaineCours;
        } else {
            n -= (c->DomaineCours - ADomaine).NombreSemaines();
        }
    }
    return n;
}

std::unique_ptr<TEvaluation> CreerEvaluationCours(TBaseXiOV& ABase, uint32_t ACours, int32_t ANbJours,
                                                  int32_t ANbHoraires, bool AProtegerFilsVerrouilles,
                                                  bool APourPlacementManuel,
                                                  const TypePonderationsCalculateur& APonderations,
                                                  TypeDomaine ADomaineSelfGenantFixe, uint32_t ACoursADeposer,
                                                  std::span<const TMetaContrainteClass> AExclusions,
                                                  int32_t ADuree, TypeDomaine ADomaineEvaluation,
                                                  bool AAvecValeursPlaces) {
    std::unique_ptr<TEvaluateurCours> evaluateur =
        TEvaluateurCours::CreateComplet(AExclusions, APourPlacementManuel, AProtegerFilsVerrouilles);
    auto master = std::make_unique<TContexteMasterOV>(ANbJours, ANbHoraires, ADomaineEvaluation, &ABase);
    // Place values are switched on in the master before the evaluation is created from it. Without
    // them, only findings are of use.
    if (AAvecValeursPlaces) master->ActiverValeursPlaces(APonderations);
    TXiCours& table = *ABase.ObjetRequis<TXiCours>();
    // Takes the given course out of the grid before the evaluation is built, so that it does not
    // count as an obstacle. Zero or an absent number lifts nothing.
    if (ACoursADeposer != 0 && table.ArticleExiste(ACoursADeposer)) {
        TypeDomaine leve = ADomaineEvaluation;
        const TypeCours* c = table.GetPointeurArticle(ACours, TModeArticleAbsent::Nul);
        // a superposable copy keeps the weeks it may share with its original
        if (c && c->Fractionnement == TypeGenreFractionnement::Superposable &&
            c->NumeroCoursCopie == ACoursADeposer)
            leve = leve - ADomaineSelfGenantFixe;
        const uint32_t deposer[] = {ACoursADeposer};
        master->Deposer(deposer, leve);
    }
    std::unique_ptr<TEvaluation> evaluation =
        evaluateur->CreerEvaluation(ACours, master.get(), uint32_t(ADuree), ADomaineSelfGenantFixe);
    master.release();  // the evaluation's context owns it now
    return evaluation;
}

namespace {

// Every coordinate of the master grid into the values table: its findings forbid the
// place on their weeks, then its value is estimated per evaluated week.
// The place values read these coefficients as they are computed, so they are declared
// before a search for the best place as well as before the table is filled.
void DeclarerCoefsValeurPlace(const TypePonderationsCalculateur& APonderations) {
    // The first three coefficients follow the caller's weights, while the last is fixed.
    TValeurPlaceCours::DeclarerCoefs(APonderations[VoeuCours], APonderations[VoeuRessource],
                                     APonderations[RegroupementMatiere], 500);
}

// What the evaluation finds at ACoord, handed to AInterdire as (weeks, cause, kind, resource,
// relation): off the evaluated grid, the course over the evaluated weeks; else each symptom
// of the course, and each of a resource once for every relation of the course it holds.
template <class F>
void InterdictionsCoord(TXiRelationCours& ARelations, TEvaluation& AEvaluation, const TypeCoordGrille& ACoord,
                        TDiagnosticPlaceCours& ADiagnostic, F&& AInterdire) {
    TContexteEval& contexte = *AEvaluation.FContexte;
    // Off the evaluated grid there is no constraint to consult: a single ban covers all the
    // evaluated weeks.
    if (!contexte.FGrilleEval.Contient(ACoord)) {
        AInterdire(contexte.FDomaineEvalue, DHorsGrille, TypeGenreDiagnostic::DiagnoPourCours, 0u, 0u);
        return;
    }
    if (!AEvaluation.GetDiagnosticPlace(ACoord, &ADiagnostic, false)) return;
    for (int32_t i = 0; i < ADiagnostic.NbElements(); ++i) {
        const TypeElementDiagnostic& e = ADiagnostic.Element(i);
        // Symptoms outside 1 to 27 are passed on as DAucune: 27 is kept, 28 is not. The weeks are
        // still forbidden, only the cause is lost.
        const TypeDiagnostic cause = e.Symptome >= 1 && e.Symptome <= 27 ? e.Symptome : DAucune;
        if (e.EstSymptomeCours()) {
            AInterdire(e.Domaine, cause, TypeGenreDiagnostic::DiagnoPourCours, 0u, 0u);
            continue;
        }
        // A resource attached through two relations gives two bans with the same weeks, one per
        // relation. A relation missing from the table is skipped.
        for (uint32_t r : e.Ressource->RelationsAssociees)
            if (const TypeRelationCours* rel = ARelations.GetPointeurArticle(r, TModeArticleAbsent::Nul))
                AInterdire(e.Domaine, cause, TypeGenreDiagnostic::DiagnoPourRessource, rel->NumeroRessource,
                           r);
    }
}

void PoserRemplirValPlaces(TBaseXiOV& ABase, TEvaluation& AEvaluation, TValPlaces& AValPlaces,
                           TDiagnostics* ADiagnostics, const TypePonderationsCalculateur& APonderations,
                           bool APourPlacementManuel) {
    DeclarerCoefsValeurPlace(APonderations);
    TContexteEval& contexte = *AEvaluation.FContexte;
    TContexteMaster& master = *contexte.ContexteMaster();
    const TypeDomaine evalues = contexte.FDomaineEvalue;
    TXiRelationCours& relations = *ABase.ObjetRequis<TXiRelationCours>();
    TDiagnosticPlaceCours diagnostic(evalues, APourPlacementManuel);
    TValeurPlaceCours valeur;
    TypeParcoursGrille parcours;
    // Walks the master grid and not the evaluated one, so that places where the course does not
    // fit are forbidden too instead of being left blank.
    parcours.Init(master.GrilleMaster());
    while (parcours.MoveNext()) {
        const TypeCoordGrille& coord = parcours.Courant();
        const uint32_t place = master.CoordEnPlace(coord);
        InterdictionsCoord(relations, AEvaluation, coord, diagnostic,
                           [&](TypeDomaine ADomaine, TypeDiagnostic ACause, TypeGenreDiagnostic AGenre,
                               uint32_t ARessource, uint32_t ARelation) {
                               AValPlaces.Interdire(place, ADomaine, ACause, AGenre, ADiagnostics, ARessource,
                                                    ARelation);
                           });
        // A place off the evaluated grid has already been forbidden and has no value to compute.
        if (!contexte.FGrilleEval.Contient(coord)) continue;
        AEvaluation.GetValeurPlace(coord, &valeur, false);
        AValPlaces.IntegrerNouvelleValeur(place, valeur.EstimerAncienneValeur(evalues), evalues);
    }
}

// The weeks over which EvaluerPlacesCoursSurDomaine evaluates the course, given its potential
// weeks within ADomaine (AEvalue): empty when there is nothing to evaluate.
TypeDomaine DomaineTravailPlacesCours(TypeDomaine ADomaine, TypeDomaine AEvalue, bool APourPlacementManuel) {
    // A manual placement is evaluated over all the requested weeks, even those outside the
    // course's potential; otherwise only the potential weeks count.
    return APourPlacementManuel ? ADomaine * cDomainePlein : AEvalue;
}

// Its evaluation of the course over ATravail, as the grid of the week stands.
std::unique_ptr<TEvaluation> EvaluationPlacesCours(TBaseXiOV& ABase, const TypeCours& ACours,
                                                   uint32_t ANumeroCours, TypeDomaine ATravail,
                                                   int32_t ADureeEvaluee, bool APourPlacementManuel,
                                                   bool ASansJourFerie, bool AProtegerFilsVerrouilles,
                                                   TypeDomaine ADomaineSelfGenantFixe,
                                                   const TypePonderationsCalculateur& APonderations,
                                                   bool AAvecValeursPlaces = true) {
    TParametresTemps& temps = *ABase.ObjetRequis<TParametresTemps>();
    const int32_t nbPlaces = temps.NombrePlacesSemaine();
    // At least 1, as it divides the number of places just below: 240 places at 48 per day give 5
    // days.
    const int32_t placesParJour = std::max(1, temps.PlacesParJour());
    std::vector<TMetaContrainteClass> exclusions;
    if (ASansJourFerie) exclusions.push_back(MetaContrainteJourFerie());
    // The course this one copies, if any, is passed as the course to lift, so the copy is not
    // blocked by its original.
    return CreerEvaluationCours(ABase, ANumeroCours, nbPlaces / placesParJour, placesParJour,
                                AProtegerFilsVerrouilles, APourPlacementManuel, APonderations,
                                ADomaineSelfGenantFixe, ACours.NumeroCoursCopie, exclusions, ADureeEvaluee,
                                ATravail, AAvecValeursPlaces);
}

}  // namespace

// Fills the value and diagnostic tables, searches for the best place, or both. Either table may be
// null. If the course is absent or no week is to be evaluated, it returns early with the default
// result and the tables as they were.
void EvaluerPlacesCoursSurDomaine(TBaseXiOV& ABase, uint32_t ANumeroCours, TypeDomaine ADomaine,
                                  int32_t ADureeEvaluee, TValPlaces* AValPlaces, TDiagnostics* ADiagnostics,
                                  bool AChercherMeilleurePlace, bool APourPlacementManuel,
                                  bool ASansJourFerie, bool AProtegerFilsVerrouilles,
                                  TypeDomaine ARestriction, TypeDomaine ADomaineSelfGenantFixe,
                                  const TypePonderationsCalculateur& APonderations,
                                  TypeResultatEvaluationCours& AResultat) {
    AResultat = {};
    AResultat.NumeroCours = ANumeroCours;
    TParametresTemps& temps = *ABase.ObjetRequis<TParametresTemps>();
    const int32_t nbPlaces = temps.NombrePlacesSemaine();
    // Default for the returns that come before the search: the number of places, not a chosen
    // place.
    AResultat.Place = nbPlaces;
    TXiCours& table = *ABase.ObjetRequis<TXiCours>();
    TypeCours c;
    if (!table.EssayerLireArticle(ANumeroCours, c)) return;

    TypeDomaine evalue = c.DomainePotentiel * ADomaine;
    const TypeDomaine travail = DomaineTravailPlacesCours(ADomaine, evalue, APourPlacementManuel);
    if (travail.EstVide()) return;

    if (ADiagnostics) {
        ADiagnostics->Initialiser(c.ParenteCours == TypeParenteCours::CoursPere);
        ADiagnostics->FDomaineCours = c.DomaineCours;
        ADiagnostics->FDomainePotentiel = c.DomainePotentiel;
    }
    std::unique_ptr<TValPlaces> valeursPropres;
    TValPlaces* valeurs = AValPlaces;
    // Findings reach the diagnostics through TValPlaces::Interdire, so a caller who wants only
    // diagnostics still needs a values table; a temporary one is made.
    if (!valeurs && ADiagnostics) {
        valeursPropres = std::make_unique<TValPlaces>(uint32_t(nbPlaces));
        valeurs = valeursPropres.get();
    }
    if (valeurs) {
        valeurs->Init();
        valeurs->FDomaineEvaluation = c.DomainePotentiel;
    }
    std::unique_ptr<TEvaluation> evaluation = EvaluationPlacesCours(
        ABase, c, ANumeroCours, travail, ADureeEvaluee, APourPlacementManuel, ASansJourFerie,
        AProtegerFilsVerrouilles, ADomaineSelfGenantFixe, APonderations);
    if (!evaluation) return;
    // Without a search, only the tables are filled, and the result keeps its defaults.
    if (!AChercherMeilleurePlace) {
        if (valeurs)
            PoserRemplirValPlaces(ABase, *evaluation, *valeurs, ADiagnostics, APonderations,
                                  APourPlacementManuel);
        return;
    }

    DeclarerCoefsValeurPlace(APonderations);
    // The restriction narrows the search alone; the evaluation and the tables still cover all of
    // travail.
    if (!ARestriction.EstVide()) evalue = evalue * ARestriction;
    // For a parent, this call may also narrow evalue by the weeks of the excluded children, so it
    // must come before the preferred places and the search use it. Only a manual placement without
    // protection of locked children counts Impose children as movable.
    const int32_t n =
        NombreSeancesAPlacer(ABase, ANumeroCours, evalue, AProtegerFilsVerrouilles || !APourPlacementManuel);

    TypeEnsembleCardinal preferees;
    // The search is told where the course already stands. An unplaced parent has no place of its
    // own, so those of its placed children with weeks in evalue are used.
    if (EtatCoursPlace(c.Etat) || c.ParenteCours != TypeParenteCours::CoursPere) {
        preferees.Add(uint32_t(c.Place));
    } else {
        std::vector<uint32_t> fils;
        ABase.ObjetRequis<TXiRelationParenteCours>()->ListerCoursFils(ANumeroCours, fils);
        for (uint32_t f : fils)
            if (const TypeCours* cf = table.GetPointeurArticle(f, TModeArticleAbsent::Nul);
                cf && EtatCoursPlace(cf->Etat) && !cf->DomaineCours.EstDisjoint(evalue))
                preferees.Add(uint32_t(cf->Place));
    }

    TContexteMaster& master = *evaluation->FContexte->ContexteMaster();
    TypeDomaineParPlace meilleurs, impossibles;
    meilleurs.Init(master.GrilleMaster());
    impossibles.Init(master.GrilleMaster());
    // Keeps a defined coordinate off the grid if the search finds nothing or cannot run.
    TypeCoordGrille coord = TypeCoordGrille::HorsGrille();
    TypeDomaine domaine;
    auto* evaluationCours = dynamic_cast<TEvaluationCours*>(evaluation.get());
    // A manual placement also searches with the residue: the course's weeks left where
    // they are count when it cannot take all its weeks at a new place.
    const bool trouve = evaluationCours &&
                        evaluationCours->MeilleurePlaceCours(evalue, n, APourPlacementManuel, preferees,
                                                             coord, domaine, valeurs ? &meilleurs : nullptr,
                                                             valeurs ? &impossibles : nullptr, nullptr);
    if (valeurs) {
        // The table is filled after the search, then completed for each place with the best and
        // impossible weeks the search recorded.
        PoserRemplirValPlaces(ABase, *evaluation, *valeurs, ADiagnostics, APonderations,
                              APourPlacementManuel);
        TypeParcoursGrille parcours;
        parcours.Init(master.GrilleMaster());
        while (parcours.MoveNext())
            valeurs->SetMeilleurDomaine(master.CoordEnPlace(parcours.Courant()), n,
                                        meilleurs.GetDomaine(parcours.Courant()),
                                        impossibles.GetDomaine(parcours.Courant()));
    }

    AResultat.PlaceTrouvee = trouve;
    AResultat.Place = int32_t(master.CoordEnPlace(coord));
    AResultat.Domaine = domaine;
    // Complete only if the weeks found match the sessions to place: 4 weeks for 5 sessions is a
    // place found, but not a complete one.
    AResultat.SeancesCompletes = trouve && domaine.NombreSemaines() == n;
    // A course that cannot be evaluated is not reported as modified, whatever the search gives.
    const bool evaluable = !c.Compactabilite.Contient(TypeGenreCompactabilite::NonEvaluable);
    AResultat.PlaceModifiee = evaluable && (AResultat.Place != c.Place || !(domaine == c.DomaineCours));
}

TypeDiagnostics DiagnosticsPlaceCours(TBaseXiOV& ABase, uint32_t ANumeroCours, TypeDomaine ADomaine,
                                      uint32_t APlace, TypeDomaine ADomaineDiagno, bool APourPlacementManuel,
                                      bool ASansJourFerie, bool AProtegerFilsVerrouilles,
                                      TypeDomaine ADomaineSelfGenantFixe,
                                      const TypePonderationsCalculateur& APonderations) {
    TypeCours c;
    if (!ABase.ObjetRequis<TXiCours>()->EssayerLireArticle(ANumeroCours, c)) return {};
    const TypeDomaine travail =
        DomaineTravailPlacesCours(ADomaine, c.DomainePotentiel * ADomaine, APourPlacementManuel);
    if (travail.EstVide()) return {};
    // Only the place's findings are read: its value is never asked for, and the constraints
    // that only value places find nothing.
    const std::unique_ptr<TEvaluation> evaluation =
        EvaluationPlacesCours(ABase, c, ANumeroCours, travail, 0, APourPlacementManuel, ASansJourFerie,
                              AProtegerFilsVerrouilles, ADomaineSelfGenantFixe, APonderations, false);
    if (!evaluation) return {};
    // The engine's later evaluations read the coefficients a full evaluation declares.
    DeclarerCoefsValeurPlace(APonderations);
    TContexteEval& contexte = *evaluation->FContexte;
    const TypeCoordGrille coord = contexte.ContexteMaster()->PlaceEnCoord(APlace);
    // A place number that falls outside the master grid gives no diagnostic. A place inside it but
    // off the evaluated grid is still reported, through DHorsGrille.
    if (!contexte.ContexteMaster()->GrilleMaster().Contient(coord)) return {};
    // One row, for the one place written.
    TDiagnostics diagnostics(1, &ABase);
    diagnostics.Initialiser(c.ParenteCours == TypeParenteCours::CoursPere);
    TDiagnosticPlaceCours diagnostic(contexte.FDomaineEvalue, APourPlacementManuel);
    // The table has a single row, so each ban goes to index 0 and not to APlace.
    InterdictionsCoord(*ABase.ObjetRequis<TXiRelationCours>(), *evaluation, coord, diagnostic,
                       [&](TypeDomaine AInterdit, TypeDiagnostic ACause, TypeGenreDiagnostic AGenre,
                           uint32_t ARessource, uint32_t ARelation) {
                           diagnostics.Ajouter(0, AInterdit, ACause, AGenre, ARessource, ARelation);
                       });
    // Joins the causes due to resources and those due to the course, both limited to the weeks of
    // ADomaineDiagno, which may be narrower than the evaluated ones.
    return diagnostics.DiagnosticsCumulRessourcesParDomaine(0, ADomaineDiagno) +
           diagnostics.DiagnosticsCoursParDomaine(0, ADomaineDiagno);
}

void EvaluerPlacesCours(TBaseXiOV& ABase, uint32_t ANumeroCours, TypeDomaine ADomaine, TValPlaces* AValPlaces,
                        TDiagnostics* ADiagnostics, bool AChercherMeilleurePlace, bool APourPlacementManuel,
                        bool ASansJourFerie, bool AProtegerFilsVerrouilles,
                        TypeDomaine ADomaineSelfGenantFixe, const TypePonderationsCalculateur& APonderations,
                        TypeResultatEvaluationCours& AResultat) {
    // The empty restriction leaves the search free over all the evaluated weeks.
    EvaluerPlacesCoursSurDomaine(ABase, ANumeroCours, ADomaine, 0, AValPlaces, ADiagnostics,
                                 AChercherMeilleurePlace, APourPlacementManuel, ASansJourFerie,
                                 AProtegerFilsVerrouilles, TypeDomaine{}, ADomaineSelfGenantFixe,
                                 APonderations, AResultat);
}

}  // namespace orv
