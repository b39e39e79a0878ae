#include "server/TachesAutomatiquesServeur.h"

#include <cmath>
#include <new>

#include "basefiles/SauvegardeNetBaseOV.h"
#include "foundation/application/JournauxEvenements.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/Format.h"
#include "foundation/settings/OptionsDebug.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/NetBaseOV.h"
#include "persistance/ListeBases.h"
#include "persistance/NetBaseTrans.h"
#include "server/ApplicationServeur.h"
#include "server/GestionnaireFichier.h"
#include "services/frame/AppelBaseServie.h"
#include "services/registry/ExecutionTachesAutomatiques.h"

namespace orv {

namespace {

constexpr double cMsParJour = 86400000.0;

// A tick that comes this much or more before its due time came early (a system may group
// wake-ups): it runs nothing and waits for the rest. Below it, the tick is the due one.
constexpr double cAvanceToleree = 0.5 / cMsParJour;

bool EnAvance(TDateTime AEcheance, TDateTime AMaintenant) {
    return AEcheance - AMaintenant >= cAvanceToleree;
}

int32_t Borner(double AMs) {
    if (!(AMs >= 1)) return 1;
    if (AMs >= double(cIntervalleMaximumMs)) return cIntervalleMaximumMs;
    return int32_t(AMs);
}

// The backup's period: FrequenceSauvegarde hours, minutes under the debugging switch.
// A frequency of 0 is taken as 1: a zero period would back the base up at every tick.
TDateTime PeriodeSauvegarde(const TypeParametresSauvegarde& AParametres) {
    const double n = std::max<uint32_t>(AParametres.FrequenceSauvegarde, 1);
    return OptionsDebug.SauvegardeEnMinutes ? n / (24.0 * 60.0) : n / 24.0;
}

bool MemesParametres(const TypeParametresSauvegarde& A, const TypeParametresSauvegarde& B) {
    return A.SauvegardeActive == B.SauvegardeActive && A.FrequenceSauvegarde == B.FrequenceSauvegarde &&
           A.RepertoireSauvegarde == B.RepertoireSauvegarde &&
           A.DateProchaineSauvegarde == B.DateProchaineSauvegarde;
}

bool MemesParametres(const TypeParametresArchivage& A, const TypeParametresArchivage& B) {
    return A.ArchivageActif == B.ArchivageActif && A.AvecFichierExterne == B.AvecFichierExterne &&
           A.HeureArchivage == B.HeureArchivage && A.NombreArchives == B.NombreArchives &&
           A.RepertoireArchivage == B.RepertoireArchivage &&
           A.DateProchainArchivage == B.DateProchainArchivage;
}

bool FrequenceArmee(TypeFrequenceImportExport AFrequence) {
    return AFrequence == TypeFrequenceImportExport::FE_HeureFixe ||
           AFrequence == TypeFrequenceImportExport::FE_IntervalleRegulier;
}

// Raises nothing: a tick's work reports its own failures, and whatever escapes it is
// journaled here so that the timer goes on.
template <class F>
void ExecuterSansLever(const QString& ACategorie, F&& ATravail) {
    try {
        ATravail();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        // Journaled with the task's category.
        if (const Ref<IJournauxEvenements> journaux = GetJournauxEvenements())
            journaux->AjouterEvenement(ACategorie, LoadResString(PrioriteErreur), QString::fromUtf8(e.what()),
                                       ACategorie, 1);
    }
}

}  // namespace

TDateTime ProchaineEcheanceJournaliere(TDateTime AHeure, TDateTime AMaintenant) {
    TDateTime t = std::floor(AMaintenant) + (AHeure - std::floor(AHeure));
    if (!(t > AMaintenant)) t += 1;
    return t;
}

int32_t IntervalleJusqua(TDateTime AEcheance, TDateTime AMaintenant) {
    return Borner(std::round((AEcheance - AMaintenant) * cMsParJour));
}

int32_t IntervalleHeures(int32_t AHeures) {
    return Borner(double(AHeures) * 3600000.0);
}

TTachesAutomatiquesServeur::TTachesAutomatiquesServeur(IFabriqueMinuteries* AMinuteries)
    : TObjetInterfacable(true), FMinuteries(AMinuteries ? AMinuteries : &MinuteriesSysteme()) {
    // Due-time timers are precise: an ordinary one may tick before its due time.
    FTimerSauvegarde = FMinuteries->CreerMinuterie(400, *this, TPrecisionMinuterie::Precise);
    FTimerArchivage = FMinuteries->CreerMinuterie(400, *this, TPrecisionMinuterie::Precise);
    FTimerRecherche = FMinuteries->CreerMinuterie(cIntervalleTimerRecherche, *this);
    FTimerRafraichir = FMinuteries->CreerMinuterie(0, *this);
    for (TTimerAutomatique& t : FTimers)
        t.Timer = FMinuteries->CreerMinuterie(400, *this, TPrecisionMinuterie::Precise);
}

void TTachesAutomatiquesServeur::Tick(IMinuterie& AMinuterie) {
    // The server's own work: what a tick changes or exports, it does as the supervisor.
    const TAppelAuNomDe serveur(BaseDesTaches(), AppelantServeur());
    if (&AMinuterie == FTimerSauvegarde.get()) return TimerSauvegardesEtArchivagesTimer(cTagSauvegarde);
    if (&AMinuterie == FTimerArchivage.get()) return TimerSauvegardesEtArchivagesTimer(cTagArchivage);
    if (&AMinuterie == FTimerRecherche.get()) return TimerRechercheTimer();
    if (&AMinuterie == FTimerRafraichir.get()) {
        FTimerRafraichir->SetActif(false);
        return Rafraichir();
    }
    for (int32_t i = 0; i < cNombreTimersAutomatiques; ++i)
        if (&AMinuterie == FTimers[size_t(i)].Timer.get()) return TickAutomatique(i);
}

TTachesAutomatiquesServeur::~TTachesAutomatiquesServeur() {
    SuivreBase(nullptr);
}

TBaseXi* TTachesAutomatiquesServeur::BaseDesTaches() {
    if (BaseServie) return BaseServie();
    TNetBaseOV* base = GetNetBaseOV();
    return base && base->EstChargee() ? base->BaseXiOV() : nullptr;
}

TParametresTaches* TTachesAutomatiquesServeur::Bloc() {
    if (Parametres) return Parametres();
    TNetBaseOV* base = GetNetBaseOV();
    TBaseXiOV* xi = base && base->EstChargee() ? base->BaseXiOV() : nullptr;
    return xi ? xi->Objet<TParametresTaches>() : nullptr;
}

bool TTachesAutomatiquesServeur::Sauvegarder(bool ASauvegarde) {
    bool succes = false;
    ExecuterSansLever(ASauvegarde ? u"Sauvegarde"_qs : u"Archivage"_qs, [&] {
        succes = EffectuerSauvegardeOuArchivage ? EffectuerSauvegardeOuArchivage(ASauvegarde)
                                                : SauvegarderOuArchiver(ASauvegarde);
    });
    return succes;
}

// --- backup and archive

void TTachesAutomatiquesServeur::SuivreBaseChargee(TNetBase* ABase) {
    if (!Parametres) SuivreBase(ABase);
}

void TTachesAutomatiquesServeur::ReplanifierSauvegarde(bool) {
    ProgrammerTimerSauvegarde(true);
}

void TTachesAutomatiquesServeur::ReplanifierArchivage(bool) {
    ProgrammerTimerArchivage(true);
    // The automatic work's timers follow the base just read at once, not at the first
    // change of the base.
    Rafraichir();
    if (ApresLecture) ApresLecture();
}

void TTachesAutomatiquesServeur::ProgrammerTimerSauvegarde(bool /*ASansEnregistrer*/) {
    FTimerSauvegarde->SetActif(false);
    TParametresTaches* bloc = Bloc();
    FSauvegardeProgrammee = bloc != nullptr;
    if (!bloc) return;
    TypeParametresSauvegarde p = bloc->SauvegardeServeur();
    FSauvegardeVue = p;
    if (!p.SauvegardeActive) return;
    const bool enCours = std::exchange(FEnCours, true);
    if (!(p.DateProchaineSauvegarde > Maintenant())) {
        // A due time missed while the server was off (or never set): run now, re-dated.
        // The new date is stored even on a read: kept on the timer alone, the block's old date would make
        // every start run it again.
        p.SetDateProchaineSauvegarde(Maintenant() + PeriodeSauvegarde(p));
        StockerParametres(&p, nullptr);
        Sauvegarder(true);
    }
    FEnCours = enCours;
    FEcheanceSauvegarde = p.DateProchaineSauvegarde;
    // The whole difference, not its time of day: a frequency above 24 hours would
    // otherwise back the base up every day.
    FTimerSauvegarde->SetIntervalle(IntervalleJusqua(FEcheanceSauvegarde, Maintenant()));
    FTimerSauvegarde->SetActif(true);
    ++FRearmements;
}

void TTachesAutomatiquesServeur::ProgrammerTimerArchivage(bool /*ASansEnregistrer*/) {
    FTimerArchivage->SetActif(false);
    TParametresTaches* bloc = Bloc();
    FArchivageProgramme = bloc != nullptr;
    if (!bloc) return;
    TypeParametresArchivage p = bloc->ArchivageServeur();
    FArchivageVue = p;
    if (!p.ArchivageActif) return;
    const bool enCours = std::exchange(FEnCours, true);
    if (!(p.DateProchainArchivage > Maintenant())) {
        // Stored even on a read, as for the backup: a missed day is caught up once.
        p.SetDateProchainArchivage(ProchaineEcheanceJournaliere(p.HeureArchivage, Maintenant()));
        StockerParametres(nullptr, &p);
        Sauvegarder(false);
    }
    FEnCours = enCours;
    FEcheanceArchivage = p.DateProchainArchivage;
    FTimerArchivage->SetIntervalle(IntervalleJusqua(FEcheanceArchivage, Maintenant()));
    FTimerArchivage->SetActif(true);
    ++FRearmements;
}

void TTachesAutomatiquesServeur::TimerSauvegardesEtArchivagesTimer(int32_t ATag) {
    if (FEnCours) {
        IMinuterie& t = *(ATag == cTagSauvegarde ? FTimerSauvegarde : FTimerArchivage);
        t.SetIntervalle(cReessaiPendantUneExecutionMs);
        t.SetActif(true);
        return;
    }
    TParametresTaches* bloc = Bloc();
    const bool enCours = std::exchange(FEnCours, true);
    if (ATag == cTagSauvegarde) {
        FTimerSauvegarde->SetActif(false);
        // A tick before the due time (early, or a due time beyond the longest interval a
        // timer takes): armed again for the rest.
        if (bloc && EnAvance(FEcheanceSauvegarde, Maintenant())) {
            FEnCours = enCours;
            ProgrammerTimerSauvegarde(false);
            return;
        }
        if (bloc) {
            TypeParametresSauvegarde p = bloc->SauvegardeServeur();
            Sauvegarder(true);
            p.SetDateProchaineSauvegarde(Maintenant() + PeriodeSauvegarde(p));
            StockerParametres(&p, nullptr);
        }
        FEnCours = enCours;
        ProgrammerTimerSauvegarde(false);
    } else if (ATag == cTagArchivage) {
        FTimerArchivage->SetActif(false);
        if (bloc && EnAvance(FEcheanceArchivage, Maintenant())) {
            FEnCours = enCours;
            ProgrammerTimerArchivage(false);
            return;
        }
        if (bloc) {
            TypeParametresArchivage p = bloc->ArchivageServeur();
            Sauvegarder(false);
            // Counted from the due time served, so that a tick a little early is not due
            // again the same day.
            const TDateTime depuis = std::max(Maintenant(), FEcheanceArchivage);
            TDateTime prochain = std::floor(depuis) + (p.HeureArchivage - std::floor(p.HeureArchivage));
            while (!(prochain > depuis)) prochain += 1;
            p.SetDateProchainArchivage(prochain);
            StockerParametres(nullptr, &p);
        }
        FEnCours = enCours;
        ProgrammerTimerArchivage(false);
    } else
        FEnCours = enCours;
}

// The one place the timers store new due dates. On the served base they go through the
// tasks service (ModifierParametresSauvegardeServeur, ModifierParametresArchivageServeur) in
// the server's own name, as any change of the block does, inside a transaction of their
// own so that the change is journaled and the clients are told. A refusal is ignored, as
// the window ignores it: the block keeps its old due date and the re-arming that follows
// treats it as missed. Tasks that read their block elsewhere (Parametres), or a base
// without the service, have the block written directly.
void TTachesAutomatiquesServeur::StockerParametres(const TypeParametresSauvegarde* ASauvegarde,
                                                   const TypeParametresArchivage* AArchivage) {
    TParametresTaches* bloc = Bloc();
    if (!bloc) return;
    TNetBase* base = Parametres ? nullptr : NetBaseCouranteFichier();
    const TypeAppelServi appel = AppelerServiceBaseServie<IServiceParametresTaches>(
        base, AppelantServeur(), [&](IServiceParametresTaches& AService) {
            if (const TypeParametresSauvegarde* s = ASauvegarde)
                AService.ModifierParametresSauvegardeServeur(s->SauvegardeActive, s->FrequenceSauvegarde,
                                                             s->RepertoireSauvegarde,
                                                             s->DateProchaineSauvegarde);
            if (const TypeParametresArchivage* a = AArchivage)
                AService.ModifierParametresArchivageServeur(a->ArchivageActif, a->HeureArchivage,
                                                            a->NombreArchives, a->RepertoireArchivage,
                                                            a->DateProchainArchivage, a->AvecFichierExterne);
        });
    if (appel == TypeAppelServi::Absent) {
        if (ASauvegarde) bloc->SetSauvegardeServeur(*ASauvegarde);
        if (AArchivage) bloc->SetArchivageServeur(*AArchivage);
    }
    if (ASauvegarde) FSauvegardeVue = bloc->SauvegardeServeur();
    if (AArchivage) FArchivageVue = bloc->ArchivageServeur();
    if (EcheancesStockees) EcheancesStockees();
}

void TTachesAutomatiquesServeur::TimerRechercheTimer() {
    FTimerRecherche->SetActif(false);
    if (SuspendreRecherche) SuspendreRecherche();
}

void TTachesAutomatiquesServeur::Desarmer() {
    FTimerSauvegarde->SetActif(false);
    FTimerArchivage->SetActif(false);
    FSauvegardeProgrammee = FArchivageProgramme = false;
    FTimerRafraichir->SetActif(false);
    SuivreBase(nullptr);
}

// --- automatic work

void TTachesAutomatiquesServeur::Armer(TTimerAutomatique& T, bool AActif,
                                       TypeFrequenceImportExport AFrequence, TDateTime AHeure,
                                       int32_t AIntervalle, bool AForcer, TDateTime AEcheanceServie) {
    const bool arme = AActif && FrequenceArmee(AFrequence);
    if (!AForcer && T.Connu && T.Actif == AActif && T.Frequence == AFrequence && T.Heure == AHeure &&
        T.Intervalle == AIntervalle && T.Timer->Actif() == arme)
        return;
    T.Connu = true;
    T.Actif = AActif;
    T.Frequence = AFrequence;
    T.Heure = AHeure;
    T.Intervalle = AIntervalle;
    T.Timer->SetActif(false);
    T.Echeance = 0;
    if (!arme) return;
    if (AFrequence == TypeFrequenceImportExport::FE_HeureFixe) {
        // After a run, from the due time it served: a tick a little early would otherwise
        // find today's time still ahead and run again within the second.
        T.Echeance = ProchaineEcheanceJournaliere(AHeure, std::max(Maintenant(), AEcheanceServie));
        T.Timer->SetIntervalle(IntervalleJusqua(T.Echeance, Maintenant()));
    } else
        T.Timer->SetIntervalle(IntervalleHeures(AIntervalle));
    T.Timer->SetActif(true);
    ++FRearmements;
}

void TTachesAutomatiquesServeur::ProgrammerExportAutoASCII(TypeExportAsciiAutomatique AType) {
    const TParametresTaches* bloc = Bloc();
    const TParametresExportAutoASCII* p = bloc ? bloc->ExportAutoASCII(AType) : nullptr;
    if (p)
        Armer(FTimers[size_t(cPremierExport + int32_t(AType))], p->Actif, p->Frequence, p->Heure,
              p->Intervalle, true, FEcheanceServie);
}

void TTachesAutomatiquesServeur::ProgrammerImportAutoASCII(TypeImportAsciiAutomatique AType) {
    const TParametresTaches* bloc = Bloc();
    const TParametresImportAutoASCII* p = bloc ? bloc->ImportAutoASCII(AType) : nullptr;
    if (p)
        Armer(FTimers[size_t(cPremierImport + int32_t(AType))], p->Actif, p->Frequence, p->Heure,
              p->Intervalle, true, FEcheanceServie);
}

void TTachesAutomatiquesServeur::ProgrammerExportAutoICAL(TypeGenreRessourceGrilleImp AType) {
    const TParametresTaches* bloc = Bloc();
    const TParametresExportAutoICAL* p = bloc ? bloc->ExportAutoICAL(AType) : nullptr;
    if (p)
        Armer(FTimers[size_t(cPremierICAL + int32_t(AType))], p->Actif, p->Frequence, p->Heure, p->Intervalle,
              true, FEcheanceServie);
}

void TTachesAutomatiquesServeur::ProgrammerExportAutoSQL() {
    if (const TParametresTaches* bloc = Bloc()) {
        const TParametresExportAutoSQL& p = bloc->ExportAutoSQL();
        Armer(FTimers[cIndexSQL], p.Actif, p.Frequence, p.Heure, p.Intervalle, true, FEcheanceServie);
    }
}

void TTachesAutomatiquesServeur::ProgrammerExportAutoSemravel() {
    if (const TParametresTaches* bloc = Bloc()) {
        const TParametresExportAutoSemravel& p = bloc->ExportAutoSemravel();
        Armer(FTimers[cIndexSemravel], p.Actif, p.Frequence, p.Heure, p.Intervalle, true, FEcheanceServie);
    }
}

void TTachesAutomatiquesServeur::ProgrammerTachesAutomatiques() {
    const TParametresTaches* bloc = Bloc();
    if (!bloc) return;
    for (int32_t k = 0; k < cNombreImportsAscii; ++k) {
        const TParametresImportAutoASCII& p = *bloc->ImportAutoASCII(TypeImportAsciiAutomatique(k));
        Armer(FTimers[size_t(cPremierImport + k)], p.Actif, p.Frequence, p.Heure, p.Intervalle, false, 0);
    }
    for (int32_t k = 0; k < cNombreExportsAscii; ++k) {
        const TParametresExportAutoASCII& p = *bloc->ExportAutoASCII(TypeExportAsciiAutomatique(k));
        Armer(FTimers[size_t(cPremierExport + k)], p.Actif, p.Frequence, p.Heure, p.Intervalle, false, 0);
    }
    for (int32_t k = 0; k < cNombreExportsICAL; ++k) {
        const TParametresExportAutoICAL& p = *bloc->ExportAutoICAL(TypeGenreRessourceGrilleImp(k));
        Armer(FTimers[size_t(cPremierICAL + k)], p.Actif, p.Frequence, p.Heure, p.Intervalle, false, 0);
    }
    const TParametresExportAutoSQL& sql = bloc->ExportAutoSQL();
    Armer(FTimers[cIndexSQL], sql.Actif, sql.Frequence, sql.Heure, sql.Intervalle, false, 0);
    const TParametresExportAutoSemravel& semravel = bloc->ExportAutoSemravel();
    Armer(FTimers[cIndexSemravel], semravel.Actif, semravel.Frequence, semravel.Heure, semravel.Intervalle,
          false, 0);
}

void TTachesAutomatiquesServeur::Rafraichir() {
    if (FEnCours) return;
    const bool enService = PlanningEnService ? PlanningEnService()
                                             : GetIdentProfilServeurEnService() != 0 &&
                                                   ListeNetBasesGlobale().NetBaseAssignee(0) &&
                                                   ListeNetBasesGlobale().NetBaseChargee(0);
    if (!enService) return;
    ProgrammerTachesAutomatiques();
    if (TParametresTaches* bloc = Bloc()) {
        // Settings changed since the last arming (by a client or the administration).
        if (FSauvegardeProgrammee && !MemesParametres(bloc->SauvegardeServeur(), FSauvegardeVue))
            ProgrammerTimerSauvegarde(true);
        if (FArchivageProgramme && !MemesParametres(bloc->ArchivageServeur(), FArchivageVue))
            ProgrammerTimerArchivage(true);
    }
}

void TTachesAutomatiquesServeur::JournaliserAbsence(const QString& AQuoi, const QString& AGenre) {
    if (const Ref<IJournauxEvenements> journaux = GetJournauxEvenements())
        journaux->AjouterEvenement(
            AQuoi.startsWith(u"Import") ? u"Import"_qs : u"Export"_qs, LoadResString(PrioriteWarning),
            Format(LoadResString(TachesAutomatiquesServeur_RS_ExecutionAbsente), {AQuoi, AGenre}),
            LoadResString(TachesAutomatiquesServeur_RS_Ignore), 0);
}

// The automatic work of a tick through the interface I, when something registered it;
// otherwise its absence is journaled and the tick is skipped.
template <class I, class F>
void TTachesAutomatiquesServeur::ExecuterOuJournaliserAbsence(const QString& ACategorie, const QString& AQuoi,
                                                              const QString& AGenre, F&& ATravail) {
    if (const Ref<I> e = ExtensionEnregistree<I>())
        ExecuterSansLever(ACategorie, [&] { ATravail(*e); });
    else
        JournaliserAbsence(AQuoi, AGenre);
}

void TTachesAutomatiquesServeur::TickAutomatique(int32_t AIndex) {
    const TParametresTaches* bloc = Bloc();
    if (!bloc) return;
    TTimerAutomatique& timer = FTimers[size_t(AIndex)];
    if (FEnCours) {
        timer.Timer->SetIntervalle(cReessaiPendantUneExecutionMs);
        timer.Timer->SetActif(true);
        return;
    }
    if (timer.Echeance != 0 && EnAvance(timer.Echeance, Maintenant())) {
        // Early: nothing runs before its time; armed again for the rest.
        timer.Timer->SetIntervalle(IntervalleJusqua(timer.Echeance, Maintenant()));
        timer.Timer->SetActif(true);
        return;
    }
    // The re-arming after the run counts from it.
    const TDateTime servie = std::exchange(FEcheanceServie, timer.Echeance);
    const bool enCours = std::exchange(FEnCours, true);
    using IAscii = IExecutionImportExportAutoASCII;
    using IExports = IExecutionExportsAutomatiques;
    if (AIndex < cPremierExport) {
        const auto k = TypeImportAsciiAutomatique(AIndex - cPremierImport);
        const TypeFrequenceImportExport f = bloc->ImportAutoASCII(k)->Frequence;
        ExecuterOuJournaliserAbsence<IAscii>(
            u"Import"_qs, LoadResString(TachesAutomatiquesServeur_RS_ImportTexte),
            NomImportAsciiAutomatique(k), [&](IAscii& e) { e.ImporterAutoASCII(k, f); });
        FEnCours = enCours;
        ProgrammerImportAutoASCII(k);
    } else if (AIndex < cPremierICAL) {
        const auto k = TypeExportAsciiAutomatique(AIndex - cPremierExport);
        const TypeFrequenceImportExport f = bloc->ExportAutoASCII(k)->Frequence;
        ExecuterOuJournaliserAbsence<IAscii>(
            u"Export"_qs, LoadResString(TachesAutomatiquesServeur_RS_ExportTexte),
            NomExportAsciiAutomatique(k), [&](IAscii& e) { e.ExporterAutoASCII(k, f); });
        FEnCours = enCours;
        ProgrammerExportAutoASCII(k);
    } else if (AIndex < cIndexSQL) {
        const auto k = TypeGenreRessourceGrilleImp(AIndex - cPremierICAL);
        const TypeFrequenceImportExport f = bloc->ExportAutoICAL(k)->Frequence;
        ExecuterOuJournaliserAbsence<IExports>(
            u"Export"_qs, LoadResString(TachesAutomatiquesServeur_RS_ExportICAL), QString::number(int(k)),
            [&](IExports& e) { e.ExporterAutoICAL(k, f); });
        FEnCours = enCours;
        ProgrammerExportAutoICAL(k);
    } else if (AIndex == cIndexSQL) {
        const TParametresExportAutoSQL p = bloc->ExportAutoSQL();
        ExecuterOuJournaliserAbsence<IExports>(
            u"Export"_qs, LoadResString(TachesAutomatiquesServeur_RS_ExportSQL), p.Repertoire,
            [&](IExports& e) { e.ExporterAutoSQL(p.Repertoire, p.Frequence); });
        FEnCours = enCours;
        ProgrammerExportAutoSQL();
    } else {
        // The only timer stopped during its work.
        FTimers[cIndexSemravel].Timer->SetActif(false);
        const TParametresExportAutoSemravel p = bloc->ExportAutoSemravel();
        ExecuterOuJournaliserAbsence<IExports>(
            u"Export"_qs, LoadResString(TachesAutomatiquesServeur_RS_ExportSemravel), p.Repertoire,
            [&](IExports& e) { e.ExporterAutoSemravel(p.Repertoire, p.Frequence); });
        FEnCours = enCours;
        ProgrammerExportAutoSemravel();
    }
    FEcheanceServie = servie;
}

const IMinuterie& TTachesAutomatiquesServeur::TimerExportAutoASCII(TypeExportAsciiAutomatique AType) const {
    return *FTimers[size_t(cPremierExport + int32_t(AType))].Timer;
}
const IMinuterie& TTachesAutomatiquesServeur::TimerImportAutoASCII(TypeImportAsciiAutomatique AType) const {
    return *FTimers[size_t(cPremierImport + int32_t(AType))].Timer;
}
const IMinuterie& TTachesAutomatiquesServeur::TimerExportAutoICAL(TypeGenreRessourceGrilleImp AType) const {
    return *FTimers[size_t(cPremierICAL + int32_t(AType))].Timer;
}
const IMinuterie& TTachesAutomatiquesServeur::TimerExportAutoSQL() const {
    return *FTimers[cIndexSQL].Timer;
}
const IMinuterie& TTachesAutomatiquesServeur::TimerExportAutoSemravel() const {
    return *FTimers[cIndexSemravel].Timer;
}

// --- following the served base

void TTachesAutomatiquesServeur::SuivreBase(TNetBase* ABase) {
    if (ABase == FBaseSuivie) return;
    // A base no longer in the list may be gone, and its events with it.
    if (FBaseSuivie && NetBaseCouranteFichier() == FBaseSuivie)
        if (auto* trans = dynamic_cast<TNetBaseTrans*>(FBaseSuivie))
            GetEvenementTransaction(trans->GetGestionnaireEvenements())
                .Remove({this, &TTachesAutomatiquesServeur::SurTransaction});
    FBaseSuivie = nullptr;
    if (auto* trans = dynamic_cast<TNetBaseTrans*>(ABase)) {
        GetEvenementTransaction(trans->GetGestionnaireEvenements())
            .Add({this, &TTachesAutomatiquesServeur::SurTransaction});
        FBaseSuivie = ABase;
    }
}

void TTachesAutomatiquesServeur::SurTransaction(ITransactionBase* ATransaction,
                                                TypeEvenementTransaction ACode) {
    // An outermost commit that was not a simulation may have changed the tasks block.
    // A refresh may run a backup, which writes the whole base: not while it commits.
    if (ACode == evtTransactionCommit && ATransaction && !ATransaction->GetParent() &&
        !ATransaction->EstSimulation() && !FTimerRafraichir->Actif())
        FTimerRafraichir->SetActif(true);
}

}  // namespace orv
