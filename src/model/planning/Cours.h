// The courses of the planning: each teaches one subject for a duration at one place of
// the week grid, in a set of weeks, its resources attached through the course-resource
// relations. The most read and written table of the model: its record is plain bytes, so
// reading a course is one copy. The final table also keeps the context of the user
// operation in progress, with which every course written meanwhile is stamped.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/runtime/DateHeure.h"
#include "foundation/types/ConversionChaine.h"
#include "foundation/types/Mapping.h"
#include "foundation/types/TypeDomaine.h"
#include "model/parameters/MethodesBitSet.h"
#include "model/planning/CausesReparation.h"
#include "model/planning/Ressource.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

class TParametresTemps;
class TXiCopieUtilisateur;
class TXiMatiere;
class TXiMemoCours;
class TXiPonderation;
class TXiRegroupementCours;
class TXiTypologieCours;

// TypeEtatCours (foundation/types/Mapping.h): placed in Impose, TjsPose and Pose;
// locked in Impose and TjsPose.
ORV_ENUMERATION(TypeEtatCours, "EnEchec", "Impose", "TjsPose", "Pose", "APoser", "NonPlacable");

enum class TypeParenteCours : uint8_t { CoursPere, CoursFils, CoursSimple };
ORV_ENUMERATION(TypeParenteCours, "CoursPere", "CoursFils", "CoursSimple");

enum class TypeGenreCompactabilite : uint8_t { NonIdentique, NonCompactable, NonEvaluable };
ORV_ENUMERATION(TypeGenreCompactabilite, "NonIdentique", "NonCompactable", "NonEvaluable");
using TypeEnsembleCompactabilite = TEnsemble<TypeGenreCompactabilite>;

enum class TypeGenreFractionnement : uint8_t { NonFractionnable, SansSuperposition, Superposable };
ORV_ENUMERATION(TypeGenreFractionnement, "NonFractionnable", "SansSuperposition", "Superposable");

// Who created or last changed a course: a user copy or a resource.
enum class TypeGenreModifiant : uint8_t { dmUtilisateur, dmRessource };
ORV_ENUMERATION(TypeGenreModifiant, "dmUtilisateur", "dmRessource");

enum class TypeRaisonEchec : uint8_t {
    Indetermine,
    AucuneSolution,
    TropDIndisponibilites,
    PasAssezPlacesDisponibles,
    DebordementMHH,
    DebordementMHJ,
    DebordementMMH,
    DebordementMMJ,
    TropDeCoursMemeMatiere
};
ORV_ENUMERATION(TypeRaisonEchec, "Indetermine", "AucuneSolution", "TropDIndisponibilites",
                "PasAssezPlacesDisponibles", "DebordementMHH", "DebordementMHJ", "DebordementMMH",
                "DebordementMMJ", "TropDeCoursMemeMatiere");

// Export status towards the sibling marks product.
enum class TypeStatusExportationSemravel : uint8_t {
    SSM_ExporterNotation,
    SSM_ExporterTarquo,
    SSM_NonExporte,
    SSM_ExporterSeulementNotation
};
ORV_ENUMERATION(TypeStatusExportationSemravel, "SSM_ExporterNotation", "SSM_ExporterTarquo", "SSM_NonExporte",
                "SSM_ExporterSeulementNotation");

enum class TypePersistance : uint8_t { epBase, epLocale };
ORV_ENUMERATION(TypePersistance, "epBase", "epLocale");

