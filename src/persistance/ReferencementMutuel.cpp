/*
 * Keeps the live link of each identifier, through which other links reach its interface; links
 * enter and leave the registry from their own constructor and destructor.
 */
#include "persistance/ReferencementMutuel.h"

namespace orv {

Ref<ILienInterfaces> TReferencementMutuelDInterfaces::GetLienInterfaces(const TGUID& AIdentifiant) {
    if (ILienInterfaces* lien = FAssociations.value(AIdentifiant, nullptr)) return Ref<ILienInterfaces>(lien);
    // No insert here: the constructor registers the new link.
    return Ref<ILienInterfaces>(Creer<TLienInterfaces>(this, AIdentifiant));
}

void TReferencementMutuelDInterfaces::SetLienInterfaces(const TGUID& AIdentifiant, ILienInterfaces* ALien) {
    if (ALien)
        FAssociations.insert(AIdentifiant, ALien);
    else
        FAssociations.remove(AIdentifiant);
}

TLienInterfaces::TLienInterfaces(TReferencementMutuelDInterfaces* ARegistre, const TGUID& AIdentifiant)
    : TObjetInterfacable(true), FRegistre(ARegistre), FIdentifiant(AIdentifiant) {
    FRegistre->SetLienInterfaces(FIdentifiant, this);
}

TLienInterfaces::~TLienInterfaces() {
    FRegistre->SetLienInterfaces(FIdentifiant, nullptr);
    // Tested only after this link's entry is gone, so that the last link finds a count of 0.
    // Nothing may touch FRegistre afterwards.
    if (FRegistre->GetNombreLiens() == 0) delete FRegistre;
}

IInterface* TLienInterfaces::GetInterfaceLiee(const TGUID& AIdentifiant) {
    // A link made just for this call is freed at the end of the statement, and nil comes back.
    return FRegistre->GetLienInterfaces(AIdentifiant)->GetInterface();
}

void TLienInterfaces::SetInterfaceLiee(const TGUID& AIdentifiant, IInterface* AInterface) {
    FRegistre->GetLienInterfaces(AIdentifiant)->SetInterface(AInterface);
}

}  // namespace orv
