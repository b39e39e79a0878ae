// The list of open bases: every base the server holds, by a small number. Base 0 is
// the base the server serves; other numbers hold temporary copies (simulations,
// comparisons). Each entry pairs the persisted base with its base of tables; the list
// creates both through a pluggable instantiator, links them, keeps the program's
// global pointers to bases up to date, and tells subscribers of additions and
// removals ("ELB_..." events). The rest of the program reaches it through the free
// functions at the end, on the process-wide list.
//
// Main thread only; no lock.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/application/ApplicationDB.h"
#include "foundation/runtime/Interface.h"
#include "foundation/runtime/ListeString.h"
#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/runtime/ResourceString.h"
#include "foundation/types/Publisher.h"
#include "persistance/TachesPlanifiees.h"

namespace orv {

class TBaseXi;

ORV_RESOURCESTRING(ListeBases_RS_AucuneBasePubliee, u"Aucune base n'est publiée");
ORV_RESOURCESTRING(ListeBases_RS_DeuxBasesPubliees, u"Impossible de publier deux bases");
ORV_RESOURCESTRING(ListeBases_RS_NumeroInvalide, u"Numéro de base invalide : %d");
ORV_RESOURCESTRING(ListeBases_RS_SansInstanciateur, u"Aucun instanciateur de base n'est défini");

// What the list asks of a persisted base. The persisted base derives from it; the
// list owns the objects it holds and frees them through this class.
class INetBaseListe {
public:
    virtual ~INetBaseListe() = default;
    // Links the persisted base to its base of tables (nil to unlink).
    virtual void SetBaseXi(TBaseXi* ABaseXi) = 0;
    // A file was read or a base created, and not closed since.
    virtual bool EstChargee() = 0;
    // The work session holds changes not yet saved.
    virtual bool EstBaseModifiee() = 0;
    // The name shown for the base.
    virtual QString GetNomAffichage() = 0;
    // The full path of the base file; empty when it has none.
    virtual QString GetChemin() = 0;
};

// One entry: both empty, or base n's two objects.
struct TypeCoupleBaseXiNetBase {
    std::unique_ptr<INetBaseListe> NetBase;
    std::unique_ptr<TBaseXi> BaseXi;

    TypeCoupleBaseXiNetBase();
    ~TypeCoupleBaseXiNetBase();
    TypeCoupleBaseXiNetBase(const TypeCoupleBaseXiNetBase&) = delete;
    TypeCoupleBaseXiNetBase& operator=(const TypeCoupleBaseXiNetBase&) = delete;
};

// Creates the two objects of a base number; implemented by the product's base
// instantiators.
struct IInstanciateurBase : virtual IInterface {
    ORV_INTERFACE_ID("{306B57BD-4EEB-472F-A0ED-86CC50A73444}");
    // Stores the new objects of base ANumero in the two variables.
    virtual void InstancierBase(int32_t ANumero, std::unique_ptr<TBaseXi>& ABaseXi,
                                std::unique_ptr<INetBaseListe>& ANetBase) = 0;
    // The published base; raises "Aucune base n'est publiée" when there is none.
    virtual INetBaseListe* GetNetBasePubliee() = 0;
    // Raises "Impossible de publier deux bases" when another base is published.
    virtual void SetNetBasePubliee(INetBaseListe* ANetBase) = 0;
};

enum TypeEvenementListeBase : uint8_t { ELB_AjoutCreation, ELB_AjoutManuel, ELB_Suppression };

// Publishes one-word events, the word being the event's name ("ELB_Suppression"),
// with the address of the entry (TypeCoupleBaseXiNetBase*) as argument.
class TPublisherListeBases : public TPublisher {
public:
    static TStringDynArray EvenementListeBases(TypeEvenementListeBase AEvt);
    void NotifierEvenementListeBases(TypeEvenementListeBase AEvt, TypeCoupleBaseXiNetBase* AArg);
    // The event whose name is the word; -1 when none.
    static int QuelEvenementListeBases(QStringView AMorceauEvt);
};

// Also how the scheduled tasks reach the bases: the process-wide list registers itself
// with them.
class TListeNetBases : public IListeNetBasesTaches {
public:
    TListeNetBases();
    TListeNetBases(const TListeNetBases&) = delete;
    TListeNetBases& operator=(const TListeNetBases&) = delete;
    virtual ~TListeNetBases();

