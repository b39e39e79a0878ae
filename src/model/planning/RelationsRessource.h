// Links of resources: between two resources (the parts of a class, the members of a
// group: the first is the whole, the second a member), to the subjects they teach or
// follow, between teachers and degrees, the hourly cost of a teacher for a cohort, and
// the staff members in charge of a room. The services remove the links before what they
// name: a linked resource, subject, cost or staff member cannot be deleted.
#pragma once

#include <QString>
#include <cstdint>
#include <limits>
#include <vector>

#include "model/parameters/GenreRessource.h"
#include "model/planning/Matiere.h"
#include "model/planning/Ressource.h"
#include "model/planning/StatutProfesseur.h"
#include "model/reference/Personnel.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

// The sort value of a link nobody has sorted: before every real one.
inline constexpr int32_t cValeurTriRessourceNonTriee = std::numeric_limits<int32_t>::min() + 1;

// --- resource to resource ---

struct TypeRelationRessources {
    uint32_t Ident = 0;
    // The four sort levels are declared from last to first, but the keys compare
    // ValeurTriRessource first and this one last. The 0 is only what a plain record starts with;
    // RemplirValeursParDefaut replaces it with cValeurTriRessourceNonTriee.
    int32_t ValeurTriRessource4 = 0;
    int32_t ValeurTriRessource3 = 0;
    int32_t ValeurTriRessource2 = 0;
    int32_t ValeurTriRessource = 0;
    // Both flags start false in a plain record, such as one built for a search, and become true in
    // RemplirValeursParDefaut.
    bool EstExtrait = false;
    bool EstVisualisable = false;
    // Part of the unique key, so a search record that leaves the default here looks for a teacher
    // as the whole. ChercherRelationEntre takes the genre from the resource table, so the value
    // stored here must agree with it.
    TypeGenreRessource GenreRessource1 = TypeGenreRessource::Professeur;  // the whole
    uint32_t NumeroRessource1 = 0;
    // Codes take part in no key, unlike the names: changing a code does not move the link in any
    // order.
    QString CodeRessource1;
    // Held in the link itself and used by several sorted keys. These orders follow the name stored
    // here, not the one in the resource table.
    QString NomRessource1;
    TypeGenreRessource GenreRessource2 = TypeGenreRessource::Professeur;  // the member
    uint32_t NumeroRessource2 = 0;
    QString CodeRessource2;
    QString NomRessource2;
};
// Lists the fields in the order of the struct; a field added above needs its entry here.
ORV_RECORD(TypeRelationRessources, ORV_CHAMP(Ident), ORV_CHAMP(ValeurTriRessource4),
           ORV_CHAMP(ValeurTriRessource3), ORV_CHAMP(ValeurTriRessource2), ORV_CHAMP(ValeurTriRessource),
           ORV_CHAMP(EstExtrait), ORV_CHAMP(EstVisualisable), ORV_CHAMP(GenreRessource1),
           ORV_CHAMP(NumeroRessource1), ORV_CHAMP(CodeRessource1), ORV_CHAMP(NomRessource1),
           ORV_CHAMP(GenreRessource2), ORV_CHAMP(NumeroRessource2), ORV_CHAMP(CodeRessource2),
           ORV_CHAMP(NomRessource2));
// Both ends must name a resource; 0 is not accepted as it is with ORV_VERS_OU_ZERO in tables
// further down.
ORV_REFERENCES(TypeRelationRessources, ORV_VERS(NumeroRessource1, TXiRessource),
               ORV_VERS(NumeroRessource2, TXiRessource));

