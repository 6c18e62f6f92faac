/*
 * A cell-grid currency editor that shows an amount one character per box, with separator lines, a
 * blinking caret and colour choices. CurrencyEditModel holds the digits, sign and caret; this
 * widget maps keys and clicks to model calls and repaints from the model. Every accepted edit goes
 * through userChange, which raises OnBeforeChange once per editing run and OnChange on every edit;
 * setValue and setValueText end the run. DrawCurrencyCells paints any given amount with an edit's
 * display settings, using the same layout, separators and drawCells helper as paintEvent.
 */
#include "reports/currency_edit.h"

#include "reports/currency_paint.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <optional>

namespace {

// Digits and symbol of an amount: the cell rectangles are filled with the
// background first, so the separator lines stay.
void drawCells(QPainter& p, const CurrencyCellLayout& layout, const QStringList& cells, int top, int height,
               int textTop, const QColor& background, const QColor& textColour)
{
    // Single digits, '-' and '*' are centred on the width of "0", so they line up column by column
    // whatever their own advance.
    const QFontMetrics metrics(p.font());
    const int zeroWidth = metrics.horizontalAdvance(QStringLiteral("0"));
    p.setPen(textColour);
    for (int k = 0; k < cells.size(); ++k) {
        // Cell 0 starts at x0 rather than at cellLeft(0), so it also covers the leftover width at
        // the left edge.
        const int left = k == 0 ? layout.x0 : layout.cellLeft(k);
        const QRect cell(QPoint(left, top), QPoint(layout.cellRight(k), top + height - 1));
        p.fillRect(cell, background);
        if (cells[k].isEmpty())
            continue;
        // The clip keeps wide text, such as a long symbol, from painting over neighbouring cells
        // and separators.
        p.save();
        p.setClipRect(cell);
        const bool isDigit = cells[k].size() == 1 && (cells[k][0].isDigit() || cells[k] == "-" || cells[k] == "*");
        // Other text in cell 0 is centred starting at x0 plus half the leftover width. In any
        // other cell it is centred from that cell's own left edge.
        const int symbolLeft = k == 0 ? layout.x0 + layout.remainder / 2 : layout.cellLeft(k);
        const int x = isDigit ? layout.cellLeft(k) + (layout.cellWidth - zeroWidth) / 2
                              : symbolLeft + (layout.cellWidth - metrics.horizontalAdvance(cells[k])) / 2;
        p.drawText(x, textTop + metrics.ascent(), cells[k]);
        p.restore();
    }
}

}  // namespace

TsncCustomCurrencyEdit::TsncCustomCurrencyEdit(QWidget* parent) : QWidget(parent)
{
    // Only the normal background and text colours come from the palette; the other colours keep
    // their member defaults.
    m_color = palette().color(QPalette::Base);
    m_fontColor = palette().color(QPalette::Text);
    setFocusPolicy(Qt::StrongFocus);
    // Input methods are off, so characters reach keyPressEvent only as plain key events.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    resize(121, 25);
}

TsncCustomCurrencyEdit::~TsncCustomCurrencyEdit() = default;

void TsncCustomCurrencyEdit::setBorderStyle(TBorderStyle value) { m_borderStyle = value; update(); }
void TsncCustomCurrencyEdit::setCellWidth(int value) { m_cellWidth = value; update(); }
void TsncCustomCurrencyEdit::setCurrencySymbol(const QString& value) { m_symbol = value; update(); }
void TsncCustomCurrencyEdit::setCurrencySymbolAligned(bool value) { m_symbolAligned = value; update(); }
void TsncCustomCurrencyEdit::setDecimalNumber(int value) { m_model.setDecimalNumber(value); update(); }
void TsncCustomCurrencyEdit::setDigitalNumber(int value) { m_model.setDigitalNumber(value); update(); }
void TsncCustomCurrencyEdit::setDecimalSeparatorColor(const QColor& value) { m_decimalColor = value; update(); }
void TsncCustomCurrencyEdit::setFocusedColor(const QColor& value) { m_focusedColor = value; update(); }
void TsncCustomCurrencyEdit::setGridLineColor(const QColor& value) { m_gridColor = value; update(); }
void TsncCustomCurrencyEdit::setGridLineWidth(int value) { m_lineWidth = value; update(); }
void TsncCustomCurrencyEdit::setKilobitSeparatorColor(const QColor& value) { m_kilobitColor = value; update(); }
void TsncCustomCurrencyEdit::setNegativeColor(const QColor& value) { m_negativeColor = value; update(); }
void TsncCustomCurrencyEdit::setNegativeFont(const QFont& value) { m_negativeFont = value; update(); }
void TsncCustomCurrencyEdit::setShowNegativeColor(bool value) { m_showNegativeColor = value; update(); }
void TsncCustomCurrencyEdit::setShowNegativeFont(bool value) { m_showNegativeFont = value; update(); }
void TsncCustomCurrencyEdit::setShowNegativeSign(bool value) { m_showNegativeSign = value; update(); }
void TsncCustomCurrencyEdit::setTextLayout(TTextLayout value) { m_layout = value; update(); }
void TsncCustomCurrencyEdit::setZeroEmpty(bool value) { m_zeroEmpty = value; update(); }
void TsncCustomCurrencyEdit::setColor(const QColor& value) { m_color = value; update(); }
void TsncCustomCurrencyEdit::setFontColor(const QColor& value) { m_fontColor = value; update(); }

