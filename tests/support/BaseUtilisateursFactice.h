// A small users base for tests: the built-in rows made, one planning in service, and
// helpers that add users, groups, profiles and assignments. Optionally registered as the
// manager's base, with the connected user and the planning in service, and with the
// controller's services offered in its list of proxies. Header only, over orv_model.
#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "model/interfaces/ContexteAppel.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "model/users/DroitsUtilisateurs.h"
#include "support/ModeleFactice.h"
#include "support/ServicesBaseUtilisateursFactices.h"

namespace orv::test {

// The supervisor's password in the bases below, as a credentials file would give it.
inline constexpr char16_t MotDePasseSuperviseurFactice[] = u"superviseur";

class TBaseUtilisateursEssai {
public:
    // With ACreerInitiaux, the supervisor, the guest and the three built-in profiles.
    explicit TBaseUtilisateursEssai(bool ACreerInitiaux = true)
        : Base(TBaseXi::Creer<TBaseXiUtilisateurs>(0, false)) {
        Base->SetSourceMotDePasseSuperviseur(Ref<ISourceMotDePasseSuperviseur>(
            Creer<TSourceMotDePasseSuperviseurFixe>(QString::fromUtf16(MotDePasseSuperviseurFactice))));
        if (ACreerInitiaux) Base->CreerArticlesInitiaux(nullptr, false);
    }

    TXiUtilisateur& Utilisateurs() const { return *Base->Utilisateurs(); }
    TXiGroupeUtilisateurs& Groupes() const { return *Base->Groupes(); }
    TXiProfilServeur& Profils() const { return *Base->ProfilsServeur(); }
    TXiAffectationUtilisateur& Affectations() const { return *Base->Affectations(); }
    TXiVilmoth& Vilmoth() const { return *Base->Vilmoth(); }

    uint32_t Utilisateur(const QString& ANom, TypeGenreUtilisateur AGenre = GU_Standard,
                         uint32_t AVilmoth = 0) {
        TypeUtilisateur r;
        Utilisateurs().InitialiserArticle(&r);
        r.Nom = ANom;
        r.GenreUtilisateur = AGenre;
        r.LoginUtilisateur.DepuisChaine(ANom);
        r.NumeroVilmoth = AVilmoth;
        return Utilisateurs().AjouterArticle(r);
    }
    // AOctets empty: the level's default set; pass a QByteArray to store exactly that.
    uint32_t Groupe(const QString& ANom, TypeGenreAutorisation AAutorisation,
                    const QByteArray* AOctets = nullptr, uint32_t AVilmoth = 0) {
        TypeGroupeUtilisateurs r;
        Groupes().InitialiserArticle(&r);
        r.Nom = ANom;
        r.Autorisations = AAutorisation;
        r.Droits = AOctets ? *AOctets : DroitsEnOctets(DroitsParDefautAutorisation(AAutorisation));
        r.NumeroVilmoth = AVilmoth;
        return Groupes().AjouterArticle(r);
    }
    uint32_t Profil(const QString& ANom, const QString& APort) {
        TypeProfilServeur r;
        Profils().InitialiserArticle(&r);
        r.Nom = ANom;
        r.PortTcpEcoute = APort;
        return Profils().AjouterArticle(r);
    }
    uint32_t Affecter(uint32_t AUtilisateur, uint32_t AProfil, uint32_t AGroupe) {
        TypeAffectationUtilisateur r;
        Affectations().InitialiserArticle(&r);
        r.NumeroUtilisateur = AUtilisateur;
        r.NumeroProfilServeur = AProfil;
        r.NumeroGroupeUtilisateurs = AGroupe;
        return Affectations().AjouterArticle(r);
    }
    uint32_t Compte(const QString& AEmail) {
        TypeVilmoth r;
        Vilmoth().InitialiserArticle(&r);
        r.Email = AEmail;
        return Vilmoth().AjouterArticle(r);
    }
    uint32_t Ident(uint32_t AUtilisateur) const { return Utilisateurs().IdentParNumero(AUtilisateur); }

