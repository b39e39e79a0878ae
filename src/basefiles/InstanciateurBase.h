// What every kind of base (the served planning base, the users base) shares to be made
// and served: the instantiator creates the persisted base and its base of tables, gives
// the persisted base its file object, formats and work session, and once the base is
// loaded declares its local services and publishes it. Publishing makes the base the
// one network orders and remote calls are served from: its registry of local services
// is declared to the publication interlocutor, and a serialisation context bound to
// the base is installed there so that objects arriving on the wire bind to it.
//
// Main thread only.
#pragma once

#include "foundation/application/ApplicationCommune.h"
#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/types/Proxies.h"
#include "persistance/ListeBases.h"
#include "persistance/NetBase.h"

namespace orv {

class TCustomInstanciateurBase : public TObjetInterfacable,
                                 public virtual IInstanciateurBase,
                                 public virtual IPersonnalisationNetBase {
    ORV_INTERFACES(TObjetInterfacable, IInstanciateurBase, IPersonnalisationNetBase)
public:
    // ADeclarerServicesLocaux: publishing declares the base's local services to the
    // publication interlocutor.
    explicit TCustomInstanciateurBase(bool ADeclarerServicesLocaux);
    ~TCustomInstanciateurBase() override;

    // A copy made for a simulation or a comparison: every base but number 0.
    static bool EstCopieSimulation(TNetBase* ABase) { return ABase && ABase->GetNumero() != 0; }

    // The published base; raises "Aucune base n'est publiée" when there is none.
    TNetBase* GetBasePubliee();
    // Publishes ABase, or unpublishes with nil. Publishing the published base again does
    // nothing; another base while one is published raises "Impossible de publier deux bases".
    void Publier(TNetBase* ABase);
    bool DeclareServicesLocaux() const { return FDeclarerServicesLocaux; }

    // --- IInstanciateurBase ---
    INetBaseListe* GetNetBasePubliee() override { return GetBasePubliee(); }
    void SetNetBasePubliee(INetBaseListe* ANetBase) override;

    // --- what the product's instantiators give ---
    // Gives the base its registry of local services; nothing here.
    virtual void DeclarerServicesLocaux(TNetBase* ABase) { (void)ABase; }
    // Publishes the base unless it is a simulation copy.
    virtual void BaseChargee(TNetBase* ABase);
    // Unpublishes it when it is the published base.
    virtual void BaseDechargee(TNetBase* ABase);
    virtual Ref<IListeNetFormatterClass> CreerListeFormats() { return nullptr; }
    // Where the base is published; nil: the base is remembered as published, nothing more.
    virtual Ref<IInterlocuteur> GetInterlocuteurPublication() = 0;
    virtual bool AccepteBase() { return true; }
    virtual Ref<IFichierNetBaseComplet> CreerFichierNetBase(TNetBase* ABase) = 0;

    // --- IPersonnalisationNetBase ---
    Ref<IFichierNetBaseComplet> CreerFichier(TNetBase* ANetBase) override {
        return CreerFichierNetBase(ANetBase);
    }
    // A plain work session, which holds nothing of the base.
    Ref<ISessionDeTravail> CreerSessionDeTravail(TMulticastEventsManager* AGestionnaire, TNetBase* ANetBase,
                                                 IControleBase* AControle) override;
    TListePatcheursNetBaseDynArray GetPatcheurs(TNetBase*) override { return {}; }
    Ref<ITraitementApresLecture> GetTraitementApresLecture(TNetBase*) override { return nullptr; }
    void InitialiserBase(TNetBase*) override {}
    // The base is loaded: its local services are declared, then BaseChargee. Nothing for
    // the published base, which is told once per load.
    void PublierBase(TNetBase* ANetBase) override;
    void DepublierBase(TNetBase* ANetBase) override { BaseDechargee(ANetBase); }
    void AvantDechargement(TNetBase*) override {}
    Ref<IListeNetFormatterClass> GetListeFormats() override { return CreerListeFormats(); }
    bool RenouvelerIdentifiantCopie() override { return false; }

private:
    bool FDeclarerServicesLocaux;
    TNetBase* FBasePubliee = nullptr;  // not owned: the list of open bases holds it
    // What publishing gave the interlocutor, taken back from it on unpublishing.
    Ref<IInterlocuteur> FInterlocuteur;
    TListeProxiesServicesInvocables* FProxiesDeclares = nullptr;  // the base's
};

}  // namespace orv
