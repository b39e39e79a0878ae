// The users-base services: the controller program holds the master users base and
// implements them; the server and its administration screens change the users base
// remotely through them, found in the users base's list of service proxies. Each call
// raises when the controller refuses it or the call fails.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "foundation/types/LoginCrypte.h"
#include "foundation/types/MotDePasse.h"
#include "foundation/types/Proxies.h"
#include "foundation/types/TypeDesc.h"
#include "model/interfaces/services/DescripteurHorsLigne.h"
#include "model/users/GenresUtilisateurs.h"

namespace orv {

// Changes to the users of the users base. The methods return void, so a caller learns of a refusal
// only by the exception. A new method has to be added in three places: here, in the descriptor
// below and in the remote class of the .cpp, which cannot be created while a pure virtual method
// is left without an override.
struct IServiceUtilisateur : virtual IInterface {
    // The getters look a list up by this identifier, so it must be the same on both sides of the
    // connection.
    ORV_INTERFACE_ID("{962FC43B-DBEB-4C81-901F-C9CC16B65FCD}");
    // The new user's number comes back through aNumeroCree. There is no password parameter:
    // ModifierMotDePasse sets it in a separate call.
    virtual void Creer(const QString& aCivilite, const QString& aNom, const QString& aPrenom,
                       const TypeLoginCrypte& aLogin, TypeGenreUtilisateur aGenre, uint32_t& aNumeroCree) = 0;
    // The methods below change one field per call. Changing title, name and first name takes three
    // calls, and if the second raises, the first has already gone through.
    virtual void ModifierCivilite(uint32_t aNumeroUtilisateur, const QString& aCivilite) = 0;
    virtual void ModifierNom(uint32_t aNumeroUtilisateur, const QString& aNom) = 0;
    virtual void ModifierPrenom(uint32_t aNumeroUtilisateur, const QString& aPrenom) = 0;
    // Takes the same type as Creer does, so a login is prepared in the same way for a creation and
    // for a change.
    virtual void ModifierLogin(uint32_t aNumeroUtilisateur, const TypeLoginCrypte& aLogin) = 0;
    virtual void ModifierMotDePasse(uint32_t aNumeroUtilisateur, const TypeMotDePasseCrypte& aMotDePasse) = 0;
    // Like the next flag, not a parameter of Creer: a caller who wants a given value sets it after
    // the creation.
    virtual void ModifierAdminPotentiel(uint32_t aNumeroUtilisateur, bool aAdminPotentiel) = 0;
    virtual void ModifierMDPModifiable(uint32_t aNumeroUtilisateur, bool aMDPModifiable) = 0;
    virtual void ModifierEmail(uint32_t aNumeroUtilisateur, const QString& aEmail) = 0;
    virtual void ModifierTelephonePortable(uint32_t aNumeroUtilisateur, const QString& aTelephone) = 0;
    virtual void ModifierTelephoneFixe(uint32_t aNumeroUtilisateur, const QString& aTelephone) = 0;
    virtual void ModifierIdentifiantLDAP(uint32_t aNumeroUtilisateur, const QString& aIdentifiant) = 0;
    virtual void ModifierIdentifiantCAS(uint32_t aNumeroUtilisateur, const QString& aIdentifiant) = 0;
    // The only method here that takes a list of numbers; the LDAP identifier has no such
    // counterpart and is changed user by user.
    virtual void EffacerIdentifiantCASTableau(const QList<uint32_t>& aTableau) = 0;
    virtual void Supprimer(uint32_t aNumeroUtilisateur) = 0;
    // Works on a user number that already exists and, unlike Creer, gives no number back.
    virtual void CreerVilmothUtilisateur(uint32_t aNumeroUtilisateur, const QString& aEmail,
                                         const QString& aMotDePasse) = 0;
};
// Lists the methods in their order of declaration, each with its parameter names in signature
// order. A non-const reference that the method fills is marked "out", as aNumeroCree is. A change
// to a signature above has to be repeated here.
ORV_INTERFACE_HORS_LIGNE(IServiceUtilisateur, nullptr,
                         ORV_METHODE(Creer, "aCivilite", "aNom", "aPrenom", "aLogin", "aGenre",
                                     "out aNumeroCree"),
                         ORV_METHODE(ModifierCivilite, "aNumeroUtilisateur", "aCivilite"),
                         ORV_METHODE(ModifierNom, "aNumeroUtilisateur", "aNom"),
                         ORV_METHODE(ModifierPrenom, "aNumeroUtilisateur", "aPrenom"),
                         ORV_METHODE(ModifierLogin, "aNumeroUtilisateur", "aLogin"),
                         ORV_METHODE(ModifierMotDePasse, "aNumeroUtilisateur", "aMotDePasse"),
                         ORV_METHODE(ModifierAdminPotentiel, "aNumeroUtilisateur", "aAdminPotentiel"),
                         ORV_METHODE(ModifierMDPModifiable, "aNumeroUtilisateur", "aMDPModifiable"),
                         ORV_METHODE(ModifierEmail, "aNumeroUtilisateur", "aEmail"),
                         ORV_METHODE(ModifierTelephonePortable, "aNumeroUtilisateur", "aTelephone"),
                         ORV_METHODE(ModifierTelephoneFixe, "aNumeroUtilisateur", "aTelephone"),
                         ORV_METHODE(ModifierIdentifiantLDAP, "aNumeroUtilisateur", "aIdentifiant"),
                         ORV_METHODE(ModifierIdentifiantCAS, "aNumeroUtilisateur", "aIdentifiant"),
                         ORV_METHODE(EffacerIdentifiantCASTableau, "aTableau"),
                         ORV_METHODE(Supprimer, "aNumeroUtilisateur"),
                         ORV_METHODE(CreerVilmothUtilisateur, "aNumeroUtilisateur", "aEmail", "aMotDePasse"));

// Changes to the groups of users and their rights. An assignment refers to a group by its number,
// so the rights changed here are shared by all the assignments that name the group.
struct IServiceGroupeUtilisateurs : virtual IInterface {
    ORV_INTERFACE_ID("{CB0D3342-BFD7-4E40-BF10-0431D89D0CD8}");
    // The two sets of rights are separate byte arrays of the same type, so the compiler does not
    // notice if they are swapped.
    virtual void Creer(TypeGenreAutorisation aAutorisation, const QString& aNom, const QByteArray& aDroits,
                       const QByteArray& aDroitsTarquo, uint32_t& aNumeroCree) = 0;
    virtual void ModifierNom(uint32_t aNumeroGroupe, const QString& aNom) = 0;
    // Takes the first array only; the second has its own method, so changing both takes two calls.
    virtual void ModifierDroits(uint32_t aNumeroGroupe, const QByteArray& aDroits) = 0;
    virtual void ModifierDroitsTarquo(uint32_t aNumeroGroupe, const QByteArray& aDroitsTarquo) = 0;
    virtual void ModifierAutorisations(uint32_t aNumeroGroupe, TypeGenreAutorisation aAutorisations) = 0;
    // The flag and the delay travel together: to change the delay alone, the caller passes the
    // current flag again.
    virtual void ModifierOptionsDeconnexionAutomatique(uint32_t aNumeroGroupe, bool aActive,
                                                       int32_t aDelai) = 0;
    virtual void Supprimer(uint32_t aNumeroGroupeUtilisateurs) = 0;
};
// The last entry says aNumeroGroupeUtilisateurs where the others say aNumeroGroupe, as in the
// declarations.
ORV_INTERFACE_HORS_LIGNE(IServiceGroupeUtilisateurs, nullptr,
                         ORV_METHODE(Creer, "aAutorisation", "aNom", "aDroits", "aDroitsTarquo",
                                     "out aNumeroCree"),
                         ORV_METHODE(ModifierNom, "aNumeroGroupe", "aNom"),
                         ORV_METHODE(ModifierDroits, "aNumeroGroupe", "aDroits"),
                         ORV_METHODE(ModifierDroitsTarquo, "aNumeroGroupe", "aDroitsTarquo"),
                         ORV_METHODE(ModifierAutorisations, "aNumeroGroupe", "aAutorisations"),
                         ORV_METHODE(ModifierOptionsDeconnexionAutomatique, "aNumeroGroupe", "aActive",
                                     "aDelai"),
                         ORV_METHODE(Supprimer, "aNumeroGroupeUtilisateurs"));

// Changes to the server profiles, whose numbers GetNumeroProfilServeurEnService answers with for
// the planning in service.
struct IServiceProfilServeur : virtual IInterface {
    ORV_INTERFACE_ID("{3EFE287E-A0DB-49B0-AC54-F5AD6AF3D4C0}");
    // The port is passed as text, so the type itself puts no limit on its range.
    virtual void Creer(const QString& aNom, const QString& aPortTcp, uint32_t& aNumeroCree) = 0;
    virtual void ModifierNom(uint32_t aNumeroProfilServeur, const QString& aNom) = 0;
    virtual void ModifierPortTcp(uint32_t aNumeroProfilServeur, const QString& aPortTcp) = 0;
    virtual void SupprimerAssociationPosteHote(uint32_t aNumeroProfilServeur) = 0;
    virtual void ModifierBaseAssociee(uint32_t aNumeroProfilServeur, int32_t aIdentConnexion,
                                      const QString& aNomBase, bool aPourCopiePlanning) = 0;
    // Loading and putting in service are separate calls, each with its own flag; the same method
    // serves both directions, with aCharge True or False.
    virtual void ModifierPlanningCharge(uint32_t aNumeroProfilServeur, int32_t aIdentConnexion, bool aCharge,
                                        const QString& aNomPosteHote) = 0;
    virtual void ModifierPlanningEnService(uint32_t aNumeroProfilServeur, int32_t aIdentConnexion,
                                           bool aEnService) = 0;
    // Deletes the profile's assignments too.
    virtual void Supprimer(uint32_t aNumeroProfilServeur) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceProfilServeur, nullptr,
                         ORV_METHODE(Creer, "aNom", "aPortTcp", "out aNumeroCree"),
                         ORV_METHODE(ModifierNom, "aNumeroProfilServeur", "aNom"),
                         ORV_METHODE(ModifierPortTcp, "aNumeroProfilServeur", "aPortTcp"),
                         ORV_METHODE(SupprimerAssociationPosteHote, "aNumeroProfilServeur"),
                         ORV_METHODE(ModifierBaseAssociee, "aNumeroProfilServeur", "aIdentConnexion",
                                     "aNomBase", "aPourCopiePlanning"),
                         ORV_METHODE(ModifierPlanningCharge, "aNumeroProfilServeur", "aIdentConnexion",
                                     "aCharge", "aNomPosteHote"),
                         ORV_METHODE(ModifierPlanningEnService, "aNumeroProfilServeur", "aIdentConnexion",
                                     "aEnService"),
                         ORV_METHODE(Supprimer, "aNumeroProfilServeur"));

// An assignment ties a user to a server profile with a group, and so gives the user that group's
// rights on that profile.
struct IServiceAffectationUtilisateur : virtual IInterface {
    ORV_INTERFACE_ID("{C6BA8A4C-97B3-4F82-9057-4BC9C5B9449B}");
    // Three numbers of the same type in a row: the compiler cannot catch a swap. Creer(3, 7, 2, n)
    // assigns user 7 to profile 3 with group 2.
    virtual void Creer(uint32_t aNumeroProfilServeur, uint32_t aNumeroUtilisateur,
                       uint32_t aNumeroGroupeUtilisateurs, uint32_t& aNumeroCree) = 0;
    // Only the group can be changed; another user or profile takes a Supprimer and a new Creer.
    virtual void ModifierGroupe(uint32_t aNumeroAffectation, uint32_t aNumeroGroupeUtilisateurs) = 0;
    // Takes the assignment's own number, the one Creer gave out, not the user's.
    virtual void Supprimer(uint32_t aNumeroAffectation) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceAffectationUtilisateur, nullptr,
                         ORV_METHODE(Creer, "aNumeroProfilServeur", "aNumeroUtilisateur",
                                     "aNumeroGroupeUtilisateurs", "out aNumeroCree"),
                         ORV_METHODE(ModifierGroupe, "aNumeroAffectation", "aNumeroGroupeUtilisateurs"),
                         ORV_METHODE(Supprimer, "aNumeroAffectation"));

// The service of that kind in a list of service proxies: its local implementation, or,
// on a list fetched from a peer, a typed service whose calls go through the remote proxy.
// Nil when the list (or the pointer) has none or the service does not offer the interface.
Ref<IServiceUtilisateur> GetServiceUtilisateur(const TListeProxiesServicesInvocables* AProxies);
Ref<IServiceGroupeUtilisateurs> GetServiceGroupeUtilisateurs(const TListeProxiesServicesInvocables* AProxies);
Ref<IServiceProfilServeur> GetServiceProfilServeur(const TListeProxiesServicesInvocables* AProxies);
Ref<IServiceAffectationUtilisateur> GetServiceAffectationUtilisateur(
    const TListeProxiesServicesInvocables* AProxies);

// Calls the method M of a users-base service of the list, found as the getters above
// find it. False when the list has no such service; the call's own failure raises.
template <auto M, class... P>
bool AppelerServiceBaseUtilisateurs(const TListeProxiesServicesInvocables* AProxies, P&&... AArguments) {
    using I = typename detail::TSignatureMethode<decltype(M)>::Interface;
    // The interface is read from the type of M: &IServiceProfilServeur::ModifierNom gives
    // IServiceProfilServeur. if constexpr drops the other branches at compile time, which it must,
    // as their getters return references to other interfaces. The last branch has no test of its
    // own, so a fifth service would need a branch before it.
    Ref<I> service;
    if constexpr (std::is_same_v<I, IServiceUtilisateur>)
        service = GetServiceUtilisateur(AProxies);
    else if constexpr (std::is_same_v<I, IServiceGroupeUtilisateurs>)
        service = GetServiceGroupeUtilisateurs(AProxies);
    else if constexpr (std::is_same_v<I, IServiceProfilServeur>)
        service = GetServiceProfilServeur(AProxies);
    else
        service = GetServiceAffectationUtilisateur(AProxies);
    // Leaves before any argument is forwarded, so out parameters keep the values the caller gave
    // them.
    if (!service) return false;
    (service.get()->*M)(std::forward<P>(AArguments)...);
    // Reached only when the call did not raise; True therefore means carried out, not merely
    // found.
    return true;
}

}  // namespace orv