// Holds the keys and gives access to them; the searches that use them are in the derived class.
// Keys that start with the same fields differ in what they sort by next, so a walk should take the
// key whose leading fields are exactly its conditions.
class TXiRelationRessources_Base : public TXiClientServeur<TypeRelationRessources> {
    ORV_CLASSE(TXiRelationRessources_Base, TXiClientServeur<TypeRelationRessources>)
public:
    using R = TypeRelationRessources;
    // A pair is linked at most once in a given direction.
    using TCleRessource1Ressource2 = TCle<Champ<&R::GenreRessource1>, Champ<&R::NumeroRessource1>,
                                          Champ<&R::GenreRessource2>, Champ<&R::NumeroRessource2>>;
    using TCleRessource2Ressource1 = TCle<Champ<&R::GenreRessource2>, Champ<&R::NumeroRessource2>,
                                          Champ<&R::GenreRessource1>, Champ<&R::NumeroRessource1>>;
    using TCleVisuExtraitTri =
        TCle<Champ<&R::EstVisualisable>, Champ<&R::EstExtrait>, Champ<&R::GenreRessource1>,
             Champ<&R::ValeurTriRessource>, Champ<&R::ValeurTriRessource2>, Champ<&R::ValeurTriRessource3>,
             Champ<&R::ValeurTriRessource4>, Champ<&R::NomRessource1>, Champ<&R::GenreRessource2>,
             Champ<&R::NomRessource2>>;
    using TCleNoms = TCle<Champ<&R::GenreRessource1>, Champ<&R::NomRessource1>, Champ<&R::GenreRessource2>,
                          Champ<&R::NomRessource2>>;
    using TCleTri =
        TCle<Champ<&R::GenreRessource1>, Champ<&R::ValeurTriRessource>, Champ<&R::ValeurTriRessource2>,
             Champ<&R::ValeurTriRessource3>, Champ<&R::ValeurTriRessource4>, Champ<&R::NomRessource1>,
             Champ<&R::GenreRessource2>, Champ<&R::NomRessource2>>;
    using TCleGenresVisuExtrait = TCle<Champ<&R::GenreRessource1>, Champ<&R::GenreRessource2>,
                                       Champ<&R::EstVisualisable>, Champ<&R::EstExtrait>>;
    using TCleGenresTri =
        TCle<Champ<&R::GenreRessource1>, Champ<&R::GenreRessource2>, Champ<&R::ValeurTriRessource>,
             Champ<&R::ValeurTriRessource2>, Champ<&R::ValeurTriRessource3>, Champ<&R::ValeurTriRessource4>>;
    using TCleVisuTri =
        TCle<Champ<&R::EstVisualisable>, Champ<&R::GenreRessource1>, Champ<&R::ValeurTriRessource>,
             Champ<&R::ValeurTriRessource2>, Champ<&R::ValeurTriRessource3>, Champ<&R::ValeurTriRessource4>,
             Champ<&R::NomRessource1>, Champ<&R::GenreRessource2>, Champ<&R::NomRessource2>>;
    using TCleVisuGenresTri =
        TCle<Champ<&R::EstVisualisable>, Champ<&R::GenreRessource1>, Champ<&R::GenreRessource2>,
             Champ<&R::ValeurTriRessource>, Champ<&R::ValeurTriRessource2>, Champ<&R::ValeurTriRessource3>,
             Champ<&R::ValeurTriRessource4>>;
    using TCleNumeroRessource1 = TCle<Champ<&R::NumeroRessource1>>;
    using TCleNumeroRessource2 = TCle<Champ<&R::NumeroRessource2>>;

    // The pointer is kept for later genre lookups, so the resource table must stay alive as long
    // as this one is searched.
    explicit TXiRelationRessources_Base(TXiRessource* ARessources);

