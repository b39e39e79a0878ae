// The usage profiles screen ("Profils d'utilisation"): on the left the profiles with their
// kind (a creation row makes a new one), on the right the rights of the selected profile,
// one category at a time, as check boxes, and its automatic disconnection. Every change goes
// at once to the users base; the screen redisplays from the change orders that come back.
// The rules are TModeleProfilsUtilisateurs'.
//
// Main thread only.
#pragma once

#include <QPointer>
#include <QTimer>
#include <map>
#include <memory>

#include "admin/frame/ContexteAdministration.h"
#include "admin/users/ModeleProfilsUtilisateurs.h"
#include "ui/kit/forms/Cadre.h"

class QLabel;

class QScrollArea;

namespace orv {

class TEvenementsListe;
class TKXbsSkinEdit;
class TKXCustomSkinPanel;
class TKXSkinCheckBox;
class TKXSkinGroupBox;
class TKXSkinListe;
class TKXSkinPanelTitre;
class TXiClientServeur_;

class TFicheProfilsUtilisateurs : public TKXFrame, public IActualisable {
    ORV_CLASSE(TFicheProfilsUtilisateurs, TKXFrame)
public:
    explicit TFicheProfilsUtilisateurs(QWidget* AOwner = nullptr);
    ~TFicheProfilsUtilisateurs() override;

    void Actualiser() override;
    TModeleProfilsUtilisateurs& Modele() { return FModele; }

    // The named controls.
    TKXCustomSkinPanel* PanelGauche;
    TKXSkinPanelTitre* TitreListeProfils;
    TKXSkinListe* ListeProfilsUtilisateurs;
    TKXCustomSkinPanel* PanelDroit;
    TKXSkinPanelTitre* PanelTitreAutorisations;
    // The details scroll in the right panel when it is shorter than they are.
    QScrollArea* DefilementDetails;
    TKXCustomSkinPanel* PanelDetailsAutorisations;
    TKXSkinListe* ListeCategorie;
    TKXSkinGroupBox* GBDeconnexionAutomatique;
    TKXSkinCheckBox* CBDeconnexionAutomatique;
    TKXbsSkinEdit* EditDelaiDeconnexion;
    QLabel* LabelFinDeconnexionAutomatique;
    // The group box of each category box (the general one holds two panels).
    TKXSkinGroupBox* Boite(TBoiteDroits ABoite) const;
    // The check box of that name; null when none.
    TKXSkinCheckBox* Case(const QString& ANom) const;

    // The handlers, as the controls call them.
    void ListeProfilsUtilisateursSurSelection();
    bool ListeProfilsUtilisateursSurRequeteModification(int ALigne);
    void ListeProfilsUtilisateursSurSuppression();
    void ListeCategorieSurSelection();
    void CBDeconnexionAutomatiqueClick();
    void EditDelaiDeconnexionEdit();
    void LabelFinDeconnexionAutomatiqueClick();
    // The name cell's input (creation row included), the kind cell's question.
    void EditerNom(int ALigne);
    void EditerGenre(int ALigne);
    // The profile shown on a row of the list (0 for the fixed rows).
    uint32_t GroupeDeLigne(int ALigne) const;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;
    bool eventFilter(QObject* AObjet, QEvent* AEvent) override;

private:
    class TEvenementsProfils;
    class TEvenementsCategories;
    void Construire();
    void Disposer();
    void ChargerCases();
    void CliquerCase(const TCaseDroit& ACase, TKXSkinCheckBox* ABoite);
    void AfficherBoite();
    void Refuser(const QString& AMessage);
    static void SurChangementBase(void* AObjet, uint8_t AGenre, uint32_t AIdent, TXiClientServeur_* ATable);

    TModeleProfilsUtilisateurs FModele;
    std::unique_ptr<TEvenementsProfils> FEvenementsProfils;
    std::unique_ptr<TEvenementsCategories> FEvenementsCategories;
    std::map<TBoiteDroits, TKXSkinGroupBox*> FBoites;
    QWidget* FPanelModif = nullptr;
    QWidget* FPanelModifEtConsult = nullptr;
    std::map<QString, TKXSkinCheckBox*> FCases;
    std::vector<uint32_t> FProfils;  // the rows' profiles
    QTimer FActualisation;           // one redisplay for a burst of change orders
    bool FChargement = false;
};

}  // namespace orv
