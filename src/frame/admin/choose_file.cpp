/*
 * Wraps QFileDialog for the administration windows and creates the browse-button path edits that
 * their pages use.
 */
#include "frame/admin/choose_file.h"

#include "platform/ui/cell_editors.h"
#include "platform/ui/modal_runner.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

QString ChooseFile(QWidget* Parent, bool Save, const QString& Filter, const QString& Start)
{
    QFileDialog dialog(Parent);
    dialog.setObjectName(Save ? QStringLiteral("SaveFileDialog") : QStringLiteral("OpenDlg"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!Filter.isEmpty())
        dialog.setNameFilter(Filter);
    if (Save)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Save always selects Start as the file; open selects it only if it names an existing file,
    // and otherwise uses a non-empty Start as the folder.
    if (Save || QFileInfo(Start).isFile())
        dialog.selectFile(Start);
    else if (!Start.isEmpty())
        dialog.setDirectory(Start);
    // Cancelling or choosing nothing gives an empty string, which callers read as "keep the
    // current text".
    if (ui::runModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

ui::ButtonEdit* NewPathEdit(QWidget* Parent, const char* Name)
{
    auto* edit = new ui::ButtonEdit(Parent);
    edit->setObjectName(QLatin1String(Name));
    // The inner text box is named with the suffix "Text": "edtBackup" gives "edtBackupText".
    edit->lineEdit()->setObjectName(QLatin1String(Name) + QStringLiteral("Text"));
    return edit;
}
