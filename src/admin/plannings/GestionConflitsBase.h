// "Récapitulatif des utilisateurs de la base": every user copy and group copy the open planning
// base keeps, grouped by profile, with whether its source still exists in the users base
// ("sur le réseau") and whether it owns or modified data of the base. Per row: hand its owned
// data to another user, delete the copy, reset or show its settings files.
//
// The rules (rows and their order, hints, the popup menu, what may be deleted) live in
// TModeleGestionConflitsBase, which runs without a display; TFicheGestionConflitsBase is the
// display over it. The base changes only through its own services, called in process as the
// connected administrator.
//
// Main thread only.
#pragma once

#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "admin/frame/ContexteAdministration.h"
#include "admin/selection/ContenuSelec.h"
#include "foundation/runtime/ResourceString.h"
#include "model/users/Administre.h"
#include "ui/kit/forms/Cadre.h"
#include "ui/kit/lists/ColonnesListe.h"
#include "ui/kit/lists/ProtocoleListe.h"

class QWidget;

namespace orv {

class TBaseXiOV;
class TNetBase;
class TKXSkinListe;
class TKXSkinPanelTitre;
class TTarquoStringList;

ORV_RESOURCESTRING(EcrGestionConflitsBase_RS_Titre, u"Récapitulatif des utilisateurs de la base");
ORV_RESOURCESTRING(EcrGestionConflitsBase_RS_Nom, u"Nom");
ORV_RESOURCESTRING(EcrGestionConflitsBase_RS_SurLeReseau, u"Sur le réseau");
ORV_RESOURCESTRING(EcrGestionConflitsBase_RS_DansLaBase, u"Dans la base");
ORV_RESOURCESTRING(EcrGestionConflitsBase_RS_Proprietaire, u"Propriétaire");
ORV_RESOURCESTRING(EcrGestionConflitsBase_RS_Modifiant, u"Modifiant");
ORV_RESOURCESTRING(EcrGestionConflitsBase_RS_HintProprietaire, u"\"Propriétaire\" de données de la base");
ORV_RESOURCESTRING(EcrGestionConflitsBase_RS_HintModifiant,
                   u"Utilisateur étant recensé comme créateur ou modifiant de certaines donneés de la base");
ORV_RESOURCESTRING(EcrGestionConflitsBase_RS_SansProfil, u"Sans profil d'utilisation");
ORV_RESOURCESTRING(EcrGestionConflitsBase_RS_HintSansProfil,
                   u"Libellé permettant de regrouper les utilisateurs de la base sans profil d'utilisation");
ORV_RESOURCESTRING(EcrGestionConflitsBase_RS_HintNExistePlus,
                   u"%0:s existe dans la base alors qu'il n'existe plus en tant qu'utilisateur du réseau.");
ORV_RESOURCESTRING(EcrGestionConflitsBase_RS_Transferer, u"Transférer ses données à ...");
ORV_RESOURCESTRING(EcrGestionConflitsBase_RS_Supprimer, u"Supprimer");
ORV_RESOURCESTRING(EcrGestionConflitsBase_RS_ReinitialiserPreferences, u"Réinitialiser ses préférences");
ORV_RESOURCESTRING(EcrGestionConflitsBase_RS_VoirPreferences, u"Voir le fichier de ses préférences");
ORV_RESOURCESTRING(EcrGestionConflitsBase_RS_ReinitialiserImpression,
                   u"Réinitialiser ses préférences d'impression");
ORV_RESOURCESTRING(EcrGestionConflitsBase_RS_VoirImpression,
                   u"Voir le fichier de ses préférences d'impression");
ORV_RESOURCESTRING(EcrGestionConflitsBase_RS_ConfirmerRemplacement,
                   u"Confirmez-vous le remplacement de %0:s par %1:s en tant que propriétaire de données?");
ORV_RESOURCESTRING(EcrGestionConflitsBase_RS_TitreRemplacement, u"Remplacement");
ORV_RESOURCESTRING(EcrGestionConflitsBase_RS_EchecTransfert,
                   u"Toutes les données n'ont pas pu être tranférées.");
ORV_RESOURCESTRING(EcrGestionConflitsBase_RS_TitreEchecTransfert, u"Echec du Transfert");
ORV_RESOURCESTRING(EcrGestionConflitsBase_RS_ConfirmerSuppression, u"Confirmez-vous la suppression de %0:s?");
ORV_RESOURCESTRING(EcrGestionConflitsBase_RS_TitreSuppression, u"Suppression");
ORV_RESOURCESTRING(EcrGestionConflitsBase_RS_PasDeFichier,
                   u"Cet utilisateur n'a pas de fichier de préférences");
ORV_RESOURCESTRING(EcrGestionConflitsBase_RS_Connecte,
                   u"Cet utilisateur est connecté, il est impossible de réinitialiser ses préférences");
ORV_RESOURCESTRING(EcrGestionConflitsBase_RS_TitreReinitialisation, u"Réinitialisation impossible");
ORV_RESOURCESTRING(EcrGestionConflitsBase_RS_ExplorateurImpossible,
                   u"Il est impossible de lancer l'explorateur.");
ORV_RESOURCESTRING(EcrGestionConflitsBase_RS_TitreVisualisation, u"Visualisation impossible");
ORV_RESOURCESTRING(SupSelectionUtilisateurRemplacant_RS_Titre, u"Remplacement de propriétaire");
ORV_RESOURCESTRING(SupSelectionUtilisateurRemplacant_RS_Utilisateurs, u"Utilisateurs");

// One row of the recap.
struct TypeAffichageGestionConflitsBase {
    TypeAdministre Administre;
    QString NomAdministre;   // the text shown
    QString NomGroupe;       // first sort key
    QString NomUtilisateur;  // second sort key
    bool ExisteDansTableUtilisateur = false;
    bool CocheReseau = false;
    bool CocheProprietaire = false;
    bool CocheModifiant = false;
};

// The group key of the users without profile: after every real group's name.
QString CleGroupeSansProfil();

// The rows of the recap in display order, by (NomGroupe, NomUtilisateur) in the French
// collation, rows of equal keys in the order they were added; one row per administered value.
class TAffichageGestionConflitsBase {
public:
    // ABase: the planning base whose copies the rows stand for.
    explicit TAffichageGestionConflitsBase(TBaseXiOV& ABase) : FBase(ABase) {}

