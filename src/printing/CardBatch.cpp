#include "printing/CardBatch.h"

#include "data/Module1.h"
#include "data/prefModule.h"
#include "game/MenuMarks.h"
#include "game/Window1.h"
#include "platform/Messages.h"
#include "platform/PictureCanvas.h"
#include "platform/PrinterDialog.h"
#include "platform/Services.h"
#include "printing/CardGeneration.h"
#include "printing/CardPage.h"
#include "printing/PainterPageSurface.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>

#include <algorithm>
#include <iterator>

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

void restartGame(Window1 &window1)
{
    window1.LoadNewGameSet();
    window1.ScramblePlayArray();
    for (QLabel *label : window1.ImageName)
        label->setText(QString());
    window1.ThisPicture->removePicture();
    window1.ThisPicture->update();
}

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

Outcome print(CardLayout::Orientation orientation, Services &services, Window1 &window1, Module1 &shared,
              prefModule &prefs)
{
    prefs.CurrentGameSet = window1.ThisGameSet->text();
    if (prefs.CurrentGameSet.isEmpty()) {
        services.messages.showMessage(QApplication::activeWindow(), NoGameSetMessage);
        return Outcome::NoGameSet;
    }

    restartGame(window1);
    const CardLayout layout = CardLayout::forOrientation(orientation);
    CardThumbnails thumbnails = CardGeneration::makeThumbnails(shared.Matrix, layout.cellSize);
    CardGeneration::startArrangement(shared.OrderArray);

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Marvelo cards"));
    printer.setCreator(QStringLiteral("Marvelo"));
    if (orientation == CardLayout::Orientation::Landscape)
        printer.setPageOrientation(QPageLayout::Landscape);

    Outcome outcome = Outcome::Cancelled;
    if (services.printerDialog.exec(printer, nullptr)) {
        // The menu offers up to a hundred sheets; a larger number can only come from an edited
        // preferences file and would hold the program in this handler for hours.
        const int sheets = std::min(prefs.PrintBatchSize, std::end(MenuMarks::BatchSizes)[-1].sheets);
        // A batch size below one draws nothing, so no empty job is started either.
        outcome = sheets < 1 || printSheets(printer, layout, sheets, thumbnails, shared) ? Outcome::Printed
                                                                                         : Outcome::Failed;
    }

    window1.ScramblePlayArray();
    if (outcome == Outcome::Failed)
        services.messages.showMessage(QApplication::activeWindow(), PrintFailedMessage);
    return outcome;
}

}
