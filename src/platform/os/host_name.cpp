#include "platform/os/host_name.h"

#include <QSysInfo>

namespace os {

QString localHostName() { return QSysInfo::machineHostName(); }

}  // namespace os
