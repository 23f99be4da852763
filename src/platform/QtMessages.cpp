#include "platform/QtMessages.h"

#include "platform/ModalDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace {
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
    QWidget *owner = ModalDialog::ownerFor(parent);
    auto *box = newBox(owner, QCoreApplication::applicationName());
    box->setText(text);
    box->setStandardButtons(QMessageBox::Ok);
    // A box's frame and title bar come on top of its own height; keep a margin for them.
    const int heightLimit = availableHeight(owner) * 9 / 10 - 40;
    if (!fitsInBox(text, box->font(), heightLimit)) {
        delete box;
        ModalDialog scrolling(owner, newScrollingMessage(owner, text, heightLimit));
        scrolling.exec();
        return;
    }
    ModalDialog modal(owner, box);
    modal.exec();
}

bool QtMessages::confirm(QWidget *parent, const QString &text)
{
    QWidget *owner = ModalDialog::ownerFor(parent);
    auto *box = newBox(owner, QCoreApplication::applicationName());
    box->setIcon(QMessageBox::Warning);
    box->setText(text);
    box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Cancel);
    box->setEscapeButton(QMessageBox::Cancel);
    ModalDialog modal(owner, box);
    modal.exec();
    // A box that went with its owner was not answered: Cancel.
    const QMessageBox *answered = modal.get<QMessageBox>();
    return answered && answered->standardButton(answered->clickedButton()) == QMessageBox::Ok;
}

QuestionAnswer QtMessages::ask(QWidget *parent, const Question &question)
{
    QWidget *owner = ModalDialog::ownerFor(parent);
    auto *box = newBox(owner, question.title);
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
    ModalDialog modal(owner, box);
    modal.exec();
    const QMessageBox *answered = modal.get<QMessageBox>();
    if (!answered)
        return QuestionAnswer::Cancel;
    if (answered->clickedButton() == action)
        return QuestionAnswer::Action;
    if (answered->clickedButton() == alternate)
        return QuestionAnswer::Alternate;
    return QuestionAnswer::Cancel;
}

bool QtMessages::confirmAction(QWidget *parent, const QString &text, const QString &actionCaption)
{
    QWidget *owner = ModalDialog::ownerFor(parent);
    const int heightLimit = availableHeight(owner) * 9 / 10 - 40;
    auto *box = newBox(owner, QCoreApplication::applicationName());
    if (!fitsInBox(text, box->font(), heightLimit)) {
        delete box;
        ModalDialog scrolling(owner, newScrollingMessage(owner, text, heightLimit, actionCaption));
        return scrolling.exec() == QDialog::Accepted;
    }
    box->setIcon(QMessageBox::Question);
    box->setText(text);
    QPushButton *action = box->addButton(actionCaption, QMessageBox::AcceptRole);
    QPushButton *cancel = box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(action);
    box->setEscapeButton(cancel);
    ModalDialog modal(owner, box);
    modal.exec();
    // A box that went with its owner was not answered: nothing is done.
    const QMessageBox *answered = modal.get<QMessageBox>();
    return answered && answered->clickedButton() == action;
}

void QtMessages::beep()
{
    QApplication::beep();
}
