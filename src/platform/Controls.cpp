/*
 * Small factories for the program's labels, headings, buttons and large text fields. Each widget
 * is made as a child of the given parent, which then owns it, and is placed at a fixed geometry.
 * Every font goes through bold(), where a pixel size of zero or less keeps the base font's own
 * size.
 */
#include "platform/Controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Controls {

QFont bold(const QFont &base, int pixelSize)
{
    QFont font = base;
    font.setBold(true);
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    return font;
}

QLabel *label(QWidget *parent, const QString &text, const QRect &geometry, const QFont &font,
              Qt::Alignment alignment)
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
    // Takes the parent's font family, so a heading matches the window it sits in.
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
    // Not auto-default, so pressing Return in a dialog does not press whichever of these buttons
    // has focus.
    button->setAutoDefault(false);
    return button;
}

QLineEdit *largeField(QWidget *parent, const QRect &geometry, const QString &accessibleName)
{
    auto *field = new QLineEdit(parent);
    field->setGeometry(geometry);
    QFont font(QStringLiteral("Helvetica Neue"));
    // The style hint lets Qt fall back to a sans-serif family where the named one is missing.
    font.setStyleHint(QFont::SansSerif);
    field->setFont(bold(font, 20));
    field->setAlignment(Qt::AlignCenter);
    // Screen readers announce this name for the field.
    field->setAccessibleName(accessibleName);
    return field;
}

}
