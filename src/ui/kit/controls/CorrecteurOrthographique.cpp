/*
 * Spell-checks words with a Hunspell object and stores the words the user teaches it. Choosing a
 * language drops the current dictionary, loads the matching .aff and .dic pair, then replays the
 * user's file of learned words into it. Checks and suggestions only consult that object, while
 * learning updates both the object and the file, so that the next load finds the word again. A
 * single module, created on first request, serves the whole process until it is finalised.
 */
#include "ui/kit/controls/CorrecteurOrthographique.h"

#include <cerrno>
#include <hunspell.hxx>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/ContexteProcessus.h"
#include "foundation/runtime/Traces.h"
#include "platform/FichierPartage.h"
#include "platform/Fichiers.h"

namespace orv {

namespace {

// Appends the bytes to the file, made with its folders (private) when missing. False with
// errno set when any step fails.
bool AjouterAuFichier(const QString& AChemin, const QByteArray& AOctets) {
    platform::SystemeFichiers& fs = platform::SystemeFichiers::Courant();
    int erreur = 0;
    const QString dossier = TPath::Dossier(AChemin);
    // A bare file name has no folder part, so there is nothing to create.
    if (!dossier.isEmpty() && !fs.CreerDossiers(dossier, platform::cDroitsDossierPrive, erreur)) {
        errno = erreur;
        return false;
    }
    const int fd = fs.OuvrirOuCreer(AChemin, platform::cDroitsFichierPrive, erreur);
    if (fd < 0) {
        errno = erreur;
        return false;
    }
    int64_t fin = 0;
    bool ok = fs.AjouterEnFin(fd, AOctets.constData(), AOctets.size(), fin);
    // Closing the file can overwrite errno, so the code left by the append is kept here and put
    // back afterwards.
    const int code = errno;
    // Fermer stands first in the expression, so the descriptor is closed even when the append
    // failed.
    ok = fs.Fermer(fd) && ok;
    if (!ok && code) errno = code;
    return ok;
}

// The position of a row in the table below is the language number that callers pass, so rows must
// keep their order.
struct TLangueCorrection {
    const char* Dictionnaire;
    const char* Code;
};

// The dictionaries Debian installs for the five languages the product offers.
constexpr TLangueCorrection LanguesCorrection[] = {
    {"fr_FR", "FR"}, {"it_IT", "IT"}, {"nl_NL", "NL"}, {"de_DE", "DE"}, {"en_GB", "EN"}};

// Tries USER, then LOGNAME, then a fixed name, so the result is not empty. A name such as "a/b"
// becomes "a_b".
QString NomUtilisateur() {
    QString nom = qEnvironmentVariable("USER");
    if (nom.isEmpty()) nom = qEnvironmentVariable("LOGNAME");
    if (nom.isEmpty()) nom = QStringLiteral("utilisateur");
    // The name becomes a file name: nothing that leaves the folder.
    nom.replace(u'/', u'_');
    nom.replace(u'\\', u'_');
    return nom;
}

// The static pointer starts empty. Keeping it behind a function lets the singleton create the
// module late and destroy it at a chosen moment.
std::unique_ptr<TModuleCorrecteurOrthographique>& Module() {
    static std::unique_ptr<TModuleCorrecteurOrthographique> m;
    return m;
}

}  // namespace

// Returns the setting itself, so that a caller can assign to it. A new folder takes effect at the
// next choice of language, since only that step reads dictionaries.
QString& TModuleCorrecteurOrthographique::DossierDictionnaires() {
    static QString d = QStringLiteral("/usr/share/hunspell");
    return d;
}

QString& TModuleCorrecteurOrthographique::DossierApprentissage() {
    static QString d;
    return d;
}

// The dictionary of row 0 is loaded at once, so folders must be redirected before the module is
// created, or the language chosen again afterwards.
TModuleCorrecteurOrthographique::TModuleCorrecteurOrthographique() {
    ChoisirLangueCorrection(0);
}

// Defined here, where Hunspell is a complete type: the header only declares it, and the unique_ptr
// needs the full type to delete it.
TModuleCorrecteurOrthographique::~TModuleCorrecteurOrthographique() = default;

// An empty result means there is no place to store words, and both callers stop there. The
// subfolder name is appended directly, so the data directory must end with its separator.
QString TModuleCorrecteurOrthographique::FichierApprentissage() const {
    QString dossier = DossierApprentissage();
    if (dossier.isEmpty()) {
        IContexteProcessus* contexte = ContexteProcessus();
        if (!contexte) return {};
        dossier = contexte->RepertoireDonnees() + QStringLiteral("Orthographe");
    }
    return TPath::Make(dossier, NomUtilisateur() + QStringLiteral("_sp.dic"));
}

void TModuleCorrecteurOrthographique::ChoisirLangueCorrection(uint8_t ALangue) {
    // Numbers outside the table fall back to row 0: 7, for example, gives fr_FR.
    const TLangueCorrection& l = LanguesCorrection[ALangue < std::size(LanguesCorrection) ? ALangue : 0];
    FDictionnaire = QString::fromLatin1(l.Dictionnaire);
    FCodeLangue = QString::fromLatin1(l.Code);
    const QString base = TPath::Make(DossierDictionnaires(), FDictionnaire);
    // Released before the files are tested. Otherwise a missing dictionary would leave the
    // previous language checking words under the new language's name.
    FHunspell.reset();
    if (!TFile::Exists(base + QStringLiteral(".aff")) || !TFile::Exists(base + QStringLiteral(".dic")))
        return;
    // The library reads its dictionaries itself, by name.
    FHunspell = std::make_unique<Hunspell>((base + QStringLiteral(".aff")).toLocal8Bit().constData(),
                                           (base + QStringLiteral(".dic")).toLocal8Bit().constData());
    const QString chemin = FichierApprentissage();
    if (chemin.isEmpty()) return;  // no data folder: words are learned for this run only
    QByteArray octets;
    int erreur = 0;
    if (!platform::SystemeFichiers::Courant().LireTout(TPath::VersDisque(chemin), octets, erreur)) {
        // Nothing learned yet is the ordinary case; a file there and unreadable is said.
        if (erreur != ENOENT && erreur != ENOTDIR)
            TraceurParDefaut()->TracerChaine(u"Mots appris illisibles (%s) : %s",
                                             {chemin, platform::TexteErreurSysteme(erreur)});
        return;
    }
    for (const QString& ligne : QString::fromUtf8(octets).split(u'\n')) {
        // Trimming removes a carriage return, and the empty piece after the final newline is
        // skipped: "mot\n" splits into "mot" and "".
        const QString mot = ligne.trimmed();
        if (!mot.isEmpty()) FHunspell->add(mot.toStdString());
    }
}

// The five dictionaries are all UTF-8.
bool TModuleCorrecteurOrthographique::Verifier(const QString& AMot) const {
    return !FHunspell || FHunspell->spell(AMot.toStdString());
}

QStringList TModuleCorrecteurOrthographique::Suggestions(const QString& AMot) const {
    QStringList r;
    if (!FHunspell) return r;
    for (const std::string& s : FHunspell->suggest(AMot.toStdString())) r << QString::fromStdString(s);
    return r;
}

void TModuleCorrecteurOrthographique::Apprendre(const QString& AMot) {
    const QString mot = AMot.trimmed();
    // The newline separates words in the file, so a word containing one would be read back as two.
    if (mot.isEmpty() || mot.contains(u'\n')) return;
    // Without a dictionary the word still goes to the file, and is added when one is next loaded.
    if (FHunspell) FHunspell->add(mot.toStdString());
    const QString chemin = FichierApprentissage();
    if (chemin.isEmpty()) return;
    // The word is kept for this run whatever happens; a file that cannot take it is said.
    if (!AjouterAuFichier(TPath::VersDisque(chemin), mot.toUtf8() + '\n'))
        TraceurParDefaut()->TracerChaine(u"Mot appris non enregistré (%s) : %s",
                                         {chemin, platform::TexteErreurSysteme(errno)});
}

TModuleCorrecteurOrthographique& TSingletonCorrecteurOrthographique::GetModuleCorrecteurOrthographique() {
    if (!Module()) Module() = std::make_unique<TModuleCorrecteurOrthographique>();
    return *Module();
}

void TSingletonCorrecteurOrthographique::Finaliser() {
    // References obtained earlier are no longer valid after this. A later request builds a new
    // module, again in the language of row 0.
    Module().reset();
}

void ChoisirLangueCorrecteurOrthographique(uint8_t ALangue) {
    TSingletonCorrecteurOrthographique::GetModuleCorrecteurOrthographique().ChoisirLangueCorrection(ALangue);
}

}  // namespace orv
