#pragma once

#include <QString>

#include <initializer_list>

// A rights string of 255 places that grants only the given (1-based) positions.
inline QString grant(std::initializer_list<int> positions)
{
    QString s(255, QLatin1Char('0'));
    for (int p : positions)
        s[p - 1] = QLatin1Char('1');
    return s;
}
