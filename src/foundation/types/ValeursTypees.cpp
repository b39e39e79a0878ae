#include "foundation/types/ValeursTypees.h"

#include "foundation/types/AttributsType.h"
#include "foundation/runtime/Format.h"
#include "platform/Locale.h"

namespace orv {

namespace detail {

int ComparerReels(double A, double B) {
    return TBaseComparer::ComparerReal(&A, &B);
}

int ComparerChaines(const QString& A, const QString& B) {
    const int r = AnsiCompareText(A, B);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

QString TexteDateHeure(TDateTime AValeur) {
    return FormatDateTime(u"c", AValeur);
}

QString TexteReel(double AValeur) {
    return Format(u"%g", {AValeur});
}

}  // namespace detail

// ---------------------------------------------------------------------------
// TDictionnaireParametres

void TDictionnaireParametres::Add(const QString& ANom, const Ref<ICustomParametre>& AParametre) {
    if (FParametres.contains(ANom)) throw EListError(ValeursTypees_RS_NomParametreEnDouble, {ANom});
    FParametres.insert(ANom, AParametre);
}

bool TDictionnaireParametres::TryGetValue(const QString& ANom, Ref<ICustomParametre>& AParametre) const {
    auto it = FParametres.constFind(ANom);
    if (it == FParametres.constEnd()) return false;
    AParametre = *it;
    return true;
}

TCustomParametre* TDictionnaireParametres::GetParametre(const QString& ANomParametre) const {
    const Ref<ICustomParametre> p = FParametres.value(ANomParametre);
    return p ? p->GetParametre() : nullptr;
}

template <class P>
bool TDictionnaireParametres::TryGet(const QString& ANomParametre, typename P::TypeValeur& AValeur) const {
    auto it = FParametres.constFind(ANomParametre);
    if (it == FParametres.constEnd()) return false;
    // A nil entry is no parameter of the asked class either.
    auto* p = *it ? dynamic_cast<P*>(it->get()->GetParametre()) : nullptr;
    if (!p) throw EInvalidCast(SysConst_SInvalidCast);
    AValeur = p->GetValeur();
    return true;
}

template <class P>
typename P::TypeValeur TDictionnaireParametres::Get(const QString& ANomParametre) const {
    typename P::TypeValeur v{};
    if (!TryGet<P>(ANomParametre, v))
        throw EExceptionLectureFichier(
            NouveauResultat<TErreur>(LoadResString(ValeursTypees_RS_NomParametreInconnu)));
    return v;
}

#define ORV_GETTERS(NOM, P, T)                                                                  \
    bool TDictionnaireParametres::TryGet##NOM(const QString& ANomParametre, T& AValeur) const { \
        return TryGet<P>(ANomParametre, AValeur);                                               \
    }                                                                                           \
    T TDictionnaireParametres::Get##NOM(const QString& ANomParametre) const {                   \
        return Get<P>(ANomParametre);                                                           \
    }

ORV_GETTERS(Boolean, TParametreBooleen, bool)
ORV_GETTERS(Integer, TParametreInteger, int32_t)
ORV_GETTERS(Cardinal, TParametreCardinal, uint32_t)
ORV_GETTERS(Chaine, TParametreString, QString)
ORV_GETTERS(Real, TParametreReal, double)
ORV_GETTERS(DateTime, TParametreDateTime, TDateTime)
ORV_GETTERS(Int64, TParametreInt64, int64_t)
ORV_GETTERS(Domaine, TParametreDomaine, TypeDomaine)

#undef ORV_GETTERS

}  // namespace orv
