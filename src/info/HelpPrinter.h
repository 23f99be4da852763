#pragma once

#include <QString>

#include <functional>

class Help;
class QDateTime;
class QPagedPaintDevice;
class QTextDocument;
class QWidget;
struct Services;

// Prints the help text: portrait, blocks of 492 by 672 points at (36, 36) that continue each
// other, and on every page a footer with the page number and one time stamp for the whole job.
// The Help window is closed at the end in every case, a cancelled printer dialog included.
class HelpPrinter
{
public:
    // helpWindow returns the Help window, making it when there is none (which applies the
    // emphasis); closeHelpWindow closes it if it exists and makes none.
    HelpPrinter(Services &services, std::function<Help &()> helpWindow, std::function<void()> closeHelpWindow);

    // The whole command; dialogParent is the window the printer dialog belongs to, if any.
    void print(QWidget *dialogParent = nullptr);

    // Short time, ", ", short date, in the user's formats.
    static QString timeStamp(const QDateTime &now);
    // Draws the text and the footers on the device, whose painting must not have begun yet;
    // returns the number of pages drawn, or 0 when the device cannot be painted on.
    static int printPages(QPagedPaintDevice &device, const QTextDocument &text, const QString &stamp);

    static constexpr double BlockLeft = 36;
    static constexpr double BlockTop = 36;
    static constexpr double BlockWidth = 540 - 48;
    static constexpr double BlockHeight = 720 - 48;
    static constexpr double FooterBaseline = 720;
    static constexpr double PageLabelLeft = 40;
    static constexpr double StampLeft = 100;

private:
    Services &m_services;
    std::function<Help &()> m_helpWindow;
    std::function<void()> m_closeHelpWindow;
};
