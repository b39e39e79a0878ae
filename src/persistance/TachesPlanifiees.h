// Scheduled tasks: periodic work run on the main thread without a scheduler thread.
// A task has a start date, a period and an active flag; it is driven by its own timer
// (timer mode) or by the idle service of scheduled tasks, which the message loop runs
// whenever its queue is empty (service mode). Runs fall on the grid start + k x period;
// runs missed while the program was busy are skipped, never replayed.
//
// A backup task runs a list of savable objects and retries every 10 seconds while it
// is not allowed to save. The compaction task is a backup task that is its own
// savable: it measures the file of one open base and, when the file has grown past a
// percentage or a number of bytes over its reference size, has the base rewrite its
// file whole, which drops the commands appended since the last full write.
//
// Also here: the keeper of the program's global pointers to open bases, which the list
// of open bases tells when it creates or frees a base.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/application/ServicesApplication.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Minuterie.h"
#include "foundation/runtime/MulticastEvent.h"
#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/types/Duree.h"
#include "foundation/types/Resultat.h"

namespace orv {

class TFichierReseau;
class TStream;
class TBaseXi;

ORV_RESOURCESTRING(TachesPlanifiees_RS_ErreurSauvegarde, u"Erreur de Sauvegarde");
ORV_RESOURCESTRING(TachesPlanifiees_RS_Detail, u"Détail :");
ORV_RESOURCESTRING(TachesPlanifiees_RS_TitreErreurSauvegarde, u"TTacheSauvegarde.TraiterErreurSauvegarde");
ORV_RESOURCESTRING(TachesPlanifiees_RS_TailleInitiale, u"Taille initiale %d ko");
ORV_RESOURCESTRING(TachesPlanifiees_RS_TailleDeclenchement, u" Taille déclenchement %d ko");
ORV_RESOURCESTRING(TachesPlanifiees_RS_TailleCompactee, u" Taille compactée %d ko");
ORV_RESOURCESTRING(TachesPlanifiees_RS_CompactageBase, u"Compactage Base");
ORV_RESOURCESTRING(TachesPlanifiees_RS_CompactageEchoue,
                   u"Le compactage de la base %d a échoué : son fichier n'a pas pu être réécrit, "
                   u"il reste tel qu'il était.");
ORV_RESOURCESTRING(TachesPlanifiees_RS_TacheNonImplementee, u"Tâche n'implémentant pas ITachePlanifiee");
ORV_RESOURCESTRING(TachesPlanifiees_RS_ErreurService, u"Erreur de TServiceTachesPlanifiees");
ORV_RESOURCESTRING(TachesPlanifiees_RS_NomService, u"TSingletonTachesPlanifiees");

// --- Clock ---

// The date-time source of the tasks (Now by default). Tests put a clock of their own
// and get the former one back; an empty function restores Now.
using TypeHorlogeTaches = std::function<TDateTime()>;
TypeHorlogeTaches DefinirHorlogeTaches(TypeHorlogeTaches horloge);
TDateTime MaintenantTaches();

// --- The open bases, as the tasks reach them ---
//
// The compaction task measures and rewrites one base of the list of open bases. The
// list of open bases, the persisted base and its file object offer these operations
// under these names; the list registers itself with DefinirListeNetBasesTaches. While
// none is registered every base is absent (size 0, nothing compacted).

// The file object of a persisted base.
class IFichierNetBaseTaches {
public:
    // The open network file; nil when no file is open.
    virtual TFichierReseau* GetFichierReseau() = 0;

protected:
    ~IFichierNetBaseTaches() = default;
};

// A persisted base.
class INetBaseTaches {
public:
    // The base's file object; nil when it has none.
    virtual IFichierNetBaseTaches* GetFichierNetBase() = 0;
    // Writes the whole base (no command sections) to AFlux, or to the base's own file
    // when AFlux is nil; no progress indicator. Written to its own file, the base never
    // rewrites it in place: the new file is written beside it, flushed to disk and
    // renamed over it, and the open file follows the new one. Every failure raises
    // (EExceptionEcritureFichier carrying "Erreur écriture base") and leaves the old file
    // there and whole; returning means the base was written.
    virtual void EcrireBase(TStream* AFlux) = 0;

protected:
    ~INetBaseTaches() = default;
};

// The list of open bases.
class IListeNetBasesTaches {
public:
    // The persisted base of that number; nil when the number holds none.
    virtual INetBaseTaches* NetBaseDeNumero(int ANumero) = 0;

protected:
    ~IListeNetBasesTaches() = default;
};

// Registers the list (not owned; nil to withdraw it); answers the former one.
IListeNetBasesTaches* DefinirListeNetBasesTaches(IListeNetBasesTaches* liste);

// --- Tasks ---

struct ITachePlanifiee : virtual IInterface {
    ORV_INTERFACE_ID("{F1DF3CB4-DF40-464E-8101-F9A0A39EEBBA}");
    // Runs the work when the task is active and due, then moves the next run to the
    // first grid point after now (or deactivates a single-run task). AErreur: the
    // work's error, nil otherwise.
    virtual void Executer(Ref<IErreur>& AErreur) = 0;
    virtual TDateTime GetDateDebut() = 0;
    // Sets the start date and the next run to the same value; 0 means not scheduled.
    virtual void SetDateDebut(TDateTime ADate) = 0;
    virtual bool GetActive() = 0;
    virtual void SetActive(bool AActive) = 0;
    virtual bool GetExecutionImmediate() = 0;
    // True: active, single run, starting now.
    virtual void SetExecutionImmediate(bool AImmediate) = 0;
    virtual bool GetExecutionUnique() = 0;
    // True: zero period, then active.
    virtual void SetExecutionUnique(bool AUnique) = 0;
    virtual TypeDuree GetPeriode() = 0;
    // The zero duration (or any duration not above zero) means a single run.
    virtual void SetPeriode(TypeDuree APeriode) = 0;
    // The work itself, at once, without the schedule test.
    virtual void ExecuterTache(Ref<IErreur>& AErreur) = 0;
};

// Fired on the task's events manager when a timer-driven run answers an error.
struct TErreurTachePlanifiee : TMethode<void(ITachePlanifiee* ATachePlanifiee, IErreur* AErreur)> {
    using TMethode::TMethode;
};

// A scheduled task. Built without self-freeing: its creator owns it (Possede<T>).
// Timer mode: its own timer ticks on the main thread's loop. Service mode: it is
// registered with the calling thread's list of the scheduled-tasks service for its
// life. Main thread only.
class TCustomTachePlanifiee : public TObjetInterfacable,
                              public virtual ITachePlanifiee,
                              public IEcouteurMinuterie {
    ORV_INTERFACES(TObjetInterfacable, ITachePlanifiee)
public:
    // A nil manager makes the task create (and free) its own. Timers come from AMinuteries,
    // the system's when nil.
    TCustomTachePlanifiee(TMulticastEventsManager* AGestionnaire, bool AParService,
                          IFabriqueMinuteries* AMinuteries = nullptr);
    ~TCustomTachePlanifiee() override;

    void Executer(Ref<IErreur>& AErreur) override;
    TDateTime GetDateDebut() override { return FDateDebut; }
    // An active timer-mode task is programmed again from the new date.
    void SetDateDebut(TDateTime ADate) override;
    bool GetActive() override { return FActive; }
    void SetActive(bool AActive) override;
    bool GetExecutionImmediate() override { return FExecutionImmediate; }
    void SetExecutionImmediate(bool AImmediate) override;
    bool GetExecutionUnique() override { return FExecutionUnique; }
    void SetExecutionUnique(bool AUnique) override;
    TypeDuree GetPeriode() override { return FPeriode; }
    void SetPeriode(TypeDuree APeriode) override { FPeriode = APeriode; }
    void ExecuterTache(Ref<IErreur>& AErreur) override = 0;

    // The timer's tick: Executer, program the next tick, fire TErreurTachePlanifiee
    // when the run answered an error. Never raises: what escapes goes to the
    // application's handler of unhandled exceptions.
    void TimerTache();

    TDateTime GetProchaineExecution() const { return FProchaineExecution; }
    bool GetParService() const { return FParService; }
    TMulticastEventsManager& GestionnaireEvenements() { return *FGestionnaireEvenements; }
    // The task's timer; nil in service mode.
    const IMinuterie* Timer() const { return FTimer.get(); }

    // The timer's interval for a delay: the delay plus a margin of 5 % (at most a
    // minute) so that the tick falls after the due time; at most the longest interval
    // a timer takes (a later tick finds the task not yet due and programs again).
    static int IntervalleTimer(TypeDuree ADelai);

protected:
    // Told of an exception of the work; it goes no further. Empty here.
    virtual void TraiterException(const std::exception& AException);
    // The task's timer ticks: TimerTache.
    void Tick(IMinuterie& AMinuterie) override;
    IFabriqueMinuteries& Minuteries() { return *FMinuteries; }
    // The period when it is above zero, else the zero duration.
    TypeDuree PeriodeEffective() const;

private:
    void ProgrammerTimer();

    bool FLibererGestionnaire;  // the events manager was made here and is freed here
    TMulticastEventsManager* FGestionnaireEvenements;
    TDateTime FDateDebut = 0;           // 0 = not scheduled
    TDateTime FProchaineExecution = 0;  // 0 at creation
    bool FActive = false;
    bool FExecutionImmediate = false;
    bool FExecutionUnique = false;
    TypeDuree FPeriode = DureeNulle;  // zero = a single run
    IFabriqueMinuteries* FMinuteries;
    std::unique_ptr<IMinuterie> FTimer;  // timer mode only
    bool FParService;
};

// An object a backup task saves.
struct ISauvegardable : virtual IInterface {
    ORV_INTERFACE_ID("{4387CE47-7CEF-4FB0-A376-91D92DF5A671}");
    // Told that its Sauvegarder raised, with the exception's message.
    virtual void SignalerEchec(const QString& AMessage) = 0;
    virtual void Sauvegarder(Ref<IErreur>& AErreur) = 0;
};

struct ITachePlanifieeSauvegarde : virtual IInterface {
    ORV_INTERFACE_ID("{8A85139F-A79C-44A6-822C-35EC495268D9}");
    virtual bool PossedeSauvegardables() = 0;
};

// A task that saves a list of savables. While it may not save, a run is retried every
// 10 seconds (timer mode) until one saves or the task is deactivated. A run never
// answers an error: its errors, gathered under "Erreur de Sauvegarde", go to
// SignalerErreur.
class TTacheSauvegarde : public TCustomTachePlanifiee, public virtual ITachePlanifieeSauvegarde {
    ORV_INTERFACES(TCustomTachePlanifiee, ITachePlanifieeSauvegarde)
public:
    static constexpr int DelaiRelanceMs = 10000;