// Setting a value in code ends the current editing run, so the next user edit raises
// OnBeforeChange again.
void TsncCustomCurrencyEdit::setValue(long double value)
{
    m_model.setValue(value);
    m_changing = false;
    update();
}

void TsncCustomCurrencyEdit::setValueText(const QString& text)
{
    m_model.setValueText(text);
    m_changing = false;
    update();
}

void TsncCustomCurrencyEdit::setCaretCell(int cell)
{
    m_model.setCaret(cell);
    update();
}

QStringList TsncCustomCurrencyEdit::cellTexts() const
{
    // With ZeroEmpty set, an unfocused zero shows digitalNumber empty cells. Once focused, the
    // zero digits are drawn.
    if (m_zeroEmpty && CurrencyDigitsAreZero(m_model.magnitude()) && !hasFocus())
        return QStringList(QList<QString>(m_model.digitalNumber()));
    const QString text = CurrencyDisplayText(m_model.isNegative(), m_model.magnitude(), m_showNegativeSign);
    return PlaceCurrencyText(text, m_model.digitalNumber(), m_model.decimalNumber(), m_symbol, m_symbolAligned)
        .cells;
}

// Uses the same layout as paintEvent (x0 0, full widget width), so x maps to the cell drawn there.
// A negative result means no cell.
int TsncCustomCurrencyEdit::cellAt(int x) const
{
    const CurrencyCellLayout layout =
        LayoutCurrencyCells(0, width(), m_model.digitalNumber(), m_lineWidth, m_cellWidth);
    return layout.cellAt(x, m_model.digitalNumber());
}

void TsncCustomCurrencyEdit::DoBeforeChange()
{
    if (OnBeforeChange)
        OnBeforeChange(this);
}

void TsncCustomCurrencyEdit::DoMoveOut(int& key, Qt::KeyboardModifiers shift)
{
    if (OnMoveOut)
        OnMoveOut(this, key, shift);
}

void TsncCustomCurrencyEdit::DoChange()
{
    if (OnChange)
        OnChange(this);
}

void TsncCustomCurrencyEdit::enterControl()
{
    m_model.setCaret(m_model.unitsCell());
}

// OnBeforeChange fires only for the first edit since the last setValue or setValueText, while
// OnChange fires on each edit. Typing three digits gives one OnBeforeChange and three OnChange
// calls.
void TsncCustomCurrencyEdit::userChange()
{
    if (!m_changing) {
        DoBeforeChange();
        m_changing = true;
    }
    update();
    DoChange();
}

void TsncCustomCurrencyEdit::showCaret(bool shown)
{
    if (m_caretShown != shown) {
        m_caretShown = shown;
        update();
    }
}

bool TsncCustomCurrencyEdit::handleNavigation(QKeyEvent* event)
{
    using Nav = CurrencyEditModel::Nav;
    // Ctrl must be the only modifier, so Ctrl+Shift+Left moves like a plain Left.
    const bool ctrl = event->modifiers() == Qt::ControlModifier;
    Nav nav;
    switch (event->key()) {
    case Qt::Key_End: nav = Nav::End; break;
    case Qt::Key_Home: nav = Nav::Home; break;
    case Qt::Key_Left: nav = ctrl ? Nav::CtrlLeft : Nav::Left; break;
    case Qt::Key_Right: nav = ctrl ? Nav::CtrlRight : Nav::Right; break;
    case Qt::Key_Up: nav = Nav::Up; break;
    case Qt::Key_Down: nav = Nav::Down; break;
    default: return false;
    }
    // When navigate returns true, the key and its modifiers are passed to OnMoveOut, but only if
    // moving out is allowed.
    if (m_model.navigate(nav)) {
        if (m_moveOutAllowed) {
            int key = event->key();
            DoMoveOut(key, event->modifiers());
        }
    }
    update();
    // Navigation keys are always consumed and repainted, whether or not the caret moved.
    return true;
}

