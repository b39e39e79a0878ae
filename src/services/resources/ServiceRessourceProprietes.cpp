// The resource service's names, identifiers and properties: single fields of a resource
// record, each with its array form, and the copies of names and codes kept in the
// resource relations.
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Partition.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesRessources.h"
#include "model/reference/Calendrier.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/DroitsUtilisateurs.h"
#include "placement/ops/Parcours.h"
#include "placement/ops/ProtectionEleves.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/resources/ServiceRessource.h"

namespace orv {

namespace {

// The largest head count a resource may be given.
constexpr int32_t cEffectifMaximumRessource = 99999;

// The same three genres as the degree list of the step tables. Here the test decides who may have
// a calendar and between which genres an identifier clashes.
bool EstPromotionProprietes(TypeGenreRessource AGenre) {
    return AGenre == TypeGenreRessource::Classe || AGenre == TypeGenreRessource::TD ||
           AGenre == TypeGenreRessource::Option;
}

// 0 counts as no limit.
bool EffectifAuMoinsProprietes(int32_t AEffectif, int32_t AMinimum) {
    // A minimum of 0 is itself without limit, so just 0 satisfies it: 30 against 0 fails.
    // Otherwise 0 or a large enough count passes: against 25, both 0 and 30 pass and 20 fails.
    if (AMinimum == 0) return AEffectif == 0;
    return AEffectif == 0 || AEffectif >= AMinimum;
}

}  // namespace

// ---------------------------------------------------------------------------
// Helpers

bool TServiceRessource::RessourceProtegee(uint32_t ANumeroRessource) const {
    // The answer depends on the current call as well as on the resource, since the traversal is
    // built from Appel(). It is worked out afresh each time and must not be kept from one call to
    // another.
    TParcoursPlanning parcours(*BaseOV(), Appel());
    return TProtectionEleves(parcours).RessourceEstProtegee(ANumeroRessource);
}

// Asks the right of the genre first, the protection second, so a caller without the right learns
// nothing about the protection.
void TServiceRessource::VerifierRessourceModifiablePar(uint32_t ANumeroRessource) const {
    ExigerDroitGenre(FRessources->GetPointeurArticleExistant(ANumeroRessource)->Genre,
                     TypeActionRessource::Modification);
    if (RessourceProtegee(ANumeroRessource)) LeverRefus<TResultatBaseArticleProtege>();
}

// 0 stands for no partition and also for a base without the membership table. RessourceHomonyme
// compares these values directly, so two resources outside a partition count as being in the same
// one.
uint32_t TServiceRessource::PartitionDeRessource(uint32_t ANumeroRessource) const {
    auto* partitions = BaseOV()->Objet<TXiRelationRessourcePartition>();
    return partitions ? partitions->GetPartitionDeRessource(ANumeroRessource) : 0;
}

// Returns the first other resource of the genre that agrees on name, first name, code and
// partition, or 0. Two TDs called "G1" with the same code are homonyms within one partition and
// not across two. The comparison is exact: a difference of case is enough to tell them apart.
uint32_t TServiceRessource::RessourceHomonyme(TypeGenreRessource AGenre, const QString& ANom,
                                              const QString& APrenom, const QString& ACode,
                                              uint32_t APartition, uint32_t AExclue) {
    std::vector<uint32_t> memeGenre;
    FRessources->ListerRessourcesDeGenre(AGenre, memeGenre);
    for (const uint32_t n : memeGenre) {
        // The resource being modified must be passed as AExclue, or it would be found as its own
        // homonym whenever the change leaves these fields as they were.
        if (n == AExclue) continue;
        const TypeRessource& r = *FRessources->GetPointeurArticleExistant(n);
        // The partition is compared last because it takes a lookup in another table, made just for
        // the resources whose three texts already agree.
        if (r.Nom == ANom && r.Prenom == APrenom && r.Code == ACode && PartitionDeRessource(n) == APartition)
            return n;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// The whole record, the name and the code

void TServiceRessource::Modifier(TNumero<TXiRessource> ANumeroRessource, TypeRessource& ARessource) {
    VerifierArticleModifiable(FRessources, ANumeroRessource);
    // A copy, not a reference: its ident is needed again just before the write.
    const TypeRessource stocke = *FRessources->GetPointeurArticleExistant(ANumeroRessource);
    ExigerDroitGenre(ARessource.Genre, TypeActionRessource::Modification);
    // The partition is the one of the resource the record names by its ident; a record
    // naming none is read as the stored resource's.
    uint32_t nommee = ANumeroRessource;
    // The scan is made only when the ident differs from the stored one. An ident that no resource
    // bears leaves nommee on the resource being modified, so its own partition is used.
    if (ARessource.Ident != stocke.Ident)
        for (const uint32_t n : FRessources->Numeros())
            if (FRessources->GetPointeurArticleExistant(n)->Ident == ARessource.Ident) {
                nommee = n;
                break;
            }
    if (RessourceHomonyme(ARessource.Genre, ARessource.Nom, ARessource.Prenom, ARessource.Code,
                          PartitionDeRessource(nommee), ANumeroRessource) != 0)
        LeverRefus<TResultatBaseCreationImpossible>();
    // The ident in the record served to find the partition and is not a field to change: the
    // stored one is put back before the write. As the parameter is a reference, the caller sees it
    // replaced too.
    ARessource.Ident = stocke.Ident;
    FRessources->ModifierArticle(ANumeroRessource, ARessource);
}

// Common path of the name and the code, chosen by ANom. The resource and the copies of its name
// and code in the relations are written in one transaction, so that a failure on a relation does
// not leave the two out of step.
void TServiceRessource::ModifierNomOuCode(uint32_t ANumeroRessource, const QString& AValeur, bool ANom) {
    TypeRessource r = LireRessourceModifiable(ANumeroRessource);
    DansTransaction([&] {
        (ANom ? r.Nom : r.Code) = AValeur;
        // r already carries the new value, so the test is made on the resource as it would become,
        // and a refusal comes before the first write.
        if (RessourceHomonyme(r.Genre, r.Nom, r.Prenom, r.Code, PartitionDeRessource(ANumeroRessource),
                              ANumeroRessource) != 0)
            LeverRefus<TResultatBaseCreationImpossible>();
        FRessources->ModifierArticle(ANumeroRessource, r);
        auto* relations = BaseOV()->Objet<TXiRelationRessources>();
        auto* requetes = BaseOV()->Objet<TRequetesRessources>();
        // Without relations, or without the queries that list them, there are no copies to refresh
        // and the change of the resource stands alone.
        if (!relations || !requetes) return;
        // The relations are taken from both sides, as the resource may be the first or the second
        // member.
        const TypeEnsembleCardinal ensemble = requetes->RelationsDeRessource(ANumeroRessource);
        TCardinalDynArray liste;
        for (const uint32_t n : ensemble) liste.append(n);
        Ref<IEditionResultatOperationTableau> collecteur;
        CreerResultatModificationTableauPartielle(false, collecteur);
        ExecuterOperationTableau(
            collecteur, relations, liste, TypeOptionOperationTableau::OOT_AnnulerSiErreur, [&](uint32_t n) {
                // Works on a copy of the row, then writes it back through the table. Both names
                // and codes come from r, so the field that did not change is rewritten with its
                // current value.
                TypeRelationRessources relation = *relations->GetPointeurArticleExistant(n);
                // Two separate tests rather than an either-or: in the row that links a resource to
                // itself both are true, and both halves must take the new name and code.
                if (relation.NumeroRessource1 == ANumeroRessource) {
                    relation.NomRessource1 = r.Nom;
                    relation.CodeRessource1 = r.Code;
                }
                if (relation.NumeroRessource2 == ANumeroRessource) {
                    relation.NomRessource2 = r.Nom;
                    relation.CodeRessource2 = r.Code;
                }
                relations->ModifierArticle(n, relation);
            });
    });
}

void TServiceRessource::ModifierNom(TNumero<TXiRessource> ANumeroRessource, const QString& ANom) {
    // The same name asks nothing of anybody, not even the right.
    if (FRessources->GetPointeurArticleExistant(ANumeroRessource)->Nom == ANom) return;
    ModifierNomOuCode(ANumeroRessource, ANom, true);
}

// As for the name, an unchanged code ends the call before the right and the homonyms are looked
// at.
void TServiceRessource::ModifierCode(TNumero<TXiRessource> ANumeroRessource, const QString& ACode) {
    if (FRessources->GetPointeurArticleExistant(ANumeroRessource)->Code == ACode) return;
    ModifierNomOuCode(ANumeroRessource, ACode, false);
}

Ref<IResultat> TServiceRessource::ModifierNomTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                                     const QString& ANom,
                                                     TypeOptionOperationTableau AOption) {
    // Each resource is checked against those already renamed. If 4 and 7 share genre, first name,
    // code and partition, 4 takes the name, then 7 finds 4 as its homonym and is refused.
    const auto chaque = [&] {
        return OperationTableau(TypeOperationTableau::Modification, ATableauRessources, AOption,
                                [&](uint32_t n) { ModifierNom(n, ANom); });
    };
    // Only the cancelling option puts the array in one transaction, whose fate follows the result.
    // With another option the resources are independent, and those already renamed keep their new
    // name when a later one is refused.
    if (AOption != TypeOptionOperationTableau::OOT_AnnulerSiErreur) return chaque();
    return DansTransactionSelonResultat(chaque);
}

Ref<IResultat> TServiceRessource::ModifierCodeTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                                      const QString& ACode,
                                                      TypeOptionOperationTableau AOption) {
    // Same handling as the names: a transaction around the array for the cancelling option alone,
    // and homonyms judged one resource after the other.
    const auto chaque = [&] {
        return OperationTableau(TypeOperationTableau::Modification, ATableauRessources, AOption,
                                [&](uint32_t n) { ModifierCode(n, ACode); });
    };
    if (AOption != TypeOptionOperationTableau::OOT_AnnulerSiErreur) return chaque();
    return DansTransactionSelonResultat(chaque);
}

// ---------------------------------------------------------------------------
// Colour, maximum hours, head count, publication

Ref<IResultat> TServiceRessource::ModifierCouleurTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources, TColor ACouleur,
    TypeOptionOperationTableau AOption) {
    return OperationTableau(TypeOperationTableau::Modification, ATableauRessources, AOption, [&](uint32_t n) {
        // Colours belong to the degree groups' right, whatever the genre.
        if (!DroitModifierDesDiplomes(Appelant())) LeverRefus<TResultatBaseDroitsInsuffisants>();
        VerifierArticleModifiable(FRessources, n);
        TypeRessource r = *FRessources->GetPointeurArticleExistant(n);
        // Teachers and rooms are passed over without a refusal, so a mixed selection can be
        // coloured in one go. The right and the state of the record have been checked by then, and
        // still refuse for them.
        if (r.Genre == TypeGenreRessource::Professeur || r.Genre == TypeGenreRessource::Salle) return;
        r.Couleur = ACouleur;
        FRessources->ModifierArticle(n, r);
    });
}

