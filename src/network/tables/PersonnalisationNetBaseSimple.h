// The customisation of a base the product adds nothing to, beyond its kind, the newest
// version it reads and, where the base-file library's will not do, its file object.
#pragma once

#include <functional>

#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/runtime/Version.h"
#include "persistance/NetBase.h"

namespace orv {

// No patches, nothing run after a read, at publishing or before unloading, a plain work
// session, the copy identifier kept. The file object and the readable formats are the
// base-file library's for the kind of base; both nil when the program does not link it.
class TPersonnalisationNetBaseSimple : public TObjetInterfacable, public virtual IPersonnalisationNetBase {
    ORV_INTERFACES(TObjetInterfacable, IPersonnalisationNetBase)
public:
    using TCreationFichier = std::function<Ref<IFichierNetBaseComplet>()>;

    // AGenreProduit: the kind of base (TypeProduitKestrany); AVersionFormats: the newest
    // version read. ACreationFichier, when given, makes the file object in place of the
    // base-file library.
    TPersonnalisationNetBaseSimple(uint8_t AGenreProduit, TypeVersion AVersionFormats,
                                   TCreationFichier ACreationFichier = {});

    Ref<IFichierNetBaseComplet> CreerFichier(TNetBase* ANetBase) override;
    Ref<ISessionDeTravail> CreerSessionDeTravail(TMulticastEventsManager* AGestionnaire, TNetBase* ANetBase,
                                                 IControleBase* AControle) override;
    TListePatcheursNetBaseDynArray GetPatcheurs(TNetBase*) override { return {}; }
    Ref<ITraitementApresLecture> GetTraitementApresLecture(TNetBase*) override { return nullptr; }
    void InitialiserBase(TNetBase*) override {}
    void PublierBase(TNetBase*) override {}
    void DepublierBase(TNetBase*) override {}
    void AvantDechargement(TNetBase*) override {}
    Ref<IListeNetFormatterClass> GetListeFormats() override;
    bool RenouvelerIdentifiantCopie() override { return false; }

private:
    uint8_t FGenreProduit;
    TypeVersion FVersionFormats;
    TCreationFichier FCreationFichier;  // empty: the base-file library's
};

}  // namespace orv
