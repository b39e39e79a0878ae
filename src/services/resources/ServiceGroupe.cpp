/*
 * Manages groups made up of classes, TDs and options, and keeps the groups' courses in step with
 * their membership. Adding a component tests the membership, creates the relation, then adds the
 * component to each unprotected course of the group; withdrawing one removes the relation and
 * takes it off those courses. Protected courses are not altered, only checked. Each change runs in
 * a transaction, so a refusal raised halfway also undoes the steps before it.
 */
#include "services/resources/ServiceGroupe.h"

#include <algorithm>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/IServiceCours.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/Cours.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesRessources.h"
#include "model/schema/BaseXiOV.h"
#include "placement/model/ParenteCours.h"
#include "placement/model/SupEdite.h"
#include "placement/ops/Parcours.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/SerialisateursArticle.h"
#include "services/resources/CompatibiliteEmploisDuTemps.h"

namespace orv {

namespace {

// A group is not in the list, so groups cannot be nested in one another.
bool EstComposantePossible(TypeGenreRessource AGenre) {
    return AGenre == TypeGenreRessource::Classe || AGenre == TypeGenreRessource::TD ||
           AGenre == TypeGenreRessource::Option;
}

// Weeks 1 to 52, passed wherever a membership change must reach courses whatever their week.
TypeDomaine ToutesSemainesGroupe() {
    TypeDomaine d;
    d.AjouterIntervalle(1, 52);
    return d;
}

// Lists the direct walk's components of ARessource. The traversal is shared by successive calls
// and PositionnerRessource moves it, hence the saved position held for the scope. The visitor
// returns false so that the walk goes on to the next component.
std::vector<uint32_t> ComposantesDe(TParcoursPlanning& AParcours, uint32_t ARessource) {
    TParcoursPlanning::TSauvegarde sauvegarde(AParcours);
    AParcours.PositionnerRessource(ARessource);
    std::vector<uint32_t> v;
    AParcours.ParcourirComposantesRessource(
        [&v](TParcoursPlanning& p, void*) {
            v.push_back(p.RessourceCourante());
            return false;
        },
        nullptr);
    return v;
}

}  // namespace

void TServiceGroupe::DeclarerProxies() {
    if (Liste()->ProxyRecense(IServiceGroupe::IID)) return;
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceGroupe>();
    EnregistrerProxy(IServiceGroupe::IID, proxy, 4);
}

void TServiceGroupe::Creer(const QString& ACode, const QString& ANom, uint32_t AEffectif,
                           TNumero<TXiRessource>& ANumeroCree) {
    CreerRessource(TypeGenreRessource::Groupe, ACode, ANom, {}, 0, true, AEffectif, 0, ANumeroCree);
}

std::vector<uint32_t> TServiceGroupe::CoursDuGroupe(uint32_t AGroupe) {
    TParcoursPlanning parcours(*BaseOV(), Appel());
    std::vector<uint32_t> cours = parcours.ListerCoursDeRessource(AGroupe, ToutesSemainesGroupe(), true);
    // std::unique drops only neighbouring duplicates, so the sort is required: 7, 3, 7 becomes 3,
    // 7, 7 and then 3, 7.
    std::sort(cours.begin(), cours.end());
    cours.erase(std::unique(cours.begin(), cours.end()), cours.end());
    auto* tableCours = BaseOV()->ObjetRequis<TXiCours>();
    // Leaves out numbers with no course row and parent courses. The existence test comes first, so
    // EstCoursPere is asked only about courses that exist.
    std::erase_if(cours,
                  [&](uint32_t c) { return !tableCours->ArticleExiste(c) || tableCours->EstCoursPere(c); });
    return cours;
}

// True means refused. The tests go from the records themselves, through students already present
// in the group, to the comparison of timetables and availabilities. Missing resources are read as
// null and refused here, without an exception.
bool TServiceGroupe::AdhesionImpossible(uint32_t AComposante, uint32_t AGroupe) {
    const TypeRessource* c = Ressources()->GetPointeurArticle(AComposante, TModeArticleAbsent::Nul);
    const TypeRessource* g = Ressources()->GetPointeurArticle(AGroupe, TModeArticleAbsent::Nul);
    if (!c || !g || AComposante == AGroupe || !EstComposantePossible(c->Genre) ||
        g->Genre != TypeGenreRessource::Groupe)
        return true;
    TParcoursPlanning parcours(*BaseOV(), Appel());
    const std::vector<uint32_t> duGroupe = ComposantesDe(parcours, AGroupe);
    const auto dansGroupe = [&](uint32_t r) {
        return std::find(duGroupe.begin(), duGroupe.end(), r) != duGroupe.end();
    };
    if (dansGroupe(AComposante)) return true;
    // Catches students already present through their class: with class 5 in the group, TD 12
    // linked to class 5 is refused.
    for (const uint32_t classe :
         parcours.ListerRessourcesLieesDeGenre(AComposante, TypeGenreRessource::Classe))
        if (dansGroupe(classe)) return true;
    // The reverse case: a class is refused when one of its own components is already in the group.
    for (const uint32_t partie : ComposantesDe(parcours, AComposante))
        if (dansGroupe(partie)) return true;
    // A part's class, or a class's part, counts as the same students.
    if (auto* requetes = BaseOV()->Objet<TRequetesRessources>()) {
        // A resource may be its own reference, hence the comparison before looking in the group.
        // The loop then asks the opposite question, whether a member has the new component as its
        // reference. Without the queries object both tests are skipped.
        const uint32_t reference = requetes->RessourceDeReference(AComposante);
        if (reference != AComposante && dansGroupe(reference)) return true;
        for (const uint32_t membre : duGroupe)
            if (membre != AComposante && requetes->RessourceDeReference(membre) == AComposante) return true;
    }
    if (!EmploisDuTempsCompatibles(parcours, AComposante, AGroupe, true)) return true;
    return !CoursCompatiblesAvecDisponibilites(parcours, AComposante, AGroupe);
}

// Groups have no right of their own in the usage profile: a caller who only consults
// changes nothing here (a simulation runs as the server, which is no consultant).
void TServiceGroupe::AjouterComposante(TNumero<TXiRessource> ANumeroRessource,
                                       TNumero<TXiRessource> ANumeroGroupe) {
    ExigerAppelantNonConsultant(Appelant());
    DansTransaction([&] {
        const TypeRessource c = *Ressources()->GetPointeurArticleExistant(ANumeroRessource);
        const TypeRessource g = *Ressources()->GetPointeurArticleExistant(ANumeroGroupe);
        if (!EstComposantePossible(c.Genre) || g.Genre != TypeGenreRessource::Groupe)
            LeverRefus<TResultatBaseContexteIncorrect>();
        // The kinds were tested just above, so a wrong kind is refused as an incorrect context,
        // and only a conflict of students, timetable or availability as an impossible creation.
        if (AdhesionImpossible(ANumeroRessource, ANumeroGroupe))
            LeverRefus<TResultatBaseCreationImpossible>();
        TNumero<TXiRelationRessources> relation;
        CreerRelationRessources(ANumeroGroupe, ANumeroRessource, relation);
        const std::vector<uint32_t> cours = CoursDuGroupe(ANumeroGroupe);
        // Leaves only the lambda: the new relation stands, with no course to update.
        if (cours.empty()) return;
        const auto service = Local<IServiceCours>();
        TParcoursPlanning parcours(*BaseOV(), Appel());
        for (const uint32_t n : cours) {
            // An unprotected course receives the component for all weeks. A protected one is left
            // as it is, and if VerifierRelationsCours returns true the whole addition is refused,
            // including the relation and the courses already updated.
            if (!TParenteCours(parcours).CoursEstProtege(n))
                service->AjouterRessource(n, ANumeroRessource, ToutesSemainesGroupe(), true);
            else if (VerifierRelationsCours(parcours, n, true))
                LeverRefus<TResultatBaseCreationImpossible>();
        }
    });
}

void TServiceGroupe::SoustraireComposante(TNumero<TXiRessource> ANumeroRessource,
                                          TNumero<TXiRessource> ANumeroGroupe) {
    ExigerAppelantNonConsultant(Appelant());
    DansTransaction([&] {
        // Listed before anything changes, because the same list decides the refusal below and
        // later drives the withdrawal from the courses.
        const std::vector<uint32_t> cours = CoursDuGroupe(ANumeroGroupe);
        {
            TParcoursPlanning parcours(*BaseOV(), Appel());
            // A group with courses may not lose its last component: one component and three
            // courses is refused, one component and no course goes on. This traversal ends with
            // its block, and a new one is built once the relation is gone.
            if (ComposantesDe(parcours, ANumeroGroupe).size() == 1 && !cours.empty())
                LeverRefus<TResultatBaseSuppressionImpossible>();
        }
        const TypeRessource c = *Ressources()->GetPointeurArticleExistant(ANumeroRessource);
        const TypeRessource g = *Ressources()->GetPointeurArticleExistant(ANumeroGroupe);
        if (!EstComposantePossible(c.Genre) && g.Genre != TypeGenreRessource::Groupe)
            LeverRefus<TResultatBaseContexteIncorrect>();
        SupprimerRelationsEntreLesRessources(ANumeroGroupe, ANumeroRessource);
        if (cours.empty()) return;
        const auto service = Local<IServiceCours>();
        TParcoursPlanning parcours(*BaseOV(), Appel());
        for (const uint32_t n : cours) {
            if (TParenteCours(parcours).CoursEstProtege(n))
                // A protected course keeps its resources; its relations are only checked.
                VerifierRelationsCours(parcours, n, true);
            else
                service->SoustraireRessource(n, ANumeroRessource, ToutesSemainesGroupe(),
                                             ToutesSemainesGroupe(), false);
        }
    });
}

// The withdrawal comes first, so the compatibility tests of the addition see the component already
// off the origin's unprotected courses. The outer transaction ties the two steps: if the
// destination refuses, the withdrawal does not stand. The caller's right is checked inside each
// step.
void TServiceGroupe::TransfererComposante(TNumero<TXiRessource> ANumeroGroupeOrigine,
                                          TNumero<TXiRessource> ANumeroComposante,
                                          TNumero<TXiRessource> ANumeroGroupeDestinataire) {
    DansTransaction([&] {
        SoustraireComposante(ANumeroComposante, ANumeroGroupeOrigine);
        AjouterComposante(ANumeroComposante, ANumeroGroupeDestinataire);
    });
}

}  // namespace orv
