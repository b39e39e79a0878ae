// The iCal export of timetables: one .ics file per teacher, degree group or room (from
// resource numbers, or from positions of the resource-relation table), holding the placed
// courses of the resource's useful resources over a set of weeks and the planning's
// holidays, written behind the model's wait window; or the same calendars as texts. Text values are escaped
// and long lines folded, so that a strict calendar reader keeps every comma and semicolon of a name (the
// product's clients read both forms); DTSTAMP, LAST-MODIFIED, X-CALSTART and X-CALEND carry local times with
// a "Z", as those clients expect.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "exchange/auto/RenduCours.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/DynArray.h"
#include "foundation/runtime/ResourceString.h"
#include "foundation/types/TypeDomaine.h"
#include "model/parameters/GenreRessource.h"
#include "model/parameters/ParametresTaches.h"
#include "model/values/CardinalDomaine.h"

namespace orv {

class TBaseXiOV;
struct TypeRelationRessourceEleve;

ORV_RESOURCESTRING(ExportIcal_RS_FichierNonCree, u"Impossible de créer le fichier %s.");
// The maker's mark the calendars carry.
inline const QString cMarqueEditeur = QStringLiteral("©Orvelane");

// The course filter, bit i for member i.
enum TypeOptionFiltreCours : uint8_t {
    impQueCoursDuDomaine,
    impAvecClassePourClasse,
    impAvecPartiePourClasse,
    impAvecOptionPourClasse,
    impAvecClassePourPartie,
    impAvecPartiePourPartie,
    impAvecClassePourOption,
    impAvecPartiePourOption,
    impAvecComposantePourGroupe,
    impAvecGroupePourClasse,
    impRegrouperRessourcesMemeClasse,
    impFusionCoursPartie,
    impAvecCoursAnnules,
};
using TypeOptionsFiltreCours = uint16_t;
constexpr TypeOptionsFiltreCours FiltreDe(TypeOptionFiltreCours AMembre) {
    return TypeOptionsFiltreCours(1u << AMembre);
}

// The genre of resource a kind of export walks: GroupeImp, ClasseImp, TDImp, OptionImp,
// SalleImp as such, every other kind to Professeur.
TypeGenreRessource GenreImpToGenreRessource(TypeGenreRessourceGrilleImp AGenre);

// The local value of an iCal start or end: the date as "yyyymmdd", "T", the hour label
// without its "h" (a leading "0" on three digits) and "00": 8h30 on 3 March 2014 gives
// "20140303T083000".
QString ValeurHeureIcal(TDateTime ADate, const QString& ALibelle);
// "00h00" or "0h00": an end at midnight falls on the next day.
bool EstHeureMinuit(const QString& ALibelle);
// A text value as the calendar format writes it: backslash, semicolon and comma escaped by
// a backslash, each line break (CR LF, CR or LF) as backslash-n.
QString EchapperTexteIcal(QStringView ATexte);

// A calendar's UTF-8 bytes, one line at a time, each ended by CRLF. A line longer than 75
// octets is folded (CRLF and one blank), never inside a character's UTF-8 sequence.
class TLignesIcal {
public:
    TLignesIcal& operator<<(QStringView ALigne) {
        Ajouter(ALigne);
        FinLigne();
        return *this;
    }
    template <size_t N>
    TLignesIcal& operator<<(const char (&ALigne)[N]) {
        Ajouter(ALigne);
        FinLigne();
        return *this;
    }
    // One line of several pieces: texts, bytes already in UTF-8, or numbers.
    template <class... P>
    void Ligne(const P&... APieces) {
        Morceaux(APieces...);
        FinLigne();
    }
    // The pieces, without ending the line.
    template <class... P>
    void Morceaux(const P&... APieces) {
        (Ajouter(APieces), ...);
    }
    // Lines already ended and folded, copied as they stand; requires a line just ended.
    void LignesEntieres(const std::string& AOctets) {
        Octets += AOctets;
        FDebutLigne = Octets.size();
    }
    // Ends the current line, folding it first when it is too long.
    void FinLigne();
    // The longest physical line, in octets, CRLF left out.
    static constexpr size_t cLongueurMax = 75;
    // A standard string: a calendar is appended to millions of times, a QByteArray's
    // appends cost several times more.
    std::string Octets;

private:
    void Plier();
    size_t FDebutLigne = 0;  // offset in Octets where the current line starts

