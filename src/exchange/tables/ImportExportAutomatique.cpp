#include "exchange/tables/ImportExportAutomatique.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <atomic>
#include <new>

#include "basefiles/SauvegardeNetBaseOV.h"
#include "exchange/engine/SauvegardeFormat.h"
#include "exchange/files/ModeFichiersExport.h"
#include "exchange/formats/FormatsTexte.h"
#include "exchange/tables/CatalogueTables.h"
#include "exchange/text/StreamReader.h"
#include "foundation/application/ApplicationKestrany.h"
#include "foundation/application/JournauxEvenements.h"
#include "foundation/application/VueModele.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/FilsDeFond.h"
#include "foundation/runtime/Format.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "model/planning/RapportsImport.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/NetBaseOV.h"
#include "platform/Fichiers.h"
#include "platform/FluxFichier.h"

namespace orv {

namespace {

bool FrequenceProgrammee(TypeFrequenceImportExport AFrequence) {
    return AFrequence == TypeFrequenceImportExport::FE_HeureFixe ||
           AFrequence == TypeFrequenceImportExport::FE_IntervalleRegulier;
}

// Both separators: a folder typed on another system keeps its backslashes.
int FinDossier(const QString& AChemin) {
    return int(std::max(AChemin.lastIndexOf(u'/'), AChemin.lastIndexOf(u'\\')));
}

bool EstDossier(const QString& AChemin) {
    platform::EtatChemin etat;
    int erreur = 0;
    return platform::SystemeFichiers::Courant().Etat(AChemin, etat, erreur) && etat.EstDossier;
}

bool EstFichier(const QString& AChemin) {
    platform::EtatChemin etat;
    int erreur = 0;
    return platform::SystemeFichiers::Courant().Etat(AChemin, etat, erreur) && !etat.EstDossier;
}

// The file's last change as a local date-time; false when it cannot be read.
bool DateModification(const QString& AChemin, TDateTime& ADate) {
    platform::EtatChemin etat;
    int erreur = 0;
    if (!platform::SystemeFichiers::Courant().Etat(AChemin, etat, erreur)) return false;
    ADate = DateHeureDepuisQDateTime(QDateTime::fromMSecsSinceEpoch(etat.Modification).toLocalTime());
    return true;
}

// A plain name: no folder, no "..", no separator of either system.
bool NomSimple(const QString& ANom) {
    return !ANom.isEmpty() && !ANom.contains(u'/') && !ANom.contains(u'\\') && !ANom.contains(u"..") &&
           !ANom.contains(u':');
}

bool ExtensionAutorisee(const QString& AExtension) {
    static const QStringList l = {u".txt"_qs, u".csv"_qs, u".dbf"_qs, u".xml"_qs};
    return l.contains(AExtension.toLower());
}

// Runs ATravail on the process's pool while this thread serves its events, one pass each
// time something comes; raises what it raised. Done here when no thread of the pool is
// free, or when no event loop is there to serve.
void TravaillerEnFond(const std::function<void()>& ATravail) {
    QCoreApplication* app = QCoreApplication::instance();
    auto faite = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<TTacheDeFond> tache = TTacheDeFond::Lancer([&ATravail, faite, app] {
        struct TFin {
            const std::shared_ptr<std::atomic<bool>>& Faite;
            QCoreApplication* App;
            ~TFin() {
                *Faite = true;
                // Wakes the loop below; the waiter returns only once this work has ended.
                if (App)
                    QMetaObject::invokeMethod(
                        App, [] {}, Qt::QueuedConnection);
            }
        } fin{faite, app};
        ATravail();
    });
    while (app && !*faite) {
        if (tache->Reprendre()) break;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (!tache->Attendre()) ATravail();
}

// The runs under way (one, or a forced one inside a scheduled one), and what waits for them.
int gExecutions = 0;
bool gInterruptionDemandee = false;
std::vector<std::function<void()>> gApresExecution;

struct TExecutionEnCours {
    TExecutionEnCours() { ++gExecutions; }
    ~TExecutionEnCours() {
        if (--gExecutions > 0) return;
        gInterruptionDemandee = false;
        QCoreApplication* app = QCoreApplication::instance();
        for (std::function<void()>& a : std::exchange(gApresExecution, {}))
            if (app) QMetaObject::invokeMethod(app, std::move(a), Qt::QueuedConnection);
    }
    TExecutionEnCours(const TExecutionEnCours&) = delete;
    TExecutionEnCours& operator=(const TExecutionEnCours&) = delete;
};

// The events served between two batches of an automatic import's lines; once the server
// is asked to stop, or the planning to close, the import ends there, the lines applied so
// far kept.
void ServirEntreLots(int ALignesAppliquees) {
    if (!QCoreApplication::instance()) return;
    QCoreApplication::processEvents();
    const TApplicationKestrany* application = TInstanceApplicationKestrany::Instance();
    if (QCoreApplication::closingDown() || (application && application->Termine()))
        throw EImportInterrompu(
            Format(LoadResString(ImportExportAuto_RS_ImportInterrompu), {ALignesAppliquees}));
    if (gInterruptionDemandee)
        throw EImportInterrompu(
            Format(LoadResString(ImportExportAuto_RS_ImportInterrompuFermeture), {ALignesAppliquees}));
}

// A target that only takes each tuple's values from the planning; the real target formats
// and writes them afterwards, away from the planning's thread.
class TCibleValeursDifferees : public TCibleExport {
public:
    explicit TCibleValeursDifferees(TCibleExport& ACible) : FCible(ACible) {}
    // The header takes column names from the mapping: written here, at once.
    void InitialiserCible(TCorrespondanceExport& ACorresp) override { FCible.InitialiserCible(ACorresp); }
    void ExporterTuple(TCorrespondanceExport& ACorresp) override {
        FTuples.push_back(ValeursTuple(ACorresp, *FCible.GetOptionsFormat()));
    }
    TOptionsFormatImportExport* GetOptionsFormat() const override { return FCible.GetOptionsFormat(); }
    const std::vector<TValeursTupleExport>& Tuples() const { return FTuples; }

private:
    TCibleExport& FCible;
    std::vector<TValeursTupleExport> FTuples;
};

// The export of every tuple to ACible: the values taken here, then, when the target
// formats from values alone, formatted and written on the pool while this thread serves.
void ExporterEnFond(TExport& AExport, TCibleExport& ACible, TCorrespondanceExport& ACorrespondance) {
    if (!ACible.FormateDepuisValeurs()) {
        AExport.LancerExport(ACible, ACorrespondance, {}, {});
        return;
    }
    TCibleValeursDifferees valeurs(ACible);
    AExport.LancerExport(valeurs, ACorrespondance, {}, {});
    TravaillerEnFond([&] {
        for (const TValeursTupleExport& t : valeurs.Tuples()) {
            try {
                ACible.ExporterValeurs(t);
            } catch (const EExceptionImportExport&) {
                // Handled as the engine does without an error handler: the tuple is left out.
            }
        }
        ACible.FinaliserCible();
    });
}

// The run's report, written however the run leaves.
struct TCompteRendu {
    QString Source, Titre;
    bool Succes = false;
    ~TCompteRendu() {
        JournaliserImportExportAuto(
            Source, Succes, Titre,
            LoadResString(Succes ? ImportExportAuto_RS_Succes : ImportExportAuto_RS_Echec));
    }
};

}  // namespace

bool ExecutionAutomatiqueEnCours() {
    return gExecutions > 0;
}

void ApresExecutionAutomatique(std::function<void()> AAction) {
    gInterruptionDemandee = true;
    gApresExecution.push_back(std::move(AAction));
}

QString FichierParametres(TParametresTaches& ATaches, const QString& ANomFormat, const QString& ADossier,
                          const char16_t* ADefaut) {
    if (ANomFormat.isEmpty()) return ATaches.FichierConfine(ADossier, QString::fromUtf16(ADefaut));
    const int fin = FinDossier(ANomFormat);
    if (fin < 0) return ATaches.FichierConfine(ADossier, ANomFormat);
    return ATaches.FichierConfine(ANomFormat.left(fin), ANomFormat.mid(fin + 1));
}

void JournaliserImportExportAuto(const QString& ASource, bool ASucces, const QString& ATitre,
                                 const QString& AMessage) {
    if (const Ref<IJournauxEvenements> journaux = GetJournauxEvenements())
        journaux->AjouterEvenement(ASource, LoadResString(ASucces ? PrioriteInfo : PrioriteErreur), ATitre,
                                   AMessage, 1);
}

TDateTime TImportExportAutomatique::Maintenant() const {
    return Now();
}

TBaseXiOV* TImportExportAutomatique::Base() const {
    if (FBase) return FBase;
    // The served planning, as the timers' own work finds it: not whatever base was made
    // current last (a client's copy in the same process).
    TNetBaseOV* servie = GetNetBaseOV();
    return servie && servie->EstChargee() ? servie->BaseXiOV() : nullptr;
}

void TImportExportAutomatique::ExporterAutoASCII(TypeExportAsciiAutomatique AType,
                                                 TypeFrequenceImportExport AFrequence) {
    LancerExportAutomatique(AType, AFrequence, false);
}

void TImportExportAutomatique::ImporterAutoASCII(TypeImportAsciiAutomatique AType,
                                                 TypeFrequenceImportExport AFrequence) {
    LancerImportAutomatique(AType, AFrequence, false);
}

QString TImportExportAutomatique::FichierExport(const TParametresExportAutoASCII& AParametres,
                                                QString& ARaison) const {
    TParametresTaches& taches = *Base()->ObjetRequis<TParametresTaches>();
    const QString nom = AParametres.NomFichier + AParametres.Extension;
    if (!NomSimple(AParametres.NomFichier) || !ExtensionAutorisee(AParametres.Extension) ||
        taches.RepertoireConfine(AParametres.Repertoire).isEmpty()) {
        ARaison = Format(LoadResString(ImportExportAuto_RS_ExportNonAutorise),
                         {TPath::Make(AParametres.Repertoire, nom)});
        return {};
    }
    return taches.FichierConfine(AParametres.Repertoire, nom);
}

void TImportExportAutomatique::LancerExportAutomatique(TypeExportAsciiAutomatique AType,
                                                       TypeFrequenceImportExport AFrequence, bool AForcee) {
    const TExecutionEnCours enCours;
    bool aSignaler = true;
    QString raison;
    struct TSignalement {
        bool& ASignaler;
        QString& Raison;
        ~TSignalement() {
            if (ASignaler)
                JournaliserImportExportAuto(u"Export"_qs, false,
                                            LoadResString(ImportExportAuto_RS_TitreExport),
                                            LoadResString(ImportExportAuto_RS_Echec) + u':' + Raison);
        }
    } signalement{aSignaler, raison};
    TBaseXiOV* base = Base();
    if (!base) return;
    const TParametresExportAutoASCII p = base->ObjetRequis<TParametresTaches>()->GetExportAutoASCII(AType);
    if (!p.Actif && !AForcee) {
        raison = LoadResString(ImportExportAuto_RS_ExportInactif);
        return;
    }
    if (p.Frequence != AFrequence && !AForcee) return;
    if (!FrequenceProgrammee(p.Frequence) && !AForcee) {
        raison = LoadResString(ImportExportAuto_RS_HoraireExport);
        return;
    }
    // Checked again here: the settings may come from any client of the base.
    const QString fichier = FichierExport(p, raison);
    if (fichier.isEmpty()) return;
    if (!EstDossier(fichier.left(FinDossier(fichier)))) {
        raison = LoadResString(ImportExportAuto_RS_RepertoireExport);
        return;
    }
    RealiserExportAutomatique(AType, p, fichier);
    aSignaler = false;
}

bool TImportExportAutomatique::RealiserExportAutomatique(TypeExportAsciiAutomatique AType,
                                                         const TParametresExportAutoASCII& AParametres,
                                                         const QString& AFichier) {
    TBaseXiOV* base = Base();
    TViewExportBaseOV vue(true, base);
    TViewExportCibleOV cible;
    TImportExportSauvegardeFormat lecteur;
    TCompteRendu compteRendu{u"Export"_qs, LoadResString(ImportExportAuto_RS_TitreExport)};
    if (!vue.SetTableActivePourExportAutomatique(AType)) return false;
    compteRendu.Titre =
        Format(LoadResString(ImportExportAuto_RS_TitreExportTable), {vue.ViewTable()->Libelle()});
    TParametresTaches& taches = *base->ObjetRequis<TParametresTaches>();
    const QString parametres =
        FichierParametres(taches, AParametres.NomFormat, AParametres.Repertoire, cDefautExportAuto);
    if (!parametres.isEmpty() && EstFichier(parametres))
        lecteur.LireLesParametresDExport(parametres, &vue, &cible, true);
    // The outside tool's layout is applied again at each run, as the dialog does: its two
    // columns and its teachers' name form are not in the saved settings.
    if (vue.GetOptionsActivesTableCourante().Contient(toeChampsExportTiers) &&
        cible.OptionsFormat().FExportExportTiers) {
        cible.InitialiserExportTiers(true);
        vue.InitialiserExportTiers(true);
    }
    platform::FluxFichier flux(AFichier);
    if (!flux.Ouvrir(QIODevice::WriteOnly | QIODevice::Truncate, cible.FModeFichier))
        throw EFCreateError(flux.TexteErreur() + u" : "_qs + AFichier);
    std::unique_ptr<TCibleExport> c = cible.InitCibleExport(&flux, vue.ViewTable(), false);
    std::unique_ptr<TCorrespondanceExport> correspondance = vue.CreerCorrespondanceExport();
    if (!c || !correspondance) return false;
    VueModele().Patienter(compteRendu.Titre, [&](IProgression&) {
        ExporterEnFond(*static_cast<TExport*>(vue.Table()), *c, *correspondance);
    });
    c.reset();
    compteRendu.Succes = true;
    return true;
}

void TImportExportAutomatique::LancerImportAutomatique(TypeImportAsciiAutomatique AType,
                                                       TypeFrequenceImportExport AFrequence, bool AForcee) {
    const TExecutionEnCours enCours;
    bool aSignaler = true, aEnregistrer = true;
    QString raison, fichier;
    TBaseXiOV* base = Base();
    if (!base) return;
    const TParametresImportAutoASCII p = base->ObjetRequis<TParametresTaches>()->GetImportAutoASCII(AType);
    fichier = p.Repertoire;
    struct TSignalement {
        TImportExportAutomatique& Run;
        TypeImportAsciiAutomatique Type;
        bool& ASignaler;
        bool& AEnregistrer;
        QString& Raison;
        QString& Fichier;
        ~TSignalement() {
            if (!ASignaler) return;
            JournaliserImportExportAuto(u"Import"_qs, false, LoadResString(ImportExportAuto_RS_TitreImport),
                                        LoadResString(ImportExportAuto_RS_Echec) + u':' + Raison);
            if (AEnregistrer) Run.EnregistrerImportAutomatique(Type, false, 0, Fichier, Raison);
        }
    } signalement{*this, AType, aSignaler, aEnregistrer, raison, fichier};
    if (!p.Actif && !AForcee) {
        raison = LoadResString(ImportExportAuto_RS_ImportInactif);
        aEnregistrer = false;
        return;
    }
    if (p.Frequence != AFrequence && !AForcee) return;
    if (!FrequenceProgrammee(p.Frequence) && !AForcee) {
        raison = LoadResString(ImportExportAuto_RS_HoraireImport);
        return;
    }
    // The source is held to the same roots as every file the server writes.
    const int fin = FinDossier(p.Repertoire);
    const QString confine = fin < 0 ? QString()
                                    : base->ObjetRequis<TParametresTaches>()->FichierConfine(
                                          p.Repertoire.left(fin), p.Repertoire.mid(fin + 1));
    if (confine.isEmpty() || !NomSimple(p.Repertoire.mid(fin + 1))) {
        raison = Format(LoadResString(ImportExportAuto_RS_ImportNonAutorise), {p.Repertoire});
        return;
    }
    fichier = confine;
    if (!EstFichier(fichier)) {
        raison = LoadResString(ImportExportAuto_RS_RepertoireImport);
        return;
    }
    if (FichierDejaImporte(AType, fichier)) {
        raison = LoadResString(ImportExportAuto_RS_DejaTraite);
        aEnregistrer = false;
        return;
    }
    // Opened here, before anything reads it: the open does not wait and refuses what is
    // not a regular file, whatever the name was when it was checked above.
    platform::FluxFichier flux(fichier);
    if (!flux.Ouvrir(QIODevice::ReadOnly)) {
        raison = Format(LoadResString(ImportExportAuto_RS_ImportIllisible),
                        {fichier, flux.Erreur() == platform::cErreurPasFichierOrdinaire
                                      ? LoadResString(ImportExportAuto_RS_PasFichierOrdinaire)
                                      : flux.TexteErreur()});
        return;
    }
    int lignes = 0;
    bool importe = false;
    try {
        importe = RealiserImportAutomatique(AType, p, fichier, flux, lignes);
    } catch (const ETexteIllisible& e) {
        // Handled: a file that is not text is this run's failure, reported and recorded with why.
        raison = e.Message();
        return;
    } catch (const EImportInterrompu& e) {
        // Handled: the server stops; recorded as not done, so the next run takes the file again
        // (the lines applied are found again then).
        raison = e.Message();
        return;
    }
    if (importe) {
        aSignaler = false;
        EnregistrerImportAutomatique(AType, true, lignes, fichier, {});
    }
}

bool TImportExportAutomatique::RealiserImportAutomatique(TypeImportAsciiAutomatique AType,
                                                         const TParametresImportAutoASCII& AParametres,
                                                         const QString& AFichier, QIODevice& AFlux,
                                                         int& ALignes) {
    ALignes = 0;
    TBaseXiOV* base = Base();
    TViewImportBaseOV vue(true, base);
    TViewImportSimulationOV source(tsiTexteAvecSeparateur);
    TSourceSauvegardeeOV sourceSauvegardee(source);
    TImportExportSauvegardeFormat lecteur;
    TCorrespondanceImport sauvegardee(true);
    TCompteRendu compteRendu{u"Import"_qs, LoadResString(ImportExportAuto_RS_TitreImport)};
    if (!vue.SetTableActivePourImportAutomatique(AType)) return false;
    compteRendu.Titre =
        Format(LoadResString(ImportExportAuto_RS_TitreImportTable), {vue.ViewTable()->Libelle()});
    const int fin = FinDossier(AFichier);
    const QString parametres =
        FichierParametres(*base->ObjetRequis<TParametresTaches>(), AParametres.NomFormat, AFichier.left(fin),
                          cDefautImportAuto);
    if (!parametres.isEmpty() && EstFichier(parametres))
        lecteur.LireLesParametresDImport(parametres, &vue, &sourceSauvegardee, &sauvegardee, true);
    bool realise = false;
    VueModele().Patienter(compteRendu.Titre, [&](IProgression&) {
        realise = AppliquerImport(source, vue, sauvegardee, AFichier, AFlux, ALignes);
    });
    compteRendu.Succes = realise && ALignes > 0;
    return compteRendu.Succes;
}

bool TImportExportAutomatique::AppliquerImport(TViewImportSimulationOV& ASource, TViewImportBaseOV& AVue,
                                               const TCorrespondanceImport& ASauvegardee,
                                               const QString& AFichier, QIODevice& AFlux, int& ALignes) {
    // The file is read, decoded and cut on the pool while this thread serves the clients;
    // the source then reads the very bytes that were cut.
    const TViewSourceImportTxt* vueTexte = ASource.ViewSourceTxt();
    const QChar separateur = vueTexte ? vueTexte->FSeparateurChamps : QChar(u'\t');
    // A file without a byte-order mark is read in the encoding its format chose.
    TEncoding* encodage = vueTexte ? EncodageDeFichier(vueTexte->FEncodage) : TEncoding::ANSI();
    std::shared_ptr<const TTexteDecoupe> decoupe;
    TravaillerEnFond([&] { decoupe = DecouperTexte(AFlux, encodage, separateur); });
    QBuffer octets;
    octets.setData(decoupe->Octets);
    octets.open(QIODevice::ReadOnly);
    ASource.SetTexteDecoupe(decoupe);
    ASource.SetFichierSource(&octets, AFichier);
    ASource.SetViewTable(AVue.ViewTable());
    auto* import = static_cast<TImport*>(AVue.Table());
    import->PreparerImport(*ASource.OptionsFormat());
    std::unique_ptr<TSourceImport> s = ASource.InitSourceImport(false);
    ASource.SetTexteDecoupe({});
    if (!s) return false;
    // Bytes that are not text would come in as a teacher named after them.
    if (auto* texte = dynamic_cast<TSourceImportTxt*>(s.get()); texte && !texte->RaisonNonTexte().isEmpty())
        throw ETexteIllisible(texte->RaisonNonTexte());
    std::unique_ptr<TCorrespondanceImport> correspondance;
    s->InitialiserCorrespondance(correspondance);
    if (!correspondance) return false;
    for (int i = 0; i < correspondance->NbChampsSources(); ++i) {
        const QString colonne = correspondance->GetChampSource(i);
        if (TChampImport* champ = ASauvegardee.GetAssocie(colonne)) correspondance->Associer(colonne, champ);
    }
    // The passwords of the lines stay out of the traces.
    ASource.SetColonnesMasquees(TViewImportSimulationOV::ColonnesDuChamp(*correspondance, u"MDP"_qs));
    // Each line's service call is its own transaction: between two batches the clients are
    // served.
    ALignes = import->LancerImport(
        *s, *correspondance,
        [&](TypeCodeValidationImportExport ACode, const void*, const EExceptionImportExport* AExcept,
            int ANumero,
            const QStringList&) { ASource.HandlerErreurImportPourLog(*import, ACode, AExcept, ANumero); },
        [&, lots = 0]() mutable { ServirEntreLots(++lots * cLignesParLotImportAutomatique); },
        cLignesParLotImportAutomatique);
    ASource.CloreFichiersLog();
    return true;
}

bool TImportExportAutomatique::FichierDejaImporte(TypeImportAsciiAutomatique AType, const QString& AFichier) {
    TBaseXiOV* base = Base();
    auto* historique = base ? base->ObjetRequis<TXiSourceImportAuto>() : nullptr;
    if (!historique) return false;
    const uint32_t n = historique->DerniereImportReussie(LibelleTableImportAutomatique(AType));
    const TypeSourceImportAuto* r =
        n && historique->ArticleExiste(n) ? historique->GetPointeurArticleExistant(n) : nullptr;
    if (!r) return false;
    const int fin = FinDossier(AFichier);
    TDateTime date = 0;
    return r->NomFichier == AFichier.mid(fin + 1) && r->CheminFichier == AFichier.left(fin + 1) &&
           DateModification(AFichier, date) && date == r->DateModifFichier;
}

void TImportExportAutomatique::EnregistrerImportAutomatique(TypeImportAsciiAutomatique AType,
                                                            bool ASansErreur, int ALignesOK,
                                                            const QString& AFichier,
                                                            const QString& ACauseErreur) {
    TBaseXiOV* base = Base();
    if (!base) return;
    const TDateTime maintenant = Maintenant();
    TDateTime date = maintenant;
    if (!DateModification(AFichier, date)) date = maintenant;
    const QString libelle = LibelleTableImportAutomatique(AType);
    const int fin = FinDossier(AFichier);
    try {
        AppelerServiceLocal<IServiceSourceImportAuto, TypeRepliAppelLocal::SurRefus>(
            base->ProxiesServices(), ContexteEnCours(), false, [&](IServiceSourceImportAuto& s) {
                TNumero<TXiSourceImportAuto> cree;
                s.Creer(libelle, maintenant, ASansErreur, ALignesOK, ACauseErreur, AFichier.left(fin + 1),
                        AFichier.mid(fin + 1), date, TypeProduitsMessage{int64_t(PKX_OV)}, cree);
                if (ASansErreur) s.SupprimerAnciennes(libelle, maintenant - 1.0);
                return true;
            });
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        // The history is a help to the reader: the run's outcome stands without it.
        JournaliserImportExportAuto(u"Import"_qs, false, LoadResString(ImportExportAuto_RS_TitreImport),
                                    QString::fromUtf8(e.what()));
    }
}

}  // namespace orv
