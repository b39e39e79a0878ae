// A base of rooms over a transactional net base: one table of rooms whose net form is
// the record's native form, named "SALLES". Tests and benchmarks of client/server
// transactions share it. Needs orv_network, which whoever includes this links.
#pragma once

#include <cstdint>

#include "network/tables/NetBaseTransReseau.h"
#include "persistance/NetXiTrans.h"
#include "xi/BaseXi.h"

namespace orv::test {

struct TypeSalleTrans {
    uint32_t Ident = 0;
    int32_t Code = 0;
    int32_t Places = 0;
};
ORV_RECORD(TypeSalleTrans, ORV_CHAMP(Ident), ORV_CHAMP(Code), ORV_CHAMP(Places));

class TXiSalleTrans : public TXiClientServeur<TypeSalleTrans> {
    ORV_CLASSE(TXiSalleTrans, TXiClientServeur<TypeSalleTrans>)
};

class TBaseSallesTrans : public TBaseXi {
public:
    TBaseSallesTrans() : TBaseXi(0) {}
    void DeclarerTables() override { Salles = AjouterTable(std::make_unique<TXiSalleTrans>()); }
    TXiSalleTrans* Salles = nullptr;
};

class TNetSalleTrans : public TNetXiTransNatif<TypeSalleTrans> {
    ORV_CLASSE(TNetSalleTrans, TNetXiTrans)
public:
    TNetSalleTrans(TNetBase* ANetBase, TBaseXi* ABase, TXiClientServeur_* ATable)
        : TNetXiTransNatif<TypeSalleTrans>(ANetBase, ABase, ATable, QStringLiteral("SALLES"), nullptr,
                                           QByteArray("\x01", 1)) {}
};

class TNetBaseSallesTrans : public TNetBaseTransReseau {
public:
    using TNetBaseTransReseau::TNetBaseTransReseau;
    void InstancierNetTables() override {
        TNetBaseTrans::InstancierNetTables();
        InstancierNetTable(
            [](TNetBase* ANetBase, const TypeVersion&, const TypeVersion&, ISessionDeTravail*, const QString&,
               TXiClientServeur_* ATable,
               TBaseXi* ABaseXi) -> TNetXi* { return new TNetSalleTrans(ANetBase, ABaseXi, ATable); },
            &ClasseDe<TXiSalleTrans>(), TypeVersion{}, QString());
    }
};

}  // namespace orv::test
