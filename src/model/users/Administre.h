// Administered values: a user copy or a group copy of the planning base, as owners of
// protections and recipients of booking requests name them, with their order and their
// wire form (the copy's ident in place of its number).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

#include "foundation/runtime/ResourceString.h"
#include "foundation/types/AttributsType.h"
#include "foundation/types/TypeDesc.h"
#include "xi/ReferencesDeclarees.h"

namespace orv {

class TXiCopieGroupeUtilisateur;
class TXiCopieUtilisateur;

ORV_RESOURCESTRING(Type_GenreAdministre_RS_GroupeUtilisateur, u"Groupe utilisateur");
ORV_RESOURCESTRING(Type_GenreAdministre_RS_Utilisateur, u"Utilisateur");

enum class TypeGenreAdministre : uint8_t { Grp = 0, User = 1 };
ORV_ENUMERATION(TypeGenreAdministre, "Grp", "User");

// "Groupe utilisateur" or "Utilisateur"; any other value leaves ATexte as it is.
void GenreAdministreEnChaine(TypeGenreAdministre AGenre, QString& ATexte);

struct TypeAdministre {
    TypeGenreAdministre Genre = TypeGenreAdministre::Grp;
    uint32_t NumeroAdministre = 0;  // in the copy table the genre names
};
ORV_REFERENCES(TypeAdministre,
               ORV_VERS_SELON(NumeroAdministre, TXiCopieGroupeUtilisateur, TXiCopieUtilisateur));

// 0 when both fields are equal; else the genre decides (groups first), then the number
// (unsigned).
int ComparerAdministre(const TypeAdministre& A, const TypeAdministre& B);
int ComparerAdministres(const void* A, const void* B);

class TComparerAdministre : public TComparerDecl {
public:
    TComparateur_ GetComparateur() const override { return ComparerAdministres; }
};

inline const TypeDesc& orvTypeDesc(TypeAdministre*) {
    static const TypeDesc d = [] {
        using Self = TypeAdministre;
        TypeDesc r = DecrireRecord<Self>("TypeAdministre", {ORV_CHAMP(Genre), ORV_CHAMP(NumeroAdministre)});
        r.Ops.Comparer = ComparerAdministres;
        return r;
    }();
    return d;
}

// The wire form: the genre's byte, then the copy's ident (little-endian), packed in 5 bytes.
struct TypeNetAdministre {
    static constexpr qsizetype TailleOctets = 5;

    TypeGenreAdministre Genre = TypeGenreAdministre::Grp;
    uint32_t IdentAdministre = 0;

    friend bool operator==(const TypeNetAdministre&, const TypeNetAdministre&) = default;

    // Appends the 5 bytes.
    void EcrireOctets(QByteArray& ADestination) const;
    // Reads 5 bytes from the start of AOctets; false, nothing changed, when too short. The
    // genre byte is taken as it is: the conversion to an administered value checks it.
    bool LireOctets(QByteArrayView AOctets);
};

// Packed: the ident at offset 1, 5 bytes in all, as the wire holds it.
inline const TypeDesc& orvTypeDesc(TypeNetAdministre*) {
    static const TypeDesc d = [] {
        using Self = TypeNetAdministre;
        TypeDesc r = DecrireRecord<Self>("TypeNetAdministre", {ORV_CHAMP(Genre), ORV_CHAMP(IdentAdministre)});
        r.Champs[0].Offset32 = 0;
        r.Champs[1].Offset32 = 1;
        r.Taille32 = uint32_t(TypeNetAdministre::TailleOctets);
        r.Alignement32 = 1;
        return r;
    }();
    return d;
}

}  // namespace orv
