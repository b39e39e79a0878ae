/*
 * Supplies the out-of-line parts of the value methods: comparison and text helpers, the interface
 * and object operations, and the dictionary that reads typed values by name. Each Tracer first
 * turns its value into text, then wraps that text in a "Donnee" paragraph. The dictionary getters
 * all go through one template lookup, TryGet, which finds the entry, checks its class and copies
 * the value out. Get builds on TryGet and turns a missing name into an exception.
 */
#include "foundation/types/ValeursTypees.h"

#include "foundation/runtime/Format.h"
#include "foundation/types/AttributsType.h"
#include "platform/Locale.h"

namespace orv {

namespace detail {

int ComparerReels(double A, double B) {
    return TBaseComparer::ComparerReal(&A, &B);
}

// The locale comparison may answer any magnitude, so only its sign is kept: the traits contract is
// -1, 0 or 1. Texts differing only in case compare as 0.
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

QString TTraitsDuree::Texte(TypeDuree V) {
    return TFormateurDureePourDebogage().DureeEnChaine(V);
}

QString TexteReference(const void* AAdresse, IInterface* ATracable, const char16_t* ANonTracable) {
    if (!AAdresse) return QStringLiteral("NIL");
    // Padding sets a minimum width and never truncates: address 0x1A2B3C gives "$001A2B3C", while
    // an address above 32 bits keeps all its digits.
    QString texte = u'$' + QString::number(quintptr(AAdresse), 16).toUpper().rightJustified(8, u'0');
    if (Ref<ITracable> t = Supports<ITracable>(ATracable))
        texte += t->TracerParDefaut();
    else
        texte += u' ' + QString::fromUtf16(ANonTracable);
    return texte;
}

namespace {
QString TracerDonnee(const char16_t* ANomType, const QString& AValeur, TCustomTraceur* ATraceur) {
    if (!ATraceur) return {};
    QString texte = ATraceur->TracerDebutParagraphe(u"Donnee", ANomType);
    texte += ATraceur->TracerAttribut(u"Valeur", AValeur);
    texte += ATraceur->TracerFinParagraphe(u"Donnee");
    return texte;
}
}  // namespace

}  // namespace detail

// ---------------------------------------------------------------------------
// Interface and object values

Ref<IMetaInfo> TMethodesInterface::DeclarerMetaInfo() {
    return TSingletonMetaInfo::GetMetaInfo(IInterface::IID, QStringLiteral("IINTERFACE"));
}

int TMethodesInterface::Comparer(const Type& AValeur1, const Type& AValeur2, int AMode, const void*) {
    // Compared as unsigned integers, without subtraction, so distant addresses cannot wrap to the
    // wrong sign. The order reflects memory placement, not content, and can change from one run to
    // the next.
    const auto a = quintptr(AValeur1.get());
    const auto b = quintptr(AValeur2.get());
    const int r = detail::Signe(a, b);
    return AMode == 1 ? -r : r;
}

QString TMethodesInterface::Tracer(const Type& AValeur, bool, TCustomTraceur* ATraceur) {
    return detail::TracerDonnee(
        u"IInterface", detail::TexteReference(AValeur.get(), AValeur.get(), u"Interface non traçable"),
        ATraceur);
}

int32_t TMethodesInterface::Serialiser(const Type& AValeur, IFormatter* AFormateur,
                                       TypeClasseFormatSerialisation AFormat) {
    return AFormateur->WriteObject(AValeur.get(), AFormat);
}

TMethodesInterface::Type TMethodesInterface::Deserialiser(IFormatter* AFormateur,
                                                          TypeClasseFormatSerialisation AFormat) {
    return AFormateur->ReadObject(AFormat);
}

Ref<IMetaInfo> TMethodesObject::DeclarerMetaInfo() {
    return Ref<IMetaInfo>(TSingletonMetaInfo::GetMetaInfoClasse(&ClasseTObject()));
}

int TMethodesObject::Comparer(Type AValeur1, Type AValeur2, int AMode, const void*) {
    // AMode is handed on rather than applied here; negating the result as well would reverse the
    // order twice.
    return TCustomComparable::Comparer(AValeur1, AValeur2, AMode);
}

QString TMethodesObject::Tracer(Type AValeur, bool, TCustomTraceur* ATraceur) {
    return detail::TracerDonnee(u"TObject", detail::TexteReference(AValeur, AValeur, u"Objet non traçable"),
                                ATraceur);
}

int32_t TMethodesObject::Serialiser(Type AValeur, IFormatter* AFormateur,
                                    TypeClasseFormatSerialisation AFormat) {
    return AFormateur->WriteObjectInstance(AValeur, AFormat);
}

TMethodesObject::Type TMethodesObject::Deserialiser(IFormatter* AFormateur,
                                                    TypeClasseFormatSerialisation AFormat) {
    // release() gives up the reference's ownership, so the raw pointer returned must be freed by
    // its receiver. TParametreValeur::DeserialiserValeur does this by setting FLibererValeur.
    return AFormateur->ReadObjectInstance(AFormat).release();
}

// ---------------------------------------------------------------------------
// TDictionnaireParametres

void TDictionnaireParametres::Add(const QString& ANom, const Ref<ICustomParametre>& AParametre) {
    // Tested before inserting because QHash::insert silently replaces the value of an existing
    // key, which is what AddOrSetValue relies on.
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
    // A missing name yields a null reference, so it answers nullptr just like a nil entry. The
    // pointer returned carries no ownership.
    const Ref<ICustomParametre> p = FParametres.value(ANomParametre);
    return p ? p->GetParametre() : nullptr;
}

// Three outcomes: false for a missing name, EInvalidCast for a nil entry or another class, true
// with the value copied. AValeur is written only in the last case.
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
    // False here can only mean a missing name; EInvalidCast from a parameter of the wrong class
    // passes through unchanged.
    if (!TryGet<P>(ANomParametre, v))
        throw EExceptionLectureFichier(
            NouveauResultat<TErreur>(LoadResString(ValeursTypees_RS_NomParametreInconnu)));
    return v;
}

// Each use defines one TryGet/Get pair declared in the header and instantiates the private
// templates for P. T must be exactly P's TypeValeur, since it binds by reference. Nothing is
// converted: GetInt64 on a TParametreInteger raises EInvalidCast.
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
