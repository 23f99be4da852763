#include "widgets/ScreenFit.h"

#include "widgets/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {
// How long a window manager takes to settle a window it has just framed.
constexpr int SettleTime = 250;

// The keyboard focus inside the content, which moving the content into or out of the scrolling
// area would otherwise take away.
class KeptFocus
{
public:
    KeptFocus(QWidget *window, QWidget *content)
        : m_focus(window->focusWidget())
    {
        if (m_focus && !content->isAncestorOf(m_focus))
            m_focus = nullptr;
    }
    ~KeptFocus()
    {
        if (m_focus)
            m_focus->setFocus(Qt::OtherFocusReason);
    }
    KeptFocus(const KeptFocus &) = delete;
    KeptFocus &operator=(const KeptFocus &) = delete;

private:
    QPointer<QWidget> m_focus;
};

QMargins frameOf(const QWindow *handle)
{
    const QMargins margins = handle ? handle->frameMargins() : QMargins();
    // While a window manager puts its frame around the window, the X11 platform may report
    // margins made of the window's own size, negative: not yet a frame.
    if (margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0)
        return {};
    return margins;
}

QMargins frameOf(const QWidget *window)
{
    return frameOf(window->windowHandle());
}

// The frame a window will get: its own once it is on the screen; before that, the frame the
// window manager gave the program's other windows, which it draws alike.
QMargins expectedFrameOf(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    if (handle && handle->isVisible())
        return frameOf(handle);
    for (const QWindow *other : QGuiApplication::topLevelWindows()) {
        if (other != handle && other->isVisible() && other->type() != Qt::Popup && other->type() != Qt::ToolTip
            && !frameOf(other).isNull())
            return frameOf(other);
    }
    return frameOf(handle);
}
}

ScreenFit *ScreenFit::keep(QWidget *window, QWidget *content)
{
    auto *fit = new ScreenFit(window, content);
    window->installEventFilter(fit);
    return fit;
}

ScreenFit *ScreenFit::of(const QWidget *window)
{
    return window ? window->findChild<ScreenFit *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

ScreenFit::ScreenFit(QWidget *window, QWidget *content)
    : QObject(window)
    , m_window(window)
    , m_content(content)
{
    setObjectName(QStringLiteral("ScreenFit"));
}

QSize ScreenFit::visiblePart(QSize content, QSize room, int scrollBar)
{
    if (content.width() <= room.width() && content.height() <= room.height())
        return content;
    QSize visible = content.boundedTo(room);
    // A side cut short gets a scroll bar along the other side, which needs room of its own; that
    // may cut the other side short in turn.
    for (int round = 0; round < 2; ++round) {
        if (visible.width() < content.width())
            visible.setHeight(std::min(content.height() + scrollBar, room.height()));
        if (visible.height() < content.height())
            visible.setWidth(std::min(content.width() + scrollBar, room.width()));
    }
    // However small the screen, both scroll bars and some content stay usable.
    return visible.expandedTo(QSize(4 * scrollBar, 4 * scrollBar));
}

QSize ScreenFit::room(QScreen *screen) const
{
    return screen->availableGeometry().size().shrunkBy(expectedFrameOf(m_window));
}

QSize ScreenFit::chrome() const
{
    const QSize central = m_area ? m_area->size() : m_content->minimumSize();
    return m_window->sizeHint() - central;
}

void ScreenFit::fitTo(QScreen *screen)
{
    if (!screen)
        screen = screenOfCorner();
    if (!screen)
        return;
    watch(screen);
    // The window's own resizing below is not a move of the user's to follow.
    const QScopedValueRollback<bool> fitting(m_fitting, true);
    const QSize whole = m_content->minimumSize();
    const int scrollBar = m_window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_window);
    // A narrower window may wrap its menu bar onto more rows, which leaves less room for the
    // content: measured again until it settles.
    for (int round = 0; round < 3; ++round) {
        const QSize visible = visiblePart(whole, room(screen) - chrome(), scrollBar);
        if (visible == whole) {
            showContentWhole();
            return;
        }
        if (m_area && m_area->size() == visible)
            return;
        scrollContent(visible);
    }
}

