// What deleting a course rests on: the removal of one course with everything attached to
// it, the cancellation records kept when occurrences are cancelled, and the rules that say
// whether a course's splitting and mobility may change.
#include <algorithm>
#include <vector>

#include "foundation/runtime/DateHeure.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/ServicesPlanning.h"
#include "model/planning/Absences.h"
#include "model/planning/AnnulationCours.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/MemoCours.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationCoursCursus.h"
#include "model/planning/RelationFamille.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/SatellitesCours.h"
#include "model/queries/RequetesRessources.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "model/users/DroitsUtilisateurs.h"
#include "placement/model/ParenteCours.h"
#include "services/ResultatBaseOV.h"
#include "services/ServiceCours.h"

namespace orv {

// ---------------------------------------------------------------------------
// Deleting one course

void TServiceCours::SupprimerCoursEtDependances(uint32_t ANumeroCours, bool AAussiLesFils) {
    // The body opens no transaction of its own, so undoing the steps already made when a later one
    // throws is up to the caller. Tables fetched with Objet may be null, and their step is then
    // skipped.
    TBaseXiOV& base = *BaseOV();
    // A copy rather than a reference: the memo number is still needed after the stored field has
    // been set to 0.
    const TypeCours c = *FCours->GetPointeurArticleExistant(ANumeroCours);

    if (auto* familles = base.Objet<TXiRelationFamille>())
        for (const uint32_t r : familles->ListerRelationsDElement(ANumeroCours, TypeGenreFamilles::GF_Cours))
            familles->SupprimerArticle(r);
    if (auto* cursus = base.Objet<TXiRelationCoursCursus>())
        for (const uint32_t r : cursus->GetRelationsDuCours(ANumeroCours)) cursus->SupprimerArticle(r);
    std::vector<uint32_t> relations;
    FRelationsCours->ListerRelationsDuCours(ANumeroCours, relations);
    // The list was taken before the loop, so a relation may be gone by the time its turn comes,
    // for instance removed along with an earlier one. Testing its existence first avoids deleting
    // it twice.
    for (const uint32_t r : relations)
        if (FRelationsCours->ArticleExiste(r)) SupprimerRelationCours(r, AAussiLesFils);
    if (FParente)
        for (const uint32_t r : TRelationParenteCours::Liste(*FParcours, ANumeroCours))
            FParente->SupprimerArticle(r);
    Ref<IResultat> sansResultat;
    SupprimerDisponibilitesCours(ANumeroCours, sansResultat);
    // The protections go with the course. The deletion has checked its own rights already,
    // so they are removed here without asking again for the right to modify courses,
    // which a user allowed to delete courses need not have.
    if (auto* protections = base.Objet<TXiProtectionCours>()) {
        // The numbers are gathered before the first removal, so the table is not modified while it
        // is being searched.
        std::vector<uint32_t> liste;
        protections->ListerProtectionsDuCours(ANumeroCours, liste);
        for (const uint32_t p : liste) protections->SupprimerArticle(p);
    }
    // The memo is the course's own article; one that another course still shows stays.
    if (auto* memos = base.Objet<TXiMemoCours>();
        memos && c.NumeroMemo != 0 && memos->ArticleExiste(c.NumeroMemo)) {
        // The holders are listed before the link is cleared, so this course still counts among
        // them. With courses 12 and 15 on the memo there are two holders and it stays; with 12
        // alone there is one and it goes. Clearing the link before removing the memo keeps the
        // course from naming an article that no longer exists.
        std::vector<uint32_t> detenteurs;
        FCours->ListerCoursDuMemo(c.NumeroMemo, detenteurs);
        EcrireChampCours(ANumeroCours, [](TypeCours& k) { k.NumeroMemo = 0; });
        if (detenteurs.size() <= 1) memos->SupprimerArticle(c.NumeroMemo);
    }
    // Courses that name this one as their copy source get 0 instead, so none keeps the number of a
    // deleted course. The course itself is passed over if listed, as it is about to go.
    std::vector<uint32_t> copies;
    FCours->ListerCopiesDuCours(ANumeroCours, copies);
    for (const uint32_t k : copies)
        if (k != ANumeroCours) EcrireChampCours(k, [](TypeCours& x) { x.NumeroCoursCopie = 0; });
    // The cancellation records stay, no longer linked to the course.
    if (auto* annulations = base.Objet<TXiAnnulationCours>()) {
        std::vector<uint32_t> liste;
        annulations->ListerAnnulationsDuCours(ANumeroCours, liste);
        // Looked up once for the whole list. Without the service, the link is cleared straight in
        // the table by setting the course number to 0, and the rest of the record is kept.
        const Ref<IServiceAnnulationCours> service = ServiceLocal<IServiceAnnulationCours>(Liste());
        for (const uint32_t a : liste) {
            if (service) {
                service->SupprimerLienCours(a);
            } else {
                TypeAnnulationCours x = *annulations->GetPointeurArticleExistant(a);
                x.NumeroCours = 0;
                annulations->ModifierArticle(a, x);
            }
        }
    }
    if (auto* appels = base.Objet<TXiAppel>()) {
        const std::vector<uint32_t> liste = appels->AppelsDuCours(ANumeroCours);
        // The call service is asked for only when the course has calls, so a course without any
        // does not depend on it. An error result is rethrown, which stops the deletion before the
        // course article is touched.
        if (!liste.empty()) {
            TCardinalDynArray tableau;
            for (const uint32_t a : liste) tableau.append(a);
            const Ref<IResultat> r = ServiceLocalRequis<IServiceAppel>(*Liste())->SupprimerTableau(
                tableau, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
            if (r && r->EstErreur()) throw EResultat(r);
        }
    }
    // Its booking requests are refused through the booking service, when there is one.
    if (auto* demandes = base.Objet<TXiDemandeReservation>()) {
        const std::vector<uint32_t> liste = demandes->GetDemandesDuCours(ANumeroCours);
        // The lookup is skipped for an empty list; a null service leaves only the unlinking loop
        // below to run.
        const Ref<IServiceDemandeReservation> service =
            liste.empty() ? nullptr : ServiceLocal<IServiceDemandeReservation>(Liste());
        if (service) {
            TCardinalDynArray tableau;
            for (const uint32_t d : liste) tableau.append(d);
            // The author's number is passed on only when a resource made the change; for another
            // kind of author it is 0, since the number would not designate a resource.
            const uint32_t demandeur = FCours->GenreAuteurOperation() == TypeGenreModifiant::dmRessource
                                           ? FCours->NumeroAuteurOperation()
                                           : 0;
            int32_t problemes = 0;
            const Ref<IResultat> r = service->ModifierEtatDemandeTableau(
                tableau, TypeEtatDemandeReservation::tdrDemandeRefusee, demandeur, false, problemes, false,
                TypeOptionOperationTableau::OOT_ContinuerSiErreur);
            // Although the batch continues past individual errors, an overall error result still
            // turns into a refusal of the deletion.
            if (r && r->EstErreur()) LeverRefus<TResultatBaseSuppressionImpossible>();
        }
        // Refused or not, a request that still names the course lets go of it.
        for (const uint32_t d : liste) {
            // Each request is read again because the refusal may have removed it or already
            // cleared its course. Only one that still names this course is rewritten.
            const TypeDemandeReservation* x = demandes->GetPointeurArticle(d, TModeArticleAbsent::Nul);
            if (!x || x->NumeroCours != ANumeroCours) continue;
            TypeDemandeReservation y = *x;
            y.NumeroCours = 0;
            demandes->ModifierArticle(d, y);
        }
    }
    // The course article goes last: the steps above still write to it, as when its memo link is
    // cleared, and look up what is attached to it by its number.
    FCours->SupprimerArticle(ANumeroCours);
}

// ---------------------------------------------------------------------------
// Cancellation records

uint32_t TServiceCours::CreerAnnulationCours(uint32_t ANumeroCours, TypeDomaine ADomaine,
                                             uint32_t ANumeroMotif) {
    // The record and its resource relations are written in one transaction, so a failure on a
    // relation does not leave a record with only part of its resources. The value returned is the
    // number of the new record.
    return DansTransaction([&] {
        const TypeAppelant& appelant = Appelant();
        // Any one of the three rights is enough; the refusal comes only when the caller has none
        // of them.
        if (!DroitModifierDesCours(appelant) && !DroitCreerDesCours(appelant) &&
            !DroitSupprimerDesCours(appelant))
            LeverRefus<TResultatBaseDroitsInsuffisants>();
        TBaseXiOV& base = *BaseOV();
        // The reason is checked before anything is written.
        base.ObjetRequis<TXiMotifAnnulation>()->VerifierArticle(ANumeroMotif, false);
        const TypeCours c = *FCours->GetPointeurArticleExistant(ANumeroCours);
        // Only weeks the course really occupies are cancelled: asking for weeks 5-12 on a course
        // held in weeks 1-8 records weeks 5-8.
        const TypeDomaine annule = ADomaine * c.DomaineCours;
        auto* copies = base.Objet<TXiCopieUtilisateur>();
        TypeAnnulationCours x;
        x.NumeroCours = ANumeroCours;
        x.DomaineAnnulation = annule;
        // These values are copied into the record rather than looked up through the course, so
        // they remain readable once the course is deleted and the record's course number is 0.
        x.Place = c.Place;
        x.Duree = c.Duree;
        x.NumeroMatiere = c.NumeroMatiere;
        x.NumeroTypologie = c.NumeroTypologie;
        x.NumeroSite = c.NumeroSite;
        x.NumeroPonderation = c.NumeroPonderation;
        x.NumeroMotifAnnulation = ANumeroMotif;
        x.DateAnnulation = Now();
        x.GenreModifiant = TypeGenreModifiant::dmUtilisateur;
        // Without the user copy table the author is recorded as 0.
        x.Modifiant = copies ? copies->NumeroCopieUtilisateurConnecte() : 0;
        const uint32_t annulation = base.ObjetRequis<TXiAnnulationCours>()->AjouterArticle(x);

        // True when the two domains have at least one week in common.
        const auto rencontre = [](TypeDomaine a, TypeDomaine b) {
            return !(a * b).EstDisjoint(cDomainePlein);
        };
        std::vector<uint32_t> relations;
        FRelationsCours->ListerRelationsDuCours(ANumeroCours, relations);
        // Relations dealt with in the group pass, which the second pass must skip so that a
        // resource is not recorded again.
        std::vector<uint32_t> traitees;
        auto* requetes = base.ObjetRequis<TRequetesRessources>();
        for (const uint32_t r : relations) {
            const TypeRelationCours rel = *FRelationsCours->GetPointeurArticleExistant(r);
            // Groups go first, because what is recorded for a linked resource depends on the
            // group's weeks. A group with no cancelled week is left out here, and the same test
            // leaves it out of the second pass.
            if (rel.Genre != TypeGenreRessource::Groupe || !rencontre(rel.DomaineRelation, annule)) continue;
            CreerRelationAnnulationRessource(annulation, rel.NumeroRessource, rel.DomaineRelation * annule);
            traitees.push_back(r);
            for (const uint32_t liee : requetes->RessourcesLiees(rel.NumeroRessource).GetItems()) {
                // A linked resource without exactly one relation with the course has no
                // part of its own to record: it is passed over rather than undoing the
                // whole cancellation.
                std::vector<uint32_t> siennes;
                FRelationsCours->ListerRelationsRessourceCours(liee, ANumeroCours, siennes);
                if (siennes.size() != 1) continue;
                const uint32_t r2 = siennes.front();
                // Only the weeks the linked resource has beyond the group's are recorded for it.
                // With the group in weeks 1-4, the linked resource in weeks 1-8 and weeks 3-6
                // cancelled, the group gets weeks 3-4 and the resource, whose own weeks are 5-8,
                // gets weeks 5-6.
                const TypeDomaine propre =
                    FRelationsCours->GetPointeurArticleExistant(r2)->DomaineRelation - rel.DomaineRelation;
                if (rencontre(propre, annule))
                    CreerRelationAnnulationRessource(annulation, liee, propre * annule);
                // Marked even when nothing was recorded: its cancelled weeks are then covered by
                // the group, and the second pass would otherwise record them under the resource
                // too.
                traitees.push_back(r2);
            }
        }
        // Second pass, for the relations no group accounted for: each is recorded with its own
        // weeks that are cancelled.
        for (const uint32_t r : relations) {
            if (std::find(traitees.begin(), traitees.end(), r) != traitees.end()) continue;
            const TypeRelationCours rel = *FRelationsCours->GetPointeurArticleExistant(r);
            if (rencontre(rel.DomaineRelation, annule))
                CreerRelationAnnulationRessource(annulation, rel.NumeroRessource,
                                                 rel.DomaineRelation * annule);
        }
        return annulation;
    });
}

// Adds one resource to a cancellation record and returns the number of the new relation. The
// domain is first cut down to the weeks of the full domain.
uint32_t TServiceCours::CreerRelationAnnulationRessource(uint32_t ANumeroAnnulation,
                                                         uint32_t ANumeroRessource, TypeDomaine ADomaine) {
    TypeRelationAnnulationCoursRessource r;
    r.NumeroAnnulationCours = ANumeroAnnulation;
    r.NumeroRessource = ANumeroRessource;
    r.DomaineRelation = ADomaine * cDomainePlein;
    return BaseOV()->ObjetRequis<TXiRelationAnnulationCoursRessource>()->AjouterArticle(r);
}

// ---------------------------------------------------------------------------
// Placement-property rules

bool TServiceCours::EstCoursVariable(uint32_t ANumeroCours) const {
    return FCours->GetPointeurArticleExistant(ANumeroCours)->Fractionnement !=
           TypeGenreFractionnement::NonFractionnable;
}

// Mobility is not stored as such but derived from two fields. A course that is not mobile is
// Determine whatever its splitting; a mobile one is Cumulable when its splitting is Superposable,
// and Mobile otherwise.
TypeMobiliteCours TServiceCours::MobiliteCours(uint32_t ANumeroCours) const {
    const TypeCours& c = *FCours->GetPointeurArticleExistant(ANumeroCours);
    if (!c.CoursMobile) return TypeMobiliteCours::Determine;
    return c.Fractionnement == TypeGenreFractionnement::Superposable ? TypeMobiliteCours::Cumulable
                                                                     : TypeMobiliteCours::Mobile;
}

// A cumulable course may stop cumulating only with at least as many potential weeks as
// occurrences and, in a family, when no two placed children of its parent share a week.
bool TServiceCours::CoursSuperposableSansFreresCommuns(const TypeCours& ACours, uint32_t ANumeroCours) {
    // With 3 potential weeks for 4 occurrences, two occurrences would have to share a week, so the
    // answer is no. The cast keeps the comparison between signed numbers.
    if (int32_t(ACours.DomainePotentiel.NombreSemaines()) < ACours.NombreSemaines) return false;
    // A simple course has no siblings to clash with, so the week count alone decides.
    if (ACours.ParenteCours == TypeParenteCours::CoursSimple) return true;
    const uint32_t pere = CoursPereOuLuiMeme(ANumeroCours);
    if (pere == 0) return true;
    // Gathers the weeks of the placed children seen so far. Children in weeks 1-3 and 4-6 pass; a
    // third in weeks 6-8 meets week 6 and the answer is false. Unplaced children occupy no week
    // and are ignored.
    TypeDomaine vus;
    for (const uint32_t f : CoursFils(pere)) {
        const TypeCours& k = *FCours->GetPointeurArticleExistant(f);
        if (!EstPlace(k)) continue;
        if (!(k.DomaineCours * vus).EstDisjoint(cDomainePlein)) return false;
        vus = vus + k.DomaineCours;
    }
    return true;
}

bool TServiceCours::ProprietesPlacementModifiables(uint32_t ANumeroCours, bool AVariable,
                                                   TypeMobiliteCours AMobilite) {
    const TypeCours c = *FCours->GetPointeurArticleExistant(ANumeroCours);
    const bool variable = EstCoursVariable(ANumeroCours);
    // Asking for the state the course already has answers false, so false means either forbidden
    // or nothing to change.
    if (variable == AVariable && MobiliteCours(ANumeroCours) == AMobilite) return false;
    // Cumulating requires a variable course, so this request is settled by the wanted splitting
    // alone.
    if (AMobilite == TypeMobiliteCours::Cumulable) return AVariable;
    // A course belonging to a family cannot stop being variable, as its occurrences are spread
    // over parent and children.
    if (variable && !AVariable && c.ParenteCours != TypeParenteCours::CoursSimple) return false;
    // Cumulable was answered above, so a Superposable course reaching this point would stop
    // cumulating and must pass the sibling check.
    if (c.Fractionnement != TypeGenreFractionnement::Superposable) return true;
    return CoursSuperposableSansFreresCommuns(c, ANumeroCours);
}

TypeEnsembleMobilitesCours TServiceCours::MobilitesPossibles(uint32_t ANumeroCours) {
    const TypeCours c = *FCours->GetPointeurArticleExistant(ANumeroCours);
    const TypeMobiliteCours actuelle = MobiliteCours(ANumeroCours);
    // Starts from the two mobilities that need no splitting, adds Cumulable when the course can be
    // split, then takes away the current one and what the weeks forbid. A mobile course that
    // cannot be split ends with Determine alone, or with nothing if it lacks potential weeks.
    TypeEnsembleMobilitesCours resultat{TypeMobiliteCours::Determine, TypeMobiliteCours::Mobile};
    switch (c.Fractionnement) {
        case TypeGenreFractionnement::NonFractionnable:
            break;
        case TypeGenreFractionnement::SansSuperposition:
            resultat.Inclure(TypeMobiliteCours::Cumulable);
            break;
        case TypeGenreFractionnement::Superposable:
            // When the occurrences cannot stop overlapping, no change at all is offered: the empty
            // set is returned at once.
            if (!CoursSuperposableSansFreresCommuns(c, ANumeroCours)) return {};
            resultat.Inclure(TypeMobiliteCours::Cumulable);
            break;
    }
    resultat.Exclure(actuelle);
    if (c.CoursMobile) {
        // A mobile course takes fixed weeks among its potential ones (the first of them
        // when unplaced, 4 occurrences among weeks 1-10 giving weeks 1-4): it cannot when
        // it has fewer potential weeks than occurrences. Asking for exactly as many would
        // refuse that very change.
        bool fixePossible = int32_t(c.DomainePotentiel.NombreSemaines()) >= c.NombreSemaines;
        // An unplaced parent depends on its children as well. One unplaced child can still be
        // fixed, but with two or more, or with a Superposable splitting, Determine is withdrawn.
        if (fixePossible && c.ParenteCours == TypeParenteCours::CoursPere && !EstPlace(c)) {
            int32_t nonPlaces = 0;
            for (const uint32_t f : CoursFils(ANumeroCours))
                if (!EstPlace(*FCours->GetPointeurArticleExistant(f))) ++nonPlaces;
            if (c.Fractionnement == TypeGenreFractionnement::Superposable || nonPlaces > 1)
                fixePossible = false;
        }
        if (!fixePossible) resultat.Exclure(TypeMobiliteCours::Determine);
    }
    return resultat;
}

}  // namespace orv