    void Ajouter(QStringView APiece);
    void Ajouter(const QByteArray& APiece) { Octets.append(APiece.constData(), size_t(APiece.size())); }
    // A literal's length is known: no strlen on each of the run's millions of pieces.
    template <size_t N>
    void Ajouter(const char (&APiece)[N]) {
        Octets.append(APiece, N - 1);
    }
    void Ajouter(const std::string& APiece) { Octets += APiece; }
    void Ajouter(uint32_t ANombre);
};

// The entries an export from a list takes; the planning's exporter takes the list of numbers.
class TListeExportIcal {
public:
    virtual ~TListeExportIcal() = default;
};

class TListeExportIcalOV : public TListeExportIcal {
public:
    explicit TListeExportIcalOV(std::vector<uint32_t> ANumeros) : FListeAExporter(std::move(ANumeros)) {}
    // Positions of the resource-relation table's sort index (from 1), or students' numbers.
    std::vector<uint32_t> FListeAExporter;
};

class TExportIcal {
public:
    virtual ~TExportIcal() = default;
    // One calendar per entry of the list; false when nothing could be written.
    virtual bool GenererICAL(const TListeExportIcal& AListeAExporter, TypeOptionsFiltreCours AFiltreCours,
                             bool ANomFichierAvecUID, bool ANomFichierAvecCleUnique) = 0;
};

// One calendar: its main resource (or student) and the resources whose courses it shows.
struct TypeRessourceGrille {
    uint32_t RangRelationRessource = 0;
    uint32_t NumeroRessourcePrincipale = 0;
    std::vector<uint32_t> RessourcesUtiles;
};
using TypeRessourcesParGrille = std::vector<TypeRessourceGrille>;

// The wait window's texts.
ORV_RESOURCESTRING(ExportIcal_RS_AttenteEleves,
                   u"Export des emplois du temps des étudiants au format iCal en cours");
ORV_RESOURCESTRING(ExportIcal_RS_AttenteProfesseurs,
                   u"Export des emplois du temps des enseignants au format iCal en cours");
ORV_RESOURCESTRING(ExportIcal_RS_AttenteClasses,
                   u"Export des emplois du temps des promotions au format iCal en cours");
ORV_RESOURCESTRING(ExportIcal_RS_AttenteSalles,
                   u"Export des emplois du temps des salles au format iCal en cours");

class TExportIcalOV : public TExportIcal {
public:
    // The renderings stay the caller's and must outlive the exporter.
    TExportIcalOV(TBaseXiOV& ABase, TypeDomaine ADomaine, const TRenduCoursOV& ARenduEvenement,
                  const TRenduCoursOV& ARenduCours, const QString& ARepertoire, bool AAvecDateCreation,
                  bool AGestionFuseauHoraire, bool AIgnorerCalendrierVide);

    // One file per number that is a resource, in the array's order. False, writing
    // nothing, when the folder cannot be created. Raises on a time the zone refuses or a
    // file that cannot be created (files already written stay).
    bool GenererICALTableauRessource(const std::vector<uint32_t>& ARessources,
                                     TypeOptionsFiltreCours AFiltreCours, bool ANomFichierAvecUID,
                                     bool ANomFichierAvecCleUnique);
    // One file per position of the list in the resource-relation table's sort index: the
    // calendar of the relation's second resource, or with impRegrouperRessourcesMemeClasse one
    // calendar per first resource holding the courses of its rows' resources; students: one
    // per number. Cancelled courses follow impAvecCoursAnnules. Raises EInvalidCast for a list
    // of another class; otherwise as GenererICALTableauRessource.
    bool GenererICAL(const TListeExportIcal& AListeAExporter, TypeOptionsFiltreCours AFiltreCours,
                     bool ANomFichierAvecUID, bool ANomFichierAvecCleUnique) override;
    // The calendars of the entries (positions as GenererICAL, students' numbers for students)
    // as texts, without files or wait window: ASortie receives the distinct texts in ordinal
    // order. One event table serves every calendar of the call. False when empty calendars
    // are ignored and no event was written at all.
    bool GenererFluxICAL(const std::vector<uint32_t>& AEntrees, TypeOptionsFiltreCours AFiltreCours,
                         QStringList& ASortie);
    // The wait window's text for a run whose first entry is APremier (a student's number for
    // students); empty for groups, TD parts and options.
    QString TitreAttenteExport(uint32_t APremier) const;

