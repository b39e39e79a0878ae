// Net forms of the curricula: curricula and modules, which modules a curriculum holds,
// which courses and resources follow it, the subjects of a curriculum or module with
// their labels, their hours by kind of course, and what a resource of a curriculum
// follows. Bases older than 8.0.0 held subject contributions and their period ticks
// instead: they are read into tables of their own and turned into the current model
// once the whole base is read.
#pragma once

#include <QStringList>
#include <cstdint>

#include "foundation/types/ChaineCourte.h"
#include "model/planning/Cursus.h"
#include "model/planning/MatiereCursus.h"
#include "model/planning/RelationCoursCursus.h"
#include "model/planning/RessourceCursus.h"
#include "netforms/FormeDeclaree.h"
#include "netforms/NetBaseOV.h"

namespace orv {

class TBaseXiOV;
class TXiCalendrier;
class TXiCopieUtilisateur;
class TXiCours;
class TXiMatiere;
class TXiRessource;
class TXiTypologieCours;

// --- net records of the plain tables (packed) ---

// Curricula and modules, one layout. The owner reads 0 where it is missing.
struct TypeNetCursusModule {
    uint32_t Ident = 0;
    QString Libelle;
    QString Code;
    uint32_t IdentProprietaire = 0;
};
ORV_RECORD_NET(TypeNetCursusModule, ORV_CHAMP(Ident), ORV_CHAMP(Libelle), ORV_CHAMP(Code),
               ORV_CHAMP(IdentProprietaire));
template <class A>
struct TCorrespondanceCursusModule {
    using N = TypeNetCursusModule;
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Libelle, &N::Libelle), Copie(&A::Code, &N::Code),
              Reference<&A::Proprietaire>(&N::IdentProprietaire, cRequiseSansErreur, cPeutEtreZero));
};
template <>
struct TCorrespondance<TypeCursus, TypeNetCursusModule> : TCorrespondanceCursusModule<TypeCursus> {
    // Every form of the table describes it, from a current record.
    static TDescriptionSQLDeclaree SQL();
};
template <>
struct TCorrespondance<TypeModule, TypeNetCursusModule> : TCorrespondanceCursusModule<TypeModule> {
    static TDescriptionSQLDeclaree SQL();
};

// A link of two references, each required: a zero one is reported like a missing one.
struct TypeNetLienCursus {
    uint32_t Ident = 0;
    uint32_t Ident1 = 0;
    uint32_t Ident2 = 0;
};
ORV_RECORD_NET(TypeNetLienCursus, ORV_CHAMP(Ident), ORV_CHAMP(Ident1), ORV_CHAMP(Ident2));
template <>
struct TCorrespondance<TypeRelationCursusModule, TypeNetLienCursus> {
    using A = TypeRelationCursusModule;
    using N = TypeNetLienCursus;
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Reference<&A::NumeroCursus>(&N::Ident1, cRequise),
              Reference<&A::NumeroModule>(&N::Ident2, cRequise));
    static TDescriptionSQLDeclaree SQL();
};
template <>
struct TCorrespondance<TypeRelationCoursCursus, TypeNetLienCursus> {
    using A = TypeRelationCoursCursus;
    using N = TypeNetLienCursus;
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Reference<&A::NumeroCours>(&N::Ident1, cRequise),
              Reference<&A::NumeroCursus>(&N::Ident2, cRequise));
    static TDescriptionSQLDeclaree SQL();
};
template <>
struct TCorrespondance<TypePersonnalisationCursus, TypeNetLienCursus> {
    using A = TypePersonnalisationCursus;
    using N = TypeNetLienCursus;
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Reference<&A::NoRessourceCursus>(&N::Ident1, cRequise),
              Reference<&A::NoApportCursus>(&N::Ident2, cRequise));
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetRessourceCursus {
    uint32_t Ident = 0;
    uint32_t IdentRessource = 0;
    uint32_t IdentCursus = 0;
    uint32_t IdentCalendrier = 0;
    uint32_t PeriodeCalendrier = 0;
};
ORV_RECORD_NET(TypeNetRessourceCursus, ORV_CHAMP(Ident), ORV_CHAMP(IdentRessource), ORV_CHAMP(IdentCursus),
               ORV_CHAMP(IdentCalendrier), ORV_CHAMP(PeriodeCalendrier));
