/*
 * Declares the Qt message boxes behind Messages: notices, confirmations, questions with up to
 * three answers, and a beep.
 */
#pragma once

#include "platform/Messages.h"

class QtMessages : public Messages
{
public:
    void showMessage(QWidget *parent, const QString &text) override;
    bool confirm(QWidget *parent, const QString &text) override;
    QuestionAnswer ask(QWidget *parent, const Question &question) override;
    bool confirmAction(QWidget *parent, const QString &text, const QString &actionCaption) override;
    void beep() override;
};
