/*
 * Gives curricula to resources, takes them away and ticks their contributions, through table
 * objects obtained once from the base. The single forms hold the rules: they check context and
 * rights, raise a refusal when a rule is broken, and otherwise change the assignment and
 * personalisation tables. The array forms run a single form or a deletion on each number through
 * ExecuterOperationTableau, where a collector gathers one outcome per element under the caller's
 * option. Larger operations are built from smaller ones, so transactions nest: copying a
 * resource's curricula, for instance, wraps an assignment and a copy of personalisations. Removals
 * of assignments end in SupprimerAffectation, which clears the dependent rows first.
 */
#include "services/resources/ServiceRessourceCursus.h"

#include "foundation/runtime/ListeObjet.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/Cursus.h"
#include "model/planning/MatiereCursus.h"
#include "model/planning/RessourceCursus.h"
#include "model/queries/RequetesCursus.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/DroitsUtilisateurs.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatBase.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

namespace {

// Turns a creator that fills an out-parameter into an expression, so that the calls below can
// build their collector in the argument list. The creator passed in decides whether the result
// speaks of creations, modifications or deletions.
Ref<IEditionResultatOperationTableau> Collecteur(void (*ACreer)(bool,
                                                                Ref<IEditionResultatOperationTableau>&)) {
    Ref<IEditionResultatOperationTableau> collecteur;
    ACreer(false, collecteur);
    return collecteur;
}

}  // namespace

