// The account options show a sample of the bill-number format being edited.
#include "master_window_fixture.h"

#include "frame/login/account_info_form.h"
#include "trading/core/bill_numbering.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using AccountInfoSample = MasterWindowTest;

TEST_F(AccountInfoSample, TheSampleFollowsTheFormatAndTheChosenKind)
{
    LoginDate = QDate(2026, 3, 9);
    setAccountIni(QStringLiteral("BillSerialNum"), QStringLiteral("001"));
    on("TfrmAccountInfo", [](QDialog& d) {
        auto& form = static_cast<TfrmAccountInfo&>(d);
        form.pkBillName->setCurrentIndex(5);  // 销售单
        form.edtBillSerialSp->setText(QStringLiteral("-"));
        form.SpeedButton1->click();
        // The expected sample is GetBillPrefix(112) followed by LoginDate as 20260309 and the
        // serial 001 set through BillSerialNum. The "-" typed as the separator does not appear in
        // it.
        EXPECT_EQ(form.lblBillAutoDemo->text(), GetBillPrefix(112) + QStringLiteral("20260309001"));
        form.bbNo->click();
    });
    ShowAccountInfo();
}

}  // namespace
