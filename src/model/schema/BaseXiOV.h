// The planning base: the in-memory base of one open planning. Its construction makes,
// in the order of its schema, the parameter blocks, the tables (then the genre maps and
// every table's references) and the queries; the rest of the server reaches them by
// class. Also here: the process-wide access to the current planning base, which the list
// of open bases keeps up to date through TMajGlobalesTablesXiOV.
//
// A base belongs to the thread that owns it and takes no lock.
#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "foundation/runtime/AccesLecture.h"
#include "foundation/types/MotDePasse.h"
#include "model/schema/SchemaBaseXiOV.h"
#include "persistance/TachesPlanifiees.h"
#include "xi/BaseXi.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiType.h"

namespace orv {

class TBaseXiOV : public TBaseXi {
public:
    // Base ANumero of the list of open bases, made by TBaseXi::Creer<TBaseXiOV>, which
    // runs the schema; raises ESchemaBaseXiOV (or what a constructor raised) when the
    // schema cannot make it. AUtilisateurFixe, kept counted, is the user its tables make
    // rows for whatever the call (a test's fixed user); nil, the caller of the call running
    // on the base's transactions (UtilisateurAppelEnCours), the supervisor for the server's
    // own work.
    TBaseXiOV(int32_t ANumero, IGestionUtilisateurConnecte* AUtilisateurFixe,
              const TSchemaBaseXiOV& ASchema = TSchemaBaseXiOV::Planning());
    ~TBaseXiOV() override;

    void DeclarerParametresBase() override;
    void DeclarerTables() override;
    void DeclarerGenres() override;
    void DeclarerRequetes() override;
    void DeclarerRequetesVisu() override;
    // Every block back to its defaults, in the order's reset sequence (nothing recorded).
    void InitialiserParametres() override;

    // What the base's tables ask for the user a row is made for.
    IGestionUtilisateurConnecte* UtilisateurConnecte() const { return FUtilisateurConnecte.get(); }
    const TSchemaBaseXiOV& Schema() const { return FSchema; }

    // The base's block, table, query or annex of exactly class E (or the connected-user
    // manager for IGestionUtilisateurConnecte); nullptr when the base holds none.
    template <class E>
    E* Objet() const;
    // The same; raises ESchemaBaseXiOV when the base holds none (the manager may be nil).
    template <class E>
    E* ObjetRequis() const;

    // Registration, used by the schema's rows: each object joins the base's lists and is
    // found by its class afterwards.
    template <class P>
    P* EnregistrerParametres(Possede<P> ABloc) {
        P* bloc = AjouterParametresBase(std::move(ABloc));
        FParametresParClasse[&bloc->GetClass()] = bloc;
        return bloc;
    }
    template <class X>
    X* EnregistrerTable(std::unique_ptr<X> ATable) {
        X* table = AjouterTable(std::move(ATable));
        FTablesParNom.insert(table->ClassName(), table);
        return table;
    }
    template <class Q>
    Q* EnregistrerRequetes(Possede<Q> ARequetes) {
        Q* requetes = ARequetes.get();
        AjouterRequetes(Possede<TRequetesXi>(ARequetes.release()));
        FRequetesParClasse[&requetes->GetClass()] = requetes;
        FRequetesParRang.clear();
        return requetes;
    }
    // Keeps an object that the queries use but that is not a query; the base frees its
    // annexes first.
    template <class A>
    A* EnregistrerAnnexe(A* AObjet) {
        static_assert(ClasseDeclaree<A>, "an annex declares its class with ORV_CLASSE");
        void (*liberer)(void*) = [](void* o) {
            if constexpr (std::is_base_of_v<TObjetInterfacable, A>)
                TObjetInterfacable::Liberer(static_cast<A*>(o));
            else
                delete static_cast<A*>(o);
        };
        FAnnexes.push_back({&ClasseDe<A>(), TPointeurAnnexe(AObjet, liberer)});
        return AObjet;
    }

    // By class name; nullptr when none.
    TXiClientServeur_* TableParNom(const QString& ANom) const { return FTablesParNom.value(ANom); }

private:
    using TPointeurAnnexe = std::unique_ptr<void, void (*)(void*)>;
    struct TAnnexe {
        const TClasse* Classe;
        TPointeurAnnexe Objet;
    };

