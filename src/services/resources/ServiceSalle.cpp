/*
 * Carries out the changes that clients ask for on room resources: number of rooms, site, group
 * membership, long label and booking access. A typical change opens a transaction, checks rights
 * and protection, takes a copy of the resource article, alters it and writes it back with
 * ModifierArticle; a refusal leaves by exception before the write. Array variants hand
 * OperationTableau a lambda that treats one resource number, usually by calling the single-room
 * method. Group membership is not a field of the room: it lives in relations between resources,
 * which TRequetesSalles reads and the inherited relation methods create and remove.
 */
#include "services/resources/ServiceSalle.h"

#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/Cours.h"
#include "model/planning/Partition.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesRessources.h"
#include "model/reference/Site.h"
#include "model/schema/BaseXiOV.h"
#include "placement/constraints/ControlesModificationCours.h"
#include "placement/ops/Occupation.h"
#include "placement/ops/OperationsRessources.h"
#include "placement/ops/Parcours.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

namespace {

// The refusal of a verdict of the room-count check that forbids the change.
[[noreturn]] void LeverRefusNombreSalles(int32_t ACode) {
    // No case needs a break because LeverRefus does not return. A code without a case of its own
    // ends in the general resource refusal.
    switch (ACode) {
        case vnsSalleDansGroupe:
            LeverRefus<TResultatBaseRessourceDansGroupe>();
        case vnsNombreTropFaible:
            LeverRefus<TResultatBaseNombreSallesTropFaible>();
        case vnsPlusDUneSalleUtilisee:
            LeverRefus<TResultatBasePlusDUneSalleUtilisee>();
        case vnsPlusDUneSalleSimultanee:
            LeverRefus<TResultatBasePlusDUneSalleSimultanee>();
        case vnsGroupeNonVide:
            LeverRefus<TResultatBaseGroupeDeSalleNonVide>();
        default:
            LeverRefus<TResultatBaseRessourceErronnee>();
    }
}

}  // namespace

void TServiceSalle::DeclarerProxies() {
    // A second call finds the interface already registered and leaves that registration as it is.
    if (Liste()->ProxyRecense(IServiceSalle::IID)) return;
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceSalle>();
    EnregistrerProxy(IServiceSalle::IID, proxy, 4);
}

// Returns a copy, so callers can change its fields freely; nothing is stored until they pass it to
// ModifierArticle.
TypeRessource TServiceSalle::LireSalle(uint32_t ANumeroRessource) const {
    TypeRessource r = *Ressources()->GetPointeurArticleExistant(ANumeroRessource);
    if (r.Genre != TypeGenreRessource::Salle) LeverRefus<TResultatBaseContexteIncorrect>();
    return r;
}

// The right is tested before the protection, so a caller without the right gets that refusal even
// for a protected room. The kind of resource is not tested here; callers do that themselves.
void TServiceSalle::VerifierSalleModifiable(uint32_t ANumeroRessource) const {
    ExigerDroitGenre(TypeGenreRessource::Salle, TypeActionRessource::Modification);
    if (RessourceProtegee(ANumeroRessource)) LeverRefus<TResultatBaseArticleProtege>();
}

void TServiceSalle::Creer(const QString& ACode, const QString& ANom, uint32_t AEffectif,
                          TNumero<TXiRessource>& ANumeroCree) {
    CreerRessource(TypeGenreRessource::Salle, ACode, ANom, {}, 0, true, AEffectif, 0, ANumeroCree);
}

void TServiceSalle::ModifierNombreSalles(TNumero<TXiRessource> ANumeroRessource, int32_t ANombreSalles) {
    DansTransaction([&] {
        VerifierSalleModifiable(ANumeroRessource);
        VerifierArticleModifiable(Ressources(), ANumeroRessource);
        TypeRessource r = *Ressources()->GetPointeurArticleExistant(ANumeroRessource);
        // The count is tested before the kind, so 0 rooms asked for a resource that is no room
        // gives "Modification impossible".
        if (ANombreSalles <= 0) LeverRefus<TResultatBaseModificationImpossible>();
        if (r.Genre != TypeGenreRessource::Salle) LeverRefus<TResultatBaseContexteIncorrect>();
        TParcoursPlanning parcours(*BaseOV(), Appel());
        TOccupationRessource occupation(parcours);
        const int32_t code =
            TOperationsRessources(occupation).VerifierNombreSalles(ANumeroRessource, ANombreSalles);
        // This return only leaves the lambda, so the call ends normally with the count unchanged.
        // It has to precede the refusal below, where this code has no case and would come out as
        // the general resource refusal.
        if (code == vnsPersonnelAttache) return;
        if (!VerificationNombreSallesModifie(code)) LeverRefusNombreSalles(code);
        r.NombreSalles = ANombreSalles;
        Ressources()->ModifierArticle(ANumeroRessource, r);
    });
}

