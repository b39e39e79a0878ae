/*
 * Keeps curricula and their links to modules in step with the subjects, families, resources and
 * courses that depend on them. Single operations raise their refusals; the array ones run a single
 * operation on each number and gather the outcomes in a collector. Duplicating and deleting are
 * built from the other methods inside a transaction, so a refusal midway undoes the steps before
 * it. Tables asked for with Objet and services asked for with LocalSiRecense may be absent, and
 * the steps that need them are then skipped.
 */
#include "services/tables/ServiceCursus.h"

#include <algorithm>
#include <set>
#include <vector>

#include "foundation/runtime/ListeObjet.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/IServiceFamille.h"
#include "model/interfaces/IServiceMatiereCursus.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Cursus.h"
#include "model/planning/MatiereCursus.h"
#include "model/planning/RelationCoursCursus.h"
#include "model/planning/RessourceCursus.h"
#include "model/queries/RequetesCursus.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "model/users/DroitsUtilisateurs.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatBase.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"
#include "services/tables/ServiceModule.h"

namespace orv {

TServiceCursus::TServiceCursus(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                               TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FCursus(ABaseOV->ObjetRequis<TXiCursus>()),
      FRelationsModules(ABaseOV->ObjetRequis<TXiRelationCursusModule>()) {}

void TServiceCursus::DeclarerProxies() {
    EnregistrerProxy(IServiceCursus::IID, NouveauProxyAuto<IServiceCursus>(), 4);
}

// Looks the pair up in the label and code index, which is why only these two fields of the key are
// filled. Zero means that no curriculum has the pair; Dupliquer relies on this to know that a
// label is free.
uint32_t TServiceCursus::ChercherLibelleCode(const QString& ALibelle, const QString& ACode) const {
    TypeCursus cle;
    cle.Libelle = ALibelle;
    cle.Code = ACode;
    return FCursus->CleLibelleCode()->ChercherPremier(&cle, 2);
}

void TServiceCursus::Creer(const QString& ALibelle, const QString& ACode, TNumero<TXiCursus>& ANumeroCree) {
    ExigerDroit(DroitCreerDesCursusModules(Appelant()));
    TypeCursus c;
    // Every field other than the label and the code keeps its starting value, the owner included.
    // A copy made by Dupliquer comes through here, so it does not take over the source's owner.
    FCursus->InitialiserArticle(&c);
    c.Libelle = ALibelle;
    c.Code = ACode;
    ANumeroCree = FCursus->AjouterArticle(c);
}

// All the checks come before the single insertion, so a refusal leaves nothing to undo. The
// module's subjects are compared with those of the curriculum's other modules, then with the
// curriculum's own, and last its labels are looked for in the curriculum.
void TServiceCursus::AjouterModule(TNumero<TXiCursus> ANumeroCursus, TNumero<TXiModule> ANumeroModule,
                                   TNumero<TXiRelationCursusModule>& ANumeroCree) {
    ExigerDroit(DroitModifierDesCursusModules(Appelant()));
    TBaseXiOV& base = *BaseOV();
    if (auto* matieresCursus = base.Objet<TXiMatiereCursus>()) {
        // Holds subject numbers, not the row numbers of the curriculum subjects: two different
        // rows can bring the same subject, and that is the clash looked for. If the module brings
        // subjects 5 and 8 and the curriculum already has 8 through another row, the module is
        // refused.
        std::set<uint32_t> duModule;
        for (const uint32_t r :
             matieresCursus->GetMatieresDeElement(ANumeroModule, TypeGenreApport::ApportModule))
            duModule.insert(matieresCursus->GetPointeurArticleExistant(r)->NumeroMatiere);
        // Tells whether an element brings at least one of the module's subjects. The genre says
        // whether the number is that of a module or of a curriculum, so the two must be passed in
        // agreement.
        const auto partage = [&](uint32_t AElement, TypeGenreApport AGenre) {
            for (const uint32_t r : matieresCursus->GetMatieresDeElement(AElement, AGenre))
                if (duModule.count(matieresCursus->GetPointeurArticleExistant(r)->NumeroMatiere)) return true;
            return false;
        };
        // The module itself is skipped because it would share every subject with itself. A link
        // that already exists is therefore not refused by this loop.
        for (const uint32_t autre : FRelationsModules->GetModulesDuCursus(ANumeroCursus))
            if (autre != ANumeroModule && partage(autre, TypeGenreApport::ApportModule))
                LeverRefus<TResultatBaseMatiereExisteDansCursus>();
        // Subjects attached to the curriculum directly, without a module, are filed under the
        // other genre and need their own test.
        if (partage(ANumeroCursus, TypeGenreApport::ApportCursus))
            LeverRefus<TResultatBaseMatiereExisteDansCursus>();
        auto* libelles = base.Objet<TXiLibelleMatiereCursus>();
        auto* requetes = base.Objet<TRequetesCursus>();
        if (libelles && requetes)
            for (const uint32_t r :
                 matieresCursus->GetMatieresDeElement(ANumeroModule, TypeGenreApport::ApportModule)) {
                // Zero marks a subject without a label. The search is made on the label's text and
                // not on its number, so another label row with the same text counts as a clash
                // too.
                const uint32_t l = matieresCursus->GetPointeurArticleExistant(r)->NumeroLibelle;
                if (l != 0 &&
                    requetes->LibelleUtiliseDansCursus(libelles->GetPointeurArticleExistant(l)->Libelle,
                                                       TCardinalDynArray{ANumeroCursus}))
                    LeverRefus<TResultatBaseLibelleMatiereExisteDansCursus>();
            }
    }
    TypeRelationCursusModule rel;
    FRelationsModules->InitialiserArticle(&rel);
    rel.NumeroCursus = ANumeroCursus;
    rel.NumeroModule = ANumeroModule;
    ANumeroCree = FRelationsModules->AjouterArticle(rel);
}

// Each module is checked against the links present at that moment, those made earlier in the same
// call included. If modules 3 and 4 both bring subject 8, module 3 is linked and module 4 is then
// refused. The numbers of the new links are not handed back.
Ref<IResultat> TServiceCursus::AjouterModules(TNumero<TXiCursus> ANumeroCursus,
                                              const TTableauNumeros<TXiModule>& ATableauModules,
                                              TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatCreationTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, BaseOV()->ObjetRequis<TXiModule>(), ATableauModules, AOption,
                                    [&](uint32_t m) {
                                        TNumero<TXiRelationCursusModule> cree;
                                        AjouterModule(ANumeroCursus, m, cree);
                                    });
}

Ref<IResultat> TServiceCursus::AjouterModulesPourTableau(const TTableauNumeros<TXiCursus>& ATableauCursus,
                                                         const TTableauNumeros<TXiModule>& ATableauModules,
                                                         TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatCreationTableauPartielle(false, collecteur);
    // The lambda returns the inner result, so the outcome of each module reaches the outer
    // operation under its curriculum. The same option governs both levels.
    return ExecuterOperationTableau(collecteur, FCursus, ATableauCursus, AOption,
                                    [&](uint32_t c) { return AjouterModules(c, ATableauModules, AOption); });
}

void TServiceCursus::Dupliquer(TNumero<TXiCursus> ANumeroCursusADupliquer, TNumero<TXiCursus>& ANumeroCree) {
    DansTransaction([&] {
        // Taken by value, so that nothing below depends on a pointer into the table while Creer
        // adds a row to it.
        const TypeCursus source = *FCursus->GetPointeurArticleExistant(ANumeroCursusADupliquer);
        // A label is taken only if it exists with the source's code; the same label under another
        // code does not block the copy.
        const QString libelle = LibelleCopie(source.Libelle, [&](const QString& ALibelle) {
            return ChercherLibelleCode(ALibelle, source.Code) == 0;
        });
        TNumero<TXiCursus> cree;
        // Creer asks for the right to create and AjouterModule for the right to modify, so
        // duplicating a curriculum that holds modules needs both.
        Creer(libelle, source.Code, cree);
        // The copy has no subjects of its own yet, so its modules are compared only with one
        // another. The result is dropped: a refused module can stop the duplication only through
        // the option passed here.
        AjouterModules(cree,
                       CreerTableauCardinal(FRelationsModules->GetModulesDuCursus(ANumeroCursusADupliquer)),
                       TypeOptionOperationTableau::OOT_AnnulerSiErreur);
        if (const auto matieres = LocalSiRecense<IServiceMatiereCursus>())
            matieres->DupliquerLesMatieresDeLElementDuGenre(ANumeroCursusADupliquer,
                                                            TypeGenreApport::ApportCursus, cree);
        if (const auto familles = LocalSiRecense<IServiceFamille>())
            familles->DupliquerPourLElementDuGenre(ANumeroCursusADupliquer, TypeGenreFamilles::GF_Cursus,
                                                   cree);
        // Set last, so a duplication that fails leaves the caller's variable as it was.
        ANumeroCree = cree;
    });
}

Ref<IResultat> TServiceCursus::DupliquerTableau(const TTableauNumeros<TXiCursus>& ATableauCursus,
                                                TTableauNumeros<TXiCursus>& ACursusCrees,
                                                TypeOptionOperationTableau AOption) {
    // Being a set, it hands the new numbers back in ascending order, whatever the order of the
    // sources. The caller's array is emptied before the operation and filled after it, so it stays
    // empty if the operation raises; a source whose copy is refused adds no number.
    std::set<uint32_t> crees;
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatCreationTableauPartielle(false, collecteur);
    ACursusCrees.clear();
    const Ref<IResultat> resultat =
        ExecuterOperationTableau(collecteur, FCursus, ATableauCursus, AOption, [&](uint32_t c) {
            TNumero<TXiCursus> cree;
            Dupliquer(c, cree);
            crees.insert(cree);
        });
    for (const uint32_t n : crees) ACursusCrees.append(n);
    return resultat;
}

void TServiceCursus::ModifierLibelle(TNumero<TXiCursus> ANumeroCursus, const QString& ALibelle) {
    ExigerDroit(DroitModifierDesCursusModules(Appelant()));
    TypeCursus c = *FCursus->GetPointeurArticleExistant(ANumeroCursus);
    c.Libelle = ALibelle;
    FCursus->ModifierArticle(ANumeroCursus, c);
}

void TServiceCursus::ModifierCode(TNumero<TXiCursus> ANumeroCursus, const QString& ACode) {
    ExigerDroit(DroitModifierDesCursusModules(Appelant()));
    TypeCursus c = *FCursus->GetPointeurArticleExistant(ANumeroCursus);
    c.Code = ACode;
    FCursus->ModifierArticle(ANumeroCursus, c);
}

void TServiceCursus::ModifierProprio(TNumero<TXiCursus> ANumeroCursus,
                                     TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur) {
    ExigerDroit(DroitModifierDesCursusModules(Appelant()));
    // Checked before the row is read and changed; ModifierProprioTableau comes through here for
    // each curriculum, so the check applies there too.
    VerifierArticleModifiable(FCursus, ANumeroCursus);
    TypeCursus c = *FCursus->GetPointeurArticleExistant(ANumeroCursus);
    c.Proprietaire = ANumeroCopieUtilisateur;
    FCursus->ModifierArticle(ANumeroCursus, c);
}

Ref<IResultat> TServiceCursus::ModifierProprioTableau(const TTableauNumeros<TXiCursus>& ATableauCursus,
                                                      TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur,
                                                      TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FCursus, ATableauCursus, AOption,
                                    [&](uint32_t c) { ModifierProprio(c, ANumeroCopieUtilisateur); });
}

