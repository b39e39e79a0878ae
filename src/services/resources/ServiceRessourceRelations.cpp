// The resource service's ties to other articles: relations between resources, links
// between parts of classes, the full labels of class-like resources, subjects, the
// partition of a part, and the protections that keep users from changing a resource.
#include "foundation/runtime/ListeObjet.h"
#include "model/interfaces/PlanningEnService.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/Matiere.h"
#include "model/planning/Partition.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesAdministreUtilisateur.h"
#include "model/queries/RequetesEleves.h"
#include "model/queries/RequetesRessources.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "model/users/DroitsUtilisateurs.h"
#include "model/users/TablesUtilisateurs.h"
#include "placement/ops/Parcours.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/resources/CompatibiliteEmploisDuTemps.h"
#include "services/resources/ServiceRessource.h"

namespace orv {

namespace {

// Parts here are exactly the TD and Option genres. AjouterLien, SupprimerLien, VerdictLien and the
// partition code rely on this test, so a new genre of part has to be added here to get the same
// rights and checks.
bool EstPartieRelations(TypeGenreRessource AGenre) {
    return AGenre == TypeGenreRessource::TD || AGenre == TypeGenreRessource::Option;
}

// A class or one of its parts: the genres that may carry a full label or a personalised subject,
// and the ones CreerRelationRessources refuses to relate to a teacher.
bool EstPromotionRelations(TypeGenreRessource AGenre) {
    return AGenre == TypeGenreRessource::Classe || EstPartieRelations(AGenre);
}

// Neither a group of the users base nor a user of such a level may be kept from a resource.
bool AutorisationSansProtectionRelations(TypeGenreAutorisation AAutorisation) {
    return AAutorisation == GA_Admin || AAutorisation == GA_Consult;
}

// Maps a genre to the creation right that guards it. AjouterLibelleClasse uses it when the label
// is written as part of a creation. A genre without a case ends at the final false, so it is
// refused until a right is chosen for it.
bool DroitCreationGenreRelations(TypeGenreRessource AGenre, const TypeAppelant& AAppelant) {
    switch (AGenre) {
        case TypeGenreRessource::Professeur:
            return DroitCreerDesEnseignants(AAppelant);
        case TypeGenreRessource::Classe:
            return DroitCreerDesDiplomes(AAppelant);
        case TypeGenreRessource::TD:
        case TypeGenreRessource::Option:
            return DroitCreerDesTDEtOptions(AAppelant);
        case TypeGenreRessource::Salle:
            return DroitCreerDesSalles(AAppelant);
        case TypeGenreRessource::Groupe:
            return true;
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// Helpers

void TServiceRessource::VerifierGenrePromotion(TypeGenreRessource AGenre) {
    // LeverRefus leaves by an exception, so callers can go on after this call knowing that the
    // genre is a class, a TD or an option.
    if (!EstPromotionRelations(AGenre)) LeverRefus<TResultatBaseContexteIncorrect>();
}

// Returns the number of the first relation tying the resource to the subject, or 0 when there is
// none. Callers use 0 as "absent" and any other value as the article to edit or delete.
uint32_t TServiceRessource::RelationMatiere(TypeGenreRessource AGenre, uint32_t ANumeroRessource,
                                            uint32_t ANumeroMatiere) {
    auto* relations = BaseOV()->ObjetRequis<TXiRelationRessourceMatiere>();
    for (const uint32_t n : relations->ListerRelationsDeRessource(ANumeroRessource)) {
        const TypeRelationRessourceMatiere& r = *relations->GetPointeurArticleExistant(n);
        // The listing is asked by resource number alone, so the genre stored in the row is
        // compared as well.
        if (r.GenreRessource == AGenre && r.NumeroMatiere == ANumeroMatiere) return n;
    }
    return 0;
}

// Writes the row without checking rights or genres; CreerRelationRessources does that first. The
// relation is directed: the first resource takes side 1, the containing side, and the second takes
// side 2. Swapping the arguments makes a different relation.
uint32_t TServiceRessource::CreerRelationEntre(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2,
                                               bool AEstExtrait) {
    auto* relations = BaseOV()->ObjetRequis<TXiRelationRessources>();
    const TypeRessource& r1 = *FRessources->GetPointeurArticleExistant(ANumeroRessource1);
    const TypeRessource& r2 = *FRessources->GetPointeurArticleExistant(ANumeroRessource2);
    TypeRelationRessources relation;
    relations->InitialiserArticle(&relation);
    // Genre, code and name are copied from both resources into the relation, so the row holds
    // their values as they are at this moment, beside the numbers that point to the articles.
    relation.GenreRessource1 = r1.Genre;
    relation.NumeroRessource1 = ANumeroRessource1;
    relation.CodeRessource1 = r1.Code;
    relation.NomRessource1 = r1.Nom;
    relation.GenreRessource2 = r2.Genre;
    relation.NumeroRessource2 = ANumeroRessource2;
    relation.CodeRessource2 = r2.Code;
    relation.NomRessource2 = r2.Nom;
    relation.EstExtrait = AEstExtrait;
    relation.EstVisualisable = true;
    return relations->AjouterArticle(relation);
}

// Tells whether two resources may be linked, as a code that AjouterLien turns into a refusal: 0
// allowed, 1 a genre that cannot be linked, 2 one already belongs with the other or a group holds
// both, 3 incompatible timetables, 4 an absent resource or twice the same one. The first reason
// found wins, so the order of the tests decides which refusal the user sees.
int32_t TServiceRessource::VerdictLien(uint32_t APartie1, uint32_t APartie2) {
    const TypeRessource* p1 = FRessources->GetPointeurArticle(APartie1, TModeArticleAbsent::Nul);
    const TypeRessource* p2 = FRessources->GetPointeurArticle(APartie2, TModeArticleAbsent::Nul);
    // Must stay ahead of the genre tests, which read through both pointers; the lookups above give
    // null for an absent article instead of raising.
    if (!p1 || !p2 || APartie1 == APartie2) return 4;
    const auto pasUnePartie = [](TypeGenreRessource g) {
        return g == TypeGenreRessource::Professeur || g == TypeGenreRessource::Groupe ||
               g == TypeGenreRessource::Salle;
    };
    auto* requetes = BaseOV()->ObjetRequis<TRequetesRessources>();
    if (pasUnePartie(p1->Genre) || pasUnePartie(p2->Genre)) return 1;
    // A class and a part whose reference resource is that class are already tied by membership.
    // The next test is the same one with the arguments the other way round, so the verdict does
    // not depend on which is passed first.
    if (p1->Genre == TypeGenreRessource::Classe && requetes->RessourceDeReference(APartie2) == APartie1)
        return 2;
    if (EstPartieRelations(p1->Genre) && p2->Genre == TypeGenreRessource::Classe &&
        requetes->RessourceDeReference(APartie1) == APartie2)
        return 2;
    // A user-defined group holding both.
    auto* relations = BaseOV()->ObjetRequis<TXiRelationRessources>();
    // Walks the relations that have the first part on side 2, then looks for one from the same
    // container to the second part. With group 40 related to 12 and to 15, a call for 12 and 15
    // meets the relation 40 to 12, finds 40 to 15, and answers 2.
    for (const uint32_t n : relations->ListerRelationsVersRessource(APartie1)) {
        const TypeRelationRessources& r = *relations->GetPointeurArticleExistant(n);
        if (r.GenreRessource1 == TypeGenreRessource::Groupe &&
            relations->ChercherRelationEntre(r.NumeroRessource1, APartie2) != 0)
            return 2;
    }
    // The timetable comparison comes last, once the checks on genres and relations have found
    // nothing against the link.
    TParcoursPlanning parcours(*BaseOV(), Appel());
    if (!EmploisDuTempsCompatibles(parcours, APartie1, APartie2, false)) return 3;
    return 0;
}

// ---------------------------------------------------------------------------
// Relations

// Asks the modify right of the containing resource's genre and honours its protection:
// the bare operation would let any client tie any two resources.
void TServiceRessource::CreerRelationRessources(TNumero<TXiRessource> ANumeroRessource1,
                                                TNumero<TXiRessource> ANumeroRessource2,
                                                TNumero<TXiRelationRessources>& ANumeroCree) {
    DansTransaction([&] {
        VerifierRessourceModifiablePar(ANumeroRessource1);
        // A resource may be related to itself. EstExtrait is then the opposite of being a part:
        // true for a class, a teacher, a room or a group, false for a TD or an option. Relations
        // between two different resources get false below.
        if (ANumeroRessource1 == ANumeroRessource2) {
            const TypeGenreRessource g = FRessources->GetPointeurArticleExistant(ANumeroRessource1)->Genre;
            ANumeroCree = CreerRelationEntre(ANumeroRessource1, ANumeroRessource1, !EstPartieRelations(g));
            return;
        }
        const TypeGenreRessource g1 = FRessources->GetPointeurArticleExistant(ANumeroRessource1)->Genre;
        const TypeGenreRessource g2 = FRessources->GetPointeurArticleExistant(ANumeroRessource2)->Genre;
        // A teacher and a class or part are refused in either order, so both combinations are
        // spelled out.
        if ((g1 == TypeGenreRessource::Professeur && EstPromotionRelations(g2)) ||
            (g2 == TypeGenreRessource::Professeur && EstPromotionRelations(g1)))
            LeverRefus<TResultatBaseContexteIncorrect>();
        if (!EstPartieRelations(g1)) {
            ANumeroCree = CreerRelationEntre(ANumeroRessource1, ANumeroRessource2, false);
            return;
        }
        // A part's relations are made from its containing resource's side.
        if (EstPartieRelations(g2)) LeverRefus<TResultatBaseContexteIncorrect>();
    });
}

// Removes the relation in whichever direction it was recorded, and both if both exist. The call is
// refused only when neither direction has one.
void TServiceRessource::SupprimerRelationsEntreLesRessources(TNumero<TXiRessource> ANumeroRessource1,
                                                             TNumero<TXiRessource> ANumeroRessource2) {
    DansTransaction([&] {
        // The returned pointers are dropped: the two calls are there to refuse a number without an
        // article before any relation is searched.
        FRessources->GetPointeurArticleExistant(ANumeroRessource1);
        FRessources->GetPointeurArticleExistant(ANumeroRessource2);
        auto* relations = BaseOV()->ObjetRequis<TXiRelationRessources>();
        bool trouvee = false;
        // Relations are directed, so each order is looked up in turn. With a single row from 8 to
        // 3, a call for 3 and 8 finds nothing on the first pass and deletes the row on the second.
        for (const auto& [a, b] : {std::pair{ANumeroRessource1, ANumeroRessource2},
                                   std::pair{ANumeroRessource2, ANumeroRessource1}}) {
            const uint32_t n = relations->ChercherRelationEntre(a, b);
            if (n == 0) continue;
            trouvee = true;
            DansTransaction([&] { relations->SupprimerArticle(n); });
        }
        if (!trouvee) LeverRefus<TResultatBaseArticleInexistant>();
    });
}

// ---------------------------------------------------------------------------
// Links between parts

void TServiceRessource::AjouterLien(TNumero<TXiRessource> ANumeroRessource1,
                                    TNumero<TXiRessource> ANumeroRessource2,
                                    TNumero<TXiLiensPartie>& ANumeroCree) {
    // Set before anything can fail or return early, so the caller reads 0 whenever no new link was
    // added.
    ANumeroCree = 0;
    DansTransaction([&] {
        const TypeGenreRessource g1 = FRessources->GetPointeurArticleExistant(ANumeroRessource1)->Genre;
        const TypeGenreRessource g2 = FRessources->GetPointeurArticleExistant(ANumeroRessource2)->Genre;
        const TypeAppelant appelant = Appelant();
        // Each kind of resource involved asks for its own right: linking a class to a part needs
        // the right on classes and also one of the rights on parts. For parts, either the modify
        // or the create right is enough here, whereas SupprimerLien accepts only the modify right.
        if ((g1 == TypeGenreRessource::Classe || g2 == TypeGenreRessource::Classe) &&
            !DroitModifierDesDiplomes(appelant))
            LeverRefus<TResultatBaseDroitsInsuffisants>();
        if ((EstPartieRelations(g1) || EstPartieRelations(g2)) && !DroitModifierDesTDEtOptions(appelant) &&
            !DroitCreerDesTDEtOptions(appelant))
            LeverRefus<TResultatBaseDroitsInsuffisants>();
        // Tested before the references are compared: a resource has the same reference as itself,
        // so a class given twice would otherwise be refused for the wrong reason.
        if (ANumeroRessource1 == ANumeroRessource2) LeverRefus<TResultatBaseCreationImpossible>();
        auto* requetes = BaseOV()->ObjetRequis<TRequetesRessources>();
        const uint32_t reference1 = requetes->RessourceDeReference(ANumeroRessource1);
        const uint32_t reference2 = requetes->RessourceDeReference(ANumeroRessource2);
        // Two resources with the same reference may go on only if neither is a class. With
        // different references, they need at least one student in common. Example: two parts of
        // class 7 pass this step without the student search, while a part of class 7 and a part of
        // class 9 need a shared student.
        if (reference1 == reference2) {
            if (g1 == TypeGenreRessource::Classe || g2 == TypeGenreRessource::Classe)
                LeverRefus<TResultatBaseLiensPartieEntreClasseEtTDOption>();
        } else if (!BaseOV()->ObjetRequis<TRequetesEleves>()->ExisteEleveCommun(ANumeroRessource1,
                                                                                ANumeroRessource2)) {
            LeverRefus<TResultatBaseLiensPartieEntreClasseEtTDOption>();
        }
        // The cases have no break because LeverRefus throws and never falls into the next one.
        // Only verdict 0 reaches the default and goes on to the insertion.
        switch (VerdictLien(ANumeroRessource1, ANumeroRessource2)) {
            case 1:
                LeverRefus<TResultatBaseContexteIncorrect>();
            case 2:
                LeverRefus<TResultatBaseIncompatibiliteAffiliationLiensPartie>();
            case 3:
                LeverRefus<TResultatBaseIncompatibiliteTarquoLiensPartie>();
            case 4:
                LeverRefus<TResultatBaseCreationImpossible>();
            default:
                break;
        }
        auto* liens = BaseOV()->ObjetRequis<TXiLiensPartie>();
        // A link that already exists is not an error: the call ends normally, adds no second row,
        // and leaves ANumeroCree at 0.
        if (liens->ChercherLien(ANumeroRessource1, ANumeroRessource2) != 0) return;
        TypeLiensPartie lien;
        liens->InitialiserArticle(&lien);
        lien.NumeroRessource1 = ANumeroRessource1;
        lien.NumeroRessource2 = ANumeroRessource2;
        ANumeroCree = liens->AjouterArticle(lien);
    });
}

// Links one fixed resource to each element of the array by calling AjouterLien, so every element
// goes through the same rights and compatibility checks as a single link, in its own
// DansTransaction call.
Ref<IResultat> TServiceRessource::AjouterLiensAvecTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources, TNumero<TXiRessource> ANumeroRessource,
    int32_t& ANbLiensCrees, TypeOptionOperationTableau AOption) {
    ANbLiensCrees = 0;
    // Checked once up front, so that an absent fixed resource refuses the whole call instead of
    // being reported again for each element.
    FRessources->GetPointeurArticleExistant(ANumeroRessource);
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, BaseOV()->ObjetRequis<TXiLiensPartie>(), ATableauRessources,
                                    AOption, [&](uint32_t n) {
                                        TNumero<TXiLiensPartie> cree;
                                        AjouterLien(ANumeroRessource, n, cree);
                                        ++ANbLiensCrees;
                                    });
}

// Removes a link under the modify rights of the genres involved. Two cases end quietly, without
// deleting or refusing: no link exists, or the link is one that must be kept.
void TServiceRessource::SupprimerLien(TNumero<TXiRessource> ANumeroRessource1,
                                      TNumero<TXiRessource> ANumeroRessource2, bool AMemeObligatoire) {
    DansTransaction([&] {
        const TypeGenreRessource g1 = FRessources->GetPointeurArticleExistant(ANumeroRessource1)->Genre;
        const TypeGenreRessource g2 = FRessources->GetPointeurArticleExistant(ANumeroRessource2)->Genre;
        if ((g1 == TypeGenreRessource::Classe || g2 == TypeGenreRessource::Classe) &&
            !DroitModifierDesDiplomes(Appelant()))
            LeverRefus<TResultatBaseDroitsInsuffisants>();
        if ((EstPartieRelations(g1) || EstPartieRelations(g2)) && !DroitModifierDesTDEtOptions(Appelant()))
            LeverRefus<TResultatBaseDroitsInsuffisants>();
        auto* liens = BaseOV()->ObjetRequis<TXiLiensPartie>();
        const uint32_t lien = liens->ChercherLien(ANumeroRessource1, ANumeroRessource2);
        if (lien == 0) return;
        // A link that LienSelonElevesActif reports for the pair stays in place unless the caller
        // passes AMemeObligatoire. The caller gets no refusal, so a normal return does not prove
        // that the link is gone.
        if (!AMemeObligatoire && BaseOV()->ObjetRequis<TRequetesLiensPartie>()->LienSelonElevesActif(
                                     ANumeroRessource1, ANumeroRessource2))
            return;
        liens->SupprimerArticle(lien);
    });
}

// Array form of SupprimerLien around one fixed resource. Links kept because AMemeObligatoire is
// false raise nothing, so the collector receives no refusal for them.
Ref<IResultat> TServiceRessource::SupprimerLiensAvecTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources, TNumero<TXiRessource> ANumeroRessource,
    bool AMemeObligatoire, TypeOptionOperationTableau AOption) {
    FRessources->GetPointeurArticleExistant(ANumeroRessource);
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(
        collecteur, BaseOV()->ObjetRequis<TXiLiensPartie>(), ATableauRessources, AOption,
        [&](uint32_t n) { SupprimerLien(ANumeroRessource, n, AMemeObligatoire); });
}

Ref<IResultat> TServiceRessource::SupprimerTousLesLiens(TNumero<TXiRessource> ANumeroRessource,
                                                        bool AMemeObligatoire,
                                                        TypeOptionOperationTableau AOption) {
    FRessources->GetPointeurArticleExistant(ANumeroRessource);
    auto* liens = BaseOV()->ObjetRequis<TXiLiensPartie>();
    // The partners are copied into a local vector before the first deletion, since each
    // SupprimerLien call changes the very table this list is drawn from.
    const std::vector<uint32_t> parties = liens->PartenairesDe(ANumeroRessource);
    // With nothing to remove the answer is a null result, not an empty one, so callers must accept
    // null.
    if (parties.empty()) return nullptr;
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(
        collecteur, liens, CreerTableauCardinal(parties), AOption,
        [&](uint32_t n) { SupprimerLien(ANumeroRessource, n, AMemeObligatoire); });
}

// ---------------------------------------------------------------------------
// Labels

void TServiceRessource::AjouterLibelleClasse(TNumero<TXiRessource> ANumeroRessource, const QString& ALibelle,
                                             bool APourCreation, TNumero<TXiLibelleClasse>& ANumeroCree) {
    const TypeGenreRessource genre = FRessources->GetPointeurArticleExistant(ANumeroRessource)->Genre;
    VerifierGenrePromotion(genre);
    // The right asked depends on the moment: writing the label while creating the resource needs
    // the creation right of its genre, while changing it later needs the modification right.
    if (APourCreation ? !DroitCreationGenreRelations(genre, Appelant())
                      : !DroitRessource(Appelant(), genre, TypeActionRessource::Modification))
        LeverRefus<TResultatBaseDroitsInsuffisants>();
    auto* libelles = BaseOV()->ObjetRequis<TXiLibelleClasse>();
    // Keeps one label per resource through this method: when a row exists it is rewritten and its
    // own number is returned, so a second call with another text changes the label instead of
    // adding a rival.
    if (const uint32_t n = libelles->ChercherLibelleDeClasse(ANumeroRessource); n != 0) {
        // The article is copied, changed and handed back to ModifierArticle, so the change goes
        // through the table's own operation and not through the pointer it lends.
        TypeLibelleClasse libelle = *libelles->GetPointeurArticleExistant(n);
        libelle.NomComplet = ALibelle;
        libelles->ModifierArticle(n, libelle);
        ANumeroCree = n;
        return;
    }
    TypeLibelleClasse libelle;
    libelles->InitialiserArticle(&libelle);
    libelle.NumeroClasse = ANumeroRessource;
    libelle.NomComplet = ALibelle;
    ANumeroCree = libelles->AjouterArticle(libelle);
}

// Deletes the full label of a class, TD or option under the modification right of its genre. A
// resource that has no label is left as it is, without a refusal.
void TServiceRessource::EffacerLibelleClasse(TNumero<TXiRessource> ANumeroRessource) {
    const TypeGenreRessource genre = FRessources->GetPointeurArticleExistant(ANumeroRessource)->Genre;
    VerifierGenrePromotion(genre);
    ExigerDroitGenre(genre, TypeActionRessource::Modification);
    auto* libelles = BaseOV()->ObjetRequis<TXiLibelleClasse>();
    if (const uint32_t n = libelles->ChercherLibelleDeClasse(ANumeroRessource); n != 0)
        libelles->SupprimerArticle(n);
}

// ---------------------------------------------------------------------------
// Subjects

// Asks the modify right of the resource's genre and honours its protection, which the
// bare operation would not.
void TServiceRessource::AjouterMatiere(TNumero<TXiRessource> ANumeroRessource,
                                       TNumero<TXiMatiere> ANumeroMatiere, TypeGenreRessource AGenreRessource,
                                       TNumero<TXiRelationRessourceMatiere>& ANumeroRelationCreee,
                                       TNumero<TXiMatiere> ANumeroMatierePerso) {
    const TypeGenreRessource genre = FRessources->GetPointeurArticleExistant(ANumeroRessource)->Genre;
    // The caller names the genre it believes the resource has, and a mismatch is refused. Teachers
    // are accepted here besides classes and parts, unlike in ModifierMatierePerso; rooms and
    // groups are not.
    if (AGenreRessource != genre ||
        (!EstPromotionRelations(genre) && genre != TypeGenreRessource::Professeur))
        LeverRefus<TResultatBaseContexteIncorrect>();
    VerifierRessourceModifiablePar(ANumeroRessource);
    // One relation per resource and subject: a duplicate is refused, even when the new call brings
    // a different personalised subject. Changing that one on an existing relation is the work of
    // ModifierMatierePerso.
    if (RelationMatiere(genre, ANumeroRessource, ANumeroMatiere) != 0)
        LeverRefus<TResultatBaseCreationImpossible>();
    auto* relations = BaseOV()->ObjetRequis<TXiRelationRessourceMatiere>();
    TypeRelationRessourceMatiere relation;
    relations->InitialiserArticle(&relation);
    relation.GenreRessource = genre;
    relation.NumeroRessource = ANumeroRessource;
    relation.NumeroMatiere = ANumeroMatiere;
    relation.NumeroMatierePerso = ANumeroMatierePerso;
    ANumeroRelationCreee = relations->AjouterArticle(relation);
}

// Adds the same subject to every resource of the array. A single genre is given for all of them,
// so an element of another genre is refused by AjouterMatiere.
Ref<IResultat> TServiceRessource::AjouterMatiereAuTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources, TNumero<TXiMatiere> ANumeroMatiere,
    TypeGenreRessource AGenreRessource, TNumero<TXiMatiere> ANumeroMatierePerso,
    TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, BaseOV()->ObjetRequis<TXiRelationRessourceMatiere>(),
                                    ATableauRessources, AOption, [&](uint32_t n) {
                                        // Required by AjouterMatiere but not passed on: the caller
                                        // of the array form does not receive the numbers of the
                                        // relations.
                                        TNumero<TXiRelationRessourceMatiere> cree;
                                        AjouterMatiere(n, ANumeroMatiere, AGenreRessource, cree,
                                                       ANumeroMatierePerso);
                                    });
}

