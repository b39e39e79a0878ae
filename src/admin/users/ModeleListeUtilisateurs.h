// The rules of the users list, without a display: which users it shows and in what order
// (every user but the guest, in login order), which cells the connected user may change,
// the refusals and their texts, the three steps that create a user from the creation row,
// and the cell an entry goes on to down a column. Every change is one guarded call of the
// users service; the list never writes the users table itself and shows the change once
// its order comes back.
//
// Main thread only.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "foundation/runtime/ResourceString.h"
#include "foundation/types/LoginCrypte.h"
#include "xi/XiType.h"

ORV_RESOURCESTRING(ListeUtilisateurs_RS_Titre, u"Utilisateurs Orvelane");
ORV_RESOURCESTRING(ListeUtilisateurs_RS_Creation, u"Cliquez ici pour créer un utilisateur");
ORV_RESOURCESTRING(ListeUtilisateurs_RS_ImportLDAP, u"Import LDAP");
ORV_RESOURCESTRING(ListeUtilisateurs_RS_ImportAscii, u"Import ASCII");
ORV_RESOURCESTRING(ListeUtilisateurs_RS_IdentifiantExistant, u"Identifiant déjà existant");
ORV_RESOURCESTRING(ListeUtilisateurs_RS_UtilisateurExiste, u"Cet utilisateur existe déjà");
ORV_RESOURCESTRING(ListeUtilisateurs_RS_ModifierLogin, u"Impossible de modifier l'identifiant de connexion");
ORV_RESOURCESTRING(ListeUtilisateurs_RS_ModifierNom, u"Impossible de modifier le nom de l'utilisateur");
ORV_RESOURCESTRING(ListeUtilisateurs_RS_ModifierPrenom, u"Impossible de modifier le prénom de l'utilisateur");
ORV_RESOURCESTRING(ListeUtilisateurs_RS_ModifierCivilite,
                   u"Impossible de modifier la civilité de l'utilisateur");
ORV_RESOURCESTRING(ListeUtilisateurs_RS_ModifierMotDePasse,
                   u"Impossible de modifier le mot de passe de l'utilisateur");
ORV_RESOURCESTRING(ListeUtilisateurs_RS_ModifierVerrou,
                   u"Impossible de modifier le verrouillage du mot de passe pour l'utilisateur");
ORV_RESOURCESTRING(ListeUtilisateurs_RS_SeulSPRMotsDePasse, u"Seul le SPR peut modifier les mots de passe.");
ORV_RESOURCESTRING(ListeUtilisateurs_RS_SuperviseurAdmin, u"Le superviseur est toujours administrateur !");
ORV_RESOURCESTRING(ListeUtilisateurs_RS_SeulSPRAdmin,
                   u"Seul le SPR peut permettre à un utilisateur de devenir administrateur.");
ORV_RESOURCESTRING(ListeUtilisateurs_RS_DejaAdministrateur,
                   u"Cet utilisateur est déjà administrateur d'un planning.");
ORV_RESOURCESTRING(ListeUtilisateurs_RS_ModificationImpossible, u"Modification impossible !");
ORV_RESOURCESTRING(ListeUtilisateurs_RS_SupprimerSPR, u"Il est impossible de supprimer l'utilisateur SPR.");
ORV_RESOURCESTRING(
    ListeUtilisateurs_RS_SupprimerAffecte,
    u"Impossible de supprimer un utilisateur affecté à un profil d'utilisation pour au moins un "
    u"planning !");
ORV_RESOURCESTRING(ListeUtilisateurs_RS_ConfirmerSuppression,
                   u"Voulez-vous vraiment supprimer l'utilisateur");
ORV_RESOURCESTRING(ListeUtilisateurs_RS_HintAdmin,
                   u"Administrateurs : Désigner dans cette colonne les utilisateurs qui pourront devenir "
                   u"administrateurs de planning");
ORV_RESOURCESTRING(ListeUtilisateurs_RS_HintVerrou,
                   u"Verrou : pour interdire la modification du mot de passe par l'utilisateur");

