/*
 * Asks the user for one existing file of the given MIME type, starting in the user's pictures
 * folder. The dialog is run through ModalDialog.
 */
#include "platform/QtFileDialog.h"

#include "platform/DialogScreen.h"
#include "platform/FileType.h"
#include "platform/ModalDialog.h"

#include <QFileDialog>
#include <QStandardPaths>

QString QtFileDialog::openFile(QWidget *parent, const FileType &type)
{
    QWidget *owner = ModalDialog::ownerFor(parent);
    auto *dialog = new QFileDialog(owner);
    keepDialogOnScreen(*dialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setMimeTypeFilters({type.name});
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    // ModalDialog takes the dialog and deletes it when this function returns.
    ModalDialog modal(owner, dialog);
    if (modal.exec() != QDialog::Accepted)
        return {};
    const QFileDialog *answered = modal.get<QFileDialog>();
    // Null when the dialog went away with its owner during its loop. That case, like an empty
    // selection, is answered as a cancel.
    if (!answered || answered->selectedFiles().isEmpty())
        return {};
    return answered->selectedFiles().constFirst();
}