// Deletes the relation found by RelationMatiere, after the same genre checks as AjouterMatiere.
// Unlike SupprimerLien, a missing relation is a refusal here.
void TServiceRessource::EnleverMatiere(TNumero<TXiRessource> ANumeroRessource,
                                       TypeGenreRessource AGenreRessource,
                                       TNumero<TXiMatiere> ANumeroMatiere) {
    const TypeGenreRessource genre = FRessources->GetPointeurArticleExistant(ANumeroRessource)->Genre;
    if (AGenreRessource != genre ||
        (!EstPromotionRelations(genre) && genre != TypeGenreRessource::Professeur))
        LeverRefus<TResultatBaseContexteIncorrect>();
    // Called for its check alone, so that an unknown subject is refused before the search for its
    // relation.
    BaseOV()->ObjetRequis<TXiMatiere>()->GetPointeurArticleExistant(ANumeroMatiere);
    const uint32_t n = RelationMatiere(genre, ANumeroRessource, ANumeroMatiere);
    if (n == 0) LeverRefus<TResultatBaseArticleInexistant>();
    BaseOV()->ObjetRequis<TXiRelationRessourceMatiere>()->SupprimerArticle(n);
}

Ref<IResultat> TServiceRessource::EnleverToutesLesMatieres(TNumero<TXiRessource> ANumeroRessource,
                                                           TypeOptionOperationTableau AOption) {
    auto* relations = BaseOV()->ObjetRequis<TXiRelationRessourceMatiere>();
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    // The elements handled here are relation numbers, not resources, so the lambda deletes n
    // directly. The list is turned into an array before the run starts, which keeps the deletions
    // from disturbing the walk.
    return ExecuterOperationTableau(
        collecteur, relations, CreerTableauCardinal(relations->ListerRelationsDeRessource(ANumeroRessource)),
        AOption, [&](uint32_t n) { relations->SupprimerArticle(n); });
}

