#pragma once

#include "reports/core/currency_cells.h"

#include <QColor>

class QPainter;

// Painting shared by the digit-place label, the amount editor and the cell
// painter, so that their lines and texts sit alike.
enum class CurrencyBorderStyle { None, Single };
enum class CurrencyTextLayout { Top, Center, Bottom };

struct CurrencyLineColours {
    QColor decimal, kilobit, grid;
};

// Fills the separator lines 1 .. digits - 1 from top to bottom (exclusive).
void DrawCurrencySeparators(QPainter& p, const CurrencyCellLayout& layout, int digits, int decimals,
                            const CurrencyLineColours& colours, int top, int bottom);
// The top of a text of textHeight within an inner height.
int CurrencyTextOffset(CurrencyTextLayout layout, int innerHeight, int textHeight);
