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
#include "model/planning/RessourceCursus.h"
#include "netforms/NetBaseOV.h"

namespace orv {

class TBaseXiOV;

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
