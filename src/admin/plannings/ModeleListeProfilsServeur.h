// The rules of the list of plannings on the server, without a display: one row per server
// profile of the users base, in the order of the names. What each cell shows and how it is
// drawn, its hint, who may create, change or delete a planning, and the changes themselves,
// which go to the users-base services only (the list redraws from the change orders).
//
// The guest of the users base administers nothing and creates nothing: its rights stay those
// of consultation, whatever its flags say.
//
// Main thread only.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/runtime/ResourceString.h"
#include "model/users/TablesUtilisateurs.h"

namespace orv {

ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_Titre, u"Définition et accès aux plannings");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_CreerRaccourci, u"Créer un raccourci vers le planning");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_SupprimerPlanning, u"Supprimer le planning");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_TitreEtat, u"E.");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_BulleEtat, u"État du planning (Fermé / ouvert / en service)");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_TitreBase, u"Base de données");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_TitrePoste, u"Poste");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_TitreAdministrateurs, u"Administ.");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_BulleAdministrateurs, u"Administrateurs du planning");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_TitrePort, u"Port TCP");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_CreationCourt, u"Nouveau");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_CreationLong, u"Cliquez ici pour créer un planning");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_PlanningEnService, u"Planning en service");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_PlanningArrete, u"Planning arrêté");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_PlanningFerme, u"Planning fermé");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_SurCeServeur, u"sur ce serveur");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_LUtilisateur, u"L'utilisateur");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_NePeutPasAdministrer, u"ne peut pas administrer de planning !");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_PasAdministrateur,
                   u"n'est pas un administrateur de ce planning !");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_NomDejaUtilise, u"Ce nom est déjà utilisé dans la liste !");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_ModificationImpossible, u"Modification impossible !");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_PlanningEnServiceMessage, u"Ce planning est en service.");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_PortDejaUtilise,
                   u"Ce numéro de port TCP est déjà utilisé par un autre planning !");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_PlanningOuvert, u"Ce planning est ouvert.");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_PosteImpossible,
                   u"Impossible de modifier le poste associé à un planning !");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_PosteExplication,
                   u"Pour modifier le poste associé à un planning, vous devez le supprimer afin de pouvoir "
                   u"charger le planning à partir du nouveau poste à associer.");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_PosteQuestion,
                   u"Voulez-vous supprimer le poste associé à ce planning ?");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_SuppressionOuvert,
                   u"Il est impossible de supprimer un planning ouvert !");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_SuppressionQuestion,
                   u"Voulez-vous vraiment supprimer le planning sélectionné ?");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_Ouvrir, u"Ouvrir");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_RaccourciCree, u"Raccourci créé.");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_RaccourciEchec, u"Le raccourci n'a pas pu être créé !");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_RaccourciExiste,
                   u"Impossible de créer le raccourci car un raccourci portant le même nom existe déjà.");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_RaccourciCaracteres,
                   u"Le nom du planning ne doit pas comporter les caractères suivants : _:*?\"<>|");
ORV_RESOURCESTRING(EcrListeProfilsServeur_RS_RaccourciEchecTitre, u"Echec à la création du raccourci");

// The port a first planning gets.
inline constexpr int32_t cPortTcpPlanningDefaut = 49500;
// The longest name typed in place.
inline constexpr int cLongueurNomPlanning = 32;

// The columns, in their display order.
enum class TypeColonneProfil : uint8_t { Etat, Nom, Base, Poste, Administrateurs, PortTcp };
inline constexpr int cNombreColonnesProfil = 6;

struct TColonneProfil {
    TypeColonneProfil Colonne;
    const char16_t* Nom;  // the column's name in the list
    int Largeur;
    QString Titre;
    QString BulleTitre;
};
// The six columns with their widths, titles and title hints.
std::vector<TColonneProfil> ColonnesProfils();

// How one cell is drawn.
struct TDessinCelluleProfil {
    bool Italique = false;       // the planning is not bound to this computer
    bool FondLeger = false;      // the cell cannot be changed: the list's light colour when unselected
    bool Gras = false;           // the planning this server has in service
    bool FondEnService = false;  // its unselected cells: the set's middle shade, white text
    bool TexteRouge = false;     // the host of a planning bound elsewhere
    bool operator==(const TDessinCelluleProfil&) const = default;
};

