// The time grid of the planning year: the first date of week 1, the locked weeks, the
// working days and the places (time slots) of a day. Places of the week are numbered
// from 0, working day after working day (day rank x places per day + place within the
// day); the number of places of the week itself stands for a course not placed.
#pragma once

#include <memory>

#include "model/parameters/JourOV.h"
#include "model/parameters/ParametresBaseOV.h"
#include "xi/BaseXi.h"

namespace orv {

class TParametresTemps : public TParametresBaseOV {
    ORV_CLASSE(TParametresTemps, TParametresBaseOV)
public:
    // The command of each persistent parameter.
    enum : uint32_t {
        cCmdPremiereDate = 0,
        cCmdDomaineVerrouillage = 1,
        cCmdClotureAutomatique = 2,
        cCmdDateMajSMS = 3,
        cCmdPlacesParJour = 4,
        cCmdHeuresParJour = 5
    };
    // The tag under which a change of the first date is announced.
    static inline const QString cTagPremiereDate = QStringLiteral("PREMDATE");

    TParametresTemps();
    ~TParametresTemps() override;

    // The first date is the Monday of the current week; the working days are kept.
    void InitialiserValeurs() override;
    void AppliquerParametre(uint32_t ANumero, TDictionnaireParametres& AParametres) override;

    // "ORV_PARAM_BASES_TEMPS": one row, the working days as their names.
    bool DeclarerStructureSQL(const TypeStructuresTables& AStructures, TStructureTable& ATable) override;
    void RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, int32_t ALigne) override;

    TDateTime PremiereDate() const { return FPremiereDate; }
    TypeDomaine DomaineVerrouillage() const { return FDomaineVerrouillage; }
    bool ClotureAutomatique() const { return FClotureAutomatique; }
    TDateTime DateMajSMS() const { return FDateMajSMS; }
    int32_t PlacesParJour() const { return FPlacesParJour; }
    int32_t HeuresParJour() const { return FHeuresParJour; }
    // Owned by the block; changed directly by the readers of the base, never by a command.
    TJoursOuvres* JoursOuvres() const { return FJoursOuvres.get(); }

    void SetPremiereDate(TDateTime AValeur);
    void SetDomaineVerrouillage(const TypeDomaine& AValeur);
    void SetClotureAutomatique(bool AValeur);
    void SetDateMajSMS(TDateTime AValeur);
    // Not checked: callers keep 1 <= places <= 144 and hours >= 1.
    void SetPlacesParJour(int32_t AValeur);
    void SetHeuresParJour(int32_t AValeur);

    // The date of the last working day of week 52.
    TDateTime DerniereDate() const;
    int32_t NombrePlacesSemaine() const;
    int32_t PlaceIndefinie() const { return NombrePlacesSemaine(); }
    int32_t DernierePlaceSemaine() const { return NombrePlacesSemaine() - 1; }
    int32_t DernierePlaceJour() const { return FPlacesParJour - 1; }
    // 0 when no hour per day is set, rather than a division by zero.
    int32_t PlacesParHeure() const { return FHeuresParJour ? FPlacesParJour / FHeuresParJour : 0; }
    // The 32-bit word of a week bitmap that holds the bit of the unplaced value, and
    // the words of such a bitmap.
    int32_t IndiceDernierMotPlaces() const { return NombrePlacesSemaine() / 32; }
    int32_t NombreMotsPlaces() const { return IndiceDernierMotPlaces() + 1; }

private:
    TDateTime FPremiereDate = 0;
    TypeDomaine FDomaineVerrouillage;
    bool FClotureAutomatique = false;
    TDateTime FDateMajSMS = 0;
    int32_t FPlacesParJour = 20;
    int32_t FHeuresParJour = 10;
    std::unique_ptr<TJoursOuvres> FJoursOuvres;
};

// Questions on the time grid. Holds the base's time block, not owned.
class TRequetesParametresTemps : public TRequetesXi {
    ORV_CLASSE(TRequetesParametresTemps, TRequetesXi)
public:
    explicit TRequetesParametresTemps(TParametresTemps* AParametresTemps)
        : FParametresTemps(AParametresTemps) {}

    // The day of a grid place: the working day of rank APlace / places per day;
    // Monday for a place beyond the last working day.
    int PlaceDansLaGrilleEnJourOV(int32_t APlace) const;

private:
    TParametresTemps* FParametresTemps;
};

}  // namespace orv
