#pragma once

#include "reports/core/currency_edit_model.h"
#include "reports/currency_paint.h"

#include <QColor>
#include <QFont>
#include <QWidget>
#include <functional>

class QPainter;
class QTimer;

// An amount editor in ledger style: one cell per digit place, the decimal
// places after a red line, edited digit by digit with a caret on one cell.
// The editing rules live in CurrencyEditModel; this class shows and collects.
class TsncCustomCurrencyEdit : public QWidget {
    Q_OBJECT
public:
    using TBorderStyle = CurrencyBorderStyle;
    using TTextLayout = CurrencyTextLayout;

    explicit TsncCustomCurrencyEdit(QWidget* parent = nullptr);
    ~TsncCustomCurrencyEdit() override;

    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(TBorderStyle value);
    int CellWidth() const { return m_cellWidth; }
    void setCellWidth(int value);
    QString CurrencySymbol() const { return m_symbol; }
    void setCurrencySymbol(const QString& value);
    bool CurrencySymbolAligned() const { return m_symbolAligned; }
    void setCurrencySymbolAligned(bool value);
    int DecimalNumber() const { return m_model.decimalNumber(); }
    void setDecimalNumber(int value);
    int DigitalNumber() const { return m_model.digitalNumber(); }
    void setDigitalNumber(int value);
    int MaxLength() const { return m_model.maxLength(); }
    void setMaxLength(int value) { m_model.setMaxLength(value); }
    QColor DecimalSeparatorColor() const { return m_decimalColor; }
    void setDecimalSeparatorColor(const QColor& value);
    QColor FocusedColor() const { return m_focusedColor; }
    void setFocusedColor(const QColor& value);
    QColor GridLineColor() const { return m_gridColor; }
    void setGridLineColor(const QColor& value);
    int GridLineWidth() const { return m_lineWidth; }
    void setGridLineWidth(int value);
    QColor KilobitSeparatorColor() const { return m_kilobitColor; }
    void setKilobitSeparatorColor(const QColor& value);
    bool MoveOutAllowed() const { return m_moveOutAllowed; }
    void setMoveOutAllowed(bool value) { m_moveOutAllowed = value; }
    QColor NegativeColor() const { return m_negativeColor; }
    void setNegativeColor(const QColor& value);
    QFont NegativeFont() const { return m_negativeFont; }
    void setNegativeFont(const QFont& value);
    bool ShowNegativeColor() const { return m_showNegativeColor; }
    void setShowNegativeColor(bool value);
    bool ShowNegativeFont() const { return m_showNegativeFont; }
    void setShowNegativeFont(bool value);
    bool ShowNegativeSign() const { return m_showNegativeSign; }
    void setShowNegativeSign(bool value);
    TTextLayout TextLayout() const { return m_layout; }
    void setTextLayout(TTextLayout value);
    bool ZeroEmpty() const { return m_zeroEmpty; }
    void setZeroEmpty(bool value);
    QColor Color() const { return m_color; }
    void setColor(const QColor& value);
    QColor FontColor() const { return m_fontColor; }
    void setFontColor(const QColor& value);

    // The amount: sign and magnitude kept as digits (18 integer digits exact).
    long double Value() const { return m_model.value(); }
    QString ValueText() const { return m_model.valueText(); }
    // A programmatic value: repaints, clears the changing flag, fires nothing.
    void setValue(long double value);
    void setValueText(const QString& text);

    int caretCell() const { return m_model.caret(); }
    void setCaretCell(int cell);
    bool caretShown() const { return m_caretShown; }
    // What each cell shows now ("" for a blank cell).
    QStringList cellTexts() const;
    // The cell under a point of the client area, -1 on a line.
    int cellAt(int x) const;

    std::function<void(TsncCustomCurrencyEdit*)> OnBeforeChange;
    std::function<void(TsncCustomCurrencyEdit*, int& key, Qt::KeyboardModifiers shift)> OnMoveOut;
    std::function<void(TsncCustomCurrencyEdit*)> OnChange;

protected:
    virtual void DoBeforeChange();
    virtual void DoMoveOut(int& key, Qt::KeyboardModifiers shift);
    virtual void DoChange();
    // Typing is refused while this is set (the data-aware editor sets it while
    // its field cannot be changed).
    void setInternalReadOnly(bool value) { m_model.readOnly = value; }
    bool internalReadOnly() const { return m_model.readOnly; }
    // Enter step: the caret goes to the units cell.
    void enterControl();

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void userChange();
    bool handleNavigation(QKeyEvent* event);
    bool handleEditKey(QKeyEvent* event);
    void showCaret(bool shown);

    CurrencyEditModel m_model;
    TBorderStyle m_borderStyle = TBorderStyle::Single;
    int m_cellWidth = -1;
    QString m_symbol = QStringLiteral("￥");
    bool m_symbolAligned = false;
    QColor m_decimalColor = Qt::red;
    QColor m_focusedColor = Qt::yellow;
    QColor m_gridColor = QColor(0xC0, 0xC0, 0xC0);
    int m_lineWidth = 1;
    QColor m_kilobitColor = Qt::black;
    bool m_moveOutAllowed = false;
    QColor m_negativeColor = Qt::red;
    QFont m_negativeFont;
    bool m_showNegativeColor = false;
    bool m_showNegativeFont = false;
    bool m_showNegativeSign = true;
    TTextLayout m_layout = TTextLayout::Center;
    bool m_zeroEmpty = true;
    QColor m_color;
    QColor m_fontColor = Qt::black;
    bool m_changing = false;
    bool m_caretShown = false;
    QTimer* m_blink = nullptr;
};

// Paints an amount into a rectangle with an amount editor's settings (its
// cells always divide the rectangle); the painter's state is kept. A valid
// Background or FontColor stands in for the editor's own (a grid paints its
// row colours without touching the editor).
void DrawCurrencyCells(QPainter& Canvas, const QRect& Rect, const TsncCustomCurrencyEdit& Edit, long double Amount,
                       const QColor& Background = QColor(), const QColor& FontColor = QColor());
