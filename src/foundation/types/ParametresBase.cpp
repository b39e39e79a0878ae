#include "foundation/types/ParametresBase.h"

#include "foundation/runtime/Exception.h"

namespace orv {

TParametresBase::TParametresBase() : TObjetInterfacable(false) {}

void TParametresBase::PreparerModification() {
    if (FPersistance) FPersistance->PreparerModification();
}

bool TParametresBase::ModificationNonEnregistree() {
    return !FPersistance || FPersistance->ModificationNonEnregistree();
}

void TParametresBase::EnregistrerModification(int32_t AIndice, const ICustomParametres& AValeurs,
                                              int32_t AOption) {
    if (FPersistance) FPersistance->EnregistrerModification(AIndice, AValeurs, AOption);
}

void TParametresBase::AjouterParametreAuTableau(ICustomParametres& ATableau,
                                                const Ref<ICustomParametre>& AParametre, int32_t& ANombre) {
    if (ANombre < 0) throw ERangeError(SysConst_SRangeError);
    while (ANombre >= ATableau.size()) ATableau.resize(ATableau.size() + 10);
    ATableau[ANombre] = AParametre;
    ++ANombre;
}

}  // namespace orv
