/*
 * Turns the users base into two flat row lists, the plannings and the profiles with their users,
 * and turns row selections, drags and deletions back into record numbers. Actualiser rebuilds both
 * lists; every other method reads them by row index and looks the ident up again in the base
 * before using it. The two selected idents are the state that links the calls: the planning one
 * decides what the right list holds. Supprimer and Glisser send their change to a treatment and
 * leave the lists as they are, so the rows follow only at the next Actualiser.
 */
#include "admin/users/ModeleAffectationUtilisateurs.h"

#include <algorithm>
#include <tuple>

#include "admin/frame/ContexteAdministration.h"
#include "admin/users/OrdreIndexUtilisateurs.h"
#include "model/interfaces/TraitementsBaseUtilisateurs.h"
#include "model/users/BaseXiUtilisateurs.h"

namespace orv {

namespace {

// The rank (1-based) of each row number in an index order.
std::vector<uint32_t> RangsAffectationUtilisateurs(const std::vector<uint32_t>& AOrdre, uint32_t ANombre) {
    // Slot 0 and numbers absent from the order keep rank 0, which callers read as "not in the
    // index". Order {3, 1} with ANombre 3 gives {0, 2, 0, 1}: number 3 has rank 1, number 1 has
    // rank 2.
    std::vector<uint32_t> rangs(ANombre + 1, 0);
    for (size_t i = 0; i < AOrdre.size(); ++i)
        if (AOrdre[i] < rangs.size()) rangs[AOrdre[i]] = uint32_t(i + 1);
    return rangs;
}

// An empty order gives 0, so the rank table is still built, with the single slot 0.
uint32_t PlusGrandNumeroAffectations(const std::vector<uint32_t>& ANumeros) {
    return ANumeros.empty() ? 0 : *std::max_element(ANumeros.begin(), ANumeros.end());
}

// The supervisor and the guest are never listed under a profile: neither is assigned as a
// user is (the supervisor administers everywhere, the guest only consults).
bool HorsAffectations(const TXiUtilisateur& AUtilisateurs, uint32_t ANumero) {
    // A number without a record also counts as excluded, so an assignment left on a missing user
    // yields no row. The two accounts are recognised by kind or by number; either is enough.
    const TypeUtilisateur* u = AUtilisateurs.GetPointeurArticle(ANumero, TModeArticleAbsent::Nul);
    return !u || u->GenreUtilisateur == GU_SuperUtilisateur || u->GenreUtilisateur == GU_Invite ||
           ANumero == AUtilisateurs.NumeroSuperviseur() || ANumero == AUtilisateurs.NumeroInvite();
}

}  // namespace

void TModeleAffectationUtilisateurs::Actualiser() {
    // Emptied before the base is tested, so that without a base both lists are empty rather than
    // stale.
    FPlannings.clear();
    FLignes.clear();
    TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    if (!base) return;
    TXiProfilServeur& profils = *base->ProfilsServeur();
    TXiAffectationUtilisateur& affectations = *base->Affectations();
    const std::vector<uint32_t> parNom = profils.ParNom();
    // The rank is the place among all plannings by name, not among those kept: a user
    // administering only the second and fourth gets ranks 2 and 4. Without a current user the list
    // stays empty.
    for (size_t i = 0; i < parNom.size(); ++i)
        if (FUtilisateurCourant != 0 && affectations.EstAdministrateur(FUtilisateurCourant, parNom[i]))
            FPlannings.push_back({profils.IdentParNumero(parNom[i]), uint32_t(i + 1), 0});
    // Must come after the loop above, since LignePlanning searches FPlannings. A selected planning
    // that still exists but that the current user does not administer therefore shows no profile
    // or user.
    const uint32_t planning = NumeroPlanning();
    if (planning == 0 || LignePlanning() < 0) return;

    TXiGroupeUtilisateurs& groupes = *base->Groupes();
    TXiUtilisateur& utilisateurs = *base->Utilisateurs();
    const std::vector<uint32_t> groupesParNom = NumerosDansOrdreIndex(groupes, {QStringLiteral("Nom")});
    const std::vector<uint32_t> rangsGroupes =
        RangsAffectationUtilisateurs(groupesParNom, PlusGrandNumeroAffectations(groupesParNom));
    // Each profile gets its heading, even when nobody is assigned to it. Rang2 = 1 is what
    // EstEntete later recognises.
    for (size_t i = 0; i < groupesParNom.size(); ++i)
        FLignes.push_back({groupes.IdentParNumero(groupesParNom[i]), uint32_t(i + 1), 1});
    const std::vector<uint32_t> parLogin =
        NumerosDansOrdreIndex(utilisateurs, {QStringLiteral("LoginUtilisateur")});
    const std::vector<uint32_t> rangsLogins =
        RangsAffectationUtilisateurs(parLogin, PlusGrandNumeroAffectations(parLogin));
    for (uint32_t a : affectations.AffectationsDuProfilServeur(planning)) {
        const TypeAffectationUtilisateur* r = affectations.GetPointeurArticle(a, TModeArticleAbsent::Nul);
        if (!r || HorsAffectations(utilisateurs, r->NumeroUtilisateur)) continue;
        // An assignment whose profile has no heading is not shown.
        const uint32_t g = r->NumeroGroupeUtilisateurs;
        if (g >= rangsGroupes.size() || rangsGroupes[g] == 0) continue;
        const uint32_t u = r->NumeroUtilisateur;
        const uint32_t rangLogin = u < rangsLogins.size() ? rangsLogins[u] : 0;
        // The 10 keeps users clear of the heading's 1: login rank 1 gives 11, and a user missing
        // from the login index gives 10, still below the heading and never taken for one.
        FLignes.push_back({utilisateurs.IdentParNumero(u), rangsGroupes[g], rangLogin + 10});
    }
    std::sort(FLignes.begin(), FLignes.end(),
              [](const TypeAffichageElement& a, const TypeAffichageElement& b) {
                  // Rows group by profile, heading first, then users by login: for the second
                  // profile (2, 1), (2, 11), (2, 14).
                  return std::tie(a.Rang1, a.Rang2) < std::tie(b.Rang1, b.Rang2);
              });
}

void TModeleAffectationUtilisateurs::SelectionnerPlannings(const std::vector<int>& ALignes) {
    FIdentProfil = 0;
    // The ident is read from FPlannings before Actualiser clears and refills that list. Several
    // rows, none, or a row out of range all deselect, which empties the right list.
    FIdentPlanning =
        ALignes.size() == 1 && ALignes.front() >= 0 && size_t(ALignes.front()) < FPlannings.size()
            ? FPlannings[size_t(ALignes.front())].IdentElement
            : 0;
    Actualiser();
}

uint32_t TModeleAffectationUtilisateurs::NumeroPlanning() const {
    TXiProfilServeur* profils = GetXiProfilServeur();
    return FIdentPlanning && profils ? profils->NumeroParIdent(FIdentPlanning) : 0;
}

int TModeleAffectationUtilisateurs::LignePlanning() const {
    for (size_t i = 0; i < FPlannings.size(); ++i)
        if (FIdentPlanning != 0 && FPlannings[i].IdentElement == FIdentPlanning) return int(i);
    return -1;
}

QString TModeleAffectationUtilisateurs::NomPlanning(int ALigne) const {
    TXiProfilServeur* profils = GetXiProfilServeur();
    if (!profils || ALigne < 0 || size_t(ALigne) >= FPlannings.size()) return {};
    TypeProfilServeur p;
    return profils->EssayerLireArticle(profils->NumeroParIdent(FPlannings[size_t(ALigne)].IdentElement), &p)
               ? p.Nom
               : QString();
}

bool TModeleAffectationUtilisateurs::PlanningEnService(int ALigne) const {
    const TContexteAdministration& c = ContexteAdministration();
    // The context's function may be unset; it is tested before the call, and then no planning
    // counts as in service.
    return ALigne >= 0 && size_t(ALigne) < FPlannings.size() && c.IdentProfilServeurEnService &&
           c.IdentProfilServeurEnService() == FPlannings[size_t(ALigne)].IdentElement;
}

QString TModeleAffectationUtilisateurs::TitrePlannings() const {
    // A planning gone from the users base since it was selected reads as none selected.
    const int ligne = LignePlanning();
    if (ligne < 0 || NumeroPlanning() == 0)
        return u' ' + LoadResString(EcrListesAffectationUtilisateurs_RS_SelectionnezPlanning);
    return u' ' + LoadResString(EcrListesAffectationUtilisateurs_RS_Planning) + u' ' + NomPlanning(ligne);
}

bool TModeleAffectationUtilisateurs::EstEntete(int ALigne) const {
    return ALigne >= 0 && size_t(ALigne) < FLignes.size() && FLignes[size_t(ALigne)].Rang2 == 1;
}

uint32_t TModeleAffectationUtilisateurs::NumeroUtilisateurDeLigne(int ALigne) const {
    TXiUtilisateur* utilisateurs = GetXiUtilisateur();
    // Headings are turned away because their ident belongs to a profile and must not be looked up
    // among the users. The 0 returned here is what the cell texts, the deletion and the drag take
    // as "no user".
    if (!utilisateurs || ALigne < 0 || size_t(ALigne) >= FLignes.size() || EstEntete(ALigne)) return 0;
    return utilisateurs->NumeroParIdent(FLignes[size_t(ALigne)].IdentElement);
}

uint32_t TModeleAffectationUtilisateurs::NumeroGroupeDeLigne(int ALigne) const {
    TXiGroupeUtilisateurs* groupes = GetXiGroupeUtilisateurs();
    if (!groupes || !EstEntete(ALigne)) return 0;
    return groupes->NumeroParIdent(FLignes[size_t(ALigne)].IdentElement);
}

QString TModeleAffectationUtilisateurs::NomProfil(int ALigne) const {
    TXiGroupeUtilisateurs* groupes = GetXiGroupeUtilisateurs();
    TypeGroupeUtilisateurs g;
    const uint32_t n = NumeroGroupeDeLigne(ALigne);
    // A nonzero number already implies that the groups table is there, so groupes needs no test of
    // its own.
    return n && groupes->EssayerLireArticle(n, &g) ? g.Nom : QString();
}

QString TModeleAffectationUtilisateurs::TexteCode(int ALigne) const {
    const uint32_t u = NumeroUtilisateurDeLigne(ALigne);
    return u ? QStringLiteral("     ") + GetXiUtilisateur()->LireLogin(u).VersChaine() : QString();
}

QString TModeleAffectationUtilisateurs::TexteNom(int ALigne) const {
    const uint32_t u = NumeroUtilisateurDeLigne(ALigne);
    return u ? QStringLiteral("     ") + GetXiUtilisateur()->LibelleUtilisateur(u) : QString();
}

QString TModeleAffectationUtilisateurs::TexteFantome(int ALigne) const {
    const uint32_t u = NumeroUtilisateurDeLigne(ALigne);
    if (!u) return {};
    TypeUtilisateur r;
    GetXiUtilisateur()->EssayerLireArticle(u, &r);
    return r.Nom.isEmpty() ? r.LoginUtilisateur.VersChaine() : GetXiUtilisateur()->LibelleUtilisateur(u);
}

void TModeleAffectationUtilisateurs::SelectionnerLignes(const std::vector<int>& ALignes) {
    FIdentProfil = 0;
    // A nonzero group number proves that the row is a heading within FLignes, which makes the
    // indexing below valid.
    if (ALignes.size() == 1 && NumeroGroupeDeLigne(ALignes.front()) != 0)
        FIdentProfil = FLignes[size_t(ALignes.front())].IdentElement;
}

uint32_t TModeleAffectationUtilisateurs::GroupeSelectionne() const {
    TXiGroupeUtilisateurs* groupes = GetXiGroupeUtilisateurs();
    return FIdentProfil && groupes ? groupes->NumeroParIdent(FIdentProfil) : 0;
}

bool TModeleAffectationUtilisateurs::Supprimer(const std::vector<int>& ASelection) {
    TXiAffectationUtilisateur* affectations = GetXiAffectationUtilisateur();
    const uint32_t planning = NumeroPlanning();
    if (ASelection.size() != 1 || !affectations || planning == 0) return false;
    const uint32_t u = NumeroUtilisateurDeLigne(ASelection.front());
    TypeAffectationUtilisateur a;
    // The row holds only the user, so the assignment is found from the pair of user and selected
    // planning.
    const uint32_t numero = u ? affectations->ChercherAffectation(u, planning, a) : 0;
    return numero != 0 && TraitementSupprimerAffectation(numero);
}

// Checks run from the rows to the rights, and nothing is sent until all have passed. Only the
// administration refusal fills AMessage and ATitre; the other false returns leave them untouched,
// so a caller can tell a silent refusal from one to display.
bool TModeleAffectationUtilisateurs::Glisser(int ADe, int AVers, QString& AMessage, QString& ATitre) {
    TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    const uint32_t planning = NumeroPlanning();
    const uint32_t utilisateur = NumeroUtilisateurDeLigne(ADe);
    if (!base || planning == 0 || utilisateur == 0 || ADe == AVers) return false;
    TXiAffectationUtilisateur& affectations = *base->Affectations();
    uint32_t cible = NumeroGroupeDeLigne(AVers);
    // Not dropped on a heading: the profile is then the one the user under the drop holds in this
    // planning. Past the last row both lookups give 0 and the drop is ignored.
    if (cible == 0) {
        const uint32_t autre = NumeroUtilisateurDeLigne(AVers);
        TypeAffectationUtilisateur a;
        if (autre != 0 && affectations.ChercherAffectation(autre, planning, a) != 0)
            cible = a.NumeroGroupeUtilisateurs;
    }
    TypeGroupeUtilisateurs groupe;
    if (cible == 0 || !base->Groupes()->EssayerLireArticle(cible, &groupe)) return false;
    // The guest and the supervisor are never listed, so never dragged; the guest keeps
    // consultation rights only, whatever reaches here.
    if (HorsAffectations(*base->Utilisateurs(), utilisateur)) return false;
    // Tested before the "already there" case below, so a user without the administrator
    // designation gets the message even when dropped within the administration profile.
    if (groupe.Autorisations == GA_Admin && !base->Utilisateurs()->EstAdminPotentiel(utilisateur)) {
        AMessage = LoadResString(EcrListesAffectationUtilisateurs_RS_AdministrateurRequis) + u'"' +
                   LoadResString(EcrListesAffectationUtilisateurs_RS_Administration) + u'"';
        ATitre = LoadResString(EcrListesAffectationUtilisateurs_RS_AffectationImpossible);
        return false;
    }
    TypeAffectationUtilisateur actuelle;
    // Dropping a user back into its own profile sends nothing. A user with no assignment found in
    // this planning goes on to the treatment.
    if (affectations.ChercherAffectation(utilisateur, planning, actuelle) != 0 &&
        actuelle.NumeroGroupeUtilisateurs == cible)
        return false;
    return TraitementAffecterGroupe(utilisateur, cible, planning);
}

}  // namespace orv
