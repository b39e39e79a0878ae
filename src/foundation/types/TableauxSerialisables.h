// Serialisable arrays and the string-to-object map.
//
// TCustomArray is an array that travels whole through a formatter (inside network
// orders and files), may keep itself sorted, traces itself, and whose class carries
// instantiators so that a reader creates an array of the right class. TArrayDe gives
// one concrete array per element type from that type's value-methods class and typed
// parameter; TArrayOfString is the list type of file paths and names.
//
// Out-of-range positions are ignored and read as the null value rather than raised.
// The capacity is a number the array keeps (it travels and grows by the increment);
// slots are only allocated for elements, so a capacity read from a stream costs nothing.
#pragma once

#include <QString>
#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/types/Association.h"
#include "foundation/types/ValeursTypees.h"

namespace orv {

class TCustomArray;

struct IInstanciateurArray : virtual IInterface {
    ORV_INTERFACE_ID("{0672F102-30FB-459B-9703-6435045F9040}");
    // A new array of the class, owned by the caller.
    virtual TCustomArray* CreerArray(int32_t ATaille, int32_t AIncrement) = 0;
};

// Link from an array class's descriptor to its element type's descriptor.
struct IAvecMetaInfoTypeElements : virtual IInterface {
    ORV_INTERFACE_ID("{CEA1518A-B1FA-49E2-89C1-1AD009A2B02A}");
    virtual Ref<IMetaInfo> GetMetaInfoTypeElements() = 0;
    virtual void SetMetaInfoTypeElements(const Ref<IMetaInfo>& AMetaInfo) = 0;
};

// Link from an element type's descriptor back to an array class's descriptor; not
// counted: the array class's link clears it when it goes.
struct IAvecClasseArray : virtual IInterface {
    ORV_INTERFACE_ID("{1D3AC537-FCD5-4AF4-ABDC-BA74E98E474A}");
    virtual Ref<IMetaInfoClasse> GetMetaInfoClasseArray() = 0;
    virtual void SetMetaInfoClasseArray(IMetaInfoClasse* AMetaInfo) = 0;
};

class TAvecMetaInfoTypeElements : public TObjetInterfacable, public virtual IAvecMetaInfoTypeElements {
    ORV_INTERFACES(TObjetInterfacable, IAvecMetaInfoTypeElements)
public:
    // Frees itself at zero. `AHote` is the array class's descriptor it hangs on; it is
    // only compared, never called.
    TAvecMetaInfoTypeElements(Ref<IMetaInfo> AMetaInfo, IMetaInfoClasse* AHote)
        : TObjetInterfacable(true), FMetaInfo(std::move(AMetaInfo)), FHote(AHote) {}
    ~TAvecMetaInfoTypeElements() override;
    Ref<IMetaInfo> GetMetaInfoTypeElements() override { return FMetaInfo; }
    void SetMetaInfoTypeElements(const Ref<IMetaInfo>& AMetaInfo) override { FMetaInfo = AMetaInfo; }

private:
    Ref<IMetaInfo> FMetaInfo;
    IMetaInfoClasse* FHote;
};

class TAvecClasseArray : public TObjetInterfacable, public virtual IAvecClasseArray {
    ORV_INTERFACES(TObjetInterfacable, IAvecClasseArray)
public:
    explicit TAvecClasseArray(IMetaInfoClasse* AMetaInfo) : TObjetInterfacable(true), FMetaInfo(AMetaInfo) {}
    Ref<IMetaInfoClasse> GetMetaInfoClasseArray() override { return Ref<IMetaInfoClasse>(FMetaInfo); }
    void SetMetaInfoClasseArray(IMetaInfoClasse* AMetaInfo) override { FMetaInfo = AMetaInfo; }
    IMetaInfoClasse* Lien() const { return FMetaInfo; }

private:
    IMetaInfoClasse* FMetaInfo;  // not counted
};

// Class reference of array classes: the virtual constructor with size and increment,
// and the element type.
class TClasseArray : public TClasseSerialisable {
public:
    using TClasseSerialisable::TClasseSerialisable;
    virtual TCustomArray* CreerArray(int32_t ATaille, int32_t AIncrement) const = 0;
    virtual Ref<IMetaInfo> DeclarerMetaInfoTypeElements() const = 0;
    // TInstanciateurArray under IInstanciateur and IInstanciateurArray, then the links
    // with the element type.
    void DeclarerInstanciateurs(IMetaInfoClasse* AMetaInfo) const override;
    Ref<IMetaInfoClasse> DeclarerMetaInfoClasse() const;

private:
    void LierTypeElements(IMetaInfoClasse* AMetaInfo) const;
};

template <class T>
class TMetaclasseArrayDe : public TClasseArray {
public:
    using TClasseArray::TClasseArray;
    // The generic instantiation: size 0, increment 100.
    TObjetSerialisable* Create(bool ALibererAZero) const override {
        if constexpr (std::is_abstract_v<T>)
            return nullptr;
        else
            return Creer<T>(0, 100, ALibererAZero);
    }
    TCustomArray* CreerArray(int32_t ATaille, int32_t AIncrement) const override {
        if constexpr (std::is_abstract_v<T>)
            return nullptr;
        else
            return Creer<T>(ATaille, AIncrement, false);
    }
    Ref<IMetaInfo> DeclarerMetaInfoTypeElements() const override {
        if constexpr (std::is_abstract_v<T>)
            return {};
        else
            return T::DeclarerMetaInfoElements();
    }
};

class TInstanciateurArray : public TCustomInstanciateur, public virtual IInstanciateurArray {
    ORV_INTERFACES(TCustomInstanciateur, IInstanciateurArray)
public:
    explicit TInstanciateurArray(const TClasseArray* AClasse) : TCustomInstanciateur(AClasse) {}
    // Not self-freeing: a reader handing it to an owner keeps it.
    TObjetInterfacable* CreerInstance() override {
        return static_cast<const TClasseArray*>(FClasse)->Create(false);
    }
    TCustomArray* CreerArray(int32_t ATaille, int32_t AIncrement) override {
        return static_cast<const TClasseArray*>(FClasse)->CreerArray(ATaille, AIncrement);
    }
};

class TCustomArray : public TObjetSerialisable, public virtual ITracable {
    ORV_CLASSE(TCustomArray, TObjetSerialisable)
    ORV_INTERFACES(TObjetSerialisable, ITracable)
public:
    template <class C>
    using Metaclasse = TMetaclasseArrayDe<C>;

