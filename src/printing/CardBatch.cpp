#include "printing/CardBatch.h"

#include "data/Module1.h"
#include "data/prefModule.h"
#include "platform/Messages.h"
#include "platform/PrinterDialog.h"
#include "platform/Services.h"
#include "printing/CardGeneration.h"
#include "printing/CardPage.h"
#include "printing/PainterPageSurface.h"
#include "printing/PrintRunGame.h"

#include <QApplication>
#include <QPrinter>

#include <algorithm>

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
                 Module1 &shared)
{
    BusyCursor busy;
    PainterPageSurface surface(printer);
    if (!surface.isActive())
        return false;
    for (int page = 1; page <= sheets; ++page) {
        CardPage::draw(surface, layout, thumbnails, shared.OrderArray, shared.MatrixNames);
        if (page < sheets && !surface.newPage())
            return false;
    }
    return surface.finish();
}
}

Outcome print(CardLayout::Orientation orientation, Services &services, PrintRunGame &game, Module1 &shared,
              prefModule &prefs, int maxSheets, QWidget *dialogParent)
{
    // Dialogs open where the user is looking, over the window the command was chosen in.
    QWidget *inFront = dialogParent ? dialogParent : QApplication::activeWindow();
    prefs.CurrentGameSet = game.setInPlay();
    if (prefs.CurrentGameSet.isEmpty()) {
        services.messages.showMessage(inFront, NoGameSetMessage);
        return Outcome::NoGameSet;
    }

    game.restartGame();
    const CardLayout layout = CardLayout::forOrientation(orientation);
    CardThumbnails thumbnails = CardGeneration::makeThumbnails(shared.Matrix, layout.cellSize);
    CardGeneration::startArrangement(shared.OrderArray);

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Marvelo cards"));
    printer.setCreator(QStringLiteral("Marvelo"));
    if (orientation == CardLayout::Orientation::Landscape)
        printer.setPageOrientation(QPageLayout::Landscape);

    Outcome outcome = Outcome::Cancelled;
    if (services.printerDialog.exec(printer, inFront)) {
        // The menu offers up to a hundred sheets; a larger number can only come from an edited
        // preferences file and would hold the program in this handler for hours.
        const int sheets = std::min(prefs.PrintBatchSize, maxSheets);
        // A batch size below one draws nothing, so no empty job is started either.
        outcome =
            sheets < 1 || printSheets(printer, layout, sheets, thumbnails, shared) ? Outcome::Printed : Outcome::Failed;
    }

    game.newCallOrder();
    if (outcome == Outcome::Failed)
        services.messages.showMessage(inFront, PrintFailedMessage);
    return outcome;
}

}
