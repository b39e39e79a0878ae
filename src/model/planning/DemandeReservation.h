// Room-booking requests: who asks (a teacher or a user), for which weeks, how many people,
// where, and for which course; the rooms named when asking, the sub-families, the users
// and groups a request is forwarded to, the course relations made for it, and, once it is
// answered, the course as it stood then (its history, with its resources and their weeks).
// The tables keep the states and check the references; the booking service moves a
// request from one state to the next.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/runtime/DateHeure.h"
#include "foundation/types/TypeDomaine.h"
#include "model/planning/Cours.h"
#include "model/planning/Famille.h"
#include "model/planning/Matiere.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"
#include "model/reference/Calendrier.h"
#include "model/reference/Site.h"
#include "model/users/Administre.h"
#include "model/users/CopieUtilisateur.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

// Who made the request, and so which table NumeroDemandeur points into: a teacher is looked up
// among the resources, a user among the user copies.
enum class TypeDemandeurDemandeReservation : uint8_t { ddrProfesseur = 0, ddrUtilisateur = 1 };
// The names stand in the order of the values, starting at 0, and are what the conversion functions
// below give. A value added to the enumeration needs its name at the matching place.
ORV_ENUMERATION(TypeDemandeurDemandeReservation, "ddrProfesseur", "ddrUtilisateur");

// Waiting is 0 and is also the default of the record field, so a request that nobody has touched
// counts as waiting. The three other values are the ways out of that state.
enum class TypeEtatDemandeReservation : uint8_t {
    tdrDemandeAttente = 0,
    tdrDemandeAnnulee = 1,
    tdrDemandeValidee = 2,
    tdrDemandeRefusee = 3
};
ORV_ENUMERATION(TypeEtatDemandeReservation, "tdrDemandeAttente", "tdrDemandeAnnulee", "tdrDemandeValidee",
                "tdrDemandeRefusee");

// The state of the requested slot when the request was made.
enum class TypeEtatLorsDemande : uint8_t { eld_Libre = 0, eld_Problemes = 1 };
ORV_ENUMERATION(TypeEtatLorsDemande, "eld_Libre", "eld_Problemes");

// Kept for each room named in the request, whereas TypeEtatLorsDemande is kept once for the
// request as a whole.
enum class TypeEtatRessourceDemande : uint8_t {
    erd_InitialLibre = 0,
    erd_InitialProblemes = 1,
    erd_Affectes = 2
};
ORV_ENUMERATION(TypeEtatRessourceDemande, "erd_InitialLibre", "erd_InitialProblemes", "erd_Affectes");

// The value's name; any other value leaves ATexte unchanged.
void DemandeurDemandeReservationEnChaine(TypeDemandeurDemandeReservation AValeur, QString& ATexte);
void EtatDemandeReservationEnChaine(TypeEtatDemandeReservation AValeur, QString& ATexte);
void EtatLorsDemandeEnChaine(TypeEtatLorsDemande AValeur, QString& ATexte);
void EtatRessourceDemandeEnChaine(TypeEtatRessourceDemande AValeur, QString& ATexte);

using TypeEnsembleGenreAdministre = TEnsemble<TypeGenreAdministre>;

// Declared ahead because requests refer to their history by number and the request table holds a
// pointer to the history table, whose class comes further down.
class TXiDemandeReservationHistoriqueCours;

