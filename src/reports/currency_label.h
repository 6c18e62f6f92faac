#pragma once

#include "reports/currency_paint.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

// The digit-place header of a ledger amount column: "元", "十", "百" … over
// the integer cells and "角", "分" over the decimal cells, with the same cell
// lines as the amount editor. Passive: it takes no focus.
class TsncCurrencyLabel : public QWidget {
    Q_OBJECT
public:
    using TBorderStyle = CurrencyBorderStyle;
    using TTextLayout = CurrencyTextLayout;

    explicit TsncCurrencyLabel(QWidget* parent = nullptr);

    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(TBorderStyle value);
    int CellWidth() const { return m_cellWidth; }
    void setCellWidth(int value);
    bool Ctl3D() const { return m_ctl3D; }
    void setCtl3D(bool value);
    int DecimalNumber() const { return m_decimals; }
    void setDecimalNumber(int value);  // taken when 0 <= value <= DigitalNumber
    int DigitalNumber() const { return m_digits; }
    void setDigitalNumber(int value);  // taken when value >= DecimalNumber
    QStringList DecimalSymbols() const { return m_decimalSymbols; }
    void setDecimalSymbols(const QStringList& value);
    QStringList DigitalSymbols() const { return m_digitalSymbols; }
    void setDigitalSymbols(const QStringList& value);
    QColor DecimalSeparatorColor() const { return m_decimalColor; }
    void setDecimalSeparatorColor(const QColor& value);
    QColor GridLineColor() const { return m_gridColor; }
    void setGridLineColor(const QColor& value);
    int GridLineWidth() const { return m_lineWidth; }
    void setGridLineWidth(int value);
    QColor KilobitSeparatorColor() const { return m_kilobitColor; }
    void setKilobitSeparatorColor(const QColor& value);
    TTextLayout TextLayout() const { return m_layout; }
    void setTextLayout(TTextLayout value);
    QColor Color() const { return m_color; }
    void setColor(const QColor& value);

    // Edge width: none 0, single 1, single with Ctl3D 2.
    int edge() const;
    // The symbol each cell shows ("" for none), as painted.
    QStringList cellSymbols() const;
    // Vertical offset of the symbols within the inner height.
    int symbolOffset() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TBorderStyle m_borderStyle = TBorderStyle::Single;
    int m_cellWidth = -1;
    bool m_ctl3D = true;
    int m_decimals = 2;
    int m_digits = 10;
    QStringList m_decimalSymbols;
    QStringList m_digitalSymbols;
    QColor m_decimalColor = Qt::red;
    QColor m_gridColor = QColor(0xC0, 0xC0, 0xC0);
    QColor m_kilobitColor = Qt::black;
    int m_lineWidth = 1;
    TTextLayout m_layout = TTextLayout::Center;
    QColor m_color;
};
