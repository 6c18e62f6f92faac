#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The message balloon: a small rounded window without border in the lower
// right corner of the screen, on top of the others. It shows a message with
// 确定 (or 确定 and 取消), or up to three alert lines that open their reports.
class TfrmAgentDialog : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAgentDialog(QWidget* parent = nullptr);

    QPushButton* sbYes = nullptr;
    QPushButton* sbNo = nullptr;
    QLabel* lblMsg = nullptr;
    QLabel* lblMsg1 = nullptr;
    QLabel* lblMsg2 = nullptr;
    QLabel* lblAnn = nullptr;

    // Flags 0: message with 确定; 255: the alert lines of the comma list Text,
    // each shown only when its account setting is on; other: 确定 and 取消.
    void Prepare(const QString& Text, int Flags);
    // 1 确定 or the first line, 2 取消 or the second line, 3 the third line, 0 otherwise.
    int Result() const { return m_result; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish(int result);
    void placeAndShape();

    QString m_text;
    int m_flags = 0;
    int m_result = 0;
    bool m_dragging = false;
    bool m_moved = false;
    QPoint m_pressOffset;
    QPoint m_pressGlobal;
};

// Creates the balloon, runs it modally through the modal runner and returns its result.
int ShowAgentDialog(const QString& Text, int Flags);