// NumeroCours and HistoriqueCours relay each other. While the request waits, NumeroCours may name
// a live course and HistoriqueCours is 0; once it is answered, NumeroCours is 0 and the history
// holds the course as it was. Code that changes one must keep the other in step.
struct TypeDemandeReservation {
    uint32_t Ident = 0;
    // Forms a single reference with NumeroDemandeur. Changing the genre without the number would
    // point at an unrelated record in the other table, so the two are set together.
    TypeDemandeurDemandeReservation GenreDemandeur = TypeDemandeurDemandeReservation::ddrProfesseur;
    uint32_t NumeroDemandeur = 0;  // in the table GenreDemandeur names, mandatory
    TypeDomaine DomaineDemande;    // the weeks asked for
    // A plain head count, not a reference, so 0 has no special meaning of none here.
    uint32_t Effectif = 0;
    uint32_t NumeroSite = 0;        // 0 for none
    uint32_t NumeroCalendrier = 0;  // 0 for none
    // Holds P1 even when NumeroCalendrier is 0, so the period on its own does not show that a
    // calendar was chosen.
    TypeGenreCalendrier PeriodeCalendrier = TypeGenreCalendrier::P1;
    TypeEtatLorsDemande EtatLorsDemande = TypeEtatLorsDemande::eld_Libre;
    // 0 in a bare record; RemplirValeursParDefaut replaces it with the current time of the model's
    // clock.
    TDateTime DateDemande = 0;
    TypeEtatDemandeReservation EtatDemande = TypeEtatDemandeReservation::tdrDemandeAttente;
    // Stays at 0 in a new request, since the defaults set only the date of asking.
    TDateTime DateReponse = 0;
    // Separate from TransfererPar: the user copy that handles a request need not be the one that
    // forwarded it, and each role has its own index and lookup.
    uint32_t TraiteePar = 0;   // a user copy, 0 for none
    uint32_t NumeroCours = 0;  // 0 once answered, or for none
    QString CommentaireDemandeur;
    // One text for the whole request, even when it is forwarded to several recipients; their links
    // carry no text of their own.
    QString MotifTransfert;
    uint32_t TransfererPar = 0;    // a user copy, 0 while none
    uint32_t HistoriqueCours = 0;  // 0 while unanswered
};
// Lists all eighteen fields in the order of the struct. A field added above belongs here as well,
// and these names are the ones that the text paths in DeclarerReferences must match.
ORV_RECORD(TypeDemandeReservation, ORV_CHAMP(Ident), ORV_CHAMP(GenreDemandeur), ORV_CHAMP(NumeroDemandeur),
           ORV_CHAMP(DomaineDemande), ORV_CHAMP(Effectif), ORV_CHAMP(NumeroSite), ORV_CHAMP(NumeroCalendrier),
           ORV_CHAMP(PeriodeCalendrier), ORV_CHAMP(EtatLorsDemande), ORV_CHAMP(DateDemande),
           ORV_CHAMP(EtatDemande), ORV_CHAMP(DateReponse), ORV_CHAMP(TraiteePar), ORV_CHAMP(NumeroCours),
           ORV_CHAMP(CommentaireDemandeur), ORV_CHAMP(MotifTransfert), ORV_CHAMP(TransfererPar),
           ORV_CHAMP(HistoriqueCours));
// Fields declared with OU_ZERO may hold 0 for none. The requester may not, and its table is chosen
// between two; the override of DeclarerReferences ties that choice to GenreDemandeur.
ORV_REFERENCES(TypeDemandeReservation, ORV_VERS_SELON(NumeroDemandeur, TXiCopieUtilisateur, TXiRessource),
               ORV_VERS_OU_ZERO(NumeroSite, TXiSite), ORV_VERS_OU_ZERO(NumeroCalendrier, TXiCalendrier),
               ORV_VERS_OU_ZERO(TraiteePar, TXiCopieUtilisateur), ORV_VERS_OU_ZERO(NumeroCours, TXiCours),
               ORV_VERS_OU_ZERO(TransfererPar, TXiCopieUtilisateur),
               ORV_VERS_OU_ZERO(HistoriqueCours, TXiDemandeReservationHistoriqueCours));

// Indexes and lookups of the requests; the defaults of a new one are left to the derived class.
// The other tables come in as plain pointers that this class keeps but does not delete, so they
// must stay alive as long as it uses them.
class TXiDemandeReservation_Base : public TXiClientServeur<TypeDemandeReservation> {
    ORV_CLASSE(TXiDemandeReservation_Base, TXiClientServeur<TypeDemandeReservation>)
public:
    using D = TypeDemandeReservation;
    using TCleDemandeur = TCle<Champ<&D::GenreDemandeur>, Champ<&D::NumeroDemandeur>>;
    using TCleCours = TCle<Champ<&D::NumeroCours>>;
    using TCleHistorique = TCle<Champ<&D::HistoriqueCours>>;
    using TCleCalendrier = TCle<Champ<&D::NumeroCalendrier>>;
    using TCleTraiteePar = TCle<Champ<&D::TraiteePar>>;
    using TCleTransfererPar = TCle<Champ<&D::TransfererPar>>;
    using TCleSite = TCle<Champ<&D::NumeroSite>>;

