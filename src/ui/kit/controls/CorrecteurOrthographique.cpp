#include "ui/kit/controls/CorrecteurOrthographique.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <hunspell.hxx>

#include "foundation/runtime/ContexteProcessus.h"

namespace orv {

namespace {

struct TLangueCorrection {
    const char* Dictionnaire;
    const char* Code;
};

// The dictionaries Debian installs for the five languages the product offers.
constexpr TLangueCorrection LanguesCorrection[] = {
    {"fr_FR", "FR"}, {"it_IT", "IT"}, {"nl_NL", "NL"}, {"de_DE", "DE"}, {"en_GB", "EN"}};

QString NomUtilisateur() {
    QString nom = qEnvironmentVariable("USER");
    if (nom.isEmpty()) nom = qEnvironmentVariable("LOGNAME");
    if (nom.isEmpty()) nom = QStringLiteral("utilisateur");
    // The name becomes a file name: nothing that leaves the folder.
    nom.replace(u'/', u'_');
    nom.replace(u'\\', u'_');
    return nom;
}

std::unique_ptr<TModuleCorrecteurOrthographique>& Module() {
    static std::unique_ptr<TModuleCorrecteurOrthographique> m;
    return m;
}

}  // namespace

QString& TModuleCorrecteurOrthographique::DossierDictionnaires() {
    static QString d = QStringLiteral("/usr/share/hunspell");
    return d;
}

QString& TModuleCorrecteurOrthographique::DossierApprentissage() {
    static QString d;
    return d;
}

TModuleCorrecteurOrthographique::TModuleCorrecteurOrthographique() {
    ChoisirLangueCorrection(0);
}

TModuleCorrecteurOrthographique::~TModuleCorrecteurOrthographique() = default;

QString TModuleCorrecteurOrthographique::FichierApprentissage() const {
    QString dossier = DossierApprentissage();
    if (dossier.isEmpty()) {
        IContexteProcessus* contexte = ContexteProcessus();
        if (!contexte) return {};
        dossier = contexte->RepertoireDonnees() + QStringLiteral("Orthographe");
    }
    return QDir(dossier).filePath(NomUtilisateur() + QStringLiteral("_sp.dic"));
}

void TModuleCorrecteurOrthographique::ChoisirLangueCorrection(uint8_t ALangue) {
    const TLangueCorrection& l = LanguesCorrection[ALangue < std::size(LanguesCorrection) ? ALangue : 0];
    FDictionnaire = QString::fromLatin1(l.Dictionnaire);
    FCodeLangue = QString::fromLatin1(l.Code);
    const QString base = QDir(DossierDictionnaires()).filePath(FDictionnaire);
    FHunspell.reset();
    if (!QFile::exists(base + QStringLiteral(".aff")) || !QFile::exists(base + QStringLiteral(".dic")))
        return;
    FHunspell = std::make_unique<Hunspell>(QFile::encodeName(base + QStringLiteral(".aff")).constData(),
                                           QFile::encodeName(base + QStringLiteral(".dic")).constData());
    const QString chemin = FichierApprentissage();
    if (chemin.isEmpty()) return;  // no data folder: words are learned for this run only
    QFile appris(chemin);
    if (!appris.open(QIODevice::ReadOnly | QIODevice::Text)) return;  // nothing learned yet
    QTextStream flux(&appris);
    flux.setEncoding(QStringConverter::Utf8);
    while (!flux.atEnd()) {
        const QString mot = flux.readLine().trimmed();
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
    if (mot.isEmpty() || mot.contains(u'\n')) return;
    if (FHunspell) FHunspell->add(mot.toStdString());
    const QString chemin = FichierApprentissage();
    if (chemin.isEmpty()) return;
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    if (f.open(QIODevice::Append | QIODevice::Text)) f.write(mot.toUtf8() + '\n');
}

TModuleCorrecteurOrthographique& TSingletonCorrecteurOrthographique::GetModuleCorrecteurOrthographique() {
    if (!Module()) Module() = std::make_unique<TModuleCorrecteurOrthographique>();
    return *Module();
}

void TSingletonCorrecteurOrthographique::Finaliser() {
    Module().reset();
}

void ChoisirLangueCorrecteurOrthographique(uint8_t ALangue) {
    TSingletonCorrecteurOrthographique::GetModuleCorrecteurOrthographique().ChoisirLangueCorrection(ALangue);
}

}  // namespace orv
