/*
 * Shows the first page of a report template in a graphics scene beside a property panel, and turns
 * every change into a ViewCommand on an undo stack. An edit copies the selected view, changes the
 * copy and pushes a command holding the view before and after. Pushing runs redo, which calls
 * applyView to write the view into the page, rebuild the whole scene from the page and select the
 * view again. The scene is only a picture of the template, with each item found again by its
 * stored name. Closing with unsaved commands asks whether to save, or restores the copy taken at
 * opening or at the last save.
 */
#include "platform/report/report_designer.h"

#include "platform/report/core/report_file.h"
#include "platform/report/core/report_render.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>

namespace report {

namespace {

// One edit: the view of a name before and after (absent: no such view).
class ViewCommand : public QUndoCommand {
public:
    // before and after are whole copies, so undo and redo restore every property at once. A
    // missing before makes the command an insertion, and a missing after makes it a deletion.
    ViewCommand(ReportDesigner* designer, QString name, std::optional<ReportView> before,
                std::optional<ReportView> after, const QString& text)
        : QUndoCommand(text), m_designer(designer), m_name(std::move(name)), m_before(std::move(before)),
          m_after(std::move(after))
    {
    }
    // QUndoStack::push calls redo immediately, so pushing a command is what applies an edit.
    void redo() override { m_designer->applyView(m_name, m_after); }
    void undo() override { m_designer->applyView(m_name, m_before); }

private:
    ReportDesigner* m_designer;
    QString m_name;
    std::optional<ReportView> m_before;
    std::optional<ReportView> m_after;
};

// Each view item stores its view's name under this key. The page and band items leave it unset, so
// for them it reads back as an empty string.
constexpr int kNameRole = 0;

}  // namespace

// A view on the design page: drawn like its print, moved with the mouse.
class DesignerViewItem : public QGraphicsRectItem {
public:
    // The rectangle sits at the item's local origin with the view's size, and the item's position
    // is the view's top-left, so pos() follows a drag. m_view is a copy taken when the scene was
    // built.
    DesignerViewItem(ReportDesigner* designer, const ReportView& view)
        : QGraphicsRectItem(QRectF(QPointF(0, 0), QSizeF(view.geometry.size()))), m_designer(designer), m_view(view)
    {
        setPos(view.geometry.topLeft());
        setData(kNameRole, view.name);
        // Movable lets the mouse drag the item freely; the template changes only when the mouse is
        // released.
        setFlags(ItemIsSelectable | ItemIsMovable);
        setPen(QPen(QColor(160, 160, 160), 0, Qt::DotLine));
        if (view.fillColor.isValid())
            setBrush(view.fillColor);
    }