    TXiDemandeReservation_Base(TXiCalendrier* ACalendriers, TXiCopieUtilisateur* ACopiesUtilisateur,
                               TXiCours* ACours, TXiDemandeReservationHistoriqueCours* AHistoriques,
                               TXiRessource* ARessources, TXiSite* ASites);
    // Adds the requester, whose table varies from record to record, to the references declared by
    // the base.
    void DeclarerReferences() override;

    // Lists in ascending number.
    std::vector<uint32_t> GetDemandesDuDemandeur(uint32_t ADemandeur, TypeDemandeurDemandeReservation AGenre);
    // Looks at who dealt with the request, whatever its state; a caller that wants only accepted
    // or refused ones has to test EtatDemande on each.
    std::vector<uint32_t> GetDemandesTraiteesPar(uint32_t ACopie);
    // Looks for the user copy that forwarded the request. The users and groups it was forwarded to
    // are found through TXiRelationDemandeReservationDestinataire.
    std::vector<uint32_t> GetDemandesTransfereesPar(uint32_t ACopie);
    // An answered request no longer holds its course number, so it drops out of this list.
    std::vector<uint32_t> GetDemandesDuCours(uint32_t ACours);

protected:
    TXiCalendrier* FCalendriers;
    TXiCopieUtilisateur* FCopiesUtilisateur;
    TXiCours* FCours;
    TXiDemandeReservationHistoriqueCours* FHistoriques;
    TXiRessource* FRessources;
    TXiSite* FSites;
    // Genre first, then number, so the requests of teachers and those of users form two separate
    // runs in the index.
    TIndexComparaison<D, TCleDemandeur>* FCleDemandeur;
    TIndexComparaison<D, TCleCours>* FCleCours;
    // Leads from a history back to its request, as the history record itself holds no request
    // number.
    TIndexComparaison<D, TCleHistorique>* FCleHistorique;
    TIndexComparaison<D, TCleCalendrier>* FCleCalendrier;
    TIndexComparaison<D, TCleTraiteePar>* FCleTraiteePar;
    TIndexComparaison<D, TCleTransfererPar>* FCleTransfererPar;
    TIndexComparaison<D, TCleSite>* FCleSite;
};

// The class to instantiate for requests: it adds the starting values to the indexes and lookups of
// its base and takes over the base's constructor as it is.
class TXiDemandeReservation : public TXiDemandeReservation_Base {
    ORV_CLASSE(TXiDemandeReservation, TXiDemandeReservation_Base)
public:
    using TXiDemandeReservation_Base::TXiDemandeReservation_Base;

    // Waiting, asked now (the model's clock), for the first period.
    void RemplirValeursParDefaut(TypeDemandeReservation& ADemande) override;
};

// The course of an answered request as it stood at the answer.
struct TypeDemandeReservationHistoriqueCours {
    // Nothing in this record names the request; the link goes one way, from HistoriqueCours in the
    // request to this number.
    uint32_t Ident = 0;
    // Copied as a value, so a later change to the course, or its removal, leaves the answered
    // request readable as it was.
    int32_t DureeDemande = 0;      // in the unit of course durations
    uint32_t NumeroTypologie = 0;  // 0 for none
    uint32_t NumeroMatiere = 0;    // 0 for none
    // A bare record starts at 0, which is a place and not the mark for none. A history without a
    // place must be given PlaceIndefinie() explicitly.
    int32_t Place = 0;             // -1 for none
};
ORV_RECORD(TypeDemandeReservationHistoriqueCours, ORV_CHAMP(Ident), ORV_CHAMP(DureeDemande),
           ORV_CHAMP(NumeroTypologie), ORV_CHAMP(NumeroMatiere), ORV_CHAMP(Place));
// Both references may be 0. The resources are absent because a course can have several: they are
// in the link table that follows.
ORV_REFERENCES(TypeDemandeReservationHistoriqueCours, ORV_VERS_OU_ZERO(NumeroTypologie, TXiTypologieCours),
               ORV_VERS_OU_ZERO(NumeroMatiere, TXiMatiere));

