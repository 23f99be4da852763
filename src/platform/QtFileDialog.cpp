#include "platform/QtFileDialog.h"

#include "platform/DialogScreen.h"
#include "platform/FileType.h"

#include <QFileDialog>
#include <QStandardPaths>

QString QtFileDialog::openFile(QWidget *parent, const FileType &type)
{
    QFileDialog dialog(parent);
    keepDialogOnScreen(dialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setMimeTypeFilters({type.name});
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
