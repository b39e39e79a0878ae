/*
 * Checks the byte form of a dictionary of named streams, both ways. Small helpers build the
 * expected bytes by hand, and two others write a dictionary to memory or read one from given
 * bytes, so that writing and reading are each compared with a fixed layout and not just with one
 * another. Malformed bytes must raise an exception.
 */
#include <gtest/gtest.h>

#include "foundation/types/BinaryFormatter.h"
#include "model/interfaces/DictionnaireFlux.h"

namespace orv {
namespace {

// The low byte goes first: 3 gives 03 00 00 00.
QByteArray MotLE(uint32_t AMot) {
    QByteArray o;
    for (int i = 0; i < 4; ++i) o.append(char((AMot >> (8 * i)) & 0xFF));
    return o;
}

// A name or a content as it travels: 32-bit size, then the bytes.
QByteArray TailleEtOctets(const QByteArray& AOctets) {
    return MotLE(uint32_t(AOctets.size())) + AOctets;
}

Possede<TBinaryFormatter> FormateurFlux(const QByteArray& AOctets = {}) {
    Possede<TBinaryFormatter> f(Creer<TBinaryFormatter>(TEncoding::UTF8(), true));
    f->GetStream()->Memoire()->Charger(AOctets);
    return f;
}

QByteArray EcrireDictionnaire(TDictionnaireFlux& ADictionnaire) {
    Possede<TBinaryFormatter> f = FormateurFlux();
    ADictionnaire.Serialiser(f.get(), {});
    return f->GetStream()->Memoire()->Donnees();
}

// The formatter is a temporary that is gone once the reading statement ends, so the contents
// checked later must be held by the dictionary itself.
Possede<TDictionnaireFlux> LireDictionnaire(const QByteArray& AOctets) {
    Possede<TDictionnaireFlux> d(Creer<TDictionnaireFlux>(false));
    d->Deserialiser(FormateurFlux(AOctets).get(), {});
    return d;
}

// The marker keeps a missing stream apart from a present but empty one, which gives no bytes.
QByteArray ContenuFlux(TFluxSerialisable* AFlux) {
    return AFlux ? AFlux->Flux().Donnees() : QByteArray("<nil>");
}

TEST(DictionnaireFlux, TravelsAsACountThenNamesInOrderEachWithItsSizedContent) {
    Possede<TDictionnaireFlux> d(Creer<TDictionnaireFlux>(false));
    // Added as b, a, A, the names must come out as A (0x41), a (0x61), b (0x62).
    d->AjouterFlux(QStringLiteral("b"), "xy");
    d->AjouterFlux(QStringLiteral("a"), {});
    d->AjouterFlux(QStringLiteral("A"), "z");
    // Names differing by case are two keys, ordered by code unit; a 0-byte stream travels
    // as its name and a size of 0.
    const QByteArray attendu = MotLE(3) + TailleEtOctets("A") + TailleEtOctets("z") + TailleEtOctets("a") +
                               TailleEtOctets({}) + TailleEtOctets("b") + TailleEtOctets("xy");
    // Compared in hex so that a failure shows the zero bytes of the sizes legibly.
    EXPECT_EQ(EcrireDictionnaire(*d).toHex(), attendu.toHex());

    Possede<TDictionnaireFlux> relu = LireDictionnaire(attendu);
    EXPECT_EQ(relu->Nombre(), 3);
    EXPECT_EQ(ContenuFlux(relu->GetFlux(QStringLiteral("A"))), "z");
    EXPECT_EQ(ContenuFlux(relu->GetFlux(QStringLiteral("a"))), QByteArray());
    EXPECT_EQ(ContenuFlux(relu->GetFlux(QStringLiteral("b"))), "xy");
    EXPECT_EQ(relu->GetFlux(QStringLiteral("B")), nullptr);
    // Every stream is ready for its handler to read from the start.
    for (const char* nom : {"A", "a", "b"})
        EXPECT_EQ(relu->GetFlux(QString::fromLatin1(nom))->Flux().Position(), 0);
}

TEST(DictionnaireFlux, AnEmptyDictionaryIsACountOfZeroAndASecondStreamUnderOneNameWins) {
    Possede<TDictionnaireFlux> vide(Creer<TDictionnaireFlux>(false));
    EXPECT_EQ(EcrireDictionnaire(*vide), MotLE(0));
    EXPECT_EQ(LireDictionnaire(MotLE(0))->Nombre(), 0);

    const QByteArray doublon =
        MotLE(2) + TailleEtOctets("f") + TailleEtOctets("un") + TailleEtOctets("f") + TailleEtOctets("deux");
    Possede<TDictionnaireFlux> relu = LireDictionnaire(doublon);
    // The count read from the bytes is 2, but both entries use the key "f", so one stream remains,
    // with the later content.
    EXPECT_EQ(relu->Nombre(), 1);
    EXPECT_EQ(ContenuFlux(relu->GetFlux(QStringLiteral("f"))), "deux");
}

TEST(DictionnaireFlux, ACountOrASizeBeyondTheDataIsAReadError) {
    // In turn: two entries announced and one given, a content of 10 bytes with 5 present, and a
    // name of 50 bytes with 1 present.
    for (const QByteArray& octets : {MotLE(2) + TailleEtOctets("f") + TailleEtOctets("un"),
                                     MotLE(1) + TailleEtOctets("f") + MotLE(10) + QByteArray("court"),
                                     MotLE(1) + MotLE(50) + QByteArray("f")}) {
        SCOPED_TRACE(octets.toHex().toStdString());
        EXPECT_THROW(LireDictionnaire(octets), Exception);
    }
}

}  // namespace
}  // namespace orv
