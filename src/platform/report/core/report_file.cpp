/*
 * Turns a ReportTemplate into a versioned XML document and back, and saves or loads it as a file.
 * templateToXml writes the root with the format version, then each page's setup as attributes, its
 * bands, and its views through writeView. templateFromXml walks the same nesting through readPage
 * and readView, builds into a local template, and copies it out only when everything was read.
 * Numbers go through intAttr, which takes a default for a missing attribute and clears a shared ok
 * flag for one it cannot parse, so each reader checks ok once after reading its attributes.
 * saveTemplate writes through QSaveFile, so the target is replaced only when commit succeeds.
 */
#include "platform/report/core/report_file.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace report {

namespace {

// The root element's name: it is written, and templateFromXml requires it as the first element.
const QString kRoot = QStringLiteral("QarveloReport");

const char* viewKindName(ViewKind kind)
{
    switch (kind) {
    case ViewKind::Memo: return "Memo";
    case ViewKind::Picture: return "Picture";
    case ViewKind::Shape: return "Shape";
    case ViewKind::Chart: return "Chart";
    }
    // Reached only for a value outside the enum.
    return "Memo";
}

// The inverse of viewKindName, found by trying every kind; the match is exact and case-sensitive.
bool viewKindFromName(QStringView name, ViewKind& kind)
{
    for (ViewKind k : {ViewKind::Memo, ViewKind::Picture, ViewKind::Shape, ViewKind::Chart})
        if (name == QLatin1String(viewKindName(k))) {
            kind = k;
            return true;
        }
    return false;
}

void writeInt(QXmlStreamWriter& w, const char* name, int value) { w.writeAttribute(QLatin1String(name), QString::number(value)); }

// The shared attributes come first, then only those of the view's kind; readView reads every
// attribute whatever the kind, using defaults for the ones that are absent.
void writeView(QXmlStreamWriter& w, const ReportView& v)
{
    w.writeStartElement(QStringLiteral("View"));
    w.writeAttribute(QStringLiteral("kind"), QLatin1String(viewKindName(v.kind)));
    w.writeAttribute(QStringLiteral("name"), v.name);
    writeInt(w, "left", v.geometry.left());
    writeInt(w, "top", v.geometry.top());
    writeInt(w, "width", v.geometry.width());
    writeInt(w, "height", v.geometry.height());
    writeInt(w, "visible", v.visible ? 1 : 0);
    // An invalid colour is not written, so reading leaves the view's default fill.
    if (v.fillColor.isValid())
        w.writeAttribute(QStringLiteral("fillColor"), v.fillColor.name(QColor::HexArgb));
    writeInt(w, "frameTyp", v.frameTyp);
    writeInt(w, "gapX", v.gapX);
    writeInt(w, "gapY", v.gapY);
    switch (v.kind) {
    case ViewKind::Memo:
        w.writeAttribute(QStringLiteral("font"), v.font.toString());
        writeInt(w, "hAlign", v.hAlign);
        writeInt(w, "vAlign", v.vAlign);
        for (const QString& line : v.lines)
            w.writeTextElement(QStringLiteral("Line"), line);
        break;
    // The picture is stored as base64 PNG text; a null picture writes an empty Png element, which
    // reads back as a null picture.
    case ViewKind::Picture: {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!v.picture.isNull())
            v.picture.save(&buffer, "PNG");
        w.writeTextElement(QStringLiteral("Png"), QString::fromLatin1(png.toBase64()));
        break;
    }
    case ViewKind::Shape:
        writeInt(w, "shape", int(v.shape));
        break;
    case ViewKind::Chart:
        writeInt(w, "chartStyle", v.chartStyle);
        w.writeAttribute(QStringLiteral("nameField"), v.chartNameField);
        w.writeAttribute(QStringLiteral("valueField"), v.chartValueField);
        break;
    }
    w.writeEndElement();
}

// Sets ok only to false, never back to true, so one flag collects the failures of many calls. An
// empty or missing attribute gives the fallback without failing: left="" gives 0 with ok
// unchanged, while left="x" gives 0 and clears ok.
int intAttr(const QXmlStreamAttributes& a, const char* name, int fallback, bool& ok)
{
    const QStringView text = a.value(QLatin1String(name));
    if (text.isEmpty())
        return fallback;
    bool good = false;
    const int value = text.toInt(&good);
    if (!good)
        ok = false;
    return good ? value : fallback;
}

