// How courses may be placed: fractionnable or not, and their mobility (fixed weeks, a
// number of occurrences among potential weeks, or cumulable). A change recomputes the week
// sets of the course and of its children and the weeks of their resource relations, then
// compacts the family.
#include <vector>

#include "model/planning/RelationsCours.h"
#include "model/schema/BaseXiOV.h"
#include "placement/model/ParenteCours.h"
#include "placement/ops/OperationUtilisateur.h"
#include "services/courses/ServiceCours.h"
#include "services/courses/ServiceCoursCompactage.h"
#include "services/frame/ResultatBaseOV.h"

namespace orv {

namespace {

// Cumulation is stored as one of the splitting values, not as a flag of its own. Setting the
// splitting therefore also ends cumulation, which is why the order of the two changes matters
// further down.
bool EstSuperposable(const TypeCours& ACours) {
    return ACours.Fractionnement == TypeGenreFractionnement::Superposable;
}

// A child when its parent changes mobility: W the weeks of the placed children (or the
// parent's placed weeks when it stays mobile), V the parent's potential weeks.
void ChangerMobiliteFils(TXiCours& ACours, uint32_t AFils, bool AMobile, TypeDomaine W, TypeDomaine V) {
    TypeCours k = *ACours.GetPointeurArticleExistant(AFils);
    const bool place = TServiceCours::EstPlace(k);
    // A mobile child may use the parent's weeks that placed children do not hold, plus its own.
    // With V 1 to 6 and W 2 and 3, a child placed on 2 gets 1, 2 and 4 to 6; an unplaced one gets
    // 1 and 4 to 6.
    if (AMobile) {
        if (!place) k.DomaineCours = cDomaineVide;
        k.DomainePotentiel = (V - W) + k.DomaineCours;
    } else {
        if (!place) k.DomaineCours = V - W;
        k.DomainePotentiel = k.DomaineCours;
    }
    k.CoursMobile = AMobile;
    ACours.ModifierArticle(AFils, k);
}

void ModifierMobiliteFils(TXiCours& ACours, uint32_t AFils, TypeMobiliteCours AMobilite, TypeDomaine W,
                          TypeDomaine V) {
    TypeCours k = *ACours.GetPointeurArticleExistant(AFils);
    k.CoursMobile = AMobilite != TypeMobiliteCours::Determine;
    // The splitting is touched only on entering or leaving cumulation, so a child that is
    // NonFractionnable stays so under an ordinary mobility change.
    if (AMobilite == TypeMobiliteCours::Cumulable || EstSuperposable(k))
        k.Fractionnement = AMobilite == TypeMobiliteCours::Cumulable
                               ? TypeGenreFractionnement::Superposable
                               : TypeGenreFractionnement::SansSuperposition;
    if (k.CoursMobile) {
        if (!TServiceCours::EstPlace(k)) k.DomaineCours = cDomaineVide;
        // Cumulable children may share weeks, so siblings' weeks are not taken out. With V 1 to 6
        // and W 1 and 2, an unplaced child gets 1 to 6 when cumulable and 3 to 6 otherwise.
        k.DomainePotentiel = EstSuperposable(k) ? V : (V - W) + k.DomaineCours;
    } else {
        k.DomainePotentiel = k.DomaineCours;
    }
    ACours.ModifierArticle(AFils, k);
}

void ModifierFractionnableFils(TXiCours& ACours, uint32_t AFils, bool AFractionnable, TypeDomaine W,
                               TypeDomaine V) {
    TypeCours k = *ACours.GetPointeurArticleExistant(AFils);
    k.Fractionnement = AFractionnable ? TypeGenreFractionnement::SansSuperposition
                                      : TypeGenreFractionnement::NonFractionnable;
    // The child's own weeks do not move; only the range it may use is rebuilt, which matters for a
    // child that was cumulable and could use siblings' weeks.
    k.DomainePotentiel = k.CoursMobile ? (V - W) + k.DomaineCours : k.DomaineCours;
    ACours.ModifierArticle(AFils, k);
}

}  // namespace

Ref<IResultat> TServiceCours::ModifierProprietesPlacementTableau(
    const TTableauNumeros<TXiCours>& ATableauCours, bool AFractionnable, TypeMobiliteCours AMobilite,
    TypeOptionOperationTableau AOption) {
    return OperationTableauCours(ATableauCours, TypeOperationUtilisateur::TO_CoursStatutPlace,
                                 TypeOperationUtilisateur::TO_CoursStatutPlace, false, false, nullptr,
                                 AOption, [&](uint32_t n) {
                                     ModifierProprietesPlacementCours(n, AFractionnable, AMobilite);
                                     return std::pair(Ref<IResultat>(), n);
                                 });
}

Ref<IResultat> TServiceCours::ModifierMobiliteTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                                      bool AMobile, TypeOptionOperationTableau AOption) {
    return OperationTableauCours(
        ATableauCours, TypeOperationUtilisateur::TO_CoursStatutPlace,
        TypeOperationUtilisateur::TO_CoursStatutPlace, false, false, nullptr, AOption, [&](uint32_t n) {
            // The present splitting is passed back unchanged, so this entry asks for a mobility
            // change alone. It cannot ask for Cumulable, and True on a cumulable course makes it
            // plainly mobile.
            ModifierProprietesPlacementCours(
                n, EstCoursVariable(n), AMobile ? TypeMobiliteCours::Mobile : TypeMobiliteCours::Determine);
            return std::pair(Ref<IResultat>(), n);
        });
}

