/*
 * Checks how a planning application follows the current base and provides the dynamic information
 * feed between its start and its shutdown. The test application replaces the shared list of bases
 * with its own, and a small factory fills that list with an empty planning base and a stub
 * companion. Initialisations nest: the first one sets up the wiring, and it takes as many calls to
 * Finaliser to undo it. The last test covers the typed access to the registered application.
 */
#include <gtest/gtest.h>

#include "model/schema/ApplicationOV.h"
#include "model/schema/BaseXiOV.h"
#include "persistance/ListeBases.h"

using namespace orv;

namespace orv::essai_application_ov {

class TApplicationOVEssai : public TApplicationOVBase {
    ORV_CLASSE(TApplicationOVEssai, TApplicationOVBase)
public:
    TListeNetBases liste;

protected:
    // The process-wide list stays out of the test.
    TListeNetBases& ListeNetBases() override { return liste; }
};

class TNetBaseApplicationOV : public INetBaseListe {
public:
    void SetBaseXi(TBaseXi*) override {}
    bool EstChargee() override { return true; }
    bool EstBaseModifiee() override { return false; }
    QString GetNomAffichage() override { return {}; }
    QString GetChemin() override { return {}; }
};

class TInstanciateurApplicationOV : public TObjetInterfacable, public virtual IInstanciateurBase {
    ORV_INTERFACES(TObjetInterfacable, IInstanciateurBase)
public:
    TInstanciateurApplicationOV() : TObjetInterfacable(true) {}
    void InstancierBase(int32_t ANumero, std::unique_ptr<TBaseXi>& ABaseXi,
                        std::unique_ptr<INetBaseListe>& ANetBase) override {
        // Both objects are handed to the caller through the unique_ptr parameters, and each call
        // makes a new pair.
        ABaseXi = TBaseXi::Creer<TBaseXiOV>(ANumero, nullptr, TSchemaBaseXiOV(TOrdreBaseXiOV{}));
        ANetBase = std::make_unique<TNetBaseApplicationOV>();
    }
    INetBaseListe* GetNetBasePubliee() override { return nullptr; }
    void SetNetBasePubliee(INetBaseListe*) override {}
};

}  // namespace orv::essai_application_ov

using namespace orv::essai_application_ov;

TEST(ApplicationOVBase, StartUpWiresTheCurrentBaseAndTheFeedAndShutDownUndoesIt) {
    auto app = Possede<TApplicationOVEssai>(CreerApplication<TApplicationOVEssai>());
    Ref<IInstanciateurBase> instanciateur(Creer<TInstanciateurApplicationOV>());

    app->Initialiser();
    app->Initialiser();  // nested: nothing more
    const Ref<IGestionInfosDynamiques> infos = GetGestionInfosDynamiques();
    ASSERT_TRUE(infos);
    // An arbitrary status set before the launch, so that the comparison below proves that Lancer
    // replaced it with the one LireStatut gives.
    infos->SetStatut(9);
    app->Lancer();
    EXPECT_EQ(infos->GetStatut(), TStatutInfosDynamiques::LireStatut());

    // Nothing sets the current base by hand: creating it in the list is enough to make it current,
    // and freeing it resets the current base to null.
    app->liste.Instancier(0, instanciateur.get());
    EXPECT_EQ(GetBaseXiOV(), app->liste.GetBaseXi(0));
    app->liste.FreeNetBase(0);
    EXPECT_EQ(GetBaseXiOV(), nullptr);

    app->Finaliser();  // the inner level keeps everything
    EXPECT_TRUE(GetGestionInfosDynamiques());
    app->Finaliser();
    EXPECT_FALSE(GetGestionInfosDynamiques());
    // The list no longer tells anyone: a new base is not the current planning base.
    app->liste.Instancier(0, instanciateur.get());
    EXPECT_EQ(GetBaseXiOV(), nullptr);
    app->liste.FreeNetBase(0);
}

TEST(ApplicationOVBase, TheRegisteredApplicationMustBeAPlanningOne) {
    auto autre = Possede<TApplicationCommuneKestrany>(CreerApplication<TApplicationCommuneKestrany>());
    autre->EnregistrerCommeInstance();
    // An application is registered but is not a planning one: the access throws instead of
    // returning null.
    EXPECT_THROW(GetApplicationOVBase(), EInvalidCast);
    // The first application is destroyed before the second one registers.
    autre.reset();
    auto app = Possede<TApplicationOVEssai>(CreerApplication<TApplicationOVEssai>());
    app->EnregistrerCommeInstance();
    EXPECT_EQ(&GetApplicationOVBase(), app.get());
}