    // The calendar's text for the main resource and its useful resources.
    QString ConstruireCalendrier(uint32_t ARessourcePrincipale, const std::vector<uint32_t>& AUtiles);
    // The same, as the bytes of its file.
    std::string ConstruireOctetsCalendrier(uint32_t ARessourcePrincipale,
                                           const std::vector<uint32_t>& AUtiles);
    // The resources whose courses a calendar shows, by the rules of the filter.
    std::vector<uint32_t> ListerRessourcesUtiles(uint32_t ARessource, TypeOptionsFiltreCours AFiltre) const;
    // The file name of the main resource (cleaned, with ".ics").
    QString NomFichierGenere(uint32_t ARessource) const;
    // The resource's key: its display text, its parts separated by ASeparateur.
    QString StrRessource(uint32_t ARessource, const QString& ASeparateur) const;
    // A student's key: name and first name, then ASeparateur and the birth date when known.
    QString StrEleve(uint32_t AEleve, const QString& ASeparateur) const;
    // The resources a student belongs to that have a course on the export's weeks, in the
    // order of the student's relations.
    std::vector<uint32_t> RessourcesDeLEleve(uint32_t AEleve) const;
    // An event text of a course, or of a cancellation with AAnnulation: title mode
    // (SUMMARY) or detail mode (DESCRIPTION), from the resources on ASemaines. The text as
    // the planning holds it, not escaped; each piece of a detail ends with a line break.
    QString TexteCours(const TRenduCoursOV& ARendu, uint32_t ACours, bool ATitre, TypeDomaine ASemaines,
                       bool AAnnulation = false) const;