// The kinds of user operation: the operation context's, and each course's DerniereModif
// as an ordinal. The lower-case To_ of To_CoursAjoutRessource is the stored name.
enum class TypeOperationUtilisateur : uint8_t {
    TO_OperationNulle,
    TO_OperationInconnu,
    TO_ChangementVersionBase,
    TO_CoursCreation,
    TO_CoursDuplication,
    TO_CoursModification,
    TO_CoursPonderation,
    TO_CoursPonderationT2,
    TO_CoursTypologie,
    TO_CoursFractionnement,
    TO_CoursDroitsAcces,
    TO_CoursMemo,
    TO_CoursMatiere,
    TO_CoursDuree,
    TO_CoursPlacement,
    TO_CoursMobilite,
    TO_CoursEffectif,
    TO_CoursNoGroupe,
    TO_CoursGenerationNoGroupe,
    TO_CoursStatutPlace,
    TO_CoursSite,
    TO_CoursDepositionnement,
    TO_CoursVerrouillage,
    TO_CoursDeverrouillage,
    TO_CoursRenduPlacable,
    TO_CoursRenduNonPlacable,
    TO_CoursVerrouillageSouple,
    TO_CoursSuppression,
    TO_CoursCompactage,
    To_CoursAjoutRessource,
    TO_CoursRemplacementRessources,
    TO_CoursRetraitRessources,
    TO_CoursPresenceRessource,
    TO_CoursPlacementAutomatique,
    TO_CoursResolutionEchecs,
    TO_CoursPeriode,
    TO_VerificationBase,
    TO_CoursIndispoSaisie,
    TO_CoursPeriodeRessource,
    TO_CoursPermutationsPossibles,
    TO_CoursStatusExportSemravel,
    TO_CoursPlacerAmenager,
    TO_CoursRespecterPauses,
    TO_CoursAppelOblig,
    TO_CoursCursusAssocies,
    TO_CoursGenererSalles,
    TO_CoursPermutation,
    TO_CoursFusion,
    TO_CoursFamille,
    TO_CoursDecalageSemaine,
    TO_CoursRemplRessourcesPlacement
};
ORV_ENUMERATION(TypeOperationUtilisateur, "TO_OperationNulle", "TO_OperationInconnu",
                "TO_ChangementVersionBase", "TO_CoursCreation", "TO_CoursDuplication", "TO_CoursModification",
                "TO_CoursPonderation", "TO_CoursPonderationT2", "TO_CoursTypologie", "TO_CoursFractionnement",
                "TO_CoursDroitsAcces", "TO_CoursMemo", "TO_CoursMatiere", "TO_CoursDuree",
                "TO_CoursPlacement", "TO_CoursMobilite", "TO_CoursEffectif", "TO_CoursNoGroupe",
                "TO_CoursGenerationNoGroupe", "TO_CoursStatutPlace", "TO_CoursSite",
                "TO_CoursDepositionnement", "TO_CoursVerrouillage", "TO_CoursDeverrouillage",
                "TO_CoursRenduPlacable", "TO_CoursRenduNonPlacable", "TO_CoursVerrouillageSouple",
                "TO_CoursSuppression", "TO_CoursCompactage", "To_CoursAjoutRessource",
                "TO_CoursRemplacementRessources", "TO_CoursRetraitRessources", "TO_CoursPresenceRessource",
                "TO_CoursPlacementAutomatique", "TO_CoursResolutionEchecs", "TO_CoursPeriode",
                "TO_VerificationBase", "TO_CoursIndispoSaisie", "TO_CoursPeriodeRessource",
                "TO_CoursPermutationsPossibles", "TO_CoursStatusExportSemravel", "TO_CoursPlacerAmenager",
                "TO_CoursRespecterPauses", "TO_CoursAppelOblig", "TO_CoursCursusAssocies",
                "TO_CoursGenererSalles", "TO_CoursPermutation", "TO_CoursFusion", "TO_CoursFamille",
                "TO_CoursDecalageSemaine", "TO_CoursRemplRessourcesPlacement");

// Value texts of the SQL rows and exchange files: the value's name, except TjsPose,
// "Toujours posé". An unknown value leaves ATexte unchanged, except where said.
void EtatCoursEnChaine(TypeEtatCours AEtat, QString& ATexte);
void GenreCompactabiliteEnChaine(TypeGenreCompactabilite AGenre, QString& ATexte);
// The members' texts in value order joined by ", "; the empty set gives "".
void EnsembleCompactabiliteEnChaine(TypeEnsembleCompactabilite AEnsemble, QString& ATexte);
void GenreFractionnementEnChaine(TypeGenreFractionnement AGenre, QString& ATexte);
// An unknown value gives "".
void GenreModifiantEnChaine(TypeGenreModifiant AGenre, QString& ATexte);
void ParenteCoursEnChaine(TypeParenteCours AParente, QString& ATexte);
void ProtectionAccesEnChaine(TypeProtectionAcces AProtection, QString& ATexte);
void RaisonEchecEnChaine(TypeRaisonEchec ARaison, QString& ATexte);
void StatusExportationSemravelEnChaine(TypeStatusExportationSemravel AStatus, QString& ATexte);

// The state that prevails when several courses merge into one: the higher rank of
// EnEchec 6, APoser 5, Pose 4, TjsPose 3, Impose 2, NonPlacable 1; B on a tie.
TypeEtatCours EtatCoursDominant(TypeEtatCours A, TypeEtatCours B);
// The state's number in the course record of clients older than 8.0.0 (0, 1, 3, 4, 5, 5).
uint8_t EtatCoursFormatAnterieur(TypeEtatCours AEtat);

