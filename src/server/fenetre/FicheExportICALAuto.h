// The dialog "Export automatique au format iCal": for each kind of timetable (teachers,
// degree groups, rooms and, with students, students) its schedule, folder and file-name
// choices, kept in the planning's task parameters, and its content options, kept in the
// settings file "ICAL/ExportAutoIcal.xml" beside the base. The model holds the rules and
// texts and runs without a display; the view lays the kit's controls over it.
//
// Main thread only.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "admin/scheduled/ExportationsAutomatiques.h"
#include "exchange/auto/ExportIcalAutomatique.h"
#include "exchange/screens/ImpChoixRenduClient.h"
#include "foundation/runtime/ResourceString.h"
#include "model/parameters/ParametresTaches.h"

namespace orv {

class TKXbsSkinGroupBox;
class TKXbsSkinPageControl;
class TKXSkinTreeControl;

ORV_RESOURCESTRING(FicheExportICALAuto_RS_Titre, u"Export automatique au format iCal");

class TModeleExportICALAuto {
public:
    using TypeLireParametres = std::function<TParametresExportAutoICAL(TypeGenreRessourceGrilleImp)>;
    using TypeEnvoyerParametres =
        std::function<void(TypeGenreRessourceGrilleImp, const TParametresExportAutoICAL& AParametres)>;

    // The settings file is read whole at creation (defaults when missing or of another root).
    TModeleExportICALAuto(TypeLireParametres ALire, QString AFichierParametres, bool AGestionParEleves);

    // The kinds offered: students only when the base manages them.
    struct TGenreOffert {
        QString Libelle;
        TypeGenreRessourceGrilleImp Genre;
    };
    std::vector<TGenreOffert> Genres() const;
    TypeGenreRessourceGrilleImp Genre() const { return FGenre; }
    // Saves the current kind (task parameters and file), then loads the other.
    void ChoisirGenre(TypeGenreRessourceGrilleImp AGenre);

    // --- the schedule and file names; each change applies the enabling rule
    const TParametresExportAutoICAL& Parametres() const { return FParametres; }
    void SetActif(bool AActif);
    void SetFrequence(TypeFrequenceImportExport AFrequence);
    void SetRepertoire(const QString& ARepertoire) { FParametres.Repertoire = ARepertoire; }
    void SetIntervalle(int32_t AHeures) { FParametres.Intervalle = AHeures; }
    void SetNomFichierAvecUID(bool AValeur);
    void SetNomFichierAvecCleUnique(bool AValeur);
    bool FrequencesActives() const { return FParametres.Actif; }
    bool HeureActive() const;
    bool IntervalleActif() const;

    // --- the content
    TOptionsCibleICALOV& Options() { return FOptions; }
    bool TitreEvenement() const { return FTitreEvenement; }
    // The rendering being edited: the titles' with TitreEvenement, the details' otherwise.
    void SetTitreEvenement(bool ATitre) { FTitreEvenement = ATitre; }
    TRenduCoursOV& RenduEdite() { return FTitreEvenement ? FOptions.FRenduEvenement : FOptions.FRenduCours; }
    // A filter box: sets its member and keeps the others.
    void CocherFiltre(TypeOptionFiltreCours AMembre, bool AValeur);
    bool Filtre(TypeOptionFiltreCours AMembre) const {
        return (FOptions.FFiltreCours & FiltreDe(AMembre)) != 0;
    }
    // The entries of the content tree for the kind and the rendering being edited: the
    // kind's own genre titled "Autres ...", the rooms' sites and the sites' entry (details
    // only) when the planning manages sites.
    void ConstruireArbre(TImpChoixRenduClient& AChoix) const;
    // The planning manages sites.
    bool SitesGeres = false;

    // Saves the kind: its task parameters through the service, then the whole file.
    // False with the message when the file cannot be written.
    bool Enregistrer();

    // "Tester": saves the kind, runs it forced, and says the outcome in a box: the success,
    // or the run's reason for failing (or what it raised).
    void ExecuterTest();

    TypeEnvoyerParametres EnvoyerParametres;
    // The "Tester" run of the current kind, forced: empty on success, else the failure's text.
    std::function<QString(TypeGenreRessourceGrilleImp)> Tester;

private:
    void Charger(TypeGenreRessourceGrilleImp AGenre);
    void AppliquerRegles();

    TypeLireParametres FLire;
    QString FFichier;
    bool FGestionParEleves;
    TypeGenreRessourceGrilleImp FGenre = TypeGenreRessourceGrilleImp::ProfesseurImp;
    TParametresExportAutoICAL FParametres;
    std::unique_ptr<TProprietes> FArbre;  // the whole settings file
    TOptionsCibleICALOV FOptions;
    bool FTitreEvenement = false;
};

class TFicheExportICALAuto : public TFicheExportAutoCommune {
public:
    explicit TFicheExportICALAuto(TModeleExportICALAuto& AModele, QWidget* AOwner = nullptr);

    // Every control from the model.
    void Remplir();
    void AppliquerActivation() override;

    TKXbsSkinComboBox* CBTypeDonnees = nullptr;
    TKXSkinCheckBox* CBNomFichierUID = nullptr;
    TKXSkinCheckBox* CBNomFichierCle = nullptr;
    TKXbsSkinPageControl* Pages = nullptr;
    TKXSkinRadioButton* RBLibelles = nullptr;
    TKXSkinRadioButton* RBDetails = nullptr;
    TKXSkinTreeControl* Arbre = nullptr;
    TKXSkinCheckBox* CBIgnorerCalendrierVide = nullptr;
    TKXSkinCheckBox* CBCoursAnnules = nullptr;
    TKXSkinRadioButton* RBFuseau = nullptr;
    TKXSkinRadioButton* RBSansFuseau = nullptr;
    TKXbsSkinButton* BtnTester = nullptr;
    std::vector<std::pair<TypeOptionFiltreCours, TKXSkinCheckBox*>> BoxesFiltre;
    // The content tree's entries over Arbre.
    std::unique_ptr<TImpChoixRenduClient> Choix;

private:
    void RemplirArbre();
    TModeleExportICALAuto& FModele;
    bool FRemplissage = false;
};

// The command's screen on the served base.
void AfficherExportICALAuto();

}  // namespace orv