    TTacheSauvegarde(TMulticastEventsManager* AGestionnaire, bool AParService,
                     IFabriqueMinuteries* AMinuteries = nullptr);
    ~TTacheSauvegarde() override;

    void SetActive(bool AActive) override;
    void ExecuterTache(Ref<IErreur>& AErreur) override;

    // Appends the savable (held) unless it is listed; answers whether it was appended.
    bool AjouterSauvegardable(ISauvegardable* ASauvegardable);
    // One backup run; also the retry timer's tick. An exception of a savable is told
    // to it (SignalerEchec), ends the run and reaches the caller.
    void Sauvegarder();
    bool PossedeSauvegardables() override { return !FSauvegardables.empty(); }
    // Runs a retry that is pending (timer mode), or the task (service mode).
    virtual void SauvegarderSiEnAttente();

    int GetNbSauvegardes() const { return FNbSauvegardes; }
    // The retry timer; nil in service mode.
    const IMinuterie* TimerRelance() const { return FTimerRelance.get(); }

    // The error's message, then, when it has sub-results, an empty line, "Détail :",
    // an empty line and one line per result of its whole tree.
    static QString TexteErreur(IErreur* AErreur);

protected:
    // Told of the errors of a run. Empty here.
    virtual void SignalerErreur(IErreur* AErreur);
    virtual bool PeutSauvegarder() { return true; }
    // The retry timer ticks: Sauvegarder; the task's own timer as the base class says.
    void Tick(IMinuterie& AMinuterie) override;
    // Without holding it: a task listing itself must not keep itself alive.
    bool AjouterSauvegardable(ISauvegardable* ASauvegardable, bool ATenir);

private:
    struct TEntree {
        ISauvegardable* Sauvegardable;
        Ref<ISauvegardable> Tenue;  // empty for the task itself
    };
    std::vector<TEntree> FSauvegardables;
    int FNbSauvegardes = 0;                     // runs that saved
    std::unique_ptr<IMinuterie> FTimerRelance;  // timer mode only
};

// Compacts the file of one open base when it has grown too much since its reference
// size: more than APourcentage per cent of it, or more than ASeuil bytes over it.
// Timer mode; created inactive.
class TTacheCompactage : public TTacheSauvegarde, public virtual ISauvegardable {
    ORV_INTERFACES(TTacheSauvegarde, ISauvegardable)
public:
    TTacheCompactage(TMulticastEventsManager* AGestionnaire, int ANumeroBase, int AMinutes, int APourcentage,
                     int ASeuil);