    // Drawn as the print would be: the base rectangle with its fill, then memo text, a stretched
    // picture or a placeholder, then the frame lines, and a dashed blue outline when selected.
    void paint(QPainter* p, const QStyleOptionGraphicsItem* option, QWidget* widget) override
    {
        QGraphicsRectItem::paint(p, option, widget);
        const QRectF r = rect();
        if (m_view.kind == ViewKind::Memo) {
            p->setFont(m_view.font);
            p->setPen(Qt::black);
            // The gaps shrink the text box on each side: a 100x20 memo with gaps 2 and 1 lays its
            // text out in 96x18.
            drawMemoText(*p, r.adjusted(m_view.gapX, m_view.gapY, -m_view.gapX, -m_view.gapY), memoAlignment(m_view),
                         m_view.text());
        } else if (m_view.kind == ViewKind::Picture && !m_view.picture.isNull()) {
            p->drawImage(r, m_view.picture);
        } else {
            p->setPen(Qt::darkGray);
            p->drawText(r, Qt::AlignCenter, m_view.kind == ViewKind::Chart ? QStringLiteral("图形") : QStringLiteral("图形对象"));
        }
        drawViewFrame(*p, r, m_view.frameTyp);
        if (isSelected()) {
            p->setPen(QPen(Qt::blue, 0, Qt::DashLine));
            p->setBrush(Qt::NoBrush);
            p->drawRect(r);
        }
    }

protected:
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override
    {
        QGraphicsRectItem::mouseReleaseEvent(event);
        // The drag distance is rounded to whole pixels. A click without a drag gives (0,0) and
        // makes no edit.
        const QPoint moved = pos().toPoint() - m_view.geometry.topLeft();
        // The move rebuilds the scene, this item included: it runs after the event.
        if (!moved.isNull())
            QMetaObject::invokeMethod(
                m_designer, [d = m_designer, moved] { d->moveSelected(moved.x(), moved.y()); }, Qt::QueuedConnection);
    }

private:
    ReportDesigner* m_designer;
    ReportView m_view;
};

// m_original is a full copy of the template, kept for restoring it when the user leaves without
// saving.
ReportDesigner::ReportDesigner(ReportTemplate& tpl, const QString& path, const ReportData* data, const QString& title,
                               QWidget* parent)
    : QDialog(parent), m_tpl(tpl), m_original(tpl), m_path(path), m_data(data)
{
    // An empty template gets a page, because page() and selected() always use the front page.
    if (m_tpl.isEmpty())
        m_tpl.addPage();
    setObjectName(QStringLiteral("ReportDesigner"));
    setWindowTitle(QStringLiteral("报表设计 - ") + title);
    resize(1100, 760);

    m_undo = new QUndoStack(this);
    m_scene = new QGraphicsScene(this);
    m_view = new QGraphicsView(m_scene, this);
    m_view->setObjectName(QStringLiteral("DesignView"));
    m_view->setAccessibleName(QStringLiteral("报表页面"));
    m_view->setBackgroundBrush(QColor(200, 200, 200));
    m_view->installEventFilter(this);
    // m_updating mutes this handler while the scene is rebuilt or selection is set in code;
    // otherwise clearing the scene would empty m_selected. Of several selected items only the
    // first counts.
    connect(m_scene, &QGraphicsScene::selectionChanged, this, [this] {
        if (m_updating)
            return;
        const QList<QGraphicsItem*> items = m_scene->selectedItems();
        m_selected = items.isEmpty() ? QString() : items.front()->data(kNameRole).toString();
        showSelected();
    });

    // autoDefault is off, so no button becomes the dialog's default and Enter does not click one.
    auto button = [this](const QString& text, const char* name, auto slot) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    auto* panel = new QVBoxLayout;
    auto* form = new QFormLayout;
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("lblName"));
    form->addRow(QStringLiteral("对象"), m_name);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("edtText"));
    m_text->setAccessibleName(QStringLiteral("文本"));
    m_text->setTabChangesFocus(true);
    form->addRow(QStringLiteral("文本"), m_text);
    const char* geometryNames[] = {"左", "上", "宽", "高"};
    for (int i = 0; i < 4; ++i) {
        m_geometry[i] = new QSpinBox(this);
        // Left and top may be negative; width and height start at 0.
        m_geometry[i]->setRange(i < 2 ? -10000 : 0, 10000);
        m_geometry[i]->setAccessibleName(QString::fromUtf8(geometryNames[i]));
        m_geometry[i]->setObjectName(QStringLiteral("spnGeometry%1").arg(i));
        form->addRow(QString::fromUtf8(geometryNames[i]), m_geometry[i]);
    }
    m_fields = new QComboBox(this);
    m_fields->setObjectName(QStringLiteral("cbxField"));
    m_fields->setAccessibleName(QStringLiteral("数据字段"));
    // Without data the field list stays empty, and insertField ignores the resulting empty text.
    if (m_data)
        m_fields->addItems(m_data->fieldNames());
    form->addRow(QStringLiteral("数据字段"), m_fields);
    panel->addLayout(form);
    // The text is split at newlines into the memo's lines.
    panel->addWidget(button(QStringLiteral("应用文本"), "btnText", [this] { setSelectedText(m_text->toPlainText()); }));
    panel->addWidget(button(QStringLiteral("应用位置"), "btnGeometry", [this] {
        setSelectedGeometry(QRect(m_geometry[0]->value(), m_geometry[1]->value(), m_geometry[2]->value(), m_geometry[3]->value()));
    }));
    panel->addWidget(button(QStringLiteral("插入字段"), "btnField", [this] { insertField(m_fields->currentText()); }));
    auto* align = new QHBoxLayout;
    align->addWidget(button(QStringLiteral("左对齐"), "btnLeft", [this] { setSelectedAlignment(AlignLeft); }));
    align->addWidget(button(QStringLiteral("居中"), "btnCenter", [this] { setSelectedAlignment(AlignCenter); }));
    align->addWidget(button(QStringLiteral("右对齐"), "btnRight", [this] { setSelectedAlignment(AlignRight); }));
    panel->addLayout(align);
    panel->addWidget(button(QStringLiteral("边框"), "btnFrame", [this] { toggleSelectedFrame(); }));
    panel->addWidget(button(QStringLiteral("字体..."), "btnFont", [this] {
        const ReportView* v = selected();
        if (!v)
            return;
        QFontDialog dialog(v->font, this);
        // The font and the fill colour change only when their dialog is accepted, each as one
        // command.
        if (ui::runModal(&dialog) == QDialog::Accepted)
            setSelectedFont(dialog.selectedFont());
    }));
    panel->addWidget(button(QStringLiteral("填充色..."), "btnFill", [this] {
        const ReportView* v = selected();
        if (!v)
            return;
        QColorDialog dialog(v->fillColor.isValid() ? v->fillColor : QColor(Qt::white), this);
        if (ui::runModal(&dialog) == QDialog::Accepted)
            setSelectedFill(dialog.selectedColor());
    }));
    panel->addSpacing(12);
    panel->addWidget(button(QStringLiteral("增加文本"), "btnAdd", [this] { addMemo(); }));
    panel->addWidget(button(QStringLiteral("删除"), "btnDelete", [this] { deleteSelected(); }));
    panel->addWidget(button(QStringLiteral("撤销"), "btnUndo", [this] { m_undo->undo(); }));
    panel->addWidget(button(QStringLiteral("重做"), "btnRedo", [this] { m_undo->redo(); }));
    panel->addStretch(1);
    // A failed save shows the error and leaves the undo stack unclean, so closing still asks.
    panel->addWidget(button(QStringLiteral("保存"), "btnSave", [this] {
        QString error;
        if (!save(&error))
            ui::showErrorBox(QStringLiteral("不能保存报表模板 %1：%2").arg(m_path, error));
    }));
    // Close goes through reject and so through done, which asks about unsaved edits.
    panel->addWidget(button(QStringLiteral("关闭"), "btnClose", [this] { reject(); }));

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addLayout(panel);

    auto shortcut = [this](const QKeySequence& key, auto slot) {
        auto* a = new QAction(this);
        a->setShortcut(key);
        // With WindowShortcut these keys work anywhere in the dialog, not only on the page.
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
    };
    shortcut(QKeySequence::Undo, [this] { m_undo->undo(); });
    shortcut(QKeySequence::Redo, [this] { m_undo->redo(); });
    shortcut(QKeySequence::Save, [this] { save(); });
    shortcut(QKeySequence(Qt::Key_Insert), [this] { addMemo(); });
    // The scene is first built here, once all the panel widgets exist.
    rebuildScene();
}

