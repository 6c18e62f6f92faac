/*
 * Builds the look-and-feel settings dialog in code, fills it from the stored login settings, lets
 * the user preview changes and stores them on OK. Prepare must run after DesktopMode is set and
 * before the dialog is shown; it copies the stored values into the controls without starting a
 * preview. The grid choices live in m_look, m_band, m_header and m_grid, which only the MainTree
 * preview shows until bbOkClick writes them. Skin and hue previews change the whole application
 * under a RedrawLock. ShowSetFormStyle runs the form modally, destroys it, and then reloads the
 * stored style, which undoes any preview that was not saved.
 */
#include "frame/look/set_form_style.h"

#include "frame/core/convert_error.h"
#include "frame/core/data_module.h"
#include "frame/core/db_services.h"
#include "frame/core/interface_state.h"
#include "frame/look/skins.h"
#include "frame/look/sys_style.h"
#include "frame/core/text_convert.h"
#include "platform/text/delphi_color.h"
#include "platform/ui/control_marks.h"
#include "platform/ui/data_source.h"
#include "platform/ui/data_tree_list.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "platform/ui/widget_colors.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>

namespace {

// Used at construction and by bbDefaultClick as both the band and the header colour.
constexpr qint32 kDefaultGridColor = TGridLook::kDefaultHeaderColor;

// A few fixed rows for the grid preview.
class PreviewRows : public ui::DataSource {
public:
    using ui::DataSource::DataSource;
    // Three rows match the three entries of each array in value(), which indexes them by row
    // without a range check.
    int rowCount() const override { return 3; }
    int currentRow() const override { return m_current; }
    // Stores the row without checking its range and tells the attached view through
    // currentRowChanged.
    void setCurrentRow(int row) override
    {
        m_current = row;
        emit currentRowChanged(row);
    }
    bool hasField(const QString& field) const override { return fields().contains(field); }
    // Only Code and Name are text; every other field, ID and TreeParent included, reports Float.
    ui::FieldKind fieldKind(const QString& field) const override
    {
        return field == QLatin1String("Name") || field == QLatin1String("Code") ? ui::FieldKind::Text
                                                                                   : ui::FieldKind::Float;
    }
    // Example: row 1 gives ID 2, Code "A02", Number 30 and Price 2.25. TreeParent is -1 for every
    // row, so with the -1 root key in setKeyFields each row is a root. Unknown fields give an
    // empty QVariant.
    QVariant value(int row, const QString& field) const override
    {
        static const char* names[] = {"红富士苹果", "香蕉", "橙汁"};
        static const double numbers[] = {12, 30, 24};
        static const double prices[] = {12.5, 2.25, 3};
        if (field == QLatin1String("ID"))
            return row + 1;
        if (field == QLatin1String("TreeParent"))
            return -1;
        if (field == QLatin1String("Code"))
            return QStringLiteral("A0%1").arg(row + 1);
        if (field == QLatin1String("Name"))
            return QString::fromUtf8(names[row]);
        if (field == QLatin1String("Number"))
            return numbers[row];
        if (field == QLatin1String("Price"))
            return prices[row];
        return {};
    }
    // The preview is read-only, so edits and posts are dropped.
    void setFieldValue(const QString&, const QVariant&) override {}
    void post() override {}
    bool isReadOnly() const override { return true; }
    bool controlsDisabled() const override { return false; }

private:
    // Builds the field list anew on each hasField call; it must name every field that value()
    // answers.
    static QStringList fields()
    {
        return {QStringLiteral("ID"), QStringLiteral("TreeParent"), QStringLiteral("Code"), QStringLiteral("Name"),
                QStringLiteral("Number"), QStringLiteral("Price")};
    }
    int m_current = 0;
};

QRadioButton* radio(const char* name, const QString& text, QWidget* parent, const QRect& rect)
{
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(rect);
    return button;
}

QPushButton* button(const char* name, const QString& text, QWidget* parent, const QRect& rect)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(rect);
    // Turned off for every button made here, so a focused button does not become the default
    // button when Enter is pressed.
    b->setAutoDefault(false);
    return b;
}

