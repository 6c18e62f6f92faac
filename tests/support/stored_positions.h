#pragma once

// Window positions stored on a screen that is no longer there, for the tests
// that open a window over such a SaveForm row.
#include "platform/db/connection.h"
#include "support/database_file.h"

#include <QRect>
#include <QScreen>
#include <QWidget>
#include <vector>

namespace testsupport {

struct StoredPosition {
    const char* what;
    QRect rect;  // Left, Top, Width, Height as stored
};

inline std::vector<StoredPosition> offScreenPositions()
{
    return {
        {"far right and below", QRect(5000, 5000, 400, 300)},
        {"negative", QRect(-3000, -3000, 400, 300)},
        {"huge size", QRect(0, 0, 32767, 32767)},
    };
}

// Replaces the SaveForm row of the caption with a normal-state row at rect.
inline void storePosition(db::Connection& login, const QString& caption, const QRect& rect)
{
    login.exec(QStringLiteral("DELETE FROM SaveForm WHERE Caption = ?"), db::Dialect::Sqlite, {caption});
    login.exec(QStringLiteral("INSERT INTO SaveForm (Caption, \"Top\", \"Left\", Width, Height, State, GridVBand) "
                              "VALUES (?, ?, ?, ?, ?, 'wWsNormal', 1)"),
               db::Dialect::Sqlite, {caption, rect.top(), rect.left(), rect.width(), rect.height()});
}

// The stored row of the caption as "Left,Top,Width,Height".
inline QString storedPosition(db::Connection& login, const QString& caption)
{
    const QStringList rows = queryRows(login, QStringLiteral("SELECT \"Left\"||','||\"Top\"||','||Width||','||Height "
                                                             "FROM SaveForm WHERE Caption = ?"),
                                       {caption});
    return rows.value(0);
}

inline QString positionText(const QRect& rect)
{
    return QStringLiteral("%1,%2,%3,%4").arg(rect.left()).arg(rect.top()).arg(rect.width()).arg(rect.height());
}

// The window's frame lies wholly on the available area of its screen.
inline bool wholeOnScreen(const QWidget& window)
{
    return window.screen() && window.screen()->availableGeometry().contains(window.frameGeometry());
}

}  // namespace testsupport
