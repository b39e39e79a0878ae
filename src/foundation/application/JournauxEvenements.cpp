/*
 * Sends application events to a journal kept as an HTML page and to the system log. TJournaux
 * holds one slot per kind of journal and passes an event to those both present and active. The
 * HTML journal filters the event by category and level, makes sure the page has its header,
 * rotates the file when it has grown too large, then appends one script line; the page itself
 * sorts and filters the events when it is shown. An event that could not be written there goes
 * directly to the system log. The open formatter and its stream are kept from one event to the
 * next, so writing, rotation and truncation share one file position.
 */
#include "foundation/application/JournauxEvenements.h"

#include <unistd.h>

#include <QCoreApplication>
#include <cerrno>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/ContexteProcessus.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Extensions.h"
#include "platform/DossiersStandard.h"
#include "platform/Fichiers.h"
#include "platform/Shell.h"

namespace orv {

// ---- Registry access and the document opener ------------------------------------

Ref<IJournauxEvenements> GetJournauxEvenements() {
    // Running out of memory is the one failure passed on; any other exception is answered with an
    // empty reference, which callers have to test.
    try {
        return ExtensionEnregistree<IJournauxEvenements>();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // No journals registered: callers go on without them.
        return {};
    }
}

// Fills the caller's reference and tests it in one step; after a false answer the reference is
// empty.
bool JournauxEvenementsDisponibles(Ref<IJournauxEvenements>& journaux) {
    journaux = GetJournauxEvenements();
    return bool(journaux);
}

namespace {

QString CheminProgramme() {
    return platform::CheminExecutable();
}

// The system log's type of an event of that priority.
uint32_t TypeEvenementSysteme(const QString& priorite) {
    // Priorities are compared as translated texts, so the caller must have obtained its own
    // through the same resource strings and in the same language. A text that matches none of the
    // four is reported as an error.
    if (priorite == LoadResString(PrioriteInfo)) return platform::EVENTLOG_INFORMATION_TYPE;
    if (priorite == LoadResString(PrioriteWarning)) return platform::EVENTLOG_WARNING_TYPE;
    if (priorite == LoadResString(PrioriteSuccesSecurite)) return platform::EVENTLOG_AUDIT_SUCCESS;
    if (priorite == LoadResString(PrioriteEchecSecurite)) return platform::EVENTLOG_AUDIT_FAILURE;
    return platform::EVENTLOG_ERROR_TYPE;
}

}  // namespace

TypeOuvrirDocument DefinirOuvertureDocument(TypeOuvrirDocument ouvrir) {
    return platform::Shell::SetOpener(std::move(ouvrir));
}

bool OuvrirDocument(const QString& chemin) {
    return platform::Shell::Open(chemin);
}

// ---- TJournaux ----------------------------------------------------------------

TJournaux::TJournaux() : TObjetInterfacable(true) {}

// Only fills the slots. Whether events reach these journals depends on FActifs, which
// SetJournalActif sets.
void TJournaux::CreerJournauxStandards() {
    FJournaux[GJE_HTML] = Ref<IJournalEvenements>(Creer<TJournalEvenementsHTML>());
    FJournaux[GJE_Windows] = Ref<IJournalEvenements>(Creer<TJournalEvenementsWindows>());
}

void TJournaux::AjouterEvenement(const QString& ident, const QString& priorite, const QString& description,
                                 const QString& detail, Cardinal niveau) {
    // There is no guard around the calls: a journal that throws keeps the event from those after
    // it.
    for (int g = 0; g < NbGenresJournalEvenement; ++g)
        if (FJournaux[g] && FActifs[g])
            FJournaux[g]->AjouterEvenement(ident, priorite, description, detail, niveau);
}

void TJournaux::AjouterCategorie(const QString& ident, const QString& nom, const QString& description,
                                 bool obligatoire, Cardinal niveauMax, Cardinal niveauActivation) {
    // Inactive journals are told too, so that one activated later already knows its categories. A
    // journal installed afterwards with SetJournal does not receive the earlier ones.
    for (auto& j : FJournaux)
        if (j) j->AjouterCategorie(ident, nom, description, obligatoire, niveauMax, niveauActivation);
}

void TJournaux::ModifierNiveauActivation(const QString& ident, Cardinal niveau) {
    // As for categories, the level also reaches inactive journals.
    for (auto& j : FJournaux)
        if (j) j->ModifierNiveauActivation(ident, niveau);
}

void TJournaux::SetJournalActif(TypeGenreJournalEvenement genre, bool actif) {
    // The flag is kept apart from the slot: it can be set before a journal is installed and
    // survives its replacement. The genre is used directly as an index.
    FActifs[genre] = actif;
}

Ref<IJournalEvenements> TJournaux::GetJournal(TypeGenreJournalEvenement genre) {
    return FJournaux[genre];
}

void TJournaux::SetJournal(TypeGenreJournalEvenement genre, const Ref<IJournalEvenements>& journal) {
    // The former journal is released, and an empty reference leaves the slot unused, which the
    // loops above skip.
    FJournaux[genre] = journal;
}

QString TJournaux::GetNomFichierJournal(TypeGenreJournalEvenement genre) {
    // Only a journal offering IJournalEvenementsFichier has a file name to give; for the others
    // the answer is empty.
    if (auto f = Supports<IJournalEvenementsFichier>(FJournaux[genre].get())) return f->GetNomFichier();
    return {};
}

TStream* TJournaux::GetFluxJournal(TypeGenreJournalEvenement genre) {
    // The stream stays the journal's property, and the answer is null when the journal has no file
    // or has not opened it yet.
    if (auto f = Supports<IJournalEvenementsFichier>(FJournaux[genre].get())) return f->GetFlux();
    return nullptr;
}

void TJournaux::AfficherJournal(TypeGenreJournalEvenement genre) {
    if (FJournaux[genre]) FJournaux[genre]->Afficher();
}

// ---- TFluxFichier ---------------------------------------------------------------

TFluxFichier::~TFluxFichier() {
    // The stream owns its handle, so a handle given to a TFluxFichier must not be closed
    // elsewhere.
    platform::SystemeFichiers::Courant().Fermer(FHandle);
}

int64_t TFluxFichier::Read(void* tampon, int64_t n) {
    // A negative answer from the system becomes 0, so a reader sees a failed read as the end of
    // the data.
    return std::max<int64_t>(platform::SystemeFichiers::Courant().Lire(FHandle, tampon, n), 0);
}

int64_t TFluxFichier::Write(const void* tampon, int64_t n) {
    // Unlike Read, the system's answer is passed on unchanged, negative values included.
    return platform::SystemeFichiers::Courant().Ecrire(FHandle, tampon, n);
}

int64_t TFluxFichier::Seek(int64_t offset, TSeekOrigin origine) {
    platform::SystemeFichiers& systeme = platform::SystemeFichiers::Courant();
    const auto o = origine == TSeekOrigin::soBeginning ? platform::OrigineDeplacement::Debut
                   : origine == TSeekOrigin::soCurrent ? platform::OrigineDeplacement::Courant
                                                       : platform::OrigineDeplacement::Fin;
    // A move that cannot be made leaves the position where it was.
    const int64_t r = systeme.Deplacer(FHandle, offset, o);
    // After a failed move the answer is the position actually held, not an error code. Callers
    // detect the failure by comparing it with the position they asked for, as EcrireLigne does.
    return r >= 0 ? r : systeme.Deplacer(FHandle, 0, platform::OrigineDeplacement::Courant);
}

int64_t TFluxFichier::Size() {
    // A size that cannot be obtained comes back as 0, the same answer as for an empty file.
    return std::max<int64_t>(platform::SystemeFichiers::Courant().Taille(FHandle), 0);
}

void TFluxFichier::SetSize(int64_t taille) {
    platform::SystemeFichiers& systeme = platform::SystemeFichiers::Courant();
    if (!systeme.Tronquer(FHandle, taille)) ErreurEcriture();
    // A position left beyond the new end would make the next write leave a gap. With the position
    // at 500 and a cut to 300, it is brought back to 300; a position already within the file is
    // not moved.
    if (systeme.Deplacer(FHandle, 0, platform::OrigineDeplacement::Courant) > taille)
        systeme.Deplacer(FHandle, taille, platform::OrigineDeplacement::Debut);
}

// ---- TJournalEvenementsHTML ---------------------------------------------------

namespace {

QString DossierDonneesParDefaut() {
    // The folder of the process context comes first; the user's application data folder serves
    // only when there is no context.
    if (IContexteProcessus* contexte = ContexteProcessus()) return contexte->RepertoireDonnees();
    return platform::DossierUtilisateur(platform::DossierStandard::DonneesApplication);
}

}  // namespace

// Each empty argument is replaced by its default. The names are read from the resource strings
// once, here, so the journal keeps the same file and the same backup prefix if the language
// changes while it is in use. A rotation is due above 1,000,000 bytes, and more than ten backups
// cause the oldest to be removed.
TJournalEvenementsHTML::TJournalEvenementsHTML(const QString& repertoire, const QString& sousRepertoire,
                                               const QString& nomFichier)
    : TObjetInterfacable(true),
      FRepertoire(TPath::Make(
          repertoire.isEmpty() ? DossierDonneesParDefaut() : repertoire,
          sousRepertoire.isEmpty() ? LoadResString(JournauxEvenements_RS_SousDossier) : sousRepertoire)),
      FNomFichier(nomFichier.isEmpty() ? LoadResString(JournauxEvenements_RS_NomFichier) : nomFichier),
      FExtension(LoadResString(JournauxEvenements_RS_Extension)),
      FPrefixeSauvegarde(LoadResString(JournauxEvenements_RS_PrefixeSauvegarde)),
      FRepertoireTemporaire(CheminDossierTemporaire()),
      FTailleMax(1000000),
      FNbSauvegardesMax(10) {
    // The journal's own messages need a category as well. Its translated name serves as
    // identifier, name and description, and Sauvegarder looks it up again by that text.
    const QString interne = LoadResString(JournauxEvenements_RS_Interne);
    AjouterCategorie(interne, interne, interne, true, 1, 1);
}

TJournalEvenementsHTML::~TJournalEvenementsHTML() = default;

QString TJournalEvenementsHTML::CheminFichier() const {
    return TPath::Make(FRepertoire, FNomFichier + FExtension);
}

QString TJournalEvenementsHTML::CheminCopieAffichage() const {
    // The folder and the name are joined without a separator, so FRepertoireTemporaire has to end
    // with one. The copy is given ".html" whatever extension the journal itself has.
    return FRepertoireTemporaire + FNomFichier + QStringLiteral(".html");
}

TStream* TJournalEvenementsHTML::GetFlux() {
    // Null until the first successful Ouvrir. The stream lives within the formatter, so the
    // pointer must not be kept across Fermer.
    return FFormateur ? FFormateur->GetStream() : nullptr;
}

void TJournalEvenementsHTML::AjouterCategorie(const QString& ident, const QString& nom,
                                              const QString& description, bool obligatoire,
                                              Cardinal niveauMax, Cardinal niveauActivation) {
    // Registering an identifier again replaces its category, including a level set since by
    // ModifierNiveauActivation.
    FCategories[ident] =
        std::make_unique<TCategorie>(ident, nom, description, obligatoire, niveauMax, niveauActivation);
}

void TJournalEvenementsHTML::ModifierNiveauActivation(const QString& ident, Cardinal niveau) {
    auto it = FCategories.find(ident);
    // An unknown identifier is ignored rather than created.
    if (it != FCategories.end()) it->second->SetNiveauActivation(niveau);
}

bool TJournalEvenementsHTML::CategorieActive(const QString& ident, Cardinal niveau) const {
    auto it = FCategories.find(ident);
    // The bound is included: with an activation level of 2, an event of level 2 passes and one of
    // level 3 is dropped. An unregistered category lets nothing through.
    return it != FCategories.end() && niveau <= it->second->NiveauActivation();
}

bool TJournalEvenementsHTML::Ouvrir() {
    // Safe to repeat: a journal already open keeps its formatter and its stream.
    if (FFormateur) return true;
    // The journal is the program's user's alone.
    int erreur = 0;
    const int fd = platform::SystemeFichiers::Courant().OuvrirOuCreer(TPath::VersDisque(CheminFichier()),
                                                                      platform::cDroitsFichierPrive, erreur);
    if (fd < 0) return false;
    // The stream takes over the descriptor and closes it when destroyed.
    FFormateur = CreerPossede<TFormateurTexte>(TEncoding::UTF8(), true, new TFluxFichier(fd), true, QString(),
                                               QStringLiteral("  "));
    return true;
}

void TJournalEvenementsHTML::Fermer() {
    // The next Ouvrir then goes back to the path, and so reaches the file that bears the name at
    // that time.
    FFormateur.reset();
}

bool TJournalEvenementsHTML::EcrireLigne(const QString& texte) {
    // Stays at -1 until the end of the file is known and reached, so a failure before that point
    // cuts nothing. If the journal held 5000 bytes and the write breaks off after 40, the file is
    // cut back to 5000.
    int64_t avant = -1;
    try {
        if (!Ouvrir()) return false;
        TStream* flux = FFormateur->GetStream();
        // Only at the end: a move that failed would write over the lines already there.
        const int64_t fin = flux->Size();
        if (flux->Seek(0, TSeekOrigin::soEnd) != fin) return false;
        avant = fin;
        // Only a positive answer counts as written; zero or less falls through to the cut below.
        if (FFormateur->EcrireTexte(texte) > 0) return true;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // Told to the caller by the answer below, which hands the event to the system log.
    }
    // Half a line would spoil the lines after it: the file goes back to what it held.
    try {
        if (FFormateur && avant >= 0) FFormateur->GetStream()->SetSize(avant);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // The journal cannot be cut: the next event is written after the broken line,
        // and this one goes to the system log all the same.
    }
    return false;
}

// Called before each event, which is how a journal deleted or emptied in the meantime is noticed.
// True means that the file already has content or has just received its header.
bool TJournalEvenementsHTML::CreerEnTeteSiAbsent() {
    platform::SystemeFichiers& systeme = platform::SystemeFichiers::Courant();
    int erreur = 0;
    // The result is not examined: a folder that could not be made shows up when the file is looked
    // for or opened.
    systeme.CreerDossiers(TPath::VersDisque(FRepertoire), platform::cDroitsDossierPrive, erreur);
    platform::EtatChemin etat;
    if (systeme.Etat(TPath::VersDisque(CheminFichier()), etat, erreur)) {
        if (etat.Taille > 0) return true;  // an empty one lost its header to a failed rotation
    } else if (erreur != ENOENT) {
        return false;  // there may be a journal that cannot be seen now
    } else {
        Fermer();  // a file deleted under us: start a new one rather than write into the old
    }
    // EcrireLigne opens the file if needed and cuts a half-written header away, so the next event
    // finds an empty file and tries the header again.
    return EcrireLigne(TexteEnTete());
}

// Makes a text fit for a quoted JavaScript string inside a script element. Both kinds of quotes
// are escaped, so the result suits either delimiter, and the page reads back the original
// characters except that a CR LF pair becomes a single line feed.
QString TJournalEvenementsHTML::EchapperTexte(const QString& texte) {
    QString r;
    r.reserve(texte.size() + 8);
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const char16_t c = texte[i].unicode();
        switch (c) {
            case u'\\':
                r += QStringLiteral("\\\\");
                break;
            case u'\r':
                // The pair counts as one line break; skipping the LF keeps it from being written a
                // second time by the case below. A lone CR keeps its own escape.
                if (i + 1 < texte.size() && texte[i + 1] == u'\n') {
                    r += QStringLiteral("\\n");
                    ++i;
                } else {
                    r += QStringLiteral("\\r");
                }
                break;
            case u'\n':
                r += QStringLiteral("\\n");
                break;
            case u'"':
                r += QStringLiteral("\\\"");
                break;
            case u'\'':
                r += QStringLiteral("\\'");
                break;
            case u'<':  // no "</script>" nor "<!--" can appear in the page's script
                r += QStringLiteral("\\x3C");
                break;
            case u'>':
                r += QStringLiteral("\\x3E");
                break;
            case u'&':
                r += QStringLiteral("\\x26");
                break;
            // JavaScript engines before ECMAScript 2019 take this character and the next one for
            // line ends, which would break off the string.
            case 0x2028:
                r += QStringLiteral("\\u2028");
                break;
            case 0x2029:
                r += QStringLiteral("\\u2029");
                break;
            default:
                // The \x escape takes exactly two hexadecimal digits, hence the padding: a tab,
                // code 9, becomes \x09.
                if (c < 0x20 || c == 0x7F)
                    r += QStringLiteral("\\x%1").arg(int(c), 2, 16, QChar(u'0'));
                else
                    r += QChar(c);
        }
    }
    return r;
}