inline constexpr bool EtatCoursPlace(TypeEtatCours AEtat) {
    return AEtat == Impose || AEtat == TjsPose || AEtat == Pose;
}
inline constexpr bool EtatCoursVerrouille(TypeEtatCours AEtat) {
    return AEtat == Impose || AEtat == TjsPose;
}

struct TypeCours {
    uint32_t Ident = 0;
    TypeParenteCours ParenteCours = TypeParenteCours::CoursPere;
    TypeEtatCours Etat = EnEchec;
    TypeDomaine DomaineCours;      // the weeks the placed course takes place
    TypeDomaine DomainePotentiel;  // the weeks the course is wanted
    bool DansDomaine = false;      // first in the main key
    bool CoursMobile = false;
    TypeEnsembleCompactabilite Compactabilite;
    TypeGenreFractionnement Fractionnement = TypeGenreFractionnement::NonFractionnable;
    int32_t AnciennePlace = 0;
    int32_t Place = 0;  // the time grid's undefined place when not placed
    int32_t Duree = 0;  // in places
    int32_t NombreSemaines = 0;
    uint32_t NumeroMatiere = 0;        // mandatory
    uint32_t NumeroPonderation = 0;    // mandatory
    uint32_t NumeroPonderationT2 = 0;  // mandatory
    uint32_t NumeroTypologie = 0;      // mandatory
    uint32_t NumeroRegroupement = 0;
    uint32_t NumeroRessourceEchec = 0;  // blamed for a placement failure
    TColor CouleurRegroupement = 0;
    TypeRaisonEchec RaisonEchec = TypeRaisonEchec::Indetermine;
    TColor Couleur = 0;
    TypeSmallSet Familles = 0;  // values 0 to 7
    TypeProtectionAcces Protection = TypeProtectionAcces::AccesLibre;
    uint32_t Proprietaire = 0;  // a user copy
    uint32_t NumeroMemo = 0;
    uint32_t EffectifCours = 0;
    TypeGenreModifiant GenreCreateur = TypeGenreModifiant::dmUtilisateur;
    uint32_t Createur = 0;
    TypeGenreModifiant GenreDernierModifiant = TypeGenreModifiant::dmUtilisateur;
    uint32_t DernierModifiant = 0;
    TDateTime DateModif = 0;
    uint32_t DerniereModif = 0;  // ordinal of a TypeOperationUtilisateur
    TypeCausesReparation CauseReparation;
    uint32_t NumeroSite = 0;
    TypePersistance Persistance = TypePersistance::epBase;
    uint32_t NumeroCoursCopie = 0;  // the course this one copies
    TypeStatusExportationSemravel StatusExportationSemravel =
        TypeStatusExportationSemravel::SSM_ExporterNotation;
    bool RespecterPauses = false;
    bool AppelOblig = false;  // roll call mandatory
};
ORV_RECORD(TypeCours, ORV_CHAMP(Ident), ORV_CHAMP(ParenteCours), ORV_CHAMP(Etat), ORV_CHAMP(DomaineCours),
           ORV_CHAMP(DomainePotentiel), ORV_CHAMP(DansDomaine), ORV_CHAMP(CoursMobile),
           ORV_CHAMP(Compactabilite), ORV_CHAMP(Fractionnement), ORV_CHAMP(AnciennePlace), ORV_CHAMP(Place),
           ORV_CHAMP(Duree), ORV_CHAMP(NombreSemaines), ORV_CHAMP(NumeroMatiere),
           ORV_CHAMP(NumeroPonderation), ORV_CHAMP(NumeroPonderationT2), ORV_CHAMP(NumeroTypologie),
           ORV_CHAMP(NumeroRegroupement), ORV_CHAMP(NumeroRessourceEchec), ORV_CHAMP(CouleurRegroupement),
           ORV_CHAMP(RaisonEchec), ORV_CHAMP(Couleur), ORV_CHAMP(Familles), ORV_CHAMP(Protection),
           ORV_CHAMP(Proprietaire), ORV_CHAMP(NumeroMemo), ORV_CHAMP(EffectifCours), ORV_CHAMP(GenreCreateur),
           ORV_CHAMP(Createur), ORV_CHAMP(GenreDernierModifiant), ORV_CHAMP(DernierModifiant),
           ORV_CHAMP(DateModif), ORV_CHAMP(DerniereModif), ORV_CHAMP(CauseReparation), ORV_CHAMP(NumeroSite),
           ORV_CHAMP(Persistance), ORV_CHAMP(NumeroCoursCopie), ORV_CHAMP(StatusExportationSemravel),
           ORV_CHAMP(RespecterPauses), ORV_CHAMP(AppelOblig));
