// The subjects that curricula and modules teach: each entry says whether the subject is
// compulsory or elective, carries its credits and an optional shared label, and breaks
// down into contributions, the quota the subject brings in each course type. A resource
// following a curriculum ticks, among those contributions, the ones it takes.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "model/planning/Cursus.h"
#include "model/planning/Matiere.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RessourceCursus.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

enum class TypeGenreApport : uint8_t { ApportCursus = 0, ApportModule = 1 };
ORV_ENUMERATION(TypeGenreApport, "ApportCursus", "ApportModule");

enum class TypeNatureApport : uint8_t { NA_Obligatoire = 0, NA_AuChoix = 1 };
ORV_ENUMERATION(TypeNatureApport, "NA_Obligatoire", "NA_AuChoix");

// "ApportCursus" or "ApportModule"; any other value leaves ATexte unchanged.
void GenreApportEnChaine(TypeGenreApport AGenre, QString& ATexte);
// "Obligatoire" or "AuChoix" (the names the exports write); any other value leaves ATexte
// unchanged.
void NatureApportEnChaine(TypeNatureApport ANature, QString& ATexte);

// A label several subject entries may share.
struct TypeLibelleMatiereCursus {
    uint32_t Ident = 0;
    QString Libelle;
    double ECTS = 0;
};
ORV_RECORD(TypeLibelleMatiereCursus, ORV_CHAMP(Ident), ORV_CHAMP(Libelle), ORV_CHAMP(ECTS));

class TXiLibelleMatiereCursus : public TXiClientServeur<TypeLibelleMatiereCursus> {
    ORV_CLASSE(TXiLibelleMatiereCursus, TXiClientServeur<TypeLibelleMatiereCursus>)
public:
    using TCleLibelle = TCle<Champ<&TypeLibelleMatiereCursus::Libelle>>;

    TXiLibelleMatiereCursus();

    // The labels with that text (case ignored), in ascending number.
    std::vector<uint32_t> GetNumerosDeLibelle(const QString& ALibelle);

protected:
    TIndexComparaison<TypeLibelleMatiereCursus, TCleLibelle>* FCleLibelle;  // not unique
};

// One subject in one curriculum or module.
struct TypeMatiereCursus {
    uint32_t Ident = 0;
    uint32_t NumeroMatiere = 0;  // mandatory
    TypeGenreApport GenreApport = TypeGenreApport::ApportCursus;
    uint32_t NumeroElement = 0;  // the curriculum or module GenreApport names, mandatory
    TypeNatureApport Nature = TypeNatureApport::NA_Obligatoire;
    uint32_t NumeroLibelle = 0;  // 0 for none
    double ECTS = 0;
};
ORV_RECORD(TypeMatiereCursus, ORV_CHAMP(Ident), ORV_CHAMP(NumeroMatiere), ORV_CHAMP(GenreApport),
           ORV_CHAMP(NumeroElement), ORV_CHAMP(Nature), ORV_CHAMP(NumeroLibelle), ORV_CHAMP(ECTS));
ORV_REFERENCES(TypeMatiereCursus, ORV_VERS(NumeroMatiere, TXiMatiere),
               ORV_VERS_SELON(NumeroElement, TXiCursus, TXiModule),
               ORV_VERS_OU_ZERO(NumeroLibelle, TXiLibelleMatiereCursus));

class TXiMatiereCursus_Base : public TXiClientServeur<TypeMatiereCursus> {
    ORV_CLASSE(TXiMatiereCursus_Base, TXiClientServeur<TypeMatiereCursus>)
public:
    using M = TypeMatiereCursus;
    using TCleGenreElementMatiere =
        TCle<Champ<&M::GenreApport>, Champ<&M::NumeroElement>, Champ<&M::NumeroMatiere>>;
    using TCleMatiere = TCle<Champ<&M::NumeroMatiere>>;
    using TCleLibelle = TCle<Champ<&M::NumeroLibelle>>;

    TXiMatiereCursus_Base(TXiCursus* ACursus, TXiLibelleMatiereCursus* ALibelles, TXiMatiere* AMatieres,
                          TXiModule* AModules);
    void DeclarerReferences() override;

    // 0 when the subject is not in that curriculum or module.
    uint32_t ChercherMatiereCursus(TypeGenreApport AGenre, uint32_t AElement, uint32_t AMatiere);
    // The entries of the curriculum or module, by subject.
    std::vector<uint32_t> GetMatieresDeElement(uint32_t AElement, TypeGenreApport AGenre);
    std::vector<uint32_t> GetMatieresDeLibelle(uint32_t ALibelle);
    // The entries of the subject in any curriculum or module, in ascending number.
    std::vector<uint32_t> GetMatieresCursusDeMatiere(uint32_t AMatiere);
    int32_t NombreMatieresCursusDeMatiere(uint32_t AMatiere);
    // Reads the listed entries in order, stopping at the first of that subject; a number
    // that is not an entry raises EExceptionArticleInexistant.
    bool ContientMatiere(const std::vector<uint32_t>& AMatieresCursus, uint32_t AMatiere);

protected:
    TXiCursus* FCursus;
    TXiLibelleMatiereCursus* FLibelles;
    TXiMatiere* FMatieres;
    TXiModule* FModules;
    TIndexComparaison<M, TCleGenreElementMatiere>* FCleGenreElementMatiere;  // unique
    TIndexComparaison<M, TCleMatiere>* FCleMatiere;
    TIndexComparaison<M, TCleLibelle>* FCleLibelle;
};