QGroupBox* group(const QString& title, QWidget* parent, const QRect& rect)
{
    auto* g = new QGroupBox(title, parent);
    g->setGeometry(rect);
    return g;
}

// Redrawing of the main windows is held while a preview changes the skin.
class RedrawLock {
public:
    // Locks only visible windows whose updates are on, so the destructor never turns on updates
    // that were already off.
    RedrawLock()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->updatesEnabled()) {
                w->setUpdatesEnabled(false);
                m_locked.append(w);
            }
    }
    ~RedrawLock()
    {
        for (QWidget* w : m_locked)
            if (w)
                w->setUpdatesEnabled(true);
    }

private:
    // QPointer turns an entry null if its window is destroyed while the lock is held, and the
    // destructor skips those entries.
    QList<QPointer<QWidget>> m_locked;
};

}  // namespace

// A colour that is accepted but invalid counts as cancelled, and Chosen is left untouched in that
// case.
bool ChooseColor(QWidget* Parent, qint32 Initial, qint32& Chosen)
{
    QColorDialog dialog(ColorOf(Initial), Parent);
    dialog.setObjectName(QStringLiteral("ColorDialog1"));
    if (ui::runModal(&dialog) != QDialog::Accepted || !dialog.selectedColor().isValid())
        return false;
    // The mask drops the alpha byte before the Qt RGB value is turned into a Delphi colour.
    Chosen = text::RgbToColor(dialog.selectedColor().rgb() & 0xFFFFFF);
    return true;
}

