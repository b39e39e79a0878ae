// Typed values and typed parameters. Generic code (parameter blocks, serialisable
// arrays, maps) needs, for each value type it carries, the same services: clear a value,
// tell whether it is null, compare two values, trace one, write and read it with a
// formatter, and name its type in the meta-information registry. A value-methods class
// (`TMethodesBooleen`, `TMethodesString`...) gathers them as class operations; one
// template over per-type traits realises the family, and the week sets bring their own
// member (`TMethodesTypeDomaine`, TypeDomaine.h) of the same shape.
//
// A typed parameter (`TParametreBooleen`...) is a named serialisable object holding one
// value, made from one pattern over its value type and value-methods class.
// `TDictionnaireParametres` holds parameters by name and reads typed values out of them.
#pragma once

#include <QHash>
#include <QString>
#include <cmath>
#include <type_traits>

#include "foundation/runtime/ClasseNonInstanciable.h"
#include "foundation/runtime/Exception.h"
#include "foundation/types/Duree.h"
#include "foundation/types/ParametreType.h"
#include "foundation/types/Resultat.h"
#include "foundation/types/TypeDomaine.h"

namespace orv {

ORV_RESOURCESTRING(ValeursTypees_RS_NomParametreInconnu, u"Nom de paramètres inconnu");
ORV_RESOURCESTRING(ValeursTypees_RS_NomParametreEnDouble, u"Doublons non autorisés : %s");

// ---------------------------------------------------------------------------
// Value methods

// Base of the value-methods classes; never instantiated.
class TCustomMethodes : public TClasseNonInstanciable {};

// The family's operations over a traits class giving, for its `Type`: `NomType`, `Guid`,
// `Alias` (a list of names), `Nulle`, `Comparer` (-1, 0, 1), `Texte`, `Ecrire`, `Lire`.
// Comparisons answer -1, 0 or 1; mode 1 asks for the reverse order.
template <class Traits>
class TMethodes : public TCustomMethodes {
public:
    using Type = typename Traits::Type;

    // The type's descriptor, fetched by GUID and declared with its name and aliases on
    // first use.
    static Ref<IMetaInfo> DeclarerMetaInfo() { return Traits::DeclarerMetaInfo(); }
    // The null value of the type; ALiberer matters only for values owning memory.
    static void Vider(Type& AValeur, bool /*ALiberer*/ = false) { AValeur = Type{}; }
    static bool EstValeurNulle(const Type& AValeur) { return Traits::Nulle(AValeur); }
    static int Comparer(const Type& AValeur1, const Type& AValeur2, int AMode,
                        const void* /*AParam*/ = nullptr) {
        const int r = Traits::Comparer(AValeur1, AValeur2);
        return AMode == 1 ? -r : r;
    }
    // A paragraph "Donnee" named after the type with the attribute "Valeur"; an empty
    // text without traceur.
    static QString Tracer(const Type& AValeur, bool /*AComplet*/, TCustomTraceur* ATraceur) {
        if (!ATraceur) return {};
        QString texte = ATraceur->TracerDebutParagraphe(u"Donnee", Traits::NomType);
        texte += ATraceur->TracerAttribut(u"Valeur", Traits::Texte(AValeur));
        texte += ATraceur->TracerFinParagraphe(u"Donnee");
        return texte;
    }
    // One formatter call; answers what the formatter answers.
    static int32_t Serialiser(const Type& AValeur, IFormatter* AFormateur,
                              TypeClasseFormatSerialisation /*AFormat*/ = nullptr) {
        return Traits::Ecrire(AFormateur, AValeur);
    }
    static Type Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation /*AFormat*/ = nullptr) {
        Type v{};
        Traits::Lire(AFormateur, v);
        return v;
    }
};

