#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace ui {

// Sets one colour of a widget's palette (text, background of an edit, ...).
// Cheaper than a per-widget style sheet, which gives the widget and its
// children a style of their own to polish and lay out.
void setWidgetColor(QWidget* widget, QPalette::ColorRole role, const QColor& color);

}  // namespace ui
