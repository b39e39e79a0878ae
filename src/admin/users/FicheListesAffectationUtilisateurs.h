// The assignments screen ("Affectation des utilisateurs dans les profils"): on the left the
// plannings the connected user administers, on the right, for the selected one, every usage
// profile as a heading followed by its users. A click on a heading adds users to it through
// the users chooser; a user dragged onto another profile moves there; a deleted row loses its
// assignment. The rules are TModeleAffectationUtilisateurs'.
//
// Main thread only.
#pragma once

#include <QTimer>
#include <functional>
#include <memory>

#include "admin/frame/ContexteAdministration.h"
#include "admin/users/ModeleAffectationUtilisateurs.h"
#include "ui/kit/forms/Cadre.h"

namespace orv {

class TKXCustomSkinPanel;
class TKXSkinListe;
class TKXSkinPanelTitre;
class TXiClientServeur_;

class TFicheListesAffectationUtilisateurs : public TKXFrame, public IActualisable {
    ORV_CLASSE(TFicheListesAffectationUtilisateurs, TKXFrame)
public:
    explicit TFicheListesAffectationUtilisateurs(QWidget* AOwner = nullptr);
    ~TFicheListesAffectationUtilisateurs() override;

    void Actualiser() override;
    TModeleAffectationUtilisateurs& Modele() { return FModele; }

    // Opens the users chooser over the list for a group and a planning (numbers); true when
    // users were added. The users selection window unless a test gives its own.
    std::function<bool(QWidget* AListe, uint32_t AGroupe, uint32_t AProfilServeur)> ChoisirUtilisateurs;

    TKXCustomSkinPanel* PanelGauche;
    TKXSkinPanelTitre* TitreListeProfils;
    TKXSkinListe* ListeProfilsServeur;
    TKXCustomSkinPanel* PanelDroit;
    TKXSkinPanelTitre* PanelTitreUtilisateurs;
    TKXSkinListe* ListeProfilsUtilEtUtil;

    // The handlers, as the controls call them; points in the inner list's coordinates.
    void ListeProfilsServeurSurSelection();
    void ListeProfilsUtilEtUtilSurSelection();
    void ListeProfilsUtilEtUtilSurSuppression();
    void ListeProfilsUtilEtUtilMouseDown(int X, int Y);
    void ListeProfilsUtilEtUtilMouseUp(int X, int Y);
    // The data row (0-based) under a point of the right list; -1 over the titles or past the end.
    int LigneSousPoint(int Y) const;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    class TEvenementsPlannings;
    class TEvenementsUtilisateurs;
    void Disposer();
    static void SurChangementBase(void* AObjet, uint8_t AGenre, uint32_t AIdent, TXiClientServeur_* ATable);

    TModeleAffectationUtilisateurs FModele;
    std::unique_ptr<TEvenementsPlannings> FEvenementsPlannings;
    std::unique_ptr<TEvenementsUtilisateurs> FEvenementsUtilisateurs;
    int FLigneAppui = -1;  // the row under the press
    bool FSaisieAuDepart = false;
    QTimer FActualisation;  // one redisplay for a burst of change orders
};

}  // namespace orv
