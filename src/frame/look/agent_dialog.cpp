/*
 * Shows a frameless, always-on-top balloon near the bottom right of the primary screen and reports
 * which choice closed it. Prepare fills it from Text and Flags: Flags 0 shows only 确定, any other
 * value adds 取消, and kAlertFlags turns it into an alert with up to three clickable lines and no
 * buttons. Every closing path goes through finish, which records the code that ShowAgentDialog
 * reads after the modal run. Press, move and release together let the balloon be dragged, and tell
 * a drag apart from a plain click.
 */
#include "frame/look/agent_dialog.h"

#include "frame/core/comma_list.h"
#include "frame/core/data_module.h"
#include "frame/core/db_services.h"
#include "frame/core/text_convert.h"
#include "platform/ui/fonts.h"
#include "platform/ui/modal_runner.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegion>
#include <QScreen>

namespace {

// The Flags value of the alert mode. Prepare, the mouse release handler and the label filter all
// compare m_flags with it.
constexpr int kAlertFlags = 255;
const QColor kInfoBackground(0xFF, 0xFF, 0xE1);
const QColor kInfoText(0x00, 0x00, 0x00);

QPushButton* flatButton(const QString& text, QWidget* parent, const QRect& rect, const char* name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(rect);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { color: blue; border: none; background: transparent; }"));
    // With autoDefault off, neither button becomes the default button when it takes focus.
    b->setAutoDefault(false);
    return b;
}

QLabel* label(QWidget* parent, const QPoint& at, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->move(at);
    return l;
}

}  // namespace

TfrmAgentDialog::TfrmAgentDialog(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
{
    setObjectName(QStringLiteral("frmAgentDialog"));
    setFont(ui::designFont(QStringLiteral("宋体"), 12));
    // The tooltip colours (info background and text), whatever the skin gives
    // dialogs and labels: the balloon's own sheet comes before the skin's.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#frmAgentDialog { background-color: %1; } QLabel { color: %2; }")
                      .arg(kInfoBackground.name(), kInfoText.name()));
    // Starting size; Prepare only ever grows it.
    resize(193, 108);

    sbYes = flatButton(QStringLiteral("确定"), this, {26, 75, 55, 20}, "sbYes");
    sbNo = flatButton(QStringLiteral("取消"), this, {106, 75, 63, 20}, "sbNo");
    lblMsg = label(this, {16, 24}, "lblMsg");
    lblMsg1 = label(this, {16, 48}, "lblMsg1");
    lblMsg2 = label(this, {16, 72}, "lblMsg2");
    lblMsg1->hide();
    lblMsg2->hide();
    lblAnn = new QLabel(QStringLiteral("报   警"), this);
    lblAnn->setObjectName(QStringLiteral("lblAnn"));
    lblAnn->setAlignment(Qt::AlignCenter);
    lblAnn->setStyleSheet(QStringLiteral("color: red; font-weight: bold; font-size: 14px;"));
    lblAnn->setGeometry(0, 2, 193, 20);
    lblAnn->hide();
    // The labels' events pass through eventFilter, where alert-mode clicks pick a line.
    for (QLabel* l : {lblMsg, lblMsg1, lblMsg2})
        l->installEventFilter(this);

    // 确定 closes with 1 and 取消 with 2.
    connect(sbYes, &QPushButton::clicked, this, [this] { finish(1); });
    connect(sbNo, &QPushButton::clicked, this, [this] { finish(2); });
    placeAndShape();
}

void TfrmAgentDialog::finish(int result)
{
    m_result = result;
    // done ends the modal run with the same code; m_result keeps it for ShowAgentDialog to read
    // through Result().
    done(result);
}