ORV_REFERENCES(TypeCours, ORV_VERS(NumeroMatiere, TXiMatiere), ORV_VERS(NumeroPonderation, TXiPonderation),
               ORV_VERS(NumeroPonderationT2, TXiPonderation), ORV_VERS(NumeroTypologie, TXiTypologieCours),
               ORV_VERS_OU_ZERO(NumeroRegroupement, TXiRegroupementCours),
               ORV_VERS_OU_ZERO(NumeroRessourceEchec, TXiRessource),
               ORV_VERS_OU_ZERO(Proprietaire, TXiCopieUtilisateur),
               ORV_VERS_OU_ZERO(NumeroMemo, TXiMemoCours),
               ORV_VERS_SELON(Createur, TXiCopieUtilisateur, TXiRessource),
               ORV_VERS_SELON(DernierModifiant, TXiCopieUtilisateur, TXiRessource),
               ORV_VERS_OU_ZERO(NumeroSite, TXiSite));
static_assert(std::is_trivially_copyable_v<TypeCours>, "a course is read and written as bytes");

class TXiCours_Base : public TXiClientServeur<TypeCours> {
    ORV_CLASSE(TXiCours_Base, TXiClientServeur<TypeCours>)
public:
    using C = TypeCours;
    // The sixteen keys, in the order the table creates them; none is unique.
    using TCleDomaineEtatParente =
        TCle<Desc<&C::DansDomaine>, Champ<&C::Etat>, Champ<&C::ParenteCours>>;                  // 1
    using TCleMatiere = TCle<Champ<&C::NumeroMatiere>>;                                         // 2
    using TClePlace = TCle<Champ<&C::Place>>;                                                   // 3
    using TCleDernierModifiant = TCle<Champ<&C::DernierModifiant>>;                             // 4
    using TCleParente = TCle<Champ<&C::ParenteCours>>;                                          // 5
    using TCleProprietaire = TCle<Champ<&C::Proprietaire>, Champ<&C::Protection>>;              // 6
    using TCleMemo = TCle<Champ<&C::NumeroMemo>>;                                               // 7
    using TCleCreateur = TCle<Champ<&C::GenreCreateur>, Champ<&C::Createur>>;                   // 8
    using TCleModifiant = TCle<Champ<&C::GenreDernierModifiant>, Champ<&C::DernierModifiant>>;  // 9
    using TCleCoursCopie = TCle<Champ<&C::NumeroCoursCopie>>;                                   // 10
    using TClePonderation = TCle<Champ<&C::NumeroPonderation>>;                                 // 11
    using TClePonderationT2 = TCle<Champ<&C::NumeroPonderationT2>>;                             // 12
    using TCleRegroupement = TCle<Champ<&C::NumeroRegroupement>>;                               // 13
    using TCleRessourceEchec = TCle<Champ<&C::NumeroRessourceEchec>>;                           // 14
    using TCleSite = TCle<Champ<&C::NumeroSite>>;                                               // 15
    using TCleTypologie = TCle<Champ<&C::NumeroTypologie>>;                                     // 16

    TXiCours_Base(TParametresTemps* AParametresTemps, TXiCopieUtilisateur* ACopiesUtilisateur,
                  TXiMatiere* AMatieres, TXiMemoCours* AMemos, TXiPonderation* APonderations,
                  TXiRegroupementCours* ARegroupements, TXiRessource* ARessources, TXiSite* ASites,
                  TXiTypologieCours* ATypologies);
    void DeclarerReferences() override;

    // The courses whose named fields equal the arguments, in key order (ascending course
    // number within equal keys).
    void ListerCoursCrees(uint32_t ACreateur, TypeGenreModifiant AGenre, std::vector<uint32_t>& AListe);
    void ListerCoursModifies(uint32_t AModifiant, TypeGenreModifiant AGenre, std::vector<uint32_t>& AListe);
    // Whatever the protection.
    void ListerCoursDuProprietaire(uint32_t AProprietaire, std::vector<uint32_t>& AListe);
    void ListerCopiesDuCours(uint32_t ACours, std::vector<uint32_t>& AListe);
    void ListerCoursDeMatiere(uint32_t AMatiere, std::vector<uint32_t>& AListe);
    void ListerCoursDuMemo(uint32_t AMemo, std::vector<uint32_t>& AListe);
    void ListerCoursDePonderation(uint32_t APonderation, std::vector<uint32_t>& AListe);
    void ListerCoursDePonderationT2(uint32_t APonderation, std::vector<uint32_t>& AListe);
    void ListerCoursDuRegroupement(uint32_t ARegroupement, std::vector<uint32_t>& AListe);
    void ListerCoursDuSite(uint32_t ASite, std::vector<uint32_t>& AListe);
    void ListerCoursDeTypologie(uint32_t ATypologie, std::vector<uint32_t>& AListe);

protected:
    TParametresTemps* FParametresTemps;
    TXiCopieUtilisateur* FCopiesUtilisateur;
    TXiMatiere* FMatieres;
    TXiMemoCours* FMemos;
    TXiPonderation* FPonderations;
    TXiRegroupementCours* FRegroupements;
    TXiRessource* FRessources;
    TXiSite* FSites;
    TXiTypologieCours* FTypologies;

