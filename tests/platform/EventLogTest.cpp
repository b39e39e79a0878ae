/*
 * Checks that events reach a replaceable sink and how the syslog sink turns them into lines and
 * priorities. The sink is shared by the whole process, so the first test puts syslog back before
 * its own sink goes out of scope. Texts pass to the sink unchanged; flattening to one line belongs
 * to the syslog side.
 */
#include <gtest/gtest.h>
#include <syslog.h>

#include <vector>

#include "platform/EventLog.h"

using namespace orv::platform;

namespace {

class Capture : public EventLogSink {
public:
    bool Report(const QString& source, uint32_t type, uint32_t eventId, uint16_t category,
                const QString& message) override {
        // The message goes in last, so that a "%1" inside it is not filled by a later arg call.
        Lignes.push_back(
            QStringLiteral("%1|%2|%3|%4|%5").arg(source).arg(type).arg(eventId).arg(category).arg(message));
        return Accepte;
    }
    std::vector<QString> Lignes;
    bool Accepte = true;
};

}  // namespace

TEST(EventLog, EventsGoToTheSinkInPlaceUntilSyslogIsRestored) {
    Capture capture;
    EXPECT_EQ(EventLog::SetSink(&capture), nullptr);
    const EventLog log(QStringLiteral("Serveur "));
    EXPECT_TRUE(log.Report(EVENTLOG_WARNING_TYPE, 3, 0, QStringLiteral("Base\r\nécrite\r\n")));
    capture.Accepte = false;
    EXPECT_FALSE(log.Report(EVENTLOG_ERROR_TYPE, 0, 1, QStringLiteral("x")));
    // SetSink returns the sink it replaces, and null stands for the syslog default.
    EXPECT_EQ(EventLog::SetSink(nullptr), &capture);
    // The refused event is counted too, since the capture records before it answers.
    ASSERT_EQ(capture.Lignes.size(), 2u);
    EXPECT_EQ(capture.Lignes[0], QStringLiteral("Serveur |2|3|0|Base\r\nécrite\r\n"));
    EXPECT_NE(dynamic_cast<SyslogSink*>(&EventLog::Sink()), nullptr);
}

TEST(EventLog, SyslogGetsOneLinePerEventWithoutControlCharacters) {
    // A run of line breaks becomes one separator, and breaks at either end vanish. Other control
    // characters are dropped without a space, so a tab joins its neighbours.
    const std::pair<QString, QString> cas[] = {
        {"Base\r\ndesc\r\ndetail\r\n", "Base | desc | detail"},
        {"a\n\nb", "a | b"},
        {"\r\ndébut", "début"},
        {"tab\tet\x1b[31mcouleur", "tabet[31mcouleur"},
        {QString("x") + QChar(0x2028) + "y", "x | y"},
    };
    for (const auto& [message, ligne] : cas)
        EXPECT_EQ(SyslogSink::OneLine(message), ligne) << message.toStdString();
}

TEST(EventLog, EventTypesMapToSyslogPriorities) {
    EXPECT_EQ(SyslogSink::Priority(EVENTLOG_ERROR_TYPE), LOG_USER | LOG_ERR);
    EXPECT_EQ(SyslogSink::Priority(EVENTLOG_WARNING_TYPE), LOG_USER | LOG_WARNING);
    EXPECT_EQ(SyslogSink::Priority(EVENTLOG_INFORMATION_TYPE), LOG_USER | LOG_INFO);
    // Audit events go to the private authentication facility, not the user one.
    EXPECT_EQ(SyslogSink::Priority(EVENTLOG_AUDIT_SUCCESS), LOG_AUTHPRIV | LOG_NOTICE);
    EXPECT_EQ(SyslogSink::Priority(EVENTLOG_AUDIT_FAILURE), LOG_AUTHPRIV | LOG_WARNING);
}
