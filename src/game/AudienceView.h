#pragma once

#include "data/TileGrid.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <array>

class GameModel;
class QScreen;

// The game as the room sees it on a projector or a TV: the picture called last as large as the
// screen allows, its name under it in large type, and a strip of the pictures called so far in
// calling order. Nothing else: no menus, no buttons, and no mouse cursor once the mouse rests.
// It follows the game in play and changes nothing; Escape or F11 closes it.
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
    };
    static Layout layoutFor(QSize size);

    explicit AudienceView(const GameModel &game, QWidget *parent = nullptr);

    // Full screen on that screen. Where it is not the host's screen it leaves the keyboard
    // with the Game Window, so the host keeps calling with Return.
    void showOn(QScreen *screen, bool takeFocus);

Q_SIGNALS:
    // The game as it now stands is on the screen; for those who time how fast the room sees a call.
    void painted();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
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
    QTimer m_cursorTimer;
    mutable Scaled m_large;
    mutable std::array<Scaled, TileGrid::Count> m_strip;
};
