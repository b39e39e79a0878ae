// The base-wide switches of a planning base: which optional features are on (curricula and
// modules, students, internships, apprenticeship-centre mode, entered head counts), the HTML
// publication file, journal keeping, the default SMS prefix and the currency of hourly
// costs. Switching a feature publishes a notice, since others compute differently then.
#pragma once

#include <QString>
#include <cstdint>

#include "model/parameters/NomFichierComplet.h"
#include "model/parameters/ParametresBaseOV.h"

namespace orv {

// Notice tags of the block.
inline const QString cTagActivationCFA = QStringLiteral("ACTCFA");
inline const QString cTagGestionParEleves = QStringLiteral("GESTELEVES");
inline const QString cTagGestionEffectifSaisi = QStringLiteral("GESTEFFECTIF");
inline const QString cTagGestionDesStages = QStringLiteral("GESTSTAGES");

// Currency codes of hourly costs (DeviseEnTexte gives their texts).
using TypeDeviseCoutHoraire = uint8_t;

// The text without its leading "+", if any.
QString SupprimerPlusInitial(const QString& ATexte);

class TParametresConfiguration : public TParametresBaseOV {
    ORV_CLASSE(TParametresConfiguration, TParametresBaseOV)
public:
    // The HTML file's default is built under the data folder from the base file's name
    // (none without a persistence).
    void InitialiserValeurs() override;
    // Commands 0 to 12; EExceptionLectureFichier for a missing value, the block unchanged.
    void AppliquerParametre(uint32_t ANumero, TDictionnaireParametres& AParametres) override;

    // "ORV_PARAM_BASES_CONFIG", one row.
    bool DeclarerStructureSQL(const TypeStructuresTables& AStructures, TStructureTable& ATable) override;
    void RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, int32_t ALigne) override;

    bool LienSelonAutresClasses() const { return FLienSelonAutresClasses; }
    bool ModulesEtCursusActives() const { return FModulesEtCursusActives; }
    bool SuiviModificationPageHTML() const { return FSuiviModificationPageHTML; }
    bool ActivationCFA() const { return FActivationCFA; }
    const QString& NomEtablissementSPR() const { return FNomEtablissementSPR; }
    // As stored: writers pass it through TNomFichierCompletHTML::CheminConfine.
    const QString& NomFichierCompletHTML() const { return FNomFichierCompletHTML.NomComplet(); }
    const TNomFichierCompletHTML& FichierCompletHTML() const { return FNomFichierCompletHTML; }
    bool GestionParEleves() const { return FGestionParEleves; }
    bool GestionEffectifSaisi() const { return FGestionEffectifSaisi; }
    bool ConserverTrace() const { return FConserverTrace; }
    uint32_t JoursConservationJournaux() const { return FJoursConservationJournaux; }
    const QString& IndicatifSMSDefaut() const { return FIndicatifSMSDefaut; }
    bool GestionDesStages() const { return FGestionDesStages; }
    TypeDeviseCoutHoraire DeviseCoutHoraire() const { return FDeviseCoutHoraire; }
    bool OldEffectifDesCoursCalcule() const { return FOldEffectifDesCoursCalcule; }
    uint32_t DatesFormateursDebut() const { return FDatesFormateursDebut; }
    uint32_t DatesFormateursDernierEnr() const { return FDatesFormateursDernierEnr; }
    bool BaseConsultable() const { return FBaseConsultable; }

    void SetLienSelonAutresClasses(bool AValeur);     // command 0
    void SetModulesEtCursusActives(bool AValeur);     // command 1
    void SetSuiviModificationPageHTML(bool AValeur);  // command 2
    // Every call is recorded (command 3) and published, changed or not.
    void SetActivationCFA(bool AValeur);
    void SetNomEtablissementSPR(const QString& AValeur);  // command 4
    // Stored as given, so that recorded commands replay (command 5).
    void SetNomFichierCompletHTML(const QString& AValeur);
    void SetGestionParEleves(bool AValeur);  // command 6
    // Records only a change (command 7) but publishes on every call.
    void SetGestionEffectifSaisi(bool AValeur);
    void SetConserverTrace(bool AValeur);                 // command 8
    void SetJoursConservationJournaux(uint32_t AValeur);  // command 9
    // Compares the given text with the stored one, then stores it without its leading "+"
    // (command 10 with the stored text).
    void SetIndicatifSMSDefaut(const QString& AValeur);
    void SetGestionDesStages(bool AValeur);                    // command 11
    void SetDeviseCoutHoraire(TypeDeviseCoutHoraire AValeur);  // command 12
    // Stored without a command.
    void SetDatesFormateurs(uint32_t ADebut, uint32_t ADernierEnr);
    // Set by the base readers; no command.
    void SetOldEffectifDesCoursCalcule(bool AValeur);
    void SetBaseConsultable(bool AValeur);

private:
    void ModifierBooleen(bool& AChamp, bool AValeur, int32_t ANumero, const QString& ATag = QString());
    void ModifierChaine(QString& AChamp, const QString& AValeur, int32_t ANumero);
    void ModifierSansCommande(bool& AChamp, bool AValeur);

    bool FLienSelonAutresClasses = false;
    bool FModulesEtCursusActives = false;
    bool FSuiviModificationPageHTML = false;
    bool FActivationCFA = false;
    QString FNomEtablissementSPR;
    TNomFichierCompletHTML FNomFichierCompletHTML;
    bool FGestionParEleves = true;
    bool FGestionEffectifSaisi = false;
    bool FConserverTrace = false;
    uint32_t FJoursConservationJournaux = 5;  // in days
    QString FIndicatifSMSDefaut;              // without "+" once set
    bool FGestionDesStages = true;
    TypeDeviseCoutHoraire FDeviseCoutHoraire = 0;
    bool FOldEffectifDesCoursCalcule = true;
    uint32_t FDatesFormateursDebut = 0;       // day number of a date
    uint32_t FDatesFormateursDernierEnr = 0;  // day number of a date
    bool FBaseConsultable = false;
};

}  // namespace orv
