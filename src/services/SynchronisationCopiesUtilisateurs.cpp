/*
 * Aligns the planning base's copies of user groups and users with the users' base. Groups go
 * first, because a user's copy refers to its group's copy by number. An original is looked for by
 * its number, then by name, and gets a new copy when neither matches. A closing pass over each
 * table clears links to originals that are gone but deletes no copy. Existing copies are written
 * only when a field differs.
 */
#include "services/SynchronisationCopiesUtilisateurs.h"

#include <set>

#include "model/schema/BaseXiOV.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "model/users/CopieUtilisateur.h"
#include "model/users/RequetesAdministreUtilisateur.h"
#include "model/users/TablesUtilisateurs.h"

namespace orv {

// Does nothing at all unless both copy tables and both original tables are there. The profile
// requests are optional.
void SynchroniserCopiesUtilisateurs(TBaseXiOV& ABase, TBaseXiUtilisateurs& AUtilisateurs,
                                    const TypeVersion& AVersionLue) {
    auto* copiesGroupes = ABase.Objet<TXiCopieGroupeUtilisateur>();
    auto* copies = ABase.Objet<TXiCopieUtilisateur>();
    TXiGroupeUtilisateurs* groupes = AUtilisateurs.Groupes();
    TXiUtilisateur* utilisateurs = AUtilisateurs.Utilisateurs();
    if (!copiesGroupes || !copies || !groupes || !utilisateurs) return;
    auto* requetes = ABase.Objet<TRequetesAdministreUtilisateur>();

    // Numbers of the copies matched or created in this pass, which the closing loop leaves alone.
    std::set<uint32_t> groupesMarques;
    for (uint32_t g : groupes->ListeNumeros()) {
        TypeGroupeUtilisateurs groupe;
        groupes->LireArticle(g, groupe);
        TypeCopieGroupeUtilisateur copie;
        uint32_t n = copiesGroupes->GetCopieDuGroupe(g);
        if (n != 0) {
            copiesGroupes->LireArticle(n, copie);
            if (copie.Nom != groupe.Nom) {
                // A match by original number survives a renaming: if group 5 goes from A to B, its
                // copy keeps its number and only Nom is rewritten.
                copie.Nom = groupe.Nom;
                copiesGroupes->ModifierArticleSansControle(n, copie);
            }
        } else if ((n = copiesGroupes->ChercherParNom(groupe.Nom)) != 0) {
            // Found by name only: the existing copy is tied to this group's number instead of a
            // second copy being made under the same name.
            copiesGroupes->LireArticle(n, copie);
            if (copie.NoOriginal != g) {
                copie.NoOriginal = g;
                copiesGroupes->ModifierArticleSansControle(n, copie);
            }
        } else {
            copiesGroupes->InitialiserArticle(&copie);
            copie.Nom = groupe.Nom;
            copie.NoOriginal = g;
            n = copiesGroupes->AjouterArticle(copie);
        }
        groupesMarques.insert(n);
    }
    for (uint32_t n : copiesGroupes->ListeNumeros()) {
        TypeCopieGroupeUtilisateur copie;
        copiesGroupes->LireArticle(n, copie);
        if (!groupesMarques.count(n) && copie.NoOriginal != 0 && !groupes->ArticleExiste(copie.NoOriginal)) {
            // The row stays with NoOriginal at 0, so user copies that hold its number still point
            // to an existing article, and a later group of that name can take it up again.
            copie.NoOriginal = 0;
            copiesGroupes->ModifierArticleSansControle(n, copie);
        }
    }

    const bool avant8 = AVersionLue < TypeVersion{8};
    std::set<uint32_t> marques;
    for (uint32_t u : utilisateurs->ListeNumeros()) {
        TypeUtilisateur utilisateur;
        utilisateurs->LireArticle(u, utilisateur);
        // With no profile requests, or no group for this user, copieGroupe is 0, and the
        // comparison below then resets a link already stored.
        const uint32_t groupe = requetes ? requetes->GetGroupeUtilisateurDansProfil(u) : 0;
        const uint32_t copieGroupe = groupe ? copiesGroupes->GetCopieDuGroupe(groupe) : 0;
        TypeCopieUtilisateur copie;
        if (const uint32_t n = copies->GetCopieDeUtilisateur(u)) {
            marques.insert(n);
            copies->LireArticle(n, copie);
            if (copie.Nom != utilisateur.Nom || copie.Prenom != utilisateur.Prenom ||
                copie.NoCopieGroupe != copieGroupe) {
                copie.Nom = utilisateur.Nom;
                copie.Prenom = utilisateur.Prenom;
                copie.NoCopieGroupe = copieGroupe;
                copies->ModifierArticleSansControle(n, copie);
            }
            continue;
        }
        // An unnamed user gets neither a search by name nor a new copy; a copy already tied to its
        // number was handled above.
        if (utilisateur.Nom.isEmpty()) continue;
        // For a base read in a version below 8, the copy is searched with the login as name and an
        // empty first name. A copy found that way then receives the user's real Nom and Prenom
        // below.
        const uint32_t n =
            avant8 ? copies->ChercherParNomPrenom(utilisateur.LoginUtilisateur.VersChaine(), QString())
                   : copies->ChercherParNomPrenom(utilisateur.Nom, utilisateur.Prenom);
        if (n != 0) {
            marques.insert(n);
            copies->LireArticle(n, copie);
            if (copie.Nom != utilisateur.Nom || copie.Prenom != utilisateur.Prenom || copie.NoOriginal != u ||
                copie.NoCopieGroupe != copieGroupe) {
                copie.Nom = utilisateur.Nom;
                copie.Prenom = utilisateur.Prenom;
                copie.NoOriginal = u;
                copie.NoCopieGroupe = copieGroupe;
                copies->ModifierArticleSansControle(n, copie);
            }
            continue;
        }
        copies->InitialiserArticle(&copie);
        copie.Nom = utilisateur.Nom;
        copie.Prenom = utilisateur.Prenom;
        copie.NoOriginal = u;
        copie.NoCopieGroupe = copieGroupe;
        marques.insert(copies->AjouterArticle(copie));
    }
    for (uint32_t n : copies->ListeNumeros()) {
        if (marques.count(n)) continue;
        TypeCopieUtilisateur copie;
        copies->LireArticle(n, copie);
        // The two links are cleared independently, and one write covers both.
        bool change = false;
        if (copie.NoOriginal != 0 && !utilisateurs->ArticleExiste(copie.NoOriginal)) {
            copie.NoOriginal = 0;
            change = true;
        }
        if (copie.NoCopieGroupe != 0 && !copiesGroupes->ArticleExiste(copie.NoCopieGroupe)) {
            copie.NoCopieGroupe = 0;
            change = true;
        }
        if (change) copies->ModifierArticleSansControle(n, copie);
    }
}

}  // namespace orv
