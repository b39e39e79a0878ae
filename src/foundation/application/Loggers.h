// Developers' logs, apart from the server's journals and traces: text sinks that take
// pieces of text and line ends, a chaining logger with a stack of line prefixes, a
// shared null logger that swallows everything, and a debug logger that keeps its whole
// log in memory as UTF-8, indents nested blocks in one of three styles, filters by
// tagged objects and echoes every line to a second sink.
//
//   DebugLogger().push("chargement");           // a block, closed when released
//   DebugLogger().logln(u"début"_s);
//   logger.ad(u"n = "_s).adln(42);
//
// A logger and its sinks belong to one thread.
#pragma once

#include <QBuffer>
#include <QString>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/runtime/Format.h"
#include "foundation/runtime/ObjetInterfacable.h"

class QIODevice;

namespace orv {

// ---- Sinks --------------------------------------------------------------------------

class TTextStorage {
public:
    virtual ~TTextStorage() = default;
    virtual void clear() = 0;
    virtual void ad(const QString& s) = 0;
    virtual void ad_() = 0;   // a separating space
    virtual void adln() = 0;  // end of line
};

class TNilStorage : public TTextStorage {
public:
    void clear() override {}
    void ad(const QString&) override {}
    void ad_() override {}
    void adln() override {}
};

// Passes everything to both sinks, first then second; owns neither.
class TDualStorage : public TTextStorage {
public:
    TDualStorage(TTextStorage* AStorage1, TTextStorage* AStorage2)
        : FStorage1(AStorage1), FStorage2(AStorage2) {}
    void clear() override;
    void ad(const QString& s) override;
    void ad_() override;
    void adln() override;

protected:
    TTextStorage* FStorage1;
    TTextStorage* FStorage2;
};

// Accumulates the text, lines ended by CR LF.
class TStringStorage : public TTextStorage {
public:
    void clear() override { fBuffer.clear(); }
    void ad(const QString& s) override { fBuffer += s; }
    void ad_() override { fBuffer += u' '; }
    void adln() override { fBuffer += QStringLiteral("\r\n"); }
    const QString& Texte() const { return fBuffer; }

protected:
    QString fBuffer;
};

// Hands each finished line (without its end) to flush; a pending partial line is
// flushed on destruction.
class TStringBuffer : public TStringStorage {
public:
    ~TStringBuffer() override;
    void adln() override;

protected:
    virtual void flush(const QString& ALigne) = 0;
    // Descendants call this from their destructor: flush is theirs and is gone by the
    // time this class's destructor runs.
    void FlushEnAttente();
};

// Lines to the platform's debug output.
class TDebugStorage : public TStringBuffer {
public:
    ~TDebugStorage() override { FlushEnAttente(); }

protected:
    void flush(const QString& ALigne) override;
};

// What a memo control offers a log: the view implements it over its widget.
class TMemoLignes {
public:
    virtual ~TMemoLignes() = default;
    virtual void AjouterLigne(const QString& ALigne) = 0;
    virtual void DefilerALaFin() = 0;
};

class TMemoStorage : public TStringBuffer {
public:
    explicit TMemoStorage(TMemoLignes* AMemo) : FMemo(AMemo) {}
    ~TMemoStorage() override { FlushEnAttente(); }

protected:
    void flush(const QString& ALigne) override;

private:
    TMemoLignes* FMemo;  // not owned
};

// Each line in an information message titled "Debug log".
class TDialogStorage : public TStringBuffer {
public:
    ~TDialogStorage() override { FlushEnAttente(); }

protected:
    void flush(const QString& ALigne) override;
};

// UTF-8 bytes appended to a stream (not owned); clear empties the stream.
class TUTF8StreamStorage : public TTextStorage {
public:
    explicit TUTF8StreamStorage(QIODevice* AStream) : FStream(AStream) {}
    void clear() override;
    void ad(const QString& s) override;
    void ad_() override;
    void adln() override;

protected:
    QIODevice* FStream;
};

class TMemStreamStorage : public TUTF8StreamStorage {
public:
    using TUTF8StreamStorage::TUTF8StreamStorage;
};

// The debug logger's sink: the memory log first, then a replaceable echo (nothing at
// first). A pending line end text is written to both before the next line end.
class TDbgStorage : public TDualStorage {
public:
    TDbgStorage();
    ~TDbgStorage() override;
    void adln() override;

