#include "platform/QtPrinterDialog.h"

#include "platform/DialogScreen.h"

#include <QPrintDialog>
#include <QPrinter>

bool QtPrinterDialog::exec(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    keepDialogOnScreen(dialog);
    return dialog.exec() == QDialog::Accepted;
}