void TServiceRessource::ModifierMaxHeuresJour(TNumero<TXiRessource> ANumeroRessource,
                                              int32_t AMaxHeuresJour) {
    TypeRessource r = LireRessourceModifiable(ANumeroRessource);
    const auto* temps = BaseOV()->ObjetRequis<TParametresTemps>();
    // The maximum is compared with the number of places in a day, so it is counted in places. With
    // 20 places a day, 0 to 20 are accepted and 21 is refused.
    if (AMaxHeuresJour < 0 || AMaxHeuresJour > temps->PlacesParJour())
        LeverRefus<TResultatBaseModificationElementImpossible>();
    r.MaxHeuresJour = AMaxHeuresJour;
    FRessources->ModifierArticle(ANumeroRessource, r);
}

Ref<IResultat> TServiceRessource::ModifierMHJDuTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources, int32_t AMaxHeuresJour,
    TypeOptionOperationTableau AOption) {
    return OperationTableau(TypeOperationTableau::Modification, ATableauRessources, AOption,
                            [&](uint32_t n) { ModifierMaxHeuresJour(n, AMaxHeuresJour); });
}

void TServiceRessource::ModifierMaxHeuresHebdo(TNumero<TXiRessource> ANumeroRessource,
                                               int32_t AMaxHeuresHebdo) {
    TypeRessource r = LireRessourceModifiable(ANumeroRessource);
    const auto* temps = BaseOV()->ObjetRequis<TParametresTemps>();
    // Bounded by the places of the week alone; the daily maximum is not consulted, so the two may
    // be set in either order.
    if (AMaxHeuresHebdo < 0 || AMaxHeuresHebdo > temps->NombrePlacesSemaine())
        LeverRefus<TResultatBaseModificationElementImpossible>();
    r.MaxHeuresHebdo = AMaxHeuresHebdo;
    FRessources->ModifierArticle(ANumeroRessource, r);
}

