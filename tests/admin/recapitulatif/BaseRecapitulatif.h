// The copies the recap's tests look at, in a served base: two group copies, the supervisor's
// copy, a user in a group, a user without group, the guest's copy and two copies whose source
// left the users base, one of them owning a subject.
#pragma once

#include <QString>
#include <cstdint>

#include "model/planning/Matiere.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "model/users/CopieUtilisateur.h"
#include "support/BaseServieVide.h"

namespace orv::test {

struct TCopiesRecapitulatif {
    uint32_t Secretariat = 0, Enseignants = 0;  // group copies (Secretariat has a member)
    uint32_t Superviseur = 0, Durand = 0, Martin = 0, Invite = 0, Ancien = 0, Parti = 0;
    uint32_t Matiere = 0;  // owned by Parti
};

// The users-base user of that login; 0 when none.
inline uint32_t UtilisateurDeLogin(const QString& ALogin) {
    TXiUtilisateur* utilisateurs = GetXiUtilisateur();
    TypeUtilisateur u;
    if (utilisateurs)
        for (const uint32_t n : utilisateurs->ListeNumeros())
            if (utilisateurs->EssayerLireArticle(n, &u) && u.LoginUtilisateur.VersChaine() == ALogin)
                return n;
    return 0;
}

// AGroupe: a group of the users base; ADurand and AMartin: users of it (0: no copy made).
inline TCopiesRecapitulatif RemplirCopiesRecapitulatif(TBaseServieVide& S, uint32_t AGroupe, uint32_t ADurand,
                                                       uint32_t AMartin) {
    TCopiesRecapitulatif c;
    auto& groupes = S.Table<TXiCopieGroupeUtilisateur>();
    const auto groupe = [&](const QString& ANom) {
        TypeCopieGroupeUtilisateur g;
        groupes.InitialiserArticle(&g);
        g.NoOriginal = AGroupe;
        g.Nom = ANom;
        return groupes.AjouterArticle(g);
    };
    c.Secretariat = groupe(u"Secrétariat"_qs);
    c.Enseignants = groupe(u"Enseignants"_qs);
    auto& copies = S.Table<TXiCopieUtilisateur>();
    // The base made copies of the users it found: those are renamed and placed, others made.
    const auto copie = [&](uint32_t AOriginal, const QString& ANom, uint32_t AGroupeCopie) -> uint32_t {
        if (AOriginal == 0) return 0;
        TypeCopieUtilisateur u;
        const uint32_t existante = copies.GetCopieDeUtilisateur(AOriginal);
        if (existante)
            u = *copies.GetPointeurArticleExistant(existante);
        else
            copies.InitialiserArticle(&u);
        u.NoOriginal = AOriginal;
        u.Nom = ANom;
        u.NoCopieGroupe = AGroupeCopie;
        if (existante) {
            copies.ModifierArticle(existante, u);
            return existante;
        }
        return copies.AjouterArticle(u);
    };
    TXiUtilisateur* utilisateurs = GetXiUtilisateur();
    c.Superviseur = copie(utilisateurs->NumeroSuperviseur(), u"SUPERVISEUR"_qs, 0);
    c.Invite = copie(utilisateurs->NumeroInvite(), u"INVITE"_qs, 0);
    c.Durand = copie(ADurand, u"DURAND"_qs, c.Secretariat);
    c.Martin = copie(AMartin, u"MARTIN"_qs, 0);
    // Sources the users base never had.
    c.Ancien = copie(90001, u"ANCIEN"_qs, 0);
    c.Parti = copie(90002, u"PARTI"_qs, 0);
    auto& matieres = S.Table<TXiMatiere>();
    TypeMatiere m;
    matieres.InitialiserArticle(&m);
    m.CodeMatiere = u"MATH"_qs;
    m.Libelle = u"Mathématiques"_qs;
    m.Proprietaire = c.Parti;
    c.Matiere = matieres.AjouterArticle(m);
    return c;
}

}  // namespace orv::test