    // The keys other tables and queries walk.
    TIndexComparaison<R, TCleRessource1Ressource2>* CleRessource1Ressource2() const {
        // Matching the first two fields, genre and number of the whole, gives all its members
        // grouped by genre.
        return FCleRessource1Ressource2;
    }
    TIndexComparaison<R, TCleRessource2Ressource1>* CleRessource2Ressource1() const {
        // The mirror of the key above: matching the member's genre and number gives the wholes it
        // belongs to.
        return FCleRessource2Ressource1;
    }
    // Both flags come first, so matching two fields selects the links that are shown and
    // extracted, and a third narrows them to one genre of whole. Within that, the four sort values
    // decide, then the names.
    TIndexComparaison<R, TCleVisuExtraitTri>* CleVisuExtraitTri() const { return FCleVisuExtraitTri; }
    // Orders by the names within each genre and ignores the sort values and both flags.
    TIndexComparaison<R, TCleNoms>* CleNoms() const { return FCleNoms; }
    // The order of CleVisuExtraitTri without the flags, so a walk also meets links that are hidden
    // or not extracted.
    TIndexComparaison<R, TCleTri>* CleTri() const { return FCleTri; }
    TIndexComparaison<R, TCleGenresVisuExtrait>* CleGenresVisuExtrait() const {
        // Selects a pair of genres together with both flags. It has neither sort values nor names,
        // so it suits picking links out, not presenting them in order.
        return FCleGenresVisuExtrait;
    }
    // For one pair of genres, ordered by the sort values. Names are not part of it, so unsorted
    // links, which share the same four values, are not arranged by name.
    TIndexComparaison<R, TCleGenresTri>* CleGenresTri() const { return FCleGenresTri; }
    // Like CleVisuExtraitTri, but it leaves EstExtrait out: links that are shown come together
    // whether extracted or not.
    TIndexComparaison<R, TCleVisuTri>* CleVisuTri() const { return FCleVisuTri; }
    // Fixes the genre of the member before the sort values, where CleVisuTri compares it only
    // after them. Use it to walk the shown links of a single pair of genres.
    TIndexComparaison<R, TCleVisuGenresTri>* CleVisuGenresTri() const { return FCleVisuGenresTri; }

protected:
    // Read by ChercherRelationEntre to complete a pair of numbers with their genres.
    TXiRessource* FRessources;
    TIndexComparaison<R, TCleRessource1Ressource2>* FCleRessource1Ressource2;  // unique
    TIndexComparaison<R, TCleRessource2Ressource1>* FCleRessource2Ressource1;
    TIndexComparaison<R, TCleVisuExtraitTri>* FCleVisuExtraitTri;
    TIndexComparaison<R, TCleNoms>* FCleNoms;
    TIndexComparaison<R, TCleTri>* FCleTri;
    TIndexComparaison<R, TCleGenresVisuExtrait>* FCleGenresVisuExtrait;
    TIndexComparaison<R, TCleGenresTri>* FCleGenresTri;
    TIndexComparaison<R, TCleVisuTri>* FCleVisuTri;
    TIndexComparaison<R, TCleVisuGenresTri>* FCleVisuGenresTri;
    TIndexComparaison<R, TCleNumeroRessource1>* FCleNumeroRessource1;
    // Serves ListerRelationsVersRessource, which has the member's number but not its genre.
    TIndexComparaison<R, TCleNumeroRessource2>* FCleNumeroRessource2;
};

// Adds the defaults of a new link and the searches by pair or by member. The pair searches give
// one number because the key behind them is unique.
class TXiRelationRessources : public TXiRelationRessources_Base {
    ORV_CLASSE(TXiRelationRessources, TXiRelationRessources_Base)
public:
    using TXiRelationRessources_Base::TXiRelationRessources_Base;

    // Shown, extracted, and unsorted: before every sorted link.
    void RemplirValeursParDefaut(TypeRelationRessources& ARelation) override;

    // The link with exactly these values; 0 when none.
    uint32_t ChercherRelation(TypeGenreRessource AGenre1, uint32_t ARessource1, TypeGenreRessource AGenre2,
                              uint32_t ARessource2);
    // The link from r1 to r2, the genres read from the resources; that direction only.
    uint32_t ChercherRelationEntre(uint32_t ARessource1, uint32_t ARessource2);
    // The links whose member is r, in ascending number.
    std::vector<uint32_t> ListerRelationsVersRessource(uint32_t ARessource);
};

// --- subjects of resources ---

struct TypeRelationRessourceMatiere {
    uint32_t Ident = 0;
    // Leads the unique key. ListerRelationsDeRessource does not need it, as it searches by
    // resource number alone.
    TypeGenreRessource GenreRessource = TypeGenreRessource::Professeur;
    uint32_t NumeroRessource = 0;
    uint32_t NumeroMatiere = 0;
    // The link still names the ordinary subject in NumeroMatiere, and ListerMatieresDeRessource
    // answers that one, not this replacement.
    uint32_t NumeroMatierePerso = 0;  // stands for the subject for this resource, 0 for none
};
ORV_RECORD(TypeRelationRessourceMatiere, ORV_CHAMP(Ident), ORV_CHAMP(GenreRessource),
           ORV_CHAMP(NumeroRessource), ORV_CHAMP(NumeroMatiere), ORV_CHAMP(NumeroMatierePerso));
// The resource and the subject are required, while the replacement subject may be 0.
ORV_REFERENCES(TypeRelationRessourceMatiere, ORV_VERS(NumeroRessource, TXiRessource),
               ORV_VERS(NumeroMatiere, TXiMatiere), ORV_VERS_OU_ZERO(NumeroMatierePerso, TXiMatiere));

