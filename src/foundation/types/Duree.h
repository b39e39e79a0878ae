// Durations of the planning data: a real number of days (1.0 = 24 hours) with its
// arithmetic, comparisons, conversions to whole units, the move between the minute grid
// and the grid of hundredths of an hour, and three text forms. NaN means "no duration";
// the infinities are allowed.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/ResourceString.h"
#include "foundation/types/AttributsType.h"
#include "foundation/types/MethodesMathematique.h"
#include "foundation/types/Resultat.h"
#include "foundation/types/TypeDesc.h"

namespace orv {

ORV_RESOURCESTRING(Duree_RS_ChaineEnDuree, u"Impossible de convertir en durée la chaîne \"%s\".");
ORV_RESOURCESTRING(Duree_RS_DureeNegative, u"- %s");
ORV_RESOURCESTRING(Duree_RS_CaractereInattendu, u"Caractère inattendu \"%0:s\" après \"%1:s\".");
ORV_RESOURCESTRING(Duree_RS_MinutesIncorrectes, u"Nombre de minutes incorrect \"%d\".");
ORV_RESOURCESTRING(Duree_RS_UniteInconnue,
                   u"Unité inconnue \"%0:s\", les unités connues sont \"%1:s\" et \"%2:s\".");
ORV_RESOURCESTRING(Duree_RS_SeparateurInconnu, u"Séparateur horaire inconnu \"%0:s\" au lieu de \"%1:s\".");

struct TypeDuree {
    double FValeur = 0;  // in days

    constexpr TypeDuree() = default;
    constexpr explicit TypeDuree(double AJours) : FValeur(AJours) {}
    constexpr explicit operator double() const { return FValeur; }

    bool EstInfinie() const;
    bool EstNAN() const;
    // -1, 0 or 1; exact (the tolerance below is 0). A NaN on either side compares above.
    int ComparerAvec(TypeDuree AAutre) const { return ComparerAvec(AAutre.FValeur); }
    int ComparerAvec(double AAutre) const;
    static inline double Tolerance = 0.0;