// Tries every resource with every subject and records one outcome per pair: 3 resources and 2
// subjects give 6 successes or failures. The double loop is why it fills the collector itself
// instead of going through ExecuterOperationTableau.
Ref<IResultat> TServiceRessource::EnleverMatieresAuTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources,
    const TTableauNumeros<TXiMatiere>& ATableauMatieres, TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    collecteur->SetTable(BaseOV()->ObjetRequis<TXiRelationRessourceMatiere>());
    for (const uint32_t r : ATableauRessources) {
        for (const uint32_t m : ATableauMatieres) {
            try {
                // The genre is read from the article, so the genre check of EnleverMatiere cannot
                // fail on a mismatch. The lookup sits inside the try, so an absent resource is
                // recorded as a failure for each subject and the loop can go on.
                EnleverMatiere(r, FRessources->GetPointeurArticleExistant(r)->Genre, m);
                collecteur->AjouterSucces();
            } catch (const Exception& e) {
                // An exception that belongs to the collector itself is not the failure of one
                // element. It is passed on to the caller and not recorded a second time.
                if (EstRefusDuCollecteur(e, collecteur.get())) throw;
                // The failure is filed under the resource number, so several subjects failing for
                // one resource appear under the same number.
                collecteur->AjouterExceptionArticle(e, r, AOption);
            }
        }
    }
    Ref<IResultat> resultat;
    collecteur->DonnerResultat(resultat, AOption);
    return resultat;
}