namespace detail {
// Tolerant comparison of doubles: equal within max(1e-12, 1e-12 * the smaller magnitude).
int ComparerReels(double A, double B);
int ComparerChaines(const QString& A, const QString& B);  // the French locale, any case
QString TexteDateHeure(TDateTime AValeur);                // the default date-and-time text
QString TexteReel(double AValeur);                        // the general number text

template <class T>
int Signe(const T& A, const T& B) {
    return A < B ? -1 : (B < A ? 1 : 0);
}

#define ORV_TRAITS_VALEUR(NOM, GUID, ...)                                                         \
    static constexpr const char16_t* NomType = NOM;                                               \
    static constexpr TGUID Guid = TGUID::FromText(GUID);                                          \
    static Ref<IMetaInfo> DeclarerMetaInfo() {                                                    \
        return TSingletonMetaInfo::GetMetaInfo(Guid, QString::fromUtf16(NomType), {__VA_ARGS__}); \
    }

struct TTraitsBooleen {
    using Type = bool;
    ORV_TRAITS_VALEUR(u"BOOLEAN", "{D5381AE6-CC50-4DE4-A078-91796D74706F}")
    static bool Nulle(bool) { return false; }
    static int Comparer(bool A, bool B) { return Signe(int(A), int(B)); }
    static QString Texte(bool V) { return V ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }
    static int32_t Ecrire(IFormatter* F, bool V) { return F->WriteBoolean(V); }
    static int32_t Lire(IFormatter* F, bool& V) { return F->ReadBoolean(V); }
};

struct TTraitsCardinal {
    using Type = uint32_t;
    ORV_TRAITS_VALEUR(u"CARDINAL", "{D4B4E294-DF27-413D-9616-D75D69765B60}", QStringLiteral("LONGWORD"),
                      QStringLiteral("LONGCARD"), QStringLiteral("UINT32"))
    static bool Nulle(uint32_t) { return false; }
    static int Comparer(uint32_t A, uint32_t B) { return Signe(A, B); }
    static QString Texte(uint32_t V) { return QString::number(V); }
    static int32_t Ecrire(IFormatter* F, uint32_t V) { return F->WriteLongWord(V); }
    static int32_t Lire(IFormatter* F, uint32_t& V) { return F->ReadLongWord(V); }
};

struct TTraitsDateTime {
    using Type = TDateTime;
    ORV_TRAITS_VALEUR(u"TDateTime", "{C975B4F3-007D-4FC7-BC86-0EF14028FD5D}")
    static bool Nulle(TDateTime V) { return std::isnan(V); }
    static int Comparer(TDateTime A, TDateTime B) { return ComparerReels(A, B); }
    static QString Texte(TDateTime V) { return TexteDateHeure(V); }
    static int32_t Ecrire(IFormatter* F, TDateTime V) { return F->WriteDateTime(V); }
    static int32_t Lire(IFormatter* F, TDateTime& V) { return F->ReadDateTime(V); }
};

struct TTraitsInt64 {
    using Type = int64_t;
    ORV_TRAITS_VALEUR(u"INT64", "{D15B85B0-D6DE-4430-BC7C-300B6B69116C}")
    static bool Nulle(int64_t) { return false; }
    static int Comparer(int64_t A, int64_t B) { return Signe(A, B); }
    static QString Texte(int64_t V) { return QString::number(V); }
    static int32_t Ecrire(IFormatter* F, int64_t V) { return F->WriteInt64(V); }
    static int32_t Lire(IFormatter* F, int64_t& V) { return F->ReadInt64(V); }
};

struct TTraitsInteger {
    using Type = int32_t;
    ORV_TRAITS_VALEUR(u"INTEGER", "{E1964C5D-A1DE-4C43-B074-B4E5071FCDA2}", QStringLiteral("LONGINT"))
    static bool Nulle(int32_t) { return false; }
    static int Comparer(int32_t A, int32_t B) { return Signe(A, B); }
    static QString Texte(int32_t V) { return QString::number(V); }
    static int32_t Ecrire(IFormatter* F, int32_t V) { return F->WriteLongInt(V); }
    static int32_t Lire(IFormatter* F, int32_t& V) { return F->ReadLongInt(V); }
};

struct TTraitsReal {
    using Type = double;
    ORV_TRAITS_VALEUR(u"REAL", "{D7216D02-09B3-4B38-9C83-F7435A77B025}", QStringLiteral("DOUBLE"))
    static bool Nulle(double V) { return std::isnan(V); }
    static int Comparer(double A, double B) { return ComparerReels(A, B); }
    static QString Texte(double V) { return TexteReel(V); }
    static int32_t Ecrire(IFormatter* F, double V) { return F->WriteDouble(V); }
    static int32_t Lire(IFormatter* F, double& V) { return F->ReadDouble(V); }
};

struct TTraitsString {
    using Type = QString;
    ORV_TRAITS_VALEUR(u"STRING", "{D1A6AC12-502B-45F7-ACB9-66CBE41680B7}")
    static bool Nulle(const QString& V) { return V.isEmpty(); }
    static int Comparer(const QString& A, const QString& B) { return ComparerChaines(A, B); }
    static QString Texte(const QString& V) { return V; }
    static int32_t Ecrire(IFormatter* F, const QString& V) { return F->WriteString(V); }
    static int32_t Lire(IFormatter* F, QString& V) {
        V.clear();  // the target is emptied first
        return F->ReadString(V);
    }
};

struct TTraitsDuree {
    using Type = TypeDuree;
    ORV_TRAITS_VALEUR(u"TypeDuree", "{7C2A4F1E-0B8D-4E63-9A15-3D6E8B2F4C90}")
    static bool Nulle(TypeDuree V) { return V.EstNAN(); }
    static int Comparer(TypeDuree A, TypeDuree B) { return A.ComparerAvec(B); }
    static QString Texte(TypeDuree V);  // the debugging text of a duration
    static int32_t Ecrire(IFormatter* F, TypeDuree V) { return F->WriteDouble(V.FValeur); }
    static int32_t Lire(IFormatter* F, TypeDuree& V) { return F->ReadDouble(V.FValeur); }
};

// Single reals travel widened to 8 bytes.
struct TTraitsSingle {
    using Type = float;
    ORV_TRAITS_VALEUR(u"SINGLE", "{4E9B61D3-52A7-4F08-B3C4-8D1E0A6F2B75}")
    static bool Nulle(float V) { return std::isnan(V); }
    static int Comparer(float A, float B) { return Signe(A, B); }
    static QString Texte(float V) { return TexteReel(double(V)); }
    static int32_t Ecrire(IFormatter* F, float V) { return F->WriteDouble(double(V)); }
    static int32_t Lire(IFormatter* F, float& V) {
        double d = 0;
        const int32_t n = F->ReadDouble(d);
        V = float(d);
        return n;
    }
};

#undef ORV_TRAITS_VALEUR

// "$" and the address in 8 hexadecimal digits, then the object's own trace, or why
// there is none; "NIL" for no object.
QString TexteReference(const void* AAdresse, IInterface* ATracable, const char16_t* ANonTracable);
}  // namespace detail

