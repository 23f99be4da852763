#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QSize>
#include <QWindow>

// Keeps a window of fixed layout within the available area of its screen. Where the window fits,
// nothing about it changes: its content is its own, at its own size. Where it does not (a small
// screen at a large scale), the content moves into a scrolling area as large as the screen
// allows, so that every control can still be reached; it moves back out once the window is on a
// screen large enough again. Followed whenever the window moves to another screen or its
// screen's available area changes. The screen is the one under the frame's top left corner,
// which a change of the window's size never moves: fitting cannot carry the window from one
// screen to another and back.
class ScreenFit : public QObject
{
    Q_OBJECT
public:
    // The fitter of a window whose layout holds the content, fixed in size, as its central part.
    static ScreenFit *keep(QWidget *window, QWidget *content);
    // The window's fitter, or null for a window that has none.
    static ScreenFit *of(const QWidget *window);

    // How much of the content fits a room that has space for a scroll bar of the given extent
    // where one is needed: the content's own size when it fits; otherwise as much as the room
    // holds with a scroll bar along each side that is cut short, and never less than a usable
    // minimum.
    static QSize visiblePart(QSize content, QSize room, int scrollBar);

    // Fits the window to the screen it is about to be shown on (with none, the one it is on).
    void fitTo(QScreen *screen = nullptr);
    // Whether the content is shown in a scrolling area because the window would not fit.
    bool scrolls() const { return !m_area.isNull(); }
    // The scrolling area while there is one.
    QScrollArea *area() const { return m_area; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ScreenFit(QWidget *window, QWidget *content);

    // The available area of the screen, less the window's frame: the room for menu bar and content.
    QSize room(QScreen *screen) const;
    // What the window adds around its content (the menu bar).
    QSize chrome() const;
    void scrollContent(QSize visible);
    void showContentWhole();
    // Moves the window as little as needed for its frame to lie within the screen's available area.
    void keepWithin(QScreen *screen);
    QScreen *screenOfCorner() const;
    QRect frameGeometry() const;
    // Refits whenever that screen's available area changes.
    void watch(QScreen *screen);
    void followWindowSystem();

    QWidget *m_window;
    QWidget *m_content;
    QPointer<QScrollArea> m_area;
    QPointer<QWindow> m_handle;
    QPointer<QScreen> m_screen;
    // The frame the window had when last kept within its screen; none yet.
    QMargins m_keptWithFrame{-1, -1, -1, -1};
    bool m_fitting = false;
};
