#pragma once

#include "platform/ui/grid_column.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QHeaderView;

namespace ui {

class DataSource;

// Whether the column shows a date field: its footer is never a sum.
bool isDateColumn(const GridColumn& column, const DataSource* source);

// The footer text of a column: its text hook when it has one; else a sum over
// every row of the data set (numbers only, null and text ignored; a date
// column shows nothing) or the number
// of rows, written with the column's summary format (FormatFloat: "0.00",
// "记录条数: 0"; a mask without digit placeholders shows as it stands). Empty
// for a column without summary.
QString footerText(const GridColumn& column, const DataSource* source);

// The footer bar under a grid or tree list: one cell per visible column, at the
// column's place in the header, so it scrolls and resizes with the grid.
class FooterBar : public QWidget {
    Q_OBJECT
public:
    FooterBar(GridColumns* columns, QHeaderView* header, QWidget* parent);

    // Follows the source's row notifications: sums change by the edited rows only.
    void setSource(const DataSource* source);
    void setLook(HeaderLook look) { m_look = look; update(); }
    int barHeight() const;
    // The strip the bar takes under the view's viewport: its height when shown, else 0.
    int stripHeight(bool shown) const { return shown ? barHeight() : 0; }
    // Lays the bar over the strip just under the viewport (after the view has
    // set its bottom margin to stripHeight()).
    void placeUnder(const QWidget* viewport, bool shown);
    // The text shown under a column (for tests and printing).
    QString cellText(int columnIndex) const;
    // Where the cell under a column is drawn (footer coordinates); empty for a
    // hidden column. Moves with the header when the grid scrolls sideways.
    QRect cellRect(int columnIndex) const;
    // Computes the texts again at the next paint; the grid calls it when its
    // rows or columns change, a window whose text hooks read other state too.
    void invalidate();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // A sum kept up to date row by row: each row's part, so an edit changes
    // the total by the difference, an insert or delete by the row's part.
    struct Sum {
        int field = -1;
        std::vector<double> parts;  // by data-set row; 0 for null and text
        long double total = 0;
    };
    Sum* sumOf(int columnIndex) const;
    double partOf(int field, int row) const;
    void rowChanged(int row);
    void forgetHookTexts();
    void rowInserted(int row);
    void rowRemoved(int row);

    GridColumns* m_columns;
    QHeaderView* m_header;
    QPointer<const DataSource> m_source;
    QList<QMetaObject::Connection> m_links;
    HeaderLook m_look = HeaderLook::Standard;
    mutable QHash<int, QString> m_texts;  // by column index
    mutable QHash<int, Sum> m_sums;       // by column index, built at the first paint after a reset
};

}  // namespace ui