TfrmSetFormStyle::TfrmSetFormStyle(QWidget* parent)
    : TfrmBaseForm(parent), m_controlColor(text::clTeal), m_band(kDefaultGridColor), m_header(kDefaultGridColor),
      m_grid(text::clWindow)
{
    setObjectName(QStringLiteral("frmSetFormStyle"));
    setWindowTitle(QStringLiteral("界面风格设置"));
    // The size is fixed because every control below is placed at an absolute position.
    setFixedSize(521, 359);

    QGroupBox* main = group(QStringLiteral("设置主界面"), this, {8, 4, 250, 46});
    srbSetWeb = radio("srbSetWeb", QStringLiteral("使用Web背景"), main, {10, 18, 110, 22});
    srbBmp = radio("srbBmp", QStringLiteral("使用图片背景"), main, {125, 18, 120, 22});

    QGroupBox* edits = group(QStringLiteral("设置常用控件"), this, {8, 54, 250, 76});
    srbEditFlat = radio("srbEditFlat", QStringLiteral("平坦"), edits, {10, 18, 60, 22});
    srbEdit3d = radio("srbEdit3d", QStringLiteral("立体"), edits, {75, 18, 60, 22});
    srbEditWeb = radio("srbEditWeb", QStringLiteral("标准"), edits, {140, 18, 60, 22});
    pnlColor = new QFrame(edits);
    pnlColor->setObjectName(QStringLiteral("pnlColor"));
    pnlColor->setGeometry(10, 44, 110, 24);
    pnlColor->setFrameShape(QFrame::Box);
    pnlColor->setAutoFillBackground(true);
    sbSetColor = button("sbSetColor", QStringLiteral("选择颜色"), edits, {130, 43, 90, 26});

    auto* skinLabel = ui::newSkinLabel(QStringLiteral("界面方案"), this);
    skinLabel->setGeometry(8, 134, 160, 18);
    lbxList1 = new QListWidget(this);
    lbxList1->setObjectName(QStringLiteral("lbxList1"));
    lbxList1->setGeometry(8, 152, 160, 118);
    // Hidden twin of lbxList1: row i of lbxList1 shows the name of skin i, and the same row here
    // holds its file. The slots read the file by lbxList1's row, so both lists must keep the same
    // order.
    lbxList2 = new QListWidget(this);
    lbxList2->setObjectName(QStringLiteral("lbxList2"));
    lbxList2->hide();
    for (int i = 0; i < kSkinCount; ++i) {
        lbxList1->addItem(SkinName(i));
        lbxList2->addItem(SkinFileName(i));
    }
    skinLabel->setBuddy(lbxList1);
    lbxList2->setAccessibleName(QStringLiteral("界面方案文件"));
    SeSkinButton1 = button("SeSkinButton1", QStringLiteral("界面预览"), this, {176, 152, 82, 26});

    auto* hueLabel = ui::newSkinLabel(QStringLiteral("界面颜色"), this);
    hueLabel->setGeometry(8, 276, 60, 20);
    TrackBar = new QSlider(Qt::Horizontal, this);
    TrackBar->setObjectName(QStringLiteral("TrackBar"));
    // The value is handed straight to SkinEngine().SetHue as degrees.
    TrackBar->setRange(0, 250);
    TrackBar->setGeometry(70, 274, 188, 24);
    hueLabel->setBuddy(TrackBar);

    auto* picLabel = ui::newSkinLabel(QStringLiteral("背景图片(选择使用图片背景才能生效)"), this);
    picLabel->setGeometry(8, 302, 250, 18);
    edtPic = new QLineEdit(this);
    edtPic->setObjectName(QStringLiteral("edtPic"));
    edtPic->setGeometry(8, 322, 224, 24);
    picLabel->setBuddy(edtPic);
    edtPicButton = new QToolButton(this);
    edtPicButton->setObjectName(QStringLiteral("edtPicButton"));
    edtPicButton->setText(QStringLiteral("…"));
    edtPicButton->setGeometry(234, 322, 24, 24);

    QGroupBox* grids = group(QStringLiteral("设置表格样式"), this, {266, 4, 247, 200});
    rb1 = radio("rb1", QStringLiteral("标准"), grids, {10, 18, 60, 22});
    rb2 = radio("rb2", QStringLiteral("平坦"), grids, {75, 18, 60, 22});
    rb3 = radio("rb3", QStringLiteral("立体"), grids, {140, 18, 60, 22});
    bbGridTop = button("bbGridTop", QStringLiteral("表头颜色"), grids, {10, 44, 90, 26});
    bbGridColor = button("bbGridColor", QStringLiteral("表格颜色"), grids, {110, 44, 90, 26});
    auto* previewLabel = ui::newSkinLabel(QStringLiteral("表格预览"), grids);
    previewLabel->setGeometry(10, 74, 100, 18);
    MainTree = new ui::DataTreeList(grids);
    MainTree->setObjectName(QStringLiteral("MainTree"));
    previewLabel->setBuddy(MainTree);
    MainTree->setGeometry(10, 92, 227, 100);
    // SkinForm skips any grid or tree whose tag is not 0, so the stored global grid look never
    // overwrites this preview.
    ui::setTag(MainTree, 1);  // the preview keeps its own look
    MainTree->setSource(new PreviewRows(MainTree));
    MainTree->setKeyFields(QStringLiteral("ID"), QStringLiteral("TreeParent"), -1);
    ui::GridColumns* columns = MainTree->columns();
    // Widths are kept as text and parsed at 282. Each band's width is the sum of its columns:
    // 50+80 = 130 for 商品, 45+45 = 90 for 库存.
    const char* fields[][3] = {{"Code", "编号", "50"}, {"Name", "名称", "80"}, {"Number", "数量", "45"},
                               {"Price", "单价", "45"}};
    for (auto& f : fields) {
        ui::GridColumn* column = columns->add(QString::fromLatin1(f[0]));
        column->setCaption(QString::fromUtf8(f[1]));
        column->setWidth(QByteArray(f[2]).toInt());
    }
    columns->at(0)->setBandIndex(0);
    columns->at(1)->setBandIndex(0);
    columns->at(2)->setBandIndex(1);
    columns->at(3)->setBandIndex(1);
    // The footer shows the sum of Number over the three rows: 12+30+24 = 66.
    columns->at(2)->setSummaryType(ui::SummaryType::Sum);
    columns->setBands({{QStringLiteral("商品"), 130}, {QStringLiteral("库存"), 90}});
    MainTree->setBandsVisible(true);
    MainTree->setFooterVisible(true);
    MainTree->setReadOnly(true);

    QGroupBox* full = group(QStringLiteral("表格是否满网格"), this, {266, 208, 247, 70});
    cbxFullGrid = new QCheckBox(QStringLiteral("单据表格满网格显示"), full);
    cbxFullGrid->setObjectName(QStringLiteral("cbxFullGrid"));
    cbxFullGrid->setGeometry(10, 18, 220, 22);
    cbxQFullGrid = new QCheckBox(QStringLiteral("报表表格满网格显示"), full);
    cbxQFullGrid->setObjectName(QStringLiteral("cbxQFullGrid"));
    cbxQFullGrid->setGeometry(10, 42, 220, 22);

    bbDefault = button("bbDefault", QStringLiteral("默认设置"), this, {266, 322, 80, 26});
    bbOk = button("bbOk", QStringLiteral("确 定(&Y)"), this, {351, 322, 78, 26});
    bbNo = button("bbNo", QStringLiteral("取 消(&N)"), this, {435, 322, 78, 26});

    // clicked comes only from the user, so setChecked calls in Prepare and bbDefaultClick do not
    // reach these slots; those methods call setPreviewLook themselves.
    connect(rb1, &QRadioButton::clicked, this, &TfrmSetFormStyle::rb1Click);
    connect(rb2, &QRadioButton::clicked, this, &TfrmSetFormStyle::rb2Click);
    connect(rb3, &QRadioButton::clicked, this, &TfrmSetFormStyle::rb3Click);
    connect(bbGridTop, &QPushButton::clicked, this, &TfrmSetFormStyle::bbGridTopClick);
    connect(bbGridColor, &QPushButton::clicked, this, &TfrmSetFormStyle::bbGridColorClick);
    connect(sbSetColor, &QPushButton::clicked, this, &TfrmSetFormStyle::sbSetColorClick);
    connect(SeSkinButton1, &QPushButton::clicked, this, &TfrmSetFormStyle::SeSkinButton1Click);
    // Every change of value starts a skin preview, so code that moves the slider without a preview
    // blocks its signals first.
    connect(TrackBar, &QSlider::valueChanged, this, &TfrmSetFormStyle::TrackBarChange);
    connect(bbDefault, &QPushButton::clicked, this, &TfrmSetFormStyle::bbDefaultClick);
    connect(edtPicButton, &QToolButton::clicked, this, &TfrmSetFormStyle::edtPicButtonClick);
    connect(bbOk, &QPushButton::clicked, this, &TfrmSetFormStyle::bbOkClick);
    connect(bbNo, &QPushButton::clicked, this, &TfrmSetFormStyle::bbNoClick);
}

