#pragma once

class QPrinter;
class QWidget;

class PrinterDialog
{
public:
    virtual ~PrinterDialog() = default;
    // Lets the user pick a printer (or a PDF file) for the given settings; false when cancelled.
    virtual bool exec(QPrinter &printer, QWidget *parent) = 0;
};
