#pragma once

#include "platform/Messages.h"

#include <QList>
#include <QStringList>

// Records every message and question and answers questions from queues (OK / the action
// button when a queue is empty).
class FakeMessages : public Messages
{
public:
    QStringList shown;           // texts of plain messages, in order
    QStringList confirmations;   // texts of OK/Cancel questions, in order
    QList<Question> questions;
    QStringList actionQuestions;   // texts of confirmAction, in order
    QStringList actionCaptions;
    QList<bool> actionAnswers;   // the action when empty
    QList<bool> confirmAnswers;
    QList<QuestionAnswer> questionAnswers;
    int beeps = 0;

    void showMessage(QWidget *parent, const QString &text) override;
    bool confirm(QWidget *parent, const QString &text) override;
    QuestionAnswer ask(QWidget *parent, const Question &question) override;
    bool confirmAction(QWidget *parent, const QString &text, const QString &actionCaption) override;
    void beep() override { ++beeps; }

    // Everything said to the user, messages and questions alike, in order.
    QStringList all() const { return m_all; }

private:
    QStringList m_all;
};