    void Vider() { FLignes.clear(); }
    // The row of that copy, read from the base; the first user copy without group brings the
    // pseudo-group row "Sans profil d'utilisation" first. A value already shown is not added again.
    void AjouterLigne(const TypeAdministre& AAdministre);
    int Nombre() const { return int(FLignes.size()); }
    // The row at that rank of the display order; false outside.
    bool LireLigne(int ARang, TypeAffichageGestionConflitsBase& ALigne) const;
    const TypeAffichageGestionConflitsBase* Ligne(int ARang) const;
    bool Contient(const TypeAdministre& AAdministre) const;

private:
    void Inserer(TypeAffichageGestionConflitsBase ALigne);

    TBaseXiOV& FBase;
    std::vector<TypeAffichageGestionConflitsBase> FLignes;
};

// The actions of the popup menu.
enum class TActionGestionConflitsBase : uint8_t {
    Transferer,
    Supprimer,
    ReinitialiserPreferences,
    VoirPreferences,
    ReinitialiserPreferencesImpression,
    VoirPreferencesImpression,
};

struct TItemMenuGestionConflitsBase {
    TActionGestionConflitsBase Action;
    QString Caption;
    bool Enabled = true;
};

class TModeleGestionConflitsBase {
public:
    // The open base and the caller its services are called as; a nil base shows no row.
    TModeleGestionConflitsBase(TNetBase* ABase, std::function<TypeAppelant()> AAppelant);
    ~TModeleGestionConflitsBase();

    TBaseXiOV* BaseOV() const { return FBaseOV; }
    // Rebuilds the rows: every user copy in the copies' order by name but the guest's, then
    // every group copy.
    void Actualiser();
    int Nombre() const;
    const TypeAffichageGestionConflitsBase* Ligne(int ARang) const;
    TAffichageGestionConflitsBase* Affichage() const { return FAffichage.get(); }

    // The hint of a row: the pseudo-group's label, the "no longer exists" text for a copy
    // whose source left the users base, else its name.
    QString TexteBulle(int ARang) const;
    // The hint shows even when the name fits its column: the pseudo-group and orphan rows.
    bool BulleToujours(int ARang) const;
    // The hint cursor shows over rows whose source left the users base.
    bool CurseurBulle(int ARang) const;

    // The items of the popup menu for the selected ranks (in selection order), with their
    // enabling; empty while nothing is selected.
    std::vector<TItemMenuGestionConflitsBase> ItemsMenu(const std::vector<int>& ASelection) const;
    // A user copy that owns and modified nothing; a group copy without members that
    // modified nothing. The pseudo-group never.
    bool PeutSupprimer(int ARang) const;

    // The user copies a replacing owner may be chosen from, in the copies' order by name:
    // those whose source exists, the guest's left out.
    std::vector<uint32_t> CandidatsRemplacant() const;
    // The full name of a user copy.
    QString NomCopie(uint32_t ACopie) const;

    // The actions on the row at ARang (each answers whether the base changed). Each asks its
    // confirmation through the simple messages and rebuilds the rows afterwards.
    bool TransfererDonnees(int ARang, uint32_t ARemplacant);
    bool Supprimer(int ARang);
    void ReinitialiserPreferences(int ARang, bool AImpression);
    // Opens the folder of the user's settings file (a path made by the base itself from the
    // copy's source number, never typed), or tells why it cannot.
    void VoirPreferences(int ARang, bool AImpression);

private:
    // The source user of a user copy row; 0 for another row.
    uint32_t UtilisateurSource(int ARang) const;

