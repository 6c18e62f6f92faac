#pragma once

#include <QString>
#include <QStringList>

// The character-level check of the formula editor. Item names stand for
// numbers, so the check sees a formula of numbers, the four operators,
// parentheses and blanks.

// Replaces every item name by a blank, the item's index in the list and a
// blank; longer names first, so a name inside another one does not break it.
QString NumberItems(const QString& text, const QStringList& items);

// The first rule the text breaks, as the message to show; empty when the text
// is valid. messageIsError tells the rule whose box has the caption "错误".
// An empty (blank) text is invalid without a message (isBlank set).
struct FormulaCheck {
    bool valid = false;
    bool isBlank = false;
    bool messageIsError = false;
    QString message;
};
FormulaCheck CheckFormula(const QString& text, const QStringList& items);
