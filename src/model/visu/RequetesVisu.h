// The display texts of planning things: subjects, typologies, cancellations, families,
// sites, durations and course dates, classes and their parts, groups, rooms; and the
// sorts of lists of resources for display. They read, never write; a number that is not a
// row gives the empty text (or the object's name as fallback) unless stated otherwise.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/runtime/DynArray.h"
#include "foundation/runtime/EnsembleCardinal.h"
#include "foundation/types/ConversionChaine.h"
#include "foundation/types/TypeDomaine.h"
#include "model/planning/Cours.h"
#include "model/planning/TriRessource.h"
#include "model/visu/ParametresAffichage.h"
#include "xi/BaseXi.h"

namespace orv {

class TParametresLibelleHeure;
class TParametresSite;
class TParametresTemps;
class TRequetesAdministreUtilisateur;
class TRequetesAnnulationCours;
class TRequetesClasses;
class TRequetesCours;
class TRequetesDemandeReservation;
class TRequetesElevesCours;
class TRequetesFamille;
class TRequetesParametresTemps;
class TRequetesRessources;
class TRequetesSalles;
class TRequetesSeance;
class TRequetesSites;
class TRequetesVisuProfesseur;
class TXiAbsenceEleve;
class TXiAnnulationCours;
class TXiCalendrier;
class TXiCopieGroupeUtilisateur;
class TXiCopieUtilisateur;
class TXiCours;
class TXiCursus;
class TXiDemandeReservation;
class TXiDemandeReservationHistoriqueCours;
class TXiFamille;
class TXiLibelleClasse;
class TXiLibelleSalle;
class TXiMatiere;
class TXiModule;
class TXiMotifAnnulation;
class TXiPartition;
class TXiRelationAnnulationCoursRessource;
class TXiRelationCours;
class TXiRelationDemandeReservationDestinataire;
class TXiRelationDemandeReservationHistoriqueCoursRessource;
class TXiRelationRessourcePartition;
class TXiRelationRessources;
class TXiRessource;
class TXiSite;
class TXiSousFamille;
class TXiTrajetSite;
class TXiTypologieCours;

// The sort filler of a partition without name: its parts come after the named ones.
QString NomPartitionSansNomPourTri();

class TRequetesVisuMatiere : public TRequetesVisu {
    ORV_CLASSE(TRequetesVisuMatiere, TRequetesVisu)
public:
    explicit TRequetesVisuMatiere(TXiMatiere* AMatieres) : FMatieres(AMatieres) {}

    // Code, then name, then long label, joined by ASeparateur; the colour is the subject's
    // (white for a number that is not a row).
    void GetLibelleEtCouleur(uint32_t AMatiere, const TypeParametresAffichage& AOptions, TColor& ACouleur,
                             const QString& ASeparateur, QString& ATexte);
    void GetLibelle(uint32_t AMatiere, const TypeParametresAffichage& AOptions, const QString& ASeparateur,
                    QString& ATexte);

private:
    TXiMatiere* FMatieres;
};

class TRequetesVisuTypologieCours : public TRequetesVisu {
    ORV_CLASSE(TRequetesVisuTypologieCours, TRequetesVisu)
public:
    explicit TRequetesVisuTypologieCours(TXiTypologieCours* ATypologies) : FTypologies(ATypologies) {}

    // The typology's name; for the "Aucun" typology, empty with AVidePourAucun, else the
    // translated "Aucun".
    void GetLibelle(uint32_t ATypologie, bool AVidePourAucun, QString& ATexte);

private:
    TXiTypologieCours* FTypologies;
};

class TRequetesVisuParametresTemps : public TRequetesVisu {
    ORV_CLASSE(TRequetesVisuParametresTemps, TRequetesVisu)
public:
    explicit TRequetesVisuParametresTemps(TParametresTemps* ATemps) : FTemps(ATemps) {}

