#include "game/AudienceView.h"

#include "model/AutoCaller.h"
#include "model/GameModel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace {
const QColor Background(0x20, 0x20, 0x20);
const QColor NameColour(Qt::white);
// A check is framed and captioned in a colour no call ever has.
const QColor CheckColour(0xff, 0xd0, 0x00);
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

    // A reviewed cell: beside the picture where the screen is wide enough, otherwise over the
    // picture's top right corner; always clearly smaller than a call.
    const int beside = width - (layout.picture.right() + 1) - 2 * margin;
    const int captionPixels = std::max(8, layout.namePixels / 2);
    const int captionHeight = captionPixels * 3 / 2;
    int checkSide = std::min(layout.picture.width() / 2, beside);
    QPoint checkTopLeft(layout.picture.right() + 1 + margin, layout.picture.top());
    if (checkSide < layout.picture.width() / 4) {
        checkSide = layout.picture.width() / 3;
        checkTopLeft = QPoint(layout.picture.right() + 1 - checkSide, layout.picture.top());
    }
    checkSide = std::max(8, checkSide);
    layout.check = QRect(checkTopLeft, QSize(checkSide, checkSide));
    // The caption may run wider than the picture, as far as the screen allows.
    const int captionWidth = std::min(width - 2 * margin, checkSide * 3 / 2);
    const int captionLeft =
        std::clamp(layout.check.center().x() - captionWidth / 2, margin, width - margin - captionWidth);
    layout.checkLabel = QRect(captionLeft, layout.check.bottom() + 1, captionWidth, captionHeight);

    // The countdown: the top left corner, out of the picture's way on a wide screen.
    layout.countdown = QRect(margin, margin, std::max(8, layout.picture.left() - 2 * margin), captionHeight);
    return layout;
}

QString AudienceView::checkCaption(const QString &name)
{
    return QStringLiteral("Check: ") + name;
}

AudienceView::AudienceView(const GameModel &game, const AutoCaller *pace, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_game(game)
    , m_pace(pace)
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
    if (pace)
        connect(pace, &AutoCaller::changed, this, qOverload<>(&QWidget::update));
}

void AudienceView::showOn(QScreen *screen, bool onHostScreen)
{
    m_takesCalls = onHostScreen;
    const bool takeFocus = onHostScreen;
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

    // Only a call is shown as a call: the last one stays large whatever the host looks at.
    const GameModel::Shown &call = m_game.lastCall();
    if (!call.picture.isNull())
        painter.drawImage(layout.picture.topLeft(), scaled(call.picture, layout.picture.width(), m_large));
    QFont font = this->font();
    font.setPixelSize(layout.namePixels);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(NameColour);
    const QString name = painter.fontMetrics().elidedText(call.name, Qt::ElideRight, layout.name.width());
    painter.drawText(layout.name, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, name);

    const GameModel::Cells &cells = m_game.cells();
    for (int k = 0; k < TileGrid::Count; ++k) {
        if (!cells[k].picture.isNull())
            painter.drawImage(layout.strip[k].topLeft(), scaled(cells[k].picture, layout.strip[k].width(), m_strip[k]));
    }

    QFont small = font;
    small.setPixelSize(std::max(8, layout.namePixels / 2));
    painter.setFont(small);
    const GameModel::Shown &shown = m_game.shown();
    if (shown.review && !shown.picture.isNull()) {
        painter.drawImage(layout.check.topLeft(), scaled(shown.picture, layout.check.width(), m_check));
        const int frame = std::max(3, layout.check.width() / 40);
        painter.setPen(QPen(CheckColour, frame, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(layout.check.adjusted(-frame / 2, -frame / 2, frame / 2, frame / 2));
        // Over the picture, where the screen is too narrow to put it beside, the caption still reads.
        painter.fillRect(layout.checkLabel, Background);
        painter.setPen(CheckColour);
        const QString caption =
            painter.fontMetrics().elidedText(checkCaption(shown.name), Qt::ElideRight, layout.checkLabel.width());
        painter.drawText(layout.checkLabel, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, caption);
    }

    if (m_pace && m_pace->isRunning()) {
        painter.setPen(NameColour);
        const QString text = m_pace->isPaused() ? QStringLiteral("Paused")
                                                : QStringLiteral("Next call in %1 s").arg(m_pace->secondsLeft());
        painter.drawText(layout.countdown, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         painter.fontMetrics().elidedText(text, Qt::ElideRight, layout.countdown.width()));
    }
    Q_EMIT painted();
}

void AudienceView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_F11:
        close();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_PageDown:
    case Qt::Key_Right:
        // A presenter remote sends Page Down or Right for "next".
        if (m_takesCalls && !event->isAutoRepeat()) {
            Q_EMIT callRequested();
            return;
        }
        break;
    case Qt::Key_Space:
        if (m_takesCalls && !event->isAutoRepeat()) {
            Q_EMIT spacePressed();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void AudienceView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        Q_EMIT menuRequested(event->globalPosition().toPoint());
        return;
    }
    if (event->button() == Qt::LeftButton && m_takesCalls) {
        Q_EMIT callRequested();
        return;
    }
    QWidget::mousePressEvent(event);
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
