#pragma once

#include "frame/base/base_form.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolButton;
namespace ui {
class DataTreeList;
}

// "界面风格设置": the look and feel of the installation: the desktop, the edit
// borders, the skin and its hue, the look and colours of the grids, ruled empty
// rows and the desktop picture. Previews apply at once; OK stores; closing
// re-applies the stored settings, so a cancelled preview is undone.
class TfrmSetFormStyle : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmSetFormStyle(QWidget* parent = nullptr);
    ~TfrmSetFormStyle() override;

    QRadioButton* srbSetWeb = nullptr;
    QRadioButton* srbBmp = nullptr;
    QRadioButton* srbEditFlat = nullptr;
    QRadioButton* srbEdit3d = nullptr;
    QRadioButton* srbEditWeb = nullptr;
    QFrame* pnlColor = nullptr;
    QPushButton* sbSetColor = nullptr;
    QListWidget* lbxList1 = nullptr;
    QListWidget* lbxList2 = nullptr;
    QPushButton* SeSkinButton1 = nullptr;
    QSlider* TrackBar = nullptr;
    QRadioButton* rb1 = nullptr;
    QRadioButton* rb2 = nullptr;
    QRadioButton* rb3 = nullptr;
    QPushButton* bbGridTop = nullptr;
    QPushButton* bbGridColor = nullptr;
    ui::DataTreeList* MainTree = nullptr;
    QCheckBox* cbxFullGrid = nullptr;
    QCheckBox* cbxQFullGrid = nullptr;
    QLineEdit* edtPic = nullptr;
    QToolButton* edtPicButton = nullptr;
    QPushButton* bbDefault = nullptr;
    QPushButton* bbOk = nullptr;
    QPushButton* bbNo = nullptr;

    // In: the main window's desktop mode; after OK "WWW" or "PIC".
    QString DesktopMode;
    bool OkFlag = false;

    // The edit border colour and the preview's look and colours (Delphi colours).
    qint32 ControlColor() const { return m_controlColor; }
    int PreviewLook() const { return m_look; }
    qint32 PreviewBandColor() const { return m_band; }
    qint32 PreviewHeaderColor() const { return m_header; }
    qint32 PreviewGridColor() const { return m_grid; }

    // Reads the stored settings into the controls.
    void Prepare();

public slots:
    void rb1Click();
    void rb2Click();
    void rb3Click();
    void bbGridTopClick();
    void bbGridColorClick();
    void sbSetColorClick();
    void SeSkinButton1Click();
    void TrackBarChange();
    void bbDefaultClick();
    void edtPicButtonClick();
    void bbOkClick();
    void bbNoClick();

private:
    void setControlColor(qint32 color);
    void setPreviewLook(int look);
    void setPreviewColors(qint32 band, qint32 header, qint32 grid);

    qint32 m_controlColor;
    int m_look = 1;
    qint32 m_band;
    qint32 m_header;
    qint32 m_grid;
};

// Runs the dialog. True after 确 定, with DesktopMode "WWW" or "PIC";
// DesktopMode is unchanged otherwise. The stored settings are applied again
// when the dialog is gone (LoadSysStyle).
bool ShowSetFormStyle(QString& DesktopMode);

// A colour chosen with the colour dialog (run through the modal runner),
// starting at Initial; false when cancelled.
bool ChooseColor(QWidget* Parent, qint32 Initial, qint32& Chosen);
