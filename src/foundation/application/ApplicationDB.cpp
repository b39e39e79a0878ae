/*
 * Keeps the current base number in one process-wide variable, turns two byte-sized enums into
 * display text, and ties the application object to two event managers for its whole lifetime. What
 * the constructor adds, the destructor removes with the same object and method pairs.
 */
#include "foundation/application/ApplicationDB.h"

namespace orv {

namespace {

int32_t g_numeroBaseCourante = 0;

}  // namespace

int32_t NumeroBaseCourante() {
    return g_numeroBaseCourante;
}

void SetNumeroBaseCourante(int32_t ANumero) {
    g_numeroBaseCourante = ANumero;
}

QString LibelleGenreProcess(TypeGenreProcess genre) {
    static const TResourceString* const libelles[NombreGenresProcess] = {
        &ApplicationDB_RS_GP_Inconnu,   &ApplicationDB_RS_GP_Controleur,  &ApplicationDB_RS_GP_Serveur,
        &ApplicationDB_RS_GP_Client,    &ApplicationDB_RS_GP_ServeurHttp, &ApplicationDB_RS_GP_Relais,
        &ApplicationDB_RS_GP_ServiceWeb};
    // The last kind is 6 and the count 7, so a byte of 7 or more would index past the table; it
    // gives an empty text instead.
    if (int(genre) >= NombreGenresProcess) return {};
    return LoadResString(*libelles[genre]);
}

QString LibelleActionExclusive(TypeActionExclusive action) {
    switch (action) {
        case AE_ChangementManuelMode:
            return LoadResString(ApplicationDB_RS_AE_ChangementManuelMode);
        case AE_ChangementConnexion:
            return LoadResString(ApplicationDB_RS_AE_ChangementConnexion);
    }
    return {};
}

TApplicationDBKestrany::TApplicationDBKestrany() {
    // The handlers are virtual, so an event fired later reaches the override of the derived class.
    GestionnaireEvenements().Event<TErreurVerificationEvent>().Add(
        {this, &TApplicationDBKestrany::ErreurVerification});
    GestionnaireEvenementsServices().Event<TActivationServiceEvent>().Add(
        {this, &TApplicationDBKestrany::ActivationService});
}

TApplicationDBKestrany::~TApplicationDBKestrany() {
    // This manager is not a member of the application, so a handler left in it would point at a
    // destroyed object.
    GestionnaireEvenementsServices().Event<TActivationServiceEvent>().Remove(
        {this, &TApplicationDBKestrany::ActivationService});
    GestionnaireEvenements().Event<TErreurVerificationEvent>().Remove(
        {this, &TApplicationDBKestrany::ErreurVerification});
}

void TApplicationDBKestrany::ErreurVerification(IErreur*) {}

void TApplicationDBKestrany::ActivationService(IServiceKestrany*) {}

}  // namespace orv
