/*
 * Reads and writes single engine options under one fixed QSettings group, opening a fresh default
 * QSettings for each call, so nothing is held between calls.
 */
#include "platform/report/report_settings.h"

#include <QSettings>

namespace report {

namespace {
const QString kGroup = QStringLiteral("ReportMachine/ReportSettings");
}

QVariant reportSetting(const QString& key, const QVariant& fallback)
{
    QSettings settings;
    settings.beginGroup(kGroup);
    return settings.value(key, fallback);
}

void setReportSetting(const QString& key, const QVariant& value)
{
    QSettings settings;
    settings.beginGroup(kGroup);
    settings.setValue(key, value);
}

}  // namespace report
