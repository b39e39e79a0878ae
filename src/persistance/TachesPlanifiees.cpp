/*
 * Runs periodic work from timers or an idle service, and builds on that a backup task and a
 * file-compaction task. A timer tick goes through TimerTache to Executer, which tests the due
 * time, calls ExecuterTache and moves the next run; ProgrammerTimer then arms the next tick. For a
 * backup, ExecuterTache leads to Sauvegarder, which visits the listed savables or, when refused,
 * arms a retry timer. Dates and durations are numbers of days, and the schedule reads the time
 * through MaintenantTaches, so a replaced clock moves it.
 */
#include "persistance/TachesPlanifiees.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "foundation/application/ApplicationKestrany.h"
#include "foundation/application/JournauxEvenements.h"
#include "foundation/settings/OptionsCommunProduits.h"
#include "foundation/types/FichierReseau.h"
#include "foundation/types/Formatter.h"

namespace orv {

// --- Clock and open bases ---

namespace {

TypeHorlogeTaches g_horloge;
IListeNetBasesTaches* g_listeNetBasesTaches = nullptr;

constexpr double EcartExecution = 1e-6;  // in days: closer than this to the due time is not yet due

TypeDuree UneSeconde() {
    TypeDuree d;
    // The second argument is the number of units in a day, 86400 for seconds, so this is 1/86400
    // of a day.
    EntierVersDuree(d, 86400, 1);
    return d;
}

// The error an exception stands for: the result it carries when that is an error,
// else a new error with its message.
Ref<IErreur> ErreurDe(const std::exception& e) {
    if (auto* r = dynamic_cast<const EResultat*>(&e))
        if (Ref<IErreur> erreur = Supports<IErreur>(r->GetResultat())) return erreur;
    return Ref<IErreur>(Creer<TErreur>(MessageDe(e)));
}

void AjouterEvenementBase(const QString& priorite, const QString& detail) {
    if (Ref<IJournauxEvenements> journaux = GetJournauxEvenements())
        journaux->AjouterEvenement(LoadResString(IdBase), priorite,
                                   LoadResString(TachesPlanifiees_RS_CompactageBase), detail, 1);
}

}  // namespace

TypeHorlogeTaches DefinirHorlogeTaches(TypeHorlogeTaches horloge) {
    return std::exchange(g_horloge, std::move(horloge));
}

TDateTime MaintenantTaches() {
    return g_horloge ? g_horloge() : Now();
}

IListeNetBasesTaches* DefinirListeNetBasesTaches(IListeNetBasesTaches* liste) {
    return std::exchange(g_listeNetBasesTaches, liste);
}

// --- TCustomTachePlanifiee ---

TCustomTachePlanifiee::TCustomTachePlanifiee(TMulticastEventsManager* AGestionnaire, bool AParService,
                                             IFabriqueMinuteries* AMinuteries)
    : TObjetInterfacable(false),
      FLibererGestionnaire(AGestionnaire == nullptr),
      FGestionnaireEvenements(AGestionnaire ? AGestionnaire : new TMulticastEventsManager),
      FMinuteries(AMinuteries ? AMinuteries : &MinuteriesSysteme()),
      FParService(AParService) {
    if (FParService)
        TSingletonTachesPlanifiees::Ajouter(this);
    else
        // An ordinary timer may tick early; the margin is meant for a tick that is late.
        FTimer = FMinuteries->CreerMinuterie(0, *this, TPrecisionMinuterie::Precise);
}

void TCustomTachePlanifiee::Tick(IMinuterie&) {
    TimerTache();
}

TCustomTachePlanifiee::~TCustomTachePlanifiee() {
    if (FParService)
        TSingletonTachesPlanifiees::Enlever(this);
    else
        FTimer.reset();
    // The source of runs is removed first; the events manager, through which a timer run
    // broadcasts its error, goes last and only when it was made here.
    if (FLibererGestionnaire) delete FGestionnaireEvenements;
}

TypeDuree TCustomTachePlanifiee::PeriodeEffective() const {
    // A NaN, infinite or negative period counts as zero, which keeps it out of the divisions by
    // the period in Executer and ProgrammerTimer.
    return std::isfinite(FPeriode.FValeur) && FPeriode.FValeur > 0 ? FPeriode : DureeNulle;
}

void TCustomTachePlanifiee::Executer(Ref<IErreur>& AErreur) {
    AErreur = nullptr;
    if (!FActive) return;
    FProchaineExecution = std::max(FProchaineExecution, FDateDebut);
    // Read once, before the work: the next run is counted from this moment, so work that outlasts
    // a period leaves the next run already due.
    const TDateTime maintenant = MaintenantTaches();
    // The margin is about 0.086 s. A tick that comes 0.05 s after the due time is still refused,
    // which is why IntervalleTimer aims later than the exact delay.
    if (maintenant - FProchaineExecution <= EcartExecution) return;
    try {
        ExecuterTache(AErreur);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        // The task's handler reports the failure; the task runs again next period.
        TraiterException(e);
    } catch (...) {
        // The task's handler reports the failure; the task runs again next period.
        TraiterException(Exception());
    }
    const TypeDuree periode = PeriodeEffective();
    if (periode == DureeNulle) {
        // Goes through the virtual method, so a subclass also drops what it ties to being active,
        // such as a retry timer or a reference size.
        SetActive(false);
    } else {
        // The first grid point strictly after now: runs missed meanwhile are skipped.
        const double p = periode.FValeur;
        // With the next run at 10.0, a period of 0.25 and now at 10.6, trunc(2.4 + 1) is 3 and the
        // next run becomes 10.75. Now exactly at 10.5 also gives 10.75, never the present moment.
        FProchaineExecution += std::trunc((maintenant - FProchaineExecution) / p + 1) * p;
    }
}

void TCustomTachePlanifiee::SetDateDebut(TDateTime ADate) {
    FDateDebut = ADate;
    FProchaineExecution = ADate;
    if (FTimer && FActive) {
        // ProgrammerTimer returns without touching the timer when there is no start date, so the
        // timer has to be stopped here.
        if (FDateDebut > 0)
            ProgrammerTimer();
        else
            FTimer->SetActif(false);  // no longer scheduled
    }
}

void TCustomTachePlanifiee::SetActive(bool AActive) {
    FActive = AActive;
    // Does nothing in service mode or without a start date; the task is then active but has no
    // tick planned.
    if (AActive)
        ProgrammerTimer();
    else if (FTimer)
        FTimer->SetActif(false);
}

void TCustomTachePlanifiee::SetExecutionImmediate(bool AImmediate) {
    FExecutionImmediate = AImmediate;
    if (AImmediate) {
        SetActive(true);
        SetExecutionUnique(true);
        // The date must come last. SetActive may move it, as TTacheCompactage does, and by now the
        // period is zero, so the timer is armed with the one-second delay.
        SetDateDebut(MaintenantTaches());
    }
}

void TCustomTachePlanifiee::SetExecutionUnique(bool AUnique) {
    FExecutionUnique = AUnique;
    if (AUnique) {
        // The period is cleared before activation because SetActive reads it to program the timer.
        SetPeriode(DureeNulle);
        SetActive(true);
    }
}

void TCustomTachePlanifiee::TraiterException(const std::exception&) {}

int TCustomTachePlanifiee::IntervalleTimer(TypeDuree ADelai) {
    const int64_t d = std::max<int64_t>(0, DureeVersEntier(ADelai, int64_t{86400000}));
    // Ten minutes, 600000 ms, gets 30000 ms more. A day would get 4320000 ms, so the cap of 60000
    // applies. Below 100 ms the integer division leaves no margin.
    const int64_t marge = std::min<int64_t>(5 * (d / 100), 60000);
    // Thirty days is 2592000000 ms, more than an int holds; the 64-bit sum is cut to INT_MAX
    // before the conversion.
    return int(std::min<int64_t>(d + marge, INT_MAX));
}

void TCustomTachePlanifiee::ProgrammerTimer() {
    if (FParService || !FActive || !(FDateDebut > 0)) return;
    const TDateTime maintenant = MaintenantTaches();
    const TypeDuree periode = PeriodeEffective();
    // Kept for a task without a period, which therefore looks about once a second whether its date
    // has come.
    TypeDuree delai = UneSeconde();
    if (periode != DureeNulle && FProchaineExecution != 0) {
        const double p = periode.FValeur;
        TDateTime cible = FDateDebut;
        // A start still ahead is the target itself. Otherwise, with a start at 8:00, a period of
        // one hour and now at 9:30, trunc(1.5 + 1) is 2, the target is 10:00 and the delay half an
        // hour.
        if (cible < maintenant) cible += std::trunc((maintenant - cible) / p + 1) * p;
        delai.FValeur = cible - maintenant;
        if (delai.FValeur == 0) delai = UneSeconde();
    }
    FTimer->SetActif(false);
    FTimer->SetIntervalle(IntervalleTimer(delai));
    FTimer->SetActif(true);
}

void TCustomTachePlanifiee::TimerTache() {
    try {
        Ref<IErreur> erreur;
        Executer(erreur);
        // The next tick is armed before the error is broadcast, so a listener that raises does not
        // stop the schedule, and one that changes the schedule is not overruled.
        ProgrammerTimer();
        if (erreur)
            FGestionnaireEvenements->Event<TErreurTachePlanifiee>().Diffuser(
                static_cast<ITachePlanifiee*>(this), erreur.get());
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // Nothing may escape into the timer's dispatch.
        TApplicationKestrany::TraiterExceptionCourante();
    }
}

// --- TTacheSauvegarde ---

TTacheSauvegarde::TTacheSauvegarde(TMulticastEventsManager* AGestionnaire, bool AParService,
                                   IFabriqueMinuteries* AMinuteries)
    : TCustomTachePlanifiee(AGestionnaire, AParService, AMinuteries) {
    if (!AParService) FTimerRelance = Minuteries().CreerMinuterie(DelaiRelanceMs, *this);
}

void TTacheSauvegarde::Tick(IMinuterie& AMinuterie) {
    // Both timers report to this object and are told apart by address. A retry calls Sauvegarder
    // directly: it does not test the due time or move the next run.
    if (&AMinuterie != FTimerRelance.get()) {
        TCustomTachePlanifiee::Tick(AMinuterie);
        return;
    }
    try {
        Sauvegarder();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // Nothing may escape into the timer's dispatch.
        TApplicationKestrany::TraiterExceptionCourante();
    }
}

TTacheSauvegarde::~TTacheSauvegarde() = default;

void TTacheSauvegarde::SetActive(bool AActive) {
    TCustomTachePlanifiee::SetActive(AActive);
    if (FTimerRelance && !GetActive()) FTimerRelance->SetActif(false);
}

void TTacheSauvegarde::ExecuterTache(Ref<IErreur>& AErreur) {
    AErreur = nullptr;
    Sauvegarder();
}

bool TTacheSauvegarde::AjouterSauvegardable(ISauvegardable* ASauvegardable) {
    return AjouterSauvegardable(ASauvegardable, true);
}

bool TTacheSauvegarde::AjouterSauvegardable(ISauvegardable* ASauvegardable, bool ATenir) {
    if (!ASauvegardable) return false;
    for (const TEntree& e : FSauvegardables)
        if (e.Sauvegardable == ASauvegardable) return false;
    // The plain pointer is the one used; the reference only keeps the object alive. An object
    // listed without being held must outlive its entry.
    FSauvegardables.push_back({ASauvegardable, ATenir ? Ref<ISauvegardable>(ASauvegardable) : nullptr});
    return true;
}

void TTacheSauvegarde::Sauvegarder() {
    if (!PeutSauvegarder()) {
        // A retry already waiting is left alone, since starting it again at each refusal could put
        // it off.
        if (FTimerRelance && !FTimerRelance->Actif()) FTimerRelance->SetActif(true);
        return;
    }
    if (FTimerRelance) FTimerRelance->SetActif(false);
    // Counted before the savables run, so a run that meets an error or an exception counts too.
    ++FNbSauvegardes;
    Ref<IErreur> erreurs;
    // By index: a savable may add others while it runs.
    for (size_t i = 0; i < FSauvegardables.size(); ++i) {
        // The pointer is copied out because a savable that adds another may make the vector move
        // its entries.
        ISauvegardable* s = FSauvegardables[i].Sauvegardable;
        Ref<IErreur> erreur;
        try {
            s->Sauvegarder(erreur);
        } catch (const std::exception& e) {
            s->SignalerEchec(MessageDe(e));
            // An error that is returned lets the loop go on to the next savable; an exception ends
            // it here.
            throw;
        }
        if (erreur) erreur->AjouterAErreurMere(erreurs, LoadResString(TachesPlanifiees_RS_ErreurSauvegarde));
    }
    if (erreurs) SignalerErreur(erreurs.get());
}

void TTacheSauvegarde::SauvegarderSiEnAttente() {
    Ref<IErreur> erreur;
    // In service mode the run still has to be due. The local error can be dropped, as Sauvegarder
    // hands errors to SignalerErreur.
    if (GetParService())
        Executer(erreur);
    else if (FTimerRelance && FTimerRelance->Actif())
        ExecuterTache(erreur);
}

void TTacheSauvegarde::SignalerErreur(IErreur*) {}

QString TTacheSauvegarde::TexteErreur(IErreur* AErreur) {
    if (!AErreur) return {};
    QString texte = AErreur->GetMessage();
    const TypeTableauResultats tous = AErreur->GetTousLesResultats();
    if (!tous.empty()) {
        texte +=
            QStringLiteral("\r\n\r\n") + LoadResString(TachesPlanifiees_RS_Detail) + QStringLiteral("\r\n");
        // A nil result still takes a line, left empty.
        for (const Ref<IResultat>& r : tous)
            texte += QStringLiteral("\r\n") + (r ? r->GetMessage() : QString());
    }
    return texte;
}

// --- TTacheCompactage ---

TTacheCompactage::TTacheCompactage(TMulticastEventsManager* AGestionnaire, int ANumeroBase, int AMinutes,
                                   int APourcentage, int ASeuil)
    : TTacheSauvegarde(AGestionnaire, false),
      FPourcentage(APourcentage),
      FSeuil(ASeuil),
      FNumeroBase(ANumeroBase) {
    TypeDuree periode;
    // There are 1440 minutes in a day, so AMinutes of 360 gives a period of 0.25.
    EntierVersDuree(periode, 1440, AMinutes);
    SetPeriode(periode);
    SetDateDebut(MaintenantTaches() + periode.FValeur);
    AjouterSauvegardable(this, false);
}

void TTacheCompactage::SetActive(bool AActive) {
    if (AActive) {
        // Activating a task that is already active also restarts its grid and measures the
        // reference again.
        SetDateDebut(MaintenantTaches() + PeriodeEffective().FValeur);
        FTailleReference = TailleFichier();
    } else {
        FTailleReference = 0;
    }
    TTacheSauvegarde::SetActive(AActive);
}

void TTacheCompactage::SauvegarderSiEnAttente() {
    // Only a suspension needs this detour; without one, an active task's pending retry can save on
    // its own tick.
    if (!EstSuspendue()) return;
    // Lifts one level only. With two suspensions nested, PeutSauvegarder still refuses and the
    // retry stays armed.
    Suspendre(false);
    // The destructor restores the suspension on every way out, including an exception from the
    // backup.
    struct Reprise {
        TTacheCompactage* tache;
        ~Reprise() { tache->Suspendre(true); }
    } reprise{this};
    TTacheSauvegarde::SauvegarderSiEnAttente();
}

void TTacheCompactage::Suspendre(bool ASuspendre) {
    if (ASuspendre)
        ++FSuspension;
    else if (FSuspension > 0)
        --FSuspension;
}

int64_t TTacheCompactage::TailleFichier() {
    try {
        if (!g_listeNetBasesTaches) return 0;
        INetBaseTaches* base = g_listeNetBasesTaches->NetBaseDeNumero(FNumeroBase);
        if (!base) return 0;
        IFichierNetBaseTaches* fichier = base->GetFichierNetBase();
        if (!fichier) return 0;
        TFichierReseau* reseau = fichier->GetFichierReseau();
        if (!reseau) return 0;
        Ref<IFormatter> formatter = Supports<IFormatter>(reseau);
        if (!formatter) return 0;
        TStream* flux = formatter->GetStream();
        // A negative size becomes 0, the same answer as for a missing file; Sauvegarder skips
        // both.
        return flux ? std::max<int64_t>(0, flux->Size()) : 0;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // A file that cannot be measured counts as empty: no compaction is due.
        return 0;
    }
}

bool TTacheCompactage::DoitCompacter(int64_t ATaille, int64_t AReference, int APourcentage, int ASeuil) {
    // Wide enough that no product or sum overflows.
    const __int128 taille = ATaille, reference = AReference;
    // Either test is enough. With a reference of 1000000, 150 per cent and a threshold of 200000,
    // the limits are 1500000 and 1200000, so a size of 1300000 compacts through the second. The
    // percentage applies to the whole size: 100 means any growth.
    return taille > reference * APourcentage / 100 || taille > reference + ASeuil;
}

void TTacheCompactage::Sauvegarder(Ref<IErreur>& AErreur) {
    AErreur = nullptr;
    const int64_t taille = TailleFichier();
    if (taille == 0) return;
    // Activation may have found no file to measure; the first size seen then becomes the reference
    // that later growth is compared with.
    if (FTailleReference == 0) FTailleReference = taille;
    if (!DoitCompacter(taille, FTailleReference, FPourcentage, FSeuil)) return;
    INetBaseTaches* base =
        g_listeNetBasesTaches ? g_listeNetBasesTaches->NetBaseDeNumero(FNumeroBase) : nullptr;
    if (!base) return;

    // A failed write leaves the old file whole (the base writes beside it and renames);
    // it is tried once more, and a second failure is reported, never taken for done.
    Ref<IErreur> echec;
    bool ecrit = false;
    for (int essai = 0; essai < 2 && !ecrit; ++essai) {
        // Cleared for each attempt, so the error reported is the one from the last attempt.
        echec = nullptr;
        try {
            base->EcrireBase(nullptr);
            ecrit = true;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& e) {
            // The failure is returned to the task, which reports it.
            echec = ErreurDe(e);
        }
    }

    const bool tracer = OptionsCommunProduits.tracetachecompactage;
    QString detail;
    if (ecrit) {
        // Built before the reference is replaced below, because the message quotes the old one.
        // Sizes are divided by 1024 for the ko of the texts.
        if (tracer)
            detail = Format(LoadResString(TachesPlanifiees_RS_TailleInitiale), {FTailleReference / 1024}) +
                     Format(LoadResString(TachesPlanifiees_RS_TailleDeclenchement), {taille / 1024});
        // Later growth is measured from the rewritten file. Should the measure fail, the 0 makes
        // the next run take a new reference.
        FTailleReference = TailleFichier();
    }
    // After a failure the reference stays, so that the next due run tries again.
    if (tracer) {
        detail += Format(LoadResString(TachesPlanifiees_RS_TailleCompactee), {TailleFichier() / 1024});
        AjouterEvenementBase(LoadResString(PrioriteInfo), detail);
    }
    if (!ecrit) {
        Ref<IErreur> erreur(
            Creer<TErreur>(Format(LoadResString(TachesPlanifiees_RS_CompactageEchoue), {FNumeroBase})));
        // The cause goes in as a sub-result, which TexteErreur lists under the main message.
        erreur->AjouterResultat(echec.get());
        AjouterEvenementBase(LoadResString(PrioriteErreur), TexteErreur(erreur.get()));
        AErreur = erreur;
    }
}

void TTacheCompactage::SignalerErreur(IErreur* AErreur) {
    // A service process shows no message; Sauvegarder has already passed a failed rewrite to the
    // event log.
    if (!AErreur || TApplicationKestrany::EstLanceEnService()) return;
    if (TApplicationKestrany* app = TInstanceApplicationKestrany::Instance())
        app->AfficherMessage(LoadResString(TachesPlanifiees_RS_TitreErreurSauvegarde), TexteErreur(AErreur));
}

// --- The idle service ---

TServiceTachesPlanifiees::TServiceTachesPlanifiees()
    : TServiceObjets(LoadResString(TachesPlanifiees_RS_NomService),
                     new TStockageTachesPlanifieesParThread(this)) {}

bool TServiceTachesPlanifiees::Ajouter(TObjetInterfacable* objet) {
    return Supports<ITachePlanifiee>(objet) && TServiceObjets::Ajouter(objet);
}

bool TServiceTachesPlanifiees::Enlever(TObjetInterfacable* objet) {
    return Supports<ITachePlanifiee>(objet) && TServiceObjets::Enlever(objet);
}

void TServiceTachesPlanifiees::Traiter(Ref<IErreur>& AErreur) {
    AErreur = nullptr;
    TListeObjets& liste = Liste();
    // By index: a task may end others while it runs.
    for (size_t i = 0; i < liste.Items.size(); ++i) {
        // A new error for each task, so one failure neither stops the others nor is counted twice.
        Ref<IErreur> erreur;
        if (Ref<ITachePlanifiee> tache = Supports<ITachePlanifiee>(liste.Items[i]))
            tache->Executer(erreur);
        else
            erreur = Creer<TErreur>(LoadResString(TachesPlanifiees_RS_TacheNonImplementee));
        if (erreur) erreur->AjouterAErreurMere(AErreur, LoadResString(TachesPlanifiees_RS_ErreurService));
    }
}

TServiceTachesPlanifiees* TSingletonTachesPlanifiees::CreerService() {
    return Creer<TServiceTachesPlanifiees>();
}

// --- TMajGlobalesTablesXi ---

void TMajGlobalesTablesXi::MettreAJour(int ANumero, TBaseXi* ABaseXi) {
    if (!FDeclarees) {
        FDeclarees = true;
        DeclarerGlobales();
    }
    for (const TypeGlobaleXi& g : FGlobales) {
        // For an array of 4, number 2 writes element 2 and number 4 is ignored. A single global
        // with Infos 3 changes only for base 3, and a nil ABaseXi clears the pointer.
        if (g.Infos == -2) {
            if (ANumero >= 0 && ANumero < g.Taille) g.Pointeur[ANumero] = ABaseXi;
        } else if (g.Infos >= 0 && g.Infos == ANumero) {
            *g.Pointeur = ABaseXi;
        }
    }
}

}  // namespace orv
