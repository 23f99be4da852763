#include "printing/PainterPageSurface.h"

#include "printing/TextWrap.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>

namespace {
constexpr qreal PointsPerInch = 72.0;
}

PainterPageSurface::PainterPageSurface(QPagedPaintDevice &device)
    : m_device(device)
{
    // Unhinted outlines keep the measured widths equal to what the printer draws.
    m_font.setStyleHint(QFont::SansSerif);
    m_font.setHintingPreference(QFont::PreferNoHinting);
    m_font.setPixelSize(12);
    if (!m_painter.begin(&m_device))
        return;
    m_painter.scale(m_device.logicalDpiX() / PointsPerInch, m_device.logicalDpiY() / PointsPerInch);
    m_painter.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    m_painter.setBrush(Qt::NoBrush);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    applyFont();
}

PainterPageSurface::~PainterPageSurface()
{
    if (m_painter.isActive())
        m_painter.end();
}

bool PainterPageSurface::finish()
{
    return m_painter.isActive() && m_painter.end();
}

void PainterPageSurface::setTextFont(const QString &family)
{
    m_font.setFamily(family);
    applyFont();
}

void PainterPageSurface::setTextSize(int points)
{
    // Pixels of the scaled painter are points, so a pixel size is a size in points that
    // does not depend on the device's resolution.
    m_font.setPixelSize(qMax(1, points));
    applyFont();
}

void PainterPageSurface::applyFont()
{
    if (m_painter.isActive())
        m_painter.setFont(m_font);
}

void PainterPageSurface::drawText(const QString &text, int x, int y, int wrapWidth)
{
    if (!m_painter.isActive() || text.isEmpty())
        return;
    const QFontMetricsF metrics(m_font, &m_device);
    const QStringList lines =
        TextWrap::lines(text, wrapWidth, [&metrics](const QString &s) { return metrics.horizontalAdvance(s); });
    qreal baseline = y;
    for (const QString &line : lines) {
        m_painter.drawText(QPointF(x, baseline), line);
        baseline += metrics.lineSpacing();
    }
}

void PainterPageSurface::drawRect(int x, int y, int width, int height)
{
    if (!m_painter.isActive() || width < 1 || height < 1)
        return;
    // A one-point pen centred half a point inside the edges covers exactly the outer ring
    // of units, leaving the inside free for the picture.
    m_painter.drawRect(QRectF(x + 0.5, y + 0.5, width - 1, height - 1));
}

void PainterPageSurface::drawImage(const QImage &image, int x, int y)
{
    if (!m_painter.isActive() || image.isNull())
        return;
    // The same image object on every page lets the PDF engine embed each picture once.
    m_painter.drawImage(QRectF(QPointF(x, y), image.deviceIndependentSize()), image);
}

bool PainterPageSurface::newPage()
{
    return m_painter.isActive() && m_device.newPage();
}
