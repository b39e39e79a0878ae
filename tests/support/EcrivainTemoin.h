// A table's persistence delegate standing for the network form: it records the articles
// whose change reaches it, writes nothing itself, and refuses when told to.
#pragma once

#include <vector>

#include "xi/XiClientServeur.h"

namespace orv::test {

struct TEcrivainTemoin : IPersistanceXi {
    int32_t refs = 0;
    std::vector<uint32_t> modifies;
    bool refuser = false;
    HRESULT queryInterface(const TGUID& iid, void** obj) override {
        return TrouverInterface<IPersistanceXi, IInterface>(this, iid, obj) ? S_OK : E_NOINTERFACE;
    }
    int32_t addRef() override { return ++refs; }
    int32_t release() override { return --refs; }
    uint32_t AjouterArticle(void*) override { return 0; }
    void ModifierArticle(uint32_t n, const void*) override {
        if (refuser) throw Exception(QStringLiteral("refus"));
        modifies.push_back(n);
    }
    void SupprimerArticle(uint32_t) override {}
    QString NomTable() override { return QStringLiteral("témoin"); }
};

}  // namespace orv::test
