/*
 * Stores a base window's position in table SaveForm of the login connection and restores it, with
 * the window caption as the key. SaveFormPos first looks the caption up. It inserts a row for a
 * caption it has not seen. For a known caption it rewrites the geometry only when the window is in
 * its normal state, so closing a window maximized or minimized keeps the last normal geometry.
 * LoadFormPos reads the same row back and applies it; a missing row or any database error leaves
 * the window untouched. Both return at once while frmData is null.
 */
#include "frame/base/form_position.h"

#include "frame/base/base_form.h"
#include "frame/core/data_module.h"
#include "platform/db/connection.h"

namespace {

// The window's key is its caption, bound as a parameter so any caption,
// quotes included, keeps its row.
const QString kSelect = QStringLiteral("SELECT \"Top\", \"Left\", Width, Height, State, GridVBand "
                                       "FROM SaveForm WHERE Caption = ?");

// Turns the frame state into the stored text. Minimized is tested before maximized because Qt can
// set both flags at once. Full screen stores an empty text, which LoadFormPos handles like the
// normal state.
QString stateText(const QWidget* form)
{
    const Qt::WindowStates state = form->windowState();
    if (state & Qt::WindowMinimized)
        return QStringLiteral("wsMinimized");
    if (state & Qt::WindowMaximized)
        return QStringLiteral("wsMaximized");
    if (state & Qt::WindowFullScreen)
        return QString();
    return QStringLiteral("wWsNormal");
}

}  // namespace

void SaveFormPos(TfrmBaseForm* form)
{
    if (!frmData)
        return;
    db::Connection& login = frmData->ADOConnetLogin;
    const QString caption = form->windowTitle();
    const QString state = stateText(form);
    try {
        // The caption is bound as the only parameter, so the same row is found whatever characters
        // the caption holds.
        db::Statement query = login.prepare(kSelect, db::Dialect::Sqlite, {caption});
        const bool found = query.step();
        // Replaces the select with an empty statement so it is released before the same connection
        // writes to the table.
        query = db::Statement();
        if (!found) {
            // The columns are quoted as in kSelect; Top takes the y coordinate and Left the x, in
            // the order of the column list.
            login.exec(QStringLiteral("INSERT INTO SaveForm (Caption, \"Top\", \"Left\", Width, Height, State, "
                                      "GridVBand) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       db::Dialect::Sqlite,
                       {caption, form->y(), form->x(), form->width(), form->height(), state, form->GridVBand});
        } else if (state != QLatin1String("wWsNormal")) {
            // The stored geometry of the normal state stays as stored.
            login.exec(QStringLiteral("UPDATE SaveForm SET GridVBand = ?, State = ? WHERE Caption = ?"),
                       db::Dialect::Sqlite, {form->GridVBand, state, caption});
        } else {
            // Only the normal state overwrites the stored geometry, together with the band and the
            // state text.
            login.exec(QStringLiteral("UPDATE SaveForm SET \"Top\" = ?, \"Left\" = ?, Width = ?, Height = ?, "
                                      "GridVBand = ?, State = ? WHERE Caption = ?"),
                       db::Dialect::Sqlite,
                       {form->y(), form->x(), form->width(), form->height(), form->GridVBand, state, caption});
        }
    } catch (const std::exception&) {
        // The position is a convenience: a failure to store it is ignored.
    }
}

void LoadFormPos(TfrmBaseForm* form)
{
    if (!frmData)
        return;
    // These start at zero but are only used after a row has been read.
    int top = 0, left = 0, width = 0, height = 0, band = 0;
    QString state;
    try {
        db::Statement query = frmData->ADOConnetLogin.prepare(kSelect, db::Dialect::Sqlite, {form->windowTitle()});
        if (!query.step())
            return;
        top = query.value(0).toInt();
        left = query.value(1).toInt();
        width = query.value(2).toInt();
        height = query.value(3).toInt();
        state = query.value(4).toString().trimmed();
        band = query.value(5).toInt();  // an empty value reads 0
    } catch (const std::exception&) {
        return;
    }
    // The position is applied in every state, the size only in the normal branch. Example: a row
    // with Top 100, Left 50, Width 640, Height 480 and state wWsNormal moves the window to x 50, y
    // 100 and resizes it to 640 by 480.
    form->move(left, top);
    form->GridVBand = band;
    // Any state text other than the two named ones, the empty full-screen text included, takes the
    // normal branch.
    if (state == QLatin1String("wsMinimized")) {
        form->setWindowState(Qt::WindowMinimized);
    } else if (state == QLatin1String("wsMaximized")) {
        form->setWindowState(Qt::WindowMaximized);
    } else {
        form->setWindowState(Qt::WindowNoState);
        form->resize(width, height);
    }
}