class TXiMatiereCursus : public TXiMatiereCursus_Base {
    ORV_CLASSE(TXiMatiereCursus, TXiMatiereCursus_Base)
public:
    ~TXiMatiereCursus() override;
    using TXiMatiereCursus_Base::TXiMatiereCursus_Base;
};

// The quota a subject entry brings in courses of one type.
struct TypeApportCursus {
    uint32_t Ident = 0;
    uint32_t NumeroMatiereCursus = 0;  // mandatory
    uint32_t NumeroType = 0;           // a course typology, mandatory
    int32_t QuotiteMatiere = 0;        // hundredths of an hour
};
ORV_RECORD(TypeApportCursus, ORV_CHAMP(Ident), ORV_CHAMP(NumeroMatiereCursus), ORV_CHAMP(NumeroType),
           ORV_CHAMP(QuotiteMatiere));
ORV_REFERENCES(TypeApportCursus, ORV_VERS(NumeroMatiereCursus, TXiMatiereCursus),
               ORV_VERS(NumeroType, TXiTypologieCours));

class TXiApportCursus_Base : public TXiClientServeur<TypeApportCursus> {
    ORV_CLASSE(TXiApportCursus_Base, TXiClientServeur<TypeApportCursus>)
public:
    using A = TypeApportCursus;
    using TCleMatiereCursusType = TCle<Champ<&A::NumeroMatiereCursus>, Champ<&A::NumeroType>>;
    using TCleMatiereCursus = TCle<Champ<&A::NumeroMatiereCursus>>;
    using TCleType = TCle<Champ<&A::NumeroType>>;

    TXiApportCursus_Base(TXiMatiereCursus* AMatieresCursus, TXiTypologieCours* ATypologies);

    // 0 when the entry has no quota in that course type.
    uint32_t ChercherApport(uint32_t AMatiereCursus, uint32_t AType);
    // In ascending number.
    std::vector<uint32_t> GetApportsDeMatiereCursus(uint32_t AMatiereCursus);
    std::vector<uint32_t> GetApportsDeTypologie(uint32_t AType);

protected:
    TXiMatiereCursus* FMatieresCursus;
    TXiTypologieCours* FTypologies;
    TIndexComparaison<A, TCleMatiereCursusType>* FCleMatiereCursusType;  // unique
    TIndexComparaison<A, TCleMatiereCursus>* FCleMatiereCursus;
    TIndexComparaison<A, TCleType>* FCleType;
};

class TXiApportCursus : public TXiApportCursus_Base {
    ORV_CLASSE(TXiApportCursus, TXiApportCursus_Base)
public:
    ~TXiApportCursus() override;
    using TXiApportCursus_Base::TXiApportCursus_Base;
};

// A contribution ticked for one curriculum assignment of a resource; an unticked one has
// no row.
struct TypePersonnalisationCursus {
    uint32_t Ident = 0;
    uint32_t NoRessourceCursus = 0;  // mandatory
    uint32_t NoApportCursus = 0;     // mandatory
};
ORV_RECORD(TypePersonnalisationCursus, ORV_CHAMP(Ident), ORV_CHAMP(NoRessourceCursus),
           ORV_CHAMP(NoApportCursus));
ORV_REFERENCES(TypePersonnalisationCursus, ORV_VERS(NoRessourceCursus, TXiRessourceCursus),
               ORV_VERS(NoApportCursus, TXiApportCursus));

class TXiPersonnalisationCursus_Base : public TXiClientServeur<TypePersonnalisationCursus> {
    ORV_CLASSE(TXiPersonnalisationCursus_Base, TXiClientServeur<TypePersonnalisationCursus>)
public:
    using P = TypePersonnalisationCursus;
    using TCleRessourceCursusApport = TCle<Champ<&P::NoRessourceCursus>, Champ<&P::NoApportCursus>>;
    using TCleApport = TCle<Champ<&P::NoApportCursus>>;

    TXiPersonnalisationCursus_Base(TXiApportCursus* AApports, TXiRessourceCursus* ARessourcesCursus);

    // In ascending number.
    std::vector<uint32_t> GetPersonnalisationsDeApport(uint32_t AApport);
    // By contribution.
    std::vector<uint32_t> GetPersonnalisationsDeRessourceCursus(uint32_t ARessourceCursus);
    // 0 when the contribution is not ticked for that assignment.
    uint32_t ChercherPersonnalisation(uint32_t ARessourceCursus, uint32_t AApport);

protected:
    TXiApportCursus* FApports;
    TXiRessourceCursus* FRessourcesCursus;
    TIndexComparaison<P, TCleRessourceCursusApport>* FCleRessourceCursusApport;  // unique
    TIndexComparaison<P, TCleApport>* FCleApport;
};

class TXiPersonnalisationCursus : public TXiPersonnalisationCursus_Base {
    ORV_CLASSE(TXiPersonnalisationCursus, TXiPersonnalisationCursus_Base)
public:
    ~TXiPersonnalisationCursus() override;
    using TXiPersonnalisationCursus_Base::TXiPersonnalisationCursus_Base;
};

}  // namespace orv