// Five keys over the same links, so that they can be reached from the resource, the subject or the
// replacement subject.
class TXiRelationRessourceMatiere_Base : public TXiClientServeur<TypeRelationRessourceMatiere> {
    ORV_CLASSE(TXiRelationRessourceMatiere_Base, TXiClientServeur<TypeRelationRessourceMatiere>)
public:
    using R = TypeRelationRessourceMatiere;
    using TCleRessourceMatiere =
        TCle<Champ<&R::GenreRessource>, Champ<&R::NumeroRessource>, Champ<&R::NumeroMatiere>>;
    using TCleMatiereRessource =
        TCle<Champ<&R::NumeroMatiere>, Champ<&R::GenreRessource>, Champ<&R::NumeroRessource>>;
    using TCleGenreMatiere = TCle<Champ<&R::GenreRessource>, Champ<&R::NumeroMatiere>>;
    using TCleMatierePerso =
        TCle<Champ<&R::NumeroMatierePerso>, Champ<&R::GenreRessource>, Champ<&R::NumeroRessource>>;
    using TCleRessource = TCle<Champ<&R::NumeroRessource>>;

    // Keeps both table pointers and creates the keys; neither table is read at this point.
    TXiRelationRessourceMatiere_Base(TXiMatiere* AMatieres, TXiRessource* ARessources);

    // The only key of this table handed out. It groups the links of one genre by subject, without
    // saying in which order the resources of a subject come.
    TIndexComparaison<R, TCleGenreMatiere>* CleGenreMatiere() const { return FCleGenreMatiere; }

protected:
    TXiMatiere* FMatieres;
    TXiRessource* FRessources;
    // Genre, resource, subject: a resource has a given subject once at most, so the replacement
    // subject belongs to that single link.
    TIndexComparaison<R, TCleRessourceMatiere>* FCleRessourceMatiere;  // unique
    // Behind ListerRelationsDeMatiere, and the source of its order by genre and then resource.
    TIndexComparaison<R, TCleMatiereRessource>* FCleMatiereRessource;
    TIndexComparaison<R, TCleGenreMatiere>* FCleGenreMatiere;
    // Links without a replacement subject all carry 0 in the first field and so stand together
    // ahead of the others.
    TIndexComparaison<R, TCleMatierePerso>* FCleMatierePerso;
    // Without the genre or the subject in it, this key leaves a resource's links in order of their
    // own number.
    TIndexComparaison<R, TCleRessource>* FCleRessource;
};

// ListerMatieresDeRessource builds on ListerRelationsDeRessource, so a change to the order or the
// content of the links listed shows in the subjects too.
class TXiRelationRessourceMatiere : public TXiRelationRessourceMatiere_Base {
    ORV_CLASSE(TXiRelationRessourceMatiere, TXiRelationRessourceMatiere_Base)
public:
    using TXiRelationRessourceMatiere_Base::TXiRelationRessourceMatiere_Base;

    // A teacher's subject.
    void RemplirValeursParDefaut(TypeRelationRessourceMatiere& ARelation) override;

    // By genre then resource.
    std::vector<uint32_t> ListerRelationsDeMatiere(uint32_t AMatiere);
    // In ascending number.
    std::vector<uint32_t> ListerRelationsDeRessource(uint32_t ARessource);
    // The subjects of those links, in the same order.
    std::vector<uint32_t> ListerMatieresDeRessource(uint32_t ARessource);
};

// --- teachers and degrees ---

struct TypeRelationProfesseurDiplome {
    uint32_t Ident = 0;
    uint32_t NumeroProfesseur = 0;  // a resource
    // Nothing in the link tells the genre of this resource. RessourcesDuProfesseurParGenre has to
    // look it up in the resource table.
    uint32_t NumeroDiplome = 0;     // a resource
};
ORV_RECORD(TypeRelationProfesseurDiplome, ORV_CHAMP(Ident), ORV_CHAMP(NumeroProfesseur),
           ORV_CHAMP(NumeroDiplome));
// Both numbers point into the same table, and neither may be 0.
ORV_REFERENCES(TypeRelationProfesseurDiplome, ORV_VERS(NumeroProfesseur, TXiRessource),
               ORV_VERS(NumeroDiplome, TXiRessource));

