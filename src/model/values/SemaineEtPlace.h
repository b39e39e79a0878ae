// A moment of the planning year in the week grid: a week (1 to 52) and a place within it,
// and closed ranges of such places, with their order, stepping, dates and texts. The
// values keep no copy of the grid: they ask the parameters object they are bound to,
// which reads the base's live time and hour-label blocks, so a change of the grid is seen
// at once by every value. The base's factory owns that object and hands out bound values;
// they must not be used once the factory is gone.
#pragma once

#include <QString>
#include <compare>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/ResourceString.h"
#include "foundation/types/TypeDesc.h"
#include "model/parameters/JourOV.h"

namespace orv {

class TParametresTemps;
class TParametresLibelleHeure;
class TRequetesParametresTemps;

ORV_RESOURCESTRING(SemaineEtPlace_RS_PlaceHorsSemaine,
                   u"Semaine et place : la place %d n'est pas dans la semaine (places 0 à %d)");
ORV_RESOURCESTRING(SemaineEtPlace_RS_SansParametres, u"Semaine et place : valeur sans grille horaire");
// Date patterns: the start of a place, with or without its articles.
ORV_RESOURCESTRING(SemaineEtPlace_RS_DateLeA, u"\"le\" dd/mm à h\"h\"nn");
ORV_RESOURCESTRING(SemaineEtPlace_RS_Date, u"dd/mm h\"h\"nn");
// A range: with day names on the same day, then on two days; without day names, the same.
ORV_RESOURCESTRING(SemaineEtPlace_RS_JourMemeJour, u"%s %s à %s");
ORV_RESOURCESTRING(SemaineEtPlace_RS_JourMemeJourDebut, u"dd/mm \"de\" h\"h\"nn");
ORV_RESOURCESTRING(SemaineEtPlace_RS_JourMemeJourFin, u"h\"h\"nn");
ORV_RESOURCESTRING(SemaineEtPlace_RS_JourDuAu, u"Du %s %s au %s %s");
ORV_RESOURCESTRING(SemaineEtPlace_RS_JourDuAuDebut, u"dd/mm \"à\" h\"h\"nn");
ORV_RESOURCESTRING(SemaineEtPlace_RS_JourDuAuFin, u" dd/mm \"à\" h\"h\"nn");
ORV_RESOURCESTRING(SemaineEtPlace_RS_MemeJour, u"%s %s");
ORV_RESOURCESTRING(SemaineEtPlace_RS_MemeJourDebut, u"\"Le\" dd/mm \"de\" h\"h\"nn");
ORV_RESOURCESTRING(SemaineEtPlace_RS_MemeJourFin, u"\"à\" h\"h\"nn");
ORV_RESOURCESTRING(SemaineEtPlace_RS_DuAu, u"%s %s");
ORV_RESOURCESTRING(SemaineEtPlace_RS_DuAuDebut, u"\"Du\" dd/mm \"à\" h\"h\"nn");
ORV_RESOURCESTRING(SemaineEtPlace_RS_DuAuFin, u"\"au\" dd/mm \"à\" h\"h\"nn");

// A week of the year, 1 to 52 (0 in a blank value).
using TypeIntervalleDomaineHebdomadaire = uint8_t;

using TIntegerFunction = std::function<int32_t()>;
using TDateTimeFunction = std::function<TDateTime()>;
using TFuncGetStrLibelleHeures = std::function<QString(TypePositionPlage APosition, int32_t APlace)>;
using TFuncPlaceDansLaGrilleEnJourOV = std::function<int(int32_t APlace)>;

// What the values ask of the grid, each answered at the moment of the call.
struct TParametresSemaineEtPlace {
    TIntegerFunction PlacesParSemaine;
    TDateTimeFunction PremiereDate;          // the first day of week 1
    TFuncGetStrLibelleHeures LibelleHeures;  // of a place of the day
    TIntegerFunction PlacesParJour;
    TFuncPlaceDansLaGrilleEnJourOV FuncPlaceDansLaGrilleEnJourOV;  // 1 Monday to 7 Sunday
    const TJoursOuvres* FJoursOuvres = nullptr;                    // not owned
};

// One place of one week. Copied whole; ordered by week, then place.
struct TypeSemaineEtPlace {
    const TParametresSemaineEtPlace* Parametres = nullptr;  // not owned
    int32_t Place = 0;  // in the week: working day rank x places per day + place of the day
    TypeIntervalleDomaineHebdomadaire Semaine = 0;

    void Initialize(TypeIntervalleDomaineHebdomadaire ASemaine, int32_t APlace,
                    const TParametresSemaineEtPlace* AParametres);
    // The week counts whole weeks between the first date and ADate either way, plus one,
    // at most 52; the place adds the places of every working day of that week begun before
    // ADate. So midnight gives its own day's first place, a later time the next working
    // day's, and a date past week 52 a place beyond the week.
    void Initialize(TDateTime ADate, const TParametresSemaineEtPlace* AParametres);

    // The parameters are never compared.
    friend bool operator==(const TypeSemaineEtPlace& a, const TypeSemaineEtPlace& b) {
        return a.Semaine == b.Semaine && a.Place == b.Place;
    }
    friend std::strong_ordering operator<=>(const TypeSemaineEtPlace& a, const TypeSemaineEtPlace& b) {
        if (a.Semaine != b.Semaine) return a.Semaine <=> b.Semaine;
        return a.Place <=> b.Place;
    }

