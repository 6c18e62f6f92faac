#pragma once

#include "frame/base/base_form.h"

#include <QPointer>

class QAbstractItemView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace db { class DataSet; }
namespace ui { class DataSetModel; class GridColumns; }

// "万能查找": searches the grid's dataset for a text in one of the grid's
// visible columns and makes the found row current.
class TfrmFindPublic : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmFindPublic(QWidget* parent = nullptr);

    QLabel* lblName = nullptr;
    QLabel* lblCaption = nullptr;
    QLabel* lblDirection = nullptr;
    QLineEdit* edtName = nullptr;
    QComboBox* edtCaption = nullptr;
    QComboBox* edtField = nullptr;  // hidden: the field names of edtCaption's columns
    QComboBox* edtDirection = nullptr;
    QCheckBox* checkAll = nullptr;
    QPushButton* bbFind = nullptr;
    QPushButton* bbFindDown = nullptr;
    QPushButton* bbNo = nullptr;

    // Fills the dialog: the grid's visible columns, the search text and the
    // column index passed in (a negative index keeps the first column). With
    // the grid's model the search follows the rows as the grid shows them
    // (sorted by a column), else the data set's order.
    void Setup(const ui::GridColumns& columns, db::DataSet* dataSet, const QString& text, int columnIndex,
               const ui::DataSetModel* shownOrder = nullptr);

    // The search text and column index of the last search (written back to the caller).
    QString FindText;
    int FindColumn = 0;

    // Searches from the first row (fromNext false) or from the row after the
    // current one; true when found. Not found: the current row is restored and
    // the message shown.
    bool Search(bool fromNext);

public slots:
    void bbFindClick();
    void bbFindDownClick();
    void bbNoClick();

private:
    db::DataSet* m_dataSet = nullptr;
    QPointer<const ui::DataSetModel> m_shownOrder;
};

// Runs the find dialog over the visible columns of a grid and its dataset; the
// search text and column index are written back. Always false.
bool ShowFindPublic(const ui::GridColumns& columns, db::DataSet* dataSet, QString& text, int& columnIndex,
                    const ui::DataSetModel* shownOrder = nullptr);
// The same on a data grid or tree list over a dataset.
bool ShowFindPublic(QAbstractItemView* grid, QString& text, int& columnIndex);
