#pragma once

#include "printing/CardLayout.h"

#include <QString>

class PrintRunGame;
class QWidget;
struct Services;

// A print run of "Print Card Batch (Portrait)" or "Print Card Batch (Landscape)": restarts
// the game on the set the Game Window shows, asks the printer dialog, prints that many sheets
// of freshly arranged cards, and leaves the game a fresh call order. The cards are arranged in
// an order of their own; the game's is never touched but to start it afresh.
namespace CardBatch {
extern const QString NoGameSetMessage;
extern const QString PrintFailedMessage;

enum class Outcome {
    NoGameSet,   // nothing shown in the Game Window: the message, and nothing else changed
    Cancelled,   // the printer dialog was cancelled
    Printed,     // every sheet was drawn and the job completed (none when the batch size is below 1)
    Failed,      // the printer could not be opened or the job failed; the user was told
};

// The printer dialog and any message open over dialogParent, the window the command came from
// (the active window when none is given).
Outcome print(CardLayout::Orientation orientation, Services &services, PrintRunGame &game, int sheets,
              QWidget *dialogParent = nullptr);
}
