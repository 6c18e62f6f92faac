// Qt's own dialogs in the interface's characters.
#include "platform/ui/qt_translations.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

struct DialogTexts {
    QString lookIn;
    QString fileName;
    QString accept;
    QString cancel;
};

// The texts of Qt's own file dialog (not the desktop's) as it opens to save.
DialogTexts fileDialogTexts()
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    auto label = [&](const char* name) {
        auto* l = dialog.findChild<QLabel*>(QLatin1String(name));
        return l ? l->text() : QString();
    };
    return {label("lookInLabel"), label("fileNameLabel"),
            box && box->button(QDialogButtonBox::Save) ? box->button(QDialogButtonBox::Save)->text() : QString(),
            box && box->button(QDialogButtonBox::Cancel) ? box->button(QDialogButtonBox::Cancel)->text() : QString()};
}

class QtTranslations : public ::testing::Test {
protected:
    void TearDown() override { ui::removeQtTranslations(); }
};

TEST_F(QtTranslations, FileDialogSpeaksTheInterfacesCharacters)
{
    const struct {
        const char* name;
        bool traditional;
        const char* lookIn;
        const char* fileName;
        const char* accept;
        const char* cancel;
    } cases[] = {
        {"simplified", false, "查找范围：", "文件名称(&N)：", "保存(&S)", "取消"},
        {"traditional", true, "尋找於：", "檔名(&N)：", "儲存(&S)", "取消"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ui::installQtTranslations(c.traditional));
        const DialogTexts texts = fileDialogTexts();
        EXPECT_EQ(texts.lookIn, QString::fromUtf8(c.lookIn));
        EXPECT_EQ(texts.fileName, QString::fromUtf8(c.fileName));
        EXPECT_EQ(texts.accept, QString::fromUtf8(c.accept));
        EXPECT_EQ(texts.cancel, QString::fromUtf8(c.cancel));
    }
    ui::removeQtTranslations();
    const DialogTexts english = fileDialogTexts();
    EXPECT_EQ(english.lookIn, QStringLiteral("Look in:"));
    EXPECT_EQ(english.cancel, QStringLiteral("Cancel"));
}

}  // namespace