    TIndexComparaison<C, TCleDomaineEtatParente>* FCleDomaineEtatParente;
    TIndexComparaison<C, TCleMatiere>* FCleMatiere;
    TIndexComparaison<C, TClePlace>* FClePlace;
    TIndexComparaison<C, TCleDernierModifiant>* FCleDernierModifiant;
    TIndexComparaison<C, TCleParente>* FCleParente;
    TIndexComparaison<C, TCleProprietaire>* FCleProprietaire;
    TIndexComparaison<C, TCleMemo>* FCleMemo;
    TIndexComparaison<C, TCleCreateur>* FCleCreateur;
    TIndexComparaison<C, TCleModifiant>* FCleModifiant;
    TIndexComparaison<C, TCleCoursCopie>* FCleCoursCopie;
    TIndexComparaison<C, TClePonderation>* FClePonderation;
    TIndexComparaison<C, TClePonderationT2>* FClePonderationT2;
    TIndexComparaison<C, TCleRegroupement>* FCleRegroupement;
    TIndexComparaison<C, TCleRessourceEchec>* FCleRessourceEchec;
    TIndexComparaison<C, TCleSite>* FCleSite;
    TIndexComparaison<C, TCleTypologie>* FCleTypologie;
};

class TXiCours : public TXiCours_Base {
    ORV_CLASSE(TXiCours, TXiCours_Base)
public:
    using TXiCours_Base::TXiCours_Base;

    // A course to place, plain, on subject 1 with the current default weighting and
    // typology, at the undefined place, without site.
    void RemplirValeursParDefaut(TypeCours& ACours) override;

    // Tests and readings: a number that is not a live course gives False, empty or 0.
    bool EstCoursVerrouille(uint32_t n) const;
    bool EstCoursPlace(uint32_t n) const;
    bool EstCoursPere(uint32_t n) const;
    bool EstCoursFils(uint32_t n) const;
    bool EstCoursSuperposable(uint32_t n) const;
    void ListerCoursPeres(std::vector<uint32_t>& AListe);
    int32_t NombreCoursDeParente(TypeParenteCours AParente);
    // DomaineCours when the course is placed, else DomainePotentiel.
    TypeDomaine GetDomaine(uint32_t n) const;
    // The memo's text as stored.
    QString LireTexteMemoCours(uint32_t n) const;
    // The memo shaped as TXiMemoCours::LireMemoFormate does.
    QString LireMemoCours(uint32_t n, int AMode, const QString& ASeparateur, int ALigne) const;
    int32_t NombreLignesMemoCours(uint32_t n) const;

    // The operation context. Starts an operation by that author and answers True; while
    // one is in progress, changes nothing and answers False, so that a nested operation
    // leaves the outer one in place.
    bool DebuterOperation(TypeOperationUtilisateur AOperation, TypeGenreModifiant AGenre, uint32_t ANumero);
    // With the answer DebuterOperation gave: True ends the operation (the author's genre
    // stays), False does nothing.
    void TerminerOperation(bool ADebutee);
    // While an operation is in progress, writes course n back unchanged so that its
    // writer stamps it; never raises.
    void MarquerCoursModifie(uint32_t n) noexcept;

    TypeOperationUtilisateur OperationEnCours() const { return FOperation; }
    bool AvecOperation() const { return FOperation != TypeOperationUtilisateur::TO_OperationNulle; }
    TypeGenreModifiant GenreAuteurOperation() const { return FGenreAuteur; }
    uint32_t NumeroAuteurOperation() const { return FNumeroAuteur; }

private:
    TypeOperationUtilisateur FOperation = TypeOperationUtilisateur::TO_OperationNulle;
    TypeGenreModifiant FGenreAuteur = TypeGenreModifiant::dmUtilisateur;
    uint32_t FNumeroAuteur = 0;
};

}  // namespace orv
