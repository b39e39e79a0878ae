// Typed parameters: a named value that travels on its own (options of an operation,
// the entries of a parameter dictionary). TCustomParametre holds the name, the
// free-value flag and a number, writes them around the value, traces itself, and ties
// each parameter class to the descriptor of its data type and back: the class's
// descriptor leads to its data type's, and a data type's descriptor leads to the first
// parameter class declared for it (and through it to a new parameter of that class).
//
// Complete form (Serialiser with any format but TFSElements): Boolean false (a
// marker), the name, LibererValeur, the number as LongInt, then the value. With
// TFSElements, the value alone.
#pragma once

#include <QList>
#include <QString>

#include "foundation/runtime/Traces.h"
#include "foundation/types/Formatter.h"
#include "foundation/types/MetaInfo.h"

namespace orv {

class TCustomParametre;

struct ICustomParametre : virtual IInterface {
    ORV_INTERFACE_ID("{1E1B3732-7B06-4F59-AEFD-42FB1C176AE6}");
    virtual QString GetNom() = 0;
    virtual TCustomParametre* GetParametre() = 0;  // the object behind the interface
};
using ICustomParametres = QList<Ref<ICustomParametre>>;

struct IInstanciateurParametre : virtual IInterface {
    ORV_INTERFACE_ID("{B69D7FFA-9184-4D80-A2AE-8C2B59264A76}");
    // A new self-freeing parameter of the class, with that name.
    virtual Ref<ICustomParametre> Instancier(const QString& ANom) = 0;
};

// Link from a parameter class's descriptor to its data type's descriptor.
struct IAvecMetaInfoTypeDonnee : virtual IInterface {
    ORV_INTERFACE_ID("{562E19EB-E9DE-4043-8C4C-C79148289B61}");
    virtual Ref<IMetaInfo> GetMetaInfoTypeDonnee() = 0;
    virtual void SetMetaInfoTypeDonnee(const Ref<IMetaInfo>& AMetaInfo) = 0;
};

// Link from a data type's descriptor to a parameter class's descriptor. The link is
// not counted: the class descriptor clears it when it goes (see TAvecMetaInfoTypeDonnee).
struct IAvecClasseParametre : virtual IInterface {
    ORV_INTERFACE_ID("{C4474EA3-44F0-4A50-B99A-5DFF3744F4F9}");
    virtual Ref<IMetaInfoClasse> GetMetaInfoClasseParametre() = 0;
    virtual void SetMetaInfoClasseParametre(IMetaInfoClasse* AMetaInfo) = 0;
    virtual void Reserve() = 0;  // no effect
};

class TAvecMetaInfoTypeDonnee : public TObjetInterfacable, public virtual IAvecMetaInfoTypeDonnee {
    ORV_INTERFACES(TObjetInterfacable, IAvecMetaInfoTypeDonnee)
public:
    // Frees itself at zero. `AHote` is the class descriptor it will hang on; it is
    // only compared, never called.
    TAvecMetaInfoTypeDonnee(Ref<IMetaInfo> AMetaInfo, IMetaInfoClasse* AHote = nullptr)
        : TObjetInterfacable(true), FMetaInfo(std::move(AMetaInfo)), FHote(AHote) {}
    // Clears the data type's link back when it points at this extension's host.
    ~TAvecMetaInfoTypeDonnee() override;
    Ref<IMetaInfo> GetMetaInfoTypeDonnee() override { return FMetaInfo; }
    void SetMetaInfoTypeDonnee(const Ref<IMetaInfo>& AMetaInfo) override { FMetaInfo = AMetaInfo; }

private:
    Ref<IMetaInfo> FMetaInfo;
    IMetaInfoClasse* FHote;
};

class TAvecClasseParametre : public TObjetInterfacable, public virtual IAvecClasseParametre {
    ORV_INTERFACES(TObjetInterfacable, IAvecClasseParametre)
public:
    explicit TAvecClasseParametre(IMetaInfoClasse* AMetaInfo)
        : TObjetInterfacable(true), FMetaInfo(AMetaInfo) {}
    ~TAvecClasseParametre() override { FMetaInfo = nullptr; }
    Ref<IMetaInfoClasse> GetMetaInfoClasseParametre() override { return Ref<IMetaInfoClasse>(FMetaInfo); }
    void SetMetaInfoClasseParametre(IMetaInfoClasse* AMetaInfo) override { FMetaInfo = AMetaInfo; }
    void Reserve() override {}
    // The link itself, without touching the descriptor it names.
    IMetaInfoClasse* Lien() const { return FMetaInfo; }

private:
    IMetaInfoClasse* FMetaInfo;  // not counted
};

// Class reference of parameter classes: the virtual parameter constructor and the
// data type of the class.
class TClasseParametre : public TClasseSerialisable {
public:
    using TClasseSerialisable::TClasseSerialisable;
    // A new parameter with that name (nullptr for an abstract class).
    virtual TCustomParametre* CreerParametre(const QString& ANom, bool ALibererAZero) const = 0;
    // The descriptor of the values' type; nil for an abstract class.
    virtual Ref<IMetaInfo> DeclarerMetaInfoTypeDonnee() const = 0;
    // Parameter instantiators, under IInstanciateur and IInstanciateurParametre, then
    // the data-type links.
    void DeclarerInstanciateurs(IMetaInfoClasse* AMetaInfo) const override;
    // The class's descriptor, declared and linked to its data type's on first use.
    Ref<IMetaInfoClasse> DeclarerMetaInfoClasse() const;

private:
    void LierTypeDonnee(IMetaInfoClasse* AMetaInfo) const;
};

// A parameter class declares its data type with a static
//     static Ref<IMetaInfo> DeclarerMetaInfoTypeDonnee();
// and has the constructors (bool) and (const QString&, bool).
template <class T>
class TMetaclasseParametreDe : public TClasseParametre {
public:
    using TClasseParametre::TClasseParametre;
    TObjetSerialisable* Create(bool ALibererAZero) const override {
        if constexpr (std::is_abstract_v<T> || !std::is_constructible_v<T, bool>)
            return nullptr;
        else
            return Creer<T>(ALibererAZero);
    }
    TCustomParametre* CreerParametre(const QString& ANom, bool ALibererAZero) const override {
        if constexpr (std::is_abstract_v<T> || !std::is_constructible_v<T, const QString&, bool>)
            return nullptr;
        else
            return Creer<T>(ANom, ALibererAZero);
    }
    Ref<IMetaInfo> DeclarerMetaInfoTypeDonnee() const override {
        if constexpr (std::is_abstract_v<T> || !requires { T::DeclarerMetaInfoTypeDonnee(); })
            return {};
        else
            return T::DeclarerMetaInfoTypeDonnee();
    }
};

class TInstanciateurParametre : public TCustomInstanciateur, public virtual IInstanciateurParametre {
    ORV_INTERFACES(TCustomInstanciateur, IInstanciateurParametre)
public:
    explicit TInstanciateurParametre(const TClasseParametre* AClasse) : TCustomInstanciateur(AClasse) {}
    // A parameter with an empty name (reading then sets it); see the source for why
    // it is not self-freeing.
    TObjetInterfacable* CreerInstance() override;
    Ref<ICustomParametre> Instancier(const QString& ANom) override;
};

class TCustomParametre : public TObjetSerialisable,
                         public virtual ICustomParametre,
                         public virtual IFSElements,
                         public virtual ITracable {
    ORV_CLASSE(TCustomParametre, TObjetSerialisable)
    ORV_INTERFACES(TObjetSerialisable, ICustomParametre, IFSElements, ITracable)
public:
    template <class C>
    using Metaclasse = TMetaclasseParametreDe<C>;

    explicit TCustomParametre(bool ALibererAZero) : TObjetSerialisable(ALibererAZero) {}
    TCustomParametre(const QString& ANom, bool ALibererAZero)
        : TObjetSerialisable(ALibererAZero), FNom(ANom) {}
    ~TCustomParametre() override;

    QString GetNom() override { return FNom; }
    TCustomParametre* GetParametre() override { return this; }

    // The complete form, or the value alone when the format is TFSElements.
    void Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    Ref<IMetaInfoClasse> GetMetaInfoClasse() override;

    // The value only.
    virtual void SerialiserValeur(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) = 0;
    virtual void DeserialiserValeur(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) = 0;
    // Copies the name and LibererValeur (typed parameters copy their value too); the
    // number stays.
    virtual void Assigner(TCustomParametre* ASource);

    bool GetTraceActive() override;
    void SetTraceActive(bool AValeur) override;
    QString TracerAttributs(TCustomTraceur* ATraceur) override;
    QString TracerValeur(bool AComplet, TCustomTraceur* ATraceur) override;
    // TracerObjet under the class's name.
    QString Tracer(bool AComplet, TCustomTraceur* ATraceur) override;
    QString TracerParDefaut() override;

    const QString& Nom() const { return FNom; }
    // A value read without its name (a command's values) is given it afterwards.
    void SetNom(const QString& ANom) { FNom = ANom; }
    // Whether the value is released when replaced or when the parameter ends.
    bool LibererValeur() const { return FLibererValeur; }
    void SetLibererValeur(bool AValeur) { FLibererValeur = AValeur; }
    // Carried through writing and reading, of no other use here.
    int32_t Numero() const { return FNumero; }
    void SetNumero(int32_t AValeur) { FNumero = AValeur; }

protected:
    TCustomTracable& EtatTrace();

    Possede<TCustomTracable> FTrace;  // made on first use
    QString FNom;
    bool FLibererValeur = false;
    int32_t FNumero = 0;
};

}  // namespace orv
