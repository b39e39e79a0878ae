// Initial articles: a table class may register a manager that creates the articles
// every base must hold (built-in users, default calendars...). The base of tables runs
// it when a base is created, when a table is missing from a file, and after a table is
// read; table-specific managers derive from TGestionnaireArticlesInitiaux.
#pragma once

#include <cstdint>

#include "foundation/runtime/ObjetInterfacable.h"

namespace orv {

struct IGestionnaireArticlesInitiaux : virtual IInterface {
    ORV_INTERFACE_ID("{33E56BCF-ECEB-4121-A218-BF88F4489639}");
    // ASansCreation: true looks existing articles up only, false may create them.
    virtual void PreparerArticlesInitiaux(bool ASansCreation) = 0;
    virtual void CreerArticlesInitiaux(bool ASansCreation) = 0;
    // Called only when articles may be created, with the table's count before the run.
    virtual void CompleterArticlesInitiaux(int32_t ANbArticlesAvant) = 0;
    // Asked once the table is read, before the steps run: true when the steps, run now
    // with ASansCreation, would reach beyond the table, as a service called to make an
    // initial article found missing does. A line journalled for want of a service is not.
    virtual bool ArticlesInitiauxHorsTable(bool ASansCreation) = 0;
};

// Does nothing in each step; self-freeing.
class TGestionnaireArticlesInitiaux : public TObjetInterfacable, public IGestionnaireArticlesInitiaux {
    ORV_INTERFACES(TObjetInterfacable, IGestionnaireArticlesInitiaux)
public:
    TGestionnaireArticlesInitiaux() : TObjetInterfacable(true) {}
    void PreparerArticlesInitiaux(bool ASansCreation) override;
    void CreerArticlesInitiaux(bool ASansCreation) override;
    void CompleterArticlesInitiaux(int32_t ANbArticlesAvant) override;
    bool ArticlesInitiauxHorsTable(bool ASansCreation) override;
};

}  // namespace orv
