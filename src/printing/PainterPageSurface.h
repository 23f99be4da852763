#pragma once

#include "printing/PageSurface.h"

#include <QFont>
#include <QPainter>

class QPagedPaintDevice;

// Draws on a printer (or any paged device) through a QPainter scaled so that one unit is
// one point whatever the device's resolution: the page looks the same on every printer
// and in a PDF file.
class PainterPageSurface : public PageSurface
{
public:
    explicit PainterPageSurface(QPagedPaintDevice &device);
    ~PainterPageSurface() override;

    // False when the device could not be opened for drawing (an unwritable file, say).
    bool isActive() const { return m_painter.isActive(); }
    // Completes the job; false when the device reports that it failed.
    bool finish();

    void setTextFont(const QString &family) override;
    void setTextSize(int points) override;
    void drawText(const QString &text, int x, int y, int wrapWidth) override;
    void drawRect(int x, int y, int width, int height) override;
    void drawImage(const QImage &image, int x, int y) override;
    bool newPage() override;

private:
    void applyFont();

    QPagedPaintDevice &m_device;
    QPainter m_painter;
    QFont m_font;
};
