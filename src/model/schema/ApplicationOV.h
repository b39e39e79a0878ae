// The application frame of the planning products: what every program holding planning
// bases sets up at start-up and takes down at shut-down around the common application.
// The server's application derives from TApplicationOVBase.
#pragma once

#include "foundation/application/ApplicationCommune.h"
#include "model/interfaces/GestionInfosDynamiques.h"
#include "persistance/TachesPlanifiees.h"

namespace orv {

class TListeNetBases;

// The family's application class.
class TApplicationOV : public TApplicationCommuneKestrany {
    ORV_CLASSE(TApplicationOV, TApplicationCommuneKestrany)
};

class TApplicationOVBase : public TApplicationOV {
    ORV_CLASSE(TApplicationOVBase, TApplicationOV)
public:
    // After the inherited step (outermost call only): the list of open bases keeps
    // GetBaseXiOV up to date, and the information-feed manager is registered.
    void Initialiser() override;
    // After the inherited step: the feed manager gets the feed's stored status.
    void Lancer() override;
    // The list of open bases drops the keeper of GetBaseXiOV and the feed manager is
    // withdrawn, then the inherited step (outermost call only).
    void Finaliser() override;

protected:
    // The feed manager Initialiser registers; this one only keeps the status.
    virtual Ref<IGestionInfosDynamiques> CreerGestionInfosDynamiques();
    // The list the keeper of GetBaseXiOV is given to: the process-wide one.
    virtual TListeNetBases& ListeNetBases();

private:
    Ref<IMajGlobalesTablesXi> FMajGlobales;
    Ref<IGestionInfosDynamiques> FInfosDynamiques;
};

// The registered application as a TApplicationOVBase; raises EInvalidCast when it is
// another kind of application, the error of ApplicationCourante when none is registered.
TApplicationOVBase& GetApplicationOVBase();

}  // namespace orv