    void Inc(TypeDuree ADuree) { FValeur += ADuree.FValeur; }
    void Dec(TypeDuree ADuree) { FValeur -= ADuree.FValeur; }
    TypeDuree& operator+=(TypeDuree d) {
        Inc(d);
        return *this;
    }
    TypeDuree& operator-=(TypeDuree d) {
        Dec(d);
        return *this;
    }
};
inline constexpr TypeDuree DureeNulle{};

inline TypeDuree operator+(TypeDuree a, TypeDuree b) {
    return TypeDuree(a.FValeur + b.FValeur);
}
inline TypeDuree operator-(TypeDuree a, TypeDuree b) {
    return TypeDuree(a.FValeur - b.FValeur);
}
inline TypeDuree operator-(TypeDuree a) {
    return TypeDuree(-a.FValeur);
}
inline TDateTime operator+(TDateTime ADate, TypeDuree d) {
    return ADate + d.FValeur;
}
inline TypeDuree operator*(TypeDuree d, double r) {
    return TypeDuree(d.FValeur * r);
}
inline TypeDuree operator*(double r, TypeDuree d) {
    return TypeDuree(r * d.FValeur);
}
inline double operator/(TypeDuree a, TypeDuree b) {
    return a.FValeur / b.FValeur;
}
inline TypeDuree operator/(TypeDuree d, double r) {
    return TypeDuree(d.FValeur / r);
}
inline TypeDuree operator/(double r, TypeDuree d) {
    return TypeDuree(r / d.FValeur);
}
// The whole part of the ratio; a zero divisor gives plus infinity whatever the sign.
int32_t Div(TypeDuree a, TypeDuree b);

#define ORV_COMPARAISONS_DUREE(A, B)                      \
    inline bool operator==(A a, B b) {                    \
        return TypeDuree(a).ComparerAvec(double(b)) == 0; \
    }                                                     \
    inline bool operator!=(A a, B b) {                    \
        return TypeDuree(a).ComparerAvec(double(b)) != 0; \
    }                                                     \
    inline bool operator<(A a, B b) {                     \
        return TypeDuree(a).ComparerAvec(double(b)) < 0;  \
    }                                                     \
    inline bool operator<=(A a, B b) {                    \
        return TypeDuree(a).ComparerAvec(double(b)) <= 0; \
    }                                                     \
    inline bool operator>(A a, B b) {                     \
        return TypeDuree(a).ComparerAvec(double(b)) > 0;  \
    }                                                     \
    inline bool operator>=(A a, B b) {                    \
        return TypeDuree(a).ComparerAvec(double(b)) >= 0; \
    }
ORV_COMPARAISONS_DUREE(TypeDuree, TypeDuree)
ORV_COMPARAISONS_DUREE(TypeDuree, double)
ORV_COMPARAISONS_DUREE(double, TypeDuree)
#undef ORV_COMPARAISONS_DUREE

// Two values with the same 8 bytes are equal (one NaN with itself included); otherwise
// the order of the reals, a NaN before every number.
int ComparerDurees(const void* A, const void* B);

class TComparerDuree : public TComparerDecl {
public:
    TComparateur_ GetComparateur() const override { return ComparerDurees; }
};

inline const TypeDesc& orvTypeDesc(TypeDuree*) {
    static const TypeDesc d = [] {
        using Self = TypeDuree;
        TypeDesc r = DecrireRecord<Self>("TypeDuree", {ORV_CHAMP(FValeur)});
        r.Ops.Comparer = ComparerDurees;
        return r;
    }();
    return d;
}

// --- Whole units (n units per day) ---

// Days x n rounded to the nearest, the 32-bit infinities beyond; NaN gives 0.
int32_t DureeVersEntier(TypeDuree ADuree, int32_t AUnitesParJour);
TypeDuree EntierVersDuree(int32_t AValeur, int32_t AUnitesParJour);
TypeDuree EntierVersDuree(double AValeur, int32_t AUnitesParJour);

// The 64-bit forms the scheduled tasks count milliseconds with: AValeur / AUnitesParJour
// days, and days x AUnitesParJour rounded to the nearest (0 for NaN, the int64 bounds
// beyond them).
void EntierVersDuree(TypeDuree& ADuree, int64_t AUnitesParJour, int64_t AValeur);
int64_t DureeVersEntier(const TypeDuree& ADuree, int64_t AUnitesParJour);

// Hundredths of an hour. Durations are kept on the minute grid; a hundredth is not a whole
// number of minutes, so both grids are matched block by block: 3 minutes = 5 hundredths,
// 1 min -> 2, 2 min -> 3, 3 min -> 5.
TypeDuree VersGrilleCentiemes(TypeDuree ADuree);
TypeDuree VersGrilleMinutes(TypeDuree ADuree);
int32_t DureeEnCentiemesDHeure(TypeDuree ADuree);
TypeDuree CentiemesDHeureEnDuree(int32_t ACentiemes);
TypeDuree CentiemesDHeureEnDuree(double ACentiemes);

// --- Text forms ---

// A failed reading of a duration: "Impossible de convertir en durée la chaîne ..."
// followed by a space and the complement when there is one.
class TErreurChaineEnDuree : public TErreur {
    ORV_CLASSE(TErreurChaineEnDuree, TErreur)
public:
    TErreurChaineEnDuree() = default;
    TErreurChaineEnDuree(QStringView AChaine, const QString& AComplement);
    TErreurChaineEnDuree(QStringView AChaine, const TResourceString& AFormat,
                         std::initializer_list<FormatArg> AArgs);
};

class TCustomFormateurDuree {
public:
    virtual ~TCustomFormateurDuree() = default;
    virtual QString DureeEnChaine(TypeDuree ADuree) const = 0;
    // Nil on success; the error otherwise, the duration then NaN.
    virtual Ref<IErreur> TryChaineEnDuree(QStringView AChaine, TypeDuree& ADuree) const = 0;
    // Raises Exception with the error's message.
    TypeDuree ChaineEnDuree(QStringView AChaine) const;
    TypeDuree ChaineEnDureeDef(QStringView AChaine, TypeDuree ADefaut) const;
};

// Hours and minutes: "1 250h00" with the units "h" and "" and a space between thousands.
// Reading takes signs and brackets around, thousands separators within the hours (a
// separator counts only before a group of exactly three digits, so "30 12h" is 30
// minutes then hours, refused), the hours once, then the minutes (below 60) once.
class TFormateurDureeEnHeuresEtMinutes : public TCustomFormateurDuree {
public:
    TFormateurDureeEnHeuresEtMinutes(const QString& AUniteHeures, const QString& AUniteMinutes,
                                     const QString& ASeparateurMilliers);
    QString DureeEnChaine(TypeDuree ADuree) const override;
    Ref<IErreur> TryChaineEnDuree(QStringView AChaine, TypeDuree& ADuree) const override;

private:
    QString FUniteHeures, FUniteMinutes, FSeparateurMilliers;
    QString FMasqueUnites;              // the letters of both units, both cases
    QString FMasqueSeparateurMilliers;  // the separator, both cases
};

// Decimal hours with two decimals ("1,50"); reading accepts "," or ".".
class TFormateurDureeEnNombreDecimalDHeures : public TCustomFormateurDuree {
public:
    QString DureeEnChaine(TypeDuree ADuree) const override;
    Ref<IErreur> TryChaineEnDuree(QStringView AChaine, TypeDuree& ADuree) const override;
};

// For traces: "1.5 soit 1 jour 12 heures", "NAN", "+ infini", "- infini", "0". The units
// are cut from the value rounded to the millisecond.
class TFormateurDureePourDebogage : public TCustomFormateurDuree {
public:
    QString DureeEnChaine(TypeDuree ADuree) const override;
    Ref<IErreur> TryChaineEnDuree(QStringView AChaine, TypeDuree& ADuree) const override;
};

}  // namespace orv
