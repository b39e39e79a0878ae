// The reference lists that qualify courses: typologies (kinds of course, each with a
// colour, a usual duration and a roll-call rule), weightings (the fraction by which a
// course's hours count), short-named groupings of courses, and the reasons a course can
// be cancelled. The initial-articles step of the base hands the typologies and the
// weightings their default article, which the tables then protect and use for defaults.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/runtime/EnsembleCardinal.h"
#include "foundation/runtime/ResourceString.h"
#include "foundation/types/ChaineCourte.h"
#include "foundation/types/ConversionChaine.h"
#include "model/parameters/ParametresTemps.h"
#include "xi/XiClientServeur.h"

namespace orv {

ORV_RESOURCESTRING(TypologieCours_RS_Aucun, u"Aucun");

// --- typologies ---

enum class TypeAppelObligTypologieCours : uint8_t { aotcNonRenseignee = 0, aotcOui = 1, aotcNon = 2 };
ORV_ENUMERATION(TypeAppelObligTypologieCours, "aotcNonRenseignee", "aotcOui", "aotcNon");

struct TypeTypologieCours {
    uint32_t Ident = 0;
    TColor Couleur = 0;
    QString Nom;
    int32_t Duree = 0;  // usual duration, in places
    TypeAppelObligTypologieCours AppelObligatoire = TypeAppelObligTypologieCours::aotcNonRenseignee;
};
ORV_RECORD(TypeTypologieCours, ORV_CHAMP(Ident), ORV_CHAMP(Couleur), ORV_CHAMP(Nom), ORV_CHAMP(Duree),
           ORV_CHAMP(AppelObligatoire));

class TXiTypologieCours_Base : public TXiClientServeur<TypeTypologieCours> {
    ORV_CLASSE(TXiTypologieCours_Base, TXiClientServeur<TypeTypologieCours>)
public:
    using TCleNom = TCle<Champ<&TypeTypologieCours::Nom>>;
    explicit TXiTypologieCours_Base(TParametresTemps* AParametresTemps);

protected:
    TParametresTemps* FParametresTemps;
    TIndexComparaison<TypeTypologieCours, TCleNom>* FCleNom;  // unique, case ignored
};

class TXiTypologieCours : public TXiTypologieCours_Base {
    ORV_CLASSE(TXiTypologieCours, TXiTypologieCours_Base)
public:
    using TXiTypologieCours_Base::TXiTypologieCours_Base;

    // The button-face colour, one hour of places, the roll-call rule not stated.
    void RemplirValeursParDefaut(TypeTypologieCours& ATypologie) override;

    // The name the default typology is stored under, whatever the language.
    static constexpr const char16_t* cNomTypologieAucune = u"Aucun";
    // n is a typology named exactly "Aucun".
    bool EstTypologieAucune(uint32_t n) const;
    // The Duree of the default typology; 0 without one.
    int32_t DureeTypologieParDefaut() const;
    // The user's text for "Aucun", through the language module.
    static void NomTypologieAucune(QString& ANom);
    // Every typology in name order but the default one.
    std::vector<uint32_t> ListerTypologiesSaufDefaut();
    // Row A comes before row B in the table's order (names, case ignored; equal names by
    // number). A row comes before a number that is not a row; a non-row before nothing.
    bool VientAvant(uint32_t A, uint32_t B) const;
    // The first typology of that name (case ignored); 0 when none. The second form also
    // copies it.
    uint32_t ChercherParNom(const QString& ANom);
    uint32_t ChercherParNom(const QString& ANom, TypeTypologieCours& ATypologie);
    // True for a roll call required or not stated.
    static bool AppelObligEnBooleen(TypeAppelObligTypologieCours AValeur);

    // The default typology, set by the initial-articles step; 0 until then. Emptying the
    // table keeps it.
    uint32_t TypologieParDefaut() const { return FTypologieParDefaut; }
    // Inside a transaction, a rollback undoes these two as it does the rows.
    void SetTypologieParDefaut(uint32_t n);
    // The predefined typologies; emptied with the table.
    void AjouterTypologieInitiale(uint32_t n);
    const TypeEnsembleCardinal& TypologiesInitiales() const { return FTypologiesInitiales; }
    // Filled by the reading of old base versions for the conversion of their subject
    // contributions; the table only keeps it.
    void AjouterTypologieFormatAnterieur(uint32_t n);
    const TypeEnsembleCardinal& TypologiesFormatAnterieur() const { return FTypologiesFormatAnterieur; }

    void Vider() override;
    std::unique_ptr<TEtatXi> CreerEtat() const override;
    void SauverEtat(TEtatXi& ADestination) const override;
    void CopierEtat(const TEtatXi& ASource) override;

private:
    uint32_t FTypologieParDefaut = 0;
    TypeEnsembleCardinal FTypologiesInitiales;
    TypeEnsembleCardinal FTypologiesFormatAnterieur;
};

// --- weightings ---

struct TypePonderation {
    uint32_t Ident = 0;
    int32_t Numerateur = 0;
    int32_t Denominateur = 0;
};
ORV_RECORD(TypePonderation, ORV_CHAMP(Ident), ORV_CHAMP(Numerateur), ORV_CHAMP(Denominateur));

// Numerateur / Denominateur, 0 for a zero denominator.
double ValeurPonderation(const TypePonderation& APonderation);

// The key field of weightings ordered by value: two compare equal only when their values
// are exactly equal, so 1/2 and 2/4 stand side by side in number order.
struct ChampValeurPonderation {
    template <class T>
    static int32_t Comparer(const T& a, const T& b) {
        const double va = ValeurPonderation(a), vb = ValeurPonderation(b);
        return va < vb ? -1 : (vb < va ? 1 : 0);
    }
    template <class T>
    static constexpr bool APrefixe = false;
    template <class T>
    static uint64_t Prefixe(const T&) {
        return 0;
    }
    // No field holds the value.
    template <class T>
    static const TInfoChamp* InfoChamp(const TInfosChamps*) {
        return nullptr;
    }
};

class TXiPonderation_Base : public TXiClientServeur<TypePonderation> {
    ORV_CLASSE(TXiPonderation_Base, TXiClientServeur<TypePonderation>)
public:
    using TCleFraction = TCle<Champ<&TypePonderation::Denominateur>, Champ<&TypePonderation::Numerateur>>;
    using TCleValeur = TCle<ChampValeurPonderation>;
    TXiPonderation_Base();

protected:
    TIndexComparaison<TypePonderation, TCleFraction>* FCleFraction;  // unique: 60/60 and 1/1 differ
    TIndexComparaison<TypePonderation, TCleValeur>* FCleValeur;      // not unique
};

class TXiPonderation : public TXiPonderation_Base {
    ORV_CLASSE(TXiPonderation, TXiPonderation_Base)
public:
    using TXiPonderation_Base::TXiPonderation_Base;

