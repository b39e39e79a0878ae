/*
 * Lets remote callers edit the users base through four services: server profiles, users, groups,
 * and the assignments that tie the three together. A service method does not touch the base
 * itself: it wraps its edit in a function and hands it to the applier received at registration,
 * which supplies the change object giving access to the base. Creations start from an initialised
 * record and return the number it was added under. Deleting a profile, a user or a group first
 * deletes the assignments that refer to it, within the same change.
 */
#include "peers/controller/ServicesBaseUtilisateursEssai.h"

#include "foundation/runtime/Format.h"

namespace orv::test {

// Ends the change under way by an exception that carries the number. The number is shown as signed
// to suit %d, so 4294967295 reads as -1.
void TChangementsBaseUtilisateursEssai::Inconnu(uint32_t ANumero) {
    throw Exception(Format(u"Enregistrement %d inconnu de la base des utilisateurs"_qs, {int32_t(ANumero)}));
}

// Goes through Supprimer for each number, as a deletion asked for by a client does, instead of
// emptying the table directly. An empty list does nothing.
void TChangementsBaseUtilisateursEssai::SupprimerAffectations(const std::vector<uint32_t>& AAffectations) {
    for (uint32_t a : AAffectations) Supprimer(*Base.Affectations(), a);
}

namespace {

// What the four services share: the list they live in and the way each call is applied.
class TServiceBaseEssai : public TServiceInvocable {
public:
    TServiceBaseEssai(TListeProxiesServicesInvocables* AListe, TAppliquerChangementsEssai AAppliquer)
        : TServiceInvocable(AListe), FAppliquer(std::move(AAppliquer)) {}

protected:
    // The functions passed here capture the caller's parameters by reference, including the number
    // a creation returns. The applier must therefore run them before it returns; one kept for
    // later would refer to variables that no longer exist.
    void Appliquer(const std::function<void(TChangementsBaseUtilisateursEssai&)>& AChangement) {
        FAppliquer(AChangement);
    }
    // Every client kind may call them.
    static constexpr uint32_t cMasqueServicesBase = 0x7FFFFFFF;

private:
    // Each service holds its own copy of the applier.
    TAppliquerChangementsEssai FAppliquer;
};

class TServiceProfilServeurEssai : public TServiceBaseEssai, public virtual IServiceProfilServeur {
    ORV_INTERFACES(TServiceBaseEssai, IServiceProfilServeur)
public:
    using TServiceBaseEssai::TServiceBaseEssai;
    void DeclarerProxies() override {
        EnregistrerProxy(IServiceProfilServeur::IID, NouveauProxyGenerique<IServiceProfilServeur>(),
                         cMasqueServicesBase);
    }
    // Only the name and the TCP port come from the caller; the other fields keep what
    // InitialiserArticle gave them until one of the methods below changes them.
    void Creer(const QString& aNom, const QString& aPortTcp, uint32_t& aNumeroCree) override {
        Appliquer([&](TChangementsBaseUtilisateursEssai& c) {
            TypeProfilServeur p;
            c.Base.ProfilsServeur()->InitialiserArticle(&p);
            p.Nom = aNom;
            p.PortTcpEcoute = aPortTcp;
            // Assigned inside the change, so when Ajouter throws, aNumeroCree keeps the value the
            // caller had put there.
            aNumeroCree = c.Ajouter(*c.Base.ProfilsServeur(), p);
        });
    }
    void ModifierNom(uint32_t n, const QString& aNom) override {
        Modifier(n, [&](TypeProfilServeur& p) { p.Nom = aNom; });
    }
    void ModifierPortTcp(uint32_t n, const QString& aPortTcp) override {
        Modifier(n, [&](TypeProfilServeur& p) { p.PortTcpEcoute = aPortTcp; });
    }
    // Clears the host name and its address together, so that an address does not remain without
    // its host.
    void SupprimerAssociationPosteHote(uint32_t n) override {
        Modifier(n, [](TypeProfilServeur& p) {
            p.PosteHote.clear();
            p.AdresseHote = {};
        });
    }
    // The base's name alone is recorded; the unnamed integer and boolean are accepted because the
    // interface has them, and are ignored.
    void ModifierBaseAssociee(uint32_t n, int32_t, const QString& aNomBase, bool) override {
        Modifier(n, [&](TypeProfilServeur& p) { p.BaseAssociee = aNomBase; });
    }
    // Unloading keeps the host: after a load on "PC1", a call with aCharge false sets Charge to
    // false and leaves PosteHote at "PC1", whatever name it passes. SupprimerAssociationPosteHote
    // is what clears it.
    void ModifierPlanningCharge(uint32_t n, int32_t, bool aCharge, const QString& aNomPosteHote) override {
        Modifier(n, [&](TypeProfilServeur& p) {
            p.Charge = aCharge;
            if (aCharge) p.PosteHote = aNomPosteHote;
        });
    }
    void ModifierPlanningEnService(uint32_t n, int32_t, bool aEnService) override {
        Modifier(n, [&](TypeProfilServeur& p) { p.EnService = aEnService; });
    }
    void Supprimer(uint32_t n) override {
        Appliquer([&](TChangementsBaseUtilisateursEssai& c) {
            // Assignments go first, while the profile still exists, so that none is left pointing
            // at a deleted number.
            c.SupprimerAffectations(c.Base.Affectations()->AffectationsDuProfilServeur(n));
            c.Supprimer(*c.Base.ProfilsServeur(), n);
        });
    }

private:
    // Common path of the single-profile edits: the callback receives the record numbered n and
    // changes just its own fields. It is captured by reference, which holds because the change is
    // run during the call.
    template <class F>
    void Modifier(uint32_t n, F&& AChangement) {
        Appliquer([&](TChangementsBaseUtilisateursEssai& c) {
            c.Modifier(*c.Base.ProfilsServeur(), n, AChangement);
        });
    }
};

class TServiceUtilisateurEssai : public TServiceBaseEssai, public virtual IServiceUtilisateur {
    ORV_INTERFACES(TServiceBaseEssai, IServiceUtilisateur)
public:
    using TServiceBaseEssai::TServiceBaseEssai;
    void DeclarerProxies() override {
        EnregistrerProxy(IServiceUtilisateur::IID, NouveauProxyGenerique<IServiceUtilisateur>(),
                         cMasqueServicesBase);
    }
    // No password is passed at creation: the field keeps its initial value until
    // ModifierMotDePasse sets it. The login arrives already encrypted and is stored as received.
    void Creer(const QString& aCivilite, const QString& aNom, const QString& aPrenom,
               const TypeLoginCrypte& aLogin, TypeGenreUtilisateur aGenre, uint32_t& aNumeroCree) override {
        Appliquer([&](TChangementsBaseUtilisateursEssai& c) {
            TypeUtilisateur u;
            c.Base.Utilisateurs()->InitialiserArticle(&u);
            u.Civilite = aCivilite;
            u.Nom = aNom;
            u.Prenom = aPrenom;
            u.LoginUtilisateur = aLogin;
            u.GenreUtilisateur = aGenre;
            aNumeroCree = c.Ajouter(*c.Base.Utilisateurs(), u);
        });
    }
    void ModifierCivilite(uint32_t n, const QString& v) override {
        Modifier(n, [&](TypeUtilisateur& u) { u.Civilite = v; });
    }
    void ModifierNom(uint32_t n, const QString& v) override {
        Modifier(n, [&](TypeUtilisateur& u) { u.Nom = v; });
    }
    void ModifierPrenom(uint32_t n, const QString& v) override {
        Modifier(n, [&](TypeUtilisateur& u) { u.Prenom = v; });
    }
    void ModifierLogin(uint32_t n, const TypeLoginCrypte& v) override {
        Modifier(n, [&](TypeUtilisateur& u) { u.LoginUtilisateur = v; });
    }
    void ModifierMotDePasse(uint32_t n, const TypeMotDePasseCrypte& v) override {
        Modifier(n, [&](TypeUtilisateur& u) { u.MotDePasse = v; });
    }
    void ModifierAdminPotentiel(uint32_t n, bool v) override {
        Modifier(n, [&](TypeUtilisateur& u) { u.AdminPotentiel = v; });
    }
    void ModifierMDPModifiable(uint32_t n, bool v) override {
        Modifier(n, [&](TypeUtilisateur& u) { u.MDPModifiable = v; });
    }
    void ModifierEmail(uint32_t n, const QString& v) override {
        Modifier(n, [&](TypeUtilisateur& u) { u.Email = v; });
    }
    void ModifierTelephonePortable(uint32_t n, const QString& v) override {
        Modifier(n, [&](TypeUtilisateur& u) { u.NumTelephonePortable = v; });
    }
    void ModifierTelephoneFixe(uint32_t n, const QString& v) override {
        Modifier(n, [&](TypeUtilisateur& u) { u.NumTelephoneFixe = v; });
    }
    void ModifierIdentifiantLDAP(uint32_t n, const QString& v) override {
        Modifier(n, [&](TypeUtilisateur& u) { u.IdentifiantLDAP = v; });
    }
    void ModifierIdentifiantCAS(uint32_t n, const QString& v) override {
        Modifier(n, [&](TypeUtilisateur& u) { u.IdentifiantCAS = v; });
    }
    // The whole list is handled in one change, not one per user. A number given twice is harmless,
    // since clearing an empty identifier changes nothing, and an empty list still calls the
    // applier, with no edit to make.
    void EffacerIdentifiantCASTableau(const QList<uint32_t>& aTableau) override {
        Appliquer([&](TChangementsBaseUtilisateursEssai& c) {
            for (uint32_t n : aTableau)
                c.Modifier(*c.Base.Utilisateurs(), n, [](TypeUtilisateur& u) { u.IdentifiantCAS.clear(); });
        });
    }
    void Supprimer(uint32_t n) override {
        Appliquer([&](TChangementsBaseUtilisateursEssai& c) {
            // The user's assignments are removed before the user, in the same order as for a
            // server profile.
            c.SupprimerAffectations(c.Base.Affectations()->AffectationsDeUtilisateur(n));
            c.Supprimer(*c.Base.Utilisateurs(), n);
        });
    }
    // The stand-in keeps no accounts of the sibling product.
    void CreerVilmothUtilisateur(uint32_t, const QString&, const QString&) override {
        // Thrown before any call to Appliquer, so the users base is not involved.
        throw Exception(u"Comptes Vilmoth non gérés par ce contrôleur"_qs);
    }

private:
    // Same path as for server profiles, applied to the users table; each setter above supplies the
    // one field to change.
    template <class F>
    void Modifier(uint32_t n, F&& AChangement) {
        Appliquer([&](TChangementsBaseUtilisateursEssai& c) {
            c.Modifier(*c.Base.Utilisateurs(), n, AChangement);
        });
    }
};

class TServiceGroupeUtilisateursEssai : public TServiceBaseEssai, public virtual IServiceGroupeUtilisateurs {
    ORV_INTERFACES(TServiceBaseEssai, IServiceGroupeUtilisateurs)
public:
    using TServiceBaseEssai::TServiceBaseEssai;
    void DeclarerProxies() override {
        EnregistrerProxy(IServiceGroupeUtilisateurs::IID, NouveauProxyGenerique<IServiceGroupeUtilisateurs>(),
                         cMasqueServicesBase);
    }
    // The two sets of rights are stored as the bytes received, with no check of their length or
    // content here. The automatic disconnection settings are not parameters and keep their initial
    // values.
    void Creer(TypeGenreAutorisation aAutorisation, const QString& aNom, const QByteArray& aDroits,
               const QByteArray& aDroitsTarquo, uint32_t& aNumeroCree) override {
        Appliquer([&](TChangementsBaseUtilisateursEssai& c) {
            TypeGroupeUtilisateurs g;
            c.Base.Groupes()->InitialiserArticle(&g);
            g.Autorisations = aAutorisation;
            g.Nom = aNom;
            g.Droits = aDroits;
            g.DroitsTarquo = aDroitsTarquo;
            aNumeroCree = c.Ajouter(*c.Base.Groupes(), g);
        });
    }
    void ModifierNom(uint32_t n, const QString& v) override {
        Modifier(n, [&](TypeGroupeUtilisateurs& g) { g.Nom = v; });
    }
    void ModifierDroits(uint32_t n, const QByteArray& v) override {
        Modifier(n, [&](TypeGroupeUtilisateurs& g) { g.Droits = v; });
    }
    void ModifierDroitsTarquo(uint32_t n, const QByteArray& v) override {
        Modifier(n, [&](TypeGroupeUtilisateurs& g) { g.DroitsTarquo = v; });
    }
    void ModifierAutorisations(uint32_t n, TypeGenreAutorisation v) override {
        Modifier(n, [&](TypeGroupeUtilisateurs& g) { g.Autorisations = v; });
    }
    void ModifierOptionsDeconnexionAutomatique(uint32_t n, bool aActive, int32_t aDelai) override {
        Modifier(n, [&](TypeGroupeUtilisateurs& g) {
            g.DeconnexionAuto = aActive;
            // The delay arrives signed and is stored unsigned, so negatives are brought to 0
            // first: 30 stays 30 and -5 becomes 0, where a bare conversion would give 4294967291.
            g.DelaiDeconnexion = uint32_t(std::max(aDelai, 0));
        });
    }
    void Supprimer(uint32_t n) override {
        Appliquer([&](TChangementsBaseUtilisateursEssai& c) {
            // Deleting a group removes its assignments too, so its users lose their link to the
            // profiles concerned; the user and profile records stay.
            c.SupprimerAffectations(c.Base.Affectations()->AffectationsDuGroupe(n));
            c.Supprimer(*c.Base.Groupes(), n);
        });
    }

private:
    template <class F>
    void Modifier(uint32_t n, F&& AChangement) {
        Appliquer(
            [&](TChangementsBaseUtilisateursEssai& c) { c.Modifier(*c.Base.Groupes(), n, AChangement); });
    }
};

// An assignment joins a server profile, a user and a group by their record numbers. These are the
// records the other three services remove when they delete one of their own.
class TServiceAffectationUtilisateurEssai : public TServiceBaseEssai,
                                            public virtual IServiceAffectationUtilisateur {
    ORV_INTERFACES(TServiceBaseEssai, IServiceAffectationUtilisateur)
public:
    using TServiceBaseEssai::TServiceBaseEssai;
    void DeclarerProxies() override {
        EnregistrerProxy(IServiceAffectationUtilisateur::IID,
                         NouveauProxyGenerique<IServiceAffectationUtilisateur>(), cMasqueServicesBase);
    }
    // The three numbers are stored as given; this method does not look them up in their tables.
    void Creer(uint32_t aNumeroProfilServeur, uint32_t aNumeroUtilisateur, uint32_t aNumeroGroupeUtilisateurs,
               uint32_t& aNumeroCree) override {
        Appliquer([&](TChangementsBaseUtilisateursEssai& c) {
            TypeAffectationUtilisateur a;
            c.Base.Affectations()->InitialiserArticle(&a);
            a.NumeroProfilServeur = aNumeroProfilServeur;
            a.NumeroUtilisateur = aNumeroUtilisateur;
            a.NumeroGroupeUtilisateurs = aNumeroGroupeUtilisateurs;
            aNumeroCree = c.Ajouter(*c.Base.Affectations(), a);
        });
    }
    // Changes the group in place, so the assignment keeps its number, its profile and its user.
    // Moving it to another profile or user takes a deletion and a creation.
    void ModifierGroupe(uint32_t n, uint32_t aNumeroGroupeUtilisateurs) override {
        Appliquer([&](TChangementsBaseUtilisateursEssai& c) {
            c.Modifier(*c.Base.Affectations(), n, [&](TypeAffectationUtilisateur& a) {
                a.NumeroGroupeUtilisateurs = aNumeroGroupeUtilisateurs;
            });
        });
    }
    // Removes the link alone; the profile, user and group it named are left untouched.
    void Supprimer(uint32_t n) override {
        Appliquer([&](TChangementsBaseUtilisateursEssai& c) { c.Supprimer(*c.Base.Affectations(), n); });
    }
};

}  // namespace

// All four services receive the same applier, so their changes go through one path. AListe is the
// list they are created in, and a new service for this base is added here in the same way.
void DeclarerServicesBaseUtilisateursEssai(TListeProxiesServicesInvocables* AListe,
                                           const TAppliquerChangementsEssai& AAppliquer) {
    CreerServiceInvocable<TServiceProfilServeurEssai>(AListe, AAppliquer);
    CreerServiceInvocable<TServiceUtilisateurEssai>(AListe, AAppliquer);
    CreerServiceInvocable<TServiceGroupeUtilisateursEssai>(AListe, AAppliquer);
    CreerServiceInvocable<TServiceAffectationUtilisateurEssai>(AListe, AAppliquer);
}

}  // namespace orv::test
