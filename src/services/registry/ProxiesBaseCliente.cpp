/*
 * Builds a client's list of a peer's service proxies around a single invoker. The network
 * constructor makes the invoker and hands it to the other constructor, which keeps it and loads
 * the remote proxies; the users-base class only fixes the base kind and the client kind.
 */
#include "services/registry/ProxiesBaseCliente.h"

#include "network/invocation/InvocationServices.h"
#include "services/registry/ProxiesServicesLocauxOV.h"

namespace orv {

namespace {
int32_t TypeBaseConnu(int32_t ATypeBase) {
    return ATypeBase == 1 || ATypeBase == 2 ? ATypeBase : 0;
}
}  // namespace

TProxiesBaseCliente::TProxiesBaseCliente(IInterlocuteur* AInterlocuteur, int32_t ATypeBase,
                                         uint32_t ATypeDeClient, const TGUID& AIdentifiantListe)
    : TProxiesBaseCliente(CreerInvocateurReseau(AInterlocuteur, AIdentifiantListe, ATypeDeClient),
                          ATypeBase) {}

TProxiesBaseCliente::TProxiesBaseCliente(const Ref<IInvocateurService>& AInvocateur, int32_t ATypeBase)
    : FInvocateur(AInvocateur), FTypeBase(TypeBaseConnu(ATypeBase)) {
    // Runs in the body because it needs both the list and FInvocateur already built.
    ChargerProxiesDistants(*this, FInvocateur);
}

TProxiesServicesDistantsClientUTI::TProxiesServicesDistantsClientUTI(IInterlocuteur* AInterlocuteur,
                                                                     const TGUID& AIdentifiantListe)
    : TProxiesBaseCliente(AInterlocuteur, 2, cTypeClientBaseUtilisateurs, AIdentifiantListe) {}

}  // namespace orv