namespace orv {

struct TypeUtilisateur;
class TXiUtilisateur;

// The cells of a row, in display order (the column's position, 0 to 10).
enum TPositionColonneUtilisateur : int {
    pcuLogin,
    pcuNom,
    pcuPrenom,
    pcuCivilite,
    pcuAdmin,
    pcuMotDePasse,
    pcuVerrou,
    pcuEmail,
    pcuTelephoneFixe,
    pcuTelephonePortable,
    pcuIdentifiantLDAP,
};
inline constexpr int cNombreColonnesUtilisateurs = 11;

struct TColonneUtilisateur {
    const char16_t* Id;
    int Largeur;  // pixels
    const char16_t* Titre;
    int LongueurMax;   // of the entry; 0 for a click or no entry
    bool Obligatoire;  // an entry left empty abandons
};
const std::array<TColonneUtilisateur, cNombreColonnesUtilisateurs>& ColonnesUtilisateurs();

// What the password cell shows: a fixed mask, whatever the password's length (the length of
// a password is not shown to whoever looks at the screen).
inline constexpr char16_t cMasqueMotDePasse[] = u"********";

// One row of the list: the user's persistent ident and his rank in the login index.
struct TypeAffUtilisateur {
    uint32_t IdentUtil = 0;
    uint32_t Rang = 0;
};
ORV_RECORD(TypeAffUtilisateur, ORV_CHAMP(IdentUtil), ORV_CHAMP(Rang));

// The rows of the list in login order: one index on Rang.
class TXiAffUtilisateur : public TXiTypee<TypeAffUtilisateur> {
    using TParent = TXiTypee<TypeAffUtilisateur>;
    ORV_CLASSE(TXiAffUtilisateur, TParent)
public:
    TXiAffUtilisateur();
    // The ident of the row at a 1-based rank of the index; 0 outside.
    uint32_t IdentDeRang(int ARang) const;

private:
    using TCleRang = TCle<Champ<&TypeAffUtilisateur::Rang>>;
    TIndexComparaison<TypeAffUtilisateur, TCleRang>* FIndexRang;
};

// A message for the person at the list: its text and the box's heading; empty for none.
struct TMessageListe {
    QString Texte;
    QString Titre;
    explicit operator bool() const { return !Texte.isEmpty(); }
};

class TModeleListeUtilisateurs {
public:
    TModeleListeUtilisateurs();
    ~TModeleListeUtilisateurs();

    // The connected user is the supervisor: set from the window's connected user.
    bool EstSuperviseurConnecte = false;
    // The creation row's pending login and name.
    TypeLoginCrypte LoginEnCreation;
    QString NomEnCreation;

    // True when the connected user's clear login is "SPR".
    static bool SuperviseurConnecte(uint32_t AUtilisateurConnecte);

    // Rebuilds the rows from the users table (RemplirXiAffUtilisateur).
    void RemplirXiAffUtilisateur();
    int NombreLignes() const;
    // The user number of a row of data (ARang 1-based); 0 when the rank has no row or its
    // user is gone.
    uint32_t NumeroUtilisateurDeRang(int ARang) const;

    // Whether the cell may be changed by the connected user; a cell that may not is drawn on
    // the list's light colour.
    bool CelluleEditable(uint32_t AUtilisateur, int APosition) const;
    // The text of a text cell; the password's fixed mask when one is set; empty for the
    // two picture columns.
    QString TexteCellule(uint32_t AUtilisateur, int APosition) const;
    // The two pictures: the tick when AdminPotentiel is set, the padlock when MDPModifiable
    // is not.
    bool AvecImageAdmin(uint32_t AUtilisateur) const;
    bool AvecImageVerrou(uint32_t AUtilisateur) const;

    // The refusal of an entry in the cell before it opens; empty when it may open.
    TMessageListe RefusEdition(uint32_t AUtilisateur, int APosition) const;
    // The text the entry opens with: the cell's value, but never the password (its entry
    // starts empty, so the clear text is never put on screen).
    QString TexteInitial(uint32_t AUtilisateur, int APosition) const;
    // A validated entry: the service call; the message to show (a refusal after the call).
    TMessageListe Valider(uint32_t AUtilisateur, int APosition, const QString& ATexte);
    // A click in the "Adm." or "V" column: the refusal, or the change asked of the service.
    TMessageListe Basculer(uint32_t AUtilisateur, int APosition);

    // The creation row's three steps. The login: "Identifiant déjà existant" stops there.
    TMessageListe CreerLogin(const QString& ATexte);
    void CreerNom(const QString& ATexte);
    // The first name: the creation itself, as a standard user who is not a potential
    // administrator; "Cet utilisateur existe déjà" when the service refused.
    TMessageListe CreerPrenom(const QString& ATexte);

    // The deletion: the refusal, else the question to ask; then the call.
    TMessageListe RefusSuppression(uint32_t AUtilisateur) const;
    QString QuestionSuppression(uint32_t AUtilisateur) const;
    bool Supprimer(uint32_t AUtilisateur);

    // Going on down a column after the cell of row ARang (1-based): the row offset of the
    // next cell, past the last row when no user below stops the walk.
    int DecalageSuivant(int ARang, int APosition) const;
    // The floating label's text: the user's display text, else his login; empty for none.
    QString TexteFantome(uint32_t AUtilisateur) const;

private:
    const TypeUtilisateur* Lire(uint32_t AUtilisateur) const;
    bool EstSuperviseur(uint32_t AUtilisateur) const;
    // A refusal on the supervisor's row: the text, then his name.
    TMessageListe RefusSuperviseur(const TResourceString& ATexte, const TypeUtilisateur& AUtilisateur) const;

    std::unique_ptr<TXiAffUtilisateur> FXiAffUtilisateur;
};

}  // namespace orv
