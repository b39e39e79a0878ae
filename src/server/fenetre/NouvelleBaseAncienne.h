// The dialog that prepares the loaded base to become a new base for another year: a new
// first Monday, and its courses kept (unplaced or not) or deleted. The window's command then
// saves the result under a new name. The work goes through the served base's services
// (IServiceCours, IServiceParametresTemps) in transactions of their own, as the server's
// caller.
//
// Main thread only.
#pragma once

#include <QLabel>
#include <QString>
#include <functional>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/ResourceString.h"
#include "model/interfaces/ContexteAppel.h"
#include "ui/kit/forms/SkinFormArrondie.h"

ORV_RESOURCESTRING(NouvelleBaseAncienne_RS_Titre, u"Nouvelle base à partir d'une ancienne base...");
ORV_RESOURCESTRING(NouvelleBaseAncienne_RS_PremierJour, u"Choisissez le premier jour de la base");
ORV_RESOURCESTRING(NouvelleBaseAncienne_RS_PremierLundi, u"Premier lundi de votre emploi du temps :");
ORV_RESOURCESTRING(NouvelleBaseAncienne_RS_Options, u"Choisissez vos options");
ORV_RESOURCESTRING(NouvelleBaseAncienne_RS_Supprimes,
                   u"Les absences, les demandes de réservation, les jours fériés seront supprimés.");
ORV_RESOURCESTRING(NouvelleBaseAncienne_RS_Conserver, u"Conserver les cours");
ORV_RESOURCESTRING(NouvelleBaseAncienne_RS_Depositionner, u"En les dépositionnant");
ORV_RESOURCESTRING(NouvelleBaseAncienne_RS_Supprimer, u"Supprimer les cours");
ORV_RESOURCESTRING(NouvelleBaseAncienne_RS_Annuler, u"Annuler");
ORV_RESOURCESTRING(NouvelleBaseAncienne_RS_Valider, u"Valider");
ORV_RESOURCESTRING(NouvelleBaseAncienne_RS_Traitement, u"Traitement en cours...");
ORV_RESOURCESTRING(NouvelleBaseAncienne_RS_Deverrouillage, u"Déverrouillage des cours...");
ORV_RESOURCESTRING(NouvelleBaseAncienne_RS_Depositionnement, u"Dépositionnement des cours...");
ORV_RESOURCESTRING(NouvelleBaseAncienne_RS_Suppression, u"Suppression des cours...");

namespace orv {

class TKXSkinCheckBox;
class TKXSkinGroupBox;
class TKXSkinRadioButton;
class TKXbsSkinButton;
class TKXbsSkinDateEdit;
class TNetBase;

class TModeleNouvelleBaseAncienne {
public:
    // The base's first date (time parameter PREMIEREDATE); 0 without a loaded base.
    explicit TModeleNouvelleBaseAncienne(TNetBase* ABase);

    TDateTime PremiereDateBase() const { return FPremiereDateBase; }
    TDateTime Date() const { return FDate; }
    // A date chosen becomes the nearest Monday.
    void ChoisirDate(TDateTime ADate);
    bool ConserverCours = true;
    bool Depositionner = true;
    // "En les dépositionnant" means something only while the courses are kept.
    bool DepositionnerActif() const { return ConserverCours; }

    // The work, each step's text told first: locked courses unlocked and every course
    // unplaced (kept and unplaced, or deleted), then the courses deleted (parents first),
    // then the first date moved when it changed. A refusal of a course service leaves the
    // other courses treated; a refused date change is ignored.
    void Executer(const TypeAppelant& AAppelant, const std::function<void(const QString&)>& AEtape) const;

private:
    TNetBase* FBase;
    TDateTime FPremiereDateBase = 0;
    TDateTime FDate = 0;
};

class TFicheNouvelleBaseAncienne : public TKXSkinFormArrondie {
public:
    explicit TFicheNouvelleBaseAncienne(TNetBase* ABase, QWidget* AOwner = nullptr);
    ~TFicheNouvelleBaseAncienne() override;

    TModeleNouvelleBaseAncienne& Modele() { return FModele; }
    // The controls shown again from the model.
    void Actualiser();

    TKXSkinGroupBox* GroupBox1 = nullptr;
    QLabel* Label1erLundi = nullptr;
    TKXbsSkinDateEdit* Edit1erLundi = nullptr;
    TKXSkinGroupBox* GroupBox2 = nullptr;
    TKXSkinRadioButton* RBConserverCours = nullptr;
    TKXSkinCheckBox* CBDepositionnerCours = nullptr;
    TKXSkinRadioButton* RBSupprimerCours = nullptr;
    QLabel* LabelSupprimer = nullptr;
    TKXbsSkinButton* OKBtn = nullptr;
    TKXbsSkinButton* CancelBtn = nullptr;

private:
    TModeleNouvelleBaseAncienne FModele;
    bool FEnActualisation = false;
};

// Shows the dialog modally over ABase; on "Valider" runs its work as AAppelant under a wait
// window, and answers true.
bool AfficherNouvelleBaseAncienne(TNetBase* ABase, const TypeAppelant& AAppelant);

}  // namespace orv
