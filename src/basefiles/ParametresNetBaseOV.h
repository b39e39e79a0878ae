// The parameter content of a planning base file: a 24-byte version header, then the
// base's parameter blocks in a fixed order, a canary, the blocks added since, and a
// sized "FIN" buffer. Also the parameters proposed for a new base and the small file
// helpers the base-file manager names copies with.
//
//   header    4 x u16 version numbers (each below 256), 16 zero bytes
//   (< 8)     u32 places per day, u32 hours per day, for the time block
//   blocks    time, half-board, hour labels, sites, teacher statuses, configuration, tasks
//   canary    AB CD EF FF
//   (< 9.0.0) 20 obsolete bytes, canary again
//   (< 10.0.1) establishment header
//   (>= 9.0.0) translation changes; (>= 10.0.0) default unavailabilities, properties
//   end       u32 4, 03 'F' 'I' 'N'
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/runtime/Version.h"
#include "foundation/types/Formatter.h"
#include "model/parameters/JourOV.h"

namespace orv {

class TBaseXiOV;
class TNetBase;
class TNetBaseOV;

inline constexpr int32_t cTailleEnteteParametresBase = 24;
inline constexpr int32_t cTailleBlocObsoleteParametres = 20;
// The newest content this program reads; an older one puts the base in conversion.
inline const TypeVersion cVersionParametresBase{10, 0, 5};

// The grid a base read with its time-grid option (cOptionNetBaseConversionGrille) moves
// to: an annex of the planning base, left by whoever asks for the conversion before the
// base is read. The working days stay those read.
class TCibleConversionGrilleHoraire {
    ORV_CLASSE_RACINE(TCibleConversionGrilleHoraire, TObject)
public:
    virtual ~TCibleConversionGrilleHoraire() = default;
    int32_t PlacesParJour = 0;  // 0: the grid read is kept
    int32_t HeuresParJour = 0;
    TypeEnsembleJoursOV JoursOuvres = 0;  // 0: the working days read are kept
};

// Writes the content of ABase's blocks. The header holds the version of the data in
// memory; the base's version then becomes the writing version (when the application
// names one). Raises the formatter's writing error.
void EcrireParametresBase(IFormatter* AFormatter, TNetBaseOV* ABase);

// The parameter operations of the planning base's file object, on the base it reads or
// writes (TFichierNetBase::NetBaseCourante): nothing for a base that is not a planning
// base. The reading runs with option 0 (reading) on when it was off.
void EcrireParametresFichierOV(IFormatter* AFormatter, TNetBase* ABase);
void LireParametresFichierOV(IFormatter* AFormatter, TNetBase* ABase);

// Reads the content into ABase's blocks. Which optional parts are present follows the
// content's own header; each block reads by the base's version, which the file header
// set before. Raises EExceptionAbandonLecture: ErreurInconnue for an empty stream,
// ResterSilencieux for a short header, VersionTropAncienne for a first word of 1,
// VersionUlterieure above cVersionParametresBase; a damaged block raises its reading
// error. Option 3 (conversion) ends on exactly when the content is older than
// cVersionParametresBase. With the time-grid option, the grid read is recorded as the old
// grid (AncienneGrilleHoraire) once the half-board block is read, and the time block and
// the half-board block move to the target grid, so that the blocks and tables read after
// convert their places.
void LireParametresBase(IFormatter* AFormatter, TNetBaseOV* ABase);

// Once the base is loaded: with AConversion (the time-grid option), the time block takes
// the target grid's places and hours per day, as the reading set them.
void CompleterParametresApresChargement(TBaseXiOV* ABase, bool AConversion);

struct IParametrageCreationBase : virtual IInterface {
    ORV_INTERFACE_ID("{5B0E8C57-2F4A-4D9B-9E1C-7A3D6F2B8E41}");
    virtual TypeEnsembleJoursOV GetJoursOuvres() = 0;
    virtual int32_t GetPlacesParHeure() = 0;
    virtual int32_t GetHeuresParJour() = 0;
    virtual QString GetTexteTaches() = 0;
};

// What a new base starts with: Monday to Saturday, 2 places an hour, 10 hours a day.
// Travels whole (days u8, places per hour i32, hours per day i32, tasks text).
class TSupParametrageCreationBase : public TObjetSerialisable, public virtual IParametrageCreationBase {
    ORV_CLASSE(TSupParametrageCreationBase, TObjetSerialisable)
    ORV_INTERFACES(TObjetSerialisable, IParametrageCreationBase)
public:
    explicit TSupParametrageCreationBase(bool ALibererAZero = true);
    void Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    TypeEnsembleJoursOV GetJoursOuvres() override { return JoursOuvres; }
    int32_t GetPlacesParHeure() override { return PlacesParHeure; }
    int32_t GetHeuresParJour() override { return HeuresParJour; }
    QString GetTexteTaches() override { return TexteTaches; }

    TypeEnsembleJoursOV JoursOuvres = TypeEnsembleJoursOV(126);
    int32_t PlacesParHeure = 2;
    int32_t HeuresParJour = 10;
    QString TexteTaches;
};

// The creation parameters on a new base's time and scheduled-tasks blocks: places per
// day = hours per day x places per hour. Nothing for a base without those blocks.
void Appliquer(IParametrageCreationBase* AParametrage, TNetBaseOV* ABase);

// "Planning.orv" with "_X" gives "Planning_X.orv"; a blank suffix changes nothing.
void InsererSuffixe(const QString& ASuffixe, QString& ANomFichier);
// Inserts "_V_" and the version's first three numbers joined by "_".
void SuffixeVersion(const TypeVersion& AVersion, QString& ANomFichier);
// Copies a file on disk; an existing destination is replaced only when AEcraser is 1.
// Never raises: false when the destination may not be replaced or the copy fails, and
// then nothing is left under the destination.
bool CopierFichier(const QString& ASource, const QString& ADestination, int32_t AEcraser);

}  // namespace orv
