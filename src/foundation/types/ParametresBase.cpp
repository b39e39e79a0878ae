/*
 * Passes a block's changes to the persistence attached to it and gives neutral answers when there
 * is none, so a block can be edited without a base file. A change calls PreparerModification while
 * the old values are still in place, then EnregistrerModification with the new ones. Those values
 * are built by the CreerParametre functions and gathered by AjouterParametreAuTableau.
 */
#include "foundation/types/ParametresBase.h"

#include "foundation/runtime/Exception.h"
#include "foundation/types/ValeursTypees.h"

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

QString TParametresBase::CheminFichierBase() {
    return FPersistance ? FPersistance->CheminFichierBase() : QString();
}

Ref<ICustomParametre> TParametresBase::CreerParametreBooleen(bool AValeur, const QString& ANom) {
    return Ref<ICustomParametre>(TParametreBooleen::Nouveau(ANom, AValeur));
}

Ref<ICustomParametre> TParametresBase::CreerParametreInteger(int32_t AValeur, const QString& ANom) {
    return Ref<ICustomParametre>(TParametreInteger::Nouveau(ANom, AValeur));
}

Ref<ICustomParametre> TParametresBase::CreerParametreCardinal(uint32_t AValeur, const QString& ANom) {
    return Ref<ICustomParametre>(TParametreCardinal::Nouveau(ANom, AValeur));
}

Ref<ICustomParametre> TParametresBase::CreerParametreString(const QString& AValeur, const QString& ANom) {
    return Ref<ICustomParametre>(TParametreString::Nouveau(ANom, AValeur));
}

Ref<ICustomParametre> TParametresBase::CreerParametreDateTime(TDateTime AValeur, const QString& ANom) {
    return Ref<ICustomParametre>(TParametreDateTime::Nouveau(ANom, AValeur));
}

Ref<ICustomParametre> TParametresBase::CreerParametreDomaine(const TypeDomaine& AValeur,
                                                             const QString& ANom) {
    return Ref<ICustomParametre>(TParametreDomaine::Nouveau(ANom, AValeur));
}

void TParametresBase::AjouterParametreAuTableau(ICustomParametres& ATableau,
                                                const Ref<ICustomParametre>& AParametre, int32_t& ANombre) {
    // Checked first because a negative count would skip the growth loop and write before the start
    // of the array.
    if (ANombre < 0) throw ERangeError(SysConst_SRangeError);
    while (ANombre >= ATableau.size()) ATableau.resize(ATableau.size() + 10);
    // With an empty array and ANombre 0, the array grows to 10 and the count becomes 1; the
    // eleventh parameter, at 10, grows it to 20. ANombre, not size(), tells how many places are
    // filled.
    ATableau[ANombre] = AParametre;
    ++ANombre;
}

}  // namespace orv
