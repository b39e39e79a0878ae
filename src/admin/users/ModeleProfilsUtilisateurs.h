// The rules of the usage profiles screen, without a display: the profiles in name order, the
// selected profile and its category, the check boxes of its rights (shown, ticked, enabled),
// what a click on one does, the refusals and questions of the list, and the automatic
// disconnection. Every change goes at once to the users base's group service through the
// group changes of model/users/DroitsUtilisateurs.h; the state shown is always read back
// from the users base, so a refused change shows at once.
//
// The check boxes are the screen's own layout (caption, name, group box); the rights they
// show, their bits and their order are those of DroitsUtilisateurs.h.
//
// Main thread only.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/runtime/ResourceString.h"
#include "model/users/DroitsUtilisateurs.h"
#include "model/users/TablesUtilisateurs.h"

namespace orv {

ORV_RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_ProfilsUtilisation, u"Profils d'utilisation");
ORV_RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_AutorisationsModification,
                   u"Autorisations de profil de modification");
ORV_RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_AutorisationsProfil, u"Autorisations du profil");
ORV_RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_Type, u"Type");
ORV_RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_Nom, u"Nom");
ORV_RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_Categorie, u"Catégorie");
ORV_RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_Nouveau, u"Nouveau");
ORV_RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_CliquezPourCreer, u"Cliquez ici pour créer un profil");
ORV_RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_Admin, u"ADMIN");
ORV_RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_Modif, u"MODIF");
ORV_RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_Consult, u"CONSULT");
ORV_RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_GroupeExistant, u"Groupe déjà existant");
ORV_RESOURCESTRING(
    EcrListeProfilsUtilisateurs_RS_ModificationAdministration,
    u"Il est impossible de modifier ou de supprimer le profil d'utilisation \"Administration\".");
ORV_RESOURCESTRING(
    EcrListeProfilsUtilisateurs_RS_ProfilAffecte,
    u"Impossible de modifier ou de supprimer un profil d'utilisation dans lequel sont affectés "
    u"des utilisateurs pour au moins un planning !");
ORV_RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_ConfirmerModification,
                   u"Confirmez-vous cette modification ?");
ORV_RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_VraimentSupprimer,
                   u"Voulez-vous vraiment supprimer le profil d'utilisation");
ORV_RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_UtilisateursAffectes,
                   u"Des utilisateurs sont affectés dans le profil d'utilisation");
ORV_RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_ConfirmerSuppression,
                   u"Confirmez-vous cette suppression ?");
ORV_RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_Deconnexion,
                   u"Déconnecter les utilisateurs de ce profil en cas d'inactivité supérieure à %d mn.");
ORV_RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_NoteSecretariat,
                   u"(*) Autorisations utilisées aussi lors de la connexion à l'Espace Secrétariat");
ORV_RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_GestionSallesCours, u"Gestion des salles dans les cours");
ORV_RESOURCESTRING(
    EcrListeProfilsUtilisateurs_RS_NoteSalles,
    u"Un utilisateur ayant accès à une salle pourra toujours l'affecter à un cours dont l'accès "
    u"n'est pas limité");

// The group boxes of the rights. bdGeneralitesModif and bdGeneralites are the two panels of
// the general box ("PanelModif", shown to modification profiles only, and
// "PanelModifEtConsult").
enum TBoiteDroits : uint8_t {
    bdGeneralitesModif,
    bdGeneralites,
    bdMatiere,
    bdMatiereModif,
    bdProf,
    bdProfModif,
    bdDiplome,
    bdDiplomeModif,
    bdEleveModif,
    bdSalle,
    bdSalleModif,
    bdCours,
    bdCoursModif,
    bdCursusModif,
    bdCalendriers,
    bdAccesOnglets,
    NombreBoitesDroits
};

using TChampDroitProfil = bool TypeDroitGroupeUtilisateurs::*;

// One check box of the screen.
struct TCaseDroit {
    const char* Nom;
    TChampDroitProfil Droit;
    TBoiteDroits Boite;
    const TResourceString* Libelle;
    bool Etoile;                         // "(*)": also used by the secretariat's connection
    TChampDroitProfil Maitre = nullptr;  // enabled only while this right is set
};

// One category of the list: its row text and the box it shows.
struct TCategorieProfil {
    int Index;  // 0 to 9, in the order of the modification profiles' categories
    const TResourceString* Nom;
    TBoiteDroits Boite;
};

class TModeleProfilsUtilisateurs {
public:
    static constexpr int DelaiMinimum = 1, DelaiMaximum = 9999;  // minutes
    static constexpr int LongueurNomMaximum = 32;