    // The rows of one list of the order, in its sequence.
    void CreerListe(const std::vector<TEntreeOrdreBaseXiOV>& AListe);
    TParametresBase* ParametresDeClasse(const TClasse* AClasse) const;
    TRequetesXi* RequetesDeClasse(const TClasse* AClasse) const;
    void* AnnexeDeClasse(const TClasse* AClasse) const;
    [[noreturn]] static void ObjetAbsent(const QString& ANom);
    // The table of exactly class E, remembered by the rank E got on its first lookup: net
    // forms look their referenced tables up for every record they read. What is
    // remembered is dropped whenever a table joins the base.
    template <class E>
    E* TableDeClasse() const;
    static uint32_t NouveauRangTable();
    // The queries of exactly class E, remembered the same way: exports and rules ask for
    // them for every course they look at. Dropped whenever queries join the base.
    template <class E>
    E* RequetesRangees() const;
    static uint32_t NouveauRangRequetes();

    Ref<IGestionUtilisateurConnecte> FUtilisateurConnecte;
    TSchemaBaseXiOV FSchema;
    std::unordered_map<const TClasse*, TParametresBase*> FParametresParClasse;
    std::unordered_map<const TClasse*, TRequetesXi*> FRequetesParClasse;
    QHash<QString, TXiClientServeur_*> FTablesParNom;
    std::vector<TAnnexe> FAnnexes;
    mutable std::vector<TXiClientServeur_*> FTablesParRang;  // by table class rank; nil unknown
    mutable int32_t FNombreTablesRangees = 0;                // NombreTables() when FTablesParRang filled
    mutable std::vector<TRequetesXi*> FRequetesParRang;      // by query class rank; nil unknown
};

// The name an input takes in the order: its class name, or the connected-user manager's.
template <class E>
QString NomEntreeSchema() {
    if constexpr (std::is_same_v<E, IGestionUtilisateurConnecte>)
        return NomEntreeUtilisateurConnecte();
    else
        return ClasseDe<E>().NomClasse();
}

template <class E>
E* TBaseXiOV::Objet() const {
    if constexpr (std::is_same_v<E, IGestionUtilisateurConnecte>)
        return FUtilisateurConnecte.get();
    else if constexpr (std::is_base_of_v<TParametresBase, E>) {
        E* bloc = static_cast<E*>(ParametresDeClasse(&ClasseDe<E>()));
        // Blocks are reached through here (a form keeps none), where a read beside others
        // is checked against what it declared.
        ORV_OBSERVER_ACCES(bloc);
        return bloc;
    } else if constexpr (std::is_base_of_v<TXiClientServeur_, E>)
        return TableDeClasse<E>();
    else if constexpr (std::is_base_of_v<TRequetesXi, E>)
        return RequetesRangees<E>();
    else
        return static_cast<E*>(AnnexeDeClasse(&ClasseDe<E>()));
}

template <class E>
E* TBaseXiOV::TableDeClasse() const {
    static const uint32_t rang = NouveauRangTable();
    if (FNombreTablesRangees != NombreTables()) {
        FTablesParRang.clear();
        FNombreTablesRangees = NombreTables();
    }
    if (rang < FTablesParRang.size())
        if (TXiClientServeur_* t = FTablesParRang[rang]) return static_cast<E*>(t);
    E* table = GetTableFromType<E>();
    if (table) {
        if (rang >= FTablesParRang.size()) FTablesParRang.resize(size_t(rang) + 1, nullptr);
        FTablesParRang[rang] = table;
    }
    return table;
}

template <class E>
E* TBaseXiOV::RequetesRangees() const {
    static const uint32_t rang = NouveauRangRequetes();
    if (rang < FRequetesParRang.size())
        if (TRequetesXi* q = FRequetesParRang[rang]) return static_cast<E*>(q);
    TRequetesXi* requetes = RequetesDeClasse(&ClasseDe<E>());
    if (requetes) {
        if (rang >= FRequetesParRang.size()) FRequetesParRang.resize(size_t(rang) + 1, nullptr);
        FRequetesParRang[rang] = requetes;
    }
    return static_cast<E*>(requetes);
}

template <class E>
E* TBaseXiOV::ObjetRequis() const {
    E* objet = Objet<E>();
    if constexpr (!std::is_same_v<E, IGestionUtilisateurConnecte>)
        if (!objet) ObjetAbsent(NomEntreeSchema<E>());
    return objet;
}

// --- the typed rows: each makes its class from the inputs E, found in the base ---

template <class P, class... E>
TLigneSchemaBaseXiOV LigneParametres() {
    static_assert(std::is_base_of_v<TParametresBase, P>);
    return {TypeGenreLigneSchema::glsParametres, ClasseDe<P>().NomClasse(),
            QStringList{NomEntreeSchema<E>()...},
            [](TBaseXiOV& b) { b.EnregistrerParametres(CreerPossede<P>(b.ObjetRequis<E>()...)); }};
}

namespace schema {

template <class T, class B>
T RecordDeTable(TXiTypee<T, B>*);

// The tables the record of table X declares it refers to (ReferencesDeclarees.h).
template <class X>
auto TablesReferenceesDeTable() {
    if constexpr (requires { RecordDeTable(static_cast<X*>(nullptr)); })
        return TTablesReferenceesPar<decltype(RecordDeTable(static_cast<X*>(nullptr)))>{};
    else
        return TTypesReferences<>{};
}

template <class... I>
QStringList NomsEntrees(TTypesReferences<I...>) {
    return QStringList{NomEntreeSchema<I>()...};
}

// Stands for any input of I... where a constructor takes a pointer: it becomes the one the
// parameter asks for, found in the base, and marks it taken. A parameter of a type not
// among I... does not compile.
template <class... I>
struct TEntreeConstructeur {
    TBaseXiOV* Base;
    uint64_t* Prises;  // bit k: the k-th of I... was taken

