/*
 * Tests ShowMsg and ShowInfo through a MessageDriver, which records every box it is asked to show
 * and answers with a fixed button, so no real box appears. The tests cover several things: the
 * buttons and icon that a flag value gives, when a message goes to the balloon hook instead of a
 * box, conversion of text and caption when Big5Mode is 1, and that paths and message arguments
 * keep their original characters. Tests that change the frame globals UseAgentMsg,
 * ShowAgentDialogHook or Big5Mode hold a FrameStateScope for their whole body.
 */
#include "charset/chinese_convert.h"
#include "frame/core/account_admin.h"
#include "frame/core/interface_state.h"
#include "frame/base/messages.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "support/frame_state.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QMessageBox>
#include <gtest/gtest.h>

using ui::MessageDriver;
namespace msg = ui::msg;

TEST(ShowMsg, ShowsTheBoxAndReturnsThePressedButton)
{
    // Every box is answered with Cancel. The OK/Cancel box returns it, but the second box is
    // expected to return IdOk, as the recorded ShowInfo box with only an OK button does.
    MessageDriver driver(MessageDriver::answer(msg::IdCancel));
    EXPECT_EQ(ShowMsg("数据删除后不可恢复，确认要删除？", "提示", 1), msg::IdCancel);
    EXPECT_EQ(ShowMsg("登录帐套出错,请新建一个帐套再试!", "提示", 32), msg::IdOk);
    ShowInfo("系统重建成功！");

    ASSERT_EQ(driver.shown().size(), 3u);
    EXPECT_EQ(driver.shown()[0].text, "数据删除后不可恢复，确认要删除？");
    // Flag 1 gives OK/Cancel with the information icon; flag 32 gives the question icon.
    EXPECT_EQ(driver.shown()[0].buttons, msg::OkCancel);
    EXPECT_EQ(driver.shown()[0].icon, msg::IconInformation);
    EXPECT_EQ(driver.shown()[1].icon, msg::IconQuestion);
    EXPECT_EQ(driver.shown()[2].text, "系统重建成功！");
    // ShowInfo supplies its own caption and an OK-only box.
    EXPECT_EQ(driver.shown()[2].caption, "提示");
    EXPECT_EQ(driver.shown()[2].buttons, msg::Ok);
    EXPECT_EQ(driver.shown()[2].result, msg::IdOk);
}

TEST(ShowMsg, BalloonAnswersOnlyWhenSwitchedOnAndInstalled)
{
    testsupport::FrameStateScope restore;
    MessageDriver driver(MessageDriver::answer(msg::IdOk));
    QString balloonText;
    int balloonFlags = -1;
    // Returns 2, a value the driver never answers, so the result tells whether the balloon or the
    // box answered.
    auto balloon = [&](const QString& text, int flags) {
        balloonText = text;
        balloonFlags = flags;
        return 2;
    };

    // The hook alone is not enough: with UseAgentMsg still off, the box is shown.
    ShowAgentDialogHook = balloon;
    EXPECT_EQ(ShowMsg("a", "提示", 1), msg::IdOk);  // switch off: the box
    UseAgentMsg = true;
    // The switch alone is not enough either: with no hook installed, the box is shown.
    ShowAgentDialogHook = nullptr;
    EXPECT_EQ(ShowMsg("b", "提示", 1), msg::IdOk);  // no balloon: the box
    EXPECT_EQ(driver.shown().size(), 2u);

    ShowAgentDialogHook = balloon;
    // With both set, ShowMsg returns the hook's value unchanged and passes the flags through, and
    // no box is added, so the count stays 2.
    EXPECT_EQ(ShowMsg("确定要退出吗？", "提示", 1), 2);
    EXPECT_EQ(balloonText, "确定要退出吗？");
    EXPECT_EQ(balloonFlags, 1);
    EXPECT_EQ(driver.shown().size(), 2u);
}

TEST(ShowMsg, TraditionalInterfaceConvertsTextAndCaption)
{
    testsupport::FrameStateScope restore;
    MessageDriver driver(MessageDriver::answer(msg::IdOk));
    // Big5Mode is still 0 here, so this first box keeps the simplified text.
    ShowMsg("进销存系统", "系统", 0);
    Big5Mode = 1;
    ShowMsg("进销存系统", "系统", 0);
    ShowInfo("进销存");
    QString balloonText;
    UseAgentMsg = true;
    ShowAgentDialogHook = [&](const QString& text, int) {
        balloonText = text;
        return 1;
    };
    // Goes to the balloon, so only three boxes are recorded; the balloon receives the converted
    // text as well.
    ShowMsg("进销存", "系统", 0);

    ASSERT_EQ(driver.shown().size(), 3u);
    EXPECT_EQ(driver.shown()[0].text, "进销存系统");
    EXPECT_EQ(driver.shown()[0].caption, "系统");
    EXPECT_EQ(driver.shown()[1].text, "進銷存系統");
    EXPECT_EQ(driver.shown()[1].caption, "系統");
    EXPECT_EQ(driver.shown()[2].text, "進銷存");
    EXPECT_EQ(balloonText, "進銷存");
}