    // Activation starts the grid one period from now and measures the reference size;
    // deactivation forgets the reference.
    void SetActive(bool AActive) override;
    void SauvegarderSiEnAttente() override;

    // Suspensions nest; the counter never goes below 0.
    void Suspendre(bool ASuspendre);
    bool EstSuspendue() const { return FSuspension != 0; }

    // Size in bytes of the open file of the base; 0 when the base, its file object or
    // its open file is missing, or on any error.
    int64_t TailleFichier();
    int64_t GetTailleReference() const { return FTailleReference; }
    int GetNumeroBase() const { return FNumeroBase; }

    // ISauvegardable: one compaction when the file has grown past the thresholds.
    // Answers an error when the base could not be rewritten (twice); the file is then
    // as it was.
    void Sauvegarder(Ref<IErreur>& AErreur) override;
    void SignalerEchec(const QString&) override {}

    // True when ATaille calls for a compaction against AReference.
    static bool DoitCompacter(int64_t ATaille, int64_t AReference, int APourcentage, int ASeuil);

    using TTacheSauvegarde::Sauvegarder;

protected:
    // Shows the errors (title "TTacheSauvegarde.TraiterErreurSauvegarde") unless the
    // process runs as a service.
    void SignalerErreur(IErreur* AErreur) override;
    bool PeutSauvegarder() override { return GetActive() && !EstSuspendue(); }

private:
    int FSuspension = 0;
    int FPourcentage;              // growth trigger, in per cent of the reference size
    int FSeuil;                    // growth trigger, in bytes over the reference size
    int FNumeroBase;               // in the list of open bases
    int64_t FTailleReference = 0;  // in bytes; 0 = not measured
};

// --- The idle service of scheduled tasks ---

// Each thread's tasks, in lists that do not own them.
class TStockageTachesPlanifieesParThread : public TStockageObjetsParThread {
public:
    explicit TStockageTachesPlanifieesParThread(const void* proprietaire)
        : TStockageObjetsParThread(proprietaire, false) {}
};

class TServiceTachesPlanifiees : public TServiceObjets {
public:
    TServiceTachesPlanifiees();
    // Only objects that offer ITachePlanifiee; false for others.
    bool Ajouter(TObjetInterfacable* objet) override;
    bool Enlever(TObjetInterfacable* objet) override;

protected:
    // Runs Executer of every task of the calling thread, in order, and gathers their
    // errors under "Erreur de TServiceTachesPlanifiees".
    void Traiter(Ref<IErreur>& AErreur) override;
};

// The one service, made on first use and registered as S_Defaut, PS_2, active.
struct TSingletonTachesPlanifiees
    : TSingletonServiceStd<TSingletonTachesPlanifiees, TServiceTachesPlanifiees, TSingletonServiceObjets> {
    static constexpr TypeGenreService Genre = S_Defaut;
    static constexpr TypePriorite Priorite = PS_2;
    static constexpr bool Activer = true;
    static TServiceTachesPlanifiees* CreerService();
};

// --- Global pointers to open bases ---

struct IMajGlobalesTablesXi : virtual IInterface {
    ORV_INTERFACE_ID("{0F706D64-6695-40D3-A789-D96FBB88AADE}");
    // Called after base ANumero is created (with its base of tables) and before it is
    // freed (with nil).
    virtual void MettreAJour(int ANumero, TBaseXi* ABaseXi) = 0;
};

// One declared global: an array of bases indexed by base number (Infos -2), or a
// single base global that follows base number Infos (Infos >= 0).
struct TypeGlobaleXi {
    int Infos;
    TBaseXi** Pointeur;
    int Taille;  // elements of the array at Pointeur (1 for a single global)
};

// Keeps the program's globals that point at open bases up to date. The product's
// subclass declares its globals in DeclarerGlobales, which runs before the first update
// (a C++ constructor cannot reach the subclass's override). Built self-freeing.
class TMajGlobalesTablesXi : public TObjetInterfacable, public virtual IMajGlobalesTablesXi {
    ORV_INTERFACES(TObjetInterfacable, IMajGlobalesTablesXi)
public:
    TMajGlobalesTablesXi() : TObjetInterfacable(true) {}
    // Numbers outside a declared array leave it untouched.
    void MettreAJour(int ANumero, TBaseXi* ABaseXi) override;

protected:
    virtual void DeclarerGlobales() = 0;
    // A global array of bases indexed by base number.
    template <int N>
    void DeclarerGlobaleBase(TBaseXi* (&APointeur)[N]) {
        FGlobales.push_back({-2, APointeur, N});
    }

    std::vector<TypeGlobaleXi> FGlobales;

private:
    bool FDeclarees = false;
};

}  // namespace orv
