/*
 * Sends events to the sink in force, which is syslog unless another was set. EventLog::Report adds
 * the source name and turns a sink's exceptions, bad_alloc apart, into false; SyslogSink then
 * flattens the message, maps the type to a priority and writes one line.
 */
#include "platform/EventLog.h"

#include <syslog.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>

namespace orv::platform {

namespace {

// Null stands for the syslog sink. Atomic, so the sink can be swapped while other threads report.
std::atomic<EventLogSink*> g_sink{nullptr};

SyslogSink& DefaultSink() {
    static SyslogSink sink;
    return sink;
}

}  // namespace

int SyslogSink::Priority(uint32_t type) {
    switch (type) {
        case EVENTLOG_ERROR_TYPE:
            return LOG_USER | LOG_ERR;
        case EVENTLOG_WARNING_TYPE:
            return LOG_USER | LOG_WARNING;
        case EVENTLOG_AUDIT_SUCCESS:
            return LOG_AUTHPRIV | LOG_NOTICE;
        case EVENTLOG_AUDIT_FAILURE:
            return LOG_AUTHPRIV | LOG_WARNING;
        case EVENTLOG_INFORMATION_TYPE:
        default:
            return LOG_USER | LOG_INFO;
    }
}

QString SyslogSink::OneLine(const QString& message) {
    QString r;
    r.reserve(message.size());
    // The separator waits for the next kept character, so a run of breaks gives one and those at
    // either end give none: "a\r\n\r\nb\n" becomes "a | b".
    bool coupure = false;  // a line break is pending
    for (qsizetype i = 0; i < message.size(); ++i) {
        const QChar c = message[i];
        if (c == u'\r' || c == u'\n' || c == QChar(0x2028) || c == QChar(0x2029)) {
            coupure = true;
            continue;
        }
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) continue;
        if (coupure && !r.isEmpty()) r += QStringLiteral(" | ");
        coupure = false;
        r += c;
    }
    return r;
}

bool SyslogSink::Report(const QString& source, uint32_t type, uint32_t, uint16_t, const QString& message) {
    // openlog keeps the identity's pointer: every identity used stays alive for the
    // process's life (a server has one or two sources).
    static std::mutex verrou;
    static std::set<std::string> identites;
    static const std::string* courante = nullptr;
    const std::string ident = source.trimmed().toStdString();
    const QByteArray texte = OneLine(message).toUtf8();
    std::lock_guard<std::mutex> garde(verrou);
    // A set's elements never move, so the pointer given to openlog stays good as others are added.
    const std::string& stockee = *identites.insert(ident).first;
    if (courante != &stockee) {
        openlog(stockee.c_str(), LOG_PID, LOG_USER);
        courante = &stockee;
    }
    // The fixed format keeps a percent sign in the message from being read as a directive.
    syslog(Priority(type), "%s", texte.constData());
    return true;
}

bool EventLog::Report(uint32_t type, uint32_t eventId, uint16_t category, const QString& message) const {
    try {
        return Sink().Report(m_source, type, eventId, category, message);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // The system log is the last resort: false is all that can be said.
        return false;
    }
}

EventLogSink* EventLog::SetSink(EventLogSink* sink) {
    return g_sink.exchange(sink);
}

EventLogSink& EventLog::Sink() {
    EventLogSink* s = g_sink.load();
    return s ? *s : DefaultSink();
}

}  // namespace orv::platform