    // Cancelled courses are exported (the automatic run sets it from its filter).
    bool FAvecCoursAnnules = false;
    // The numbers are students': each calendar shows the courses of the resources the
    // student belongs to, on the days the student belongs to them.
    bool FEstEleve = false;
    // The clock of DTSTAMP, the creation date and the product's year; the system's.
    std::function<TDateTime()> Horloge = [] { return Now(); };
    // The zone of the UTC conversion; the system's.
    QTimeZone Fuseau = QTimeZone::systemTimeZone();
    // Confines each file to the folder (empty: refused); nil takes the name as it stands.
    std::function<QString(const QString& ARepertoire, const QString& ANom)> Confiner;
    // The files written by the last run, in order.
    QStringList FichiersEcrits;

private:
    // The calendars of relation positions; AMembresDiplome: a degree group none of whose parts
    // is an extract shows its parts' courses too.
    TypeRessourcesParGrille GrillesDesPositions(const std::vector<uint32_t>& APositions,
                                                TypeOptionsFiltreCours AFiltreCours,
                                                bool AMembresDiplome) const;
    TypeOptionsFiltreCours FiltrePourRessource(uint32_t ARessource,
                                               TypeOptionsFiltreCours AFiltreCours) const;
    // Writes the calendars behind the wait window (students: their resources found here).
    bool EcrireCalendriers(TypeRessourcesParGrille& AGrilles);
    void AjouterEvenements(TLignesIcal& ALignes, const std::vector<uint32_t>& AUtiles);
    // AUtile: the rank of the resource among the calendar's useful resources.
    void AjouterEvenementCours(TLignesIcal& ALignes, uint32_t ACours, uint32_t ASemaine, size_t AUtile);
    // The calendar built into FSortie.
    void ConstruireDansSortie(uint32_t ARessourcePrincipale, const std::vector<uint32_t>& AUtiles);
    // Marks the event of the course (or cancellation) on the week as written in the current
    // calendar; false when it already was.
    bool MarquerEcrit(uint32_t ACours, uint32_t ASemaine, bool AAnnulation);
    // The main resource's key: the student's or the resource's.
    QString ClePrincipale(uint32_t ANumero) const;
    void AjouterEvenementAnnulation(TLignesIcal& ALignes, uint32_t AAnnulation, TypeDomaine ASemaines);
    void AjouterEvenementFerie(TLignesIcal& ALignes, uint32_t AFerie);
    // The LOCATION line of the event's rooms, when the event rendering shows rooms.
    struct TListesEvenement;
    void AjouterLieu(TLignesIcal& ALignes, const TListesEvenement& AListes);
    QString TexteLieu(const TListesEvenement& AListes) const;
    // A text's value, escaped, in UTF-8; empty when blank: a blank text writes no line.
    static QByteArray OctetsNonBlancs(const QString& ATexte);
    QString Identifiant(uint32_t ARessource) const;
    const QByteArray& DebutOuFin(int32_t APlace, int32_t ADuree, uint32_t ASemaine, bool AFin) const;
    struct THorairesPlace;
    // The place's slot in the table, nil out of it.
    THorairesPlace* HorairesPlace(int32_t APlace, uint32_t ASemaine) const;
    // The date (no time) of a place of the week in a week.
    TDateTime JourDeLaPlace(int32_t APlace, uint32_t ASemaine) const;
    QString CalculerDebutOuFin(int32_t APlace, int32_t ADuree, uint32_t ASemaine, bool AFin) const;
    TDateTime DateSemaine(int AJour, uint32_t ASemaine) const;

