#include "widgets/FittedControls.h"

#include "widgets/TextFit.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextDocument>

namespace {
// Text kept this far from every side of its box, so that no letter touches the control's edge.
constexpr int Clearance = 1;
// A button's box lies inside its frame; its caption keeps clear of the frame by this much, so
// that no letter seems to touch it, at any scale.
constexpr int ButtonClearance = 2;

void showWholeTextAsToolTip(QWidget *control, const QString &text, bool shortened)
{
    const QString tip = shortened ? text : QString();
    if (control->toolTip() != tip)
        control->setToolTip(tip);
}
}

FittedLabel::FittedLabel(QWidget *parent)
    : QLabel(parent)
{
}

void FittedLabel::paintEvent(QPaintEvent *event)
{
    // Rich text, pictures and wrapped text lay themselves out; only plain lines are fitted.
    const bool richText = textFormat() == Qt::RichText || textFormat() == Qt::MarkdownText
                          || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
    if (wordWrap() || richText || text().isEmpty() || !pixmap().isNull())
        return QLabel::paintEvent(event);
    const QRect box = contentsRect().adjusted(Clearance, Clearance, -Clearance, -Clearance);
    const TextFit::Result fitted = TextFit::fit(text(), font(), box.size(), this);
    showWholeTextAsToolTip(this, text(), fitted.shortened());

    QPainter painter(this);
    drawFrame(&painter);
    painter.setFont(fitted.font);
    style()->drawItemText(&painter, box, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), fitted.text, foregroundRole());
}

FittedButton::FittedButton(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
{
}

void FittedButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect box = style()
                          ->subElementRect(QStyle::SE_PushButtonContents, &option, this)
                          .adjusted(ButtonClearance, ButtonClearance, -ButtonClearance, -ButtonClearance);
    const TextFit::Result fitted = TextFit::fit(text(), font(), box.size(), this);
    showWholeTextAsToolTip(this, text(), fitted.shortened());

    option.text = fitted.text;
    option.fontMetrics = QFontMetrics(fitted.font, this);
    painter.setFont(fitted.font);
    painter.drawControl(QStyle::CE_PushButton, option);
}
