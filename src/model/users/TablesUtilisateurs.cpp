/*
 * Gives the users base's tables their keys, their references, the defaults of a new row and the
 * lookups built on them. A lookup fills the key fields of a blank record and hands it to an index;
 * a number of 0 stands for no row. The user and group tables also keep the numbers of the built-in
 * rows and a protected set, which travel with the transaction state. The assignment table sits on
 * top: it joins users, groups and server profiles to answer what a user may do in a planning.
 * During a synchronisation, each table that refers to others turns the copied row numbers into
 * local ones, so the tables referred to have to be filled first.
 */
#include "model/users/TablesUtilisateurs.h"

#include "foundation/runtime/FonctionsChaines.h"

namespace orv {

// Row numbers belong to one base while idents are shared, so the ident serves as the bridge. If
// row 7 of the source has ident 42 and ident 42 sits in local row 3, then 7 becomes 3. An ident
// that has no local row yet gives 0, which the caller cannot tell from a reference that was empty
// at the start.
uint32_t TraduireNumeroParIdent(const TXiClientServeur_& ASource, uint32_t ASourceNumero,
                                TXiClientServeur_& ALocale) {
    if (ASourceNumero == 0) return 0;
    const uint32_t ident = ASource.IdentParNumero(ASourceNumero);
    return ident == 0 ? 0 : ALocale.NumeroParIdent(ident);
}

namespace {

// The built-in numbers a transaction level gives back at rollback.
struct TEtatUtilisateurs : TEtatXiClientServeur {
    // These fields mirror the members of TXiUtilisateur that change outside the rows. A new member
    // of that kind needs its place here and in both SauverEtat and CopierEtat, or a rollback
    // leaves it at its later value.
    uint32_t NumeroSuperviseur = 0;
    uint32_t NumeroInvite = 0;
    TypeEnsembleCardinal Proteges;
};

// The same for the groups, with a single built-in number.
struct TEtatGroupes : TEtatXiClientServeur {
    uint32_t NumeroGroupeAdministration = 0;
    TypeEnsembleCardinal Proteges;
};

}  // namespace

// --- accounts ---

TXiVilmoth::TXiVilmoth(bool AIndicateurBase) : TXiUtilisateurs_(AIndicateurBase) {
    FCleEtat = CreerIndex(false, {"Etat"});
}

void TXiVilmoth::RemplirValeursParDefaut(TypeVilmoth& ARecord) {
    ARecord = TypeVilmoth{};
    // A row made from the defaults counts as synchronised, so SupprimerNonSynchronises spares it
    // unless MarquerNonSynchronises has passed over it since.
    ARecord.Synchronise = true;
}

// --- users ---

TXiUtilisateur::TXiUtilisateur(bool AIndicateurBase, TXiVilmoth* AVilmoth)
    : TXiUtilisateurs_(AIndicateurBase), FVilmoth(AVilmoth) {
    FCleLogin = CreerIndex<CleLogin>(true);
    FCleNomPrenom = CreerIndex(true, {"Nom", "Prenom"});
    FCleGenre = CreerIndex(false, {"GenreUtilisateur"});
    FCleVilmoth = CreerIndex(false, {"NumeroVilmoth"});
    FCleCAS = CreerIndex(false, {"IdentifiantCAS"});
}

// Called by EcarterAnneaux to free a key that another refused row waits for. The mark holds the
// row's ident, so two rows set aside together cannot collide: ident 12 gives 12 between the
// control characters, ident 13 gives 13. The mark is temporary, as the next pass writes the real
// row over it if its key is free.
bool TXiUtilisateur::EcarterCle(TypeUtilisateur& ARecord, const THookXi* AIndex) const {
    // A control character inside: no login or name typed or imported holds one.
    const QString marque = QStringLiteral("#\u0001%1\u0001#").arg(ARecord.Ident);
    if (AIndex == FCleLogin) {
        ARecord.LoginUtilisateur.DepuisChaine(marque);
        return true;
    }
    if (AIndex == FCleNomPrenom) {
        // Changing Nom is enough to move the whole Nom and Prenom pair, so Prenom keeps its value.
        ARecord.Nom = marque;
        return true;
    }
    // For another index there is no mark to write; the caller then leaves the row where it is.
    return false;
}

void TXiUtilisateur::DeclarerReferences() {
    TXiUtilisateurs_::DeclarerReferences();
    DeclarerReferencesParChamp(u"NumeroVilmoth", FVilmoth, true);
}

void TXiUtilisateur::RemplirValeursParDefaut(TypeUtilisateur& ARecord) {
    ARecord = TypeUtilisateur{};
    ARecord.LoginUtilisateur.DepuisChaine(u"");
    ARecord.MotDePasse.SetValeur(u"");
    ARecord.AdminPotentiel = true;
    ARecord.Synchronise = true;
    // The bare record starts as GU_SuperUtilisateur, the first value of the enumeration. Without
    // this line a new user would pass EstAutoriseDansProfil and EstAffecte with no assignment at
    // all.
    ARecord.GenreUtilisateur = GU_Standard;
}

bool TXiUtilisateur::EstAdminPotentiel(uint32_t n) const {
    const TypeUtilisateur* r = GetPointeurArticle(n, TModeArticleAbsent::Nul);
    return r && r->AdminPotentiel;
}

// The index compares nothing but the login, so the other fields of the search record can stay at
// their initial values.
uint32_t TXiUtilisateur::ChercherParLogin(const TypeLoginCrypte& ALogin) {
    TypeUtilisateur cle;
    cle.LoginUtilisateur = ALogin;
    return FCleLogin->ChercherPremier(cle);
}

uint32_t TXiUtilisateur::PremierDuGenre(TypeGenreUtilisateur AGenre) {
    TypeUtilisateur cle;
    cle.GenreUtilisateur = AGenre;
    return FCleGenre->ChercherPremier(cle);
}

TypeLoginCrypte TXiUtilisateur::LireLogin(uint32_t n) const {
    if (const TypeUtilisateur* r = GetPointeurArticle(n, TModeArticleAbsent::Nul)) return r->LoginUtilisateur;
    TypeLoginCrypte vide;
    vide.DepuisChaine(u"");
    return vide;
}

// An unknown ident becomes number 0, for which LireLogin gives the empty login.
TypeLoginCrypte TXiUtilisateur::LoginParIdent(uint32_t AIdent) {
    return LireLogin(NumeroParIdent(AIdent));
}

QString TXiUtilisateur::LibelleUtilisateur(uint32_t n) const {
    const TypeUtilisateur* r = GetPointeurArticle(n, TModeArticleAbsent::Nul);
    if (!r) return {};
    if (r->Nom.isEmpty()) return r->LoginUtilisateur.VersChaine();
    // An empty Civilite or Prenom leaves a blank at one end, which Rogner takes off. The three
    // values go in through one call of arg, so a percent sign followed by a digit inside a name is
    // not taken for a placeholder.
    return Rogner(QStringLiteral("%1 %2 %3").arg(r->Civilite, r->Nom, r->Prenom));
}

// Once the rows are gone, the built-in numbers and the protected ones would point at nothing, or
// at unrelated rows that later take the same numbers.
void TXiUtilisateur::Vider() {
    TXiUtilisateurs_::Vider();
    FNumeroSuperviseur = 0;
    FNumeroInvite = 0;
    FProteges.Clear();
}

// The type made here has to match the one that SauverEtat and CopierEtat cast to, since their
// static_cast checks nothing.
std::unique_ptr<TEtatXi> TXiUtilisateur::CreerEtat() const {
    return std::make_unique<TEtatUtilisateurs>();
}

void TXiUtilisateur::SauverEtat(TEtatXi& ADestination) const {
    TXiUtilisateurs_::SauverEtat(ADestination);
    auto& e = static_cast<TEtatUtilisateurs&>(ADestination);
    e.NumeroSuperviseur = FNumeroSuperviseur;
    e.NumeroInvite = FNumeroInvite;
    e.Proteges = FProteges;
}

// Mirror of SauverEtat: the parent's part first, then the same three members.
void TXiUtilisateur::CopierEtat(const TEtatXi& ASource) {
    TXiUtilisateurs_::CopierEtat(ASource);
    const auto& e = static_cast<const TEtatUtilisateurs&>(ASource);
    FNumeroSuperviseur = e.NumeroSuperviseur;
    FNumeroInvite = e.NumeroInvite;
    FProteges = e.Proteges;
}

// Runs on the copied row before it is written. The accounts have to be synchronised before the
// users: an account that is not here yet would translate to 0, and the user would lose the link.
void TXiUtilisateur::TraduireReferences(TypeUtilisateur& ARecord, const TXiUtilisateurs_& ASource) {
    const auto& source = static_cast<const TXiUtilisateur&>(ASource);
    ARecord.NumeroVilmoth = TraduireNumeroParIdent(*source.FVilmoth, ARecord.NumeroVilmoth, *FVilmoth);
}

// --- groups ---

TXiGroupeUtilisateurs::TXiGroupeUtilisateurs(bool AIndicateurBase, TXiVilmoth* AVilmoth)
    : TXiUtilisateurs_(AIndicateurBase), FVilmoth(AVilmoth) {
    FCleNom = CreerIndex(true, {"Nom"});
    FCleAutorisations = CreerIndex(false, {"Autorisations"});
    FCleVilmoth = CreerIndex(false, {"NumeroVilmoth"});
}

void TXiGroupeUtilisateurs::DeclarerReferences() {
    TXiUtilisateurs_::DeclarerReferences();
    DeclarerReferencesParChamp(u"NumeroVilmoth", FVilmoth, true);
}

void TXiGroupeUtilisateurs::RemplirValeursParDefaut(TypeGroupeUtilisateurs& ARecord) {
    ARecord = TypeGroupeUtilisateurs{};
    // The bare record starts at GA_Admin, so without this line a new group would be created with
    // the administration level.
    ARecord.Autorisations = GA_Modif;
    // Fifteen minutes. DeconnexionAuto stays false, so a new group holds the delay without the
    // automatic disconnection being on.
    ARecord.DelaiDeconnexion = 900;
    ARecord.Synchronise = true;
}

bool TXiGroupeUtilisateurs::EstGroupeAdministration(uint32_t n) const {
    return GetPointeurArticleExistant(n)->Autorisations == GA_Admin;
}

uint32_t TXiGroupeUtilisateurs::ChercherParNom(const QString& ANom) {
    TypeGroupeUtilisateurs cle;
    cle.Nom = ANom;
    return FCleNom->ChercherPremier(cle);
}

uint32_t TXiGroupeUtilisateurs::PremierDeNiveau(TypeGenreAutorisation AAutorisation) {
    TypeGroupeUtilisateurs cle;
    cle.Autorisations = AAutorisation;
    return FCleAutorisations->ChercherPremier(cle);
}

void TXiGroupeUtilisateurs::Vider() {
    TXiUtilisateurs_::Vider();
    FNumeroGroupeAdministration = 0;
}

std::unique_ptr<TEtatXi> TXiGroupeUtilisateurs::CreerEtat() const {
    return std::make_unique<TEtatGroupes>();
}

// The protected set is saved with the number, so a rollback brings both back to the same moment.
void TXiGroupeUtilisateurs::SauverEtat(TEtatXi& ADestination) const {
    TXiUtilisateurs_::SauverEtat(ADestination);
    auto& e = static_cast<TEtatGroupes&>(ADestination);
    e.NumeroGroupeAdministration = FNumeroGroupeAdministration;
    e.Proteges = FProteges;
}

void TXiGroupeUtilisateurs::CopierEtat(const TEtatXi& ASource) {
    TXiUtilisateurs_::CopierEtat(ASource);
    const auto& e = static_cast<const TEtatGroupes&>(ASource);
    FNumeroGroupeAdministration = e.NumeroGroupeAdministration;
    FProteges = e.Proteges;
}

// A group's account is translated by ident like a user's: copied as it is, the number
// would name another account of this base, or none.
void TXiGroupeUtilisateurs::TraduireReferences(TypeGroupeUtilisateurs& ARecord,
                                               const TXiUtilisateurs_& ASource) {
    const auto& source = static_cast<const TXiGroupeUtilisateurs&>(ASource);
    ARecord.NumeroVilmoth = TraduireNumeroParIdent(*source.FVilmoth, ARecord.NumeroVilmoth, *FVilmoth);
}

// --- server profiles ---

TXiProfilServeur::TXiProfilServeur(bool AIndicateurBase) : TXiUtilisateurs_(AIndicateurBase) {
    FCleNom = CreerIndex(true, {"Nom"});
    FClePort = CreerIndex(true, {"PortTcpEcoute"});
    FCleEtat = CreerIndex(false, {"EnService", "Charge"});
}

void TXiProfilServeur::RemplirValeursParDefaut(TypeProfilServeur& ARecord) {
    ARecord = TypeProfilServeur{};
    ARecord.Synchronise = true;
}

uint32_t TXiProfilServeur::ChercherParNom(const QString& ANom) {
    TypeProfilServeur cle;
    cle.Nom = ANom;
    return FCleNom->ChercherPremier(cle);
}

// --- assignments ---

TXiAffectationUtilisateur::TXiAffectationUtilisateur(bool AIndicateurBase, TXiGroupeUtilisateurs* AGroupes,
                                                     TXiUtilisateur* AUtilisateurs,
                                                     TXiProfilServeur* AProfils)
    : TXiUtilisateurs_(AIndicateurBase),
      FGroupes(AGroupes),
      FUtilisateurs(AUtilisateurs),
      FProfils(AProfils) {
    // One row for each user in a planning. The profile comes first so that
    // AffectationsDuProfilServeur can search on that field alone.
    FCleProfilUtilisateur = CreerIndex(true, {"NumeroProfilServeur", "NumeroUtilisateur"});
    FCleGroupe = CreerIndex(false, {"NumeroGroupeUtilisateurs"});
    FCleUtilisateur = CreerIndex(false, {"NumeroUtilisateur"});
}

void TXiAffectationUtilisateur::DeclarerReferences() {
    TXiUtilisateurs_::DeclarerReferences();
    DeclarerReferencesParChamp(u"NumeroProfilServeur", FProfils, false);
    DeclarerReferencesParChamp(u"NumeroUtilisateur", FUtilisateurs, false);
    DeclarerReferencesParChamp(u"NumeroGroupeUtilisateurs", FGroupes, false);
}

void TXiAffectationUtilisateur::RemplirValeursParDefaut(TypeAffectationUtilisateur& ARecord) {
    ARecord = TypeAffectationUtilisateur{};
    ARecord.Synchronise = true;
}

std::vector<uint32_t> TXiAffectationUtilisateur::AffectationsDuGroupe(uint32_t AGroupe) {
    TypeAffectationUtilisateur cle;
    cle.NumeroGroupeUtilisateurs = AGroupe;
    return FCleGroupe->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiAffectationUtilisateur::AffectationsDuProfilServeur(uint32_t AProfil) {
    TypeAffectationUtilisateur cle;
    cle.NumeroProfilServeur = AProfil;
    // The 1 limits the comparison to the first key field, the profile. With both fields, the
    // search would look for user 0.
    return FCleProfilUtilisateur->ListeNumerosCle(cle, 1);
}

std::vector<uint32_t> TXiAffectationUtilisateur::AffectationsDeUtilisateur(uint32_t AUtilisateur) {
    TypeAffectationUtilisateur cle;
    cle.NumeroUtilisateur = AUtilisateur;
    return FCleUtilisateur->ListeNumerosCle(cle);
}

uint32_t TXiAffectationUtilisateur::ChercherAffectation(uint32_t AUtilisateur, uint32_t AProfil,
                                                        TypeAffectationUtilisateur& ARecord) {
    TypeAffectationUtilisateur cle;
    cle.NumeroProfilServeur = AProfil;
    cle.NumeroUtilisateur = AUtilisateur;
    const uint32_t n = FCleProfilUtilisateur->ChercherPremier(cle);
    // When nothing is found, ARecord keeps what the caller had in it.
    if (n != 0) LireArticle(n, ARecord);
    return n;
}

uint32_t TXiAffectationUtilisateur::GroupeUtilisateur(uint32_t AUtilisateur, uint32_t AProfil) {
    // The test for 0 matters while no supervisor is set: its number is then 0 too, and user 0
    // would be given the administration group.
    if (AUtilisateur != 0 && AUtilisateur == FUtilisateurs->NumeroSuperviseur())
        return FGroupes->NumeroGroupeAdministration();
    TypeAffectationUtilisateur a;
    return ChercherAffectation(AUtilisateur, AProfil, a) != 0 ? a.NumeroGroupeUtilisateurs : 0;
}

// With a result of 0, AGroupe is reset so that no earlier group lingers in it. Callers must go by
// the returned number and not by the record, because a blank record reads GA_Admin in
// Autorisations.
uint32_t TXiAffectationUtilisateur::LireGroupeUtilisateur(uint32_t AUtilisateur, uint32_t AProfil,
                                                          TypeGroupeUtilisateurs& AGroupe) {
    const uint32_t g = GroupeUtilisateur(AUtilisateur, AProfil);
    if (g != 0)
        FGroupes->LireArticle(g, AGroupe);
    else
        AGroupe = TypeGroupeUtilisateurs{};
    return g;
}

bool TXiAffectationUtilisateur::GroupeSansAffectation(uint32_t AGroupe) {
    TypeAffectationUtilisateur cle;
    cle.NumeroGroupeUtilisateurs = AGroupe;
    return FCleGroupe->ChercherPremier(cle) == 0;
}

// Falls back to GA_Consult, the last level of the enumeration, when the user, the assignment or
// the group is not there.
TypeGenreAutorisation TXiAffectationUtilisateur::AutorisationUtilisateur(uint32_t AUtilisateur,
                                                                         uint32_t AProfil) {
    if (!FUtilisateurs->ArticleExiste(AUtilisateur)) return GA_Consult;
    const uint32_t g = GroupeUtilisateur(AUtilisateur, AProfil);
    const TypeGroupeUtilisateurs* groupe = FGroupes->GetPointeurArticle(g, TModeArticleAbsent::Nul);
    return groupe ? groupe->Autorisations : GA_Consult;
}

// The order of the tests decides. The guest is turned away first, by number and then by kind, so
// even an assignment to an administration group does not make it an administrator; the supervisor
// is accepted before any assignment is looked up.
bool TXiAffectationUtilisateur::EstAdministrateur(uint32_t AUtilisateur, uint32_t AProfil) {
    if (AUtilisateur == 0) return false;
    if (AUtilisateur == FUtilisateurs->NumeroInvite()) return false;
    if (AUtilisateur == FUtilisateurs->NumeroSuperviseur()) return true;
    const TypeUtilisateur* u = FUtilisateurs->GetPointeurArticle(AUtilisateur, TModeArticleAbsent::Nul);
    if (u && u->GenreUtilisateur == GU_Invite) return false;
    TypeAffectationUtilisateur a;
    if (ChercherAffectation(AUtilisateur, AProfil, a) == 0) return false;
    const TypeGroupeUtilisateurs* g =
        FGroupes->GetPointeurArticle(a.NumeroGroupeUtilisateurs, TModeArticleAbsent::Nul);
    // The level of the group counts, not its number: another group at GA_Admin gives the same
    // answer as the built-in one.
    return g && g->Autorisations == GA_Admin;
}

bool TXiAffectationUtilisateur::EstAdministrateurDUnProfil(uint32_t AUtilisateur) {
    // Answered before the loop, so the supervisor is an administrator even when there is no
    // profile to go through.
    if (AUtilisateur != 0 && AUtilisateur == FUtilisateurs->NumeroSuperviseur()) return true;
    for (uint32_t p : FProfils->ParNom())
        if (EstAdministrateur(AUtilisateur, p)) return true;
    return false;
}

bool TXiAffectationUtilisateur::EstAutoriseDansProfil(uint32_t AUtilisateur, uint32_t AProfil) {
    const TypeUtilisateur* u = FUtilisateurs->GetPointeurArticle(AUtilisateur, TModeArticleAbsent::Nul);
    // Both rows must exist, even for the kinds of user let in below without an assignment.
    if (!u || !FProfils->ArticleExiste(AProfil)) return false;
    if (u->GenreUtilisateur == GU_SuperUtilisateur || u->GenreUtilisateur == GU_Invite ||
        AUtilisateur == FUtilisateurs->NumeroInvite())
        return true;
    TypeAffectationUtilisateur a;
    return ChercherAffectation(AUtilisateur, AProfil, a) != 0;
}

int32_t TXiAffectationUtilisateur::EstAffecte(uint32_t AUtilisateur) {
    const TypeUtilisateur* u = FUtilisateurs->GetPointeurArticle(AUtilisateur, TModeArticleAbsent::Nul);
    if (!u) return 0;
    // A super user counts as assigned without a row. A guest has no such exception here, unlike in
    // EstAutoriseDansProfil.
    if (u->GenreUtilisateur == GU_SuperUtilisateur) return 1;
    TypeAffectationUtilisateur cle;
    cle.NumeroUtilisateur = AUtilisateur;
    return FCleUtilisateur->ChercherPremier(cle) != 0 ? 1 : 0;
}

// Profiles, users and groups all have to be synchronised before the assignments. If profile 5 of
// the source has no local row with its ident, the assignment is written with profile 0 and no
// longer answers for any planning.
void TXiAffectationUtilisateur::TraduireReferences(TypeAffectationUtilisateur& ARecord,
                                                   const TXiUtilisateurs_& ASource) {
    const auto& source = static_cast<const TXiAffectationUtilisateur&>(ASource);
    ARecord.NumeroProfilServeur =
        TraduireNumeroParIdent(*source.FProfils, ARecord.NumeroProfilServeur, *FProfils);
    ARecord.NumeroUtilisateur =
        TraduireNumeroParIdent(*source.FUtilisateurs, ARecord.NumeroUtilisateur, *FUtilisateurs);
    ARecord.NumeroGroupeUtilisateurs =
        TraduireNumeroParIdent(*source.FGroupes, ARecord.NumeroGroupeUtilisateurs, *FGroupes);
}

}  // namespace orv