// The indexes by subject and by course type answer from the other side: which histories still
// refer to a given one.
class TXiDemandeReservationHistoriqueCours_Base
    : public TXiClientServeur<TypeDemandeReservationHistoriqueCours> {
    ORV_CLASSE(TXiDemandeReservationHistoriqueCours_Base,
               TXiClientServeur<TypeDemandeReservationHistoriqueCours>)
public:
    using H = TypeDemandeReservationHistoriqueCours;
    using TCleMatiere = TCle<Champ<&H::NumeroMatiere>>;
    using TCleTypologie = TCle<Champ<&H::NumeroTypologie>>;

    TXiDemandeReservationHistoriqueCours_Base(TXiMatiere* AMatieres, TXiTypologieCours* ATypologies);

    // In ascending number.
    std::vector<uint32_t> GetHistoriquesDeTypologie(uint32_t ATypologie);
    // True as soon as one history names the subject, which tells a caller that answered requests
    // still refer to it.
    bool EstMatiereUtilisee(uint32_t AMatiere);
    // The place of a history without one.
    static constexpr int32_t PlaceIndefinie() { return -1; }

protected:
    TXiMatiere* FMatieres;
    TXiTypologieCours* FTypologies;
    TIndexComparaison<H, TCleMatiere>* FCleMatiere;
    TIndexComparaison<H, TCleTypologie>* FCleTypologie;
};

class TXiDemandeReservationHistoriqueCours : public TXiDemandeReservationHistoriqueCours_Base {
    ORV_CLASSE(TXiDemandeReservationHistoriqueCours, TXiDemandeReservationHistoriqueCours_Base)
public:
    ~TXiDemandeReservationHistoriqueCours() override;
    using TXiDemandeReservationHistoriqueCours_Base::TXiDemandeReservationHistoriqueCours_Base;
};

// A resource of a course history, with its weeks.
struct TypeRelationDemandeReservationHistoriqueCoursRessource {
    uint32_t Ident = 0;
    // Starts at 0, but 0 is not accepted as none here: both numbers of this link have to be filled
    // in before it is stored.
    uint32_t NumeroDemandeReservationHistoriqueCours = 0;  // mandatory
    uint32_t NumeroRessource = 0;                          // mandatory
    // Weeks belong to the link, not to the history, so two resources of the same course can each
    // have been present for different weeks.
    TypeDomaine DomaineRessource;
};
ORV_RECORD(TypeRelationDemandeReservationHistoriqueCoursRessource, ORV_CHAMP(Ident),
           ORV_CHAMP(NumeroDemandeReservationHistoriqueCours), ORV_CHAMP(NumeroRessource),
           ORV_CHAMP(DomaineRessource));
// ORV_VERS, without OU_ZERO, makes both ends mandatory: a link needs an existing history and an
// existing resource.
ORV_REFERENCES(TypeRelationDemandeReservationHistoriqueCoursRessource,
               ORV_VERS(NumeroDemandeReservationHistoriqueCours, TXiDemandeReservationHistoriqueCours),
               ORV_VERS(NumeroRessource, TXiRessource));

// Neither index is unique, so the table itself does not stop a resource from appearing in several
// links of one history, for instance with different weeks.
class TXiRelationDemandeReservationHistoriqueCoursRessource_Base
    : public TXiClientServeur<TypeRelationDemandeReservationHistoriqueCoursRessource> {
    ORV_CLASSE(TXiRelationDemandeReservationHistoriqueCoursRessource_Base,
               TXiClientServeur<TypeRelationDemandeReservationHistoriqueCoursRessource>)
public:
    using R = TypeRelationDemandeReservationHistoriqueCoursRessource;
    using TCleHistorique = TCle<Champ<&R::NumeroDemandeReservationHistoriqueCours>>;
    using TCleRessource = TCle<Champ<&R::NumeroRessource>>;

    TXiRelationDemandeReservationHistoriqueCoursRessource_Base(
        TXiDemandeReservationHistoriqueCours* AHistoriques, TXiRessource* ARessources);

    // In ascending number.
    std::vector<uint32_t> GetRessourcesDeHistorique(uint32_t AHistorique);

protected:
    TXiDemandeReservationHistoriqueCours* FHistoriques;
    TXiRessource* FRessources;
    // Serves GetRessourcesDeHistorique. Its key is the history alone, which is why links come out
    // by ascending number and not by resource.
    TIndexComparaison<R, TCleHistorique>* FCleHistorique;
    TIndexComparaison<R, TCleRessource>* FCleRessource;
};

class TXiRelationDemandeReservationHistoriqueCoursRessource
    : public TXiRelationDemandeReservationHistoriqueCoursRessource_Base {
    ORV_CLASSE(TXiRelationDemandeReservationHistoriqueCoursRessource,
               TXiRelationDemandeReservationHistoriqueCoursRessource_Base)
public:
    using TXiRelationDemandeReservationHistoriqueCoursRessource_Base::
        TXiRelationDemandeReservationHistoriqueCoursRessource_Base;
    ~TXiRelationDemandeReservationHistoriqueCoursRessource() override;
};

