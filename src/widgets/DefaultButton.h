#pragma once

class QPushButton;
class QWidget;

// Qt gives Return and Enter to the default button only inside dialogs. These functions give
// ordinary windows the same behaviour: at most one default button per window, drawn as the
// default, and pressed by Return or Enter while it is enabled and visible.
namespace DefaultButton {
void enableReturnKey(QWidget *window);
// Makes the button its window's default, taking the default away from any other button.
void make(QPushButton *button);
void takeAway(QPushButton *button);
QPushButton *current(QWidget *window);
}