bool readView(QXmlStreamReader& r, ReportView& v, QString& error)
{
    const QXmlStreamAttributes a = r.attributes();
    // The kind is checked before anything else, so an unknown kind fails before any number is
    // parsed.
    if (!viewKindFromName(a.value(QStringLiteral("kind")), v.kind)) {
        error = QStringLiteral("unknown view kind \"%1\"").arg(a.value(QStringLiteral("kind")));
        return false;
    }
    bool ok = true;
    v.name = a.value(QStringLiteral("name")).toString();
    v.geometry = QRect(intAttr(a, "left", 0, ok), intAttr(a, "top", 0, ok), intAttr(a, "width", 0, ok),
                       intAttr(a, "height", 0, ok));
    // Missing attributes take these defaults: visible 1, gapX 2, gapY 1, left alignment and top
    // layout.
    v.visible = intAttr(a, "visible", 1, ok) != 0;
    if (a.hasAttribute(QStringLiteral("fillColor")))
        v.fillColor = QColor(a.value(QStringLiteral("fillColor")).toString());
    v.frameTyp = intAttr(a, "frameTyp", 0, ok);
    v.gapX = intAttr(a, "gapX", 2, ok);
    v.gapY = intAttr(a, "gapY", 1, ok);
    if (a.hasAttribute(QStringLiteral("font")))
        v.font.fromString(a.value(QStringLiteral("font")).toString());
    v.hAlign = intAttr(a, "hAlign", AlignLeft, ok);
    v.vAlign = intAttr(a, "vAlign", LayoutTop, ok);
    // Clamped to the range from 0 to int(VerticalLine), so a stored 9 becomes VerticalLine and -3
    // becomes 0, rather than an enum value outside that range.
    v.shape = ShapeKind(qBound(0, intAttr(a, "shape", 0, ok), int(ShapeKind::VerticalLine)));
    v.chartStyle = intAttr(a, "chartStyle", 0, ok);
    v.chartNameField = a.value(QStringLiteral("nameField")).toString();
    v.chartValueField = a.value(QStringLiteral("valueField")).toString();
    // One check covers every number read above; the message names the view.
    if (!ok) {
        error = QStringLiteral("view \"%1\" has a malformed number").arg(v.name);
        return false;
    }
    // Reads the children up to the View's end tag: Line elements are appended in file order, Png
    // is decoded, and any other element is skipped.
    while (r.readNextStartElement()) {
        if (r.name() == QLatin1String("Line"))
            v.lines << r.readElementText();
        else if (r.name() == QLatin1String("Png"))
            v.picture.loadFromData(QByteArray::fromBase64(r.readElementText().toLatin1()), "PNG");
        else
            r.skipCurrentElement();
    }
    return true;
}

// Missing size and margin attributes keep the values page.setup already holds. A missing landscape
// gives false, and the value is stored as read, without swapping width and height.
bool readPage(QXmlStreamReader& r, ReportPage& page, QString& error)
{
    bool ok = true;
    const QXmlStreamAttributes a = r.attributes();
    ReportPageSetup& s = page.setup;
    s.width = intAttr(a, "width", s.width, ok);
    s.height = intAttr(a, "height", s.height, ok);
    s.landscape = intAttr(a, "landscape", 0, ok) != 0;
    s.marginLeft = intAttr(a, "marginLeft", s.marginLeft, ok);
    s.marginTop = intAttr(a, "marginTop", s.marginTop, ok);
    s.marginRight = intAttr(a, "marginRight", s.marginRight, ok);
    s.marginBottom = intAttr(a, "marginBottom", s.marginBottom, ok);
    // A zero or negative width or height fails the same way an unparsable number does.
    if (!ok || s.width <= 0 || s.height <= 0) {
        error = QStringLiteral("malformed page size");
        return false;
    }
    while (r.readNextStartElement()) {
        // A band is read from its attributes alone; skipCurrentElement then takes its end tag and
        // any children, so the loop goes on with the next sibling.
        if (r.name() == QLatin1String("Band")) {
            const QXmlStreamAttributes b = r.attributes();
            ReportBand band;
            if (!bandKindFromName(b.value(QStringLiteral("kind")).toString(), band.kind)) {
                error = QStringLiteral("unknown band kind \"%1\"").arg(b.value(QStringLiteral("kind")));
                return false;
            }
            band.name = b.value(QStringLiteral("name")).toString();
            // ok is shared with the page attributes, which were already checked, so here only the
            // band's own numbers can clear it.
            band.left = intAttr(b, "left", 0, ok);
            band.top = intAttr(b, "top", 0, ok);
            band.width = intAttr(b, "width", 0, ok);
            band.height = intAttr(b, "height", 0, ok);
            band.visible = intAttr(b, "visible", 1, ok) != 0;
            if (!ok) {
                error = QStringLiteral("band \"%1\" has a malformed number").arg(band.name);
                return false;
            }
            page.bands.append(band);
            r.skipCurrentElement();
        } else if (r.name() == QLatin1String("View")) {
            ReportView view;
            // readView takes the View element up to its end tag itself, so nothing is skipped
            // here.
            if (!readView(r, view, error))
                return false;
            page.views.append(view);
        } else {
            r.skipCurrentElement();
        }
    }
    return true;
}

}  // namespace