void TfrmAgentDialog::Prepare(const QString& Text, int Flags)
{
    m_text = Text;
    m_flags = Flags;
    lblMsg->setText(Text);
    // Any non-zero Flags shows 取消; the alert branch then hides both buttons again.
    sbNo->setVisible(Flags != 0);
    if (Flags == kAlertFlags) {
        lblMsg1->show();
        lblMsg2->show();
        lblAnn->show();
        sbYes->hide();
        sbNo->hide();
        QLabel* lines[] = {lblMsg, lblMsg1, lblMsg2};
        const char* keys[] = {"StockAnnunct", "ARAnnunct", "APAnnunct"};
        // Line i shows item i+1 of Text, taken by GetListItem. It is visible only when its
        // account-set setting is true, so without frmData all three stay hidden.
        for (int i = 0; i < 3; ++i) {
            lines[i]->setStyleSheet(QStringLiteral("color: blue;"));
            lines[i]->setCursor(Qt::PointingHandCursor);
            lines[i]->setText(GetListItem(Text, i + 1));
            lines[i]->setVisible(frmData && TextToBool(GetSysIni(frmData->ADOConnet, QString::fromLatin1(keys[i]))));
        }
    }
    for (QLabel* l : {lblMsg, lblMsg1, lblMsg2})
        l->adjustSize();
    // Grows to fit the message with margins of 35 and 50 but never shrinks. Example: a
    // 300-pixel-wide message makes the balloon 335 wide, since 335 is more than 193.
    resize(qMax(width(), lblMsg->width() + 35), qMax(height(), lblMsg->height() + 50));
    lblAnn->setGeometry(0, 2, width(), 20);
    // Mask and position depend on the size, so they are recomputed after the resize.
    placeAndShape();
}

void TfrmAgentDialog::placeAndShape()
{
    // Rounded corners with an ellipse of a tenth of the width.
    const int round = width() / 10;
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, width(), height()), round / 2.0, round / 2.0);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        // Placed 20 pixels from the right edge and 40 from the bottom edge of the full screen
        // geometry, not of the available area.
        move(s.width() - width() - 20, s.height() - height() - 40);
    }
}

void TfrmAgentDialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int round = width() / 10;
    p.setPen(QPen(Qt::black, 1));
    p.drawRoundedRect(QRectF(0.5, 0.5, width() - 2, height() - 2), round / 2.0, round / 2.0);
}

void TfrmAgentDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_moved = false;
        m_pressGlobal = event->globalPosition().toPoint();
        // The offset from the window's corner to the press is kept, so a drag holds the same spot
        // under the cursor.
        m_pressOffset = m_pressGlobal - pos();
    }
    QDialog::mousePressEvent(event);
}

void TfrmAgentDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        const QPoint global = event->globalPosition().toPoint();
        // A move of 3 or more pixels (Manhattan length) from the press starts a drag; after that
        // every move follows the cursor. Example: 2 right and 1 down sums to 3 and starts it.
        if (m_moved || (global - m_pressGlobal).manhattanLength() >= 3) {
            m_moved = true;
            move(global - m_pressOffset);
        }
    }
    QDialog::mouseMoveEvent(event);
}

void TfrmAgentDialog::mouseReleaseEvent(QMouseEvent* event)
{
    // A click is a left press followed by a left release with no drag in between.
    const bool click = m_dragging && !m_moved && event->button() == Qt::LeftButton;
    m_dragging = false;
    // In the alert mode a click on the background (no drag) closes with 0.
    if (click && m_flags == kAlertFlags) {
        finish(0);
        return;
    }
    QDialog::mouseReleaseEvent(event);
}

bool TfrmAgentDialog::eventFilter(QObject* watched, QEvent* event)
{
    // In alert mode a left release on a line closes with that line's number (lblMsg 1, lblMsg1 2,
    // lblMsg2 3), and the event is consumed.
    if (m_flags == kAlertFlags && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            if (watched == lblMsg)
                finish(1);
            else if (watched == lblMsg1)
                finish(2);
            else if (watched == lblMsg2)
                finish(3);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int ShowAgentDialog(const QString& Text, int Flags)
{
    TfrmAgentDialog dialog;
    dialog.Prepare(Text, Flags);
    ui::runModal(&dialog);
    // Read after runModal returns: the code finish stored.
    return dialog.Result();
}
