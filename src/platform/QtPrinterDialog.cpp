/*
 * Shows Qt's print dialog for the given printer through ModalDialog, kept on screen, and reports
 * only an accepted dialog as true.
 */
#include "platform/QtPrinterDialog.h"

#include "platform/DialogScreen.h"
#include "platform/ModalDialog.h"

#include <QPrintDialog>
#include <QPrinter>

bool QtPrinterDialog::exec(QPrinter &printer, QWidget *parent)
{
    QWidget *owner = ModalDialog::ownerFor(parent);
    auto *dialog = new QPrintDialog(&printer, owner);
    keepDialogOnScreen(*dialog);
    ModalDialog modal(owner, dialog);
    // Rejecting or losing the dialog reads as false.
    return modal.exec() == QDialog::Accepted;
}
