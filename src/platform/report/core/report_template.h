#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

namespace report {

// Coordinates of a template are pixels of a 96 dpi page: a view's left and top
// are measured from the page's printable corner, a band's top and height name
// the vertical span of the design that belongs to it.

enum class BandKind { ReportTitle, PageHeader, MasterData, PageFooter, ReportSummary, Chart };

enum class ViewKind { Memo, Picture, Shape, Chart };

// Frame lines of a view (FrameTyp): 15 draws all four.
enum FrameLine { FrameLeft = 1, FrameRight = 2, FrameTop = 4, FrameBottom = 8, FrameAll = 15 };

// Horizontal alignment of a memo: 0 left, 1 right, 2 centre.
enum HAlign { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };
// Vertical layout: 0 top, 1 centred, 2 bottom.
enum VAlign { LayoutTop = 0, LayoutCenter = 1, LayoutBottom = 2 };

enum class ShapeKind { Rectangle, RoundRect, Ellipse, HorizontalLine, VerticalLine };

// The eleven chart styles of the chart setup, by number.
enum class ChartStyle {
    Bar = 0, HorizontalBar, Line, Pie, Area, Scatter, Spline, StackedBar, PercentBar, Donut, StepLine
};
constexpr int kChartStyleCount = 11;

struct ReportBand {
    BandKind kind = BandKind::MasterData;
    QString name;
    int left = 0;
    int top = 0;
    int width = 0;  // 0: the page's width
    int height = 0;
    bool visible = true;
    // The span of the design a band owns: [top, top + height).
    bool holds(int y) const { return y >= top && y < top + height; }
};

struct ReportView {
    ViewKind kind = ViewKind::Memo;
    QString name;
    QRect geometry;
    bool visible = true;
    QColor fillColor;  // invalid: no fill
    int frameTyp = 0;
    int gapX = 2;
    int gapY = 1;
    // Memo
    QStringList lines;
    QFont font;
    int hAlign = AlignLeft;
    int vAlign = LayoutTop;
    // Picture
    QImage picture;
    // Shape
    ShapeKind shape = ShapeKind::Rectangle;
    // Chart: style and the fields of names and values of the bound data.
    int chartStyle = 0;
    QString chartNameField;
    QString chartValueField;

    QString text() const { return lines.join(QLatin1Char('\n')); }
};

// The paper of a page: width and height as the page lies (a landscape page is
// wider than high), margins in pixels of the 96 dpi page.
struct ReportPageSetup {
    int width = 794;    // A4 at 96 dpi
    int height = 1123;
    bool landscape = false;
    int marginLeft = 0;
    int marginTop = 19;
    int marginRight = 0;
    int marginBottom = 19;

    // Turns the paper: the longer side becomes the width in landscape, the height in portrait.
    void setLandscape(bool on);
};

struct ReportPage {
    ReportPageSetup setup;
    QList<ReportBand> bands;
    QList<ReportView> views;

    ReportBand* band(const QString& name);
    const ReportBand* band(const QString& name) const;
    ReportView* view(const QString& name);
    const ReportView* view(const QString& name) const;
    // Adds the view, or gives its settings to the view of the same name.
    void addOrReplace(const ReportView& view);
    bool removeView(const QString& name);
    // The band a view belongs to: the visible-or-not band whose span holds the
    // view's top; of several, the one starting lowest. Null when none holds it.
    const ReportBand* bandOf(const ReportView& view) const;
    // A name not used by any band or view: prefix followed by the smallest free number.
    QString freeName(const QString& prefix) const;
};

class ReportTemplate {
public:
    static constexpr int kFormatVersion = 1;

    QList<ReportPage> pages;

    bool isEmpty() const { return pages.isEmpty(); }
    void clear() { pages.clear(); }
    ReportPage& addPage();
    ReportPage* firstPage() { return pages.isEmpty() ? nullptr : &pages.front(); }
    const ReportPage* firstPage() const { return pages.isEmpty() ? nullptr : &pages.front(); }
};

QString bandKindName(BandKind kind);
bool bandKindFromName(const QString& name, BandKind& kind);

}  // namespace report
