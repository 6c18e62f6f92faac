#pragma once

#include "platform/ui/grid_column.h"

#include <QHeaderView>

namespace ui {

// The column header of a grid or tree list with an optional band row above it.
// A band spans the visible columns whose band index is its own. A band with a
// blank caption (empty or "　") draws no band cell: the header cells of its
// columns reach up through the band row. The column row can be hidden, leaving
// the bands alone.
class BandHeader : public QHeaderView {
    Q_OBJECT
public:
    BandHeader(GridColumns* columns, QWidget* parent = nullptr);

    bool bandsVisible() const { return m_bandsVisible; }
    void setBandsVisible(bool visible);
    bool columnRowVisible() const { return m_columnRowVisible; }
    void setColumnRowVisible(bool visible);
    HeaderLook look() const { return m_look; }
    void setLook(HeaderLook look);
    // Fill colours; invalid for the palette's button colour.
    void setHeaderColor(const QColor& color);
    void setBandColor(const QColor& color);
    QColor headerColor() const;
    QColor bandColor() const;

    int rowHeight() const;
    // Where a band's cell is drawn, in header viewport coordinates; empty when the
    // band draws none (blank caption, hidden, or without visible columns).
    QRect bandRect(int band) const;
    // Where a column's header cell is drawn; empty when the column row is hidden
    // (and the column's band is not blank) or the column is hidden.
    QRect columnRect(int column) const;

    QSize sizeHint() const override;

signals:
    // The header changed height: the view must lay itself out again.
    void heightChanged();

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool bandIsBlank(int band) const;
    QRect bandSpan(int band) const;
    void drawCell(QPainter& p, const QRect& r, const QString& text, const QColor& fill) const;

    GridColumns* m_columns;
    bool m_bandsVisible = false;
    bool m_columnRowVisible = true;
    HeaderLook m_look = HeaderLook::Standard;
    QColor m_headerColor;
    QColor m_bandColor;
};

}  // namespace ui