Ref<IResultat> TServiceRessource::ModifierMHHDuTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources, int32_t AMaxHeuresHebdo,
    TypeOptionOperationTableau AOption) {
    return OperationTableau(TypeOperationTableau::Modification, ATableauRessources, AOption,
                            [&](uint32_t n) { ModifierMaxHeuresHebdo(n, AMaxHeuresHebdo); });
}

// The checks go from the nature of the resource to its surroundings: genre, right, range,
// protection, then the rooms and groups tied to it. They share a transaction with the write, so
// the counts compared are those in force when the new one is stored.
void TServiceRessource::ModifierEffectifSaisi(TNumero<TXiRessource> ANumeroRessource, int32_t AEffectif) {
    DansTransaction([&] {
        VerifierArticleModifiable(FRessources, ANumeroRessource);
        TypeRessource r = *FRessources->GetPointeurArticleExistant(ANumeroRessource);
        if (r.Genre == TypeGenreRessource::Professeur) LeverRefus<TResultatBaseContexteIncorrect>();
        ExigerDroitGenre(r.Genre, TypeActionRessource::Modification);
        // Both ends are allowed: 0, which stands for no limit, and the maximum itself.
        if (AEffectif < 0 || AEffectif > cEffectifMaximumRessource)
            LeverRefus<TResultatBaseModificationImpossible>();
        if (RessourceProtegee(ANumeroRessource)) LeverRefus<TResultatBaseArticleProtege>();
        if (r.Genre == TypeGenreRessource::Salle) {
            // For a room in a group of 25, a count of 30 or 0 is accepted and 20 is refused. If
            // the group is at 0, the room can be set to nothing but 0.
            auto* salles = BaseOV()->ObjetRequis<TRequetesSalles>();
            // A room holds at least its group's head count; a group at most each room's.
            if (const uint32_t groupe = salles->GroupeDeSalle(ANumeroRessource); groupe != 0)
                if (!EffectifAuMoinsProprietes(
                        AEffectif, FRessources->GetPointeurArticleExistant(groupe)->EffectifSaisi))
                    LeverRefus<TResultatBaseModificationElementImpossible>();
            // The same comparison with the roles exchanged: the new count is now the minimum and
            // each member room must meet it. With rooms at 30 and 40 the group can take 30, but
            // not 35. A group without rooms has nothing to satisfy.
            if (TRequetesSalles::EstGroupeDeSalles(r)) {
                TypeEnsembleCardinal membres;
                salles->SallesDuGroupe(ANumeroRessource, membres);
                for (const uint32_t s : membres)
                    if (!EffectifAuMoinsProprietes(FRessources->GetPointeurArticleExistant(s)->EffectifSaisi,
                                                   AEffectif))
                        LeverRefus<TResultatBaseModificationElementImpossible>();
            }
        }
        r.EffectifSaisi = AEffectif;
        FRessources->ModifierArticle(ANumeroRessource, r);
    });
}

