#include "foundation/types/InvocationReseau.h"

namespace orv {

QByteArray TGestionDonneesAnnexesBaseXi::DonneesAnnexes() {
    return FBase && FBase->EstEnSimulation() ? cDonneesAnnexesSimulation : QByteArray();
}

void VerifierDonneesAnnexes(const QByteArray& donneesAnnexes) {
    if (!donneesAnnexes.isEmpty() && donneesAnnexes != cDonneesAnnexesSimulation)
        throw Exception(InvocationReseau_RS_DonneesAnnexesInvalides);
}

void TGestionDonneesAnnexesBaseXi::DebuterInvocation(const QByteArray& donneesAnnexes,
                                                     Ref<IInterface>& contexte) {
    VerifierDonneesAnnexes(donneesAnnexes);
    // Running the call outside any transaction would commit what it changed piecemeal.
    if (!FBase) throw Exception(InvocationReseau_RS_SansBase);
    // The pipeline opened the call's transaction by name (ExecuterInvocation).
    if (FAppelsParPipeline) return;
    contexte = FBase->CommencerTraitement(!donneesAnnexes.isEmpty());
}

void TGestionDonneesAnnexesBaseXi::TerminerInvocation(IInterface* contexte, bool succes) {
    if (FBase) FBase->TerminerTraitement(contexte, succes);
}

void TGestionDonneesAnnexesBaseXi::Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation) {
    const Ref<IContexteObjets> contexte = Supports<IContexteObjets>(formatter->GetContext());
    FBase = contexte ? Supports<IBaseTraitements>(contexte->GetObjet(cCleContexteBaseXi)) : nullptr;
}

namespace {
// Read back by class name among a server's proxies.
[[maybe_unused]] const bool cGestionDonneesAnnexesDeclaree =
    (static_cast<const TClasseSerialisable&>(TGestionDonneesAnnexesBaseXi::ClassType())
         .DeclarerMetaInfoClasse(),
     true);
}  // namespace

}  // namespace orv
