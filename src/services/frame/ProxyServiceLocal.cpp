/*
 * Throws before any argument is read, so AReponse is left as it was.
 */
#include "services/frame/ProxyServiceLocal.h"

namespace orv {

void TProxyServiceLocal::Invoquer(int32_t, IInterface*, const QByteArray&, QByteArray&, TPoigneeAppel) {
    throw Exception(ProxyServiceLocal_RS_InvocationDistanteInterdite);
}

}  // namespace orv