// Refusals are settled first, then what hangs from the curriculum is taken away, and its row goes
// last. The transaction brings everything back if one of the later steps raises.
void TServiceCursus::Supprimer(TNumero<TXiCursus> ANumeroCursus) {
    DansTransaction([&] {
        FCursus->VerifierArticle(ANumeroCursus, false);
        TBaseXiOV& base = *BaseOV();
        // Followed by a resource: refused before the rights are asked.
        if (auto* suivis = base.Objet<TXiRessourceCursus>())
            if (!suivis->GetRessourcesCursusDuCursus(ANumeroCursus).empty())
                LeverRefus<TResultatBaseSuppressionImpossible>();
        // The place of this line decides which refusal is seen: without the right, a curriculum
        // that a resource follows gives "Suppression impossible", while one that only a course
        // names gives the refusal of rights.
        ExigerDroit(DroitSupprimerDesCursusModules(Appelant()));
        if (auto* cours = base.Objet<TXiRelationCoursCursus>())
            if (!cours->GetRelationsDuCursus(ANumeroCursus).empty())
                LeverRefus<TResultatBaseSuppressionImpossible>();
        constexpr auto annuler = TypeOptionOperationTableau::OOT_AnnulerSiErreur;
        if (const auto matieres = LocalSiRecense<IServiceMatiereCursus>())
            matieres->SupprimerApportsDeLElementDuGenre(TypeGenreApport::ApportCursus, ANumeroCursus,
                                                        annuler);
        // EnleverModule asks for the right to modify, so deleting a curriculum that still holds
        // modules needs that right besides the right to delete.
        EnleverTableauModules(ANumeroCursus,
                              CreerTableauCardinal(FRelationsModules->GetModulesDuCursus(ANumeroCursus)),
                              annuler);
        if (const auto familles = LocalSiRecense<IServiceFamille>())
            familles->EnleverSousFamillesAElementDuGenre(TypeGenreFamilles::GF_Cursus, ANumeroCursus,
                                                         annuler);
        // Must stay after the modules' removal, since EnleverModule verifies that the curriculum
        // still exists.
        FCursus->SupprimerArticle(ANumeroCursus);
    });
}

