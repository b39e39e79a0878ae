// The bench of the net forms' table tests: an empty planning base and its net base opened at
// a version, the net table of a tag and the record table of a type. Each test declares the
// forms it reads and takes them away again. Header only.
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>
#include <optional>

#include "foundation/runtime/Exception.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/NetBaseOV.h"
#include "support/ContexteAppelEssai.h"
#include "support/NetBaseFactice.h"

namespace orv::test {

class TBancFormesNet : public ::testing::Test {
protected:
    // An empty planning base, on which the test works in the server's name until a call of
    // its own names another caller.
    void CreerBase() {
        Appel.reset();
        Base = TBaseXi::Creer<TBaseXiOV>(0, nullptr);
        Appel.emplace(Base.get(), AppelantServeur());
    }
    // A net base of the planning at AVersion with the options AOptions; the former one goes
    // first.
    TNetBaseOV& Ouvrir(TypeVersion AVersion, TypeOptionsNetBase AOptions = 0) {
        NetBase.reset();
        NetBase = std::make_unique<TNetBaseOV>(
            0, nullptr, Ref<IPersonnalisationNetBase>(Creer<TPersonnalisationFactice>()), AOptions,
            Base.get());
        NetBase->SetVersion(AVersion, true);
        return *NetBase;
    }
    TNetXiOV& Table(const QString& ATag) {
        auto* net = dynamic_cast<TNetXiOV*>(NetBase->GetNetTableParNom(ATag));
        if (!net) throw Exception(u"pas de table "_qs + ATag);
        return *net;
    }
    // The values of the SQL row the net table of ATag fills from net record ANet, column by
    // column in the table's order.
    QStringList ValeursLigneSQL(const QString& ATag, const void* ANet) {
        TNetXiOV& net = Table(ATag);
        TStructureTable t(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
        if (!net.DeclarerStructureSQL({}, t)) return {};
        TDictionnaireStructureChamp champs;
        champs.AjouterColonnes(t);
        net.RemplirLigneSQL(champs, ANet);
        QStringList valeurs;
        for (int32_t i = 0; i < t.NombreChamps(); ++i) valeurs << t.GetChampDepuisIndex(i)->GetValeur();
        return valeurs;
    }
    template <class X>
    X& Xi() {
        return *Base->Objet<X>();
    }

    std::unique_ptr<TBaseXiOV> Base;
    std::unique_ptr<TNetBaseOV> NetBase;
    std::optional<TAppelEssai> Appel;
};

}  // namespace orv::test