    // AValue places forward or back, across weeks and past the ends of the year; nothing
    // for a count of 0 or less. Raises when the value is not bound.
    void IncPlace(int32_t AValue);
    void DecPlace(int32_t AValue);
    // From the first place of week 1, from 0.
    int32_t EnPlaceAnnuele() const;
    bool EstDernierePlaceDeLAnnee() const;
    // The moment the place starts or ends: its day in the week and the clock time of its
    // hour label (midnight when the label is not a time). Raises ERangeError when the
    // place is not in the week.
    TDateTime ToDateTime(TypePositionPlage APoitionPlace) const;
    // "le 12/03 à 8h00", or "12/03 8h00". Raises as ToDateTime.
    QString ToString(bool AAvecArticles_LeA) const;

    // The grid; raises when the value is not bound.
    const TParametresSemaineEtPlace& Grille() const;
};

// The places from Du to Au, both included.
struct TypeIntervalSemaineEtPlace {
    const TParametresSemaineEtPlace* FParametres = nullptr;  // not owned
    TypeSemaineEtPlace Du;
    TypeSemaineEtPlace Au;

    void Initialize(TypeIntervalleDomaineHebdomadaire ASemaineDu, int32_t APlaceDu,
                    TypeIntervalleDomaineHebdomadaire ASemaineAu, int32_t APlaceAu,
                    const TParametresSemaineEtPlace* AParametres);
    // Binds the interval and both ends, leaving weeks and places alone.
    void AffecterParametres(const TParametresSemaineEtPlace* AParametres);

    friend bool operator==(const TypeIntervalSemaineEtPlace& a, const TypeIntervalSemaineEtPlace& b) {
        return a.Du == b.Du && a.Au == b.Au;
    }

    // They share at least one place.
    static bool Intersects(const TypeIntervalSemaineEtPlace& AInterval1,
                           const TypeIntervalSemaineEtPlace& AInterval2);
    // One begins at the place right after the other's last, in either order; an end at
    // the last place of the year is followed by nothing. Overlaps are not contiguous.
    static bool AreContiguous(const TypeIntervalSemaineEtPlace& AInterval1,
                              const TypeIntervalSemaineEtPlace& AInterval2);
    // The later start (the second's on a tie) and the earlier end, unchecked: for
    // intervals that do not intersect, Du lies after Au.
    static TypeIntervalSemaineEtPlace GetIntersection(const TypeIntervalSemaineEtPlace& AInterval1,
                                                      const TypeIntervalSemaineEtPlace& AInterval2);
    bool FullyContains(const TypeIntervalSemaineEtPlace& AInterval) const;
    int32_t DureeEnPlaces() const;
    // "Lun. 12/03 de 8h00 à 10h00", "Du Lun. 12/03 à 8h00 au Mar.  13/03 à 10h00",
    // "Le 12/03 de 8h00 à 10h00" or "Du 12/03 à 8h00 au 13/03 à 10h00"; the one-day forms
    // only with AIgnorerDuAuSiMemeJour. Raises as TypeSemaineEtPlace::ToDateTime.
    QString ToString(bool AIgnorerDuAuSiMemeJour, bool AEnMinuscule, bool AAvecLibelleJour) const;
};

// One per planning base: owns the parameters object bound to the base's blocks.
class TFactoryTypeSemaineEtPlace {
    ORV_CLASSE_RACINE(TFactoryTypeSemaineEtPlace, TObject)
public:
    // The blocks and the query are the base's, not owned; they must outlive the factory.
    TFactoryTypeSemaineEtPlace(TParametresTemps* AParametresTemps,
                               TParametresLibelleHeure* AParametreLibelleHeure,
                               TRequetesParametresTemps* ARequetesParametresTemps);
    virtual ~TFactoryTypeSemaineEtPlace();
    TFactoryTypeSemaineEtPlace(const TFactoryTypeSemaineEtPlace&) = delete;
    TFactoryTypeSemaineEtPlace& operator=(const TFactoryTypeSemaineEtPlace&) = delete;

    const TParametresSemaineEtPlace* ParametresSemaineEtPlace() const {
        return FParametresSemaineEtPlace.get();
    }

    // Week 0, place 0.
    TypeSemaineEtPlace GetSemaineEtPlace() const;
    TypeSemaineEtPlace GetSemaineEtPlace(TypeIntervalleDomaineHebdomadaire ASemaine, int32_t APlace) const;
    TypeSemaineEtPlace GetSemaineEtPlace(TDateTime ADateTime) const;
    // All weeks and places 0.
    TypeIntervalSemaineEtPlace GetIntervalSemaineEtPlace() const;
    TypeIntervalSemaineEtPlace GetIntervalSemaineEtPlace(TypeIntervalleDomaineHebdomadaire ASemaineDu,
                                                         int32_t APlaceDu,
                                                         TypeIntervalleDomaineHebdomadaire ASemaineAu,
                                                         int32_t APlaceAu) const;
    TypeIntervalSemaineEtPlace GetIntervalSemaineEtPlace(TDateTime ADu, TDateTime AAu) const;
    TypeIntervalSemaineEtPlace GetIntersectionIntervals(const TypeIntervalSemaineEtPlace& AInterval1,
                                                        const TypeIntervalSemaineEtPlace& AInterval2) const;

private:
    std::unique_ptr<TParametresSemaineEtPlace> FParametresSemaineEtPlace;
    TParametresTemps* FParametresTemps;
    TParametresLibelleHeure* FParametreLibelleHeure;
};

}  // namespace orv