// A room named in the request when it was made.
struct TypeRelationDemandeReservationSalleInitiale {
    uint32_t Ident = 0;
    uint32_t NumeroDemandeReservation = 0;  // mandatory
    uint32_t NumeroRessource = 0;           // mandatory
    // Set apart from the state of the request: one room can have been free and another not within
    // the same request.
    TypeEtatRessourceDemande EtatRessourceDemande = TypeEtatRessourceDemande::erd_InitialLibre;
};
ORV_RECORD(TypeRelationDemandeReservationSalleInitiale, ORV_CHAMP(Ident), ORV_CHAMP(NumeroDemandeReservation),
           ORV_CHAMP(NumeroRessource), ORV_CHAMP(EtatRessourceDemande));
ORV_REFERENCES(TypeRelationDemandeReservationSalleInitiale,
               ORV_VERS(NumeroDemandeReservation, TXiDemandeReservation),
               ORV_VERS(NumeroRessource, TXiRessource));

// Keeps what was asked for, apart from the rooms really placed, which are recorded in
// TXiRelationDemandeReservationRelationCours. Comparing the two shows what changed between the
// request and its outcome.
class TXiRelationDemandeReservationSalleInitiale_Base
    : public TXiClientServeur<TypeRelationDemandeReservationSalleInitiale> {
    ORV_CLASSE(TXiRelationDemandeReservationSalleInitiale_Base,
               TXiClientServeur<TypeRelationDemandeReservationSalleInitiale>)
public:
    using R = TypeRelationDemandeReservationSalleInitiale;
    using TCleDemande = TCle<Champ<&R::NumeroDemandeReservation>>;
    using TCleRessource = TCle<Champ<&R::NumeroRessource>>;

    TXiRelationDemandeReservationSalleInitiale_Base(TXiDemandeReservation* ADemandes,
                                                    TXiRessource* ARessources);

    // In ascending number.
    std::vector<uint32_t> GetSallesInitialesDeDemande(uint32_t ADemande);
    // Despite the list being reached from a room, each number is that of a link in this table and
    // has to be read to get the request.
    std::vector<uint32_t> GetDemandesDeSalle(uint32_t ASalle);

protected:
    TXiDemandeReservation* FDemandes;
    TXiRessource* FRessources;
    // Not unique on the request and room together, so code that adds a room must check for itself
    // if it wants each one only once.
    TIndexComparaison<R, TCleDemande>* FCleDemande;
    TIndexComparaison<R, TCleRessource>* FCleRessource;
};

class TXiRelationDemandeReservationSalleInitiale : public TXiRelationDemandeReservationSalleInitiale_Base {
    ORV_CLASSE(TXiRelationDemandeReservationSalleInitiale, TXiRelationDemandeReservationSalleInitiale_Base)
public:
    ~TXiRelationDemandeReservationSalleInitiale() override;
    using TXiRelationDemandeReservationSalleInitiale_Base::TXiRelationDemandeReservationSalleInitiale_Base;
};

// A sub-family of a request.
struct TypeRelationDemandeReservationSousFamille {
    uint32_t Ident = 0;
    // First field of the unique key, so it groups the sub-families of one request together.
    uint32_t NumeroDemandeReservation = 0;  // mandatory
    uint32_t NumeroSousFamille = 0;         // mandatory
};
ORV_RECORD(TypeRelationDemandeReservationSousFamille, ORV_CHAMP(Ident), ORV_CHAMP(NumeroDemandeReservation),
           ORV_CHAMP(NumeroSousFamille));
ORV_REFERENCES(TypeRelationDemandeReservationSousFamille,
               ORV_VERS(NumeroDemandeReservation, TXiDemandeReservation),
               ORV_VERS(NumeroSousFamille, TXiSousFamille));