    TBaseXiOV& FBase;
    TypeDomaine FDomaine;
    const TRenduCoursOV& FRenduEvenement;
    const TRenduCoursOV& FRenduCours;
    QString FRepertoire;
    bool FAvecDateCreation;
    bool FGestionFuseauHoraire;
    bool FIgnorerCalendrierVide;
    bool FNomFichierAvecUID = false;
    bool FNomFichierAvecCleUnique = true;
    uint32_t FNumeroRessourcePrincipale = 0;
    // The current calendar's DTSTAMP and its main resource's identifier, for its UIDs.
    QByteArray FHorodatage;
    QByteArray FIdentifiantPrincipal;
    // The events written for the current calendar: by course, the calendar that last wrote
    // it and the weeks written there (bit w), so that a calendar starts afresh by a new
    // number rather than by emptying a table; cancellations, rare, in a set.
    struct TCoursEcrit {
        uint32_t Calendrier = 0;
        uint64_t Semaines = 0;
    };
    std::vector<TCoursEcrit> FCoursEcrits;
    std::set<std::pair<uint32_t, uint32_t>> FAnnulationsEcrites;
    uint32_t FCalendrier = 0;
    size_t FEvenementsEcrits = 0;
    // A student's relations with each useful resource, for the current calendar.
    struct TRelationsUtile {
        // A relation without dates holds every day: no day to work out.
        bool Toujours = false;
        std::vector<const TypeRelationRessourceEleve*> Relations;
    };
    std::vector<TRelationsUtile> FRelationsEleve;
    // The current calendar's bytes; one buffer for the whole run.
    std::string FSortie;
    // Course → the weeks the main resource takes part in it, for the current calendar.
    std::unordered_map<uint32_t, TypeDomaine> FSemainesPrincipale;
    // The resources of the last event asked for, by genre in the texts' order, and its rooms
    // by number.
    struct TListesEvenement {
        bool Lue = false;
        uint32_t Cours = 0;
        TypeDomaine Semaines;
        bool Annulation = false;
        std::array<std::vector<uint32_t>, 6> ParGenre;
        std::vector<uint32_t> Salles;
        // Its rank among the run's lists; -1 for lists made outside a run.
        int32_t Rang = -1;
    };
    const TListesEvenement& ListesEvenement(uint32_t ACours, TypeDomaine ASemaines, bool AAnnulation) const;
    // The run's lists of a course on the weeks; nil when the course has too many relations.
    const TListesEvenement* ListesEvenementSerie(uint32_t ACours, TypeDomaine ASemaines) const;
    void RepartirRessources(const TCardinalDynArray& ARessources, TListesEvenement& AListes) const;
    // TexteCours from the lists of the course on ASemaines, escaped, in UTF-8, empty when blank; the
    // bytes stay until the next call.
    const QByteArray& TexteCoursDesListes(const TListesEvenement& AListes, const TRenduCoursOV& ARendu,
                                          uint32_t ACours, bool ATitre, TypeDomaine ASemaines) const;
    mutable TListesEvenement FListes;
    // In students' calendars, an event's lines after the calendar's identifier are the same
    // in every calendar that holds the course on the week.
    struct TFinEvenement {
        uint32_t Semaine;
        std::string Octets;
    };
    // For a run: each course's LAST-MODIFIED value and relations, read once, as (resource,
    // weeks), the lists already made from them by the relations they hold (bit i for
    // relation i), and its events' ends in students' calendars.
    struct TCoursSerie {
        bool Lu = false;
        QByteArray Modification;
        std::vector<std::pair<uint32_t, TypeDomaine>> Relations;
        std::vector<std::pair<uint64_t, uint32_t>> Listes;
        std::vector<TFinEvenement> FinsEvenements;
    };
    // By course number.
    mutable std::vector<TCoursSerie> FCoursSerie;
    TCoursSerie& CoursSerie(uint32_t ACours) const;
    // A resource's courses with their weeks, and whether one falls on the export's weeks;
    // kept for a run, where students share their resources.
    struct TCoursRessource {
        TypeEnsembleCardinalDomaine Cours;
        bool SurLaPeriode = false;
        // Index w: the numbers of the courses on week w of the export, in the order of Cours.
        std::vector<std::vector<uint32_t>> ParSemaine;
    };
    mutable std::unordered_map<uint32_t, TCoursRessource> FCoursRessources;
    const TCoursRessource& CoursDeRessource(uint32_t ARessource) const;
    // The period's texts of the calendars' heads, the same for the whole run.
    struct TTextesPeriode {
        bool Lus = false;
        QString CalStart, CalEnd, PeriodeCourte, PeriodeLongue, Semaines;
    };
    TTextesPeriode FTextesPeriode;
    // The resources' keys a student's calendar name shows, for a run.
    mutable std::unordered_map<uint32_t, QString> FClesRessources;
    mutable std::deque<TListesEvenement> FListesSerie;
    // For a run: an event's texts, the same in every calendar that holds the course, by
    // (lists' rank, teacher left out of a title, kind of text).
    mutable std::unordered_map<uint64_t, QByteArray> FTextesSerie;
    mutable QByteArray FTexteHorsSerie;
    void OublierSerie();
    // Resource names as a rendering shows them, by (rendering, content, number).
    mutable std::unordered_map<uint64_t, QString> FNomsRendus;
    // Start and end values of a place of the week in a week: the start, and the ends by
    // duration; the table is by week, then place.
    struct THorairesPlace {
        QByteArray Debut;
        std::vector<std::pair<int32_t, QByteArray>> Fins;
    };
    mutable std::vector<THorairesPlace> FHoraires;
    // The date of each place of the week in each week, in the same order.
    mutable std::vector<TDateTime> FJours;
    mutable int32_t FPlacesSemaine = 0;
    mutable QByteArray FHoraireHorsTable;
    bool FDansUneSerie = false;
    // One event table for every calendar of a call, keyed by (number, week, main resource,
    // cancellation).
    bool FTablePartagee = false;
    std::set<std::array<uint32_t, 4>> FEvenementsPartages;
};

}  // namespace orv