// Asks the modify right of the resource's genre and honours its protection, which the
// bare operation would not.
void TServiceRessource::ModifierMatierePerso(TNumero<TXiRessource> ANumeroRessource,
                                             TNumero<TXiMatiere> ANumeroMatiere,
                                             TNumero<TXiMatiere> ANumeroMatierePerso, bool AUniquement) {
    const TypeGenreRessource genre = FRessources->GetPointeurArticleExistant(ANumeroRessource)->Genre;
    // Narrower than AjouterMatiere: a teacher is refused here.
    VerifierGenrePromotion(genre);
    VerifierRessourceModifiablePar(ANumeroRessource);
    // With AUniquement the change applies only to a resource that has a course in the subject;
    // otherwise the method returns quietly and nothing is written.
    if (AUniquement) {
        // Only where the resource takes part in a course of that subject.
        auto* cours = BaseOV()->ObjetRequis<TXiCours>();
        auto* relationsCours = BaseOV()->ObjetRequis<TXiRelationCours>();
        std::vector<uint32_t> liste;
        relationsCours->ListerRelationsDeRessource(ANumeroRessource, liste);
        bool suit = false;
        for (const uint32_t n : liste) {
            // A relation whose course is absent gives null and is passed over, so it neither
            // counts as taking part nor stops the search.
            const TypeCours* c = cours->GetPointeurArticle(
                relationsCours->GetPointeurArticleExistant(n)->NumeroCours, TModeArticleAbsent::Nul);
            if (c && c->NumeroMatiere == ANumeroMatiere) suit = true;
        }
        if (!suit) return;
    }
    auto* relations = BaseOV()->ObjetRequis<TXiRelationRessourceMatiere>();
    const uint32_t existante = RelationMatiere(genre, ANumeroRessource, ANumeroMatiere);
    // No personalised subject, or the subject standing for itself, means going back to the plain
    // subject. The whole relation is deleted, not just its personalised field, so a row first
    // added by AjouterMatiere disappears too.
    if (ANumeroMatierePerso == 0 || ANumeroMatierePerso == ANumeroMatiere) {
        if (existante != 0) relations->SupprimerArticle(existante);
        return;
    }
    // Neither the subject already standing for another nor the personalised subject taken.
    for (const uint32_t n : relations->ListerRelationsDeRessource(ANumeroRessource)) {
        const TypeRelationRessourceMatiere& r = *relations->GetPointeurArticleExistant(n);
        if (r.GenreRessource != genre || r.NumeroMatierePerso == 0) continue;
        if (r.NumeroMatierePerso == ANumeroMatiere || r.NumeroMatierePerso == ANumeroMatierePerso) return;
    }
    // A relation already there is edited so that the resource keeps a single row for this subject;
    // only when there is none is a new one added below.
    if (existante != 0) {
        TypeRelationRessourceMatiere r = *relations->GetPointeurArticleExistant(existante);
        r.NumeroMatierePerso = ANumeroMatierePerso;
        relations->ModifierArticle(existante, r);
        return;
    }
    TypeRelationRessourceMatiere r;
    relations->InitialiserArticle(&r);
    r.GenreRessource = genre;
    r.NumeroRessource = ANumeroRessource;
    r.NumeroMatiere = ANumeroMatiere;
    r.NumeroMatierePerso = ANumeroMatierePerso;
    relations->AjouterArticle(r);
}

