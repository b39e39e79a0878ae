// Questions about students across the membership tables: their classes and parts, who
// belongs to a resource at a date or over weeks, students shared by two resources, the
// colour common to a set of resources, links between parts counted through students, and
// photos. The queries keep no state and walk the tables' lookup keys.
#pragma once

#include <cstdint>
#include <span>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/EnsembleCardinal.h"
#include "foundation/types/TypeDomaine.h"
#include "model/parameters/GenreRessource.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Eleve.h"
#include "model/planning/Partition.h"
#include "model/planning/Photo.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesRessources.h"
#include "model/values/ArrayOfCardinal.h"
#include "model/values/RessourceEx.h"
#include "xi/BaseXi.h"

namespace orv {

// The grey shown when resources have no colour in common.
inline constexpr TColor cCouleurCommuneGrise = TColor(0x808080);

class TRequetesEleves : public TRequetesXi {
    ORV_CLASSE(TRequetesEleves, TRequetesXi)
public:
    TRequetesEleves(TXiEleve* AEleves, TXiRessource* ARessources, TXiRelationRessourceEleve* ARelationsEleve,
                    TRequetesRessources* ARequetesRessources, TRequetesClasses* ARequetesClasses,
                    TParametresTemps* AParametresTemps)
        : FEleves(AEleves),
          FRessources(ARessources),
          FRelationsEleve(ARelationsEleve),
          FRequetesRessources(ARequetesRessources),
          FRequetesClasses(ARequetesClasses),
          FParametresTemps(AParametresTemps) {}

    // The weeks of a membership from its entry and exit dates (0: open end): every week
    // of the year when both are 0; empty when either end falls outside the year.
    TypeDomaine DomaineDates(TDateTime AEntree, TDateTime ASortie) const;
    // The student's classes, TD parts and options of the genres asked, at the date (0:
    // any date); with Groupe among the genres, the groups of those resources too.
    void GetRessourcesDeEleve(uint32_t AEleve, TypeListeGenreRessource AGenres,
                              TypeEnsembleCardinal& ARessources, TDateTime ADate = 0);
    // The students of the resource, or of a group's classes, at the date (0: any date).
    void GetElevesDeRessourceALaDate(uint32_t ARessource, TypeEnsembleCardinal& AEleves, TDateTime ADate = 0);
    // The same, members over some week of ADomaine, with an e-mail address when asked.
    void GetElevesDeRessourceSurDomaine(uint32_t ARessource, TypeDomaine ADomaine,
                                        TypeEnsembleCardinal& AEleves, bool AAvecEmailSeulement = false);
    // Whether a membership of the student in the resource holds the date's day.
    bool EleveDansRessourceALaDate(uint32_t AEleve, uint32_t ARessource, TDateTime ADate);
    // Whether the weeks of a membership meet ADomaine.
    bool EleveDansRessourceSurDomaine(uint32_t AEleve, uint32_t ARessource, TypeDomaine ADomaine);
    // Whether a membership, cut to ADomaine, spans the occurrences between grid day
    // AJourPremier of its first week and grid day AJourDernier of its last.
    bool EleveDansRessourceEntreOccurrences(uint32_t AEleve, uint32_t ARessource, TypeDomaine ADomaine,
                                            int AJourPremier, int AJourDernier);
    // Whether a student of resource 1 (other than AEleveExclu; 0 excludes nobody) is in
    // resource 2 over an overlapping period. Raises EExceptionArticleInexistant on a
    // membership that cannot be read.
    bool ExisteEleveCommun(uint32_t ARessource1, uint32_t ARessource2, uint32_t AEleveExclu = 0);
    // Every such student.
    void ElevesCommuns(uint32_t ARessource1, uint32_t ARessource2, TypeEnsembleCardinal& AEleves);
    // Whether the student exists and has an e-mail address.
    bool EleveAvecEmail(uint32_t AEleve);

private:
    // The students of one resource kept by AGarder(student).
    template <class F>
    void AjouterElevesDeRessource(uint32_t ARessource, TypeEnsembleCardinal& AEleves, F AGarder);
    bool ParcourirElevesCommuns(uint32_t ARessource1, uint32_t ARessource2, uint32_t AEleveExclu,
                                TypeEnsembleCardinal* AEleves);