    // ADemiPlaces half places as hours, separator (the translated "h" when empty) and
    // minutes, " 2h30" with one digit of hours; empty for a grid of 3 or 5 or more than 6
    // places per hour.
    void DureeEnTexte(int32_t ADemiPlaces, QString& ATexte, const QString& ASeparateur = {});
    void DureeEnTexteSimple(int32_t ADemiPlaces, QString& ATexte, const QString& ASeparateur = {});

private:
    TParametresTemps* FTemps;
};

class TRequetesVisuAnnulationCours : public TRequetesVisu {
    ORV_CLASSE(TRequetesVisuAnnulationCours, TRequetesVisu)
public:
    TRequetesVisuAnnulationCours(TXiAnnulationCours* AAnnulations, TXiMotifAnnulation* AMotifs,
                                 TXiRelationAnnulationCoursRessource* ARelations, TParametresTemps* ATemps,
                                 TParametresLibelleHeure* ALibellesHeure, TRequetesAnnulationCours* ARequetes,
                                 TRequetesParametresTemps* ARequetesTemps,
                                 TRequetesVisuParametresTemps* AVisuTemps,
                                 TRequetesVisuTypologieCours* AVisuTypologies)
        : FAnnulations(AAnnulations),
          FMotifs(AMotifs),
          FRelations(ARelations),
          FTemps(ATemps),
          FLibellesHeure(ALibellesHeure),
          FRequetes(ARequetes),
          FRequetesTemps(ARequetesTemps),
          FVisuTemps(AVisuTemps),
          FVisuTypologies(AVisuTypologies) {}

    void GetLibelleTypologie(uint32_t AAnnulation, QString& ATexte);
    void GetLibelleMotif(uint32_t AAnnulation, QString& ATexte);

private:
    TXiAnnulationCours* FAnnulations;
    TXiMotifAnnulation* FMotifs;
    TXiRelationAnnulationCoursRessource* FRelations;
    TParametresTemps* FTemps;
    TParametresLibelleHeure* FLibellesHeure;
    TRequetesAnnulationCours* FRequetes;
    TRequetesParametresTemps* FRequetesTemps;
    TRequetesVisuParametresTemps* FVisuTemps;
    TRequetesVisuTypologieCours* FVisuTypologies;
};

class TRequetesVisuCours : public TRequetesVisu {
    ORV_CLASSE(TRequetesVisuCours, TRequetesVisu)
public:
    TRequetesVisuCours(TXiCours* ACours, TXiCopieUtilisateur* ACopiesUtilisateurs, TParametresTemps* ATemps,
                       TParametresLibelleHeure* ALibellesHeure, TRequetesParametresTemps* ARequetesTemps,
                       TRequetesVisuParametresTemps* AVisuTemps, TRequetesVisuProfesseur* AVisuProfesseur,
                       TRequetesVisuTypologieCours* AVisuTypologies)
        : FCours(ACours),
          FCopiesUtilisateurs(ACopiesUtilisateurs),
          FTemps(ATemps),
          FLibellesHeure(ALibellesHeure),
          FRequetesTemps(ARequetesTemps),
          FVisuTemps(AVisuTemps),
          FVisuProfesseur(AVisuProfesseur),
          FVisuTypologies(AVisuTypologies) {}

    // The course's duration as text. Raises EExceptionArticleInexistant for a missing
    // course.
    void GetDureeEnTexte(uint32_t ACours, QString& ATexte);
    // Who created or changed a course: a user copy's full name, or a teacher's text
    // ("Enseignant inconnu" when empty).
    void GetLibelleModifiant(TypeGenreModifiant AGenre, uint32_t ANumero, QString& ATexte,
                             const TypeParametresAffichage& AOptions);
    // The course's dates within ADomaine. Raises EExceptionArticleInexistant for a
    // missing course.
    void GetTexteDates(uint32_t ACours, const TypeDomaine& ADomaine, QString& ATexte);

private:
    TXiCours* FCours;
    TXiCopieUtilisateur* FCopiesUtilisateurs;
    TParametresTemps* FTemps;
    TParametresLibelleHeure* FLibellesHeure;
    TRequetesParametresTemps* FRequetesTemps;
    TRequetesVisuParametresTemps* FVisuTemps;
    TRequetesVisuProfesseur* FVisuProfesseur;
    TRequetesVisuTypologieCours* FVisuTypologies;
};

class TRequetesVisuClasse : public TRequetesVisu {
    ORV_CLASSE(TRequetesVisuClasse, TRequetesVisu)
public:
    TRequetesVisuClasse(TXiRessource* ARessources, TXiPartition* APartitions,
                        TXiRelationRessources* ARelations, TXiRelationRessourcePartition* ARelationsPartition,
                        TXiLibelleClasse* ALibellesClasse, TRequetesRessources* ARequetesRessources,
                        TRequetesClasses* ARequetesClasses)
        : FRessources(ARessources),
          FPartitions(APartitions),
          FRelations(ARelations),
          FRelationsPartition(ARelationsPartition),
          FLibellesClasse(ALibellesClasse),
          FRequetesRessources(ARequetesRessources),
          FRequetesClasses(ARequetesClasses) {}