bool TsncCustomCurrencyEdit::handleEditKey(QKeyEvent* event)
{
    using Key = CurrencyEditModel::Key;
    // Keypad is split from the other modifiers, so keypad +, - and . count regardless of them. On
    // the main keyboard, + needs Shift alone, and - and . need no modifier.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool keypad = event->modifiers().testFlag(Qt::KeypadModifier);
    std::optional<Key> key;
    switch (event->key()) {
    case Qt::Key_Backspace: key = Key::Backspace; break;
    case Qt::Key_Delete:
        if (mods == Qt::NoModifier)
            key = Key::Delete;
        else if (mods == Qt::ControlModifier)
            key = Key::CtrlDelete;
        break;
    case Qt::Key_Plus:
        if (keypad || mods == Qt::ShiftModifier)
            key = Key::Plus;
        break;
    case Qt::Key_Minus:
        if (keypad || mods == Qt::NoModifier)
            key = Key::Minus;
        break;
    case Qt::Key_Period:
        if (keypad || mods == Qt::NoModifier)
            key = Key::DecimalPoint;
        break;
    default: break;
    }
    if (!key)
        return false;
    // A key the model turns down is still consumed; it only triggers a repaint, not the change
    // callbacks.
    if (m_model.pressKey(*key))
        userChange();
    else
        update();
    return true;
}

