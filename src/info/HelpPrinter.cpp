#include "info/HelpPrinter.h"

#include "info/Help.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/PrinterDialog.h"
#include "platform/Services.h"

#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <memory>

HelpPrinter::HelpPrinter(Services &services, std::function<Help &()> helpWindow, std::function<void()> closeHelpWindow)
    : m_services(services)
    , m_helpWindow(std::move(helpWindow))
    , m_closeHelpWindow(std::move(closeHelpWindow))
{
}

void HelpPrinter::print(QWidget *dialogParent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Portrait);
    // The layout is made for a drawing surface of 540 by 720 points: a letter page less
    // half-inch margins.
    printer.setPageMargins(QMarginsF(36, 36, 36, 36), QPageLayout::Point);
    // Taken before the dialog, so a job shows when it was asked for on every one of its pages.
    const QString stamp = timeStamp(m_services.clock.now());
    if (m_services.printerDialog.exec(printer, dialogParent)) {
        const Help &help = m_helpWindow();
        if (printPages(printer, *help.TextArea1->document(), stamp) == 0)
            m_services.messages.showMessage(dialogParent, QStringLiteral("The help text could not be printed."));
    }
    m_closeHelpWindow();
}

namespace {
// The layout never splits a line between two blocks, so every line belongs to exactly one;
// drawing only those lines, rather than clipping all of them, keeps text hidden by the clip
// out of the printed file, where a search or a copy would find it twice.
void drawLinesOfBlock(QPainter &painter, const QTextDocument &document, int block, double blockHeight)
{
    const double top = block * blockHeight;
    const double bottom = top + blockHeight;
    for (QTextBlock paragraph = document.begin(); paragraph.isValid(); paragraph = paragraph.next()) {
        const QTextLayout *layout = paragraph.layout();
        const QPointF origin = layout->position();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const double lineTop = origin.y() + line.y();
            // A small tolerance for rounding where a line was moved to the top of a block.
            if (lineTop >= top - 0.5 && lineTop < bottom - 0.5)
                line.draw(&painter, origin);
        }
    }
}
}

QString HelpPrinter::timeStamp(const QDateTime &now)
{
    const QLocale locale;
    return locale.toString(now.time(), QLocale::ShortFormat) + QStringLiteral(", ")
           + locale.toString(now.date(), QLocale::ShortFormat);
}

int HelpPrinter::printPages(QPagedPaintDevice &device, const QTextDocument &text, const QString &stamp)
{
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    // All measures are points; the device counts in its own dots.
    const double sx = device.logicalDpiX() / 72.0;
    const double sy = device.logicalDpiY() / 72.0;

    // Laid out on the device itself, so the text has the sizes it was given in points; each
    // page of the layout is one block, and no line is split between two blocks.
    const std::unique_ptr<QTextDocument> body(text.clone());
    body->documentLayout()->setPaintDevice(&device);
    body->setDocumentMargin(0);
    body->setPageSize(QSizeF(BlockWidth * sx, BlockHeight * sy));
    const int blocks = body->isEmpty() ? 0 : body->pageCount();

    QFont courier(QStringLiteral("Courier"));
    courier.setPointSizeF(10);
    courier.setBold(true);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(10);
    painter.setPen(Qt::black);
    painter.setFont(courier);

    const auto drawFooter = [&](int page) {
        painter.setFont(arial);
        painter.drawText(QPointF(PageLabelLeft * sx, FooterBaseline * sy), QStringLiteral("page %1").arg(page));
        painter.drawText(QPointF(StampLeft * sx, FooterBaseline * sy), stamp);
        painter.setFont(courier);
    };

    const double blockHeight = body->pageSize().height();
    int page = 1;
    for (int block = 0; block < blocks; ++block) {
        painter.save();
        painter.translate(BlockLeft * sx, BlockTop * sy - block * blockHeight);
        drawLinesOfBlock(painter, *body, block, blockHeight);
        painter.restore();
        if (block + 1 < blocks) {
            drawFooter(page);
            if (!device.newPage())
                break;
            ++page;
        }
    }
    drawFooter(page);
    painter.end();
    return page;
}