    // A class ("code - name", long label) or a part ("<class> <partition> <>name"); the
    // colours are left as they are for a number that is not a row.
    void GetLibelleEtCouleurs(uint32_t ARessource, const TypeParametresAffichage& AOptions,
                              TColor& ACouleurClasse, TColor& ACouleurPartie, const QString& ASeparateur,
                              QString& ATexte);
    void GetLibelle(uint32_t ARessource, const TypeParametresAffichage& AOptions, const QString& ASeparateur,
                    QString& ATexte);
    // Classes, TD parts and options in display order: a class before its parts, parts by
    // partition (unnamed last). ACriteres: values 0 to 3 choose the class criterion, 4 to
    // 8 the part criterion. Stops at the first resource of another kind.
    void Trier(const TCardinalDynArray& ARessources, TCardinalDynArray& ATriees,
               const TEnsembleOrdinal<0, 8>& ACriteres);
    // Three sort texts of a class or part for the criterion, and its colour for 0 and 4.
    void GetValeursTri(uint32_t ARessource, int32_t ACritere, TypeTriRessource& ATri);
    QString GetNomPartitionPourTri(uint32_t APartition);

private:
    TXiRessource* FRessources;
    TXiPartition* FPartitions;
    TXiRelationRessources* FRelations;
    TXiRelationRessourcePartition* FRelationsPartition;
    TXiLibelleClasse* FLibellesClasse;
    TRequetesRessources* FRequetesRessources;
    TRequetesClasses* FRequetesClasses;
};

class TRequetesVisuGroupe : public TRequetesVisu {
    ORV_CLASSE(TRequetesVisuGroupe, TRequetesVisu)
public:
    explicit TRequetesVisuGroupe(TXiRessource* ARessources) : FRessources(ARessources) {}

    // "[code name]", without the brackets with PAI_SansChevrons.
    void GetLibelle(uint32_t AGroupe, const TypeParametresAffichage& AOptions, const QString& ASeparateur,
                    QString& ATexte);
    // The groups that are rows, by genre, code, name with bit 1 of AOptionsTri, else by
    // genre, name, code.
    void Trier(const TCardinalDynArray& AGroupes, TCardinalDynArray& ATries, uint32_t AOptionsTri);

private:
    TXiRessource* FRessources;
};

// Sorts through the resources' lookup keys: (genre, code, name) with bit 1 of
// AOptionsTri, else (genre, name, code); numbers that are not rows are left out.
void TrierRessourcesParCle(TXiRessource* ARessources, const TCardinalDynArray& ARessourcesATrier,
                           TCardinalDynArray& ATriees, uint32_t AOptionsTri);

class TRequetesVisuRessources;

class TRequetesVisuSalle : public TRequetesVisu {
    ORV_CLASSE(TRequetesVisuSalle, TRequetesVisu)
public:
    TRequetesVisuSalle(TXiRessource* ARessources, TXiLibelleSalle* ALibellesSalle, TXiSite* ASites,
                       TParametresSite* AParametresSite, TRequetesSalles* ARequetesSalles,
                       TRequetesVisuRessources* AVisuRessources)
        : FRessources(ARessources),
          FLibellesSalle(ALibellesSalle),
          FSites(ASites),
          FParametresSite(AParametresSite),
          FRequetesSalles(ARequetesSalles),
          FVisuRessources(AVisuRessources) {}

    // "<group code>code", name, long label, site, joined by ASeparateur.
    void GetLibelle(uint32_t ASalle, const TypeParametresAffichage& AOptions, const QString& ASeparateur,
                    QString& ATexte);
    // Bit 1: by code; else bit 2: by room label; else bit 8: by site; else by name.
    void Trier(const TCardinalDynArray& ASalles, TCardinalDynArray& ATriees, uint32_t AOptionsTri);

private:
    TXiRessource* FRessources;
    TXiLibelleSalle* FLibellesSalle;
    TXiSite* FSites;
    TParametresSite* FParametresSite;
    TRequetesSalles* FRequetesSalles;
    TRequetesVisuRessources* FVisuRessources;
};

class TRequetesVisuRessources : public TRequetesVisu {
    ORV_CLASSE(TRequetesVisuRessources, TRequetesVisu)
public:
    TRequetesVisuRessources(TXiPartition* APartitions, TXiRelationRessources* ARelations,
                            TXiRessource* ARessources, TXiLibelleSalle* ALibellesSalle,
                            TXiLibelleClasse* ALibellesClasse, TXiSite* ASites,
                            TXiRelationRessourcePartition* ARelationsPartition,
                            TRequetesRessources* ARequetesRessources, TRequetesClasses* ARequetesClasses,
                            TRequetesVisuClasse* AVisuClasse, TRequetesVisuGroupe* AVisuGroupe)
        : FPartitions(APartitions),
          FRelations(ARelations),
          FRessources(ARessources),
          FLibellesSalle(ALibellesSalle),
          FLibellesClasse(ALibellesClasse),
          FSites(ASites),
          FRelationsPartition(ARelationsPartition),
          FRequetesRessources(ARequetesRessources),
          FRequetesClasses(ARequetesClasses),
          FVisuClasse(AVisuClasse),
          FVisuGroupe(AVisuGroupe) {}

