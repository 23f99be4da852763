/*
 * Runs one card print run: it stops with a message when no set is shown, otherwise restarts the
 * game, makes the thumbnails once and a starting arrangement, and asks the printer dialog. When
 * the dialog is accepted, it draws the requested sheets through a painter surface with
 * CardPage::draw, which reshuffles the shared arrangement for every card. Whatever the dialog's
 * answer, the game then gets a new call order, and only a failure is reported to the user.
 */
#include "printing/CardBatch.h"

#include "platform/Messages.h"
#include "platform/PrinterDialog.h"
#include "platform/Services.h"
#include "printing/CardGeneration.h"
#include "printing/CardPage.h"
#include "printing/PainterPageSurface.h"
#include "printing/PrintRunGame.h"

#include <QApplication>
#include <QPrinter>

namespace CardBatch {

const QString NoGameSetMessage = QStringLiteral("First, select a Game Set in the Game Window!");
const QString PrintFailedMessage =
    QStringLiteral("The cards could not be printed. Check the printer or the file you chose and try again.");

namespace {
// The whole batch is drawn inside the menu handler; a hundred sheets take a moment.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

bool printSheets(QPrinter &printer, const CardLayout &layout, int sheets, const CardThumbnails &thumbnails,
                 CallOrder &arrangement, const TileNames &names)
{
    // Held for the whole function, so the cursor is restored on every return, early failures
    // included.
    BusyCursor busy;
    PainterPageSurface surface(printer);
    if (!surface.isActive())
        return false;
    // Page breaks go between sheets, not after them: with 3 sheets the loop draws, breaks, draws,
    // breaks, draws, and finish() then ends the job.
    for (int page = 1; page <= sheets; ++page) {
        CardPage::draw(surface, layout, thumbnails, arrangement, names);
        if (page < sheets && !surface.newPage())
            return false;
    }
    return surface.finish();
}
}

Outcome print(CardLayout::Orientation orientation, Services &services, PrintRunGame &game, int sheets,
              QWidget *dialogParent)
{
    // Dialogs open where the user is looking, over the window the command was chosen in.
    QWidget *inFront = dialogParent ? dialogParent : QApplication::activeWindow();
    if (game.setInPlay().isEmpty()) {
        services.messages.showMessage(inFront, NoGameSetMessage);
        return Outcome::NoGameSet;
    }

    // The restart comes first so that the thumbnails and names below come from the set as read
    // now.
    game.restartGame();
    const CardLayout layout = CardLayout::forOrientation(orientation);
    CardThumbnails thumbnails = CardGeneration::makeThumbnails(game.tiles(), layout.cellSize);
    CallOrder arrangement;
    CardGeneration::startArrangement(arrangement);

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Marvelo cards"));
    printer.setCreator(QStringLiteral("Marvelo"));
    if (orientation == CardLayout::Orientation::Landscape)
        printer.setPageOrientation(QPageLayout::Landscape);

    Outcome outcome = Outcome::Cancelled;
    if (services.printerDialog.exec(printer, inFront)) {
        // A batch size below one draws nothing, so no empty job is started either.
        outcome = sheets < 1 || printSheets(printer, layout, sheets, thumbnails, arrangement, game.names())
                      ? Outcome::Printed
                      : Outcome::Failed;
    }

    // Reached after Cancelled, Printed and Failed alike; only the NoGameSet return skips it.
    game.newCallOrder();
    if (outcome == Outcome::Failed)
        services.messages.showMessage(inFront, PrintFailedMessage);
    return outcome;
}

}
