#pragma once

#include "data/TileGrid.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <array>

class AutoCaller;
class GameModel;
class QScreen;

// The game as the room sees it on a projector or a TV: the picture called last as large as the
// screen allows, its name under it in large type, and a strip of the pictures called so far in
// calling order. A cell the host reviews appears beside it, smaller and marked as a check, so
// that the room never takes it for a call; while calls come at a set pace, the seconds to the
// next one. No buttons, and no mouse cursor once the mouse rests. Escape or F11 closes it.
//
// On the host's own screen (one screen, or a mirrored projector) it also takes the keys a host
// calls with, since the Game Window is out of sight: Return, Space, Page Down, Right and a
// click ask for the next call. On a screen of its own it leaves the keyboard to the Game Window.
class AudienceView : public QWidget
{
    Q_OBJECT
public:
    // Where each part goes on a view of that size.
    struct Layout
    {
        QRect picture;   // a square
        QRect name;
        int namePixels = 0;
        std::array<QRect, TileGrid::Count> strip;   // the square of each call, in calling order
        QRect check;                                // a square for a reviewed cell
        QRect checkLabel;                           // its caption, under it
        QRect countdown;                            // the seconds to the next call at a set pace
    };
    static Layout layoutFor(QSize size);
    // The caption of a reviewed cell.
    static QString checkCaption(const QString &name);

    explicit AudienceView(const GameModel &game, const AutoCaller *pace = nullptr, QWidget *parent = nullptr);

    // Full screen on that screen. Where it is not the host's screen it leaves the keyboard
    // with the Game Window, so the host keeps calling with Return there.
    void showOn(QScreen *screen, bool onHostScreen);
    // Whether the host's keys and clicks reach it.
    bool takesCalls() const { return m_takesCalls; }

Q_SIGNALS:
    // The game as it now stands is on the screen; for those who time how fast the room sees a call.
    void painted();
    // On the host's screen: Return, Page Down, Right or a click, as "Call" would be pressed.
    void callRequested();
    // On the host's screen: Space, which calls, or pauses and resumes calling at a set pace.
    void spacePressed();
    // A right-click: the menu of paces, at that point of the screen.
    void menuRequested(const QPoint &globalPosition);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // A tile smoothly scaled to the device pixels of a square of that side, kept until the tile,
    // the side or the screen changes.
    struct Scaled
    {
        qint64 key = 0;
        int side = 0;
        qreal ratio = 0;
        QImage image;
    };
    const QImage &scaled(const QImage &tile, int side, Scaled &cache) const;
    void restCursor();

    const GameModel &m_game;
    const AutoCaller *m_pace = nullptr;
    bool m_takesCalls = false;
    QTimer m_cursorTimer;
    mutable Scaled m_large;
    mutable Scaled m_check;
    mutable std::array<Scaled, TileGrid::Count> m_strip;
};