void TServiceCours::ModifierProprietesPlacementCours(uint32_t ANumeroCours, bool AFractionnable,
                                                     TypeMobiliteCours AMobilite) {
    const auto operation = EnregistrerOperation(TypeOperationUtilisateur::TO_CoursStatutPlace);
    DansTransaction([&] {
        ExigerDroitModifierCours();
        const TypeCours c = *FCours->GetPointeurArticleExistant(ANumeroCours);
        if ((c.DomainePotentiel - SemainesVerrouillees()).EstDisjoint(cDomainePlein))
            LeverRefus<TResultatBaseModificationHorsDomaine>();
        // Refuses a child, whose properties follow its parent's, a request that changes nothing,
        // and a combination the course does not admit.
        if (c.ParenteCours == TypeParenteCours::CoursFils ||
            (EstCoursVariable(ANumeroCours) == AFractionnable && MobiliteCours(ANumeroCours) == AMobilite) ||
            !ProprietesPlacementModifiables(ANumeroCours, AFractionnable, AMobilite))
            LeverRefus<TResultatBaseAnnulationTraitementAvecErreur>();
        // A cumulable course leaves cumulation before its splitting changes; any other
        // course changes its splitting first.
        uint32_t d = ANumeroCours;
        // c keeps the state from before both steps, while d follows the number, which a compaction
        // in the first step may replace. The second test reads the course afresh, because the
        // first step may already have changed what it looks at.
        if (EstSuperposable(c)) {
            if (MobiliteCours(d) != AMobilite) d = ModifierMobiliteCours(d, AMobilite);
            if (EstCoursVariable(d) != AFractionnable) d = ModifierFractionnableCours(d, AFractionnable);
        } else {
            if (EstCoursVariable(d) != AFractionnable) d = ModifierFractionnableCours(d, AFractionnable);
            if (MobiliteCours(d) != AMobilite) d = ModifierMobiliteCours(d, AMobilite);
        }
    });
}