// Two keys, one for each direction, but not of equal depth: the first orders a teacher's degrees,
// the second only groups links by degree.
class TXiRelationProfesseurDiplome_Base : public TXiClientServeur<TypeRelationProfesseurDiplome> {
    ORV_CLASSE(TXiRelationProfesseurDiplome_Base, TXiClientServeur<TypeRelationProfesseurDiplome>)
public:
    using R = TypeRelationProfesseurDiplome;
    using TCleProfesseurDiplome = TCle<Champ<&R::NumeroProfesseur>, Champ<&R::NumeroDiplome>>;
    using TCleDiplome = TCle<Champ<&R::NumeroDiplome>>;

    // The resource table is needed after construction too, when degrees are filtered by genre.
    explicit TXiRelationProfesseurDiplome_Base(TXiRessource* ARessources);

protected:
    TXiRessource* FRessources;
    // Teacher, then degree. It serves both the search for a pair and the ascending list of a
    // teacher's degrees.
    TIndexComparaison<R, TCleProfesseurDiplome>* FCleProfesseurDiplome;  // unique
    // Gives links in order of their own number, so ListerProfesseursDeDiplome has to sort the
    // teachers itself.
    TIndexComparaison<R, TCleDiplome>* FCleDiplome;
};

class TXiRelationProfesseurDiplome : public TXiRelationProfesseurDiplome_Base {
    ORV_CLASSE(TXiRelationProfesseurDiplome, TXiRelationProfesseurDiplome_Base)
public:
    ~TXiRelationProfesseurDiplome() override;
    using TXiRelationProfesseurDiplome_Base::TXiRelationProfesseurDiplome_Base;

    // Ascending.
    std::vector<uint32_t> ListerDiplomesDeProfesseur(uint32_t AProfesseur);
    // Ascending by teacher; each teacher comes once, since a teacher and a degree are linked at
    // most once.
    std::vector<uint32_t> ListerProfesseursDeDiplome(uint32_t ADiplome);
    // The relation between them; 0 when none.
    uint32_t ChercherRelation(uint32_t AProfesseur, uint32_t ADiplome);
    // The same, only the degrees that are resources of that genre.
    std::vector<uint32_t> RessourcesDuProfesseurParGenre(uint32_t AProfesseur, TypeGenreRessource AGenre);
};

// --- hourly cost of a teacher for a cohort ---

struct TypeRelationCoutProfesseur {
    uint32_t Ident = 0;
    // Because 0 is allowed here, links that name no teacher share the first field of the unique
    // key; there can be only one of them per cohort.
    uint32_t NumeroProfesseur = 0;  // a resource, 0 for none
    uint32_t NumeroPromotion = 0;   // a resource, 0 for none
    // Not in the unique key: giving a pair another cost means changing its link, as a second link
    // for the pair would break that key.
    uint32_t NumeroCout = 0;        // hourly-costs table, 0 for none
};
ORV_RECORD(TypeRelationCoutProfesseur, ORV_CHAMP(Ident), ORV_CHAMP(NumeroProfesseur),
           ORV_CHAMP(NumeroPromotion), ORV_CHAMP(NumeroCout));
// Unlike in the other link tables, each of the three numbers may be 0, so code reading a link
// cannot assume that any of them leads to a record.
ORV_REFERENCES(TypeRelationCoutProfesseur, ORV_VERS_OU_ZERO(NumeroProfesseur, TXiRessource),
               ORV_VERS_OU_ZERO(NumeroPromotion, TXiRessource), ORV_VERS_OU_ZERO(NumeroCout, TXiCoutHoraire));

// The unique key decides which teacher and cohort have a cost; the two others reach the same links
// from the cost or the cohort.
class TXiRelationCoutProfesseur_Base : public TXiClientServeur<TypeRelationCoutProfesseur> {
    ORV_CLASSE(TXiRelationCoutProfesseur_Base, TXiClientServeur<TypeRelationCoutProfesseur>)
public:
    using R = TypeRelationCoutProfesseur;
    using TCleProfesseurPromotion = TCle<Champ<&R::NumeroProfesseur>, Champ<&R::NumeroPromotion>>;
    using TCleCout = TCle<Champ<&R::NumeroCout>>;
    using TClePromotion = TCle<Champ<&R::NumeroPromotion>>;

    // Takes the tables the links refer to and keeps the pointers without reading from them.
    TXiRelationCoutProfesseur_Base(TXiCoutHoraire* ACouts, TXiRessource* ARessources);

protected:
    TXiCoutHoraire* FCouts;
    TXiRessource* FRessources;
    TIndexComparaison<R, TCleProfesseurPromotion>* FCleProfesseurPromotion;  // unique
    // Groups the links by the cost they name, with those that name none together under 0.
    TIndexComparaison<R, TCleCout>* FCleCout;
    // Behind ListerRelationsDePromotion; with the cohort alone in it, the links come in order of
    // their own number.
    TIndexComparaison<R, TClePromotion>* FClePromotion;
};

