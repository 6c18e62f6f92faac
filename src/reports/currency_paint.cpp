/*
 * Helpers shared by the label, the editor and the cell painter: one fills every separator line
 * between cells in the colour its kind selects, the other places a text vertically within an inner
 * height.
 */
#include "reports/currency_paint.h"

#include <QPainter>

void DrawCurrencySeparators(QPainter& p, const CurrencyCellLayout& layout, int digits, int decimals,
                            const CurrencyLineColours& colours, int top, int bottom)
{
    for (int i = 1; i < digits; ++i) {
        const CurrencySeparator kind = CurrencySeparatorKind(i, digits, decimals);
        const QColor& colour = kind == CurrencySeparator::Decimal   ? colours.decimal
                               : kind == CurrencySeparator::Kilobit ? colours.kilobit
                                                                    : colours.grid;
        p.fillRect(QRect(layout.separatorX(i), top, layout.lineWidth, bottom - top), colour);
    }
}

int CurrencyTextOffset(CurrencyTextLayout layout, int innerHeight, int textHeight)
{
    switch (layout) {
    case CurrencyTextLayout::Top: return 0;
    // Centring rounds down and then adds one pixel: an inner height of 21 and a text of 14 give 3
    // + 1 = 4.
    case CurrencyTextLayout::Center: return (innerHeight - textHeight) / 2 + 1;
    case CurrencyTextLayout::Bottom: return innerHeight - textHeight;
    }
    // Reached only for a value outside the three layouts.
    return 0;
}
