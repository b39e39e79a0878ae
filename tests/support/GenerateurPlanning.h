// The deterministic planning generator: from a description (names, sizes, seed, time
// grid) it fills a planning base through the model's own creation calls, keys,
// references and defaults, so every generated base obeys the model's rules. The same
// description gives the same base on every machine: numbers come from our own Lcg, never
// from the standard distributions. Tests, benchmarks and the demo tools link it
// (orv_test_generateur); it links no test framework.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/runtime/Exception.h"
#include "foundation/types/TypeDomaine.h"
#include "model/schema/BaseXiOV.h"
#include "support/ContexteAppelEssai.h"
#include "support/ModeleFactice.h"

namespace orv::test {

// A description that cannot be read or cannot be generated; the message says which
// field and why.
ORV_DECLARE_EXCEPTION(EDescriptionPlanning, Exception);

// The week grid of the planning.
struct TGrillePlanning {
    int32_t Jours = 5;           // working days from Monday, 1 to 7
    int32_t PlacesParJour = 20;  // places (time slots) of a day
    int32_t HeuresParJour = 10;  // places per day must be a multiple of it
    int32_t Semaines = 52;       // courses take weeks from 1 to this, 1 to 52
};

// How many of each; every count may be 0 unless said otherwise.
struct TTaillesPlanning {
    int32_t Utilisateurs = 2;  // user copies; the first is the connected user's
    int32_t Groupes = 1;       // group copies, the users spread over them
    int32_t Sites = 1;         // the first is the default site
    int32_t Calendriers = 1;   // the first is the default calendar
    int32_t Statuts = 2;       // teacher statuses; the first is the default one
    int32_t Professeurs = 4;
    int32_t Classes = 2;
    int32_t TD = 4;             // TD groups, spread over the classes
    int32_t Salles = 3;         // rooms, the room groups among them
    int32_t GroupesSalles = 1;  // rooms that stand for two or more rooms
    int32_t Matieres = 4;
    int32_t Familles = 1;  // families of subjects, each with two sub-families
    int32_t Eleves = 6;
    int32_t Typologies = 2;    // besides the default one
    int32_t Ponderations = 1;  // besides the default one
    int32_t Regroupements = 1;
    int32_t Cursus = 1;
    int32_t Modules = 2;
    int32_t Cours = 8;
    int32_t CoursProfesseurCharge = 4;  // courses a week of the busiest teacher (the first)
    int32_t ElevesGrandeClasse = 4;     // students of the first class
    int32_t TDGrandeClasse = 2;         // its TD groups, splitting its students
    int32_t ParentsPourMille = 100;     // share of the courses that are parents
    int32_t EnfantsParParent = 2;       // mobile children of each parent
    int32_t PlacesPourCent = 70;        // share of the other courses that are placed
    // establishments (the first is the main one), letterheads (the first is the main
    // one), print formats, message models and the history of sent letters and SMS
    int32_t Etablissements = 2;
    int32_t Entetes = 2;
    int32_t FormatsImpression = 3;
    int32_t ModelesLettres = 12;  // the nine predefined ones first
    int32_t ModelesSMS = 2;
    int32_t ModelesMail = 2;
    int32_t LettresEnvoyees = 6;
    int32_t SMSEnvoyes = 6;
    // absences and roll calls, programmes, attached documents and import records
    int32_t MotifsAbsence = 3;  // the first two are "Justifié" (the default) and "Injustifié"
    int32_t Absences = 8;       // students in turn
    int32_t Appels = 6;         // roll calls of the placed courses, week after week
    int32_t Programmes = 2;     // teachers in turn
    int32_t ContenusParProgramme = 2;
    int32_t DocumentsJoints = 2;
    int32_t RapportsImport = 1;
    int32_t ImportsAuto = 2;
    // the lists behind people (provinces, professions, kinships...: this many of each),
    // guardians of the students, cancellation motives and internships
    int32_t ListesPersonnes = 2;
    int32_t Responsables = 4;
    int32_t MotifsAnnulation = 2;  // the first is the default one
    int32_t Entreprises = 2;       // each with one or two tutors
    int32_t Stages = 3;            // students in turn
    int32_t JoursFeries = 2;
    int32_t CoutsHoraires = 2;        // given to every fourth teacher
    int32_t QuotitesProfesseurs = 2;  // the first teachers' weekly quotas
    int32_t MemosCours = 2;
    int32_t Personnels = 2;   // in charge of the rooms in turn
    int32_t Photos = 2;       // of the first students
    int32_t Annulations = 2;  // of the first courses, each naming one teacher
    // online-service accounts, course templates (one in three reserved to some users) and
    // room-booking requests (the first waiting, the others answered in turn)
    int32_t ComptesEnLigne = 2;
    int32_t ModelesCours = 3;
    int32_t DemandesReservation = 4;
};

// A teacher held at a known place on a range of weeks by a placed course of their own.
struct TOccupationPlanning {
    int32_t Professeur = 0;  // rank among the teachers from 1; 0 for none
    int32_t Place = 0;       // place of the week, from 0
    int32_t SemaineDebut = 3;
    int32_t SemaineFin = 4;
};

struct TNomsPlanning {
    // Used in order; the generator numbers the rest ("Salle 7").
    QStringList Sites, Matieres, Classes, Salles;
};

struct TDescriptionPlanning {
    QString Nom;  // the planning's name
    uint64_t Graine = 1;
    TGrillePlanning Grille;
    TTaillesPlanning Tailles;
    TOccupationPlanning Occupation;
    TNomsPlanning Noms;
    // The generator's last step sets, on rows it adds or completes, every reference a row
    // may carry to every table that reference may name (GenerateurPlanningReferences.cpp),
    // so that reading the base goes through every reference of every table.
    bool ReferencesCompletes = false;