    QString GetNom(uint32_t ARessource);
    // The rooms that have a room label, in the label key's order; the others are left out.
    void TrierSallesParLibelle(const TCardinalDynArray& ASalles, TCardinalDynArray& ATriees);
    // By site name, name, code.
    void TrierParSite(const TCardinalDynArray& ARessources, TCardinalDynArray& ATriees);
    // The groups sorted, then the classes and parts sorted; other kinds left out.
    void TrierGroupesEtClasses(const TCardinalDynArray& ARessources, TCardinalDynArray& ATriees,
                               const TEnsembleOrdinal<0, 8>& ACriteresClasses, uint32_t AOptionsTriGroupes);
    // Whether the resource is an extract of one of its components (a class, by its
    // partitions in APartitions when AParPartition).
    bool EstExtrait(uint32_t ARessource, bool AParPartition, const TypeEnsembleCardinal& APartitions);

private:
    TXiPartition* FPartitions;
    TXiRelationRessources* FRelations;
    TXiRessource* FRessources;
    TXiLibelleSalle* FLibellesSalle;
    TXiLibelleClasse* FLibellesClasse;
    TXiSite* FSites;
    TXiRelationRessourcePartition* FRelationsPartition;
    TRequetesRessources* FRequetesRessources;
    TRequetesClasses* FRequetesClasses;
    TRequetesVisuClasse* FVisuClasse;
    TRequetesVisuGroupe* FVisuGroupe;
};

class TRequetesVisuFamille : public TRequetesVisu {
    ORV_CLASSE(TRequetesVisuFamille, TRequetesVisu)
public:
    TRequetesVisuFamille(TXiFamille* AFamilles, TXiSousFamille* ASousFamilles)
        : FFamilles(AFamilles), FSousFamilles(ASousFamilles) {}

    QString GetNomFamille(uint32_t AFamille);
    QString GetNomSousFamille(uint32_t ASousFamille);

private:
    TXiFamille* FFamilles;
    TXiSousFamille* FSousFamilles;
};

class TRequetesVisuCursus : public TRequetesVisu {
    ORV_CLASSE(TRequetesVisuCursus, TRequetesVisu)
public:
    TRequetesVisuCursus(TXiCursus* ACursus, TXiModule* AModules) : FCursus(ACursus), FModules(AModules) {}

private:
    TXiCursus* FCursus;
    TXiModule* FModules;
};

class TRequetesVisuSites : public TRequetesVisu {
    ORV_CLASSE(TRequetesVisuSites, TRequetesVisu)
public:
    TRequetesVisuSites(TXiSite* ASites, TXiTrajetSite* ATrajets, TXiRessource* ARessources,
                       TRequetesSites* ARequetesSites, TRequetesCours* ARequetesCours,
                       TRequetesVisuParametresTemps* AVisuTemps, TParametresTemps* ATemps)
        : FSites(ASites),
          FTrajets(ATrajets),
          FRessources(ARessources),
          FRequetesSites(ARequetesSites),
          FRequetesCours(ARequetesCours),
          FVisuTemps(AVisuTemps),
          FTemps(ATemps) {}

