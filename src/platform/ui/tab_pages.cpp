/*
 * Sets a tab's visibility and enabled state to the same value.
 */
#include "platform/ui/tab_pages.h"

#include <QTabWidget>

namespace ui {

void setTabShown(QTabWidget* tabs, int index, bool shown)
{
    tabs->setTabVisible(index, shown);
    tabs->setTabEnabled(index, shown);
}

}  // namespace ui