Ref<IResultat> TServiceCursus::SupprimerTableau(const TTableauNumeros<TXiCursus>& ATableauCursus,
                                                TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FCursus, ATableauCursus, AOption,
                                    [&](uint32_t c) { Supprimer(c); });
}

void TServiceCursus::EnleverModule(TNumero<TXiCursus> ANumeroCursus, TNumero<TXiModule> ANumeroModule) {
    DansTransaction([&] {
        TBaseXiOV& base = *BaseOV();
        // Both numbers are verified before the rights, so an unknown curriculum or module is
        // reported as such to any caller.
        FCursus->VerifierArticle(ANumeroCursus, false);
        base.ObjetRequis<TXiModule>()->VerifierArticle(ANumeroModule, false);
        ExigerDroit(DroitModifierDesCursusModules(Appelant()));
        // Zero stands for "no link found": a module that the curriculum does not hold is refused
        // below instead of being passed over.
        uint32_t relation = 0;
        for (const uint32_t r : FRelationsModules->GetRelationsDuCursus(ANumeroCursus))
            if (FRelationsModules->GetPointeurArticleExistant(r)->NumeroModule == ANumeroModule) relation = r;
        if (relation == 0) LeverRefus<TResultatBaseSuppressionImpossible>();
        auto* matieresCursus = base.Objet<TXiMatiereCursus>();
        auto* apports = base.Objet<TXiApportCursus>();
        auto* perso = base.Objet<TXiPersonnalisationCursus>();
        auto* suivis = base.Objet<TXiRessourceCursus>();
        // The ticks are reached from the module's subjects through their contributions to the
        // personalisations, and the resource's row then tells the curriculum. All four tables are
        // needed for that path; if one is absent, only the link is removed.
        if (matieresCursus && apports && perso && suivis)
            for (const uint32_t mc :
                 matieresCursus->GetMatieresDeElement(ANumeroModule, TypeGenreApport::ApportModule))
                for (const uint32_t a : apports->GetApportsDeMatiereCursus(mc))
                    for (const uint32_t p : perso->GetPersonnalisationsDeApport(a)) {
                        // A contribution belongs to the module and so serves all the curricula
                        // that hold it, hence the test on the curriculum. If module 3 is in
                        // curricula 10 and 11, removing it from 10 keeps the ticks of resources
                        // following 11. A personalisation whose resource row is absent yields null
                        // and is left alone.
                        const TypeRessourceCursus* rc = suivis->GetPointeurArticle(
                            perso->GetPointeurArticleExistant(p)->NoRessourceCursus, TModeArticleAbsent::Nul);
                        if (rc && rc->NumeroCursus == ANumeroCursus) perso->SupprimerArticle(p);
                    }
        FRelationsModules->SupprimerArticle(relation);
    });
}

