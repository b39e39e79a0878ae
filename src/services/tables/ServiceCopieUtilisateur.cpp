/*
 * Maintains the planning's copies of users and of user groups, and hands what one user owns over
 * to another. Each operation first turns away a caller who only consults. Deleting a user copy
 * asks whether it is referenced, then removes its protections and staff records, then the row, all
 * in one transaction. The handover goes kind by kind through the service of each kind, lets a
 * failing kind pass, and judges the whole by one question at the end.
 */
#include "services/tables/ServiceCopieUtilisateur.h"

#include <functional>
#include <vector>

#include "foundation/runtime/ListeObjet.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/IServiceCours.h"
#include "model/interfaces/IServiceFamille.h"
#include "model/interfaces/services/ServicesCours.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Cours.h"
#include "model/planning/Cursus.h"
#include "model/planning/Eleve.h"
#include "model/planning/Famille.h"
#include "model/planning/Matiere.h"
#include "model/planning/ModeleCours.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/Ressource.h"
#include "model/planning/SatellitesCours.h"
#include "model/queries/RequetesAdministre.h"
#include "model/reference/Calendrier.h"
#include "model/reference/Personnel.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

// ---------------------------------------------------------------------------
// User copies

TServiceCopieUtilisateur::TServiceCopieUtilisateur(TListeProxiesServicesInvocables* AListe,
                                                   TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FCopies(ABaseOV->ObjetRequis<TXiCopieUtilisateur>()) {}

void TServiceCopieUtilisateur::DeclarerProxies() {
    EnregistrerProxy(IServiceCopieUtilisateur::IID, NouveauProxyAuto<IServiceCopieUtilisateur>(), 4);
}

// The copies decide who owns and who may change planning data: a caller who only
// consults changes none of them.
void TServiceCopieUtilisateur::Creer(uint32_t AOriginal, const QString& ANom,
                                     TNumero<TXiCopieUtilisateur>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    // The new number travels out as the lambda's return value, so the caller's variable is
    // assigned only once the transaction has returned; when a refusal is raised it keeps its
    // former value.
    ANumeroCree = DansTransaction([&] {
        TypeCopieUtilisateur c;
        FCopies->InitialiserArticle(&c);
        c.NoOriginal = AOriginal;
        c.Nom = ANom;
        return FCopies->AjouterArticle(c);
    });
}

void TServiceCopieUtilisateur::ModifierIdentite(TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur,
                                                const QString& ANom, const QString& APrenom) {
    ExigerAppelantNonConsultant(Appelant());
    DansTransaction([&] {
        // A copy of the stored row, so that NoOriginal, the link to the user in the users base,
        // stays as it was.
        TypeCopieUtilisateur c = *FCopies->GetPointeurArticleExistant(ANumeroCopieUtilisateur);
        c.Nom = ANom;
        c.Prenom = APrenom;
        FCopies->ModifierArticle(ANumeroCopieUtilisateur, c);
    });
}

void TServiceCopieUtilisateur::Supprimer(TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur) {
    ExigerAppelantNonConsultant(Appelant());
    DansTransaction([&] {
        TBaseXiOV& base = *BaseOV();
        FCopies->GetPointeurArticleExistant(ANumeroCopieUtilisateur);
        // Asked before anything is removed: a referenced copy is refused with its protections and
        // staff records untouched.
        if (base.ObjetRequis<TRequetesAdministre>()->UtilisateurReference(ANumeroCopieUtilisateur))
            LeverRefus<TResultatBaseAnnulationElementAffecteAAutreElement>();
        // The protections are listed in full before the first one is deleted, so the deletions do
        // not disturb the search. The holder is given as a kind and a number together, since users
        // and groups are numbered in separate tables. The course service is fetched only when
        // there is something to delete.
        if (auto* protections = base.Objet<TXiProtectionCours>()) {
            std::vector<uint32_t> liste;
            protections->ListerProtectionsDeAdministre(
                TypeAdministre{TypeGenreAdministre::User, ANumeroCopieUtilisateur}, liste);
            if (!liste.empty()) {
                const auto cours = Local<IServiceCours>();
                for (const uint32_t p : liste) cours->SupprimerProtection(p);
            }
        }
        // The same steps for the protections on resources, which go through the resource service.
        if (auto* protections = base.Objet<TXiProtectionRessource>()) {
            std::vector<uint32_t> liste;
            protections->ListerProtectionsDeAdministre(
                TypeAdministre{TypeGenreAdministre::User, ANumeroCopieUtilisateur}, liste);
            if (!liste.empty()) {
                const auto ressources = Local<IServiceRessource>();
                for (const uint32_t p : liste) ressources->SupprimerProtection(p);
            }
        }
        // A copy that receives a booking request is refused above: no recipient entry is
        // left to remove. Its staff record goes through the staff service when there is
        // one, else straight from its table.
        if (auto* personnels = base.Objet<TXiPersonnel>()) {
            const auto service = LocalSiRecense<IServicePersonnel>();
            for (const uint32_t p : personnels->PersonnelsDeCopieUtilisateur(ANumeroCopieUtilisateur)) {
                if (service)
                    service->Supprimer(p);
                else
                    personnels->SupprimerArticle(p);
            }
        }
        // The row goes last, after the records that name it. A refusal by one of the services
        // above leaves the lambda before this point.
        FCopies->SupprimerArticle(ANumeroCopieUtilisateur);
    });
}

void TServiceCopieUtilisateur::TransfererLesDonneesProprietairesA(
    TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur, TNumero<TXiCopieUtilisateur> ANoRemplacant) {
    ExigerAppelantNonConsultant(Appelant());
    TBaseXiOV& base = *BaseOV();
    const uint32_t C = ANumeroCopieUtilisateur, R = ANoRemplacant;
    // Given to each array call, so that a refused row does not stop the other rows of its kind;
    // the function below does the same between kinds.
    constexpr auto continuer = TypeOptionOperationTableau::OOT_ContinuerSiErreur;
    const auto etape = [&](const std::function<void()>& AEtape) {
        try {
            AEtape();
        } catch (const std::bad_alloc&) {
            // Lack of memory is not the refusal of one kind: it ends the whole handover, and its
            // handler stands first so that the wider one cannot swallow it.
            throw;
        } catch (const Exception&) {
            // One kind that cannot be handed over leaves the next ones to go on; what it
            // keeps is reported at the end.
        }
    };
    // Each kind listed, then handed over through its own service.
    const auto remettre = [&]<class I>(Ref<I>, const std::vector<uint32_t>& AListe, auto AAppel) {
        // The unnamed Ref argument is always empty and never read: its type alone lets the
        // compiler deduce which service to fetch. An empty list needs no service at all, and a
        // service that cannot be had leaves its kind where it is, for the final check to find.
        if (AListe.empty()) return;
        etape([&] {
            const auto service = Local<I>();
            if (service) AAppel(*service, CreerTableauCardinal(AListe));
        });
    };
    // A table the base does not hold skips its kind. If C owns rows 3 and 8 here, the list holds 3
    // and 8 and one call hands both to R. The result of the array call is not looked at, here or
    // for the kinds below.
    if (auto* t = base.Objet<TXiMatiere>())
        remettre(Ref<IServiceMatiere>(), t->MatieresDuProprietaire(C),
                 [&](IServiceMatiere& s, const TCardinalDynArray& l) {
                     s.ModifierProprioTableau(l, R, continuer);
                 });
    if (auto* t = base.Objet<TXiRessource>()) {
        std::vector<uint32_t> liste;
        t->ListerRessourcesDeProprietaire(C, liste);
        remettre(Ref<IServiceRessource>(), liste, [&](IServiceRessource& s, const TCardinalDynArray& l) {
            s.ModifierProprioTableau(l, R, continuer);
        });
    }
    if (auto* t = base.Objet<TXiCours>()) {
        std::vector<uint32_t> liste;
        t->ListerCoursDuProprietaire(C, liste);
        // Courses go one at a time, each as its own step, so a course that is refused does not
        // hold back the following ones.
        for (const uint32_t n : liste)
            etape([&] {
                // The list was made before the first handover, so each course is read again. With
                // 10 the parent of 11 and both listed, handing over 10 moves 11 too; 11 then shows
                // R as owner and is skipped. A course gone meanwhile reads as null and is skipped
                // as well. The stored protection is passed back so that only the owner changes.
                const TypeCours* c = t->GetPointeurArticle(n, TModeArticleAbsent::Nul);
                // A parent hands its children over with itself.
                if (c && c->Proprietaire == C)
                    Local<IServiceCours>()->ModifierProtection(n, c->Protection, R);
            });
    }
    if (auto* t = base.Objet<TXiEleve>())
        remettre(
            Ref<IServiceEleve>(), t->ElevesDuProprietaire(C),
            [&](IServiceEleve& s, const TCardinalDynArray& l) { s.ModifierProprioTableau(l, R, continuer); });
    if (auto* t = base.Objet<TXiCalendrier>())
        remettre(Ref<IServiceCalendrier>(), t->ListerCalendriersDeProprietaire(C),
                 [&](IServiceCalendrier& s, const TCardinalDynArray& l) {
                     // TServiceCalendrier asks for the right to modify calendars on each row:
                     // being allowed to start the handover is not enough to move the calendars.
                     s.ModifierProprietaireTableau(l, R, continuer);
                 });
    if (auto* t = base.Objet<TXiCursus>())
        remettre(Ref<IServiceCursus>(), t->GetCursusDuProprietaire(C),
                 [&](IServiceCursus& s, const TCardinalDynArray& l) {
                     s.ModifierProprioTableau(l, R, continuer);
                 });
    if (auto* t = base.Objet<TXiFamille>())
        remettre(Ref<IServiceFamille>(), t->FamillesDuProprietaire(C),
                 [&](IServiceFamille& s, const TCardinalDynArray& l) {
                     s.ModifierProprietaireTableau(l, R, continuer);
                 });
    if (auto* t = base.Objet<TXiModeleCours>())
        remettre(Ref<IServiceModeleCours>(), t->ModelesDuProprietaire(C),
                 [&](IServiceModeleCours& s, const TCardinalDynArray& l) {
                     s.ModifierProprietaireTableau(l, R, continuer);
                 });
    if (auto* t = base.Objet<TXiModule>())
        remettre(Ref<IServiceModule>(), t->GetModulesDuProprietaire(C),
                 [&](IServiceModule& s, const TCardinalDynArray& l) {
                     s.ModifierProprioTableau(l, R, continuer);
                 });
    // The only verdict on the handover: refusals swallowed above and rows kept by the array calls
    // all come down to whether C still owns something. When C owned nothing from the start, no
    // service is called and the method ends quietly.
    if (base.ObjetRequis<TRequetesAdministre>()->UtilisateurProprietaire(C))
        LeverRefus<TResultatBaseModificationImpossible>();
}

// ---------------------------------------------------------------------------
// User-group copies

TServiceCopieGroupeUtilisateur::TServiceCopieGroupeUtilisateur(TListeProxiesServicesInvocables* AListe,
                                                               TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FGroupes(ABaseOV->ObjetRequis<TXiCopieGroupeUtilisateur>()) {}

void TServiceCopieGroupeUtilisateur::DeclarerProxies() {
    EnregistrerProxy(IServiceCopieGroupeUtilisateur::IID, NouveauProxyAuto<IServiceCopieGroupeUtilisateur>(),
                     4);
}

void TServiceCopieGroupeUtilisateur::Creer(uint32_t AOriginal, const QString& ANom,
                                           TNumero<TXiCopieGroupeUtilisateur>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    // As for user copies, the number reaches the caller only when the transaction has returned.
    ANumeroCree = DansTransaction([&] {
        TypeCopieGroupeUtilisateur g;
        FGroupes->InitialiserArticle(&g);
        g.NoOriginal = AOriginal;
        g.Nom = ANom;
        return FGroupes->AjouterArticle(g);
    });
}

void TServiceCopieGroupeUtilisateur::ModifierNom(
    TNumero<TXiCopieGroupeUtilisateur> ANumeroCopieGroupeUtilisateur, const QString& ANom) {
    ExigerAppelantNonConsultant(Appelant());
    DansTransaction([&] {
        // The copy keeps the group's NoOriginal; the name alone changes.
        TypeCopieGroupeUtilisateur g = *FGroupes->GetPointeurArticleExistant(ANumeroCopieGroupeUtilisateur);
        g.Nom = ANom;
        FGroupes->ModifierArticle(ANumeroCopieGroupeUtilisateur, g);
    });
}

void TServiceCopieGroupeUtilisateur::Supprimer(
    TNumero<TXiCopieGroupeUtilisateur> ANumeroCopieGroupeUtilisateur) {
    ExigerAppelantNonConsultant(Appelant());
    DansTransaction([&] {
        FGroupes->GetPointeurArticleExistant(ANumeroCopieGroupeUtilisateur);
        // The question is the reverse of the one asked for users: true here means that the group
        // may go. Nothing that depends on the group is cleared, so this answer alone stands
        // between the existence check and the deletion.
        if (!BaseOV()->ObjetRequis<TRequetesAdministre>()->GroupeSupprimable(ANumeroCopieGroupeUtilisateur))
            LeverRefus<TResultatBaseAnnulationElementAffecteAAutreElement>();
        FGroupes->SupprimerArticle(ANumeroCopieGroupeUtilisateur);
    });
}

}  // namespace orv