using TMethodesBooleen = TMethodes<detail::TTraitsBooleen>;
using TMethodesCardinal = TMethodes<detail::TTraitsCardinal>;
using TMethodesDateTime = TMethodes<detail::TTraitsDateTime>;
using TMethodesInt64 = TMethodes<detail::TTraitsInt64>;
using TMethodesInteger = TMethodes<detail::TTraitsInteger>;
using TMethodesReal = TMethodes<detail::TTraitsReal>;
using TMethodesString = TMethodes<detail::TTraitsString>;
using TMethodesSingle = TMethodes<detail::TTraitsSingle>;
// TMethodesTypeDomaine: TypeDomaine.h.

// Durations compare by TypeDuree::ComparerAvec in either mode.
class TMethodesDuree : public TMethodes<detail::TTraitsDuree> {
public:
    static int Comparer(TypeDuree AValeur1, TypeDuree AValeur2, int /*AMode*/ = 0, const void* = nullptr) {
        return AValeur1.ComparerAvec(AValeur2);
    }
};

// Interface values: held by a counted reference; written as an object (its class name
// and body in the given format, "NIL" for none).
class TMethodesInterface : public TCustomMethodes {
public:
    using Type = Ref<IInterface>;
    static Ref<IMetaInfo> DeclarerMetaInfo();  // "IINTERFACE" under IInterface's identifier
    static void Vider(Type& AValeur, bool /*ALiberer*/ = false) { AValeur.reset(); }
    static bool EstValeurNulle(const Type& AValeur) { return !AValeur; }
    // The references compared as unsigned addresses; mode 1 reverses.
    static int Comparer(const Type& AValeur1, const Type& AValeur2, int AMode, const void* = nullptr);
    static QString Tracer(const Type& AValeur, bool AComplet, TCustomTraceur* ATraceur);
    static int32_t Serialiser(const Type& AValeur, IFormatter* AFormateur,
                              TypeClasseFormatSerialisation AFormat);
    static Type Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat);
};

