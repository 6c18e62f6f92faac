/*
 * Looks up host names: the local one through Qt, and a remote one by a reverse lookup of an IPv4
 * address with inet_pton and getnameinfo.
 */
#include "platform/os/host_name.h"

#include <QSysInfo>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace os {

QString localHostName() { return QSysInfo::machineHostName(); }

QString hostNameByAddress(const QString& address)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    if (inet_pton(AF_INET, address.trimmed().toLatin1().constData(), &addr.sin_addr) != 1)
        return {};
    char host[NI_MAXHOST] = {};
    // NI_NAMEREQD makes getnameinfo fail rather than hand back the address in numeric form, so an
    // address without a name gives an empty result.
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&addr), sizeof addr, host, sizeof host, nullptr, 0,
                    NI_NAMEREQD) != 0)
        return {};
    return QString::fromLocal8Bit(host);
}

}  // namespace os
