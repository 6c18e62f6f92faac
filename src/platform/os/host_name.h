#pragma once

#include <QString>

namespace os {

// The computer's host name.
QString localHostName();

}  // namespace os