// Unlike the room table, this one refuses a second link for the same request and sub-family, so
// adding one again is an error rather than a repeat.
class TXiRelationDemandeReservationSousFamille_Base
    : public TXiClientServeur<TypeRelationDemandeReservationSousFamille> {
    ORV_CLASSE(TXiRelationDemandeReservationSousFamille_Base,
               TXiClientServeur<TypeRelationDemandeReservationSousFamille>)
public:
    using R = TypeRelationDemandeReservationSousFamille;
    using TCleDemandeSousFamille = TCle<Champ<&R::NumeroDemandeReservation>, Champ<&R::NumeroSousFamille>>;
    using TCleSousFamille = TCle<Champ<&R::NumeroSousFamille>>;

    TXiRelationDemandeReservationSousFamille_Base(TXiDemandeReservation* ADemandes,
                                                  TXiSousFamille* ASousFamilles);

    // By sub-family.
    std::vector<uint32_t> GetSousFamillesDeDemande(uint32_t ADemande);

protected:
    TXiDemandeReservation* FDemandes;
    TXiSousFamille* FSousFamilles;
    // Does two jobs: it keeps each pair unique and, searched on its first field only, lists the
    // links of a request. No separate index on the request is needed.
    TIndexComparaison<R, TCleDemandeSousFamille>* FCleDemandeSousFamille;  // unique
    // Covers searches by sub-family alone, which the key above cannot serve because it begins with
    // the request.
    TIndexComparaison<R, TCleSousFamille>* FCleSousFamille;
};

class TXiRelationDemandeReservationSousFamille : public TXiRelationDemandeReservationSousFamille_Base {
    ORV_CLASSE(TXiRelationDemandeReservationSousFamille, TXiRelationDemandeReservationSousFamille_Base)
public:
    ~TXiRelationDemandeReservationSousFamille() override;
    using TXiRelationDemandeReservationSousFamille_Base::TXiRelationDemandeReservationSousFamille_Base;
};

// A user or user group a request is forwarded to.
struct TypeRelationDemandeReservationDestinataire {
    uint32_t Ident = 0;
    uint32_t NumeroDemandeReservation = 0;  // mandatory
    // Genre and number in one value: the genre tells a user from a group, and the number is read
    // in the copy table for that genre.
    TypeAdministre Destinataire;            // mandatory
};
ORV_RECORD(TypeRelationDemandeReservationDestinataire, ORV_CHAMP(Ident), ORV_CHAMP(NumeroDemandeReservation),
           ORV_CHAMP(Destinataire));
// ORV_DANS points inside Destinataire, where the reference lies; its table is settled by the genre
// in the override of DeclarerReferences.
ORV_REFERENCES(TypeRelationDemandeReservationDestinataire,
               ORV_VERS(NumeroDemandeReservation, TXiDemandeReservation), ORV_DANS(Destinataire));

// Can be searched from the request, from the recipient, or from both at once. The first two give
// lists; the last gives a single link, since a request is forwarded at most once to the same
// recipient.
class TXiRelationDemandeReservationDestinataire_Base
    : public TXiClientServeur<TypeRelationDemandeReservationDestinataire> {
    ORV_CLASSE(TXiRelationDemandeReservationDestinataire_Base,
               TXiClientServeur<TypeRelationDemandeReservationDestinataire>)
public:
    using R = TypeRelationDemandeReservationDestinataire;
    using TCleDemande = TCle<Champ<&R::NumeroDemandeReservation>>;
    using TCleDestinataireDemande = TCle<Champ<&R::Destinataire>, Champ<&R::NumeroDemandeReservation>>;
    using TCleDestinataire = TCle<Champ<&R::Destinataire>>;

    TXiRelationDemandeReservationDestinataire_Base(TXiCopieGroupeUtilisateur* ACopiesGroupe,
                                                   TXiCopieUtilisateur* ACopiesUtilisateur,
                                                   TXiDemandeReservation* ADemandes);
    void DeclarerReferences() override;

    // 0 when the request is not forwarded to that recipient (genre and number).
    uint32_t ChercherRelation(const TypeAdministre& ADestinataire, uint32_t ADemande);
    // In ascending number.
    std::vector<uint32_t> GetRelationsDeAdministre(const TypeAdministre& ADestinataire);
    // For a caller that holds a number and a genre separately. Number 3 as a user and number 3 as
    // a group are two different recipients, hence the second argument.
    std::vector<uint32_t> GetRelationsDuDestinataire(uint32_t ADestinataire, TypeGenreAdministre AGenre);
    // The request's links whose recipient genre is in AGenres, ascending, each once.
    std::vector<uint32_t> GetRelationsDeDemande(uint32_t ADemande, TypeEnsembleGenreAdministre AGenres);
    // The recipients of those links, in ascending link number.
    std::vector<TypeAdministre> GetDestinatairesDeDemande(uint32_t ADemande,
                                                          TypeEnsembleGenreAdministre AGenres);

protected:
    TXiCopieGroupeUtilisateur* FCopiesGroupe;
    TXiCopieUtilisateur* FCopiesUtilisateur;
    TXiDemandeReservation* FDemandes;
    TIndexComparaison<R, TCleDemande>* FCleDemande;
    // The recipient leads the key, so the request comes second and serves only to tell apart the
    // links of one recipient.
    TIndexComparaison<R, TCleDestinataireDemande>* FCleDestinataireDemande;  // unique
    TIndexComparaison<R, TCleDestinataire>* FCleDestinataire;
    // Has no key type, unlike its neighbours, because its fields lie inside Destinataire and are
    // named by text when the index is created.
    TIndexComparaison<R>* FCleGenreNumeroDestinataire;  // Destinataire.Genre, Destinataire.NumeroAdministre
};

