/*
 * Holds a picture, an optional larger detail of it and a cached rescaled copy, and turns
 * left-button presses, releases and double clicks into signals. Each change to the picture drops
 * the cached copy and repaints the canvas. Once showIn has named a frame, that frame is repainted
 * too and the canvas paints nothing itself.
 */
#include "widgets/PictureCanvas.h"

#include "data/TileGrid.h"

#include <QMouseEvent>
#include <QPainter>

PictureCanvas::PictureCanvas(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void PictureCanvas::setPicture(const QImage &picture, const QImage &detail)
{
    m_picture = picture;
    m_detail = detail;
    // The cached copy belongs to the old picture; clearing it makes the next pictureAt rescale.
    m_drawn = QImage();
    redraw();
}

void PictureCanvas::removePicture()
{
    m_picture = QImage();
    m_detail = QImage();
    m_drawn = QImage();
    redraw();
}

QImage PictureCanvas::pictureAt(const QSize &pixels) const
{
    if (m_picture.isNull() || pixels.isEmpty())
        return {};
    // At the picture's own size no scaling is needed. A request for any other size, say 140 by 140
    // for a 93 by 93 picture, is scaled from the detail, or from the picture if there is none. The
    // result is kept in m_drawn until a different size is asked for.
    if (m_picture.size() == pixels)
        return m_picture;
    if (m_drawn.size() != pixels)
        m_drawn = TileGrid::drawnAt(m_detail.isNull() ? m_picture : m_detail, pixels);
    return m_drawn;
}

void PictureCanvas::showIn(QWidget *frame)
{
    m_frame = frame;
    redraw();
}

void PictureCanvas::redraw()
{
    update();
    if (m_frame)
        m_frame->update();
}

void PictureCanvas::paintEvent(QPaintEvent *)
{
    // Inside a frame, the frame draws the picture on the device's pixel grid; drawing it here as
    // well would paint it twice.
    if (m_frame)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!m_picture.isNull())
        painter.drawImage(QPoint(0, 0), m_picture);
}

void PictureCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Accepting the event keeps the press from reaching the parent widget; other buttons go to
    // QWidget's own handler.
    event->accept();
    Q_EMIT mouseDown();
}

void PictureCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    event->accept();
    Q_EMIT mouseUp();
}

void PictureCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(event);
    event->accept();
    Q_EMIT doubleClicked();
}
