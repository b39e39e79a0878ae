// A planning base holding only the tables of people, sites, calendars and user copies
// (and whatever else a test names), built from the planning schema, with a connected
// user of the test's choosing. Header only, over orv_model, which whoever includes this
// links.
#pragma once

#include <QStringList>
#include <memory>

#include "model/schema/BaseXiOV.h"
#include "support/ContexteAppelEssai.h"
#include "support/ModeleFactice.h"

namespace orv::test {

class TBaseReferences {
public:
    explicit TBaseReferences(const QStringList& ATables)
        : Connecte(Creer<TGestionUtilisateurConnecteFactice>()),
          Base(TBaseXi::Creer<TBaseXiOV>(0, Connecte.get(),
                                         TSchemaBaseXiOV::Planning().SousEnsemble(ATables))),
          Appel(Base.get(), AppelantServeur()) {}

    template <class X>
    X* Table() const {
        return Base->ObjetRequis<X>();
    }

    Ref<TGestionUtilisateurConnecteFactice> Connecte;  // nobody until a test says so
    std::unique_ptr<TBaseXiOV> Base;
    TAppelEssai Appel;  // the server's own work, until a call of the test names another caller
};

}  // namespace orv::test