class TXiRelationDemandeReservationDestinataire : public TXiRelationDemandeReservationDestinataire_Base {
    ORV_CLASSE(TXiRelationDemandeReservationDestinataire, TXiRelationDemandeReservationDestinataire_Base)
public:
    ~TXiRelationDemandeReservationDestinataire() override;
    using TXiRelationDemandeReservationDestinataire_Base::TXiRelationDemandeReservationDestinataire_Base;
};

// A course relation (a room placed in the request's course) made for the request.
struct TypeRelationDemandeReservationRelationCours {
    uint32_t Ident = 0;
    uint32_t NumeroDemandeReservation = 0;  // mandatory
    // The course relation is what the acceptance of a request produced in the timetable; this link
    // is what lets it be traced back to that request.
    uint32_t NumeroRelationCours = 0;       // mandatory
};
ORV_RECORD(TypeRelationDemandeReservationRelationCours, ORV_CHAMP(Ident), ORV_CHAMP(NumeroDemandeReservation),
           ORV_CHAMP(NumeroRelationCours));
// Both ends are mandatory, so neither the request nor the course relation can be 0 in a stored
// link.
ORV_REFERENCES(TypeRelationDemandeReservationRelationCours,
               ORV_VERS(NumeroDemandeReservation, TXiDemandeReservation),
               ORV_VERS(NumeroRelationCours, TXiRelationCours));

// Offers two levels of answer for a request: the links themselves, needed to change or remove
// them, and the course relations they name, with repeats removed.
class TXiRelationDemandeReservationRelationCours_Base
    : public TXiClientServeur<TypeRelationDemandeReservationRelationCours> {
    ORV_CLASSE(TXiRelationDemandeReservationRelationCours_Base,
               TXiClientServeur<TypeRelationDemandeReservationRelationCours>)
public:
    using R = TypeRelationDemandeReservationRelationCours;
    using TCleDemande = TCle<Champ<&R::NumeroDemandeReservation>>;
    using TCleRelationCours = TCle<Champ<&R::NumeroRelationCours>>;

    TXiRelationDemandeReservationRelationCours_Base(TXiDemandeReservation* ADemandes,
                                                    TXiRelationCours* ARelationsCours);

    // In ascending number.
    std::vector<uint32_t> GetRelationsDeDemande(uint32_t ADemande);
    // The way back from a course relation to the requests behind it. It can give several links,
    // since its index accepts repeats.
    std::vector<uint32_t> GetRelationsDeRelationCours(uint32_t ARelationCours);
    // The course relations of the request's links, ascending, each once.
    std::vector<uint32_t> GetRelationsCoursDeDemande(uint32_t ADemande);

protected:
    TXiDemandeReservation* FDemandes;
    TXiRelationCours* FRelationsCours;
    TIndexComparaison<R, TCleDemande>* FCleDemande;
    TIndexComparaison<R, TCleRelationCours>* FCleRelationCours;
};

class TXiRelationDemandeReservationRelationCours : public TXiRelationDemandeReservationRelationCours_Base {
    ORV_CLASSE(TXiRelationDemandeReservationRelationCours, TXiRelationDemandeReservationRelationCours_Base)
public:
    ~TXiRelationDemandeReservationRelationCours() override;
    using TXiRelationDemandeReservationRelationCours_Base::TXiRelationDemandeReservationRelationCours_Base;
};

}  // namespace orv