// Object values: a plain pointer, freed by Vider only when asked (the parameter's
// LibererValeur says whether it owns the object).
class TMethodesObject : public TCustomMethodes {
public:
    using Type = TObjetInterfacable*;
    static Ref<IMetaInfo> DeclarerMetaInfo();  // the class meta-information of TObject
    static void Vider(Type& AValeur, bool ALiberer = false) {
        if (ALiberer) TObjetInterfacable::Liberer(AValeur);
        AValeur = nullptr;
    }
    static bool EstValeurNulle(Type AValeur) { return !AValeur; }
    // Through TCustomComparable::Comparer, with the mode.
    static int Comparer(Type AValeur1, Type AValeur2, int AMode, const void* = nullptr);
    static QString Tracer(Type AValeur, bool AComplet, TCustomTraceur* ATraceur);
    // WriteObjectInstance / ReadObjectInstance: the caller owns the object read.
    static int32_t Serialiser(Type AValeur, IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat);
    static Type Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat);
};

// ---------------------------------------------------------------------------
// Typed parameters

// The one pattern of the typed parameters: P is the named class (it adds nothing), T the
// value type, M its value-methods class.
template <class P, class T, class M>
class TParametreValeur : public TCustomParametre {
public:
    using TypeValeur = T;
    using Methodes = M;

    explicit TParametreValeur(bool ALibererAZero) : TCustomParametre(ALibererAZero) {}
    TParametreValeur(const QString& ANom, bool ALibererAZero) : TCustomParametre(ANom, ALibererAZero) {}
    ~TParametreValeur() override { M::Vider(FValeur, FLibererValeur); }

    // Create (ANom, AValeur): a self-freeing parameter with LibererValeur set, holding
    // AValeur.
    static P* Nouveau(const QString& ANom, const T& AValeur) {
        P* p = Creer<P>(ANom, true);
        p->SetLibererValeur(true);
        p->FValeur = AValeur;
        return p;
    }

    virtual T GetValeur() const { return FValeur; }
    // The old value is emptied (with LibererValeur) before the new one is stored.
    virtual void SetValeur(const T& AValeur) {
        M::Vider(FValeur, FLibererValeur);
        FValeur = AValeur;
    }

