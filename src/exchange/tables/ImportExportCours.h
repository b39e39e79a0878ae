// The courses' table of the catalogue. The export writes one line per course, or several:
// one per family line, per weekly occurrence and per resource, nested in that order, the
// resource varying fastest. The import creates one course per line through the course
// service, after finding or creating its subject, teachers, degree groups and rooms, then
// applies the other columns each through its own call.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "exchange/engine/ChampsImportExport.h"
#include "exchange/planning/ChampsOV.h"
#include "exchange/planning/ExportUtilitaires.h"
#include "exchange/planning/ImportExportOV.h"
#include "foundation/types/TypeDomaine.h"
#include "model/interfaces/IServiceCours.h"

namespace orv {

class TRechercheCreationOV;
class TParcoursPlanning;
class TOptionsFormatExportOV;

// "[1..5,8]": runs of consecutive weeks, a single week as its number.
QString TexteSemainesCours(TypeDomaine ASemaines);
// The line number: the course's position, then ".%3.3d" of the family line, ".%2.2d" of
// the occurrence and ".%d" of the resource line, each when its option is on.
QString NumeroLigneCours(int ACours, int AFamille, int ASeance, int ARessource, bool AParFamille,
                         bool AParSeance, bool AParRessource);

class TExportCours : public TExportOV {
public:
    explicit TExportCours(TBaseXiOV* ABase = nullptr);
    ~TExportCours() override;

    void DeclarerChamps() override;
    void InitialiserExport(TCibleExport& ACible) override;
    bool ProchainTupleExport(TCibleExport& ACible, TCorrespondanceExport& ACorresp) override;
    TypeListeString GetNomRefChampsParNomColonneAffichage(const QString& ANomColonne) override;

    // The 48 rows with the standard sub-rows of each resource root.
    static TListeViewImportExportChamps ConstruireListeViewChamps(bool ASurModeAutomatique);

private:
    // The weeks the course is exported on: its potential weeks while unplaced.
    static TypeDomaine DomaineDuCours(const TypeCours& ACours);
    // Reads course FCptData and sets its export weeks; manual exports drop the weeks whose
    // date lies outside the options' days.
    void PreparerCours(const TOptionsFormatExportOV* AOptions);
    void RemplirRessources();
    // Every field on a course's first line (ADuCours); on an occurrence line only those
    // that depend on the line's weeks.
    void RemplirLigne(TCibleExport& ACible, bool ADuCours);
    void RemplirSemaine(const TypeCours& ACours);
    int NombreLignesRessources() const;
    bool Exporte(const TChampImportExport* AChamp) const;
    QString PeriodeDeCalendrier(TypeDomaine ASemaines) const;

    std::vector<uint32_t> FListeCours;
    int FCptFamLigne = 1, FCptSsLigne = 1, FCptSeances = 1;
    int FNbSemainesDuCours = 0;
    TypeDomaine FDomaineExportCours, FDomaineTraitementExport, FDomaineRef;
    // The calendars' periods as "<calendar>period", in table and period order.
    std::vector<std::pair<TypeDomaine, QString>> FPeriodes;
    std::unique_ptr<TParcoursPlanning> FParcours;
    std::vector<const TChampImportExport*> FExportes;  // the top-level fields the export writes
    std::vector<TypeDomaine> FDomainesRelations;       // the weeks of each resource relation of the course
    uint64_t FCleRessources = 0;  // the relations that met the weeks of the resources' last fill
    bool FCleRessourcesValide = false;
    bool FDeployer = false, FParSeance = false;