    // The presets: a few of each for unit tests; the demo planning; a university-sized
    // planning for benchmarks (too slow for ordinary tests); a few of each with every
    // reference set, for the tests that read what every table names.
    static TDescriptionPlanning Minuscule();
    static TDescriptionPlanning Demo();
    static TDescriptionPlanning Universite();
    static TDescriptionPlanning ToutesReferences();
};

// ADescription's planning about ADiviseur times smaller, of the same shape: every count
// above ten divided by ADiviseur and kept at ten at least, the short lists (sites,
// calendars, statuses, motives...) whole, the shares, ratios and per-row counts as they
// were, the grid, seed and names too. Requires: ADiviseur >= 1.
TDescriptionPlanning ReduireDescriptionPlanning(const TDescriptionPlanning& ADescription, int32_t ADiviseur);

// Raises EDescriptionPlanning when the description cannot be generated (a count out of
// range, more room groups than rooms, an occupation outside the grid...).
void VerifierDescriptionPlanning(const TDescriptionPlanning& ADescription);

// Fills ADescription from a JSON object whose members carry the struct's names
// ("Nom", "Graine", "Grille": {"Jours"...}, "Tailles": {...}, "Occupation": {...},
// "Noms": {"Matieres": [...]...}, "ReferencesCompletes": true); members left out keep
// the value ADescription had, so a preset can be the starting point. "Graine" is a
// number or a decimal text. Raises
// EDescriptionPlanning, leaving ADescription as it was, for text that is not JSON, a
// member of unknown name or wrong type, or a description that cannot be generated.
void LireDescriptionPlanningJson(const QByteArray& AJson, TDescriptionPlanning& ADescription);
// The same from a file; a file that cannot be read raises EDescriptionPlanning too.
void LireDescriptionPlanningFichierJson(const QString& AChemin, TDescriptionPlanning& ADescription);

// What was generated: the base and the rows that tests and benchmarks look for.
// Article numbers; 0 (or empty) when the description made none.
struct TPlanningGenere {
    Ref<TGestionUtilisateurConnecteFactice> Connecte;  // the first user copy's user
    std::unique_ptr<TBaseXiOV> Base;
    // The test works on the base as the server's own work does, in the server's name, until
    // a call of its own names another caller.
    std::unique_ptr<TAppelEssai> Appel;

    std::vector<uint32_t> Utilisateurs, Sites, Calendriers, Statuts;
    std::vector<uint32_t> Professeurs, Classes, TD, Salles, GroupesSalles;
    std::vector<uint32_t> Matieres, Eleves, Cours;
    uint32_t ProfesseurCharge = 0;  // the busiest teacher
    uint32_t GrandeClasse = 0;
    uint32_t CoursPose = 0;  // placed, neither locked nor parent
    uint32_t CoursNonPose = 0;
    uint32_t CoursVerrouille = 0;        // placed and locked
    uint32_t CoursParent = 0;            // the first parent
    std::vector<uint32_t> CoursEnfants;  // its mobile children
    uint32_t CoursCharge = 0;            // the course with the most resources
    uint32_t ProfesseurOccupe = 0;       // with its course at the known place
    uint32_t CoursOccupation = 0;
    int32_t PlaceOccupee = 0;
    TypeDomaine SemainesOccupees;
    std::vector<uint32_t> MotifsAbsence, Absences, Programmes, ContenusProgrammes;
    std::vector<uint32_t> Cursus, Stages;
};

// Builds a planning base numbered ANumeroBase in the list of open bases from the planning
// schema and fills it. Raises EDescriptionPlanning for a description that cannot be
// generated, or what the model raised.
TPlanningGenere GenererPlanning(const TDescriptionPlanning& ADescription, int32_t ANumeroBase = 0);

// fills the establishments, letterheads, print formats, message models and the sent
// letters and SMS of a generated planning, from its own stream of the seed.
void GenererEtablissementsEtMessages(TBaseXiOV& ABase, const TTaillesPlanning& ATailles,
                                     const TPlanningGenere& APlanning, uint64_t AGraine);
struct Lcg;
// The generator's step for absences and roll calls, programmes, attached documents and
// import records (GenerateurPlanningAbsences.cpp).
void GenererAbsencesEtProgrammes(const TDescriptionPlanning& ADescription, TPlanningGenere& AResultat,
                                 Lcg& AHasard);
// An external file of the given genre, path and size, for the steps that attach files;
// its number, 0 when the base has no such table.
uint32_t AjouterFichierGenere(TBaseXiOV& ABase, uint32_t AGenre, const QString& AChemin, uint32_t ATaille);

// The generator's last step: the tables no earlier step fills
// (GenerateurPlanningComplement.cpp).
void GenererComplementPlanning(const TDescriptionPlanning& ADescription, TPlanningGenere& AResultat,
                               Lcg& AHasard);
// The step after it: online-service accounts, classifications in sub-families, ticked
// curriculum contributions, course templates and room-booking requests
// (GenerateurPlanningModeles.cpp).
void GenererModelesEtDemandes(const TDescriptionPlanning& ADescription, TPlanningGenere& AResultat,
                              Lcg& AHasard);

// The very last step, for a description with ReferencesCompletes
// (GenerateurPlanningReferences.cpp).
void GenererReferencesCompletes(const TDescriptionPlanning& ADescription, TPlanningGenere& AResultat);

// Where two bases first differ, table by table in the base's order and article by
// article, field by field through the records' descriptors ("TXiCours 12"); empty when
// they hold the same tables with the same articles.
QString PremiereDifferencePlanning(const TBaseXiOV& A, const TBaseXiOV& B);

}  // namespace orv::test
