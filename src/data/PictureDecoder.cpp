#include "data/PictureDecoder.h"

#include "data/Interruption.h"

#include <QDeadlineTimer>
#include <QImageReader>

#include <algorithm>
#include <cstring>

namespace PictureDecoder {

namespace {
constexpr uchar MarkerPrefix = 0xFF;
constexpr uchar StartOfImage = 0xD8;
constexpr uchar EndOfImage = 0xD9;
constexpr uchar StartOfScan = 0xDA;

bool isRestart(uchar marker)
{
    return marker >= 0xD0 && marker <= 0xD7;
}

// Markers that stand alone, without a length field.
bool isStandalone(uchar marker)
{
    return marker == 0x01 || isRestart(marker);
}

// The bytes as the decoder reads them, a few kilobytes at a time; once the time is up or the
// program is ending, the next read fails, the decoder stops where it is, and whatever it made is
// thrown away. Not a QBuffer: Qt's JPEG reader takes a QBuffer's bytes in one go, past any check.
class BoundedDevice : public QIODevice
{
public:
    BoundedDevice(const QByteArray &bytes, std::chrono::milliseconds budget)
        : m_bytes(bytes)
        , m_deadline(budget)
        , m_grace(InterruptionGrace)
    {
    }

    Outcome stopped() const { return m_stopped; }
    qint64 size() const override { return m_bytes.size(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_stopped == Outcome::Decoded) {
            if (m_grace.hasExpired() && Interruption::requested())
                m_stopped = Outcome::Interrupted;
            else if (m_deadline.hasExpired())
                m_stopped = Outcome::OverBudget;
        }
        if (m_stopped != Outcome::Decoded)
            return -1;
        const qint64 count = std::min(maxSize, qint64(m_bytes.size()) - pos());
        if (count <= 0)
            return 0;
        std::memcpy(data, m_bytes.constData() + pos(), size_t(count));
        return count;
    }

    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    QDeadlineTimer m_deadline;
    QDeadlineTimer m_grace;
    Outcome m_stopped = Outcome::Decoded;
};
}

JpegLayout walkJpeg(const QByteArray &bytes)
{
    JpegLayout layout;
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < 2 || data[0] != MarkerPrefix || data[1] != StartOfImage)
        return layout;
    layout.isJpeg = true;
    qsizetype pos = 2;
    for (;;) {
        // The decoder skips stray bytes before a marker and so do we; what matters is
        // whether the file gets as far as its end-of-image marker.
        const void *prefix = pos < size ? std::memchr(data + pos, MarkerPrefix, size_t(size - pos)) : nullptr;
        if (!prefix)
            return layout;
        pos = static_cast<const uchar *>(prefix) - data;
        while (pos < size && data[pos] == MarkerPrefix)
            ++pos;
        if (pos >= size)
            return layout;
        const uchar marker = data[pos++];
        if (marker == EndOfImage) {
            layout.complete = true;
            return layout;
        }
        if (marker == 0x00 || isStandalone(marker))
            continue;
        if (pos + 2 > size)
            return layout;
        const qsizetype length = (qsizetype(data[pos]) << 8) | data[pos + 1];
        if (length < 2 || pos + length > size)
            return layout;
        pos += length;
        if (marker != StartOfScan)
            continue;
        ++layout.scans;
        // Entropy-coded data runs to the next marker; 0xFF 0x00 is a stuffed data byte and
        // restart markers belong to the data.
        for (;;) {
            const void *next = pos < size ? std::memchr(data + pos, MarkerPrefix, size_t(size - pos)) : nullptr;
            if (!next)
                return layout;
            pos = static_cast<const uchar *>(next) - data;
            if (pos + 1 >= size)
                return layout;
            const uchar following = data[pos + 1];
            if (following == 0x00 || isRestart(following))
                pos += 2;
            else if (following == MarkerPrefix)
                pos += 1;
            else
                break;
        }
    }
}

Result decode(const QByteArray &bytes, const std::function<bool(QImageReader &)> &configure,
              std::chrono::milliseconds budget)
{
    const JpegLayout layout = walkJpeg(bytes);
    if (layout.isJpeg && layout.scans > MaxJpegScans)
        return {{}, Outcome::TooManyScans};
    BoundedDevice device(bytes, budget);
    // Unbuffered, so that every read the decoder makes passes the bounds.
    device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QImageReader reader(&device);
    reader.setAutoTransform(false);
    const bool accepted = !configure || configure(reader);
    if (device.stopped() != Outcome::Decoded)
        return {{}, device.stopped()};
    if (!accepted)
        return {{}, Outcome::Failed};
    QImage image;
    const bool read = device.stopped() == Outcome::Decoded && reader.read(&image);
    if (device.stopped() != Outcome::Decoded)
        return {{}, device.stopped()};
    if (!read || image.isNull())
        return {{}, Outcome::Failed};
    return {image, Outcome::Decoded};
}

}