    void SetLineEnd(const QString& ALineEnd) { FLineEnd = ALineEnd; }
    // Replaces the echo, freeing the previous one; takes ownership.
    void RemplacerSecond(std::unique_ptr<TTextStorage> AStorage);
    const QBuffer& MemStream() const { return FMemStream; }

private:
    QBuffer FMemStream;
    QString FLineEnd;
};

// ---- Loggers -------------------------------------------------------------------------

class TLogger {
public:
    explicit TLogger(std::unique_ptr<TTextStorage> AStorage);
    virtual ~TLogger() = default;
    TLogger(const TLogger&) = delete;
    TLogger& operator=(const TLogger&) = delete;

    TLogger& ad(const QString& s);
    TLogger& ad(const char16_t* s) { return ad(QString::fromUtf16(s)); }
    TLogger& ad(const char* s) { return ad(QString::fromUtf8(s)); }  // not taken as a Boolean
    TLogger& ad(double v);
    TLogger& ad(uint16_t v) { return ad(QString::number(v)); }
    TLogger& ad(int32_t v) { return ad(QString::number(v)); }
    TLogger& ad(uint32_t v) { return ad(QString::number(v)); }
    TLogger& ad(bool v) { return ad(v ? QStringLiteral("true") : QStringLiteral("false")); }
    TLogger& ad_();
    template <class T>
    TLogger& ad_(const T& v) {
        return ad(v).ad_();
    }
    TLogger& adln();
    template <class T>
    TLogger& adln(const T& v) {
        return ad(v).adln();
    }
    TLogger& adfln(QStringView AFormat, std::initializer_list<FormatArg> AArguments);

    // Empties the sink; the next write starts a line.
    virtual void Clear();
    void PushPrefixe(const QString& APrefixe);
    void PopPrefixe();

protected:
    TTextStorage& Storage() { return *FStorage; }

private:
    void EcrirePrefixes();

    bool FPrefixWritten = false;
    std::unique_ptr<TTextStorage> FStorage;
    std::vector<QString> FPrefixes;
};

// The one shared logger that writes nowhere.
class TNilLogger : public TLogger {
public:
    static TNilLogger& Instance();

private:
    TNilLogger();
};

class TBaseDbgLogger : public TLogger {
public:
    TBaseDbgLogger();
    // Saves the memory log; a failure goes to the debug output only.
    void Dump(const QString& aFileName) const;
    void Silent();
    void ToDebugString();
    void ToDialog();
    void ToMemo(TMemoLignes* aMemo);
    QByteArray Contenu() const { return FDbgStorage->MemStream().data(); }  // the log, UTF-8

protected:
    TDbgStorage* FDbgStorage;  // also the logger's sink
};

enum TypeIndentStyle { indArrow, indXML, indYAML };

struct IIndentInterface : virtual IInterface {
    ORV_INTERFACE_ID("{0B1F6D0E-5B7A-4F52-9E0C-3C1B2A6E8D41}");
};

class TDbgIndenter : public TBaseDbgLogger {
public:
    void IndentArrow() { FIndentStyle = indArrow; }
    void IndentXML() { FIndentStyle = indXML; }
    void IndentYAML() { FIndentStyle = indYAML; }
    // Opens a block, closed when the answer is released. The logger must outlive it.
    Ref<IIndentInterface> push(const QString& aStr);
    void pop();  // closes the innermost block; nothing without one
    TLogger& log(const QString& aStr);
    TLogger& logln(const QString& aStr) { return log(aStr).adln(); }
    TLogger& log_(const QString& aStr) { return log(aStr).ad_(); }

private:
    QString FIndentStr;
    std::vector<QString> FBlockNames;
    TypeIndentStyle FIndentStyle = indArrow;
};

// Messages about an object are written only while it is tagged.
class TDbgTagLogger : public TDbgIndenter {
public:
    using TDbgIndenter::log;
    using TDbgIndenter::log_;
    using TDbgIndenter::logln;
    using TDbgIndenter::push;

    void Tag(const void* AKey) { FTaggedObjects[AKey] = true; }
    void Untag(const void* AKey) { FTaggedObjects.erase(AKey); }
    void ClearTags() { FTaggedObjects.clear(); }
    bool isTagged(const void* AKey) const { return FTaggedObjects.contains(AKey); }
    bool isNotTagged(const void* AKey) const { return !isTagged(AKey); }

    Ref<IIndentInterface> push(const void* AKey, const QString& aStr);  // nil when untagged
    TLogger& log(const void* AKey, const QString& aStr);                // the null logger when untagged
    TLogger& log_(const void* AKey, const QString& aStr);
    TLogger& logln(const void* AKey, const QString& aStr);

private:
    std::unordered_map<const void*, bool> FTaggedObjects;
};

class TDebugLogger : public TDbgTagLogger {};

// The process's debug logger, YAML style, made at first use and freed at program end.
TDebugLogger& DebugLogger();

}  // namespace orv