    void SerialiserValeur(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override {
        M::Serialiser(FValeur, AFormatter, AFormat);
    }
    // The value read replaces the held one, emptied as SetValeur does. An object read
    // from bytes belongs to its parameter whatever flag travelled: nobody else has it.
    void DeserialiserValeur(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override {
        T lue = M::Deserialiser(AFormatter, AFormat);
        M::Vider(FValeur, FLibererValeur);
        FValeur = lue;
        if constexpr (std::is_pointer_v<T>) {
            if (lue) FLibererValeur = true;
        }
    }
    // The name, the flag and the value of a parameter of the same class; any other
    // class raises EInvalidCast and changes nothing. A copied object is not owned by
    // the copy: one object, one owner.
    void Assigner(TCustomParametre* ASource) override {
        if (!ASource) return;
        auto* source = dynamic_cast<TParametreValeur*>(ASource);
        if (!source) throw EInvalidCast(SysConst_SInvalidCast);
        M::Vider(FValeur, FLibererValeur);
        TCustomParametre::Assigner(ASource);
        FValeur = source->FValeur;
        if constexpr (std::is_pointer_v<T>) FLibererValeur = false;
    }
    QString TracerAttributs(TCustomTraceur* ATraceur) override {
        QString texte = TCustomParametre::TracerAttributs(ATraceur);
        if (GetTraceActive()) texte += M::Tracer(FValeur, false, ATraceur);
        return texte;
    }
    static Ref<IMetaInfo> DeclarerMetaInfoTypeDonnee() { return M::DeclarerMetaInfo(); }

protected:
    T FValeur{};
};

#define ORV_PARAMETRE_TYPE(P, T, M)                                               \
    class P;                                                                      \
    using P##_ = TParametreValeur<P, T, M>;                                       \
    class P : public P##_ {                                                       \
        ORV_CLASSE(P, P##_)                                                       \
    public:                                                                       \
        explicit P(bool ALibererAZero) : P##_(ALibererAZero) {}                   \
        P(const QString& ANom, bool ALibererAZero) : P##_(ANom, ALibererAZero) {} \
    }

ORV_PARAMETRE_TYPE(TParametreBooleen, bool, TMethodesBooleen);
ORV_PARAMETRE_TYPE(TParametreCardinal, uint32_t, TMethodesCardinal);
ORV_PARAMETRE_TYPE(TParametreDateTime, TDateTime, TMethodesDateTime);
ORV_PARAMETRE_TYPE(TParametreDomaine, TypeDomaine, TMethodesTypeDomaine);
ORV_PARAMETRE_TYPE(TParametreInt64, int64_t, TMethodesInt64);
ORV_PARAMETRE_TYPE(TParametreInteger, int32_t, TMethodesInteger);
ORV_PARAMETRE_TYPE(TParametreReal, double, TMethodesReal);
ORV_PARAMETRE_TYPE(TParametreString, QString, TMethodesString);
ORV_PARAMETRE_TYPE(TParametreDuree, TypeDuree, TMethodesDuree);
ORV_PARAMETRE_TYPE(TParametreSingle, float, TMethodesSingle);
ORV_PARAMETRE_TYPE(TParametreInterface, Ref<IInterface>, TMethodesInterface);
ORV_PARAMETRE_TYPE(TParametreObject, TObjetInterfacable*, TMethodesObject);

#undef ORV_PARAMETRE_TYPE

// ---------------------------------------------------------------------------
// Parameters by name

// Parameters by name (compared exactly, case included). Owns a reference to each.
class TDictionnaireParametres {
public:
    // Adds under ANom; a name already present raises EListError and changes nothing.
    void Add(const QString& ANom, const Ref<ICustomParametre>& AParametre);
    void AddOrSetValue(const QString& ANom, const Ref<ICustomParametre>& AParametre) {
        FParametres.insert(ANom, AParametre);
    }
    void Remove(const QString& ANom) { FParametres.remove(ANom); }
    void Clear() { FParametres.clear(); }
    bool ContainsKey(const QString& ANom) const { return FParametres.contains(ANom); }
    bool TryGetValue(const QString& ANom, Ref<ICustomParametre>& AParametre) const;
    int32_t Count() const { return int32_t(FParametres.size()); }
    auto begin() const { return FParametres.constKeyValueBegin(); }
    auto end() const { return FParametres.constKeyValueEnd(); }

    // The parameter under that name; nullptr when there is none.
    TCustomParametre* GetParametre(const QString& ANomParametre) const;

    // False, leaving AValeur alone, when no parameter has that name; EInvalidCast when
    // the parameter is of another class.
    bool TryGetBoolean(const QString& ANomParametre, bool& AValeur) const;
    bool TryGetInteger(const QString& ANomParametre, int32_t& AValeur) const;
    bool TryGetCardinal(const QString& ANomParametre, uint32_t& AValeur) const;
    bool TryGetChaine(const QString& ANomParametre, QString& AValeur) const;
    bool TryGetReal(const QString& ANomParametre, double& AValeur) const;
    bool TryGetDateTime(const QString& ANomParametre, TDateTime& AValeur) const;
    bool TryGetInt64(const QString& ANomParametre, int64_t& AValeur) const;
    bool TryGetDomaine(const QString& ANomParametre, TypeDomaine& AValeur) const;

    // As the try-getters; a missing name raises EExceptionLectureFichier carrying an
    // error "Nom de paramètres inconnu".
    bool GetBoolean(const QString& ANomParametre) const;
    int32_t GetInteger(const QString& ANomParametre) const;
    uint32_t GetCardinal(const QString& ANomParametre) const;
    QString GetChaine(const QString& ANomParametre) const;
    double GetReal(const QString& ANomParametre) const;
    TDateTime GetDateTime(const QString& ANomParametre) const;
    int64_t GetInt64(const QString& ANomParametre) const;
    TypeDomaine GetDomaine(const QString& ANomParametre) const;

private:
    template <class P>
    bool TryGet(const QString& ANomParametre, typename P::TypeValeur& AValeur) const;
    template <class P>
    typename P::TypeValeur Get(const QString& ANomParametre) const;

    QHash<QString, Ref<ICustomParametre>> FParametres;
};

}  // namespace orv
