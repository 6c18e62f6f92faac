#pragma once

#include <QString>

// The editing state of a ledger amount editor, without the widget: the amount
// as sign and magnitude digits, the caret cell, and the editing keys. The
// magnitude is kept as a digit text so that 18 integer digits stay exact.
class CurrencyEditModel {
public:
    enum class Key { Backspace, Delete, CtrlDelete, Plus, Minus, DecimalPoint };
    enum class Nav { End, Home, Left, CtrlLeft, Right, CtrlRight, Up, Down };

    int digitalNumber() const { return m_digits; }
    int decimalNumber() const { return m_decimals; }
    int maxLength() const { return m_maxLength; }
    // Out-of-range values are ignored (the old value stays).
    void setDigitalNumber(int value);  // DecimalNumber <= value <= 18
    void setDecimalNumber(int value);  // 0 <= value < DigitalNumber
    void setMaxLength(int value);      // 0 <= value <= 18

    bool isNegative() const { return m_negative; }
    // The magnitude in the pattern "0.00" (as many decimals as the cells have).
    QString magnitude() const { return m_magnitude; }
    // "-123.45", "0.00".
    QString valueText() const;
    long double value() const;
    // A programmatic value: no event; the caret goes to the units cell when it
    // stands left of the free cell.
    void setValueText(const QString& text);
    void setValue(long double value);

    int caret() const { return m_caret; }
    void setCaret(int cell);
    int unitsCell() const { return m_digits - m_decimals - 1; }
    int firstDecimalCell() const { return m_digits - m_decimals; }
    // f: the cell of the first character of the magnitude.
    int firstCell() const;
    bool inIntegerArea() const { return m_caret <= unitsCell(); }

    // The editing keys; true when the key edited the value (the caller then
    // reports a user change, even when the amount stayed the same). Refused while read-only, except the decimal point's move.
    bool typeDigit(QChar digit);
    bool pressKey(Key key);
    // A navigation key: moves the caret or reports that it leaves the control
    // (the caret then stays).
    bool navigate(Nav nav);

    bool readOnly = false;

private:
    int h() const { return m_decimals > 0 ? 1 : 0; }
    bool applyDigits(const QString& digits);
    void renormalize();

    int m_digits = 10;
    int m_decimals = 2;
    int m_maxLength = 18;
    bool m_negative = false;
    QString m_magnitude = QStringLiteral("0.00");
    int m_caret = 0;
};
