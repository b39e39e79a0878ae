// The time-grid set-up of a new base ("Paramétrage de la grille horaire"): its working days
// in a list of the seven days (a day off on grey, a left click toggles a day), its time step
// and its hours per day. The server's base-file manager shows it when a base is created.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "foundation/runtime/ResourceString.h"
#include "server/GestionnaireFichier.h"
#include "server/fenetre/RelaisEvenements.h"
#include "ui/kit/forms/SkinFormArrondie.h"

ORV_RESOURCESTRING(FicheParametresAutorisations_RS_Titre, u"Paramétrage de la grille horaire");
ORV_RESOURCESTRING(FicheParametresAutorisations_RS_JoursOuvres, u"Choisissez vos jours ouvrés (en blanc)");
ORV_RESOURCESTRING(FicheParametresAutorisations_RS_HeuresParJour,
                   u"Choisissez votre nombre d'heures par jour");
ORV_RESOURCESTRING(FicheParametresAutorisations_RS_PasHoraire, u"Choisissez votre pas horaire");
ORV_RESOURCESTRING(FicheParametresAutorisations_RS_Minutes, u"minutes");
ORV_RESOURCESTRING(FicheParametresAutorisations_RS_Heure, u"heure");
ORV_RESOURCESTRING(FicheParametresAutorisations_RS_Heures, u"heures");
ORV_RESOURCESTRING(FicheParametresAutorisations_RS_Valider, u"Valider");
ORV_RESOURCESTRING(FicheParametresAutorisations_RS_Annuler, u"Annuler");

namespace orv {

class TKXbsSkinButton;
class TKXbsSkinComboBox;
class TKXSkinGroupBox;
class TKXSkinListe;
class TKXSkinRadioButton;
class TEvenementsListe;

class TFicheParametresAutorisations : public TKXSkinFormArrondie {
public:
    explicit TFicheParametresAutorisations(QWidget* AOwner = nullptr);
    ~TFicheParametresAutorisations() override;

    TKXSkinGroupBox* GroupeJours = nullptr;
    TKXSkinListe* ListeJours = nullptr;  // seven rows, Monday first
    TKXSkinGroupBox* GroupeHeures = nullptr;
    TKXbsSkinComboBox* ComboHeures = nullptr;  // "2 heures" to "24 heures"
    TKXSkinGroupBox* GroupePas = nullptr;
    TKXSkinRadioButton* RadioDixMinutes = nullptr;
    TKXSkinRadioButton* RadioQuinzeMinutes = nullptr;
    TKXSkinRadioButton* RadioTrenteMinutes = nullptr;
    TKXSkinRadioButton* RadioUneHeure = nullptr;
    TKXbsSkinButton* BtnValider = nullptr;
    TKXbsSkinButton* BtnAnnuler = nullptr;

    // Shows the parameters: the help button unless AAvecAide is false, the step of their
    // places per hour (1, 2, 4 or 6), their hours per day, their working days. AParametres
    // must outlive the form; it changes only through BtnValiderClick.
    void Ouvrir(TSupParametrageCreationBase& AParametres, bool AAvecAide);
    // The day set being edited (bit 1 Monday to bit 7 Sunday).
    uint8_t JoursOuvres() const { return FJours; }
    // Toggles day ARang + 1 (ARang 0 to 6) and repaints the list; "Valider" is offered only
    // while one day at least works.
    void BasculerJour(int ARang);
    // Into the parameters: the days, the places per hour of the checked step and, when an
    // item is selected, the hours per day.
    void BtnValiderClick();

private:
    // A single left press on a row of the day list toggles that day.
    bool TraiterEvenement(QObject* AObjet, QEvent* AEvent);

    std::unique_ptr<TRelaisEvenements> FRelais;     // destroyed before the controls it hears
    std::unique_ptr<TEvenementsListe> FEvenements;  // the day list's owner: it asks nothing
    TSupParametrageCreationBase* FParametres = nullptr;
    uint8_t FJours = 0;
};

// The creation-parameters editor of the base-file manager: the form, modal; true when the
// user validated, the parameters then changed.
bool EditerParametresCreation(bool AAvecAide, TSupParametrageCreationBase& AParametres);

}  // namespace orv
