/*
 * Each answer records the text in its own list and in the shared all-list. It then takes the next
 * queued reply, or OK or the action button when that queue is empty.
 */
#include "FakeMessages.h"

void FakeMessages::showMessage(QWidget *, const QString &text)
{
    shown.append(text);
    m_all.append(text);
}

bool FakeMessages::confirm(QWidget *, const QString &text)
{
    confirmations.append(text);
    m_all.append(text);
    return confirmAnswers.isEmpty() ? true : confirmAnswers.takeFirst();
}

QuestionAnswer FakeMessages::ask(QWidget *, const Question &question)
{
    questions.append(question);
    m_all.append(question.message);
    return questionAnswers.isEmpty() ? QuestionAnswer::Action : questionAnswers.takeFirst();
}

bool FakeMessages::confirmAction(QWidget *, const QString &text, const QString &actionCaption)
{
    actionQuestions.append(text);
    actionCaptions.append(actionCaption);
    m_all.append(text);
    return actionAnswers.isEmpty() ? true : actionAnswers.takeFirst();
}
