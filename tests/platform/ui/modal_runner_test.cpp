/*
 * Tests runModal with and without a ModalDriver. With a driver installed, runModal shows the
 * dialog and calls the handler instead of running a loop of its own. The driver records each
 * dialog's object name, title and result when it closes. A dialog still open after the handler
 * returns is closed as Rejected. Without a driver, the dialog's own exec loop runs. The tests also
 * cover dialogs that close while being shown, delete-on-close and nested dialogs.
 */
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// A small dialog: a name edit, "确 定(&Y)" accepts unless the name is blank,
// in which case it asks through the message service and stays open.
class NameDialog : public QDialog {
public:
    // The OK click either shows a message through showMessage, which the test's MessageDriver
    // answers, or accepts the dialog.
    NameDialog()
    {
        setObjectName("NameDialog");
        setWindowTitle("输入名称");
        edit = new QLineEdit(this);
        auto* ok = new QPushButton("确 定(&Y)", this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(edit);
        layout->addWidget(ok);
        connect(ok, &QPushButton::clicked, this, [this] {
            if (edit->text().trimmed().isEmpty())
                showMessage("名称不能为空！", "提示", 0);
            else
                accept();
        });
    }
    QLineEdit* edit;
};

class SelfClosingDialog : public QDialog {
protected:
    // Ends with result 5 as soon as it is shown, so it is already hidden when the handler would be
    // called.
    void showEvent(QShowEvent*) override { done(5); }
};

}  // namespace

TEST(ModalRunner, HandlerFillsPressesAndTheResultIsReturned)
{
    MessageDriver messages(MessageDriver::answer(msg::IdOk));
    ModalDriver runner([](QDialog& dialog) {
        auto& d = static_cast<NameDialog&>(dialog);
        EXPECT_TRUE(d.isVisible());
        // The asserts show that clickButton finds the button by its caption without the mnemonic
        // suffix as well as in full.
        EXPECT_TRUE(clickButton(&d, "确 定"));  // blank: asks and stays open
        EXPECT_TRUE(d.isVisible());
        d.edit->setText("张三");
        EXPECT_TRUE(clickButton(&d, "确 定(&Y)"));
    });
    // The handler runs inside runModal, so the dialog is still visible there and is hidden by the
    // time runModal returns.
    NameDialog dialog;
    EXPECT_EQ(runModal(&dialog), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.edit->text(), "张三");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "名称不能为空！");
    ASSERT_EQ(runner.shown().size(), 1u);
    EXPECT_EQ(runner.shown()[0].objectName, "NameDialog");
    EXPECT_EQ(runner.shown()[0].title, "输入名称");
    EXPECT_EQ(runner.shown()[0].result, QDialog::Accepted);
}

TEST(ModalRunner, DialogLeftOpenIsRejectedAndTheResultIsReset)
{
    ModalDriver runner;
    NameDialog dialog;
    // A stale Accepted result is not returned: with no handler the dialog is left open, and
    // runModal closes it as Rejected.
    dialog.setResult(QDialog::Accepted);
    EXPECT_EQ(runModal(&dialog), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());

    // Any code passed to done is returned unchanged.
    runner.setHandler([](QDialog& d) { d.done(42); });
    EXPECT_EQ(runModal(&dialog), 42);
}

TEST(ModalRunner, DialogThatClosesWhileShownIsNotHandedOver)
{
    int calls = 0;
    ModalDriver runner([&](QDialog&) { ++calls; });
    SelfClosingDialog dialog;
    EXPECT_EQ(runModal(&dialog), 5);
    // A dialog no longer visible after it is shown is never given to the handler, and its own done
    // code is returned.
    EXPECT_EQ(calls, 0);
}

TEST(ModalRunner, DeleteOnCloseDialogIsDeletedAfterItsResultIsRead)
{
    ModalDriver runner([](QDialog& d) { d.accept(); });
    QPointer<QDialog> dialog = new QDialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The result is read before the delete-on-close deletion, and the QPointer is null once the
    // dialog is gone.
    EXPECT_EQ(runModal(dialog), QDialog::Accepted);
    EXPECT_TRUE(dialog.isNull());
}

TEST(ModalRunner, NestedDialogsReachTheSameHandler)
{
    QStringList order;
    ModalDriver runner([&](QDialog& d) {
        order << d.windowTitle();
        if (d.windowTitle() == "外") {
            QDialog inner;
            inner.setWindowTitle("内");
            // A runModal called from inside the handler is given to the same handler, so the
            // handler must cope with being re-entered.
            EXPECT_EQ(runModal(&inner), QDialog::Accepted);
            d.reject();
        } else {
            d.accept();
        }
    });
    QDialog outer;
    outer.setWindowTitle("外");
    EXPECT_EQ(runModal(&outer), QDialog::Rejected);
    EXPECT_EQ(order, QStringList({"外", "内"}));
    ASSERT_EQ(runner.shown().size(), 2u);
    // The inner dialog closes first, so it is recorded first.
    EXPECT_EQ(runner.shown()[0].title, "内");  // recorded when it closes
}

TEST(ModalRunner, WithoutADriverTheDialogRunsItsOwnModalLoop)
{
    QDialog dialog;
    // The single shot fires inside the dialog's own exec loop and ends that loop with 3.
    QTimer::singleShot(0, &dialog, [&] { dialog.done(3); });
    EXPECT_EQ(runModal(&dialog), 3);
}
