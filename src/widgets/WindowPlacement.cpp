#include "widgets/WindowPlacement.h"

#include <QGuiApplication>

bool windowPositionsAreKnown()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
