#pragma once

#include "platform/report/core/report_template.h"

#include <QByteArray>
#include <QString>

namespace report {

// ".Rep" files: a versioned XML document of the template. Writing goes to a
// temporary file renamed over the target only when everything was written, so
// a failed save leaves the old file as it was.
QByteArray templateToXml(const ReportTemplate& tpl);
// False with the reason in error when the document is not a template of a
// version this program reads; tpl is left unchanged then.
bool templateFromXml(const QByteArray& xml, ReportTemplate& tpl, QString* error = nullptr);

bool saveTemplate(const ReportTemplate& tpl, const QString& path, QString* error = nullptr);
bool loadTemplate(const QString& path, ReportTemplate& tpl, QString* error = nullptr);

}  // namespace report
