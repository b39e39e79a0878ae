// Published properties of a class and the parameters made from them. A network order
// keeps its content as one typed parameter per indexed published property of its class:
// the list of published properties puts each property at the position of its index
// (gaps get empty entries), and the parameters' instantiator of the class makes the
// parameters in that order.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "foundation/runtime/Traces.h"
#include "foundation/types/ParametreType.h"

namespace orv {

class TProprietePubliee : public TObjetInterfacable, public virtual ITracable {
    ORV_INTERFACES(TObjetInterfacable, ITracable)
public:
    // Owned by its list. The type name is kept in capital letters.
    TProprietePubliee(const TClasse* AClasseParente, const QString& ALibelle, const QString& ANomDuType,
                      TTypeKind AType, const TClasse* AClasse, bool AStocke);
    ~TProprietePubliee() override;
    // The entry of a declared property: name, type name and kind from its type, its class
    // for a class-typed property (TObject otherwise).
    static std::unique_ptr<TProprietePubliee> CreateDepuisPropInfo(const TClasse* AClasseParente,
                                                                   const TProprieteDeclaree& APropriete);

    const TClasse* ClasseParente() const { return FClasseParente; }
    const QString& Libelle() const { return FLibelle; }
    const QString& NomDuType() const { return FNomDuType; }
    TTypeKind Type() const { return FType; }
    const TClasse* Classe() const { return FClasse; }
    bool Stocke() const { return FStocke; }

    bool GetTraceActive() override;
    void SetTraceActive(bool AValeur) override;
    // "Libelle", "NomDuType", "Type" and, for a class, "Classe".
    QString TracerAttributs(TCustomTraceur* ATraceur) override;
    QString TracerValeur(bool AComplet, TCustomTraceur* ATraceur) override;
    QString Tracer(bool AComplet, TCustomTraceur* ATraceur) override;
    QString TracerParDefaut() override;
    // "NULL" for no entry, the trace when tracing is on, else empty.
    static QString EnChaine(TProprietePubliee* APropriete);

private:
    const TClasse* FClasseParente;
    QString FLibelle;
    QString FNomDuType;
    TTypeKind FType;
    const TClasse* FClasse;
    bool FStocke;
    std::unique_ptr<TCustomTracable> FTrace;  // made on first use
};

// The published properties of a class in index order: entry i is the property of index
// i, or an empty entry (no name, kind tkUnknown) where no property has that index. A
// property without an index, or whose index is already taken, takes the next place.
class TListeProprietesPubliees {
public:
    // Makes the entry of a declared property; nullptr for an empty entry.
    using TFabriqueElement = std::unique_ptr<TProprietePubliee> (*)(const TClasse* AClasseParente,
                                                                    const TProprieteDeclaree* APropriete);
    explicit TListeProprietesPubliees(const TClasse* AClasse, TFabriqueElement AFabrique = nullptr);

    const TClasse* ClasseParente() const { return FClasseParente; }
    int32_t Count() const { return int32_t(FElements.size()); }
    TProprietePubliee* operator[](int32_t i) const { return FElements[size_t(i)].get(); }
    void AjouterProprieteVide();

private:
    const TClasse* FClasseParente;
    TFabriqueElement FFabrique;
    std::vector<std::unique_ptr<TProprietePubliee>> FElements;
};

// The per-class recipe of a network order's parameters: names and instantiators.
struct IInstanciateurParametres : virtual IInterface {
    ORV_INTERFACE_ID("{3B5E0D52-64C4-4A8B-9E61-0F2D7B1C8A47}");
    virtual void AjouterParametre(const QString& ANom,
                                  const Ref<IInstanciateurParametre>& AInstanciateur) = 0;
    // One new parameter per pair, in order.
    virtual ICustomParametres CreerParametres() = 0;
    virtual int32_t NombreParametres() = 0;
};

class TInstanciateurParametres : public TObjetInterfacable, public virtual IInstanciateurParametres {
    ORV_INTERFACES(TObjetInterfacable, IInstanciateurParametres)
public:
    TInstanciateurParametres() : TObjetInterfacable(true) {}
    void AjouterParametre(const QString& ANom, const Ref<IInstanciateurParametre>& AInstanciateur) override;
    ICustomParametres CreerParametres() override;
    int32_t NombreParametres() override { return int32_t(FEntrees.size()); }

private:
    // A parameter class's own instantiator is kept as its class: a counted reference would
    // tie this recipe to another descriptor, which the registry may end first.
    struct TEntree {
        QString Nom;
        const TClasseParametre* Classe = nullptr;
        Ref<IInstanciateurParametre> Instanciateur;  // any other instantiator
    };
    std::vector<TEntree> FEntrees;
};

}  // namespace orv
