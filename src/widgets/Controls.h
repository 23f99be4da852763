#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QObject;
class QPushButton;
class QWidget;

// The few kinds of control the fixed window layouts are built from. Text sizes of the
// layouts are in pixels, as the layouts themselves are. Labels and buttons fit their text
// into their fixed size (FittedControls), whatever font the desktop gives them.
namespace Controls {
QFont bold(const QFont &base, int pixelSize = 0);
// A label of plain text: markup in the text is shown as it stands.
QLabel *label(QWidget *parent, const QString &text, const QRect &geometry, const QFont &font, Qt::Alignment alignment);
// A caption over a field: the system font, bold, 20 pixels, centred.
QLabel *heading(QWidget *parent, const QString &text, const QRect &geometry);
void setTextColour(QWidget *widget, const QColor &colour);
// A bold push button that never takes Return just for having the focus: Return belongs
// to the window's default button.
QPushButton *button(QWidget *parent, const QString &caption, const QRect &geometry);
// A one-line field in "Helvetica Neue" (the system's sans where it is missing), bold,
// 20 pixels, centred.
QLineEdit *largeField(QWidget *parent, const QRect &geometry, const QString &accessibleName);
// A one-field display: whatever text it is given is shown from its beginning, and a text longer
// than the field is also its tooltip.
void showBeginning(QLineEdit *field);
// A one-column list of set titles: one row selectable at a time, a vertical scroll bar; a title
// too long for the list ends in "…" and shows whole as its tooltip.
QListWidget *setList(QWidget *parent, const QRect &geometry);
// Runs the handler for any double click in the list, on a row or beside the rows, once the list
// has finished with the click: the handler may close the list's window.
void onDoubleClick(QListWidget *list, QObject *context, std::function<void()> handler);
}