// The resource and the curriculum are required; the calendar may be none.
template <>
struct TCorrespondance<TypeRessourceCursus, TypeNetRessourceCursus> {
    using A = TypeRessourceCursus;
    using N = TypeNetRessourceCursus;
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Reference<&A::NumeroRessource>(&N::IdentRessource, cRequise),
              Reference<&A::NumeroCursus>(&N::IdentCursus, cRequise),
              Reference<&A::NumeroCalendrier>(&N::IdentCalendrier, cPeutEtreZero),
              Copie(&A::PeriodeCalendrier, &N::PeriodeCalendrier));
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetLibelleMatiereCursus {
    uint32_t Ident = 0;
    QString Libelle;
    double ECTS = 0;
};
ORV_RECORD_NET(TypeNetLibelleMatiereCursus, ORV_CHAMP(Ident), ORV_CHAMP(Libelle), ORV_CHAMP(ECTS));
template <>
struct TCorrespondance<TypeLibelleMatiereCursus, TypeNetLibelleMatiereCursus> {
    using A = TypeLibelleMatiereCursus;
    using N = TypeNetLibelleMatiereCursus;
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Libelle, &N::Libelle), Copie(&A::ECTS, &N::ECTS));
    static TDescriptionSQLDeclaree SQL();
};

// Whole credits.
struct TypeNetLibelleMatiereCursusAvant8_0_5 {
    uint32_t Ident = 0;
    QString Libelle;
    int32_t ECTS = 0;
};
ORV_RECORD_NET(TypeNetLibelleMatiereCursusAvant8_0_5, ORV_CHAMP(Ident), ORV_CHAMP(Libelle), ORV_CHAMP(ECTS));
template <>
struct TCorrespondance<TypeLibelleMatiereCursus, TypeNetLibelleMatiereCursusAvant8_0_5> {
    using A = TypeLibelleMatiereCursus;
    using N = TypeNetLibelleMatiereCursusAvant8_0_5;
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Libelle, &N::Libelle), Copie(&A::ECTS, &N::ECTS));
};

struct TypeNetApportCursus {
    uint32_t Ident = 0;
    uint32_t IdentMatiereCursus = 0;
    uint32_t IdentType = 0;
    int32_t QuotiteMatiere = 0;
};
ORV_RECORD_NET(TypeNetApportCursus, ORV_CHAMP(Ident), ORV_CHAMP(IdentMatiereCursus), ORV_CHAMP(IdentType),
               ORV_CHAMP(QuotiteMatiere));
// Both required; a kind of course that is missing reads 0 without error.
template <>
struct TCorrespondance<TypeApportCursus, TypeNetApportCursus> {
    using A = TypeApportCursus;
    using N = TypeNetApportCursus;
    static constexpr auto Champs = Liste(Copie(&A::Ident, &N::Ident),
                                         Reference<&A::NumeroMatiereCursus>(&N::IdentMatiereCursus, cRequise),
                                         Reference<&A::NumeroType>(&N::IdentType, cRequiseSansErreur),
                                         Copie(&A::QuotiteMatiere, &N::QuotiteMatiere));
    static TDescriptionSQLDeclaree SQL();
};

// Subjects in curricula: the genre and the nature travel as their ordinal byte. The
// element first, the genre naming its table, then the subject, then the label.
struct TypeNetMatiereCursus {
    uint32_t Ident = 0;
    uint32_t IdentMatiere = 0;
    uint8_t GenreApport = 0;
    uint32_t IdentElement = 0;
    uint32_t IdentLibelleMatiereCursus = 0;
    uint8_t Nature = 0;
    double ECTS = 0;
};
ORV_RECORD_NET(TypeNetMatiereCursus, ORV_CHAMP(Ident), ORV_CHAMP(IdentMatiere), ORV_CHAMP(GenreApport),
               ORV_CHAMP(IdentElement), ORV_CHAMP(IdentLibelleMatiereCursus), ORV_CHAMP(Nature),
               ORV_CHAMP(ECTS));

struct TypeNetMatiereCursusAvant8_0_5 {
    uint32_t Ident = 0;
    uint32_t IdentMatiere = 0;
    uint8_t GenreApport = 0;
    uint32_t IdentElement = 0;
    uint32_t IdentLibelleMatiereCursus = 0;
    uint8_t Nature = 0;
    int32_t ECTS = 0;
};
ORV_RECORD_NET(TypeNetMatiereCursusAvant8_0_5, ORV_CHAMP(Ident), ORV_CHAMP(IdentMatiere),
               ORV_CHAMP(GenreApport), ORV_CHAMP(IdentElement), ORV_CHAMP(IdentLibelleMatiereCursus),
               ORV_CHAMP(Nature), ORV_CHAMP(ECTS));