// The order of the array matters for a group and its rooms. To bring them from 20 to 30 the rooms
// must come first: the group at 30 is refused while a room is still at 20.
Ref<IResultat> TServiceRessource::ModifierEffectifDuTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources, int32_t AEffectif,
    TypeOptionOperationTableau AOption) {
    return OperationTableau(TypeOperationTableau::Modification, ATableauRessources, AOption,
                            [&](uint32_t n) { ModifierEffectifSaisi(n, AEffectif); });
}

void TServiceRessource::ModifierPublication(TNumero<TXiRessource> ANumeroRessource, bool AEstPublie) {
    TypeRessource r = LireRessourceModifiable(ANumeroRessource);
    // Comes before the comparison of values, so a protected resource is refused even when the
    // publication asked for is the one it has.
    if (RessourceProtegee(ANumeroRessource)) LeverRefus<TResultatBaseArticleProtege>();
    // Spares the write when nothing changes, once the right and the protection have been checked.
    if (r.EstPublie == AEstPublie) return;
    r.EstPublie = AEstPublie;
    FRessources->ModifierArticle(ANumeroRessource, r);
}

Ref<IResultat> TServiceRessource::ModifierPublicationTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources, bool AEstPublie,
    TypeOptionOperationTableau AOption) {
    return OperationTableau(TypeOperationTableau::Modification, ATableauRessources, AOption,
                            [&](uint32_t n) { ModifierPublication(n, AEstPublie); });
}