    TXiEleve* FEleves;
    TXiRessource* FRessources;
    TXiRelationRessourceEleve* FRelationsEleve;
    TRequetesRessources* FRequetesRessources;
    TRequetesClasses* FRequetesClasses;
    TParametresTemps* FParametresTemps;
};

class TRequetesRessourcesEleves : public TRequetesXi {
    ORV_CLASSE(TRequetesRessourcesEleves, TRequetesXi)
public:
    TRequetesRessourcesEleves(TXiRessource* ARessources, TRequetesRessources* ARequetesRessources,
                              TRequetesEleves* ARequetesEleves)
        : FRessources(ARessources),
          FRequetesRessources(ARequetesRessources),
          FRequetesEleves(ARequetesEleves) {}

    // The colour the resources share for ARessourceEx (a class, a part, or a student
    // through its own classes and parts); grey when they have none in common.
    TColor GetCouleurCommune(std::span<const uint32_t> ARessources, TypeRessourceEx ARessourceEx);

private:
    TXiRessource* FRessources;
    TRequetesRessources* FRequetesRessources;
    TRequetesEleves* FRequetesEleves;
};

class TRequetesLiensPartie : public TRequetesXi {
    ORV_CLASSE(TRequetesLiensPartie, TRequetesXi)
public:
    TRequetesLiensPartie(TXiLiensPartie* ALiensPartie, TXiRessource* ARessources,
                         TParametresConfiguration* AParametresConfiguration,
                         TRequetesRessources* ARequetesRessources, TRequetesEleves* ARequetesEleves)
        : FLiensPartie(ALiensPartie),
          FRessources(ARessources),
          FParametresConfiguration(AParametresConfiguration),
          FRequetesRessources(ARequetesRessources),
          FRequetesEleves(ARequetesEleves) {}

    // Whether the two parts are linked, either way; ASelonEleves then tells whether the
    // link counts through shared students (false when not linked).
    bool ExisteLien(uint32_t APartie1, uint32_t APartie2, bool& ASelonEleves);
    bool SontLiees(uint32_t APartie1, uint32_t APartie2);
    // Whether the link joins parts of two different classes.
    bool LienEntreClasses(uint32_t ALien);
    // Whether the link of the two parts is decided by the students they share.
    bool LienSelonElevesActif(uint32_t APartie1, uint32_t APartie2);
    // The links of the part (where first, then where second), only those between classes
    // when asked; answers the count.
    int32_t GetLiensDeRessource(uint32_t APartie, bool AEntreClassesSeulement, TArrayOfCardinal& ALiens);
    // Every link between classes; answers the count.
    int32_t GetLiensEntreClasses(TArrayOfCardinal& ALiens);
    // The partners of the part, kept to its own class or to other classes when asked;
    // answers the count.
    int32_t GetRessourcesLiees(uint32_t APartie, bool AMemeClasseSeulement, bool AAutresClassesSeulement,
                               TArrayOfCardinal& APartenaires);

private:
    TXiLiensPartie* FLiensPartie;
    TXiRessource* FRessources;
    TParametresConfiguration* FParametresConfiguration;
    TRequetesRessources* FRequetesRessources;
    TRequetesEleves* FRequetesEleves;
};

// The photo table is small: these scan it in number order.
class TRequetesPhoto : public TRequetesXi {
    ORV_CLASSE(TRequetesPhoto, TRequetesXi)
public:
    TRequetesPhoto(TXiPhoto* APhotos, TXiEleve* AEleves) : FPhotos(APhotos), FEleves(AEleves) {}

    bool EleveAPhoto(uint32_t AEleve);
    // The lowest photo of the student; 0 when none.
    uint32_t GetPhotoDeEleve(uint32_t AEleve);
    // The photo's student when both exist; 0 otherwise.
    uint32_t GetEleveDePhoto(uint32_t APhoto);

private:
    TXiPhoto* FPhotos;
    TXiEleve* FEleves;
};

}  // namespace orv
