#pragma once

#include <QWidget>

// A white rectangle with a one-pixel black border, drawn behind a picture cell.
class BorderFrame : public QWidget
{
    Q_OBJECT
public:
    explicit BorderFrame(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