    TCustomArray(int32_t ATaille, int32_t AIncrement, bool ALibererAZero);

    // Capacity, increment, the options, the comparison parameter as an object, the
    // count, then each element.
    void Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    // Clears, then reads the same fields. A negative size or a count that the rest of
    // the stream cannot hold is a read error; a count above the capacity grows it.
    void Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    Ref<IMetaInfoClasse> GetMetaInfoClasse() override;

    virtual int32_t GetNombreElements() const = 0;
    virtual void SetNombreElements(int32_t ANombre) = 0;
    virtual int32_t GetTaille() const = 0;
    virtual void SetTaille(int32_t ATaille) = 0;
    virtual void ViderElement(int32_t AIndice) = 0;
    // -1, 0 or 1; anything else is an invalid comparison.
    virtual int ComparerElements(int32_t AIndice1, int32_t AIndice2, IInterface* AParam, int32_t AMode) = 0;
    virtual QString TracerElement(int32_t AIndice, bool AComplet, TCustomTraceur* ATraceur) = 0;
    virtual int32_t SerialiserElement(int32_t AIndice, IFormatter* AFormatter,
                                      TypeClasseFormatSerialisation AFormat) = 0;
    virtual int32_t DeserialiserElement(int32_t AIndice, IFormatter* AFormatter,
                                        TypeClasseFormatSerialisation AFormat) = 0;
    virtual void SupprimerElement(int32_t AIndice) = 0;
    virtual bool EstElementNul(int32_t AIndice) const = 0;
    // Nothing for the array itself; otherwise clear, then the eight options.
    virtual void Assign(TCustomArray* ASource);
    // A new array of the same class (size 0, increment 100) assigned from this one.
    virtual TCustomArray* Cloner();
    virtual void AjouterElementsDe(TCustomArray* AArray) = 0;
    virtual void RetirerElementsDe(TCustomArray* AArray) = 0;
    virtual void EchangerElements(int32_t AIndice1, int32_t AIndice2) = 0;
    virtual void DeplacerElement(int32_t ADe, int32_t AVers) = 0;
    virtual void ElementVersParametre(int32_t AIndice, TCustomParametre* AParametre) = 0;
    virtual void ParametreVersElement(int32_t AIndice, TCustomParametre* AParametre) = 0;
    virtual void InsererParametre(TCustomParametre* AParametre, int32_t APosition) = 0;
    virtual int32_t AjouterParametre(TCustomParametre* AParametre) = 0;
    virtual int32_t RetirerParametre(TCustomParametre* AParametre, int32_t ANombre) = 0;
    virtual bool ChercherParametre(TCustomParametre* AParametre, int32_t AMode, bool AEnAvant, int32_t ADebut,
                                   int32_t& APosition, IInterface* AParam) = 0;
    virtual Ref<IMetaInfo> DeclarerMetaInfo() = 0;

