/*
 * Compares versions held as byte lists, formats them as text, names some product kinds and
 * supplies the three-way comparisons that comparers chain. Each of those comparisons writes its
 * order to a reference and returns true on a difference, so a chain joined with || stops at the
 * first field that differs, with the result already set. Integers and exact doubles share one
 * template; strings go through the locale functions.
 */
#include "foundation/runtime/Version.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "foundation/runtime/ResourceString.h"
#include "platform/Locale.h"

namespace orv {

ORV_RESOURCESTRING(Version_RS_Tarquo, u"Tarquo");
ORV_RESOURCESTRING(Version_RS_Semravel, u"Semravel");
ORV_RESOURCESTRING(Version_RS_Orvelane, u"Orvelane");

TypeVersion::TypeVersion(std::initializer_list<uint8_t> ANumeros, QString ANom)
    : Numeros(reinterpret_cast<const char*>(ANumeros.begin()), qsizetype(ANumeros.size())),
      NomApplication(std::move(ANom)) {}

TypeVersion::TypeVersion(QByteArray ANumeros, QString ANom)
    : Numeros(std::move(ANumeros)), NomApplication(std::move(ANom)) {}

TypeVersion::TypeVersion(const TypeVersion& AVersion, int32_t ACount)
    : Numeros(AVersion.Numeros), NomApplication(AVersion.NomApplication) {
    Numeros.resize(std::max(ACount, 0), '\0');
}

QString TypeVersion::EnChaine(const QString& ASeparateur, int32_t ACommencerA) const {
    QString s;
    for (qsizetype i = std::max(ACommencerA, 0); i < Numeros.size(); ++i) {
        if (!s.isEmpty()) s += ASeparateur;
        // The cast keeps numbers above 127 positive where char is signed: 200 would otherwise
        // print as -56.
        s += QString::number(uint8_t(Numeros[i]));
    }
    return s;
}

uint8_t TypeVersion::VersionMajeure() const {
    return Numeros.isEmpty() ? 0 : uint8_t(Numeros[0]);
}

int32_t TypeVersion::ComparerNumeros(const QByteArray& A, const QByteArray& B) {
    for (qsizetype i = 0;; ++i) {
        const bool finA = i >= A.size(), finB = i >= B.size();
        // The ends are tested before either byte is read. For 1.2 against 1.2.0, only A has ended
        // at i = 2, so the answer is -1.
        if (finA || finB) return finA == finB ? 0 : (finA ? -1 : 1);
        const uint8_t a = uint8_t(A[i]), b = uint8_t(B[i]);
        if (a != b) return a < b ? -1 : 1;
    }
}

QString NomProduitKestrany(TypeProduitKestrany AProduit) {
    switch (AProduit) {
        case PKX_Tarquo:
            return LoadResString(Version_RS_Tarquo);
        case PKX_Semravel:
            return LoadResString(Version_RS_Semravel);
        case PKX_OV:
            return LoadResString(Version_RS_Orvelane);
        default:
            return {};
    }
}

namespace {

template <class T>
bool Differe(T A, T B, int32_t& R) {
    R = A < B ? -1 : (B < A ? 1 : 0);
    return R != 0;
}

}  // namespace

bool DiffereInteger(int32_t AGauche, int32_t ADroite, int32_t& AResultat) {
    return Differe(AGauche, ADroite, AResultat);
}

bool DiffereByte(uint8_t AGauche, uint8_t ADroite, int32_t& AResultat) {
    return Differe(AGauche, ADroite, AResultat);
}

bool DiffereCardinal(uint32_t AGauche, uint32_t ADroite, int32_t& AResultat) {
    return Differe(AGauche, ADroite, AResultat);
}

bool DiffereMemoire(const void* AGauche, const void* ADroite, size_t ALongueur, int32_t& AResultat) {
    // memcmp needs valid pointers even for zero bytes, so an empty range skips the call; only the
    // sign of its result is defined, hence the reduction below.
    const int r = ALongueur == 0 ? 0 : std::memcmp(AGauche, ADroite, ALongueur);
    AResultat = r < 0 ? -1 : (r > 0 ? 1 : 0);
    return AResultat != 0;
}

bool DiffereChaineSansCasse(const QString& AGauche, const QString& ADroite, int32_t& AResultat) {
    AResultat = AnsiCompareText(AGauche, ADroite);
    return AResultat != 0;
}

bool DiffereChaine(const QString& AGauche, const QString& ADroite, int32_t& AResultat) {
    AResultat = AnsiCompareStr(AGauche, ADroite);
    return AResultat != 0;
}

bool DiffereDouble(double AGauche, double ADroite, int32_t& AResultat) {
    return Differe(AGauche, ADroite, AResultat);
}

bool DiffereDoubleApprox(double AGauche, double ADroite, int32_t& AResultat) {
    // Equal infinities must be caught here: their difference is NaN, which would fail the
    // tolerance test below.
    if (std::memcmp(&AGauche, &ADroite, sizeof(double)) == 0) {
        AResultat = 0;
        return false;
    }
    constexpr double kResolution = 1e-12;
    // Between 1000 and 1001 the tolerance is 1e-9; when the smaller magnitude is below 1, the
    // floor of 1e-12 applies.
    const double tolerance =
        std::max(std::min(std::fabs(AGauche), std::fabs(ADroite)) * kResolution, kResolution);
    if (std::fabs(AGauche - ADroite) <= tolerance)
        AResultat = 0;
    else
        AResultat = AGauche < ADroite ? -1 : 1;
    return AResultat != 0;
}

}  // namespace orv
