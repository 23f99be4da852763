#include "platform/QtPrinterDialog.h"

#include "platform/ModalDialog.h"

#include <QPrintDialog>
#include <QPrinter>

bool QtPrinterDialog::exec(QPrinter &printer, QWidget *parent)
{
    QWidget *owner = ModalDialog::ownerFor(parent);
    ModalDialog modal(owner, new QPrintDialog(&printer, owner));
    return modal.exec() == QDialog::Accepted;
}
