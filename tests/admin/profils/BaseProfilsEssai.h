// A small users base for the profile screens' tests, with the controller stand-in's own
// users-base services offered in its list of proxies and applying their changes to it at once:
// the screens' calls change the base they read, as the change orders would.
#pragma once

#include <gtest/gtest.h>

#include <QString>

#include "admin/frame/ContexteAdministration.h"
#include "peers/controller/ServicesBaseUtilisateursEssai.h"
#include "support/BaseUtilisateursFactice.h"

namespace orv::test {

struct TBaseProfilsEssai {
    TBaseProfilsEssai() {
        Planning = b.Profil(u"Planning A"_qs, u"49500"_qs);
        Autre = b.Profil(u"Planning B"_qs, u"49501"_qs);
        b.Enregistrer(Planning);
        DeclarerServicesBaseUtilisateursEssai(
            &Services, [this](const std::function<void(TChangementsBaseUtilisateursEssai&)>& AChangement) {
                TChangementsBaseUtilisateursEssai c(*b.Base);
                AChangement(c);
            });
        b.Base->SetProxiesServices(&Services);
        Superviseur = b.Utilisateurs().NumeroSuperviseur();
        Invite = b.Utilisateurs().NumeroInvite();
        Administration = b.Groupes().NumeroGroupeAdministration();
        Modification = b.Groupe(u"Saisie"_qs, GA_Modif);
        Consultation = b.Groupe(u"Lecture"_qs, GA_Consult);
        Alice = b.Utilisateur(u"alice"_qs);
        Bruno = b.Utilisateur(u"bruno"_qs);
        Chef = b.Utilisateur(u"chef"_qs);
        TypeUtilisateur chef;
        b.Utilisateurs().EssayerLireArticle(Chef, &chef);
        chef.AdminPotentiel = true;
        b.Utilisateurs().ModifierArticle(Chef, &chef);
        TypeUtilisateur bruno;
        b.Utilisateurs().EssayerLireArticle(Bruno, &bruno);
        bruno.AdminPotentiel = false;
        b.Utilisateurs().ModifierArticle(Bruno, &bruno);
    }
    ~TBaseProfilsEssai() {
        b.Base->SetProxiesServices(nullptr);
        ContexteAdministration() = {};
        // Several bases in one test each register as the manager's.
        TSingletonDictionnaireExtensions::SupprimerExtension(IGestionBaseUtilisateurs::IID);
        TSingletonDictionnaireExtensions::SupprimerExtension(IPlanningEnService::IID);
    }
    // The window's connected user.
    void Connecter(uint32_t AUtilisateur) {
        ContexteAdministration().UtilisateurConnecte = [AUtilisateur] { return AUtilisateur; };
    }
    TypeGroupeUtilisateurs Groupe(uint32_t n) const {
        TypeGroupeUtilisateurs g;
        b.Groupes().EssayerLireArticle(n, &g);
        return g;
    }
    uint32_t GroupeAffecte(uint32_t AUtilisateur, uint32_t AProfil) const {
        TypeAffectationUtilisateur a;
        return b.Affectations().ChercherAffectation(AUtilisateur, AProfil, a) ? a.NumeroGroupeUtilisateurs
                                                                              : 0;
    }

    TBaseUtilisateursEssai b;
    TListeProxiesServicesInvocables Services;
    uint32_t Planning = 0, Autre = 0, Superviseur = 0, Invite = 0;
    uint32_t Administration = 0, Modification = 0, Consultation = 0;
    uint32_t Alice = 0, Bruno = 0, Chef = 0;
};

}  // namespace orv::test
