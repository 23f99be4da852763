#pragma once

#include <QWidget>

class PictureCanvas;

// A white rectangle with a one-pixel black border, with the picture of the canvas inside it.
// Frame and picture are drawn together, on the screen's own pixel grid: at a fractional scale
// (1.25, 1.5, 1.75) the canvas would otherwise be rounded over the border and hide it, and the
// picture is drawn from its full-size original at the pixels the screen really has.
class BorderFrame : public QWidget
{
    Q_OBJECT
public:
    explicit BorderFrame(QWidget *parent = nullptr);

    // The canvas inside this frame (one pixel in from its edge), whose picture the frame draws.
    void holdCanvas(PictureCanvas *canvas);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PictureCanvas *m_canvas = nullptr;
};
