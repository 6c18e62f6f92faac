#pragma once

#include <QByteArray>

#include <initializer_list>

namespace testsupport {

// Raw bytes written as numbers: bytes({0xB0, 0xA1}).
inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

}  // namespace testsupport
