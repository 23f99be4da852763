/*
 * Qt implementation of PrinterDialog: one modal print dialog per call.
 */
#pragma once

#include "platform/PrinterDialog.h"

class QtPrinterDialog : public PrinterDialog
{
public:
    bool exec(QPrinter &printer, QWidget *parent) override;
};
