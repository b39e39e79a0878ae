// Field descriptions of a record type, flattened from its type descriptor: nested
// records and arrays indexed by an enumeration included, each field with its full name
// ("a", "a.b", "t[V1]"), position, size, type and routines. Indexes built from field
// names compare through a TComparateurChamps; references find their fields by name;
// debug dumps print records field by field.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/ResourceString.h"
#include "foundation/types/TypeDesc.h"

namespace orv {

ORV_RESOURCESTRING(XiChamps_RS_ChampInexistant,
                   u"Erreur lors de la création de l'index : Champ \"%s\" inexistant ou infos RTTI non "
                   u"renseignées ! : ");
ORV_RESOURCESTRING(XiChamps_RS_PasDeComparateur,
                   u"Erreur lors de la création de l'index : par de comparateur pour le champ \"%s\"");
ORV_RESOURCESTRING(XiChamps_RS_ChampNonBooleen,
                   u"Erreur lors de la création de l'index : le champ \"%s\" n'est pas booléen");

ORV_DECLARE_EXCEPTION(EExceptionErreurCreationIndex, Exception);

// An array indexed by an enumeration (array[E] of V): element i belongs to the value of
// ordinal i. Its descriptor names the index type, so that field descriptions give one
// field per value ("t[V1]").
template <class E, class V>
struct TTableauEnum {
    static constexpr size_t Nombre = size_t(InfoEnumeration<E>.Nombre);
    V Valeurs[Nombre];
    V& operator[](E e) { return Valeurs[size_t(e)]; }
    const V& operator[](E e) const { return Valeurs[size_t(e)]; }
    bool operator==(const TTableauEnum&) const = default;
};

template <class E, class V>
requires AvecTypeDesc<V>
struct TypeDescAuto<TTableauEnum<E, V>> {
    static const TypeDesc& Get() {
        static const TypeDesc d = [] {
            using A = TTableauEnum<E, V>;
            TypeDesc r;
            r.Kind = TTypeKind::tkArray;
            r.Nom = QStringLiteral("array[%1] of %2")
                        .arg(QString::fromLatin1(InfoEnumeration<E>.Nom), TypeInfo<V>()->Nom);
            r.Taille = sizeof(A);
            r.Element = [] { return TypeInfo<V>(); };
            r.Index = [] { return TypeInfo<E>(); };
            r.NombreElements = int64_t(A::Nombre);
            r.Taille32 = uint32_t(A::Nombre) * TypeInfo<V>()->Taille32;
            r.Alignement32 = TypeInfo<V>()->Alignement32;
            r.Longueur = [](const void*) { return int64_t(A::Nombre); };
            r.AccesElement = [](void* p, int64_t i) -> void* { return &static_cast<A*>(p)->Valeurs[i]; };
            r.Ops.Copier = [](void* dst, const void* src) {
                *static_cast<A*>(dst) = *static_cast<const A*>(src);
            };
            r.Ops.Reinitialiser = [](void* p) { *static_cast<A*>(p) = A{}; };
            return r;
        }();
        return d;
    }
};

// The comparison routine of a field: the type's own, else the descriptor-driven one.
struct TRoutineComparaison {
    int (*Direct)(const void* a, const void* b) = nullptr;
    const TypeDesc* Type = nullptr;  // for the descriptor-driven comparison
    explicit operator bool() const { return Direct || Type; }
    int32_t operator()(const void* a, const void* b) const {
        return Direct ? Direct(a, b) : ComparerValeurs(*Type, a, b);
    }
};
// The comparison that suits a type; empty when values of the type have no order.
TRoutineComparaison RoutineComparaison(const TypeDesc* type);

// Which fields the printing operations show: mfRaw every field; mfStd a field unless an
// enclosing field has a text routine, and then only when it has a text routine itself
// or is not a record (a record without one is shown through its sub-fields).
enum class TypeModeFiltreChamps : uint8_t { mfRaw, mfStd };

// A growable block of (UTF-8 byte count as 32-bit little-endian, bytes) strings, meant
// to be read from a debugger.
class TDebugStream {
public:
    void AjouterChaine(const QString& chaine);
    // The strings of such a block, from its start; stops at a negative count or a count
    // running past the end.
    static QStringList Decoder(const char* octets, int32_t longueur);
    const QByteArray& Donnees() const { return FDonnees; }

private:
    QByteArray FDonnees;
};

class TInfoChamp {
public:
    QString FNomChamp;  // full name: a, a.b, t[V1]
    const TInfoChamp* FParent = nullptr;
    int32_t FOffset = 0;  // position in the top-level record, in bytes
    int32_t FSize = -1;   // in bytes; -1 without type information
    const TypeDesc* FTypeInfo = nullptr;
    TTypeKind FTypeKind = TTypeKind::tkUnknown;
    TRoutineComparaison FComparateur;  // empty when the type has no order
    int32_t (*FSerialiseur)(IFormatterTypesSimples& f, const void* p) = nullptr;
    QString (*FStringRepr)(const void* p) = nullptr;
    QStringList FValeursEnum;  // arrays indexed by an enumeration: its value names

    // The field's text in the record at `data`; never raises.
    QString StrContenuChamp(const void* data) const;
    // "name @offset : tkKind".
    QString ToString() const;
    bool Parent_Has_Repr() const;
    bool Visible(TypeModeFiltreChamps filtre) const;
};

class TInfosChamps {
public:
    // The descriptions of a record type's fields; none for a type that is not a record.
    static std::unique_ptr<TInfosChamps> CreerInfosChamps(const TypeDesc* type);