TfrmSetFormStyle::~TfrmSetFormStyle() = default;

// Keeps the field and the colour swatch in step.
void TfrmSetFormStyle::setControlColor(qint32 color)
{
    m_controlColor = color;
    ui::setWidgetColor(pnlColor, QPalette::Window, ColorOf(color));
}

// Look 0 is Standard, 2 is UltraFlat, and any other value is Flat. This is the same mapping
// SkinForm uses for the stored look.
void TfrmSetFormStyle::setPreviewLook(int look)
{
    m_look = look;
    MainTree->setLook(look == 0 ? ui::HeaderLook::Standard
                                : look == 2 ? ui::HeaderLook::UltraFlat : ui::HeaderLook::Flat);
}

// Keeps the three fields and the preview in step; bbOkClick stores the fields.
void TfrmSetFormStyle::setPreviewColors(qint32 band, qint32 header, qint32 grid)
{
    m_band = band;
    m_header = header;
    m_grid = grid;
    MainTree->bandHeader()->setBandColor(ColorOf(band));
    MainTree->bandHeader()->setHeaderColor(ColorOf(header));
    ui::setWidgetColor(MainTree, QPalette::Base, ColorOf(grid));
}

void TfrmSetFormStyle::Prepare()
{
    OkFlag = false;
    // Starts on the first skin, so a missing SkinFileIndex selects row 0.
    lbxList1->setCurrentRow(0);
    (DesktopMode == QLatin1String("WWW") ? srbSetWeb : srbBmp)->setChecked(true);
    // "1" selects flat and "2" selects 3D; any other text, empty included, selects standard.
    const QString style = GetLoginIni(QStringLiteral("ControlStyle")).trimmed();
    (style == QLatin1String("1") ? srbEditFlat : style == QLatin1String("2") ? srbEdit3d : srbEditWeb)
        ->setChecked(true);
    // A value that cannot be read shows its default (the start reported it),
    // so the dialog is where it is put right.
    setControlColor(ReadLoginColor(QStringLiteral("ControlColor"), text::clTeal));
    // TextToInt throws EConvertError on text it cannot read, and that case returns the fallback.
    const auto readInt = [](const QString& text, int fallback) {
        try {
            return TextToInt(text);
        } catch (const EConvertError&) {
        }
        return fallback;
    };
    const QString index = GetLoginIni(QStringLiteral("SkinFileIndex"));
    if (!index.isEmpty()) {
        // An index past the end, such as 7 with five skins, falls back to row 0.
        const int row = readInt(index, 0);
        lbxList1->setCurrentRow(row < lbxList1->count() ? row : 0);
    }
    const QString hue = GetLoginIni(QStringLiteral("SkinDeltaHue"));
    {
        const QSignalBlocker quiet(TrackBar);  // reading the setting is no preview
        if (!hue.isEmpty())
            TrackBar->setValue(readInt(hue, 0));
    }
    // Stored look 2 checks rb2 and 1 checks rb1; any other value checks rb3.
    const TGridLook stored = ReadGridLook();
    const int look = stored.lookAndFeel;
    setPreviewLook(look);
    (look == 2 ? rb2 : look == 1 ? rb1 : rb3)->setChecked(true);
    setPreviewColors(stored.bandColor, stored.headerColor, stored.gridColor);
    // The full-grid flags are stored as "-1" or "0" by bbOkClick.
    cbxFullGrid->setChecked(TextToBool(GetLoginIni(QStringLiteral("DrawFullGrid"))));
    cbxQFullGrid->setChecked(TextToBool(GetLoginIni(QStringLiteral("QDrawFullGrid"))));
    edtPic->setText(GetLoginIni(QStringLiteral("DesktopPic")));
}

