#include "platform/QtPrinterDialog.h"

#include <QPrintDialog>
#include <QPrinter>

bool QtPrinterDialog::exec(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}