    template <class E>
    requires(std::is_same_v<std::remove_cv_t<E>, I> || ...) operator E*() const {
        using S = std::remove_cv_t<E>;
        constexpr bool memes[] = {std::is_same_v<S, I>...};
        std::size_t k = 0;
        while (!memes[k]) ++k;  // the requires clause ensures S is one of I...
        *Prises |= uint64_t(1) << k;
        return Base->ObjetRequis<S>();
    }
};

// Where member AMembre starts in its record, in bytes.
template <class R, class T>
int32_t PositionMembre(T R::*AMembre) {
    const auto r = std::make_unique<R>();
    return int32_t(reinterpret_cast<const char*>(&(r.get()->*AMembre)) -
                   reinterpret_cast<const char*>(r.get()));
}

// Registers on ATable the references of list L, whose record starts at byte APosition of
// the table's record. A reference by genre is left to the table, which names its genre
// field.
template <class L>
struct TReferencesARegistrer;
template <class... F>
struct TReferencesARegistrer<TReferences<F...>> {
    static void Registrer([[maybe_unused]] TXiClientServeur_& ATable, [[maybe_unused]] const TBaseXi& ABase,
                          [[maybe_unused]] int32_t APosition) {
        (Une<F>(ATable, ABase, APosition), ...);
    }
    template <class E>
    static void Une(TXiClientServeur_& ATable, const TBaseXi& ABase, int32_t APosition) {
        if constexpr (requires { typename E::TTable; })
            ATable.DeclarerReferenceParPosition(APosition + PositionMembre(E::Membre),
                                                ABase.GetTableFromType<typename E::TTable>(), E::ZeroPermis);
        else if constexpr (requires { typename E::TRecord; })
            TReferencesARegistrer<typename TReferencesDe<typename E::TRecord>::TListe>::Registrer(
                ATable, ABase, APosition + PositionMembre(E::Membre));
    }
};

template <class X>
void RegistrerReferencesDeclarees(TXiClientServeur_& ATable, const TBaseXi& ABase) {
    using R = decltype(RecordDeTable(static_cast<X*>(nullptr)));
    TReferencesARegistrer<typename TReferencesDe<R>::TListe>::Registrer(ATable, ABase, 0);
}

// Raises ESchemaBaseXiOV: ANom's constructor took only APrises of AEntrees (one twice).
[[noreturn]] void EntreesNonPrises(const QString& ANom, const QStringList& AEntrees, uint64_t APrises);

// X made with each of I... once, whatever the order of its constructor's parameters.
template <class X, class... I, size_t... K>
void CreerTableAvec(TBaseXiOV& ABase, std::index_sequence<K...>) {
    static_assert(sizeof...(I) < 64);
    uint64_t prises = 0;
    // Owned through the table base from the start: a std::unique_ptr<X> would compile X's
    // destructor here, and with it every virtual member of X's table templates, per row.
    std::unique_ptr<TXiClientServeur_> table(new X(((void)K, TEntreeConstructeur<I...>{&ABase, &prises})...));
    if (prises != (uint64_t(1) << sizeof...(I)) - 1)
        EntreesNonPrises(ClasseDe<X>().NomClasse(), QStringList{NomEntreeSchema<I>()...}, prises);
    if constexpr (requires { RecordDeTable(static_cast<X*>(nullptr)); })
        table->SetReferencesDeclarees(&RegistrerReferencesDeclarees<X>);
    ABase.EnregistrerTable(std::move(table));
}
template <class X, class... I>
void CreerTable(TBaseXiOV& ABase, TTypesReferences<I...>) {
    CreerTableAvec<X, I...>(ABase, std::index_sequence_for<I...>{});
}

}  // namespace schema

// The row of table X. Its inputs are the tables its record refers to (ORV_REFERENCES) and
// E..., what else it is made with (blocks, the connected-user manager, a table it reads
// without referring to it), each with its reason at the row; a constructor that takes
// anything else, or leaves one of them out, does not compile. Its inputs are listed E...
// first, in their order, then the referenced tables by name.
template <class X, class... E>
TLigneSchemaBaseXiOV LigneTable() {
    static_assert(std::is_base_of_v<TXiClientServeur_, X>);
    using TReferencees = decltype(schema::TablesReferenceesDeTable<X>());
    static_assert(!(references::TContient<E, TReferencees>::value || ...),
                  "a table the record refers to is an input already: declared once, on the record");
    using TEntrees = typename references::TUniques<
        typename references::TJoindre<TTypesReferences<E...>, TReferencees>::Type>::Type;
    QStringList referencees = schema::NomsEntrees(TReferencees{});
    referencees.sort();
    return {TypeGenreLigneSchema::glsTable, ClasseDe<X>().NomClasse(),
            QStringList{NomEntreeSchema<E>()...} + referencees,
            [](TBaseXiOV& b) { schema::CreerTable<X>(b, TEntrees{}); }};
}

template <class Q, class... E>
TLigneSchemaBaseXiOV LigneRequetes() {
    static_assert(std::is_base_of_v<TRequetesXi, Q>);
    return {TypeGenreLigneSchema::glsRequete, ClasseDe<Q>().NomClasse(), QStringList{NomEntreeSchema<E>()...},
            [](TBaseXiOV& b) { b.EnregistrerRequetes(CreerPossede<Q>(b.ObjetRequis<E>()...)); }};
}

template <class A, class... E>
TLigneSchemaBaseXiOV LigneAnnexe() {
    return {TypeGenreLigneSchema::glsAnnexe, ClasseDe<A>().NomClasse(), QStringList{NomEntreeSchema<E>()...},
            [](TBaseXiOV& b) {
                if constexpr (std::is_base_of_v<TObjetInterfacable, A>)
                    b.EnregistrerAnnexe(Creer<A>(b.ObjetRequis<E>()...));
                else
                    b.EnregistrerAnnexe(new A(b.ObjetRequis<E>()...));
            }};
}

// Value AValeur of the genre enumeration G designates the table of class X.
template <class X, class G>
TLigneGenreSchemaBaseXiOV LigneGenre(G AValeur) {
    return {TypeInfo<G>(), int64_t(AValeur), ClasseDe<X>().NomClasse()};
}

// --- the current planning base ---

// The number of open bases whose planning base GetBaseXiOV can give: numbers from 0 to
// one less than this.
inline constexpr int NombreBasesXiOVSuivies = 64;

// The planning base of the list of open bases that NumeroBaseCourante designates; nil
// when that number holds none (or a base of another kind).
TBaseXiOV* GetBaseXiOV();

// Keeps the variable behind GetBaseXiOV up to date; the application gives one to the
// list of open bases at start-up.
class TMajGlobalesTablesXiOV : public TMajGlobalesTablesXi {
public:
    // A base of another kind leaves nil behind it.
    void MettreAJour(int ANumero, TBaseXi* ABaseXi) override;

protected:
    void DeclarerGlobales() override;
};

}  // namespace orv
