// Questions about courses for the services, the journal of course operations and the
// exports: who attends a course, which occurrences (course, week) belong to the same
// teaching series, the dates and rank of an occurrence, the colour of a course, and the
// texts written about a course. None of them changes the base; the walker's cursors are
// put back on every path. A missing course has no occurrence, no resource and no weeks,
// except where said.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/DynArray.h"
#include "foundation/runtime/EnsembleCardinal.h"
#include "foundation/runtime/ListeCardinal.h"
#include "foundation/types/TypeDomaine.h"
#include "model/parameters/GenreRessource.h"
#include "model/values/RessourceEx.h"
#include "model/visu/ParametresAffichage.h"

namespace orv {

class TBaseXiOV;
class TParcoursPlanning;

enum class TypeGenreAffichageCouleurCours : uint8_t { ACP_Matiere, ACP_Typologie, ACP_Classe, ACP_Site };

enum class TypeNumeroOrdreSeance : uint8_t {
    TNOS_Sans,
    TNOS_FonctionDuService,
    TNOS_FonctionDePublicMatiere,
    TNOS_FonctionDePublicEnseignant
};

// A date later than any real one: the start of a series before its first occurrence.
inline constexpr double cDateDebutSeriesVide = 4294967294.0;
inline constexpr TColor cCouleurCoursSansClasse = TColor(0x808080);
inline constexpr TColor cCouleurCoursParDefaut = TColor(0xFFFFFF);

class TCours {
public:
    TCours() = delete;

    // Raises EExceptionArticleInexistant for a course that is not a row.
    static uint32_t GetNumeroTypologie(TParcoursPlanning& AParcours, uint32_t ANumeroCours);
    // Classes, TD and options of the course in ADomaine, groups replaced by their members.
    static TypeEnsembleCardinal ListePublic(TParcoursPlanning& AParcours, uint32_t ANumeroCours,
                                            TypeDomaine ADomaine);
    // The placed courses of the subject that are not parents.
    static TypeEnsembleCardinal GetTableauCoursDeMatiere(TParcoursPlanning& AParcours,
                                                         uint32_t ANumeroMatiere);
    // Raises EExceptionArticleInexistant for a course that is not a row; 0xFFFFFF for a
    // value outside the enumeration.
    static TColor GetCouleur(TParcoursPlanning& AParcours, uint32_t ANumeroCours,
                             TypeGenreAffichageCouleurCours AAffichageCouleurDansPlanning,
                             TypeDomaine ADomaine);

    // As GetCouleur, seen from ARessourceEx: its personal subject's colour, or for classes
    // the colour its classes, TD and options share for it.
    static TColor GetCouleurPersonnalisee(TParcoursPlanning& AParcours, uint32_t ANumeroCours,
                                          TypeRessourceEx ARessourceEx,
                                          TypeGenreAffichageCouleurCours AAffichageCouleurDansPlanning,
                                          TypeDomaine ADomaine);

    // The number of occurrences of the course's series that fall in ADomainePublication;
    // ANumSeance the 1-based rank of (course, week) among them by week, place, ident;
    // ADateDeb and ADateFin the first and last dates (cDateDebutSeriesVide and 0 when none).
    static int32_t GetDatesEtNbrSeances(TParcoursPlanning& AParcours, uint32_t ANumeroCours,
                                        int32_t ANumeroSemaine, TypeNumeroOrdreSeance ANumeroOrdreSeance,
                                        TypeDomaine ADomainePublication, TDateTime& ADateDeb,
                                        TDateTime& ADateFin, int32_t& ANumSeance);
    // ANumSeance of the long form over weeks 1 to 52.
    static int32_t GetDatesEtNbrSeances(TParcoursPlanning& AParcours, uint32_t ANumeroCours,
                                        int32_t ANumeroSemaine, TypeNumeroOrdreSeance ANumeroOrdreSeance);

    // The courses of A exist, are placed, are not parents, share the first one's subject,
    // and in every week of D their audience and teachers are those of the first course's
    // first week in D. False for an empty A or D.
    static bool ToutesLesSeancesSontDuMemeService(TParcoursPlanning& AParcours,
                                                  const TCardinalDynArray& ATableauCours,
                                                  TypeDomaine ADomaine);

    // The 1-based ranks, in the resources' order of genre, name, first name and code, of the
    // course's resources of AListeGenre on ADomaineTraitement (cut to the course's weeks),
    // sorted without duplicates. Raises EExceptionArticleInexistant for a missing course.
    static TCardinalDynArray ListeRangRessourcesDeCoursNumero(TParcoursPlanning& AParcours, uint32_t ANoCours,
                                                              TypeListeGenreRessource AListeGenre,
                                                              TypeDomaine ADomaineTraitement);

