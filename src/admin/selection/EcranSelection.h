// The small window that lists users of the users base and puts the chosen ones in a group of
// users of one planning (server profile): the administrators of a planning, or users added
// to a usage profile.
//
// The rows, the ticks, the validation and the window's place are plain rules (TXiSelec and
// the functions below), tested without a display; TEcranSelec shows them in a skinned list.
// The built-in supervisor and guest are never listed: the guest keeps consultation rights
// only, whatever group it could be given here.
//
// Main thread only.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/runtime/ResourceString.h"
#include "ui/kit/forms/SkinFormArrondie.h"
#include "ui/kit/lists/ProtocoleListe.h"

class QWidget;

namespace orv {

class TKXSkinListe;
class TKXbsSkinButton;
class TTarquoStringList;

ORV_RESOURCESTRING(EcranSelection_RS_Utilisateurs, u"Utilisateurs");
ORV_RESOURCESTRING(EcranSelection_RS_Valider, u"Valider");
ORV_RESOURCESTRING(EcranSelection_RS_Fermer, u"Fermer");
ORV_RESOURCESTRING(EcranSelection_RS_Code, u"Code");
ORV_RESOURCESTRING(EcranSelection_RS_Nom, u"Nom");
ORV_RESOURCESTRING(EcranSelection_RS_PasAdministrateur, u"Pas d'administrateur disponible.");
ORV_RESOURCESTRING(EcranSelection_RS_PasUtilisateur, u"Pas d'utilisateur disponible.");
ORV_RESOURCESTRING(EcranSelection_RS_AffectationImpossible, u"Affectation impossible !");

// One row: the user (NoElement, his number), his rank in the order of the logins (NoTri),
// and his tick.
struct TypeSelec {
    uint32_t NoElement = 0;
    uint32_t NoTri = 0;
    bool EstCoche = false;
};

// The rows of one window, read in the order of NoTri (the list's order) or of NoElement (the
// validation's).
class TXiSelec {
public:
    void Ajouter(const TypeSelec& ARow);
    int Nombre() const { return int(FLignes.size()); }
    // The row at that rank of the NoTri order (0-based).
    const TypeSelec& ParTri(int ARang) const { return FLignes[size_t(ARang)]; }
    void Basculer(int ARang);
    std::vector<TypeSelec> ParElement() const;

private:
    std::vector<TypeSelec> FLignes;  // kept in NoTri order
};

// The eligible administrators of the planning: every user with AdminPotentiel but the
// supervisor and the guest, not assigned there or assigned to the administrators' group
// (ticked then). False with the message and its title when none can be listed (no title
// without the administrators' group).
bool RemplirSelectionAdministrateurs(TXiSelec& ASelection, uint32_t AProfilServeur, QString& AMessage,
                                     QString& ATitre);
// The users without an assignment in the planning but the supervisor and the guest; only
// those with AdminPotentiel for a group of administrators. False with the message when none.
bool RemplirSelectionUtilisateursGroupe(TXiSelec& ASelection, uint32_t AGroupe, uint32_t AProfilServeur,
                                        QString& AMessage, QString& ATitre);
// Ticked users go in the administrators' group of the planning; an unticked one leaves it
// only when that is his group there. Users gone from the base are skipped.
void ValiderSelectionAdministrateurs(const TXiSelec& ASelection, uint32_t AProfilServeur);
// Each user goes in the group for the planning.
void ValiderSelectionUtilisateursGroupe(const std::vector<uint32_t>& AUtilisateurs, uint32_t AGroupe,
                                        uint32_t AProfilServeur);

// Where a window of ATaille opens beside AAncre on the screen AEcran: 12 above the anchor's
// top when that is above 0, centred vertically when it would pass the bottom; right of the
// anchor when it fits, else left of it when that stays right of 0, else centred, when the
// anchor's left is not 0.
QPoint PlacerEcranSelec(const QRect& AAncre, const QSize& ATaille, const QRect& AEcran,
                        const QPoint& ADepart);

class TEcranSelec : public TKXSkinFormArrondie, public TEvenementsListe {
public:
    enum class TypeUsage : uint8_t { Administrateurs, UtilisateursGroupe };
    TEcranSelec(TypeUsage AUsage, uint32_t AProfilServeur, uint32_t AGroupe);
    ~TEcranSelec() override;

    TKXSkinListe* ListeSelection;
    QWidget* PanelBoutons;
    TKXbsSkinButton* BoutonAnnuler;
    TKXbsSkinButton* BoutonValider;

    TXiSelec& Selection() { return FSelection; }
    // Builds the rows; false with nothing shown when none can be.
    bool Remplir();
    // The list's columns; the client width follows them.
    void InitialiserColonnes();
    // Shows the window beside AAncre (screen coordinates) and answers its modal result.
    int AfficherSelection(const QRect& AAncre, std::function<bool()> AValidation);
    // The modification action on a row of the list (its rank in the list's order).
    void ModifierLigne(int ARang);
    void BoutonValiderClick();
    // The users of the selected rows (the users' list).
    std::vector<uint32_t> UtilisateursSelectionnes() const;
    uint32_t ProfilServeur() const { return FProfilServeur; }
    uint32_t Groupe() const { return FGroupe; }

    void SurSauverPointeurs() override {}
    void SurRestaurerPointeurs() override {}

private:
    void DessinerTitre(TTarquoStringList* AListe, int ACol, QRect& ARect);
    void DessinerCellule(TTarquoStringList* AListe, int ACol, int ARow, QRect& ARect, uint8_t AEtat);

    TypeUsage FUsage;
    uint32_t FProfilServeur;
    uint32_t FGroupe;
    TXiSelec FSelection;
    QImage FCocheVerte;
    std::function<bool()> FValidation;
};

// The potential administrators, ticked when already in the planning's administrators'
// group; validating puts the ticked ones in it and takes the others out. The window opens
// beside AControle, on its left unless ADroite. True when validated.
bool ChoisirAdministrateurs(QWidget* AControle, uint32_t AProfilServeur, bool ADroite);
// The users not yet assigned in the planning; validating adds the ticked ones to AGroupe.
// The window opens beside AListe. True when validated.
bool ChoisirUtilisateursGroupe(QWidget* AListe, uint32_t AGroupe, uint32_t AProfilServeur);

}  // namespace orv