    TChampExportString *FNumero = nullptr, *FDomaine = nullptr, *FPeriode = nullptr, *FJour = nullptr,
                       *FHrDebut = nullptr, *FHrFin = nullptr, *FTypologie = nullptr, *FPond = nullptr,
                       *FPondT2 = nullptr, *FProprio = nullptr, *FMemo = nullptr;
    TChampExportDureeOV *FDuree = nullptr, *FCumul = nullptr;
    TChampExportDate *FDtDebut = nullptr, *FDtFin = nullptr, *FDateModif = nullptr;
    TChampExportInteger *FNbSeances = nullptr, *FEffSaisi = nullptr, *FEffCalc = nullptr;
    TChampExportMatieres* FMatiere = nullptr;
    TChampExportEnseignants* FProfs = nullptr;
    TChampExportEtudiants* FEleves = nullptr;
    TChampExportPromotions* FPromos = nullptr;
    TChampExportSalles* FSalles = nullptr;
    TChampExportRessourcesCoursOV *FXtDipCode = nullptr, *FXtTdOptCode = nullptr;
    TChampExportBoolean* FAvecAppel = nullptr;
    TChampExportCursusCoursOV* FCursus = nullptr;
    TChampExportSiteOV* FSite = nullptr;
    TChampExportFamillesOV* FFamille = nullptr;
};

class TImportCours : public TImportOV {
public:
    using TImportOV::TImportOV;
    ~TImportCours() override;

    void DeclarerChamps() override;
    void InitialiserImport(TCorrespondanceImport& ACorresp) override;
    // A dry run only checks the subject named by identifier, raising its message. Otherwise
    // false when the subject can be neither found nor made, or the course service refuses
    // the course; a refused later change leaves the line accepted.
    bool ValiderTuple(int ANumeroLigne, TCorrespondanceImport& ACorresp,
                      const TypeHandlerImportExport& AHandlerErreur) override;
    void ValiderEtTransfererImport(const TypeHandlerImportExport& AHandlerErreur,
                                   TCorrespondanceImport& ACorresp) override;

    static const std::vector<TypeViewImportExportPRS>& ListeViewChamps();
    static const std::vector<TypeViewImportExportChampCategorie>& Categories();

private:
    // The message that refuses the line's subject named by identifier; null when none does.
    const TResourceString* ControlerMatiere(const TCorrespondanceImport& ACorresp) const;
    uint32_t Matiere(const TCorrespondanceImport& ACorresp);
    TypeDomaine SemainesDeLaLigne(const TCorrespondanceImport& ACorresp) const;
    void AjouterProfesseurs(const TCorrespondanceImport& ACorresp, TypeDomaine ASemaines,
                            TypeRessourcesEtSemaines& ARessources);
    void AjouterPromotions(const TCorrespondanceImport& ACorresp, TypeDomaine ASemaines,
                           TypeRessourcesEtSemaines& ARessources);
    void AjouterSalles(const TCorrespondanceImport& ACorresp, TypeDomaine ASemaines,
                       TypeRessourcesEtSemaines& ARessources);
    // The degree, TD group or option of the parts at hand, found or made.
    uint32_t PromotionParNom(TypeGenreRessource AGenre, const QString& ANom, const QString& ACode,
                             const QString& APartition, const QString& APartie, const QString& ACodePartie);
    void AppliquerColonnes(uint32_t ACours, TypeDomaine ASemaines, const TCorrespondanceImport& ACorresp);

    std::unique_ptr<TRechercheCreationOV> FRecherche;
    TChampImportString *FMatiereNom = nullptr, *FMatiereID = nullptr, *FMatiereCode = nullptr,
                       *FPeriode = nullptr, *FType = nullptr, *FSite = nullptr, *FMemo = nullptr;
    TChampImportListe *FProfNom = nullptr, *FProfCAS = nullptr, *FProfId = nullptr, *FProfCode = nullptr,
                      *FProfPrenom = nullptr, *FDiplomeID = nullptr, *FSalleId = nullptr, *FCursus = nullptr;
    TChampImportPromotionsOV *FDiplomeNom = nullptr, *FDiplomeCode = nullptr;
    TChampImportSalles *FSalleNom = nullptr, *FSalleCode = nullptr;
    TChampImportFamillesOV* FFamille = nullptr;
    TChampImportDureeOV* FDuree = nullptr;
    TChampImportDomaineOV* FSemaines = nullptr;
    TChampImportProprietaireOV* FProprietaire = nullptr;
    TChampImportPonderationOV *FPonderation = nullptr, *FPonderationT2 = nullptr;
    TChampImportInteger *FNbSeances = nullptr, *FEffectifSaisi = nullptr;
    TChampImportBoolean* FAvecAppel = nullptr;
};

}  // namespace orv
