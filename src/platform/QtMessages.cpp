#include "platform/QtMessages.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {
QWidget *ownerOr(QWidget *parent)
{
    return parent ? parent->window() : QApplication::activeWindow();
}
}

void QtMessages::showMessage(QWidget *parent, const QString &text)
{
    QMessageBox box(ownerOr(parent));
    // Texts may contain names typed by users or read from the network: never render them as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowTitle(QCoreApplication::applicationName());
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool QtMessages::confirm(QWidget *parent, const QString &text)
{
    QMessageBox box(ownerOr(parent));
    box.setTextFormat(Qt::PlainText);
    box.setWindowTitle(QCoreApplication::applicationName());
    box.setIcon(QMessageBox::Warning);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

QuestionAnswer QtMessages::ask(QWidget *parent, const Question &question)
{
    QMessageBox box(ownerOr(parent));
    box.setTextFormat(Qt::PlainText);
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(question.title);
    box.setText(question.message);
    box.setInformativeText(question.explanation);
    // setTextFormat reaches only the main text; the explanation comes from the network and
    // would otherwise be rendered as markup, with its links opened when clicked.
    for (QLabel *label : box.findChildren<QLabel *>()) {
        label->setTextFormat(Qt::PlainText);
        label->setOpenExternalLinks(false);
    }
    QPushButton *action = box.addButton(QMessageBox::Ok);
    QPushButton *cancel = box.addButton(QMessageBox::Cancel);
    QPushButton *alternate = box.addButton(question.alternateCaption, QMessageBox::ActionRole);
    box.setDefaultButton(action);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == action)
        return QuestionAnswer::Action;
    if (box.clickedButton() == alternate)
        return QuestionAnswer::Alternate;
    return QuestionAnswer::Cancel;
}

void QtMessages::beep()
{
    QApplication::beep();
}
