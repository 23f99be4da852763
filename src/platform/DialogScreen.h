#pragma once

class QDialog;

// Keeps one of the toolkit's own dialogs (printer, file) within the available area of its owner's
// screen, also when it grows while open (the printer dialog's "Options >>"), moving it as little as
// needed; the toolkit itself centres it over its owner only as it opens.
void keepDialogOnScreen(QDialog &dialog);
