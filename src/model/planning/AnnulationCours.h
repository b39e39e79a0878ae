// Cancellations of courses: a snapshot of the cancelled course's weeks, place, duration
// and qualifications with who cancelled it and when, and the resources each cancellation
// concerns with the weeks that concern them. A cancellation outlives its course's changes;
// a course that a cancellation names cannot be deleted until the cancellation names none
// (0).
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/runtime/DateHeure.h"
#include "foundation/types/TypeDomaine.h"
#include "model/planning/Cours.h"
#include "model/planning/Matiere.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/Ressource.h"
#include "model/reference/Site.h"
#include "model/users/CopieUtilisateur.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

struct TypeAnnulationCours {
    uint32_t Ident = 0;
    uint32_t NumeroCours = 0;       // 0 for none
    TypeDomaine DomaineAnnulation;  // the cancelled weeks
    int32_t Place = 0;
    int32_t Duree = 0;
    uint32_t NumeroMatiere = 0;
    uint32_t NumeroTypologie = 0;
    uint32_t NumeroSite = 0;  // 0 for none
    uint32_t NumeroPonderation = 0;
    uint32_t NumeroMotifAnnulation = 0;  // 0 for none
    TDateTime DateAnnulation = 0;        // when it was recorded
    TypeGenreModifiant GenreModifiant = TypeGenreModifiant::dmUtilisateur;
    uint32_t Modifiant = 0;  // its author, a user copy or a resource by GenreModifiant
};
ORV_RECORD(TypeAnnulationCours, ORV_CHAMP(Ident), ORV_CHAMP(NumeroCours), ORV_CHAMP(DomaineAnnulation),
           ORV_CHAMP(Place), ORV_CHAMP(Duree), ORV_CHAMP(NumeroMatiere), ORV_CHAMP(NumeroTypologie),
           ORV_CHAMP(NumeroSite), ORV_CHAMP(NumeroPonderation), ORV_CHAMP(NumeroMotifAnnulation),
           ORV_CHAMP(DateAnnulation), ORV_CHAMP(GenreModifiant), ORV_CHAMP(Modifiant));
ORV_REFERENCES(TypeAnnulationCours, ORV_VERS_OU_ZERO(NumeroCours, TXiCours),
               ORV_VERS(NumeroMatiere, TXiMatiere), ORV_VERS(NumeroTypologie, TXiTypologieCours),
               ORV_VERS_OU_ZERO(NumeroSite, TXiSite), ORV_VERS(NumeroPonderation, TXiPonderation),
               ORV_VERS_OU_ZERO(NumeroMotifAnnulation, TXiMotifAnnulation),
               ORV_VERS_SELON(Modifiant, TXiCopieUtilisateur, TXiRessource));

class TXiAnnulationCours_Base : public TXiClientServeur<TypeAnnulationCours> {
    ORV_CLASSE(TXiAnnulationCours_Base, TXiClientServeur<TypeAnnulationCours>)
public:
    using A = TypeAnnulationCours;
    using TCleModifiant = TCle<Champ<&A::GenreModifiant>, Champ<&A::Modifiant>>;
    using TCleCours = TCle<Champ<&A::NumeroCours>>;
    using TCleMatiere = TCle<Champ<&A::NumeroMatiere>>;
    using TCleMotif = TCle<Champ<&A::NumeroMotifAnnulation>>;
    using TClePonderation = TCle<Champ<&A::NumeroPonderation>>;
    using TCleSite = TCle<Champ<&A::NumeroSite>>;
    using TCleTypologie = TCle<Champ<&A::NumeroTypologie>>;