ReportDesigner::~ReportDesigner()
{
    // The scene outlives this object's members (children go in ~QWidget) and
    // clears its selection as it goes: that must no longer reach them.
    disconnect(m_scene, nullptr, this, nullptr);
}

bool ReportDesigner::eventFilter(QObject* watched, QEvent* event)
{
    // On the page, arrow keys move the selected view by a pixel, with Shift they
    // resize it, and Delete deletes it (the view would scroll instead).
    if (watched != m_view || event->type() != QEvent::KeyPress || m_selected.isEmpty())
        return QDialog::eventFilter(watched, event);
    // Shift turns a move into a resize: Shift+Right widens by one pixel, and Shift+Up lowers the
    // height by one.
    auto* key = static_cast<QKeyEvent*>(event);
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    int dx = 0, dy = 0;
    switch (key->key()) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    case Qt::Key_Delete: deleteSelected(); return true;
    default: return QDialog::eventFilter(watched, event);
    }
    // Each key press becomes one undo command.
    shift ? resizeSelected(dx, dy) : moveSelected(dx, dy);
    return true;
}

// This follows the undo stack's clean index, so undoing back to the last save counts as
// unmodified.
bool ReportDesigner::isModified() const { return !m_undo->isClean(); }

bool ReportDesigner::save(QString* error)
{
    // On failure nothing changes, and the reason goes to error when it is given.
    if (!saveTemplate(m_tpl, m_path, error))
        return false;
    m_undo->setClean();
    m_saved = true;
    // Later edits that are discarded now return to this saved state.
    m_original = m_tpl;
    return true;
}

