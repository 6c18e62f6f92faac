/*
 * Derives accessible names for controls from visible label and button text, removing mnemonic
 * markers and trailing colons; bindLabel always sets the name, while applyAccessibleNames fills
 * only names that are still empty.
 */
#include "platform/ui/accessibility.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>

namespace ui {

QString labelAccessibleName(const QString& labelText)
{
    QString s = labelText;
    // Removes a bracketed one-character mnemonic such as "(&S)"; "&&" is parked as \x01 so the
    // removal of single "&" markers leaves it, then restored: "Save (&S):" gives "Save", "R&&D"
    // gives "R&D".
    static const QRegularExpression mnemonicGroup(QStringLiteral("\\(&.\\)"));
    s.remove(mnemonicGroup);
    s.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    s.remove(QLatin1Char('&'));
    s.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    // Trailing blanks and ASCII or full-width colons are removed, in any mix.
    while (!s.isEmpty() && (s.back().isSpace() || s.back() == QLatin1Char(':') || s.back() == QChar(0xFF1A)))
        s.chop(1);
    return s.trimmed();
}

void bindLabel(QLabel* label, QWidget* control)
{
    if (!label || !control) return;
    label->setBuddy(control);
    control->setAccessibleName(labelAccessibleName(label->text()));
}

void applyAccessibleNames(QWidget* root)
{
    if (!root) return;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        QWidget* buddy = label->buddy();
        if (buddy && buddy->accessibleName().isEmpty())
            buddy->setAccessibleName(labelAccessibleName(label->text()));
    }
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        if (!b->accessibleName().isEmpty())
            continue;
        if (!b->text().isEmpty())
            b->setAccessibleName(labelAccessibleName(b->text()));
        else if (b->objectName() == QLatin1String("qt_toolbar_ext_button") ||
                 b->objectName() == QLatin1String("qt_menubar_ext_button"))
            b->setAccessibleName(QStringLiteral("更多"));  // the overflow of a narrow toolbar or menu bar
    }
}

}  // namespace ui