template <class N>
struct TCorrespondanceMatiereCursus {
    using A = TypeMatiereCursus;
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Copie(&A::GenreApport, &N::GenreApport),
              ReferenceSelon(&A::GenreApport, &A::NumeroElement, &N::IdentElement, cRequise,
                             Genre<TypeGenreApport::ApportCursus, TXiCursus>(),
                             Genre<TypeGenreApport::ApportModule, TXiModule>()),
              Reference<&A::NumeroMatiere>(&N::IdentMatiere, cRequise),
              Reference<&A::NumeroLibelle>(&N::IdentLibelleMatiereCursus, cPeutEtreZero),
              Copie(&A::Nature, &N::Nature), Copie(&A::ECTS, &N::ECTS));
};
template <>
struct TCorrespondance<TypeMatiereCursus, TypeNetMatiereCursus>
    : TCorrespondanceMatiereCursus<TypeNetMatiereCursus> {
    using N = TypeNetMatiereCursus;
    static TDescriptionSQLDeclaree SQL();
};
template <>
struct TCorrespondance<TypeMatiereCursus, TypeNetMatiereCursusAvant8_0_5>
    : TCorrespondanceMatiereCursus<TypeNetMatiereCursusAvant8_0_5> {};

// --- the tables of bases older than 8.0.0 ---

enum class TypeGenreApportAvant8_0_0 : uint8_t { ApportCursus = 0, ApportClasse = 1, ApportModule = 2 };
ORV_ENUMERATION(TypeGenreApportAvant8_0_0, "ApportCursus", "ApportClasse", "ApportModule");

struct TypeApportMatiereAvant8_0_0 {
    uint32_t Ident = 0;
    int32_t QuotiteMatiere = 0;
    uint32_t NumeroMatiere = 0;
    TypeGenreApportAvant8_0_0 GenreApport = TypeGenreApportAvant8_0_0::ApportCursus;
    uint32_t NumeroElement = 0;  // a curriculum, or a module
    uint32_t NumeroType = 0;     // a course kind
};
ORV_RECORD(TypeApportMatiereAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(QuotiteMatiere), ORV_CHAMP(NumeroMatiere),
           ORV_CHAMP(GenreApport), ORV_CHAMP(NumeroElement), ORV_CHAMP(NumeroType));

class TXiApportMatiere : public TXiClientServeur<TypeApportMatiereAvant8_0_0> {
    ORV_CLASSE(TXiApportMatiere, TXiClientServeur<TypeApportMatiereAvant8_0_0>)
public:
    ~TXiApportMatiere() override;
};

struct TypeRelationApportPeriodeAvant8_0_0 {
    uint32_t Ident = 0;
    uint32_t NoRessource = 0;
    uint32_t NoApportMatiere = 0;
    uint32_t NoCalendrier = 0;
    uint32_t IndicePeriode = 0;
    bool EstCoche = false;
};
ORV_RECORD(TypeRelationApportPeriodeAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(NoRessource),
           ORV_CHAMP(NoApportMatiere), ORV_CHAMP(NoCalendrier), ORV_CHAMP(IndicePeriode),
           ORV_CHAMP(EstCoche));

class TXiRelationApportPeriode : public TXiClientServeur<TypeRelationApportPeriodeAvant8_0_0> {
    ORV_CLASSE(TXiRelationApportPeriode, TXiClientServeur<TypeRelationApportPeriodeAvant8_0_0>)
public:
    ~TXiRelationApportPeriode() override;
};

// Each old contribution becomes a subject in curriculum and, with hours, a contribution,
// personalised for the classes of its curricula when its kind is a default one.
void ConvertirApportsMatiere(TBaseXiOV& ABase, TXiApportMatiere& AApports);
// Each ticked period of a resource in exactly one curriculum personalises the
// contribution its old one became. Returns one line per tick left aside.
QStringList ConvertirRelationsApportPeriode(TBaseXiOV& ABase, TXiRelationApportPeriode& ARelations);
// Both, in order, when the base holds the old tables; the lines of the ticks left aside.
QStringList ConvertirApportsAvant8(TBaseXiOV& ABase);

// Declares the net forms of the nine tables, and of the two old ones, on the net base.
void DeclarerFormesNetCursus();

}  // namespace orv