// Every way of closing, including Close, Escape and reject, passes through here.
void ReportDesigner::done(int result)
{
    if (isModified()) {
        const int answer = ui::showMessage(QStringLiteral("报表模板已修改，是否保存？"), QStringLiteral("提示"),
                                           ui::msg::YesNoCancel | ui::msg::IconQuestion);
        if (answer == ui::msg::IdCancel)
            return;
        if (answer == ui::msg::IdYes) {
            QString error;
            if (!save(&error)) {
                ui::showErrorBox(QStringLiteral("不能保存报表模板 %1：%2").arg(m_path, error));
                return;
            }
        } else {
            // Because the template is edited in place, No puts the caller's object back as it was.
            // Cancel keeps the dialog open.
            m_tpl = m_original;
        }
    }
    QDialog::done(result);
}

const ReportView* ReportDesigner::selected() const
{
    // Looked up by name in the page's view list each time; hold the pointer only until the next
    // edit changes the list.
    return m_selected.isEmpty() ? nullptr : m_tpl.pages.front().view(m_selected);
}

// m_updating keeps the selection handler from overwriting m_selected while items are selected one
// by one. An unknown or empty name leaves nothing selected and m_selected empty.
void ReportDesigner::selectView(const QString& name)
{
    m_updating = true;
    m_scene->clearSelection();
    for (QGraphicsItem* item : m_scene->items())
        if (item->data(kNameRole).toString() == name && (item->flags() & QGraphicsItem::ItemIsSelectable))
            item->setSelected(true);
    m_updating = false;
    m_selected = page().view(name) ? page().view(name)->name : QString();
    showSelected();
}

// The panel mirrors the selected view; with none it shows empty text and zeros.
void ReportDesigner::showSelected()
{
    const ReportView* v = selected();
    m_name->setText(v ? v->name : QString());
    m_text->setPlainText(v ? v->text() : QString());
    const QRect g = v ? v->geometry : QRect();
    const int values[] = {g.left(), g.top(), g.width(), g.height()};
    for (int i = 0; i < 4; ++i)
        m_geometry[i]->setValue(v ? values[i] : 0);
}

void ReportDesigner::rebuildScene()
{
    m_updating = true;
    m_scene->clear();
    const ReportPage& p = page();
    // The paper sits at z -2 and the band strips and labels at -1, so views, at the default 0, are
    // always drawn on top.
    m_scene->addRect(QRectF(0, 0, p.setup.width, p.setup.height), QPen(Qt::black), QBrush(Qt::white))->setZValue(-2);
    // A band's name stands in the margin left of the page, level with the
    // band, so it never covers the views placed on it.
    qreal gutter = 20;
    for (const ReportBand& b : p.bands) {
        // The height is at least 1, so a band of height 0 still shows as a line.
        auto* strip = m_scene->addRect(QRectF(0, b.top, p.setup.width, std::max(b.height, 1)),
                                       QPen(QColor(120, 150, 200), 0, Qt::DashLine), QBrush(QColor(235, 242, 255)));
        strip->setZValue(-1);
        auto* label = m_scene->addSimpleText(b.name + (b.visible ? QString() : QStringLiteral(" (隐藏)")));
        label->setBrush(QColor(90, 110, 160));
        const qreal width = label->boundingRect().width();
        label->setPos(-width - 6, b.top);
        label->setZValue(-1);
        // The left margin is the widest label plus 12, and at least 20: a 40-pixel label starts
        // the scene at x = -52.
        gutter = std::max(gutter, width + 12);
    }
    for (const ReportView& v : p.views)
        m_scene->addItem(new DesignerViewItem(this, v));
    // 20 pixels are added above, below and to the right of the page.
    m_scene->setSceneRect(QRectF(-gutter, -20, p.setup.width + gutter + 20, p.setup.height + 40));
    m_updating = false;
}

void ReportDesigner::applyView(const QString& name, const std::optional<ReportView>& view)
{
    if (view)
        page().addOrReplace(*view);
    else
        page().removeView(name);
    rebuildScene();
    // After a removal, the selection is cleared.
    selectView(view ? name : QString());
}

