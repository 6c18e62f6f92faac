/*
 * Changes one palette role's colour on a copy, keeping every other role.
 */
#include "platform/ui/widget_colors.h"

#include <QWidget>

namespace ui {

void setWidgetColor(QWidget* widget, QPalette::ColorRole role, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

}  // namespace ui