    // 1/1.
    void RemplirValeursParDefaut(TypePonderation& APonderation) override;
    // The default weighting can be neither changed nor deleted.
    bool EstModifiable(uint32_t n) override { return n == 0 || n != FPonderationParDefaut; }
    bool EstSupprimable(uint32_t n) override { return n == 0 || n != FPonderationParDefaut; }

    // 0 when n is not a row.
    double GetValeur(uint32_t n) const;
    // The lowest-numbered weighting of exactly that value; 0 when none.
    uint32_t ChercherParValeur(int32_t ANumerateur, int32_t ADenominateur);
    // The weighting recorded with exactly that fraction; 0 when none.
    uint32_t ChercherFraction(int32_t ANumerateur, int32_t ADenominateur);
    // Every weighting by ascending value, equal values in number order.
    std::vector<uint32_t> ListerParValeur() { return FCleValeur->ListeNumeros(); }
    // Row A comes before row B in that order. A row comes before a number that is not a
    // row; a non-row before nothing.
    bool VientAvant(uint32_t A, uint32_t B) const;

    // A weighting of value 1, set by the initial-articles step; 0 until then and again
    // once the table is emptied.
    uint32_t PonderationParDefaut() const { return FPonderationParDefaut; }
    // Inside a transaction, a rollback undoes it as it does the rows.
    void SetPonderationParDefaut(uint32_t n);

    void Vider() override;
    std::unique_ptr<TEtatXi> CreerEtat() const override;
    void SauverEtat(TEtatXi& ADestination) const override;
    void CopierEtat(const TEtatXi& ASource) override;

private:
    uint32_t FPonderationParDefaut = 0;
};

// --- groupings ---

struct TypeRegroupementCours {
    uint32_t Ident = 0;
    TypeChaineCourte8 Nom;  // a longer name keeps its first 8 characters
};
ORV_RECORD(TypeRegroupementCours, ORV_CHAMP(Ident), ORV_CHAMP(Nom));

class TXiRegroupementCours_Base : public TXiClientServeur<TypeRegroupementCours> {
    ORV_CLASSE(TXiRegroupementCours_Base, TXiClientServeur<TypeRegroupementCours>)
public:
    using TCleNom = TCle<Champ<&TypeRegroupementCours::Nom>>;
    TXiRegroupementCours_Base();

protected:
    TIndexComparaison<TypeRegroupementCours, TCleNom>* FCleNom;  // unique
};

class TXiRegroupementCours : public TXiRegroupementCours_Base {
    ORV_CLASSE(TXiRegroupementCours, TXiRegroupementCours_Base)
public:
    ~TXiRegroupementCours() override;
    using TXiRegroupementCours_Base::TXiRegroupementCours_Base;
    // 0 when no grouping has that name (case ignored).
    uint32_t ChercherParNom(const TypeChaineCourte8& ANom);
};

// --- cancellation reasons ---

struct TypeMotifAnnulation {
    uint32_t Ident = 0;
    QString Libelle;
    bool EstDefaut = false;  // proposed by default
};
ORV_RECORD(TypeMotifAnnulation, ORV_CHAMP(Ident), ORV_CHAMP(Libelle), ORV_CHAMP(EstDefaut));

class TXiMotifAnnulation_Base : public TXiClientServeur<TypeMotifAnnulation> {
    ORV_CLASSE(TXiMotifAnnulation_Base, TXiClientServeur<TypeMotifAnnulation>)
public:
    using TCleLibelle = TCle<Champ<&TypeMotifAnnulation::Libelle>>;
    using TCleEstDefaut = TCle<Champ<&TypeMotifAnnulation::EstDefaut>>;
    TXiMotifAnnulation_Base();

protected:
    TIndexComparaison<TypeMotifAnnulation, TCleLibelle>* FCleLibelle;      // unique
    TIndexComparaison<TypeMotifAnnulation, TCleEstDefaut>* FCleEstDefaut;  // not unique
};

class TXiMotifAnnulation : public TXiMotifAnnulation_Base {
    ORV_CLASSE(TXiMotifAnnulation, TXiMotifAnnulation_Base)
public:
    ~TXiMotifAnnulation() override;
    using TXiMotifAnnulation_Base::TXiMotifAnnulation_Base;
    // The lowest-numbered reason flagged as default; 0 when none.
    uint32_t GetMotifParDefaut();
    // 0 when no reason has that wording (case ignored).
    uint32_t ChercherParLibelle(const QString& ALibelle);
};

}  // namespace orv