    TXiAnnulationCours_Base(TXiCopieUtilisateur* ACopiesUtilisateur, TXiCours* ACours, TXiMatiere* AMatieres,
                            TXiMotifAnnulation* AMotifs, TXiPonderation* APonderations,
                            TXiRessource* ARessources, TXiSite* ASites, TXiTypologieCours* ATypologies);
    void DeclarerReferences() override;

protected:
    TXiCopieUtilisateur* FCopiesUtilisateur;
    TXiCours* FCours;
    TXiMatiere* FMatieres;
    TXiMotifAnnulation* FMotifs;
    TXiPonderation* FPonderations;
    TXiRessource* FRessources;  // kept, no reference declared to it
    TXiSite* FSites;
    TXiTypologieCours* FTypologies;
    // None unique.
    TIndexComparaison<A, TCleModifiant>* FCleModifiant;
    TIndexComparaison<A, TCleCours>* FCleCours;
    TIndexComparaison<A, TCleMatiere>* FCleMatiere;
    TIndexComparaison<A, TCleMotif>* FCleMotif;
    TIndexComparaison<A, TClePonderation>* FClePonderation;
    TIndexComparaison<A, TCleSite>* FCleSite;
    TIndexComparaison<A, TCleTypologie>* FCleTypologie;
};

class TXiAnnulationCours : public TXiAnnulationCours_Base {
    ORV_CLASSE(TXiAnnulationCours, TXiAnnulationCours_Base)
public:
    ~TXiAnnulationCours() override;
    using TXiAnnulationCours_Base::TXiAnnulationCours_Base;
    // The cancellations of course ACours, or with reason AMotif, in ascending number;
    // AListe is cleared first.
    void ListerAnnulationsDuCours(uint32_t ACours, std::vector<uint32_t>& AListe);
    void ListerAnnulationsDuMotif(uint32_t AMotif, std::vector<uint32_t>& AListe);
};

struct TypeRelationAnnulationCoursRessource {
    uint32_t Ident = 0;
    uint32_t NumeroAnnulationCours = 0;
    uint32_t NumeroRessource = 0;
    TypeDomaine DomaineRelation;  // the weeks of the cancellation that concern the resource
};
ORV_RECORD(TypeRelationAnnulationCoursRessource, ORV_CHAMP(Ident), ORV_CHAMP(NumeroAnnulationCours),
           ORV_CHAMP(NumeroRessource), ORV_CHAMP(DomaineRelation));
ORV_REFERENCES(TypeRelationAnnulationCoursRessource, ORV_VERS(NumeroAnnulationCours, TXiAnnulationCours),
               ORV_VERS(NumeroRessource, TXiRessource));

class TXiRelationAnnulationCoursRessource_Base
    : public TXiClientServeur<TypeRelationAnnulationCoursRessource> {
    ORV_CLASSE(TXiRelationAnnulationCoursRessource_Base,
               TXiClientServeur<TypeRelationAnnulationCoursRessource>)
public:
    using R = TypeRelationAnnulationCoursRessource;
    using TCleAnnulation = TCle<Champ<&R::NumeroAnnulationCours>>;
    using TCleAnnulationRessource = TCle<Champ<&R::NumeroAnnulationCours>, Champ<&R::NumeroRessource>>;
    using TCleRessource = TCle<Champ<&R::NumeroRessource>>;

    TXiRelationAnnulationCoursRessource_Base(TXiAnnulationCours* AAnnulations, TXiRessource* ARessources);

protected:
    TXiAnnulationCours* FAnnulations;
    TXiRessource* FRessources;
    // None unique.
    TIndexComparaison<R, TCleAnnulation>* FCleAnnulation;
    TIndexComparaison<R, TCleAnnulationRessource>* FCleAnnulationRessource;
    TIndexComparaison<R, TCleRessource>* FCleRessource;
};

class TXiRelationAnnulationCoursRessource : public TXiRelationAnnulationCoursRessource_Base {
    ORV_CLASSE(TXiRelationAnnulationCoursRessource, TXiRelationAnnulationCoursRessource_Base)
public:
    ~TXiRelationAnnulationCoursRessource() override;
    using TXiRelationAnnulationCoursRessource_Base::TXiRelationAnnulationCoursRessource_Base;
    // The relations of a cancellation, by resource; of a resource, by ascending number.
    // AListe is cleared first.
    void ListerRessourcesDeAnnulation(uint32_t AAnnulation, std::vector<uint32_t>& AListe);
    void ListerAnnulationsDeRessource(uint32_t ARessource, std::vector<uint32_t>& AListe);
};

}  // namespace orv
