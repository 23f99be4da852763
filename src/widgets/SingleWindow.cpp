#include "widgets/SingleWindow.h"

void bringToFront(QWidget &window)
{
    window.show();
    window.raise();
    window.activateWindow();
}
