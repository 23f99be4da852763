#include "widgets/BorderFrame.h"

#include "widgets/PictureCanvas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// The pixel boundary nearest to a position on the device. Frames that touch share a boundary,
// so each pixel belongs to exactly one of them.
int boundary(qreal devicePosition)
{
    return int(std::floor(devicePosition + 0.5));
}

QRect onPixelGrid(const QRectF &deviceRect)
{
    return QRect(QPoint(boundary(deviceRect.left()), boundary(deviceRect.top())),
                 QPoint(boundary(deviceRect.right()) - 1, boundary(deviceRect.bottom()) - 1));
}
}

BorderFrame::BorderFrame(QWidget *parent)
    : QWidget(parent)
{
}

void BorderFrame::holdCanvas(PictureCanvas *canvas)
{
    m_canvas = canvas;
    canvas->showIn(this);
}

void BorderFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Everything below is placed in the device's own pixels: the frame's edges on pixel
    // boundaries, its border a whole number of pixels wide (one logical pixel, rounded).
    const QTransform toDevice = painter.deviceTransform();
    const qreal scale = toDevice.m11() > 0 ? toDevice.m11() : 1.0;
    const QRect outer = onPixelGrid(toDevice.mapRect(QRectF(rect())));
    const int border = std::max(1, boundary(scale));
    const QRect inner = outer.adjusted(border, border, -border, -border);
    painter.setWorldTransform(toDevice.inverted() * painter.worldTransform());

    painter.fillRect(outer, Qt::black);
    painter.fillRect(inner, Qt::white);
    if (!m_canvas || !m_canvas->hasPicture() || inner.isEmpty())
        return;
    // The picture sits at the canvas's top-left corner, at its own logical size.
    const QRectF logicalPicture(QPointF(m_canvas->geometry().topLeft() - geometry().topLeft()),
                                QSizeF(m_canvas->picture().size()));
    const QRect full = onPixelGrid(toDevice.mapRect(logicalPicture));
    const QRect visible = full.intersected(inner);
    if (visible.isEmpty())
        return;
    painter.drawImage(visible.topLeft(), m_canvas->pictureAt(full.size()),
                      QRect(visible.topLeft() - full.topLeft(), visible.size()));
}