// Writes the pages in order, with each page's bands before its views; readPage accepts the two in
// any order.
QByteArray templateToXml(const ReportTemplate& tpl)
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(kRoot);
    // Stamps the current kFormatVersion; templateFromXml rejects any version above it.
    writeInt(w, "version", ReportTemplate::kFormatVersion);
    for (const ReportPage& page : tpl.pages) {
        w.writeStartElement(QStringLiteral("Page"));
        const ReportPageSetup& s = page.setup;
        writeInt(w, "width", s.width);
        writeInt(w, "height", s.height);
        writeInt(w, "landscape", s.landscape ? 1 : 0);
        writeInt(w, "marginLeft", s.marginLeft);
        writeInt(w, "marginTop", s.marginTop);
        writeInt(w, "marginRight", s.marginRight);
        writeInt(w, "marginBottom", s.marginBottom);
        for (const ReportBand& b : page.bands) {
            w.writeStartElement(QStringLiteral("Band"));
            w.writeAttribute(QStringLiteral("kind"), bandKindName(b.kind));
            w.writeAttribute(QStringLiteral("name"), b.name);
            writeInt(w, "left", b.left);
            writeInt(w, "top", b.top);
            writeInt(w, "width", b.width);
            writeInt(w, "height", b.height);
            writeInt(w, "visible", b.visible ? 1 : 0);
            w.writeEndElement();
        }
        for (const ReportView& v : page.views)
            writeView(w, v);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

bool templateFromXml(const QByteArray& xml, ReportTemplate& tpl, QString* error)
{
    QString why;
    ReportTemplate read;
    QXmlStreamReader r(xml);
    // Empty input, or a first element other than kRoot, is not a template.
    if (!r.readNextStartElement() || r.name() != kRoot) {
        why = QStringLiteral("not a report template");
    } else {
        bool ok = true;
        // A missing version reads as 0 and is rejected, as is anything outside 1 to
        // kFormatVersion.
        const int version = intAttr(r.attributes(), "version", 0, ok);
        if (!ok || version < 1 || version > ReportTemplate::kFormatVersion)
            why = QStringLiteral("unsupported template version");
        // Stops as soon as a reason is set, so after a version failure no page is read.
        while (why.isEmpty() && r.readNextStartElement()) {
            if (r.name() == QLatin1String("Page")) {
                // addPage appends before the page is read, so a failing page stays in read, which
                // is then thrown away.
                if (!readPage(r, read.addPage(), why))
                    break;
            } else {
                r.skipCurrentElement();
            }
        }
        // readNextStartElement returns false on a parse error, so malformed or cut-off XML is
        // reported here, after the loop.
        if (why.isEmpty() && r.hasError())
            why = r.errorString();
    }
    // A well-formed root that holds no Page element is rejected as well.
    if (why.isEmpty() && read.isEmpty())
        why = QStringLiteral("the template has no page");
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    // tpl is assigned only here, so every failure above leaves it as it was.
    tpl = read;
    return true;
}

bool saveTemplate(const ReportTemplate& tpl, const QString& path, QString* error)
{
    QSaveFile file(path);
    // Any step that fails makes the file's error string the reason; when commit is not reached,
    // the target is left as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(templateToXml(tpl)) >= 0 && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

bool loadTemplate(const QString& path, ReportTemplate& tpl, QString* error)
{
    QFile file(path);
    // A file that cannot be opened gives the device's error; otherwise the result is whatever
    // templateFromXml decides.
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return templateFromXml(file.readAll(), tpl, error);
}

}  // namespace report
