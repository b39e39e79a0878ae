// The exchange tables of the marks product: 25 dBASE III files "Tarquo_*.dbf" written from
// the planning base, either into a folder or as named in-memory files for the zipped upload
// (ExportAutoSemravel.h). Before writing, a run works inside a simulation transaction: each
// placed course over several weeks is split into one course per week, and the courses over
// several classes or parts get a group of exactly those resources, found or made. The splits
// and the courses' group relations are computed as the course service would make them
// (FractionsSemaines.h); the groups are made by the group service. None of it reaches the
// saved base; a caller that keeps the groupings makes them again for real
// (ConserverRegroupements).
//
// Main thread only; the base must not be in a transaction of its own when a run starts.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "exchange/files/FluxImportExport.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Progression.h"
#include "foundation/runtime/ResourceString.h"
#include "foundation/types/TypeDomaine.h"

namespace orv {

class TBaseXiOV;

ORV_RESOURCESTRING(ExportSemravel_RS_ErreurGeneration,
                   u"Erreur lors de la génération des fichiers Semravel.");
ORV_RESOURCESTRING(ExportSemravel_RS_Titre, u"Export vers Semravel");
ORV_RESOURCESTRING(ExportSemravel_RS_Preparation, u"Préparation de l'export ...");
ORV_RESOURCESTRING(ExportSemravel_RS_ExportEnCours, u"Export vers Semravel en cours ...");
ORV_RESOURCESTRING(
    ExportSemravel_RS_RegroupementsCrees,
    u"L'export vers Semravel a entraîné la création de regroupements nécessaires aux services de "
    u"notation");
ORV_RESOURCESTRING(ExportSemravel_RS_Souhaitez, u"Souhaitez-vous :");
ORV_RESOURCESTRING(ExportSemravel_RS_Conserver,
                   u" conserver ces regroupements dans Orvelane (recommandé pour faciliter les prochains "
                   u"exports)");
ORV_RESOURCESTRING(ExportSemravel_RS_Supprimer, u" supprimer ces regroupements");
ORV_RESOURCESTRING(ExportSemravel_RS_TextesCoupes, u"%s, champ %s : %d texte(s) coupé(s) à %d caractères");
ORV_RESOURCESTRING(ExportSemravel_RS_HorsCodePage,
                   u"%s, champ %s : %d texte(s) avec des caractères absents de la page de codes 850, "
                   u"écrits « ? »");

// The prefix of every exchange file.
inline const QString cPrefixeFichiersSemravel = QStringLiteral("Tarquo_");
// The 25 file names in the order they are produced.
const std::vector<QString>& NomsFichiersSemravel();

// A group made during a run: its name and the resources put in it.
struct TGroupeEtComposition {
    QString FNomGroupe;
    std::vector<uint32_t> FTableComposants;  // resource numbers, in composition order
};
using TListeGroupesEtCompositions = std::vector<TGroupeEtComposition>;

// A field of a table whose texts lost something in a run, as the marks product will show
// them: cut to the field's width, or with characters the tables' code page lacks.
struct TPerteTexteSemravel {
    QString Table;  // the file's name
    QString Champ;
    uint8_t Largeur = 0;        // in characters
    uint32_t Coupes = 0;        // texts cut
    uint32_t HorsCodePage = 0;  // texts with a character written "?"
};

class TExportTablesSemravel {
public:
    explicit TExportTablesSemravel(TBaseXiOV& ABase);
    ~TExportTablesSemravel();

    // Writes the 25 tables into AFolder (existing files kept as ".bak"), under the model
    // view's wait window. AModeGroupes: 0 asks the person whether to keep the groupings made
    // (kept when nobody answers), 1 drops them, 2 keeps them. Answers whether the caller is
    // to keep AGroupes; AReussi tells whether every file was written. A set that could not be
    // built or written is said to the person ("Erreur lors de la génération des fichiers
    // Semravel.") and its reason journaled; it does not raise.
    bool ExporterVersDossier(const QString& ADossier, TypeDomaine ASemaines, int AModeGroupes,
                             TListeGroupesEtCompositions& AGroupes, TDateTime AFin, TDateTime ADebut,
                             bool& AReussi);
    // The 25 tables as named in-memory files, under the wait window; nil, said to the
    // person, when they could not be produced.
    Ref<ICollectionFluxImportExport> ExporterVersFlux(TListeGroupesEtCompositions& AGroupes,
                                                      TDateTime ADebut);

    // Makes each grouping again, outside any simulation, through the group service: the
    // group under its name, then its resources; a refused creation skips that grouping.
    static void ConserverRegroupements(TBaseXiOV& ABase, const TListeGroupesEtCompositions& AGroupes);

    // Tries of "_GR_%.5d" names for one grouping before it is given up.
    static constexpr int cEssaisNomGroupeMax = 1000;

    // The splits made for real by the course service in the simulation, instead of computed
    // by an overlay: the twin the tests hold the overlay against.
    void FractionnerParService(bool AOui) { FFractionnerParService = AOui; }

    // The fields whose texts lost something in the last run, in the order of the files and
    // their fields; each is journaled once per run, a warning for each kind of loss.
    const std::vector<TPerteTexteSemravel>& Pertes() const { return FPertes; }

    // The bounds of the last run's period (whole days), for tests.
    TDateTime DebutPeriode() const { return FDebut; }
    TDateTime FinPeriode() const { return FFin; }

private:
    struct TEtat;
    // The period, the simulation and the preparation, then the tables; nil on a dBASE error.
    // AAttente is told when the preparation is over and the writing starts.
    Ref<ICollectionFluxImportExport> Executer(TypeDomaine ASemaines, TListeGroupesEtCompositions& AGroupes,
                                              TDateTime AFin, TDateTime ADebut, bool ASuspendreCompactage,
                                              IProgression& AAttente);
    // The failure's message to the person; ARaison, when known, journaled.
    static void SignalerEchec(const QString& ARaison);
    void DefinirPeriode(TDateTime ADebut, TDateTime AFin);
    void Relever(ICollectionFluxImportExport& ACollection);

    TBaseXiOV& FBase;
    TDateTime FDebut = 0, FFin = 0;
    bool FFractionnerParService = false;
    std::vector<TPerteTexteSemravel> FPertes;
};

// The minutes from the start of the week of a place of the week (-1 past the week), with
// the day's start minute AMinuteDebut; ADureePlace: minutes per place.
int32_t MinutesPlaceSemaine(int32_t APlace, int32_t ANombrePlacesSemaine, int32_t APlacesParJour,
                            int32_t ADureePlace, int AJour, int32_t AMinuteDebut);
// "8h00" as 480; a missing part counts 0.
int32_t MinuteDeLibelleHeure(const QString& ALibelle);

}  // namespace orv
