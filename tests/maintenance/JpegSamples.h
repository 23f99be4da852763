#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

// JPEG files made on the fly for the import tests and the import benchmark.
namespace JpegSamples {
inline const QColor TopLeft{220, 30, 30};
inline const QColor TopRight{30, 200, 30};
inline const QColor BottomLeft{30, 30, 220};
inline const QColor BottomRight{230, 220, 30};

// Four flat quadrants in the colours above.
QImage quadrants(QSize size);
// A picture with the detail of a photograph (gradients and noise of the given amplitude), so
// that it compresses like one.
QImage photoLike(QSize size, int noise = 48);
QByteArray encode(const QImage &image, int quality = 90);
// The JPEG with an EXIF block saying how it must be turned to stand upright (1 to 8).
QByteArray withOrientation(const QByteArray &jpeg, int orientation);
// The JPEG with the picture size in its frame header replaced.
QByteArray withFrameSize(const QByteArray &jpeg, QSize size);
}
