/*
 * Aligns the planning base's copies of user groups and users, then the staff records that depend
 * on them, with the user base. Groups go first because a user's copy stores the number of its
 * group's copy; staff records go last because they are chosen from the finished links. A copy is
 * matched by its original's number, then by name, and otherwise added. Copies reached are marked,
 * and unmarked ones only lose links to rows that are gone: no copy is deleted here, only staff
 * records are.
 */
#include "services/tables/SynchronisationCopiesUtilisateurs.h"

#include <algorithm>
#include <set>

#include "model/queries/RequetesAdministreUtilisateur.h"
#include "model/reference/Personnel.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "model/users/CopieUtilisateur.h"
#include "model/users/TablesUtilisateurs.h"

namespace orv {

void SynchroniserCopiesUtilisateurs(TBaseXiOV& ABase, TBaseXiUtilisateurs& AUtilisateurs,
                                    const TypeVersion& AVersionLue) {
    auto* copiesGroupes = ABase.Objet<TXiCopieGroupeUtilisateur>();
    auto* copies = ABase.Objet<TXiCopieUtilisateur>();
    TXiGroupeUtilisateurs* groupes = AUtilisateurs.Groupes();
    TXiUtilisateur* utilisateurs = AUtilisateurs.Utilisateurs();
    if (!copiesGroupes || !copies || !groupes || !utilisateurs) return;
    // May be null: each user then counts as having no group, so the copies get group 0 and no
    // staff record of a readable copy survives the last loop.
    auto* requetes = ABase.Objet<TRequetesAdministreUtilisateur>();

    std::set<uint32_t> groupesMarques;
    for (uint32_t g : groupes->ListeNumeros()) {
        TypeGroupeUtilisateurs groupe;
        groupes->LireArticle(g, groupe);
        TypeCopieGroupeUtilisateur copie;
        // The number is tried before the name, so a renamed group keeps its copy, which takes the
        // new name.
        uint32_t n = copiesGroupes->GetCopieDuGroupe(g);
        if (n != 0) {
            copiesGroupes->LireArticle(n, copie);
            if (copie.Nom != groupe.Nom) {
                copie.Nom = groupe.Nom;
                copiesGroupes->ModifierArticleSansControle(n, copie);
            }
        } else if ((n = copiesGroupes->ChercherParNom(groupe.Nom)) != 0) {
            // A copy of the same name is taken over. If "Profs" still points to group 7 and the
            // live group is 12, its NoOriginal becomes 12 and no second "Profs" is added.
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
        // In each of the three branches n now holds the number of the group's copy, found or
        // added.
        groupesMarques.insert(n);
    }
    for (uint32_t n : copiesGroupes->ListeNumeros()) {
        TypeCopieGroupeUtilisateur copie;
        copiesGroupes->LireArticle(n, copie);
        // A copy left without its group keeps its row and name with NoOriginal 0, so a later run
        // can take it over by name.
        if (!groupesMarques.count(n) && copie.NoOriginal != 0 && !groupes->ArticleExiste(copie.NoOriginal)) {
            copie.NoOriginal = 0;
            copiesGroupes->ModifierArticleSansControle(n, copie);
        }
    }

    // Affects only the search by name below: for data read from a version under 8, copies are
    // looked up by the user's login with an empty first name.
    const bool avant8 = AVersionLue < TypeVersion{8};
    std::set<uint32_t> marques;
    for (uint32_t u : utilisateurs->ListeNumeros()) {
        TypeUtilisateur utilisateur;
        utilisateurs->LireArticle(u, utilisateur);
        const uint32_t groupe = requetes ? requetes->GetGroupeUtilisateurDansProfil(u) : 0;
        // Translates a group number of the user base into the number of its copy here; this needs
        // the group pass above to be complete.
        const uint32_t copieGroupe = groupe ? copiesGroupes->GetCopieDuGroupe(groupe) : 0;
        TypeCopieUtilisateur copie;
        if (const uint32_t n = copies->GetCopieDeUtilisateur(u)) {
            marques.insert(n);
            copies->LireArticle(n, copie);
            // Compared first so that an unchanged copy is not written again.
            if (copie.Nom != utilisateur.Nom || copie.Prenom != utilisateur.Prenom ||
                copie.NoCopieGroupe != copieGroupe) {
                copie.Nom = utilisateur.Nom;
                copie.Prenom = utilisateur.Prenom;
                copie.NoCopieGroupe = copieGroupe;
                copies->ModifierArticleSansControle(n, copie);
            }
            continue;
        }
        // A user without a name neither takes over a copy nor gets a new one; a copy already
        // linked was updated above all the same.
        if (utilisateur.Nom.isEmpty()) continue;
        const uint32_t n =
            avant8 ? copies->ChercherParNomPrenom(utilisateur.LoginUtilisateur.VersChaine(), QString())
                   : copies->ChercherParNomPrenom(utilisateur.Nom, utilisateur.Prenom);
        if (n != 0) {
            marques.insert(n);
            copies->LireArticle(n, copie);
            // Unlike the linked case, NoOriginal is compared too, since a copy found by name may
            // point to no user or to another one.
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
        bool change = false;
        // For a deleted user 42, the copy that held 42 now holds 0 and stays in the table.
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

    // Staff records of user copies: one for each copy whose user works on the planning in
    // service, without web space for a consultation group; none for the others.
    auto* personnels = ABase.Objet<TXiPersonnel>();
    if (!personnels) return;
    // The user's group in the planning in service when the copy's user may have a record.
    auto groupeDeCopie = [&](const TypeCopieUtilisateur& ACopie) -> uint32_t {
        // Answers 0, meaning no staff record, for an unlinked copy, a vanished user and the
        // supervisor.
        if (ACopie.NoOriginal == 0 || !utilisateurs->ArticleExiste(ACopie.NoOriginal) ||
            ACopie.NoOriginal == utilisateurs->NumeroSuperviseur())
            return 0;
        return requetes ? requetes->GetGroupeUtilisateurDansProfil(ACopie.NoOriginal) : 0;
    };
    auto consultation = [&](uint32_t AGroupe) {
        TypeGroupeUtilisateurs g;
        // A group that cannot be read does not count as a consultation group.
        return groupes->EssayerLireArticle(AGroupe, &g) && g.Autorisations == GA_Consult;
    };
    std::vector<uint32_t> ordre = copies->ListeNumeros();
    // New staff records are thus added in the order of the user numbers, ties keeping the copies'
    // order. With copies 1, 2 and 3 linked to users 9, 0 and 4, the order is 2, 3, 1; copy 2 is
    // skipped and 3 gets its record before 1.
    std::stable_sort(ordre.begin(), ordre.end(), [&](uint32_t A, uint32_t B) {
        return copies->GetPointeurArticleExistant(A)->NoOriginal <
               copies->GetPointeurArticleExistant(B)->NoOriginal;
    });
    for (uint32_t n : ordre) {
        TypeCopieUtilisateur copie;
        copies->LireArticle(n, copie);
        const uint32_t groupe = groupeDeCopie(copie);
        if (groupe == 0) continue;
        if (const uint32_t p =
                personnels->ChercherParGenreEtNoTableExterne(TypeGenrePersonnel::GP_CopieUtilisateur, n)) {
            TypePersonnel personnel;
            personnels->LireArticle(p, personnel);
            // An existing record only ever loses its web space here; a user who leaves a
            // consultation group does not get it back from this step.
            if (consultation(groupe) && personnel.EspacePNet != TypeEspacePointNet::EPN_Aucun) {
                personnel.EspacePNet = TypeEspacePointNet::EPN_Aucun;
                personnels->ModifierArticleSansControle(p, personnel);
            }
        } else if (!copie.Nom.isEmpty()) {
            TypePersonnel personnel;
            personnels->InitialiserArticle(&personnel);
            personnel.Genre = TypeGenrePersonnel::GP_CopieUtilisateur;
            personnel.NoTableExterne = n;
            // For a consultation group the field keeps the value InitialiserArticle gave it.
            if (!consultation(groupe)) personnel.EspacePNet = TypeEspacePointNet::EPN_Secretariat;
            personnels->AjouterArticle(personnel);
        }
    }
    for (uint32_t p : personnels->ListeNumeros()) {
        TypePersonnel personnel;
        personnels->LireArticle(p, personnel);
        TypeCopieUtilisateur copie;
        // Staff of other kinds are left alone, as are records whose copy cannot be read.
        if (personnel.Genre != TypeGenrePersonnel::GP_CopieUtilisateur ||
            !copies->EssayerLireArticle(personnel.NoTableExterne, &copie))
            continue;
        // Uses the same test as the loop above, so a record just added there is not removed here.
        if (groupeDeCopie(copie) == 0) personnels->SupprimerArticle(p);
    }
}

}  // namespace orv
