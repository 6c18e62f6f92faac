/*
 * Holds the amount as a sign flag and a normalized magnitude text, and moves a caret over cells
 * numbered as in the cell layout. Every edit builds a new magnitude text and passes it through
 * applyDigits, which renormalizes it. This keeps exactly m_decimals decimals and never leaves a
 * minus sign on zero. typeDigit inserts digits, pressKey removes digits or changes the sign, and
 * navigate only moves the caret; their Boolean results tell the caller whether to report a change
 * or let focus leave. firstCell, unitsCell and firstDecimalCell are computed from the current
 * digits, decimals and magnitude, so they change with each edit.
 */
#include "reports/core/currency_edit_model.h"

#include "reports/core/currency_cells.h"

#include <algorithm>

void CurrencyEditModel::setDigitalNumber(int value)
{
    // The caret is pulled back inside the narrower row. The magnitude is not renormalized, since
    // the number of decimals stays the same.
    if (value < m_decimals || value > 18 || value == m_digits)
        return;
    m_digits = value;
    m_caret = std::min(m_caret, m_digits - 1);
}

void CurrencyEditModel::setDecimalNumber(int value)
{
    // Renormalizing cuts or pads the decimals: "12.34" becomes "12.3" with 1 decimal, "12.340"
    // with 3 and "12" with 0.
    if (value < 0 || value >= m_digits || value == m_decimals)
        return;
    m_decimals = value;
    renormalize();
}

void CurrencyEditModel::setMaxLength(int value)
{
    if (value >= 0 && value <= 18)
        m_maxLength = value;
}

void CurrencyEditModel::renormalize()
{
    m_magnitude = NormalizeCurrencyDigits(m_magnitude, m_decimals);
    // Keeps zero unsigned, so "-0.00" is never produced.
    if (CurrencyDigitsAreZero(m_magnitude))
        m_negative = false;
}

QString CurrencyEditModel::valueText() const
{
    return m_negative ? u'-' + m_magnitude : m_magnitude;
}

long double CurrencyEditModel::value() const
{
    const long double magnitude = CurrencyDigitsToValue(m_magnitude);
    return m_negative ? -magnitude : magnitude;
}

void CurrencyEditModel::setValueText(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Only a leading '-' after trimming sets the sign; renormalizing then drops it from the
    // magnitude.
    m_negative = trimmed.startsWith(u'-');
    m_magnitude = trimmed;
    renormalize();
    // Example with 10 digits and 2 decimals: "1234.5" becomes "1234.50" and firstCell is 4. A
    // caret at 2, which is left of cell 3, moves to the units cell 7.
    if (m_caret < firstCell() - 1)
        m_caret = unitsCell();
}

void CurrencyEditModel::setValue(long double value)
{
    // The magnitude is rounded first, so -0.001 with 2 decimals gives "-0.00", which renormalizing
    // makes positive.
    setValueText((value < 0 ? QStringLiteral("-") : QString()) + FormatCurrencyMagnitude(value, m_decimals));
}

void CurrencyEditModel::setCaret(int cell)
{
    m_caret = std::clamp(cell, 0, m_digits - 1);
}

int CurrencyEditModel::firstCell() const
{
    return m_digits + h() - int(m_magnitude.size());
}

bool CurrencyEditModel::applyDigits(const QString& digits)
{
    // An empty text means zero. The result is always true, so the caller reports a change.
    m_magnitude = digits.isEmpty() ? QStringLiteral("0") : digits;
    renormalize();
    return true;
}

bool CurrencyEditModel::typeDigit(QChar digit)
{
    if (readOnly || digit < u'0' || digit > u'9')
        return false;
    const int n = int(m_magnitude.size());
    // n - h - decimals is the count of integer digits. At maxLength every digit is refused, even
    // in the decimal area.
    if (n - h() - m_decimals >= m_maxLength)
        return false;
    QString s = m_magnitude;
    // at is the index just after the character shown in the caret cell, clamped to the text.
    // Example with "0.00", 10 digits and 2 decimals: caret 7 gives at 1, and "05.00" normalizes to
    // "5.00". So digits typed at the units cell push the earlier digits left.
    const int at = std::clamp(m_caret + n - m_digits - h() + 1, 0, n);
    s.insert(at, digit);
    const bool intoDecimals = m_decimals > 0 && !inIntegerArea();
    // In the decimal area the insert overwrites. With "12.00" and the caret on cell 8, typing '5'
    // gives "12.500", which is chopped to "12.50", and the caret steps to cell 9. At the last cell
    // the caret stays put.
    if (intoDecimals)
        s.chop(1);
    if (!inIntegerArea() && m_caret < m_digits - 1)
        ++m_caret;
    return applyDigits(s);
}

