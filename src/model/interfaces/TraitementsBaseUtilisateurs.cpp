/*
 * Changes the users base by turning each request into a single service call, made through one
 * shared template that is given the method as a compile-time argument. The base is looked up
 * afresh at each call, so nothing is kept between two treatments. Failures come back as false,
 * except a lack of memory, which still leaves as an exception. Only the group assignment reads the
 * base first, to choose between creating, changing and doing nothing.
 */
#include "model/interfaces/TraitementsBaseUtilisateurs.h"

#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "model/interfaces/ServicesBaseUtilisateurs.h"
#include "model/users/BaseXiUtilisateurs.h"

namespace orv {

namespace {

// The common frame: the users base's proxies, one call, any exception answered false.
template <auto M, class... P>
bool Traiter(P&&... AArguments) {
    try {
        TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
        // A null base short-circuits to false before its proxies are asked for. Forwarding keeps
        // an lvalue argument an lvalue, so a service's output parameter writes into the caller's
        // own variable.
        return base &&
               AppelerServiceBaseUtilisateurs<M>(base->ProxiesServices(), std::forward<P>(AArguments)...);
    } catch (const std::bad_alloc&) {
        // This handler has to stand before the catch-all, which would otherwise turn a lack of
        // memory into an ordinary refusal.
        throw;
    } catch (...) {
        // The contract answers false when the users' service cannot be reached.
        return false;
    }
}

}  // namespace

bool TraitementCreerUtilisateur(const QString& ACivilite, const QString& ANom, const QString& APrenom,
                                const TypeLoginCrypte& ALogin, TypeGenreUtilisateur AGenre,
                                uint32_t& ANumeroCree) {
    // ANumeroCree goes straight to the service, so it is meaningful only when the answer is true.
    return Traiter<&IServiceUtilisateur::Creer>(ACivilite, ANom, APrenom, ALogin, AGenre, ANumeroCree);
}

bool TraitementModifierEmailUtilisateur(uint32_t ANumeroUtilisateur, const QString& AEmail) {
    return Traiter<&IServiceUtilisateur::ModifierEmail>(ANumeroUtilisateur, AEmail);
}

bool TraitementCreerAffectation(const TypeAffectationUtilisateur& AAffectation) {
    uint32_t cree = 0;
    // The service takes the profile first, then the user, then the group, which is not the order
    // of TraitementAffecterGroupe's parameters.
    return Traiter<&IServiceAffectationUtilisateur::Creer>(AAffectation.NumeroProfilServeur,
                                                           AAffectation.NumeroUtilisateur,
                                                           AAffectation.NumeroGroupeUtilisateurs, cree);
}

bool TraitementAffecterGroupe(uint32_t ANumeroUtilisateur, uint32_t ANumeroGroupeUtilisateurs,
                              uint32_t ANumeroProfilServeur) {
    TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    if (!base) return false;
    TypeAffectationUtilisateur a;
    uint32_t numero = 0;
    try {
        // The search answers the assignment's number, 0 for none, and fills a. For user 12,
        // profile 3 and group 5: 0 leads to a creation, 40 with group 2 to ModifierGroupe(40, 5),
        // and 40 with group 5 to no change.
        numero = base->Affectations()->ChercherAffectation(ANumeroUtilisateur, ANumeroProfilServeur, a);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // The contract answers false when the assignment cannot be read.
        return false;
    }
    if (numero == 0) {
        // Starts again from a blank record, so nothing the search may have left in it reaches the
        // creation.
        a = TypeAffectationUtilisateur();
        a.NumeroProfilServeur = ANumeroProfilServeur;
        a.NumeroUtilisateur = ANumeroUtilisateur;
        a.NumeroGroupeUtilisateurs = ANumeroGroupeUtilisateurs;
        return TraitementCreerAffectation(a);
    }
    if (a.NumeroGroupeUtilisateurs == ANumeroGroupeUtilisateurs) return true;
    return Traiter<&IServiceAffectationUtilisateur::ModifierGroupe>(numero, ANumeroGroupeUtilisateurs);
}

bool TraitementSupprimerAffectation(uint32_t ANumeroAffectation) {
    return Traiter<&IServiceAffectationUtilisateur::Supprimer>(ANumeroAffectation);
}

bool TraitementCreerProfilServeur(const TypeProfilServeur& AProfil, uint32_t& ANumeroCree) {
    uint32_t cree = 0;
    // Only the name and the listening port of AProfil are sent; its other fields have no effect
    // here.
    if (!Traiter<&IServiceProfilServeur::Creer>(AProfil.Nom, AProfil.PortTcpEcoute, cree)) return false;
    // Copied on success only, so a failed creation leaves the caller's variable as it was.
    ANumeroCree = cree;
    return true;
}

bool TraitementModifierPlanningCharge(uint32_t ANumeroProfilServeur, int32_t AIdentConnexion, bool ACharge,
                                      const QString& ANomPosteHote) {
    // Only 0 is refused: the identifier is signed, and a negative one goes on to the service.
    if (AIdentConnexion == 0) return false;
    return Traiter<&IServiceProfilServeur::ModifierPlanningCharge>(ANumeroProfilServeur, AIdentConnexion,
                                                                   ACharge, ANomPosteHote);
}

bool TraitementModifierPlanningEnService(uint32_t ANumeroProfilServeur, int32_t AIdentConnexion,
                                         bool AEnService) {
    if (AIdentConnexion == 0) return false;
    return Traiter<&IServiceProfilServeur::ModifierPlanningEnService>(ANumeroProfilServeur, AIdentConnexion,
                                                                      AEnService);
}

bool TraitementSupprimerProfilServeur(uint32_t ANumeroProfilServeur) {
    return Traiter<&IServiceProfilServeur::Supprimer>(ANumeroProfilServeur);
}

bool TraitementModifierNomProfilServeur(uint32_t ANumeroProfilServeur, const QString& ANom) {
    return Traiter<&IServiceProfilServeur::ModifierNom>(ANumeroProfilServeur, ANom);
}

bool TraitementModifierPortTcpProfilServeur(uint32_t ANumeroProfilServeur, const QString& APortTcp) {
    return Traiter<&IServiceProfilServeur::ModifierPortTcp>(ANumeroProfilServeur, APortTcp);
}

bool TraitementSupprimerAssociationPosteHote(uint32_t ANumeroProfilServeur) {
    return Traiter<&IServiceProfilServeur::SupprimerAssociationPosteHote>(ANumeroProfilServeur);
}

}  // namespace orv
