/*
 * Records the call, its parent and the page orientation, then either cancels or sends the job to a
 * PDF at pdfPath.
 */
#include "FakePrinterDialog.h"

#include <QPrinter>

bool FakePrinterDialog::exec(QPrinter &printer, QWidget *parent)
{
    ++shown;
    parentShown = parent;
    orientationShown = printer.pageLayout().orientation();
    if (!accept)
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    return true;
}