    TNetBase* FBase;
    TBaseXiOV* FBaseOV;
    std::function<TypeAppelant()> FAppelant;
    std::unique_ptr<TAffichageGestionConflitsBase> FAffichage;
};

// The list of candidates for a new owner, in a selection window.
class TFrameDecoSelecRemplacant : public TContenuSelec {
public:
    explicit TFrameDecoSelecRemplacant(const TModeleGestionConflitsBase& AModele) : FModele(AModele) {}

    uint32_t Choix() const { return FChoix; }
    const std::vector<uint32_t>& Candidats() const { return FCandidats; }

    bool Valider(TListeSelec* AListe, const TEnsembleLignes& ACoches,
                 const TEnsembleLignes& ADecoches) override;
    int Remplir(TListeSelec* AListe, TEnsembleLignes& ACoches, int AMode, int& AN,
                TEnsembleLignes& ADecoches) override;
    void TexteCellule(TListeSelec* AListe, int AColonne, QString& ATexte, bool& AFigee, int ALigne) override;
    void TitreColonne(TListeSelec* AListe, int AColonne, QString& ATexte) override;
    int ChercherTexte(TListeSelec* AListe, const QString& ATexte) override;

private:
    uint32_t CopieDeLigne(const TEnsembleLignes& ALignes) const;

    const TModeleGestionConflitsBase& FModele;
    std::vector<uint32_t> FCandidats;
    uint32_t FChoix = 0;
};

// The replacing owner chosen in a selection window anchored at AAncre (screen rectangle);
// 0 when cancelled.
uint32_t ChoisirRemplacant(const TModeleGestionConflitsBase& AModele, const QRect& AAncre);

// The hint handling of a list on a mouse move at (X, Y) of its inner list: the hint shows at
// the mouse when the cell's column is one of AColonnesToujours (display ranks from 0) or the
// list's hint text is wider than the column named ANomColonne less 4 pixels; else it is
// cleared. Nothing again for the cell of the previous call.
void GererBulleListe(TKXSkinListe* AListe, int X, int Y, const std::set<int>& AColonnesToujours,
                     const QString& ANomColonne);

// The painter of the recap's columns: names (indented users, bold groups, grey orphans) and
// ticks.
class TInfoColonneGestionConflitsBase : public TInfoColonne {
public:
    TInfoColonneGestionConflitsBase(TModeleGestionConflitsBase& AModele, const QString& AHint, int ALargeur,
                                    const QString& ANom);
    void DessinerCelluleTitre(int ACol, int ARow, QRect& ARect, TListTarquoDrawState AState) override;
    void DessinerCellule(int ACol, int ARow, QRect& ARect, TListTarquoDrawState AState) override;

    // A text with a 3-pixel margin, in AFontColor, on the list's light colour unless selected.
    void DessinerTexte(const QRect& ARect, const QString& ATexte, bool ASelectionnee, const QColor& ACouleur,
                       int ADecalage, bool AGras);
    // The green tick centred in the cell.
    void DessinerCoche(const QRect& ARect, bool ACoche, bool ASelectionnee);

private:
    TModeleGestionConflitsBase& FModele;
};

class TFicheGestionConflitsBase : public TKXFrame, public IActualisable, public TEvenementsListe {
public:
    explicit TFicheGestionConflitsBase(QWidget* AOwner = nullptr);
    ~TFicheGestionConflitsBase() override;

    void Actualiser() override;
    TModeleGestionConflitsBase& Modele() { return *FModele; }
    TKXSkinListe* ListeCopiesUtilisateurs = nullptr;
    TKXSkinPanelTitre* PanelTitre = nullptr;
    QWidget* PanelPrincipal = nullptr;

    // The ranks of the selected rows, in selection order.
    std::vector<int> RangsSelectionnes() const;
    // Builds the popup menu's items for the current selection (an in-place input running is
    // ended and the menu stays empty).
    void ConstruireMenu();
    // Runs an action on the first selected row, anchored at AAncre for the choice of owner.
    void Executer(TActionGestionConflitsBase AAction, const QRect& AAncre);

    // The list's events.
    std::optional<bool> SurRequeteSuppression(TListCoord ACellule) override;
    void SurSuppression() override;
    std::optional<QString> SurAccederInfoFantome(int ACol, int ARow) override;
    void OnMouseMove(Qt::KeyboardModifiers AShift, int X, int Y) override;

private:
    QString AccederHint(int AColonne, int ALigne, QString& ANomCol, int& ALargeurSup);
    std::unique_ptr<TModeleGestionConflitsBase> FModele;
};

}  // namespace orv
