#pragma once

#include "platform/PrinterDialog.h"

#include <QPageLayout>
#include <QString>

// Accepts the printer dialog with output to a PDF file, or cancels it.
class FakePrinterDialog : public PrinterDialog
{
public:
    bool accept = true;
    QString pdfPath;   // where accepted jobs are printed
    int shown = 0;
    QPageLayout::Orientation orientationShown = QPageLayout::Portrait;
    QWidget *parentShown = nullptr;

    bool exec(QPrinter &printer, QWidget *parent) override;
};
