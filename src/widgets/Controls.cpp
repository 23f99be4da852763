#include "widgets/Controls.h"

#include "widgets/FittedControls.h"
#include "widgets/TextFit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace Controls {

namespace {
class DoubleClickFilter : public QObject
{
public:
    DoubleClickFilter(QObject *context, std::function<void()> handler)
        : QObject(context)
        , m_handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick)
            QMetaObject::invokeMethod(parent(), m_handler, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_handler;
};

// Rows too long for the list are cut short with "…" by the list itself; hovering over one shows
// the whole title.
class WholeTextDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        if (event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        QWidget *viewport = view ? view->viewport() : nullptr;
        // A row is as wide as its title; the list shows only as much of it as the list is wide.
        if (viewport)
            item.rect &= viewport->rect();
        const QStyle *style = viewport ? viewport->style() : QApplication::style();
        const QRect textArea = style->subElementRect(QStyle::SE_ItemViewItemText, &item, viewport);
        if (TextFit::wider(item.text, item.font, textArea.width(), viewport)) {
            QToolTip::showText(event->globalPos(), item.text, view);
            return true;
        }
        QToolTip::hideText();
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
};
}

QFont bold(const QFont &base, int pixelSize)
{
    QFont font = base;
    font.setBold(true);
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    return font;
}

QLabel *label(QWidget *parent, const QString &text, const QRect &geometry, const QFont &font, Qt::Alignment alignment)
{
    auto *label = new FittedLabel(parent);
    // Names come from files the user may have edited: "<b>Lion</b>" is shown as typed, not as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setAlignment(alignment);
    return label;
}

QLabel *heading(QWidget *parent, const QString &text, const QRect &geometry)
{
    return label(parent, text, geometry, bold(parent->font(), 20), Qt::AlignCenter);
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QPushButton *button(QWidget *parent, const QString &caption, const QRect &geometry)
{
    auto *button = new FittedButton(caption, parent);
    button->setGeometry(geometry);
    button->setFont(bold(button->font()));
    button->setAutoDefault(false);
    return button;
}

QLineEdit *largeField(QWidget *parent, const QRect &geometry, const QString &accessibleName)
{
    auto *field = new QLineEdit(parent);
    field->setGeometry(geometry);
    QFont font(QStringLiteral("Helvetica Neue"));
    font.setStyleHint(QFont::SansSerif);
    field->setFont(bold(font, 20));
    field->setAlignment(Qt::AlignCenter);
    field->setAccessibleName(accessibleName);
    return field;
}

QListWidget *setList(QWidget *parent, const QRect &geometry)
{
    auto *list = new QListWidget(parent);
    list->setGeometry(geometry);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setAccessibleName(QStringLiteral("Game sets"));
    // Titles too long for the list end in "…" rather than widen it behind a horizontal bar.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setTextElideMode(Qt::ElideRight);
    list->setItemDelegate(new WholeTextDelegate(list));
    return list;
}

void showBeginning(QLineEdit *field)
{
    // Where the text is cut, it stays clear of the field's frame.
    constexpr int EndMargin = 2;
    field->setTextMargins(EndMargin, 0, EndMargin, 0);
    QObject::connect(field, &QLineEdit::textChanged, field, [field](const QString &text) {
        // A text wider than the field is shown from its start, as it is read.
        field->setCursorPosition(0);
        QStyleOptionFrame frame;
        frame.initFrom(field);
        frame.lineWidth =
            field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, field) : 0;
        const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &frame, field);
        const QMargins margins = field->textMargins();
        // The field's own margin on either side of its text.
        constexpr int FieldMargin = 2;
        const int room = contents.width() - margins.left() - margins.right() - 2 * FieldMargin;
        field->setToolTip(TextFit::wider(text, field->font(), room, field) ? text : QString());
    });
}

void onDoubleClick(QListWidget *list, QObject *context, std::function<void()> handler)
{
    list->viewport()->installEventFilter(new DoubleClickFilter(context, std::move(handler)));
}

}