// ---------------------------------------------------------------------------
// Access, owner, calendar

void TServiceRessource::ModifierAccesLimite(TNumero<TXiRessource> ANumeroRessource,
                                            TypeProtectionAcces AProtection,
                                            TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur) {
    // Protection and owner are replaced together, in one write. To change the owner and keep the
    // protection as it is, ModifierProprio is the one to call.
    TypeRessource r = LireRessourceModifiable(ANumeroRessource);
    r.Protection = AProtection;
    r.Proprietaire = ANumeroCopieUtilisateur;
    FRessources->ModifierArticle(ANumeroRessource, r);
}

Ref<IResultat> TServiceRessource::ModifierAccesLimiteTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources, TypeProtectionAcces AProtection,
    TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur, TypeOptionOperationTableau AOption) {
    return OperationTableau(TypeOperationTableau::Modification, ATableauRessources, AOption, [&](uint32_t n) {
        ModifierAccesLimite(n, AProtection, ANumeroCopieUtilisateur);
    });
}

// Leaves the protection untouched: the new owner inherits the access limit set before.
void TServiceRessource::ModifierProprio(TNumero<TXiRessource> ANumeroRessource,
                                        TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur) {
    TypeRessource r = LireRessourceModifiable(ANumeroRessource);
    r.Proprietaire = ANumeroCopieUtilisateur;
    FRessources->ModifierArticle(ANumeroRessource, r);
}

Ref<IResultat> TServiceRessource::ModifierProprioTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources,
    TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur, TypeOptionOperationTableau AOption) {
    return OperationTableau(TypeOperationTableau::Modification, ATableauRessources, AOption,
                            [&](uint32_t n) { ModifierProprio(n, ANumeroCopieUtilisateur); });
}

