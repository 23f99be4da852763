#include "platform/QtMessages.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHash>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QWidget *ownerOr(QWidget *parent)
{
    return parent ? parent->window() : QApplication::activeWindow();
}

// While a box runs its own event loop, the window that owns it must not go: the code that
// showed the box carries on in that window once the box returns. A close asked for meanwhile (a
// button pressed through the accessibility interface, the program ending) is held back and
// carried out as soon as the last of the window's boxes has closed; a deferred deletion too.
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
        ++held.boxes;
    }

    void leave(QWidget *owner)
    {
        if (!owner)
            return;
        const auto it = m_owners.find(owner);
        if (it == m_owners.end())
            return;
        if (--it->boxes > 0)
            return;
        const Held held = *it;
        m_owners.erase(it);
        if (m_owners.isEmpty())
            qApp->removeEventFilter(this);
        if (!held.window)
            return;
        // After the code that showed the box has returned, never under it.
        if (held.deleteAsked)
            held.window->deleteLater();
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
    struct Held
    {
        QPointer<QWidget> window;
        int boxes = 0;
        bool closeAsked = false;
        bool deleteAsked = false;
    };
    QHash<QObject *, Held> m_owners;
};

// Runs the box modally over its owner and deletes it afterwards. The box is made on the heap
// and watched: if its owner goes all the same, the box goes with it and nothing is freed twice.
// Returns false when the box did not survive its loop.
bool runModal(QWidget *owner, const QPointer<QDialog> &box)
{
    OwnerHold::instance().enter(owner);
    box->exec();
    OwnerHold::instance().leave(owner);
    return !box.isNull();
}

QMessageBox *newBox(QWidget *owner, const QString &title)
{
    auto *box = new QMessageBox(owner);
    // Texts may contain names typed by users or read from the network: never render them as markup.
    box->setTextFormat(Qt::PlainText);
    box->setWindowTitle(title);
    return box;
}

int availableHeight(QWidget *owner)
{
    QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().height() : 768;
}

constexpr int TextWidth = 480;

// Whether a message box (its text wrapped about as wide as a box wraps it, plus its buttons
// and margins) stays within the height. A box sizes itself only as it is shown, too late to ask it.
bool fitsInBox(const QString &text, const QFont &font, int heightLimit)
{
    constexpr int ButtonsAndMargins = 120;
    const QRect wrapped = QFontMetrics(font).boundingRect(QRect(0, 0, TextWidth, 1 << 24),
                                                          Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    return wrapped.height() + ButtonsAndMargins <= heightLimit;
}

// A text too long for a message box of the screen's height: the same text, scrolling inside a
// box that never grows beyond the screen, its buttons always in view: OK, or the action's caption
// (the default) and Cancel.
QDialog *newScrollingMessage(QWidget *owner, const QString &text, int heightLimit, const QString &actionCaption = {})
{
    auto *dialog = new QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog->setWindowTitle(QCoreApplication::applicationName());
    auto *layout = new QVBoxLayout(dialog);
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFixedWidth(TextWidth);
    auto *scroll = new QScrollArea(dialog);
    scroll->setWidget(label);
    scroll->setWidgetResizable(false);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::StrongFocus);
    scroll->setAccessibleName(QStringLiteral("Message"));
    layout->addWidget(scroll);
    auto *buttons = new QDialogButtonBox(dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    if (actionCaption.isEmpty()) {
        buttons->addButton(QDialogButtonBox::Ok)->setDefault(true);
    } else {
        buttons->addButton(actionCaption, QDialogButtonBox::AcceptRole)->setDefault(true);
        buttons->addButton(QDialogButtonBox::Cancel);
    }
    layout->addWidget(buttons);
    const int scrollBar = dialog->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    label->adjustSize();
    scroll->setFixedWidth(TextWidth + scrollBar + 2);
    const int chrome = dialog->sizeHint().height() - scroll->sizeHint().height();
    scroll->setFixedHeight(std::max(80, std::min(label->height(), heightLimit - chrome)));
    dialog->setFixedSize(dialog->sizeHint());
    return dialog;
}
}

