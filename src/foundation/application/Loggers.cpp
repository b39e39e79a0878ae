/*
 * Builds log lines from small pieces of text and sends them to interchangeable sinks. A logger
 * call first writes the prefixes due on the line, then passes its piece to the sink, and the line
 * end makes the prefixes due again. A debug logger's sink writes to memory first, then to an echo
 * that can be swapped while logging goes on. Memory takes the pieces at once as UTF-8, while the
 * line-based echoes hold text until the line ends. Nested blocks and object tags are layered on
 * top and go through the same calls.
 */
#include "foundation/application/Loggers.h"

#include <QLoggingCategory>

#include "foundation/application/ApplicationKestrany.h"
#include "platform/Fichiers.h"
#include "platform/FluxFichier.h"

namespace orv {

Q_LOGGING_CATEGORY(lcDebugLog, "orv.debuglog")

namespace {
const QString kFinDeLigne = QStringLiteral("\r\n");
}

// ---- Sinks --------------------------------------------------------------------------

void TDualStorage::clear() {
    FStorage1->clear();
    FStorage2->clear();
}
void TDualStorage::ad(const QString& s) {
    FStorage1->ad(s);
    FStorage2->ad(s);
}
void TDualStorage::ad_() {
    FStorage1->ad_();
    FStorage2->ad_();
}
void TDualStorage::adln() {
    FStorage1->adln();
    FStorage2->adln();
}

TStringBuffer::~TStringBuffer() = default;

void TStringBuffer::adln() {
    // The buffer is emptied before flush runs, so text added while flush is at work starts a new
    // line instead of joining this one.
    const QString ligne = std::exchange(fBuffer, QString());
    flush(ligne);
}

void TStringBuffer::FlushEnAttente() {
    // The test keeps a sink whose last line was properly ended from emitting an extra blank line
    // as it is destroyed.
    if (!fBuffer.isEmpty()) adln();
}

void TDebugStorage::flush(const QString& ALigne) {
    // Without noquote, Qt would put the line in quotes and escape its special characters.
    qCDebug(lcDebugLog).noquote() << ALigne;
}

void TMemoStorage::flush(const QString& ALigne) {
    // Without a memo the line is dropped; adln has already taken it out of the buffer, so nothing
    // piles up.
    if (!FMemo) return;
    FMemo->AjouterLigne(ALigne);
    FMemo->DefilerALaFin();
}

void TDialogStorage::flush(const QString& ALigne) {
    MessageSimple(true, ALigne, QStringLiteral("Debug log"), MS_Information, MS_BoutonsOK);
}

void TUTF8StreamStorage::clear() {
    if (auto* buffer = qobject_cast<QBuffer*>(FStream)) {
        buffer->buffer().clear();
        // Emptying the bytes doesn't move the device's position: without the seek, the next write
        // would land at the old offset.
        buffer->seek(0);
    } else if (auto* fichier = dynamic_cast<platform::FluxFichier*>(FStream)) {
        fichier->Redimensionner(0);
        fichier->seek(0);
    }
}

void TUTF8StreamStorage::ad(const QString& s) {
    if (!s.isEmpty()) FStream->write(s.toUtf8());
}

void TUTF8StreamStorage::ad_() {
    FStream->write(" ", 1);
}

void TUTF8StreamStorage::adln() {
    FStream->write("\r\n", 2);
}

// The base is built before FMemStream exists, so it gets null sinks; the real ones are set once
// the buffer is open.
TDbgStorage::TDbgStorage() : TDualStorage(nullptr, nullptr) {
    FMemStream.open(QIODevice::ReadWrite);
    FStorage1 = new TMemStreamStorage(&FMemStream);
    FStorage2 = new TNilStorage;
}

// TDualStorage frees nothing, so both sinks are deleted here. FMemStream, a member, is still alive
// at this point, and a line-based echo flushes its partial line as it goes.
TDbgStorage::~TDbgStorage() {
    delete FStorage1;
    delete FStorage2;
}

void TDbgStorage::adln() {
    if (!FLineEnd.isEmpty()) {
        // Taken and reset in one step: the text closes this line only and the following ones end
        // normally.
        const QString fin = std::exchange(FLineEnd, QString());
        FStorage1->ad(fin);
        FStorage2->ad(fin);
    }
    TDualStorage::adln();
}

void TDbgStorage::RemplacerSecond(std::unique_ptr<TTextStorage> AStorage) {
    // The new echo is in place before the old one is deleted; deleting a line-based echo flushes
    // its unfinished line to its own target.
    delete std::exchange(FStorage2, AStorage.release());
}

// ---- TLogger ----------------------------------------------------------------------------

TLogger::TLogger(std::unique_ptr<TTextStorage> AStorage) : FStorage(std::move(AStorage)) {}

void TLogger::EcrirePrefixes() {
    // The flag lets the prefixes through once per line, however many pieces the line is made of;
    // adln and Clear lower it.
    if (FPrefixWritten) return;
    for (const QString& p : FPrefixes) FStorage->ad(p);
    FPrefixWritten = true;
}

TLogger& TLogger::ad(const QString& s) {
    EcrirePrefixes();
    FStorage->ad(s);
    return *this;
}

TLogger& TLogger::ad(double v) {
    return ad(Format(u"%g", {v}));
}

TLogger& TLogger::ad_() {
    EcrirePrefixes();
    FStorage->ad_();
    return *this;
}

TLogger& TLogger::adln() {
    // A line ended with no text still gets its prefixes.
    EcrirePrefixes();
    FStorage->adln();
    FPrefixWritten = false;
    return *this;
}

TLogger& TLogger::adfln(QStringView AFormat, std::initializer_list<FormatArg> AArguments) {
    return ad(Format(AFormat, AArguments)).adln();
}

void TLogger::Clear() {
    FStorage->clear();
    FPrefixWritten = false;
}

// The stack is written by the first write of each line, so a change shows from the
// next line that starts.
void TLogger::PushPrefixe(const QString& APrefixe) {
    FPrefixes.push_back(APrefixe);
}

void TLogger::PopPrefixe() {
    if (!FPrefixes.empty()) FPrefixes.pop_back();
}

TNilLogger::TNilLogger() : TLogger(std::make_unique<TNilStorage>()) {}

TNilLogger& TNilLogger::Instance() {
    static TNilLogger instance;
    return instance;
}

// ---- Debug loggers -----------------------------------------------------------------------

TBaseDbgLogger::TBaseDbgLogger()
    : TLogger(std::make_unique<TDbgStorage>()), FDbgStorage(static_cast<TDbgStorage*>(&Storage())) {}

void TBaseDbgLogger::Dump(const QString& aFileName) const {
    // Replaced whole: a dump that fails leaves the former file as it was.
    const QByteArray& octets = FDbgStorage->MemStream().data();
    int erreur = 0;
    if (!platform::SystemeFichiers::Courant().EcrireEnRemplacant(aFileName, octets.constData(), octets.size(),
                                                                 0666, erreur))
        qCDebug(lcDebugLog) << "Debug Logger : save to file failed";
}

void TBaseDbgLogger::Silent() {
    FDbgStorage->RemplacerSecond(std::make_unique<TNilStorage>());
}
void TBaseDbgLogger::ToDebugString() {
    FDbgStorage->RemplacerSecond(std::make_unique<TDebugStorage>());
}
void TBaseDbgLogger::ToDialog() {
    FDbgStorage->RemplacerSecond(std::make_unique<TDialogStorage>());
}
// The echo keeps the bare pointer and may still flush a partial line to it when replaced or
// destroyed, so the memo must outlive the echo.
void TBaseDbgLogger::ToMemo(TMemoLignes* aMemo) {
    FDbgStorage->RemplacerSecond(std::make_unique<TMemoStorage>(aMemo));
}

namespace {
// Closes its block when the last reference goes.
class TIndentObject : public TObjetInterfacable, public IIndentInterface {
    ORV_INTERFACES(TObjetInterfacable, IIndentInterface)
public:
    explicit TIndentObject(TDbgIndenter* ALogger) : TObjetInterfacable(true), fLogger(ALogger) {}
    // pop closes the innermost block, whichever it is, so nested blocks must be released in the
    // reverse order of their opening.
    ~TIndentObject() override { fLogger->pop(); }

private:
    TDbgIndenter* fLogger;
};
}  // namespace

// Writes the opening line at the current depth, then indents what follows by two spaces. In arrow
// style, push("a"), log("x") and the release give "--> a", "  *** x" and "<-- a", each on its own
// line. A caller that drops the answer closes the block at once.
Ref<IIndentInterface> TDbgIndenter::push(const QString& aStr) {
    switch (FIndentStyle) {
        case indArrow:
            ad(FIndentStr + QStringLiteral("--> ") + aStr);
            break;
        case indXML:
            ad(FIndentStr + QStringLiteral("<node name=\"") + aStr + QStringLiteral("\">"));
            break;
        case indYAML:
            ad(FIndentStr + aStr);
            break;
    }
    adln();
    FIndentStr += QStringLiteral("  ");
    FBlockNames.push_back(aStr);
    return Ref<IIndentInterface>(Creer<TIndentObject>(this));
}

void TDbgIndenter::pop() {
    if (FBlockNames.empty()) return;
    // Removes the two spaces added by push before writing, so that the closing line aligns with
    // the opening one. YAML style writes no closing line.
    FIndentStr.chop(2);
    const QString nom = FBlockNames.back();
    FBlockNames.pop_back();
    if (FIndentStyle == indArrow) {
        ad(FIndentStr + QStringLiteral("<-- ") + nom).adln();
    } else if (FIndentStyle == indXML) {
        ad(FIndentStr + QStringLiteral("</node> <!-- ") + nom + QStringLiteral(" -->")).adln();
    }
}

TLogger& TDbgIndenter::log(const QString& aStr) {
    switch (FIndentStyle) {
        case indArrow:
            return ad(FIndentStr + QStringLiteral("*** ") + aStr);
        case indXML:
            ad(FIndentStr + QStringLiteral("<log val=\"") + aStr);
            // The closing quote waits for the line end, so text chained after log still falls
            // inside the attribute: log("a").ad("b").adln() gives <log val="ab"/>.
            FDbgStorage->SetLineEnd(QStringLiteral("\"/>"));
            return *this;
        case indYAML:
            break;
    }
    return ad(FIndentStr + QStringLiteral("log : ") + aStr);
}

// The tag counts only at opening: a block opened while its object was tagged is still closed after
// Untag.
Ref<IIndentInterface> TDbgTagLogger::push(const void* AKey, const QString& aStr) {
    return isTagged(AKey) ? push(aStr) : Ref<IIndentInterface>();
}
TLogger& TDbgTagLogger::log(const void* AKey, const QString& aStr) {
    // Answering the null logger rather than nothing lets callers chain ad and adln without testing
    // the tag.
    return isTagged(AKey) ? log(aStr) : TNilLogger::Instance();
}
TLogger& TDbgTagLogger::log_(const void* AKey, const QString& aStr) {
    return isTagged(AKey) ? log_(aStr) : TNilLogger::Instance();
}
TLogger& TDbgTagLogger::logln(const void* AKey, const QString& aStr) {
    return isTagged(AKey) ? logln(aStr) : TNilLogger::Instance();
}

namespace {
// A plain pointer: it is freed by the finalisation at program end, which runs after
// the destruction of function-level statics made later than its own.
TDebugLogger* g_debugLogger = nullptr;
void LibererDebugLogger() {
    // The pointer is cleared before the deletion, so it never designates a logger already freed.
    delete std::exchange(g_debugLogger, nullptr);
}
}  // namespace

TDebugLogger& DebugLogger() {
    if (!g_debugLogger) {
        g_debugLogger = new TDebugLogger;
        // A new indenter starts in arrow style, hence the explicit choice.
        g_debugLogger->IndentYAML();
        TClasseFinalisable::Recenser(&LibererDebugLogger);
    }
    return *g_debugLogger;
}

}  // namespace orv
