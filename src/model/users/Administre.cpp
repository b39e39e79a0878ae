/*
 * Orders administered values, gives their genre's label and converts their wire form field by
 * field, so struct padding and host byte order never reach the bytes.
 */
#include "model/users/Administre.h"

#include <QtEndian>

namespace orv {

void GenreAdministreEnChaine(TypeGenreAdministre AGenre, QString& ATexte) {
    switch (AGenre) {
        case TypeGenreAdministre::Grp:
            ATexte = LoadResString(Type_GenreAdministre_RS_GroupeUtilisateur);
            break;
        case TypeGenreAdministre::User:
            ATexte = LoadResString(Type_GenreAdministre_RS_Utilisateur);
            break;
    }
}

int ComparerAdministre(const TypeAdministre& A, const TypeAdministre& B) {
    if (A.Genre != B.Genre) return uint8_t(A.Genre) < uint8_t(B.Genre) ? -1 : 1;
    if (A.NumeroAdministre == B.NumeroAdministre) return 0;
    // Compared rather than subtracted: the numbers are unsigned, so 1 - 2 would wrap to
    // 4294967295.
    return A.NumeroAdministre < B.NumeroAdministre ? -1 : 1;
}

// Both pointers must point to a TypeAdministre; neither is checked for null.
int ComparerAdministres(const void* A, const void* B) {
    return ComparerAdministre(*static_cast<const TypeAdministre*>(A), *static_cast<const TypeAdministre*>(B));
}

void TypeNetAdministre::EcrireOctets(QByteArray& ADestination) const {
    char octets[TailleOctets];
    octets[0] = char(uint8_t(Genre));
    // User with ident 0x01020304 gives the bytes 01 04 03 02 01.
    qToLittleEndian<uint32_t>(IdentAdministre, octets + 1);
    ADestination.append(octets, TailleOctets);
}

bool TypeNetAdministre::LireOctets(QByteArrayView AOctets) {
    // Tested before either field is assigned; bytes past the fifth are ignored, so the caller
    // advances by itself.
    if (AOctets.size() < TailleOctets) return false;
    Genre = TypeGenreAdministre(uint8_t(AOctets[0]));
    IdentAdministre = qFromLittleEndian<uint32_t>(AOctets.data() + 1);
    return true;
}

}  // namespace orv
