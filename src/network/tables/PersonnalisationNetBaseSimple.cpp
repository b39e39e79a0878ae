/*
 * Supplies a base with its file object, work session and readable formats, taking the file library
 * from the extension registry at each call, so nothing is cached between calls.
 */
#include "network/tables/PersonnalisationNetBaseSimple.h"

#include "foundation/runtime/Extensions.h"
#include "persistance/SessionDeTravail.h"

namespace orv {

TPersonnalisationNetBaseSimple::TPersonnalisationNetBaseSimple(uint8_t AGenreProduit,
                                                               TypeVersion AVersionFormats,
                                                               TCreationFichier ACreationFichier)
    : TObjetInterfacable(true),
      FGenreProduit(AGenreProduit),
      FVersionFormats(std::move(AVersionFormats)),
      FCreationFichier(std::move(ACreationFichier)) {}

Ref<IFichierNetBaseComplet> TPersonnalisationNetBaseSimple::CreerFichier(TNetBase*) {
    // The given function has priority, and its result is returned even when it is nil, without
    // falling back on the library.
    if (FCreationFichier) return FCreationFichier();
    Ref<IFabriqueFichiersNetBase> fabrique = ExtensionEnregistree<IFabriqueFichiersNetBase>();
    return fabrique ? fabrique->CreerFichier(FGenreProduit) : nullptr;
}

Ref<ISessionDeTravail> TPersonnalisationNetBaseSimple::CreerSessionDeTravail(
    TMulticastEventsManager* AGestionnaire, TNetBase*, IControleBase*) {
    // The base and its control are not passed on; the session gets the events manager alone.
    return Ref<ISessionDeTravail>(Creer<TNetSessionDeTravail>(AGestionnaire, nullptr));
}

// FCreationFichier plays no part here: the formats come from the library even when the file object
// does not.
Ref<IListeNetFormatterClass> TPersonnalisationNetBaseSimple::GetListeFormats() {
    Ref<IFabriqueFichiersNetBase> fabrique = ExtensionEnregistree<IFabriqueFichiersNetBase>();
    return fabrique ? fabrique->CreerListeFormats(FGenreProduit, FVersionFormats) : nullptr;
}

}  // namespace orv