    void SetToujoursTrie(bool AValeur);
    void SetDoublonsAutorises(bool AValeur);
    // Quicksort (not stable) under that mode and parameter, unless already sorted so.
    void Trier(int32_t AMode, IInterface* AParam);
    bool ContientDoublons(int32_t AMode, IInterface* AParam);
    void MarquerNonTrie() { FTrie = false; }
    // Clears every element; the capacity stays.
    void Vider();

    int32_t IncrementTaille() const { return FIncrementTaille; }
    void SetIncrementTaille(int32_t AValeur) { FIncrementTaille = AValeur; }
    bool LibererElements() const { return FLibererElements; }
    void SetLibererElements(bool AValeur) { FLibererElements = AValeur; }
    bool Trie() const { return FTrie; }
    int32_t ModeComparaison() const { return FModeComparaison; }
    IInterface* ParamComparaison() const { return FParamComparaison.get(); }
    bool ToujoursTrie() const { return FToujoursTrie; }
    bool DoublonsAutorises() const { return FDoublonsAutorises; }
    bool EstTriePour(int32_t AMode, IInterface* AParam) const {
        return FTrie && FModeComparaison == AMode && FParamComparaison.get() == AParam;
    }

    // Tracing (empty texts while tracing is off).
    bool GetTraceActive() override { return FTraceActive; }
    void SetTraceActive(bool AValeur) override { FTraceActive = AValeur; }
    QString TracerAttributs(TCustomTraceur* ATraceur) override;
    QString TracerValeur(bool AComplet, TCustomTraceur* ATraceur) override;  // the details
    QString Tracer(bool AComplet, TCustomTraceur* ATraceur) override;        // the object
    QString TracerParDefaut() override;                                      // as text

protected:
    // Subclasses end their elements in their own destructor (Vider), while their
    // element operations still exist.
    int32_t FIncrementTaille;
    bool FLibererElements = false;
    bool FTrie = true;
    int32_t FModeComparaison = 0;
    Ref<IInterface> FParamComparaison;
    bool FToujoursTrie = false;
    bool FDoublonsAutorises = true;
    bool FTraceActive = true;

private:
    void TrierPlage(int32_t ABas, int32_t AHaut, IInterface* AParam, int32_t AMode);
};

// The array of one element type: T the type, M its value-methods class, P its typed
// parameter class.
template <class T, class M, class P>
class TArrayDe : public TCustomArray {
public:
    using TypeElement = T;

    // Walks the elements in order; owned by whoever asked for it.
    class TIterateur {
    public:
        explicit TIterateur(TArrayDe* ATableau) : FTableau(ATableau) {}
        bool MoveNext() { return ++FIndiceCourant < FTableau->GetNombreElements(); }
        T GetCurrent() const { return FTableau->GetElement(FIndiceCourant); }

    private:
        TArrayDe* FTableau;
        int32_t FIndiceCourant = -1;
    };

