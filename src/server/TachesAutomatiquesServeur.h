// The main window's scheduled work, without the window: the periodic backup and the
// daily archive of the served base, and the automatic text exports and imports, iCal
// exports, SQL export and export to the marks product, each on a timer of its own armed
// from the base's tasks block. The administration window shows these timers; it does not
// own them.
//
// Main thread only.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/InfosTransaction.h"
#include "foundation/runtime/Minuterie.h"
#include "foundation/runtime/ResourceString.h"
#include "model/parameters/ParametresTaches.h"
#include "services/registry/InstanciateurBaseServeur.h"

namespace orv {

class TNetBase;

ORV_RESOURCESTRING(TachesAutomatiquesServeur_RS_ExecutionAbsente,
                   u"%s automatique (%s) : rien ne l'exécute sur ce serveur, elle est ignorée.");
ORV_RESOURCESTRING(TachesAutomatiquesServeur_RS_ExportTexte, u"Export texte");
ORV_RESOURCESTRING(TachesAutomatiquesServeur_RS_ImportTexte, u"Import texte");
ORV_RESOURCESTRING(TachesAutomatiquesServeur_RS_ExportICAL, u"Export iCal");
ORV_RESOURCESTRING(TachesAutomatiquesServeur_RS_ExportSQL, u"Export SQL");
ORV_RESOURCESTRING(TachesAutomatiquesServeur_RS_ExportSemravel, u"Export vers le logiciel de notes");
ORV_RESOURCESTRING(TachesAutomatiquesServeur_RS_Ignore, u"Tâche ignorée");
ORV_RESOURCESTRING(TachesAutomatiquesServeur_RS_ClotureAbsente,
                   u"Clôture automatique des semaines écoulées : le service des paramètres de temps "
                   u"n'est pas disponible, rien n'est clôturé.");

// T = today's date plus the time of day of AHeure; T + 1 day when T is not later than
// AMaintenant.
TDateTime ProchaineEcheanceJournaliere(TDateTime AHeure, TDateTime AMaintenant);
// The timer interval in ms from AMaintenant to AEcheance, at least 1 and at most
// cIntervalleMaximumMs (a later due time is reached by re-arming at the tick).
int32_t IntervalleJusqua(TDateTime AEcheance, TDateTime AMaintenant);
// Hours of an export interval in ms, bounded the same way.
int32_t IntervalleHeures(int32_t AHeures);
// The longest interval a timer takes (about 24.8 days).
inline constexpr int32_t cIntervalleMaximumMs = 0x7FFFFFFF;
// The search time-out's interval: 30 minutes.
inline constexpr int32_t cIntervalleTimerRecherche = 1800000;
// A run serves the clients while its file is read or its lines are applied: a tick that
// comes meanwhile waits this long and tries again, so that runs never overlap.
inline constexpr int32_t cReessaiPendantUneExecutionMs = 1000;

class TTachesAutomatiquesServeur : public TObjetInterfacable,
                                   public virtual IReplanificationSauvegardes,
                                   private IEcouteurMinuterie {
    ORV_INTERFACES(TObjetInterfacable, IReplanificationSauvegardes)
public:
    // The timers' tags: the backup and archive handler tells its two timers apart by them.
    enum : int32_t { cTagSauvegarde = 1, cTagArchivage = 2 };
    // The timers ProgrammerTachesAutomatiques re-arms: 17 imports, 16 exports, 11 iCal,
    // SQL and the marks product.
    static constexpr int32_t cNombreTimersAutomatiques =
        cNombreImportsAscii + cNombreExportsAscii + cNombreExportsICAL + 2;

    // Timers and clock from AMinuteries (the system's when nil), all created disabled.
    explicit TTachesAutomatiquesServeur(IFabriqueMinuteries* AMinuteries = nullptr);
    ~TTachesAutomatiquesServeur() override;

    // --- what the program plugs in; unset ones reach the served base (number 0)
    // The tasks block of the served base; nil without one.
    std::function<TParametresTaches*()> Parametres;
    // A planning is in service with a loaded base (the refresh runs only then).
    std::function<bool()> PlanningEnService;
    // One backup (true) or archive (false) of the served base, its folders confined.
    std::function<bool(bool ASauvegarde)> EffectuerSauvegardeOuArchivage;
    // Told after each read of the served base, once its timers are armed.
    std::function<void()> ApresLecture;
    // The search time-out ran out: the start-up sequence stops searching for the controller.
    std::function<void()> SuspendreRecherche;
    // The base a tick's work runs on in the server's own name; nil without one.
    std::function<TBaseXi*()> BaseServie;
    // Told once a tick stored the next backup or archive date (the window redisplays).
    std::function<void()> EcheancesStockees;

    // --- IReplanificationSauvegardes: called after each read of the served base
    // Followed unless the tasks read their parameters elsewhere (Parametres).
    void SuivreBaseChargee(TNetBase* ABase) override;
    void ReplanifierSauvegarde(bool ABaseChargee) override;
    void ReplanifierArchivage(bool ABaseChargee) override;

    // Re-arm the backup (archive) timer. A missed due time is run at once and its new date
    // stored, whatever ASansEnregistrer says (a read that kept the old date would run it
    // again at every start).
    void ProgrammerTimerSauvegarde(bool ASansEnregistrer);
    void ProgrammerTimerArchivage(bool ASansEnregistrer);
    // Re-arm one timer from its kind's parameters.
    void ProgrammerExportAutoASCII(TypeExportAsciiAutomatique AType);
    void ProgrammerImportAutoASCII(TypeImportAsciiAutomatique AType);
    void ProgrammerExportAutoICAL(TypeGenreRessourceGrilleImp AType);
    void ProgrammerExportAutoSQL();
    void ProgrammerExportAutoSemravel();
    // The 17 imports, 16 exports, 11 iCal, SQL and marks-product timers, in that order.
    void ProgrammerTachesAutomatiques();
    // The immediate refresh: while a planning is in service, ProgrammerTachesAutomatiques,
    // and the backup and archive timers re-armed when their settings changed.
    void Rafraichir();
    // The planning is closed: backup and archive timers off.
    void Desarmer();

    // The backup and archive tick, told apart by the timer's tag.
    void TimerSauvegardesEtArchivagesTimer(int32_t ATag);
    // The search time-out's tick: the timer is disabled and SuspendreRecherche told.
    // The timer is made disabled and nothing in the program enables it.
    void TimerRechercheTimer();
    // The link's own communication with the controller is ready: no time-out any more.
    void ArreterTimerRecherche() { FTimerRecherche->SetActif(false); }

    // Follows the served base's commits (each may have changed the tasks block) with a
    // refresh right after; nil stops following. The base must outlive the following or be dropped here.
    void SuivreBase(TNetBase* ABase);

    const IMinuterie& TimerSauvegarde() const { return *FTimerSauvegarde; }
    const IMinuterie& TimerArchivage() const { return *FTimerArchivage; }
    const IMinuterie& TimerRecherche() const { return *FTimerRecherche; }
    const IMinuterie& TimerExportAutoASCII(TypeExportAsciiAutomatique AType) const;
    const IMinuterie& TimerImportAutoASCII(TypeImportAsciiAutomatique AType) const;
    const IMinuterie& TimerExportAutoICAL(TypeGenreRessourceGrilleImp AType) const;
    const IMinuterie& TimerExportAutoSQL() const;
    const IMinuterie& TimerExportAutoSemravel() const;
    // The due times the backup and archive timers are armed for.
    // The tasks block the timers read; nil without one.
    TParametresTaches* Bloc();
    TDateTime EcheanceSauvegarde() const { return FEcheanceSauvegarde; }
    TDateTime EcheanceArchivage() const { return FEcheanceArchivage; }
    // How many timers were (re)started since creation: nothing changed, nothing restarts.
    int64_t NombreRearmements() const { return FRearmements; }

private:
    // A timer and the parameters it was last armed from.
    struct TTimerAutomatique {
        std::unique_ptr<IMinuterie> Timer;
        bool Connu = false;
        bool Actif = false;
        TypeFrequenceImportExport Frequence = TypeFrequenceImportExport::FE_Fermeture;
        TDateTime Heure = 0;
        int32_t Intervalle = 0;
        TDateTime Echeance = 0;  // at a fixed time: the due time armed for; 0 otherwise
    };
    enum : int32_t {
        cPremierImport = 0,
        cPremierExport = cPremierImport + cNombreImportsAscii,
        cPremierICAL = cPremierExport + cNombreExportsAscii,
        cIndexSQL = cPremierICAL + cNombreExportsICAL,
        cIndexSemravel = cIndexSQL + 1,
    };

    TBaseXi* BaseDesTaches();
    TDateTime Maintenant() { return FMinuteries->Maintenant(); }
    bool Sauvegarder(bool ASauvegarde);
    // Arms the timer by the rule of the automatic work; AForcer re-arms even when
    // nothing changed (a tick). Unchanged parameters of an armed timer leave it running:
    // this runs at every refresh, and restarting would put a regular interval off for ever.
    // A fixed time is due next after AEcheanceServie too (the due time a tick served; 0).
    void Armer(TTimerAutomatique& ATimer, bool AActif, TypeFrequenceImportExport AFrequence, TDateTime AHeure,
               int32_t AIntervalle, bool AForcer, TDateTime AEcheanceServie);
    void TickAutomatique(int32_t AIndex);
    // Every timer's tick, sent on by the timer.
    void Tick(IMinuterie& AMinuterie) override;
    // The one place new due dates are stored (see the .cpp).
    void StockerParametres(const TypeParametresSauvegarde* ASauvegarde,
                           const TypeParametresArchivage* AArchivage);
    void JournaliserAbsence(const QString& AQuoi, const QString& AGenre);
    template <class I, class F>
    void ExecuterOuJournaliserAbsence(const QString& ACategorie, const QString& AQuoi, const QString& AGenre,
                                      F&& ATravail);
    void SurTransaction(ITransactionBase* ATransaction, TypeEvenementTransaction ACode);

    IFabriqueMinuteries* FMinuteries;
    std::unique_ptr<IMinuterie> FTimerSauvegarde;
    std::unique_ptr<IMinuterie> FTimerArchivage;
    std::unique_ptr<IMinuterie> FTimerRecherche;  // tag 0
    // The refresh a commit asks for, run once the commit is over (never inside it).
    std::unique_ptr<IMinuterie> FTimerRafraichir;
    std::array<TTimerAutomatique, cNombreTimersAutomatiques> FTimers;
    TDateTime FEcheanceSauvegarde = 0;
    TDateTime FEcheanceArchivage = 0;
    // The block's settings the backup and archive timers were last armed from.
    TypeParametresSauvegarde FSauvegardeVue;
    TypeParametresArchivage FArchivageVue;
    bool FSauvegardeProgrammee = false;
    bool FArchivageProgramme = false;
    bool FEnCours = false;          // a refresh or a tick is under way
    TDateTime FEcheanceServie = 0;  // during a tick at a fixed time: the due time it serves
    int64_t FRearmements = 0;
    TNetBase* FBaseSuivie = nullptr;  // not owned
};

}  // namespace orv