// rb1 means look 1 (Flat). The isChecked test ignores a click that leaves the button unchecked.
void TfrmSetFormStyle::rb1Click()
{
    if (rb1->isChecked())
        setPreviewLook(1);
}

// rb2 means look 2 (UltraFlat).
void TfrmSetFormStyle::rb2Click()
{
    if (rb2->isChecked())
        setPreviewLook(2);
}

// rb3 means look 0 (Standard).
void TfrmSetFormStyle::rb3Click()
{
    if (rb3->isChecked())
        setPreviewLook(0);
}

// The chosen header colour sets both the band and the header, starting from the current header
// colour.
void TfrmSetFormStyle::bbGridTopClick()
{
    // color is read only after ChooseColor returns true, and it sets color in that case.
    qint32 color;
    if (ChooseColor(this, m_header, color))
        setPreviewColors(color, color, m_grid);
}

void TfrmSetFormStyle::bbGridColorClick()
{
    qint32 color;
    if (ChooseColor(this, m_grid, color))
        setPreviewColors(m_band, m_header, color);
}

void TfrmSetFormStyle::sbSetColorClick()
{
    qint32 color;
    if (ChooseColor(this, m_controlColor, color))
        setControlColor(color);
}

// The hue is zeroed around LoadSkin and set to the slider's value afterwards. qMax maps "no row
// selected" (-1) to row 0. The lock is held until ApplyApplicationStyle has run, so the windows
// redraw once when it ends.
void TfrmSetFormStyle::SeSkinButton1Click()
{
    RedrawLock lock;
    SkinEngine().SetHue(0);
    LoadSkin(lbxList2->item(qMax(0, lbxList1->currentRow()))->text());
    SkinEngine().SetHue(TrackBar->value());
    ApplyApplicationStyle();
}

// Applies the new hue to the current skin right away; nothing is stored until OK.
void TfrmSetFormStyle::TrackBarChange()
{
    RedrawLock lock;
    SkinEngine().SetHue(TrackBar->value());
    ApplyApplicationStyle();
}

