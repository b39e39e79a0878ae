/*
 * Moves text in and out of fixed-width fields given as a length, a character array and a width, so
 * one compiled routine serves every template width. Assigning cuts the text to the width and
 * zeroes the tail; reading as text first checks the stored length. The byte routines carry the
 * length unchecked in both directions, leaving that check to the later conversion to text.
 */
#include "foundation/types/ChaineCourte.h"

#include <QtEndian>

#include "foundation/runtime/Exception.h"
#include "foundation/types/Formatter.h"
#include "platform/Locale.h"

namespace orv {

QString ChaineCourteEnString(uint16_t ALongueur, const char16_t* ACaracteres, int ALargeur) {
    // Without this test, a length of 9 in a field of width 6 would read three units past the
    // array.
    if (ALongueur > ALargeur)
        throw Exception(LoadResString(ChaineCourte_RS_TailleIncorrecte), {int(ALongueur), ALargeur});
    return QString::fromUtf16(ACaracteres, ALongueur);
}

void StringEnChaineCourte(uint16_t& ALongueur, char16_t* ACaracteres, QStringView AChaine, int ALargeur) {
    // The minimum is taken before narrowing, so a very long text cannot wrap the length: "ABCDE"
    // in width 3 stores 3 and "ABC".
    const qsizetype n = std::min<qsizetype>(AChaine.size(), ALargeur);
    ALongueur = uint16_t(n);
    std::copy_n(AChaine.utf16(), n, ACaracteres);
    // Equality compares whole values with memcmp, so leftovers of a longer earlier text would make
    // equal texts differ.
    std::fill(ACaracteres + n, ACaracteres + ALargeur, u'\0');
}

namespace {
// The view borrows the caller's characters and is valid only as long as they are.
QByteArrayView OctetsChaineCourteAnsi(uint8_t ALongueur, const char* ACaracteres, int ALargeur) {
    if (ALongueur > ALargeur)
        throw Exception(LoadResString(ChaineCourte_RS_TailleIncorrecteAnsi), {int(ALongueur), ALargeur});
    return QByteArrayView(ACaracteres, ALongueur);
}
}  // namespace

QByteArray ChaineCourteAnsiEnAnsiString(uint8_t ALongueur, const char* ACaracteres, int ALargeur) {
    return OctetsChaineCourteAnsi(ALongueur, ACaracteres, ALargeur).toByteArray();
}

// Decoded from the value's own bytes, with no byte string in between.
QString ChaineCourteAnsiEnString(uint8_t ALongueur, const char* ACaracteres, int ALargeur) {
    return DepuisAnsi(OctetsChaineCourteAnsi(ALongueur, ACaracteres, ALargeur));
}

void AnsiStringEnChaineCourteAnsi(uint8_t& ALongueur, char* ACaracteres, QByteArrayView AChaine,
                                  int ALargeur) {
    const qsizetype n = std::min<qsizetype>(AChaine.size(), ALargeur);
    ALongueur = uint8_t(n);
    std::copy_n(AChaine.data(), n, ACaracteres);
    std::fill(ACaracteres + n, ACaracteres + ALargeur, '\0');
}

void StringEnChaineCourteAnsi(uint8_t& ALongueur, char* ACaracteres, QStringView AChaine, int ALargeur) {
    AnsiStringEnChaineCourteAnsi(ALongueur, ACaracteres, VersAnsi(AChaine), ALargeur);
}

void EcrireOctetsChaineCourte(uint16_t ALongueur, const char16_t* ACaracteres, int ALargeur,
                              QByteArray& ADestination) {
    const qsizetype debut = ADestination.size();
    ADestination.resize(debut + 2 + 2 * qsizetype(ALargeur));
    // Taken after the resize, which may move the buffer.
    uchar* p = reinterpret_cast<uchar*>(ADestination.data()) + debut;
    qToLittleEndian<uint16_t>(ALongueur, p);
    // All ALargeur units go out, zero tail included, so width 3 always appends 8 bytes.
    qToLittleEndian<uint16_t>(ACaracteres, ALargeur, p + 2);
}

bool LireOctetsChaineCourte(uint16_t& ALongueur, char16_t* ACaracteres, int ALargeur,
                            QByteArrayView AOctets) {
    // Tested before either field is written; bytes beyond the needed size are ignored.
    if (AOctets.size() < 2 + 2 * qsizetype(ALargeur)) return false;
    const uchar* p = reinterpret_cast<const uchar*>(AOctets.data());
    ALongueur = qFromLittleEndian<uint16_t>(p);
    qFromLittleEndian<uint16_t>(p + 2, ALargeur, ACaracteres);
    return true;
}

void EcrireOctetsChaineCourteAnsi(uint8_t ALongueur, const char* ACaracteres, int ALargeur,
                                  QByteArray& ADestination) {
    ADestination.append(char(ALongueur));
    ADestination.append(ACaracteres, ALargeur);
}

bool LireOctetsChaineCourteAnsi(uint8_t& ALongueur, char* ACaracteres, int ALargeur, QByteArrayView AOctets) {
    if (AOctets.size() < 1 + qsizetype(ALargeur)) return false;
    ALongueur = uint8_t(AOctets[0]);
    std::copy_n(AOctets.data() + 1, ALargeur, ACaracteres);
    return true;
}

int32_t SerialiserTexteChaineCourte(TypeModeSerialisation AMode, QString& ATexte,
                                    IFormatterTypesSimples& AFormatter) {
    if (AMode == TypeModeSerialisation::mSerialise) return AFormatter.WriteString(ATexte);
    // Emptied first, so a read that fails without touching the text leaves no earlier content for
    // the caller to assign.
    ATexte.clear();
    return AFormatter.ReadString(ATexte);
}

int ComparerTextesChaineCourte(QStringView a, QStringView b) {
    return AnsiCompareText(a, b);
}

}  // namespace orv
