/*
 * Tests showMessage and the code it returns. A style integer is decoded into buttons, an icon and
 * the allowed button codes. A MessageDriver given a handler answers each box without showing it
 * and records it as a ShownMessage. Drivers nest, and the inner one wins while it lives. A
 * MessageDriver without a handler only records, so the real QMessageBox is built and can be handed
 * to a ModalDriver or run in its own exec loop. runGuarded turns an escaping exception into an
 * error box.
 */
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace ui;

namespace {

// Sorted so that comparisons do not depend on the order in which the box lays out its buttons.
QStringList buttonTexts(const QMessageBox& box)
{
    QStringList texts;
    for (QAbstractButton* button : box.buttons())
        texts << button->text();
    texts.sort();
    return texts;
}

}  // namespace

TEST(MessageService, StyleDecodesToButtonsAndIcon)
{
    struct Case {
        int style;
        int buttons;
        int icon;
        std::vector<int> codes;
    };
    // In the table, the low values choose the buttons and 16, 32, 48 and 64 choose the icon. For
    // example, 52 = 48 + 4 gives Yes/No with the warning icon, and 33 = 32 + 1 gives OK/Cancel
    // with the question icon. 2 falls back to a single OK button.
    const Case cases[] = {
        {0, msg::Ok, msg::IconInformation, {msg::IdOk}},
        {1, msg::OkCancel, msg::IconInformation, {msg::IdOk, msg::IdCancel}},
        {3, msg::YesNoCancel, msg::IconInformation, {msg::IdYes, msg::IdNo, msg::IdCancel}},
        {4, msg::YesNo, msg::IconInformation, {msg::IdYes, msg::IdNo}},
        {2, msg::Ok, msg::IconInformation, {msg::IdOk}},    // abort/retry/ignore is not offered
        {16, msg::Ok, msg::IconError, {msg::IdOk}},
        {33, msg::OkCancel, msg::IconQuestion, {msg::IdOk, msg::IdCancel}},
        {52, msg::YesNo, msg::IconWarning, {msg::IdYes, msg::IdNo}},
        {64 + 3, msg::YesNoCancel, msg::IconInformation, {msg::IdYes, msg::IdNo, msg::IdCancel}},
        {16 + 64, msg::Ok, msg::IconInformation, {msg::IdOk}},  // no single icon named
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(messageButtons(c.style), c.buttons);
        EXPECT_EQ(messageIcon(c.style), c.icon);
        EXPECT_EQ(buttonCodes(c.style), c.codes);
    }
}

TEST(MessageService, HandlerAnswersAndEveryMessageIsRecorded)
{
    // The handler gets each ShownMessage and returns the code of the button it presses: here No
    // for a Yes/No box and OK for any other.
    MessageDriver driver([](const ShownMessage& m) { return m.buttons == msg::YesNo ? msg::IdNo : msg::IdOk; });
    // Button and icon constants are added into one style value and decoded as in the table above.
    EXPECT_EQ(showMessage("删除？", "提示", msg::YesNo + msg::IconQuestion), msg::IdNo);
    EXPECT_EQ(showMessage("好了", "完成", 0), msg::IdOk);
    ASSERT_EQ(driver.shown().size(), 2u);
    EXPECT_EQ(driver.shown()[0].text, "删除？");
    EXPECT_EQ(driver.shown()[0].caption, "提示");
    EXPECT_EQ(driver.shown()[0].buttons, msg::YesNo);
    EXPECT_EQ(driver.shown()[0].icon, msg::IconQuestion);
    EXPECT_EQ(driver.shown()[0].result, msg::IdNo);
    EXPECT_EQ(driver.shown()[1].icon, msg::IconInformation);

    // A handler must press a button the box shows.
    driver.setHandler([](const ShownMessage&) { return msg::IdCancel; });
    // A Yes/No box has no Cancel button, so a handler that answers Cancel makes showMessage throw
    // logic_error instead of returning that code.
    EXPECT_THROW(showMessage("x", "y", msg::YesNo), std::logic_error);
    // With the handler built by answer, asking for a button the box lacks does not throw: the next
    // line shows a Yes/No box answered Yes.
    driver.setHandler(MessageDriver::answer(msg::IdCancel));
    EXPECT_EQ(showMessage("x", "y", msg::YesNo), msg::IdYes);
    EXPECT_EQ(showMessage("x", "y", msg::YesNoCancel), msg::IdCancel);
}

TEST(MessageService, NestedDriversRestoreThePreviousOne)
{
    MessageDriver outer(MessageDriver::answer(msg::IdOk));
    {
        // While the inner driver exists it answers and records; after it is destroyed the outer
        // one answers again, and each driver records only the boxes it handled.
        MessageDriver inner(MessageDriver::answer(msg::IdCancel));
        EXPECT_EQ(showMessage("a", "b", msg::OkCancel), msg::IdCancel);
        EXPECT_EQ(inner.shown().size(), 1u);
    }
    EXPECT_EQ(showMessage("a", "b", msg::OkCancel), msg::IdOk);
    EXPECT_EQ(outer.shown().size(), 1u);
}

