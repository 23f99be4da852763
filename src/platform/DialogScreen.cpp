/*
 * An event filter, made a child of the dialog, watches the dialog's resizes. While the dialog is
 * visible, it moves the window frame back inside the available area of the owner window's screen.
 * It is deleted with the dialog, so nothing needs to undo it.
 */
#include "platform/DialogScreen.h"

#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {
class OnScreen : public QObject
{
public:
    explicit OnScreen(QDialog &dialog)
        : QObject(&dialog)
        , m_dialog(dialog)
    {
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_dialog && event->type() == QEvent::Resize && m_dialog.isVisible())
            keepWithin();
        // The resize is never swallowed; the dialog handles it as usual.
        return false;
    }

private:
    void keepWithin()
    {
        QWindow *handle = m_dialog.windowHandle();
        const QWidget *owner = m_dialog.parentWidget() ? m_dialog.parentWidget()->window() : nullptr;
        QScreen *screen = owner ? owner->screen() : m_dialog.screen();
        if (!handle || !handle->isVisible() || !screen)
            return;
        const QRect area = screen->availableGeometry();
        const QRect frame = handle->frameGeometry();
        // Each edge is clamped on its own. For example, with an area from 0 to 1919 and a frame
        // 400 wide at x 1700, the largest x is 1520, so the frame moves there. A frame wider than
        // the area is pinned to the area's left or top edge.
        const QPoint within(
            std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())),
            std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
        if (within != frame.topLeft())
            handle->setFramePosition(within);
    }

    QDialog &m_dialog;
};
}

void keepDialogOnScreen(QDialog &dialog)
{
    new OnScreen(dialog);
}
