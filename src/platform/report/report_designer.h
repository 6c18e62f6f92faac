#pragma once

#include "platform/report/core/report_data.h"
#include "platform/report/core/report_template.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QPlainTextEdit;
class QSpinBox;
class QUndoStack;

namespace report {

class DesignerViewItem;

// The report designer: the first page of a template with its bands and views
// in a graphics view. Views are selected, moved (mouse or arrow keys) and
// resized (Shift+arrow keys or exact geometry); memos are added and deleted,
// their text, font, alignment, frame and fill colour changed and a data field
// inserted. Every edit is one undoable command. Save writes the template to
// its file; leaving without saving puts the template back as it was.
class ReportDesigner : public QDialog {
    Q_OBJECT
public:
    ReportDesigner(ReportTemplate& tpl, const QString& path, const ReportData* data, const QString& title,
                   QWidget* parent = nullptr);
    ~ReportDesigner() override;

    QUndoStack* undoStack() const { return m_undo; }
    QGraphicsView* view() const { return m_view; }
    ReportPage& page() { return m_tpl.pages.front(); }

    // The selected view's name; empty when none.
    QString selectedName() const { return m_selected; }
    void selectView(const QString& name);

    // The edits (each one undoable command).
    void setView(const QString& name, const ReportView& after, const QString& what);
    void addMemo();
    void deleteSelected();
    void moveSelected(int dx, int dy);
    void resizeSelected(int dw, int dh);
    void setSelectedText(const QString& text);
    void setSelectedAlignment(int hAlign);
    void toggleSelectedFrame();
    void setSelectedFill(const QColor& color);
    void setSelectedFont(const QFont& font);
    void setSelectedGeometry(const QRect& geometry);
    void insertField(const QString& field);

    bool save(QString* error = nullptr);
    bool isModified() const;

    // Applies a view (or removes it when absent) without a command: for the
    // commands' redo and undo.
    void applyView(const QString& name, const std::optional<ReportView>& view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void rebuildScene();
    void showSelected();
    const ReportView* selected() const;

    ReportTemplate& m_tpl;
    ReportTemplate m_original;
    QString m_path;
    const ReportData* m_data;
    QGraphicsScene* m_scene = nullptr;
    QGraphicsView* m_view = nullptr;
    QUndoStack* m_undo = nullptr;
    QString m_selected;
    QLabel* m_name = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QSpinBox* m_geometry[4] = {};
    QComboBox* m_fields = nullptr;
    bool m_updating = false;
    bool m_saved = false;
};

// Opens the designer modally on the template, which it edits in place.
void showDesigner(ReportTemplate& tpl, const QString& path, const ReportData* data, const QString& title);

}  // namespace report
