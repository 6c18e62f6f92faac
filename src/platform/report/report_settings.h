#pragma once

#include <QString>
#include <QVariant>

namespace report {

// The engine's own options (preview zoom, export folder), kept in the QSettings
// group "ReportMachine/ReportSettings".
QVariant reportSetting(const QString& key, const QVariant& fallback = {});
void setReportSetting(const QString& key, const QVariant& value);

}  // namespace report