Ref<IResultat> TServiceCursus::EnleverTableauModules(TNumero<TXiCursus> ANumeroCursus,
                                                     const TTableauNumeros<TXiModule>& ATableauModules,
                                                     TypeOptionOperationTableau AOption) {
    // Returns before any right is asked, so Supprimer does not need the right to modify here when
    // the curriculum has no modules. Callers must expect the null result.
    if (ATableauModules.isEmpty()) return nullptr;
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, BaseOV()->ObjetRequis<TXiModule>(), ATableauModules, AOption,
                                    [&](uint32_t m) { EnleverModule(ANumeroCursus, m); });
}

Ref<IResultat> TServiceCursus::Enlever(const TTableauNumeros<TXiCursus>& ATableauCursus,
                                       const TTableauNumeros<TXiModule>& ATableauModules,
                                       const TTableauNumeros<TXiMatiereCursus>& ATableauMatieresCursus,
                                       const TTableauNumeros<TXiLibelleMatiereCursus>& ATableauLibelles,
                                       TypeOptionOperationTableau AOption) {
    // Merges the subjects named directly with those carrying one of the labels, each kept once.
    // Subjects 4 and 7 with a label carried by 7 and 9 give 4, 7 and 9.
    std::set<uint32_t> ensemble(ATableauMatieresCursus.begin(), ATableauMatieresCursus.end());
    if (auto* matieresCursus = BaseOV()->Objet<TXiMatiereCursus>())
        for (const uint32_t l : ATableauLibelles)
            for (const uint32_t mc : matieresCursus->GetMatieresDeLibelle(l)) ensemble.insert(mc);
    const TCardinalDynArray matieres = TCardinalDynArray(ensemble.begin(), ensemble.end());
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    // The loop is written out because each curriculum yields two results, one for subjects and one
    // for modules. The collector is therefore told here which table the numbers belong to.
    collecteur->SetTable(FCursus);
    for (const uint32_t c : ATableauCursus) {
        try {
            // Fetched inside the try, so an exception raised here is recorded against the
            // curriculum like any other.
            const auto service = Local<IServiceMatiereCursus>();
            collecteur->AjouterResultatArticle(service->SupprimerTableau(matieres, AOption).get(), c,
                                               AOption);
            collecteur->AjouterResultatArticle(EnleverTableauModules(c, ATableauModules, AOption).get(), c,
                                               AOption);
        } catch (const Exception& e) {
            // A refusal raised by the collector itself is meant to end the whole operation;
            // recording it as one more failed curriculum would let the loop go on.
            if (EstRefusDuCollecteur(e, collecteur.get())) throw;
            collecteur->AjouterExceptionArticle(e, c, AOption);
        }
    }
    Ref<IResultat> resultat;
    collecteur->DonnerResultat(resultat, AOption);
    return resultat;
}

}  // namespace orv