// Applies ModifierMatierePerso to each resource. The cases it leaves quietly, such as a subject
// already taken, raise nothing, so they do not reach the collector as errors.
Ref<IResultat> TServiceRessource::ModifierMatierePersoDuTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources, TNumero<TXiMatiere> ANumeroMatiere,
    TNumero<TXiMatiere> ANumeroMatierePerso, bool AUniquement, TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(
        collecteur, BaseOV()->ObjetRequis<TXiRelationRessourceMatiere>(), ATableauRessources, AOption,
        [&](uint32_t n) { ModifierMatierePerso(n, ANumeroMatiere, ANumeroMatierePerso, AUniquement); });
}

// ---------------------------------------------------------------------------
// Partitions

Ref<IResultat> TServiceRessource::AjouterPartitionsAuTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources,
    const TTableauNumeros<TXiPartition>& ATableauPartition, TypeOptionOperationTableau AOption) {
    // The two arrays are read in parallel: resource i goes into partition i. Different lengths
    // would leave an element without its partner, so the whole call is refused before any row is
    // written.
    if (ATableauRessources.size() != ATableauPartition.size()) LeverRefus<TResultatBaseContexteIncorrect>();
    // Held in a lambda so that the same work can run bare or inside a transaction, depending on
    // the option tested at the end.
    const auto chaque = [&] {
        auto* partitions = BaseOV()->ObjetRequis<TXiPartition>();
        auto* membres = BaseOV()->ObjetRequis<TXiRelationRessourcePartition>();
        Ref<IEditionResultatOperationTableau> collecteur;
        CreerResultatModificationTableauPartielle(false, collecteur);
        collecteur->SetTable(FRessources);
        for (qsizetype i = 0; i < ATableauRessources.size(); ++i) {
            const uint32_t r = ATableauRessources[i];
            try {
                const TypeRessource& ressource = *FRessources->GetPointeurArticleExistant(r);
                // Only checks that the partition exists; the relation stores its number. Being
                // inside the try, an unknown partition costs this element alone.
                partitions->GetPointeurArticleExistant(ATableauPartition[i]);
                // Only a TD or an option can be placed in a partition; a class or any other genre
                // is recorded as a failure of its element.
                if (!EstPartieRelations(ressource.Genre)) LeverRefus<TResultatBaseContexteIncorrect>();
                TypeRelationRessourcePartition relation;
                membres->InitialiserArticle(&relation);
                relation.NumeroRessource = r;
                relation.NumeroPartition = ATableauPartition[i];
                membres->AjouterArticle(relation);
                collecteur->AjouterSucces();
            } catch (const Exception& e) {
                // Same rule as in EnleverMatieresAuTableau: the collector's own exception goes
                // through, while the others become the failure of resource r.
                if (EstRefusDuCollecteur(e, collecteur.get())) throw;
                collecteur->AjouterExceptionArticle(e, r, AOption);
            }
        }
        Ref<IResultat> resultat;
        collecteur->DonnerResultat(resultat, AOption);
        return resultat;
    };
    // Failures are caught inside the loop, so no exception tells an enclosing transaction to undo.
    // When one error must cancel everything, the transaction is therefore one that decides from
    // the result returned.
    if (AOption != TypeOptionOperationTableau::OOT_AnnulerSiErreur) return chaque();
    return DansTransactionSelonResultat(chaque);
}

