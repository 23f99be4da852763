#include "game/AudienceView.h"

#include "model/GameModel.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace {
const QColor Background(0x20, 0x20, 0x20);
const QColor NameColour(Qt::white);
// The mouse cursor goes once the mouse has rested this long.
constexpr int CursorRestMs = 1000;
}

AudienceView::Layout AudienceView::layoutFor(QSize size)
{
    Layout layout;
    const int width = size.width();
    const int height = size.height();
    const int margin = std::max(4, height / 40);
    // The strip holds all 24 calls in one row, as large as the width allows, at most a ninth of
    // the height: small enough to leave the screen to the picture called last.
    const int gap = std::max(2, width / 400);
    const int side =
        std::max(4, std::min(height / 9, (width - 2 * margin - (TileGrid::Count - 1) * gap) / TileGrid::Count));
    const int stripWidth = TileGrid::Count * side + (TileGrid::Count - 1) * gap;
    const int stripLeft = (width - stripWidth) / 2;
    const int stripTop = height - margin - side;
    for (int k = 0; k < TileGrid::Count; ++k)
        layout.strip[k] = QRect(stripLeft + k * (side + gap), stripTop, side, side);

    layout.namePixels = std::max(8, height / 12);
    const int nameHeight = layout.namePixels * 3 / 2;
    const int pictureSide = std::max(8, std::min(width - 2 * margin, stripTop - 2 * margin - nameHeight));
    layout.picture = QRect((width - pictureSide) / 2, margin, pictureSide, pictureSide);
    layout.name = QRect(margin, layout.picture.bottom() + 1 + margin / 2, width - 2 * margin, nameHeight);
    return layout;
}

AudienceView::AudienceView(const GameModel &game, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_game(game)
{
    setObjectName(QStringLiteral("AudienceView"));
    setWindowTitle(QStringLiteral("Marvelo"));
    setAccessibleName(QStringLiteral("Audience view of the game"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setCursor(Qt::BlankCursor);
    m_cursorTimer.setSingleShot(true);
    m_cursorTimer.setInterval(CursorRestMs);
    connect(&m_cursorTimer, &QTimer::timeout, this, &AudienceView::restCursor);
    connect(&game, &GameModel::changed, this, qOverload<>(&QWidget::update));
}

void AudienceView::showOn(QScreen *screen, bool takeFocus)
{
    // Neither setScreen nor a full-screen show moves a window across a virtual desktop of
    // several screens: the geometry does.
    setScreen(screen);
    setGeometry(screen->geometry());
    // Not only shown without activating: without a window manager, or with some, a full-screen
    // window is given the keyboard all the same, and Return would stop calling. The host closes
    // a view on the other screen with F11 in the Game Window.
    setAttribute(Qt::WA_ShowWithoutActivating, !takeFocus);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus, !takeFocus);
    showFullScreen();
    if (takeFocus) {
        raise();
        activateWindow();
    }
}

const QImage &AudienceView::scaled(const QImage &tile, int side, Scaled &cache) const
{
    const qreal ratio = devicePixelRatioF();
    if (cache.key != tile.cacheKey() || cache.side != side || cache.ratio != ratio) {
        const int pixels = qRound(side * ratio);
        cache = {tile.cacheKey(), side, ratio, TileGrid::drawnAt(tile, QSize(pixels, pixels))};
        cache.image.setDevicePixelRatio(ratio);
    }
    return cache.image;
}

void AudienceView::paintEvent(QPaintEvent *)
{
    const Layout layout = layoutFor(size());
    QPainter painter(this);
    painter.fillRect(rect(), Background);

    const GameModel::Shown &shown = m_game.shown();
    if (!shown.picture.isNull())
        painter.drawImage(layout.picture.topLeft(), scaled(shown.picture, layout.picture.width(), m_large));
    QFont font = this->font();
    font.setPixelSize(layout.namePixels);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(NameColour);
    const QString name = painter.fontMetrics().elidedText(shown.name, Qt::ElideRight, layout.name.width());
    painter.drawText(layout.name, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, name);

    const GameModel::Cells &cells = m_game.cells();
    for (int k = 0; k < TileGrid::Count; ++k) {
        if (!cells[k].picture.isNull())
            painter.drawImage(layout.strip[k].topLeft(), scaled(cells[k].picture, layout.strip[k].width(), m_strip[k]));
    }
    Q_EMIT painted();
}

void AudienceView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F11) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AudienceView::mouseMoveEvent(QMouseEvent *event)
{
    unsetCursor();
    m_cursorTimer.start();
    QWidget::mouseMoveEvent(event);
}

void AudienceView::restCursor()
{
    setCursor(Qt::BlankCursor);
}