uint32_t TServiceCours::ModifierMobiliteCours(uint32_t ANumeroCours, TypeMobiliteCours AMobilite) {
    TypeCours c = *FCours->GetPointeurArticleExistant(ANumeroCours);
    if (c.ParenteCours == TypeParenteCours::CoursFils) LeverRefus<TResultatBaseContexteIncorrect>();
    if (!MobilitesPossibles(ANumeroCours).Contient(AMobilite))
        LeverRefus<TResultatBaseModificationImpossible>();
    const bool mobile = AMobilite != TypeMobiliteCours::Determine;
    // Mobile and Cumulable both count as mobile, so going from one to the other is neither of
    // these cases and skips the conversion of weeks.
    const bool devientMobile = !c.CoursMobile && mobile;
    const bool devientFixe = c.CoursMobile && !mobile;
    const bool etaitCumulable = EstSuperposable(c);
    const bool etaitMobile = c.CoursMobile;
    // Relations are adjusted before the weeks change: restricting them relies on the weeks each
    // child has while the parent is still mobile.
    if (devientMobile) EgaliserRelationsFils(ANumeroCours);
    if (devientFixe) RestreindreRelationsFils(ANumeroCours);
    if (devientMobile || devientFixe) ChangerMobilite(ANumeroCours, mobile);

    // ChangerMobilite has written the course in the meantime; saving the earlier copy would put
    // the old weeks back.
    c = *FCours->GetPointeurArticleExistant(ANumeroCours);
    c.CoursMobile = mobile;
    if (AMobilite == TypeMobiliteCours::Cumulable)
        c.Fractionnement = TypeGenreFractionnement::Superposable;
    else if (etaitCumulable)
        c.Fractionnement = TypeGenreFractionnement::SansSuperposition;
    FCours->ModifierArticle(ANumeroCours, c);

    if (c.ParenteCours == TypeParenteCours::CoursPere) {
        TParenteCours parente(*FParcours);
        const TypeDomaine V = c.DomainePotentiel;
        // A parent that stays mobile already holds its placed weeks in DomaineCours. One that was
        // fixed does not, so they are gathered from its placed children.
        const TypeDomaine W =
            c.CoursMobile && etaitMobile ? c.DomaineCours : parente.DomaineCoursFilsPlaces(ANumeroCours);
        for (const uint32_t k : CoursFils(ANumeroCours)) ModifierMobiliteFils(*FCours, k, AMobilite, W, V);
        c = *FCours->GetPointeurArticleExistant(ANumeroCours);
        // A newly mobile parent counts as placed only on the weeks of its placed children; a fixed
        // one that can be split covers all its potential weeks.
        if (devientMobile)
            c.DomaineCours = parente.DomaineCoursFilsPlaces(ANumeroCours);
        else if (c.Fractionnement == TypeGenreFractionnement::SansSuperposition && !c.CoursMobile)
            c.DomaineCours = c.DomainePotentiel;
        FCours->ModifierArticle(ANumeroCours, c);
    }
    // Children that could share weeks may now be merged, so the number returned can differ from
    // the one received. In the other cases the number stays.
    if (etaitCumulable) return TCompactageServiceCours(*this).CompacterFamilleCours(ANumeroCours);
    MettreAJourCompactabilite(ANumeroCours);
    return ANumeroCours;
}

void TServiceCours::ChangerMobilite(uint32_t ANumeroCours, bool AMobile) {
    TypeCours c = *FCours->GetPointeurArticleExistant(ANumeroCours);
    if (c.ParenteCours == TypeParenteCours::CoursFils || c.CoursMobile == AMobile) return;
    const bool pere = c.ParenteCours == TypeParenteCours::CoursPere;
    TypeDomaine V, W;
    if (pere) {
        // V and W are taken before c is altered, since the children are converted at the end from
        // the parent's former weeks.
        V = c.DomainePotentiel;
        W = c.CoursMobile ? c.DomaineCours : TParenteCours(*FParcours).DomaineCoursFilsPlaces(ANumeroCours);
    }
    if (AMobile) {
        if (pere)
            c.DomaineCours = W;
        else if (!EstPlace(c))
            c.DomaineCours = cDomaineVide;
    } else if (pere) {
        // Keeps the weeks already placed and completes them up to NombreSemaines with the first
        // free potential weeks. For 6 weeks, 3 and 4 placed and potential 1 to 10, B is 1, 2, 5
        // and 6, and the parent is fixed on 1 to 6.
        const TypeDomaine B = TMethodesDomaine::PremieresSemaines(
            c.DomainePotentiel - c.DomaineCours, c.NombreSemaines - int32_t(c.DomaineCours.NombreSemaines()));
        c.DomaineCours = c.DomaineCours + B;
        c.DomainePotentiel = c.DomaineCours;
    } else if (EstPlace(c)) {
        c.DomainePotentiel = c.DomaineCours;
    } else {
        // An unplaced simple course is fixed on its earliest potential weeks: 3 weeks among 2, 4,
        // 6 and 8 give 2, 4 and 6.
        c.DomaineCours = c.DomainePotentiel =
            TMethodesDomaine::PremieresSemaines(c.DomainePotentiel, c.NombreSemaines);
    }
    c.CoursMobile = AMobile;
    FCours->ModifierArticle(ANumeroCours, c);
    if (pere)
        for (const uint32_t k : CoursFils(ANumeroCours)) ChangerMobiliteFils(*FCours, k, AMobile, W, V);
}