    // --- the screen's layout ---
    static const std::vector<TCaseDroit>& CasesDroits();
    // The position of a right in the record (its field number).
    static int PositionDroit(TChampDroitProfil ADroit);
    // The caption as shown: a leading blank except in the calendars, the work groups and
    // the "even if occupied" boxes, " (*)" at the end of the marked ones.
    static QString LibelleCase(const TCaseDroit& ACase);
    static QString LibelleBoite(TBoiteDroits ABoite);
    // The box shows the note of the "(*)" captions.
    static bool BoiteAvecNote(TBoiteDroits ABoite);
    // "ADMIN", "MODIF" or "CONSULT".
    static QString LibelleGenre(TypeGenreAutorisation AGenre);
    static bool EstProfilModification(TypeGenreAutorisation AGenre);
    // 10 categories for a modification profile, 7 for a consultation profile.
    static std::vector<TCategorieProfil> Categories(TypeGenreAutorisation AGenre);
    // The check box caption and the label after the delay, cut at "%d".
    static QString LibelleDeconnexion();
    static QString LibelleFinDeconnexion();

    // ASuperviseur: the screen is used by "SPR".
    explicit TModeleProfilsUtilisateurs(bool ASuperviseur) : FSuperviseur(ASuperviseur) {}
    // Whether the user connected to the window is "SPR".
    static bool ConnecteEstSuperviseur();
    bool Superviseur() const { return FSuperviseur; }

    // --- the list ---
    // The group numbers in the order of the group table's name index.
    static std::vector<uint32_t> Profils();
    // The stored profile; false when the number is no row.
    static bool LireProfil(uint32_t AGroupe, TypeGroupeUtilisateurs& AProfil);
    // The selected rows' profiles: exactly one becomes the selected profile, with the
    // remembered category when its kind has it, else the first; none or several: none.
    void SelectionnerProfils(const std::vector<uint32_t>& AGroupes);
    uint32_t Profil() const { return FProfil; }
    // A selected profile that exists.
    bool DetailsVisibles() const;
    QString TitreAutorisations() const;
    // The selected profile's categories, and the row of the remembered one (-1: none).
    std::vector<TCategorieProfil> CategoriesProfil() const;
    int LigneCategorie() const;
    void ChoisirLigneCategorie(int ALigne);
    int Categorie() const { return FCategorie; }
    // The box the chosen category shows; NombreBoitesDroits without a selected profile.
    TBoiteDroits BoiteCourante() const;

    // --- the rights of the selected profile ---
    // Reads the profile's rights into the copy (the consultation family's for a missing one).
    void Recharger();
    const TypeDroitGroupeUtilisateurs& Droits() const { return FDroits; }
    bool Cochee(const TCaseDroit& ACase) const { return FDroits.*ACase.Droit; }
    // The profile is not the administration one, and the screen is used by the supervisor
    // or nobody is assigned to the profile in any planning.
    bool DroitsModifiables() const;
    bool Active(const TCaseDroit& ACase) const;
    // A click that left the box in state ACoche: the right and its couplings change, are
    // written back, and the copy is read again. False when nothing was sent.
    bool Cliquer(const TCaseDroit& ACase, bool ACoche);

    // --- the list's requests, each with the message to show when refused ---
    // Edits of a row and its deletion.
    bool PeutModifier(uint32_t AGroupe, QString& AMessage) const;
    // The creation row (AGroupe 0) or a row's rename; false with a message when another
    // profile has that name, or when the service refused (no message then).
    bool EnregistrerNom(uint32_t AGroupe, const QString& ANom, QString& AMessage);
    // Whether the kind column asks its question; the change of kind after a Yes.
    static bool GenreModifiable(uint32_t AGroupe);
    bool BasculerGenre(uint32_t AGroupe);
    static QString QuestionSuppression(uint32_t AGroupe);
    // The profile goes, its users stay in the users base; no profile is selected then.
    bool Supprimer(uint32_t AGroupe);

    // --- automatic disconnection of the selected profile ---
    bool DeconnexionAuto() const;
    // The stored delay in minutes.
    int DelaiMinutes() const;
    bool DelaiActif() const { return DeconnexionAuto(); }
    bool BasculerDeconnexion();
    // Refused outside DelaiMinimum..DelaiMaximum; stored in seconds.
    bool ModifierDelai(int AMinutes);

private:
    bool FSuperviseur;
    uint32_t FProfil = 0;
    int FCategorie = 0;
    TypeDroitGroupeUtilisateurs FDroits{};
};

}  // namespace orv