bool CurrencyEditModel::pressKey(Key key)
{
    const int u = unitsCell();
    const int firstDecimal = firstDecimalCell();
    const int f = firstCell();
    const int n = int(m_magnitude.size());
    // Index in the magnitude text of the character shown in an integer cell,
    // and of a decimal cell's digit.
    auto integerIndex = [&](int cell) { return cell - f; };
    auto decimalIndex = [&](int cell) { return n - m_decimals + (cell - firstDecimal); };
    // A removed decimal lets the later ones move left; normalizing pads a "0".
    auto removeAt = [&](int index) {
        QString s = m_magnitude;
        if (index >= 0 && index < s.size())
            s.remove(index, 1);
        return applyDigits(s);
    };

    // The decimal point only swaps the caret between the integer and decimal areas and reports no
    // edit, so it also works while read-only.
    if (key == Key::DecimalPoint) {
        if (m_decimals > 0)
            m_caret = inIntegerArea() ? firstDecimal : u;
        return false;
    }
    if (readOnly)
        return false;
    switch (key) {
    case Key::Backspace:
        // In the integer area, Backspace removes the character in the cell left of the caret. The
        // characters further left shift one cell right, so the caret keeps its digit. On the first
        // character it removes that character and steps right. Left of the text it only steps
        // right, but still reports an edit.
        if (inIntegerArea()) {
            if (m_caret > f)
                return removeAt(integerIndex(m_caret - 1));
            const bool removeFirst = m_caret == f;
            m_caret = std::min(m_caret + 1, u);
            return removeFirst ? removeAt(0) : applyDigits(m_magnitude);
        }
        // In the decimals, Backspace moves left and removes that digit; later decimals shift left
        // and a "0" is padded at the end. Example: "12.34" with the caret on cell 9 gives "12.40"
        // and caret 8.
        if (m_caret > firstDecimal) {
            --m_caret;
            return removeAt(decimalIndex(m_caret));
        }
        return removeAt(decimalIndex(firstDecimal));
    case Key::Delete:
        if (inIntegerArea()) {
            // The removeAt result is ignored, and the caret then steps right onto the digit that
            // followed the removed one. Example: in "1234.00", deleting the '2' in cell 5 leaves
            // "134.00" with the caret on the '3' in cell 6.
            if (m_caret >= f)
                removeAt(integerIndex(m_caret));
            if (m_caret < u)
                ++m_caret;
            return applyDigits(m_magnitude);
        }
        return removeAt(decimalIndex(m_caret));
    case Key::CtrlDelete:
        // Resets the amount to "0" with the caret at the units cell; renormalizing also clears the
        // sign.
        m_caret = u;
        return applyDigits(QStringLiteral("0"));
    case Key::Plus:
        // Plus counts as an edit only for a negative amount.
        if (!m_negative)
            return false;
        m_negative = false;
        return true;
    case Key::Minus:
        m_negative = !m_negative;
        renormalize();  // zero keeps the sign +
        return true;
    case Key::DecimalPoint:
        break;
    }
    return false;
}

bool CurrencyEditModel::navigate(Nav nav)
{
    const int u = unitsCell();
    const int firstDecimal = firstDecimalCell();
    // leftmost is the cell left of the first character. Moving left past it, or right past the
    // last cell, returns true and leaves the caret where it is.
    const int leftmost = firstCell() - 1;
    const int last = m_digits - 1;
    const int c = m_caret;
    switch (nav) {
    case Nav::End:
        m_caret = last;
        return false;
    case Nav::Home:
        m_caret = std::max(leftmost, 0);
        return false;
    case Nav::Left:
        if (c <= leftmost)
            return true;
        m_caret = c - 1;
        return false;
    case Nav::CtrlLeft:
        if (c <= leftmost)
            return true;
        // In the integer area, Ctrl+Left goes to the group boundary three cells further left,
        // counted from the units cell. With units cell 7, carets 7, 6 and 5 go to 4, and 4 goes to
        // 1, never past leftmost. From the first decimal it goes to the units cell. Deeper in the
        // decimals it goes to the start of its three-digit group, or to the previous group's start
        // when already on one.
        if (c <= u)
            m_caret = std::max(leftmost, c + ((u - c) % 3) - 3);
        else if (c == firstDecimal)
            m_caret = u;
        else
            m_caret = c - 1 - ((c - firstDecimal - 1) % 3);
        // leftmost is -1 when the text fills every cell, so the caret is held at 0.
        m_caret = std::max(m_caret, 0);
        return false;
    case Nav::Right:
        if (c == last)
            return true;
        m_caret = c + 1;
        return false;
    case Nav::CtrlRight:
        if (c == last)
            return true;
        // Ctrl+Right mirrors this. With units cell 7, carets 1 to 3 go to 4, and carets 4 to 6 go
        // to 7. The units cell jumps to the first decimal, and decimals go to the next group
        // start, capped at the last cell.
        if (c < u)
            m_caret = c + 1 + ((u - c + 2) % 3);
        else if (c == u)
            m_caret = firstDecimal;
        else
            m_caret = std::min(last, c + 3 - ((c - firstDecimal) % 3));
        m_caret = std::min(m_caret, last);
        return false;
    case Nav::Up:
    // Up and Down always report that focus leaves.
    case Nav::Down:
        return true;
    }
    return false;
}
