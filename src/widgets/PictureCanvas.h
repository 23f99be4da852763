#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

// A fixed-size cell that shows a picture at its top-left corner (or nothing) and reports
// presses and releases of the mouse. Inside a frame (BorderFrame::holdCanvas) the frame draws
// the picture; the canvas stays the cell the user clicks.
class PictureCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit PictureCanvas(QWidget *parent = nullptr);

    // The picture the cell holds. Where the screen has more pixels than the picture (a scaled
    // desktop), it is drawn from the detail, a larger original of the same picture, if given.
    void setPicture(const QImage &picture, const QImage &detail = QImage());
    void removePicture();
    const QImage &picture() const { return m_picture; }
    bool hasPicture() const { return !m_picture.isNull(); }

    // The picture drawn at exactly this many device pixels: the picture itself when it has that
    // size, otherwise its detail (or itself) smoothly scaled. The last one is kept for repaints.
    QImage pictureAt(const QSize &pixels) const;

    // The frame that draws this canvas's picture.
    void showIn(QWidget *frame);

Q_SIGNALS:
    void mouseDown();
    void mouseUp();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void redraw();

    QImage m_picture;
    QImage m_detail;
    QPointer<QWidget> m_frame;
    mutable QImage m_drawn;
};