    TArrayDe(int32_t ATaille, int32_t AIncrement, bool ALibererAZero)
        : TCustomArray(ATaille, AIncrement, ALibererAZero), FTaille(std::max(ATaille, 0)) {}
    ~TArrayDe() override { Vider(); }

    static Ref<IMetaInfo> DeclarerMetaInfoElements() { return M::DeclarerMetaInfo(); }

    T GetElement(int32_t AIndice) const { return Dans(AIndice) ? FTableau[size_t(AIndice)] : T{}; }
    void SetElement(int32_t AIndice, const T& AValeur) {
        if (FToujoursTrie || !Dans(AIndice)) return;
        M::Vider(FTableau[size_t(AIndice)], FLibererElements);
        FTableau[size_t(AIndice)] = AValeur;
        MarquerNonTrie();
    }
    void InsererElement(const T& AValeur, int32_t APosition) {
        if (FToujoursTrie || APosition < 0 || APosition > GetNombreElements()) return;
        Inserer(APosition, AValeur);
        MarquerNonTrie();
    }
    // Without always-sorted: at the end. With it: at its sorted place, unless an equal
    // element is there and duplicates are refused (then that element's position).
    int32_t AjouterElement(const T& AValeur) {
        if (!FToujoursTrie) {
            const int32_t position = GetNombreElements();
            Inserer(position, AValeur);
            MarquerNonTrie();
            return position;
        }
        int32_t position = 0;
        const bool trouve = ChercherValeur(AValeur, position, true, 0);
        if (position < 0) position = 0;
        if (position > GetNombreElements()) position = GetNombreElements();
        if (!trouve || FDoublonsAutorises) Inserer(position, AValeur);
        return position;
    }
    // Removes up to ANombre equal elements (-1: all); answers how many.
    int32_t RetirerElement(const T& AValeur, int32_t ANombre) {
        int32_t retires = 0, position = 0;
        while (ANombre != 0 && ChercherValeur(AValeur, position, true, 0)) {
            Supprimer(position);
            ++retires;
            --ANombre;
        }
        return retires;
    }
    bool RetirerTout(const T& AValeur) { return RetirerElement(AValeur, -1) > 0; }

    bool Chercher(const T& AValeur, int32_t AMode, bool AEnAvant, int32_t ADebut, int32_t& APosition,
                  IInterface* AParam) const {
        const int32_t n = GetNombreElements();
        APosition = ADebut;
        if (ADebut < 0 || ADebut >= n) return false;
        auto comparer = [&](int32_t i) { return M::Comparer(FTableau[size_t(i)], AValeur, AMode, AParam); };
        if (EstTriePour(AMode, AParam)) {
            if (AEnAvant) {  // the first element not less than the value
                int32_t bas = ADebut, haut = n;
                while (bas < haut) {
                    const int32_t milieu = bas + (haut - bas) / 2;
                    const int r = comparer(milieu);
                    if (!Valide(r)) return false;
                    if (r < 0)
                        bas = milieu + 1;
                    else
                        haut = milieu;
                }
                APosition = bas;
            } else {  // the last element not greater than the value
                int32_t bas = 0, haut = ADebut + 1;
                while (bas < haut) {
                    const int32_t milieu = bas + (haut - bas) / 2;
                    const int r = comparer(milieu);
                    if (!Valide(r)) return false;
                    if (r <= 0)
                        bas = milieu + 1;
                    else
                        haut = milieu;
                }
                APosition = bas - 1;
            }
            if (APosition < 0 || APosition >= n) return false;
            return comparer(APosition) == 0;
        }
        const int32_t pas = AEnAvant ? 1 : -1;
        for (int32_t i = ADebut; i >= 0 && i < n; i += pas) {
            const int r = comparer(i);
            if (!Valide(r)) return false;
            if (r == 0) {
                APosition = i;
                return true;
            }
        }
        APosition = AEnAvant ? n : -1;
        return false;
    }
    // With the array's own mode and parameter.
    bool ChercherValeur(const T& AValeur, int32_t& APosition, bool AEnAvant, int32_t ADebut) const {
        return Chercher(AValeur, FModeComparaison, AEnAvant, ADebut, APosition, FParamComparaison.get());
    }
    std::unique_ptr<TIterateur> Iterateur() { return std::make_unique<TIterateur>(this); }