Ref<IResultat> TServiceSalle::ModifierNBSalleDuTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources, int32_t ANbSalle,
    TypeOptionOperationTableau AOption) {
    // Each number goes through the full single-room checks, so one room's verdict does not depend
    // on a check made for another.
    return OperationTableau(TypeOperationTableau::Modification, ATableauRessources, AOption,
                            [&](uint32_t n) { ModifierNombreSalles(n, ANbSalle); });
}

void TServiceSalle::ModifierSite(TNumero<TXiRessource> ANumeroRessource, TNumero<TXiSite> ANumeroSite) {
    DansTransaction([&] {
        VerifierSalleModifiable(ANumeroRessource);
        // The site is verified before the room is read, so a bad site is refused even if the
        // resource turns out not to be a room.
        BaseOV()->ObjetRequis<TXiSite>()->VerifierArticle(ANumeroSite, false);
        TypeRessource r = LireSalle(ANumeroRessource);
        // With the site already in place, the courses and the member rooms are left untouched too.
        if (r.NumeroSite == ANumeroSite) return;
        r.NumeroSite = ANumeroSite;
        Ressources()->ModifierArticle(ANumeroRessource, r);

        // The courses without a site of their own take the room's.
        TParcoursPlanning parcours(*BaseOV(), Appel());
        // Numbers are gathered first and marked in one call. If courses 4, 7 and 9 use the room
        // and have sites 0, 3 and 0, the list holds 4 and 9; course 7 keeps its own site and is
        // not affected.
        TCardinalDynArray sansSite;
        for (const uint32_t c : parcours.ListerCoursDeRessource(ANumeroRessource, cDomainePlein))
            if (parcours.TableCours().GetPointeurArticleExistant(c)->NumeroSite == 0) sansSite.push_back(c);
        MarquerDomaineModifieTableauCours(parcours, sansSite);

        // A single room is finished here, with its new site already written; this is also what
        // ends the recursion below.
        if (!TRequetesSalles::EstGroupeDeSalles(r)) return;
        TypeEnsembleCardinal membres;
        BaseOV()->ObjetRequis<TRequetesSalles>()->SallesDuGroupe(ANumeroRessource, membres);
        // Each member goes through the whole method again, with its own rights, protection and
        // course marking. A refusal for one member also leaves this lambda, so the group's change
        // does not stand alone.
        for (const uint32_t s : membres) ModifierSite(s, ANumeroSite);
    });
}

Ref<IResultat> TServiceSalle::ModifierSiteDuTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                                    TNumero<TXiSite> ANumeroSite,
                                                    TypeOptionOperationTableau AOption) {
    return OperationTableau(TypeOperationTableau::Modification, ATableauRessources, AOption,
                            [&](uint32_t n) { ModifierSite(n, ANumeroSite); });
}

void TServiceSalle::ModifierGroupeDeSalleDuTableau(const TTableauNumeros<TXiRessource>& ATableauSalles,
                                                   TNumero<TXiRessource> ANumeroGroupe,
                                                   TypeOptionOperationTableau) {
    TRequetesSalles* salles = BaseOV()->ObjetRequis<TRequetesSalles>();
    DansTransaction([&] {
        if (ANumeroGroupe != 0) {
            const TypeRessource groupe = LireSalle(ANumeroGroupe);
            TypeEnsembleCardinal membres;
            salles->SallesDuGroupe(ANumeroGroupe, membres);
            // The free places must hold the whole array: a group of 5 with 3 members accepts 2
            // rooms and refuses 3. A count of 1 is a single room and is refused as a target even
            // for an empty array.
            if (groupe.NombreSalles <= 1 ||
                groupe.NombreSalles - membres.Count() < int32_t(ATableauSalles.size()))
                LeverRefus<TResultatBaseNombreSallesTropFaible>();
        }
        for (const uint32_t salle : ATableauSalles) {
            // The old relation goes before the new one is created, so a room never passes through
            // two groups at once. A result of 0 means the room is in no group.
            if (const uint32_t actuel = salles->GroupeDeSalle(salle))
                SupprimerRelationsEntreLesRessources(actuel, salle);
            // Without a target group, leaving the old one is all there is to do.
            if (ANumeroGroupe == 0) continue;
            // A room must hold at least as many as the group: for a group capacity of 30, a room
            // of 25 is refused and one of 30 joins.
            if (salles->CapaciteSalle(salle) < salles->CapaciteSalle(ANumeroGroupe))
                LeverRefus<TResultatBaseCapaciteSalleInsuffisante>();
            // Needed only to receive the number of the new relation, which is not used afterwards.
            TNumero<TXiRelationRessources> relation;
            CreerRelationRessources(ANumeroGroupe, salle, relation);
        }
    });
}

