// The application of the programs that hold bases: it listens to the verification of
// the bases and to the activation of the idle services, and leaves the meaning of both
// to the program. Also here: the kinds of process found at either end of a connection
// and the reasons of a change of the exclusive mode, with their display names.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/application/ApplicationKestrany.h"
#include "foundation/application/ServicesApplication.h"

namespace orv {

ORV_RESOURCESTRING(ApplicationDB_RS_GP_Inconnu, u"Inconnu");
ORV_RESOURCESTRING(ApplicationDB_RS_GP_Controleur, u"Controleur");
ORV_RESOURCESTRING(ApplicationDB_RS_GP_Serveur, u"Serveur");
ORV_RESOURCESTRING(ApplicationDB_RS_GP_Client, u"Client");
ORV_RESOURCESTRING(ApplicationDB_RS_GP_ServeurHttp, u"ServeurHttp");
ORV_RESOURCESTRING(ApplicationDB_RS_GP_Relais, u"Relais");
ORV_RESOURCESTRING(ApplicationDB_RS_GP_ServiceWeb, u"ServiceWeb");
ORV_RESOURCESTRING(ApplicationDB_RS_AE_ChangementManuelMode, u"Changement manuel");
ORV_RESOURCESTRING(ApplicationDB_RS_AE_ChangementConnexion, u"Changement de connexion");

// The kind of process at the other end of a connection; records of the client/server
// layer carry it as a byte.
enum TypeGenreProcess : uint8_t {
    GP_Inconnu,
    GP_Controleur,
    GP_Serveur,
    GP_Client,
    GP_ServeurHttp,
    GP_Relais,
    GP_ServiceWeb,
};
inline constexpr int NombreGenresProcess = GP_ServiceWeb + 1;

// Why the server's exclusive mode changes.
enum TypeActionExclusive : uint8_t {
    AE_ChangementManuelMode,
    AE_ChangementConnexion,
};
inline constexpr int NombreActionsExclusives = AE_ChangementConnexion + 1;

// Display names; an out-of-range value (read from a peer) gives an empty text.
QString LibelleGenreProcess(TypeGenreProcess genre);
QString LibelleActionExclusive(TypeActionExclusive action);

// Number of the current base in the list of open bases, 0 at start. Code that works
// on another base for a while saves it, sets it and puts it back.
int32_t NumeroBaseCourante();
void SetNumeroBaseCourante(int32_t ANumero);

// Fired on the application's events manager by the verification of the bases with the
// errors it found.
struct TErreurVerificationEvent : TMethode<void(IErreur* AErreur)> {
    using TMethode::TMethode;
};

class TApplicationDBKestrany : public TApplicationKestrany {
    ORV_CLASSE(TApplicationDBKestrany, TApplicationKestrany)
public:
    // Subscribes ErreurVerification to TErreurVerificationEvent of the application's
    // events manager, and ActivationService to TActivationServiceEvent of the services'
    // events manager, where the idle services fire it.
    TApplicationDBKestrany();
    ~TApplicationDBKestrany() override;

    // The verification of the bases found errors. Does nothing here.
    virtual void ErreurVerification(IErreur* AErreur);
    // An idle service was switched on or off. Does nothing here.
    virtual void ActivationService(IServiceKestrany* AService);
};

}  // namespace orv
