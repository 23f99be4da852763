#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// What a printed PDF holds, read back with the poppler command-line tools.
namespace PdfReader {

struct Word
{
    QString text;
    QRectF box;   // points from the paper's top-left corner
};

struct Page
{
    QSizeF size;
    QList<Word> words;
    QString text() const;   // the words joined by single spaces
    QList<Word> wordsBelow(double y) const;
};

// Whether the tools are installed; tests that need them skip without.
bool available();
// Every page with its words; empty when the file cannot be read.
QList<Page> pages(const QString &pdfPath);
// Names of the fonts the file uses.
QStringList fonts(const QString &pdfPath);
// Page number `page` (from 1) rendered at the given resolution.
QImage render(const QString &pdfPath, int page, int dpi);

}