// Resets every control to its default and applies skin row 1 at hue 0 at once. Nothing is written
// until OK, and cancelling is undone by ShowSetFormStyle.
void TfrmSetFormStyle::bbDefaultClick()
{
    srbSetWeb->setChecked(true);
    srbEditWeb->setChecked(true);
    rb1->setChecked(true);
    setPreviewLook(1);
    setControlColor(text::clTeal);
    setPreviewColors(kDefaultGridColor, kDefaultGridColor, text::clWhite);
    lbxList1->setCurrentRow(1);
    {
        // Blocks signals so that setting the slider to 0 does not start a second preview.
        const QSignalBlocker quiet(TrackBar);
        TrackBar->setValue(0);
    }
    LoadSkin(SkinFileName(1));
    SkinEngine().SetHue(0);
    ApplyApplicationStyle();
}

void TfrmSetFormStyle::edtPicButtonClick()
{
    // Opens at the current picture path and preselects that file when one is set.
    QFileDialog dialog(this, QString(), edtPic->text());
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("图片文件 (*.jpg *.jpeg *.bmp *.emf *.wmf)"));
    if (!edtPic->text().isEmpty())
        dialog.selectFile(edtPic->text());
    if (ui::runModal(&dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        edtPic->setText(dialog.selectedFiles().constFirst());
}

// Writes every setting, the desktop mode, the grid look and the Def globals, then sets OkFlag,
// which ShowSetFormStyle reads after the modal run.
void TfrmSetFormStyle::bbOkClick()
{
    DesktopMode = srbSetWeb->isChecked() ? QStringLiteral("WWW") : QStringLiteral("PIC");
    SetLoginIni(QStringLiteral("Desktop"), DesktopMode);
    // Standard is stored as 3; Prepare reads any value other than 1 or 2 as standard.
    const int style = srbEditFlat->isChecked() ? 1 : srbEdit3d->isChecked() ? 2 : 3;
    SetLoginIni(QStringLiteral("ControlStyle"), QString::number(style));
    SetLoginIni(QStringLiteral("ControlColor"), text::ColorToString(m_controlColor));
    // qMax keeps lbxList2 from being indexed at -1 when no row is selected.
    const int index = qMax(0, lbxList1->currentRow());
    const QString file = lbxList2->item(index)->text();
    SetLoginIni(QStringLiteral("SkinFile"), file);
    SetLoginIni(QStringLiteral("SkinFileIndex"), QString::number(index));
    // The stored hue is the one the skin engine holds, not the slider's position.
    SetLoginIni(QStringLiteral("SkinDeltaHue"), QString::number(SkinEngine().Hue()));
    LoadSkin(file);
    TGridLook look;
    look.lookAndFeel = m_look;
    look.bandColor = m_band;
    look.headerColor = m_header;
    look.gridColor = m_grid;
    WriteGridLook(look);
    // True is stored as "-1" and false as "0".
    SetLoginIni(QStringLiteral("DrawFullGrid"), cbxFullGrid->isChecked() ? QStringLiteral("-1") : QStringLiteral("0"));
    SetLoginIni(QStringLiteral("QDrawFullGrid"),
                cbxQFullGrid->isChecked() ? QStringLiteral("-1") : QStringLiteral("0"));
    // SkinForm reads these globals when it styles the grids and trees of other forms.
    DefLookAndFeel = m_look;
    DefBandColor = m_band;
    DefHeaderColor = m_header;
    DefGridColor = m_grid;
    SetLoginIni(QStringLiteral("DesktopPic"), edtPic->text());
    OkFlag = true;
    accept();
}

void TfrmSetFormStyle::bbNoClick() { reject(); }

// The form lives in the inner block, so it is destroyed before the stored style is loaded again
// below. DesktopMode is copied back only after OK.
bool ShowSetFormStyle(QString& DesktopMode)
{
    bool ok = false;
    {
        TfrmSetFormStyle form;
        form.DesktopMode = DesktopMode;
        form.Prepare();
        ui::runModal(&form);
        ok = form.OkFlag;
        if (ok)
            DesktopMode = form.DesktopMode;
    }
    // FormDestroy: the stored settings again, which undoes a cancelled preview.
    RedrawLock lock;
    ui::runGuarded(LoadSysStyle);
    return ok;
}
