/*
 * Turns each traced text into a UTF-8 entry ending in CR LF, appends it to a file or a memory
 * buffer, and returns it to the caller. The paragraph, attribute and format forms all reduce to
 * the plain TracerChaine, which alone writes to the stream. TracerObjet puts an object's own
 * output one indentation deeper than its heading and joins the returned pieces. The default tracer
 * is built on first use and registered for deletion at program end.
 */
#include "foundation/runtime/Traces.h"

#include <QBuffer>
#include <algorithm>

#include "foundation/runtime/DateHeure.h"
#include "platform/Fichiers.h"
#include "platform/FluxFichier.h"

namespace orv {

namespace {

constexpr QStringView kSautDeLigne = u"\r\n";

// Opens (or creates) the trace file for appending; nullptr when it cannot be.
std::unique_ptr<QIODevice> OuvrirFichier(const QString& nom) {
    if (nom.isEmpty()) return nullptr;
    // A trace is the program's user's alone.
    auto fichier = std::make_unique<platform::FluxFichier>(nom);
    if (!fichier->Ouvrir(QIODevice::ReadWrite, platform::cDroitsFichierPrive)) return nullptr;
    // Starts at the end, so the content of an existing file is kept.
    if (!fichier->seek(fichier->size())) return nullptr;
    return fichier;
}

// The text with every line break (CR LF, CR or LF) followed by the indentation.
QString Indenter(QStringView texte, const QString& retrait) {
    QString r;
    r.reserve(texte.size() + retrait.size() * 2);
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        r += c;
        // The CR of a CR LF pair waits for its LF, so the pair is indented once: with two spaces,
        // "a\r\nb" becomes "a\r\n  b".
        if (c == u'\r' && i + 1 < texte.size() && texte[i + 1] == u'\n') continue;
        if (c == u'\r' || c == u'\n') r += retrait;
    }
    return r;
}

TCustomTraceur* g_traceurParDefaut = nullptr;

}  // namespace

TCustomTraceur::TCustomTraceur(const QString& ANomFichier) : FStream(OuvrirFichier(ANomFichier)) {
    // An empty name or a file that cannot be opened is not reported: the trace goes to memory, and
    // FStream is never null afterwards.
    if (!FStream) {
        auto memoire = std::make_unique<QBuffer>();
        memoire->open(QIODevice::ReadWrite);
        FStream = std::move(memoire);
    }
}

TCustomTraceur::~TCustomTraceur() = default;

QString TCustomTraceur::TracerDebutParagraphe(QStringView, QStringView ANomParagraphe) {
    return TracerChaine(ANomParagraphe);
}

QString TCustomTraceur::TracerChaine(QStringView AChaine) {
    // Ignored calls use up no line number and raise no event.
    if (!FActif || AChaine.isEmpty()) return {};
    ++FLigneCourante;
    QString ligne;
    if (FAvecNumerosDeLigne) ligne += Format(u"[ %5d ] ", {FLigneCourante});
    if (FAvecDateEtHeure) {
        ligne += FormatDateTime(u"dd/mm/yy hh:nn:ss", Now());
        ligne += u" | ";
    }
    // The indentation follows the number and date on the first line, while continuation lines get
    // the indentation alone. A level of 2 with a size of 3 gives 6 spaces.
    if (FIndentation > 0) {
        const QString retrait(FIndentation * FTailleIndent, u' ');
        ligne += retrait + Indenter(AChaine, retrait);
    } else {
        ligne += AChaine;
    }
    ligne += kSautDeLigne;

    // Lines always go to the end, even if a reader moved the position.
    FStream->seek(FStream->size());
    QByteArray octets = ligne.toUtf8();
    // Only an empty stream gets the byte order mark, so the first line after Effacer has it again;
    // the returned text never includes it.
    if (FStream->pos() == 0) octets.prepend("\xEF\xBB\xBF");
    FStream->write(octets);  // a file's stream is unbuffered: the line is in the file

    // Called after the write, so a handler that reads the stream finds the line there.
    if (FOnTraceChangeEvent) FOnTraceChangeEvent(this, ligne);
    return ligne;
}

QString TCustomTraceur::TracerChaine(QStringView AFormat, std::initializer_list<FormatArg> AArguments) {
    return TracerChaine(Format(AFormat, AArguments));
}

QString TCustomTraceur::TracerFinParagraphe(QStringView) {
    return {};
}

QString TCustomTraceur::TracerAttribut(QStringView ANomAttribut, QStringView AValeur) {
    QString texte = ANomAttribut.toString();
    texte += u" = ";
    texte += AValeur;
    return TracerChaine(texte);
}

// FLigneCourante is left alone, so numbering continues after the content is cleared.
void TCustomTraceur::Effacer() {
    if (auto* memoire = qobject_cast<QBuffer*>(FStream.get())) {
        memoire->buffer().clear();
        memoire->seek(0);
    } else if (auto* fichier = dynamic_cast<platform::FluxFichier*>(FStream.get())) {
        fichier->Redimensionner(0);
        fichier->seek(0);
    }
}

void TCustomTraceur::SetIndentation(int AValeur) {
    FIndentation = std::max(AValeur, 0);
}

void TCustomTraceur::SetTailleIndent(int AValeur) {
    FTailleIndent = std::clamp(AValeur, 1, 8);
}

TCustomTraceur* TTraceurParDefaut::Traceur() {
    if (!g_traceurParDefaut) {
        g_traceurParDefaut = new TCustomTraceur;
        // Finalisers run last registered first, so singletons registered after this one are
        // finalised while it still exists.
        TClasseFinalisable::Recenser(&TTraceurParDefaut::Finaliser);
    }
    return g_traceurParDefaut;
}

void TTraceurParDefaut::Finaliser() {
    // The pointer is null before the destructor runs; a later call to Traceur builds and registers
    // a new tracer.
    delete std::exchange(g_traceurParDefaut, nullptr);
}

QString TCustomTracable::TracerAttributs(TCustomTraceur*) {
    return {};
}

QString TCustomTracable::TracerValeur(bool, TCustomTraceur*) {
    return {};
}

QString TCustomTracable::TracerParDefaut() {
    return {};
}

QString TracerObjet(ITracable& AObjet, QStringView AClasse, bool AComplet, TCustomTraceur* ATraceur) {
    // Tested first, so an inactive object writes nothing and no default tracer is requested for
    // it.
    if (!AObjet.GetTraceActive()) return {};
    TCustomTraceur* traceur = ATraceur ? ATraceur : TraceurParDefaut();
    QString texte = traceur->TracerDebutParagraphe(u"classe", AClasse);
    traceur->SetIndentation(traceur->Indentation() + 1);
    texte += AObjet.TracerAttributs(traceur);
    texte += AObjet.TracerValeur(AComplet, traceur);
    traceur->SetIndentation(traceur->Indentation() - 1);
    texte += traceur->TracerFinParagraphe(u"classe");
    return texte;
}

QString TCustomTracable::Tracer(bool AComplet, TCustomTraceur* ATraceur) {
    return TracerObjet(*this, ClassName(), AComplet, ATraceur);
}

}  // namespace orv