// The curricula the resource followed were set on its former calendar's periods: they go.
void TServiceRessource::ModifierCalendrier(TNumero<TXiRessource> ANumeroRessource,
                                           TNumero<TXiCalendrier> ANumeroCalendrier) {
    // The new calendar and the removal of the curricula form one transaction: if the removal
    // raises, the resource keeps its former calendar with its curricula.
    DansTransaction([&] {
        // 0 means no calendar and is accepted without a lookup. For another number the call is
        // made for its check alone, which is why the pointer is dropped.
        if (ANumeroCalendrier != 0)
            BaseOV()->ObjetRequis<TXiCalendrier>()->GetPointeurArticleExistant(ANumeroCalendrier);
        VerifierArticleModifiable(FRessources, ANumeroRessource);
        TypeRessource r = *FRessources->GetPointeurArticleExistant(ANumeroRessource);
        // Teachers, groups and rooms are refused here, before the right is looked at.
        if (!EstPromotionProprietes(r.Genre)) LeverRefus<TResultatBaseContexteIncorrect>();
        if (!DroitRessource(Appelant(), r.Genre, TypeActionRessource::Modification))
            LeverRefus<TResultatBaseModificationImpossible>();
        // More than a saving: with the same calendar the curricula are still valid, and going on
        // would remove them for nothing.
        if (r.NumeroCalendrier == ANumeroCalendrier) return;
        r.NumeroCalendrier = ANumeroCalendrier;
        FRessources->ModifierArticle(ANumeroRessource, r);
        Local<IServiceRessourceCursus>()->EnleverTousLesCursusDeLaRessource(
            ANumeroRessource, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
    });
}

Ref<IResultat> TServiceRessource::ModifierCalendrierDuTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources, TNumero<TXiCalendrier> ANumeroCalendrier,
    TypeOptionOperationTableau AOption) {
    return OperationTableau(TypeOperationTableau::Modification, ATableauRessources, AOption,
                            [&](uint32_t n) { ModifierCalendrier(n, ANumeroCalendrier); });
}

// ---------------------------------------------------------------------------
// Identifiers

void TServiceRessource::ModifierIdentifiant(TNumero<TXiRessource> ANumeroRessource,
                                            const QString& AIdentifiant) {
    TypeRessource r = *FRessources->GetPointeurArticleExistant(ANumeroRessource);
    ExigerDroitGenre(r.Genre, TypeActionRessource::Modification);
    // An empty identifier may be shared by as many resources as needed, so erasing skips the
    // search for another bearer.
    if (!AIdentifiant.isEmpty()) {
        for (const uint32_t n : FRessources->Numeros()) {
            const TypeRessource& autre = *FRessources->GetPointeurArticleExistant(n);
            if (autre.Identifiant != AIdentifiant) continue;
            // The first bearer found to settle the matter ends the search. One of the same genre,
            // the resource itself included, ends the call with nothing written and nothing raised.
            if (autre.Genre == r.Genre) return;
            // Classes, TDs and options share one set of identifiers: a value borne by a TD is
            // refused to a class. Borne by a teacher, it is no obstacle to the class, and the
            // search goes on.
            if (EstPromotionProprietes(r.Genre) && EstPromotionProprietes(autre.Genre))
                LeverRefus<TResultatBaseModificationImpossible>();
        }
    }
    r.Identifiant = AIdentifiant;
    FRessources->ModifierArticle(ANumeroRessource, r);
}

Ref<IResultat> TServiceRessource::EffacerIdentifiantTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources, TypeOptionOperationTableau AOption) {
    // Goes through the single form with an empty value, so the right of the genre is asked for
    // each resource.
    return OperationTableau(TypeOperationTableau::Modification, ATableauRessources, AOption,
                            [&](uint32_t n) { ModifierIdentifiant(n, QString()); });
}

void TServiceRessource::ModifierIdentifiantConnexion(TNumero<TXiRessource> ANumeroRessource,
                                                     const QString& AIdentifiant) {
    TypeRessource r = *FRessources->GetPointeurArticleExistant(ANumeroRessource);
    // Only teachers have a login. Another genre is answered like a missing right, so the caller
    // cannot tell the two apart.
    if (r.Genre != TypeGenreRessource::Professeur || !DroitModifierDesEnseignants(Appelant()))
        LeverRefus<TResultatBaseDroitsInsuffisants>();
    QString login = AIdentifiant;
    // Spaces go wherever they stand: "jean dupont" becomes "jeandupont". It has to happen before
    // the empty test, since a login made of spaces alone then becomes empty and clears the stored
    // one.
    login.remove(QLatin1Char(' '));
    if (!login.isEmpty()) {
        // Logins compare as the table's unique key does: without regard to case.
        for (const uint32_t n : FRessources->Numeros()) {
            if (FRessources->GetPointeurArticleExistant(n)->IdentifiantConnexion.compare(
                    login, Qt::CaseInsensitive) != 0)
                continue;
            // The resource's own login, whatever its case, counts as already in place and is not
            // rewritten. Borne by another resource, it is refused.
            if (n == ANumeroRessource) return;
            LeverRefus<TResultatBaseModificationImpossible>();
        }
    }
    r.IdentifiantConnexion = login;
    FRessources->ModifierArticle(ANumeroRessource, r);
}