// ABaseOV is dereferenced in the initialiser list, so it must not be null. The five pointers are
// fetched once and kept for the life of the service, so the objects behind them must outlive it.
TServiceRessourceCursus::TServiceRessourceCursus(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                                 TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FRessources(ABaseOV->ObjetRequis<TXiRessource>()),
      FAffectations(ABaseOV->ObjetRequis<TXiRessourceCursus>()),
      FPersonnalisations(ABaseOV->ObjetRequis<TXiPersonnalisationCursus>()),
      FApports(ABaseOV->ObjetRequis<TXiApportCursus>()),
      FRequetes(ABaseOV->ObjetRequis<TRequetesCursus>()) {}

void TServiceRessourceCursus::DeclarerProxies() {
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceRessourceCursus>();
    EnregistrerProxy(IServiceRessourceCursus::IID, proxy, 4);
}

// Reached from the array deletions as well as from AffecterUnCursusALaRessource, often inside a
// transaction that is already open. The check runs before any row is touched.
void TServiceRessourceCursus::SupprimerAffectation(uint32_t ANumeroRessourceCursus) {
    VerifierArticleSupprimable(FAffectations, ANumeroRessourceCursus);
    DansTransaction([&] {
        // The option is fixed here and does not follow the one a caller chose for its assignments:
        // a personalisation left behind would carry, in NoRessourceCursus, the number of an
        // assignment that the next step deletes.
        ExecuterOperationTableau(
            Collecteur(CreerResultatModificationTableauPartielle), FPersonnalisations,
            CreerTableauCardinal(
                FPersonnalisations->GetPersonnalisationsDeRessourceCursus(ANumeroRessourceCursus)),
            TypeOptionOperationTableau::OOT_AnnulerSiErreur,
            [&](uint32_t n) { FPersonnalisations->SupprimerArticle(n); });
        FAffectations->SupprimerArticle(ANumeroRessourceCursus);
    });
}

Ref<IResultat> TServiceRessourceCursus::SupprimerAffectations(const std::vector<uint32_t>& AAffectations,
                                                              TypeOptionOperationTableau AOption) {
    // AOption governs the list of assignments only. Each one goes through SupprimerAffectation,
    // and so takes its personalisations with it under that method's own option.
    return ExecuterOperationTableau(Collecteur(CreerResultatSuppressionTableauPartielle), FAffectations,
                                    CreerTableauCardinal(AAffectations), AOption,
                                    [&](uint32_t n) { SupprimerAffectation(n); });
}

// Both assignments are checked before the first row is added. The contributions are carried over
// by number, which suits two assignments of the same curriculum, as in the copy from one resource
// to another.
void TServiceRessourceCursus::CopierPersonnalisations(uint32_t ASource, uint32_t ADestination) {
    FAffectations->VerifierArticle(ASource, false);
    FAffectations->VerifierArticle(ADestination, false);
    DansTransaction([&] {
        for (const uint32_t n : FPersonnalisations->GetPersonnalisationsDeRessourceCursus(ASource)) {
            TypePersonnalisationCursus p;
            FPersonnalisations->InitialiserArticle(&p);
            p.NoRessourceCursus = ADestination;
            // Only the contribution is taken from the source row, and it is read before
            // AjouterArticle, so the pointer into the table is no longer needed once the table
            // changes.
            p.NoApportCursus = FPersonnalisations->GetPointeurArticleExistant(n)->NoApportCursus;
            FPersonnalisations->AjouterArticle(p);
        }
    });
}

// Works in a fixed order: context, right, conflicts with the present assignments, removal of the
// form that excludes the new one, then reuse or creation of a row. The refusals all come before
// the first write of this method. ANumeroCree receives the number of the row that now holds the
// assignment, whether it is new or was already there.
void TServiceRessourceCursus::AffecterUnCursusALaRessource(TNumero<TXiRessource> ANumeroRessource,
                                                           TNumero<TXiCursus> ANumeroCursus,
                                                           TNumero<TXiCalendrier> ANumeroCalendrier,
                                                           uint32_t APeriodeCalendrier,
                                                           TNumero<TXiRessourceCursus>& ANumeroCree) {
    DansTransaction([&] {
        BaseOV()->ObjetRequis<TXiCursus>()->VerifierArticle(ANumeroCursus, true);
        // This reference points into the resource table and is read only by the checks below,
        // before the first write.
        const TypeRessource& ressource = *FRessources->GetPointeurArticleExistant(ANumeroRessource);
        const TypeGenreRessource genre = ressource.Genre;
        if (genre != TypeGenreRessource::Classe && genre != TypeGenreRessource::TD &&
            genre != TypeGenreRessource::Option)
            LeverRefus<TResultatBaseContexteIncorrect>();
        // Decision: a calendar, when one is given, is the resource's own. The periods are those
        // of the resource's calendar (the assignments by period ask the same, and a resource
        // that changes calendar loses its curricula), so an assignment on another calendar's
        // periods would name weeks the resource does not follow. No calendar (0) stays allowed.
        if (ANumeroCalendrier != 0 && ANumeroCalendrier != ressource.NumeroCalendrier)
            LeverRefus<TResultatBaseContexteIncorrect>();
        // The right depends on the kind of resource: degree groups ask for one, TD groups and
        // options share the other. The kinds have been narrowed to these three just above, so the
        // second branch can only mean TD or Option.
        ExigerDroit(genre == TypeGenreRessource::Classe ? DroitModifierDesDiplomes(Appelant())
                                                        : DroitModifierDesTDEtOptions(Appelant()));
        // The sole-assignment rule is checked both ways. A present assignment without calendar
        // blocks a new one, even the same request sent again; a new one without calendar is
        // blocked by whatever is present. A resource with one assignment on calendar 3 can
        // therefore take another on calendar 3, but not one on calendar 0.
        const std::vector<uint32_t> actuelles = FAffectations->GetCursusDeRessource(ANumeroRessource);
        for (const uint32_t n : actuelles)
            if (FAffectations->GetPointeurArticleExistant(n)->NumeroCalendrier == 0)
                LeverRefus<TResultatBaseCreationImpossible>();
        if (ANumeroCalendrier == 0 && !actuelles.empty()) LeverRefus<TResultatBaseCreationImpossible>();
        // The whole year and the periods of one curriculum exclude each other.
        if (APeriodeCalendrier == 0) {
            // A whole-year request removes the period rows of this curriculum and spares a row
            // already at period 0, which the search below then finds. With curriculum 12 on
            // periods 1 and 2, a request for period 0 deletes both rows and their
            // personalisations, then creates one row for the year.
            for (const uint32_t n :
                 FAffectations->GetRessourcesCursusDeRessourceEtCursus(ANumeroRessource, ANumeroCursus))
                if (FAffectations->GetPointeurArticleExistant(n)->PeriodeCalendrier != 0)
                    SupprimerAffectation(n);
        } else if (const uint32_t annuelle =
                       FAffectations->ChercherRessourceCursus(ANumeroRessource, ANumeroCursus, 0)) {
            // The reverse case: a request for period 2 drops the whole-year row of the same
            // curriculum, with its personalisations. Rows on other periods stay, so one curriculum
            // can be held on several periods.
            SupprimerAffectation(annuelle);
        }
        TypeRessourceCursus a;
        // Searched after the removals, for the exact resource, curriculum and period. A match is
        // updated instead of doubled, which keeps its number and the personalisations attached to
        // it.
        const uint32_t existante =
            FAffectations->ChercherRessourceCursus(ANumeroRessource, ANumeroCursus, APeriodeCalendrier);
        if (existante != 0) {
            // The row is copied whole, so the fields not set here keep their values when it is
            // written back.
            a = *FAffectations->GetPointeurArticleExistant(existante);
            a.NumeroCalendrier = ANumeroCalendrier;
            a.PeriodeCalendrier = APeriodeCalendrier;
            FAffectations->ModifierArticle(existante, a);
            ANumeroCree = existante;
            // Leaves the lambda only; the transaction then ends as it does after a creation.
            return;
        }
        FAffectations->InitialiserArticle(&a);
        a.NumeroRessource = ANumeroRessource;
        a.NumeroCursus = ANumeroCursus;
        a.NumeroCalendrier = ANumeroCalendrier;
        a.PeriodeCalendrier = APeriodeCalendrier;
        ANumeroCree = FAffectations->AjouterArticle(a);
    });
}

Ref<IResultat> TServiceRessourceCursus::AffecterUnCursusAuxRessources(
    const TTableauNumeros<TXiRessource>& ATableauRessources, TNumero<TXiCursus> ANumeroCursus,
    TNumero<TXiCalendrier> ANumeroCalendrier, uint32_t APeriodeCalendrier,
    TypeOptionOperationTableau AOption) {
    // The resources are the elements and the curriculum, calendar and period are the same for all.
    // A refusal concerns one resource, and AOption decides what becomes of the others. The number
    // of each row is dropped, since the result reports on resources.
    return ExecuterOperationTableau(Collecteur(CreerResultatModificationTableauPartielle), FRessources,
                                    ATableauRessources, AOption, [&](uint32_t n) {
                                        TNumero<TXiRessourceCursus> cree;
                                        AffecterUnCursusALaRessource(n, ANumeroCursus, ANumeroCalendrier,
                                                                     APeriodeCalendrier, cree);
                                    });
}

Ref<IResultat> TServiceRessourceCursus::AffecterLesCursusDeLaRessource(
    TNumero<TXiRessource> ANumeroRessourceInit, TNumero<TXiRessource> ANumeroRessourceDest,
    TypeOptionOperationTableau AOption) {
    // The list of source assignments is built before the first copy, so rows added along the way
    // do not lengthen it.
    return ExecuterOperationTableau(
        Collecteur(CreerResultatCreationTableauPartielle), FAffectations,
        CreerTableauCardinal(FAffectations->GetCursusDeRessource(ANumeroRessourceInit)), AOption,
        [&](uint32_t n) {
            // One outcome per source assignment: its copy and its personalisations, or neither.
            DansTransaction([&] {
                // Taken by value: the assignment made next writes to this same table, and a
                // pointer into it might not survive that.
                const TypeRessourceCursus source = *FAffectations->GetPointeurArticleExistant(n);
                TNumero<TXiRessourceCursus> cree;
                // The destination is held to the usual rules. A source assignment on calendar 3 is
                // refused when the destination follows calendar 5, and that refusal counts for
                // this element.
                AffecterUnCursusALaRessource(ANumeroRessourceDest, source.NumeroCursus,
                                             source.NumeroCalendrier, source.PeriodeCalendrier, cree);
                // Uses the number just returned, so it has to come after the assignment; the
                // enclosing transaction ties the two together.
                CopierPersonnalisations(n, cree);
            });
        });
}

// The outer transaction joins the removals of the first pass to the assignments of the second, so
// a refusal raised in the second does not leave the resource stripped of its curricula.
void TServiceRessourceCursus::AffecterLesNumerosCursusParPeriode(
    TNumero<TXiRessource> ANumeroRessource, TNumero<TXiCalendrier> ANumeroCalendrier,
    const TTableauNumeros<TXiCursus>& ANumerosCursus) {
    DansTransaction([&] {
        if (FRessources->GetPointeurArticleExistant(ANumeroRessource)->NumeroCalendrier != ANumeroCalendrier)
            LeverRefus<TResultatBaseContexteIncorrect>();
        // The first pass removes and notes, the second assigns. Take curricula 7 and 8 on periods
        // 1 and 2, asked for the other way round: the first pass removes both and notes 8, then 7.
        // In a single pass, 8 would be given to period 1 and then removed from every period when
        // period 2 is found to hold it.
        std::vector<uint32_t> aAffecter(size_t(ANumerosCursus.size()), 0);
        for (qsizetype i = 0; i < ANumerosCursus.size(); ++i) {
            // Read again at each turn, because a removal for an earlier period may have emptied
            // this one too.
            const uint32_t actuel =
                FAffectations->CursusDeRessourcePourPeriode(ANumeroRessource, ANumeroCalendrier, uint32_t(i));
            if (actuel == ANumerosCursus[i]) continue;
            // The curriculum leaves every period of the resource, to come back where wanted.
            if (actuel != 0)
                EnleverCursusAuxRessourcesTableau({ANumeroRessource}, actuel,
                                                  TypeOptionOperationTableau::OOT_ContinuerSiErreur);
            // May be 0, when no curriculum is wanted for the period; the second pass then has
            // nothing to assign there.
            aAffecter[size_t(i)] = ANumerosCursus[i];
        }
        for (size_t i = 0; i < aAffecter.size(); ++i) {
            if (aAffecter[i] == 0) continue;
            TNumero<TXiRessourceCursus> cree;
            // The index is the period, so element 0 asks for the whole year. The single form
            // repeats its checks of calendar, right and exclusions for each period.
            AffecterUnCursusALaRessource(ANumeroRessource, aAffecter[i], ANumeroCalendrier, uint32_t(i),
                                         cree);
        }
    });
}

void TServiceRessourceCursus::PersonnaliserLeCursus(TNumero<TXiRessourceCursus> ANumeroRessourceCursus,
                                                    TNumero<TXiMatiereCursus> ANumeroMatiereCursus,
                                                    TNumero<TXiTypologieCours> ANumeroType, bool AEstCoche) {
    // Departure: a tick changes what a resource follows, so it asks the right to modify
    // curricula, as the curricula's other setters do; left open, any connected user could
    // change it.
    ExigerDroit(DroitModifierDesCursusModules(Appelant()));
    FAffectations->VerifierArticle(ANumeroRessourceCursus, false);
    // The subject and the course type together name one contribution, and the personalisation is
    // tied to that rather than to the subject.
    const uint32_t apport = FApports->ChercherApport(ANumeroMatiereCursus, ANumeroType);
    // A subject without a quota in that course type has nothing to tick: skipped, not failed.
    if (apport == 0) LeverRefus<TResultatBaseAnnulationTraitementSansErreur>();
    // The tick is the existence of a row joining the assignment and the contribution. Ticking what
    // is ticked, or clearing what is clear, matches neither branch below and writes nothing, so
    // the call can be repeated without creating duplicates.
    const uint32_t existante = FPersonnalisations->ChercherPersonnalisation(ANumeroRessourceCursus, apport);
    if (AEstCoche && existante == 0) {
        TypePersonnalisationCursus p;
        FPersonnalisations->InitialiserArticle(&p);
        p.NoRessourceCursus = ANumeroRessourceCursus;
        p.NoApportCursus = apport;
        FPersonnalisations->AjouterArticle(p);
    } else if (!AEstCoche && existante != 0) {
        FPersonnalisations->SupprimerArticle(existante);
    }
}

Ref<IResultat> TServiceRessourceCursus::PersonnaliserTableauCursus(
    const TTableauNumeros<TXiRessourceCursus>& ATableauRessourceCursus,
    TNumero<TXiMatiereCursus> ANumeroMatiereCursus, TNumero<TXiTypologieCours> ANumeroType, bool AEstCoche,
    TypeOptionOperationTableau AOption) {
    // The assignments vary while the subject and the type stay fixed, so the result is expressed
    // in assignments. PersonnaliserLeCursus checks the right again for each of them.
    return ExecuterOperationTableau(
        Collecteur(CreerResultatModificationTableauPartielle), FAffectations, ATableauRessourceCursus,
        AOption, [&](uint32_t n) { PersonnaliserLeCursus(n, ANumeroMatiereCursus, ANumeroType, AEstCoche); });
}

Ref<IResultat> TServiceRessourceCursus::PersonnaliserCursusDeRessourcesEtTypeTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources, TNumero<TXiTypologieCours> ANumeroType,
    bool AEstCoche, TypeOptionOperationTableau AOption) {
    // Kept in a variable, unlike the other collectors here, because several passes fill it and its
    // result is asked for once, at the end.
    const Ref<IEditionResultatOperationTableau> collecteur =
        Collecteur(CreerResultatModificationTableauPartielle);
    auto* matieresCursus = BaseOV()->ObjetRequis<TXiMatiereCursus>();
    // One collector over every subject of every assignment: each pass adds its subjects to it.
    for (const uint32_t ressource : ATableauRessources)
        for (const uint32_t affectation : FAffectations->GetCursusDeRessource(ressource)) {
            // A new set for each assignment, so that subjects of one curriculum are not ticked on
            // the assignment of another.
            TypeEnsembleCardinal matieres;
            FRequetes->GetMatieresCursusDeRessourceCursus(affectation, matieres);
            ExecuterOperationTableau(
                collecteur, matieresCursus, matieres.GetItems(), AOption,
                [&](uint32_t m) { PersonnaliserLeCursus(affectation, m, ANumeroType, AEstCoche); });
        }
    // Set here as well so that the collector knows its table even if no pass ran, as with an empty
    // array or resources without curricula.
    collecteur->SetTable(matieresCursus);
    Ref<IResultat> resultat;
    collecteur->DonnerResultat(resultat, AOption);
    return resultat;
}

