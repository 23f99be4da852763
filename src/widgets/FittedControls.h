#pragma once

#include <QLabel>
#include <QPushButton>

// Labels and push buttons of the fixed layouts, whose text must fit the control whatever font
// the desktop gives them: it is drawn smaller, and at the smallest legible size cut short with
// "…" (TextFit). The text itself never changes, so the accessible name still carries all of it,
// and so does the tooltip whenever less is shown.
class FittedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit FittedLabel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

class FittedButton : public QPushButton
{
    Q_OBJECT
public:
    explicit FittedButton(const QString &caption, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
