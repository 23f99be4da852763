#include "platform/ModalDialog.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QSet>
#include <QTimer>
#include <QWidget>

namespace {
// Holds back the close and the deferred deletion of every window that has a dialog open, and
// carries them out after its last dialog has closed, once the code that opened it has returned.
class OwnerHold : public QObject
{
public:
    static OwnerHold &instance()
    {
        static OwnerHold hold;
        return hold;
    }

    void enter(QWidget *owner)
    {
        if (!owner)
            return;
        if (m_owners.isEmpty())
            qApp->installEventFilter(this);
        Held &held = m_owners[owner];
        held.window = owner;
        ++held.dialogs;
    }

    void leave(QWidget *owner)
    {
        const auto it = m_owners.find(owner);
        if (it == m_owners.end())
            return;
        if (--it->dialogs > 0)
            return;
        const Held held = *it;
        m_owners.erase(it);
        if (m_owners.isEmpty())
            qApp->removeEventFilter(this);
        if (!held.window)
            return;
        if (held.deleteAsked)
            deleteWhenFree(held.window);
        else if (held.closeAsked)
            QTimer::singleShot(0, held.window.data(), [window = held.window] {
                if (window && window->isVisible())
                    window->close();
            });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Close && type != QEvent::DeferredDelete)
            return false;
        const auto it = m_owners.find(watched);
        if (it == m_owners.end() || it->window != watched)
            return false;
        if (type == QEvent::Close)
            it->closeAsked = true;
        else
            it->deleteAsked = true;
        event->ignore();
        return true;
    }

private:
    // The deferred deletion that was held back, carried out once the event loop is reached, or
    // held back again if the window has a dialog open by then. Not through deleteLater(): Qt
    // drops a second deferred deletion of an object whose first one was withheld.
    void deleteWhenFree(const QPointer<QWidget> &window)
    {
        QTimer::singleShot(0, this, [this, window] {
            if (!window)
                return;
            const auto it = m_owners.find(window.data());
            if (it != m_owners.end() && it->window == window) {
                it->deleteAsked = true;
                return;
            }
            delete window.data();
        });
    }

    struct Held
    {
        QPointer<QWidget> window;
        int dialogs = 0;
        bool closeAsked = false;
        bool deleteAsked = false;
    };
    // Keyed by address; an entry whose window has gone is recognised by its null pointer.
    QHash<QObject *, Held> m_owners;
};
}

QWidget *ModalDialog::ownerFor(QWidget *parent)
{
    return parent ? parent->window() : QApplication::activeWindow();
}

void ModalDialog::closeAll()
{
    QSet<const QWidget *> closed;
    while (QWidget *modal = QApplication::activeModalWidget()) {
        if (closed.contains(modal) || !modal->close())
            break;
        closed.insert(modal);
    }
}

ModalDialog::ModalDialog(QWidget *owner, QDialog *dialog)
    : m_owner(owner)
    , m_dialog(dialog)
{
}

ModalDialog::~ModalDialog()
{
    delete m_dialog.data();
}

int ModalDialog::exec()
{
    if (!m_dialog)
        return QDialog::Rejected;
    QWidget *owner = m_owner.data();
    OwnerHold::instance().enter(owner);
    const int result = m_dialog->exec();
    OwnerHold::instance().leave(owner);
    return m_dialog ? result : int(QDialog::Rejected);
}
