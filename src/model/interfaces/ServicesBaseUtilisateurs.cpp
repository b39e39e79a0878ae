/*
 * Gives callers one typed interface per users-base service, whether the implementation is local or
 * behind a peer's proxy. A getter passes its interface and the matching remote class to
 * ServiceDeListe, which returns the local service if there is one and otherwise wraps the proxy in
 * that class. Each override of a remote class then hands its arguments to Appeler, which makes the
 * remote call for the interface method given as template argument. The remote classes keep no
 * state but the proxy, so every call goes out and nothing is cached.
 */
#include "model/interfaces/ServicesBaseUtilisateurs.h"

namespace orv {

namespace {

// The typed face of a proxy fetched from a peer: each method is a remote call through
// it. Holds the proxy, which holds its invoker.
class TServiceDistant_ : public TObjetInterfacable {
public:
    // Takes the reference by value and moves it into FProxy, which keeps the proxy alive as long
    // as this object.
    explicit TServiceDistant_(Ref<IProxyServiceInvocable> AProxy)
        : TObjetInterfacable(true), FProxy(std::move(AProxy)) {}

protected:
    // M is a pointer to an interface method, fixed at compile time. The arguments are forwarded,
    // so an out parameter such as aNumeroCree stays a reference to the caller's own variable and
    // is not copied on the way.
    template <auto M, class... P>
    void Appeler(P&&... AArguments) {
        // Dereferences the cast without a test: the proxy must be a TProxyServiceInvocable, which
        // ServiceDeListe checks before it creates the object.
        AppelerDistant<M>(*dynamic_cast<TProxyServiceInvocable*>(FProxy.get()),
                          std::forward<P>(AArguments)...);
    }

private:
    Ref<IProxyServiceInvocable> FProxy;
};

// The overrides name their method as &I::X, on the interface, because a pointer taken from this
// class's own override would have this class in its type. The inherited constructor lets
// ServiceDeListe build the object from a proxy alone. A method added to the interface needs an
// override here, or the class stays abstract and cannot be created.
class TServiceUtilisateurDistant : public TServiceDistant_, public virtual IServiceUtilisateur {
    ORV_INTERFACES(TServiceDistant_, IServiceUtilisateur)
    using I = IServiceUtilisateur;

public:
    using TServiceDistant_::TServiceDistant_;
    void Creer(const QString& aCivilite, const QString& aNom, const QString& aPrenom,
               const TypeLoginCrypte& aLogin, TypeGenreUtilisateur aGenre, uint32_t& aNumeroCree) override {
        // aNumeroCree is the only out argument of this class; the other calls bring nothing back
        // but their return or an exception.
        Appeler<&I::Creer>(aCivilite, aNom, aPrenom, aLogin, aGenre, aNumeroCree);
    }
    void ModifierCivilite(uint32_t n, const QString& v) override { Appeler<&I::ModifierCivilite>(n, v); }
    void ModifierNom(uint32_t n, const QString& v) override { Appeler<&I::ModifierNom>(n, v); }
    void ModifierPrenom(uint32_t n, const QString& v) override { Appeler<&I::ModifierPrenom>(n, v); }
    void ModifierLogin(uint32_t n, const TypeLoginCrypte& v) override { Appeler<&I::ModifierLogin>(n, v); }
    void ModifierMotDePasse(uint32_t n, const TypeMotDePasseCrypte& v) override {
        Appeler<&I::ModifierMotDePasse>(n, v);
    }
    void ModifierAdminPotentiel(uint32_t n, bool v) override { Appeler<&I::ModifierAdminPotentiel>(n, v); }
    void ModifierMDPModifiable(uint32_t n, bool v) override { Appeler<&I::ModifierMDPModifiable>(n, v); }
    void ModifierEmail(uint32_t n, const QString& v) override { Appeler<&I::ModifierEmail>(n, v); }
    void ModifierTelephonePortable(uint32_t n, const QString& v) override {
        Appeler<&I::ModifierTelephonePortable>(n, v);
    }
    void ModifierTelephoneFixe(uint32_t n, const QString& v) override {
        Appeler<&I::ModifierTelephoneFixe>(n, v);
    }
    void ModifierIdentifiantLDAP(uint32_t n, const QString& v) override {
        Appeler<&I::ModifierIdentifiantLDAP>(n, v);
    }
    void ModifierIdentifiantCAS(uint32_t n, const QString& v) override {
        Appeler<&I::ModifierIdentifiantCAS>(n, v);
    }
    void EffacerIdentifiantCASTableau(const QList<uint32_t>& t) override {
        // The whole list goes in one remote call, not one call per number.
        Appeler<&I::EffacerIdentifiantCASTableau>(t);
    }
    void Supprimer(uint32_t n) override { Appeler<&I::Supprimer>(n); }
    void CreerVilmothUtilisateur(uint32_t n, const QString& aEmail, const QString& aMotDePasse) override {
        Appeler<&I::CreerVilmothUtilisateur>(n, aEmail, aMotDePasse);
    }
};

class TServiceGroupeUtilisateursDistant : public TServiceDistant_, public virtual IServiceGroupeUtilisateurs {
    ORV_INTERFACES(TServiceDistant_, IServiceGroupeUtilisateurs)
    using I = IServiceGroupeUtilisateurs;

public:
    using TServiceDistant_::TServiceDistant_;
    void Creer(TypeGenreAutorisation a, const QString& aNom, const QByteArray& aDroits,
               const QByteArray& aDroitsTarquo, uint32_t& aNumeroCree) override {
        Appeler<&I::Creer>(a, aNom, aDroits, aDroitsTarquo, aNumeroCree);
    }
    void ModifierNom(uint32_t n, const QString& v) override { Appeler<&I::ModifierNom>(n, v); }
    void ModifierDroits(uint32_t n, const QByteArray& v) override { Appeler<&I::ModifierDroits>(n, v); }
    void ModifierDroitsTarquo(uint32_t n, const QByteArray& v) override {
        Appeler<&I::ModifierDroitsTarquo>(n, v);
    }
    void ModifierAutorisations(uint32_t n, TypeGenreAutorisation v) override {
        Appeler<&I::ModifierAutorisations>(n, v);
    }
    void ModifierOptionsDeconnexionAutomatique(uint32_t n, bool aActive, int32_t aDelai) override {
        Appeler<&I::ModifierOptionsDeconnexionAutomatique>(n, aActive, aDelai);
    }
    void Supprimer(uint32_t n) override { Appeler<&I::Supprimer>(n); }
};

// Connection identifiers and flags pass through untouched: no check is made on this side, so a
// refusal can come only from the call itself.
class TServiceProfilServeurDistant : public TServiceDistant_, public virtual IServiceProfilServeur {
    ORV_INTERFACES(TServiceDistant_, IServiceProfilServeur)
    using I = IServiceProfilServeur;

public:
    using TServiceDistant_::TServiceDistant_;
    void Creer(const QString& aNom, const QString& aPortTcp, uint32_t& aNumeroCree) override {
        Appeler<&I::Creer>(aNom, aPortTcp, aNumeroCree);
    }
    void ModifierNom(uint32_t n, const QString& v) override { Appeler<&I::ModifierNom>(n, v); }
    void ModifierPortTcp(uint32_t n, const QString& v) override { Appeler<&I::ModifierPortTcp>(n, v); }
    void SupprimerAssociationPosteHote(uint32_t n) override { Appeler<&I::SupprimerAssociationPosteHote>(n); }
    void ModifierBaseAssociee(uint32_t n, int32_t aIdentConnexion, const QString& aNomBase,
                              bool aPourCopiePlanning) override {
        Appeler<&I::ModifierBaseAssociee>(n, aIdentConnexion, aNomBase, aPourCopiePlanning);
    }
    void ModifierPlanningCharge(uint32_t n, int32_t aIdentConnexion, bool aCharge,
                                const QString& aNomPosteHote) override {
        Appeler<&I::ModifierPlanningCharge>(n, aIdentConnexion, aCharge, aNomPosteHote);
    }
    void ModifierPlanningEnService(uint32_t n, int32_t aIdentConnexion, bool aEnService) override {
        Appeler<&I::ModifierPlanningEnService>(n, aIdentConnexion, aEnService);
    }
    void Supprimer(uint32_t n) override { Appeler<&I::Supprimer>(n); }
};

// Carries the three numbers of an assignment in the interface's order: profile, user, group.
class TServiceAffectationUtilisateurDistant : public TServiceDistant_,
                                              public virtual IServiceAffectationUtilisateur {
    ORV_INTERFACES(TServiceDistant_, IServiceAffectationUtilisateur)
    using I = IServiceAffectationUtilisateur;

public:
    using TServiceDistant_::TServiceDistant_;
    void Creer(uint32_t aProfil, uint32_t aUtilisateur, uint32_t aGroupe, uint32_t& aNumeroCree) override {
        Appeler<&I::Creer>(aProfil, aUtilisateur, aGroupe, aNumeroCree);
    }
    void ModifierGroupe(uint32_t n, uint32_t aGroupe) override { Appeler<&I::ModifierGroupe>(n, aGroupe); }
    void Supprimer(uint32_t n) override { Appeler<&I::Supprimer>(n); }
};

// The local implementation when the list has one, else the typed face of the remote
// proxy fetched from a peer.
template <class I, class D>
Ref<I> ServiceDeListe(const TListeProxiesServicesInvocables* AProxies) {
    // Tests the pointer first, so a caller without a list gets an empty reference and not a crash.
    // Callers must test the result before using it.
    if (!AProxies || !AProxies->ProxyRecense(I::IID)) return {};
    // The local service comes first: its methods are then called directly, with no proxy between.
    if (Ref<I> local = Supports<I>(AProxies->GetService(I::IID))) return local;
    Ref<IProxyServiceInvocable> proxy = AProxies->GetProxy(I::IID);
    // dynamic_cast of a null pointer gives null, so this one test turns away both a missing proxy
    // and one of another class. It is what makes the dereference in Appeler valid.
    if (!dynamic_cast<TProxyServiceInvocable*>(proxy.get())) return {};
    return Ref<I>(static_cast<I*>(::orv::Creer<D>(std::move(proxy))));
}

}  // namespace

Ref<IServiceUtilisateur> GetServiceUtilisateur(const TListeProxiesServicesInvocables* AProxies) {
    return ServiceDeListe<IServiceUtilisateur, TServiceUtilisateurDistant>(AProxies);
}

Ref<IServiceGroupeUtilisateurs> GetServiceGroupeUtilisateurs(
    const TListeProxiesServicesInvocables* AProxies) {
    return ServiceDeListe<IServiceGroupeUtilisateurs, TServiceGroupeUtilisateursDistant>(AProxies);
}

Ref<IServiceProfilServeur> GetServiceProfilServeur(const TListeProxiesServicesInvocables* AProxies) {
    return ServiceDeListe<IServiceProfilServeur, TServiceProfilServeurDistant>(AProxies);
}

Ref<IServiceAffectationUtilisateur> GetServiceAffectationUtilisateur(
    const TListeProxiesServicesInvocables* AProxies) {
    return ServiceDeListe<IServiceAffectationUtilisateur, TServiceAffectationUtilisateurDistant>(AProxies);
}

}  // namespace orv