    // Numbers beyond the list (or below 0) answer nil, false or an empty text.
    INetBaseListe* GetNetBase(int32_t ANumero) const;
    TBaseXi* GetBaseXi(int32_t ANumero) const;
    // The entry of a number; nil beyond the list.
    TypeCoupleBaseXiNetBase* Couple(int32_t ANumero) const;
    // Entries held, empty ones included.
    int32_t Longueur() const { return int32_t(FCouplesBases.size()); }

    // Creates base ANumero's two objects through AInstanciateurBase (the default
    // instantiator when nil), links them, updates the globals and publishes
    // ELB_AjoutCreation. A base already at that number is freed first.
    INetBaseListe* Instancier(int32_t ANumero, IInstanciateurBase* AInstanciateurBase = nullptr);
    // Updates the globals, publishes ELB_Suppression while the entry is whole, then
    // frees the persisted base and its base of tables. Nothing when not assigned.
    void FreeNetBase(int32_t ANumero);

    // The number of the first entry holding ANetBase; -1 for nil or when absent.
    int32_t RangNetBase(const INetBaseListe* ANetBase) const;
    bool NetBaseAssignee(int32_t ANumero) const;
    bool NetBaseChargee(int32_t ANumero) const;
    bool NetBaseModifiee(int32_t ANumero) const;
    // File name and folder (separator kept) of a loaded base's path; empty otherwise.
    QString NomFichierNetBase(int32_t ANumero) const;
    QString RepertoireNetBase(int32_t ANumero) const;
    QString NomAffichageNetBase(int32_t ANumero) const;
    // Full path of an assigned base, loaded or not; empty otherwise.
    QString CheminNetBase(int32_t ANumero) const;
    // The first number with no persisted base; the length when all are taken.
    int32_t RangLibre() const;
    // Frees every entry (persisted base, then base of tables) in number order and
    // empties the list. Publishes nothing and leaves the globals alone: shutdown step.
    void Vider();

    IInstanciateurBase* InstanciateurBase() const { return FInstanciateurBase.get(); }
    void SetInstanciateurBase(IInstanciateurBase* AInstanciateur) { FInstanciateurBase = AInstanciateur; }
    // The default instantiator's published base; raises when there is none.
    INetBaseListe* NetBasePubliee() const;
    TPublisherListeBases& Publisher() { return *FPublisher; }

    // The persisted base of that number as the scheduled tasks see it; nil when the
    // number holds none or the base does not offer what they need.
    INetBaseTaches* NetBaseDeNumero(int ANumero) override;
    // The keeper of the program's global pointers to bases; may be nil.
    void SetMajGlobalesTablesXi(IMajGlobalesTablesXi* AMaj) { FMajGlobalesTablesXi = AMaj; }

private:
    void MettreAJourGlobales(int32_t ANumero, TBaseXi* ABaseXi);

    // Entry n is base n; entries live on the heap so that the address handed to
    // subscribers stays valid while the list grows.
    std::vector<std::unique_ptr<TypeCoupleBaseXiNetBase>> FCouplesBases;
    Ref<IInstanciateurBase> FInstanciateurBase;
    std::unique_ptr<TPublisherListeBases> FPublisher;
    Ref<IMajGlobalesTablesXi> FMajGlobalesTablesXi;
};

// Holds the process-wide list, made on first use and freed at program end.
class TSingletonListeNetBases : public TClasseFinalisable {
public:
    static TListeNetBases& GetListeNetBases();
    static void Finaliser();
};

TListeNetBases& ListeNetBasesGlobale();
INetBaseListe* NetBaseDeNumero(int32_t ANumero);
// The base numbered NumeroBaseCourante.
INetBaseListe* NetBaseCourante();
void LibererNetBase(int32_t ANumero);
bool EstNetBaseAssignee(int32_t ANumero);
bool EstNetBaseChargee(int32_t ANumero);
QString NomFichierDeNetBase(int32_t ANumero);
QString RepertoireDeNetBase(int32_t ANumero);
int32_t RangLibreNetBase();
QString CheminDeNetBase(int32_t ANumero);

}  // namespace orv
