/*
 * Builds an exception's text from a string, format or resource; each constructor ends in
 * SetMessage.
 */
#include "foundation/runtime/Exception.h"

namespace orv {

Exception::Exception(QString message) {
    SetMessage(std::move(message));
}

Exception::Exception(QStringView fmt, std::initializer_list<FormatArg> args) {
    SetMessage(Format(fmt, args));
}

Exception::Exception(const TResourceString& rs) {
    SetMessage(LoadResString(rs));
}

Exception::Exception(const TResourceString& rs, std::initializer_list<FormatArg> args) {
    SetMessage(Format(LoadResString(rs), args));
}

void Exception::SetMessage(QString message) {
    m_message = std::move(message);
    // what() returns a pointer into these bytes, so they must follow each message change.
    m_utf8 = m_message.toUtf8();
}

}  // namespace orv
