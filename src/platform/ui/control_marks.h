#pragma once

#include <QString>

class QLabel;
class QObject;
class QWidget;

namespace ui {

// Labels come in two kinds: a skin label takes the skin and is shown in
// traditional characters in that interface; a standard label (a plain QLabel)
// is left alone. The kind is a mark on the label.
void setSkinLabel(QLabel* label, bool skin = true);
bool isSkinLabel(const QObject* object);
// A new skin label with the text.
QLabel* newSkinLabel(const QString& text, QWidget* parent);

// A free integer mark on a control (0 when never set). A grid or tree list
// with a non-zero tag keeps its own look when the grid look changes (the look
// dialog's preview does); the rights editor's boxes carry a menu position.
int tagOf(const QObject* object);
void setTag(QObject* object, int tag);

}  // namespace ui