TEST(ShowMsg, TraditionalBoxConvertsItsWordsAndButtonsButNotAPathOrName)
{
    testsupport::FrameStateScope restore;
    Big5Mode = 1;
    const QString path = QStringLiteral("Data/旧店.RDB");
    // Guards the test: if conversion left the path unchanged, keeping the path would prove
    // nothing.
    ASSERT_NE(ToTraditional(path), path);  // the file's name would change if converted
    QString text, caption;
    QStringList buttons;
    // A real QMessageBox is shown here, so its actual title, text and button captions can be read.
    ui::ModalDriver runner([&](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        ASSERT_NE(box, nullptr);
        text = box->text();
        caption = box->windowTitle();
        for (QAbstractButton* button : box->buttons())
            buttons << button->text();
        // Clicks the converted OK caption; ShowMsg must then return IdOk.
        ui::clickButton(box, QStringLiteral("確定"));
    });
    EXPECT_EQ(ShowMsg(ReplaceFileQuestion(path), "提示", msg::OkCancel), msg::IdOk);
    // The question's own words are converted around the path, and the path is inserted as it is.
    EXPECT_EQ(text, ToTraditional("文件“") + path + ToTraditional("”已存在，确认要用新账套替换它吗？"));
    EXPECT_EQ(caption, ToTraditional("提示"));
    buttons.sort();
    // Button captions are converted as well; the list is sorted because the box's button order is
    // not fixed.
    EXPECT_EQ(buttons, (QStringList{"取消", "確定"}));

    // A name given as an argument stays too, wherever it stands; an argument is
    // never searched for placeholders, and a "%" naming no argument stays.
    MessageDriver driver(MessageDriver::answer(msg::IdOk));
    ShowInfo({QStringLiteral("账套%1恢复成功！"), {QStringLiteral("旧店")}});
    // The argument holds "%1" and "%2" of its own, and they are not substituted; the "100%"
    // followed by a comma names no argument and stays literal.
    ShowInfo({QStringLiteral("已完成100%，文件%1"), {QStringLiteral("旧%1店%2")}});
    ASSERT_EQ(driver.shown().size(), 2u);
    EXPECT_EQ(driver.shown()[0].text, ToTraditional("账套") + "旧店" + ToTraditional("恢复成功！"));
    EXPECT_EQ(driver.shown()[1].text, ToTraditional("已完成100%，文件") + "旧%1店%2");
}

// An error of a set's file from the database layer (another program keeps it
// busy, it is no database) keeps its path apart: the traditional interface
// converts the words and shows the path as it is; the simplified one shows the
// layer's own text.
TEST(ShowMsg, DatabaseFileErrorsKeepTheirPathAsItIs)
{
    // The file is given 4096 bytes of 'x' so that opening it as a database fails with the layer's
    // own error.
    testsupport::FrameStateScope restore;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Data/旧店.RDB"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("Data"))));
    QFile foreign(path);
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write(QByteArray(4096, 'x'));
    foreign.close();
    ASSERT_NE(ToTraditional(path), path);

    // Placeholder that is overwritten by the error actually thrown below.
    db::DbError notADatabase(QString{});
    try {
        db::Connection connection;
        connection.open(path);
        FAIL() << "a file that is no database opened";
    } catch (const db::DbError& e) {
        notADatabase = e;
    }
    const struct {
        const char* what;
        db::DbError error;
        const char* words;
    } cases[] = {
        {"busy", db::FileInUseError(path), "数据库文件%1正在被其他程序使用，请稍后再试！"},
        {"no database", notADatabase, "数据库文件%1已损坏或不是数据库文件！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString words = QString::fromUtf8(c.words);
        MessageDriver driver(MessageDriver::answer(msg::IdOk));
        Big5Mode = 0;
        // In the simplified interface the shown text equals the layer's message, which equals the
        // words with the path filled in.
        ShowInfo(DbErrorText(c.error));
        Big5Mode = 1;
        // In the traditional interface only the words are converted; the path is filled in
        // afterwards, unconverted.
        ShowInfo(DbErrorText(c.error));
        ASSERT_EQ(driver.shown().size(), 2u);
        EXPECT_EQ(driver.shown()[0].text, c.error.message());
        EXPECT_EQ(driver.shown()[0].text, words.arg(path));
        EXPECT_EQ(driver.shown()[1].text, ToTraditional(words).arg(path));
    }
}