void ScreenFit::scrollContent(QSize visible)
{
    if (!m_area) {
        const KeptFocus focus(m_window, m_content);
        auto *area = new QScrollArea(m_window);
        area->setObjectName(QStringLiteral("ScreenFitArea"));
        area->setAccessibleName(m_window->windowTitle());
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(false);
        area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The controls take the keyboard, not the area; the area brings each into view as it does.
        area->setFocusPolicy(Qt::NoFocus);
        const bool filled = m_content->autoFillBackground();
        if (auto *main = qobject_cast<QMainWindow *>(m_window)) {
            main->takeCentralWidget();
            area->setWidget(m_content);
            main->setCentralWidget(area);
        } else if (QLayout *layout = m_window->layout()) {
            delete layout->replaceWidget(m_content, area);
            area->setWidget(m_content);
        }
        // The area paints the content's background itself; the content keeps its own way of painting.
        m_content->setAutoFillBackground(filled);
        area->show();
        m_area = area;
    }
    m_area->setFixedSize(visible);
    if (QLayout *layout = m_window->layout())
        layout->activate();
}

void ScreenFit::showContentWhole()
{
    if (!m_area)
        return;
    const KeptFocus focus(m_window, m_content);
    QScrollArea *area = m_area;
    m_area = nullptr;
    area->takeWidget();
    if (auto *main = qobject_cast<QMainWindow *>(m_window)) {
        main->takeCentralWidget();
        main->setCentralWidget(m_content);
    } else if (QLayout *layout = m_window->layout()) {
        delete layout->replaceWidget(area, m_content);
    }
    m_content->show();
    area->hide();
    area->deleteLater();
    if (QLayout *layout = m_window->layout())
        layout->activate();
}

void ScreenFit::keepWithin(QScreen *screen)
{
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect frame = frameGeometry();
    QWindow *handle = m_window->windowHandle();
    const QPoint within(
        std::clamp(frame.left(), available.left(), std::max(available.left(), available.right() + 1 - frame.width())),
        std::clamp(frame.top(), available.top(), std::max(available.top(), available.bottom() + 1 - frame.height())));
    if (within == frame.topLeft())
        return;
    // Placed by its inside, which X11 window managers put exactly where asked; a frame's place
    // they take as the inside's once the window is on the screen.
    const QMargins margins = expectedFrameOf(m_window);
    const QPoint inside = within + QPoint(margins.left(), margins.top());
    if (handle && handle->isVisible())
        handle->setPosition(inside);
    else
        m_window->setGeometry(QRect(inside, m_window->size()));
}

QScreen *ScreenFit::screenOfCorner() const
{
    // Where the window system does not tell positions, only the window's own screen is known.
    if (!windowPositionsAreKnown())
        return m_window->screen();
    if (QScreen *screen = QGuiApplication::screenAt(frameGeometry().topLeft()))
        return screen;
    return m_window->screen();
}

QRect ScreenFit::frameGeometry() const
{
    // Once the window is on the screen, the window system's own record of the frame: the widget's
    // lags behind when the window manager has put its frame around the window.
    const QWindow *handle = m_window->windowHandle();
    if (handle && handle->isVisible())
        return handle->frameGeometry();
    return m_window->geometry().marginsAdded(expectedFrameOf(m_window));
}

void ScreenFit::watch(QScreen *screen)
{
    if (screen == m_screen)
        return;
    if (m_screen)
        disconnect(m_screen, nullptr, this, nullptr);
    m_screen = screen;
    // A screen whose usable area changes (another resolution, a panel added) keeps the window
    // within it, as a window manager would.
    connect(screen, &QScreen::availableGeometryChanged, this, [this] {
        fitTo();
        if (scrolls())
            keepWithin(m_screen);
    });
}

void ScreenFit::followWindowSystem()
{
    QWindow *handle = m_window->windowHandle();
    if (handle == m_handle)
        return;
    if (m_handle)
        disconnect(m_handle, nullptr, this, nullptr);
    m_handle = handle;
    // A screen may go, or the window be sent to another, without the window moving.
    if (handle)
        connect(handle, &QWindow::screenChanged, this, [this] { fitTo(); });
}

bool ScreenFit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        followWindowSystem();
        fitTo();
        if (scrolls())
            keepWithin(m_screen);
        m_keptWithFrame = frameOf(m_window);
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (!m_window->isVisible() || m_fitting)
            break;
        fitTo();
        // A window manager tells the frame's size only once the window is on the screen: a
        // window that scrolls is kept within the screen with its frame, once it is known. Not at
        // once: while the manager puts its frame around the window, X11 reports passing positions
        // inside the frame, and only the place the window settles at counts.
        if (frameOf(m_window) != m_keptWithFrame) {
            m_keptWithFrame = frameOf(m_window);
            if (scrolls())
                QTimer::singleShot(SettleTime, this, [this] {
                    if (scrolls())
                        keepWithin(m_screen);
                });
        }
        break;
    default:
        break;
    }
    return false;
}
