#pragma once

#include <QString>

namespace os {

// The computer's host name.
QString localHostName();

// The host name of a dotted IPv4 address by a reverse lookup; empty when the
// text is no such address or the name cannot be found.
QString hostNameByAddress(const QString& address);

}  // namespace os