// The methods answer link numbers, except ListerPromotionsDeProfesseur, which answers cohorts. The
// cost itself is read from the link found.
class TXiRelationCoutProfesseur : public TXiRelationCoutProfesseur_Base {
    ORV_CLASSE(TXiRelationCoutProfesseur, TXiRelationCoutProfesseur_Base)
public:
    ~TXiRelationCoutProfesseur() override;
    using TXiRelationCoutProfesseur_Base::TXiRelationCoutProfesseur_Base;

    // 0 when none.
    uint32_t ChercherRelation(uint32_t AProfesseur, uint32_t APromotion);
    // By ascending cohort.
    std::vector<uint32_t> ListerRelationsDeProfesseur(uint32_t AProfesseur);
    // The cohorts of those links, in the same order; 0 stands for a link without one.
    std::vector<uint32_t> ListerPromotionsDeProfesseur(uint32_t AProfesseur);
    // In ascending number.
    std::vector<uint32_t> ListerRelationsDePromotion(uint32_t APromotion);
};

// --- staff in charge of rooms ---

struct TypeRelationLogisticienSalle {
    uint32_t Ident = 0;
    // Points into the staff table, while the room is a resource: the two numbers come from
    // different tables and may be equal without being related.
    uint32_t NumeroLogisticien = 0;  // staff table
    uint32_t NumeroSalle = 0;        // a resource
};
ORV_RECORD(TypeRelationLogisticienSalle, ORV_CHAMP(Ident), ORV_CHAMP(NumeroLogisticien),
           ORV_CHAMP(NumeroSalle));
// Both ends are required, so a link always names a staff member and a room.
ORV_REFERENCES(TypeRelationLogisticienSalle, ORV_VERS(NumeroLogisticien, TXiPersonnel),
               ORV_VERS(NumeroSalle, TXiRessource));

// The search from room to staff is already available at this level; the one from staff to room is
// in the derived class.
class TXiRelationLogisticienSalle_Base : public TXiClientServeur<TypeRelationLogisticienSalle> {
    ORV_CLASSE(TXiRelationLogisticienSalle_Base, TXiClientServeur<TypeRelationLogisticienSalle>)
public:
    using R = TypeRelationLogisticienSalle;
    using TCleLogisticienSalle = TCle<Champ<&R::NumeroLogisticien>, Champ<&R::NumeroSalle>>;
    using TCleSalleLogisticien = TCle<Champ<&R::NumeroSalle>, Champ<&R::NumeroLogisticien>>;

    // The order matters to the caller: staff table first, then resources, as in the fields of a
    // link.
    TXiRelationLogisticienSalle_Base(TXiPersonnel* APersonnels, TXiRessource* ARessources);

    // The staff members in charge of room s, ascending.
    std::vector<uint32_t> GetLogisticiensDeSalle(uint32_t ASalle);

protected:
    TXiPersonnel* FPersonnels;
    TXiRessource* FRessources;
    // Staff member, then room, so a staff member has a room once at most and the rooms come
    // ascending.
    TIndexComparaison<R, TCleLogisticienSalle>* FCleLogisticienSalle;  // unique
    // Room, then staff member. Both fields are there so that GetLogisticiensDeSalle gets its
    // ascending order without sorting.
    TIndexComparaison<R, TCleSalleLogisticien>* FCleSalleLogisticien;
};

// Completes the base with the search for a pair and the list of a staff member's rooms, both on
// the key that starts with the staff member.
class TXiRelationLogisticienSalle : public TXiRelationLogisticienSalle_Base {
    ORV_CLASSE(TXiRelationLogisticienSalle, TXiRelationLogisticienSalle_Base)
public:
    ~TXiRelationLogisticienSalle() override;
    using TXiRelationLogisticienSalle_Base::TXiRelationLogisticienSalle_Base;

    // 0 when none.
    uint32_t ChercherRelation(uint32_t ALogisticien, uint32_t ASalle);
    // Ascending.
    std::vector<uint32_t> ListerSallesDeLogisticien(uint32_t ALogisticien);
};

}  // namespace orv