Ref<IResultat> TServiceRessourceCursus::EnleverCursusAuxRessourcesTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources, TNumero<TXiCursus> ANumeroCursus,
    TypeOptionOperationTableau AOption) {
    return ExecuterOperationTableau(
        Collecteur(CreerResultatSuppressionTableauPartielle), FRessources, ATableauRessources, AOption,
        [&](uint32_t n) {
            // One curriculum may occupy several periods of a resource. The transaction makes their
            // removal a single outcome for that resource; a resource without the curriculum goes
            // through an empty loop.
            DansTransaction([&] {
                for (const uint32_t a :
                     FAffectations->GetRessourcesCursusDeRessourceEtCursus(n, ANumeroCursus))
                    SupprimerAffectation(a);
            });
        });
}

Ref<IResultat> TServiceRessourceCursus::EnleverTousLesCursusDeLaRessource(
    TNumero<TXiRessource> ANumeroRessource, TypeOptionOperationTableau AOption) {
    // The resource is checked first, so an unknown number is not taken for a resource that simply
    // has no curricula.
    FRessources->VerifierArticle(ANumeroRessource, false);
    return DansTransaction([&] {
        return SupprimerAffectations(FAffectations->GetCursusDeRessource(ANumeroRessource), AOption);
    });
}

Ref<IResultat> TServiceRessourceCursus::EnleverTousLesCursusAuTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources, TypeOptionOperationTableau AOption) {
    // The lambda hands back the result of each resource instead of dropping it, so the outer
    // operation receives what happened to the assignments inside. The same AOption applies at both
    // levels.
    return ExecuterOperationTableau(
        Collecteur(CreerResultatSuppressionTableauPartielle), FRessources, ATableauRessources, AOption,
        [&](uint32_t n) { return EnleverTousLesCursusDeLaRessource(n, AOption); });
}

Ref<IResultat> TServiceRessourceCursus::EnleverToutesLesPersonnalisationsDApportCursus(
    TNumero<TXiApportCursus> ANumeroApportCursus, TypeOptionOperationTableau AOption) {
    FApports->VerifierArticle(ANumeroApportCursus, false);
    return DansTransaction([&] {
        // Clears the ticks on one contribution across all the assignments that carry them. The
        // assignments and the contribution itself stay, so the rows are deleted directly.
        return ExecuterOperationTableau(
            Collecteur(CreerResultatSuppressionTableauPartielle), FPersonnalisations,
            CreerTableauCardinal(FPersonnalisations->GetPersonnalisationsDeApport(ANumeroApportCursus)),
            AOption, [&](uint32_t n) { FPersonnalisations->SupprimerArticle(n); });
    });
}

}  // namespace orv
