#pragma once

#include <QString>

class QWidget;

// Direction 1: simplified to traditional characters; any other: back.
void ConvertGBBig5(const QString& Text, int Direction, QString& Result);

// In the traditional interface (Big5Mode = 1) shows the captions of a window's
// controls in traditional characters: skin labels, buttons, check boxes, radio
// buttons, group boxes, tab pages, menu items and toolbar actions (a bar
// manager's captions included), and the bands, columns and footer texts of
// grids and tree lists; accessible names follow (a control named by a label
// takes the label's text as shown). The window's own title, standard labels,
// edits and data stay as they are. Otherwise nothing happens. Returns 1.
int ConvertFormText(QWidget* Form);
