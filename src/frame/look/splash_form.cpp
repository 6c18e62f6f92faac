/*
 * Builds the start-up splash window: a fixed-size, frameless, top-most widget whose dark
 * background shows as a thin frame round a picture painted in code, with a transparent label over
 * the picture for progress text. The global frm_Splash points at the live window from construction
 * until destruction. The data-module hooks look it up at each call, so messages sent while no
 * splash exists are dropped. ShowNow and ShowUpgradeMessage repaint and pump events themselves,
 * because they run while start-up work keeps the event loop from running.
 */
#include "frame/look/splash_form.h"

#include "frame/core/data_module.h"
#include "platform/ui/fonts.h"
#include "platform/ui/message_service.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QThread>

Tfrm_Splash* frm_Splash = nullptr;

namespace {
constexpr int kWidth = 509;
constexpr int kHeight = 331;
constexpr int kBorder = 2;
}  // namespace

Tfrm_Splash::Tfrm_Splash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    frm_Splash = this;
    setObjectName(QStringLiteral("frm_Splash"));
    // The picture is inset by kBorder on every side, so the window is 513 x 335 and a 2-pixel rim
    // of the background colour frames it.
    setFixedSize(kWidth + 2 * kBorder, kHeight + 2 * kBorder);
    setStyleSheet(QStringLiteral("Tfrm_Splash { background: #1f3a5f; }"));
    // Without WA_StyledBackground a QWidget subclass does not paint the background its style sheet
    // sets.
    setAttribute(Qt::WA_StyledBackground);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(kBorder, kBorder, kWidth, kHeight);
    Image1->setPixmap(SplashPicture());

    // A child of Image1, so its position is relative to the picture: y 272 falls inside the darker
    // band painted from 262 to 302, and the width 509 - 48 - 8 = 453 leaves 8 pixels on the right.
    Label_Updata = new QLabel(Image1);
    Label_Updata->setObjectName(QStringLiteral("Label_Updata"));
    Label_Updata->setAttribute(Qt::WA_TranslucentBackground);
    Label_Updata->setStyleSheet(QStringLiteral("color: #ffffff; background: transparent;"));
    Label_Updata->setFont(ui::designFont(QStringLiteral("宋体"), 12));
    Label_Updata->move(48, 272);
    Label_Updata->resize(kWidth - 48 - 8, 20);

    FormCreate();
}

Tfrm_Splash::~Tfrm_Splash()
{
    // A newer splash may have taken the pointer, so only the window it still names clears it.
    if (frm_Splash == this)
        frm_Splash = nullptr;
}

void Tfrm_Splash::FormCreate() { Label_Updata->clear(); }

void Tfrm_Splash::ShowNow()
{
    // Centres the window by moving its top-left corner to the centre of the screen's free area
    // minus half the window size; with no screen the window stays where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    // repaint paints synchronously, and processEvents lets the window system show the result
    // before the caller's start-up work blocks the loop.
    repaint();
    QApplication::processEvents();
}

void Tfrm_Splash::ShowUpgradeMessage(const QString& text)
{
    Label_Updata->setText(text);
    repaint();
    QApplication::processEvents();
    // The sleep blocks the calling thread, so each message holds start-up for UpgradeWaitMs; zero
    // or less skips the wait.
    if (UpgradeWaitMs > 0)
        QThread::msleep(static_cast<unsigned long>(UpgradeWaitMs));
}

void Tfrm_Splash::InstallDataModuleHooks()
{
    TfrmData::hooks().showUpgradeMessage = [](const QString& text) {
        // Checked at each call rather than at install time, so messages that arrive after the
        // splash is destroyed do nothing.
        if (frm_Splash)
            frm_Splash->ShowUpgradeMessage(text);
    };
    TfrmData::hooks().showError = [](const QString& text) { ui::showErrorBox(text); };
}

