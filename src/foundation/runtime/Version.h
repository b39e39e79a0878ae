// Versions of applications and data formats, the product kinds of the family, and the
// three-way comparison functions with which comparers of several fields are chained:
//
//   int32_t r;
//   if (DiffereCardinal(a.Numero, b.Numero, r) || DiffereChaine(a.Nom, b.Nom, r)) return r;
//   return 0;
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace orv {

// A version as numbers, most significant first, with the name of the application
// that produced it. The name never takes part in comparisons.
struct TypeVersion {
    QByteArray Numeros;  // one unsigned byte per number
    QString NomApplication;

    TypeVersion() = default;
    TypeVersion(std::initializer_list<uint8_t> ANumeros, QString ANom = {});
    TypeVersion(QByteArray ANumeros, QString ANom = {});
    // The version with its numbers cut or extended with zeros to ACount numbers.
    TypeVersion(const TypeVersion& AVersion, int32_t ACount);
    TypeVersion(const TypeVersion&) = default;
    TypeVersion& operator=(const TypeVersion&) = default;

    static TypeVersion Create(std::initializer_list<uint8_t> ANumeros, const QString& ANom) {
        return TypeVersion(ANumeros, ANom);
    }
    static TypeVersion Create(const TypeVersion& AVersion, int32_t ACount) {
        return TypeVersion(AVersion, ACount);
    }

    // The numbers from position ACommencerA to the end, joined by the separator;
    // empty when ACommencerA is not below the count.
    QString EnChaine(const QString& ASeparateur = QStringLiteral("."), int32_t ACommencerA = 0) const;
    // The first number, 0 for an empty list.
    uint8_t VersionMajeure() const;

    // -1, 0 or 1, number by number; a list that ends first is the smaller (1.2 < 1.2.0).
    static int32_t ComparerNumeros(const QByteArray& A, const QByteArray& B);
    static int32_t Comparer(const TypeVersion& AGauche, const TypeVersion& ADroite) {
        return ComparerNumeros(AGauche.Numeros, ADroite.Numeros);
    }

    friend bool operator==(const TypeVersion& A, const TypeVersion& B) { return Comparer(A, B) == 0; }
    friend bool operator!=(const TypeVersion& A, const TypeVersion& B) { return Comparer(A, B) != 0; }
    friend bool operator<(const TypeVersion& A, const TypeVersion& B) { return Comparer(A, B) < 0; }
    friend bool operator<=(const TypeVersion& A, const TypeVersion& B) { return Comparer(A, B) < 1; }
    friend bool operator>(const TypeVersion& A, const TypeVersion& B) { return Comparer(A, B) > 0; }
    friend bool operator>=(const TypeVersion& A, const TypeVersion& B) { return Comparer(A, B) >= 0; }
};

// The kind of program of the family that produced a piece of data (stored in records
// of other subsystems as one byte).
enum TypeProduitKestrany : uint8_t {
    PKX_NONASSIGNE = 0,
    PKX_Pendrix = 1,
    PKX_Tarquo = 2,
    PKX_Semravel = 3,
    PKX_OV = 4,
    PKX_BASEUTILISATEUR = 5,
    PKX_CSTEST = 6,
    PKX_OUTIL = 7,
};

// The product's name as exported and shown; empty for kinds that are not named.
QString NomProduitKestrany(TypeProduitKestrany AProduit);

// Each sets AResultat to -1, 0 or 1 comparing left with right, and answers true when
// it is not 0.
bool DiffereInteger(int32_t AGauche, int32_t ADroite, int32_t& AResultat);
bool DiffereByte(uint8_t AGauche, uint8_t ADroite, int32_t& AResultat);
bool DiffereCardinal(uint32_t AGauche, uint32_t ADroite, int32_t& AResultat);
// Byte by byte, unsigned, up to the first difference.
bool DiffereMemoire(const void* AGauche, const void* ADroite, size_t ALongueur, int32_t& AResultat);
// Strings in the French locale, ignoring case (accents still count).
bool DiffereChaineSansCasse(const QString& AGauche, const QString& ADroite, int32_t& AResultat);
// Strings in the French locale, case counting.
bool DiffereChaine(const QString& AGauche, const QString& ADroite, int32_t& AResultat);
// Exact order.
bool DiffereDouble(double AGauche, double ADroite, int32_t& AResultat);
// Identical bit patterns are equal; otherwise values closer than a relative
// tolerance of 1e-12 of the smaller magnitude (at least 1e-12) are equal.
bool DiffereDoubleApprox(double AGauche, double ADroite, int32_t& AResultat);

}  // namespace orv
