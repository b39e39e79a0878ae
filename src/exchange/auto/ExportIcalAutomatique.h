// The automatic iCal export: the timetables of every teacher, degree group or room of the
// served planning, each kind with its schedule and folder in the planning's task
// parameters and its content options in the settings file "ICAL/ExportAutoIcal.xml"
// beside the base. Every run ends with one journal entry, success or failure.
#pragma once

#include <QString>
#include <QTimeZone>
#include <functional>
#include <memory>

#include "exchange/auto/ExportIcal.h"
#include "exchange/auto/RenduCours.h"
#include "exchange/definitions/DefinitionImpression.h"

namespace orv {

class TBaseXiOV;

ORV_RESOURCESTRING(ExportIcalAutomatique_RS_Titre, u"Export des emplois du temps au format ical");
ORV_RESOURCESTRING(ExportIcalAutomatique_RS_Succes, u"Succès de l'opération");
ORV_RESOURCESTRING(ExportIcalAutomatique_RS_Echec, u"Echec de l'opération");
// Why a run failed, after the failure's word, so that the journal and the dialog say it.
ORV_RESOURCESTRING(ExportIcalAutomatique_RS_EchecRaison, u"Echec de l'opération : %s");
ORV_RESOURCESTRING(ExportIcalAutomatique_RS_GenreNonExporte,
                   u"ce type d'emploi du temps n'est pas exporté au format iCal.");
ORV_RESOURCESTRING(ExportIcalAutomatique_RS_SansPlanning, u"aucun planning n'est en service.");
ORV_RESOURCESTRING(ExportIcalAutomatique_RS_NonProgramme,
                   u"l'export automatique de ce type n'est pas programmé à ce moment.");
ORV_RESOURCESTRING(ExportIcalAutomatique_RS_SansRepertoire, u"aucun répertoire d'export n'est choisi.");
ORV_RESOURCESTRING(ExportIcalAutomatique_RS_RepertoireRefuse,
                   u"le répertoire %s n'est ni dans le dossier des données du serveur ni dans celui de la "
                   u"base.");
ORV_RESOURCESTRING(ExportIcalAutomatique_RS_SansRessource, u"il n'y a aucun emploi du temps à exporter.");
ORV_RESOURCESTRING(ExportIcalAutomatique_RS_RepertoireNonCree, u"le répertoire %s n'a pas pu être créé.");

// The settings file's root and the sub-tree key of each exported kind; empty for a kind
// that is not exported.
inline const QString cRacineExportIcal = QStringLiteral("EXPORTICAL_OV");
QString CleExportAutoIcal(TypeGenreRessourceGrilleImp AGenre);

// The content options of the iCal target.
class TOptionsCibleICALOV {
public:
    TOptionsCibleICALOV() = default;
    // The base keys, then the sub-trees "RenduCours" and "RenduEvenement" and "FiltreCours";
    // missing keys keep their value (the filter its default).
    void LireProps(const TProprietes& AProprietes);
    void EcrireProps(TProprietes& AProprietes) const;

    bool FGestionFuseauHoraire = false;
    bool FIgnorerCalendrierVide = false;
    TRenduCoursOV FRenduCours;
    TRenduCoursOV FRenduEvenement;
    TypeOptionsFiltreCours FFiltreCours = FiltreDe(impAvecClassePourClasse);
};

// The property tree of the settings file; empty when it is missing, unreadable or has
// another root.
std::unique_ptr<TProprietes> ChargerParametresExportIcal(const QString& AFichier);
// Writes the whole tree under the root "EXPORTICAL_OV", creating the folder; false when
// the file cannot be written.
bool EnregistrerParametresExportIcal(const TProprietes& AProprietes, const QString& AFichier);

class TExportICALAutomatiqueOV : public IExportICALAutomatique {
public:
    // ABase gives the served planning base and its file's path; nil or empty: no run.
    using TypeBaseServie = std::function<TBaseXiOV*(QString& ACheminBase)>;
    explicit TExportICALAutomatiqueOV(TypeBaseServie ABase);

    QString ExporterICALAutomatique(TypeGenreRessourceGrilleImp AGenre,
                                    TypeFrequenceImportExport ADeclencheur, bool AForcer) override;

    // Clock and zone given to each exporter (the system's by default).
    std::function<TDateTime()> Horloge = [] { return Now(); };
    QTimeZone Fuseau = QTimeZone::systemTimeZone();

private:
    // Empty when the export was reached with at least one resource and wrote its files; else
    // why not.
    QString Executer(TypeGenreRessourceGrilleImp AGenre, TypeFrequenceImportExport ADeclencheur,
                     bool AForcer);

    TypeBaseServie FBase;
};

}  // namespace orv