// A decision on a gesture or a change: go on, or stop with a message (none when empty). A
// question asks the message and goes on only on Yes.
struct TDecisionProfil {
    bool Accepte = false;
    QString Message;
    QString Titre;
    bool Question = false;
    static TDecisionProfil Oui() { return {true, {}, {}, false}; }
    static TDecisionProfil Non(QString AMessage = {}, QString ATitre = {}) {
        return {false, std::move(AMessage), std::move(ATitre), false};
    }
    static TDecisionProfil Demander(QString AMessage, QString ATitre = {}) {
        return {true, std::move(AMessage), std::move(ATitre), true};
    }
};

class TModeleListeProfilsServeur {
public:
    // The connected user is read once, from the administration context.
    TModeleListeProfilsServeur();
    explicit TModeleListeProfilsServeur(uint32_t AUtilisateurCourant);

    uint32_t UtilisateurCourant() const { return FUtilisateur; }

    // The profile numbers, one per row, in the order of their names; empty without a users base.
    std::vector<uint32_t> Profils() const;
    // False when the number is no longer a row.
    static bool LireProfil(uint32_t ANumero, TypeProfilServeur& AProfil);

    // The planning this server has in service.
    static bool EstEnServiceIci(const TypeProfilServeur& AProfil);
    // Bound to this computer, or to none (the window's rule; true without a window).
    static bool EstSurCePoste(const TypeProfilServeur& AProfil);
    static bool EstOuvert(const TypeProfilServeur& AProfil) { return AProfil.Charge || AProfil.EnService; }

    // The connected user administers the planning: the supervisor always, the guest never,
    // else through the group of his assignment there.
    bool EstAdministrateur(uint32_t AProfil) const;
    // The connected user may create plannings: the supervisor, or a user with AdminPotentiel
    // (never the guest).
    bool PeutCreer() const;

    static QString TextePosteHote(const TypeProfilServeur& AProfil);
    // The logins of the planning's administrators in the order of their idents, the
    // supervisor and the guest left out, joined by ", ".
    static QString AdministrateursDuPlanning(uint32_t AProfil);
    // The part of a path after its last "\", "/" or ":".
    static QString NomFichierBase(const QString& AChemin);

    QString TexteCellule(uint32_t AProfil, TypeColonneProfil AColonne) const;
    TDessinCelluleProfil DessinCellule(uint32_t AProfil, TypeColonneProfil AColonne) const;
    // The picture of the state column; empty for a closed planning.
    static QString ImageEtat(const TypeProfilServeur& AProfil);
    // The hint of a cell; AToujours says it shows even when the text fits.
    QString BulleCellule(uint32_t AProfil, TypeColonneProfil AColonne, bool& AToujours) const;

    // The list's requests.
    TDecisionProfil RequeteCreation() const;
    TDecisionProfil RequeteModification(uint32_t AProfil, TypeColonneProfil AColonne) const;
    TDecisionProfil RequeteSuppression(uint32_t AProfil) const;

    // The name typed for a planning (0: the creation row). The planning in service keeps its
    // name; a name another planning has is refused; the creator who is not the supervisor is
    // put in the administrators' group of the new planning.
    bool PeutRenommer(uint32_t AProfil) const;
    TDecisionProfil Renommer(uint32_t AProfil, const QString& ATexte);
    // Before the port entry: the planning in service keeps its port.
    TDecisionProfil PeutChangerPort(uint32_t AProfil) const;
    // The port typed (blanks dropped): unchanged does nothing, another planning's is refused.
    TDecisionProfil ChangerPort(uint32_t AProfil, const QString& ATexte);
    // The host's removal: refused while open, asked when one is recorded, explained otherwise.
    TDecisionProfil DemandeSuppressionPoste(uint32_t AProfil) const;
    bool SupprimerPoste(uint32_t AProfil);
    // The planning's deletion: refused while open, else asked.
    TDecisionProfil DemandeSuppression(uint32_t AProfil) const;
    bool Supprimer(uint32_t AProfil);

    // The buttons for the rows selected (profile numbers).
    bool RaccourciActif(const std::vector<uint32_t>& ASelection) const;
    bool SuppressionActive(const std::vector<uint32_t>& ASelection) const;

    // The message of a shortcut's outcome (0 to 3); the text is empty for another value.
    static TDecisionProfil ResultatRaccourci(int AResultat);

    // The name as kept: the characters below 33 at both ends trimmed.
    static QString NomNettoye(const QString& ATexte);

private:
    bool EstSuperviseur() const;
    bool EstInvite() const;
    QString RefusUtilisateur(const TResourceString& AFin) const;

    uint32_t FUtilisateur = 0;
};

}  // namespace orv