    int32_t GetNombreElements() const override { return int32_t(FTableau.size()); }
    // Slots beyond the count hold the null value; a count above the capacity grows it.
    void SetNombreElements(int32_t ANombre) override {
        ANombre = std::max(ANombre, 0);
        while (int32_t(FTableau.size()) > ANombre) Supprimer(int32_t(FTableau.size()) - 1);
        FTableau.resize(size_t(ANombre));
        FTaille = std::max(FTaille, ANombre);
    }
    int32_t GetTaille() const override { return FTaille; }
    void SetTaille(int32_t ATaille) override {
        if (GetNombreElements() < ATaille) FTaille = ATaille;
    }
    void ViderElement(int32_t AIndice) override {
        if (Dans(AIndice)) M::Vider(FTableau[size_t(AIndice)], FLibererElements);
    }
    int ComparerElements(int32_t AIndice1, int32_t AIndice2, IInterface* AParam, int32_t AMode) override {
        return M::Comparer(GetElement(AIndice1), GetElement(AIndice2), AMode, AParam);
    }
    QString TracerElement(int32_t AIndice, bool AComplet, TCustomTraceur* ATraceur) override {
        return M::Tracer(GetElement(AIndice), AComplet, ATraceur);
    }
    int32_t SerialiserElement(int32_t AIndice, IFormatter* AFormatter,
                              TypeClasseFormatSerialisation AFormat) override {
        return M::Serialiser(GetElement(AIndice), AFormatter, AFormat);
    }
    int32_t DeserialiserElement(int32_t AIndice, IFormatter* AFormatter,
                                TypeClasseFormatSerialisation AFormat) override {
        if (!Dans(AIndice)) return 0;
        FTableau[size_t(AIndice)] = M::Deserialiser(AFormatter, AFormat);
        return 1;
    }
    void SupprimerElement(int32_t AIndice) override {
        if (Dans(AIndice)) Supprimer(AIndice);
    }
    bool EstElementNul(int32_t AIndice) const override {
        return !Dans(AIndice) || M::EstValeurNulle(FTableau[size_t(AIndice)]);
    }
    // From an array of another element type: EInvalidCast, nothing changed.
    void Assign(TCustomArray* ASource) override {
        if (ASource == this || !ASource) return;
        auto* source = dynamic_cast<TArrayDe*>(ASource);
        if (!source) throw EInvalidCast(SysConst_SInvalidCast);
        TCustomArray::Assign(ASource);
        FTableau = source->FTableau;
        FTaille = GetNombreElements();
    }
    void AjouterElementsDe(TCustomArray* AArray) override {
        auto* a = Meme(AArray);
        const std::vector<T> elements = a->FTableau;  // the source may be this array
        for (const T& e : elements) AjouterElement(e);
    }
    void RetirerElementsDe(TCustomArray* AArray) override {
        auto* a = Meme(AArray);
        const std::vector<T> elements = a->FTableau;
        for (const T& e : elements) RetirerTout(e);
    }
    void EchangerElements(int32_t AIndice1, int32_t AIndice2) override {
        if (AIndice1 == AIndice2 || !Dans(AIndice1) || !Dans(AIndice2)) return;
        std::swap(FTableau[size_t(AIndice1)], FTableau[size_t(AIndice2)]);
        MarquerNonTrie();
    }
    // Refused whole (nothing moves) on a kept-sorted array or a position outside, so
    // an element never leaves the array on the way.
    void DeplacerElement(int32_t ADe, int32_t AVers) override {
        if (FToujoursTrie || ADe == AVers || !Dans(ADe) || !Dans(AVers)) return;
        T valeur = std::move(FTableau[size_t(ADe)]);
        FTableau.erase(FTableau.begin() + ADe);
        FTableau.insert(FTableau.begin() + AVers, std::move(valeur));
        MarquerNonTrie();
    }
    void ElementVersParametre(int32_t AIndice, TCustomParametre* AParametre) override {
        Parametre(AParametre)->SetValeur(GetElement(AIndice));
    }
    void ParametreVersElement(int32_t AIndice, TCustomParametre* AParametre) override {
        SetElement(AIndice, Parametre(AParametre)->GetValeur());
    }
    void InsererParametre(TCustomParametre* AParametre, int32_t APosition) override {
        InsererElement(Parametre(AParametre)->GetValeur(), APosition);
    }
    int32_t AjouterParametre(TCustomParametre* AParametre) override {
        return AjouterElement(Parametre(AParametre)->GetValeur());
    }
    int32_t RetirerParametre(TCustomParametre* AParametre, int32_t ANombre) override {
        return RetirerElement(Parametre(AParametre)->GetValeur(), ANombre);
    }
    bool ChercherParametre(TCustomParametre* AParametre, int32_t AMode, bool AEnAvant, int32_t ADebut,
                           int32_t& APosition, IInterface* AParam) override {
        return Chercher(Parametre(AParametre)->GetValeur(), AMode, AEnAvant, ADebut, APosition, AParam);
    }
    Ref<IMetaInfo> DeclarerMetaInfo() override { return M::DeclarerMetaInfo(); }

