#pragma once

#include "frame/base/base_form.h"

#include <QStringList>
#include <array>

class QAbstractItemView;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// "万能过滤": up to six conditions over the visible columns of a grid, joined
// by 并且/或者, set as the filter of the grid's dataset.
class TfrmFilterPublic : public TfrmBaseForm {
    Q_OBJECT
public:
    static constexpr int kRows = 6;

    explicit TfrmFilterPublic(QWidget* parent = nullptr);

    // Row n (0-based here; the controls are named edtRow1 .. edtRow6).
    // edtAnd[0] is null: the first row has no joiner.
    std::array<QComboBox*, kRows> edtAnd{};
    std::array<QComboBox*, kRows> edtRow{};
    std::array<QComboBox*, kRows> edtComp{};
    std::array<QLineEdit*, kRows> edtValue{};
    std::array<QDateEdit*, kRows> edtDate{};
    // Hidden lists mapping the choices to expression text.
    QComboBox* edtFieldValue = nullptr;
    QComboBox* edtCompValue = nullptr;
    QComboBox* edtAndValue = nullptr;
    QCheckBox* checkCase = nullptr;  // "区分大小写", read by nothing
    QCheckBox* checkAll = nullptr;   // "全部数据过滤", read by nothing
    QPushButton* bbClear = nullptr;
    QPushButton* bbYes = nullptr;
    QPushButton* bbNo = nullptr;

    // The columns offered: captions, field names and the kinds of their
    // fields ("Str", "Int", "Bool", "Date", "Unk" or empty), same order.
    void SetColumns(const QStringList& captions, const QStringList& fields, const QStringList& kinds);
    // The filter text of the rows that take part, in row order.
    QString FilterExpression() const;

    // Applies the filter text to the dataset; throws when it is rejected.
    std::function<void(const QString&)> setFilterText;
    // Switches the dataset's filtered flag on; failures are ignored.
    std::function<void()> setFiltered;

public slots:
    void bbYesClick();
    void bbClearClick();
    void bbNoClick();

private:
    void rowChanged(int row);
    void dateChanged(int row);
    void valueChanged(int row);
    QString kindOfRow(int row) const;
    QStringList m_kinds;
};

// Fills the filter dialog from the visible columns of a data grid or tree
// list and runs it on the grid's dataset. Always false.
bool ShowFilterPublic(QAbstractItemView* grid);
