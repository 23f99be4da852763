#pragma once

#include <QDialog>
#include <QPointer>

class QWidget;

// The one way the program runs a modal dialog (a message box, the printer dialog, the file
// dialog) over one of its windows. The code that opens a dialog carries on in that window once
// the dialog returns, so the window must not go while the dialog is open; yet a button pressed
// through the accessibility interface, a window manager or a logout can close it meanwhile. The
// dialog is made on the heap as the window's child; a close or a deferred deletion of the window
// asked for while it runs is held back and carried out once the last of the window's dialogs has
// closed; and a window deleted all the same takes the dialog with it, never freeing it twice.
class ModalDialog
{
public:
    // The window a dialog opened for parent belongs to: parent's window, or the active window.
    static QWidget *ownerFor(QWidget *parent);
    // Closes every modal dialog that is open, the topmost first, however many are stacked (as
    // Cancel would); stops early only at one that refuses. Their loops end once the caller returns.
    static void closeAll();

    // Takes the dialog, made on the heap as a child of owner (or without a parent).
    ModalDialog(QWidget *owner, QDialog *dialog);
    // Deletes the dialog if it is still there.
    ~ModalDialog();
    ModalDialog(const ModalDialog &) = delete;
    ModalDialog &operator=(const ModalDialog &) = delete;

    // Runs the dialog; its result, or QDialog::Rejected when the dialog did not survive its loop.
    int exec();
    // The dialog, or null once it has gone with its owner.
    template<typename Dialog> Dialog *get() const { return qobject_cast<Dialog *>(m_dialog.data()); }

private:
    QPointer<QWidget> m_owner;
    QPointer<QDialog> m_dialog;
};
