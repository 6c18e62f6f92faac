#pragma once

#include <QtGlobal>

// Which cells of the two conversion tables hold a character of their code
// chart (one bit per cell, bit i % 8 of byte i / 8). Generated with the tables.
extern const quint8 GB2312Assigned[];
extern const quint8 Big5Assigned[];

inline bool IsAssignedCell(const quint8* bits, int index)
{
    return (bits[index >> 3] >> (index & 7)) & 1;
}
