// The student service's memberships: insertion into and removal from resources over dated
// periods, changes of dates, promotions over arrays of students, the purge outside the
// year, and the links between parts that the students they share justify.
//
// For one student and one resource, periods never overlap and two touching periods are one
// relation. A date of 0 is open: from the year's first day, or to its last.
#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/runtime/ListeObjet.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Partition.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesEleves.h"
#include "model/queries/RequetesRessources.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/DroitsUtilisateurs.h"
#include "placement/ops/Parcours.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatBase.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/resources/CompatibiliteEmploisDuTemps.h"
#include "services/students/ServiceEleve.h"

namespace orv {

namespace {

// The option for array calls nested in one membership change: linking parts, and clearing earlier
// periods before an assignment over the year. The methods that make those calls receive no AOption
// of their own to pass on.
constexpr auto cAnnulerAppartenance = TypeOptionOperationTableau::OOT_AnnulerSiErreur;

// The kinds accepted at the far end of a link. This is wider than the test PartiesALierPourEleve
// makes on the joined resource, which lets through Classe and TD: an Option can be linked to a
// part being joined, but joining an Option starts no link.
bool EstClasseOuPartie(TypeGenreRessource AGenre) {
    return AGenre == TypeGenreRessource::Classe || AGenre == TypeGenreRessource::TD ||
           AGenre == TypeGenreRessource::Option;
}

// A collector gathers the outcome of one operation, so each operation asks for a new one. Nested
// operations, such as students within resources, must not share it.
Ref<IEditionResultatOperationTableau> CollecteurModificationAppartenance() {
    Ref<IEditionResultatOperationTableau> c;
    CreerResultatModificationTableauPartielle(false, c);
    return c;
}

Ref<IEditionResultatOperationTableau> CollecteurSuppressionAppartenance() {
    Ref<IEditionResultatOperationTableau> c;
    CreerResultatSuppressionTableauPartielle(false, c);
    return c;
}

}  // namespace

// Both bounds belong to the year: with a year running from day 100 to day 400, 100 and 400 pass
// while 99 and 401 are refused. 0 passes before the comparison because it means an open end.
// ACreation changes nothing in the test, it picks which refusal is raised.
void TServiceEleve::ExigerDateDansLAnnee(TDateTime ADate, bool ACreation) const {
    if (ADate == 0) return;
    const auto* temps = BaseOV()->ObjetRequis<TParametresTemps>();
    if (ADate >= temps->PremiereDate() && ADate <= temps->DerniereDate()) return;
    if (ACreation) LeverRefus<TResultatBaseCreationImpossible>();
    LeverRefus<TResultatBaseModificationImpossible>();
}

// ---------------------------------------------------------------------------
// Links between parts

bool TServiceEleve::LienImpossibleEntreParties(uint32_t ARessource, uint32_t AAutre) {
    // A resource compared with itself is no obstacle; without this exit it would go on to the
    // timetable comparison against itself.
    if (ARessource == AAutre) return false;
    auto* requetes = BaseOV()->ObjetRequis<TRequetesRessources>();
    // A class and one of its own parts are never linked.
    const auto classeDe = [&](uint32_t APartie, uint32_t AClasse) {
        return FRessources->GetPointeurArticleExistant(AClasse)->Genre == TypeGenreRessource::Classe &&
               requetes->RessourceDeReference(APartie) == AClasse;
    };
    // Tried in both directions because the class may be either argument. The cheap structural test
    // comes first, and the timetables are walked for the pairs it lets through.
    if (classeDe(ARessource, AAutre) || classeDe(AAutre, ARessource)) return true;
    TParcoursPlanning parcours(*BaseOV(), Appel());
    return !EmploisDuTempsCompatibles(parcours, ARessource, AAutre, false);
}

// Runs through the student's other resources over the period and keeps those the link rules
// select. It reads the memberships but changes nothing, so insertion can call it before the new
// relation exists and a date change after the relation is written. On False the list stops at the
// resource that was refused: callers raise then, and must not link what it holds.
bool TServiceEleve::PartiesALierPourEleve(uint32_t AEleve, uint32_t ARessource, TDateTime ADebut,
                                          TDateTime AFin, TCardinalDynArray& AALier) {
    AALier.clear();
    const TypeGenreRessource genre = FRessources->GetPointeurArticleExistant(ARessource)->Genre;
    // Joining another kind of resource is a success with nothing to link, hence True with an empty
    // list.
    if (genre != TypeGenreRessource::Classe && genre != TypeGenreRessource::TD) return true;
    auto* requetes = BaseOV()->ObjetRequis<TRequetesRessources>();
    auto* configuration = BaseOV()->Objet<TParametresConfiguration>();
    const uint32_t reference = requetes->RessourceDeReference(ARessource);
    for (const uint32_t x : FRelations->RessourcesDEleveSurPeriode(AEleve, ADebut, AFin).GetItems()) {
        // After a change of dates the relation is already in the table, so the student's resources
        // can include ARessource itself.
        if (x == ARessource) continue;
        const TypeRessource& autre = *FRessources->GetPointeurArticleExistant(x);
        // Links join classes and parts only: the student's teachers, rooms and groups
        // take no part in them.
        if (!EstClasseOuPartie(autre.Genre)) continue;
        bool lier;
        // Two resources of one class follow that class's LiensSelonEleves; others follow the
        // general setting. Joining part 12 of class 5, a student also in part 13 of class 5 and
        // part 27 of class 8 gets the link 12-13 from class 5's flag and 12-27 from the
        // configuration. A reference of 0 names no class, so two resources without one do not
        // count as being of the same class.
        if (reference != 0 && requetes->RessourceDeReference(x) == reference) {
            const TypeRessource* classe = FRessources->GetPointeurArticle(reference, TModeArticleAbsent::Nul);
            // An absent class gives no link. A pair that contains a class itself is passed over
            // here; otherwise LienImpossibleEntreParties would find a class with its own part and
            // refuse the whole membership.
            lier = classe && classe->LiensSelonEleves && genre != TypeGenreRessource::Classe &&
                   autre.Genre != TypeGenreRessource::Classe;
        } else {
            lier = configuration && configuration->LienSelonAutresClasses();
        }
        if (!lier) continue;
        AALier.append(x);
        if (LienImpossibleEntreParties(ARessource, x)) return false;
    }
    return true;
}

// Run after PartiesALierPourEleve has accepted the whole list. An empty list makes no service
// call, and the number of links created is not used.
void TServiceEleve::LierParties(const TCardinalDynArray& AALier, uint32_t ARessource) {
    if (AALier.isEmpty()) return;
    int32_t crees = 0;
    Local<IServiceRessource>()->AjouterLiensAvecTableau(AALier, ARessource, crees, cAnnulerAppartenance);
}

// Looks at partners with another reference than ARessource and deletes the link when no student is
// left in both. AEleveExclu is the student about to leave, whose relation is still in the table
// and would otherwise keep the link alive; 0 leaves nobody out. Partners of the same reference are
// untouched, being handled by RetirerRelationRessourceEleve.
void TServiceEleve::SupprimerLiensAutresClassesSansEleve(uint32_t ARessource, uint32_t AEleveExclu) {
    auto* liens = BaseOV()->Objet<TXiLiensPartie>();
    if (!liens) return;
    auto* requetes = BaseOV()->ObjetRequis<TRequetesRessources>();
    auto* eleves = BaseOV()->ObjetRequis<TRequetesEleves>();
    const uint32_t reference = requetes->RessourceDeReference(ARessource);
    for (const uint32_t l : liens->PartenairesDe(ARessource)) {
        if (requetes->RessourceDeReference(l) == reference) continue;
        // A partner for which no link number is found has nothing to delete.
        if (liens->ChercherLien(ARessource, l) == 0) continue;
        if (eleves->ExisteEleveCommun(ARessource, l, AEleveExclu)) continue;
        Local<IServiceRessource>()->SupprimerLien(ARessource, l, true);
    }
}

// The form for callers that handle relations one at a time: the links dropped and the relation
// deleted stand or fall together.
void TServiceEleve::SupprimerRelationRessourceEleve(uint32_t ARelation, bool ASupprimerLiensAuto) {
    DansTransaction([&] { RetirerRelationRessourceEleve(ARelation, ASupprimerLiensAuto); });
}

void TServiceEleve::RetirerRelationRessourceEleve(uint32_t ARelation, bool ASupprimerLiensAuto) {
    // A copy, since its resource and student are still read after links have been deleted.
    const TypeRelationRessourceEleve r = *FRelations->GetPointeurArticleExistant(ARelation);
    auto* liens = BaseOV()->Objet<TXiLiensPartie>();
    // Links inside the class go on request and for parts, not for a class. Each must meet three
    // conditions: it exists, no student other than the one leaving is in both parts, and it is a
    // link currently driven by students. A link that fails the last test stays even with no
    // student in common.
    if (liens && ASupprimerLiensAuto &&
        (r.GenreRessource == TypeGenreRessource::TD || r.GenreRessource == TypeGenreRessource::Option)) {
        auto* eleves = BaseOV()->ObjetRequis<TRequetesEleves>();
        auto* liensEleves = BaseOV()->ObjetRequis<TRequetesLiensPartie>();
        for (const uint32_t l : liens->PartenairesDe(r.NumeroRessource))
            if (liens->ChercherLien(r.NumeroRessource, l) != 0 &&
                !eleves->ExisteEleveCommun(r.NumeroRessource, l, r.NumeroEleve) &&
                liensEleves->LienSelonElevesActif(r.NumeroRessource, l))
                Local<IServiceRessource>()->SupprimerLien(r.NumeroRessource, l, true);
    }
    // Done whatever ASupprimerLiensAuto says: passing False keeps the links within the class, not
    // those with other classes.
    SupprimerLiensAutresClassesSansEleve(r.NumeroRessource, r.NumeroEleve);
    // The relation goes last. Until then the student still appears as a member, which is why both
    // link passes above leave that student out by number.
    FRelations->SupprimerArticle(ARelation);
}

// Reads the relation back from the table, so the new dates must be written before the call. Links
// that no longer have a shared student go first, with nobody excluded because the student remains
// a member; then the links that the new period calls for are added. A forbidden link raises, and
// the caller's transaction takes the dates back too.
void TServiceEleve::MettreAJourLiensApresChangementDeDates(uint32_t ARelation) {
    const TypeRelationRessourceEleve r = *FRelations->GetPointeurArticleExistant(ARelation);
    SupprimerLiensAutresClassesSansEleve(r.NumeroRessource, 0);
    TCardinalDynArray aLier;
    if (!PartiesALierPourEleve(r.NumeroEleve, r.NumeroRessource, r.DateEntree, r.DateSortie, aLier))
        LeverRefus<TResultatBaseModificationImpossible>();
    LierParties(aLier, r.NumeroRessource);
}

// ---------------------------------------------------------------------------
// Insertion

void TServiceEleve::InsererDansLaRessource(TNumero<TXiEleve> ANumeroEleve,
                                           TNumero<TXiRessource> ANumeroRessource, TDateTime ADateEntree,
                                           TNumero<TXiRelationRessourceEleve>& ANumeroCree) {
    // Checks run before the first write: resource and student exist, the right for this kind of
    // resource, the date, the links, then the period already in force. The links are judged from
    // the entry to the end of the year, as exit 0 says.
    DansTransaction([&] {
        const TypeGenreRessource genre = FRessources->GetPointeurArticleExistant(ANumeroRessource)->Genre;
        FEleves->VerifierArticle(ANumeroEleve, false);
        ExigerDroitRessource(Appelant(), genre, TypeActionRessource::Modification);
        ExigerDateDansLAnnee(ADateEntree, true);
        TCardinalDynArray aLier;
        if (!PartiesALierPourEleve(ANumeroEleve, ANumeroRessource, ADateEntree, 0, aLier))
            LeverRefus<TResultatBaseCreationImpossible>();
        // Gives the relation covering the date, the one ending the day before, and the next one to
        // come, each 0 when there is none. The first is a membership already held; the other two
        // decide between extending a row and adding one.
        const auto autour = FRelations->RelationsAutourDeDate(ANumeroEleve, ANumeroRessource, ADateEntree);
        if (autour.EnVigueur != 0) LeverRefus<TResultatBaseCreationImpossible>();
        const uint32_t precedente = autour.Veille, suivante = autour.Suivante;
        // Example with day numbers: periods 1-9 and 20-30, entry on 10. The row 1-9 becomes 1-30
        // and the row 20-30 is deleted, its exit having been read first. Without 20-30, the row
        // becomes 1 to open. ANumeroCree is not set when an existing row is extended.
        if (precedente != 0) {
            // The membership goes on from the period before, up to the end of the next one.
            TypeRelationRessourceEleve p = *FRelations->GetPointeurArticleExistant(precedente);
            if (suivante != 0) {
                p.DateSortie = FRelations->GetPointeurArticleExistant(suivante)->DateSortie;
                FRelations->SupprimerArticle(suivante);
            } else {
                p.DateSortie = 0;
            }
            FRelations->ModifierArticle(precedente, p);
        } else if (suivante != 0) {
            // No period ends the day before, but one comes later: it is brought forward. With
            // 20-30 and an entry on 10, the row becomes 10-30, so no second row is needed.
            TypeRelationRessourceEleve s = *FRelations->GetPointeurArticleExistant(suivante);
            s.DateEntree = ADateEntree;
            FRelations->ModifierArticle(suivante, s);
        } else {
            TypeRelationRessourceEleve r;
            FRelations->InitialiserArticle(&r);
            // The kind is stored in the relation as well, and RetirerRelationRessourceEleve relies
            // on it without reading the resource again.
            r.GenreRessource = genre;
            r.NumeroRessource = ANumeroRessource;
            r.NumeroEleve = ANumeroEleve;
            r.DateEntree = ADateEntree;
            r.DateSortie = 0;
            ANumeroCree = FRelations->AjouterArticle(r);
            LierParties(aLier, ANumeroRessource);
        }
    });
}

Ref<IResultat> TServiceEleve::InsererTableauDansLaRessource(const T& ATableauEleves,
                                                            TNumero<TXiRessource> ANumeroRessource,
                                                            TDateTime ADateEntree, O AOption) {
    // Each student is inserted as an element of the array operation, with its own refusal. The
    // number of the relation created has no place in the result and is dropped.
    return ModifierTableau(ATableauEleves, AOption, [&](uint32_t n) {
        TNumero<TXiRelationRessourceEleve> cree;
        InsererDansLaRessource(n, ANumeroRessource, ADateEntree, cree);
    });
}

Ref<IResultat> TServiceEleve::InsererTableauDansTableauRessource(
    const T& ATableauEleves, const TTableauNumeros<TXiRessource>& ATableauRessources, TDateTime ADateEntree,
    O AOption) {
    const Ref<IEditionResultatOperationTableau> collecteur = CollecteurModificationAppartenance();
    // The entries of this outer collector are resources, while each inner result is about
    // students. A resource whose inner result is in error is added with that detail; the others
    // just count as successes.
    collecteur->SetTable(FRessources);
    for (const uint32_t r : ATableauRessources) {
        try {
            const Ref<IResultat> resultat =
                InsererTableauDansLaRessource(ATableauEleves, r, ADateEntree, AOption);
            if (Supports<IResultatOperationTableau>(resultat) && resultat->EstErreur())
                collecteur->AjouterResultatArticle(resultat.get(), r, AOption);
            else
                collecteur->AjouterSucces();
        } catch (const Exception& e) {
            // A refusal coming from the collector itself must leave the loop, as it ends the whole
            // operation and is not the failure of one resource.
            if (EstRefusDuCollecteur(e, collecteur.get())) throw;
            // A resource whose insertion raised counts neither as done nor as failed.
        }
    }
    Ref<IResultat> resultat;
    collecteur->DonnerResultat(resultat, AOption);
    return resultat;
}

// ---------------------------------------------------------------------------
// Removal

Ref<IResultat> TServiceEleve::RetirerDeLaRessource(TNumero<TXiEleve> ANumeroEleve,
                                                   TNumero<TXiRessource> ANumeroRessource,
                                                   bool ASupprimerLiensAuto, O AOption) {
    // One student may hold several separate periods in the resource, and each is a relation to
    // delete. The numbers are gathered before the first deletion. With none, the operation runs on
    // an empty array.
    const std::vector<uint32_t> relations =
        FRelations->RelationsDEleveDansRessource(ANumeroEleve, ANumeroRessource);
    return ExecuterOperationTableau(
        CollecteurSuppressionAppartenance(), FRelations, CreerTableauCardinal(relations), AOption,
        [&](uint32_t n) { SupprimerRelationRessourceEleve(n, ASupprimerLiensAuto); });
}

Ref<IResultat> TServiceEleve::RetirerTableauDeLaRessource(const T& ATableauEleves,
                                                          TNumero<TXiRessource> ANumeroRessource, O AOption) {
    // The inner result is returned to the outer operation, so a relation that could not be removed
    // shows under its student. Passing False leaves links within the class in place.
    return ExecuterOperationTableau(
        CollecteurSuppressionAppartenance(), FEleves, ATableauEleves, AOption,
        [&](uint32_t n) { return RetirerDeLaRessource(n, ANumeroRessource, false, AOption); });
}

Ref<IResultat> TServiceEleve::RetirerTableauDuTableauRessources(
    const T& ATableauEleves, const TTableauNumeros<TXiRessource>& ATableauRessources, O AOption) {
    // The transaction's outcome depends on the result returned, not just on an exception: errors
    // here are collected, and would otherwise not reach it.
    return DansTransactionSelonResultat([&] {
        const Ref<IEditionResultatOperationTableau> collecteur = CollecteurSuppressionAppartenance();
        collecteur->SetTable(FRessources);
        for (const uint32_t r : ATableauRessources) {
            T membres;
            // Students with no period in the resource are left out beforehand, and a resource with
            // none of them is skipped without an entry in the result.
            for (const uint32_t e : ATableauEleves)
                if (!FRelations->RelationsDEleveDansRessource(e, r).empty()) membres.append(e);
            if (membres.isEmpty()) continue;
            try {
                const Ref<IResultat> resultat = RetirerTableauDeLaRessource(membres, r, AOption);
                collecteur->AjouterResultatArticle(resultat.get(), r, AOption);
            } catch (const Exception& e) {
                if (EstRefusDuCollecteur(e, collecteur.get())) throw;
                // Unlike the insertion over several resources, an exception is recorded against
                // its resource and the loop goes on, subject to what the collector decides from
                // AOption.
                collecteur->AjouterExceptionArticle(e, r, AOption);
            }
        }
        Ref<IResultat> resultat;
        collecteur->DonnerResultat(resultat, AOption);
        return resultat;
    });
}

Ref<IResultat> TServiceEleve::SupprimerTableauRelationsRessourceEleve(
    const TTableauNumeros<TXiRelationRessourceEleve>& ATableauRelationsRessourceEleve, O AOption) {
    return ExecuterOperationTableau(CollecteurSuppressionAppartenance(), FRelations,
                                    ATableauRelationsRessourceEleve, AOption,
                                    [&](uint32_t n) { SupprimerRelationRessourceEleve(n, false); });
}

// ---------------------------------------------------------------------------
// Dates of a relation

std::vector<uint32_t> TServiceEleve::AutresRelations(const TypeRelationRessourceEleve& ARelation,
                                                     uint32_t ARelation_) {
    // ARelation supplies the student and the resource, ARelation_ the number to leave out. The
    // list is a separate vector, so callers may delete relations while holding it.
    std::vector<uint32_t> autres =
        FRelations->RelationsDEleveDansRessource(ARelation.NumeroEleve, ARelation.NumeroRessource);
    std::erase(autres, ARelation_);
    return autres;
}

// Moves the start of a period while keeping the student's periods in the resource apart. Each
// other period is either joined because it ends the day before, left alone because it is clear of
// the new period, or a reason to refuse. Rows are written after the last of these checks.
void TServiceEleve::ModifierDateEntreeDansLaPromoEleve(
    TNumero<TXiRelationRessourceEleve> ANoRelationRessourceEleve, TDateTime ADate) {
    DansTransaction([&] {
        TypeRelationRessourceEleve r = *FRelations->GetPointeurArticleExistant(ANoRelationRessourceEleve);
        ExigerDateDansLAnnee(ADate, false);
        // An entry equal to the exit is accepted and gives a period of one day. An exit of 0 is
        // open, so it sets no limit.
        if (r.DateSortie != 0 && ADate > r.DateSortie) LeverRefus<TResultatBaseModificationImpossible>();
        std::vector<uint32_t> jointes;
        for (const uint32_t n : AutresRelations(r, ANoRelationRessourceEleve)) {
            const TypeRelationRessourceEleve& o = *FRelations->GetPointeurArticleExistant(n);
            // Take this period as 20-30 and another as 1-9. Entry 10 touches it (9 + 1): the
            // result is 1-30 and the other row goes. Entry 15 leaves a gap, so both stay. Entry 8
            // overlaps, and 30 >= 1 refuses it. A third period 40-50 always passes, since 30 is
            // before 40. Entry 0 joins nothing and refuses unless the others come wholly after.
            if (ADate != 0 && o.DateSortie != 0 && o.DateSortie + 1 == ADate) {
                r.DateEntree = o.DateEntree;
                jointes.push_back(n);
            } else if (o.DateSortie == 0 || o.DateSortie + 1 > ADate) {
                // The other period still runs on the new date: only one wholly after
                // this one may stay.
                if (r.DateSortie == 0 || r.DateSortie >= o.DateEntree)
                    LeverRefus<TResultatBaseModificationImpossible>();
            }
        }
        // The absorbed rows go before the widened one is written, so the two never overlap in the
        // table. Their removal may drop links with other classes' parts; the update of links at
        // the end adds back those the widened period still calls for.
        for (const uint32_t n : jointes) SupprimerRelationRessourceEleve(n, false);
        // After a join, the entry is the one taken from the absorbed period and ADate must not
        // overwrite it.
        if (jointes.empty()) r.DateEntree = ADate;
        FRelations->ModifierArticle(ANoRelationRessourceEleve, r);
        MettreAJourLiensApresChangementDeDates(ANoRelationRessourceEleve);
    });
}

// The mirror of the change of entry: here a period starting the day after the new exit is
// absorbed, and its exit is taken over, including 0 when it is open.
void TServiceEleve::ModifierDateSortieDansLaPromoEleve(
    TNumero<TXiRelationRessourceEleve> ANoRelationRessourceEleve, TDateTime ADate) {
    DansTransaction([&] {
        TypeRelationRessourceEleve r = *FRelations->GetPointeurArticleExistant(ANoRelationRessourceEleve);
        ExigerDateDansLAnnee(ADate, false);
        if (ADate != 0 && ADate < r.DateEntree) LeverRefus<TResultatBaseModificationImpossible>();
        std::vector<uint32_t> jointes;
        for (const uint32_t n : AutresRelations(r, ANoRelationRessourceEleve)) {
            const TypeRelationRessourceEleve& o = *FRelations->GetPointeurArticleExistant(n);
            // Take this period as 10-20 and another as 31-40. Exit 30 touches it (31 - 1): the
            // result is 10-40. Exit 25 leaves both apart. Exit 35 overlaps, and 40 >= 10 refuses
            // it. A period 1-5 stays in each case, since 5 is before 10. Exit 0 runs to the end of
            // the year, so the others must lie wholly before.
            if (ADate != 0 && o.DateEntree != 0 && o.DateEntree - 1 == ADate) {
                r.DateSortie = o.DateSortie;
                jointes.push_back(n);
            } else if (ADate == 0 || o.DateEntree - 1 < ADate) {
                // The other period starts on or before the new exit: only one wholly
                // before this one may stay.
                if (o.DateSortie == 0 || o.DateSortie >= r.DateEntree)
                    LeverRefus<TResultatBaseModificationImpossible>();
            }
        }
        for (const uint32_t n : jointes) SupprimerRelationRessourceEleve(n, false);
        if (jointes.empty()) r.DateSortie = ADate;
        FRelations->ModifierArticle(ANoRelationRessourceEleve, r);
        MettreAJourLiensApresChangementDeDates(ANoRelationRessourceEleve);
    });
}

Ref<IResultat> TServiceEleve::ModifierDateEntreeDansTableauPromoEleve(
    const TTableauNumeros<TXiRelationRessourceEleve>& ATableauRelRessourcesEleves, TDateTime ADate,
    O AOption) {
    // Asked once ahead of the array: a date outside the year refuses the whole call instead of
    // failing on each relation in turn.
    ExigerDateDansLAnnee(ADate, false);
    return ModifierTableau(
        ATableauRelRessourcesEleves, AOption,
        [&](uint32_t n) { ModifierDateEntreeDansLaPromoEleve(n, ADate); }, FRelations);
}

Ref<IResultat> TServiceEleve::ModifierDateSortieDansTableauPromoEleve(
    const TTableauNumeros<TXiRelationRessourceEleve>& ATableauRelRessourcesEleves, TDateTime ADate,
    O AOption) {
    ExigerDateDansLAnnee(ADate, false);
    return ModifierTableau(
        ATableauRelRessourcesEleves, AOption,
        [&](uint32_t n) { ModifierDateSortieDansLaPromoEleve(n, ADate); }, FRelations);
}

// ---------------------------------------------------------------------------
// Promotions

void TServiceEleve::SortirEleveALaDate(uint32_t AEleve, uint32_t ARessource, TDateTime ADate) {
    DansTransaction([&] {
        FRessources->VerifierArticle(ARessource, false);
        // No period in force on the date counts as a missing relation, so the caller's array
        // operation sees a failure for this resource.
        const uint32_t n = FRelations->RelationEnVigueurALaDate(AEleve, ARessource, ADate);
        if (n == 0) throw EExceptionArticleInexistant(FRelations, 0);
        TypeRelationRessourceEleve r = *FRelations->GetPointeurArticleExistant(n);
        // ADate is the first day out, so the last day in is the day before. With an entry on 10,
        // leaving on 15 sets the exit to 14; leaving on 10 would give 9, before the entry, so
        // nothing is left of the period and the relation is deleted.
        if (ADate - 1 >= r.DateEntree) {
            r.DateSortie = ADate - 1;
            FRelations->ModifierArticle(n, r);
        } else {
            RetirerRelationRessourceEleve(n, false);
        }
    });
}

// Replaces whatever periods the student has in the resource by a single one, open at both ends.
// The old ones must go first: InsererDansLaRessource refuses when a relation is in force on the
// date and otherwise extends a neighbour.
void TServiceEleve::AffecterEleveSurAnnee(uint32_t AEleve, uint32_t ARessource) {
    DansTransaction([&] {
        FRessources->VerifierArticle(ARessource, false);
        if (!FRelations->RelationsDEleveDansRessource(AEleve, ARessource).empty())
            RetirerDeLaRessource(AEleve, ARessource, true, cAnnulerAppartenance);
        TNumero<TXiRelationRessourceEleve> cree;
        InsererDansLaRessource(AEleve, ARessource, 0, cree);
    });
}

Ref<IResultat> TServiceEleve::ModifierPromotionsEleve(
    uint32_t AEleve, TDateTime ADate, const TCardinalDynArray& AAjouter, const TCardinalDynArray& ASupprimer,
    const TCardinalDynArray& AEntree, const TCardinalDynArray& ASortie, O AOption, bool ADroitModifier) {
    // The right arrives as a value already worked out, but is enforced here, inside the array
    // operation, so that its absence is reported for each student.
    ExigerDroit(ADroitModifier);
    FEleves->VerifierArticle(AEleve, false);
    Ref<IResultat> fusion;
    // Keeps the first result as the base and adds later ones to it. With four empty lists there is
    // none, and the method returns null.
    const auto ajouter = [&](const Ref<IResultat>& AResultat) {
        if (!AResultat) return;
        if (!fusion)
            fusion = AResultat;
        else
            fusion->AjouterResultat(AResultat.get());
    };
    const auto parRessource = [&](const TCardinalDynArray& ARessources, auto&& AElement) {
        return ExecuterOperationTableau(CollecteurModificationAppartenance(), FRessources, ARessources,
                                        AOption, std::forward<decltype(AElement)>(AElement));
    };
    // Departures come before arrivals because links are worked out from the memberships held at
    // that moment. A student changing class on day 50 has the old period closed at 49 before the
    // new one is tested from 50 onwards, so the class being left does not call for links with the
    // new one.
    if (!ASupprimer.isEmpty())
        ajouter(RetirerTableauDuTableauRessources(CreerTableauCardinal({AEleve}), ASupprimer, AOption));
    if (!ASortie.isEmpty()) {
        T membres;
        // Resources where the student has no period at all are passed over. One with a period that
        // is not in force on ADate is kept, and SortirEleveALaDate raises for it.
        for (const uint32_t r : ASortie)
            if (!FRelations->RelationsDEleveDansRessource(AEleve, r).empty()) membres.append(r);
        ajouter(parRessource(membres, [&](uint32_t r) { SortirEleveALaDate(AEleve, r, ADate); }));
    }
    if (!AAjouter.isEmpty())
        ajouter(parRessource(AAjouter, [&](uint32_t r) { AffecterEleveSurAnnee(AEleve, r); }));
    if (!AEntree.isEmpty())
        ajouter(parRessource(AEntree, [&](uint32_t r) {
            TNumero<TXiRelationRessourceEleve> cree;
            InsererDansLaRessource(AEleve, r, ADate, cree);
        }));
    // The merged result may look sound while one it contains is in error, so both are examined. An
    // error in one list becomes a refusal for the student, which the array operation over students
    // then records.
    if (fusion && (fusion->EstErreur() ||
                   std::ranges::any_of(fusion->GetTousLesResultats(), [](const Ref<IResultat>& AResultat) {
                       return AResultat->EstErreur();
                   })))
        LeverRefus<TResultatBaseModificationImpossible>();
    return fusion;
}

Ref<IResultat> TServiceEleve::ModifierPromotionsTableau(
    const T& ATableauEleves, TDateTime ADateChangement,
    const TTableauNumeros<TXiRessource>& ATabPromosAAjouterSurAnnee,
    const TTableauNumeros<TXiRessource>& ATabPromosASupprimerSurAnnee,
    const TTableauNumeros<TXiRessource>& ATabPromosEntree,
    const TTableauNumeros<TXiRessource>& ATabPromosSortie, O AOption) {
    ExigerDateDansLAnnee(ADateChangement, false);
    // The caller's right, asked once: each student still fails by itself without it.
    const bool droit = DroitModifierDesEtudiants(Appelant());
    return ModifierTableau(ATableauEleves, AOption, [&](uint32_t n) {
        ModifierPromotionsEleve(n, ADateChangement, ATabPromosAAjouterSurAnnee, ATabPromosASupprimerSurAnnee,
                                ATabPromosEntree, ATabPromosSortie, AOption, droit);
    });
}

// ---------------------------------------------------------------------------
// The year's dates

void TServiceEleve::SupprimerPromotionsAffecteesHorsDate(TDateTime ADateDebut, TDateTime ADateFin) {
    // Fits the memberships to the bounds given. With 100 to 400: 50-99 is deleted, 50-200 becomes
    // open-200, 300-450 becomes 300-open, and 100-400 is unchanged because the comparisons are
    // strict.
    DansTransaction([&] {
        // The purge's one transaction undoes it all when a step raises: the deletions need no
        // level each.
        for (const uint32_t n : FRelations->ListeNumeros()) {
            // A relation deleted with an earlier one's links is no longer there.
            if (!FRelations->ArticleExiste(n)) continue;
            TypeRelationRessourceEleve r = *FRelations->GetPointeurArticleExistant(n);
            // The test against 0 is essential: an open exit is numerically below any start date,
            // and without it memberships running to the end of the year would be deleted.
            if (r.DateSortie != 0 && r.DateSortie < ADateDebut) {
                // True also drops the links within the class that the departing student was the
                // last to justify.
                RetirerRelationRessourceEleve(n, true);
                continue;
            }
            bool change = false;
            if (r.DateEntree != 0 && r.DateEntree < ADateDebut) {
                r.DateEntree = 0;
                change = true;
            }
            if (r.DateSortie != 0 && r.DateSortie > ADateFin) {
                r.DateSortie = 0;
                change = true;
            }
            // Rows already inside the bounds are not written again.
            if (change) FRelations->ModifierArticle(n, r);
        }
    });
}

}  // namespace orv