// ---------------------------------------------------------------------------
// Protections

Ref<IResultat> TServiceRessource::ProtegerRessource(uint32_t ANumeroRessource,
                                                    const TCardinalDynArray& ATableauGroupes,
                                                    const TCardinalDynArray& ATableauUsers) {
    // The first group or user that may not be kept out ends the element, undone, and
    // counts it as done: the skip is raised through the element's transaction and answered.
    Ref<IResultat> saut;
    // The result is kept in saut before being raised, so the handler below can recognise this very
    // object among all the refusals that may come through.
    const auto sauter = [&] {
        saut = NouveauResultat<TResultatBaseAnnulationTraitementSansErreur>();
        saut->Lever();
    };
    try {
        DansTransaction([&] {
            const TypeGenreRessource genre = FRessources->GetPointeurArticleExistant(ANumeroRessource)->Genre;
            auto* protections = BaseOV()->ObjetRequis<TXiProtectionRessource>();
            // Adds one protection row for a group or a user. The number stored is that of the
            // local copy passed in the arrays, not the NoOriginal used for the authorisation
            // checks.
            const auto proteger = [&](TypeGenreAdministre AGenre, uint32_t ACopie) {
                TypeProtectionRessource p;
                protections->InitialiserArticle(&p);
                p.GenreRessource = genre;
                p.NumeroRessource = ANumeroRessource;
                p.Administre = TypeAdministre{AGenre, ACopie};
                protections->AjouterArticle(p);
            };
            auto* copiesGroupe = BaseOV()->ObjetRequis<TXiCopieGroupeUtilisateur>();
            TXiGroupeUtilisateurs* groupes = GetXiGroupeUtilisateurs();
            for (const uint32_t g : ATableauGroupes) {
                const TypeCopieGroupeUtilisateur& copie = *copiesGroupe->GetPointeurArticleExistant(g);
                // The copy leads to the original group through NoOriginal, and the authorisations
                // are read there. If the group table or the original is absent, groupe is null,
                // the exemption test is passed over and the protection is added.
                const TypeGroupeUtilisateurs* groupe =
                    groupes ? groupes->GetPointeurArticle(copie.NoOriginal, TModeArticleAbsent::Nul)
                            : nullptr;
                // sauter throws, so the line below is not reached. With groups 4 and 6 where 6 is
                // exempt, the row written for 4 is undone, and the users are not looked at.
                if (groupe && AutorisationSansProtectionRelations(groupe->Autorisations)) sauter();
                proteger(TypeGenreAdministre::Grp, g);
            }
            auto* copies = BaseOV()->ObjetRequis<TXiCopieUtilisateur>();
            // Asked with Objet and not ObjetRequis, and tested for null before use: without it the
            // supervisor test is passed over.
            auto* requetes = BaseOV()->Objet<TRequetesAdministreUtilisateur>();
            TXiAffectationUtilisateur* affectations = GetXiAffectationUtilisateur();
            for (const uint32_t u : ATableauUsers) {
                const TypeCopieUtilisateur& copie = *copies->GetPointeurArticleExistant(u);
                if (requetes && requetes->EstCopieDuSuperviseur(u)) sauter();
                // A user's authorisation is looked up for the server profile in service, so the
                // same user may be exempt under one profile and not under another.
                if (affectations && AutorisationSansProtectionRelations(affectations->AutorisationUtilisateur(
                                        copie.NoOriginal, GetNumeroProfilServeurEnService())))
                    sauter();
                proteger(TypeGenreAdministre::User, u);
            }
        });
    } catch (const EResultat& e) {
        // Compares the objects themselves, not their type: only the skip raised above is answered,
        // and any other refusal continues to the caller. By then the exception has left the
        // transaction, which is what undoes the rows.
        if (!saut || e.GetResultat().get() != saut.get()) throw;
        return saut;
    }
    // Null says that every group and user received its row; a skipped resource returns saut
    // instead.
    return nullptr;
}

