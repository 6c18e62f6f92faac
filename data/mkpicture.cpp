// Build tool: draws the default desktop picture, the product's name on a
// quiet background, and writes it as a JPEG.
//   qv_mkpicture OUT.jpg
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

int main(int argc, char** argv)
{
    // Must be set before QGuiApplication is built, because the platform is chosen then; offscreen
    // runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Exactly one argument, the output path; anything else exits with 2.
    if (argc != 2)
        return 2;

    const int width = 1024;
    const int height = 640;
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // A vertical gradient from the top edge (0) to the bottom (height).
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(0x1d, 0x4e, 0x89));
    sky.setColorAt(1, QColor(0x6f, 0xa8, 0xdc));
    p.fillRect(image.rect(), sky);

    // Three rising bars and an arc: goods coming in, stock, goods going out.
    const QColor bars[] = {QColor(0xf6, 0xb2, 0x6b), QColor(0x93, 0xc4, 0x7d), QColor(0xff, 0xe5, 0x99)};
    for (int i = 0; i < 3; ++i) {
        // Heights 90, 145 and 200 with tops at 330-h, so all three bars end at y=330; they start
        // at x 362, 472 and 582.
        const int h = 90 + i * 55;
        QRectF bar(width / 2 - 150 + i * 110, 330 - h, 80, h);
        p.setPen(Qt::NoPen);
        p.setBrush(bars[i]);
        p.drawRoundedRect(bar, 8, 8);
    }
    QPainterPath arc;
    arc.moveTo(width / 2 - 190, 300);
    arc.cubicTo(width / 2 - 60, 120, width / 2 + 80, 110, width / 2 + 200, 150);
    p.setPen(QPen(QColor(255, 255, 255, 220), 6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);

    QFont title(QStringLiteral("Noto Sans CJK SC"));
    title.setPixelSize(64);
    title.setBold(true);
    p.setFont(title);
    // A translucent black copy 3 pixels right and down, drawn first so the white text on top
    // leaves a shadow.
    p.setPen(QColor(0, 0, 0, 90));
    const QRect titleRect(0, 370, width, 90);
    p.drawText(titleRect.translated(3, 3), Qt::AlignCenter, QStringLiteral("Qarvelo进销存2006"));
    p.setPen(Qt::white);
    p.drawText(titleRect, Qt::AlignCenter, QStringLiteral("Qarvelo进销存2006"));

    QFont subtitle(QStringLiteral("Noto Sans CJK SC"));
    subtitle.setPixelSize(26);
    p.setFont(subtitle);
    p.setPen(QColor(0xe8, 0xf1, 0xfb));
    p.drawText(QRect(0, 460, width, 40), Qt::AlignCenter, QStringLiteral("进货 · 库存 · 销售 · 钱流 · 报表"));
    // The painter is ended before the image is saved.
    p.end();

    // JPEG at quality 90; exits with 1 if saving fails.
    return image.save(QString::fromLocal8Bit(argv[1]), "JPG", 90) ? 0 : 1;
}
