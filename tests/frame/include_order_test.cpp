// The main window and the parts built on it (desktop, web commands, look and
// feel, About box) include each other one way only: the start-up wiring
// connects them. A file's header and source count as one unit.

#include "support/program_folder.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The frame units each frame unit includes ("main_window" -> {"sys_style", ...}).
QHash<QString, QSet<QString>> frameIncludes()
{
    const QDir frame(testsupport::ProgramFolder::sourceDir() + QStringLiteral("/src/frame"));
    static const QRegularExpression include(QStringLiteral("#include \"frame/(\\w+)\\.h\""));
    QHash<QString, QSet<QString>> graph;
    for (const QString& name : frame.entryList({QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files)) {
        QFile file(frame.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString unit = name.section(QLatin1Char('.'), 0, 0);
        auto it = include.globalMatch(QString::fromUtf8(file.readAll()));
        while (it.hasNext()) {
            const QString target = it.next().captured(1);
            if (target != unit)
                graph[unit].insert(target);
        }
    }
    return graph;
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

TEST(IncludeOrder, NoCycleThroughTheMainWindow)
{
    const auto graph = frameIncludes();
    ASSERT_TRUE(graph.contains(QStringLiteral("main_window")));
    for (const char* unit : {"main_window", "sys_style", "set_form_style", "web_command", "desktop", "about_form",
                             "dispatch", "run_command"}) {
        SCOPED_TRACE(unit);
        EXPECT_FALSE(reaches(graph, QString::fromLatin1(unit), QString::fromLatin1(unit)));
    }
}

}  // namespace