QPixmap Tfrm_Splash::SplashPicture()
{
    QPixmap picture(kWidth, kHeight);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The gradient covers the whole pixmap, which matters because a new QPixmap's contents are
    // undefined.
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0.0, QColor(0x2b, 0x5c, 0x9a));
    sky.setColorAt(0.65, QColor(0x17, 0x3a, 0x68));
    sky.setColorAt(1.0, QColor(0x0e, 0x24, 0x44));
    p.fillRect(picture.rect(), sky);

    // A stack of goods boxes on the right: the trade the program keeps.
    const QColor boxFace(0xe9, 0xb4, 0x4c), boxSide(0xc2, 0x8a, 0x2c), boxTop(0xf6, 0xd2, 0x82);
    auto box = [&](int x, int y, int w, int h) {
        // The top and side faces are a quarter of the width deep: w = 70 gives d = 17, so each box
        // reaches 17 pixels right and up beyond its front face.
        const int d = w / 4;
        QPainterPath top;
        top.moveTo(x, y);
        top.lineTo(x + d, y - d);
        top.lineTo(x + w + d, y - d);
        top.lineTo(x + w, y);
        top.closeSubpath();
        QPainterPath side;
        side.moveTo(x + w, y);
        side.lineTo(x + w + d, y - d);
        side.lineTo(x + w + d, y + h - d);
        side.lineTo(x + w, y + h);
        side.closeSubpath();
        p.setPen(QPen(QColor(0x7a, 0x52, 0x14), 1));
        p.fillPath(top, boxTop);
        p.drawPath(top);
        p.fillPath(side, boxSide);
        p.drawPath(side);
        // The front face is filled last so it covers the edges of the top and side where they meet
        // it; the two lines then mark a strip down the top third of the face.
        p.fillRect(x, y, w, h, boxFace);
        p.drawRect(x, y, w, h);
        p.drawLine(x + w / 2 - 6, y, x + w / 2 - 6, y + h / 3);
        p.drawLine(x + w / 2 + 6, y, x + w / 2 + 6, y + h / 3);
    };
    // Order matters here. The second box's face covers the first box's side, because 330 + 70 + 17
    // = 417 > 404. The third box ends at y 134 + 56 = 190, so it sits on the two below and hides
    // their tops.
    box(330, 190, 70, 56);
    box(404, 190, 70, 56);
    box(366, 134, 70, 56);

    // A rising line of sales behind the boxes.
    p.setPen(QPen(QColor(0x9f, 0xe0, 0x8a), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPoint points[] = {{372, 118}, {398, 104}, {420, 110}, {446, 84}, {468, 90}, {490, 58}};
    p.drawPolyline(points, int(std::size(points)));

    QFont title = ui::designFont(QStringLiteral("宋体"), 34);
    title.setBold(true);
    p.setFont(title);
    // A translucent copy offset 2 pixels down and right, drawn first, gives the white title a
    // shadow.
    p.setPen(QColor(0, 0, 0, 90));
    p.drawText(QRect(42, 62, 440, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Qarvelo进销存2006"));
    p.setPen(Qt::white);
    p.drawText(QRect(40, 60, 440, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Qarvelo进销存2006"));

    p.setFont(ui::designFont(QStringLiteral("宋体"), 16));
    p.setPen(QColor(0xd6, 0xe4, 0xf5));
    p.drawText(QRect(44, 126, 300, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("进货 · 销售 · 库存 · 往来账款"));
    p.setFont(ui::designFont(QStringLiteral("宋体"), 12));
    p.drawText(QRect(44, 154, 300, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("单机普及版  2006.07.05"));

    // The band the upgrade message is written on.
    p.fillRect(QRect(0, 262, kWidth, 40), QColor(0, 0, 0, 60));
    p.setPen(QColor(0x8f, 0xa9, 0xc9));
    p.drawText(QRect(0, kHeight - 24, kWidth - 12, 20), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("正在启动，请稍候……"));
    // Ends painting so the returned copy holds the finished picture.
    p.end();
    return picture;
}
