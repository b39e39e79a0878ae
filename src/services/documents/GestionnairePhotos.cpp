/*
 * Reads, replaces and deletes students' photos by calling the photo services locally, under the
 * context of the current call. The reading and storing methods go through AppelerServiceLocal,
 * which runs their lambda on the service and gives the fallback value passed to it (no photo,
 * false or an empty list) in the cases cRepliPhotos covers. Deletion has no such fallback, so its
 * exceptions reach the caller. Pictures travel to and from the services as streams of JPEG bytes.
 */
#include "services/documents/GestionnairePhotos.h"

#include <new>

#include "foundation/runtime/MessageSimple.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Photo.h"
#include "model/schema/BaseXiOV.h"

namespace orv {

namespace {

// The screens hand over a student's number and read false, or no photo, as not done: a
// refusal of the photo service or a student that is no longer a row answers so.
constexpr auto cRepliPhotos = TypeRepliAppelLocal::SurRefusOuArticleAbsent;

// The result owns the stream; callers lend it to a service through get(), so it must live until
// that call returns.
Possede<TFluxSerialisable> FluxDe(const QByteArray& AOctets) {
    auto flux = CreerPossede<TFluxSerialisable>(false);
    flux->Flux().Charger(AOctets);
    return flux;
}

}  // namespace

TGestionnairePhotos::TGestionnairePhotos(TBaseXiOV* ABase) : FBase(ABase) {}

// The base is chosen at each call: an object built with a null base follows whichever one
// GetBaseXiOV gives at that moment. The result is null when there is none.
TListeProxiesServicesInvocables* TGestionnairePhotos::Liste() const {
    TBaseXiOV* base = FBase ? FBase : GetBaseXiOV();
    return base ? base->ProxiesServices() : nullptr;
}

const TContexteAppel& TGestionnairePhotos::Appel() const {
    return ContexteEnCours();
}

std::optional<TPhotoJpeg> TGestionnairePhotos::GetPhotoEleveNumero(uint32_t ANumeroEleve) {
    if (ANumeroEleve == 0 || !ServiceDeLaBase<IServicePhoto>(Liste())) return std::nullopt;
    return AppelerServiceLocal<IServicePhotoServeur, cRepliPhotos>(
        Liste(), Appel(), std::optional<TPhotoJpeg>(),
        [&](IServicePhotoServeur& s) -> std::optional<TPhotoJpeg> {
            TFluxSerialisable* lu = nullptr;
            s.LirePhoto(ANumeroEleve, lu);
            // Takes ownership of the raw stream at once, so that every return below frees it. A
            // null or empty stream counts as no photo.
            const Possede<TFluxSerialisable> flux(lu);
            if (!flux || flux->Flux().Size() == 0) return std::nullopt;
            TPhotoJpeg photo;
            photo.Octets = flux->Flux().Donnees();
            try {
                photo.Image = platform::DecoderJpeg(photo.Octets);
            } catch (const platform::ImageIllisible&) {
                // Stored bytes that are no JPEG picture are no photo.
                return std::nullopt;
            }
            return photo;
        });
}

bool TGestionnairePhotos::SetPhotoEleveNumero(uint32_t ANumeroEleve, const TPhotoJpeg* APhoto) {
    if (!APhoto) return false;
    return AppelerServiceLocal<IServicePhoto, cRepliPhotos>(Liste(), Appel(), false, [&](IServicePhoto& s) {
        TBaseXiOV* base = FBase ? FBase : GetBaseXiOV();
        const uint32_t photo = base->ObjetRequis<TXiPhoto>()->ChercherPhotoDeEleve(ANumeroEleve);
        // The temporary stream lives until the end of this statement, hence throughout the call.
        s.Retoucher(photo, FluxDe(APhoto->Octets).get());
        return true;
    });
}

bool TGestionnairePhotos::SetPhotoEleveNumero(uint32_t ANumeroEleve, const QString& ANomFichier,
                                              bool ARedimensionner) {
    // The picture is loaded and reduced before the service is called, so a failure here leaves the
    // stored photo as it was.
    std::optional<TPhotoJpeg> photo;
    try {
        photo = ChargerPhotoJpeg(ANomFichier, cQualite);
        if (!photo) return false;
        if (ARedimensionner) ReduirePhotoJpeg(*photo, cHauteurMax, cLargeurMax, cTailleMax, cQualite);
    } catch (const EOutOfResources&) {
        // The person who chose the picture learns why it was not taken.
        MessageSimple(true, LoadResString(UtilitaireOV_GestionPhotos_RS_ErreurReduction), QString(),
                      MS_Erreur, MS_BoutonsOK);
        return false;
    }
    return AppelerServiceLocal<IServicePhoto, cRepliPhotos>(Liste(), Appel(), false, [&](IServicePhoto& s) {
        TBaseXiOV* base = FBase ? FBase : GetBaseXiOV();
        const uint32_t existante = base->ObjetRequis<TXiPhoto>()->ChercherPhotoDeEleve(ANumeroEleve);
        const auto flux = FluxDe(photo->Octets);
        // Zero means the student has no photo yet. If student 12 has photo 40, row 40 is modified;
        // if the search gives 0, a photo is created for student 12.
        if (existante) {
            s.Modifier(existante, ANomFichier, flux.get());
        } else {
            TNumero<TXiPhoto> cree;
            s.Creer(ANumeroEleve, ANomFichier, flux.get(), cree);
        }
        return true;
    });
}

bool TGestionnairePhotos::SupprimerPhotos(const TCardinalDynArray& APhotos) {
    TListeProxiesServicesInvocables* liste = Liste();
    if (!liste) throw EArgumentException(u"TGestionnairePhotos.SupprimerPhotos: aucune base"_qs);
    // A photo that fails does not stop the others, and the call's result is not read: true means
    // that the call ended without an exception, not that each photo was deleted.
    ServiceLocalRequis<IServicePhoto>(*liste, Appel())
        ->SupprimerTableau(APhotos, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    return true;
}

TCardinalDynArray TGestionnairePhotos::GetElevesAvecPhoto(const TCardinalDynArray& AEleves) {
    return AppelerServiceLocal<IServicePhotoServeur, cRepliPhotos>(
        Liste(), Appel(), TCardinalDynArray(), [&](IServicePhotoServeur& s) {
            TBooleanDynArray avec;
            s.FiltrerTableauRessourceAvecPhoto(AEleves, avec);
            TCardinalDynArray eleves;
            // The flags match the students by position: 12, 15, 18 with true, false, true gives
            // 12, 18, in the order received. The loop stops at the shorter array.
            for (qsizetype i = 0; i < AEleves.size() && i < avec.size(); ++i)
                if (avec[i]) eleves.push_back(AEleves[i]);
            return eleves;
        });
}

}  // namespace orv