// Before a fixed parent becomes mobile each child takes, for every resource and rank of
// relation, the weeks its siblings have with it: a mobile child may fall in any of them.
void TServiceCours::EgaliserRelationsFils(uint32_t APere) {
    const TCardinalDynArray L = CoursFils(APere);
    TCompactageServiceCours compactage(*this);
    // Two passes are needed. The first gathers the weeks towards the last child, the second
    // carries them back to the first. With weeks 1, 2 and 3 on three children, the last has all
    // three after the first pass and the others after the second. The signed index lets an empty
    // list or a single child skip both loops.
    for (qsizetype i = 1; i < L.size(); ++i) compactage.TransfererRelationsCours(L[i - 1], L[i]);
    for (qsizetype i = L.size() - 1; i >= 1; --i) compactage.TransfererRelationsCours(L[i], L[i - 1]);
}

// Before a mobile parent becomes fixed each child's relations keep only its own weeks.
void TServiceCours::RestreindreRelationsFils(uint32_t APere) {
    for (const uint32_t k : CoursFils(APere)) {
        const TypeCours& f = *FCours->GetPointeurArticleExistant(k);
        const TypeDomaine propre = EstPlace(f) ? f.DomaineCours : f.DomainePotentiel;
        std::vector<uint32_t> relations;
        FRelationsCours->ListerRelationsDuCours(k, relations);
        for (const uint32_t r : relations) {
            TypeRelationCours rel = *FRelationsCours->GetPointeurArticleExistant(r);
            // A relation that shares no week with the child is written back with an empty domain;
            // it is not deleted here.
            rel.DomaineRelation = rel.DomaineRelation * propre;
            FRelationsCours->ModifierArticle(r, rel);
        }
    }
}

uint32_t TServiceCours::ModifierFractionnableCours(uint32_t ANumeroCours, bool AFractionnable) {
    TypeCours c = *FCours->GetPointeurArticleExistant(ANumeroCours);
    // A cumulable course must also be able to become fixed before its splitting may change.
    if (c.ParenteCours == TypeParenteCours::CoursFils || EstCoursVariable(ANumeroCours) == AFractionnable ||
        (EstSuperposable(c) && !MobilitesPossibles(ANumeroCours).Contient(TypeMobiliteCours::Determine)))
        LeverRefus<TResultatBaseModificationImpossible>();
    // Read before the splitting is overwritten, as either new value ends cumulation and the test
    // would then fail.
    const bool etaitCumulablePlace = EstSuperposable(c) && EstPlace(c);
    c.Fractionnement = AFractionnable ? TypeGenreFractionnement::SansSuperposition
                                      : TypeGenreFractionnement::NonFractionnable;
    FCours->ModifierArticle(ANumeroCours, c);
    if (c.ParenteCours == TypeParenteCours::CoursPere) {
        const TypeDomaine V = c.DomainePotentiel;
        const TypeDomaine W =
            c.CoursMobile ? c.DomaineCours : TParenteCours(*FParcours).DomaineCoursFilsPlaces(ANumeroCours);
        for (const uint32_t k : CoursFils(ANumeroCours))
            ModifierFractionnableFils(*FCours, k, AFractionnable, W, V);
        c = *FCours->GetPointeurArticleExistant(ANumeroCours);
        // A fixed parent covers all its potential weeks, whereas a mobile one keeps the weeks
        // already placed.
        if (!c.CoursMobile) c.DomaineCours = c.DomainePotentiel;
        FCours->ModifierArticle(ANumeroCours, c);
    }
    // Only a placed course that was cumulable is compacted, and the caller must go on with the
    // number returned.
    if (etaitCumulablePlace) return TCompactageServiceCours(*this).CompacterFamilleCours(ANumeroCours);
    return ANumeroCours;
}

}  // namespace orv
