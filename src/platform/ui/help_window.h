#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

namespace ui {

// The program's own help viewer: an HTML guide with its contents (the
// document's headings) beside it, links, back and forward, and find. It needs
// nothing but Qt.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the file at its top; the title is the document's title.
    void open(const QString& file);
    // Finds the text after the caret (before it when backward), wrapping once
    // round the document. False when the document does not hold it.
    bool find(const QString& text, bool backward = false);

    QTreeWidget* contents;
    QTextBrowser* browser;
    QLineEdit* edtFind;
    QLabel* lblFound;

private:
    void fillContents();
    void showHeading(QTreeWidgetItem* item);
};

// Opens the guide in the help window: the one already open (raised, at the
// file's top), or a new one, a window of its own above parent when given. The
// window is deleted when it closes.
HelpWindow* showHelpWindow(const QString& file, QWidget* parent = nullptr);

}  // namespace ui