void TServiceSalle::DissocierLesSallesDuGroupe(TNumero<TXiRessource> ANumeroRessource) {
    DansTransaction([&] {
        if (LireSalle(ANumeroRessource).NombreSalles == 1) LeverRefus<TResultatBaseModificationImpossible>();
        // The members are collected before any relation is removed, so the loop does not walk data
        // it is changing. The group's own NombreSalles stays as it was.
        TypeEnsembleCardinal membres;
        BaseOV()->ObjetRequis<TRequetesSalles>()->SallesDuGroupe(ANumeroRessource, membres);
        for (const uint32_t s : membres) SupprimerRelationsEntreLesRessources(ANumeroRessource, s);
    });
}

void TServiceSalle::AjouterLibelleSalle(TNumero<TXiRessource> ANumeroRessource, const QString& ALibelle,
                                        bool APourCreation, TNumero<TXiLibelleSalle>& ANumeroCree) {
    // Called only for its refusal of a resource that is no room; the copy is dropped.
    LireSalle(ANumeroRessource);
    // APourCreation only selects the right demanded. Whether a label is created or changed depends
    // on the search below.
    ExigerDroitGenre(TypeGenreRessource::Salle,
                     APourCreation ? TypeActionRessource::Creation : TypeActionRessource::Modification);
    if (RessourceProtegee(ANumeroRessource)) LeverRefus<TResultatBaseArticleProtege>();
    auto* libelles = BaseOV()->ObjetRequis<TXiLibelleSalle>();
    TypeLibelleSalle l;
    // An existing label keeps its number and other fields; only its text is replaced, which keeps
    // a room to one label.
    if (const uint32_t existant = libelles->ChercherLibelleDeSalle(ANumeroRessource)) {
        l = *libelles->GetPointeurArticleExistant(existant);
        l.NomComplet = ALibelle;
        libelles->ModifierArticle(existant, l);
        ANumeroCree = existant;
        return;
    }
    // Initialisation comes first so that it cannot overwrite the room number and text set after
    // it.
    libelles->InitialiserArticle(&l);
    l.NumeroSalle = ANumeroRessource;
    l.NomComplet = ALibelle;
    ANumeroCree = libelles->AjouterArticle(l);
}

void TServiceSalle::EffacerLibelleSalle(TNumero<TXiRessource> ANumeroRessource) {
    if (Ressources()->GetPointeurArticleExistant(ANumeroRessource)->Genre == TypeGenreRessource::Salle)
        ExigerDroitGenre(TypeGenreRessource::Salle, TypeActionRessource::Modification);
    auto* libelles = BaseOV()->ObjetRequis<TXiLibelleSalle>();
    // A resource without a label is left as it is, without a refusal.
    if (const uint32_t n = libelles->ChercherLibelleDeSalle(ANumeroRessource)) libelles->SupprimerArticle(n);
}

Ref<IResultat> TServiceSalle::ModifierAccessibleALaReservationTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources, bool AAccessible,
    TypeOptionOperationTableau AOption) {
    return OperationTableau(TypeOperationTableau::Modification, ATableauRessources, AOption, [&](uint32_t n) {
        // The transaction is opened for each resource, inside the array operation, not once around
        // the whole array.
        DansTransaction([&] {
            VerifierSalleModifiable(n);
            TypeRessource r = LireSalle(n);
            // A room that already has the requested setting is not rewritten, though its rights
            // and protection have been checked.
            if (r.AccessibleALAReservation == AAccessible) return;
            r.AccessibleALAReservation = AAccessible;
            Ressources()->ModifierArticle(n, r);
        });
    });
}

}  // namespace orv
