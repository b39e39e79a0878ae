#include "foundation/types/InvocationReseau.h"

namespace orv {

QByteArray TGestionDonneesAnnexesBaseXi::DonneesAnnexes() {
    return FBase->EstEnSimulation() ? cDonneesAnnexesSimulation : QByteArray();
}

void TGestionDonneesAnnexesBaseXi::DebuterInvocation(const QByteArray& donneesAnnexes,
                                                     Ref<IInterface>& contexte) {
    if (!donneesAnnexes.isEmpty() && donneesAnnexes != cDonneesAnnexesSimulation)
        throw Exception(InvocationReseau_RS_DonneesAnnexesInvalides);
    contexte = FBase->CommencerTraitement(!donneesAnnexes.isEmpty());
}

void TGestionDonneesAnnexesBaseXi::TerminerInvocation(IInterface* contexte, bool succes) {
    FBase->TerminerTraitement(contexte, succes);
}

}  // namespace orv
