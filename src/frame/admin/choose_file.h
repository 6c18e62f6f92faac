#pragma once

#include <QString>

class QWidget;
namespace ui {
class ButtonEdit;
}

// The file dialog of the administration windows, run through the modal
// runner. Save: starts at the file Start and does not ask before replacing;
// open: starts in the folder or at the file Start and takes an existing file.
// The chosen file, empty when cancelled. Filter as Qt writes it ("文件(*.a *.b)").
QString ChooseFile(QWidget* Parent, bool Save, const QString& Filter, const QString& Start);

// A path edit of these windows: a text box with the browse button, named (its
// text box Name + "Text").
ui::ButtonEdit* NewPathEdit(QWidget* Parent, const char* Name);