// Applies the same groups and users to each resource. The lambda returns the result of
// ProtegerRessource, which lets a skipped element be answered without an exception.
Ref<IResultat> TServiceRessource::AjouterProtectionsAuTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources,
    const TTableauNumeros<TXiCopieGroupeUtilisateur>& ATableauGroupes,
    const TTableauNumeros<TXiCopieUtilisateur>& ATableauUsers, TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(
        collecteur, BaseOV()->ObjetRequis<TXiProtectionRessource>(), ATableauRessources, AOption,
        [&](uint32_t n) { return ProtegerRessource(n, ATableauGroupes, ATableauUsers); });
}

// Asks the modify right of the resource's genre and honours its protection: the bare
// operation would let any client lift a protection.
Ref<IResultat> TServiceRessource::EnleverProtections(
    TNumero<TXiRessource> ANumeroRessource, const TTableauNumeros<TXiCopieGroupeUtilisateur>& ATableauGroupes,
    const TTableauNumeros<TXiCopieUtilisateur>& ATableauUsers, TypeOptionOperationTableau AOption) {
    VerifierRessourceModifiablePar(ANumeroRessource);
    // The failures of single elements end up in the collector and not in an exception, so the
    // transaction has to judge by the result whether to keep the removals.
    return DansTransactionSelonResultat([&] {
        auto* protections = BaseOV()->ObjetRequis<TXiProtectionRessource>();
        auto* requetes = BaseOV()->ObjetRequis<TRequetesAdministreUtilisateur>();
        const TypeGenreRessource genre = FRessources->GetPointeurArticleExistant(ANumeroRessource)->Genre;
        Ref<IEditionResultatOperationTableau> collecteur;
        CreerResultatModificationTableauPartielle(false, collecteur);
        collecteur->SetTable(protections);
        // Looks for the protection by the name of its group or user, ignoring case, and not by
        // copy number. A protection recorded for copy 12 is thus removed by a request for copy 30
        // if both give the same name. Each call removes one protection at most.
        const auto enlever = [&](TypeGenreAdministre AGenre, uint32_t ACopie) {
            try {
                QString nom;
                requetes->NomAdministre(TypeAdministre{AGenre, ACopie}, nom);
                uint32_t trouvee = 0;
                // Article numbers are tried from 1 to the highest one, and gaps give null. The
                // search stops at the first match because trouvee is then no longer 0.
                for (uint32_t n = 1, fin = protections->NumeroMax(); n <= fin && trouvee == 0; ++n) {
                    const TypeProtectionRessource* p =
                        protections->GetPointeurArticle(n, TModeArticleAbsent::Nul);
                    // The kind must match as well as the name, so a request for a user cannot lift
                    // the protection of a group that bears the same name.
                    if (!p || p->NumeroRessource != ANumeroRessource || p->GenreRessource != genre ||
                        p->Administre.Genre != AGenre)
                        continue;
                    QString autre;
                    requetes->NomAdministre(p->Administre, autre);
                    if (autre.compare(nom, Qt::CaseInsensitive) == 0) trouvee = n;
                }
                if (trouvee == 0) LeverRefus<TResultatBaseArticleInexistant>();
                protections->SupprimerArticle(trouvee);
                collecteur->AjouterSucces();
            } catch (const Exception& e) {
                if (EstRefusDuCollecteur(e, collecteur.get())) throw;
                // Filed under the number of the group or user asked for, since the resource is the
                // same for the whole call.
                collecteur->AjouterExceptionArticle(e, ACopie, AOption);
            }
        };
        for (const uint32_t g : ATableauGroupes) enlever(TypeGenreAdministre::Grp, g);
        for (const uint32_t u : ATableauUsers) enlever(TypeGenreAdministre::User, u);
        Ref<IResultat> resultat;
        collecteur->DonnerResultat(resultat, AOption);
        return resultat;
    });
}

