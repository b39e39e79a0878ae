/*
 * Answers the users list from two sources: a small index of rows rebuilt by
 * RemplirXiAffUtilisateur, and the users table, looked up again for each cell. A row's rank
 * becomes a user number through NumeroUtilisateurDeRang, and the cell methods take that number.
 * RefusEdition is asked before an entry opens; Valider asks it again before it calls a service.
 * Creation runs through CreerLogin, CreerNom and CreerPrenom in that order, which share
 * LoginEnCreation and NomEnCreation. EstSuperviseurConnecte must be set beforehand, since the
 * refusals depend on it.
 */
#include "admin/users/ModeleListeUtilisateurs.h"

#include "foundation/types/MotDePasse.h"
#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "model/interfaces/TraitementsBaseUtilisateurs.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "model/users/DroitsUtilisateurs.h"

namespace orv {

namespace {

// Fetched anew at each call and not kept, so a caller must accept null while there is no base.
TXiUtilisateur* TableUtilisateursListe() {
    TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    return base ? base->Utilisateurs() : nullptr;
}

// Blanks and control characters off both ends, as an e-mail address is stored.
QString SansBlancsNiControles(const QString& ATexte) {
    // The two bounds close in on the text between them: for " a b \n", debut stops at 1 and fin at
    // 4, so mid(1, 3) gives "a b" with its inner blank kept. A text of blanks alone brings debut
    // up to fin and yields an empty string.
    qsizetype debut = 0, fin = ATexte.size();
    while (debut < fin && ATexte[debut].unicode() <= 32) ++debut;
    while (fin > debut && ATexte[fin - 1].unicode() <= 32) --fin;
    return ATexte.mid(debut, fin - debut);
}

}  // namespace

const std::array<TColonneUtilisateur, cNombreColonnesUtilisateurs>& ColonnesUtilisateurs() {
    // The order must follow TPositionColonneUtilisateur, because the position is the index into
    // this array. The Id is not the position: the password stands at position 5 with the Id "03".
    static const std::array<TColonneUtilisateur, cNombreColonnesUtilisateurs> t = {{
        {u"00", 100, u"Id. de connexion", 32, true},
        {u"01", 100, u"Nom", 32, true},
        {u"07", 80, u"Prénom", 32, false},
        {u"10", 30, u"Civ.", 30, false},
        {u"02", 32, u"Adm.", 0, false},
        // Safe form: the password entry is required, so an empty new password is never sent.
        {u"03", 80, u"Mot de passe", 12, true},
        {u"04", 20, u"V", 0, false},
        {u"05", 100, u"Email", 80, false},
        {u"08", 80, u"Tél. Fixe", 20, false},
        {u"09", 80, u"Tél. portable", 20, false},
        {u"06", 100, u"Ident. LDAP", 0, false},
    }};
    return t;
}

TXiAffUtilisateur::TXiAffUtilisateur() : FIndexRang(CreerIndex<TCleRang>(false)) {}

// ARang counts places in the index, not values of the Rang field, which may have gaps.
// NumeroDeRang gives 0 when there is no such place, and that is tested before the article is read.
uint32_t TXiAffUtilisateur::IdentDeRang(int ARang) const {
    const uint32_t n = FIndexRang->NumeroDeRang(ARang);
    const TypeAffUtilisateur* a = n ? GetPointeurArticle(n, TModeArticleAbsent::Nul) : nullptr;
    return a ? a->IdentUtil : 0;
}

TModeleListeUtilisateurs::TModeleListeUtilisateurs()
    : FXiAffUtilisateur(std::make_unique<TXiAffUtilisateur>()) {}

TModeleListeUtilisateurs::~TModeleListeUtilisateurs() = default;

// Works from the login text, unlike EstSuperviseur, which compares user numbers. User 0 means
// nobody is connected and is never the supervisor.
bool TModeleListeUtilisateurs::SuperviseurConnecte(uint32_t AUtilisateurConnecte) {
    TXiUtilisateur* utilisateurs = TableUtilisateursListe();
    return utilisateurs && AUtilisateurConnecte != 0 &&
           utilisateurs->LireLogin(AUtilisateurConnecte).VersChaine() == QString::fromUtf16(LoginSuperviseur);
}

void TModeleListeUtilisateurs::RemplirXiAffUtilisateur() {
    // The old rows are dropped before the table is looked up, so without a table the list is empty
    // rather than stale.
    FXiAffUtilisateur = std::make_unique<TXiAffUtilisateur>();
    TXiUtilisateur* utilisateurs = TableUtilisateursListe();
    if (!utilisateurs) return;
    // The login index gives the ranks in order: the rows go in already sorted.
    uint32_t rang = 0;
    for (uint32_t n : utilisateurs->NumerosParLogin()) {
        // Counted before the skip below, so a hidden user still uses up a rank. If the guest comes
        // second of three, the two rows carry Rang 1 and 3; the order holds, and IdentDeRang still
        // finds them at places 1 and 2.
        ++rang;
        const TypeUtilisateur* u = utilisateurs->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        // The guest is never listed.
        if (!u || n == utilisateurs->NumeroInvite() || u->GenreUtilisateur == GU_Invite) continue;
        // The persistent ident is stored rather than the number n, and NumeroUtilisateurDeRang
        // turns it back into a number when a row is read.
        FXiAffUtilisateur->Inserer(TypeAffUtilisateur{u->Ident, rang});
    }
}

int TModeleListeUtilisateurs::NombreLignes() const {
    return FXiAffUtilisateur->NombreArticles();
}

// Goes from rank to ident in the rows, then from ident to number in the users table. The rows may
// be older than the table, so a user deleted since the last fill ends as 0 here instead of as a
// dead number.
uint32_t TModeleListeUtilisateurs::NumeroUtilisateurDeRang(int ARang) const {
    const uint32_t ident = FXiAffUtilisateur->IdentDeRang(ARang);
    TXiUtilisateur* utilisateurs = TableUtilisateursListe();
    if (ident == 0 || !utilisateurs) return 0;
    const uint32_t n = utilisateurs->NumeroParIdent(ident);
    return n && utilisateurs->ArticleExiste(n) ? n : 0;
}

// The single way in to a user's record for the cell methods. A non-null result also proves that
// the users table exists, which is why some callers then use TableUtilisateursListe() without
// testing it again.
const TypeUtilisateur* TModeleListeUtilisateurs::Lire(uint32_t AUtilisateur) const {
    TXiUtilisateur* utilisateurs = TableUtilisateursListe();
    return utilisateurs && AUtilisateur
               ? utilisateurs->GetPointeurArticle(AUtilisateur, TModeArticleAbsent::Nul)
               : nullptr;
}

bool TModeleListeUtilisateurs::EstSuperviseur(uint32_t AUtilisateur) const {
    TXiUtilisateur* utilisateurs = TableUtilisateursListe();
    return utilisateurs && AUtilisateur != 0 && AUtilisateur == utilisateurs->NumeroSuperviseur();
}

// The cases go from the narrowest to the widest: the LDAP column is closed to everyone, then the
// supervisor's own row is decided, then the rows of the other users.
bool TModeleListeUtilisateurs::CelluleEditable(uint32_t AUtilisateur, int APosition) const {
    if (APosition == pcuIdentifiantLDAP) return false;
    // On the supervisor's row, only he may change anything, and only positions 5 and 7 to 9:
    // password, e-mail and the two telephones. The login, name, first name and title lie before
    // pcuAdmin and so stay closed even to him.
    if (EstSuperviseur(AUtilisateur))
        return EstSuperviseurConnecte && APosition != pcuVerrou && APosition > pcuAdmin;
    if (!EstSuperviseurConnecte) return APosition != pcuAdmin && APosition != pcuMotDePasse;
    return true;
}

QString TModeleListeUtilisateurs::TexteCellule(uint32_t AUtilisateur, int APosition) const {
    const TypeUtilisateur* u = Lire(AUtilisateur);
    if (!u) return {};
    switch (APosition) {
        case pcuLogin:
            return u->LoginUtilisateur.VersChaine();
        case pcuNom:
            return u->Nom;
        case pcuPrenom:
            return u->Prenom;
        case pcuCivilite:
            return u->Civilite;
        case pcuMotDePasse:
            // Safe form: a fixed mask, never one mark per character of the password.
            return u->MotDePasse.Longueur() > 0 ? QString::fromUtf16(cMasqueMotDePasse) : QString();
        case pcuEmail:
            return u->Email;
        case pcuTelephoneFixe:
            return u->NumTelephoneFixe;
        case pcuTelephonePortable:
            return u->NumTelephonePortable;
        case pcuIdentifiantLDAP:
            return u->IdentifiantLDAP;
        // The two picture columns end here; their state comes from AvecImageAdmin and
        // AvecImageVerrou.
        default:
            return {};
    }
}

bool TModeleListeUtilisateurs::AvecImageAdmin(uint32_t AUtilisateur) const {
    const TypeUtilisateur* u = Lire(AUtilisateur);
    return u && u->AdminPotentiel;
}

// The padlock is the negation of the stored field: MDPModifiable true means no padlock. A missing
// user shows none either.
bool TModeleListeUtilisateurs::AvecImageVerrou(uint32_t AUtilisateur) const {
    const TypeUtilisateur* u = Lire(AUtilisateur);
    return u && !u->MDPModifiable;
}

// The name is put between quotes after the text, so for a user named Durand the message ends with
// " 'Durand' !". The heading stays empty.
TMessageListe TModeleListeUtilisateurs::RefusSuperviseur(const TResourceString& ATexte,
                                                         const TypeUtilisateur& AUtilisateur) const {
    return {LoadResString(ATexte) + QStringLiteral(" '") + AUtilisateur.Nom + QStringLiteral("' !"), {}};
}

// An empty result has two meanings: the entry may open, or the user no longer exists. A caller
// that must tell them apart has to read the user itself, as Valider does.
TMessageListe TModeleListeUtilisateurs::RefusEdition(uint32_t AUtilisateur, int APosition) const {
    const TypeUtilisateur* u = Lire(AUtilisateur);
    if (!u) return {};
    const bool superviseur = EstSuperviseur(AUtilisateur);
    switch (APosition) {
        case pcuLogin:
            if (superviseur) return RefusSuperviseur(ListeUtilisateurs_RS_ModifierLogin, *u);
            break;
        case pcuNom:
            if (superviseur) return RefusSuperviseur(ListeUtilisateurs_RS_ModifierNom, *u);
            break;
        case pcuPrenom:
            if (superviseur) return RefusSuperviseur(ListeUtilisateurs_RS_ModifierPrenom, *u);
            break;
        case pcuCivilite:
            if (superviseur) return RefusSuperviseur(ListeUtilisateurs_RS_ModifierCivilite, *u);
            break;
        case pcuMotDePasse:
            // The order decides the wording: on the supervisor's row the refusal names him, on
            // another row it says that only he may change passwords.
            if (superviseur && !EstSuperviseurConnecte)
                return RefusSuperviseur(ListeUtilisateurs_RS_ModifierMotDePasse, *u);
            if (!EstSuperviseurConnecte) return {LoadResString(ListeUtilisateurs_RS_SeulSPRMotsDePasse), {}};
            break;
        default:
            break;
    }
    return {};
}

QString TModeleListeUtilisateurs::TexteInitial(uint32_t AUtilisateur, int APosition) const {
    // Safe form: the password entry starts empty, the clear text never reaches the screen.
    if (APosition == pcuMotDePasse) return {};
    if (APosition == pcuLogin) {
        const TypeUtilisateur* u = Lire(AUtilisateur);
        return u ? u->LoginUtilisateur.VersChaine() : QString();
    }
    return TexteCellule(AUtilisateur, APosition);
}

// Nothing is written into the record here: the text goes to the service that matches the column,
// and the cell changes only when the table does. The user is read again because he may have gone
// while the entry was open.
TMessageListe TModeleListeUtilisateurs::Valider(uint32_t AUtilisateur, int APosition, const QString& ATexte) {
    const TypeUtilisateur* u = Lire(AUtilisateur);
    // A refused cell ends without a message, since RefusEdition gives its text before the entry
    // opens.
    if (!u || RefusEdition(AUtilisateur, APosition)) return {};
    const TMessageListe existe{LoadResString(ListeUtilisateurs_RS_UtilisateurExiste), {}};
    switch (APosition) {
        case pcuLogin: {
            TypeLoginCrypte login;
            login.DepuisChaine(ATexte);
            // The table is known to exist because Lire has just found a user in it. Finding the
            // user himself is accepted, so confirming an unchanged login is no duplicate.
            const uint32_t porteur = TableUtilisateursListe()->ChercherParLogin(login);
            if (porteur != 0 && porteur != AUtilisateur)
                return {LoadResString(ListeUtilisateurs_RS_IdentifiantExistant), {}};
            ModifierLoginUtilisateurParService(AUtilisateur, login);
            return {};
        }
        case pcuNom:
            if (!ModifierNomUtilisateurParService(AUtilisateur, ATexte)) return existe;
            return {};
        case pcuPrenom:
            if (!ModifierPrenomUtilisateurParService(AUtilisateur, ATexte)) return existe;
            return {};
        case pcuCivilite:
            ModifierCiviliteUtilisateurParService(AUtilisateur, ATexte);
            return {};
        case pcuMotDePasse: {
            // Safe form: an empty new password is refused here as well as by the entry.
            if (ATexte.isEmpty()) return {};
            // The wire carries the form the controller keeps: scrambled and upper-cased.
            TypeMotDePasseCrypte motDePasse;
            motDePasse.SetValeur(ATexte);
            ModifierMotDePasseUtilisateurParService(AUtilisateur, motDePasse, true);
            return {};
        }
        case pcuEmail:
            // Only the e-mail is trimmed; the other texts go out as typed.
            TraitementModifierEmailUtilisateur(AUtilisateur, SansBlancsNiControles(ATexte));
            return {};
        case pcuTelephoneFixe:
            ModifierTelephoneFixeUtilisateurParService(AUtilisateur, ATexte);
            return {};
        case pcuTelephonePortable:
            ModifierTelephonePortableUtilisateurParService(AUtilisateur, ATexte);
            return {};
        default:
            return {};
    }
}

// Both columns send the opposite of the value held now, so the result depends on the record at the
// moment of the click.
TMessageListe TModeleListeUtilisateurs::Basculer(uint32_t AUtilisateur, int APosition) {
    const TypeUtilisateur* u = Lire(AUtilisateur);
    if (!u) return {};
    const bool superviseur = EstSuperviseur(AUtilisateur);
    if (APosition == pcuAdmin) {
        if (superviseur) return {LoadResString(ListeUtilisateurs_RS_SuperviseurAdmin), {}};
        if (!EstSuperviseurConnecte) return {LoadResString(ListeUtilisateurs_RS_SeulSPRAdmin), {}};
        TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
        // This guards only the removal of the right: a user who administers a profile cannot lose
        // it, while granting it needs no such test.
        if (u->AdminPotentiel && base && base->Affectations()->EstAdministrateurDUnProfil(AUtilisateur))
            return {LoadResString(ListeUtilisateurs_RS_DejaAdministrateur),
                    LoadResString(ListeUtilisateurs_RS_ModificationImpossible)};
        // Only the supervisor acting on another user's row gets this far.
        ModifierAdminPotentielUtilisateurParService(AUtilisateur, !u->AdminPotentiel);
        return {};
    }
    if (APosition == pcuVerrou) {
        if (superviseur) return RefusSuperviseur(ListeUtilisateurs_RS_ModifierVerrou, *u);
        ModifierMDPModifiableUtilisateurParService(AUtilisateur, !u->MDPModifiable);
    }
    return {};
}

TMessageListe TModeleListeUtilisateurs::CreerLogin(const QString& ATexte) {
    TypeLoginCrypte login;
    login.DepuisChaine(ATexte);
    // Kept even when refused: the creation row shows the login its refusal is about, not
    // the one of the creation before.
    LoginEnCreation = login;
    TXiUtilisateur* utilisateurs = TableUtilisateursListe();
    // A missing table gives the same refusal as a login already taken, so the creation stops in
    // either case.
    if (!utilisateurs || utilisateurs->ChercherParLogin(login) != 0)
        return {LoadResString(ListeUtilisateurs_RS_IdentifiantExistant), {}};
    return {};
}

void TModeleListeUtilisateurs::CreerNom(const QString& ATexte) {
    NomEnCreation = ATexte;
}

// The last step must follow CreerLogin and CreerNom, whose pending values it consumes.
TMessageListe TModeleListeUtilisateurs::CreerPrenom(const QString& ATexte) {
    uint32_t cree = 0;
    const bool fait =
        TraitementCreerUtilisateur(QString(), NomEnCreation, ATexte, LoginEnCreation, GU_Standard, cree);
    // Cleared after the call that reads them and before its result is tested, so a refused
    // creation leaves nothing behind for the next one.
    NomEnCreation.clear();
    LoginEnCreation = {};
    // A success that gives no number counts as a failure too, because the call below needs a real
    // user.
    if (!fait || cree == 0) return {LoadResString(ListeUtilisateurs_RS_UtilisateurExiste), {}};
    // A user made here is never a potential administrator.
    ModifierAdminPotentielUtilisateurParService(cree, false);
    return {};
}

TMessageListe TModeleListeUtilisateurs::RefusSuppression(uint32_t AUtilisateur) const {
    const TypeUtilisateur* u = Lire(AUtilisateur);
    if (!u) return {};
    if (EstSuperviseur(AUtilisateur)) return {LoadResString(ListeUtilisateurs_RS_SupprimerSPR), {}};
    TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    // An assigned user can be deleted by the supervisor alone; the others are stopped here. The
    // supervisor's own row was refused above, whoever is connected.
    if (!EstSuperviseurConnecte && base && base->Affectations()->EstAffecte(AUtilisateur) != 0)
        return {LoadResString(ListeUtilisateurs_RS_SupprimerAffecte), {}};
    return {};
}

QString TModeleListeUtilisateurs::QuestionSuppression(uint32_t AUtilisateur) const {
    const TypeUtilisateur* u = Lire(AUtilisateur);
    return LoadResString(ListeUtilisateurs_RS_ConfirmerSuppression) + QStringLiteral(" '") +
           (u ? u->LoginUtilisateur.VersChaine() : QString()) + QStringLiteral("'?");
}

bool TModeleListeUtilisateurs::Supprimer(uint32_t AUtilisateur) {
    // The refusal is worked out again because the user's assignments may have changed while the
    // question was on screen.
    if (!Lire(AUtilisateur) || RefusSuppression(AUtilisateur)) return false;
    return SupprimerUtilisateurParService(AUtilisateur);
}

int TModeleListeUtilisateurs::DecalageSuivant(int ARang, int APosition) const {
    int decalage = 1;
    // Only the login, the name and the password call for the next user who lacks one.
    if (APosition != pcuLogin && APosition != pcuNom && APosition != pcuMotDePasse) return NombreLignes() + 1;
    // The offset grows even past a row whose user is gone. With 5 rows and ARang 2, a missing name
    // at rank 4 gives 2, and 2 + 2 = 4. If no row qualifies, the loop leaves 4, and 2 + 4 = 6 is
    // past the last row.
    for (int rang = ARang + 1; rang <= NombreLignes(); ++rang, ++decalage) {
        const TypeUtilisateur* u = Lire(NumeroUtilisateurDeRang(rang));
        if (!u) continue;
        const bool vide = APosition == pcuLogin ? u->LoginUtilisateur.VersChaine().isEmpty()
                          : APosition == pcuNom ? u->Nom.isEmpty()
                                                : u->MotDePasse.Longueur() == 0;
        if (vide) return decalage;
    }
    return decalage;
}

QString TModeleListeUtilisateurs::TexteFantome(uint32_t AUtilisateur) const {
    const TypeUtilisateur* u = Lire(AUtilisateur);
    if (!u) return {};
    // The table needs no test of its own, since the user was just read from it.
    return TableUtilisateursListe()->LibelleUtilisateur(AUtilisateur);
}

}  // namespace orv
