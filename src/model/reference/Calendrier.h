// Calendars, which divide the planning year into up to five periods of weeks (classes
// and parts follow one; curricula are assigned per calendar and period), and the
// public holidays, date ranges that the holiday constraint and service read.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/runtime/DateHeure.h"
#include "foundation/types/TypeDomaine.h"
#include "model/users/CopieUtilisateur.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

enum class TypeGenreCalendrier : uint8_t { P1 = 0, P2 = 1, P3 = 2, P4 = 3, P5 = 4 };
ORV_ENUMERATION(TypeGenreCalendrier, "P1", "P2", "P3", "P4", "P5");

// "gcP1" to "gcP5"; any other value leaves ATexte as it is.
void GenreCalendrierEnChaine(TypeGenreCalendrier AGenre, QString& ATexte);

// The weeks of each period, and the names of the periods.
using TypeTableauCalendrier = TTableauEnum<TypeGenreCalendrier, TypeDomaine>;
using TypeTabLibellePeriode = TTableauEnum<TypeGenreCalendrier, QString>;

struct TypeCalendrier {
    uint32_t Ident = 0;
    QString Libelle;
    TypeTableauCalendrier Calendrier{};  // periods may overlap
    TypeTabLibellePeriode LibPeriodes{};
    bool EstParDefaut = false;
    uint32_t Proprietaire = 0;  // a user copy, 0 for none
};
ORV_RECORD(TypeCalendrier, ORV_CHAMP(Ident), ORV_CHAMP(Libelle), ORV_CHAMP(Calendrier),
           ORV_CHAMP(LibPeriodes), ORV_CHAMP(EstParDefaut), ORV_CHAMP(Proprietaire));
ORV_REFERENCES(TypeCalendrier, ORV_VERS_OU_ZERO(Proprietaire, TXiCopieUtilisateur));

class TXiCalendrier_Base : public TXiClientServeur<TypeCalendrier> {
    ORV_CLASSE(TXiCalendrier_Base, TXiClientServeur<TypeCalendrier>)
public:
    using TCleLibelle = TCle<Champ<&TypeCalendrier::Libelle>>;
    using TCleEstParDefaut = TCle<Champ<&TypeCalendrier::EstParDefaut>>;
    using TCleProprietaire = TCle<Champ<&TypeCalendrier::Proprietaire>>;
    explicit TXiCalendrier_Base(TXiCopieUtilisateur* ACopiesUtilisateur);

protected:
    TXiCopieUtilisateur* FCopiesUtilisateur;
    TIndexComparaison<TypeCalendrier, TCleLibelle>* FCleLibelle;            // unique, the empty name too
    TIndexComparaison<TypeCalendrier, TCleEstParDefaut>* FCleEstParDefaut;  // not unique
    TIndexComparaison<TypeCalendrier, TCleProprietaire>* FCleProprietaire;  // not unique
};

class TXiCalendrier : public TXiCalendrier_Base {
    ORV_CLASSE(TXiCalendrier, TXiCalendrier_Base)
public:
    using TXiCalendrier_Base::TXiCalendrier_Base;

    // The default calendar stays; with none flagged, any may go.
    bool EstSupprimable(uint32_t n) override { return n == 0 || n != GetCalendrierParDefaut(); }
    bool EstModifiable(uint32_t) override { return true; }
    // Two semesters, P1 weeks 1 to 15 and P2 weeks 19 to 33, P3 both; owned by the
    // connected user's copy.
    void RemplirValeursParDefaut(TypeCalendrier& ACalendrier) override;

    // The lowest-numbered calendar flagged as default; 0 when none.
    uint32_t GetCalendrierParDefaut();
    // The calendars of user copy u, in ascending number.
    std::vector<uint32_t> ListerCalendriersDeProprietaire(uint32_t u);
};

struct TypeJourFerie {
    uint32_t Ident = 0;
    TDateTime DateDebut = 0;  // first day
    TDateTime DateFin = 0;    // last day
};
ORV_RECORD(TypeJourFerie, ORV_CHAMP(Ident), ORV_CHAMP(DateDebut), ORV_CHAMP(DateFin));

class TXiJourFerie_Base : public TXiClientServeur<TypeJourFerie> {
    ORV_CLASSE(TXiJourFerie_Base, TXiClientServeur<TypeJourFerie>)
public:
    using TCleDateDebut = TCle<Champ<&TypeJourFerie::DateDebut>>;
    using TCleDateFin = TCle<Champ<&TypeJourFerie::DateFin>>;
    TXiJourFerie_Base();

    // The holidays in order of their first day.
    TIndexComparaison<TypeJourFerie, TCleDateDebut>* CleDateDebut() const { return FCleDateDebut; }

protected:
    TIndexComparaison<TypeJourFerie, TCleDateDebut>* FCleDateDebut;  // unique: one start per moment
    TIndexComparaison<TypeJourFerie, TCleDateFin>* FCleDateFin;      // not unique
};

class TXiJourFerie : public TXiJourFerie_Base {
    ORV_CLASSE(TXiJourFerie, TXiJourFerie_Base)
public:
    ~TXiJourFerie() override;
};

}  // namespace orv