void QtMessages::showMessage(QWidget *parent, const QString &text)
{
    QWidget *owner = ownerOr(parent);
    QPointer<QMessageBox> box = newBox(owner, QCoreApplication::applicationName());
    box->setText(text);
    box->setStandardButtons(QMessageBox::Ok);
    // A box's frame and title bar come on top of its own height; keep a margin for them.
    const int heightLimit = availableHeight(owner) * 9 / 10 - 40;
    if (!fitsInBox(text, box->font(), heightLimit)) {
        delete box.data();
        QPointer<QDialog> scrolling = newScrollingMessage(owner, text, heightLimit);
        runModal(owner, scrolling);
        delete scrolling.data();
        return;
    }
    runModal(owner, box.data());
    delete box.data();
}

bool QtMessages::confirm(QWidget *parent, const QString &text)
{
    QWidget *owner = ownerOr(parent);
    QPointer<QMessageBox> box = newBox(owner, QCoreApplication::applicationName());
    box->setIcon(QMessageBox::Warning);
    box->setText(text);
    box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Cancel);
    box->setEscapeButton(QMessageBox::Cancel);
    const bool ok = runModal(owner, box.data()) && box->standardButton(box->clickedButton()) == QMessageBox::Ok;
    delete box.data();
    return ok;
}

QuestionAnswer QtMessages::ask(QWidget *parent, const Question &question)
{
    QWidget *owner = ownerOr(parent);
    QPointer<QMessageBox> box = newBox(owner, question.title);
    box->setIcon(QMessageBox::Question);
    box->setText(question.message);
    box->setInformativeText(question.explanation);
    // setTextFormat reaches only the main text; the explanation comes from the network and
    // would otherwise be rendered as markup, with its links opened when clicked.
    for (QLabel *label : box->findChildren<QLabel *>()) {
        label->setTextFormat(Qt::PlainText);
        label->setOpenExternalLinks(false);
    }
    QPushButton *action = question.actionCaption.isEmpty()
                              ? box->addButton(QMessageBox::Ok)
                              : box->addButton(question.actionCaption, QMessageBox::AcceptRole);
    QPushButton *cancel = question.cancelCaption.isEmpty()
                              ? box->addButton(QMessageBox::Cancel)
                              : box->addButton(question.cancelCaption, QMessageBox::RejectRole);
    QPushButton *alternate = question.alternateCaption.isEmpty()
                                 ? nullptr
                                 : box->addButton(question.alternateCaption, QMessageBox::ActionRole);
    box->setDefaultButton(action);
    box->setEscapeButton(cancel);
    QuestionAnswer answer = QuestionAnswer::Cancel;
    if (runModal(owner, box.data())) {
        if (box->clickedButton() == action)
            answer = QuestionAnswer::Action;
        else if (alternate && box->clickedButton() == alternate)
            answer = QuestionAnswer::Alternate;
    }
    delete box.data();
    return answer;
}

bool QtMessages::confirmAction(QWidget *parent, const QString &text, const QString &actionCaption)
{
    QWidget *owner = ownerOr(parent);
    const int heightLimit = availableHeight(owner) * 9 / 10 - 40;
    QPointer<QMessageBox> box = newBox(owner, QCoreApplication::applicationName());
    if (!fitsInBox(text, box->font(), heightLimit)) {
        delete box.data();
        QPointer<QDialog> scrolling = newScrollingMessage(owner, text, heightLimit, actionCaption);
        const bool accepted = runModal(owner, scrolling) && scrolling->result() == QDialog::Accepted;
        delete scrolling.data();
        return accepted;
    }
    box->setIcon(QMessageBox::Question);
    box->setText(text);
    QPushButton *action = box->addButton(actionCaption, QMessageBox::AcceptRole);
    QPushButton *cancel = box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(action);
    box->setEscapeButton(cancel);
    const bool accepted = runModal(owner, box.data()) && box->clickedButton() == action;
    delete box.data();
    return accepted;
}

void QtMessages::beep()
{
    QApplication::beep();
}
