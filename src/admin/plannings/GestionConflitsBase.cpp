/*
 * Lets an administrator see which local copies of users and groups a base still holds, what the
 * base uses them for, and act on them. The model fills a display table sorted by group then user,
 * answers questions by 0-based rank, and sends changes to the base's services under the
 * administrator's identity. The frame turns grid rows into ranks by subtracting the header rows,
 * builds its menu from the model and rebuilds everything after an action or a change notification.
 * Every rebuild empties the table, so a row pointer must not be kept across one.
 */
#include "admin/plannings/GestionConflitsBase.h"

#include <QCursor>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "admin/selection/KXSelec.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/MessageSimple.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/queries/RequetesAdministre.h"
#include "model/queries/RequetesAdministreUtilisateur.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "model/users/CopieUtilisateur.h"
#include "network/users/OrdresModificationBaseUtilisateurs.h"
#include "persistance/NetBase.h"
#include "platform/Locale.h"
#include "platform/Shell.h"
#include "services/frame/AppelBaseServie.h"
#include "ui/kit/forms/PanelTitre.h"
#include "ui/kit/lists/Curseurs.h"
#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/lists/TexteCellule.h"
#include "ui/kit/skin/Couleurs.h"
#include "ui/kit/skin/Graphiques.h"

namespace orv {

namespace {

// Column widths, indent and row height are in pixels: the four columns take 250 + 3 * 80 = 490 in
// all, and the list's fixed width follows from them.
constexpr int cLargeurNomConflits = 250;
constexpr int cLargeurCocheConflits = 80;
constexpr int cDecalageUtilisateurConflits = 15;
constexpr int cHauteurLigneConflits = 19;
constexpr int cCurseurBulleConflits = 2;

// These names identify the columns at run time: the painter compares them to choose what a cell
// shows and looks up a neighbour's width by name. A new column needs its own branch there, or it
// falls into the last one, the modifier tick.
const QString cColNomConflits = QStringLiteral("Nom");
const QString cColReseauConflits = QStringLiteral("CocheReseau");
const QString cColProprietaireConflits = QStringLiteral("CocheProprietaire");
const QString cColModifiantConflits = QStringLiteral("CocheModifiant");

// A group's own row has an empty user name, so it sorts just above the users who carry that
// group's name: ("Atelier", "") comes before ("Atelier", "B"), which comes before ("Bureau", "").
int ComparerLignesConflits(const TypeAffichageGestionConflitsBase& A,
                           const TypeAffichageGestionConflitsBase& B) {
    if (const int c = AnsiCompareText(A.NomGroupe, B.NomGroupe); c != 0) return c;
    return AnsiCompareText(A.NomUtilisateur, B.NomUtilisateur);
}

// The user copies in the copies' order by name (surname, then first name).
std::vector<uint32_t> CopiesParNomConflits(TXiCopieUtilisateur& ACopies) {
    std::vector<uint32_t> numeros = ACopies.ListeNumeros();
    std::stable_sort(numeros.begin(), numeros.end(), [&](uint32_t a, uint32_t b) {
        const TypeCopieUtilisateur* x = ACopies.GetPointeurArticle(a, TModeArticleAbsent::Nul);
        const TypeCopieUtilisateur* y = ACopies.GetPointeurArticle(b, TModeArticleAbsent::Nul);
        // An article that can't be read sorts first, and two such articles count as equal. The
        // comparison must stay a strict ordering even then, because std::stable_sort has undefined
        // behaviour otherwise.
        if (!x || !y) return bool(x) < bool(y);
        if (const int c = AnsiCompareText(x->Nom, y->Nom); c != 0) return c < 0;
        return AnsiCompareText(x->Prenom, y->Prenom) < 0;
    });
    return numeros;
}

// The copy stands for the built-in guest: its source is still a user, whose login is "INV".
// The guest only consults and is never shown among the users.
bool EstCopieInviteConflits(const TypeCopieUtilisateur& ACopie) {
    // A copy whose source user can't be read is not taken for the guest, so copies left behind by
    // deleted users still reach the list.
    TXiUtilisateur* utilisateurs = GetXiUtilisateur();
    TypeUtilisateur u;
    return utilisateurs && utilisateurs->EssayerLireArticle(ACopie.NoOriginal, &u) &&
           u.LoginUtilisateur.VersChaine() == QString::fromUtf16(LoginInvite);
}

void InformerConflits(const QString& AMessage, const QString& ATitre) {
    MessageSimple(true, AMessage, ATitre, MS_Information, MS_BoutonsOK);
}

// Any answer other than Yes counts as a refusal.
bool ConfirmerConflits(const QString& AMessage, const QString& ATitre) {
    return MessageSimple(true, AMessage, ATitre, MS_Question, MS_BoutonsOuiNon) == MS_ReponseOui;
}

// AAppel on the base's service I as the administrator, so that the service judges his
// rights. Nothing without a caller.
template <class I>
TypeAppelServi AppelerServiceConflits(TNetBase* ABase, const std::function<TypeAppelant()>& AAppelant,
                                      const std::function<void(I&)>& AAppel) {
    return AAppelant ? AppelerServiceBaseServie<I>(ABase, AAppelant(), AAppel) : TypeAppelServi::Absent;
}

}  // namespace

// A sort key, not a caption: the painter shows NomAdministre, while this goes into NomGroupe to
// push users without a group below the named ones. A group called "zebra" still comes first, since
// its second letter sorts before z.
QString CleGroupeSansProfil() {
    return QString(69, u'z');
}

// --- display table ---

void TAffichageGestionConflitsBase::Inserer(TypeAffichageGestionConflitsBase ALigne) {
    // After the rows of equal keys: they keep the order they were added in.
    const auto ou =
        std::upper_bound(FLignes.begin(), FLignes.end(), ALigne,
                         [](const auto& a, const auto& b) { return ComparerLignesConflits(a, b) < 0; });
    FLignes.insert(ou, std::move(ALigne));
}

bool TAffichageGestionConflitsBase::Contient(const TypeAdministre& AAdministre) const {
    // The rows are ordered by name, not by identity, so finding one by its identity takes a full
    // scan.
    return std::any_of(FLignes.begin(), FLignes.end(),
                       [&](const auto& l) { return ComparerAdministre(l.Administre, AAdministre) == 0; });
}

// Builds the complete row before inserting it, because its place depends on NomGroupe and
// NomUtilisateur. Adding the same copy twice has no effect, and neither has adding a number whose
// copy can't be found.
void TAffichageGestionConflitsBase::AjouterLigne(const TypeAdministre& AAdministre) {
    if (Contient(AAdministre)) return;
    auto* requetes = FBase.ObjetRequis<TRequetesAdministre>();
    auto* requetesUtilisateur = FBase.ObjetRequis<TRequetesAdministreUtilisateur>();
    auto* groupes = FBase.ObjetRequis<TXiCopieGroupeUtilisateur>();
    TypeAffichageGestionConflitsBase ligne;
    ligne.Administre = AAdministre;
    const uint32_t n = AAdministre.NumeroAdministre;
    if (AAdministre.Genre == TypeGenreAdministre::User) {
        auto* copies = FBase.ObjetRequis<TXiCopieUtilisateur>();
        const TypeCopieUtilisateur* copie = copies->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (!copie) return;
        ligne.NomAdministre = copies->NomComplet(n);
        // Number 0 means that the copy has no group. A number whose group copy is missing also
        // gives null, and both cases end under the "no profile" heading.
        const TypeCopieGroupeUtilisateur* groupe =
            copie->NoCopieGroupe ? groupes->GetPointeurArticle(copie->NoCopieGroupe, TModeArticleAbsent::Nul)
                                 : nullptr;
        // The supervisor's copy is tested before its group, so it gets an empty group key even if
        // it has a group, and sorts above the named groups.
        if (requetesUtilisateur->EstCopieDuSuperviseur(n)) {
            ligne.NomGroupe.clear();
        } else if (groupe) {
            ligne.NomGroupe = groupe->Nom;
        } else {
            ligne.NomGroupe = CleGroupeSansProfil();
            // Group number 0 stands for no real copy: it is the heading over the users without a
            // group. It is added along with the first such user, so the heading is absent when
            // every user has a group.
            const TypeAdministre pseudo{TypeGenreAdministre::Grp, 0};
            if (!Contient(pseudo)) {
                TypeAffichageGestionConflitsBase sansProfil;
                sansProfil.Administre = pseudo;
                sansProfil.NomAdministre = LoadResString(EcrGestionConflitsBase_RS_SansProfil);
                sansProfil.NomGroupe = CleGroupeSansProfil();
                // There is no source to look up for this heading. Marking it as existing keeps it
                // from being greyed, given the missing-source cursor or offered for deletion like
                // a copy whose source is gone.
                sansProfil.ExisteDansTableUtilisateur = true;
                Inserer(std::move(sansProfil));
            }
        }
        // Filled for users and left empty for groups, which is what places a group above its
        // members.
        ligne.NomUtilisateur = ligne.NomAdministre;
        ligne.CocheProprietaire = requetes->UtilisateurProprietaire(n);
        ligne.CocheModifiant = requetes->UtilisateurCite(n);
    } else {
        const TypeCopieGroupeUtilisateur* groupe = groupes->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (!groupe) return;
        // A group's name is both its caption and its sort key. Its owner tick is not set here, as
        // ownership is looked up for users alone.
        ligne.NomAdministre = ligne.NomGroupe = groupe->Nom;
        ligne.CocheModifiant = requetes->GroupeDestinataire(n);
    }
    // One answer feeds two fields: the network tick, and the flag that drives the grey text, the
    // hints and the menu.
    ligne.ExisteDansTableUtilisateur = ligne.CocheReseau =
        requetesUtilisateur->CopieSourceExiste(AAdministre);
    Inserer(std::move(ligne));
}

bool TAffichageGestionConflitsBase::LireLigne(int ARang, TypeAffichageGestionConflitsBase& ALigne) const {
    const TypeAffichageGestionConflitsBase* l = Ligne(ARang);
    // On a rank outside the table the caller's row is left untouched and the result is false.
    if (l) ALigne = *l;
    return l != nullptr;
}

// Gives null for a negative rank or one past the end, which callers rely on when the mouse or the
// painter is outside the data rows. The pointer refers to the table's own storage and holds until
// the next insertion or rebuild.
const TypeAffichageGestionConflitsBase* TAffichageGestionConflitsBase::Ligne(int ARang) const {
    return ARang >= 0 && ARang < Nombre() ? &FLignes[size_t(ARang)] : nullptr;
}

// --- model ---

TModeleGestionConflitsBase::TModeleGestionConflitsBase(TNetBase* ABase,
                                                       std::function<TypeAppelant()> AAppelant)
    : FBase(ABase),
      FBaseOV(ABase ? dynamic_cast<TBaseXiOV*>(ABase->BaseXi()) : nullptr),
      FAppelant(std::move(AAppelant)) {
    if (FBaseOV) FAffichage = std::make_unique<TAffichageGestionConflitsBase>(*FBaseOV);
}

TModeleGestionConflitsBase::~TModeleGestionConflitsBase() = default;

// Rebuilds the table from the copies. Users are added in name order so that rows with equal sort
// keys keep a steady order; groups can come afterwards because each insertion finds its own sorted
// place. Groups without any user get a row too.
void TModeleGestionConflitsBase::Actualiser() {
    if (!FAffichage) return;
    FAffichage->Vider();
    auto* copies = FBaseOV->ObjetRequis<TXiCopieUtilisateur>();
    for (const uint32_t n : CopiesParNomConflits(*copies)) {
        const TypeCopieUtilisateur* copie = copies->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (!copie || EstCopieInviteConflits(*copie)) continue;
        FAffichage->AjouterLigne({TypeGenreAdministre::User, n});
    }
    for (const uint32_t g : FBaseOV->ObjetRequis<TXiCopieGroupeUtilisateur>()->ListeNumeros())
        FAffichage->AjouterLigne({TypeGenreAdministre::Grp, g});
}

int TModeleGestionConflitsBase::Nombre() const {
    return FAffichage ? FAffichage->Nombre() : 0;
}

const TypeAffichageGestionConflitsBase* TModeleGestionConflitsBase::Ligne(int ARang) const {
    return FAffichage ? FAffichage->Ligne(ARang) : nullptr;
}

// The heading with number 0 is tested first, as its hint explains the heading instead of naming a
// copy. A copy whose source is gone gets a sentence saying so, and the other rows just repeat the
// name, which helps when the column cuts it.
QString TModeleGestionConflitsBase::TexteBulle(int ARang) const {
    const TypeAffichageGestionConflitsBase* l = Ligne(ARang);
    if (!l) return {};
    if (l->Administre.Genre == TypeGenreAdministre::Grp && l->Administre.NumeroAdministre == 0)
        return LoadResString(EcrGestionConflitsBase_RS_HintSansProfil);
    if (!l->ExisteDansTableUtilisateur)
        return Format(LoadResString(EcrGestionConflitsBase_RS_HintNExistePlus), {l->NomAdministre});
    return l->NomAdministre;
}

// True for the rows whose hint says more than the cell does, so that it appears even when the name
// fits in the column.
bool TModeleGestionConflitsBase::BulleToujours(int ARang) const {
    const TypeAffichageGestionConflitsBase* l = Ligne(ARang);
    return l && (!l->ExisteDansTableUtilisateur ||
                 (l->Administre.Genre == TypeGenreAdministre::Grp && l->Administre.NumeroAdministre == 0));
}

bool TModeleGestionConflitsBase::CurseurBulle(int ARang) const {
    const TypeAffichageGestionConflitsBase* l = Ligne(ARang);
    return l && !l->ExisteDansTableUtilisateur;
}

// Number 0 is the "no profile" heading, which has no copy to delete. For the others the base's
// queries decide whether the copy can go.
bool TModeleGestionConflitsBase::PeutSupprimer(int ARang) const {
    const TypeAffichageGestionConflitsBase* l = Ligne(ARang);
    if (!l || !FBaseOV || l->Administre.NumeroAdministre == 0) return false;
    return FBaseOV->ObjetRequis<TRequetesAdministre>()->AdministreSupprimable(l->Administre);
}

// Composes the menu from what the selection contains; ranks without a row are ignored, and no
// valid rank means no items. For a single user whose source exists and who owns data, the result
// is transfer, reset preferences, view preferences, reset print settings and view print settings,
// without deletion.
std::vector<TItemMenuGestionConflitsBase> TModeleGestionConflitsBase::ItemsMenu(
    const std::vector<int>& ASelection) const {
    bool utilisateur = false, absent = false;
    int dernier = -1;
    for (const int rang : ASelection) {
        const TypeAffichageGestionConflitsBase* l = Ligne(rang);
        if (!l) continue;
        dernier = rang;
        utilisateur = utilisateur || l->Administre.Genre == TypeGenreAdministre::User;
        absent = absent || !l->ExisteDansTableUtilisateur;
        if (utilisateur && absent) break;
    }
    std::vector<TItemMenuGestionConflitsBase> items;
    if (dernier < 0) return items;
    using A = TActionGestionConflitsBase;
    // Viewing opens one user's settings, so those items are left out for a multiple selection.
    const bool seul = ASelection.size() == 1;
    if (utilisateur && Ligne(dernier)->CocheProprietaire)
        items.push_back({A::Transferer, LoadResString(EcrGestionConflitsBase_RS_Transferer), true});
    if (absent)
        items.push_back(
            {A::Supprimer, LoadResString(EcrGestionConflitsBase_RS_Supprimer), PeutSupprimer(dernier)});
    // Shown but disabled when a source is missing, since the settings belong to the source user
    // and not to the copy.
    if (utilisateur)
        items.push_back({A::ReinitialiserPreferences,
                         LoadResString(EcrGestionConflitsBase_RS_ReinitialiserPreferences), !absent});
    if (seul && utilisateur && !absent)
        items.push_back({A::VoirPreferences, LoadResString(EcrGestionConflitsBase_RS_VoirPreferences), true});
    if (utilisateur)
        items.push_back({A::ReinitialiserPreferencesImpression,
                         LoadResString(EcrGestionConflitsBase_RS_ReinitialiserImpression), !absent});
    if (seul && utilisateur && !absent)
        items.push_back(
            {A::VoirPreferencesImpression, LoadResString(EcrGestionConflitsBase_RS_VoirImpression), true});
    return items;
}

// Offers the copies whose source user still exists, without the guest, in name order. The result
// holds copy numbers, not ranks of the conflict table, and TransfererDonnees expects those
// numbers.
std::vector<uint32_t> TModeleGestionConflitsBase::CandidatsRemplacant() const {
    std::vector<uint32_t> candidats;
    if (!FBaseOV) return candidats;
    auto* copies = FBaseOV->ObjetRequis<TXiCopieUtilisateur>();
    auto* requetes = FBaseOV->ObjetRequis<TRequetesAdministreUtilisateur>();
    for (const uint32_t n : CopiesParNomConflits(*copies)) {
        const TypeCopieUtilisateur* copie = copies->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (copie && requetes->CopieSourceExiste({TypeGenreAdministre::User, n}) &&
            !EstCopieInviteConflits(*copie))
            candidats.push_back(n);
    }
    return candidats;
}

QString TModeleGestionConflitsBase::NomCopie(uint32_t ACopie) const {
    return FBaseOV ? FBaseOV->ObjetRequis<TXiCopieUtilisateur>()->NomComplet(ACopie) : QString();
}

// Goes from a row to the number of the user it was copied from. Settings files are found by that
// number and not by the copy's. The result is 0 for a group, a bad rank or an unreadable copy, and
// callers stop on 0.
uint32_t TModeleGestionConflitsBase::UtilisateurSource(int ARang) const {
    const TypeAffichageGestionConflitsBase* l = Ligne(ARang);
    if (!l || l->Administre.Genre != TypeGenreAdministre::User) return 0;
    const TypeCopieUtilisateur* copie = FBaseOV->ObjetRequis<TXiCopieUtilisateur>()->GetPointeurArticle(
        l->Administre.NumeroAdministre, TModeArticleAbsent::Nul);
    return copie ? copie->NoOriginal : 0;
}

// Hands the data owned by the row's copy to another copy, after confirmation. The result is true
// when the service reports the call as done; a declined question or a refusal gives false.
bool TModeleGestionConflitsBase::TransfererDonnees(int ARang, uint32_t ARemplacant) {
    const TypeAffichageGestionConflitsBase* l = Ligne(ARang);
    if (!l || l->Administre.Genre != TypeGenreAdministre::User || ARemplacant == 0) return false;
    // The number is copied out of the row before the dialog and the service call, because a change
    // notification can rebuild the table and leave the row pointer dangling.
    const uint32_t copie = l->Administre.NumeroAdministre;
    bool transfere = false;
    if (ConfirmerConflits(Format(LoadResString(EcrGestionConflitsBase_RS_ConfirmerRemplacement),
                                 {l->NomAdministre, NomCopie(ARemplacant)}),
                          LoadResString(EcrGestionConflitsBase_RS_TitreRemplacement))) {
        const TypeAppelServi appel = AppelerServiceConflits<IServiceCopieUtilisateur>(
            FBase, FAppelant,
            [&](IServiceCopieUtilisateur& s) { s.TransfererLesDonneesProprietairesA(copie, ARemplacant); });
        transfere = appel == TypeAppelServi::Fait;
        // The service refuses for what stays: the user is told, the rows show what moved.
        if (appel == TypeAppelServi::Refuse)
            InformerConflits(LoadResString(EcrGestionConflitsBase_RS_EchecTransfert),
                             LoadResString(EcrGestionConflitsBase_RS_TitreEchecTransfert));
    }
    // Done whatever the outcome, as even a refused transfer may have moved part of the data. From
    // here on the row pointer is no longer valid.
    Actualiser();
    return transfere;
}

bool TModeleGestionConflitsBase::Supprimer(int ARang) {
    const TypeAffichageGestionConflitsBase* l = Ligne(ARang);
    if (!l || l->Administre.NumeroAdministre == 0) return false;
    // A full copy of the identity, for the same reason as in the transfer: the table can be
    // rebuilt before the service is called, and the row pointer would no longer be valid.
    const TypeAdministre administre = l->Administre;
    if (!ConfirmerConflits(
            Format(LoadResString(EcrGestionConflitsBase_RS_ConfirmerSuppression), {l->NomAdministre}),
            LoadResString(EcrGestionConflitsBase_RS_TitreSuppression)))
        return false;
    // A copy still named by data is refused by the service: it stays, as the rebuilt rows
    // show; nothing more is said.
    const bool supprime =
        (administre.Genre == TypeGenreAdministre::User
             ? AppelerServiceConflits<IServiceCopieUtilisateur>(
                   FBase, FAppelant,
                   [&](IServiceCopieUtilisateur& s) { s.Supprimer(administre.NumeroAdministre); })
             : AppelerServiceConflits<IServiceCopieGroupeUtilisateur>(
                   FBase, FAppelant, [&](IServiceCopieGroupeUtilisateur& s) {
                       s.Supprimer(administre.NumeroAdministre);
                   })) == TypeAppelServi::Fait;
    Actualiser();
    return supprime;
}

// One routine serves both files: AImpression chooses the print settings, otherwise the general
// preferences. A group row or a row without a source user ends here silently.
void TModeleGestionConflitsBase::ReinitialiserPreferences(int ARang, bool AImpression) {
    const uint32_t utilisateur = UtilisateurSource(ARang);
    if (!utilisateur) return;
    // Both start false, so a call that could not be made, for want of a caller for instance, shows
    // no message. A missing file is reported in preference to a connected user.
    bool connecte = false, inexistant = false;
    // A refused reset leaves the file as it was; only the service's two answers are told.
    if (AppelerServiceConflits<IServiceFichierParametreUtilisateur>(
            FBase, FAppelant, [&](IServiceFichierParametreUtilisateur& s) {
                if (AImpression)
                    s.SupprimerFichierParametreImpression(utilisateur, connecte, inexistant);
                else
                    s.SupprimerFichierParametreUtilisateur(utilisateur, connecte, inexistant);
            }) == TypeAppelServi::Refuse)
        return;
    const QString titre = LoadResString(EcrGestionConflitsBase_RS_TitreReinitialisation);
    if (inexistant)
        InformerConflits(LoadResString(EcrGestionConflitsBase_RS_PasDeFichier), titre);
    else if (connecte)
        InformerConflits(LoadResString(EcrGestionConflitsBase_RS_Connecte), titre);
}

void TModeleGestionConflitsBase::VoirPreferences(int ARang, bool AImpression) {
    const uint32_t utilisateur = UtilisateurSource(ARang);
    if (!utilisateur || !FBase) return;
    // The base makes the path from the source user's number: nothing typed reaches the shell.
    const QString chemin = AImpression ? FBase->CheminFichierImpressionUtilisateur(0, utilisateur)
                                       : FBase->CheminFichierUtilisateur(0, utilisateur);
    const QString titre = LoadResString(EcrGestionConflitsBase_RS_TitreVisualisation);
    // The path is tested first so that a user without saved settings gets a clear message rather
    // than a failure from the shell. What is opened is the result of TPath::Dossier, not the file
    // itself.
    if (chemin.isEmpty() || !TFile::Exists(chemin))
        InformerConflits(LoadResString(EcrGestionConflitsBase_RS_PasDeFichier), titre);
    else if (!platform::Shell::Open(TPath::Dossier(chemin)))
        InformerConflits(LoadResString(EcrGestionConflitsBase_RS_ExplorateurImpossible), titre);
}

// --- replacing owner ---

uint32_t TFrameDecoSelecRemplacant::CopieDeLigne(const TEnsembleLignes& ALignes) const {
    if (ALignes.empty()) return 0;
    const int ligne = *ALignes.begin();
    return ligne >= 0 && size_t(ligne) < FCandidats.size() ? FCandidats[size_t(ligne)] : 0;
}

bool TFrameDecoSelecRemplacant::Valider(TListeSelec*, const TEnsembleLignes& ACoches,
                                        const TEnsembleLignes&) {
    FChoix = CopieDeLigne(ACoches);
    return true;
}

int TFrameDecoSelecRemplacant::Remplir(TListeSelec*, TEnsembleLignes& ACoches, int AMode, int& AN,
                                       TEnsembleLignes&) {
    if (AMode == 1) FChoix = CopieDeLigne(ACoches);
    FCandidats = FModele.CandidatsRemplacant();
    ACoches.clear();
    const auto trouve = std::find(FCandidats.begin(), FCandidats.end(), FChoix);
    if (FChoix != 0 && trouve != FCandidats.end())
        ACoches.insert(int(trouve - FCandidats.begin()));
    else
        FChoix = 0;
    AN = int(FCandidats.size());
    return 0;
}

void TFrameDecoSelecRemplacant::TexteCellule(TListeSelec*, int, QString& ATexte, bool&, int ALigne) {
    ATexte = ALigne >= 0 && size_t(ALigne) < FCandidats.size() ? FModele.NomCopie(FCandidats[size_t(ALigne)])
                                                               : QString();
}

void TFrameDecoSelecRemplacant::TitreColonne(TListeSelec*, int, QString& ATexte) {
    ATexte = LoadResString(SupSelectionUtilisateurRemplacant_RS_Utilisateurs);
}

// Returns the first line, in display order, whose full name begins with the text regardless of
// case, or -1 when there is none.
int TFrameDecoSelecRemplacant::ChercherTexte(TListeSelec*, const QString& ATexte) {
    for (size_t i = 0; i < FCandidats.size(); ++i)
        if (FModele.NomCopie(FCandidats[i]).startsWith(ATexte, Qt::CaseInsensitive)) return int(i);
    return -1;
}

// Gives 0 unless the window was validated, and also when it was validated without a tick, so the
// caller has a single value to test before transferring. The content object is declared before the
// window and therefore outlives it.
uint32_t ChoisirRemplacant(const TModeleGestionConflitsBase& AModele, const QRect& AAncre) {
    TFrameDecoSelecRemplacant contenu(AModele);
    TKXSelec fenetre(LoadResString(SupSelectionUtilisateurRemplacant_RS_Titre), AAncre);
    TListeSelec* liste = fenetre.Liste();
    liste->SetColonnes({0}, {200});
    liste->SetRecherche(true, 0, 0);
    liste->SetNbLignesVisiblesMax(10);
    liste->SetHauteursEntetes({0.0});
    const int reponse = fenetre.Executer(&contenu, cSelecModale, cSelecSansLignesVerticales);
    return reponse == cSelecValidee ? contenu.Choix() : 0;
}

// --- hints ---

void GererBulleListe(TKXSkinListe* AListe, int X, int Y, const std::set<int>& AColonnesToujours,
                     const QString& ANomColonne) {
    if (!AListe) return;
    const TListCoord cellule = AListe->Liste()->MouseCoord(X, Y);
    // The list measures the hint against the column under the mouse; the named column and the
    // columns always hinted decide instead.
    const auto precedent = AListe->SurAutoriserHint;
    // The override holds references to this function's locals, so it must be in place just for the
    // MouvementSouris call and be put back before returning.
    TTarquoStringList* grille = AListe->Liste();
    AListe->SurAutoriserHint = [&](int ALigne, const QString& ANom) {
        if (AColonnesToujours.count(cellule.X)) return true;
        // An empty ANomColonne means the column the list itself names. The 4 pixels are set aside
        // from the width: in a column of 250, a hint wider than 246 is shown.
        const int largeur = grille->GetLargeurColParNom(ANomColonne.isEmpty() ? ANom : ANomColonne);
        if (grille->fontMetrics().horizontalAdvance(AListe->TexteHint()) > largeur - 4) return true;
        // The earlier rule can still allow a hint that the width test turned down; if no rule was
        // set, the answer is no.
        return precedent && precedent(ALigne, ANom);
    };
    AListe->MouvementSouris(QPoint(X, Y));
    AListe->SurAutoriserHint = precedent;
}

// --- column painter ---

TInfoColonneGestionConflitsBase::TInfoColonneGestionConflitsBase(TModeleGestionConflitsBase& AModele,
                                                                 const QString& AHint, int ALargeur,
                                                                 const QString& ANom)
    : TInfoColonne(ANom, ALargeur, AHint), FModele(AModele) {
    Editable = false;
}

// Paints the background before the text, so an empty string serves to clear a cell; ticks and rows
// without data rely on this. The painter is shared by the whole list, hence the save and restore
// around the changes of brush, pen and font.
void TInfoColonneGestionConflitsBase::DessinerTexte(const QRect& ARect, const QString& ATexte,
                                                    bool ASelectionnee, const QColor& ACouleur, int ADecalage,
                                                    bool AGras) {
    QPainter& p = *TarquoStringList->Canvas();
    p.save();
    TJeuxCouleurs jeu;
    TKXSkinListe::JeuCouleursListe(TarquoStringList, jeu);
    p.setBrush(ASelectionnee ? TarquoStringList->Couleurs().Selection : VersQColor(jeu.CouleurLegere));
    p.setPen(Qt::NoPen);
    p.drawRect(ARect);
    QFont police = p.font();
    police.setBold(AGras);
    p.setFont(police);
    p.setPen(ACouleur);
    // The text keeps 3 pixels free on each side. With the indent of 15, user names start at 18 and
    // group names at 3, which shows who belongs to which group.
    DessinerTexteDansRect(p, ARect.adjusted(3 + ADecalage, 0, -3, 0), ATexte, ftGauche | ftCentreVertical);
    p.restore();
}

void TInfoColonneGestionConflitsBase::DessinerCoche(const QRect& ARect, bool ACoche, bool ASelectionnee) {
    DessinerTexte(ARect, QString(), ASelectionnee, Qt::black, 0, false);
    if (!ACoche) return;
    // Loaded at the first ticked cell drawn and then shared by every tick column, so the resource
    // is not decoded again at each repaint.
    static const QImage coche = [] {
        std::unique_ptr<TGraphique> g = ChargerGraphiqueRessource(TClasseGraphique::Png, u"COCHEVERTE"_qs);
        g->Transparent = true;
        g->CouleurTransparente = clFuchsia;
        return g->ImageAffichable();
    }();
    // Centred by moving back half the image's size: an image 16 wide starts 8 pixels left of the
    // cell's centre.
    TarquoStringList->Canvas()->drawImage(ARect.center() - QPoint(coche.width() / 2, coche.height() / 2),
                                          coche);
}

// Draws the two header rows, some of whose titles cover several cells. This works if the covering
// cell is painted after those it covers, so the drawing order, by row and then by column, matters.
void TInfoColonneGestionConflitsBase::DessinerCelluleTitre(int, int ARow, QRect& ARect,
                                                           TListTarquoDrawState) {
    QPainter& p = *TarquoStringList->Canvas();
    p.save();
    p.setBrush(TarquoStringList->FixedColor());
    p.setPen(Qt::NoPen);
    QString texte;
    QRect zone = ARect;
    if (Nom == cColNomConflits || Nom == cColReseauConflits) {
        // One title over both header rows: drawn with the second row, over the first.
        if (ARow == 1) {
            // Only the top edge moves, up by the first row's height and one more pixel for the
            // line between the rows; the bottom stays. With a first row of 19 and a top at 20, the
            // zone begins at 0.
            zone.setTop(ARect.top() - TarquoStringList->RowHeights(0) - 1);
            texte = LoadResString(Nom == cColNomConflits ? EcrGestionConflitsBase_RS_Nom
                                                         : EcrGestionConflitsBase_RS_SurLeReseau);
        }
    } else if (ARow == 0) {
        // "Dans la base" spans both tick columns: drawn with the last, over the one before.
        if (Nom == cColModifiantConflits) {
            zone.setLeft(ARect.left() - TarquoStringList->GetLargeurColParNom(cColProprietaireConflits) - 1);
            texte = LoadResString(EcrGestionConflitsBase_RS_DansLaBase);
        }
    } else {
        texte = LoadResString(Nom == cColProprietaireConflits ? EcrGestionConflitsBase_RS_Proprietaire
                                                              : EcrGestionConflitsBase_RS_Modifiant);
    }
    // The merged zones extend beyond the current cell, and clipping would cut them back to it. The
    // restore at the end brings the clipping back.
    p.setClipping(false);
    // A first-row cell without a title is still filled, so its background is in place before a
    // neighbouring title is drawn over it.
    if (!texte.isEmpty() || ARow == 0) p.drawRect(zone);
    p.setPen(TarquoStringList->Couleurs().TexteFixe);
    if (!texte.isEmpty()) DessinerTexteDansRect(p, zone, texte, ftCentre | ftCentreVertical);
    p.restore();
}

void TInfoColonneGestionConflitsBase::DessinerCellule(int, int ARow, QRect& ARect,
                                                      TListTarquoDrawState AState) {
    // The grid counts its header rows, the model does not: with two fixed rows, grid row 2 is rank
    // 0. A grid row without data gets a null row and is drawn blank.
    const TypeAffichageGestionConflitsBase* l = FModele.Ligne(ARow - TarquoStringList->FixedRows());
    const bool selectionnee = AState & gdSelected;
    if (!l) return DessinerTexte(ARect, QString(), selectionnee, Qt::black, 0, false);
    // Groups are bold and flush left, users plain and indented. Grey marks a copy whose source no
    // longer exists.
    if (Nom == cColNomConflits) {
        const bool utilisateur = l->Administre.Genre == TypeGenreAdministre::User;
        DessinerTexte(ARect, l->NomAdministre, selectionnee,
                      l->ExisteDansTableUtilisateur ? Qt::black : Qt::gray,
                      utilisateur ? cDecalageUtilisateurConflits : 0, !utilisateur);
    } else if (Nom == cColReseauConflits) {
        DessinerCoche(ARect, l->CocheReseau, selectionnee);
    } else if (Nom == cColProprietaireConflits) {
        DessinerCoche(ARect, l->CocheProprietaire, selectionnee);
    } else {
        DessinerCoche(ARect, l->CocheModifiant, selectionnee);
    }
}

// --- frame ---

namespace {

// A plain function, as the notifiers take a function and an object pointer. It trusts that
// pointer, so the frame has to be unregistered before it goes away.
void NotifierFicheConflits(void* AObjet, uint8_t, uint32_t, TXiClientServeur_*) {
    static_cast<TFicheGestionConflitsBase*>(AObjet)->Actualiser();
}

}  // namespace

// The model is created first, since the columns keep a reference to it and the callbacks below use
// it. If the context supplies no base, the model is simply empty and the frame still opens.
TFicheGestionConflitsBase::TFicheGestionConflitsBase(QWidget* AOwner)
    : TKXFrame(AOwner),
      FModele(std::make_unique<TModeleGestionConflitsBase>(
          ContexteAdministration().Base ? ContexteAdministration().Base() : nullptr,
          ContexteAdministration().Appelant)) {
    setObjectName(QStringLiteral("FicheGestionConflitsBase"));
    auto* racine = new QVBoxLayout(this);
    racine->setContentsMargins(0, 0, 0, 0);
    PanelPrincipal = new QWidget(this);
    PanelPrincipal->setObjectName(QStringLiteral("PanelPrincipal"));
    racine->addWidget(PanelPrincipal);
    auto* principal = new QVBoxLayout(PanelPrincipal);
    principal->setContentsMargins(3, 3, 3, 3);
    principal->setSpacing(3);

    PanelTitre = new TKXSkinPanelTitre(PanelPrincipal);
    PanelTitre->setObjectName(QStringLiteral("PanelTitre"));
    PanelTitre->SetCaption(LoadResString(EcrGestionConflitsBase_RS_Titre));
    PanelTitre->SetIdentifiantAide(QStringLiteral("MFicheGestionConflitsBase"));
    principal->addWidget(PanelTitre);

    ListeCopiesUtilisateurs = new TKXSkinListe(PanelPrincipal);
    ListeCopiesUtilisateurs->setObjectName(QStringLiteral("ListeCopiesUtilisateurs"));
    ListeCopiesUtilisateurs->SetEvenements(this);
    TTarquoStringList* liste = ListeCopiesUtilisateurs->Liste();
    liste->SetFixedCols(0);
    liste->SetFixedRows(2);
    liste->SetDefaultRowHeight(cHauteurLigneConflits);
    liste->SetTarquoOptions(OptT(AvecMultiSelec) | OptT(AvecSuppression));
    liste->SetOptions(liste->Options() | Opt(goVertLine) | Opt(goHorzLine) | Opt(goFixedVertLine) |
                      Opt(goFixedHorzLine));
    liste->SetHintCursor(cCurseurBulleConflits);
    ListeCopiesUtilisateurs->SetShowHint(true);
    const auto colonne = [&](const QString& ANom, int ALargeur, const QString& AHint) {
        liste->AjouterColonne(
            std::make_unique<TInfoColonneGestionConflitsBase>(*FModele, AHint, ALargeur, ANom));
    };
    colonne(cColNomConflits, cLargeurNomConflits, QString());
    colonne(cColReseauConflits, cLargeurCocheConflits, QString());
    colonne(cColProprietaireConflits, cLargeurCocheConflits,
            LoadResString(EcrGestionConflitsBase_RS_HintProprietaire));
    colonne(cColModifiantConflits, cLargeurCocheConflits,
            LoadResString(EcrGestionConflitsBase_RS_HintModifiant));
    ListeCopiesUtilisateurs->AscenseurH()->ActualiserBornes();
    ListeCopiesUtilisateurs->SurAccederHint = [this](int AColonne, int ALigne, QString& ANomCol,
                                                     int& ALargeurSup) {
        return AccederHint(AColonne, ALigne, ANomCol, ALargeurSup);
    };
    ListeCopiesUtilisateurs->SurAutoriserHint = [this](int ALigne, const QString&) {
        return FModele->BulleToujours(ALigne - 1);
    };
    // The list is as wide as its columns; the frame's layout gives it the height.
    ListeCopiesUtilisateurs->setFixedWidth(ListeCopiesUtilisateurs->LargeurIdeale());
    auto* bande = new QHBoxLayout;
    bande->addWidget(ListeCopiesUtilisateurs);
    bande->addStretch();
    principal->addLayout(bande, 1);

    // The items depend on the selection, so the menu is built afresh each time it is about to
    // open.
    ListeCopiesUtilisateurs->MenuSkin()->OnInitBeforePopup = [this] { ConstruireMenu(); };
    // The first filling comes before the registrations, so the notifiers find a frame whose list
    // and model are ready.
    Actualiser();
    TypeNotifierChangementUtilisateurs().Ajouter(NotifierFicheConflits, this);
    TypeNotifierChangementGroupesUtilisateurs().Ajouter(NotifierFicheConflits, this);
}

// Undoes what the constructor registered, with the same function and object pairs. Left in place,
// a later change to the users or groups would call into a destroyed frame.
TFicheGestionConflitsBase::~TFicheGestionConflitsBase() {
    TypeNotifierChangementUtilisateurs().Retirer(NotifierFicheConflits, this);
    TypeNotifierChangementGroupesUtilisateurs().Retirer(NotifierFicheConflits, this);
    ListeCopiesUtilisateurs->SetEvenements(nullptr);
}

// Rebuilds the model, then brings the grid into line with it. The selection has to be read before
// the row count is reset and the selection cleared. Ranks beyond the new end are dropped: with
// ranks 1 and 4 selected and 4 rows left, rank 1 is kept.
void TFicheGestionConflitsBase::Actualiser() {
    FModele->Actualiser();
    TTarquoStringList* liste = ListeCopiesUtilisateurs->Liste();
    // Rows may have gone: a selection past the end would name another copy.
    std::vector<uint32_t> garder;
    for (const int rang : RangsSelectionnes())
        if (rang < FModele->Nombre()) garder.push_back(uint32_t(rang));
    ListeCopiesUtilisateurs->DefinirNombreLignes(FModele->Nombre(), 0, 0);
    liste->ViderSelection();
    if (!garder.empty()) liste->DefinirSelection(garder);
    liste->viewport()->update();
}

// Gives model ranks, not grid rows: the header rows are subtracted, so grid row 2 becomes rank 0.
// The order is the one in which the list reports its selection.
std::vector<int> TFicheGestionConflitsBase::RangsSelectionnes() const {
    std::vector<int> rangs;
    TTarquoStringList* liste = ListeCopiesUtilisateurs->Liste();
    // The selection's rows are numbered from 1.
    for (uint32_t i = 1; i <= liste->NombreLignesSelectionnees(); ++i)
        rangs.push_back(int(liste->GetLigneSelectionnee(i)) - liste->FixedRows());
    return rangs;
}

void TFicheGestionConflitsBase::ConstruireMenu() {
    TMenuItem& racine = ListeCopiesUtilisateurs->MenuSkin()->Items;
    // Emptied before the edit test, so that opening the menu during an edit ends the edit and
    // shows no items left from the previous time.
    racine.Items.clear();
    if (ListeCopiesUtilisateurs->Liste()->EditionEnCours()) {
        ListeCopiesUtilisateurs->Liste()->TerminerEdition();
        return;
    }
    for (const TItemMenuGestionConflitsBase& item : FModele->ItemsMenu(RangsSelectionnes())) {
        // Copied because the handler runs after the vector of items is gone. No rank is captured:
        // Executer reads the selection again when the item is chosen.
        const TActionGestionConflitsBase action = item.Action;
        TMenuItem* m = racine.Ajouter(item.Caption, [this, action] {
            const QPoint souris = QCursor::pos();
            // The mouse position becomes a one-pixel anchor, used to place the window that chooses
            // a replacement.
            Executer(action, QRect(souris, QSize(1, 1)));
        });
        m->Enabled = item.Enabled;
    }
}

// Common entry for the menu and for the list's own deletion. It acts on the first selected rank
// and does nothing if the selection is empty or the rank has no row.
void TFicheGestionConflitsBase::Executer(TActionGestionConflitsBase AAction, const QRect& AAncre) {
    const std::vector<int> rangs = RangsSelectionnes();
    if (rangs.empty()) return;
    const int rang = rangs.front();
    const TypeAffichageGestionConflitsBase* l = FModele->Ligne(rang);
    if (!l) return;
    using A = TActionGestionConflitsBase;
    // Deletion is the one action that applies to groups; the others concern a user's data or
    // settings. The row is checked here as well, since the selection is read afresh and may differ
    // from the one the menu was built for.
    if (AAction != A::Supprimer && l->Administre.Genre != TypeGenreAdministre::User) return;
    switch (AAction) {
        case A::Transferer:
            // Closing the window without a choice gives 0, and then nothing is asked or
            // transferred.
            if (const uint32_t remplacant = ChoisirRemplacant(*FModele, AAncre))
                FModele->TransfererDonnees(rang, remplacant);
            break;
        case A::Supprimer:
            // The ranks below the deleted row have moved up, so keeping the selection would put it
            // on a copy the user did not choose. It stays when the deletion was declined or
            // refused.
            if (FModele->Supprimer(rang)) ListeCopiesUtilisateurs->Liste()->ViderSelection();
            break;
        case A::ReinitialiserPreferences:
        case A::ReinitialiserPreferencesImpression:
            FModele->ReinitialiserPreferences(rang, AAction == A::ReinitialiserPreferencesImpression);
            break;
        case A::VoirPreferences:
        case A::VoirPreferencesImpression:
            FModele->VoirPreferences(rang, AAction == A::VoirPreferencesImpression);
            break;
    }
    // The model may have rebuilt its rows already, but the grid still has the old row count and
    // selection. This refresh brings the two together, whichever action ran.
    Actualiser();
}

std::optional<bool> TFicheGestionConflitsBase::SurRequeteSuppression(TListCoord ACellule) {
    // Uses the same test as the menu's delete item, so both ways of deleting follow one rule. The
    // answer is given as a definite yes or no, without leaving the decision to the list.
    return FModele->PeutSupprimer(ACellule.Y - ListeCopiesUtilisateurs->Liste()->FixedRows());
}

void TFicheGestionConflitsBase::SurSuppression() {
    // The anchor is empty because deletion opens no anchored window; the confirmation comes from
    // the model.
    Executer(TActionGestionConflitsBase::Supprimer, QRect());
}

std::optional<QString> TFicheGestionConflitsBase::SurAccederInfoFantome(int, int ARow) {
    const TypeAffichageGestionConflitsBase* l =
        FModele->Ligne(ARow - ListeCopiesUtilisateurs->Liste()->FixedRows());
    // The name is given whatever the column, and a row without data gives an empty string rather
    // than no answer.
    return l ? l->NomAdministre : QString();
}

void TFicheGestionConflitsBase::OnMouseMove(Qt::KeyboardModifiers, int X, int Y) {
    TTarquoStringList* liste = ListeCopiesUtilisateurs->Liste();
    const TListCoord cellule = liste->MouseCoord(X, Y);
    // Over the header or outside the rows the cursor is left as it is.
    if (!liste->EstLigneDeDonnees(cellule.Y)) return;
    const std::optional<QCursor> bulle = CurseurKit(cCurseurBulleConflits);
    // The special cursor marks rows whose source is gone. On other rows, or if the cursor could
    // not be obtained, the viewport returns to its inherited one, so the mark does not linger
    // after leaving such a row.
    if (FModele->CurseurBulle(cellule.Y - liste->FixedRows()) && bulle)
        liste->viewport()->setCursor(*bulle);
    else
        liste->viewport()->unsetCursor();
}

QString TFicheGestionConflitsBase::AccederHint(int, int ALigne, QString&, int&) {
    return FModele->TexteBulle(ALigne - 1);
}

}  // namespace orv
