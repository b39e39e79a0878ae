// The base class of every service of a planning object kind: a transactional service
// that also knows the planning base and its base file object. Its methods fail as every
// service's do (ServicesBase.h).
#pragma once

#include "services/frame/ServicesBase.h"

namespace orv {

class TBaseXiOV;
class TNetBase;
class TXiClientServeur_;

class TServiceOV : public TServicesBaseTransactionnel {
public:
    // Neither base is owned; both outlive the service.
    TServiceOV(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);

    TBaseXiOV* BaseOV() const { return FBaseOV; }
    TNetBase* NetBase() const { return FNetBase; }

    // Write back the record under edition in the cursor of the course table (of the
    // course relations, the course availabilities) to its current article, with the
    // table's reference checks and hooks: the window is copied, reloaded from the stored
    // article, and the copy written. A failure is swallowed.
    void EnregistrerCoursCourant();
    void EnregistrerRelationCoursCourante();
    void EnregistrerDisponibiliteCoursCourante();
    // The same as a new course; the cursor is then on it, or on no article (0) when the
    // reload or the addition failed. Never raises.
    void EnregistrerCoursCourantCommeNouveau();

    // The two write-backs on any table with a cursor.
    static void EnregistrerCourant(TXiClientServeur_* ATable);
    static void EnregistrerCourantCommeNouveau(TXiClientServeur_* ATable);

protected:
    TBaseXiOV* FBaseOV;  // not owned
    TNetBase* FNetBase;  // not owned
};

}  // namespace orv
