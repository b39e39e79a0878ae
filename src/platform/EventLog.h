// The system event log: notable events of the server go to syslog(3) under a source
// name (the syslog identity). Writes go through a sink that tests replace, so that
// what would reach the system log can be checked without a log daemon.
//
// Nothing here raises. There is no source to register with syslog: the identity is
// given at each write.
#pragma once

#include <QString>
#include <cstdint>

namespace orv::platform {

// Event types, with the values the server's callers have always used.
enum EventLogType : uint32_t {
    EVENTLOG_ERROR_TYPE = 1,
    EVENTLOG_WARNING_TYPE = 2,
    EVENTLOG_INFORMATION_TYPE = 4,
    EVENTLOG_AUDIT_SUCCESS = 8,
    EVENTLOG_AUDIT_FAILURE = 16,
};

// Where events go. Answers whether the event was handed over.
class EventLogSink {
public:
    virtual ~EventLogSink() = default;
    virtual bool Report(const QString& source, uint32_t type, uint32_t eventId, uint16_t category,
                        const QString& message) = 0;
};

// The syslog sink: one line per event, facility user (authpriv for the two audit
// types), the event's lines joined by " | " and other control characters dropped, so
// that an event can never forge a second log line.
class SyslogSink final : public EventLogSink {
public:
    bool Report(const QString& source, uint32_t type, uint32_t eventId, uint16_t category,
                const QString& message) override;
    // The syslog priority (facility and level) of an event type.
    static int Priority(uint32_t type);
    // The one-line form of a message.
    static QString OneLine(const QString& message);
};

// An event source: events written through it carry its name.
class EventLog {
public:
    explicit EventLog(QString source) : m_source(std::move(source)) {}
    const QString& Source() const { return m_source; }
    // False when the sink did not take the event.
    bool Report(uint32_t type, uint32_t eventId, uint16_t category, const QString& message) const;

    // The sink every source writes to: the syslog sink unless replaced. SetSink(nullptr)
    // returns to syslog. Answers the previous sink (nullptr for syslog). The sink is
    // not owned and must outlive its use.
    static EventLogSink* SetSink(EventLogSink* sink);
    static EventLogSink& Sink();

private:
    QString m_source;
};

}  // namespace orv::platform
