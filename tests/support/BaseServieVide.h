// The served base made empty in a temporary folder by the server's instantiator, with the
// server's own work (AppelantServeur) running on it: its registry holds every service of the
// server, its external files live under the folder. Header only, over orv_services.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "model/interfaces/AppelLocal.h"
#include "model/schema/BaseXiOV.h"
#include "services/registry/InstanciateurBaseServeur.h"
#include "support/ContexteAppelEssai.h"
#include "support/NetBaseFactice.h"

namespace orv::test {

class TBaseServieVide {
public:
    // Made by the program of that version; fails the test when the base is not loaded.
    void Creer(const TypeVersion& AVersion = TypeVersion{10, 0, 5}) {
        DefinirInformationApplication(AVersion);
        Instanciateur->InstancierBase(0, BaseXi, NetBase);
        Appel.emplace(BaseXi.get(), AppelantServeur());
        Ref<IErreur> resultat;
        Net()->CreerBaseVide(Dossier.filePath(u"Planning.orv"_qs), {}, resultat);
        ASSERT_TRUE(Net()->EstChargee());
    }
    ~TBaseServieVide() {
        Appel.reset();
        NetBase.reset();
        BaseXi.reset();
    }
    TNetBase* Net() const { return dynamic_cast<TNetBase*>(NetBase.get()); }
    TBaseXiOV& Base() const { return *dynamic_cast<TBaseXiOV*>(BaseXi.get()); }
    TListeProxiesServicesInvocables& Liste() const { return *Net()->ProxiesLocaux(); }
    template <class I>
    Ref<I> Service() const {
        return ServiceDeLaBaseRequis<I>(Liste());
    }
    template <class T>
    T& Table() const {
        return *Base().ObjetRequis<T>();
    }

    QTemporaryDir Dossier;
    Ref<TInstanciateurBaseServeur> Instanciateur{::orv::Creer<TInstanciateurBaseServeur>(nullptr)};
    std::unique_ptr<TBaseXi> BaseXi;
    std::unique_ptr<INetBaseListe> NetBase;
    std::optional<TAppelEssai> Appel;
};

}  // namespace orv::test