// Each resource goes through EnleverProtections, with its own check of the modify right and its
// own transaction. The option is passed both to the outer run and to the inner one, so it governs
// the groups and users of a resource as well as the resources.
Ref<IResultat> TServiceRessource::EnleverProtectionsAuTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources,
    const TTableauNumeros<TXiCopieGroupeUtilisateur>& ATableauGroupes,
    const TTableauNumeros<TXiCopieUtilisateur>& ATableauUsers, TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(
        collecteur, BaseOV()->ObjetRequis<TXiProtectionRessource>(), ATableauRessources, AOption,
        [&](uint32_t n) { return EnleverProtections(n, ATableauGroupes, ATableauUsers, AOption); });
}

// Gathers the groups and users that protect the resource, then hands them to EnleverProtections,
// which checks the right and does the removal. Collecting first keeps the scan apart from the
// deletions.
Ref<IResultat> TServiceRessource::EnleverToutesLesProtections(TNumero<TXiRessource> ANumeroRessource,
                                                              TypeOptionOperationTableau AOption) {
    auto* protections = BaseOV()->ObjetRequis<TXiProtectionRessource>();
    TCardinalDynArray groupes, users;
    for (uint32_t n = 1, fin = protections->NumeroMax(); n <= fin; ++n) {
        const TypeProtectionRessource* p = protections->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (!p || p->NumeroRessource != ANumeroRessource) continue;
        (p->Administre.Genre == TypeGenreAdministre::Grp ? groupes : users)
            .append(p->Administre.NumeroAdministre);
    }
    // A resource without protections gives a null result, as SupprimerTousLesLiens does when there
    // are no links.
    if (groupes.isEmpty() && users.isEmpty()) return nullptr;
    return EnleverProtections(ANumeroRessource, groupes, users, AOption);
}

// Asks the modify right of the protected resource's genre and honours its protection:
// the bare operation would let any client lift a protection.
void TServiceRessource::SupprimerProtection(TNumero<TXiProtectionRessource> ANumeroProtectionRessource) {
    DansTransaction([&] {
        auto* protections = BaseOV()->ObjetRequis<TXiProtectionRessource>();
        // The caller gives only the protection, so the resource whose right is checked is read
        // from the row. This has to come before the deletion, and an unknown protection number is
        // refused by the same lookup.
        VerifierRessourceModifiablePar(
            protections->GetPointeurArticleExistant(ANumeroProtectionRessource)->NumeroRessource);
        protections->SupprimerArticle(ANumeroProtectionRessource);
    });
}

}  // namespace orv
