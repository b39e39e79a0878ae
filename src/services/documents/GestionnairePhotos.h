// The server's own work on students' photos, through the photo services of a planning
// base's proxy list (the planning in service unless told another): a photo read as a
// picture, a picture file reduced to a bounded JPEG and sent, photos deleted, the
// students that have one. Failures come back as none, False or empty, save deletion's.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "foundation/runtime/DynArray.h"
#include "foundation/runtime/ResourceString.h"
#include "model/interfaces/ContexteAppel.h"
#include "services/documents/ImagesPhotos.h"

namespace orv {

class TBaseXiOV;
class TListeProxiesServicesInvocables;

ORV_RESOURCESTRING(UtilitaireOV_GestionPhotos_RS_ErreurReduction,
                   u"Erreur lors de la réduction de la photo. Veuillez réduire la taille de vos photos.");

class TGestionnairePhotos {
public:
    // Bounds of a stored photo.
    static constexpr int cHauteurMax = 300;       // in pixels
    static constexpr int cLargeurMax = 233;       // in pixels
    static constexpr int64_t cTailleMax = 40960;  // in bytes
    static constexpr int cQualite = 80;

    // On ABase's services; nil: the planning base in service (GetBaseXiOV).
    explicit TGestionnairePhotos(TBaseXiOV* ABase = nullptr);

    // None for student 0, without the photo service, or when the photo cannot be read.
    std::optional<TPhotoJpeg> GetPhotoEleveNumero(uint32_t ANumeroEleve);
    // The picture replaces the student's photo (Retoucher); False without a picture or
    // when the service raised.
    bool SetPhotoEleveNumero(uint32_t ANumeroEleve, const TPhotoJpeg* APhoto);
    // The picture file loaded as a JPEG of quality 80, reduced to the bounds above when
    // ARedimensionner, then sent: Modifier when the student has a photo, else Creer. False
    // when the file gives no picture or the service raised; a picture too large for memory
    // also shows the reduction's error through the simple-message handlers.
    bool SetPhotoEleveNumero(uint32_t ANumeroEleve, const QString& ANomFichier, bool ARedimensionner);
    // SupprimerTableau, going on past errors; True. Raises what the service raises (no
    // photo service among them).
    bool SupprimerPhotos(const TCardinalDynArray& APhotos);
    // The students of the array that have a photo, in order; empty without the server
    // interface or on failure.
    TCardinalDynArray GetElevesAvecPhoto(const TCardinalDynArray& AEleves);

private:
    TListeProxiesServicesInvocables* Liste() const;
    // The call under way on that base, which the photo services are called in.
    const TContexteAppel& Appel() const;

    TBaseXiOV* FBase;  // not owned; nil: the one in service when called
};

}  // namespace orv
