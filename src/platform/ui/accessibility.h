#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace ui {

// The accessible name a label gives its control: the label text without its
// mnemonic "&" and without trailing blanks and colons (":" or "："), so
// "录单日期(&D)：" names its edit "录单日期".
QString labelAccessibleName(const QString& labelText);

// Makes the label the buddy of the control and gives the control the label's
// text as its accessible name.
void bindLabel(QLabel* label, QWidget* control);

// For a window and all its children: controls that are a label's buddy and have
// no accessible name get the label's text; buttons without one get their caption
// (the overflow buttons of toolbars and menu bars "更多").
// Windows call it once their controls are built.
void applyAccessibleNames(QWidget* root);

}  // namespace ui