QString TJournalEvenementsHTML::LigneEvenement(const QString& processId, const QString& categorie,
                                               const QString& priorite, const QString& description,
                                               const QString& detail, const QString& date,
                                               const QString& heure) {
    QString r = QStringLiteral("<SCRIPT>AjouterEvenement (");
    // This order is that of the parameters of the page's AjouterEvenement and of the column titles
    // in TexteEnTete; the three must change together. Existing journals keep the header they were
    // started with.
    const QString* valeurs[] = {&processId, &categorie, &priorite, &description, &detail, &date, &heure};
    bool premier = true;
    for (const QString* v : valeurs) {
        if (!premier) r += QStringLiteral(", ");
        premier = false;
        r += u'"' + EchapperTexte(*v) + u'"';
    }
    return r + QStringLiteral(");</SCRIPT>");
}

bool TJournalEvenementsHTML::EcrireEvenement(const QString& processId, const QString& categorie,
                                             const QString& priorite, const QString& description,
                                             const QString& detail, const QString& date,
                                             const QString& heure) {
    return EcrireLigne(LigneEvenement(processId, categorie, priorite, description, detail, date, heure));
}

void TJournalEvenementsHTML::AjouterEvenement(const QString& ident, const QString& priorite,
                                              const QString& description, const QString& detail,
                                              Cardinal niveau) {
    // An event filtered out is not a failure, so it leaves before the fallback to the system log.
    if (!CategorieActive(ident, niveau)) return;
    bool ecrit = false;
    try {
        // The category is known to exist here, since CategorieActive has just found it.
        const QString categorie = FCategories.at(ident)->Nom();
        // Ouvrir is still needed after a true answer: a journal that already has content is
        // accepted without being opened, and the size test below uses the formatter.
        if (CreerEnTeteSiAbsent() && Ouvrir()) {
            const QString processId = QString::number(::getpid());
            const TDateTime maintenant = Now();
            // The page splits this text at the colons into hours, minutes, seconds and
            // milliseconds, and splits the date at the slashes as day, month, year. A change of
            // either format has to be matched in its script.
            const QString heure = FormatDateTime(u"hh:nn:ss:z", maintenant);
            const QString date = FormatDateTime(u"ddddd", maintenant);
            // The size is tested before writing, so a journal of exactly FTailleMax bytes still
            // takes one more event and may end above the limit. Sauvegarder also answers true when
            // no backup could be made, and the event is then added to the journal as it stands;
            // false sends it to the system log.
            ecrit = (FFormateur->GetStream()->Size() <= FTailleMax || Sauvegarder(processId, date, heure)) &&
                    EcrireEvenement(processId, categorie, priorite, description, detail, date, heure);
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // Not written: the system log takes the event below; the caller's work goes on.
    }
    if (!ecrit) EcrireDansJournalSysteme(ident, priorite, description, detail);
}

void TJournalEvenementsHTML::EcrireDansJournalSysteme(const QString& ident, const QString& priorite,
                                                      const QString& description, const QString& detail) {
    // Straight to the system log, never through the journals: a failure here has nowhere
    // else to go and must not come back to this journal.
    const QString crlf = QStringLiteral("\r\n");
    // The message carries the journal's path as well as the event, so the log shows both what
    // happened and which file could not be written.
    const QString message = ident + crlf + LoadResString(JournauxEvenements_RS_JournalInaccessible) +
                            CheminFichier() + crlf + description + crlf + detail + crlf;
    // Uses the same source name as TJournalEvenementsWindows, so these events appear beside those
    // of that journal.
    platform::EventLog(TJournalEvenementsWindows::NomSourceProgramme(CheminProgramme()))
        .Report(TypeEvenementSysteme(priorite), 0, 0, message);
}

bool TJournalEvenementsHTML::Sauvegarder(const QString& processId, const QString& date,
                                         const QString& heure) {
    // The stamp goes down to the millisecond, which keeps backups made in quick succession apart.
    const QString nom =
        FPrefixeSauvegarde + u'_' + FormatDateTime(u"dd_mm_yy__hh_nn_ss_zzz", Now()) + FExtension;
    const QString chemin = TPath::Make(FRepertoire, nom);
    const QString disque = TPath::VersDisque(chemin);
    platform::SystemeFichiers& systeme = platform::SystemeFichiers::Courant();
    int erreur = 0;
    if (TFile::Exists(disque)) TFile::Delete(disque);
    // Without a complete backup the journal is kept as it is: nothing is emptied
    // that was not saved first, and no partial backup stays beside it.
    if (TPath::Exists(disque)) return true;  // a folder of that name: the journal goes on growing
    // A copy reported as successful must also have the size of the open journal before the
    // original may be emptied.
    if (!systeme.Copier(TPath::VersDisque(CheminFichier()), disque, erreur) ||
        TFile::GetSize(chemin) != FFormateur->GetStream()->Size()) {
        TFile::Delete(disque);
        return true;
    }
    // Must come after the check of the copy: from here on the backup is the only holder of the
    // earlier events.
    FFormateur->GetStream()->SetSize(0);
    // Without its header the journal stays empty, and the next event begins it again.
    if (!EcrireLigne(TexteEnTete())) return false;
    const QString interne = LoadResString(JournauxEvenements_RS_Interne);
    // The category was registered under the name translated at construction; if the language has
    // changed since, it is not found and the current text is used instead.
    auto it = FCategories.find(interne);
    // Written directly rather than through AjouterEvenement, which would test the size and could
    // start another rotation. The result is not examined, so losing this note does not hold back
    // the event being added.
    EcrireEvenement(processId, it != FCategories.end() ? it->second->Nom() : interne,
                    LoadResString(PrioriteInfo), LoadResString(JournauxEvenements_RS_TailleMaxAtteinte),
                    LoadResString(JournauxEvenements_RS_SauvegardeDans) + chemin, date, heure);
    // One backup at most is removed per rotation: the eleventh brings the number back to ten,
    // while a larger surplus stays as it is.
    if (NbSauvegardes() > FNbSauvegardesMax) SupprimerPlusAncienneSauvegarde();
    return true;
}

int TJournalEvenementsHTML::NbSauvegardes() const {
    int n = 0;
    // Recognised by the prefix alone, case included, so another file in the folder whose name
    // starts the same way is counted too.
    for (const QString& f : TDirectory::GetFiles(FRepertoire, u"*", true))
        if (f.startsWith(FPrefixeSauvegarde, Qt::CaseSensitive)) ++n;
    return n;
}

void TJournalEvenementsHTML::SupprimerPlusAncienneSauvegarde() {
    QString plusAncienne;
    TDateTime dateMin = 0;
    for (const QString& f : TDirectory::GetFiles(FRepertoire, u"*", true)) {
        if (!f.startsWith(FPrefixeSauvegarde, Qt::CaseSensitive)) continue;
        const QString chemin = TPath::Make(FRepertoire, f);
        // Nothing writes to a backup once it is made: its last write dates it.
        const TDateTime d = TFile::LastWriteTime(chemin);
        // The first backup is taken through the empty name, so the initial 0 is never compared.
        // With equal dates the one met first is kept.
        if (plusAncienne.isEmpty() || d < dateMin) {
            plusAncienne = chemin;
            dateMin = d;
        }
    }
    if (!plusAncienne.isEmpty()) TFile::Delete(plusAncienne);
}

void TJournalEvenementsHTML::Afficher() {
    try {
        // Gives a page to show even before the first event. The answer is not needed: if there is
        // still no file, the copy below fails and nothing is opened.
        CreerEnTeteSiAbsent();
        const QString copie = CheminCopieAffichage();
        if (TFile::Exists(copie)) TFile::Delete(copie);
        int erreur = 0;
        if (!platform::SystemeFichiers::Courant().Copier(TPath::VersDisque(CheminFichier()), copie, erreur)) {
            TFile::Delete(copie);  // no half copy is opened, nor left behind
            return;
        }
        // The viewer gets a snapshot; events added later appear only after another call, which
        // replaces the copy.
        OuvrirDocument(copie);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // Showing the journal is a convenience; nothing to report it to.
    }
}

QString TJournalEvenementsHTML::TexteEnTete() {
    // The page's texts go into the script as escaped strings and reach the page only
    // through text nodes: no value of an event is ever read as markup.
    auto js = [](const TResourceString& rs) { return u'"' + EchapperTexte(LoadResString(rs)) + u'"'; };
    // This text stands in the body of the page, not in its script, so it is escaped as HTML.
    QString noscript = LoadResString(JournauxEvenements_RS_ActiverJavascript).toHtmlEscaped();
    // The page starts with a byte-order mark and its body is left open, so that event lines can be
    // appended without touching what precedes them. Each line adds to Evenements while the page
    // loads, and onload then builds the filters and the table. A date bound applies only when day,
    // month and year are filled in; a year typed as 24 means 2024, and an end without a time runs
    // to 23:59:59.999. Rows go from newest to oldest, and events of the same moment keep the order
    // in which they were written.
    return QChar(0xFEFF) + QStringLiteral(R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Journal</title>
<style>
body{font-family:sans-serif;font-size:10pt;margin:8px}
h3{margin:10px 0 6px 0}
table.evenements{border-collapse:collapse}
table.evenements th{background:#DDE3EE;text-align:left}
table.evenements td,table.evenements th{border:1px solid #C8C8C8;padding:2px 6px;vertical-align:top;white-space:pre-wrap}
form span{margin-right:12px}
input.n2{width:2.2em}
</style>
<script>
var Textes={filtres:)") +
           js(JournauxEvenements_RS_ChoixFiltres) + QStringLiteral(",liste:") +
           js(JournauxEvenements_RS_ListeFiltree) + QStringLiteral(",valider:") +
           js(JournauxEvenements_RS_Valider) + QStringLiteral(",colonnes:[") +
           js(JournauxEvenements_RS_ColProcessID) + u',' + js(JournauxEvenements_RS_ColCategorie) + u',' +
           js(JournauxEvenements_RS_ColPriorite) + u',' + js(JournauxEvenements_RS_ColDescription) + u',' +
           js(JournauxEvenements_RS_ColDetail) + u',' + js(JournauxEvenements_RS_ColDate) + u',' +
           js(JournauxEvenements_RS_ColHeure) + QStringLiteral(R"(]};
var Evenements=[];
function Nombre(t){var n=parseInt(t,10);return isNaN(n)?0:n;}
function AjouterEvenement(AProcessID,ACategorie,APriorite,AInfos,ADetail,AStringDate,AStringTime){
 var d=String(AStringDate).split("/"),h=String(AStringTime).split(":");
 Evenements.push({ordre:Evenements.length,valeurs:[String(AProcessID),String(ACategorie),String(APriorite),
  String(AInfos),String(ADetail),String(AStringDate),String(AStringTime)],
  moment:Date.UTC(Nombre(d[2]),Nombre(d[1])-1,Nombre(d[0]),Nombre(h[0]),Nombre(h[1]),Nombre(h[2]),Nombre(h[3]))});
}
function Element(nom,texte){var e=document.createElement(nom);if(texte!==undefined)e.textContent=texte;return e;}
function Liste(id,colonne){
 var s=Element("select"),vus={},i,v;s.id=id;s.appendChild(Element("option",""));
 for(i=0;i<Evenements.length;i++){v=Evenements[i].valeurs[colonne];if(!vus.hasOwnProperty(v)){vus[v]=1;s.appendChild(Element("option",v));}}
 return s;
}
function Champ(id,titre){var c=Element("input");c.id=id;c.className="n2";c.title=titre;return c;}
function Borne(prefixe,titre){
 var s=Element("span",titre+" ");
 s.appendChild(Champ(prefixe+"J","jj"));s.appendChild(document.createTextNode(" / "));
 s.appendChild(Champ(prefixe+"M","mm"));s.appendChild(document.createTextNode(" / "));
 s.appendChild(Champ(prefixe+"A","aa"));s.appendChild(document.createTextNode("  "));
 s.appendChild(Champ(prefixe+"H","hh"));s.appendChild(document.createTextNode(" : "));
 s.appendChild(Champ(prefixe+"N","mn"));
 return s;
}
function Valeur(id){return document.getElementById(id).value.replace(/^\s+|\s+$/g,"");}
function Moment(prefixe,h,mn,fin){
 var j=Valeur(prefixe+"J"),m=Valeur(prefixe+"M"),a=Valeur(prefixe+"A");
 if(j===""||m===""||a==="")return null;
 if(Valeur(prefixe+"H")!=="")h=Nombre(Valeur(prefixe+"H"));
 if(Valeur(prefixe+"N")!=="")mn=Nombre(Valeur(prefixe+"N"));
 return Date.UTC(2000+Nombre(a),Nombre(m)-1,Nombre(j),h,mn,fin?59:0,fin?999:0);
}
function Filtres(){
 var f=Element("form"),l=Textes.colonnes,b;
 f.onsubmit=function(){Tableau();return false;};
 var p=Element("span",l[0]+" ");p.appendChild(Liste("fProcess",0));f.appendChild(p);
 p=Element("span",l[1]+" ");p.appendChild(Liste("fCategorie",1));f.appendChild(p);
 p=Element("span",l[2]+" ");p.appendChild(Liste("fPriorite",2));f.appendChild(p);
 f.appendChild(Element("br"));
 f.appendChild(Borne("fDebut","\u2265"));f.appendChild(Borne("fFin","\u2264"));
 b=Element("input");b.type="submit";b.value=Textes.valider;f.appendChild(b);
 return f;
}
function Tableau(){
 var pid=Valeur("fProcess"),cat=Valeur("fCategorie"),pri=Valeur("fPriorite");
 var debut=Moment("fDebut",0,0,false),fin=Moment("fFin",23,59,true);
 var choisis=[],i,e,t,r,c,n=0;
 for(i=0;i<Evenements.length;i++){
  e=Evenements[i];
  if(pid!==""&&e.valeurs[0]!==pid)continue;
  if(cat!==""&&e.valeurs[1]!==cat)continue;
  if(pri!==""&&e.valeurs[2]!==pri)continue;
  if(debut!==null&&e.moment<debut)continue;
  if(fin!==null&&e.moment>fin)continue;
  choisis.push(e);
 }
 choisis.sort(function(a,b){return a.moment!==b.moment?b.moment-a.moment:a.ordre-b.ordre;});
 t=Element("table");t.className="evenements";r=Element("tr");
 for(c=0;c<Textes.colonnes.length;c++)r.appendChild(Element("th",Textes.colonnes[c]));
 t.appendChild(r);
 for(i=0;i<choisis.length;i++){
  r=Element("tr");r.style.backgroundColor=(n++%2===0)?"#FFFFFF":"#F3F3F3";
  for(c=0;c<choisis[i].valeurs.length;c++)r.appendChild(Element("td",choisis[i].valeurs[c]));
  t.appendChild(r);
 }
 var zone=document.getElementById("zoneTableau");
 while(zone.firstChild)zone.removeChild(zone.firstChild);
 zone.appendChild(t);
}
window.onload=function(){
 var v=document.getElementById("vue");
 v.appendChild(Element("h3",Textes.filtres));v.appendChild(Filtres());
 v.appendChild(Element("h3",Textes.liste));
 var z=Element("div");z.id="zoneTableau";v.appendChild(z);
 Tableau();
};
</script>
</head><body><noscript>)") +
           noscript + QStringLiteral(R"(</noscript><div id="vue"></div>)");
}

// ---- TEventLogger ---------------------------------------------------------------

TEventLogger::TEventLogger(const QString& ANomSource) : FNomSource(ANomSource) {}

TEventLogger::~TEventLogger() = default;

void TEventLogger::LogMessage(const QString& AMessage, Cardinal AEventType, Cardinal AMessageID,
                              uint16_t ACategorie) {
    // The log is opened at the first message, not at construction, and then stays open for the
    // following ones.
    if (!FHandleMessage) FHandleMessage = std::make_unique<platform::EventLog>(FNomSource);
    FHandleMessage->Report(AEventType, AMessageID, ACategorie, AMessage);
}

void TEventLogger::EcrireMessageErreur(const QString& AMessage, int AMessageID, uint16_t ACategorie) {
    // The shorthands from here on differ only in the event type they pass to LogMessage.
    LogMessage(AMessage, platform::EVENTLOG_ERROR_TYPE, Cardinal(AMessageID), ACategorie);
}
void TEventLogger::EcrireMessageAvertissement(const QString& AMessage, int AMessageID, uint16_t ACategorie) {
    LogMessage(AMessage, platform::EVENTLOG_WARNING_TYPE, Cardinal(AMessageID), ACategorie);
}
void TEventLogger::EcrireMessageInformation(const QString& AMessage, int AMessageID, uint16_t ACategorie) {
    LogMessage(AMessage, platform::EVENTLOG_INFORMATION_TYPE, Cardinal(AMessageID), ACategorie);
}
void TEventLogger::EcrireMessageSuccesSecurite(const QString& AMessage, int AMessageID, uint16_t ACategorie) {
    LogMessage(AMessage, platform::EVENTLOG_AUDIT_SUCCESS, Cardinal(AMessageID), ACategorie);
}
void TEventLogger::EcrireMessageEchecSecurite(const QString& AMessage, int AMessageID, uint16_t ACategorie) {
    LogMessage(AMessage, platform::EVENTLOG_AUDIT_FAILURE, Cardinal(AMessageID), ACategorie);
}

// ---- TJournalEvenementsWindows --------------------------------------------------

TJournalEvenementsWindows::TJournalEvenementsWindows()
    : TObjetInterfacable(true),
      FCategories(0, false),
      FNbCategories(0),
      FEventLogger(std::make_unique<TEventLogger>(NomSourceProgramme(CheminProgramme()))) {
    // The built-in categories take the numbers 1 to 8 in this order. These numbers become the
    // event identifiers in the system log, so inserting one in the middle would shift those after
    // it.
    for (const TResourceString* id : {&IdDivers, &IdBase, &IdArchivage, &IdSauvegarde, &IdAnalyse,
                                      &IdTacheDeFond, &IdAntivirus, &IdExport})
        FCategories.SetValeur(LoadResString(*id), ++FNbCategories);
}

TJournalEvenementsWindows::~TJournalEvenementsWindows() = default;

QString TJournalEvenementsWindows::NomSourceProgramme(const QString& cheminProgramme) {
    const QString nom = TPath::NomFichier(cheminProgramme);
    // Only the last extension is removed: "a.b.exe" gives "a.b", and a name without a dot is kept
    // whole. The space added at the end is part of the source name, which both writers to the
    // system log obtain here.
    const qsizetype point = nom.lastIndexOf(u'.');
    return (point >= 0 ? nom.left(point) : nom) + u' ';
}

void TJournalEvenementsWindows::AjouterCategorie(const QString& ident, const QString& nom, const QString&,
                                                 bool, Cardinal, Cardinal) {
    // 0 marks an unregistered identifier, and the counter moves only for a new one, so a category
    // keeps its first number; the first added after the built-in ones gets 9. The levels are
    // ignored: this journal does not filter by them.
    if (!nom.isEmpty() && FCategories.GetValeur(ident) == 0) FCategories.SetValeur(ident, ++FNbCategories);
}

void TJournalEvenementsWindows::AjouterEvenement(const QString& ident, const QString& priorite,
                                                 const QString& description, const QString& detail,
                                                 Cardinal) {
    try {
        FEventLogger->AjouterClesDeRegistre(QString());
        const QString crlf = QStringLiteral("\r\n");
        const QString message = ident + crlf + description + crlf + detail + crlf;
        // The category's number serves as the event identifier.
        const int id = int(FCategories.GetValeur(ident));
        // Follows the same mapping as TypeEvenementSysteme, down to the error type for an
        // unrecognised priority; the two have to stay in step for an event to have the same type
        // by either route.
        if (priorite == LoadResString(PrioriteInfo))
            FEventLogger->EcrireMessageInformation(message, id, 0);
        else if (priorite == LoadResString(PrioriteWarning))
            FEventLogger->EcrireMessageAvertissement(message, id, 0);
        else if (priorite == LoadResString(PrioriteSuccesSecurite))
            FEventLogger->EcrireMessageSuccesSecurite(message, id, 0);
        else if (priorite == LoadResString(PrioriteEchecSecurite))
            FEventLogger->EcrireMessageEchecSecurite(message, id, 0);
        else
            FEventLogger->EcrireMessageErreur(message, id, 0);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // The system log is the last resort: a failure there has nowhere to go.
    }
}

}  // namespace orv