    const std::vector<T>& Elements() const { return FTableau; }

protected:
    // The contents replaced whole: count and capacity become the number of values. The
    // elements held are emptied first; the sorted mark is the caller's to set.
    void RemplacerElements(std::vector<T> AValeurs) {
        for (T& e : FTableau) M::Vider(e, FLibererElements);
        FTableau = std::move(AValeurs);
        FTaille = GetNombreElements();
    }

private:
    static bool Valide(int r) { return r >= -1 && r <= 1; }
    bool Dans(int32_t AIndice) const { return AIndice >= 0 && AIndice < GetNombreElements(); }
    TArrayDe* Meme(TCustomArray* AArray) {
        auto* a = dynamic_cast<TArrayDe*>(AArray);
        if (!a) throw EInvalidCast(SysConst_SInvalidCast);
        return a;
    }
    static P* Parametre(TCustomParametre* AParametre) {
        auto* p = dynamic_cast<P*>(AParametre);
        if (!p) throw EInvalidCast(SysConst_SInvalidCast);
        return p;
    }
    void Inserer(int32_t APosition, const T& AValeur) {
        if (GetNombreElements() >= FTaille) FTaille += std::max(FIncrementTaille, 1);
        FTableau.insert(FTableau.begin() + APosition, AValeur);
    }
    void Supprimer(int32_t APosition) {
        M::Vider(FTableau[size_t(APosition)], FLibererElements);
        FTableau.erase(FTableau.begin() + APosition);
    }

    std::vector<T> FTableau;  // the elements; its size is the count
    int32_t FTaille;          // the capacity, at least the count
};

class TArrayOfString : public TArrayDe<QString, TMethodesString, TParametreString> {
    ORV_CLASSE(TArrayOfString, TCustomArray)
public:
    explicit TArrayOfString(int32_t ATaille = 0, int32_t AIncrement = 100, bool ALibererAZero = false)
        : TArrayDe(ATaille, AIncrement, ALibererAZero) {}
};

// ---------------------------------------------------------------------------
// String to object: keys by code units (case-sensitive), objects by identity, nil
// for absent.

using TAssociationStringObject_BASE =
    TAssociationBase<QString, TObjetInterfacable*, ComparerOrdinal, ComparerParAdresse>;

class TAssociationStringObject : public TAssociationStringObject_BASE {
public:
    // Unique keys. An owner frees an object when its key is removed or the map emptied,
    // not when the key is given another object.
    TAssociationStringObject(bool AProprietaire, bool AIndexParValeur)
        : TAssociationStringObject_BASE(nullptr, AIndexParValeur, AProprietaire, true) {}
    ~TAssociationStringObject() override { Vider(); }

protected:
    void LibererValeur(TObjetInterfacable*& AValeur) override {
        TObjetInterfacable::Liberer(AValeur);
        AValeur = nullptr;
    }
};

}  // namespace orv