    // The names of the sites that exist, in the sites' key order, joined by ", ".
    void GetNomsSites(const TCardinalDynArray& ASites, QString& ATexte);

private:
    TXiSite* FSites;
    TXiTrajetSite* FTrajets;
    TXiRessource* FRessources;
    TRequetesSites* FRequetesSites;
    TRequetesCours* FRequetesCours;
    TRequetesVisuParametresTemps* FVisuTemps;
    TParametresTemps* FTemps;
};

class TRequetesVisuAbsenceEleve : public TRequetesVisu {
    ORV_CLASSE(TRequetesVisuAbsenceEleve, TRequetesVisu)
public:
    TRequetesVisuAbsenceEleve(TXiAbsenceEleve* AAbsences, TXiCours* ACours,
                              TRequetesElevesCours* ARequetesElevesCours, TRequetesSeance* ARequetesSeance,
                              TRequetesVisuMatiere* AVisuMatiere, TParametresTemps* ATemps)
        : FAbsences(AAbsences),
          FCours(ACours),
          FRequetesElevesCours(ARequetesElevesCours),
          FRequetesSeance(ARequetesSeance),
          FVisuMatiere(AVisuMatiere),
          FTemps(ATemps) {}

private:
    TXiAbsenceEleve* FAbsences;
    TXiCours* FCours;
    TRequetesElevesCours* FRequetesElevesCours;
    TRequetesSeance* FRequetesSeance;
    TRequetesVisuMatiere* FVisuMatiere;
    TParametresTemps* FTemps;
};

class TRequetesVisuLibelleHeure : public TRequetesVisu {
    ORV_CLASSE(TRequetesVisuLibelleHeure, TRequetesVisu)
public:
    TRequetesVisuLibelleHeure(TParametresTemps* ATemps, TParametresLibelleHeure* ALibellesHeure,
                              TRequetesParametresTemps* ARequetesTemps)
        : FTemps(ATemps), FLibellesHeure(ALibellesHeure), FRequetesTemps(ARequetesTemps) {}

private:
    TParametresTemps* FTemps;
    TParametresLibelleHeure* FLibellesHeure;
    TRequetesParametresTemps* FRequetesTemps;
};

class TRequetesVisuDemandeReservation : public TRequetesVisu {
    ORV_CLASSE(TRequetesVisuDemandeReservation, TRequetesVisu)
public:
    TRequetesVisuDemandeReservation(
        TXiDemandeReservation* ADemandes, TXiRelationDemandeReservationDestinataire* ADestinataires,
        TXiCopieGroupeUtilisateur* ACopiesGroupes, TXiCopieUtilisateur* ACopiesUtilisateurs,
        TXiRelationCours* ARelationsCours, TXiDemandeReservationHistoriqueCours* AHistoriques,
        TXiRelationDemandeReservationHistoriqueCoursRessource* AHistoriquesRessources,
        TXiCalendrier* ACalendriers, TParametresTemps* ATemps, TParametresLibelleHeure* ALibellesHeure,
        TRequetesParametresTemps* ARequetesTemps, TRequetesAdministreUtilisateur* ARequetesAdministre,
        TRequetesCours* ARequetesCours, TRequetesDemandeReservation* ARequetesDemandes,
        TRequetesFamille* ARequetesFamille, TRequetesVisuGroupe* AVisuGroupe,
        TRequetesVisuClasse* AVisuClasse, TRequetesVisuSalle* AVisuSalle,
        TRequetesVisuProfesseur* AVisuProfesseur, TRequetesVisuFamille* AVisuFamille)
        : FDemandes(ADemandes),
          FDestinataires(ADestinataires),
          FCopiesGroupes(ACopiesGroupes),
          FCopiesUtilisateurs(ACopiesUtilisateurs),
          FRelationsCours(ARelationsCours),
          FHistoriques(AHistoriques),
          FHistoriquesRessources(AHistoriquesRessources),
          FCalendriers(ACalendriers),
          FTemps(ATemps),
          FLibellesHeure(ALibellesHeure),
          FRequetesTemps(ARequetesTemps),
          FRequetesAdministre(ARequetesAdministre),
          FRequetesCours(ARequetesCours),
          FRequetesDemandes(ARequetesDemandes),
          FRequetesFamille(ARequetesFamille),
          FVisuGroupe(AVisuGroupe),
          FVisuClasse(AVisuClasse),
          FVisuSalle(AVisuSalle),
          FVisuProfesseur(AVisuProfesseur),
          FVisuFamille(AVisuFamille) {}

private:
    TXiDemandeReservation* FDemandes;
    TXiRelationDemandeReservationDestinataire* FDestinataires;
    TXiCopieGroupeUtilisateur* FCopiesGroupes;
    TXiCopieUtilisateur* FCopiesUtilisateurs;
    TXiRelationCours* FRelationsCours;
    TXiDemandeReservationHistoriqueCours* FHistoriques;
    TXiRelationDemandeReservationHistoriqueCoursRessource* FHistoriquesRessources;
    TXiCalendrier* FCalendriers;
    TParametresTemps* FTemps;
    TParametresLibelleHeure* FLibellesHeure;
    TRequetesParametresTemps* FRequetesTemps;
    TRequetesAdministreUtilisateur* FRequetesAdministre;
    TRequetesCours* FRequetesCours;
    TRequetesDemandeReservation* FRequetesDemandes;
    TRequetesFamille* FRequetesFamille;
    TRequetesVisuGroupe* FVisuGroupe;
    TRequetesVisuClasse* FVisuClasse;
    TRequetesVisuSalle* FVisuSalle;
    TRequetesVisuProfesseur* FVisuProfesseur;
    TRequetesVisuFamille* FVisuFamille;
};

}  // namespace orv
