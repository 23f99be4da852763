#include "widgets/Controls.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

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
    auto *label = new QLabel(parent);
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
    auto *button = new QPushButton(caption, parent);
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
    return list;
}

void onDoubleClick(QListWidget *list, QObject *context, std::function<void()> handler)
{
    list->viewport()->installEventFilter(new DoubleClickFilter(context, std::move(handler)));
}

}
