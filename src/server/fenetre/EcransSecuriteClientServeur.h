// The security tab's two screens over the process's client/server security settings (the
// IAdminParametresSecuriteClientServeur registered by the application): the settings frame,
// which writes the whole settings text back after each change, and the monitoring panel of
// recent connections and saturations. Their rules are in ModeleSecuriteClientServeur.h.
//
// Main thread only.
#pragma once

#include <QLabel>
#include <array>
#include <memory>

#include "server/ModeleSecuriteClientServeur.h"
#include "ui/kit/forms/Cadre.h"
#include "ui/kit/lists/SaisieDynamique.h"

namespace orv {

class TEvenementsListe;
class TKXSkinCheckBox;
class TKXSkinCheckBoxGroupBox;
class TKXSkinGroupBox;
class TKXSkinListe;
class TKXSkinPanelTitre;
class TKXSkinRadioButton;
class TKXbsSkinButton;
class TKXbsSkinSlider;
class TTarquoStringList;

class TFicheParametreSecuriteClientServeur : public TKXFrame {
public:
    // Over the registered settings; AParametres, when given, stands for them (tests).
    explicit TFicheParametreSecuriteClientServeur(
        QWidget* AOwner = nullptr, IAdminParametresSecuriteClientServeur* AParametres = nullptr);
    ~TFicheParametreSecuriteClientServeur() override;

    TModeleParametreSecuriteClientServeur& Modele() { return *FModele; }
    // The controls shown again from the model.
    void Actualiser();
    // A cell typed in a list's new row (column 0 or 1), as the in-place input ends; the
    // error is shown and answered.
    QString SaisirAdresse(TypeListeSecurite AListe, int AColonne, const QString& AAdresse);

    TKXSkinPanelTitre* PanelTitre = nullptr;
    TKXSkinGroupBox* GroupBoxNiveauSecurite = nullptr;
    TKXbsSkinSlider* TrackBarNiveauSecurite = nullptr;
    std::array<QLabel*, 4> TextesNiveaux{};  // TarquoPanelTexteNiveauDesactive … Eleve
    QLabel* LabelTitreTexteNiveauSecurite = nullptr;
    QLabel* LabelProtectionDesIdentifiants = nullptr;
    QLabel* LabeljournalisationSaturation = nullptr;
    QLabel* LabelLimitationDuNombreDeTentative = nullptr;
    TKXSkinGroupBox* GroupBoxAddressesControlees = nullptr;
    TKXSkinRadioButton* RadioButtonadresseautorisation = nullptr;
    TKXSkinRadioButton* RadioButtonadresseinterdiction = nullptr;
    TKXSkinGroupBox* GroupBoxPrivilegiees = nullptr;
    TKXSkinCheckBoxGroupBox* GroupBoxadresseorvelanenet = nullptr;
    TKXSkinCheckBoxGroupBox* GroupBoxAdresseServeur = nullptr;  // hidden
    // In TypeListeSecurite's order.
    std::array<TKXSkinListe*, 5> Listes{};
    // In TypeFiltreSecurite's order.
    std::array<TKXSkinCheckBox*, cNombreFiltresSecurite> CheckBoxes{};

private:
    class TEvenements;
    TKXSkinListe* CreerListe(QWidget* AParent, TypeListeSecurite AListe, const char* ANom);
    void EditerCellule(TypeListeSecurite AListe, TTarquoStringList* AGrille, int ACol, int ARow,
                       TypeToucheDeValidation& AFin, bool& AContinuer);

    std::unique_ptr<TModeleParametreSecuriteClientServeur> FModele;
    std::array<std::unique_ptr<TEvenements>, 5> FEvenements;
    QWidget* FContenu = nullptr;
    bool FEnActualisation = false;
};

class TFichePanneauControleSecuriteClientServeur : public TKXFrame {
public:
    explicit TFichePanneauControleSecuriteClientServeur(
        QWidget* AOwner = nullptr, IAdminParametresSecuriteClientServeur* AParametres = nullptr);
    ~TFichePanneauControleSecuriteClientServeur() override;

    TModelePanneauControleSecuriteClientServeur& Modele() { return *FModele; }
    // Asks the settings again and shows both lists.
    void Rafraichir();
    // Both lists shown again from the model.
    void Afficher();

    TKXSkinPanelTitre* PanelTitre = nullptr;
    QLabel* LabelRappelNiveau = nullptr;
    TKXSkinGroupBox* GroupBoxConnectes = nullptr;  // "Dernières connexions (…)"
    TKXSkinListe* ListePostesConnectes = nullptr;
    TKXSkinGroupBox* GroupBoxSaturations = nullptr;
    TKXSkinListe* ListeSaturations = nullptr;
    TKXbsSkinButton* BtnRafraichir = nullptr;

private:
    std::unique_ptr<TModelePanneauControleSecuriteClientServeur> FModele;
    std::unique_ptr<TEvenementsListe> FEvenements;
    QWidget* FContenu = nullptr;
};

}  // namespace orv
