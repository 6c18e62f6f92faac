// A master-data list prints through its 打印 menu: the preview shows the
// goods of the list and the layout is kept under the list's caption.
#include "master_window_fixture.h"

#include "frame/base/forwarders.h"
#include "frame/base/list_form.h"
#include "frame/base/print_form.h"
#include "platform/report/core/report_render.h"
#include "platform/report/report_preview.h"

#include <QDir>

namespace {

using MasterPrint = MasterWindowTest;

TEST_F(MasterPrint, GoodsListPreviewsItsRowsAndKeepsTheLayout)
{
    addGoods(data->ADOConnet);
    ForwarderHooks().ShowPrintForm = ShowPrintForm;
    QString caption, text;
    on("TfrmBase2Info", [&](QDialog& d) {
        auto& list = static_cast<TfrmListForm&>(d);
        caption = list.FormCaption;
        list.pbbPrintView->trigger();
        list.close();
    });
    on("report::ReportPreview", [&](QDialog& d) {
        text = report::reportText(static_cast<report::ReportPreview&>(d).prepared());
    });
    OpenBaseInfo(44);
    ASSERT_FALSE(caption.isEmpty());
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("Report/") + caption + QStringLiteral(".Rep"))))
        << QDir(folder.file(QStringLiteral("Report"))).entryList().join(' ').toStdString();
    for (const char* expected : {"红富士苹果", "Apple Juice", "香蕉"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(caption));
}

}  // namespace
