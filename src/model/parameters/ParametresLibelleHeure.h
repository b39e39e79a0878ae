// The hour labels of the day: for every place, the clock text of its start and of its
// end ("08h00") and on which outputs each is shown (timetable and planning, screen and
// print). The labels can be generated for a whole day from a start time, and shifted
// from one place on when a time changes. Reads the time grid of the time block.
#pragma once

#include "foundation/runtime/EnsembleInteger.h"
#include "foundation/types/ChaineCourte.h"
#include "model/parameters/JourOV.h"
#include "model/parameters/ParametresBaseOV.h"

namespace orv {

class TParametresTemps;

ORV_RESOURCESTRING(ParametresLibelleHeure_RS_PlaceHorsGrille,
                   u"Libellés horaires : la place %d n'existe pas (places 0 à %d)");

// One end of a place: its label and the outputs it is shown on.
struct TypeLibelleHeure {
    TypeChaineCourte6 Libelle;
    bool VisibleEcranTarquo = false;
    bool VisibleImpressionTarquo = false;
    bool VisibleEcranPlanning = false;
    bool VisibleImpressionPlanning = false;
};

class TParametresLibelleHeure : public TParametresBaseOV {
    ORV_CLASSE(TParametresLibelleHeure, TParametresBaseOV)
public:
    enum : uint32_t {
        cCmdHoraire = 0,
        cCmdVisibleEcranTarquo = 1,
        cCmdVisibleImpressionTarquo = 2,
        cCmdVisibleEcranPlanning = 3,
        cCmdVisibleImpressionPlanning = 4
    };
    // Places of the day the table holds: 144 places and the entry after the last one,
    // which generation and shifting also write.
    static constexpr int32_t cNombreEntrees = 145;

    // The time block gives the places of a day; not owned.
    explicit TParametresLibelleHeure(const TParametresTemps* AParametresTemps);

    // Every entry cleared, then a day generated from 8 o'clock.
    void InitialiserValeurs() override;
    // "POS" and "PLA" (Cardinals), then "H" (String) or the command's Boolean ("VE",
    // "VI", "VEP", "VIP"). A place outside the table raises ERangeError.
    void AppliquerParametre(uint32_t ANumero, TDictionnaireParametres& AParametres) override;

    // "ORV_PARAM_BASES_LIBELHEURE": one row per place of the day.
    bool DeclarerStructureSQL(const TypeStructuresTables& AStructures, TStructureTable& ATable) override;
    void RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, int32_t ALigne) override;
    int32_t NombreLignesSQL() override;

    // Every accessor below raises ERangeError for a place outside 0..144.
    QString GetHoraire(TypePositionPlage APosition, int32_t APlace) const;
    // Records command 0 with the text given, and stores it cut to 6 characters, when it
    // differs from the stored label.
    void SetHoraire(TypePositionPlage APosition, int32_t APlace, const QString& AHoraire);
    bool GetVisibleEcranTarquo(TypePositionPlage APosition, int32_t APlace) const;
    void SetVisibleEcranTarquo(TypePositionPlage APosition, int32_t APlace, bool AVisible);
    bool GetVisibleImpressionTarquo(TypePositionPlage APosition, int32_t APlace) const;
    void SetVisibleImpressionTarquo(TypePositionPlage APosition, int32_t APlace, bool AVisible);
    bool GetVisibleEcranPlanning(TypePositionPlage APosition, int32_t APlace) const;
    void SetVisibleEcranPlanning(TypePositionPlage APosition, int32_t APlace, bool AVisible);
    bool GetVisibleImpressionPlanning(TypePositionPlage APosition, int32_t APlace) const;
    void SetVisibleImpressionPlanning(TypePositionPlage APosition, int32_t APlace, bool AVisible);

    // Without ADecalage, generates the labels of places APlace to the last place of the
    // day (and the entry after it) from the start time AHoraire, one place after the
    // other, with start flags on the first place of each hour and end flags on the last.
    // With ADecalage and AAvecDecalage, when both AHoraire and the label at (APosition,
    // APlace) are set, moves every label from there on by the time between them (labels
    // that are not valid times are emptied first); otherwise only that label becomes
    // AHoraire. Writes directly: nothing recorded, nothing announced. A shift from or to
    // a time of 60 minutes or more raises EConvertError before any label changes.
    void DefinirHoraires(int32_t APlace, TypePositionPlage APosition, const QString& AHoraire, bool ADecalage,
                         bool AAvecDecalage);
    // The end flags of each place become the start flags of the next one; the start of
    // the day and the end of its last place are shown everywhere. Writes directly.
    void AlignerVisibilitesFin();
    // The places of the day whose start label is shown on that screen.
    TypeEnsembleInteger PlacesVisiblesEcranTarquo() const;
    TypeEnsembleInteger PlacesVisiblesEcranPlanning() const;

    const TParametresTemps* ParametresTemps() const { return FParametresTemps; }

private:
    using TDrapeau = bool TypeLibelleHeure::*;

    int32_t PlacesParJour() const;
    // The last place of the day the table can hold.
    int32_t DernierePlaceTable() const;
    const TypeLibelleHeure& Entree(TypePositionPlage APosition, int32_t APlace) const;
    TypeLibelleHeure& Entree(TypePositionPlage APosition, int32_t APlace);
    void SetDrapeau(TDrapeau ADrapeau, uint32_t ANumero, const char16_t* ANom, TypePositionPlage APosition,
                    int32_t APlace, bool AVisible);
    void GenererHoraires(int32_t APlace, const QString& AHoraire);
    void DecalerHoraires(int32_t APlace, TypePositionPlage APosition, const QString& AHoraire);

    const TParametresTemps* FParametresTemps;
    TypeLibelleHeure FLibelles[2][cNombreEntrees];  // by end, then by place of the day
};

}  // namespace orv