// The real box, handed over by the modal runner: its texts, icon and Chinese
// buttons, and the code of each button pressed.
TEST(MessageService, RealBoxShowsTheCallersButtonsAndReturnsTheirCodes)
{
    struct Case {
        int style;
        QStringList texts;  // sorted
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {0, {"确定"}, QMessageBox::Information},
        {1 + 16, {"取消", "确定"}, QMessageBox::Critical},
        {3 + 32, {"取消", "否", "是"}, QMessageBox::Question},
        {4 + 48, {"否", "是"}, QMessageBox::Warning},
    };
    // Maps each button caption to the code that showMessage must return when that button is
    // pressed.
    const std::map<QString, int> codeOf = {
        {"确定", msg::IdOk}, {"取消", msg::IdCancel}, {"是", msg::IdYes}, {"否", msg::IdNo}};

    for (const Case& c : cases) {
        for (const QString& press : c.texts) {
            SCOPED_TRACE((QString::number(c.style) + " " + press).toStdString());
            // With no handler this driver only records, so the real box is built and passed to the
            // ModalDriver below.
            MessageDriver recorder;
            int boxes = 0;
            ModalDriver runner([&](QDialog& dialog) {
                ++boxes;
                auto* box = qobject_cast<QMessageBox*>(&dialog);
                ASSERT_NE(box, nullptr);
                EXPECT_TRUE(box->isVisible());
                EXPECT_EQ(box->windowTitle(), "标题");
                // The caller's \r line break is shown in the box as \n, while the record keeps the
                // text as passed.
                EXPECT_EQ(box->text(), "第一行\n第二行");
                EXPECT_EQ(box->icon(), c.icon);
                EXPECT_EQ(buttonTexts(*box), c.texts);
                // Pressing the button closes the box, so showMessage can return that button's
                // code.
                EXPECT_TRUE(clickButton(box, press));
            });
            EXPECT_EQ(showMessage("第一行\r第二行", "标题", c.style), codeOf.at(press));
            EXPECT_EQ(boxes, 1);
            ASSERT_EQ(recorder.shown().size(), 1u);
            EXPECT_EQ(recorder.shown()[0].text, "第一行\r第二行");
            EXPECT_EQ(recorder.shown()[0].result, codeOf.at(press));
        }
    }
}

TEST(MessageService, EscOrRejectGivesCancelOkOrNo)
{
    const std::pair<int, int> cases[] = {{msg::Ok, msg::IdOk},
                                         {msg::OkCancel, msg::IdCancel},
                                         {msg::YesNoCancel, msg::IdCancel},
                                         {msg::YesNo, msg::IdNo}};
    // Escape must close the box. The expected codes show that Esc gives Cancel where the box has
    // it, No for Yes/No and OK for a box with only OK.
    ModalDriver runner([&](QDialog& dialog) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &esc);
        EXPECT_FALSE(dialog.isVisible());
    });
    for (const auto& [style, code] : cases)
        EXPECT_EQ(showMessage("t", "c", style), code) << style;

    // Calling reject directly gives the same codes as Esc.
    runner.setHandler([](QDialog& dialog) { dialog.reject(); });
    for (const auto& [style, code] : cases)
        EXPECT_EQ(showMessage("t", "c", style), code) << style;
}

// The box run by exec() in a real modal loop, answered from a timer.
TEST(MessageService, RealBoxRunsModallyWithoutADriver)
{
    MessageDriver recorder;
    QString seenText;
    QTimer timer;
    timer.setInterval(10);
    // exec() blocks until a button closes the box, so a timer firing every 10 ms looks for the
    // active modal box and presses its Cancel caption.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seenText = box->text();
            clickButton(box, "取消");
        }
    });
    timer.start();
    EXPECT_EQ(showMessage("要继续吗？", "提示", msg::OkCancel), msg::IdCancel);
    EXPECT_EQ(seenText, "要继续吗？");
    ASSERT_EQ(recorder.shown().size(), 1u);
    EXPECT_EQ(recorder.shown()[0].result, msg::IdCancel);
}

TEST(MessageService, ErrorsEscapingAnActionReachTheErrorBox)
{
    MessageDriver driver(MessageDriver::answer(msg::IdOk));
    // runGuarded returns true when the action finishes and false when it throws.
    EXPECT_TRUE(runGuarded([] {}));
    EXPECT_FALSE(runGuarded([] { throw std::runtime_error(QString("账套文件已损坏").toStdString()); }));
    ASSERT_EQ(driver.shown().size(), 1u);
    EXPECT_EQ(driver.shown()[0].text, "账套文件已损坏");
    // The error box takes the application display name as its caption and has one OK button and
    // the error icon.
    EXPECT_EQ(driver.shown()[0].caption, QGuiApplication::applicationDisplayName());
    EXPECT_EQ(driver.shown()[0].buttons, msg::Ok);
    EXPECT_EQ(driver.shown()[0].icon, msg::IconError);
}