void ReportDesigner::setView(const QString& name, const ReportView& after, const QString& what)
{
    // before is copied before the push, because applying the command changes the view list.
    const ReportView* before = page().view(name);
    m_undo->push(new ViewCommand(this, name, before ? std::optional<ReportView>(*before) : std::nullopt, after, what));
}

void ReportDesigner::addMemo()
{
    ReportView v;
    v.name = page().freeName(QStringLiteral("Memo"));
    v.lines = {QStringLiteral("文本")};
    v.font = QFont(QStringLiteral("宋体"), 10);
    QPoint at(20, 20);
    // The new memo starts on the row under the selection. QRect's bottom is top+height-1, so a
    // view at (20,20) sized 100x20 puts the memo at (20,40); with nothing selected it goes to
    // (20,20).
    if (const ReportView* s = selected())
        at = s->geometry.bottomLeft() + QPoint(0, 1);
    v.geometry = QRect(at, QSize(100, 20));
    m_undo->push(new ViewCommand(this, v.name, std::nullopt, v, QStringLiteral("增加文本")));
}

void ReportDesigner::deleteSelected()
{
    // With nothing selected, no command is pushed.
    if (const ReportView* s = selected())
        m_undo->push(new ViewCommand(this, s->name, *s, std::nullopt, QStringLiteral("删除")));
}

namespace {
// Copies the selected view, lets change alter the copy and pushes one command; with no selection
// it does nothing.
template <typename Change>
void editSelected(ReportDesigner& d, const ReportView* s, const QString& what, Change change)
{
    if (!s)
        return;
    ReportView after = *s;
    change(after);
    d.setView(s->name, after, what);
}
}  // namespace

void ReportDesigner::moveSelected(int dx, int dy)
{
    editSelected(*this, selected(), QStringLiteral("移动"), [&](ReportView& v) { v.geometry.translate(dx, dy); });
}

void ReportDesigner::resizeSelected(int dw, int dh)
{
    editSelected(*this, selected(), QStringLiteral("大小"), [&](ReportView& v) {
        // Size is clamped at 0: shrinking a zero-width view leaves it at 0.
        v.geometry.setWidth(std::max(0, v.geometry.width() + dw));
        v.geometry.setHeight(std::max(0, v.geometry.height() + dh));
    });
}

void ReportDesigner::setSelectedText(const QString& text)
{
    editSelected(*this, selected(), QStringLiteral("文本"), [&](ReportView& v) { v.lines = text.split(QLatin1Char('\n')); });
}

void ReportDesigner::setSelectedAlignment(int hAlign)
{
    editSelected(*this, selected(), QStringLiteral("对齐"), [&](ReportView& v) { v.hAlign = hAlign; });
}

void ReportDesigner::toggleSelectedFrame()
{
    // Any frame, even a partial one, toggles to none; no frame toggles to all four lines.
    editSelected(*this, selected(), QStringLiteral("边框"), [](ReportView& v) { v.frameTyp = v.frameTyp ? 0 : FrameAll; });
}

void ReportDesigner::setSelectedFill(const QColor& color)
{
    editSelected(*this, selected(), QStringLiteral("填充色"), [&](ReportView& v) { v.fillColor = color; });
}

void ReportDesigner::setSelectedFont(const QFont& font)
{
    editSelected(*this, selected(), QStringLiteral("字体"), [&](ReportView& v) { v.font = font; });
}

void ReportDesigner::setSelectedGeometry(const QRect& geometry)
{
    editSelected(*this, selected(), QStringLiteral("位置"), [&](ReportView& v) { v.geometry = geometry; });
}

void ReportDesigner::insertField(const QString& field)
{
    if (field.isEmpty())
        return;
    editSelected(*this, selected(), QStringLiteral("插入字段"), [&](ReportView& v) {
        if (v.lines.isEmpty())
            v.lines << QString();
        // The field goes in brackets at the end of the last line, so "Name" adds "[Name]"; a memo
        // with no lines first gets an empty one.
        v.lines.back() += QLatin1Char('[') + field + QLatin1Char(']');
    });
}

void showDesigner(ReportTemplate& tpl, const QString& path, const ReportData* data, const QString& title)
{
    // Runs modally; the template is changed in place and saved or restored as the dialog closes.
    ReportDesigner designer(tpl, path, data, title);
    ui::runModal(&designer);
}

}  // namespace report