    // The field of that full name, any case; nullptr when none (also on no descriptions).
    const TInfoChamp* GetInfoChamp(QStringView nom) const;
    static const TInfoChamp* GetInfoChamp(const TInfosChamps* infos, QStringView nom) {
        return infos ? infos->GetInfoChamp(nom) : nullptr;
    }
    // "t[*]": one entry per value of t's enumeration (nullptr where no field), none when
    // t is not an array indexed by an enumeration; any other name: {GetInfoChamp(name)}.
    std::vector<const TInfoChamp*> GetChamps(QStringView nom) const;
    std::vector<const TInfoChamp*> GetListeChamps() const;
    // The fields whose bytes differ between two records.
    std::vector<const TInfoChamp*> CompareContenus(const void* contenu1, const void* contenu2) const;
    QStringList StrContenu(const void* data, bool avecNomChamp) const;
    void AjouterNomsChamps(TDebugStream& liste, TypeModeFiltreChamps filtre) const;
    void AjouterStrContenu(const void* data, TDebugStream& liste, TypeModeFiltreChamps filtre) const;
    void AjouterContenuInexistant(TDebugStream& liste, TypeModeFiltreChamps filtre) const;
    QString ToString() const;

private:
    void AjouterChampsRecord(const TInfoChamp* parent, const TypeDesc* type, int32_t position,
                             const QString& prefixe);
    TInfoChamp* EnregistrerChamp(std::unique_ptr<TInfoChamp> champ);

    QHash<QString, const TInfoChamp*> FChampsParNom;   // lower-case full name
    std::vector<std::unique_ptr<TInfoChamp>> FChamps;  // a record precedes its sub-fields
};

// One key field of a comparator.
struct TypeComparateur {
    const TInfoChamp* FField = nullptr;
    int32_t FOffset = 0;
    TRoutineComparaison FComparateur;
    bool FInverse = false;  // descending

    int32_t AppliquerComparateur(const void* a, const void* b) const {
        const int32_t c =
            FComparateur(static_cast<const char*>(a) + FOffset, static_cast<const char*>(b) + FOffset);
        return FInverse ? -c : c;
    }
    QString ToString() const;
};

// Compares records on named fields, in order; the comparison of indexes built from
// field names.
class TComparateurChamps {
public:
    // One entry per name; "!" before a name sorts that field descending. Raises
    // EExceptionErreurCreationIndex naming the field when it does not exist or has no
    // comparison; the comparator is then left with no entry in use.
    void CreerDepuisChamps(const QStringList& noms, const TInfosChamps* infos);
    // One ascending entry per description; a nullptr description gives an entry
    // without routine.
    void CreerDepuisInfosChamps(const std::vector<const TInfoChamp*>& champs);

    // The first `niveau` entries (all when niveau <= 0), first non-zero result.
    int32_t ComparerArticles(const void* r1, const void* r2, int32_t niveau) const {
        const int32_t n = niveau <= 0 || niveau > FNbChamps ? FNbChamps : niveau;
        for (int32_t i = 0; i < n; ++i)
            if (const int32_t c = FComparateurs[size_t(i)].AppliquerComparateur(r1, r2)) return c;
        return 0;
    }
    // The same as a routine with its data (the comparator).
    static int32_t Comparer(const void* comparateur, const void* r1, const void* r2, int32_t niveau) {
        return static_cast<const TComparateurChamps*>(comparateur)->ComparerArticles(r1, r2, niveau);
    }
    // Whether the first entry is a text in its own ascending order: a key then has the
    // sort prefix of that text (PrefixeTri), as a routine with its data.
    bool APrefixe() const { return FPrefixeTexte; }
    // The offset of the key's only field when it is of `type` in that type's own ascending
    // order, for an index to compare it inline; -1 for any other key.
    int32_t OffsetChampSeul(const TypeDesc* type) const;
    static uint64_t Prefixe(const void* comparateur, const void* r);
    // The second prefix of a key with a prefix (PrefixeTriSuiteCle): the text's next
    // characters and its accents, then the second field when it is a text in its own
    // ascending order. Keys whose prefixes are equal and complete (PrefixeTriComplet)
    // compare as their second prefixes, where they decide.
    static uint64_t PrefixeSuite(const void* comparateur, const void* r);
    // The fields of the entries whose comparison is not 0; every entry must have a
    // routine (Garanti_: entries without one are skipped).
    std::vector<const TInfoChamp*> CompareContenus_(const void* contenu1, const void* contenu2) const;
    std::vector<const TInfoChamp*> CompareContenusGaranti_(const void* contenu1, const void* contenu2) const;
    std::vector<const TInfoChamp*> GetChamps() const;
    int32_t NbChamps() const { return FNbChamps; }
    // "[Nom, !Date]".
    QString ToString() const;

private:
    void DefinirPrefixe();

    std::vector<TypeComparateur> FComparateurs;
    int32_t FNbChamps = 0;
    bool FPrefixeTexte = false;
    bool FSuiteTexte = false;  // the second entry is a text in its own ascending order too
};

class TXi;
class TIndexXi;

// Dumps of a table for a debugger: 0xDEADBEEF, the 32-bit length n of what follows,
// then n bytes of a TDebugStream. Empty when anything raises.
class TDbgXi {
public:
    virtual ~TDbgXi() = default;
    virtual void Initialiser() {}
    // The table's fields' ToString under mfStd.
    virtual QByteArray NomsChamps(const TXi* xi);
    // For `nombre` ranks from `premierRang` of the index (number order when nullptr):
    // the number then its fields' texts, or "<>" per field when the number is not live.
    virtual QByteArray ContenuArticles(TXi* xi, TIndexXi* index, int32_t nombre, int32_t premierRang);
};

}  // namespace orv
