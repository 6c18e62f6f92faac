/*
 * Shows a window's captions in traditional characters when the interface runs in that mode.
 * ConvertFormText walks every descendant object once and converts the text of skin labels,
 * buttons, group boxes, tab pages and actions, plus the band, column and footer captions of grids
 * and tree lists. Bar managers are collected and converted after the walk. Accessible names come
 * last, once the labels they may copy already show their converted text.
 */
#include "frame/base/convert_form_text.h"

#include "charset/chinese_convert.h"
#include "frame/core/interface_state.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/bar_manager.h"
#include "platform/ui/control_marks.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_tree_list.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Always converts toward traditional characters (direction 1).
QString big5(const QString& text)
{
    QString result;
    ConvertGBBig5(text, 1, result);
    return result;
}

void convertColumns(ui::GridColumns* columns)
{
    // Bands are edited as a copy and written back only when there are any, so a grid without bands
    // is not given an empty list.
    QList<ui::GridBand> bands = columns->bands();
    for (ui::GridBand& band : bands)
        band.caption = big5(band.caption);
    if (!bands.isEmpty())
        columns->setBands(bands);
    for (ui::GridColumn* column : columns->all()) {
        column->setCaption(big5(column->caption()));
        if (!column->summaryFormat().isEmpty())
            column->setSummaryFormat(big5(column->summaryFormat()));
    }
}

// Accessible names follow the captions: a label's control takes the label's
// text as shown now (a standard label stays simplified), any other name is
// converted like the captions.
void convertAccessibleNames(QWidget* form)
{
    // Maps each control to the label that names it; when two labels share one buddy, the one
    // inserted later is kept.
    QHash<QWidget*, QLabel*> labelOf;
    for (QLabel* label : form->findChildren<QLabel*>())
        if (label->buddy())
            labelOf.insert(label->buddy(), label);
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        if (widget->accessibleName().isEmpty())
            continue;
        if (QLabel* label = labelOf.value(widget))
            widget->setAccessibleName(ui::labelAccessibleName(label->text()));
        else
            widget->setAccessibleName(big5(widget->accessibleName()));
    }
}

}  // namespace

void ConvertGBBig5(const QString& Text, int Direction, QString& Result)
{
    Result = Direction == 1 ? ToTraditional(Text) : ToSimplified(Text);
}

int ConvertFormText(QWidget* Form)
{
    if (Big5Mode != 1 || !Form)
        return 1;
    // Bar managers rebuild their menus and toolbars when their captions change,
    // so they come last, after every other object was visited.
    QList<ui::BarManager*> barManagers;
    for (QObject* child : Form->findChildren<QObject*>()) {
        // Skin labels are tested first and converted through a QLabel cast; a standard QLabel
        // matches no branch and keeps its text.
        if (ui::isSkinLabel(child)) {
            auto* label = static_cast<QLabel*>(child);
            label->setText(big5(label->text()));
        } else if (auto* button = qobject_cast<QAbstractButton*>(child)) {
            // A toolbar button shows its action's text, converted with the action.
            auto* tool = qobject_cast<QToolButton*>(button);
            // A tool button that has a default action is skipped, because its text comes from the
            // action, and the QAction branch converts that.
            if (!tool || !tool->defaultAction())
                button->setText(big5(button->text()));
        } else if (auto* group = qobject_cast<QGroupBox*>(child)) {
            group->setTitle(big5(group->title()));
        } else if (auto* tabs = qobject_cast<QTabWidget*>(child)) {
            for (int i = 0; i < tabs->count(); ++i)
                tabs->setTabText(i, big5(tabs->tabText(i)));
        } else if (auto* bars = qobject_cast<ui::BarManager*>(child)) {
            barManagers.append(bars);
        } else if (auto* action = qobject_cast<QAction*>(child)) {
            action->setText(big5(action->text()));
        } else if (auto* grid = qobject_cast<ui::DataGrid*>(child)) {
            convertColumns(grid->columns());
        } else if (auto* tree = qobject_cast<ui::DataTreeList*>(child)) {
            convertColumns(tree->columns());
        }
    }
    for (ui::BarManager* bars : barManagers)
        bars->convertCaptions(big5);
    // Runs after the walk, so a label-bound control receives its label's text already converted.
    convertAccessibleNames(Form);
    return 1;
}
