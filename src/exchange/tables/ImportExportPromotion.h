// The degree groups' table of the catalogue: the export walks the resource-relation table
// and writes one line per degree group and per TD or Option part, numbered so that a
// part's line shows its degree group and partition ("3.1.2"); the import finds or creates
// degree groups, partitions, TDs and options from the name forms "L1", "<L1>Anglais" and
// "<L1><Groupe TP>TP1", and changes only what differs, through the services.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "exchange/engine/ChampsImportExport.h"
#include "exchange/planning/ChampsOV.h"
#include "exchange/planning/ExportUtilitaires.h"
#include "exchange/planning/ImportExportOV.h"
#include "exchange/tables/ImportPersonne.h"

namespace orv {

class TRechercheCreationOV;
struct TypeRelationRessources;

// A composite import field of those fields, in that order.
std::unique_ptr<TChampImportComposite> CompositeImport(
    std::vector<std::unique_ptr<TChampImportExport>> AChamps, const QString& ANom, bool AObligatoire);
template <class... C>
std::unique_ptr<TChampImportComposite> CompositeImport(const QString& ANom, bool AObligatoire,
                                                       std::unique_ptr<C>... AChamps) {
    std::vector<std::unique_ptr<TChampImportExport>> l;
    (l.push_back(std::move(AChamps)), ...);
    return CompositeImport(std::move(l), ANom, AObligatoire);
}

// The six occupation rows, left as empty slots in automatic mode.
bool EstColonneOccupation(const QString& ANom);
// The rows as the dialogs show them, the occupation rows as empty slots in automatic mode.
TListeViewImportExportChamps ListeViewSansOccupations(const std::vector<TypeViewImportExportPRS>& ALignes,
                                                      bool ASurModeAutomatique);
// The lines the families of the resource need one per line, one at least.
int NombreLignesFamilles(TChampExportFamillesOV& AFamilles, uint32_t ARessource);
// The identifiers of the students of the resource over the whole year.
QStringList IdentifiantsElevesDeRessource(TBaseXiOV& ABase, uint32_t ARessource);

// The entries of the resource-relation table whose whole is of genre AGenre, in the order
// an export walks them: every entry in the order of all entries (ATous), else the visible
// and extracted ones in theirs.
std::vector<uint32_t> RelationsPourExport(TBaseXiOV& ABase, TypeGenreRessource AGenre, bool ATous);

// The degree group, TD or Option that the name ANom and the code ACode (nil or unmapped:
// none) designate, found or created with its missing pieces through the services; 0 when
// the text names a group, lacks a name, or a creation is refused. An Option named without
// partition goes to the degree group's unnamed partition, made when missing.
uint32_t TrouverOuCreerPromotionOuPartie(TBaseXiOV& ABase, TRechercheCreationOV& ARecherche,
                                         TChampImportDiplomeOV& ANom, TChampImportDiplomeOV* ACode,
                                         TypeCreationsPromotion& ACrees);
// The name and the code of its genre that ANom and ACode give for a resource of genre
// AGenre: the degree-group parts for a degree group, the part parts for a TD or Option.
void NomCodePourGenre(TChampImportDiplomeOV& ANom, TChampImportDiplomeOV* ACode, TypeGenreRessource AGenre,
                      QString& ANomDonne, QString& ACodeDonne);
// The report's kind of a creation: "Diplome", else "Partition", else "TD" or "Option".
QString EntiteCreee(const TypeCreationsPromotion& ACrees, TypeGenreRessource AGenrePartie);

class TExportPromotion : public TExportOV {
public:
    using TExportOV::TExportOV;

    void DeclarerChamps() override;
    void InitialiserExport(TCibleExport& ACible) override;
    bool ProchainTupleExport(TCibleExport& ACible, TCorrespondanceExport& ACorresp) override;
    TypeListeString GetNomRefChampsParNomColonneAffichage(const QString& ANomColonne) override;

    // The 24 rows and the three columns of the degree group's sub-fields; in automatic mode
    // the occupation rows are empty slots.
    static TListeViewImportExportChamps ConstruireListeViewChamps(bool ASurModeAutomatique);

    // "%d" for a degree group (APartition 0), else "%d.%d.%d"; with ASousLigne > 0,
    // ".%3.3d" of it after.
    static QString Numero(int ADiplome, int APartition, int APartie, int ASousLigne);

private:
    void RemplirLigne(uint32_t ARessource, TCibleExport& ACible, TCorrespondanceExport& ACorresp);
    void ViderSaufNumeroEtFamilles();

    std::vector<uint32_t> FRelations;  // the walk, in its order
    size_t FRang = 0;                  // the next entry of the walk
    uint32_t FRessource = 0;           // the resource of the current lines
    uint32_t FClasse = 0;              // the degree group of the current lines
    int FCptSsLigne = 1, FNbLignes = 1;
    uint32_t FPartition = 0;
    int FCptPartition = 0, FCptTDOption = 1;
    TChampExportString *FNumero = nullptr, *FCalendrier = nullptr;
    TChampExportPromotions* FPromotion = nullptr;
    TChampExportLibelleClasseOV* FLibLong = nullptr;
    TChampExportInteger *FEffSaisi = nullptr, *FEffCalc = nullptr, *FNbEns = nullptr;
    TChampExportDureeOV *FMHJ = nullptr, *FMHH = nullptr;
    TChampExportListeSimple* FIdEleve = nullptr;
    TChampExportFamillesOV* FFamilles = nullptr;
    TChampExportCursusOV *FCodeCursus = nullptr, *FNomCursus = nullptr, *FCalCursus = nullptr;
};

class TImportPromotion : public TImportPersonneOV {
public:
    using TImportPersonneOV::TImportPersonneOV;

    void DeclarerChamps() override;
    // In a dry run every line is accepted. Otherwise false when no degree group, TD or
    // Option is found or made, or when a change of identifier, record or long label is
    // refused; what the line created before stays.
    bool ValiderTuple(int ANumeroLigne, TCorrespondanceImport& ACorresp,
                      const TypeHandlerImportExport& AHandlerErreur) override;

    static const std::vector<TypeViewImportExportPRS>& ListeViewChamps();

private:
    bool MettreAJour(uint32_t ARessource, const TCorrespondanceImport& ACorresp, bool& AModifie);
    void AffecterCursus(uint32_t ARessource, uint32_t ACalendrier, const TCorrespondanceImport& ACorresp);

    // The identifier is the inherited FIdent ("ID_EXT").
    TChampImportString *FNewId = nullptr, *FLibLong = nullptr, *FCalend = nullptr;
    TChampImportDiplomeOV *FNomPromo = nullptr, *FCodePromo = nullptr;
    TChampImportInteger* FEffectif = nullptr;
    TChampImportDureeOV *FMHJ = nullptr, *FMHH = nullptr;
    TChampImportListe *FCursusCod = nullptr, *FCursusNom = nullptr, *FCursusPer = nullptr;
};

}  // namespace orv