    // Occurrence lists: two parallel lists (courses, weeks), cleared first; candidates by
    // ascending course number, each one's weeks ascending.
    static void GetListeSeancesDuCours(TParcoursPlanning& AParcours, uint32_t ANumeroCours,
                                       TypeListeCardinal& AListeCours, TypeListeCardinal& AListeSemaines);
    static void GetListeSeancesDuMemeService(TParcoursPlanning& AParcours, uint32_t ANumeroCours,
                                             int32_t ANumeroSemaine, TypeListeCardinal& AListeCours,
                                             TypeListeCardinal& AListeSemaines);
    static void GetListeSeancesAvecMemeClassesEtMatiere(TParcoursPlanning& AParcours, uint32_t ANumeroCours,
                                                        int32_t ANumeroSemaine,
                                                        TypeListeCardinal& AListeCours,
                                                        TypeListeCardinal& AListeSemaines);
    static void GetListeSeancesAvecMemeClassesEtProfs(TParcoursPlanning& AParcours, uint32_t ANumeroCours,
                                                      int32_t ANumeroSemaine, TypeListeCardinal& AListeCours,
                                                      TypeListeCardinal& AListeSemaines);
};

// The walker's current course is not a parent and is imposed.
bool EstCoursImposeNonPere(TParcoursPlanning& AParcours);
// The course has the subject and the resource over weeks 1 to 52; a parent only when all
// its children have the same subject.
bool CoursDeMatiereAvecRessource(TParcoursPlanning& AParcours, uint32_t ACours, uint32_t AMatiere,
                                 uint32_t ARessource);
int32_t NombreCoursDeMatiereDeRessource(TParcoursPlanning& AParcours, uint32_t AMatiere, uint32_t ARessource);
// DomaineCours of a placed course, else its DomainePotentiel; empty for no course.
TypeDomaine DomaineDuCours(TParcoursPlanning& AParcours, uint32_t ANumeroCours);
TypeDomaine DomaineDuCoursCourant(TParcoursPlanning& AParcours);
// Each child replaced by its parent; sorted without duplicates with ASansDoublons.
TCardinalDynArray CoursPeresOuEuxMemes(TParcoursPlanning& AParcours, const TCardinalDynArray& ACours,
                                       bool ASansDoublons);

// Texts about the walker's current course; lists are joined by ", ".
// Empty for subject 0 or 1, else the subject's code and name joined by " - ".
QString TexteMatiereCours(TParcoursPlanning& AParcours);
QString TexteProfesseursCours(TParcoursPlanning& AParcours, TypeDomaine ADomaine,
                              const TypeParametresAffichage& AOptions, uint32_t AOptionsTri = 0);
// The groups of the course, else its classes, TD and options; AGenres gets the genres met.
QString TextePublicCours(TParcoursPlanning& AParcours, TypeDomaine ADomaine,
                         const TypeParametresAffichage& AOptionsClasses,
                         const TypeParametresAffichage& AOptionsGroupes, TypeListeGenreRessource& AGenres,
                         uint32_t AOptionsTriGroupes = 0);
// A room held several times is written once followed by "(count)"; AProtege is True when
// one of the rooms is protected against the current user (never in a simulation copy).
QString TexteSallesCours(TParcoursPlanning& AParcours, TypeDomaine ADomaine,
                         const TypeParametresAffichage& AOptions, uint32_t AOptionsTri, bool AAvecTextesVides,
                         bool& AProtege);
// The entered head count, else the computed one, "-" when both are 0.
QString TexteEffectifCours(TParcoursPlanning& AParcours, TypeDomaine ADomaine);
// The largest weekly sum over the course's weeks in ADomaine of its groups' head counts and
// of those of its classes, TD and options that belong to none of its groups, as the
// process's head-count cache gives them for its bound base.
uint32_t EffectifCalculeCoursCourant(TParcoursPlanning& AParcours, TypeDomaine ADomaine);
uint32_t EffectifCalculeCours(TParcoursPlanning& AParcours, uint32_t ANumeroCours, TypeDomaine ADomaine);

// Suspends (AReprendre false) or resumes the stamping of changed courses; never below 0.
void BloquerHorodatageCours(bool AReprendre);
bool HorodatageCoursBloque();

}  // namespace orv
