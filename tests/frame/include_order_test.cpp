// The frame's rooms include one way: the base windows only the core, the
// login, the look and the administration the base, the main window every
// room; business windows only the base and the core. Inside the frame no file
// reaches itself through its includes, but for the one cycle chosen in the
// core, and no file of the trading core does. A file's header and source count
// as one unit ("base/base_form").

#include "support/program_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QString sourceDir() { return testsupport::ProgramFolder::sourceDir() + QStringLiteral("/src/"); }

// Each header and source below src/<folder> with the paths it includes that
// start with prefix ("frame/base/messages.h"), keyed by its path below src/.
QHash<QString, QStringList> includesBelow(const QString& folder, const QString& prefix)
{
    const QRegularExpression include(QStringLiteral("#include \"(") + QRegularExpression::escape(prefix) +
                                     QStringLiteral("[\\w/]+\\.h)\""));
    QHash<QString, QStringList> files;
    QDirIterator it(sourceDir() + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QStringList targets;
        auto match = include.globalMatch(QString::fromUtf8(file.readAll()));
        while (match.hasNext())
            targets << match.next().captured(1);
        files.insert(path.mid(sourceDir().size()), targets);
    }
    return files;
}

QHash<QString, QStringList> frameIncludesBelow(const QString& folder)
{
    return includesBelow(folder, QStringLiteral("frame/"));
}

// "frame/login/relogin.cpp" -> "login/relogin"
QString unitOf(const QString& path)
{
    const QString inFrame = path.section(QLatin1Char('/'), 1);
    return inFrame.section(QLatin1Char('.'), 0, 0);
}

// "frame/core/import/x.h" -> "core"; "trading/bill_edit.cpp" -> "trading"
QString roomOf(const QString& path)
{
    return path.startsWith(QLatin1String("frame/")) ? path.section(QLatin1Char('/'), 1, 1)
                                                    : path.section(QLatin1Char('/'), 0, 0);
}

bool reaches(const QHash<QString, QSet<QString>>& graph, const QString& from, const QString& to)
{
    QSet<QString> seen;
    QStringList stack{from};
    while (!stack.isEmpty()) {
        const QString unit = stack.takeLast();
        for (const QString& next : graph.value(unit)) {
            if (next == to)
                return true;
            if (!seen.contains(next)) {
                seen.insert(next);
                stack << next;
            }
        }
    }
    return false;
}

TEST(IncludeOrder, RoomsIncludeOnlyTheRoomsBelow)
{
    const QHash<QString, QSet<QString>> allowed{
        {QStringLiteral("core"), {QStringLiteral("core")}},
        {QStringLiteral("base"), {QStringLiteral("core"), QStringLiteral("base")}},
        {QStringLiteral("login"), {QStringLiteral("core"), QStringLiteral("base"), QStringLiteral("login")}},
        {QStringLiteral("look"), {QStringLiteral("core"), QStringLiteral("base"), QStringLiteral("look")}},
        {QStringLiteral("admin"), {QStringLiteral("core"), QStringLiteral("base"), QStringLiteral("admin")}},
        {QStringLiteral("main_window"),
         {QStringLiteral("core"), QStringLiteral("base"), QStringLiteral("login"), QStringLiteral("look"),
          QStringLiteral("admin"), QStringLiteral("main_window")}},
        {QStringLiteral("trading"), {QStringLiteral("core"), QStringLiteral("base")}},
        {QStringLiteral("reports"), {QStringLiteral("core"), QStringLiteral("base")}},
    };
    QHash<QString, QStringList> files = frameIncludesBelow(QStringLiteral("frame"));
    files.insert(frameIncludesBelow(QStringLiteral("trading")));
    files.insert(frameIncludesBelow(QStringLiteral("reports")));
    ASSERT_TRUE(files.contains(QStringLiteral("frame/main_window/main_window.cpp")));
    ASSERT_TRUE(files.contains(QStringLiteral("trading/trading_windows.cpp")));

    QStringList wrong;
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        const QString room = roomOf(file.key());
        if (!allowed.contains(room)) {
            wrong << file.key() + QStringLiteral(": not in a room");
            continue;
        }
        for (const QString& target : file.value())
            if (!allowed[room].contains(roomOf(target)))
                wrong << file.key() + QStringLiteral(" -> ") + target;
    }
    wrong.sort();
    EXPECT_EQ(wrong.join(QLatin1Char('\n')).toStdString(), "");
}

// The units of the files (a header and its source are one) that reach
// themselves through their includes, but for those chosen.
QStringList unitsInCycles(const QHash<QString, QStringList>& files, const QSet<QString>& chosen)
{
    QHash<QString, QSet<QString>> graph;
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        const QString unit = unitOf(file.key());
        for (const QString& target : file.value())
            if (unitOf(target) != unit)
                graph[unit].insert(unitOf(target));
    }
    QStringList inCycle;
    for (auto unit = graph.cbegin(); unit != graph.cend(); ++unit)
        if (!chosen.contains(unit.key()) && reaches(graph, unit.key(), unit.key()))
            inCycle << unit.key();
    inCycle.sort();
    return inCycle;
}

TEST(IncludeOrder, NoFrameUnitReachesItself)
{
    // The data module's start-up runs the account-set services that act on
    // its connections (frame/core/data_module.cpp).
    const QSet<QString> chosen{QStringLiteral("core/data_module"), QStringLiteral("core/account_admin"),
                               QStringLiteral("core/account_file")};
    const QHash<QString, QStringList> files = frameIncludesBelow(QStringLiteral("frame"));
    ASSERT_TRUE(files.contains(QStringLiteral("frame/main_window/main_window.cpp")));
    EXPECT_EQ(unitsInCycles(files, chosen).join(QLatin1Char('\n')).toStdString(), "");
}

// The posting and the costing read the bill kinds and the editors' tables,
// never the editors' rules built on them.
TEST(IncludeOrder, NoTradingCoreUnitReachesItself)
{
    const QHash<QString, QStringList> files =
        includesBelow(QStringLiteral("trading/core"), QStringLiteral("trading/core/"));
    ASSERT_TRUE(files.contains(QStringLiteral("trading/core/issue_cost.cpp")));
    EXPECT_EQ(unitsInCycles(files, {}).join(QLatin1Char('\n')).toStdString(), "");
}

}  // namespace
