#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class QLabel;

// The splash window shown while the program starts: borderless, 509 x 331,
// centred on the desktop, with the product picture and the line where the
// database upgrade reports itself.
class Tfrm_Splash : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_Splash(QWidget* parent = nullptr);
    ~Tfrm_Splash() override;

    QLabel* Image1 = nullptr;
    // The upgrade message (transparent, at 48, 272).
    QLabel* Label_Updata = nullptr;

    // How long the upgrade message stays before the upgrade goes on.
    int UpgradeWaitMs = 1000;

    // Shows the upgrade message, repaints at once and waits UpgradeWaitMs.
    void ShowUpgradeMessage(const QString& text);

    // Shows the window centred on the desktop and paints it at once.
    void ShowNow();

    // The splash picture, drawn in code.
    static QPixmap SplashPicture();

    // Lets the data module report on the splash: its upgrade message goes to
    // the splash while there is one, its errors to the standard error box.
    static void InstallDataModuleHooks();

private:
    void FormCreate();
};

// The splash window while it exists; null before and after start-up.
extern Tfrm_Splash* frm_Splash;