    // Registers the base as the manager's and a planning in service, and offers the four
    // services through the base's proxies. Calls run as nobody (ident 0) until Connecter.
    void Enregistrer(uint32_t AProfilEnService) {
        Gestion = Ref<TGestionBaseUtilisateursFactice>(Creer<TGestionBaseUtilisateursFactice>(Base.get()));
        Gestion->Enregistrer();
        Planning = Ref<TPlanningEnServiceFactice>(Creer<TPlanningEnServiceFactice>(AProfilEnService));
        Planning->Enregistrer();
        Connecte = Ref<TGestionUtilisateurConnecteFactice>(Creer<TGestionUtilisateurConnecteFactice>());
        ServiceUtilisateur = Ref<TServiceUtilisateurFactice>(Creer<TServiceUtilisateurFactice>());
        ServiceGroupe = Ref<TServiceGroupeUtilisateursFactice>(Creer<TServiceGroupeUtilisateursFactice>());
        OffrirService<IServiceUtilisateur>(Proxies, ServiceUtilisateur.get());
        OffrirService<IServiceGroupeUtilisateurs>(Proxies, ServiceGroupe.get());
        Base->SetProxiesServices(&Proxies);
    }
    // From now on, calls on ABase (this users base when nil) run for AUtilisateur, as the call
    // pipeline names a client's context on its work; 0 for nobody.
    void Connecter(uint32_t AUtilisateur, TBaseXi* ABase = nullptr) {
        Connecte->Ident = AUtilisateur ? Ident(AUtilisateur) : 0;
        Connecte->Numero = AUtilisateur;
        Deconnecter();
        FBaseAppels = ABase ? ABase : Base.get();
        FAppel = TContexteAppel{FBaseAppels, nullptr, TypeAppelant(Connecte->Ident, AutoriseModif), 1};
        if (FBaseAppels) FNomme.emplace(FBaseAppels, FAppel);
    }
    // The context Connecter names on the base, at one address whoever is connected: an order
    // or a service given it runs for the user connected last.
    const TContexteAppel& Appel() const { return FAppel; }
    // A user of a consultation group without any right, connected on ABase.
    void ConnecterConsultation(TBaseXi* ABase) {
        ConnecterGroupe(ABase, GA_Consult, QByteArray(32, '\0'), u"lecteur"_qs, u"Lecteurs"_qs);
    }
    // A user of a group of level AAutorisation holding the rights ADroits (the 32 bytes the
    // groups table keeps), connected on ABase.
    void ConnecterGroupe(TBaseXi* ABase, TypeGenreAutorisation AAutorisation, const QByteArray& ADroits,
                         const QString& ALogin = u"membre"_qs, const QString& AGroupe = u"Membres"_qs) {
        const uint32_t profil = Profil(u"Planning"_qs, u"4000"_qs);
        Enregistrer(profil);
        const uint32_t membre = Utilisateur(ALogin);
        Affecter(membre, profil, Groupe(AGroupe, AAutorisation, &ADroits));
        Connecter(membre, ABase);
    }
    void Deconnecter() {
        FNomme.reset();
        FBaseAppels = nullptr;
    }
    ~TBaseUtilisateursEssai() { Deconnecter(); }

    TListeProxiesServicesInvocables Proxies;  // before the base, which keeps a pointer to it
    std::unique_ptr<TBaseXiUtilisateurs> Base;
    Ref<TGestionBaseUtilisateursFactice> Gestion;
    Ref<TPlanningEnServiceFactice> Planning;
    Ref<TGestionUtilisateurConnecteFactice> Connecte;  // the last Connecter's user, for a base of the test's
    Ref<TServiceUtilisateurFactice> ServiceUtilisateur;
    Ref<TServiceGroupeUtilisateursFactice> ServiceGroupe;

private:
    TContexteAppel FAppel{nullptr, nullptr, TypeAppelant(0, NonAutorise), 0};
    TBaseXi* FBaseAppels = nullptr;
    std::optional<TAppelOuvert> FNomme;  // FAppel, named on FBaseAppels
};

}  // namespace orv::test