Ref<IResultat> TServiceRessource::EffacerIdentifiantConnexionTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources, TypeOptionOperationTableau AOption) {
    // An empty login passes over the search for duplicates, so several teachers can be cleared in
    // the same array.
    return OperationTableau(TypeOperationTableau::Modification, ATableauRessources, AOption,
                            [&](uint32_t n) { ModifierIdentifiantConnexion(n, QString()); });
}

void TServiceRessource::ModifierIdentifiantCAS(TNumero<TXiRessource> ANumeroRessource,
                                               const QString& AIdentifiantCAS) {
    TypeRessource r = *FRessources->GetPointeurArticleExistant(ANumeroRessource);
    if (r.Genre != TypeGenreRessource::Professeur || !DroitModifierDesEnseignants(Appelant()))
        LeverRefus<TResultatBaseDroitsInsuffisants>();
    // Looks among teachers alone, and with exact case, unlike the login. A value already borne by
    // a teacher, this one or another, ends the call quietly, with nothing written.
    if (!AIdentifiantCAS.isEmpty()) {
        std::vector<uint32_t> professeurs;
        FRessources->ListerRessourcesDeGenre(TypeGenreRessource::Professeur, professeurs);
        for (const uint32_t n : professeurs)
            if (FRessources->GetPointeurArticleExistant(n)->IdentifiantCAS == AIdentifiantCAS) return;
    }
    r.IdentifiantCAS = AIdentifiantCAS;
    FRessources->ModifierArticle(ANumeroRessource, r);
}

Ref<IResultat> TServiceRessource::EffacerIdentifiantCASTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources, TypeOptionOperationTableau AOption) {
    return OperationTableau(TypeOperationTableau::Modification, ATableauRessources, AOption,
                            [&](uint32_t n) { ModifierIdentifiantCAS(n, QString()); });
}

// ---------------------------------------------------------------------------
// Modified weeks

// Asks the modify right of the genre and honours the resource's protection, which the
// bare operation would not: a client could otherwise mark any resource. The right to
// modify courses serves as well: the course service marks the weeks its changes touch,
// on behalf of a caller who may change courses but not the resources themselves. The
// server's own calls run as the supervisor, and a simulation protects nothing.
void TServiceRessource::MettreAJourDomaineModifie(TNumero<TXiRessource> ANumeroRessource, bool AAjout,
                                                  TypeDomaine ADomaine) {
    VerifierArticleModifiable(FRessources, ANumeroRessource);
    TypeRessource r = *FRessources->GetPointeurArticleExistant(ANumeroRessource);
    if (!DroitRessource(Appelant(), r.Genre, TypeActionRessource::Modification) &&
        !DroitModifierDesCours(Appelant()))
        LeverRefus<TResultatBaseDroitsInsuffisants>();
    if (RessourceProtegee(ANumeroRessource)) LeverRefus<TResultatBaseArticleProtege>();
    // Weeks outside the full domain are dropped first, so they neither count as a change nor get
    // stored.
    const TypeDomaine valides = ADomaine * cDomainePlein;
    if (AAjout) {
        // Nothing is written when the weeks are already marked. With {3, 4} stored, adding {4}
        // stops here, while adding {4, 5} leaves 5 as new and stores {3, 4, 5}.
        if ((valides - r.DomaineModifie).EstVide()) return;
        r.DomaineModifie = (r.DomaineModifie + valides) * cDomainePlein;
    } else {
        // The counterpart for a removal: with {3, 4} stored, removing {5} changes nothing and
        // returns, while removing {4, 5} leaves {3}.
        if (r.DomaineModifie.EstDisjoint(valides)) return;
        r.DomaineModifie = r.DomaineModifie - valides;
    }
    FRessources->ModifierArticle(ANumeroRessource, r);
}

}  // namespace orv
