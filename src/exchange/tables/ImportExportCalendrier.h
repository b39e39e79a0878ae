// The calendars' table of the catalogue: one line per filled period of each calendar; the
// import fills a calendar's periods in the order of its consecutive lines. Also the
// calendar look-ups that the courses' import uses to read "<calendar>period".
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "exchange/engine/ChampsImportExport.h"
#include "exchange/planning/ChampsOV.h"
#include "exchange/planning/ExportUtilitaires.h"
#include "exchange/planning/ImportExportOV.h"
#include "foundation/types/TypeDomaine.h"

namespace orv {

class TRechercheCreationOV;

// The codes an import of calendars hands its caller's handler, beside the engine's.
inline constexpr TypeCodeValidationImportExport CVIE_CalendrierIntrouvable = 100;  // neither found nor made
inline constexpr TypeCodeValidationImportExport CVIE_CalendrierRefuse = 101;       // its write refused

// --- Look-ups on the base's calendars (they move no cursor, so none is restored) ---

// The calendar whose name is exactly ANom; 0 when none.
uint32_t TrouverCalendrierParNom(TBaseXiOV& ABase, const QString& ANom);
// The weeks of the period APeriode (trimmed, case ignored) of calendar ACalendrier; false
// and an empty set when either is unknown.
bool DomaineDePeriodeDeCalendrier(TBaseXiOV& ABase, const QString& ACalendrier, const QString& APeriode,
                                  TypeDomaine& ADomaine);
// 5 with AToutes; otherwise the number of the calendar's periods that have weeks.
int NombrePeriodesDuCalendrier(TBaseXiOV& ABase, uint32_t ACalendrier, bool AToutes);
// "<calendar>period" split (trimmed); false unless both parts are non-empty.
bool DecouperPeriodeDeCalendrier(const QString& ATexte, QString& ACalendrier, QString& APeriode);

class TExportCalendrier : public TExportOV {
public:
    using TExportOV::TExportOV;

    void DeclarerChamps() override;
    void InitialiserExport(TCibleExport& ACible) override;
    bool ProchainTupleExport(TCibleExport& ACible, TCorrespondanceExport& ACorresp) override;
    TypeListeString GetNomRefChampsParNomColonneAffichage(const QString& ANomColonne) override;

    static TListeViewImportExportChamps ConstruireListeViewChamps(bool ASurModeAutomatique);

private:
    // The numbers (0 to 4) of the filled periods of calendar AIndex of the list.
    void PeriodesDuCalendrier(size_t AIndex);

    std::vector<uint32_t> FListeCalendriers;
    std::vector<int> FPeriodes;  // filled periods of the current calendar
    size_t FNumSsLigne = 0;      // index in FPeriodes of the next line
    TChampExportString *FNumero = nullptr, *FNom = nullptr, *FPeriode = nullptr, *FDomaine = nullptr;
};

class TImportCalendrier : public TImportOV {
public:
    using TImportOV::TImportOV;
    ~TImportCalendrier() override;

    void DeclarerChamps() override;
    void InitialiserImport(TCorrespondanceImport& ACorresp) override;
    // In a dry run every line is accepted. Otherwise false when the calendar can be neither
    // found nor made, when its write is refused, or for a sixth line of one calendar.
    bool ValiderTuple(int ANumeroLigne, TCorrespondanceImport& ACorresp,
                      const TypeHandlerImportExport& AHandlerErreur) override;
    void ValiderEtTransfererImport(const TypeHandlerImportExport&, TCorrespondanceImport&) override {}

    static const std::vector<TypeViewImportExportPRS>& ListeViewChamps();

private:
    std::unique_ptr<TRechercheCreationOV> FRecherche;
    TChampImportString *FCal = nullptr, *FPeriode = nullptr;
    TChampImportDomaineOV* FSemaine = nullptr;
    QString FLibellePrecedent;
    bool FPremiereLigne = true;
    int FNumeroDomaine = 0;  // the period slot the line fills, 0 to 4 (past 4: none)
};

}  // namespace orv
