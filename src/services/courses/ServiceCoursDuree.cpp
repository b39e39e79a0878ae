// The course service's change of a course's length over a treated week domain: the
// engine's check says how long the course may grow at its place, the course is split when
// the treated weeks cover only part of it, and its family is compacted afterwards.
#include <utility>

#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/schema/BaseXiOV.h"
#include "placement/constraints/ControlesModificationCours.h"
#include "services/courses/ServiceCours.h"
#include "services/courses/ServiceCoursCompactage.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ServicesBase.h"

namespace orv {

namespace {

// One course of ModifierDureeTableau, in the caller's transaction; answers the course that
// carries the new length.
uint32_t ModifierDureeUnCours(TServiceCours& AService, uint32_t ANumeroCours, int32_t ADuree, bool AParLeHaut,
                              bool AAutoriseSurIndisp, TypeDomaine ADomaine) {
    AService.ExigerDroitModifierCours();
    TXiCours& cours = *AService.TableCours();
    const TypeCours c = *cours.GetPointeurArticleExistant(ANumeroCours);
    const bool pere = c.ParenteCours == TypeParenteCours::CoursPere;
    const TypeDomaine semaines = pere || EtatCoursPlace(c.Etat) ? c.DomaineCours : c.DomainePotentiel;
    const auto horsDomaine = [] { LeverRefus<TResultatBaseModificationHorsDomaine>(); };
    if (ADuree == 0 || semaines.EstDisjoint(ADomaine)) horsDomaine();
    if (TesterModificationDureeCours(AService.Parcours(), ANumeroCours, ADuree, AParLeHaut, ADomaine,
                                     AAutoriseSurIndisp, AService.Appelant()) > cModifDureeFractionnement)
        horsDomaine();

    // Shortened from the top, the course keeps its end: its start moves down.
    const int32_t decalage = AParLeHaut ? c.Duree - ADuree : 0;
    const int32_t nonPlace = AService.BaseOV()->ObjetRequis<TParametresTemps>()->PlaceIndefinie();
    const auto changer = [&](uint32_t ACours) {
        TypeCours x = *cours.GetPointeurArticleExistant(ACours);
        if (x.ParenteCours == TypeParenteCours::CoursPere) LeverRefus<TResultatBaseContexteIncorrect>();
        if (x.Place < nonPlace) x.Place += decalage;
        x.Duree = ADuree;
        cours.ModifierArticle(ACours, x);
        MarquerDomaineModifieCours(AService.Parcours(), ACours, TypeMarquageDomaineModifie{}, false);
    };

    uint32_t resultat = ANumeroCours;
    if (c.ParenteCours != TypeParenteCours::CoursFils && semaines <= ADomaine) {
        if (pere)
            for (const uint32_t f : AService.CoursFils(ANumeroCours)) changer(f);
        else
            changer(ANumeroCours);
    } else if (c.CoursMobile && c.Place == nonPlace) {
        changer(ANumeroCours);
    } else {
        TNumero<TXiCours> dedans, dehors;
        const Ref<IResultat> scission =
            AService.Fractionner(ANumeroCours, ADomaine, ADomaine.NombreSemaines(), dedans, dehors);
        if ((scission && scission->EstErreur()) || dedans == 0) {
            changer(ANumeroCours);
        } else {
            changer(dedans);
            resultat = dedans;
        }
    }

    TCorrespondanceCours correspondance;
    uint32_t compacte = ANumeroCours;
    try {
        TCompactageServiceCours(AService).CompacterFamilleCours(ANumeroCours, compacte, &correspondance);
    } catch (const Exception&) {
        // The compaction rolled back its own nested transaction: the new length stands on
        // the family as it was, which is only less compact.
    }
    if (const auto i = correspondance.find(resultat); i != correspondance.end()) resultat = i->second;
    if (!cours.ArticleExiste(resultat)) resultat = compacte;
    return resultat;
}

}  // namespace

Ref<IResultat> TServiceCours::ModifierDureeTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                                   int32_t ADuree, bool AParLeHaut, bool AAutoriseSurIndisp,
                                                   TypeDomaine ADomaineTraitement,
                                                   TTableauNumeros<TXiCours>& ATableauCoursDest,
                                                   TypeOptionOperationTableau AOption) {
    return OperationTableauCours(ATableauCours, TypeOperationUtilisateur::TO_CoursDuree,
                                 TypeOperationUtilisateur::TO_CoursDuree, true, false, &ATableauCoursDest,
                                 AOption, [&](uint32_t n) {
                                     const uint32_t resultat = DansTransaction([&] {
                                         return ModifierDureeUnCours(*this, n, ADuree, AParLeHaut,
                                                                     AAutoriseSurIndisp, ADomaineTraitement);
                                     });
                                     return std::pair(Ref<IResultat>(), resultat);
                                 });
}

}  // namespace orv