void TsncCustomCurrencyEdit::keyPressEvent(QKeyEvent* event)
{
    if (handleNavigation(event) || handleEditKey(event)) {
        event->accept();
        return;
    }
    const QString text = event->text();
    // Digits are taken from the event text, so both main-row and keypad digits are typed. Any
    // other key goes to QWidget.
    if (text.size() == 1 && text[0] >= u'0' && text[0] <= u'9') {
        if (m_model.typeDigit(text[0]))
            userChange();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TsncCustomCurrencyEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // A click on a focused edit may place the caret one cell before firstCell, while a focusing
    // click clamps it to firstCell. With firstCell 5 and a click on cell 2, focused gives caret 4
    // and unfocused gives caret 5.
    const int cell = cellAt(event->position().toPoint().x());
    const int f = m_model.firstCell();
    if (hasFocus()) {
        if (cell >= 0)
            m_model.setCaret(std::max(cell, f - 1));
    } else {
        setFocus(Qt::MouseFocusReason);
        // An unfocused click that hits no cell leaves the caret on the units cell.
        m_model.setCaret(m_model.unitsCell());
        if (cell >= 0)
            m_model.setCaret(std::max(cell, f));
    }
    showCaret(true);
    update();
}

void TsncCustomCurrencyEdit::focusInEvent(QFocusEvent* event)
{
    enterControl();
    // The blink timer exists only while focused. It is created here if missing, toggles the caret
    // every 500 ms, and is deleted in focusOutEvent.
    if (!m_blink) {
        m_blink = new QTimer(this);
        m_blink->setInterval(500);
        connect(m_blink, &QTimer::timeout, this, [this] { showCaret(!m_caretShown); });
        m_blink->start();
    }
    m_caretShown = true;
    update();
    QWidget::focusInEvent(event);
}

void TsncCustomCurrencyEdit::focusOutEvent(QFocusEvent* event)
{
    // Deleting the timer stops the blinking, and clearing m_caretShown hides the caret while
    // unfocused.
    delete m_blink;
    m_blink = nullptr;
    m_caretShown = false;
    update();
    QWidget::focusOutEvent(event);
}

void TsncCustomCurrencyEdit::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int digits = m_model.digitalNumber();
    // A cell width of 0 or more makes the widget size itself to exactly fit its cells; a negative
    // width leaves the size to the layout.
    if (m_cellWidth >= 0) {
        const int width = CurrencyCellsWidth(digits, m_lineWidth, m_cellWidth);
        if (width != contentsRect().width())
            setMinimumWidth(width), resize(width, height());
    }
    const bool negative = m_model.isNegative();
    // The focus colour wins over the negative colour, which wins over the normal colour.
    const QColor background = hasFocus()                          ? m_focusedColor
                              : negative && m_showNegativeColor ? m_negativeColor
                                                                 : m_color;
    p.fillRect(rect(), background);
    if (m_borderStyle == TBorderStyle::Single) {
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    const CurrencyCellLayout layout = LayoutCurrencyCells(0, width(), digits, m_lineWidth, m_cellWidth);
    DrawCurrencySeparators(p, layout, digits, m_model.decimalNumber(), {m_decimalColor, m_kilobitColor, m_gridColor},
                           0, height());
    p.setFont(negative && m_showNegativeFont ? m_negativeFont : font());
    // v is the text's top offset for the chosen vertical layout, given the widget height and font
    // height.
    const int v = CurrencyTextOffset(m_layout, height(), QFontMetrics(p.font()).height());
    drawCells(p, layout, cellTexts(), 0, height(), v, background, m_fontColor);
    if (m_caretShown) {
        const int caretWidth = QFontMetrics(p.font()).horizontalAdvance(QStringLiteral("0")) + 2;
        int y = QFontMetrics(p.font()).height() + v;
        // The 2-pixel caret sits just under the text but stays inside the widget. With height 25,
        // font height 24 and v 0, y starts at 24, and since 25 >= 25 it becomes 23.
        if (y + 1 >= height())
            y = height() - 2;
        // x is the caret cell's left edge plus centring. With remainder 5, cellWidth 10, line
        // width 1, caret 3 and caretWidth 8, x = 5 + 33 + 1 = 39.
        const int x = layout.remainder + m_model.caret() * (layout.cellWidth + m_lineWidth)
                      + (layout.cellWidth - caretWidth) / 2;
        p.fillRect(QRect(x, y, caretWidth, 2), m_fontColor);
    }
}

// Paints Amount into Rect with Edit's digit count, separators, fonts, symbol and negative
// settings, without reading Edit's own value, caret or focus. An invalid Background or FontColor
// falls back to Edit's colours.
void DrawCurrencyCells(QPainter& Canvas, const QRect& Rect, const TsncCustomCurrencyEdit& Edit, long double Amount,
                       const QColor& Background, const QColor& FontColor)
{
    // save and restore hand the painter back with the caller's pen, font and clip.
    Canvas.save();
    const int digits = Edit.DigitalNumber();
    const int decimals = Edit.DecimalNumber();
    // No cell width is passed here, unlike paintEvent's call.
    const CurrencyCellLayout layout = LayoutCurrencyCells(Rect.left(), Rect.width(), digits, Edit.GridLineWidth());
    const bool negative = Amount < 0;
    // Here the negative colour wins over the Background given, and no focus colour applies.
    const QColor background = negative && Edit.ShowNegativeColor() ? Edit.NegativeColor()
                              : Background.isValid()               ? Background
                                                                   : Edit.Color();
    Canvas.fillRect(Rect, background);
    DrawCurrencySeparators(Canvas, layout, digits, decimals,
                           {Edit.DecimalSeparatorColor(), Edit.KilobitSeparatorColor(), Edit.GridLineColor()},
                           Rect.top(), Rect.bottom() + 1);
    Canvas.setFont(negative && Edit.ShowNegativeFont() ? Edit.NegativeFont() : Edit.font());
    const QString magnitude = FormatCurrencyMagnitude(Amount, decimals);
    QStringList cells;
    // ZeroEmpty applies whatever the focus here, unlike cellTexts, which shows zeros while
    // focused.
    if (Edit.ZeroEmpty() && CurrencyDigitsAreZero(magnitude)) {
        cells = QStringList(QList<QString>(digits));
    } else {
        const QString text = CurrencyDisplayText(negative, magnitude, Edit.ShowNegativeSign());
        cells = PlaceCurrencyText(text, digits, decimals, Edit.CurrencySymbol(), Edit.CurrencySymbolAligned()).cells;
    }
    const int v = CurrencyTextOffset(Edit.TextLayout(), Rect.height(), QFontMetrics(Canvas.font()).height());
    // The offset is relative to Rect, so Rect.top() is added to give the painter's y.
    drawCells(Canvas, layout, cells, Rect.top(), Rect.height(), Rect.top() + v, background,
              FontColor.isValid() ? FontColor : Edit.FontColor());
    Canvas.restore();
}
