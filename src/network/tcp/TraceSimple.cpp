/*
 * Appends lines of text to named log files, each trace having its own level, indentation and
 * optional time stamp. A trace joins a process-wide list when constructed and leaves it when
 * destroyed; the functions ending in _2 find it there by name and forward the call. Ordinary text
 * passes the level test, then reaches EcrireLigne, which opens, extends and closes the file for
 * each line. A failed write ends in a warning and not in an exception, except when memory runs
 * out.
 */
#include "network/tcp/TraceSimple.h"

#include <QDateTime>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "foundation/runtime/Chemins.h"
#include "platform/Fichiers.h"

namespace orv {

namespace {

// The list of traces; those made by Creer are owned and freed with it at the end.
struct TListeTracesSimples {
    // Not owning: it also holds traces that were constructed without Creer.
    std::vector<TTraceSimple*> Traces;
    std::vector<std::unique_ptr<TTraceSimple>> Possedees;
    bool EnDestruction = false;
    ~TListeTracesSimples() {
        // Set before the clear, so that a Liberer call made meanwhile does not erase from the
        // vector being emptied. Traces still exists at this point, which the destructors of the
        // owned traces need to remove themselves.
        EnDestruction = true;
        Possedees.clear();
    }
};

// Built at first use, so a trace that is itself a global object can register whatever the
// initialisation order.
TListeTracesSimples& ListeTracesSimples() {
    static TListeTracesSimples liste;
    return liste;
}

}  // namespace

TTraceSimple::TTraceSimple(const QString& ANomTrace, const QString& ANomFichier, bool ATraceDatee,
                           int32_t ANbNiveaux, bool ATracesDeControle)
    : FNomTrace(ANomTrace),
      FNomFichierTrace(ANomFichier),
      FNbNiveaux(ANbNiveaux),
      FTraceDatee(ATraceDatee),
      FTracesControle(ATracesDeControle) {
    // Inactive yet, so this writes nothing; kept for a trace activated from its creation.
    TracerSi(QStringLiteral("Création de la trace ") + FNomTrace, ATracesDeControle, 1);
    ListeTracesSimples().Traces.push_back(this);
}

TTraceSimple::~TTraceSimple() {
    auto& traces = ListeTracesSimples().Traces;
    // Removal keeps the order of the others, on which Trouver relies when names are shared.
    traces.erase(std::remove(traces.begin(), traces.end(), this), traces.end());
}

// The constructor already registers the trace for lookup; this adds the ownership. The caller gets
// a borrowed pointer, good until Liberer or the end of the program.
TTraceSimple* TTraceSimple::Creer(const QString& ANomTrace, const QString& ANomFichier, bool ATraceDatee,
                                  int32_t ANbNiveaux, bool ATracesDeControle) {
    auto trace =
        std::make_unique<TTraceSimple>(ANomTrace, ANomFichier, ATraceDatee, ANbNiveaux, ATracesDeControle);
    TTraceSimple* r = trace.get();
    ListeTracesSimples().Possedees.push_back(std::move(trace));
    return r;
}

void TTraceSimple::Liberer(TTraceSimple* ATrace) {
    auto& liste = ListeTracesSimples();
    if (liste.EnDestruction) return;
    auto it = std::find_if(liste.Possedees.begin(), liste.Possedees.end(),
                           [ATrace](const auto& p) { return p.get() == ATrace; });
    // A null pointer or a trace not made by Creer matches nothing and is left alone. Erasing
    // destroys the trace, whose destructor then takes it out of Traces.
    if (it != liste.Possedees.end()) liste.Possedees.erase(it);
}

// The comparison is exact; of two traces with the same name, the one registered first is found.
TTraceSimple* TTraceSimple::Trouver(const QString& ANomTrace) {
    for (TTraceSimple* t : ListeTracesSimples().Traces)
        if (t->FNomTrace == ANomTrace) return t;
    return nullptr;
}

void TTraceSimple::Activer(int32_t ANiveau) {
    // Repeating Activer(2) adds no second line, while going from 2 to 3 writes "Trace activée
    // (3).".
    if (ANiveau == FNiveauActivation) return;
    FNiveauActivation = ANiveau;
    if (!FTracesControle) return;
    // Written whatever the level, even the one just switched off.
    if (ANiveau <= 0)
        EcrireLigne(QStringLiteral("Trace désactivée."));
    else
        EcrireLigne(Format(u"Trace activée (%d).", {ANiveau}));
}

void TTraceSimple::Desactiver() {
    if (FNiveauActivation == 0) return;
    // Must come before the level drops to 0, as Tracer would then discard the line.
    TracerSi(QStringLiteral("Trace désactivée."), FTracesControle, 1);
    FNiveauActivation = 0;
}

void TTraceSimple::Tracer(const QString& ATexte, int32_t ANiveau) {
    if (EstActif(ANiveau)) EcrireLigne(ATexte);
}

void TTraceSimple::FormatterEtTracer(QStringView AFormat, std::initializer_list<FormatArg> AArgs,
                                     int32_t ANiveau) {
    // Tested before formatting, so an inactive trace does not pay for building the text.
    if (!EstActif(ANiveau)) return;
    try {
        EcrireLigne(Format(AFormat, AArgs));
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // A trace never disturbs what it watches.
    }
}

void TTraceSimple::TracerSi(const QString& ATexte, bool ACondition, int32_t ANiveau) {
    if (ACondition) Tracer(ATexte, ANiveau);
}

// The error code is dropped, so a file that is already absent raises nothing. The next written
// line creates the file again.
void TTraceSimple::Effacer() {
    int erreur = 0;
    platform::SystemeFichiers::Courant().Supprimer(FNomFichierTrace, erreur);
}

void TTraceSimple::EcrireLigne(const QString& ATexte) {
    try {
        const QString dossier = TPath::Dossier(TPath::Make({}, FNomFichierTrace, true));
        // Checked for every line, so a folder removed while the program runs is made again.
        if (!TDirectory::Exists(dossier) && !TDirectory::CreateDirectory(dossier)) {
            SignalerPerte(u"dossier non créé"_qs);
            return;
        }
        // A negative indentation counts as 0. At indentation 2 without a date, "abc" becomes two
        // spaces, abc and CR LF, 7 bytes in all.
        const QString espaces(std::max(FNiveauIndentation, 0), QLatin1Char(' '));
        QString ligne;
        if (FTraceDatee)
            ligne = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss:zzz")) +
                    QStringLiteral(" : ") + espaces + ATexte + QStringLiteral("\r\n");
        else
            ligne = espaces + ATexte + QStringLiteral("\r\n");
        // Appended: opened when it exists, else created.
        platform::SystemeFichiers& systeme = platform::SystemeFichiers::Courant();
        int erreur = 0;
        int fd = TFile::Exists(FNomFichierTrace)
                     ? systeme.Ouvrir(FNomFichierTrace, platform::PartageFichier::LectureEcriture, erreur)
                     : systeme.Creer(FNomFichierTrace, platform::cDroitsFichierPrive, erreur);
        if (fd < 0) {
            SignalerPerte(platform::TexteErreurSysteme(erreur));
            return;
        }
        const QByteArray octets = ligne.toUtf8();
        int64_t fin = 0;
        bool ecrit = systeme.AjouterEnFin(fd, octets.constData(), octets.size(), fin);
        // Saved at once, because closing the file may change errno.
        const int code = errno;
        // Fermer stands first in the condition so that the descriptor is closed even when the
        // append failed.
        ecrit = systeme.Fermer(fd) && ecrit;
        if (!ecrit) {
            SignalerPerte(platform::TexteErreurSysteme(code));
            return;
        }
        FPerteSignalee = false;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // A trace that cannot write loses the line, never the operation; the loss is told.
        SignalerPerte(u"erreur"_qs);
    }
}

void TTraceSimple::SignalerPerte(const QString& ARaison) {
    // Once until a line is written again: a full disk would otherwise fill the system log too.
    if (FPerteSignalee) return;
    FPerteSignalee = true;
    qWarning("trace %s: ligne perdue (%s)", qUtf8Printable(FNomFichierTrace), qUtf8Printable(ARaison));
}

// Like the other _2 functions, it searches the list at each call and does nothing when no trace
// has the name, so callers need not check that the trace exists.
void TTraceSimple::Activer_2(const QString& ANomTrace, int32_t ANiveau) {
    if (TTraceSimple* t = Trouver(ANomTrace)) t->Activer(ANiveau);
}
void TTraceSimple::Desactiver_2(const QString& ANomTrace) {
    if (TTraceSimple* t = Trouver(ANomTrace)) t->Desactiver();
}
void TTraceSimple::Tracer_2(const QString& ANomTrace, const QString& ATexte, int32_t ANiveau) {
    if (TTraceSimple* t = Trouver(ANomTrace)) t->Tracer(ATexte, ANiveau);
}
void TTraceSimple::FormatterEtTracer_2(const QString& ANomTrace, QStringView AFormat,
                                       std::initializer_list<FormatArg> AArgs, int32_t ANiveau) {
    if (TTraceSimple* t = Trouver(ANomTrace)) t->FormatterEtTracer(AFormat, AArgs, ANiveau);
}
void TTraceSimple::Indenter_2(const QString& ANomTrace) {
    if (TTraceSimple* t = Trouver(ANomTrace)) t->Indenter();
}
void TTraceSimple::Desindenter_2(const QString& ANomTrace) {
    if (TTraceSimple* t = Trouver(ANomTrace)) t->Desindenter();
}
// An unknown name counts as inactive.
bool TTraceSimple::EstActif_2(const QString& ANomTrace, int32_t ANiveau) {
    const TTraceSimple* t = Trouver(ANomTrace);
    return t && t->EstActif(ANiveau);
}

}  // namespace orv
